/*
 * Writes a Dovecot configuration and password file into a temporary folder, starts the server on a
 * free loopback port and waits for its greeting. Mailboxes are then read through imapRead(), which
 * logs in from a short Python program; messages() and folders() each give it a script and parse
 * what it prints. The port and the one account are what the configuration, the probe and the
 * scripts have in common. stop() may be called early, since the destructor's own call then does
 * nothing.
 */
#include "tests/support/ImapFixture.h"

#include "tests/support/LoopbackPort.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {
constexpr int kStartTimeoutMs = 15000;
const QString kDovecot = QStringLiteral("/usr/sbin/dovecot");

// A port nothing listens on now; Dovecot binds it a moment later.
int freePort()
{
    const auto [socket, port] = bindLoopbackPort();
    ::close(socket);
    // The number is still good after the close, but the port is no longer held, so the server
    // should be started soon.
    return port;
}

QString userName(uid_t uid)
{
    // The entry lives in storage that the next lookup may reuse. The constructor keeps such a
    // pointer across a call to this function, which works because both lookups ask for the same
    // uid.
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

void chownTree(const QString& path, uid_t uid, gid_t gid)
{
    ::chown(QFile::encodeName(path).constData(), uid, gid);
    for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isDir())
            chownTree(entry.absoluteFilePath(), uid, gid);
        else
            ::chown(QFile::encodeName(entry.absoluteFilePath()).constData(), uid, gid);
    }
}
} // namespace

std::string ImapFixture::missing()
{
    if (!QFile::exists(kDovecot) || !QFile::exists(QStringLiteral("/usr/lib/dovecot/imap")))
        return "Dovecot's IMAP server is not installed (Debian package dovecot-imapd)";
    // The constructor reads the uid and gid from the dovecot entry when it runs as root, so this
    // has to come back empty before a fixture is made. Other users need neither account.
    if (::geteuid() == 0 && (!::getpwnam("dovecot") || !::getpwnam("dovenull")))
        return "Dovecot's users are missing (Debian package dovecot-core)";
    return {};
}

ImapFixture::ImapFixture()
    : ImapFixture(Options{})
{
}

ImapFixture::ImapFixture(const Options& options)
{
    const QDir dir(folder_.path());
    // These names are repeated in the configuration below as base_dir, state_dir and the home of
    // the mail user.
    for (const char* sub : {"run", "state", "home"})
        dir.mkdir(QLatin1String(sub));
    // As root the mail belongs to Dovecot's own user (it refuses to keep mail as root); as anyone
    // else, everything runs as that user.
    const bool root = ::geteuid() == 0;
    const passwd* owner = root ? ::getpwnam("dovecot") : ::getpwuid(::geteuid());
    const QString mailUser = root ? QStringLiteral("dovecot") : userName(::geteuid());
    const QString loginUser = root ? QStringLiteral("dovenull") : mailUser;
    port_ = freePort();

    QFile users(dir.filePath(QStringLiteral("users")));
    users.open(QIODevice::WriteOnly);
    // One line in passwd-file form, user:{PLAIN}password. The lookup uses username_format=%u, the
    // whole address with its domain, so the name has to be written in full here.
    users.write((user() + QStringLiteral(":{PLAIN}") + password() + u'\n').toUtf8());
    users.close();

    // Stays empty without a sent folder, and the inbox namespace then closes with no mailbox
    // block. With "Enviados" it becomes a block that creates that folder and flags it \Sent.
    QString sentMailbox;
    if (!options.sentFolder.isEmpty())
        sentMailbox = QStringLiteral("  mailbox \"%1\" {\n    special_use = \\Sent\n    auto = create\n  }\n").arg(options.sentFolder);
    const QString base = folder_.path();
    // The first arg() call fills %1 to %6 in one pass, which leaves %7 as the lowest marker for
    // the port in the second. Logging in without TLS has to be allowed because ssl is off, port 0
    // disables the imaps listener, and first_valid_uid = 0 admits the low uid of a system account.
    const QString config = QStringLiteral(
        "protocols = imap\nlisten = 127.0.0.1\nbase_dir = %1/run\nstate_dir = %1/state\nlog_path = %1/dovecot.log\n"
        "ssl = no\ndisable_plaintext_auth = no\nauth_mechanisms = plain login\n"
        "default_login_user = %2\ndefault_internal_user = %3\nfirst_valid_uid = 0\n"
        "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1/users\n}\n"
        "userdb {\n  driver = static\n  args = uid=%4 gid=%5 home=%1/home/%u\n}\n"
        "mail_location = maildir:%1/home/%u/Maildir\n"
        "namespace inbox {\n  inbox = yes\n%6}\n"
        "service imap-login {\n  inet_listener imap {\n    address = 127.0.0.1\n    port = %7\n  }\n"
        "  inet_listener imaps {\n    port = 0\n  }\n}\n"
        "service stats {\n  unix_listener stats-reader {\n    mode = 0666\n  }\n"
        "  unix_listener stats-writer {\n    mode = 0666\n  }\n}\n")
        .arg(base, loginUser, mailUser, QString::number(owner->pw_uid), QString::number(owner->pw_gid), sentMailbox)
        .arg(port_);
    // %u is Dovecot's own variable: QString::arg left it alone.
    QFile file(dir.filePath(QStringLiteral("dovecot.conf")));
    file.open(QIODevice::WriteOnly);
    file.write(config.toUtf8());
    file.close();
    // Root made these folders, but the mail processes run as the owner and must create the Maildir
    // below home. The temporary folder itself starts out closed to other users, so its mode is
    // widened as well, or they could not reach home at all.
    if (root)
        chownTree(dir.filePath(QStringLiteral("home")), owner->pw_uid, owner->pw_gid);
    ::chmod(QFile::encodeName(base).constData(), 0755);

    server_.setProcessChannelMode(QProcess::ForwardedChannels);
    // With -F Dovecot stays in the foreground, so server_ is the server itself and its state and
    // signals mean what stop() expects.
    server_.start(kDovecot, {QStringLiteral("-F"), QStringLiteral("-c"), file.fileName()});
    // Ready once it answers with its greeting.
    for (int waited = 0; waited < kStartTimeoutMs; waited += 50) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(port_));
        // An open port is not enough: the login service must also send its "* OK" line. Only the
        // pauses count towards the limit, 15000 / 50 = 300 rounds, so slow probes can make the
        // real wait longer.
        if (probe.waitForConnected(1000) && probe.waitForReadyRead(2000) && probe.readAll().startsWith("* OK"))
            return;
        // A server that has already exited, for instance over its configuration, will not answer
        // later, so the wait ends early.
        if (server_.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    ADD_FAILURE() << "the IMAP test server did not start";
}

ImapFixture::~ImapFixture()
{
    stop();
}

void ImapFixture::stop()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    // Five seconds to shut down in order, then it is killed, so that a hanging server does not
    // hold up the tests.
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

// The fixed opening leaves a logged-in connection in the variable imap for the script to use. The
// port, user and password take sys.argv[1] to [3], so the caller's own arguments begin at
// sys.argv[4].
QByteArray ImapFixture::imapRead(const QString& script, const QStringList& arguments) const
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"),
                             QStringLiteral("import imaplib, json, sys\n"
                                            "imap = imaplib.IMAP4('127.0.0.1', int(sys.argv[1]))\n"
                                            "credentials = ('\\0' + sys.argv[2] + '\\0' + sys.argv[3]).encode()\n"
                                            "imap.authenticate('PLAIN', lambda _: credentials)\n")
                                 + script,
                             QString::number(port_), user(), password()}
                     + arguments);
    // The failure is recorded but the output is still returned, so callers must cope with an empty
    // or partial listing.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        ADD_FAILURE() << "reading the IMAP server failed: " << python.readAllStandardError().toStdString();
    return python.readAllStandardOutput();
}

QList<ImapFixture::Stored> ImapFixture::messages(const QString& folder) const
{
    // Each message as the hex of its bytes, then its flags.
    const QByteArray listing = imapRead(
        QStringLiteral("status, _ = imap.select('\"' + sys.argv[4] + '\"', readonly=True)\n"
                       "if status == 'OK':\n"
                       "    _, found = imap.uid('SEARCH', None, 'ALL')\n"
                       "    for uid in found[0].split():\n"
                       "        _, data = imap.uid('FETCH', uid, '(FLAGS BODY.PEEK[])')\n"
                       "        flags = imaplib.ParseFlags(data[0][0])\n"
                       "        print(data[0][1].hex(), ' '.join(f.decode() for f in flags))\n"),
        {folder});
    QList<Stored> stored;
    for (const QByteArray& line : listing.split('\n')) {
        // A line "48690d0a \Seen" gives the bytes "Hi", CR, LF and one flag. Without flags the
        // line ends in a space, which trimmed() removes so that no empty flag is added.
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.isEmpty() || fields[0].isEmpty())
            continue;
        Stored message{QByteArray::fromHex(fields[0]), {}};
        for (qsizetype i = 1; i < fields.size(); ++i)
            message.flags << QString::fromUtf8(fields[i]);
        stored << message;
    }
    return stored;
}

QStringList ImapFixture::folders() const
{
    // The name is the last word of a LIST line, without its quotes: (\HasNoChildren) "." INBOX
    // gives INBOX.
    const QByteArray listing = imapRead(QStringLiteral("_, names = imap.list()\n"
                                                       "for name in names:\n"
                                                       "    print(name.decode().rsplit(' ', 1)[-1].strip('\"'))\n"),
                                        {});
    return QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts);
}

// Keeping what was sent: a Maildir folder on this machine, a copy on the account's IMAP server.
#include "platform/mail/ImapCopy.h"
#include "platform/mail/MailError.h"
#include "platform/mail/Maildir.h"
#include "platform/mail/UsedAddresses.h"
#include "tests/support/ImapFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using velmora::mail::copyToSentFolder;
using velmora::mail::ImapAccount;
using velmora::mail::MailError;
using velmora::mail::Maildir;
using velmora::mail::sentFolderOf;
using velmora::mail::usedAddresses;

namespace {

// The first body line starts with a dot and must be kept as it is, without the second dot that
// SMTP would add. The accented subject is in its encoded form, so the whole message is ASCII.
const QByteArray kMessage = "From: ana@ejemplo.es\r\nTo: jose@ejemplo.es\r\nSubject: =?utf-8?q?Se=C3=B1al?=\r\n"
                            "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                            ".una linea con punto\r\nHola\r\n";

mode_t modeOf(const QString& path)
{
    // Zeroed first, so that a stat that fails gives mode 0, which matches neither of the modes
    // expected below.
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

TEST(SentMaildir, StoresTheBytesInCurSeenAndPrivateForAnyMaildirReader)
{
    QTemporaryDir home;
    // Neither level of this path exists yet, so storing has to make the parent as well as the
    // folder.
    const Maildir sent(home.filePath(QStringLiteral("velmora/Enviados")));
    const QString first = sent.store(kMessage, QStringLiteral("S"));
    const QString second = sent.store(kMessage + "otra\r\n", QStringLiteral("S"));

    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).absolutePath(), sent.root() + QStringLiteral("/cur"));
    // The Maildir flags follow ":2,"; S stands for seen.
    EXPECT_TRUE(first.endsWith(QStringLiteral(":2,S")));
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kMessage);
    EXPECT_EQ(modeOf(first), 0600u);
    EXPECT_EQ(modeOf(sent.root()), 0700u);
    // A Maildir message is written in tmp and then moved to its place, so nothing may remain there
    // after delivery.
    EXPECT_TRUE(QDir(sent.root() + QStringLiteral("/tmp")).isEmpty());
    EXPECT_EQ(sent.messages(), (QStringList{first, second}));

    // An independent reader lists both, seen.
    QProcess python;
    // Python's own mailbox module does the reading; with create=False it fails on a missing folder
    // instead of making an empty one.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import mailbox, sys\nbox = mailbox.Maildir(sys.argv[1], create=False)\n"
                                 "for key in sorted(box.keys()):\n"
                                 "    m = box[key]\n    print(m.get_flags(), m['Subject'], len(m.as_bytes()))"),
                  sent.root()});
    ASSERT_TRUE(python.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << python.readAllStandardError().toStdString();
    // Each printed line begins with the flags, so "S " at the start means seen and no other flag.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("S ")));
}

TEST(SentMaildir, AWriteThatFailsLeavesNothingBehind)
{
    QTemporaryDir home;
    const Maildir sent(home.filePath(QStringLiteral("Enviados")));
    {
        // The block makes the delivery's destructor run before the checks that follow it.
        Maildir::Delivery delivery = sent.begin();
        delivery.write("a", 1);
        // Never committed: gone with the object.
    }
    EXPECT_TRUE(QDir(sent.root() + QStringLiteral("/tmp")).isEmpty());
    EXPECT_TRUE(sent.messages().isEmpty());

    // A folder that cannot be made is told, in Spanish.
    QFile blocker(home.filePath(QStringLiteral("ocupado")));
    // A plain file stands where a parent folder is needed, so making the folder fails whichever
    // user runs the tests; missing permissions would not stop root.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        Maildir(blocker.fileName() + QStringLiteral("/Enviados")).store(kMessage, QStringLiteral("S"));
        FAIL() << "stored under a file";
    } catch (const MailError& error) {
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("No se pudo guardar el mensaje en la carpeta")));
    }
}

TEST(SentMaildir, ListsTheAddressesUsedMostUsedFirst)
{
    QTemporaryDir home;
    const Maildir sent(home.filePath(QStringLiteral("Enviados")));
    EXPECT_TRUE(usedAddresses(sent).isEmpty());
    // The body opens with a To: line of its own; the blank line before it is what ends the
    // headers.
    sent.store("To: ana@ejemplo.es, =?utf-8?q?Jos=C3=A9?= <jose@ejemplo.es>\r\nSubject: 1\r\n\r\nTo: falso@ejemplo.es\r\n", "S");
    // Ana again, in capitals and with a name: addresses are matched without regard to case, so her
    // count reaches 2. The Cc line counts as use too, as does the Bcc of the next message.
    sent.store("To: Ana <ANA@ejemplo.es>\r\nCc: luis@ejemplo.es\r\nSubject: 2\r\n\r\n", "S");
    sent.store("Bcc: marta@ejemplo.es\r\nSubject: 3\r\n\r\n", "S");
    // Ana twice (written the latest way); then the others by how recently they were used; the
    // body's lines are not headers.
    EXPECT_EQ(usedAddresses(sent), (QStringList{QStringLiteral("Ana <ANA@ejemplo.es>"), QStringLiteral("marta@ejemplo.es"),
                                                QStringLiteral("luis@ejemplo.es"), QStringLiteral("José <jose@ejemplo.es>")}));
}

TEST(SentFolder, IsTheOneFlaggedSentElseOneNamedSo)
{
    struct Case {
        QStringList lines;
        QString folder;
    };
    // The \Sent flag wins over the name, even when a folder called Sent is listed first. Without a
    // flag, the last part of the name decides, whatever its case: INBOX.sent is taken.
    // Sentimientos merely starts alike and is not, nor is a folder marked \Noselect, which cannot
    // be opened. Quoted names come back without their quotes and escapes, and no match gives an
    // empty name.
    const QList<Case> cases = {
        {{R"(* LIST (\HasNoChildren) "." INBOX)", R"(* LIST (\HasNoChildren \Sent) "." "Elementos enviados")"},
         QStringLiteral("Elementos enviados")},
        {{R"(* LIST (\HasNoChildren) "/" Sent)", R"(* LIST (\Sent) "/" "Otros \"enviados\"")"},
         QStringLiteral("Otros \"enviados\"")},
        {{R"(* LIST (\HasChildren) "." INBOX)", R"(* LIST (\HasNoChildren) "." INBOX.sent)"}, QStringLiteral("INBOX.sent")},
        {{R"(* LIST () "/" Enviados)"}, QStringLiteral("Enviados")},
        {{R"(* LIST (\Noselect) "/" Sent)", R"(* LIST () "/" Borradores)"}, QString()},
        {{R"(* LIST () "." INBOX)", R"(* LIST () "." Sentimientos)"}, QString()},
        {{}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sentFolderOf(c.lines), c.folder) << c.lines.join(u'|').toStdString();
}

class ImapCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = ImapFixture::missing();
        // A skip in SetUp keeps the test body from running, so a machine that lacks what the
        // server needs skips these tests instead of failing them.
        if (!missing.empty())
            GTEST_SKIP() << missing;
        QFile file(folder.filePath(QStringLiteral("sent.eml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kMessage);
        // The file is flushed and closed as SetUp returns, so the test body finds it complete.
        message = file.fileName();
    }

    static ImapAccount account(const ImapFixture& server)
    {
        ImapAccount account;
        account.host = QStringLiteral("127.0.0.1");
        account.port = server.port();
        account.security = velmora::mail::TransportSettings::Security::Plain;
        account.user = ImapFixture::user().toUtf8();
        account.password = ImapFixture::password().toUtf8();
        // Short, so that a server that does not answer costs seconds and not minutes.
        account.timeoutSeconds = 5;
        return account;
    }

    QTemporaryDir folder;
    QString message;
};

TEST_F(ImapCopy, GoesSeenIntoTheFolderFlaggedSent)
{
    ImapFixture server({QStringLiteral("Elementos enviados")});
    copyToSentFolder(account(server), message);
    const QList<ImapFixture::Stored> stored = server.messages(QStringLiteral("Elementos enviados"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].data, kMessage);
    EXPECT_TRUE(stored[0].flags.contains(QStringLiteral("\\Seen")));
    EXPECT_TRUE(server.messages(QStringLiteral("INBOX")).isEmpty());
}

TEST_F(ImapCopy, MakesTheFolderWhenTheAccountHasNone)
{
    ImapFixture server;
    copyToSentFolder(account(server), message);
    // The second copy must find the folder that the first one made and not stumble over its
    // existence: both end up in Enviados.
    copyToSentFolder(account(server), message);
    EXPECT_TRUE(server.folders().contains(QStringLiteral("Enviados")));
    const QList<ImapFixture::Stored> stored = server.messages(QStringLiteral("Enviados"));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].data, kMessage);
}

TEST_F(ImapCopy, FailuresAreOneSpanishSentence)
{
    ImapFixture server;
    ImapAccount wrongPassword = account(server);
    wrongPassword.password = "otra";
    // The start of the sentence is the same for both failures; what changes is the reason after
    // the colon.
    auto expectFailure = [&](const ImapAccount& account, const QString& reason) {
        try {
            copyToSentFolder(account, message);
            ADD_FAILURE() << "copied";
        } catch (const MailError& error) {
            EXPECT_TRUE(error.description().startsWith(
                QStringLiteral("No se pudo guardar una copia del mensaje en el servidor «127.0.0.1»: ") + reason))
                << error.description().toStdString();
        }
    };
    expectFailure(wrongPassword, QStringLiteral("el servidor no aceptó el usuario o la contraseña"));
    // The wrong password needs a server that answers, so stopping it comes second.
    server.stop();
    expectFailure(account(server), QStringLiteral("no se pudo conectar con el servidor"));
}

} // namespace

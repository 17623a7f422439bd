/*
 * Runs the Python SMTP server as a child process and reads back what it leaves in a temporary
 * folder. The constructor turns the options into script arguments and waits for the port; the
 * server writes its records and command log into the folder, and the reading methods parse those
 * files afresh on each call. TLS servers share one set of certificates, made on first use and kept
 * until the program ends.
 */
#include "tests/support/SmtpFixture.h"

#include "tests/support/LoopbackPort.h"
#include "tests/support/ScriptServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <unistd.h>

namespace {

// The temporary folder owns the files, so these paths hold only as long as the object lives.
struct Certificates {
    QTemporaryDir folder;
    QString ca() const { return folder.filePath(QStringLiteral("ca.pem")); }
    QString certificate() const { return folder.filePath(QStringLiteral("server.pem")); }
    QString key() const { return folder.filePath(QStringLiteral("server.key")); }
};

// Throws when openssl cannot be started, takes over 30 seconds or reports an error, so no later
// step works with missing files.
void runOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
}

// One test CA and one server certificate for the whole test run.
const Certificates& certificates()
{
    // Made on the first call only, so a run with plain servers that never asks for the CA file
    // does not need openssl. If a step throws, nothing is kept and the next call starts again.
    static const std::unique_ptr<Certificates> made = [] {
        auto made = std::make_unique<Certificates>();
        const QString dir = made->folder.path();
        QFile extensions(made->folder.filePath(QStringLiteral("server.ext")));
        extensions.open(QIODevice::WriteOnly);
        extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                         "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
        extensions.close();
        runOpenssl(dir, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                         "-keyout", "ca.key", "-out", "ca.pem", "-days", "3", "-subj", "/CN=Velmora Test CA",
                         "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
        // This makes only a key and a signing request; the CA made above turns it into a
        // certificate in the next step.
        runOpenssl(dir, {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                         "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
        // The extensions are given here because signing a request does not copy any from it by
        // default.
        runOpenssl(dir, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                         "-out", "server.pem", "-days", "3", "-extfile", "server.ext"});
        return made;
    }();
    return *made;
}
} // namespace

SmtpFixture::SmtpFixture()
    : SmtpFixture(Options{})
{
}

SmtpFixture::SmtpFixture(const Options& options)
{
    QStringList arguments = {QStringLiteral(VELMORA_SMTP_SERVER_SCRIPT), QStringLiteral("--out"), folder_.path()};
    // A plain server gets no security arguments and does not cause the certificates to be made.
    if (options.security != Security::Plain) {
        arguments << QStringLiteral("--security")
                  << (options.security == Security::StartTls ? QStringLiteral("starttls") : QStringLiteral("tls"))
                  << QStringLiteral("--cert") << certificates().certificate() << QStringLiteral("--key")
                  << certificates().key();
    }
    // The password is passed only along with a user; alone it has no effect.
    if (!options.user.isEmpty())
        arguments << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
    for (const QString& recipient : options.rejectedRecipients)
        arguments << QStringLiteral("--reject-recipient") << recipient;
    if (options.rejectData)
        arguments << QStringLiteral("--reject-data");
    if (options.stallData)
        arguments << QStringLiteral("--stall-data");
    if (options.delayDataSeconds > 0)
        arguments << QStringLiteral("--delay-data") << QString::number(options.delayDataSeconds);
    if (options.dropData)
        arguments << QStringLiteral("--drop-data");
    // Zero is passed on as a limit; only a negative value leaves the argument out.
    if (options.sizeLimit >= 0)
        arguments << QStringLiteral("--size-limit") << QString::number(options.sizeLimit);
    if (options.smtpUtf8)
        arguments << QStringLiteral("--smtputf8");
    // The script is given seconds, so 1500 ms becomes "1.5"; dividing by an integer would cut it
    // to 1.
    if (options.pauseDataMs > 0)
        arguments << QStringLiteral("--pause-data") << QString::number(options.pauseDataMs / 1000.0);

    port_ = startScriptServer(server_, arguments);
    // Records a failure without stopping the test, which goes on with port 0.
    if (port_ == 0)
        ADD_FAILURE() << "the SMTP test server did not start";
}

SmtpFixture::~SmtpFixture()
{
    // Must happen before the members are destroyed: the folder is removed with them, and the
    // server may still be writing there.
    stopScriptServer(server_);
}

QList<SmtpFixture::Received> SmtpFixture::received() const
{
    QList<Received> messages;
    const QDir dir(folder_.path());
    // Sorted by file name, so the order of the messages is that of the names the server gives its
    // records.
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile record(dir.filePath(name));
        record.open(QIODevice::ReadOnly);
        const QJsonObject envelope = QJsonDocument::fromJson(record.readAll()).object();
        // Cutting the five characters of ".json" gives the name shared with the message itself:
        // "a.json" goes with "a.eml".
        QFile data(dir.filePath(name.chopped(5) + QStringLiteral(".eml")));
        data.open(QIODevice::ReadOnly);

        Received message;
        message.sender = envelope.value(QStringLiteral("from")).toString();
        for (const QJsonValue& recipient : envelope.value(QStringLiteral("to")).toArray())
            message.recipients << recipient.toString();
        message.login = envelope.value(QStringLiteral("login")).toString();
        message.tls = envelope.value(QStringLiteral("tls")).toBool();
        message.data = data.readAll();
        messages << message;
    }
    return messages;
}

QStringList SmtpFixture::commands() const
{
    // filter() keeps a line that matches anywhere, so the anchor is needed to hold the match to
    // the command word; the match is case-sensitive.
    static const QRegularExpression envelope(QStringLiteral("^(MAIL|RCPT|DATA)\\b"));
    return dialogue().filter(envelope);
}

QStringList SmtpFixture::dialogue() const
{
    QFile log(QDir(folder_.path()).filePath(QStringLiteral("commands.log")));
    // Without a log the dialogue is empty, as it is before any command.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // The newline after the last line leaves an empty piece behind in the split.
    lines.removeAll(QString());
    return lines;
}

QString SmtpFixture::caFile()
{
    return certificates().ca();
}

int SmtpFixture::unusedPort()
{
    const auto [socket, port] = bindLoopbackPort();
    // Bound, never listened on: connections to it are refused. It stays bound until the test
    // program ends, so that no other program can take the port meanwhile.
    static std::vector<int> held;
    // Each call keeps one more descriptor open.
    held.push_back(socket);
    return port;
}

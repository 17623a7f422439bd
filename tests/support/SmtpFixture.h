#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP server (aiosmtpd) on 127.0.0.1 for the life of the object, plain, with STARTTLS,
// with TLS from the first byte and optionally with AUTH, recording what it accepts.
class SmtpFixture {
public:
    enum class Security { Plain, StartTls, ImplicitTls };

    struct Options {
        Security security = Security::Plain;
        QString user; // AUTH is offered when set
        QString password;
        QStringList rejectedRecipients; // answered with 550
        bool rejectData = false;        // every message answered with 554 after its data
        bool stallData = false;         // no answer at all after a message's data
        int delayDataSeconds = 0;       // the answer after a message's data comes this late
        bool dropData = false;          // the connection closed, unanswered, after a message's data
        int sizeLimit = -1;             // the SIZE announced and enforced; -1 keeps aiosmtpd's own
        bool smtpUtf8 = false;          // SMTPUTF8 offered
        int pauseDataMs = 0;            // after 354, the data is left unread this long

        Options& secured(Security how) { security = how; return *this; }
        Options& withLogin(const QString& name, const QString& secret) { user = name; password = secret; return *this; }
        Options& rejectingRecipient(const QString& address) { rejectedRecipients << address; return *this; }
        Options& rejectingData() { rejectData = true; return *this; }
        Options& stallingAfterData() { stallData = true; return *this; }
        Options& answeringDataAfter(int seconds) { delayDataSeconds = seconds; return *this; }
        Options& droppingAfterData() { dropData = true; return *this; }
        Options& limitedTo(int bytes) { sizeLimit = bytes; return *this; }
        Options& offeringSmtpUtf8() { smtpUtf8 = true; return *this; }
        Options& pausingData(int milliseconds) { pauseDataMs = milliseconds; return *this; }
    };

    struct Received {
        QString sender;
        QStringList recipients;
        QString login; // the user that authenticated, empty without AUTH
        bool tls = false;
        QByteArray data; // the message as it arrived
    };

    SmtpFixture();
    explicit SmtpFixture(const Options& options);
    ~SmtpFixture();

    int port() const { return port_; }
    QList<Received> received() const;
    // The MAIL, RCPT and DATA commands as the server was given them ("MAIL FROM:<a@b> SIZE=12"),
    // refused ones included.
    QStringList commands() const;
    // Every command of every session in order ("EHLO [127.0.0.1]", "AUTH PLAIN", "QUIT"), and
    // "(closed)" where a connection ended.
    QStringList dialogue() const;

    // The test CA that signed the server's certificate (for IP:127.0.0.1).
    static QString caFile();
    // A port on 127.0.0.1 on which nothing listens; it stays reserved for the rest of the run.
    static int unusedPort();

private:
    QTemporaryDir folder_;
    QProcess server_;
    int port_ = 0;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real IMAP server (Debian's Dovecot) on 127.0.0.1 for the life of the object, plain, with one
// user whose mail lives in a temporary Maildir that the test reads back directly.
class ImapFixture {
public:
    struct Options {
        // A folder the server flags \Sent from the start; empty: no such folder.
        QString sentFolder;
    };

    struct Stored {
        QByteArray data;
        QStringList flags;   // "\\Seen", …
    };

    ImapFixture();
    explicit ImapFixture(const Options& options);
    ~ImapFixture();

    int port() const { return port_; }
    static QString user() { return QStringLiteral("cuenta@ejemplo.com"); }
    static QString password() { return QStringLiteral("secreta"); }

    // The messages of one folder as the server gives them (Python's imaplib reads them), oldest
    // first; none when the folder does not exist.
    QList<Stored> messages(const QString& folder) const;
    // The folders the user has, INBOX included.
    QStringList folders() const;
    // Stops the server now; connections are then refused.
    void stop();

    // Why the server cannot run here, or "" (names the Debian package `make test` installs).
    static std::string missing();

private:
    QByteArray imapRead(const QString& script, const QStringList& arguments) const;

    QTemporaryDir folder_;
    QProcess server_;
    int port_ = 0;
};

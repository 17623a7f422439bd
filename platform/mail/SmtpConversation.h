#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace velmora::mail {

// Follows the SMTP dialogue as the transport reports it line by line, to tell whether the
// session authenticated and what the server answered to the last command. Only command names and envelope addresses
// are kept: the lines of an authentication carry the credentials and are never stored.
class SmtpConversation {
public:
    struct Exchange {
        QByteArray command; // "" for the greeting, "." for the end of the message data
        QString argument;   // the address of MAIL and RCPT, the mechanism of AUTH
        int code = 0;       // 0 while no complete reply has come
        QString reply;      // the reply's text, lines joined by blanks
    };

    void received(QByteArrayView bytes);
    void sent(QByteArrayView bytes);

    bool greeted() const { return greeted_; }
    bool authenticated() const { return authenticated_; }
    // STARTTLS was answered with 220: the connection went on in TLS.
    bool startedTls() const { return startedTls_; }

    // What the last EHLO reply announced: SIZE (with its limit, 0 when none is fixed),
    // SMTPUTF8 and AUTH.
    bool offersSize() const { return offersSize_; }
    qint64 sizeLimit() const { return sizeLimit_; }
    bool offersSmtpUtf8() const { return offersSmtpUtf8_; }
    // The AUTH mechanisms announced, in capitals.
    const QList<QByteArray>& authMechanisms() const { return authMechanisms_; }
    const Exchange& last() const { return last_; }
    // The exchange that the server answered with 421, closing the session; code 0 when none.
    const Exchange& closing() const { return closing_; }

    // How many whole replies have come to the exchanges followed so far.
    quint64 replies() const { return replies_; }

    // "550 5.1.1 Buzón inexistente" of the last exchange, empty while no reply has come.
    QString lastReply() const;

private:
    void receivedLine(const QByteArray& line);
    void replyComplete();
    void extensionAnnounced(const QByteArray& line);

    QByteArray pendingInput_;
    Exchange last_;
    Exchange closing_;
    QString replyText_;
    bool inReply_ = false;
    int replyLine_ = 0;
    quint64 replies_ = 0;
    bool ignoringReply_ = false;
    bool greeted_ = false;
    bool authenticated_ = false;
    bool startedTls_ = false;
    QList<QByteArray> authMechanisms_;
    bool offersSize_ = false;
    qint64 sizeLimit_ = 0;
    bool offersSmtpUtf8_ = false;
};

} // namespace velmora::mail

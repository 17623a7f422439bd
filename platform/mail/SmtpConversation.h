#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
    const Exchange& last() const { return last_; }

    // "550 5.1.1 Buzón inexistente" of the last exchange, empty while no reply has come.
    QString lastReply() const;

private:
    void receivedLine(const QByteArray& line);
    void replyComplete();

    QByteArray pendingInput_;
    Exchange last_;
    QString replyText_;
    bool inReply_ = false;
    bool ignoringReply_ = false;
    bool greeted_ = false;
    bool authenticated_ = false;
};

} // namespace velmora::mail

#include "platform/mail/SmtpConversation.h"

#include <QList>

namespace velmora::mail {

namespace {
const QList<QByteArray>& commandNames()
{
    static const QList<QByteArray> names = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT",
                                            "DATA", "RSET", "NOOP"};
    return names;
}

QString addressIn(const QByteArray& line)
{
    const int open = line.indexOf('<');
    const int close = line.indexOf('>', open + 1);
    return open >= 0 && close > open ? QString::fromUtf8(line.mid(open + 1, close - open - 1)) : QString();
}
} // namespace

void SmtpConversation::received(QByteArrayView bytes)
{
    pendingInput_.append(bytes);
    for (int end = pendingInput_.indexOf('\n'); end >= 0; end = pendingInput_.indexOf('\n')) {
        receivedLine(pendingInput_.left(end).trimmed());
        pendingInput_.remove(0, end + 1);
    }
}

void SmtpConversation::receivedLine(const QByteArray& line)
{
    if (line.size() < 3)
        return;
    bool numeric = false;
    const int code = line.left(3).toInt(&numeric);
    if (!numeric)
        return;
    const bool more = line.size() > 3 && line.at(3) == '-';
    const QByteArray text = line.mid(4).trimmed();

    if (!inReply_) {
        inReply_ = true;
        replyLine_ = 0;
        // A reply after the 354 of DATA answers the end of the message data.
        if (last_.command == "DATA" && last_.code == 354)
            last_ = Exchange{".", QString(), 0, QString()};
        // Any other reply to an exchange that has its reply already answers QUIT, which is not
        // followed: the exchange that failed stays the last one.
        ignoringReply_ = last_.code != 0;
    }
    if (ignoringReply_) {
        inReply_ = more;
        return;
    }
    // The first line of the EHLO reply greets; each further line names an extension.
    if (last_.command == "EHLO" && code == 250 && replyLine_ > 0)
        extensionAnnounced(text);
    ++replyLine_;
    if (!replyText_.isEmpty() && !text.isEmpty())
        replyText_ += QLatin1Char(' ');
    replyText_ += QString::fromUtf8(text);

    if (!more) {
        last_.code = code;
        replyComplete();
    }
}

void SmtpConversation::extensionAnnounced(const QByteArray& line)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    const QByteArray keyword = words.value(0).toUpper();
    if (keyword == "SIZE") {
        offersSize_ = true;
        bool numeric = false;
        const qint64 limit = words.value(1).toLongLong(&numeric);
        sizeLimit_ = numeric && limit > 0 ? limit : 0;
    } else if (keyword == "SMTPUTF8") {
        offersSmtpUtf8_ = true;
    } else if (keyword == "AUTH" || keyword.startsWith("AUTH=")) {
        // "AUTH=PLAIN LOGIN" is how some older servers announce it.
        QList<QByteArray> mechanisms = words.mid(1);
        if (keyword.size() > 5)
            mechanisms.prepend(keyword.mid(5));
        for (const QByteArray& mechanism : mechanisms)
            if (!authMechanisms_.contains(mechanism.toUpper()))
                authMechanisms_ << mechanism.toUpper();
    }
}

void SmtpConversation::replyComplete()
{
    last_.reply = replyText_;
    replyText_.clear();
    inReply_ = false;
    ++replies_;
    if (last_.code == 421 && closing_.code == 0)
        closing_ = last_;
    if (last_.command.isEmpty())
        greeted_ = last_.code / 100 == 2;
    if (last_.command == "AUTH" && last_.code == 235)
        authenticated_ = true;
    if (last_.command == "STARTTLS" && last_.code == 220)
        startedTls_ = true;
}

void SmtpConversation::sent(QByteArrayView bytes)
{
    const QByteArray line = bytes.toByteArray().trimmed();
    const int blank = line.indexOf(' ');
    const QByteArray name = (blank < 0 ? line : line.left(blank)).toUpper();
    if (name == "QUIT")
        return;
    if (!commandNames().contains(name)) {
        // The continuation lines of an authentication: the exchange stays AUTH, awaiting a reply.
        last_.code = 0;
        last_.reply.clear();
        return;
    }
    if (name == "EHLO") {
        // A second EHLO (after STARTTLS) announces the extensions anew.
        offersSize_ = false;
        sizeLimit_ = 0;
        offersSmtpUtf8_ = false;
        authMechanisms_.clear();
    }
    Exchange exchange;
    exchange.command = name;
    if (name == "MAIL" || name == "RCPT")
        exchange.argument = addressIn(line);
    else if (name == "AUTH")
        exchange.argument = QString::fromLatin1(line.mid(blank + 1).split(' ').value(0));
    last_ = exchange;
    replyText_.clear();
    inReply_ = false;
}

QString SmtpConversation::lastReply() const
{
    if (last_.code == 0)
        return QString();
    return last_.reply.isEmpty() ? QString::number(last_.code)
                                 : QString::number(last_.code) + QLatin1Char(' ') + last_.reply;
}

} // namespace velmora::mail

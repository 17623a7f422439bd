/*
 * Feeds a recorder of SMTP traffic with what client and server say and checks what it remembers:
 * the exchange that explains a failure, whether the login succeeded, and the extensions on offer.
 * The calls follow the order of a real session, because a reply is tied to the command before it.
 * No network is involved; the lines are written out in the tests.
 */
#include "platform/mail/SmtpConversation.h"

#include <gtest/gtest.h>

using velmora::mail::SmtpConversation;

TEST(SmtpConversation, AuthenticationLinesAreNeverKept)
{
    SmtpConversation conversation;
    conversation.received("220 mail.ejemplo.com ESMTP\r\n");
    conversation.sent("EHLO equipo\r\n");
    conversation.received("250-mail.ejemplo.com\r\n250-AUTH LOGIN PLAIN\r\n250 8BITMIME\r\n");
    // A reply of several lines becomes one: the code stays once, and the rest of each line follows
    // after a space.
    EXPECT_EQ(conversation.lastReply(), QStringLiteral("250 mail.ejemplo.com AUTH LOGIN PLAIN 8BITMIME"));

    const QByteArray user = "Y3VlbnRh";             // base64 of the user name
    const QByteArray password = "c2JwlrD2AP4ljGU9QU=="; // base64 of the password
    conversation.sent("AUTH LOGIN\r\n");
    conversation.received("334 VXNlcm5hbWU6\r\n");
    // This line and the password answer a 334, so they open no exchange of their own: the last one
    // is still AUTH LOGIN, and the 535 becomes its reply.
    conversation.sent(user + "\r\n");
    conversation.received("334 UGFzc3dvcmQ6\r\n");
    conversation.sent(password + "\r\n");
    conversation.received("535 5.7.8 Authentication credentials invalid\r\n");

    EXPECT_EQ(conversation.last().command, QByteArray("AUTH"));
    EXPECT_EQ(conversation.last().argument, QStringLiteral("LOGIN"));
    EXPECT_EQ(conversation.lastReply(), QStringLiteral("535 5.7.8 Authentication credentials invalid"));
    EXPECT_FALSE(conversation.authenticated());

    // Here the password shares a line with the command, so the argument kept must stop at the
    // mechanism.
    conversation.sent("AUTH PLAIN " + password + "\r\n");
    conversation.received("235 2.7.0 Authentication successful\r\n");
    EXPECT_EQ(conversation.last().argument, QStringLiteral("PLAIN"));
    EXPECT_TRUE(conversation.authenticated());
}

TEST(SmtpConversation, TheFailedExchangeOutlivesQuitAndTheEndOfDataIsItsOwn)
{
    SmtpConversation conversation;
    conversation.received("220 listo\r\n");
    conversation.sent("EHLO equipo\r\n");
    conversation.received("250 mail.ejemplo.com\r\n");
    conversation.sent("MAIL FROM:<cuenta@ejemplo.com>\r\n");
    conversation.received("250 OK\r\n");
    conversation.sent("RCPT TO:<jose@ejemplo.es>\r\n");
    conversation.received("250 OK\r\n");
    conversation.sent("DATA\r\n");
    // The 354 answers DATA. The next reply comes with no command in between, so it belongs to an
    // exchange named ".", the end of the data.
    conversation.received("354 End data with <CR><LF>.<CR><LF>\r\n");
    // Split across two reports, as the transport may deliver it.
    conversation.received("552 5.3.4 Mess");
    conversation.received("age too big\r\n");
    conversation.sent("QUIT\r\n");
    conversation.received("221 Bye\r\n");

    EXPECT_TRUE(conversation.greeted());
    EXPECT_EQ(conversation.last().command, QByteArray("."));
    EXPECT_EQ(conversation.lastReply(), QStringLiteral("552 5.3.4 Message too big"));
}

TEST(SmtpConversation, TheLastEhloTellsTheExtensions)
{
    SmtpConversation conversation;
    conversation.received("220 listo\r\n");
    conversation.sent("EHLO equipo\r\n");
    // The greeting line names no extension, even when it looks like one.
    conversation.received("250-SMTPUTF8 mail.ejemplo.com\r\n250-size 52428800\r\n250 STARTTLS\r\n");
    // Keywords count in either case: the server wrote "size".
    EXPECT_TRUE(conversation.offersSize());
    EXPECT_EQ(conversation.sizeLimit(), 52428800);
    EXPECT_FALSE(conversation.offersSmtpUtf8());

    conversation.sent("STARTTLS\r\n");
    conversation.received("220 adelante\r\n");
    conversation.sent("EHLO equipo\r\n");
    // Older servers announce AUTH with "=" as well.
    conversation.received("250-mail.ejemplo.com\r\n250-SIZE\r\n250-AUTH=login\r\n250-AUTH PLAIN LOGIN\r\n250 SMTPUTF8\r\n");
    EXPECT_TRUE(conversation.offersSize());
    EXPECT_EQ(conversation.sizeLimit(), 0); // offered without a fixed limit
    EXPECT_TRUE(conversation.offersSmtpUtf8());
    // The two AUTH lines give LOGIN, then PLAIN and LOGIN again; the list is in capitals, without
    // repeats, in order of first mention.
    EXPECT_EQ(conversation.authMechanisms(), (QList<QByteArray>{"LOGIN", "PLAIN"}));

    conversation.sent("EHLO equipo\r\n");
    // A reply with nothing but the greeting line must clear the size, SMTPUTF8 and login methods
    // of the EHLO before it.
    conversation.received("250 mail.ejemplo.com\r\n");
    EXPECT_FALSE(conversation.offersSize());
    EXPECT_FALSE(conversation.offersSmtpUtf8());
    EXPECT_TRUE(conversation.authMechanisms().isEmpty());
}

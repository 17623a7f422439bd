// The SMTP session against scripted servers: what the client sends at each step, how long it
// waits, and what the user is told, for the dialogues that real servers have only now and then.
#include "platform/mail/Cancellation.h"
#include "platform/mail/MailError.h"
#include "platform/mail/SmtpTransport.h"
#include "platform/mail/TransportSettings.h"
#include "tests/platform/mail/BytesSource.h"
#include "tests/platform/mail/TestAccount.h"
#include "tests/support/ScriptedServer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <sys/resource.h>
#include <thread>

using velmora::mail::MailError;

namespace {
using Clock = std::chrono::steady_clock;
using Script = QList<QByteArray>;

constexpr int kTimeoutSeconds = 1;
// Longer than the other limit, so that a reply after 1500 ms is too slow for an ordinary command
// but in time for the end of the message. The scripts' stalls of 2500 and 3500 ms outlast the
// limit they test.
constexpr int kFinalReplySeconds = 2;

// In a script, "<" takes the place of one client command and the numbered lines are what the
// server says. This part covers the greeting and EHLO; kToData goes on with MAIL, RCPT and DATA,
// so a case adds what comes after.
const Script kGreeted = {"220 mx.ejemplo.com ESMTP", "<", "250 mx.ejemplo.com"};
const Script kToData = {"<", "250 OK", "<", "250 OK", "<", "354 Adelante"};

// Far more than the loopback line holds while the server does not read: 8 MB in lines of 76.
QByteArray largeMessage()
{
    // Each line takes 78 bytes with its end; 8,388,608 / 78 rounds down to 107,546, so the message
    // ends with a whole line.
    QByteArray line(76, 'x');
    line += "\r\n";
    return "Subject: grande\r\n\r\n" + line.repeated(8 * 1024 * 1024 / line.size());
}

// Processor time, user and system, of the calling thread alone, so that work done in other threads
// of the test is not counted. RUSAGE_THREAD is a Linux extension.
double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// What one attempt at sending came to. Comparing cpuSeconds with seconds shows whether the client
// slept while it waited or kept looping.
struct Outcome {
    QString failure; // empty when the message was accepted
    double seconds = 0;
    double cpuSeconds = 0;
};

struct Account {
    bool login = false;    // authenticates
    bool startTls = false; // requires STARTTLS
    int timeoutSeconds = kTimeoutSeconds;
    int finalReplySeconds = kFinalReplySeconds;
};

// Sends one message on the calling thread and turns a MailError into text, so that a case can
// compare it; another kind of exception would go through to the test.
Outcome sendThrough(const ScriptedServer& server, const QByteArray& message, const Account& account,
                    const velmora::mail::Cancellation* cancellation = nullptr)
{
    velmora::mail::TransportSettings settings;
    if (account.startTls)
        settings.security = velmora::mail::TransportSettings::Security::StartTls;
    // User and password are filled in even for a case without login; this switch is what tells the
    // two apart.
    settings.authenticate = account.login;
    settings.user = "cuenta@ejemplo.com";
    settings.password = "secreta";
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.timeoutSeconds = account.timeoutSeconds;
    settings.finalReplySeconds = account.finalReplySeconds;
    BytesSource source(message);
    Outcome outcome;
    // Both clocks start once the settings are ready, so they measure the transport and not the
    // preparation.
    const Clock::time_point start = Clock::now();
    const double cpuStart = threadCpuSeconds();
    try {
        // The transport is a temporary, gone at the end of this statement or as the exception
        // leaves it. Its closing is therefore part of the time measured, and it is over before a
        // test asks whether the client hung up.
        velmora::mail::SmtpTransport(settings, cancellation).send({"cuenta@ejemplo.com", {"jose@ejemplo.es"}, {}, {}}, source);
    } catch (const MailError& error) {
        outcome.failure = error.description();
    }
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    outcome.cpuSeconds = threadCpuSeconds() - cpuStart;
    return outcome;
}

QString commandNames(const QStringList& heard)
{
    QStringList names;
    // "MAIL FROM:<...>" becomes MAIL, while a line with no space, such as "(data)" or an encoded
    // user name, stays whole. With nothing heard the result is empty, as the 421 in the greeting
    // expects.
    for (const QString& line : heard)
        names << line.section(u' ', 0, 0);
    return names.join(u' ');
}
} // namespace

TEST(SmtpSession, ScriptedDialogues)
{
    // 16 + 2 + 6 = 24 bytes, the size quoted in the case of a message too large with no limit
    // announced.
    const QByteArray small = "Subject: corto\r\n\r\nHola\r\n";
    // Once the message is accepted, an error or silence after QUIT changes nothing. After a
    // refusal the client says QUIT, except when the upload was cut short, where QUIT would be read
    // as message text, and after a 421, which already ends the session. A 552 is told apart by its
    // second code: 5.2.2 is a full mailbox, 5.3.4 a message too large, and a bare 552 to MAIL
    // counts as too large.
    const struct {
        const char* name;
        Script server;
        bool large;       // an upload that outlasts what the line holds
        const char* sent; // the client's commands in order; "(data)" a whole message
        // A reply that is not finished counts as silence: the case that gets just a "554-" line is
        // told of a timeout, not of a refusal.
        QStringList told; // pieces of what the user is told; none when the message was accepted
        // Explanations that would mislead, such as "grande" for a full mailbox or "temporal" for a
        // recipient refused with a 550.
        QStringList notTold = {};
        // No login and no STARTTLS unless the case asks for them.
        Account account = {};
    } cases[] = {
        {"accepted", kGreeted + kToData + Script{"<data", "250 En cola", "<", "221 Adiós"}, false,
         "EHLO MAIL RCPT DATA (data) QUIT", {}},
        {"QUIT left unanswered", kGreeted + kToData + Script{"<data", "250 En cola", "<", "stall 2500"}, false,
         "EHLO MAIL RCPT DATA (data) QUIT", {}},
        {"QUIT answered with an error", kGreeted + kToData + Script{"<data", "250 En cola", "<", "500 No"}, false,
         "EHLO MAIL RCPT DATA (data) QUIT", {}},
        {"recipient refused", kGreeted + Script{"<", "250 OK", "<", "550 5.1.1 No existe", "<", "221 Adiós"}, false,
         "EHLO MAIL RCPT QUIT", {"rechazó el destinatario «jose@ejemplo.es»: 550 5.1.1 No existe."}, {"temporal"}},
        {"recipient refused for now", kGreeted + Script{"<", "250 OK", "<", "451 4.7.1 Greylisting", "<", "221 Adiós"},
         false, "EHLO MAIL RCPT QUIT", {"destinatario «jose@ejemplo.es»: 451 4.7.1 Greylisting.", "inténtelo más tarde"}},
        {"message refused after its data", kGreeted + kToData + Script{"<data", "554 5.7.1 Spam", "<", "221 Adiós"},
         false, "EHLO MAIL RCPT DATA (data) QUIT", {"rechazó el mensaje al final del mensaje: 554 5.7.1 Spam."}},
        {"refusal during the upload, then no more reading",
         kGreeted + kToData + Script{"<some", "554 5.7.1 Contenido prohibido", "stall 2500"}, true,
         "EHLO MAIL RCPT DATA (some)", {"rechazó el mensaje mientras se enviaba el mensaje: 554 5.7.1 Contenido prohibido."},
         {"No error", "segundo"}},
        {"part of a reply during the upload, then silence",
         kGreeted + kToData + Script{"<some", "554-5.7.1 Primera línea", "stall 2500"}, true,
         "EHLO MAIL RCPT DATA (some)", {"dejó de responder mientras se enviaba el mensaje (1 segundo sin respuesta)."}},
        {"silence during the upload", kGreeted + kToData + Script{"<some", "stall 2500"}, true, "EHLO MAIL RCPT DATA (some)",
         {"dejó de responder mientras se enviaba el mensaje (1 segundo sin respuesta)."}},
        {"final reply slower than the other waits", kGreeted + kToData + Script{"<data", "wait 1500", "250 OK", "<", "221 Adiós"},
         false, "EHLO MAIL RCPT DATA (data) QUIT", {}},
        {"no final reply", kGreeted + kToData + Script{"<data", "stall 3500"}, false, "EHLO MAIL RCPT DATA (data)",
         {"no respondió en 2 segundos después de recibir el mensaje completo.", "Puede que el servidor haya recibido"}},
        {"421 in the greeting", {"421 4.3.2 Mantenimiento", "close"}, false, "",
         {"cerró la sesión al saludar: 421 4.3.2 Mantenimiento.", "inténtelo más tarde"}},
        {"421 to EHLO", {"220 hola", "<", "421 4.3.2 Mantenimiento", "close"}, false, "EHLO",
         {"cerró la sesión tras la orden EHLO: 421 4.3.2 Mantenimiento.", "inténtelo más tarde"}},
        {"421 to MAIL", kGreeted + Script{"<", "421 4.4.5 Demasiadas conexiones", "close"}, false, "EHLO MAIL",
         {"cerró la sesión tras la orden MAIL: 421 4.4.5 Demasiadas conexiones.", "inténtelo más tarde"}},
        {"421 to RCPT", kGreeted + Script{"<", "250 OK", "<", "421 4.4.5 Adiós", "close"}, false, "EHLO MAIL RCPT",
         {"cerró la sesión tras la orden RCPT: 421 4.4.5 Adiós."}},
        {"421 to DATA", kGreeted + Script{"<", "250 OK", "<", "250 OK", "<", "421 4.4.5 Adiós", "close"}, false,
         "EHLO MAIL RCPT DATA", {"cerró la sesión tras la orden DATA: 421 4.4.5 Adiós."}},
        {"421 after the data", kGreeted + kToData + Script{"<data", "421 4.4.5 Adiós", "close"}, false,
         "EHLO MAIL RCPT DATA (data)", {"cerró la sesión al final del mensaje: 421 4.4.5 Adiós."}},
        {"mailbox full at RCPT", kGreeted + Script{"<", "250 OK", "<", "552 5.2.2 Buzón lleno", "<", "221 Adiós"}, false,
         "EHLO MAIL RCPT QUIT", {"El buzón del destinatario «jose@ejemplo.es» está lleno: 552 5.2.2 Buzón lleno."},
         {"grande", "tamaño"}},
        {"mailbox full after the data", kGreeted + kToData + Script{"<data", "552 5.2.2 Buzón lleno", "<", "221 Adiós"},
         false, "EHLO MAIL RCPT DATA (data) QUIT", {"el buzón de un destinatario está lleno: 552 5.2.2 Buzón lleno."},
         {"grande", "tamaño"}},
        {"too large, no limit announced", kGreeted + kToData + Script{"<data", "552 5.3.4 Demasiado grande", "<", "221 Adiós"},
         false, "EHLO MAIL RCPT DATA (data) QUIT", {"no admite un mensaje tan grande: el mensaje ocupa 24 bytes"}},
        {"too large, within the announced limit",
         Script{"220 hola", "<", "250-mx.ejemplo.com", "250 SIZE 1000"} + kToData
             + Script{"<data", "552 5.3.4 Demasiado grande", "<", "221 Adiós"},
         false, "EHLO MAIL RCPT DATA (data) QUIT", {"rechazó el mensaje por su tamaño"}, {"bytes", "máximo"}},
        {"AUTH LOGIN where PLAIN is not offered",
         Script{"220 hola", "<", "250-mx.ejemplo.com", "250 AUTH LOGIN CRAM-MD5", "<", "334 VXNlcm5hbWU6", "<",
                "334 UGFzc3dvcmQ6", "<", "235 2.7.0 Dentro"}
             + kToData + Script{"<data", "250 OK", "<", "221 Adiós"},
         false, "EHLO AUTH Y3VlbnRhQGVqZW1wbG8uY29t c2VjcmV0YQ== MAIL RCPT DATA (data) QUIT", {}, {}, {.login = true}},
        {"no AUTH mechanism that can be used", Script{"220 hola", "<", "250-mx.ejemplo.com", "250 AUTH CRAM-MD5", "<", "221 Adiós"},
         false, "EHLO QUIT", {"no ofrece ningún método de autenticación que se pueda usar (ofrece CRAM-MD5)"}, {},
         {.login = true}},
        {"STARTTLS refused: nothing goes in the clear",
         Script{"220 hola", "<", "250-mx.ejemplo.com", "250-AUTH PLAIN", "250 STARTTLS", "<", "454 4.7.0 TLS no disponible",
                "<", "221 Adiós"},
         false, "EHLO STARTTLS QUIT", {"no pudo iniciar la conexión segura (STARTTLS): 454 4.7.0 TLS no disponible."}, {},
         {.login = true, .startTls = true}},
        {"too large by an old 552", kGreeted + Script{"<", "552 Demasiado grande", "<", "221 Adiós"}, false,
         "EHLO MAIL QUIT", {"no admite un mensaje tan grande"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.server);
        const Outcome outcome = sendThrough(server, c.large ? largeMessage() : small, c.account);
        // Acceptance needs its own check, because with no pieces to look for the loop below would
        // pass whatever the failure said.
        if (c.told.isEmpty()) {
            EXPECT_EQ(outcome.failure, QString());
        }
        for (const QString& piece : c.told)
            EXPECT_TRUE(outcome.failure.contains(piece)) << outcome.failure.toStdString();
        for (const QString& piece : c.notTold)
            EXPECT_FALSE(outcome.failure.contains(piece)) << outcome.failure.toStdString();

        const QStringList heard = server.heard();
        // The whole sequence is compared, so a command too many fails as well: after a refused
        // STARTTLS, an AUTH would show up here.
        EXPECT_EQ(commandNames(heard), QString::fromLatin1(c.sent)) << heard.join(u'|').toStdString();
        for (const QString& line : heard.filter(QRegularExpression(QStringLiteral("^EHLO"))))
            EXPECT_TRUE(namesTheClientProperly(line)) << line.toStdString();
        // Where the script closes the connection itself, there is no hang-up by the client to look
        // for.
        if (!c.server.contains("close")) {
            EXPECT_TRUE(server.clientHungUp()) << "the connection was left open";
        }
        // Every wait ends within its own limit, and none spins.
        const double limit = c.large || QByteArray(c.sent).endsWith("(data)") ? kFinalReplySeconds : kTimeoutSeconds;
        // A case with a large upload, or one that ends with the data, may wait for the final reply
        // and gets 2 + 2 = 4 s; the others get 1 + 2 = 3 s.
        EXPECT_LT(outcome.seconds, limit + 2.0);
        // Sleeping costs next to no processor time. A case that lasts 2 s may use 0.5 + 2 / 4 = 1
        // s of it, while a loop without pauses would use about 2.
        EXPECT_LT(outcome.cpuSeconds, 0.5 + outcome.seconds / 4) << "of " << outcome.seconds << " s";
    }
}

TEST(SmtpSession, CancellingEndsEveryWait)
{
    const struct {
        const char* name;
        Script server;
        bool large;
        const char* cancelAfter; // what the server has heard when the user cancels; "" once connected
        // Before the message is complete, the user can be told that it was not sent. Once all of
        // it has gone out, nobody can promise that, so the third text says it may have arrived and
        // asks to check before sending again.
        QString told;
    } cases[] = {
        {"waiting for the greeting", {"<"}, false, "", QStringLiteral("No se envió el mensaje.")},
        {"during the upload", kGreeted + kToData + Script{"<some", "stall 4000"}, true, "(some)",
         QStringLiteral("No se envió el mensaje.")},
        {"waiting for the final reply", kGreeted + kToData + Script{"<data", "stall 4000"}, false, "(data)",
         QStringLiteral("Se dejó de esperar la respuesta del servidor «127.0.0.1» después de enviarle el mensaje completo. "
                        "Puede que el servidor haya recibido el mensaje: compruebe si ha llegado antes de volver a enviarlo.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.server);
        velmora::mail::Cancellation cancellation;
        // Plays the user while the sending keeps the test's own thread busy: it looks every 10 ms
        // whether the server has reached the chosen point, then cancels. With an empty
        // cancelAfter, the connection itself is that point.
        std::thread user([&] {
            while (*c.cancelAfter ? !server.hasHeard(QString::fromLatin1(c.cancelAfter)) : !server.connected())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            cancellation.cancel();
        });
        // Waits far longer than the test lasts: only the cancellation can end them.
        const Account patient{.timeoutSeconds = 60, .finalReplySeconds = 600};
        const Outcome outcome = sendThrough(server, c.large ? largeMessage() : QByteArray("Subject: corto\r\n\r\nHola\r\n"),
                                            patient, &cancellation);
        // The thread refers to the server and the cancellation, both local to this pass of the
        // loop, so it must end before they do.
        user.join();
        EXPECT_EQ(outcome.failure, c.told);
        // Far below the 60 and 600 s allowed above, so a wait that ran to its own limit would fail
        // here.
        EXPECT_LT(outcome.seconds, 10.0);
        // Cancelling drops the connection without a farewell, since QUIT would mean waiting for
        // one more reply.
        EXPECT_FALSE(server.heard().contains(QStringLiteral("QUIT")));
        EXPECT_TRUE(server.clientHungUp());
    }
}

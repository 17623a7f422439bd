/*
 * Keeps a copy of a sent message in the local sent folder and, when the account is set up for it,
 * on an IMAP server. The constructor opens the local delivery and prepares the server account
 * before the upload; keep then commits the delivery and copies the stored file to the server. Mail
 * errors from either step are caught and gathered as text, so that they do not reach the sender as
 * a failed message.
 */
#include "composer/SentCopy.h"

#include "composer/UserFolders.h"
#include "platform/mail/MailError.h"
#include "settings/AccountSettings.h"

namespace velmora {

namespace {
constexpr int kImplicitTlsPort = 993;

mail::ImapAccount imapAccountOf(const AccountSettings& account, const QString& password, int timeoutSeconds)
{
    mail::ImapAccount imap;
    imap.host = account.servidorImap.trimmed();
    imap.port = account.puertoImap.trimmed().toInt();
    // toInt gives 0 for empty or non-numeric text, so that ends at 143 too, as does 70000.
    if (imap.port <= 0 || imap.port > 65535)
        imap.port = 143;
    if (account.sslImap.trimmed() == QLatin1String("1"))
        imap.security = imap.port == kImplicitTlsPort ? mail::TransportSettings::Security::ImplicitTls
                                                      : mail::TransportSettings::Security::StartTls;
    else
        imap.security = mail::TransportSettings::Security::Plain;
    imap.user = account.usuario.toUtf8();
    imap.password = password.toUtf8();
    imap.timeoutSeconds = timeoutSeconds;
    return imap;
}
} // namespace

SentCopy::SentCopy(const AccountSettings& account, const QString& password, int timeoutSeconds)
{
    try {
        m_delivery.emplace(mail::Maildir(sentFolder()).begin());
    } catch (const mail::MailError& error) {
        // Held until keep, which reports it first.
        m_failure = error.description();
    }
    if (account.copiaImap && !account.servidorImap.trimmed().isEmpty())
        m_imap = imapAccountOf(account, password, timeoutSeconds);
}

QString SentCopy::keep()
{
    QStringList failures;
    if (!m_failure.isEmpty())
        failures << m_failure;
    QString stored;
    if (m_delivery) {
        try {
            stored = m_delivery->commit(QStringLiteral("S"));
        } catch (const mail::MailError& error) {
            failures << error.description();
        }
    }
    if (m_imap) {
        try {
            // The server copy is made from the stored file. Throwing here lands in the catch
            // below, so the user reads both failures.
            if (stored.isEmpty())
                throw mail::MailError(QStringLiteral("No se pudo guardar una copia del mensaje en el servidor, porque no "
                                                     "se pudo guardar en este equipo."));
            mail::copyToSentFolder(*m_imap, stored);
        } catch (const mail::MailError& error) {
            failures << error.description();
        }
    }
    return failures.join(u'\n');
}

} // namespace velmora

/*
 * Builds a configuration whose fields accept only the eight names listed here; the check runs when
 * Fields::Update commits them.
 */
#include "platform/mail/Configuration.h"

#include "platform/mail/FieldNames.h"
#include "platform/mail/MailError.h"

#include <QStringList>

namespace velmora::mail {

namespace {
// Looks at the name alone: a port or time-out of the wrong type is committed as it is.
void checkConfigurationField(const QString& name, const QVariant&)
{
    static const QStringList known = {
        field::kSmtpServer, field::kSmtpServerPort, field::kSendUsing, field::kSendUserName,
        field::kSendPassword, field::kSmtpUseSsl, field::kSmtpConnectionTimeout, field::kSmtpAuthenticate,
    };
    if (!known.contains(name, Qt::CaseInsensitive))
        throw MailError(QStringLiteral("El campo de configuración «%1» no existe.").arg(name));
}
} // namespace

Configuration::Configuration()
    : fields_(checkConfigurationField)
{
}

} // namespace velmora::mail

#include "platform/mail/MailError.h"

namespace velmora::mail {

// Here, not with the transfer's other texts: the window tells it too, without the transfer's
// libraries.
const QString kNotSent = QStringLiteral("No se envió el mensaje.");

MailError::MailError(const QString& description)
    : std::runtime_error(description.toStdString())
    , description_(description)
{
}

} // namespace velmora::mail

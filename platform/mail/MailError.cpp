/*
 * Keeps the description as UTF-8 for what() and as a QString.
 */
#include "platform/mail/MailError.h"

namespace velmora::mail {

MailError::MailError(const QString& description)
    : std::runtime_error(description.toStdString())
    , description_(description)
{
}

} // namespace velmora::mail

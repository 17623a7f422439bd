#pragma once

#include "platform/mail/ComposedMessage.h"
#include "platform/mail/Configuration.h"
#include "platform/mail/Message.h"

#include <memory>

namespace velmora::mail {

// The e-mail that sends a composed message from an account: local pictures and the page's
// background picture embedded as related parts that the HTML refers to by "cid:" names, the
// attachments in list order, the priority fields and, when asked, the read-receipt fields. The
// related files and attachments are opened here; whatever cannot be used throws MailError.
// Builds on the user-interface thread (the text alternative is rendered there); the result
// may then be sent from another.
std::unique_ptr<Message> outgoingMessage(const ComposedMessage& composed, const Configuration& configuration,
                                         const QString& from);

} // namespace velmora::mail

#pragma once

#include "platform/mail/ComposedMessage.h"
#include "platform/mail/Configuration.h"
#include "platform/mail/Message.h"

#include <memory>

namespace velmora::mail {

// The e-mail that sends a composed message from an account: local pictures and the page's
// background picture embedded as related parts that the HTML refers to by "cid:" and their
// Content-IDs, `text` (the body as the editor lays it out: HtmlDocument::plainText of the
// markup) as the text alternative, the attachments in list order, the priority fields and, when
// asked, the read-receipt fields. The related files and attachments are opened here; whatever
// cannot be used throws MailError. The result may be sent from another thread.
std::unique_ptr<Message> outgoingMessage(const ComposedMessage& composed, const QString& text,
                                         const Configuration& configuration, const QString& from);

} // namespace velmora::mail

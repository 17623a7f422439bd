/*
 * Tells whether two messages hold the same writing, with attachments compared in list order by
 * path, identity and size.
 */
#include "platform/mail/ComposedMessage.h"

namespace velmora::mail {

bool ComposedMessage::writtenAs(const ComposedMessage& other) const
{
    return to == other.to && cc == other.cc && bcc == other.bcc && subject == other.subject && markup == other.markup
        && attachments == other.attachments;
}

} // namespace velmora::mail

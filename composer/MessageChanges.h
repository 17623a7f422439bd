#pragma once

#include "platform/mail/ComposedMessage.h"

#include <QObject>
#include <optional>

namespace velmora {

class MessageForm;

// Whether the message in the window changed since it was last taken as unchanged (at start,
// after "Nuevo", after a send): its recipients, subject or attachments differ from the value
// kept then, or the document reported a change of the body. The body is compared where it
// lives, in the editing engine, so that a close can be answered at once.
class MessageChanges : public QObject {
    Q_OBJECT
public:
    explicit MessageChanges(MessageForm& form);

    bool changed() const;
    // What the window holds now is the new unchanged state.
    void markUnchanged();
    // The same, for a message that has just been sent.
    void markSent();
    // Whether what the window holds is the message last sent, unchanged, with the same priority
    // and read receipt (which alone are not worth a question before discarding).
    bool sentUnchanged() const;

Q_SIGNALS:
    // Files were added to the list or taken out of it.
    void attachmentsChanged();

private:
    MessageForm& m_form;
    mail::ComposedMessage m_unchanged;
    bool m_bodyChanged = false;
    std::optional<mail::ComposedMessage> m_sent;
};

} // namespace velmora

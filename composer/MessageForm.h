#pragma once

#include "platform/mail/ComposedMessage.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace velmora {

class Attachments;
class Form1;

// The one reader and writer of the message in the window: the header fields and their rows,
// the body in the editing surface, the attachments list, the priority and the read receipt.
// Everything else that takes the message whole (sending, recovery, change tracking, the
// command line) goes through it and works on values.
class MessageForm : public QObject {
    Q_OBJECT
public:
    MessageForm(Form1& form, Attachments& attachments);

    // Everything but the body, at once; the markup is left empty. The body lives in the editing
    // engine and takes a round trip to read.
    mail::ComposedMessage readAllButBody() const;
    // The whole message; nothing when the document cannot be read (a reload under way, its
    // renderer gone), which a live document never is.
    void read(std::function<void(const std::optional<mail::ComposedMessage>&)> done);

    // Shows the message. The body goes first, so that whatever the rest sets off and reads the
    // body reads it in place; bodyShown once the document holds it. Returns the attachments that
    // are no longer there and were left out.
    QStringList show(const mail::ComposedMessage& message, std::function<void(bool)> bodyShown = {});

    // From now on the body counts as unchanged, until the document reports its next change.
    void markBodyUnchanged();

Q_SIGNALS:
    // The first change of the body since it loaded or was marked unchanged.
    void bodyChanged();
    // Files were added to the list or taken out of it.
    void attachmentsChanged();

private:
    Form1& m_form;
    Attachments& m_attachments;
};

} // namespace velmora

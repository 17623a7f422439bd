#pragma once

#include <QObject>
#include <QStringList>

namespace velmora {

class Form1;

// Whether the message in the window changed since it was last taken as unchanged (at start,
// after "Nuevo", after a send): the header fields or the attachments differ from what they were
// then, or the document reported a change of the body.
class MessageChanges : public QObject {
    Q_OBJECT
public:
    explicit MessageChanges(Form1& form);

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
    QStringList fieldsAndAttachments() const;
    QStringList options() const;

    Form1& m_form;
    QStringList m_unchanged;
    bool m_bodyChanged = false;
    bool m_sent = false;
    QStringList m_sentOptions;
};

} // namespace velmora

#pragma once

#include "platform/mail/ComposedMessage.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <optional>

class QWidget;

namespace velmora {

class MessageChanges;
class MessageForm;

// Text of the recovery file, and back; nothing when the text is not one.
// Attachments are kept by their paths, and measured again when they are listed again.
QByteArray recoveryFileText(const mail::ComposedMessage& message);
std::optional<mail::ComposedMessage> parseRecoveryFile(const QByteArray& text);
// Replaces the recovery file with the text, on disk before it takes the old one's place.
bool writeRecoveryFile(const QByteArray& text);

// Keeps a changed message in one file of the user's state folder ($XDG_STATE_HOME/velmora,
// usually ~/.local/state/velmora), readable by the user alone and replaced whole at every save,
// so that a crash loses at most the last moments of typing. Saved every savePeriod() and on
// every change of the attachments; removed when the message is sent or discarded. At start
// the user is offered what a previous run left there. The window's thread reads the message
// and makes the file's text; the write and its wait for the disk run on a thread of their own,
// one save after the other, so that typing never waits for the disk. A save still reading the
// message when the file is removed writes nothing.
class Recovery : public QObject {
    Q_OBJECT
public:
    // Questions and reports are owned by the window.
    Recovery(MessageForm& form, MessageChanges& changes, QWidget& window);

    static QString filePath();

    std::chrono::milliseconds savePeriod() const;
    void setSavePeriod(std::chrono::milliseconds period);

    // Reads the message from the window and writes it (saved() once on disk). An unchanged
    // message is not worth keeping: its file is removed instead.
    void saveNow();
    // Removes the file once the saves under way are done, so that none brings it back.
    void remove();

    // When a file is there: asks "Se encontró un mensaje sin enviar. ¿Recuperarlo?"; "Sí" puts
    // the message back into the window (restored() once the document holds it), "No" removes
    // the file. A file that cannot be read is reported and moved aside. false when nothing was
    // put back.
    bool offerAtStart();

Q_SIGNALS:
    void saved();
    void restored();

private:
    void restore(const mail::ComposedMessage& message);
    void setAside(const QString& reason);

    MessageForm& m_form;
    QWidget& m_window;
    MessageChanges& m_changes;
    QTimer m_timer;
    QThreadPool m_writer;
    bool m_restoring = false;
    bool m_saveQueued = false;
    // Counts the removals: a save belongs to the message of the count it started under.
    quint64 m_generation = 0;
};

} // namespace velmora

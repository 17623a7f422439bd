#pragma once

#include "platform/mail/ComposedMessage.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class QLockFile;
class QWidget;

namespace velmora {

class MessageChanges;
class MessageForm;

// Text of the recovery file, and back; nothing when the text is not one.
// Attachments are kept by their paths, and measured again when they are listed again.
QByteArray recoveryFileText(const mail::ComposedMessage& message);
std::optional<mail::ComposedMessage> parseRecoveryFile(const QByteArray& text);
// Replaces the recovery file at path with the text, on disk before it takes the old one's place;
// never through a link, in a folder of the user's alone. Returns why when it could not.
std::optional<QString> writeRecoveryFile(const QString& path, const QByteArray& text);

// Keeps a changed message in a file of the user's state folder ($XDG_STATE_HOME/velmora,
// usually ~/.local/state/velmora), one file a window, locked while the window runs, so that two
// windows never take or remove each other's; readable by the user alone and replaced whole at every save,
// so that a crash loses at most the last moments of typing. Saved every savePeriod() and on
// every change of the attachments; removed when the message is sent or discarded. A save that
// fails is reported once (failureChanged) until one succeeds. Pictures pasted into the message
// are kept beside its file, so that a message recovered after a restart still shows them; they
// go when the message is discarded. At start the user is offered every file that no running
// window holds, its markup cleaned as a paste is, and never read through a link. The window's thread reads the message
// and makes the file's text; the write and its wait for the disk run on a thread of their own,
// one save after the other, so that typing never waits for the disk. A save still reading the
// message when the file is removed writes nothing.
class Recovery : public QObject {
    Q_OBJECT
public:
    // Questions and reports are owned by the window.
    Recovery(MessageForm& form, MessageChanges& changes, QWidget& window);
    ~Recovery() override;

    // The folder of the files, and this window's own.
    static QString folder();
    QString filePath() const { return m_path; }
    // Where the pictures pasted into this window's message are kept.
    QString picturesFolder() const { return m_pictures; }

    std::chrono::milliseconds savePeriod() const;
    void setSavePeriod(std::chrono::milliseconds period);

    // Reads the message from the window and writes it (saved() once on disk). An unchanged
    // message is not worth keeping: its file is removed instead.
    void saveNow();
    // Removes the file once the saves under way are done, so that none brings it back.
    void remove();
    // Removes the file and the message's pasted pictures: the message is gone.
    void discard();

    // For each file no running window holds, newest first, asks "Se encontró un mensaje sin
    // enviar. ¿Recuperarlo?"; "No" removes it and goes on to the next; "Sí" puts the message
    // back into this window (restored() once the document holds it), makes its file this
    // window's and leaves the files not yet asked about to a window of their own. A file that
    // cannot be read is reported and moved aside. false when nothing was put back.
    bool offerAtStart();

Q_SIGNALS:
    void saved();
    void restored();
    // A save failed, with why in one Spanish sentence; empty once a save succeeds again.
    void failureChanged(const QString& failure);
    // The message recovered brought its pictures' folder, which is this window's from now on.
    void picturesFolderChanged(const QString& folder);

private:
    void restore(const mail::ComposedMessage& message);
    void setAside(const QString& orphan, const QString& reason);
    void takeFile(const QString& path);
    QStringList orphanFiles() const;
    void sweepLeftLocks() const;
    void written(const std::optional<QString>& failure);

    MessageForm& m_form;
    QWidget& m_window;
    MessageChanges& m_changes;
    QString m_path;
    QString m_pictures;
    std::unique_ptr<QLockFile> m_lock;
    QTimer m_timer;
    QThreadPool m_writer;
    bool m_restoring = false;
    bool m_saveQueued = false;
    // Counts the removals: a save belongs to the message of the count it started under.
    quint64 m_generation = 0;
    bool m_failing = false; // the last save failed and was reported
};

} // namespace velmora

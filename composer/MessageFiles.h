#pragma once

#include <QObject>
#include <QString>

namespace velmora {

class Form1;

// The message as a file: "Guardar borrador" keeps it, pictures embedded, as a message of the
// drafts folder (saving again replaces that draft, sending it removes it); "Abrir…" opens any
// message file, a draft or one written by another program; "Mensajes enviados…" shows the sent
// folder in the desktop's file manager.
class MessageFiles : public QObject {
    Q_OBJECT
public:
    explicit MessageFiles(Form1& form);

    void saveDraft();
    // Opens the file given, or asks for one; the discard question comes once it has been read.
    void open(const QString& path = QString());
    void showSentFolder();

    // The draft the window holds, if it was saved or opened from the drafts folder.
    const QString& currentDraft() const { return m_draft; }

Q_SIGNALS:
    // After a draft was written (the path) or could not be (empty, the failure shown).
    void draftSaved(const QString& path);

private:
    void forgetDraft();

    Form1& m_form;
    QString m_draft;
};

} // namespace velmora

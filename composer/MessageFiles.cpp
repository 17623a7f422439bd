/*
 * Saves the message as a draft file, opens message files into the window and shows the sent
 * folder. Saving reads the form through a callback, writes the draft by way of a Maildir delivery
 * and keeps its path in m_draft. Opening parses and filters the file before it asks about
 * discarding, then fills the form. m_draft ties these together: it names the file that the next
 * save replaces and that sending deletes.
 */
#include "composer/MessageFiles.h"

#include "composer/DiscardQuestion.h"
#include "composer/Form1.h"
#include "composer/MessageChanges.h"
#include "composer/MessageForm.h"
#include "composer/UserFolders.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/PastedHtml.h"
#include "platform/mail/MailError.h"
#include "platform/mail/Maildir.h"
#include "platform/mail/MessageFile.h"
#include "platform/mail/OutgoingMessage.h"
#include "platform/shell/ShellOpen.h"
#include "settings/AccountSettings.h"
#include "settings/SettingsFile.h"
#include "settings/clsIni.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <tuple>

namespace velmora {

namespace {
enum SubMnuArchivoItem { kAbrir = 10, kGuardarBorrador = 11, kMensajesEnviados = 13 };

bool isInside(const QString& path, const QString& folder)
{
    // ".." cannot lead out of the folder.
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The slash added to the folder keeps out siblings with the same beginning: for /a/b, the path
    // /a/b/x passes, /a/bc/x does not, and /a/b/../c has already become /a/c. A relative path is
    // refused, although it would resolve against the current directory.
    return QDir::isAbsolutePath(path) && file.startsWith(QDir(folder).absolutePath() + u'/');
}
} // namespace

MessageFiles::MessageFiles(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    for (const auto& [item, key, shown] : {std::tuple{kAbrir, Qt::Key_O, "Ctrl+O"}, std::tuple{kGuardarBorrador, Qt::Key_S, "Ctrl+S"}}) {
        QAction* action = m_form.SubMnuArchivo(item);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        // Qt menus show what follows a tab character in the shortcut column.
        action->setText(action->text() + u'\t' + QLatin1String(shown));
    }
    connect(m_form.SubMnuArchivo(kAbrir), &QAction::triggered, this, [this] { open(); });
    connect(m_form.SubMnuArchivo(kGuardarBorrador), &QAction::triggered, this, &MessageFiles::saveDraft);
    connect(m_form.SubMnuArchivo(kMensajesEnviados), &QAction::triggered, this, &MessageFiles::showSentFolder);
    // A draft that was sent is done with; one that was discarded stays in its folder.
    connect(&m_form, &Form1::messageSent, this, [this] {
        if (!m_draft.isEmpty())
            QFile::remove(m_draft);
        forgetDraft();
    });
    connect(m_form.discardQuestion(), &DiscardQuestion::discarded, this, &MessageFiles::forgetDraft);
}

void MessageFiles::saveDraft()
{
    // The reading may end after this object is gone, so the callback holds a guarded pointer and
    // checks it before it touches anything.
    QPointer<MessageFiles> self(this);
    m_form.messageForm()->readWithText([self](const std::optional<mail::ComposedMessage>& message, const QString& text) {
        if (!self)
            return;
        Form1& form = self->m_form;
        if (!message) {
            messageBox(&form, QStringLiteral("No se pudo leer el documento del mensaje."), kMbOk | kMbIconWarning);
            Q_EMIT self->draftSaved(QString());
            return;
        }
        try {
            const clsIni standalone;
            const AccountSettings account = readAccount(form.settings() ? *form.settings() : standalone, settingsFilePath());
            const std::unique_ptr<mail::Message> draft = mail::outgoingMessage(*message, text, mail::Configuration(), account.usuario);
            // The earlier draft is removed only after commit() has given the new path, so a
            // MailError thrown before that leaves both the old file and m_draft as they were.
            mail::Maildir::Delivery delivery = mail::Maildir(draftsFolder()).begin();
            draft->writeDraft(delivery);
            const QString path = delivery.commit(QStringLiteral("DS"));
            // Saving again replaces the draft: one message, one draft.
            if (!self->m_draft.isEmpty() && self->m_draft != path)
                QFile::remove(self->m_draft);
            self->m_draft = path;
        } catch (const mail::MailError& error) {
            messageBox(&form, QStringLiteral("No se guardó el borrador.\n") + error.description(), kMbOk | kMbIconWarning);
            Q_EMIT self->draftSaved(QString());
            return;
        }
        // Reached only when the draft was written; after a failure the message still counts as
        // changed.
        form.changes()->markUnchanged();
        Q_EMIT self->draftSaved(self->m_draft);
    });
}

void MessageFiles::open(const QString& path)
{
    QString file = path;
    // An empty path means that the user is asked; cancelling the dialog leaves the window as it
    // is.
    if (file.isEmpty()) {
        const QStringList chosen = openFileDialog(&m_form,
                                                  {FileFilter{QStringLiteral("Mensajes de correo"), QStringLiteral("*.eml")},
                                                   FileFilter{QStringLiteral("Todos los archivos"), QStringLiteral("*.*")}},
                                                  false, QStringLiteral("Abrir un mensaje"));
        if (chosen.isEmpty())
            return;
        file = chosen.first();
    }
    // Read first: a file that cannot be opened costs the message in the window nothing.
    mail::ComposedMessage message;
    try {
        message = mail::readMessageFile(file, openedMessagesFolder());
    } catch (const mail::MailError& error) {
        messageBox(&m_form, error.description(), kMbOk | kMbIconWarning);
        return;
    }
    // A message from anywhere shows what it carries (its pictures, taken out into the opened
    // folder); whatever else of this machine its markup names goes, as in a paste.
    const QString carried = openedMessagesFolder();
    // The source may be a file URL or a bare path, and both are brought to a path before the
    // comparison. A web address is not an absolute path, so the answer for it is false.
    message.markup = QString::fromStdString(cleanDocumentHtml(message.markup.toStdString(), [&carried](const std::string& source) {
        const QUrl url(QString::fromStdString(source));
        return isInside(url.isLocalFile() ? url.toLocalFile() : QString::fromStdString(source), carried);
    }));
    if (!m_form.discardQuestion()->mayDiscard())
        return;
    // The previous draft is let go before the new one is noted; otherwise saving the opened
    // message would replace the wrong file. Only a file inside the drafts folder becomes m_draft,
    // so a message opened from elsewhere is neither replaced by a save nor deleted by a send.
    forgetDraft();
    if (isInside(file, draftsFolder()))
        m_draft = QFileInfo(file).absoluteFilePath();
    QPointer<MessageFiles> self(this);
    // The new baseline waits for the body, since filling the window changes fields and document;
    // taken earlier, the opened message could count as edited.
    m_form.messageForm()->show(message, [self](bool) {
        if (self)
            self->m_form.changes()->markUnchanged();
    });
}

void MessageFiles::showSentFolder()
{
    const QString folder = sentFolder();
    // mkpath also succeeds when the folder exists, so this works before anything was sent. The
    // permissions are set to the owner alone on each call.
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!openWithDefaultProgram(folder))
        messageBox(&m_form, QStringLiteral("No se pudo abrir la carpeta de mensajes enviados «%1».").arg(QDir::toNativeSeparators(folder)),
                   kMbOk | kMbIconWarning);
}

void MessageFiles::forgetDraft()
{
    // Only the path is dropped; the file itself is left to the caller.
    m_draft.clear();
}

} // namespace velmora

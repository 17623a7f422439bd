#include "composer/StartMessage.h"

#include "composer/Attachments.h"
#include "composer/Form1.h"
#include "composer/MessageForm.h"
#include "composer/MessageRequest.h"
#include "composer/OtherWindow.h"
#include "composer/Recovery.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/WebBrowser.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

namespace velmora {

namespace {

// Plain text as the body's markup: nothing in it is taken for a tag, line breaks stay.
QString bodyMarkup(const QString& text)
{
    return text.toHtmlEscaped().replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral("<br>"));
}

QUrl fileUrl(const QString& argument)
{
    const QUrl url(argument);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(argument));
}

} // namespace

QString missingFilesSentence(const QStringList& paths)
{
    QStringList shown;
    for (const QString& path : paths)
        shown << QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
    return paths.size() == 1
        ? QStringLiteral("No se encontró el archivo %1; el mensaje se abre sin él.").arg(shown.first())
        : QStringLiteral("No se encontraron los archivos %1; el mensaje se abre sin ellos.").arg(shown.join(QStringLiteral(", ")));
}

void startMessage(Form1& form, const QStringList& arguments)
{
    if (form.recovery()->offerAtStart()) {
        // What was asked for is not dropped for the message taken back.
        if (!arguments.isEmpty())
            openOtherWindow(arguments);
        return;
    }
    applyMessageRequest(form, parseCommandLine(arguments));
}

RequestedMessage requestedMessage(const mail::ComposedMessage& shown, const MessageRequest& request)
{
    RequestedMessage requested{shown, {}};
    mail::ComposedMessage& m = requested.message;
    if (request.problem.isEmpty()) {
        m.to = request.to;
        m.cc = request.cc;
        m.bcc = request.bcc;
        m.subject = request.subject;
        // The rows of the copies given are shown, so that nobody is copied unseen.
        m.ccShown = m.ccShown || !request.cc.isEmpty();
        m.bccShown = m.bccShown || !request.bcc.isEmpty();
        if (!request.body.isEmpty()) {
            // The engine writes one BODY end tag, the last one of its markup.
            const qsizetype end = m.markup.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
            m.markup.insert(end < 0 ? m.markup.size() : end, bodyMarkup(request.body));
        }
    }
    for (const QString& file : request.files) {
        const QUrl url = fileUrl(file);
        if (url.isLocalFile())
            m.attachments.append({url.toLocalFile(), {}, 0});
        else
            requested.notFiles.append(url);
    }
    return requested;
}

void applyMessageRequest(Form1& form, const MessageRequest& request)
{
    QPointer<Form1> window(&form);
    form.messageForm()->read([window, request](const std::optional<mail::ComposedMessage>& shown) {
        if (!window || !shown)
            return;
        const RequestedMessage requested = requestedMessage(*shown, request);
        // Kept for recovery once the body is in; an empty request leaves nothing to keep.
        const auto save = [window](bool) {
            if (window)
                window->recovery()->saveNow();
        };
        QStringList missing;
        if (requested.message != *shown)
            missing = window->messageForm()->show(requested.message, save);
        else
            save(true);
        // A message begun from a link goes on where the link left off.
        if (request.problem.isEmpty() && !request.to.isEmpty()) {
            if (request.subject.isEmpty())
                window->TxtAsunto()->setFocus(Qt::OtherFocusReason);
            else
                window->WebBrowser1()->setFocus(Qt::OtherFocusReason);
        }
        // Said once the window holds what it can: the files are attached already. Out of the
        // document's answer, so that the document answers others while the box is up.
        QMetaObject::invokeMethod(window, [window, missing, notFiles = requested.notFiles, problem = request.problem] {
            if (!missing.isEmpty())
                messageBox(window, missingFilesSentence(missing), kMbOk | kMbIconWarning);
            for (const QUrl& url : notFiles)
                window->attachments()->refuseAddress(url);
            if (!problem.isEmpty())
                messageBox(window, QStringLiteral("El enlace «mailto:» no es válido: %1.\nSe abre un mensaje vacío.").arg(problem),
                           kMbOk | kMbIconWarning);
        }, Qt::QueuedConnection);
    });
}

} // namespace velmora

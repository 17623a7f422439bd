#include "composer/StartMessage.h"

#include "composer/Attachments.h"
#include "composer/Form1.h"
#include "composer/MessageRequest.h"
#include "composer/Recovery.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/HtmlDocument.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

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

void startMessage(Form1& form, const QStringList& arguments)
{
    if (form.recovery()->offerAtStart())
        return;
    applyMessageRequest(form, parseCommandLine(arguments));
}

void applyMessageRequest(Form1& form, const MessageRequest& request)
{
    if (request.problem.isEmpty()) {
        form.TxtPara()->setText(request.to);
        form.TxtCC()->setText(request.cc);
        form.TxtCCO()->setText(request.bcc);
        form.TxtAsunto()->setText(request.subject);
        // The rows of the copies given are shown, so that nobody is copied unseen.
        if (!request.cc.isEmpty() && !form.SubMnuVer(0)->isChecked())
            form.SubMnuVer(0)->trigger();
        if (!request.bcc.isEmpty() && !form.SubMnuVer(1)->isChecked())
            form.SubMnuVer(1)->trigger();
    }
    // The files last, once the body is in: their arrival saves the whole message for recovery.
    QPointer<Form1> window(&form);
    const auto addFiles = [window, files = request.files] {
        if (!window)
            return;
        if (files.isEmpty()) {
            window->recovery()->saveNow();
            return;
        }
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.append(fileUrl(file));
        window->attachments()->addDroppedFiles(urls);
    };
    if (request.problem.isEmpty() && !request.body.isEmpty())
        form.HTML()->pasteHtml(bodyMarkup(request.body), [addFiles](bool) { addFiles(); });
    else
        addFiles();
    // Said once the window holds what it can: the files are attached already.
    if (!request.problem.isEmpty())
        messageBox(&form,
                   QStringLiteral("El enlace «mailto:» no es válido: %1.\nSe abre un mensaje vacío.").arg(request.problem),
                   kMbOk | kMbIconWarning);
}

} // namespace velmora

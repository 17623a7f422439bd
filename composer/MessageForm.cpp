/*
 * Carries the message between the window's widgets and a ComposedMessage value. Reading takes the
 * fields, menu checks and attachment list directly and adds the body when the document's callback
 * delivers it; showing writes back to the same places. The document's change signal and the list
 * model's row signals are passed on as signals of this class, so listeners need not know the
 * widgets.
 */
#include "composer/MessageForm.h"

#include "composer/Attachments.h"
#include "composer/Form1.h"
#include "platform/controls/ListView.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

namespace velmora {

MessageForm::MessageForm(Form1& form, Attachments& attachments)
    : QObject(&form)
    , m_form(form)
    , m_attachments(attachments)
{
    // The surface keeps one document object across loads, so this holds after "Nuevo" too.
    connect(m_form.WebBrowser1()->Document(), &HtmlDocument::onchange, this, &MessageForm::bodyChanged);
    // Watching the model catches rows whoever adds or removes them, so show() sets off
    // attachmentsChanged too when it refills the list.
    QAbstractItemModel* items = m_form.ListView1()->model();
    connect(items, &QAbstractItemModel::rowsInserted, this, &MessageForm::attachmentsChanged);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &MessageForm::attachmentsChanged);
}

mail::ComposedMessage MessageForm::readAllButBody() const
{
    mail::ComposedMessage m;
    m.to = m_form.TxtPara()->text();
    m.cc = m_form.TxtCC()->text();
    m.bcc = m_form.TxtCCO()->text();
    m.subject = m_form.TxtAsunto()->text();
    m.ccShown = m_form.SubMnuVer(0)->isChecked();
    m.bccShown = m_form.SubMnuVer(1)->isChecked();
    const ListView* list = m_form.ListView1();
    for (int i = 0; i < list->count(); ++i) {
        const QVariant tag = list->tag(i);
        // A row whose tag holds no AttachedFile still counts: its key is taken as the path, and
        // the other members stay empty and zero.
        m.attachments.append(tag.canConvert<mail::AttachedFile>() ? tag.value<mail::AttachedFile>()
                                                                  : mail::AttachedFile{list->key(i), {}, 0});
    }
    m.priority = m_form.priorityIndex();
    m.receipt = m_form.SubMnuOpciones(1)->isChecked();
    return m;
}

void MessageForm::read(std::function<void(const std::optional<mail::ComposedMessage>&)> done)
{
    QPointer<MessageForm> self(this);
    m_form.WebBrowser1()->Document()->outerHtml([self, done](const QString& markup) {
        // done is called in this case too, with nothing in it, so a caller waiting for the answer
        // is not left hanging.
        if (!self || markup.isEmpty()) {
            done(std::nullopt);
            return;
        }
        // The rest as it stands when the body arrives, which is when the reading ends.
        mail::ComposedMessage m = self->readAllButBody();
        m.markup = markup;
        done(m);
    });
}

QStringList MessageForm::show(const mail::ComposedMessage& m, std::function<void(bool)> bodyShown)
{
    m_form.WebBrowser1()->Document()->restoreMarkup(m.markup, std::move(bodyShown));
    m_form.TxtPara()->setText(m.to);
    m_form.TxtCC()->setText(m.cc);
    m_form.TxtCCO()->setText(m.bcc);
    m_form.TxtAsunto()->setText(m.subject);
    // Through the menu, as the user shows and hides the rows.
    if (m_form.SubMnuVer(0)->isChecked() != m.ccShown)
        m_form.SubMnuVer(0)->trigger();
    // trigger() toggles the item, so it is called only when the state differs from the one wanted.
    if (m_form.SubMnuVer(1)->isChecked() != m.bccShown)
        m_form.SubMnuVer(1)->trigger();
    ListView* list = m_form.ListView1();
    // Emptied from the end, so that no remaining row has to shift, and before the adding, so that
    // the message's files replace the old ones.
    while (list->count() > 0)
        list->remove(list->count() - 1);
    QStringList missing;
    for (const mail::AttachedFile& file : m.attachments) {
        m_attachments.AddAttachmentItem(file.path, *list);
        // Whether the file was taken is seen by looking for its row afterwards. The lookup uses
        // the cleaned absolute path, so /a/./b.txt is sought as /a/b.txt.
        if (list->indexOfKey(QDir::cleanPath(QFileInfo(file.path).absoluteFilePath())) < 0)
            missing.append(file.path);
    }
    // Triggered rather than checked, so that PriorityMenu's handler runs, which leaves one item
    // checked and stores the index.
    if (QAction* priority = m_form.SubMnuPrioridad(m.priority))
        priority->trigger();
    m_form.SubMnuOpciones(1)->setChecked(m.receipt);
    return missing;
}

void MessageForm::markBodyUnchanged()
{
    m_form.WebBrowser1()->Document()->markUnchanged();
}

} // namespace velmora

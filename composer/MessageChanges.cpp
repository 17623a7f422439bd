#include "composer/MessageChanges.h"

#include "composer/Form1.h"
#include "platform/controls/ListView.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>

namespace velmora {

MessageChanges::MessageChanges(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    // The surface keeps one document object across loads, so this holds after "Nuevo" too.
    connect(m_form.WebBrowser1()->Document(), &HtmlDocument::onchange, this, [this] { m_bodyChanged = true; });
    QAbstractItemModel* items = m_form.ListView1()->model();
    connect(items, &QAbstractItemModel::rowsInserted, this, &MessageChanges::attachmentsChanged);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &MessageChanges::attachmentsChanged);
    m_unchanged = fieldsAndAttachments();
}

QStringList MessageChanges::fieldsAndAttachments() const
{
    QStringList state = {m_form.TxtPara()->text(), m_form.TxtCC()->text(), m_form.TxtCCO()->text(),
                         m_form.TxtAsunto()->text()};
    const ListView* list = m_form.ListView1();
    for (int i = 0; i < list->count(); ++i)
        state.append(list->key(i));
    return state;
}

bool MessageChanges::changed() const
{
    return m_bodyChanged || fieldsAndAttachments() != m_unchanged;
}

void MessageChanges::markUnchanged()
{
    m_unchanged = fieldsAndAttachments();
    m_bodyChanged = false;
    m_sent = false;
    m_form.WebBrowser1()->Document()->markUnchanged();
}

QStringList MessageChanges::options() const
{
    return {QString::number(m_form.priorityIndex()), QString::number(m_form.SubMnuOpciones(1)->isChecked())};
}

void MessageChanges::markSent()
{
    markUnchanged();
    m_sent = true;
    m_sentOptions = options();
}

bool MessageChanges::sentUnchanged() const
{
    return m_sent && !changed() && options() == m_sentOptions;
}

} // namespace velmora

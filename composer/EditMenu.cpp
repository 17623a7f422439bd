/*
 * Keeps the edit menu in step with the document and carries out its items. Opening the menu, from
 * the bar or by a right click, sends queries whose answers arrive in callbacks and enable or
 * disable the items. A click then runs a document command, opens the surface's find dialog or
 * opens a properties dialog. One table ties menu indexes to command names for both the queries and
 * the clicks.
 */
#include "composer/EditMenu.h"

#include "composer/Form1.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

namespace velmora {

namespace {

// The items that are one document command each, enabled when the command is.
struct Item {
    int index;
    const char* command;
};

// The first number is the item's place in the menu, not in this table: SelectAll is entry 4 here
// but menu item 5.
constexpr Item kCommandItems[] = {
    {0, "Cut"}, {1, "Copy"}, {2, "Paste"}, {3, "Delete"}, {5, "SelectAll"}, {7, "Undo"}, {8, "Redo"},
};
constexpr int kBuscar = 10;
constexpr int kPropiedades = 12;

bool hasProperties(const QString& tagName)
{
    // Tag names as the document reports them, in upper case.
    return tagName == QLatin1String("IMG") || tagName == QLatin1String("A");
}

} // namespace

EditMenu::EditMenu(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    connect(m_form.PopUpEdicion(), &QMenu::aboutToShow, this, &EditMenu::PopUpEdicion_Click);
    // Walks the whole index range, so places without an item and separators have to be passed
    // over.
    for (int index = 0; index <= kPropiedades; ++index) {
        QAction* item = m_form.SubMnuBrowser(index);
        if (item && !item->isSeparator())
            connect(item, &QAction::triggered, this, [this, index] { SubMnuBrowser_Click(index); });
    }
    connect(&m_form, &Form1::documentContextMenu, this,
            [this](const QString&, const QPoint& globalPos) { showAsContextMenu(globalPos); });
}

void EditMenu::showAsContextMenu(const QPoint& globalPos)
{
    // Popping up the menu emits aboutToShow, which runs PopUpEdicion_Click(), so both ways of
    // opening refresh the items.
    m_form.PopUpEdicion()->popup(globalPos);
}

void EditMenu::PopUpEdicion_Click()
{
    // The element of the last context menu; opened from the menu bar, it stays the one before.
    m_form.SubMnuBrowser(kPropiedades)->setEnabled(hasProperties(m_form.contextElement()));

    HtmlDocument* document = m_form.HTML();
    if (!document)
        return;
    QList<HtmlDocument::CommandQuery> queries;
    for (const Item& item : kCommandItems)
        queries.append({HtmlDocument::QueryKind::Enabled, QString::fromLatin1(item.command)});
    // The callbacks can run after this object is gone; the guarded pointer is then null and they
    // leave without touching the form.
    QPointer<EditMenu> self(this);
    document->queryCommands(queries, [self](const QVariantList& enabled) {
        if (!self)
            return;
        // Answers are matched to the table by position, so the queries must be sent in table
        // order. An answer list that is too short gives an invalid value, which reads as false and
        // disables the item.
        for (int i = 0; i < static_cast<int>(std::size(kCommandItems)); ++i)
            self->m_form.SubMnuBrowser(kCommandItems[i].index)->setEnabled(enabled.value(i).toBool());
    });
    document->bodyInnerText([self](const QString& text) {
        if (!self)
            return;
        // Searching needs text: a body holding only a picture has empty inner text and leaves the
        // item disabled.
        self->m_form.SubMnuBrowser(kBuscar)->setEnabled(!text.isEmpty());
        Q_EMIT self->statesRead();
    });
}

void EditMenu::SubMnuBrowser_Click(int index)
{
    HtmlDocument* document = m_form.HTML();
    if (!document)
        return;
    for (const Item& item : kCommandItems) {
        if (item.index == index)
            document->execCommand(QString::fromLatin1(item.command), false);
    }
    if (index == kBuscar) {
        find();
    } else if (index == kPropiedades) {
        // The true argument asks for the command's own dialog, unlike the plain commands above,
        // which pass false.
        const QString tagName = m_form.contextElement();
        if (tagName == QLatin1String("IMG"))
            document->execCommand(QStringLiteral("InsertImage"), true);
        else if (tagName == QLatin1String("A"))
            document->execCommand(QStringLiteral("CreateLink"), true);
    }
}

void EditMenu::find()
{
    // Ctrl+F to the surface, which opens its find dialog.
    WebBrowser* surface = m_form.WebBrowser1();
    surface->setFocus();
    // Keys go to the widget that really takes the input, which is the focus proxy when the surface
    // has one.
    QWidget* input = surface->focusProxy() ? surface->focusProxy() : surface;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06"));
        QCoreApplication::sendEvent(input, &key);
    }
}

} // namespace velmora

/*
 * Keeps a list of small-icon entries whose key, icon key and tag live in item data roles, so they
 * move and vanish with their item. Pictures are looked up by icon key, once when an item is added
 * and again whenever the image list is replaced. Lookups by index go through item(), which gives
 * null outside the list.
 */
#include "platform/controls/ListView.h"

#include "platform/controls/ImageList.h"

#include <QMouseEvent>

namespace velmora {

namespace {
constexpr int kKeyRole = Qt::UserRole;
constexpr int kSmallIconKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
} // namespace

ListView::ListView(QWidget* parent)
    : QListWidget(parent)
{
    // Small icons with their names, in columns from top to bottom, as a file list shows them.
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
}

int ListView::add(const QString& key, const QString& text, const QString& smallIconKey, const QVariant& tag)
{
    // Keys are compared case-sensitively by a linear scan, so "A" and "a" can both be listed.
    if (indexOfKey(key) >= 0)
        return -1;
    auto* item = new QListWidgetItem(iconFor(smallIconKey), text);
    item->setData(kKeyRole, key);
    item->setData(kSmallIconKeyRole, smallIconKey);
    item->setData(kTagRole, tag);
    addItem(item);
    return count() - 1;
}

void ListView::remove(int index)
{
    // takeItem only detaches the item and passes ownership to the caller, so the delete frees it;
    // an index outside the list gives null, which delete ignores.
    delete takeItem(index);
}

int ListView::indexOfKey(const QString& key) const
{
    for (int i = 0; i < count(); ++i) {
        if (item(i)->data(kKeyRole).toString() == key)
            return i;
    }
    return -1;
}

QString ListView::key(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(kKeyRole).toString() : QString();
}

QVariant ListView::tag(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(kTagRole) : QVariant();
}

QString ListView::itemText(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

QString ListView::smallIconKey(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->data(kSmallIconKeyRole).toString() : QString();
}

int ListView::hitTest(const QPoint& pos) const
{
    const QListWidgetItem* it = itemAt(pos);
    return it ? row(it) : -1;
}

int ListView::selectedIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListView::setSelectedIndex(int index)
{
    setCurrentRow(index);
}

void ListView::setSmallIcons(ImageList* images)
{
    // The pointer is borrowed and read again by later add calls, so the image list must stay alive
    // while set here. Items hold finished icons, hence the rebuild; null clears them.
    m_smallIcons = images;
    for (int i = 0; i < count(); ++i)
        item(i)->setIcon(iconFor(smallIconKey(i)));
}

QIcon ListView::iconFor(const QString& smallIconKey) const
{
    const int index = m_smallIcons ? m_smallIcons->indexOf(smallIconKey) : -1;
    return index >= 0 ? QIcon(QPixmap::fromImage(m_smallIcons->image(index))) : QIcon();
}

void ListView::mousePressEvent(QMouseEvent* e)
{
    // The base class runs first so that the selection is already updated when MouseDown handlers
    // ask for it.
    QListWidget::mousePressEvent(e);
    Q_EMIT MouseDown(e->button(), e->modifiers(), e->position().toPoint());
}

} // namespace velmora

#pragma once

#include <QListWidget>

namespace velmora {

class ImageList;

// The list view control: items with a unique key, a text and the key of their picture in the
// list's small-icon image list. Items are numbered from 0 in list order.
class ListView : public QListWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    // Adds an item at the end; a key that is already listed adds nothing and gives -1. The tag
    // is whatever the list's owner keeps with the item.
    int add(const QString& key, const QString& text, const QString& smallIconKey, const QVariant& tag = {});
    void remove(int index);
    int indexOfKey(const QString& key) const;   // -1 when no item has that key
    QString key(int index) const;
    QVariant tag(int index) const;
    QString itemText(int index) const;
    QString smallIconKey(int index) const;

    // The item at pos (in the list's viewport coordinates), -1 for empty space.
    int hitTest(const QPoint& pos) const;
    int selectedIndex() const;                  // -1 when nothing is selected
    void setSelectedIndex(int index);

    ImageList* smallIcons() const { return m_smallIcons; }
    void setSmallIcons(ImageList* images);

Q_SIGNALS:
    // A mouse button went down on the list; pos in the viewport's coordinates.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, const QPoint& pos);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    QIcon iconFor(const QString& smallIconKey) const;

    ImageList* m_smallIcons = nullptr;
};

} // namespace velmora

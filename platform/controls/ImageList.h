#pragma once

#include "platform/gdi/Icons.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

class QPainter;

namespace velmora {

// Pictures of one fixed size under text keys. Indexes count from 0 in the order of adding. The
// size is set before the first picture or taken from it; pictures of another size are scaled.
class ImageList {
public:
    ImageList() = default;
    explicit ImageList(QSize imageSize);
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    int ImageWidth() const { return m_size.width(); }
    int ImageHeight() const { return m_size.height(); }
    QSize imageSize() const { return m_size; }

    // Adds the picture under key and returns its index; a null picture, or a key already used,
    // adds nothing and gives -1. An empty key is allowed and never found by indexOf.
    int add(const QString& key, const QImage& picture);
    int count() const { return static_cast<int>(m_images.size()); }

    int indexOf(const QString& key) const;   // -1 when no picture has that key
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    QString key(int index) const;
    QImage image(int index) const;           // null for an index out of range
    // The picture as an icon holds it, made once when it is added: toolbars draw their pictures
    // as icons on every repaint.
    const gdi::IconImages& iconImages(int index) const { return m_icons.at(index); }

    // Draws picture index with its top-left corner at (x, y); transparent parts stay unpainted.
    void draw(QPainter& painter, int index, int x, int y) const;

private:
    QSize m_size;
    QVector<QImage> m_images;
    QVector<gdi::IconImages> m_icons;
    QVector<QString> m_keys;
    QHash<QString, int> m_byKey;
};

} // namespace velmora

/*
 * Stores pictures at one common size, with their icons and keys in parallel lists under the same
 * index, and finds an index by key.
 */
#include "platform/controls/ImageList.h"

#include <QPainter>

namespace velmora {

ImageList::ImageList(QSize imageSize)
    : m_size(imageSize)
{
}

int ImageList::add(const QString& key, const QImage& picture)
{
    // A null picture or a key already present is refused with -1; any number of pictures may have
    // an empty key.
    if (picture.isNull() || (!key.isEmpty() && m_byKey.contains(key)))
        return -1;
    // Without a size given, the first picture sets it for all later ones.
    if (m_size.isEmpty())
        m_size = picture.size();
    QImage stored = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Stretched without keeping proportions: at 16 x 16, a 32 x 16 picture is halved in width
    // only.
    if (stored.size() != m_size)
        stored = stored.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int index = count();
    m_images.append(stored);
    m_icons.append(gdi::iconImagesOf(stored));
    m_keys.append(key);
    if (!key.isEmpty())
        m_byKey.insert(key, index);
    return index;
}

int ImageList::indexOf(const QString& key) const
{
    // Pictures without a key can be reached by index only.
    return key.isEmpty() ? -1 : m_byKey.value(key, -1);
}

QString ImageList::key(int index) const
{
    return index >= 0 && index < count() ? m_keys.at(index) : QString();
}

QImage ImageList::image(int index) const
{
    return index >= 0 && index < count() ? m_images.at(index) : QImage();
}

void ImageList::draw(QPainter& painter, int index, int x, int y) const
{
    if (index < 0 || index >= count())
        return;
    painter.drawImage(QPoint(x, y), m_images.at(index));
}

} // namespace velmora

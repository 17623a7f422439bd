/*
 * Wraps a QSvgRenderer as a GDI object that exists only if its SVG data parsed.
 */
#include "platform/gdi/VectorPictureObject.h"

#include <QSvgRenderer>

namespace velmora::gdi {

VectorPictureObject::VectorPictureObject() : GdiObject(ObjectKind::VectorPicture) {}

VectorPictureObject::~VectorPictureObject() = default;

std::unique_ptr<VectorPictureObject> VectorPictureObject::fromSvg(const QByteArray& svg)
{
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    // Checked before the object is made, so renderer() and naturalSize() can dereference
    // m_renderer unconditionally.
    if (!renderer->isValid())
        return nullptr;
    // The private constructor is out of reach for std::make_unique.
    std::unique_ptr<VectorPictureObject> picture(new VectorPictureObject);
    picture->m_renderer = std::move(renderer);
    return picture;
}

QSizeF VectorPictureObject::naturalSize() const
{
    return m_renderer->defaultSize();
}

} // namespace velmora::gdi

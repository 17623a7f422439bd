#pragma once

#include "platform/gdi/GdiObject.h"

#include <QByteArray>
#include <QSizeF>
#include <memory>

class QSvgRenderer;

namespace velmora::gdi {

// The vector picture that stands in for an enhanced metafile: an SVG document.
class VectorPictureObject : public GdiObject {
public:
    // Null when the data is not a valid SVG document.
    static std::unique_ptr<VectorPictureObject> fromSvg(const QByteArray& svg);
    ~VectorPictureObject() override;

    QSvgRenderer& renderer() const { return *m_renderer; }
    // The natural size in CSS pixels (1/96 inch).
    QSizeF naturalSize() const;

private:
    VectorPictureObject();
    std::unique_ptr<QSvgRenderer> m_renderer;
};

} // namespace velmora::gdi

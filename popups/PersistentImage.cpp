#include "popups/PersistentImage.h"

#include "platform/core/Rounding.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/LogicalFont.h"
#include "platform/gdi/Objects.h"

#include <QFont>
#include <QFontInfo>
#include <QHash>

namespace velmora {

using namespace gdi;

PersistentImage::PersistentImage()
    : m_image(1, 1, QImage::Format_RGB32)
    , m_dc(createImageDC(&m_image))
    , m_face(LogicalFont::defaultFont().family())
{
    m_surface.Init(m_image.width(), m_image.height(), {}, m_dc);
    m_surface.BackStyle(TRANSPARENT);
    selectFont();
}

PersistentImage::~PersistentImage()
{
    // The surface gives the context its first pen and brush back; the context goes before the
    // fonts so that none of them is still selected when it is deleted.
    m_surface.Destroy();
    ReleaseDC(m_dc);
    for (const auto& [key, font] : m_fonts)
        DeleteObject(font);
}

void PersistentImage::resize(int width, int height)
{
    if (width == m_image.width() && height == m_image.height())
        return;
    // The context draws on m_image itself, so the new pixels are reached through it at once.
    m_image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    m_surface.Init(m_image.width(), m_image.height(), {}, m_dc);
}

bool PersistentImage::setFontName(const QString& face)
{
    if (!faceInstalled(face))
        return false;
    m_face = face;
    selectFont();
    return true;
}

void PersistentImage::setFontSize(double points)
{
    m_points = points;
    selectFont();
}

void PersistentImage::selectFont()
{
    const int pixels = roundHalfEven(m_points * GetDeviceCaps(m_dc, LOGPIXELSY) / 72.0);
    const auto key = std::make_pair(m_face, pixels);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end()) {
        LOGFONTA logFont;
        logFont.lfHeight = -pixels;
        logFont.lfWeight = FW_NORMAL;
        LogicalFont::setFaceName(logFont, m_face);
        found = m_fonts.emplace(key, CreateFontIndirectA(logFont)).first;
    }
    SelectObject(m_dc, found->second);
}

int PersistentImage::textHeight(const QString& text)
{
    int left = 0;
    int top = 0;
    int right = m_image.width();
    int bottom = 0;
    m_surface.DrawText(text, left, top, right, bottom, DT_CALCRECT);
    return bottom - top;
}

bool PersistentImage::faceInstalled(const QString& face)
{
    static QHash<QString, bool> known;
    const auto found = known.constFind(face);
    if (found != known.constEnd())
        return *found;
    // A face the font system does not know resolves to the same family as a name that cannot
    // exist; a face it has, or has a stand-in for, resolves to another.
    static const QString fallback = QFontInfo(QFont(QStringLiteral("velmora-no-such-face"))).family();
    const QString resolved = QFontInfo(QFont(face)).family();
    const bool installed = resolved.compare(face, Qt::CaseInsensitive) == 0 || resolved != fallback;
    known.insert(face, installed);
    return installed;
}

} // namespace velmora

#include "popups/PersistentImage.h"

#include "platform/core/Rounding.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/LogicalFont.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/Text.h"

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
    SetBkMode(m_dc, TRANSPARENT);
    selectFont();
}

PersistentImage::~PersistentImage()
{
    // The context goes first so that none of the fonts is still selected when it is deleted.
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

void PersistentImage::box(const RECT& rect, ColorValue outline, ColorValue fill)
{
    const HPEN pen = CreatePen(PS_SOLID, 1, outline);
    const HBRUSH brush = CreateSolidBrush(fill);
    const HPEN oldPen = SelectObject(m_dc, pen);
    const HBRUSH oldBrush = SelectObject(m_dc, brush);
    Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(m_dc, oldPen);
    SelectObject(m_dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

void PersistentImage::line(int x1, int y1, int x2, int y2, ColorValue colour)
{
    const HPEN pen = CreatePen(PS_SOLID, 1, colour);
    const HPEN oldPen = SelectObject(m_dc, pen);
    MoveToEx(m_dc, x1, y1);
    LineTo(m_dc, x2, y2);
    SelectObject(m_dc, oldPen);
    DeleteObject(pen);
}

void PersistentImage::text(RECT rect, const QString& text, ColorValue colour, UINT format)
{
    SetTextColor(m_dc, colour);
    DrawTextA(m_dc, text, rect, format);
}

int PersistentImage::textHeight(const QString& text)
{
    RECT rect{0, 0, m_image.width(), 0};
    DrawTextA(m_dc, text, rect, DT_CALCRECT);
    return rect.bottom - rect.top;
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

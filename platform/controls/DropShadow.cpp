/*
 * Watches a window through an event filter and, just before it appears, copies the desktop area it
 * will cover, draws the shadow over the copy and shows that in a window of its own. The order
 * matters: a later copy would contain the window itself.
 */
#include "platform/controls/DropShadow.h"

#include "platform/controls/WindowPainting.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ScreenInfo.h"
#include "platform/gdi/SoftShadow.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowLongs.h"

#include <QEvent>
#include <QPainter>

namespace velmora {

namespace {

constexpr int kDepth = 3;

// Asked at each showing, so a compositor started in the meantime is taken into account.
bool wantsShadow(QWidget* window)
{
    return (GetClassLongA(hwndOf(window), GCL_STYLE) & CS_DROPSHADOW) && gdi::screenCanBeSampled()
           && !gdi::compositorDrawsShadows();
}

} // namespace

DropShadow::DropShadow(QWidget* shadowed)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_shadowed(shadowed)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    shadowed->installEventFilter(this);
}

QImage DropShadow::picture(const QImage& beneath, QSize size)
{
    QImage image = beneath.convertToFormat(QImage::Format_RGB32);
    const gdi::HDC dc = gdi::createImageDC(&image);
    // For a window 100 pixels wide the last argument is 102, the index of the picture's last
    // column.
    gdi::DrawSoftShadow(dc, size.width(), size.height(), kDepth, size.width() + kDepth - 1);
    gdi::ReleaseDC(dc);
    return image;
}

void DropShadow::showBeneath()
{
    // A 200 x 100 window at (10, 20) gives a 203 x 103 area at the same corner, so the shadow
    // shows only at the right and bottom.
    const QRect area(m_shadowed->pos(), m_shadowed->size() + QSize(kDepth, kDepth));
    // The screen as it is before the window shows over it.
    QImage beneath(area.size(), QImage::Format_RGB32);
    const gdi::HDC target = gdi::createImageDC(&beneath);
    const gdi::HDC screen = GetWindowDC(GetDesktopWindow());
    gdi::BitBlt(target, 0, 0, area.width(), area.height(), screen, area.x(), area.y(), gdi::SRCCOPY);
    ReleaseDC(GetDesktopWindow(), screen);
    gdi::ReleaseDC(target);
    m_picture = picture(beneath, m_shadowed->size());
    setGeometry(area);
    show();
    // Asks for a repaint with the new picture even if this window was already up at the same
    // place.
    update();
}

bool DropShadow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_shadowed)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Shown first, so that the window comes out above it.
        if (!event->spontaneous() && wantsShadow(m_shadowed))
            showBeneath();
        break;
    case QEvent::Hide:
        hide();
        break;
    default:
        break;
    }
    // The event is never consumed; the window handles it as usual.
    return false;
}

void DropShadow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

} // namespace velmora

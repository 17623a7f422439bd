#include "platform/controls/WindowPainting.h"

#include "platform/controls/PaintBuffer.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowQueries.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <map>
#include <memory>
#include <set>

namespace velmora {

namespace {

struct OpenPaint {
    std::unique_ptr<QImage> image;     // drawn on, and put on the window at EndPaint
    std::unique_ptr<QPainter> painter; // or: the window's paint, whose buffer is drawn on in place
    gdi::HDC hdc;
    bool onWindow = false;
};

std::map<HWND, OpenPaint>& openPaints()
{
    static std::map<HWND, OpenPaint> paints;
    return paints;
}

struct OpenWindowContext {
    HWND hwnd = 0;
    std::unique_ptr<QImage> image;     // drawn on, and put on the window at release
    std::unique_ptr<QPainter> painter; // or: the window's paint, whose buffer is drawn on in place
};

// A context straight on the window's paint buffer while its paint is delivered, when the
// buffer is an RGB32 image that the window's painter addresses by a plain translation: only
// the window's part being painted can be drawn on. Null otherwise.
gdi::HDC paintBufferContext(QWidget* widget, std::unique_ptr<QPainter>& painter)
{
    auto opened = std::make_unique<QPainter>(widget);
    const std::optional<PaintBuffer> buffer = paintBufferOf(*opened);
    if (!buffer)
        return {};
    const gdi::HDC hdc = gdi::createImageDC(buffer->image, buffer->bounds(*opened, widget->rect(), false));
    gdi::SetViewportOrgEx(hdc, buffer->offset.x(), buffer->offset.y());
    painter = std::move(opened);
    return hdc;
}

// The image drawn on when the paint buffer cannot be: the window's size, in its background colour.
std::unique_ptr<QImage> windowImage(const QWidget* widget)
{
    auto image = std::make_unique<QImage>(std::max(widget->width(), 1), std::max(widget->height(), 1),
                                          QImage::Format_RGB32);
    image->fill(widget->palette().color(widget->backgroundRole()));
    return image;
}

std::map<gdi::HDC, OpenWindowContext>& openWindowContexts()
{
    static std::map<gdi::HDC, OpenWindowContext> contexts;
    return contexts;
}

std::set<HWND>& validatedPaints()
{
    static std::set<HWND> validated;
    return validated;
}

} // namespace

gdi::HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    QWidget* widget = widgetOf(hwnd);
    if (!widget || !paint || openPaints().count(hwnd))
        return {};
    // Qt lets a widget be drawn on only while its paint event is being delivered.
    const bool onWindow = widget->testAttribute(Qt::WA_WState_InPaintEvent);
    OpenPaint open;
    open.onWindow = onWindow;
    if (onWindow)
        open.hdc = paintBufferContext(widget, open.painter);
    if (!open.hdc) {
        open.image = windowImage(widget);
        open.hdc = gdi::createImageDC(open.image.get());
    }
    paint->hdc = open.hdc;
    paint->fErase = 0;
    paint->rcPaint = onWindow ? RECT{0, 0, widget->width(), widget->height()} : RECT{};
    openPaints().emplace(hwnd, std::move(open));
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    const auto found = openPaints().find(hwnd);
    if (found == openPaints().end() || !paint || paint->hdc != found->second.hdc)
        return 0;
    OpenPaint open = std::move(found->second);
    openPaints().erase(found);
    gdi::ReleaseDC(open.hdc);
    QWidget* widget = widgetOf(hwnd);
    if (open.onWindow && widget && widget->testAttribute(Qt::WA_WState_InPaintEvent)) {
        if (!open.painter)
            QPainter(widget).drawImage(0, 0, *open.image);
        validatedPaints().insert(hwnd);
    }
    return 1;
}

gdi::HDC GetWindowDC(HWND hwnd)
{
    if (hwnd == GetDesktopWindow())
        return gdi::GetDC();
    QWidget* widget = widgetOf(hwnd);
    if (!widget)
        return {};
    if (widget->testAttribute(Qt::WA_WState_InPaintEvent)) {
        std::unique_ptr<QPainter> painter;
        if (const gdi::HDC hdc = paintBufferContext(widget, painter)) {
            openWindowContexts().emplace(hdc, OpenWindowContext{hwnd, nullptr, std::move(painter)});
            return hdc;
        }
    }
    std::unique_ptr<QImage> image = windowImage(widget);
    const gdi::HDC hdc = gdi::createImageDC(image.get());
    openWindowContexts().emplace(hdc, OpenWindowContext{hwnd, std::move(image), nullptr});
    return hdc;
}

int ReleaseDC(HWND hwnd, gdi::HDC hdc)
{
    const auto found = openWindowContexts().find(hdc);
    if (found == openWindowContexts().end())
        return hwnd == GetDesktopWindow() ? gdi::ReleaseDC(hdc) : 0;
    if (found->second.hwnd != hwnd)
        return 0;
    const OpenWindowContext open = std::move(found->second);
    openWindowContexts().erase(found);
    const std::optional<QRegion> clip = gdi::clipRegionOf(hdc);
    gdi::ReleaseDC(hdc);
    if (open.painter)
        return 1; // drawn in place
    QWidget* widget = widgetOf(hwnd);
    if (widget && widget->testAttribute(Qt::WA_WState_InPaintEvent)) {
        QPainter painter(widget);
        // The clipped parts copied one rectangle at a time: a region clip sends the copy through
        // Qt's span blending, which hands tall images to its thread pool and waits for it.
        if (!clip) {
            painter.drawImage(0, 0, *open.image);
        } else {
            for (const QRect& part : *clip)
                painter.drawImage(part.topLeft(), *open.image, part);
        }
    }
    return 1;
}

bool takeValidatedPaint(HWND hwnd)
{
    return validatedPaints().erase(hwnd) > 0;
}

} // namespace velmora

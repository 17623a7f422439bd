#include "platform/win/MenuWindows.h"

#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowClass.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowPlacement.h"
#include "platform/win/WindowRegistry.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMenu>
#include <QScreen>

namespace velmora {

namespace {

constexpr char kMenuClass[] = "#32768";
constexpr DWORD kMenuStyle = WS_POPUP | WS_BORDER;
constexpr DWORD kMenuExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// The menu's window, made on its first showing; 0 for a menu that some code took as a plain
// window before it ever showed.
HWND menuWindow(QMenu* menu)
{
    if (const WindowRecord* record = WindowRegistry::instance().findWidget(menu))
        return windowClassName(menu) == kMenuClass ? record->handle : 0;
    return createWindowHandle(menu, kMenuClass, kMenuStyle, kMenuExStyle);
}

// Qt puts the items inside the menu's contents margins and asks for their size plus the margins.
// Margins that start the items where the window's client area starts and add up to the dialog
// frames let the size Qt asks for be the size shown, so a menu that lays itself out again is not
// resized, and laid out, a second time.
void fitMarginsToFrame(QMenu* menu, int frame)
{
    const WindowRecord* record = WindowRegistry::instance().findWidget(menu);
    if (!record)
        return;
    const QMargins client = record->nonClient;
    menu->setContentsMargins(client.left(), client.top(), std::max(frame - client.left(), 0),
                             std::max(frame - client.top(), 0));
}

// Where a menu of `size` at `at` shows: Qt kept the menu on its screen for the size it gave it,
// and a menu that has grown past the screen's right or bottom edge moves back in by as much.
QPoint keptOnScreen(const QMenu* menu, QPoint at, QSize size)
{
    const QScreen* screen = menu->screen();
    if (!screen)
        return at;
    const QRect area = screen->geometry();
    return {std::max(std::min(at.x(), area.right() + 1 - size.width()), area.left()),
            std::max(std::min(at.y(), area.bottom() + 1 - size.height()), area.top())};
}

// Sizes the menu for what Qt laid out in it: its size less its margins, plus a dialog frame on
// each side; returns the size given. Placed too when showing: once sized, as the window system
// places a menu once it has its size, so that a procedure that places it knows its height.
QSize sizeForShowing(QMenu* menu, bool place)
{
    const QSize items = menu->size().shrunkBy(menu->contentsMargins());
    const QPoint at = menu->pos();
    const HWND hwnd = menuWindow(menu);
    if (!hwnd)
        return menu->size();
    SendMessageA(hwnd, MN_SIZEWINDOW, 0, 0);
    if (!IsWindow(hwnd) || widgetOf(hwnd) != menu)
        return QSize();
    const int frame = 2 * MenuWindows::kDialogFrame;
    const QSize size(items.width() + frame, items.height() + frame);
    SetWindowPos(hwnd, 0, 0, 0, size.width(), size.height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    if (place && IsWindow(hwnd) && widgetOf(hwnd) == menu) {
        const QPoint proposed = keptOnScreen(menu, at, size);
        SetWindowPos(hwnd, 0, proposed.x(), proposed.y(), 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    }
    if (IsWindow(hwnd) && widgetOf(hwnd) == menu)
        fitMarginsToFrame(menu, frame);
    return size;
}

// Sees whether a window painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == m_window)
            m_painted = true;
        return false;
    }

private:
    const QWidget* m_window;
    bool m_painted = false;
};

// The window system keeps what lies under a menu and puts it back the moment the menu goes;
// here the windows beneath a menu about to show repaint, at once, what it is going to cover.
// So the screen there holds what is beneath it now - not a menu that has just gone, nor a bar
// item still drawn as it was before the menu opened - when the menu's frame reads it. A window
// whose contents are composed with textures (the editing surface's) may put its repaint off
// while a frame of its is still being shown; that repaint is waited for, briefly.
void repaintBeneath(const QMenu* menu)
{
    constexpr int kWaitMs = 100;
    const QRect covered = menu->geometry();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == menu || !window->isVisible())
            continue;
        const QRect part = window->geometry() & covered;
        if (part.isEmpty())
            continue;
        const PaintWatch watch(window);
        window->repaint(QRect(window->mapFromGlobal(part.topLeft()), part.size()));
        const QDeadlineTimer deadline(kWaitMs);
        while (!watch.painted() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    }
}

void installAtStart()
{
    MenuWindows::install();
}

} // namespace

// Menus may show before any window is touched through the layer.
Q_COREAPP_STARTUP_FUNCTION(installAtStart)

void MenuWindows::install()
{
    static MenuWindows* watcher = nullptr;
    if (watcher || !qApp)
        return;
    watcher = new MenuWindows;
    watcher->setParent(qApp);
    qApp->installEventFilter(watcher);
}

bool MenuWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::Resize) || !watched->isWidgetType())
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !menu->isWindow())
        return false;
    switch (type) {
    case QEvent::Hide:
        m_showing.remove(menu);
        break;
    case QEvent::Show:
        // Qt sends Show before the window reaches the screen, while the place and size are
        // still free; it may send it once more in the same showing.
        if (!m_showing.contains(menu)) {
            m_showing.insert(menu, QSize());
            m_showing.insert(menu, sizeForShowing(menu, true));
            repaintBeneath(menu);
        }
        break;
    default: {
        // A menu whose items change while it shows lays itself out again at its own size; it
        // is sized again as for showing, where it stands.
        const auto shown = m_showing.constFind(menu);
        if (shown == m_showing.constEnd() || !shown.value().isValid() || menu->size() == shown.value()
            || menu->size() != menu->sizeHint())
            break;
        m_showing.insert(menu, QSize());
        m_showing.insert(menu, sizeForShowing(menu, false));
        break;
    }
    }
    return false;
}

} // namespace velmora

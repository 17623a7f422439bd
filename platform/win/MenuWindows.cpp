#include "platform/win/MenuWindows.h"

#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowClass.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowPlacement.h"
#include "platform/win/WindowRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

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

void sizeForShowing(QMenu* menu)
{
    // What Qt laid out: its size less the frame that the window had until now.
    const WindowRecord* before = WindowRegistry::instance().findWidget(menu);
    const QSize items = menu->size().shrunkBy(before ? before->nonClient : QMargins());
    const QPoint place = menu->pos();
    const HWND hwnd = menuWindow(menu);
    if (!hwnd)
        return;
    SendMessageA(hwnd, MN_SIZEWINDOW, 0, 0);
    if (!IsWindow(hwnd) || widgetOf(hwnd) != menu)
        return;
    const int frame = 2 * MenuWindows::kDialogFrame;
    SetWindowPos(hwnd, 0, place.x(), place.y(), items.width() + frame, items.height() + frame,
                 SWP_NOZORDER | SWP_NOACTIVATE);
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
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !menu->isWindow())
        return false;
    if (type == QEvent::Hide) {
        m_showing.remove(menu);
        return false;
    }
    // Qt sends Show before the window reaches the screen, while the place and size are still
    // free; it may send it once more in the same showing.
    if (!m_showing.contains(menu)) {
        m_showing.insert(menu);
        sizeForShowing(menu);
    }
    return false;
}

} // namespace velmora

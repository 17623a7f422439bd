/*
 * Watches mouse presses across the application and sends WM_PARENTNOTIFY up the pressed widget's
 * parents, nearest first. The filter runs before the widget receives the event and never consumes
 * it, so Qt's delivery goes on unchanged.
 */
#include "platform/win/ParentNotifier.h"

#include "platform/win/HookChain.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/WindowQueries.h"
#include "platform/win/WindowRegistry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace velmora {

namespace {

UINT buttonDownOf(Qt::MouseButton button)
{
    // A double-click is announced as a plain button-down too, since only the button is looked at.
    switch (button) {
    case Qt::LeftButton: return WM_LBUTTONDOWN;
    case Qt::RightButton: return WM_RBUTTONDOWN;
    case Qt::MiddleButton: return WM_MBUTTONDOWN;
    default: return 0;
    }
}

} // namespace

void ParentNotifier::install()
{
    static ParentNotifier* notifier = nullptr;
    if (notifier || !qApp)
        return;
    notifier = new ParentNotifier;
    // The application owns the filter and deletes it.
    notifier->setParent(qApp);
    qApp->installEventFilter(notifier);
}

bool ParentNotifier::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        || !watched->isWidgetType())
        return false;
    const auto* press = static_cast<QMouseEvent*>(event);
    // The address alone does not identify a press, as a later event can reuse it; the timestamp
    // tells them apart.
    if (press == m_lastPress && press->timestamp() == m_lastTime)
        return false;
    m_lastPress = press;
    m_lastTime = press->timestamp();
    const UINT down = buttonDownOf(press->button());
    if (down == 0)
        return false;

    const QPoint global = press->globalPosition().toPoint();
    const bool hooked = HookChain::instance().has(WH_CALLWNDPROC);
    // The procedures called below may delete widgets; a QPointer then turns null and the loop
    // ends.
    QPointer<QWidget> child = static_cast<QWidget*>(watched);
    while (child && !child->isWindow()) {
        QPointer<QWidget> parent = child->parentWidget();
        if (!parent)
            break;
        const WindowRecord* record = WindowRegistry::instance().findWidget(parent);
        if (record && !record->destroying && (record->procedure != record->classProcedure || hooked)) {
            POINT point{global.x(), global.y()};
            // Converted anew for each parent, because each has its own client origin.
            ScreenToClient(record->handle, &point);
            SendMessageA(record->handle, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<int>(down), 0),
                         MAKELPARAM(point.x, point.y));
        }
        child = parent;
    }
    return false;
}

} // namespace velmora

#include "popups/SuperMenuWindow.h"

#include "platform/core/Rounding.h"
#include "popups/FrmSuperMenu.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmora {

namespace {

// Pointer positions may be fractional on scaled screens; the picker works on whole pixels.
int whole(double coordinate)
{
    return roundHalfEven(coordinate);
}

} // namespace

SuperMenuWindow::SuperMenuWindow(FrmSuperMenu& picker)
    // A tool-tip window has no frame, no task-bar entry, stays above the others and is never
    // activated by the window system, so the owner keeps the activation and the focus.
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_picker(picker)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

bool SuperMenuWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        m_picker.Deactivate();
    return QWidget::event(event);
}

void SuperMenuWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_canvas.image());
}

void SuperMenuWindow::mousePressEvent(QMouseEvent* event)
{
    m_picker.MouseDown(event->button(), whole(event->position().x()), whole(event->position().y()));
}

void SuperMenuWindow::mouseMoveEvent(QMouseEvent* event)
{
    m_picker.MouseMove(event->buttons(), whole(event->position().x()), whole(event->position().y()));
}

void SuperMenuWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_picker.MouseUp(event->button(), whole(event->position().x()), whole(event->position().y()));
}

} // namespace velmora

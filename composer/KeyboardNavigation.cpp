/*
 * Moves the focus between the header fields and the message body by keyboard. The constructor
 * chains the four fields and installs one event filter on the subject field, the editing surface
 * and the surface's child widgets. The filter takes in new children as they appear and turns the
 * chosen keys into explicit focus moves; other events go on to the default handling.
 */
#include "composer/KeyboardNavigation.h"

#include "composer/Form1.h"
#include "platform/editing/WebBrowser.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace velmora {

namespace {

enum class Leave { No, Back, Forward };

Leave leavingKey(const QKeyEvent* key)
{
    // The keypad flag is masked out so that it cannot spoil the exact comparisons below. Shift+Tab
    // can arrive as Key_Backtab or as Key_Tab with Shift, and both count as going back.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier))
        return Leave::Back;
    if (key->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier)
        return Leave::Forward;
    return Leave::No;
}

} // namespace

KeyboardNavigation::KeyboardNavigation(Form1& form)
    : QObject(&form)
    , m_form(form)
{
    QWidget* order[] = {m_form.TxtPara(), m_form.TxtCC(), m_form.TxtCCO(), m_form.TxtAsunto()};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
    // The engine's own widget takes its place in the chain when it comes, wherever that is; the
    // last field hands on to the body itself.
    m_form.TxtAsunto()->installEventFilter(this);

    WebBrowser* surface = m_form.WebBrowser1();
    surface->installEventFilter(this);
    // Children that exist by now sent their ChildAdded before the filter was installed, so they
    // are picked up here.
    for (QObject* child : surface->children())
        watchSurfaceChild(child);
}

void KeyboardNavigation::watchSurfaceChild(QObject* child)
{
    if (child->isWidgetType())
        child->installEventFilter(this);
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form.WebBrowser1()) {
        // At ChildAdded the child may still be under construction, so only its QObject side is
        // used: the widget check and the filter.
        if (event->type() == QEvent::ChildAdded)
            watchSurfaceChild(static_cast<QChildEvent*>(event)->child());
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    if (watched == m_form.TxtAsunto()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            m_form.WebBrowser1()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    const Leave leave = leavingKey(static_cast<QKeyEvent*>(event));
    if (leave == Leave::No)
        return QObject::eventFilter(watched, event);
    // Taken before the engine sees it, which would move within the page or type it.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps the key from being used up as a shortcut; it then comes
        // again as a KeyPress, and that second pass moves the focus.
        event->accept();
        return true;
    }
    if (leave == Leave::Back)
        m_form.TxtAsunto()->setFocus(Qt::BacktabFocusReason);
    else
        m_form.TxtPara()->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace velmora

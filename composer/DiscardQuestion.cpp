/*
 * Asks before a changed message is lost, either when a caller such as the "Nuevo" command calls
 * mayDiscard or when the event filter sees the window closing.
 */
#include "composer/DiscardQuestion.h"

#include "composer/MessageChanges.h"
#include "platform/dialogs/Dialogs.h"

#include <QCloseEvent>
#include <QWidget>

namespace velmora {

DiscardQuestion::DiscardQuestion(QWidget& window, MessageChanges& changes)
    : QObject(&window)
    , m_window(window)
    , m_changes(changes)
{
    m_window.installEventFilter(this);
}

bool DiscardQuestion::mayDiscard()
{
    if (m_changes.changed()
        && messageBox(&m_window, QStringLiteral("¿Descartar el mensaje?"), kMbYesNo | kMbIconQuestion | kMbDefaultButton2)
               != kIdYes)
        return false;
    // Also emitted for an unchanged message, where no question was shown.
    Q_EMIT discarded();
    return true;
}

bool DiscardQuestion::eventFilter(QObject* watched, QEvent* event)
{
    // The close box and "Salir" both come here.
    if (watched == &m_window && event->type() == QEvent::Close && !mayDiscard()) {
        // Ignoring the event keeps the window open; returning true keeps the window's own close
        // handling from running.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora

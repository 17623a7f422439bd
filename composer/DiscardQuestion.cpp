/*
 * Stands between the form and the loss of its message: Close events reach mayDiscard() through the
 * event filter, and other code calls it directly. Agreement emits discarded() before the caller
 * goes on, so directly connected clean-up has already run.
 */
#include "composer/DiscardQuestion.h"

#include "composer/Form1.h"
#include "composer/MessageChanges.h"
#include "platform/dialogs/Dialogs.h"

#include <QCloseEvent>

namespace velmora {

DiscardQuestion::DiscardQuestion(Form1& form, MessageChanges& changes)
    : QObject(&form)
    , m_form(form)
    , m_changes(changes)
{
    m_form.installEventFilter(this);
}

bool DiscardQuestion::mayDiscard()
{
    // The box appears only for a changed message, and an answer other than yes keeps it.
    if (m_changes.changed()
        && messageBox(&m_form, QStringLiteral("¿Descartar el mensaje?"), kMbYesNo | kMbIconQuestion | kMbDefaultButton2)
               != kIdYes)
        return false;
    Q_EMIT discarded();
    return true;
}

bool DiscardQuestion::eventFilter(QObject* watched, QEvent* event)
{
    // The close box and "Salir" both come here.
    if (watched == &m_form && event->type() == QEvent::Close && !mayDiscard()) {
        // Ignoring the event leaves the window open; returning true keeps it from the form's own
        // close handling.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora

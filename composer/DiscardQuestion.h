#pragma once

#include <QObject>

class QWidget;

namespace velmora {

class MessageChanges;

// Before the message is lost, by closing the window, "Salir" or "Nuevo", the user is asked
// "¿Descartar el mensaje?" when it changed; an unchanged message goes without a question. It
// watches the window for its close and owns the question.
class DiscardQuestion : public QObject {
    Q_OBJECT
public:
    DiscardQuestion(QWidget& window, MessageChanges& changes);

    // true when the message may go: unchanged, or the user answered "Sí". Then discarded().
    bool mayDiscard();

Q_SIGNALS:
    void discarded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    MessageChanges& m_changes;
};

} // namespace velmora

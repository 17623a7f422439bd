#pragma once

#include <QObject>

namespace velmora {

class Form1;
class MessageChanges;

// Before the message is lost, by closing the window, "Salir" or "Nuevo", the user is asked
// "¿Descartar el mensaje?" when it changed; an unchanged message goes without a question.
class DiscardQuestion : public QObject {
    Q_OBJECT
public:
    DiscardQuestion(Form1& form, MessageChanges& changes);

    // true when the message may go: unchanged, or the user answered "Sí". Then discarded().
    bool mayDiscard();

Q_SIGNALS:
    void discarded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& m_form;
    MessageChanges& m_changes;
};

} // namespace velmora

#pragma once

#include <QObject>

namespace velmora {

class Form1;

// MnuPrioridad: "Baja", "Normal", "Alta"; exactly one is checked, and it is the message's
// priority index.
class PriorityMenu : public QObject {
    Q_OBJECT
public:
    explicit PriorityMenu(Form1& form);

    void SubMnuPrioridad_Click(int index);

private:
    Form1& m_form;
};

} // namespace velmora

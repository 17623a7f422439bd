#pragma once

#include <QObject>

namespace velmora {

class Form1;

// "&Formato" > "Fondo": the page's background picture ("Imagen") and colour ("Color").
class BackgroundMenu : public QObject {
    Q_OBJECT
public:
    explicit BackgroundMenu(Form1& form);

    void SubMnuFondo_Click(int index);

private:
    Form1& m_form;
};

} // namespace velmora

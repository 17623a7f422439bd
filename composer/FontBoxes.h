#pragma once

#include <QObject>
#include <QPoint>

namespace velmora {

class CoolComboBox;
class Form1;

// The font boxes on the format toolbar: each opens its picker just below itself, shows the
// pick and applies it to the document's selection.
class FontBoxes : public QObject {
    Q_OBJECT
public:
    explicit FontBoxes(Form1& form);

    void CoolComboBox1_DropDown();
    void CoolComboBox2_DropDown();

private:
    // Just below the box, 30 twips down, in twips of the window's client area, where the menu
    // bar lies above the inner area.
    QPoint pickerPlace(const CoolComboBox* box) const;

    Form1& m_form;
};

} // namespace velmora

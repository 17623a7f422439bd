#pragma once

#include "platform/win/WinTypes.h"

#include <QObject>
#include <QPoint>
#include <functional>

namespace velmora {

class Form1;

// The format toolbar, Toolbar1: each button runs its editing command on the document, or opens
// its picker just below itself and acts on the pick. A command that the document refuses, or a
// click before the document is ready, does nothing.
class FormatToolbar : public QObject {
    Q_OBJECT
public:
    explicit FormatToolbar(Form1& form);

    void Toolbar1_ButtonClick(int index);

private:
    // The top-left corner of a picker just below the button, in twips of the window's client
    // area, which the window layer counts from above the menu bar.
    QPoint pickerPlace(int index) const;
    // Shows the button pressed while `pick` opens its picker for the window at the place.
    void withPicker(int index, const std::function<void(HWND, QPoint)>& pick);
    void pickColor(int index, const QString& command);
    void pickTable(int index);
    void pickEmoticon(int index);

    Form1& m_form;
};

} // namespace velmora

#pragma once

#include <QObject>
#include <QPointer>

namespace velmora {

class Form1;

// The way through the window by keyboard: Tab goes Para, CC, CCO (the rows shown), Asunto, then
// the body. In the body Tab belongs to the text (a tab, or the next cell of a table), so
// Shift+Tab goes back to Asunto and Ctrl+Tab on to Para.
class KeyboardNavigation : public QObject {
    Q_OBJECT
public:
    explicit KeyboardNavigation(Form1& form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The engine draws and takes keys in a child widget of its own, made again when its
    // renderer starts over; whichever it is gets watched.
    void watchSurfaceChild(QObject* child);

    Form1& m_form;
};

} // namespace velmora

#pragma once

#include <QByteArray>

class QWidget;

namespace velmora {

// The class name a window was registered under ("ToolbarWindow32", "#32768", ...). Code that
// looks windows up by class (FindWindowEx) reads it; an unnamed widget has an empty class.
void setWindowClassName(QWidget* window, const QByteArray& className);
QByteArray windowClassName(const QWidget* window);

} // namespace velmora

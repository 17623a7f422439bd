#pragma once

#include "platform/win/WinTypes.h"

#include <QByteArray>

class QWidget;

namespace velmora {

// The class name a window was registered under ("ToolbarWindow32", "#32768", ...). Code that
// looks windows up by class (FindWindowEx) reads it; an unnamed widget has an empty class.
void setWindowClassName(QWidget* window, const QByteArray& className);
QByteArray windowClassName(const QWidget* window);

// The class style (CS_ bits) shared by every window of a class. Menu windows ("#32768") start
// with CS_DROPSHADOW, CS_SAVEBITS and CS_DBLCLKS; other classes with none.
DWORD classStyle(const QByteArray& className);
void setClassStyle(const QByteArray& className, DWORD style);

} // namespace velmora

#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Opens a window of its own for what this one cannot take (another recovered message, a
// "mailto:" link given while one is being offered): the program started again with the
// arguments. false when it could not be started.
bool openOtherWindow(const QStringList& arguments);

// The program that openOtherWindow starts: this one, unless a test names the real program
// (its own executable is the test's). Empty gives back this one.
void setOtherWindowProgramForTests(const QString& program);

} // namespace velmora

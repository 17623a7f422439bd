/*
 * Starts the program again as a detached process, so that the new window lives on when this one
 * ends; a path set by tests takes the executable's place.
 */
#include "composer/OtherWindow.h"

#include <QCoreApplication>
#include <QProcess>

namespace velmora {

namespace {
QString testProgram;
} // namespace

bool openOtherWindow(const QStringList& arguments)
{
    const QString program = testProgram.isEmpty() ? QCoreApplication::applicationFilePath() : testProgram;
    return QProcess::startDetached(program, arguments);
}

void setOtherWindowProgramForTests(const QString& program)
{
    testProgram = program;
}

} // namespace velmora

/*
 * Returns the executable's folder unless a non-empty override has been set, which then takes
 * precedence.
 */
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>

namespace velmora {

namespace {
QString g_override;
}

QString programFolder()
{
    return g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
}

void setProgramFolder(const QString& folder)
{
    g_override = folder;
}

} // namespace velmora

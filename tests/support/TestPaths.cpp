/*
 * Both folders come from environment variables, with a fallback when the variable is unset or
 * empty.
 */
#include "tests/support/TestPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString fromEnvironment(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}
}

QString sourceDir()
{
    return fromEnvironment("VELMORA_SOURCE_DIR", QDir::currentPath());
}

QString buildDir()
{
    // The fallback is evaluated even when the variable is set, so the application object should
    // exist first.
    return fromEnvironment("VELMORA_BUILD_DIR", QCoreApplication::applicationDirPath());
}

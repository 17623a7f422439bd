#pragma once

#include <QFontDatabase>
#include <QStandardPaths>
#include <QString>
#include <string>

// What a test needs from the machine beyond the program's own libraries. Each gives "" when it
// is there, otherwise the reason to skip, naming the Debian package that `make test` installs.

inline std::string missingFont(const QString& family, const char* package)
{
    if (QFontDatabase::hasFamily(family))
        return {};
    return "the font \"" + family.toStdString() + "\" is not installed (Debian package " + package + ")";
}

inline std::string missingIconTheme(const QString& theme, const char* package)
{
    if (!QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("icons/") + theme + QStringLiteral("/index.theme"))
             .isEmpty())
        return {};
    return "the icon theme " + theme.toStdString() + " is not installed (Debian package " + package + ")";
}

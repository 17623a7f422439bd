/*
 * Answers questions about the desktop's look in Windows API terms, drawing on Qt, the system
 * colours and the GTK settings. Sizes are either the current screen's or fixed pixel counts.
 * Nothing is cached here: each call asks again, and the theme file is read anew whenever the
 * environment names no theme.
 */
#include "platform/gdi/SystemMetrics.h"

#include "platform/gdi/LogicalFont.h"
#include "platform/gdi/ScreenInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStandardPaths>

namespace velmora::gdi {

namespace {

bool namesHighContrast(const QString& theme)
{
    return theme.contains(QLatin1String("HighContrast"), Qt::CaseInsensitive);
}

} // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return screenGeometry().width();
    case SM_CYSCREEN: return screenGeometry().height();
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXMENUCHECK: return 13;
    default: return 0;
    }
}

COLORREF GetSysColor(int index)
{
    return translateColor(systemColor(index));
}

BOOL SetSysColors(int count, const int* elements, const COLORREF* values)
{
    // The pairs are gathered first so that setSystemColors gets the whole change in one call.
    std::vector<std::pair<int, ColorValue>> colours;
    for (int i = 0; i < count; ++i)
        colours.emplace_back(elements[i], values[i]);
    return setSystemColors(colours) ? 1 : 0;
}

QFont menuQtFont()
{
    return QApplication::font("QMenu");
}

LOGFONTA menuLogFont()
{
    return LogicalFont::logFontOf(menuQtFont());
}

LOGFONTA iconTitleLogFont()
{
    return LogicalFont::logFontOf(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

bool flatMenuEnabled()
{
    return true;
}

bool highContrastEnabled()
{
    // A theme named in the environment overrides the settings file, as it does for GTK.
    const QString theme = qEnvironmentVariable("GTK_THEME");
    // A variable that is unset or empty leaves the decision to the settings file.
    if (!theme.isEmpty())
        return namesHighContrast(theme);
    const QString configRoot = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QFile settings(QDir(configRoot).filePath(QStringLiteral("gtk-3.0/settings.ini")));
    if (!settings.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!settings.atEnd()) {
        const QString line = QString::fromUtf8(settings.readLine()).trimmed();
        // The first line with this key decides. The search covers everything after the first "=",
        // so "gtk-theme-name = HighContrastInverse" gives true despite the spaces.
        if (line.startsWith(QLatin1String("gtk-theme-name")))
            return namesHighContrast(line.section(QLatin1Char('='), 1));
    }
    return false;
}

} // namespace velmora::gdi

/*
 * Checks what the GDI layer reports about the desktop: system metrics, device capabilities,
 * default fonts, high contrast and system colours. The expected values come from Qt's primary
 * screen and application palette, or from environment variables and a settings file that the tests
 * put in place. These are shared by the whole process, so a test that changes one restores it at
 * its end.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include "platform/core/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QScreen>
#include <QTemporaryDir>

namespace velmora::gdi {
namespace {

using SystemMetricsTest = GdiTest;

TEST_F(SystemMetricsTest, MetricsThatTheMenusRead)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), QGuiApplication::primaryScreen()->geometry().height());
    // An index that is not known answers 0 rather than failing.
    EXPECT_EQ(GetSystemMetrics(12345), 0);
    EXPECT_TRUE(flatMenuEnabled());
}

TEST_F(SystemMetricsTest, ContextsReportTheScreenAndNoPalette)
{
    setLogicalDpiForTests(120);
    const HDC screen = GetDC();
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 120);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 0);
    // The depth of the screen is split into bits per plane and planes; their product is what has
    // to match Qt.
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES), QGuiApplication::primaryScreen()->depth());
    ReleaseDC(screen);
    // A null context has no capabilities and answers 0.
    EXPECT_EQ(GetDeviceCaps({}, LOGPIXELSY), 0);
    setLogicalDpiForTests(0);
}

TEST_F(SystemMetricsTest, DesktopFontsAreLogFontsAtTheScreenResolution)
{
    setLogicalDpiForTests(96);
    for (const LOGFONTA& font : {menuLogFont(), iconTitleLogFont()}) {
        // In a LOGFONT a negative height gives the size of the characters, a positive one the size
        // of the whole cell.
        EXPECT_LT(font.lfHeight, 0);
        EXPECT_FALSE(logFontFaceName(font).isEmpty());
        EXPECT_GE(font.lfWeight, 1);
    }
    setLogicalDpiForTests(0);
}

// Sets an environment variable for the life of the object.
class Environment {
public:
    // The old value is read before the body changes it. A null value removes the variable, while
    // an empty but non-null one sets it to nothing. The name is kept as a pointer, so it must
    // outlive the object; string literals do.
    Environment(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_saved;
    // Tells a variable that was unset from one that was set but empty, so that the destructor can
    // restore either state.
    bool m_wasSet;
};

TEST_F(SystemMetricsTest, HighContrastFollowsTheThemeInTheEnvironmentFirst)
{
    {
        const Environment theme("GTK_THEME", "HighContrastInverse");
        EXPECT_TRUE(highContrastEnabled());
    }
    const Environment theme("GTK_THEME", "Adwaita");
    EXPECT_FALSE(highContrastEnabled());
}

TEST_F(SystemMetricsTest, HighContrastFollowsTheGtkSettingsOtherwise)
{
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("gtk-3.0")));
    QFile settings(config.filePath(QStringLiteral("gtk-3.0/settings.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Settings]\ngtk-theme-name=HighContrast\n");
    settings.close();
    // The theme variable has the first word, so it must be unset for the settings file to count.
    const Environment theme("GTK_THEME", QByteArray());
    // Declared after the temporary directory, so the variable is restored before the directory is
    // removed.
    const Environment home("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    EXPECT_TRUE(highContrastEnabled());
    // The same file is rewritten within one test, so the second answer must come from its new
    // contents and not from one remembered from the first call.
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[Settings]\ngtk-theme-name=Adwaita\n");
    settings.close();
    EXPECT_FALSE(highContrastEnabled());
}

TEST_F(SystemMetricsTest, SystemColoursComeFromTheApplicationPalette)
{
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    QApplication::setPalette(palette);
    EXPECT_EQ(GetSysColor(kColorHighlight), rgbValue(1, 2, 3));
    // The palette belongs to the whole application and would otherwise carry over into later
    // tests.
    QApplication::setPalette(saved);
}

} // namespace
} // namespace velmora::gdi

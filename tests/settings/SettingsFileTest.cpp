/*
 * Checks where config.ini is looked for and what the readers return when an option is missing. The
 * fixture makes a temporary folder the program folder; when that folder takes files the path lies
 * there, otherwise it falls back to the user's configuration folder.
 */
#include "settings/SettingsFile.h"

#include "platform/core/ProgramFolder.h"
#include "settings/AccountSettings.h"
#include "settings/clsIni.h"
#include "tests/settings/SettingsFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace velmora;

using SettingsFile = SettingsFixture;

TEST_F(SettingsFile, InTheProgramFolderWhenItTakesFiles)
{
    EXPECT_EQ(settingsFilePath(), iniPath());
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the probe left a file";
}

TEST_F(SettingsFile, InTheUsersConfigurationFolderOtherwise)
{
    writeIni("no es una carpeta");
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    const QString xdg = folder() + QStringLiteral("/xdg");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg));
    // The program folder cannot hold files: it is a file itself.
    setProgramFolder(iniPath());
    const QString path = settingsFilePath();
    // The environment belongs to the whole process, so the change would otherwise outlast this
    // test.
    qputenv("XDG_CONFIG_HOME", savedXdg);
    EXPECT_EQ(path, xdg + QStringLiteral("/velmora/config.ini"));
    // Asking for the path has also created the folder that is to hold the file.
    EXPECT_TRUE(QFileInfo(xdg + QStringLiteral("/velmora")).isDir());
}

TEST_F(SettingsFile, OptionsHaveDefaultsAndCanBeSet)
{
    const clsIni ini;
    EXPECT_EQ(readAccount(ini, iniPath()).cipherKey, QStringLiteral("KorvTund"));
    EXPECT_EQ(yahooSmtpHost(ini, iniPath()), QStringLiteral("smtp.mail.yahoo.com"));
    EXPECT_EQ(gmailSmtpHost(ini, iniPath()), QStringLiteral("smtp.gmail.com"));

    writeIni("[datos]\r\nservidor=x\r\n[velmora]\r\nclave=OtraClave\r\nservidor Yahoo=smtp.example.org\r\nservidor Gmail=\r\n");
    EXPECT_EQ(readAccount(ini, iniPath()).cipherKey, QStringLiteral("OtraClave"));
    EXPECT_EQ(yahooSmtpHost(ini, iniPath()), QStringLiteral("smtp.example.org"));
    // An empty host counts as none: "servidor Gmail=" still gives the built-in smtp.gmail.com.
    EXPECT_EQ(gmailSmtpHost(ini, iniPath()), QStringLiteral("smtp.gmail.com"));
}

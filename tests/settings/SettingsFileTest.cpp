/*
 * Checks which config.ini the program settles on and which values it uses when options are absent.
 * settingsFilePath() prefers the one in the program folder and turns to the user's configuration
 * folder when that place can't hold files or others could change what it holds. The tests arrange
 * the disk first and then ask for the path, since the answer depends on the state found there.
 */
#include "settings/SettingsFile.h"

#include "platform/core/ProgramFolder.h"
#include "settings/AccountSettings.h"
#include "settings/clsIni.h"
#include "tests/settings/SettingsFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;

using SettingsFile = SettingsFixture;

TEST_F(SettingsFile, InTheProgramFolderWhenItTakesFiles)
{
    EXPECT_EQ(settingsFilePath(), iniPath());
    // Hidden names are listed too, so a trial file whose name begins with a dot would also be
    // found.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the probe left a file";
}

TEST_F(SettingsFile, InTheUsersConfigurationFolderOtherwise)
{
    // A plain file stands in for the folder. Nothing can be created inside it, not even by root,
    // whom permissions would not stop.
    writeIni("no es una carpeta");
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
    const QString xdg = folder() + QStringLiteral("/xdg");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg));
    // The program folder cannot hold files: it is a file itself.
    setProgramFolder(iniPath());
    const QString path = settingsFilePath();
    // Put back before the checks, so a failure can't leave the changed variable to later tests.
    qputenv("XDG_CONFIG_HOME", savedXdg);
    EXPECT_EQ(path, xdg + QStringLiteral("/velmora/config.ini"));
    EXPECT_TRUE(QFileInfo(xdg + QStringLiteral("/velmora")).isDir());
}

TEST_F(SettingsFile, AConfigIniOthersCouldChangeIsPassedOverForTheUsersOwn)
{
    // Whoever may change the program folder's file chooses where the user's password is sent.
    const QString users = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/velmora/config.ini");
    const QByteArray ini = QFile::encodeName(iniPath());
    const QByteArray programFolder = QFile::encodeName(folder());
    const struct {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
        bool otherOwner;
        bool used;
    } cases[] = {
        {"the user's, private", 0600, 0700, false, true},
        {"the user's, readable by all", 0644, 0755, false, true},
        {"writable by the group", 0660, 0700, false, false},
        {"writable by everyone", 0606, 0700, false, false},
        {"in a folder the group may write", 0600, 0770, false, false},
        {"in a folder everyone may write", 0600, 01777, false, false},
        {"another user's", 0600, 0700, true, false},
    };
    // Write permission for group or others decides, not read permission: 0644 has neither write
    // bit and is used, while 0606 is passed over. The sticky bit in 01777 makes no difference.
    for (const auto& c : cases) {
        writeIni("[datos]\r\nservidor=smtp.ajeno.example\r\n");
        ASSERT_EQ(::chmod(ini.constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(programFolder.constData(), c.folderMode), 0);
        if (c.otherOwner && ::geteuid() != 0)
            continue; // only root can give a file away
        // Also gives the file back to the current user when the round doesn't ask for another
        // owner.
        ASSERT_EQ(::chown(ini.constData(), c.otherOwner ? 4321 : ::geteuid(), ::getegid()), 0);
        EXPECT_EQ(settingsFilePath(), c.used ? iniPath() : users) << c.what;
    }
    ::chmod(programFolder.constData(), 0700);
}

TEST_F(SettingsFile, OptionsHaveDefaultsAndCanBeSet)
{
    const clsIni ini;
    EXPECT_EQ(readAccount(ini, iniPath()).cipherKey, QStringLiteral("KorvTund"));
    EXPECT_EQ(yahooSmtpHost(ini, iniPath()), QStringLiteral("smtp.mail.yahoo.com"));
    EXPECT_EQ(gmailSmtpHost(ini, iniPath()), QStringLiteral("smtp.gmail.com"));

    // An empty value counts as absent, so Gmail falls back to its default host while the other two
    // take the text given. The same clsIni object served before the file existed, so it must not
    // hold on to earlier answers.
    writeIni("[datos]\r\nservidor=x\r\n[velmora]\r\nclave=OtraClave\r\nservidor Yahoo=smtp.example.org\r\nservidor Gmail=\r\n");
    EXPECT_EQ(readAccount(ini, iniPath()).cipherKey, QStringLiteral("OtraClave"));
    EXPECT_EQ(yahooSmtpHost(ini, iniPath()), QStringLiteral("smtp.example.org"));
    EXPECT_EQ(gmailSmtpHost(ini, iniPath()), QStringLiteral("smtp.gmail.com"));
}

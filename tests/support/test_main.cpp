// Test entry point: one QApplication for the whole executable, headless by default.
#include "platform/core/Translations.h"
#include "platform/gdi/DesignFonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The renderer sandbox refuses to start as root; ordinary users keep it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Never the desktop's own session bus: the account dialog would keep the tests' passwords in
    // the user's keyring. The keyring tests start a bus and a keyring of their own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-tests-have-no-session-bus");
    // The program keeps a recovery file, a word list, settings and its own copies of the menu
    // icons per user: the tests' go elsewhere, and so does whatever the libraries keep.
    QTemporaryDir userFolders;
    for (const char* folder : {"STATE", "DATA", "CONFIG", "CACHE"})
        qputenv(QByteArray("XDG_") + folder + "_HOME", userFolders.filePath(QString::fromLatin1(folder).toLower()).toUtf8());
    // The user's own dictionary is written beside the language's, and the engine of another test
    // program running at the same time would take it up, then lose it: each program reads a copy.
    const QString dictionaries = qEnvironmentVariable("QTWEBENGINE_DICTIONARIES_PATH");
    if (!dictionaries.isEmpty()) {
        const QString own = userFolders.filePath(QStringLiteral("dictionaries"));
        QDir().mkpath(own);
        for (const QFileInfo& file : QDir(dictionaries).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), own + QLatin1Char('/') + file.fileName());
        qputenv("QTWEBENGINE_DICTIONARIES_PATH", own.toUtf8());
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // As the program starts: text in the faces the program uses, Qt's own dialogs in Spanish.
    velmora::gdi::registerDesignFonts();
    if (!velmora::installSpanishTranslations())
        std::cerr << "Qt's Spanish translations are missing (Debian package qt6-translations-l10n); "
                     "Qt's dialogs stay in English and the tests that read them fail.\n";
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

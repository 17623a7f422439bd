// Test entry point: one QApplication for the whole executable, headless by default.
<<<<<<< HEAD
#include "platform/gdi/DesignFonts.h"
=======
#include "platform/core/Translations.h"
>>>>>>> tests

#include <QApplication>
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
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
<<<<<<< HEAD
    // Text is drawn in the faces the program itself uses.
    velmora::gdi::registerDesignFonts();
=======
    // As the program starts: Qt's own dialogs speak Spanish.
    if (!velmora::installSpanishTranslations())
        std::cerr << "Qt's Spanish translations are missing (Debian package qt6-translations-l10n); "
                     "Qt's dialogs stay in English and the tests that read them fail.\n";
>>>>>>> tests
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

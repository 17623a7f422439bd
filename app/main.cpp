// Velmora's entry point: the composer window is the program.
#include "composer/Form1.h"
#include "composer/StartMessage.h"
#include "platform/core/Resources.h"
#include "platform/core/Translations.h"
#include "platform/editing/EngineProcess.h"
#include "platform/editing/SpellingDictionary.h"
#include "platform/gdi/DesignFonts.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    velmora::prepareEngineProcess();
    QApplication app(argc, argv);
    // Before the engine starts: it reads its dictionaries from one folder for the whole run.
    velmora::useUserDictionaryFolder();
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(velmora::applicationIcon())));
    velmora::gdi::registerDesignFonts();

    velmora::installSpanishTranslations();

    velmora::Form1 window;
    window.Form_Load();
    window.show();
    // Once the window is up: a message left by a crash, or the one the command line asks for
    // (a "mailto:" link, files to attach).
    const QStringList arguments = QApplication::arguments().mid(1);
    QMetaObject::invokeMethod(
        &window, [&window, arguments] { velmora::startMessage(window, arguments); }, Qt::QueuedConnection);
    return app.exec();
}

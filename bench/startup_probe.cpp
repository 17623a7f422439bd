// Velmora's own start-up, as the program runs it, up to the document being in design mode.
// Prints "ready" then, and quits.
#include "PrivateUserFolders.h"
#include "composer/Form1.h"
#include "platform/editing/EngineProcess.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/gdi/DesignFonts.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    const velmora::bench::PrivateUserFolders folders;
    velmora::prepareEngineProcess();
    QApplication app(argc, argv);
    velmora::gdi::registerDesignFonts();

    velmora::Form1 window;
    window.Form_Load();
    window.show();
    window.HTML()->designMode([&](const QString& mode) {
        if (mode == QLatin1String("on")) {
            std::puts("ready");
            std::fflush(stdout);
            app.quit();
        }
    });
    return app.exec();
}

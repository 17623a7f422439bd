// Velmora's entry point.
#include "platform/core/Resources.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The renderer sandbox refuses to start as root; ordinary users keep it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(velmora::applicationIcon())));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velmora"));
    window.resize(841, 669);
    window.show();
    return app.exec();
}

// The floor for start-up: the least a Qt WebEngine program does to put the blank template in
// design mode. Prints "ready" once the document says it is in design mode, then quits.
#include <QApplication>
#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QFile file(QStringLiteral(VELMORA_TEMPLATE));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QByteArray page = file.readAll();
    page.chop(1); // the template's closing zero byte

    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) {
        view.page()->runJavaScript(QStringLiteral("document.designMode = 'on'; document.designMode"),
                                   [&](const QVariant& mode) {
                                       if (mode.toString() == QLatin1String("on")) {
                                           std::puts("ready");
                                           std::fflush(stdout);
                                           app.quit();
                                       }
                                   });
    });
    view.setHtml(QString::fromLatin1(page));
    view.resize(841, 669);
    view.show();
    return app.exec();
}

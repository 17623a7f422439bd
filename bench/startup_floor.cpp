// The floor for start-up: the least a Qt WebEngine program does to put the blank template in
// design mode. Without arguments it prints "ready" once the document says it is in design mode,
// then quits; given a window size ("841 669") it stays open for a user to click into the body
// and type, in a window of that size.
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
    const bool stays = argc == 3;
    QFile file(QStringLiteral(VELMORA_TEMPLATE));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QByteArray page = file.readAll();
    page.chop(1); // the template's closing zero byte

    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool) {
        view.page()->runJavaScript(QStringLiteral("document.designMode = 'on'; document.designMode"),
                                   [&](const QVariant& mode) {
                                       if (mode.toString() == QLatin1String("on") && !stays) {
                                           std::puts("ready");
                                           std::fflush(stdout);
                                           app.quit();
                                       }
                                   });
    });
    view.setHtml(QString::fromLatin1(page));
    if (stays)
        view.resize(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt());
    else
        view.resize(841, 669);
    view.show();
    return app.exec();
}

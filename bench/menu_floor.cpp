// The floor for opening the "Edición" menu on the screen: a window with a plain QMenuBar holding
// the composer's menu titles, the "Edición" menu as a plain QMenu with the same items and the same
// icons, and a web view of the blank template in design mode below, the size given ("841 669").
#include "menus/ctxHookMenu.h"
#include "platform/controls/PropertyBag.h"
#include "platform/core/Resources.h"
#include "platform/gdi/Objects.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

using namespace velmora;

namespace {

const char* const kCaptions[] = {"Cortar",   "Copiar", "Pegar", "Eliminar", "-",      "Seleccionar Todo", "-",
                                 "Deshacer", "Rehacer", "-",    "Buscar",   "-",      "Propiedades"};

// The stored menu control's picture of an item, its magenta made transparent, as a plain icon.
QIcon iconOf(const IconTable& table, int index)
{
    const QString key = QStringLiteral("#SubMnuBrowser:%1").arg(index);
    for (const IconEntry& entry : table) {
        if (entry.key != key)
            continue;
        QImage picture = gdi::imageFromBitmap(gdi::HBITMAP(entry.picture->handle())).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if ((picture.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                    picture.setPixel(x, y, 0);
            }
        }
        return QIcon(QPixmap::fromImage(picture));
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;

    QMainWindow window;
    ctxHookMenu control(&window);
    PropertyBag stored;
    stored.setContents(propertyStoreResource(QStringLiteral("ctxHookMenu1")));
    control.ReadProperties(stored);
    const IconTable icons = control.GetBitmaps();

    QMenu* edit = nullptr;
    for (const char* title : {"&Archivo", "&Ver", "&Edición", "&Formato", "&Opciones"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        if (QString::fromUtf8(title) == QStringLiteral("&Edición"))
            edit = menu;
    }
    for (int i = 0; i < static_cast<int>(std::size(kCaptions)); ++i) {
        const QString caption = QString::fromUtf8(kCaptions[i]);
        if (caption == QLatin1String("-"))
            edit->addSeparator();
        else
            edit->addAction(iconOf(icons, i), caption);
    }

    QFile file(QStringLiteral(VELMORA_TEMPLATE));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QByteArray page = file.readAll();
    page.chop(1); // the template's closing zero byte
    auto* view = new QWebEngineView(&window);
    QObject::connect(view, &QWebEngineView::loadFinished,
                     [view](bool) { view->page()->runJavaScript(QStringLiteral("document.designMode = 'on'")); });
    view->setHtml(QString::fromLatin1(page));
    window.setCentralWidget(view);
    window.resize(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt());
    window.show();
    return app.exec();
}

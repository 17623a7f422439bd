// Saves the pictures of the README into the folder given: the composer in each skin, with the
// file menu open, and with the font colour picker open. Run by tools/make-screenshots.sh.
#include "composer/Form1.h"
#include "platform/controls/Toolbar.h"
#include "platform/core/Translations.h"
#include "platform/editing/EngineProcess.h"
#include "platform/gdi/DesignFonts.h"
#include "popups/FrmSuperMenu.h"
#include "popups/MdlSuperMenu.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

using velmora::Form1;

// The format toolbar's "Color de Fuente" button.
constexpr int kFontColorButton = 5;

// What the screen shows of the window with its frame, once two samples a short while apart are
// the same: the editing surface and the menu and picker windows paint some time after they show.
QImage settledPicture(const QWidget& window)
{
    const QRect area = window.frameGeometry();
    QScreen* screen = window.screen();
    QImage previous;
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTest::qWait(200);
        const QImage current =
            screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        if (current == previous)
            return current;
        previous = current;
    }
    return previous;
}

bool save(const QImage& picture, const QString& folder, const char* name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (picture.isNull() || !picture.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Clicks the format toolbar's button; `whileOpen` runs once its picker shows and must hide it,
// which ends the picker's wait and the click.
void withPickerOpen(Form1& form, int button, const std::function<void()>& whileOpen)
{
    velmora::Toolbar* toolbar = form.Toolbar1();
    const QPoint at = toolbar->mapTo(&form, toolbar->buttonRect(button).center());
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, whileOpen] {
        if (velmora::MdlSuperMenu::picker().isShown())
            whileOpen();
        else
            QTimer::singleShot(20, *poll);
    };
    QTimer::singleShot(20, *poll);
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    velmora::prepareEngineProcess();
    QApplication app(argc, argv);
    // Carets that do not blink, so that the same look makes the same pictures.
    QApplication::setCursorFlashTime(0);
    velmora::gdi::registerDesignFonts();
    velmora::installSpanishTranslations();
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();

    Form1 form;
    form.Form_Load();
    form.move(40, 40);
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "the composer window did not become active\n");
        return 1;
    }

    bool saved = save(settledPicture(form), folder, "composer-blue.png");

    QMenu* fileMenu = form.MnuArchivo();
    form.menuBar()->setActiveAction(fileMenu->menuAction());
    fileMenu->setActiveAction(form.SubMnuArchivo(0));
    saved = save(settledPicture(form), folder, "menu-archivo.png") && saved;
    // Closed as the user closes it, so that the menu loop is over before the next click.
    QTest::keyClick(fileMenu, Qt::Key_Escape);
    QTest::keyClick(form.menuBar(), Qt::Key_Escape);
    if (!QTest::qWaitFor([&] { return !fileMenu->isVisible(); }) || !QTest::qWaitForWindowActive(&form)) {
        std::fprintf(stderr, "the file menu did not close\n");
        return 1;
    }

    bool pickerShown = false;
    withPickerOpen(form, kFontColorButton, [&] {
        pickerShown = true;
        saved = save(settledPicture(form), folder, "picker-color.png") && saved;
        velmora::MdlSuperMenu::picker().hide();
    });
    if (!pickerShown) {
        std::fprintf(stderr, "the colour picker did not open\n");
        return 1;
    }

    form.SubMnuSkin(1)->trigger();
    saved = save(settledPicture(form), folder, "composer-grey.png") && saved;
    return saved ? 0 : 1;
}

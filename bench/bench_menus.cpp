// Measuring and drawing one open pop-up menu of 13 items (the composer's "Edición"), with the
// composer's stored menu control, beside a floor: the same items measured with QFontMetrics and
// painted directly with one QPainter (frame, gradient icon column, icons as the menu shows them,
// captions laid out once as the menu keeps its glyphs, separators, one selection box) — a lower
// bound, since it skips the menu's own layout and the window's shadow. Both are timed in
// processor time of this thread, in alternating rounds, and both are kept out of line so that a profiler can count each alone (valgrind --toggle-collect).
#include "PixelDifference.h"
#include "SideBySide.h"
#include "menus/ctxHookMenu.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/PropertyBag.h"
#include "menus/MenuLook.h"
#include "platform/core/Color.h"
#include "platform/core/Resources.h"
#include "platform/core/Twips.h"
#include "platform/gdi/Objects.h"
#include "platform/win/WindowHandles.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QStaticText>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

using namespace velmora;

namespace {

const char* const kCaptions[] = {"Cortar",   "Copiar", "Pegar", "Eliminar", "-",      "Seleccionar Todo", "-",
                                 "Deshacer", "Rehacer", "-",    "Buscar",   "-",      "Propiedades"};
constexpr int kItems = 13;
constexpr int kSelected = 2; // "Pegar", under the pointer

// A window with the composer's menu control and its "Edición" menu, open.
struct EditMenuWindow {
    QMainWindow form;
    PopupMenu* menu = nullptr;
    ctxHookMenu* control = nullptr;

    EditMenuWindow()
    {
        form.setMenuBar(new MenuBar(&form));
        menu = new PopupMenu(QStringLiteral("&Edición"), &form);
        form.menuBar()->addMenu(menu);
        menu->menuAction()->setObjectName(QStringLiteral("PopUpEdicion"));
        for (int i = 0; i < kItems; ++i) {
            const QString caption = QString::fromUtf8(kCaptions[i]);
            QAction* item = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
            item->setObjectName(QStringLiteral("SubMnuBrowser"));
            setControlIndex(item, i);
        }
        control = new ctxHookMenu(&form);
        PropertyBag stored;
        stored.setContents(propertyStoreResource(QStringLiteral("ctxHookMenu1")));
        control->ReadProperties(stored);
        form.resize(400, 300);
        form.show();
        menu->popup(form.mapToGlobal(QPoint(10, 30)));
        menu->setActiveAction(menu->actions().at(kSelected));
    }
};

// Everything the menu itself measures and paints: its items laid out again, then painted.
[[gnu::noinline]] void measureAndDraw(EditMenuWindow& window, QImage& target)
{
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(window.menu, &styleChange);
    benchmark::DoNotOptimize(window.menu->sizeHint());
    window.menu->render(&target);
}

// The floor's icons as the menu shows them, made once as the menu keeps them: the picture
// centred in a cell 2 pixels larger, blended into the icon column; the selected item's raised
// 1 pixel up and left over its shadow.
std::vector<QImage> floorIcons(const ctxHookMenu& control)
{
    const MenuColors& colours = control.look().colors();
    const int size = control.BitmapSize() + 2;
    const QRgb shadow =
        toQColor(BlendColor(colours.selectionFill, translateColor(systemColor(kColorButtonShadow)), 70)).rgb();
    std::vector<QImage> icons(kItems);
    const IconTable table = control.GetBitmaps();
    for (int i = 0; i < kItems; ++i) {
        const QString key = QStringLiteral("#SubMnuBrowser:%1").arg(i);
        for (const IconEntry& entry : table) {
            if (entry.key != key)
                continue;
            const QImage picture = gdi::imageFromBitmap(gdi::HBITMAP(entry.picture->handle()));
            const bool selected = i == kSelected;
            const int shift = selected ? 1 : 0;
            QImage icon(size, size, QImage::Format_ARGB32);
            icon.fill(Qt::transparent);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb pixel = picture.pixel(x, y);
                    if ((pixel & 0xFFFFFF) == 0xFF00FF)
                        continue;
                    const ColorValue shown =
                        selected ? fromQColor(QColor(pixel)) : BlendColor(colours.iconColumn, fromQColor(QColor(pixel)), 70);
                    icon.setPixel(x + (size - picture.width()) / 2 - shift, y + (size - picture.height()) / 2 - shift,
                                  toQColor(shown).rgb());
                }
            }
            if (selected) {
                const QImage raised = icon.copy();
                for (int y = 2; y < size; ++y) {
                    for (int x = 2; x < size; ++x) {
                        if (qAlpha(raised.pixel(x, y)) == 0 && qAlpha(raised.pixel(x - 2, y - 2)) != 0)
                            icon.setPixel(x, y, shadow);
                    }
                }
            }
            icons[static_cast<size_t>(i)] = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }
    return icons;
}

// The captions laid out once, as the menu keeps its captions' glyphs between paints.
std::vector<QStaticText> floorCaptions(const QFont& font)
{
    std::vector<QStaticText> captions;
    for (const char* caption : kCaptions) {
        QStaticText text(QString::fromUtf8(caption));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font);
        captions.push_back(text);
    }
    return captions;
}

// The same items measured and painted the plainest good way.
[[gnu::noinline]] void floorDraw(QImage& target, const QFont& font, const std::vector<QImage>& icons,
                                 const std::vector<QStaticText>& captions, int ih)
{
    const QFontMetrics metrics(font);
    int width = 0;
    for (const char* caption : kCaptions)
        width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(caption)) + 2 * ih + 20);
    QPainter p(&target);
    p.setFont(font);
    // The window's frame: a 1-pixel outline and a row of menu background above the items.
    int itemsHeight = 0;
    for (const char* caption : kCaptions)
        itemsHeight += caption[0] == '-' ? 2 : ih;
    p.setPen(toQColor(0xC66931));
    p.setBrush(Qt::white);
    p.drawRect(QRect(0, 0, width + 1, itemsHeight + 2));
    p.translate(1, 1);
    QLinearGradient column(0, 0, ih + 3, 0);
    column.setColorAt(0, toQColor(0xFEECDD));
    column.setColorAt(1, toQColor(0xE7B592));
    int top = 0;
    for (int i = 0; i < kItems; ++i) {
        const bool separator = kCaptions[i][0] == '-';
        const int height = separator ? 2 : ih;
        p.fillRect(QRect(0, top, ih + 3, height), column);
        p.fillRect(QRect(ih + 3, top, width - ih - 4, height), Qt::white);
        p.fillRect(QRect(width - 1, top, 1, height), toQColor(0xC66931));
        if (separator) {
            p.fillRect(QRect(ih + 10, top, width - ih - 10, 1), toQColor(0xC66931));
        } else {
            if (i == kSelected) {
                p.setPen(toQColor(0xC66931));
                p.setBrush(toQColor(0xC2EEFF));
                p.drawRect(QRect(1, top, width - 4, height - 2));
            }
            const int o = (ih - icons[static_cast<size_t>(i)].height() + 1) / 2 - 1;
            if (!icons[static_cast<size_t>(i)].isNull())
                p.drawImage(o + 2, top + o, icons[static_cast<size_t>(i)]);
            p.setPen(Qt::black);
            // Centred in the item less its last row, as the menu centres it.
            p.drawStaticText(QPointF(ih + 10, top + (height - 1 - metrics.ascent() - metrics.descent()) / 2.0),
                             captions[static_cast<size_t>(i)]);
        }
        top += height;
    }
}

void BM_EdicionPopup(benchmark::State& state)
{
    setLogicalDpiForTests(96);
    EditMenuWindow window;
    QImage target(window.menu->size(), QImage::Format_RGB32);
    QImage floorTarget(window.menu->size(), QImage::Format_RGB32);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    const std::vector<QImage> icons = floorIcons(*window.control);
    const std::vector<QStaticText> captions = floorCaptions(font);
    const int ih = window.control->look().itemHeight();

    target.fill(Qt::white);
    floorTarget.fill(Qt::white);
    measureAndDraw(window, target);
    floorDraw(floorTarget, font, icons, captions, ih);
    const int differing = bench::differingPixels(target, floorTarget);
    if (qEnvironmentVariableIsSet("VELMORA_BENCH_DUMP")) {
        target.save(QStringLiteral("/tmp/menu-figure.png"));
        floorTarget.save(QStringLiteral("/tmp/menu-floor.png"));
    }
    const bench::Rounds rounds = bench::alternate(
        state, 16, bench::Clock::Thread, [&] { measureAndDraw(window, target); },
        [&] { floorDraw(floorTarget, font, icons, captions, ih); });
    benchmark::DoNotOptimize(floorTarget.constBits());
    bench::report(state, "the items measured and painted with one QPainter", rounds,
                  QStringLiteral("%1x%2; a lower bound: it skips the menu's own layout and the window's shadow; "
                                 "differing pixels %3 of %4")
                      .arg(target.width())
                      .arg(target.height())
                      .arg(differing)
                      .arg(target.width() * target.height())
                      .toStdString());
    window.menu->hide();
    setLogicalDpiForTests(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_EdicionPopup", BM_EdicionPopup)->Iterations(15)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

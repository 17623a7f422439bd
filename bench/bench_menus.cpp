// Measuring and drawing one open pop-up menu of 13 items (the composer's "Edición"), with the
// composer's stored menu control, beside a floor: the same items measured with QFontMetrics and
// painted directly with one QPainter (gradient icon column, icons, captions, separators, one
// selection box) — a lower bound, since it skips the menu's own layout. "vs_floor" is the
// menu's time over the floor's, both in processor time of this thread, compared block by block.
#include "menus/ctxHookMenu.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/PopupMenu.h"
#include "platform/controls/PropertyBag.h"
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
#include <benchmark/benchmark.h>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

using namespace velmora;

namespace {

const char* const kCaptions[] = {"Cortar",   "Copiar", "Pegar", "Eliminar", "-",      "Seleccionar Todo", "-",
                                 "Deshacer", "Rehacer", "-",    "Buscar",   "-",      "Propiedades"};
constexpr int kItems = 13;
constexpr int kSelected = 2; // "Pegar", under the pointer

double cpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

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
void measureAndDraw(EditMenuWindow& window, QImage& target)
{
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(window.menu, &styleChange);
    benchmark::DoNotOptimize(window.menu->sizeHint());
    window.menu->render(&target);
}

// The floor's icons, as the menu shows them in their normal state.
std::vector<QImage> floorIcons(const ctxHookMenu& control)
{
    std::vector<QImage> icons(kItems);
    const IconTable table = control.GetBitmaps();
    for (int i = 0; i < kItems; ++i) {
        const QString key = QStringLiteral("#SubMnuBrowser:%1").arg(i);
        for (const IconEntry& entry : table) {
            if (entry.key == key)
                icons[static_cast<size_t>(i)] =
                    gdi::imageFromBitmap(gdi::HBITMAP(entry.picture->handle())).convertToFormat(QImage::Format_ARGB32);
        }
    }
    for (QImage& icon : icons) {
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                if ((icon.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                    icon.setPixel(x, y, 0);
            }
        }
    }
    return icons;
}

// The same items measured and painted the plainest good way.
void floorDraw(QImage& target, const QFont& font, const std::vector<QImage>& icons, int ih)
{
    const QFontMetrics metrics(font);
    int width = 0;
    for (const char* caption : kCaptions)
        width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(caption)) + 2 * ih + 20);
    QPainter p(&target);
    p.setFont(font);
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
            if (!icons[static_cast<size_t>(i)].isNull())
                p.drawImage(4, top + 3, icons[static_cast<size_t>(i)]);
            p.setPen(Qt::black);
            p.drawText(QRect(ih + 10, top, width - 2 * ih - 10, height - 1), Qt::AlignVCenter | Qt::TextSingleLine,
                       QString::fromUtf8(kCaptions[i]));
        }
        top += height;
    }
}

void BM_EdicionPopup(benchmark::State& state)
{
    constexpr int kBlock = 16;
    setLogicalDpiForTests(96);
    EditMenuWindow window;
    QImage target(window.menu->size(), QImage::Format_RGB32);
    QImage floorTarget(window.menu->size(), QImage::Format_RGB32);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    const std::vector<QImage> icons = floorIcons(*window.control);
    const int ih = window.control->look().itemHeight();

    std::vector<double> menus;
    std::vector<double> floors;
    std::vector<double> ratios;
    int inBlock = 0;
    double blockStart = cpuNanoseconds();
    for (auto _ : state) {
        measureAndDraw(window, target);
        if (++inBlock < kBlock)
            continue;
        const double menu = (cpuNanoseconds() - blockStart) / kBlock;
        state.PauseTiming();
        const double floorStart = cpuNanoseconds();
        for (int i = 0; i < kBlock; ++i)
            floorDraw(floorTarget, font, icons, ih);
        const double floor = (cpuNanoseconds() - floorStart) / kBlock;
        state.ResumeTiming();
        menus.push_back(menu);
        floors.push_back(floor);
        ratios.push_back(menu / floor);
        inBlock = 0;
        blockStart = cpuNanoseconds();
    }
    if (!ratios.empty()) {
        state.counters["menu_us"] = median(menus) / 1000;
        state.counters["floor_us"] = median(floors) / 1000;
        state.counters["vs_floor"] = median(ratios);
    }
    state.SetLabel(QStringLiteral("%1x%2, floor is a lower bound").arg(target.width()).arg(target.height()).toStdString());
    window.menu->hide();
    setLogicalDpiForTests(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_EdicionPopup", BM_EdicionPopup)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

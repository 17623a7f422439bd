// One full redraw of each picker per pointer move, beside the least a window of the same size
// costs to paint: one QPainter fill of its area (the floor). "vs_floor" is the redraw's time
// over the floor's, both in processor time of this thread, measured in the same run.
#include "platform/controls/ImageList.h"
#include "platform/core/Twips.h"
#include "platform/win/WindowHandles.h"
#include "popups/FrmSuperMenu.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

using namespace velmora;

namespace {

struct Kind {
    const char* name;
    int kind;
    // Two pointer positions over different items, visited in turn.
    int x1, y1, x2, y2;
};

const Kind kKinds[] = {
    {"table", FrmSuperMenu::kTable, 40, 70, 100, 40},
    {"colour", FrmSuperMenu::kColor, 30, 50, 50, 130},
    {"font_name", FrmSuperMenu::kFontName, 100, 15, 100, 200},
    {"font_size", FrmSuperMenu::kFontSize, 100, 20, 100, 150},
    {"emoticon", FrmSuperMenu::kSmiley, 20, 20, 90, 60},
};

ImageList& smileys()
{
    static ImageList list(QSize(19, 19));
    if (list.count() == 0) {
        for (int i = 0; i < 12; ++i) {
            QImage picture(19, 19, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setBrush(QColor(250, 200, 20 * i));
            painter.drawEllipse(1, 1, 17, 17);
            painter.end();
            list.add(QStringLiteral("smiley%1").arg(i), picture);
        }
    }
    return list;
}

// The window the pickers open below, shown for the whole run.
QWidget* g_owner = nullptr;

// The thread's processor time: other programs on the machine do not count against either side.
double cpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// Nanoseconds per fill of an area of that size, alternating two colours as the redraws do.
double floorNanoseconds(QImage& area, int rounds)
{
    const double start = cpuNanoseconds();
    for (int i = 0; i < rounds; ++i) {
        QPainter painter(&area);
        painter.fillRect(area.rect(), (i & 1) ? QColor(0xFC, 0xFC, 0xF9) : QColor(0x8F, 0x8F, 0x73));
    }
    benchmark::DoNotOptimize(area.constBits());
    return (cpuNanoseconds() - start) / rounds;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Redraws and floor fills are timed in alternating blocks and compared block by block, so a
// burst of load on the machine weighs on both sides of a ratio alike; the medians are reported.
void BM_PickerRedraw(benchmark::State& state, const Kind& kind)
{
    constexpr int kBlock = 64;
    setLogicalDpiForTests(96);
    FrmSuperMenu picker;
    picker.ShowPopMenu(kind.kind, hwndOf(g_owner), 0, 0, &smileys());
    QImage area(picker.image().size(), QImage::Format_RGB32);
    std::vector<double> redraws;
    std::vector<double> floors;
    std::vector<double> ratios;
    bool first = true;
    int inBlock = 0;
    double blockStart = cpuNanoseconds();
    for (auto _ : state) {
        picker.MouseMove(Qt::NoButton, first ? kind.x1 : kind.x2, first ? kind.y1 : kind.y2);
        first = !first;
        if (++inBlock < kBlock)
            continue;
        const double redraw = (cpuNanoseconds() - blockStart) / kBlock;
        state.PauseTiming();
        const double floor = floorNanoseconds(area, kBlock);
        state.ResumeTiming();
        redraws.push_back(redraw);
        floors.push_back(floor);
        ratios.push_back(redraw / floor);
        inBlock = 0;
        blockStart = cpuNanoseconds();
    }
    if (!ratios.empty()) {
        state.counters["redraw_us"] = median(redraws) / 1000;
        state.counters["floor_us"] = median(floors) / 1000;
        state.counters["vs_floor"] = median(ratios);
    }
    state.SetLabel(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()).toStdString());
    picker.unload();
    setLogicalDpiForTests(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto owner = std::make_unique<QWidget>();
    owner->setGeometry(50, 50, 400, 300);
    owner->show();
    g_owner = owner.get();
    for (const Kind& kind : kKinds) {
        benchmark::RegisterBenchmark((std::string("BM_PickerRedraw/") + kind.name).c_str(), BM_PickerRedraw, kind)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

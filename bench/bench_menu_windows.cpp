// A menu window's frame image is built once per showing, before its first paint, so a menu opens
// no later than this takes; the floor is the same pixels computed by a plain loop over a QImage
// (target: within 2x). The menu hook runs for every message sent on the thread: what it adds to
// a SendMessage to a window that is no menu window is measured against the same send unhooked
// (target: 20 ns at most). Each pair is timed apart; `make bench` shows their ratio.
#include "drawing/cMemDC.h"
#include "menus/MenuFrame.h"
#include "menus/ctxHookMenu.h"
#include "menus/mdGlobals.h"
#include "platform/core/Color.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Win.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace velmora;

constexpr int kW = 200;
constexpr int kH = 300;
constexpr int kAtX = 40;
constexpr int kAtY = 30;
constexpr ColorValue kBorder = 0xC66931;
constexpr ColorValue kIconColumn = 0xEFD3C6;
constexpr int kItemHeight = 23;

// The screen behind the window.
QImage screenImage()
{
    QImage image(kAtX + kW + 10, kAtY + kH + 10, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((3 * x) & 0xFF, (5 * y) & 0xFF, 128));
    return image;
}

MenuBarJoin barItem()
{
    MenuBarJoin join;
    join.barItem = {kAtX, kAtY - 19, kAtX + 60, kAtY + 1};
    join.firstItem = {kAtX + 1, kAtY + 2, kAtX + kW - 5, kAtY + 25};
    join.lastItem = {kAtX + 1, kAtY + kH - 27, kAtX + kW - 5, kAtY + kH - 4};
    join.screenHeight = 1024;
    return join;
}

void MenuFrame(benchmark::State& state)
{
    QImage screen = screenImage();
    const gdi::HDC screenDc = gdi::createImageDC(&screen);
    MenuFrameLook look;
    look.border = kBorder;
    look.iconColumn = kIconColumn;
    look.itemHeight = kItemHeight;
    const MenuBarJoin join = barItem();
    for (auto _ : state) {
        cMemDC frame;
        frame.Init(kW, kH);
        drawMenuFrame(frame, screenDc, kAtX, kAtY, 0, look, &join);
        benchmark::DoNotOptimize(frame.hdc());
    }
    gdi::ReleaseDC(screenDc);
}

QRgb rgb(ColorValue c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }

// Qt's own fill: a plain loop is not vectorised at this build's optimisation level.
void fill(QPainter& painter, int left, int top, int right, int bottom, QRgb colour)
{
    painter.fillRect(left, top, right - left, bottom - top, QColor::fromRgb(colour));
}

// Towards black by a over 255, per channel to the nearest integer.
QRgb darken(QRgb p, int a)
{
    const auto channel = [a](int v) { return ((255 - a) * v + 127) / 255; };
    return qRgb(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)));
}

int weight(double fadeIn, double strength, double fadeOut)
{
    return static_cast<int>(std::nearbyint(fadeIn / 4 * strength * fadeOut / 4));
}

void MenuFrameFloor(benchmark::State& state)
{
    const QImage screen = screenImage();
    const QRgb window = rgb(translateColor(systemColor(kColorWindow)));
    const int r = kW - 5;
    const int bt = kH - 3;
    const int bw = 60;
    for (auto _ : state) {
        QImage frame(kW, kH, QImage::Format_RGB32);
        for (int y = 0; y < kH; ++y)
            std::memcpy(frame.scanLine(y), screen.constScanLine(y + kAtY) + 4 * kAtX, 4 * kW);
        // The border's four sides, the inside, the icon column and the join with the bar.
        {
            QPainter painter(&frame);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            fill(painter, 0, 0, r, 1, rgb(kBorder));
            fill(painter, 0, bt - 1, r, bt, rgb(kBorder));
            fill(painter, 0, 1, 1, bt - 1, rgb(kBorder));
            fill(painter, r - 1, 1, r, bt - 1, rgb(kBorder));
            fill(painter, 1, 1, r - 1, bt - 1, window);
            fill(painter, 1, 2, kItemHeight + 4, bt - 2, rgb(kIconColumn));
            fill(painter, 1, 0, bw - 1, 1, rgb(kIconColumn));
        }
        for (int j = 0; j < 3; ++j) {
            const double s = 64.0 - 64.0 * j / 3.0;
            auto* row = reinterpret_cast<QRgb*>(frame.scanLine(bt + j));
            for (int x = 3; x <= r + 2; ++x)
                row[x] = darken(row[x], weight(x <= 6 ? x - 2 : 4, s, x >= r ? r + 3 - x : 4));
            for (int y = 3; y < bt; ++y) {
                auto* pixel = reinterpret_cast<QRgb*>(frame.scanLine(y)) + r + j;
                *pixel = darken(*pixel, weight(y <= 6 ? y - 2 : 4, s, 4));
            }
        }
        benchmark::DoNotOptimize(frame.constBits());
    }
}

BENCHMARK(MenuFrame);
BENCHMARK(MenuFrameFloor);

constexpr UINT kProbe = WM_USER + 7;

// A message to a window that is no menu window, before any menu hook exists: the floor of the
// same send once the hook is there. Registered first, as the hook cannot be taken away again;
// the two are timed apart.
void SendMessageHookedFloor(benchmark::State& state)
{
    QWidget window;
    const HWND hwnd = hwndOf(&window);
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageA(hwnd, kProbe, 1, 2));
}

// The same send with the menu hook installed by a menu control, the current one, as in the
// composer.
void SendMessageHooked(benchmark::State& state)
{
    static ctxHookMenu* control = [] {
        auto* made = new ctxHookMenu;
        mdGlobals::setCurrentMenuControl(made);
        return made;
    }();
    QWidget window;
    const HWND hwnd = hwndOf(&window);
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageA(hwnd, kProbe, 1, 2));
    benchmark::DoNotOptimize(control);
}

BENCHMARK(SendMessageHookedFloor);
BENCHMARK(SendMessageHooked);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    if (std::none_of(argv, argv + argc, [](const char* a) { return std::strstr(a, "--benchmark_repetitions") != nullptr; }))
        arguments.insert(arguments.begin() + 1, repetitions.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

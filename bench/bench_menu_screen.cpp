// Opening the "Edición" menu as the user feels it: the real program and the floor (a plain QMenu
// with the same items and icons, in a window that also holds a web view) side by side on an X
// server of the benchmark's own; each round clicks the title in one window, then the other
// (which goes first swaps every round), timed from the click until every pop-up window of the
// menu shows on the screen exactly the pixels it shows once it has settled.
#include "PrivateUserFolders.h"
#include "SideBySide.h"
#include "XSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace velmora::bench;

namespace {

// A program on the screen with its menu's title and what its open menu looks like once settled.
struct MenuWindow {
    std::unique_ptr<Child> child;
    Window window = 0;
    int titleX = 0;
    int titleY = 0;
    std::vector<Picture> opened; // each pop-up window of the open menu, bottom first
};

bool closeMenu(XSession& x)
{
    x.type("Escape");
    const SteadyClock::time_point start = SteadyClock::now();
    while (!x.popups().empty()) {
        if (millisecondsSince(start) > 10000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The same picture but for what the menu shows of the window behind it.
bool sameEnough(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i] != b.pixels[i];
    // The menu's edge shows a little of what is behind it, which the pointer's travels change
    // (a few dozen pixels): a row of the menu not painted yet is more.
    return differing * 1000 <= a.pixels.size() * 5;
}

bool menuShows(XSession& x, const MenuWindow& program)
{
    const std::vector<Window> shown = x.popups();
    if (shown.size() != program.opened.size())
        return false;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (!sameEnough(x.picture(shown[i]), program.opened[i]))
            return false;
    }
    return true;
}

// Clicks the title and keeps the pictures of the menu once it holds still.
bool learnMenu(XSession& x, MenuWindow& program)
{
    settled(x, program.window);
    x.click(program.window, program.titleX, program.titleY);
    const SteadyClock::time_point start = SteadyClock::now();
    while (x.popups().empty() && millisecondsSince(start) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<Window> shown = x.popups();
    if (shown.empty())
        return false;
    settled(x, shown.back());
    shown = x.popups();
    program.opened.clear();
    for (Window popup : shown)
        program.opened.push_back(x.picture(popup));
    return closeMenu(x);
}

// Milliseconds from the click on the title until the menu is fully on the screen; negative when
// it never is.
double openMenu(XSession& x, const MenuWindow& program)
{
    const SteadyClock::time_point start = SteadyClock::now();
    x.click(program.window, program.titleX, program.titleY);
    while (!menuShows(x, program)) {
        if (millisecondsSince(start) > 10000)
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double shown = millisecondsSince(start);
    return closeMenu(x) ? shown : -1;
}

// Where the third title of the menu bar is ("Archivo", "Ver", "Edición"): the words of dark
// pixels along the window's top rows, told apart by gaps wider than those between letters.
bool findEditTitle(const Picture& window, MenuWindow& program)
{
    const int rows = std::min(window.height, 20);
    std::vector<std::pair<int, int>> words;
    int gap = 1000;
    for (int x = 0; x < window.width; ++x) {
        bool ink = false;
        for (int y = 0; y < rows && !ink; ++y) {
            const unsigned rgb = window.at(x, y);
            ink = ((rgb >> 16) & 0xff) + ((rgb >> 8) & 0xff) + (rgb & 0xff) < 300;
        }
        if (!ink) {
            ++gap;
            continue;
        }
        if (gap > 4)
            words.emplace_back(x, x);
        words.back().second = x;
        gap = 0;
    }
    if (words.size() < 3)
        return false;
    program.titleX = (words[2].first + words[2].second) / 2;
    program.titleY = rows / 2;
    return true;
}

bool startOnScreen(XSession& x, MenuWindow& program, const std::string& path, const std::vector<std::string>& arguments,
                   int left)
{
    program.child = std::make_unique<Child>(path, arguments, x.environment());
    program.window = waitForWindow(x, *program.child, SteadyClock::now(), 60000);
    if (!program.window)
        return false;
    x.move(program.window, left, 0);
    return findEditTitle(settled(x, program.window), program);
}

void BM_EdicionOnScreen(benchmark::State& state)
{
    const PrivateUserFolders folders;
    XSession x;
    if (!x.ready()) {
        state.SkipWithError("no X server (Xvfb and openbox) could be started");
        return;
    }
    MenuWindow velmora;
    if (!startOnScreen(x, velmora, VELMORA_PROGRAM, {}, 0)) {
        state.SkipWithError("Velmora's window never showed");
        return;
    }
    const Picture whole = x.picture(velmora.window);
    MenuWindow floor;
    if (!startOnScreen(x, floor, VELMORA_MENU_FLOOR, {std::to_string(whole.width), std::to_string(whole.height)}, whole.width + 40)) {
        state.SkipWithError("the floor's window never showed");
        return;
    }
    if (!learnMenu(x, velmora) || !learnMenu(x, floor)) {
        state.SkipWithError("a menu did not open");
        return;
    }
    Rounds rounds;
    if (!alternateSingleCalls(state, rounds, [&] { return openMenu(x, velmora); }, [&] { return openMenu(x, floor); })) {
        state.SkipWithError("a menu did not show its settled pixels within 10 s");
        return;
    }
    report(state, "a plain QMenu with the same items and icons in a window with a web view", rounds,
           "the real program on Xvfb with openbox, from the click on the title until the menu's windows show their settled pixels");
}

} // namespace

BENCHMARK(BM_EdicionOnScreen)->Iterations(21)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

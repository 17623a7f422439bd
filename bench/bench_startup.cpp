// Start-up speed, for Velmora and for the least program the engine allows (the floor), started
// alternately: from process start to the blank template in design mode (offscreen), and as the
// user feels it, the real program on a real X server from exec until a typed key shows in the body.
#include "PrivateUserFolders.h"
#include "SideBySide.h"
#include "XSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Milliseconds from starting the program until it prints "ready"; negative when it fails.
double startupMilliseconds(const char* program)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return -1;
    }
    std::string seen;
    char buffer[64];
    ssize_t n = 0;
    while (seen.find("ready") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0)
        seen.append(buffer, static_cast<size_t>(n));
    const auto ready = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (seen.find("ready") == std::string::npos)
        return -1;
    return std::chrono::duration<double, std::milli>(ready - start).count();
}

// Both programs started alternately, each round one of each (which goes first swaps every
// round), timed from the start of the process to its "ready".
void BM_StartupToDesignMode(benchmark::State& state)
{
    startupMilliseconds(VELMORA_STARTUP_FLOOR); // warms the disk cache for both
    velmora::bench::Rounds rounds;
    if (!velmora::bench::alternateSingleCalls(
            state, rounds, [] { return startupMilliseconds(VELMORA_STARTUP_PROBE); },
            [] { return startupMilliseconds(VELMORA_STARTUP_FLOOR); })) {
        state.SkipWithError("a start-up program did not reach design mode");
        return;
    }
    velmora::bench::report(state, "the bare WebEngine program on the same template", rounds,
                           "the figure is the composer's window up to design mode, offscreen, without the "
                           "program's icon, translations, dictionaries and start message, and nothing painted yet");
}

using velmora::bench::Box;
using velmora::bench::Child;
using velmora::bench::Picture;
using velmora::bench::XSession;
using velmora::bench::SteadyClock;
using velmora::bench::millisecondsSince;
using velmora::bench::settled;
using velmora::bench::waitForWindow;

int lightness(unsigned rgb)
{
    return static_cast<int>(((rgb >> 16) & 0xff) + ((rgb >> 8) & 0xff) + (rgb & 0xff)) / 3;
}

// Where a program's body is, and what the typed key looks like there: found once, with time to
// spare, before the timed rounds.
struct TypedKey {
    int clickX = 0;
    int clickY = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    Box glyph;                             // the window's part that the key's letter changes
    std::vector<std::pair<int, int>> ink;  // its pixels the letter darkens, in the box
    std::vector<std::pair<int, int>> paper; // its pixels that stay light around the letter
};

const char* const kKey = "m";

bool inkShows(XSession& x, Window window, const TypedKey& key)
{
    const Picture now = x.picture(window, key.glyph);
    if (now.width != key.glyph.width)
        return false;
    size_t dark = 0;
    for (const auto& [px, py] : key.ink)
        dark += lightness(now.at(px, py)) < 128;
    size_t light = 0;
    for (const auto& [px, py] : key.paper)
        light += lightness(now.at(px, py)) > 200;
    // The caret, before the letter, darkens one column of it at most; a window not painted yet
    // is dark all over, its paper too.
    return dark * 10 >= key.ink.size() * 7 && light * 10 >= key.paper.size() * 9;
}

// Finds the body (the middle of the longest white run down the window's middle), clicks there,
// types the key and keeps the pixels the letter darkened.
bool learnTypedKey(XSession& x, const std::string& program, const std::vector<std::string>& arguments, TypedKey& key)
{
    const velmora::bench::PrivateUserFolders folders;
    Child child(program, arguments, x.environment());
    const Window window = waitForWindow(x, child, SteadyClock::now(), 60000);
    if (!window)
        return false;
    const Picture shown = settled(x, window);
    key.windowWidth = shown.width;
    key.windowHeight = shown.height;
    const int column = shown.width / 2;
    int bestStart = 0;
    int bestLength = 0;
    for (int y = 0, run = 0; y < shown.height; ++y) {
        run = shown.at(column, y) == 0xffffff ? run + 1 : 0;
        if (run > bestLength) {
            bestLength = run;
            bestStart = y - run + 1;
        }
    }
    if (bestLength < 20)
        return false;
    key.clickX = column;
    key.clickY = bestStart + bestLength / 2;
    x.click(window, key.clickX, key.clickY);
    const Picture before = settled(x, window);
    x.type(kKey);
    const Picture after = settled(x, window);
    int left = after.width, top = after.height, right = -1, bottom = -1;
    for (int y = 0; y < after.height; ++y) {
        for (int px = 0; px < after.width; ++px) {
            if (lightness(before.at(px, y)) > 200 && lightness(after.at(px, y)) < 100) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return false;
    key.glyph = {left, top, right - left + 1, bottom - top + 1};
    key.ink.clear();
    key.paper.clear();
    for (int y = top; y <= bottom; ++y) {
        for (int px = left; px <= right; ++px) {
            if (lightness(before.at(px, y)) > 200 && lightness(after.at(px, y)) < 100)
                key.ink.emplace_back(px - left, y - top);
            else if (lightness(before.at(px, y)) > 200 && lightness(after.at(px, y)) > 200)
                key.paper.emplace_back(px - left, y - top);
        }
    }
    return key.ink.size() >= 8 && key.paper.size() >= 8;
}

struct TypedKeyTimes {
    double mapped = -1; // ms from exec until the window is on the screen
    double shown = -1;  // ms from exec until the typed key's letter is
};

// One start: from exec, the window is clicked into every 100 ms and the key typed every 10 ms
// once it is mapped, as an impatient user would, until the letter shows in the body.
TypedKeyTimes typedKeyStart(XSession& x, const std::string& program, const std::vector<std::string>& arguments, const TypedKey& key)
{
    TypedKeyTimes times;
    const velmora::bench::PrivateUserFolders folders; // a first start each time, nothing to recover
    const SteadyClock::time_point start = SteadyClock::now();
    Child child(program, arguments, x.environment());
    const Window window = waitForWindow(x, child, start, 60000);
    if (!window)
        return times;
    times.mapped = millisecondsSince(start);
    SteadyClock::time_point lastClick{};
    SteadyClock::time_point lastKey{};
    while (millisecondsSince(start) < 60000) {
        if (inkShows(x, window, key)) {
            times.shown = millisecondsSince(start);
            break;
        }
        const SteadyClock::time_point now = SteadyClock::now();
        if (now - lastClick > std::chrono::milliseconds(100)) {
            x.click(window, key.clickX, key.clickY);
            lastClick = now;
        } else if (now - lastKey > std::chrono::milliseconds(10)) {
            x.type(kKey);
            lastKey = now;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return times;
}

std::string millisecondsText(double ms)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms", ms);
    return text;
}

void BM_StartupToTypedKey(benchmark::State& state)
{
    XSession x;
    if (!x.ready()) {
        state.SkipWithError("no X server (Xvfb and openbox) could be started");
        return;
    }
    TypedKey velmoraKey;
    if (!learnTypedKey(x, VELMORA_PROGRAM, {}, velmoraKey)) {
        state.SkipWithError("the typed key never showed in Velmora's body");
        return;
    }
    const std::vector<std::string> floorArguments{std::to_string(velmoraKey.windowWidth), std::to_string(velmoraKey.windowHeight)};
    TypedKey floorKey;
    if (!learnTypedKey(x, VELMORA_STARTUP_FLOOR, floorArguments, floorKey)) {
        state.SkipWithError("the typed key never showed in the floor's body");
        return;
    }
    velmora::bench::Rounds rounds;
    std::vector<double> velmoraMapped;
    std::vector<double> floorMapped;
    const auto timed = [&](const std::string& program, const std::vector<std::string>& arguments, const TypedKey& key,
                           std::vector<double>& mapped) {
        const TypedKeyTimes times = typedKeyStart(x, program, arguments, key);
        mapped.push_back(times.mapped);
        return times.shown;
    };
    if (!velmora::bench::alternateSingleCalls(
            state, rounds, [&] { return timed(VELMORA_PROGRAM, {}, velmoraKey, velmoraMapped); },
            [&] { return timed(VELMORA_STARTUP_FLOOR, floorArguments, floorKey, floorMapped); })) {
        state.SkipWithError("a typed key did not show within a minute");
        return;
    }
    velmora::bench::report(state, "a bare WebEngine window of the same size on the same template in design mode", rounds,
                           "the real program on Xvfb with openbox, from exec until a key typed into the body shows there, "
                           "both seen in the window's pixels; window mapped at a median of " +
                               millisecondsText(velmora::bench::spreadOf(velmoraMapped).median) + " (floor " +
                               millisecondsText(velmora::bench::spreadOf(floorMapped).median) + ")");
}

} // namespace

BENCHMARK(BM_StartupToTypedKey)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToDesignMode)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

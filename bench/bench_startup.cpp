// Start-up speed: from process start to the blank template in design mode, for Velmora and for
// the least program the engine allows (the floor), started alternately.
#include "SideBySide.h"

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
    bool velmoraFirst = true;
    for (auto _ : state) {
        double velmora = 0;
        double floor = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == velmoraFirst)
                velmora = startupMilliseconds(VELMORA_STARTUP_PROBE);
            else
                floor = startupMilliseconds(VELMORA_STARTUP_FLOOR);
        }
        if (velmora < 0 || floor < 0) {
            state.SkipWithError("a start-up program did not reach design mode");
            return;
        }
        rounds.figure.push_back(velmora * 1000);
        rounds.floor.push_back(floor * 1000);
        velmoraFirst = !velmoraFirst;
    }
    velmora::bench::report(state, "the bare WebEngine program on the same template", rounds,
                           "the figure is the composer's window up to design mode, offscreen, without the "
                           "program's icon, translations, dictionaries and start message, and nothing painted yet");
}

} // namespace

BENCHMARK(BM_StartupToDesignMode)->Iterations(15)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

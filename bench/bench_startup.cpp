// Start-up speed: from process start to the blank template in design mode, for Velmora and for
// the least program the engine allows (the floor), started alternately. Reports both medians and
// their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void BM_StartupToDesignMode(benchmark::State& state)
{
    std::vector<double> floor;
    std::vector<double> velmora;
    startupMilliseconds(VELMORA_STARTUP_FLOOR); // warms the disk cache for both
    for (auto _ : state) {
        const double f = startupMilliseconds(VELMORA_STARTUP_FLOOR);
        const double v = startupMilliseconds(VELMORA_STARTUP_PROBE);
        if (f < 0 || v < 0) {
            state.SkipWithError("a start-up program did not reach design mode");
            return;
        }
        floor.push_back(f);
        velmora.push_back(v);
        state.SetIterationTime(v / 1000.0);
    }
    const double floorMedian = median(floor);
    const double velmoraMedian = median(velmora);
    state.counters["floor_ms"] = floorMedian;
    state.counters["velmora_ms"] = velmoraMedian;
    state.counters["ratio"] = velmoraMedian / floorMedian;
}

} // namespace

BENCHMARK(BM_StartupToDesignMode)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

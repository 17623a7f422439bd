#pragma once

// A figure and its floor, timed in alternating rounds inside one process so that a burst of
// load on a shared machine weighs on both sides of a ratio alike. Each benchmark iteration is
// one round: a block of calls of the figure and a block of calls of the floor (their order
// swapped every round). The spread over rounds goes into the benchmark's counters, which
// tools/bench-table.py turns into the table printed at the end of `make bench`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace velmora::bench {

enum class Clock {
    // Processor time of this thread: other programs on the machine do not count.
    Thread,
    // Wall-clock time: for work done in other processes (the web engine, child programs).
    Wall,
};

inline double nowMicroseconds(Clock clock)
{
    if (clock == Clock::Wall)
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    const double median = values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    return {values.front(), median, values.back()};
}

// Microseconds per call of each side, one entry per round.
struct Rounds {
    std::vector<double> figure;
    std::vector<double> floor;
};

// Runs the rounds of one benchmark; `block` calls of each side per round.
template <class Figure, class Floor>
Rounds alternate(benchmark::State& state, int block, Clock clock, Figure&& figure, Floor&& floor)
{
    Rounds rounds;
    bool figureFirst = true;
    for (auto _ : state) {
        double figureTime = 0;
        double floorTime = 0;
        for (int side = 0; side < 2; ++side) {
            const bool runFigure = (side == 0) == figureFirst;
            const double start = nowMicroseconds(clock);
            for (int i = 0; i < block; ++i) {
                if (runFigure)
                    figure();
                else
                    floor();
            }
            (runFigure ? figureTime : floorTime) = (nowMicroseconds(clock) - start) / block;
        }
        rounds.figure.push_back(figureTime);
        rounds.floor.push_back(floorTime);
        figureFirst = !figureFirst;
    }
    return rounds;
}

// Rounds of one call a side, for work that is long on its own (starting a program, opening a
// menu on the screen): each call returns its milliseconds, negative when it failed. False when
// one failed, the rounds so far kept.
template <class Figure, class Floor>
bool alternateSingleCalls(benchmark::State& state, Rounds& rounds, Figure&& figure, Floor&& floor)
{
    bool figureFirst = true;
    for (auto _ : state) {
        double figureTime = 0;
        double floorTime = 0;
        for (int side = 0; side < 2; ++side) {
            if ((side == 0) == figureFirst)
                figureTime = figure();
            else
                floorTime = floor();
        }
        if (figureTime < 0 || floorTime < 0)
            return false;
        rounds.figure.push_back(figureTime * 1000);
        rounds.floor.push_back(floorTime * 1000);
        figureFirst = !figureFirst;
    }
    return true;
}

// Puts the spread of both sides and of their ratio (round by round) into the counters, and
// names the floor in the label; `note` adds what the reader must know of the floor (whether it
// is a lower bound, how far its pixels are from the figure's). The rounds hold microseconds, or
// what `unit` names ("kB" for memory).
inline void report(benchmark::State& state, const std::string& floorName, const Rounds& rounds,
                   const std::string& note = {}, const std::string& unit = "us")
{
    std::vector<double> ratios;
    for (size_t i = 0; i < rounds.figure.size() && i < rounds.floor.size(); ++i) {
        if (rounds.floor[i] > 0)
            ratios.push_back(rounds.figure[i] / rounds.floor[i]);
    }
    const Spread figure = spreadOf(rounds.figure);
    const Spread floor = spreadOf(rounds.floor);
    const Spread ratio = spreadOf(ratios);
    state.counters["figure_" + unit + "_min"] = figure.min;
    state.counters["figure_" + unit + "_median"] = figure.median;
    state.counters["figure_" + unit + "_max"] = figure.max;
    state.counters["floor_" + unit + "_min"] = floor.min;
    state.counters["floor_" + unit + "_median"] = floor.median;
    state.counters["floor_" + unit + "_max"] = floor.max;
    state.counters["ratio_min"] = ratio.min;
    state.counters["ratio_median"] = ratio.median;
    state.counters["ratio_max"] = ratio.max;
    state.counters["rounds"] = static_cast<double>(ratios.size());
    state.SetLabel("floor: " + floorName + (note.empty() ? "" : "; " + note));
}

} // namespace velmora::bench

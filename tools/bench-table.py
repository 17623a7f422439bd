#!/usr/bin/env python3
"""Prints one table of every benchmark figure from the JSON files that the benchmarks wrote.

A figure timed beside its floor (bench/SideBySide.h) shows the floor, the ratio round by round
and both times (or sizes, for memory) as min/median/max over the rounds of one process (one
value where there was one round). A figure without a floor shows its own time over its
repetitions.
"""
import json
import re
import sys
from collections import OrderedDict


def spread(values):
    values = sorted(values)
    n = len(values)
    median = values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2
    return values[0], median, values[-1]


def time_text(low, mid, high, rounds=2):
    def one(us):
        if us >= 100000:
            return "%.0fms" % (us / 1000)
        if us >= 1000:
            return "%.1fms" % (us / 1000)
        if us >= 10:
            return "%.0fus" % us
        return "%.2fus" % us
    # One round has no spread to show.
    return one(mid) if rounds < 2 else "%s/%s/%s" % (one(low), one(mid), one(high))


def size_text(low, mid, high, rounds=2):
    def one(kb):
        return "%.1fMB" % (kb / 1024) if kb >= 10240 else "%.0fkB" % kb
    return one(mid) if rounds < 2 else "%s/%s/%s" % (one(low), one(mid), one(high))


def ratio_text(low, mid, high, rounds=2):
    return "%.2f" % mid if rounds < 2 else "%.2f/%.2f/%.2f" % (low, mid, high)


# Fields of a run that are not the benchmark's own counters.
KNOWN_FIELDS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
                "bytes_per_second", "items_per_second", "label", "error_occurred", "error_message",
                "aggregate_name", "aggregate_unit"}

TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def rows_of(path):
    program = path.rsplit("/", 1)[-1].rsplit(".", 1)[0]
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as error:
        # A program that ended half-way leaves no or half a file: its row says so, the rest show.
        yield (program, "-", "FAILED: no readable results (%s)" % error, "", "", "")
        return
    plain = OrderedDict()
    for run in data.get("benchmarks", []):
        if run.get("run_type") != "iteration" or run.get("error_occurred"):
            if run.get("error_occurred"):
                yield (program, run["name"], "FAILED: " + run.get("error_message", ""), "", "", "")
            continue
        # The fixed round counts and the clock are the same for every row of a benchmark.
        name = re.sub(r"/(iterations:\d+|real_time|manual_time)", "", run.get("run_name", run["name"]))
        if "ratio_median" in run:
            label = run.get("label", "")
            floor = label[len("floor: "):] if label.startswith("floor: ") else label
            rounds = run.get("rounds", 2)
            unit, text = ("kB", size_text) if "figure_kB_median" in run else ("us", time_text)
            side = lambda name: [run["%s_%s_%s" % (name, unit, k)] for k in ("min", "median", "max")]
            yield (program, name, floor,
                   ratio_text(run["ratio_min"], run["ratio_median"], run["ratio_max"], rounds),
                   text(*side("figure"), rounds), text(*side("floor"), rounds))
        else:
            entry = plain.setdefault(name, ([], {}))
            entry[0].append(run["real_time"] * TO_US.get(run.get("time_unit", "ns"), 1e-3))
            entry[1].update({k: v for k, v in run.items() if k not in KNOWN_FIELDS and isinstance(v, (int, float))})
    for name, (times, counters) in plain.items():
        if name.endswith("Floor") and name[:-len("Floor")] in plain:
            continue
        note = "".join("; %s=%g" % item for item in sorted(counters.items()))
        floor = plain.get(name + "Floor")
        if floor:
            # Timed in runs of their own, not round by round: one ratio of the medians.
            ratio = spread(times)[1] / spread(floor[0])[1]
            yield (program, name, name + "Floor (timed apart: ratio of medians)" + note, "%.2f" % ratio,
                   time_text(*spread(times), len(times)), time_text(*spread(floor[0]), len(floor[0])))
        else:
            yield (program, name, "(no floor)" + note, "-", time_text(*spread(times), len(times)), "-")


def main(paths):
    rows = [row for path in paths for row in rows_of(path)]
    header = ("program", "figure", "floor", "ratio min/med/max", "figure min/med/max", "floor min/med/max")
    # The floor column holds notes too; it is printed last so that long ones do not push the rest.
    order = (0, 1, 3, 4, 5, 2)
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    for row in [header] + rows:
        print("  ".join(str(row[i]).ljust(widths[i]) if i != 2 else str(row[i]) for i in order).rstrip())
    return 1 if any(row[2].startswith("FAILED") for row in rows) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

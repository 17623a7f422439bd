#!/bin/sh
# Runs every benchmark program of bench/ headless, then prints one table of all their figures
# with their floors. Exits non-zero when a benchmark program fails. The benchmarks that start the
# real program start an X server of their own on the first free display, or on
# VELMORA_BENCH_DISPLAY (":71") when it is set.
set -eu
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
failed=0
for b in "$build"/bench/bench_*; do
    # CMake keeps bench_*_autogen folders beside the programs.
    [ -f "$b" ] && [ -x "$b" ] || continue
    name=$(basename "$b")
    echo "== $name"
    if ! "$b" --benchmark_out="$results/$name.json" --benchmark_out_format=json; then
        echo "!! $name failed"
        failed=1
    fi
done
echo
echo "== all figures (times per call; min/median/max over the rounds of one process)"
python3 "$(dirname "$0")/bench-table.py" "$results"/*.json || failed=1
exit $failed

#!/bin/sh
# Runs the whole suite headless: Qt's offscreen platform, no display needed.
set -eu
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
# WebEngine's renderer sandbox cannot start as root; ordinary users keep it.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
# Sanitizer builds: the Chromium inside Qt WebEngine frees some of its own objects with a
# mismatched size and keeps others to the end; neither is ours, and both would stop every run of
# the editor tests. Our own leaks are still reported.
export ASAN_OPTIONS="${ASAN_OPTIONS:-new_delete_type_mismatch=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-suppressions.txt}"
exec ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"

#!/bin/sh
# Runs the whole suite headless: Qt's offscreen platform, no display needed.
set -eu
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
# WebEngine's renderer sandbox cannot start as root; ordinary users keep it.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)"

#!/bin/sh
# Makes the README's pictures in docs/ again, after the look of the program has changed:
#     tools/make-screenshots.sh [display number]
# It builds the screenshot program into build/, starts a private Xvfb server with the openbox
# window manager on the display (99 unless given) and lets the program save its pictures.
set -eu

cd "$(dirname "$0")/.."
display=":${1:-99}"

if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build -j5 --target velmora_screenshots

if [ -e "/tmp/.X11-unix/X${display#:}" ]; then
    echo "display $display is in use; give another number" >&2
    exit 1
fi

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp &
xvfb=$!
openbox=""
# openbox goes first, so that it does not see its server vanish.
trap 'if [ -n "$openbox" ]; then kill "$openbox"; wait "$openbox" || true; fi; kill "$xvfb"' EXIT INT TERM

# The server is up when it answers; openbox is up once it has claimed the root window.
until DISPLAY="$display" xdpyinfo >/dev/null 2>&1; do sleep 0.1; done
DISPLAY="$display" openbox &
openbox=$!
until DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    sleep 0.1
done

mkdir -p docs
DISPLAY="$display" QT_QPA_PLATFORM=xcb build/tools/screenshots/velmora_screenshots docs

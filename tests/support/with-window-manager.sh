#!/bin/sh
# Runs a command on the X server of $DISPLAY under the openbox window manager, as on a desktop:
#     xvfb-run -a tests/support/with-window-manager.sh <command> [arguments]
# openbox starts first and is stopped once the command has ended; the command's status is kept.
set -u

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null; wait "$wm" 2>/dev/null' EXIT INT TERM

# openbox is up once it has claimed the root window; it is given ten seconds.
waited=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if [ "$waited" -ge 100 ] || ! kill -0 "$wm" 2>/dev/null; then
        echo "openbox did not start on $DISPLAY" >&2
        exit 1
    fi
    sleep 0.1
    waited=$((waited + 1))
done

"$@"

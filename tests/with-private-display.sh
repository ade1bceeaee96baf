#!/usr/bin/env bash
# Runs a command on an X display of its own: a private Xvfb on a display number it finds free itself,
# gone when the command ends. Tests that move windows and the pointer run this way, so they can run
# beside each other.
#
#   tests/with-private-display.sh <command> [arguments...]
set -uo pipefail

folder="$(mktemp -d)"
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$folder"
}
trap cleanup EXIT

mkfifo "$folder/display"
# -noreset: a server whose last client leaves would otherwise reset and refuse connections meanwhile.
# -extension GLX: nothing here draws through OpenGL, and without it the server starts quicker (it loads
# no GL driver), which every test that runs this way pays once.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -extension GLX 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
if ! read -r number <"$folder/display" || [ -z "$number" ]; then
    echo "$0: Xvfb did not start" >&2
    exit 1
fi
DISPLAY=":$number" "$@"

#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, and runs every test.
# --sanitize (or MARROWDALE_SANITIZE=1): builds into build-sanitize/ with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the suite there. Other arguments go to ctest.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

sanitize="${MARROWDALE_SANITIZE:-0}"
arguments=()
for argument in "$@"; do
    if [ "$argument" = "--sanitize" ]; then
        sanitize=1
    else
        arguments+=("$argument")
    fi
done
set -- "${arguments[@]+"${arguments[@]}"}"

./tools/install-deps.sh
if [ "$sanitize" = "1" ]; then
    export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
    if [ ! -f build-sanitize/CMakeCache.txt ]; then
        cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARROWDALE_SANITIZE=ON >/dev/null
    fi
    cmake --build build-sanitize --parallel "$(nproc)"
    # Every finding fails its test; only the system toolkit libraries' own leaks are let through. The
    # crash signals stay with the game's own crash handler, which the crash tests exercise.
    export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizer/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    cd build-sanitize
else
    ./tools/build.sh
    cd build
fi

# One test a processor; tests that mostly wait (tests/TestGroups.cmake) run beside them in a few more places.
# Sanitized, those tests keep the processor busy as well, so they get no extra places there.
processors="$(nproc)"
waiting_places=$((processors / 2))
if [ "$sanitize" = "1" ]; then
    waiting_places=0
fi
printf '{"version": {"major": 1, "minor": 0}, "local": [{"cpus": [{"id": "0", "slots": %d}]}]}\n' \
    "$processors" >ctest-resources.json
parallel=(-j "$((processors + waiting_places))" --resource-spec-file ctest-resources.json)

# The wx parts need a display: run the whole suite inside one private X server.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure "${parallel[@]}" "$@"
fi
exec ctest --output-on-failure "${parallel[@]}" "$@"

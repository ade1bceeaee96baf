#!/usr/bin/env bash
# Measures the game's start and its main menu at rest beside two reference programs, in the same
# run on the same private X display, each pinned to the same two cores (taskset -c 0,1), their runs
# taking turns so that a change in the machine's load falls on both:
#   - launch -> window mapped: the game (warm: graphics cache built, calibration settled) and the
#     desktop nonogram of Debian's sgt-puzzles (pattern);
#   - launch -> first screen drawn: the game, by its own start timeline (milliseconds since the
#     process was made);
#   - processor use at rest: the game's main menu (a returning player, no box in front), the menu
#     of Debian's ltris (an SDL 1.2 game) and pattern waiting for a click.
# Each figure is printed as the median and the worst of its runs. A reference program that is not
# installed is said so; the game's figures come all the same (tools/install-deps.sh installs both).
# The window's mapping is seen by tools/measure-mapwait.c (compiled on the way), which starts the
# program and listens on the root window.
#
#   tools/measure-start.sh [build folder] [runs, default 7] [seconds of processor measurement, default 10]
#
# MEASURE_START_CPU_RUNS: the runs of each processor measurement (default 3).
# The game program is the build's; MEASURE_IDLE_PROGRAM names another one in its bin/game folder.
# MEASURE_START_BEFORE names an older copy in the same folder (e.g. marrowdale-before), measured in
# turn with the game on the same data, so that a change's before and after come from one run.
#
# Targets: the game's window mapped no later than pattern's; its first screen under 0.5 s on a quiet
# machine; its main menu under 3 % of one core.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=tools/measure-common.sh
. "$root/tools/measure-common.sh"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-7}"
seconds="${3:-10}"
cpu_runs="${MEASURE_START_CPU_RUNS:-3}"
program="$build/bin/game/${MEASURE_IDLE_PROGRAM:-marrowdale}"
seeder="$build/bin/SeedPlayer"
[ -x "$program" ] || { echo "$0: $program is missing; build the target game first" >&2; exit 1; }
before="${MEASURE_START_BEFORE:+$build/bin/game/$MEASURE_START_BEFORE}"
[ -z "$before" ] || [ -x "$before" ] || { echo "$0: $before is missing" >&2; exit 1; }

measure_on_private_display "$build" "$runs" "$seconds"

make_measure_home
mapwait="$home/measure-mapwait"
cc -O2 -o "$mapwait" "$root/tools/measure-mapwait.c" -lX11 ||
    { echo "$0: cannot compile tools/measure-mapwait.c (a C compiler and libx11-dev)" >&2; exit 1; }

# The reference programs where Debian puts them (the nonogram's name has changed between releases).
find_program() {
    local candidate
    for candidate in "$@"; do
        [ -x "$candidate" ] && { echo "$candidate"; return 0; }
    done
    return 0
}
pattern="$(find_program /usr/games/pattern /usr/games/sgt-pattern)"
ltris="$(find_program /usr/games/ltris)"

# Starts a program pinned to the two cores through the mapping watcher and waits for its first
# window: leaves the milliseconds from launch to the mapping in $mapped, the program's process id
# in $pid and the watcher's in $watcher.
start_mapped() {
    local out="$home/mapwait.txt"
    rm -f "$out"
    "${in_measure_home[@]}" MARROWDALE_HEADLESS=1 taskset -c 0,1 "$mapwait" "$@" >"$out" 2>"$home/output.txt" &
    watcher=$!
    for _ in $(seq 1 3000); do
        if grep -q "^mapped" "$out" 2>/dev/null; then
            read -r _ mapped _ pid <"$out"
            return 0
        fi
        if grep -q "^ended" "$out" 2>/dev/null || ! kill -0 "$watcher" 2>/dev/null; then
            echo "$0: $1 ended before showing a window:" >&2
            cat "$home/output.txt" >&2
            exit 1
        fi
        sleep 0.01
    done
    echo "$0: no window of $1 after 30 s" >&2
    exit 1
}

stop_mapped() {
    kill -TERM "$pid" 2>/dev/null || true
    wait "$watcher" 2>/dev/null || true
}

# Waits for a line of the game's log.
wait_for_line() {
    for _ in $(seq 1 3000); do
        grep -q "$1" "$log" 2>/dev/null && return 0
        sleep 0.01
    done
    echo "$0: no \"$1\" in the game's log after 30 s" >&2
    exit 1
}

# Starts the game (or the program given) to its main menu and waits until the loading screen has
# done its work.
start_game() {
    rm -f "$log"
    start_mapped "${1:-$program}"
    wait_for_line "Loading screen done"
}

# The game's own figure for a step of its start ("Start-up: <step> at <n> ms").
start_step() { sed -n "s/^.*Start-up: $1 at \([0-9]*\) ms$/\1/p" "$log" | head -n 1; }

# Median and worst of the numbers given, one decimal.
median_worst() {
    [ $# -gt 0 ] || { printf "%8s %8s" - -; return 0; }
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%8.1f %8.1f", m, v[NR] }'
}

median() { median_worst "$@" | awk '{ print $1 }'; }

if [ -x "$seeder" ]; then
    "${in_measure_home[@]}" "$seeder" "$build/bin/ui" Ottilie 32x32 >/dev/null
else
    echo "note: $seeder is missing (target SeedPlayer): the main menu is measured behind the new player's box"
fi

# Unmeasured: the first start builds the graphics cache, the second settles the calibration; the
# nonogram's first start reads its fonts and themes into the caches.
for copy in "$program" $before; do
    for _ in 1 2; do
        start_game "$copy"
        stop_mapped
    done
done
if [ -n "$pattern" ]; then
    start_mapped "$pattern"
    stop_mapped
fi

game_mapped=()
game_first=()
before_mapped=()
before_first=()
pattern_mapped=()
for _ in $(seq 1 "$runs"); do
    if [ -n "$before" ]; then
        start_game "$before"
        before_mapped+=("$mapped")
        before_first+=("$(start_step "first screen")")
        stop_mapped
    fi
    start_game
    game_mapped+=("$mapped")
    game_first+=("$(start_step "first screen")")
    steps="$(sed -n 's/^.*Start-up: \(.*\) at \([0-9]*\) ms$/    \2 ms  \1/p' "$log")"
    stop_mapped
    if [ -n "$pattern" ]; then
        start_mapped "$pattern"
        pattern_mapped+=("$mapped")
        stop_mapped
    fi
done

game_menu=()
before_menu=()
ltris_menu=()
pattern_idle=()
for _ in $(seq 1 "$cpu_runs"); do
    if [ -n "$before" ]; then
        start_game "$before"
        sleep 3
        before_menu+=("$(share_of_core "$pid" "$seconds")")
        stop_mapped
    fi
    start_game
    # The professor's greeting and the first fades settle first.
    sleep 3
    game_menu+=("$(share_of_core "$pid" "$seconds")")
    stop_mapped
    if [ -n "$ltris" ]; then
        start_mapped "$ltris"
        sleep 2
        ltris_menu+=("$(share_of_core "$pid" "$seconds")")
        stop_mapped
    fi
    if [ -n "$pattern" ]; then
        start_mapped "$pattern"
        sleep 1
        pattern_idle+=("$(share_of_core "$pid" "$seconds")")
        stop_mapped
    fi
done

missing() { echo "       not installed (Debian package $1; tools/install-deps.sh)"; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg); pinned to cores 0,1; $runs start runs, $cpu_runs x $seconds s at rest"
echo "                                              median    worst"
[ -z "$before" ] || echo "launch -> window mapped, before (ms)      $(median_worst "${before_mapped[@]}")"
echo "launch -> window mapped, game (ms)        $(median_worst "${game_mapped[@]}")"
if [ -n "$pattern" ]; then
    echo "launch -> window mapped, pattern (ms)     $(median_worst "${pattern_mapped[@]}")"
    awk -v g="$(median "${game_mapped[@]}")" -v p="$(median "${pattern_mapped[@]}")" \
        'BEGIN { printf "  game / pattern, medians:                   %.2f (target at most 1.00)\n", g / p }'
else
    echo "launch -> window mapped, pattern:"
    missing sgt-puzzles
fi
[ -z "$before" ] || echo "launch -> first screen drawn, before (ms) $(median_worst "${before_first[@]}")"
echo "launch -> first screen drawn, game (ms)   $(median_worst "${game_first[@]}") (target under 500 on a quiet machine)"
[ -z "$before" ] || echo "main menu at rest, before (% of a core)   $(median_worst "${before_menu[@]}")"
echo "main menu at rest, game (% of a core)     $(median_worst "${game_menu[@]}") (target under 3)"
if [ -n "$ltris" ]; then
    echo "menu at rest, ltris (% of a core)         $(median_worst "${ltris_menu[@]}")"
else
    echo "menu at rest, ltris:"
    missing ltris
fi
if [ -n "$pattern" ]; then
    echo "waiting for a click, pattern (% of a core)$(median_worst "${pattern_idle[@]}")"
else
    echo "waiting for a click, pattern:"
    missing sgt-puzzles
fi
echo
echo "the game's start timeline in its last run (milliseconds since the process was made):"
echo "$steps"

#!/usr/bin/env bash
# Measures what the game costs a machine: the time from start to the first drawn screen (the loading
# window), on a first start with nothing cached and on later starts, the processor time the game
# uses while it shows a static screen (the engine test screen), the main menu with its clouds and
# the volcano's smoke moving, and a level waiting for input (a 32 x 32 board at 1024 x 768, the
# player made by SeedPlayer), and the memory of the menu and the level, resident at rest and at its
# peak (which counts the loading as well), the level's by owner
# (resident memory by mapping, and the heap by the game's own count: pictures by resource script,
# decoded sound, the rest of the heap).
# It runs the built game headless on a private X display (tests/with-private-display.sh), with a
# fresh home folder of its own.
#
#   tools/measure-idle.sh [build folder] [seconds of processor measurement, default 20] [game program]
#
# The game program defaults to the build's; another one (an older copy beside it, e.g.
# build/bin/game/marrowdale-old) is measured on the same data, for a figure beside its reference.
#
# MEASURE_IDLE_PROGRAM names such a program in the build's bin/game folder instead.
#
# Targets: under 2 % of one core at a static screen, under 5 % at the main menu, under 3 % at a
# level waiting for input; the memory a level keeps at rest (resident, not the peak of its loading)
# under 128 MB; start to first screen under 0.5 s once the graphics cache and the calibration have
# settled, under 1 s on the very first start.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=tools/measure-common.sh
. "$root/tools/measure-common.sh"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-20}"
program="${3:-$build/bin/game/${MEASURE_IDLE_PROGRAM:-marrowdale}}"
seeder="$build/bin/SeedPlayer"
[ -x "$program" ] || { echo "$0: $program is missing; build the target game first" >&2; exit 1; }

measure_on_private_display "$build" "$seconds" "$program"

make_measure_home

# Starts the game (arguments: the game's own) and waits for its first drawn screen; leaves the
# milliseconds it took in $elapsed and the game's process id in $game.
start_game() {
    rm -f "$log"
    local started
    started="$(now_ms)"
    "${in_measure_home[@]}" MARROWDALE_HEADLESS=1 MARROWDALE_MEMORY_REPORT=1 "$program" "$@" >"$home/output.txt" 2>&1 &
    game=$!
    for _ in $(seq 1 3000); do
        if grep -q "First screen drawn" "$log" 2>/dev/null; then
            elapsed=$(($(now_ms) - started))
            return 0
        fi
        if ! kill -0 "$game" 2>/dev/null; then
            echo "$0: the game ended before its first screen:" >&2
            cat "$home/output.txt" >&2
            exit 1
        fi
        sleep 0.01
    done
    echo "$0: no first screen after 30 s" >&2
    exit 1
}

# Waits for a line of the log (the first screen is up already).
wait_for_line() {
    for _ in $(seq 1 3000); do
        grep -q "$1" "$log" 2>/dev/null && return 0
        sleep 0.01
    done
    echo "$0: no \"$1\" after 30 s" >&2
    exit 1
}

# The processor's share of one core, in percent, that the game uses over the measurement.
measure_share() { share_of_core "$game" "$seconds"; }

# The steps of the start so far, as the game logged them ("Start-up: <step> at <n> ms").
start_steps() {
    sed -n 's/^.*Start-up: \(.*\) at \([0-9]*\) ms$/    \2 ms  \1/p' "$log"
}

# The peak resident memory of the game so far, in MB: at a level this counts its loading too (the
# pictures built at a new scale, the files decoded for them), not only what the level keeps.
peak_mb() { awk '/^VmHWM:/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }

# The resident memory of the game now, in MB: at a level at rest, what the level keeps.
resident_mb() { awk '/^VmRSS:/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }

# The resident memory of the game now, in MB, by what holds it: the game program's own code and
# data, the toolkit's libraries (wxWidgets, GTK, GLib, Pango, cairo, X), the other libraries, and
# the anonymous memory (heap and buffers: pictures, screen buffers, sound, caches).
memory_by_owner() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "" ; next }
        /^Rss:/ {
            kb = $2
            if (name ~ /marrowdale$/) owner = "game program"
            else if (name ~ /lib(wx_|gtk|gdk|glib|gobject|gio|pango|cairo|harfbuzz|fontconfig|freetype|X|xcb|atk|epoxy)/) owner = "toolkit libraries"
            else if (name ~ /\.so/) owner = "other libraries"
            else if (name == "" || name ~ /^\[(heap|stack|anon)/) owner = "anonymous (heap, pictures, sound)"
            else owner = "other mapped files"
            sum[owner] += kb; total += kb
        }
        END {
            for (o in sum) printf "    %6.1f MB  %s\n", sum[o] / 1024, o
            printf "    %6.1f MB  resident in all\n", total / 1024
        }' "/proc/$1/smaps"
}

# The game's last report of its memory by owner (MARROWDALE_MEMORY_REPORT, written every 5 s): the
# pictures by resource script, the decoded sound and the C heap.
memory_report() {
    awk '/Memory by owner:.*pictures in all/ { n = 0 }
         /Memory by owner:/ { sub(/^.*Memory by owner: /, ""); block[n++] = $0 }
         END { for (i = 0; i < n; i++) print "    " block[i] }' "$log"
}

stop_game() {
    kill -TERM "$game"
    wait "$game" || true
}

start_game --start-screen test
cold=$elapsed
cold_steps="$(start_steps)"
stop_game
start_game --start-screen test
second=$elapsed
second_steps="$(start_steps)"
stop_game
start_game --start-screen test
warm=$elapsed
warm_steps="$(start_steps)"
wait_for_line "Test screen entered"
# The first second belongs to the fade; measure the screen as it stands.
sleep 1
static="$(measure_share)"
stop_game
start_game
wait_for_line "Loading screen done"
loading_steps="$(start_steps)"
# The professor's greeting and the first fades settle first. Without a player yet, the menu stands
# behind the new player's box.
sleep 3
menu="$(measure_share)"
menu_peak="$(peak_mb "$game")"
menu_resident="$(resident_mb "$game")"
menu_report="$(memory_report)"
stop_game

player_menu="-"
level="-"
level_peak="-"
level_resident="-"
level_owners=""
if [ -x "$seeder" ]; then
    seeded="$("${in_measure_home[@]}" "$seeder" "$build/bin/ui" Ottilie 32x32)"
    # The main menu as a returning player sees it: no box in front of the sky.
    start_game
    wait_for_line "Loading screen done"
    sleep 3
    player_menu="$(measure_share)"
    stop_game
    # The first start builds the board's pictures at the level's scale; the second is measured.
    start_game --start-screen s41_regular --screen-size 1024x768
    wait_for_line "Loading screen done"
    sleep 8
    stop_game
    start_game --start-screen s41_regular --screen-size 1024x768
    wait_for_line "Loading screen done"
    # The fade, the board's sweep and the hints' first showing are over by then.
    sleep 8
    level="$(measure_share)"
    level_peak="$(peak_mb "$game")"
    level_resident="$(resident_mb "$game")"
    level_owners="$(memory_by_owner "$game")"
    level_report="$(memory_report)"
    stop_game
fi

echo "start to first screen, first start (nothing cached):  ${cold} ms"
echo "start to first screen, second start:                  ${second} ms"
echo "start to first screen, settled (third start):         ${warm} ms"
echo "processor use at the static test screen over ${seconds} s:    ${static} % of one core (target under 2)"
echo "processor use at the main menu, new player's box, ${seconds} s: ${menu} % of one core"
echo "processor use at the main menu over ${seconds} s:             ${player_menu} % of one core (target under 5)"
echo "processor use at a level waiting for input over ${seconds} s: ${level} % of one core (target under 3; ${seeded:-no SeedPlayer})"
echo "memory at the main menu:            ${menu_resident} MB resident at rest, ${menu_peak} MB at its peak"
echo "memory at the level at rest:        ${level_resident} MB resident (target under 128)"
echo "peak memory up to the level:        ${level_peak} MB (its loading too)"
echo "memory at the level by owner:"
echo "$level_owners"
echo "the level's heap by owner (the game's own count):"
echo "${level_report:-}"
echo "the main menu's heap by owner (new player's box):"
echo "$menu_report"
echo
echo "steps of the first start (milliseconds since the process was made, at the end of each step):"
echo "$cold_steps"
echo "steps of the second start:"
echo "$second_steps"
echo "steps of the settled start:"
echo "$warm_steps"
echo "steps of the start to the main menu (the loading screen's builds after its first screen):"
echo "$loading_steps"

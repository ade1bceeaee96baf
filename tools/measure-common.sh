# What the measuring scripts (tools/measure-idle.sh, tools/measure-start.sh) share: a private X
# display, a fresh home folder of their own, the game's environment in it, and the processor share
# of a process. Sourced, not run.

measure_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Runs the calling script again (with the same arguments) on an X display of its own, unless it
# already runs on one.
measure_on_private_display() {
    if [ -z "${MEASURE_PRIVATE_DISPLAY:-}" ]; then
        exec env MEASURE_PRIVATE_DISPLAY=1 "$measure_root/tests/with-private-display.sh" "$0" "$@"
    fi
}

# Makes the fresh home folder ($home, removed when the script ends) with the game's folders in it;
# the game's main log is $log, every line of which reaches the file at once, so the script can
# follow the game.
make_measure_home() {
    home="$(mktemp -d)"
    trap 'rm -rf "$home"' EXIT
    mkdir -p "$home/config" "$home/data/marrowdale" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    : >"$home/data/marrowdale/flushnow.txt"
    log="$home/data/marrowdale/mainlog.txt"
    set_measure_environment
}

# The environment that runs a command (the game, a reference program, the player seeder) in the
# fresh home folder, with no sound device and no accessibility bus: "${in_measure_home[@]}" <command>.
# An array, not a function, so that a command started in the background is the process behind $!.
set_measure_environment() {
    in_measure_home=(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
        XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1)
}

now_ms() { date +%s%3N; }

# Processor ticks (user + system) the process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The processor's share of one core, in percent, that a process (first argument) uses over the
# next seconds (second argument).
share_of_core() {
    local before after
    before="$(cpu_ticks "$1")"
    sleep "$2"
    after="$(cpu_ticks "$1")"
    awk -v used=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$2" \
        'BEGIN { printf "%.1f", used * 100.0 / hz / s }'
}

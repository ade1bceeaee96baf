#!/usr/bin/env bash
# Builds every fuzz target (clang and libFuzzer, into build-fuzz/) and runs each over its seeds in
# fuzz/seeds/<target>/ for a few seconds, several at once. A target fails when it no longer builds,
# has no seeds, finds something, ends before its time (it stopped at an input instead of fuzzing) or
# leaves files in the temporary folder. Prints one line per target: runs, coverage, result.
#
#   tools/fuzz-check.sh [seconds per target, default 5] [targets at once, default the processor count]
#
# The inputs a run finds go to a scratch corpus, never into fuzz/seeds/. MARROWDALE_FUZZ_KEEP=<folder>
# keeps each target's log and findings there.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-5}"
jobs="${2:-$(nproc)}"
./tools/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"

if [ ! -f build-fuzz/CMakeCache.txt ]; then
    # Warnings are the ordinary build's business; this one is built with another compiler. Light
    # optimisation and line tables only: the build is most of this step's cost, and a finding still
    # names its lines.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DMARROWDALE_FUZZ=ON -DMARROWDALE_BUILD_TESTS=OFF -DMARROWDALE_WERROR=OFF >/dev/null
fi
cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_targets

mapfile -t targets <build-fuzz/fuzz/fuzz-targets.txt
work="$(mktemp -d "${TMPDIR:-/tmp}/marrowdale-fuzz-check-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# One target: its own temporary folder (which must be empty afterwards) and a scratch corpus that
# starts empty, the seeds read beside it.
run_target() {
    local target="$1" place="$work/$1"
    mkdir -p "$place/tmp" "$place/corpus" "$place/findings"
    local seeds="fuzz/seeds/$target"
    local status=0
    if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
        echo "no seeds in $seeds" >"$place/log"
        echo "no-seeds" >"$place/result"
        return
    fi
    TMPDIR="$place/tmp" ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" \
        nice -n 5 "build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$place/findings/" "$place/corpus" "$seeds" >"$place/log" 2>&1 ||
        status=$?
    local result=ok
    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$place/findings")" ]; then
        result="finding(exit $status)"
    elif [ -n "$(ls -A "$place/tmp")" ]; then
        result="left-files"
    elif ! grep -q "^Done [0-9]* runs in" "$place/log"; then
        result="stopped"
    fi
    echo "$result" >"$place/result"
}

running=0
for target in "${targets[@]}"; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

failed=0
printf '%-28s %10s %8s %8s  %s\n' target runs cov ft result
for target in "${targets[@]}"; do
    place="$work/$target"
    log="$place/log"
    runs="$(sed -n 's/^Done \([0-9]*\) runs in.*/\1/p' "$log" | tail -n 1)"
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)"
    ft="$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2 || true)"
    result="$(cat "$place/result" 2>/dev/null || echo missing)"
    printf '%-28s %10s %8s %8s  %s\n' "$target" "${runs:--}" "${cov:--}" "${ft:--}" "$result"
    if [ "$result" != ok ]; then
        failed=1
        echo "---- $target:" >&2
        tail -n 40 "$log" >&2 || true
    fi
    if [ -n "${MARROWDALE_FUZZ_KEEP:-}" ]; then
        mkdir -p "$MARROWDALE_FUZZ_KEEP/$target"
        cp -r "$log" "$place/findings" "$MARROWDALE_FUZZ_KEEP/$target/"
    fi
done
exit "$failed"

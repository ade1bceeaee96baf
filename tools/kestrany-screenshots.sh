#!/usr/bin/env bash
# Takes screenshots of the crash-report dialog in English and in German, each in a private X server.
#
#   tools/kestrany-screenshots.sh <output folder> [build folder]
#
# Writes kestrany-english.png and kestrany-german.png. The language is chosen the way a player's system chooses
# it, through LANG (German locale data need not be installed). The build folder defaults to ./build.
set -euo pipefail

# Inside the X server: starts the dialog, waits until its window can be grabbed, grabs it, ends it.
if [ "${1:-}" = "--grab" ]; then
    program="$2" work="$3" picture="$4"
    "$program" -v=1.402 -a=marrowdale "-c=$work/crashdump.dmp" -n=Marrowdale "-l=$work/main log.txt" \
        "-r=$work/crashreport.txt" &
    pid=$!
    grabbed=0
    for _ in $(seq 100); do
        if xwd -name Marrowdale -silent -out "$work/probe.xwd" 2>/dev/null; then
            # Once the window exists, give GTK a moment to finish drawing it.
            sleep 1
            xwd -name Marrowdale -silent -out "$work/dialog.xwd"
            convert "xwd:$work/dialog.xwd" "$picture"
            grabbed=1
            break
        fi
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ "$grabbed" = 1 ] || { echo "$0: the dialog did not appear" >&2; exit 1; }
    exit 0
fi

if [ $# -lt 1 ]; then
    echo "usage: $0 <output folder> [build folder]" >&2
    exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
output="$(mkdir -p "$1" && cd "$1" && pwd)"
build="$(cd "${2:-$root/build}" && pwd)"
program="$build/bin/kestrany/kestrany"
if [ ! -x "$program" ]; then
    echo "$0: $program is missing; build the kestrany target first" >&2
    exit 1
fi
for tool in xvfb-run xwd convert; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is needed (Debian: xvfb, x11-apps, imagemagick)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'signal 11 at 0x0\n' >"$work/crashdump.dmp"
printf 'Marrowdale 1.402 started\n' >"$work/main log.txt"
printf 'FATAL EXCEPTION: screenshot\n' >"$work/crashreport.txt"

for language in english:en_US.UTF-8 german:de_DE.UTF-8; do
    name="${language%%:*}"
    picture="$output/kestrany-$name.png"
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="${language#*:}" NO_AT_BRIDGE=1 \
        xvfb-run -a -s "-screen 0 640x600x24" "$root/tools/kestrany-screenshots.sh" --grab "$program" "$work" "$picture"
    echo "$picture"
done

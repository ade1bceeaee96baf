#!/usr/bin/env bash
# Takes screenshots of the crash-report dialog in English and in German, each in a private X server, and of the box
# that tells a failed send whose server answered with a header that cannot be read.
#
#   tools/kestrany-screenshots.sh <output folder> [build folder]
#
# Writes kestrany-english.png, kestrany-german.png, kestrany-english-failed.png and kestrany-german-failed.png. The
# language is chosen the way a player's system chooses it, through LANG (German locale data need not be installed).
# The build folder defaults to ./build. The failure boxes need python3 for a broken server on the loopback address.
set -euo pipefail

# Inside the X server: starts the dialog, waits until its window (or the window named by the fifth argument) can be
# grabbed, grabs it, ends it.
if [ "${1:-}" = "--grab" ]; then
    program="$2" work="$3" picture="$4" window="${5:-Marrowdale}"
    "$program" -v=1.402 -a=marrowdale "-c=$work/crashdump.dmp" -n=Marrowdale "-l=$work/main log.txt" \
        "-r=$work/crashreport.txt" &
    pid=$!
    grabbed=0
    for _ in $(seq 100); do
        if xwd -name "$window" -silent -out "$work/probe.xwd" 2>/dev/null; then
            # Once the window exists, give GTK a moment to finish drawing it.
            sleep 1
            xwd -name "$window" -silent -out "$work/dialog.xwd"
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

# A server that answers every request with a header line that never ends.
command -v python3 >/dev/null || { echo "$0: python3 is needed for the failure boxes" >&2; exit 1; }
python3 -c '
import socket, sys
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(4)
print(listener.getsockname()[1], flush=True)
while True:
    client, _ = listener.accept()
    request = b""
    while b"\r\n\r\n" not in request:
        request += client.recv(65536)
    head, body = request.split(b"\r\n\r\n", 1)
    length = [int(l.split(b":")[1]) for l in head.split(b"\r\n") if l.lower().startswith(b"content-length:")]
    received = len(body)
    while length and received < length[0]:
        received += len(client.recv(65536))
    try:
        client.sendall(b"HTTP/1.1 200 OK\r\nX-Endless: ")
        while True:
            client.sendall(b"h" * 65536)
    except OSError:
        client.close()
' >"$work/port" &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
for language in english:en_US.UTF-8:"Crash report failed" german:de_DE.UTF-8:"Fehlerbericht nicht gesendet"; do
    name="${language%%:*}"
    rest="${language#*:}"
    caption="${rest#*:}"
    picture="$output/kestrany-$name-failed.png"
    printf 'messages=%s\nname=Ann\nemail=ann@example.org\npress=send\nshow=%s\n' "$work/messages.txt" "$caption" \
        >"$work/driver.txt"
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="${rest%%:*}" NO_AT_BRIDGE=1 \
        KESTRANY_TEST_DRIVER="$work/driver.txt" KESTRANY_ENDPOINT="http://127.0.0.1:$(cat "$work/port")/" \
        xvfb-run -a -s "-screen 0 640x600x24" "$root/tools/kestrany-screenshots.sh" --grab "$program" "$work" \
        "$picture" "$caption"
    echo "$picture"
done

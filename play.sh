#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, and starts the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./tools/install-deps.sh
./tools/build.sh game

exec build/bin/game/marrowdale "$@"

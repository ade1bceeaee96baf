#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds, and starts the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

./tools/install-deps.sh
./tools/build.sh

if [ -x build/bin/game/marrowdale ]; then
    exec build/bin/game/marrowdale "$@"
fi
echo "The game program itself is not built yet: this step of the project provides its core services"
echo "(settings, logs, cipher, crash handling). They were built and can be checked with ./run-tests.sh."

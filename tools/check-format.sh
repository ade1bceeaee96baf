#!/usr/bin/env bash
# Fails, naming the files, when a C++ source the repository tracks is not laid out as .clang-format says.
# To mend: clang-format -i on the files named.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
./tools/install-deps.sh
findings="$(git ls-files -z '*.cpp' '*.h' |
    xargs -0 -P "$(nproc)" -n 64 clang-format --dry-run --Werror 2>&1 >/dev/null || true)"
if [ -n "$findings" ]; then
    echo "check-format: these files differ from .clang-format:" >&2
    printf '%s\n' "$findings" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/  \1/p' | sort -u >&2
    exit 1
fi
echo "check-format: $(git ls-files '*.cpp' '*.h' | wc -l) files laid out as .clang-format says"

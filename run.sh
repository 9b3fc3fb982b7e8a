#!/usr/bin/env bash
# Installs what is missing, builds an optimised game and starts it.
# Every argument is passed on to the game (see README for the options).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLITAIRE_TESTS=OFF >/dev/null
cmake --build build/release --parallel "$(nproc)" --target solitaire
exec build/release/app/desktop/solitaire "$@"

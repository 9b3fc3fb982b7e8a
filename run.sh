#!/usr/bin/env bash
# Installs what is missing, builds an optimised game and starts it.
# Every argument is passed on to the game (see README for the options).
#   ./run.sh --web [--port N] [--settings FILE]
# builds the page instead and serves it on localhost (web/serve.mjs).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLITAIRE_TESTS=OFF >/dev/null
if [[ ${1:-} == --web ]]; then
  shift
  ./tools/install-deps.sh tools/packages-web.txt
  cmake --build build/release --parallel "$(nproc)" --target art game_data >/dev/null
  web/build.sh --resources build/release/resources
  exec node web/serve.mjs --dir build/web/wasm/page "$@"
fi
cmake --build build/release --parallel "$(nproc)" --target solitaire
exec build/release/app/desktop/solitaire "$@"

#!/usr/bin/env bash
# Installs what building and playing need, builds an optimised game and starts it.
# Every argument is passed on to the game (see README for the options). The
# build's whole output is kept in build/release/build.log.
#   ./run.sh --web [--port N] [--settings FILE]
# builds the page instead and serves it on localhost (web/serve.mjs).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
build=build/release
log=$build/build.log
mkdir -p "$build"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLITAIRE_TESTS=OFF >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "run.sh: configuring the build failed (the whole output is in $log)" >&2
  exit 1
fi
if [[ ${1:-} == --web ]]; then
  shift
  ./tools/install-deps.sh tools/packages-web.txt
  cmake --build "$build" --parallel "$(nproc)" --target art game_data >>"$log" 2>&1
  web/build.sh --resources "$build/resources"
  exec node web/serve.mjs --dir build/web/wasm/page "$@"
fi
if ! cmake --build "$build" --parallel "$(nproc)" --target solitaire 2>&1 | ./tools/build-progress.sh "$log"; then
  grep -E -A 8 "error|FAILED" "$log" | head -n 60 >&2 || tail -n 40 "$log" >&2
  echo "run.sh: the build failed (the whole output is in $log)" >&2
  exit 1
fi
exec "$build/app/desktop/solitaire" "$@"

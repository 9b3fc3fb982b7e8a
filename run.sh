#!/usr/bin/env bash
# Installs what building and playing need, builds an optimised game and starts it.
# Every argument is passed on to the game (see README for the options). The
# build's whole output is kept in build/release/build.log.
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
if ! cmake --build "$build" --parallel "$(nproc)" --target solitaire 2>&1 | ./tools/build-progress.sh "$log"; then
  grep -E -A 8 "error|FAILED" "$log" | head -n 60 >&2 || tail -n 40 "$log" >&2
  echo "run.sh: the build failed (the whole output is in $log)" >&2
  exit 1
fi
exec "$build/app/desktop/solitaire" "$@"

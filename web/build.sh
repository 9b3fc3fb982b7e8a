#!/usr/bin/env bash
# Builds the page: the SDL libraries for WebAssembly (once, web/build-libs.sh),
# the art (a native build's artgen, unless --resources names generated art),
# then the game core with emscripten. The page lands in DIR/wasm/page.
#   web/build.sh [--dir DIR] [--resources DIR]     (default DIR: build/web)
# Exits 3 when emscripten is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/web resources=
while [[ $# -gt 0 ]]; do
  case $1 in
    --dir) dir=${2:?--dir needs a folder}; shift 2 ;;
    --resources) resources=${2:?--resources needs a folder}; shift 2 ;;
    *) echo "web/build.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
command -v emcmake >/dev/null || { echo "web/build.sh: emscripten is not installed (apt-get install emscripten)" >&2; exit 3; }
jobs=${SOLITAIRE_JOBS:-6}
# Debian's emscripten finds its JavaScript modules (acorn, ...) here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

SOLITAIRE_JOBS=$jobs web/build-libs.sh "$dir/libs"

if [[ -z $resources ]]; then
  echo "web/build.sh: drawing the art (native build in $dir/native)"
  cmake -S . -B "$dir/native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLITAIRE_TESTS=OFF >/dev/null
  cmake --build "$dir/native" --parallel "$jobs" --target art game_data >/dev/null
  resources=$dir/native/resources
fi
resources=$(cd "$resources" && pwd)

echo "web/build.sh: building the page ($dir/wasm)"
emcmake cmake -S . -B "$dir/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSOLITAIRE_WEB_LIBS="$(cd "$dir/libs/prefix" && pwd)" -DSOLITAIRE_WEB_RESOURCES="$resources" >/dev/null
cmake --build "$dir/wasm" --parallel "$jobs" --target solitaire_web
echo "web/build.sh: the page is in $dir/wasm/page"

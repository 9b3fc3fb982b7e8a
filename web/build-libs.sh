#!/usr/bin/env bash
# Builds the C libraries of the browser build from Debian's source packages:
# SDL2, SDL2_image (stb_image backend: PNG and JPEG), freetype, SDL2_ttf,
# SDL2_mixer (stb_vorbis, dr_mp3) and libsodium, static and with threads, into DIR/prefix.
# The sources are unpacked in DIR/src by `apt-get source`. A library is built
# once: its stamp in DIR/prefix keeps it until DIR is removed.
#   web/build-libs.sh DIR
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd)
src=$dir/src prefix=$dir/prefix
mkdir -p "$src" "$prefix"
jobs=${SOLITAIRE_JOBS:-6}
# Every object of a threaded WebAssembly program must use shared memory.
flags="-pthread -O2"

if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi

# apt-get source reads the deb-src entries; a system with none (Debian's
# default) gets ones for the same archives as its deb entries.
ensure_source_entries() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:' && return 0
  local list=/etc/apt/sources.list.d/solitaire-deb-src.sources
  echo "build-libs: adding deb-src entries ($list) for apt-get source" >&2
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo[@]}" tee "$list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee "${list%.sources}.list" >/dev/null
  fi
  "${sudo[@]}" apt-get update -q >/dev/null
}

# The unpacked source folder of a Debian source package, fetched when missing.
source_of() { # package
  local found
  found=$(find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)
  if [[ -z "$found" ]]; then
    ensure_source_entries
    (cd "$src" && apt-get source -q "$1" >"$src/$1.log" 2>&1) ||
      { echo "build-libs: apt-get source $1 failed (see $src/$1.log)" >&2; exit 1; }
    found=$(find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)
  fi
  echo "$found"
}

build() { # package, cmake options...
  local package=$1; shift
  [[ -f "$prefix/.built-$package" ]] && return 0
  local source; source=$(source_of "$package")
  echo "build-libs: $package ($(basename "$source"))"
  rm -rf "$dir/build-$package"
  emcmake cmake -S "$source" -B "$dir/build-$package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$dir/build-$package.log" 2>&1 &&
  cmake --build "$dir/build-$package" --parallel "$jobs" >>"$dir/build-$package.log" 2>&1 &&
  cmake --install "$dir/build-$package" >>"$dir/build-$package.log" 2>&1 ||
    { tail -n 40 "$dir/build-$package.log" >&2; echo "build-libs: $package failed" >&2; exit 1; }
  touch "$prefix/.built-$package"
}

build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON
build libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
# libsodium (the account fields' cipher) builds with autotools; web/sodium
# compiles its sources with CMake instead.
if [[ ! -f "$prefix/.built-libsodium" ]]; then
  sodium_source=$(source_of libsodium)
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  echo "build-libs: libsodium ($(basename "$sodium_source"))"
  { emcmake cmake -S "$here/sodium" -B "$dir/build-libsodium" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$flags" -DSODIUM_SOURCE="$sodium_source" &&
    cmake --build "$dir/build-libsodium" --parallel "$jobs" && cmake --install "$dir/build-libsodium"; } \
    >"$dir/build-libsodium.log" 2>&1 ||
    { tail -n 40 "$dir/build-libsodium.log" >&2; echo "build-libs: libsodium failed" >&2; exit 1; }
  touch "$prefix/.built-libsodium"
fi
echo "build-libs: the libraries are in $prefix"

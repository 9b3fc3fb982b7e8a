#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: once in a normal
# build and once under AddressSanitizer + UndefinedBehaviorSanitizer.
set -uo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh --tests || { echo "test.sh: installing the build packages failed" >&2; exit 1; }
jobs=$(nproc)
status=0

# PostgreSQL and Redis on loopback ports for the service's tests on the shared stores;
# stopped again however this script ends.
servers_env="$PWD/build/test-servers.env"
./tools/test-servers.sh start "$servers_env"
trap './tools/test-servers.sh stop "$servers_env"' EXIT
export SOLITAIRE_TEST_SERVERS="$servers_env"
if [[ "${CI:-}" == true ]] &&
   ! { grep -q '^SOLITAIRE_TEST_POSTGRES=' "$servers_env" && grep -q '^SOLITAIRE_TEST_REDIS=' "$servers_env"; }; then
  # Skipped there, those tests would pass without running: in CI that is a failure.
  echo "test.sh: PostgreSQL or Redis could not start, so the tests on them cannot run" >&2
  status=1
fi

run_suite() { # name, build dir, extra cmake args...
  local name=$1 dir=$2; shift 2
  echo "=== $name build ($dir)"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null || { echo "test.sh: configure ($name) failed" >&2; return 1; }
  cmake --build "$dir" --parallel "$jobs" || { echo "test.sh: build ($name) failed" >&2; return 1; }
  echo "=== $name tests"
  local log="$dir/ctest.log"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" >"$log" 2>&1
  local rc=$?
  # The summary lines: pass count, failures and total time.
  grep -E "tests passed|tests failed|Total Test time|\*\*\*Failed|\(Failed\)|\(SEGFAULT\)|\(Timeout\)|Exception" "$log" || true
  [[ $rc -eq 0 ]] || { tail -n 200 "$log"; return 1; }
}

run_suite normal build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo || status=1
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  run_suite sanitizer build/asan -DCMAKE_BUILD_TYPE=Debug -DSOLITAIRE_SANITIZE=ON || status=1

# Portability: the browser and mobile builds use clang with libc++, so the libraries
# and programs must compile there too. Compile only: the Debian GoogleTest is built
# against libstdc++, so no tests here.
libcxx=(-DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++
        -DCMAKE_SHARED_LINKER_FLAGS=-stdlib=libc++)
if command -v clang++ >/dev/null &&
   printf '#include <string>\nint main() { return std::string().size(); }\n' |
     clang++ -stdlib=libc++ -x c++ - -o /dev/null 2>/dev/null; then
  echo "=== libc++ build (build/libcxx)"
  { CC=clang CXX=clang++ cmake -S . -B build/libcxx -G Ninja "${libcxx[@]}" -DSOLITAIRE_TESTS=OFF >/dev/null &&
    cmake --build build/libcxx --parallel "$jobs"; } || { echo "test.sh: libc++ build failed" >&2; status=1; }
else
  echo "=== libc++ build skipped: clang++ with libc++ is not installed"
fi

# Fuzzing: the libFuzzer targets in their own clang build, each run briefly.
echo "=== fuzz build (build/fuzz)"
if CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
     -DSOLITAIRE_FUZZ=ON -DSOLITAIRE_TESTS=OFF >/dev/null &&
   cmake --build build/fuzz --target fuzz_all --parallel "$jobs"; then
  ./fuzz/run-fuzzers.sh build/fuzz "${SOLITAIRE_FUZZ_SECONDS:-15}" || status=1
else
  echo "test.sh: fuzz build failed" >&2
  status=1
fi

# The browser: the page built with emscripten (the SDL libraries once, into
# build/web/libs) and played in headless Chromium. Skipped only when the
# browser packages cannot be installed here.
if ./tools/install-deps.sh tools/packages-web.txt && command -v emcmake >/dev/null && command -v npm >/dev/null; then
  echo "=== web build (build/web)"
  if web/build.sh --resources build/test/resources; then
    echo "=== web tests (Chromium)"
    { [[ -d web/node_modules/playwright-core ]] || npm ci --prefix web --no-audit --no-fund >/dev/null; } &&
      npm test --prefix web --silent || { echo "test.sh: web tests failed" >&2; status=1; }
  else
    echo "test.sh: web build failed" >&2
    status=1
  fi
else
  echo "=== web step skipped: emscripten, chromium or npm cannot be installed on this machine"
fi

if [[ $status -eq 0 ]]; then echo "test.sh: all tests passed"; else echo "test.sh: FAILED" >&2; fi
exit $status

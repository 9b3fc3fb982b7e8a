#!/usr/bin/env bash
# Start-up, memory and idle cost of the desktop window, measured under xvfb-run:
#   - time from exec to the first frame on the screen (best and median of 5 starts),
#   - resident memory 5 s after the first frame,
#   - CPU time used over the next 20 idle seconds.
# Builds an optimised program in build/bench (or $BENCH_BUILD_DIR) first. Not part of
# the test suite.
#
#   tools/bench-desktop.sh [--scene NAME]   (default: klondike when it exists;
#                                            "start" measures the normal start, the splash)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BENCH_BUILD_DIR:-build/bench}

scene=klondike
if [[ ${1:-} == --scene ]]; then scene=${2:?--scene needs a name}; fi

if [[ -z ${BENCH_INSIDE_X:-} ]]; then
  command -v xvfb-run >/dev/null || { echo "bench-desktop: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLITAIRE_TESTS=OFF >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target solitaire >/dev/null
  cmake --build "$build" --parallel "$(nproc)" --target art >/dev/null 2>&1 || true
  BENCH_BUILD_DIR=$build BENCH_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --scene "$scene"
fi

program=$build/app/desktop/solitaire
[[ $program == /* ]] || program=$root/$program
data=$(mktemp -d)
log=$data/stderr.log
pid=
cleanup() {
  if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$data"
}
trap cleanup EXIT

# The scene to start in: the dealt table when the program has one.
scene_args=(--scene "$scene")
if [[ $scene == start ]]; then
  scene_args=()
elif ! "$program" --data-dir "$data" --scene "$scene" --headless --script /dev/null >/dev/null 2>&1; then
  echo "bench-desktop: no scene \"$scene\" in this build; measuring the default start" >&2
  scene_args=()
fi

# Starts the program; sets pid, and shown_ms to the milliseconds from exec to the first frame.
start_window() {
  : >"$log"
  local started
  started=$(date +%s%N)
  SOLITAIRE_REPORT_FIRST_FRAME=1 "$program" --data-dir "$data" "${scene_args[@]}" 2>"$log" &
  pid=$!
  for _ in $(seq 1 500); do
    grep -q '^first-frame ' "$log" && break
    kill -0 "$pid" 2>/dev/null || { echo "bench-desktop: the program ended early:" >&2; cat "$log" >&2; exit 1; }
    sleep 0.02
  done
  local shown
  shown=$(awk '/^first-frame /{print $2; exit}' "$log")
  [[ -n $shown ]] || { echo "bench-desktop: no frame within 10 s" >&2; exit 1; }
  shown_ms=$(((shown - started) / 1000000))
  local window
  window=$(awk '/^window-start /{print $2; exit}' "$log")
  before_window_ms=$(((window - started) / 1000000))
}

stop_window() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=; }

# User + system clock ticks of a process (or, with a second argument, of one of its threads).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/${2:+task/$2/}stat"; }

times=()
before_window=()
for run in 1 2 3 4 5; do
  start_window
  times+=("$shown_ms")
  before_window+=("$before_window_ms")
  if [[ $run -lt 5 ]]; then stop_window; fi
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
scene_shown=$(awk '/^first-frame /{$1=""; $2=""; sub(/^  /, ""); print; exit}' "$log")

sleep 5
rss_kib=$(awk '/^VmRSS:/{print $2}' "/proc/$pid/status")
before=$(cpu_ticks "$pid")
main_before=$(cpu_ticks "$pid" "$pid")
sleep 20
after=$(cpu_ticks "$pid")
main_after=$(cpu_ticks "$pid" "$pid")
ticks_per_second=$(getconf CLK_TCK)
stop_window

echo "scene on screen:        $scene_shown"
echo "exec to first frame:    best ${sorted[0]} ms, median ${sorted[2]} ms (runs: ${times[*]})"
echo "  of which before the window code starts: ${before_window[*]} ms"
echo "resident 5 s later:     $((rss_kib / 1024)) MiB ($rss_kib KiB)"
awk -v t=$((after - before)) -v hz="$ticks_per_second" \
  -v m=$((main_after - main_before)) \
  'BEGIN { printf "CPU over 20 idle s:     %.2f s (%.2f %%), of which the main (window) thread %.2f s\n",
           t / hz, 100 * t / hz / 20, m / hz }'
grep -v -e '^first-frame ' -e '^window-start ' "$log" | sed 's/^/program said: /' || true

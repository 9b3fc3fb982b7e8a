#!/usr/bin/env bash
# The desktop window's costs, measured on Xvfb servers of its own, side by side
# with GNOME's AisleRiot (Klondike) when it is installed (apt-get install aisleriot):
#   - time from exec to the first frame on the screen (best and median of 5 starts),
#   - resident memory 5 s after the first frame,
#   - at 1280 x 800 and at 2560 x 1600, alternating the programs, $BENCH_RUNS times:
#       a card dragged round a circle for 5.4 s: CPU of the program and of the
#       window server, and for ours the frames drawn per second and the frame
#       cost (median and 95th percentile, from the window's frame log);
#       20 s of an idle table with its clock ticking: CPU of program and server.
# Builds an optimised program in build/bench (or $BENCH_BUILD_DIR) first. Not
# part of the test suite.
#
#   tools/bench-desktop.sh [--scene NAME]   (default: klondike when it exists;
#                                            "start" measures the normal start, the splash)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BENCH_BUILD_DIR:-build/bench}
runs=${BENCH_RUNS:-3}

scene=klondike
if [[ ${1:-} == --scene ]]; then scene=${2:?--scene needs a name}; fi

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "bench-desktop: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 1; }
done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLITAIRE_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target solitaire >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target art >/dev/null 2>&1 || true

program=$build/app/desktop/solitaire
[[ $program == /* ]] || program=$root/$program
aisleriot=$(command -v sol || true)
[[ -n $aisleriot ]] || [[ ! -x /usr/games/sol ]] || aisleriot=/usr/games/sol
work=$(mktemp -d)
log=$work/stderr.log
pid= xpid=
stop() { # pid
  if [[ -n ${1:-} ]] && kill -0 "$1" 2>/dev/null; then kill "$1"; wait "$1" 2>/dev/null || true; fi
}
cleanup() { stop "$pid"; stop "$xpid"; rm -rf "$work"; }
trap cleanup EXIT

# An Xvfb of the given size on a free display: sets DISPLAY and xpid.
start_x() { # width height
  stop "$xpid"
  local n=140
  while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 "${1}x${2}x24" -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  export DISPLAY=:$n
  for _ in $(seq 1 100); do xdotool getmouselocation >/dev/null 2>&1 && return; sleep 0.05; done
  echo "bench-desktop: Xvfb did not start" >&2
  exit 1
}

# The scene to start in: the dealt table when the program has one.
scene_args=(--scene "$scene")
if [[ $scene == start ]]; then
  scene_args=()
elif ! "$program" --data-dir "$work/probe" --scene "$scene" --headless --script /dev/null >/dev/null 2>&1; then
  echo "bench-desktop: no scene \"$scene\" in this build; measuring the default start" >&2
  scene_args=()
fi

# Starts our program; sets pid, and shown_ms to the milliseconds from exec to the first frame.
start_ours() { # extra arguments...
  : >"$log"
  rm -rf "$work/data"
  local started
  started=$(date +%s%N)
  SOLITAIRE_REPORT_FIRST_FRAME=1 SOLITAIRE_FRAME_LOG=$work/frames.log \
    "$program" --data-dir "$work/data" "$@" 2>"$log" &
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

# Starts AisleRiot's Klondike with a fresh configuration; sets pid and its window.
start_aisleriot() { # width height
  rm -rf "$work/home"
  mkdir -p "$work/home"
  HOME=$work/home XDG_CONFIG_HOME=$work/home/.config "$aisleriot" klondike >/dev/null 2>&1 &
  pid=$!
  local id=
  for _ in $(seq 1 200); do
    # The mapped window: GTK's group leader is a hidden one of the same process.
    id=$(xdotool search --onlyvisible --pid "$pid" --name Klondike 2>/dev/null | head -n 1 || true)
    [[ -n $id ]] && break
    sleep 0.05
  done
  [[ -n $id ]] || { echo "bench-desktop: AisleRiot opened no window" >&2; exit 1; }
  fill_screen "$id" "$1" "$2"
  sleep 2
}

# A window moved to the top left and sized to width x height, asked again
# until it is (a window asked too early keeps its first size).
fill_screen() { # window width height
  local _
  for _ in $(seq 1 20); do
    xdotool windowmove "$1" 0 0 windowsize "$1" "$2" "$3"
    sleep 0.3
    xdotool getwindowgeometry "$1" | grep -q "Geometry: $2x$3" && return
  done
  echo "bench-desktop: a window would not take the size $2 x $3" >&2
  exit 1
}

# Our window at the whole screen's size.
size_ours() { # width height
  local id
  id=$(xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
  fill_screen "$id" "$1" "$2"
  sleep 1.5
}

# User + system clock ticks of a process.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
ticks_per_second=$(getconf CLK_TCK)
seconds() { awk -v t="$1" -v hz="$ticks_per_second" 'BEGIN { printf "%.2f", t / hz }'; }

# The xdotool commands that drag from (x, y) round a circle of radius r three
# times in 5.4 s, 125 moves a second; sets moves.
circle_moves() { # x y r
  moves=(mousemove "$1" "$2" mousedown 1)
  moves+=($(awk -v x="$1" -v y="$2" -v r="$3" 'BEGIN {
    for (i = 1; i <= 675; i++) { a = 2 * 3.14159265 * i / 225; printf "mousemove %d %d sleep 0.008 ", x + r - r * cos(a), y + r * sin(a) } }'))
  moves+=(mouseup 1)
}

# CPU of the program and the window server while the command runs; sets app_cpu, x_cpu, window_ms.
measure() { # command...
  local a0 x0 t0
  a0=$(cpu_ticks "$pid")
  x0=$(cpu_ticks "$xpid")
  t0=$(date +%s%3N)
  "$@"
  window_ms=("$t0" "$(date +%s%3N)")
  app_cpu=$(($(cpu_ticks "$pid") - a0))
  x_cpu=$(($(cpu_ticks "$xpid") - x0))
}

# Frames per second and frame cost of our frame log between two wall-clock times (ms).
frame_figures() { # from to
  awk -v from="$1" -v to="$2" '$1 >= from && $1 <= to { n++; cost[n] = $2 }
    END {
      if (n == 0) { print "no frames"; exit }
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (cost[j] < cost[i]) { t = cost[i]; cost[i] = cost[j]; cost[j] = t }
      p95 = int(n * 0.95 + 0.5); if (p95 < 1) p95 = 1
      printf "%.1f frames/s, frame cost p50 %.1f ms, p95 %.1f ms", n / ((to - from) / 1000), cost[int((n + 1) / 2)], cost[p95]
    }' "$work/frames.log"
}

idle_clock() { sleep 20; }

# --- start-up and memory, at 1280 x 800 ---
start_x 1280 800
times=() before_window=()
for run in 1 2 3 4 5; do
  start_ours "${scene_args[@]}"
  times+=("$shown_ms")
  before_window+=("$before_window_ms")
  if [[ $run -lt 5 ]]; then stop "$pid"; pid=; fi
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
scene_shown=$(awk '/^first-frame /{$1=""; $2=""; sub(/^  /, ""); print; exit}' "$log")
sleep 5
rss_kib=$(awk '/^VmRSS:/{print $2}' "/proc/$pid/status")
stop "$pid"
pid=
echo "scene on screen:        $scene_shown"
echo "exec to first frame:    best ${sorted[0]} ms, median ${sorted[2]} ms (runs: ${times[*]})"
echo "  of which before the window code starts: ${before_window[*]} ms"
awk -v k="$rss_kib" 'BEGIN { printf "resident 5 s later:     %.1f MiB (%d KiB)\n", k / 1024, k }'
grep -v -e '^first-frame ' -e '^window-start ' "$log" | sed 's/^/program said: /' || true
if [[ -n $aisleriot ]]; then
  start_aisleriot 1280 800
  sleep 3
  awk '/^VmRSS:/{ printf "AisleRiot resident:     %.1f MiB\n", $2 / 1024 }' "/proc/$pid/status"
  stop "$pid"
  pid=
else
  echo "AisleRiot is not installed (apt-get install aisleriot): measuring ours alone"
fi

# --- a drag and a ticking clock, at two sizes ---
for size in 1280x800 2560x1600; do
  width=${size%x*} height=${size#*x}
  start_x "$width" "$height"
  echo
  echo "== $width x $height (CPU: program + window server, seconds)"
  for run in $(seq 1 "$runs"); do
    # Ours: the fourth column's top card, dealt the same every run.
    start_ours --seed 1 --scene klondike
    size_ours "$width" "$height"
    circle_moves $((676 * width / 1280)) $((428 * height / 800)) $((120 * width / 1280))
    measure xdotool "${moves[@]}"
    drag="drag $(seconds "$app_cpu") + $(seconds "$x_cpu"); $(frame_figures "${window_ms[@]}")"
    xdotool mousemove $((1161 * width / 1280)) $((205 * height / 800)) click 1  # the stock: the clock runs
    sleep 2
    measure idle_clock
    echo "  ours      run $run: $drag; clock 20 s $(seconds "$app_cpu") + $(seconds "$x_cpu")"
    stop "$pid"
    pid=
    if [[ -n $aisleriot ]]; then
      start_aisleriot "$width" "$height"
      circle_moves $((90 * width / 1280)) $((400 * height / 800)) $((120 * width / 1280))
      measure xdotool "${moves[@]}"
      drag="drag $(seconds "$app_cpu") + $(seconds "$x_cpu")"
      xdotool mousemove $((90 * width / 1280)) $((180 * height / 800)) click 1
      sleep 2
      measure idle_clock
      echo "  AisleRiot run $run: $drag; clock 20 s $(seconds "$app_cpu") + $(seconds "$x_cpu")"
      stop "$pid"
      pid=
    fi
  done
done

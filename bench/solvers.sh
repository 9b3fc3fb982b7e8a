#!/usr/bin/env bash
# The solvers' figures: solitaire-solve over seeded deals of each game (1,000 by
# default), spread over $JOBS processes (default 4) in slices of seeds, merged into
# one summary a game: the share decided, found winnable, proved lost and unknown,
# the median, 90th percentile and longest time, each beside its goal. When
# KPatience is installed (apt-get install kpat; this script never installs it), its
# own solver then runs over as many of its deals of the games it shares with ours,
# and one table sets the two side by side. Builds an optimised solitaire-solve in
# build/bench (or $BENCH_BUILD_DIR) first. Not part of the test suite.
#
#   bench/solvers.sh [--count N] [--seed N] [--kpat-count N] [--no-kpat] [GAME...]
#
# GAME is any of klondike vegas freecell spider pyramid tripeaks (default: all).
# --kpat-count sets how many deals each solver gets in the side-by-side table
# (default: --count); ours are then the first of the deals already solved.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BENCH_BUILD_DIR:-build/bench}
jobs=${JOBS:-4}
count=1000 seed=1 kpat_count= use_kpat=1
games=()
while (($#)); do
  case $1 in
    --count) count=${2:?--count needs a number}; shift 2 ;;
    --seed) seed=${2:?--seed needs a number}; shift 2 ;;
    --kpat-count) kpat_count=${2:?--kpat-count needs a number}; shift 2 ;;
    --no-kpat) use_kpat=0; shift ;;
    -*) echo "bench/solvers.sh: unknown option $1" >&2; exit 2 ;;
    *) games+=("$1"); shift ;;
  esac
done
((${#games[@]})) || games=(klondike vegas freecell spider pyramid tripeaks)
kpat_count=${kpat_count:-$count}
((kpat_count <= count)) || { echo "bench/solvers.sh: --kpat-count is more than --count" >&2; exit 2; }

# The time bound a deal and the goals of each game (empty: no goal set).
declare -A seconds=([klondike]=2 [vegas]=2 [freecell]=1 [spider]=1 [pyramid]=1 [tripeaks]=1)
declare -A goal_decided=([klondike]=95 [freecell]=99.9 [spider]=99 [pyramid]=99 [tripeaks]=99)
declare -A goal_median=([klondike]=50 [freecell]=20)
declare -A goal_longest=([freecell]=1000)
declare -A described=([klondike]="draw one, unlimited passes" [vegas]="draw one, one pass"
  [freecell]="four cells" [spider]="one suit" [pyramid]="three turns of the stock" [tripeaks]="")
for game in "${games[@]}"; do
  [[ -n ${seconds[$game]:-} ]] || { echo "bench/solvers.sh: unknown game $game" >&2; exit 2; }
done

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSOLITAIRE_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target solitaire-solve >/dev/null
solve=$build/tools/solve/solitaire-solve

work=$(mktemp -d)
sampler=
cleanup() {
  if [[ -n $sampler ]]; then kill "$sampler" 2>/dev/null || true; wait "$sampler" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# The machine's load (the one-minute average) every 10 s while the solvers run.
(while :; do cut -d' ' -f1 /proc/loadavg >>"$work/load"; sleep 10; done) &
sampler=$!

# Runs the commands of a file, one a line, $jobs at a time.
# (Waits for its own processes only: the load sampler runs on.)
run_pool() { # commands-file
  local running=0 command pids=()
  while IFS= read -r command; do
    bash -c "$command" &
    pids+=($!)
    running=$((running + 1))
    if ((running >= jobs)); then wait -n || true; running=$((running - 1)); fi
  done <"$1"
  wait "${pids[@]}" || true
}

# Prints "deals decided% winnable% lost% unknown% median p90 longest mean" (times
# in ms) for lines of "VERDICT MS" (winnable, not-winnable or unknown). The
# percentiles are nearest-rank, as solitaire-solve's own summary.
figures() {
  sort -k2,2g | awk '
    { verdict[NR] = $1; ms[NR] = $2; total += $2
      if ($1 == "winnable") won++; else if ($1 == "not-winnable") lost++; else unknown++ }
    function rank(p,  r) { r = int(p / 100 * NR); if (r < p / 100 * NR) r++; return r < 1 ? 1 : r }
    END {
      if (NR == 0) { print "0 0 0 0 0 0 0 0 0"; exit }
      printf "%d %.1f %.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", NR, 100 * (won + lost) / NR, 100 * won / NR,
        100 * lost / NR, 100 * unknown / NR, ms[rank(50)], ms[rank(90)], ms[NR], total / NR
    }'
}

# "met" or "short" for a figure against its goal: at least (>=), under (<) or at most (<=).
judge() { # value relation goal
  awk -v v="$1" -v r="$2" -v g="$3" 'BEGIN {
    ok = (r == ">=") ? v >= g : (r == "<") ? v < g : v <= g; print ok ? "met" : "short" }'
}

row() { # label value unit [relation goal]
  if [[ -n ${5:-} ]]; then
    printf '  %-16s %9s%-3s  goal %-2s %-9s %s\n' "$1" "$2" "$3" "$4" "$5$3" "$(judge "$2" "$4" "$5")"
  else
    printf '  %-16s %9s%s\n' "$1" "$2" "$3"
  fi
}

# Our solver: every game's seeds in slices of 20 deals, all in one pool.
slice=20
: >"$work/ours.commands"
for game in "${games[@]}"; do
  for ((first = seed; first < seed + count; first += slice)); do
    n=$((seed + count - first < slice ? seed + count - first : slice))
    echo "'$solve' --game $game --seed $first --count $n --seconds ${seconds[$game]} >'$work/$game.$first.out' 2>'$work/$game.$first.err'" \
      >>"$work/ours.commands"
  done
done
started=$(date +%s)
echo "solitaire-solve: ${games[*]}; $count deals each from seed $seed; $jobs processes ($(nproc) cores)" >&2
run_pool "$work/ours.commands"
elapsed=$(($(date +%s) - started))

# A slice whose run ended early, or a winning line that does not win, fails the run.
failed=0
for out in "$work"/*.out; do
  if ! grep -q '^[a-z]*: [0-9]* deals' "$out" || grep -q 'do not win' "$out"; then
    echo "bench/solvers.sh: ${out##*/} failed:" >&2
    grep '^solitaire-solve:' "${out%.out}.err" >&2 || true
    failed=1
  fi
done

# The deal lines of a game ("GAME seed N: VERDICT, M moves, P positions, T ms") as "VERDICT MS".
our_deals() { # game [last-seed]
  cat "$work/$1".*.out | awk -v last="${2:-}" '
    $2 == "seed" { s = $3 + 0; if (last == "" || s <= last + 0) { v = $4; sub(/,$/, "", v); print v, $(NF - 1) } }'
}

echo
echo "Our solver: $count deals a game, seeds $seed..$((seed + count - 1)), $jobs processes, ${elapsed} s"
for game in "${games[@]}"; do
  read -r deals decided won lost unknown median p90 longest mean < <(our_deals "$game" | figures)
  echo "$game${described[$game]:+ (${described[$game]})}, ${seconds[$game]} s a deal, $deals deals"
  row decided "$decided" "%" ">=" "${goal_decided[$game]:-}"
  row winnable "$won" "%"
  row "proved lost" "$lost" "%"
  row unknown "$unknown" "%"
  row median "$median" " ms" "<" "${goal_median[$game]:-}"
  row "90th percentile" "$p90" " ms"
  row longest "$longest" " ms" "<" "${goal_longest[$game]:-}"
done

# KPatience's solver over its own deals 1..N: "N won (T ms)", "N lost ...", "N unknown ...".
kpat=$(command -v kpat || true)
[[ -n $kpat ]] || [[ ! -x /usr/games/kpat ]] || kpat=/usr/games/kpat
if ((use_kpat)) && [[ -n $kpat ]]; then
  # Its game numbers (told by the deals `kpat --generate` writes, and by which
  # numbers a setting changes the answers of: Klondike's 0, 13 and 18 answer alike
  # and follow KlondikeEasy, Spider's 14 to 17 alike and follow SpiderSuits), and
  # those settings for draw one and one suit in a settings folder of its own (the
  # user's are left alone). It has no Vegas, Pyramid or TriPeaks.
  declare -A kpat_game=([klondike]=18 [freecell]=3 [spider]=17)
  export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/kpat-config XDG_RUNTIME_DIR=$work/kpat-runtime
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf '[General Settings]\nKlondikeEasy=true\nSpiderSuits=1\n' >"$XDG_CONFIG_HOME/kpatrc"
  : >"$work/kpat.commands"
  shared=()
  for game in "${games[@]}"; do
    [[ -n ${kpat_game[$game]:-} ]] || continue
    shared+=("$game")
    for ((first = 1; first <= kpat_count; first += slice)); do
      last=$((first + slice - 1 < kpat_count ? first + slice - 1 : kpat_count))
      echo "'$kpat' --solve ${kpat_game[$game]} --start $first --end $last >'$work/kpat-$game.$first.out' 2>/dev/null" \
        >>"$work/kpat.commands"
    done
  done
  started=$(date +%s)
  run_pool "$work/kpat.commands"
  kpat_elapsed=$(($(date +%s) - started))
  kpat_deals() { # game
    cat "$work/kpat-$1".*.out | awk '
      $2 == "won" || $2 == "lost" || $2 == "unknown" {
        v = $2 == "won" ? "winnable" : $2 == "lost" ? "not-winnable" : "unknown"
        t = $3; gsub(/[(]/, "", t); print v, t }'
  }
  echo
  echo "Side by side, each on $kpat_count deals of its own: ours (seeds $seed..$((seed + kpat_count - 1)), the time bounds above) and" \
    "KPatience $("$kpat" --version 2>/dev/null | awk '{print $NF}') (its own bounds on moves tried," \
    "deals 1..$kpat_count, times in whole ms; ${kpat_elapsed} s with $jobs processes)"
  printf '%-10s %-10s %6s %8s %9s %10s %11s %10s\n' game solver deals decided winnable median longest mean
  for game in "${shared[@]}"; do
    read -r deals decided won _ _ median _ longest mean < <(our_deals "$game" $((seed + kpat_count - 1)) | figures)
    printf '%-10s %-10s %6d %7s%% %8s%% %7s ms %8s ms %7s ms\n' "$game" ours "$deals" "$decided" "$won" "$median" "$longest" "$mean"
    read -r deals decided won _ _ median _ longest mean < <(kpat_deals "$game" | figures)
    printf '%-10s %-10s %6d %7s%% %8s%% %7s ms %8s ms %7s ms\n' "" KPatience "$deals" "$decided" "$won" "$median" "$longest" "$mean"
    ((deals == kpat_count)) || echo "bench/solvers.sh: KPatience answered $deals of $kpat_count $game deals" >&2
  done
  for game in "${games[@]}"; do
    [[ -n ${kpat_game[$game]:-} ]] || echo "$game: KPatience has no such game"
  done
elif ((use_kpat)); then
  echo
  echo "KPatience is not installed (apt-get install kpat): no side-by-side table"
fi

sort -g "$work/load" | awk -v cores="$(nproc)" '
  { load[NR] = $1 } END { if (NR) printf "\nmachine load (one-minute average, %d cores): %s to %s\n", cores, load[1], load[NR] }'
exit "$failed"

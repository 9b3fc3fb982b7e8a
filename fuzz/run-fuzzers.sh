#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while: run-fuzzers.sh BUILD_DIR [SECONDS].
# Each target starts from its seeds (fuzz/corpus/<target>/) with its dictionary
# (fuzz/<target>.dict) when they exist; new inputs go to BUILD_DIR/fuzz-corpus/<target>/.
# A crash, a leak or a sanitizer report fails the run, and the input is kept in
# BUILD_DIR/fuzz-crashes/.
set -uo pipefail
build=${1:?usage: run-fuzzers.sh BUILD_DIR [SECONDS]}
seconds=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
status=0
found=0
mkdir -p "$build/fuzz-crashes"
for target in "$build"/fuzz/*_fuzzer; do
  [[ -x $target ]] || continue
  found=1
  name=$(basename "$target")
  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$build/fuzz-crashes/$name-")
  [[ -f $here/$name.dict ]] && args+=(-dict="$here/$name.dict")
  seeds=()
  [[ -d $here/corpus/$name ]] && seeds+=("$here/corpus/$name")
  log="$build/fuzz-$name.log"
  export SOLITAIRE_FUZZ_OUTBOX="$build/fuzz-outbox/$name"
  echo "=== fuzzing $name for ${seconds}s"
  if "$target" "${args[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$log" | tr '\n' ' '
    echo
  else
    echo "run-fuzzers.sh: $name failed" >&2
    tail -n 60 "$log" >&2
    status=1
  fi
done
[[ $found -eq 1 ]] || { echo "run-fuzzers.sh: no fuzz targets in $build/fuzz" >&2; exit 1; }
exit $status

#!/usr/bin/env bash
# Turns a Ninja build's output (on stdin) into one short progress line, and
# adds the whole output to the file named by $1. On a terminal the line is
# redrawn in place; otherwise it is printed once, when the build is done.
log=${1:?build-progress.sh needs the log file}
steps=0 total=0 started=$SECONDS
while IFS= read -r line; do
  printf '%s\n' "$line" >>"$log"
  if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
    steps=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    [[ -t 1 ]] && printf '\rBuilding the game: step %d of %d' "$steps" "$total"
  fi
done
if ((total > 0)); then
  [[ -t 1 ]] && printf '\r'
  printf 'Building the game: %d of %d steps in %d s\n' "$steps" "$total" $((SECONDS - started))
fi

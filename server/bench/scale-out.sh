#!/usr/bin/env bash
# Figures for the service at scale, on this machine, over loopback:
#   1. one instance on SQLite;
#   2. one, two and three solitaire-service instances sharing PostgreSQL and Redis;
#   3. faults under load on three instances: one instance killed (SIGKILL), PostgreSQL
#      restarted, Redis flushed, then Redis stopped and started again.
# Every run posts, reads and logs in at once and ends with the count of posted scores
# lost (must be 0) and of wrong answers (must be 0).
#
#   server/bench/scale-out.sh BUILD_DIR [PLAYERS] [SECONDS] [CONNECTIONS]
#
# PostgreSQL and Redis are started by tools/test-servers.sh in a folder of their own and
# stopped at the end.
set -uo pipefail
build=${1:?usage: scale-out.sh BUILD_DIR [PLAYERS] [SECONDS] [CONNECTIONS]}
players=${2:-1000000}
seconds=${3:-60}
connections=${4:-64}
here=$(cd "$(dirname "$0")/../.." && pwd)
load="$build/server/solitaire_service_load"
service="$build/server/solitaire-service"
work=$(mktemp -d /tmp/solitaire-scale-out-XXXXXX)
env_file="$work/servers.env"
pids=()

finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  "$here/tools/test-servers.sh" stop "$env_file"
  rm -rf "$work"
}
trap finish EXIT

"$here/tools/test-servers.sh" start "$env_file"
value() { grep -E "^$1=" "$env_file" | cut -d= -f2-; }
admin=$(value SOLITAIRE_TEST_POSTGRES)
redis=$(value SOLITAIRE_TEST_REDIS)
[[ -n "$admin" && -n "$redis" ]] || { echo "scale-out: PostgreSQL and Redis are needed"; exit 1; }
pgbin=$(value SOLITAIRE_TEST_PGBIN)
redis_port=${redis##*:}
"$pgbin/psql" -q "$admin" -c "CREATE DATABASE scale" >/dev/null
database="${admin%/*}/scale"
prefix="scale:"

credential=$(head -c 12 /dev/urandom | base64)
modulus=$(head -c 64 /dev/urandom | base64 -w0)
delement=$(head -c 64 /dev/urandom | base64 -w0)
secrets=(--credential "$credential" --modulus "$modulus" --delement "$delement")

echo "== one instance on SQLite: $players players, $connections connections, $seconds s"
"$load" --players "$players" --seconds "$seconds" --connections "$connections"

echo "== loading $players players into PostgreSQL"
"$load" --database "$database" --players "$players" --load-only

start_instances() { # count
  pids=()
  targets=""
  for i in $(seq 1 "$1"); do
    local port=$(( 41000 + RANDOM % 9000 ))
    cat >"$work/service$i.json" <<JSON
{"listen": "127.0.0.1:$port", "database": "$database", "ranks": "$redis/$prefix",
 "outbox": "$work/outbox", "credential": "$credential", "modulus": "$modulus", "delement": "$delement",
 "ratelimit": 0, "workers": 4}
JSON
    chmod 600 "$work/service$i.json"
    "$service" --config "$work/service$i.json" 2>>"$work/service$i.log" &
    pids+=($!)
    targets="$targets${targets:+,}127.0.0.1:$port"
  done
  # The rank index is made whole from the database before the figures are taken.
  for _ in $(seq 1 600); do
    [[ $(redis-cli -p "$redis_port" exists "${prefix}ready" 2>/dev/null) == 1 ]] && break
    sleep 0.5
  done
}

stop_instances() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  pids=()
}

run_load() { # label, extra load arguments...
  local label=$1; shift
  echo "== $label"
  "$load" --targets "$targets" --database "$database" --no-load --players "$players" \
    --seconds "$seconds" --connections "$connections" "${secrets[@]}" "$@"
}

for count in 1 2 3; do
  start_instances "$count"
  run_load "$count instance(s) on PostgreSQL and Redis, $connections connections, $seconds s"
  stop_instances
done

third=$(( seconds / 3 ))
start_instances 3
( sleep "$third"; kill -9 "${pids[0]}"; echo "-- instance 1 killed (SIGKILL) after $third s" ) &
fault=$!
run_load "fault: one of three instances killed during the load"
wait "$fault"
stop_instances

start_instances 3
( sleep "$third"; "$here/tools/test-servers.sh" restart-postgres "$env_file";
  echo "-- PostgreSQL restarted after $third s" ) &
fault=$!
run_load "fault: PostgreSQL restarted during the load"
wait "$fault"

( sleep "$third"; redis-cli -p "$redis_port" flushall >/dev/null; echo "-- Redis flushed after $third s"
  sleep "$third"; "$here/tools/test-servers.sh" stop-redis "$env_file"; sleep 2
  "$here/tools/test-servers.sh" start-redis "$env_file"; echo "-- Redis stopped for 2 s and started empty" ) &
fault=$!
run_load "fault: Redis flushed, later stopped and started again, during the load"
wait "$fault"
for _ in $(seq 1 600); do
  [[ $(redis-cli -p "$redis_port" exists "${prefix}ready" 2>/dev/null) == 1 ]] && break
  sleep 0.5
done
echo "== after the faults: rank index whole again: $(redis-cli -p "$redis_port" exists "${prefix}ready")"
run_load "3 instances after the faults, ranks checked against the database" --seconds 10
stop_instances

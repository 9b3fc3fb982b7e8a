#!/usr/bin/env bash
# PostgreSQL and Redis for the tests that need them, from Debian's packages, on free
# loopback ports, with their data in a folder of their own. Nothing outside is touched.
#
#   tools/test-servers.sh start ENV_FILE     starts both; writes their addresses to ENV_FILE
#   tools/test-servers.sh stop ENV_FILE      stops what ENV_FILE names
#   tools/test-servers.sh restart-postgres ENV_FILE | stop-redis ENV_FILE | start-redis ENV_FILE
#
# ENV_FILE holds lines "NAME=value" (SOLITAIRE_TEST_POSTGRES, SOLITAIRE_TEST_REDIS, ...).
# PostgreSQL refuses to run as root: as root, its server runs as the "postgres" system
# user that the package makes. A server that cannot start is left out of ENV_FILE, and
# the tests that need it say so and are skipped.
set -uo pipefail
command=${1:-}
env_file=${2:-}
[[ -n "$command" && -n "$env_file" ]] || { echo "usage: $0 start|stop|restart-postgres|stop-redis|start-redis ENV_FILE" >&2; exit 2; }

value() { grep -E "^$1=" "$env_file" 2>/dev/null | head -n1 | cut -d= -f2-; }

free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$(( 20000 + RANDOM % 20000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return 0; fi
  done
  return 1
}

as_owner() { # runs a PostgreSQL program as the user that owns its data
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_bin() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1; }

start_postgres() {
  local bin folder port
  bin=$(pg_bin)
  [[ -x "$bin/initdb" && -x "$bin/pg_ctl" ]] || { echo "test-servers: PostgreSQL is not installed (package postgresql)"; return 1; }
  if [[ $(id -u) -eq 0 ]] && ! id postgres >/dev/null 2>&1; then
    echo "test-servers: running as root and there is no \"postgres\" user to run PostgreSQL"; return 1
  fi
  folder=$(value SOLITAIRE_TEST_FOLDER)
  mkdir -p "$folder/pg"
  [[ $(id -u) -eq 0 ]] && chown -R postgres: "$folder/pg"
  as_owner "$bin/initdb" -D "$folder/pg/data" -U solitaire --auth=trust -E UTF8 >"$folder/pg/initdb.log" 2>&1 ||
    { echo "test-servers: initdb failed (see $folder/pg/initdb.log)"; return 1; }
  port=$(free_port) || return 1
  # Loopback only; fsync off as only a crash of the machine would need it.
  as_owner "$bin/pg_ctl" -D "$folder/pg/data" -l "$folder/pg/server.log" -w -t 60 \
    -o "-p $port -k $folder/pg -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" start >/dev/null ||
    { echo "test-servers: PostgreSQL did not start (see $folder/pg/server.log)"; return 1; }
  {
    echo "SOLITAIRE_TEST_POSTGRES=postgresql://solitaire@127.0.0.1:$port/postgres"
    echo "SOLITAIRE_TEST_PGBIN=$bin"
  } >>"$env_file"
  echo "test-servers: PostgreSQL on 127.0.0.1:$port"
}

start_redis_on() { # port
  local folder
  folder=$(value SOLITAIRE_TEST_FOLDER)
  mkdir -p "$folder/redis"
  redis-server --port "$1" --bind 127.0.0.1 --save "" --appendonly no --daemonize yes \
    --dir "$folder/redis" --pidfile "$folder/redis/redis.pid" --logfile "$folder/redis/redis.log" >/dev/null || return 1
  for _ in $(seq 1 100); do
    redis-cli -p "$1" ping 2>/dev/null | grep -q PONG && return 0
    sleep 0.05
  done
  return 1
}

start_redis() {
  local port
  command -v redis-server >/dev/null || { echo "test-servers: Redis is not installed (package redis-server)"; return 1; }
  port=$(free_port) || return 1
  start_redis_on "$port" || { echo "test-servers: Redis did not start"; return 1; }
  echo "SOLITAIRE_TEST_REDIS=redis://127.0.0.1:$port" >>"$env_file"
  echo "test-servers: Redis on 127.0.0.1:$port"
}

redis_port() { value SOLITAIRE_TEST_REDIS | sed 's/.*://'; }

stop_redis() {
  local folder pid
  folder=$(value SOLITAIRE_TEST_FOLDER)
  pid=$(cat "$folder/redis/redis.pid" 2>/dev/null) || return 0
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.05; done
}

case "$command" in
  start)
    mkdir -p "$(dirname "$env_file")"
    folder=$(mktemp -d /tmp/solitaire-test-servers-XXXXXX)
    chmod 755 "$folder"
    echo "SOLITAIRE_TEST_FOLDER=$folder" >"$env_file"
    echo "SOLITAIRE_TEST_SERVERS=$(cd "$(dirname "$env_file")" && pwd)/$(basename "$env_file")" >>"$env_file"
    start_postgres || true
    start_redis || true
    ;;
  stop)
    folder=$(value SOLITAIRE_TEST_FOLDER)
    [[ -n "$folder" ]] || exit 0
    bin=$(value SOLITAIRE_TEST_PGBIN)
    [[ -n "$bin" && -d "$folder/pg/data" ]] && as_owner "$bin/pg_ctl" -D "$folder/pg/data" -m fast -w stop >/dev/null 2>&1
    stop_redis
    rm -rf "$folder"
    rm -f "$env_file"
    ;;
  restart-postgres)
    folder=$(value SOLITAIRE_TEST_FOLDER)
    as_owner "$(value SOLITAIRE_TEST_PGBIN)/pg_ctl" -D "$folder/pg/data" -m fast -w -t 60 restart >/dev/null
    ;;
  stop-redis) stop_redis ;;
  start-redis) start_redis_on "$(redis_port)" ;;
  *) echo "unknown command $command" >&2; exit 2 ;;
esac

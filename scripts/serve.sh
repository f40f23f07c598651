#!/usr/bin/env bash
# Runs the leaderboard service locally: a redis-server of its own (its own port and data folder,
# never the system's) and threefold-server in front of it, both stopped by Ctrl-C.
#   THREEFOLD_SERVER_PORT (8370), THREEFOLD_REDIS_PORT (16380), THREEFOLD_SERVER_DATA (the folder)
# The game's default settings (assets/settings.json) point at http://127.0.0.1:8370 with their
# client key; the administrative key is made once and kept in the data folder, outside the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
server="$root/build/release/server/threefold-server"
[ -x "$server" ] || { echo "error: $server was not built (are libcpp-httplib-dev and libhiredis-dev installed?)" >&2; exit 1; }
command -v redis-server >/dev/null || { echo "error: redis-server is not installed (scripts/install-deps.sh)" >&2; exit 1; }
port=${THREEFOLD_SERVER_PORT:-8370}
redis_port=${THREEFOLD_REDIS_PORT:-16380}
data=${THREEFOLD_SERVER_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/threefold/server}
mkdir -p "$data/redis"
chmod 700 "$data"

if redis-cli -h 127.0.0.1 -p "$redis_port" ping >/dev/null 2>&1; then
  echo "error: something already answers on port $redis_port (another ./play.sh server?); set THREEFOLD_REDIS_PORT" >&2
  exit 1
fi
client_key=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["cloudClientKey"])' "$root/assets/settings.json")
[ ${#client_key} -ge 16 ] || { echo "error: assets/settings.json has no cloudClientKey of 16 or more characters" >&2; exit 1; }
if [ ! -s "$data/admin.key" ]; then
  (umask 077; python3 -c 'import secrets; print(secrets.token_hex(24))' >"$data/admin.key")
fi

# Redis keeps its append-only file in the data folder, so the boards outlive a restart.
redis-server --port "$redis_port" --bind 127.0.0.1 --protected-mode yes --dir "$data/redis" \
  --appendonly yes --save "" --logfile "$data/redis.log" --daemonize no &
redis_pid=$!
trap 'kill "$redis_pid" 2>/dev/null; wait "$redis_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  redis-cli -h 127.0.0.1 -p "$redis_port" ping >/dev/null 2>&1 && break
  kill -0 "$redis_pid" 2>/dev/null || { echo "error: redis-server stopped (see $data/redis.log)" >&2; exit 1; }
  sleep 0.05
done
echo "redis-server on 127.0.0.1:$redis_port, data in $data/redis; administrative key in $data/admin.key" >&2
THREEFOLD_SERVER_CLIENT_KEYS="$client_key" "$server" --port "$port" --redis "127.0.0.1:$redis_port" \
  --regions "$root/server/regions.json" --admin-key-file "$data/admin.key" "$@"

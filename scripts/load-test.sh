#!/usr/bin/env bash
# The service under load on loopback: a fresh redis-server and threefold-server (limits off) on
# ports of their own, N simulated players posting and reading for S seconds, then the check that
# the boards equal what was posted. Usage: scripts/load-test.sh [CLIENTS [SECONDS [THREADS]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
clients=${1:-1000} seconds=${2:-30} threads=${3:-16}
bin="$root/build/release/server"
[ -x "$bin/threefold-server-load" ] || "$root/scripts/build.sh" release >&2
dir=$(mktemp -d)
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
redis_port=$(free_port) port=$(free_port)
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no --dir "$dir" --logfile "$dir/redis.log" --daemonize no &
redis_pid=$!
server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; kill "$redis_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
until redis-cli -p "$redis_port" ping >/dev/null 2>&1; do sleep 0.05; done
key=load-test-client-key-0123456789
THREEFOLD_SERVER_CLIENT_KEYS=$key "$bin/threefold-server" --port "$port" --redis "127.0.0.1:$redis_port" \
  --regions "$root/server/regions.json" --threads "$threads" --posts-per-minute 0 2>"$dir/server.log" &
server_pid=$!
until curl -s -o /dev/null "http://127.0.0.1:$port/healthz"; do sleep 0.05; done
ulimit -n 65536 2>/dev/null || true
"$bin/threefold-server-load" --port "$port" --redis-port "$redis_port" --client-key "$key" --clients "$clients" --seconds "$seconds"

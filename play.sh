#!/usr/bin/env bash
# Sets everything up and plays: installs missing packages, builds the release build, runs the game.
# Arguments go to the game unchanged, e.g. ./play.sh --headless --frames 60 or ./play.sh validate-data;
# ./play.sh server [options] runs the local leaderboard service instead (scripts/serve.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >&2
cd "$root"
if [ "${1:-}" = server ]; then shift; exec "$root/scripts/serve.sh" "$@"; fi
exec "$root/build/release/src/threefold" "$@"

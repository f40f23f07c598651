#!/usr/bin/env bash
# Sets everything up and plays: installs missing packages, builds the release build, runs the game.
# Arguments go to the game unchanged, e.g. ./play.sh --headless --frames 60 or ./play.sh validate-data,
# except --flavour N, which picks the build flavour (0-2 online, 3 the desktop package; see the README);
# ./play.sh server [options] runs the local leaderboard service instead (scripts/serve.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >&2
cd "$root"
if [ "${1:-}" = server ]; then shift; exec "$root/scripts/serve.sh" "$@"; fi
# --flavour N (or --flavour=N) picks the build flavour for this launch (THREEFOLD_PACKAGE_TYPE).
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --flavour) [ $# -ge 2 ] || { echo "error: --flavour needs a number 0-5" >&2; exit 2; }
               export THREEFOLD_PACKAGE_TYPE="$2"; shift 2 ;;
    --flavour=*) export THREEFOLD_PACKAGE_TYPE="${1#--flavour=}"; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
exec "$root/build/release/src/threefold" ${args[@]+"${args[@]}"}

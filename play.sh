#!/usr/bin/env bash
# Sets everything up and plays: installs missing packages, builds the release build, runs the game.
# Arguments go to the game unchanged, e.g. ./play.sh --headless --frames 60 or ./play.sh validate-data
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release >&2
cd "$root"
exec "$root/build/release/src/threefold" "$@"

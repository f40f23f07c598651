#!/usr/bin/env bash
# Sets everything up and runs the tests: installs missing packages, builds with AddressSanitizer
# and UBSan, runs every suite.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" asan
cd "$root/build/asan"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --output-on-failure -j "${THREEFOLD_JOBS:-$(nproc)}" "$@"
# A few hundred seeded battles in the release build: each must end with no fault caught.
if [ "${THREEFOLD_SWEEP:-1}" != 0 ]; then "$root/scripts/sweep.sh" 300; fi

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
# A few whole runs of the bot under the sanitizers (steps 0, 10 and 30): each ends with no fault.
python3 "$root/scripts/whole_runs.py" "$root/build/asan/src/threefold" --runs 12 --final-runs 0 --brief
# A few hundred seeded battles in the release build: each must end with no fault caught.
if [ "${THREEFOLD_SWEEP:-1}" != 0 ]; then "$root/scripts/sweep.sh" 300; fi
# A run quit after room K and resumed in a new process prints, from room K on, what the unbroken
# run prints: 20 seeds at steps 0, 4 and 10, three cuts each and one in the first bank, event, slot
# machine and prize wheel (release build, made by the sweep).
"$root/scripts/build.sh" release >/dev/null
python3 "$root/scripts/resume_equality.py" "$root/build/release/src/threefold" --seeds 20 --steps 0,4,10
# 200 whole runs of the bot in the release build (seeds 1-67 at steps 0, 10 and 30, teams by seed): each
# ends in victory or defeat with no fault; the rooms entered are counted per room type and per event.
python3 "$root/scripts/whole_runs.py" "$root/build/release/src/threefold" --runs 200
# Every benchmark once, briefly, so that none stops running to its end unnoticed.
benches=0
for bench in "$root"/build/release/bench/*_bench; do
  "$bench" --benchmark_min_time=0.01 >/dev/null 2>&1 || { echo "benchmark $(basename "$bench") failed"; exit 1; }
  benches=$((benches + 1))
done
echo "benchmarks: $benches programs ran to their end"
# The bot killed at random moments of whole runs: the profile always opens, and the stored run
# resumes as the unbroken run played it, or a new run starts; never a double payout.
python3 "$root/scripts/kill_test.py" "$root/build/release/src/threefold" --kills 300

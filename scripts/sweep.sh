#!/usr/bin/env bash
# A sweep of seeded battles in the release build: every one must end (no timeout) with no fault
# caught. Varies the seed, the difficulty step, the stage category and the team. Then whole runs
# of the autoplay bot.
#   scripts/sweep.sh [COUNT]   (default 300)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-300}
"$root/scripts/build.sh" release >/dev/null
bin="$root/build/release/src/threefold"
teams=(1000,1001,1002 1003,1004,1005 906,907,1008 909,910,911 1001,1005,909 1002,906,1004)
stages=(0 0 0 201 205 301 304)
jobs=${THREEFOLD_JOBS:-$(nproc)}
failed=$(mktemp)
trap 'rm -f "$failed"' EXIT
for ((s = 1; s <= count; ++s)); do
  echo "$s ${teams[s % ${#teams[@]}]} $((s % 31)) ${stages[s % ${#stages[@]}]}"
done | xargs -P "$jobs" -L 1 bash -c '
  stage=(); [ "$4" != 0 ] && stage=(--stage "$4")
  out=$("$0" battle --data "'"$root"'/assets" --seed "$1" --team "$2" --hard "$3" "${stage[@]}" 2>&1) && exit 0
  echo "seed $1 team $2 hard $3 stage $4: exit $? — $(echo "$out" | tail -n 2 | tr "\n" " ")" >> "'"$failed"'"
' "$bin"
if [ -s "$failed" ]; then
  sort -n -k2 "$failed"
  echo "sweep: $(wc -l < "$failed") of $count battles failed"
  exit 1
fi
echo "sweep: $count battles, every one ended with no fault"

# Whole runs played by the bot through the interface: each must end (victory or defeat) with no
# fault and no screen the bot is stuck on.
runs=${THREEFOLD_SWEEP_RUNS:-24}
for ((s = 1; s <= runs; ++s)); do echo "$s $((s % 5))"; done | xargs -P "$jobs" -L 1 bash -c '
  out=$("$0" autoplay --data "'"$root"'/assets" --seed "$1" --hard "$2" 2>&1) && exit 0
  echo "autoplay seed $1 hard $2: exit $? — $(echo "$out" | grep -vE "^ |analytics|leaderboard|play-time|rewarded" | tail -n 2 | tr "\n" " ")" >> "'"$failed"'"
' "$bin"
if [ -s "$failed" ]; then
  cat "$failed"
  echo "sweep: $(wc -l < "$failed") of $runs bot runs failed"
  exit 1
fi
echo "sweep: $runs whole runs played by the bot, every one ended with no fault"

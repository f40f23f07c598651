#!/usr/bin/env bash
# Rules must give the same bits whichever compiler built them: builds the release preset (GCC)
# and the clang preset, then compares `threefold battle --log` for seeds 1..N (default 50).
# Prints the seeds that differ and how many are byte-identical; exit status 1 when any differ.
set -euo pipefail
count=${1:-50}
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" release >&2
"$root/scripts/build.sh" clang >&2
gcc_exe="$root/build/release/src/threefold"
clang_exe="$root/build/clang/src/threefold"
same=0
for seed in $(seq 1 "$count"); do
  if cmp -s <("$gcc_exe" battle --log --seed "$seed") <("$clang_exe" battle --log --seed "$seed"); then
    same=$((same + 1))
  else
    echo "seed $seed: the logs differ"
  fi
done
echo "$same of $count seeds give byte-identical battle logs with GCC and clang"
[ "$same" -eq "$count" ]

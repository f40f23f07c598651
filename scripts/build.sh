#!/usr/bin/env bash
# Configures and builds one CMake preset ("asan", "release" or "clang"), with ccache when it is present.
set -euo pipefail
preset=${1:?preset}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ "$preset" = clang ] && ! command -v clang++ >/dev/null 2>&1; then
  THREEFOLD_WITH_CLANG=1 "$root/scripts/install-deps.sh"
fi
if command -v ccache >/dev/null 2>&1; then
  # Hits across build folders and clones need path-independent hashes.
  export CCACHE_NOHASHDIR=1 CCACHE_BASEDIR="$root"
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/threefold-ccache}
fi
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
jobs=${THREEFOLD_JOBS:-$(nproc)}
cmake --build --preset "$preset" -j "$jobs"

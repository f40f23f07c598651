#!/usr/bin/env bash
# Installs the Debian packages Threefold needs to build, test and play.
# Only missing packages are installed; a machine that has them all is left alone.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlcipher-dev nlohmann-json3-dev libcurl4-openssl-dev libcli11-dev libfmt-dev
  fonts-unifont libgtest-dev libgmock-dev libbenchmark-dev
  python3
  # The leaderboard service (server/) and the Redis its tests and ./play.sh server start.
  libcpp-httplib-dev libhiredis-dev libssl-dev redis-server
)
if [ "${THREEFOLD_WITH_XVFB:-0}" = 1 ]; then packages+=(xvfb); fi
# Only the clang preset needs clang (scripts/build.sh clang asks for it).
if [ "${THREEFOLD_WITH_CLANG:-0}" = 1 ]; then packages+=(clang); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "error: these packages are missing and I am not root (and there is no sudo): ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop player need.
# Idempotent: apt-get runs only when a package is missing; sudo only when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format ccache lld
  clang libfuzzer-14-dev libclang-rt-14-dev
  libglm-dev nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev liblua5.4-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev
  libbullet-dev libcurl4-openssl-dev libsqlite3-dev liblmdb-dev libicu-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libcpp-httplib-dev
  libgl1 libglx-mesa0 libgl1-mesa-dri
  fonts-dejavu-core xvfb xauth python3
  # The ffmpeg command: bench_video's yardstick, and tools/make_houseads.py.
  ffmpeg
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

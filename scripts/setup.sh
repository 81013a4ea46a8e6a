#!/usr/bin/env bash
# Installs the Debian packages the game needs: `setup.sh play` what building and playing it need,
# `setup.sh` (or `setup.sh all`) also what its tests and benchmarks need, and what builds and
# checks the Debian package (scripts/package.sh).
# Safe to run again: packages already present are left alone. When another install holds the
# package manager's lock, it waits for it instead of failing.
set -euo pipefail

play_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev zlib1g-dev libjpeg-dev libvorbis-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-freefont-ttf
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox xdotool imagemagick
  clang-14 libfuzzer-14-dev libclang-rt-14-dev clang-format-14
  dpkg-dev python3 lintian desktop-file-utils appstream
)

packages=("${play_packages[@]}")
if [ "${1:-all}" != "play" ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
echo "Installing: ${missing[*]}"
$sudo "${apt[@]}" update -q
$sudo "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"

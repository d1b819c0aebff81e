#!/usr/bin/env bash
# Installs what building, running and testing sonicle2 needs on Debian 12, as root (or through
# sudo). Packages already present are left alone, and nothing is fetched when all are there.
#   tools/install-deps.sh           the program and its tests on this machine
#   tools/install-deps.sh --cross   also the compilers and emulators that build and run the core's
#                                   tests for aarch64 (qemu-user) and WebAssembly (emscripten, node)
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev qt6-multimedia-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth xdotool imagemagick x11-utils libxdamage1 python3 xz-utils
  clang-format
  libpulse-dev pulseaudio pulseaudio-utils sox
  desktop-file-utils appstream dpkg-dev
)
if [ "${1:-}" = "--cross" ]; then
  packages+=(g++-aarch64-linux-gnu qemu-user googletest emscripten nodejs)
elif [ $# -gt 0 ]; then
  echo "install-deps.sh: unknown option '$1' (the only option is --cross)" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

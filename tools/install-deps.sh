#!/usr/bin/env bash
# Installs what building, running and testing sonicle2 needs on Debian 12, as root (or through
# sudo). Packages already present are left alone, and nothing is fetched when all are there.
#   tools/install-deps.sh           what the desktop program needs to build and run
#   tools/install-deps.sh --tests   also what every test and check needs: GoogleTest, a virtual
#                                   display and a sound server for the window tests, emscripten,
#                                   Chromium and the page's node packages (npm ci in web/) for the
#                                   browser's, and the linters: clang-format, shellcheck, and
#                                   eslint among the node packages
#   tools/install-deps.sh --cross   also the compilers and emulators that build and run the
#                                   libraries' tests for aarch64 (qemu-user) and WebAssembly (under
#                                   node)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev libpulse-dev
  fonts-liberation fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick x11-utils libxdamage1 python3 xz-utils
  clang-format shellcheck
  pulseaudio pulseaudio-utils sox
  desktop-file-utils appstream dpkg-dev
  poppler-utils
  emscripten nodejs chromium
)
case "${1:-}" in
  "") ;;
  --tests) packages+=("${test_packages[@]}") ;;
  --cross) packages+=("${test_packages[@]}" g++-aarch64-linux-gnu qemu-user googletest) ;;
  *)
    echo "install-deps.sh: unknown option '$1' (give --tests, --cross or nothing)" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
  echo "install-deps.sh: one option at most, got $#" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's own nodejs comes without npm; other builds of nodejs bring it.
if [ -n "${1:-}" ] && ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The page's build and test tools, exactly as the lock file pins them; fetched only when they
# are not there yet or the lock file changed.
if [ -n "${1:-}" ]; then
  lock=web/package-lock.json
  stamp=web/node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ "$lock" -nt "$stamp" ]; then
    npm ci --prefix web --no-audit --no-fund --loglevel=error
  fi
fi

#!/usr/bin/env bash
# The page beside the desktop window, on the same run (both movers at rest, the settings the
# window starts with), taking turns so that both see the same machine: the share of one core
# that all of headless Chromium's processes use while the page animates, against the desktop
# program's in Xvfb (tools/window_cpu.sh), and the browser's memory. Prints every turn.
#   tools/page_cpu.sh [path/to/sonicle2] [seconds] [turns]
# The page is the one the desktop build makes (build/page/web), or SONICLE2_PAGE_DIR's.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
app="${1:-$here/../build/src/app/sonicle2}"
seconds="${2:-20}"
turns="${3:-3}"
export SONICLE2_PAGE_DIR="${SONICLE2_PAGE_DIR:-$here/../build/page/web}"
for turn in $(seq "$turns"); do
  desktop=$("$here/window_cpu.sh" "$app" "" "$seconds" 1 | sed -n 's/^turn 1  plain  .*: \(.*\) %$/\1/p')
  echo "turn $turn  desktop window: $desktop % of a core"
  node "$here/../bench/page_bench.mjs" cpu "$seconds" | sed "s/^/turn $turn  /"
done

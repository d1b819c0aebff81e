#!/usr/bin/env bash
# Refreshes doc/screenshot.png: the main window in the middle of a run (source 0.5, receiver
# -0.3, approaching and receding), taken in Xvfb.
#   tools/screenshot.sh [path/to/sonicle2]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
app="${1:-$here/../build/src/app/sonicle2}"
out="$here/../doc/screenshot.png"
# shellcheck source=../tests/support/xvfb-lib.sh
. "$here/../tests/support/xvfb-lib.sh"

start_xvfb
"$app" &
app_pid=$!
find_main_window
click_client 531 55 5   # source slider's right arrow: 0.5
click_client 406 95 3   # receiver slider's left arrow: -0.3
press_keys alt+s
sleep 13
import -window "$WIN" "$out"
kill "$app_pid"
echo "wrote $out"

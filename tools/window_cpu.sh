#!/usr/bin/env bash
# What a running window costs, side by side with an earlier build: CPU time of each program over
# the same stretch of the same run (both movers at rest, the settings the window starts with,
# 20 s after the first 2), without and with the frequency graph open beside it, in Xvfb with no
# sound device. The programs take turns, so that both see the same machine. Prints the share of
# one core each used, every turn and the median.
#   tools/window_cpu.sh path/to/sonicle2 [path/to/earlier/sonicle2] [seconds] [turns]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
new="${1:-$here/../build/src/app/sonicle2}"
old="${2:-}"
seconds="${3:-20}"
turns="${4:-3}"
# shellcheck source=../tests/support/xvfb-lib.sh
. "$here/../tests/support/xvfb-lib.sh"

work=$(mktemp -d)
trap 'kill ${XVFB_PID:-} 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb
export HOME="$work" XDG_RUNTIME_DIR="$work/run" PULSE_SERVER="unix:$work/no-sound"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One measurement: the program started, the graph opened (Alt+T, F) and moved beside the main
# window if asked, a run started, and its CPU time over the given seconds.
measure() {
  local app=$1 graph=$2
  "$app" 2>/dev/null &
  local pid=$!
  find_main_window
  if [ "$graph" = graph ]; then
    press_keys alt+t
    sleep 0.5
    xdotool key f
    local g
    g=$(xdotool search --sync --onlyvisible --name '^Frequency graph$' | head -n 1)
    xdotool windowmove "$g" 0 $((WIN_Y + MENU_H + 560))
    sleep 0.5
  fi
  press_keys alt+s
  sleep 2
  local before after hz
  before=$(ticks "$pid")
  sleep "$seconds"
  after=$(ticks "$pid")
  hz=$(getconf CLK_TCK)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / hz / s }'
}

median() { tr ' ' '\n' | sort -n | awk 'NF { v[++n] = $1 } END { print v[int((n + 1) / 2)] }'; }

declare -A results
programs=("$new")
[ -n "$old" ] && programs+=("$old")
for turn in $(seq "$turns"); do
  for app in "${programs[@]}"; do
    for graph in plain graph; do
      value=$(measure "$app" "$graph")
      results["$app $graph"]+="$value "
      echo "turn $turn  $graph  $app: $value %"
    done
  done
done
echo "medians (% of a core):"
for app in "${programs[@]}"; do
  for graph in plain graph; do
    echo "  $graph  $app: $(echo "${results["$app $graph"]}" | median)"
  done
done

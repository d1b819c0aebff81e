#!/usr/bin/env bash
# What sound costs a running window: CPU time of sonicle2 over the same stretch of a run with
# no sound and with all three sounds on, in Xvfb, playing into the null sink of a private
# PulseAudio daemon. Prints the share of one core each used.
#   tools/sound_cpu.sh [path/to/sonicle2] [seconds]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
app="${1:-$here/../build/src/app/sonicle2}"
seconds="${2:-15}"
# shellcheck source=../tests/support/xvfb-lib.sh
. "$here/../tests/support/xvfb-lib.sh"

work=$(mktemp -d)
trap 'kill ${pulse_pid:-} ${XVFB_PID:-} 2>/dev/null; rm -rf "$work"' EXIT
start_xvfb
export HOME="$work" XDG_RUNTIME_DIR="$work/run" PULSE_RUNTIME_PATH="$work/run/pulse"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
mkdir -p "$PULSE_RUNTIME_PATH" && chmod 700 "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"
pulseaudio --daemonize=no --exit-idle-time=-1 -n --load="module-null-sink sink_name=null" \
  --load="module-native-protocol-unix" >/dev/null 2>&1 &
pulse_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One measurement: the program started, the given sounds turned on (Alt+T and their letters),
# a run of both movers at rest started, and its CPU time over the given seconds.
measure() {
  "$app" 2>/dev/null &
  local pid=$!
  find_main_window
  local letter
  for letter in "$@"; do
    press_keys alt+t
    sleep 0.3
    xdotool key "$letter"
    sleep 0.3
  done
  press_keys alt+s
  sleep 2
  local before after hz
  before=$(ticks "$pid")
  sleep "$seconds"
  after=$(ticks "$pid")
  hz=$(getconf CLK_TCK)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f %%", 100 * d / hz / s }'
}

echo "no sound:         $(measure)"
echo "all three sounds: $(measure e r c)"

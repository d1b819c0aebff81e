#!/usr/bin/env bash
# End to end with sound, in a real X server. sonicle2 plays into the null sink of a private
# PulseAudio daemon: Received tone is turned on from the keyboard (Alt+T, R), a receding run
# starts with its first arrival at once, and the right channel recorded from the sink's monitor
# must have the formula's pitch while the left one stays silent. Then, with no sound server at
# all, the sound items refuse the keyboard, and the program still runs and exits as always.
#   sound_e2e.sh path/to/sonicle2
set -uo pipefail
app=$1
support="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"
for tool in pulseaudio pactl parec sox Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
# shellcheck source=../support/xvfb-lib.sh
. "$support/xvfb-lib.sh"
# shellcheck source=../support/private-pulse.sh
. "$support/private-pulse.sh"

work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  stop_recording
  stop_pulse
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
start_xvfb || exit 1
trap cleanup EXIT
unset QT_QPA_PLATFORM
PULSE_SINK=sonicle2_e2e
use_private_pulse "$work"

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The program's windows on screen: the main window, and a drop-down menu while one is open.
windows_shown() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }

# Starts the program and waits for its main window.
start_app() {
  "$app" 2>>"$work/app.log" &
  app_pid=$!
  find_main_window
}

# Chooses Exit with its access letter and checks the exit code: 1, as always, and no crash.
exit_app() {
  press_keys alt+e
  local waited=0
  while kill -0 "$app_pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "$1: still running after Exit"
    kill "$app_pid"
  else
    wait "$app_pid"
    local code=$?
    if [ "$code" = 1 ]; then echo "ok: $1: Exit ends with 1"; else fail "$1: Exit ended with $code, want 1"; fi
  fi
  app_pid=
}

# --- With a sound server ------------------------------------------------------------------------
start_pulse || exit 1

# The monitor is recorded from before the program starts: the sink then already works in small
# blocks when the program's stream joins it.
start_recording "$work/recorded.raw"

start_app
# Receding, source 0.5, receiver 0.2: both start at x = 5, the receiver on the left, so the first
# pulse arrives at once and the receiver hears 440 Hz x 40/40 x (10 + 2)/(10 + 5).
click_client 130 98      # the "Receding" item of the Options group
click_client 531 55 5    # the source slider's right arrow, five steps
click_client 531 95 2    # the receiver slider's right arrow, two steps
expected_hz=352

press_keys alt+t
sleep 0.5
[ "$(windows_shown)" -ge 2 ] || fail "Alt+T did not open the Tools menu"
xdotool key r            # Received tone: an enabled item takes the key and the menu closes
sleep 0.5
[ "$(windows_shown)" = 1 ] || fail "the Tools menu did not take R: is Received tone disabled?"
press_keys Escape alt+s
sleep 3.5
stop_recording
exit_app "with a sound server"

# A field of sox's statistics of a channel over two seconds of the run, 0.3 s before the end of
# the recording.
channel_stat() {  # channel, field
  sox -t raw -r 48000 -e signed-integer -b 16 -c 2 "$work/recorded.raw" -n \
    trim "$(awk -v b="$bytes" 'BEGIN { print b / 192000 - 2.3 }')" 2 remix "$1" stat 2>&1 |
    sed -n "s/^$2: *//p"
}
bytes=$(stat -c %s "$work/recorded.raw")
if [ "$bytes" -lt 480000 ]; then
  fail "only $bytes bytes recorded from $PULSE_SINK.monitor"
else
  right_rms=$(channel_stat 2 'RMS     amplitude')
  left_rms=$(channel_stat 1 'RMS     amplitude')
  right_hz=$(channel_stat 2 'Rough   frequency')
  echo "recorded $bytes bytes: right RMS $right_rms, pitch $right_hz Hz; left RMS $left_rms"
  awk -v r="$right_rms" 'BEGIN { exit !(r > 0.1) }' || fail "the right channel is silent"
  awk -v l="$left_rms" 'BEGIN { exit !(l < 0.001) }' || fail "the left channel sounds (no emitted tone was chosen)"
  awk -v f="$right_hz" -v e="$expected_hz" 'BEGIN { d = f - e; if (d < 0) d = -d; exit !(d <= e / 100) }' ||
    fail "the received tone is $right_hz Hz, want $expected_hz Hz within 1 %"
fi

stop_pulse

# --- Without a sound server ---------------------------------------------------------------------
export PULSE_SERVER="unix:$work/no-server/native"
start_app
press_keys alt+t
sleep 0.5
[ "$(windows_shown)" -ge 2 ] || fail "no server: Alt+T did not open the Tools menu"
xdotool key e r c        # the sound items' access letters: disabled, they take no key
sleep 0.5
if [ "$(windows_shown)" -ge 2 ]; then
  echo "ok: no server: the sound items take no key"
else
  fail "no server: a sound item took its access letter"
fi
xdotool key Escape Escape
sleep 0.3
[ "$(windows_shown)" = 1 ] || fail "no server: the Tools menu did not close"
press_keys alt+s
sleep 0.5
import -window "$WIN" "ppm:$work/frame1.ppm"
sleep 1
import -window "$WIN" "ppm:$work/frame2.ppm"
if cmp -s "$work/frame1.ppm" "$work/frame2.ppm"; then
  fail "no server: the run does not move"
else
  echo "ok: no server: the run moves"
fi
exit_app "without a sound server"

if [ $failed != 0 ]; then
  echo "the program said:"; tail -n 20 "$work/app.log"
fi
exit $failed

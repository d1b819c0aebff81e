#!/usr/bin/env bash
# The sound as a class hears it, recorded from the null sink of a private PulseAudio daemon
# while the GUI thread is held up 150 ms every half second (SONICLE2_TEST_STALL_MS): the two
# tones through Start, Pause, Resume and the run's end have no gap and no jump bigger than a
# sine's own step, and they stop within their fade. Then the daemon is restarted in the middle
# of a run: the sound is back within a second of it, and the sound items stay offered. The
# default output changes: the sound fades over to it without a click. Last, a program started
# with no daemon offers the items by itself once one starts.
#   sound_dropouts_e2e.sh path/to/sonicle2
set -uo pipefail
app=$1
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
support="$here/../support"
for tool in pulseaudio pactl parec Xvfb xdotool python3; do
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
use_private_pulse "$work"
start_pulse || exit 1

failed=0
fail() { echo "FAIL: $*"; failed=1; }
windows_shown() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
# A tone at 440 Hz and 0.3 of full scale moves at most 2 A sin(pi f / rate) a sample, its fade
# A / 480 more; a tone cut off or started without its fade jumps by thousands.
largest_step=$(awk 'BEGIN { a = 0.3 * 32767; printf "%d", 2 * a * sin(3.14159265 * 445 / 48000) + a / 480 + 2 }')

check() {  # recording, what, left stretches wanted, most right stretches
  local report
  report=$(python3 "$here/sound_gaps.py" "$1")
  echo "$2: $report"
  echo "$report" | awk -v left="$3" -v right="$4" -v step="$largest_step" -v what="$2" '
    $1 == "left" && $3 != left { print "FAIL: " what ": the left tone sounds in " $3 " stretches, want " left; bad = 1 }
    $1 == "right" && ($3 < 1 || $3 > right) { print "FAIL: " what ": the right tone sounds in " $3 " stretches, want 1 to " right; bad = 1 }
    $5 > step { print "FAIL: " what ": a step of " $5 " in the " $1 " channel, at most " step " expected"; bad = 1 }
    END { exit bad }' || failed=1
}

start_recording "$work/run.raw"
SONICLE2_TEST_STALL_MS=150 "$app" 2>>"$work/app.log" &
app_pid=$!
find_main_window
# Approaching, both at 0.6: a run of 493 frames with 8 arrivals, the tones at 440 Hz.
click_client 130 79
click_client 531 55 6
click_client 531 95 6
for letter in e r; do
  press_keys alt+t
  sleep 0.5
  xdotool key "$letter"
  sleep 0.3
done
[ "$(windows_shown)" = 1 ] || fail "a sound item did not take its key"
press_keys alt+s
sleep 2.5
xdotool key alt+p
sleep 1
xdotool key alt+r
sleep 12  # to the run's end, with the stalls
sleep 1
stop_recording
check "$work/run.raw" "Start, Pause, Resume, end with the GUI thread stalled" 2 2

# --- The sound server restarts in the middle of a run -------------------------------------------
xdotool key alt+s
sleep 2
stop_pulse
sleep 0.3
start_pulse || exit 1
start_recording "$work/restart.raw"
sleep 2.5
stop_recording
check "$work/restart.raw" "after the restart" 1 1
first=$(python3 "$here/sound_gaps.py" "$work/restart.raw" | awk '$1 == "left" { print $7 }')
awk -v f="$first" 'BEGIN { exit !(f >= 0 && f <= 1.0) }' ||
  fail "after the restart the sound came back at $first s, want within 1 s"

# --- The default output changes in the middle of the run ----------------------------------------
# The tones fade out on the old output and go on on the new one. (The default input stays where
# it is, or the server would move the recorders along with the output.)
pactl load-module module-null-sink sink_name=sonicle2_other rate=48000 channels=2 >/dev/null
pactl set-default-source "$PULSE_SINK.monitor"
start_recording "$work/old_output.raw"
parec -d sonicle2_other.monitor --raw --format=s16le --rate=48000 --channels=2 \
  --latency-msec=20 >"$work/new_output.raw" 2>>"$PULSE_LOG" &
other_recorder=$!
sleep 0.5
pactl set-default-sink sonicle2_other
sleep 1.5
kill -INT "$other_recorder" 2>/dev/null
wait "$other_recorder" 2>/dev/null
stop_recording
check "$work/old_output.raw" "the old output" 1 1
check "$work/new_output.raw" "the new output" 1 1

press_keys alt+t
sleep 0.5
xdotool key c  # Pulse clicks: an enabled item takes its key and the menu closes
sleep 0.5
[ "$(windows_shown)" = 1 ] || fail "after the restart the sound items are no longer offered"

xdotool key alt+e
sleep 0.5
app_pid=

# --- No sound server when the program starts; one comes later ------------------------------------
stop_pulse
"$app" 2>>"$work/app.log" &
app_pid=$!
find_main_window
press_keys alt+t
sleep 0.5
xdotool key c
sleep 0.5
[ "$(windows_shown)" -ge 2 ] || fail "no server: Pulse clicks took its key"
xdotool key Escape
start_pulse || exit 1
offered=
for _ in $(seq 10); do
  sleep 1
  press_keys alt+t
  sleep 0.5
  xdotool key c
  sleep 0.5
  if [ "$(windows_shown)" = 1 ]; then offered=yes; break; fi
  xdotool key Escape
done
[ -n "$offered" ] || fail "the sound items were not offered within 10 s of a server coming"
xdotool key alt+e
sleep 0.5
app_pid=
if [ $failed != 0 ]; then
  echo "the program said:"; tail -n 20 "$work/app.log"
fi
exit $failed

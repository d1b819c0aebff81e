#!/usr/bin/env bash
# The sound as a class hears it, recorded from the null sink of a private PulseAudio daemon
# while the GUI thread is held up 150 ms every half second (SONICLE2_TEST_STALL_MS): the two
# tones through Start, Pause, Resume and the run's end have no gap and no jump bigger than a
# sine's own step, and they stop within their fade. Then the daemon is restarted in the middle
# of a run: the sound is back within a second of it, and the sound items stay offered. The
# default output changes: the sound fades over to it without a click. The whole program is
# stopped for 80 ms, and the machine loaded: still no gap. The daemon is stopped for 23 s (the
# program's queue of changes fills) and the run paused meanwhile: once the daemon goes on, the
# tones end. With the daemon stopped, the Tools menu opens at once and offers the sound items
# once the daemon goes on. Last, a program started with no daemon offers the items by itself
# once one starts.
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
  [ -n "${PULSE_PID:-}" ] && kill -CONT "$PULSE_PID" 2>/dev/null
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

check() {  # recording, what, left stretches wanted, right stretches wanted (a number or a range "1-2")
  local report
  report=$(python3 "$here/sound_gaps.py" "$1")
  echo "$2: $report"
  echo "$report" | awk -v left="$3" -v right="$4" -v step="$largest_step" -v what="$2" '
    function outside(n, want,   r) { split(want, r, "-"); return n < r[1] || n > (2 in r ? r[2] : r[1]) }
    $1 == "left" && outside($3, left) { print "FAIL: " what ": the left tone sounds in " $3 " stretches, want " left; bad = 1 }
    $1 == "right" && outside($3, right) { print "FAIL: " what ": the right tone sounds in " $3 " stretches, want " right; bad = 1 }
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
check "$work/run.raw" "Start, Pause, Resume, end with the GUI thread stalled" 2 1-2

# --- The sound server restarts in the middle of a run -------------------------------------------
xdotool key alt+s
sleep 2
stop_pulse
sleep 0.3
start_pulse || exit 1
start_recording "$work/restart.raw"
sleep 2.5
stop_recording
# (The received tone starts at the run's first arrival, which a loaded machine may put after the
# recording.)
check "$work/restart.raw" "after the restart" 1 0-1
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

# A program with both tones on, in a receding run with source 0.1 and receiver 0 that sounds
# both from its first frame and lasts 25 s.
start_sounding_run() {
  "$app" 2>>"$work/app.log" &
  app_pid=$!
  find_main_window
  click_client 130 98
  click_client 531 55 1
  for letter in e r; do
    press_keys alt+t
    sleep 0.5
    xdotool key "$letter"
    sleep 0.3
  done
  [ "$(windows_shown)" = 1 ] || fail "$1: a sound item did not take its key"
  press_keys alt+s
}

# Exit, and at most 5 s for the program to end.
exit_app() {
  xdotool key alt+e
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && { fail "$1: still running 5 s after Exit"; kill "$app_pid"; }
  app_pid=
}

# --- The whole program stopped for 80 ms; then busy loops beside it --------------------------------
pactl set-default-sink "$PULSE_SINK"
start_sounding_run "stopped and loaded"
sleep 1
start_recording "$work/held.raw"
sleep 1
kill -STOP "$app_pid"; sleep 0.08; kill -CONT "$app_pid"
sleep 1
busy=()
for _ in 1 2 3; do timeout 2 sh -c 'while :; do :; done' & busy+=($!); done
sleep 2.5
stop_recording
wait "${busy[@]}" 2>/dev/null
check "$work/held.raw" "the program stopped for 80 ms, then three busy loops" 1 1
exit_app "stopped and loaded"

# --- The sound server stopped for 23 s, and Pause meanwhile -----------------------------------------
start_sounding_run "server stopped"
sleep 1
kill -STOP "$PULSE_PID"
sleep 22  # the program's queue of changes fills in about 20 s
xdotool key alt+p
sleep 1
kill -CONT "$PULSE_PID"
start_recording "$work/paused.raw"
sleep 2
stop_recording
check "$work/paused.raw" "Pause while the server was stopped" 0-1 0-1
# The tones have faded out within the first half second of the recording.
python3 - "$work/paused.raw" <<'PY' || failed=1
import array, sys
data = array.array("h")
data.frombytes(open(sys.argv[1], "rb").read())
tail = data[2 * 24000:]
if len(tail) < 2 * 48000:
    sys.exit(f"FAIL: Pause while the server was stopped: only {len(data) // 2} frames recorded")
if any(tail):
    sys.exit("FAIL: Pause while the server was stopped: the tones play on")
PY
grep -q "fallen behind" "$work/app.log" && fail "the program said its sound had fallen behind"
exit_app "server stopped"

# Whether Tools > Pulse clicks takes its key (the menu closes: one window shown) within the given
# seconds, asked once a second.
sound_items_offered_within() {
  for _ in $(seq "$1"); do
    sleep 1
    press_keys alt+t
    sleep 0.5
    xdotool key c
    sleep 0.5
    [ "$(windows_shown)" = 1 ] && return 0
    xdotool key Escape
  done
  return 1
}

# --- The sound server stopped: the Tools menu opens at once ----------------------------------------
kill -STOP "$PULSE_PID"
"$app" 2>>"$work/app.log" &
app_pid=$!
find_main_window
press_keys alt+t
shown=
for _ in $(seq 10); do
  sleep 0.1
  [ "$(windows_shown)" -ge 2 ] && { shown=yes; break; }
done
[ -n "$shown" ] || fail "server stopped: the Tools menu did not open within 1 s"
xdotool key e
sleep 0.5
[ "$(windows_shown)" -ge 2 ] || fail "server stopped: Emitted tone took its key"
xdotool key Escape
kill -CONT "$PULSE_PID"
sound_items_offered_within 5 || fail "the sound items were not offered within 5 s of the server going on"
exit_app "server stopped at the start"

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
sound_items_offered_within 10 || fail "the sound items were not offered within 10 s of a server coming"
xdotool key alt+e
sleep 0.5
app_pid=
if [ $failed != 0 ]; then
  echo "the program said:"; tail -n 20 "$work/app.log"
fi
exit $failed

# shellcheck shell=bash
# A private PulseAudio daemon with one null sink, for the tests that record what sonicle2 plays;
# sourced. Everything the daemon and its clients keep lies under the given folder, and no session
# bus is reached: nothing outside the test is touched.
#   use_private_pulse WORK_DIR; start_pulse; ...; stop_pulse
# PULSE_SINK names the sink; its monitor is "$PULSE_SINK.monitor".

use_private_pulse() {
  local work=$1
  export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
  export PULSE_RUNTIME_PATH="$work/runtime/pulse" PULSE_STATE_PATH="$work/state"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
  mkdir -p "$HOME" "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH"
  chmod 700 "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"
  PULSE_SOCKET="$PULSE_RUNTIME_PATH/native"
  PULSE_SINK=${PULSE_SINK:-sonicle2_test}
  PULSE_LOG="$work/pulse.log"
  export PULSE_SERVER="unix:$PULSE_SOCKET"
}

# Starts the daemon and waits until it answers; PULSE_PID is its process.
start_pulse() {
  DISPLAY='' pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
    --realtime=no --high-priority=no --log-target=stderr \
    --load="module-null-sink sink_name=$PULSE_SINK rate=48000 channels=2" \
    --load="module-native-protocol-unix socket=$PULSE_SOCKET auth-anonymous=1" \
    2>>"$PULSE_LOG" &
  PULSE_PID=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "the private PulseAudio daemon did not start:"; tail -n 20 "$PULSE_LOG"
  return 1
}

stop_pulse() {
  [ -n "${PULSE_PID:-}" ] && kill "$PULSE_PID" 2>/dev/null && wait "$PULSE_PID" 2>/dev/null
  PULSE_PID=
}

# Records the sink's monitor as raw 16-bit 48 kHz stereo into FILE; PAREC_PID is the recorder.
start_recording() {
  parec -d "$PULSE_SINK.monitor" --raw --format=s16le --rate=48000 --channels=2 \
    --latency-msec=20 >"$1" 2>>"$PULSE_LOG" &
  PAREC_PID=$!
}

stop_recording() {
  [ -n "${PAREC_PID:-}" ] && kill -INT "$PAREC_PID" 2>/dev/null && wait "$PAREC_PID" 2>/dev/null
  PAREC_PID=
}

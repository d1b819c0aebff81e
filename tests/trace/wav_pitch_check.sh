#!/usr/bin/env bash
# The pitch of each channel of a sound file that sonicle2-trace writes, as sox measures it
# ("Rough frequency"), within 1 % of the Doppler formula. The runs start with source and receiver
# together (receding), so that the received tone sounds from the first tick and never steps: each
# channel holds one pure tone. Exit status 77 (skipped) without sox.
#   wav_pitch_check.sh path/to/sonicle2-trace
set -uo pipefail
export LC_ALL=C
trace=$1
command -v sox >/dev/null || {
  echo "sox is not installed"
  exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# The frequency sox finds in one channel of a file.
rough_frequency() {
  sox "$1" -n remix "$2" stat 2>&1 | awk -F: '/^Rough +frequency/ { gsub(/ /, "", $2); print $2 }'
}

# Arguments, then after " | " the emitted and the received frequency in Hz:
# 440 Hz x 40 / (60 - frequency position) emitted; received, that x (10 - v_r) / (10 - v_s) with
# the receiver on the right of the source, x (10 + v_r) / (10 + v_s) on its left.
runs=(
  "--source 5 --receiver 2 --option 1 | 440 352"                          # left, x 12 / 15
  "--source 0 --receiver 4 --frequency 40 --option 1 | 880 528"           # right, x 6 / 10
  "--source -3 --receiver -6 --frequency 30 --option 1 | 586.667 335.238" # left, x 4 / 7
  "--source -6 --receiver -2 --frequency 24 --option 1 | 488.889 366.667" # right, x 12 / 16
)
for row in "${runs[@]}"; do
  args=${row%% | *}
  read -r emitted received <<<"${row#* | }"
  # shellcheck disable=SC2086
  if ! "$trace" $args --sound emitted,received --wav "$work/run.wav" >/dev/null; then
    echo "FAIL: sonicle2-trace $args --wav failed"
    failed=1
    continue
  fi
  for channel in 1 2; do
    expected=$([ "$channel" -eq 1 ] && echo "$emitted" || echo "$received")
    measured=$(rough_frequency "$work/run.wav" "$channel")
    if ! awk -v m="$measured" -v e="$expected" 'BEGIN { exit !(m != "" && (m - e) ^ 2 <= (0.01 * e) ^ 2) }'; then
      echo "FAIL: $args: channel $channel at ${measured:-no} Hz, the formula gives $expected Hz"
      failed=1
    fi
  done
done

[ $failed -eq 0 ] && echo "sonicle2-trace: the sound file's pitches are the formula's"
exit $failed

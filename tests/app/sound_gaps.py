#!/usr/bin/env python3
"""What a recording of sonicle2's sound holds, channel by channel: its sounding stretches (runs
of samples with no 1 ms of silence inside), the largest step from one sample to the next, and
where the first sound is. Reads raw 16-bit 48 kHz stereo.

  sound_gaps.py FILE           one line a channel: "left stretches N biggest_step S first_sound T"
"""
import array
import sys

RATE = 48000
SILENCE = RATE // 1000  # 1 ms of zero samples ends a stretch


def channel_report(samples):
    stretches = 0
    zeros = SILENCE
    biggest = 0
    first = None
    previous = samples[0] if samples else 0  # a recording may begin in the middle of a tone
    for n, x in enumerate(samples):
        biggest = max(biggest, abs(x - previous))
        previous = x
        if x == 0:
            zeros += 1
            continue
        if first is None:
            first = n
        if zeros >= SILENCE:
            stretches += 1
        zeros = 0
    return stretches, biggest, (first / RATE if first is not None else -1)


def main():
    data = array.array("h")
    with open(sys.argv[1], "rb") as f:
        data.frombytes(f.read())
    data = data[: len(data) // 2 * 2]
    for name, channel in (("left", data[0::2]), ("right", data[1::2])):
        stretches, biggest, first = channel_report(channel)
        print(f"{name} stretches {stretches} biggest_step {biggest} first_sound {first:.3f}")


main()

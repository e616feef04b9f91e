#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a recording of a sound card's output holds, for the scripts that measure what is heard.

  sound_trace.py tones FOLDER COUNT MS   writes COUNT tones of MS ms (e1.wav, e2.wav, ...), loud,
                                         soft and medium in turn, so that entries that follow each
                                         other without a gap still tell apart in the recording,
                                         and so do the last and the first again
  sound_trace.py tone FILE MS [LEVEL]    writes one tone (LEVEL: loud, medium or soft)
  sound_trace.py trace RAW               the recording as runs: "sound START LENGTH LEVEL" and
                                         "silence START LENGTH", in ms, between the first and the
                                         last sound
  sound_trace.py check RAW COUNT MS MAXGAP
                                         exits 0 when the recording's first COUNT entries last MS
                                         ms each, whole (within a few ms), with at most MAXGAP ms
                                         of silence at each change; what follows them is not
                                         looked at. Prints what it heard, and what is wrong
  sound_trace.py sound-after RAW MS      the ms of sound heard after MS ms into the recording

RAW is what parec records: s16le, 2 channels, 44.1 kHz. Only the standard library is used.
"""
import array
import math
import sys
import wave

RATE = 44100
CHANNELS = 2
# Each tone is 441 Hz: a block of 1 ms (44 samples) always holds most of a half-period's peak.
FREQUENCY = 441.0
LEVELS = {"loud": 12000, "medium": 6500, "soft": 3000}
CYCLE = ["loud", "soft", "medium"]
BLOCK = RATE // 1000
# A block is silent under this peak; its level the nearest of the three above it.
SILENT_PEAK = 400
MEDIUM_PEAK = (LEVELS["medium"] + LEVELS["soft"]) // 2
LOUD_PEAK = (LEVELS["loud"] + LEVELS["medium"]) // 2
# How far a heard entry may differ from its file: a block at each end, and the resampler's edge.
WHOLE_TOLERANCE_MS = 4


def write_tone(path, ms, level):
    amplitude = LEVELS[level]
    count = RATE * ms // 1000
    samples = array.array(
        "h", (int(amplitude * math.sin(2 * math.pi * FREQUENCY * i / RATE)) for i in range(count)))
    if sys.byteorder == "big":
        samples.byteswap()
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples.tobytes())


def block_peaks(path):
    samples = array.array("h")
    with open(path, "rb") as raw:
        data = raw.read()
    samples.frombytes(data[: len(data) // 2 * 2])
    if sys.byteorder == "big":
        samples.byteswap()
    step = BLOCK * CHANNELS
    return [max(map(abs, samples[i:i + step]), default=0) for i in range(0, len(samples), step)]


def runs(path):
    """(kind, start ms, length ms) from the first sound to the last; kind: a level or silence."""
    kinds = []
    for peak in block_peaks(path):
        kinds.append("silence" if peak < SILENT_PEAK else "loud" if peak > LOUD_PEAK else
                     "medium" if peak > MEDIUM_PEAK else "soft")
    result = []
    for at, kind in enumerate(kinds):
        if result and result[-1][0] == kind:
            result[-1][2] += 1
        else:
            result.append([kind, at, 1])
    while result and result[0][0] == "silence":
        result.pop(0)
    while result and result[-1][0] == "silence":
        result.pop()
    # A block where one tone meets the next holds the end of one and the start of the other,
    # each near its zero crossing: a run of that one block belongs to the sound before it.
    merged = []
    for at, run in enumerate(result):
        edge = run[0] != "silence" and run[2] == 1
        if edge and merged and merged[-1][0] != "silence":
            merged[-1][2] += 1
        elif edge and at + 1 < len(result) and result[at + 1][0] != "silence":
            result[at + 1][1] -= 1
            result[at + 1][2] += 1
        else:
            merged.append(run)
    return [tuple(run) for run in merged]


def trace(path):
    for kind, start, length in runs(path):
        if kind == "silence":
            print(f"silence {start} {length}")
        else:
            print(f"sound {start} {length} {kind}")


def check(path, count, ms, max_gap):
    heard = runs(path)
    sounds = [run for run in heard if run[0] != "silence"][:count]
    if sounds:
        heard = heard[:heard.index(sounds[-1]) + 1]
    problems = []
    if len(sounds) != count:
        problems.append(f"{len(sounds)} entries heard, not {count} or more")
    for number, (kind, start, length) in enumerate(sounds, 1):
        if abs(length - ms) > WHOLE_TOLERANCE_MS:
            problems.append(f"entry {number} ({kind}, at {start} ms) lasts {length} ms, not {ms}")
    for kind, start, length in heard:
        if kind == "silence" and length > max_gap:
            problems.append(f"{length} ms of silence at {start} ms (at most {max_gap})")
    for kind, start, length in heard:
        print(f"{kind} {start} {length}")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


def sound_after(path, ms):
    peaks = block_peaks(path)[ms:]
    print(sum(1 for peak in peaks if peak >= SILENT_PEAK))


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "tones" and len(argv) == 5:
        for number in range(1, int(argv[3]) + 1):
            write_tone(f"{argv[2]}/e{number}.wav", int(argv[4]), CYCLE[(number - 1) % len(CYCLE)])
        return 0
    if command == "tone" and len(argv) in (4, 5):
        write_tone(argv[2], int(argv[3]), argv[4] if len(argv) == 5 else "loud")
        return 0
    if command == "trace" and len(argv) == 3:
        trace(argv[2])
        return 0
    if command == "check" and len(argv) == 6:
        return check(argv[2], int(argv[3]), int(argv[4]), int(argv[5]))
    if command == "sound-after" and len(argv) == 4:
        sound_after(argv[2], int(argv[3]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

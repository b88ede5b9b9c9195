#!/usr/bin/env python3
"""Writes frere-jacques.mid, the demo piece: "Frere Jacques" as a round in two voices
with a bass line, every note on a track of the built-in 29-track scale."""
import struct
import sys

DIVISION = 480  # ticks per quarter note
Q = DIVISION


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def track(events):
    """events: (tick, bytes) in any order; returns an MTrk chunk."""
    body = b""
    now = 0
    for tick, data in sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80)):
        body += vlq(tick - now) + data
        now = tick
    body += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def notes(channel, start, melody):
    """melody: (key, quarters) pairs, key None for a rest; notes end a little early so
    repeated keys stay apart on the roll."""
    events, tick = [], start
    for key, quarters in melody:
        length = int(quarters * Q)
        if key is not None:
            events.append((tick, bytes([0x90 | channel, key, 100])))
            events.append((tick + length - Q // 8, bytes([0x80 | channel, key, 0])))
        tick += length
    return events


C, D, E, F, G, A, G_LOW = 72, 74, 76, 77, 79, 81, 67
TUNE = ([(C, 1), (D, 1), (E, 1), (C, 1)] * 2 + [(E, 1), (F, 1), (G, 2)] * 2 +
        [(G, .5), (A, .5), (G, .5), (F, .5), (E, 1), (C, 1)] * 2 +
        [(C, 1), (G_LOW, 1), (C, 2)] * 2)
SECOND_VOICE = [(k - 12 if k is not None else None, q) for k, q in TUNE]  # an octave down
BASS = [(48, 2), (55, 2)] * 16  # C2 and G2 under every bar

tempo = [(0, b"\xff\x51\x03" + (500000).to_bytes(3, "big")),
         (0, b"\xff\x03\x0cFrere Jacques"),
         (32 * Q, b"\xff\x51\x03" + (450000).to_bytes(3, "big"))]  # a little faster at the end
voices = [
    track(tempo),
    track([(0, b"\xff\x03\x06Melody")] + notes(0, 0, TUNE * 2)),
    track([(0, b"\xff\x03\x05Round")] + notes(1, 8 * Q, SECOND_VOICE + TUNE[:32])),
    track([(0, b"\xff\x03\x04Bass")] + notes(2, 0, BASS)),
]
header = b"MThd" + struct.pack(">IHHH", 6, 1, len(voices), DIVISION)
path = sys.argv[1] if len(sys.argv) > 1 else "frere-jacques.mid"
with open(path, "wb") as out:
    out.write(header + b"".join(voices))

#!/usr/bin/env python3
"""Writes the hand-made WAV seeds of the wav_analysis and wav_reader fuzz targets.

    make-wav-seeds.py FOLDER

Each seed is a short tone or an edge of the reader's header rules: the four
sample rates, 8 and 16 bits, stereo, extra chunks before the format chunk,
a format chunk at an odd offset, a data chunk claiming 4 GB, and files the
reader refuses (too short, another rate, another block align, no format
chunk). They stay small so that the whole analysis of each runs quickly.
"""
import math
import os
import struct
import sys


def tone(count, rate, bits, channels, frequency=220.0):
    frames = bytearray()
    for i in range(count):
        value = math.sin(2 * math.pi * frequency * i / rate) * (0.5 + 0.4 * math.sin(i / 97.0))
        for _ in range(channels):
            if bits == 16:
                frames += struct.pack("<h", int(value * 12000))
            else:
                frames += struct.pack("<B", int(128 + value * 100))
    return bytes(frames)


def chunk(name, body, claimed=None):
    size = len(body) if claimed is None else claimed
    return name + struct.pack("<I", size) + body + (b"\0" if len(body) % 2 else b"")


def fmt(rate, bits, channels, align=None, tag=1):
    align = channels * bits // 8 if align is None else align
    return chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits))


def wav(*chunks, riff_size=None):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body) if riff_size is None else riff_size) + body


def seeds():
    mono16 = tone(2200, 22050, 16, 1)
    yield "mono16-22050", wav(fmt(22050, 16, 1), chunk(b"data", mono16))
    yield "mono8-11025", wav(fmt(11025, 8, 1), chunk(b"data", tone(2600, 11025, 8, 1)))
    yield "stereo16-44100", wav(fmt(44100, 16, 2), chunk(b"data", tone(1500, 44100, 16, 2)))
    yield "mono16-48000", wav(fmt(48000, 16, 1), chunk(b"data", tone(2500, 48000, 16, 1)))
    yield "list-before-fmt", wav(chunk(b"LIST", b"INFOINAM" + struct.pack("<I", 6) + b"voice\0"),
                                 fmt(22050, 16, 1), chunk(b"data", mono16))
    yield "fmt-odd-offset", wav(chunk(b"junk", b"abc"), fmt(22050, 16, 1), chunk(b"data", mono16))
    yield "data-claims-4gb", wav(fmt(22050, 16, 1), chunk(b"data", mono16, claimed=0xFFFFFFFF),
                                 riff_size=0xFFFFFFFF)
    yield "silence", wav(fmt(22050, 16, 1), chunk(b"data", bytes(2400)))
    yield "full-scale-square", wav(fmt(22050, 16, 1), chunk(b"data", (struct.pack("<h", 32767) * 25
                                                                    + struct.pack("<h", -32768) * 25) * 44))
    yield "too-short", wav(fmt(22050, 16, 1), chunk(b"data", mono16[:400]))
    yield "rate-8000", wav(fmt(8000, 16, 1), chunk(b"data", mono16))
    yield "block-align-3", wav(fmt(22050, 16, 1, align=3), chunk(b"data", mono16))
    yield "no-fmt", wav(chunk(b"data", mono16))
    yield "float-tag", wav(fmt(22050, 32, 1, tag=3), chunk(b"data", mono16))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, name + ".wav"), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Generates the six short sound effects, one per sound type, into assets/Sounds/.

Every file is mono, 22050 Hz, 16-bit PCM and shorter than 0.4 s. The output is deterministic:
noise comes from a fixed linear congruential generator, not from the random module, and the
files carry no time stamps, so running the script again reproduces the committed files byte
for byte.

The names start with the sound type's value so that a sorted listing of the folder follows the
sound type order (TickTock, Button, Flap, Ring, Slide, Wall), which the sound manager's list of
paths relies on.

The game's shot and hit sounds are made the same way into assets/Effects/ (played by the
player's and the enemies' own audio sources, not by the sound manager).

Usage: tools/make_sounds.py [--out DIR] [--effects-out DIR]
  (defaults: assets/Sounds and assets/Effects below the repository root; with --out alone only
  the sound types' files are written)
"""

import argparse
import math
import os
import struct
import wave

RATE = 22050
PEAK = 0.8  # headroom below full scale


class Noise:
    """Deterministic white noise in [-1, 1] (Numerical Recipes' LCG constants)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483647.5 - 1.0


def samples(seconds):
    return range(int(seconds * RATE))


def envelope(t, attack, decay):
    """A short linear attack followed by an exponential decay with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def click(t, freq):
    return math.sin(2 * math.pi * freq * t) * envelope(t, 0.001, 0.012)


def tick_tock():
    tock_start = 0.15
    out = []
    for i in samples(0.3):
        t = i / RATE
        value = click(t, 2400) if t < tock_start else click(t - tock_start, 1600)
        out.append(value)
    return out


def button():
    return [
        math.sin(2 * math.pi * 1000 * (i / RATE)) * envelope(i / RATE, 0.002, 0.025)
        for i in samples(0.1)
    ]


def flap():
    noise = Noise(2)
    out = []
    low = 0.0
    for i in samples(0.2):
        t = i / RATE
        low += 0.25 * (noise.next() - low)  # one-pole low-pass: a soft whoosh
        flutter = 0.6 + 0.4 * math.sin(2 * math.pi * 30 * t)
        out.append(2.2 * low * flutter * envelope(t, 0.02, 0.05))
    return out


def ring():
    partials = [(880, 1.0), (1760, 0.5), (2640, 0.25), (3520, 0.12)]
    out = []
    for i in samples(0.35):
        t = i / RATE
        tone = sum(a * math.sin(2 * math.pi * f * t) for f, a in partials) / 1.87
        out.append(tone * envelope(t, 0.003, 0.12))
    return out


def slide():
    duration = 0.25
    start, end = 300.0, 900.0
    out = []
    phase = 0.0
    for i in samples(duration):
        t = i / RATE
        freq = start + (end - start) * (t / duration)
        phase += 2 * math.pi * freq / RATE
        fade = min(1.0, t / 0.01, (duration - t) / 0.03)
        out.append(math.sin(phase) * fade)
    return out


def wall():
    noise = Noise(5)
    out = []
    for i in samples(0.2):
        t = i / RATE
        thump = math.sin(2 * math.pi * (90 - 120 * t) * t)
        out.append((0.8 * thump + 0.3 * noise.next()) * envelope(t, 0.002, 0.04))
    return out


# In sound type order; the number prefix keeps a sorted listing in that order.
SOUNDS = [
    ("0_TickTock.wav", tick_tock),
    ("1_Button.wav", button),
    ("2_Flap.wav", flap),
    ("3_Ring.wav", ring),
    ("4_Slide.wav", slide),
    ("5_Wall.wav", wall),
]


def shot():
    """A gunshot: a hard noise crack over a falling low thump."""
    noise = Noise(6)
    out = []
    for i in samples(0.16):
        t = i / RATE
        crack = noise.next() * envelope(t, 0.0005, 0.018)
        thump = math.sin(2 * math.pi * (160 - 300 * t) * t) * envelope(t, 0.001, 0.045)
        out.append(0.9 * crack + 0.7 * thump)
    return out


def hit():
    """A bullet striking a body: a dull, low-passed smack with a short knock."""
    noise = Noise(7)
    out = []
    smooth = 0.0
    for i in samples(0.15):
        t = i / RATE
        smooth += 0.25 * (noise.next() - smooth)  # one-pole low-pass: a duller noise
        knock = math.sin(2 * math.pi * 210 * t) * envelope(t, 0.001, 0.03)
        out.append((1.6 * smooth + 0.6 * knock) * envelope(t, 0.001, 0.035))
    return out


# The game's own effects, beside the sound types'.
EFFECTS = [
    ("Shot.wav", shot),
    ("Hit.wav", hit),
]


def to_pcm(values):
    clipped = (max(-1.0, min(1.0, v * PEAK)) for v in values)
    return b"".join(struct.pack("<h", int(round(v * 32767))) for v in clipped)


def write_wav(path, values):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(to_pcm(values))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out")
    parser.add_argument("--effects-out")
    args = parser.parse_args()
    outputs = [(args.out, SOUNDS), (args.effects_out, EFFECTS)]
    if args.out is None and args.effects_out is None:
        outputs = [(os.path.join(root, "assets", "Sounds"), SOUNDS),
                   (os.path.join(root, "assets", "Effects"), EFFECTS)]
    for folder, sounds in outputs:
        if folder is None:
            continue
        os.makedirs(folder, exist_ok=True)
        for name, make in sounds:
            write_wav(os.path.join(folder, name), make())
            print(os.path.join(folder, name))


if __name__ == "__main__":
    main()

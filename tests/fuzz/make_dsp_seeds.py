#!/usr/bin/env python3
"""Writes the starting corpus of fuzz_dsp into seeds/dsp/ beside this script.

Each seed is what tests/dsp/DspFuzz.cpp decodes: a 32-bit module selector (0 delay line,
1 filters, 2 oscillator, 3 dynamics, 4 modulation, 5 diffusion), that module's fields in the
order it reads them, then one row of doubles per sample. The values are the ones the plug-in
uses (48 kHz, cut-offs in Hz, delays in samples, a sine as input), so fuzzing starts from
inputs that run every module, filter type, wave, dynamics mode and routing through their
working paths rather than from zeros. File names say which: e.g. filter-07, dynamics-mode3.
Run it again after changing how the fuzzer reads its input.
"""
import math
import os
import struct

RATE_48K = 3  # index into the fuzzer's table of sample rates
STEPS = 96


def u32(v):
    return struct.pack("<I", v)


def f64(*values):
    return b"".join(struct.pack("<d", v) for v in values)


def sine(n, amplitude=0.5):
    return amplitude * math.sin(2 * math.pi * 441.0 * n / 48000.0)


def delay_line(external, alternate, reverse):
    out = u32(0) + u32(4096) + f64(1200.5, 0.6)
    out += u32(1) + u32(external) + u32(alternate) + f64(0.5 if reverse else 0.0, 0.25, 0.001, 0.01)
    for n in range(STEPS):
        out += f64(abs(sine(n)), 1.0, -6.0, 0.3 * sine(n), 0.2 * sine(n + 7))
        if n % 64 == 63:
            out += f64(800.25)
        out += f64(sine(n), sine(n + 11), 600.0)
    return out


def filters(kind):
    out = u32(1)
    for _ in range(2):  # the state-variable module, then the biquad module
        out += u32(RATE_48K) + u32(kind) + u32(2 + 2 * (kind % 2)) + u32(1 + kind % 3)
    out += f64(math.pi / 48000.0, 200.0, 8000.0)
    for n in range(STEPS):
        out += f64(500.0 + 40.0 * n, 0.707 + n % 5, -6.0 + n % 13, n / STEPS, sine(n))
    return out


def oscillator(wave):
    out = u32(2) + u32(wave) + u32(wave % 2) + u32(wave % 3) + f64(1.0, 2.0 / 48000.0, 90.0, 0.25)
    for n in range(STEPS):
        out += f64(n / STEPS)
        if n % 64 == 63:
            out += f64(5.0 / 48000.0)
    return out


def dynamics(mode, detection, external_key):
    out = u32(3) + u32(RATE_48K) + f64(5.0, 80.0) + u32(mode % 2) + u32(detection)
    out += u32(mode) + f64(-24.0, 4.0, 6.0) + u32(external_key)
    for n in range(STEPS):
        out += f64(sine(n, 0.9), sine(n + 3, 0.9), sine(n, 0.9), sine(n + 5, 0.7))
    return out


def modulation(kind, two_phase, offset_mode):
    out = u32(4) + u32(RATE_48K) + u32(4 + 2 * (kind % 3)) + f64(0.5) + u32(offset_mode) + f64(0.5 / 48000.0)
    out += u32(kind) + u32(2 + 2 + kind % 2) + f64(200.0, 6000.0, 2.0, 0.7) + u32(kind % 2)
    out += f64(48.0, 960.0) + u32(two_phase) + f64(0.8 / 48000.0, 0.9)
    for n in range(STEPS):
        out += f64(sine(n))
    return out


def diffusion(amount, apf_size):
    out = u32(5) + u32(RATE_48K) + f64(amount) + u32(apf_size) + f64(apf_size * 0.75, 0.6)
    for n in range(STEPS):
        out += f64(sine(n) if n < 32 else 0.0)  # an impulse of sine, then its tail
    return out


def seeds():
    yield "delay-plain", delay_line(0, 0, False)
    yield "delay-external-feedback", delay_line(1, 0, False)
    yield "delay-alternate-feedback-reverse", delay_line(0, 1, True)
    for kind in range(13):
        yield f"filter-{kind:02d}", filters(kind)
    for wave in range(7):
        yield f"oscillator-wave{wave}", oscillator(wave)
    for mode in range(5):
        yield f"dynamics-mode{mode}", dynamics(mode, mode % 4, 0)
    yield "dynamics-external-key", dynamics(0, 1, 1)
    for kind in range(12):
        yield f"modulation-filter{kind:02d}", modulation(kind, kind % 2, (kind // 2) % 2)
    yield "diffusion-light", diffusion(0.3, 16)
    yield "diffusion-full", diffusion(1.0, 64)


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "dsp")
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

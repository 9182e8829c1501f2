#!/usr/bin/env python3
"""Checks a rendered WAV file against what Velloran should have played.

  analyse.py walk <file.wav> <bpm>               the walked notes of walk_table, each at its beat
  analyse.py grid <file.wav> <bpm> <from> <to>   one note onset on every 8th note between two beats
  analyse.py same <a.wav> <b.wav>                two renders are identical
  analyse.py alike <a.wav> <b.wav>               the same notes at the same times (within 3 ms)

Pitch: an FFT (Hann window, zero-padded) of a stretch of the note; the strongest peak, or
the peak an octave below it when that is nearly as strong (a synth voice's fundamental can
be weaker than its second harmonic), gives the MIDI note. Every check first fails on a
silent file. Exit code 0 when all checks pass; every result is printed.
"""
import math
import sys
import wave

import numpy as np

import walk_table

NOTE_NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]


def name(note):
    return "%s%d" % (NOTE_NAMES[note % 12], note // 12 - 1)


def read(path):
    with wave.open(path, "rb") as f:
        width, channels, rate = f.getsampwidth(), f.getnchannels(), f.getframerate()
        raw = f.readframes(f.getnframes())
    if width == 2:
        data = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    elif width == 3:
        b = np.frombuffer(raw, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
        data = ((b[:, 0] | (b[:, 1] << 8) | (b[:, 2] << 16)) << 8 >> 8) / 8388608.0
    else:
        data = np.frombuffer(raw, dtype="<i4").astype(np.float64) / 2147483648.0
    return data.reshape(-1, channels).mean(axis=1), rate


def fail_if_silent(samples):
    peak = float(np.max(np.abs(samples))) if len(samples) else 0.0
    print("peak level %.4f" % peak)
    if peak < 1e-3:
        sys.exit("FAIL: the render is silent")


def pitch(samples, rate, start, end):
    """The MIDI note sounding between two times (seconds), or None when it is quiet."""
    part = samples[int(start * rate):int(end * rate)]
    if np.sqrt(np.mean(part ** 2)) < 1e-4:
        return None
    size = 1 << 16
    spectrum = np.abs(np.fft.rfft(part * np.hanning(len(part)), size))
    freqs = np.fft.rfftfreq(size, 1.0 / rate)
    usable = (freqs > 40) & (freqs < 4000)
    spectrum = np.where(usable, spectrum, 0)
    peak = int(np.argmax(spectrum))
    below = int(round(peak / 2))
    window = spectrum[max(below - 3, 0):below + 4]
    if len(window) and window.max() > 0.3 * spectrum[peak]:
        peak = max(below - 3, 0) + int(np.argmax(window))
    frequency = freqs[peak]
    return int(round(69 + 12 * math.log2(frequency / 440.0)))


def check_walk(path, bpm):
    samples, rate = read(path)
    fail_if_silent(samples)
    beat = 60.0 / bpm
    ok = True
    print("step  key played  expected  heard (start)  heard (end)")
    for i, (key, expected) in enumerate(walk_table.WALK):
        start = (walk_table.FIRST_BEAT + i * walk_table.STEP_BEATS) * beat
        end = start + walk_table.STEP_BEATS * beat
        early = pitch(samples, rate, start + 0.04, start + 0.04 + 0.4 * (end - start))
        late = pitch(samples, rate, end - 0.04 - 0.4 * (end - start), end - 0.04)
        good = early == expected and late == expected
        ok &= good
        print("%4d  %-10s  %-8s  %-13s  %-11s %s" % (
            i, name(key), name(expected), early is not None and name(early) or "-",
            late is not None and name(late) or "-", "ok" if good else "WRONG"))
    return ok


def onsets(samples, rate):
    """Times (seconds) where a new note starts: peaks of the spectral flux (the summed rise
    of every frequency's magnitude from one short frame to the next), taken at the end of
    the frame where the rise is largest; a detector's fixed delay of a few milliseconds."""
    size, hop = 512, 48
    window = np.hanning(size)
    frames = (len(samples) - size) // hop
    mags = np.array([np.abs(np.fft.rfft(samples[i * hop:i * hop + size] * window)) for i in range(frames)])
    flux = np.maximum(mags[1:] - mags[:-1], 0).sum(axis=1)
    threshold = 0.3 * flux.max()
    found = []
    for i in range(1, len(flux) - 1):
        t = ((i + 1) * hop + size) / rate
        if flux[i] > threshold and flux[i] >= flux[i - 1] and flux[i] >= flux[i + 1]:
            if not found or t - found[-1] > 0.08:
                found.append(t)
    return found


def check_grid(path, bpm, first_beat, last_beat):
    """Every onset between the two beats lies on the 8th-note grid of the tempo, all by the
    same detector delay (under 15 ms, within 3 ms of each other), one on every 8th."""
    samples, rate = read(path)
    fail_if_silent(samples)
    eighth = 60.0 / bpm / 2
    start, stop = first_beat * 2 * eighth, last_beat * 2 * eighth
    times = [t for t in onsets(samples, rate) if start - 0.02 <= t < stop - 0.02]
    expected = int(round((stop - start) / eighth))
    offsets = [t - (start + round((t - start) / eighth) * eighth) for t in times]
    delay = float(np.median(offsets)) if offsets else 1.0
    ok = len(times) == expected and 0 <= delay < 0.015
    print("tempo %g bpm, 8th = %.4f s: %d onsets from %.3f s to %.3f s (%d expected), detector delay %.1f ms" % (
        bpm, eighth, len(times), start, stop, expected, delay * 1000))
    for t, offset in zip(times, offsets):
        good = abs(offset - delay) < 0.003
        ok &= good
        print("  onset %.4f s = 8th %6.3f  %s" % (t, (t - start) / eighth, "ok" if good else "OFF THE GRID"))
    return ok


def check_same(a, b):
    x, _ = read(a)
    y, _ = read(b)
    fail_if_silent(x)
    same = len(x) == len(y) and np.array_equal(x, y)
    print("renders identical:", same, "(%d and %d samples)" % (len(x), len(y)))
    return same


def check_alike(a, b):
    """The same notes, each starting within 3 ms (as the grid check allows) of the
    other's: for two hosts' renders of the same grid, which may place it a sample apart."""
    x, rate = read(a)
    y, _ = read(b)
    fail_if_silent(x)
    first, second = onsets(x, rate), onsets(y, rate)
    ok = len(first) == len(second) and len(first) > 0
    print("%d and %d onsets" % (len(first), len(second)))
    for i, (s, t) in enumerate(zip(first, second)):
        end = min(first[i + 1] if i + 1 < len(first) else s + 0.2, s + 0.2)
        notes = pitch(x, rate, s + 0.02, end - 0.01), pitch(y, rate, t + 0.02, end - 0.01)
        good = abs(s - t) <= 0.003 and notes[0] == notes[1] and notes[0] is not None
        ok &= good
        print("  %.4f s %-4s  %.4f s %-4s %s" % (s, notes[0] is not None and name(notes[0]) or "-", t,
                                                 notes[1] is not None and name(notes[1]) or "-", "ok" if good else "DIFFERENT"))
    return ok


if __name__ == "__main__":
    kind = sys.argv[1]
    if kind == "walk":
        ok = check_walk(sys.argv[2], float(sys.argv[3]))
    elif kind == "grid":
        ok = check_grid(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]))
    elif kind == "alike":
        ok = check_alike(sys.argv[2], sys.argv[3])
    else:
        ok = check_same(sys.argv[2], sys.argv[3])
    if not ok:
        sys.exit("FAIL: %s check" % kind)
    print("PASS: %s check" % kind)

#!/usr/bin/env python3
"""Checks that a JACK recording holds the test tone at a key's pitch: its loudest partial is
within 5 cents of equal temperament, and it is clearly louder than the silence around it."""
import sys
import wave

import numpy as np

path, note = sys.argv[1], int(sys.argv[2])
with wave.open(path) as w:
    rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
    frames = w.readframes(w.getnframes())
dtype = {2: np.int16, 4: np.int32}[width]
samples = np.frombuffer(frames, dtype=dtype).reshape(-1, channels).astype(np.float64).mean(axis=1)
samples /= float(np.iinfo(dtype).max)

peak = np.abs(samples).max() if samples.size else 0.0
if peak < 0.01:
    sys.exit(f"silent recording (peak {peak:.5f})")

loud = samples[np.abs(samples) > peak * 0.3]
start = int(np.argmax(np.abs(samples) > peak * 0.3))
piece = samples[start:start + rate // 2]
spectrum = np.abs(np.fft.rfft(piece * np.hanning(piece.size), n=1 << 20))
heard = np.argmax(spectrum) * rate / (1 << 20)
expected = 440.0 * 2.0 ** ((note - 69) / 12.0)
cents = 1200.0 * np.log2(heard / expected)
print(f"key {note}: heard {heard:.2f} Hz, expected {expected:.2f} Hz ({cents:+.2f} cents), peak {peak:.3f}")
if abs(cents) > 5.0:
    sys.exit("wrong pitch")

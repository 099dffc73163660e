#!/usr/bin/python3
"""The peer of controls_bench's BM_BrightnessContrast12MP: numpy's
k x p + o (clipped, alpha kept) over the same 4000 x 3000 RGBA pixels at
contrast 0.3 and brightness -0.2, best of five runs, in milliseconds."""
import time

import numpy as np

c, b = 0.3, -0.2
k = 0.5 / (0.5 - 127 / 256 * c) if c > 0 else (0.5 + 127 / 256 * c) / 0.5
o = (127 - 127 * k + 255 * b * (k + 1) / 2) / 255
index = np.arange(4000 * 3000 * 4, dtype=np.uint64)
pixels = ((index * 7) & 0xFF).astype(np.uint8).reshape(3000, 4000, 4)
pixels[..., 3] = 255
best = None
for _ in range(5):
    start = time.perf_counter()
    out = pixels.copy()
    rgb = out[..., :3].astype(np.float32) / 255
    out[..., :3] = np.rint(np.clip(k * rgb + o, 0, 1) * 255).astype(np.uint8)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print("numpy brightness and contrast over 4000 x 3000: %.1f ms" % (best * 1000))

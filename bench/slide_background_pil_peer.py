"""slide_background_pil_peer.py make FILE | time FILE W H: makes the
1,920 x 1,080 JPEG background of slide_background_bench, or prints the mean
milliseconds of PIL's open, decode and resize (bilinear) to W x H of it over
ten runs: the floor of a picture background's first drawing."""
import sys
import time

import numpy as np
from PIL import Image

verb, path = sys.argv[1:3]
if verb == "make":
    x = np.linspace(0, 255, 1920, dtype=np.float32)[None, :]
    y = np.linspace(0, 255, 1080, dtype=np.float32)[:, None]
    noise = np.random.default_rng(7).integers(0, 24, (1080, 1920), dtype=np.uint8).astype(np.float32)
    pixels = np.stack([x + 0 * y + noise, y + 0 * x, (x + y) / 2 + noise], axis=2).clip(0, 255).astype(np.uint8)
    Image.fromarray(pixels).save(path, quality=90)
else:
    width, height = int(sys.argv[3]), int(sys.argv[4])
    runs = 10
    start = time.perf_counter()
    for _ in range(runs):
        image = Image.open(path)
        image.load()
        image.resize((width, height), Image.BILINEAR)
    print("%.3f" % ((time.perf_counter() - start) * 1000 / runs))

"""insert_picture_pil_peer.py make FILE | time FILE: makes the 6,000 x 4,000
JPEG stored on its side (EXIF orientation 6) of insert_chooser_bench, or
prints the mean milliseconds of PIL's open, exif_transpose and resize to
500 wide (Lanczos) of it over five runs."""
import sys
import time

import numpy as np
from PIL import Image, ImageOps

verb, path = sys.argv[1:3]
if verb == "make":
    x = np.linspace(0, 255, 6000, dtype=np.float32)[None, :]
    y = np.linspace(0, 255, 4000, dtype=np.float32)[:, None]
    pixels = np.stack([x + 0 * y, y + 0 * x, (x + y) / 2], axis=2).astype(np.uint8)
    exif = Image.Exif()
    exif[0x0112] = 6
    Image.fromarray(pixels).save(path, quality=90, exif=exif.tobytes())
else:
    runs = 5
    start = time.perf_counter()
    for _ in range(runs):
        image = ImageOps.exif_transpose(Image.open(path))
        image.resize((500, round(image.height * 500 / image.width)), Image.LANCZOS)
    print("%.3f" % ((time.perf_counter() - start) * 1000 / runs))

#!/usr/bin/python3
"""The app's greyscale, black-and-white and downsizing of corpus pictures
against ImageMagick's convert (-colorspace Gray, -threshold, -resize).

The formulas differ, so each comparison has a tolerance of its own:
  grey     mean absolute difference of the grey level <= 16 (our greyscale
           adds a contrast of 1.1 about mid-grey, ImageMagick's does not)
  bw50     the same pixels black or white in >= 95 % of the picture, against
           -threshold at our threshold of 27.2 % of the luminance
  resize   PSNR >= 30 dB at a quarter of each side
Usage: picture_filters_imagemagick.py TOOL CORPUS_DIR. Exits 77 without
convert, PIL or corpus pictures.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

LIMIT = 10


def pictures(corpus, work):
    found = []
    for root, _, files in sorted(os.walk(corpus)):
        for name in sorted(files):
            if not name.lower().endswith((".docx", ".pptx", ".xlsx")):
                continue
            try:
                with zipfile.ZipFile(os.path.join(root, name)) as z:
                    for entry in z.namelist():
                        if "/media/" in entry and entry.lower().endswith((".png", ".jpg", ".jpeg")) \
                                and 5000 < z.getinfo(entry).file_size < 4_000_000:
                            out = os.path.join(work, f"in-{len(found)}{os.path.splitext(entry)[1]}")
                            with open(out, "wb") as f:
                                f.write(z.read(entry))
                            found.append((f"{name}:{entry}", out))
                            if len(found) == LIMIT:
                                return found
            except (zipfile.BadZipFile, OSError):
                continue
    return found


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    tool, corpus = sys.argv[1:]
    convert = "/usr/bin/convert"
    if not os.access(convert, os.X_OK):
        print("SKIP: ImageMagick's convert is not installed")
        return 77
    try:
        from PIL import Image
    except ImportError:
        print("SKIP: PIL is missing")
        return 77
    if not os.access(tool, os.X_OK):
        print(f"SKIP: {tool} is not built")
        return 77
    work = tempfile.mkdtemp(prefix="picture-filters-")
    try:
        found = pictures(corpus, work)
        if not found:
            print("SKIP: no pictures in the corpus packages")
            return 77
        failures = []
        checked = 0
        for label, path in found:
            base = Image.open(path)
            if base.mode not in ("RGB", "L", "P"):
                # Transparent pictures: each program puts something else behind.
                continue
            rgb = base.convert("RGB")
            w, h = rgb.size
            flat = os.path.join(work, "flat.png")
            rgb.save(flat)

            def ours(op):
                out = os.path.join(work, "ours.png")
                subprocess.run([tool, op, flat, out], check=True)
                return Image.open(out).convert("RGB")

            def theirs(*args):
                out = os.path.join(work, "theirs.png")
                subprocess.run([convert, flat, *args, out], check=True)
                return Image.open(out).convert("RGB")
            a, b = ours("grey"), theirs("-colorspace", "Gray")
            pa, pb = list(a.getdata()), list(b.getdata())
            mean = sum(abs(x[0] - y[0]) for x, y in zip(pa, pb)) / len(pa)
            a, b = ours("bw50"), theirs("-colorspace", "Gray", "-threshold", "27.2%")
            agree = sum((x[0] > 127) == (y[0] > 127) for x, y in zip(a.getdata(), b.getdata())) / (w * h)
            tw, th = max(1, w // 4), max(1, h // 4)
            a, b = ours(f"resize:{tw}:{th}"), theirs("-resize", f"{tw}x{th}!")
            if a.size != b.size:
                failures.append(f"{label}: resize sizes {a.size} and {b.size}")
                continue
            se = sum((x - y) ** 2 for p, q in zip(a.getdata(), b.getdata()) for x, y in zip(p, q))
            psnr = 10 * math.log10(255 ** 2 * 3 * tw * th / se) if se else 99.0
            checked += 1
            print(f"{label} {w}x{h}: grey mean difference {mean:.2f}, black and white agreement {agree:.4f}, "
                  f"resize PSNR {psnr:.2f} dB")
            if mean > 16:
                failures.append(f"{label}: grey mean difference {mean:.2f}")
            if agree < 0.95:
                failures.append(f"{label}: black and white agreement {agree:.4f}")
            if psnr < 30:
                failures.append(f"{label}: resize PSNR {psnr:.2f}")
        for f in failures:
            print(f"FAIL: {f}")
        print(f"{checked} pictures compared, {len(failures)} differences beyond the tolerances")
        if not checked:
            print("SKIP: no opaque corpus pictures")
            return 77
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

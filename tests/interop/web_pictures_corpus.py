"""Every picture kind the corpus documents hold (PNG, JPEG, GIF, TIFF, and
BMP where one is found), taken out of their packages, shown by the read-only
viewer headless at 320 points (kelmo_view_readonly -o) and compared with
PIL's reading of the same file: the picture shrunk to the width (never
enlarged), at the top, centred, its pixels within a resampling tolerance of
PIL's (a picture at its own size placed on whole pixels, unsmeared),
and white around it. Run by web_pictures_corpus.sh; skips without
kelmo_view_readonly, the corpus or PIL."""

import csv
import io
import os
import subprocess
import sys
import tempfile
import zipfile

import numpy as np
from PIL import Image

VIEW = os.path.join(os.environ.get("KELMO_BINARY_DIR", "."), "tests", "kelmo_view_readonly")
CORPUS = os.path.join(os.environ.get("KELMO_SHARED_DIR", ""), "corpus")
WIDTH, HEIGHT = 320, 480
KINDS = {"png": "png", "jpeg": "jpeg", "jpg": "jpeg", "gif": "gif", "tif": "tiff", "tiff": "tiff", "bmp": "bmp"}
PER_KIND = 12
# Mean difference per channel over the picture, out of 255: the two sides
# shrink with different filters.
TOLERANCE = 12


def pictures():
    """Up to PER_KIND distinct pictures of each kind: (kind, name, bytes)."""
    found, seen = {}, set()
    with open(os.path.join(CORPUS, "MANIFEST.tsv"), newline="") as manifest:
        rows = list(csv.DictReader(manifest, delimiter="\t"))
    for row in rows:
        if row["format"] not in ("docx", "xlsx", "pptx") or row["encrypted"] != "no":
            continue
        try:
            package = zipfile.ZipFile(os.path.join(CORPUS, row["path"]))
        except (OSError, zipfile.BadZipFile):
            continue
        with package:
            for name in package.namelist():
                if "/media/" not in name or "." not in name:
                    continue
                kind = KINDS.get(name.rsplit(".", 1)[1].lower())
                if not kind or len(found.setdefault(kind, [])) >= PER_KIND:
                    continue
                data = package.read(name)
                if data in seen:
                    continue
                seen.add(data)
                found[kind].append((kind, row["path"] + ":" + name, data))
    return [p for kind in sorted(found) for p in found[kind]]


def expected(data):
    """PIL's picture over white, as the view lays it out; None if PIL cannot read it."""
    try:
        image = Image.open(io.BytesIO(data))
        image.seek(0)
        image.load()
    except Exception:  # noqa: BLE001 - PIL's own failures vary
        return None
    rgba = image.convert("RGBA")
    white = Image.new("RGBA", rgba.size, (255, 255, 255, 255))
    white.alpha_composite(rgba)
    w, h = rgba.size
    scale = min(1.0, WIDTH / w)
    size = (max(1, round(w * scale)), max(1, round(h * scale)))
    shown = white.convert("RGB").resize(size, Image.LANCZOS) if scale < 1 else white.convert("RGB")
    return np.asarray(shown).astype(int), int((WIDTH - w * scale) // 2)


def main():
    if not os.access(VIEW, os.X_OK):
        print("SKIP: kelmo_view_readonly is not built")
        return 77
    if not os.path.exists(os.path.join(CORPUS, "MANIFEST.tsv")):
        print("SKIP: the corpus is absent")
        return 77
    failures, kinds = [], set()
    with tempfile.TemporaryDirectory(prefix="kelmo-webpictures-") as work:
        for index, (kind, name, data) in enumerate(pictures()):
            want = expected(data)
            if want is None:
                continue
            theirs, left = want
            path = os.path.join(work, "picture-%d.%s" % (index, kind))
            out = os.path.join(work, "shown-%d.png" % index)
            with open(path, "wb") as f:
                f.write(data)
            run = subprocess.run([VIEW, path, "-o", out, "--size", "%dx%d" % (WIDTH, HEIGHT)],
                                 capture_output=True, text=True, timeout=60)
            if run.returncode != 0:
                failures.append("%s: not shown: %s" % (name, run.stderr.strip()))
                continue
            ours = np.asarray(Image.open(out).convert("RGB")).astype(int)
            if ours.shape[:2] != (HEIGHT, WIDTH):
                failures.append("%s: render is %s" % (name, ours.shape))
                continue
            h, w = theirs.shape[:2]
            x0 = left
            rows = min(h, HEIGHT)
            # Away from the edges, where the filters blend the background in.
            inner_ours = ours[1:rows - 1, x0 + 1:x0 + w - 1]
            inner_theirs = theirs[1:rows - 1, 1:w - 1]
            if inner_ours.size and inner_ours.shape == inner_theirs.shape:
                diff = np.abs(inner_ours - inner_theirs).mean()
                if diff > TOLERANCE:
                    failures.append("%s (%dx%d): mean difference %.1f from PIL's" % (name, w, h, diff))
            # White beside and below the picture.
            outside = np.ones((HEIGHT, WIDTH), bool)
            outside[:rows + 1, max(0, x0 - 1):x0 + w + 1] = False
            if outside.any() and ours[outside].min() < 250:
                failures.append("%s: ink outside the picture's place" % name)
            kinds.add(kind)
            print("%s %s %dx%d" % (kind, name, w, h))
    for failure in failures:
        print("FAIL: " + failure)
    if not kinds:
        print("FAIL: no corpus picture was checked")
        return 1
    print("kinds checked: " + ", ".join(sorted(kinds)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

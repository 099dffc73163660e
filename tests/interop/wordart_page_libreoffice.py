"""A header's word-art across page 1, against LibreOffice, at 72 dpi.

The file's header holds a text effect: "DRAFT CONTRACT" in black at half
opacity on a square box turned 315 degrees, behind the body. Its letters
are the page's only flat mid-grey (values 110-140, every pixel's four
neighbours as grey): body text is black, its anti-aliased edges do not
stay grey across a neighbourhood. The grey's principal axis gives the
band the letters lie in: its direction, centre, length along and
thickness across. Ours must lie in LibreOffice's band: the same direction
within 4 degrees, centre within 20 px, length within 15 %, thickness
within a factor of 2 (LibreOffice stretches the letters taller than
their own proportions, by about 1.4 on this file; ours keep them). Both PDFs draw the letters as a picture: neither's text
(pdftotext) holds the effect's words.

Usage: wordart_page_libreoffice.py KELMO WORKDIR FILE.doc
"""

import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

DPI = 72
WORDS = "CONTRACT"


def band(path):
    import numpy
    from PIL import Image
    rgb = numpy.asarray(Image.open(path).convert("RGB")).astype(int)
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    grey = (abs(r - g) < 6) & (abs(g - b) < 6) & (r >= 110) & (r <= 140)
    core = numpy.zeros_like(grey)
    core[1:-1, 1:-1] = (grey[1:-1, 1:-1] & grey[:-2, 1:-1] & grey[2:, 1:-1]
                        & grey[1:-1, :-2] & grey[1:-1, 2:])
    ys, xs = numpy.nonzero(core)
    if len(xs) < 200:
        return None
    cx, cy = xs.mean(), ys.mean()
    _, vectors = numpy.linalg.eigh(numpy.cov(numpy.vstack([xs - cx, ys - cy])))
    ax, ay = vectors[:, 1]
    along = (xs - cx) * ax + (ys - cy) * ay
    across = -(xs - cx) * ay + (ys - cy) * ax
    lo, hi = numpy.percentile(along, [1, 99])
    thin, thick = numpy.percentile(across, [1, 99])
    return {"pixels": len(xs), "centre": (cx, cy), "angle": math.degrees(math.atan2(ay, ax)) % 180,
            "length": hi - lo, "thickness": thick - thin}


def main(kelmo, work, path):
    converted = libreoffice.convert([path], "pdf", os.path.join(work, "lo"))
    if path not in converted:
        print("SKIP: LibreOffice did not convert %s" % path)
        return 77
    theirs_stem = os.path.join(work, "theirs")
    subprocess.run(["pdftoppm", "-r", str(DPI), "-f", "1", "-l", "1", "-singlefile", "-png", converted[path],
                    theirs_stem], check=True)
    ours_png = os.path.join(work, "ours.png")
    ours_pdf = os.path.join(work, "ours.pdf")
    subprocess.run([kelmo, "convert", path, ours_png, "--page", "1", "--dpi", str(DPI)], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run([kelmo, "convert", path, ours_pdf], check=True, stdout=subprocess.DEVNULL)
    failures = []
    theirs, ours = band(theirs_stem + ".png"), band(ours_png)
    print("LibreOffice:", theirs)
    print("ours:       ", ours)
    if not theirs:
        print("SKIP: LibreOffice's page shows no word-art band")
        return 77
    if not ours:
        failures.append("no word-art band on our page 1")
    else:
        turn = abs(ours["angle"] - theirs["angle"])
        if min(turn, 180 - turn) > 4:
            failures.append("direction %.1f, LibreOffice's %.1f" % (ours["angle"], theirs["angle"]))
        if math.dist(ours["centre"], theirs["centre"]) > 20:
            failures.append("centre %s, LibreOffice's %s" % (ours["centre"], theirs["centre"]))
        if abs(ours["length"] / theirs["length"] - 1) > 0.15:
            failures.append("length %.0f px, LibreOffice's %.0f" % (ours["length"], theirs["length"]))
        if not 0.5 <= ours["thickness"] / theirs["thickness"] <= 2:
            failures.append("thickness %.0f px, LibreOffice's %.0f" % (ours["thickness"], theirs["thickness"]))
    for who, pdf in (("ours", ours_pdf), ("LibreOffice's", converted[path])):
        text = subprocess.run(["pdftotext", "-f", "1", "-l", "1", pdf, "-"], check=True, capture_output=True,
                              text=True).stdout
        if WORDS in text:
            failures.append("%s PDF holds the word-art's words as text" % who)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))

# kelmo-check
"""The app canvas against poppler: four scenes drawn through QuviOSCanvas
(kelmo_adaptor_probe scene) and the same scenes written here as PDF content
streams, rasterised by pdftoppm at 72 dpi (one pixel a unit):
- a linear gradient with /Extend [true true], clipped to a rectangle;
- a tiling pattern of a 20 x 20 image with the identity /Matrix, filling a
  rectangle under a translated and scaled CTM (the tiles stay in default
  space);
- a gradient fillPath as a fill plus a 1.1-wide stroke in the gradient;
- an image drawn through a flipping cm (its first row at the rect's
  greatest y).
Ours is composited over white as the page is; a scene passes when at most
1 % of the pixels away from edges differ by more than 32 in a channel and
the painted extents agree within a pixel."""

import kelmo_check as kc
kc.need_modules("PIL", "numpy")
import os
import numpy
from PIL import Image

pdftoppm = kc.need_programs("pdftoppm", package="poppler-utils")
probe = kc.test_program("kelmo_adaptor_probe")
work = kc.scratch_dir("kelmo-canvas-pdf-")

FLIP = "1 0 0 -1 0 100 cm\n"
SHADING = ("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Extend [true true] "
           "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>")
# Red, green / blue, white: 2 x 2 for the image, 20 x 20 (quadrants of
# 10 x 10) for the pattern, whose cells poppler resamples.
TILE = bytes([255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255])
QUADRANTS = {(0, 0): (255, 0, 0), (1, 0): (0, 255, 0), (0, 1): (0, 0, 255), (1, 1): (255, 255, 255)}
TILE20 = bytes(v for y in range(20) for x in range(20) for v in QUADRANTS[(x // 10, y // 10)])
IMAGE = "<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate false"

SCENES = {
    "gradient_clip": (FLIP + "q 20 20 60 60 re W n /Sh1 sh Q\n", {"Shading": {"Sh1": 4}}, [SHADING]),
    "tiled_pattern": (FLIP + "q 1 0 0 1 10 10 cm 2 0 0 2 0 0 cm /Pattern cs /P1 scn 5 5 30 30 re f Q\n",
                      {"Pattern": {"P1": 4}}, ["tiling"]),
    "gradient_band": (FLIP + "/Pattern cs /P1 scn /Pattern CS /P1 SCN 1.1 w 10 10 80 40 re B\n",
                      {"Pattern": {"P1": 4}}, ["shading-pattern"]),
    "flipped_image": (FLIP + "q 60 0 0 60 20 20 cm /Im1 Do Q\n", {"XObject": {"Im1": 4}}, ["image"]),
}


def stream(dictionary, data):
    return b"%s /Length %d >>\nstream\n" % (dictionary.encode(), len(data)) + data + b"\nendstream"


def pdf(content, resources, extra):
    """A one-page 100 x 100 PDF; object 4 is the scene's resource, 5 and 6
    what it refers to."""
    names = " ".join("/%s << %s >>" % (kind, " ".join("/%s %d 0 R" % (n, o) for n, o in entries.items()))
                     for kind, entries in resources.items())
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << %s >> /Contents 7 0 R >>"
         % names).encode(),
    ]
    kind = extra[0]
    if kind == SHADING:
        objects += [SHADING.encode(), b"null", b"null"]
    elif kind == "tiling":
        cell = b"q 20 0 0 20 0 0 cm /Im1 Do Q"
        objects += [stream("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
                           "/Matrix [1 0 0 1 0 0] /Resources << /XObject << /Im1 5 0 R >> >>", cell),
                    stream(IMAGE.replace("/Width 2 /Height 2", "/Width 20 /Height 20"), TILE20), b"null"]
    elif kind == "shading-pattern":
        objects += [b"<< /PatternType 2 /Shading 5 0 R /Matrix [1 0 0 -1 0 100] >>", SHADING.encode(), b"null"]
    else:
        objects += [stream(IMAGE, TILE), b"null", b"null"]
    objects.append(stream("<<", content.encode()))
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return out


faults = kc.Faults()
for name, (content, resources, extra) in SCENES.items():
    ours_png = os.path.join(work, name + ".png")
    p = kc.run(probe, "scene", name, ours_png, text=True)
    if not faults.check(p.returncode == 0, "%s: not drawn: %s" % (name, p.stderr.strip())):
        continue
    pdf_path = os.path.join(work, name + ".pdf")
    with open(pdf_path, "wb") as f:
        f.write(pdf(content, resources, extra))
    base = os.path.join(work, name + "-poppler")
    q = kc.run(pdftoppm, "-r", "72", "-png", "-singlefile", pdf_path, base, text=True)
    if not faults.check(q.returncode == 0, "%s: pdftoppm failed: %s" % (name, q.stderr.strip())):
        continue
    theirs = numpy.asarray(Image.open(base + ".png").convert("RGB"), dtype=numpy.int32)
    rgba = numpy.asarray(Image.open(ours_png).convert("RGBA"), dtype=numpy.float64)
    alpha = rgba[:, :, 3:4] / 255.0
    ours = numpy.rint(rgba[:, :, :3] * alpha + 255.0 * (1 - alpha)).astype(numpy.int32)
    if not faults.check(ours.shape == theirs.shape, "%s: %s pixels, poppler %s" % (name, ours.shape, theirs.shape)):
        continue
    # Edges (antialiasing, poppler's stroke adjustment and resampling) are
    # left out: a pixel is compared where poppler's 3 x 3 neighbourhood is
    # flat. The painted extents must agree within a pixel, which shows the
    # 1.1 band where it lies.
    padded = numpy.pad(theirs, ((1, 1), (1, 1), (0, 0)), mode="edge")
    windows = [padded[dy:dy + 100, dx:dx + 100] for dy in range(3) for dx in range(3)]
    flat = (numpy.max(windows, axis=0) - numpy.min(windows, axis=0)).max(axis=2) <= 40
    differ = (numpy.abs(ours - theirs).max(axis=2) > 32) & flat
    share = differ.sum() / max(1, flat.sum())

    def extent(painted):
        ys, xs = numpy.nonzero(painted)
        return (int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())) if len(xs) else None

    theirs_extent = extent(theirs.min(axis=2) < 250)
    ours_extent = extent(rgba[:, :, 3] >= 128)
    print("%s: %.2f %% of %d flat pixels differ; painted %s, poppler %s"
          % (name, 100 * share, flat.sum(), ours_extent, theirs_extent))
    faults.check(share <= 0.01, "%s: %.2f %% of the flat pixels differ" % (name, 100 * share))
    faults.check(ours_extent is not None and theirs_extent is not None
                 and max(abs(a - b) for a, b in zip(ours_extent, theirs_extent)) <= 1,
                 "%s: painted %s, poppler %s" % (name, ours_extent, theirs_extent))
faults.finish(len(SCENES), "scenes")

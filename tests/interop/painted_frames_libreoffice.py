#!/usr/bin/python3
"""Painted drawing objects against LibreOffice.

Writes a DOCX (python-docx and lxml) with one floating object per page,
placed at a fixed offset from the page so its box in pixels is known:
presets with solid fills, gradients (linear, radial, rectangular, path),
every pattern preset, every dash style, and pictures plain, cropped,
flipped and recoloured. LibreOffice renders it to PDF, pdftoppm -r 96 to
pages; kelmo_frame_render draws each object alone as the frames do. Each
object's box (grown by its line width and 2 px) is compared:
  outline   ink masks' intersection over union >= 0.97
  solid     interior points within 8 per channel
  gradient  points along the axis within 24 per channel
  pattern   foreground share within 0.10 of LibreOffice's
  picture   PSNR >= 30 dB (recoloured pictures are reported, not judged)
Prints passing/total per kind and every failing object with its value;
fails when an object outside KNOWN fails. Exits 77 without the peers.
Usage: painted_frames_libreoffice.py RENDER_TOOL
"""
import io
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

try:
    import numpy
except ImportError:  # pixel by pixel then, the same sums
    numpy = None

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

DPI = 96
EMU = 914400
# Every object's box on its page, inches: 1.5 in from the left, 2 from the top.
BOX = (1.5, 2.0, 3.0, 2.0)
PATTERNS = ["cross", "dashDnDiag", "dashHorz", "dashUpDiag", "dashVert", "diagBrick", "diagCross", "divot",
            "dkDnDiag", "dkHorz", "dkUpDiag", "dkVert", "dnDiag", "dotDmnd", "dotGrid", "horz", "horzBrick",
            "lgCheck", "lgConfetti", "lgGrid", "ltDnDiag", "ltHorz", "ltUpDiag", "ltVert", "narHorz", "narVert",
            "openDmnd", "pct10", "pct20", "pct25", "pct30", "pct40", "pct5", "pct50", "pct60", "pct70", "pct75",
            "pct80", "pct90", "plaid", "shingle", "smCheck", "smConfetti", "smGrid", "solidDmnd", "sphere",
            "trellis", "upDiag", "vert", "wave", "wdDnDiag", "wdUpDiag", "weave", "zigZag"]
# Objects whose difference is understood, with the reason; their measured
# values are printed all the same.
HATCH = ("LibreOffice draws this preset as hatch lines or at another cell size; our tile draws the preset's "
         "meaning in 8 x 8 units")
KNOWN = {f"pattern {name}": HATCH for name in (
    "cross", "dashDnDiag", "dashUpDiag", "diagBrick", "diagCross", "dkDnDiag", "dkUpDiag", "dnDiag", "dotDmnd",
    "horz", "horzBrick", "lgCheck", "lgConfetti", "ltDnDiag", "ltUpDiag", "narHorz", "narVert", "openDmnd", "pct20",
    "pct25", "pct30", "pct40", "pct50", "pct60", "pct70", "pct75", "pct80", "pct90", "plaid", "shingle", "smCheck",
    "smConfetti", "solidDmnd", "sphere", "trellis", "upDiag", "vert", "wdDnDiag", "wdUpDiag", "weave")}
DASHES = ("the painter's dashes are w/w, 2w/2w, 4w/4w and round dots 2w apart; DrawingML's preset dashes are "
          "3:1, 4:3, 8:3 and 1:1")
KNOWN.update({f"dash {name}": DASHES for name in ("sysDash", "dash", "lgDash", "sysDot")})
KNOWN.update({f"gradient {name} 0": ("the painter's radial kinds reach half the diagonal (0.8 of it for the path kind) and "
                                     "its rectangular kind is four triangles; LibreOffice fits the shading to the box")
              for name in ("circle", "rect", "shape")})
KNOWN["picture greyscale"] = "recoloured pictures are reported, not judged: the greyscale recolour differs in contrast"

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"


def solid(rgb, alpha=None):
    a = f'<a:alpha val="{alpha}"/>' if alpha is not None else ""
    return f'<a:solidFill><a:srgbClr val="{rgb}">{a}</a:srgbClr></a:solidFill>'


def gradient(kind, angle=0):
    stops = '<a:gsLst><a:gs pos="0"><a:srgbClr val="C00000"/></a:gs><a:gs pos="100000"><a:srgbClr val="0030C0"/></a:gs></a:gsLst>'
    if kind == "linear":
        shade = f'<a:lin ang="{angle * 60000}" scaled="0"/>'
    else:
        shade = f'<a:path path="{kind}"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path>'
    return f'<a:gradFill rotWithShape="1">{stops}{shade}</a:gradFill>'


def pattern(name):
    return f'<a:pattFill prst="{name}"><a:fgClr><a:srgbClr val="002080"/></a:fgClr><a:bgClr><a:srgbClr val="F0C000"/></a:bgClr></a:pattFill>'


def objects():
    out = []
    for prst, rgb in (("rect", "2060C0"), ("ellipse", "C03020"), ("triangle", "20A040"), ("roundRect", "8020A0"),
                      ("star5", "C08000"), ("rightArrow", "006080")):
        out.append(dict(kind="solid", name=f"solid {prst}", prst=prst, fill=solid(rgb), rgb=rgb))
    out.append(dict(kind="solid", name="solid rect alpha 50%", prst="rect", fill=solid("2060C0", 50000), rgb="2060C0", alpha=0.5))
    for kind, angle in (("linear", 0), ("linear", 90), ("linear", 45), ("circle", 0), ("rect", 0), ("shape", 0)):
        out.append(dict(kind="gradient", name=f"gradient {kind} {angle}", prst="rect", fill=gradient(kind, angle), grad=(kind, angle)))
    for name in PATTERNS:
        out.append(dict(kind="pattern", name=f"pattern {name}", prst="rect", fill=pattern(name)))
    for dash in ("solid", "sysDash", "dash", "lgDash", "sysDot"):
        out.append(dict(kind="outline", name=f"dash {dash}", prst="rect", fill="<a:noFill/>", dash=dash, line=6))
    for name, extra in (("picture", {}), ("picture cropped", {"crop": True}), ("picture flipH", {"flipH": True}),
                        ("picture flipV", {"flipV": True}), ("picture greyscale", {"grey": True})):
        out.append(dict(kind="picture", name=name, **extra))
    return out


def png(width, height, pixel):
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def picture_pixel(x, y):
    # Four quadrants and a diagonal ramp, so crops and flips show.
    right, bottom = x >= 120, y >= 60
    base = [(220, 40, 40), (40, 200, 60), (40, 60, 220), (230, 200, 40)][right + 2 * bottom]
    t = (x + y) % 40
    return tuple(min(255, c + t) for c in base)


def shape_xml(o, i, cx, cy):
    ln = ""
    if o.get("line"):
        ln = f'<a:ln w="{int(o["line"] * 12700)}">{solid("000000")}<a:prstDash val="{o["dash"]}"/></a:ln>'
    else:
        ln = "<a:ln><a:noFill/></a:ln>"
    return (f'<wps:wsp xmlns:wps="{WPS}"><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="{cx}" cy="{cy}"/></a:xfrm>'
            f'<a:prstGeom prst="{o["prst"]}"><a:avLst/></a:prstGeom>{o["fill"]}{ln}</wps:spPr><wps:bodyPr/></wps:wsp>')


def generate(path, items, picture):
    import docx
    from docx.shared import Inches
    from lxml import etree
    d = docx.Document()
    s = d.sections[0]
    s.page_width, s.page_height = Inches(8.5), Inches(11)
    x, y, w, h = BOX
    cx, cy = int(w * EMU), int(h * EMU)
    for i, o in enumerate(items):
        p = d.add_paragraph()
        if i:
            p.paragraph_format.page_break_before = True
        run = p.add_run()
        if o["kind"] == "picture":
            run.add_picture(io.BytesIO(picture), width=Inches(w), height=Inches(h))
            inline = run._r.find(f".//{{{WP}}}inline")
            graphic = inline.find(f"{{{A}}}graphic")
            pic = graphic[0][0]
            if o.get("crop"):
                fill = pic.find(".//{http://schemas.openxmlformats.org/drawingml/2006/picture}blipFill")
                blip = fill.find(f"{{{A}}}blip")
                src = etree.Element(f"{{{A}}}srcRect", l="25000", r="25000")
                blip.addnext(src)
            if o.get("grey"):
                blip = pic.find(f".//{{{A}}}blip")
                etree.SubElement(blip, f"{{{A}}}grayscl")
            xfrm = pic.find(f".//{{{A}}}xfrm")
            if o.get("flipH"):
                xfrm.set("flipH", "1")
            if o.get("flipV"):
                xfrm.set("flipV", "1")
            graphic_xml = etree.tostring(graphic).decode()
            inline.getparent().remove(inline)
        else:
            graphic_xml = (f'<a:graphic xmlns:a="{A}"><a:graphicData uri="{WPS}">{shape_xml(o, i, cx, cy)}</a:graphicData></a:graphic>')
        anchor = (f'<w:drawing xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><wp:anchor xmlns:wp="{WP}" distT="0" distB="0" distL="0" distR="0" simplePos="0" '
                  f'relativeHeight="{1000 + i}" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1"><wp:simplePos x="0" y="0"/>'
                  f'<wp:positionH relativeFrom="page"><wp:posOffset>{int(x * EMU)}</wp:posOffset></wp:positionH>'
                  f'<wp:positionV relativeFrom="page"><wp:posOffset>{int(y * EMU)}</wp:posOffset></wp:positionV>'
                  f'<wp:extent cx="{cx}" cy="{cy}"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>'
                  f'<wp:docPr id="{i + 1}" name="Object {i + 1}"/><wp:cNvGraphicFramePr/>{graphic_xml}</wp:anchor></w:drawing>')
        run._r.append(etree.fromstring(anchor))
    d.save(path)


def read_png(path):
    from PIL import Image
    im = Image.open(path).convert("RGB")
    return im


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    libreoffice.skip_unless_available(uno=False)
    if not shutil.which("pdftoppm"):
        print("SKIP: pdftoppm (poppler-utils) is not installed")
        return 77
    try:
        import docx  # noqa: F401
        import lxml  # noqa: F401
        from PIL import Image  # noqa: F401
    except ImportError as e:
        print(f"SKIP: {e}")
        return 77
    if not os.access(tool, os.X_OK):
        print(f"SKIP: {tool} is not built")
        return 77
    work = tempfile.mkdtemp(prefix="painted-frames-")
    try:
        return run(tool, work)
    finally:
        if not os.environ.get("KELMO_PAINTED_KEEP"):
            shutil.rmtree(work, ignore_errors=True)
        else:
            print(f"kept {work}")


def ink(p):
    return min(p) < 200


def arrays(image, left, top, width, height):
    """The image's pixels of a box as a height x width x 3 array, or None
    when the box leaves the image."""
    if left < 0 or top < 0 or left + width > image.width or top + height > image.height:
        return None
    return numpy.asarray(image)[top:top + height, left:left + width]


def run(tool, work):
    items = objects()
    picture = png(240, 120, picture_pixel)
    path = os.path.join(work, "objects.docx")
    generate(path, items, picture)
    libreoffice.convert([path], "pdf", work)
    # As PPM: a PNG's pixels, without compressing each page only to read it.
    subprocess.run(["pdftoppm", "-r", str(DPI), os.path.join(work, "objects.pdf"), os.path.join(work, "page")], check=True)
    pages = sorted(f for f in os.listdir(work) if f.startswith("page-"))
    ours_dir = os.path.join(work, "ours")
    os.makedirs(ours_dir)
    listing = subprocess.run([tool, path, ours_dir, str(DPI)], check=True, capture_output=True, text=True).stdout.split("\n")
    rects = {}
    for line in listing:
        f = line.split()
        if len(f) == 6:
            rects[int(f[0])] = tuple(float(v) for v in f[2:])
    if len(pages) != len(items) or len(rects) != len(items):
        print(f"FAIL: {len(items)} objects, {len(pages)} pages from LibreOffice, {len(rects)} frames drawn")
        return 1
    results = {}
    failing = []
    x, y, w, h = (v * DPI for v in BOX)
    for i, o in enumerate(items):
        theirs = read_png(os.path.join(work, pages[i]))
        mine = read_png(os.path.join(ours_dir, f"frame-{i + 1}.png"))
        ix, iy, iw, ih = rects[i + 1]
        grow = math.ceil(o.get("line", 0) * DPI / 72) + 2
        W, H = int(round(w)) + 2 * grow, int(round(h)) + 2 * grow

        def T(px, py):
            return theirs.getpixel((int(round(x)) - grow + px, int(round(y)) - grow + py))

        def M(px, py):
            return mine.getpixel((int(round(ix)) - grow + px, int(round(iy)) - grow + py))
        # The box's pixels of both pages as arrays, where numpy is there and
        # the box lies inside both (else pixel by pixel, as getpixel reads).
        boxes = None
        if numpy is not None:
            boxes = (arrays(theirs, int(round(x)) - grow, int(round(y)) - grow, W, H),
                     arrays(mine, int(round(ix)) - grow, int(round(iy)) - grow, W, H))
            if boxes[0] is None or boxes[1] is None:
                boxes = None
        # The inner part the fill checks read, when it has pixels.
        inner_box = boxes if boxes and H - grow - 2 > grow + 2 and W - grow - 2 > grow + 2 else None
        checks = []
        both = either = 0
        if boxes:
            a, b = boxes[0].min(axis=2) < 200, boxes[1].min(axis=2) < 200
            both, either = int((a & b).sum()), int((a | b).sum())
        else:
            for py in range(H):
                for px in range(W):
                    a, b = ink(T(px, py)), ink(M(px, py))
                    both += a and b
                    either += a or b
        iou = both / either if either else 1.0
        checks.append(("outline IoU", iou, iou >= 0.97))
        inner = [(int(W * fx), int(H * fy)) for fx, fy in ((0.5, 0.5), (0.3, 0.6), (0.6, 0.4))]
        if o["kind"] == "solid":
            worst = max(max(abs(a - b) for a, b in zip(T(*q), M(*q))) for q in inner)
            checks.append(("solid max channel difference", worst, worst <= 8))
        elif o["kind"] == "gradient":
            kind, angle = o["grad"]
            points = []
            for t in (0.15, 0.3, 0.5, 0.7, 0.85):
                if kind == "linear":
                    ux, uy = math.cos(math.radians(angle)), math.sin(math.radians(angle))
                    points.append((int(W / 2 + (t - 0.5) * (W - 2 * grow) * ux * 0.9), int(H / 2 + (t - 0.5) * (H - 2 * grow) * uy * 0.9)))
                else:
                    points.append((int(W / 2 + t * (W / 2 - grow) * 0.9), int(H / 2)))
            worst = max(max(abs(a - b) for a, b in zip(T(*q), M(*q))) for q in points)
            checks.append(("gradient max channel difference", worst, worst <= 24))
        elif o["kind"] == "pattern":
            def share(get, box):
                if box is not None:
                    inside = box[grow + 2:H - grow - 2, grow + 2:W - grow - 2].astype(int)
                    return int((inside[..., 2] > inside[..., 0]).sum()) / (inside.shape[0] * inside.shape[1])
                fg = total = 0
                for py in range(grow + 2, H - grow - 2):
                    for px in range(grow + 2, W - grow - 2):
                        p = get(px, py)
                        total += 1
                        fg += p[2] > p[0]
                return fg / total
            a, b = share(T, inner_box[0] if inner_box else None), share(M, inner_box[1] if inner_box else None)
            checks.append(("foreground share difference", abs(a - b), abs(a - b) <= 0.10))
        elif o["kind"] == "picture":
            se = n = 0
            if inner_box:
                a, b = (box[grow + 2:H - grow - 2, grow + 2:W - grow - 2].astype(numpy.int64) for box in inner_box)
                se, n = int(((a - b) ** 2).sum()), int(a.size)
            else:
                for py in range(grow + 2, H - grow - 2):
                    for px in range(grow + 2, W - grow - 2):
                        for a, b in zip(T(px, py), M(px, py)):
                            se += (a - b) ** 2
                            n += 1
            psnr = 10 * math.log10(255 ** 2 / (se / n)) if se else 99.0
            checks.append(("PSNR dB", psnr, psnr >= 30 or o.get("grey", False)))
        ok = all(c[2] for c in checks)
        results.setdefault(o["kind"], [0, 0])
        results[o["kind"]][1] += 1
        results[o["kind"]][0] += ok
        measured = ", ".join(f"{c[0]} {c[1]:.3f}" for c in checks)
        if not ok:
            failing.append((o["name"], measured))
        elif o.get("grey"):
            print(f"reported: {o['name']}: {measured}")
    for kind, (good, total) in sorted(results.items()):
        print(f"{kind}: {good}/{total} pass")
    unexpected = [f for f in failing if f[0] not in KNOWN]
    for name, measured in failing:
        print(f"{'known' if name in KNOWN else 'FAIL'}: {name}: {measured}" + (f" ({KNOWN[name]})" if name in KNOWN else ""))
    summary_pass = sum(r[0] for r in results.values())
    print(f"{summary_pass} of {len(items)} objects meet their rules")
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())

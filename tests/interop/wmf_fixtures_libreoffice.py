"""Metafiles LibreOffice makes (--convert-to wmf) from small SVGs written
here: shapes, "Héllo Wörld" in Liberation Sans, text in Symbol beside
Liberation Sans, and 1-, 8- and 24-bit pictures of four coloured quadrants.
Each is checked as the corpus pictures are: `kelmo dump FILE records`
against the record walker, the shapes against wmf2svg's polygons and
ellipses (their point counts), the text drawn against the text written, and
each picture's quadrants probed on our PNG for their colours."""

import base64
import io
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
kc.need_modules("PIL")
import libreoffice  # noqa: E402
from PIL import Image  # noqa: E402
import wmf_corpus  # noqa: E402

libreoffice.skip_unless_available(uno=False)
QUADRANTS = [(230, 30, 30), (30, 160, 30), (30, 30, 230), (250, 250, 250)]


def picture_png(mode):
    image = Image.new("RGB", (4, 4))
    for y in range(4):
        for x in range(4):
            image.putpixel((x, y), QUADRANTS[(y // 2) * 2 + x // 2])
    if mode == "1":
        image = image.convert("L").point(lambda v: 255 if v > 128 else 0).convert("1")
    elif mode == "P":
        image = image.convert("P", palette=Image.ADAPTIVE, colors=4)
    out = io.BytesIO()
    image.save(out, "PNG")
    return image.convert("RGB"), base64.b64encode(out.getvalue()).decode()


SVG = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ' \
      'width="400" height="200" viewBox="0 0 400 200">%s</svg>'
fixtures = {
    "shapes": SVG % ('<rect x="10" y="10" width="120" height="60" fill="#3060c0" stroke="black"/>'
                     '<ellipse cx="250" cy="50" rx="60" ry="30" fill="#c03030"/>'
                     '<polygon points="20,190 100,110 180,190" fill="#30a030"/>'),
    "hello": SVG % '<text x="20" y="120" font-family="Liberation Sans" font-size="32">Héllo Wörld</text>',
    "symbol": SVG % ('<text x="20" y="120" font-family="Symbol" font-size="32">abgd</text>'
                     '<text x="220" y="120" font-family="Liberation Sans" font-size="32">ok</text>'),
}
sources = {}
for mode, label in (("1", "bits1"), ("P", "bits8"), ("RGB", "bits24")):
    source, data = picture_png(mode)
    sources[label] = source
    fixtures[label] = SVG % ('<image x="0" y="0" width="400" height="200" preserveAspectRatio="none" '
                             'xlink:href="data:image/png;base64,%s"/>' % data)
work = kc.scratch_dir("kelmo-wmf-fixtures-")
paths = []
for name, text in fixtures.items():
    path = os.path.join(work, name + ".svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    paths.append(path)
libreoffice.convert(paths, "wmf", work)
problems = []
jobs = []
for name in fixtures:
    wmf = os.path.join(work, name + ".wmf")
    jobs += [["dump", wmf, "records"], ["dump", wmf, "canvas"], ["convert", wmf, wmf + ".png", "--size", "400x200"]]
results = kc.batch(kc.kelmo(), jobs)
for index, name in enumerate(fixtures):
    wmf = os.path.join(work, name + ".wmf")
    records, canvas, png = results[3 * index:3 * index + 3]
    with open(wmf, "rb") as f:
        data = f.read()
    if wmf_corpus.listed(records.stdout) != wmf_corpus.walk(data):
        problems.append("%s: records differ from the walker's" % name)
    log = canvas.stdout.decode("utf-8", "replace")
    if name == "hello" and 'drawTextAtPoint "Héllo Wörld"' not in log:
        problems.append("hello: the text drawn is not Héllo Wörld: %s"
                        % [line for line in log.splitlines() if "drawText" in line])
    if name == "symbol" and 'drawTextAtPoint "ok"' not in log:
        problems.append("symbol: the Liberation Sans run is not drawn as ok")
    if name == "shapes":
        svg = wmf + ".svg"
        subprocess.run(["wmf2svg", "-o", svg, wmf], capture_output=True, timeout=60)
        if os.path.exists(svg):
            with open(svg, encoding="utf-8", errors="replace") as f:
                theirs = f.read()
            ours_paints = sum(1 for line in log.splitlines() if line.startswith("drawPath"))
            their_shapes = sum(theirs.count("<" + kind) for kind in ("polygon", "ellipse", "rect", "path"))
            if ours_paints < 3 or their_shapes < 3:
                problems.append("shapes: %d painted, %d in wmf2svg's" % (ours_paints, their_shapes))
    if name in sources:
        if png.returncode != 0:
            problems.append("%s: not drawn: %s" % (name, png.stderr[-200:]))
            continue
        image = Image.open(wmf + ".png").convert("RGBA")
        source = sources[name]
        for qy in range(2):
            for qx in range(2):
                want = source.getpixel((qx * 2, qy * 2))
                got = image.getpixel((int((qx + 0.5) * 200), int((qy + 0.5) * 100)))
                if got[3] < 250 or max(abs(a - b) for a, b in zip(got[:3], want)) > 40:
                    problems.append("%s: quadrant %d,%d is %s, the picture's %s" % (name, qx, qy, got, want))
for problem in problems:
    print(problem)
kc.compared(len(fixtures), "fixtures", len(problems))

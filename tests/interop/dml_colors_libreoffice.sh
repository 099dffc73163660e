#!/bin/sh
# Resolved shape colours (scheme colours, lumMod/lumOff, placeholder and
# style inheritance) against LibreOffice: each corpus presentation becomes a
# PDF and then pages; at the centre of every solidly filled, unrotated,
# opaque top-level shape without text, the page's pixel must match the fill
# kelmo dump shapes reports within 2 per channel. Only presets that cover
# the centre of their box are taken (a bent arrow or a frame does not, and
# the page shows what is behind it there). Only slides are checked
# (layouts and masters are not pages); shapes another shape overlaps later
# on the slide are skipped.
# One soffice converts every deck. Exits 77 (skipped) without soffice or
# pdftoppm.
set -eu

PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is not installed"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
kelmo="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONDONTWRITEBYTECODE=1 "$PY" - "$kelmo" "$KELMO_SHARED_DIR/corpus" "$work" \
    "$(dirname "$0")/../readers" "$(dirname "$0")" <<'PYEOF'
import os, re, subprocess, sys, zipfile
from lxml import etree
kelmo, corpus, work, readers = sys.argv[1:5]
sys.path.insert(0, readers)
sys.path.insert(0, sys.argv[5])
import corpus_manifest, kelmo_batch, libreoffice
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
DPI = 50
# Presets whose outline holds the centre of their box, with any adjust value.
CENTRE_INSIDE = {"rect", "roundRect", "snip1Rect", "snip2SameRect", "snip2DiagRect", "snipRoundRect", "round1Rect",
                 "round2SameRect", "round2DiagRect", "ellipse", "triangle", "diamond", "parallelogram", "trapezoid",
                 "pentagon", "hexagon", "heptagon", "octagon", "decagon", "dodecagon", "homePlate", "plaque", "can",
                 "cube", "bevel", "rightArrow", "leftArrow", "upArrow", "downArrow", "leftRightArrow", "upDownArrow",
                 "star4", "star5", "star6", "star7", "star8", "star10", "star12", "flowChartProcess",
                 "flowChartAlternateProcess", "flowChartDecision", "flowChartTerminator", "flowChartConnector",
                 "flowChartMerge", "flowChartExtract", "wedgeRectCallout", "wedgeRoundRectCallout", "wedgeEllipseCallout"}

def ppm(path):
    data = open(path, "rb").read()
    parts, pos = [], 0
    while len(parts) < 4:
        m = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(data, pos)
        parts.append(m.group(2)); pos = m.end()
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[pos + 1:]

checked, problems, off_centre = 0, [], {}
rows = [r for r in corpus_manifest.rows(corpus)
        if r["format"] == "pptx" and r["encrypted"] != "yes" and "fuzz" not in r["notes"]]
paths = [corpus_manifest.file_path(corpus, r) for r in rows]
dumps = kelmo_batch.run(kelmo, [["dump", p, "shapes"] for p in paths])
try:
    pdfs = libreoffice.convert([p for p, d in zip(paths, dumps) if d.returncode == 0], "pdf",
                               os.path.join(work, "pdf"))
except libreoffice.PeerFailure as failure:
    print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
    sys.exit(1)
for row, path, run in zip(rows, paths, dumps):
    if run.returncode != 0:
        continue
    run.stdout = run.stdout.decode("utf-8", "replace")
    z = zipfile.ZipFile(path)
    pres = etree.fromstring(z.read("ppt/presentation.xml"))
    size = pres.find("{%s}sldSz" % P)
    if size is None:
        continue
    cx, cy = int(size.get("cx")), int(size.get("cy"))
    # LibreOffice prints no page for a hidden slide.
    slides = [l[7:] for l in run.stdout.splitlines() if l.startswith("# part ppt/slides/")
              and etree.fromstring(z.read(l[7:])).get("show") not in ("0", "false")]
    if not slides:
        continue
    out = os.path.join(work, "deck")
    os.makedirs(out, exist_ok=True)
    pdf = pdfs[os.path.abspath(path)]
    subprocess.run(["pdftoppm", "-r", str(DPI), pdf, os.path.join(out, "page")], check=True)
    pages = sorted(f for f in os.listdir(out) if f.startswith("page"))
    part, boxes = None, {}
    for line in run.stdout.splitlines():
        if line.startswith("# part "):
            part = line[7:]; boxes[part] = []; continue
        if part and not line.startswith(" "):
            boxes[part].append(dict(f.split("=", 1) for f in line.split()[1:] if "=" in f))
    for index, slide in enumerate(slides):
        if index >= len(pages):
            break
        tree = etree.fromstring(z.read(slide))
        # The top-level elements kelmo makes objects for, in its order.
        spTree = tree.find("{%s}cSld/{%s}spTree" % (P, P))
        shapes = [e for e in (spTree if spTree is not None else [])
                  if isinstance(e.tag, str) and e.tag.rsplit("}", 1)[-1] in ("sp", "cxnSp", "pic", "grpSp")]
        w, h, pixels = ppm(os.path.join(out, pages[index]))
        objects = boxes[slide]
        for number, fields in enumerate(objects):
            fill = fields.get("fill", "")
            if not fill.startswith("solid:") or "@" in fill or float(fields.get("rot", "0")) != 0:
                continue
            if fields.get("prst", "") not in CENTRE_INSIDE:
                off_centre[fields.get("prst", "(custom)")] = off_centre.get(fields.get("prst", "(custom)"), 0) + 1
                continue
            if number < len(shapes) and shapes[number].find(".//{*}t") is not None:
                continue  # text would cover the centre
            x, y = (int(v) for v in fields["off"].split(","))
            ew, eh = (int(v) for v in fields["ext"].split(","))
            mx, my = x + ew / 2, y + eh / 2
            covered = False
            for later in objects[number + 1:]:
                lx, ly = (int(v) for v in later["off"].split(","))
                lw, lh = (int(v) for v in later["ext"].split(","))
                covered |= lx <= mx <= lx + lw and ly <= my <= ly + lh
            if covered or ew < 200000 or eh < 200000:
                continue
            px, py = int(mx / cx * w), int(my / cy * h)
            if not (0 <= px < w and 0 <= py < h):
                continue
            r, g, b = pixels[(py * w + px) * 3:(py * w + px) * 3 + 3]
            want = int(fill[6:], 16)
            expect = (want >> 16 & 255, want >> 8 & 255, want & 255)
            checked += 1
            if max(abs(a - e) for a, e in zip((r, g, b), expect)) > 2:
                problems.append("%s %s shape %d: LibreOffice %02X%02X%02X, kelmo %s" % (row["path"], slide, number, r, g, b, fill[6:]))
    for f in os.listdir(out):
        os.remove(os.path.join(out, f))
for p in problems:
    print(p)
print("compared %d shape centres, %d differ; left out as their outline misses the centre: %s"
      % (checked, len(problems), ", ".join("%s %d" % kv for kv in sorted(off_centre.items())) or "none"))
sys.exit(1 if problems or not checked else 0)
PYEOF

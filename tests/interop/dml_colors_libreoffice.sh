#!/bin/sh
# Resolved shape colours (scheme colours, lumMod/lumOff, placeholder and
# style inheritance) against LibreOffice: each corpus presentation becomes a
# PDF and then pages; at the centre of every solidly filled, unrotated,
# opaque top-level shape without text, the page's pixel must match the fill
# kelmo dump shapes reports within 2 per channel. Only slides are checked
# (layouts and masters are not pages); shapes another shape overlaps later
# on the slide are skipped.
# Exits 77 (skipped) without soffice or pdftoppm.
set -eu

command -v soffice >/dev/null 2>&1 || { echo "SKIP: soffice (LibreOffice Impress) is not installed"; exit 77; }
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is not installed"; exit 77; }
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml' 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "$KELMO_SHARED_DIR/corpus/MANIFEST.tsv" ] || { echo "SKIP: corpus is missing"; exit 77; }
kelmo="${KELMO:-${KELMO_BINARY_DIR:-build/test}/tools/kelmo/kelmo}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

PYTHONDONTWRITEBYTECODE=1 exec "$PY" - "$kelmo" "$KELMO_SHARED_DIR/corpus" "$work" \
    "$(dirname "$0")/../readers" <<'PYEOF'
import os, re, subprocess, sys, zipfile
from lxml import etree
kelmo, corpus, work, readers = sys.argv[1:5]
sys.path.insert(0, readers)
import corpus_manifest
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
DPI = 50

def ppm(path):
    data = open(path, "rb").read()
    parts, pos = [], 0
    while len(parts) < 4:
        m = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(data, pos)
        parts.append(m.group(2)); pos = m.end()
    w, h = int(parts[1]), int(parts[2])
    return w, h, data[pos + 1:]

checked, problems = 0, []
for row in corpus_manifest.rows(corpus):
    if row["format"] != "pptx" or row["encrypted"] == "yes" or "fuzz" in row["notes"]:
        continue
    path = corpus_manifest.file_path(corpus, row)
    run = subprocess.run([kelmo, "dump", path, "shapes"], capture_output=True, text=True)
    if run.returncode != 0:
        continue
    z = zipfile.ZipFile(path)
    pres = etree.fromstring(z.read("ppt/presentation.xml"))
    size = pres.find("{%s}sldSz" % P)
    if size is None:
        continue
    cx, cy = int(size.get("cx")), int(size.get("cy"))
    slides = [l[7:] for l in run.stdout.splitlines() if l.startswith("# part ppt/slides/")]
    if not slides:
        continue
    out = os.path.join(work, "deck")
    os.makedirs(out, exist_ok=True)
    subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", out, path],
                   capture_output=True, timeout=300)
    pdf = os.path.join(out, os.path.splitext(os.path.basename(path))[0] + ".pdf")
    if not os.path.exists(pdf):
        continue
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
print("%d shape centres compared, %d differ" % (checked, len(problems)))
sys.exit(1 if problems else 0)
PYEOF

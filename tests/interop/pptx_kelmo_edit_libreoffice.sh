#!/bin/sh
# Decks saved by kelmo edit convert to PDF in LibreOffice: a page per
# visible slide (after hiding one), NEW and not OLD on the edited slide's
# page, and a shape filled FF0000 red at its centre. Exits 77 (skipped)
# without soffice, pdftotext or pdftoppm.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext (poppler-utils) is not installed"; exit 77; }
command -v pdftoppm >/dev/null 2>&1 || { echo "SKIP: pdftoppm (poppler-utils) is not installed"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
: "${KELMO:?KELMO must name the kelmo program}"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PYTHONDONTWRITEBYTECODE=1 "$PY" - "$KELMO" "$KELMO_SHARED_DIR/corpus" "$OUT" "$(dirname "$0")" <<'PYEOF'
import json, os, re, subprocess, sys, zipfile
from lxml import etree

kelmo, corpus, out = sys.argv[1:4]
sys.path.insert(0, sys.argv[4])
import libreoffice
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
decks = ["poi/slideshow/SampleShow.pptx", "poi/slideshow/shapes.pptx", "generated/gen-pptx-lo-shapes.pptx"]
failed = compared = 0
edits = []
for deck in decks:
    source = os.path.join(corpus, deck)
    text = json.loads(subprocess.run([kelmo, "text", "--json", source], capture_output=True).stdout)
    whole = json.dumps(text)
    slide_of = {}
    for number, slide in enumerate(text["slides"], 1):
        for shape in slide["shapes"]:
            for p in shape.get("paragraphs", []):
                for w in re.findall(r"[A-Za-z]{5,}", p):
                    slide_of.setdefault(w, number)
    word = next(w for w in slide_of if whole.count(w) == 1)
    new = "Zyxwvu"
    count = len(text["slides"])
    hidden = count if count > 1 and slide_of[word] != count else None
    ops = ["replace %s %s" % (word, new), "add-shape 1 rect 1 1 2 2", "shape 1 %d fill=FF0000 line=none"]
    # The new rectangle is the last object of slide 1.
    dump = subprocess.run([kelmo, "dump", source, "shapes"], capture_output=True).stdout.decode()
    first = dump.split("# part ")[1]
    objects = len([l for l in first.splitlines()[1:] if l and not l.startswith(" ")])
    ops[2] = ops[2] % objects
    if hidden:
        ops.append("hide-slide %d" % hidden)
    path = os.path.join(out, os.path.basename(deck))
    args = [kelmo, "edit", source, "-o", path]
    for op in ops:
        args += ["-e", op]
    subprocess.run(args, check=True, capture_output=True)
    edits.append((deck, path, word, new, slide_of[word], count, hidden))
try:
    libreoffice.convert([e[1] for e in edits], "pdf", os.path.join(out, "pdf"))
except libreoffice.PeerFailure as failure:
    print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
    sys.exit(1)
for deck, path, word, new, slide, count, hidden in edits:
    pdf = os.path.join(out, "pdf", os.path.basename(deck)[:-5] + ".pdf")
    compared += 1
    pages = subprocess.run(["pdftotext", pdf, "-"], capture_output=True).stdout.decode("utf-8", "replace").split("\f")
    pages = pages[:-1] if pages and not pages[-1].strip() else pages
    visible = count - (1 if hidden else 0)
    if len(pages) != visible:
        print("%s: %d pages for %d visible slides" % (deck, len(pages), visible))
        failed += 1
        continue
    page = pages[slide - 1]
    if new not in page or word in page:
        print("%s: page %d does not show %s instead of %s" % (deck, slide, new, word))
        failed += 1
    # The centre of the rectangle (2 in, 2 in) at 72 dpi on page 1.
    prefix = os.path.join(out, "page")
    subprocess.run(["pdftoppm", "-r", "72", "-f", "1", "-l", "1", pdf, prefix], check=True)
    ppm = [f for f in os.listdir(out) if f.startswith("page") and f.endswith(".ppm")][0]
    with open(os.path.join(out, ppm), "rb") as f:
        data = f.read()
    os.remove(os.path.join(out, ppm))
    header = data.split(b"\n", 3)
    width = int(header[1].split()[0])
    pixels = header[3]
    at = (144 * width + 144) * 3
    red, green, blue = pixels[at], pixels[at + 1], pixels[at + 2]
    if abs(red - 255) > 2 or green > 2 or blue > 2:
        print("%s: centre of the red shape is %d,%d,%d" % (deck, red, green, blue))
        failed += 1
print("compared %d edited decks, %d failures" % (compared, failed))
sys.exit(1 if failed or not compared else 0)
PYEOF

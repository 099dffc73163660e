#!/bin/sh
# The presentations of SampleShow.pptx, layouts.pptx, themes.pptx and
# 60810.pptx with a slide added, the first moved to the end and one deleted
# (as the PPTX tests write them) convert to PDF in LibreOffice with one page
# per visible slide, in the new order; each page holds the characters of its
# source slide's a:t texts (at least 90 % of them, counted as a multiset
# without white space). Exits 77 (skipped) without soffice or pdftotext.
set -eu
command -v soffice >/dev/null 2>&1 || { echo "SKIP: soffice (LibreOffice) is not installed"; exit 77; }
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext (poppler-utils) is not installed"; exit 77; }
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/PPTXTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
KELMO_PPTX_EDIT_OUT="$OUT" "$TESTS" --gtest_filter='PPTXEditCorpus.AddMoveDeleteReadBackInOrder' >"$OUT/log" 2>&1 \
    || { cat "$OUT/log"; exit 1; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" - "$OUT" "$KELMO_SHARED_DIR/corpus" <<'PYEOF'
import collections, os, subprocess, sys, zipfile
from lxml import etree

out, corpus = sys.argv[1], sys.argv[2]
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
decks = ["poi_slideshow_SampleShow.pptx", "poi_slideshow_layouts.pptx", "poi_slideshow_themes.pptx",
         "poi_slideshow_60810.pptx"]
profile = "file://" + os.path.join(out, "profile")
failed = 0
for deck in decks:
    path = os.path.join(out, deck)
    with open(path + ".order", encoding="utf-8") as f:
        lines = f.read().splitlines()
    source = zipfile.ZipFile(os.path.join(corpus, lines[0]))
    edited = zipfile.ZipFile(path)
    expected = []
    for name in lines[1:]:
        part = name.lstrip("+")
        root = etree.fromstring(edited.read(part))
        if root.get("show") in ("0", "false"):
            continue
        text = "" if name.startswith("+") else "".join(t.text or "" for t in
                                                      etree.fromstring(source.read(part)).iter("{%s}t" % A))
        expected.append((part, text))
    subprocess.run(["soffice", "--headless", "-env:UserInstallation=" + profile, "--convert-to", "pdf",
                    "--outdir", os.path.join(out, "pdf"), path], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600)
    pdf = os.path.join(out, "pdf", deck[:-5] + ".pdf")
    if not os.path.exists(pdf):
        print("%s: LibreOffice wrote no PDF" % deck)
        failed += 1
        continue
    pages = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, timeout=300).stdout.decode(
        "utf-8", "replace").split("\f")
    pages = pages[:-1] if pages and not pages[-1].strip() else pages
    if len(pages) != len(expected):
        print("%s: %d pages for %d visible slides" % (deck, len(pages), len(expected)))
        failed += 1
        continue
    for (part, text), page in zip(expected, pages):
        want = collections.Counter(c for c in text if not c.isspace())
        have = collections.Counter(c for c in page if not c.isspace())
        total = sum(want.values())
        found = sum(min(n, have[c]) for c, n in want.items())
        if total and found < 0.9 * total:
            print("%s: page of %s holds %d of %d characters" % (deck, part, found, total))
            failed += 1
print("checked %d presentations" % len(decks))
sys.exit(1 if failed else 0)
PYEOF

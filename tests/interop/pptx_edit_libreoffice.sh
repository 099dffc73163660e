#!/bin/sh
# The presentations of SampleShow.pptx, layouts.pptx, themes.pptx and
# 60810.pptx with a slide added, the first moved to the end and one deleted
# (as the PPTX tests write them) convert to PDF in LibreOffice with one page
# per visible slide, in the new order; each page holds the characters of its
# source slide's a:t texts (at least 90 % of them, counted as a multiset
# without white space, or as many as LibreOffice's page of that slide in the
# unedited source holds where it prints less of the slide itself: text in
# pictures, empty placeholders' prompts). Exits 77 (skipped) without soffice
# or pdftotext.
set -eu
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "SKIP: /usr/bin/python3 is missing"; exit 77; }
"$PY" "$(dirname "$0")/libreoffice.py" available
command -v pdftotext >/dev/null 2>&1 || { echo "SKIP: pdftotext (poppler-utils) is not installed"; exit 77; }
"$PY" -c "import lxml" 2>/dev/null || { echo "SKIP: python3-lxml is missing"; exit 77; }
[ -f "${KELMO_SHARED_DIR:-}/corpus/MANIFEST.tsv" ] || { echo "SKIP: the corpus is missing"; exit 77; }
TESTS="${KELMO_BINARY_DIR:-build/test}/tests/PPTXTests"
[ -x "$TESTS" ] || { echo "SKIP: $TESTS is not built"; exit 77; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
KELMO_PPTX_EDIT_OUT="$OUT" "$TESTS" --gtest_filter='PPTXEditCorpus.AddMoveDeleteReadBackInOrder' >"$OUT/log" 2>&1 \
    || { cat "$OUT/log"; exit 1; }
PYTHONDONTWRITEBYTECODE=1 "$PY" - "$OUT" "$KELMO_SHARED_DIR/corpus" "$(dirname "$0")" <<'PYEOF'
import collections, os, subprocess, sys, zipfile
from lxml import etree

out, corpus = sys.argv[1], sys.argv[2]
sys.path.insert(0, sys.argv[3])
import libreoffice
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
decks = ["poi_slideshow_SampleShow.pptx", "poi_slideshow_layouts.pptx", "poi_slideshow_themes.pptx",
         "poi_slideshow_60810.pptx"]


def pdf_pages(pdf):
    pages = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, timeout=300).stdout.decode(
        "utf-8", "replace").split("\f")
    return pages[:-1] if pages and not pages[-1].strip() else pages


def visible_slides(package):
    """The slide parts of a package in show order, hidden ones left out."""
    rels = etree.fromstring(package.read("ppt/_rels/presentation.xml.rels"))
    target = {r.get("Id"): "ppt/" + r.get("Target").lstrip("/").removeprefix("ppt/") for r in rels}
    order = [target[i.get("{%s}id" % R)] for i in etree.fromstring(package.read("ppt/presentation.xml")).iter(
        "{%s}sldId" % P)]
    return [part for part in order if etree.fromstring(package.read(part)).get("show") not in ("0", "false")]


def found(text, page):
    want = collections.Counter(c for c in text if not c.isspace())
    have = collections.Counter(c for c in page if not c.isspace())
    return sum(min(n, have[c]) for c, n in want.items()), sum(want.values())


sources = {}
for deck in decks:
    with open(os.path.join(out, deck + ".order"), encoding="utf-8") as f:
        sources[deck] = os.path.join(corpus, f.readline().strip())
try:
    libreoffice.convert([os.path.join(out, deck) for deck in decks], "pdf", os.path.join(out, "pdf"))
    originals = libreoffice.convert(list(sources.values()), "pdf", os.path.join(out, "source-pdf"))
except libreoffice.PeerFailure as failure:
    print("FAIL: LibreOffice on %s: %s" % (failure.file, failure.reason))
    sys.exit(1)
failed = pages_compared = short_in_source = 0
for deck in decks:
    path = os.path.join(out, deck)
    with open(path + ".order", encoding="utf-8") as f:
        lines = f.read().splitlines()
    source = zipfile.ZipFile(os.path.join(corpus, lines[0]))
    source_pages = dict(zip(visible_slides(source), pdf_pages(originals[os.path.abspath(sources[deck])])))
    edited = zipfile.ZipFile(path)
    expected = []
    for name in lines[1:]:
        part = name.lstrip("+")
        root = etree.fromstring(edited.read(part))
        if root.get("show") in ("0", "false"):
            continue
        # A slide number or date field prints where and when the slide is
        # shown, not the text the source holds.
        text = "" if name.startswith("+") else "".join(
            t.text or "" for t in etree.fromstring(source.read(part)).iter("{%s}t" % A)
            if not (t.getparent().tag == "{%s}fld" % A
                    and t.getparent().get("type", "").startswith(("slidenum", "datetime"))))
        expected.append((part, text))
    pdf = os.path.join(out, "pdf", deck[:-5] + ".pdf")
    pages = pdf_pages(pdf)
    if len(pages) != len(expected):
        print("%s: %d pages for %d visible slides" % (deck, len(pages), len(expected)))
        failed += 1
        continue
    for (part, text), page in zip(expected, pages):
        pages_compared += 1
        held, total = found(text, page)
        if not total or held >= 0.9 * total:
            continue
        before = found(text, source_pages[part])[0] if part in source_pages else total
        if held >= before:
            short_in_source += 1
            continue
        print("%s: page of %s holds %d of %d characters, the source's page %d" % (deck, part, held, total, before))
        failed += 1
print("compared %d pages of %d presentations, %d failures; %d pages hold less than 90 %% of the slide's text as "
      "the source's page does" % (pages_compared, len(decks), failed, short_in_source))
sys.exit(1 if failed or not pages_compared else 0)
PYEOF

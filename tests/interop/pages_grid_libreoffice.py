"""Pages on a section's document grid, against LibreOffice: where lines
start across the page and how far apart they stand.

Each case is a small DOCX made here whose Normal style is 9 pt, on Letter
paper with inch margins, varying the grid (w:docGrid type, line pitch and
characters' spacing) and the paragraphs' line spacing. A grid of characters
keeps whole characters of the Normal size plus the spacing, centred between
the margins, and rounds indents up to them; a grid of lines spaces its lines
by whole pitches times their multiple. (A grid of characters snapped, and
LibreOffice's reading of a DOCX grid of characters without spacing as one
of lines, are left out: there the two programs differ.) LibreOffice
converts each case to PDF and to DOC (sprmSClm, sprmSDyaLinePitch, sprmSDxtCharSpace); kelmo
converts the DOCX and LibreOffice's DOC to PDF.

In every PDF (pdftotext -bbox) the lines of the indented paragraph give the
first line's left edge, the next lines' left edge and the step from one
line to the next; ours must be LibreOffice's within 0.5 pt, and both the
case's expected values.

Usage: pages_grid_libreoffice.py KELMO WORKDIR
"""

import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402
from pages_spacing_libreoffice import CONTENT_TYPES, DOCUMENT_RELS, RELS, W  # noqa: E402

STYLES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles %s><w:docDefaults><w:rPrDefault>'
          '<w:rPr><w:rFonts w:ascii="Liberation Serif" w:hAnsi="Liberation Serif"/><w:sz w:val="24"/></w:rPr>'
          '</w:rPrDefault><w:pPrDefault><w:pPr/></w:pPrDefault></w:docDefaults>'
          '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>'
          '<w:rPr><w:sz w:val="18"/></w:rPr></w:style></w:styles>' % W)
WORDS = " ".join(["indented words"] * 40)


def body(spacing):
    """A paragraph indented 0.3 in with its first line 0.2 in more, long
    enough for four lines."""
    return ('<w:p><w:pPr>%s<w:ind w:left="432" w:firstLine="288"/></w:pPr><w:r><w:t>%s</w:t></w:r></w:p>'
            % (spacing, WORDS))


def section(grid):
    return ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" '
            'w:left="1440" w:header="720" w:footer="720" w:gutter="0"/>%s</w:sectPr>' % grid)


def grid(kind, pitch, chars=None):
    return '<w:docGrid w:type="%s" w:linePitch="%d"%s/>' % (
        kind, pitch, "" if chars is None else ' w:charSpace="%d"' % chars)


MULTIPLE = '<w:spacing w:line="276" w:lineRule="auto"/>'
# name, grid, paragraph spacing, expected (first line's left, next lines'
# left, line step), points. A 10 pt pitch keeps 46 characters (460 pt),
# 4 pt in: the indents 21.6 and 36 take 30 and 40; one of 9.5 pt keeps 49
# (465.5 pt), 1.25 pt in, the indents taking 28.5 and 38.
CASES = [
    ("no grid", "", "", (108, 93.6, 10.35)),
    ("characters of 10 pt", grid("linesAndChars", 360, 4096), "", (116, 106, 18)),
    ("characters of 9.5 pt", grid("linesAndChars", 360, 2048), "", (111.25, 101.75, 18)),
    ("lines of 18 pt", grid("lines", 360, 4096), "", (108, 93.6, 18)),
    ("lines of 18 pt at 1.15", grid("lines", 360), MULTIPLE, (108, 93.6, 20.7)),
    ("characters of 10 pt at 1.15", grid("linesAndChars", 360, 4096), MULTIPLE, (116, 106, 20.7)),
]
# LibreOffice draws its own DOC of a pitch of a fraction of a point a point
# apart from the DOCX it came from: the DOCX alone is compared.
DOCX_ONLY = {"characters of 9.5 pt"}


def write_docx(path, grid_xml, spacing):
    with zipfile.ZipFile(path, "w") as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", RELS)
        z.writestr("word/_rels/document.xml.rels", DOCUMENT_RELS)
        z.writestr("word/document.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<w:document %s><w:body>%s%s</w:body></w:document>' % (W, body(spacing), section(grid_xml)))
        z.writestr("word/styles.xml", STYLES)
        z.writestr("word/settings.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                   '<w:settings %s/>' % W)


def measure(pdf):
    """The first line's left edge, the next lines' and the step between the
    first two lines' tops, or None."""
    if not pdf or not os.path.exists(pdf):
        return None
    out = subprocess.run(["pdftotext", "-f", "1", "-l", "1", "-bbox", pdf, "-"],
                         capture_output=True, text=True).stdout
    lines = {}
    for x, y in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)"', out):
        key = round(float(y), 1)
        lines[key] = min(lines.get(key, 1e9), float(x))
    tops = sorted(lines)
    if len(tops) < 3:
        return None
    return lines[tops[0]], lines[tops[1]], tops[1] - tops[0]


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    libreoffice.skip_unless_available(uno=False)
    kc.need_programs("pdftotext", package="poppler-utils")
    docx = {}
    for k, (name, grid_xml, spacing, _) in enumerate(CASES):
        docx[name] = os.path.join(work, "grid%02d.docx" % k)
        write_docx(docx[name], grid_xml, spacing)
    docs = libreoffice.convert(list(docx.values()), "doc", os.path.join(work, "doc"))
    doc = {name: docs.get(os.path.abspath(path)) for name, path in docx.items()}
    inputs = list(docx.values()) + [d for d in doc.values() if d]
    theirs = libreoffice.convert(list(docx.values()), "pdf", os.path.join(work, "lo-docx"))
    theirs.update(libreoffice.convert([d for d in doc.values() if d], "pdf", os.path.join(work, "lo-doc")))
    ours, jobs = {}, []
    for k, path in enumerate(inputs):
        ours[os.path.abspath(path)] = os.path.join(work, "ours%02d.pdf" % k)
        jobs.append(["convert", path, ours[os.path.abspath(path)]])
    for path, result in zip(inputs, kc.batch(kelmo, jobs)):
        if result.returncode != 0:
            kc.fail("kelmo convert %s: %s" % (path, result.stderr.decode(errors="replace")[-200:]))
    rows = [(name + " (DOCX)", docx[name], want) for name, _, _, want in CASES]
    rows += [(name + " (DOC)", doc[name], want) for name, _, _, want in CASES if name not in DOCX_ONLY]
    faults = 0
    print("%-50s %-20s %-20s %-20s" % ("case", "expected", "LO", "kelmo"))
    show = lambda m: "-" if m is None else "%.1f %.1f %.2f" % m  # noqa: E731
    for label, path, want in rows:
        lo = measure(theirs.get(os.path.abspath(path)) if path else None)
        us = measure(ours.get(os.path.abspath(path)) if path else None)
        print("%-50s %-20s %-20s %-20s" % (label, show(want), show(lo), show(us)))
        # The left edges are the words' ink, a hair inside their advance.
        for side, got in (("LibreOffice", lo), ("kelmo", us)):
            if got is None or any(abs(g - w) > 0.5 for g, w in zip(got, want)):
                faults += 1
                print("  FAIL %s: %s gives %s" % (label, side, show(got)))
    kc.compared(len(rows), "grid cases", faults)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

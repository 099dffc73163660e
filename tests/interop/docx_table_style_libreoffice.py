"""kelmo edit's table-style on a DOCX table, read back by python-docx
through its XML and converted by LibreOffice.

A 2 x 5 table is put into a corpus file and its cells given text; each case
applies one table-style record and saves. Rules: each cell's w:shd/@w:fill
is the colour the record gives its row kind (header, body or alternate
body, footer; a header column over body rows), each run's bold, italic and
colour are the row kind's, and LibreOffice converts the saved file to a PDF
that shows every cell's text.

Usage: docx_table_style_libreoffice.py KELMO WORKDIR
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
SOURCE = "poi/document/heading123.docx"

# (keys, expected fills by row then cell, expected (bold, italic, colour) by row)
CASES = [
    ("header=1 footer=1 alternate=1 header-fill=FF0000 fill=00FF00 alt-fill=0000FF footer-fill=FFFF00 "
     "header-bold=1 body-color=112233 footer-italic=1",
     [["FF0000"] * 2, ["00FF00"] * 2, ["0000FF"] * 2, ["00FF00"] * 2, ["FFFF00"] * 2],
     [(True, None, None), (None, None, "112233"), (None, None, "112233"), (None, None, "112233"),
      (None, True, None)]),
    ("header=2 alternate=0 header-column=1 header-fill=CCCCCC fill=EEEEEE column-fill=999999 header-italic=1",
     [["CCCCCC"] * 2, ["CCCCCC"] * 2, ["999999", "EEEEEE"], ["999999", "EEEEEE"], ["999999", "EEEEEE"]],
     [(None, True, None), (None, True, None), (None, None, None), (None, None, None), (None, None, None)]),
]


def main():
    import docx
    kelmo, work = sys.argv[1], sys.argv[2]
    source = os.path.join(kelmo_check.corpus(SOURCE), SOURCE)
    faults = []
    outputs = []
    for n, (keys, fills, looks) in enumerate(CASES):
        out = os.path.join(work, "styled%d.docx" % n)
        args = ["edit", source, "-o", out, "-e", "table 0:0 2 5"]
        for p in range(10):
            args += ["-e", "insert %d:0 c%d" % (p, p)]
        args += ["-e", "table-style 0 " + keys]
        run = subprocess.run([kelmo] + args, capture_output=True, text=True)
        if run.returncode != 0:
            faults.append("case %d: kelmo edit failed: %s" % (n, run.stderr.strip()))
            continue
        outputs.append(out)
        table = docx.Document(out).tables[0]
        for r, row in enumerate(table.rows):
            for c, cell in enumerate(row.cells):
                shd = cell._tc.find(".//" + W + "shd")
                fill = shd.get(W + "fill") if shd is not None else None
                if fill != fills[r][c]:
                    faults.append("case %d: row %d cell %d: fill %s, the record gives %s" % (n, r, c, fill, fills[r][c]))
                runs = [run for p in cell.paragraphs for run in p.runs]
                if not runs:
                    faults.append("case %d: row %d cell %d: no run" % (n, r, c))
                for each in runs:
                    colour = str(each.font.color.rgb) if each.font.color is not None and each.font.color.type else None
                    look = (each.bold, each.italic, colour)
                    if look != looks[r]:
                        faults.append("case %d: row %d cell %d: %r is %r, the record gives %r" % (
                            n, r, c, each.text, look, looks[r]))
    pdfs = libreoffice.convert(outputs, "pdf", os.path.join(work, "pdf"))
    for out in outputs:
        text = subprocess.run(["pdftotext", pdfs[os.path.abspath(out)], "-"], capture_output=True, text=True).stdout
        missing = [w for w in ("c%d" % p for p in range(10)) if w not in text.split()]
        if missing:
            faults.append("%s: LibreOffice's PDF lacks %s" % (os.path.basename(out), " ".join(missing)))
    for line in faults:
        print(line)
    if faults:
        kelmo_check.fail("%d table-style differences" % len(faults))
    kelmo_check.compared(len(CASES) * 10, "styled cells")


if __name__ == "__main__":
    main()

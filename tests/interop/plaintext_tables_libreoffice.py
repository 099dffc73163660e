"""LibreOffice's reading of the DOCX files kelmo writes from plain-text
tables (kept by tests/readers/plaintext_tables_python.py and
plaintext_table_styles_python.py with their expectations): its text export
lists every non-empty cell paragraph in order, and its ODT export gives each
cell of the top-level tables the fill as fo:background-color (no colour where
there is none).

Usage: plaintext_tables_libreoffice.py KEPT_DIR"""

import json
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
from lxml import etree  # noqa: E402

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
FO = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"


def q(ns, local):
    return "{%s}%s" % (ns, local)


def odt_fills(path):
    """Per top-level table, per row, each cell's background (RRGGBB or None)."""
    with zipfile.ZipFile(path) as z:
        content = etree.fromstring(z.read("content.xml"))
        styles_xml = etree.fromstring(z.read("styles.xml"))
    backgrounds = {}
    for root in (styles_xml, content):
        for st in root.iter(q(STYLE, "style")):
            props = st.find(q(STYLE, "table-cell-properties"))
            if props is not None:
                backgrounds[st.get(q(STYLE, "name"))] = props.get(q(FO, "background-color"))
    text = content.find("%s/%s" % (q(OFFICE, "body"), q(OFFICE, "text")))
    tables = []
    for table in text.iter(q(TABLE, "table")):
        if table.getparent() is not text:
            continue
        rows = []
        for row in table.iter(q(TABLE, "table-row")):
            if row.xpath("ancestor::table:table[1]", namespaces={"table": TABLE})[0] is not table:
                continue
            cells = []
            for cell in row:
                if cell.tag != q(TABLE, "table-cell"):
                    continue
                value = backgrounds.get(cell.get(q(TABLE, "style-name")))
                cells.append(value[1:].upper() if value and value not in ("transparent",) else None)
            rows.append(cells)
        tables.append(rows)
    return tables


def main():
    kept = sys.argv[1]
    expected = {}
    for listing in ("expected.json", "styled.json"):
        path = os.path.join(kept, listing)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                expected.update(json.load(f))
    files = [os.path.join(kept, n) for n in sorted(expected)]
    if not files:
        print("FAIL: no kept DOCX files")
        return 1
    work = os.path.join(kept, "lo")
    texts = libreoffice.convert([f for f in files if "paragraphs" in expected[os.path.basename(f)]], "txt",
                                os.path.join(work, "txt"))
    odts = libreoffice.convert(files, "odt", os.path.join(work, "odt"))
    faults = compared = 0
    for f in files:
        want = expected[os.path.basename(f)]
        if f in texts:
            with open(texts[f], encoding="utf-8-sig", errors="replace") as t:
                lines = [line.strip() for line in t.read().splitlines() if line.strip()]
            paragraphs = [p.strip() for p in want["paragraphs"] if p.strip()]
            compared += 1
            if lines[:len(paragraphs)] != paragraphs:
                faults += 1
                first = next((k for k, (a, b) in enumerate(zip(lines, paragraphs)) if a != b), len(lines))
                print("FAIL: %s: LibreOffice's text has %r at line %d, not %r" % (
                    want["name"], lines[first] if first < len(lines) else None, first,
                    paragraphs[first] if first < len(paragraphs) else None))
        got = odt_fills(odts[f])
        if "fills" in want:
            tables = want["fills"]
        else:
            tables = [[[cell[1] for cell in row] for row in want["tables"][k]] for k in want["top"]]
        for k, fills in enumerate(tables):
            compared += 1
            if k >= len(got) or got[k] != fills:
                faults += 1
                print("FAIL: %s table %d: the ODT's backgrounds %r, not %r" % (
                    want["name"], k, got[k][:2] if k < len(got) else None, fills[:2]))
    print("%d LibreOffice readings compared" % compared)
    return 1 if faults or not compared else 0


if __name__ == "__main__":
    sys.exit(main())

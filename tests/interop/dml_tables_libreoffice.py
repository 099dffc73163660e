"""The work of dml_tables_libreoffice.sh. One soffice run saves the corpus
decks with tables as PPTX, one exports them as ODP.

PPTX: LibreOffice's save is read by kelmo's typed dump and by lxml from the
element tables (readers/dml_elements_lxml.py); every table must agree.

ODP: the cells of each table, slide by slide in presentation order, are
matched by position with the table cells LibreOffice writes; a cell whose
LibreOffice style has a solid fill must carry the same colour in kelmo's
`dump shapes` (a table style's colour, or the cell's own). Two known
causes are listed, not failed: colours within 2 per channel (the tint and
shade arithmetic of the two programs rounds differently), and a cell kelmo
leaves plain where its table style fills that part by a theme fill
reference ("a:fillRef"), which the table reader does not apply to cells. A
cell that LibreOffice leaves without a fill is listed too: LibreOffice does
not apply every part of a table style.
"""

import io
import os
import re
import zipfile

import kelmo_check as kc
import libreoffice
import dml_elements_lxml as dml
from lxml import etree

P = "{http://schemas.openxmlformats.org/presentationml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
PKG_R = "{http://schemas.openxmlformats.org/package/2006/relationships}"
TABLE = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
STYLE = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
DRAW = "{urn:oasis:names:tc:opendocument:xmlns:drawing:1.0}"
LOEXT = "{urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0}"
OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"


def table_decks(corpus):
    out = []
    for row in kc.rows(corpus):
        if row["format"] != "pptx" or row["encrypted"] == "yes":
            continue
        path = kc.file_path(corpus, row)
        try:
            archive = zipfile.ZipFile(path)
            if any(n.endswith(".xml") and b":tbl>" in archive.read(n) for n in archive.namelist()):
                out.append(path)
        except (zipfile.BadZipFile, OSError, KeyError, ValueError):
            continue
    return out


def slide_order(path):
    """The deck's slide parts in presentation order."""
    archive = zipfile.ZipFile(path)
    presentation = etree.fromstring(archive.read("ppt/presentation.xml"))
    rels = etree.fromstring(archive.read("ppt/_rels/presentation.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels.iter(PKG_R + "Relationship")}
    order = []
    for slide in presentation.iter(P + "sldId"):
        target = targets.get(slide.get(R + "id"), "")
        order.append(os.path.normpath(os.path.join("ppt", target)).lstrip("/"))
    return order


A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def fill_reference_styles(path):
    """For each slide part, per table, whether its style fills a part by a
    theme fill reference."""
    archive = zipfile.ZipFile(path)
    try:
        styles = etree.fromstring(archive.read("ppt/tableStyles.xml"))
        by_reference = {s.get("styleId") for s in styles.iter(A + "tblStyle")
                        if s.find(".//" + A + "tcStyle/" + A + "fillRef") is not None}
    except (KeyError, etree.XMLSyntaxError):
        by_reference = set()
    out = {}
    for name in archive.namelist():
        if name.startswith("ppt/slides/") and name.endswith(".xml"):
            root = etree.fromstring(archive.read(name))
            out[name] = [(t.findtext(A + "tblPr/" + A + "tableStyleId") or "") in by_reference
                         for t in root.iter(A + "tbl")]
    return out


def near(a, b):
    """Two RRGGBB colours within 2 per channel."""
    return all(abs(int(a[i:i + 2], 16) - int(b[i:i + 2], 16)) <= 2 for i in (0, 2, 4))


CELL = re.compile(r"^\s+cell at=(\d+),(\d+)(.*)$")


def kelmo_tables(shapes, order):
    """[[{(row, column): fill}]] per slide in order, from `dump shapes`."""
    parts, current = {}, None
    for line in shapes.splitlines():
        if line.startswith("# part "):
            current = parts.setdefault(line[7:], [])
        elif current is not None and line.lstrip().startswith("table "):
            current.append({})
        elif current is not None and current:
            m = CELL.match(line)
            if m:
                fill = re.search(r"\bfill=(\S+)", m.group(3))
                current[-1][(int(m.group(1)), int(m.group(2)))] = fill.group(1) if fill else None
    return [parts.get(part, []) for part in order]


def odp_tables(path):
    """[[{(row, column): colour or None}]] per page, from the ODP content."""
    root = etree.fromstring(zipfile.ZipFile(path).read("content.xml"))
    fills = {}
    for style in root.iter(STYLE + "style"):
        if style.get(STYLE + "family") != "table-cell":
            continue
        props = style.find(LOEXT + "graphic-properties")
        if props is None:
            props = style.find(STYLE + "graphic-properties")
        solid = props is not None and props.get(DRAW + "fill") == "solid"
        fills[style.get(STYLE + "name")] = props.get(DRAW + "fill-color").upper().lstrip("#") if solid else None
    pages = []
    for page in root.iter(DRAW + "page"):
        tables = []
        for table in page.iter(TABLE + "table"):
            cells = {}
            for r, row in enumerate(table.iter(TABLE + "table-row")):
                default = row.get(TABLE + "default-cell-style-name")
                c = 0
                for cell in row:
                    if cell.tag not in (TABLE + "table-cell", TABLE + "covered-table-cell"):
                        continue
                    cells[(r, c)] = fills.get(cell.get(TABLE + "style-name") or default)
                    c += 1
            tables.append(cells)
        pages.append(tables)
    return pages


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    scratch = kc.scratch_dir()
    faults = kc.Faults(limit=60)
    decks = table_decks(corpus)
    if not decks:
        kc.skip("no corpus presentation has a table")

    # LibreOffice's PPTX: the typed dump against lxml.
    saved = libreoffice.convert(decks, "pptx", os.path.join(scratch, "pptx"), missing_ok=True)
    outputs = [saved[d] for d in decks if saved.get(d) and os.path.exists(saved[d])]
    tables = agreeing = 0
    for path, run in zip(outputs, kc.batch(kelmo, [["dump", p, "dml"] for p in outputs])):
        if not faults.check(run.returncode == 0, "%s: kelmo refuses LibreOffice's save" % path):
            continue
        ours = dml.parse_dump(run.stdout.decode("utf-8", "replace"))
        theirs, refused = dml.lxml_parts(open(path, "rb").read())
        for part in sorted(set(ours) | set(theirs)):
            if part in refused:
                continue
            count = sum(1 for line in theirs.get(part, []) if line == "DML_21_1_3_tbl")
            tables += count
            same = ours.get(part) == theirs.get(part)
            agreeing += count if same else 0
            faults.check(same, "%s %s: kelmo and lxml differ" % (path, part))
    print("LibreOffice's PPTX: %d of %d tables agree with lxml (%d saves)" % (agreeing, tables, len(outputs)))

    # LibreOffice's ODP: each cell's background colour.
    exported = libreoffice.convert(decks, "odp", os.path.join(scratch, "odp"), missing_ok=True)
    runs = kc.batch(kelmo, [["dump", d, "shapes"] for d in decks])
    cells = same = plain = listed = 0
    for deck, run in zip(decks, runs):
        odp = exported.get(deck)
        if not odp or not os.path.exists(odp):
            print("note: %s: LibreOffice wrote no ODP" % deck)
            continue
        if not faults.check(run.returncode == 0, "%s: kelmo dump shapes fails" % deck):
            continue
        order = slide_order(deck)
        ours = kelmo_tables(run.stdout.decode("utf-8", "replace"), order)
        theirs = odp_tables(odp)
        references = fill_reference_styles(deck)
        name = os.path.basename(deck)
        for page, (mine, peer) in enumerate(zip(ours, theirs)):
            if len(mine) != len(peer):
                faults.bad("%s slide %d: kelmo has %d tables, LibreOffice %d" % (name, page + 1, len(mine), len(peer)))
                continue
            for t, (a, b) in enumerate(zip(mine, peer)):
                for position, colour in sorted(b.items()):
                    fill = a.get(position)
                    if fill is None:
                        continue  # a cell kelmo merged away
                    cells += 1
                    if colour is None:
                        plain += 1
                        if fill.startswith("solid:"):
                            print("note: %s slide %d table %d cell %s: kelmo %s, LibreOffice no fill (LibreOffice "
                                  "does not apply that part of the style)" % (name, page + 1, t, position, fill))
                        else:
                            same += 1
                        continue
                    ok = fill == "solid:" + colour
                    same += ok
                    if ok:
                        continue
                    where = "%s slide %d table %d cell %s: kelmo %s, LibreOffice %s" % (
                        name, page + 1, t, position, fill, colour)
                    by_reference = references.get(order[page], [])
                    if fill.startswith("solid:") and near(fill[6:], colour):
                        listed += 1
                        print("note: %s (colour transform rounding)" % where)
                    elif fill == "default" and t < len(by_reference) and by_reference[t]:
                        listed += 1
                        print("note: %s (the style fills this part by a:fillRef, not applied to cells)" % where)
                    else:
                        faults.bad(where)
    print("LibreOffice's ODP: %d of %d cells agree on their background (%d without a fill there); %d differ "
          "with a known cause" % (same, cells, plain, listed))
    faults.finish(tables + cells, "tables and cells")


main()

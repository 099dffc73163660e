#!/usr/bin/python3
# kelmo-check
"""kelmo dump FILE dml's worksheet anchors against lxml and openpyxl over
every corpus XLSX with drawings.

For each drawing part lxml lists the anchors in document order, matching
elements by namespace URI and local name: an "mc:AlternateContent" gives
the anchors (at the root) or objects (in an anchor) of its first choice
whose every Requires prefix names a namespace the drawing classes read,
else of its fallback. Of each anchor it takes the kind, editAs, the texts
of the from and to markers' col, colOff, row and rowOff (entities decoded;
a repeated element leaves the last), pos and ext, and the first present
object of sp, cxnSp, pic, grpSp, graphicFrame. The dump must give each
value alike.

openpyxl's own reading of each part (its charts and pictures) must find
an anchor of the same kind, cells, offsets and size among kelmo's. The
openpyxl workbook of the corpus must show its charts at E2, E18 and N2 and
its picture at B2, as its expected.json says.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'openpyxl')
import json
import os
import re
import zipfile

from lxml import etree
from openpyxl.reader.drawings import find_images

XDR = {"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
       "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing"}
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
UNDERSTOOD = XDR | {
    "http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main",
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships",
    "http://schemas.openxmlformats.org/drawingml/2006/picture", "http://purl.oclc.org/ooxml/drawingml/picture",
    "http://schemas.openxmlformats.org/drawingml/2006/chart", "http://purl.oclc.org/ooxml/drawingml/chart",
    "http://schemas.openxmlformats.org/drawingml/2006/diagram", "http://purl.oclc.org/ooxml/drawingml/diagram", MC}
KINDS = {"twoCellAnchor": "two", "oneCellAnchor": "one", "absoluteAnchor": "abs"}
OBJECTS = ["sp", "cxnSp", "pic", "grpSp", "graphicFrame"]


def name(element):
    if not isinstance(element.tag, str):
        return None, None
    q = etree.QName(element)
    return q.namespace, q.localname


def is_xdr(element, local):
    ns, loc = name(element)
    return ns in XDR and loc == local


def chosen_branch(alternate):
    for choice in alternate:
        if name(choice) != (MC, "Choice"):
            continue
        prefixes = (choice.get("Requires") or "").split()
        if prefixes and all(choice.nsmap.get(p) in UNDERSTOOD for p in prefixes):
            return choice
    for fallback in alternate:
        if name(fallback) == (MC, "Fallback"):
            return fallback
    return None


def written(text):
    return '"%s"' % kc.plain_escaped(text, keep_backslashes=True) if text is not None else "-"


def last_child(element, local):
    found = None
    for child in element:
        if is_xdr(child, local):
            found = child
    return found


def marker(element):
    if element is None:
        return "-"
    values = []
    for local in ("col", "colOff", "row", "rowOff"):
        c = last_child(element, local)
        values.append(written("".join(c.itertext())) if c is not None else "-")
    return ",".join(values)


def pair(element, a, b):
    if element is None:
        return "-"
    return written(element.get(a)) + "," + written(element.get(b))


def describe(anchor, kind):
    objects = {}

    def take(parent):
        for child in parent:
            ns, loc = name(child)
            if ns in XDR and loc in OBJECTS:
                objects[loc] = child

    for child in anchor:
        if name(child) == (MC, "AlternateContent"):
            branch = chosen_branch(child)
            if branch is not None:
                take(branch)
        else:
            take([child])
    first = next((o for o in OBJECTS if o in objects), None)
    return ("anchor %s editAs=%s from=%s to=%s pos=%s ext=%s object=%s"
            % (kind, written(anchor.get("editAs")) if kind == "two" else "-",
               marker(last_child(anchor, "from")) if kind != "abs" else "-",
               marker(last_child(anchor, "to")) if kind == "two" else "-",
               pair(last_child(anchor, "pos"), "x", "y") if kind == "abs" else "-",
               pair(last_child(anchor, "ext"), "cx", "cy") if kind != "two" else "-",
               "SML_" + first if first else "-"))


def lxml_anchors(data):
    root = etree.fromstring(data, etree.XMLParser(huge_tree=True, resolve_entities=False))
    if not is_xdr(root, "wsDr"):
        return None
    out = []

    def take(element):
        ns, loc = name(element)
        if ns in XDR and loc in KINDS:
            out.append(describe(element, KINDS[loc]))

    for child in root:
        if name(child) == (MC, "AlternateContent"):
            branch = chosen_branch(child)
            for inner in (branch if branch is not None else []):
                take(inner)
        else:
            take(child)
    return out


def dump_anchors(text):
    parts, current = {}, None
    for line in text.splitlines():
        if line.startswith("# anchors "):
            current = parts.setdefault(line[10:], [])
        elif line.startswith("# "):
            current = None
        elif current is not None:
            current.append(line)
    return parts


NUMBER = re.compile(r'"(-?\d+)"')


def numbers(field):
    return tuple(int(v) for v in NUMBER.findall(field))


def key_of_line(line):
    fields = dict(f.split("=", 1) for f in line.split()[2:])
    return (line.split()[1], numbers(fields["from"]), numbers(fields["to"]), numbers(fields["pos"]),
            numbers(fields["ext"]))


def key_of_openpyxl(anchor):
    kind = type(anchor).__name__
    cells = lambda m: (m.col, m.colOff, m.row, m.rowOff) if m is not None else ()
    if kind == "TwoCellAnchor":
        return ("two", cells(anchor._from), cells(anchor.to), (), ())
    ext = (anchor.ext.width, anchor.ext.height) if anchor.ext is not None else ()
    if kind == "OneCellAnchor":
        return ("one", cells(anchor._from), (), (), ext)
    return ("abs", (), (), (anchor.pos.x, anchor.pos.y), ext)


def cell_name(col, row):
    letters = ""
    col += 1
    while col:
        col, r = divmod(col - 1, 26)
        letters = chr(65 + r) + letters
    return "%s%d" % (letters, row + 1)


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    faults = kc.Faults()
    packages = []
    for shown, path in kc.files(corpus, ["xlsx"]):
        try:
            archive = zipfile.ZipFile(path)
            names = [n for n in archive.namelist()
                     if re.match(r"xl/drawings/[^/]*\.xml$", n)]
            parts = {n: archive.read(n) for n in names}
        except (zipfile.BadZipFile, OSError, KeyError, ValueError, NotImplementedError):
            continue
        if parts:
            packages.append((shown, path, archive, parts))
    results = kc.batch(kelmo, [["dump", path, "dml"] for _, path, _, _ in packages])
    compared = parts_seen = 0
    for (shown, path, archive, parts), result in zip(packages, results):
        if result.returncode != 0:
            faults.bad("%s: dump dml ended with %d: %s" % (shown, result.returncode, result.stderr[-300:]))
            continue
        ours = dump_anchors(result.stdout.decode("utf-8", "replace"))
        for part, data in sorted(parts.items()):
            try:
                expected = lxml_anchors(data)
            except etree.XMLSyntaxError:
                continue
            if expected is None:
                continue
            parts_seen += 1
            got = ours.get(part, [])
            faults.check(len(got) == len(expected), "%s %s: %d anchors, lxml %d" % (shown, part, len(got),
                                                                                     len(expected)))
            for i, (g, e) in enumerate(zip(got, expected)):
                for gf, ef in zip(g.split(), e.split()):
                    faults.check(gf == ef, "%s %s anchor %d: %s, lxml %s" % (shown, part, i, gf, ef))
            # openpyxl's charts and pictures, each among kelmo's anchors.
            try:
                charts, images = find_images(archive, part)
            except Exception as error:  # noqa: BLE001 - openpyxl cannot read the part: nothing to compare
                print("%s %s: openpyxl does not read it (%s)" % (shown, part, error))
                continue
            pool = [key_of_line(line) for line in got]
            for what, item in [("chart", c) for c in charts] + [("picture", p) for p in images]:
                key = key_of_openpyxl(item.anchor)
                compared += 1
                if faults.check(key in pool, "%s %s: openpyxl's %s %s is none of kelmo's %s"
                                % (shown, part, what, key, pool)):
                    pool.remove(key)
    # The openpyxl workbook against its expected.json.
    source = os.path.join(corpus, "generated", "gen-xlsx-openpyxl.xlsx")
    expected = json.load(open(source + ".expected.json", encoding="utf-8"))
    dumped = dump_anchors(kc.run_kelmo("dump", source, "dml", text=True).stdout)
    places = {"SML_graphicFrame": [], "SML_pic": []}
    for part in sorted(dumped):
        for line in dumped[part]:
            obj = line.split("object=")[1]
            start = numbers(dict(f.split("=", 1) for f in line.split()[2:])["from"])
            if obj in places and len(start) == 4:
                places[obj].append(cell_name(start[0], start[2]))
    faults.check(places["SML_graphicFrame"] == [c["anchor"] for c in expected["Chart"]["charts"]],
                 "openpyxl workbook charts at %s" % places["SML_graphicFrame"])
    faults.check(places["SML_pic"] == [expected["Image"]["anchor"]],
                 "openpyxl workbook picture at %s" % places["SML_pic"])
    print("%d packages, %d drawing parts, %d openpyxl anchors" % (len(packages), parts_seen, compared))
    faults.finish(faults.checked, "values")


main()

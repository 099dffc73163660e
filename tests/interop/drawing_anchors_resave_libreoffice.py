"""Drawing anchors on a second producer: LibreOffice re-saves every corpus
XLSX with worksheet drawings and every corpus DOCX with drawings (one
soffice call per kind), and `kelmo dump FILE dml` of each re-save must give
the anchors it gives for the original, object by object.

Objects are paired by their names (`cNvPr@name`, `wp:docPr@name`, read here
with lxml in document order, beside our anchors in the same order), the n-th
of a name with the n-th. LibreOffice writes every worksheet anchor as a
two-cell one and keeps no one-cell or absolute anchor, so the rules are on
what both carry:
- worksheets: the `from` cell (column and row) is equal, its offsets within
  the rounding below; a `to` cell (two-cell anchors on both sides) equal
  within one cell, its offsets within the rounding;
- documents: inline or floating, wrap kind, `behindDoc`, the position's
  `relativeFrom`, extents, offsets and distances within the rounding.
LibreOffice keeps lengths in hundredths of a millimetre (360 EMU), and
recomputes cell offsets from its column widths and row heights: ROUNDING
is what it was seen to move them. A document field that still differs is
LibreOffice's rewrite when lxml reads from each file's XML what we read
from it (a percent position written as an offset, distances, `behindDoc`):
printed, not failed; where our reading and the XML disagree it fails. An
object the re-save renamed (LibreOffice renames a header's drawings whose
names the body uses) is paired by its description. Objects LibreOffice
drops are listed in KNOWN with the reason; any other difference fails."""

import collections
import os
import re
import zipfile

from lxml import etree

import kelmo_check as kc
import libreoffice

XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
OBJECTS = ("sp", "cxnSp", "pic", "grpSp", "graphicFrame")
# EMU: 1/100 mm is 360; cell offsets move with LibreOffice's column widths
# and row heights in twips (seen: 480 on a 609,600 offset).
ROUNDING = 36000
# (file, object name): why LibreOffice's re-save differs.
KNOWN = {("poi/document/testComment.docx", "图片 1"): "LibreOffice keeps no picture inside a comment"}


def parse(data):
    return etree.fromstring(data, etree.XMLParser(resolve_entities=False, huge_tree=True))


def rels(z, part):
    folder, name = os.path.split(part)
    path = os.path.join(folder, "_rels", name + ".rels")
    if path not in z.namelist():
        return {}
    out = {}
    for r in parse(z.read(path)).iter("{%s}Relationship" % PKG):
        target = r.get("Target", "")
        if r.get("TargetMode") == "External":
            continue
        full = os.path.normpath(os.path.join(folder, target)) if not target.startswith("/") else target[1:]
        out[r.get("Id")] = (r.get("Type", "").rsplit("/", 1)[-1], full)
    return out


def sheet_drawings(z):
    """(sheet name, drawing part) in workbook order."""
    book = parse(z.read("xl/workbook.xml"))
    book_rels = rels(z, "xl/workbook.xml")
    out = []
    for sheet in book.iter("{%s}sheet" % MAIN):
        target = book_rels.get(sheet.get("{%s}id" % REL))
        if not target or target[1] not in z.namelist():
            continue
        for kind, part in rels(z, target[1]).values():
            if kind == "drawing" and part in z.namelist():
                out.append((sheet.get("name"), part))
    return out


def object_name(anchor):
    for child in anchor:
        if etree.QName(child).localname in OBJECTS:
            for node in child.iter():
                if etree.QName(node).localname == "cNvPr":
                    return etree.QName(child).localname, node.get("name", "")
            return etree.QName(child).localname, ""
    return None, ""


ANCHOR = re.compile(r'^anchor (\w+) editAs=\S+ from=(\S+) to=(\S+) pos=(\S+) ext=(\S+) object=(\S+)')


def numbers(field):
    return None if field == "-" else [int(v) for v in re.findall(r'"(-?\d+)"', field)]


def our_anchors(dump):
    """Our anchors per part, in document order."""
    parts, current = {}, None
    for line in dump.decode("utf-8", "replace").splitlines():
        if line.startswith("# anchors "):
            current = parts.setdefault(line[len("# anchors "):], [])
        elif line.startswith("# "):
            current = None
        elif current is not None and line.startswith("anchor "):
            m = ANCHOR.match(line)
            if m:
                current.append({"kind": m.group(1), "from": numbers(m.group(2)), "to": numbers(m.group(3))})
    return parts


def book_objects(path, dump):
    """(sheet, object kind, name, occurrence) -> our anchor."""
    out, seen = {}, collections.Counter()
    ours = our_anchors(dump)
    with zipfile.ZipFile(path) as z:
        for sheet, part in sheet_drawings(z):
            anchors = [a for a in parse(z.read(part))
                       if isinstance(a.tag, str) and etree.QName(a).localname.endswith("Anchor")]
            mine = ours.get(part, [])
            if len(mine) != len(anchors):
                raise AssertionError("%s %s: %d anchors ours, %d lxml's" % (path, part, len(mine), len(anchors)))
            for element, anchor in zip(anchors, mine):
                kind, name = object_name(element)
                key = (sheet, kind, name)
                out[key + (seen[key],)] = anchor
                seen[key] += 1
    return out


def close(a, b):
    return abs(a - b) <= ROUNDING


def compare_books(original, resaved, ours, theirs, problems, counts):
    for key, mine in ours.items():
        name = "%s: %s %s %r" % (original, key[0], key[1], key[2])
        other = theirs.get(key)
        if other is None:
            problems.append("%s: not in LibreOffice's re-save" % name)
            continue
        counts["objects"] += 1
        if mine["from"] and other["from"]:
            counts["from"] += 1
            (c1, co1, r1, ro1), (c2, co2, r2, ro2) = mine["from"], other["from"]
            if (c1, r1) != (c2, r2) or not close(co1, co2) or not close(ro1, ro2):
                problems.append("%s: from %s, LibreOffice's %s" % (name, mine["from"], other["from"]))
        else:
            counts["kind changed"] += 1
        if mine["to"] and other["to"]:
            counts["to"] += 1
            (c1, co1, r1, ro1), (c2, co2, r2, ro2) = mine["to"], other["to"]
            # An offset at a cell's edge may be written as the next cell's 0.
            if abs(c1 - c2) > 1 or abs(r1 - r2) > 1 or (c1 == c2 and not close(co1, co2)) \
                    or (r1 == r2 and not close(ro1, ro2)):
                problems.append("%s: to %s, LibreOffice's %s" % (name, mine["to"], other["to"]))


DRAWING = re.compile(r'^(inline|anchor) extent=(\S+) descr=(?:"(?:[^"\\]|\\.)*"|-) dist=(\S+)(?: behindDoc="(\d)")?'
                     r'(?: allowOverlap=\S+)?(?: positionH=(\S+) positionV=(\S+))?(?: wrap=(\S+))?')


def document_objects(path, dump):
    ours, current = {}, None
    for line in dump.decode("utf-8", "replace").splitlines():
        if line.startswith("# drawings "):
            current = ours.setdefault(line[len("# drawings "):], [])
        elif line.startswith("# "):
            current = None
        elif current is not None and (line.startswith("inline ") or line.startswith("anchor ")):
            m = DRAWING.match(line)
            if m:
                current.append(m.groups())
    out, seen = {}, collections.Counter()
    with zipfile.ZipFile(path) as z:
        for part in sorted(ours, key=lambda p: (p != "word/document.xml", p)):
            root = parse(z.read(part))
            drawings = [e for e in root.iter("{%s}inline" % WP, "{%s}anchor" % WP)]
            if len(drawings) != len(ours[part]):
                raise AssertionError("%s %s: %d drawings ours, %d lxml's" % (path, part, len(ours[part]),
                                                                              len(drawings)))
            for element, fields in zip(drawings, ours[part]):
                doc = element.find("{%s}docPr" % WP)
                key = (fields[0], doc.get("name", "") if doc is not None else "")
                out[key + (seen[key],)] = (fields, written(element), doc.get("descr", "") if doc is not None else "")
                seen[key] += 1
    return out


def written(element):
    """The fields as the XML itself says them (lxml), in our dump's form."""
    def attr(name):
        return element.get(name)
    extent = element.find("{%s}extent" % WP)
    fields = {"extent": '"%s","%s"' % (extent.get("cx"), extent.get("cy")) if extent is not None else "-",
              "dist": '"%s","%s","%s","%s"' % tuple(attr(n) or "0" for n in ("distT", "distB", "distL", "distR")),
              "behind": {"true": "1", "1": "1", "false": "0", "0": "0"}.get(attr("behindDoc") or "", None),
              "wrap": None, "positionH": "-", "positionV": "-"}
    for child in element:
        local = etree.QName(child).localname
        if local.startswith("wrap"):
            fields["wrap"] = local
        if local in ("positionH", "positionV"):
            offset = child.find("{%s}posOffset" % WP)
            fields[local] = '"%s",%s' % (child.get("relativeFrom"),
                                          '"%s"' % offset.text.strip() if offset is not None and offset.text else "-")
    return fields


def pair(ours, theirs):
    """Ours with theirs by name; what is left by the picture's description
    (LibreOffice renames a header's drawings whose names the body uses)."""
    pairs, left = [], []
    for key, mine in ours.items():
        if key in theirs:
            pairs.append((key, mine, theirs[key]))
        else:
            left.append((key, mine))
    free = collections.defaultdict(list)
    for key, other in theirs.items():
        if key not in ours:
            free[(key[0], other[2])].append(other)
    unpaired = []
    for key, mine in left:
        candidates = free.get((key[0], mine[2]))
        if candidates:
            pairs.append((key, mine, candidates.pop(0)))
        else:
            unpaired.append(key)
    return pairs, unpaired


def compare_documents(original, ours, theirs, problems, rewrites, counts):
    pairs, unpaired = pair(ours, theirs)
    for key in unpaired:
        problems.append("%s: %s %r: not in LibreOffice's re-save" % (original, key[0], key[1]))
    for key, (mine, my_xml, _), (other, their_xml, _) in pairs:
        name = "%s: %s %r" % (original, key[0], key[1])
        counts["drawings"] += 1
        kind, extent, dist, behind, position_h, position_v, wrap = mine
        differing = []
        if wrap != other[6]:
            differing.append(("wrap", wrap, other[6]))
        if behind != other[3]:
            differing.append(("behind", behind, other[3]))
        for label, a, b in (("extent", extent, other[1]), ("dist", dist, other[2])):
            if a != b and (numbers(a) is None or numbers(b) is None
                           or any(not close(x, y) for x, y in zip(numbers(a), numbers(b)))):
                differing.append((label, a, b))
        for label, a, b in (("positionH", position_h, other[4]), ("positionV", position_v, other[5])):
            if a == b:
                continue
            ours_from, theirs_from = (a or "-").split(",")[0], (b or "-").split(",")[0]
            ours_off, theirs_off = numbers((a or "-").split(",", 1)[-1]), numbers((b or "-").split(",", 1)[-1])
            if ours_from != theirs_from or (ours_off and theirs_off and not close(ours_off[0], theirs_off[0])) \
                    or bool(ours_off) != bool(theirs_off):
                differing.append((label, a, b))
        for label, a, b in differing:
            # LibreOffice's own rewrite when each file's XML says what we read
            # from it.
            if my_xml.get(label, a) != a:
                problems.append("%s: %s %s, the original's XML %s" % (name, label, a, my_xml.get(label)))
            elif their_xml.get(label, b) == b:
                rewrites.append("%s: %s %s, LibreOffice wrote %s" % (name, label, a, b))
            else:
                problems.append("%s: %s %s, LibreOffice's %s, its XML %s" % (name, label, a, b, their_xml.get(label)))


def chosen(corpus, fmt, pattern):
    out = []
    for r in kc.rows(corpus):
        if r["format"] != fmt or r["encrypted"] == "yes" or "fuzzed" in r["notes"]:
            continue
        path = kc.file_path(corpus, r)
        try:
            with zipfile.ZipFile(path) as z:
                names = z.namelist()
                if fmt == "xlsx" and any(n.startswith("xl/drawings/drawing") for n in names):
                    out.append(path)
                elif fmt == "docx" and any(re.search(pattern, z.read(n)) for n in names
                                           if n.startswith("word/") and n.endswith(".xml")):
                    out.append(path)
        except (zipfile.BadZipFile, OSError, KeyError, RuntimeError):
            continue
    return out


def main():
    corpus = kc.corpus()
    scratch = kc.scratch_dir()
    problems, rewrites, counts = [], [], collections.Counter()
    for fmt in ("xlsx", "docx"):
        files = chosen(corpus, fmt, rb"<wp:(inline|anchor)\b")
        outdir = os.path.join(scratch, fmt)
        os.makedirs(outdir)
        # Same base names in different folders would overwrite each other.
        copies = []
        for index, path in enumerate(files):
            copy = os.path.join(scratch, "%s-%03d.%s" % (fmt, index, fmt))
            with open(path, "rb") as src, open(copy, "wb") as dst:
                dst.write(src.read())
            copies.append(copy)
        converted = libreoffice.convert(copies, fmt, outdir, missing_ok=True)
        pairs = [(f, c, converted.get(os.path.abspath(c))) for f, c in zip(files, copies)]
        pairs = [(f, c, o) for f, c, o in pairs if o and os.path.exists(o)]
        jobs = [["dump", p, "dml"] for _, c, o in pairs for p in (c, o)]
        results = kc.batch(kc.kelmo(), jobs)
        for index, (original, copy, resaved) in enumerate(pairs):
            mine, theirs = results[2 * index], results[2 * index + 1]
            label = os.path.relpath(original, corpus)
            if mine.returncode != 0 or theirs.returncode != 0:
                problems.append("%s: dump dml failed (%d, %d)" % (label, mine.returncode, theirs.returncode))
                continue
            counts[fmt + " files"] += 1
            if fmt == "xlsx":
                compare_books(label, resaved, book_objects(copy, mine.stdout), book_objects(resaved, theirs.stdout),
                              problems, counts)
            else:
                compare_documents(label, document_objects(copy, mine.stdout),
                                  document_objects(resaved, theirs.stdout), problems, rewrites, counts)
    known = [p for p in problems if any(p.startswith("%s: " % f) and repr(n) in p for f, n in KNOWN)]
    failing = [p for p in problems if p not in known]
    for p in rewrites:
        print("rewritten: " + p)
    print("workbooks %d: %d objects, from cells compared %d, to cells %d, anchors LibreOffice rewrote as two-cell"
          " without a from on our side %d" % (counts["xlsx files"], counts["objects"], counts["from"], counts["to"],
                                              counts["kind changed"]))
    print("documents %d: %d drawings" % (counts["docx files"], counts["drawings"]))
    for p in known:
        print("known: %s (%s)" % (p, next(why for (f, n), why in KNOWN.items() if p.startswith("%s: " % f))))
    for p in failing:
        print(p)
    kc.compared(counts["objects"] + counts["drawings"], "objects", len(failing))


main()

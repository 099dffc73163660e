#!/usr/bin/python3
# kelmo-check
"""kelmo dump FILE dml's word-processing drawings against lxml and
python-docx over every corpus DOCX.

In each part of the word folder, lxml finds every "wp:inline" and
"wp:anchor" in document order (by namespace URI and local name, alternate
content's branches included, not below another one). Of each it takes the
extent's cx and cy, docPr's descr, the four distances; of an anchor also
behindDoc, allowOverlap, positionH's and positionV's relativeFrom and
posOffset text, the last wrap element, and the names of the children the
anchor classes do not name, in order (a repeated element leaves the last
everywhere). The dump must give each value alike, and some anchor must
hold a "wp14:sizeRelH" among its unrecognised children.

python-docx's inline shapes of each document must have their width and
height, in EMU, among the inline extents kelmo shows for its body.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'docx')
import re
import zipfile

import docx
from lxml import etree

WP = {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
      "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"}
A = {"http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"}
WRAPS = ["wrapNone", "wrapSquare", "wrapThrough", "wrapTight", "wrapTopAndBottom"]
NAMED = {"cNvGraphicFramePr", "docPr", "effectExtent", "extent", "positionH", "positionV", "simplePos"} | set(WRAPS)


def name(element):
    if not isinstance(element.tag, str):
        return None, None
    q = etree.QName(element)
    return q.namespace, q.localname


def last(element, local, spaces=WP):
    found = None
    for child in element:
        ns, loc = name(child)
        if ns in spaces and loc == local:
            found = child
    return found


def written(text):
    return '"%s"' % kc.plain_escaped(text, keep_backslashes=True) if text is not None else "-"


def qualified(element):
    ns, loc = name(element)
    prefix = next((p for p, u in element.nsmap.items() if u == ns and p), None)
    return "%s:%s" % (prefix, loc) if prefix else loc


def describe(element, floating):
    extent = last(element, "extent")
    doc_pr = last(element, "docPr")
    line = "anchor" if floating else "inline"
    line += " extent=" + (written(extent.get("cx")) + "," + written(extent.get("cy")) if extent is not None else "-")
    line += " descr=" + written(doc_pr.get("descr") if doc_pr is not None else None)
    line += " dist=" + ",".join(written(element.get(d)) for d in ("distT", "distB", "distL", "distR"))
    if floating:
        line += " behindDoc=" + written(element.get("behindDoc"))
        line += " allowOverlap=" + written(element.get("allowOverlap"))
        for axis in ("positionH", "positionV"):
            position = last(element, axis)
            if position is None:
                line += " %s=-" % axis
                continue
            offset = last(position, "posOffset")
            line += " %s=%s,%s" % (axis, written(position.get("relativeFrom")),
                                   written("".join(offset.itertext())) if offset is not None else "-")
        wrap = "-"
        unknown = []
        for child in element:
            ns, loc = name(child)
            if ns is None:
                continue
            if ns in WP and loc in WRAPS:
                wrap = loc
            if not ((ns in WP and loc in NAMED) or (ns in A and loc == "graphic")):
                unknown.append(qualified(child))
        line += " wrap=" + wrap + " unrecognised=" + (",".join(unknown) if unknown else "-")
    return line


def lxml_drawings(data):
    root = etree.fromstring(data, etree.XMLParser(huge_tree=True, resolve_entities=False))
    out = []

    def walk(element):
        for child in element:
            ns, loc = name(child)
            if ns in WP and loc in ("inline", "anchor"):
                out.append(describe(child, loc == "anchor"))
            elif ns is not None:
                walk(child)

    walk(root)
    return out


def dump_drawings(text):
    parts, current = {}, None
    for line in text.splitlines():
        if line.startswith("# drawings "):
            current = parts.setdefault(line[11:], [])
        elif line.startswith("# "):
            current = None
        elif current is not None:
            current.append(line)
    return parts


EXTENT = re.compile(r'^inline extent="(-?\d+)","(-?\d+)"')


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    faults = kc.Faults()
    packages = []
    for shown, path in kc.files(corpus, ["docx"]):
        try:
            archive = zipfile.ZipFile(path)
            parts = {n: archive.read(n) for n in archive.namelist() if re.match(r"word/[^/]*\.xml$", n)}
        except (zipfile.BadZipFile, OSError, KeyError, ValueError, NotImplementedError):
            continue
        packages.append((shown, path, parts))
    results = kc.batch(kelmo, [["dump", path, "dml"] for _, path, _ in packages])
    counts = {"inline": [set(), 0], "anchor": [set(), 0]}
    size_relative = python_docx = 0
    for (shown, path, parts), result in zip(packages, results):
        if result.returncode != 0:
            faults.bad("%s: dump dml ended with %d: %s" % (shown, result.returncode, result.stderr[-300:]))
            continue
        ours = dump_drawings(result.stdout.decode("utf-8", "replace"))
        for part, data in sorted(parts.items()):
            try:
                expected = lxml_drawings(data)
            except etree.XMLSyntaxError:
                continue
            got = ours.get(part, [])
            faults.check(len(got) == len(expected), "%s %s: %d drawings, lxml %d" % (shown, part, len(got),
                                                                                      len(expected)))
            for i, (g, e) in enumerate(zip(got, expected)):
                for gf, ef in zip(g.split(" "), e.split(" ")):
                    faults.check(gf == ef, "%s %s drawing %d: %s, lxml %s" % (shown, part, i, gf, ef))
            for line in expected:
                kind = line.split()[0]
                counts[kind][0].add(shown)
                counts[kind][1] += 1
                if kind == "anchor" and re.search(r"unrecognised=\S*wp14:sizeRelH", line):
                    size_relative += 1
        if "word/document.xml" not in parts:
            continue
        try:
            document = docx.Document(path)
            shapes = [(int(s.width), int(s.height)) for s in document.inline_shapes]
        except Exception as error:  # noqa: BLE001 - python-docx cannot open it: nothing to compare
            print("%s: python-docx does not read it (%s)" % (shown, error))
            continue
        pool = [tuple(int(v) for v in m.groups()) for m in map(EXTENT.match, ours.get("word/document.xml", []))
                if m]
        for shape in shapes:
            python_docx += 1
            if faults.check(shape in pool, "%s: python-docx's inline shape %s is none of kelmo's %s"
                            % (shown, shape, pool)):
                pool.remove(shape)
    faults.check(size_relative > 0, "no anchor keeps a wp14:sizeRelH among its unrecognised children")
    print("inline: %d packages, %d drawings; anchor: %d packages, %d drawings; %d with wp14:sizeRelH; "
          "%d python-docx inline shapes" % (len(counts["inline"][0]), counts["inline"][1], len(counts["anchor"][0]),
                                            counts["anchor"][1], size_relative, python_docx))
    faults.finish(faults.checked, "values")


main()

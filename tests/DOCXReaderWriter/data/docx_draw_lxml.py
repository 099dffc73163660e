"""What lxml and python-docx read from DOCX files the drawing tests save.

    header FILE PART        every a:blip of the part resolves through the
                            part's own relationships to an image part
    shapetypes FILE SPT:ADJ each w:pict whose v:shapetype has that o:spt:
                            ADJ "-" wants no formulas and no handles; else
                            formulas, handles and the v:shape's adj = ADJ
    avlst FILE PRST:NAME=VAL,...
                            each a:prstGeom of that prst has exactly those
                            a:gd guides, "val N" each, in that order
    textbox FILE            the children of the first w:txbxContent, one a
                            line: "p:TEXT" or "tbl:ROWSxCOLS:CELL|CELL..."

Prints what it checked; failures as lines starting "FAIL" (exit 1).
"""
import sys
import zipfile

from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
V = "urn:schemas-microsoft-com:vml"
O = "urn:schemas-microsoft-com:office:office"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
IMAGE = R + "/image"


def header(path, partname):
    import docx

    document = docx.Document(path)
    part = next((p for p in document.part.package.iter_parts() if p.partname == partname), None)
    if part is None:
        print("FAIL no part " + partname)
        return 1
    root = etree.fromstring(part.blob)
    blips = root.findall(".//{%s}blip" % A)
    failures = 0
    for blip in blips:
        rid = blip.get("{%s}embed" % R)
        rel = part.rels.get(rid)
        if rel is None or rel.reltype != IMAGE or rel.is_external:
            print("FAIL %s names no image relationship of %s" % (rid, partname))
            failures += 1
            continue
        if not rel.target_part.blob.startswith(b"\x89PNG"):
            print("FAIL %s resolves to %s, not the PNG" % (rid, rel.target_part.partname))
            failures += 1
    print("blips %d" % len(blips))
    return 1 if failures or not blips else 0


def shapetypes(path, wanted):
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("word/document.xml"))
    expected = dict(item.split(":", 1) for item in wanted)
    seen = set()
    failures = 0
    for pict in root.iter("{%s}pict" % W):
        shapetype = pict.find("{%s}shapetype" % V)
        shape = pict.find("{%s}shape" % V)
        if shapetype is None or shape is None:
            continue
        spt = shapetype.get("{%s}spt" % O)
        if spt not in expected:
            continue
        seen.add(spt)
        formulas = shapetype.findall("{%s}formulas/{%s}f" % (V, V))
        handles = shapetype.findall("{%s}handles/{%s}h" % (V, V))
        if expected[spt] == "-":
            if formulas or handles or not shapetype.get("path"):
                print("FAIL spt %s: %d formulas, %d handles" % (spt, len(formulas), len(handles)))
                failures += 1
            continue
        if not formulas or not handles or any(not f.get("eqn") for f in formulas):
            print("FAIL spt %s: %d formulas, %d handles" % (spt, len(formulas), len(handles)))
            failures += 1
        if not shapetype.get("adj") or "@" not in shapetype.get("path", ""):
            print("FAIL spt %s: type adj %r, path without formulas" % (spt, shapetype.get("adj")))
            failures += 1
        if shape.get("adj") != expected[spt]:
            print("FAIL spt %s: shape adj %r, wanted %r" % (spt, shape.get("adj"), expected[spt]))
            failures += 1
    missing = set(expected) - seen
    for spt in sorted(missing):
        print("FAIL spt %s not found" % spt)
    print("shape types %d" % len(seen))
    return 1 if failures or missing else 0


def avlst(path, wanted):
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("word/document.xml"))
    expected = dict(item.split(":", 1) for item in wanted)
    seen = set()
    failures = 0
    for geometry in root.iter("{%s}prstGeom" % A):
        prst = geometry.get("prst")
        if prst not in expected:
            continue
        seen.add(prst)
        guides = geometry.findall("{%s}avLst/{%s}gd" % (A, A))
        found = ",".join("%s=%s" % (g.get("name"), (g.get("fmla") or "").replace("val ", "", 1)) for g in guides)
        if found != expected[prst] or any(not (g.get("fmla") or "").startswith("val ") for g in guides):
            print("FAIL %s: guides %r, wanted %r" % (prst, found, expected[prst]))
            failures += 1
    missing = set(expected) - seen
    for prst in sorted(missing):
        print("FAIL %s not found" % prst)
    print("presets %d" % len(seen))
    return 1 if failures or missing else 0


def text_of(element):
    return "".join(t.text or "" for t in element.iter("{%s}t" % W))


def textbox(path):
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("word/document.xml"))
    content = next(root.iter("{%s}txbxContent" % W), None)
    if content is None:
        print("FAIL no w:txbxContent")
        return 1
    for child in content:
        local = etree.QName(child).localname
        if local == "p":
            print("p:" + text_of(child))
        elif local == "tbl":
            rows = child.findall("{%s}tr" % W)
            cells = [c for r in rows for c in r.findall("{%s}tc" % W)]
            columns = len(rows[0].findall("{%s}tc" % W)) if rows else 0
            print("tbl:%dx%d:%s" % (len(rows), columns, "|".join(text_of(c) for c in cells)))
        else:
            print(local)
    return 0


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "header":
        return header(path, sys.argv[3])
    if mode == "shapetypes":
        return shapetypes(path, sys.argv[3:])
    if mode == "avlst":
        return avlst(path, sys.argv[3:])
    if mode == "textbox":
        return textbox(path)
    print("FAIL unknown mode " + mode)
    return 2


if __name__ == "__main__":
    sys.exit(main())

# kelmo-check
"""Placeholder boxes inherited from layouts and masters, against lxml.

For every plain PPTX of the corpus (fuzzed ones left out), each top-level
p:sp of a slide that is a placeholder without an a:xfrm of its own: lxml
finds the first placeholder of the slide's layout that stands for it (types
equal, an untyped one standing for "body" and "body" for it, "title" for
"ctrTitle"; "dt", "ftr" and "sldNum" whatever their idx; else idx equal
when both have one); when that has no a:off/a:ext, or the layout has none,
the master's by type alone. Where lxml finds a box, `kelmo dump FILE shapes`
must give the shape that offset and extent.
"""

import kelmo_check as kc
kc.need_modules('lxml')
import os
import posixpath
import sys
import zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(__file__))
import dml_shapes_lxml  # noqa: E402

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"


def related(archive, part, suffix):
    folder, leaf = posixpath.split(part)
    name = posixpath.join(folder, "_rels", leaf + ".rels")
    if name not in archive.namelist():
        return None
    for rel in etree.fromstring(archive.read(name)):
        if rel.get("Type", "").endswith(suffix) and rel.get("TargetMode") != "External":
            target = rel.get("Target", "")
            return target[1:] if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
    return None


def placeholder(sp):
    return sp.find("{%s}nvSpPr/{%s}nvPr/{%s}ph" % (P, P, P))


def stands_for(candidate, sought, compare_idx):
    tc, tt = candidate.get("type"), sought.get("type")
    if not (tc == tt or (tc is None and tt == "body") or (tt is None and tc == "body")
            or {tc, tt} == {"title", "ctrTitle"}):
        return False
    if tc in ("dt", "ftr", "sldNum") or not compare_idx:
        return True
    ic, it = candidate.get("idx"), sought.get("idx")
    return ic is None or it is None or ic == it


def box(sp):
    xfrm = sp.find("{%s}spPr/{%s}xfrm" % (P, A))
    off = xfrm.find("{%s}off" % A) if xfrm is not None else None
    ext = xfrm.find("{%s}ext" % A) if xfrm is not None else None
    if off is None or ext is None:
        return None
    return ("%d,%d" % (int(off.get("x", "0")), int(off.get("y", "0"))),
            "%d,%d" % (int(ext.get("cx", "0")), int(ext.get("cy", "0"))))


def inherited_box(archive, part, ph):
    layout = related(archive, part, "/slideLayout")
    master = related(archive, layout, "/slideMaster") if layout else None
    for level, compare_idx in ((layout, True), (master, False)):
        if not level or level not in archive.namelist():
            continue
        tree = etree.fromstring(archive.read(level)).find("{%s}cSld/{%s}spTree" % (P, P))
        for candidate in tree if tree is not None else []:
            own = placeholder(candidate) if candidate.tag == "{%s}sp" % P else None
            if own is not None and stands_for(own, ph, compare_idx):
                found = box(candidate)
                if found:
                    return found
                break
    return None


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    paths = [kc.file_path(corpus, row) for row in kc.rows(corpus)
             if row["format"] == "pptx" and row["encrypted"] != "yes" and "fuzz" not in row["notes"]]
    results = kc.batch(kelmo, [["dump", path, "shapes"] for path in paths])
    compared, problems = 0, []
    for path, run in zip(paths, results):
        if run.returncode != 0:
            problems.append("%s: status %d" % (path, run.returncode))
            continue
        archive = zipfile.ZipFile(path)
        for part, lines in dml_shapes_lxml.parse_dump(run.stdout.decode("utf-8", "replace")).items():
            if not part.startswith("ppt/slides/"):
                continue
            tree = etree.fromstring(archive.read(part), etree.XMLParser(huge_tree=True))
            expected = []
            dml_shapes_lxml.walk(tree.find("{%s}cSld/{%s}spTree" % (P, P)), 0, expected)
            objects = [line for line in lines if line[1] != "anchor"]
            if len(expected) != len(objects):
                continue  # the shape check reports that
            for (depth, element), (_, _, fields) in zip(expected, objects):
                ph = placeholder(element) if element.tag == "{%s}sp" % P else None
                if depth != 0 or ph is None or box(element):
                    continue
                want = inherited_box(archive, part, ph)
                if not want:
                    continue
                compared += 1
                if (fields.get("off"), fields.get("ext")) != want:
                    problems.append("%s %s %s: box %s, kelmo %s %s" % (os.path.basename(path), part, dict(ph.attrib),
                                                                       want, fields.get("off"), fields.get("ext")))
    for problem in problems:
        print("FAIL " + problem)
    print("%d inherited placeholder boxes compared, %d problems" % (compared, len(problems)))
    return 1 if problems or compared == 0 else 0


if __name__ == "__main__":
    sys.exit(main())

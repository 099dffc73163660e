# kelmo-check
"""Checks, with zipfile and lxml only, the presentations the PPTX tests
edited (slides added with placeholders and notes, moved and deleted) and
wrote to a folder, each beside a ".order" file: the source deck's corpus
path, then the slides' part names in their expected order ("+" marks a new
slide).

Every output: unique entry names; every XML entry parses; every part has a
content type (Override or Default, any case); every internal relationship
target is an entry; every p:sldId r:id names a slide relationship; slide ids
unique and within 256 ... 2,147,483,647; the slides in the expected order;
a new slide's layout relationship names a layout entry; every a:t text of
a kept slide is the source slide's.

The presentations come from PPTXEditCorpus.AddMoveDeleteReadBackInOrder of
PPTXTests, which edits the corpus's decks into a scratch folder.
"""

import kelmo_check as kc
kc.need_modules("lxml")
import os
import posixpath
import sys
import zipfile

from lxml import etree

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
SLIDE = R + "/slide"
LAYOUT = R + "/slideLayout"


def relationships(z, part, names):
    name = kc.rels_name(part)
    if name not in names:
        return []
    root = etree.fromstring(z.read(name))
    return [(r.get("Id"), r.get("Type"), r.get("Target"), r.get("TargetMode"))
            for r in root.iter("{%s}Relationship" % PR)]


def texts(z, part):
    root = etree.fromstring(z.read(part))
    return [t.text or "" for t in root.iter("{%s}t" % A)]


def check(path, order_path, corpus):
    problems = []
    with open(order_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    source_path, expected = lines[0], lines[1:]
    z = zipfile.ZipFile(path)
    infos = z.infolist()
    names = [i.filename for i in infos]
    if len(set(n.lower() for n in names)) != len(names):
        problems.append("duplicate entry names")
    names = set(names)
    for name in names:
        if name.endswith((".xml", ".rels")):
            try:
                etree.fromstring(z.read(name))
            except etree.XMLSyntaxError as e:
                problems.append("%s does not parse: %s" % (name, e))
    types = etree.fromstring(z.read("[Content_Types].xml"))
    defaults = {d.get("Extension").lower() for d in types.iter("{%s}Default" % CT)}
    overrides = {o.get("PartName").lstrip("/").lower() for o in types.iter("{%s}Override" % CT)}
    for name in names:
        if name == "[Content_Types].xml" or name.endswith("/"):
            continue
        ext = name.rsplit(".", 1)[-1].lower() if "." in posixpath.basename(name) else ""
        if name.lower() not in overrides and ext not in defaults:
            problems.append("no content type for " + name)
    for name in names:
        if not name.endswith(".rels"):
            continue
        folder = posixpath.dirname(posixpath.dirname(name))
        source = posixpath.join(folder, posixpath.basename(name)[:-5])
        for rid, rtype, target, mode in relationships(z, source, names):
            if mode == "External" or target is None or target.startswith("#"):
                continue
            if kc.resolve(source, target) not in names:
                problems.append("%s: %s names missing %s" % (name, rid, target))
    package = {t: kc.resolve("", tg) for _, t, tg, _ in relationships(z, "", names)}
    main = package.get(R + "/officeDocument")
    pres = etree.fromstring(z.read(main))
    rels = {rid: (t, tg) for rid, t, tg, _ in relationships(z, main, names)}
    ids, slides = [], []
    for entry in pres.iter("{%s}sldId" % P):
        rid = entry.get("{%s}id" % R)
        if rid not in rels or rels[rid][0] != SLIDE:
            problems.append("p:sldId %s names no slide relationship" % rid)
            continue
        ids.append(int(entry.get("id")))
        slides.append(kc.resolve(main, rels[rid][1]))
    if len(set(ids)) != len(ids) or any(i < 256 or i > 2147483647 for i in ids):
        problems.append("slide ids %s" % ids)
    want = [name.lstrip("+") for name in expected]
    if slides != want:
        problems.append("slides %s, expected %s" % (slides, want))
    src = zipfile.ZipFile(os.path.join(corpus, source_path))
    for name in expected:
        part = name.lstrip("+")
        if name.startswith("+"):
            layouts = [tg for _, t, tg, _ in relationships(z, part, names) if t == LAYOUT]
            if len(layouts) != 1 or kc.resolve(part, layouts[0]) not in names:
                problems.append("new slide %s has layouts %s" % (part, layouts))
        elif part in src.namelist() and texts(z, part) != texts(src, part):
            problems.append("%s: text differs from the source" % part)
    return problems


def main():
    outdir, corpus = kc.scratch_dir(), kc.corpus()
    kc.gtest(kc.test_program("PPTXTests"), "PPTXEditCorpus.AddMoveDeleteReadBackInOrder", {"KELMO_PPTX_EDIT_OUT": outdir})
    failed = checked = 0
    for name in sorted(os.listdir(outdir)):
        if not name.endswith(".order"):
            continue
        deck = os.path.join(outdir, name[:-6])
        problems = check(deck, os.path.join(outdir, name), corpus)
        checked += 1
        for problem in problems:
            failed += 1
            print("%s: %s" % (name[:-6], problem))
    if not checked:
        print("no edited presentation was written")
        return 1
    print("%d edited presentations checked" % checked)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

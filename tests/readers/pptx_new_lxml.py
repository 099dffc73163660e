# kelmo-check
"""New decks and read decks given a slide, as zipfile, lxml and xmllint read them.

TOOL OUTDIR [DECK...] writes OUTDIR/new.pptx (a new deck), new-layouts.pptx
(a slide on each standard layout and a notes master) and, for each DECK,
NAME-open.pptx (opened and saved) and NAME-slide.pptx (two slides added),
printing "NAME BEFORE AFTER" (the first master's layout counts).

Checked: every part parses (xmllint too); the package invariants (unique
entries, a content type for each part, every internal target present, slide,
master and layout ids unique and in range, master and layout ids unique over
all masters and layouts, every layout list entry naming a layout); the exact
contents of a new deck; the element order of every part a new deck holds
against the ECMA-376 sequences typed below; the default theme's colours and
fonts against ECMA-376's default theme; a read deck gains at most one
layout when a slide is first made and none when it is only opened.
"""

import kelmo_check as kc
kc.need_modules('lxml')
kc.need_programs('xmllint')
import os
import posixpath
import subprocess
import sys
import tempfile
import zipfile

from lxml import etree


P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
P14 = "http://schemas.microsoft.com/office/powerpoint/2010/main"
THM15 = "http://schemas.microsoft.com/office/thememl/2012/main"

PARSER = etree.XMLParser(resolve_entities=False, no_network=True)

# ECMA-376 Part 1 sequences (child order), by the parent's qualified name.
# Each inner tuple is one position of the sequence (a choice lists its
# members); "*" parents allow repeats as the schema does.
SEQUENCES = {
    (P, "presentation"): [("sldMasterIdLst",), ("notesMasterIdLst",), ("handoutMasterIdLst",), ("sldIdLst",),
                          ("sldSz",), ("notesSz",), ("smartTags",), ("embeddedFontLst",), ("custShowLst",),
                          ("photoAlbum",), ("custDataLst",), ("kinsoku",), ("defaultTextStyle",),
                          ("modifyVerifier",), ("extLst",)],
    (P, "sldMaster"): [("cSld",), ("clrMap",), ("sldLayoutIdLst",), ("transition",), ("timing",), ("hf",),
                       ("txStyles",), ("extLst",)],
    (P, "sldLayout"): [("cSld",), ("clrMapOvr",), ("transition",), ("timing",), ("hf",), ("extLst",)],
    (P, "notesMaster"): [("cSld",), ("clrMap",), ("hf",), ("notesStyle",), ("extLst",)],
    (P, "sld"): [("cSld",), ("clrMapOvr",), ("transition",), ("timing",), ("extLst",)],
    (P, "cSld"): [("bg",), ("spTree",), ("custDataLst",), ("controls",), ("extLst",)],
    (P, "spTree"): [("nvGrpSpPr",), ("grpSpPr",), ("sp", "grpSp", "graphicFrame", "cxnSp", "pic", "contentPart"),
                    ("extLst",)],
    (P, "sp"): [("nvSpPr",), ("spPr",), ("style",), ("txBody",), ("extLst",)],
    (P, "nvSpPr"): [("cNvPr",), ("cNvSpPr",), ("nvPr",)],
    (P, "nvGrpSpPr"): [("cNvPr",), ("cNvGrpSpPr",), ("nvPr",)],
    (P, "spPr"): [("xfrm",), ("custGeom", "prstGeom"),
                  ("noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill"), ("ln",),
                  ("effectLst", "effectDag"), ("scene3d",), ("sp3d",), ("extLst",)],
    (P, "txBody"): [("bodyPr",), ("lstStyle",), ("p",)],
    (P, "txStyles"): [("titleStyle",), ("bodyStyle",), ("otherStyle",), ("extLst",)],
    (P, "viewPr"): [("normalViewPr",), ("slideViewPr",), ("outlineViewPr",), ("notesTextViewPr",),
                    ("sorterViewPr",), ("notesViewPr",), ("gridSpacing",), ("extLst",)],
    (P, "normalViewPr"): [("restoredLeft",), ("restoredTop",), ("extLst",)],
    (P, "cSldViewPr"): [("cViewPr",), ("guideLst",), ("extLst",)],
    (P, "cViewPr"): [("scale",), ("origin",)],
    (A, "xfrm"): [("off",), ("ext",), ("chOff",), ("chExt",)],
    (A, "p"): [("pPr",), ("r", "br", "fld"), ("endParaRPr",)],
    (A, "r"): [("rPr",), ("t",)],
    (A, "fld"): [("rPr",), ("pPr",), ("t",)],
    (A, "bodyPr"): [("prstTxWarp",), ("noAutofit", "normAutofit", "spAutoFit"), ("scene3d",), ("sp3d",),
                    ("flatTx",), ("extLst",)],
    (A, "ln"): [("noFill", "solidFill", "gradFill", "pattFill"), ("prstDash", "custDash"),
                ("round", "bevel", "miter"), ("headEnd",), ("tailEnd",), ("extLst",)],
}
LIST_STYLE = [("defPPr",)] + [("lvl%dpPr" % n,) for n in range(1, 10)] + [("extLst",)]
for parent in ((A, "lstStyle"), (P, "titleStyle"), (P, "bodyStyle"), (P, "otherStyle"), (P, "notesStyle"),
               (P, "defaultTextStyle")):
    SEQUENCES[parent] = LIST_STYLE
PARAGRAPH_PROPERTIES = [("lnSpc",), ("spcBef",), ("spcAft",), ("buClrTx", "buClr"), ("buSzTx", "buSzPct", "buSzPts"),
                        ("buFontTx", "buFont"), ("buNone", "buAutoNum", "buChar", "buBlip"), ("tabLst",),
                        ("defRPr",), ("extLst",)]
for name in ["defPPr", "pPr"] + ["lvl%dpPr" % n for n in range(1, 10)]:
    SEQUENCES[(A, name)] = PARAGRAPH_PROPERTIES
CHARACTER_PROPERTIES = [("ln",), ("noFill", "solidFill", "gradFill", "blipFill", "pattFill", "grpFill"),
                        ("effectLst", "effectDag"), ("highlight",), ("uLnTx", "uLn"), ("uFillTx", "uFill"),
                        ("latin",), ("ea",), ("cs",), ("sym",), ("hlinkClick",), ("hlinkMouseOver",), ("rtl",),
                        ("extLst",)]
for name in ("defRPr", "rPr", "endParaRPr"):
    SEQUENCES[(A, name)] = CHARACTER_PROPERTIES

# ECMA-376's default theme: its colour scheme and its Latin fonts.
THEME_COLOURS = {"dk1": ("sysClr", "windowText", "000000"), "lt1": ("sysClr", "window", "FFFFFF"),
                 "dk2": ("srgbClr", "1F497D"), "lt2": ("srgbClr", "EEECE1"), "accent1": ("srgbClr", "4F81BD"),
                 "accent2": ("srgbClr", "C0504D"), "accent3": ("srgbClr", "9BBB59"),
                 "accent4": ("srgbClr", "8064A2"), "accent5": ("srgbClr", "4BACC6"),
                 "accent6": ("srgbClr", "F79646"), "hlink": ("srgbClr", "0000FF"),
                 "folHlink": ("srgbClr", "800080")}
THEME_FONTS = {"majorFont": "Calibri", "minorFont": "Calibri"}

NEW_DECK_PARTS = {
    "[Content_Types].xml", "_rels/.rels", "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels",
    "ppt/presProps.xml", "ppt/viewProps.xml", "ppt/tableStyles.xml", "ppt/theme/theme1.xml",
    "ppt/slideMasters/slideMaster1.xml", "ppt/slideMasters/_rels/slideMaster1.xml.rels",
}
LAYOUTS = ["title", "obj", "twoObj", "blank"]


def q(ns, name):
    return "{%s}%s" % (ns, name)


def local(element):
    return etree.QName(element).localname


class Package:
    def __init__(self, path):
        self.zip = zipfile.ZipFile(path)
        self.order = [i.filename for i in self.zip.infolist()]
        self.names = set(self.order)

    def xml(self, name):
        return etree.fromstring(self.zip.read(name), PARSER)

    def rels(self, part):
        name = kc.rels_name(part) if part else "_rels/.rels"
        if name not in self.names:
            return []
        return [(r.get("Id"), r.get("Type").rsplit("/", 1)[-1], r.get("Target"), r.get("TargetMode"))
                for r in self.xml(name).iter(q(PR, "Relationship"))]

    def related(self, part, kind):
        return [kc.resolve(part, t) for _, k, t, m in self.rels(part) if k == kind and m != "External"]


def check_order(name, root, problems):
    for element in root.iter(etree.Element):
        sequence = SEQUENCES.get((etree.QName(element).namespace, etree.QName(element).localname))
        if not sequence:
            continue
        rank = -1
        for child in element:
            if not isinstance(child.tag, str):
                continue
            at = next((i for i, names in enumerate(sequence) if local(child) in names), None)
            if at is None or at < rank:
                problems.append("%s: %s holds %s out of its sequence" % (name, local(element), local(child)))
                break
            rank = at


def check_invariants(package, problems):
    lower = [n.lower() for n in package.order]
    if len(set(lower)) != len(lower):
        problems.append("duplicate entry names")
    for name in package.order:
        if name.endswith((".xml", ".rels")):
            try:
                package.xml(name)
            except etree.XMLSyntaxError as error:
                problems.append("%s does not parse: %s" % (name, error))
    types = package.xml("[Content_Types].xml")
    defaults = {d.get("Extension").lower() for d in types.iter(q(CT, "Default"))}
    overrides = [o.get("PartName").lstrip("/").lower() for o in types.iter(q(CT, "Override"))]
    if len(set(overrides)) != len(overrides):
        problems.append("an Override is listed twice")
    for name in package.names:
        if name == "[Content_Types].xml" or name.endswith("/"):
            continue
        extension = name.rsplit(".", 1)[-1].lower() if "." in posixpath.basename(name) else ""
        if name.lower() not in overrides and extension not in defaults:
            problems.append("no content type for " + name)
    for override in overrides:
        if override not in lower:
            problems.append("Override names missing part " + override)
    for name in package.order:
        if not name.endswith(".rels"):
            continue
        source = posixpath.join(posixpath.dirname(posixpath.dirname(name)), posixpath.basename(name)[:-5])
        rids = [rid for rid, _, _, _ in package.rels(source)]
        if len(set(rids)) != len(rids):
            problems.append("%s: a relationship id is used twice" % name)
        for rid, _, target, mode in package.rels(source):
            if mode != "External" and target and not target.startswith("#") and \
                    kc.resolve(source, target) not in package.names:
                problems.append("%s: %s names missing %s" % (name, rid, target))
    main = package.related("", "officeDocument")[0]
    presentation = package.xml(main)
    relationships = {rid: (kind, kc.resolve(main, target)) for rid, kind, target, _ in package.rels(main)}
    slide_ids = [int(e.get("id")) for e in presentation.iter(q(P, "sldId"))]
    if len(set(slide_ids)) != len(slide_ids) or any(i < 256 or i > 2147483647 for i in slide_ids):
        problems.append("slide ids %s" % slide_ids)
    ids = []
    for entry in presentation.iter(q(P, "sldMasterId")):
        kind, master = relationships.get(entry.get(q(R, "id")), (None, None))
        if kind != "slideMaster":
            problems.append("a master entry names no master")
            continue
        if entry.get("id") is not None:
            ids.append(int(entry.get("id")))
        master_relationships = {rid: (k, kc.resolve(master, t)) for rid, k, t, _ in package.rels(master)}
        for layout in package.xml(master).iter(q(P, "sldLayoutId")):
            kind, target = master_relationships.get(layout.get(q(R, "id")), (None, None))
            if kind != "slideLayout" or target not in package.names:
                problems.append("%s: layout entry %s names no layout" % (master, layout.get(q(R, "id"))))
            ids.append(int(layout.get("id")))
    if len(set(ids)) != len(ids) or any(i < 2147483648 or i > 4294967295 for i in ids):
        problems.append("master and layout ids not unique or out of range: %s" % ids)


def lint(package, problems):
    with tempfile.TemporaryDirectory() as scratch:
        for index, name in enumerate(package.order):
            if not name.endswith((".xml", ".rels")):
                continue
            path = os.path.join(scratch, "%d.xml" % index)
            with open(path, "wb") as f:
                f.write(package.zip.read(name))
            result = subprocess.run(["xmllint", "--noout", path], capture_output=True)
            if result.returncode != 0:
                problems.append("xmllint refuses %s: %s" % (name, result.stderr.decode(errors="replace")))


def shapes(root):
    tree = root.find(q(P, "cSld")).find(q(P, "spTree"))
    return tree, tree.findall(q(P, "sp"))


def placeholder(sp):
    return sp.find(q(P, "nvSpPr")).find(q(P, "nvPr")).find(q(P, "ph"))


def check_theme(package, name, extension, problems):
    theme = package.xml(name)
    scheme = theme.find(q(A, "themeElements")).find(q(A, "clrScheme"))
    for entry, want in THEME_COLOURS.items():
        colour = scheme.find(q(A, entry))[0]
        got = (local(colour), colour.get("val")) + ((colour.get("lastClr"),) if local(colour) == "sysClr" else ())
        if got != want:
            problems.append("%s: %s is %s, the standard's %s" % (name, entry, got, want))
    fonts = theme.find(q(A, "themeElements")).find(q(A, "fontScheme"))
    for kind, typeface in THEME_FONTS.items():
        if fonts.find(q(A, kind)).find(q(A, "latin")).get("typeface") != typeface:
            problems.append("%s: %s is not %s" % (name, kind, typeface))
    family = theme.find(".//" + q(THM15, "themeFamily"))
    if (family is not None) != extension:
        problems.append("%s: theme-family extension %s" % (name, "missing" if extension else "present"))


def check_new_deck(package, problems):
    slide = [n for n in package.order if n.startswith("ppt/slides/")]
    layouts = ["ppt/slideLayouts/slideLayout%d.xml" % n for n in range(1, 5)]
    want = NEW_DECK_PARTS | set(layouts) | {kc.rels_name(n) for n in layouts}
    if len(slide) != 2 or set(package.names) - set(slide) != want:
        problems.append("new deck holds %s" % sorted(package.names))
    if any(n.startswith("docProps/") for n in package.names):
        problems.append("a document-properties part")
    types = package.xml("[Content_Types].xml")
    kinds = [(local(e), e.get("Extension")) for e in types]
    defaults = [extension for kind, extension in kinds if kind == "Default"]
    if defaults != ["png", "jpeg", "xml", "rels"] or kinds[:4] != [("Default", d) for d in defaults]:
        problems.append("content-type Defaults %s" % kinds[:5])
    presentation_rels = [(rid, kind) for rid, kind, _, _ in package.rels("ppt/presentation.xml")]
    if presentation_rels != [("rId1", "slideMaster"), ("rId5", "theme"), ("rId3", "presProps"),
                             ("rId4", "viewProps"), ("rId6", "tableStyles"), ("rId2", "slide")]:
        problems.append("presentation relationships %s" % presentation_rels)
    presentation = package.xml("ppt/presentation.xml")
    size, notes = presentation.find(q(P, "sldSz")), presentation.find(q(P, "notesSz"))
    if (size.get("cx"), size.get("cy"), size.get("type")) != ("9144000", "6858000", "screen4x3") or \
            (notes.get("cx"), notes.get("cy")) != ("6858000", "9144000"):
        problems.append("slide or notes size")
    style = presentation.find(q(P, "defaultTextStyle"))
    if [local(e) for e in style] != ["defPPr"] + ["lvl%dpPr" % n for n in range(1, 10)] or \
            style[1].get("marL") != "0" or style[9].get("marL") != "3657600":
        problems.append("default text style levels")

    master = package.xml("ppt/slideMasters/slideMaster1.xml")
    tree, master_shapes = shapes(master)
    group_id = tree.find(q(P, "nvGrpSpPr")).find(q(P, "cNvPr")).get("id")
    ids = [sp.find(q(P, "nvSpPr")).find(q(P, "cNvPr")).get("id") for sp in master_shapes]
    if group_id != "1" or ids != ["2", "3", "4", "5", "6"] or len(tree) != 7:
        problems.append("master shapes %s after group %s" % (ids, group_id))
    body = master.find(q(P, "txStyles")).find(q(P, "bodyStyle"))
    if body.find(q(A, "lvl2pPr")).find(q(A, "buChar")).get("char") != "-":
        problems.append("body level 2 bullet")
    for level in master.find(q(P, "txStyles")).iter():
        if local(level).startswith("lvl") and local(level).endswith("pPr"):
            run = level.find(q(A, "defRPr"))
            faces = [run.find(q(A, n)).get("typeface") for n in ("latin", "ea", "cs")]
            if faces != ["+mj-lt", "+mj-ea", "+mj-cs"]:
                problems.append("text style level fonts %s" % faces)
    by_type = {placeholder(sp).get("type"): sp for sp in master_shapes}
    for kind in ("dt", "ftr"):
        if by_type[kind].find(".//" + q(A, "normAutofit")) is not None:
            problems.append("master %s has normAutofit" % kind)
    if by_type["body"].find(q(P, "txBody")).find(q(A, "bodyPr")).get("anchor") is not None:
        problems.append("master body has an anchor")
    if b"<a:t>&lt;#&gt;</a:t>" not in package.zip.read("ppt/slideMasters/slideMaster1.xml"):
        problems.append("slide-number field text not written escaped")
    master_rels = {kc.resolve("ppt/slideMasters/slideMaster1.xml", t): rid
                   for rid, k, t, _ in package.rels("ppt/slideMasters/slideMaster1.xml") if k == "slideLayout"}
    if [master_rels.get(n) for n in layouts] != ["rId1", "rId3", "rId4", "rId5"]:
        problems.append("master layout relationships %s" % master_rels)
    layout_ids = [e.get("id") for e in master.iter(q(P, "sldLayoutId"))]
    if layout_ids != [str(2147483649 + n) for n in range(4)]:
        problems.append("layout ids %s" % layout_ids)
    for number, name in enumerate(layouts):
        layout = package.xml(name)
        if layout.get("type") != LAYOUTS[number]:
            problems.append("%s type %s" % (name, layout.get("type")))
        _, layout_shapes = shapes(layout)
        footer = [sp for sp in layout_shapes if placeholder(sp).get("type") in ("dt", "ftr", "sldNum")]
        if [placeholder(sp).get("idx") for sp in footer] != ["10", "11", "12"] or \
                any(sp.find(q(P, "spPr")).find(q(A, "xfrm")) is not None for sp in footer):
            problems.append("%s footer-area placeholders" % name)
        for sp in layout_shapes:
            if placeholder(sp).get("type") != "subTitle":
                continue
            levels = list(sp.find(q(P, "txBody")).find(q(A, "lstStyle")))
            if len(levels) != 9 or any((e.get("marL"), e.get("indent"), e.get("algn")) != ("0", "0", "ctr")
                                       for e in levels):
                problems.append("subtitle levels")
        created = layout.find(".//" + q(P14, "creationId"))
        if created is None:
            problems.append("%s has no creation id" % name)
    for name in package.order:
        if name.endswith(".xml") and name.startswith("ppt/"):
            check_order(name, package.xml(name), problems)
    check_theme(package, "ppt/theme/theme1.xml", False, problems)


def check_full_deck(package, problems):
    slides = [n for n in package.order if n.startswith("ppt/slides/slide")]
    if len(slides) != 4:
        problems.append("new-layouts deck has slides %s" % slides)
    masters = [n for n in package.order if n.startswith("ppt/notesMasters/notesMaster")]
    if len(masters) != 1:
        problems.append("notes masters %s" % masters)
        return
    notes = package.xml(masters[0])
    tree, notes_shapes = shapes(notes)
    ids = [tree.find(q(P, "nvGrpSpPr")).find(q(P, "cNvPr")).get("id")] + \
        [sp.find(q(P, "nvSpPr")).find(q(P, "cNvPr")).get("id") for sp in notes_shapes]
    if ids != [str(n) for n in range(1, 8)]:
        problems.append("notes master shape ids %s" % ids)
    date = [sp for sp in notes_shapes if placeholder(sp).get("type") == "dt"][0]
    field = date.find(".//" + q(A, "fld"))
    if field is None or (field.find(q(A, "t")).text or "") != "":
        problems.append("notes master date field text")
    levels = list(notes.find(q(P, "notesStyle")))
    if len(levels) != 9 or any(e.find(q(A, "defRPr")).get("sz") != "1200" for e in levels):
        problems.append("notes style levels")
    themes = package.related(masters[0], "theme")
    if themes != ["ppt/theme/theme2.xml"]:
        problems.append("notes master themes %s" % themes)
    else:
        check_theme(package, themes[0], True, problems)
    if "ppt/theme/theme2.xml" in package.related("ppt/presentation.xml", "theme"):
        problems.append("theme2 is related from the presentation")
    check_order(masters[0], notes, problems)


def main():
    tool, corpus = kc.test_program('kelmo_pptx_new_decks'), kc.corpus_dir()
    decks = []
    if kc.available(corpus):
        decks = [kc.file_path(corpus, row) for row in kc.rows(corpus)
                 if row["format"] == "pptx" and row["encrypted"] != "yes"]
    else:
        print("no corpus: read decks not checked")
    failures = []
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([tool, out] + decks, capture_output=True, text=True)
        if run.returncode != 0:
            print("FAIL: %s exited %d: %s" % (tool, run.returncode, run.stderr))
            return 1
        for name, check in (("new.pptx", check_new_deck), ("new-layouts.pptx", check_full_deck)):
            package = Package(os.path.join(out, name))
            problems = []
            check_invariants(package, problems)
            lint(package, problems)
            check(package, problems)
            failures += ["%s: %s" % (name, p) for p in problems]
        checked = 0
        for line in run.stdout.splitlines():
            words = line.split()
            if len(words) != 3:
                continue
            base, before, after = words[0], int(words[1]), int(words[2])
            source = Package(next(d for d in decks if os.path.basename(d).rsplit(".", 1)[0] == base))
            opened = Package(os.path.join(out, base + "-open.pptx"))
            if opened.names != source.names:
                failures.append("%s: opening changed the entries: %s" % (base, sorted(opened.names ^ source.names)))
            edited = Package(os.path.join(out, base + "-slide.pptx"))
            problems = []
            check_invariants(edited, problems)
            layouts = {n for n in edited.names if posixpath.dirname(n) == "ppt/slideLayouts"}
            added = layouts - source.names
            if after - before > 1 or len(added) != after - before:
                problems.append("layouts %d to %d, new parts %s" % (before, after, sorted(added)))
            for name in added:
                check_order(name, edited.xml(name), problems)
            failures += ["%s: %s" % (base, p) for p in problems]
            checked += 1
        if decks and not checked:
            failures.append("no read deck was given a slide")
        print("%d read decks checked" % checked)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

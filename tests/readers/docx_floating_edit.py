# kelmo-check
"""Drawings of the corpus's DOCX documents edited in place read back, through
lxml, with the values we set, and the packages still open in python-docx
with the same body text and every other part unchanged. The drawings are
found by an offset count of our own here, independent of the engine's.

First the targets: "package paragraph offset" for every drawing of the
corpus's unencrypted DOCX files that holds a shape, picture, group or VML
shape. Paragraphs are those of word/document.xml in document order, without
the paragraphs of text boxes; offsets count run content: one per UTF-16 unit
of w:t (and w:delText outside deletions) text, one per tab, break, carriage
return, symbol, hyphen and position tab, one per note or comment reference
with an id, one per drawing (an alternate block only with a branch), as
DOCXParagraphWalker's table says.

Then DOCXFloatingEditCorpus.EditedDrawingsOfRealDocumentsReadBack of
OfficeDocumentTests edits each target into a folder, and every edited package opens in python-docx with the
body text of its source, its other parts are unchanged, and each target
drawing carries the edits the engine test applied (rotation 30 degrees,
horizontal flip, a 2 pt dashed 50% #336699 border, #CC3300 fill, text
anchored in the middle, text "Edited" / "second line")."""
import kelmo_check as kc
kc.need_modules("docx", "lxml")
import os
import sys
import zipfile

import docx
from lxml import etree


CONTAINERS = {"w:hyperlink", "w:ins", "w:moveTo", "w:smartTag", "w:customXml", "w:dir", "w:bdo", "w:fldSimple",
              "w:sdt", "w:sdtContent"}
CHARACTERS = {"w:tab", "w:br", "w:cr", "w:sym", "w:noBreakHyphen", "w:softHyphen", "w:ptab"}
REFERENCES = {"w:footnoteReference", "w:endnoteReference", "w:commentReference"}
W_ID = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}id"
DRAWINGS = {"w:drawing", "w:pict", "w:object", "mc:AlternateContent"}
MAX_DEPTH = 64
SHAPE_PROPERTIES_RANK = {"a:xfrm": 0, "a:custGeom": 1, "a:prstGeom": 1, "a:noFill": 2, "a:solidFill": 2,
                         "a:gradFill": 2, "a:blipFill": 2, "a:pattFill": 2, "a:grpFill": 2, "a:ln": 3,
                         "a:effectLst": 4, "a:effectDag": 4, "a:scene3d": 5, "a:sp3d": 6, "a:extLst": 7}
LINE_RANK = {"a:noFill": 0, "a:solidFill": 0, "a:gradFill": 0, "a:pattFill": 0, "a:prstDash": 1, "a:custDash": 1,
             "a:round": 2, "a:bevel": 2, "a:miter": 2, "a:headEnd": 3, "a:tailEnd": 4, "a:extLst": 5}


def name(el):
    if not isinstance(el.tag, str):
        return ""
    local = etree.QName(el).localname
    return el.prefix + ":" + local if el.prefix else local


def child(el, *names):
    for c in el:
        if name(c) in names:
            return c
    return None


def units(text):
    return len(text.encode("utf-16-le")) // 2


def preferred_branch(alternate):
    return child(alternate, "mc:Choice") or child(alternate, "mc:Fallback")


def paragraphs(root):
    result = []

    def visit(el):
        n = name(el)
        if n == "w:p":
            result.append(el)
            return
        if n == "w:txbxContent":
            return
        for c in el:
            visit(c)

    visit(root)
    return result


def drawings(paragraph):
    """(offset, element) of each drawing of the paragraph."""
    found = []
    offset = 0

    def content(el, depth):
        nonlocal offset
        for c in el:
            n = name(c)
            if n == "w:r":
                for item in c:
                    m = name(item)
                    if m in ("w:t", "w:delText"):
                        text = item.text or ""
                        if item.get("{http://www.w3.org/XML/1998/namespace}space") != "preserve":
                            text = text.lstrip(" \t\r\n")
                        offset += units(text)
                    elif m in CHARACTERS or (m in REFERENCES and item.get(W_ID) is not None):
                        offset += 1
                    elif m in DRAWINGS and (m != "mc:AlternateContent" or preferred_branch(item) is not None):
                        found.append((offset, item))
                        offset += 1
            elif depth < MAX_DEPTH and n in CONTAINERS:
                content(c, depth + 1)
            elif depth < MAX_DEPTH and n == "mc:AlternateContent":
                branch = preferred_branch(c)
                if branch is not None:
                    content(branch, depth + 1)

    content(paragraph, 1)
    return found


def shapes(drawing):
    """(kind, node, properties) of the shapes a drawing shows."""
    result = []
    n = name(drawing)
    if n == "mc:AlternateContent":
        branches = [b for b in drawing if name(b) in ("mc:Choice", "mc:Fallback")]
        for branch in branches:
            for c in branch:
                result += shapes(c)
    elif n == "w:drawing":
        frame = child(drawing, "wp:anchor", "wp:inline")
        graphic = child(frame, "a:graphic") if frame is not None else None
        data = child(graphic, "a:graphicData") if graphic is not None else None
        for node in (data if data is not None else []):
            kinds = {"wps:wsp": ("shape", "wps:spPr"), "pic:pic": ("picture", "pic:spPr"),
                     "wpg:wgp": ("group", "wpg:grpSpPr")}
            if name(node) in kinds:
                kind, props = kinds[name(node)]
                p = child(node, props)
                if p is not None:
                    result.append((kind, node, p))
                break
    elif n in ("w:pict", "w:object"):
        for node in drawing:
            m = name(node)
            if m.startswith("v:") and m != "v:shapetype":
                result.append(("vml group" if m == "v:group" else "vml", node, None))
                break
    return result


def docx_packages(corpus):
    for row in kc.rows(corpus):
        if row["format"] == "docx" and row["encrypted"] == "no":
            yield row["path"]


def document_root(path):
    try:
        with zipfile.ZipFile(path) as z:
            return etree.fromstring(z.read("word/document.xml"))
    except (zipfile.BadZipFile, KeyError, etree.XMLSyntaxError, OSError):
        return None


def write_targets(corpus, out):
    count = 0
    with open(out, "w", encoding="utf-8") as f:
        for package in docx_packages(corpus):
            if " " in package:
                continue
            root = document_root(os.path.join(corpus, package))
            if root is None:
                continue
            for index, p in enumerate(paragraphs(root)):
                for offset, drawing in drawings(p):
                    if shapes(drawing):
                        f.write("%s\t%d\t%d\n" % (package, index, offset))
                        count += 1
    if not count:
        sys.exit("no drawings found in the corpus")


def style_of(node):
    items = [d.split(":", 1) for d in (node.get("style") or "").split(";") if ":" in d]
    return {k.strip(): v.strip() for k, v in items}


def box_texts(content):
    W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
    return ["".join(t.text or "" for t in p.iter(W + "t")) for p in content if name(p) == "w:p"]


def in_order(parent, ranks):
    seen = [ranks[name(c)] for c in parent if name(c) in ranks]
    return seen == sorted(seen)


def check_shape(kind, node, props, where, failures):
    def expect(what, got, want):
        if got != want:
            failures.append("%s: %s is %r, expected %r" % (where, what, got, want))

    if kind.startswith("vml"):
        style = style_of(node)
        expect("VML rotation", style.get("rotation"), "30")
        expect("VML flip has x", "x" in style.get("flip", ""), True)
        if kind == "vml group":
            for attribute in ("strokecolor", "fillcolor", "stroked", "filled"):
                expect("VML group " + attribute, node.get(attribute), None)
            return
        expect("VML stroke colour", node.get("strokecolor"), "#336699")
        expect("VML fill colour", node.get("fillcolor"), "#CC3300")
        box = child(node, "v:textbox")
        if box is not None:
            expect("VML text anchor", style_of(box).get("v-text-anchor"), "middle")
            content = child(box, "w:txbxContent")
            expect("VML text", box_texts(content) if content is not None else None, ["Edited", "second line"])
        return
    xfrm = child(props, "a:xfrm")
    expect("rot", xfrm.get("rot") if xfrm is not None else None, "1800000")
    expect("flipH", xfrm.get("flipH") if xfrm is not None else None, "1")
    expect("shape properties in schema order", in_order(props, SHAPE_PROPERTIES_RANK), True)
    if kind == "group":
        return
    line = child(props, "a:ln")
    if line is None:
        failures.append("%s: no a:ln" % where)
        return
    expect("line width", line.get("w"), "25400")
    fill = child(line, "a:solidFill")
    rgb = child(fill, "a:srgbClr") if fill is not None else None
    expect("line colour", rgb.get("val") if rgb is not None else None, "336699")
    alpha = child(rgb, "a:alpha") if rgb is not None else None
    expect("line alpha", alpha.get("val") if alpha is not None else None, "50000")
    dash = child(line, "a:prstDash")
    expect("line dash", dash.get("val") if dash is not None else None, "dash")
    expect("line in schema order", in_order(line, LINE_RANK), True)
    fill = child(props, "a:solidFill")
    rgb = child(fill, "a:srgbClr") if fill is not None else None
    expect("fill colour", rgb.get("val") if rgb is not None else None, "CC3300")
    if kind == "shape":
        body = child(node, "wps:bodyPr")
        expect("text anchor", body.get("anchor") if body is not None else None, "ctr")
        if child(node, "wps:linkedTxbx") is None:
            box = child(node, "wps:txbx")
            content = child(box, "w:txbxContent") if box is not None else None
            expect("text", box_texts(content) if content is not None else None, ["Edited", "second line"])


def check(corpus, targets_file, out_dir):
    targets = {}
    with open(targets_file, encoding="utf-8") as f:
        for line in f:
            package, paragraph, offset = line.split("\t")
            targets.setdefault(package, []).append((int(paragraph), int(offset)))
    failures = []
    checked = 0
    for package, places in targets.items():
        source = os.path.join(corpus, package)
        edited = os.path.join(out_dir, package.replace("/", "_"))
        if not os.path.exists(edited):
            failures.append("%s: no edited package" % package)
            continue
        # python-docx opens it, with the body text of the source; a source
        # it refuses must be refused for the same reason, not a new one.
        try:
            before = [p.text for p in docx.Document(source).paragraphs]
        except Exception as e:
            before = "refused: %s" % e
        try:
            after = [p.text for p in docx.Document(edited).paragraphs]
        except Exception as e:
            after = "refused: %s" % e
        if before != after:
            failures.append("%s: python-docx reads %.200r, the source %.200r" % (package, after, before))
        with zipfile.ZipFile(source) as a, zipfile.ZipFile(edited) as b:
            if sorted(a.namelist()) != sorted(b.namelist()):
                failures.append("%s: parts differ" % package)
            for part in a.namelist():
                if part != "word/document.xml" and part in b.namelist() and a.read(part) != b.read(part):
                    failures.append("%s: %s changed" % (package, part))
        root = document_root(edited)
        if root is None:
            failures.append("%s: edited document.xml does not parse" % package)
            continue
        all_paragraphs = paragraphs(root)
        for index, offset in places:
            where = "%s paragraph %d offset %d" % (package, index, offset)
            found = dict(drawings(all_paragraphs[index])) if index < len(all_paragraphs) else {}
            if offset not in found:
                failures.append("%s: no drawing there any more" % where)
                continue
            for kind, node, props in shapes(found[offset]):
                check_shape(kind, node, props, "%s (%s)" % (where, kind), failures)
                checked += 1
    print("%d shapes of %d packages checked" % (checked, len(targets)))
    for f in failures[:50]:
        print("FAIL", f)
    if failures or not checked:
        sys.exit(1)


if __name__ == "__main__":
    corpus, work = kc.corpus(), kc.scratch_dir()
    targets, edited = os.path.join(work, "targets.tsv"), os.path.join(work, "edited")
    os.mkdir(edited)
    write_targets(corpus, targets)
    kc.gtest(kc.test_program("OfficeDocumentTests"), "DOCXFloatingEditCorpus.EditedDrawingsOfRealDocumentsReadBack",
             {"KELMO_DOCX_EDIT_TARGETS": targets, "KELMO_DOCX_EDIT_OUT": edited})
    check(corpus, targets, edited)

# kelmo-check
"""A paragraph that leaves its list through kelmo edit leaves it in the
saved file too, as the edited model shows it: on corpus DOCX files whose
body holds a list item (own w:numPr) before any table, `list P:0 1 none`
on that item, and Enter twice at its start (the second Enter, in the new
empty item, ends the list for both empty paragraphs). Rules: the layout
`kelmo edit --dump layout` prints equals `kelmo dump OUT layout` line for
line; python-docx reads the paragraphs that left the list without number
properties and under the "Normal" style, and the item the Enters moved
down keeps its own. Two documents python-docx makes add items that are in
their list through their style ("List Bullet", "List Number"). And
`list … none` on a heading in no list changes nothing: the edited tree
equals the file's, and the saved heading keeps its style."""
import kelmo_check as kc
kc.need_modules('docx', 'lxml')
import os
import zipfile

import docx
from lxml import etree

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FILES = 15


def first_list_item(path):
    """Index of the first body paragraph with its own w:numPr (numId not 0)
    when no table or content control comes before it, else None."""
    try:
        with zipfile.ZipFile(path) as z:
            root = etree.fromstring(z.read("word/document.xml"))
    except (KeyError, zipfile.BadZipFile, etree.XMLSyntaxError):
        return None
    body = root.find(W + "body")
    if body is None:
        return None
    index = 0
    for child in body:
        if child.tag in (W + "tbl", W + "sdt", W + "customXml", W + "altChunk"):
            return None
        if child.tag != W + "p":
            continue
        num = child.find("%spPr/%snumPr/%snumId" % (W, W, W))
        if num is not None and num.get(W + "val") not in (None, "0") \
                and not child.xpath(".//w:fldChar|.//w:fldSimple|.//w:sdt|.//w:ins|.//w:del|.//w:drawing|.//w:pict",
                                    namespaces={"w": W[1:-1]}):
            return index
        index += 1
    return None


def made_by_python_docx(path, style):
    document = docx.Document()
    document.add_paragraph("Before the list")
    for text in ("first item", "second item", "third item"):
        document.add_paragraph(text, style=style)
    document.add_paragraph("After the list")
    document.save(path)


def numbered(paragraph):
    ppr = paragraph._p.pPr
    return ppr is not None and ppr.numPr is not None


def main():
    corpus = kc.corpus()
    faults = kc.Faults()
    chosen = []
    for name, path in kc.files(corpus, "docx"):
        at = first_list_item(path)
        if at is not None:
            chosen.append((name, path, at))
        if len(chosen) == FILES:
            break
    with kc.scratch() as work:
        for style in ("List Bullet", "List Number"):
            made = os.path.join(work, style.replace(" ", "-") + ".docx")
            made_by_python_docx(made, style)
            chosen.append((style + " (python-docx)", made, 1))
        cases = []
        for n, (name, path, at) in enumerate(chosen):
            for kind, ops in (("list none", ['list %d:0 1 none' % at]),
                              ("two Enters", ['type %d:0 "\\r"' % at, 'type %d:0 "\\r"' % at])):
                out = os.path.join(work, "%02d-%s.docx" % (n, kind.replace(" ", "-")))
                args = ["edit", path, "--dump", "layout", "-o", out]
                for op in ops:
                    args += ["-e", op]
                cases.append((name, path, at, kind, out, args))
        runs = kc.batch(kc.kelmo(), [c[5] for c in cases])
        dumps = kc.batch(kc.kelmo(), [["dump", c[4], "layout"] for c in cases])
        for (name, path, at, kind, out, _), run, dump in zip(cases, runs, dumps):
            what = "%s (%s at paragraph %d)" % (name, kind, at)
            if not faults.check(run.returncode == 0 and dump.returncode == 0,
                                "%s: edit %d, dump %d: %s" % (what, run.returncode, dump.returncode,
                                                              (run.stderr + dump.stderr).decode(errors="replace")[:300])):
                continue
            kept = run.stdout.decode(errors="replace").splitlines()
            fresh = dump.stdout.decode(errors="replace").splitlines()
            diff = next((i for i, (a, b) in enumerate(zip(kept, fresh)) if a != b), min(len(kept), len(fresh)))
            faults.check(kept == fresh, "%s: the edited layout and the saved file's differ at line %d: %r / %r" % (
                what, diff + 1, kept[diff] if diff < len(kept) else None, fresh[diff] if diff < len(fresh) else None))
            paragraphs = docx.Document(out).paragraphs
            before = docx.Document(path).paragraphs
            left = [at] if kind == "list none" else [at, at + 1]
            for index in left:
                p = paragraphs[index]
                faults.check(not numbered(p) and p.style.name == "Normal",
                             "%s: paragraph %d has number properties %s under style %r" % (
                                 what, index, numbered(p), p.style.name))
            if kind == "two Enters":
                moved = paragraphs[at + 2]
                faults.check(numbered(moved) == numbered(before[at]) and moved.text == before[at].text
                             and moved.style.name == before[at].style.name,
                             "%s: the item moved down reads %r under %r, numbered %s" % (
                                 what, moved.text, moved.style.name, numbered(moved)))
        heading = os.path.join(work, "heading.docx")
        document = docx.Document()
        document.add_heading("A heading in no list", level=1)
        document.add_paragraph("Body text")
        document.save(heading)
        out = os.path.join(work, "heading-none.docx")
        edited, original = kc.batch(kc.kelmo(), [["edit", heading, "--dump", "tree", "-o", out, "-e", "list 0:0 1 none"],
                                                 ["dump", heading, "tree"]])
        if faults.check(edited.returncode == 0 and original.returncode == 0,
                        "heading: edit %d, dump %d" % (edited.returncode, original.returncode)):
            faults.check(edited.stdout == original.stdout, "heading: list none changed the edited tree")
            style = docx.Document(out).paragraphs[0].style.name
            faults.check(style == "Heading 1", "heading: saved under %r after list none" % style)
        faults.finish(len(cases) + 1, "list edits")


if __name__ == "__main__":
    main()

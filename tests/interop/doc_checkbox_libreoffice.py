"""The legacy check boxes of the corpus's Word 97-2003 files: LibreOffice's
reading against ours.

Every plain corpus DOC whose text holds a FORMCHECKBOX field is converted
to DOCX by LibreOffice and by `kelmo convert`; the w:ffData of each
w:checkBox in word/document.xml gives the box's name, the state it shows
(w:checked, else w:default) and its size (w:size, or auto), and the two
lists must be equal, in order. Then the first and the last box of each
file are deleted (`kelmo edit -e 'delete P:OFF 1'`) and typed beside
('insert P:OFF "QQ"' just after the box), at the places
doc_checkbox_edits_olefile.py counts from the file; LibreOffice reads each
saved DOC: a deleted box is missing from its list and every other box is
there in its state, and the typed text stands once, after the box's field.

Usage: doc_checkbox_libreoffice.py KELMO CORPUS_DIR WORKDIR
"""

import os
import re
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import doc_checkbox_edits_olefile as olefile_check  # noqa: E402
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def value(element, name, default):
    found = element.find(W + name)
    if found is None:
        return default
    return found.get(W + "val", "1")


def boxes(docx):
    """(name, shown checked, size) of each check box of the main part."""
    with zipfile.ZipFile(docx) as z:
        tree = etree.fromstring(z.read("word/document.xml"))
    out = []
    for data in tree.iter(W + "ffData"):
        box = data.find(W + "checkBox")
        if box is None:
            continue
        name = value(data, "name", None)
        shown = value(box, "checked", None)
        if shown is None:
            shown = value(box, "default", "0")
        out.append((name, shown in ("1", "true", "on"), value(box, "size", "auto")))
    return out


def after_boxes(docx):
    """The text standing just after each box's field, up to 8 characters."""
    with zipfile.ZipFile(docx) as z:
        tree = etree.fromstring(z.read("word/document.xml"))
    out = []
    for paragraph in tree.iter(W + "p"):
        items = []
        for element in paragraph.iter():
            if element.tag == W + "fldChar":
                items.append((element.get(W + "fldCharType"), element.find(W + "ffData/" + W + "checkBox") is not None))
            elif element.tag == W + "t":
                items.append(("t", element.text or ""))
        for i, (kind, flag) in enumerate(items):
            if kind != "begin" or not flag:
                continue
            depth = 0
            for j in range(i, len(items)):
                depth += {"begin": 1, "end": -1}.get(items[j][0], 0)
                if depth == 0:
                    out.append("".join(t for k, t in items[j + 1:] if k == "t")[:8])
                    break
    return out


def main():
    kelmo, corpus, work = sys.argv[1:4]
    faults = kelmo_check.Faults(limit=40)
    sources = []
    for rel, path in kelmo_check.files(corpus, "doc"):
        with open(path, "rb") as f:
            raw = f.read()
        if b"FORMCHECKBOX" in raw or "FORMCHECKBOX".encode("utf-16-le") in raw:
            sources.append(path)
    if not sources:
        kelmo_check.fail("no corpus DOC file with check boxes")
    edits, jobs = [], []
    for n, source in enumerate(sources):
        jobs.append(["convert", source, os.path.join(work, "ours-%d.docx" % n)])
        doc = olefile_check.Doc(source)
        found = doc.boxes()
        lines = kelmo_check.run(kelmo, "text", source).stdout.decode(errors="replace").split("\n")
        for which in sorted({0, len(found) - 1}):
            box = found[which]
            shown, offset = olefile_check.shown_before(doc, box[0])
            index = [i for i, line in enumerate(lines) if line == shown.replace("\ufffc", "")]
            if not faults.check(len(index) == 1, "%s: box %d's paragraph is on %d lines" % (
                    os.path.basename(source), which, len(index))):
                continue
            for what, operation in (("deleted", "delete %d:%d 1" % (index[0], offset)),
                                    ("typed", 'insert %d:%d "QQ"' % (index[0], offset + 1))):
                out = os.path.join(work, "%s-%d-%d.doc" % (what, n, which))
                jobs.append(["edit", source, "-o", out, "-e", operation])
                edits.append((what, n, which, out))
    results = kelmo_check.batch(kelmo, jobs)
    for job, result in zip(jobs, results):
        faults.check(result.returncode == 0, "kelmo %s: %s" % (" ".join(job[:2]), result.stderr.decode(errors="replace")))
    saved = [out for _, _, _, out in edits if os.path.exists(out)]
    theirs = libreoffice.convert(sources + saved, "docx", os.path.join(work, "lo"))
    compared = 0
    lists = {}
    for n, source in enumerate(sources):
        lo = boxes(theirs[os.path.abspath(source)])
        ours = boxes(os.path.join(work, "ours-%d.docx" % n))
        lists[n] = lo
        compared += len(lo)
        faults.check(lo and ours == lo, "%s: our boxes %r, LibreOffice's %r" % (os.path.basename(source), ours, lo))
    for what, n, which, out in edits:
        name = "%s %s box %d" % (os.path.basename(sources[n]), what, which)
        converted = theirs.get(os.path.abspath(out))
        if not faults.check(bool(converted), "%s: LibreOffice read nothing of our save" % name):
            continue
        read, before = boxes(converted), lists[n]
        if what == "deleted":
            faults.check(read == before[:which] + before[which + 1:], "%s: LibreOffice reads boxes %r of %r" % (
                name, read, before))
        else:
            faults.check(read == before, "%s: LibreOffice reads boxes %r, was %r" % (name, read, before))
            following = after_boxes(converted)
            faults.check(which < len(following) and following[which].startswith("QQ"),
                         "%s: after the box LibreOffice reads %r" % (name, following[which:which + 1]))
            with zipfile.ZipFile(converted) as z:
                text = "".join(t.text or "" for t in etree.fromstring(z.read("word/document.xml")).iter(W + "t"))
            faults.check(len(re.findall("QQ", text)) == 1, "%s: 'QQ' stands %d times" % (name, text.count("QQ")))
        compared += 1
    faults.finish(compared, "check boxes and edits read by LibreOffice")


if __name__ == "__main__":
    main()

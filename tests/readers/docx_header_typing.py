# kelmo-check
"""Text typed into headers through kelmo edit, read back by python-docx
and lxml.

On the corpus's Headers.docx (three sections, each with its own default
header): typing into the headers of the first and second sections and a
paragraph mark in the third; python-docx reads the new header texts and
the body unchanged, and every archive entry but the edited header parts
keeps its uncompressed bytes. Tracked typing by an author leaves a w:ins
of that author around the text in the header part; typing undone leaves
the header's text as it was; a header the section lacks is refused.

Deleting, overwriting and formatting in headers the same way: the texts
python-docx reads, a joined header paragraph, a tracked deletion kept as
w:delText in a w:del of its author, undo, and bold on the formatted
glyphs only.
"""

import kelmo_check as kc
kc.need_modules('docx', 'lxml')
import os
import subprocess
import sys
import tempfile
import zipfile

import docx
from lxml import etree

KELMO = kc.kelmo()
SOURCE = os.path.join(kc.corpus("poi/document/Headers.docx"), "poi", "document", "Headers.docx")
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def edit(out, *operations):
    args = [KELMO, "edit", SOURCE, "-o", out]
    for operation in operations:
        args += ["-e", operation]
    return subprocess.run(args, capture_output=True, text=True)


def headers(path):
    return [[p.text for p in s.header.paragraphs] for s in docx.Document(path).sections]


def entries(path):
    with zipfile.ZipFile(path) as archive:
        return {name: archive.read(name) for name in archive.namelist()}


def header_part(path, section):
    """The name of the section's default header part."""
    return docx.Document(path).sections[section].header.part.partname.lstrip("/")


def main():
    work = tempfile.mkdtemp()
    out = os.path.join(work, "out.docx")
    before = headers(SOURCE)
    body = [p.text for p in docx.Document(SOURCE).paragraphs]

    result = edit(out, 'insert default-header:0:0 "New "', 'insert default-header@1:0:9 "!"',
                  'insert default-header@2:0:7 "\\rline "')
    check("typed", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        after = headers(out)
        check("section 1", after[0] == ["New " + before[0][0]] + before[0][1:], after[0])
        check("section 2", after[1] == [before[1][0] + "!"] + before[1][1:], after[1])
        check("section 3", after[2] == ["Section", "line  3"] + before[2][1:], after[2])
        check("body", [p.text for p in docx.Document(out).paragraphs] == body)
        edited = {header_part(SOURCE, s) for s in range(3)}
        old, new = entries(SOURCE), entries(out)
        check("entries", sorted(old) == sorted(new), sorted(new))
        for name in old:
            if name not in edited:
                check("kept " + name, old[name] == new.get(name), "bytes differ")

    result = edit(out, "track on", "author Ann", 'insert default-header:0:9 " typed"')
    check("tracked", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        root = etree.fromstring(entries(out)[header_part(out, 0)])
        inserted = root.findall(f".//{W}ins")
        check("one insertion", len(inserted) == 1, len(inserted))
        if inserted:
            check("author", inserted[0].get(f"{W}author") == "Ann", inserted[0].attrib)
            text = "".join(t.text or "" for t in inserted[0].iter(f"{W}t"))
            check("inserted text", text == " typed", text)

    result = edit(out, 'insert default-header:0:3 "XYZ"', "undo")
    check("undone", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        check("undo leaves the header", headers(out) == before, headers(out))

    result = edit(out, 'insert first-header:0:0 "x"')
    check("missing header refused", result.returncode == 1 and "has no first-header" in result.stderr,
          result.stderr)

    result = edit(out, "delete default-header:0:0 4", "delete default-header@1:0:9 1",
                  'overwrite default-header@2:0:8 1 "Three"')
    check("deleted", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        after = headers(out)
        check("delete section 1", after[0] == ["ion 1"] + before[0][1:], after[0])
        check("joined section 2", after[1] == [before[1][0]] + before[1][2:], after[1])
        check("overwrite section 3", after[2] == ["Section Three"] + before[2][1:], after[2])
        check("body after delete", [p.text for p in docx.Document(out).paragraphs] == body)
        edited = {header_part(SOURCE, s) for s in range(3)}
        old, new = entries(SOURCE), entries(out)
        for name in old:
            if name not in edited:
                check("delete kept " + name, old[name] == new.get(name), "bytes differ")

    result = edit(out, "delete default-header:0:2 3", 'overwrite default-header@1:0:0 7 "Part"', "undo", "undo")
    check("delete undone", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        check("undo leaves the headers", headers(out) == before, headers(out))

    result = edit(out, "track on", "author Ann", "delete default-header:0:0 4")
    check("tracked delete", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        root = etree.fromstring(entries(out)[header_part(out, 0)])
        first = root.find(f"{W}p")
        kept = "".join(t.text or "" for t in first.iter(f"{W}t", f"{W}delText"))
        check("tracked text kept", kept == before[0][0], kept)
        deleted = root.findall(f".//{W}del")
        check("one deletion", len(deleted) == 1, len(deleted))
        if deleted:
            check("deletion author", deleted[0].get(f"{W}author") == "Ann", deleted[0].attrib)
            text = "".join(t.text or "" for t in deleted[0].iter(f"{W}delText"))
            check("deleted text", text == "Sect", text)

    result = edit(out, "format default-header@1:0:2 5 bold=on")
    check("formatted", result.returncode == 0, result.stderr)
    if result.returncode == 0:
        check("format keeps text", headers(out) == before, headers(out))
        runs = [(r.text, bool(r.bold)) for r in docx.Document(out).sections[1].header.paragraphs[0].runs]
        check("bold runs", runs == [("Se", False), ("ction", True), (" 2", False)], runs)
        check("body not bold", not any(r.bold for p in docx.Document(out).paragraphs for r in p.runs))

    if failures:
        print("\n".join(failures))
        return 1
    print("header typing: checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())

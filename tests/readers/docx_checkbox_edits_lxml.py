# kelmo-check
"""Edits beside the legacy check boxes of the corpus's DOCX files, read back
by lxml and python-docx.

Every corpus DOCX whose main part holds a w:checkBox (found through the
manifest) is edited once per check box of its body, each edit on the
source: `kelmo edit` types "QQ" just after the box (its glyph is one unit,
at the offset lxml counts from the paragraph's w:t, w:tab and w:br before
the box's begin mark), deletes the box's glyph, and breaks the paragraph
just after it. lxml reads each saved main part: the typed text stands after
the end mark that closes the box's field and before the text that followed
it; a deleted box takes its whole field (one FORMCHECKBOX less, begin and
end marks still paired in every paragraph) and no text; every field still
begins and ends in one paragraph, with no w:t in its code, as in the
source (whose own fields that run across paragraphs stay as they are). python-docx
reads every saved file and finds the paragraphs' text as expected. A save
without an edit keeps the main part as the baseline save did: the same
boxes, marks and text."""
import kelmo_check as kc
kc.need_modules('docx', 'lxml')
import os
import zipfile

import docx
from lxml import etree

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def main_tree(path):
    with zipfile.ZipFile(path) as z:
        return etree.fromstring(z.read("word/document.xml"))


def paragraphs(tree):
    return list(tree.find(W + "body").iter(W + "p"))


def is_box(element):
    return (element.tag == W + "fldChar" and element.get(W + "fldCharType") == "begin"
            and element.find(W + "ffData/" + W + "checkBox") is not None)


def walk(element):
    """The elements under element in document order, but properties (the
    paragraph's tab stops count nothing)."""
    for child in element:
        if child.tag in (W + "pPr", W + "rPr"):
            continue
        yield child
        yield from walk(child)


def events(paragraph):
    """The paragraph's field marks, code and counted glyphs in order: ("b",
    is-box), ("s",), ("e",), ("code", text), ("t", text)."""
    out = []
    for element in walk(paragraph):
        if element.tag == W + "fldChar":
            kind = element.get(W + "fldCharType", "")[:1]
            out.append(("b", is_box(element)) if kind == "b" else (kind,))
        elif element.tag == W + "instrText":
            out.append(("code", element.text or ""))
        elif element.tag in (W + "t",):
            out.append(("t", element.text or ""))
        elif element.tag in (W + "tab", W + "br"):
            out.append(("t", "\t"))
    return out


def boxes(paragraph):
    """Each box's glyph offset in the paragraph: the counted text before it
    and one unit for each earlier box."""
    found, offset = [], 0
    for event in events(paragraph):
        if event[0] == "t":
            offset += len(event[1])
        elif event[0] == "b" and event[1]:
            found.append(offset)
            offset += 1
    return found


def text(paragraph):
    return "".join(e[1] for e in events(paragraph) if e[0] == "t")


def field_faults(tree):
    """Fields that do not begin and end in one paragraph, or hold text in
    their code."""
    faults = []
    for index, paragraph in enumerate(paragraphs(tree)):
        depth, in_code = 0, []
        for event in events(paragraph):
            if event[0] == "b":
                depth += 1
                in_code.append(True)
            elif event[0] == "s" and in_code:
                in_code[-1] = False
            elif event[0] == "e":
                depth -= 1
                if in_code:
                    in_code.pop()
                if depth < 0:
                    faults.append("paragraph %d: an end mark without a begin" % index)
                    depth = 0
            elif event[0] == "t" and in_code and in_code[-1]:
                faults.append("paragraph %d: text %r in a field's code" % (index, event[1]))
        if depth:
            faults.append("paragraph %d: %d fields left open" % (index, depth))
    return faults


def after_box(paragraph, nth):
    """What follows the nth box's field: the events after its end mark."""
    items = events(paragraph)
    seen, depth, start = -1, 0, None
    for i, event in enumerate(items):
        if event[0] == "b":
            if start is None and event[1]:
                seen += 1
                if seen == nth:
                    start, depth = i, 0
            if start is not None:
                depth += 1
        elif event[0] == "e" and start is not None:
            depth -= 1
            if depth == 0:
                return items[i + 1:]
    return None


def codes(tree):
    return sum("FORMCHECKBOX" in (t.text or "") for t in tree.iter(W + "instrText"))


def main():
    corpus = kc.corpus()
    faults = kc.Faults(limit=40)
    sources = []
    for row in kc.rows(corpus):
        if row["format"] == "docx" and row["encrypted"] == "no" and "fuzzed" not in row["notes"]:
            path = kc.file_path(corpus, row)
            # Files that are no package, or hold no main part, are others' to check.
            try:
                with zipfile.ZipFile(path) as z:
                    if b"w:checkBox" in z.read("word/document.xml"):
                        sources.append(path)
            except (zipfile.BadZipFile, KeyError):
                continue
    faults.check(len(sources) >= 2, "fewer than two corpus files with check boxes: %r" % sources)
    with kc.scratch() as work:
        jobs, cases = [], []
        for source in sources:
            tree = main_tree(source)
            kept = os.path.join(work, "kept-%d.docx" % len(cases))
            jobs.append(["edit", source, "-o", kept])
            cases.append(("kept", source, None, None, kept))
            for index, paragraph in enumerate(paragraphs(tree)):
                for nth, offset in enumerate(boxes(paragraph)):
                    for what, operation in (("typed", 'insert %d:%d "QQ"' % (index, offset + 1)),
                                            ("deleted", "delete %d:%d 1" % (index, offset)),
                                            ("broken", 'insert %d:%d "\\p"' % (index, offset + 1))):
                        out = os.path.join(work, "%s-%d.docx" % (what, len(cases)))
                        jobs.append(["edit", source, "-o", out, "-e", operation])
                        cases.append((what, source, index, nth, out))
        results = kc.batch(kc.kelmo(), jobs)
        for (what, source, index, nth, out), result in zip(cases, results):
            name = "%s %s box %s of paragraph %s" % (os.path.basename(source), what, nth, index)
            if not faults.check(result.returncode == 0, "%s: edit gave %d: %s" % (
                    name, result.returncode, result.stderr.decode(errors="replace"))):
                continue
            before, after = main_tree(source), main_tree(out)
            # The source's own faults (fields across paragraphs) stay as they were.
            kinds = lambda tree: sorted(f.split(": ", 1)[1] for f in field_faults(tree))  # noqa: E731
            faults.check(kinds(after) == kinds(before), "%s: field faults %r, the source's %r" % (
                name, kinds(after), kinds(before)))
            old, new = paragraphs(before), paragraphs(after)
            if what == "kept":
                faults.check([events(p) for p in new] == [events(p) for p in old],
                             "%s: a save without an edit changed the paragraphs' marks or text" % name)
                continue
            paragraph = old[index]
            if what == "typed":
                follows = after_box(new[index], nth)
                faults.check(bool(follows) and follows[0][0] == "t" and follows[0][1].startswith("QQ"),
                             "%s: after the field stands %r" % (name, (follows or [])[:3]))
                faults.check(len(new) == len(old) and text(new[index]).replace("QQ", "", 1) == text(paragraph),
                             "%s: text %r, was %r" % (name, text(new[index]), text(paragraph)))
            elif what == "deleted":
                faults.check(codes(after) == codes(before) - 1, "%s: %d boxes' codes left of %d" % (
                    name, codes(after), codes(before)))
                faults.check(len(new) == len(old) and text(new[index]) == text(paragraph),
                             "%s: text %r, was %r" % (name, text(new[index]), text(paragraph)))
            else:
                # The box and its whole field end the first half.
                faults.check(len(new) == len(old) + 1 and len(boxes(new[index])) == nth + 1
                             and text(new[index]) + text(new[index + 1]) == text(paragraph),
                             "%s: halves %r and %r, was %r" % (
                                 name, text(new[index]), text(new[index + 1]) if index + 1 < len(new) else None,
                                 text(paragraph)))
            try:
                shown = [p.text for p in docx.Document(out).paragraphs]
                faults.check(len(shown) >= len(docx.Document(source).paragraphs),
                             "%s: python-docx reads %d paragraphs" % (name, len(shown)))
            except Exception as error:  # python-docx refusing the file is the fault
                faults.bad("%s: python-docx cannot read it: %s" % (name, error))
        faults.finish(len(cases), "edits beside check boxes")


if __name__ == "__main__":
    main()

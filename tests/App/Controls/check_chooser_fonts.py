"""Reads the DOCX files a font chooser test saved (DIR/fonts.txt: file,
family or "-", size or 0, tab-separated) with python-docx: the run "Right"
has the family (when given) and the size in points (when given; its w:sz
twice that), every other run keeps the font and size it had in ORIGINAL.
A file with neither is the original's runs unchanged. Exit 77 without
python-docx."""
import os
import sys

try:
    import docx
    from docx.oxml.ns import qn
except ImportError:
    print("python-docx is not installed")
    sys.exit(77)


def runs(path):
    document = docx.Document(path)
    return [run for paragraph in document.paragraphs for run in paragraph.runs]


def looks(run):
    return (run.text, run.font.name, run.font.size.pt if run.font.size is not None else None)


folder, original = sys.argv[1], sys.argv[2]
before = [looks(run) for run in runs(original)]
failures = []
with open(os.path.join(folder, "fonts.txt")) as table:
    for line in table:
        name, family, size = line.rstrip("\n").split("\t")
        size = int(size)
        after = runs(os.path.join(folder, name))
        word = [run for run in after if run.text == "Right"]
        changed = family != "-" or size != 0
        if changed and len(word) != 1:
            failures.append("%s: %d runs are exactly 'Right'" % (name, len(word)))
            continue
        if family != "-" and word[0].font.name != family:
            failures.append("%s: font of 'Right' is %r, wanted %r" % (name, word[0].font.name, family))
        if size:
            got = word[0].font.size.pt if word[0].font.size is not None else None
            if got != size:
                failures.append("%s: size of 'Right' is %r, wanted %d" % (name, got, size))
            sz = word[0]._element.rPr.find(qn("w:sz"))
            if sz is None or int(sz.get(qn("w:val"))) != 2 * size:
                failures.append("%s: w:sz of 'Right' is not %d" % (name, 2 * size))
        others = [looks(run) for run in after if not (changed and run is word[0])]
        kept = [entry for entry in before if not (changed and entry[0].startswith("Right"))]
        text_after = "".join(entry[0] for entry in others)
        for entry in kept:
            if entry[0] and entry[0] not in text_after:
                failures.append("%s: text %r lost" % (name, entry[0]))
                break
        for entry in others:
            if entry[0] != "Right" and entry[0] not in [k[0] for k in kept] and not changed:
                failures.append("%s: run %r is new" % (name, entry[0]))
                break
        if not changed and [looks(run) for run in after] != before:
            failures.append("%s: the runs changed" % name)
        for entry in others:
            if entry[0] in [k[0] for k in kept] and entry not in kept:
                failures.append("%s: run %r changed to %r" % (name, entry[0], entry))
                break
print("\n".join(failures) or "%s: all fonts read back" % folder)
sys.exit(1 if failures else 0)

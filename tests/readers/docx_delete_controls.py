#!/usr/bin/python3
# kelmo-check
"""Deletes across content controls reach the saved file as the model makes
them: seeded `kelmo edit FILE -e 'delete P:OFF LEN'` on corpus DOCX files
whose body holds block and inline content controls (and one of lists),
each range from a random place of a body paragraph, often across its mark
into the paragraphs after it. Rule: lxml reads the saved body's
paragraphs (outside tables and text boxes, deleted text left out, a line
break as U+2028) equal, one for one, to the edited model's paragraphs
that `kelmo edit --dump tree` prints."""

import random
import re
import zipfile

import kelmo_check as kc

kc.need_modules("lxml")
from lxml import etree  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FILES = ["poi/document/60316.docx", "poi/document/55966.docx", "poi/document/Numbering.docx"]
DELETES = 20
corpus = kc.corpus(*FILES)
out = kc.scratch_dir("kelmo-delete-controls-")
RUN = re.compile(r'^      TextRun \d+ \d+ \d+ "((?:[^"\\]|\\.)*)"')


def saved_paragraphs(path):
    with zipfile.ZipFile(path) as package:
        body = etree.fromstring(package.read("word/document.xml")).find(W + "body")
    found = []
    for p in body.iter(W + "p"):
        node = p.getparent()
        while node is not None and node.tag not in (W + "tbl", W + "txbxContent"):
            node = node.getparent()
        if node is not None:
            continue
        text = []
        for e in p.iter(W + "t", W + "br"):
            node = e.getparent()
            while node is not p and node.tag not in (W + "del", W + "moveFrom", W + "txbxContent"):
                node = node.getparent()
            if node is p:
                text.append((e.text or "") if e.tag == W + "t" else "\u2028")
        found.append(kc.plain_escaped("".join(text)))
    return found


def model_paragraphs(dump):
    """The body paragraphs of a tree dump, their runs' texts as printed."""
    found, current = [], None
    for line in dump.split("\n"):
        if line.startswith("    Paragraph1 "):
            current = []
            found.append(current)
        elif line.startswith("    ") and not line.startswith("      "):
            current = None
        elif current is not None:
            match = RUN.match(line)
            if match:
                current.append(match.group(1).replace('\\"', '"'))
    return ["".join(p) for p in found]


faults, compared, refused = [], 0, 0
for name in FILES:
    source = "%s/%s" % (corpus, name)
    done = kc.run_kelmo("edit", source, "--dump", "tree", text=True)
    if done.returncode != 0:
        kc.fail("kelmo edit %s --dump tree: %s" % (name, done.stderr[-300:]))
    lengths = [len(p) for p in model_paragraphs(done.stdout)]
    rng = random.Random(name)
    for n in range(DELETES):
        # Not from the last paragraph: its mark cannot go.
        paragraph = rng.randrange(max(1, len(lengths) - 1))
        op = "delete %d:%d %d" % (paragraph, rng.randint(0, lengths[paragraph]), rng.randint(1, 80))
        saved = "%s/%d-%s" % (out, n, name.rsplit("/", 1)[-1])
        edit = kc.run_kelmo("edit", source, "-o", saved, "-e", op, text=True)
        if edit.returncode != 0:
            if "refused" in edit.stderr:
                refused += 1
            else:
                faults.append("%s %s: kelmo edit failed: %s" % (name, op, edit.stderr[-300:]))
            continue
        dump = kc.run_kelmo("edit", source, "--dump", "tree", "-e", op, text=True)
        if dump.returncode != 0:
            faults.append("%s %s: kelmo edit --dump tree failed: %s" % (name, op, dump.stderr[-300:]))
            continue
        model, file = model_paragraphs(dump.stdout), saved_paragraphs(saved)
        compared += 1
        if model != file:
            at = next((i for i in range(min(len(model), len(file))) if model[i] != file[i]), min(len(model), len(file)))
            faults.append("%s %s: %d paragraphs in the model, %d in the file; paragraph %d %r, the file %r" % (
                name, op, len(model), len(file), at, model[at][:50] if at < len(model) else None,
                file[at][:50] if at < len(file) else None))
for fault in faults[:30]:
    print(fault)
if refused:
    print("%d deletes refused by the model" % refused)
kc.compared(compared, "deletes", len(faults))

#!/usr/bin/python3
# kelmo-check
"""Deletes across content controls reach the saved file as the model makes
them: seeded `kelmo edit FILE -e 'delete P:OFF LEN'` on corpus DOCX files
whose body holds block and inline content controls (and one of lists),
each range from a random place of a body paragraph (numbered as kelmo
edit numbers them, tables' paragraphs counted), often across its mark
into the paragraphs after it. Rule: lxml reads the saved body's
paragraphs (outside tables and text boxes, deleted text left out, a line
break as U+2028, a tab as a tab) equal, one for one, to the edited
model's paragraphs that `kelmo edit --dump tree` prints. A delete the
model refuses is passed over."""

import random
import re
import zipfile

import kelmo_check as kc

kc.need_modules("lxml")
from lxml import etree  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FILES = ["poi/document/60316.docx", "poi/document/55966.docx", "poi/document/Numbering.docx",
         "poi/document/Bug54849.docx", "poi/document/Bug55142.docx", "poi/document/Bug54771a.docx"]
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
        for e in p.iter(W + "t", W + "br", W + "tab"):
            if e.getparent().tag != W + "r":
                continue  # a tab stop of the paragraph's properties
            node = e.getparent()
            while node is not p and node.tag not in (W + "del", W + "moveFrom", W + "txbxContent"):
                node = node.getparent()
            if node is p:
                text.append((e.text or "") if e.tag == W + "t" else "\u2028" if e.tag == W + "br" else "\t")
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


def body_places(dump):
    """Each body paragraph of a tree dump as kelmo edit places it: its
    number among the paragraphs in text order (those of tables counted,
    headers, footers and notes not) and its glyphs less the mark."""
    places, number, stack = [], 0, []
    for line in dump.split("\n"):
        words = line.split()
        if not words:
            continue
        depth = (len(line) - len(line.lstrip(" "))) // 2
        del stack[depth:]
        stack.append(words[0])
        if words[0] != "Paragraph1" or "HeaderFooter1" in stack[:-1] or "Paragraph1" in stack[:-1]:
            continue
        if depth == 2:
            places.append((number, max(0, int(words[2]) - 1)))
        number += 1
    return places


faults, compared, refused = [], 0, 0
# Every edit and dump runs in one batch.
kc.share()
for name in FILES:
    source = "%s/%s" % (corpus, name)
    done = kc.run_kelmo("edit", source, "--dump", "tree", text=True)
    if done.returncode != 0:
        kc.fail("kelmo edit %s --dump tree: %s" % (name, done.stderr[-300:]))
    places = body_places(done.stdout)
    rng = random.Random(name)
    for n in range(DELETES):
        # Not from the last paragraph: its mark cannot go.
        paragraph, length = places[rng.randrange(max(1, len(places) - 1))]
        op = "delete %d:%d %d" % (paragraph, rng.randint(0, length), rng.randint(1, 80))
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
kc.end_shared()
kc.compared(compared, "deletes", len(faults))

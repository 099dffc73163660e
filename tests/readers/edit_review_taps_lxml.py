# kelmo-check
"""Review by tap: every tracked change of 58067.docx and Tika-792.docx is
tapped in a fresh page view (kelmo_edit_scripts review), which must select
it and show the menu, offering Accept and Reject; it is then accepted (even
changes) or rejected (odd ones) and the file saved. lxml reads the saved
body: the source's text-bearing w:ins or w:del elements of the change are
gone and no other, and its visible text (w:t outside w:del and w:moveFrom)
equals that of the source with the change applied here: an accepted
insertion or a rejected deletion keeps its text, the others lose it."""

import copy
import json
import os
import zipfile

import kelmo_check as kc

kc.need_modules("lxml")
from lxml import etree  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FILES = ["poi/document/58067.docx", "poi/document/Tika-792.docx"]
corpus = kc.corpus(*FILES)
tool = kc.test_program("kelmo_edit_scripts")
out = kc.scratch_dir("kelmo-review-taps-")


def body(path):
    with zipfile.ZipFile(path) as package:
        return etree.fromstring(package.read("word/document.xml")).find(W + "body")


# What each kind of change is written as: text moved away is deleted text.
TAGS = {"ins": (W + "ins", W + "moveTo"), "del": (W + "del", W + "moveFrom")}


def changes(root, kind):
    """The outermost elements of the body of that kind that hold text."""
    found = []
    for e in root.iter(*TAGS[kind]):
        outer = e.getparent()
        while outer is not None and outer.tag not in TAGS[kind]:
            outer = outer.getparent()
        if outer is None and change_text(e, kind).strip():
            found.append(e)
    return found


def change_text(element, kind):
    return "".join(t.text or "" for t in element.iter(W + "t", W + "delText"))


def visible(root):
    """The visible text, paragraph by paragraph (white space aside)."""
    lines = []
    for p in root.iter(W + "p"):
        parts = []
        for t in p.iter(W + "t"):
            hidden = False
            node = t.getparent()
            while node is not None and node is not p:
                if node.tag in (W + "del", W + "moveFrom"):
                    hidden = True
                    break
                node = node.getparent()
            if not hidden:
                parts.append(t.text or "")
        lines.append("".join(parts).replace(" ", ""))
    return [line for line in lines if line]


def apply(root, element, kind, accept):
    """The source body with one change applied."""
    keep = accept if kind == "ins" else not accept
    parent = element.getparent()
    if keep:
        at = parent.index(element)
        for child in list(element):
            for dt in child.iter(W + "delText"):
                dt.tag = W + "t"
            parent.insert(at, child)
            at += 1
    parent.remove(element)
    return root


faults, compared = [], 0
for name in FILES:
    path = os.path.join(corpus, name)
    done = kc.run(tool, "review", path, out, text=True)
    if done.returncode != 0:
        kc.fail("kelmo_edit_scripts review %s: status %d: %s" % (name, done.returncode, done.stderr[-300:]))
    records = [json.loads(line) for line in kc.lines(done.stdout)]
    source = body(path)
    # Every change of the source is part of one the taps reached (the
    # engine joins neighbouring deletions of a paragraph into one).
    said = "".join(r["text"] for r in records).replace(" ", "")
    for kind in TAGS:
        for element in changes(source, kind):
            if change_text(element, kind).replace(" ", "") not in said:
                faults.append("%s: no tap reached the w:%s %r" % (
                    name, element.tag[len(W):], change_text(element, kind)[:30]))
    if not records:
        faults.append("%s: no tracked change to tap" % name)
    for record in records:
        where = "%s change %d (%s %r)" % (name, record["change"], record["kind"], record["text"][:30])
        compared += 1
        if not record["selected"] or not record["menu"] or not record["offered"]:
            faults.append("%s: the tap selected it %s, the menu showed %s and offered %s %s" % (
                where, record["selected"], record["menu"], record["action"], record["offered"]))
            continue
        if not record["out"]:
            faults.append("%s: not saved" % where)
            continue
        kind, accept = record["kind"], record["action"] == "accept"
        saved = body(record["out"])
        before = changes(source, kind)
        after = changes(saved, kind)
        mine = [e for e in before if change_text(e, kind).replace(" ", "") in record["text"].replace(" ", "")
                and change_text(e, kind).strip()]
        if not mine:
            faults.append("%s: no w:%s of the source holds its text" % (where, kind))
            continue
        # The change may span several elements (one per run or paragraph):
        # every element whose text is part of the change is applied.
        expected = copy.deepcopy(source)
        targets = [e for e in changes(expected, kind)
                   if change_text(e, kind).replace(" ", "") in record["text"].replace(" ", "")
                   and change_text(e, kind).strip()]
        for element in targets:
            apply(expected, element, kind, accept)
        if len(after) != len(before) - len(targets):
            faults.append("%s: %d w:%s left of %d after %s" % (where, len(after), kind, len(before), record["action"]))
        if visible(saved) != visible(expected):
            a, b = visible(saved), visible(expected)
            first = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
            faults.append("%s: after %s the text differs at paragraph %d: %r, expected %r" % (
                where, record["action"], first, a[first][:60] if first < len(a) else None,
                b[first][:60] if first < len(b) else None))
for fault in faults[:30]:
    print(fault)
kc.compared(compared, "tapped changes", len(faults))

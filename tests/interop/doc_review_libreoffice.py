"""`accept-all` and `reject-all` of `kelmo edit` on DOC files with tracked
changes, saved to OUT.doc.

For each file, `kelmo text OUT` must equal `kelmo text FILE` (accept) or
`kelmo text --original FILE` (reject); LibreOffice's DOCX export of OUT
must hold no w:ins or w:del and the same words as `kelmo text OUT`; and
antiword's words of OUT must be kelmo's (its notes, table rules and
picture marks aside). Then tracked insertions and deletions, accepting and
rejecting one change, a new comment, a comment's new text and a comment's
deletion, a new footnote and endnote, saved to DOC, must give in
LibreOffice's DOCX export the revisions (kind, author, date to the minute,
text), comments (author, initials, text, the text their range holds) and
note texts our DOCX of the same edits holds, on gen-docx-lo.doc, test2.doc,
table-merges.doc and a new DOC (where a case names the file's own change or
comment, these make their own first); bookmarks are refused with their
reason and nothing written.

Usage: doc_review_libreoffice.py KELMO CORPUS_DIR WORKDIR [--rest]
(--rest: accept-all and reject-all only; the headline check runs the edits)
Prints one line per difference and the rate; exits 1 on any difference.
"""

import calendar
import os
import re
import subprocess
import sys
import time
import zipfile

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FILES = ("poi/document/MarkAuthorsTable.doc", "generated/gen-docx-lo.doc", "generated/gen-docx-pydocx.doc")
# verb, the kelmo text options giving what OUT must read.
CASES = (("accept-all", []), ("reject-all", ["--original"]))


def body_words(path):
    """The body's words in LibreOffice's export, and its revision marks."""
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml")).find(W + "body")
    marks = len(body.findall(".//" + W + "ins")) + len(body.findall(".//" + W + "del"))
    paragraphs = []
    for p in body.iter(W + "p"):
        paragraphs.append("".join(t.text or "" for t in p.iter(W + "t")))
    return " ".join(paragraphs).split(), marks


def antiword_words(text):
    """antiword's words of the body: its notes (after a rule) left out,
    its table rules, picture and note marks and the characters it cannot
    show (U+FFFD) taken away."""
    text = re.split(r"\n-{10,}\n", text)[0]
    return re.sub(r"\[(pic|\d+)\]", "", text).replace("|", " ").replace("\ufffd", "").split()


def kelmo_words(text):
    """kelmo's words, without object marks and the characters outside the
    basic plane antiword cannot show."""
    return "".join(ch for ch in text if ord(ch) <= 0xFFFF and ch != "\ufffc").split()


# Review edits on a DOC with tracked changes and a comment, against the
# same edits on it converted to DOCX: name, the operations.
EDIT_FILE = "generated/gen-docx-lo.doc"
EDIT_CASES = (
    ("track insert", ["track on", "insert 1:0 Tracked "]),
    ("track delete", ["track on", "delete 1:0 4"]),
    ("accept", ["accept 2"]),
    ("reject", ["reject 3"]),
    ("comment", ['comment 1:0 4 "Fresh words"']),
    ("comment empty range", ['comment 2:3 0 "At a point"']),
    ("comment-text", ['comment-text 1 "New words"']),
    ("comment-delete", ["comment-delete 1"]),
    ("footnote", ['footnote 1:0 "Note words"']),
    ("endnote", ['endnote 2:3 "End words"']),
)


def note_texts(z, body, part, tag):
    """The texts of a notes part's notes, stripped, in the order of their
    references in the body."""
    if part not in z.namelist():
        return []
    root = etree.fromstring(z.read(part))
    texts = {n.get(W + "id"): "".join(t.text or "" for t in n.iter(W + "t")).strip() for n in root.findall(W + tag)}
    return [texts.get(r.get(W + "id")) for r in body.iter(W + tag + "Reference")]


def review(path):
    """The package's revisions (kind, author, date to the minute, text),
    comments (author, initials, text, the text of their range) and foot-
    and endnote texts."""
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml")).find(W + "body")
        notes = etree.fromstring(z.read("word/comments.xml")) if "word/comments.xml" in z.namelist() else None
        texts = (note_texts(z, body, "word/footnotes.xml", "footnote"),
                 note_texts(z, body, "word/endnotes.xml", "endnote"))
    changes = []
    for e in body.iter(W + "ins", W + "del"):
        text = "".join(t.text or "" for t in e.iter(W + "t", W + "delText"))
        if text:
            changes.append((e.tag[len(W):], e.get(W + "author") or "", (e.get(W + "date") or "")[:16], text))
    # The text each comment's range holds, by its id.
    anchored, open_ranges = {}, set()
    for e in body.iter(W + "commentRangeStart", W + "commentRangeEnd", W + "t"):
        if e.tag == W + "commentRangeStart":
            open_ranges.add(e.get(W + "id"))
            anchored.setdefault(e.get(W + "id"), "")
        elif e.tag == W + "commentRangeEnd":
            open_ranges.discard(e.get(W + "id"))
        else:
            for i in open_ranges:
                anchored[i] += e.text or ""
    # In the order of their references in the body: a package may list
    # them in any order.
    by_id = {} if notes is None else {c.get(W + "id"): c for c in notes.findall(W + "comment")}
    comments = []
    for r in body.iter(W + "commentReference"):
        c = by_id.get(r.get(W + "id"))
        if c is not None:
            comments.append((c.get(W + "author") or "", c.get(W + "initials") or "",
                             "".join(t.text or "" for t in c.iter(W + "t")), anchored.get(c.get(W + "id"), "")))
    return changes, comments, texts


# The files of other producers, and a new DOC typed with NEW_TYPING. On
# them the cases that name the file's own changes or comments make their
# own first (OWN_CASES); a file's places that its text cannot hold are
# moved (FILE_OPS): table-merges.doc's paragraphs are cells of one glyph.
OTHER_EDIT_FILES = ("poi/document/test2.doc", "poi/document/table-merges.doc", "--new doc")
NEW_TYPING = ['insert 0:0 "First typed paragraph\\rSecond typed paragraph\\rThird typed paragraph"']
OWN_CASES = {
    "accept": ["track on", "insert 1:0 Tracked ", "track off", "accept 1"],
    "reject": ["track on", "delete 1:0 4", "track off", "reject 1"],
    "comment-text": ['comment 1:0 4 "Fresh words"', 'comment-text 1 "New words"'],
    "comment-delete": ['comment 1:0 4 "Fresh words"', "comment-delete 1"],
}
FILE_OPS = {("poi/document/table-merges.doc", name): [op.replace("1:0 4", "1:0 1").replace("2:3", "2:1")
                                                      for op in ops]
            for name, ops in list(EDIT_CASES) + list(OWN_CASES.items())}


def edit_ops(f, c):
    name, ops = EDIT_CASES[c]
    if f != EDIT_FILE:
        ops = FILE_OPS.get((f, name), OWN_CASES.get(name, ops))
    return list(ops)


def same_but_clock(theirs, ours):
    """Whether two reviews differ only in the minute of their changes: the
    DOC and the DOCX are saved by two runs of the edit, a few seconds apart,
    each stamping its new changes "now"."""
    def minute(stamp):
        return calendar.timegm(time.strptime(stamp, "%Y-%m-%dT%H:%M")) if len(stamp) == 16 else stamp

    if theirs[1:] != ours[1:] or len(theirs[0]) != len(ours[0]):
        return False
    for a, b in zip(theirs[0], ours[0]):
        if a[:2] != b[:2] or a[3:] != b[3:]:
            return False
        x, y = minute(a[2]), minute(b[2])
        if x != y and not (isinstance(x, int) and isinstance(y, int) and abs(y - x) <= 60):
            return False
    return True


def check_edits(kelmo, corpus, work, failures, outs=None):
    """Each review edit saved to DOC and read by LibreOffice gives the
    revisions and comments our DOCX of the same edit holds. Each saved case
    goes to `outs` as (file, case, its DOC edit without -o, OUT, the
    unedited document's edit without -o)."""
    files = [EDIT_FILE] + list(OTHER_EDIT_FILES)
    runs = [(f, c) for f in files for c in range(len(EDIT_CASES))]
    converted = [os.path.join(work, "edit-src%d.docx" % k) for k in range(len(files))]
    first = kc.batch(kelmo, [["convert", os.path.join(corpus, f), x] for f, x in zip(files, converted)
                             if f != "--new doc"])
    typing = [w for op in NEW_TYPING for w in ("-e", op)]
    jobs = []
    for r, (f, c) in enumerate(runs):
        edits = [w for op in edit_ops(f, c) for w in ("-e", op)]
        if f == "--new doc":
            doc, docx = ["edit", "--new", "doc"] + typing, ["edit", "--new", "docx"] + typing
        else:
            doc, docx = ["edit", os.path.join(corpus, f)], ["edit", converted[files.index(f)]]
        jobs.append(doc + edits + ["-o", os.path.join(work, "edit%d.doc" % r)])
        if outs is not None:
            outs.append((f, EDIT_CASES[c][0], doc + edits, os.path.join(work, "edit%d.doc" % r), doc))
        jobs.append(docx + edits + ["-o", os.path.join(work, "edit%d.docx" % r)])
    results = kc.batch(kelmo, jobs)
    saved = []
    for r, (f, c) in enumerate(runs):
        a, b = results[2 * r], results[2 * r + 1]
        if any(x.returncode != 0 for x in first) or a.returncode != 0 or b.returncode != 0:
            failures.append((f, EDIT_CASES[c][0], "not saved: " + (a.stderr + b.stderr).decode()[-200:]))
        else:
            saved.append(r)
    if outs is not None:
        saved_outs = {os.path.join(work, "edit%d.doc" % r) for r in saved}
        outs[:] = [entry for entry in outs if entry[3] in saved_outs]
    lo = libreoffice.convert([os.path.join(work, "edit%d.doc" % r) for r in saved], "docx", os.path.join(work, "lo-edit"))
    equal = 0
    for r in saved:
        f, c = runs[r]
        theirs = review(lo[os.path.join(work, "edit%d.doc" % r)])
        ours = review(os.path.join(work, "edit%d.docx" % r))
        if theirs != ours and not same_but_clock(theirs, ours):
            failures.append((f, EDIT_CASES[c][0], "LibreOffice reads %r, our DOCX has %r" % (theirs, ours)))
        else:
            equal += 1
    return equal, len(runs)


# Bookmarks a DOC's records do not take: the edit is refused with its
# reason and nothing is written.
REFUSED_CASES = (
    ("bookmark", ["bookmark 1:0 4 Fresh"]),
    ("bookmark-delete", ["bookmark 1:0 4 Fresh", "bookmark-delete Fresh"]),
)


def check_refusals(kelmo, corpus, work, failures):
    source = os.path.join(corpus, EDIT_FILE)
    outs = [os.path.join(work, "refused%d.doc" % c) for c in range(len(REFUSED_CASES))]
    results = kc.batch(kelmo, [["edit", source] + [w for op in ops for w in ("-e", op)] + ["-o", out]
                               for (_, ops), out in zip(REFUSED_CASES, outs)])
    for (name, _), out, r in zip(REFUSED_CASES, outs, results):
        if r.returncode != 1 or "bookmark" not in r.stderr.decode() or os.path.exists(out):
            failures.append((EDIT_FILE, name, "not refused with its reason (status %d, %r, written: %s)"
                             % (r.returncode, r.stderr.decode()[-200:], os.path.exists(out))))


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    libreoffice.skip_unless_available(uno=False)
    jobs = []
    for k, f in enumerate(FILES):
        source = os.path.join(corpus, f)
        for c, (verb, options) in enumerate(CASES):
            out = os.path.join(work, "out%d_%d.doc" % (k, c))
            jobs.append(["edit", source, "-e", verb, "-o", out])
            jobs.append(["text"] + options + [source])
    first = kc.batch(kelmo, jobs)
    failures, saved = [], []
    for n in range(0, len(first), 2):
        k, c = divmod(n // 2, len(CASES))
        if first[n].returncode != 0 or first[n + 1].returncode != 0:
            failures.append((FILES[k], CASES[c][0], "not saved or not read: "
                             + (first[n].stderr + first[n + 1].stderr).decode()[-200:]))
        else:
            saved.append((k, c, first[n + 1].stdout.decode()))
    texts = kc.batch(kelmo, [["text", os.path.join(work, "out%d_%d.doc" % (k, c))] for k, c, _ in saved])
    lo = libreoffice.convert([os.path.join(work, "out%d_%d.doc" % (k, c)) for k, c, _ in saved], "docx",
                             os.path.join(work, "lo"))
    equal = 0
    for (k, c, asked), result in zip(saved, texts):
        case, out = CASES[c][0], os.path.join(work, "out%d_%d.doc" % (k, c))
        wrong = []
        ours = result.stdout.decode()
        if result.returncode != 0 or ours != asked:
            wrong.append("kelmo reads %r, asked %r" % (ours[:300], asked[:300]))
        words, marks = body_words(lo[out])
        if marks:
            wrong.append("LibreOffice reads %d revision marks" % marks)
        if words != ours.split():
            wrong.append("LibreOffice reads %r, kelmo %r" % (" ".join(words)[:300], " ".join(ours.split())[:300]))
        aw = subprocess.run(["antiword", "-w", "0", out], capture_output=True, timeout=120)
        theirs = antiword_words(aw.stdout.decode("utf-8", "replace"))
        if aw.returncode != 0 or theirs != kelmo_words(ours):
            wrong.append("antiword reads %r, kelmo %r" % (" ".join(theirs)[:300], " ".join(kelmo_words(ours))[:300]))
        for w in wrong:
            failures.append((FILES[k], case, w))
        equal += 0 if wrong else 1
    # --rest: accept-all and reject-all alone, the review edits and
    # refusals being run by the headline check.
    rest = "--rest" in sys.argv[4:]
    edits = check_edits(kelmo, corpus, work, failures) if not rest else None
    if not rest:
        check_refusals(kelmo, corpus, work, failures)
    for entry in failures:
        print("FAIL " + " ".join(str(e) for e in entry))
    print("cases equal in kelmo's, LibreOffice's and antiword's readings: %d of %d" % (equal, len(FILES) * len(CASES)))
    if edits:
        print("review edits equal in LibreOffice's reading and our DOCX: %d of %d" % edits)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

# kelmo-check
"""kelmo edit FILE.ppt -o OUT.ppt -e OP, one operation of a table at a time,
for every readable PPT deck of the corpus (protected ones with their
passwords, compared after ppt_walk's decryption): OUT's live records, as
ppt_walk reads them, are FILE's byte for byte except the records the
operation's row names, and those the operation had to change did change.
The slide is the first whose dump shapes lists a top-level object, the
object the first one; its SlideContainer is found through the persist id
of its entry in the document's slide list."""

import kelmo_check as kc
kc.need_modules("olefile", "cryptography")
import json
import olefile
import os
import re
import struct

from ppt_walk import Unwalkable, header, walk

kelmo = kc.kelmo()
# The dumps and rereads run in one batch.
kc.share(kelmo)
corpus = kc.corpus()
scratch = kc.scratch_dir("kelmo-ppt-edit-")

DOCUMENT, NOTES, SLIDE_LIST, SLIDE_PERSIST = 0x03E8, 0x03F0, 0x0FF0, 0x03F3

# (operation with S, H and T, another slide; records it may change; the
# record it must change; whether it removes the slide and its notes).
# "document" is the DocumentContainer (drawing-group counts, slide lists).
ROWS = [
    ("shape S H fill=FF0000 line=0000FF width=2pt rotate=30 x=1in y=1in", {"slide"}, "slide", False),
    ("z-order S H front", {"slide"}, None, False),
    ("hide-slide S", {"slide"}, "slide", False),
    # A picture background replaced gives its blip's reference back: the
    # drawing group's count of it, in the document container.
    ("background S FF00FF", {"slide", "document"}, "slide", False),
    ("delete-shape S H", {"slide", "document"}, "slide", False),
    ("add-shape S hexagon 1in 1in 2in 1in", {"slide", "document"}, "slide", False),
    # P is a PNG file: its blip goes after the pictures "Pictures" holds.
    ("add-picture S P 1in 1in 2in 1in", {"slide", "document"}, "slide", False),
    ("move-slide S T", {"document"}, "document", False),
    ("delete-slide S", {"document"}, "document", True),
    # A new slide S on the standard Title and Content layout, and on L, the
    # type of the deck's first layout (read from records in 8 decks): the
    # document container and the new slide alone.
    ("new-slide S 10", {"document"}, "document", False),
    ("new-slide S L", {"document"}, "document", False),
    # W is a word found once in the deck's text: the slide's text records,
    # or the document's slide list for outline text or a new font.
    ("replace W KELMONEW", {"slide", "document"}, "slide or document", False),
    # N is the first slide whose notes have text: its notes record alone.
    ('notes N "Kelmo notes\\nsecond line"', {"notes"}, "notes", False),
    # M is the first slide without notes text: when it has no notes page,
    # a new notes record (and the notes master for a deck without one),
    # the slide naming it and the document's notes list.
    ('notes M "Kelmo first notes"', {"notes", "slide", "document"}, "new notes", False),
]
NEW_WORD = "KELMONEW"


def pictures(path):
    """The "Pictures" stream of a deck, b"" without one."""
    with olefile.OleFileIO(path) as ole:
        return ole.openstream("Pictures").read() if ole.exists("Pictures") else b""


def record_bytes(document, offset):
    return document[offset:offset + 8 + struct.unpack_from("<I", document, offset + 4)[0]]


def slide_ids(details):
    """The document container's persist id and its slide list's persist ids
    in slide order, or None without a document container."""
    document, directory = details["document"], details["directory"]
    for persist, offset in directory.items():
        if header(document, offset)[2] != DOCUMENT:
            continue
        end = offset + 8 + header(document, offset)[3]
        at, slides = offset + 8, []
        while at + 8 <= end:
            _, instance, rec_type, rec_len = header(document, at)
            if rec_type == SLIDE_LIST and instance == 0:
                p = at + 8
                while p + 8 <= at + 8 + rec_len:
                    _, _, child_type, child_len = header(document, p)
                    if child_type == SLIDE_PERSIST:
                        slides.append(struct.unpack_from("<I", document, p + 8)[0])
                    p += 8 + child_len
            at += 8 + rec_len
        return persist, slides
    return None


def first_object(dump):
    """(slide number, object index) of the first top-level object of
    kelmo's dump shapes, or None."""
    slide, index = 0, 0
    for line in kc.lines(dump):
        if line.startswith("# slide "):
            slide, index = int(line.split()[2]), 0
        elif line.startswith("# "):
            slide = 0
        elif slide and line and not line.startswith(" ") and not line.startswith("background"):
            return slide, index
    return None


def first_notes(text):
    """The number of the first slide whose notes have text, or None."""
    for number, s in enumerate(json.loads(text)["slides"], 1):
        if any(s["notes"]):
            return number
    return None


def first_without_notes(text):
    """The number of the first slide whose notes have no text, or None."""
    for number, s in enumerate(json.loads(text)["slides"], 1):
        if not any(s["notes"]):
            return number
    return None


def unique_word(text):
    """(slide number, word) of a word of four letters or more that occurs
    once in the whole text --json of a deck, on a slide's shape; or None."""
    slides = json.loads(text)["slides"]
    every = "\n".join(p for s in slides for shape in s["shapes"] for p in shape["paragraphs"])
    every += "\n" + "\n".join(n for s in slides for n in s["notes"])
    for number, s in enumerate(slides, 1):
        for shape in s["shapes"]:
            for paragraph in shape["paragraphs"]:
                for word in re.findall(r"[A-Za-z]{4,}", paragraph):
                    if every.count(word) == 1:
                        return number, word
    return None


faults = kc.Faults()
PICTURE = os.path.join(scratch, "grey.png")
with open(PICTURE, "wb") as f:
    f.write(kc.grey_png(3, 2))
decks, jobs, edits = [], [], []
for r in kc.rows(corpus):
    if r["format"] != "ppt" or "clusterfuzz" in r["path"]:
        continue
    path = kc.file_path(corpus, r)
    details = {}
    try:
        walk(path, r["password"], details)
        ids = slide_ids(details)
    except (Unwalkable, OSError, struct.error, KeyError, IndexError):
        continue
    pw = ["--password-file", kc.password_file(scratch, r["password"])] if r["password"] else []
    dumped = kc.run(kelmo, *pw, "dump", path, "shapes")
    picked = first_object(dumped.stdout) if dumped.returncode == 0 else None
    if not ids or not picked or picked[0] > len(ids[1]):
        continue
    text = kc.run(kelmo, *pw, "text", "--json", path)
    word = unique_word(text.stdout) if text.returncode == 0 else None
    noted = first_notes(text.stdout) if text.returncode == 0 else None
    slides_dump = kc.run(kelmo, *pw, "dump", path, "slides").stdout.decode("utf-8", "replace")
    first_layout = re.search(r"^  layout 0 type=(\d+)", slides_dump, re.M)
    decks.append((r, details, ids, picked, pw, text.stdout.decode("utf-8") if text.returncode == 0 else "", word))
    for n, (op, _, _, _) in enumerate(ROWS):
        other = 2 if picked[0] == 1 else 1
        words = op.replace("S", str(picked[0]), 1).replace(" H", " %d" % picked[1], 1).replace(" T", " %d" % other)
        words = words.replace(" P ", " %s " % PICTURE)
        if op.endswith(" L"):
            if not first_layout:
                continue
            words = words[:-1] + first_layout.group(1)
        if " T" in op and len(ids[1]) < 2:
            continue
        if " W " in op:
            if not word:
                continue
            words = op.replace(" W ", " %s " % word[1])
        if " N " in op:
            if not noted:
                continue
            words = op.replace(" N ", " %d " % noted)
        if " M " in op:
            bare = first_without_notes(text.stdout) if text.returncode == 0 else None
            if not bare:
                continue
            words = op.replace(" M ", " %d " % bare)
        out = os.path.join(scratch, "%d-%d.ppt" % (len(decks), n))
        jobs.append(["edit"] + pw + [path, "-o", out, "-e", words])
        edits.append((len(decks) - 1, n, out))
results = kc.batch(kelmo, jobs)

compared = refused = 0
per_verb = {}
for (d, n, out), result in zip(edits, results):
    r, details, (document_id, slides), (slide, _), pw, text, word = decks[d]
    op, allowed, must_change, removes = ROWS[n]
    err = kc.lines(result.stderr)
    if op.startswith("replace"):
        slide = word[0]
        # Only a word in a table cell is refused.
        if result.returncode != 0:
            faults.check(len(err) == 1 and "table cell" in err[0] and not os.path.exists(out),
                         "%s: %s: %s" % (r["path"], op, err))
            refused += 1
            continue
        reread = kc.run(kelmo, *pw, "text", "--json", out)
        want = json.loads(text)["slides"]
        for s in want:
            s["notes"] = [n.replace(word[1], NEW_WORD) for n in s["notes"]]
            for shape in s["shapes"]:
                shape["paragraphs"] = [p.replace(word[1], NEW_WORD) for p in shape["paragraphs"]]
        got = json.loads(reread.stdout)["slides"] if reread.returncode == 0 else []
        differ = [(n, a, b) for n, (a, b) in enumerate(zip(want, got), 1) if a != b][:1]
        faults.check(len(got) == len(want) and not differ,
                     "%s: replace %s: the text read back is not the text with the word replaced: %s" % (
                         r["path"], word[1], differ or "%d slides" % len(got)))
    elif op.startswith("notes"):
        slide = first_notes(text) if " N " in op else first_without_notes(text)
        faults.check(result.returncode == 0, "%s: %s: %s" % (r["path"], op, err))
        if result.returncode != 0:
            continue
        reread = kc.run(kelmo, *pw, "text", "--json", out)
        got = json.loads(reread.stdout)["slides"] if reread.returncode == 0 else []
        want = json.loads(text)["slides"]
        want[slide - 1]["notes"] = ["Kelmo notes\nsecond line" if " N " in op else "Kelmo first notes"]
        faults.check(got == want, "%s: %s: the notes read back are %s" % (
            r["path"], op, got[slide - 1]["notes"] if len(got) >= slide else None))
    elif result.returncode != 0:
        # An object the reader made without a record, or a group's frame,
        # is refused, never changed in the model alone.
        faults.check(op.startswith(("shape", "z-order", "delete-shape", "add-shape", "add-picture")) and len(err) == 1
                     and ("no shape record" in err[0] or "a group's frame" in err[0] or "could be written" in err[0])
                     and not os.path.exists(out),
                     "%s: %s: %s" % (r["path"], op, err))
        refused += 1
        continue
    mine = {}
    walk(out, r["password"], mine)
    if op.startswith("add-picture") and not r["password"]:
        # The stored pictures keep their bytes; the new one follows them.
        old, new = pictures(kc.file_path(corpus, r)), pictures(out)
        with open(PICTURE, "rb") as f:
            picture = f.read()
        faults.check(new.startswith(old) and new[len(old) + 25:] == picture and len(new) == len(old) + 25
                     + len(picture), "%s: %s: \"Pictures\" is not the old stream and the new picture" % (
                         r["path"], op))
    if op.startswith("add-picture"):
        faults.check(len(kc.lines(kc.run(kelmo, *pw, "dump", out, "shapes").stdout))
                     > len(kc.lines(kc.run(kelmo, *pw, "dump", kc.file_path(corpus, r), "shapes").stdout)),
                     "%s: %s: no new object is read back" % (r["path"], op))
    names = {slides[slide - 1]: "slide", document_id: "document"}
    if op.startswith("notes"):
        names.update({p: "notes" for p, offset in details["directory"].items()
                      if header(details["document"], offset)[2] == NOTES})
    before, after = details["directory"], mine["directory"]
    session = {s for _, _, s, _, _ in details["edits"] if s is not None}
    # A save drops persist objects nothing names, and says so.
    dropped = {int(m.group(1)) for m in (re.search(r"dropped persist object (\d+)", line) for line in err) if m}
    gone = set(before) - dropped - set(after)
    if removes:
        # The slide goes, and with it at most its notes page.
        notes = {p for p in gone if header(details["document"], before[p])[2] == NOTES}
        faults.check(slides[slide - 1] in gone and gone - notes == {slides[slide - 1]} and len(notes) <= 1,
                     "%s: %s removed %s" % (r["path"], op, sorted(gone)))
    else:
        faults.check(not gone, "%s: %s: persist objects went: %s" % (r["path"], op, sorted(gone)))
    added = set(after) - set(before)
    if op.startswith("new-slide"):
        # One new persist object, the slide, listed at S.
        order = slide_ids(mine)[1]
        faults.check(len(added) == 1 and header(mine["document"], after[min(added)])[2] == 0x03EE
                     and len(order) == len(slides) + 1 and order[slide - 1] in added
                     and order[:slide - 1] + order[slide:] == slides,
                     "%s: %s: new persist ids %s, slide list %s" % (r["path"], op, sorted(added), order))
        faults.check(len(kc.lines(kc.run(kelmo, *pw, "text", "--json", out).stdout)) > 0
                     and len(json.loads(kc.run(kelmo, *pw, "text", "--json", out).stdout)["slides"])
                     == len(json.loads(text)["slides"]) + 1, "%s: %s: the new slide is not read" % (r["path"], op))
    elif must_change == "new notes":
        # None when the slide had a notes page; else its new notes page, and
        # the notes master first when the deck had no notes record at all.
        had_notes = any(header(details["document"], offset)[2] == NOTES for offset in before.values())
        faults.check(all(header(mine["document"], after[p])[2] == NOTES for p in added)
                     and len(added) <= (1 if had_notes else 2),
                     "%s: %s: new persist ids %s" % (r["path"], op, sorted(added)))
    else:
        faults.check(not added, "%s: %s: new persist ids" % (r["path"], op))
    changed = {persist for persist in set(before) & set(after) if persist not in session
               and record_bytes(details["document"], before[persist])
               != record_bytes(mine["document"], after[persist])}
    order = slide_ids(mine)[1]
    if op.startswith(("move-slide", "delete-slide")) and len(slides) > 1:
        expected = list(slides)
        moved = expected.pop(slide - 1)
        if op.startswith("move-slide"):
            expected.insert((2 if slide == 1 else 1) - 1, moved)
        faults.check(order == expected, "%s: %s: slide list %s, not %s" % (r["path"], op, order, expected))
    stray = {persist for persist in changed if names.get(persist) not in allowed}
    faults.check(not stray, "%s: %s changed records it does not touch: %s" % (r["path"], op, sorted(stray)))
    if must_change == "slide or document":
        faults.check(changed & {slides[slide - 1], document_id}, "%s: %s changed nothing" % (r["path"], op))
    elif must_change == "notes":
        faults.check(len(changed) == 1, "%s: %s changed %d notes records" % (r["path"], op, len(changed)))
    elif must_change == "new notes":
        # A new notes page changes the slide that names it and the
        # document's notes list; a notes page that was there changes alone,
        # or with the document's drawing-group counts when it gets its body.
        if added:
            faults.check(changed == {slides[slide - 1], document_id}, "%s: %s changed %s" % (
                r["path"], op, sorted(changed)))
        else:
            pages = {p for p in changed if names.get(p) == "notes"}
            faults.check(len(pages) == 1 and changed - pages <= {document_id}, "%s: %s changed %s" % (
                r["path"], op, sorted(changed)))
        per_verb["new-notes"] = per_verb.get("new-notes", 0) + bool(added)
    elif must_change:
        wanted = slides[slide - 1] if must_change == "slide" else document_id
        faults.check(wanted in changed, "%s: %s left its %s as it was" % (r["path"], op, must_change))
    compared += 1
    per_verb[op.split()[0]] = per_verb.get(op.split()[0], 0) + 1

print("compared per operation: %s" % ", ".join("%s %d" % item for item in sorted(per_verb.items())))
faults.check(per_verb.get("replace", 0) >= 30 and per_verb.get("notes", 0) >= 5,
             "too few text edits compared: %s" % per_verb)
faults.check(len(decks) >= 40, "only %d corpus decks were edited" % len(decks))
print("%d decks, %d edits compared record by record, %d refused (objects without a shape record, group frames,"
      " words in table cells)" % (
    len(decks), compared, refused))
kc.end_shared()
faults.finish(compared, "PPT edits")

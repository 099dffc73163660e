"""One change accepted, one rejected and one comment deleted through their
bubbles' review cards in kelmo-office's window under Xvfb (pad idiom).

LibreOffice makes the review document through UNO (two authors'
insertions and deletions, a bold change; doc_review_editor_libreoffice's
maker), then, in the same session, accepts its first deletion and
rejects the second (the change selected, .uno:AcceptTrackedChange and
.uno:RejectTrackedChange) and saves that. Two comments are added to our
copy with lxml: this LibreOffice's process ends when it reads or makes
a comment through UNO.

The window opens the file in page layout with markup: one bubble per
deletion and comment, each drawn in the window (its header band in the
author's colour). The first deletion's bubble clicked, Accept; the
second's, Reject; the first comment's, Delete; the other comment's
card closed by Escape; Control+S. Then lxml
finds in the saved file exactly the w:ins and w:del (kind, author, text)
that LibreOffice's own result holds; python-docx's text equals its text
of LibreOffice's result (python-docx leaves out runs inside w:ins), and
the saved text with its insertions equals LibreOffice's text of its
result; word/comments.xml lost exactly the deleted comment. Then, in the
same window, Apache POI's review file from the corpus: its first
deletion accepted, the other rejected, saved, against LibreOffice's
accept and reject of the same deletions.

Usage: doc_review_window_xvfb.py OFFICE KELMO WORKDIR
       doc_review_window_xvfb.py --fixture PATH WORKDIR (writes the file
       ShellTests' golden shows)"""

import json
import os
import shutil
import subprocess
import sys
import time
import zipfile

import docx
from lxml import etree

import doc_review_editor_libreoffice as review
import libreoffice
import xvfb

OFFICE, KELMO, WORK = sys.argv[1:4]
NAME = "Review.docx"
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
Q = "{%s}" % W
FIXED_DATE = "2026-12-30T10:00:00Z"
# The pad window's picture against ShellTests' golden of the same file:
# no pixel more than 3 apart in a channel outside the caret's column.
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "App", "Shell", "golden",
                      "editor-review-markup.png")
CARET = (slice(150, 205), slice(112, 124))
COMMENTS = [(1, "Cy Third", "Check the zeta figure."), (2, "Dee Fourth", "Keep lambda as it is.")]
# Apache POI's review file: two deletions (one a whole paragraph's
# text), inserted text and paragraph marks, by one author.
CORPUS = os.environ.get("KELMO_CORPUS", "")
CORPUS_FILE = "poi/document/58067.docx"
CORPUS_NAME = "Revisions 58067.docx"
CORPUS_DELETIONS = 2


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    result = subprocess.run([KELMO] + list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("kelmo %s: %s" % (" ".join(arguments[:2]), result.stderr.strip()))
    return result.stdout


def row_centre(listing, title):
    result = json.loads(listing)
    y = 44
    for section in result["sections"]:
        y += 28 if section["title"] else 0
        for row in section["rows"]:
            if row["title"] == title:
                return (150, int(y + 35))
            y += 70
    fail("no row %r in the listing" % title)


def deletions(doc):
    found = []
    redlines = doc.getRedlines().createEnumeration()
    while redlines.hasMoreElements():
        redline = redlines.nextElement()
        if redline.getPropertyValue("RedlineType") == "Delete":
            found.append(redline)
    return found


def libreoffice_result(office, source, target, commands=(".uno:AcceptTrackedChange", ".uno:RejectTrackedChange")):
    """LibreOffice's accept of the first deletion and reject of the next
    (each command on the first deletion left), saved as target; its text."""
    doc = office.load(source)
    try:
        helper = office.context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper",
                                                                         office.context)
        frame = doc.getCurrentController().getFrame()
        for command in commands:
            listed = deletions(doc)
            if not listed:
                fail("LibreOffice lists no deletion left for %s" % command)
            redline = listed[0]
            cursor = doc.Text.createTextCursorByRange(redline.getPropertyValue("RedlineStart"))
            cursor.gotoRange(redline.getPropertyValue("RedlineEnd"), True)
            doc.getCurrentController().select(cursor)
            helper.executeDispatch(frame, command, "", 0, ())
        doc.storeToURL("file://" + target, libreoffice.props(FilterName="MS Word 2007 XML"))
        return review.squeeze(doc.Text.getString())
    finally:
        doc.close(True)


def add_comments(source, target):
    """The source with a comment over the whole of each paragraph named,
    and every change's date made one fixed date: the window's picture is
    then the harness's golden of the same file (tests/App/Shell/review.docx,
    which this script writes given --fixture PATH)."""
    with zipfile.ZipFile(source) as z:
        parts = {name: z.read(name) for name in z.namelist()}
    body = etree.fromstring(parts["word/document.xml"])
    for e in body.iter():
        if e.get(Q + "date") is not None:
            e.set(Q + "date", FIXED_DATE)
    paragraphs = body.find(Q + "body").findall(Q + "p")
    comments = etree.Element(Q + "comments", nsmap={"w": W})
    for number, (index, author, text) in enumerate(COMMENTS):
        p = paragraphs[index]
        first = 1 if len(p) and p[0].tag == Q + "pPr" else 0
        p.insert(first, etree.Element(Q + "commentRangeStart", {Q + "id": str(number)}))
        p.append(etree.Element(Q + "commentRangeEnd", {Q + "id": str(number)}))
        run = etree.SubElement(p, Q + "r")
        etree.SubElement(run, Q + "commentReference", {Q + "id": str(number)})
        comment = etree.SubElement(comments, Q + "comment", {Q + "id": str(number), Q + "author": author,
                                                           Q + "date": FIXED_DATE, Q + "initials": "X"})
        etree.SubElement(etree.SubElement(etree.SubElement(comment, Q + "p"), Q + "r"), Q + "t").text = text
    parts["word/document.xml"] = etree.tostring(body, xml_declaration=True, encoding="UTF-8", standalone=True)
    parts["word/comments.xml"] = etree.tostring(comments, xml_declaration=True, encoding="UTF-8", standalone=True)
    types = etree.fromstring(parts["[Content_Types].xml"])
    ct = types.nsmap[None]
    etree.SubElement(types, "{%s}Override" % ct, PartName="/word/comments.xml",
                     ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml")
    parts["[Content_Types].xml"] = etree.tostring(types, xml_declaration=True, encoding="UTF-8", standalone=True)
    rels = etree.fromstring(parts["word/_rels/document.xml.rels"])
    rn = rels.nsmap[None]
    etree.SubElement(rels, "{%s}Relationship" % rn, Id="rIdKelmoComments", Target="comments.xml",
                     Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments")
    parts["word/_rels/document.xml.rels"] = etree.tostring(rels, xml_declaration=True, encoding="UTF-8",
                                                           standalone=True)
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def revisions(path):
    """Each w:ins and w:del of the runs as (kind, author, text), sorted."""
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml"))
    found = []
    for tag in ("ins", "del"):
        for e in body.iter(Q + tag):
            if e.getparent().tag == Q + "rPr":
                continue
            text = "".join(t.text or "" for t in e.iter(Q + "t", Q + "delText"))
            found.append((tag, e.get(Q + "author"), text))
    return sorted(found)


def mark_revisions(path):
    """Each paragraph mark's w:ins and w:del as (kind, author), sorted."""
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml"))
    return sorted((e.tag[len(Q):], e.get(Q + "author")) for tag in ("ins", "del") for e in body.iter(Q + tag)
                  if e.getparent().tag == Q + "rPr")


def python_docx_text(path):
    return review.squeeze(" ".join(p.text for p in docx.Document(path).paragraphs))


def shown_text(path):
    """The text of the body's paragraphs, insertions in, deletions out."""
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml"))
    return review.squeeze(" ".join("".join(t.text or "" for t in p.iter(Q + "t"))
                                   for p in body.find(Q + "body").iter(Q + "p")))


def comment_texts(path):
    with zipfile.ZipFile(path) as z:
        if "word/comments.xml" not in z.namelist():
            return []
        comments = etree.fromstring(z.read("word/comments.xml"))
    return sorted("".join(c.itertext()) for c in comments.findall(Q + "comment"))


class Window:
    def __init__(self, display, root):
        self.display = display
        self.tree = os.path.join(WORK, "tree.jsonl")
        self.env = dict(os.environ, DISPLAY=display, KELMO_VIEW_TREE=self.tree)
        self.log = open(os.path.join(WORK, "office.log"), "w")
        self.process = subprocess.Popen([OFFICE, "--container", root, "--idiom", "pad"], env=self.env,
                                        stderr=self.log)
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Kelmo"], env=self.env,
                       check=True, capture_output=True, timeout=120)
        self.still()

    def xdo(self, *arguments):
        subprocess.run(["xdotool"] + [str(a) for a in arguments], env=self.env, check=True, timeout=60)

    def still(self):
        xvfb.wait_still(self.display, timeout=120)

    def click(self, point):
        self.xdo("mousemove", int(point[0]), int(point[1]), "click", 1)
        self.still()

    def key(self, k):
        self.xdo("key", k)
        self.still()

    def views(self):
        return xvfb.shown_views(self.tree)

    def wait_for(self, test, what, timeout=60, required=True):
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = test(self.views())
            if found:
                return found
            time.sleep(0.2)
        if not required:
            return None
        fail("the window never showed %s; it shows %s" % (what, sorted({v["type"] for v in self.views()})))

    def settled_bubbles(self, timeout=60):
        """The bubbles once two readings of the view tree a second apart
        agree: on a loaded machine the tree is written some turns after
        the screen settles, so right after a card closes it can still
        place the bubbles where they stood before the change. A pointer
        step wakes the window's loop to write it."""
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            self.xdo("mousemove_relative", "--", "1", "0")
            time.sleep(1.0)
            now = [(b["text"], b["x"], b["y"]) for b in self.bubbles()]
            if now == last:
                return self.bubbles()
            last = now
        return self.bubbles()

    def open_file(self, stem):
        """The pad's Open button, then Local Files when the browser shows
        the top level, then the file's row, found by their texts."""
        self.click(xvfb.PAD_OPEN_BUTTON)
        rows = [v for v in self.views() if v.get("text") == stem]
        if not rows:
            self.click(xvfb.find_view(self.tree, text="Local Files"))
        self.click(xvfb.find_view(self.tree, text=stem))

    def save(self, source):
        before = os.stat(source).st_mtime_ns
        self.key("ctrl+s")
        deadline = time.time() + 120
        while os.stat(source).st_mtime_ns == before:
            if time.time() > deadline:
                fail("Control+S wrote nothing to %s" % source)
            time.sleep(0.1)
        time.sleep(0.3)

    def bubbles(self):
        return sorted((v for v in self.views() if v["type"] == "TrackChangesViewPart"), key=lambda v: v["y"])

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.log.close()


def card_shown(views):
    return any(v["type"] == "TrackChangesReviewView" for v in views)


def review_one(w, prefix, index, control):
    """Clicks the bubble (the index-th of those whose text starts with
    prefix), then the card's control; waits for the card to close."""
    if control == "Delete":
        shown, what = (lambda vs: [v for v in vs if v["type"] == "UISegmentedControl"]), "the Delete control"
    else:
        shown = (lambda vs: [v for v in vs if v["type"] == "UIButton" and v.get("text") == control])
        what = "the %s button" % control
    # A click that met a bubble as the tree placed it before the last change
    # opens no card: read the settled places and click again.
    for attempt in range(3):
        bubbles = [b for b in w.settled_bubbles() if b["text"].startswith(prefix)]
        if len(bubbles) <= index:
            fail("the window shows %d %r bubbles: %r" % (len(bubbles), prefix, [b["text"] for b in w.bubbles()]))
        bubble = bubbles[index]
        w.click((bubble["x"] + 10, bubble["y"] + 2))
        found = w.wait_for(shown, what, timeout=20 if attempt < 2 else 60, required=attempt == 2)
        if found:
            break
    v = found[-1]
    w.click((v["x"] + v["w"] / 2, v["y"] + v["h"] / 2))
    w.wait_for(lambda vs: not card_shown(vs) or None, "the card closed after %s" % control)
    print("%s: %r" % (control, bubble["text"]))


def bubbles_drawn(shot, bubbles):
    """Each bubble's header band shows ink that is neither the panel's
    background nor white."""
    from PIL import Image
    image = Image.open(shot).convert("RGB")
    for b in bubbles:
        box = (int(b["x"]) + 2, int(b["y"]) - 4, int(b["x"] + min(b["w"], 60)), int(b["y"]) + 2)
        pixels = list(image.crop(box).getdata())
        coloured = [p for p in pixels if max(p) - min(p) > 40]
        if len(coloured) < len(pixels) // 3:
            fail("the bubble %r is not drawn at %r in %s" % (b["text"], box, shot))


def same_as_golden(display):
    import numpy as np
    from PIL import Image
    golden = np.asarray(Image.open(GOLDEN).convert("RGB"), dtype=np.int16)
    window = os.path.join(WORK, "opened.png")
    deadline = time.time() + 20
    while True:
        subprocess.run(["import", "-display", display, "-window", "root", window], check=True, timeout=60)
        shot = Image.open(window).convert("RGB").crop((0, 0, golden.shape[1], golden.shape[0]))
        differs = np.abs(np.asarray(shot, dtype=np.int16) - golden).max(axis=2) > 3
        differs[CARET] = False
        count = int(differs.sum())
        if not count or time.time() > deadline:
            break
        time.sleep(1.0)
    if count:
        ys, xs = np.nonzero(differs)
        fail("the opened window differs from the harness's render %s in %d pixels, within x %d-%d, y %d-%d (%s)"
             % (GOLDEN, count, xs.min(), xs.max(), ys.min(), ys.max(), window))
    print("opened: the window equals the harness's render outside the caret")
    return window


def fixture(path):
    with libreoffice.Session() as office:
        made = review.make_review_document(office, WORK, {".docx": review.FILTERS[".docx"]})[0]
    add_comments(made, path)


def main():
    if OFFICE == "--fixture":
        fixture(KELMO)
        return
    root = os.path.join(WORK, "container")
    kelmo("container", "init", root)
    lo_result = os.path.join(WORK, "libreoffice-result.docx")
    # A corpus file with revisions from another program: its first
    # deletion accepted and the other rejected, in the window and by
    # LibreOffice.
    corpus_source = os.path.join(root, "Documents", CORPUS_NAME)
    shutil.copyfile(os.path.join(CORPUS, CORPUS_FILE), corpus_source)
    os.chmod(corpus_source, 0o600)
    corpus_result = os.path.join(WORK, "libreoffice-corpus-result.docx")
    with libreoffice.Session() as office:
        made = review.make_review_document(office, WORK, {".docx": review.FILTERS[".docx"]})[0]
        lo_text = libreoffice_result(office, made, lo_result)
        corpus_text = libreoffice_result(office, corpus_source, corpus_result)
    source = os.path.join(root, "Documents", NAME)
    add_comments(made, source)
    os.chmod(source, 0o600)
    top = kelmo("container", "browse", root, "--json")
    listing = kelmo("container", "browse", root, "Local Files", "--json")

    server, display = xvfb.start_xvfb("1280x1100x24")
    w = None
    try:
        w = Window(display, root)
        w.click(xvfb.PAD_OPEN_BUTTON)
        w.click(xvfb.browser_point("pad", row_centre(top, "Local Files")))
        w.click(xvfb.browser_point("pad", row_centre(listing, NAME[:-5])))
        # Page layout with markup: a bubble per deletion and comment.
        bubbles = w.wait_for(lambda vs: [v for v in vs if v["type"] == "TrackChangesViewPart"][3:] and True,
                             "four bubbles")
        w.still()
        bubbles = w.bubbles()
        kinds = sorted(b["text"].split(":")[0] for b in bubbles)
        if kinds != ["Comment", "Comment", "Deleted", "Deleted"]:
            fail("the bubbles shown are %r" % [b["text"] for b in bubbles])
        shot = same_as_golden(display)
        bubbles_drawn(shot, bubbles)
        print("opened with markup: %s" % [b["text"] for b in bubbles])
        review_one(w, "Deleted", 0, "Accept")
        review_one(w, "Deleted", 0, "Reject")
        review_one(w, "Comment", 0, "Delete")
        # The other comment's card closed by Escape: nothing deleted.
        left = [b for b in w.settled_bubbles() if b["text"].startswith("Comment")]
        if len(left) != 1:
            fail("after Delete the window shows %r" % [b["text"] for b in w.bubbles()])
        w.click((left[0]["x"] + 10, left[0]["y"] + 2))
        w.wait_for(lambda vs: [v for v in vs if v["type"] == "UISegmentedControl"], "the second comment's card")
        w.key("Escape")
        w.wait_for(lambda vs: not card_shown(vs) or None, "the card closed by Escape")
        w.save(source)
        saved = os.path.join(WORK, "saved.docx")
        shutil.copyfile(source, saved)
        # The corpus file in the same window: a bubble per deletion, the
        # first accepted and the other rejected through their cards, saved.
        w.key("ctrl+w")
        w.open_file(CORPUS_NAME[:-5])
        w.wait_for(lambda vs: [v for v in vs if v["type"] == "TrackChangesViewPart"
                               and v.get("text", "").startswith("Deleted")], "a deletion's bubble")
        w.still()
        deleted = [b["text"] for b in w.settled_bubbles() if b["text"].startswith("Deleted")]
        if len(deleted) != CORPUS_DELETIONS:
            fail("%s shows the bubbles %r" % (CORPUS_FILE, [b["text"] for b in w.bubbles()]))
        review_one(w, "Deleted", 0, "Accept")
        review_one(w, "Deleted", 0, "Reject")
        w.save(corpus_source)
        corpus_saved = os.path.join(WORK, "corpus-saved.docx")
        shutil.copyfile(corpus_source, corpus_saved)
    finally:
        if w:
            w.end()
        server.terminate()
        server.wait()

    ours, theirs = revisions(saved), revisions(lo_result)
    if ours != theirs:
        fail("the saved file's insertions and deletions %r, LibreOffice's own result's %r" % (ours, theirs))
    print("revisions left: %r" % ours)
    # python-docx reads no run inside a w:ins (the insertions left): its
    # text of both results, and the text with insertions against
    # LibreOffice's own.
    text = python_docx_text(saved)
    if text != python_docx_text(lo_result):
        fail("python-docx reads %r, in LibreOffice's result %r" % (text, python_docx_text(lo_result)))
    if shown_text(saved) != lo_text:
        fail("the saved text with its insertions is %r, LibreOffice's %r" % (shown_text(saved), lo_text))
    left = comment_texts(saved)
    if left != sorted(c[2] for c in COMMENTS[1:]):
        fail("the saved comments are %r; only %r was deleted" % (left, COMMENTS[0][2]))
    print("text as LibreOffice's; comments left: %r" % left)
    # The changes of text. LibreOffice writes a paragraph mark's insertion
    # as an empty run in a w:ins, and resolves the deleted paragraph's
    # mark with its text's deletion; the model reviews marks apart (accept
    # and reject all resolve them), so here they stay as they were.
    ours = [r for r in revisions(corpus_saved) if r[2]]
    theirs = [r for r in revisions(corpus_result) if r[2]]
    if ours != theirs:
        fail("%s saved: insertions and deletions %r, LibreOffice's %r" % (CORPUS_FILE, ours, theirs))
    if mark_revisions(corpus_saved) != mark_revisions(os.path.join(CORPUS, CORPUS_FILE)):
        fail("%s saved: the paragraph marks' revisions %r, the source's %r"
             % (CORPUS_FILE, mark_revisions(corpus_saved), mark_revisions(os.path.join(CORPUS, CORPUS_FILE))))
    if python_docx_text(corpus_saved) != python_docx_text(corpus_result):
        fail("%s saved: python-docx reads %r, in LibreOffice's result %r"
             % (CORPUS_FILE, python_docx_text(corpus_saved), python_docx_text(corpus_result)))
    if shown_text(corpus_saved) != corpus_text:
        fail("%s saved: the text with its insertions is %r, LibreOffice's %r"
             % (CORPUS_FILE, shown_text(corpus_saved), corpus_text))
    print("%s: accepted and rejected as LibreOffice's; revisions left: %r" % (CORPUS_FILE, ours))
    print("ok")


main()

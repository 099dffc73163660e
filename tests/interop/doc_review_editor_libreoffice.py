"""Accept all and reject all of the document editor against LibreOffice.

LibreOffice makes a review document through UNO: recording on, two
authors, insertions, deletions and a bold change, saved as DOCX and DOC. The editor (DocumentReviewPeer of DocumentEditorTests)
accepts all, and in a second screen rejects all, and saves each. Then:
our DOCX holds no w:ins, w:del, w:moveFrom or w:moveTo (lxml; format
changes, which the model does not review, are counted and shown), its
comments keep their count (none), and python-docx's text equals
LibreOffice's text after its own AcceptAllTrackChanges or
RejectAllTrackChanges of the same file; our DOC, read by LibreOffice,
holds no redline and reads the same text. The editor's recording over the
DOCX with the panel's author "Ann O'Neil & Co" (a word typed, characters
deleted) is listed by LibreOffice as an insertion and a deletion by that
author.

Usage: doc_review_editor_libreoffice.py TESTS WORKDIR
Prints one line per difference and the rate; exits 1 on any difference.
"""

import os
import subprocess
import sys
import zipfile

from lxml import etree
import docx

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
REVISIONS = ("ins", "del", "moveFrom", "moveTo")
# Format changes are not review objects of the model: accept and reject
# all leave them. Counted and shown, not failed.
PROPERTY_CHANGES = ("rPrChange", "pPrChange", "sectPrChange", "tblPrChange", "trPrChange", "tcPrChange")
FILTERS = {".docx": "MS Word 2007 XML", ".doc": "MS Word 97"}


def squeeze(text):
    return " ".join(text.split())


def set_author(office, given, surname):
    from com.sun.star.beans import PropertyValue

    provider = office.context.ServiceManager.createInstanceWithContext(
        "com.sun.star.configuration.ConfigurationProvider", office.context)
    node = PropertyValue()
    node.Name, node.Value = "nodepath", "/org.openoffice.UserProfile/Data"
    access = provider.createInstanceWithArguments("com.sun.star.configuration.ConfigurationUpdateAccess", (node,))
    access.setPropertyValue("givenname", given)
    access.setPropertyValue("sn", surname)
    access.commitChanges()


def make_review_document(office, work, filters=FILTERS):
    """The review document in each of the filters' formats (DOCX and DOC);
    their paths."""
    from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK

    set_author(office, "Ann", "First")
    doc = office.desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                              libreoffice.props(Hidden=True))
    text = doc.Text
    cursor = text.createTextCursor()
    lines = ["Alpha beta gamma delta.", "Epsilon zeta eta theta.", "Iota kappa lambda mu."]
    for i, line in enumerate(lines):
        text.insertString(cursor, line, False)
        if i + 1 < len(lines):
            text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)

    def word(paragraph, start, length):
        # The paragraphs afresh each time: an edit may replace them.
        c = text.createTextCursorByRange(list(iter_paragraphs(doc))[paragraph].getStart())
        c.goRight(start, False)
        c.goRight(length, True)
        return c

    # No comment: a comment put in through UNO ends this LibreOffice's
    # process (the corpus's comment.docx, made by LibreOffice, serves the
    # editor's own tests).
    doc.RecordChanges = True
    # Ann: an insertion and a deletion in the first paragraph.
    word(0, 6, 5).setString("")
    text.insertString(word(0, 0, 0), "Inserted ", False)
    set_author(office, "Bob", "Second")
    # Bob: bold in the second, a deletion and an insertion in the third.
    word(1, 8, 4).CharWeight = 150.0
    word(2, 5, 6).setString("")
    text.insertString(word(2, 0, 0), "Bob adds ", False)
    doc.RecordChanges = False
    paths = []
    for extension, name in filters.items():
        path = os.path.join(work, "review" + extension)
        doc.storeToURL("file://" + path, libreoffice.props(FilterName=name))
        paths.append(path)
    doc.close(True)
    return paths


def make_marks_document(office, work):
    """A DOC whose changes take paragraph marks: Ann's deletion across a
    paragraph break (joining two paragraphs when accepted) and Bob's
    inserted break (splitting one); its path."""
    from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK

    set_author(office, "Ann", "First")
    doc = office.desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                              libreoffice.props(Hidden=True))
    text = doc.Text
    cursor = text.createTextCursor()
    lines = ["Nu xi omicron.", "Pi rho sigma.", "Tau upsilon phi chi."]
    for i, line in enumerate(lines):
        text.insertString(cursor, line, False)
        if i + 1 < len(lines):
            text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
    doc.RecordChanges = True
    # "omicron." and the break after it, and "Pi ".
    c = text.createTextCursorByRange(list(iter_paragraphs(doc))[0].getStart())
    c.goRight(6, False)
    c.goRight(8 + 1 + 3, True)
    c.setString("")
    set_author(office, "Bob", "Second")
    c = text.createTextCursorByRange(list(iter_paragraphs(doc))[1].getStart())
    c.goRight(8, False)
    text.insertControlCharacter(c, PARAGRAPH_BREAK, False)
    doc.RecordChanges = False
    path = os.path.join(work, "marks.doc")
    doc.storeToURL("file://" + path, libreoffice.props(FilterName=FILTERS[".doc"]))
    doc.close(True)
    return path


def iter_paragraphs(doc):
    enumeration = doc.Text.createEnumeration()
    while enumeration.hasMoreElements():
        yield enumeration.nextElement()


def office_read(office, path, command=None):
    """LibreOffice's text of PATH (after COMMAND), its insertions and
    deletions, comments and other redlines (format changes)."""
    doc = office.load(path)
    try:
        if command:
            helper = office.context.ServiceManager.createInstanceWithContext("com.sun.star.frame.DispatchHelper",
                                                                             office.context)
            helper.executeDispatch(doc.getCurrentController().getFrame(), command, "", 0, ())
        redlines = doc.getRedlines().createEnumeration()
        count = formats = 0
        while redlines.hasMoreElements():
            kind = redlines.nextElement().getPropertyValue("RedlineType")
            if kind in ("Insert", "Delete"):
                count += 1
            else:
                formats += 1
        fields = doc.getTextFields().createEnumeration()
        comments = 0
        while fields.hasMoreElements():
            if fields.nextElement().supportsService("com.sun.star.text.textfield.Annotation"):
                comments += 1
        return squeeze(doc.Text.getString()), count, comments, formats
    finally:
        doc.close(True)


RECORDING_AUTHOR = "Ann O'Neil & Co"


def office_authors(office, path):
    """The set of (kind, author) of the file's redlines as LibreOffice
    lists them."""
    doc = office.load(path)
    try:
        found = set()
        redlines = doc.getRedlines().createEnumeration()
        while redlines.hasMoreElements():
            redline = redlines.nextElement()
            found.add((redline.getPropertyValue("RedlineType"), redline.getPropertyValue("RedlineAuthor")))
        return found
    finally:
        doc.close(True)


def office_changes(office, path):
    """LibreOffice's text of PATH with its changes shown, and each
    insertion and deletion as (kind, author, text), sorted."""
    doc = office.load(path)
    try:
        found = []
        redlines = doc.getRedlines().createEnumeration()
        while redlines.hasMoreElements():
            redline = redlines.nextElement()
            kind = redline.getPropertyValue("RedlineType")
            if kind in ("Insert", "Delete"):
                cursor = doc.Text.createTextCursorByRange(redline.getPropertyValue("RedlineStart"))
                cursor.gotoRange(redline.getPropertyValue("RedlineEnd"), True)
                found.append((kind, redline.getPropertyValue("RedlineAuthor"), cursor.getString()))
        return squeeze(doc.Text.getString()), sorted(found)
    finally:
        doc.close(True)


def docx_changes(path):
    """Each w:ins and w:del of the body's runs and paragraph marks as
    (kind, author, text), sorted."""
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml"))
    found = []
    for tag in ("ins", "del"):
        for e in body.iter(W + tag):
            text = "".join(t.text or "" for t in e.iter(W + "t", W + "delText"))
            found.append((tag, e.get(W + "author"), e.getparent().tag == W + "rPr", text))
    return sorted(found)


def docx_read(path):
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml"))
        names = z.namelist()
        comments = etree.fromstring(z.read("word/comments.xml")) if "word/comments.xml" in names else None
    left = {tag: len(body.findall(".//" + W + tag)) for tag in REVISIONS}
    formats = sum(len(body.findall(".//" + W + tag)) for tag in PROPERTY_CHANGES)
    count = 0 if comments is None else len(comments.findall(W + "comment"))
    text = squeeze(" ".join(p.text for p in docx.Document(path).paragraphs))
    return text, left, count, formats


def main(argv):
    tests, work = argv[1], argv[2]
    differences = []
    notes = []
    checked = 0
    with libreoffice.Session() as office:
        sources = make_review_document(office, work) + [make_marks_document(office, work)]
        run = subprocess.run([tests, "--gtest_filter=DocumentReviewPeer.*", "--gtest_brief=1"],
                             env=dict(os.environ, KELMO_REVIEW_PEER_DIR=work, TMPDIR=work),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240)
        if run.returncode != 0:
            print(run.stdout[-3000:])
            print("the editor's accept and reject failed")
            return 1
        for source in sources:
            base, extension = os.path.splitext(source)
            _, source_redlines, source_comments, _ = office_read(office, source)
            # review: two insertions, two deletions; marks: a deletion and an
            # insertion, LibreOffice's deletion split at the break.
            expected = 3 if os.path.basename(base) == "marks" else 4
            if source_redlines != expected:
                differences.append(f"{source}: LibreOffice reads {source_redlines} insertions and deletions")
            for mode, command in (("accept", ".uno:AcceptAllTrackedChanges"), ("reject", ".uno:RejectAllTrackedChanges")):
                checked += 1
                ours = f"{base}.{mode}{extension}"
                peer_text, _, _, _ = office_read(office, source, command)
                name = os.path.basename(ours)
                if extension == ".docx":
                    text, left, comments, formats = docx_read(ours)
                    for tag, count in left.items():
                        if count:
                            differences.append(f"{name}: {count} w:{tag} left")
                else:
                    text, redlines, comments, formats = office_read(office, ours)
                    if redlines:
                        differences.append(f"{name}: LibreOffice reads {redlines} redlines")
                if formats:
                    notes.append(f"{name}: {formats} format changes left (not review objects)")
                if comments != source_comments:
                    differences.append(f"{name}: {comments} comments, the source has {source_comments}")
                if text != peer_text:
                    differences.append(f"{name}: text {text!r}, LibreOffice's {peer_text!r}")
                # One undo gave every change back: the same insertions and
                # deletions (lxml for DOCX, LibreOffice for DOC), the same text.
                undone = f"{base}.{mode}-undone{extension}"
                checked += 1
                if extension == ".docx":
                    if docx_changes(undone) != docx_changes(source):
                        differences.append(f"{os.path.basename(undone)}: changes {docx_changes(undone)!r}, "
                                           f"the source's {docx_changes(source)!r}")
                else:
                    back, theirs = office_changes(office, undone), office_changes(office, source)
                    if back != theirs:
                        differences.append(f"{os.path.basename(undone)}: LibreOffice reads {back!r}, "
                                           f"in the source {theirs!r}")
        # The editor's recording with the panel's author, as LibreOffice
        # lists it: an insertion and a deletion by that name.
        recorded = os.path.join(work, "review.recorded.docx")
        authors = office_authors(office, recorded)
        print("review.recorded.docx: LibreOffice lists %s" % sorted(authors))
        for kind in ("Insert", "Delete"):
            if (kind, RECORDING_AUTHOR) not in authors:
                differences.append(f"review.recorded.docx: LibreOffice lists no {kind} by {RECORDING_AUTHOR!r}: "
                                   f"{sorted(authors)}")
    for line in differences:
        print(line)
    for line in notes:
        print("NOTE", line)
    files = len({line.split(":")[0] for line in differences})
    print(f"{checked - files} of {checked} saved files as LibreOffice's own accept or reject")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

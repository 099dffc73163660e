"""The main story of `kelmo dump FILE.doc glyphs` against LibreOffice's
reading of every DOC file of the corpus.

LibreOffice converts each DOC file to DOCX (a protected file after
msoffcrypto-tool's decryption, and the plain file `kelmo decrypt` writes);
the paragraphs of its word/document.xml body (table cells, nested ones too,
in order; text boxes and fallbacks left out) give w:t, w:delText, tab, break,
non-breaking hyphen and w:sym text. Both sides are normalised (NFC, U+FFFC
removed, U+2011 as "-", each run of white space one space, trimmed, empty
paragraphs dropped) and the lists must be equal; so must the footnotes,
endnotes (separators left out) and comments, while the text boxes
(w:txbxContent) and the headers and footers (each of LibreOffice's
paragraphs among our header story's) are reported. Word 6.0/95 files must be
refused with their version, the workbook named as one, the protected file
without a known password must give status 3 without a password and 5 with a
wrong one, and the fuzzed file must open or fail with one line. The same
conversions serve the checks of the word-processing model
(doc_model_checks.py).

Usage: doc_text_libreoffice.py KELMO CORPUS_DIR WORKDIR
Prints one line per difference and the rate; exits 1 on any unexpected one.
"""

import os
import re
import shutil
import subprocess
import sys
import unicodedata
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import corpus_manifest  # noqa: E402
import doc_model_checks  # noqa: E402
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"

# Where LibreOffice's reading differs from the file's own text, by file.
KNOWN = {
    "poi/document/53446.doc": "LibreOffice drops insertions whose revision mark has the operand 0x81",
    "poi/document/test.doc": "LibreOffice joins a drop-cap paragraph to the next one",
    "poi/hpsf/TestSectionDictionary.doc": "LibreOffice recomputes a FILENAME field's result",
}
WORD6 = ["52117", "57843", "Bug50955", "Bug60942b", "Word6_sections", "APRIL.DOC", "word95err",
         "hpsf/TestBug52117", "TestInvertedClassID", "TestMickey"]
WORKBOOK = "poi/hpsf/TestRobert_Flaherty.doc"
NO_PASSWORD = "poi/document/PasswordProtected.doc"
# A fuzzed file whose formatting pages are damaged beyond reading.
DAMAGED = "poi/document/clusterfuzz-testcase-minimized-POIHWPFFuzzer-6610789829836800.doc"


def normalise(texts):
    out = []
    for text in texts:
        text = unicodedata.normalize("NFC", text).replace("\ufffc", "").replace("\u2011", "-")
        text = re.sub(r"[ \t\n\r\x0b\x0c]+", " ", text).strip()
        if text:
            out.append(text)
    return out


def libreoffice_paragraphs(docx):
    with zipfile.ZipFile(docx) as package:
        root = etree.fromstring(package.read("word/document.xml"))
    return libreoffice_paragraphs_of(root.find("{%s}body" % W))


def libreoffice_paragraphs_of(body):
    paragraphs = []

    def walk(element):
        for child in element:
            tag = child.tag
            if tag == "{%s}txbxContent" % W or tag == "{%s}Fallback" % MC:
                continue
            if tag == "{%s}p" % W:
                paragraphs.append(paragraph_text(child))
            else:
                walk(child)

    def paragraph_text(p):
        parts = []

        def inner(element):
            for child in element:
                tag = child.tag
                if tag == "{%s}txbxContent" % W or tag == "{%s}Fallback" % MC:
                    continue
                if tag in ("{%s}t" % W, "{%s}delText" % W):
                    parts.append(child.text or "")
                elif tag == "{%s}tab" % W:
                    parts.append("\t")
                elif tag in ("{%s}br" % W, "{%s}cr" % W):
                    parts.append("\n")
                elif tag == "{%s}noBreakHyphen" % W:
                    parts.append("-")
                elif tag == "{%s}sym" % W:
                    code = child.get("{%s}char" % W)
                    if code:
                        value = int(code, 16)
                        # Symbol-font codes may be given in the private area.
                        parts.append(chr(value))
                elif tag == "{%s}p" % W:
                    continue
                else:
                    inner(child)
        inner(p)
        return "".join(parts)

    walk(body)
    return paragraphs


def part_paragraphs(docx, part, element, skip_types=()):
    """Paragraphs of each ELEMENT (w:footnote...) of PART, in order."""
    with zipfile.ZipFile(docx) as package:
        if part not in package.namelist():
            return []
        root = etree.fromstring(package.read(part))
    out = []
    for item in root.iter("{%s}%s" % (W, element)):
        if item.get("{%s}type" % W) in skip_types:
            continue
        out += [t for t in text_of_paragraphs(item)]
    return out


def text_of_paragraphs(element):
    wrapper = etree.Element("{%s}body" % W)
    wrapper.append(etree.fromstring(etree.tostring(element)))
    return libreoffice_paragraphs_of(wrapper)


def textbox_paragraphs(docx):
    with zipfile.ZipFile(docx) as package:
        root = etree.fromstring(package.read("word/document.xml"))
    out = []
    for box in root.iter("{%s}txbxContent" % W):
        if any(a.tag == "{%s}Fallback" % MC for a in box.iterancestors()):
            continue
        # The box's own children: the body walk leaves text box content out.
        for child in box:
            out += text_of_paragraphs(child)
    return out


def header_paragraphs(docx):
    with zipfile.ZipFile(docx) as package:
        names = [n for n in package.namelist() if re.match(r"word/(header|footer)\d*\.xml$", n)]
        roots = [etree.fromstring(package.read(n)) for n in sorted(names)]
    out = []
    for root in roots:
        out += libreoffice_paragraphs_of(root)
    return out


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "t":
                out.append("\t"); i += 2; continue
            if n == "n":
                out.append("\n"); i += 2; continue
            if n == "\\":
                out.append("\\"); i += 2; continue
            if n == "x":
                m = re.match(r"[0-9A-F]{2,4}", text[i + 2:i + 6])
                digits = m.group(0) if m else ""
                if len(digits) == 4 and not (0xD800 <= int(digits, 16) <= 0xDFFF):
                    digits = digits[:2]
                out.append(chr(int(digits, 16)) if digits else ""); i += 2 + len(digits); continue
        out.append(c)
        i += 1
    return "".join(out)


# The dumps of files without a password run in one batch.
SESSION = None


def kelmo_glyphs(kelmo, path, password=None):
    global SESSION
    if password is None:
        if SESSION is None:
            SESSION = kelmo_check.Session(kelmo)
        run = SESSION.run("dump", path, "glyphs", timeout=120)
        return run.returncode, run.stdout.decode("utf-8"), run.stderr.decode("utf-8", "replace")
    env = dict(os.environ)
    env.pop("KELMO_PASSWORD", None)
    if password is not None:
        env["KELMO_PASSWORD"] = password
    run = subprocess.run([kelmo, "dump", path, "glyphs"], capture_output=True, env=env, timeout=120,
                         stdin=subprocess.DEVNULL)
    return run.returncode, run.stdout.decode("utf-8"), run.stderr.decode("utf-8", "replace")


def main_story(glyphs, story="main"):
    texts = []
    for line in glyphs.split("\n"):
        if line.startswith(story + "\t"):
            texts.append(unescape(line.split("\t", 4)[4]))
    return texts


def other_stories(glyphs, docx):
    """(story, ours, LibreOffice's, equal) for the stories beside the main one."""
    separators = ("separator", "continuationSeparator", "continuationNotice")
    pairs = [
        ("footnotes", part_paragraphs(docx, "word/footnotes.xml", "footnote", separators)),
        ("endnotes", part_paragraphs(docx, "word/endnotes.xml", "endnote", separators)),
        ("comments", part_paragraphs(docx, "word/comments.xml", "comment")),
        ("textboxes", textbox_paragraphs(docx)),
    ]
    out = []
    for story, theirs in pairs:
        ours, theirs = normalise(main_story(glyphs, story)), normalise(theirs)
        out.append((story, ours, theirs, ours == theirs))
    ours = normalise(main_story(glyphs, "headers"))
    theirs = normalise(header_paragraphs(docx))
    out.append(("headers", ours, theirs, all(t in ours for t in theirs)))
    return out


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    rows = [r for r in corpus_manifest.rows(corpus) if r["format"] == "doc"]
    failures = []
    notes = []
    compare = []  # (relative path, kelmo input, libreoffice input, password)
    decrypted_pairs = []  # (relative path, msoffcrypto-tool's plain file, kelmo's)
    os.makedirs(os.path.join(work, "in"), exist_ok=True)
    for index, row in enumerate(rows):
        rel = row["path"]
        path = corpus_manifest.file_path(corpus, row)
        if any(w in rel for w in WORD6):
            status, _, err = kelmo_glyphs(kelmo, path)
            if status != 1 or "Word 6.0/95 document (nFib" not in err:
                failures.append("%s: expected the Word 6.0/95 refusal, got status %d: %s" % (rel, status, err.strip()))
            continue
        if rel == WORKBOOK:
            status, _, err = kelmo_glyphs(kelmo, path)
            if status != 1 or "workbook" not in err:
                failures.append("%s: expected to be named a workbook, got status %d: %s" % (rel, status, err.strip()))
            continue
        if rel == NO_PASSWORD:
            for password, expected in ((None, 3), ("not the password", 5)):
                status, _, err = kelmo_glyphs(kelmo, path, password)
                if status != expected:
                    failures.append("%s: expected status %d with password %r, got %d: %s"
                                    % (rel, expected, password, status, err.strip()))
            continue
        if rel == DAMAGED:
            status, out, err = kelmo_glyphs(kelmo, path)
            if status not in (0, 1) or (status == 1 and len(err.strip().split("\n")) != 1):
                failures.append("%s: a malformed file must open or fail with one line: status %d: %s"
                                % (rel, status, err.strip()))
            else:
                notes.append("%s: %s" % (rel, "opens" if status == 0 else err.strip()))
            continue
        target = os.path.join(work, "in", "%03d_%s" % (index, os.path.basename(rel)))
        password = row["password"] or None
        if row["encrypted"] == "yes":
            plain = subprocess.run(["/usr/bin/python3", "-m", "msoffcrypto", "-p", password, path, target],
                                   capture_output=True)
            if plain.returncode != 0:
                failures.append("%s: msoffcrypto-tool could not decrypt it" % rel)
                continue
        else:
            shutil.copyfile(path, target)
        compare.append((rel, path, target, password))
        if row["encrypted"] == "yes":
            # kelmo decrypt's plain file must read in LibreOffice as msoffcrypto-tool's does.
            ours = os.path.join(work, "in", "%03d_kelmo_%s" % (index, os.path.basename(rel)))
            env = dict(os.environ, KELMO_PASSWORD=password)
            decrypted = subprocess.run([kelmo, "decrypt", path, ours], capture_output=True, env=env,
                                       stdin=subprocess.DEVNULL)
            if decrypted.returncode != 0:
                failures.append("%s: kelmo decrypt failed: %s" % (rel, decrypted.stderr.decode().strip()))
            else:
                decrypted_pairs.append((rel, target, ours))
    outputs = libreoffice.convert([c[2] for c in compare] + [d[2] for d in decrypted_pairs], "docx",
                                  os.path.join(work, "out"),
                                  timeout=float(os.environ.get("KELMO_LIBREOFFICE_TIMEOUT", "600")), missing_ok=True)
    agree = 0
    story_agree, story_differences = {}, []
    glyph_stories = {}
    for rel, path, target, password in compare:
        status, out, err = kelmo_glyphs(kelmo, path, password)
        if status != 0:
            failures.append("%s: kelmo failed (status %d): %s" % (rel, status, err.strip()))
            continue
        glyph_stories[rel] = main_story(out)
        docx = outputs.get(os.path.abspath(target))
        if not docx:
            failures.append("%s: LibreOffice wrote no DOCX" % rel)
            continue
        for story, a, b, equal in other_stories(out, docx):
            if not equal:
                line = "%s %s: ours %d paragraphs %r, LibreOffice %d %r" % (rel, story, len(a), a[:2], len(b), b[:2])
                # Notes, endnotes and comments must agree; LibreOffice
                # computes page, date and file-name fields of headers
                # afresh and writes some text boxes without their text.
                if story in ("footnotes", "endnotes", "comments"):
                    failures.append(line)
                else:
                    story_differences.append(line)
            elif a or b:
                story_agree[story] = story_agree.get(story, 0) + 1
        ours = normalise(main_story(out))
        theirs = normalise(libreoffice_paragraphs(docx))
        if ours == theirs:
            agree += 1
            if rel in KNOWN:
                failures.append("%s: now agrees with LibreOffice; drop it from the known differences" % rel)
            continue
        first = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
        detail = "%d vs %d paragraphs; first difference at %d: ours %r, LibreOffice %r" % (
            len(ours), len(theirs), first, ours[first][:80] if first < len(ours) else None,
            theirs[first][:80] if first < len(theirs) else None)
        if rel in KNOWN:
            notes.append("%s: differs as known (%s): %s" % (rel, KNOWN[rel], detail))
            agree += 1
        else:
            failures.append("%s: %s" % (rel, detail))
    for rel, theirs, ours in decrypted_pairs:
        a, b = outputs.get(os.path.abspath(theirs)), outputs.get(os.path.abspath(ours))
        if not a or not b or libreoffice_paragraphs(a) != libreoffice_paragraphs(b):
            failures.append("%s: LibreOffice reads kelmo decrypt's file otherwise than msoffcrypto-tool's" % rel)
        else:
            notes.append("%s: LibreOffice reads kelmo decrypt's file as msoffcrypto-tool's" % rel)
    model = doc_model_checks.run(kelmo, compare, outputs, glyph_stories, work, normalise, failures, notes)
    for note in notes:
        print("note: " + note)
    for line in story_differences:
        print("story (reported): " + line)
    print("other stories that agree: %s" % ", ".join("%s %d" % kv for kv in sorted(story_agree.items())))
    for failure in failures:
        print("FAIL: " + failure)
    for line in model:
        print(line)
    print("%d of %d DOC files agree with LibreOffice (%d known differences kept)"
          % (agree, len(compare), len(KNOWN)))
    if SESSION is not None:
        SESSION.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

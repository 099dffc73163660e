"""The word-processing model of DOC files against LibreOffice's DOCX of them,
sharing doc_text_libreoffice.py's one conversion.

For each DOC file (protected ones with their passwords), one
`kelmo batch` runs `text`, `text --original`, `text --json` and `convert`
to DOCX, and a second one reads the converted files back with `text --json`:

- `text` equals LibreOffice's body paragraphs without w:delText (deleted
  text is left out of the model's text); `text --original` equals them with
  w:delText and without the w:ins runs;
- for a file without tracked changes, `text` equals the main story of
  `dump glyphs` (the record-level reading);
- `convert FILE OUT.docx` writes a file whose `text --json` is the DOC's,
  and which LibreOffice reads as it reads the DOC file (its body
  paragraphs, deleted text out), but for the known differences
  (CONVERTED_KNOWN);
- the notes of `dump tree` and the comments of `text --json` (author,
  date, text, and the initials the converted DOCX carries) against
  LibreOffice's footnotes, endnotes and comments parts, reported as rates
  with the files that differ; the converted DOCX's comments must read back
  with the DOC's authors, initials and texts;
- each section's six header and footer slots of `dump tree` against
  python-docx's sections of LibreOffice's DOCX, as pages show them (a slot
  taken from the section before has its text), reported as a rate with
  the files that differ (LibreOffice computes page, date and file-name
  fields afresh and makes a framed paragraph a text box);
- the `"tables"` of `text --json` must equal python-docx's cells of
  LibreOffice's DOCX, but for the known differences (TABLES_KNOWN);
- the body paragraphs that start a page (a page break, or page break
  before, their own or their style's) must be as many in the converted
  DOCX as in LibreOffice's.

All lists are normalised as the glyph check does.
"""

import json
import os
import re
import unicodedata
import zipfile

from lxml import etree

import kelmo_check

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"

# Where LibreOffice's reading differs from the file's own text, by file.
KNOWN = {
    "poi/document/53446.doc": "LibreOffice drops insertions whose revision mark has the operand 0x81",
    "poi/document/test.doc": "LibreOffice joins a drop-cap paragraph to the next one",
    "poi/hpsf/TestSectionDictionary.doc": "LibreOffice recomputes a FILENAME field's result",
}

# Where python-docx's cells of LibreOffice's DOCX differ from the file's
# table, by file.
TABLES_KNOWN = {
    "poi/document/Bug53380_3.doc": "the first three rows of the third table have two cells and end 50 twips short of "
                                   "the three-column grid; LibreOffice pads each with an empty 50-twip cell",
    "poi/document/ProblemExtracting.doc": "LibreOffice writes a last cell covering two grid columns (1626 + 14 twips) "
                                          "with gridSpan 1, so python-docx lays its rows a column short",
    "poi/hpsf/TestSectionDictionary.doc": "LibreOffice recomputes a FILENAME field's result in a cell",
}

# Where LibreOffice reads the DOCX that convert wrote otherwise than the
# DOC file, by file: its reading of the DOC file differs (KNOWN), or its
# DOCX import does.
# test.doc's drop cap travels to the DOCX written from it, which LibreOffice
# then joins to the next paragraph as it does reading the DOC.
CONVERTED_KNOWN = dict({k: v for k, v in KNOWN.items() if k != "poi/document/test.doc"}, **{
    "poi/document/MarkAuthorsTable.doc": "LibreOffice's DOCX import takes a deletion whose text is inserted elsewhere "
                                         "for a move and writes the moved text as w:t; its own DOCX of the file reads "
                                         "so too",
})

# LibreOffice writes a comment without a date (a zero DTTM) with this
# date, which names no day; it is read as no date.
LIBREOFFICE_NO_DATE = "0-00-00T00:00:00Z"


def paragraph_text(p, original=False):
    """A paragraph's text as the body reading gives it."""
    parts = []

    def inner(element):
        for child in element:
            tag = child.tag
            if tag in ("{%s}txbxContent" % W, "{%s}Fallback" % MC, "{%s}p" % W):
                continue
            if tag == "{%s}ins" % W and original:
                continue
            if tag == "{%s}t" % W or (tag == "{%s}delText" % W and original):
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
                    parts.append(chr(int(code, 16)))
            else:
                inner(child)

    inner(p)
    return "".join(parts)


def body_paragraphs(root, original):
    """The body's paragraphs in order, table cells in place; deleted text
    in only for the original, inserted runs out of it."""
    body = root.find("{%s}body" % W)
    paragraphs = []

    def text_of(p):
        return paragraph_text(p, original)

    def walk(element):
        for child in element:
            if child.tag in ("{%s}txbxContent" % W, "{%s}Fallback" % MC):
                continue
            if child.tag == "{%s}p" % W:
                paragraphs.append(text_of(child))
            else:
                walk(child)

    if body is not None:
        walk(body)
    return paragraphs



def without_boxes(lines, boxes):
    """The lines with each text box's run of lines taken out, in order: a
    box's lines follow its anchor's, so each run is looked for from where
    the last one was found."""
    out, at = list(lines), 0
    for box in boxes:
        run = [line.replace("\u2028", " ").replace("\n", " ") for line in box.get("paragraphs", [])]
        if not run:
            continue
        for start in range(at, len(out) - len(run) + 1):
            if out[start:start + len(run)] == run:
                del out[start:start + len(run)]
                at = start
                break
    return out

def has_revisions(root):
    return root.find(".//{%s}ins" % W) is not None or root.find(".//{%s}del" % W) is not None


def docx_tables(docx):
    """python-docx's cells of each table (spanned and merged cells
    repeated), each cell's text its own paragraphs' as the body reading
    gives them: python-docx's own cell text leaves out hyperlinks and
    non-breaking hyphens."""
    import docx as python_docx
    document = python_docx.Document(docx)

    def text(cell):
        return "\n".join(paragraph_text(p) for p in cell._tc.iterchildren("{%s}p" % W))

    return [[[text(c) for c in r.cells] for r in t.rows] for t in document.tables]


def unquote(text):
    """A value of `dump tree` (its escapes undone)."""
    out, i = [], 0
    simple = {"t": "\t", "n": "\n", "r": "\r", '"': '"', "\\": "\\", "a": "\a", "b": "\b", "v": "\v", "f": "\f"}
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n in simple:
                out.append(simple[n]); i += 2; continue
            m = re.match(r"[0-7]{1,3}", text[i + 1:i + 4])
            if m:
                out.append(chr(int(m.group(0), 8))); i += 1 + len(m.group(0)); continue
        out.append(text[i]); i += 1
    return "".join(out)


def tree_notes(tree):
    """(kind, text) of each note in `dump tree`, in order."""
    out = []
    for line in tree.split("\n"):
        m = re.match(r'\s*FootEndNote .* kind=(\w+) .* text="(.*)"$', line)
        if m:
            out.append((m.group(1), unquote(m.group(2))))
    return out


SLOTS = ("default-header", "first-header", "even-header", "default-footer", "first-footer", "even-footer")


def tree_slots(tree):
    """Per section of `dump tree`, each of the six header and footer slots'
    text (its paragraphs joined by a space), None for a slot the section
    takes from the one before."""
    sections = []
    slot, depth_of_slot, paragraph = None, 0, None
    for line in tree.split("\n"):
        if not line.strip():
            continue
        depth = (len(line) - len(line.lstrip(" "))) // 2
        kind = line.split()[0]
        if slot is not None and depth <= depth_of_slot:
            slot = None
        if kind == "Section1" and depth == 1:
            sections.append(dict.fromkeys(SLOTS))
            sections[-1]["first-page"] = " first-page=1" in line
        elif kind == "HeaderFooter1" and sections:
            m = re.search(r"slot=([\w-]+)$", line)
            if m and m.group(1) in SLOTS:
                slot, depth_of_slot = m.group(1), depth
                sections[-1][slot] = []
        elif slot is not None and kind == "Paragraph1":
            paragraph = []
            sections[-1][slot].append(paragraph)
        elif slot is not None and kind == "TextRun" and paragraph is not None:
            m = re.match(r'\s*TextRun \d+ \d+ \d+ "((?:[^"\\]|\\.)*)"', line)
            if m:
                paragraph.append(unquote(m.group(1)))
    return [{k: (v if k == "first-page" or v is None else squash(" ".join("".join(p) for p in v)))
             for k, v in section.items()} for section in sections]


def docx_slots(docx):
    """The same of python-docx's sections of a DOCX: None where
    is_linked_to_previous."""
    import docx as python_docx
    document = python_docx.Document(docx)
    out = []
    for section in document.sections:
        slots = {"first-page": section.different_first_page_header_footer}
        for name, part in (("default-header", section.header), ("first-header", section.first_page_header),
                           ("even-header", section.even_page_header), ("default-footer", section.footer),
                           ("first-footer", section.first_page_footer), ("even-footer", section.even_page_footer)):
            if part.is_linked_to_previous:
                slots[name] = None
                continue
            texts = []

            def walk(element):
                for child in element:
                    if child.tag in ("{%s}txbxContent" % W, "{%s}Fallback" % MC):
                        continue
                    if child.tag == "{%s}p" % W:
                        texts.append(paragraph_text(child))
                    else:
                        walk(child)

            walk(part._element)
            slots[name] = squash(" ".join(texts))
        out.append(slots)
    return out


def shown_slots(ours, theirs, even):
    """Each section's slots as pages show them: a slot taken from the
    section before has its text, none before the first is empty, first-page
    slots only where a side gives the section its own first page, even-page
    slots only with even and odd pages told apart."""
    out = []
    for sections in (ours, theirs):
        shown, before = [], dict.fromkeys(SLOTS, "")
        for index, section in enumerate(sections):
            first = section.get("first-page") or (index < len(ours) and ours[index].get("first-page")) or (
                index < len(theirs) and theirs[index].get("first-page"))
            now = {slot: before[slot] if section[slot] is None else section[slot] for slot in SLOTS}
            shown.append({slot: now[slot] for slot in SLOTS
                          if (first or not slot.startswith("first")) and (even or not slot.startswith("even"))})
            before = now
        out.append(shown)
    return out


def even_and_odd(package):
    if "word/settings.xml" not in package.namelist():
        return False
    root = etree.fromstring(package.read("word/settings.xml"))
    flag = root.find("{%s}evenAndOddHeaders" % W)
    return flag is not None and flag.get("{%s}val" % W) not in ("0", "false", "off")


def slot_difference(ours, theirs):
    if len(ours) != len(theirs):
        return "%d sections, LibreOffice %d" % (len(ours), len(theirs))
    for index, (a, b) in enumerate(zip(ours, theirs)):
        for slot in SLOTS:
            if a.get(slot) != b.get(slot):
                return "section %d %s: ours %r, LibreOffice %r" % (
                    index + 1, slot, (a.get(slot) or "")[:60], (b.get(slot) or "")[:60])
    return "equal"


def has_notes(docx):
    import zipfile
    with zipfile.ZipFile(docx) as package:
        return any(docx_notes(package, kind) for kind in ("footnote", "endnote"))


def docx_notes(package, kind):
    name = "word/%ss.xml" % kind
    if name not in package.namelist():
        return []
    root = etree.fromstring(package.read(name))
    out = []
    for note in root.iterchildren("{%s}%s" % (W, kind)):
        if note.get("{%s}type" % W) in ("separator", "continuationSeparator", "continuationNotice"):
            continue
        out.append("\n".join(paragraph_text(p) for p in note.iter("{%s}p" % W)))
    return out


def docx_comments(package):
    if "word/comments.xml" not in package.namelist():
        return []
    root = etree.fromstring(package.read("word/comments.xml"))
    out = []
    for comment in root.iterchildren("{%s}comment" % W):
        text = "\n".join(paragraph_text(p) for p in comment.iter("{%s}p" % W))
        date = comment.get("{%s}date" % W) or ""
        if date == LIBREOFFICE_NO_DATE:
            date = ""
        out.append((comment.get("{%s}author" % W) or "", comment.get("{%s}initials" % W) or "", date[:19],
                    squash(text)))
    return out


# Where our labels are known to differ, by file (reported, not failed).
LABELS_KNOWN = {}
LIST_FILES = ["Lists.doc", "simple-list.doc", "lists-margins.doc", "ListEntryNoListTable.doc", "Bug52311.doc"]


def label_lines(text):
    """Lines trimmed, empty ones dropped, a one-character label that is no
    letter or digit written as a bullet."""
    out = []
    for line in text.replace("\u2028", " ").split("\n"):
        line = re.sub(r"[ \t\r\x0b\x0c]+", " ", unicodedata.normalize("NFC", line).replace("\ufffc", "")).strip()
        if not line:
            continue
        if len(line) >= 2 and line[1] == " " and not line[0].isalnum():
            line = "\u2022" + line[1:]
        elif len(line) == 1 and not line.isalnum():
            line = "\u2022"
        out.append(line)
    return out


def check_labels(kelmo, compare, work, failures, notes):
    """text --labels of the list files against LibreOffice's text export."""
    import libreoffice
    chosen = [(rel, path, target) for rel, path, target, password in compare if os.path.basename(rel) in LIST_FILES]
    if not chosen:
        return "labels: no list files"
    outputs = libreoffice.convert([c[2] for c in chosen], "txt:Text (encoded):UTF8", os.path.join(work, "labels"),
                                  missing_ok=True)
    results = kelmo_check.batch(kelmo, [["text", "--labels", c[1]] for c in chosen])
    agree = 0
    for (rel, path, target), result in zip(chosen, results):
        out = outputs.get(os.path.abspath(target))
        if not out:
            failures.append("%s: LibreOffice wrote no text" % rel)
            continue
        with open(out, encoding="utf-8-sig", errors="replace") as f:
            theirs = label_lines(f.read())
        ours = label_lines(result.stdout.decode("utf-8", "replace"))
        if ours == theirs:
            agree += 1
        else:
            first = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
            line = "%s: text --labels: %d vs %d lines; first difference at %d: ours %r, LibreOffice %r" % (
                rel, len(ours), len(theirs), first, ours[first] if first < len(ours) else None,
                theirs[first] if first < len(theirs) else None)
            if rel in LABELS_KNOWN:
                notes.append("%s (known: %s)" % (line, LABELS_KNOWN[rel]))
            else:
                failures.append(line)
    return "labels: %d of %d list files agree with LibreOffice's text export" % (agree, len(chosen))


def check_converted_in_libreoffice(order, outputs, work, normalise, failures, notes):
    """LibreOffice's reading of each DOCX that convert wrote against its
    reading of the DOC file: the body's paragraphs, deleted text out."""
    import libreoffice
    import zipfile
    chosen = [(rel, converted, outputs.get(os.path.abspath(target))) for rel, target, converted, _ in order
              if os.path.exists(converted) and outputs.get(os.path.abspath(target))]
    if not chosen:
        return "convert to DOCX read by LibreOffice: no converted files"
    reread = libreoffice.convert([c[1] for c in chosen], "docx", os.path.join(work, "reread"), missing_ok=True)
    agree = 0
    for rel, converted, docx in chosen:
        out = reread.get(os.path.abspath(converted))
        if not out:
            failures.append("%s: LibreOffice could not read the converted DOCX" % rel)
            continue
        with zipfile.ZipFile(docx) as a, zipfile.ZipFile(out) as b:
            theirs = normalise(body_paragraphs(etree.fromstring(a.read("word/document.xml")), False))
            ours = normalise(body_paragraphs(etree.fromstring(b.read("word/document.xml")), False))
        if ours == theirs:
            agree += 1
            if rel in CONVERTED_KNOWN:
                failures.append("%s: LibreOffice now reads the converted DOCX as the DOC file; drop it from the "
                                "known differences" % rel)
            continue
        first = next((i for i, (x, y) in enumerate(zip(ours, theirs)) if x != y), min(len(ours), len(theirs)))
        line = "%s: LibreOffice reads the converted DOCX otherwise: %d vs %d paragraphs; first difference at %d: " \
               "converted %r, DOC %r" % (rel, len(ours), len(theirs), first,
                                         ours[first][:80] if first < len(ours) else None,
                                         theirs[first][:80] if first < len(theirs) else None)
        if rel in CONVERTED_KNOWN:
            agree += 1
            notes.append("%s (known: %s)" % (line, CONVERTED_KNOWN[rel]))
        else:
            failures.append(line)
    return "convert to DOCX read by LibreOffice as the DOC file: %d of %d (%d known differences)" % (
        agree, len(chosen), len(CONVERTED_KNOWN))


def page_starts(path):
    """How many body paragraphs of a DOCX start a page: a w:br of type
    page in them, or w:pageBreakBefore on, their own or their style
    chain's."""
    def on(element):
        return element.get("{%s}val" % W) not in ("false", "0", "off")
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("word/document.xml"))
        styles = {}
        if "word/styles.xml" in package.namelist():
            for style in etree.fromstring(package.read("word/styles.xml")).iter("{%s}style" % W):
                flag = style.find("{%s}pPr/{%s}pageBreakBefore" % (W, W))
                based = style.find("{%s}basedOn" % W)
                styles[style.get("{%s}styleId" % W)] = (None if flag is None else on(flag),
                                                         None if based is None else based.get("{%s}val" % W))

    def from_style(name):
        # The chain at most once through every style, so that a loop ends.
        for _ in range(len(styles) + 1):
            if name not in styles:
                return False
            flag, based = styles[name]
            if flag is not None:
                return flag
            name = based
        return False

    count = 0
    for p in root.find("{%s}body" % W).iter("{%s}p" % W):
        flag = p.find("{%s}pPr/{%s}pageBreakBefore" % (W, W))
        style = p.find("{%s}pPr/{%s}pStyle" % (W, W))
        starts = on(flag) if flag is not None else from_style(None if style is None else style.get("{%s}val" % W))
        if starts or any(br.get("{%s}type" % W) == "page" for br in p.iter("{%s}br" % W)):
            count += 1
    return count


def comment_keys(stdout):
    """The author, initials and text of each comment of `text --json`."""
    return [(c["author"], c["initials"], c["text"]) for c in json.loads(stdout).get("comments", [])]


def squash(text):
    text = unicodedata.normalize("NFC", text).replace("\ufffc", "").replace("\u2011", "-")
    return re.sub(r"[ \t\n\r\x0b\x0c\u2028]+", " ", text).strip()


def squash_tables(tables):
    return [[[squash(c) for c in row] for row in table] for table in tables]


def run(kelmo, compare, outputs, glyphs, work, normalise, failures, notes):
    """compare: (relative path, file, LibreOffice input, password); outputs:
    LibreOffice's DOCX by input; glyphs: the glyph view's main story by
    relative path. Appends to failures and notes; answers the summary lines."""
    import zipfile
    jobs, order = [], []
    os.makedirs(os.path.join(work, "model"), exist_ok=True)
    for index, (rel, path, target, password) in enumerate(compare):
        extra = []
        if password:
            secret = os.path.join(work, "model", "%03d.pw" % index)
            with open(secret, "w") as f:
                f.write(password + "\n")
            extra = ["--password-file", secret]
        converted = os.path.join(work, "model", "%03d.docx" % index)
        for args in (["text"], ["text", "--original"], ["text", "--json"], ["convert"]):
            tail = [path, converted] if args[0] == "convert" else [path]
            jobs.append(args + extra + tail)
        docx = outputs.get(os.path.abspath(target))
        # The tree (for the notes and the header and footer slots).
        if docx:
            jobs.append(["dump"] + extra + [path, "tree"])
        order.append((rel, target, converted, len(jobs) - (5 if docx else 4)))
    results = kelmo_check.batch(kelmo, jobs)
    reread = kelmo_check.batch(kelmo, [["text", "--json", o[2]] for o in order])
    agree = original_agree = glyph_agree = glyph_compared = convert_agree = 0
    table_files = table_agree = 0
    breaks_compared = breaks_agree = 0
    table_differences = []
    story_files, story_agree, story_differences = {}, {}, {}
    for index, (rel, target, converted, first) in enumerate(order):
        text, original, as_json, convert = results[first:first + 4]
        tree = results[first + 4] if first + 4 < len(results) and jobs[first + 4][0] == "dump" else None
        docx = outputs.get(os.path.abspath(target))
        if text.returncode != 0:
            failures.append("%s: kelmo text failed (status %d): %s" % (rel, text.returncode, text.stderr.decode().strip()))
            continue
        if not docx:
            continue
        with zipfile.ZipFile(docx) as package:
            root = etree.fromstring(package.read("word/document.xml"))
        # The body's lines: kelmo text gives each text box's lines after its
        # anchor's, which LibreOffice's body and the main story hold apart.
        boxes = json.loads(as_json.stdout).get("text_boxes", []) if as_json.returncode == 0 else []
        ours = normalise(without_boxes(text.stdout.decode("utf-8").replace("\u2028", " ").split("\n"), boxes))
        theirs = normalise(body_paragraphs(root, False))
        if ours == theirs:
            agree += 1
        else:
            first = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b), min(len(ours), len(theirs)))
            detail = "text: %d vs %d paragraphs; first difference at %d: ours %r, LibreOffice %r" % (
                len(ours), len(theirs), first, ours[first][:80] if first < len(ours) else None,
                theirs[first][:80] if first < len(theirs) else None)
            if rel in KNOWN:
                notes.append("%s: differs as known (%s): %s" % (rel, KNOWN[rel], detail))
            else:
                failures.append("%s: %s" % (rel, detail))
        ours_original = normalise(
            without_boxes(original.stdout.decode("utf-8").replace("\u2028", " ").split("\n"), boxes))
        if ours_original == normalise(body_paragraphs(root, True)):
            original_agree += 1
        elif rel not in KNOWN:
            failures.append("%s: text --original differs from LibreOffice's reading with deletions in" % rel)
        if not has_revisions(root) and rel in glyphs:
            glyph_compared += 1
            if normalise(glyphs[rel]) == ours:
                glyph_agree += 1
            else:
                failures.append("%s: text differs from the main story of dump glyphs" % rel)
        if convert.returncode != 0:
            failures.append("%s: convert to DOCX failed: %s" % (rel, convert.stderr.decode().strip()))
        elif reread[index].returncode != 0 or json.loads(reread[index].stdout)["paragraphs"] != json.loads(
                as_json.stdout)["paragraphs"]:
            failures.append("%s: the converted DOCX reads back otherwise" % rel)
        elif comment_keys(reread[index].stdout) != comment_keys(as_json.stdout):
            failures.append("%s: the converted DOCX's comments read back otherwise: %r, not %r" % (
                rel, comment_keys(reread[index].stdout)[:2], comment_keys(as_json.stdout)[:2]))
        else:
            convert_agree += 1
        # The initials as the converted DOCX holds them: a comment the file
        # gave none has none there, as in LibreOffice's.
        written = []
        if convert.returncode == 0 and os.path.exists(converted):
            with zipfile.ZipFile(converted) as package:
                written = [c[1] for c in docx_comments(package)]
        with zipfile.ZipFile(docx) as package:
            notes_ours = tree_notes(tree.stdout.decode("utf-8", "replace")) if tree else []
            comments_ours = [(c["author"], written[i] if i < len(written) else None, (c["date"] or "")[:19],
                              squash(c["text"].replace("\u2028", "\n")))
                             for i, c in enumerate(json.loads(as_json.stdout).get("comments", []))]
            stories = {
                "footnotes": ([squash(t) for k, t in notes_ours if k == "footnote"],
                              [squash(t) for t in docx_notes(package, "footnote")]),
                "endnotes": ([squash(t) for k, t in notes_ours if k == "endnote"],
                             [squash(t) for t in docx_notes(package, "endnote")]),
                "comments": (comments_ours, docx_comments(package)),
            }
            if tree:
                # Each section's six slots; files without any header or footer left out.
                ours_slots, theirs_slots = tree_slots(tree.stdout.decode("utf-8", "replace")), docx_slots(docx)
                if any(s[slot] for s in ours_slots + theirs_slots for slot in SLOTS):
                    stories["header and footer slots"] = shown_slots(ours_slots, theirs_slots,
                                                                     even_and_odd(package))
        for story, (a, b) in stories.items():
            if not a and not b:
                continue
            if story == "header and footer slots" and a != b:
                story_files[story] = story_files.get(story, 0) + 1
                story_differences.setdefault(story, []).append("%s (%s)" % (rel, slot_difference(a, b)))
                continue
            story_files[story] = story_files.get(story, 0) + 1
            if a == b:
                story_agree[story] = story_agree.get(story, 0) + 1
            else:
                story_differences.setdefault(story, []).append("%s (ours %r, LibreOffice %r)" % (rel, a[:1], b[:1]))
        if convert.returncode == 0 and os.path.exists(converted):
            breaks_compared += 1
            ours_breaks, theirs_breaks = page_starts(converted), page_starts(docx)
            if ours_breaks == theirs_breaks:
                breaks_agree += 1
            else:
                failures.append("%s: %d paragraphs of the converted DOCX start a page, %d of LibreOffice's" % (
                    rel, ours_breaks, theirs_breaks))
        theirs_tables = docx_tables(docx)
        if theirs_tables:
            table_files += 1
            ours_tables = json.loads(as_json.stdout).get("tables", [])
            if squash_tables(ours_tables) == squash_tables(theirs_tables):
                table_agree += 1
                if rel in TABLES_KNOWN:
                    failures.append("%s: tables now agree with python-docx; drop them from the known differences" % rel)
            elif rel in TABLES_KNOWN:
                table_agree += 1
                notes.append("%s: tables differ as known (%s)" % (rel, TABLES_KNOWN[rel]))
            else:
                table_differences.append(rel)
                failures.append("%s: tables differ from python-docx's reading of LibreOffice's DOCX" % rel)
    story_lines = ["model %s: %d of %d files agree with LibreOffice%s" % (
        story, story_agree.get(story, 0), story_files[story],
        (" (differ: %s)" % "; ".join(story_differences[story])) if story in story_differences else "")
        for story in sorted(story_files)]
    labels = check_labels(kelmo, compare, work, failures, notes)
    reread_line = check_converted_in_libreoffice(order, outputs, work, normalise, failures, notes)
    return story_lines + [labels,
        "model text: %d of %d files agree with LibreOffice (%d known differences)" % (agree, len(order), len(KNOWN)),
        "model text --original: %d of %d agree" % (original_agree, len(order)),
        "model text equals dump glyphs: %d of %d files without tracked changes" % (glyph_agree, glyph_compared),
        "convert to DOCX reads back the same paragraphs: %d of %d" % (convert_agree, len(order)),
        "paragraphs starting a page in the converted DOCX as in LibreOffice's: %d of %d files" % (
            breaks_agree, breaks_compared),
        reread_line,
        "tables: %d of %d files agree with python-docx (%d known differences)%s" % (
            table_agree, table_files, len(TABLES_KNOWN),
            (" (differ: %s)" % ", ".join(table_differences)) if table_differences else ""),
    ]

# kelmo-check
"""The page records dump layout prints, over every corpus DOCX not marked
fuzzed (one kelmo batch): every file lays out all its pages (or fails
cleanly as unreadable), where each page continues increases strictly from
page to page, every floating item, picture and break of the body lies on
a page whose frames hold its anchor, every body frame lies across inside
its column, and the tracked changes and comments: each record's type is
one lxml finds in word/document.xml (w:ins or w:moveTo for
insertions, w:del or w:moveFrom for deletions) and the number of comment
records is at least one for every file whose comments part lxml reads
with comments anchored in the body; every review object the engine reads
(dump tree's review block) has a record on exactly the pages its range
touches, with the type lxml gives its w:id (w:ins or w:moveTo, w:del or
w:moveFrom, a comment of word/comments.xml), and its balloon's body text
is the change's own text as lxml reads it: the w:delText (w:t under
w:moveFrom) of the deletions, the w:t of the insertions from its w:id up
to the next change's, or the comment's w:t, whitespace runs as one space;
a generated document holds a change and a comment over several pages;
authors take indices in the order first met and keep them across pages;
each page's main section's header and footer rect and printable height
follow python-docx's reading of that section's margins and distances
(0.05 pt) where no header or footer outgrows its band."""

import kelmo_check as kc
kc.need_modules("lxml", "docx")
import re
import zipfile
import docx
from lxml import etree

corpus = kc.corpus()
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
WORDS = "alpha beta gamma delta epsilon zeta theta iota kappa lambda".split()


def generated_review(path):
    """Forty paragraphs: a deletion in paragraph 5, one insertion of a
    paragraph long enough to cross a page, a comment from paragraph 8 to
    paragraph 35."""
    import copy
    from docx.oxml.ns import qn

    def element(tag, **attrs):
        e = etree.Element(qn("w:" + tag))
        for k, v in attrs.items():
            e.set(qn("w:" + k), str(v))
        return e

    d = docx.Document()
    for i in range(40):
        n = 700 if i == 20 else 12
        d.add_paragraph(" ".join(WORDS[(i + j) % 10] for j in range(n)) + " %d" % i)
    ps = d.element.body.findall(qn("w:p"))
    run = ps[20].find(qn("w:r"))
    ins = element("ins", id=11, author="Bea", date="2024-01-02T03:04:05Z")
    run.addprevious(ins)
    ins.append(run)
    run = ps[5].find(qn("w:r"))
    gone = copy.deepcopy(run)
    text = gone.find(qn("w:t"))
    text.tag, text.text = qn("w:delText"), "gone  words "
    deletion = element("del", id=12, author="Ann", date="2024-01-02T03:04:05Z")
    deletion.append(gone)
    run.addprevious(deletion)
    ps[8].insert(1, element("commentRangeStart", id=0))
    ps[35].append(element("commentRangeEnd", id=0))
    reference = element("r")
    reference.append(element("commentReference", id=0))
    ps[35].append(reference)
    d.save(path)
    comments = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                '<w:comments xmlns:w="%s"><w:comment w:id="0" w:author="Cy" w:date="2024-01-02T03:04:05Z">'
                '<w:p><w:r><w:t>across</w:t></w:r></w:p><w:p><w:r><w:t xml:space="preserve">the pages </w:t>'
                '</w:r></w:p></w:comment></w:comments>' % W[1:-1])
    with zipfile.ZipFile(path) as z:
        entries = {n: z.read(n) for n in z.namelist()}
    entries["word/comments.xml"] = comments.encode()
    entries["[Content_Types].xml"] = entries["[Content_Types].xml"].replace(
        b"</Types>", b'<Override PartName="/word/comments.xml" ContentType="application/vnd.openxmlformats-'
        b'officedocument.wordprocessingml.comments+xml"/></Types>')
    entries["word/_rels/document.xml.rels"] = entries["word/_rels/document.xml.rels"].replace(
        b"</Relationships>", b'<Relationship Id="rIdKelmoComments" Type="http://schemas.openxmlformats.org/'
        b'officeDocument/2006/relationships/comments" Target="comments.xml"/></Relationships>')
    kc.write_zip(path, entries, deflated=True)


files = [(name, path) for name, path in kc.files(corpus, "docx")
         if "fuzz" not in name and "truncated" not in name]
generated = kc.scratch_dir() + "/review-pages.docx"
generated_review(generated)
files.append(("generated review-pages.docx", generated))
jobs = [["dump", path, "layout"] for _, path in files] + [["dump", path, "tree"] for _, path in files]
outputs = kc.batch(kc.kelmo(), jobs)
results, trees = outputs[:len(files)], outputs[len(files):]
faults = kc.Faults()


def check(what, ok, why):
    faults.check(ok, what + ": " + why)


PLACE = re.compile(r"(\d+):(\d+)")


def place(text):
    m = PLACE.fullmatch(text)
    return (int(m.group(1)), int(m.group(2))) if m else None


def parse(out):
    pages = []
    for line in kc.lines(out):
        if line.startswith("page "):
            pages.append({"frames": [], "columns": [], "items": [], "changes": [], "continues": None,
                          "rects": None, "header": None, "footer": None, "section": None})
            continue
        if not pages:
            continue
        page = pages[-1]
        words = line.split()
        indent = len(line) - len(line.lstrip(" "))
        if words[0] == "column" and indent == 2:
            page["columns"].append(([float(v) for v in words[3:7]], []))
        elif words[0] == "frame" and words[1] == "paragraph" and page["columns"] and page["header"] is not None:
            start = place(words[2])
            if start:
                page["frames"].append((start, int(words[3])))
                if indent == 4:
                    page["columns"][-1][1].append([float(v) for v in words[5:9]])
        elif words[0] in ("header", "footer") and indent == 2:
            page[words[0]] = [float(v) for v in words[3:7]] if words[1] != "none" else []
        elif words[0] == "continues":
            # A table point is ordered by its table's place, then its row.
            if words[1] == "table":
                page["continues"] = (place(words[2]), int(words[4]))
            elif words[1] != "end":
                page["continues"] = (place(words[1]), -1)
        elif words[0] == "section" and indent == 2 and len(words) > 2 and words[2] == "header-distance":
            if page["section"] is None:
                page["section"] = int(words[1])
        elif words[0] == "header-rect":
            page["rects"] = [float(v) for v in words[1:5]], [float(v) for v in words[6:10]], float(words[11])
        elif words[0] in ("floating", "picture", "page-break", "column-break"):
            at = words[3] if words[0] == "floating" else words[1]
            if place(at):
                page["items"].append((words[0], place(at)))
        elif words[0] == "change":
            m = re.match(r'  change (\w+) author (".*"|none) author-index (\d+) range (\S+) (\d+) end (\S+) '
                         r'body (".*"|none)$', line)
            if m:
                page["changes"].append((m.group(1), m.group(2), int(m.group(3)), place(m.group(4)), int(m.group(5)),
                                        place(m.group(6)), m.group(7)))
    return pages


QUOTED = r'"(?:[^"\\]|\\.)*"'
REVIEW = re.compile(r"  \d+ (?:change (\d+) (insert|delete)|(comment)) (%s|-) \S+ (\d+:\d+) (\d+) (%s|-)$"
                    % (QUOTED, QUOTED))
KINDS = {"insert": "insertion", "delete": "deletion", "comment": "comment"}


def review_objects(out):
    """The engine's review objects: (kind, w:id or None, start, length)."""
    found, inside = [], False
    for line in kc.lines(out):
        if line == "review":
            inside = True
            continue
        if inside and not line.startswith("  "):
            inside = False
        m = REVIEW.match(line) if inside else None
        if m:
            kind = KINDS[m.group(2) or m.group(3)]
            found.append((kind, int(m.group(1)) if m.group(1) else None, place(m.group(5)), int(m.group(6))))
    return found


def touches(page, start, end, length):
    """Whether the page's frames hold any of [start, end) (a point for an
    empty range, either page at a boundary)."""
    for s, n in page["frames"]:
        lo, hi = s, (s[0], s[1] + n)
        if length == 0 and lo <= start <= hi:
            return True
        if length > 0 and lo < end and start < hi:
            return True
    return False


def quoted(text):
    return '"' + kc.plain_escaped(text).replace('"', '\\"') + '"'


def words_of(text):
    return " ".join(text.split())


REVISIONS = (W + "ins", W + "moveTo", W + "del", W + "moveFrom")
DELETIONS = (W + "del", W + "moveFrom")


def lxml_change_texts(path):
    """The body's revisions as lxml reads them: each w:id's kind, and every
    text under a revision in document order with the w:ids around it and
    whether it is gone from the final text (under any w:del or w:moveFrom);
    each comment's text, paragraphs joined by a space."""
    with zipfile.ZipFile(path) as z:
        body = kc.parse_xml(z.read("word/document.xml"))
        kinds, texts = {}, []
        for e in body.iter(*REVISIONS):
            kinds.setdefault(e.get(W + "id"), "deletion" if e.tag in DELETIONS else "insertion")
        for t in body.iter(W + "t", W + "delText"):
            around = list(t.iterancestors(*REVISIONS))
            if around:
                gone = any(e.tag in DELETIONS for e in around)
                texts.append(([e.get(W + "id") for e in reversed(around)], gone, t.text or ""))
        comments = {}
        if "word/comments.xml" in z.namelist():
            part = kc.parse_xml(z.read("word/comments.xml"))
            for c in part.iter(W + "comment"):
                comments[c.get(W + "id")] = " ".join("".join(t.text or "" for t in p.iter(W + "t"))
                                                     for p in c.iter(W + "p"))
    return kinds, texts, comments


def own_text(number, kind, texts, numbered):
    """The text of a change from its w:id up to the next change's: the
    engine joins the neighbouring revisions of one kind into one change."""
    own, inside = "", False
    for ids, gone, text in texts:
        named = [i for i in ids if i in numbered]
        if named:
            inside = named[0] == number
        if inside and gone == (kind == "deletion"):
            own += text
    return own


def short(text, limit=120):
    return text if len(text) <= limit else text[:limit] + "..."


def holds(page, at):
    return any(s[0] == at[0] and s[1] <= at[1] < s[1] + n for s, n in page["frames"])


def span(page):
    if not page["frames"]:
        return None
    starts = [s for s, _ in page["frames"]]
    ends = [(s[0], s[1] + n) for s, n in page["frames"]]
    return min(starts), max(ends)


def lxml_review(path):
    try:
        return read_review(path)
    except (etree.XMLSyntaxError, KeyError, zipfile.BadZipFile):
        return None


def read_review(path):
    with zipfile.ZipFile(path) as z:
        body = kc.parse_xml(z.read("word/document.xml"))
        kinds = set()
        if any(True for _ in body.iter(W + "ins", W + "moveTo")):
            kinds.add("insertion")
        if any(True for _ in body.iter(W + "del", W + "moveFrom")):
            kinds.add("deletion")
        referenced = {e.get(W + "id") for e in body.iter(W + "commentReference")}
        comments = 0
        if "word/comments.xml" in z.namelist():
            part = kc.parse_xml(z.read("word/comments.xml"))
            comments = sum(1 for c in part.iter(W + "comment") if c.get(W + "id") in referenced)
    return kinds, comments


def section_geometry(path):
    out = []
    try:
        sections = docx.Document(path).sections
    except Exception:  # noqa: BLE001 - a file python-docx cannot read is not compared
        return None
    for s in sections:
        try:
            values = [s.page_width, s.page_height, s.left_margin, s.right_margin, s.top_margin, s.bottom_margin,
                      s.header_distance, s.footer_distance]
        except ValueError:
            return None
        if any(v is None for v in values):
            return None
        out.append([v.pt for v in values])
    return out


pages_total = 0
for (name, path), result in zip(files, results):
    if result.returncode != 0:
        err = result.stderr.decode(errors="replace").strip()
        check(name + " lays out", "not a readable" in err or "damaged" in err, err)
        continue
    pages = parse(result.stdout)
    pages_total += len(pages)
    check(name + " has pages", len(pages) >= 1, "no page")
    previous = None
    for number, page in enumerate(pages, 1):
        where = "%s page %d" % (name, number)
        at = page["continues"]
        if isinstance(at, tuple) and isinstance(previous, tuple) and number < len(pages):
            check(where + " continues later", at > previous, "%s after %s" % (at, previous))
        if isinstance(at, tuple):
            previous = at
        for kind, anchor in page["items"]:
            check("%s %s at %s" % (where, kind, anchor), holds(page, anchor), "no frame of the page holds it")
        for rect, frames in page["columns"]:
            for frame in frames:
                inside = frame[0] >= rect[0] - 0.5 and frame[0] + frame[2] <= rect[0] + rect[2] + 0.5
                check("%s frame %s in column %s" % (where, frame, rect), inside, "outside its column")
    # Authors indexed in the order first met, kept from page to page.
    seen = {}
    for page in pages:
        for change in page["changes"]:
            if change[1] == "none":
                continue
            expected = seen.setdefault(change[1], len(seen))
            check("%s author %s" % (name, change[1]), change[2] == expected,
                         "index %d, %d expected" % (change[2], expected))
    # Each review object on exactly the pages its range touches, its
    # balloon saying its own text.
    objects = review_objects(trees[files.index((name, path))].stdout)
    try:
        lxml_kinds, texts, comment_texts = lxml_change_texts(path)
    except (etree.XMLSyntaxError, KeyError, zipfile.BadZipFile):
        lxml_kinds, texts, comment_texts = None, [], {}
    numbered = {str(o[1]) for o in objects if o[1] is not None}
    comment_ids = list(comment_texts)
    comment_index = 0
    for kind, number, start, length in objects:
        what = "%s %s %s at %s" % (name, kind, number, start)
        records = [(n, c) for n, p in enumerate(pages, 1) for c in p["changes"]
                   if c[0] == kind and c[3] == start and c[4] == length]
        holding = {n for n, _ in records}
        end = records[0][1][5] if records else start
        touched = {n for n, p in enumerate(pages, 1) if touches(p, start, end, length)}
        if touched:
            exact = holding == touched if length > 0 else bool(holding) and holding <= touched
            check(what + " pages", exact, "records on pages %s, the range touches %s"
                  % (sorted(holding), sorted(touched)))
        if not records or lxml_kinds is None:
            continue
        body = records[0][1][6]
        if kind == "comment":
            if comment_index < len(comment_ids):
                want = quoted("Comment: " + comment_texts[comment_ids[comment_index]])
                check(what + " balloon", words_of(body) == words_of(want),
                      "%s, lxml gives %s" % (short(body), short(want)))
            comment_index += 1
            continue
        if str(number) not in lxml_kinds:
            check(what + " in lxml", False, "no w:ins, w:del, w:moveTo or w:moveFrom has w:id %s" % number)
            continue
        check(what + " type", lxml_kinds[str(number)] == kind,
              "lxml reads w:id %s as %s" % (number, lxml_kinds[str(number)]))
        want = quoted(("Inserted: " if kind == "insertion" else "Deleted: ")
                      + own_text(str(number), kind, texts, numbered))
        check(what + " balloon", words_of(body) == words_of(want), "%s, lxml gives %s" % (short(body), short(want)))
    review = lxml_review(path)
    if review is None:
        continue
    kinds, comments = review
    types = {c[0] for p in pages for c in p["changes"]}
    for kind in types - {"comment"}:
        check("%s %s" % (name, kind), kind in kinds, "lxml finds no such change")
    if comments:
        count = sum(1 for p in pages for c in p["changes"] if c[0] == "comment")
        check("%s comments" % name, count >= 1, "no comment record; lxml reads %d" % comments)
    # Section geometry of each page's main section from python-docx.
    geometry = section_geometry(path)
    if geometry:
        for number, page in enumerate(pages, 1):
            index = page["section"] if len(geometry) > 1 else 0
            if not page["rects"] or index is None or index >= len(geometry):
                continue
            width, height, left, right, top, bottom, hd, fd = geometry[index]
            header, footer, printable = page["rects"]
            want_header = [left, hd, width - left - right, top - hd]
            want_footer = [left, height - bottom, width - left - right, bottom - fd]
            ok = all(abs(a - b) <= 0.05 for a, b in zip(header + footer, want_header + want_footer))
            check("%s page %d header and footer rects" % (name, number), ok,
                         "%s %s, python-docx gives %s %s" % (header, footer, want_header, want_footer))
            header_height = page["header"][3] if page["header"] else 0
            footer_height = page["footer"][3] if page["footer"] else 0
            if header_height <= top - hd and footer_height <= bottom - fd:
                want = height - top - bottom
                check("%s page %d printable height" % (name, number), abs(printable - want) <= 0.05,
                             "%s, python-docx gives %s" % (printable, want))

print("%d files, %d pages" % (len(files), pages_total))
faults.finish(faults.checked, "page record checks")

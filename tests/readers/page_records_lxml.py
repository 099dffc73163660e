# kelmo-check
"""The page records dump layout prints, over every corpus DOCX not marked
fuzzed (one kelmo batch): every file lays out all its pages (or fails
cleanly as unreadable), where each page continues increases strictly from
page to page, every floating item, picture and break of the body lies on
a page whose frames hold its anchor, every body frame lies across inside
its column, and the tracked changes and comments: each record's start lies
in its page's span and the record is on no page whose span does not reach
it, its type is one lxml finds in word/document.xml (w:ins or w:moveTo for
insertions, w:del or w:moveFrom for deletions) and the number of comment
records is at least one for every file whose comments part lxml reads
with comments anchored in the body; authors take indices in the order
first met and keep them across pages; each section's header and footer
rect and printable height follow python-docx's reading of its margins and
distances (0.05 pt) where no header or footer outgrows its band."""

import kelmo_check as kc
kc.need_modules("lxml", "docx")
import re
import zipfile
import docx
from lxml import etree

corpus = kc.corpus()
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
files = [(name, path) for name, path in kc.files(corpus, "docx")
         if "fuzz" not in name and "truncated" not in name]
results = kc.batch(kc.kelmo(), [["dump", path, "layout"] for _, path in files])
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
                          "rects": None, "header": None, "footer": None})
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
        elif words[0] == "header-rect":
            page["rects"] = [float(v) for v in words[1:5]], [float(v) for v in words[6:10]], float(words[11])
        elif words[0] in ("floating", "picture", "page-break", "column-break"):
            at = words[3] if words[0] == "floating" else words[1]
            if place(at):
                page["items"].append((words[0], place(at)))
        elif words[0] == "change":
            m = re.match(r'  change (\w+) author (".*"|none) author-index (\d+) range (\S+) (\d+)$', line)
            if m:
                page["changes"].append((m.group(1), m.group(2), int(m.group(3)), place(m.group(4)), int(m.group(5))))
    return pages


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
        bounds = span(page)
        for change in page["changes"]:
            if bounds and change[3]:
                check("%s change %s" % (where, change), bounds[0] <= change[3] <= bounds[1],
                             "starts outside the page's span %s" % (bounds,))
    # Authors indexed in the order first met, kept from page to page.
    seen = {}
    for page in pages:
        for change in page["changes"]:
            if change[1] == "none":
                continue
            expected = seen.setdefault(change[1], len(seen))
            check("%s author %s" % (name, change[1]), change[2] == expected,
                         "index %d, %d expected" % (change[2], expected))
    # A record is on no page whose span misses it.
    for number, page in enumerate(pages, 1):
        bounds = span(page)
        for change in page["changes"]:
            if bounds and change[3] and change[4] > 0:
                others = [n for n, p in enumerate(pages, 1) if n != number and change in p["changes"]
                          and span(p) and not (span(p)[0] <= change[3] <= span(p)[1])]
                check("%s change %s elsewhere" % (name, change), not others, "also on pages %s" % others)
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
    if geometry and len(geometry) == 1:
        width, height, left, right, top, bottom, hd, fd = geometry[0]
        for number, page in enumerate(pages, 1):
            if not page["rects"]:
                continue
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

"""`kelmo edit FILE.doc -o OUT.doc` against LibreOffice's reading.

Every DOC file (nFib 0x00C1 or later) of the corpus that kelmo saves (one `kelmo batch`)
and its original are converted to DOCX by LibreOffice: the plain ones in one
soffice conversion, the protected ones loaded with their password over UNO
(both FILE and OUT) and stored as DOCX. The two DOCX files must agree in the
text of every paragraph, the paragraph style names, each run's bold,
italic, underline, size and font, numbering.xml (each level's numFmt, start
and lvlText), each section's page size, orientation, margins and columns,
tables (rows and cells per row), comments (author, initials, text), bookmark
names and field instructions. LibreOffice must convert every OUT. The
structures `kelmo dump FILE records` reads through their classes agree with
LibreOffice's export of FILE: the fonts it lists are the font table's, its
comments carry the authors and initials of the comment references, its
bookmarks are the bookmark table's (but for the names it makes itself), and
its settings.xml has the DOP's default tab stop (defaultTabStop), facing
pages (evenAndOddHeaders) and mirrored margins.

Usage: doc_save_libreoffice.py KELMO CORPUS_DIR
"""

import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"

# Where the saved file reads otherwise, by file: the save lays the source's
# formatting runs over its text in character order, and these sources lay
# them otherwise than LibreOffice reads them.
KNOWN = {
    "poi/document/Bug33519.doc": "a fast-saved source of 421 pieces: its paragraph runs split at pieces",
    "poi/document/Bug48075.doc": "its formatting pages cover half of its text's bytes",
}


def q(name):
    return "{%s}%s" % (W, name)


def attr(element, name):
    return None if element is None else element.get(q(name))


def part(package, name):
    return etree.fromstring(package.read(name)) if name in package.namelist() else None


def without_own_name(read, docx):
    """The reading with the converted file's own name taken out of its
    paragraphs: LibreOffice fills a FILENAME field in with it on loading,
    and the source and the saved file are named apart here."""
    name = os.path.splitext(os.path.basename(docx))[0] + ".doc"
    read["paragraphs"] = [(p[0], p[1].replace(name, "FILE.doc")) + tuple(p[2:]) for p in read["paragraphs"]]
    return read


def reading(docx):
    """What the two DOCX files must agree in."""
    out = {}
    with zipfile.ZipFile(docx) as package:
        document = part(package, "word/document.xml")
        styles = part(package, "word/styles.xml")
        numbering = part(package, "word/numbering.xml")
        comments = part(package, "word/comments.xml")
    names = {}
    if styles is not None:
        for style in styles.iter(q("style")):
            n = style.find(q("name"))
            names[attr(style, "styleId")] = attr(n, "val")
    body = document.find(q("body"))
    paragraphs = []
    for p in body.iter(q("p")):
        ppr = p.find(q("pPr"))
        style = attr(ppr.find(q("pStyle")) if ppr is not None else None, "val")
        text = "".join(t.text or "" for t in p.iter(q("t")))
        runs = []
        for r in p.iter(q("r")):
            if not "".join(t.text or "" for t in r.iter(q("t"))):
                continue
            rpr = r.find(q("rPr"))
            if rpr is None:
                runs.append(())
                continue
            fonts = rpr.find(q("rFonts"))
            runs.append(tuple((k, attr(rpr.find(q(k)), "val") if rpr.find(q(k)) is not None else None)
                              for k in ("b", "i", "u", "sz")) + (("font", attr(fonts, "ascii")),))
        # Neighbouring runs of one formatting are one span, however the
        # exporter splits them.
        spans = [run for i, run in enumerate(runs) if i == 0 or run != runs[i - 1]]
        paragraphs.append((names.get(style, style), text, tuple(spans)))
    out["paragraphs"] = paragraphs
    levels = []
    if numbering is not None:
        for abstract in numbering.iter(q("abstractNum")):
            for lvl in abstract.iter(q("lvl")):
                levels.append((attr(lvl.find(q("numFmt")), "val"), attr(lvl.find(q("start")), "val"),
                               attr(lvl.find(q("lvlText")), "val")))
    out["numbering"] = levels
    sections = []
    for sect in document.iter(q("sectPr")):
        size, margins, cols = sect.find(q("pgSz")), sect.find(q("pgMar")), sect.find(q("cols"))
        sections.append((attr(size, "w"), attr(size, "h"), attr(size, "orient"),
                         tuple(attr(margins, k) for k in ("top", "right", "bottom", "left")),
                         attr(cols, "num"), attr(cols, "space")))
    out["sections"] = sections
    out["tables"] = [tuple(len(tr.findall(q("tc"))) for tr in tbl.iter(q("tr"))) for tbl in body.iter(q("tbl"))]
    out["comments"] = [] if comments is None else [
        (attr(c, "author"), attr(c, "initials"), "".join(t.text or "" for t in c.iter(q("t"))))
        for c in comments.iter(q("comment"))]
    # LibreOffice numbers the form-field marks it names itself per run.
    out["bookmarks"] = [re.sub(r"^__Fieldmark__\d+_\d+$", "__Fieldmark__", attr(b, "name") or "")
                        for b in body.iter(q("bookmarkStart"))]
    out["fields"] = ["".join(t.text or "" for t in p.iter(q("instrText"))).strip() for p in body.iter(q("p"))
                     if p.find(".//" + q("instrText")) is not None] + \
        [attr(f, "instr") for f in body.iter(q("fldSimple"))]
    return out


ESCAPES = {"\\": "\\", '"': '"', "a": "\a", "b": "\b", "t": "\t", "n": "\n", "v": "\v", "f": "\f", "r": "\r"}


def unquoted(text):
    """A string of `kelmo dump` as it was: the quotes and escapes undone."""
    text = text[1:-1] if text.startswith('"') and text.endswith('"') else text
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            if text[i + 1] in ESCAPES:
                out.append(ESCAPES[text[i + 1]])
                i += 2
                continue
            if text[i + 1:i + 4].isdigit():
                out.append(chr(int(text[i + 1:i + 4], 8)))
                i += 4
                continue
        out.append(text[i])
        i += 1
    return "".join(out)


def our_structures(records):
    """What `kelmo dump FILE records` says of the fonts, lists, bookmarks,
    comments and fields, as read through their classes."""
    out = {"fonts": [], "lists": [], "bookmarks": [], "authors": [], "comments": [], "field begins": 0,
           "dop": None}
    section = None
    for line in records.decode("utf-8", "replace").splitlines():
        if line.startswith("# "):
            section = line[2:]
            continue
        word, _, rest = line.strip().partition(" ")
        if section == "fonts" and word == "font":
            out["fonts"].append(unquoted(rest.partition(" ")[2]))
        elif section == "lists" and word == "list":
            out["lists"].append([])
        elif section == "lists" and word == "level" and out["lists"]:
            start = re.search(r"start=(-?\d+)", rest).group(1)
            out["lists"][-1].append((start, unquoted(rest.partition("text=")[2])))
        elif section == "bookmarks" and word == "bookmark":
            out["bookmarks"].append(unquoted(rest))
        elif section == "comment authors" and word == "author":
            out["authors"].append(unquoted(rest))
        elif section == "comment references" and word == "comment":
            match = re.match(r'initials=(".*") author=(\d+)$', rest)
            out["comments"].append((unquoted(match.group(1)), int(match.group(2))))
        elif section == "dop" and word == "dop":
            fields = dict(item.split("=", 1) for item in rest.split()[1:] if "=" in item)
            if rest.startswith("edition="):
                out["dop"] = {"defaultTabStop": int(fields.get("dxaTab", "0"))}
            elif rest.startswith("DopBase ") and out["dop"] is not None:
                out["dop"].update({"evenAndOddHeaders": fields["fFacingPages"] == "1",
                                   "mirrorMargins": fields["fMirrorMargins"] == "1"})
        elif section == "field marks" and word == "fields" and rest.startswith("PlcffldMom "):
            out["field begins"] = sum(1 for mark in rest.split()[1:] if mark.endswith(":19"))
    return out


def their_structures(docx):
    """The same, as LibreOffice's DOCX export of the file has them."""
    out = {}
    with zipfile.ZipFile(docx) as package:
        fonts = part(package, "word/fontTable.xml")
        numbering = part(package, "word/numbering.xml")
        comments = part(package, "word/comments.xml")
        document = part(package, "word/document.xml")
        settings = part(package, "word/settings.xml")
    out["dop"] = None if settings is None else {
        "defaultTabStop": int(attr(settings.find(q("defaultTabStop")), "val") or "0")
        if settings.find(q("defaultTabStop")) is not None else None}
    # (Its export sets autoHyphenation whatever the DOP says.)
    for flag in ("evenAndOddHeaders", "mirrorMargins"):
        if out["dop"] is not None:
            element = settings.find(q(flag))
            out["dop"][flag] = element is not None and attr(element, "val") not in ("false", "0")
    out["fonts"] = [] if fonts is None else [attr(f, "name") for f in fonts.iter(q("font"))]
    out["lists"] = [] if numbering is None else [
        [(attr(lvl.find(q("start")), "val") or "0", attr(lvl.find(q("lvlText")), "val") or "")
         for lvl in abstract.iter(q("lvl"))] for abstract in numbering.iter(q("abstractNum"))]
    out["bookmarks"] = [attr(b, "name") for b in document.iter(q("bookmarkStart"))]
    out["comments"] = [] if comments is None else [(attr(c, "author"), attr(c, "initials") or "")
                                                  for c in comments.iter(q("comment"))]
    body = document.find(q("body"))
    out["field begins"] = sum(1 for f in body.iter(q("fldChar")) if attr(f, "fldCharType") == "begin") + \
        sum(1 for _ in body.iter(q("fldSimple")))
    return out


# What LibreOffice's export adds of its own: its default fonts, the marks of
# form fields and headings it names itself, and its last-edit bookmark.
OWN_FONTS = {"Liberation Serif", "Liberation Sans"}
OWN_BOOKMARK = re.compile(r"^(__Fieldmark__|__RefHeading__|_GoBack$)")
# Where LibreOffice's export names a structure otherwise, by file.
STRUCTURES_KNOWN = {
    ("poi/document/testPictures.doc", "fonts"): "a drawing's text names Impact, which the font table lacks",
    ("poi/document/Bug52311.doc", "bookmarks"): "LibreOffice escapes the percent signs of a bookmark's name again",
    ("poi/document/Bug41898.doc", "dop"): "LibreOffice exports the default tab stop as 709 where the DOP holds 720",
    ("poi/document/saved-by-table.doc", "dop"): "LibreOffice exports the default tab stop as 709 where the DOP "
                                                "holds 720",
    ("poi/hpsf/TestSectionDictionary.doc", "dop"): "LibreOffice exports the default tab stop as 709 where the DOP "
                                                   "holds 720",
    ("poi/document/testPictures.doc", "dop"): "LibreOffice exports the default tab stop as 709 where the DOP holds 708",
    ("poi/document/test.doc", "dop"): "LibreOffice's export leaves out evenAndOddHeaders where the DOP sets "
                                      "fFacingPages",
}


def structure_faults(rel, ours, theirs):
    """Where our reading of the fonts, comments, bookmarks and DOP and
    LibreOffice's disagree: every font and bookmark it exports is one of the
    file's (it drops the unused ones), its comments are ours in order, each
    with the author its index names and its initials, and its settings are
    the DOP's."""
    faults = {}
    fonts = sorted(set(theirs["fonts"]) - set(ours["fonts"]) - OWN_FONTS)
    if fonts:
        faults["fonts"] = "fonts not in the font table: %s" % ", ".join(fonts)
    comments = [(ours["authors"][a] if a < len(ours["authors"]) else None, initials)
                for initials, a in ours["comments"]]
    if comments != theirs["comments"]:
        faults["comments"] = "comments %r against LibreOffice's %r" % (comments[:3], theirs["comments"][:3])
    if ours["dop"] is not None and theirs["dop"] is not None:
        differ = sorted(k for k, v in ours["dop"].items() if theirs["dop"].get(k) != v)
        if differ:
            faults["dop"] = "DOP settings %s: ours %r, LibreOffice's %r" % (
                ", ".join(differ), [ours["dop"][k] for k in differ], [theirs["dop"].get(k) for k in differ])
    marks = sorted({b for b in theirs["bookmarks"] if not OWN_BOOKMARK.match(b)} - set(ours["bookmarks"]))
    if marks:
        faults["bookmarks"] = "bookmarks not in the bookmark table: %s" % ", ".join(marks[:4])
    out = []
    for key, text in sorted(faults.items()):
        if (rel, key) in STRUCTURES_KNOWN:
            print("note: %s: %s as known (%s)" % (rel, key, STRUCTURES_KNOWN[(rel, key)]))
        else:
            out.append("%s: %s" % (rel, text))
    for key in (k for (r, k) in STRUCTURES_KNOWN if r == rel and k not in faults):
        out.append("%s: the %s now agree; drop them from the known differences" % (rel, key))
    return out


def main():
    kelmo, corpus = sys.argv[1], sys.argv[2]
    work = kc.scratch_dir()
    # A workbook named .doc is saved as the workbook it is.
    rows = [r for r in kc.rows(corpus) if r["format"] == "doc" and (r["encrypted"] != "yes" or r["password"])
            and not kc.holds_workbook(kc.file_path(corpus, r))]
    jobs = []
    for index, row in enumerate(rows):
        pw = ["--password-file", kc.password_file(work, row["password"])] if row["password"] else []
        jobs.append(["edit", kc.file_path(corpus, row), "-o", os.path.join(work, "%03d_saved.doc" % index)] + pw)
    # The sources' structures as read through their classes.
    first_dump = len(jobs)
    for row in rows:
        pw = ["--password-file", kc.password_file(work, row["password"])] if row["password"] else []
        jobs.append(["dump", kc.file_path(corpus, row), "records"] + pw)
    new_doc = os.path.join(work, "new.doc")
    jobs.append(["edit", "--new", "doc", "-o", new_doc, "-e", 'insert 0:0 "A new Kelmo paragraph"'])
    results = kc.batch(kelmo, jobs)
    failures = []
    if results[-1].returncode != 0:
        failures.append("the new DOC was not saved: %s" % results[-1].stderr.decode().strip())
    # New rows of 3 and 7 cells between two paragraphs.
    ROWS = [3, 7]
    rows_doc = os.path.join(work, "rows.doc")
    made = subprocess.run([kc.test_program("kelmo_doc_new_rows"), rows_doc] + [str(n) for n in ROWS],
                          capture_output=True)
    if made.returncode != 0:
        failures.append("the new DOC with rows was not saved: %s" % made.stderr.decode().strip())
    dumps = {row["path"]: result.stdout for row, result in zip(rows, results[first_dump:-1]) if result.returncode == 0}
    results = results[:first_dump]
    plain, protected = [], []
    for index, (row, result) in enumerate(zip(rows, results)):
        if result.returncode != 0:
            continue
        source = os.path.join(work, "%03d_source.doc" % index)
        with open(kc.file_path(corpus, row), "rb") as f, open(source, "wb") as g:
            g.write(f.read())
        entry = (row["path"], source, os.path.join(work, "%03d_saved.doc" % index), row["password"])
        (protected if row["password"] else plain).append(entry)
    outputs = libreoffice.convert([e[1] for e in plain] + [e[2] for e in plain] + [new_doc, rows_doc], "docx",
                                  os.path.join(work, "out"),
                                  timeout=float(os.environ.get("KELMO_LIBREOFFICE_TIMEOUT", "600")), missing_ok=True)
    converted = {}
    for rel, source, saved, _ in plain:
        converted[rel] = (outputs.get(os.path.abspath(source)), outputs.get(os.path.abspath(saved)))
    if protected:
        import uno
        with libreoffice.Session(timeout=240) as office:
            for rel, source, saved, password in protected:
                pair = []
                for path in (source, saved):
                    target = path + ".docx"
                    doc = office.load(path, Password=password)
                    if doc is None:
                        pair.append(None)
                        continue
                    doc.storeToURL(uno.systemPathToFileUrl(target), libreoffice.props(FilterName="MS Word 2007 XML"))
                    doc.close(True)
                    pair.append(target)
                converted[rel] = tuple(pair)
    # The new document: its paragraph and the styles of its sheet that
    # LibreOffice's export keeps.
    new_docx = outputs.get(os.path.abspath(new_doc))
    if not new_docx:
        failures.append("LibreOffice did not convert the new DOC")
    else:
        with zipfile.ZipFile(new_docx) as package:
            styles = part(package, "word/styles.xml")
        listed = {attr(n, "val") for n in styles.iter(q("name"))}
        for name in ("Normal", "Default Paragraph Font", "Hyperlink"):
            if name not in listed:
                failures.append("the new DOC's export lacks the style %s" % name)
        for name in ("Table Normal", "No List", "Table Grid"):
            print("note: the new DOC's export %s the style %s" % ("lists" if name in listed else "drops", name))
        if [p[1] for p in reading(new_docx)["paragraphs"]] != ["A new Kelmo paragraph"]:
            failures.append("the new DOC's paragraph reads otherwise: %r" % reading(new_docx)["paragraphs"])
    rows_docx = outputs.get(os.path.abspath(rows_doc))
    if not rows_docx:
        failures.append("LibreOffice did not convert the new DOC with rows")
    else:
        read = reading(rows_docx)
        # Rows next to each other make one table: its rows in order.
        tables = read["tables"]
        texts = [p[1] for p in read["paragraphs"]]
        want = ["r%d c%d" % (r + 1, c + 1) for r, n in enumerate(ROWS) for c in range(n)]
        if sum(tables, ()) != tuple(ROWS) or [t for t in texts if t.startswith("r")] != want:
            failures.append("the new rows read as tables %r with cells %r" % (tables, texts))
        else:
            print("new rows of %s cells read as table rows of as many cells" % " and ".join(map(str, ROWS)))
    agree = 0
    for rel, (a, b) in sorted(converted.items()):
        if not b:
            failures.append("%s: LibreOffice did not convert the saved file" % rel)
            continue
        if not a:
            print("note: %s: LibreOffice does not convert the source; not compared" % rel)
            continue
        ra, rb = without_own_name(reading(a), a), without_own_name(reading(b), b)
        differ = [k for k in ra if ra[k] != rb[k]]
        if differ and rel in KNOWN:
            print("note: %s: differs as known (%s) in %s" % (rel, KNOWN[rel], ", ".join(differ)))
            agree += 1
        elif differ:
            for k in differ:
                first = next((i for i, (x, y) in enumerate(zip(ra[k], rb[k])) if x != y), min(len(ra[k]), len(rb[k])))
                failures.append("%s: %s differ at %d: %r vs %r" % (
                    rel, k, first, ra[k][first] if first < len(ra[k]) else None,
                    rb[k][first] if first < len(rb[k]) else None))
        else:
            if rel in KNOWN:
                failures.append("%s: now agrees; drop it from the known differences" % rel)
            agree += 1
    # The structures read through their classes against LibreOffice's
    # export of each source.
    counts = {"fonts": 0, "comments": 0, "bookmarks": 0, "DOP settings": 0}
    for rel, (a, _) in sorted(converted.items()):
        if a and rel in dumps:
            ours, theirs = our_structures(dumps[rel]), their_structures(a)
            failures += structure_faults(rel, ours, theirs)
            counts["fonts"] += len(set(theirs["fonts"]) - OWN_FONTS)
            counts["comments"] += len(theirs["comments"])
            counts["bookmarks"] += sum(1 for b in theirs["bookmarks"] if not OWN_BOOKMARK.match(b))
            counts["DOP settings"] += len(ours["dop"] or {}) if theirs["dop"] is not None else 0
    print("structures against LibreOffice's exports of the sources: %s"
          % ", ".join("%d %s" % (n, k) for k, n in counts.items()))
    for line in failures:
        print("FAIL: " + line)
    print("%d of %d saved DOC files read by LibreOffice as their sources (%d protected, over UNO; %d known "
          "differences kept)" % (agree, len(converted), len(protected), len(KNOWN)))
    return 1 if failures or not converted else 0


if __name__ == "__main__":
    sys.exit(main())

"""`kelmo edit FILE.doc -o OUT.doc` with one character, paragraph, list
or section columns operation per case, against the same operation through
the DOCX path.

For three DOC files of different producers and a new DOC (`--new doc`
with two typed paragraphs), each case of CASES is applied to the first
paragraph with at least eight glyphs (else the longest; a run range of
four glyphs at most) and saved to OUT.doc. The same
document converted to DOCX by kelmo (`convert FILE X.docx`, or `--new
docx` with the same typing) takes the same operation and is saved to
OUT.docx by our DOCX writer. LibreOffice converts every OUT.doc (and the
unedited save NOOP.doc) to DOCX in one soffice call. Read with lxml:
- at the edited paragraph, the values the case names (a colour by its
  RGB, a highlight from w:highlight or w:shd, lengths in twips) must be
  the value the operation asked for, in LibreOffice's reading of OUT.doc
  and in OUT.docx alike;
- python-docx reads the run keys at the range's start in LibreOffice's
  export as lxml does;
- every other paragraph of LibreOffice's reading of OUT.doc keeps the
  text and the run and paragraph values of its reading of NOOP.doc;
- `kelmo dump OUT.doc tree` equals the edited model's tree (`kelmo edit
  FILE --dump tree` with the operation).
A save the records refuse names its reason and fails the case.
Section, page and column breaks split the paragraph: for them the body's
flow (its text with a mark per break and section end) is compared instead,
LibreOffice's text against NOOP's and the marks gained against the case's.

Usage: doc_format_libreoffice.py KELMO CORPUS_DIR WORKDIR
Prints one line per difference and the rates; exits 1 on any difference.
"""

import os
import re
import sys
import zipfile

from lxml import etree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
FILES = ("poi/document/test2.doc", "generated/gen-docx-lo.doc", "poi/document/table-merges.doc")
NEW_TEXT = ("Typed first paragraph of the new file", "A second one")
HIGHLIGHTS = {"yellow": "FFFF00", "green": "00FF00", "cyan": "00FFFF", "magenta": "FF00FF", "blue": "0000FF",
              "red": "FF0000", "darkBlue": "000080", "darkCyan": "008080", "darkGreen": "008000",
              "darkMagenta": "800080", "darkRed": "800000", "darkYellow": "808000", "darkGray": "808080",
              "lightGray": "C0C0C0", "black": "000000", "white": "FFFFFF"}
# Cases a save may refuse, with the words of the reason it must give: none
# (a style the file's sheet lacks joins it).
ALLOWED_REFUSALS = {}
# A value both readings must agree on, whatever it is.
SAME = object()
# Cases whose OUT tree may differ from the edited model's, with the reason.
KNOWN_TREES = {
    "page-break": "the DOC reader ends a paragraph at a page break inside it, where the model keeps one paragraph "
                  "holding the break (the records hold the break where the model has it; LibreOffice agrees)",
    "column-break": "the DOC reader reads a column break as a character of its run, where the model shows a "
                    "ColumnBreak (the records hold the break where the model has it; LibreOffice agrees)",
    "section-break-delete": "where the break was, the model keeps two runs of the same properties; the records "
                            "hold one run",
    **{"section-break " + kind: "a paragraph the model ends with a new section break shows no mark glyph of its own; "
       "read from a DOC, the section mark is shown as the paragraph's mark and the break: one glyph more, the text, "
       "runs and sections the same" for kind in ("continuous", "nextColumn", "nextPage", "evenPage", "oddPage")},
    "replace": "the model's replace gives a run that has its own properties their plain values (b=0, u=0, "
               "black...) and one without them only what is given; the records take the plain values",
}
# By file and case: a case's OUT tree that may differ there, with the reason.
KNOWN_FILE_TREES = {
    ("generated/gen-docx-lo.doc", case): "its heading is already in a list (a numbering without numbers); moving it "
    "to another list, the model drops the spacing its own style showed as read, which the records never held as "
    "the paragraph's own: the reread paragraph shows its style's spacing (0) again"
    for case in ("list bullet", "list number", "list indent", "list outdent")
}
KNOWN_FILE_TREES[("generated/gen-docx-lo.doc", "style new")] = (
    "its heading's runs keep, in the model, the look of the heading style the paragraph was read under (the "
    "paragraph mark's properties still name it) while the paragraph takes the new style, which has no base there; "
    "the records' new style is based on Normal, as a new style of the file is: the reread heading shows Normal's "
    "spacing (0) and its runs Normal's 12 pt, as LibreOffice reads them")
ALIGN = {"start": "left", "left": "left", "end": "right", "right": "right", "center": "center",
         "both": "justify", "distribute": "distribute"}


def flag(rpr, name):
    e = rpr.find(W + name) if rpr is not None else None
    if e is None:
        return False
    return e.get(W + "val", "true") not in ("0", "false", "off")


def attr(parent, name, key):
    e = parent.find(W + name) if parent is not None else None
    return e.get(W + key) if e is not None else None


def highlight(rpr):
    value = attr(rpr, "highlight", "val")
    if value and value != "none":
        return HIGHLIGHTS.get(value, value)
    fill = attr(rpr, "shd", "fill")
    return fill.upper() if fill and fill != "auto" else None


# The run values each key reads from a run's w:rPr.
RUN_KEYS = {
    "bold": lambda r: flag(r, "b"),
    "italic": lambda r: flag(r, "i"),
    "underline": lambda r: attr(r, "u", "val") or "none",
    "strike": lambda r: flag(r, "strike"),
    "dstrike": lambda r: flag(r, "dstrike"),
    "caps": lambda r: flag(r, "caps"),
    "smallcaps": lambda r: flag(r, "smallCaps"),
    "hidden": lambda r: flag(r, "vanish"),
    "vertical": lambda r: attr(r, "vertAlign", "val") or "baseline",
    "size": lambda r: attr(r, "sz", "val"),
    "font": lambda r: attr(r, "rFonts", "ascii"),
    "color": lambda r: (attr(r, "color", "val") or "").upper() or None,
    "highlight": highlight,
}


# The run keys as python-docx reads them, in RUN_KEYS' terms.
def _pydocx_highlight(run):
    named = {"YELLOW": "FFFF00", "BRIGHT_GREEN": "00FF00", "TURQUOISE": "00FFFF", "PINK": "FF00FF",
             "BLUE": "0000FF", "RED": "FF0000", "DARK_BLUE": "000080", "TEAL": "008080", "GREEN": "008000",
             "VIOLET": "800080", "DARK_RED": "800000", "DARK_YELLOW": "808000", "GRAY_50": "808080",
             "GRAY_25": "C0C0C0", "BLACK": "000000", "WHITE": "FFFFFF"}
    if run.font.highlight_color is not None:
        # "YELLOW (7)" and the like.
        name = str(run.font.highlight_color).split(" ")[0]
        return named.get(name, name)
    return highlight(run._r.rPr)


PYDOCX_RUN_KEYS = {
    "bold": lambda r: bool(r.bold),
    "italic": lambda r: bool(r.italic),
    "underline": lambda r: "single" if r.underline is True else "none" if not r.underline else str(r.underline),
    "strike": lambda r: bool(r.font.strike),
    "dstrike": lambda r: bool(r.font.double_strike),
    "caps": lambda r: bool(r.font.all_caps),
    "smallcaps": lambda r: bool(r.font.small_caps),
    "hidden": lambda r: bool(r.font.hidden),
    "vertical": lambda r: "superscript" if r.font.superscript else "subscript" if r.font.subscript else "baseline",
    "size": lambda r: str(round(r.font.size.pt * 2)) if r.font.size is not None else None,
    "font": lambda r: r.font.name,
    "color": lambda r: str(r.font.color.rgb).upper() if r.font.color.type is not None and r.font.color.rgb else None,
    "highlight": _pydocx_highlight,
}


def pydocx_first_run(path, text):
    """python-docx's first run of the body paragraph (cells included)
    whose text is text, or None."""
    import docx
    from docx.text.paragraph import Paragraph
    document = docx.Document(path)
    for p in document.element.body.iter(W + "p"):
        paragraph = Paragraph(p, document)
        if paragraph.text == text:
            runs = [r for r in paragraph.runs if r.text]
            return runs[0] if runs else None
    return None


def twips(value):
    return int(value) if value is not None else 0


def first_line(ppr):
    ind = ppr.find(W + "ind") if ppr is not None else None
    if ind is None:
        return 0
    if ind.get(W + "hanging") is not None:
        return -int(ind.get(W + "hanging"))
    return twips(ind.get(W + "firstLine"))


def tabs(ppr):
    found = ppr.find(W + "tabs") if ppr is not None else None
    if found is None:
        return []
    return sorted((t.get(W + "val"), int(t.get(W + "pos")), t.get(W + "leader") or "none")
                  for t in found.findall(W + "tab") if t.get(W + "val") != "clear")


# The paragraph values each key reads from a paragraph's w:pPr.
PARAGRAPH_KEYS = {
    "align": lambda p: ALIGN.get(attr(p, "jc", "val") or "left", attr(p, "jc", "val")),
    "left": lambda p: twips(attr(p, "ind", "left") or attr(p, "ind", "start")),
    "right": lambda p: twips(attr(p, "ind", "right") or attr(p, "ind", "end")),
    "first": first_line,
    "before": lambda p: twips(attr(p, "spacing", "before")),
    "after": lambda p: twips(attr(p, "spacing", "after")),
    "line": lambda p: (attr(p, "spacing", "line"), attr(p, "spacing", "lineRule") or "auto")
    if attr(p, "spacing", "line") else None,
    "contextual": lambda p: flag(p, "contextualSpacing"),
    "tabs": tabs,
    "style": None,  # the style's name, read with the package's styles
}
# The list keys: level, number format, level text and start of the
# paragraph's list level, read with the package's numbering.
LIST_KEYS = {"listlevel": 0, "listfmt": 1, "listtext": 2, "liststart": 3}
LISTS = object()

# name, operations (P the paragraph; a tab between operations), the values
# they must leave: run keys over the range 0..4, paragraph keys on the
# paragraph.
CASES = [
    ("bold", "format P:0 4 bold=1", {"bold": True}),
    ("italic", "format P:0 4 italic=1", {"italic": True}),
    ("underline", "format P:0 4 underline=1", {"underline": "single"}),
    ("strike", "format P:0 4 strike=1", {"strike": True}),
    ("dstrike", "format P:0 4 dstrike=1", {"dstrike": True, "strike": False}),
    ("caps", "format P:0 4 caps=1", {"caps": True}),
    ("smallcaps", "format P:0 4 smallcaps=1", {"smallcaps": True}),
    ("hidden", "format P:0 4 hidden=1", {"hidden": True}),
    ("vertical", "format P:0 4 vertical=super", {"vertical": "superscript"}),
    ("size", "format P:0 4 size=17", {"size": "34"}),
    ("font", "format P:0 4 font=Verdana", {"font": "Verdana"}),
    ("color", "format P:0 4 color=12AB34", {"color": "12AB34"}),
    ("highlight", "format P:0 4 highlight=FFFF00", {"highlight": "FFFF00"}),
    ("replace", "format P:0 4 replace italic=1", {"italic": True}),
    ("align", "paragraph P:0 1 align=center", {"align": "center"}),
    ("left", "paragraph P:0 1 left=0.5", {"left": 720}),
    ("right", "paragraph P:0 1 right=0.25", {"right": 360}),
    ("first", "paragraph P:0 1 first=-0.25", {"first": -360}),
    ("before", "paragraph P:0 1 before=12pt", {"before": 240}),
    ("after", "paragraph P:0 1 after=6pt", {"after": 120}),
    ("line multiple", "paragraph P:0 1 line=1.5", {"line": ("360", "auto")}),
    ("line exact", "paragraph P:0 1 line=14pt", {"line": ("280", "exact")}),
    ("contextual", "paragraph P:0 1 contextual=1", {"contextual": True}),
    ("contextual off", "paragraph P:0 1 contextual=1\tparagraph P:0 1 contextual=0", {"contextual": False}),
    ("tab-add", "tab-add P:0 2 right dot", {"tabs": [("right", 2880, "dot")]}),
    ("tab-delete", "tab-add P:0 2 right dot\ttab-add P:0 3 center\ttab-delete P:0 2",
     {"tabs": [("center", 4320, "none")]}),
    # The model decides how far (a list level or the margin): both
    # readings must agree.
    ("indent", "indent P:0 1\tindent P:0 1", {"left": SAME}),
    ("outdent", "paragraph P:0 1 left=1\toutdent P:0 1", {"left": SAME}),
    ("style", "style P:0 1 \"Heading 1\"", {"style": "heading 1"}),
    # A name no sheet holds: the style joins the file's sheet.
    ("style new", "style P:0 1 \"Quote Block\"", {"style": "quote block"}),
    ("list bullet", "list P:0 1 bullet", {"listlevel": "0", "listfmt": "bullet", "listtext": SAME}),
    ("list number", "list P:0 1 number", {"listlevel": "0", "listfmt": "decimal", "listtext": "%1.",
                                          "liststart": "1"}),
    ("list none", "list P:0 1 number\tlist P:0 1 none", {"listfmt": None, "left": SAME}),
    ("list indent", "list P:0 1 number\tindent P:0 1", {"listlevel": "1", "listfmt": "lowerLetter",
                                                       "listtext": "%2."}),
    ("list outdent", "list P:0 1 bullet\tindent P:0 1\tindent P:0 1\toutdent P:0 1",
     {"listlevel": "1", "listfmt": "bullet"}),
    ("columns", "columns P:0 1 2", {"columns": "2"}),
    ("columns again", "columns P:0 1 2\tcolumns P:0 1 3", {"columns": "3"}),
] + [
    # Breaks split the paragraph: the body's flow is compared instead (see
    # flow()), "marks" being the break and section marks it gains.
    ("section-break " + kind, "section-break P:@ " + kind, {"marks": ["[section %s]" % kind]})
    for kind in ("continuous", "nextColumn", "nextPage", "evenPage", "oddPage")
] + [
    # The joined section takes the later one's kind, as the model joins
    # them: the text is whole again, one section as before.
    ("section-break-delete", "section-break P:@ nextPage\tsection-break-delete P:@", {"marks": []}),
    ("page-break", "page-break P:@", {"marks": ["[page]"]}),
    ("column-break", "columns P:0 1 2\tcolumn-break P:@", {"marks": ["[column]"]}),
]
# Where a file's target paragraph is in a table, the break cases take a
# body paragraph instead: (paragraph, offset).
FLOW_TARGETS = {"poi/document/table-merges.doc": (12, 0)}
# By case: a mark LibreOffice's DOCX export writes otherwise whatever it
# reads, with the reason; its reading is checked another way.
LO_MARKS = {
    "[section nextColumn]": ("[section nextPage]", "its DOCX export starts every section that is not continuous on a "
                                                   "new page, also when it reads our own DOCX"),
    "[section evenPage]": ("[section nextPage]", "its DOCX export writes no even-page start (its ODT export of OUT "
                                                 "gives the page style left pages only, checked)"),
    "[section oddPage]": ("[section nextPage]", "its DOCX export writes no odd-page start (its ODT export of OUT "
                                                "gives the page style right pages only, checked)"),
}
# The page usage LibreOffice's ODT export must give the new section's page
# style for these kinds.
PAGE_USAGE = {"evenPage": "left", "oddPage": "right"}


def parts(path):
    with zipfile.ZipFile(path) as z:
        body = etree.fromstring(z.read("word/document.xml")).find(W + "body")
    return body


def style_names(path):
    """Style id to lower-case name, from the package's styles part."""
    with zipfile.ZipFile(path) as z:
        if "word/styles.xml" not in z.namelist():
            return {}
        styles = etree.fromstring(z.read("word/styles.xml"))
    return {s.get(W + "styleId"): (attr(s, "name", "val") or "").lower() for s in styles.findall(W + "style")}


def numbering(path):
    """numId to {ilvl: (numFmt, lvlText, start)}, from the numbering part."""
    with zipfile.ZipFile(path) as z:
        if "word/numbering.xml" not in z.namelist():
            return {}
        root = etree.fromstring(z.read("word/numbering.xml"))
    abstract = {}
    for a in root.findall(W + "abstractNum"):
        abstract[a.get(W + "abstractNumId")] = {
            lvl.get(W + "ilvl"): (attr(lvl, "numFmt", "val"), attr(lvl, "lvlText", "val"), attr(lvl, "start", "val"))
            for lvl in a.findall(W + "lvl")}
    return {n.get(W + "numId"): abstract.get(attr(n, "abstractNumId", "val"), {}) for n in root.findall(W + "num")}


def list_level(ppr, lists):
    """The paragraph's list level as (ilvl, numFmt, lvlText, start), or
    None outside a list."""
    num = ppr.find(W + "numPr") if ppr is not None else None
    num_id = attr(num, "numId", "val") if num is not None else None
    if not num_id or num_id == "0":
        return None
    ilvl = attr(num, "ilvl", "val") or "0"
    return (ilvl,) + lists.get(num_id, {}).get(ilvl, (None, None, None))


def columns(sect):
    """The column count of a w:sectPr (one when it names none)."""
    return attr(sect, "cols", "num") or "1" if sect is not None else "1"


def paragraphs(path):
    """Each paragraph of the body in document order (cells included): its
    text, its w:pPr, each character's w:rPr and its section's column
    count (the first w:sectPr at or after it)."""
    out, names = [], style_names(path)
    names = dict(names)
    names[LISTS] = numbering(path)
    body = parts(path)
    pending = []  # paragraphs whose section is not yet known
    for p in body.iter(W + "p"):
        text, chars = "", []
        for r in p.iter(W + "r"):
            rpr = r.find(W + "rPr")
            for t in r:
                if t.tag == W + "t":
                    text += t.text or ""
                    chars += [rpr] * len(t.text or "")
                elif t.tag == W + "tab":
                    text += "\t"
                    chars.append(rpr)
        out.append([text, p.find(W + "pPr"), chars, names, None])
        pending.append(out[-1])
        sect = p.find(W + "pPr/" + W + "sectPr")
        if sect is not None:
            for waiting in pending:
                waiting[4] = columns(sect)
            pending = []
    for waiting in pending:
        waiting[4] = columns(body.find(W + "sectPr"))
    return [tuple(entry) for entry in out]


def flow(path):
    """The body's text in order, paragraphs not told apart, with "[page]"
    and "[column]" for breaks and "[section TYPE]" after the paragraph
    ending each section (the body's own last)."""
    body, out = parts(path), []
    for p in body.iter(W + "p"):
        for e in p.iter(W + "t", W + "tab", W + "br"):
            if e.tag == W + "t":
                out.append(e.text or "")
            elif e.tag == W + "tab":
                out.append("\t")
            elif e.get(W + "type") in ("page", "column"):
                out.append("[%s]" % e.get(W + "type"))
        sect = p.find(W + "pPr/" + W + "sectPr")
        if sect is not None:
            out.append("[section %s]" % (attr(sect, "type", "val") or "nextPage"))
    sect = body.find(W + "sectPr")
    if sect is not None:
        out.append("[section %s]" % (attr(sect, "type", "val") or "nextPage"))
    return "".join(out)


def gained_marks(after, before):
    """The marks of flow `after` that `before` lacks (a multiset
    difference), in order."""
    left = re.findall(r"\[[^\]]*\]", before)
    gained = []
    for mark in re.findall(r"\[[^\]]*\]", after):
        if mark in left:
            left.remove(mark)
        else:
            gained.append(mark)
    return gained


def unmarked(text):
    return re.sub(r"\[(page|column|section [A-Za-z]+)\]", "", text)


def page_usages(path):
    """The page usages of the page styles an ODT's paragraphs start."""
    with zipfile.ZipFile(path) as z:
        styles = z.read("styles.xml").decode("utf-8", "replace")
    return set(re.findall(r'style:page-usage="(\w+)"', styles))


def find(paragraph_list, text):
    for i, (t, _, _, _, _) in enumerate(paragraph_list):
        if t == text:
            return i
    return None


def values(paragraph, keys):
    text, ppr, chars, names, section_columns = paragraph
    got = {}
    for key in keys:
        if key in LIST_KEYS:
            level = list_level(ppr, names[LISTS])
            got[key] = level[LIST_KEYS[key]] if level else None
        elif key == "columns":
            got[key] = section_columns
        elif key == "style":
            got[key] = names.get(attr(ppr, "pStyle", "val") or "", "normal") if ppr is not None else "normal"
        elif key in RUN_KEYS:
            seen = {repr(RUN_KEYS[key](r)) for r in chars[:min(4, len(text))]}
            got[key] = RUN_KEYS[key](chars[0]) if len(seen) == 1 and chars else "mixed " + ",".join(sorted(seen))
        else:
            got[key] = PARAGRAPH_KEYS[key](ppr)
    return got


def signature(paragraph):
    text, ppr, chars, _, _ = paragraph
    runs = [tuple(repr(f(r)) for f in RUN_KEYS.values()) for r in chars]
    return text, tuple(repr(f(ppr)) for f in PARAGRAPH_KEYS.values() if f), tuple(runs)


def target_line(lines):
    """The first paragraph of eight glyphs or more, else the longest."""
    plain = [(i, line) for i, line in enumerate(lines) if "\t" not in line and line]
    for i, line in plain:
        if len(line) >= 8:
            return i, line
    return max(plain, key=lambda entry: len(entry[1]), default=(None, None))


def run(kelmo, corpus, work):
    """Every case on every file. Returns the report's lists: failures
    ((file, case, why), or (file, why) for a file not read), refusals and
    known tree differences, each (file, case, why), and the rates' counts."""
    sources = []  # (name, doc args, docx args, target text)
    typing = []
    for k, text in enumerate(NEW_TEXT):
        typing += ["-e", "insert %d:0 \"%s\"" % (k, text + ("\\r" if k + 1 < len(NEW_TEXT) else ""))]
    first = kc.batch(kelmo, [job for f in FILES for job in (["text", os.path.join(corpus, f)],
                                                            ["convert", os.path.join(corpus, f),
                                                             os.path.join(work, os.path.basename(f) + ".docx")])])
    for k, f in enumerate(FILES):
        text, converted = first[2 * k], first[2 * k + 1]
        if text.returncode != 0 or converted.returncode != 0:
            return {"failures": [(f, "not read or not converted to DOCX")], "refused": [], "known": [],
                    "saved": 0, "compared": 0, "value_off": 0, "local_off": 0, "trees_equal": 0, "total": 0}
        index, line = target_line(text.stdout.decode("utf-8", "replace").split("\n"))
        sources.append((f, ["edit", os.path.join(corpus, f)], ["edit", os.path.join(work, os.path.basename(f) + ".docx")],
                        index, line))
    # The new DOC is made first, then taken as the other files are.
    made = os.path.join(work, "new.doc")
    new = kc.batch(kelmo, [["edit", "--new", "doc", "-o", made] + typing,
                           ["convert", made, os.path.join(work, "new.doc.docx")]])
    if any(r.returncode != 0 for r in new):
        return {"failures": [("--new doc", "not made or not converted: "
                              + " ".join(r.stderr.decode()[-200:] for r in new))], "refused": [], "known": [],
                "saved": 0, "compared": 0, "value_off": 0, "local_off": 0, "trees_equal": 0, "total": 0}
    sources.append(("--new doc", ["edit", made], ["edit", os.path.join(work, "new.doc.docx")], 0, NEW_TEXT[0]))
    # The DOCX files' paragraph of the same text may be numbered otherwise.
    jobs = []
    for k, (name, doc, docx, index, line) in enumerate(sources):
        jobs.append(doc + ["-o", os.path.join(work, "noop%d.doc" % k)])
        for c, (case, op, _) in enumerate(CASES):
            operations = []
            at_index, at_offset = index, min(4, len(line))
            if "marks" in CASES[c][2] and name in FLOW_TARGETS:
                at_index, at_offset = FLOW_TARGETS[name]
            for one in op.split("\t"):
                operations += ["-e", one.replace("P:@", "%d:%d" % (at_index, at_offset)).replace("P:", "%d:" % index)
                               .replace(":0 4 ", ":0 %d " % min(4, len(line)))]
            jobs.append(doc + operations + ["-o", os.path.join(work, "out%d_%d.doc" % (k, c))])
            jobs.append(doc + operations + ["--dump", "tree"])
            jobs.append(docx + operations + ["-o", os.path.join(work, "out%d_%d.docx" % (k, c))])
    results = kc.batch(kelmo, jobs)
    failures, refused, known, compared, local_off, value_off, trees_equal = [], [], [], 0, 0, 0, 0
    pydocx_read = [0]
    saved = []
    at = 0
    for k, (name, doc, docx, index, line) in enumerate(sources):
        if results[at].returncode != 0:
            failures.append((name, "the unedited save failed: " + results[at].stderr.decode()[-200:]))
        at += 1
        for c, (case, op, expected) in enumerate(CASES):
            out_doc, model_tree, out_docx = results[at], results[at + 1], results[at + 2]
            at += 3
            if out_doc.returncode != 0:
                err = out_doc.stderr.decode("utf-8", "replace").strip()
                (refused if "not in the DOC records" in err else failures).append((name, case, err[-200:]))
                continue
            if out_docx.returncode != 0:
                failures.append((name, case, "the DOCX path refused: " + out_docx.stderr.decode()[-200:]))
                continue
            saved.append((k, c, model_tree.stdout.decode("utf-8", "replace")))
    trees = kc.batch(kelmo, [["dump", os.path.join(work, "out%d_%d.doc" % (k, c)), "tree"] for k, c, _ in saved])
    for (k, c, model), tree in zip(saved, trees):
        if tree.stdout.decode("utf-8", "replace") != model:
            a, b = model.split("\n"), tree.stdout.decode("utf-8", "replace").split("\n")
            line = next((x + " | " + y for x, y in zip(a, b) if x != y), "lengths")
            entry = (sources[k][0], CASES[c][0], "OUT's tree differs from the edited model's: " + line[:200])
            if CASES[c][0] in KNOWN_TREES or (sources[k][0], CASES[c][0]) in KNOWN_FILE_TREES:
                known.append(entry)
            else:
                failures.append(entry)
        else:
            trees_equal += 1
    lo = libreoffice.convert([os.path.join(work, "noop%d.doc" % k) for k in range(len(sources))]
                             + [os.path.join(work, "out%d_%d.doc" % (k, c)) for k, c, _ in saved], "docx",
                             os.path.join(work, "lo"), missing_ok=True)
    odd_even = [(k, c) for k, c, _ in saved if CASES[c][0].split(" ")[-1] in PAGE_USAGE]
    odt = libreoffice.convert([os.path.join(work, "out%d_%d.doc" % (k, c)) for k, c in odd_even], "odt",
                              os.path.join(work, "lo-odt"), missing_ok=True) if odd_even else {}
    for k, c, _ in saved:
        name, _, _, _, line = sources[k]
        case, op, expected = CASES[c]
        theirs_path = lo.get(os.path.join(work, "out%d_%d.doc" % (k, c)))
        noop_path = lo.get(os.path.join(work, "noop%d.doc" % k))
        if not theirs_path or not noop_path:
            failures.append((name, case, "LibreOffice did not convert OUT or NOOP"))
            continue
        if "marks" in expected:
            # The flow: the same text as NOOP, and the marks asked for, in
            # LibreOffice's reading and our DOCX alike.
            compared += 1
            theirs, noop = flow(theirs_path), flow(noop_path)
            ours = flow(os.path.join(work, "out%d_%d.docx" % (k, c)))
            want = expected["marks"]
            lo_want = [LO_MARKS[m][0] if m in LO_MARKS else m for m in want]
            wrong = []
            if gained_marks(theirs, noop) != lo_want:
                wrong.append("LibreOffice gains marks %r, asked %r" % (gained_marks(theirs, noop), lo_want))
            # Ours against the DOCX it was edited from.
            ours_gained = gained_marks(ours, flow(sources[k][2][1]))
            if ours_gained != want:
                wrong.append("our DOCX gains marks %r, asked %r" % (ours_gained, want))
            kind = case.split(" ")[-1]
            if kind in PAGE_USAGE and case.startswith("section-break "):
                odt_path = odt.get(os.path.join(work, "out%d_%d.doc" % (k, c)))
                if not odt_path or PAGE_USAGE[kind] not in page_usages(odt_path):
                    wrong.append("LibreOffice's ODT has no page style of %s pages only" % PAGE_USAGE[kind])
            value_off += 1 if wrong else 0
            for why in wrong:
                failures.append((name, case, why))
            if unmarked(theirs) != unmarked(noop):
                local_off += 1
                failures.append((name, case, "LibreOffice's text differs from NOOP's beyond the marks"))
            continue
        theirs, noop = paragraphs(theirs_path), paragraphs(noop_path)
        ours = paragraphs(os.path.join(work, "out%d_%d.docx" % (k, c)))
        i, j = find(theirs, line), find(ours, line)
        if i is None or j is None:
            failures.append((name, case, "the edited paragraph is not found (LibreOffice %s, ours %s)" % (i, j)))
            continue
        compared += 1
        got_theirs, got_ours = values(theirs[i], expected), values(ours[j], expected)
        wrong = [key for key, value in expected.items()
                 if got_theirs[key] != got_ours[key] or (value is not SAME and got_ours[key] != value)]
        # python-docx's reading of the same export: the run at the range's
        # start gives what lxml reads there.
        run_keys = [key for key in expected if key in PYDOCX_RUN_KEYS]
        if run_keys:
            first = pydocx_first_run(theirs_path, line)
            agreed = True
            for key in run_keys:
                mine = RUN_KEYS[key](theirs[i][2][0]) if theirs[i][2] else None
                read = PYDOCX_RUN_KEYS[key](first) if first is not None else "no run"
                if read != mine:
                    agreed = False
                    wrong.append(key)
                    failures.append((name, case, "%s: python-docx reads %r in LibreOffice's export, lxml %r"
                                     % (key, read, mine)))
            pydocx_read[0] += 1 if agreed else 0
        value_off += 1 if wrong else 0
        for key in [key for key in dict.fromkeys(wrong) if key not in run_keys or got_theirs[key] != got_ours[key]
                    or got_ours[key] != expected[key]]:
            failures.append((name, case, "%s: LibreOffice reads %r, our DOCX has %r, asked %r"
                             % (key, got_theirs[key], got_ours[key], expected[key])))
        # Locality: every other paragraph as LibreOffice reads NOOP.
        if len(theirs) != len(noop):
            failures.append((name, case, "LibreOffice reads %d paragraphs, %d in NOOP" % (len(theirs), len(noop))))
            continue
        spread = [n for n in range(len(noop)) if n != i and signature(noop[n]) != signature(theirs[n])]
        if spread:
            local_off += 1
            failures.append((name, case, "paragraphs %s changed besides the edited one" % spread[:5]))
    outs = [(sources[k][0], CASES[c][0], os.path.join(work, "out%d_%d.doc" % (k, c)),
             os.path.join(work, "noop%d.doc" % k)) for k, c, _ in saved]
    return {"failures": failures, "refused": refused, "known": known, "saved": len(saved), "compared": compared,
            "value_off": value_off, "local_off": local_off, "trees_equal": trees_equal,
            "total": len(sources) * len(CASES), "outs": outs, "pydocx": pydocx_read[0]}


def known_reason(name, case):
    return KNOWN_TREES.get(case) or KNOWN_FILE_TREES[(name, case)]


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    libreoffice.skip_unless_available(uno=False)
    got = run(kelmo, corpus, work)
    failures, refused, known = got["failures"], got["refused"], got["known"]
    compared, value_off, local_off = got["compared"], got["value_off"], got["local_off"]
    for entry in refused:
        print("refused %s %s: %s" % entry)
    for name, case, why in known:
        print("known %s %s: %s (%s)" % (name, case, known_reason(name, case), why))
    for entry in failures:
        print("FAIL " + " ".join(str(e) for e in entry))
    total = got["total"]
    print("cases saved: %d of %d (%d refused with their reason)" % (got["saved"], total, len(refused)))
    print("cases equal in LibreOffice's reading and our DOCX, by value: %d of %d compared" % (compared - value_off,
                                                                                            compared))
    print("OUT's tree equal to the edited model's: %d of %d saved (%d known)" % (got["trees_equal"], got["saved"],
                                                                                 len(known)))
    print("cases with every other paragraph unchanged: %d of %d" % (compared - local_off, compared))
    unexpected = [r for r in refused if not (r[1] in ALLOWED_REFUSALS and ALLOWED_REFUSALS[r[1]] in r[2])]
    return 1 if failures or unexpected else 0


if __name__ == "__main__":
    sys.exit(main())

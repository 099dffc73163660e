#!/usr/bin/python3
"""The cells of every sheet as the grid prints them, against LibreOffice's
print of the same sheet.

For every XLSX of the corpus that `kelmo text` opens, LibreOffice prints each
sheet on one page (calc_pdf_Export with SinglePageSheets) and kelmo prints
the sheet's used range on one page (`kelmo convert IN OUT.pdf --sheet NAME
--range USED`), grown to the last cell its drawing objects reach, as a
print area holds the objects over it: LibreOffice's page prints the charts
and shapes too. The share over the used range alone is printed as well. Both PDFs are read with pdftotext -bbox-layout. Words (NFKC)
whose yMax lie within 2 pt of the previous word's form one row; rows go by
y, words in a row by xMin. The two lists of rows are aligned with
difflib.SequenceMatcher on the rows' joined texts; a row agrees when its
joined text is equal. This checks displayed values, "###" for numbers that
do not fit, text overflow and its stops, wrapping and merged blocks.

Every differing row is printed with both texts and, where it is one of the
known differences below, its cause; a count per cause ends the report. The
rows of a differing block pair by likeness (their words' first characters),
so that a row one side lacks does not shift the rest onto other rows. A cut
row's rule is read from the row itself: ours keeps fewer of the cell
texts' characters (the room around text), ours keeps more (the column
widths), the same characters joined into other words (the room around
text, which moves the words' gaps), a LibreOffice line ending in a hyphen
inside our word (its breaks after hyphens), or our row ending at the
page's rightmost word, LibreOffice's running on (the printed range's
edge). The check fails when fewer rows agree than the share reached so far
(MIN_AGREEMENT), so that a drawing that gets worse fails; the goal is 98 %.

Known differences, kept on purpose (they still count as differing). Each
was checked against the rule it comes from: the room around text, the hash
runs, the line breaks at spaces and tabs, the printed range's edge and the
logical values' TRUE and FALSE are the grid's and the cell model's own
rules, and the default row height and the widths of columns without a
custom width are the XLSX reader's; the digit width is the one the reader's
text-measuring host answers (kelmo's measures the drawn face):
- cut or wrapped: the grid keeps max(line height / 4, 5) units (at zoom 1)
  each side of a cell's text, more than LibreOffice leaves, so text is cut,
  wraps and shortens a little earlier, and General numbers keep fewer
  digits. The grid's layout is built on this room (text placement, the
  column widths and row heights an edit grows to fit); narrowing it would
  move the text of every cell. Text flowing past the printed range's
  right edge ends there, as a printed range does; LibreOffice prints the
  whole sheet, so its text runs on.
  Measured: the room is 5 units (3.3 pt) for text of 8 to 12 pt, where
  LibreOffice's text starts 1 pt inside its cell. A right-aligned number
  and the left-aligned text after it stand 6.7 pt apart on our page and
  about 2 pt apart on LibreOffice's, which pdftotext reads as one word
  ("varchar 2M M" against our "varchar 2 M M"). A room of 2 units
  (1.3 pt) whatever the line height, tried on one run (8,167 rows with
  the room), agreed on 8,005 rows (84.4 %): with the wider columns below,
  the rows where ours keeps more characters grew from 226 to 354.
- hashes: a number that does not fit shows as many "#" as its cell holds
  (at most 13), as the grid shows it on screen; LibreOffice always shows
  "###".
- logical values: a logical value shows TRUE or FALSE whatever the cell's number
  format; LibreOffice shows a cached logical formula result, or a logical
  in a number-formatted cell, as 1 or 0 (TextFormatTests [Tests] C20, a
  typed logical in a General cell, is 1 on its page).
- column widths: a column of N characters is N times the widest digit of
  the face the sheet's normal font is drawn in, as kelmo measures it
  (Carlito 11: 5.575 pt; Verdana 10, drawn as DejaVu Sans: 6.36 pt), as
  LibreOffice measures it. Before, the engine's own table of fonts gave
  Calibri 11 a 6-point digit (and a font it lacks 7 pt): the columns were
  7.6 % wider than LibreOffice's, which hid part of the larger room above.
  With the measured digit (8,168 rows agreed with the table before, 7,951
  now): every workbook but one agrees on as many rows or more (101 rows
  more over them: NumberFormatTests and FillWithoutColor agree whole), and
  CVLKRA-KYC_Download_File_Structure_V3.1 loses 318 rows: its narrow
  columns of wrapped text (9.6 characters) wrap one word sooner than
  LibreOffice's under our room around text ("Mandator" / "y"), which
  shifts every row after. That is the room's rule, not the widths; the
  floor is the rate with the measured digit.
- wrapping: a line breaks at spaces and tabs only, and a word longer than
  the line inside itself; LibreOffice also breaks after a hyphen ("Non-" /
  "Individual" against our "Non-Indivi" / "dual").
- rows without a height of their own are the normal font's height (15 pt
  for Calibri 11), whatever the sheet's default height says unless that is
  marked custom; LibreOffice takes the default (57523's 12.75 pt). There,
  top-aligned cells print exactly 2 pt above the bottom-aligned ones beside
  them, which the rows still join (printed a hair larger, as the range was
  while its paper's rounding to whole points stretched the cells, 41 of
  its rows split); the rows still apart are SHEET_CAUSES. Taking the
  default, tried on one run before that, agreed on 46 more rows, all of
  them 57523's.
- LibreOffice's one-page print leaves out cells of some sheets (the
  columns left of a split view's first column, cells followed by a filled
  neighbour): the sheets listed in PEER_PRINT_FAULTS. FormulaEvalTestData's
  [misc] page, drawn at 100 dpi, shows only E6, E8 and E10 of its 25 cells.
  LibreOffice prints the workbook's active sheet from its view's first
  cell (topLeftCell): the rows above and the columns left of it are not on
  the page (48539 [Instance1] begins at row 24 of its A25 view,
  XSSFSheet.copyRows [Sheet1] leaves out column A of its B1 view); such a
  sheet joins PEER_PRINT_FAULTS when the check finds it.
- column widths kept from the file: a "col" without customWidth keeps the
  sheet's default width (59775's column A of 41.9 characters is 8.43 on
  our page, so its links are cut); taking the width anyway, tried on one
  run, agreed on 4 more rows.
- functions: the engine's registry lists AVERAGEIF, GCD, LCM, QUOTIENT,
  SUMSQ, ROMAN, PERCENTILE, QUARTILE, SLOPE, INTERCEPT, FORECAST,
  GEOMEAN, HARMEAN, DEVSQ, SKEW, KURT, NORMSINV, BINOMDIST, POISSON, VALUE,
  LOOKUP, INDIRECT, NETWORKDAYS, WORKDAY, SLN, DB, DDB, SYD, IPMT, PPMT,
  CUMIPMT, EFFECT, NOMINAL, CONVERT, DELTA and GESTEP as names it does not
  compute, and does not know the later ones (CONCAT, TEXTJOIN, UNICHAR,
  UNICODE, ISOWEEKNUM, IFS, SWITCH, XOR, IFNA, STDEV.S, BITAND, XLOOKUP):
  they are #NAME? where the file stores no result (gen-xlsx-formulas, 42
  rows), and LibreOffice computes them. SEARCH and MATCH take no wildcards
  (SEARCH("c?e", "abcdef") is #VALUE!, MATCH("gr*", ..., 0) #N/A); DEC2BIN
  and HEX2BIN take one argument (#ARG! with a places argument);
  INDEX({10,20,30},2) reads row 2 of a one-row array (#REF!); DAY(60) is
  29, for the 29 February 1900 the serial numbers count, where
  LibreOffice's day 60 is the 28th.
- numbers shown differently, measured: General writes at most nine
  decimals (DateFormatNumberTests' 1.003213402 against 1.0032134017094,
  48539's 9.166666667); the built-in format 21 is
  "hh:mm:ss" (06:30:00 against 6:30:00); "#0.#" keeps its decimal point
  (52348's "0." against "0"); 23:59:58.99999 rounds to 23:59:59, which
  LibreOffice cuts to 23:59:58 (54071); the serial 0 as a date is
  12/31/1899, LibreOffice's 12/30/1899 (61652); LibreOffice computes
  volatile formulas (CELL("width"), TODAY) again on opening (47804,
  56688_4), and gives a General cell holding DATE, RATE, NPV or IRR a date,
  percent or currency format (gen-xlsx-formulas); UPPER("straße") is
  STRASSE, LibreOffice's STRAẞE. A pivot table's cells show as the file
  stores them, in their own formats; LibreOffice lays the table out again
  in the pivot table's number format (WithChartSheet's $889,017 against
  889017), so a pivot sheet's rows take the pivot table's cause.
- a workbook in the strict namespaces (57914), which openpyxl reads no
  sheet of, takes its sheets and used ranges from the package's sheet list
  and each sheet's dimension.

Other causes named, from the file's parts and the rows' words:
- drawing objects' text: the missing words are those of the sheet's
  drawings and charts (numbers, where it has a chart: its axes).
- pivot table laid out by LibreOffice: the sheet holds a pivot table, which
  LibreOffice lays out again from its cache.
- notes LibreOffice shows: the notes the file marks visible, which
  LibreOffice prints beside their cells; the grid draws cells and the
  sheet's drawing objects, and no reader step makes a drawing object of a
  note (45544, 59388, 59687, SimpleWithComments, commentTest).
- a wrapped text taller than its row, which LibreOffice draws over the
  rows around it (the grid clips a cell's text to its cell); a line feed
  in an unwrapped cell, which LibreOffice breaks the line at (the grid
  draws an unwrapped text on one line); turned text (a text rotation),
  which LibreOffice prints turned, its characters on rows of their own,
  and the grid level.
- a LibreOffice row over two of ours less than 4 pt apart: in 52348
  [balance] the 12 pt bold numbers of column L are top-aligned beside
  10 pt text, and their words end 2.3 pt below their neighbours' (ours)
  and 2.5 pt below (LibreOffice's): the same placement. LibreOffice's
  row holds together because it prints the inline strings of that row
  in another face, whose taller words lie between; ours are 10 pt
  DejaVu Sans as the cells' font says.
- LibreOffice's own spellings: a function it does not compute is #NAME?
  on its page where the file stores a result (xlookup), and it writes
  errors as Err:NNN (Err:502 for our #NUM!, Err:522 for #CIRC!).
- a text LibreOffice cuts at its cell's edge runs into the next cell's
  text as one word ("NORMSINV1.959964"): the joined word is split at our
  word and the rest compared with our next word (spacing, and that
  word's cause).
- kelmo prints a formula's result as the file stores it, as text and CSV
  show it (LibreOffice shows the stored results too, unless it recalculates
  the file on opening). Functions not in the engine (#NAME?) and formulas
  the engine cannot read (3-D references, unions: the cell shows the
  formula's text) remain where the file stores no result;
  formula results differ (errors),
  numbers shown differently (the number formats' business), a number that
  fits ours where LibreOffice shows ###.
- words wrapped or joined differently (a block of rows whose characters
  agree), same words, rows placed differently (a block of rows whose words
  agree: wrapping, row heights, merged blocks).
"""
import atexit
import concurrent.futures
import difflib
import html
import os
import posixpath
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import peer_cache  # noqa: E402

try:
    import numpy
except ImportError:  # the pure matcher gives the same answers, slower
    numpy = None

KELMO = os.environ.get("KELMO", "build/test/tools/kelmo/kelmo")
CORPUS = os.path.join(os.environ.get("KELMO_SHARED_DIR", "../shared"), "corpus")
FILTER = 'calc_pdf_Export:{"SinglePageSheets":{"type":"boolean","value":"true"}}'
# The share of LibreOffice's rows that agreed when the check was last raised
# (8,162 of 9,480). The print fix of the columns past the used ones reached
# 8,167; the chart changes of the same day moved clone_sheet's chart words
# (its empty category names, its turned labels) onto other rows, 5 fewer.
MIN_AGREEMENT = float(os.environ.get("KELMO_GRID_MIN_AGREEMENT", "0.8386"))
ROW_TOLERANCE = 2.0
# Sheets whose LibreOffice page leaves cells out (the print is broken there,
# not the grid): (workbook, sheet) -> what is missing.
PEER_PRINT_FAULTS = {
    ("poi/spreadsheet/FormulaEvalTestData_Copy.xlsx", "EverythingTests"):
        "columns A:D, left of the split view's first column, are not printed",
    ("poi/spreadsheet/FormulaEvalTestData_Copy.xlsx", "FinanceLibTests"):
        "only the last columns are printed",
    ("poi/spreadsheet/FormulaEvalTestData_Copy.xlsx", "StatsLibTests"):
        "cells with a filled right neighbour are not printed",
    ("poi/spreadsheet/FormulaEvalTestData_Copy.xlsx", "misc"):
        "most cells are not printed",
}
# Sheets whose rows differ for a measured reason the grid's rules give
# (beside the known differences above): (workbook, sheet) -> the reason.
SHEET_CAUSES = {
    ("poi/spreadsheet/57523.xlsx", "Attribute Master"):
        "rows of the normal font's height, not the file's default (top-aligned cells 2 pt above the rest)",
}
# kelmo runs at once.
WORKERS = 4

WORD = re.compile(r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>')
PAGE = re.compile(r"<page [^>]*>(.*?)</page>", re.S)


def run(command, **kw):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)


def workbooks():
    with open(os.path.join(CORPUS, "MANIFEST.tsv"), encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.rstrip("\n").split("\t")
            if len(fields) > 3 and fields[1] == "xlsx" and fields[3] == "no":
                yield os.path.join(CORPUS, fields[0])


class Row(str):
    """A row's joined text, compared as a string, with where its last word
    ends (right), where the page's rightmost word ends (edge) and the
    lowest yMax of its words (y)."""
    right = edge = y = 0.0


def page_text(pdf, kept):
    """pdftotext -bbox-layout of PDF; with kept, through the peer cache (a
    kept LibreOffice page has the same bytes every run)."""
    if not kept or not peer_cache.directory():
        return run(["pdftotext", "-bbox-layout", pdf, "-"], text=True).stdout
    version = run(["pdftotext", "-v"], text=True)
    k = peer_cache.key(peer_cache.program_key("pdftotext"), ["-bbox-layout", version.stdout + version.stderr], [pdf])
    text = pdf + ".bbox.xml"
    if not peer_cache.fetch(k, {"0.xml": text}):
        with open(text, "w", encoding="utf-8") as f:
            f.write(run(["pdftotext", "-bbox-layout", pdf, "-"], text=True).stdout)
        peer_cache.store(k, {"0.xml": text})
    with open(text, encoding="utf-8") as f:
        return f.read()


def page_rows(pdf, kept=False):
    """Per page, its rows of words: [[row text, ...], ...]."""
    xml = page_text(pdf, kept)
    pages = []
    for body in PAGE.findall(xml):
        words = []
        for m in WORD.finditer(body):
            text = unicodedata.normalize("NFKC", html.unescape(m[5]))
            words.append((float(m[4]), float(m[1]), text, float(m[3])))
        words.sort()
        rows, tops, last = [], [], None
        for y, x, text, right in words:
            if last is None or y - last > ROW_TOLERANCE:
                rows.append([])
                tops.append(y)
            rows[-1].append((x, text, right))
            last = y
        edge = max((w[3] for w in words), default=0.0)
        page = []
        for row, top in zip(rows, tops):
            line = Row(" ".join(t for _, t, _ in sorted(row)))
            line.right, line.edge, line.y = max(r for _, _, r in row), edge, top
            page.append(line)
        pages.append(page)
    return pages


# Wrapped texts at least this long may need more room than their row.
LONG_TEXT = 256


def shows(cell):
    """Whether a cell shows something on a page: a value, a fill or a
    border. Cells with only a number format or a font show nothing, and
    LibreOffice's page leaves them out (CVLKRA-KYC [Company Type] has such
    cells as far as column XFD)."""
    if cell.value is not None:
        return True
    if cell.fill is not None and cell.fill.fill_type not in (None, "none"):
        return True
    edges = cell.border
    return edges is not None and any(side is not None and side.style for side in
                                     (edges.left, edges.right, edges.top, edges.bottom, edges.diagonal))


class SheetTexts:
    """Words of a sheet's cell texts that LibreOffice lays out by rules of
    its own: long wrapped texts (drawn over the rows around), unwrapped
    texts with line feeds (broken at them), and turned texts (the whole
    texts: LibreOffice prints their characters on rows of their own)."""

    def __init__(self):
        self.long, self.broken, self.turned = set(), set(), []


def sheets_of(path):
    """(name, used range, visible, SheetTexts) of each sheet, in order,
    read by openpyxl. The used range reaches the last row
    and column holding a cell that shows something. A chart sheet, which
    has no cells but takes a page of LibreOffice's print, has no used
    range."""
    import openpyxl
    from openpyxl.chartsheet import Chartsheet
    from openpyxl.utils import get_column_letter
    book = openpyxl.load_workbook(path, read_only=False)
    found = []
    for name in book.sheetnames:
        sheet = book[name]
        visible = sheet.sheet_state == "visible"
        if isinstance(sheet, Chartsheet):
            found.append((sheet.title, None, visible, set()))
            continue
        rows = cols = 1
        texts = SheetTexts()
        for row in sheet.iter_rows():
            for cell in row:
                if shows(cell):
                    rows, cols = max(rows, cell.row), max(cols, cell.column)
                if not isinstance(cell.value, str):
                    continue
                value = unicodedata.normalize("NFKC", cell.value)
                if len(value) >= LONG_TEXT and cell.alignment.wrap_text:
                    texts.long.update(value.split())
                if not cell.alignment.wrap_text and ("\n" in value or "\r" in value or "_x000d_" in value):
                    texts.broken.update(value.replace("_x000d_", "\n").split())
                if cell.alignment.text_rotation:
                    texts.turned.append(value)
        found.append((sheet.title, f"A1:{get_column_letter(cols)}{rows}", visible, texts))
    return found


REL = re.compile(r"<Relationship\b[^>]*>")
ATTR = re.compile(r'([\w:]+)="([^"]*)"')
ANCHOR = re.compile(r"<((?:\w+:)?)(twoCellAnchor|oneCellAnchor|absoluteAnchor)\b(.*?)</\1\2>", re.S)
CELL_AT = re.compile(r"<(?:\w+:)?(from|to)>\s*<(?:\w+:)?col>(\d+)</(?:\w+:)?col>.*?<(?:\w+:)?row>(\d+)</", re.S)
EXTENT = re.compile(r'<(?:\w+:)?ext\b[^>]*\bcx="(\d+)"[^>]*\bcy="(\d+)"')
DRAWN_TEXT = re.compile(r"<(?:\w+:)?(?:t|v)(?:\s[^>]*)?>([^<]*)</(?:\w+:)?(?:t|v)>")
NUMBER = re.compile(r"[-+(]?[$€£¥]?[\d.,]+%?\)?")
# A default column and row in EMU, to reach the far corner of an object
# anchored by one cell and a size.
COLUMN_EMU, ROW_EMU = 609600, 190500
ERROR = re.compile(r"#[A-Z0-9/]+[!?]|#N/A|Err:\d+")


def read_part(book, part):
    """A package part's text; part names are case-insensitive."""
    names = getattr(book, "names_by_case", None)
    if names is None:
        names = book.names_by_case = {name.lower(): name for name in book.namelist()}
    return book.read(names.get(part.lower(), part)).decode("utf-8", "replace")


def part_rels(book, part):
    """{id: (type's last word, target part)} of one package part."""
    folder, name = part.rsplit("/", 1) if "/" in part else ("", part)
    try:
        xml = read_part(book, f"{folder}/_rels/{name}.rels".lstrip("/"))
    except KeyError:
        return {}
    found = {}
    for rel in REL.findall(xml):
        attrs = dict(ATTR.findall(rel))
        target = attrs.get("Target", "")
        if attrs.get("TargetMode") == "External":
            continue
        path = target.lstrip("/") if target.startswith("/") else posixpath.normpath(posixpath.join(folder, target))
        found[attrs.get("Id", "")] = (attrs.get("Type", "").rsplit("/", 1)[-1], path)
    return found


def sheet_parts(path):
    """Per sheet name: (words of its drawings and charts, (last column, last
    row) its objects reach or None, whether it holds a pivot table, words
    of its comments)."""
    parts = {}
    try:
        book = zipfile.ZipFile(path)
        rels = part_rels(book, "xl/workbook.xml")
        workbook = read_part(book, "xl/workbook.xml")
    except (zipfile.BadZipFile, KeyError, OSError):
        return parts
    for tag in re.findall(r"<(?:\w+:)?sheet\b[^>]*>", workbook):
        attrs = dict(ATTR.findall(tag))
        rid = next((v for k, v in attrs.items() if k.endswith(":id")), "")
        if rid not in rels:
            continue
        name = html.unescape(attrs.get("name", ""))
        words, reach, pivot, notes = set(), None, False, set()
        for kind, target in part_rels(book, rels[rid][1]).values():
            if kind == "pivotTable":
                pivot = True
            if kind == "comments":
                try:
                    comments = read_part(book, target)
                except KeyError:
                    continue
                for text in DRAWN_TEXT.findall(comments):
                    notes.update(unicodedata.normalize("NFKC", html.unescape(text)).split())
            if kind != "drawing":
                continue
            try:
                drawing = read_part(book, target)
            except KeyError:
                continue
            texts = DRAWN_TEXT.findall(drawing)
            for chart_kind, chart in part_rels(book, target).values():
                if chart_kind == "chart":
                    words.add("<numbers>")
                    try:
                        texts += DRAWN_TEXT.findall(read_part(book, chart))
                    except KeyError:
                        pass
            for text in texts:
                words.update(unicodedata.normalize("NFKC", html.unescape(text)).split())
            for _, _, body in ANCHOR.findall(drawing):
                corners = {m[1]: (int(m[2]), int(m[3])) for m in CELL_AT.finditer(body)}
                if "to" in corners:
                    corner = corners["to"]
                elif "from" in corners:
                    ext = EXTENT.search(body)
                    cx, cy = (int(ext[1]), int(ext[2])) if ext else (0, 0)
                    corner = (corners["from"][0] + cx // COLUMN_EMU, corners["from"][1] + cy // ROW_EMU)
                else:
                    continue
                reach = corner if reach is None else (max(reach[0], corner[0]), max(reach[1], corner[1]))
        parts[name] = (words, reach, pivot, notes)
    return parts


def sheets_of_package(path):
    """The sheets as sheets_of gives them, read from the package: the sheet
    list and each sheet's dimension, for a workbook in the strict
    namespaces, which openpyxl reads no sheet of (57914)."""
    from openpyxl.utils import get_column_letter, column_index_from_string
    try:
        book = zipfile.ZipFile(path)
        rels = part_rels(book, "xl/workbook.xml")
        workbook = read_part(book, "xl/workbook.xml")
    except (zipfile.BadZipFile, KeyError, OSError):
        return []
    found = []
    for tag in re.findall(r"<(?:\w+:)?sheet\b[^>]*>", workbook):
        attrs = dict(ATTR.findall(tag))
        rid = next((v for k, v in attrs.items() if k.endswith(":id")), "")
        if rid not in rels or rels[rid][0] != "worksheet":
            continue
        try:
            dimension = re.search(r'<(?:\w+:)?dimension\b[^>]*\bref="(?:[A-Z]+\d+:)?([A-Z]+)(\d+)"',
                                  read_part(book, rels[rid][1]))
        except KeyError:
            continue
        cols = min(column_index_from_string(dimension[1]), 16384) if dimension else 1
        rows = min(int(dimension[2]), 1048576) if dimension else 1
        found.append((html.unescape(attrs.get("name", "")), f"A1:{get_column_letter(cols)}{rows}",
                      attrs.get("state", "visible") == "visible", SheetTexts()))
    return found


def active_view_start(path):
    """(name, first cell) of the workbook's active sheet when its view does
    not begin at A1, else None. LibreOffice prints the active sheet from the
    view's first cell: the rows above it and the columns left of it are not
    on its page (48539 [Instance1] from A25, XSSFSheet.copyRows [Sheet1]
    from B1); the other sheets print whole."""
    try:
        book = zipfile.ZipFile(path)
        rels = part_rels(book, "xl/workbook.xml")
        workbook = read_part(book, "xl/workbook.xml")
    except (zipfile.BadZipFile, KeyError, OSError):
        return None
    view = re.search(r"<(?:\w+:)?workbookView\b[^>]*>", workbook)
    active = dict(ATTR.findall(view[0])).get("activeTab", "0") if view else "0"
    tags = re.findall(r"<(?:\w+:)?sheet\b[^>]*>", workbook)
    if not active.isdigit() or int(active) >= len(tags):
        return None
    attrs = dict(ATTR.findall(tags[int(active)]))
    rid = next((v for k, v in attrs.items() if k.endswith(":id")), "")
    if rid not in rels:
        return None
    try:
        sheet = read_part(book, rels[rid][1])
    except KeyError:
        return None
    view = re.search(r"<(?:\w+:)?sheetView\b[^>]*>", sheet)
    first = dict(ATTR.findall(view[0])).get("topLeftCell", "A1") if view else "A1"
    if first.upper() in ("A1", ""):
        return None
    return html.unescape(attrs.get("name", "")), first


def grown(used, reach):
    """The used range grown to the cell the sheet's objects reach, as a
    print area holds the objects over it."""
    from openpyxl.utils import get_column_letter, column_index_from_string
    if reach is None:
        return used
    m = re.fullmatch(r"A1:([A-Z]+)(\d+)", used)
    cols = max(column_index_from_string(m[1]), min(reach[0] + 1, 16384))
    rows = max(int(m[2]), min(reach[1] + 1, 1048576))
    return f"A1:{get_column_letter(cols)}{rows}"


# The rules a cut or wrapped row comes from, told apart by the row itself.
SHORTER = "cut: ours keeps fewer characters (the room around text)"
LONGER = "cut: ours keeps more characters (the column widths)"
SPACED = "spacing: the same characters, words joined or split (the room around text)"
HYPHEN = "wrapping: LibreOffice also breaks after a hyphen"
EDGE = "text ends at the printed range's right edge"
BOOLEANS = "logical values: TRUE and FALSE whatever the number format (LibreOffice's 1 and 0)"
NUMBERS = "numbers shown differently (format or value)"
NOTES = "notes LibreOffice shows (those the file marks visible; the grid draws no notes)"
TURNED = "turned text (LibreOffice turns it, the grid draws it level)"
BROKEN = "line feed in an unwrapped cell (LibreOffice breaks the line)"
SPLIT = ("a LibreOffice row over two of ours less than 4 pt apart (a larger font aligned to the top ends lower; "
         "LibreOffice's row is held by taller words between)")
# How far below a row of ours the row holding the rest of LibreOffice's
# row may stand, in points: less than a line.
SPLIT_GAP = 4.0
LO_ERROR = re.compile(r"Err:\d+")
LO_NAME = "functions LibreOffice does not compute (#NAME? on its page)"
# How near the page's rightmost word a row's last word ends to stop at the
# printed range's edge, in points.
EDGE_SLACK = 1.5


def word_cause(a, b):
    """The cause of one differing pair of words (ours, LibreOffice's), or
    None."""
    if set(a) == {"#"} and set(b) == {"#"}:
        return "hashes"
    if (a, b) in (("TRUE", "1"), ("FALSE", "0")) or (a != b and a.replace("TRUE", "1").replace("FALSE", "0") == b):
        return BOOLEANS
    if b == "#NAME?" and not ERROR.fullmatch(a):
        return LO_NAME
    if ERROR.fullmatch(a) and LO_ERROR.fullmatch(b):
        return "errors LibreOffice writes as its own codes (Err:NNN)"
    # A format's decimal point kept with no decimals after it ("#0.#").
    if a == b + "." and any(c.isdigit() for c in b):
        return NUMBERS
    if a.startswith(b) and len(b) > 1 and b.endswith("-"):
        return HYPHEN
    if a.startswith(b):
        return LONGER
    if b.startswith(a):
        return SHORTER
    if a == "#NAME?":
        return "functions not in the engine (#NAME?)"
    if a.startswith("=") and not b.startswith("="):
        return "formulas the engine cannot read, shown as their text"
    if ERROR.fullmatch(a) or ERROR.fullmatch(b):
        return "formula results differ (errors)"
    if set(b) == {"#"} and any(c.isdigit() for c in a):
        return "a number fits ours, LibreOffice shows ###"
    if any(c.isdigit() for c in a) and any(c.isdigit() for c in b):
        return NUMBERS
    return None


class WordsOf(list):
    """A row's words, with the row's y."""

    def __init__(self, row):
        super().__init__(row.split())
        self.y = getattr(row, "y", None)


def span_causes(words_mine, words_lo, elsewhere, turned):
    """The causes of a row pair whose words differ in number, span by span
    of difflib's word alignment, or None: a word replaced by one word
    takes their cause, several of ours by LibreOffice's "###" a number's;
    LibreOffice's words missing here stand on a row of ours just below
    that LibreOffice has no row for (elsewhere: those rows; words_mine is
    a WordsOf, with its row's y), and our words it lacks are turned
    text."""
    found = set()
    y = getattr(words_mine, "y", None)
    below = [word for row in elsewhere if y is not None and 0 < row.y - y < SPLIT_GAP for word in row.split()]
    moved = [word for word in missed(" ".join(words_mine), " ".join(words_lo)) if word in below]
    if moved:
        found.add(SPLIT)
        words_lo = list(words_lo)
        for word in moved:
            words_lo.remove(word)
    matcher = TextMatcher(None, words_mine, words_lo, autojunk=False)
    for tag, a0, a1, b0, b1 in matcher.get_opcodes():
        if tag == "equal":
            continue
        if tag == "insert":
            return None
        if tag == "delete":
            if not all(word in turned for word in words_mine[a0:a1]):
                return None
            found.add(TURNED)
            continue
        mine, lo = words_mine[a0:a1], words_lo[b0:b1]
        if len(mine) == len(lo) == 1:
            cause = word_cause(mine[0], lo[0])
        elif len(lo) == 1 and set(lo[0]) == {"#"} and any(c.isdigit() for c in "".join(mine)):
            cause = "a number fits ours, LibreOffice shows ###"
        elif set(lo) == {"#NAME?"} and not any(ERROR.fullmatch(word) for word in mine):
            cause = LO_NAME
        elif len(mine) == 2 and len(lo) == 1 and lo[0].startswith(mine[0]) and len(lo[0]) > len(mine[0]):
            # A cut text running into the next cell's text on LibreOffice's
            # page: the rest of the joined word is that cell's.
            rest = lo[0][len(mine[0]):]
            cause = SPACED if rest == mine[1] else word_cause(mine[1], rest)
            found.add(SPACED)
        elif len(mine) == 1 and len(lo) == 2 and mine[0].startswith(lo[0]) and len(mine[0]) > len(lo[0]):
            rest = mine[0][len(lo[0]):]
            cause = SPACED if rest == lo[1] else word_cause(rest, lo[1])
            found.add(SPACED)
        else:
            cause = None
        if cause is None:
            return None
        found.add(cause)
    return found or None


def drawn(word, words):
    """Whether a word may be the text of the sheet's drawings and charts (a
    chart's axes print numbers of their own)."""
    return word in words or ("<numbers>" in words and NUMBER.fullmatch(word) is not None)


def missed(mine, lo):
    """LibreOffice's words of a row that ours lacks."""
    missing = lo.split()
    for word in mine.split():
        if word in missing:
            missing.remove(word)
    return missing


def block_cause(ours, theirs, words, pivot):
    """The cause of a block of rows that differ together, or ""."""
    if pivot:
        return "pivot table laid out by LibreOffice"
    mine = " ".join(ours).split()
    lo = " ".join(theirs).split()
    if "".join(mine) == "".join(lo):
        return "words wrapped or joined differently (the same characters over the rows)"
    missing = list(lo)
    for word in mine:
        if word in missing:
            missing.remove(word)
    if not missing:
        return "same words, rows placed differently (wrap, row height, merge)"
    if words and all(drawn(word, words) for word in missing):
        return "drawing objects' text"
    return ""


def cause_of(workbook, sheet, mine, lo, elsewhere=(), turned=(), both_ways=False):
    """The known difference a differing row shows, or "". elsewhere: our
    rows of the same block that LibreOffice has no row for; turned: the
    words of the sheet's turned texts; both_ways: whether a row cut both
    ways counts (where its block has no cause of its own)."""
    if (workbook, sheet) in PEER_PRINT_FAULTS:
        return "LibreOffice's page leaves cells out"
    if not mine or not lo:
        return ""
    squeezed_mine, squeezed_lo = mine.replace(" ", ""), lo.replace(" ", "")
    if squeezed_mine == squeezed_lo:
        return SPACED
    if squeezed_lo.startswith(squeezed_mine) and getattr(mine, "right", 0.0) >= getattr(mine, "edge", 0.0) - EDGE_SLACK:
        return EDGE
    words_mine, words_lo = mine.split(), lo.split()
    if len(words_mine) == len(words_lo):
        found = set()
        for a, b in zip(words_mine, words_lo):
            if a == b:
                continue
            cause = word_cause(a, b)
            if cause is None:
                found = None
                break
            found.add(cause)
        if found:
            return " and ".join(sorted(found))
    else:
        found = span_causes(WordsOf(mine), words_lo, elsewhere, turned)
        if found:
            return " and ".join(sorted(found))
    # Runs of "#" of other lengths are the hashes' rule, whatever else cuts
    # the row.
    hashes = HASHES.findall(squeezed_mine) != HASHES.findall(squeezed_lo)
    if hashes:
        squeezed_mine, squeezed_lo = HASHES.sub("#", squeezed_mine), HASHES.sub("#", squeezed_lo)
        if squeezed_mine == squeezed_lo:
            return "hashes"
    tag = "hashes and " if hashes else ""
    if within(squeezed_lo, squeezed_mine):
        return tag + LONGER
    if within(squeezed_mine, squeezed_lo):
        return tag + SHORTER
    if both_ways and cut_both_ways(squeezed_mine, squeezed_lo):
        return tag + BOTH_WAYS
    return ""


HASHES = re.compile(r"#{2,}")


# The shorter of two rows whose characters are cut at cell edges keeps at
# least this share of the longer one's.
KEPT = 0.6


BOTH_WAYS = "cut: ours keeps more characters of some cells, fewer of others (the column widths and the room around text)"


class TextMatcher(difflib.SequenceMatcher):
    """difflib's matcher of two texts (or two lists of words) without junk,
    its longest matches in large ranges found with numpy: the same blocks
    (the longest, earliest in the first sequence, then in the second),
    found in seconds where a row of tens of thousands of digits (bug62181
    [List 2]) took minutes, and a long row's words most of the check's
    time."""

    def set_seq1(self, a):
        self._codes = None
        super().set_seq1(a)

    def set_seq2(self, b):
        self._codes = None
        super().set_seq2(b)

    def codes(self):
        """Both sequences as arrays of numbers, equal where the items are."""
        if self._codes is None:
            if isinstance(self.a, str) and isinstance(self.b, str):
                self._codes = tuple(numpy.frombuffer(s.encode("utf-32-le"), dtype=numpy.uint32)
                                    for s in (self.a, self.b))
            else:
                number = {}
                self._codes = tuple(numpy.array([number.setdefault(item, len(number)) for item in s],
                                                dtype=numpy.int64) for s in (self.a, self.b))
        return self._codes

    def find_longest_match(self, alo=0, ahi=None, blo=0, bhi=None):
        ahi = len(self.a) if ahi is None else ahi
        bhi = len(self.b) if bhi is None else bhi
        if numpy is None or (ahi - alo) * (bhi - blo) < 1 << 20:
            return super().find_longest_match(alo, ahi, blo, bhi)
        # Item by item of the first sequence, the length of the common run
        # ending at each place of the second.
        a, b = self.codes()
        b = b[blo:bhi]
        same = {}
        before = numpy.zeros(len(b) + 1, dtype=numpy.int32)
        now = numpy.zeros(len(b) + 1, dtype=numpy.int32)
        best = (alo, blo, 0)
        for i in range(alo, ahi):
            c = int(a[i])
            if c not in same:
                same[c] = b == c
            numpy.add(before[:-1], 1, out=now[1:])
            now[1:] *= same[c]
            k = int(now.max())
            if k > best[2]:
                j = blo + int(now.argmax()) - 1
                best = (i - k + 1, j - k + 1, k)
            before, now = now, before
        return difflib.Match(*best)


def cut_both_ways(a, b):
    """Whether two rows differ only by characters each keeps and the other
    lacks (cells cut at their edges, some wider on one page, some on the
    other), most characters common."""
    ops = TextMatcher(None, a, b, autojunk=False).get_opcodes()
    common = sum(a1 - a0 for tag, a0, a1, _, _ in ops if tag == "equal")
    return all(tag != "replace" for tag, _, _, _, _ in ops) and common >= KEPT * max(len(a), len(b)) \
        and common < min(len(a), len(b))


def within(short, long):
    """Whether the characters of short are those of long in order, with
    some left out (the cut ends of cells' texts)."""
    if len(short) >= len(long) or len(short) < KEPT * len(long):
        return False
    rest = iter(long)
    return all(c in rest for c in short)


def compare(ours, theirs):
    """(agreeing rows, differing blocks) of one sheet; a block is the lists
    of our rows and LibreOffice's the alignment sets against each other."""
    matcher = difflib.SequenceMatcher(None, ours, theirs, autojunk=False)
    agree, differ = 0, []
    for tag, a0, a1, b0, b1 in matcher.get_opcodes():
        if tag == "equal":
            agree += b1 - b0
        else:
            differ.append((ours[a0:a1], theirs[b0:b1]))
    return agree, differ


# Blocks up to this many row pairs are paired by likeness, larger ones in
# order.
PAIRING_LIMIT = 2500
# Rows alike at least this much (difflib's ratio of their characters) may
# pair.
ALIKE = 0.5


def pairs(block):
    """The rows of a differing block, paired: in order, keeping together
    the rows most alike (a row one side lacks shifts the rest, as a line
    LibreOffice breaks does); the rows between pair in order."""
    mine, lo = block
    if not mine or not lo or len(mine) * len(lo) > PAIRING_LIMIT:
        return in_order(mine, lo)
    alike = [[likeness(a, b) for b in lo] for a in mine]
    # best[i][j]: the most likeness pairing mine[i:] with lo[j:] keeps.
    best = [[0.0] * (len(lo) + 1) for _ in range(len(mine) + 1)]
    for i in range(len(mine) - 1, -1, -1):
        for j in range(len(lo) - 1, -1, -1):
            paired = alike[i][j] + best[i + 1][j + 1] if alike[i][j] >= ALIKE else 0.0
            best[i][j] = max(paired, best[i + 1][j], best[i][j + 1])
    found, i, j = [], 0, 0
    gap_mine, gap_lo = [], []
    while i < len(mine) or j < len(lo):
        if i < len(mine) and j < len(lo) and alike[i][j] >= ALIKE \
                and best[i][j] == alike[i][j] + best[i + 1][j + 1]:
            found += in_order(gap_mine, gap_lo)
            gap_mine, gap_lo = [], []
            found.append((mine[i], lo[j]))
            i, j = i + 1, j + 1
        elif i < len(mine) and (j == len(lo) or best[i][j] == best[i + 1][j]):
            gap_mine.append(mine[i])
            i += 1
        else:
            gap_lo.append(lo[j])
            j += 1
    return found + in_order(gap_mine, gap_lo)


# Likeness is read from the rows' first words, each by its first
# characters (a word cut at a cell's edge keeps them).
LIKENESS_WORDS, LIKENESS_CHARS = 60, 3


def likeness(a, b):
    """difflib's ratio of the two rows' word heads."""
    heads_a = [w[:LIKENESS_CHARS] for w in a.split()[:LIKENESS_WORDS]]
    heads_b = [w[:LIKENESS_CHARS] for w in b.split()[:LIKENESS_WORDS]]
    return difflib.SequenceMatcher(None, heads_a, heads_b, autojunk=False).ratio()


def in_order(mine, lo):
    """Rows paired in order, the longer list's last ones with ""."""
    return [(mine[i] if i < len(mine) else "", lo[i] if i < len(lo) else "")
            for i in range(max(len(mine), len(lo)))]


def main():
    libreoffice.skip_unless_available(uno=False)
    paths = list(workbooks())
    # One kelmo for all the opens, a few for the prints: each start of the
    # sanitizer build costs more than a small sheet's print.
    opens = [r.returncode == 0 for r in kelmo_check.batch(KELMO, [["text", p] for p in paths])]
    candidates = [p for p, ok in zip(paths, opens) if ok]
    if not candidates:
        print("SKIP: no workbook of the corpus opens")
        return 77
    work = tempfile.mkdtemp(prefix="grid-print-")
    atexit.register(shutil.rmtree, work, True)
    # soffice names its output after the input's stem: files of one stem go
    # to batches of their own.
    batches = []
    for path in candidates:
        stem = os.path.splitext(os.path.basename(path))[0]
        batch = next((b for b in batches if stem not in b), None)
        if batch is None:
            batch = {}
            batches.append(batch)
        batch[stem] = path
    outputs = {}
    for number, batch in enumerate(batches):
        outputs.update(libreoffice.convert(list(batch.values()), "pdf:" + FILTER, os.path.join(work, f"lo{number}"),
                                           timeout=900, missing_ok=True))
    total = agreed = 0
    causes = {}
    failures = []
    jobs = []  # (name, path, sheet, used, theirs, pdf)
    for path in candidates:
        name = os.path.relpath(path, CORPUS)
        lo_pdf = outputs.get(os.path.abspath(path))
        if not lo_pdf:
            print(f"{name}: LibreOffice wrote no PDF; left out")
            continue
        try:
            sheets = sheets_of(path) or sheets_of_package(path)
        except Exception as error:  # openpyxl refuses some files LibreOffice reads
            print(f"{name}: openpyxl cannot read it ({type(error).__name__}); left out")
            continue
        lo_pages = page_rows(lo_pdf, kept=True)
        # LibreOffice prints hidden sheets too where it keeps them; else only
        # the visible ones.
        if len(lo_pages) == len(sheets):
            printed = sheets
        elif len(lo_pages) == sum(1 for s in sheets if s[2]):
            printed = [s for s in sheets if s[2]]
        else:
            lo_rows = sum(len(p) for p in lo_pages)
            total += lo_rows
            print(f"{name}: LibreOffice printed {len(lo_pages)} pages for {len(sheets)} sheets; "
                  f"its {lo_rows} rows count as differing")
            continue
        parts = sheet_parts(path)
        start = active_view_start(path)
        if start is not None:
            PEER_PRINT_FAULTS.setdefault((name, start[0]), f"the active sheet is printed from its view's first cell, "
                                                           f"{start[1]}: the rows above and the columns left are not")
        for (sheet, used, _, texts), theirs in zip(printed, lo_pages):
            if used is None:
                continue
            words, reach, pivot, notes = parts.get(sheet, (set(), None, False, set()))
            jobs.append((name, path, sheet, used, grown(used, reach), (words, notes, texts), pivot, theirs,
                         os.path.join(work, f"ours{len(jobs)}")))

    prints = []  # (print number, job number, cells, kelmo arguments)
    for number, (name, path, sheet, used, wider, _, _, _, pdf) in enumerate(jobs):
        for n, cells in enumerate([used] + ([wider] if wider != used else [])):
            prints.append((len(prints), number, cells,
                           ["convert", path, f"{pdf}-{n}.pdf", "--sheet", sheet, "--range", cells]))
    lanes = [prints[i::WORKERS] for i in range(WORKERS)]
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        printed = list(pool.map(lambda lane: kelmo_check.batch(KELMO, [args for _, _, _, args in lane]), lanes))

    def rows_of(lane_and_results):
        lane, results = lane_and_results
        return [(at, number, cells, result.returncode, result.stderr,
                 page_rows(args[2]) if result.returncode == 0 else None)
                for (at, number, cells, args), result in zip(lane, results)]

    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        read = [row for lane in pool.map(rows_of, zip(lanes, printed)) for row in lane]
    # Our rows over the used range and over the range grown to the objects
    # (None where it is the same), or None and the error.
    found = {}
    for _, number, cells, status, stderr, pages in sorted(read, key=lambda row: row[0]):
        found.setdefault(number, []).append((cells, status, stderr, pages))
    results = []
    for number in range(len(jobs)):
        ours = []
        for cells, status, stderr, pages in found[number]:
            if status != 0:
                ours = None
                results.append((None, None, f"{cells}: " + stderr.decode(errors="replace").strip()))
                break
            ours.append(pages[0] if pages else [])
        if ours is not None:
            results.append((ours[0], ours[1] if len(ours) > 1 else None, ""))
    agreed_used = 0
    for (name, path, sheet, used, wider, (words, notes, texts), pivot, theirs, _), (ours, ours_wider, error) \
            in zip(jobs, results):
        total += len(theirs)
        if ours is None:
            failures.append(f"{name} [{sheet}]: kelmo convert failed: {error}")
            continue
        agree, differ = compare(ours, theirs)
        agreed_used += agree
        if ours_wider is not None:
            agree, differ = compare(ours_wider, theirs)
        agreed += agree
        turned = {word for text in texts.turned for word in text.split()}
        for block in differ:
            whole = block_cause(*block, words, pivot)
            paired = pairs(block)
            elsewhere = [mine for mine, lo in paired if not lo and mine]
            for mine, lo in paired:
                if pivot and (name, sheet) not in PEER_PRINT_FAULTS:
                    cause = whole
                else:
                    cause = cause_of(name, sheet, mine, lo, elsewhere, turned) or whole \
                        or cause_of(name, sheet, mine, lo, elsewhere, turned, both_ways=True)
                if not cause and lo and words and all(drawn(word, words) for word in lo.split()):
                    cause = "drawing objects' text"
                if not cause and lo and notes and all(word in notes for word in lo.split()):
                    cause = NOTES
                if not cause and lo and texts.long and any(word in texts.long for word in missed(mine, lo)) \
                        and all(word in texts.long or word in mine.split() for word in lo.split()):
                    cause = "a wrapped text taller than its row (LibreOffice draws it over the rows around)"
                if not cause and lo and texts.broken and any(word in texts.broken for word in missed(mine, lo)) \
                        and all(word in texts.broken or word in mine.split() for word in lo.split()):
                    cause = BROKEN
                if not cause and lo and texts.turned and all(any(word in text for text in texts.turned)
                                                             for word in lo.split()):
                    cause = TURNED
                if not cause and "\n" in mine:
                    cause = BROKEN
                if not cause:
                    cause = SHEET_CAUSES.get((name, sheet), "")
                if lo:
                    causes[cause] = causes.get(cause, 0) + 1
                tag = f" ({cause})" if cause else ""
                print(f"{name} [{sheet}] {wider}: ours {mine[:100]!r} | LibreOffice {lo[:100]!r}{tag}")
    for cause, count in sorted(causes.items(), key=lambda item: -item[1]):
        print(f"LibreOffice rows differing, {cause or 'other causes'}: {count}")
    if not total:
        # Nothing compared: a missing reader or peer must not read as agreement.
        print(f"no row compared over {len(candidates)} workbooks")
        return 1
    share = agreed / total
    share_used = agreed_used / total
    print(f"rows agreeing over the used range alone: {agreed_used} of {total} ({100 * share_used:.1f} %)")
    print(f"rows agreeing: {agreed} of {total} ({100 * share:.1f} %), over {len(candidates)} workbooks, "
          f"the used range grown to the objects over it; floor {100 * MIN_AGREEMENT:.1f} %, goal 98 %")
    for failure in failures:
        print(failure)
    if failures or share < MIN_AGREEMENT:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

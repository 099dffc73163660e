"""The results Excel stored in its own workbooks, against a program that
recalculates them: which corpus files Excel made, which of their formula
cells are in scope, and how a recalculated value is judged against the
stored one. Used by xlsx_recalc_stored.py (kelmo) and by
tests/interop/xlsx_recalc_stored_gnumeric.py (kelmo beside gnumeric).

Out of scope, each counted under its reason:
- the workbook calculates by hand (calcPr calcMode="manual"): its stored
  values need not be what its formulas give;
- the formula calls a function the engine's catalogue lists without a
  handler, or one it does not know at all (both answer #NAME? by design);
- the formula reads NOW, TODAY, RAND, RANDBETWEEN, INFO or CELL, directly
  or through the cells and names it refers to;
- the grammar keeps the formula as text (kelmo dump formula says so);
- Excel stored no value.

A cell that reads cells of the second kind, or formulas kept as text, is
kept in scope, and a listing gives that as its cause.
"""

import datetime
import os
import re
import zipfile

import kelmo_check as kc

VOLATILE = frozenset(["NOW", "TODAY", "RAND", "RANDBETWEEN", "INFO", "CELL"])
ERRORS = frozenset(["#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A", "#GETTING_DATA"])


def excel_books(corpus):
    """(manifest path, file path) of every unencrypted, undamaged XLSX the
    manifest says Excel made."""
    return [(r["path"], kc.file_path(corpus, r)) for r in kc.rows(corpus)
            if r["format"] == "xlsx" and r["encrypted"] != "yes" and "producer: Microsoft Excel" in r["notes"]
            and "fuzzed" not in r["notes"]]


def catalogue():
    """(names with a handler, names listed without one) of the function
    registry's table, upper case; the first row of a name decides."""
    path = os.path.join(kc.source_dir(), "..", "Engine", "Spreadsheet", "Functions", "FunctionRegistry.cpp")
    if not os.path.exists(path):
        kc.skip("the function registry's source is not at %s" % path)
    implemented, unsupported = set(), set()
    row = re.compile(r'\{\s*-?\d+,\s*u"([^"]+)",\s*\d+,\s*\d+,\s*\w+,\s*-?\d+,\s*(nullptr|NewHandler<\w+>)\s*\}')
    for name, make in row.findall(open(path, encoding="utf-8").read()):
        name = name.upper()
        if name not in implemented and name not in unsupported:
            (unsupported if make == "nullptr" else implemented).add(name)
    if len(implemented) < 100:
        kc.fail("read only %d implemented functions from %s" % (len(implemented), path))
    return implemented, unsupported


# --- references in formula text ---------------------------------------------

def column_number(letters):
    n = 0
    for c in letters.upper():
        n = n * 26 + ord(c) - 64
    return n


REFERENCE = re.compile(r"^(?:(?P<sheet>'(?:[^']|'')+'|[^'!:]+)!)?"
                       r"(?P<a>\$?[A-Za-z]{1,3}\$?\d+|\$?[A-Za-z]{1,3}|\$?\d+)"
                       r"(?::(?P<b>\$?[A-Za-z]{1,3}\$?\d+|\$?[A-Za-z]{1,3}|\$?\d+))?$")
CORNER = re.compile(r"^\$?([A-Za-z]{0,3})\$?(\d*)$")
MAX_ROW, MAX_COL = 1048576, 16384


def rectangle(text, own_sheet):
    """(sheet, top, left, bottom, right) of a reference's text, or None
    for anything else (a name, a table column)."""
    m = REFERENCE.match(text.strip())
    if not m:
        return None
    sheet = m.group("sheet")
    if sheet:
        if "[" in sheet:
            return None  # another workbook
        sheet = sheet[1:-1].replace("''", "'") if sheet.startswith("'") else sheet
    corners = []
    for part in (m.group("a"), m.group("b") or m.group("a")):
        letters, digits = CORNER.match(part).groups()
        corners.append((int(digits) if digits else None, column_number(letters) if letters else None))
    (r1, c1), (r2, c2) = corners
    if (r1 is None) != (r2 is None) or (c1 is None) != (c2 is None):
        return None
    if (r1 is None or c1 is None) and not m.group("b"):
        return None  # whole rows and columns take a colon; TAX alone is a name
    if r1 is None:
        r1, r2 = 1, MAX_ROW
    if c1 is None:
        c1, c2 = 1, MAX_COL
    return (sheet or own_sheet, min(r1, r2), min(c1, c2), max(r1, r2), max(c1, c2))


def tokens(formula):
    """openpyxl's tokens of a formula ("=..."), or None when it cannot
    split it."""
    from openpyxl.formula.tokenizer import Tokenizer
    try:
        return Tokenizer(formula).items
    except Exception:
        return None


def parts(formula):
    """(function names called, reference and name texts) of a formula."""
    names, operands = [], []
    for token in tokens(formula) or []:
        if token.type == "FUNC" and token.subtype == "OPEN":
            names.append(token.value[:-1].upper())
        elif token.type == "OPERAND" and token.subtype == "RANGE":
            operands.append(token.value)
    return names, operands


def plain_name(name):
    """A function name without the prefixes files write before newer
    functions; the name the catalogue would be asked for."""
    for prefix in ("_XLFN._XLWS.", "_XLFN.", "_XLWS."):
        if name.startswith(prefix):
            return name[len(prefix):]
    return name


# --- one workbook -------------------------------------------------------------

class Cell:
    """A formula cell of a source workbook."""

    def __init__(self, sheet, row, col, formula, stored):
        self.sheet, self.row, self.col = sheet, row, col
        self.formula = formula
        self.stored = stored
        self.functions, self.operands = parts(formula)
        self.reason = None  # why it is out of scope
        self.note = None  # why a cell in scope may differ by design

    @property
    def place(self):
        from openpyxl.utils import get_column_letter
        return "%s!%s%d" % (self.sheet, get_column_letter(self.col), self.row)


def typed(cell, epoch):
    """A cell value of openpyxl as (kind, value): kind number, text,
    logical, error or empty."""
    value = cell.value
    if value is None:
        return ("empty", None)
    if cell.data_type == "e" or (isinstance(value, str) and value in ERRORS and cell.data_type != "s"):
        return ("error", value)
    if isinstance(value, bool):
        return ("logical", value)
    if isinstance(value, (int, float)):
        return ("number", float(value))
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)):
        from openpyxl.utils.datetime import to_excel
        return ("number", float(to_excel(value, epoch)))
    return ("text", str(value))


def sheet_parts(archive):
    """{sheet name: worksheet part name} from the workbook part and its
    relationships."""
    from lxml import etree
    parse = lambda name: etree.fromstring(archive.read(name), etree.XMLParser(resolve_entities=False,
                                                                             no_network=True))
    targets = {}
    for rel in parse("xl/_rels/workbook.xml.rels"):
        target = rel.get("Target", "")
        targets[rel.get("Id")] = target[1:] if target.startswith("/") else "xl/" + target
    parts = {}
    for sheet in parse("xl/workbook.xml").iter("{*}sheet"):
        rid = sheet.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id")
        if rid in targets:
            parts[sheet.get("name")] = targets[rid]
    return parts


def empty_texts(path):
    """(sheet, row, col) of the formula cells whose stored result is the
    empty text (t="str" with an empty or absent value), which openpyxl
    reads as no value."""
    from lxml import etree
    from openpyxl.utils.cell import coordinate_from_string, column_index_from_string
    found = set()
    archive = zipfile.ZipFile(path)
    for sheet, part in sheet_parts(archive).items():
        try:
            data = archive.read(part)
        except KeyError:
            continue
        for _, c in etree.iterparse(__import__("io").BytesIO(data), tag="{*}c", resolve_entities=False,
                                    no_network=True):
            if c.get("t") == "str" and not (c.findtext("{*}v") or ""):
                letters, row = coordinate_from_string(c.get("r"))
                found.add((sheet, row, column_index_from_string(letters)))
            c.clear()
    return found


def values(path):
    """{(sheet, row, col): (kind, value)} of every cell holding a value,
    as openpyxl reads the stored results (data_only); an empty text result
    is the text ""."""
    import openpyxl
    book = openpyxl.load_workbook(path, data_only=True)
    out = {key: ("text", "") for key in empty_texts(path)}
    for sheet in book.worksheets:
        # The cells the part holds, not every place of its stated dimension
        # (a writer may state the whole sheet).
        for cell in sheet._cells.values():
            if cell.value is not None:
                out[(sheet.title, cell.row, cell.column)] = typed(cell, book.epoch)
    return out


def cell_xml_values(path):
    """{(sheet, row, col): (kind, value)} read straight from the cells'
    XML (numbers, shared and inline texts, logicals, errors), for workbooks
    whose styles make openpyxl take minutes (gnumeric writes a run of
    styled places over whole sheets)."""
    import io
    from lxml import etree
    from openpyxl.utils.cell import coordinate_from_string, column_index_from_string
    archive = zipfile.ZipFile(path)
    strings = []
    if "xl/sharedStrings.xml" in archive.namelist():
        for _, si in etree.iterparse(io.BytesIO(archive.read("xl/sharedStrings.xml")), tag="{*}si",
                                     resolve_entities=False, no_network=True):
            strings.append("".join(t.text or "" for t in si.iter("{*}t")))
            si.clear()
    out = {}
    for sheet, part in sheet_parts(archive).items():
        try:
            data = archive.read(part)
        except KeyError:
            continue
        for _, c in etree.iterparse(io.BytesIO(data), tag="{*}c", resolve_entities=False, no_network=True):
            kind, v = c.get("t", "n"), c.findtext("{*}v")
            # Most of such a sheet's cells are styled places without a value.
            if v is None and kind not in ("inlineStr", "str"):
                c.clear()
                continue
            letters, row = coordinate_from_string(c.get("r"))
            key = (sheet, row, column_index_from_string(letters))
            if kind == "inlineStr":
                out[key] = ("text", "".join(t.text or "" for t in c.iter("{*}t")))
            elif kind == "str":
                out[key] = ("text", v or "")
            elif v is None:
                pass
            elif kind == "s":
                out[key] = ("text", strings[int(v)] if int(v) < len(strings) else "")
            elif kind == "b":
                out[key] = ("logical", v.strip() in ("1", "true"))
            elif kind == "e":
                out[key] = ("error", v)
            else:
                out[key] = ("number", float(v))
            c.clear()
    return out


def manual(path):
    try:
        data = zipfile.ZipFile(path).read("xl/workbook.xml")
    except Exception:
        return False
    return re.search(rb'<(?:\w+:)?calcPr[^>]*\bcalcMode="manual"', data) is not None


def formula_cells(path):
    """The formula cells of a workbook ("=" texts, shared formulas as
    openpyxl translates them; of an array formula only the cell that holds
    it), its defined names {NAME: text} and its tables {NAME: "SHEET!REF"}."""
    import openpyxl
    book = openpyxl.load_workbook(path, data_only=False)
    cells, names = [], {}
    for name in book.defined_names.definedName:
        if name.value:
            names.setdefault(name.name.upper(), name.value)
    for sheet in book.worksheets:
        for table in sheet.tables.values():
            if getattr(table, "ref", None):
                names.setdefault(table.name.upper(), "'%s'!%s" % (sheet.title.replace("'", "''"), table.ref))
        for cell in sorted(sheet._cells.values(), key=lambda c: (c.row, c.column)):
            if cell.data_type == "f" and isinstance(cell.value, str) and cell.value.startswith("="):
                cells.append((sheet.title, cell.row, cell.column, cell.value))
    return cells, names


class Book:
    """One Excel workbook: its formula cells with their stored values and
    the reasons that put some of them out of scope."""

    def __init__(self, name, path):
        self.name, self.path = name, path
        self.cells = []
        self.error = None
        try:
            found, self.names = formula_cells(path)
            stored = values(path)
        except Exception as e:  # a file openpyxl cannot read is left out whole
            self.error = "%s: %s" % (type(e).__name__, e)
            return
        self.manual = manual(path)
        for sheet, row, col, formula in found:
            self.cells.append(Cell(sheet, row, col, formula, stored.get((sheet, row, col), ("empty", None))))

    def judge_scope(self, implemented, unsupported, kept_as_text):
        """Sets each cell's reason (out of scope), with the catalogue's
        names and the set of formula texts the grammar keeps as text, and
        the cells each one reads (its precedents)."""
        import bisect
        by_sheet = {}
        for cell in self.cells:
            by_sheet.setdefault(cell.sheet, []).append(cell)
        rows = {}
        for sheet, listed in by_sheet.items():
            listed.sort(key=lambda c: (c.row, c.col))
            rows[sheet] = [c.row for c in listed]

        def named(text, seen):
            """Functions and operands a defined name (or a table, for its
            structured references) leads to."""
            key = re.sub(r"\[.*$", "", text).upper()
            if key in seen or key not in self.names:
                return [], []
            seen.add(key)
            functions, operands = parts("=" + self.names[key])
            for operand in list(operands):
                more_f, more_o = named(operand, seen)
                functions += more_f
                operands += more_o
            return functions, operands

        for cell in self.cells:
            functions, operands = list(cell.functions), list(cell.operands)
            seen = set()
            for operand in cell.operands:
                more_f, more_o = named(operand, seen)
                functions += more_f
                operands += more_o
            cell.reached = functions
            cell.precedents = []
            for operand in operands:
                area = rectangle(operand, cell.sheet)
                if not area:
                    continue
                sheet, top, left, bottom, right = area
                listed = by_sheet.get(sheet, [])
                for i in range(bisect.bisect_left(rows.get(sheet, []), top), len(listed)):
                    other = listed[i]
                    if other.row > bottom:
                        break
                    if left <= other.col <= right and other is not cell:
                        cell.precedents.append(other)

        for cell in self.cells:
            missing = [f for f in cell.functions if f in unsupported or f not in implemented]
            volatile = first_reached(cell, lambda c: next((plain_name(f) for f in c.reached
                                                           if plain_name(f) in VOLATILE), None))
            if self.manual:
                cell.reason = "the workbook calculates by hand"
            elif cell.formula in kept_as_text:
                cell.reason = "the grammar keeps the formula as text"
            elif missing:
                f = missing[0]
                cell.reason = ("calls %s, which the catalogue lists without a handler" % f if f in unsupported
                               else "calls %s, which the catalogue does not hold" % f)
            elif volatile:
                cell.reason = "reads %s" % volatile
            elif cell.stored[0] == "empty":
                cell.reason = "Excel stored no value"


def first_reached(cell, test):
    """What `test` finds first in the cell or the cells it reads, directly
    or through others; None when nothing."""
    seen, pending = set(), [cell]
    while pending:
        current = pending.pop()
        if id(current) in seen:
            continue
        seen.add(id(current))
        found = test(current)
        if found:
            return found
        pending.extend(current.precedents)
    return None


def note_by_design(books):
    """Notes on the cells in scope that read, directly or through others, a
    cell whose result is #NAME? or its own text by design."""
    for book in books:
        for cell in book.cells:
            if cell.reason is None:
                found = first_reached(cell, lambda c: c.reason if c is not cell and c.reason and (
                    c.reason.startswith("calls") or c.reason.startswith("the grammar")) else None)
                if found:
                    cell.note = ("reads a cell that " + found if found.startswith("calls")
                                 else "reads a cell whose formula the grammar keeps as text")


def agree(a, b):
    """Whether two (kind, value) results agree: numbers within 1e-9
    relative (1e-12 absolute near 0), the same text, logical or error."""
    if a[0] == "empty" and b[0] == "text" and b[1] == "":
        return True
    if b[0] == "empty" and a[0] == "text" and a[1] == "":
        return True
    if a[0] != b[0]:
        return False
    if a[0] == "number":
        x, y = a[1], b[1]
        return abs(x - y) <= 1e-9 * max(abs(x), abs(y)) or abs(x - y) <= 1e-12
    return a[1] == b[1]


def shown(result):
    kind, value = result
    if kind == "number":
        return repr(value)
    if kind == "text":
        return repr(value[:60])
    if kind == "logical":
        return "TRUE" if value else "FALSE"
    return value if kind == "error" else "(empty)"


def kept_as_text(formulas):
    """The formula texts kelmo's grammar keeps as text (one `kelmo dump
    formula --each` for the list; texts holding a line break are asked
    for one by one)."""
    import subprocess
    single = [f for f in formulas if "\n" in f or "\r" in f]
    listed = [f for f in formulas if f not in single]
    kept = set()
    for formula, tree in zip(listed, kc.formula_trees(listed) if listed else []):
        if tree and tree[0].startswith("text (no formula"):
            kept.add(formula)
    for formula in single:
        p = subprocess.run([kc.kelmo(), "dump", "--new", "xlsx", "formula", formula], capture_output=True, text=True)
        if p.stdout.startswith("text (no formula"):
            kept.add(formula)
    return kept


def load(corpus):
    """Every Excel workbook of the corpus with formula cells, judged for
    scope."""
    implemented, unsupported = catalogue()
    books = [Book(name, path) for name, path in excel_books(corpus)]
    formulas = sorted({c.formula for b in books for c in b.cells})
    kept = kept_as_text(formulas)
    for book in books:
        book.judge_scope(implemented, unsupported, kept)
    return [b for b in books if b.cells or b.error]


def recalculated(books, outputs, unread=None, read=None):
    """{id(cell): (kind, value)} of the in-scope cells from the workbooks a
    program wrote ({manifest path: output path}); a missing output leaves
    its cells out of the answer, and one that cannot be read too (its
    name and the reason go to `unread` when given). `read` reads one
    workbook's values (openpyxl's, `values`, unless given)."""
    got = {}
    for book in books:
        out = outputs.get(book.name)
        if not out or not os.path.exists(out) or not any(c.reason is None for c in book.cells):
            continue
        try:
            found = (read or values)(out)
        except Exception as e:
            if unread is not None:
                unread.append((book.name, "%s: %s" % (type(e).__name__, e)))
            continue
        for cell in book.cells:
            if cell.reason is None:
                got[id(cell)] = found.get((cell.sheet, cell.row, cell.col), ("empty", None))
    return got


def mark_kept_as_text(books, got):
    """Puts out of scope the cells whose recalculated value is their own
    formula's text: the grammar kept it as text in that workbook (a table
    reference it cannot resolve there)."""
    for book in books:
        for cell in book.cells:
            if cell.reason is None and got.get(id(cell)) == ("text", cell.formula):
                cell.reason = "the grammar keeps the formula as text"
                del got[id(cell)]
    note_by_design(books)


def in_scope(books):
    return [(b, c) for b in books for c in b.cells if c.reason is None]


def scope_summary(books):
    """Lines counting the cells left out, by reason."""
    reasons = {}
    for book in books:
        for cell in book.cells:
            if cell.reason:
                key = re.sub(r"calls \S+,", "calls a function,", cell.reason)
                reasons[key] = reasons.get(key, 0) + 1
    lines = ["left out: %d cells: %s" % (n, reason) for reason, n in sorted(reasons.items(), key=lambda x: -x[1])]
    for book in books:
        if book.error:
            lines.append("left out: %s: openpyxl cannot read it (%s)" % (book.name, book.error))
    return lines


# --- causes and the report ----------------------------------------------------

def known_causes(path):
    """{manifest path: [(sheet, top, left, bottom, right, cause)]} from a
    list of lines "PATH<TAB>SHEET!CELL[:CELL]<TAB>cause" (# comments)."""
    known = {}
    if not os.path.exists(path):
        return known
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3:
            kc.fail("%s:%d: expected PATH, SHEET!CELL and a cause, tab-separated" % (path, number))
        name, place, cause = fields
        sheet, _, cells = place.rpartition("!")
        area = rectangle(cells, sheet)
        if not sheet or not area:
            kc.fail("%s:%d: %r is no SHEET!CELL[:CELL]" % (path, number, place))
        known.setdefault(name, []).append([area, cause, number, 0])
    return known


class Report:
    """Agreement of one program's results with the stored ones, and its
    disagreements by function and cause."""

    def __init__(self, books, known):
        self.known = known
        self.total = self.agreed = 0
        self.rows = []
        self.matched = set()  # known lines that name a cell that agrees

    def cause_of(self, book, cell):
        for entry in self.known.get(book.name, []):
            (sheet, top, left, bottom, right), cause = entry[0], entry[1]
            if sheet == cell.sheet and top <= cell.row <= bottom and left <= cell.col <= right:
                return entry
        return None

    def add(self, book, cell, result):
        self.total += 1
        entry = self.cause_of(book, cell)
        if agree(result, cell.stored):
            self.agreed += 1
            if entry is not None:
                self.matched.add((book.name, entry[2], cell.place))
            return True
        if entry is not None:
            entry[3] += 1
        cause = entry[1] if entry else (cell.note or "cause not known")
        function = plain_name(cell.functions[0]) if cell.functions else "(operators)"
        self.rows.append((function, cause, book.name, cell, result))
        return False

    def agreement(self):
        return self.agreed / self.total if self.total else 0.0

    def print_disagreements(self):
        by = {}
        for function, cause, *_ in self.rows:
            by[(function, cause)] = by.get((function, cause), 0) + 1
        causes = {}
        for (function, cause), n in by.items():
            causes[cause] = causes.get(cause, 0) + n
        for cause, n in sorted(causes.items(), key=lambda x: (-x[1], x[0])):
            print("disagreements by cause: %d: %s" % (n, cause))
        for (function, cause), n in sorted(by.items()):
            print("disagreements: %s: %d: %s" % (function, n, cause))
        for function, cause, name, cell, result in sorted(self.rows, key=lambda r: (r[0], r[1], r[2], r[3].sheet,
                                                                                        r[3].row, r[3].col)):
            print("DIFFERS %s %s %s %s: %s, Excel %s (%s)" % (function, name, cell.place, cell.formula[:120],
                                                               shown(result), shown(cell.stored), cause))

    def stale(self):
        """Known lines whose every in-scope cell agrees now."""
        lines = []
        for name, entries in self.known.items():
            for area, cause, number, differing in entries:
                if differing == 0:
                    agreeing = sorted(p for n, k, p in self.matched if n == name and k == number)
                    lines.append("known line %d (%s %s) names no cell that differs%s"
                                 % (number, name, cause, ": %s agree now" % ", ".join(agreeing[:5])
                                    if agreeing else ""))
        return lines


def without_results(path, out):
    """A copy of the workbook whose formula cells hold no stored result: a
    program that cannot give a cell's result leaves it without one, instead
    of passing Excel's on as its own (kelmo keeps a stored result it cannot
    replace, and asks readers to recalculate)."""
    from lxml import etree
    parser = etree.XMLParser(resolve_entities=False, no_network=True, huge_tree=True)
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as copy:
        parts = set(sheet_parts(source).values())
        for info in source.infolist():
            data = source.read(info.filename)
            if info.filename in parts:
                root = etree.fromstring(data, parser)
                for c in root.iter("{*}c"):
                    if c.find("{*}f") is not None:
                        for v in c.findall("{*}v"):
                            c.remove(v)
                        c.attrib.pop("t", None)
                data = etree.tostring(root, xml_declaration=True, encoding="UTF-8", standalone=True)
            copy.writestr(info, data)
    return out


def kelmo_results(books, work):
    """Recalculates every workbook with cells in scope through one `kelmo
    batch` (convert F OUT.xlsx --recalc, F without its stored results) and
    reads the results back: ({id(cell): (kind, value)}, {manifest path: why
    convert failed}). Cells whose result is their own formula text go out
    of scope (the grammar kept the formula as text there)."""
    outputs, jobs = {}, []
    for i, book in enumerate(books):
        if not book.error and any(c.reason is None for c in book.cells):
            outputs[book.name] = os.path.join(work, "kelmo-%d.xlsx" % i)
            source = without_results(book.path, os.path.join(work, "source-%d.xlsx" % i))
            jobs.append(["convert", source, outputs[book.name], "--recalc"])
    failed = {}
    for (name, _), result in zip(list(outputs.items()), kc.batch(kc.kelmo(), jobs)):
        if result.returncode != 0:
            failed[name] = result.stderr.decode(errors="replace").strip()
    unread = []
    got = recalculated(books, outputs, unread)
    for name, reason in unread:
        failed[name] = "openpyxl cannot read the workbook kelmo wrote (%s)" % reason
    mark_kept_as_text(books, got)
    for book in books:
        if book.name in failed:
            for cell in book.cells:
                if cell.reason is None:
                    got[id(cell)] = ("error", "convert failed: " + failed[book.name])
    return got, failed


def results_of(books, got):
    """The result of each cell in scope, in_scope's order."""
    return [got.get(id(cell), ("empty", None)) for _, cell in in_scope(books)]

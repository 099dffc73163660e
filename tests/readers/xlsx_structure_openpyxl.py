# kelmo-check
"""Rows and columns inserted and deleted in XLSX workbooks (kelmo edit),
read back with openpyxl and zipfile. For every corpus workbook that
openpyxl opens, each of four edits on its first sheet (named in the
operation) must save a file
openpyxl opens, in which
- every formula (split by openpyxl's Tokenizer) equals the source's formula
  with its references shifted by a small model of the edit here, at the
  cell's new place;
- defined names, conditional-format ranges, validation ranges, merges,
  table ranges and hyperlink cells equal the source's shifted the same way;
- parts that cannot hold a reference to the sheet keep their bytes.
Then edits that would cut an array formula or a pivot table are refused:
status 1, the operation's line and reason, nothing written."""

import kelmo_check as kc
kc.need_modules('openpyxl')
import concurrent.futures, multiprocessing, os, re, subprocess, sys, tempfile, warnings, zipfile

import openpyxl
from openpyxl.formula.tokenizer import Tokenizer, Token

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

warnings.simplefilter("ignore")
KELMO = kc.kelmo()
corpus = kc.corpus()
MAX_ROW, MAX_COL = 1048576, 16384
EDITS = [("insert-rows 2 1", "row", 2, 1), ("delete-rows 2 1", "row", 2, -1),
         ("insert-cols B 1", "col", 2, 1), ("delete-cols B 1", "col", 2, -1)]
failures = []
counts = {"books": 0, "edits": 0, "formulas": 0, "lists": 0}


def col_number(letters):
    n = 0
    for ch in letters.upper():
        n = n * 26 + ord(ch) - 64
    return n


def col_letters(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


CELL = re.compile(r"^(\$?)([A-Za-z]{1,3})(\$?)(\d{1,7})$")
COLS = re.compile(r"^(\$?)([A-Za-z]{1,3})$")
ROWS = re.compile(r"^(\$?)(\d{1,7})$")


def shift_edge(value, axis_edit, first_edge):
    """One edge (1-based) of a reference along the edit's axis: None when
    it falls in a deleted span (resolved by the caller)."""
    at, delta = axis_edit
    if delta > 0:
        return value + delta if value >= at else value
    end = at - delta  # first line after the deleted span
    if value >= end:
        return value + delta
    if value >= at:
        return None
    return value


def shift_span(lo, hi, axis_edit, limit):
    """A reference's span along the edit's axis; None when it is gone."""
    at, delta = axis_edit
    if delta > 0:
        if lo >= at and lo + delta > limit:
            return None
        nlo = lo + delta if lo >= at else lo
        if hi == limit:
            return nlo, hi
        nhi = min(hi + delta, limit) if hi >= at else hi
        return nlo, nhi
    end = at - delta
    if lo >= at and hi < end:
        return None
    nlo = lo if lo < at else (at if lo < end else lo + delta)
    nhi = hi if hi < at else (at - 1 if hi < end else hi + delta)
    return nlo, nhi


def shift_ref(text, edit):
    """A1 text (cell, range, whole rows or columns, no sheet) shifted: the
    new text, '#REF!' for a reference that went, or None when the text is
    no reference this model knows."""
    axis, at, delta = edit
    parts = text.split(":")
    if len(parts) > 2:
        return None
    cells = [CELL.match(p) for p in parts]
    if all(cells):
        c = [col_number(m.group(2)) for m in cells]
        r = [int(m.group(4)) for m in cells]
        if any(x > MAX_COL for x in c) or any(x < 1 or x > MAX_ROW for x in r):
            return None
        if axis == "row":
            span = shift_span(min(r), max(r), (at, delta), MAX_ROW)
            if span is None:
                return "#REF!"
            if len(parts) == 1:
                r = [span[0]]
            else:
                r = [span[0], span[1]] if r[0] <= r[1] else [span[1], span[0]]
        else:
            span = shift_span(min(c), max(c), (at, delta), MAX_COL)
            if span is None:
                return "#REF!"
            if len(parts) == 1:
                c = [span[0]]
            else:
                c = [span[0], span[1]] if c[0] <= c[1] else [span[1], span[0]]
        return ":".join(m.group(1) + col_letters(c[i]) + m.group(3) + str(r[i]) for i, m in enumerate(cells))
    if len(parts) == 2 and all(COLS.match(p) for p in parts) and axis == "col":
        ms = [COLS.match(p) for p in parts]
        c = [col_number(m.group(2)) for m in ms]
        span = shift_span(min(c), max(c), (at, delta), MAX_COL)
        if span is None:
            return "#REF!"
        return ms[0].group(1) + col_letters(span[0]) + ":" + ms[1].group(1) + col_letters(span[1])
    if len(parts) == 2 and all(ROWS.match(p) for p in parts) and axis == "row":
        ms = [ROWS.match(p) for p in parts]
        r = [int(m.group(2)) for m in ms]
        span = shift_span(min(r), max(r), (at, delta), MAX_ROW)
        if span is None:
            return "#REF!"
        return ms[0].group(1) + str(span[0]) + ":" + ms[1].group(1) + str(span[1])
    if len(parts) == 2 and (all(COLS.match(p) for p in parts) or all(ROWS.match(p) for p in parts)):
        return text
    return None


def split_sheet(operand):
    """(sheet name or None, reference text)."""
    if "!" not in operand:
        return None, operand
    sheet, ref = operand.rsplit("!", 1)
    if sheet.startswith("'") and sheet.endswith("'"):
        sheet = sheet[1:-1].replace("''", "'")
    return sheet, ref


def shift_formula(formula, edit, sheet_name, on_sheet):
    """The formula with the references into the edited sheet shifted."""
    if not isinstance(formula, str) or not formula.startswith("="):
        return formula
    try:
        tokens = Tokenizer(formula).items
    except Exception:
        return None
    out = []
    for t in tokens:
        value = t.value
        if t.type == Token.OPERAND and t.subtype == Token.RANGE:
            sheet, ref = split_sheet(value)
            if ("[" in value or (sheet is None and not on_sheet)
                    or (sheet is not None and sheet.lower() != sheet_name.lower())):
                out.append(value)
                continue
            moved = shift_ref(ref, edit)
            if moved is None:
                out.append(value)
            elif moved == "#REF!":
                out.append("#REF!" if sheet is None else value.rsplit("!", 1)[0] + "!#REF!")
            else:
                out.append(value[: len(value) - len(ref)] + moved)
        else:
            out.append(value)
    return "=" + "".join(out)


def shift_place(row, col, edit):
    """A cell's new (row, col), None when it went."""
    axis, at, delta = edit
    if axis == "row":
        r = shift_edge(row, (at, delta), True)
        return None if r is None or r > MAX_ROW else (r, col)
    c = shift_edge(col, (at, delta), True)
    return None if c is None or c > MAX_COL else (row, c)


def shift_list(items, edit):
    out = []
    for item in items:
        moved = shift_ref(item, edit)
        if moved is None:
            out.append(item)
        elif moved != "#REF!":
            out.append(moved)
    return sorted(out)


def formula_text(cell):
    if cell.data_type != "f":
        return None
    text = getattr(cell.value, "text", cell.value)
    return text if isinstance(text, str) and text.startswith("=") else None


def normal(formula):
    """The formula's tokens without white space (openpyxl's Tokenizer
    folds runs of it)."""
    if formula is None:
        return None
    try:
        return "".join(t.value for t in Tokenizer(formula).items if t.type != Token.WSPACE)
    except Exception:
        return formula


def single(ref):
    parts = ref.split(":")
    return parts[0] if len(parts) == 2 and parts[0] == parts[1] else ref


def lists_of(sheet):
    """Reference lists of a sheet as openpyxl reads them."""
    result = {
        "merges": sorted(str(m) for m in sheet.merged_cells.ranges),
        "validations": sorted(str(r) for dv in sheet.data_validations.dataValidation for r in dv.sqref.ranges),
        "tables": sorted(t.ref for t in sheet.tables.values()),
        "hyperlinks": sorted(h.ref for h in sheet._hyperlinks if h.ref),
    }
    cf = []
    for rng in sheet.conditional_formatting:
        cf += [str(r) for r in rng.sqref.ranges]
    result["formats"] = sorted(cf)
    return result


def expected_lists(lists, edit):
    out = {}
    for key, items in lists.items():
        shifted = sorted(single(m) for m in shift_list(items, edit))
        if key == "merges":
            # A merge left one cell is no merge.
            shifted = [m for m in shifted if ":" in m]
        out[key] = shifted
    return out


def names_of(book):
    try:
        return {name: dn.attr_text for name, dn in book.defined_names.items()}
    except AttributeError:
        return {dn.name: dn.attr_text for dn in book.defined_names.definedName}


def shift_name(text, edit, sheet_name):
    shifted = shift_formula("=" + text, edit, sheet_name, False) if text else text
    return shifted[1:] if shifted else text


def load(path):
    try:
        return openpyxl.load_workbook(path)
    except Exception:
        return None


def first_sheet_part(path):
    """The archive name of the first sheet's part, and every entry."""
    with zipfile.ZipFile(path) as z:
        return {n: z.read(n) for n in z.namelist()}


def may_hold_references(name):
    return (name.endswith((".xml", ".rels", ".vml")) and not name.startswith(("xl/styles", "xl/theme", "xl/sharedStrings", "docProps", "xl/media")))


def check_book(relative, scratch, tag):
    """Yields the book's kelmo jobs, takes their results back and checks
    them (a book kelmo cannot edit as asked yields nothing)."""
    source = os.path.join(corpus, relative)
    book = load(source)
    if book is None or not book.worksheets:
        return
    sheet = book.worksheets[0]
    name = sheet.title
    # A target without a sheet's name is the active sheet: the first one is
    # named, unless its name cannot stand in an operation's words (a blank)
    # and it is the active one anyway.
    named = not any(c.isspace() for c in name) and "!" not in name
    if not named and book.active is not sheet:
        return
    counts["books"] += 1
    jobs, outs = [], []
    for i, (op, axis, at, delta) in enumerate(EDITS):
        out = os.path.join(scratch, f"{tag}-edit{i}.xlsx")
        if os.path.exists(out):
            os.remove(out)
        verb, target, count = op.split()
        jobs.append(["edit", source, "-o", out, "-e", f"{verb} {name}!{target} {count}" if named else op])
        outs.append(out)
    before_entries = first_sheet_part(source)
    # The source's formulas, walked once for the four edits. The Tokenizer
    # reads line breaks inside formulas as names: such formulas are left to
    # the C++ tests.
    source_formulas = [[(cell.row, cell.column, text) for row in src.iter_rows() for cell in row
                        if (text := formula_text(cell)) is not None and "\n" not in text and "\r" not in text]
                       for src in book.worksheets]
    results = yield jobs
    for (op, axis, at, delta), out, result in zip(EDITS, outs, results):
        edit = (axis, at, delta)
        where = f"{relative}: {op}"
        if result.returncode != 0:
            message = result.stderr.decode(errors="replace").strip()
            # A refusal (an array or pivot table the edit would cut) is an
            # answer, not a failure; it must leave no file.
            if "refused" in message:
                if os.path.exists(out):
                    failures.append(f"{where}: refused but a file was written")
                continue
            failures.append(f"{where}: failed: {message}")
            continue
        counts["edits"] += 1
        saved = load(out)
        if saved is None:
            failures.append(f"{where}: openpyxl does not open the saved file")
            continue
        # Formulas of every sheet, at their new places.
        for index in range(len(book.worksheets)):
            if index >= len(saved.worksheets):
                failures.append(f"{where}: sheet {index} missing")
                break
            dst = saved.worksheets[index]
            on_sheet = index == 0
            for row, column, text in source_formulas[index]:
                place = shift_place(row, column, edit) if on_sheet else (row, column)
                if place is None:
                    continue
                expected = shift_formula(text, edit, name, on_sheet)
                if expected is None:
                    continue
                got = formula_text(dst.cell(row=place[0], column=place[1]))
                counts["formulas"] += 1
                if normal(got) != normal(expected):
                    failures.append(f"{where}: {dst.title}!{col_letters(place[1])}{place[0]}: {got!r}, expected {expected!r}")
                    break
        # Reference lists of the edited sheet.
        want = expected_lists(lists_of(sheet), edit)
        got = {key: sorted(single(m) for m in items) for key, items in lists_of(saved.worksheets[0]).items()}
        for key in want:
            counts["lists"] += 1
            if want[key] != got[key]:
                failures.append(f"{where}: {key} {got[key]}, expected {want[key]}")
        # Defined names naming the sheet.
        src_names, dst_names = names_of(book), names_of(saved)
        for key, text in src_names.items():
            expected = shift_name(text, edit, name)
            if dst_names.get(key) != expected:
                failures.append(f"{where}: name {key} {dst_names.get(key)!r}, expected {expected!r}")
        # Parts that cannot hold a reference to the sheet keep their bytes.
        after_entries = first_sheet_part(out)
        # Rows inserted into a table get the table's cells from the model
        # (strings and styles included).
        tables = any(part.startswith("xl/tables/") for part in before_entries)
        for part, data in before_entries.items():
            if may_hold_references(part) or (tables and part in ("xl/sharedStrings.xml", "xl/styles.xml")):
                continue
            if part in after_entries and after_entries[part] != data:
                failures.append(f"{where}: {part} changed")


# Packages our reader refuses (openpyxl is more lenient with them).
REFUSED = {"poi/openxml4j/invalid.xlsx", "poi/spreadsheet/duplicate-filename.xlsx",
           "poi/spreadsheet/xlsx-corrupted.xlsx"}
rows = [r for r in kc.rows(corpus) if r["format"] in ("xlsx", "xlsm")
        and "fuzzed" not in r["notes"] and r["encrypted"] != "yes" and r["path"] not in REFUSED]
def check_books(paths, scratch, group=16):
    """The books a group at a time, each group's edits in one kelmo batch."""
    for start in range(0, len(paths), group):
        books, jobs = [], []
        for k, relative in enumerate(paths[start:start + group]):
            book = check_book(relative, scratch, start + k)
            try:
                wanted = next(book)
            except StopIteration:
                continue
            books.append((book, len(jobs), len(wanted)))
            jobs += wanted
        results = kc.batch(KELMO, jobs) if jobs else []
        for book, at, count in books:
            try:
                book.send(results[at:at + count])
            except StopIteration:
                pass


def check_share(paths):
    """check_books over PATHS in a process of its own: its failures and counts."""
    failures.clear()
    counts.update(dict.fromkeys(counts, 0))
    with tempfile.TemporaryDirectory() as scratch:
        check_books(paths, scratch)
    return list(failures), dict(counts)


with tempfile.TemporaryDirectory() as scratch:
    # openpyxl's reading is most of the time: the books are shared out
    # between a few processes.
    paths = [r["path"] for r in rows]
    shares = kc.workers()
    with concurrent.futures.ProcessPoolExecutor(shares, mp_context=multiprocessing.get_context("fork")) as pool:
        for their_failures, their_counts in pool.map(check_share, [paths[i::shares] for i in range(shares)]):
            failures += their_failures
            for key, value in their_counts.items():
                counts[key] += value

    # Refusals on real files: an edit cutting an array formula or a pivot
    # table stops the run with its line and reason; nothing is written.
    # Edits beside the structures go through.
    for relative, op, reason in [
        ("poi/spreadsheet/54436.xlsx", "insert-rows 10 1", "pivot table"),
        ("poi/spreadsheet/ExcelPivotTableSample.xlsx", "delete-rows Tabelle2!5 1", "pivot table"),
        ("poi/spreadsheet/57798.xlsx", "delete-rows 2 1", "array formula"),
        ("poi/spreadsheet/MatrixFormulaEvalTestData.xlsx", "insert-cols I 1", "array formula"),
        ("poi/spreadsheet/xlookup.xlsx", "insert-cols D 1", "array formula"),
        ("poi/spreadsheet/xlookup.xlsx", "clear D2", "array formula"),
        ("poi/spreadsheet/xlookup.xlsx", "move-cells D2 F9", "array formula"),
    ]:
        source = os.path.join(corpus, relative)
        if not os.path.exists(source):
            continue
        out = os.path.join(scratch, "refused.xlsx")
        # The first operation goes through: A1 of the first sheet, named (a
        # target without a name is the active sheet, which may hold the pivot).
        first = load(source).worksheets[0].title
        p = subprocess.run([KELMO, "edit", source, "-o", out, "-e", f"set {first}!A1 1", "-e", op],
                           capture_output=True)
        message = p.stderr.decode(errors="replace")
        if p.returncode != 1 or "operation 2" not in message or reason not in message or os.path.exists(out):
            failures.append(f"{relative}: '{op}' not refused as expected: {p.returncode} {message.strip()}")

    for relative, op in [("poi/spreadsheet/54436.xlsx", "insert-rows 8 1"),
                         ("poi/spreadsheet/xlookup.xlsx", "insert-cols C 1")]:
        source = os.path.join(corpus, relative)
        if not os.path.exists(source):
            continue
        out = os.path.join(scratch, "allowed.xlsx")
        p = subprocess.run([KELMO, "edit", source, "-o", out, "-e", op], capture_output=True)
        if p.returncode != 0 or load(out) is None:
            failures.append(f"{relative}: '{op}' refused: {p.stderr.decode(errors='replace').strip()}")

    # Every structural operation of kelmo edit saves a file openpyxl opens,
    # whose calc chain names only formula cells, each once.
    for relative in ["generated/gen-xlsx-formulas.xlsx", "poi/spreadsheet/FormulaEvalTestData_Copy.xlsx"]:
        source = os.path.join(corpus, relative)
        if not os.path.exists(source):
            continue
        ops = ["insert-rows 3 2", "delete-cols C 1", "insert-cells B2:C3 down", "move-cells A1:B2 D5",
               "clear A1:C3", "sort A1:C10 B desc"]
        out = os.path.join(scratch, "ops.xlsx")
        for op in ops + [" ; ".join(ops)]:
            args = [KELMO, "edit", source, "-o", out]
            for one in op.split(" ; "):
                args += ["-e", one]
            if os.path.exists(out):
                os.remove(out)
            p = subprocess.run(args, capture_output=True)
            message = p.stderr.decode(errors='replace').strip()
            # A sort over merged cells is refused (as the peers refuse it),
            # with its reason and no file.
            if p.returncode == 1 and "sort" in op and "merged cells" in message and not os.path.exists(out):
                continue
            book = load(out) if p.returncode == 0 else None
            if book is None:
                failures.append(f"{relative}: '{op}': {p.returncode} {message}")
                continue
            with zipfile.ZipFile(out) as z:
                names = z.namelist()
                chain = z.read("xl/calcChain.xml").decode() if "xl/calcChain.xml" in names else ""
                ids = re.findall(r'<sheet [^>]*sheetId="(\d+)"', z.read("xl/workbook.xml").decode())
            formulas = {}
            for sheet_id, sheet in zip(ids, book.worksheets):
                formulas[sheet_id] = {c.coordinate for row in sheet.iter_rows() for c in row if c.data_type == "f"}
            seen, current = set(), None
            for attrs in re.findall(r"<c ([^>]*?)/?>", chain):
                r = re.search(r'\br="([^"]+)"', attrs)
                i = re.search(r'\bi="([^"]+)"', attrs)
                current = i.group(1) if i else current
                if not r:
                    continue
                key = (current, r.group(1))
                if key in seen or r.group(1) not in formulas.get(current, set()):
                    failures.append(f"{relative}: '{op}': calc chain entry {key} is doubled or names no formula")
                    break
                seen.add(key)

print(f"{counts['books']} workbooks, {counts['edits']} edits saved, {counts['formulas']} formulas, "
      f"{counts['lists']} reference lists compared")
if failures:
    print(f"{len(failures)} failures:")
    for f in failures[:80]:
        print("  " + f)
    sys.exit(1)

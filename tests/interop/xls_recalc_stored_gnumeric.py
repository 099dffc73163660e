#!/usr/bin/python3
"""The formula cells of the corpus's XLS workbooks their original producer made (MANIFEST
notes): kelmo's recalculation (convert F 'OUT-%s.csv' --recalc --raw, one
kelmo batch with kelmo dump F tokens for the formulas) and gnumeric's
(ssconvert --recalc to XLSX, two files at a time, read from the cell XML)
against the results the producer stored, as xlrd reads them: numbers within 1e-9
relative (1e-12 absolute near zero), equal texts, logicals and error texts.

Out of scope, each counted under its reason: a cell whose formula, or a
cell or name it reads, calls a function the engine does not compute (the
catalogue lists it without a handler, or does not hold it: a function the
file defines itself too) or a volatile one (NOW, TODAY, RAND, RANDBETWEEN,
INFO, CELL); a formula holding a 3-D span, a union, an intersection, a
range operator between references or a reference into another workbook
(directly or through what it reads); a data-table cell; a workbook that
iterates (CalcIter) or that a sheet calculates by hand (CalcMode 0); a
formula text the model's grammar does not read (the cell keeps its stored
result, so nothing was recalculated).

Prints both agreements side by side, the cells left out per reason, and
every disagreement with its cause from xls_recalc_stored_gnumeric.known.
Fails when kelmo's agreement falls below FLOOR, when gnumeric agrees with
the producer on a cell kelmo differs on that the known list does not name, or
when a known line names no differing cell."""
import concurrent.futures
import json
import os
import re
import struct
import sys
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import kelmo_check as kc  # noqa: E402
import gnumeric_recalc  # noqa: E402

kc.need_modules("openpyxl", "lxml", "xlrd", "olefile")
kc.need_programs("ssconvert", package="gnumeric")
warnings.filterwarnings("ignore")
import olefile  # noqa: E402
import stored_results as sr  # noqa: E402
import xlrd  # noqa: E402
import xls_walk  # noqa: E402

# Agreement (in-scope cells) below which the check fails; raised as the
# engine's rules are mended.
FLOOR = 0.9875
VOLATILE = frozenset(["NOW", "TODAY", "RAND", "RANDBETWEEN"])
STRUCTURE = {"PtgUnion": "holds a union", "PtgIsect": "holds an intersection",
             "PtgRange": "holds a range operator between references"}
work = kc.scratch_dir()
corpus = kc.corpus()
here = os.path.dirname(os.path.abspath(__file__))


def quoted(text, at):
    """The JSON string starting at text[at] and the index past it."""
    decoder = json.JSONDecoder()
    value, end = decoder.raw_decode(text, at)
    return value, end


def split_place(place):
    """(sheet, row, col) of "SHEET!A1" (the sheet quoted as formulas quote
    it), one-based."""
    sheet, _, cell = place.rpartition("!")
    if sheet.startswith("'") and sheet.endswith("'"):
        sheet = sheet[1:-1].replace("''", "'")
    m = re.match(r"^([A-Z]+)(\d+)$", cell)
    return sheet, int(m.group(2)), sr.column_number(m.group(1))


def read_tokens(out):
    """[(sheet, row, col, kind, text or None, reason, [ptg names])] of the
    formula records, and {NAME: text} of the defined names, from kelmo dump
    F tokens."""
    cells, names, current = [], {}, None
    for line in out.splitlines():
        if line.startswith("name "):
            name, end = quoted(line, 5)
            current = {"name": name, "text": None}
            continue
        if not line.startswith(" "):
            place, kind = line.rsplit(" kind=", 1)
            sheet, row, col = split_place(place)
            current = {"cell": (sheet, row, col), "kind": kind.split(" ")[0], "text": None, "reason": "",
                       "ptgs": []}
            cells.append(current)
            continue
        body = line.strip()
        if body.startswith("text="):
            current["text"] = quoted(body, 5)[0]
            if "name" in current:
                names.setdefault(current["name"].upper(), current["text"])
        elif body.startswith("no-text reason="):
            current["reason"] = quoted(body, len("no-text reason="))[0]
        elif "ptgs" in current:
            fields = body.split()
            if len(fields) > 1:
                current["ptgs"].append(fields[1])
    return [(c["cell"][0], c["cell"][1], c["cell"][2], c["kind"], c["text"], c["reason"], c["ptgs"])
            for c in cells], names


def workbook_facts(path):
    """(holds a Formula record, iterates, some sheet calculates by hand)
    from the records of the Workbook stream (CalcIter, CalcMode)."""
    try:
        stream = olefile.OleFileIO(path).openstream("Workbook").read()
        parts = xls_walk.substreams(stream)
    except Exception:
        return True, False, False
    formulas = iterate = manual = False
    for _, _, recs in parts:
        for _, number, body, _ in recs:
            if number in xls_walk.FORMULAS:
                formulas = True
            elif number == 0x0011 and len(body) >= 2 and struct.unpack_from("<H", body)[0] == 1:
                iterate = True
            elif number == 0x000D and len(body) >= 2 and struct.unpack_from("<h", body)[0] == 0:
                manual = True
    return formulas, iterate, manual


def stored_values(path, places):
    """{(sheet, row, col): (kind, value)} of the results the file stores
    at the places asked, as xlrd reads them."""
    book = xlrd.open_workbook(path, on_demand=True)
    out = {}
    for index in range(book.nsheets):
        sheet = book.get_sheet(index)
        for key in places:
            if key[0] != sheet.name or key[1] > sheet.nrows or key[2] > sheet.row_len(key[1] - 1):
                continue
            cell = sheet.cell(key[1] - 1, key[2] - 1)
            if cell.ctype == xlrd.XL_CELL_NUMBER or cell.ctype == xlrd.XL_CELL_DATE:
                out[key] = ("number", float(cell.value))
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                out[key] = ("text", cell.value)
            elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                out[key] = ("logical", bool(cell.value))
            elif cell.ctype == xlrd.XL_CELL_ERROR:
                out[key] = ("error", xlrd.error_text_from_code.get(cell.value, "#N/A"))
        book.unload_sheet(index)
    return out


def csv_values(directory, sheets):
    """{(sheet, row, col): field} of kelmo's raw CSV files, one a sheet."""
    import csv
    csv.field_size_limit(sys.maxsize)
    out = {}
    for sheet in sheets:
        path = os.path.join(directory, "%s.csv" % sheet)
        if not os.path.exists(path):
            continue
        with open(path, newline="", encoding="utf-8", errors="replace") as f:
            for r, row in enumerate(csv.reader(f), 1):
                for c, field in enumerate(row, 1):
                    if field != "":
                        out[(sheet, r, c)] = field
    return out


def typed(field, like):
    """A CSV field read as the kind of the stored result."""
    if field is None:
        return ("empty", None)
    kind = like[0]
    if kind == "number":
        try:
            return ("number", float(field))
        except ValueError:
            pass
    if kind == "logical" and field.upper() in ("TRUE", "FALSE"):
        return ("logical", field.upper() == "TRUE")
    if field in sr.ERRORS:
        return ("error", field)
    return ("text", field)


OTHER_BOOK = re.compile(r"\[[^\]]*\]")
SPAN = re.compile(r"(?:'(?:[^']|'')*'|[A-Za-z0-9_.]+):(?:'(?:[^']|'')*'|[A-Za-z0-9_.]+)!|'[^'!]*:[^'!]*'!")


class Book(sr.Book):
    """One XLS workbook's formula cells, with their stored results."""

    def __init__(self, name, path, tokens):
        self.name, self.path, self.cells, self.error = name, path, [], None
        records, self.names = tokens
        self.manual = False
        try:
            stored = stored_values(path, {(r[0], r[1], r[2]) for r in records})
        except Exception as e:
            self.error = "%s: %s" % (type(e).__name__, e)
            return
        for sheet, row, col, kind, text, reason, ptgs in records:
            cell = sr.Cell(sheet, row, col, "=" + (text or ""), stored.get((sheet, row, col), ("empty", None)))
            cell.kind, cell.ptgs, cell.text = kind, ptgs, text
            self.cells.append(cell)

    def judge(self, implemented, unsupported, kept):
        self.judge_scope(implemented, unsupported, set())
        for cell in self.cells:
            if cell.reason:
                continue
            structure = next((STRUCTURE[p] for p in cell.ptgs if p in STRUCTURE), None)
            if cell.kind == "table":
                cell.reason = "a data-table cell"
            elif cell.text is None or cell.formula in kept:
                cell.reason = "the model's grammar does not read its text (the stored result stays)"
            elif structure:
                cell.reason = structure
            elif OTHER_BOOK.search(cell.text):
                cell.reason = "reads another workbook"
            elif SPAN.search(cell.text):
                cell.reason = "holds a 3-D span"
            elif any(sr.plain_name(f) in VOLATILE for f in cell.reached):
                cell.reason = "reads %s" % next(sr.plain_name(f) for f in cell.reached
                                                if sr.plain_name(f) in VOLATILE)
        # What a cell reads puts it out for the same reasons, but the
        # stored results and the calculation settings; judged on the
        # reasons above alone.
        inherited = ("calls", "reads", "holds", "the model's grammar")
        found = {}
        for cell in self.cells:
            if cell.reason is None:
                found[id(cell)] = sr.first_reached(cell, lambda c: c.reason if c is not cell and c.reason
                                                   and c.reason.startswith(inherited) else None)
        for cell in self.cells:
            if found.get(id(cell)):
                cell.reason = "reads a cell left out: " + found[id(cell)]
        for cell in self.cells:
            if cell.reason:
                cell.reason = re.sub(r"calls \S+,", "calls a function,", cell.reason)
                cell.reason = re.sub(r"^(reads a cell left out: )?reads (NOW|TODAY|RAND|RANDBETWEEN|INFO|CELL)$",
                                     r"\1reads a volatile function", cell.reason)


rows = [r for r in kc.rows(corpus) if r["format"] == "xls" and r["encrypted"] != "yes" and "fuzzed" not in r["notes"]
        and "producer: Microsoft Excel" in r["notes"]]


def gnumeric(item):
    i, (name, path) = item
    out = os.path.join(work, "gnumeric-%d.xlsx" % i)
    return name, out if gnumeric_recalc.recalculate(path, out) else None


# gnumeric works through the files while kelmo's batch runs; a workbook
# without formulas is not asked, one whose results need not be its
# formulas' is only listed.
paths = []
for r in rows:
    path = kc.file_path(corpus, r)
    formulas, iterates, manual = workbook_facts(path)
    if formulas and (manual or iterates):
        print("left out: %s whole: %s" % (r["path"], "a sheet calculates by hand (CalcMode 0)" if manual
                                           else "the workbook iterates (CalcIter)"))
    elif formulas:
        paths.append((r["path"], path))
pool = concurrent.futures.ThreadPoolExecutor(max_workers=2)
converting = pool.map(gnumeric, enumerate(paths))
jobs = []
for i, (name, path) in enumerate(paths):
    os.makedirs(os.path.join(work, "k%d" % i))
    jobs.append(["dump", path, "tokens"])
    jobs.append(["convert", path, os.path.join(work, "k%d" % i, "%s.csv"), "--recalc", "--raw"])
results = iter(kc.batch(kc.kelmo(), jobs))
implemented, unsupported = sr.catalogue()
books, unopened, failed = [], [], {}
for i, (name, path) in enumerate(paths):
    tokens, converted = next(results), next(results)
    if tokens.returncode != 0:
        unopened.append((name, tokens.stderr.decode(errors="replace").strip().splitlines()[-1:]))
        continue
    book = Book(name, path, read_tokens(tokens.stdout.decode("utf-8", errors="replace")))
    book.index = i
    if converted.returncode != 0:
        failed[name] = converted.stderr.decode(errors="replace").strip()
    books.append(book)
kept = sr.kept_as_text(sorted({c.formula for b in books for c in b.cells if c.text is not None}))
for book in books:
    if not book.error:
        book.judge(implemented, unsupported, kept)
outputs = dict(converting)
pool.shutdown()
known = sr.known_causes(os.path.join(here, "xls_recalc_stored_gnumeric.known"))
for name, why in unopened:
    print("does not open: %s %s" % (name, " ".join(why)))

# ---- Recalculation against the stored results.
excel_books = [b for b in books if not b.error]
ours, theirs, unread = {}, {}, []
for book in excel_books:
    wanted = [c for c in book.cells if c.reason is None]
    if not wanted:
        continue
    fields = csv_values(os.path.join(work, "k%d" % book.index), sorted({c.sheet for c in wanted}))
    for cell in wanted:
        ours[id(cell)] = typed(fields.get((cell.sheet, cell.row, cell.col)), cell.stored)
    out = outputs.get(book.name)
    if not out:
        continue
    try:
        found = sr.cell_xml_values(out)
    except Exception as e:
        unread.append((book.name, "%s: %s" % (type(e).__name__, e)))
        continue
    for cell in wanted:
        theirs[id(cell)] = found.get((cell.sheet, cell.row, cell.col), ("empty", None))

ours_report, theirs_report = sr.Report(excel_books, known), sr.Report(excel_books, sr.known_causes(""))
missed = []
for book, cell in sr.in_scope(excel_books):
    we = ours_report.add(book, cell, ours.get(id(cell), ("empty", None)))
    if id(cell) in theirs:
        they = theirs_report.add(book, cell, theirs[id(cell)])
        if they and not we and not ours_report.cause_of(book, cell):
            missed.append("%s %s" % (book.name, cell.place))
for line in sr.scope_summary(excel_books):
    print(line.replace("openpyxl", "xlrd"))
for name, reason in sorted(failed.items()):
    print("FAIL: kelmo convert %s: %s" % (name, reason))
for name in sorted(b.name for b in excel_books if any(c.reason is None for c in b.cells)
                   and not outputs.get(b.name)):
    print("gnumeric could not convert %s: its cells are left out of gnumeric's count" % name)
for name, reason in unread:
    print("gnumeric's %s cannot be read (%s)" % (name, reason))
ours_report.print_disagreements()
print("recalculated: kelmo agrees with the stored results on %d of %d in-scope cells (%.2f %%; floor %.2f %%); gnumeric on %d of "
      "%d (%.2f %%)" % (ours_report.agreed, ours_report.total, 100 * ours_report.agreement(), 100 * FLOOR,
                        theirs_report.agreed, theirs_report.total, 100 * theirs_report.agreement()))
stale = ours_report.stale()
for line in stale:
    print("FAIL: " + line)
for place in missed:
    print("FAIL: gnumeric agrees with the stored results and kelmo does not: %s" % place)
if ours_report.total == 0:
    kc.fail("no cell in scope")
if failed:
    kc.fail("kelmo convert failed on %d workbooks" % len(failed))
if ours_report.agreement() < FLOOR:
    kc.fail("agreement %.2f %% is below the floor %.2f %%" % (100 * ours_report.agreement(), 100 * FLOOR))
if missed:
    kc.fail("%d cells where gnumeric agrees with the stored results differ in kelmo" % len(missed))
if stale:
    kc.fail("%d known lines name no cell that differs" % len(stale))
kc.compared(ours_report.total, "in-scope cells")

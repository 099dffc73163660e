#!/usr/bin/python3
"""The in-scope formula cells of the corpus's Excel-made XLSX files
(tests/readers/stored_results.py), recalculated by kelmo (convert --recalc,
one kelmo batch) and by gnumeric (ssconvert --recalc F OUT.xlsx, two files
at a time), and judged against the value Excel stored, as
tests/readers/xlsx_recalc_stored.py judges kelmo alone. kelmo's workbooks
are read back with openpyxl, gnumeric's from their cell XML (openpyxl takes
minutes over the styles gnumeric writes for whole sheets).

Prints both agreements side by side and the cells where gnumeric agrees
with Excel and kelmo does not, with their causes from
tests/readers/xlsx_recalc_stored.known where one is known; any such cell
fails the check: two independent programs giving the same result is a
result kelmo must give too."""
import concurrent.futures
import os
import sys
import warnings
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import kelmo_check as kc  # noqa: E402
import gnumeric_recalc  # noqa: E402

kc.need_modules("openpyxl", "lxml")
kc.need_programs("ssconvert", package="gnumeric")
warnings.filterwarnings("ignore")
import stored_results as sr  # noqa: E402

work = kc.scratch_dir()


def has_formulas(path):
    try:
        package = zipfile.ZipFile(path)
        return any(b"<f" in package.read(n) for n in package.namelist() if n.startswith("xl/worksheets/"))
    except Exception:
        return False


def gnumeric(item):
    i, (name, path) = item
    out = os.path.join(work, "gnumeric-%d.xlsx" % i)
    return name, out if gnumeric_recalc.recalculate(path, out) else None


# gnumeric works through the files while the cells are judged and kelmo runs.
candidates = [(name, path) for name, path in sr.excel_books(kc.corpus()) if has_formulas(path)]
pool = concurrent.futures.ThreadPoolExecutor(max_workers=2)
converting = pool.map(gnumeric, enumerate(candidates))
books = sr.load(kc.corpus())
ours, failed = sr.kelmo_results(books, work)
outputs = dict(converting)
pool.shutdown()
wanted = [b for b in books if not b.error and any(c.reason is None for c in b.cells)]
unread = []
theirs = sr.recalculated(books, {name: out for name, out in outputs.items() if out}, unread, sr.cell_xml_values)

known = sr.known_causes(os.path.join(kc.source_dir(), "readers", "xlsx_recalc_stored.known"))
ours_report, theirs_report = sr.Report(books, known), sr.Report(books, known)
both = gnumeric_only = 0
missed = []  # cells where gnumeric agrees with Excel and kelmo does not
compared = 0
for (book, cell), result in zip(sr.in_scope(books), sr.results_of(books, ours)):
    if id(cell) not in theirs:
        continue  # gnumeric could not open the workbook
    compared += 1
    we = ours_report.add(book, cell, result)
    they = theirs_report.add(book, cell, theirs[id(cell)])
    if they and not we:
        gnumeric_only += 1
        entry = ours_report.cause_of(book, cell)
        cause = entry[1] if entry else cell.note
        print("GNUMERIC ONLY %s %s %s: kelmo %s, gnumeric and Excel %s (%s)"
              % (book.name, cell.place, cell.formula[:100], sr.shown(result), sr.shown(cell.stored),
                 cause or "cause not known"))
        missed.append((book.name, cell.place))
    elif we and they:
        both += 1

unopened = sorted(b.name for b in wanted if not outputs.get(b.name))
for name in unopened:
    print("gnumeric could not convert %s: its cells are left out here" % name)
for name, reason in unread:
    print("gnumeric's %s cannot be read (%s): its cells are left out here" % (name, reason))
print("on %d in-scope cells of %d workbooks: kelmo agrees with Excel on %d (%.2f %%), gnumeric on %d (%.2f %%); "
      "where gnumeric agrees with Excel (%d cells) kelmo does on %d"
      % (compared, len(wanted) - len(unopened) - len(unread), ours_report.agreed, 100 * ours_report.agreement(),
         theirs_report.agreed, 100 * theirs_report.agreement(), theirs_report.agreed, both))
if failed:
    kc.fail("kelmo convert failed on %s" % ", ".join(sorted(failed)))
if compared == 0:
    kc.fail("no cell compared")
if missed:
    kc.fail("%d cells where gnumeric agrees with Excel differ in kelmo" % len(missed))

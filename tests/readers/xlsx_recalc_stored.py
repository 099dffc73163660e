# kelmo-check
"""Every formula cell of the corpus's Excel-made XLSX files, recalculated
with kelmo convert F OUT.xlsx --recalc (one kelmo batch for all files; F
with its stored results taken out, so that a result kelmo does not write
is missing rather than Excel's) and read back with openpyxl (data_only),
against the value Excel stored in F:
numbers within 1e-9 relative (1e-12 absolute near 0), texts, logicals and
error texts equal. stored_results.py says which cells are in scope.

Prints the agreement and every disagreement by function, with its cause
from xlsx_recalc_stored.known where one is known there; fails when the
agreement falls below FLOOR, or when a known line names no cell that
differs any more (the line goes, so the list stays true)."""

import os
import warnings

import kelmo_check as kc

kc.need_modules("openpyxl", "lxml")
warnings.filterwarnings("ignore")
import stored_results as sr  # noqa: E402

# Agreement (in-scope cells) below which the check fails; raised as the
# engine's rules are mended.
FLOOR = 0.9999

books = sr.load(kc.corpus())
ours, failed = sr.kelmo_results(books, kc.scratch_dir())
report = sr.Report(books, sr.known_causes(os.path.join(kc.HERE, "xlsx_recalc_stored.known")))
for (book, cell), result in zip(sr.in_scope(books), sr.results_of(books, ours)):
    report.add(book, cell, result)
for line in sr.scope_summary(books):
    print(line)
for name, reason in sorted(failed.items()):
    print("FAIL: kelmo convert %s: %s" % (name, reason))
report.print_disagreements()
agreement = report.agreement()
print("kelmo agrees with Excel on %d of %d in-scope cells (%.2f %%); floor %.2f %%"
      % (report.agreed, report.total, 100 * agreement, 100 * FLOOR))
stale = report.stale()
for line in stale:
    print("FAIL: " + line)
if report.total == 0:
    kc.fail("no cell in scope")
if failed:
    kc.fail("kelmo convert failed on %d workbooks" % len(failed))
if agreement < FLOOR:
    kc.fail("agreement %.2f %% is below the floor %.2f %%" % (100 * agreement, 100 * FLOOR))
if stale:
    kc.fail("%d known lines name no cell that differs" % len(stale))

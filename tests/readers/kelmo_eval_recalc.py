# kelmo-check
"""kelmo eval and a recalculated workbook agree: each case's cells and
formula are written into an XLSX (openpyxl), which kelmo convert --recalc
recalculates, and given to kelmo eval (-c for the cells, --at for the
formula's place, --json); the value eval prints and the value the
recalculated workbook holds (openpyxl data_only) must be the same, as
stored_results.py judges values. One kelmo batch runs every job.

The cases are the kinds of argument whose reading differs between
programs: empty and numeric texts where a number is wanted, ranges where
one value is wanted, empty arguments, logicals and texts in aggregates,
wildcards, comparisons and the error cells of ERROR.TYPE. An error the
file cannot hold (#ARG!) is written as #VALUE!, and is compared so."""

import json
import os
import warnings

import kelmo_check as kc

kc.need_modules("openpyxl", "lxml")
warnings.filterwarnings("ignore")
import openpyxl  # noqa: E402

import stored_results as sr  # noqa: E402

# (cells {place: value as typed for kelmo eval -c}, place of the formula,
# formula). A value "'x" is the text x, "=..." a formula, TRUE and FALSE
# logicals, anything else a number.
ROW = {"A1": "1", "B1": "'abc", "C1": "TRUE", "D1": "=\"\"", "E1": "'2.5", "F1": "=NA()", "G1": "=1/0"}
COLUMN = {"H1": "4", "H2": "'x", "H3": "9", "H4": "=H1*2"}
CASES = [
    (ROW, "A3", "=ABS(D1)"),
    (ROW, "A3", "=D1+1"),
    (ROW, "A3", "=SQRT(B1)"),
    (ROW, "A3", "=E1*2"),
    (ROW, "A3", "=POWER(E1,2)"),
    (ROW, "A3", "=LEFT(\"a string\",\"6\")"),
    (ROW, "A3", "=RIGHT(B1,C1)"),
    (ROW, "C3", "=ABS(A1:G1)"),
    (ROW, "C3", "=UPPER(A1:G1)"),
    (ROW, "C3", "=T(A1:G1)"),
    (ROW, "C3", "=CHAR(A1:G1+64)"),
    (COLUMN, "J3", "=T(H1:H4)"),
    (COLUMN, "J3", "=H1:H4+1"),
    (COLUMN, "J3", "=ODD(H1:H4)"),
    (COLUMN, "J3", "=MOD(H1:H4,2)"),
    (ROW, "A3", "=AND(,TRUE())"),
    (ROW, "A3", "=OR(A5,)"),
    (ROW, "A3", "=AVERAGE(A1:E1)"),
    (ROW, "A3", "=AVERAGE(B1:C1)"),
    (ROW, "A3", "=MEDIAN(A1:E1)"),
    (ROW, "A3", "=MODE(1,2,3)"),
    (ROW, "A3", "=COUNT(A1:G1)"),
    (ROW, "A3", "=COUNTA(A1:G1)"),
    (ROW, "A3", "=SUM(A1:E1)"),
    (ROW, "A3", "=PRODUCT(A1:E1)"),
    (ROW, "A3", "=DEC2HEX(100,2)"),
    (ROW, "A3", "=ERROR.TYPE(F1)"),
    (ROW, "A3", "=ERROR.TYPE(G1)"),
    (ROW, "A3", "=FLOOR(0,0)"),
    (ROW, "A3", "=CONCATENATE(C1,C1)"),
    (ROW, "A3", "=0.1+0.2=0.3"),
    (ROW, "A3", "=SEARCH(\"?b\",B1)"),
    (COLUMN, "J3", "=MATCH(\"x*\",H1:H4,0)"),
    (ROW, "A3", "=NORMDIST(1,0,1,TRUE)"),
    (ROW, "A3", "=A9"),
    (ROW, "A3", "=IF(A1,B1)"),
]


def typed(value):
    """A -c value as openpyxl writes it into a cell."""
    if value.startswith("'"):
        return value[1:]
    if value.startswith("="):
        return value
    if value in ("TRUE", "FALSE"):
        return value == "TRUE"
    return float(value)


# Errors of the engine that a file cannot hold, as the file writes them.
FILE_ERRORS = {"#ARG!": "#VALUE!"}


def from_json(out):
    """kelmo eval --json's answer as (kind, value), as a file holds it."""
    kind, value = out.get("kind"), out.get("value")
    if kind == "number":
        return ("number", float(value))
    if kind == "error":
        return (kind, FILE_ERRORS.get(value, value))
    if kind in ("text", "logical"):
        return (kind, value)
    return ("empty", None)


work = kc.scratch_dir()
jobs, books = [], []
for i, (cells, place, formula) in enumerate(CASES):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Sheet1"
    for where, value in cells.items():
        sheet[where] = typed(value)
    sheet[place] = formula
    path = os.path.join(work, "case-%d.xlsx" % i)
    book.save(path)
    books.append((path, os.path.join(work, "out-%d.xlsx" % i), place))
    jobs.append(["convert", path, books[-1][1], "--recalc"])
    args = ["eval", "--json", "--at", place]
    for where, value in cells.items():
        args += ["-c", "%s=%s" % (where, value)]
    jobs.append(args + [formula])

faults = kc.Faults()
results = kc.batch(kc.kelmo(), jobs)
for i, (cells, place, formula) in enumerate(CASES):
    converted, evaluated = results[2 * i], results[2 * i + 1]
    if not faults.check(converted.returncode == 0 and evaluated.returncode == 0,
                        "%s: convert status %d, eval status %d: %s" % (formula, converted.returncode,
                                                                      evaluated.returncode, evaluated.stderr)):
        continue
    from openpyxl.utils.cell import coordinate_from_string, column_index_from_string
    letters, row = coordinate_from_string(place)
    workbook = sr.values(books[i][1]).get(("Sheet1", row, column_index_from_string(letters)), ("empty", None))
    answer = from_json(json.loads(evaluated.stdout))
    faults.check(sr.agree(answer, workbook), "%s at %s: eval %s, recalculated workbook %s"
                 % (formula, place, sr.shown(answer), sr.shown(workbook)))
faults.finish(len(CASES), "formulas")

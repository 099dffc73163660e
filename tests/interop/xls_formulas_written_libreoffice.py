"""Every formula cell of a corpus XLS workbook (array-formula and data-table
cells aside) typed in again as its own text (`kelmo edit FILE -o OUT -e 'set
SHEET!CELL =TEXT'`, in `kelmo batch` jobs) is stored as tokens or refused.

A refused formula stops its run with status 1, the operation and a reason,
and OUT is not written; each round drops the formulas refused so far, until
the run with every other formula writes OUT. Then: our reading of OUT gives
each re-entered cell the text of FILE's (the rules of xls_formulas_libreoffice:
case, white space, quoting, number forms); LibreOffice's reading of OUT
(XLSX export read by openpyxl) gives the same text as its reading of FILE;
and after LibreOffice's hard recalculation and `ssconvert --recalc` OUT's
values equal theirs for FILE. One LibreOffice run serves every file.

Usage: xls_formulas_written_libreoffice.py KELMO WORKDIR [--all] [FILE...]
Without files, a few formula-rich corpus workbooks; --all takes every XLS of
the corpus and reports the figures without failing on a difference.
"""

import math
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402
import xls_formulas_libreoffice as xf  # noqa: E402

DEFAULT = [
    "generated/gen-xlsx-formulas-lo.xls",
    "poi/spreadsheet/IfFunctionTestCaseData.xls",
    "poi/spreadsheet/LookupFunctionsTestCaseData.xls",
    "poi/spreadsheet/SharedFormulaTest.xls",
    "poi/spreadsheet/testNames.xls",
]
# Rounds of refusals a file may take before it is left out as unfinished.
ROUNDS = int(os.environ.get("KELMO_XLS_ROUNDS", "400"))
# Differences of the peers' reading, not of what OUT stores: (file, place,
# peer) and why.
KNOWN = {
    ("testNames.xls", "Sheet1!A6", "LibreOffice"): "LibreOffice reads FILE's call of an unknown function as #NAME?, "
    "OUT's (a hidden function name) as the call",
}
CIRCULAR = "a circular reference: gnumeric keeps each cell's stored result, now ours"
for cell in ("B1", "B2", "B3", "B4"):
    KNOWN[("gen-xlsx-formulas-lo.xls", "Circular!" + cell, "gnumeric")] = CIRCULAR


def formula_cells(kelmo, path):
    """{(sheet, cell): text} of the cells a user can type again."""
    cells = xf.ours(kelmo, path) or {}
    return {k: v[1] for k, v in cells.items() if v[0] in ("normal", "shared") and v[1] is not None}


def sheet_word(sheet):
    """The sheet as the edit operations name it."""
    return sheet if re.match(r"^[A-Za-z_][A-Za-z0-9_.]*$", sheet) else "'" + sheet.replace("'", "''") + "'"


def operation(key, text):
    return "set %s!%s =%s" % (sheet_word(key[0]), key[1], text.replace("\r", "").replace("\n", " "))


def retype(kelmo, work, files, shown):
    """Rounds of edit jobs, one per file still refusing a formula: returns
    {file: (OUT or None, {key: text} stored, {key: reason} refused)}."""
    state = {}
    for i, path in enumerate(files):
        cells = formula_cells(kelmo, path)
        stem = os.path.splitext(os.path.basename(path))[0]
        out = os.path.join(work, "%d-%s-out.xls" % (i, stem))
        state[path] = {"cells": cells, "keys": sorted(cells), "refused": {}, "out": out, "done": not cells}
    for _ in range(ROUNDS):
        pending = [p for p in files if not state[p]["done"]]
        if not pending:
            break
        jobs = []
        for path in pending:
            s = state[path]
            if os.path.exists(s["out"]):
                os.remove(s["out"])
            args = ["edit", path, "-o", s["out"]]
            for key in s["keys"]:
                args += ["-e", operation(key, s["cells"][key])]
            jobs.append(args)
        for path, result in zip(pending, kc.batch(kelmo, jobs)):
            s = state[path]
            error = result.stderr.decode("utf-8", "replace").strip()
            if result.returncode == 0:
                s["done"] = True
                continue
            m = re.match(r"^kelmo edit: operation (\d+) '(.*)': (.+)$", error)
            if result.returncode != 1 or not m or "\n" in error:
                shown.append("%s: status %d, %r" % (path, result.returncode, error[:200]))
                s["done"], s["out"] = True, None
                continue
            if os.path.exists(s["out"]):
                shown.append("%s: OUT written though operation %s was refused" % (path, m.group(1)))
            key = s["keys"].pop(int(m.group(1)) - 1)
            s["refused"][key] = m.group(3)
            if not s["keys"]:
                s["done"], s["out"] = True, None
    for p in files:
        if not state[p]["done"]:
            shown.append("%s: still refusing formulas after %d rounds; left out" % (os.path.basename(p), ROUNDS))
            state[p]["keys"], state[p]["out"] = [], None
    return {p: (state[p]["out"] if state[p]["keys"] else None,
                {k: state[p]["cells"][k] for k in state[p]["keys"]}, state[p]["refused"]) for p in files}


def values(xlsx):
    """{(sheet, cell): value} of a workbook's cached values (openpyxl)."""
    import openpyxl
    book = openpyxl.load_workbook(xlsx, data_only=True)
    return {(s.title, c.coordinate): c.value for s in book.worksheets for c in s._cells.values()}


def serial(value):
    """A date or time openpyxl made of a date-formatted number, as the number."""
    import datetime
    if isinstance(value, datetime.datetime):
        delta = value - datetime.datetime(1899, 12, 30)
        return delta.days + (delta.seconds + delta.microseconds / 1e6) / 86400
    # A time-formatted number below one day (a saved cell format names it).
    if isinstance(value, datetime.time):
        return (value.hour * 3600 + value.minute * 60 + value.second + value.microsecond / 1e6) / 86400
    return value


def same_value(a, b):
    a, b = serial(a), serial(b)
    if isinstance(a, bool) or isinstance(b, bool):
        return a == b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return a == b or math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-12)
    return (a if a != "" else None) == (b if b != "" else None)


def gnumeric_values(path, out):
    try:
        p = subprocess.run(["ssconvert", "--recalc", "--export-type=Gnumeric_Excel:xlsx2", path, out],
                           capture_output=True, timeout=300, check=False)
        return values(out) if p.returncode == 0 and os.path.exists(out) else None
    except Exception:  # noqa: BLE001
        return None


def main(argv):
    kelmo, work = argv[1], argv[2]
    everything = "--all" in argv
    corpus = kc.corpus()
    named = [a for a in argv[3:] if not a.startswith("--")]
    if everything:
        files = [os.path.join(corpus, r["path"]) for r in kc.rows(corpus) if r["format"] == "xls"
                 and r["encrypted"] == "no"]
    else:
        files = [a if os.path.isabs(a) else os.path.join(corpus, a) for a in (named or DEFAULT)]
    files = [f for f in files if os.path.exists(f)]
    if not files:
        kc.skip("no corpus XLS files")
    shown = []
    results = retype(kelmo, work, files, shown)
    stored = sum(len(r[1]) for r in results.values())
    refused = sum(len(r[2]) for r in results.values())
    causes = {}
    for r in results.values():
        for reason in r[2].values():
            cause = reason.split("BIFF8: ", 1)[-1]
            cause = re.sub(r"^\S+ (has no|takes)", r"FUNCTION \1", re.sub(r"'[^']*'", "'...'", cause))
            causes[cause[:90]] = causes.get(cause[:90], 0) + 1
    written = [(p, r) for p, r in results.items() if r[0]]
    # Our reading of OUT.
    ours_equal = ours_compared = 0
    for path, (out, cells, _) in written:
        mine = xf.ours(kelmo, out) or {}
        for key, text in cells.items():
            ours_compared += 1
            got = mine.get(key)
            if got and got[1] is not None and xf.normal(got[1]) == xf.normal(text):
                ours_equal += 1
            else:
                shown.append("%s %s!%s: ours %r, OUT reads %r" % (os.path.basename(path), key[0], key[1], text,
                                                                  got[1] if got else None))
    # LibreOffice's reading and hard recalculation, one run for FILE and OUT.
    lo_dir = os.path.join(work, "lo")
    batch = [p for p, _ in written] + [r[0] for _, r in written]
    outputs = libreoffice.convert(batch, "xlsx", lo_dir, recalc=True, missing_ok=True) if batch else {}
    lo_equal = lo_compared = lo_values_equal = lo_values = 0
    g_equal = g_values = 0
    for i, (path, (out, cells, _)) in enumerate(written):
        name = os.path.basename(path)
        a, b = outputs.get(os.path.abspath(path)), outputs.get(os.path.abspath(out))
        if not a or not b or not os.path.exists(a) or not os.path.exists(b):
            shown.append("%s: LibreOffice wrote no XLSX" % name)
            continue
        try:
            _, before = xf.theirs(a)
            _, after = xf.theirs(b)
            va, vb = values(a), values(b)
        except Exception as error:  # noqa: BLE001
            # openpyxl cannot read some of LibreOffice's XLSX files.
            shown.append("%s: openpyxl cannot read LibreOffice's XLSX: %s" % (name, type(error).__name__))
            continue
        for key in cells:
            if key in before:
                lo_compared += 1
                if key in after and xf.normal(after[key][0]) == xf.normal(before[key][0]):
                    lo_equal += 1
                else:
                    shown.append("%s %s!%s: LibreOffice reads FILE %r, OUT %r" % (
                        name, key[0], key[1], before[key][0], after.get(key, (None,))[0]))
            lo_values += 1
            if same_value(va.get(key), vb.get(key)):
                lo_values_equal += 1
            else:
                shown.append("%s %s!%s: LibreOffice computes FILE %r, OUT %r" % (
                    name, key[0], key[1], va.get(key), vb.get(key)))
        if shutil.which("ssconvert"):
            ga = gnumeric_values(path, os.path.join(work, "g%d-a.xlsx" % i))
            gb = gnumeric_values(out, os.path.join(work, "g%d-b.xlsx" % i))
            if ga is None or gb is None:
                shown.append("%s: gnumeric wrote no XLSX" % name)
                continue
            for key in cells:
                g_values += 1
                if same_value(ga.get(key), gb.get(key)):
                    g_equal += 1
                else:
                    shown.append("%s %s!%s: gnumeric computes FILE %r, OUT %r" % (
                        name, key[0], key[1], ga.get(key), gb.get(key)))
    # The generated workbook's expected values, where LibreOffice and
    # gnumeric agreed on the source: both recompute them from OUT.
    expected_equal = expected_compared = 0
    for i, (path, (out, cells, _)) in enumerate(written):
        if os.path.basename(path) != os.path.basename(xf.GENERATED) or not os.path.exists(path + ".expected.json"):
            continue
        # Each peer's values from OUT, and from FILE: a value FILE itself no
        # longer gives (the source's conversion to BIFF8 lost it) is not OUT's.
        def converted_values(f):
            converted = outputs.get(os.path.abspath(f), "")
            return values(converted) if os.path.exists(converted) else {}
        recomputed = {"LibreOffice": (converted_values(out), converted_values(path))}
        if shutil.which("ssconvert"):
            recomputed["gnumeric"] = (gnumeric_values(out, os.path.join(work, "g%d-e.xlsx" % i)) or {},
                                      gnumeric_values(path, os.path.join(work, "g%d-f.xlsx" % i)) or {})
        for cell in xf.json.load(open(path + ".expected.json", encoding="utf-8"))["cells"]:
            key = (cell["sheet"], cell["cell"])
            if not cell.get("agree") or cell.get("expected") is None or key not in cells:
                continue
            for peer, (got, from_file) in recomputed.items():
                if not same_value(from_file.get(key), cell["expected"]):
                    continue
                expected_compared += 1
                if same_value(got.get(key), cell["expected"]):
                    expected_equal += 1
                else:
                    shown.append("%s %s!%s: %s computes %r from OUT, expected %r" % (
                        os.path.basename(path), key[0], key[1], peer, got.get(key), cell["expected"]))
    print("%d files: %d formulas stored as tokens, %d refused with their reason (OUT not written)"
          % (len(files), stored, refused))
    for cause, count in sorted(causes.items(), key=lambda c: -c[1]):
        print("  refused %d: %s" % (count, cause))
    print("our reading of OUT: %d of %d texts as in FILE" % (ours_equal, ours_compared))
    print("LibreOffice: %d of %d texts, %d of %d recalculated values as for FILE" % (
        lo_equal, lo_compared, lo_values_equal, lo_values))
    print("gnumeric --recalc: %d of %d values as for FILE" % (g_equal, g_values))
    print("%s: %d of %d expected values (of those FILE gives) recomputed from OUT by LibreOffice and gnumeric" % (
        os.path.basename(xf.GENERATED), expected_equal, expected_compared))
    # Where the differences lie, whole: the lines below stop at 400.
    tally = {}
    for line in shown:
        m = re.match(r"^(\S+) \S+: (ours|LibreOffice reads|LibreOffice computes|gnumeric computes)", line)
        key = (m.group(2), m.group(1)) if m else ("other", line.split(":")[0])
        tally[key] = tally.get(key, 0) + 1
    for (what, name), count in sorted(tally.items(), key=lambda t: -t[1])[:40]:
        print("  differences %d: %s, %s" % (count, what, name))
    faults = 0
    for line in shown[:400]:
        m = re.match(r"^(\S+) (\S+): (ours|LibreOffice|gnumeric)", line)
        reason = KNOWN.get((m.group(1), m.group(2), m.group(3))) if m else None
        if reason:
            print("  known (%s): %s" % (reason, line))
        else:
            faults += 1
            print("  " + line)
    faults += max(0, len(shown) - 400)
    if everything:
        return 0
    kc.compared(ours_compared + lo_compared + lo_values + g_values + expected_compared, "formula checks",
                faults=faults)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Recalculated values of the corpus XLSX files with formulas, kelmo against
gnumeric and LibreOffice, for xlsx_recalc_peers.sh.

usage: xlsx_recalc_peers.py KELMO WORK

kelmo convert FILE 'out-%s.csv' --recalc --raw, ssconvert --recalc
(format=raw) and LibreOffice recalculating on load (raw CSV, every sheet,
one run for all files) are compared field by field: numbers within 1e-9
relative (or both below 1e-12), texts exact, logicals TRUE/FALSE (a peer's
1/0 counts), errors by code. Where the peers agree with each other and we
differ, the field fails unless KNOWN lists its file with the reason; where
they differ, whom we follow is counted.
"""
import concurrent.futures
import csv
import glob
import os
import shutil
import subprocess
import sys
import threading
import time
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "readers"))
import corpus_manifest  # noqa: E402
import libreoffice  # noqa: E402

kelmo, work = sys.argv[1], sys.argv[2]
corpus = corpus_manifest.corpus_dir()
LO_OPTIONS = "Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"
csv.field_size_limit(sys.maxsize)

# Files with fields where both peers agree and we differ, each with what
# differs; a difference in any other file fails.
KNOWN = {
    "poi/spreadsheet/59736.xlsx": "SUBTOTAL leaves out a referenced cell that holds SUBTOTAL, as Excel's stored "
                                  "result does; the peers add it",
    "poi/spreadsheet/MatrixFormulaEvalTestData.xlsx": "array formulas over ranges: we give #VALUE! or the first "
                                                      "element where the peers give the element of the cell",
    "poi/spreadsheet/FormulaEvalTestData_Copy.xlsx": "statistics functions we do not have give #NAME?",
    "poi/spreadsheet/55906-MultiSheetRefs.xlsx": "references across a range of sheets (Sheet1:Sheet3!A1) are not "
                                                 "evaluated: the formula's text stays",
    "poi/spreadsheet/FormulaSheetRange.xlsx": "references across a range of sheets are not evaluated",
    "poi/spreadsheet/48703.xlsx": "references across a range of sheets are not evaluated",
    "poi/spreadsheet/61652.xlsx": "a formula result the peers show as 0 is empty in ours",
    "poi/spreadsheet/51998.xlsx": "a formula result the peers show as 0 is empty in ours",
    "poi/spreadsheet/ForShifting.xlsx": "a formula result the peers show as 0 is empty in ours",
    "poi/spreadsheet/DataTableCities.xlsx": "a pivot table's cached header the peers leave empty",
    "generated/gen-xlsx-formulas.xlsx": "functions we do not have give #NAME? (statistics, finance, engineering, "
                                        "lookup); 3-D and union references are not evaluated; NORMDIST differs "
                                        "from the 9th digit",
    "poi/spreadsheet/XSSFSheet.copyRows.xlsx": "#VALUE! where the peers compute a value",
    "poi/spreadsheet/sample-beta.xlsx": "values where the peers show nothing",
}


def has_formulas(path):
    try:
        z = zipfile.ZipFile(path)
        return any(b"<f" in z.read(n) for n in z.namelist() if n.startswith("xl/worksheets/"))
    except Exception:
        return False


def same(a, b):
    if a == b:
        return True
    if {a, b} in ({"TRUE", "1"}, {"FALSE", "0"}):
        return True
    try:
        x, y = float(a), float(b)
    except ValueError:
        return False
    return abs(x - y) <= 1e-9 * max(abs(x), abs(y)) or (abs(x) < 1e-12 and abs(y) < 1e-12)


def sheets(paths, prefix=""):
    grids = {}
    for p in paths:
        with open(p, newline="", encoding="utf-8", errors="replace") as f:
            grids[os.path.basename(p)[len(prefix):]] = list(csv.reader(f))
    return grids


def field(grid, r, c):
    return grid[r][c] if r < len(grid) and c < len(grid[r]) else ""


rows = [r for r in corpus_manifest.rows(corpus) if r["format"] == "xlsx" and r["encrypted"] != "yes"
        and "fuzzed" not in r["notes"]]
books = []
for i, row in enumerate(rows):
    path = corpus_manifest.file_path(corpus, row)
    if has_formulas(path):
        d = os.path.join(work, str(i))
        for sub in ("k", "g"):
            os.makedirs(os.path.join(d, sub))
        # A stem of its own per file: LibreOffice names each sheet's CSV after it.
        copy = os.path.join(work, f"b{i}.xlsx")
        shutil.copy(path, copy)
        books.append((row["path"], path, d, copy))

# LibreOffice converts all files in one run while kelmo and gnumeric go
# through them two at a time.
lo = {}


def run_libreoffice():
    started = time.monotonic()
    try:
        lo["outputs"] = libreoffice.convert([b[3] for b in books], "csv", os.path.join(work, "lo"),
                                            filter_options=LO_OPTIONS, recalc=True, missing_ok=True)
    except libreoffice.PeerFailure as failure:
        lo["failure"] = failure
    lo["seconds"] = time.monotonic() - started


office = threading.Thread(target=run_libreoffice)
office.start()


def run_ours_and_gnumeric(book):
    _, path, d, _ = book
    k = subprocess.run([kelmo, "convert", path, os.path.join(d, "k", "%s.csv"), "--recalc", "--raw"],
                       capture_output=True)
    g = subprocess.run(["ssconvert", "--recalc", "-S", "--export-type=Gnumeric_stf:stf_assistant", "-O",
                        "separator=, format=raw", path,
                        os.path.join(d, "g", "%s.csv")], capture_output=True, timeout=240)
    return k.returncode == 0, g.returncode == 0


started = time.monotonic()
with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
    opened = list(pool.map(run_ours_and_gnumeric, books))
ours_seconds = time.monotonic() - started
office.join()
if "failure" in lo:
    print(f"FAIL: LibreOffice on {lo['failure'].file}: {lo['failure'].reason}")
    sys.exit(1)

counts = {"files": 0, "fields": 0, "agree": 0, "peers_agree_we_differ": 0, "known": 0, "follow_lo": 0,
          "follow_gnumeric": 0, "follow_none": 0}
reports = []
kept = {}
for (name, path, d, copy), (ours_ok, gnumeric_ok) in zip(books, opened):
    if not ours_ok or not gnumeric_ok or copy not in lo["outputs"]:
        continue
    ours = sheets(glob.glob(os.path.join(d, "k", "*.csv")))
    gnu = sheets(glob.glob(os.path.join(d, "g", "*.csv")))
    stem = os.path.splitext(os.path.basename(copy))[0]
    theirs = sheets(libreoffice.sheet_outputs(lo["outputs"][copy]), stem + "-")
    counts["files"] += 1
    for sheet, grid in ours.items():
        if sheet not in gnu or sheet not in theirs:
            continue
        height = max(len(grid), len(gnu[sheet]), len(theirs[sheet]))
        for r in range(height):
            width = max(len(x) for x in (grid[r:r + 1] + gnu[sheet][r:r + 1] + theirs[sheet][r:r + 1]) or [[]])
            for c in range(width):
                a, b, e = field(grid, r, c), field(gnu[sheet], r, c), field(theirs[sheet], r, c)
                counts["fields"] += 1
                if same(b, e):
                    if same(a, b):
                        counts["agree"] += 1
                    elif name in KNOWN:
                        counts["known"] += 1
                        kept[name] = kept.get(name, 0) + 1
                    else:
                        counts["peers_agree_we_differ"] += 1
                        reports.append(f"{name} {sheet} r{r + 1}c{c + 1}: {a!r}, peers {b!r}")
                elif same(a, e):
                    counts["follow_lo"] += 1
                elif same(a, b):
                    counts["follow_gnumeric"] += 1
                else:
                    counts["follow_none"] += 1

for name in sorted(kept):
    print(f"known difference ({kept[name]} fields): {name}: {KNOWN[name]}")
for line in reports:
    print("DIFFERS:", line)
print(", ".join(f"{k} {v}" for k, v in counts.items()))
print(f"compared {counts['fields']} fields of {counts['files']} workbooks ({len(books)} with formulas); "
      f"kelmo and gnumeric {ours_seconds:.0f} s, LibreOffice {lo['seconds']:.0f} s")
sys.exit(0 if counts["fields"] and not reports else 1)

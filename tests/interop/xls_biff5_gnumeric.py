#!/usr/bin/python3
"""Corpus workbooks (numbers, text with accents and in Japanese, dates,
booleans, errors, formulas with stored results, several sheets, hidden
ones, the 1904 date system) saved by gnumeric as BIFF5 (ssconvert -T
Gnumeric_Excel:excel_biff7, LibreOffice writes no BIFF5): kelmo text --json
of each copy against xlrd's reading of the original, sheet names, states
and every cell by the rules of readers/xls_open_xlrd.py.

gnumeric declares code page 1200 (UTF-16) in these files and writes a text
as bytes when it is ASCII, as UTF-16LE otherwise (xlrd and LibreOffice read
neither right). kelmo takes an even count of bytes with a byte no ASCII
text holds as UTF-16; a UTF-16 text whose bytes all look like ASCII reads
as ASCII. Such a cell (the ASCII reading of the UTF-16LE bytes of xlrd's
value) is counted as that known case, any other difference fails."""
import concurrent.futures
import json
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import kelmo_check as kc  # noqa: E402

kc.need_modules("xlrd", "olefile")
kc.need_programs("ssconvert", package="gnumeric")
import olefile  # noqa: E402
import xlrd  # noqa: E402
from xls_xlrd_cells import xlrd_sheets, same_value  # noqa: E402

SOURCES = ["generated/gen-xls-xlwt.xls", "generated/gen-xlsx-openpyxl-gnumeric.xls",
           "generated/gen-xlsx-formulas-lo.xls", "poi/spreadsheet/IfFunctionTestCaseData.xls",
           "poi/spreadsheet/TwoSheetsOneHidden.xls", "poi/spreadsheet/53404.xls", "poi/spreadsheet/12561-1.xls",
           "poi/spreadsheet/1904DateWindowing.xls"]

corpus = kc.corpus(*SOURCES)
program = kc.kelmo()
work = kc.scratch_dir("kelmo-biff5-gnumeric-")


def export(source):
    out = os.path.join(work, os.path.basename(source))
    p = subprocess.run(["ssconvert", "-T", "Gnumeric_Excel:excel_biff7", os.path.join(corpus, source), out],
                       capture_output=True, stdin=subprocess.DEVNULL, timeout=120)
    return out if p.returncode == 0 and os.path.exists(out) else None


with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
    copies = list(pool.map(export, SOURCES))

faults, known = [], 0
compared = 0
jobs = [["text", "--json", c] for c in copies if c]
results = iter(kc.batch(program, jobs))
for source, copy in zip(SOURCES, copies):
    if not copy:
        faults.append("%s: ssconvert wrote no BIFF5 copy" % source)
        continue
    with olefile.OleFileIO(copy) as ole:
        stream = ole.openstream("Book").read() if ole.exists("Book") else b""
    if len(stream) < 8 or struct.unpack_from("<HH", stream, 4)[0] != 0x0500:
        faults.append("%s: the copy is no BIFF5 Book stream" % source)
        next(results)
        continue
    result = next(results)
    if result.returncode != 0:
        faults.append("%s: status %d: %s" % (source, result.returncode, result.stderr.decode()[:200]))
        continue
    want = xlrd_sheets(xlrd.open_workbook(os.path.join(corpus, source), logfile=open(os.devnull, "w")))
    got = json.loads(result.stdout)["sheets"]
    names = [(s["name"], s["state"]) for s in got]
    compared += 1
    if names != [(n, s) for n, s, _ in want]:
        faults.append("%s: sheets %s, xlrd %s" % (source, names, [(n, s) for n, s, _ in want]))
        continue
    for sheet, (sheet_name, _, cells) in zip(got, want):
        ours = {c["ref"]: (c["kind"], c["value"]) for c in sheet["cells"]}
        for ref, (kind, value) in cells.items():
            compared += 1
            mine = ours.pop(ref, None)
            if mine and mine[0] == kind and same_value(kind, value, mine[1]):
                continue
            if mine and kind == "text" and mine[1] == value.encode("utf-16-le").decode("latin-1"):
                known += 1
                continue
            faults.append("%s: %s!%s %r, xlrd %r" % (source, sheet_name, ref, mine, (kind, value)))
        for ref, mine in ours.items():
            compared += 1
            faults.append("%s: %s!%s %r, xlrd none" % (source, sheet_name, ref, mine))

print("%d gnumeric BIFF5 copies; %d UTF-16 texts whose bytes read as ASCII (the known case)"
      % (sum(1 for c in copies if c), known))
for line in faults[:40]:
    print("  " + line)
kc.compared(compared, "sheets and cells", faults=len(faults))

#!/usr/bin/python3
"""The cells of every sheet as the grid prints them, against LibreOffice's
print of the same sheet.

For every XLSX of the corpus that `kelmo text` opens, LibreOffice prints each
sheet on one page (calc_pdf_Export with SinglePageSheets) and kelmo prints
the sheet's used range on one page (`kelmo convert IN OUT.pdf --sheet NAME
--range USED`). Both PDFs are read with pdftotext -bbox-layout. Words (NFKC)
whose yMax lie within 2 pt of the previous word's form one row; rows go by
y, words in a row by xMin. The two lists of rows are aligned with
difflib.SequenceMatcher on the rows' joined texts; a row agrees when its
joined text is equal. This checks displayed values, "###" for numbers that
do not fit, text overflow and its stops, wrapping and merged blocks.

Every differing row is printed with both texts and, where it is one of the
known differences below, its cause; a count per cause ends the report. The
check fails when fewer rows agree than the share reached so far
(MIN_AGREEMENT), so that a drawing that gets worse fails; the goal is 98 %.

Known differences, kept on purpose (they still count as differing):
- cut or wrapped: the grid keeps max(line height / 4, 5) units (at zoom 1)
  each side of a cell's text, more than LibreOffice leaves, so text is cut,
  wraps and shortens a little earlier, and General numbers keep fewer
  digits. The grid's layout is built on this room (text placement, the
  column widths and row heights an edit grows to fit); narrowing it would
  move the text of every cell. Text flowing past the printed range's
  right edge ends there, as a printed range does; LibreOffice prints the
  whole sheet, so its text runs on.
- hashes: a number that does not fit shows as many "#" as its cell holds
  (at most 13), as the grid shows it on screen; LibreOffice always shows
  "###".
- booleans: a logical value shows TRUE or FALSE whatever the cell's number
  format; LibreOffice shows a cached logical formula result, or a logical
  in a number-formatted cell, as 1 or 0.
- LibreOffice's one-page print leaves out cells of some sheets (the
  columns left of a split view's first column, cells followed by a filled
  neighbour): the sheets listed in PEER_PRINT_FAULTS.
"""
import atexit
import concurrent.futures
import difflib
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

KELMO = os.environ.get("KELMO", "build/test/tools/kelmo/kelmo")
CORPUS = os.path.join(os.environ.get("KELMO_SHARED_DIR", "../shared"), "corpus")
FILTER = 'calc_pdf_Export:{"SinglePageSheets":{"type":"boolean","value":"true"}}'
# The share of LibreOffice's rows that agreed when the check was last raised.
MIN_AGREEMENT = float(os.environ.get("KELMO_GRID_MIN_AGREEMENT", "0.817"))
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


def page_rows(pdf):
    """Per page, its rows of words: [[row text, ...], ...]."""
    xml = run(["pdftotext", "-bbox-layout", pdf, "-"], text=True).stdout
    pages = []
    for body in PAGE.findall(xml):
        words = []
        for m in WORD.finditer(body):
            text = unicodedata.normalize("NFKC", html.unescape(m[5]))
            words.append((float(m[4]), float(m[1]), text))
        words.sort()
        rows, last = [], None
        for y, x, text in words:
            if last is None or y - last > ROW_TOLERANCE:
                rows.append([])
            rows[-1].append((x, text))
            last = y
        pages.append([" ".join(t for _, t in sorted(row)) for row in rows])
    return pages


def sheets_of(path):
    """(name, used range, visible) of each sheet, in order, read by openpyxl.
    A chart sheet, which has no cells but takes a page of LibreOffice's
    print, has no used range."""
    import openpyxl
    from openpyxl.chartsheet import Chartsheet
    from openpyxl.utils import get_column_letter
    book = openpyxl.load_workbook(path, read_only=False)
    found = []
    for name in book.sheetnames:
        sheet = book[name]
        visible = sheet.sheet_state == "visible"
        if isinstance(sheet, Chartsheet):
            found.append((sheet.title, None, visible))
            continue
        rows, cols = max(sheet.max_row, 1), max(sheet.max_column, 1)
        found.append((sheet.title, f"A1:{get_column_letter(cols)}{rows}", visible))
    return found


def cause_of(workbook, sheet, mine, lo):
    """The known difference a differing row shows, or ""."""
    if (workbook, sheet) in PEER_PRINT_FAULTS:
        return "LibreOffice's page leaves cells out"
    if not mine or not lo:
        return ""
    words_mine, words_lo = mine.split(), lo.split()
    if len(words_mine) == len(words_lo):
        found = set()
        for a, b in zip(words_mine, words_lo):
            if a == b:
                continue
            if set(a) == {"#"} and set(b) == {"#"}:
                found.add("hashes")
            elif (a, b) in (("TRUE", "1"), ("FALSE", "0")):
                found.add("booleans")
            elif a.startswith(b) or b.startswith(a):
                found.add("cut or wrapped")
            else:
                found = None
                break
        if found:
            return " and ".join(sorted(found))
    squeezed_mine, squeezed_lo = mine.replace(" ", ""), lo.replace(" ", "")
    if squeezed_mine == squeezed_lo or squeezed_lo.startswith(squeezed_mine) \
            or squeezed_mine.startswith(squeezed_lo):
        return "cut or wrapped"
    return ""


def compare(ours, theirs):
    """(agreeing rows, differing pairs) of one sheet."""
    matcher = difflib.SequenceMatcher(None, ours, theirs, autojunk=False)
    agree, differ = 0, []
    for tag, a0, a1, b0, b1 in matcher.get_opcodes():
        if tag == "equal":
            agree += b1 - b0
            continue
        width = max(a1 - a0, b1 - b0)
        for i in range(width):
            mine = ours[a0 + i] if a0 + i < a1 else ""
            lo = theirs[b0 + i] if b0 + i < b1 else ""
            differ.append((mine, lo))
    return agree, differ


def main():
    libreoffice.skip_unless_available(uno=False)
    paths = list(workbooks())
    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        opens = list(pool.map(lambda p: run([KELMO, "text", p]).returncode == 0, paths))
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
            sheets = sheets_of(path)
        except Exception as error:  # openpyxl refuses some files LibreOffice reads
            print(f"{name}: openpyxl cannot read it ({type(error).__name__}); left out")
            continue
        lo_pages = page_rows(lo_pdf)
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
        for (sheet, used, _), theirs in zip(printed, lo_pages):
            if used is None:
                continue
            jobs.append((name, path, sheet, used, theirs, os.path.join(work, f"ours{len(jobs)}.pdf")))

    def ours_of(job):
        name, path, sheet, used, theirs, pdf = job
        result = run([KELMO, "convert", path, pdf, "--sheet", sheet, "--range", used])
        if result.returncode != 0:
            return None, result.stderr.decode(errors="replace").strip()
        pages = page_rows(pdf)
        return (pages[0] if pages else []), ""

    with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        results = list(pool.map(ours_of, jobs))
    for (name, path, sheet, used, theirs, pdf), (ours, error) in zip(jobs, results):
        total += len(theirs)
        if ours is None:
            failures.append(f"{name} [{sheet}]: kelmo convert failed: {error}")
            continue
        agree, differ = compare(ours, theirs)
        agreed += agree
        for mine, lo in differ:
            cause = cause_of(name, sheet, mine, lo)
            if lo:
                causes[cause] = causes.get(cause, 0) + 1
            tag = f" ({cause})" if cause else ""
            print(f"{name} [{sheet}] {used}: ours {mine[:100]!r} | LibreOffice {lo[:100]!r}{tag}")
    for cause, count in sorted(causes.items(), key=lambda item: -item[1]):
        print(f"LibreOffice rows differing, {cause or 'other causes'}: {count}")
    share = agreed / total if total else 1.0
    print(f"rows agreeing: {agreed} of {total} ({100 * share:.1f} %), over {len(candidates)} workbooks; "
          f"floor {100 * MIN_AGREEMENT:.1f} %, goal 98 %")
    for failure in failures:
        print(failure)
    if failures or share < MIN_AGREEMENT:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

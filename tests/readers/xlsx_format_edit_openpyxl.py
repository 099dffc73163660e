# kelmo-check
"""`kelmo edit -e 'format ...'` (and protect/unprotect) on XLSX workbooks,
saved and reopened by openpyxl cell by cell: fonts, fills, borders, number
formats, alignment, protection, whole columns and rows, and the sheet's
protection flags, which reopened refuse edits of locked cells only. A
column format alone writes no width."""

import kelmo_check as kc
kc.need_modules('openpyxl', 'lxml')
import os, re, subprocess, sys, tempfile, warnings, zipfile

import openpyxl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

warnings.simplefilter("ignore")
KELMO = kc.kelmo()
corpus = kc.corpus()
SOURCES = ["generated/gen-xlsx-openpyxl.xlsx", "poi/spreadsheet/55640.xlsx"]
failures = []


def rgb(color):
    return color.rgb[-6:].upper() if color is not None and isinstance(color.rgb, str) else None


# (operation, [(cell, what openpyxl reads, expected)])
CASES = [
    ("format B2 bold=1 italic=1 underline=1 strike=1", [
        ("B2", lambda c: (c.font.b, c.font.i, c.font.u, c.font.strike), (True, True, "single", True))]),
    ('format C3 font="DejaVu Sans" size=14 color=#FF0000', [
        ("C3", lambda c: (c.font.name, c.font.sz, rgb(c.font.color)), ("DejaVu Sans", 14.0, "FF0000"))]),
    ("format D4 fill=#00FF00", [("D4", lambda c: (c.fill.fill_type, rgb(c.fill.fgColor)), ("solid", "00FF00"))]),
    ("format B5 halign=center valign=top wrap=1", [
        ("B5", lambda c: (c.alignment.horizontal, c.alignment.vertical, c.alignment.wrap_text), ("center", "top", True))]),
    ("format C5 halign=right indent=2", [
        ("C5", lambda c: (c.alignment.horizontal, c.alignment.indent), ("right", 2.0))]),
    ("format B6:C7 border-all=thin:#0000FF", [
        (cell, lambda c: tuple((s.style, rgb(s.color)) for s in (c.border.top, c.border.bottom, c.border.left, c.border.right)),
         (("thin", "0000FF"),) * 4) for cell in ("B6", "C7")]),
    ("format D6 border-bottom=double border-left=dashed", [
        ("D6", lambda c: (c.border.bottom.style, c.border.left.style, c.border.top.style), ("double", "dashed", None))]),
    ("format B8 numfmt=0.00%", [("B8", lambda c: c.number_format, "0.00%")]),
    ("format C8 numfmt=yyyy-mm-dd", [("C8", lambda c: c.number_format, "yyyy-mm-dd")]),
    ("format D8 locked=0", [("D8", lambda c: c.protection.locked, False)]),
    # Whole columns and rows: the column's and row's own format, and the
    # cells that exist there.
    ("format F:F bold=1", [("col F", lambda d: d.font.b, True)]),
    ("format 12:12 italic=1", [("row 12", lambda d: (d.font.i, d.customFormat), (True, True)),
                               ("A12", lambda c: c.font.i, True)]),
]


def check(label, ok, detail=""):
    if not ok:
        failures.append(f"{label}: {detail}")


with tempfile.TemporaryDirectory() as work:
    for name in SOURCES:
        source = os.path.join(corpus, name)
        if not os.path.exists(source):
            failures.append(f"{name}: missing from the corpus")
            continue
        sheet = openpyxl.load_workbook(source).worksheets[0]
        f_had_col = any(d.min and d.max and d.min <= 6 <= d.max for d in sheet.column_dimensions.values())
        out = os.path.join(work, "out.xlsx")
        command = [KELMO, "edit", source, "-o", out]
        for operation, _ in CASES:
            command += ["-e", operation]
        command += ["-e", "protect sort,deleteRows,formatCells"]
        run = subprocess.run(command, capture_output=True, text=True, timeout=120)
        if run.returncode != 0:
            failures.append(f"{name}: kelmo edit failed: {run.stderr.strip()}")
            continue
        ws = openpyxl.load_workbook(out).worksheets[0]
        for operation, rows in CASES:
            for cell, read, expected in rows:
                if cell.startswith("col "):
                    got = read(ws.column_dimensions[cell[4:]])
                elif cell.startswith("row "):
                    got = read(ws.row_dimensions[int(cell[4:])])
                else:
                    got = read(ws[cell])
                check(f"{name} {operation} {cell}", got == expected, f"{got!r} != {expected!r}")
        for row in ws.iter_rows(min_col=6, max_col=6):
            for c in row:
                if c.has_style or c.value is not None:
                    check(f"{name} F:F {c.coordinate}", c.font.b is True, c.font.b)
        # Cells the edits did not touch keep their formats.
        check(f"{name} untouched A1 bold", ws["A1"].font.b == sheet["A1"].font.b)
        # A column format alone pins no width.
        if not f_had_col:
            raw = zipfile.ZipFile(out).read("xl/worksheets/sheet1.xml").decode()
            cols = re.findall(r'<col [^>]*min="6"[^>]*>', raw)
            check(f"{name} F col", len(cols) == 1 and "width" not in cols[0] and 'style="' in cols[0], cols)
        p = ws.protection
        check(f"{name} protection", (p.sheet, p.sort, p.deleteRows, p.formatCells, p.insertRows, p.selectLockedCells)
              == (True, True, True, True, False, False),
              (p.sheet, p.sort, p.deleteRows, p.formatCells, p.insertRows, p.selectLockedCells))
        # Read back, the protection guards the locked cells only.
        sheet_name = ws.title
        refused = subprocess.run([KELMO, "edit", out, "-o", os.path.join(work, "x.xlsx"), "-e",
                                  f"set '{sheet_name}'!B2 5"], capture_output=True, text=True, timeout=120)
        check(f"{name} locked cell refused", refused.returncode == 1 and "protected" in refused.stderr, refused.stderr)
        allowed = subprocess.run([KELMO, "edit", out, "-o", os.path.join(work, "x.xlsx"), "-e",
                                  f"set '{sheet_name}'!D8 5"], capture_output=True, text=True, timeout=120)
        check(f"{name} unlocked cell set", allowed.returncode == 0, allowed.stderr)
        # Lifting it takes the element away.
        out2 = os.path.join(work, "out2.xlsx")
        run = subprocess.run([KELMO, "edit", out, "-o", out2, "-e", "unprotect"], capture_output=True, text=True,
                             timeout=120)
        check(f"{name} unprotect ran", run.returncode == 0, run.stderr)
        if run.returncode == 0:
            check(f"{name} unprotected", not openpyxl.load_workbook(out2).worksheets[0].protection.sheet)


def column_font_bold(ws, index):
    for d in ws.column_dimensions.values():
        if d.min and d.max and d.min <= index <= d.max:
            return d.font.b
    return None


# The whole sheet: its default format reaches every column, near and far;
# a column formatted before keeps its own attributes with the change.
with tempfile.TemporaryDirectory() as work:
    source = os.path.join(corpus, SOURCES[0])
    out = os.path.join(work, "all.xlsx")
    run = subprocess.run([KELMO, "edit", source, "-o", out, "-e", "format C:C italic=1", "-e", "format A:XFD bold=1"],
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        failures.append(f"whole sheet: kelmo edit failed: {run.stderr.strip()}")
    else:
        ws = openpyxl.load_workbook(out).worksheets[0]
        for index in (1, 4, 200, 16384):
            check(f"whole sheet column {index} bold", column_font_bold(ws, index) is True, column_font_bold(ws, index))
        c = next(d for d in ws.column_dimensions.values() if d.min and d.min <= 3 <= d.max)
        check("whole sheet keeps C italic", (c.font.b, c.font.i) == (True, True), (c.font.b, c.font.i))
        check("whole sheet A1 bold", ws["A1"].font.b is True, ws["A1"].font.b)

for failure in failures:
    print("FAIL", failure)
print(f"{len(SOURCES) * len(CASES)} edits checked, {len(failures)} mismatches")
sys.exit(1 if failures else 0)

# kelmo-check
"""kelmo convert of a workbook to PNG and PDF through the worksheet grid,
read back by PIL, pdfinfo and qpdf: each solid fill openpyxl gives a cell is
the exact colour at the cell's centre in our PNG (the range of that one
cell below and right of the headers); a three-sheet workbook prints three
US Letter pages and a range one, at a point a text unit; qpdf --check
passes; formula cells print
the file's stored results in their formats, computed ones with --recalc;
and hostile options
(--dpi 0, NaN, 10^6; ranges past XFD1048576 or malformed) end with a status
and one line, never a crash."""

import kelmo_check as kc
import os

kc.need_modules("openpyxl", "PIL")
kc.need_programs("pdfinfo", package="poppler-utils")
qpdf = kc.need_programs("qpdf", package="qpdf")
import openpyxl  # noqa: E402
from openpyxl.styles import PatternFill  # noqa: E402
from PIL import Image  # noqa: E402

work = kc.scratch_dir()
book = os.path.join(work, "fills.xlsx")
fills = ["FF0000", "00B050", "0070C0", "FFFF00", "7030A0", "C0C0C0", "123456", "FEDCBA"]
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Fills"
for i, rgb in enumerate(fills):
    ws.cell(row=i + 2, column=2, value=i).fill = PatternFill("solid", fgColor="FF" + rgb)
for name in ("Second", "Third"):
    wb.create_sheet(name)["A1"] = name
wb.save(book)

faults = 0
compared = 0
for i, rgb in enumerate(fills):
    png = os.path.join(work, "cell%d.png" % i)
    result = kc.run_kelmo("convert", book, png, "--range", "B%d" % (i + 2))
    if result.returncode != 0:
        faults += 1
        print("FAIL: B%d: %s" % (i + 2, result.stderr.decode(errors="replace").strip()))
        continue
    image = Image.open(png).convert("RGB")
    # The headers are 22 and 14 text units of 1.5 pixels at 96 dpi.
    x = 33 + (image.width - 33) // 2
    y = 21 + (image.height - 21) // 4
    got = "%02X%02X%02X" % image.getpixel((x, y))
    compared += 1
    if got != rgb:
        faults += 1
        print("FAIL: B%d fill %s drawn %s" % (i + 2, rgb, got))

pdf = os.path.join(work, "book.pdf")
# Sheets on Letter pages; a range on a page of its own size: B2:C9 and the
# header bands at a point a text unit, within quarter-inch margins.
# Eight rows of 15 pt, the 14 pt header row and the margins: 170 pt high.
for args, pages, size in ((["convert", book, pdf], 3, "612 x 792 pts"),
                          (["convert", book, pdf, "--range", "B2:C9"], 1, " x 170 pts")):
    result = kc.run_kelmo(*args)
    info = kc.run("pdfinfo", pdf, text=True).stdout if result.returncode == 0 else ""
    compared += 1
    if "Pages:           %d" % pages not in info or size not in info:
        faults += 1
        print("FAIL: %s: %s %s" % (" ".join(args[2:]), result.stderr.decode(errors="replace").strip(), info))
    check = kc.run(qpdf, "--check", pdf, text=True)
    if check.returncode != 0:
        faults += 1
        print("FAIL: qpdf --check: " + check.stdout.strip())

# The range prints at a point a text unit even where its width is not a
# whole number of points: the paper is rounded up, the cells are not
# stretched to it. Column B is 10.37 characters of the widest digit of the
# face Calibri 11 is drawn in (Carlito's 5.575 pt: 57.8 pt, 86.7 units), and
# cells start on whole units: the left-aligned words of B1 and C1 start
# 87 units, 58 pt, apart. Row 1 of 20.3 pt leaves the height no whole
# number either; stretched to the paper, they would stand further apart.
import re  # noqa: E402
narrow = os.path.join(work, "narrow.xlsx")
wb = openpyxl.Workbook()
ws = wb.active
ws.column_dimensions["B"].width = 10.37
ws.row_dimensions[1].height = 20.3
ws["B1"], ws["C1"] = "left", "next"
wb.save(narrow)
narrow_pdf = os.path.join(work, "narrow.pdf")
gap = round(10.37 * kc.digit_width("Calibri", 11) * 1.5) / 1.5
result = kc.run_kelmo("convert", narrow, narrow_pdf, "--range", "B1:C1")
bbox = kc.run("pdftotext", "-bbox", narrow_pdf, "-", text=True).stdout if result.returncode == 0 else ""
starts = {m[2]: float(m[1]) for m in re.finditer(r'<word xMin="([-\d.]+)"[^>]*>([^<]*)</word>', bbox)}
compared += 1
if "left" not in starts or "next" not in starts or abs(starts["next"] - starts["left"] - gap) > 0.05:
    faults += 1
    print("FAIL: B1 and C1 words start %s apart, not %.2f pt: %s %s"
          % (starts.get("next", 0) - starts.get("left", 0), gap, starts,
             result.stderr.decode(errors="replace").strip()))

# A chart on the sheet is drawn over its cells, where its anchor puts it:
# its bars in their colour right of column D and below row 2 of the PNG,
# none left of it; its title in the PDF's text.
from openpyxl.chart import BarChart, Reference  # noqa: E402
charted = os.path.join(work, "chart.xlsx")
wb = openpyxl.Workbook()
ws = wb.active
for row in (("Quarter", "Sales"), ("Q1", 3), ("Q2", 5), ("Q3", 8)):
    ws.append(row)
chart = BarChart()
chart.title = "Quarterly sales"
chart.add_data(Reference(ws, min_col=2, min_row=1, max_row=4), titles_from_data=True)
chart.set_categories(Reference(ws, min_col=1, min_row=2, max_row=4))
chart.series[0].graphicalProperties.solidFill = "C00000"
chart.width, chart.height = 10, 6
ws.add_chart(chart, "D2")
wb.save(charted)
chart_png = os.path.join(work, "chart.png")
chart_pdf = os.path.join(work, "chart.pdf")
result = kc.run_kelmo("convert", charted, chart_png, "--range", "A1:L16")
compared += 1
if result.returncode != 0:
    faults += 1
    print("FAIL: chart PNG: " + result.stderr.decode(errors="replace").strip())
else:
    image = Image.open(chart_png).convert("RGB")
    red = [(x, y) for x in range(image.width) for y in range(image.height)
           if image.getpixel((x, y)) == (0xC0, 0, 0)]
    # Columns A to C are 64 pixels each at 96 dpi after the 33-pixel header.
    left = 33 + 3 * 64
    if len(red) < 500 or min(x for x, _ in red) < left:
        faults += 1
        print("FAIL: chart bars: %d pixels of the series colour, leftmost x %s (column D starts at %d)"
              % (len(red), min((x for x, _ in red), default=None), left))
result = kc.run_kelmo("convert", charted, chart_pdf, "--range", "A1:L16")
text = kc.run("pdftotext", chart_pdf, "-", text=True).stdout if result.returncode == 0 else ""
compared += 1
if "Quarterly sales" not in text:
    faults += 1
    print("FAIL: chart title not in the printed range: %r" % text[:200])

# A chart sheet prints on a page of its own, in the workbook's sheet order,
# its chart filling a landscape page; a hidden one prints nothing.
charts = os.path.join(work, "chartsheet.xlsx")
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Data"
for row in (("Quarter", "Sales"), ("Q1", 3), ("Q2", 5), ("Q3", 8)):
    ws.append(row)
for title, hidden in (("Shown chart", False), ("Hidden chart", True)):
    chart = BarChart()
    chart.title = title
    chart.add_data(Reference(ws, min_col=2, min_row=1, max_row=4), titles_from_data=True)
    chart.set_categories(Reference(ws, min_col=1, min_row=2, max_row=4))
    sheet = wb.create_chartsheet(title.split()[0])
    sheet.add_chart(chart)
    if hidden:
        sheet.sheet_state = "hidden"
wb.create_sheet("After")["A1"] = "Last"
wb.save(charts)
charts_pdf = os.path.join(work, "chartsheet.pdf")
result = kc.run_kelmo("convert", charts, charts_pdf)
info = kc.run("pdfinfo", "-f", "1", "-l", "3", charts_pdf, text=True).stdout if result.returncode == 0 else ""
pages = [kc.run("pdftotext", "-f", str(k), "-l", str(k), charts_pdf, "-", text=True).stdout.split()
         for k in (1, 2, 3)] if result.returncode == 0 else []
compared += 1
if ("Pages:           3" not in info or "Page    2 size:  792 x 612 pts" not in info or len(pages) != 3
        or "Quarter" not in pages[0] or pages[1][:2] != ["Shown", "chart"] or "Hidden" in " ".join(sum(pages, []))
        or pages[2] != ["Last"]):
    faults += 1
    print("FAIL: chart sheet pages: %s %s %s" % (info, pages, result.stderr.decode(errors="replace").strip()))

# Rows and columns the sheet repeats (print titles) print atop and left of
# every page past them: page 2 of 120 rows starts with the title row, and
# the pages right of the first show the repeated column A.
titled = os.path.join(work, "titles.xlsx")
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["Name"] + ["Head%d" % c for c in range(1, 30)])
for r in range(1, 120):
    ws.append(["row%d" % r] + [r * c for c in range(1, 30)])
ws.print_title_rows = "1:1"
ws.print_title_cols = "A:A"
wb.save(titled)
titled_pdf = os.path.join(work, "titles.pdf")
result = kc.run_kelmo("convert", titled, titled_pdf)
pages = []
if result.returncode == 0:
    count = int(re.search(r"Pages:\s+(\d+)", kc.run("pdfinfo", titled_pdf, text=True).stdout).group(1))
    pages = [kc.run("pdftotext", "-f", str(k), "-l", str(k), titled_pdf, "-", text=True).stdout.split()
             for k in range(1, count + 1)]
compared += 1
later = pages[1:]
if (len(pages) < 4 or any(p[:1] != ["Name"] for p in pages) or any("Head1" in p for p in pages[len(pages) // 2:])
        or not all(any(w.startswith("row") for w in p) for p in later)):
    faults += 1
    print("FAIL: print titles: %s %s" % ([p[:3] for p in pages], result.stderr.decode(errors="replace").strip()))

# Formula cells print the results the file stores, in their cells' number
# formats, as CSV shows them; --recalc prints them computed afresh. The
# file's results differ from the computed ones so that each road shows.
# B1's style is 0.0%, C1's [Red] colour section needs the cell's value, and
# D1's range over several sheets does not read: its stored result stays.
import zipfile  # noqa: E402
stored = os.path.join(work, "stored.xlsx")
main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
with zipfile.ZipFile(stored, "w") as z:
    z.writestr("[Content_Types].xml",
               '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.'
               'spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType='
               '"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName='
               '"/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
               '</Types>')
    z.writestr("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="r1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % rel)
    z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" '
               'r:id="r1"/></sheets></workbook>' % (main, rel))
    z.writestr("xl/_rels/workbook.xml.rels",
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="r1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
               '<Relationship Id="r2" Type="%s/styles" Target="styles.xml"/></Relationships>' % (rel, rel))
    z.writestr("xl/styles.xml", '<styleSheet xmlns="%s"><numFmts count="2"><numFmt numFmtId="164" '
               'formatCode="0.0%%"/><numFmt numFmtId="165" formatCode="0.00;[Red]-0.00"/></numFmts>'
               '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="1"><fill>'
               '<patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders>'
               '<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/><xf numFmtId="164" '
               'fontId="0" fillId="0" borderId="0" applyNumberFormat="1"/><xf numFmtId="165" fontId="0" '
               'fillId="0" borderId="0" applyNumberFormat="1"/></cellXfs></styleSheet>' % main)
    z.writestr("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1"><v>149</v></c>'
               '<c r="B1" s="1"><f>A1/543</f><v>0.5</v></c><c r="C1" s="2"><f>-A1</f><v>-3</v></c>'
               '<c r="D1"><f>SUM(S:Other!A1)</f><v>77</v></c></row></sheetData></worksheet>' % main)
for extra, words in (([], ["149", "50.0%", "-3.00", "77"]), (["--recalc"], ["149", "27.4%", "-149.00", "77"])):
    stored_pdf = os.path.join(work, "stored.pdf")
    result = kc.run_kelmo("convert", stored, stored_pdf, "--range", "A1:D1", *extra)
    text = kc.run("pdftotext", stored_pdf, "-", text=True).stdout if result.returncode == 0 else ""
    compared += 1
    if text.split() != words:
        faults += 1
        print("FAIL: stored results %s: %r, expected %r %s" % (" ".join(extra), text.split(), words,
                                                              result.stderr.decode(errors="replace").strip()))

out = os.path.join(work, "out.png")
bad, _ = kc.expect_statuses([
    (1, ["convert", book, out, "--dpi", "0"]),
    (1, ["convert", book, out, "--dpi", "nan"]),
    (0, ["convert", book, out, "--dpi", "1000000", "--range", "B2"]),
    (2, ["convert", book, out, "--range", "A1:XFE1"]),
    (2, ["convert", book, out, "--range", "A1:A1048577"]),
    (2, ["convert", book, out, "--range", "nonsense"]),
    (2, ["convert", book, out, "--range"]),
    (2, ["convert", book, out, "--page", "2"]),
    (1, ["convert", book, out, "--sheet", "Missing"]),
], one_line=(1,))
kc.compared(compared + 9, "grid outputs", faults + bad)

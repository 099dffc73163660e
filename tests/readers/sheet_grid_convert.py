# kelmo-check
"""kelmo convert of a workbook to PNG and PDF through the worksheet grid,
read back by PIL, pdfinfo and qpdf: each solid fill openpyxl gives a cell is
the exact colour at the cell's centre in our PNG (the range of that one
cell below and right of the headers); a three-sheet workbook prints three
US Letter pages and a range one; qpdf --check passes; and hostile options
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

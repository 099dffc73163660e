"""New pictures and preset shapes in XLSX workbooks, for
sheet_drawings_libreoffice.sh. kelmo edit places a 500 x 200 point picture
and an ellipse on a sheet of no drawing and a picture and a diamond beside
the objects of a sheet that has a drawing part; LibreOffice (UNO) must find
on each sheet's draw page the graphics at their sizes within 1 % and the
shapes with their preset geometry, the objects read before still there;
openpyxl (with PIL) reads each new picture at its cell.

Usage: sheet_drawings_libreoffice.py KELMO CORPUS_DIR WORK_DIR
"""

import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

BOOK = "generated/gen-xlsx-openpyxl.xlsx"
EMU_PER_POINT = 12700


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def kelmo(*arguments):
    result = subprocess.run(list(arguments), capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        fail("%s: %s" % (" ".join(arguments[1:]), result.stderr.strip()))


def picture(path, width, height):
    from PIL import Image
    Image.new("RGB", (width, height), (40, 120, 200)).save(path)


def draw_page_objects(office, path):
    """Per sheet name: (kind, width, height in 1/100 mm, preset or None)."""
    doc = office.load(path)
    out = {}
    try:
        sheets = doc.Sheets
        for i in range(sheets.Count):
            sheet = sheets.getByIndex(i)
            page = sheet.DrawPage
            items = []
            for k in range(page.Count):
                shape = page.getByIndex(k)
                kind = shape.ShapeType
                preset = None
                if kind == "com.sun.star.drawing.CustomShape":
                    for prop in shape.CustomShapeGeometry:
                        if prop.Name == "Type":
                            # Presets read from a file are named "ooxml-" + the preset.
                            preset = prop.Value[len("ooxml-"):] if prop.Value.startswith("ooxml-") else prop.Value
                size = shape.Size
                items.append((kind, size.Width, size.Height, preset))
            out[sheet.Name] = items
    finally:
        doc.close(True)
    return out


def near(value, expected):
    return abs(value - expected) <= expected * 0.01


def main():
    kelmo_program, corpus, work = sys.argv[1:4]
    png = os.path.join(work, "wide.png")
    picture(png, 500, 200)
    source = os.path.join(work, "source.xlsx")
    shutil.copyfile(os.path.join(corpus, BOOK), source)
    # The sheet of a drawing part (drawing1: the picture of the book) and a
    # sheet of none.
    import openpyxl
    book = openpyxl.load_workbook(source)
    names = book.sheetnames
    with_images = [ws.title for ws in book.worksheets if ws._images]
    if not with_images:
        fail("the corpus book has no sheet with a picture")
    drawn = with_images[0]
    plain = names[0] if names[0] != drawn else names[1]
    before_images = len(book[drawn]._images)
    out = os.path.join(work, "out.xlsx")
    kelmo(kelmo_program, "edit", source, "-o", out,
          "-e", "insert-picture '%s'!C4 %s %.6f %.6f" % (plain, png, 500 / 72, 200 / 72),
          "-e", "insert-shape '%s'!B10 ellipse 1.5 1" % plain,
          "-e", "insert-picture '%s'!H2 %s %.6f %.6f" % (drawn, png, 250 / 72, 100 / 72),
          "-e", "insert-shape '%s'!A20 diamond 1 2" % drawn)

    saved = openpyxl.load_workbook(out)
    placed = [(im.anchor._from.col, im.anchor._from.row, im.width, im.height) for im in saved[plain]._images]
    if placed != [(2, 3, 500, 200)]:
        fail("openpyxl reads the plain sheet's pictures as %r" % placed)
    cells = sorted((im.anchor._from.col, im.anchor._from.row) for im in saved[drawn]._images)
    if len(cells) != before_images + 1 or (7, 1) not in cells:
        fail("openpyxl reads the drawn sheet's pictures at %r (had %d)" % (cells, before_images))

    with libreoffice.Session() as office:
        office.working_on(source)
        original = draw_page_objects(office, source)
        office.working_on(out)
        found = draw_page_objects(office, out)
    mm100 = 2540 / 72  # per point
    graphics = [i for i in found[plain] if i[0] == "com.sun.star.drawing.GraphicObjectShape"]
    if len(graphics) != 1 or not (near(graphics[0][1], 500 * mm100) and near(graphics[0][2], 200 * mm100)):
        fail("LibreOffice finds on %s the graphics %r, not one of 500 x 200 points" % (plain, found[plain]))
    shapes = [i for i in found[plain] if i[3] is not None]
    if len(shapes) != 1 or shapes[0][3] != "ellipse" or not near(shapes[0][1], 1.5 * 2540):
        fail("LibreOffice finds on %s the shapes %r, not one ellipse 1.5 inches wide" % (plain, found[plain]))
    if len(found[drawn]) != len(original[drawn]) + 2:
        fail("LibreOffice finds on %s %r, not what it had (%r) and two more"
             % (drawn, found[drawn], original[drawn]))
    if not any(i[3] == "diamond" and near(i[2], 2 * 2540) for i in found[drawn]):
        fail("LibreOffice finds no diamond 2 inches high on %s: %r" % (drawn, found[drawn]))
    if not any(i[0].endswith("GraphicObjectShape") and near(i[1], 250 * mm100) for i in found[drawn]):
        fail("LibreOffice finds no graphic 250 points wide on %s: %r" % (drawn, found[drawn]))
    print("pictures and shapes: openpyxl reads them at their cells, LibreOffice finds them at their sizes")


if __name__ == "__main__":
    main()

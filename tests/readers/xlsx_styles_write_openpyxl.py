# kelmo-check
"""Model cell formats written through XLSXWorkbook::AddXLSXCellXf into an
openpyxl-made and a LibreOffice-made workbook (kelmo_xlsx_styles_write),
saved through the package and read back by openpyxl cell by cell as set:
number format code, font (bold, italic, underline, size, name, colour),
solid and gradient fills, the top and left borders, alignment and
protection. Equal parts are shared (the two bold formats have one font
id) and every list's "count" equals its children."""

import kelmo_check as kc
kc.need_modules("openpyxl", "lxml")
import json, os, subprocess, sys, tempfile, warnings, zipfile

warnings.simplefilter("ignore")
import openpyxl  # noqa: E402
from lxml import etree  # noqa: E402

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
BORDERS = {0: None, 1: "thin", 2: "medium"}
HORIZONTAL = {0: None, 1: "center", 2: "right", 3: "left"}
VERTICAL = {0: "top", 1: "center", 2: None}


def rgb(color):
    return color.rgb[-6:].upper() if color is not None and color.type == "rgb" else None


class Problems(list):
    checked = 0


def first_sheet_part(z):
    """The part of the workbook's first "sheet"."""
    rel = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"
    workbook = etree.fromstring(z.read("xl/workbook.xml"))
    rid = workbook.find(MAIN + "sheets")[0].get(rel)
    rels = etree.fromstring(z.read("xl/_rels/workbook.xml.rels"))
    target = [r.get("Target") for r in rels if r.get("Id") == rid][0]
    return target.lstrip("/") if target.startswith("/") else "xl/" + target


def check(tool, source, problems):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.xlsx")
        p = subprocess.run([tool, source, out], capture_output=True, text=True)
        if p.returncode != 0:
            problems.append("%s: the tool failed: %s" % (source, p.stderr))
            return
        specs = [json.loads(line) for line in p.stdout.splitlines()]
        wb = openpyxl.load_workbook(out)
        ws = wb.worksheets[0]
        for s in specs:
            where = "%s %s (%s)" % (os.path.basename(source), s["cell"], s["name"])
            c = ws[s["cell"]]
            got, want = {}, {}
            if s["code"] != "yyyy-mm-dd":
                got["number"], want["number"] = c.value, 1.5
            got["code"], want["code"] = c.number_format, s["code"] or "General"
            if s["font"]:
                f = c.font
                got["font"] = (bool(f.b), bool(f.i), f.u, float(f.sz), f.name, rgb(f.color))
                want["font"] = (bool(s["bold"]), bool(s["italic"]), "single" if s["underline"] == 1 else None,
                                float(s["size"]), s["font"], s["color"])
            if s["fill"]:
                got["fill"] = (c.fill.fill_type, rgb(c.fill.fgColor))
                want["fill"] = ("solid", s["fill"])
            if s["gradient"]:
                stops = [(st.position, rgb(st.color)) for st in getattr(c.fill, "stop", [])]
                got["gradient"] = (c.fill.tagname, stops)
                want["gradient"] = ("gradientFill", [(0, "FF0000"), (1, "0000FF")])
            if s["top"] or s["left"]:
                b = c.border
                got["border"] = (b.top.style, b.left.style, rgb(b.left.color))
                want["border"] = (BORDERS[s["top"]], BORDERS[s["left"]], s["leftColor"])
            if s["horizontal"] >= 0:
                a = c.alignment
                got["alignment"] = (a.horizontal, a.vertical, int(a.indent or 0), bool(a.wrap_text))
                want["alignment"] = (HORIZONTAL[s["horizontal"]], VERTICAL[s["vertical"]], s["indent"],
                                     bool(s["wrap"]))
            if s["locked"] >= 0:
                got["protection"] = (bool(c.protection.locked), bool(c.protection.hidden))
                want["protection"] = (bool(s["locked"]), bool(s["hidden"]))
            for key in want:
                problems.checked += 1
                if got.get(key) != want[key]:
                    problems.append("%s: %s is %r, set %r" % (where, key, got.get(key), want[key]))
        with zipfile.ZipFile(out) as z:
            names = [n for n in z.namelist() if n.endswith("styles.xml")]
            root = etree.fromstring(z.read(names[0]))
            sheet = etree.fromstring(z.read(first_sheet_part(z)))
        # The two bold formats are two xfs sharing one font.
        cells = {c.get("r"): c.get("s") for c in sheet.iter(MAIN + "c")}
        xfs = root.find(MAIN + "cellXfs")
        first, second = (xfs[int(cells[s["cell"]])] for s in specs[:2])
        if cells[specs[0]["cell"]] == cells[specs[1]["cell"]] or first.get("fontId") != second.get("fontId"):
            problems.append("%s: the bold formats are not two xfs sharing one font" % source)
        for child in root:
            if child.get("count") is not None and int(child.get("count")) != len(child):
                problems.append("%s: %s count %s over %d children" % (source, etree.QName(child).localname,
                                                                       child.get("count"), len(child)))


def main():
    tool = kc.test_program("kelmo_xlsx_styles_write")
    corpus = kc.corpus()
    problems = Problems()
    with tempfile.TemporaryDirectory() as tmp:
        made = os.path.join(tmp, "openpyxl.xlsx")
        wb = openpyxl.Workbook()
        wb.active["A1"] = "made by openpyxl"
        wb.active["A1"].font = openpyxl.styles.Font(bold=True)
        wb.save(made)
        for source in (made, os.path.join(corpus, "poi/spreadsheet/52575_main.xlsx"),
                       os.path.join(corpus, "poi/openxml4j/51444.xlsx")):
            check(tool, source, problems)
    for line in problems:
        print("FAIL " + line)
    kc.compared(problems.checked, "values", len(problems))
    return 0


if __name__ == "__main__":
    sys.exit(main())

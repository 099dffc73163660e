#!/usr/bin/python3
"""Whole-process comparison of opening a worksheet whose drawing part holds
N two-cell anchored rectangles (default 10,000) over as many sized rows,
against the same workbook without its drawing: kelmo dump FILE cells (the
workbook opened into the model, every anchor a floating object) against
openpyxl's load_workbook. Median of three runs, wall time and peak RSS
(/usr/bin/time); the figure per object is the difference between the two
workbooks over N.

Usage: xlsx_drawings_peer.py KELMO [N]"""

import os, statistics, subprocess, sys, tempfile, zipfile

kelmo = sys.argv[1]
count = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
work = tempfile.mkdtemp(prefix="xlsxdraw-bench-")
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"


def marker(tag, col, row):
    return (f"<xdr:{tag}><xdr:col>{col}</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>{row}</xdr:row>"
            f"<xdr:rowOff>0</xdr:rowOff></xdr:{tag}>")


def workbook(path, anchors):
    rows = "".join(f'<row r="{i}" ht="20" customHeight="1"><c r="A{i}"><v>{i}</v></c></row>'
                   for i in range(1, count + 1))
    drawing = '<drawing r:id="d1"/>' if anchors else ""
    shape = (f'<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="2" name="s"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>'
             f'<a:xfrm><a:off x="0" y="0"/><a:ext cx="914400" cy="457200"/></a:xfrm><a:prstGeom prst="rect"/>'
             f'</xdr:spPr><xdr:txBody><a:bodyPr/><a:p><a:r><a:t>box</a:t></a:r></a:p></xdr:txBody></xdr:sp>')
    parts = {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
            '<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>'
            '</Types>',
        "_rels/.rels": '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                       f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets><sheet name="S" sheetId="1" r:id="rId1"/>'
                           '</sheets></workbook>',
        "xl/_rels/workbook.xml.rels": '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                                      f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
                                      '</Relationships>',
        "xl/worksheets/sheet1.xml": f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}"><sheetData>{rows}</sheetData>{drawing}'
                                    '</worksheet>',
    }
    if anchors:
        parts["xl/worksheets/_rels/sheet1.xml.rels"] = (
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="d1" Type="{REL}/drawing" Target="../drawings/drawing1.xml"/></Relationships>')
        parts["xl/drawings/drawing1.xml"] = (
            f'<xdr:wsDr xmlns:xdr="{XDR}" xmlns:a="{A}">'
            + "".join(f"<xdr:twoCellAnchor>{marker('from', 1, i)}{marker('to', 3, i + 2)}{shape}<xdr:clientData/>"
                      "</xdr:twoCellAnchor>" for i in range(count))
            + "</xdr:wsDr>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts.items():
            z.writestr(name, text)


def measure(command):
    runs = []
    for _ in range(3):
        out = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + command, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True, check=True)
        seconds, kb = out.stderr.strip().splitlines()[-1].split()
        runs.append((float(seconds), int(kb)))
    return statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs)


with_drawing = os.path.join(work, "drawing.xlsx")
without = os.path.join(work, "plain.xlsx")
workbook(with_drawing, True)
workbook(without, False)
OPENPYXL = "import sys, openpyxl; openpyxl.load_workbook(sys.argv[1])"
for name, command in (("kelmo", [kelmo, "dump"]), ("openpyxl", [sys.executable, "-c", OPENPYXL])):
    suffix = ["cells"] if name == "kelmo" else []
    t1, m1 = measure(command + [with_drawing] + suffix)
    t0, m0 = measure(command + [without] + suffix)
    print(f"{name:9s} open {t1:.2f} s ({t0:.2f} s without drawing), peak {m1 / 1024:.0f} MB ({m0 / 1024:.0f} MB); "
          f"per object {(t1 - t0) / count * 1e6:.1f} us, {(m1 - m0) * 1024 / count:.0f} B")

"""Whole-process growth of drawing, run by hand:

    /usr/bin/python3 bench/drawing_growth_bench.py KELMO [CASE...]

CASE picks among word, paragraphs, fonts, shapes, path, cells, longtext
(all by default). Each case builds one input at three sizes, converts it
with KELMO (to PDF, or PNG where said) in a process of its own, and prints
the wall and CPU time, peak memory and the exponent fitted to CPU time over
size (least squares on log-log; 1.0 is linear), then the exponent between
the two largest sizes alone:
- word: one word of N letters in a DOCX, to PDF;
- paragraphs: N paragraphs of a few words, to PDF;
- fonts: N paragraphs, each in a font name of its own, to PDF;
- shapes: N rectangles on one slide, to PDF;
- path: one custom-geometry path of N points on a slide, to PNG;
- cells: a sheet of N rows of three cells, to PDF;
- longtext: N cells showing one 32,765-character text, to PDF.
KELMO_GROWTH_SCALE (a number, 1 by default) multiplies every size, so a
sanitizer build can run the same cases smaller."""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

kelmo = os.path.abspath(sys.argv[1])
wanted = sys.argv[2:] or ["word", "paragraphs", "fonts", "shapes", "path", "cells", "longtext"]
scale = float(os.environ.get("KELMO_GROWTH_SCALE", "1"))
tmp = tempfile.mkdtemp(prefix="kelmo-drawing-growth-")

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
S = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"


def docx(path, body):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" '
                   'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
                   '</Types>')
        z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                   'Target="word/document.xml"/></Relationships>' % (PKG, R))
        z.writestr("word/document.xml", '<w:document xmlns:w="%s"><w:body>%s</w:body></w:document>' % (W, body))


def xlsx(path, rows, text=None):
    """rows rows of three cells, or of one cell showing text."""
    if text is None:
        data = "".join('<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d" t="s"><v>0</v></c><c r="C%d"><v>%d.5</v>'
                       '</c></row>' % (r, r, r, r, r, r) for r in range(1, rows + 1))
        strings = "<si><t>a few words</t></si>"
    else:
        data = "".join('<row r="%d"><c r="A%d" t="s"><v>0</v></c></row>' % (r, r) for r in range(1, rows + 1))
        strings = "<si><t>%s</t></si>" % text
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" '
                   'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" '
                   'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
                   '</Types>')
        z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                   'Target="xl/workbook.xml"/></Relationships>' % (PKG, R))
        z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" '
                   'r:id="rId1"/></sheets></workbook>' % (S, R))
        z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" '
                   'Type="%s/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" '
                   'Type="%s/sharedStrings" Target="sharedStrings.xml"/></Relationships>' % (PKG, R, R))
        z.writestr("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s"><sheetData>%s</sheetData></worksheet>' % (S, data))
        z.writestr("xl/sharedStrings.xml", '<sst xmlns="%s">%s</sst>' % (S, strings))


def pptx(path, shapes):
    """A new deck from kelmo with its one slide holding shapes (XML)."""
    base = os.path.join(tmp, "base.pptx")
    if not os.path.exists(base):
        subprocess.run([kelmo, "edit", "--new", "pptx", "-o", base], check=True, capture_output=True)
    with zipfile.ZipFile(base) as source, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for info in source.infolist():
            data = source.read(info.filename)
            if re.fullmatch(r"ppt/slides/slide\d+\.xml", info.filename):
                data = data.replace(b"</p:spTree>", shapes.encode() + b"</p:spTree>", 1)
            z.writestr(info, data)


def rectangles(n):
    return "".join('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="r%d"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>'
                   '<a:xfrm><a:off x="%d" y="%d"/><a:ext cx="91440" cy="91440"/></a:xfrm><a:prstGeom prst="rect">'
                   '<a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val="4472C4"/></a:solidFill></p:spPr></p:sp>'
                   % (i + 100, i, (i % 90) * 91440, (i // 90 % 60) * 91440) for i in range(n))


def path_shape(n):
    points = "".join('<a:lnTo><a:pt x="%d" y="%d"/></a:lnTo>' % (i * 7 % 100000, (i * 13 + (i % 2) * 50000) % 100000)
                     for i in range(n))
    return ('<p:sp><p:nvSpPr><p:cNvPr id="99" name="path"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>'
            '<a:off x="0" y="0"/><a:ext cx="6000000" cy="4000000"/></a:xfrm><a:custGeom><a:pathLst>'
            '<a:path w="100000" h="100000"><a:moveTo><a:pt x="0" y="0"/></a:moveTo>%s<a:close/></a:path>'
            '</a:pathLst></a:custGeom><a:ln w="3175"><a:solidFill><a:srgbClr val="000000"/></a:solidFill></a:ln>'
            '</p:spPr></p:sp>' % points)


CASES = {
    "word": ("letter", [100000, 300000, 1000000], ".docx", ".pdf",
             lambda p, n: docx(p, "<w:p><w:r><w:t>%s</w:t></w:r></w:p>" % ("w" * n))),
    "paragraphs": ("paragraph", [10000, 30000, 100000], ".docx", ".pdf",
                   lambda p, n: docx(p, "".join("<w:p><w:r><w:t>paragraph %d of a few words</w:t></w:r></w:p>" % i
                                                for i in range(n)))),
    "fonts": ("paragraph", [1000, 3000, 10000], ".docx", ".pdf",
              lambda p, n: docx(p, "".join('<w:p><w:r><w:rPr><w:rFonts w:ascii="Face %d" w:hAnsi="Face %d"/></w:rPr>'
                                           '<w:t>font %d</w:t></w:r></w:p>' % (i, i, i) for i in range(n)))),
    "shapes": ("shape", [10000, 30000, 100000], ".pptx", ".pdf", lambda p, n: pptx(p, rectangles(n))),
    "path": ("point", [30000, 300000, 1000000], ".pptx", ".png", lambda p, n: pptx(p, path_shape(n))),
    "cells": ("row", [10000, 30000, 100000], ".xlsx", ".pdf", lambda p, n: xlsx(p, n)),
    "longtext": ("cell", [200, 600, 2000], ".xlsx", ".pdf",
                 lambda p, n: xlsx(p, n, ("word " * 6553)[:32765])),
}


def run(args):
    start = time.perf_counter()
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    err = child.stderr.read().decode(errors="replace").strip()[-160:]
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, \
        os.waitstatus_to_exitcode(status), err


def slope(xs, ys):
    lx = [math.log(x) for x in xs]
    ly = [math.log(max(y, 1e-3)) for y in ys]
    mx, my = sum(lx) / len(lx), sum(ly) / len(ly)
    return sum((a - mx) * (b - my) for a, b in zip(lx, ly)) / sum((a - mx) ** 2 for a in lx)


try:
    for name in wanted:
        item, sizes, extension, output, build = CASES[name]
        sizes = [max(1, int(n * scale)) for n in sizes]
        print("%s (%s to %s)" % (name, extension, output))
        cpus = []
        for n in sizes:
            source = os.path.join(tmp, "%s-%d%s" % (name, n, extension))
            build(source, n)
            wall, cpu, peak, status, err = run([kelmo, "convert", source, os.path.join(tmp, "out" + output)])
            cpus.append(cpu)
            print("  %9d %-9s %8.2f s wall %8.2f s CPU %8.0f MB  status %d %s"
                  % (n, item + "s", wall, cpu, peak, status, err.splitlines()[-1] if err else ""))
            os.remove(source)
        print("  exponent %.2f (all three), %.2f (the two largest)"
              % (slope(sizes, cpus), slope(sizes[1:], cpus[1:])))
finally:
    shutil.rmtree(tmp, ignore_errors=True)

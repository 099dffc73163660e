#!/usr/bin/python3
"""The peers of chart_tree_bench, timed in their own process (start-up not
counted): writes every corpus chart part and a 100,000-point scatter part
into DIR, then times lxml parsing the same bytes with a full iteration, and
openpyxl loading each corpus workbook with its charts and a workbook that
holds the scatter part.

    /usr/bin/python3 bench/chart_tree_peer.py /work/shared/corpus DIR
"""

import glob
import io
import os
import shutil
import sys
import time
import warnings
import zipfile

from lxml import etree
import openpyxl

POINTS = 100000


def scatter_part():
    lists = []
    for name in ("xVal", "yVal"):
        points = "".join('<c:pt idx="%d"><c:v>%s</c:v></c:pt>' % (i, repr(i * 0.5)) for i in range(POINTS))
        lists.append('<c:%s><c:numRef><c:f>Sheet1!$A$1:$A$100000</c:f><c:numCache><c:formatCode>General'
                     '</c:formatCode><c:ptCount val="100000"/>%s</c:numCache></c:numRef></c:%s>' % (name, points, name))
    return ('<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
            'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart><c:plotArea><c:scatterChart>'
            '<c:scatterStyle val="lineMarker"/><c:ser><c:idx val="0"/><c:order val="0"/>%s</c:ser>'
            '<c:axId val="1"/><c:axId val="2"/></c:scatterChart><c:valAx><c:axId val="1"/></c:valAx><c:valAx>'
            '<c:axId val="2"/></c:valAx></c:plotArea></c:chart></c:chartSpace>' % "".join(lists)).encode()


def best(run, times=5):
    result = None
    for _ in range(times):
        start = time.perf_counter()
        run()
        spent = time.perf_counter() - start
        result = spent if result is None else min(result, spent)
    return result * 1000


def main():
    warnings.simplefilter("ignore")
    corpus, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    parts, books = [], []
    for path in sorted(glob.glob(os.path.join(corpus, "**", "*.*x*"), recursive=True)):
        try:
            with zipfile.ZipFile(path) as z:
                names = [n for n in z.namelist() if "/charts/chart" in n and n.endswith(".xml")]
                for n in names:
                    data = z.read(n)
                    parts.append(data)
                    with open(os.path.join(out, "part%03d.xml" % len(parts)), "wb") as f:
                        f.write(data)
                if names and path.endswith(".xlsx"):
                    books.append(path)
        except Exception:
            continue
    scatter = scatter_part()
    with open(os.path.join(out, "scatter.big"), "wb") as f:
        f.write(scatter)

    def iterate(data):
        for _ in etree.fromstring(data, etree.XMLParser(huge_tree=True)).iter():
            pass
    print("lxml corpus chart parts (%d): %.2f ms" % (len(parts), best(lambda: [iterate(p) for p in parts])))
    print("lxml scatter part: %.2f ms" % best(lambda: iterate(scatter), 3))
    loadable = []
    for path in books:
        try:
            openpyxl.load_workbook(path)
            loadable.append(path)
        except Exception:
            pass
    print("openpyxl corpus workbooks with charts (%d): %.2f ms"
          % (len(loadable), best(lambda: [openpyxl.load_workbook(p) for p in loadable], 3)))
    template = os.path.join(corpus, "generated", "gen-xlsx-openpyxl.xlsx")
    big = os.path.join(out, "scatter.xlsx")
    with zipfile.ZipFile(template) as src, zipfile.ZipFile(big, "w", zipfile.ZIP_DEFLATED) as dst:
        for item in src.infolist():
            dst.writestr(item, scatter if item.filename == "xl/charts/chart1.xml" else src.read(item.filename))
    print("openpyxl workbook with the scatter part: %.2f ms" % best(lambda: openpyxl.load_workbook(big), 2))


main()

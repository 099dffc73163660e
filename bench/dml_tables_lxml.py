#!/usr/bin/env python3
"""The peer of dml_tables_bench (bench/README.md): lxml's parse of every
corpus part with a table and of the generated 200 x 20 table, iterating
every row and cell, timed over the same repetitions."""
import os
import sys
import time
import zipfile

sys.path.insert(0, "/usr/lib/python3/dist-packages")
from lxml import etree  # noqa: E402

A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def corpus_parts(shared):
    parts = []
    for line in open(os.path.join(shared, "corpus", "MANIFEST.tsv"), encoding="utf-8").read().splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) < 4 or fields[1] != "pptx" or fields[3] == "yes":
            continue
        try:
            archive = zipfile.ZipFile(os.path.join(shared, "corpus", fields[0]))
        except (zipfile.BadZipFile, OSError):
            continue
        for name in archive.namelist():
            body = archive.read(name)
            if b":tbl>" in body:
                parts.append(body)
    return parts


def generated(rows):
    cell = ('<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US"/><a:t>%d</a:t></a:r></a:p>'
            '</a:txBody><a:tcPr marL="45720"><a:lnL w="12700"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>'
            '</a:lnL><a:lnB><a:noFill/></a:lnB></a:tcPr></a:tc>')
    body = "".join('<a:tr h="137160">' + "".join(cell % (r * 20 + c) for c in range(20)) + "</a:tr>"
                   for r in range(rows))
    return ('<a:tbl xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:tblPr firstRow="1"/>'
            '<a:tblGrid>' + '<a:gridCol w="457200"/>' * 20 + "</a:tblGrid>" + body + "</a:tbl>").encode()


def read(body):
    root = etree.fromstring(body, etree.XMLParser(huge_tree=True))
    cells = 0
    for table in root.iter(A + "tbl"):
        for row in table.iter(A + "tr"):
            for cell in row.iter(A + "tc"):
                cells += cell.find(A + "tcPr") is not None
    return cells


def timed(label, bodies, repeat):
    start = time.perf_counter()
    for _ in range(repeat):
        for body in bodies:
            read(body)
    print("%-28s %10.3f ms per pass" % (label, (time.perf_counter() - start) * 1000 / repeat))


def main():
    shared = os.environ.get("KELMO_SHARED_DIR", "")
    if shared and os.path.exists(os.path.join(shared, "corpus", "MANIFEST.tsv")):
        timed("lxml corpus tables", corpus_parts(shared), 20)
    timed("lxml generated 200x20", [generated(200)], 20)


main()

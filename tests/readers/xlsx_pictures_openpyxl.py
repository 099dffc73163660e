#!/usr/bin/python3
# kelmo-check
"""kelmo extract --pictures FILE DIR over every unencrypted corpus workbook
whose sheets show pictures: the files written are the media parts the
drawings embed, byte for byte, and every picture openpyxl finds on a sheet
(ws._images) is among them.
"""

import kelmo_check as kc
kc.need_modules('lxml', 'openpyxl')
import csv
import os
import posixpath
import subprocess
import sys
import tempfile
import warnings
import zipfile

import openpyxl
from lxml import etree

R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
RELS = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def rels(archive, part):
    name = posixpath.join(posixpath.dirname(part), "_rels", posixpath.basename(part) + ".rels")
    if name not in archive.namelist():
        return {}
    out = {}
    for rel in etree.fromstring(archive.read(name)):
        if rel.get("TargetMode") == "External":
            continue
        target = rel.get("Target")
        if target.startswith("/"):
            path = target[1:]
        else:
            path = posixpath.normpath(posixpath.join(posixpath.dirname(part), target))
        out[rel.get("Id")] = (rel.get("Type"), path)
    return out


def embedded(archive):
    """Media parts embedded by the drawings of the workbook's sheets."""
    names = set()
    workbook_rels = rels(archive, "xl/workbook.xml")
    for kind, sheet in workbook_rels.values():
        if not kind.endswith("/worksheet") or sheet not in archive.namelist():
            continue
        for kind, drawing in rels(archive, sheet).values():
            if not kind.endswith("/drawing") or drawing not in archive.namelist():
                continue
            targets = rels(archive, drawing)
            for blip in etree.fromstring(archive.read(drawing)).iter(A + "blip"):
                found = targets.get(blip.get(R + "embed"))
                if found and found[1] in archive.namelist():
                    names.add(found[1])
    return names


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    warnings.simplefilter("ignore")
    failures, compared = [], 0
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="", encoding="utf-8") as handle:
        rows = [r for r in csv.reader(handle, delimiter="\t") if len(r) > 3 and r[1] == "xlsx" and r[3] == "no"]
    for row in rows:
        path = os.path.join(corpus, row[0])
        try:
            archive = zipfile.ZipFile(path)
            want = embedded(archive)
        except Exception:
            continue
        if not want:
            continue
        with tempfile.TemporaryDirectory() as out:
            run = subprocess.run([kelmo, "extract", "--pictures", path, out], capture_output=True)
            if run.returncode != 0:
                failures.append("%s: extract failed: %s" % (row[0], run.stderr.decode(errors="replace").strip()))
                continue
            got = {name: open(os.path.join(out, name), "rb").read() for name in os.listdir(out)}
            for part in want:
                compared += 1
                base = posixpath.basename(part)
                if got.get(base) != archive.read(part):
                    failures.append("%s: %s missing or changed" % (row[0], part))
            try:
                book = openpyxl.load_workbook(path)
            except Exception:
                continue
            stored = set(got.values())
            for ws in book.worksheets:
                for image in getattr(ws, "_images", []):
                    data = image._data()
                    if data not in stored:
                        failures.append("%s!%s: a picture openpyxl finds was not written" % (row[0], ws.title))
    for line in failures:
        print("FAIL " + line)
    print("%d pictures compared, %d differences" % (compared, len(failures)))
    return 1 if failures or not compared else 0


if __name__ == "__main__":
    sys.exit(main())

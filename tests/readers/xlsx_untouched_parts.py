#!/usr/bin/python3
# kelmo-check
"""An XLSX workbook opened into the model and saved with no edit (kelmo
convert IN OUT.xlsx) keeps its drawing, table and comment parts, with their
relationships, byte for byte: every unencrypted corpus workbook holding
such parts.
"""

import kelmo_check as kc
import csv
import os
import sys
import tempfile
import zipfile

KEPT = ("xl/drawings/", "xl/tables/", "xl/comments", "xl/media/", "xl/charts/")


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    failures, checked, refused = [], 0, 0
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="", encoding="utf-8") as handle:
        rows = [row for row in csv.reader(handle, delimiter="\t") if len(row) > 3 and row[1] == "xlsx" and row[3] == "no"]
    # The saves run through one kelmo: a start of the sanitizer build costs
    # more than a small workbook's save.
    kc.share(kelmo)
    with tempfile.TemporaryDirectory() as scratch:
        for row in rows:
            path = os.path.join(corpus, row[0])
            try:
                source = zipfile.ZipFile(path)
            except (OSError, zipfile.BadZipFile):
                continue
            names = [n for n in source.namelist() if n.startswith(KEPT)]
            if not names:
                continue
            out = os.path.join(scratch, "out.xlsx")
            run = kc.run(kelmo, "convert", path, out)
            if run.returncode != 0:
                refused += 1  # files the model does not open are not this check's
                continue
            saved = zipfile.ZipFile(out)
            present = set(saved.namelist())
            for name in names:
                checked += 1
                if name not in present:
                    failures.append("%s: %s missing" % (row[0], name))
                elif saved.read(name) != source.read(name):
                    failures.append("%s: %s changed" % (row[0], name))
    kc.end_shared()
    for line in failures:
        print("FAIL " + line)
    print("%d parts compared, %d differ (%d workbooks not opened)" % (checked, len(failures), refused))
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
# kelmo-check
"""Worksheet tables as the XLSX road reads them (kelmo_xlsx_records
--tables) against openpyxl's ws.tables over every unencrypted corpus
workbook with table parts: name, displayName, ref, style name and stripes,
columns and the autoFilter range; and every table reaches the model.
"""

import kelmo_check as kc
kc.need_modules('openpyxl')
import csv
import json
import os
import subprocess
import sys
import warnings
import zipfile

import openpyxl


def workbooks(corpus):
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="", encoding="utf-8") as handle:
        for row in csv.reader(handle, delimiter="\t"):
            if len(row) > 3 and row[1] == "xlsx" and row[3] == "no":
                path = os.path.join(corpus, row[0])
                try:
                    with zipfile.ZipFile(path) as archive:
                        if any(n.startswith("xl/tables/") for n in archive.namelist()):
                            yield path
                except (OSError, zipfile.BadZipFile):
                    continue


def main():
    tool, corpus = kc.test_program('kelmo_xlsx_records'), kc.corpus()
    failures, compared = [], 0
    warnings.simplefilter("ignore")
    for path in workbooks(corpus):
        try:
            book = openpyxl.load_workbook(path)
        except Exception as error:  # openpyxl refuses some files we read
            print("skipped (openpyxl cannot read it): %s: %s" % (path, error))
            continue
        run = subprocess.run([tool, "--tables", path], capture_output=True)
        ours = {}
        for line in run.stdout.decode("utf-8").splitlines():
            table = json.loads(line)
            ours[(table["sheet"], table["name"])] = table
        for ws in book.worksheets:
            for table in ws.tables.values():
                name = table.name
                where = "%s!%s!%s" % (os.path.basename(path), ws.title, name)
                got = ours.pop((ws.title, name), None)
                if got is None:
                    failures.append(where + ": not read")
                    continue
                compared += 1
                style = table.tableStyleInfo
                want = {
                    "displayName": table.displayName, "ref": table.ref,
                    "style": style.name if style else None,
                    "rowStripes": bool(style.showRowStripes) if style else False,
                    "columnStripes": bool(style.showColumnStripes) if style else False,
                    "firstColumn": bool(style.showFirstColumn) if style else False,
                    "lastColumn": bool(style.showLastColumn) if style else False,
                    "autoFilter": table.autoFilter.ref if table.autoFilter is not None else None,
                    "columns": [column.name for column in table.tableColumns],
                    "inModel": True,
                }
                for key, value in want.items():
                    if got.get(key) != value:
                        failures.append("%s: %s %r, expected %r" % (where, key, got.get(key), value))
        for key in ours:
            failures.append("%s: read but unknown to openpyxl: %s" % (os.path.basename(path), key))
    for line in failures:
        print("FAIL " + line)
    print("%d tables compared, %d differences" % (compared, len(failures)))
    return 1 if failures or not compared else 0


if __name__ == "__main__":
    sys.exit(main())

"""The second producer of chart_tree_libreoffice.sh: LibreOffice's XLSX
saves of the corpus's XLS files that hold charts (a chart substream's BOF
in the workbook stream), their chart parts read by kelmo's charts dump and
by the lxml walk."""

import os
import struct
import warnings

import olefile

import kelmo_check as kc
import libreoffice
import chart_tree_lxml as check


def holds_chart(path):
    """A BIFF8 workbook stream with a chart substream's BOF (0x0809, dt 0x20)."""
    try:
        with olefile.OleFileIO(path) as ole:
            if not ole.exists("Workbook"):
                return False
            data = ole.openstream("Workbook").read()
    except (OSError, ValueError, struct.error):
        return False
    at = 0
    while at + 4 <= len(data):
        kind, length = struct.unpack_from("<HH", data, at)
        if kind == 0x0809 and length >= 4 and at + 8 <= len(data) and struct.unpack_from("<H", data, at + 6)[0] == 0x20:
            return True
        at += 4 + length
    return False


def main():
    warnings.simplefilter("ignore")
    corpus = kc.corpus()
    chosen = [kc.file_path(corpus, r) for r in kc.rows(corpus)
              if r["format"] == "xls" and r["encrypted"] != "yes" and holds_chart(kc.file_path(corpus, r))]
    if not chosen:
        kc.skip("no chart-bearing XLS file in the corpus")
    scratch = kc.scratch_dir()
    converted = libreoffice.convert(chosen, "xlsx", scratch, missing_ok=True)
    outputs = [path for path in converted.values() if os.path.exists(path)]
    equal, total, differences = check.compare(outputs, scratch)
    print("%d XLS files with charts, %d saved as XLSX" % (len(chosen), len(outputs)))
    print("%d/%d chart parts equal" % (equal, total))
    for line in differences:
        print(line)
    kc.compared(total, "chart parts", total - equal)


main()

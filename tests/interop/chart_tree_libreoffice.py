"""The second producer of chart_tree_libreoffice.sh: LibreOffice's XLSX
saves of the corpus's XLS files that hold charts (a chart substream's BOF
in the workbook stream), their chart parts read by kelmo's charts dump and
by the lxml walk."""

import os
import warnings

import kelmo_check as kc
import libreoffice
import chart_tree_lxml as check


def main():
    warnings.simplefilter("ignore")
    corpus = kc.corpus()
    chosen = [kc.file_path(corpus, r) for r in kc.rows(corpus)
              if r["format"] == "xls" and r["encrypted"] != "yes" and kc.holds_xls_chart(kc.file_path(corpus, r))]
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

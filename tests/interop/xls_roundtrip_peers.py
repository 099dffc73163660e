"""XLS workbooks saved through the record-level workbook, read by
LibreOffice and gnumeric:

- `kelmo edit FILE -o OUT` for the plain BIFF8 corpus workbooks (every
  fourth one, and every one with KELMO_XLS_ALL=1): LibreOffice's per-sheet
  CSV (44,34,76,1,,0,false,true,false,false,false,-1) of FILE and of OUT are
  equal for every file LibreOffice converts, and so are ssconvert's (both
  recalculated, as the saved formulas are marked to be) for a few of them;
- the sheet edits of xls_sheet_edit_cases on 55906-MultiSheetRefs.xls, as
  LibreOffice exports them to XLSX and openpyxl reads them: the sheets in
  the expected order, and every 3-D reference naming the sheets it named.

Usage: xls_roundtrip_peers.py KELMO KELMO_XLS_SHEETS CORPUS_DIR WORKDIR
"""

import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import libreoffice  # noqa: E402
import openpyxl  # noqa: E402
import xlrd  # noqa: E402

import kelmo_check as kc  # noqa: E402
import xls_sheet_edit_cases as edits  # noqa: E402
from xls_corpus_files import plain_workbooks  # noqa: E402

CSV = "Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"


# A NOW() cell shows the time of each load.
NOW = re.compile(rb"%s \d\d:\d\d:\d\d" % time.strftime("%m/%d/%Y").encode())


def csv_sheets(path):
    """{sheet output name suffix: bytes} of a CSV export of every sheet."""
    out = {}
    stem = os.path.splitext(path)[0]
    for sheet in libreoffice.sheet_outputs(path):
        with open(sheet, "rb") as f:
            out[sheet[len(stem):]] = NOW.sub(b"NOW", f.read())
    return out


def main(kelmo, sheets_tool, corpus, work):
    faults = kc.Faults()
    every = 1 if os.environ.get("KELMO_XLS_ALL") else 4
    files = plain_workbooks(corpus)[::every]
    pairs = []
    jobs = []
    for i, (name, path) in enumerate(files):
        original = os.path.join(work, "%d-a.xls" % i)
        saved = os.path.join(work, "%d-b.xls" % i)
        # A copy: LibreOffice names its output after a link's target.
        shutil.copy(path, original)
        jobs.append(["edit", path, "-o", saved])
        pairs.append((name, original, saved))
    results = kc.batch(kelmo, jobs)
    converted = [(n, a, b) for (n, a, b), r in zip(pairs, results) if r.returncode == 0]
    outdir = os.path.join(work, "csv")
    outputs = {}
    # One office for the originals, one for the saved files: a single run
    # over several hundred files stops after the first few hundred.
    for side in (1, 2):
        try:
            outputs.update(libreoffice.convert([pair[side] for pair in converted], "csv", outdir,
                                               filter_options=CSV, missing_ok=True, timeout=600))
        except libreoffice.PeerFailure as error:
            faults.bad("LibreOffice: %s" % error)
    compared = 0
    for name, a, b in converted:
        if os.path.abspath(a) not in outputs:
            print("not converted by LibreOffice: %s" % name)
            continue
        if os.path.abspath(b) not in outputs:
            faults.bad("%s: LibreOffice converts the original only" % name)
            continue
        sa = csv_sheets(outputs[os.path.abspath(a)])
        sb = csv_sheets(outputs[os.path.abspath(b)])
        if not sa and not sb:
            continue
        compared += 1
        faults.check(sa == sb, "%s: LibreOffice's CSV of the saved file differs (%s)" % (
            name, sorted(k for k in set(sa) | set(sb) if sa.get(k) != sb.get(k))[:3]))
    print("LibreOffice CSV equal: %d files compared of %d saved" % (compared, len(converted)))
    faults.check(compared > 0, "LibreOffice converted none of the files")
    ssconvert = shutil.which("ssconvert")
    if ssconvert:
        done = 0
        for name, a, b in converted[::max(1, len(converted) // 8)]:
            texts = []
            for source in (a, b):
                target = source + ".%n.csv"
                # Recalculated on both sides: the saved formulas are marked
                # to be calculated, which gnumeric honours.
                p = subprocess.run([ssconvert, "--recalc", "-S", source, target], capture_output=True, timeout=120)
                found = sorted(f for f in os.listdir(work) if f.startswith(os.path.basename(source) + "."))
                texts.append((p.returncode, [open(os.path.join(work, f), "rb").read() for f in found]))
            if texts[0][0] == 0:
                done += 1
                faults.check(texts[0] == texts[1], "%s: ssconvert's CSV of the saved file differs" % name)
        print("ssconvert CSV equal: %d files" % done)
    else:
        print("ssconvert is not installed: its comparison skipped")

    # Sheet edits: the 3-D references name the same sheets.
    def names(path):
        return xlrd.open_workbook(path).sheet_names() if "55906" in path else None
    cases = [c for c in edits.cases(corpus, work, names) if "55906" in c[0]]
    edited = []
    for full, operations, sheets, displayed, target in cases:
        p = subprocess.run([sheets_tool, full, target] + operations, capture_output=True)
        if p.returncode != 0:
            faults.bad("%s: %s" % (operations, p.stderr.decode("utf-8", "replace").strip()))
            continue
        edited.append((full, operations, sheets, target))
    original = os.path.join(work, "original-55906.xls")
    if cases:
        shutil.copy(cases[0][0], original)
    xlsx = os.path.join(work, "xlsx")
    try:
        converted_xlsx = libreoffice.convert([original] + [t for _, _, _, t in edited], "xlsx", xlsx)
    except libreoffice.PeerFailure as error:
        faults.bad("LibreOffice: %s" % error)
        converted_xlsx = {}
    before = openpyxl.load_workbook(converted_xlsx[os.path.abspath(original)]) if edited else None
    reference = re.compile(r"(\w+):(\w+)!")
    for full, operations, sheets, target in edited:
        what = "55906 %s" % " ".join(operations)
        book = openpyxl.load_workbook(converted_xlsx[os.path.abspath(target)])
        faults.check(book.sheetnames == [s[0] for s in sheets], "%s: LibreOffice reads %r" % (what, book.sheetnames))
        old_names = before.sheetnames
        position = {source: k for k, (name, source) in enumerate(sheets) if source is not None}
        new_name = {source: name for name, source in sheets if source is not None}
        origin = next(k for k, (name, source) in enumerate(sheets) if source == 0) if 0 in position else None
        if origin is None:
            continue
        formulas = 0
        for row in before[old_names[0]].iter_rows():
            for cell in row:
                if not (isinstance(cell.value, str) and cell.value.startswith("=")):
                    continue

                def renamed(match):
                    ends = sorted((old_names.index(match.group(1)), old_names.index(match.group(2))),
                                  key=lambda s: position.get(s, -1))
                    return "%s:%s!" % (new_name[ends[0]], new_name[ends[1]])
                expected = reference.sub(renamed, cell.value)
                got = book[sheets[origin][0]][cell.coordinate].value
                formulas += 1
                faults.check(got == expected, "%s: %s reads %r, expected %r" % (what, cell.coordinate, got, expected))
        faults.check(formulas > 0, "%s: no 3-D reference compared" % what)
    print("sheet edits read by LibreOffice: %d" % len(edited))
    faults.finish(compared + len(edited), "files")


if __name__ == "__main__":
    main(*sys.argv[1:])

# kelmo-check
"""Saving XLSX workbooks through the model (kelmo edit), read back with
zipfile, lxml, msoffcrypto-tool and openpyxl:
- no operation: every entry keeps its uncompressed bytes (protected files:
  compared decrypted, saved with the same password and scheme);
- a value set on a new cell changes only that sheet's part, and in it (in
  canonical form) only that cell, its row and "dimension"; a new text adds
  one "si"; the calc chain is left alone;
- a value set on a cell that formulas read changes those formulas' stored
  results, which openpyxl then reads; nothing asks for recalculation."""

import kelmo_check as kc
kc.need_modules('openpyxl', 'lxml')
import io, os, re, subprocess, sys, tempfile, warnings, zipfile

import openpyxl
from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

try:
    import msoffcrypto
except ImportError:
    msoffcrypto = None

warnings.simplefilter("ignore")
KELMO = kc.kelmo()
corpus = kc.corpus()
NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REFUSED = {"poi/openxml4j/invalid.xlsx", "poi/spreadsheet/duplicate-filename.xlsx",
           "poi/spreadsheet/xlsx-corrupted.xlsx"}
failures = []
counts = {"saved": 0, "entries": 0, "protected": 0, "edits": 0}


def plain_bytes(path, password):
    """The package bytes, decrypted for a protected file."""
    data = open(path, "rb").read()
    if not data.startswith(b"\xd0\xcf\x11\xe0"):
        return data
    office = msoffcrypto.OfficeFile(io.BytesIO(data))
    office.load_key(password=password or "VelvetSweatshop")
    out = io.BytesIO()
    office.decrypt(out)
    return out.getvalue()


def encryption_version(path):
    import olefile
    ole = olefile.OleFileIO(path)
    return ole.openstream("EncryptionInfo").read(4)


def entries(data):
    z = zipfile.ZipFile(io.BytesIO(data))
    return {n: z.read(n) for n in z.namelist()}


def c14n(element):
    return etree.tostring(element, method="c14n")


rows = [r for r in kc.rows(corpus) if r["format"] in ("xlsx", "xlsm")
        and "fuzzed" not in r["notes"] and r["path"] not in REFUSED]
if not msoffcrypto:
    rows = [r for r in rows if r["encrypted"] != "yes"]

with tempfile.TemporaryDirectory() as scratch:
    jobs, outs = [], []
    for i, r in enumerate(rows):
        out = os.path.join(scratch, f"out{i}.xlsx")
        args = ["edit"]
        if r["password"]:
            args += ["--password-file", kc.password_file(scratch, r["password"])]
        jobs.append(args + [kc.file_path(corpus, r), "-o", out])
        outs.append(out)
    for r, out, result in zip(rows, outs, kc.batch(KELMO, jobs)):
        path = kc.file_path(corpus, r)
        if result.returncode != 0:
            failures.append(f"{r['path']}: save failed: {result.stderr.decode(errors='replace').strip()}")
            continue
        counts["saved"] += 1
        try:
            before = entries(plain_bytes(path, r["password"]))
        except Exception:
            # msoffcrypto-tool does not decrypt every scheme the corpus holds.
            continue
        try:
            after = entries(plain_bytes(out, r["password"]))
        except Exception as error:
            failures.append(f"{r['path']}: saved copy does not open ({error})")
            continue
        if r["encrypted"] == "yes":
            counts["protected"] += 1
            if encryption_version(path) != encryption_version(out):
                failures.append(f"{r['path']}: saved with another encryption scheme")
        for name, data in before.items():
            counts["entries"] += 1
            if after.get(name) != data:
                failures.append(f"{r['path']}: {name} changed on a save without edits")
                break

    # One edit on a new cell: its part, row and dimension only.
    for relative in ["poi/openxml4j/sample.xlsx", "generated/gen-xlsx-openpyxl.xlsx", "poi/spreadsheet/FormulaEvalTestData_Copy.xlsx",
                     "poi/spreadsheet/WithVariousData.xlsx"]:
        source = os.path.join(corpus, relative)
        if not os.path.exists(source):
            continue
        book = openpyxl.load_workbook(source)
        sheet = book.worksheets[0]
        row = sheet.max_row + 2
        out = os.path.join(scratch, "edit.xlsx")
        target = f"{sheet.title}!C{row}"
        p = subprocess.run([KELMO, "edit", source, "-o", out, "-e", f"set {target} kelmo new text"],
                           capture_output=True)
        if p.returncode != 0:
            failures.append(f"{relative}: set failed: {p.stderr.decode(errors='replace')}")
            continue
        counts["edits"] += 1
        a, b = entries(open(source, "rb").read()), entries(open(out, "rb").read())
        rels = etree.fromstring(a["xl/_rels/workbook.xml.rels"])
        workbook = etree.fromstring(a["xl/workbook.xml"])
        first = workbook.find(f"{NS}sheets")[0]
        rid = first.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id")
        part = [x.get("Target") for x in rels if x.get("Id") == rid][0].lstrip("/")
        part = part if part.startswith("xl/") else "xl/" + part
        changed = sorted(n for n in a if a[n] != b.get(n))
        allowed = {part, "xl/sharedStrings.xml"}
        if "xl/sharedStrings.xml" not in a:
            # The first text makes the shared strings part, with its
            # content type and relationship.
            allowed |= {"[Content_Types].xml", "xl/_rels/workbook.xml.rels"}
        if not set(changed) <= allowed or part not in changed:
            failures.append(f"{relative}: parts changed: {changed}")
            continue
        if "xl/sharedStrings.xml" in a:
            sa, sb = etree.fromstring(a["xl/sharedStrings.xml"]), etree.fromstring(b["xl/sharedStrings.xml"])
            if len(sb) != len(sa) + 1 or [c14n(x) for x in sa] != [c14n(x) for x in sb[:len(sa)]]:
                failures.append(f"{relative}: the shared strings changed beyond one new entry")
        ta, tb = etree.fromstring(a[part]), etree.fromstring(b[part])
        for x, y in zip(ta, tb):
            if x.tag != y.tag:
                failures.append(f"{relative}: {part} element order changed ({x.tag} / {y.tag})")
                break
            if x.tag in (NS + "dimension",):
                continue
            if x.tag == NS + "sheetData":
                rows_a = {e.get("r"): c14n(e) for e in x}
                rows_b = {e.get("r"): c14n(e) for e in y}
                extra = set(rows_b) - set(rows_a)
                if extra != {str(row)} or any(rows_a[k] != rows_b[k] for k in rows_a):
                    failures.append(f"{relative}: rows changed beyond row {row}: {sorted(extra)}")
            elif c14n(x) != c14n(y):
                failures.append(f"{relative}: {part} {x.tag} changed")
        if len(ta) != len(tb):
            failures.append(f"{relative}: {part} gained or lost elements")
        value = openpyxl.load_workbook(out).worksheets[0][f"C{row}"].value
        if value != "kelmo new text":
            failures.append(f"{relative}: openpyxl reads {value!r} at C{row}")

    # A cell formulas read: their stored results follow, read by openpyxl
    # without recalculation.
    source = os.path.join(corpus, "poi/openxml4j/sample.xlsx")
    out = os.path.join(scratch, "sum.xlsx")
    p = subprocess.run([KELMO, "edit", source, "-o", out, "-e", "set Sheet1!B1 12345"], capture_output=True)
    if p.returncode != 0:
        failures.append(f"sample.xlsx: set failed: {p.stderr.decode(errors='replace')}")
    else:
        counts["edits"] += 1
        values = openpyxl.load_workbook(out, data_only=True)["Sheet1"]
        formulas = openpyxl.load_workbook(out)["Sheet1"]
        if values["B1"].value != 12345 or values["B10"].value != 4995 - 111 + 12345:
            failures.append(f"sample.xlsx: B1 {values['B1'].value!r}, B10 {values['B10'].value!r} after the edit")
        if formulas["B10"].value != "=SUM(B1:B9)":
            failures.append(f"sample.xlsx: B10's formula became {formulas['B10'].value!r}")
        calc = etree.fromstring(entries(open(out, "rb").read())["xl/workbook.xml"]).find(f"{NS}calcPr")
        if calc is not None and calc.get("fullCalcOnLoad"):
            failures.append("sample.xlsx: recalculation on load asked though every result was written")

print(", ".join(f"{k} {v}" for k, v in counts.items()))
for line in failures[:100]:
    print("FAIL:", line)
sys.exit(1 if failures or counts["saved"] == 0 else 0)

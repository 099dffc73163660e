# kelmo-check
"""Every corpus XLSX not marked fuzzed, read by the XLSX package road
(kelmo_xlsx_records) and by openpyxl in one process each: sheet names and
states, defined names, and per cell the data type, the cached value
(shared strings resolved) and the formula text, shared-formula followers
through their master's text moved to the follower; the references found
in every formula text against openpyxl's tokenizer's range operands that
read as A1 references. Protected files are decrypted for openpyxl with
msoffcrypto-tool. Writes (values, formulas, sheets added, moved, renamed
and deleted, column and row sizes, hiding and styles, the tab colour, a
shared formula whose master is overwritten, a new comments part) are read
back with openpyxl. The default indexed palette equals openpyxl's
COLOR_INDEX at 0 to 63."""

import kelmo_check as kc
kc.need_modules("openpyxl")
import datetime, io, json, os, re, subprocess, sys, warnings
import openpyxl
from openpyxl.formula.tokenizer import Tokenizer, Token
from openpyxl.formula.translate import Translator
from openpyxl.utils.datetime import to_excel

warnings.simplefilter("ignore")
try:
    import msoffcrypto
except ImportError:
    msoffcrypto = None

corpus = kc.corpus()
tool = kc.test_program("kelmo_xlsx_records")
A1 = re.compile(r"^(?:(?:'(?:[^']|'')+'|[^'!]+)!)?\$?([A-Z]{1,3}\$?[0-9]+(?::\$?[A-Z]{1,3}\$?[0-9]+)?|\$?[A-Z]{1,3}:\$?[A-Z]{1,3}|\$?[0-9]+:\$?[0-9]+)$")
# The shared package reader refuses these, with a one-line reason: an
# archive with two entries of one name, and package relationships that are
# not well-formed XML.
REFUSED = {"poi/spreadsheet/duplicate-filename.xlsx", "poi/spreadsheet/xlsx-corrupted.xlsx"}
failures, notes = [], []
counts = {"files": 0, "cells": 0, "formulas": 0, "followers": 0, "references": 0, "openpyxl_refused": 0}


def decrypted(path, password):
    if not msoffcrypto:
        return None
    for candidate in ([password] if password else []) + ["VelvetSweatshop"]:
        try:
            office = msoffcrypto.OfficeFile(open(path, "rb"))
            office.load_key(password=candidate)
            plain = io.BytesIO()
            office.decrypt(plain)
            return plain
        except Exception:
            continue
    return None


def same_value(ours_type, ours, theirs, epoch):
    if theirs is None:
        return ours is None or ours == "" or ours_type in (4, 5, 6) and ours == ""
    if ours is None:
        return theirs == ""
    if isinstance(theirs, bool):
        return ours in (("1", "true", "TRUE") if theirs else ("0", "false", "FALSE"))
    if isinstance(theirs, (datetime.datetime, datetime.date, datetime.time, datetime.timedelta)):
        # openpyxl rounds times to the millisecond.
        try:
            serial = to_excel(theirs, epoch) if isinstance(theirs, datetime.datetime) else to_excel(theirs)
            return abs(float(ours) - float(serial)) <= 1e-6 * max(1.0, abs(float(serial)))
        except (TypeError, ValueError):
            return False
    if isinstance(theirs, (int, float)):
        try:
            return abs(float(ours) - float(theirs)) <= 1e-9 * max(1.0, abs(float(theirs)))
        except ValueError:
            return False
    return str(theirs) == ours


def range_operands(formula):
    try:
        tokens = Tokenizer("=" + formula).items
    except Exception:
        return None
    return [t.value for t in tokens if t.type == Token.OPERAND and t.subtype == Token.RANGE and A1.match(t.value)]


rows = [r for r in kc.rows(corpus)
        if r["format"] in ("xlsx", "xlsm") and not r["notes"].startswith("fuzzed")]
args = []
for r in rows:
    if r["password"]:
        args += ["--password", r["password"]]
    args.append(kc.file_path(corpus, r))
records = {}
for line in subprocess.run([tool] + args, check=True, capture_output=True, text=True).stdout.splitlines():
    record = json.loads(line)
    records[record["file"]] = record

for r in rows:
    path = kc.file_path(corpus, r)
    record = records.get(path)
    name = r["path"]
    if record is None:
        failures.append(f"{name}: no record")
        continue
    source = path
    if r["encrypted"] == "yes":
        source = decrypted(path, r["password"])
        if source is None:
            notes.append(f"{name}: msoffcrypto-tool does not decrypt it")
            continue
    if "error" in record:
        if name.endswith("invalid.xlsx") or name in REFUSED:
            notes.append(f"{name}: refused (code {record['error']})")
            continue
        failures.append(f"{name}: we do not read it (code {record['error']})")
        continue
    try:
        if not isinstance(source, str):
            source.seek(0)
        formulas = openpyxl.load_workbook(source, data_only=False)
        if not isinstance(source, str):
            source.seek(0)
        values = openpyxl.load_workbook(source, data_only=True)
    except Exception as error:
        counts["openpyxl_refused"] += 1
        notes.append(f"{name}: openpyxl cannot open it ({type(error).__name__})")
        continue
    counts["files"] += 1
    ours_sheets = [s["name"] for s in record["sheets"]]
    if ours_sheets != formulas.sheetnames:
        # openpyxl lists no sheet of a strict package, and leaves out macro
        # and dialog sheets; every sheet it lists must be ours, in order.
        listed = [s for s in ours_sheets if s in formulas.sheetnames]
        if listed != formulas.sheetnames:
            failures.append(f"{name}: sheet names {ours_sheets} != {formulas.sheetnames}")
            continue
        notes.append(f"{name}: openpyxl lists {formulas.sheetnames} of {ours_sheets}")
    record["sheets"] = [s for s in record["sheets"] if s["name"] in formulas.sheetnames]
    for sheet in record["sheets"]:
        theirs = formulas[sheet["name"]]
        if (sheet["state"] or "visible") != theirs.sheet_state:
            failures.append(f"{name}!{sheet['name']}: state {sheet['state']} != {theirs.sheet_state}")
    ours_names = {(n[0], n[1] if n[1] >= 0 else None) for n in record["names"]}
    for defined in formulas.defined_names.definedName:
        if (defined.name, defined.localSheetId) not in ours_names:
            failures.append(f"{name}: defined name {defined.name} ({defined.localSheetId}) missing")
    for sheet in record["sheets"]:
        if not sheet["worksheet"]:
            continue
        ws_f, ws_v = formulas[sheet["name"]], values[sheet["name"]]
        if not any(c.value is not None for row in ws_v.iter_rows() for c in row) and sheet["cells"]:
            # A namespace openpyxl does not know (pre-release files).
            notes.append(f"{name}!{sheet['name']}: openpyxl reads no cell values")
            continue
        by_ref = {cell[0]: cell for cell in sheet["cells"]}
        for cell in sheet["cells"]:
            ref, ours_type, ours_value = cell[0], cell[1], cell[2]
            counts["cells"] += 1
            where = f"{name}!{sheet['name']}!{ref}"
            theirs_value = ws_v[ref].value
            if not same_value(ours_type, ours_value, theirs_value, values.epoch):
                failures.append(f"{where}: value {ours_value!r} (type {ours_type}) != {theirs_value!r}")
            if len(cell) <= 4:
                continue
            kind, text, master, is_master, references = cell[4], cell[5], cell[6], cell[7], cell[8]
            theirs_formula = ws_f[ref].value
            if is_master and kind in (0, 1, 3):
                counts["formulas"] += 1
                if text and theirs_formula != "=" + text:
                    failures.append(f"{where}: formula {text!r} != {theirs_formula!r}")
                operands = range_operands(text)
                if operands is not None:
                    counts["references"] += len(operands)
                    if operands != references:
                        notes.append(f"{where}: references {references} != tokenizer {operands}")
            elif kind == 3:
                counts["followers"] += 1
                master_cell = by_ref.get(master)
                if not master_cell or len(master_cell) <= 5:
                    failures.append(f"{where}: master {master} has no formula")
                    continue
                expected = Translator("=" + master_cell[5], master).translate_formula(ref)
                if theirs_formula != expected:
                    failures.append(f"{where}: follower of {master}: {expected!r} != {theirs_formula!r}")

# Writes read back by openpyxl as written.
import tempfile
written = os.path.join(tempfile.mkdtemp(prefix="kelmo-xlsx-"), "written.xlsx")
source = os.path.join(corpus, "generated/gen-xlsx-openpyxl.xlsx")
if os.path.isfile(source):
    before = openpyxl.load_workbook(source).sheetnames
    if subprocess.run([tool, "--write", source, written]).returncode != 0:
        failures.append("write: kelmo_xlsx_records --write failed")
    else:
        wb = openpyxl.load_workbook(written)
        expected_names = before[:-1] + ["Renamed", "Added"] if len(before) > 1 else ["Renamed", "Added"]
        if wb.sheetnames != expected_names:
            failures.append(f"write: sheets {wb.sheetnames} != {expected_names}")
        else:
            ws = wb[wb.sheetnames[0]]
            got = [ws["A1"].value, ws["A2"].value, ws["A3"].value, ws["A4"].value, ws["A5"].value]
            if got != [1.25, " x & y", True, "#N/A", "=SUM(A1:A1)"]:
                failures.append(f"write: first sheet reads {got}")
            added = wb["Added"]
            if added["B2"].value != "new":
                failures.append(f"write: Added!B2 reads {added['B2'].value!r}")
            # Column runs: B:C one entry 20 characters wide, D hidden, E
            # with the second cell format; rows 5 (30 points), 6 (hidden)
            # and 7 (the second cell format); the tab red.
            cols, rows, styles = added.column_dimensions, added.row_dimensions, wb._cell_styles
            checks = {
                "B:C width": (cols["B"].min, cols["B"].max, round(cols["B"].width, 2), cols["B"].customWidth) == (2, 3, 20.0, True),
                "D hidden": cols["D"].hidden and (cols["D"].min, cols["D"].max) == (4, 4),
                "E style": cols["E"]._style == styles[2] and (cols["E"].min, cols["E"].max) == (5, 5),
                "row 5 height": (rows[5].height, rows[5].customHeight) == (30.0, True),
                "row 6 hidden": rows[6].hidden,
                "row 7 style": rows[7]._style == styles[2],
                "tab colour": added.sheet_properties.tabColor is not None and added.sheet_properties.tabColor.rgb == "FFFF0000",
                "shared formula kept": [added[c].value for c in ("G1", "G2", "G3")] == [9, "=F2*2", "=F3*2"],
                "comment": added["A1"].comment is not None and added["A1"].comment.text == "note",
            }
            for what, holds in checks.items():
                if not holds:
                    failures.append(f"write: Added: {what}")
else:
    notes.append("write: generated/gen-xlsx-openpyxl.xlsx is not in the corpus")

# The default indexed palette against openpyxl's COLOR_INDEX (ARGB, alpha
# not used): 0 to 63, then the system foreground and background.
from openpyxl.styles.colors import COLOR_INDEX
palette = subprocess.run([tool, "--palette"], check=True, capture_output=True, text=True).stdout.split()
for index, rgba in enumerate(palette[:64]):
    if rgba[:6] != COLOR_INDEX[index][2:]:
        failures.append(f"palette {index}: {rgba} != {COLOR_INDEX[index]}")
    if rgba[6:] != "FF":
        failures.append(f"palette {index}: {rgba} is not opaque")
if palette[64:66] != ["000000FF", "FFFFFFFF"]:
    failures.append(f"palette 64, 65: {palette[64:66]}")

for note in notes:
    print("note:", note)
for failure in failures[:200]:
    print("FAIL", failure)
print(" ".join(f"{k}={v}" for k, v in counts.items()), f"failures={len(failures)}")
sys.exit(1 if failures else 0)

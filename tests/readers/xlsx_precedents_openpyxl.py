# kelmo-check
"""What each formula of the corpus's XLSX files reads, by openpyxl's
Tokenizer (operands that are references, defined names resolved through the
workbook's names), against the precedents `kelmo dump FILE cells` shows from
the dependency graph.
"""

import kelmo_check as kc
kc.need_modules('openpyxl')
import re
import subprocess
import sys
import warnings

import openpyxl
from openpyxl.formula import Tokenizer
from openpyxl.formula.tokenizer import Token
from openpyxl.utils.cell import column_index_from_string


MAX_ROWS = 1048576
MAX_COLS = 16384
CELL = r"\$?([A-Z]{1,3})\$?(\d+)"
AREA = re.compile(r"^" + CELL + r"(?::" + CELL + r")?$")
COLS = re.compile(r"^\$?([A-Z]{1,3}):\$?([A-Z]{1,3})$")
ROWS = re.compile(r"^\$?(\d+):\$?(\d+)$")


class Skip(Exception):
    """A formula this check does not judge (tables, external links...)."""


def split_sheet(text):
    if "!" not in text:
        return None, text
    sheet, ref = text.rsplit("!", 1)
    if sheet.startswith("'") and sheet.endswith("'"):
        sheet = sheet[1:-1].replace("''", "'")
    if sheet.startswith("[") or ":" in sheet:
        raise Skip("external or 3-D reference")
    return sheet, ref


def area_of(ref):
    """(c1, r1, c2, r2), 0-based, of a reference text, or None for a name."""
    m = AREA.match(ref)
    if m:
        c1, r1 = column_index_from_string(m.group(1)) - 1, int(m.group(2)) - 1
        if m.group(3):
            c2, r2 = column_index_from_string(m.group(3)) - 1, int(m.group(4)) - 1
        else:
            c2, r2 = c1, r1
        return min(c1, c2), min(r1, r2), max(c1, c2), max(r1, r2)
    m = COLS.match(ref)
    if m:
        c1, c2 = column_index_from_string(m.group(1)) - 1, column_index_from_string(m.group(2)) - 1
        return min(c1, c2), 0, max(c1, c2), MAX_ROWS - 1
    m = ROWS.match(ref)
    if m:
        r1, r2 = int(m.group(1)) - 1, int(m.group(2)) - 1
        return 0, min(r1, r2), MAX_COLS - 1, max(r1, r2)
    return None


def names_of(book):
    """(sheet title or None, lower-case name) -> formula text, for the
    openpyxl of either API (a list with local sheet ids, or dicts)."""
    names = {}
    defined = book.defined_names
    if hasattr(defined, "definedName"):
        for item in defined.definedName:
            local = item.localSheetId
            title = book.worksheets[int(local)].title if local is not None and int(local) < len(book.worksheets) else None
            names.setdefault((title, item.name.lower()), item.attr_text)
        return names
    for name, item in defined.items():
        names[(None, name.lower())] = item.attr_text
    for ws in book.worksheets:
        for name, item in getattr(ws, "defined_names", {}).items():
            names[(ws.title, name.lower())] = item.attr_text
    return names


def reads(formula, sheet, names, depth=0):
    if depth > 16:
        raise Skip("names nested too deep")
    found = set()
    for token in Tokenizer(formula).items:
        if token.type != Token.OPERAND or token.subtype != Token.RANGE:
            continue
        if "[" in token.value or "#" in token.value:
            raise Skip("table reference or error in a reference")
        where, ref = split_sheet(token.value)
        area = area_of(ref)
        if area is not None:
            found.add((where or sheet,) + area)
            continue
        if where is not None:
            raise Skip("sheet-qualified name")
        text = names.get((sheet, ref.lower()), names.get((None, ref.lower())))
        if text is None:
            continue
        # A name whose references float with the using cell is not judged.
        inner = reads("=" + text, sheet, names, depth + 1)
        for token2 in Tokenizer("=" + text).items:
            if token2.type == Token.OPERAND and token2.subtype == Token.RANGE and AREA.match(
                split_sheet(token2.value)[1]
            ) and "$" not in token2.value:
                raise Skip("relative name")
        found |= inner
    return found


def ours(path, kelmo):
    run = subprocess.run([kelmo, "dump", path, "cells"], capture_output=True, timeout=600)
    if run.returncode != 0:
        return None
    cells = {}
    sheet = None
    for line in run.stdout.decode("utf-8", "replace").splitlines():
        if line.startswith("# sheet "):
            sheet = line[len("# sheet "):]
            continue
        state = re.search(r" formula=(-?\d+)", line)
        if not state or state.group(1) == "-1":
            continue
        ref = line.split(" ", 1)[0]
        at = line.rfind(" precedents=")
        listed = set()
        if at >= 0:
            # Up to the dependents, if any: sheet names may hold spaces.
            for item in line[at + len(" precedents="):].split(" dependents=", 1)[0].split(","):
                try:
                    where, text = split_sheet(item)
                except Skip:
                    where, text = None, item
                area = area_of(text)
                listed.add((where or sheet,) + area if area else ("?", item))
        cells[(sheet, ref)] = listed
    return cells


def main():
    corpus, kelmo = kc.corpus(), kc.kelmo()
    warnings.simplefilter("ignore")
    checked = skipped = files = unparsed = 0
    failures = []
    for row in kc.rows(corpus):
        if row["format"] != "xlsx" or row["encrypted"] == "yes":
            continue
        path = kc.file_path(corpus, row)
        try:
            book = openpyxl.load_workbook(path, data_only=False)
        except Exception:
            continue
        names = names_of(book)
        expected = {}
        for ws in book.worksheets:
            for line in ws.iter_rows():
                for cell in line:
                    value = cell.value
                    if hasattr(value, "text"):
                        value = value.text
                    if cell.data_type != "f" or not isinstance(value, str) or not value.startswith("="):
                        continue
                    try:
                        expected[(ws.title, cell.coordinate)] = reads(value, ws.title, names)
                    except Skip:
                        expected[(ws.title, cell.coordinate)] = None
                    except Exception:
                        expected[(ws.title, cell.coordinate)] = None
        if not expected:
            continue
        listed = ours(path, kelmo)
        if listed is None:
            failures.append(f"{row['path']}: kelmo dump cells failed")
            continue
        files += 1
        for key, want in expected.items():
            if want is None:
                skipped += 1
                continue
            checked += 1
            got = listed.get(key)
            if got is None:
                # Our grammar keeps the formula as text (unions,
                # intersections): no tree, no precedents to compare.
                unparsed += 1
                continue
            if got != want:
                failures.append(f"{row['path']} {key[0]}!{key[1]}: openpyxl {sorted(want)} kelmo {sorted(got)}")
    print(f"{checked - unparsed} formulas of {files} files compared, {skipped} not judged, {unparsed} kept as text by us")
    for line in failures[:40]:
        print(line)
    if failures:
        print(f"{len(failures)} differences")
        return 1
    return 0


sys.exit(main())

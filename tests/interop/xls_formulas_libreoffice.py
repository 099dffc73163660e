"""The formula texts kelmo renders from an XLS file's tokens (`kelmo dump
FILE tokens`) against LibreOffice's reading of the same file (converted to
XLSX, formulas read by openpyxl), cell by cell, under these rules: leading
"=" dropped; _xlfn./_xlws. prefixes dropped; case ignored and whitespace
dropped outside string literals; sheet names unquoted; TRUE()/FALSE() as
TRUE/FALSE; numbers compared as doubles. Array formulas keep their ranges
and data tables their type and range. The defined names (`kelmo dump FILE
names`) are compared with openpyxl's and with xlrd's names and scopes; the
formulas of gen-xlsx-formulas-lo.xls with the texts its expected JSON
records.

Usage: xls_formulas_libreoffice.py KELMO WORKDIR [--all] [FILE...]
Without files, the corpus files whose shared, array, data-table formulas
and names the check is about; --all takes every XLS of the corpus and
reports the rate instead of failing on differences.
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

NAMED = [
    "SharedFormulaTest.xls", "shared_formulas.xls", "overlapSharedFormula.xls", "AbnormalSharedFormulaFlag.xls",
    "42464-ExpPtg-bad.xls", "42464-ExpPtg-ok.xls", "ex47747-sharedFormula.xls", "52527.xls",
    "TestValueAsArrayFunction.xls", "IfFunctionTestCaseData.xls", "LogicalFunctionsTestCaseData.xls",
    "TwoOperandNumericFunctionTestCaseData.xls", "44958.xls", "44958_1.xls", "testNames.xls",
    "named-cell-in-formula-test.xls", "XRefCalc.xls",
]
GENERATED = "gen-xlsx-formulas-lo.xls"

KNOWN = {}
KNOWN_FILE = os.path.join(HERE, "xls_formulas_libreoffice.known")
# A deleted 3-D reference keeps its sheet in our text ("Rev2!#REF!"), as
# the file's producer shows it; LibreOffice writes "#REF!" alone.
DELETED_3D = re.compile(r"(?:'(?:[^']|'')*'|[\w.]+)!#REF!")


def known_differences():
    """{(file, place): reason} of the differences kept on purpose."""
    known = {}
    if os.path.exists(KNOWN_FILE):
        for line in open(KNOWN_FILE, encoding="utf-8"):
            if line.strip() and not line.startswith("#"):
                file, place, reason = line.rstrip("\n").split("\t", 2)
                known[(file, place)] = reason
    return known


BOOK = re.compile(r"\[[^\]]*\]")


def same_but_book(ours_text, theirs_text):
    """The same reference into another workbook, which we name by its file
    and LibreOffice by its index ([1]); gnumeric reads these as #REF!."""
    return "[" in (theirs_text or "") and ours_text is not None \
        and normal(BOOK.sub("[]", ours_text)) == normal(BOOK.sub("[]", theirs_text))


def same_but_deleted_sheet(ours_text, theirs_text):
    return normal(DELETED_3D.sub("#REF!", ours_text)) == normal(theirs_text)


NUMBER = re.compile(r"(?<![A-Z0-9_.$:])(\d+\.?\d*(?:E[+-]?\d+)?|\.\d+(?:E[+-]?\d+)?)(?![A-Z0-9_(!])")


def normal(text):
    """The comparison form of a formula text."""
    if text is None:
        return None
    if text.startswith("="):
        text = text[1:]
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == '"':
            j = i + 1
            while j < len(text):
                if text[j] == '"':
                    if j + 1 < len(text) and text[j + 1] == '"':
                        j += 2
                        continue
                    break
                j += 1
            out.append(text[i:j + 1])
            i = j + 1
        elif c == "'":
            j, name = i + 1, []
            while j < len(text):
                if text[j] == "'":
                    if j + 1 < len(text) and text[j + 1] == "'":
                        name.append("'")
                        j += 2
                        continue
                    break
                name.append(text[j])
                j += 1
            out.append("".join(name).upper())
            i = j + 1
        elif c in " \r\n\t":
            i += 1
        else:
            j = i
            while j < len(text) and text[j] not in "\"' \r\n\t":
                j += 1
            out.append(fold(text[i:j]))
            i = j
    return "".join(out)


def fold(part):
    part = part.upper().replace("_XLFN.", "").replace("_XLWS.", "")
    part = part.replace("TRUE()", "TRUE").replace("FALSE()", "FALSE")
    return NUMBER.sub(lambda m: repr(float(m.group(1))), part)


def one_cell(ref):
    """B2:B2 and B2 name the same range."""
    if ref and ":" in ref:
        first, last = ref.split(":", 1)
        return first if first == last else ref
    return ref


def unquote(text):
    """A token-dump field: "..." with \\" \\\\ \\uXXXX escapes."""
    return json.loads(text)


def ours(kelmo, path):
    """{(sheet, cell): (kind, text or None, reason, ref)} from the tokens view."""
    result = kc.run(kelmo, "dump", path, "tokens", text=True)
    if result.returncode != 0:
        return None
    cells, key = {}, None
    for line in result.stdout.splitlines():
        if not line.startswith(" "):
            key = None
            m = re.match(r"^(.*)!([A-Z]+[0-9]+) kind=(\w+)(.*)$", line)
            if m and not line.startswith("name "):
                sheet = m.group(1)
                if sheet.startswith("'"):
                    sheet = sheet[1:-1].replace("''", "'")
                ref = re.search(r" ref=(\S+)", m.group(4))
                key = (sheet, m.group(2))
                cells[key] = [m.group(3), None, None, ref.group(1) if ref else None]
        elif key and line.startswith("  text="):
            cells[key][1] = unquote(line[7:])
        elif key and line.startswith("  no-text reason="):
            cells[key][2] = unquote(line[17:])
    return cells


def theirs(xlsx):
    """{(sheet, cell): (text, attributes)} of openpyxl's formula cells."""
    import openpyxl
    book = openpyxl.load_workbook(xlsx)
    cells = {}
    for sheet in book.worksheets:
        attributes = getattr(sheet, "formula_attributes", {}) or {}
        # The cells the file holds: iter_rows would make every empty cell
        # of a sheet whose dimension is large.
        for row in [list(sheet._cells.values())]:
            for cell in row:
                value = cell.value
                text = getattr(value, "text", None)
                if text is None and isinstance(value, str) and cell.data_type == "f":
                    text = value
                if text is not None:
                    attrs = dict(attributes.get(cell.coordinate, {}))
                    if getattr(value, "ref", None):
                        attrs = {"t": "array", "ref": value.ref}
                    cells[(sheet.title, cell.coordinate)] = (text, attrs)
    return book, cells


GNUMERIC = {}


def gnumeric_book(path):
    """gnumeric's XLSX of the file read by openpyxl (once per file), as
    (book, cells); none without ssconvert or when it writes nothing."""
    import shutil
    import subprocess
    import tempfile
    if path in GNUMERIC:
        return GNUMERIC[path]
    GNUMERIC[path] = None
    if shutil.which("ssconvert"):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "g.xlsx")
            try:
                subprocess.run(["ssconvert", "-T", "Gnumeric_Excel:xlsx2", path, out], capture_output=True,
                               timeout=120, check=False)
                if os.path.exists(out):
                    GNUMERIC[path] = theirs(out)
            except Exception:  # noqa: BLE001
                pass
    return GNUMERIC[path]


def gnumeric_cells(path):
    """{(sheet, cell): formula text} of gnumeric's reading."""
    read = gnumeric_book(path)
    return {k: v[0] for k, v in read[1].items()} if read else None


def gnumeric_names(path):
    """{(NAME, scope): text} of gnumeric's reading."""
    read = gnumeric_book(path)
    return {(n[0].upper(), n[1]): n[2] for n in their_names(read[0])} if read else None


def their_names(book):
    names = []
    for name in book.defined_names.definedName:
        names.append((name.name, -1 if name.localSheetId is None else int(name.localSheetId), name.attr_text))
    return sorted(names, key=lambda n: (n[0].upper(), n[1]))


def our_names(kelmo, path):
    result = kc.run(kelmo, "dump", path, "names", text=True)
    names = []
    for line in result.stdout.splitlines():
        m = re.match(r'^(".*?(?<!\\)") scope=(workbook|(\d+):".*?") (?:text=(".*")|no-text.*)$', line)
        if m:
            scope = -1 if m.group(2) == "workbook" else int(m.group(3))
            names.append((unquote(m.group(1)), scope, unquote(m.group(4)) if m.group(4) else None))
    return sorted(names, key=lambda n: (n[0].upper(), n[1]))


def compare_file(kelmo, path, xlsx, tally, shown, grammar):
    mine = ours(kelmo, path)
    if mine is None:
        tally["unopened"] += 1
        return
    name = os.path.basename(path)
    for key, value in mine.items():
        # A data table's cells hold no formula text.
        if value[1] is not None and value[0] != "table":
            grammar.append((name, key, value[1]))
    tally["formulas"] += len(mine)
    tally["texts"] += sum(1 for v in mine.values() if v[1] is not None)
    for key, value in mine.items():
        if value[1] is None:
            tally["causes"][value[2] or "?"] = tally["causes"].get(value[2] or "?", 0) + 1
    if not xlsx or not os.path.exists(xlsx):
        tally["noconvert"] += 1
        return
    pending = []
    try:
        book, other = theirs(xlsx)
    except Exception as error:  # noqa: BLE001
        # openpyxl cannot read some of LibreOffice's external links.
        tally["noconvert"] += 1
        shown.append(f"{name}: openpyxl cannot read LibreOffice's XLSX: {type(error).__name__}")
        return
    for key, (text, attrs) in sorted(other.items()):
        if key not in mine:
            continue
        kind, our_text, reason, ref = mine[key]
        # LibreOffice writes a data table's cells as TABLE() or
        # MULTIPLE.OPERATIONS() formulas.
        if attrs.get("t") == "dataTable" or re.match(r"=(TABLE|MULTIPLE\.OPERATIONS)\(", text, re.I):
            tally["tables"] += 1
            if kind != "table" or (attrs.get("ref") and ref and attrs["ref"] != ref):
                shown.append(f"{name} {key[0]}!{key[1]}: data table {attrs} read as {kind} ref={ref}")
            continue
        if our_text is None:
            continue
        tally["compared"] += 1
        if attrs.get("t") == "array":
            tally["arrays"] += 1
            if kind != "array" or one_cell(attrs.get("ref")) != one_cell(ref):
                tally["rangediff"] += 1
                shown.append(f"{name} {key[0]}!{key[1]}: array ref {attrs.get('ref')} read as {kind} ref={ref}")
        place = f"{key[0]}!{key[1]}"
        if normal(text) == normal(our_text):
            tally["equal"] += 1
        elif same_but_deleted_sheet(our_text, text):
            tally["deleted3d"] += 1
        elif (name, place) in KNOWN:
            tally["known"] += 1
            shown.append(f"{name} {place}: known ({KNOWN[(name, place)]}): ours {our_text!r} theirs {text!r}")
        elif "[" in text or "#NAME" in text.upper():
            # LibreOffice's external-book indexes and #NAME? cells are
            # gnumeric's to judge.
            tally["external"] += 1
            pending.append((key, our_text, text))
        else:
            shown.append(f"{name} {key[0]}!{key[1]}: ours {our_text!r} theirs {text!r}")
    if pending:
        gnumeric = gnumeric_cells(path)
        for key, our_text, text in pending:
            other_text = gnumeric.get(key) if gnumeric is not None else None
            if other_text is not None and normal(other_text) == normal(our_text):
                tally["gnumericequal"] += 1
            elif same_but_book(our_text, text):
                tally["book"] += 1
            elif (name, f"{key[0]}!{key[1]}") in KNOWN:
                tally["known"] += 1
                shown.append(f"{name} {key[0]}!{key[1]}: known ({KNOWN[(name, f'{key[0]}!{key[1]}')]}): "
                             f"ours {our_text!r} LibreOffice {text!r} gnumeric {other_text!r}")
            else:
                shown.append(f"{name} {key[0]}!{key[1]}: ours {our_text!r} LibreOffice {text!r} "
                             f"gnumeric {other_text!r}")
    # Names: openpyxl's defined names, function names excluded.
    theirs_names = [n for n in their_names(book) if not n[0].startswith("_xlfn.")]
    mine_names = our_names(kelmo, path)
    tally["names"] += len(mine_names)
    their_map = {(n[0].upper(), n[1]): n[2] for n in theirs_names}
    gnumeric_book = None
    for n in mine_names:
        key = (n[0].upper(), n[1])
        if key not in their_map:
            # LibreOffice drops names it cannot use (empty, #REF! only).
            tally["namesonlyours"] += 1
            continue
        tally["namescompared"] += 1
        if normal(their_map[key]) == normal(n[2]):
            tally["namesequal"] += 1
        elif n[2] is not None and same_but_deleted_sheet(n[2], their_map[key]):
            tally["namesdeleted3d"] += 1
        elif "[" in (their_map[key] or ""):
            # An external book's index: gnumeric's names judge.
            if gnumeric_book is None:
                gnumeric_book = gnumeric_names(path)
            other = (gnumeric_book or {}).get(key)
            if other is not None and normal(other) == normal(n[2]):
                tally["namesgnumeric"] += 1
            elif same_but_book(n[2], their_map[key]):
                tally["namesbook"] += 1
            else:
                shown.append(f"{name} name {n[0]} scope {n[1]}: ours {n[2]!r} LibreOffice {their_map[key]!r} "
                             f"gnumeric {other!r}")
        else:
            shown.append(f"{name} name {n[0]} scope {n[1]}: ours {n[2]!r} theirs {their_map[key]!r}")
    try:
        import xlrd
        book2 = xlrd.open_workbook(path, on_demand=True)
        xl = sorted((n.name, n.scope if n.scope >= 0 else -1) for n in book2.name_obj_list
                    if not n.func and not n.macro)
        # xlrd gives built-in names without their _xlnm. prefix.
        xl = sorted((x[0].upper(), x[1]) for x in xl)
        mine_keys = sorted((n[0].upper().replace("_XLNM.", ""), n[1]) for n in mine_names)
        tally["xlrdfiles"] += 1
        if xl != mine_keys:
            shown.append(f"{name}: names and scopes differ from xlrd's: ours {mine_keys} xlrd {xl}")
            tally["xlrddiff"] += 1
    except Exception as error:  # noqa: BLE001
        shown.append(f"{name}: xlrd: {error}")


def model_grammar(kelmo, work, texts):
    """How many of our texts the model's grammar parses, in one process;
    the texts it does not, with their file and cell."""
    lines = [t.replace("\r", "").replace("\n", " ") for _, _, t in texts]
    listing = os.path.join(work, "formulas.txt")
    with open(listing, "w", encoding="utf-8") as f:
        f.write("".join("=" + line + "\n" for line in lines))
    result = kc.run(kelmo, "dump", "--new", "xlsx", "formula", "--each", listing, text=True)
    failed, number = set(), 0
    for line in result.stdout.splitlines():
        if line.startswith("# "):
            number = int(line[2:])
        elif line.startswith("text (no formula"):
            failed.add(number - 1)
    unparsed = [texts[i] for i in sorted(failed)]
    return len(texts) - len(unparsed), unparsed


def check_generated(kelmo, path, shown):
    expected = json.load(open(path + ".expected.json", encoding="utf-8"))
    mine = ours(kelmo, path) or {}
    total = equal = known = 0
    for cell in expected["cells"]:
        if not cell.get("formula"):
            continue
        total += 1
        got = mine.get((cell["sheet"], cell["cell"]))
        text = got[1] if got else None
        if text is not None and normal(text) == normal(cell["formula"]):
            equal += 1
        elif (GENERATED, f"{cell['sheet']}!{cell['cell']}") in KNOWN:
            known += 1
        else:
            shown.append(f"{GENERATED} {cell['sheet']}!{cell['cell']}: ours {text!r} "
                         f"({got[2] if got else 'no formula'}) expected {cell['formula']!r}")
    return total, equal, known


def main(argv):
    kelmo, work = argv[1], argv[2]
    everything = "--all" in argv
    wanted = [a for a in argv[3:] if a != "--all"]
    folder = kc.corpus_dir()
    if not kc.available(folder):
        kc.skip("the corpus is not there")
    kc.need_modules("openpyxl", "xlrd")
    libreoffice.skip_unless_available(uno=False)
    rows = [r for r in kc.rows(folder) if r.get("format") == "xls" and r.get("encrypted") == "no"]
    paths = [kc.file_path(folder, r) for r in rows]
    if not everything:
        names = set(wanted or NAMED)
        paths = [p for p in paths if os.path.basename(p) in names]
    generated = [p for p in [kc.file_path(folder, r) for r in rows] if os.path.basename(p) == GENERATED]
    # Files converted by an earlier run into the same folder are kept.
    outputs = {os.path.abspath(p): libreoffice.output_path(p, "xlsx", work) for p in paths}
    todo = [p for p in paths if not os.path.exists(outputs[os.path.abspath(p)])]
    for i in range(0, len(todo), 40):
        try:
            libreoffice.convert(todo[i:i + 40], "xlsx", work, timeout=600, missing_ok=True)
        except libreoffice.PeerFailure as error:
            print("LibreOffice: %s" % error)
    tally = {k: 0 for k in ("formulas", "texts", "compared", "equal", "external", "arrays", "rangediff", "tables",
                            "unopened", "noconvert", "names", "namescompared", "namesequal", "namesonlyours",
                            "xlrdfiles", "xlrddiff", "gnumericequal", "deleted3d", "known", "namesdeleted3d",
                            "namesgnumeric", "book", "namesbook")}
    tally["causes"] = {}
    grammar = []
    global KNOWN
    KNOWN = known_differences()
    shown = []
    for path in paths:
        compare_file(kelmo, path, outputs.get(os.path.abspath(path)), tally, shown, grammar)
    parsed, unparsed = model_grammar(kelmo, work, grammar)
    total = equal = generated_known = 0
    if generated:
        total, equal, generated_known = check_generated(kelmo, generated[0], shown)
    for line in shown:
        print(line)
    for name, key, text in unparsed:
        print(f"{name} {key[0]}!{key[1]}: the model's grammar does not parse {text!r}")
    print("files %d (unopened %d, not converted %d)" % (len(paths), tally["unopened"], tally["noconvert"]))
    print("texts the model's grammar parses: %d of %d" % (parsed, parsed + len(unparsed)))
    print("formula cells %d, with text %d" % (tally["formulas"], tally["texts"]))
    for cause, count in sorted(tally["causes"].items(), key=lambda c: -c[1]):
        print("  no text %5d: %s" % (count, cause))
    print("compared %d, equal to LibreOffice's %d; external/#NAME cells %d, of them equal to gnumeric's %d; "
          "arrays %d (range differs %d); data-table cells %d"
          % (tally["compared"], tally["equal"], tally["external"], tally["gnumericequal"], tally["arrays"],
             tally["rangediff"], tally["tables"]))
    print("deleted 3-D references whose sheet LibreOffice drops %d; references into other books named by file "
          "(LibreOffice by index, gnumeric #REF!) %d; known differences %d"
          % (tally["deleted3d"], tally["book"], tally["known"]))
    print("names %d, compared %d, equal %d (and %d but for a deleted 3-D sheet, %d equal to gnumeric's, %d but "
          "for the other book's naming), only ours %d; xlrd files %d, differing %d"
          % (tally["names"], tally["namescompared"], tally["namesequal"], tally["namesdeleted3d"],
             tally["namesgnumeric"], tally["namesbook"], tally["namesonlyours"], tally["xlrdfiles"],
             tally["xlrddiff"]))
    print("%s: %d of %d formulas as recorded, %d known differences" % (GENERATED, equal, total, generated_known))
    if everything:
        return 0
    faults = (tally["compared"] - tally["equal"] - tally["gnumericequal"] - tally["deleted3d"] - tally["known"]
              - tally["book"]) \
        + tally["rangediff"] + (tally["namescompared"] - tally["namesequal"] - tally["namesdeleted3d"]
                                - tally["namesgnumeric"] - tally["namesbook"]) + tally["xlrddiff"] + (total - equal - generated_known)
    kc.compared(tally["compared"] + tally["namescompared"] + total, "formulas and names", faults)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

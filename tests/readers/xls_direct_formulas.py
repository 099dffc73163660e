# kelmo-check
"""XLS formulas decoded two ways: every formula cell of every corpus XLS
that opens (RC4 ones with their passwords) evaluated by the text road
(tokens to text to the formula grammar) and by the direct road (tokens
straight to expression trees, forced by KELMO_CHECK_XLS_DIRECT_FORMULAS=1),
both through `kelmo convert F 'OUT-%s.csv' --recalc --raw` in one batch a
road. The formula cells are found by a walk of the Workbook stream
independent of the engine (xls_walk.py). Numbers agree within 1e-12
relative; texts, logicals and errors exactly.

Prints the agreement rate and every difference with its cause from
xls_direct_formulas.known; fails on a difference no known line names, or
on a known line that names none (lines whose cause begins "volatile" may
name none). Lists the Formula and ShrFmla records that stand in a sheet's
own record list (outside the cell table: a ShrFmla that follows no
formula), which only the direct road reads.

Under the sanitizers the workbooks of more than 5,000 formulas are left
out (their recalculation takes seconds twice); KELMO_XLS_ROADS_FILES=all
takes them too."""

import csv
import os
import re
import struct
import sys

import kelmo_check as kc

kc.need_modules("olefile", "cryptography")
import olefile  # noqa: E402
import xls_rc4  # noqa: E402
import xls_walk  # noqa: E402

KELMO = kc.kelmo()
CORPUS = kc.corpus()
HERE = os.path.dirname(os.path.abspath(__file__))
WORK = kc.scratch_dir("kelmo-xls-roads-")
SHRFMLA = (0x04BC, 0x00BC)
LARGE = 5000


def column_letters(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


def column_number(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n


def formula_cells(stream):
    """{sheet name: set of (row, col)} of the worksheets' Formula records,
    and [(sheet, record kind, row, col)] of the formula records standing
    in a sheet's own list."""
    cells, listed = {}, []
    for kind, name, recs in xls_walk.substreams(stream)[1:]:
        if kind != 0x00:
            continue
        places, last = set(), None
        for _, number, body, depth in recs:
            if depth != 1:
                continue
            if number in xls_walk.FORMULAS and len(body) >= 4:
                place = struct.unpack_from("<HH", body)
                places.add(place)
                last = place
                continue
            if number in SHRFMLA and last is None and len(body) >= 6:
                row, _, col = struct.unpack_from("<HHB", body)
                listed.append((name, "ShrFmla", row, col))
            if number not in xls_walk.FOLLOWERS:
                last = None
        cells[name] = places
    return cells, listed


csv.field_size_limit(sys.maxsize)


def sheet_values(prefix, sheets):
    """{sheet: {(row, col): text}} from the CSV files a convert wrote."""
    out = {}
    for sheet in sheets:
        path = prefix % sheet
        if not os.path.exists(path):
            continue
        values = {}
        with open(path, encoding="utf-8", errors="replace", newline="") as f:
            for r, row in enumerate(csv.reader(f)):
                for c, text in enumerate(row):
                    if text != "":
                        values[(r, c)] = text
        out[sheet] = values
    return out


def agree(a, b):
    if a == b:
        return True
    try:
        x, y = float(a), float(b)
    except (TypeError, ValueError):
        return False
    return abs(x - y) <= 1e-12 * max(abs(x), abs(y))


def read_known(path):
    """[(file, sheet, (r1, c1, r2, c2), cause)] of the known differences."""
    known = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            name, place, cause = line.rstrip("\n").split("\t")
            sheet, _, cells = place.rpartition("!")
            corners = []
            for cell in cells.split(":"):
                m = re.match(r"^([A-Z]+)(\d+)$", cell)
                corners.append((int(m.group(2)) - 1, column_number(m.group(1)) - 1))
            (r1, c1), (r2, c2) = corners[0], corners[-1]
            known.append([name, sheet, (r1, c1, r2, c2), cause, 0])
    return known


def main():
    with open(KELMO, "rb") as f:
        asan = b"libasan.so" in f.read(8 << 20)
    every = not asan or os.environ.get("KELMO_XLS_ROADS_FILES") == "all"
    books, listed_records, left_out = [], [], []
    for row in kc.rows(CORPUS):
        if row["format"] != "xls":
            continue
        path = kc.file_path(CORPUS, row)
        try:
            with olefile.OleFileIO(path) as ole:
                if not ole.exists("Workbook"):
                    continue
                stream = ole.openstream("Workbook").read()
        except Exception:  # noqa: BLE001 - not a compound file kelmo opens
            continue
        password = None
        if row["encrypted"] == "yes":
            if row["scheme"] != "RC4" or not row["password"]:
                continue
            stream = xls_rc4.decrypt(stream, row["password"])
            if stream is None:
                continue
            password = row["password"]
        try:
            cells, listed = formula_cells(stream)
        except xls_walk.Unwalkable:
            continue
        count = sum(len(places) for places in cells.values())
        if count == 0 and not listed:
            continue
        if count > LARGE and not every:
            left_out.append("%s (%d formulas)" % (row["path"], count))
            continue
        listed_records += [(row["path"],) + entry for entry in listed]
        books.append((row["path"], path, password, cells))

    passwords = {}
    options = []
    for name, path, password, cells in books:
        if password is not None and password not in passwords:
            passwords[password] = kc.password_file(WORK, password)
        options.append(["--password-file", passwords[password]] if password is not None else [])

    outputs = {}
    for road, env in (("text", {}), ("direct", {"KELMO_CHECK_XLS_DIRECT_FORMULAS": "1"})):
        folder = os.path.join(WORK, road)
        os.makedirs(folder)
        jobs = [["convert"] + options[n] + [path, os.path.join(folder, "b-%d-%%s.csv" % n), "--recalc", "--raw"]
                for n, (name, path, password, cells) in enumerate(books)]
        saved = dict(os.environ)
        os.environ.update(env)
        try:
            results = kc.batch(KELMO, jobs)
        finally:
            os.environ.clear()
            os.environ.update(saved)
        outputs[road] = (folder, results)

    known = read_known(os.path.join(HERE, "xls_direct_formulas.known"))
    faults = kc.Faults(limit=int(os.environ.get("KELMO_XLS_ROADS_SHOW", "60")))
    compared = agreed = 0
    for n, (name, path, password, cells) in enumerate(books):
        text_folder, text_results = outputs["text"]
        direct_folder, direct_results = outputs["direct"]
        if text_results[n].returncode != 0 or direct_results[n].returncode != 0:
            faults.bad("%s: convert failed: text %d, direct %d: %s" % (
                name, text_results[n].returncode, direct_results[n].returncode,
                (text_results[n].stderr + direct_results[n].stderr).decode("utf-8", "replace").strip()[:300]))
            continue
        text = sheet_values(os.path.join(text_folder, "b-%d-%%s.csv" % n), cells)
        direct = sheet_values(os.path.join(direct_folder, "b-%d-%%s.csv" % n), cells)
        for sheet, places in cells.items():
            if sheet not in text or sheet not in direct:
                continue
            for row, col in sorted(places):
                a, b = text[sheet].get((row, col), ""), direct[sheet].get((row, col), "")
                compared += 1
                if agree(a, b):
                    agreed += 1
                    continue
                cell = "%s!%s%d" % (sheet, column_letters(col + 1), row + 1)
                cause = None
                for entry in known:
                    r1, c1, r2, c2 = entry[2]
                    if entry[0] == name and entry[1] == sheet and r1 <= row <= r2 and c1 <= col <= c2:
                        entry[4] += 1
                        cause = entry[3]
                        break
                if cause is None:
                    faults.bad("%s %s: text road %r, direct road %r" % (name, cell, a, b))
    print("%d workbooks, %d formula cells compared: %d agree (%.4f)" % (
        len(books), compared, agreed, agreed / compared if compared else 1.0))
    for name, sheet, (r1, c1, r2, c2), cause, count in known:
        print("  known: %s %s!%s%d:%s%d: %d cells: %s" % (
            name, sheet, column_letters(c1 + 1), r1 + 1, column_letters(c2 + 1), r2 + 1, count, cause))
        if count == 0 and not cause.startswith("volatile"):
            faults.bad("known line names no differing cell: %s %s" % (name, sheet))
    print("formula records in a sheet's own record list: %d" % len(listed_records))
    for entry in listed_records:
        print("  %s %s %s at row %d, column %d" % entry)
    for entry in left_out:
        print("  left out under the sanitizers: " + entry)
    faults.finish(compared, "formula cells")


if __name__ == "__main__":
    main()

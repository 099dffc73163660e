#!/usr/bin/python3
"""Writes the formula check fixture: hand-written cases, each computed by the
peers where they are installed.

Each case is a formula in file syntax (optional CELL=VALUE inputs, and
workbook options of its group such as 1904, the date system), the value it must give (kind and value) and a mark:
"agree", "peers-differ" (the expected value is our rule where the peers
disagree with each other) or "diverge: <reason>". For every group the script
writes an XLSX (python3-openpyxl), recalculates it with gnumeric's
`ssconvert --recalc` and with headless LibreOffice, and records each peer's
value; a peer that is not installed is recorded as "absent".

    tools/dev/gen-formula-cases.py [--out FILE] [--check FILE]

--check FILE compares the peers' values with those of an existing fixture
and exits 1 when one moved (a peer column "absent" there is not compared).
"""

import argparse
import csv
import os
import shutil
import subprocess
import sys
import tempfile

# Kinds: number, text, logical, error, array (rows ";" apart, values ",").
# A case is (formula, kind, expected[, mark]).
OPERATORS = [
    # Precedence.
    ("=1+2*3", "number", "7"),
    ("=2*3+1", "number", "7"),
    ("=10-2-3", "number", "5"),
    ("=12/3/2", "number", "2"),
    ("=2^3^2", "number", "64", "peers-differ"),
    ("=-2^2", "number", "4"),
    ("=2*-3", "number", "-6"),
    ("=--2", "number", "2"),
    ("=1&2+3", "text", "15"),
    ("=1+1=2", "logical", "TRUE"),
    ("=1<2=TRUE", "logical", "TRUE"),
    ("=(1+2)*3", "number", "9"),
    ("=2^-1+1", "number", "1.5"),
    ("=-1+2", "number", "1"),
    ("=1-2-3-4", "number", "-8"),
    ("=2*(3+4)*5", "number", "70"),
    ("=1+2*3^2-4/2", "number", "17"),
    ("=100/10/5*2", "number", "4"),
    ("=2+3&4+5", "text", "59"),
    ("=1+2<2+2", "logical", "TRUE"),
    ("=\"a\"&1+1=\"a2\"", "logical", "TRUE"),
    ("=-(2+3)", "number", "-5"),
    ("=+-+-3", "number", "3"),
    ("=((((1))))", "number", "1"),
    ("=2^0.5*2^0.5", "number", "2.0000000000000004"),
    # Addition and the other arithmetic operators over each operand kind.
    ("=1+2", "number", "3"),
    ("=1.5+2.25", "number", "3.75"),
    ("=-1.5+1.5", "number", "0"),
    ("=\"3\"+1", "number", "4"),
    ("=\"\"+1", "number", "1", "diverge: an empty text counts as 0 in arithmetic"),
    ("=\"abc\"+1", "error", "#VALUE!"),
    ("=1+\"abc\"", "error", "#VALUE!"),
    ("=TRUE+1", "number", "2"),
    ("=TRUE+TRUE", "number", "2"),
    ("=FALSE+1", "number", "1"),
    ("=#N/A+1", "error", "#N/A"),
    ("=1+#N/A", "error", "#N/A"),
    ("=#N/A+1/0", "error", "#N/A"),
    ("=1/0+#N/A", "error", "#DIV/0!"),
    ("=\"x\"+#N/A", "error", "#VALUE!"),
    ("=#REF!+#N/A", "error", "#REF!"),
    ("=5-\"2\"", "number", "3"),
    ("=\"2\"*\"3\"", "number", "6"),
    ("=TRUE*5", "number", "5"),
    ("=\"a\"*2", "error", "#VALUE!"),
    ("=6/4", "number", "1.5"),
    ("=5/0", "error", "#DIV/0!"),
    ("=0/0", "error", "#DIV/0!"),
    ("=5/FALSE", "error", "#DIV/0!"),
    ("=5/\"0\"", "error", "#DIV/0!"),
    ("=#NUM!/0", "error", "#NUM!"),
    ("=2^10", "number", "1024"),
    ("=2^-1", "number", "0.5"),
    ("=4^0.5", "number", "2"),
    ("=(-8)^(1/3)", "error", "#NUM!", "diverge: a negative base with a fractional exponent is #NUM!"),
    ("=0^0", "error", "#NUM!", "peers-differ"),
    ("=0^1", "number", "0"),
    ("=TRUE^2", "number", "1"),
    ("=\"2\"^3", "number", "8"),
    ("=1E308*10", "error", "#NUM!"),
    ("=-1E308*10", "error", "#NUM!"),
    ("=1E308+1E308", "error", "#NUM!"),
    ("=10^400", "error", "#NUM!"),
    ("=1e400", "error", "#NUM!", "diverge: a constant too large for a number is #NUM!"),
    # Negation and unary plus.
    ("=-3", "number", "-3"),
    ("=-\"3\"", "number", "-3"),
    ("=-\"abc\"", "error", "#VALUE!"),
    ("=-TRUE", "number", "-1"),
    ("=-#N/A", "error", "#N/A"),
    ("=+\"abc\"", "text", "abc"),
    ("=+TRUE", "logical", "TRUE"),
    ("=+#N/A", "error", "#N/A"),
    ("=+5", "number", "5"),
    # Concatenation.
    ("=\"a\"&\"b\"", "text", "ab"),
    ("=1&2", "text", "12"),
    ("=1&TRUE", "text", "1TRUE"),
    ("=FALSE&\"x\"", "text", "FALSEx"),
    ("=2.5&\"\"", "text", "2.5"),
    ("=\"\"&5", "text", "5"),
    ("=\"\"&\"\"", "text", ""),
    ("=0.1+0.2&\"\"", "text", "0.3"),
    ("=1/3&\"\"", "text", "0.333333333",
     "diverge: a number joined to text takes its General text, at most nine decimals"),
    ("=1E+20&\"\"", "text", "1E+20"),
    ("=-0.5&\"\"", "text", "-0.5"),
    ("=#N/A&\"x\"", "error", "#N/A"),
    ("=\"x\"&#DIV/0!", "error", "#DIV/0!"),
    ("=\"a\"\"b\"&\"c\"", "text", "a\"bc"),
    # Comparisons.
    ("=1=1", "logical", "TRUE"),
    ("=1<>1", "logical", "FALSE"),
    ("=1<2", "logical", "TRUE"),
    ("=2>1", "logical", "TRUE"),
    ("=2>=2", "logical", "TRUE"),
    ("=2<=1", "logical", "FALSE"),
    ("=-1<0", "logical", "TRUE"),
    ("=\"a\"<\"B\"", "logical", "TRUE"),
    ("=\"abc\"=\"ABC\"", "logical", "TRUE"),
    ("=\"a\"<\"b\"", "logical", "TRUE"),
    ("=\"b\"<\"a\"", "logical", "FALSE"),
    ("=\"a\"=\"a \"", "logical", "FALSE"),
    ("=1<\"0\"", "logical", "TRUE"),
    ("=\"1\"=1", "logical", "FALSE"),
    ("=\"z\"<TRUE", "logical", "TRUE"),
    ("=FALSE>99", "logical", "TRUE"),
    ("=TRUE>FALSE", "logical", "TRUE"),
    ("=TRUE=TRUE", "logical", "TRUE"),
    ("=1=TRUE", "logical", "FALSE", "peers-differ"),
    ("=0=FALSE", "logical", "FALSE"),
    ("=#N/A=1", "error", "#N/A"),
    ("=1=#DIV/0!", "error", "#DIV/0!"),
    ("=#N/A<#DIV/0!", "error", "#N/A"),
    ("=\"\"=\"\"", "logical", "TRUE"),
    ("=1E-300>0", "logical", "TRUE"),
    ("=0.1+0.2=0.3", "logical", "FALSE", "diverge: comparisons are exact, without a tolerance"),
    # Arrays.
    ("={1,2,3}+10", "array", "11,12,13"),
    ("={1,2,3}*{1;2}", "array", "1,2,3;2,4,6"),
    ("={1,2;3,4}*2", "array", "2,4;6,8"),
    ("={1,2,3;4,5,6}+{1,1;1,1;1,1}", "array", "2,3;5,6"),
    ("=-{1,2}", "array", "-1,-2"),
    ("={1,2}>1", "array", "FALSE,TRUE"),
    ("={1,\"a\"}+1", "array", "2,#VALUE!"),
    ("={1,2}&\"x\"", "text", "1x"),
    ("={TRUE,FALSE}*1", "array", "1,0"),
    ("=10/{2,0}", "array", "5,#DIV/0!"),
    ("={-1}", "array", "-1"),
    # Constants inside formulas.
    ("=TRUE", "logical", "TRUE"),
    ("=true", "logical", "TRUE"),
    ("=#n/a", "error", "#N/A"),
    ("=#NULL!", "error", "#NULL!"),
    ("=50%", "number", "0.5"),
    ("=12.5%*2", "number", "0.25"),
    ("=1e3", "number", "1000"),
    ("=1.5E-3", "number", "0.0015"),
    ("=.5", "number", "0.5"),
    ("=5.", "number", "5"),
    ("=\"\"", "text", ""),
    ("=\"a\"\"b\"", "text", "a\"b"),
    ("= 1 + 2 ", "number", "3"),
    # Cell constants (no "=").
    ("12", "number", "12"),
    ("-12", "number", "-12"),
    ("+12", "number", "12"),
    ("1.5", "number", "1.5"),
    ("50%", "number", "0.5"),
    ("12.5%", "number", "0.125"),
    ("1e3", "number", "1000"),
    ("1 E5", "number", "1", "diverge: a space before the exponent ends the number"),
    ("$12", "number", "12"),
    ("-$12.50", "number", "-12.5"),
    ("$-12", "number", "-12"),
    ("12\u20ac", "number", "12"),
    ("TRUE", "logical", "TRUE"),
    ("false", "logical", "FALSE"),
    ("#DIV/0!", "error", "#DIV/0!"),
    ("#n/a", "error", "#N/A"),
    ("31/12/2015", "number", "42369"),
    ("1/3/1900", "number", "61"),
    ("29/2/1900", "number", "61",
     "diverge: typed 29 February 1900 rolls over to 1 March (61); serial 60 has no typed form yet"),
    ("28/2/1900", "number", "59"),
    ("31/02/2015", "text", "31/02/2015"),
    ("12abc", "text", "12abc"),
    ("A1+1", "text", "A1+1"),
    ("1e400", "text", "1e400"),
    ("10:30", "number", "0.4375"),
    ("10:30 pm", "number", "0.9375"),
]

# Typed dates in a workbook of the 1904 date system: serials count from
# 1 January 1904 (0), and a date before it is no date.
DATES_1904 = [
    ("1/1/1904", "number", "0"),
    ("2/1/1904", "number", "1"),
    ("29/2/1904", "number", "59"),
    ("31/12/2015", "number", "40907"),
    ("31/12/2015 10:30", "number", "40907.4375"),
    ("10:30", "number", "0.4375"),
    ("31/12/1903", "text", "31/12/1903"),
    ("1/3/1900", "text", "1/3/1900"),
    ("=1+1", "number", "2"),
]

GROUPS = {"operators": OPERATORS, "dates1904": DATES_1904}
# Workbook options of a group (the date system is the workbook's).
GROUP_OPTIONS = {"dates1904": "1904"}


def load_cases():
    rows = []
    for group, cases in GROUPS.items():
        for index, case in enumerate(cases, 1):
            formula, kind, expected = case[:3]
            mark = case[3] if len(case) > 3 else ""
            rows.append({
                "id": f"{group}-{index:03d}",
                "group": group,
                "inputs": "",
                "options": GROUP_OPTIONS.get(group, ""),
                "formula": formula,
                "gnumeric": "absent",
                "libreoffice": "absent",
                "expected": expected,
                "kind": kind,
                "tolerance": "1e-12",
                "mark": mark,
            })
    return rows


def write_xlsx(path, rows):
    import openpyxl
    from openpyxl.utils.datetime import CALENDAR_MAC_1904
    book = openpyxl.Workbook()
    if rows and "1904" in rows[0]["options"].split():
        book.epoch = CALENDAR_MAC_1904
    sheet = book.active
    for r, row in enumerate(rows, 1):
        sheet.cell(row=r, column=1, value=row["id"])
        formula = row["formula"]
        sheet.cell(row=r, column=2, value=formula if formula.startswith("=") else formula)
    book.save(path)


def read_csv_column(path, count):
    values = []
    with open(path, newline="", encoding="utf-8") as handle:
        for record in csv.reader(handle):
            values.append(record[1] if len(record) > 1 else "")
    return values + [""] * (count - len(values))


def run_peers(rows, work):
    if not (shutil.which("ssconvert") or shutil.which("soffice") or shutil.which("libreoffice")):
        return
    by_group = {}
    for row in rows:
        by_group.setdefault(row["group"], []).append(row)
    for group, members in by_group.items():
        book = os.path.join(work, group + ".xlsx")
        write_xlsx(book, members)
        if shutil.which("ssconvert"):
            out = os.path.join(work, group + "-gnumeric.csv")
            subprocess.run(["ssconvert", "--recalc", book, out], check=True, capture_output=True)
            for row, value in zip(members, read_csv_column(out, len(members))):
                row["gnumeric"] = value
        office = shutil.which("soffice") or shutil.which("libreoffice")
        if office:
            outdir = os.path.join(work, "lo")
            os.makedirs(outdir, exist_ok=True)
            # Recalculation on load is forced through the profile setting.
            profile = os.path.join(work, "profile")
            subprocess.run([office, f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to",
                            "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
                            "--outdir", outdir, book], check=True, capture_output=True)
            for row, value in zip(members, read_csv_column(os.path.join(outdir, group + ".csv"), len(members))):
                row["libreoffice"] = value


FIELDS = ["id", "group", "inputs", "options", "formula", "gnumeric", "libreoffice", "expected", "kind", "tolerance", "mark"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default="tests/Spreadsheet/data/formula_cases.csv")
    parser.add_argument("--check")
    args = parser.parse_args()
    rows = load_cases()
    with tempfile.TemporaryDirectory() as work:
        run_peers(rows, work)
    if args.check:
        with open(args.check, newline="", encoding="utf-8") as handle:
            old = {r["id"]: r for r in csv.DictReader(handle)}
        moved = 0
        for row in rows:
            before = old.get(row["id"])
            for peer in ("gnumeric", "libreoffice"):
                if before and before[peer] != "absent" and row[peer] != "absent" and before[peer] != row[peer]:
                    print(f"{row['id']} {row['formula']}: {peer} moved from {before[peer]!r} to {row[peer]!r}")
                    moved += 1
        return 1 if moved else 0
    with open(args.out, "w", newline="", encoding="utf-8") as handle:
        writer = csv.DictWriter(handle, fieldnames=FIELDS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())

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

    tools/dev/gen-formula-cases.py [--out FILE] [--check FILE] [--books DIR]

--check FILE compares the peers' values with those of an existing fixture
and exits 1 when one moved (a peer column "absent" there is not compared);
with --out as well, the cases are then written there too.
"""

import argparse
import csv
import math
import os
import re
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
    ("=\"\"+1", "error", "#VALUE!"),
    # A reference to a deleted place, as files write it.
    ("=Sheet1!#REF!+1", "error", "#REF!", "diverge: the peers keep the formula as text or give #NAME?"),
    ("=SUM('My Sheet'!#REF!)", "error", "#REF!", "diverge: the peers keep the formula as text"),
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

# The function groups: the logical and basic maths functions, each with its
# edge cases and the common kinds of argument (an error, an empty cell,
# numeric text typed and in a cell, a logical typed and in a cell, a range,
# an array constant, a date serial). A case is (formula, kind, expected[,
# mark[, inputs]]); inputs are CELL=VALUE pairs apart by ";", each typed as
# into a cell (a leading "'" keeps text). The formula sits at Z100.
DIVERGE_ARG = "diverge: a wrong argument count is #ARG! (peers refuse the formula)"
DIVERGE_NAME = "diverge: unsupported functions give #NAME? where the peers compute"


def many(name, value, count):
    return "=" + name + "(" + ",".join([value] * count) + ")"


LOGICAL = [
    ("=IF(TRUE,1,2)", "number", "1"),
    ("=IF(FALSE,1,2)", "number", "2"),
    ("=IF(FALSE,1)", "logical", "FALSE"),
    ("=IF(FALSE,1,)", "number", "0"),
    ("=IF(TRUE,,2)", "number", "0"),
    ("=IF(\"TRUE\",1,2)", "number", "1"),
    ("=IF(\"abc\",1,2)", "error", "#VALUE!"),
    ("=IF(2,\"a\",\"b\")", "text", "a"),
    ("=IF(0,\"a\",\"b\")", "text", "b"),
    ("=IF(1/0,1,2)", "error", "#DIV/0!"),
    ("=IF(TRUE,1,1/0)", "number", "1"),
    ("=IF(TRUE,#N/A,1)", "error", "#N/A"),
    ("=IF(A1,1,2)", "number", "2"),
    ("=IF(\"1\",1,2)", "error", "#VALUE!"),
    ("=IF(A1,1,2)", "error", "#VALUE!", "", "A1='1"),
    ("=IF(TRUE,\"y\",\"n\")", "text", "y"),
    ("=IF(A1,\"y\",\"n\")", "text", "y", "", "A1=TRUE"),
    ("=IF(A1:A2,1,2)", "error", "#VALUE!", "", "A1=1;A2=0"),
    ("=IF({TRUE,FALSE},1,2)", "array", "1,2"),
    ("=IF({TRUE,FALSE},{10,20,30},0)", "array", "10,0"),
    ("=IF({TRUE,TRUE},{10},0)", "array", "10,#N/A"),
    ("=IF({TRUE,FALSE},1)", "array", "1,FALSE"),
    ("=IF({\"x\",TRUE},1,2)", "array", "#VALUE!,1"),
    ("=IF(A1>44000,\"late\",\"early\")", "text", "late", "", "A1=45292"),
    ("=IF(A1>5,\"big\",IF(A1>2,\"medium\",\"small\"))", "text", "medium", "", "A1=3"),
    ("=IF(TRUE)", "error", "#ARG!", DIVERGE_ARG),
    ("=IF(TRUE,1,2,3)", "error", "#ARG!", DIVERGE_ARG),
    ("=AND(TRUE,1)", "logical", "TRUE"),
    ("=AND(TRUE,0)", "logical", "FALSE"),
    ("=AND(\"TRUE\",1)", "logical", "TRUE"),
    ("=AND(\"x\",TRUE)", "error", "#VALUE!"),
    ("=AND(\"1\",TRUE)", "error", "#VALUE!"),
    ("=AND(TRUE,1/0)", "error", "#DIV/0!"),
    ("=AND(A1,TRUE)", "logical", "TRUE"),
    ("=AND(A1,TRUE)", "logical", "TRUE", "", "A1='1"),
    ("=AND(A1,TRUE)", "logical", "FALSE", "", "A1=FALSE"),
    ("=AND(A1)", "error", "#VALUE!", "", "A1='TRUE"),
    ("=AND(A1:A3)", "logical", "TRUE", "", "A1=TRUE;A2='x"),
    ("=AND(A1:A2)", "error", "#VALUE!", "", "A1='x"),
    ("=AND(A1:A2)", "error", "#N/A", "", "A1=TRUE;A2=#N/A"),
    ("=AND({TRUE,1,0})", "logical", "FALSE"),
    ("=AND(A1,1)", "logical", "TRUE", "", "A1=45292"),
    ("=AND()", "error", "#ARG!", DIVERGE_ARG),
    (many("AND", "TRUE", 255), "logical", "TRUE"),
    (many("AND", "TRUE", 256), "logical", "TRUE", "diverge: more than 255 arguments are taken (peers refuse them)"),
    ("=OR(0,2)", "logical", "TRUE"),
    ("=OR(FALSE,0)", "logical", "FALSE"),
    ("=OR(\"FALSE\",0)", "logical", "FALSE"),
    ("=OR(\"x\")", "error", "#VALUE!"),
    ("=OR(\"1\",FALSE)", "error", "#VALUE!"),
    ("=OR(1/0,TRUE)", "error", "#DIV/0!"),
    ("=OR(A1)", "error", "#VALUE!"),
    ("=OR(A1,FALSE)", "logical", "FALSE", "", "A1='1"),
    ("=OR(A1)", "logical", "TRUE", "", "A1=TRUE"),
    ("=OR(A1:A3)", "logical", "TRUE", "", "A1=0;A2='x;A3=5"),
    ("=OR({0,0,1})", "logical", "TRUE"),
    ("=OR(A1)", "logical", "TRUE", "", "A1=45292"),
    (many("OR", "FALSE", 255), "logical", "FALSE"),
    (many("OR", "FALSE", 256), "logical", "FALSE", "diverge: more than 255 arguments are taken (peers refuse them)"),
    ("=NOT(0)", "logical", "TRUE"),
    ("=NOT(2)", "logical", "FALSE"),
    ("=NOT(\"FALSE\")", "logical", "TRUE"),
    ("=NOT(\"abc\")", "error", "#VALUE!"),
    ("=NOT(\"1\")", "error", "#VALUE!"),
    ("=NOT(A1)", "logical", "TRUE"),
    ("=NOT(A1)", "error", "#VALUE!", "", "A1='1"),
    ("=NOT(A1)", "logical", "FALSE", "", "A1=TRUE"),
    ("=NOT(1/0)", "error", "#DIV/0!"),
    ("=NOT(A1:A2)", "error", "#VALUE!", "", "A1=1;A2=0"),
    ("=NOT({TRUE,FALSE})", "array", "FALSE,TRUE"),
    ("=NOT(A1)", "logical", "FALSE", "", "A1=45292"),
    ("=NOT(1,2)", "error", "#ARG!", DIVERGE_ARG),
    ("=IFERROR(1/0,5)", "number", "5"),
    ("=IFERROR(3,5)", "number", "3"),
    ("=IFERROR(,5)", "number", "0"),
    ("=IFERROR(1/0,)", "number", "0"),
    ("=IFERROR(#N/A,\"x\")", "text", "x"),
    ("=IFERROR(A1,\"x\")", "number", "0"),
    ("=IFERROR(\"5\",1)", "text", "5"),
    ("=IFERROR(A1,1)", "text", "5", "", "A1='5"),
    ("=IFERROR(TRUE,1)", "logical", "TRUE"),
    ("=IFERROR(A1,1)", "logical", "FALSE", "", "A1=FALSE"),
    ("=IFERROR(A1:A2,1)", "number", "1", "", "A1=1;A2=2"),
    ("=IFERROR({1,2},3)", "array", "1,2"),
    ("=IFERROR(SQRT(-1),\"neg\")", "text", "neg"),
    ("=IFERROR(A1,1)", "number", "45292", "", "A1=45292"),
    ("=IFERROR(1)", "error", "#ARG!", DIVERGE_ARG),
    ("=TRUE()", "logical", "TRUE"),
    ("=FALSE()", "logical", "FALSE"),
    ("=NOT(TRUE())", "logical", "FALSE"),
    ("=TRUE()+1", "number", "2"),
    ("=FALSE()*1", "number", "0"),
    ("=TRUE(1)", "error", "#ARG!", DIVERGE_ARG),
]


def variants(name, typed, cell_text, logical, in_range, array, date):
    """The common argument kinds for a one-argument function: (formula, kind,
    expected) for an error, an empty cell, numeric text typed and in a cell,
    a logical typed and in a cell, a range, an array and a date serial."""
    rows = [("=" + name + "(1/0)", "error", "#DIV/0!"),
            ("=" + name + "(A1)",) + typed[0],
            ("=" + name + "(\"4\")",) + typed[1],
            ("=" + name + "(A1)",) + cell_text + ("", "A1='4"),
            ("=" + name + "(TRUE)",) + logical[0],
            ("=" + name + "(A1)",) + logical[1] + ("", "A1=TRUE"),
            ("=" + name + "(A1:A2)",) + in_range + ("", "A1=4;A2=9"),
            ("=" + name + "({4,9})",) + array,
            ("=" + name + "(A1)",) + date + ("", "A1=45292")]
    return rows


def num(value):
    return ("number", value)


MATHS = [
    ("=SUM(1,2,3)", "number", "6"),
    ("=SUM(TRUE,1)", "number", "2"),
    ("=SUM(\"5\",1)", "number", "6"),
    ("=SUM(\"\",1)", "number", "1"),
    ("=SUM(\"abc\",1)", "error", "#VALUE!"),
    ("=SUM(A1)", "number", "0", "", "A1='5"),
    ("=SUM(A1:A1)", "number", "5", "diverge: a one-cell range reads numeric text that a reference skips", "A1='5"),
    ("=SUM(A1,1)", "number", "1"),
    ("=SUM(1/0,1)", "error", "#DIV/0!"),
    ("=SUM(A1,1)", "number", "1", "", "A1=TRUE"),
    ("=SUM(A1:A3)", "number", "6", "", "A1=1;A2=2;A3=3"),
    ("=SUM(A1:A3)", "number", "4", "", "A1=1;A2='x;A3=3"),
    ("=SUM(A1:A3)*2", "number", "12", "", "A1=1;A2=2;A3=3"),
    ("=SUM(A1:B2)", "error", "#N/A", "", "A1=1;B2=#N/A"),
    ("=SUM({1,2,3;4,5,6})", "number", "21"),
    ("=SUM({1,\"2\",TRUE})", "number", "1"),
    ("=SUM(A1,1)", "number", "45293", "", "A1=45292"),
    ("=SUM(1,,2)", "number", "3"),
    ("=SUM(A:A)", "number", "6", "", "A1=1;A2=2;A3=3"),
    ("=SUM()", "error", "#ARG!", DIVERGE_ARG),
    (many("SUM", "1", 255), "number", "255"),
    (many("SUM", "1", 256), "number", "256", "diverge: more than 255 arguments are taken (peers refuse them)"),
    ("=PRODUCT(2,3)", "number", "6"),
    ("=PRODUCT(2,TRUE)", "number", "2"),
    ("=PRODUCT(\"3\",2)", "number", "6"),
    ("=PRODUCT(2,\"x\")", "error", "#VALUE!"),
    ("=PRODUCT(\"x\")", "error", "#VALUE!"),
    ("=PRODUCT(A1,5)", "number", "5"),
    ("=PRODUCT(A1,5)", "number", "5", "", "A1='2"),
    ("=PRODUCT(A1,5)", "number", "5", "", "A1=TRUE"),
    ("=PRODUCT(A1:A3)", "number", "6", "", "A1=2;A3=3"),
    ("=PRODUCT(A1:C1)", "number", "6", "", "A1=2;B1='x;C1=3"),
    ("=PRODUCT({2,3})", "number", "6"),
    ("=PRODUCT(1/0,2)", "error", "#DIV/0!"),
    ("=PRODUCT(A1,2)", "number", "90584", "", "A1=45292"),
    (many("PRODUCT", "1", 255), "number", "1"),
    (many("PRODUCT", "1", 256), "number", "1", "diverge: more than 255 arguments are taken (peers refuse them)"),
    ("=SQRT(16)", "number", "4"),
    ("=SQRT(-4)", "error", "#NUM!"),
    ("=SQRT(\"x\")", "error", "#VALUE!"),
] + variants("SQRT", [num("0"), num("2")], num("2"), [num("1"), num("1")], ("error", "#VALUE!"), num("2"),
             num("212.8191720686837")) + [
    ("=ABS(-7.25)", "number", "7.25"),
    ("=ABS(0)", "number", "0"),
    ("=ABS(\"-3\")", "number", "3"),
] + variants("ABS", [num("0"), num("4")], num("4"), [num("1"), num("1")], ("error", "#VALUE!"), num("4"),
             num("45292")) + [
    ("=EVEN(1.5)", "number", "2"),
    ("=EVEN(3)", "number", "4"),
    ("=EVEN(-1)", "number", "-2"),
    ("=EVEN(0)", "number", "0"),
    ("=EVEN(-2.5)", "number", "-4"),
    ("=EVEN(3000000002)", "number", "3000000002"),
] + variants("EVEN", [num("0"), num("4")], num("4"), [num("2"), num("2")], ("error", "#VALUE!"), num("4"),
             num("45292")) + [
    ("=ODD(0)", "number", "1"),
    ("=ODD(2)", "number", "3"),
    ("=ODD(-0.5)", "number", "-1"),
    ("=ODD(1.5)", "number", "3"),
    ("=ODD(-2)", "number", "-3"),
    ("=ODD(3000000002)", "number", "3000000003"),
] + variants("ODD", [num("1"), num("5")], num("5"), [num("1"), num("1")], ("error", "#VALUE!"), num("5"),
             num("45293")) + [
    ("=LOG10(1000)", "number", "3"),
    ("=LOG10(0)", "error", "#NUM!"),
    ("=LOG10(-1)", "error", "#NUM!"),
] + variants("LOG10", [("error", "#NUM!"), num("0.6020599913279624")], num("0.6020599913279624"),
             [num("0"), num("0")], ("error", "#VALUE!"), num("0.6020599913279624"), num("4.656021498642462")) + [
    ("=EXP(1)", "number", "2.718281828459045"),
    ("=EXP(0)", "number", "1"),
    ("=EXP(-1)", "number", "0.36787944117144233"),
    ("=EXP(710)", "error", "#NUM!"),
] + variants("EXP", [num("1"), num("54.598150033144236")], num("54.598150033144236"),
             [num("2.718281828459045"), num("2.718281828459045")], ("error", "#VALUE!"), num("54.598150033144236"),
             ("error", "#NUM!")) + [
    ("=FACT(5)", "number", "120"),
    ("=FACT(5.9)", "number", "120"),
    ("=FACT(0)", "number", "1"),
    ("=FACT(-1)", "error", "#NUM!"),
    ("=FACT(170)", "number", "7.257415615307999e+306"),
    ("=FACT(171)", "error", "#NUM!"),
    ("=FACT(2147483647)", "error", "#NUM!"),
] + variants("FACT", [num("1"), num("24")], num("24"), [num("1"), num("1")], ("error", "#VALUE!"), num("24"),
             ("error", "#NUM!")) + [
    ("=LN(10)", "number", "2.302585092994046"),
    ("=LN(1)", "number", "0"),
    ("=LN(0)", "error", "#NUM!"),
] + variants("LN", [("error", "#NUM!"), num("1.3862943611198906")], num("1.3862943611198906"), [num("0"), num("0")],
             ("error", "#VALUE!"), num("1.3862943611198906"), num("10.72088569543393")) + [
    ("=POWER(2,10)", "number", "1024"),
    ("=POWER(2,0.5)", "number", "1.4142135623730951"),
    ("=POWER(-2,3)", "number", "-8"),
    ("=POWER(0,0)", "error", "#NUM!"),
    ("=POWER(0,-1)", "error", "#DIV/0!"),
    ("=POWER(-8,1/3)", "error", "#NUM!"),
    ("=POWER(10,400)", "error", "#NUM!"),
    ("=POWER(1/0,2)", "error", "#DIV/0!"),
    ("=POWER(\"2\",3)", "number", "8"),
    ("=POWER(TRUE,2)", "number", "1"),
    ("=POWER(A1,2)", "number", "0"),
    ("=POWER(A1,3)", "number", "8", "", "A1=2"),
    # A range where one number is wanted stands for the cell in the
    # formula's row (a column) or column (a row); Z100 holds the formula.
    ("=ABS(A99:A101)", "number", "5", "", "A99=1;A100=-5;A101=3"),
    ("=ABS(Y99:AA99)", "number", "7", "", "Y99=1;Z99=-7;AA99=3"),
    ("=ABS(A1:A3)", "error", "#VALUE!", "", "A1=1;A2=-5;A3=3"),
    ("=ABS(A99:B101)", "error", "#VALUE!", "", "A100=-5"),
    ("=POWER(A99:A101,2)", "number", "4", "", "A99=1;A100=2;A101=3"),
    ("=ROUND(A99:A101,0)", "number", "3", "", "A100=2.6"),
    ("=MOD(A99:A101,3)", "number", "1", "", "A100=7"),
    ("=SQRT(A:A)", "number", "3", "", "A100=9"),
    # An empty text is no number: a formula's "" read by a maths function.
    ("=ABS(A1)", "error", "#VALUE!", "", "A1==\"\""),
    ("=SQRT(A1)", "error", "#VALUE!", "", "A1==\"\""),
    ("=POWER(A1,2)", "error", "#VALUE!", "", "A1==\"\""),
    ("=POWER(\"\",2)", "error", "#VALUE!"),
    ("=ABS(A1)", "number", "0", "", "A1==B1"),
    ("=A1*2", "error", "#VALUE!", "", "A1==\"\""),
    ("=-A1", "error", "#VALUE!", "", "A1==\"\""),
    # A formula that reads an empty cell is the number 0.
    ("=A1&\"|\"", "text", "0|", "", "A1==B1"),
    ("=ISNUMBER(A1)", "logical", "TRUE", "", "A1==B1"),
    # Text where a number is wanted reads as the number it is written as.
    ("=\" 5 \"+1", "number", "6"),
    ("=\"1,000\"+1", "number", "1001"),
    ("=\"50%\"*2", "number", "1"),
    ("=\"$1.50\"*2", "number", "3"),
    ("=\"1,00\"+1", "error", "#VALUE!"),
    ("=POWER(A1:A2,2)", "error", "#VALUE!", "", "A1=2;A2=3"),
    ("=POWER(A1,0.5)", "number", "212.8191720686837", "", "A1=45292"),
    ("=MOD(10,3)", "number", "1"),
    ("=MOD(-7,3)", "number", "2"),
    ("=MOD(7,-3)", "number", "-2"),
    ("=MOD(-10,3)", "number", "2"),
    ("=MOD(10,-3)", "number", "-2"),
    ("=MOD(5.5,2)", "number", "1.5"),
    ("=MOD(1,0)", "error", "#DIV/0!"),
    ("=MOD(1/0,2)", "error", "#DIV/0!"),
    ("=MOD(\"7\",3)", "number", "1"),
    ("=MOD(A1,3)", "number", "0"),
    ("=MOD(A1,3)", "number", "1", "", "A1='7"),
    ("=MOD(TRUE,2)", "number", "1"),
    ("=MOD(A1,2)", "number", "1", "", "A1=TRUE"),
    ("=MOD(A1:A2,2)", "error", "#VALUE!", "", "A1=1;A2=2"),
    ("=MOD({7,8},3)", "number", "1"),
    ("=MOD(A1,7)", "number", "2", "", "A1=45292"),
    ("=LOG(100)", "number", "2"),
    ("=LOG(8,2)", "number", "3"),
    ("=LOG(8,1)", "error", "#DIV/0!"),
    ("=LOG(8,0)", "error", "#NUM!"),
    ("=LOG(0,2)", "error", "#NUM!"),
    ("=LOG(8,)", "error", "#NUM!"),
    ("=LOG(1/0)", "error", "#DIV/0!"),
    ("=LOG(\"100\")", "number", "2"),
    ("=LOG(A1)", "error", "#NUM!"),
    ("=LOG(A1)", "number", "2", "", "A1='100"),
    ("=LOG(TRUE)", "number", "0"),
    ("=LOG(A1:A2)", "error", "#VALUE!", "", "A1=10;A2=100"),
    ("=LOG({100,10})", "number", "2"),
    ("=LOG(A1,2)", "number", "15.466968626739957", "", "A1=45292"),
    ("=SIGN(-0.001)", "number", "-1"),
    ("=SIGN(0)", "number", "0"),
    ("=SIGN(5)", "number", "1"),
    ("=SIGN(\"x\")", "error", "#VALUE!"),
] + variants("SIGN", [num("0"), num("1")], num("1"), [num("1"), num("1")], ("error", "#VALUE!"), num("1"),
             num("1")) + [
    ("=INT(-2.5)", "number", "-3"),
    ("=INT(2.5)", "number", "2"),
    ("=INT(\"7.9\")", "number", "7"),
    ("=INT(\"x\")", "error", "#VALUE!"),
    ("=INT(45292.75)", "number", "45292"),
] + variants("INT", [num("0"), num("4")], num("4"), [num("1"), num("1")], ("error", "#VALUE!"), num("4"),
             num("45292")) + [
    ("=ISEVEN(4)", "logical", "TRUE"),
    ("=ISEVEN(-3)", "logical", "FALSE"),
    ("=ISEVEN(2.9)", "logical", "TRUE"),
    ("=ISEVEN(3000000001)", "logical", "FALSE"),
    ("=ISEVEN(\"x\")", "error", "#VALUE!"),
] + variants("ISEVEN", [("logical", "TRUE"), ("logical", "TRUE")], ("logical", "TRUE"),
             [("error", "#VALUE!"), ("error", "#VALUE!")], ("error", "#VALUE!"), ("array", "TRUE,FALSE"),
             ("logical", "TRUE")) + [
    ("=ISODD(-3.7)", "logical", "TRUE"),
    ("=ISODD(4)", "logical", "FALSE"),
    ("=ISODD(3000000001)", "logical", "TRUE"),
] + variants("ISODD", [("logical", "FALSE"), ("logical", "FALSE")], ("logical", "FALSE"),
             [("error", "#VALUE!"), ("error", "#VALUE!")], ("error", "#VALUE!"), ("array", "FALSE,TRUE"),
             ("logical", "FALSE")) + [
    ("=PI()", "number", "3.14159265358979", "diverge: PI is the 15-digit constant 3.14159265358979"),
    ("=PI()*2", "number", "6.28318530717958", "diverge: PI is the 15-digit constant 3.14159265358979"),
    ("=PI(1)", "error", "#ARG!", DIVERGE_ARG),
    ("=RAND()<1", "logical", "TRUE"),
    ("=RAND()>=0", "logical", "TRUE"),
    ("=AND(RAND()>=0,RAND()<1)", "logical", "TRUE"),
    ("=RAND(1)", "error", "#ARG!", DIVERGE_ARG),
    ("=AVERAGEIF(A1:A3,\">1\")", "error", "#NAME?", DIVERGE_NAME, "A1=1;A2=2;A3=3"),
    ("=RANDBETWEEN(1,1)", "error", "#NAME?", DIVERGE_NAME),
    ("=LOOKUP(2,{1,2},{10,20})", "error", "#NAME?", DIVERGE_NAME),
]



def real(x):
    return ("number", repr(float(x)))


def one_argument(name, f):
    """variants() for a one-argument numeric function f defined at 0, 1, 4
    and the date serial 45292."""
    return variants(name, [real(f(0)), real(f(4))], real(f(4)), [real(f(1)), real(f(1))],
                    ("error", "#VALUE!"), real(f(4)), real(f(45292)))


DIVERGE_PI = "diverge: the 15-digit pi of PI() is used as written"
DIVERGE_FIT = "diverge: the cumulative normal comes from the engine's erfc fit"
PI15 = 3.14159265358979

TRIG = [
    ("=SIN(PI()/2)", "number", "1"),
    ("=SIN(30)", "number", repr(math.sin(30))),
    ("=SIN(\"abc\")", "error", "#VALUE!"),
    ("=ASIN(1.0000001)", "error", "#NUM!"),
    ("=ACOS(-2)", "error", "#NUM!"),
    ("=ACOSH(1)", "number", "0"),
    ("=ACOSH(0.5)", "error", "#NUM!"),
    ("=ATANH(1)", "error", "#NUM!"),
    ("=ATANH(-1)", "error", "#NUM!"),
    ("=ATANH(0.5)", "number", "0.5493061443340549"),
    ("=SINH(1000)", "error", "#NUM!", "diverge: an overflow is #NUM! (peers: #NUM! or an infinite value)"),
    ("=ATAN2(1,1)", "number", repr(math.atan2(1, 1))),
    ("=ATAN2(-1,-1)", "number", repr(math.atan2(-1, -1))),
    ("=ATAN2(0,5)", "number", repr(math.atan2(5, 0))),
    ("=ATAN2(0,-5)", "number", repr(math.atan2(-5, 0))),
    ("=ATAN2(0,0)", "error", "#DIV/0!"),
    ("=ATAN2(\"abc\",5)", "error", "#VALUE!"),
    ("=ATAN2(1)", "error", "#ARG!", DIVERGE_ARG),
    ("=DEGREES(PI())", "number", "180"),
    ("=DEGREES(1)", "number", repr(180 / PI15), DIVERGE_PI),
    ("=RADIANS(180)", "number", repr(PI15), DIVERGE_PI),
    ("=SQRTPI(1)", "number", repr(math.sqrt(PI15)), DIVERGE_PI),
    ("=SQRTPI(TRUE)", "error", "#VALUE!"),
    ("=SQRTPI(-1)", "error", "#NUM!"),
    ("=SQRTPI(A1)", "number", "0"),
]
for _name, _f in (("SIN", math.sin), ("COS", math.cos), ("TAN", math.tan), ("ATAN", math.atan),
                  ("SINH", math.sinh), ("TANH", math.tanh), ("ASINH", math.asinh)):
    if _name in ("SINH",):
        TRIG += [("=SINH(4)", "number", repr(math.sinh(4))), ("=SINH(TRUE)", "number", repr(math.sinh(1)))]
        continue
    TRIG += one_argument(_name, _f)


def combin(n, k):
    return math.comb(n, k)


CORREL = [
    ("=CORREL({1,2,3},{2,4,6})", "number", "1"),
    ("=CORREL({1,2,3},{3,2,1})", "number", "-1"),
    ("=CORREL(A1:A3,B1:B4)", "error", "#N/A", "", "A1=1;A2=2;A3=3;B1=2;B2=4;B3=7"),
    ("=CORREL(5,B1:B3)", "error", "#N/A", "", "B1=2;B2=4;B3=7"),
    ("=CORREL(5,B1)", "error", "#DIV/0!", "", "B1=2"),
    ("=CORREL(\"a\",B1:B3)", "error", "#VALUE!", "", "B1=2;B2=4;B3=7"),
    ("=CORREL(A1:A3,B1:B3)", "number", "0.9933992677987828", "", "A1=1;A2=2;A3=3;B1=2;B2=4;B3=7"),
    ("=CORREL(A1:A4,B1:B4)", "number", "0.9933992677987828", "", "A1=1;A2=2;A3=3;B1=2;B2=4;B3=7;B4='x"),
    ("=CORREL({1,1,1},{2,2,2})", "error", "#DIV/0!"),
    ("=CORREL(A1:A3,B1:B3)", "error", "#DIV/0!", "", "A1=1;A2==1/0;B1=1"),
    ("=NORMDIST(0,0,1,FALSE)", "number", "0.3989422804014327"),
    ("=NORMDIST(0,0,1,TRUE)", "number", "0.5000000150000000", DIVERGE_FIT),
    ("=NORMDIST(1,0,0,TRUE)", "error", "#NUM!"),
    ("=NORMDIST(\"a\",0,1,TRUE)", "error", "#VALUE!"),
    ("=NORMDIST(1,0,1,FALSE)", "number", repr(math.exp(-0.5) / math.sqrt(2 * math.pi))),
    ("=PERMUT(5,2)", "number", "20"),
    ("=COMBIN(5,2)", "number", "10"),
    ("=PERMUT(5.9,2.9)", "number", "20"),
    ("=COMBIN(2,5)", "error", "#NUM!"),
    ("=COMBIN(-1,0)", "error", "#NUM!"),
    ("=COMBIN(\"a\",1)", "error", "#VALUE!"),
    ("=COMBIN(A1:A3,1)", "error", "#VALUE!", "", "A1=7;A2=8;A3=9"),
    ("=COMBIN(A99:A101,1)", "number", "8", "", "A99=7;A100=8;A101=9"),
    ("=COMBIN(200,2)", "number", str(combin(200, 2))),
    ("=PERMUT(200,2)", "number", "39800"),
    ("=COMBIN(60,30)", "number", str(combin(60, 30))),
    ("=COMBIN(\"10\",TRUE)", "number", "10"),
    ("=PERMUT(10,1/0)", "error", "#DIV/0!"),
]
# The reading for numbers close to the value in the fit's tolerance.
CORREL[11] = ("=NORMDIST(0,0,1,TRUE)", "number", "0.500000015", DIVERGE_FIT)


def twos(value, bits):
    return value - (1 << bits) if value >= 1 << (bits - 1) else value


BASE = [
    ("=BIN2DEC(\"1111111111\")", "number", "-1"),
    ("=BIN2DEC(\"0111111111\")", "number", "511"),
    ("=BIN2DEC(101)", "number", "5"),
    ("=BIN2DEC(\"2\")", "error", "#NUM!"),
    ("=BIN2DEC(\"11111111111\")", "error", "#NUM!"),
    ("=BIN2DEC(A1)", "number", "0"),
    ("=BIN2DEC(TRUE)", "error", "#VALUE!"),
    ("=DEC2BIN(-1)", "text", "1111111111"),
    ("=DEC2BIN(511)", "text", "111111111"),
    ("=DEC2BIN(-512)", "text", "1000000000"),
    ("=DEC2BIN(512)", "error", "#NUM!"),
    ("=DEC2BIN(3.9)", "text", "11"),
    ("=DEC2BIN(TRUE)", "error", "#VALUE!"),
    ("=DEC2BIN(\"abc\")", "error", "#VALUE!"),
    ("=DEC2BIN(2^32+5)", "error", "#NUM!"),
    ("=DEC2BIN(A1:A2)", "error", "#VALUE!", "", "A1=1;A2=2"),
    ("=DEC2OCT(-1)", "text", "7777777777"),
    ("=DEC2HEX(-1)", "text", "FFFFFFFFFF"),
    ("=DEC2HEX(255)", "text", "FF"),
    ("=DEC2HEX(-549755813888)", "text", "8000000000"),
    ("=HEX2DEC(\"ff\")", "number", "255"),
    ("=HEX2DEC(\"FFFFFFFFFF\")", "number", "-1"),
    ("=HEX2DEC(\"G1\")", "error", "#NUM!"),
    ("=HEX2BIN(\"1FF\")", "text", "111111111"),
    ("=HEX2BIN(\"200\")", "error", "#NUM!"),
    ("=HEX2BIN(\"FFFFFFFE00\")", "text", "1000000000"),
    ("=OCT2HEX(7777777777)", "text", "FFFFFFFFFF"),
    ("=BIN2HEX(\"1111111111\")", "text", "FFFFFFFFFF"),
    ("=OCT2DEC(7777777777)", "number", "-1"),
    ("=OCT2DEC(\"7777777777\")", "number", "-1"),
    ("=BIN2OCT(1010)", "text", "12"),
    ("=OCT2BIN(17)", "text", "1111"),
    ("=HEX2OCT(\"FF\")", "text", "377"),
    ("=DEC2OCT(A1)", "text", "10", "", "A1=8"),
    ("=HEX2DEC(A1)", "number", "171", "", "A1='ab"),
    ("=BIN2DEC(1/0)", "error", "#DIV/0!"),
]
for _v in (1, 7, 100, 511, 512, 777, 1023):
    BASE.append(("=BIN2DEC(\"%s\")" % format(_v, "010b")[-10:], "number", str(twos(_v, 10))))
for _v in (0, 8, 4095, 2 ** 29 - 1, 2 ** 29, 2 ** 30 - 1):
    BASE.append(("=OCT2DEC(\"%s\")" % format(_v, "o"), "number",
                 str(twos(_v, 30) if len(format(_v, "o")) == 10 else _v)))
for _v in (-549755813888, -4096, -1, 0, 4095, 549755813887):
    BASE.append(("=DEC2HEX(%d)" % _v, "text", format(_v & ((1 << 40) - 1), "X") if _v < 0 else format(_v, "X")))



def places_cases():
    """The places count of the conversions to text: truncated, 1 to 10,
    the digits padded with zeros to it; fewer places than digits, or a count
    out of range, is #NUM!; a negative number keeps its ten digits."""
    digits = {"DEC2BIN": (5, "101"), "DEC2OCT": (8, "10"), "DEC2HEX": (255, "FF"),
              "HEX2BIN": ('"F"', "1111"), "HEX2OCT": ('"F"', "17"), "BIN2HEX": (101, "5"),
              "BIN2OCT": (101, "5"), "OCT2BIN": (7, "111"), "OCT2HEX": (7, "7")}
    cases = []
    for name, (number, text) in digits.items():
        for places in (0, -1, len(text) - 1, len(text), 10, 11, 3.9, 10 ** 6):
            whole = int(places)
            if whole < 1 or whole > 10 or whole < len(text):
                cases.append(("=%s(%s,%s)" % (name, number, places), "error", "#NUM!"))
            else:
                cases.append(("=%s(%s,%s)" % (name, number, places), "text", text.rjust(whole, "0")))
    cases += [
        ('=DEC2BIN(5,"4")', "text", "0101"),
        ('=DEC2BIN(5,"x")', "error", "#VALUE!"),
        ("=DEC2BIN(5,TRUE)", "error", "#VALUE!"),
        ("=DEC2BIN(5,1/0)", "error", "#DIV/0!"),
        ("=DEC2BIN(5,)", "text", "101"),
        ("=DEC2BIN(5,A1)", "text", "0101", "", "A1=4"),
        ("=DEC2BIN(-5,3)", "text", "1111111011"),
        ("=DEC2BIN(-5,12)", "error", "#NUM!"),
        ("=DEC2HEX(-1,4)", "text", "FFFFFFFFFF"),
        ('=HEX2BIN("FFFFFFFFFF",2)', "text", "1111111111", "peers-differ"),
        ("=DEC2BIN(512,10)", "error", "#NUM!"),
        ("=DEC2BIN(600,10)", "error", "#NUM!"),
        ("=DEC2HEX(0,3)", "text", "000"),
        ("=DEC2BIN(1,2,3)", "error", "#ARG!", DIVERGE_ARG),
        ("=BIN2DEC(101,2)", "error", "#ARG!", DIVERGE_ARG),
    ]
    return cases


BASE += places_cases()

BESSEL = [
    ("=BESSELJ(1.5,1.9)", "number", "0.5579365079100996"),
    ("=BESSELJ(1.5,-0.5)", "error", "#NUM!"),
    ("=BESSELJ(0,0)", "number", "1"),
    ("=BESSELI(0,0)", "number", "1"),
    ("=BESSELI(0,2)", "number", "0"),
    ("=BESSELK(0,1)", "error", "#NUM!"),
    ("=BESSELY(0,0)", "error", "#NUM!"),
    ("=BESSELJ(A1,0)", "number", "1"),
    ("=BESSELJ(\"3\",0)", "number", "-0.2600519549019334"),
    ("=BESSELJ(TRUE,0)", "error", "#VALUE!"),
    ("=BESSELI(1,TRUE)", "error", "#VALUE!"),
    ("=BESSELJ(A1:A2,1)", "error", "#VALUE!", "", "A1=1;A2=2"),
    ("=BESSELJ(1.9,2)", "number", "0.3299257276923874"),
    ("=BESSELY(2.5,1)", "number", "0.1459181379667858"),
    ("=BESSELY(10,3)", "number", "-0.251362657183837"),
    ("=BESSELJ(10,3)", "number", "0.05837937930518657"),
    ("=BESSELJ(1,1/0)", "error", "#DIV/0!"),
    ("=BESSELK(-1,1)", "error", "#NUM!", "diverge: K and Y have no real value left of 0"),
    ("=BESSELY(-1,1)", "error", "#NUM!", "diverge: K and Y have no real value left of 0"),
    ("=BESSELI(1,1E+9)", "error", "#NUM!", "diverge: orders above 100,000 are #NUM!"),
]

DIVERGE_SUBTOTAL_REF = "diverge: a referenced SUBTOTAL cell is left out too (Excel's stored results)"

SUBTOTAL = [
    ("=SUBTOTAL(9,A1:A5)", "number", "15", "", "A1=1;A2=2;A3=3;A4=4;A5=5"),
    ("=SUBTOTAL(2,A1:A3)", "number", "2", "", "A1=1;A2='5;A3=TRUE"),
    ("=SUBTOTAL(3,A1:A3)", "number", "3", "", "A1=1;A2='5;A3=TRUE"),
    ("=SUBTOTAL(9,A1:A3)", "number", "6", "", "A1=1;A2='5;A3=TRUE"),
    ("=SUBTOTAL(6,A1:A2)", "number", "1", "", "A1='a;A2='b"),
    ("=SUBTOTAL(4,A1:A2)", "number", "0", "", "A1='a;A2='b"),
    ("=SUBTOTAL(1,A1:A2)", "error", "#DIV/0!", "", "A1='a;A2='b"),
    ("=SUBTOTAL(9.7,A1:A3)", "number", "6", "", "A1=1;A2=2;A3=3"),
    ("=SUBTOTAL(12,A1:A3)", "error", "#VALUE!", "", "A1=1"),
    ("=SUBTOTAL(100,A1:A3)", "error", "#VALUE!", "", "A1=1"),
    ("=SUBTOTAL(0.5,A1:A3)", "error", "#VALUE!", "", "A1=1"),
    ("=SUBTOTAL(A1:A1,C1:C3)", "error", "#VALUE!", "", "A1=9;C1=1"),
    ("=SUBTOTAL(9,5)", "error", "#VALUE!"),
    ("=SUBTOTAL(7,A1)", "error", "#DIV/0!", "", "A1=3"),
    ("=SUBTOTAL(8,A1)", "number", "0", "", "A1=3"),
    ("=SUBTOTAL(1,A1:A4)", "number", "2.5", "", "A1=1;A2=2;A3=3;A4=4"),
    ("=SUBTOTAL(5,A1:A4)", "number", "1", "", "A1=1;A2=2;A3=3;A4=4"),
    ("=SUBTOTAL(7,A1:A4)", "number", repr(math.sqrt(5 / 3)), "", "A1=1;A2=2;A3=3;A4=4"),
    ("=SUBTOTAL(10,A1:A4)", "number", repr(5 / 3), "", "A1=1;A2=2;A3=3;A4=4"),
    ("=SUBTOTAL(11,A1:A4)", "number", "1.25", "", "A1=1;A2=2;A3=3;A4=4"),
    ("=SUBTOTAL(109,A1:A4)", "number", "10", "", "A1=1;A2=2;A3=3;A4=4"),
    ("=SUBTOTAL(9,A1:A3)", "error", "#N/A", "", "A1=1;A2=#N/A"),
    # A cell whose formula calls SUBTOTAL is left out, in a range or
    # referenced alone, so that nested subtotals count each value once.
    ("=SUBTOTAL(9,A1:A3)", "number", "3", "", "A1=1;A2==SUBTOTAL(9,A1);A3=2"),
    ("=SUBTOTAL(9,A1:A4)", "number", "3", "", "A1=1;A2==1+SUBTOTAL(9,A1);A3=2;A4==SUBTOTAL(109,A1:A3)"),
    ("=SUBTOTAL(3,A1:A3)", "number", "2", "", "A1=1;A2==SUBTOTAL(9,A1);A3=2"),
    ("=SUBTOTAL(9,A2)", "number", "0", DIVERGE_SUBTOTAL_REF, "A1=1;A2==SUBTOTAL(9,A1)"),
    ("=SUBTOTAL(9,A1:A3)", "number", "4", "", "A1=1;A2==SUM(A1);A3=2"),
    ("=SUBTOTAL(9,A1:A3,A2)", "number", "3", DIVERGE_SUBTOTAL_REF, "A1=1;A2==SUBTOTAL(9,A1);A3=2"),
    ("=SUMPRODUCT(A1:A3,C1:C3)", "number", "32", "", "A1=1;A2=2;A3=3;C1=4;C2=5;C3=6"),
    ("=SUMPRODUCT(A1:A3,C1:C3)", "number", "22", "", "A1=1;A2=2;A3=3;C1=4;C2='x;C3=6"),
    ("=SUMPRODUCT(A1:A3,C1:C4)", "error", "#VALUE!", "", "A1=1;C1=4"),
    ("=SUMPRODUCT(A1:A3)", "number", "6", "", "A1=1;A2=2;A3=3"),
    ("=SUMPRODUCT(A1)", "error", "#VALUE!"),
    ("=SUMPRODUCT(5)", "number", "5"),
    ("=SUMPRODUCT(\"a\")", "error", "#VALUE!"),
    ("=SUMPRODUCT({1,2;3,4},{5,6;7,8})", "number", "70"),
    ("=SUMPRODUCT(A1:A3,{1;2;3})", "number", "14", "", "A1=1;A2=2;A3=3"),
    ("=SUMPRODUCT(A1:A3,{1,2,3})", "error", "#VALUE!", "", "A1=1;A2=2;A3=3"),
    ("=SUMPRODUCT()", "error", "#ARG!", DIVERGE_ARG),
]


# Formulas that read other cells, on the case's own sheet (the formula sits
# at Z100): single references relative, absolute and mixed; ranges as one
# value by row (A99:A101 meets row 100) and by column (Y1:AA1 meets column
# Z), with reversed corners; whole columns and rows as one value and summed.
# Each is read once with its target empty, text, numeric text, an error and
# a number: "+0" reads it as a number, "&" as text.
REFERENCE_TARGETS = [
    ("empty", None, ("number", "0"), ("text", "|")),
    ("text", "'x", ("error", "#VALUE!"), ("text", "x|")),
    ("numeric text", "'5", ("number", "5"), ("text", "5|")),
    ("error", "#DIV/0!", ("error", "#DIV/0!"), ("error", "#DIV/0!")),
    ("number", "5", ("number", "5"), ("text", "5|")),
]
REFERENCE_FORMS = [
    # (operand, cell that holds the target)
    ("A1", "A1"), ("$A$1", "A1"), ("A$1", "A1"), ("$A1", "A1"), ("Sheet1!B2", "B2"),
    ("A99:A101", "A100"), ("A101:A99", "A100"), ("$Y$1:$AA$1", "Z1"), ("AA1:Y1", "Z1"),
    ("A:A", "A100"), ("$B:B", "B100"), ("1:1", "Z1"), ("$2:2", "Z2"),
]


def reference_cases():
    cases = []
    for operand, place in REFERENCE_FORMS:
        for _, typed, as_number, as_text in REFERENCE_TARGETS:
            inputs = "" if typed is None else place + "=" + typed
            # The formula's own sheet is named for the case in the peers'
            # workbook, so Sheet1! forms are ours only.
            mark = "diverge: the peers' case sheet is not named Sheet1" if operand.startswith("Sheet1!") else ""
            cases.append(("=" + operand + "+0",) + as_number + (mark, inputs))
            cases.append(("=" + operand + "&\"|\"",) + as_text + (mark, inputs))
    # Ranges that meet neither the formula's row nor its column.
    for operand in ("A1:A3", "A1:C1", "A1:B3", "A:B", "1:2"):
        cases.append(("=" + operand + "+0", "error", "#VALUE!", "", "A1=1;A2=2;B1=3"))
    # Sums over areas, reversed corners and whole rows and columns; text and
    # numeric text inside a range are skipped, an error is the answer.
    for operand in ("A1:A3", "A3:A1", "A:A", "$A:A", "A1:A1048576"):
        cases.append(("=SUM(" + operand + ")", "number", "4", "", "A1=1;A2='x;A3=3"))
        cases.append(("=SUM(" + operand + ")", "number", "4", "", "A1=1;A2='5;A3=3"))
        cases.append(("=SUM(" + operand + ")", "error", "#N/A", "", "A1=1;A2=#N/A;A3=3"))
    for operand in ("A1:C1", "C1:A1", "1:1", "$1:1", "A1:XFD1"):
        cases.append(("=SUM(" + operand + ")", "number", "4", "", "A1=1;B1='x;C1=3"))
    cases += [
        ("=SUM(C3:A3)", "number", "5", "", "A3=2;B3=3"),
        ("=SUM(A3:C3)", "number", "5", "", "A3=2;B3=3"),
        ("=SUM(B2:A1)*2", "number", "20", "", "A1=1;A2=2;B1=3;B2=4"),
        ("=A1+B1", "number", "3", "", "A1=1;B1=2"),
        ("=Z99+1", "number", "8", "", "Z99=7"),
        ("=XFD1048576+1", "number", "1"),
        # Wide spans that stop short of the formula's own cell.
        ("=SUM(A:Y)", "number", "3", "", "A1=1;B2=2"),
        ("=SUM(AA:XFD)", "number", "3", "", "AA1=1;XFD2=2"),
        ("=SUM(1:99)", "number", "3", "", "A1=1;B2=2"),
        ("=SUM(101:1048576)", "number", "3", "", "A101=1;B5000=2"),
    ]
    return cases


REFERENCES = reference_cases()

# The statistics, counting, criteria, lookup and reference groups (their
# own fixture, --stats): each function's edge cases, ranges holding errors,
# empty cells, numeric text, logicals and dates, the same values typed as
# arguments, array constants; criteria with every operator, wildcards, "~",
# case, dates and errors; lookups sorted, unsorted and exact over numbers,
# texts and mixed kinds. Numeric expectations of the sample statistics come
# from Python's statistics module.
import statistics as _stats

DIVERGE_ERROR_CODE = "diverge: a reference to an empty or refused cell gives the Part's refusal code"
DIVERGE_CRITERION5 = "diverge: criterion 5 skips the text \"5\""
DIVERGE_VLOOKUP_EMPTY = "diverge: VLOOKUP of an empty found cell gives #VALUE!"
DIVERGE_MATCH_KIND = "diverge: MATCH reads range cells as the sought kind, so 0 matches \"x\""
DIVERGE_RANK_ORDER = "diverge: RANK with a negative order ranks descending"
DIVERGE_OFFSET = "diverge: OFFSET gives an array of copied values, not a reference"
DIVERGE_INDEX_ROW = "diverge: INDEX of a one-row range needs a column number"
DIVERGE_ROWS = "diverge: whole columns count the sheet's rows"
DIVERGE_CRITERIA_EMPTY = "diverge: an empty criterion matches empty cells and zeros"
DIVERGE_NOT_TEXT_EMPTY = "diverge: a text criterion with <> skips empty cells"
DIVERGE_ARGERR = "diverge: the Part's #ARG! where peers give another error"

STATS_SAMPLES = [[1, 2, 3, 4], [2.5, 3.5, 10, -4, 7], [5, 5, 6, 9, 1, 1, 1], [1e6, 1e6 + 1, 1e6 + 2]]


def stats_inputs(values, column="A"):
    return ";".join(f"{column}{i}={v!r}" if not isinstance(v, str) else f"{column}{i}={v}"
                    for i, v in enumerate(values, 1))


def stats_cases():
    cases = []
    funcs = [("AVERAGE", _stats.mean), ("MEDIAN", _stats.median), ("STDEV", _stats.stdev),
             ("STDEVP", _stats.pstdev), ("VAR", _stats.variance), ("VARP", _stats.pvariance),
             ("AVERAGEA", _stats.mean), ("STDEVA", _stats.stdev), ("STDEVPA", _stats.pstdev),
             ("VARA", _stats.variance), ("VARPA", _stats.pvariance)]
    for values in STATS_SAMPLES:
        n = len(values)
        ref = f"A1:A{n}"
        for name, f in funcs:
            cases.append((f"={name}({ref})", "number", repr(float(f(values))), "", stats_inputs(values)))
            typed = ",".join(repr(v) for v in values)
            cases.append((f"={name}({typed})", "number", repr(float(f(values)))))
            cases.append((f"={name}({{{typed}}})", "number", repr(float(f(values)))))
        mean = sum(values) / n
        cases.append((f"=AVEDEV({ref})", "number", repr(sum(abs(v - mean) for v in values) / n), "",
                      stats_inputs(values)))
    one_text_true = "A1=1;A2='5;A3=TRUE"
    cases += [
        ("=AVERAGE(A1:A3)", "number", "1", "", one_text_true),
        ("=AVERAGEA(A1:A3)", "number", repr(2 / 3), "", one_text_true),
        ("=STDEV(A1:A3)", "error", "#DIV/0!", "", one_text_true),
        ("=VAR(A1:A3)", "error", "#DIV/0!", "", one_text_true),
        ("=VARP(A1:A3)", "number", "0", "", one_text_true),
        ("=MEDIAN(A1:A3)", "number", "1", "", one_text_true),
        ("=AVERAGE(A1:A2)", "error", "#DIV/0!", "", "A1='x;A2='y"),
        ("=AVERAGEA(A1:A2)", "number", "0", "", "A1='x;A2='y"),
        ("=AVERAGE(A1:A3)", "number", "4", "", "A1=2;A3=6"),
        ("=AVERAGE(A1:A3)", "error", "#N/A", "", "A1=2;A2=#N/A;A3=6"),
        ("=AVERAGE(A1:A3)", "number", "4", "", "A1=2;A2='x;A3=6"),
        ("=AVERAGE(A1:A3)", "number", "45292", "", "A1=45292;A2='x"),
        ("=AVERAGE(\"abc\")", "error", "#VALUE!"),
        ("=AVERAGE(\"4\",2)", "number", "3"),
        ("=AVERAGE(1,TRUE)", "number", "1"),
        ("=AVERAGEA(1,TRUE)", "number", "1"),
        ("=AVERAGE(B1)", "error", "#DIV/0!"),
        ("=AVERAGE(B1)", "error", "#DIV/0!", "", "B1='x"),
        ("=AVERAGE(B1)", "number", "7", "", "B1=7"),
        ("=AVERAGE(B1)", "error", "#DIV/0!", "", "B1='7"),
        ("=AVERAGE(B1,4)", "number", "4"),
        ("=AVERAGE(1/0,4)", "error", "#DIV/0!"),
        ("=AVERAGE({1,\"x\",TRUE})", "number", "1"),
        ("=AVERAGEA({1,\"x\",TRUE})", "number", repr(2 / 3)),
        ("=MEDIAN(B1)", "error", "#NUM!"),
        ("=MEDIAN(A1:A3)", "error", "#NUM!", "", "A1='x"),
        ("=MODE(B1)", "error", "#VALUE!", DIVERGE_ERROR_CODE),
        ("=MODE(1,2,2,3,3)", "number", "2"),
        ("=MODE(5,6,7)", "error", "#N/A"),
        ("=MODE(A1:A3)", "error", "#N/A"),
        ("=MODE(A1:A4)", "number", "3", "", "A1=3;A2='x;A3=3;A4=TRUE"),
        ("=MEDIAN(3,1,2,4)", "number", "2.5"),
        ("=MEDIAN(3,1,2)", "number", "2"),
        ("=AVEDEV(1,2,3)", "number", repr(2 / 3)),
        ("=AVEDEV(A1:A3)", "error", "#NUM!"),
        ("=STDEV(5)", "error", "#DIV/0!"),
        ("=STDEVP(5)", "number", "0"),
        ("=VAR(1,2,3,4)", "number", repr(5 / 3)),
        ("=VARP(1,2,3,4)", "number", "1.25"),
        ("=VARA(A1:A3)", "number", "4", "", "A1=2;A2=4;A3='abc"),
        ("=VARPA(A1:A3)", "number", repr(8 / 3), "", "A1=2;A2=4;A3='abc"),
        ("=STDEVA(A1:A3)", "number", repr(_stats.stdev([1, 0, 1])), "", "A1=TRUE;A2=FALSE;A3=1"),
        ("=VARA(A1:A3)", "number", repr(_stats.variance([1, 0, 1])), "", "A1=TRUE;A2=FALSE;A3=1"),
        ("=STDEV(A1:A3)", "error", "#DIV/0!", "", "A1=TRUE;A2=FALSE;A3=1"),
        ("=AVERAGE()", "error", "#ARG!", DIVERGE_ARG),
        ("=AVERAGE(A1:A2)", "number", "4", "", "A1=4;A2==\"\""),
    ]
    return cases


def counting_cases():
    mixed = "A1=1;A2=TRUE;A3='5;A4='abc;A5=#DIV/0!"
    one_to_five = "A1=1;A2=2;A3=3;A4=4;A5=5"
    rank_list = "A1=5;A2=3;A3=3;A4=1;A5=7"
    cases = [
        ("=COUNT(A1:A5)", "number", "1", "", mixed),
        ("=COUNTA(A1:A5)", "number", "5", "", mixed),
        ("=COUNT(1,TRUE,\"5\",\"abc\",1/0)", "number", "3"),
        ("=COUNTA(1,TRUE,\"5\",\"abc\",1/0)", "number", "5"),
        ("=COUNT({1,\"x\",TRUE})", "number", "1"),
        ("=COUNTA({1,\"x\",TRUE})", "number", "3"),
        ("=COUNT(A1)", "number", "0"),
        ("=COUNTA(A1)", "number", "0"),
        ("=COUNT(A1:A3,B1)", "number", "2", "", "A1=1;A3=45292;B1='x"),
        ("=COUNTBLANK(A1:A10)", "number", "8", "", "A1=1;A2='x"),
        ("=COUNTBLANK(A1:B2)", "number", "3", "", "A1=0"),
        ("=COUNTBLANK(A1)", "error", "#ARG!", DIVERGE_ARGERR),
        ("=COUNTBLANK(5)", "error", "#ARG!", DIVERGE_ARGERR),
        ("=COUNTBLANK(A1:A3)", "number", "2", "", "A1=#N/A"),
        ("=MIN(A1:A3)", "number", "3", "", "A1=3;A2=TRUE;A3='1"),
        ("=MINA(A1:A3)", "number", "0", "", "A1=3;A2=TRUE;A3='1"),
        ("=MAX(A1:A3)", "number", "3", "", "A1=3;A2=TRUE;A3='1"),
        ("=MAXA(A1:A3)", "number", "3", "", "A1=3;A2=TRUE;A3='1"),
        ("=MAXA(A1:A3)", "number", "1", "", "A1=-3;A2=TRUE;A3='1"),
        ("=MIN(\"1\",5)", "number", "1"),
        ("=MIN(\"abc\",5)", "error", "#VALUE!"),
        ("=MIN(A1:A2)", "number", "0", "", "A1='a;A2='b"),
        ("=MIN({3,\"x\",TRUE})", "number", "3"),
        ("=MAX(A1:A3)", "error", "#N/A", "", "A1=1;A3=#N/A"),
        ("=MAX(-5,A1)", "number", "-5"),
        ("=MAX(-5,-2,-9)", "number", "-2"),
        ("=MIN(A1:A2,2)", "number", "2", "", "A1=45292"),
        ("=MAX(TRUE,0.5)", "number", "1"),
        ("=LARGE(A1:A5,2)", "number", "4", "", one_to_five),
        ("=SMALL(A1:A5,2)", "number", "2", "", one_to_five),
        ("=LARGE(A1:A5,1.9)", "number", "5", "", one_to_five),
        ("=LARGE(A1:A5,6)", "error", "#NUM!", "", one_to_five),
        ("=LARGE(A1:A5,0)", "error", "#NUM!", "", one_to_five),
        ("=LARGE(A1:A5,-1)", "error", "#NUM!", "", one_to_five),
        ("=LARGE(A1:A5,\"2\")", "error", "#NUM!", "diverge: numeric text k reads as 0", one_to_five),
        ("=SMALL({9,7,8},3)", "number", "9"),
        ("=SMALL(A1:A4,1)", "number", "2", "", "A1='x;A2=2;A3=TRUE;A4=3"),
        ("=LARGE(A1:A3,1)", "error", "#NUM!", "", "A1='x"),
        ("=RANK(3,A1:A5)", "number", "3", "", rank_list),
        ("=RANK.EQ(3,A1:A5)", "number", "3", "", rank_list),
        ("=RANK.AVG(3,A1:A5)", "number", "3.5", "", rank_list),
        ("=RANK(3,A1:A5,1)", "number", "2", "", rank_list),
        ("=RANK.AVG(3,A1:A5,1)", "number", "2.5", "", rank_list),
        ("=RANK(7,A1:A5)", "number", "1", "", rank_list),
        ("=RANK(7,A1:A5,1)", "number", "5", "", rank_list),
        ("=RANK(3,A1:A5,-1)", "number", "3", DIVERGE_RANK_ORDER, rank_list),
        ("=RANK(4,A1:A5)", "error", "#N/A", "", rank_list),
        ("=RANK(3,A1:A6)", "number", "2", "", "A1=5;A2='x;A4=3;A5=1"),
    ]
    for k in range(1, 6):
        cases.append((f"=LARGE(A1:A5,{k})", "number", str(6 - k), "", one_to_five))
        cases.append((f"=SMALL(A1:A5,{k})", "number", str(k), "", one_to_five))
    # An array's texts and logicals are not numbers to MIN, MAX and PRODUCT
    # (MINA counts them): what IF leaves over arrays.
    cases += [
        ("=MIN(IF({TRUE,FALSE,TRUE},{15,10,20}))", "number", "15"),
        ("=MAX(IF({FALSE,TRUE,FALSE},{15,-10,20}))", "number", "-10"),
        ("=PRODUCT(IF({TRUE,FALSE,TRUE},{3,4,5}))", "number", "15"),
        ("=MIN(IF({TRUE,TRUE,FALSE},{5,\"x\",9},\"y\"))", "number", "5"),
        ("=MAX(IF({FALSE,FALSE},{1,2}))", "number", "0"),
        ("=MINA(IF({TRUE,FALSE},{5,6}))", "number", "0"),
        ("=PRODUCT({FALSE,2})", "number", "2"),
    ]
    return cases


def criteria_cases():
    fruit = "A1='apple;A2='APPLE;A3='Apricot;A4='banana;A5=5;A6='5;A7=TRUE;A8=#N/A;A9='*;A10='a?c"
    cases = [
        ("=COUNTIF(A1:A10,\"apple\")", "number", "2", "", fruit),
        ("=COUNTIF(A1:A10,\"APPLE\")", "number", "2", "", fruit),
        ("=COUNTIF(A1:A10,\"a*\")", "number", "4", "", fruit),
        ("=COUNTIF(A1:A10,\"*e\")", "number", "2", "", fruit),
        ("=COUNTIF(A1:A10,\"?pple\")", "number", "2", "", fruit),
        ("=COUNTIF(A1:A10,\"~*\")", "number", "1", "", fruit),
        ("=COUNTIF(A1:A10,\"a~?c\")", "number", "1", "", fruit),
        ("=COUNTIF(A1:A10,\"a?c\")", "number", "1", "", fruit),
        ("=COUNTIF(A1:A10,\"*\")", "number", "7", "", fruit),
        ("=COUNTIF(A1:A10,\"?\")", "number", "2", "", fruit),
        ("=COUNTIF(A1:A10,5)", "number", "1", DIVERGE_CRITERION5, fruit),
        ("=COUNTIF(A1:A10,\"5\")", "number", "1", DIVERGE_CRITERION5, fruit),
        ("=COUNTIF(A1:A10,\"=5\")", "number", "1", DIVERGE_CRITERION5, fruit),
        ("=COUNTIF(A1:A10,\"<>5\")", "number", "9", "", "A1=5"),
        ("=COUNTIF(A1:A4,\"<>5\")", "number", "2", "", "A1=5;A2=6;A3='5"),
        ("=COUNTIF(A1:A4,\"<>apple\")", "number", "2", "", "A1='apple;A2='pear;A3=3"),
        ("=COUNTIF(A1:A10,TRUE)", "number", "1", "", fruit),
        ("=COUNTIF(A1:A10,\"TRUE\")", "number", "1", "", fruit),
        ("=COUNTIF(A1:A4,\"<>TRUE\")", "number", "2", "", "A1=TRUE;A2=1;A3=FALSE"),
        ("=COUNTIF(A1:A10,\"#N/A\")", "number", "1", "", fruit),
        ("=COUNTIF(A1:A4,\"<>#N/A\")", "number", "2", "", "A1=#N/A;A2=#DIV/0!;A3=1"),
        ("=COUNTIF(A1:A3,\"\")", "number", "3"),
        ("=COUNTIF(5,1)", "error", "#ARG!", DIVERGE_ARGERR),
        ("=COUNTIF(A1:A2,\">1/1/2020\")", "number", "1", "", "A1=43983;A2=43000"),
        ("=COUNTIF(A1:A2,\"<=1/1/2020\")", "number", "1", "", "A1=43983;A2=43000"),
        ("=COUNTIF(A1:A3,B1)", "number", "1", DIVERGE_CRITERIA_EMPTY, "A1=1;A2='x;A3=0"),
        ("=COUNTIF(A1:A3,\"<>\")", "number", "2", "", "A1=1;A2='x"),
        ("=COUNTIF(A1:A3,\"=\")", "number", "1", "", "A1=0;A2='x"),
        ("=COUNTIF(A1:A3,A1)", "number", "2", "", "A1=#DIV/0!;A2=#DIV/0!;A3=#N/A"),
        ("=COUNTIF(A1:A3,\">b\")", "number", "1", "", "A1='a;A2='c;A3='B"),
        ("=COUNTIF(A1:A3,\"<=b\")", "number", "2", "", "A1='a;A2='c;A3='B"),
        ("=COUNTIF(A1:A3,\">50%\")", "number", "1", "", "A1=0.4;A2=0.6;A3='x"),
        ("=SUMIF(A1:A3,\">0\",B5:B99)", "number", "40", "", "A1=1;A2=-1;A3=2;B5=10;B6=20;B7=30;B8=40"),
        ("=SUMIF(A1:A3,\">1\")", "number", "5", "", "A1=1;A2=2;A3=3"),
        ("=SUMIF(A1:A2,\">0\",B1:B2)", "number", "3", "", "A1=1;A2=1;B1='5;B2=3"),
        ("=SUMIF(A1:A3,\"a*\",B1)", "number", "4", "", "A1='ab;A2='b;A3='ac;B1=1;B2=2;B3=3"),
        ("=SUMIF(A1:A3,\"<>x\",B1:B3)", "number", "0", DIVERGE_NOT_TEXT_EMPTY, "A1='x;B1=1;B2=2;B3=1"),
        ("=SUMIF(5,1)", "error", "#ARG!", DIVERGE_ARGERR),
        ("=SUMIFS(B1:B2,A1:A2,\">0\")", "number", "8", "", "A1=1;A2=1;B1='5;B2=3"),
        ("=SUMIFS(C1:C3,A1:A3,\">0\",B1:B3,\"x*\")", "number", "30", "",
         "A1=1;A2=2;A3=-1;B1='xa;B2='XB;B3='x;C1=10;C2=20;C3=40"),
        ("=COUNTIFS(A1:A3,\">0\",B1:B3,\"x*\")", "number", "2", "", "A1=1;A2=2;A3=-1;B1='xa;B2='XB;B3='x"),
        ("=COUNTIFS(A1:A3,\">0\",B1:B4,\">0\")", "error", "#VALUE!"),
        ("=COUNTIFS(A1:A1,\">0\")", "number", "1", "", "A1=1"),
        ("=COUNTIFS(A1:A3,\">0\")", "number", "2", "", "A1=1;A2=2;A3=-1"),
        ("=COUNTIFS(A1:A3,\">0\",B1:B3)", "error", "#VALUE!"),
        ("=SUMIFS(A1:A1,B1,1)", "error", "#VALUE!", "", "A1=5;B1=1"),
        ("=SUMIFS(A1,B1,1)", "number", "5", "", "A1=5;B1=1"),
        ("=SUMIFS(A1:A2,B1:B2)", "error", "#ARG!", DIVERGE_ARG),
    ]
    for op, expect in ((">", 2), ("<", 1), (">=", 3), ("<=", 2), ("=", 1), ("<>", 3)):
        cases.append((f"=COUNTIF(A1:A4,\"{op}2\")", "number", str(expect), "", "A1=1;A2=2;A3=3;A4=4"))
        cases.append((f"=SUMIF(A1:A4,\"{op}2\")", "number",
                      str(sum(v for v in (1, 2, 3, 4) if eval(f"{v}{'==' if op == '=' else '!=' if op == '<>' else op}2"))),
                      "", "A1=1;A2=2;A3=3;A4=4"))
    return cases


def lookup_cases():
    sorted_table = "A1=1;A2=2;A3=3;B1=10;B2=20;B3=30"
    texts = "A1='apple;A2='banana;A3='cherry;B1=1;B2=2;B3=3"
    cases = [
        ("=VLOOKUP(\"apple\",A1:B2,2,FALSE)", "number", "7", "", "A1='APPLE;B1=7"),
        ("=MATCH(\"apple\",A1:A2,0)", "error", "#N/A", "", "A1='APPLE"),
        ("=VLOOKUP(2,A1:B3,2,FALSE)", "error", "#N/A", "", "A1=1;A2='2;A3=3;B2=20"),
        ("=VLOOKUP(2.5,A1:B3,2)", "number", "20", "", sorted_table),
        ("=VLOOKUP(0.5,A1:B3,2)", "error", "#N/A", "", sorted_table),
        ("=VLOOKUP(9,A1:B3,2)", "number", "30", "", sorted_table),
        ("=VLOOKUP(4,A1:B4,2)", "number", "10", "diverge: the sorted search stops at the first larger cell",
         "A1=1;A2=5;A3=2;A4=3;B1=10;B2=50;B3=20;B4=30"),
        ("=VLOOKUP(2,A1:B3,2)", "number", "10", "", "A1=2;A2=2;A3=3;B1=10;B2=20"),
        ("=MATCH(2,A1:A3,1)", "number", "2", "", "A1=2;A2=2;A3=3"),
        ("=VLOOKUP(2,A1:C3,2.9,FALSE)", "number", "20", "", sorted_table),
        ("=VLOOKUP(2,A1:C3,0.9,FALSE)", "error", "#VALUE!", "", sorted_table),
        ("=VLOOKUP(2,A1:C3,4,FALSE)", "error", "#REF!", "", sorted_table),
        ("=VLOOKUP(2,A1:C3,3,FALSE)", "error", "#VALUE!", DIVERGE_VLOOKUP_EMPTY, sorted_table),
        ("=VLOOKUP(2,A1:B3,\"2\",FALSE)", "number", "20", "", sorted_table),
        ("=VLOOKUP(2,A1:B3,2,\"x\")", "error", "#VALUE!", "", sorted_table),
        ("=VLOOKUP(2,A1:B3,2,0)", "number", "20", "", sorted_table),
        ("=VLOOKUP(A9,A1:B3,2,FALSE)", "error", "#N/A", "", sorted_table),
        ("=VLOOKUP(\"banana\",A1:B3,2,FALSE)", "number", "2", "", texts),
        ("=VLOOKUP(\"BANANA\",A1:B3,2,FALSE)", "number", "2", "", texts),
        ("=VLOOKUP(\"blue\",A1:B3,2)", "number", "2", "", texts),
        ("=VLOOKUP(\"aa\",A1:B3,2)", "error", "#N/A", "", texts),
        ("=VLOOKUP(\"b*\",A1:B3,2,FALSE)", "error", "#N/A", "diverge: lookups take no wildcards", texts),
        ("=VLOOKUP(TRUE,A1:B2,2,FALSE)", "number", "5", "", "A1=1;A2=TRUE;B2=5"),
        ("=VLOOKUP(2,{1,\"a\";2,\"b\"},2,FALSE)", "text", "b"),
        ("=HLOOKUP(2,A1:C2,2,FALSE)", "text", "b", "", "A1=1;B1=2;A2='a;B2='b"),
        ("=HLOOKUP(2.5,A1:C2,2)", "text", "b", "", "A1=1;B1=2;C1=3;A2='a;B2='b;C2='c"),
        ("=HLOOKUP(2,A1:C2,3,FALSE)", "error", "#REF!", "", "A1=1;B1=2;A2='a;B2='b"),
        ("=VLOOKUP(2,A1:B3,2,FALSE)", "number", "20", "", "A1=#N/A;A2=2;B2=20"),
        ("=VLOOKUP(1/0,A1:B3,2,FALSE)", "error", "#DIV/0!", "", sorted_table),
        ("=MATCH(0,A1:A2,0)", "number", "1", DIVERGE_MATCH_KIND, "A1='x"),
        ("=MATCH(0,{\"x\"},0)", "error", "#N/A"),
        ("=MATCH(1,A1:B2,0)", "error", "#N/A", "", "A1=1"),
        ("=MATCH(3,{5,4,3,2},-1)", "number", "3"),
        ("=MATCH(2.5,{1,2,3},1)", "number", "2"),
        ("=MATCH(2.5,{1,2,3})", "number", "2"),
        ("=MATCH(0.5,{1,2,3},1)", "error", "#N/A"),
        ("=MATCH(9,A1:A3)", "number", "3", "", sorted_table),
        ("=MATCH(3,A1:A3,0)", "number", "3", "", sorted_table),
        ("=MATCH(\"cherry\",A1:A3,0)", "number", "3", "", texts),
        ("=MATCH(2,B1:D1,0)", "number", "2", "", "B1=1;C1=2;D1=3"),
        ("=MATCH(1/0,A1:A3,0)", "error", "#DIV/0!", "", sorted_table),
        ("=MATCH(A9,A1:A3,0)", "error", "#N/A", "", sorted_table),
        ("=MATCH(1,A1:A3,\"x\")", "error", "#VALUE!", "", sorted_table),
    ]
    for v in range(1, 4):
        cases.append((f"=VLOOKUP({v},A1:B3,2,FALSE)", "number", str(10 * v), "", sorted_table))
        cases.append((f"=MATCH({v},A1:A3,0)", "number", str(v), "", sorted_table))
        cases.append((f"=MATCH({v}.5,A1:A3,1)", "number", str(v), "", sorted_table))
    return cases


def reference_fn_cases():
    grid = "A1=1;B1=2;C1=3;A2=4;B2=5;C2=6;A3=7;B3=8;C3=9"
    cases = [
        ("=INDEX(A1:C3,2,3)", "number", "6", "", grid),
        ("=SUM(INDEX(A1:C3,0,2))", "number", "15", "", grid),
        ("=SUM(INDEX(A1:C3,2,0))", "number", "15", "", grid),
        ("=INDEX(A1:A5,4)", "number", "4", "", "A4=4"),
        ("=INDEX(A1:C1,0,2)", "number", "2", "", grid),
        ("=INDEX(A1:C1,1)", "error", "#REF!", DIVERGE_INDEX_ROW, grid),
        ("=INDEX(A1:C3,4,1)", "error", "#REF!", "", grid),
        ("=INDEX(A1:C3,-1,1)", "error", "#VALUE!", "", grid),
        ("=INDEX(E1:F2,1,1)", "number", "0"),
        ("=INDEX(A1:B2,1,1)", "error", "#N/A", "", "A1=1;B2=#N/A"),
        ("=INDEX({1,2;3,4},2,2)", "number", "4"),
        ("=INDEX({1,2;3,4},2)", "array", "3,4"),
        ("=OFFSET(C1:C3,0,1)", "array", "1,3", DIVERGE_OFFSET, "D1=1;D3=3"),
        ("=SUM(OFFSET(A1,1,1,2,2))", "number", "28", "", grid),
        ("=ADDRESS(1,1)", "text", "$A$1"),
        ("=ADDRESS(1,1,2)", "text", "A$1"),
        ("=ADDRESS(1,1,3)", "text", "$A1"),
        ("=ADDRESS(1,1,4)", "text", "A1"),
        ("=ADDRESS(1,26)", "text", "$Z$1"),
        ("=ADDRESS(1,27)", "text", "$AA$1"),
        ("=ADDRESS(1,52)", "text", "$AZ$1"),
        ("=ADDRESS(1,703)", "text", "$AAA$1"),
        ("=ADDRESS(1,1,4,FALSE)", "text", "R[1]C[1]"),
        ("=ADDRESS(2,3,1,FALSE)", "text", "R2C3"),
        ("=ADDRESS(1,1,1,TRUE,\"Data\")", "text", "Data!$A$1"),
        ("=ADDRESS(0,1)", "error", "#ARG!", DIVERGE_ARGERR),
        ("=ADDRESS(1.9,1)", "text", "$A$1"),
        ("=ADDRESS(\"1\",1)", "error", "#VALUE!", "diverge: a numeric text row is refused"),
        ("=CHOOSE(2.7,\"a\",\"b\",\"c\")", "text", "b"),
        ("=CHOOSE(1,10,20)", "number", "10"),
        ("=CHOOSE(2,TRUE,FALSE)", "logical", "FALSE"),
        ("=CHOOSE(0,\"a\",\"b\")", "error", "#VALUE!"),
        ("=CHOOSE(3,\"a\",\"b\")", "error", "#VALUE!"),
        ("=CHOOSE(\"2\",\"a\",\"b\")", "text", "b"),
        ("=CHOOSE(2,A1,A2)", "number", "4", "", grid),
        # Only the chosen value is read: another value's error is no error.
        ("=CHOOSE(2,#N/A,3)", "number", "3"),
        ("=CHOOSE(2,#N/A,#NULL!)", "error", "#NULL!"),
        ("=CHOOSE(1,A1,A2)", "number", "1", "", "A1=1;A2=#DIV/0!"),
        ("=CHOOSE(#N/A,1,2)", "error", "#N/A"),
        ("=ROW()", "number", "100"),
        ("=COLUMN()", "number", "26"),
        ("=ROW(B7)", "number", "7"),
        ("=COLUMN(C7)", "number", "3"),
        ("=COLUMN(C7:E7)", "array", "3,4,5"),
        ("=ROW(A2:B4)", "array", "2;3;4"),
        ("=ROWS(A:A)", "number", "1048576", DIVERGE_ROWS),
        ("=COLUMNS(1:1)", "number", "16384"),
        ("=ROWS(A1)", "number", "1"),
        ("=ROWS(A1:C3)", "number", "3"),
        ("=COLUMNS(A1:C3)", "number", "3"),
        ("=ROWS({1;2;3})", "number", "3"),
        ("=COLUMNS({1,2,3})", "number", "3"),
        ("=TRANSPOSE({1,2;3,4})", "array", "1,3;2,4"),
        ("=TRANSPOSE({1,2,3})", "array", "1;2;3"),
        ("=TRANSPOSE(5)", "number", "5"),
    ]
    return cases


STATS_GROUPS = {"statistics": stats_cases(), "counting": counting_cases(), "criteria": criteria_cases(),
                "lookup": lookup_cases(), "reference": reference_fn_cases()}

# An empty argument is a value of its own: 0 to a number, FALSE to a
# logical, an empty text to a text, counted by COUNT and COUNTA; an empty
# cell is passed over where a range's would be.
EMPTY_ARGUMENTS = [
    ("=AND(,TRUE())", "logical", "FALSE"),
    ("=AND(TRUE,)", "logical", "FALSE"),
    ("=AND(TRUE,A1)", "logical", "TRUE"),
    ("=OR(,)", "logical", "FALSE"),
    ("=OR(,TRUE)", "logical", "TRUE"),
    ("=OR(A1,)", "logical", "FALSE", "", "A1=FALSE"),
    ("=OR(A1,)", "logical", "FALSE"),
    ("=CHOOSE(2,NA(),)", "number", "0"),
    ("=CHOOSE(1,)", "number", "0"),
    ("=COUNTA(1,)", "number", "2", "peers-differ"),
    ("=COUNTA(,)", "number", "2", "peers-differ"),
    ("=COUNTA(A1,)", "number", "1", "peers-differ"),
    ("=COUNT(1,)", "number", "2", "peers-differ"),
    ("=COUNT(1,A1)", "number", "1"),
    ('=REPLACE("abc",,2,"xx")', "error", "#VALUE!"),
    ('=REPLACE("abc",1,,"xx")', "text", "xxabc"),
    ('=CONCATENATE("a",,"b")', "text", "ab"),
    ("=SUM(1,)", "number", "1"),
    ("=IF(TRUE,)", "number", "0"),
]

# Errors come out of the text functions, whatever kind the function
# wants, from a cell, a computation or a nested call; ERROR.TYPE gives the
# number of the error it reads, through a reference too.
ERROR_ARGUMENTS = []
for _f in ("LEN", "LOWER", "UPPER", "TRIM", "PROPER", "CLEAN", "CODE", "T", "N"):
    ERROR_ARGUMENTS += [
        ("=%s(A1)" % _f, "error", "#N/A", "", "A1=#N/A"),
        ("=%s(A1)" % _f, "error", "#DIV/0!", "", "A1==1/0"),
        ('=%s(VLOOKUP("z",A1:B2,2,FALSE))' % _f, "error", "#N/A", "", "A1=1;B1=2"),
    ]
ERROR_ARGUMENTS += [
    ("=LEFT(A1,2)", "error", "#NUM!", "", "A1==SQRT(-1)"),
    ('=RIGHT("abc",A1)', "error", "#N/A", "", "A1=#N/A"),
    ('=REPT(A1,2)', "error", "#REF!", "", "A1=#REF!"),
    ('=EXACT(A1,"a")', "error", "#NULL!", "", "A1=#NULL!"),
    ('=FIND("a",A1)', "error", "#N/A", "", "A1=#N/A"),
    ('=SUBSTITUTE(A1,"a","b")', "error", "#N/A", "", "A1=#N/A"),
    ('=TEXT(A1,"0")', "error", "#DIV/0!", "", "A1==1/0"),
    ('=LEN(A1)+1', "error", "#N/A", "", "A1=#N/A"),
]
for _code, _number in (("#NULL!", 1), ("#DIV/0!", 2), ("#VALUE!", 3), ("#REF!", 4), ("#NAME?", 5),
                       ("#NUM!", 6), ("#N/A", 7)):
    ERROR_ARGUMENTS += [
        ("=ERROR.TYPE(A1)", "number", str(_number), "", "A1=" + _code),
        ("=ERROR.TYPE(%s)" % _code, "number", str(_number)),
    ]
ERROR_ARGUMENTS += [
    ("=ERROR.TYPE(A1)", "number", "2", "", "A1==1/0"),
    ('=ERROR.TYPE(VLOOKUP("z",A1:B2,2,FALSE))', "number", "7", "", "A1=1;B1=2"),
    ("=ERROR.TYPE(A1)", "error", "#N/A", "", "A1=5"),
    ("=ERROR.TYPE(A1)", "error", "#N/A"),
    ("=ERROR.TYPE(A99:A101)", "number", "7", "", "A100=#N/A"),
]

# Logicals become TRUE and FALSE as text, however they reach the join
# (LibreOffice joins them as 1 and 0).
LOGICAL_TEXT = [
    ('=TRUE&"x"', "text", "TRUEx", "peers-differ"),
    ('=A1&"x"', "text", "FALSEx", "peers-differ", "A1=FALSE"),
    ('=A1&"x"', "text", "TRUEx", "peers-differ", "A1==1=1"),
    ("=CONCATENATE(TRUE,1)", "text", "TRUE1", "peers-differ"),
    ("=CONCATENATE(A1,1)", "text", "TRUE1", "peers-differ", "A1=TRUE"),
    ("=CONCATENATE(ISNA(A1))", "text", "TRUE", "peers-differ", "A1=#N/A"),
    ('=(1=1)&""', "text", "TRUE", "peers-differ"),
    ('=LEN(TRUE)', "number", "4", "peers-differ"),
    ('=UPPER(FALSE)', "text", "FALSE", "peers-differ"),
]

# Criteria: a range as the criterion stands for the cell in the formula's
# row or column (the value #VALUE! where it meets neither, which matches the
# #VALUE! cells); an error criterion counts
# the cells holding that error.
DIVERGE_CRITERION_VALUE = ("diverge: a criterion range meeting neither the row nor the column is the value #VALUE!, "
                           "which counts the #VALUE! cells (Excel's stored results)")
CRITERIA_RULES = [
    ("=SUMIF(A1:A5,A1:A5)", "number", "0", DIVERGE_CRITERION_VALUE, "A1=1;A2=2;A3=3;A4=4;A5=5"),
    ("=COUNTIF(A1:A5,A1:A5)", "number", "0", DIVERGE_CRITERION_VALUE, "A1=1;A2=2;A3=3;A4=4;A5=5"),
    ("=SUMIF(A1:A5,C1:C5,B1:B5)", "number", "0", DIVERGE_CRITERION_VALUE, "A1=1;B1=10;C1=1"),
    ("=SUMIF(A1:A3,C1:D1,B1:B3)", "number", "20", DIVERGE_CRITERION_VALUE, "A1=1;A2=#VALUE!;B1=10;B2=20;B3=30"),
    ("=COUNTIF(A1:A3,C1:C2)", "number", "1", DIVERGE_CRITERION_VALUE, "A1=1;A2=#VALUE!;A3=#N/A"),
    ("=COUNTIFS(A1:A3,C1:C2)", "number", "1", DIVERGE_CRITERION_VALUE, "A1=1;A2=#VALUE!;A3=#N/A"),
    ("=SUMIF(A99:A101,C99:C101,B99:B101)", "number", "50", "",
     "A99=1;A100=2;A101=2;B99=10;B100=20;B101=30;C100=2;C99=1"),
    ("=COUNTIF(A99:A101,C99:C101)", "number", "2", "", "A99=1;A100=2;A101=2;C100=2;C99=1"),
    ("=COUNTIFS(A99:A101,C99:C101)", "number", "2", "", "A99=1;A100=2;A101=2;C100=2;C99=1"),
    ("=COUNTIF(A1:A3,1/0)", "number", "1", "diverge: an error criterion counts that error's cells",
     "A1==1/0;A2=#N/A;A3=1"),
    ("=COUNTIF(A1:A3,#N/A)", "number", "1", "diverge: an error criterion counts that error's cells",
     "A1==1/0;A2=#N/A;A3=1"),
    ('=COUNTIF(A1:A3,"#N/A")', "number", "1", "peers-differ", "A1==1/0;A2=#N/A;A3=1"),
    # The empty text alone matches empty cells and empty texts; "=" only
    # the cells that hold nothing, "<>" every other cell.
]
_BLANKS = 'A1=1;A2=="";A4=\'x;A5=0;A6=TRUE'
CRITERIA_RULES += [
    ('=COUNTIF(A1:A6,"")', "number", "2", "", _BLANKS),
    ('=COUNTIF(A1:A6,"=")', "number", "1", "", _BLANKS),
    ('=COUNTIF(A1:A6,"<>")', "number", "5", "", _BLANKS),
    ('=COUNTIF(A1:A10,"=")', "number", "5", "", _BLANKS),
    ('=COUNTIF(A1:A10,"")', "number", "6", "", _BLANKS),
    ('=COUNTIFS(A1:A6,"")', "number", "2", "", _BLANKS),
    ('=COUNTIFS(A1:A6,"<>",B1:B6,"<>")', "number", "3", "", _BLANKS + ";B1=1;B2=2;B5=5"),
    ('=SUMIF(A1:A6,"",B1:B6)', "number", "50", "", _BLANKS + ";B1=10;B2=20;B3=30;B4=40;B5=50;B6=60"),
    ('=SUMIF(A1:A6,"=",B1:B6)', "number", "30", "", _BLANKS + ";B1=10;B2=20;B3=30;B4=40;B5=50;B6=60"),
    ('=SUMIF(A1:A6,"<>",B1:B6)', "number", "180", "", _BLANKS + ";B1=10;B2=20;B3=30;B4=40;B5=50;B6=60"),
    ('=COUNTIF(A1:A2,"<>")', "number", "2", "peers-differ", "A1=1;A2==1/0"),
]
# Only texts match a text criterion, wildcards or not: numbers, logicals
# and errors are no text, whatever they show (as gnumeric; LibreOffice
# matches what they show).
_KINDS = "A1='apple;A2=5;A3='5;A4=TRUE;A5=#N/A;A6='a5;A7=15;B1=1;B2=2;B3=4;B4=8;B5=16;B6=32;B7=64"
CRITERIA_RULES += [
    ('=COUNTIF(A1:A7,"*")', "number", "3", "peers-differ", _KINDS),
    ('=COUNTIF(A1:A7,"*5")', "number", "2", "peers-differ", _KINDS),
    ('=COUNTIF(A1:A7,"?")', "number", "1", "peers-differ", _KINDS),
    ('=COUNTIF(A1:A7,"<>*")', "number", "4", "peers-differ", _KINDS),
    ('=COUNTIF(A1:A7,"<>a*")', "number", "5", "peers-differ", _KINDS),
    ('=SUMIF(A1:A7,"*5",B1:B7)', "number", "36", "peers-differ", _KINDS),
    ('=COUNTIFS(A1:A7,"*",B1:B7,">2")', "number", "2", "peers-differ", _KINDS),
    ('=COUNTIF(A1:A7,"T*")', "number", "0", "peers-differ", _KINDS),
]

# MODE takes only numbers: a typed text or logical, or a reference to a
# cell that holds no number, is #VALUE!, and errors answer in argument
# order; inside a range only the numbers count (Excel's stored results).
MODE_RULES = [
    ("=MODE(1,1,2,3)", "number", "1"),
    ('=MODE(1,"2",2)', "error", "#VALUE!", "diverge: MODE refuses typed text"),
    ('=MODE(1,1,"x")', "error", "#VALUE!", "diverge: MODE refuses typed text"),
    ("=MODE(TRUE,1,1)", "error", "#VALUE!", "diverge: MODE refuses a typed logical"),
    ('=MODE("1",1,1/0,2,3)', "error", "#VALUE!", "diverge: MODE meets its arguments in order"),
    ('=MODE(1,1,1/0,"1")', "error", "#DIV/0!"),
    ("=MODE(A1,2,2)", "error", "#VALUE!", "diverge: MODE refuses a reference to an empty cell"),
    ("=MODE(A1,2,2)", "error", "#VALUE!", "diverge: MODE refuses a reference to a cell without a number",
     "A1='x"),
    ("=MODE(A1,2,2)", "number", "2", "", "A1=2"),
    ("=MODE(A1:A5)", "number", "2", "", "A1=2;A2='x;A3=TRUE;A4=2;A5=3"),
    ("=MODE(A1:A5,3)", "number", "3", "", "A1=2;A2='x;A3=3;A5=3"),
    ("=MODE(A1:A3)", "error", "#N/A", "", "A1=1;A2=2;A3=3"),
    ("=MODE(A1:A3,1)", "error", "#N/A", "", "A1=1;A2=#N/A;A3=1"),
    ('=MODE({1,2,2,"x"})', "number", "2"),
]

# A function of single values given an array gives the array of its
# results, element by element (a one-row or one-column array repeats along
# it, places past an array's end are #N/A); aggregates then read it whole.
ARRAY_LIFTING = [
    # gnumeric lifts only in array formulas, LibreOffice everywhere.
    ('=SUM(LEN({"a","bb","ccc"}))', "number", "6", "peers-differ"),
    ("=SUM(ABS({-1,2,-3}))", "number", "6", "peers-differ"),
    ("=SUM(ROUND({1.4,1.6},0))", "number", "3", "peers-differ"),
    ("=SUM(MOD({1,2,3,4},2))", "number", "2", "peers-differ"),
    ('=SUM(--(LEFT({"ab","ax","bb"},1)="a"))', "number", "2", "peers-differ"),
    ("=SUM(ISNUMBER({1,\"a\",2})*1)", "number", "2", "peers-differ"),
    # Outside an array formula a range still stands for one cell.
    ("=MAX(LEN(A1:A3))", "error", "#VALUE!", "", "A1='a;A2='abc;A3='ab"),
    # SUMPRODUCT reads its arguments as arrays.
    ("=SUMPRODUCT(LEN(A1:A3))", "number", "6", "peers-differ", "A1='a;A2='abc;A3='ab"),
    ("=SUMPRODUCT(ABS(A1:A3-2))", "number", "2", "peers-differ", "A1=1;A2=2;A3=3"),
    ("=SUMPRODUCT(ISERROR(A1:A3)*1)", "number", "1", "", "A1=1;A2==1/0;A3=3"),
    ("=SUM(DAY({1,2,3}))", "number", "6", "peers-differ"),
    ("=ABS({-1,-2})", "array", "1,2"),
    ("=POWER({1,2,3},2)", "array", "1,4,9"),
    ("=POWER({1,2},{3;4})", "array", "1,8;1,16"),
    ("=POWER({1,2,3},{2,3})", "array", "1,8,#N/A"),
    ('=CONCATENATE({"a";"b"},"-",{1,2})', "array", '"a-1","a-2";"b-1","b-2"', "peers-differ"),
    ("=SQRT({4,-1})", "array", "2,#NUM!"),
    ("=SUM(LEN({\"a\",#N/A}))", "error", "#N/A", "diverge: an error element gives its error through the call"),
]

# A text where an operator or a function wants a number gives the number
# it reads as, a date or a time as typed entry reads them included (their
# serial), and a number in brackets its negative; a text in a range still
# counts for nothing.
TEXT_OPERANDS = [
    ('=1+"2024-03-15"', "number", "45367"),
    ('="2024-03-15"+0', "number", "45366"),
    ('="3/15/2024"*1', "number", "45366"),
    ('="18:00"*1', "number", "0.75"),
    ('="6:00 PM"+0', "number", "0.75"),
    ('="2024-03-15 18:00"+0', "number", "45366.75"),
    ('=-"(5)"', "number", "5"),
    ('="(1,000)"+0', "number", "-1000"),
    ('="x1"+0', "error", "#VALUE!"),
    ('="TRUE"+0', "error", "#VALUE!"),
    ('=ABS("2024-03-15")', "number", "45366"),
    ('=INT("2024-03-15 18:00")', "number", "45366"),
    ('=DAY("2024-03-15")', "number", "15"),
    ('=MONTH("3/15/2024")', "number", "3"),
    ('=YEAR(A1)', "number", "2024", "", "A1='2024-03-15"),
    ('=A1+1', "number", "45367", "", "A1='2024-03-15"),
    ('=HOUR("6:45 PM")', "number", "18"),
    ('=SUM("2024-03-15",1)', "number", "45367"),
    ('=SUM(A1,1)', "number", "1", "", "A1='2024-03-15"),
    ('=SUM(A1:A2)', "number", "1", "", "A1='2024-03-15;A2=1"),
    ('=WEEKDAY("2024-03-15")', "number", "6"),
    ('=WEEKNUM("2024-03-15")', "number", "11"),
    # A month written by its name, with the year: Jan-2024 is its first day.
    ('="15-Mar-2024"+0', "number", "45366"),
    ('="15 March 2024"+0', "number", "45366", "peers-differ"),
    ('="Mar 15, 2024"+0', "number", "45366"),
    ('="15-mar-24"+0', "number", "45366"),
    ('="Mar-2024"+0', "number", "45352"),
    ('="30-Feb-2024"+0', "error", "#VALUE!"),
    ('="15-Foo-2024"+0', "error", "#VALUE!"),
    ('=DATEVALUE("15-Mar-2024")', "number", "45366"),
    ('=DAY(EDATE("2024-01-31",1))', "number", "29"),
    ('=DAY(EOMONTH("2024-01-15",0))', "number", "31"),
]

FUNCTION_GROUPS = {"logical": LOGICAL, "maths": MATHS, "references": REFERENCES, "trig": TRIG, "correl": CORREL,
                   "base": BASE, "bessel": BESSEL, "subtotal": SUBTOTAL, "emptyargs": EMPTY_ARGUMENTS,
                   "errorargs": ERROR_ARGUMENTS, "logicaltext": LOGICAL_TEXT, "criteriarules": CRITERIA_RULES,
                   "moderules": MODE_RULES, "arraylifting": ARRAY_LIFTING,
                   "textoperands": TEXT_OPERANDS}


# Cases where both peers (or the one that has a file value) differ from our
# rule, (formula, inputs) -> the reason; their mark becomes "diverge: reason".
KNOWN_DIFFERENCES = {
    ('=IF("1",1,2)', ""): "a text condition gives #VALUE!, even one that reads as a number (gnumeric takes it as "
                          "FALSE, LibreOffice as TRUE)",
    ("=IF(A1,1,2)", "A1='1"): "a text condition gives #VALUE!, even one that reads as a number",
    ("=IFERROR(,5)", ""): "an omitted first argument is chosen and gives 0",
    ('=SUM("5",1)', ""): "a text written as an argument that reads as a number is added (gnumeric skips it, "
                         "LibreOffice gives #VALUE!)",
    ('=PRODUCT("3",2)', ""): "a text written as an argument that reads as a number is multiplied",
    ('=SUM("2024-03-15",1)', ""): "a text written as an argument that reads as a date is added as its serial "
                                  "(gnumeric skips it, LibreOffice gives #VALUE!)",
    ('="TRUE"+0', ""): "a text that reads as a logical is no number: #VALUE! (the peers read it as 1)",
    ('=SUM({1,"2",TRUE})', ""): "an array constant's texts and logicals are skipped",
    ("=FACT(171)", ""): "a result past the largest double is #NUM! (gnumeric keeps more range, LibreOffice "
                        "gives #VALUE!)",
    ("=LOG(8,1)", ""): "base 1 divides by LN(1) = 0: #DIV/0!",
    ("=LOG(8,)", ""): "an omitted base is 0, not 10: #NUM!",
    ("=ISEVEN(TRUE)", ""): "a logical argument gives #VALUE! (the peers read TRUE as 1)",
    ("=ISEVEN(A1)", "A1=TRUE"): "a logical argument gives #VALUE!",
    ("=ISODD(TRUE)", ""): "a logical argument gives #VALUE!",
    ("=ISODD(A1)", "A1=TRUE"): "a logical argument gives #VALUE!",
    ("=SQRTPI(TRUE)", ""): "a logical argument gives #VALUE!",
    ("=BESSELJ(TRUE,0)", ""): "a logical argument gives #VALUE!",
    ("=BESSELI(1,TRUE)", ""): "a logical argument gives #VALUE!",
    ("=BESSELJ(1.5,-0.5)", ""): "a negative order is #NUM! (LibreOffice truncates it to 0, gnumeric takes the "
                                "fractional order)",
    ("=CORREL(A1:A3,B1:B4)", "A1=1;A2=2;A3=3;B1=2;B2=4;B3=7"): "ranges of different sizes give #N/A",
    ("=CORREL(5,B1:B3)", "B1=2;B2=4;B3=7"): "a single number against a range gives #N/A",
    ('=HEX2BIN("200")', ""): "512 lies outside the ten-bit range -512 to 511: #NUM!",
    ("=SUBTOTAL(9,A1:A3)", "A1=1;A2='5;A3=TRUE"): "SUBTOTAL collects cell texts that read as numbers and skips "
                                                 "logicals",
    ("=SUBTOTAL(12,A1:A3)", "A1=1"): "a function code outside 1-11 and 101-111 gives #VALUE!",
    ("=SUBTOTAL(100,A1:A3)", "A1=1"): "a function code outside 1-11 and 101-111 gives #VALUE!",
    ("=SUBTOTAL(0.5,A1:A3)", "A1=1"): "a function code floored to 0 gives #VALUE!",
    ("=SUBTOTAL(A1:A1,C1:C3)", "A1=9;C1=1"): "a range as the function code gives #VALUE!, even of one cell",
    ("=SUBTOTAL(9,5)", ""): "an item that is not a reference gives #VALUE!",
    ('=SUMPRODUCT("a")', ""): "a text argument gives #VALUE!",
}


def load_cases(groups=None):
    rows = []
    for group, cases in (groups or GROUPS).items():
        for index, case in enumerate(cases, 1):
            formula, kind, expected = case[:3]
            mark = case[3] if len(case) > 3 else ""
            inputs = case[4] if len(case) > 4 else ""
            if not mark and (formula, inputs) in KNOWN_DIFFERENCES:
                mark = "diverge: " + KNOWN_DIFFERENCES[(formula, inputs)]
            rows.append({
                "id": f"{group}-{index:03d}",
                "group": group,
                "inputs": case[4] if len(case) > 4 else "",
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


def typed_value(text):
    """A CELL=VALUE input as a peer's cell holds it."""
    if text.startswith("'"):
        return text[1:]
    if text in ("TRUE", "FALSE"):
        return text == "TRUE"
    try:
        return float(text)
    except ValueError:
        return text


# A cell, column or row reference outside a string (function names such as
# LOG10 match too, which only costs a sheet).
MAY_REFER = re.compile(r'^(?:[^"]*"[^"]*")*[^"]*?(?:\b[A-Z]{1,3}\$?[0-9]+\b|\b[A-Z]{1,3}:\$?[A-Z]{1,3}\b|\b[0-9]+:\$?[0-9]+\b)')


def write_xlsx(path, rows):
    """Column B of the first sheet holds each case's value: the formula
    itself, or for a case with inputs or with what may be a reference a
    reference to Z100 of a sheet of its own that holds the inputs and the
    formula (so A1 or B:B never meet the first sheet's own cells)."""
    import openpyxl
    from openpyxl.utils.datetime import CALENDAR_MAC_1904
    book = openpyxl.Workbook()
    if rows and "1904" in rows[0]["options"].split():
        book.epoch = CALENDAR_MAC_1904
    sheet = book.active
    for r, row in enumerate(rows, 1):
        sheet.cell(row=r, column=1, value=row["id"])
        formula = row["formula"]
        if row.get("inputs") or MAY_REFER.search(formula):
            own = book.create_sheet(row["id"].replace("-", "_"))
            for pair in filter(None, row["inputs"].split(";")):
                cell, value = pair.split("=", 1)
                own[cell] = typed_value(value)
            own["Z100"] = formula
            formula = "=" + own.title + "!Z100"
        sheet.cell(row=r, column=2, value=formula)
    book.save(path)


def read_csv_column(path, count):
    # Results of the length cases hold texts of 32,767 units and more.
    csv.field_size_limit(sys.maxsize)
    values = []
    with open(path, newline="", encoding="utf-8") as handle:
        for record in csv.reader(handle):
            values.append(record[1] if len(record) > 1 else "")
    return values + [""] * (count - len(values))


def run_peers(rows, work):
    """Fills the gnumeric and LibreOffice columns where those programs exist:
    ssconvert --recalc per group, one LibreOffice run (recalculating on load)
    for all the groups' workbooks."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "interop"))
    import libreoffice
    by_group = {}
    for row in rows:
        by_group.setdefault(row["group"], []).append(row)
    books = {}
    for group, members in by_group.items():
        books[group] = os.path.join(work, group + ".xlsx")
        write_xlsx(books[group], members)
    if shutil.which("ssconvert"):
        for group, members in by_group.items():
            out = os.path.join(work, group + "-gnumeric.csv")
            subprocess.run(["ssconvert", "--recalc", books[group], out], check=True, capture_output=True)
            for row, value in zip(members, read_csv_column(out, len(members))):
                row["gnumeric"] = value
    if libreoffice.available(uno=False)[0]:
        # The first sheet's values as shown, UTF-8.
        outputs = libreoffice.convert(list(books.values()), "csv", os.path.join(work, "lo"),
                                      filter_options="Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true",
                                      recalc=True)
        for group, members in by_group.items():
            for row, value in zip(members, read_csv_column(outputs[os.path.abspath(books[group])], len(members))):
                row["libreoffice"] = value


FIELDS = ["id", "group", "inputs", "options", "formula", "gnumeric", "libreoffice", "expected", "kind", "tolerance", "mark"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out")
    parser.add_argument("--check")
    parser.add_argument("--books", help="keep the workbooks given to the peers (GROUP.xlsx) in this folder")
    parser.add_argument("--stats", action="store_true",
                        help="the statistics, counting, criteria, lookup and reference groups; "
                             "default --out tests/Spreadsheet/data/function_cases_stats.csv")
    parser.add_argument("--functions", action="store_true",
                        help="the function groups (logical, maths) instead of the operator cases; "
                             "default --out tests/Spreadsheet/data/function_cases.csv")
    args = parser.parse_args()
    out_given = args.out is not None
    if not out_given:
        args.out = ("tests/Spreadsheet/data/function_cases_stats.csv" if args.stats else
                    "tests/Spreadsheet/data/function_cases.csv" if args.functions else
                    "tests/Spreadsheet/data/formula_cases.csv")
    rows = load_cases(STATS_GROUPS if args.stats else FUNCTION_GROUPS if args.functions else GROUPS)
    if args.books:
        os.makedirs(args.books, exist_ok=True)
        run_peers(rows, args.books)
    else:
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
        if moved or not out_given:
            return 1 if moved else 0
    with open(args.out, "w", newline="", encoding="utf-8") as handle:
        writer = csv.DictWriter(handle, fieldnames=FIELDS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())

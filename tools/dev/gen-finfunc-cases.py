#!/usr/bin/python3
"""Writes the function check fixture of the financial functions
(tests/Spreadsheet/data/function_cases_finance.csv), with
gen-formula-cases.py's peers and columns.

Groups: daycount (YEARFRAC, DAYS360), annuity (PMT, PV, FV, NPER, RATE),
cashflow (NPV, XNPV, IRR, XIRR), coupon (COUPDAYBS ... COUPPCD, ACCRINTM)
and finance1904 (a workbook of the 1904 date system). Expected numbers come
from the closed forms below, worked in Python, not from the engine. A case
is (formula, kind, expected[, mark[, inputs[, tolerance]]]).

    tools/dev/gen-finfunc-cases.py [--out FILE] [--check FILE]
"""

import argparse
import calendar
import csv
import datetime
import importlib.util
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
_source = importlib.util.spec_from_file_location("genformula", os.path.join(HERE, "gen-formula-cases.py"))
genformula = importlib.util.module_from_spec(_source)
_source.loader.exec_module(genformula)

ARG = genformula.DIVERGE_ARG
TYPE2 = "diverge: a type other than exactly 1 means payments at the end (peers: any non-zero type is the start)"
US_FEB = "peers-differ: US 30/360 from the last of February to a 31st (gnumeric 31, LibreOffice 30)"
SIGN = "peers-differ: DAYS360 keeps its sign (gnumeric -31, LibreOffice -30)"
TEXT_DATE = "diverge: a date given as text is #VALUE!"
RANGE1 = "diverge: a range is #VALUE!, even where it meets the formula's row"
IRR_TEXT = "diverge: a text cell that reads as a number is a zero flow"
TIME_OF_DAY = "diverge: coupon dates keep the maturity's time of day"
EARLY = "diverge: a schedule reaching back before 1900 is #NUM!"
IRR_CAP = "diverge: 20 rounds from the default guess do not reach the root near 7.58, so #NUM!"


def serial(y, m, d, system=1900):
    base = datetime.date(1899, 12, 30) if system == 1900 else datetime.date(1904, 1, 1)
    return (datetime.date(y, m, d) - base).days


S = serial


def num(x):
    return repr(float(x))


def pmt(r, n, pv, fv=0.0, t=0):
    if r == 0:
        return (-pv - fv) / n
    g = math.expm1(n * math.log1p(r))
    p = -r * fv / g - r * pv / (-math.expm1(-n * math.log1p(r)))
    return p / (1 + r) if t == 1 else p


def pv_(r, n, p, fv=0.0, t=0):
    if n == 0:
        return -fv
    if r == 0:
        return -(n * p + fv)
    g = math.expm1(n * math.log1p(r))
    d = -math.expm1(-n * math.log1p(r))
    pp = p * (1 + r) if t == 1 else p
    return -(d * (pp + r * fv / g) / r)


def fv_(r, n, p, pv=0.0, t=0):
    if n == 0:
        return -pv
    if r == 0:
        return -(n * p + pv)
    g = math.expm1(n * math.log1p(r))
    d = -math.expm1(-n * math.log1p(r))
    pp = p * (1 + r) if t == 1 else p
    return -(g * (pp + r * pv / d) / r)


def nper(r, p, pv, fv=0.0, t=0):
    if r == 0:
        return (-pv - fv) / p
    g = p * (r * t + 1)
    return math.log1p(-r * (pv + fv) / (r * pv + g)) / math.log1p(r)


def npv(r, flows):
    return sum(v / (1 + r) ** (i + 1) for i, v in enumerate(flows))


def xnpv(r, flows, dates):
    return sum(v / (1 + r) ** ((d - dates[0]) / 365) for v, d in zip(flows, dates))


def root(f, lo, hi):
    """Bisection to the last bit; the flows below change sign once."""
    flo = f(lo)
    for _ in range(200):
        mid = (lo + hi) / 2
        fm = f(mid)
        if (fm < 0) == (flo < 0):
            lo, flo = mid, fm
        else:
            hi = mid
    return (lo + hi) / 2


def irr(flows):
    return root(lambda r: npv(r, flows), -0.99, 10)


def xirr(flows, dates):
    return root(lambda r: xnpv(r, flows, dates), -0.99, 10)


def days360(a, b, european=False):
    (y1, m1, d1), (y2, m2, d2) = a, b
    if european:
        d1, d2 = min(d1, 30), min(d2, 30)
    else:
        def last_feb(y, m, d):
            leap = y % 4 == 0 and (y % 100 != 0 or y % 400 == 0)
            return m == 2 and d == (29 if leap else 28)
        if d1 == 31:
            d1, d2 = 30, 30 if d2 == 31 else d2
        elif d1 == 30 and d2 == 31:
            d2 = 30
        elif last_feb(y1, m1, d1) and last_feb(y2, m2, d2):
            d1 = d2 = 30
        elif last_feb(y1, m1, d1):
            d1 = 30
    return (y2 - y1) * 360 + (m2 - m1) * 30 + d2 - d1


J1_20, J1_21, J7_20 = S(2020, 1, 1), S(2021, 1, 1), S(2020, 7, 1)
SET, MAT = S(2020, 1, 15), S(2021, 7, 15)
SET2 = S(2020, 2, 15)

DAYCOUNT = [
    # DAYS360
    (f"=DAYS360({S(2020,1,31)},{S(2020,3,1)})", "number", "31"),
    (f"=DAYS360({S(2020,1,31)},{S(2020,3,1)},TRUE)", "number", "31"),
    (f"=DAYS360({S(2019,2,28)},{S(2019,3,31)})", "number", "31", US_FEB),
    (f"=DAYS360({S(2019,2,28)},{S(2019,3,31)},1)", "number", "32"),
    (f"=DAYS360({S(2020,2,29)},{S(2021,2,28)})", "number", "360"),
    (f"=DAYS360({S(2019,2,28)},{S(2020,2,28)})", "number", "358"),
    (f"=DAYS360({S(2019,2,28)},{S(2020,2,28)},0.5)", "number", "358"),
    (f"=DAYS360({S(2019,2,28)},{S(2020,2,28)},-2)", "number", "360"),
    (f"=DAYS360({S(2020,3,1)},{S(2020,1,31)})", "number", "-30", SIGN),
    (f"=DAYS360({S(2020,3,1)},{S(2020,1,31)},TRUE)", "number", "-31"),
    (f"=DAYS360({S(2020,1,30)},{S(2020,3,31)})", "number", "60"),
    (f"=DAYS360({S(2020,1,29)},{S(2020,3,31)})", "number", "62"),
    (f"=DAYS360({S(2020,1,29)},{S(2020,3,31)},TRUE)", "number", "61"),
    (f"=DAYS360({S(2020,1,1)},{S(2020,1,1)})", "number", "0"),
    (f"=DAYS360({S(2020,1,1)}.75,{S(2020,2,1)}.25)", "number", "30"),
    (f"=DAYS360({S(2000,1,1)},{S(2099,12,31)})", "number", str(days360((2000, 1, 1), (2099, 12, 31)))),
    (f"=DAYS360(-1,{S(2020,1,1)})", "error", "#NUM!"),
    (f"=DAYS360(1E+300,{S(2020,1,1)})", "error", "#NUM!"),
    (f"=DAYS360({S(2020,1,1)},{S(2020,2,1)},2147483648)", "number", "30"),
    (f"=DAYS360(#N/A,{S(2020,1,1)})", "error", "#N/A"),
    (f"=DAYS360({S(2020,1,1)},#DIV/0!)", "error", "#DIV/0!"),
    (f"=DAYS360({S(2020,1,1)},{S(2020,2,1)},#REF!)", "error", "#REF!"),
    (f'=DAYS360("{S(2020,1,1)}",{S(2020,2,1)})', "error", "#VALUE!", TEXT_DATE),
    (f'=DAYS360("2020-01-01",{S(2020,2,1)})', "error", "#VALUE!", TEXT_DATE),
    (f"=DAYS360(A1,{S(2020,2,1)})", "error", "#VALUE!", "diverge: an empty date is #VALUE!"),
    (f"=DAYS360(A1,A2)", "number", "30", "", f"A1={S(2020,1,1)};A2={S(2020,2,1)}"),
    (f"=DAYS360(A1:A2,A2)", "error", "#VALUE!", RANGE1, f"A1={S(2020,1,1)};A2={S(2020,2,1)}"),
    (f"=DAYS360(TRUE,{S(2020,2,1)})", "error", "#VALUE!"),
    (f"=DAYS360({S(2020,1,1)},{S(2020,2,1)},\"x\")", "error", "#VALUE!"),
    (f"=DAYS360({S(2020,1,1)})", "error", "#ARG!", ARG),
    # YEARFRAC, every basis
    (f"=YEARFRAC({J1_20},{J7_20},1)", "number", num(182 / 366)),
    (f"=YEARFRAC({S(2019,1,1)},{S(2019,7,1)},1)", "number", num(181 / 365)),
    (f"=YEARFRAC({S(2019,7,1)},{S(2020,7,1)},1)", "number", "1.0"),
    (f"=YEARFRAC({S(2019,7,1)},{S(2020,7,2)},1)", "number", num(367 / 365.5)),
    (f"=YEARFRAC({S(2020,7,2)},{S(2019,7,1)},1)", "number", num(367 / 365.5),
     "diverge: actual/actual takes the dates in order whichever comes first"),
    (f"=YEARFRAC({S(2019,3,1)},{S(2020,2,29)},1)", "number", num(365 / 366)),
    (f"=YEARFRAC({S(2019,3,1)},{S(2020,2,28)},1)", "number", num(364 / 365)),
    (f"=YEARFRAC({S(2020,1,15)},{S(2021,1,10)},1)", "number", num(361 / 366)),
    (f"=YEARFRAC({S(2018,6,1)},{S(2021,6,1)},1)", "number", num(1096 / (1461 / 4))),
    (f"=YEARFRAC({J1_20},{J1_21},2)", "number", num(366 / 360)),
    (f"=YEARFRAC({J1_20},{J1_21},3)", "number", num(366 / 365)),
    (f"=YEARFRAC({J1_20},{J1_21},0)", "number", "1.0"),
    (f"=YEARFRAC({J1_20},{J1_21},4)", "number", "1.0"),
    (f"=YEARFRAC({J1_20},{J1_21})", "number", "1.0"),
    (f"=YEARFRAC({S(2020,1,31)},{S(2020,3,31)},0)", "number", num(60 / 360)),
    (f"=YEARFRAC({S(2020,1,31)},{S(2020,3,31)},4)", "number", num(60 / 360)),
    (f"=YEARFRAC({S(2020,2,29)},{S(2020,3,31)},0)", "number", num(31 / 360)),
    (f"=YEARFRAC({J7_20},{J1_20},3)", "number", num(182 / 365)),
    (f"=YEARFRAC({J7_20},{J1_20},0)", "number", "0.5"),
    (f"=YEARFRAC({J1_20}.9,{J7_20}.1,1)", "number", num(182 / 366)),
    (f"=YEARFRAC({J1_20},{J1_20},1)", "number", "0.0"),
    (f"=YEARFRAC({J1_20},{J7_20},4.9)", "number", "0.5"),
    (f"=YEARFRAC({J1_20},{J7_20},5)", "error", "#NUM!"),
    (f"=YEARFRAC({J1_20},{J7_20},-1)", "error", "#NUM!"),
    (f"=YEARFRAC({J1_20},{J7_20},2147483648)", "error", "#NUM!"),
    (f"=YEARFRAC(-1,{J7_20})", "error", "#NUM!"),
    (f"=YEARFRAC({J1_20},1E+300)", "error", "#NUM!"),
    (f"=YEARFRAC({J1_20},#N/A)", "error", "#N/A"),
    (f"=YEARFRAC({J1_20},{J7_20},#NUM!)", "error", "#NUM!"),
    (f"=YEARFRAC({J1_20},{J7_20},TRUE)", "error", "#VALUE!"),
    (f'=YEARFRAC("{J1_20}",{J7_20})', "error", "#VALUE!", TEXT_DATE),
    (f"=YEARFRAC(A1,A2,A3)", "number", num(182 / 366), "", f"A1={J1_20};A2={J7_20};A3=1"),
    (f"=YEARFRAC(A1,A2,A3)", "number", "0.5", "", f"A1={J1_20};A2={J7_20}"),
    (f"=YEARFRAC(A1:A2,A2)", "error", "#VALUE!", RANGE1, f"A1={J1_20};A2={J7_20}"),
    (f"=YEARFRAC({J1_20})", "error", "#ARG!", ARG),
    (f"=YEARFRAC({S(1999,12,31)},{S(2000,3,1)},1)", "number", num(61 / 366)),
    (f"=YEARFRAC({S(2099,12,1)},{S(2100,3,1)},1)", "number", num(90 / 365)),
]

ANNUITY = [
    ("=PMT(0.1,10,1000)", "number", num(pmt(0.1, 10, 1000))),
    ("=PMT(0.1,10,1000,0,1)", "number", num(pmt(0.1, 10, 1000, 0, 1))),
    ("=PMT(0.1,10,1000,0,2)", "number", num(pmt(0.1, 10, 1000)), TYPE2),
    ("=PMT(0.1,10,1000,0,0.5)", "number", num(pmt(0.1, 10, 1000)), TYPE2),
    ("=PMT(0.1,10,1000,0,-1)", "number", num(pmt(0.1, 10, 1000)), TYPE2),
    ("=PMT(0.1,10,1000,0,TRUE)", "number", num(pmt(0.1, 10, 1000, 0, 1))),
    ("=PMT(0,10,1000)", "number", "-100.0"),
    ("=PMT(0,10,1000,500)", "number", "-150.0"),
    ("=PMT(0.1,0,1000)", "error", "#NUM!"),
    ("=PMT(1E-12,10,1000)", "number", num(pmt(1e-12, 10, 1000))),
    ("=PMT(-0.05,10,1000)", "number", num(pmt(-0.05, 10, 1000))),
    ("=PMT(0.005,360,200000,-50000,1)", "number", num(pmt(0.005, 360, 200000, -50000, 1))),
    ("=PMT(0.1,-10,1000)", "number", num(pmt(0.1, -10, 1000))),
    ("=PMT(-1,10,1000)", "number", "0.0"),
    ('=PMT(0.1,"10",1000)', "number", num(pmt(0.1, 10, 1000))),
    ('=PMT(0.1,"ten",1000)', "error", "#VALUE!"),
    ("=PMT(0.1,10,A1)", "number", "0.0"),
    ("=PMT(0.1,A1,1000)", "number", num(pmt(0.1, 10, 1000)), "", "A1='10"),
    ("=PMT(#N/A,10,1000)", "error", "#N/A"),
    ("=PMT(0.1,10,1000,#DIV/0!)", "error", "#DIV/0!"),
    ("=PMT(A1:A2,10,1000)", "error", "#VALUE!", RANGE1, "A1=0.1;A2=0.2"),
    ("=PMT(0.1,10)", "error", "#ARG!", ARG),
    ("=PV(0.1,10,-100)", "number", num(pv_(0.1, 10, -100))),
    ("=PV(0.1,10,-100,0,1)", "number", num(pv_(0.1, 10, -100, 0, 1))),
    ("=PV(0,10,-100)", "number", "1000.0"),
    ("=PV(0.1,0,100)", "number", "0.0"),
    ("=PV(0.1,0,100,500)", "number", "-500.0"),
    ("=PV(1E-12,10,-100,-1000)", "number", num(pv_(1e-12, 10, -100, -1000))),
    ("=PV(-0.02,12,-100)", "number", num(pv_(-0.02, 12, -100))),
    ("=PV(0.1,10,-100,0,2)", "number", num(pv_(0.1, 10, -100)), TYPE2),
    ("=PV(0.1,10,TRUE)", "number", num(pv_(0.1, 10, 1))),
    ("=PV(0.1,10,-100,#VALUE!)", "error", "#VALUE!"),
    ("=FV(0.1,10,-100)", "number", num(fv_(0.1, 10, -100))),
    ("=FV(0.1,10,-100,-1000,1)", "number", num(fv_(0.1, 10, -100, -1000, 1))),
    ("=FV(0,10,-100,-1000)", "number", "2000.0"),
    ("=FV(0.1,0,-100,-1000)", "number", "1000.0"),
    ("=FV(1E-12,10,-100)", "number", num(fv_(1e-12, 10, -100))),
    ("=FV(-0.1,10,-100)", "number", num(fv_(-0.1, 10, -100))),
    ("=FV(0.1,10,-100,0,1)", "number", num(fv_(0.1, 10, -100, 0, 1))),
    ("=FV(0.1,1E+300,-100)", "error", "#NUM!"),
    ("=FV(0.1,10,A1)", "number", "0.0"),
    ("=NPER(0.1,-200,1000)", "number", num(nper(0.1, -200, 1000))),
    ("=NPER(0,-100,1000)", "number", "10.0"),
    ("=NPER(0.1,-100,1000)", "error", "#DIV/0!"),
    ("=NPER(0.1,-50,1000)", "error", "#NUM!"),
    ("=NPER(0.1,100,1000)", "number", num(nper(0.1, 100, 1000))),
    ("=NPER(-1,-100,1000)", "error", "#NUM!"),
    ("=NPER(-2,-100,1000)", "error", "#NUM!"),
    ("=NPER(0,0,1000)", "error", "#DIV/0!"),
    ("=NPER(0.01,-100,1000,-500,1)", "number", num(nper(0.01, -100, 1000, -500, 1))),
    ("=NPER(-0.05,-100,1000)", "number", num(nper(-0.05, -100, 1000))),
    ("=NPER(1E-12,-100,1000)", "number", num(nper(1e-12, -100, 1000))),
    ("=NPER(1E-300,-100,1000)", "number", num(nper(1e-300, -100, 1000))),
    ('=NPER("0.1",-200,1000)', "number", num(nper(0.1, -200, 1000))),
    ("=NPER(0.1,-200,1000,0,2)", "number", num(nper(0.1, -200, 1000)), TYPE2),
    ("=RATE(10,-100,1000)", "number", "0.0"),
    ("=RATE(0,-100,1000)", "error", "#NUM!"),
    ('=RATE("10",-100,1000)', "number", "0.0"),
    ("=RATE(10,-100,1000,0,0,0)", "number", "0.0"),
    ("=RATE(48,-200,8000)", "number", num(root(lambda r: pmt(r, 48, 8000) + 200, 1e-6, 1)), "", "", "1e-8"),
    ("=RATE(10,-200,1000,0,1)", "number", num(root(lambda r: pmt(r, 10, 1000, 0, 1) + 200, 1e-6, 1)), "", "", "1e-8"),
    ("=RATE(12,-100,1000,-500)", "number", num(root(lambda r: pmt(r, 12, 1000, -500) + 100, 1e-6, 1)), "", "", "1e-8"),
    ("=RATE(10,-90,1000)", "number", num(root(lambda r: pmt(r, 10, 1000) + 90, -0.5, -1e-6)), "", "", "1e-8"),
    ("=RATE(10,100,800)", "error", "#NUM!"),
    ("=RATE(10,-100,1000,0,0,1E+300)", "error", "#NUM!"),
    ("=RATE(10,-100,1000,0,0,-1)", "error", "#NUM!"),
    ("=RATE(10,0,1000,-1000)", "number", "0.0"),
    ("=RATE(10,-100,1000,0,#N/A)", "error", "#N/A"),
    ('=RATE(10,-100,"x")', "error", "#VALUE!"),
    ("=RATE(10)", "error", "#ARG!", ARG),
]

V3 = "A1=-100;A2=50;A3=60"
FLOWS30 = [-1000] + [60] * 29
DATES5 = [S(2020, 1, 1), S(2020, 3, 1), S(2020, 10, 30), S(2021, 2, 15), S(2021, 6, 1)]
FLOWS5 = [-10000, 2750, 4250, 3250, 2750]

CASHFLOW = [
    ("=NPV(0.1,100,200)", "number", num(npv(0.1, [100, 200]))),
    ("=NPV(0.1,A1:A3)", "number", num(npv(0.1, [100, 300]))
     , "", "A1=100;A3=300"),
    ("=NPV(0.1,B1,C1)", "number", num(npv(0.1, [0, 300])), "", "C1=300"),
    ("=NPV(0.1,TRUE,100)", "number", num(npv(0.1, [1, 100]))),
    ('=NPV(0.1,"100",100)', "number", num(npv(0.1, [100, 100]))),
    ("=NPV(0.1,A1,100)", "error", "#VALUE!", "", "A1='100"),
    ("=NPV(0.1,A1:A2,100)", "number", num(npv(0.1, [100, 100])),
     "diverge: a text cell of a range that reads as a number is a flow", "A1='100;A2=TRUE"),
    ('=NPV(0.1,"x")', "error", "#VALUE!"),
    ("=NPV(A1:A4,0)", "number", num(npv(0.1, [100, 200, 300, 0])), "", "A1=0.1;A2=100;A3=200;A4=300"),
    ("=NPV(0.1,{100,200,300})", "number", num(npv(0.1, [100, 200, 300]))),
    ("=NPV(0,100,200)", "number", "300.0"),
    ("=NPV(-0.5,100)", "number", "200.0"),
    ("=NPV(-1,100)", "error", "#DIV/0!"),
    ("=NPV(0.1)", "error", "#ARG!", ARG),
    ("=NPV(0.1,#N/A,100)", "error", "#N/A"),
    ("=NPV(0.1,A1:A2)", "error", "#DIV/0!", "", "A1=5;A2==1/0"),
    ("=NPV(1E-12,100,200)", "number", num(npv(1e-12, [100, 200]))),
    (f"=XNPV(0.1,{{-1000,500,600}},{{{J1_20},{J1_21},{S(2022,1,1)}}})", "number",
     num(xnpv(0.1, [-1000, 500, 600], [J1_20, J1_21, S(2022, 1, 1)]))),
    ("=XNPV(0.09,A1:A5,B1:B5)", "number", num(xnpv(0.09, FLOWS5, DATES5)), "",
     ";".join(f"A{i+1}={v};B{i+1}={d}" for i, (v, d) in enumerate(zip(FLOWS5, DATES5)))),
    (f"=XNPV(0.1,{{-1000,500,600}},{{{J1_20},{J1_21}}})", "error", "#NUM!"),
    ("=XNPV(0.1,A1:A3,B1:B3)", "number", num(xnpv(0.1, [-1000, 600], [J1_20, S(2022, 1, 1)])), "",
     f"A1=-1000;A2=500;A3=600;B1={J1_20};B3={S(2022,1,1)}"),
    (f"=XNPV(A9,{{-1000,500}},{{{J1_20},{J1_21}}})", "error", "#NUM!"),
    (f"=XNPV(TRUE,{{-1000,500}},{{{J1_20},{J1_21}}})", "error", "#VALUE!"),
    (f'=XNPV("0.1",{{-1000,500}},{{{J1_20},{J1_21}}})', "number", num(xnpv(0.1, [-1000, 500], [J1_20, J1_21]))),
    (f"=XNPV(0,{{-1000,500}},{{{J1_20},{J1_21}}})", "number", "-500.0"),
    (f"=XNPV(-0.5,{{-1000,500}},{{{J1_20},{J1_21}}})", "number", num(xnpv(-0.5, [-1000, 500], [J1_20, J1_21]))),
    (f"=XNPV(0.1,{{-1000,500}},{{{J1_21},{J1_20}}})", "number", num(xnpv(0.1, [-1000, 500], [J1_21, J1_20])),
     "diverge: a date before the first is discounted backwards"),
    (f"=XNPV(0.1,{{-1000,500}},{{{J1_20}.8,{J1_21}.2}})", "number", num(xnpv(0.1, [-1000, 500], [J1_20, J1_21]))),
    (f"=XNPV(#N/A,{{-1000,500}},{{{J1_20},{J1_21}}})", "error", "#N/A"),
    (f"=XNPV(0.1,{{-1000,500}},{{\"x\",{J1_21}}})", "error", "#VALUE!"),
    # IRR
    ("=IRR({-100,110})", "number", "0.1", "", "", "1e-9"),
    ("=IRR(A1:A3)", "number", num(irr([-100, 50, 60])), "", V3, "1e-9"),
    ("=IRR({100,200})", "error", "#NUM!"),
    ("=IRR({-100,-200})", "error", "#NUM!"),
    ("=IRR(A1:A1)", "error", "#NUM!", "", "A1=-100"),
    ("=IRR(A1)", "error", "#NUM!", "", "A1=-100"),
    ("=IRR(5)", "error", "#VALUE!"),
    ("=IRR(#N/A)", "error", "#N/A"),
    ("=IRR(A1:A3,-1)", "error", "#VALUE!", "", V3),
    ('=IRR(A1:A3,"x")', "error", "#NAME?", "", V3),
    ('=IRR(A1:A3,"0.2")', "number", num(irr([-100, 50, 60])), "", V3, "1e-9"),
    ("=IRR(A1:A3,0.5)", "number", num(irr([-100, 50, 60])), "", V3, "1e-9"),
    ("=IRR(A1:A4)", "error", "#VALUE!", "", V3 + ";A4=#N/A"),
    ("=IRR(A1:A4)", "number", num(irr([-100, 50, 60])), "", "A1=-100;A3=50;A4=60", "1e-9"),
    ("=IRR(A1:A4)", "number", num(irr([-100, 0, 50, 60])), IRR_TEXT, "A1=-100;A2='7;A3=50;A4=60", "1e-9"),
    ("=IRR(A1:A4)", "number", num(irr([-100, 50, 60])), "", "A1=-100;A2=TRUE;A3=50;A4=60", "1e-9"),
    ("=IRR({-1000,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60,60})",
     "number", num(irr(FLOWS30)), "", "", "1e-9"),
    ("=IRR({-100,300,-250})", "error", "#NUM!"),
    ("=IRR({-100,230,-132})", "number", "0.1", "", "", "1e-9"),
    ("=IRR({-100,230,-132},0.25)", "number", "0.2", "", "", "1e-9"),
    ("=IRR({-100,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1E+30})", "error", "#NUM!", IRR_CAP),
    ("=IRR({-1E+300,1E+300,1E+300})", "error", "#NUM!"),
    ("=IRR({-100,110},A1:A2)", "error", "#VALUE!", "", "A1=0.1;A2=0.2"),
    # XIRR
    (f"=XIRR({{-1000,1100}},{{{J1_20},{S(2020,12,31)}}})", "number", "0.1", "", "", "1e-9"),
    ("=XIRR(A1:A5,B1:B5)", "number", num(xirr(FLOWS5, DATES5)), "",
     ";".join(f"A{i+1}={v};B{i+1}={d}" for i, (v, d) in enumerate(zip(FLOWS5, DATES5))), "1e-9"),
    (f"=XIRR({{-1000,1100}},{{{J1_20},{S(2019,12,31)}}})", "error", "#NUM!"),
    (f"=XIRR({{-1000,500,600}},{{{J1_20},{J1_21}}})", "error", "#NUM!"),
    (f"=XIRR({{1000,1100}},{{{J1_20},{J1_21}}})", "error", "#NUM!"),
    (f"=XIRR({{-1000,\"x\"}},{{{J1_20},{J1_21}}})", "error", "#N/A"),
    (f"=XIRR({{-1000,1100}},{{{J1_20},\"x\"}})", "error", "#N/A"),
    (f"=XIRR({{-1000,TRUE}},{{{J1_20},{J1_21}}})", "error", "#VALUE!"),
    (f"=XIRR(-1000,{{{J1_20},{J1_21}}})", "error", "#N/A"),
    (f"=XIRR({{-1000,1100}},{J1_20})", "error", "#N/A"),
    (f"=XIRR(#DIV/0!,{{{J1_20},{J1_21}}})", "error", "#DIV/0!"),
    (f"=XIRR({{-1000,1100}},{{{J1_20},{S(2020,12,31)}}},-1)", "error", "#VALUE!"),
    (f"=XIRR({{-1000,1100}},{{{J1_20},{S(2020,12,31)}}},\"y\")", "error", "#NAME?"),
    (f"=XIRR({{-1000,1100}},{{{J1_20},{S(2020,12,31)}}},0.9)", "number", "0.1", "", "", "1e-9"),
    (f"=XIRR({{-1000,600,600}},{{{J1_20},{J1_21},{J1_21}}})", "number",
     num(xirr([-1000, 600, 600], [J1_20, J1_21, J1_21])), "", "", "1e-9"),
    (f"=XIRR({{-1000,600,600}},{{{J1_20},{J1_21},{S(2020,7,1)}}})", "number",
     num(xirr([-1000, 600, 600], [J1_20, J1_21, S(2020, 7, 1)])), "", "", "1e-9"),
    ("=XIRR(A1:A3,B1:B3)", "number", num(xirr([-1000, 1100], [J1_20, S(2020, 12, 31)])), "",
     f"A1=-1000;A3=1100;B1={J1_20};B3={S(2020,12,31)}", "1e-9"),
    (f"=XIRR({{-1000,1100}},{{{J1_20}.6,{S(2020,12,31)}.1}})", "number", "0.1", "", "", "1e-9"),
]


def coupon_dates(settle, maturity, freq):
    """The schedule by walking back from maturity, as a reference."""
    s = datetime.date(1899, 12, 30) + datetime.timedelta(days=settle)
    m = datetime.date(1899, 12, 30) + datetime.timedelta(days=maturity)
    y, mo, n = m.year, m.month, 0
    while (y, mo, min(m.day, calendar.monthrange(y, mo)[1])) > (s.year, s.month, s.day):
        mo -= 12 // freq
        if mo < 1:
            mo += 12
            y -= 1
        n += 1

    def made(y, mo):
        return S(y, mo, min(m.day, calendar.monthrange(y, mo)[1]))
    ny, nmo = y, mo + 12 // freq
    if nmo > 12:
        nmo -= 12
        ny += 1
    return made(y, mo), made(ny, nmo), n


def coupon_rows():
    rows = [
        (f"=COUPNUM({SET},{MAT},2)", "number", "3"),
        (f"=COUPPCD({SET},{MAT},2)", "number", "43845"),
        (f"=COUPNCD({SET},{MAT},2)", "number", "44027"),
        (f"=COUPDAYBS({SET},{MAT},2)", "number", "0"),
        (f"=COUPDAYBS({SET2},{MAT},2,1)", "number", "31"),
        (f"=COUPDAYS({SET2},{MAT},2,1)", "number", "182"),
        (f"=COUPDAYS({SET2},{MAT},2,0)", "number", "180"),
        (f"=COUPDAYS({SET2},{MAT},2,3)", "number", "182.5"),
        (f"=COUPDAYS({SET2},{MAT},2,2)", "number", "180"),
        (f"=COUPDAYS({SET2},{MAT},4,4)", "number", "90"),
        (f"=COUPDAYS({SET2},{MAT},1,3)", "number", "365"),
        (f"=COUPDAYSNC({SET2},{MAT},2,1)", "number", "151"),
        (f"=COUPDAYSNC({SET2},{MAT},2,0)", "number", str(days360((2020, 2, 15), (2020, 7, 15)))),
        (f"=COUPDAYSNC({SET2},{MAT},2,4)", "number", "150"),
        (f"=COUPDAYBS({SET2},{MAT},2,0)", "number", "30"),
        (f"=COUPDAYBS({SET2},{MAT},2,2)", "number", "31"),
        (f"=COUPDAYBS({S(2020,12,20)},{S(2021,6,15)},2,1)", "number", "5"),
        (f"=COUPPCD({S(2021,3,1)},{S(2021,8,31)},2)", "number", str(S(2021, 2, 28))),
        (f"=COUPNCD({S(2021,3,1)},{S(2021,8,31)},2)", "number", str(S(2021, 8, 31))),
        (f"=COUPPCD({S(2020,3,1)},{S(2021,8,31)},2)", "number", str(S(2020, 2, 29))),
        (f"=COUPNCD({S(2021,4,30)},{S(2021,10,31)},4)", "number", str(S(2021, 7, 31))),
        (f"=COUPPCD({S(2021,4,30)},{S(2021,10,31)},4)", "number", str(S(2021, 4, 30))),
        (f"=COUPNUM({S(2021,4,30)},{S(2021,10,31)},4)", "number", "2"),
        (f"=COUPPCD({S(2021,4,29)},{S(2021,10,31)},4)", "number", str(S(2021, 1, 31))),
        (f"=COUPNUM({SET},{MAT},2.5)", "number", "3"),
        (f"=COUPNUM({SET},{MAT},3)", "error", "#NUM!"),
        (f"=COUPNUM({SET},{MAT},0)", "error", "#NUM!"),
        (f"=COUPNUM({SET},{MAT},5)", "error", "#NUM!"),
        (f"=COUPNUM({SET},{MAT},4.5)", "number", "6"),
        (f"=COUPNUM({SET},{MAT},1)", "number", "2"),
        (f"=COUPDAYS({SET2},{MAT},2,4.9)", "number", "180"),
        (f"=COUPDAYS({SET2},{MAT},2,5)", "error", "#NUM!"),
        (f"=COUPDAYS({SET2},{MAT},2,-1)", "error", "#NUM!"),
        (f"=COUPNUM({MAT},{MAT},2)", "error", "#NUM!"),
        (f"=COUPNUM({MAT}.9,{MAT}.1,2)", "error", "#NUM!"),
        (f"=COUPNUM({MAT},{SET},2)", "error", "#NUM!"),
        (f"=COUPNCD({SET2},{MAT}.5,2)", "number", f"{S(2020,7,15)}.5", TIME_OF_DAY),
        (f"=COUPPCD({SET2},{MAT}.25,2)", "number", f"{S(2020,1,15)}.25", TIME_OF_DAY),
        (f"=COUPDAYBS({SET2}.7,{MAT}.25,2,1)", "number", "31"),
        (f"=COUPNUM(1,2958465,1)", "number", "8100"),
        (f"=COUPNCD(1,2958465,1)", "number", str(S(1900, 12, 31))),
        (f"=COUPNUM(1,1E+9,1)", "error", "#NUM!"),
        (f"=COUPNUM(-1,{MAT},2)", "error", "#NUM!"),
        (f"=COUPNUM(#N/A,{MAT},2)", "error", "#N/A"),
        (f"=COUPNUM({SET},{MAT},#DIV/0!)", "error", "#DIV/0!"),
        (f"=COUPNUM(A1,{MAT},2)", "error", "#NUM!", EARLY),
        (f'=COUPNUM("{SET}",{MAT},2)', "number", "3"),
        (f'=COUPNUM("x",{MAT},2)', "error", "#VALUE!"),
        (f"=COUPNUM(A1:A2,{MAT},2)", "error", "#VALUE!", RANGE1, f"A1={SET};A2={SET2}"),
        (f"=COUPNUM(A1,A2,A3,A4)", "number", "3", "", f"A1={SET};A2={MAT};A3=2;A4=1"),
        (f"=COUPNUM(TRUE,{MAT},2)", "error", "#NUM!", EARLY),
        (f"=COUPNUM({S(1900,3,1)},{S(1900,9,1)},2)", "number", "1"),
        (f"=COUPNUM({SET},{MAT})", "error", "#ARG!", ARG),
        (f"=ACCRINTM({J1_20},{J7_20},0.1,1000)", "number", "50"),
        (f"=ACCRINTM({J1_20},{J7_20},0.1,1000,1)", "number", num(100 * 182 / 366)),
        (f"=ACCRINTM({J1_20},{J7_20},0.1,1000,2)", "number", num(100 * 182 / 360)),
        (f"=ACCRINTM({J1_20},{J7_20},0.1,1000,3)", "number", num(100 * 182 / 365)),
        (f"=ACCRINTM({J1_20},{J7_20},0.1,1000,4)", "number", "50"),
        (f"=ACCRINTM({J1_20},{J1_20},0.1,1000)", "number", "0"),
        (f"=ACCRINTM({J1_20},{J7_20},0,1000)", "error", "#NUM!"),
        (f"=ACCRINTM({J1_20},{J7_20},0.1,0)", "error", "#NUM!"),
        (f"=ACCRINTM({J1_20},{J7_20},0.1,-5)", "error", "#NUM!"),
        (f"=ACCRINTM({J7_20},{J1_20},0.1,1000)", "error", "#NUM!"),
        (f"=ACCRINTM({J1_20},{J7_20},0.1,1000,5)", "error", "#NUM!"),
        (f"=ACCRINTM({J1_20},{J7_20},0.1,)", "number", "50"),
        (f"=ACCRINTM({J1_20},{J7_20},#N/A,1000)", "error", "#N/A"),
        (f'=ACCRINTM({J1_20},{J7_20},"0.1",1000)', "number", "50"),
        (f"=ACCRINTM({J1_20},{J7_20},1E-12,1000)", "number", "5e-10"),
        (f"=ACCRINTM({J1_20},{J7_20},0.1)", "error", "#ARG!", ARG),
    ]
    # Schedules against the walk above: month ends, 29 February, every
    # frequency, settlements on, before and after a coupon date.
    for settle, maturity in [((2020, 2, 29), (2024, 8, 31)), ((2019, 11, 30), (2022, 2, 28)),
                             ((2020, 5, 31), (2030, 11, 30)), ((2020, 8, 14), (2020, 8, 15)),
                             ((2000, 2, 29), (2040, 2, 29))]:
        s, m = S(*settle), S(*maturity)
        for freq in (1, 2, 4):
            previous, following, count = coupon_dates(s, m, freq)
            rows.append((f"=COUPPCD({s},{m},{freq})", "number", str(previous)))
            rows.append((f"=COUPNCD({s},{m},{freq})", "number", str(following)))
            rows.append((f"=COUPNUM({s},{m},{freq})", "number", str(count)))
            rows.append((f"=COUPDAYS({s},{m},{freq},1)", "number", str(following - previous)))
    return rows


COUPON = coupon_rows()

# The 1904 system: serials count from 1 January 1904.
F1, F7 = S(2020, 1, 1, 1904), S(2020, 7, 1, 1904)
FINANCE1904 = [
    (f"=YEARFRAC({F1},{F7},1)", "number", num(182 / 366)),
    (f"=DAYS360({S(2019,2,28,1904)},{S(2020,2,28,1904)})", "number", "358"),
    (f"=COUPPCD({S(2020,2,15,1904)},{S(2021,7,15,1904)},2)", "number", str(S(2020, 1, 15, 1904)),
     "diverge: coupon dates are serials of the workbook's date system"),
    (f"=COUPDAYBS({S(2020,2,15,1904)},{S(2021,7,15,1904)},2,1)", "number", "31"),
    (f"=ACCRINTM({F1},{F7},0.1,1000,1)", "number", num(100 * 182 / 366)),
    (f"=XIRR({{-1000,1100}},{{{F1},{S(2020,12,31,1904)}}})", "number", "0.1", "", "", "1e-9"),
]

FUNCTION_GROUPS = {
    "daycount": DAYCOUNT,
    "annuity": ANNUITY,
    "cashflow": CASHFLOW,
    "coupon": COUPON,
    "finance1904": FINANCE1904,
}
genformula.GROUP_OPTIONS["finance1904"] = "1904"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default="tests/Spreadsheet/data/function_cases_finance.csv")
    parser.add_argument("--check")
    parser.add_argument("--no-peers", action="store_true")
    args = parser.parse_args()
    rows = genformula.load_cases(FUNCTION_GROUPS)
    cases = [case for group in FUNCTION_GROUPS.values() for case in group]
    for row, case in zip(rows, cases):
        if len(case) > 5:
            row["tolerance"] = case[5]
    if not args.no_peers:
        with tempfile.TemporaryDirectory() as work:
            genformula.run_peers(rows, work)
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
        writer = csv.DictWriter(handle, fieldnames=genformula.FIELDS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())

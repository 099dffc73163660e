#!/usr/bin/python3
"""Conditional-format cases checked against openpyxl and independent math.

Writes a fixture workbook with openpyxl's conditional-formatting API over
generated values, reads the rules back with openpyxl from it and from the
corpus's workbooks with conditional formats, and writes cf_openpyxl.json:
per sheet, the cell values, the rules in engine codes and the results
computed here (numpy's linear percentile, statistics.mean), kind by kind in
priority order. Expectations this script cannot work out (formulas it does
not evaluate, theme colours) are left out.

Usage: cf_openpyxl_gen.py SHARED_DIR OUT_DIR
"""

import datetime
import json
import math
import os
import statistics
import sys

import numpy
import openpyxl
from openpyxl.formatting.rule import (CellIsRule, ColorScaleRule, DataBarRule, FormulaRule, IconSetRule, Rule)
from openpyxl.styles import Font, PatternFill
from openpyxl.styles.differential import DifferentialStyle

RULE_TYPES = ["aboveAverage", "beginsWith", "cellIs", "colorScale", "containsBlanks", "containsErrors",
              "containsText", "dataBar", "duplicateValues", "endsWith", "expression", "iconSet",
              "notContainsBlanks", "notContainsErrors", "notContainsText", "timePeriod", "top10", "uniqueValues"]
OPERATORS = ["beginsWith", "between", "containsText", "endsWith", "equal", "greaterThan", "greaterThanOrEqual",
             "lessThan", "lessThanOrEqual", "notBetween", "notContains", "notEqual"]
CFVO_TYPES = ["formula", "max", "min", "num", "percent", "percentile", "autoMin", "autoMax"]
ICON_SETS = ["NoIcons", "3Arrows", "3ArrowsGray", "3Flags", "3TrafficLights1", "3TrafficLights2", "3Signs",
             "3Symbols", "3Symbols2", "4Arrows", "4ArrowsGray", "4RedToBlack", "4Rating", "4TrafficLights",
             "5Arrows", "5ArrowsGray", "5Rating", "5Quarters", "3Stars", "3Triangles", "5Boxes"]
NO_COLOR = 0xFFFFFF00

RED = "FFFF0000"
GREEN = "FF00FF00"


def write_fixture(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Rules"
    values = [((i * 37) % 101) - 20 for i in range(20)]
    texts = ["a", "A", "a", "b", "ab", "abab", "", "x", "1", "b"]
    columns = 16
    for c in range(columns):
        for r, v in enumerate(values):
            ws.cell(row=r + 1, column=c + 1, value=v)
    for r, t in enumerate(texts):
        ws.cell(row=r + 1, column=columns + 1, value=(t if t else None))
        ws.cell(row=r + 1, column=columns + 2, value=(t if t else None))
        ws.cell(row=r + 1, column=columns + 3, value=(t if t else None))
    ws.cell(row=9, column=columns + 2, value=1)  # the number 1 beside the text 1
    ws.cell(row=4, column=columns + 3, value="=1/0")
    red = PatternFill(start_color=RED, end_color=RED, fill_type="solid")
    green = PatternFill(start_color=GREEN, end_color=GREEN, fill_type="solid")
    bold = Font(bold=True)

    def col(c):
        return openpyxl.utils.get_column_letter(c + 1)

    def rng(c, n=20):
        return "%s1:%s%d" % (col(c), col(c), n)

    cf = ws.conditional_formatting
    cf.add(rng(0), CellIsRule(operator="greaterThan", formula=["10"], fill=red))
    cf.add(rng(1), CellIsRule(operator="between", formula=["0", "30"], font=bold))
    cf.add(rng(2), FormulaRule(formula=["C1>50"], fill=green))
    cf.add(rng(3), ColorScaleRule(start_type="min", start_color=RED, end_type="max", end_color=GREEN))
    cf.add(rng(4), ColorScaleRule(start_type="min", start_color=RED, mid_type="percentile", mid_value=50,
                                  mid_color="FF0000FF", end_type="max", end_color=GREEN))
    cf.add(rng(5), ColorScaleRule(start_type="num", start_value=0, start_color=RED, end_type="percentile",
                                  end_value=90, end_color=GREEN))
    cf.add(rng(6), DataBarRule(start_type="min", end_type="max", color="FF638EC6"))
    cf.add(rng(7), IconSetRule("3Arrows", "percent", [0, 33, 67]))
    cf.add(rng(8), Rule(type="top10", rank=3, dxf=DifferentialStyle(fill=red)))
    cf.add(rng(9), Rule(type="top10", rank=20, percent=True, dxf=DifferentialStyle(fill=red)))
    cf.add(rng(10), Rule(type="top10", rank=2, bottom=True, dxf=DifferentialStyle(fill=red)))
    cf.add(rng(11), Rule(type="top10", rank=10, percent=True, bottom=True, dxf=DifferentialStyle(fill=red)))
    cf.add(rng(12), Rule(type="aboveAverage", dxf=DifferentialStyle(fill=red)))
    cf.add(rng(13), Rule(type="aboveAverage", aboveAverage=False, dxf=DifferentialStyle(fill=red)))
    cf.add(rng(14), IconSetRule("5Arrows", "percentile", [0, 20, 40, 60, 80], reverse=True))
    cf.add(rng(15), DataBarRule(start_type="num", start_value=0, end_type="percentile", end_value=80,
                                color="FF638EC6"))
    tc = columns
    cf.add(rng(tc, 10), Rule(type="duplicateValues", dxf=DifferentialStyle(fill=red)))
    cf.add(rng(tc + 1, 10), Rule(type="uniqueValues", dxf=DifferentialStyle(fill=red)))
    cf.add(rng(tc + 2, 10), Rule(type="containsText", operator="containsText", text="a",
                                 formula=['NOT(ISERROR(SEARCH("a",%s1)))' % col(tc + 2)],
                                 dxf=DifferentialStyle(fill=red)))
    cf.add(rng(tc + 2, 10), Rule(type="containsBlanks", formula=["LEN(TRIM(%s1))=0" % col(tc + 2)],
                                 dxf=DifferentialStyle(fill=green)))
    cf.add(rng(tc + 2, 10), Rule(type="containsErrors", formula=["ISERROR(%s1)" % col(tc + 2)],
                                 dxf=DifferentialStyle(font=bold)))
    wb.save(path)


def color_code(color):
    """Engine RGBA of an explicit colour; None for theme, indexed or none."""
    if color is None or getattr(color, "type", "rgb") != "rgb" or not isinstance(color.rgb, str):
        return None
    argb = color.rgb
    if len(argb) == 6:
        argb = "FF" + argb
    value = int(argb, 16)
    return ((value & 0xFFFFFF) << 8) | (value >> 24)


def dxf_of(rule):
    dxf = rule.dxf
    if dxf is None:
        return None
    out = {}
    if dxf.fill is not None:
        fill = dxf.fill
        colour = None
        for candidate in (getattr(fill, "bgColor", None), getattr(fill, "fgColor", None)):
            if candidate is not None and getattr(candidate, "rgb", None) not in (None, "00000000"):
                colour = candidate
                break
        out["fill"] = color_code(colour) if colour is not None else None
        out["hasFill"] = True
    if dxf.font is not None:
        if dxf.font.b is not None:
            out["bold"] = bool(dxf.font.b)
        if dxf.font.i is not None:
            out["italic"] = bool(dxf.font.i)
        if dxf.font.color is not None:
            out["text"] = color_code(dxf.font.color)
    return out


def cfvo_of(cfvo):
    kind = CFVO_TYPES.index(cfvo.type) + 1 if cfvo.type in CFVO_TYPES else 0
    val = cfvo.val
    if isinstance(val, float) and val.is_integer():
        val = int(val)
    return {"type": kind, "val": "" if val is None else str(val), "gte": cfvo.gte is not False}


def rule_of(rule, ranges):
    out = {"priority": int(rule.priority), "type": 1 << RULE_TYPES.index(rule.type), "typeName": rule.type,
           "ranges": ranges, "formulas": [str(f) for f in (rule.formula or [])]}
    if rule.operator in OPERATORS:
        out["operator"] = OPERATORS.index(rule.operator) + 1
    elif rule.type in ("cellIs", "beginsWith", "endsWith", "containsText", "notContainsText"):
        out["operator"] = 1
    if rule.text is not None:
        out["text"] = rule.text
    if rule.type == "top10":
        out["rank"] = int(rule.rank or 0)
        out["percent"] = bool(rule.percent)
        out["bottom"] = bool(rule.bottom)
    if rule.type == "aboveAverage":
        out["above"] = rule.aboveAverage is not False
        out["plain"] = not rule.stdDev and not rule.equalAverage
    dxf = dxf_of(rule)
    if dxf is not None:
        out["dxf"] = dxf
    if rule.colorScale is not None:
        out["cfvo"] = [cfvo_of(v) for v in rule.colorScale.cfvo]
        out["colors"] = [color_code(c) for c in rule.colorScale.color]
    if rule.dataBar is not None:
        out["cfvo"] = [cfvo_of(v) for v in rule.dataBar.cfvo]
        out["colors"] = [color_code(rule.dataBar.color)]
        out["showValue"] = rule.dataBar.showValue is not False
    if rule.iconSet is not None:
        name = rule.iconSet.iconSet or "3TrafficLights1"
        out["iconSet"] = ICON_SETS.index(name) if name in ICON_SETS else 4
        out["cfvo"] = [cfvo_of(v) for v in rule.iconSet.cfvo]
        out["reverse"] = bool(rule.iconSet.reverse)
        out["showValue"] = rule.iconSet.showValue is not False
    return out


def cell_of(value):
    if value is None:
        return None
    if isinstance(value, bool):
        return ["b", "TRUE" if value else "FALSE"]
    if isinstance(value, (int, float)):
        return ["n", repr(float(value))]
    if isinstance(value, datetime.datetime):
        delta = value - datetime.datetime(1899, 12, 30)
        return ["n", repr(delta.days + delta.seconds / 86400.0)]
    if isinstance(value, datetime.date):
        return ["n", repr(float((value - datetime.date(1899, 12, 30)).days))]
    text = str(value)
    if text.startswith("#") and text.endswith(("!", "?", "A")):
        return ["e", text]
    if text.startswith("="):
        return ["f", text]
    return ["s", text]


# ---- Independent evaluation of what each rule gives a cell


def number_text(v):
    text = "%.15g" % v
    return text


class Sheet:
    def __init__(self, cells):
        self.cells = {}
        for col, row, kind, text in cells:
            self.cells[(col, row)] = (kind, text)

    def number(self, col, row):
        kind, text = self.cells.get((col, row), (None, None))
        return float(text) if kind == "n" else None

    def text(self, col, row):
        kind, text = self.cells.get((col, row), (None, None))
        if kind is None:
            return None
        if kind == "n":
            return number_text(float(text))
        return text

    def numbers(self, ranges):
        out = []
        for c1, r1, c2, r2 in ranges:
            for (col, row), _ in self.cells.items():
                if c1 <= col <= c2 and r1 <= row <= r2:
                    v = self.number(col, row)
                    if v is not None:
                        out.append(v)
        return out


def percentile(values, p):
    if not values:
        return 0.0
    return float(numpy.percentile(values, min(max(p, 0.0), 100.0), method="linear"))


def mix(low_color, high_color, value, low, high):
    if high == low:
        return low_color
    value = min(max(value, low), high)
    out = 0
    for shift in (24, 16, 8, 0):
        a = (low_color >> shift) & 0xFF
        b = (high_color >> shift) & 0xFF
        channel = (a * (high - value) + b * (value - low)) / (high - low)
        out |= int(math.floor(channel + 0.5)) << shift
    return out


def leading_number(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def threshold_value(sheet, values, cfvo, low, high, percentile_as_number):
    kind, val = cfvo["type"], cfvo["val"]
    if kind in (1, 4):
        return leading_number(val)
    if kind == 2:
        return high
    if kind == 3:
        return low
    if kind == 5:
        q = leading_number(val)
        return None if q is None else low + (high - low) * q / 100
    if kind == 6:
        q = leading_number(val)
        return None if q is None else percentile(values, q)
    return None


def holds(sheet, rule, col, row):
    """True or False when this script can judge the rule, None otherwise."""
    t = rule["typeName"]
    kind, text = sheet.cells.get((col, row), (None, None))
    value = sheet.number(col, row)
    if t == "cellIs":
        ops = rule.get("operator")
        f = rule["formulas"]
        a = leading_number(f[0]) if f else None
        b = leading_number(f[1]) if len(f) > 1 else None
        if a is None or (ops in (2, 10) and b is None):
            return None
        if value is None:
            return False
        return {2: a <= value <= (b or 0), 10: value < a or value > (b or 0), 5: value == a, 12: value != a,
                6: value > a, 7: value >= a, 8: value < a, 9: value <= a}.get(ops)
    if t in ("containsText", "notContainsText", "beginsWith", "endsWith"):
        operand = rule.get("text")
        if operand is None:
            return None
        own = sheet.text(col, row)
        if own is None:
            return False
        found = operand != "" and operand in own
        return {"containsText": found, "notContainsText": not found,
                "beginsWith": operand != "" and own.startswith(operand),
                "endsWith": found and own.endswith(operand)}[t]
    if t in ("containsBlanks", "notContainsBlanks"):
        blank = kind is None or sheet.text(col, row) == ""
        return blank if t == "containsBlanks" else not blank
    if t in ("containsErrors", "notContainsErrors"):
        return (kind == "e") == (t == "containsErrors")
    if t == "top10":
        values = sorted(sheet.numbers(rule["ranges"]))
        if not values or value is None:
            return False
        n, rank = len(values), rule["rank"]
        if rule["percent"]:
            k = n * rank // 100
            index = 0 if k == 0 else k - 1
        else:
            if rank == 0:
                return False
            index = min(rank, n) - 1
        index = min(index, n - 1)
        threshold = values[index] if rule["bottom"] else values[n - 1 - index]
        return value <= threshold if rule["bottom"] else value >= threshold
    if t == "aboveAverage":
        if not rule.get("plain", True):
            return None
        values = sheet.numbers(rule["ranges"])
        if not values or value is None:
            return False
        mean = statistics.mean(values)
        return value > mean if rule["above"] else value < mean
    if t in ("duplicateValues", "uniqueValues"):
        if kind is None:
            return t == "uniqueValues"
        own = sheet.text(col, row)
        count = 0
        for c1, r1, c2, r2 in rule["ranges"]:
            for (c, r), _ in sheet.cells.items():
                if c1 <= c <= c2 and r1 <= r <= r2 and sheet.text(c, r) == own:
                    count += 1
        return (count > 1) == (t == "duplicateValues")
    return None


def covers(rule, col, row):
    return any(c1 <= col <= c2 and r1 <= row <= r2 for c1, r1, c2, r2 in rule["ranges"])


def expected_fill(sheet, rules, col, row):
    """(known, colour or None)."""
    for rule in rules:
        if rule["typeName"] in ("dataBar", "iconSet") or not covers(rule, col, row):
            continue
        if rule["typeName"] == "colorScale":
            value = sheet.number(col, row)
            colors = rule["colors"]
            if value is None:
                return True, None
            if any(c is None for c in colors) or len(colors) < 2:
                return False, None
            values = sheet.numbers(rule["ranges"])
            low, high = (min(values), max(values)) if values else (0.0, 0.0)
            points = [threshold_value(sheet, values, v, low, high, False) for v in rule["cfvo"]]
            if any(p is None for p in points):
                return False, None
            if len(points) == 3:
                if value < points[1]:
                    return True, mix(colors[0], colors[1], value, points[0], points[1])
                return True, mix(colors[1], colors[2], value, points[1], points[2])
            return True, mix(colors[0], colors[1], value, points[0], points[-1])
        dxf = rule.get("dxf") or {}
        if dxf.get("fill", None) is None and not dxf.get("hasFill"):
            continue
        judged = holds(sheet, rule, col, row)
        if judged is None:
            return False, None
        if judged:
            return (dxf.get("fill") is not None), dxf.get("fill")
    return True, None


def expected_bold(sheet, rules, col, row):
    for rule in rules:
        if rule["typeName"] in ("dataBar", "iconSet", "colorScale") or not covers(rule, col, row):
            continue
        dxf = rule.get("dxf") or {}
        if "bold" not in dxf:
            continue
        judged = holds(sheet, rule, col, row)
        if judged is None:
            return False, None
        if judged:
            return True, dxf["bold"]
    return True, None


def expected_icon(sheet, rules, col, row):
    for rule in rules:
        if rule["typeName"] != "iconSet" or not covers(rule, col, row):
            continue
        value = sheet.number(col, row)
        if value is None:
            return True, None
        values = sheet.numbers(rule["ranges"])
        low, high = (min(values), max(values)) if values else (0.0, 0.0)
        pct = 0.0 if high == low else (value - low) * 100 / (high - low)
        index = 0
        for k, cfvo in enumerate(rule["cfvo"]):
            t = leading_number(cfvo["val"])
            if cfvo["type"] in (1, 4):
                if t is None:
                    return False, None
                compared = value
            elif cfvo["type"] == 5:
                if t is None:
                    return False, None
                compared = pct
            elif cfvo["type"] == 6:
                if t is None:
                    return False, None
                compared, t = value, percentile(values, t)
            else:
                continue
            if (compared >= t) if cfvo["gte"] else (compared > t):
                index = k
        if rule["reverse"]:
            index = len(rule["cfvo"]) - 1 - index
        return True, [rule["iconSet"], index]
    return True, None


def expected_bar(sheet, rules, col, row):
    for rule in rules:
        if rule["typeName"] != "dataBar" or not covers(rule, col, row):
            continue
        value = sheet.number(col, row)
        if value is None:
            return True, None
        values = sheet.numbers(rule["ranges"])
        low, high = (min(values), max(values)) if values else (0.0, 0.0)
        lower = threshold_value(sheet, values, rule["cfvo"][0], low, high, True)
        upper = threshold_value(sheet, values, rule["cfvo"][1], low, high, True)
        if lower is None or upper is None:
            return False, None
        span = upper - lower
        fraction = 0.0 if span == 0 else (value - lower) / span
        return True, min(max(fraction, 0.0), 1.0)
    return True, None


def sheet_entry(label, ws, values_ws):
    cells = []
    for row in values_ws.iter_rows():
        for cell in row:
            value = cell_of(cell.value)
            if value is not None:
                cells.append([cell.column - 1, cell.row - 1] + value)
    rules = []
    for cf in ws.conditional_formatting:
        ranges = [[r.min_col - 1, r.min_row - 1, r.max_col - 1, r.max_row - 1] for r in cf.sqref.ranges]
        for rule in cf.rules:
            if rule.type in RULE_TYPES:
                rules.append(rule_of(rule, ranges))
    rules.sort(key=lambda r: r["priority"])
    sheet = Sheet([c for c in cells if c[2] != "f"])
    expected = []
    positions = set()
    for rule in rules:
        for c1, r1, c2, r2 in rule["ranges"]:
            for (col, row) in list(sheet.cells.keys()):
                if c1 <= col <= c2 and r1 <= row <= r2:
                    positions.add((col, row))
    for col, row in sorted(positions):
        entry = {"col": col, "row": row}
        known, fill = expected_fill(sheet, rules, col, row)
        if known:
            entry["fill"] = NO_COLOR if fill is None else fill
        known, bold = expected_bold(sheet, rules, col, row)
        if known and bold is not None:
            entry["bold"] = bold
        known, icon = expected_icon(sheet, rules, col, row)
        if known:
            entry["icon"] = icon
        known, bar = expected_bar(sheet, rules, col, row)
        if known:
            entry["bar"] = bar
        expected.append(entry)
    return {"source": label, "cells": cells, "rules": rules, "expected": expected}


def main():
    shared, out_dir = sys.argv[1], sys.argv[2]
    fixture = os.path.join(out_dir, "cf_openpyxl_fixture.xlsx")
    write_fixture(fixture)
    sources = [("fixture", fixture)]
    for name in ("ConditionalFormattingSamples.xlsx", "NewStyleConditionalFormattings.xlsx",
                 "WithConditionalFormatting.xlsx"):
        sources.append((name, os.path.join(shared, "corpus", "poi", "spreadsheet", name)))
    sources.append(("gen-xlsx-openpyxl.xlsx", os.path.join(shared, "corpus", "generated", "gen-xlsx-openpyxl.xlsx")))
    sheets = []
    for label, path in sources:
        rules_book = openpyxl.load_workbook(path)
        values_book = openpyxl.load_workbook(path, data_only=True)
        for ws in rules_book.worksheets:
            if not ws.conditional_formatting:
                continue
            entry = sheet_entry(label + "!" + ws.title, ws, values_book[ws.title])
            if label == "fixture":
                # The fixture's formula cell has no cached value: an error.
                entry["cells"] = [c if c[2] != "f" else c[:2] + ["e", "#DIV/0!"] for c in entry["cells"]]
                entry = sheet_entry_from_cells(entry)
            sheets.append(entry)
    with open(os.path.join(out_dir, "cf_openpyxl.json"), "w") as out:
        json.dump({"generator": "cf_openpyxl_gen.py", "openpyxl": openpyxl.__version__, "sheets": sheets}, out,
                  indent=0, sort_keys=True)
        out.write("\n")


def sheet_entry_from_cells(entry):
    sheet = Sheet(entry["cells"])
    rules = entry["rules"]
    for item in entry["expected"]:
        col, row = item["col"], item["row"]
        known, fill = expected_fill(sheet, rules, col, row)
        item.pop("fill", None)
        if known:
            item["fill"] = NO_COLOR if fill is None else fill
        known, bold = expected_bold(sheet, rules, col, row)
        item.pop("bold", None)
        if known and bold is not None:
            item["bold"] = bold
    # Positions of error cells join the expectations.
    present = {(i["col"], i["row"]) for i in entry["expected"]}
    for col, row, kind, _ in entry["cells"]:
        if kind == "e" and (col, row) not in present and any(covers(r, col, row) for r in rules):
            known, fill = expected_fill(sheet, rules, col, row)
            item = {"col": col, "row": row}
            if known:
                item["fill"] = NO_COLOR if fill is None else fill
            known, bold = expected_bold(sheet, rules, col, row)
            if known and bold is not None:
                item["bold"] = bold
            entry["expected"].append(item)
    return entry


if __name__ == "__main__":
    main()

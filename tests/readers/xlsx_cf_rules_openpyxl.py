#!/usr/bin/python3
# kelmo-check
"""Conditional-format rules as the XLSX road reads them (kelmo_xlsx_records
--rules) against openpyxl's ws.conditional_formatting over every unencrypted
corpus workbook with conditional formats, attribute by attribute: sqref,
type, priority, dxfId, operator, stopIfTrue, text, rank, percent, bottom,
aboveAverage, formulas, and the value objects and colours of colour scales,
data bars and icon sets. openpyxl merges blocks of one sqref, so rules are
matched as a multiset per sheet.
"""

import kelmo_check as kc
kc.need_modules('openpyxl')
import csv
import json
import os
import re
import subprocess
import sys
import warnings
import zipfile

import openpyxl

# The schema's enumerations in their alphabetical order; our codes count
# from 1 in that order (0: absent or unknown).
TYPES = ["aboveAverage", "beginsWith", "cellIs", "colorScale", "containsBlanks", "containsErrors", "containsText",
         "dataBar", "duplicateValues", "endsWith", "expression", "iconSet", "notContainsBlanks",
         "notContainsErrors", "notContainsText", "timePeriod", "top10", "uniqueValues"]
OPERATORS = ["beginsWith", "between", "containsText", "endsWith", "equal", "greaterThan", "greaterThanOrEqual",
             "lessThan", "lessThanOrEqual", "notBetween", "notContains", "notEqual"]
CFVO_TYPES = ["formula", "max", "min", "num", "percent", "percentile", "autoMin", "autoMax"]
ICON_SETS = ["3Arrows", "3ArrowsGray", "3Flags", "3TrafficLights1", "3TrafficLights2", "3Signs", "3Symbols",
             "3Symbols2", "4Arrows", "4ArrowsGray", "4RedToBlack", "4Rating", "4TrafficLights", "5Arrows",
             "5ArrowsGray", "5Rating", "5Quarters", "3Stars", "3Triangles", "5Boxes"]


def code(table, name):
    return table.index(name) + 1 if name in table else 0


def workbooks(corpus):
    with open(os.path.join(corpus, "MANIFEST.tsv"), newline="", encoding="utf-8") as handle:
        for row in csv.reader(handle, delimiter="\t"):
            if len(row) > 3 and row[1] in ("xlsx", "xlsm") and row[3] == "no":
                path = os.path.join(corpus, row[0])
                try:
                    with zipfile.ZipFile(path) as archive:
                        if any(n.startswith("xl/worksheets/") and b"<conditionalFormatting" in archive.read(n)
                               for n in archive.namelist() if n.endswith(".xml")):
                            yield path
                except (OSError, zipfile.BadZipFile, KeyError):
                    continue


def value(text):
    """A threshold's value: numbers compare as numbers."""
    if text is None:
        return None
    try:
        return float(text)
    except (TypeError, ValueError):
        return str(text)


def value_objects(objects):
    return tuple((code(CFVO_TYPES, o.type), value(o.val), True if o.gte is None else bool(o.gte)) for o in objects)


def our_value_objects(objects):
    return tuple((o["type"], value(o["val"]), o["gte"]) for o in objects)


def colour(c):
    """What a colour says: its rgb (no alpha), theme or index, with tint."""
    if c is None:
        return None
    tint = round(float(c.tint or 0), 9)
    if c.type == "rgb" and isinstance(c.rgb, str):
        return ("rgb", c.rgb[-6:].upper(), tint)
    if c.type == "theme":
        return ("theme", int(c.theme), tint)
    if c.type == "indexed":
        return ("indexed", int(c.indexed), tint)
    return None


def our_colour(c, theirs):
    if c is None:
        return None
    tint = round(float(c["tint"]), 9)
    if theirs is not None and theirs[0] == "rgb":
        return ("rgb", c["rgba"][:6], tint)
    if theirs is not None and theirs[0] == "theme":
        return ("theme", c["theme"], tint)
    if theirs is not None and theirs[0] == "indexed":
        return ("indexed", c["indexed"], tint)
    return None


def sqref_key(text):
    return " ".join(sorted(str(text).replace("$", "").split()))


def theirs_key(ws, sqref, rule):
    key = {
        "sheet": ws.title, "sqref": sqref_key(sqref), "type": code(TYPES, rule.type),
        "priority": -1 if rule.priority is None else int(rule.priority),
        "dxfId": None if rule.dxfId is None else int(rule.dxfId),
        "operator": code(OPERATORS, rule.operator), "stopIfTrue": bool(rule.stopIfTrue),
        "text": rule.text, "rank": None if rule.rank is None else int(rule.rank),
        "percent": bool(rule.percent), "bottom": bool(rule.bottom),
        "aboveAverage": True if rule.aboveAverage is None else bool(rule.aboveAverage),
        "formulas": tuple(rule.formula or ()),
    }
    if rule.colorScale is not None:
        colours = tuple(colour(c) for c in rule.colorScale.color)
        key["colorScale"] = (value_objects(rule.colorScale.cfvo), colours)
    if rule.dataBar is not None:
        bar = rule.dataBar
        key["dataBar"] = (value_objects(bar.cfvo), colour(bar.color), bar.minLength, bar.maxLength,
                          True if bar.showValue is None else bool(bar.showValue))
    if rule.iconSet is not None:
        icons = rule.iconSet
        key["iconSet"] = (value_objects(icons.cfvo), code(ICON_SETS, icons.iconSet or "3TrafficLights1"),
                          bool(icons.reverse), True if icons.showValue is None else bool(icons.showValue),
                          True if icons.percent is None else bool(icons.percent))
    return key


def ours_key(line, theirs):
    key = {name: line[name] for name in ("sheet", "type", "priority", "dxfId", "operator", "stopIfTrue", "text",
                                         "rank", "percent", "bottom", "aboveAverage")}
    key["sqref"] = sqref_key(line["sqref"])
    key["formulas"] = tuple(line["formulas"])
    if "colorScale" in line:
        wanted = theirs.get("colorScale", ((), ()))[1]
        colours = tuple(our_colour(c, wanted[i] if i < len(wanted) else None)
                        for i, c in enumerate(line["colorScale"]["colors"]))
        key["colorScale"] = (our_value_objects(line["colorScale"]["cfvo"]), colours)
    if "dataBar" in line:
        bar = line["dataBar"]
        wanted = theirs.get("dataBar", (None, None, None, None))
        key["dataBar"] = (our_value_objects(bar["cfvo"]), our_colour(bar["color"], wanted[1]),
                          bar["minLength"] if wanted[2] is not None else None,
                          bar["maxLength"] if wanted[3] is not None else None, bar["showValue"])
    if "iconSet" in line:
        icons = line["iconSet"]
        key["iconSet"] = (our_value_objects(icons["cfvo"]), icons["set"], icons["reverse"], icons["showValue"],
                          icons["percent"])
    return key


def frozen(key):
    return json.dumps(key, sort_keys=True, default=str)


def main():
    tool, corpus = kc.test_program('kelmo_xlsx_records'), kc.corpus()
    failures, compared, files = [], 0, 0
    warnings.simplefilter("ignore")
    for path in workbooks(corpus):
        try:
            book = openpyxl.load_workbook(path)
        except Exception as error:  # openpyxl refuses some files we read
            print("skipped (openpyxl cannot read it): %s: %s" % (path, error))
            continue
        run = subprocess.run([tool, "--rules", path], capture_output=True, timeout=300)
        if run.returncode != 0:
            failures.append("%s: the rules tool failed" % path)
            continue
        files += 1
        ours = [json.loads(line) for line in run.stdout.decode("utf-8").splitlines()]
        theirs = []
        for ws in book.worksheets:
            for block in ws.conditional_formatting:
                for rule in block.rules:
                    theirs.append(theirs_key(ws, block.sqref, rule))
        # Match each of openpyxl's rules to one of ours with the same
        # sheet, sqref and priority, then compare every attribute.
        pool = list(ours)
        for want in theirs:
            candidates = [i for i, line in enumerate(pool) if line["sheet"] == want["sheet"]
                          and sqref_key(line["sqref"]) == want["sqref"] and line["priority"] == want["priority"]
                          and line["type"] == want["type"]]
            got = None
            for i in candidates:
                if frozen(ours_key(pool[i], want)) == frozen(want):
                    got = i
                    break
            where = "%s!%s!%s p%s" % (os.path.basename(path), want["sheet"], want["sqref"], want["priority"])
            if got is None:
                detail = frozen(ours_key(pool[candidates[0]], want)) if candidates else "no rule"
                failures.append("%s:\n  theirs %s\n  ours   %s" % (where, frozen(want), detail))
                if candidates:
                    pool.pop(candidates[0])
                continue
            pool.pop(got)
            compared += 1
        for line in pool:
            failures.append("%s: ours only: %s" % (os.path.basename(path), frozen(line)))
    for failure in failures:
        print("FAIL", failure)
    print("%d files, %d rules compared, %d mismatches" % (files, compared, len(failures)))
    if compared == 0:
        print("FAIL no rule compared")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

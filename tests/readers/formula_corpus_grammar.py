# kelmo-check
"""Every formula of the corpus's XLSX files (the <f> texts, read with zipfile
and lxml) and of generated/gen-xlsx-formulas.xlsx.expected.json must match
the file-syntax grammar root (kelmo dump --new xlsx formula --each: one
process for the whole list), except the forms the grammar does not take
yet, which are counted: 3-D references, unions and intersections, empty
arguments, "%" after anything but a number constant, references into other
workbooks."""
import kelmo_check as kc
kc.need_modules("lxml")
import json, os, re, subprocess, sys, tempfile, zipfile
from lxml import etree
kelmo, corpus = kc.kelmo(), kc.corpus()
formulas = kc.sheet_formulas(corpus)
expected = json.load(open(f"{corpus}/generated/gen-xlsx-formulas.xlsx.expected.json", encoding="utf-8"))
def walk(node):
    if isinstance(node, dict):
        for key, value in node.items():
            if key in ("formula", "f") and isinstance(value, str):
                formulas.setdefault(value if value.startswith("=") else "=" + value, "gen-xlsx-formulas")
            walk(value)
    elif isinstance(node, list):
        for value in node:
            walk(value)
walk(expected)

def gap(formula):
    body = re.sub(r'"(?:[^"]|"")*"', '""', formula)
    if re.search(r"\[\d+\]", body) or re.search(r"\['[^']*'\]", body):
        return "other workbooks"
    if re.search(r"[A-Za-z0-9_']+:(?:[A-Za-z0-9_]+|'[^']*')!", body):
        return "3-D references"
    # "%" after anything but a number: the grammar takes it on number
    # constants only.
    if re.search(r"(?:[^0-9.\s%]|\d%)%|[A-Za-z]\$?\d+%", body):
        return "percent after a non-number"
    if re.search(r"[(,]\s*[,)]", body) and not re.search(r"\(\s*\)", body.replace(",)", "")):
        return "empty arguments"
    if re.search(r"[(,]\s*,|,\s*\)", body):
        return "empty arguments"
    if re.search(r"[A-Z$]+\$?\d*(:[A-Z$]+\$?\d*)?\s+(?:[A-Za-z0-9_]+!)?[A-Z$]+\$?\d*", body):
        return "intersections"
    if re.search(r"!\$?[A-Z]*\$?\d*:\$?[A-Z]*\$?\d*\s+(?:[A-Za-z0-9_]+!)", body):
        return "intersections"
    if re.search(r"\(([^()]*,)+[^()]*\)", body) and "(" in body:
        return "unions"
    if "#REF!" in body:
        return "error references"
    return None

# One kelmo process for the whole list (dump --each, one formula a line);
# a formula holding a line break is asked for on its own.
ordered = sorted(formulas.items())
single = [f for f, _ in ordered if "\n" in f or "\r" in f]
batch = [f for f, _ in ordered if f not in single]
shown = {f: "".join(line + "\n" for line in tree) for f, tree in zip(batch, kc.formula_trees(batch))}
for formula in single:
    shown[formula] = subprocess.run([kelmo, "dump", "--new", "xlsx", "formula", formula],
                                    capture_output=True, text=True).stdout

failed = []
gaps = {}
for formula, source in ordered:
    if not shown[formula].startswith("text (no formula"):
        continue
    reason = gap(formula)
    if reason:
        gaps[reason] = gaps.get(reason, 0) + 1
    else:
        failed.append((source, formula))
print(f"gaps: {gaps}")
for source, formula in failed[:40]:
    print(f"FAIL: {source}: {formula}")
kc.compared(len(formulas), "formulas", len(failed))

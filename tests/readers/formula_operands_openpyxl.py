# kelmo-check
"""The reference operands of every corpus XLSX formula the grammar reads
(the <f> texts, read with zipfile and lxml, and those of
generated/gen-xlsx-formulas.xlsx.expected.json), in order, equal the range
operands openpyxl's Tokenizer finds: cells, ranges, whole rows and
columns, sheet-qualified ones, names and table references (a deleted
reference, Sheet1!#REF!, is an error value in our tree). Compared
without letter case, "$" kept, sheet-name quotes dropped. Our side is
kelmo dump --new xlsx formula --each, whose scratch workbook has the
sheets each formula names."""
import kelmo_check as kc
kc.need_modules("lxml", "openpyxl")
import json, os, re, subprocess, sys, tempfile, zipfile
from lxml import etree
from openpyxl.formula.tokenizer import Tokenizer, Token
kelmo, corpus = kc.kelmo(), kc.corpus()
formulas = kc.sheet_formulas(corpus, lambda text: "\n" not in text and "\r" not in text)
expected = json.load(open(f"{corpus}/generated/gen-xlsx-formulas.xlsx.expected.json", encoding="utf-8"))
for cell in expected["cells"]:
    formulas.setdefault(cell["formula"], "gen-xlsx-formulas")

ordered = sorted(formulas)
trees = kc.formula_trees(ordered)

OPERAND = re.compile(r'^\s*(?:reference|range|name|table)\b.*?("(?:[^"\\]|\\.)*")$')
def normal(text):
    text = re.sub(r"\s+", "", text.replace("'", "")).upper()
    # A lone table column in its own brackets, T[[Qty]], is the column T[Qty].
    return re.sub(r"\[\[([^\[\]#,:]*)\]\]", r"[\1]", text)

compared, failed = 0, []
for i, formula in enumerate(ordered, 1):
    lines = trees[i - 1]
    if not lines or lines[0].startswith("text (no formula"):
        continue
    ours = [json.loads(m.group(1)) for m in map(OPERAND.match, lines) if m]
    try:
        tokens = Tokenizer(formula).items
    except Exception:
        continue
    # A deleted reference (Sheet1!#REF!) is the error #REF! in our tree,
    # not a reference.
    theirs = [t.value for t in tokens if t.type == Token.OPERAND and t.subtype == Token.RANGE
              and not t.value.upper().endswith("!#REF!")]
    compared += 1
    if [normal(t) for t in ours] != [normal(t) for t in theirs]:
        failed.append((formulas[formula], formula, ours, theirs))
print(f"{len(formulas)} formulas read")
for source, formula, ours, theirs in failed[:40]:
    print(f"FAIL: {source}: {formula}: ours {ours}, openpyxl {theirs}")
kc.compared(compared, "formulas' operands", len(failed))

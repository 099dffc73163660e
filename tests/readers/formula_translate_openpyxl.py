# kelmo-check
"""Cases for the FormulaTranslateReader test: every formula of the corpus's
XLSX files (the <f> texts, shared-formula members left out) copied from a
random cell to another by random row and column offsets, with what
openpyxl's Translator makes of it. One case a line, fields separated by
tabs: the sheets the formula names (separated by \\x1f), origin, destination,
formula, and openpyxl's translation or "!error" when Translator refuses
(a reference pushed above row 1 or left of column A).

Formulas that name another workbook ([1]Sheet!A1) or hold a tab or a line
break are left out.
"""
import kelmo_check as kc
kc.need_modules("lxml", "openpyxl.formula.translate")
import os
import random
import re
import sys
import zipfile

from lxml import etree
from openpyxl.formula.tokenizer import Token, Tokenizer
from openpyxl.formula.translate import Translator
from openpyxl.utils.cell import get_column_letter

corpus, out_path = kc.corpus(), os.path.join(kc.scratch_dir(), "cases.txt")
formulas = set(kc.sheet_formulas(corpus, lambda text: not re.search(r"[\t\r\n]", text)))


def sheets_of(formula):
    names = set()
    for token in Tokenizer(formula).items:
        if token.type != Token.OPERAND or token.subtype != Token.RANGE or "!" not in token.value:
            continue
        sheet = token.value[: token.value.rindex("!")]
        if "[" in sheet:
            return None
        if sheet.startswith("'") and sheet.endswith("'"):
            sheet = sheet[1:-1].replace("''", "'")
        names.add(sheet)
    return names


rng = random.Random(48)
with open(out_path, "w", encoding="utf-8") as out:
    for formula in sorted(formulas):
        try:
            sheets = sheets_of(formula)
        except Exception:
            continue
        if sheets is None:
            continue
        for _ in range(3):
            col, row = rng.randint(1, 30), rng.randint(1, 300)
            scale = rng.choice((3, 30, 3000))
            dcol, drow = rng.randint(-min(scale, 30), min(scale, 30)), rng.randint(-scale, scale)
            if col + dcol < 1 or row + drow < 1:
                continue
            origin = f"{get_column_letter(col)}{row}"
            dest = f"{get_column_letter(col + dcol)}{row + drow}"
            try:
                theirs = Translator(formula, origin).translate_formula(dest)
            except Exception:
                theirs = "!error"
            out.write("\t".join(("\x1f".join(sorted(sheets)), origin, dest, formula, theirs)) + "\n")
kc.gtest(kc.test_program("SpreadsheetTests"), "FormulaTranslateReader.*", {"KELMO_FORMULA_TRANSLATE_CASES": out_path},
         report="translated")

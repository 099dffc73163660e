"""The slow floor for bench/reference_shift_bench.cpp: openpyxl's
Translator over the same copies (1,024 x 100 formulas of the block, and
100,000 single copies), timed in the same run."""
import time

from openpyxl.formula.translate import Translator
from openpyxl.utils.cell import get_column_letter

FORMULAS = ['=A1+$B$1+B$1*2', '=SUM(A1:C10)/$D$2', '=IF(A1>0,Data!B2,C3&"x")', '=VLOOKUP(A1,$F$1:$H$100,2,FALSE)']

start = time.perf_counter()
for r in range(1024):
    for c in range(100):
        origin = f"{get_column_letter(c + 11)}{r + 1}"
        Translator(FORMULAS[(r + c) % 4], origin).translate_formula(f"{get_column_letter(c + 12)}{r + 2}")
block = time.perf_counter() - start

start = time.perf_counter()
for i in range(100000):
    Translator(FORMULAS[0], "K1").translate_formula(f"{get_column_letter(12 + i % 50)}{2 + i % 2000}")
single = time.perf_counter() - start
print(f"openpyxl Translator: block of 1,024 x 100 {block * 1000:.0f} ms, 100,000 single copies {single * 1000:.0f} ms")

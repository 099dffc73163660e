#!/usr/bin/python3
"""Peer of formula_bench: openpyxl's formula Tokenizer over the same
formulas (one a line in the file given), a floor for parsing: it splits a
formula into tokens and builds no tree. Prints seconds=S count=N.
"""
import sys
import time

from openpyxl.formula.tokenizer import Tokenizer

formulas = [line.rstrip("\n") for line in open(sys.argv[1], encoding="utf-8")]
start = time.perf_counter()
for formula in formulas:
    Tokenizer(formula)
seconds = time.perf_counter() - start
print(f"seconds={seconds} count={len(formulas)}")

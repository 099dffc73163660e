# kelmo-check
"""kelmo convert IN.csv OUT.csv --recalc writes every formula's value computed
afresh (chains, sums, a cycle as #CIRC!), and kelmo dump FILE cells lists
each formula's precedents and each read cell's dependents from the
dependency graph; the corpus's Circular sheet recalculates to #CIRC! in
each cell of its cycles and of what reads them."""
import difflib
import os
import re

import kelmo_check as kc

BOOK = "3,=A1*2,=C2\n=A1+B1,=SUM(A1:B2),=C1\n=A2*0+7,=SUM(A:A),\n"
VALUES = '"3","6","#CIRC!"\n"9","#CIRC!","#CIRC!"\n"7","19",\n'
# Each cell's name, then what the graph says about it.
GRAPH = """A1 dependents=B1,A2,B2,B3
B1 precedents=A1 dependents=A2,B2
C1 precedents=C2 dependents=C2
A2 precedents=A1,B1 dependents=B2,A3,B3
B2 precedents=A1:B2 dependents=B2
C2 precedents=C1 dependents=C1
A3 precedents=A2 dependents=B3
B3 precedents=A1:A1048576
"""
# The corpus's Circular sheet: the self reference, both cells of the loop and
# the cell reading it are #CIRC!; the formula beside them keeps its 42.
CIRCULAR = '"#CIRC!"\n"#CIRC!"\n"#CIRC!"\n"#CIRC!"\n"42"\n'

work = kc.scratch_dir()
faults = kc.Faults()
compared = 0


def same(what, got, want):
    global compared
    compared += 1
    if not faults.check(got == want, what + " differs"):
        print("\n".join(difflib.unified_diff(kc.lines(want), kc.lines(got), "expected", "kelmo", lineterm="")))


book = os.path.join(work, "book.csv")
with open(book, "w") as f:
    f.write(BOOK)
out = os.path.join(work, "out.csv")
if faults.check(kc.run_kelmo("convert", book, out, "--recalc").returncode == 0, "convert --recalc failed"):
    same("the recalculated values", open(out, newline="").read().replace("\r", ""), VALUES)
cells = kc.run_kelmo("dump", book, "cells", text=True)
faults.check(cells.returncode == 0, "dump cells failed")
graph = ""
for line in kc.lines(cells.stdout):
    m = re.match(r"^([A-Z]*[0-9]*) .*formula=[-0-9]*(.*)$", line)
    if m:
        rest = m.group(2)
        for field in ("numfmt", "display-type", "colour", "pad", "spaces"):
            rest = re.sub(r" %s=[^ ]*" % field, "", rest, count=1)
        graph += m.group(1) + rest + "\n"
same("the dump cells graph", graph, GRAPH)
circular = os.path.join(kc.corpus_dir(), "generated", "gen-xlsx-formulas.xlsx")
if os.path.isfile(circular):
    out = os.path.join(work, "circular.csv")
    if faults.check(kc.run_kelmo("convert", circular, out, "--recalc", "--sheet", "Circular").returncode == 0,
                    "convert of the Circular sheet failed"):
        values = "".join(re.sub(r".*,", "", line).replace("\r", "") + "\n"
                         for line in kc.lines(open(out, newline="").read()))
        same("the Circular sheet", values, CIRCULAR)
faults.finish(compared, "outputs")

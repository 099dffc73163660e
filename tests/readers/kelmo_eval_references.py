# kelmo-check
"""kelmo eval over formulas that read other cells: cells on any sheet, the
formula's own place (--at), workbook and sheet names (--name) and tables
(--table); kelmo dump formula shows call nodes and reference nodes."""
import kelmo_check as kc

SALES = ("-c", "A1=Item", "-c", "B1=Qty", "-c", "B2=3", "-c", "B3=4", "-c", "B4=5", "--table", "Sales=A1:B5")
CASES = [
    ("2", "eval", "-c", "A1=1", "-c", "A2=2", "-c", "A3=3", "--at", "B2", "=A1:A3"),
    ("#VALUE!", "eval", "-c", "A1=1", "-c", "A2=2", "-c", "A3=3", "--at", "B7", "=A1:A3"),
    ("11", "eval", "-c", "'My Sheet'!A1=10", "='My Sheet'!A1+1"),
    ("#REF!", "eval", "=Sheet9!A1"),
    ("131.75", "eval", "-c", "Data!A1=131.75", "--name", "Numbers=Data!$A$1:$A$10", "=SUM(Numbers)"),
    ("5", "eval", "-c", "Data!A1=1", "-c", "Data!A9=4", "-c", "Data!B1=10", "=SUM(Data!A:A)"),
    ("11", "eval", "-c", "Data!A1=1", "-c", "Data!A9=4", "-c", "Data!B1=10", "=SUM(Data!1:1)"),
    ("#NAME?", "eval", "-c", "Sheet2!A1=5", "--name", "Sheet2:Loc=Sheet2!$A$1", "=Loc"),
    ("5", "eval", "-c", "Sheet2!A1=5", "--name", "Sheet2:Loc=Sheet2!$A$1", "--at", "Sheet2!B1", "=Loc"),
    ("42", "eval", "-c", "C6=42", "--name", "Below=A2", "--at", "C5", "=Below"),
    ("#NAME?", "eval", "--name", "X=X+1", "=X"),
    ("12", "eval", *SALES, "=SUM(Sales[Qty])"),
    ("40", "eval", *SALES, "--at", "D3", "=Sales[[#This Row],[Qty]]*10"),
]
TREE_LINES = ['call "SUM" 0 arguments 4', 'range kind 3 columns 0-0 rows 0-1048575 "Data!A:A"',
              "reference column 1 row 1 \"'My Sheet'!B2\"", 'table "Sales[Qty]"', 'name "Rate"']

faults = kc.expect_outputs(CASES)
tree = kc.run_kelmo("dump", "--new", "xlsx", "formula", "=SUM(Data!A:A,'My Sheet'!B2,Sales[Qty],Rate)*2",
                    text=True).stdout
for line in TREE_LINES:
    if line not in tree:
        faults += 1
        print("FAIL: kelmo dump formula: no line %r in:\n%s" % (line, tree))
kc.compared(len(CASES) + len(TREE_LINES), "formulas and tree lines", faults)

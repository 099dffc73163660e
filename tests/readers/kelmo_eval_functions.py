# kelmo-check
"""kelmo eval over function calls: the cells given with -c are read through
the call's range, and what is printed is the cell's displayed value."""
import kelmo_check as kc

CASES = [
    ("12", "eval", "-c", "A1=1", "-c", "A2=2", "-c", "A3=3", "=SUM(A1:A3)*2"),
    ("5", "eval", "-c", "A1=2", "-c", "A3=3", "=SUM(A1:A3)"),
    ("#NAME?", "eval", "=NOSUCHFUNC(1,2)"),
    ("medium", "eval", "-c", "A1=3", '=IF(A1>5,"big",IF(A1>2,"medium","small"))'),
    ("2", "eval", "=MOD(-7,3)"),
]
kc.compared(len(CASES), "function calls", kc.expect_outputs(CASES))

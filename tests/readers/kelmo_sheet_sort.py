# kelmo-check
"""kelmo edit's sort on a small CSV workbook: each case is the operation and
the CSV expected (rows separated by "|", each ended by CR LF), or None when
it is refused (status 1, OUT untouched, one line on stderr)."""
import os

import kelmo_check as kc

CASES = [
    ("sort A2:B7 A", '"k","t"|"1","r6"|"3","r1"|"apple","r2"|,"r5"|"TRUE","r3"|"#DIV/0!","r4"'),
    ("sort A2:B7 A desc", '"k","t"|"#DIV/0!","r4"|"TRUE","r3"|,"r5"|"apple","r2"|"3","r1"|"1","r6"'),
    ("sort B2:B7 B desc", '"k","t"|"3","r6"|"apple","r5"|"TRUE","r4"|"#DIV/0!","r3"|,"r2"|"1","r1"'),
    ("sort A2:B7 B desc", '"k","t"|"1","r6"|,"r5"|"#DIV/0!","r4"|"TRUE","r3"|"apple","r2"|"3","r1"'),
    ("sort A2:A4 A asc", '"k","t"|"3","r1"|"apple","r2"|"TRUE","r3"|"#DIV/0!","r4"|,"r5"|"1","r6"'),
    ("sort A1:B2 1 desc", '"t","k"|"r1","3"|"apple","r2"|"TRUE","r3"|"#DIV/0!","r4"|,"r5"|"1","r6"'),
    ("sort A2:B7 C", None),
    ("sort A2:B7 A 2", None),
    ("sort A2:B7", None),
    ("sort A2:B7 Z9!", None),
]
# Column A: 3, apple, TRUE, an error, an empty field, 1; B tags each row.
# The CSV reader keeps an empty field as an empty text, which sorts as a
# text after every other text (not last, as a cell without content would).
SOURCE = b"k,t\r\n3,r1\r\napple,r2\r\nTRUE,r3\r\n#DIV/0!,r4\r\n,r5\r\n1,r6\r\n"
kc.compared(len(CASES), "sorts", kc.csv_edit_cases(SOURCE, CASES))

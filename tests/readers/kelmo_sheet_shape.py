# kelmo-check
"""kelmo edit's shape operations on a small CSV workbook: each case is the
operations (separated by "|") and the CSV expected (rows separated by "|",
each ended by CR LF), or None when an operation is refused (OUT untouched,
one line on stderr). Then --dump cells marks merged and covered cells, which
CSV cannot carry."""
import os
import re

import kelmo_check as kc

CASES = [
    ('insert-rows 2 1', '"a","b","c"|,,|"1","2","3"|"4","5","6"'),
    ('insert-rows 2 1|delete-rows 2 1', '"a","b","c"|"1","2","3"|"4","5","6"'),
    ('delete-rows 1 2', '"4","5","6"'),
    ('insert-cols B 1', '"a",,"b","c"|"1",,"2","3"|"4",,"5","6"'),
    ('delete-cols A 2', '"c"|"3"|"6"'),
    ('insert-cells B1:B1 down', '"a",,"c"|"1","b","3"|"4","2","6"|,"5",'),
    ('insert-cells A2:A2 right', '"a","b","c",|,"1","2","3"|"4","5","6",'),
    ('copy-cells A1:B1 B3', '"a","b","c"|"1","2","3"|"4","a","b"'),
    ('copy-cells A1:B2 B2', '"a","b","c"|"1","a","b"|"4","1","2"'),
    ('move-cells A1:A2 C3', ',"b","c"|,"2","3"|"4","5","a"|,,"1"'),
    ('fill A1 B2:C3', '"a","b","c"|"1","a","a"|"4","a","a"'),
    ('fill C3 A1:C1', '"6","6","6"|"1","2","3"|"4","5","6"'),
    ('merge A1:B2', '"a",,"c"|,,"3"|"4","5","6"'),
    ('merge A1:B1|unmerge A1', '"a",,"c"|"1","2","3"|"4","5","6"'),
    ('insert-rows 1048576 5', '"a","b","c"|"1","2","3"|"4","5","6"'),
    ('insert-cols XFD 16384', '"a","b","c"|"1","2","3"|"4","5","6"'),
    ('delete-rows 1 2147483647', ''),
    ('delete-cols B 2147483647', '"a"|"1"|"4"'),
    ('add-sheet S2|set S2!A1 x|copy-cells S2!A1 B1|move-cells S2!A1 C3', '"a","x","c"|"1","2","3"|"4","5","x"'),
    ('insert-rows 0 1', None),
    ('insert-rows 2 0', None),
    ('insert-cols 3 1', None),
    ('insert-cells A1 sideways', None),
    ('copy-cells A1 B2:C3', None),
    ('fill A1:B1 C1', None),
    ('merge A1', None),
    ('unmerge B2', None),
    ('move-cells A1 Nowhere!A1', None),
]
SOURCE = b"a,b,c\r\n1,2,3\r\n4,5,6\r\n"
faults = kc.Faults()
faults.count = kc.csv_edit_cases(SOURCE, CASES)

work = kc.scratch_dir()
source = os.path.join(work, "in.csv")
with open(source, "wb") as f:
    f.write(SOURCE)
dump = kc.lines(kc.run_kelmo("edit", source, "-o", os.path.join(work, "out.csv"), "-e", "merge B1:C2", "--dump", "cells",
                             text=True).stdout)
faults.check(any(re.match(r"^B1 .* merged=B1:C2$", line) for line in dump), "dump: no merged mark on B1: %r" % dump)
for covered in ("C1", "B2", "C2"):
    faults.check(any(re.match(r"^%s .* covered-by=B1$" % covered, line) for line in dump),
                 "dump: %s is not marked covered" % covered)
faults.check(any(line.startswith("A1 ") for line in dump)
             and not any(re.match(r"^A1 .*(merged|covered-by)=", line) for line in dump), "dump: A1 carries a mark")
faults.finish(len(CASES) + 5, "edits and marks")

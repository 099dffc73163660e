"""The peer of xls_record_bench: xlrd's open_workbook (formatting_info=True)
of each file given, timed inside Python (the interpreter's start is not
counted). Prints the seconds and the peak memory in KiB."""
import resource
import sys
import time

import xlrd

start = time.perf_counter()
for path in sys.argv[1:]:
    try:
        xlrd.open_workbook(path, formatting_info=True, logfile=open('/dev/null', 'w')).release_resources()
    except Exception:
        pass
print('%.6f %d' % (time.perf_counter() - start, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss))

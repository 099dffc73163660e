#!/usr/bin/python3
"""Peer of sheet_sort_bench: Python doing the same work on the same data.

Sorting: 100k rows by one text key and by a text and a number key, with
sort keys made once per row (PyICU's collator when installed, else the C
library's strxfrm under the process locale), the floor of a keyed sort.
Search: re.finditer over the 1M display texts of the search benchmark.

Prints one line of key=value pairs, seconds per run:
sort_one= one text key, sort_two= text then number,
search= every occurrence of "42" in 1M texts, collator= which keys were used.
"""
import locale
import re
import time

ROWS = 100000
CELLS = 1000000


def text_key(i):
    # The same texts as the benchmark: a multiplicative hash spread over
    # 5,000 words, so the keys repeat and tie.
    return "word%04d" % ((i * 2654435761) % 5000)


def number_key(i):
    return float((i * 40503) % 997)


try:
    import icu

    collator = icu.Collator.createInstance(icu.Locale("en_US"))
    make_key = collator.getSortKey
    which = "icu"
except ImportError:
    locale.setlocale(locale.LC_COLLATE, "")
    make_key = locale.strxfrm
    which = "strxfrm"

rows = [(text_key(i), number_key(i), i) for i in range(ROWS)]


def timed(work):
    start = time.perf_counter()
    work()
    return time.perf_counter() - start


sort_one = timed(lambda: sorted(rows, key=lambda r: make_key(r[0])))
sort_two = timed(lambda: sorted(rows, key=lambda r: (make_key(r[0]), r[1])))

texts = ["%d" % ((i * 7919) % 100003) for i in range(CELLS)]
pattern = re.compile(re.escape("42"))
found = [0]


def search():
    n = 0
    for t in texts:
        for _ in pattern.finditer(t):
            n += 1
    found[0] = n


search_time = timed(search)
print(f"sort_one={sort_one:.6f} sort_two={sort_two:.6f} search={search_time:.6f} found={found[0]} collator={which}")

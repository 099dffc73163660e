"""The peer of property_set_bench's BM_SummaryCorpus: olefile's
get_metadata() over every corpus compound file with a SummaryInformation
stream, in one process, the files opened beforehand. Prints milliseconds
per pass over all of them (best of five).
Usage: /usr/bin/python3 bench/property_set_olefile_peer.py [CORPUS]"""
import csv, os, sys, time
import olefile

corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.environ.get('KELMO_SHARED_DIR', '../shared'), 'corpus')
opened = []
with open(os.path.join(corpus, 'MANIFEST.tsv'), newline='') as f:
    for row in csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE):
        path = os.path.join(corpus, row['path'])
        try:
            if olefile.isOleFile(path):
                ole = olefile.OleFileIO(path)
                if ole.exists('\x05SummaryInformation'):
                    opened.append(ole)
        except Exception:
            pass
best = None
for _ in range(5):
    start = time.perf_counter()
    for ole in opened:
        ole.get_metadata()
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print('%d files, %.2f ms per pass' % (len(opened), best * 1000))

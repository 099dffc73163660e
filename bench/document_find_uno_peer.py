#!/usr/bin/python3
"""LibreOffice's Replace All through UNO on document_find_bench's long
document: the whole words WORD (any case) replaced by BY, timed once after
the load, the peer of that bench's BM_ReplaceAllScreen. Prints one line:
"replaced COUNT ms MILLISECONDS pages PAGES" (pages as LibreOffice lays the
file out, 0 when it does not tell).

Usage: document_find_uno_peer.py FILE.docx WORD BY
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "interop"))
import libreoffice  # noqa: E402


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path, word, by = sys.argv[1:]
    with libreoffice.Session(timeout=900) as office:
        doc = office.load(path)
        try:
            pages = int(doc.CurrentController.PageCount)
        except Exception:
            pages = 0
        descriptor = doc.createReplaceDescriptor()
        descriptor.SearchString = word
        descriptor.ReplaceString = by
        descriptor.SearchCaseSensitive = False
        descriptor.SearchWords = True
        start = time.perf_counter()
        count = doc.replaceAll(descriptor)
        elapsed = time.perf_counter() - start
        doc.close(True)
    print("replaced %d ms %.1f pages %d" % (count, elapsed * 1000, pages))
    return 0


if __name__ == "__main__":
    sys.exit(main())

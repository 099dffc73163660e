"""The peer of diagram_theme_bench: lxml's parse plus full iteration of the
largest corpus diagram layout definitions and of every corpus theme part.

Usage: /usr/bin/python3 bench/diagram_theme_lxml_peer.py --parts DIR [SHARED_DIR]
Writes layout_N.xml (the LARGEST biggest layout parts) and theme_N.xml into
DIR, then prints lxml's time for each set (best of 5).
"""

import os
import sys
import time
import zipfile

from lxml import etree

LARGEST = 7
DGM = ("{http://schemas.openxmlformats.org/drawingml/2006/diagram}",
       "{http://purl.oclc.org/ooxml/drawingml/diagram}")
A = ("{http://schemas.openxmlformats.org/drawingml/2006/main}", "{http://purl.oclc.org/ooxml/drawingml/main}")


def corpus_parts(corpus):
    layouts, themes, seen = [], [], set()
    for folder, _, files in os.walk(corpus):
        for name in sorted(files):
            if not name.endswith((".pptx", ".xlsx", ".docx")):
                continue
            try:
                archive = zipfile.ZipFile(os.path.join(folder, name))
                names = archive.namelist()
            except (zipfile.BadZipFile, OSError):
                continue
            for part in names:
                if not part.endswith(".xml") or ("diagrams/" not in part and "theme" not in part):
                    continue
                try:
                    data = archive.read(part)
                    root = etree.fromstring(data, etree.XMLParser(huge_tree=True, resolve_entities=False))
                except Exception:  # noqa: BLE001 - a part lxml refuses is not timed
                    continue
                if data in seen:
                    continue
                seen.add(data)
                if root.tag in (d + "layoutDef" for d in DGM):
                    layouts.append(data)
                elif root.tag in (a + "theme" for a in A):
                    themes.append(data)
    layouts.sort(key=len, reverse=True)
    return layouts[:LARGEST], themes


def timed(parts):
    best = None
    for _ in range(5):
        start = time.perf_counter()
        for data in parts:
            root = etree.fromstring(data, etree.XMLParser(huge_tree=True, resolve_entities=False))
            for element in root.iter():
                element.attrib.items()
        spent = time.perf_counter() - start
        best = spent if best is None else min(best, spent)
    return best


def main():
    args = sys.argv[1:]
    if len(args) < 2 or args[0] != "--parts":
        sys.exit(__doc__)
    out = args[1]
    shared = args[2] if len(args) > 2 else os.environ.get("KELMO_SHARED_DIR", "../shared")
    layouts, themes = corpus_parts(os.path.join(shared, "corpus"))
    os.makedirs(out, exist_ok=True)
    for prefix, parts in (("layout", layouts), ("theme", themes)):
        for i, data in enumerate(parts):
            with open(os.path.join(out, "%s_%d.xml" % (prefix, i)), "wb") as f:
                f.write(data)
        print("%s: %d distinct parts, %d bytes, lxml parse and iteration %.3f ms (best of 5)" % (
            prefix, len(parts), sum(len(p) for p in parts), timed(parts) * 1000))


if __name__ == "__main__":
    main()

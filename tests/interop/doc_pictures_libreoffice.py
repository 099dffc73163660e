"""`kelmo extract --pictures FILE.doc DIR` against LibreOffice's DOCX export.

For every plain DOC file (nFib 0x00C1 or later) of the corpus (the fuzzed ones left out)
with pictures in either reading, the pictures kelmo extracts from the
records and the media parts of LibreOffice's DOCX export (made once by
doc_to_docx.py, shared with the other DOC checks) must hold the same
pictures: PNG, EMF and WMF byte for byte (kelmo's metafiles inflated), a
JPEG through its last FF D9 (LibreOffice's copy may carry trailing record
bytes). LibreOffice writes one media part per distinct picture, so the
multiset of kelmo's pictures is taken as a set; the duplicates are counted
in the summary. Word 6.0/95 files (nFib below 193) are not compared. Files
LibreOffice reads otherwise are listed in KNOWN with the
reason; one that then agrees fails too, so the list stays true. Prints the
rate and each difference.

Usage: doc_pictures_libreoffice.py KELMO CORPUS_DIR DOCX_DIR
"""

import collections
import hashlib
import os
import struct
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import corpus_manifest  # noqa: E402
import kelmo_check as kc  # noqa: E402
import olefile  # noqa: E402

KNOWN = {
    "poi/document/Bug50936_1.doc": "LibreOffice drops its WMF pictures",
    "poi/document/testPictures.doc": "LibreOffice stores one PNG as GIF",
    "poi/document/64132.doc": "LibreOffice keeps neither a 179-byte PNG nor a floating JPEG",
}


def kind(data):
    if data.startswith(b"\x89PNG"):
        return "png"
    if data.startswith(b"\xff\xd8"):
        return "jpeg"
    if data[40:44] == b" EMF":
        return "emf"
    return "other"


def key(data):
    """What two copies of a picture must agree in."""
    if kind(data) == "jpeg":
        end = data.rfind(b"\xff\xd9")
        if end >= 0:
            data = data[:end + 2]
    return hashlib.sha1(data).hexdigest()[:12] + ":" + kind(data)


def word97(path):
    """Whether the file's FIB is of nFib 0x00C1 or later."""
    try:
        with olefile.OleFileIO(path) as ole:
            fib = ole.openstream("WordDocument").read(4)
    except (OSError, IOError):
        return False
    return len(fib) == 4 and struct.unpack("<HH", fib)[1] >= 193


def libreoffice_media(docx):
    with zipfile.ZipFile(docx) as package:
        return collections.Counter(key(package.read(n)) for n in package.namelist()
                                   if n.startswith("word/media/"))


def pictures_in(directory):
    found = collections.Counter()
    if os.path.isdir(directory):
        for name in os.listdir(directory):
            with open(os.path.join(directory, name), "rb") as f:
                found[key(f.read())] += 1
    return found


def main():
    kelmo, corpus, docx_dir = sys.argv[1], sys.argv[2], sys.argv[3]
    rows = [r for r in corpus_manifest.rows(corpus)
            if r["format"] == "doc" and r["encrypted"] == "no" and "fuzz" not in r["notes"].lower()]
    compared = agreed = duplicates = 0
    failures = []
    known_seen = set()
    with tempfile.TemporaryDirectory() as work:
        cases = []
        for row in rows:
            path = corpus_manifest.file_path(corpus, row)
            docx = os.path.join(docx_dir, os.path.splitext(os.path.basename(path))[0] + ".docx")
            if word97(path) and os.path.exists(docx):
                cases.append((row, path, docx, os.path.join(work, "%03d" % len(cases))))
        # One kelmo process for every extraction.
        results = kc.batch(kelmo, [["extract", "--pictures", path, out] for _, path, _, out in cases])
        for (row, path, docx, out), result in zip(cases, results):
            theirs = libreoffice_media(docx)
            ours = pictures_in(out)
            error = None if result.returncode == 0 else result.stderr.decode("utf-8", "replace").strip()
            if error is not None:
                if theirs:
                    failures.append("%s: kelmo failed: %s" % (row["path"], error))
                continue
            if not ours and not theirs:
                continue
            compared += 1
            duplicates += sum(ours.values()) - len(ours)
            same = set(ours) == set(theirs) and max(theirs.values(), default=1) == 1
            if row["path"] in KNOWN:
                known_seen.add(row["path"])
                if same:
                    failures.append("%s: listed as differing (%s) but agrees" % (row["path"], KNOWN[row["path"]]))
                else:
                    print("known: %s: %s" % (row["path"], KNOWN[row["path"]]))
                continue
            if same:
                agreed += 1
            else:
                failures.append("%s: only kelmo %s; only LibreOffice %s"
                                % (row["path"], sorted(set(ours) - set(theirs)), sorted(set(theirs) - set(ours))))
    for path in sorted(set(KNOWN) - known_seen):
        failures.append("%s: listed in KNOWN but not compared" % path)
    print("pictures of %d of %d DOC files with pictures agree with LibreOffice (%d known differences; "
          "%d repeated pictures)" % (agreed, compared, len(known_seen), duplicates))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures or not compared else 0


if __name__ == "__main__":
    sys.exit(main())

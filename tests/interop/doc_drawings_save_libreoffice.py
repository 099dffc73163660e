"""`kelmo edit FILE.doc -o OUT.doc` of every plain DOC file (nFib 0x00C1 or later) of the
corpus with a drawing (DggInfo), against LibreOffice's reading.

In one `kelmo batch`: every file saves (a fuzzed one may fail with one
line); `extract --pictures` of OUT equals that of FILE byte for byte and
file by file; `dump OUT glyphs` equals `dump FILE glyphs`; `dump OUT
officeart` equals `dump FILE officeart` but for where the trees lie and
each FBSE's foDelay. Then one soffice converts every OUT to DOCX, which
must hold the media of LibreOffice's DOCX of FILE (made once by
doc_to_docx.py) as SHA-1 multisets (a JPEG through its last FF D9: the
copy LibreOffice takes of a JPEG may run on past its record, as with
64132.doc's, over bytes that are not the picture's), and the same drawings: their count,
their a:prstGeom presets and which are wp:anchor and which wp:inline.

Usage: doc_drawings_save_libreoffice.py KELMO CORPUS_DIR DOCX_DIR
"""

import collections
import hashlib
import os
import re
import struct
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402
import olefile  # noqa: E402

WP = "{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
DGG_INFO = 50


def drawing_length(path):
    """lcbDggInfo of a FIB of nFib 0x00C1 or later; None for another file."""
    try:
        with olefile.OleFileIO(path) as ole:
            word = ole.openstream("WordDocument").read()
    except (OSError, IOError):
        return None
    if len(word) < 64 or struct.unpack_from("<H", word, 2)[0] < 193:
        return None
    at = 34 + 2 * struct.unpack_from("<H", word, 32)[0]
    at += 2 + 4 * struct.unpack_from("<H", word, at)[0]
    count = struct.unpack_from("<H", word, at)[0]
    if count <= DGG_INFO or len(word) < at + 2 + 8 * (DGG_INFO + 1):
        return None
    return struct.unpack_from("<I", word, at + 2 + 8 * DGG_INFO + 4)[0]


def officeart_view(text):
    """The trees without their places and the pictures' offsets."""
    lines = [l for l in kc.lines(text) if not l.startswith("# ")]
    return [re.sub(r" foDelay=\d+", "", l) for l in lines]


def pictures(directory):
    if not os.path.isdir(directory):
        return {}
    return {n: open(os.path.join(directory, n), "rb").read() for n in sorted(os.listdir(directory))}


def media_key(data):
    if data.startswith(b"\xff\xd8"):
        end = data.rfind(b"\xff\xd9")
        if end >= 0:
            data = data[:end + 2]
    return hashlib.sha1(data).hexdigest()


def docx_reading(docx):
    """Media as SHA-1 multisets; drawings as (kind, presets) in order."""
    from lxml import etree
    with zipfile.ZipFile(docx) as package:
        media = collections.Counter(media_key(package.read(n)) for n in package.namelist()
                                    if n.startswith("word/media/"))
        drawings = []
        for name in package.namelist():
            if not re.match(r"word/(document|header\d*|footer\d*)\.xml$", name):
                continue
            root = etree.fromstring(package.read(name))
            for element in root.iter(WP + "anchor", WP + "inline"):
                presets = sorted(g.get("prst") for g in element.iter(A + "prstGeom"))
                drawings.append((name, etree.QName(element).localname, tuple(presets)))
    return media, collections.Counter(drawings)


def main():
    kelmo, corpus, docx_dir = sys.argv[1], sys.argv[2], sys.argv[3]
    rows = []
    for row in kc.rows(corpus):
        if row["format"] != "doc" or row["encrypted"] != "no":
            continue
        path = kc.file_path(corpus, row)
        if drawing_length(path):
            rows.append((row, path))
    bad = []
    with tempfile.TemporaryDirectory() as work:
        jobs, cases = [], []
        for index, (row, path) in enumerate(rows):
            out = os.path.join(work, "%03d.doc" % index)
            first = len(jobs)
            jobs += [["edit", path, "-o", out],
                     ["extract", "--pictures", path, out + ".in"], ["extract", "--pictures", out, out + ".out"],
                     ["dump", path, "glyphs"], ["dump", out, "glyphs"],
                     ["dump", path, "officeart"], ["dump", out, "officeart"]]
            cases.append((row, path, out, first))
        results = kc.batch(kelmo, jobs)
        saved, failed = [], []
        for row, path, out, first in cases:
            rel = row["path"]
            edit, x0, x1, g0, g1, o0, o1 = results[first:first + 7]
            err = edit.stderr.decode("utf-8", "replace").strip()
            if edit.returncode != 0:
                if "fuzz" in row["notes"].lower() and len(err.splitlines()) == 1:
                    failed.append("%s: %s" % (rel, err))
                else:
                    bad.append("%s: not saved: %r" % (rel, err))
                continue
            saved.append((row, path, out))
            if x0.returncode != 0 or x1.returncode != 0 or pictures(out + ".in") != pictures(out + ".out"):
                bad.append("%s: extract --pictures of the saved file differs" % rel)
            if g0.stdout != g1.stdout or g1.returncode != 0:
                bad.append("%s: the glyphs of the saved file differ" % rel)
            if o0.returncode != 0 or officeart_view(o0.stdout) != officeart_view(o1.stdout):
                bad.append("%s: the drawing of the saved file reads otherwise" % rel)
        outputs = libreoffice.convert([out for row, _, out in saved if "fuzz" not in row["notes"].lower()],
                                      "docx", os.path.join(work, "lo"), missing_ok=True,
                                      timeout=float(os.environ.get("KELMO_LIBREOFFICE_TIMEOUT", "240")))
        compared = drawings = pictures_seen = 0
        for row, path, out in saved:
            if "fuzz" in row["notes"].lower():
                continue
            theirs = os.path.join(docx_dir, os.path.splitext(os.path.basename(path))[0] + ".docx")
            ours = outputs.get(os.path.abspath(out))
            if not os.path.exists(theirs):
                continue
            if not ours or not os.path.exists(ours):
                bad.append("%s: LibreOffice does not convert the saved file" % row["path"])
                continue
            compared += 1
            media0, drawings0 = docx_reading(theirs)
            media1, drawings1 = docx_reading(ours)
            drawings += sum(drawings0.values())
            pictures_seen += sum(media0.values())
            if media0 != media1:
                bad.append("%s: LibreOffice finds other media in the saved file" % row["path"])
            if drawings0 != drawings1:
                bad.append("%s: LibreOffice finds other drawings in the saved file: %s against %s"
                           % (row["path"], sorted((drawings1 - drawings0).elements()),
                              sorted((drawings0 - drawings1).elements())))
    print("%d of %d DOC files with a drawing saved (%d fuzzed failing with one line); %d compared through "
          "LibreOffice: %d drawings, %d media parts" % (len(saved), len(rows), len(failed), compared, drawings,
                                                        pictures_seen))
    for line in failed:
        print("fails: " + line)
    for line in bad:
        print("FAIL: " + line)
    return 1 if bad or not saved else 0


if __name__ == "__main__":
    sys.exit(main())

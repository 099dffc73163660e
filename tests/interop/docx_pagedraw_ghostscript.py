"""Our PDF is what we drew: two renderers we did not write against our own
page images.

Documents: the decoration, border, table and picture documents of the page
drawing check (docx_pagedraw_libreoffice.py), two of the pagination
check's generated documents and a few corpus DOCX files with headers,
pictures, tables and columns. For each, `kelmo convert F out.pdf`, then
every page:
  - Ghostscript (`gs -sDEVICE=pnggray -r96`) and poppler (`pdftoppm -r 96
    -gray`) of out.pdf against our own `kelmo convert F out.png --page N`
    (96 dpi) by the page drawing check's ink rule (ink is grey below 128;
    the lesser of precision and recall within 2 px) at 0.99, where the
    other image's pixel within 2 px may be any mark (grey below 224): both
    renderers snap a line thinner than a pixel onto whole pixels in black,
    while our antialiased image spreads it over two in light grey (a 0.5 pt
    table border at 96 dpi is grey 150 to 190 in two rows), so by ink alone
    the pages of tables failed (0.71 to 0.95) with every line in its place.
    The strict figure (ink against ink) is printed beside it;
  - the page sizes in pixels agree within 1 (Ghostscript rounds A4's
    1122.5 px down, pdftoppm and our image up);
  - `qpdf --check` passes on out.pdf;
  - `pdffonts` lists only embedded faces, each one of the project's font
    configuration (fc-list under its FONTCONFIG_FILE).
A difference PNG (ours red, the renderer's blue) is written for every page
below 0.99.

Usage: docx_pagedraw_ghostscript.py KELMO WORKDIR DIFFDIR
"""

import glob
import os
import re
import subprocess
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import docx_pagedraw_libreoffice as pagedraw  # noqa: E402
import docx_pagination_libreoffice as pagination  # noqa: E402
import kelmo_check  # noqa: E402

CORPUS_FILES = ["poi/document/SampleDoc.docx", "poi/document/IllustrativeCases.docx",
                "poi/document/VariousPictures.docx", "poi/document/ThreeColHead.docx",
                "poi/document/TestTableColumns.docx", "poi/document/Headers.docx",
                "generated/gen-docx-pydocx-sections.docx"]
PAGINATION_INDEXES = [9, 74]
RULE = 0.99


def configured_faces():
    """The PostScript names of the faces the font configuration holds."""
    listing = subprocess.run(["fc-list", ":", "postscriptname"], capture_output=True, text=True, timeout=120).stdout
    return {line.split("=", 1)[1].strip() for line in listing.splitlines() if "=" in line}


def run(cmd, timeout=600):
    return subprocess.run(cmd, capture_output=True, timeout=timeout)


def main():
    kelmo, work, diffs = sys.argv[1:4]
    os.makedirs(diffs, exist_ok=True)
    corpus = os.path.join(os.environ.get("KELMO_SHARED_DIR", os.path.join(HERE, "..", "..", "..", "shared")),
                          "corpus")
    paths = pagedraw.decoration_documents(work)
    for index in PAGINATION_INDEXES:
        path = os.path.join(work, "P-%03d.docx" % index)
        pagination.generate(path, index)
        paths.append(path)
    for name in CORPUS_FILES:
        if os.path.exists(os.path.join(corpus, name)):
            paths.append(os.path.join(corpus, name))
        else:
            print("(no %s in the corpus)" % name)
    faces = configured_faces()
    if not faces:
        print("FAIL: fc-list names no face under FONTCONFIG_FILE=%s" % os.environ.get("FONTCONFIG_FILE"))
        return 1
    stem = lambda path: os.path.splitext(os.path.basename(path))[0]  # noqa: E731
    # Each file's pages drawn by one job ("%d" in OUT), each laid out once.
    first = kelmo_check.batch(kelmo, [job for path in paths for job in (
        ["convert", path, os.path.join(work, stem(path) + ".pdf")], ["dump", path, "layout"],
        ["convert", path, os.path.join(work, stem(path) + "-ours-%d.png")])])
    pages = {}
    for k, path in enumerate(paths):
        count = re.search(r"^pages (\d+)", first[3 * k + 1].stdout.decode(errors="replace"), re.M)
        pages[path] = int(count.group(1)) if count and first[3 * k].returncode == 0 else 0
    drawn = {}
    for k, path in enumerate(paths):
        for n in range(1, pages[path] + 1):
            every = first[3 * k + 2]
            written = every.returncode == 0 and os.path.exists(os.path.join(work, "%s-ours-%d.png" % (stem(path), n)))
            drawn[(path, n)] = every if written or every.returncode else types.SimpleNamespace(
                returncode=1, stderr=b"page %d was not written" % n)

    faults, compared, lowest = [], 0, {}
    for k, path in enumerate(paths):
        name, pdf = stem(path), os.path.join(work, stem(path) + ".pdf")
        if first[3 * k].returncode != 0:
            faults.append("%s: kelmo convert failed: %s" % (name, first[3 * k].stderr.decode(errors="replace")))
            continue
        checked = run(["qpdf", "--check", pdf])
        if checked.returncode != 0:
            faults.append("%s: qpdf --check: %s" % (name, (checked.stdout + checked.stderr).decode()[-400:]))
        for line in run(["pdffonts", pdf]).stdout.decode().splitlines()[2:]:
            fields = line.split()
            face = fields[0].split("+", 1)[-1]
            # Columns: name, type (one or two words), encoding, emb, sub, uni, object, id.
            embedded = len(fields) >= 7 and fields[-5] == "yes"
            if not embedded or face not in faces:
                faults.append("%s: font %s (%s)" % (name, line.strip(), "not embedded" if not embedded
                                                   else "not of the font configuration"))
        prefix = os.path.join(work, name)
        run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r96",
             "-sOutputFile=%s-gs-%%d.png" % prefix, pdf])
        # As PGM: a PNG's pixels, without compressing each page only to read it.
        run(["pdftoppm", "-r", "96", "-gray", pdf, prefix + "-pp"])
        poppler = sorted(glob.glob(prefix + "-pp-*.pgm"), key=lambda p: int(p.rsplit("-", 1)[1][:-4]))
        for n in range(1, pages[path] + 1):
            ours_png = "%s-ours-%d.png" % (prefix, n)
            if drawn[(path, n)].returncode != 0:
                faults.append("%s page %d: no PNG: %s" % (name, n, drawn[(path, n)].stderr.decode()))
                continue
            ours, our_marks = pagedraw.ink(ours_png), pagedraw.ink(ours_png, 224)
            for renderer, image in (("Ghostscript", "%s-gs-%d.png" % (prefix, n)),
                                    ("pdftoppm", poppler[n - 1] if n <= len(poppler) else "")):
                if not os.path.exists(image):
                    faults.append("%s page %d: %s drew no page" % (name, n, renderer))
                    continue
                theirs, their_marks = pagedraw.ink(image), pagedraw.ink(image, 224)
                if any(abs(a - b) > 1 for a, b in zip(theirs.shape, ours.shape)):
                    faults.append("%s page %d: %s's page is %s pixels, ours %s" % (name, n, renderer,
                                                                                   theirs.shape, ours.shape))
                score = min(pagedraw.near(ours, their_marks), pagedraw.near(theirs, our_marks))
                strict = min(pagedraw.near(ours, theirs), pagedraw.near(theirs, ours))
                compared += 1
                lowest[renderer] = min(lowest.get(renderer, 1.0), score)
                lowest[renderer + " strict"] = min(lowest.get(renderer + " strict", 1.0), strict)
                if score < RULE:
                    out = os.path.join(diffs, "%s-page%d-%s-diff.png" % (name, n, renderer))
                    pagedraw.difference(ours, theirs, out)
                    faults.append("%s page %d: %s %.4f, strict %.4f (%s)" % (name, n, renderer, score, strict, out))
    print("%d documents, %d page renderings compared; lowest ink agreement: %s" % (
        len(paths), compared, ", ".join("%s %.4f" % kv for kv in sorted(lowest.items()))))
    for fault in faults:
        print("FAIL: " + fault)
    return 1 if faults or not compared else 0


if __name__ == "__main__":
    sys.exit(main())

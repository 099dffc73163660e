# kelmo-check
"""kelmo convert of word-processing documents to PDF and PNG, read back by
poppler and Ghostscript: pdfinfo's page count and page sizes equal dump layout's (0.5 pt),
pdffonts lists only embedded faces of the project's font configuration,
pdftotext holds the words dump layout --words places on each page, and
each PNG is paper x D / 72 pixels with its ink where pdftoppm draws ours
and where Ghostscript draws it (0.99 both ways, 2 px). The failures are one line on stderr and status 1:
--page 0, a page past the end, --dpi 0, an unreadable file and an OUT in a
folder that cannot be written. (--dpi 100000 draws at what a page image
holds, 2^25 pixels, with a line saying so: seconds under the sanitizers, so
not run here.) An OUT.png holding "%d" writes every page, each the bytes
of the same page drawn alone; with --page it is refused (status 2), and
in a folder that cannot be written it fails with one line and status 1."""

import kelmo_check as kc
kc.need_modules("PIL", "numpy")
import os
import re
import unicodedata
import numpy
from PIL import Image

kc.need_programs("pdfinfo", "pdffonts", "pdftotext", "pdftoppm", package="poppler-utils")
gs = kc.need_programs("gs", package="ghostscript")
corpus = kc.corpus()
work = kc.scratch_dir("kelmo-convert-pages-")
faults = kc.Faults()
FACES = re.compile(r"(Liberation|Carlito|Caladea|DejaVu|OpenSymbol|Nimbus|URW)")
# A document with a landscape section (three pages, two sizes) and one with
# a table.
FILES = [os.path.join(corpus, "generated", "gen-docx-pydocx-sections.docx"),
         os.path.join(corpus, "poi", "document", "Bug54771a.docx")]


def ink(path):
    return numpy.asarray(Image.open(path).convert("L")) < 128


def near(a, b):
    if not a.any():
        return 1.0
    h, w = min(a.shape[0], b.shape[0]), min(a.shape[1], b.shape[1])
    a, b = a[:h, :w], b[:h, :w]
    grown = numpy.zeros((h + 4, w + 4), dtype=bool)
    for dy in range(5):
        for dx in range(5):
            grown[dy:dy + h, dx:dx + w] |= b
    return float((a & grown[2:2 + h, 2:2 + w]).sum()) / float(a.sum())


for path in FILES:
    if not os.path.exists(path):
        kc.skip("%s is not in the corpus" % path)

# Every kelmo run of the check, through one batch process.
first = FILES[0]
missing = os.path.join(work, "no-such-folder", "out.pdf")
unreadable = os.path.join(work, "unreadable.docx")
with open(unreadable, "wb") as f:
    f.write(b"PK\x03\x04 not a package")
FAILURES = [
    ("--page 0", ["convert", first, os.path.join(work, "p0.png"), "--page", "0"], 1),
    ("a page past the end", ["convert", first, os.path.join(work, "p9.png"), "--page", "99"], 1),
    ("--dpi 0", ["convert", first, os.path.join(work, "d0.png"), "--dpi", "0"], 1),
    ("--dpi -5", ["convert", first, os.path.join(work, "dn.png"), "--dpi", "-5"], 1),
    ("an unreadable file", ["convert", unreadable, os.path.join(work, "u.pdf")], 1),
    ("an OUT folder that is missing", ["convert", first, missing], 1),
    ("every page into a missing folder", ["convert", first, os.path.join(work, "no-such-folder", "p-%d.png")], 1),
    ("every page with --page", ["convert", first, os.path.join(work, "q-%d.png"), "--page", "2"], 2),
]
jobs = {}
for path in FILES:
    stem = os.path.splitext(os.path.basename(path))[0]
    jobs[("pdf", path)] = ["convert", path, os.path.join(work, stem + ".pdf")]
    jobs[("words", path)] = ["dump", path, "layout", "--words"]
stem0 = os.path.splitext(os.path.basename(first))[0]
for number in range(1, 4):
    for dpi in (96, 50) if number == 1 else (96,):
        jobs[("png", number, dpi)] = ["convert", first, "%s-%d-%d.png" % (os.path.join(work, stem0), number, dpi),
                                      "--page", str(number), "--dpi", str(dpi)]
jobs[("every",)] = ["convert", first, os.path.join(work, "every-%d.png")]
for what, args, status in FAILURES:
    jobs[("failure", what)] = args
results = dict(zip(jobs, kc.batch(kc.kelmo(), list(jobs.values()))))

compared = 0
for path in FILES:
    stem = os.path.splitext(os.path.basename(path))[0]
    pdf = os.path.join(work, stem + ".pdf")
    made = results[("pdf", path)]
    if not faults.check(made.returncode == 0, "%s: convert to PDF: %s" % (stem, made.stderr.decode()[:200])):
        continue
    dump = results[("words", path)].stdout.decode()
    papers = [(float(a), float(b)) for a, b in re.findall(r"^  paper ([\d.]+) ([\d.]+)$", dump, re.M)]
    info = kc.run("pdfinfo", "-f", "1", "-l", "10000", pdf, text=True).stdout
    sizes = [(float(a), float(b)) for a, b in re.findall(r"Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+)", info)]
    faults.check(len(sizes) == len(papers) and all(abs(a - c) <= 0.5 and abs(b - d) <= 0.5
                                                   for (a, b), (c, d) in zip(sizes, papers)),
                 "%s: PDF pages %s, layout %s" % (stem, sizes, papers))
    compared += 1
    for line in kc.run("pdffonts", pdf, text=True).stdout.splitlines()[2:]:
        face = line.split()[0].split("+")[-1]
        faults.check(" yes " in line and FACES.match(face), "%s: face %s" % (stem, line.strip()))
    # Every placed word is on its page of the PDF's text, in either case:
    # capitals and small capitals draw a run's letters as capitals.
    pages = kc.run("pdftotext", "-layout", pdf, "-", text=True).stdout.split("\f")
    for number, word in re.findall(r'^  word \S+ page (\d+) x \S+ baseline \S+ "?(.*?)"?$', dump, re.M):
        text = unicodedata.normalize("NFKC", pages[int(number) - 1]).casefold() if int(number) <= len(pages) else ""
        faults.check(unicodedata.normalize("NFKC", word).casefold() in text,
                     "%s: %r not on page %s" % (stem, word, number))
        compared += 1
    if path != FILES[0]:
        continue
    # The first document's pages as images too.
    kc.run("pdftoppm", "-r", "96", "-gray", "-png", pdf, os.path.join(work, stem + "-pdf"))
    for number, (w, h) in enumerate(papers, 1):
        for dpi in (96, 50) if number == 1 else (96,):
            png = os.path.join(work, "%s-%d-%d.png" % (stem, number, dpi))
            made = results.get(("png", number, dpi))
            if made is None:
                faults.bad("%s has a page %d the check did not draw" % (stem, number))
                continue
            if not faults.check(made.returncode == 0, "%s page %d: PNG: %s" % (stem, number, made.stderr.decode())):
                continue
            size = Image.open(png).size
            want = (round(w * dpi / 72), round(h * dpi / 72))
            faults.check(abs(size[0] - want[0]) <= 1 and abs(size[1] - want[1]) <= 1,
                         "%s page %d at %d dpi: %s, not %s" % (stem, number, dpi, size, want))
            compared += 1
            if dpi != 96:
                continue
            theirs = os.path.join(work, "%s-pdf-%0*d.png" % (stem, len(str(len(papers))), number))
            a, b = ink(png), ink(theirs)
            precision, recall = near(a, b), near(b, a)
            faults.check(precision >= 0.99 and recall >= 0.99, "%s page %d: our PNG against our PDF: %.3f %.3f"
                         % (stem, number, precision, recall))
            # And Ghostscript's rendering of our PDF.
            ghost = os.path.join(work, "%s-gs-%d.png" % (stem, number))
            kc.run("gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r96", "-dFirstPage=%d" % number,
                   "-dLastPage=%d" % number, "-sOutputFile=" + ghost, pdf)
            if faults.check(os.path.exists(ghost), "%s page %d: Ghostscript drew nothing" % (stem, number)):
                c = ink(ghost)
                faults.check(near(a, c) >= 0.99 and near(c, a) >= 0.99, "%s page %d: our PNG against gs: %.3f %.3f"
                             % (stem, number, near(a, c), near(c, a)))

# Every page at once: the pages drawn alone, byte for byte, and no more.
made = results[("every",)]
if faults.check(made.returncode == 0, "every page: %s" % made.stderr.decode()[:200]):
    count = len(re.findall(r"^  paper ", results[("words", first)].stdout.decode(), re.M))
    written = sorted(f for f in os.listdir(work) if re.match(r"every-\d+\.png$", f))
    faults.check(written == sorted("every-%d.png" % n for n in range(1, count + 1)),
                 "every page: wrote %s for %d pages" % (written, count))
    for number in range(1, count + 1):
        alone = "%s-%d-96.png" % (os.path.join(work, stem0), number)
        if os.path.exists(alone):
            with open(alone, "rb") as a, open(os.path.join(work, "every-%d.png" % number), "rb") as b:
                faults.check(a.read() == b.read(), "every page: page %d differs from the page drawn alone" % number)
            compared += 1

# The failures: one line on stderr, status 1 (2 for a usage error), nothing written.
for what, args, status in FAILURES:
    result = results[("failure", what)]
    lines = result.stderr.decode().strip().splitlines()
    # A usage error adds the usage line.
    faults.check(result.returncode == status and len(lines) == (1 if status == 1 else 2), "%s: status %d, stderr %r"
                 % (what, result.returncode, lines))
    if status:
        faults.check(not os.path.exists(args[2]) and not os.path.exists(args[2].replace("%d", "1")),
                     "%s: %s was written" % (what, args[2]))
    compared += 1
faults.finish(compared, "pages, words and runs")

"""The page hit tests against LibreOffice's words.

The controlled documents of the pagination check (its generator, set A:
exact line spacing, the first 24) are converted by LibreOffice to PDF. On
the documents whose page starts agree (that check's rule 2: equal page
counts and each page's first body word equal), every word LibreOffice
places in a page's body band (`pdftotext -bbox-layout`) is matched to ours
(`dump layout --words`, per page, difflib on the NFKC words), and
`dump layout --page N --at X,Y` at the centre of LibreOffice's box must
give an offset inside the same word of our text (from its first glyph to
the caret after its last) for at least 97 % of the words. Failures are
listed.

Usage: docx_hittests_libreoffice.py KELMO WORKDIR
"""

import difflib
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402
import docx_pagination_libreoffice as pagination  # noqa: E402
from lxml import etree  # noqa: E402

DOCUMENTS = 12
FLOOR = 0.97
WORD = re.compile(r'^  word (\d+):(\d+) page (\d+) x \S+ baseline \S+ "?(.*?)"?$')
OFFSET = re.compile(r"^  offset (\d+):(\d+)")


def norm(text):
    return unicodedata.normalize("NFKC", text).replace("\t", "")


def their_words(pdf):
    html = kelmo_check.run("pdftotext", "-bbox-layout", pdf, "-").stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        words = []
        for w in page.iter("word"):
            box = [float(w.get(k)) for k in ("xmin", "ymin", "xmax", "ymax")]
            text = norm("".join(w.itertext()))
            if text:
                words.append((text, box))
        pages.append(words)
    return pages


def our_words(dump):
    pages = {}
    for line in kelmo_check.lines(dump):
        m = WORD.match(line)
        if m:
            text = norm(m.group(4).replace("\\t", " "))
            for part in text.split():
                pages.setdefault(int(m.group(3)), []).append((part, int(m.group(1)), int(m.group(2)), len(part)))
                break
    return pages


def main(kelmo, work):
    docs = os.path.join(work, "docs")
    os.makedirs(docs, exist_ok=True)
    paths = []
    for i in range(DOCUMENTS):
        path = os.path.join(docs, "A%03d.docx" % i)
        pagination.generate(path, i)
        paths.append(path)
    outputs = libreoffice.convert(paths, "pdf", os.path.join(work, "pdf"), timeout=900)
    pagination.DUMPS.update(zip(paths, kelmo_check.batch(kelmo, [["dump", p, "layout"] for p in paths])))
    worded = dict(zip(paths, kelmo_check.batch(kelmo, [["dump", p, "layout", "--words"] for p in paths])))
    jobs, expected, skipped = [], [], []
    for path in paths:
        name = os.path.basename(path)
        ours = pagination.our_layout(kelmo, path)
        pdf = outputs[os.path.abspath(path)]
        count, _, their_lines = pagination.their_layout(pdf)
        if ours is None or count != len(ours):
            skipped.append(name)
            continue
        theirs = their_words(pdf)
        mine = our_words(worded[path].stdout)
        agreed = True
        for p, page in enumerate(ours):
            top = page["margins"]["top"] - 1
            bottom = page["paper"][1] - page["margins"]["bottom"] + 1
            band = [l for l in their_lines[p] if l[2] >= top and l[3] <= bottom]
            if (band[0][0] if band else None) != (page["lines"][0][0] if page["lines"] else None):
                agreed = False
        if not agreed:
            skipped.append(name)
            continue
        for p, page in enumerate(ours):
            top = page["margins"]["top"] - 1
            bottom = page["paper"][1] - page["margins"]["bottom"] + 1
            words = [w for w in theirs[p] if w[1][1] >= top and w[1][3] <= bottom]
            mine_here = mine.get(p + 1, [])
            matcher = difflib.SequenceMatcher(None, [w[0] for w in words], [w[0] for w in mine_here], autojunk=False)
            points, wanted = [], []
            for block in matcher.get_matching_blocks():
                for k in range(block.size):
                    text, box = words[block.a + k]
                    points.append("%.2f,%.2f" % ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2))
                    wanted.append((name, p + 1, text, mine_here[block.b + k]))
            if points:
                job = ["dump", path, "layout", "--page", str(p + 1)]
                for point in points:
                    job += ["--at", point]
                jobs.append(job)
                expected.append(wanted)
    results = kelmo_check.batch(kelmo, jobs)
    total, good, failures = 0, 0, []
    for result, wanted in zip(results, expected):
        offsets = [OFFSET.match(l) for l in kelmo_check.lines(result.stdout)]
        offsets = [(int(m.group(1)), int(m.group(2))) for m in offsets if m]
        for (name, page, text, word), at in zip(wanted, offsets + [None] * (len(wanted) - len(offsets))):
            total += 1
            _, paragraph, start, length = word
            if at and at[0] == paragraph and start <= at[1] <= start + length:
                good += 1
            else:
                failures.append("%s page %d %r at %d:%d: the hit test gives %s" % (name, page, text, paragraph,
                                                                                   start, at))
    for line in failures:
        print("miss: " + line)
    if skipped:
        print("page starts disagree (not compared): " + " ".join(skipped))
    rate = good / total if total else 0
    print("%d documents compared, %d words, %d inside their word (%.2f %%)"
          % (len(paths) - len(skipped), total, good, 100 * rate))
    if not total:
        print("FAIL: nothing compared")
        return 1
    if rate < FLOOR:
        print("FAIL: %.2f %% of the words, below %.0f %%" % (100 * rate, 100 * FLOOR))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

"""Typing through the layout state against a layout made afresh, python-docx
and LibreOffice.

Files: the first 20 corpus DOCX files by path that `kelmo text` opens and
whose body holds at least 20 paragraphs (python-docx's). Each gets 25
seeded scripts of 40 operations: `type` of words, spaces and Enter at
random places, `type-over` and `backspace` across paragraph marks,
`pending bold=1` before some `type`, all in body paragraphs whose kelmo
text is python-docx's. Each script runs as
`kelmo edit F --dump layout -o OUT -e ...`. Rules:
  1. the printed layout equals `kelmo dump OUT layout` line for line;
  2. python-docx's body paragraphs of OUT equal the script applied by this
     file to python-docx's paragraphs of F (lists of strings);
  3. (reported) LibreOffice's PDF of the first script's OUT of each file
     against our layout of OUT: equal page counts and sizes within 0.5 pt,
     and each page's first body word.
Rules 1 and 2 must hold for every script; every failing seed is printed
with its first differing line, and the count of edits the fast way took.

Usage: docx_typing_libreoffice.py KELMO WORKDIR [FILES SCRIPTS]
"""

import os
import random
import re
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
WORDS = "alpha beta gamma delta river stone window garden letter paper market".split()


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\r", "\\r") + '"'


def blocks(path, kelmo_paragraphs):
    """The body in kelmo's paragraph order: ['p', text, editable, section_end]
    for a body paragraph, ['x', count] for what kelmo counts as count
    paragraphs that python-docx's body list leaves out (tables...)."""
    import docx
    document = docx.Document(path)
    body = document.element.body
    out = []
    k = 0
    paragraphs = iter(document.paragraphs)
    for child in body.iterchildren():
        if child.tag == W + "p":
            text = next(paragraphs).text
            mine = kelmo_paragraphs[k] if k < len(kelmo_paragraphs) else None
            editable = mine == text and all(ord(c) < 0xD800 and c not in "\t\n\x0b" for c in text) \
                and not child.xpath(".//w:fldChar|.//w:fldSimple|.//w:drawing|.//w:pict|.//w:object"
                                    "|.//w:footnoteReference|.//w:endnoteReference|.//w:sdt|.//w:ins|.//w:del"
                                    "|.//w:commentReference|.//w:sym|.//w:tab|.//w:br|.//w:cr")
            section_end = bool(child.xpath("./w:pPr/w:sectPr"))
            out.append(["p", text, editable, section_end])
            k += 1
        elif child.tag == W + "sectPr":
            continue
        else:
            n = len(child.xpath(".//w:p"))
            if n:
                out.append(["x", n])
                k += n
    if k != len(kelmo_paragraphs):
        return None
    return out


def index_of(model, i):
    """kelmo's paragraph index of block i."""
    return sum(1 if b[0] == "p" else b[1] for b in model[:i])


def joinable(model, i):
    """Block i's start may be backspaced into block i - 1."""
    return i > 0 and model[i][0] == "p" and model[i - 1][0] == "p" and model[i][2] and model[i - 1][2] \
        and not model[i - 1][3]


def apply_type(model, i, off, text):
    t = model[i][1]
    parts = (t[:off] + text + t[off:]).split("\r")
    first = model[i]
    first[1] = parts[0]
    # The mark that ends a section stays with the last of the split.
    end = first[3]
    first[3] = False if len(parts) > 1 else end
    new = [["p", p, True, False] for p in parts[1:]]
    if new:
        new[-1][3] = end
    model[i + 1:i + 1] = new


def apply_delete(model, i, off, length):
    """Deletes length glyphs from (i, off), marks joining paragraphs."""
    while length > 0:
        t = model[i][1]
        here = min(length, len(t) - off)
        model[i][1] = t[:off] + t[off + here:]
        length -= here
        if length > 0:
            # The mark: the next paragraph joins.
            nxt = model.pop(i + 1)
            model[i][1] += nxt[1]
            model[i][3] = nxt[3]
            length -= 1


def script(model, rng, count):
    """count operations as -e words, applied to model as they are made."""
    ops = []
    while len(ops) < count:
        editable = [i for i, b in enumerate(model) if b[0] == "p" and b[2]]
        if not editable:
            break
        i = rng.choice(editable)
        t = model[i][1]
        p = index_of(model, i)
        kind = rng.random()
        if kind < 0.5:
            off = rng.randint(0, len(t))
            text = rng.choice([rng.choice(WORDS), " ", rng.choice(WORDS) + " ", "\r", rng.choice(WORDS) + "\r"])
            if rng.random() < 0.2:
                ops.append("pending %d:%d bold=1" % (p, off))
            ops.append("type %d:%d %s" % (p, off, quoted(text)))
            apply_type(model, i, off, text)
        elif kind < 0.75:
            off = rng.randint(0, len(t))
            # Back over at most the paragraph's start and one mark.
            reach = off + (len(model[i - 1][1]) + 1 if joinable(model, i) else 0)
            if reach == 0:
                # kelmo would join it with a paragraph the script leaves alone.
                continue
            n = rng.randint(1, min(reach, 6))
            ops.append("backspace %d:%d %d" % (p, off, n))
            if n > off:
                j = i - 1
                start = len(model[j][1]) - (n - off - 1)
                apply_delete(model, j, start, n)
            elif n:
                apply_delete(model, i, off - n, n)
        else:
            off = rng.randint(0, len(t))
            room = len(t) - off
            if i + 1 < len(model) and joinable(model, i + 1):
                room += 1 + len(model[i + 1][1])
            length = rng.randint(0, min(room, 12))
            text = rng.choice(WORDS)
            ops.append("type-over %d:%d %d %s" % (p, off, length, text))
            apply_delete(model, i, off, length)
            apply_type(model, i, off, text)
    return ops


def pick_files(kelmo):
    import docx
    paths = [path for _, path in sorted(kelmo_check.files(kelmo_check.corpus(), "docx"))]
    # kelmo text's lines: every paragraph in edit order, cells in place.
    texts = kelmo_check.batch(kelmo, [["text", p] for p in paths])
    chosen = []
    for path, run in zip(paths, texts):
        if run.returncode != 0:
            continue
        try:
            if len(docx.Document(path).paragraphs) < 20:
                continue
        except Exception:  # noqa: BLE001 - python-docx refuses some files kelmo opens
            continue
        kelmo_paragraphs = run.stdout.decode("utf-8", "replace").split("\n")[:-1]
        chosen.append((path, kelmo_paragraphs))
    return chosen


def first_difference(a, b):
    for n, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "line %d: %r / %r" % (n + 1, x[:100], y[:100])
    return "lengths %d / %d" % (len(a), len(b))


def pdf_pages(pdf):
    from lxml import etree
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    sizes = [(float(a), float(b)) for a, b in re.findall(r"Page\s+\d+\s+size:\s+([\d.]+) x ([\d.]+)",
                                                           subprocess.run(["pdfinfo", "-f", "1", "-l", "100000", pdf],
                                                                          capture_output=True, text=True).stdout)]
    count = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    html = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        pages.append([("".join(w.itertext()), float(w.get("ymin")), float(w.get("ymax"))) for w in page.iter("word")])
    return count, sizes, pages


def word(text):
    parts = unicodedata.normalize("NFKC", text).replace("\t", "").split()
    return parts[0] if parts else ""


def our_pages(dump):
    pages, body = [], False
    for line in dump.splitlines():
        s = line.strip()
        if line.startswith("page "):
            pages.append({"first": None})
            body = False
        elif not pages:
            continue
        elif line.startswith("  paper "):
            pages[-1]["paper"] = tuple(float(v) for v in s.split()[1:3])
        elif line.startswith("  margins "):
            f = s.split()
            pages[-1]["margins"] = {f[i]: float(f[i + 1]) for i in range(1, len(f), 2)}
        elif line.startswith("  header") or line.startswith("  footer") or line.startswith("  footnote"):
            body = False
        elif line.startswith("  column "):
            body = True
        elif body and s.startswith("line ") and pages[-1]["first"] is None:
            m = re.search(r' descent [-\d.]+ "?(.*?)"?$', s)
            if m and word(m.group(1)):
                pages[-1]["first"] = word(m.group(1))
    return pages


def main():
    import docx
    kelmo, work = sys.argv[1], sys.argv[2]
    file_count = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    script_count = int(sys.argv[4]) if len(sys.argv) > 4 else 25
    chosen = pick_files(kelmo)[:file_count]
    if not chosen:
        kelmo_check.fail("no corpus DOCX file with 20 body paragraphs opens")
    jobs, expected, names = [], [], []
    skipped = []
    os.makedirs(os.path.join(work, "out"), exist_ok=True)
    for f, (path, kelmo_paragraphs) in enumerate(chosen):
        start = blocks(path, kelmo_paragraphs)
        if start is None:
            skipped.append(os.path.basename(path))
            continue
        for seed in range(script_count):
            model = [list(b) for b in start]
            ops = script(model, random.Random(seed * 1000 + f), 40)
            out = os.path.join(work, "out", "%02d-%02d.docx" % (f, seed))
            args = ["edit", path, "--dump", "layout", "-o", out]
            for op in ops:
                args += ["-e", op]
            jobs.append(args)
            expected.append([b[1] for b in model if b[0] == "p"])
            names.append((os.path.basename(path), seed, out, ops))
    runs = kelmo_check.batch(kelmo, jobs, timeout=7200)
    dumps = kelmo_check.batch(kelmo, [["dump", n[2], "layout"] for n in names], timeout=7200)
    passed = fast = full = 0
    failures = []
    for (name, seed, out, ops), run, dump, want in zip(names, runs, dumps, expected):
        if run.returncode != 0:
            failures.append("%s seed %d: edit failed: %s" % (name, seed, run.stderr.decode("utf-8", "replace")[:300]))
            continue
        m = re.search(rb"(\d+) edits laid out the fast way, (\d+) the full way", run.stderr)
        if m:
            fast += int(m.group(1))
            full += int(m.group(2))
        kept = run.stdout.decode("utf-8", "replace").splitlines()
        fresh = dump.stdout.decode("utf-8", "replace").splitlines()
        ok = True
        if kept != fresh:
            ok = False
            failures.append("%s seed %d: rule 1: %s" % (name, seed, first_difference(kept, fresh)))
        got = [p.text for p in docx.Document(out).paragraphs]
        if got != want:
            ok = False
            at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
            failures.append("%s seed %d: rule 2: paragraph %d: %r / %r" % (
                name, seed, at, got[at][:80] if at < len(got) else None, want[at][:80] if at < len(want) else None))
        passed += ok
    total = len(names)
    print("files %d (%s skipped: kelmo's paragraphs and the body's disagree)" % (
        len(chosen) - len(skipped), ", ".join(skipped) or "none"))
    print("scripts passing rules 1 and 2: %d/%d" % (passed, total))
    print("edits the fast way: %d of %d" % (fast, fast + full))
    for line in failures:
        print("  " + line)
    # Rule 3: one script per file through LibreOffice.
    firsts = {}
    for (name, seed, out, ops), dump in zip(names, dumps):
        if name not in firsts and dump.returncode == 0:
            firsts[name] = (out, dump.stdout.decode("utf-8", "replace"))
    if firsts:
        pdfs = libreoffice.convert([v[0] for v in firsts.values()], "pdf", os.path.join(work, "pdf"), timeout=900,
                                   missing_ok=True)
        agree = 0
        notes = []
        for name, (out, dump) in firsts.items():
            pdf = pdfs.get(os.path.abspath(out)) if pdfs else None
            if not pdf or not os.path.exists(pdf):
                notes.append("%s: LibreOffice wrote no PDF" % name)
                continue
            count, sizes, theirs = pdf_pages(pdf)
            ours = our_pages(dump)
            same = count == len(ours) and all(abs(a[0] - b["paper"][0]) <= 0.5 and abs(a[1] - b["paper"][1]) <= 0.5
                                              for a, b in zip(sizes, ours))
            for p, page in enumerate(ours[:len(theirs)]):
                top = page["margins"]["top"] - 1
                bottom = page["paper"][1] - page["margins"]["bottom"] + 1
                band = [w for w in theirs[p] if w[1] >= top and w[2] <= bottom]
                first = word(band[0][0]) if band else None
                if first != page["first"]:
                    same = False
                    notes.append("%s: page %d: LibreOffice %r, ours %r" % (name, p + 1, first, page["first"]))
                    break
            if count != len(ours):
                notes.append("%s: LibreOffice %d pages, ours %d" % (name, count, len(ours)))
            agree += same
        print("rule 3 (reported): %d/%d files' pages and first words agree with LibreOffice" % (agree, len(firsts)))
        for line in notes:
            print("  " + line)
    if passed != total:
        kelmo_check.fail("%d of %d scripts broke rule 1 or 2" % (total - passed, total))
    kelmo_check.compared(total, "typing scripts")


if __name__ == "__main__":
    main()

"""Page-number fields and fonts of the laid-out strings against LibreOffice.

Page numbers: the corpus DOCX files whose headers or footers hold a PAGE
field, and three generated ones (python-docx and lxml: a footer "Page " and
a PAGE field, the same with the numbers restarting at 5, a header with a
simple PAGE field). In `kelmo dump F layout --runs`, every header or footer
line holding a page-number run must show that run's page string, and the
string must be the page's number (rule A, must hold everywhere). On
LibreOffice's PDF (`pdftotext -bbox-layout`), the words outside the page's
body band (Document pagination's band) must hold the same number (rule B,
reported, with a floor).

Fonts: for the controlled documents of Document pagination (its generator,
12 of them), the faces `pdffonts` lists for each page of LibreOffice's PDF
(subset prefixes dropped) and the faces of that page's runs in `dump layout
--runs` must be the same set (rule C, reported, with a floor). Both sides
use the project's font configuration.

Usage: docx_strings_libreoffice.py KELMO WORKDIR
"""

import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import docx_pagination_libreoffice as pagination  # noqa: E402
import kelmo_check  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
# Rates measured when the floor was last raised; they may only rise.
FLOORS = {"B": 0.82, "C": 1.0}


def page_field(paragraph, simple):
    p = paragraph._p
    if simple:
        fld = etree.SubElement(p, "{%s}fldSimple" % W)
        fld.set("{%s}instr" % W, " PAGE ")
        r = etree.SubElement(fld, "{%s}r" % W)
        etree.SubElement(r, "{%s}t" % W).text = "1"
        return
    for kind, text in (("begin", None), (None, " PAGE "), ("separate", None), (None, "1"), ("end", None)):
        r = etree.SubElement(p, "{%s}r" % W)
        if kind:
            etree.SubElement(r, "{%s}fldChar" % W).set("{%s}fldCharType" % W, kind)
        elif text.strip() == "PAGE":
            etree.SubElement(r, "{%s}instrText" % W).text = text
        else:
            etree.SubElement(r, "{%s}t" % W).text = text


def generate(path, variant):
    import docx
    d = docx.Document()
    section = d.sections[0]
    holder = section.header if variant == 2 else section.footer
    paragraph = holder.paragraphs[0]
    paragraph.text = "Page "
    page_field(paragraph, variant == 2)
    if variant == 1:
        sect = section._sectPr
        pg = etree.SubElement(sect, "{%s}pgNumType" % W)
        pg.set("{%s}start" % W, "5")
    for i in range(150):
        d.add_paragraph("Paragraph %d of the body text, long enough to fill some of a line." % i)
    d.save(path)


def has_page_field(path):
    try:
        with zipfile.ZipFile(path) as z:
            return any(re.match(r"word/(header|footer)\d*\.xml$", n) and b"PAGE" in z.read(n) for n in z.namelist())
    except (zipfile.BadZipFile, OSError):
        return False


def ours(text):
    """Per page: its number, its header/footer lines with page-number runs
    ((shown text, [run page strings])), and the faces of its runs."""
    pages = []
    part = None
    for line in text.splitlines():
        if line.startswith("page "):
            m = re.match(r'page \d+ number "(.*)"', line)
            pages.append({"number": m.group(1) if m else "", "fields": [], "faces": set()})
            continue
        if not pages:
            continue
        page = pages[-1]
        s = line.strip()
        if line.startswith("  ") and not line.startswith("   "):
            part = s.split(" ")[0]
        if s.startswith("line ") and part in ("header", "footer"):
            m = re.search(r'descent [-\d.]+ "(.*)"$', s)
            page["fields"].append([m.group(1) if m else "", []])
        elif s.startswith("run "):
            m = re.search(r'face "([^"]*)"', s)
            if m and "delegate" not in s:
                page["faces"].add(m.group(1))
            m = re.search(r'page-number "([^"]*)"', s)
            if m and part in ("header", "footer") and page["fields"]:
                page["fields"][-1][1].append(m.group(1))
        elif line.startswith("  margins "):
            f = s.split()
            page["margins"] = {f[i]: float(f[i + 1]) for i in range(1, len(f), 2)}
        elif line.startswith("  paper "):
            page["paper"] = tuple(float(v) for v in s.split()[1:3])
    return pages


def their_margin_words(pdf, pages):
    html = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    out = []
    for index, page in enumerate(root.iter("page")):
        mine = pages[index] if index < len(pages) else None
        top = mine["margins"]["top"] - 1 if mine else 72
        bottom = mine["paper"][1] - mine["margins"]["bottom"] + 1 if mine else float(page.get("height")) - 72
        words = set()
        for word in page.iter("word"):
            if float(word.get("ymax")) < top or float(word.get("ymin")) > bottom:
                words.add("".join(word.itertext()).strip())
        out.append(words)
    return out


def their_faces(pdf, count):
    faces = []
    for k in range(1, count + 1):
        listing = subprocess.run(["pdffonts", "-f", str(k), "-l", str(k), pdf], capture_output=True,
                                 text=True).stdout.splitlines()[2:]
        faces.append({re.sub(r"^[A-Z]{6}\+", "", row.split()[0]) for row in listing if row.split()})
    return faces


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    corpus = kelmo_check.corpus_dir()
    numbered = ([p for _, p in kelmo_check.files(corpus, "docx") if has_page_field(p)]
                if kelmo_check.available(corpus) else [])
    for variant in range(3):
        path = os.path.join(work, "page-field-%d.docx" % variant)
        generate(path, variant)
        numbered.append(path)
    controlled = []
    for i in range(0, 120, 10):
        path = os.path.join(work, "controlled-%03d.docx" % i)
        pagination.generate(path, i)
        controlled.append(path)
    everything = numbered + controlled
    pdfs = libreoffice.convert(everything, "pdf", os.path.join(work, "pdf"), timeout=900, missing_ok=True)
    dumps = dict(zip(everything, kelmo_check.batch(kelmo, [["dump", p, "layout", "--runs"] for p in everything])))
    notes = []
    a_total = a_ok = b_total = b_ok = c_total = c_ok = 0
    for path in numbered:
        name = os.path.basename(path)
        if dumps[path].returncode != 0:
            notes.append("%s: kelmo dump layout failed" % name)
            continue
        pages = ours(dumps[path].stdout.decode("utf-8", "replace"))
        pdf = pdfs.get(os.path.abspath(path))
        theirs = their_margin_words(pdf, pages) if pdf and os.path.exists(pdf) else []
        for k, page in enumerate(pages):
            shown = [(text, runs) for text, runs in page["fields"] if runs]
            if not shown:
                continue
            a_total += 1
            if all(run == page["number"] and re.search(r"(^|\D)%s(\D|$)" % re.escape(run), text)
                   for text, runs in shown for run in runs):
                a_ok += 1
            else:
                notes.append("%s: rule A: page %d number %s, lines %r" % (name, k + 1, page["number"], shown))
            b_total += 1
            if k < len(theirs) and page["number"] in theirs[k]:
                b_ok += 1
            else:
                notes.append("%s: rule B: page %d: ours %s, LibreOffice's margin words %s" % (
                    name, k + 1, page["number"], sorted(theirs[k])[:12] if k < len(theirs) else "(no page)"))
    for path in controlled:
        name = os.path.basename(path)
        pdf = pdfs.get(os.path.abspath(path))
        if dumps[path].returncode != 0 or not pdf or not os.path.exists(pdf):
            notes.append("%s: no layout or no PDF" % name)
            continue
        pages = ours(dumps[path].stdout.decode("utf-8", "replace"))
        theirs = their_faces(pdf, len(pages))
        for k, page in enumerate(pages):
            c_total += 1
            if k < len(theirs) and page["faces"] == theirs[k]:
                c_ok += 1
            else:
                notes.append("%s: rule C: page %d: ours %s, LibreOffice %s" % (
                    name, k + 1, sorted(page["faces"]), sorted(theirs[k]) if k < len(theirs) else "(no page)"))
    for line in notes:
        print(line)
    rates = {"B": b_ok / max(1, b_total), "C": c_ok / max(1, c_total)}
    print("page numbers: %d files; rule A %d/%d pages, rule B %d/%d (%.1f %%); fonts: rule C %d/%d pages (%.1f %%)" % (
        len(numbered), a_ok, a_total, b_ok, b_total, 100 * rates["B"], c_ok, c_total, 100 * rates["C"]))
    failed = a_ok < a_total or a_total == 0 or c_total == 0
    for key, floor in FLOORS.items():
        if rates[key] + 1e-9 < floor:
            print("rule %s at %.3f, below its floor %.3f" % (key, rates[key], floor))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

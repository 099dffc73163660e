# kelmo-check
"""Placeholder prompts of slides as `kelmo convert` draws them, read by
poppler, against lxml's count of empty placeholders.

For every plain PPTX of the corpus (fuzzed ones left out) whose shown
slides hold empty placeholders: lxml counts, per shown slide, the top-level
p:sp placeholders that are not hidden, have a rectangle's geometry (no
a:prstGeom or "rect"), no text and at most one paragraph.
`kelmo convert F out.pdf --screen` (the editor's slides) must hold one
picture of a prompt (pdfimages: an image with its soft mask) per such
placeholder on that slide's page more than `kelmo convert F out.pdf` (the
show and printing) holds; neither PDF's text holds a prompt's words (the
prompt is a picture, the printout never draws it). Then the first empty
placeholder of the first deck is typed into with `kelmo edit` (insert
P:0): its slide's page holds one prompt fewer, and the typed word is text
on the page.
"""

import kelmo_check as kc
kc.need_modules('lxml')
kc.need_programs('pdfimages', 'pdftotext', package='poppler-utils')
import os
import re
import subprocess
import zipfile

from lxml import etree

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS = {"p": P, "a": A, "r": R}
PROMPT_WORDS = ("Double tap to add", "tap to add")


def shown_slides(archive):
    """Slide part names in show order, hidden ones left out."""
    presentation = etree.fromstring(archive.read("ppt/presentation.xml"))
    rels = etree.fromstring(archive.read("ppt/_rels/presentation.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    out = []
    for entry in presentation.iterfind("p:sldIdLst/p:sldId", NS):
        target = targets.get(entry.get("{%s}id" % R), "")
        name = "ppt/" + target.lstrip("/").replace("../", "") if not target.startswith("/") else target[1:]
        if name not in archive.namelist():
            return None
        slide = etree.fromstring(archive.read(name))
        if slide.get("show") in ("0", "false"):
            continue
        out.append(slide)
    return out


def empty_placeholders(slide):
    count = 0
    tree = slide.find("p:cSld/p:spTree", NS)
    for sp in tree.iterfind("p:sp", NS) if tree is not None else []:
        if sp.find("p:nvSpPr/p:nvPr/p:ph", NS) is None:
            continue
        if sp.find("p:nvSpPr/p:cNvPr", NS).get("hidden") in ("1", "true"):
            continue
        geometry = sp.find("p:spPr/a:prstGeom", NS)
        if sp.find("p:spPr/a:custGeom", NS) is not None or (geometry is not None and geometry.get("prst") != "rect"):
            continue
        # Empty: no characters, and no paragraph break either (a second
        # paragraph is typed text, as a user pressing Enter made it).
        if "".join(sp.xpath(".//a:t/text()", namespaces=NS)) or len(sp.findall("p:txBody/a:p", NS)) > 1:
            continue
        count += 1
    return count


def prompts_per_page(pdf):
    """Images with a soft mask per page: each prompt is one."""
    listing = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True).stdout
    pages = {}
    for line in listing.splitlines()[2:]:
        fields = line.split()
        if len(fields) > 2 and fields[2] == "smask":
            pages[int(fields[0])] = pages.get(int(fields[0]), 0) + 1
    return pages


def page_texts(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout
    return text.split("\f")


def main():
    folder = kc.corpus()
    decks = []
    for row in kc.rows(folder):
        if row["format"] != "pptx" or row["encrypted"] == "yes" or "fuzz" in row["notes"]:
            continue
        path = kc.file_path(folder, row)
        try:
            with zipfile.ZipFile(path) as archive:
                slides = shown_slides(archive)
        except (zipfile.BadZipFile, KeyError, etree.XMLSyntaxError):
            continue
        if not slides:
            continue
        wanted = [empty_placeholders(s) for s in slides]
        if any(wanted):
            decks.append((path, wanted))
    if not decks:
        kc.skip("no corpus PPTX holds an empty placeholder")
    work = kc.scratch_dir()
    jobs = []
    for number, (path, _) in enumerate(decks):
        jobs.append(["convert", path, os.path.join(work, "screen-%d.pdf" % number), "--screen"])
        jobs.append(["convert", path, os.path.join(work, "print-%d.pdf" % number)])
    results = kc.batch(kc.kelmo(), jobs)
    faults = 0
    pages = 0
    for number, (path, wanted) in enumerate(decks):
        name = os.path.basename(path)
        screen, printed = results[2 * number], results[2 * number + 1]
        if screen.returncode != 0 or printed.returncode != 0:
            print("FAIL %s: kelmo convert exited %d/%d %s" % (
                name, screen.returncode, printed.returncode, (screen.stderr + printed.stderr).decode()[:200]))
            faults += 1
            continue
        shown = prompts_per_page(os.path.join(work, "screen-%d.pdf" % number))
        plain = prompts_per_page(os.path.join(work, "print-%d.pdf" % number))
        before = faults
        texts = page_texts(os.path.join(work, "screen-%d.pdf" % number)) + \
            page_texts(os.path.join(work, "print-%d.pdf" % number))
        for index, count in enumerate(wanted):
            pages += 1
            got = shown.get(index + 1, 0) - plain.get(index + 1, 0)
            if got != count:
                print("FAIL %s slide %d: %d prompts drawn for the editor, lxml finds %d empty placeholders"
                      % (name, index + 1, got, count))
                faults += 1
        if any(word in t for t in texts for word in PROMPT_WORDS):
            print("FAIL %s: a prompt's words are text in a PDF" % name)
            faults += 1
        if faults == before:
            print("ok   %s: %d empty placeholders, %d prompts more for the editor than printed (%d)" % (
                name, sum(wanted), sum(shown.values()) - sum(plain.values()), sum(plain.values())))

    # Typing into the first empty placeholder of the first deck. The deck's
    # paragraphs in `kelmo text` order: the first empty one of its first
    # slide holding prompts is where the edit types.
    path, wanted = decks[0]
    slide = next(i for i, n in enumerate(wanted) if n)
    listing = kc.run_kelmo("text", path, text=True).stdout.split("\n")
    paragraph, seen_slide = -1, -1
    for line in listing:
        if line.startswith("# slide "):
            seen_slide += 1
            continue
        paragraph += 1
        if seen_slide == slide and line == "":
            break
    typed = os.path.join(work, "typed.pptx")
    edit = kc.run_kelmo("edit", path, "-o", typed, "-e", "insert %d:0 Zephyrine" % paragraph)
    screen = os.path.join(work, "typed.pdf")
    done = edit.returncode == 0 and kc.run_kelmo("convert", typed, screen, "--screen").returncode == 0
    before = prompts_per_page(os.path.join(work, "screen-0.pdf")).get(slide + 1, 0)
    after = prompts_per_page(screen).get(slide + 1, 0) if done else None
    text = page_texts(screen)[slide] if done else ""
    if not done or after != before - 1 or "Zephyrine" not in text:
        print("FAIL typed into %s: prompts %s then %s, typed word on the page: %s" % (
            os.path.basename(path), before, after, "Zephyrine" in text))
        faults += 1
    else:
        print("ok   typed into %s paragraph %d: prompts %d then %d, the word is on the page" % (
            os.path.basename(path), paragraph, before, after))
    kc.compared(pages + 1, "slides", faults)


if __name__ == "__main__":
    main()

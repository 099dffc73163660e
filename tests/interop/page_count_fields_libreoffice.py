"""Page-count fields against LibreOffice.

python-docx writes documents of 3 and 12 pages (page breaks) whose footer
reads "Page {PAGE} of {NUMPAGES} end", both fields stored with the result
1, one document with a right-aligned footer. LibreOffice converts each to
PDF and to DOC (where the fields are stored as field marks around their
result); kelmo converts each DOCX and each DOC to PDF and page 2 to PNG. Every page of every PDF (pdftotext, one page at a
time) must hold "Page N of COUNT end" with N its own number and COUNT the
PDF's page count, and every PDF the pages the document has. One DOC more
has its count field named in French (NBPAGES, as a French writer stores
it) over a stored count of nines: it is known by its field type alone.

Usage: page_count_fields_libreoffice.py KELMO WORKDIR
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

import docx  # noqa: E402
from docx.enum.text import WD_ALIGN_PARAGRAPH  # noqa: E402
from docx.oxml import parse_xml  # noqa: E402

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'


def make(path, pages, right):
    d = docx.Document()
    footer = d.sections[0].footer.paragraphs[0]
    if right:
        footer.alignment = WD_ALIGN_PARAGRAPH.RIGHT
    footer.add_run("Page ")
    footer._p.append(parse_xml('<w:fldSimple %s w:instr=" PAGE "><w:r><w:t>1</w:t></w:r></w:fldSimple>' % W))
    footer.add_run(" of ")
    footer._p.append(parse_xml('<w:fldSimple %s w:instr=" NUMPAGES "><w:r><w:t>1</w:t></w:r></w:fldSimple>' % W))
    footer.add_run(" end")
    for i in range(pages):
        d.add_paragraph("body text of page %d" % (i + 1))
        if i + 1 < pages:
            d.add_page_break()
    d.save(path)


def named_in_french(src, dst):
    """SRC with its NUMPAGES instructions renamed NBPAGES and the stored
    count they show (LibreOffice stores the real one) made all nines, same
    lengths, in 8-bit or UTF-16 text; False when none is found."""
    with open(src, "rb") as f:
        data = f.read()
    renamed = data.replace(b"NUMPAGES", b"NBPAGES ").replace("NUMPAGES".encode("utf-16-le"),
                                                              "NBPAGES ".encode("utf-16-le"))
    renamed, wide = re.subn(rb"(N\x00B\x00P\x00A\x00G\x00E\x00S\x00(?: \x00)*\x14\x00)((?:[0-9]\x00)+)\x15",
                            lambda m: m.group(1) + b"9\x00" * (len(m.group(2)) // 2) + b"\x15", renamed)
    renamed, narrow = re.subn(rb"(NBPAGES *\x14)([0-9]+)\x15", lambda m: m.group(1) + b"9" * len(m.group(2)) + b"\x15",
                              renamed)
    with open(dst, "wb") as f:
        f.write(renamed)
    return wide + narrow > 0


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, check=True).stdout.decode()
    return int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))


def footers(pdf):
    out = []
    for page in range(1, page_count(pdf) + 1):
        text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-layout", pdf, "-"],
                              stdout=subprocess.PIPE, check=True).stdout.decode()
        found = re.findall(r"Page\s+(\d+)\s+of\s+(\d+)\s+end", text)
        out.append(found[0] if len(found) == 1 else found)
    return out


def main():
    kelmo, work = sys.argv[1], sys.argv[2]
    cases = [("three", 3, False), ("twelve", 12, False), ("twelve_right", 12, True)]
    files = []
    for name, pages, right in cases:
        path = os.path.join(work, name + ".docx")
        make(path, pages, right)
        files.append(path)
    peer_pdf = libreoffice.convert(files, "pdf", os.path.join(work, "lo"))
    peer_doc = libreoffice.convert(files, "doc", os.path.join(work, "lo_doc"))
    failures = []
    for (name, pages, _), path in zip(cases, files):
        want = [(str(n), str(pages)) for n in range(1, pages + 1)]
        inputs = [("docx", path), ("doc", peer_doc[path])]
        if name == "twelve":
            french = os.path.join(work, name + "_nbpages.doc")
            if not named_in_french(peer_doc[path], french):
                failures.append("%s: LibreOffice's DOC holds no NUMPAGES field to rename" % name)
            inputs.append(("doc named NBPAGES", french))
        drawn = [("LibreOffice", peer_pdf[path])]
        for kind, source in inputs:
            out = os.path.join(work, "%s_%s.pdf" % (name, kind.replace(" ", "_")))
            subprocess.run([kelmo, "convert", source, out], check=True)
            drawn.append(("kelmo from " + kind, out))
            png = os.path.join(work, "%s_%s.png" % (name, kind.replace(" ", "_")))
            subprocess.run([kelmo, "convert", source, png, "--page", "2"], check=True)
            if not os.path.getsize(png):
                failures.append("%s %s: page 2's PNG is empty" % (name, kind))
        for who, pdf in drawn:
            got = footers(pdf)
            if got != want:
                failures.append("%s, %s: footers %s, want %s" % (name, who, got, want))
            else:
                print("%s, %s: %d pages, each 'Page N of %d'" % (name, who, pages, pages))
    for line in failures:
        print("FAIL:", line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

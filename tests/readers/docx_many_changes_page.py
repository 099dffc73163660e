# kelmo-check
"""A page holding 100,000 tracked insertions (python-docx and lxml):
one paragraph of short inserted runs by one author, in 2-point type so the
runs fit on the first page (KELMO_MANY_CHANGES sets how many). `kelmo convert F out.png --screen` (the markup
shown) must finish within a bound that suits the sanitizer build and write
a PNG that PIL reads, of the page's size at 96 dpi, with the insertions'
ink on it in the author's colour.
"""

import kelmo_check as kc
kc.need_modules("docx", "lxml", "PIL")
import os
import time

from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
# The page's one paragraph holds a run per insertion, so this is the cost
# of a paragraph of 100,000 runs: about 20 s under the sanitizers, and a
# cost that grows with the square of the runs shows here as a timeout.
COUNT = int(os.environ.get("KELMO_MANY_CHANGES", "100000"))
BOUND = 60


def document(path, count):
    import docx
    from docx.shared import Pt
    d = docx.Document()
    section = d.sections[0]
    section.top_margin = section.bottom_margin = section.left_margin = section.right_margin = Pt(18)
    p = d.add_paragraph()
    body = []
    for i in range(count):
        body.append('<w:ins w:id="%d" w:author="Ann" w:date="2024-01-01T00:00:00Z"><w:r><w:rPr><w:sz w:val="4"/>'
                    '</w:rPr><w:t>i</w:t></w:r></w:ins>' % (i + 1))
    wrapper = etree.fromstring('<w:p xmlns:w="%s">%s</w:p>' % (W, "".join(body)), etree.XMLParser(huge_tree=True))
    for change in wrapper:
        p._p.append(change)
    d.save(path)


def main():
    from PIL import Image
    work = kc.scratch_dir("many-changes-")
    path = os.path.join(work, "changes.docx")
    document(path, COUNT)
    faults = kc.Faults()
    out = os.path.join(work, "page.png")
    start = time.monotonic()
    converted = kc.run_kelmo("convert", path, out, "--screen", timeout=BOUND * 2)
    took = time.monotonic() - start
    print("%d tracked insertions on one page: convert --screen took %.1f s" % (COUNT, took))
    if faults.check(converted.returncode == 0, "convert --screen exits %d: %s" % (
            converted.returncode, converted.stderr.decode(errors="replace")[-400:])):
        faults.check(took < BOUND, "convert --screen took %.1f s, past %d s" % (took, BOUND))
        with Image.open(out) as image:
            image.load()
            size, grey = image.size, image.convert("L")
        # US Letter or A4 at 96 dpi, whichever python-docx's template holds.
        faults.check(abs(size[0] - 816) <= 2 or abs(size[0] - 794) <= 2, "the image is %dx%d" % size)
        with Image.open(out) as image:
            pixels = list(image.convert("RGB").getdata())
        inked = sum(1 for v in grey.getdata() if v < 200)
        coloured = sum(1 for (r, g, b) in pixels if max(r, g, b) - min(r, g, b) > 80)
        print("page image %dx%d, %d inked pixels, %d in colour" % (size[0], size[1], inked, coloured))
        faults.check(inked > COUNT // 2, "the page shows only %d inked pixels" % inked)
        faults.check(coloured > COUNT // 4, "only %d pixels show the insertions' colour" % coloured)
    faults.finish(1, "pages of many tracked changes")


main()

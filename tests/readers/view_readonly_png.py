# kelmo-check
"""`kelmo view FILE -o OUT.png` of the files shown read-only: a PDF made by
`kelmo convert`, a picture, a web page and a text file each give the first
screen as a 1024 x 768 PNG (Pillow reads it) with ink on it; a broken PDF
fails with one line and writes nothing."""

import kelmo_check as kc
kc.need_modules("PIL")
import os
from PIL import Image

kc.corpus()
work = kc.scratch_dir("kelmo-view-readonly-")
docx = os.path.join(kc.corpus_dir(), "generated", "gen-docx-pydocx-sections.docx")
pdf = os.path.join(work, "pages.pdf")
made = kc.run_kelmo("convert", docx, pdf)
if made.returncode != 0:
    kc.fail("convert to PDF ended %d: %s" % (made.returncode, made.stderr[-200:]))
picture = os.path.join(work, "grey.png")
with open(picture, "wb") as out:
    out.write(kc.grey_png(64, 48))
page = os.path.join(work, "page.html")
with open(page, "w") as out:
    out.write("<html><body><h1>Heading</h1><p>Some words on a page.</p></body></html>")
text = os.path.join(work, "notes.txt")
with open(text, "w") as out:
    out.write("A line of plain text.\nAnother line.\n")
faults = 0
shown = 0
for path in (pdf, picture, page, text):
    png = path + ".screen.png"
    result = kc.run_kelmo("view", path, "-o", png)
    if result.returncode != 0:
        print("%s: view ended %d: %s" % (os.path.basename(path), result.returncode, result.stderr[-200:]))
        faults += 1
        continue
    image = Image.open(png).convert("RGB")
    if image.size != (1024, 768):
        print("%s: the screen is %s, not 1024 x 768" % (os.path.basename(path), image.size))
        faults += 1
    elif image.getextrema() == ((255, 255), (255, 255), (255, 255)):
        print("%s: the screen is blank" % os.path.basename(path))
        faults += 1
    shown += 1
broken = os.path.join(work, "broken.pdf")
with open(broken, "wb") as out:
    out.write(b"%PDF-1.4\n1 0 obj\n<< /Type /Catalog")
result = kc.run_kelmo("view", broken, "-o", broken + ".png")
if result.returncode != 1 or len(kc.lines(result.stderr)) != 1 or os.path.exists(broken + ".png"):
    print("broken.pdf: ended %d with %r" % (result.returncode, result.stderr[-200:]))
    faults += 1
kc.compared(shown + 1, "files", faults)

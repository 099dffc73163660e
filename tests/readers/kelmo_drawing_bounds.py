# kelmo-check
"""Drawing within bounds and convert's output rules, on inputs made here:
- convert refuses (status 1, IN untouched) an OUT that is IN's own file in
  another format, named directly, through "..", a hard link or a symbolic
  link; in IN's own format it is a save (status 0);
- a symbolic link at OUT is replaced by a new file of the default mode and
  the file it named is neither written nor given away;
- an ESC in a file name reaches stderr escaped;
- a sheet with A1 and the far corner (XLSX at XFD1048576, XLS at IV65536)
  prints to PDF and draws to PNG or is refused with its reason, as do a
  merged block of the whole sheet, sizes of 0 and 2^31, 10^5 conditional
  formats over the whole sheet and 10^5 formatted empty cells; a sheet with
  nothing on it prints no page;
- 2,000 cells showing one 32,765-character text print;
- A0 and A1 paper in a DOCX print at their size, and through a DOC up to the
  65,535 twips a DOC page holds (larger cut with one line); 200,000 tabs in a
  paragraph print;
- a picture past the pixel caps prints as its placeholder with one line on
  stderr naming the page, and status 0;
- a save that leaves out an entry named "../../x.png" says so in one line."""
import os
import re
import struct
import zlib
import shutil
import stat
import subprocess
import zipfile

import kelmo_check as kc

kelmo = kc.kelmo()
work = kc.scratch_dir()
os.umask(0o022)
faults = kc.Faults()
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
S = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture"
OFFICE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"


def run(*args, timeout=300):
    return subprocess.run([kelmo] + list(args), capture_output=True, stdin=subprocess.DEVNULL, timeout=timeout)


def path(name):
    return os.path.join(work, name)


def read(name):
    with open(path(name), "rb") as f:
        return f.read()


def docx(name, body, sect="", extra=()):
    """extra: (entry name, bytes) pairs; a picture's relationship is rId5 to word/media/big.png."""
    with zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Default Extension="png" ContentType="image/png"/>'
                   '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.wordprocessingml.document.main+xml"/></Types>')
        z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s" '
                   'Target="word/document.xml"/></Relationships>' % (PKG, OFFICE))
        z.writestr("word/_rels/document.xml.rels", '<Relationships xmlns="%s"><Relationship Id="rId5" '
                   'Type="%s/image" Target="media/big.png"/></Relationships>' % (PKG, R))
        z.writestr("word/document.xml", '<w:document xmlns:w="%s" xmlns:wp="%s" xmlns:a="%s" xmlns:pic="%s" '
                   'xmlns:r="%s"><w:body>%s%s</w:body></w:document>' % (W, WP, A, PIC, R, body, sect))
        for entry, data in extra:
            z.writestr(entry, data)


def xlsx(name, cells, blank_sheets=0, after="", before="", rows=""):
    """cells: (reference, text) pairs, in row order, on the first sheet;
    blank_sheets empty sheets after it; before, after and rows: XML before
    sheetData, after it, and rows after the cells' own."""
    strings = []
    rows = {}
    for ref, text in cells:
        if text not in strings:
            strings.append(text)
        rows.setdefault(int(re.sub("[A-Z]", "", ref)), []).append(
            '<c r="%s" t="s"><v>%d</v></c>' % (ref, strings.index(text)))
    data = "".join('<row r="%d">%s</row>' % (r, "".join(rows[r])) for r in sorted(rows))
    with zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.sheet.main+xml"/>'
                   '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.worksheet+xml"/>'
                   + "".join('<Override PartName="/xl/worksheets/blank%d.xml" ContentType="application/'
                             'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % i
                             for i in range(blank_sheets))
                   + '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
        z.writestr("_rels/.rels", '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s" '
                   'Target="xl/workbook.xml"/></Relationships>' % (PKG, OFFICE))
        z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" '
                   'r:id="rId1"/>%s</sheets></workbook>'
                   % (S, R, "".join('<sheet name="B%d" sheetId="%d" r:id="rId%d"/>' % (i, i + 2, i + 10)
                                    for i in range(blank_sheets))))
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/worksheet" '
                   'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="%s/sharedStrings" '
                   'Target="sharedStrings.xml"/>%s</Relationships>'
                   % (PKG, R, R, "".join('<Relationship Id="rId%d" Type="%s/worksheet" '
                                         'Target="worksheets/blank%d.xml"/>' % (i + 10, R, i)
                                         for i in range(blank_sheets))))
        for i in range(blank_sheets):
            z.writestr("xl/worksheets/blank%d.xml" % i, '<worksheet xmlns="%s"><sheetData/></worksheet>' % S)
        z.writestr("xl/worksheets/sheet1.xml", '<worksheet xmlns="%s">%s<sheetData>%s%s</sheetData>%s</worksheet>'
                   % (S, before, data, rows, after))
        z.writestr("xl/sharedStrings.xml", '<sst xmlns="%s">%s</sst>'
                   % (S, "".join("<si><t>%s</t></si>" % t for t in strings)))


def pdf_pages(name):
    """The (width, height) of each page, from pdfinfo; None without it."""
    if not shutil.which("pdfinfo"):
        return None
    out = subprocess.run(["pdfinfo", "-f", "1", "-l", "1000", path(name)], capture_output=True, text=True).stdout
    return [(float(w), float(h)) for w, h in re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)", out)]


# --- OUT naming IN ---------------------------------------------------------
docx("a.docx", "<w:p><w:r><w:t>hello</w:t></w:r></w:p>")
xlsx("b.xlsx", [("A1", "one")])
cases = [
    # (IN, OUT made how, OUT, refused)
    ("doc.pdf", "copy a.docx", "doc.pdf", True),
    ("doc2.pdf", "copy a.docx", "sub/../doc2.pdf", True),
    ("doc3.docx", "copy a.docx", "hard.pdf", True),
    ("doc4.docx", "copy a.docx", "soft.pdf", True),
    ("book.csv", "copy b.xlsx", "book.csv", True),
    ("book2.xlsx", "copy b.xlsx", "book2.xlsx", False),
    ("same.docx", "copy a.docx", "same.docx", False),
    ("page.docx", "copy a.docx", "page.png", True),
]
os.mkdir(path("sub"))
for source, how, out, refused in cases:
    shutil.copy(path(how.split()[1]), path(source))
    if out == "hard.pdf":
        os.link(path(source), path(out))
    elif out == "soft.pdf":
        os.symlink(source, path(out))
    elif out == "page.png":
        os.link(path(source), path(out))
    before = read(source)
    p = run("convert", path(source), path(out))
    what = "convert %s %s" % (source, out)
    if refused:
        faults.check(p.returncode == 1, "%s: status %d, not 1" % (what, p.returncode))
        faults.check(b"itself" in p.stderr and p.stderr.count(b"\n") == 1, "%s: %r" % (what, p.stderr))
        faults.check(read(source) == before, "%s: IN changed" % what)
    else:
        faults.check(p.returncode == 0, "%s: status %d, %r" % (what, p.returncode, p.stderr))
        faults.check(run("text", path(source)).returncode == 0, "%s: IN no longer opens" % what)
# A format change to another file is no concern of this rule.
faults.check(run("convert", path("a.docx"), path("other.pdf")).returncode == 0, "convert a.docx other.pdf")

# --- a symbolic link at OUT ------------------------------------------------
victim = path("victim.csv")
with open(victim, "w") as f:
    f.write("victim")
os.chmod(victim, 0o600)
os.symlink(victim, path("link.csv"))
p = run("convert", path("b.xlsx"), path("link.csv"))
faults.check(p.returncode == 0, "OUT a link: status %d, %r" % (p.returncode, p.stderr))
faults.check(open(victim).read() == "victim", "OUT a link: the file it named was written")
st = os.lstat(path("link.csv"))
faults.check(stat.S_ISREG(st.st_mode) and stat.S_IMODE(st.st_mode) == 0o644,
             "OUT a link: not a new 0644 file (%o)" % st.st_mode)

# --- control characters in names -------------------------------------------
p = run("convert", path("missing\x1b[31m.docx"), path("x.pdf"))
faults.check(p.returncode != 0 and b"\x1b" not in p.stderr and b"\\033" in p.stderr,
             "ESC in a name: %r" % p.stderr)

# --- sheets reaching their far corner ---------------------------------------
xlsx("corner.xlsx", [("A1", "first"), ("XFD1048576", "last")])
p = run("edit", "--new", "xls", "-o", path("corner.xls"), "-e", "set Sheet1!A1 first", "-e", "set Sheet1!IV65536 last")
faults.check(p.returncode == 0, "the far-corner XLS could not be made: %r" % p.stderr)
for source in ("corner.xlsx", "corner.xls"):
    p = run("convert", path(source), path(source + ".pdf"), timeout=120)
    faults.check(p.returncode == 0, "%s to PDF: status %d, %r" % (source, p.returncode, p.stderr))
    p = run("convert", path(source), path(source + ".png"), timeout=120)
    faults.check(p.returncode == 0 or (p.returncode == 1 and b"larger than an image holds" in p.stderr),
                 "%s to PNG: status %d, %r" % (source, p.returncode, p.stderr))
# Hostile sheets: a merged block of the whole sheet, widths and heights of
# 0 and 2^31, 10^5 conditional-format rules over the whole sheet, 10^5
# formatted empty cells; each prints, or is refused with its reason.
corner = [("A1", "first"), ("XFD1048576", "last")]
xlsx("h-merged.xlsx", corner, after='<mergeCells count="1"><mergeCell ref="A1:XFD1048576"/></mergeCells>')
xlsx("h-sizes.xlsx", [("A1", "x"), ("C1", "z")],
     before='<cols><col min="1" max="1" width="0" customWidth="1"/>'
            '<col min="2" max="2" width="2147483648" customWidth="1"/></cols>',
     rows='<row r="2" ht="2147483648" customHeight="1"/><row r="3" ht="0" customHeight="1"/>')
xlsx("h-rules.xlsx", corner, after="".join(
    '<conditionalFormatting sqref="A1:XFD1048576"><cfRule type="cellIs" priority="%d" operator="equal">'
    '<formula>%d</formula></cfRule></conditionalFormatting>' % (i + 1, i) for i in range(100000)))
xlsx("h-formatted.xlsx", [("A1", "top")], rows="".join(
    '<row r="%d">%s</row>' % (r, "".join('<c r="%s%d" s="0"/>' % (c, r) for c in "ABCDEFGHIJ"))
    for r in range(2, 10002)))
for source in ("h-merged.xlsx", "h-sizes.xlsx", "h-rules.xlsx", "h-formatted.xlsx"):
    for out in (".pdf", ".png"):
        p = run("convert", path(source), path(source + out), timeout=180)
        faults.check(p.returncode == 0 or (p.returncode == 1 and b"larger than an image holds" in p.stderr),
                     "%s to %s: status %d, %r" % (source, out, p.returncode, p.stderr))

# A sheet with nothing on it prints no page; a workbook of none still one.
xlsx("blanks.xlsx", [("A1", "only")], blank_sheets=2)
xlsx("allblank.xlsx", [], blank_sheets=2)
# The far corner prints its two filled pages, as LibreOffice does.
for source, want in (("blanks.xlsx", 1), ("allblank.xlsx", 1), ("corner.xlsx", 2)):
    p = run("convert", path(source), path(source + ".pdf"))
    pages = pdf_pages(source + ".pdf") if p.returncode == 0 else []
    if pages is not None:
        faults.check(len(pages) == want, "%s: %d pages, not %d (%r)" % (source, len(pages), want, p.stderr))
real = os.path.join(kc.corpus_dir(), "poi", "spreadsheet", "51535.xls")
if os.path.isfile(real):
    for out in ("51535.pdf", "51535.png"):
        p = run("convert", real, path(out), timeout=120)
        faults.check(p.returncode == 0, "51535.xls to %s: status %d, %r" % (out, p.returncode, p.stderr))

# --- long cell texts -------------------------------------------------------
long_text = ("word " * 6553)[:32765]
xlsx("long.xlsx", [("A%d" % r, long_text) for r in range(1, 2001)])
p = run("convert", path("long.xlsx"), path("long.pdf"), timeout=240)
faults.check(p.returncode == 0, "2,000 long texts to PDF: status %d, %r" % (p.returncode, p.stderr))

# --- paper sizes and tabs ---------------------------------------------------
para = "<w:p><w:r><w:t>paper</w:t></w:r></w:p>"
for name, w, h in (("a0", 47679, 67408), ("a1", 33676, 47679), ("wide", 86400, 57600), ("zero", 0, 0),
                   ("huge", 400000, 300000)):
    docx(name + ".docx", para, '<w:sectPr><w:pgSz w:w="%d" w:h="%d"/></w:sectPr>' % (w, h))
    p = run("convert", path(name + ".docx"), path(name + ".pdf"))
    faults.check(p.returncode == 0, "%s paper: status %d, %r" % (name, p.returncode, p.stderr))
    said = b"the paper is larger than a PDF page holds" in p.stderr
    faults.check(said == (name == "huge"), "%s paper: stderr %r" % (name, p.stderr))
    pages = pdf_pages(name + ".pdf")
    if pages:
        want = (612, 792) if w == 0 else (14400, 14400) if name == "huge" else (w / 20, h / 20)
        faults.check(all(abs(a - b) <= 1 for a, b in zip(pages[0], want)),
                     "%s paper: page %s, not %s" % (name, pages[0], want))
# The same paper through a DOC: its page words hold 65,535 twips a side,
# so A1 keeps its size and larger paper is cut to that with one line.
doc_side = 65535 / 20.0
for name, w, h, cut in (("a0", 47679, 67408, True), ("a1", 33676, 47679, False), ("wide", 86400, 57600, True)):
    p = run("convert", path(name + ".docx"), path(name + ".doc"))
    lines = p.stderr.decode("utf-8", "replace").splitlines()
    faults.check(p.returncode == 0 and len(lines) == int(cut) and all("larger than a DOC page holds" in l for l in lines),
                 "%s paper to DOC: status %d, %r" % (name, p.returncode, lines))
    p = run("convert", path(name + ".doc"), path(name + "-doc.pdf"))
    pages = pdf_pages(name + "-doc.pdf") if p.returncode == 0 else []
    if pages is not None:
        want = (min(w / 20, doc_side), min(h / 20, doc_side))
        faults.check(bool(pages) and all(abs(a - b) <= 1 for a, b in zip(pages[0], want)),
                     "%s paper through DOC: page %s, not %s" % (name, pages[:1], want))
docx("tabs.docx", "<w:p><w:r>%s</w:r></w:p>" % ("<w:tab/>" * 200000))
p = run("convert", path("tabs.docx"), path("tabs.pdf"), timeout=240)
faults.check(p.returncode == 0 and b"runtime error" not in p.stderr,
             "200,000 tabs: status %d, %r" % (p.returncode, p.stderr[-400:]))

# --- what could not be drawn, and entries left out -------------------------
def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


huge = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 20000, 20000, 8, 2, 0, 0, 0))
        + png_chunk(b"IDAT", zlib.compress(b"\0" * 1000)) + png_chunk(b"IEND", b""))
inline = ('<w:p><w:r><w:t>before</w:t></w:r><w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="914400"/>'
          '<wp:docPr id="1" name="Big"/><a:graphic><a:graphicData uri="%s"><pic:pic><pic:nvPicPr>'
          '<pic:cNvPr id="1" name="big.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rId5"/>'
          '<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/>'
          '<a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom prst="rect"/></pic:spPr></pic:pic></a:graphicData>'
          '</a:graphic></wp:inline></w:drawing></w:r></w:p>' % PIC)
docx("huge.docx", inline, extra=(("word/media/big.png", huge), ("../../x.png", huge)))
for out in ("huge.pdf", "huge.png"):
    p = run("convert", path("huge.docx"), path(out))
    faults.check(p.returncode == 0 and os.path.getsize(path(out)) > 0, "%s: status %d" % (out, p.returncode))
    lines = p.stderr.decode("utf-8", "replace").splitlines()
    faults.check(lines == ["kelmo convert: page 1: a PNG picture is not drawn: image size above the cap"],
                 "%s: stderr %r" % (out, lines))
p = run("edit", path("huge.docx"), "-o", path("kept.docx"))
faults.check(p.returncode == 0, "edit with a traversal entry: status %d, %r" % (p.returncode, p.stderr))
faults.check(p.stderr.count(b"\n") == 1 and b'"../../x.png" is left out' in p.stderr,
             "edit with a traversal entry: %r" % p.stderr)
if os.path.exists(path("kept.docx")):
    with zipfile.ZipFile(path("kept.docx")) as z:
        names = z.namelist()
    faults.check("../../x.png" not in names and "word/media/big.png" in names, "kept entries: %s" % names)

faults.finish(faults.checked, "drawing-bound and output-rule checks")

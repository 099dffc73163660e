"""List labels on our pages against LibreOffice's PDF of the same documents.

python-docx and lxml write documents whose paragraphs are in lists of every
kind the numbering part gives: bullets (a plain bullet, a Symbol-font one,
"o" in Courier New), decimal numbers left-, right- and centre-aligned,
letters and roman numbers, parenthesised numbers, a second level under the
first, and numbers wider than their hanging indent; and a list of picture
bullets (a PNG of the numbering part). `kelmo convert F out.pdf` and LibreOffice's PDF of F go through
`pdftotext -bbox-layout`. A label is a LibreOffice word left of its
paragraph's text indent; each must be matched by one of ours on the same
page (the word alignment below pairs them; a label it leaves unpaired, as
text extraction may read a label's run in another order, by the same text
on the same line within 4 pt) whose text is the same (a Symbol-font bullet
counts as "\u2022"), and its xMin must be within 1.5 pt of ours. A label
wider than its level's hanging indent is a listed difference, not a fault,
when ours ends at the text (we move such a label left, LibreOffice moves the
text to the next tab); at most a tenth of the labels may be such. Picture
bullets: at 144 dpi, the bands of ink between the margin and the text
indent of a picture-bullet list, one per item, must start within 1.5 pt.
The words of the pages are also aligned in reading order (difflib, as the
page drawing check does): 99 % of LibreOffice's must be matched.

Usage: list_labels_libreoffice.py KELMO WORKDIR
"""

import difflib
import os
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
# Symbol-font bullets as text extraction may give them.
BULLETS = {"\uf0b7": "\u2022", "\uf0a7": "\u25aa", "\u00b7": "\u2022"}
ITEM = "Item text long enough to wrap onto a second line of the body, so that the hanging indent shows " \
       "where the lines after the first begin, under the text and not under the label."

# name, level 0 and level 1 definitions: (numFmt, lvlText, jc, left, hanging, font)
LISTS = [
    ("bullet", ("bullet", "\u2022", "left", 720, 360, None), ("bullet", "o", "left", 1440, 360, "Courier New")),
    ("symbol", ("bullet", "\uf0b7", "left", 720, 360, "Symbol"), ("bullet", "\u2013", "left", 1440, 360, None)),
    ("decimal", ("decimal", "%1.", "left", 720, 360, None), ("lowerLetter", "%2)", "left", 1440, 360, None)),
    ("right", ("decimal", "%1.", "right", 720, 360, None), ("lowerRoman", "%2.", "right", 1440, 360, None)),
    ("centre", ("decimal", "(%1)", "center", 1080, 720, None), ("upperLetter", "%1.%2", "center", 1800, 720, None)),
    ("roman", ("upperRoman", "%1.", "left", 720, 360, None), ("decimal", "%1.%2.", "left", 1440, 720, None)),
]


def w(name, **attrs):
    from lxml import etree
    e = etree.Element(f"{{{W}}}{name}")
    for key, value in attrs.items():
        e.set(f"{{{W}}}{key}", str(value))
    return e


def level(ilvl, fmt, text, jc, left, hanging, font):
    lvl = w("lvl", ilvl=ilvl)
    lvl.append(w("start", val=1))
    lvl.append(w("numFmt", val=fmt))
    lvl.append(w("lvlText", val=text))
    lvl.append(w("lvlJc", val=jc))
    ppr = w("pPr")
    ppr.append(w("ind", left=left, hanging=hanging))
    lvl.append(ppr)
    if font:
        rpr = w("rPr")
        rpr.append(w("rFonts", ascii=font, hAnsi=font, hint="default"))
        lvl.append(rpr)
    return lvl


def make(path, levels):
    import docx
    from docx.shared import Pt
    document = docx.Document()
    normal = document.styles["Normal"]
    normal.font.name = "Liberation Serif"
    normal.font.size = Pt(12)
    normal.paragraph_format.space_after = Pt(6)
    numbering = document.part.numbering_part.element
    for child in list(numbering):
        numbering.remove(child)
    abstract = w("abstractNum", abstractNumId=7)
    for ilvl, definition in enumerate(levels):
        abstract.append(level(ilvl, *definition))
    numbering.append(abstract)
    num = w("num", numId=3)
    num.append(w("abstractNumId", val=7))
    numbering.append(num)
    document.add_paragraph("A paragraph before the list.")
    for k, ilvl in enumerate([0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0]):
        p = document.add_paragraph(("Short item %d." % (k + 1)) if k % 3 else ITEM)
        ppr = p._p.get_or_add_pPr()
        numpr = w("numPr")
        numpr.append(w("ilvl", val=ilvl))
        numpr.append(w("numId", val=3))
        ppr.insert(0, numpr)
    document.add_paragraph("A paragraph after the list.")
    document.save(path)
    margin = document.sections[0].left_margin.pt
    return [margin + levels[0][3] / 20, margin + levels[1][3] / 20]


PICTURE_NUMBERING = (
    '<w:numPicBullet xmlns:w="%s" xmlns:v="urn:schemas-microsoft-com:vml" '
    'xmlns:o="urn:schemas-microsoft-com:office:office" '
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" w:numPicBulletId="0">'
    '<w:pict><v:shape id="_x0000_i1025" type="#_x0000_t75" style="width:9pt;height:9pt" o:bullet="t">'
    '<v:imagedata r:id="%s" o:title=""/></v:shape></w:pict></w:numPicBullet>')


def make_picture(path, work):
    """A list of picture bullets: a dark red square PNG from the numbering part."""
    import docx
    from docx.opc.constants import RELATIONSHIP_TYPE as RT
    from docx.shared import Pt
    from lxml import etree
    from PIL import Image
    png = os.path.join(work, "bullet.png")
    Image.new("RGB", (32, 32), (150, 0, 0)).save(png)
    document = docx.Document()
    normal_style = document.styles["Normal"]
    normal_style.font.name = "Liberation Serif"
    normal_style.font.size = Pt(12)
    normal_style.paragraph_format.space_after = Pt(6)
    numbering_part = document.part.numbering_part
    image_part = document.part.package.get_or_add_image_part(png)
    rid = numbering_part.relate_to(image_part, RT.IMAGE)
    numbering = numbering_part.element
    for child in list(numbering):
        numbering.remove(child)
    numbering.append(etree.fromstring(PICTURE_NUMBERING % (W, rid)))
    abstract = w("abstractNum", abstractNumId=7)
    lvl = level(0, "bullet", "\uf0b7", "left", 720, 360, "Symbol")
    lvl.insert(3, w("lvlPicBulletId", val=0))
    abstract.append(lvl)
    numbering.append(abstract)
    num = w("num", numId=3)
    num.append(w("abstractNumId", val=7))
    numbering.append(num)
    for k in range(6):
        p = document.add_paragraph("Picture item %d." % (k + 1))
        numpr = w("numPr")
        numpr.append(w("ilvl", val=0))
        numpr.append(w("numId", val=3))
        p._p.get_or_add_pPr().insert(0, numpr)
    document.save(path)
    margin = document.sections[0].left_margin.pt
    return margin, margin + 36


def label_boxes(png, dpi, left_pt, right_pt):
    """(top, xMin, bottom) in points of each band of rows inked between
    left_pt and right_pt: the labels of a page without other ink there."""
    import numpy
    from PIL import Image
    ink = numpy.asarray(Image.open(png).convert("L")) < 160
    scale = dpi / 72.0
    first = int(left_pt * scale) + 1
    strip = ink[:, first:int(right_pt * scale) - 1]
    rows = strip.any(axis=1)
    boxes, start = [], None
    for y, on in enumerate(list(rows) + [False]):
        if on and start is None:
            start = y
        elif not on and start is not None:
            columns = numpy.nonzero(strip[start:y].any(axis=0))[0]
            boxes.append((start / scale, (columns[0] + first) / scale, y / scale))
            start = None
    return boxes


def normal(text):
    text = unicodedata.normalize("NFKC", text)
    return "".join(BULLETS.get(c, c) for c in text).strip()


def words(pdf):
    from lxml import etree
    html = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True, check=True).stdout
    root = etree.fromstring(html, etree.HTMLParser(encoding="utf-8"))
    pages = []
    for page in root.iter("page"):
        found = []
        for word in page.iter("word"):
            text = normal("".join(word.itertext()))
            if text:
                found.append((text, float(word.get("xmin")), (float(word.get("ymin")) + float(word.get("ymax"))) / 2,
                              float(word.get("xmax"))))
        pages.append(found)
    return pages


def label_words(page, indents):
    """(index, word) of the words that start a line left of a text indent
    and are followed on their line by a word at one or past it: the list
    labels."""
    lines = {}
    for index, word in enumerate(page):
        key = next((k for k in lines if abs(k - word[2]) <= 1), word[2])
        lines.setdefault(key, []).append((index, word))
    found = []
    for line in lines.values():
        line.sort(key=lambda o: o[1][1])
        if len(line) < 2:
            continue
        (index, first), (_, second) = line[0], line[1]
        if any(abs(first[1] - indent) <= 1 for indent in indents) or first[1] < min(indents) - 40:
            continue
        reached = [indent for indent in indents if indent - 1 <= second[1]]
        if reached and first[1] < max(reached):
            found.append((index, first))
    return found


def main(kelmo, work):
    libreoffice.skip_unless_available(uno=False)
    paths, indents = {}, {}
    for name, *levels in LISTS:
        paths[name] = os.path.join(work, name + ".docx")
        indents[name] = make(paths[name], levels)
    converted = libreoffice.convert(list(paths.values()), "pdf", os.path.join(work, "lo"))
    faults, labels, matched_labels, total_words, matched_words, wide_labels = [], 0, 0, 0, 0, []
    for name, _, _ in LISTS:
        ours_pdf = os.path.join(work, name + ".ours.pdf")
        result = subprocess.run([kelmo, "convert", paths[name], ours_pdf], capture_output=True, timeout=300)
        if result.returncode != 0:
            faults.append(f"{name}: kelmo convert failed: {result.stderr.decode()[-200:]}")
            continue
        if paths[name] not in converted:
            faults.append(f"{name}: LibreOffice wrote no PDF")
            continue
        ours, theirs = words(ours_pdf), words(converted[paths[name]])
        if len(ours) != len(theirs):
            faults.append(f"{name}: {len(ours)} pages, LibreOffice {len(theirs)}")
        for number, their_words in enumerate(theirs):
            our_words = ours[number] if number < len(ours) else []
            matcher = difflib.SequenceMatcher(None, [x[0] for x in their_words], [x[0] for x in our_words],
                                              autojunk=False)
            pairs = {}
            for block in matcher.get_matching_blocks():
                for k in range(block.size):
                    pairs[block.a + k] = our_words[block.b + k]
            total_words += len(their_words)
            matched_words += len(pairs)
            for index, (text, x, y, _) in label_words(their_words, indents[name]):
                labels += 1
                ours_word = pairs.get(index)
                if ours_word is None:
                    # Text extraction may read a label's run in another
                    # order: the same text on the same line then.
                    near = [o for o in our_words if o[0] == text and abs(o[2] - y) <= 4]
                    ours_word = min(near, key=lambda o: abs(o[1] - x)) if near else None
                if ours_word is None:
                    faults.append(f"{name} page {number + 1}: LibreOffice's label {text!r} at ({x:.1f}, {y:.1f}) "
                                  f"is not matched by the word alignment")
                elif abs(ours_word[1] - x) <= 1.5:
                    matched_labels += 1
                elif ours_word[1] < x and any(abs(ours_word[3] - indent) <= 1 for indent in indents[name]):
                    # Wider than its hanging part: LibreOffice moves the
                    # text to the next tab, we move the label left until it
                    # ends at the text.
                    wide_labels.append(f"{name} page {number + 1}: {text!r} ours at {ours_word[1]:.1f}, "
                                       f"LibreOffice's at {x:.1f}")
                else:
                    faults.append(f"{name} page {number + 1}: label {text!r} at x {ours_word[1]:.2f}, "
                                  f"LibreOffice's at {x:.2f}")
    # Picture bullets: the ink left of the text indent, band by band.
    picture = os.path.join(work, "picture.docx")
    margin, indent = make_picture(picture, work)
    theirs_pdf = libreoffice.convert([picture], "pdf", os.path.join(work, "lo-picture")).get(os.path.abspath(picture))
    ours_png = os.path.join(work, "picture.ours.png")
    subprocess.run([kelmo, "convert", picture, ours_png, "--page", "1", "--dpi", "144"], check=True,
                   capture_output=True, timeout=300)
    if not theirs_pdf:
        faults.append("picture: LibreOffice wrote no PDF")
    else:
        stem = os.path.join(work, "picture.lo")
        subprocess.run(["pdftoppm", "-r", "144", "-f", "1", "-l", "1", "-png", "-singlefile", theirs_pdf, stem],
                       check=True, timeout=120)
        ours_boxes = label_boxes(ours_png, 144, margin, indent)
        their_boxes = label_boxes(stem + ".png", 144, margin, indent)
        print(f"picture bullets (top, xMin, bottom pt): ours {[tuple(round(v, 1) for v in b) for b in ours_boxes]}")
        print(f"  LibreOffice's {[tuple(round(v, 1) for v in b) for b in their_boxes]}")
        if len(ours_boxes) != 6 or len(their_boxes) != 6:
            faults.append(f"picture: {len(ours_boxes)} bullets of ours, {len(their_boxes)} of LibreOffice's, not 6")
        for a, b in zip(ours_boxes, their_boxes):
            labels += 1
            if abs(a[1] - b[1]) <= 1.5:
                matched_labels += 1
            else:
                faults.append(f"picture: bullet at x {a[1]:.1f}, LibreOffice's at {b[1]:.1f}")
    print(f"labels: {matched_labels} of {labels} within 1.5 pt; words: {matched_words} of {total_words} matched")
    for line in wide_labels:
        print("listed difference (label wider than its hanging indent):", line)
    if len(wide_labels) > labels // 10:
        faults.append(f"{len(wide_labels)} wide labels: more than a tenth of the {labels}")
    if labels < 6 * len(LISTS):
        faults.append(f"only {labels} labels found in LibreOffice's pages")
    if matched_words < 0.99 * total_words:
        faults.append(f"words: {matched_words} of {total_words} matched, below 99 %")
    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

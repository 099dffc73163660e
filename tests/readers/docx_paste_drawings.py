# kelmo-check
"""Pictures and floating items copied and pasted by kelmo edit, in the same
document and into another one through the clipboard file, floating items
placed by percentage and alignment with shape text, and an anchor moved to
another paragraph: python-docx and lxml read the saved packages.

A new document gets an inline picture (96 x 48 pixels: 1 x 0.5 in), a
floating picture and a floating shape; the range holding them is copied
and pasted later in the same document and, through the clipboard file,
into a second new document. python-docx must see the inline pictures at
their EMU size resolving to the picture's bytes; lxml the wp:anchor
elements with their offsets and the shape's extent. Then floating
placement set by percentage and alignment, shape text, and an anchor moved
into the next paragraph read back where they were put; a pasted shape
keeps its fill, border and text, a pasted picture its ground and border,
also through the clipboard file."""
import kelmo_check as kc
kc.need_modules('docx', 'lxml')
import os
import subprocess
import sys
import zipfile

import docx
from lxml import etree
import png_bytes

EMU = 914400
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
WP14 = "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
V = "urn:schemas-microsoft-com:vml"
PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture"
R_EMBED = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed"


def png(width, height):
    return png_bytes.png(width, height, b"\x40\x90\x10")


def kelmo(binary, arguments, failures, label):
    result = subprocess.run([binary] + arguments, capture_output=True, text=True)
    if result.returncode != 0:
        failures.append(f"{label}: kelmo {' '.join(arguments[:2])} failed: {result.stderr.strip()}")
        return False
    return True


def edit(binary, source, target, operations, failures, label):
    arguments = ["edit"] + (["--new", "docx"] if source is None else [source]) + ["-o", target]
    for operation in operations:
        arguments += ["-e", operation]
    return kelmo(binary, arguments, failures, label)


def body(path):
    with zipfile.ZipFile(path) as package:
        return etree.fromstring(package.read("word/document.xml")).find("{%s}body" % W)


def paragraph_texts(root):
    """Each body paragraph's own text, without its drawings' text boxes."""
    def own(t):
        return not any(a.tag == "{%s}txbxContent" % W for a in t.iterancestors())
    return ["".join(t.text or "" for t in p.iter("{%s}t" % W) if own(t)) for p in root.findall("{%s}p" % W)]


def check_pasted(path, picture, inlines, pictures, failures, label):
    document = docx.Document(path)
    found = 0
    for shape in document.inline_shapes:
        if (shape.width, shape.height) != (EMU, EMU // 2):
            failures.append(f"{label}: inline picture of {shape.width} x {shape.height} EMU")
            continue
        blip = shape._inline.find(".//{%s}blip" % A)
        part = document.part.related_parts.get(blip.get(R_EMBED)) if blip is not None else None
        if part is None or part.blob != picture:
            failures.append(f"{label}: an inline picture does not resolve to its bytes")
        found += 1
    if found != inlines:
        failures.append(f"{label}: {found} inline pictures, wanted {inlines}")
    root = body(path)
    # Floating pictures are DrawingML anchors; floating shapes are VML.
    placed = root.findall(".//{%s}anchor" % WP)
    if len(placed) != pictures:
        failures.append(f"{label}: {len(placed)} wp:anchor, wanted {pictures}")
    offsets = {(a.findtext("{%s}positionH/{%s}posOffset" % (WP, WP)),
                a.findtext("{%s}positionV/{%s}posOffset" % (WP, WP))) for a in placed}
    # Each pasted picture stands where its copy stood.
    if placed and offsets != {(str(EMU // 4), str(EMU // 2))}:
        failures.append(f"{label}: picture offsets {sorted(offsets)}")
    shapes = [s.get("style", "") for s in root.iter("{%s}shape" % V)]
    if len(shapes) != pictures:
        failures.append(f"{label}: {len(shapes)} v:shape, wanted {pictures}")
    for style in shapes:
        for part in ("margin-left:72.", "margin-top:144.", "width:108.", "height:54."):
            if part not in style:
                failures.append(f"{label}: shape style {style!r} lacks {part}")


def main():
    binary, out = (kc.kelmo(), kc.scratch_dir())
    picture = png(96, 48)
    picture_path = os.path.join(out, "picture.png")
    with open(picture_path, "wb") as f:
        f.write(picture)
    failures = []
    clip = os.path.join(out, "clip.bin")
    first = os.path.join(out, "first.docx")
    # "a", picture, "b", anchor, "c", anchor, "d": 1..6 holds all three.
    made = ['insert 0:0 "abcd\\refgh"', "picture 0:1 " + picture_path,
            "float-picture 0:3 0.25 0.5 " + picture_path, "float-shape 0:5 21 1 2 1.5 0.75"]
    if edit(binary, None, first, made + ["copy 0:1 5 " + clip, "paste 1:2"], failures, "same document"):
        check_pasted(first, picture, 2, 2, failures, "same document")
        texts = paragraph_texts(body(first))
        if texts != ["abcd", "efbcgh"]:
            failures.append(f"same document: paragraph texts {texts}")
    second = os.path.join(out, "second.docx")
    if os.path.exists(clip) and edit(binary, None, second, ['insert 0:0 "xyz"', "paste 0:1 " + clip], failures,
                                     "another document"):
        check_pasted(second, picture, 1, 1, failures, "another document")
    undone = os.path.join(out, "undone.docx")
    if os.path.exists(clip) and edit(binary, None, undone, ['insert 0:0 "xyz"', "paste 0:1 " + clip, "undo"],
                                     failures, "paste undone"):
        root = body(undone)
        if root.findall(".//{%s}drawing" % W) or paragraph_texts(root) != ["xyz"]:
            failures.append("paste undone: drawings or text are left")

    placed = os.path.join(out, "placed.docx")
    if edit(binary, None, placed, ['insert 0:0 "abcd\\refgh"', "float-picture 0:1 1 1 " + picture_path,
                                   "float-shape 0:3 21 1 1 2 1",
                                   "float-set 0 xpct=25 wpct=40 valign=bottom", "float-set 1 text=Hello",
                                   "float-set 1 anchor=1:2"], failures, "placement"):
        root = body(placed)
        paragraphs = root.findall("{%s}p" % W)
        if paragraph_texts(root)[:2] != ["abcd", "efgh"]:
            failures.append(f"placement: paragraph texts {paragraph_texts(root)}")
        anchor = root.find(".//{%s}anchor" % WP)
        if anchor is None:
            failures.append("placement: no wp:anchor")
        else:
            if anchor.findtext(".//{%s}pctPosHOffset" % WP14) != "25000":
                failures.append("placement: wp14:pctPosHOffset is not 25000")
            if anchor.findtext(".//{%s}pctWidth" % WP14) != "40000":
                failures.append("placement: wp14:pctWidth is not 40000")
            if anchor.findtext("{%s}positionV/{%s}align" % (WP, WP)) != "bottom":
                failures.append("placement: wp:positionV is not aligned to the bottom")
        shape = root.find(".//{%s}shape" % V)
        if shape is None:
            failures.append("placement: no v:shape")
        else:
            holder = shape
            while holder is not None and holder.tag != "{%s}p" % W:
                holder = holder.getparent()
            if holder is not paragraphs[1]:
                failures.append("placement: the moved anchor is not in the second paragraph")
            else:
                # The drawing stands between "ef" and "gh", outside its text box.
                before = ""
                for element in holder.iter():
                    if element is shape:
                        break
                    if element.tag == "{%s}t" % W:
                        before += element.text or ""
                if before != "ef":
                    failures.append(f"placement: text before the moved drawing is {before!r}")
            box = [t.text for t in shape.iter("{%s}t" % W)]
            if box != ["Hello"]:
                failures.append(f"placement: shape text {box}")
        docx.Document(placed)

    # A floating shape with its own fill, border and text, and a floating
    # picture on a coloured ground with a border, pasted later in the same
    # paragraph and, through the clipboard file, into another document:
    # every shape and picture carries its look and the shapes their text (a
    # fill colour makes the model's fill solid too, so the copy keeps it
    # filled).
    looked = os.path.join(out, "looked.docx")
    looked_clip = os.path.join(out, "looked.bin")
    looked_other = os.path.join(out, "looked-other.docx")
    look = ['insert 0:0 "abcd"', "float-shape 0:2 21 1 1 2 1", "float-set 0 border=2", "float-set 0 fill=336699",
            "float-set 0 text=Hello", "float-picture 0:3 0.5 0.5 " + picture_path, "float-set 1 border=1.5",
            "float-set 1 fill=5A6B7C", "copy 0:1 3 " + looked_clip, "paste 0:5"]
    if edit(binary, None, looked, look, failures, "look") and edit(
            binary, None, looked_other, ['insert 0:0 "xy"', "paste 0:1 " + looked_clip], failures, "look, other"):
        for path, label, count, texts in ((looked, "look", 2, ["abcbd"]), (looked_other, "look, other", 1, ["xby"])):
            root = body(path)
            shapes = list(root.iter("{%s}shape" % V))
            if len(shapes) != count:
                failures.append(f"{label}: {len(shapes)} v:shape, wanted {count}")
            for shape in shapes:
                if shape.get("stroked") in ("f", "false") or not shape.get("strokeweight", "").startswith("2"):
                    failures.append(f"{label}: stroke {shape.get('stroked')!r} {shape.get('strokeweight')!r}")
                if shape.get("filled") in ("f", "false") or shape.get("fillcolor", "").lstrip("#").upper() != "336699":
                    failures.append(f"{label}: fill {shape.get('filled')!r} {shape.get('fillcolor')!r}")
                box = [t.text for t in shape.iter("{%s}t" % W)]
                if box != ["Hello"]:
                    failures.append(f"{label}: shape text {box}")
            pictures = root.findall(".//{%s}pic/{%s}spPr" % (PIC, PIC))
            if len(pictures) != count:
                failures.append(f"{label}: {len(pictures)} pic:spPr, wanted {count}")
            for properties in pictures:
                ground = properties.find("{%s}solidFill/{%s}srgbClr" % (A, A))
                line = properties.find("{%s}ln" % A)
                if ground is None or ground.get("val", "").upper() != "5A6B7C":
                    failures.append(f"{label}: picture ground {etree.tostring(properties)[:300]!r}")
                if line is None or line.get("w") != str(int(1.5 * 12700)):
                    failures.append(f"{label}: picture line {etree.tostring(properties)[:300]!r}")
            if paragraph_texts(root) != texts:
                failures.append(f"{label}: paragraph texts {paragraph_texts(root)}")
            docx.Document(path)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

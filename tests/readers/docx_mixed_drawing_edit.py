# kelmo-check
"""Text and drawing operations mixed in one kelmo edit run: python-docx finds
the inline pictures with their sizes between the right texts, and the
floating item set and deleted by number is the one meant.

One kelmo edit run types text, puts pictures between the words, types
after them, adds two floating items, sets the first one's rotation and
deletes the second. Each later operation counts the drawings before it as
one glyph each, so the saved file must read, in document order, the texts
and pictures in the order the script placed them."""
import kelmo_check as kc
kc.need_modules('docx')
import os
import subprocess
import sys

import docx
import png_bytes

EMU = 914400
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
WP = "{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def png(width, height):
    return png_bytes.png(width, height, b"\x10\x20\x30")


def sequence(paragraph):
    """The paragraph's texts and drawings in order: text runs joined, each
    inline drawing as ("inline", cx, cy), each anchored one as ("anchor",)."""
    items = []
    for element in paragraph._p.iter():
        if element.tag == W + "t":
            if items and isinstance(items[-1], str):
                items[-1] += element.text or ""
            else:
                items.append(element.text or "")
        elif element.tag == WP + "inline":
            extent = element.find(WP + "extent")
            items.append(("inline", int(extent.get("cx")), int(extent.get("cy"))))
        elif element.tag == WP + "anchor":
            items.append(("anchor",))
    return items


def main():
    kelmo, out = (kc.kelmo(), kc.scratch_dir())
    wide, tall = os.path.join(out, "wide.png"), os.path.join(out, "tall.png")
    with open(wide, "wb") as f:
        f.write(png(96, 48))
    with open(tall, "wb") as f:
        f.write(png(48, 96))
    operations = [
        'insert 0:0 "one three"',
        "picture 0:3 " + wide,          # one|P| three
        'insert 0:4 " two"',            # one|P| two three
        "picture 0:14 " + tall,         # ... three|Q|
        'insert 0:15 " four"',          # ... three|Q| four
        "float-picture 0:0 1 1 " + wide,
        "float-shape 0:1 8 2 2 1 1",
        "float-set 0 rotation=30",
        "float-delete 1",
        'insert 0:1 "!"',               # after the remaining anchor: F !one...
    ]
    target = os.path.join(out, "mixed.docx")
    command = [kelmo, "edit", "--new", "docx", "-o", target] + [a for op in operations for a in ("-e", op)]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        print("kelmo edit failed:", result.stderr.strip())
        return 1
    document = docx.Document(target)
    failures = []
    sizes = [(s.width, s.height) for s in document.inline_shapes]
    if sizes != [(EMU, EMU // 2), (EMU // 2, EMU)]:
        failures.append(f"inline_shapes sizes {sizes}")
    seen = sequence(document.paragraphs[0])
    wanted = [("anchor",), "!one", ("inline", EMU, EMU // 2), " two three", ("inline", EMU // 2, EMU), " four"]
    if seen != wanted:
        failures.append(f"paragraph reads {seen}, wanted {wanted}")
    anchors = document.element.body.findall(".//" + WP + "anchor")
    if len(anchors) != 1:
        failures.append(f"{len(anchors)} anchored drawings, wanted 1")
    else:
        xfrm = anchors[0].find(".//" + A + "xfrm")
        rotation = xfrm.get("rot") if xfrm is not None else None
        if rotation != str(30 * 60000):
            failures.append(f"the remaining floating picture has rotation {rotation}")
        if anchors[0].find(".//" + A + "blip") is None:
            failures.append("the remaining floating item is not the picture")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

# kelmo-check
"""Drawings taken out by a text deletion or by deleting the item, then put
back by undo (and a paste undone and redone): python-docx and lxml find
them in the saved package where they stood, with their look and text.

Each case edits a new document (or a corpus file) twice: once as it is, once
with the drawings taken out and put back by undo (or a paste undone and
redone). Both saved packages must hold the same drawings in the same order:
the shapes with their text, fill, line and rotation, the pictures with their
ground, line, size and bytes, and the paragraph text around them."""
import kelmo_check as kc
kc.need_modules("docx", "lxml")
import os
import re
import subprocess
import sys
import zipfile

import docx
from lxml import etree
from png_bytes import png

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture"
V = "urn:schemas-microsoft-com:vml"
R_EMBED = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed"


def edit(binary, source, target, operations, failures, label):
    arguments = [binary, "edit"] + (["--new", "docx"] if source is None else [source]) + ["-o", target]
    for operation in operations:
        arguments += ["-e", operation]
    result = subprocess.run(arguments, capture_output=True, text=True)
    if result.returncode != 0:
        failures.append(f"{label}: kelmo edit failed: {result.stderr.strip()}")
        return False
    return True


def style_value(style, key):
    match = re.search(r"(?:^|;)\s*" + re.escape(key) + r"\s*:\s*([^;]+)", style or "")
    return match.group(1).strip() if match else None


def drawings(path):
    """Each drawing of the body in document order, as a comparable tuple,
    and each picture's bytes."""
    document = docx.Document(path)
    with zipfile.ZipFile(path) as package:
        body = etree.fromstring(package.read("word/document.xml")).find("{%s}body" % W)
    out, pictures = [], []
    for element in body.iter("{%s}drawing" % W, "{%s}shape" % V):
        if element.tag == "{%s}shape" % V:
            text = "".join(t.text or "" for t in element.iter("{%s}t" % W))
            style = element.get("style", "")
            out.append(("shape", text, (element.get("fillcolor") or "").lstrip("#").upper(),
                        element.get("strokeweight"), style_value(style, "rotation"),
                        style_value(style, "margin-left"), style_value(style, "width")))
            continue
        frame = element[0]
        kind = "anchor" if frame.tag == "{%s}anchor" % WP else "inline"
        extent = frame.find("{%s}extent" % WP)
        properties = frame.find(".//{%s}pic/{%s}spPr" % (PIC, PIC))
        ground = properties.find("{%s}solidFill/{%s}srgbClr" % (A, A)) if properties is not None else None
        line = properties.find("{%s}ln" % A) if properties is not None else None
        offsets = tuple(frame.findtext("{%s}%s/{%s}posOffset" % (WP, side, WP)) for side in ("positionH", "positionV"))
        # Sizes are kept to whole twips (635 EMU).
        size = tuple(round(int(extent.get(side)) / 635) for side in ("cx", "cy"))
        out.append((kind, size, offsets, ground.get("val").upper() if ground is not None else None,
                    line.get("w") if line is not None else None))
        blip = frame.find(".//{%s}blip" % A)
        part = document.part.related_parts.get(blip.get(R_EMBED)) if blip is not None else None
        pictures.append(part.blob if part is not None else None)
    texts = ["".join(t.text or "" for t in p.iter("{%s}t" % W)
                     if not any(a.tag == "{%s}txbxContent" % W for a in t.iterancestors()))
             for p in body.findall("{%s}p" % W)]
    return out, pictures, texts


def same_drawing(a, b):
    """Equal, but for a size a twip apart: a size read in EMU that is not
    whole twips comes back rounded."""
    if len(a) != len(b) or a[0] != b[0]:
        return False
    for x, y in zip(a[1:], b[1:]):
        if isinstance(x, tuple) and x and all(isinstance(v, int) for v in x + y):
            if len(x) != len(y) or any(abs(p - q) > 1 for p, q in zip(x, y)):
                return False
        elif x != y:
            return False
    return True


def compare(wanted_path, got_path, failures, label):
    wanted, got = drawings(wanted_path), drawings(got_path)
    for index, name in enumerate(("drawings", "picture bytes", "paragraph texts")):
        if index == 0:
            alike = len(wanted[0]) == len(got[0]) and all(map(same_drawing, wanted[0], got[0]))
        else:
            alike = wanted[index] == got[index]
        if not alike:
            shown = (lambda v: [len(b) if b else b for b in v]) if index == 1 else (lambda v: v)
            failures.append(f"{label}: {name} {shown(got[index])}, wanted {shown(wanted[index])}")


def main():
    binary, out, shared = kc.kelmo(), kc.scratch_dir(), kc.shared_dir()
    picture = os.path.join(out, "picture.png")
    with open(picture, "wb") as f:
        f.write(png(96, 48))
    failures = []
    # "a", shape, "b", floating picture, "c", inline picture, "d".
    made = ['insert 0:0 "abcd\\refgh"', "float-shape 0:1 21 1 1 2 1", "float-set 0 text=Hello",
            "float-set 0 fill=336699", "float-set 0 border=3", "float-set 0 rotation=30",
            "float-picture 0:3 0.5 0.25 " + picture, "float-set 1 border=1.5", "float-set 1 fill=5A6B7C",
            "picture 0:5 " + picture]
    plain = os.path.join(out, "plain.docx")
    if not edit(binary, None, plain, made, failures, "as made"):
        return report(failures)
    cases = [
        ("a deletion undone", ["delete 0:1 5", "undo"]),
        ("a deletion undone and redone, then undone", ["delete 0:0 7", "undo", "redo", "undo"]),
        ("a floating shape deleted and put back", ["float-delete 0", "undo"]),
        ("a floating picture deleted and put back", ["float-delete 1", "undo"]),
        ("an inline picture and the shape converted and back", ["delete 0:5 1", "float-delete 0", "undo", "undo"]),
    ]
    for label, operations in cases:
        target = os.path.join(out, "case.docx")
        if edit(binary, None, target, made + operations, failures, label):
            compare(plain, target, failures, label)

    # A paste undone and redone holds what the paste held.
    pasted = os.path.join(out, "pasted.docx")
    redone = os.path.join(out, "redone.docx")
    paste = ["copy 0:0 7", "paste 1:2"]
    if (edit(binary, None, pasted, made + paste, failures, "paste")
            and edit(binary, None, redone, made + paste + ["undo", "redo"], failures, "paste redone")):
        compare(pasted, redone, failures, "paste undone and redone")

    # A corpus file's pictures of every kind (WMF, PNG, EMF, JPEG) come back
    # in order with their bytes.
    various = os.path.join(shared, "corpus", "poi", "document", "VariousPictures.docx") if shared else ""
    if various and os.path.exists(various):
        kept = os.path.join(out, "various-kept.docx")
        back = os.path.join(out, "various-back.docx")
        if (edit(binary, various, kept, ['insert 0:0 "x"'], failures, "corpus")
                and edit(binary, various, back, ['insert 0:0 "x"', "delete 5:0 5", "undo"], failures, "corpus undo")):
            compare(kept, back, failures, "corpus pictures deleted and put back")
    return report(failures)


def report(failures):
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

# kelmo-check
"""Pictures and shapes kelmo edit adds to the corpus's DOCX documents and to
new ones: python-docx sees each new inline picture with the size written
and a media part that resolves to the picture's bytes, the media are
stored as they are, and every drawing id in the file is unique.

A 96 x 48 pixel PNG and a 48 x 96 pixel JPEG (96 pixels to the inch) go into
a new document and into the corpus's unencrypted DOCX files as inline and
floating pictures, with an inline triangle and a floating chevron. The
saved file must show, through python-docx, both inline pictures with the
extent written (1 x 0.5 in and 0.5 x 1 in) and image parts holding the
pictures' bytes; its media entries stored, not deflated; its wp:docPr ids
unique."""
import kelmo_check as kc
kc.need_modules('docx')
import os
import struct
import subprocess
import sys
import zipfile

import docx
from lxml import etree

import png_bytes

EMU = 914400
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
R_EMBED = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed"
A_BLIP = "{http://schemas.openxmlformats.org/drawingml/2006/main}blip"


def png(width, height):
    return png_bytes.png(width, height, b"\x20\x80\xc0")


def jpeg(width, height):
    # The markers a reader needs for the size: start, a frame header, end.
    frame = struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00"
    return b"\xff\xd8" + b"\xff\xc0" + struct.pack(">H", len(frame) + 2) + frame + b"\xff\xd9"


def check(path, pictures, failures, label):
    document = docx.Document(path)
    wanted = {(EMU, EMU // 2): pictures["png"], (EMU // 2, EMU): pictures["jpeg"]}
    found = set()
    for shape in document.inline_shapes:
        size = (shape.width, shape.height)
        if size not in wanted:
            continue
        blip = shape._inline.find(".//" + A_BLIP)
        part = document.part.related_parts.get(blip.get(R_EMBED)) if blip is not None else None
        if part is None or part.blob != wanted[size]:
            failures.append(f"{label}: the picture of size {size} does not resolve to its bytes")
        found.add(size)
    if found != set(wanted):
        failures.append(f"{label}: inline pictures seen {sorted(found)}, wanted {sorted(wanted)}")
    with zipfile.ZipFile(path) as package:
        for info in package.infolist():
            if "/media/img" in info.filename and info.compress_type != zipfile.ZIP_STORED:
                failures.append(f"{label}: {info.filename} was deflated")
        root = etree.fromstring(package.read("word/document.xml"))
    ids = [el.get("id") for el in root.iter("{%s}docPr" % WP)]
    if len(ids) != len(set(ids)):
        failures.append(f"{label}: duplicated wp:docPr ids {sorted(ids)}")
    if len(ids) < 2:
        failures.append(f"{label}: {len(ids)} wp:docPr")


def main():
    kelmo, corpus, out = (kc.kelmo(), kc.corpus_dir(), kc.scratch_dir())
    pictures = {"png": png(96, 48), "jpeg": jpeg(48, 96)}
    for kind, data in pictures.items():
        with open(os.path.join(out, "picture." + kind), "wb") as f:
            f.write(data)
    operations = ["picture 0:0 " + os.path.join(out, "picture.png"),
                  "picture 0:0 " + os.path.join(out, "picture.jpeg"),
                  "float-picture 0:0 1 1 " + os.path.join(out, "picture.png"),
                  "shape 0:0 7 1 0.5", "float-shape 0:0 21 1 2 2 1"]
    arguments = [a for op in operations for a in ("-e", op)]
    sources = [("new", None)]
    if kc.available(corpus):
        for row in kc.rows(corpus):
            if row.get("format") == "docx" and row.get("encrypted", "no") != "yes":
                sources.append((row["path"], kc.file_path(corpus, row)))
    failures = []
    checked = 0
    for index, (label, source) in enumerate(sources):
        if source is not None:
            try:
                docx.Document(source)
            except Exception:
                # python-docx cannot open the source itself (a part its
                # relationships name is missing): nothing to compare.
                continue
        target = os.path.join(out, f"out{index}.docx")
        command = [kelmo, "edit"] + (["--new", "docx"] if source is None else [source]) + ["-o", target] + arguments
        result = subprocess.run(command, capture_output=True, text=True)
        if result.returncode != 0:
            # A document whose first paragraph is not in its package (an
            # empty body, a table first) refuses the place: not a fault.
            if source is None or "paragraph 0" not in result.stderr:
                failures.append(f"{label}: kelmo edit failed: {result.stderr.strip()}")
            continue
        check(target, pictures, failures, label)
        checked += 1
    # Without the corpus only the new document is there to check.
    if checked < (2 if kc.available(corpus) else 1):
        failures.append(f"only {checked} documents were checked")
    for failure in failures:
        print(failure)
    print(f"{checked} documents checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

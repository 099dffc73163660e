#!/usr/bin/python3
"""kelmo edit --new ppt: the new deck's records walked with olefile, and
LibreOffice's reading of it (its PPTX conversion, read with lxml).

- the records: the root entry's class id
  {64818D10-4F9B-11CF-86EA-00AA00B929E8}; the document atom's slide size
  5760 x 4320 and notes size 4320 x 5760; the fonts Calibri and Arial; one
  master persist atom and one slide persist atom; the master's eight scheme
  colours and eight text master styles; the slide's geometry the title
  slide's (0); both summary streams;
- LibreOffice: one 10 x 7.5 in slide (p:sldSz 9144000 x 6858000) holding
  empty title and subTitle placeholders (LibreOffice names the centred
  title of every PPT title slide, PowerPoint's own included, "title");
- with new-slide 2 10, new-slide 3 22, new-slide 4 0 and text typed into
  every placeholder: four slides, each placeholder showing its text, of
  the kinds the layouts give (title and subtitle; a title and one, then
  two, content placeholders, which LibreOffice shows as text shapes once
  they hold text; nothing on the blank slide); kelmo reads the texts back;
  a picture added to the blank slide is its one p:pic, at (914400,
  914400), its media the PNG (SHA-1).

Usage: ppt_new_libreoffice.py KELMO
"""
import hashlib
import json
import os
import struct
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "readers"))
import libreoffice  # noqa: E402
import kelmo_check as kc  # noqa: E402
import ppt_walk  # noqa: E402
import olefile  # noqa: E402
from lxml import etree  # noqa: E402

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
NS = {"a": A, "p": P}
TYPED = ["Typed one", "Typed two", "Typed three", "Typed four", "Typed five", "Typed six", "Typed seven"]


def records(path):
    """Each live record's tree lines with the bytes of the stream."""
    details = {}
    ppt_walk.walk(path, None, details, with_trees=True)
    return details["trees"], details["document"]


def body(doc, line):
    _, at, _, _, _, length = line
    return doc[at + 8:at + 8 + length]


def check_records(path, faults):
    ole = olefile.OleFileIO(path)
    faults.check(ole.root.clsid.upper() == "64818D10-4F9B-11CF-86EA-00AA00B929E8",
                 "root class id %s" % ole.root.clsid)
    for stream in ("\x05SummaryInformation", "\x05DocumentSummaryInformation", "Current User"):
        faults.check(ole.exists(stream), "no %r stream" % stream)
    ole.close()
    trees, doc = records(path)
    kinds = {}
    for persist, lines in trees.items():
        kinds.setdefault(lines[0][4], []).append((persist, lines))
    faults.check(sorted(kinds) == [0x03E8, 0x03EE, 0x03F8], "live records of types %s" % [hex(k) for k in kinds])
    if sorted(kinds) != [0x03E8, 0x03EE, 0x03F8]:
        return
    document = kinds[0x03E8][0][1]
    atom = body(doc, next(line for line in document if line[4] == 0x03E9))
    faults.check(struct.unpack_from("<iiii", atom, 0) == (5760, 4320, 4320, 5760),
                 "slide and notes sizes %s" % (struct.unpack_from("<iiii", atom, 0),))
    fonts = [body(doc, line)[:64].decode("utf-16-le").split("\0")[0] for line in document if line[4] == 0x0FB7]
    faults.check(fonts == ["Calibri", "Arial"], "fonts %s" % fonts)
    masters = [line for line in document if line[4] == 0x03F3 and line[0] == 3]
    faults.check(len(masters) == 2, "%d persist atoms" % len(masters))
    master = kinds[0x03F8][0][1]
    scheme = [line for line in master if line[4] == 0x07F0 and line[3] == 1]
    colours = body(doc, scheme[0]) if scheme else b""
    faults.check(len(colours) == 32 and colours[12:15] == bytes((31, 73, 125)),
                 "master scheme %s" % colours.hex())
    styles = [line[3] for line in master if line[4] == 0x0FA3]
    faults.check(styles == [0, 1, 2, 4, 5, 6, 7, 8], "text master styles %s" % styles)
    slide_atom = body(doc, next(line for line in kinds[0x03EE][0][1] if line[4] == 0x03EF))
    faults.check(struct.unpack_from("<i", slide_atom, 0)[0] == 0, "slide geometry %s" % slide_atom[:4].hex())


def slides(pptx):
    with zipfile.ZipFile(pptx) as z:
        presentation = etree.fromstring(z.read("ppt/presentation.xml"))
        names = sorted((n for n in z.namelist() if n.startswith("ppt/slides/slide") and n.endswith(".xml")),
                       key=lambda n: int(n[len("ppt/slides/slide"):-4]))
        return presentation, [etree.fromstring(z.read(n)) for n in names]


def placeholders(slide):
    """(kind, text) of each shape, in order: a placeholder's type ("body"
    without one), "text" for a shape that is none."""
    out = []
    for sp in slide.iter("{%s}sp" % P):
        ph = sp.find("p:nvSpPr/p:nvPr/p:ph", NS)
        kind = "text" if ph is None else ph.get("type", "body")
        out.append((kind, "".join(t.text or "" for t in sp.iter("{%s}t" % A))))
    return out


def main():
    kelmo = sys.argv[1]
    scratch = kc.scratch_dir("kelmo-ppt-new-lo-")
    faults = kc.Faults()
    new = os.path.join(scratch, "new.ppt")
    typed = os.path.join(scratch, "typed.ppt")
    ops = ["new-slide 2 10", "new-slide 3 22", "new-slide 4 0"]
    ops += ['insert %d:0 "%s"' % (i, text) for i, text in enumerate(TYPED)]
    picture = os.path.join(scratch, "grey.png")
    with open(picture, "wb") as f:
        f.write(kc.grey_png(3, 2))
    ops.append("add-picture 4 %s 1in 1in 2in 1in" % picture)
    for result in kc.batch(kelmo, [["edit", "--new", "ppt", "-o", new],
                                   ["edit", "--new", "ppt", "-o", typed] + [w for op in ops for w in ("-e", op)]]):
        if result.returncode != 0:
            kc.fail("kelmo edit --new ppt: %s" % kc.lines(result.stderr))
    check_records(new, faults)
    typed_text = json.loads(kc.run(kelmo, "text", "--json", typed).stdout.decode("utf-8"))
    read = [p for s in typed_text["slides"] for shape in s["shapes"] for p in shape["paragraphs"]]
    faults.check([t for t in read if t] == TYPED, "kelmo reads the typed deck as %s" % read)
    try:
        converted = libreoffice.convert([new, typed], "pptx", os.path.join(scratch, "converted"))
    except libreoffice.PeerFailure as failure:
        kc.fail(str(failure))
    presentation, shown = slides(converted[os.path.abspath(new)])
    size = presentation.find("p:sldSz", NS)
    faults.check(size is not None and (size.get("cx"), size.get("cy")) == ("9144000", "6858000"),
                 "slide size %s" % (size.attrib if size is not None else None))
    faults.check(len(shown) == 1, "%d slides" % len(shown))
    if shown:
        faults.check(sorted(placeholders(shown[0])) in ([("ctrTitle", ""), ("subTitle", "")],
                                                        [("subTitle", ""), ("title", "")]),
                     "the new slide holds %s" % placeholders(shown[0]))
    _, shown = slides(converted[os.path.abspath(typed)])
    faults.check(len(shown) == 4, "%d slides in the typed deck" % len(shown))
    got = [placeholders(s) for s in shown]
    print("placeholders LibreOffice shows: %s" % got)
    if len(got) == 4:
        title = got[0][0][0] if got[0] else None
        faults.check(got[0] == [(title, TYPED[0]), ("subTitle", TYPED[1])] and title in ("ctrTitle", "title"),
                     "slide 1 %s" % got[0])
        # A content placeholder holding text is a text shape to LibreOffice.
        faults.check(got[1] == [("title", TYPED[2]), ("text", TYPED[3])], "slide 2 %s" % got[1])
        faults.check(got[2] == [("title", TYPED[4]), ("text", TYPED[5]), ("text", TYPED[6])], "slide 3 %s" % got[2])
        faults.check(got[3] == [], "slide 4 %s" % got[3])
        pictures = shown[3].findall(".//p:pic", NS)
        off = pictures[0].find("p:spPr/a:xfrm/a:off", NS) if pictures else None
        faults.check(len(pictures) == 1 and off is not None and (off.get("x"), off.get("y")) == ("914400", "914400"),
                     "slide 4 holds %d pictures" % len(pictures))
        with zipfile.ZipFile(converted[os.path.abspath(typed)]) as z:
            media = [z.read(n) for n in z.namelist() if n.startswith("ppt/media/")]
        with open(picture, "rb") as f:
            want = hashlib.sha1(f.read()).hexdigest()
        faults.check([hashlib.sha1(m).hexdigest() for m in media] == [want], "media %s, not %s" % (
            [hashlib.sha1(m).hexdigest() for m in media], want))
    faults.finish(2, "new PPT decks read by LibreOffice")


if __name__ == "__main__":
    main()

"""Makes a deck of N slides from a PPTX whose slides show pictures, run by
hand, for the pictures-once measure (each picture part used by many slides):

    /usr/bin/python3 bench/slide_pictures_deck.py IN.pptx N OUT.pptx

The input's slides repeated in turn until there are N; every copy keeps the
relationships of its original (so its pictures are the same parts), less
its notes page. Then, for the figures:

    kelmo convert OUT.pptx OUT.pdf; pdfimages -list OUT.pdf | tail -n +3 | wc -l
    soffice --headless --convert-to pdf OUT.pptx   (the peer, same count)
"""

import re
import sys
import zipfile

source, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
SLIDE_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide"

with zipfile.ZipFile(source) as src:
    names = src.namelist()
    parts = {name: src.read(name) for name in names}

rels = parts["ppt/_rels/presentation.xml.rels"].decode()
presentation = parts["ppt/presentation.xml"].decode()
targets = dict(re.findall(r'Id="(rId\d+)"[^>]*Type="%s"[^>]*Target="([^"]+)"' % re.escape(SLIDE_TYPE), rels))
targets.update({rid: t for t, rid in re.findall(r'Type="%s"[^>]*Target="([^"]+)"[^>]*Id="(rId\d+)"'
                                                 % re.escape(SLIDE_TYPE), rels)})
order = [targets[rid] for rid in re.findall(r'<p:sldId [^>]*r:id="(rId\d+)"', presentation)]
assert order, "no slides"

# Old slides, their relationships and content-type overrides go; the copies come in.
rels = re.sub(r'<Relationship [^>]*Type="%s"[^>]*/>' % re.escape(SLIDE_TYPE), "", rels)
types = parts["[Content_Types].xml"].decode()
types = re.sub(r'<Override PartName="/ppt/slides/slide\d+\.xml"[^>]*/>', "", types)
copies, ids, added_rels, added_types = {}, [], [], []
for k in range(count):
    original = order[k % len(order)]
    name = "ppt/" + original
    base = name.rsplit("/", 1)
    slide_rels = parts.get(base[0] + "/_rels/" + base[1] + ".rels", b"").decode()
    slide_rels = re.sub(r'<Relationship [^>]*notesSlide"[^>]*/>', "", slide_rels)
    copies["ppt/slides/slide%d.xml" % (k + 1)] = parts[name]
    if slide_rels:
        copies["ppt/slides/_rels/slide%d.xml.rels" % (k + 1)] = slide_rels.encode()
    ids.append('<p:sldId id="%d" r:id="rIdDeck%d"/>' % (256 + k, k + 1))
    added_rels.append('<Relationship Id="rIdDeck%d" Type="%s" Target="slides/slide%d.xml"/>'
                      % (k + 1, SLIDE_TYPE, k + 1))
    added_types.append('<Override PartName="/ppt/slides/slide%d.xml" ContentType="application/'
                       'vnd.openxmlformats-officedocument.presentationml.slide+xml"/>' % (k + 1))
presentation = re.sub(r"<p:sldIdLst>.*?</p:sldIdLst>", "<p:sldIdLst>" + "".join(ids) + "</p:sldIdLst>",
                      presentation, flags=re.S)
rels = rels.replace("</Relationships>", "".join(added_rels) + "</Relationships>")
types = types.replace("</Types>", "".join(added_types) + "</Types>")

with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as dst:
    for name in names:
        if re.fullmatch(r"ppt/slides/(_rels/)?slide\d+\.xml(\.rels)?", name) or name.startswith("ppt/notesSlides/"):
            continue
        data = parts[name]
        if name == "ppt/presentation.xml":
            data = presentation.encode()
        elif name == "ppt/_rels/presentation.xml.rels":
            data = rels.encode()
        elif name == "[Content_Types].xml":
            data = re.sub(r'<Override PartName="/ppt/notesSlides/[^>]*/>', "", types).encode()
        dst.writestr(name, data)
    for name, data in copies.items():
        dst.writestr(name, data)
print("%s: %d slides from %d" % (out, count, len(order)))

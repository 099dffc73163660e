"""The ODP conversions of the line pages' saved decks (argv[2]) against the
steps the test wrote (argv[1]/steps.txt): the object (by its name in the
PPTX) has in LibreOffice's graphic style what the step set."""
import os
import sys
import zipfile

from lxml import etree

P = "http://schemas.openxmlformats.org/presentationml/2006/main"
SHAPES = {"{%s}%s" % (P, n) for n in ("sp", "cxnSp", "pic", "graphicFrame", "grpSp")}
NS = {
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
}


def q(prefix, name):
    return "{%s}%s" % (NS[prefix], name)


def pptx_name(path, index):
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("ppt/slides/slide1.xml"))
    shapes = [c for c in root.find(".//{%s}spTree" % P) if c.tag in SHAPES]
    return shapes[index].find(".//{%s}cNvPr" % P).get("name")


def graphic_properties(odp, name):
    with zipfile.ZipFile(odp) as z:
        content = etree.fromstring(z.read("content.xml"))
        styles = etree.fromstring(z.read("styles.xml"))
    page = content.find(".//" + q("draw", "page"))
    shape = next(e for e in page.iter() if e.get(q("draw", "name")) == name)
    found = {}
    # Its automatic style, then the styles it inherits from.
    style_name = shape.get(q("draw", "style-name"))
    every = {s.get(q("style", "name")): s for s in content.iter(q("style", "style"))}
    for s in styles.iter(q("style", "style")):
        every.setdefault(s.get(q("style", "name")), s)
    seen = 0
    while style_name and style_name in every and seen < 20:
        seen += 1
        s = every[style_name]
        props = s.find(q("style", "graphic-properties"))
        if props is not None:
            for key, value in props.attrib.items():
                found.setdefault(key, value)
        style_name = s.get(q("style", "parent-style-name"))
    return found


def points(length):
    for unit, factor in (("pt", 1), ("in", 72), ("cm", 72 / 2.54), ("mm", 72 / 25.4)):
        if length.endswith(unit):
            return float(length[: -len(unit)]) * factor
    return float(length)


def main(steps_folder, odp_folder):
    failures = []
    checked = 0
    with open(os.path.join(steps_folder, "steps.txt")) as steps:
        for line in steps:
            words = line.split()
            if not words or words[2] in ("same", "alpha"):
                continue
            name, index, kind, args = words[0], int(words[1]), words[2], words[3:]
            if kind == "width" and name == "on.pptx":
                continue
            odp = os.path.join(odp_folder, name[:-5] + ".odp")
            props = graphic_properties(odp, pptx_name(os.path.join(steps_folder, name), index))
            stroke = props.get(q("draw", "stroke"))
            why = None
            if kind == "width":
                width = props.get(q("svg", "stroke-width"))
                if width is None or abs(points(width) - int(args[0])) > 0.1:
                    why = "stroke-width %s" % width
                elif stroke == "none":
                    why = "draw:stroke none"
            elif kind == "dash":
                why = None if stroke == "dash" else "draw:stroke %s" % stroke
            elif kind == "colour":
                colour = (props.get(q("svg", "stroke-color")) or "").upper()
                why = None if colour == "#" + args[0] else "svg:stroke-color %s" % colour
            elif kind == "off":
                why = None if stroke == "none" else "draw:stroke %s" % stroke
            elif kind == "arrows":
                start = props.get(q("draw", "marker-start"))
                end = props.get(q("draw", "marker-end"))
                kinds = {"arrow": "Open", "stealth": "Stealth", "diamond": "Diamond", "oval": "Oval"}
                if not start or not end or kinds[args[0]] not in start or kinds[args[1]] not in end:
                    why = "markers %s %s for %s %s" % (start, end, args[0], args[1])
            checked += 1
            if why:
                failures.append("%s %s: %s" % (name, kind, why))
    for failure in failures:
        print(failure)
    if not failures:
        print("line pages: %d saved steps read by LibreOffice as set" % checked)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

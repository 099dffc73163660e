"""A flat ODP deck with one slide of four dark rectangles, each entering on
its own click by one build (written with lxml, for LibreOffice to convert):
the GL builds dissolve and strips and the mask builds split and wipe.
deck(builds, preset_class) writes other builds the same way, one rectangle a row
each: the class "exit" makes them leave on their clicks instead (shown at
first, hidden when their build ends).

Usage: gl_builds_deck.py OUT.fodp
"""

import sys

from lxml import etree

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
SVG = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
ANIM = "urn:oasis:names:tc:opendocument:xmlns:animation:1.0"
SMIL = "urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0"
PRES = "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0"
XML = "http://www.w3.org/XML/1998/namespace"
NSMAP = {"office": OFFICE, "draw": DRAW, "svg": SVG, "style": STYLE, "anim": ANIM, "smil": SMIL,
         "presentation": PRES}

# Preset, transition filter type and subtype of each build, in click order.
BUILDS = [
    ("ooo-entrance-dissolve-in", "dissolve", None),
    ("ooo-entrance-split", "barnDoorWipe", "vertical"),
    ("ooo-entrance-diagonal-squares", "waterfallWipe", "horizontalLeft"),
    ("ooo-entrance-wipe", "barWipe", "leftToRight"),
]


def q(ns, name):
    return "{%s}%s" % (ns, name)


def shown(effect, index, begin, to):
    """A set of the shape's visibility to `to` at `begin`, held."""
    change = etree.SubElement(effect, q(ANIM, "set"))
    change.set(q(SMIL, "begin"), begin)
    change.set(q(SMIL, "dur"), "0.001s")
    change.set(q(SMIL, "fill"), "hold")
    change.set(q(SMIL, "targetElement"), "shape%d" % index)
    change.set(q(SMIL, "attributeName"), "visibility")
    change.set(q(SMIL, "to"), to)


def deck(builds=None, preset_class="entrance"):
    builds = BUILDS if builds is None else builds
    leaving = preset_class == "exit"
    root = etree.Element(q(OFFICE, "document"), nsmap=NSMAP)
    root.set(q(OFFICE, "version"), "1.3")
    root.set(q(OFFICE, "mimetype"), "application/vnd.oasis.opendocument.presentation")
    styles = etree.SubElement(root, q(OFFICE, "automatic-styles"))
    style = etree.SubElement(styles, q(STYLE, "style"))
    style.set(q(STYLE, "name"), "dark")
    style.set(q(STYLE, "family"), "graphic")
    props = etree.SubElement(style, q(STYLE, "graphic-properties"))
    props.set(q(DRAW, "fill"), "solid")
    props.set(q(DRAW, "fill-color"), "#1a2a5a")
    props.set(q(DRAW, "stroke"), "none")
    master = etree.SubElement(root, q(OFFICE, "master-styles"))
    # The page keeps LibreOffice's default size (28 x 15.75 cm, 16:9).
    mp = etree.SubElement(master, q(STYLE, "master-page"))
    mp.set(q(STYLE, "name"), "Default")
    body = etree.SubElement(etree.SubElement(root, q(OFFICE, "body")), q(OFFICE, "presentation"))
    page = etree.SubElement(body, q(DRAW, "page"))
    page.set(q(DRAW, "name"), "page1")
    page.set(q(DRAW, "master-page-name"), "Default")
    # Stacked in the left part of the body, one band each, so that each tap
    # adds rows of ink.
    # Four rows keep the first deck's layout; more share the page's height.
    top, pitch = (3.8, 2.7) if len(builds) <= 4 else (1.2, 14.0 / len(builds))
    for index in range(len(builds)):
        rect = etree.SubElement(page, q(DRAW, "rect"))
        rect.set(q(DRAW, "style-name"), "dark")
        rect.set(q(XML, "id"), "shape%d" % index)
        rect.set(q(DRAW, "id"), "shape%d" % index)
        rect.set(q(SVG, "x"), "1.5cm")
        rect.set(q(SVG, "y"), "%.2fcm" % (top + index * pitch))
        rect.set(q(SVG, "width"), "12cm")
        rect.set(q(SVG, "height"), "%.2fcm" % (2.1 if len(builds) <= 4 else pitch * 0.75))
    root_par = etree.SubElement(page, q(ANIM, "par"))
    root_par.set(q(PRES, "node-type"), "timing-root")
    seq = etree.SubElement(root_par, q(ANIM, "seq"))
    seq.set(q(PRES, "node-type"), "main-sequence")
    for index, build in enumerate(builds):
        preset, kind, subtype = build[:3]
        # A fourth item, when given: the filter runs backwards; a fifth: the
        # preset's subtype.
        reverse = len(build) > 3 and build[3]
        preset_subtype = build[4] if len(build) > 4 else None
        click = etree.SubElement(seq, q(ANIM, "par"))
        click.set(q(SMIL, "begin"), "indefinite")
        group = etree.SubElement(click, q(ANIM, "par"))
        group.set(q(SMIL, "begin"), "0s")
        effect = etree.SubElement(group, q(ANIM, "par"))
        effect.set(q(SMIL, "begin"), "0s")
        effect.set(q(SMIL, "fill"), "hold")
        effect.set(q(PRES, "node-type"), "on-click")
        effect.set(q(PRES, "preset-class"), preset_class)
        effect.set(q(PRES, "preset-id"), preset)
        if preset_subtype:
            effect.set(q(PRES, "preset-sub-type"), preset_subtype)
        if not leaving:
            shown(effect, index, "0s", "visible")
        filt = etree.SubElement(effect, q(ANIM, "transitionFilter"))
        filt.set(q(SMIL, "dur"), "0.5s")
        filt.set(q(SMIL, "targetElement"), "shape%d" % index)
        filt.set(q(SMIL, "type"), kind)
        if subtype:
            filt.set(q(SMIL, "subtype"), subtype)
        if reverse:
            filt.set(q(SMIL, "direction"), "reverse")
        filt.set(q(SMIL, "mode"), "out" if leaving else "in")
        if leaving:
            shown(effect, index, "0.5s", "hidden")
    return etree.ElementTree(root)


if __name__ == "__main__":
    deck().write(sys.argv[1], xml_declaration=True, encoding="UTF-8")

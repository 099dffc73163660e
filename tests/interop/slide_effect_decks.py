"""Writes flat ODP decks of build effects for slide_effects_libreoffice.py.

The presets are those LibreOffice offers, read from its own effect list
(soffice.cfg/simpress/effects.xml of the installed peer): one slide per
preset and subtype, each with one on-click effect on a two-paragraph text
box. A further deck holds the node types and chains (on-click,
with-previous, after-previous, an automatic first group) and the
by-paragraph text builds. Each deck's own pages are what the effects must
agree with after LibreOffice converts the deck to PPTX and PPT.
"""

import copy
import os

from lxml import etree

OLD_ANIM = "urn:oasis:names:tc:openoffice:xmlns:animation:1.0"
OLD_PRES = "urn:oasis:names:tc:openoffice:xmlns:presentation:1.0"
OLD_SMIL = "http://www.w3.org/2001/SMIL20"
NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "smil": "urn:oasis:names:tc:opendocument:xmlns:smil-compatible:1.0",
    "anim": "urn:oasis:names:tc:opendocument:xmlns:animation:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
    "xml": "http://www.w3.org/XML/1998/namespace",
}
RENAME = {OLD_ANIM: NS["anim"], OLD_PRES: NS["presentation"], OLD_SMIL: NS["smil"]}
# Leaves of an effect that name the shape they act on.
LEAVES = {"set", "animate", "animateMotion", "animateColor", "animateTransform", "transitionFilter", "iterate"}
# Classes whose presets the scheduler plays; media calls are not builds.
KINDS = ("entrance", "exit", "emphasis", "motion-path")


def effect_list():
    """The peer's presets: [(kind, preset, subtype, node)], node an
    ODF-namespaced anim:par or anim:iterate without a target. None when the
    installed LibreOffice has no effect list."""
    for root in ("/usr/lib/libreoffice", "/opt/libreoffice", "/usr/local/lib/libreoffice"):
        path = os.path.join(root, "share/config/soffice.cfg/simpress/effects.xml")
        if os.path.isfile(path):
            break
    else:
        return None
    tree = etree.parse(path)
    presets = []
    for node in tree.getroot().iter("{%s}par" % OLD_ANIM, "{%s}iterate" % OLD_ANIM):
        kind = node.get("{%s}preset-class" % OLD_PRES)
        if kind not in KINDS:
            continue
        presets.append((kind, node.get("{%s}preset-id" % OLD_PRES), node.get("{%s}preset-sub-type" % OLD_PRES),
                        renamed(node)))
    return presets


def renamed(node):
    """A copy of NODE with the old office namespaces changed to ODF's."""

    def name(qname):
        q = etree.QName(qname)
        return "{%s}%s" % (RENAME.get(q.namespace, q.namespace), q.localname) if q.namespace else q.localname

    out = etree.Element(name(node.tag))
    for key, value in node.attrib.items():
        out.set(name(key), value)
    for child in node:
        if isinstance(child.tag, str):
            out.append(renamed(child))
    return out


def q(prefix, local):
    return "{%s}%s" % (NS[prefix], local)


def targeted(node, target, paragraph=False):
    """NODE (an effect) made to act on TARGET, a shape or (PARAGRAPH) one of
    its paragraphs as a text sub-item."""
    node = copy.deepcopy(node)
    for leaf in node.iter():
        q_name = etree.QName(leaf)
        if q_name.namespace != NS["anim"] or q_name.localname not in LEAVES:
            continue
        # The effect's own par carries no target; an iterate does.
        if leaf is node and q_name.localname != "iterate":
            continue
        leaf.set(q("smil", "targetElement"), target)
        if paragraph:
            leaf.set(q("anim", "sub-item"), "text")
    return node


def duration(node):
    """The longest smil:dur under NODE, in seconds."""
    best = 0.0
    for element in node.iter():
        text = element.get(q("smil", "dur"))
        if text:
            try:
                best = max(best, float(text[:-2]) / 1000 if text.endswith("ms") else float(text.rstrip("s")))
            except ValueError:
                pass
    return best


def deck(slides):
    """A flat ODP document of SLIDES, each a list of (effect node, node type,
    paragraph or None) built on one text box of two paragraphs."""
    root = etree.Element(q("office", "document"), nsmap={k: v for k, v in NS.items() if k != "xml"})
    root.set(q("office", "version"), "1.3")
    root.set(q("office", "mimetype"), "application/vnd.oasis.opendocument.presentation")
    styles = etree.SubElement(root, q("office", "styles"))
    etree.SubElement(styles, q("style", "style"), {q("style", "name"): "standard", q("style", "family"): "graphic"})
    automatic = etree.SubElement(root, q("office", "automatic-styles"))
    layout = etree.SubElement(automatic, q("style", "page-layout"), {q("style", "name"): "PM1"})
    etree.SubElement(layout, q("style", "page-layout-properties"), {
        q("fo", "page-width"): "28cm", q("fo", "page-height"): "21cm", q("fo", "margin-top"): "0cm",
        q("fo", "margin-bottom"): "0cm", q("fo", "margin-left"): "0cm", q("fo", "margin-right"): "0cm"})
    masters = etree.SubElement(root, q("office", "master-styles"))
    etree.SubElement(masters, q("style", "master-page"), {q("style", "name"): "Default",
                                                           q("style", "page-layout-name"): "PM1"})
    presentation = etree.SubElement(etree.SubElement(root, q("office", "body")), q("office", "presentation"))
    for number, effects in enumerate(slides, 1):
        page = etree.SubElement(presentation, q("draw", "page"), {
            q("draw", "name"): "page%d" % number, q("draw", "master-page-name"): "Default"})
        shape = "s%d" % number
        frame = etree.SubElement(page, q("draw", "frame"), {
            q("xml", "id"): shape, q("draw", "id"): shape, q("draw", "style-name"): "standard",
            q("svg", "x"): "9cm", q("svg", "y"): "7cm", q("svg", "width"): "10cm", q("svg", "height"): "6cm"})
        box = etree.SubElement(frame, q("draw", "text-box"))
        for k in range(2):
            p = etree.SubElement(box, q("text", "p"), {q("xml", "id"): "%sp%d" % (shape, k)})
            p.text = "Paragraph %d of slide %d" % (k + 1, number)
        timing = etree.SubElement(page, q("anim", "par"), {q("presentation", "node-type"): "timing-root"})
        main = etree.SubElement(timing, q("anim", "seq"), {q("presentation", "node-type"): "main-sequence"})
        group = container = None
        clock = 0.0
        for node, kind, paragraph in effects:
            if kind == "on-click" or group is None:
                group = etree.SubElement(main, q("anim", "par"), {
                    q("smil", "begin"): "next" if kind == "on-click" else "0", q("smil", "fill"): "hold"})
                container = None
                clock = 0.0
            if container is None or kind != "with-previous":
                container = etree.SubElement(group, q("anim", "par"), {
                    q("smil", "begin"): "%g" % clock, q("smil", "fill"): "hold"})
            if paragraph is None:
                effect = targeted(node, shape)
            else:
                effect = targeted(node, "%sp%d" % (shape, paragraph), paragraph=True)
            effect.set(q("presentation", "node-type"), kind)
            effect.set(q("smil", "begin"), "0")
            container.append(effect)
            clock += duration(effect)
    return etree.tostring(root, xml_declaration=True, encoding="UTF-8")


def pick(presets, kind, preset, subtype=None):
    for k, p, s, node in presets:
        if k == kind and p == preset and (subtype is None or s == subtype):
            return node
    raise KeyError(preset)


def write(folder):
    """Writes the decks into FOLDER; returns their paths, or [] when the
    peer's effect list is missing."""
    presets = effect_list()
    if not presets:
        return []
    paths = []
    for kind in KINDS:
        slides = [[(node, "on-click", None)] for k, _, _, node in presets if k == kind]
        paths.append(os.path.join(folder, "generated-%s.fodp" % kind))
        with open(paths[-1], "wb") as f:
            f.write(deck(slides))
    fly = pick(presets, "entrance", "ooo-entrance-fly-in", "from-left")
    fade = pick(presets, "entrance", "ooo-entrance-fade-in")
    out = pick(presets, "exit", "ooo-exit-fly-out", "to-right")
    appear = pick(presets, "entrance", "ooo-entrance-appear")
    chains = [
        [(fly, "on-click", None), (fade, "with-previous", None), (out, "after-previous", None)],
        [(appear, "after-previous", None), (fly, "on-click", None), (out, "on-click", None)],
        [(fade, "with-previous", None), (out, "after-previous", None), (fly, "on-click", None),
         (appear, "with-previous", None)],
        # By-paragraph text builds: one effect per paragraph of the box.
        [(fly, "on-click", 0), (fly, "on-click", 1)],
        [(fade, "on-click", 0), (fade, "after-previous", 1)],
    ]
    paths.append(os.path.join(folder, "generated-chains.fodp"))
    with open(paths[-1], "wb") as f:
        f.write(deck(chains))
    return paths

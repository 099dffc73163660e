"""shape_text_format_libreoffice.py KELMO WORK DECK...: see shape_text_format_libreoffice.sh."""
import os
import re
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

KELMO, WORK = sys.argv[1], os.path.abspath(sys.argv[2])
DECKS = sys.argv[3:]
NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
}
# Pane points of the pad's 320 x 480 popover. The Text page: the bold,
# italic and underline segments, the size stepper's up arrow, the Text
# Color and Font rows, a red swatch and Caladea on their pages, the back
# button, the horizontal and vertical alignment segments.
BOLD, ITALIC, UNDERLINE = (60, 74), (160, 74), (260, 74)
SIZE_UP, TEXT_COLOUR, FONT = (280, 133), (100, 206), (100, 294)
RED, CALADEA, BACK = (55, 280), (60, 216), (30, 22)
HORIZONTAL = {"centre": (71, 338), "right": (105, 338)}
VERTICAL = {"middle": (234, 338), "bottom": (279, 338)}
# The paragraph panel's Layout segment and its three steppers' up arrows.
LAYOUT, SPACING_UP, ABOVE_UP, BELOW_UP = (260, 22), (280, 156), (280, 236), (280, 316)
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def taps(*points):
    return "".join("tap-pane %d %d\nwait 1\n" % point for point in points)


def bench(source, out, panel, shape, steps):
    """kelmo view SOURCE -o OUT --panel PANEL --object SHAPE, headless; the
    paragraph lines it says, or None when it failed."""
    run = subprocess.run([KELMO, "view", source, "-o", out, "--panel", panel, "--object", str(shape)],
                         input="wait 1\n" + steps + "key Control+s\nwait 1\n", capture_output=True, text=True,
                         timeout=300, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    said = [line[len("paragraph: "):] for line in run.stdout.splitlines() if line.startswith("paragraph: ")]
    if run.returncode != 0 or not os.path.exists(out) or "saved" not in run.stdout.splitlines():
        fail("kelmo view %s --panel %s ended %d, said %r (%s)" % (os.path.basename(source), panel, run.returncode,
                                                                 run.stdout[-300:], run.stderr[-300:]))
        return None
    return said


def last(said, prefix):
    """The value of the last step said with that prefix."""
    values = [line[len(prefix):].strip() for line in said if line.startswith(prefix)]
    return values[-1] if values else None


def points(length):
    """An ODF length in points."""
    match = re.fullmatch(r"(-?[0-9.]+)(pt|in|cm|mm|px)?", length or "")
    if not match:
        return None
    scale = {"pt": 1, "in": 72, "cm": 72 / 2.54, "mm": 72 / 25.4, "px": 0.75, None: 1}[match.group(2)]
    return float(match.group(1)) * scale


# Each deck's shape (on the first slide) and the choices made for it.
PLANS = {
    "SampleShow.pptx": (0, "right", "bottom"),
    "ArtisticEffectSample.pptx": (1, "centre", "middle"),
}
expected = {}
for deck in DECKS:
    name = os.path.basename(deck)
    shape, horizontal, vertical = PLANS[name]
    source = os.path.join(WORK, name)
    shutil.copyfile(deck, source)
    styled = os.path.join(WORK, "styled-" + name)
    out = os.path.join(WORK, "changed-" + name)
    # The Text page: traits, four size steps, red, Caladea, both alignments.
    style_said = bench(source, styled, "text", shape,
                       taps(BOLD, ITALIC, UNDERLINE, SIZE_UP, SIZE_UP, SIZE_UP, SIZE_UP, TEXT_COLOUR, RED, BACK, FONT,
                            CALADEA, HORIZONTAL[horizontal], VERTICAL[vertical]))
    if style_said is None:
        continue
    # Then the Layout page on the saved deck: line spacing two steps up,
    # three points more above, two more below.
    layout_said = bench(styled, out, "paragraph", shape,
                        taps(LAYOUT, SPACING_UP, SPACING_UP, ABOVE_UP, ABOVE_UP, ABOVE_UP, BELOW_UP, BELOW_UP))
    if layout_said is None:
        continue
    said = style_said + layout_said
    wanted_steps = ["bold", "italic", "underline", "align " + horizontal, "anchor " + vertical]
    missing = [step for step in wanted_steps if step not in said]
    if missing or len([s for s in said if s.startswith("size ")]) != 4 or not last(said, "font "):
        fail("%s: the bench said %r (missing %r)" % (name, said, missing))
        continue
    colour = last(said, "text colour ")
    expected[out] = {
        "name": name,
        "shape": shape,
        "size": float(last(said, "size ")),
        "colour": "#" + colour[:6].lower() if colour else None,
        "align": {"centre": "center", "right": "end"}[horizontal],
        "anchor": vertical,
        "spacing": float(last(said, "line spacing ")),
        "above": float(last(said, "space above ")),
        "below": float(last(said, "space below ")),
    }
    if not expected[out]["spacing"] > 1 or not expected[out]["above"] >= 3 or not expected[out]["below"] >= 2:
        fail("%s: the Layout page's steps said %r" % (name, layout_said))


def read_odp(odp):
    with zipfile.ZipFile(odp) as package:
        content = etree.fromstring(package.read("content.xml"))
        styles = etree.fromstring(package.read("styles.xml"))
    named = {}
    for root in (styles, content):
        for style in root.iter(q("style:style")):
            named[(style.get(q("style:family")), style.get(q("style:name")))] = style
    return content, named


def prop(named, family, name, kind, attribute):
    """The attribute of the named style's KIND properties, through its parents."""
    seen = set()
    while name and (family, name) not in seen:
        seen.add((family, name))
        style = named.get((family, name))
        if style is None:
            return None
        props = style.find(q(kind))
        if props is not None and props.get(q(attribute)) is not None:
            return props.get(q(attribute))
        name = style.get(q("style:parent-style-name"))
    return None


def shape_frames(page):
    """The page's text-bearing shapes in the slide's order."""
    frames = []
    for element in page:
        if element.tag in (q("draw:frame"), q("draw:custom-shape")):
            if any("".join(p.itertext()).strip() for p in element.iter(q("text:p"))):
                frames.append(element)
    return frames


def check(out, odp, want):
    content, named = read_odp(odp)
    page = next(content.iter(q("draw:page")))
    frames = shape_frames(page)
    label = "%s shape %d" % (want["name"], want["shape"])
    # The shape: the frame whose text is the source deck's shape's; the
    # ArtisticEffectSample title has no text change, so order tells.
    if want["shape"] >= len(frames):
        fail("%s: LibreOffice shows %d text shapes" % (label, len(frames)))
        return
    frame = frames[want["shape"]]
    family = "presentation" if frame.get(q("presentation:style-name")) else "graphic"
    style = frame.get(q("presentation:style-name")) or frame.get(q("draw:style-name"))
    anchor = prop(named, family, style, "style:graphic-properties", "draw:textarea-vertical-align")
    if anchor != want["anchor"]:
        fail("%s: vertical alignment %r, wanted %s" % (label, anchor, want["anchor"]))

    def text_prop(span, paragraph, attribute):
        for element, fam in ((span, "text"), (paragraph, "paragraph")):
            if element is None:
                continue
            value = prop(named, fam, element.get(q("text:style-name")), "style:text-properties", attribute)
            if value is not None:
                return value
        return prop(named, family, style, "style:text-properties", attribute)

    paragraphs = [p for p in frame.iter(q("text:p")) if "".join(p.itertext()).strip()]
    for paragraph in paragraphs:
        text = "".join(paragraph.itertext()).strip()
        pstyle = paragraph.get(q("text:style-name"))

        def para(attribute):
            return prop(named, "paragraph", pstyle, "style:paragraph-properties", attribute) or prop(
                named, family, style, "style:paragraph-properties", attribute)

        align = para("fo:text-align")
        if align not in (want["align"], {"end": "right"}.get(want["align"])):
            fail("%s %r: text-align %r, wanted %s" % (label, text, align, want["align"]))
        height = para("fo:line-height")
        if height != "%d%%" % round(want["spacing"] * 100):
            fail("%s %r: line-height %r, wanted %d%%" % (label, text, height, round(want["spacing"] * 100)))
        for attribute, key in (("fo:margin-top", "above"), ("fo:margin-bottom", "below")):
            value = points(para(attribute))
            if value is None or abs(value - want[key]) > 0.1:
                fail("%s %r: %s %r, wanted %g pt" % (label, text, attribute, para(attribute), want[key]))
        spans = [s for s in paragraph.iter(q("text:span")) if "".join(s.itertext()).strip()] or [None]
        for span in spans:
            piece = "".join(span.itertext()) if span is not None else text
            read = {a: text_prop(span, paragraph, a) for a in ("fo:font-size", "fo:font-weight", "fo:font-style",
                                                                "style:text-underline-style", "fo:color",
                                                                "style:font-name", "fo:font-family")}
            size = points(read["fo:font-size"])
            font = (read["style:font-name"] or "") + " " + (read["fo:font-family"] or "")
            if size is None or abs(size - want["size"]) > 0.05:
                fail("%s %r: font-size %r, wanted %g pt" % (label, piece, read["fo:font-size"], want["size"]))
            if read["fo:font-weight"] != "bold" or read["fo:font-style"] != "italic":
                fail("%s %r: weight %r, style %r" % (label, piece, read["fo:font-weight"], read["fo:font-style"]))
            if read["style:text-underline-style"] in (None, "none"):
                fail("%s %r: not underlined" % (label, piece))
            if (read["fo:color"] or "").lower() != want["colour"]:
                fail("%s %r: colour %r, wanted %s" % (label, piece, read["fo:color"], want["colour"]))
            if "Caladea" not in font:
                fail("%s %r: font %r, wanted Caladea" % (label, piece, font.strip()))
    if not paragraphs:
        fail("%s: no text read" % label)


if expected:
    converted = libreoffice.convert(list(expected), "odp", os.path.join(WORK, "odp"))
    for out, want in expected.items():
        odp = converted.get(out)
        if not odp or not os.path.exists(odp):
            fail("LibreOffice wrote no ODP for %s" % os.path.basename(out))
            continue
        check(out, odp, want)
if failures or len(expected) != len(DECKS):
    sys.exit(1)
print("shape text format: LibreOffice reads size, traits, colour, font, alignments and spacing on %d decks' shapes"
      % len(expected))

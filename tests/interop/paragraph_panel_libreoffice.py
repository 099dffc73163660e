"""paragraph_panel_libreoffice.py KELMO WORK SOURCE: see paragraph_panel_libreoffice.sh."""
import os
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

KELMO, WORK, CORPUS = sys.argv[1:4]
NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}
# Pane points of the pad's 320 x 480 popover, as the bench lays them out.
TAPS = [(160, 74), (100, 294), (100, 216), (260, 22), (122, 96), (235, 150), (122, 418)]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


source = os.path.join(WORK, "sections.docx")
shutil.copyfile(CORPUS, source)
out = os.path.join(WORK, "changed.docx")
steps = "key Shift+End\n" + "".join("tap-pane %d %d\nwait 1\n" % tap for tap in TAPS) + "key Control+s\n"
run = subprocess.run([KELMO, "view", source, "-o", out, "--panel", "paragraph"], input=steps, capture_output=True,
                     text=True, timeout=300, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
if run.returncode != 0 or not os.path.exists(out):
    fail("kelmo view ended %d (%s)" % (run.returncode, run.stderr[-300:]))
    sys.exit(1)

converted = libreoffice.convert([out], "odt", os.path.join(WORK, "odt"))
odt = converted.get(out)
if not odt or not os.path.exists(odt):
    fail("LibreOffice wrote no ODT")
    sys.exit(1)
with zipfile.ZipFile(odt) as package:
    content = etree.fromstring(package.read("content.xml"))
    styles = etree.fromstring(package.read("styles.xml"))

named = {}
for root in (styles, content):
    for style in root.iter(q("style:style")):
        named[(style.get(q("style:family")), style.get(q("style:name")))] = style


def prop(family, name, kind, attribute):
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


body = content.find("office:body/office:text", NS)
heading = next(el for el in body.iter(q("text:h"), q("text:p")) if "".join(el.itertext()).strip())
if "".join(heading.itertext()).strip() != "Section One":
    fail("the first paragraph reads %r" % "".join(heading.itertext()))
pstyle = heading.get(q("text:style-name"))
align = prop("paragraph", pstyle, "style:paragraph-properties", "fo:text-align")
height = prop("paragraph", pstyle, "style:paragraph-properties", "fo:line-height")
if align != "center":
    fail("text-align %r, wanted center" % align)
if height != "120%":
    fail("line-height %r, wanted 120%%" % height)
spans = [s for s in heading.iter(q("text:span")) if "".join(s.itertext()).strip()] or [heading]
for span in spans:
    family = "text" if span is not heading else "paragraph"
    name = span.get(q("text:style-name"))
    italic = prop(family, name, "style:text-properties", "fo:font-style")
    font = prop(family, name, "style:text-properties", "style:font-name")
    if italic != "italic" or font != "Caladea":
        fail("the heading's text %r reads %r in %r" % ("".join(span.itertext()), italic, font))
# Two columns: the heading's section, or its page's layout.
columns = None
for section in body.iter(q("text:section")):
    if heading in section.iter():
        style = named.get(("section", section.get(q("text:style-name"))))
        found = style.find("style:section-properties/style:columns", NS) if style is not None else None
        columns = found.get(q("fo:column-count")) if found is not None else None
if columns is None:
    for layout in styles.iter(q("style:page-layout")):
        found = layout.find("style:page-layout-properties/style:columns", NS)
        if found is not None and found.get(q("fo:column-count")) == "2":
            columns = "2"
if columns != "2":
    fail("LibreOffice reads %r columns for the heading's section" % columns)
if failures:
    sys.exit(1)
print("paragraph panel: LibreOffice reads the heading centred at 120%, italic in Caladea, in two columns")

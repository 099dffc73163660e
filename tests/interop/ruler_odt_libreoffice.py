"""LibreOffice's ODT conversion of the ruler's saved gestures: every body
paragraph's automatic style has fo:margin-left 0.5 in, fo:margin-right
0.5 in, fo:text-indent 0.25 in and one centred tab stop at 3 in (each
within 1/72 in).

Usage: ruler_odt_libreoffice.py TESTS WORKDIR"""

import os
import re
import subprocess
import sys
import zipfile

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import libreoffice  # noqa: E402

TESTS, WORK = sys.argv[1:3]
NS = {"office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
      "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def inches(length):
    m = re.fullmatch(r"(-?[0-9.]+)(in|cm|mm|pt)", length or "")
    if not m:
        return None
    value = float(m.group(1))
    return value / {"in": 1, "cm": 2.54, "mm": 25.4, "pt": 72}[m.group(2)]


saved = os.path.join(WORK, "ruler.docx")
run = subprocess.run([TESTS, "--gtest_filter=DocumentRulerEditor.GesturesSaved"], env=dict(os.environ,
                     KELMO_RULER_OUT=saved), capture_output=True, text=True, timeout=600)
if run.returncode != 0 or not os.path.exists(saved):
    fail("the test program did not save the ruler's gestures: " + run.stdout[-500:])
odt = libreoffice.convert([saved], "odt", WORK)[saved]
with zipfile.ZipFile(odt) as z:
    content = etree.fromstring(z.read("content.xml"))
styles = {s.get("{%s}name" % NS["style"]): s for s in content.iterfind(".//style:style", NS)}
faults = 0
paragraphs = content.findall(".//office:body//text:p", NS)
if [("".join(p.itertext())) for p in paragraphs] != ["one", "two", "three"]:
    fail("LibreOffice reads the paragraphs %r" % ["".join(p.itertext()) for p in paragraphs])
for p in paragraphs:
    style = styles.get(p.get("{%s}style-name" % NS["text"]))
    props = style.find("style:paragraph-properties", NS) if style is not None else None
    if props is None:
        fail("paragraph %r has no paragraph properties" % "".join(p.itertext()))
    for name, want in (("margin-left", 0.5), ("margin-right", 0.5), ("text-indent", 0.25)):
        got = inches(props.get("{%s}%s" % (NS["fo"], name)))
        if got is None or abs(got - want) > 1 / 72:
            faults += 1
            print("FAIL %r fo:%s %r, not %r in" % ("".join(p.itertext()), name, props.get("{%s}%s" % (NS["fo"], name)),
                                                  want))
    stops = props.findall("style:tab-stops/style:tab-stop", NS)
    places = [(inches(s.get("{%s}position" % NS["style"])), s.get("{%s}type" % NS["style"])) for s in stops]
    # Placed from the margin, as the DOCX file has it (a document read from
    # DOCX keeps its tabs relative to the margin, not the indent).
    if len(places) != 1 or places[0][0] is None or abs(places[0][0] - 3) > 1 / 72 or places[0][1] != "center":
        faults += 1
        print("FAIL %r tab stops %r" % ("".join(p.itertext()), places))
if faults:
    fail("%d settings differ" % faults)
print("ok: %d paragraphs" % len(paragraphs))

"""text_box_format_libreoffice.py KELMO WORK DOCX: see text_box_format_libreoffice.sh."""
import os
import re
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

import docx  # noqa: E402
from lxml import etree  # noqa: E402

KELMO, WORK, SOURCE = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"
ODF = {
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}
# The group of text boxes (the document's third drawing object): its first
# member shows text and takes the panels' steps.
OBJECT = 2
# Pane points of the pad's 320 x 480 popover (as shape_text_format_libreoffice.py).
BOLD, ITALIC, UNDERLINE = (60, 74), (160, 74), (260, 74)
SIZE_UP, TEXT_COLOUR, FONT = (280, 133), (100, 206), (100, 294)
RED, CALADEA, BACK = (55, 280), (60, 216), (30, 22)
CENTRE, MIDDLE = (71, 338), (234, 338)
LAYOUT, SPACING_UP, ABOVE_UP, BELOW_UP = (260, 22), (280, 156), (280, 236), (280, 316)
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def w(local):
    return "{%s}%s" % (W, local)


def taps(*points):
    return "".join("tap-pane %d %d\nwait 1\n" % point for point in points)


def bench(source, out, panel, steps, after=""):
    run = subprocess.run([KELMO, "view", source, "-o", out, "--panel", panel, "--object", str(OBJECT)],
                         input="wait 1\n" + steps + "key Control+s\nwait 1\n" + after, capture_output=True, text=True,
                         timeout=300, env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    said = [line[len("paragraph: "):] for line in run.stdout.splitlines() if line.startswith("paragraph: ")]
    if run.returncode != 0 or not os.path.exists(out) or "saved" not in run.stdout.splitlines():
        fail("kelmo view --panel %s ended %d, said %r (%s)" % (panel, run.returncode, run.stdout[-300:],
                                                              run.stderr[-300:]))
        return None
    return said


def last(said, prefix):
    values = [line[len(prefix):].strip() for line in said if line.startswith(prefix)]
    return values[-1] if values else None


def shapes(path):
    """The main part's text-box shapes ("wps:wsp" with "wps:txbx"), in order."""
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("word/document.xml"))
    return root, [s for s in root.iter("{%s}wsp" % WPS) if s.find("{%s}txbx" % WPS) is not None]


def xml(element):
    return etree.tostring(element, method="c14n")


source = os.path.join(WORK, "source.docx")
shutil.copyfile(SOURCE, source)
styled = os.path.join(WORK, "styled.docx")
out = os.path.join(WORK, "changed.docx")
# Saved before the last step, and after one Control+Z and a redo of it.
before_last = os.path.join(WORK, "before-last.docx")
undone, redone = os.path.join(WORK, "undone.docx"), os.path.join(WORK, "redone.docx")
style_said = bench(source, styled, "text", taps(BOLD, ITALIC, UNDERLINE, SIZE_UP, SIZE_UP, SIZE_UP, SIZE_UP, TEXT_COLOUR,
                                                 RED, BACK, FONT, CALADEA, CENTRE, MIDDLE))
layout_said = bench(styled, out, "paragraph", taps(LAYOUT, SPACING_UP, SPACING_UP, ABOVE_UP, ABOVE_UP, ABOVE_UP,
                                                    BELOW_UP) + "save %s\n" % before_last + taps(BELOW_UP),
                    "key Control+z\nwait 1\nsave %s\nkey Control+Shift+z\nwait 1\nsave %s\n" % (undone, redone)
                    ) if style_said is not None else None
if layout_said is not None:
    said = style_said + layout_said
    for step in ("bold", "italic", "underline", "align centre", "anchor middle"):
        if step not in said:
            fail("the bench did not say %r: %r" % (step, said))
    size = float(last(said, "size ") or 0)
    colour = (last(said, "text colour ") or "")[:6]
    spacing = float(last(said, "line spacing ") or 0)
    above, below = float(last(said, "space above ") or -1), float(last(said, "space below ") or -1)
    _, before = shapes(source)
    root, after = shapes(out)
    if len(before) != len(after) or len(after) < 2:
        fail("text boxes %d before, %d after" % (len(before), len(after)))
    else:
        # Every drawing's copy (the preferred branch; the fallback is VML)
        # of the first member: each run and paragraph took every change.
        box = after[0]
        runs = [r for r in box.iter(w("r")) if "".join(t.text or "" for t in r.iter(w("t"))).strip()]
        if not runs:
            fail("the first text box has no text")
        for run in runs:
            text = "".join(t.text or "" for t in run.iter(w("t")))
            rpr = run.find(w("rPr"))
            get = (lambda local, attr="val": None if rpr is None or rpr.find(w(local)) is None
                   else rpr.find(w(local)).get(w(attr), "on"))
            want = {"b": "on", "i": "on", "sz": str(round(size * 2)), "color": colour.upper()}
            for local, value in want.items():
                if get(local) != value:
                    fail("run %r: w:%s %r, wanted %r" % (text, local, get(local), value))
            if get("u") in (None, "none"):
                fail("run %r: not underlined" % text)
            if get("rFonts", "ascii") != "Caladea":
                fail("run %r: font %r" % (text, get("rFonts", "ascii")))
        for paragraph in box.iter(w("p")):
            ppr = paragraph.find(w("pPr"))
            jc = ppr.find(w("jc")) if ppr is not None else None
            sp = ppr.find(w("spacing")) if ppr is not None else None
            if jc is None or jc.get(w("val")) != "center":
                fail("a paragraph of the first box is not centred")
            if sp is None or sp.get(w("line")) != str(round(spacing * 240)) or sp.get(w("lineRule")) != "auto":
                fail("line spacing %r, wanted %d" % (None if sp is None else sp.get(w("line")), round(spacing * 240)))
            elif sp.get(w("before")) != str(round(above * 20)) or sp.get(w("after")) != str(round(below * 20)):
                fail("spacing before %r after %r, wanted %g and %g pt" % (sp.get(w("before")), sp.get(w("after")),
                                                                      above, below))
        body = box.find("{%s}bodyPr" % WPS)
        if body is None or body.get("anchor") != "ctr":
            fail("the first box's anchor is %r" % (None if body is None else body.get("anchor")))
        # Content controls and numbering stay.
        if len(list(box.iter(w("sdt")))) != len(list(before[0].iter(w("sdt")))):
            fail("the first box's content controls changed")
        if len(list(box.iter(w("numPr")))) != len(list(before[0].iter(w("numPr")))):
            fail("the first box's numbering changed")
        # The second member's text box is as it was.
        if xml(after[1].find("{%s}txbx" % WPS)) != xml(before[1].find("{%s}txbx" % WPS)):
            fail("the second text box changed")
    # The text box's last change is one Control+Z: undone, the box is as
    # saved before it; redone, as saved after it; python-docx reads the
    # body of both as the source's.
    for path, like, what in ((undone, before_last, "undone"), (redone, out, "redone")):
        if not os.path.exists(path) or not os.path.exists(like):
            fail("no %s file" % what)
            continue
        got, want = shapes(path)[1], shapes(like)[1]
        if len(got) != len(want) or any(xml(a.find("{%s}txbx" % WPS)) != xml(b.find("{%s}txbx" % WPS))
                                         for a, b in zip(got, want)):
            fail("the %s text boxes differ from %s" % (what, os.path.basename(like)))
        if [p.text for p in docx.Document(path).paragraphs] != [p.text for p in docx.Document(source).paragraphs]:
            fail("python-docx reads the %s body other than the source's" % what)
    if os.path.exists(undone) and xml(shapes(undone)[1][0].find("{%s}txbx" % WPS)) == xml(after[0].find(
            "{%s}txbx" % WPS)):
        fail("Control+Z left the text box's last change")
    # The body is python-docx's reading of the source.
    for a, b in zip(docx.Document(source).paragraphs, docx.Document(out).paragraphs):
        if (a.text, a.style.name, a.paragraph_format.alignment) != (b.text, b.style.name, b.paragraph_format.alignment):
            fail("body paragraph %r changed" % a.text[:40])
        for ra, rb in zip(a.runs, b.runs):
            if (ra.text, ra.bold, ra.italic, ra.underline, ra.font.size) != (rb.text, rb.bold, rb.italic, rb.underline,
                                                                             rb.font.size):
                fail("body run %r changed" % ra.text[:40])
    if len(docx.Document(source).paragraphs) != len(docx.Document(out).paragraphs):
        fail("the body's paragraph count changed")
    # LibreOffice's ODT reading of the first box's paragraphs: centred,
    # the line spacing and the space above and below. (It reads this
    # box's text as content-control fields, which carry no run formatting
    # of their own, so the run changes are read by lxml above.)
    converted = libreoffice.convert([out], "odt", os.path.join(WORK, "odt"))
    odt = converted.get(out)
    if not odt or not os.path.exists(odt):
        fail("LibreOffice wrote no ODT")
    else:
        with zipfile.ZipFile(odt) as package:
            content = etree.fromstring(package.read("content.xml"))
        named = {s.get("{%s}name" % ODF["style"]): s for s in content.iter("{%s}style" % ODF["style"])}

        def para(name, attribute, ns="fo"):
            style = named.get(name)
            props = style.find("{%s}paragraph-properties" % ODF["style"]) if style is not None else None
            return props.get("{%s}%s" % (ODF[ns], attribute)) if props is not None else None

        def inches(length):
            match = re.fullmatch(r"([0-9.]+)in", length or "")
            return float(match.group(1)) * 72 if match else None

        # A group's text boxes come as custom shapes holding their text;
        # the first member is the first with the first box's first words.
        first_words = "".join(t.text or "" for t in after[0].iter(w("t")))[:12] if len(after) > 1 else "?"
        shown = [b for b in content.iter("{%s}custom-shape" % ODF["draw"]) if "".join(b.itertext()).startswith(
            first_words)]
        if not shown:
            fail("LibreOffice shows no shape starting %r" % first_words)
        for paragraph in (shown[0].iter("{%s}p" % ODF["text"]) if shown else []):
            text = "".join(paragraph.itertext()).strip()
            name = paragraph.get("{%s}style-name" % ODF["text"])
            if para(name, "text-align") != "center":
                fail("LibreOffice: %r aligned %r" % (text, para(name, "text-align")))
            if para(name, "line-height") != "%d%%" % round(spacing * 100):
                fail("LibreOffice: %r line height %r, wanted %g" % (text, para(name, "line-height"), spacing))
            for attribute, want in (("margin-top", above), ("margin-bottom", below)):
                got = inches(para(name, attribute))
                if got is None or abs(got - want) > 0.1:
                    fail("LibreOffice: %r %s %r, wanted %g pt" % (text, attribute, para(name, attribute), want))
if failures or layout_said is None:
    sys.exit(1)
print("text box format: lxml reads every run's and paragraph's change in the grouped text box, the other box and the"
      " body unchanged, the last change one Control+Z and its redo; LibreOffice reads its paragraphs centred and"
      " spaced")

"""shape_text_lists_libreoffice.py KELMO WORK PPTX PPT: see shape_text_lists_libreoffice.sh."""
import os
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

KELMO, WORK, PPTX, PPT = sys.argv[1:5]
NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "presentation": "urn:oasis:names:tc:opendocument:xmlns:presentation:1.0",
}
# Pane points of the pad's paragraph panel: the List segment, then its
# Bullet and Numbered rows.
LIST_SEGMENT, BULLET, NUMBERED = (160, 22), (60, 170), (60, 214)
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def tap(point):
    return "tap-pane %d %d\nwait 1\n" % point


def edit(source, out, plan):
    """plan: (object, row) pairs, each object's text given that list row."""
    steps = "wait 1\n" + tap(LIST_SEGMENT)
    for number, (shape, row) in enumerate(plan):
        if number:
            steps += "object %d\nwait 1\n" % shape
        steps += tap(row)
    steps += "key Control+s\nwait 1\n"
    run = subprocess.run([KELMO, "view", source, "-o", out, "--panel", "paragraph", "--object", str(plan[0][0])],
                         input=steps, capture_output=True, text=True, timeout=300,
                         env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    said = run.stdout.splitlines()
    wanted = ["paragraph: bullets" if row == BULLET else "paragraph: numbering" for _, row in plan]
    if run.returncode != 0 or not os.path.exists(out) or [s for s in said if s.startswith("paragraph: ")] != wanted:
        fail("kelmo view %s ended %d, said %r (%s)" % (os.path.basename(source), run.returncode, said,
                                                     run.stderr[-300:]))
        return False
    return True


def lists_of_first_page(odp):
    """Each paragraph's text on the first page and its list's kind:
    "bullet", "number" or None, from the list style in force."""
    with zipfile.ZipFile(odp) as package:
        content = etree.fromstring(package.read("content.xml"))
        styles = etree.fromstring(package.read("styles.xml"))
    named = {}
    for root in (styles, content):
        for style in root.iter(q("text:list-style")):
            named[style.get(q("style:name"))] = style
    page = next(content.iter(q("draw:page")))
    found = []
    for paragraph in page.iter(q("text:p")):
        text = "".join(paragraph.itertext()).strip()
        if not text:
            continue
        kind = None
        item = paragraph.getparent()
        if item is not None and item.tag == q("text:list-item"):
            level, name, at = 0, None, item.getparent()
            while at is not None and at.tag in (q("text:list"), q("text:list-item")):
                if at.tag == q("text:list"):
                    level += 1
                    name = name or at.get(q("text:style-name"))
                at = at.getparent()
            style = named.get(name)
            if style is not None:
                for child in style:
                    if child.get(q("text:level")) == str(level):
                        local = etree.QName(child).localname
                        kind = {"list-level-style-bullet": "bullet", "list-level-style-number": "number"}.get(local)
        found.append((text, kind))
    return found


decks = [
    # The title bulleted, the subtitle (two lines) numbered.
    ("SampleShow.pptx", PPTX, [(0, BULLET), (1, NUMBERED)],
     {"Title of the first slide": "bullet", "Subtitle of the first slide": "number",
      "This bit is in italic green": "number"}),
    # A PPT keeps the bullet flag: the title bulleted.
    ("gen-pptx-lo.ppt", PPT, [(0, BULLET)], {"Corpus Presentation": "bullet"}),
]
saved = {}
for name, corpus, plan, wanted in decks:
    source = os.path.join(WORK, name)
    shutil.copyfile(corpus, source)
    out = os.path.join(WORK, "listed-" + name)
    if edit(source, out, plan):
        saved[out] = wanted
if saved:
    converted = libreoffice.convert(list(saved), "odp", os.path.join(WORK, "odp"))
    for out, wanted in saved.items():
        odp = converted.get(out)
        if not odp or not os.path.exists(odp):
            fail("LibreOffice wrote no ODP for %s" % os.path.basename(out))
            continue
        read = dict(lists_of_first_page(odp))
        for text, kind in wanted.items():
            if read.get(text, "absent") != kind:
                fail("%s: LibreOffice reads %r as %r, wanted %s" % (os.path.basename(out), text,
                                                                    read.get(text, "absent"), kind))
if failures:
    sys.exit(1)
print("shape text lists: LibreOffice reads the bullets and numbers set on %d decks' shapes" % len(saved))

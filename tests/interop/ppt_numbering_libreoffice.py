"""ppt_numbering_libreoffice.py KELMO WORK SOURCE: see ppt_numbering_libreoffice.sh."""
import copy
import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

KELMO, WORK, SOURCE = sys.argv[1:4]
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
# Scheme and start of each paragraph of slide 2's bulleted body, and the
# model's list type our readers give each scheme. (LibreOffice reads the
# scheme it writes for alphaLcParenBoth back as alphaLcParenR, so that one
# is left out.)
SCHEMES = [("alphaUcParenR", 3), ("romanLcPeriod", 1), ("alphaLcPeriod", 1), ("arabicParenR", 2),
           ("romanUcPeriod", 1), ("arabicPlain", 1)]
TYPES = {"alphaLcPeriod": 7, "alphaUcParenR": 6, "arabicParenR": 10, "arabicPeriod": 11, "arabicPlain": 12,
         "romanLcPeriod": 17, "romanUcPeriod": 18}
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def kelmo(*args, steps=None):
    run = subprocess.run([KELMO, *args], input=steps, capture_output=True, text=True, timeout=300,
                         env=dict(os.environ, DISPLAY="", ASAN_OPTIONS="detect_leaks=0"))
    if run.returncode != 0:
        fail("kelmo %s ended %d (%s)" % (" ".join(args[:2]), run.returncode, run.stderr[-300:]))
    return run.stdout


def slide_lists(path, slide, bold=None):
    """(list type, start) of each paragraph of each shape of a slide, as kelmo dump shapes gives them; bold, when
    given, gets each shape's runs' bold flags."""
    shapes, inside = [], False
    for line in kelmo("dump", path, "shapes").splitlines():
        if line.startswith("# "):
            inside = line in ("# slide %d" % slide, "# part ppt/slides/slide%d.xml" % slide)
        elif inside and line.startswith("shape "):
            shapes.append([])
            if bold is not None:
                bold.append([])
        elif inside and line.strip().startswith("run ") and bold:
            bold[-1].append(" b=1 " in line)
        elif inside and line.strip().startswith("para ") and shapes:
            kind = re.search(r" list=(\d+)", line)
            start = re.search(r" start=(\d+)", line)
            shapes[-1].append((int(kind.group(1)) if kind else 0, int(start.group(1)) if start else 1))
    return shapes


# The source's bulleted body on slide 2, its paragraphs numbered.
numbered = os.path.join(WORK, "numbered.pptx")
with zipfile.ZipFile(SOURCE) as package:
    parts = {name: package.read(name) for name in package.namelist()}
slide = etree.fromstring(parts["ppt/slides/slide2.xml"])
bodies = [sp for sp in slide.iter("{http://schemas.openxmlformats.org/presentationml/2006/main}sp")
          if len(sp.findall(".//{%s}p" % A)) >= 3]
body = bodies[0].find("{http://schemas.openxmlformats.org/presentationml/2006/main}txBody")
paragraphs = body.findall("{%s}p" % A)
while len(paragraphs) < len(SCHEMES):
    extra = copy.deepcopy(paragraphs[0])
    paragraphs[-1].addnext(extra)
    paragraphs.append(extra)
for paragraph, (scheme, start) in zip(paragraphs, SCHEMES):
    ppr = paragraph.find("{%s}pPr" % A)
    if ppr is None:
        ppr = etree.SubElement(paragraph, "{%s}pPr" % A)
        paragraph.insert(0, ppr)
    for old in list(ppr):
        if old.tag.split("}")[1] in ("buNone", "buChar", "buAutoNum", "buBlip"):
            ppr.remove(old)
    number = etree.SubElement(ppr, "{%s}buAutoNum" % A, type=scheme)
    if start != 1:
        number.set("startAt", str(start))
parts["ppt/slides/slide2.xml"] = etree.tostring(slide, xml_declaration=True, encoding="UTF-8", standalone=True)
with zipfile.ZipFile(numbered, "w", zipfile.ZIP_DEFLATED) as package:
    for name, data in parts.items():
        package.writestr(name, data)
wanted = [(TYPES[scheme], start) for scheme, start in SCHEMES]

# LibreOffice's PPT: our reader finds every scheme and start.
ppt = libreoffice.convert([numbered], "ppt", os.path.join(WORK, "ppt")).get(numbered)
if not ppt or not os.path.exists(ppt):
    fail("LibreOffice wrote no PPT")
    sys.exit(1)
lists = slide_lists(ppt, 2)
target = [k for k, shape in enumerate(lists) if len(shape) == len(SCHEMES)]
if not target:
    fail("no shape of LibreOffice's slide 2 has %d paragraphs: %r" % (len(SCHEMES), lists))
    sys.exit(1)
if lists[target[0]] != wanted:
    fail("our reader of LibreOffice's PPT: %r, wanted %r" % (lists[target[0]], wanted))
title = [k for k, shape in enumerate(lists) if k != target[0] and shape]
if not title:
    fail("slide 2 has no other text shape: %r" % lists)
    sys.exit(1)

# Bold on the numbered shape rewrites its text (its numbers written by
# our writer); Numbered on the other.
saved = os.path.join(WORK, "saved.ppt")
steps = ("slide 2\nobject %d\nwait 1\ntap-pane 60 74\nwait 1\nobject %d\nwait 1\ntap-pane 160 22\nwait 1\ntap-pane 70 214\nwait 1\n"
         "key Control+s\n" % (target[0], title[0]))
kelmo("view", ppt, "-o", saved, "--panel", "paragraph", "--object", str(target[0]), steps=steps)
if not os.path.exists(saved):
    fail("kelmo view saved nothing")
    sys.exit(1)
bolds = []
after = slide_lists(saved, 2, bolds)
if len(bolds) > target[0] and not (bolds[target[0]] and all(bolds[target[0]])):
    fail("the numbered shape's runs are not all bold: %r" % bolds[target[0]])
if len(after) != len(lists) or after[target[0]] != wanted:
    fail("our reader of our PPT, numbered shape: %r, wanted %r" % (after[target[0]] if len(after) > target[0]
                                                                    else after, wanted))
elif [kind for kind, _ in after[title[0]]] != [11] * len(after[title[0]]):
    fail("our reader of our PPT, the shape set Numbered: %r" % after[title[0]])

# LibreOffice reads the same numbers from our PPT.
pptx = libreoffice.convert([saved], "pptx", os.path.join(WORK, "pptx")).get(saved)
if not pptx or not os.path.exists(pptx):
    fail("LibreOffice wrote no PPTX of our PPT")
    sys.exit(1)
with zipfile.ZipFile(pptx) as package:
    back = etree.fromstring(package.read("ppt/slides/slide2.xml"))
found = []
for sp in back.iter("{http://schemas.openxmlformats.org/presentationml/2006/main}sp"):
    numbers = []
    for paragraph in sp.iter("{%s}p" % A):
        auto = paragraph.find("{%s}pPr/{%s}buAutoNum" % (A, A))
        numbers.append(None if auto is None else (auto.get("type"), int(auto.get("startAt", "1"))))
    found.append(numbers)
if list(SCHEMES) not in found:
    fail("LibreOffice's reading of our PPT: %r, wanted %r among them" % (found, SCHEMES))
if not any(shape and all(n == ("arabicPeriod", 1) for n in shape) for shape in found):
    fail("LibreOffice's reading of our PPT has no shape numbered arabicPeriod: %r" % found)

if failures:
    sys.exit(1)
print("ok: %d schemes read from LibreOffice's PPT, written back with a number set on another shape, read by "
      "LibreOffice" % len(SCHEMES))

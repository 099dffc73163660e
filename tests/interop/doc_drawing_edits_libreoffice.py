"""Drawing edits of corpus DOC files saved by kelmo (`edit FILE.doc -o
OUT.doc`), one case at a time, each OUT read four ways:

- LibreOffice's DOCX export: the inline and floating counts move by what
  the case made; a new drawing shows its extent (within a twip), preset,
  wrap and offsets; a new picture's media bytes are the inserted file's (a
  JPEG through its last FF D9); every other drawing keeps its extent;
- antiword: its [pic] count moves by the pictures added or removed;
- our reader: `dump OUT shapes` counts the same drawings, and shows them
  as the edited model did (`edit FILE -e OP --dump shapes`);
- `dump OUT officeart`: spidMax above every spid, cspSaved and the
  drawing's csp moved by the shapes added or removed, every store entry's
  cRef equal to the shapes naming it and every pib naming an entry (where
  the original held them so), every clientanchor its own anchor's index
  (likewise), and every shape's lTxid a story its spid owns (likewise).

The shape cases restyle and re-text a shape of its own file: `float-set N
text=` replaces its text box's paragraphs (in LibreOffice's export that
drawing's `w:txbxContent` holds the new paragraphs and every other text box
its old ones; our reader shows the same paragraphs); `fill=` and `border=`
show as the drawing's `a:solidFill` colour and `a:ln` width, `wrap=square`
as `wp:wrapSquare`, and `z=` in our reader's z-order. For each, antiword's
[pic] count and the drawing counts stay.

In files with drawings in their headers and footers, each floating item
is deleted in turn: LibreOffice's export shows one drawing less over the
body, header and footer parts, our reader reads OUT as the edited model
showed it, and the records keep spidMax, cspSaved, csp, cRef and every
story's client anchors true.

Every case keeps the text each bookmark and comment range holds in
LibreOffice's export; two new DOC files (`edit --new doc`, one with a
floating and an inline picture) take the cases too.

Usage: doc_drawing_edits_libreoffice.py CORPUS_DIR
"""

import collections
import os
import re
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import kelmo_check as kc  # noqa: E402
import libreoffice  # noqa: E402

from lxml import etree  # noqa: E402

FILES = ["poi/document/FloatingPictures.doc", "poi/document/testPictures.doc",
         "poi/document/pictures_escher.doc", "poi/document/header_image.doc"]
EMU = 914400
TWIP = 635

# Model shape numbers of `float-shape` (or the preset name where one number
# stands for two shapes) and the preset LibreOffice writes (for a connector
# without adjust values the two-segment one).
SHAPES = [(3, "line", "line"), (4, "elbow connector", "bentConnector2"),
          (5, "curved connector", "curvedConnector2"), (6, "ellipse", "ellipse"),
          (7, "triangle", "triangle"), ("rtTriangle", "right triangle", "rtTriangle"), (8, "rectangle", "rect"), (11, "diamond", "diamond"),
          (12, "pentagon", "pentagon"), (13, "hexagon", "hexagon"), (14, "octagon", "octagon"),
          (16, "right arrow", "rightArrow"), (27, "sun", "sun")]


def pictures(work):
    """A small PNG and JPEG made for the run."""
    from PIL import Image
    png, jpeg = os.path.join(work, "red.png"), os.path.join(work, "blue.jpg")
    Image.new("RGB", (96, 48), (200, 30, 30)).save(png)
    Image.new("RGB", (64, 64), (30, 30, 200)).save(jpeg, quality=90)
    return png, jpeg


def cases(png, jpeg):
    """(name, operations, inline delta, floating delta, antiword's [pic]
    delta (it counts inline pictures only), the new drawing's (floating, cx,
    cy, preset or None, media file or None) or None). An inline shape is a
    docked anchor, which LibreOffice shows floating (LO_FLOATS)."""
    out = [("inline PNG", ["picture 0:0 " + png], 1, 0, 1, (False, EMU, EMU // 2, None, png)),
           ("inline JPEG", ["picture 0:0 " + jpeg], 1, 0, 1, (False, 2 * EMU // 3, 2 * EMU // 3, None, jpeg)),
           ("floating PNG", ["float-picture 0:0 1 2 " + png], 0, 1, 0, (True, EMU, EMU // 2, None, png)),
           ("inline rectangle", ["shape 0:0 8 1.5 0.5"], 1, 0, 0, (False, 3 * EMU // 2, EMU // 2, "rect", None)),
           ("inline right triangle", ["shape 0:0 rtTriangle 1 0.5"], 1, 0, 0,
            (False, EMU, EMU // 2, "rtTriangle", None))]
    for number, name, preset in SHAPES:
        out.append(("floating " + name, ["float-shape 0:0 %s 1 1 2 1" % number], 0, 1, 0,
                    (True, 2 * EMU, EMU, preset, None)))
    return out


def floating_cases(count):
    """The cases on the file's own floating items."""
    if not count:
        return []
    out = [("float-set size, place, wrap none, behind",
            ["float-set 0 rotation=0 width=2 height=1 left=1 top=1.5 wrap=none below=1"], 0, 0, 0,
            (True, 2 * EMU, EMU, None, None)),
           ("float-set topbottom wrap", ["float-set 0 wrap=topbottom"], 0, 0, 0, None),
           ("float-delete 0", ["float-delete 0"], 0, -1, 0, None),
           ("anchor moved back, then forward", ["float-set 0 anchor=0:0", "float-set 0 anchor=2:0"], 0, 0, 0, None),
           ("anchor moved forward, then back", ["float-set 0 anchor=2:0", "float-set 0 anchor=0:0"], 0, 0, 0, None)]
    return out


def inline_cases(count):
    if not count:
        return []
    return [("inline-set width 2", ["inline-set 0 width=2"], 0, 0, 0, None),
            ("inline-delete 0", ["inline-delete 0"], -1, 0, -1, None)]


W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
SHAPE_FILE = "poi/document/ob_is.doc"
NEW_TEXT = ["Kelmo text box", "", "second line \u00e9"]


def box_texts(docx):
    """The paragraphs of each text box of the body, in document order (a
    drawing's VML fallback left out)."""
    with zipfile.ZipFile(docx) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    out = []
    for box in root.iter("{%s}txbxContent" % W):
        if any(a.tag.endswith("}Fallback") for a in box.iterancestors()):
            continue
        out.append(["".join(t.text or "" for t in p.iter("{%s}t" % W)) for p in box.iter("{%s}p" % W)])
    return out


def our_box_texts(path):
    """The text-box paragraphs `dump shapes` shows, per drawing with any."""
    rc, out, _ = kelmo("dump", path, "shapes")
    if rc != 0:
        return None
    boxes, current = [], None
    for line in out.splitlines():
        if line.startswith("drawing "):
            current = None
        elif re.match(r"^\s+para\b", line):
            if current is None:
                current = []
                boxes.append(current)
            current.append("")
        elif current is not None:
            m = re.match(r'^\s+run "((?:[^"\\]|\\.)*)"', line)
            if m:
                current[-1] += re.sub(r"\\(.)", r"\1", m.group(1))
    return boxes


def first_drawing_look(docx):
    """The first body drawing's fill colour and line width."""
    with zipfile.ZipFile(docx) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    anchor = next(root.iter("{*}anchor"), None)
    props = anchor.find(".//{*}spPr") if anchor is not None else None
    if props is None:
        return None, None
    fill = props.find("{%s}solidFill/{%s}srgbClr" % (A, A))
    line = props.find("{%s}ln" % A)
    return (fill.get("val").upper() if fill is not None else None,
            int(line.get("w")) if line is not None and line.get("w") else None)


def check_text(before, after, out):
    problems = []
    old, new = box_texts(before), box_texts(after)
    changed = [i for i in range(min(len(old), len(new))) if old[i] != new[i]]
    if len(old) != len(new) or len(changed) != 1 or new[changed[0]] != NEW_TEXT:
        problems.append("LibreOffice's text boxes %s -> %s" % (old, new))
    mine = our_box_texts(out)
    if not mine or NEW_TEXT not in mine:
        problems.append("our reader shows %s" % mine)
    return problems


def check_look(wanted):
    def check(before, after, out):
        old, new = first_drawing_look(before), first_drawing_look(after)
        got = tuple(n if w is not None else o for n, o, w in zip(new, old, wanted))
        expected = tuple(w if w is not None else o for w, o in zip(wanted, old))
        return [] if got == expected and new == expected else ["LibreOffice's fill and line %s -> %s" % (old, new)]
    return check


def check_wrap(before, after, out):
    """Square wrap is the anchor's square code: LibreOffice shows wrapSquare."""
    anchor = next(etree.fromstring(zipfile.ZipFile(after).read("word/document.xml")).iter("{*}anchor"), None)
    kinds = [c.tag.split("}")[1] for c in anchor] if anchor is not None else []
    return [] if "wrapSquare" in kinds else ["LibreOffice's first anchor %s" % kinds]


def check_z(before, after, out):
    """LibreOffice does not read a shape's own z-order property (a
    LibreOffice difference): our reader shows it."""
    rc, text, _ = kelmo("dump", out, "shapes")
    first = next((l for l in text.splitlines() if l.startswith("drawing ") and " floating " in l), "")
    return [] if rc == 0 and " z=3000 " in first + " " else ["our reader shows %s" % first]


# (label, operation, check) on the first floating item of SHAPE_FILE; a
# quoted TEXT keeps its blanks, \p starts a paragraph.
SHAPE_CASES = [("text", 'float-set 0 text="%s"' % "\\p".join(NEW_TEXT), check_text),
               ("fill", "float-set 0 fill=FF0000", check_look(("FF0000", None))),
               ("border", "float-set 0 border=3", check_look((None, 38100))),
               ("wrap square", "float-set 0 wrap=square", check_wrap),
               ("z-order", "float-set 0 z=3000", check_z)]


def text_cases(corpus, work):
    """Runs the shape cases; the number compared and the faults."""
    source = os.path.join(corpus, SHAPE_FILE)
    if not os.path.exists(source):
        return 0, 0
    runs = []
    for label, operation, check in SHAPE_CASES:
        out = os.path.join(work, "shape-%s.doc" % label)
        rc, _, err = kelmo("edit", source, "-o", out, "-e", operation)
        runs.append((SHAPE_FILE, source, label, check, out, rc, err.strip()))
    saved = [r[4] for r in runs if r[5] == 0]
    before = libreoffice.convert([source], "docx", os.path.join(work, "shape-before"))
    after = libreoffice.convert(saved, "docx", os.path.join(work, "shape-after")) if saved else {}
    faults = 0
    for name, source, label, check, out, rc, err in runs:
        if rc != 0:
            faults += 1
            print("%s: %s: not saved: %s" % (name, label, err))
            continue
        problems = check(before[source], after[out], out)
        if drawings(before[source])[:2] != drawings(after[out])[:2]:
            problems.append("LibreOffice counts %s -> %s" % (drawings(before[source])[:2], drawings(after[out])[:2]))
        if antiword_pics(source) != antiword_pics(out):
            problems.append("antiword [pic] %s -> %s" % (antiword_pics(source), antiword_pics(out)))
        if problems:
            faults += 1
            print("%s: %s: %s" % (name, label, "; ".join(problems)))
    return len(saved), faults


# Files with floating drawings in their headers and footers; each floating
# item is deleted in turn (the body's too, where there is one).
HEADER_FILES = ["poi/document/64132.doc", "poi/document/test-fields.doc", "poi/document/watermark.doc"]


def all_drawings(docx):
    """LibreOffice's drawings in the body and every header and footer part
    (a VML shape once, its fallback left out), and the media bytes."""
    count = 0
    with zipfile.ZipFile(docx) as z:
        names = [n for n in z.namelist() if re.fullmatch(r"word/(document|header\d*|footer\d*)\.xml", n)]
        media = collections.Counter(jpeg_cut(z.read(n)) for n in z.namelist() if n.startswith("word/media/"))
        for name in names:
            root = etree.fromstring(z.read(name))
            count += sum(1 for _ in root.iter("{*}inline", "{*}anchor"))
            count += sum(1 for p in root.iter("{%s}pict" % W)
                         if not any(a.tag.endswith("}Fallback") for a in p.iterancestors()))
    return count, media


def header_cases(corpus, work):
    """Deletes each floating item of HEADER_FILES; the number compared and
    the faults. LibreOffice shows one drawing less over all its parts and
    no picture changed, our reader reads OUT back as the edited model
    showed it, and the records keep their counts and anchor numbers."""
    runs = []
    for name in HEADER_FILES:
        source = os.path.join(corpus, name)
        if not os.path.exists(source):
            continue
        rc, text, _ = kelmo("dump", source, "shapes")
        floating = len(re.findall(r"^drawing \d+ \w+ floating", text, re.M))
        for n in range(floating):
            out = os.path.join(work, "%s-delete-%d.doc" % (os.path.splitext(os.path.basename(name))[0], n))
            rc, _, err = kelmo("edit", source, "-o", out, "-e", "float-delete %d" % n)
            runs.append((name, source, n, out, rc, err.strip()))
    if not runs:
        return 0, 0
    sources = sorted({r[1] for r in runs})
    before = libreoffice.convert(sources, "docx", os.path.join(work, "header-before"))
    saved = [r[3] for r in runs if r[4] == 0]
    after = libreoffice.convert(saved, "docx", os.path.join(work, "header-after")) if saved else {}
    faults = 0
    for name, source, n, out, rc, err in runs:
        label = "float-delete %d" % n
        if rc != 0:
            faults += 1
            print("%s: %s: not saved: %s" % (name, label, err))
            continue
        problems = []
        (b_count, b_media), (a_count, a_media) = all_drawings(before[source]), all_drawings(after[out])
        if a_count != b_count - 1:
            problems.append("LibreOffice's drawings in all parts %d -> %d" % (b_count, a_count))
        gone = collections.Counter(b_media)
        gone.subtract(a_media)
        if any(v < 0 for v in gone.values()) or sum(gone.values()) > 1:
            problems.append("media %d -> %d parts" % (sum(b_media.values()), sum(a_media.values())))
        rc_b, text_b, _ = kelmo("dump", source, "shapes")
        rc_a, text_a, _ = kelmo("dump", out, "shapes")
        count = lambda t: len(re.findall(r"^drawing \d+ \w+ floating", t, re.M))
        if rc_a != 0 or count(text_a) != count(text_b) - 1:
            problems.append("our reader's floating items %d -> %d" % (count(text_b), count(text_a)))
        problems += model_faults(source, [label], out)
        records_before, records_after = officeart(source), officeart(out)
        if records_after is None:
            problems.append("dump officeart fails")
        else:
            shapes_delta = len(records_after["spids"]) - len(records_before["spids"])
            if shapes_delta >= 0:
                problems.append("no shape left the records (%+d)" % shapes_delta)
            problems += record_faults(records_before, records_after, shapes_delta)
        if not text_ids_faults(source):
            problems += text_ids_faults(out)
        if problems:
            faults += 1
            print("%s: %s: %s" % (name, label, "; ".join(problems)))
    return len(saved), faults


# Made with `edit --new doc`: three paragraphs, and in the second file a
# floating and an inline picture among them.
NEW_TEXT_OPS = ["-e", 'insert 0:0 "Alpha beta gamma\\pDelta epsilon zeta\\pEta theta iota"']

# Cases of one file: FloatingPictures.doc's comment range is in paragraph
# 183, so its first floating item's anchor goes past it and back.
FILE_CASES = {"poi/document/FloatingPictures.doc": [
    ("anchor moved across a comment range and back", ["float-set 0 anchor=186:0", "float-set 0 anchor=0:0"],
     0, 0, 0, None)]}


def new_documents(work, png):
    made = {}
    for name, ops in (("new.doc", []), ("new-drawn.doc", ["-e", "float-picture 0:2 1 1 " + png,
                                                          "-e", "picture 0:4 " + png])):
        path = os.path.join(work, name)
        rc, _, err = kelmo("edit", "--new", "doc", "-o", path, *(NEW_TEXT_OPS + ops))
        if rc != 0:
            kc.fail("edit --new doc of %s: %s" % (name, err.strip()))
        made[name] = path
    return made


# Cases whose drawing LibreOffice shows floating though the records dock it
# inline (a LibreOffice difference: it does not read fAnchorDock).
LO_FLOATS = {"inline rectangle", "inline right triangle"}


def drawings(docx):
    """(inline count, floating count, [(floating, cx, cy, preset, wrap,
    behind, x, y)], media bytes by name)."""
    with zipfile.ZipFile(docx) as z:
        root = etree.fromstring(z.read("word/document.xml"))
        media = {n: z.read(n) for n in z.namelist() if n.startswith("word/media/")}
    items = []
    for node in root.iter("{*}inline", "{*}anchor"):
        floating = node.tag.endswith("anchor")
        ext = node.find("{*}extent")
        geom = node.find(".//{*}prstGeom")
        wrap = [c.tag.split("}")[1] for c in node if c.tag.split("}")[1].startswith("wrap")]
        ph, pv = node.find("{*}positionH"), node.find("{*}positionV")
        items.append((floating, int(ext.get("cx")), int(ext.get("cy")),
                      geom.get("prst") if geom is not None else None, wrap[0] if wrap else None,
                      node.get("behindDoc"),
                      int(ph.findtext("{*}posOffset") or 0) if ph is not None else 0,
                      int(pv.findtext("{*}posOffset") or 0) if pv is not None else 0))
    # A shape LibreOffice writes twice, as a drawing and as its VML
    # fallback, counts once.
    picts = sum(1 for p in root.iter("{http://schemas.openxmlformats.org/wordprocessingml/2006/main}pict")
                if not any(a.tag.endswith("}Fallback") for a in p.iterancestors()))
    inline = sum(1 for i in items if not i[0])
    return inline, len(items) - inline + picts, items, media


def ranges(docx):
    """The text each bookmark and each comment range holds in the body."""
    with zipfile.ZipFile(docx) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    body = root.find("{%s}body" % W)
    open_ranges, texts = {}, collections.Counter()
    for node in body.iter():
        kind = node.tag.split("}")[1]
        key = (node.get("{%s}name" % W) or node.get("{%s}id" % W))
        if kind in ("bookmarkStart", "commentRangeStart"):
            open_ranges[(kind[:-5], node.get("{%s}id" % W))] = [key, ""]
        elif kind in ("bookmarkEnd", "commentRangeEnd"):
            held = open_ranges.pop((kind[:-3], node.get("{%s}id" % W)), None)
            if held:
                texts[(kind[:-3], held[0] if kind == "bookmarkEnd" else "", held[1])] += 1
        elif kind == "t" and node.text:
            for held in open_ranges.values():
                held[1] += node.text
    return texts


def antiword_pics(path):
    done = subprocess.run(["antiword", path], capture_output=True, text=True, timeout=120)
    return done.stdout.count("[pic]") if done.returncode == 0 else None


# Every kelmo command of the check runs in one batch: a process of the
# sanitizer build costs a tenth of a second to start and end.
SESSION = None


def kelmo(*args):
    global SESSION
    if SESSION is None:
        SESSION = kc.Session()
    done = SESSION.run(*args, text=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


def shapes_counts(path):
    rc, out, _ = kelmo("dump", path, "shapes")
    if rc != 0:
        return None
    lines = [l for l in out.splitlines() if l.startswith("drawing ") and " body " in l]
    return sum(" inline " in l for l in lines), sum(" floating " in l for l in lines)


GRAPHIC_KEYS = ("prst", "off", "ext", "rot", "flipH", "flipV", "box")


def shapes_view(text):
    """`dump shapes` lines as the edited model and our reader of OUT must
    agree on them: a drawing's placement, its graphic's kind, preset,
    geometry and flips, its z-order and its text. Left out: the picture's
    own size (a resize changes the item, the record keeps the picture's
    goal size) and the look of a new shape (the model's default fill and
    line are written as their values)."""
    out = []
    for line in text.splitlines():
        if line.startswith("drawing "):
            out.append(" ".join(w for w in line.split() if not w.startswith("picture=")))
        elif line.startswith("  ") and not line.startswith("   "):
            words = line.split()
            out.append(" ".join([words[0]] + [w for w in words[1:] if w.split("=")[0] in GRAPHIC_KEYS]))
        else:
            out.append(line)
    return out


def model_faults(original, ops, out):
    """The edited model's drawings against our reader's of OUT."""
    args = ["edit", original, "--dump", "shapes"]
    for op in ops:
        args += ["-e", op]
    rc, shown, err = kelmo(*args)
    rc_out, read, _ = kelmo("dump", out, "shapes")
    if rc != 0 or rc_out != 0:
        return ["edit --dump shapes: %s" % err.strip()]
    mine, back = shapes_view(shown), shapes_view(read)
    if mine == back:
        return []
    first = next(i for i in range(max(len(mine), len(back))) if i >= len(mine) or i >= len(back)
                 or mine[i] != back[i])
    return ["the edited model shows %r, OUT reads back %r" % (mine[first] if first < len(mine) else None,
                                                              back[first] if first < len(back) else None)]


def officeart(path):
    """The record facts the check compares."""
    rc, out, _ = kelmo("dump", path, "officeart")
    if rc != 0:
        return None
    facts = {"spids": [], "spidMax": 0, "cspSaved": 0, "csp": 0, "cRefs": [], "users": collections.Counter(),
             "anchors": [], "spas": []}
    section = None
    shape = {}
    for line in out.splitlines():
        if line.startswith("# "):
            section = line
            continue
        m = re.search(r"spidMax=(\d+) cidcl=\d+ cspSaved=(\d+)", line)
        if m:
            facts["spidMax"], facts["cspSaved"] = int(m.group(1)), int(m.group(2))
        if section and section.startswith("# drawing-group"):
            m = re.search(r"OfficeArtFBSE .* cRef=(\d+)", line)
            if m:
                facts["cRefs"].append(int(m.group(1)))
        if not section or not section.startswith("# drawing "):
            continue
        m = re.search(r"OfficeArtFDG .*csp=(\d+)", line)
        if m:
            facts["csp"] += int(m.group(1))
        m = re.search(r"OfficeArtFSP .*spid=(\d+)", line)
        if m:
            shape = {"spid": int(m.group(1))}
            facts["spids"].append(shape["spid"])
        m = re.search(r"OfficeArtFOPT .* 0x4104=(\d+)", line)
        if m:
            facts["users"][int(m.group(1))] += 1
        m = re.search(r"clientanchor=(\d+)", line)
        if m:
            shape["anchor"] = int(m.group(1))
        m = re.search(r"spa story=(\w+) cp=(\d+) lid=(\d+)", line)
        if m:
            facts["spas"].append((m.group(1), int(m.group(2))))
            if "anchor" in shape:
                facts["anchors"].append((m.group(1), int(m.group(2)), shape["anchor"]))
    return facts


def record_faults(before, after, shapes_delta):
    faults = []
    if after["spids"] and after["spidMax"] <= max(after["spids"]):
        faults.append("spidMax %d not above spid %d" % (after["spidMax"], max(after["spids"])))
    if after["cspSaved"] - before["cspSaved"] != shapes_delta:
        faults.append("cspSaved %d -> %d for %+d shapes" % (before["cspSaved"], after["cspSaved"], shapes_delta))
    if after["csp"] - before["csp"] != shapes_delta:
        faults.append("csp %d -> %d for %+d shapes" % (before["csp"], after["csp"], shapes_delta))

    def refs_hold(facts):
        return all(facts["users"][i + 1] == c for i, c in enumerate(facts["cRefs"])) \
            and all(0 < p <= len(facts["cRefs"]) for p in facts["users"])
    if refs_hold(before) and not refs_hold(after):
        faults.append("store references: cRef %s, users %s" % (after["cRefs"], dict(after["users"])))

    def anchors_hold(facts):
        # Each story's anchors are numbered in its own table.
        order = {story: sorted(cp for s, cp in facts["spas"] if s == story) for story, _ in facts["spas"]}
        return all(order[story].index(cp) == index for story, cp, index in facts["anchors"])
    if anchors_hold(before) and not anchors_hold(after):
        faults.append("clientanchors %s for anchors at %s" % (after["anchors"], sorted(after["spas"])))
    return faults


def jpeg_cut(data):
    """A JPEG through its last FF D9: LibreOffice's copy may carry the bytes
    its record is followed by."""
    end = data.rfind(b"\xff\xd9")
    return data[:end + 2] if data.startswith(b"\xff\xd8") and end > 0 else data


def jpeg_equal(a, b):
    end = a.rfind(b"\xff\xd9")
    return a == b or (end > 0 and b[:end + 2] == a[:end + 2])


# Text boxes made and deleted: a new DOC given two boxes by `float-set N
# text=` on new shapes (its text-box story made by the first), and
# ob_is.doc (one box and two free slots) given a third; each box deleted
# in turn. LibreOffice's export and our reader show the boxes the case
# leaves, every other text as before, and each shape's lTxid names the
# story kept for its spid.
TWO_BOXES = ["-e", 'insert 0:0 "Alpha beta gamma\\pDelta epsilon zeta\\pEta theta iota"',
             "-e", "float-shape 0:2 8 1 1 2 1", "-e", 'float-set 0 text="First box\\pline two"',
             "-e", "float-shape 1:2 6 1 1 3 2", "-e", 'float-set 1 text="Second box"']
FIRST, SECOND, NEW = ["First box", "line two"], ["Second box"], ["New one"]


def story_owners(path):
    """Each text-box story's box owners (lid), the closing range left out,
    for the main and the header text boxes, read with olefile."""
    import struct
    import olefile
    with olefile.OleFileIO(path) as ole:
        word = ole.openstream("WordDocument").read()
        table = ole.openstream("1Table" if struct.unpack_from("<H", word, 10)[0] & 0x0200 else "0Table").read()
    out = []
    for index in (56, 58):
        fc, lcb = struct.unpack_from("<II", word, 154 + 8 * index)
        n = (lcb - 4) // 26 if lcb >= 30 else 0
        out.append([struct.unpack_from("<i", table, fc + 4 * (n + 1) + 22 * i + 14)[0] for i in range(n - 1)])
    return out


def text_ids_faults(path):
    """Every shape's lTxid story (and client text box) names a story owned
    by its spid, in one of the two text-box stories."""
    rc, out, _ = kelmo("dump", path, "officeart")
    if rc != 0:
        return ["dump officeart fails"]
    owners = story_owners(path)
    faults, spid = [], None
    for line in out.splitlines():
        m = re.search(r"OfficeArtFSP .*spid=(\d+)", line)
        if m:
            spid = int(m.group(1))
        for m in re.finditer(r"(?:0x0080|clienttextbox)=(\d+)", line):
            number = int(m.group(1)) >> 16
            if number and not any(number <= len(o) and o[number - 1] in (spid, 0) for o in owners):
                faults.append("spid %s names story %d of %s" % (spid, number, owners))
    return faults


def textbox_cases(corpus, work):
    """Runs the text-box cases; the number compared and the faults."""
    two = os.path.join(work, "two-boxes.doc")
    rc, _, err = kelmo("edit", "--new", "doc", "-o", two, *TWO_BOXES)
    if rc != 0:
        kc.fail("edit --new doc with two text boxes: %s" % err.strip())
    # (label, source, operations, the body's boxes LibreOffice shows, and
    # those our reader shows)
    runs = [("two new boxes", two, [], [FIRST, SECOND], [FIRST, SECOND]),
            ("first of two boxes deleted", two, ["float-delete 0"], [SECOND], [SECOND]),
            ("second of two boxes deleted", two, ["float-delete 1"], [FIRST], [FIRST]),
            ("both boxes deleted", two, ["float-delete 1", "float-delete 0"], [], [])]
    ob_is = os.path.join(corpus, SHAPE_FILE)
    if os.path.exists(ob_is):
        old = box_texts(libreoffice.convert([ob_is], "docx", os.path.join(work, "ob-before"))[ob_is])
        mine = [b for b in our_box_texts(ob_is) if b != [""]]
        # In the edit, ob_is's box is item 0 and the new shape item 5.
        add = ["float-shape 0:0 8 1 1 2 1", 'float-set 5 text="New one"']
        runs += [("a box added", ob_is, add, [NEW] + old, [NEW] + mine),
                 ("a box added, the file's own deleted", ob_is, add + ["float-delete 0"], [NEW], [NEW]),
                 ("the added box deleted", ob_is, add + ["float-delete 5"], old, mine)]
    made = []
    for i, (label, source, ops, wanted, wanted_ours) in enumerate(runs):
        out = os.path.join(work, "boxes-%d.doc" % i)
        args = ["edit", source, "-o", out]
        for op in ops:
            args += ["-e", op]
        rc, _, err = kelmo(*args)
        made.append((label, out, wanted, wanted_ours, rc, err.strip()))
    saved = [m[1] for m in made if m[4] == 0]
    after = libreoffice.convert(saved, "docx", os.path.join(work, "boxes-after")) if saved else {}
    faults = 0
    for label, out, wanted, wanted_ours, rc, err in made:
        problems = [] if rc == 0 else ["not saved: %s" % err]
        if rc == 0:
            theirs = box_texts(after[out])
            if theirs != wanted:
                problems.append("LibreOffice's text boxes %s, wanted %s" % (theirs, wanted))
            ours = [b for b in (our_box_texts(out) or []) if b != [""]]
            if sorted(ours) != sorted(wanted_ours):
                problems.append("our reader's text boxes %s" % ours)
            problems += text_ids_faults(out)
        if problems:
            faults += 1
            print("text boxes: %s: %s" % (label, "; ".join(problems)))
    return len(saved), faults


def main():
    corpus = sys.argv[1]
    if not shutil.which("antiword"):
        kc.skip("antiword is missing")
    try:
        import PIL  # noqa: F401
    except ImportError:
        kc.skip("python3-pil is missing")
    work = kc.scratch_dir("kelmo-doc-drawing-edits-")
    png, jpeg = pictures(work)
    runs = []
    originals = {}
    for name in FILES:
        source = os.path.join(corpus, name)
        if not os.path.exists(source):
            continue
        original = os.path.join(work, os.path.basename(name))
        shutil.copyfile(source, original)
        originals[name] = original
    if not originals:
        kc.skip("the corpus is missing")
    originals.update(new_documents(work, png))
    base = libreoffice.convert(list(originals.values()), "docx", os.path.join(work, "before"))
    for name, original in originals.items():
        inline, floating, _, _ = drawings(base[original])
        ours = shapes_counts(original)
        table = cases(png, jpeg) + floating_cases(ours[1] if ours else 0) + inline_cases(ours[0] if ours else 0) \
            + FILE_CASES.get(name, [])
        for i, case in enumerate(table):
            out = os.path.join(work, "%s-%d.doc" % (os.path.splitext(os.path.basename(name))[0], i))
            args = ["edit", original, "-o", out]
            for op in case[1]:
                args += ["-e", op]
            rc, _, err = kelmo(*args)
            runs.append((name, case, original, out, rc, err.strip()))
    saved = [r[3] for r in runs if r[4] == 0]
    after = libreoffice.convert(saved, "docx", os.path.join(work, "after")) if saved else {}
    faults = 0
    compared = 0
    for name, case, original, out, rc, err in runs:
        label, ops, d_inline, d_floating, d_pics, new = case
        if rc != 0:
            faults += 1
            print("%s: %s: not saved: %s" % (name, label, err))
            continue
        problems = []
        b_inline, b_floating, b_items, b_media = drawings(base[original])
        a_inline, a_floating, a_items, a_media = drawings(after[out])
        lo_inline, lo_floating = (0, d_inline + d_floating) if label in LO_FLOATS else (d_inline, d_floating)
        if (a_inline - b_inline, a_floating - b_floating) != (lo_inline, lo_floating):
            problems.append("LibreOffice counts %d/%d -> %d/%d" % (b_inline, b_floating, a_inline, a_floating))
        if new:
            floating, cx, cy, preset, media = new
            floating = floating or label in LO_FLOATS
            found = [it for it in a_items if it[0] == floating and abs(it[1] - cx) <= TWIP and abs(it[2] - cy) <= TWIP
                     and (preset is None or it[3] == preset)]
            if not found:
                problems.append("no %s drawing %dx%d %s in %s" % ("floating" if floating else "inline", cx, cy, preset,
                                                                  [it[:4] for it in a_items]))
            if media:
                with open(media, "rb") as f:
                    wanted = f.read()
                if not any(m == wanted or (media.endswith(".jpg") and jpeg_equal(wanted, m))
                           for m in a_media.values()):
                    problems.append("no media part holds %s" % os.path.basename(media))
        # The drawings the case did not touch keep their extents.
        if not any(op.startswith(("float-set", "inline-set", "float-delete", "inline-delete")) for op in ops):
            left = collections.Counter((it[0], it[1], it[2]) for it in a_items)
            left.subtract(collections.Counter((it[0], it[1], it[2]) for it in b_items))
            if any(v < 0 for v in left.values()):
                problems.append("drawings lost: %s" % {k: v for k, v in left.items() if v < 0})
        else:
            # Resized, moved or deleted: no other picture's bytes change,
            # and one shared by none other goes.
            gone = collections.Counter(jpeg_cut(m) for m in b_media.values())
            gone.subtract(collections.Counter(jpeg_cut(m) for m in a_media.values()))
            if any(v < 0 for v in gone.values()) or sum(gone.values()) > max(0, -d_inline - d_floating):
                problems.append("media %d -> %d parts, %d changed" % (len(b_media), len(a_media),
                                                                      sum(1 for v in gone.values() if v < 0)))
        # Drawings come and go between the text: every bookmark and comment
        # range holds the text it held.
        if ranges(base[original]) != ranges(after[out]):
            problems.append("ranges %s -> %s" % (dict(ranges(base[original])), dict(ranges(after[out]))))
        pics_before, pics_after = antiword_pics(original), antiword_pics(out)
        if pics_before is None or pics_after is None or pics_after - pics_before != d_pics:
            problems.append("antiword [pic] %s -> %s" % (pics_before, pics_after))
        ours_before, ours_after = shapes_counts(original), shapes_counts(out)
        if not ours_after or (ours_after[0] - ours_before[0], ours_after[1] - ours_before[1]) != (d_inline,
                                                                                                 d_floating):
            problems.append("our reader %s -> %s" % (ours_before, ours_after))
        problems += model_faults(original, ops, out)
        records_before, records_after = officeart(original), officeart(out)
        if records_after is None:
            problems.append("dump officeart fails")
        else:
            shapes_delta = len(records_after["spids"]) - len(records_before["spids"])
            problems += record_faults(records_before, records_after, shapes_delta)
        if not text_ids_faults(original):
            problems += text_ids_faults(out)
        compared += 1
        if problems:
            faults += 1
            print("%s: %s: %s" % (name, label, "; ".join(problems)))
    texts, text_faults = text_cases(corpus, work)
    compared += texts
    faults += text_faults
    headers, header_faults = header_cases(corpus, work)
    compared += headers
    faults += header_faults
    boxes, box_faults = textbox_cases(corpus, work)
    compared += boxes
    faults += box_faults
    print("%d edit cases over %d DOC files saved and read by LibreOffice, antiword and kelmo (%d shape cases, "
          "%d deletions in files with header drawings, %d text-box cases)" % (compared, len(originals), texts,
                                                                          headers, boxes))
    if SESSION is not None:
        SESSION.close()
    kc.compared(compared, "edit cases", faults)


main()

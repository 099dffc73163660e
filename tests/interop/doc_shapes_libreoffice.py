"""`kelmo dump FILE.doc shapes` against LibreOffice's DOCX export of FILE.

For every plain Word 97-2003 DOC of the corpus (the fuzzed ones left out)
with a drawing in the main text in either reading, the body's drawings in
text order (and then, for every such file with header or footer drawings,
those of all its headers against LibreOffice's header parts, and likewise
footers: the same counts, and each of ours against the drawing of its
kind it differs least from, as LibreOffice orders its parts otherwise): the counts of inline items (`wp:inline`) and floating ones
(`wp:anchor`, or a VML shape where LibreOffice writes `w:pict`), then for
each pair: an inline item's extent (`wp:extent`, within one twip); a
floating item's size, its offsets and their `relativeFrom`, its wrap kind
and `behindDoc`; for either, the preset of a drawing that is not a group
(`a:prstGeom/@prst`) and its text boxes' paragraphs (`w:txbxContent`, in
document order, blanks and empty paragraphs aside). Drawings inside text
boxes are not counted on either side.
Prints the rate and every difference. Files that differ today are listed
in KNOWN with what differs and its cause where it is known; any other
difference fails, and so does a listed file that then agrees, so the list
stays true.

Usage: doc_shapes_libreoffice.py KELMO CORPUS_DIR DOCX_DIR
"""

import os
import re
import struct
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import corpus_manifest  # noqa: E402
import kelmo_check as kc  # noqa: E402
import olefile  # noqa: E402
from lxml import etree  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
WPG = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"
V = "urn:schemas-microsoft-com:vml"
TWIP = 635

# The files that differ today, with what differs and its cause where known.
LINE_IN_EXTENT = "LibreOffice's extent includes the shape's line (its offsets move by half of it)"
KNOWN = {
    "poi/document/58804.doc": "LibreOffice writes an anchor's below-text flag as behindDoc under tight wrapping "
                              "(wr 4), where behind-text does nothing; we take it only without wrapping",
    "poi/document/58804_1.doc": "as 58804.doc",
    "poi/document/64132.doc": "LibreOffice does not keep a 179-byte PNG (as in the picture check)",
    "poi/document/Bug50936_1.doc": "LibreOffice drops its WMF pictures with their drawings (as in the picture check)",
    "poi/document/FloatingPictures.doc": "two rotated pictures (24.3 and 18.5 degrees): LibreOffice's extent and "
                                         "offsets are the rotated frame's bounding box, ours the anchor's "
                                         "rectangle, the frame before rotation",
    "poi/document/header_image.doc": "LibreOffice writes a positioned table (sprmTDxaAbs, sprmPPc: no drawing in "
                                     "the records) as a floating text box holding the table",
    "poi/document/ob_is.doc": LINE_IN_EXTENT + "; the anchor table lists three adjacent anchors out of text "
                              "order (CP 32507, 32506, 32505): we give each character the anchor at its CP, "
                              "LibreOffice takes them in table order, so two of the three lines swap places",
    "poi/document/saved-by-table.doc": LINE_IN_EXTENT,
    "poi/document/test-fields.doc": LINE_IN_EXTENT + "; its text box's EDITTIME field (result \"2\") LibreOffice "
                                    "writes as SAVEDATE with its own date",
}

# relativeFrom of our relative-to values (1 margin, 2 page, 3 column or
# paragraph), per axis.
RELATIVE = ({"1": "margin", "2": "page", "3": "column"}, {"1": "margin", "2": "page", "3": "paragraph"})
# Our wrap kinds: 0 none, 1 around (square or tight), 2 top and bottom.
WRAPS = {"wrapNone": "0", "wrapSquare": "1", "wrapTight": "1", "wrapThrough": "1", "wrapTopAndBottom": "2"}


def word97(path):
    try:
        with olefile.OleFileIO(path) as ole:
            fib = ole.openstream("WordDocument").read(4)
    except (OSError, IOError):
        return False
    return len(fib) == 4 and struct.unpack("<HH", fib)[1] >= 193


def q(ns, local):
    return "{%s}%s" % (ns, local)


def frames(element, out):
    """The body's drawings in text order: the preferred branch of an
    alternate block, nothing inside a drawing (text boxes)."""
    for child in element:
        if not isinstance(child.tag, str):
            continue
        if child.tag == q(MC, "AlternateContent"):
            branch = child.find(q(MC, "Choice"))
            branch = branch if branch is not None else child.find(q(MC, "Fallback"))
            if branch is not None:
                frames(branch, out)
        elif child.tag == q(W, "drawing"):
            frame = next((c for c in child if c.tag in (q(WP, "inline"), q(WP, "anchor"))), None)
            if frame is not None:
                out.append(frame)
        elif child.tag in (q(W, "pict"), q(W, "object")):
            out.append(child)
        elif child.tag not in (q(W, "del"), q(W, "moveFrom")):
            frames(child, out)


def paragraphs_of(texts):
    """Paragraph texts without blanks, empty ones left out."""
    return [t for t in ("".join(p.split()) for p in texts) if t]


def their_text(frame):
    out = []
    for box in frame.iter(q(W, "txbxContent")):
        for paragraph in box.iter(q(W, "p")):
            out.append("".join(t.text or "" for t in paragraph.iter(q(W, "t"))))
    return paragraphs_of(out)


def theirs(frame):
    if frame.tag == q(W, "object"):
        # An embedded object shows its picture in the line, unless its
        # shape is placed on its own.
        shape = frame.find(q(V, "shape"))
        style = shape.get("style", "") if shape is not None else ""
        return ("floating", None) if "position:absolute" in style.replace(" ", "") else ("inline", {})
    if frame.tag == q(W, "pict"):
        return ("floating", None)
    fields = {"text": their_text(frame)}
    geometry = None if frame.find(".//{%s}wgp" % WPG) is not None else frame.find(".//" + q(A, "prstGeom"))
    if geometry is not None:
        fields["prst"] = geometry.get("prst")
    extent = frame.find(q(WP, "extent"))
    if extent is not None:
        fields["ext"] = (int(extent.get("cx", "0")), int(extent.get("cy", "0")))
    if frame.tag == q(WP, "inline"):
        return ("inline", fields)
    for axis in ("positionH", "positionV"):
        position = frame.find(q(WP, axis))
        offset = position.find(q(WP, "posOffset")) if position is not None else None
        if offset is not None and re.fullmatch(r"-?\d+", (offset.text or "").strip()):
            fields[axis] = (int(offset.text), position.get("relativeFrom"))
    wrap = next((c for c in frame if isinstance(c.tag, str) and c.tag.startswith("{%s}wrap" % WP)), None)
    fields["wrap"] = WRAPS.get(etree.QName(wrap).localname) if wrap is not None else None
    fields["behind"] = "1" if frame.get("behindDoc") in ("1", "true") else "0"
    return ("floating", fields)


LINE = re.compile(r"^drawing \d+ (\w+) (inline|floating)(.*)$")
GRAPHIC = re.compile(r"^  (\w+) prst=(\S+)")
PARA = re.compile(r"^\s+para\b")
RUN = re.compile(r'^\s+run "((?:[^"\\]|\\.)*)"')


def unquote(text):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n", "v": "\v"}.get(m.group(1), m.group(1)), text)


def ours(stdout, story="body"):
    """The drawings of a story (body, header or footer, every header or
    footer of the file in the last two): kind and fields, with the graphic's
    preset (none for a group) and its text boxes' paragraphs."""
    out, paragraphs, current = [], [], None
    for line in stdout.decode("utf-8", "replace").splitlines():
        m = LINE.match(line)
        if m:
            if current is not None:
                current[1]["text"] = paragraphs_of(paragraphs)
            paragraphs = []
            current = None
            if m.group(1) == story:
                current = (m.group(2), dict(re.findall(r" (\w+)=(\S*)", m.group(3).split(" descr=")[0])))
                out.append(current)
            continue
        if current is None:
            continue
        graphic = GRAPHIC.match(line)
        if graphic and "prst" not in current[1] and graphic.group(1) != "group":
            current[1]["prst"] = graphic.group(2)
        elif PARA.match(line):
            paragraphs.append("")
        elif paragraphs and RUN.match(line):
            paragraphs[-1] += unquote(RUN.match(line).group(1))
    if current is not None:
        current[1]["text"] = paragraphs_of(paragraphs)
    return out


def near(a, b):
    return abs(int(a) - int(b)) <= TWIP


def compare(mine, their):
    """The differences of one drawing pair."""
    kind, fields = mine
    other_kind, other = their
    if kind != other_kind:
        return ["kelmo %s, LibreOffice %s" % (kind, other_kind)]
    if other is None:
        return []
    out = []
    if "prst" in other and "prst" in fields and fields["prst"] != other["prst"]:
        out.append("preset kelmo %s, LibreOffice %s" % (fields["prst"], other["prst"]))
    if fields.get("text", []) != other.get("text", []):
        out.append("text-box text kelmo %r, LibreOffice %r" % (fields.get("text"), other.get("text")))
    if kind == "inline":
        ext = fields.get("ext", ",").split(",")
        if "ext" in other and not all(near(ext[k], other["ext"][k]) for k in (0, 1)):
            out.append("extent kelmo %s, LibreOffice %d,%d" % (fields.get("ext"), *other["ext"]))
        return out
    size = fields.get("size", ",").split(",")
    if "ext" in other and not all(near(size[k], other["ext"][k]) for k in (0, 1)):
        out.append("size kelmo %s, LibreOffice %d,%d" % (fields.get("size"), *other["ext"]))
    pos, rel = fields.get("pos", ",").split(","), fields.get("rel", ",").split(",")
    for k, axis in enumerate(("positionH", "positionV")):
        if axis not in other:
            continue
        offset, relative = other[axis]
        if not near(pos[k], offset) or RELATIVE[k].get(rel[k]) != relative:
            out.append("%s kelmo %s from %s, LibreOffice %d from %s"
                       % (axis, pos[k], RELATIVE[k].get(rel[k], rel[k]), offset, relative))
    if other["wrap"] is not None and fields.get("wrap") != other["wrap"]:
        out.append("wrap kelmo %s, LibreOffice %s" % (fields.get("wrap"), other["wrap"]))
    if fields.get("below") != other["behind"]:
        out.append("behind kelmo %s, LibreOffice %s" % (fields.get("below"), other["behind"]))
    return out


def their_parts(package, story):
    """The drawings of every header (or footer) part of LibreOffice's
    export, part after part."""
    names = [n for n in package.namelist() if re.fullmatch(r"word/%s\d*\.xml" % story, n)]
    found = []
    for name in sorted(names, key=lambda n: int(re.sub(r"\D", "", n) or 0)):
        frames(etree.fromstring(package.read(name)), found)
    return [theirs(f) for f in found]


def story_differences(mine, their):
    """Differences of a header or footer story, whose parts LibreOffice
    orders otherwise than the file's header stories: the counts, then each
    of our drawings against the one of LibreOffice's of its kind it differs
    least from."""
    out = []
    for kind in ("inline", "floating"):
        a, b = sum(m[0] == kind for m in mine), sum(t[0] == kind for t in their)
        if a != b:
            out.append("%d %s items, LibreOffice %d" % (a, kind, b))
    if out:
        return out
    left = list(their)
    for i, m in enumerate(mine):
        candidates = [t for t in left if t[0] == m[0]]
        best = min(candidates, key=lambda t: len(compare(m, t)))
        left.remove(best)
        out += ["drawing %d: %s" % (i, d) for d in compare(m, best)]
    return out


# Header and footer drawings that differ today, with the cause.
IN_FRONT_BEHIND = ("LibreOffice puts a header or footer drawing that stands in front of the text (Spa fBelowText 0, "
                   "no behind-text property) behind it (behindDoc 1), as Word draws headers and footers under the "
                   "body; we keep the file's flag")
FRAME_AS_BOX = ("LibreOffice writes a positioned paragraph holding the page number (a frame, sprmPPc: no drawing "
                "in the records) as a floating text box")
KNOWN_STORIES = {
    "poi/document/64132.doc": IN_FRONT_BEHIND + "; its header rectangle's anchor places it from the column and "
                              "paragraph (bx, by 2), LibreOffice from the page, at the same offsets; its footer's "
                              "text box is turned a quarter: LibreOffice's extent and offsets are the turned "
                              "frame's bounding box (sides swapped), ours the anchor's rectangle",
    "poi/document/Bug53380_3.doc": FRAME_AS_BOX + " (in each of its eight footers)",
    "poi/document/PageSpecificHeadFoot.doc": FRAME_AS_BOX,
    "poi/document/ob_is.doc": FRAME_AS_BOX + " (its header)",
    "poi/document/parentinvguid.doc": FRAME_AS_BOX + " (two footers)",
    "poi/document/test-fields.doc": IN_FRONT_BEHIND + "; " + LINE_IN_EXTENT + "; its header text box's TIME "
                                    "field LibreOffice writes with its own date instead of the stored result",
    "poi/hpsf/TestSectionDictionary.doc": IN_FRONT_BEHIND + "; " + LINE_IN_EXTENT,
    "poi/hpsf/TestShiftJIS.doc": IN_FRONT_BEHIND,
}


def compare_stories(cases, results):
    """Every file's header and footer drawings against LibreOffice's header
    and footer parts. Returns the failures."""
    compared = agreed = drawings = 0
    failures, known_seen = [], set()
    for (label, path, docx), result in zip(cases, results):
        if result.returncode != 0:
            continue
        with zipfile.ZipFile(docx) as package:
            pairs = [(ours(result.stdout, story), their_parts(package, story)) for story in ("header", "footer")]
        if not any(mine or their for mine, their in pairs):
            continue
        compared += 1
        differences = []
        for story, (mine, their) in zip(("header", "footer"), pairs):
            drawings += len(their)
            differences += ["%s: %s" % (story, d) for d in story_differences(mine, their)]
        if label in KNOWN_STORIES:
            known_seen.add(label)
            if not differences:
                failures.append("%s: listed as differing in its headers (%s) but agrees"
                                % (label, KNOWN_STORIES[label]))
            else:
                print("known: %s: %s [%s]" % (label, KNOWN_STORIES[label], "; ".join(differences)))
        elif differences:
            failures.append("%s: %s" % (label, "; ".join(differences)))
        else:
            agreed += 1
    for label in sorted(set(KNOWN_STORIES) - known_seen):
        failures.append("%s: listed in KNOWN_STORIES but not compared" % label)
    print("header and footer drawings of %d of %d DOC files agree with LibreOffice's (%d drawings; %d known)"
          % (agreed, compared, drawings, len(known_seen)))
    return failures


def main():
    kelmo, corpus, docx_dir = sys.argv[1], sys.argv[2], sys.argv[3]
    rows = [r for r in corpus_manifest.rows(corpus)
            if r["format"] == "doc" and r["encrypted"] == "no" and "fuzz" not in r["notes"].lower()]
    cases = []
    for row in rows:
        path = corpus_manifest.file_path(corpus, row)
        docx = os.path.join(docx_dir, os.path.splitext(os.path.basename(path))[0] + ".docx")
        if word97(path) and os.path.exists(docx):
            cases.append((row["path"], path, docx))
    results = kc.batch(kelmo, [["dump", path, "shapes"] for _, path, _ in cases])
    compared = agreed = drawings = 0
    failures, known_seen = [], set()
    for (label, path, docx), result in zip(cases, results):
        with zipfile.ZipFile(docx) as package:
            body = etree.fromstring(package.read("word/document.xml")).find(q(W, "body"))
        found = []
        frames(body, found)
        their = [theirs(f) for f in found]
        if result.returncode != 0:
            if their:
                failures.append("%s: kelmo failed: %s" % (label, result.stderr.decode("utf-8", "replace").strip()))
            continue
        mine = ours(result.stdout)
        if not mine and not their:
            continue
        compared += 1
        drawings += len(their)
        differences = []
        for kind in ("inline", "floating"):
            a, b = sum(m[0] == kind for m in mine), sum(t[0] == kind for t in their)
            if a != b:
                differences.append("%d %s items, LibreOffice %d" % (a, kind, b))
        if not differences:
            for i, (m, t) in enumerate(zip(mine, their)):
                differences += ["drawing %d: %s" % (i, d) for d in compare(m, t)]
        if label in KNOWN:
            known_seen.add(label)
            if not differences:
                failures.append("%s: listed as differing (%s) but agrees" % (label, KNOWN[label]))
            else:
                print("known: %s: %s [%s]" % (label, KNOWN[label], "; ".join(differences)))
            continue
        if differences:
            failures.append("%s: %s" % (label, "; ".join(differences)))
        else:
            agreed += 1
    for label in sorted(set(KNOWN) - known_seen):
        failures.append("%s: listed in KNOWN but not compared" % label)
    print("drawings of %d of %d DOC files agree with LibreOffice's DOCX export (%d drawings; %d known)"
          % (agreed, compared, drawings, len(known_seen)))
    failures += compare_stories(cases, results)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures or not compared else 0


if __name__ == "__main__":
    sys.exit(main())

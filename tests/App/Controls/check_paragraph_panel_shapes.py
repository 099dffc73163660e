"""Reads the decks the shape paragraph panel test saved (DIR/decks.tsv:
file, count of text shapes changed) with lxml: on the first slide, every
shape with text has each run's a:rPr at sz 1400, b, i, u="sng", a solid
C00000 fill and the latin typeface "Liberation Serif"; each paragraph's
a:pPr centred (algn="ctr"), 150% line spacing, 6 points before and 12
after, with a bullet (a:buChar); the a:bodyPr anchored in the middle (anchor="ctr", or no anchor
of its own on a placeholder whose layout or master anchors it there).
Exit 77 without lxml."""
import os
import sys
import zipfile

try:
    from lxml import etree
except ImportError:
    print("lxml is not installed")
    sys.exit(77)

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
P = "http://schemas.openxmlformats.org/presentationml/2006/main"
NS = {"a": A, "p": P}
failures = []


def part_of(package, source, kind):
    """The part the source part's relationship of that kind targets."""
    folder, name = source.rsplit("/", 1)
    rels = etree.fromstring(package.read("%s/_rels/%s.rels" % (folder, name)))
    for rel in rels:
        if rel.get("Type", "").endswith("/" + kind):
            target = rel.get("Target")
            parts = (folder + "/" + target).split("/")
            resolved = []
            for piece in parts:
                if piece == "..":
                    resolved.pop()
                else:
                    resolved.append(piece)
            return "/".join(resolved)
    return None


def first_slide(path):
    """The first slide and its layout and master, parsed."""
    with zipfile.ZipFile(path) as package:
        name = "ppt/slides/slide1.xml"
        layout = part_of(package, name, "slideLayout")
        master = part_of(package, layout, "slideMaster") if layout else None
        parse = lambda part: etree.fromstring(package.read(part)) if part else None
        return parse(name), parse(layout), parse(master)


def inherited_anchor(sp, layout, master):
    ph = sp.find("p:nvSpPr/p:nvPr/p:ph", NS)
    if ph is None:
        return None
    kind, idx = ph.get("type", "body"), ph.get("idx")
    for part, kinds in ((layout, (kind,)), (master, {"ctrTitle": ("title",), "subTitle": ("body",)}.get(kind, (kind,)))):
        if part is None:
            continue
        for other in part.iter("{%s}sp" % P):
            theirs = other.find("p:nvSpPr/p:nvPr/p:ph", NS)
            if theirs is None:
                continue
            if theirs.get("type", "body") in kinds or (idx is not None and theirs.get("idx") == idx):
                body = other.find("p:txBody/a:bodyPr", NS)
                if body is not None and body.get("anchor"):
                    return body.get("anchor")
    return None


def check(path, expected):
    slide, layout, master = first_slide(path)
    shapes = [sp for sp in slide.iter("{%s}sp" % P)
              if "".join(sp.xpath(".//a:t/text()", namespaces=NS)).strip()]
    where = os.path.basename(path)
    if len(shapes) != expected:
        failures.append("%s: %d shapes with text, the test changed %d" % (where, len(shapes), expected))
    for n, sp in enumerate(shapes):
        name = "%s shape %d" % (where, n)
        body = sp.find("p:txBody/a:bodyPr", NS)
        anchor = body.get("anchor") if body is not None else None
        if anchor is None:
            anchor = inherited_anchor(sp, layout, master)
        if anchor != "ctr":
            failures.append("%s: bodyPr anchor %r" % (name, anchor))
        for paragraph in sp.findall("p:txBody/a:p", NS):
            if not "".join(paragraph.xpath(".//a:t/text()", namespaces=NS)).strip():
                continue
            ppr = paragraph.find("a:pPr", NS)
            got = {}
            if ppr is not None:
                got["algn"] = ppr.get("algn")
                pct = ppr.find("a:lnSpc/a:spcPct", NS)
                got["lnSpc"] = pct.get("val") if pct is not None else None
                before = ppr.find("a:spcBef/a:spcPts", NS)
                got["spcBef"] = before.get("val") if before is not None else None
                after = ppr.find("a:spcAft/a:spcPts", NS)
                got["spcAft"] = after.get("val") if after is not None else None
                got["bullet"] = ppr.find("a:buChar", NS) is not None
            want = {"algn": "ctr", "lnSpc": "150000", "spcBef": "600", "spcAft": "1200", "bullet": True}
            if got != want:
                failures.append("%s: pPr %r, wanted %r" % (name, got, want))
            for run in paragraph.findall("a:r", NS):
                if not (run.findtext("a:t", namespaces=NS) or "").strip():
                    continue
                rpr = run.find("a:rPr", NS)
                look = {} if rpr is None else {
                    "sz": rpr.get("sz"), "b": rpr.get("b"), "i": rpr.get("i"), "u": rpr.get("u"),
                    "fill": rpr.xpath("string(a:solidFill/a:srgbClr/@val)", namespaces=NS),
                    "latin": rpr.xpath("string(a:latin/@typeface)", namespaces=NS)}
                want = {"sz": "1400", "b": "1", "i": "1", "u": "sng", "fill": "C00000", "latin": "Liberation Serif"}
                if look != want:
                    failures.append("%s: run %r rPr %r" % (name, run.findtext("a:t", namespaces=NS), look))


folder = sys.argv[1]
count = 0
with open(os.path.join(folder, "decks.tsv")) as table:
    for line in table:
        name, shapes = line.rstrip("\n").split("\t")
        check(os.path.join(folder, name), int(shapes))
        count += 1
if count == 0:
    failures.append("no decks")
for line in failures:
    print(line)
print("%d decks, %d failures" % (count, len(failures)))
sys.exit(1 if failures else 0)

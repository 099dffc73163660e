# kelmo-check
"""kelmo text gives what it read, or says what it left out.

- Text boxes: a word-processing document's text boxes (DrawingML boxes,
  their VML fallback never read twice, VML boxes, boxes in a table cell,
  groups of boxes) give their paragraphs after the line of the paragraph
  that anchors them; --json keeps "paragraphs" the body's and lists each box
  in "text_boxes" with its anchor ({"paragraph": N} or {"table": N}); a
  no-op edit keeps them. The corpus résumé (60316.docx) gives its name box,
  its DOC files their box texts.
- Skips said: what the text leaves out (footnotes, endnotes, headers and
  footers that show text, comments in plain text, equations, charts) is said
  on stderr in one line a kind with its count, the status 0; a file with
  nothing left out (boxes included) says nothing. Over every corpus DOCX the
  kinds and counts are those lxml finds in the package, over every PPTX the
  charts, diagrams and comments, over every XLSX the cell comments, charts and shapes
  with text, over every XLS the cell notes xlrd finds and the chart
  substreams and text objects its stream holds, over every PPT the
  comments its stream holds; over every document, deck and workbook the
  embedded objects (drawn by their pictures) its container holds.
- No-op edits keep the text (below)."""

import kelmo_check as kc

kc.need_modules("lxml")
import json
import os
import re
import shutil
import zipfile

from lxml import etree

import text_boxes_docx as td

K = kc.kelmo()
faults = kc.Faults()
work = kc.scratch_dir("kelmo-dropped-")
kc.share(K)


def said(result):
    """stderr's lines, the command's and path's prefix cut."""
    return sorted(re.sub(r"^kelmo text: .*?: ", "", line)
                  for line in result.stderr.decode(errors="replace").splitlines() if line.strip())


def skips(result):
    """The skip lines of stderr (a corpus file may say other things)."""
    return [line for line in said(result) if line.startswith("skipped ")]


def content_skips(result):
    """The skip lines but those of embedded objects (compared on their own,
    with every container's count, below)."""
    return [line for line in skips(result) if not line.endswith((" embedded object", " embedded objects"))]


# --- text boxes ---------------------------------------------------------------
boxes = td.write(os.path.join(work, "boxes.docx"), td.BOXES_BODY, header=td.BOXES_HEADER)
edited = os.path.join(work, "boxes-edited.docx")
e = kc.run(K, "edit", boxes, "-o", edited)
faults.check(e.returncode == 0, "edit boxes.docx: %r" % e.stderr[-300:])
for path in (boxes, edited):
    name = os.path.basename(path)
    plain = kc.run(K, "text", path)
    lines = plain.stdout.decode().splitlines()
    faults.check(plain.returncode == 0 and lines == td.BOXES_LINES, "%s: text %r" % (name, lines))
    faults.check(said(plain) == ["skipped 1 header or footer"], "%s: stderr %r" % (name, said(plain)))
    js = kc.run(K, "text", "--json", path)
    got = json.loads(js.stdout) if js.returncode == 0 else {}
    faults.check({k: got.get(k) for k in td.BOXES_JSON} == td.BOXES_JSON,
                 "%s: --json %r" % (name, {k: got.get(k) for k in td.BOXES_JSON}))
    faults.check(got.get("tables") == [[["cell"]]], "%s: tables %r" % (name, got.get("tables")))

if kc.available(kc.corpus_dir()):
    corpus = kc.corpus_dir()
    # The résumé's name and contact boxes are anchored in its first paragraph.
    resume = os.path.join(corpus, "poi/document/60316.docx")
    r = kc.run(K, "text", resume)
    lines = r.stdout.decode().splitlines()
    faults.check(lines[:3] == ["Objective", "Allison, Timothy B.", "[Job Title]"] and "[Email]" in lines[:9],
                 "60316.docx: text starts %r" % lines[:9])
    js = json.loads(kc.run(K, "text", "--json", resume).stdout)
    got = js.get("text_boxes", [])
    faults.check([b["paragraph"] for b in got] == [0, 0] and got[0]["paragraphs"][0] == "Allison, Timothy B."
                 and "Allison, Timothy B." not in js["paragraphs"], "60316.docx: text_boxes %r" % got)
    # DOC text-box stories, each after its anchor's line.
    for name, want in (("Bug41898.doc", [["すれはテキスト行です。"], ["This is a line of text."]]),
                       ("test-fields.doc", [["Field in text box: 2"]]), ("testPictures.doc", [["Caption"]])):
        path = os.path.join(corpus, "poi/document", name)
        got = json.loads(kc.run(K, "text", "--json", path).stdout).get("text_boxes", [])
        faults.check(sorted(b["paragraphs"] for b in got) == sorted(want),
                     "%s: text_boxes %r, expected %r" % (name, got, want))
        lines = kc.run(K, "text", path).stdout.decode().splitlines()
        faults.check(all(line in lines for box in want for line in box), "%s: text lacks %r" % (name, want))
    # A text-box story no shape names (the second box's shape made to name
    # none): its text is in no document, and said.
    try:
        import olefile
    except ImportError:
        olefile = None
        print("note: olefile is missing; a DOC box story no shape names not checked")
    if olefile:
        orphan = os.path.join(work, "orphan-story.doc")
        shutil.copyfile(os.path.join(corpus, "poi/document/Bug41898.doc"), orphan)
        with olefile.OleFileIO(orphan, write_mode=True) as ole:
            table = "1Table" if ole.exists("1Table") else "0Table"
            data = ole.openstream(table).read()
            # The lTxid property (0x0080) naming story 3.
            named = b"\x80\x00" + (3 << 16).to_bytes(4, "little")
            faults.check(data.count(named) == 1, "Bug41898.doc: its second box's lTxid is not where expected")
            ole.write_stream(table, data.replace(named, b"\x80\x00" + bytes(4)))
        r = kc.run(K, "text", orphan)
        lines = r.stdout.decode().splitlines()
        faults.check(r.returncode == 0 and skips(r) == ["skipped 1 text box"] and "This is a line of text." not in lines
                     and "すれはテキスト行です。" in lines,
                     "a DOC box story no shape names: status %d, stderr %r, text %r" % (r.returncode, skips(r), lines))

# --- skips said ----------------------------------------------------------------
FOOT = '<w:r><w:footnoteReference w:id="1"/></w:r>'
END = '<w:r><w:endnoteReference w:id="1"/></w:r>'
COMMENT = ('<w:commentRangeStart w:id="0"/><w:r><w:t>noted</w:t></w:r><w:commentRangeEnd w:id="0"/>'
           '<w:r><w:commentReference w:id="0"/></w:r>')
MATH = "<m:oMath><m:r><m:t>x=1</m:t></m:r></m:oMath>"


def para(inner):
    return "<w:p><w:r><w:t>text</w:t></w:r>%s</w:p>" % inner


# (name, body, parts, what plain text says, what --json says)
CASES = [
    ("plain", para(""), {}, [], []),
    ("box only", para(td.vml_box(td.p("boxed"))), {}, [], []),
    ("empty header", para(""), {"header": "<w:p/>"}, [], []),
    ("header", para(""), {"header": td.p("Head")}, ["skipped 1 header or footer"], ["skipped 1 header or footer"]),
    ("box in a header", para(""), {"header": "<w:p>%s</w:p>" % td.vml_box(td.p("boxed"))},
     ["skipped 1 header or footer"], ["skipped 1 header or footer"]),
    ("footnote", para(FOOT), {"footnote": "note"}, ["skipped 1 footnote"], ["skipped 1 footnote"]),
    ("two footnotes", para(FOOT) + para(FOOT.replace('"1"', '"2"')), {"footnote": ["one", "two"]},
     ["skipped 2 footnotes"],
     ["skipped 2 footnotes"]),
    ("endnote", para(END), {"endnote": "note"}, ["skipped 1 endnote"], ["skipped 1 endnote"]),
    ("footnote in a box", para(td.vml_box(para(FOOT))), {"footnote": "note"}, ["skipped 1 footnote"],
     ["skipped 1 footnote"]),
    ("comment", para(COMMENT), {"comment": "said"}, ["skipped 1 comment"], []),
    ("equation", para(MATH), {}, ["skipped 1 equation"], ["skipped 1 equation"]),
    ("equations, one boxed", para(MATH) + para(td.vml_box(para(MATH))), {}, ["skipped 2 equations"],
     ["skipped 2 equations"]),
    ("chart", para(td.chart_inline(7)), {"chart": True}, ["skipped 1 chart"], ["skipped 1 chart"]),
    ("all", para(FOOT + END + COMMENT + MATH + td.chart_inline(7)),
     {"header": td.p("H"), "footnote": "f", "endnote": "e", "comment": "c", "chart": True},
     ["skipped 1 chart", "skipped 1 comment", "skipped 1 endnote", "skipped 1 equation", "skipped 1 footnote",
      "skipped 1 header or footer"],
     ["skipped 1 chart", "skipped 1 endnote", "skipped 1 equation", "skipped 1 footnote",
      "skipped 1 header or footer"]),
]

def nested(levels):
    inner = td.p("deepest")
    for i in range(levels):
        inner = "<w:p><w:r><w:t>level %d</w:t></w:r>%s</w:p>" % (i, td.vml_box(inner, "n%d" % i))
    return inner


DEEP = "text boxes nested more than 8 deep were not read"
CASES += [
    ("boxes nested 8 deep", nested(8), {}, [], []),
    ("boxes nested 12 deep", nested(12), {}, [DEEP], [DEEP]),
    ("500 boxes in a paragraph", "<w:p>%s</w:p>" % "".join(td.vml_box(td.p("b%d" % i), "m%d" % i) for i in range(500)),
     {}, [], []),
]
for i, (name, body, parts, plain_says, json_says) in enumerate(CASES):
    path = td.write(os.path.join(work, "case%d.docx" % i), body, **parts)
    for args, want in ((["text"], plain_says), (["text", "--json"], json_says)):
        r = kc.run(K, *args, path)
        faults.check(r.returncode == 0 and said(r) == sorted(want),
                     "%s, %s: status %d, stderr %r, expected %r" % (name, " ".join(args), r.returncode, said(r), want))
    lines = kc.run(K, "text", path).stdout.decode().splitlines()
    if name.startswith("boxes nested"):
        # The body's paragraph, then one line a level given.
        levels = int(name.split()[2])
        want = ["level %d" % (levels - 1 - k) for k in range(min(levels, 9))] + (["deepest"] if levels <= 8 else [])
        faults.check(lines == want, "%s: text %r" % (name, lines))
    elif name.startswith("500 boxes"):
        faults.check(lines[1:] == ["b%d" % k for k in range(500)], "%s: text %r" % (name, lines[:4]))

# --- every corpus DOCX against lxml ----------------------------------------------
W = "{%s}" % td.W
M = "{http://schemas.openxmlformats.org/officeDocument/2006/math}"
MC = "{http://schemas.openxmlformats.org/markup-compatibility/2006}"
RELS = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def shown(tree):
    """The elements of tree outside alternate content's fallbacks."""
    for element in tree.iter():
        if not any(a.tag == MC + "Fallback" for a in element.iterancestors()):
            yield element


def has_text(part):
    return any((t.text or "").strip() for t in part.iter(W + "t"))


def expected(path):
    """What the text leaves out of the package, as lxml reads it: notes
    referred to that hold text, headers and footers referred to that show
    text, comments referred to, equations, charts; None when a part does not
    parse."""
    out = {}
    try:
        with zipfile.ZipFile(path) as z:
            names = set(z.namelist())
            main = "word/document.xml"
            doc = etree.fromstring(z.read(main))
            rels = {}
            if "word/_rels/document.xml.rels" in names:
                for rel in etree.fromstring(z.read("word/_rels/document.xml.rels")).iter(RELS + "Relationship"):
                    rels[rel.get("Id")] = (rel.get("Type").rsplit("/", 1)[-1], rel.get("Target"))

            def part(kind):
                target = next((t for k, t in rels.values() if k == kind), None)
                name = "word/" + target.lstrip("/").replace("word/", "", 1) if target else None
                return etree.fromstring(z.read(name)) if name in names else None

            elements = list(shown(doc))
            for kind, tag in (("footnotes", "footnote"), ("endnotes", "endnote")):
                notes = part(kind)
                texts = {n.get(W + "id"): has_text(n) for n in notes.iter(W + tag)} if notes is not None else {}
                count = sum(1 for e in elements if e.tag == W + tag + "Reference" and texts.get(e.get(W + "id")))
                if count:
                    out[kind] = count
            comments = sum(1 for e in elements if e.tag == W + "commentReference")
            if comments and part("comments") is not None:
                out["comments"] = comments
            equations = sum(1 for e in elements if e.tag == M + "oMath")
            if equations:
                out["equations"] = equations
            charts = sum(1 for e in elements if e.tag == "{http://schemas.openxmlformats.org/drawingml/2006/"
                         "chart}chart")
            if charts:
                out["charts"] = charts
            furniture = set()
            for reference in doc.iter(W + "headerReference", W + "footerReference"):
                kind, target = rels.get(reference.get("{%s}id" % td.R), (None, None))
                name = "word/" + target if target else None
                if name in names and has_text(etree.fromstring(z.read(name))):
                    furniture.add(name)
            if furniture:
                out["headers and footers"] = len(furniture)
    except (etree.XMLSyntaxError, zipfile.BadZipFile, KeyError, ValueError):
        return None
    return out


def as_lines(kinds):
    return sorted("skipped %d %s" % (n, k if n > 1 else {"headers and footers": "header or footer"}.get(k, k[:-1]))
                  for k, n in kinds.items())


if kc.available(kc.corpus_dir()):
    compared = 0
    for rel, path in kc.files(kc.corpus_dir(), "docx"):
        want = expected(path)
        if want is None:
            continue
        r = kc.run(K, "text", path)
        if r.returncode != 0:
            continue
        compared += 1
        faults.check(content_skips(r) == as_lines(want),
                     "%s: stderr %r, lxml finds %r" % (rel, content_skips(r), as_lines(want)))
    faults.check(compared >= 1, "no corpus DOCX compared")

# --- every corpus PPTX and XLSX against lxml ---------------------------------------
C = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"
DGM = "{http://schemas.openxmlformats.org/drawingml/2006/diagram}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
S = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL_ID = "{%s}id" % td.R


def related(z, names, part, kind):
    """The parts part's relationships of the kind name, as archive names
    (part names match in any case)."""
    folder, base = part.rsplit("/", 1)
    rels = names.get(("%s/_rels/%s.rels" % (folder, base)).lower())
    if not rels:
        return []
    out = []
    for rel in etree.fromstring(z.read(rels)).iter(RELS + "Relationship"):
        if rel.get("Type", "").rsplit("/", 1)[-1] != kind or rel.get("TargetMode") == "External":
            continue
        target = rel.get("Target", "")
        path = target.lstrip("/") if target.startswith("/") else os.path.normpath(folder + "/" + target)
        if path.lower() in names:
            out.append(names[path.lower()])
    return out


def deck_expected(path):
    """Charts and diagrams on the slides of the presentation's list, and
    the comments on them that hold text."""
    out = {}
    with zipfile.ZipFile(path) as z:
        names = {n.lower(): n for n in z.namelist()}
        for slide in related(z, names, "ppt/presentation.xml", "slide"):
            for element in shown(etree.fromstring(z.read(slide))):
                if element.tag == C + "chart":
                    out["charts"] = out.get("charts", 0) + 1
                elif element.tag == DGM + "relIds":
                    out["diagrams"] = out.get("diagrams", 0) + 1
            for part in related(z, names, slide, "comments"):
                count = sum(1 for c in etree.fromstring(z.read(part)) if etree.QName(c).localname == "cm"
                            and "".join(c.itertext()).strip())
                if count:
                    out["comments"] = out.get("comments", 0) + count
    return out


def sheet_expected(path):
    """Cell comments holding text, and the worksheets' drawings' charts and
    shapes holding text."""
    out = {}
    with zipfile.ZipFile(path) as z:
        names = {n.lower(): n for n in z.namelist()}
        for sheet in related(z, names, "xl/workbook.xml", "worksheet"):
            for part in related(z, names, sheet, "comments"):
                count = sum(1 for c in etree.fromstring(z.read(part)).iter(S + "comment")
                            if "".join(c.itertext()).strip())
                if count:
                    out["cell comments"] = out.get("cell comments", 0) + count
            for drawing in related(z, names, sheet, "drawing"):
                for element in shown(etree.fromstring(z.read(drawing))):
                    if element.tag == C + "chart":
                        out["charts"] = out.get("charts", 0) + 1
                    elif element.tag == XDR + "sp" and "".join(t.text or "" for t in element.iter(A + "t")).strip():
                        out["shapes with text"] = out.get("shapes with text", 0) + 1
    return out


def singular(kind):
    return {"headers and footers": "header or footer", "shapes with text": "shape with text",
            "text boxes": "text box"}.get(kind, kind[:-1])


if kc.available(kc.corpus_dir()):
    for formats, judge in ((("pptx",), deck_expected), (("xlsx",), sheet_expected)):
        compared = 0
        for rel, path in kc.files(kc.corpus_dir(), formats):
            try:
                want = judge(path)
            except (etree.XMLSyntaxError, zipfile.BadZipFile, KeyError, ValueError):
                continue
            r = kc.run(K, "text", path)
            if r.returncode != 0:
                continue
            compared += 1
            lines = sorted("skipped %d %s" % (n, k if n > 1 else singular(k)) for k, n in want.items())
            faults.check(content_skips(r) == lines, "%s: stderr %r, lxml finds %r" % (rel, content_skips(r), lines))
        faults.check(compared >= 1, "no corpus %s compared" % formats[0])



def xls_counts(path):
    """The chart substreams (BOF of type 0x20) of a workbook stream, and the
    drawn objects of its sheets holding text (a TxO with characters after an
    Obj that is no note), as the records lie; None without olefile or a
    stream."""
    import struct
    try:
        import olefile
        with olefile.OleFileIO(path) as ole:
            data = ole.openstream("Workbook").read() if ole.exists("Workbook") else None
    except (ImportError, OSError, ValueError, struct.error):
        return None
    if data is None:
        return None
    at = charts = shapes = depth = 0
    kind_of_object = None
    while at + 4 <= len(data):
        kind, length = struct.unpack_from("<HH", data, at)
        body = data[at + 4:at + 4 + length]
        if kind in (0x0809, 0x0409):
            depth += 1
            if len(body) >= 4 and struct.unpack_from("<H", body, 2)[0] == 0x20 and kind == 0x0809:
                charts += 1
        elif kind == 0x000A:
            depth = max(depth - 1, 0)
        elif kind == 0x005D and depth == 1 and len(body) >= 6:
            kind_of_object = struct.unpack_from("<H", body, 4)[0]
        elif kind == 0x01B6 and depth == 1 and len(body) >= 12:
            if struct.unpack_from("<H", body, 10)[0] and kind_of_object != 0x19:
                shapes += 1
        at += 4 + length
    return charts, shapes


# Every corpus XLS: its cell notes are said as xlrd counts them, its charts
# and shapes with text as its stream holds them.
try:
    import xlrd
except ImportError:
    xlrd = None
    print("note: xlrd is missing; XLS notes not compared")
if xlrd and kc.available(kc.corpus_dir()):
    compared = 0
    for rel, path in kc.files(kc.corpus_dir(), "xls"):
        try:
            book = xlrd.open_workbook(path, logfile=open(os.devnull, "w"))
            notes = sum(len(book.sheet_by_index(i).cell_note_map) for i in range(book.nsheets))
        except Exception:  # xlrd refuses it: nothing to compare with
            continue
        r = kc.run(K, "text", path)
        if r.returncode != 0:
            continue
        compared += 1
        said_notes = [line for line in skips(r) if line.endswith(("cell comment", "cell comments"))]
        want = ["skipped %d cell comment%s" % (notes, "" if notes == 1 else "s")] if notes else []
        faults.check(said_notes == want, "%s: stderr %r, xlrd finds %d notes" % (rel, said_notes, notes))
        counts = xls_counts(path)
        for (singular_kind, plural_kind), n in zip((("chart", "charts"), ("shape with text", "shapes with text")),
                                                   counts or ()):
            said_kind = [line for line in skips(r) if line.endswith((" " + singular_kind, " " + plural_kind))]
            want = ["skipped %d %s" % (n, singular_kind if n == 1 else plural_kind)] if n else []
            faults.check(said_kind == want, "%s: stderr %r, its stream holds %d" % (rel, said_kind, n))
    faults.check(compared >= 1, "no corpus XLS compared")

def ppt_comments(path):
    """The comments holding text in a PPT's document stream (a comment
    container whose text atom has more than white space), as the records
    lie; None without olefile or the stream."""
    import struct
    try:
        import olefile
        with olefile.OleFileIO(path) as ole:
            data = ole.openstream("PowerPoint Document").read() if ole.exists("PowerPoint Document") else None
    except (ImportError, OSError, ValueError, struct.error):
        return None
    if data is None:
        return None
    count = 0
    # Containers (version 0xF) and the tags' binary data blob hold records.
    work = [(0, len(data), 0)]
    while work:
        at, end, depth = work.pop()
        while at + 8 <= end:
            ver_inst, kind, length = struct.unpack_from("<HHI", data, at)
            body = at + 8
            if body + length > end:
                break
            if kind == 0x2EE0:
                k = body
                while k + 8 <= body + length:
                    vi, t, n = struct.unpack_from("<HHI", data, k)
                    text = data[k + 8:k + 8 + n].decode("utf-16-le", "replace")
                    if t == 0x0FBA and vi >> 4 == 1 and text.strip(" \t\r\n\xa0\u2028\v"):
                        count += 1
                    k += 8 + n
            elif ((ver_inst & 0xF) == 0xF or kind == 0x138B) and depth < 64:
                work.append((body, body + length, depth + 1))
            at = body + length
    return count


# Every corpus PPT: the comments on its slides are said as its stream holds
# them.
if kc.available(kc.corpus_dir()):
    compared = 0
    for rel, path in kc.files(kc.corpus_dir(), "ppt"):
        comments = ppt_comments(path)
        if comments is None:
            continue
        r = kc.run(K, "text", path)
        if r.returncode != 0:
            continue
        compared += 1
        said_comments = [line for line in skips(r) if line.endswith((" comment", " comments"))]
        want = ["skipped %d comment%s" % (comments, "" if comments == 1 else "s")] if comments else []
        faults.check(said_comments == want, "%s: stderr %r, its stream holds %d comments" % (rel, said_comments, comments))
    faults.check(compared >= 1, "no corpus PPT compared")


def embedded_objects(path):
    """The embedded objects a file holds, as its container lays them out: a
    package's parts that other parts relate to as OLE objects or packages
    (each once; linked ones and a chart's own workbook left out), a DOC's
    storages under ObjectPool, an XLS's MBD storages, a PPT's embedded
    entries of the object list (the last document container); None when
    the container does not open."""
    import posixpath
    import struct
    with open(path, "rb") as f:
        magic = f.read(8)
    try:
        if magic.startswith(b"PK"):
            with zipfile.ZipFile(path) as z:
                types = etree.fromstring(z.read("[Content_Types].xml"))
                overrides = {o.get("PartName", "").lstrip("/").lower(): o.get("ContentType", "")
                             for o in types if o.tag.endswith("Override")}
                found = set()
                for name in z.namelist():
                    folder, base = posixpath.split(name)
                    if posixpath.basename(folder) != "_rels" or not base.endswith(".rels") or not base[:-5]:
                        continue
                    source = posixpath.join(posixpath.dirname(folder), base[:-5])
                    if overrides.get(source.lower(), "").endswith(("chart+xml", "chartex+xml")):
                        continue
                    try:
                        rels = etree.fromstring(z.read(name))
                    except etree.XMLSyntaxError:
                        continue
                    for r in rels:
                        if r.get("TargetMode") == "External":
                            continue
                        if r.get("Type", "").rsplit("/", 1)[-1] not in ("oleObject", "package"):
                            continue
                        target = r.get("Target", "")
                        full = target.lstrip("/") if target.startswith("/") else posixpath.normpath(
                            posixpath.join(posixpath.dirname(source), target))
                        found.add(full.lower())
                return len(found)
        import olefile
        with olefile.OleFileIO(path) as ole:
            storages = ole.listdir(streams=False, storages=True)
            if ole.exists("PowerPoint Document"):
                data = ole.openstream("PowerPoint Document").read()
            elif ole.exists("WordDocument"):
                return sum(1 for e in storages if len(e) == 2 and e[0] == "ObjectPool")
            else:
                return sum(1 for e in storages if len(e) == 1 and e[0].startswith("MBD"))
    except (ImportError, OSError, ValueError, KeyError, zipfile.BadZipFile, etree.XMLSyntaxError, struct.error):
        return None
    last = None
    at = 0
    while at + 8 <= len(data):
        _, kind, length = struct.unpack_from("<HHI", data, at)
        if kind == 0x03E8:
            last = (at + 8, min(at + 8 + length, len(data)))
        at += 8 + length
    count = 0
    at, end = last or (0, 0)
    while at + 8 <= end:
        _, kind, length = struct.unpack_from("<HHI", data, at)
        if kind == 0x0409:
            k = at + 8
            while k + 8 <= min(at + 8 + length, end):
                _, inner, size = struct.unpack_from("<HHI", data, k)
                count += inner == 0x0FCC
                k += 8 + size
        at += 8 + length
    return count


# Every corpus document, deck and workbook: its embedded objects are said
# as its container holds them.
if kc.available(kc.corpus_dir()):
    compared = with_objects = 0
    for rel, path in kc.files(kc.corpus_dir(), ("docx", "doc", "pptx", "ppt", "xlsx", "xls")):
        objects = embedded_objects(path)
        if objects is None:
            continue
        r = kc.run(K, "text", path)
        if r.returncode != 0:
            continue
        compared += 1
        with_objects += objects > 0
        said_objects = [line for line in skips(r) if line.endswith((" embedded object", " embedded objects"))]
        want = ["skipped %d embedded object%s" % (objects, "" if objects == 1 else "s")] if objects else []
        faults.check(said_objects == want, "%s: stderr %r, its container holds %d" % (rel, said_objects, objects))
    faults.check(compared >= 1 and with_objects >= 1, "no corpus file with embedded objects compared")


kc.end_shared()

# --- no-op edits keep the text -----------------------------------------------------
# A no-op edit of every corpus DOCX and DOC (their text boxes now in the
# text), and with KELMO_FILES_ALL=1 of every PPTX, PPT, XLSX and XLS too,
# reads back to the same text --json; a file the edit refuses to save says
# why in one line (a damaged file, a format not written).
if kc.available(kc.corpus_dir()):
    kinds = ["docx", "doc"] + (["pptx", "ppt", "xlsx", "xls"] if os.environ.get("KELMO_FILES_ALL") == "1" else [])
    for kind in kinds:
        files = kc.files(kc.corpus_dir(), kind)
        outs = [os.path.join(work, "noop-%d.%s" % (i, kind)) for i in range(len(files))]
        before = kc.batch(K, [["text", "--json", path] for _, path in files], bounds=(120, 4000))
        edits = kc.batch(K, [["edit", path, "-o", out] for (_, path), out in zip(files, outs)], bounds=(120, 4000))
        after = kc.batch(K, [["text", "--json", out] for out in outs], bounds=(120, 4000))
        kept = 0
        for (rel, _), b, e, a in zip(files, before, edits, after):
            if b.returncode != 0:
                continue
            if e.returncode != 0:
                reason = e.stderr.decode(errors="replace").strip().splitlines()
                faults.check(e.returncode == 1 and len(reason) == 1 and "not saved" in reason[0],
                             "%s: edit status %d %r" % (rel, e.returncode, reason))
                continue
            same = a.returncode == 0 and a.stdout == b.stdout
            kept += same
            faults.check(same, "%s: a no-op edit changes text --json" % rel)
        print("%s: %d no-op edits keep text --json" % (kind, kept))
        for out in outs:
            if os.path.exists(out):
                os.remove(out)

faults.finish(faults.checked, "checks")

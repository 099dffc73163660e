# kelmo-check
"""New DOCX packages read by independent readers.

New documents first: kelmo edit --new docx (A4 and Letter) with values
holding "&", "<" and '"'. Then, when the corpus is there, every plain DOCX of the corpus that kelmo opens is
written afresh from its model (kelmo convert --fresh). Each package must
open in python-docx, every XML part must parse in lxml, the elements we
create must follow the schema's sequences (typed below), the text must
equal kelmo's text of the source (tables compared without the empty cells
that fill short rows), and where python-docx sees the same paragraph text
in source and copy, each character's resolved bold, italic, underline and
size must match. kelmo runs over the corpus in three `kelmo batch`
processes (read the sources, convert them, read the copies), not five
processes a file.
"""
import kelmo_check as kc
kc.need_modules("lxml", "docx")

import json
import os
import subprocess
import sys
import zipfile

import docx
from lxml import etree

KELMO = kc.kelmo()
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"

# Child sequences of ECMA-376 Part 1 complex types (the children we may
# write, in schema order).
SEQUENCES = {
    "pPr": ["pStyle", "keepNext", "keepLines", "pageBreakBefore", "framePr", "widowControl", "numPr",
            "suppressLineNumbers", "pBdr", "shd", "tabs", "suppressAutoHyphens", "kinsoku", "wordWrap",
            "overflowPunct", "topLinePunct", "autoSpaceDE", "autoSpaceDN", "bidi", "adjustRightInd", "snapToGrid",
            "spacing", "ind", "contextualSpacing", "mirrorIndents", "suppressOverlap", "jc", "textDirection",
            "textAlignment", "textboxTightWrap", "outlineLvl", "divId", "cnfStyle", "rPr", "sectPr", "pPrChange"],
    "rPr": ["rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps", "smallCaps", "strike", "dstrike", "outline",
            "shadow", "emboss", "imprint", "noProof", "snapToGrid", "vanish", "webHidden", "color", "spacing", "w",
            "kern", "position", "sz", "szCs", "highlight", "u", "effect", "bdr", "shd", "fitText", "vertAlign",
            "rtl", "cs", "em", "lang", "eastAsianLayout", "specVanish", "oMath"],
    "sectPr": ["headerReference", "footerReference", "footnotePr", "endnotePr", "type", "pgSz", "pgMar",
               "paperSrc", "pgBorders", "lnNumType", "pgNumType", "cols", "formProt", "vAlign", "noEndnote",
               "titlePg", "textDirection", "bidi", "rtlGutter", "docGrid", "printerSettings", "sectPrChange"],
    "tbl": ["bookmarkStart", "tblPr", "tblGrid", "tr"],
    "tblPr": ["tblStyle", "tblpPr", "tblOverlap", "bidiVisual", "tblStyleRowBandSize", "tblStyleColBandSize",
              "tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders", "shd", "tblLayout", "tblCellMar", "tblLook"],
    "tr": ["tblPrEx", "trPr", "tc"],
    "trPr": ["cnfStyle", "divId", "gridBefore", "gridAfter", "wBefore", "wAfter", "cantSplit", "trHeight",
             "tblHeader", "tblCellSpacing", "jc", "hidden", "ins", "del", "trPrChange"],
    "tcPr": ["cnfStyle", "tcW", "gridSpan", "hMerge", "vMerge", "tcBorders", "shd", "noWrap", "tcMar",
             "textDirection", "tcFitText", "vAlign", "hideMark"],
    "numbering": ["numPicBullet", "abstractNum", "num", "numIdMacAtCleanup"],
    "abstractNum": ["nsid", "multiLevelType", "tmpl", "name", "styleLink", "numStyleLink", "lvl"],
    "lvl": ["start", "numFmt", "lvlRestart", "pStyle", "isLgl", "suff", "lvlText", "lvlPicBulletId", "legacy",
            "lvlJc", "pPr", "rPr"],
    "comments": ["comment"],
}
# The sequences in which a child may repeat.
REPEATING = {("sectPr", "headerReference"), ("sectPr", "footerReference"), ("tbl", "tr"), ("tr", "tc"),
             ("numbering", "abstractNum"), ("numbering", "num"), ("abstractNum", "lvl"),
             ("comments", "comment")}


def local(tag):
    return tag.split("}", 1)[1] if isinstance(tag, str) and "}" in tag else tag


def check_order(root, name):
    faults = []
    for element in root.iter(W + "*"):
        kind = local(element.tag)
        order = SEQUENCES.get(kind)
        if not order:
            continue
        last = -1
        for child in element:
            if not isinstance(child.tag, str) or not child.tag.startswith(W):
                continue
            child_name = local(child.tag)
            if child_name not in order:
                faults.append("%s: %s holds unknown %s" % (name, kind, child_name))
                continue
            at = order.index(child_name)
            if at < last or (at == last and (kind, child_name) not in REPEATING):
                faults.append("%s: %s has %s out of order" % (name, kind, child_name))
            last = at
    return faults


def kelmo_json(result):
    """What a `kelmo text --json` job printed, or None when it failed."""
    if result.returncode != 0:
        return None
    return json.loads(result.stdout.decode("utf-8"))


def normal_tables(tables):
    # The cells with text, in order: filling a short row adds empty cells,
    # and where the reader places a cell's text among empty ones is its own
    # business.
    return [[cell for row in table for cell in row if cell != ""] for table in tables]


def style_chain(style):
    while style is not None:
        yield style
        style = style.base_style


def resolved(paragraph, run, name):
    value = getattr(run.font, name)
    if value is not None:
        return value
    for chain in (style_chain(run.style), style_chain(paragraph.style)):
        for style in chain:
            value = getattr(style.font, name, None)
            if value is not None:
                return value
    return None


def character_formats(paragraph):
    out = []
    for run in paragraph.runs:
        # Only a run's own size: where a style gives it, readers disagree
        # on whether a paragraph without a style takes the default one's.
        size = run.font.size
        size = size / 12700.0 if size else None
        # An underline without a kind is read differently by each reader.
        u = run._r.find(W + "rPr/" + W + "u")
        underline = None if u is not None and u.get(W + "val") is None else bool(resolved(paragraph, run, "underline"))
        values = (bool(resolved(paragraph, run, "bold")), bool(resolved(paragraph, run, "italic")), underline,
                  round(size, 1) if size else None)
        out.extend([values] * len(run.text))
    return out


def check_formats(source_path, copy_path, compared):
    faults = []
    try:
        source = docx.Document(source_path)
    except Exception:
        return faults  # python-docx cannot read the source: nothing to compare with
    copy = docx.Document(copy_path)
    copies = {}
    for paragraph in copy.paragraphs:
        copies.setdefault(paragraph.text, []).append(paragraph)
    for paragraph in source.paragraphs:
        text = paragraph.text
        if not text.strip() or not copies.get(text):
            continue
        mine = copies[text].pop(0)
        want = character_formats(paragraph)
        got = character_formats(mine)
        # What the source leaves to the reader is not compared.
        got = [tuple(None if w[k] is None else g[k] for k in range(4)) for w, g in zip(want, got)]
        if len(want) != len(got):
            continue
        compared[0] += 1
        compared[1] += sum(1 for w in want if w[0] or w[1] or w[2])
        if want != got:
            at = next(i for i in range(len(want)) if want[i] != got[i])
            faults.append("%s: %r at %d: source %r, copy %r" % (copy_path, text[:40], at, want[at], got[at]))
    return faults


def resolved_alignment(paragraph):
    try:
        if paragraph.paragraph_format.alignment is not None:
            return paragraph.paragraph_format.alignment
        # Only a style the paragraph names: readers differ on whether one
        # without a name takes the default style's values.
        p_pr = paragraph._p.pPr
        if p_pr is None or p_pr.pStyle is None:
            return None
        for style in style_chain(paragraph.style):
            if style.paragraph_format.alignment is not None:
                return style.paragraph_format.alignment
    except Exception:
        pass  # a value python-docx does not know ("start"): not compared
    return None


def check_structure(source_path, copy_path, name, want_lists):
    """List paragraphs, note references and paragraph alignment agree."""
    faults = []
    with zipfile.ZipFile(copy_path) as archive:
        copy_root = etree.fromstring(archive.read("word/document.xml"))
    with zipfile.ZipFile(source_path) as archive:
        main = [n for n in archive.namelist() if n.endswith("document.xml") and "_rels" not in n]
        try:
            parser = etree.XMLParser(recover=True, resolve_entities=False)
            source_root = etree.fromstring(archive.read(main[0]), parser) if main else None
        except etree.XMLSyntaxError:
            source_root = None
    numbered = len(copy_root.findall(".//" + W + "numPr"))
    if numbered != want_lists:
        faults.append("%s: %d list paragraphs in the copy, %d in the model" % (name, numbered, want_lists))
    if source_root is not None:
        for kind in ("footnoteReference", "endnoteReference"):
            want = len(source_root.findall(".//" + W + kind))
            got = len(copy_root.findall(".//" + W + kind))
            if want != got:
                faults.append("%s: %d %s in the copy, %d in the source" % (name, got, kind, want))
    try:
        source = docx.Document(source_path)
    except Exception:
        return faults
    copy = docx.Document(copy_path)
    copies = {}
    for paragraph in copy.paragraphs:
        copies.setdefault(paragraph.text, []).append(paragraph)
    for paragraph in source.paragraphs:
        if not paragraph.text.strip() or not copies.get(paragraph.text):
            continue
        mine = copies[paragraph.text].pop(0)
        want = resolved_alignment(paragraph)
        # Left is the default either way.
        if want is not None and int(want) == 0:
            want = None
        got = resolved_alignment(mine)
        if want is not None and got != want:
            faults.append("%s: %r aligned %r, not %r" % (name, paragraph.text[:40], got, want))
        want = frame_of(paragraph)
        if want is not None and frame_of(mine) != want:
            faults.append("%s: %r framed %r, not %r" % (name, paragraph.text[:40], frame_of(mine), want))
    return faults


def frame_of(paragraph):
    """A paragraph's own w:framePr as the values a frame holds, missing
    words and lengths at their defaults; None without one."""
    p_pr = paragraph._p.pPr
    frame = p_pr.find(W + "framePr") if p_pr is not None else None
    if frame is None:
        return None
    def number(attribute):
        try:
            return int(frame.get(W + attribute, "0"))
        except ValueError:
            return 0
    words = {"hAnchor": "page", "vAnchor": "page", "wrap": "around", "xAlign": None, "yAlign": None,
             "dropCap": "none", "hRule": "auto"}
    values = {key: frame.get(W + key, default) for key, default in words.items()}
    values.update({key: number(key) for key in ("h", "x", "y", "hSpace", "vSpace")})
    values["w"] = number("w") if frame.get(W + "w") is not None else None
    return values


def check_package(path, faults):
    with zipfile.ZipFile(path) as archive:
        for name in archive.namelist():
            if not (name.endswith(".xml") or name.endswith(".rels")):
                continue
            try:
                root = etree.fromstring(archive.read(name))
            except etree.XMLSyntaxError as error:
                faults.append("%s: %s does not parse: %s" % (path, name, error))
                continue
            faults.extend(check_order(root, path + ":" + name))
    docx.Document(path)


def convert(corpus, out):
    faults = []
    converted = 0
    # Paragraphs compared, and their characters bold, italic or underlined.
    compared = [0, 0]
    sources = [(row["path"], kc.file_path(corpus, row)) for row in kc.rows(corpus)
               if row["format"] == "docx" and row["encrypted"] == "no"]
    read = kc.batch(KELMO, [["text", "--json", source] for _, source in sources])
    # The packages kelmo opens, each converted as it is (kept) and afresh
    # (copy), with its lists.
    cases = []
    for i, ((name, source), result) in enumerate(zip(sources, read)):
        want = kelmo_json(result)
        if want is not None:
            cases.append((name, source, want, os.path.join(out, "kept-%d.docx" % i), os.path.join(out, "%d.docx" % i)))
    jobs = []
    for name, source, want, kept, copy in cases:
        jobs += [["convert", source, kept], ["convert", "--fresh", source, copy], ["dump", source, "lists"]]
    done = kc.batch(KELMO, jobs)
    results = [done[i:i + 3] for i in range(0, len(done), 3)]
    fresh = [case for case, (_, made, _) in zip(cases, results) if made.returncode == 0]
    reread = dict(zip([case[4] for case in fresh], kc.batch(KELMO, [["text", "--json", case[4]] for case in fresh])))
    for (name, source, want, kept, copy), (keeping, result, lists) in zip(cases, results):
        converted += 1
        # Without --fresh a DOCX keeps its package: every entry's bytes.
        if keeping.returncode == 0:
            with zipfile.ZipFile(source) as a, zipfile.ZipFile(kept) as b:
                for entry in a.namelist():
                    if entry not in b.namelist() or a.read(entry) != b.read(entry):
                        faults.append("%s: convert changed %s" % (name, entry))
                        break
        else:
            faults.append("%s: convert without --fresh failed" % name)
        if result.returncode != 0:
            faults.append("%s: convert failed: %s" % (name, result.stderr.decode("utf-8", "replace")))
            continue
        try:
            check_package(copy, faults)
        except Exception as error:
            faults.append("%s: python-docx: %s" % (name, error))
            continue
        got = kelmo_json(reread[copy])
        if got is None or got["paragraphs"] != want["paragraphs"]:
            faults.append("%s: the copy's paragraphs differ" % name)
        elif normal_tables(got["tables"]) != normal_tables(want["tables"]):
            faults.append("%s: the copy's tables differ" % name)
        # What python-docx reads is what kelmo reads (paragraphs without
        # tracked insertions, which python-docx does not show).
        document = docx.Document(copy)
        plain = [p.text for p in document.paragraphs if p._p.find(W + "ins") is None]
        mine = [t for p, t in zip(document.paragraphs, got["paragraphs"] if got else [])
                if p._p.find(W + "ins") is None]
        if got and len(document.paragraphs) == len(got["paragraphs"]) and plain != mine:
            faults.append("%s: python-docx reads other text than kelmo" % name)
        faults.extend(check_formats(source, copy, compared))
        listed = lists.stdout.decode("utf-8")
        faults.extend(check_structure(source, copy, name, len([l for l in listed.splitlines() if l.strip()])))
    if converted < 10 or compared[1] == 0:
        faults.append("only %d corpus documents converted, %d paragraphs compared" % (converted, compared[0]))
    print("%d documents converted, %d paragraphs' formatting compared (%d formatted characters)"
          % (converted, compared[0], compared[1]))
    return faults


def new_documents(out):
    faults = []
    text = 'Fish & <chips> "now"'
    for paper, size in (("a4", (11906, 16838)), ("letter", (12240, 15840))):
        path = os.path.join(out, "new-%s.docx" % paper)
        result = subprocess.run([KELMO, "edit", "--new", "docx", "--paper", paper, "-o", path, "-e",
                                 'insert 0:0 "Fish & <chips> \\"now\\"\\rsecond"', "-e", "format 0:0 4 bold=1"],
                                capture_output=True)
        if result.returncode != 0:
            faults.append("edit --new %s failed: %s" % (paper, result.stderr.decode("utf-8", "replace")))
            continue
        check_package(path, faults)
        document = docx.Document(path)
        texts = [p.text for p in document.paragraphs]
        if texts != [text, "second"]:
            faults.append("%s: python-docx reads %r" % (path, texts))
        section = document.sections[0]
        got = (round(section.page_width / 635), round(section.page_height / 635))
        if got != size:
            faults.append("%s: page %r, not %r" % (path, got, size))
        if round(section.left_margin / 635) != 1440 or round(section.header_distance / 635) != 708:
            faults.append("%s: margins are not 1 in with the header at 708 twips" % path)
        runs = document.paragraphs[0].runs
        if not runs or runs[0].text != "Fish" or runs[0].bold is not True or any(r.bold for r in runs[1:]):
            faults.append("%s: the bold run is not the first word" % path)
    # Tracked changes by an author whose name holds markup characters.
    path = os.path.join(out, "tracked.docx")
    result = subprocess.run([KELMO, "edit", "--new", "docx", "-o", path, "-e", 'insert 0:0 "One two\rFour"', "-e",
                             'author "Ann & <Co>"', "-e", "track on", "-e", "delete 0:0 3", "-e",
                             'insert 1:0 "New "'], capture_output=True)
    if result.returncode != 0:
        faults.append("tracked edit failed: %s" % result.stderr.decode("utf-8", "replace"))
        return faults
    with zipfile.ZipFile(path) as archive:
        root = etree.fromstring(archive.read("word/document.xml"))
    deleted = [("".join(d.itertext()), d.get(W + "author")) for d in root.iter(W + "del")]
    inserted = [("".join(i.itertext()), i.get(W + "author")) for i in root.iter(W + "ins")]
    author = "Ann & <Co>"
    if deleted != [("One", author)] or inserted != [("New ", author)]:
        faults.append("%s: revisions read %r and %r" % (path, deleted, inserted))
    if [p.text for p in docx.Document(path).paragraphs] != [" two", "Four"]:
        faults.append("%s: python-docx reads other text" % path)
    return faults


def main():
    out = kc.scratch_dir()
    faults = new_documents(out)
    if not faults:
        if not kc.available(kc.corpus_dir()):
            kc.skip("corpus not found (new documents checked)")
        faults = convert(kc.corpus_dir(), out)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

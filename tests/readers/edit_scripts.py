"""What the edit-script checks share: running kelmo_edit_scripts over ten
corpus DOCX files with twenty seeds each, and reading a saved file back
with python-docx against what its script set (tests/readers/
edit_scripts_docx.py, tests/interop/edit_scripts_libreoffice.py).

Rules, per character range the script formatted: bold, italic, underline
(the run's own value, else its style chain's), font size, font name,
colour and highlight (w:highlight, or a w:shd fill of the same colour);
per paragraph: alignment, space before and after, left indent, line
spacing, list membership (w:numPr with a non-zero id, on the paragraph or
its style) and its section's w:cols/@w:num. Copies and cuts: the body
holds the source's paragraphs less those cut and with those pasted, the
paragraphs the script knows in the order it left them; the second
document holds exactly the paragraphs pasted into it, their formatting
carried along.
"""

import json
import subprocess

import kelmo_check as k

SEEDS = 20
FILES = 10
HIGHLIGHTS = {"FFFF00": "YELLOW", "00FF00": "BRIGHT_GREEN", "00FFFF": "TURQUOISE"}
W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"


def run(outdir):
    """The scripts' JSON records, one per saved file, from the first ten
    corpus DOCX files that hold two plain paragraphs."""
    tool = k.test_program("kelmo_edit_scripts")
    corpus = k.corpus()
    records, used = [], []
    for _, full in k.files(corpus, "docx"):
        if len(used) == FILES:
            break
        done = subprocess.run([tool, "scripts", outdir, str(SEEDS), full], capture_output=True,
                              text=True, timeout=600)
        lines = [json.loads(line) for line in done.stdout.split("\n") if line.strip()]
        if done.returncode != 0:
            # The seeds that ran are still checked; the failure is a fault.
            used.append(full)
            records.extend(lines)
            records.append({"file": full, "seed": len(lines), "error": "kelmo_edit_scripts failed: %s" % (
                done.stderr.strip()[-600:]), "steps": None})
            continue
        if not lines or "skip" in lines[0]:
            continue
        used.append(full)
        records.extend(lines)
    if len(used) < FILES:
        k.fail("only %d corpus DOCX files could take scripts" % len(used))
    return records


def _body_paragraphs(doc):
    """The body's paragraphs outside tables and text boxes, those inside
    content controls too (python-docx's doc.paragraphs leaves them out)."""
    from docx.text.paragraph import Paragraph
    inner = {W + "tbl", W + "txbxContent"}
    found = []
    for p in doc.element.body.iter(W + "p"):
        node = p.getparent()
        while node is not None and node.tag not in inner:
            node = node.getparent()
        if node is None:
            found.append(Paragraph(p, doc._body))
    return found


def _text(paragraph):
    """The paragraph's text as the engine counts it: runs inside content
    controls and hyperlinks included, a line break as one character."""
    return "".join(run.text for run in _runs(paragraph)).replace("\n", "\u2028")


def _runs(paragraph):
    from docx.text.run import Run
    hidden = {W + "del", W + "moveFrom", W + "pPr", W + "rPr"}
    found = []
    for r in paragraph._p.iter(W + "r"):
        node = r.getparent()
        while node is not paragraph._p and node.tag not in hidden:
            node = node.getparent()
        if node is paragraph._p:
            found.append(Run(r, paragraph))
    return found


def _paragraph(doc, text, ordinal):
    same = [p for p in _body_paragraphs(doc) if _text(p) == text]
    return same[ordinal] if ordinal < len(same) else None


def _style_value(style, get):
    while style is not None:
        value = get(style)
        if value is not None:
            return value
        style = style.base_style
    return None


def _toggle(run, paragraph, name):
    value = getattr(run.font, name)
    if value is None:
        value = _style_value(run.style, lambda s: getattr(s.font, name))
    if value is None:
        value = _style_value(paragraph.style, lambda s: getattr(s.font, name))
    return bool(value)


def _runs_over(paragraph, start, end):
    at = 0
    for run in _runs(paragraph):
        length = len(run.text)
        if length and at < end and at + length > start:
            yield run
        at += length


def _highlight(run):
    if run.font.highlight_color is not None:
        return str(run.font.highlight_color).split(" (")[0]
    rpr = run._r.rPr
    shd = rpr.find(W + "shd") if rpr is not None else None
    return shd.get(W + "fill").upper() if shd is not None and shd.get(W + "fill") else None


def _has_list(paragraph):
    def num_id(ppr):
        numpr = ppr.find(W + "numPr") if ppr is not None else None
        if numpr is None:
            return None
        nid = numpr.find(W + "numId")
        return nid.get(W + "val") if nid is not None else None
    own = num_id(paragraph._p.pPr)
    if own is not None:
        return own != "0"
    style = paragraph.style
    while style is not None:
        found = num_id(style.element.pPr)
        if found is not None:
            return found != "0"
        style = style.base_style
    return False


def _section_cols(paragraph):
    """w:cols/@w:num of the section the paragraph is in: the first section
    mark at or after it (a content control's paragraphs included), else the
    body's."""
    body = paragraph._p
    while body.getparent() is not None and body.getparent().tag != W + "body":
        body = body.getparent()
    sect = None
    marks = [p for p in body.iter(W + "p")]
    start = marks.index(paragraph._p) if paragraph._p in marks else 0
    for p in marks[start:]:
        sect = p.find(W + "pPr/" + W + "sectPr")
        if sect is not None:
            break
    node = body.getnext()
    while sect is None and node is not None:
        for p in node.iter(W + "p"):
            sect = p.find(W + "pPr/" + W + "sectPr")
            if sect is not None:
                break
        if node.tag == W + "sectPr":
            sect = node
        node = node.getnext()
    cols = sect.find(W + "cols") if sect is not None else None
    return int(cols.get(W + "num", "1")) if cols is not None else 1


def _effective(paragraph, name):
    value = getattr(paragraph.paragraph_format, name)
    if value is None:
        value = _style_value(paragraph.style, lambda s: getattr(s.paragraph_format, name))
    return value


def check(record):
    """The faults of one saved file (and the second document its script
    pasted into) against its script, as strings."""
    import docx
    where = "%s seed %d" % (record["file"].rsplit("/", 1)[-1], record["seed"])
    try:
        source = len(_body_paragraphs(docx.Document(record["file"])))
    except Exception as error:  # noqa: BLE001 - the corpus file python-docx refuses
        return ["%s: python-docx cannot read the source: %s" % (where, error)]
    faults = _check_file(where, record["out"], record, source + record["added"] - record["removed"])
    if record.get("second"):
        faults += _check_file(where + " (second)", record["second"]["out"], record["second"], None)
    return faults


def _check_file(where, path, expected, count):
    """expected: its "runs" and "paras", and either "sequence" (the
    paragraphs the script knows, in order among the others; count is how
    many paragraphs the body holds) or "texts" (all of its paragraphs)."""
    import docx
    faults = []
    try:
        doc = docx.Document(path)
    except Exception as error:  # python-docx refusing the file is the fault
        return ["%s: python-docx cannot read it: %s" % (where, error)]
    texts = [_text(p) for p in _body_paragraphs(doc)]
    if "texts" in expected:
        if texts != expected["texts"]:
            faults.append("%s: the paragraphs are %r, the script pasted %r" % (
                where, [t[:30] for t in texts], [t[:30] for t in expected["texts"]]))
    else:
        if len(texts) != count:
            faults.append("%s: %d body paragraphs, the script left %d" % (where, len(texts), count))
        at = 0
        for text in expected["sequence"]:
            while at < len(texts) and texts[at] != text:
                at += 1
            if at == len(texts):
                faults.append("%s: paragraph %r is not where the script left it" % (where, text[:40]))
                break
            at += 1
    for item in expected["runs"]:
        paragraph = _paragraph(doc, item["text"], item["ordinal"])
        if paragraph is None:
            faults.append("%s: paragraph %r not found" % (where, item["text"][:40]))
            continue
        runs = list(_runs_over(paragraph, item["start"], item["end"]))
        if not runs:
            faults.append("%s: no runs over %d-%d of %r" % (where, item["start"], item["end"], item["text"][:40]))
        for run in runs:
            for name, want in item["attrs"].items():
                if name in ("bold", "italic", "underline"):
                    got = _toggle(run, paragraph, name)
                elif name == "size":
                    got = run.font.size.pt if run.font.size is not None else None
                elif name == "name":
                    got = run.font.name
                elif name == "color":
                    got = str(run.font.color.rgb) if run.font.color and run.font.color.type is not None else None
                else:
                    got = _highlight(run)
                    if got == HIGHLIGHTS.get(want):
                        got = want
                if got != want:
                    faults.append("%s: %s of %r (%d-%d) is %r, the script set %r" % (
                        where, name, run.text[:30], item["start"], item["end"], got, want))
    for item in expected["paras"]:
        paragraph = _paragraph(doc, item["text"], item["ordinal"])
        if paragraph is None:
            faults.append("%s: paragraph %r not found" % (where, item["text"][:40]))
            continue
        for name, want in item["attrs"].items():
            if name == "alignment":
                value = _effective(paragraph, "alignment")
                got = int(value) if value is not None else 0
                ok = got == want
            elif name in ("space_before", "space_after"):
                value = _effective(paragraph, name)
                got = value.pt if value is not None else 0.0
                ok = abs(got - want) < 0.05
            elif name == "left_indent":
                value = _effective(paragraph, name)
                got = value.inches if value is not None else 0.0
                ok = abs(got - want) < 0.01
            elif name == "line_spacing":
                got = _effective(paragraph, name)
                ok = isinstance(got, float) and abs(got - want) < 0.01 or (want == 1 and got is None)
            elif name == "list":
                got = _has_list(paragraph)
                ok = got == want
            else:
                got = _section_cols(paragraph)
                ok = got == int(want)
            if not ok:
                faults.append("%s: %s of paragraph %r is %r, the script set %r" % (
                    where, name, item["text"][:30], got, want))
    return faults

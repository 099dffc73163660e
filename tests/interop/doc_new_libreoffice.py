"""New DOC files from word-processing documents, read by other programs.

Every plain corpus DOCX that kelmo opens is written as DOC (`kelmo convert
X.docx OUT.doc`), and new documents are made with `kelmo edit --new doc`.
Checked, per file:
- kelmo reads OUT back with the text of X (`kelmo text`), and saving OUT
  again (`kelmo convert OUT.doc AGAIN.doc`) gives the same bytes;
- LibreOffice opens OUT (one soffice call converts every OUT to DOCX) and
  its body paragraphs equal `kelmo text X` (the rules of "DOC opens");
- antiword reads OUT;
- in LibreOffice's DOCX export, read with python-docx: each body
  paragraph's alignment, indents and spacing and each character's bold,
  italic, underline, size, font and colour equal the model's resolved
  values (`kelmo dump X tree`); the table cells' texts equal X's; the
  inline pictures are as many, with the same bytes; w:numPr lies on
  exactly X's list paragraphs, at their levels.
The reading checks fail the run; the formatting, table, picture and list
comparisons print their rate with each file that differs.

Usage: doc_new_libreoffice.py KELMO CORPUS_DIR WORKDIR
"""

import hashlib
import os
import re
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "readers"))
import corpus_manifest  # noqa: E402
import kelmo_check as kc  # noqa: E402
import doc_text_libreoffice as dt  # noqa: E402
import docx  # noqa: E402
import libreoffice  # noqa: E402
from lxml import etree  # noqa: E402

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
# Where a reading of OUT differs for a reason outside the new file, by X.
KNOWN = {
    "poi/document/FieldCodes.docx": "LibreOffice computes the AUTHOR and CREATEDATE fields afresh from the file's "
                                    "properties, which hold no author or date",
    # A GIF has no picture form in a DOC's store and the engine holds no
    # converter: the save refuses, naming the picture record.
    "poi/openxml4j/TestPackageCommon.docx": "its picture is a GIF",
    "poi/openxml4j/TestPackageThumbnail.docx": "its picture is a GIF",
    "poi/document/form_footnotes.docx": "the model's text view leaves out its symbol characters, which the DOC text "
                                        "holds as characters",
    # kelmo text gives a text box's lines after its anchor; a new DOC is
    # written without floating shapes, so its text has none.
    "poi/document/60316.docx": "its text boxes are floating shapes, which a new DOC leaves out",
}
# X may be a hostile file: its XML is read without entities, leniently.
PARSER = etree.XMLParser(recover=True, resolve_entities=False, no_network=True)
# Files above this size cost the suite more than they add.
MAX_BYTES = 400000
ALIGNMENTS = {None: "left", 0: "left", 1: "center", 2: "right", 3: "justify"}

TREE_LINE = re.compile(r'^(\s*)(\S+) (\d+) (\d+) (\d+)(?: "((?:[^"\\]|\\.)*)")?\s*(.*)$')
VALUE = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')


def unquote(text):
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "r": "\r", "t": "\t"}.get(m.group(1), m.group(1)), text)


def tree_paragraphs(tree):
    """The body paragraphs of a `dump tree` (those right under a section):
    their values and their characters' (bold, italic, underline, size,
    font, colour)."""
    out = []
    current = None
    for line in tree.split("\n"):
        m = TREE_LINE.match(line)
        if not m:
            continue
        depth, kind = len(m.group(1)) // 2, m.group(2)
        values = {k: v.strip('"') for k, v in VALUE.findall(m.group(7) or "")}
        if kind == "Paragraph1":
            current = {"values": values, "chars": []} if depth == 2 else None
            if current is not None:
                out.append(current)
        elif kind == "TextRun" and current is not None and depth == 3:
            text = unquote(m.group(6) or "")
            props = (values.get("b") == "1", values.get("i") == "1", values.get("u", "0") != "0",
                     float(values["sz"]) if "sz" in values else None, values.get("font"),
                     colour(values.get("color")))
            current["chars"] += [props] * len(text)
    return out


def colour(rgba):
    """RRGGBB of a model colour (RGBA), None for automatic black."""
    if not rgba or rgba.upper() in ("000000FF", "00000000"):
        return None
    return rgba[:6].upper()


def style_chain(style):
    while style is not None:
        yield style
        style = style.base_style


def effective(run, paragraph, defaults, attribute):
    """A run property as a reader resolves it: the run, its character style,
    the paragraph style and their bases, then the document defaults."""
    value = attribute(run.font)
    if value is not None:
        return value
    for style in list(style_chain(run.style)) + list(style_chain(paragraph.style)):
        value = attribute(style.font)
        if value is not None:
            return value
    return defaults.get(attribute)


def docx_defaults(document):
    """The document defaults' size and font (rPrDefault)."""
    out = {}
    element = document.styles.element.find("{%s}docDefaults/{%s}rPrDefault/{%s}rPr" % (W, W, W))
    if element is not None:
        sz = element.find("{%s}sz" % W)
        fonts = element.find("{%s}rFonts" % W)
        out["sz"] = int(sz.get("{%s}val" % W)) / 2 if sz is not None else None
        out["font"] = fonts.get("{%s}ascii" % W) if fonts is not None else None
    return out


def docx_paragraph_chars(path):
    """Body paragraphs of a DOCX: text, values and each character's
    resolved (bold, italic, underline, size, font, colour)."""
    document = docx.Document(path)
    defaults = docx_defaults(document)
    out = []
    for p in document.paragraphs:
        chars = []
        for r in p.runs:
            bold = effective(r, p, {}, lambda f: f.bold)
            italic = effective(r, p, {}, lambda f: f.italic)
            underline = effective(r, p, {}, lambda f: f.underline)
            size = effective(r, p, {}, lambda f: f.size)
            font = effective(r, p, {}, lambda f: f.name)
            rgb = effective(r, p, {}, lambda f: f.color.rgb if f.color is not None and f.color.type is not None else None)
            props = (bool(bold), bool(italic), bool(underline) and underline is not False,
                     size.pt if size is not None else defaults.get("sz"), font or defaults.get("font"),
                     str(rgb).upper() if rgb is not None and str(rgb) != "000000" else None)
            chars += [props] * len(r.text)
        fmt = None
        for style in [None] + list(style_chain(p.style)):
            pf = p.paragraph_format if style is None else style.paragraph_format
            fmt = fmt or {}
            for key, get in (("align", lambda f: f.alignment), ("left", lambda f: f.left_indent),
                             ("right", lambda f: f.right_indent), ("first", lambda f: f.first_line_indent),
                             ("before", lambda f: f.space_before), ("after", lambda f: f.space_after)):
                if key not in fmt and get(pf) is not None:
                    fmt[key] = get(pf)
        out.append({"text": p.text, "chars": chars, "values": fmt})
    return out


def inches(length):
    return length.inches if length is not None else 0.0


def paragraph_faults(model, theirs):
    """What differs between a model paragraph and LibreOffice's reading."""
    faults = []
    mv, tv = model["values"], theirs["values"]
    align = tv.get("align")
    align = ALIGNMENTS.get(int(align) if align is not None else None, str(align))
    if mv.get("align", "left") != align and not (mv.get("align") == "distribute" and align == "justify"):
        faults.append("align %s/%s" % (mv.get("align", "left"), align))
    for key in ("left", "right", "first", "before", "after"):
        ours = float(mv.get(key, "0"))
        if abs(ours - inches(tv.get(key))) > 0.01:
            faults.append("%s %.3f/%.3f" % (key, ours, inches(tv.get(key))))
    a, b = model["chars"], theirs["chars"]
    for i, (x, y) in enumerate(zip(a, b)):
        x = (x[0], x[1], x[2], x[3], (x[4] or "").lower(), x[5])
        y = (y[0], y[1], y[2], y[3], (y[4] or "").lower(), y[5])
        if x != y and not (x[3] is None or y[3] is None) and x[:3] + x[3:] != y:
            names = ("bold", "italic", "underline", "size", "font", "colour")
            which = [names[k] for k in range(6) if x[k] != y[k] and not (k == 3 and (x[k] is None or y[k] is None))
                     and not (k == 4 and not x[k])]
            if which:
                faults.append("char %d: %s %r/%r" % (i, ",".join(which), x, y))
                break
    return faults


def list_levels(path):
    """Per body paragraph the list level its w:numPr gives (directly or
    through its style), or None."""
    with zipfile.ZipFile(path) as package:
        body = etree.fromstring(package.read("word/document.xml"), PARSER).find("{%s}body" % W)
        styles = etree.fromstring(package.read("word/styles.xml"), PARSER) if "word/styles.xml" in package.namelist() \
            else None
    styled = {}
    if styles is not None:
        for s in styles.iter("{%s}style" % W):
            num = s.find("{%s}pPr/{%s}numPr" % (W, W))
            if num is not None and num.find("{%s}numId" % W) is not None \
                    and num.find("{%s}numId" % W).get("{%s}val" % W) != "0":
                styled[s.get("{%s}styleId" % W)] = 0
    out = []
    for p in body.findall("{%s}p" % W):
        num = p.find("{%s}pPr/{%s}numPr" % (W, W))
        level = None
        if num is not None:
            ident = num.find("{%s}numId" % W)
            ilvl = num.find("{%s}ilvl" % W)
            if ident is not None and ident.get("{%s}val" % W) != "0":
                level = int(ilvl.get("{%s}val" % W)) if ilvl is not None else 0
        else:
            style = p.find("{%s}pPr/{%s}pStyle" % (W, W))
            if style is not None and style.get("{%s}val" % W) in styled:
                level = 0
        out.append(level)
    return out


def picture_hashes(path):
    """The bytes (hashed) of every inline picture a DOCX's body shows."""
    with zipfile.ZipFile(path) as package:
        root = etree.fromstring(package.read("word/document.xml"), PARSER)
        rels = etree.fromstring(package.read("word/_rels/document.xml.rels"), PARSER)
        targets = {r.get("Id"): r.get("Target") for r in rels}
        out = []
        for inline in root.iter("{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}inline"):
            for blip in inline.iter("{%s}blip" % A):
                target = targets.get(blip.get("{%s}embed" % R))
                if target:
                    name = "word/" + target if not target.startswith("/") else target[1:]
                    if name in package.namelist():
                        out.append(hashlib.sha1(package.read(name)).hexdigest())
    return sorted(out)


def style_names(path):
    """Each body paragraph's style name, case folded (readers spell the
    built-in names differently); None without one."""
    return [p.style.name.casefold() if p.style is not None else None for p in docx.Document(path).paragraphs]


def table_texts(path):
    document = docx.Document(path)
    return [[[cell.text.strip() for cell in row.cells] for row in table.rows] for table in document.tables]


def lines(result):
    """kelmo text's lines; a line break inside a paragraph (U+2028 in a
    DOCX's text, character 11 in a DOC's) as the new line a DOC's text
    shows for it."""
    if result.returncode != 0:
        return None
    return result.stdout.decode("utf-8", "replace").replace("\u2028", "\n").split("\n")[:-1]


def main():
    kelmo, corpus, work = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(work, exist_ok=True)
    rows = [r for r in corpus_manifest.rows(corpus) if r["format"] == "docx" and r["encrypted"] != "yes"
            and os.path.getsize(os.path.join(corpus, r["path"])) <= MAX_BYTES]
    paths = [os.path.join(corpus, r["path"]) for r in rows]
    outs = [os.path.join(work, "out%d.doc" % i) for i in range(len(rows))]
    first = kc.batch(kelmo, [job for path, out in zip(paths, outs)
                             for job in (["text", path], ["dump", path, "tree"], ["convert", path, out])])
    failures, opened = [], []
    for i, row in enumerate(rows):
        text, tree, made = first[3 * i], first[3 * i + 1], first[3 * i + 2]
        if text.returncode != 0:
            continue  # the DOCX reader does not open it: not a new DOC's to show
        if made.returncode != 0:
            failures.append((row["path"], "not converted: " + made.stderr.decode("utf-8", "replace").strip()[-200:]))
            continue
        opened.append((i, row, lines(text), tree.stdout.decode("utf-8", "replace")))
    # The new-document sessions.
    sessions = [
        ("new-a4", [], ["-e", 'insert 0:0 "A new Kelmo paragraph"', "-e", 'insert 0:5 "\\r"',
                        "-e", 'insert 1:0 "caf\u00e9 "']),
        ("new-letter", ["--paper", "letter"], ["-e", 'insert 0:0 "Letter page"', "-e", "delete 0:0 2",
                                               "-e", 'insert 0:0 "Le"', "-e", "insert 0:3 x", "-e", "undo"]),
    ]
    jobs = [["edit", "--new", "doc"] + paper + ["-o", os.path.join(work, name + ".doc")] + ops
            for name, paper, ops in sessions]
    for (name, _, _), result in zip(sessions, kc.batch(kelmo, jobs)):
        if result.returncode != 0:
            failures.append((name, "edit --new doc failed: " + result.stderr.decode("utf-8", "replace")[-200:]))
    news = [(name, os.path.join(work, name + ".doc")) for name, _, _ in sessions
            if os.path.exists(os.path.join(work, name + ".doc"))]
    again = [os.path.join(work, "again%d.doc" % i) for i, _, _, _ in opened]
    second = kc.batch(kelmo, [job for (i, _, _, _), a in zip(opened, again)
                              for job in (["text", outs[i]], ["dump", outs[i], "glyphs"], ["convert", outs[i], a])]
                      + [job for _, path in news for job in (["text", path], ["dump", path, "glyphs"])])
    glyphs = {}
    for k, ((i, row, text, _), a) in enumerate(zip(opened, again)):
        back, glyph, resaved = second[3 * k], second[3 * k + 1], second[3 * k + 2]
        if lines(back) != text:
            a_lines, b_lines = text, lines(back) or []
            line = next((x + " | " + y for x, y in zip(a_lines, b_lines) if x != y),
                        "lengths %d/%d" % (len(a_lines), len(b_lines)))
            failures.append((row["path"], "OUT reads back otherwise: " + line[:200]))
        glyphs[outs[i]] = glyph.stdout.decode("utf-8", "replace")
        if resaved.returncode != 0:
            failures.append((row["path"], "OUT not saved again: " + resaved.stderr.decode("utf-8", "replace")[-200:]))
        elif open(outs[i], "rb").read() != open(a, "rb").read():
            failures.append((row["path"], "saving OUT again gives other bytes"))
    base = 3 * len(opened)
    new_texts = {}
    for k, (name, path) in enumerate(news):
        new_texts[path] = lines(second[base + 2 * k])
        glyphs[path] = second[base + 2 * k + 1].stdout.decode("utf-8", "replace")
    for name, path in news:
        print("%s: kelmo reads %r" % (name, new_texts[path]))
    # antiword reads every OUT.
    for i, row, text, _ in opened:
        shown = subprocess.run(["antiword", outs[i]], capture_output=True, timeout=60)
        words = set(re.findall(r"\w{3,}", " ".join(text)))
        got = set(re.findall(r"\w{3,}", shown.stdout.decode("utf-8", "replace")))
        if shown.returncode != 0 or (words and not words & got):
            failures.append((row["path"], "antiword does not read OUT: " + shown.stderr.decode("utf-8", "replace")[-200:]))
    converted = libreoffice.convert([outs[i] for i, _, _, _ in opened] + [p for _, p in news]
                                    + [paths[i] for i, _, _, _ in opened], "docx", os.path.join(work, "lo"),
                                    missing_ok=True)
    formatted, tables, pictures, lists, styles = [], [], [], [], []
    for name, path in [(row["path"], outs[i]) for i, row, _, _ in opened] + news:
        out_docx = converted.get(path)
        if not out_docx or not os.path.exists(out_docx):
            failures.append((name, "LibreOffice did not open OUT"))
            continue
        ours = dt.normalise(dt.main_story(glyphs[path]))
        theirs = dt.normalise(dt.libreoffice_paragraphs(out_docx))
        if ours != theirs:
            line = next((a + " | " + b for a, b in zip(ours, theirs) if a != b), "lengths %d/%d" % (len(ours), len(theirs)))
            failures.append((name, "LibreOffice reads OUT otherwise: " + line[:200]))
    for name, path in news:
        if converted.get(path) and name == "new-letter":
            with zipfile.ZipFile(converted[path]) as package:
                size = etree.fromstring(package.read("word/document.xml"), PARSER).find(".//{%s}pgSz" % W)
            if size is None or size.get("{%s}w" % W) != "12240":
                failures.append((name, "LibreOffice does not read a Letter page"))
    for i, row, text, tree in opened:
        out_docx, x_docx = converted.get(outs[i]), converted.get(paths[i])
        if not out_docx or not os.path.exists(out_docx):
            continue
        model = tree_paragraphs(tree)
        theirs = docx_paragraph_chars(out_docx)
        faults = []
        for m, t in zip(model, theirs):
            faults += paragraph_faults(m, t)
            if faults:
                break
        if len(model) != len(theirs):
            faults.append("%d/%d body paragraphs" % (len(model), len(theirs)))
        if faults:
            formatted.append((row["path"], "; ".join(faults)[:240]))
        x = paths[i]
        try:
            table_texts(x), picture_hashes(x), list_levels(x), style_names(x)
        except Exception as error:  # noqa: BLE001 - X's own damage
            print("note: %s: python-docx or lxml cannot read X (%s); not compared" % (row["path"], error))
            continue
        if table_texts(x) != table_texts(out_docx):
            tables.append((row["path"], "tables %r / %r" % (table_texts(x)[:1], table_texts(out_docx)[:1])))
        if picture_hashes(x) != picture_hashes(out_docx):
            pictures.append((row["path"], "inline pictures %d/%d" % (len(picture_hashes(x)), len(picture_hashes(out_docx)))))
        named_x, named_out = style_names(x), style_names(out_docx)
        if named_x != named_out:
            first = next(((a, b) for a, b in zip(named_x, named_out) if a != b), (len(named_x), len(named_out)))
            styles.append((row["path"], "paragraph styles %r / %r" % first))
        if list_levels(x) != list_levels(out_docx):
            a, b = list_levels(x), list_levels(out_docx)
            lists.append((row["path"], "list paragraphs %d/%d" % (sum(v is not None for v in a),
                                                                  sum(v is not None for v in b))))
    total = len(opened)
    for label, found in (("formatting", formatted), ("tables", tables), ("pictures", pictures), ("lists", lists),
                         ("paragraph style names", styles)):
        for name, why in found:
            print("%s %s: %s" % (label, name, why))
        print("%s equal to X's: %d of %d converted files" % (label, total - len(found), total))
    unexpected = []
    for name, why in failures:
        if name in KNOWN:
            print("known %s: %s (%s)" % (name, KNOWN[name], why))
        else:
            unexpected.append(name)
            print("FAIL %s: %s" % (name, why))
    print("new DOC files read as X by kelmo, LibreOffice and antiword: %d of %d converted files, %d sessions"
          % (total - len({n for n, _ in failures if not n.startswith("new-")}), total, len(news)))
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())

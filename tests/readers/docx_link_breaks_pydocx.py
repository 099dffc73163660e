# kelmo-check
"""Paragraph breaks typed inside links, read back by python-docx and lxml.

python-docx writes a document whose paragraphs each hold one link over
"linktext" between "Before " and " after.": a w:hyperlink to a URL, one to a
bookmark, a complex HYPERLINK field and a simple one; a fifth paragraph
holds a simple AUTHOR field, which is no link. `kelmo edit` types a break
at the link's start, inside it, between two of its runs and at its end.
python-docx reads the saved paragraphs (their w:t text, links' too):
every character is there, in order, the break where it was typed (after
the AUTHOR field when typed inside it: it stays whole). lxml walks each paragraph: each link, of its own kind and target,
covers exactly the link text that paragraph holds, and every complex field
ends in the paragraph it begins in.
"""

import kelmo_check as kc
kc.need_modules('docx', 'lxml')
import os
import sys

import docx
from docx.oxml import parse_xml
from docx.oxml.ns import qn

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
URL = "http://example.com/"
LINK_RUNS = '<w:r><w:t>link</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>text</w:t></w:r>'
AROUND = ('<w:p {ns}><w:r><w:t xml:space="preserve">Before </w:t></w:r>{inside}'
          '<w:r><w:t xml:space="preserve"> after.</w:t></w:r></w:p>')


def build(path):
    document = docx.Document()
    rid = document.part.relate_to(URL, docx.opc.constants.RELATIONSHIP_TYPE.HYPERLINK, is_external=True)
    insides = {
        "url": f'<w:hyperlink r:id="{rid}">{LINK_RUNS}</w:hyperlink>',
        "bookmark": f'<w:hyperlink w:anchor="mark">{LINK_RUNS}</w:hyperlink>',
        "complex": ('<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
                    f'<w:r><w:instrText xml:space="preserve"> HYPERLINK "{URL}" </w:instrText></w:r>'
                    f'<w:r><w:fldChar w:fldCharType="separate"/></w:r>{LINK_RUNS}'
                    '<w:r><w:fldChar w:fldCharType="end"/></w:r>'),
        "simple": f'<w:fldSimple w:instr=" HYPERLINK &quot;{URL}&quot; ">{LINK_RUNS}</w:fldSimple>',
        "author": f'<w:fldSimple w:instr=" AUTHOR ">{LINK_RUNS}</w:fldSimple>',
    }
    body = document.element.body
    for inside in insides.values():
        body.insert(len(body) - 1, parse_xml(AROUND.format(ns=f"{W} {R}", inside=inside)))
    body.insert(len(body) - 1, parse_xml(f'<w:p {W}><w:bookmarkStart w:id="0" w:name="mark"/>'
                                         '<w:r><w:t>Mark.</w:t></w:r><w:bookmarkEnd w:id="0"/></w:p>'))
    document.save(path)
    return list(insides)


def links_of(paragraph, rels):
    """Each link of the paragraph as (kind, target, text), in order."""
    found = []
    open_fields = []
    for node in paragraph.iter():
        if node.tag == qn("w:hyperlink"):
            rid = node.get(qn("r:id"))
            target = rels[rid].target_ref if rid else "#" + (node.get(qn("w:anchor")) or "")
            text = "".join(t.text or "" for t in node.iter(qn("w:t")))
            found.append(("hyperlink", target, text))
        elif node.tag == qn("w:fldSimple"):
            words = (node.get(qn("w:instr")) or "").split()
            if words and words[0].upper() == "HYPERLINK":
                text = "".join(t.text or "" for t in node.iter(qn("w:t")))
                found.append(("simple", words[1].strip('"'), text))
        elif node.tag == qn("w:fldChar"):
            kind = node.get(qn("w:fldCharType"))
            if kind == "begin":
                open_fields.append({"instr": "", "text": "", "result": False})
            elif kind == "separate" and open_fields:
                open_fields[-1]["result"] = True
            elif kind == "end" and open_fields:
                field = open_fields.pop()
                words = field["instr"].split()
                if words and words[0].upper() == "HYPERLINK":
                    found.append(("complex", words[1].strip('"'), field["text"]))
        elif node.tag == qn("w:instrText") and open_fields and not open_fields[-1]["result"]:
            open_fields[-1]["instr"] += node.text or ""
        elif node.tag == qn("w:t") and open_fields and open_fields[-1]["result"]:
            open_fields[-1]["text"] += node.text or ""
    if open_fields:
        found.append(("unclosed field", "", ""))
    return found


def main():
    folder = kc.scratch_dir()
    source = os.path.join(folder, "links.docx")
    kinds = build(source)
    expected_kind = {"url": ("hyperlink", URL), "bookmark": ("hyperlink", "#mark"),
                     "complex": ("complex", URL), "simple": ("simple", URL)}
    # Offsets in "Before linktext after.": the link covers 7 to 15.
    breaks = {"at the start": 7, "inside a run": 9, "between its runs": 11, "at the end": 15}
    compared = 0
    failures = []
    for index, kind in enumerate(kinds):
        for where, offset in breaks.items():
            name = f"{kind} link, a break {where}"
            out = os.path.join(folder, f"{kind}-{offset}.docx")
            run = kc.run_kelmo("edit", source, "-e", f'insert {index}:{offset} "\\r"', "-o", out, text=True)
            compared += 1
            if run.returncode != 0:
                failures.append(f"{name}: kelmo exit {run.returncode}: {run.stderr.strip()}")
                continue
            saved = docx.Document(out)
            texts = ["".join(t.text or "" for t in p._p.iter(qn("w:t"))) for p in saved.paragraphs]
            # A field that is no link keeps its text whole, a break inside
            # it after it.
            cut = 15 if kind == "author" and offset > 7 else offset
            line = "Before linktext after."
            want = [line] * len(kinds)
            want[index:index + 1] = [line[:cut], line[cut:]]
            want.append("Mark.")
            if texts != want:
                failures.append(f"{name}: paragraphs {texts}, expected {want}")
                continue
            if kind == "author":
                continue
            rels = saved.part.rels
            got = [links_of(saved.paragraphs[i]._p, rels) for i in (index, index + 1)]
            link_kind, target = expected_kind[kind]
            first, second = line[7:min(15, offset)], line[max(7, offset):15]
            want_links = [[(link_kind, target, text)] if text else [] for text in (first, second)]
            if got != want_links:
                failures.append(f"{name}: links {got}, expected {want_links}")
    for failure in failures:
        print("FAIL " + failure)
    kc.compared(compared, "breaks", len(failures))
    return 0


sys.exit(main())

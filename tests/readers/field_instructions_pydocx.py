# kelmo-check
"""Field instructions read by python-docx against kelmo's field types.

python-docx opens each file; every XML part of its package is searched for
complex fields (w:fldChar begin, w:instrText runs, separate or end, nested
fields kept apart) and simple fields (w:fldSimple w:instr). Each instruction
text's first word names the type: HYPERLINK hyperlink, TOC toc, PAGEREF
pageref, PAGE page, REF ref, NUMPAGES numpages, SECTIONPAGES sectionpages,
any other word other. HYPERLINK's quoted target
is its URL and PAGEREF's second word its bookmark. A few instruction texts
in the forms Word writes are checked beside the corpus's.
"""

import kelmo_check as kc
kc.need_modules('docx')
import subprocess
import sys

import docx
from docx.oxml.ns import qn

FILES = ["poi/document/FieldCodes.docx", "generated/gen-docx-pydocx-sections.docx"]
WRITTEN_FORMS = [
    ' HYPERLINK "http://example.com/path?q=1" ',
    ' HYPERLINK \\l "_Toc123" ',
    ' PAGEREF _Toc123 \\h ',
    ' REF _Ref42 \\h ',
    ' TOC \\o "1-3" \\h \\z \\u ',
    ' PAGE   \\* MERGEFORMAT ',
    ' NUMPAGES ',
    ' DATE \\@ "M/d/yyyy" ',
    ' hyperlink "lower" ',
]
KINDS = {"HYPERLINK": "hyperlink", "TOC": "toc", "PAGEREF": "pageref", "PAGE": "page", "REF": "ref", "NUMPAGES": "numpages",
         "SECTIONPAGES": "sectionpages"}


def instructions_of(path):
    document = docx.Document(path)
    found = []
    for part in document.part.package.iter_parts():
        element = getattr(part, "element", None)
        if element is None:
            element = getattr(part, "_element", None)
        if element is None:
            continue
        stack = []
        for node in element.iter():
            if node.tag == qn("w:fldSimple"):
                found.append(node.get(qn("w:instr")) or "")
            elif node.tag == qn("w:fldChar"):
                kind = node.get(qn("w:fldCharType"))
                if kind == "begin":
                    stack.append({"text": "", "done": False})
                elif kind == "separate" and stack and not stack[-1]["done"]:
                    stack[-1]["done"] = True
                    found.append(stack[-1]["text"])
                elif kind == "end" and stack:
                    field = stack.pop()
                    if not field["done"]:
                        found.append(field["text"])
            elif node.tag == qn("w:instrText") and stack and not stack[-1]["done"]:
                stack[-1]["text"] += node.text or ""
    return found


def expected_line(text):
    words = text.split()
    kind = KINDS.get(words[0].upper(), "other") if words else "other"
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    line = f'kind={kind} instructions="{escaped}"'
    if kind == "hyperlink":
        target = text.strip()[10:]
        if len(target) >= 2 and target[0] == '"' and target[-1] == '"':
            target = target[1:-1]
        line += ' url="' + target.replace("\\", "\\\\").replace('"', '\\"') + '"'
    if kind == "pageref" and len(words) > 1:
        line += f' bookmark="{words[1]}"'
    return line


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    texts = []
    for name in FILES:
        found = instructions_of(f"{corpus}/{name}")
        if not found:
            print(f"FAIL {name}: python-docx found no field instructions")
            return 1
        texts += found
    texts += WRITTEN_FORMS
    run = subprocess.run([kelmo, "dump", "--new", "docx", "field", *texts], capture_output=True, text=True)
    if run.returncode != 0:
        print(f"FAIL kelmo exit {run.returncode}: {run.stderr.strip()}")
        return 1
    lines = run.stdout.split("\n")[:-1]
    if len(lines) != len(texts):
        print(f"FAIL kelmo printed {len(lines)} lines for {len(texts)} instructions")
        return 1
    failures = 0
    for text, line in zip(texts, lines):
        want = expected_line(text)
        if line != want:
            failures += 1
            print(f"FAIL {text!r}: kelmo {line!r}, expected {want!r}")
    kc.compared(len(texts), "instructions", failures)
    return 0


sys.exit(main())

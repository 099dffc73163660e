"""LibreOffice's reading of the DOCX the plain-text model writes after the
view's formatting commands (the first lines of the GPL-3 text: "GNU" bold;
"GENERAL" italic, underlined, 20 points and red; the title centred, the
version line right-aligned, the copyright line numbered): its ODT export
keeps the paragraphs' text in order with those alignments and a list
around the numbered one, and gives the spans fo:font-weight bold,
fo:font-style italic, style:text-underline-style solid, fo:color #ff0000
and fo:font-size 20pt; the words after them stay plain.

Usage: plaintext_format_libreoffice.py DOCX WORKDIR"""

import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import libreoffice  # noqa: E402
from lxml import etree  # noqa: E402

OFFICE = "urn:oasis:names:tc:opendocument:xmlns:office:1.0"
TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
STYLE = "urn:oasis:names:tc:opendocument:xmlns:style:1.0"
FO = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"


def q(ns, local):
    return "{%s}%s" % (ns, local)


def main():
    docx, work = sys.argv[1:3]
    out = os.path.join(work, "odt")
    os.makedirs(out, exist_ok=True)
    odt = libreoffice.convert([docx], "odt", out)[os.path.abspath(docx)]
    with zipfile.ZipFile(odt) as z:
        content = etree.fromstring(z.read("content.xml"))
        styles = etree.fromstring(z.read("styles.xml"))
    text_props, para_props, parents = {}, {}, {}
    for root in (styles, content):
        for st in root.iter(q(STYLE, "style")):
            name = st.get(q(STYLE, "name"))
            parents[name] = st.get(q(STYLE, "parent-style-name"))
            t = st.find(q(STYLE, "text-properties"))
            if t is not None:
                text_props[name] = dict(t.attrib)
            p = st.find(q(STYLE, "paragraph-properties"))
            if p is not None:
                para_props[name] = dict(p.attrib)

    def prop(table, name, key):
        seen = set()
        while name and name not in seen:
            seen.add(name)
            value = table.get(name, {}).get(key)
            if value is not None:
                return value
            name = parents.get(name)
        return None

    failures = []
    body = content.find(q(OFFICE, "body")).find(q(OFFICE, "text"))
    paragraphs = []
    for p in body.iter(q(TEXT, "p")):
        in_list = any(a.tag == q(TEXT, "list-item") for a in p.iterancestors())
        paragraphs.append((p, "".join(p.itertext()), in_list))
    with open("/usr/share/common-licenses/GPL-3", encoding="utf-8") as f:
        lines = f.read().split("\n")[:6]
    texts = [t for _, t, _ in paragraphs]
    if [t.strip() for t in texts[:6]] != [line.strip() for line in lines]:
        failures.append("paragraphs: %r, want %r" % (texts[:6], lines))
    if len(paragraphs) < 4:
        print("FAIL: " + "; ".join(failures or ["too few paragraphs"]))
        return 1
    style = paragraphs[0][0].get(q(TEXT, "style-name"))
    if prop(para_props, style, q(FO, "text-align")) != "center":
        failures.append("the title is not centred: %r" % prop(para_props, style, q(FO, "text-align")))
    style = paragraphs[1][0].get(q(TEXT, "style-name"))
    if prop(para_props, style, q(FO, "text-align")) not in ("end", "right"):
        failures.append("the version line is not right-aligned")
    if not paragraphs[3][2]:
        failures.append("the copyright line is in no list")
    if paragraphs[1][2] or paragraphs[0][2]:
        failures.append("a paragraph not numbered is in a list")

    def span_props(word):
        for span in paragraphs[0][0].iter(q(TEXT, "span")):
            if "".join(span.itertext()).strip() == word:
                name = span.get(q(TEXT, "style-name"))
                return {key: prop(text_props, name, q(ns, key)) for ns, key in (
                    (FO, "font-weight"), (FO, "font-style"), (STYLE, "text-underline-style"), (FO, "color"),
                    (FO, "font-size"))}
        return None

    gnu = span_props("GNU")
    if not gnu or gnu["font-weight"] != "bold" or gnu["font-style"] == "italic":
        failures.append("GNU: %r" % gnu)
    general = span_props("GENERAL")
    want = {"font-style": "italic", "text-underline-style": "solid", "color": "#ff0000", "font-size": "20pt"}
    if not general or any((general.get(k) or "").lower() != v for k, v in want.items()) or general["font-weight"] == "bold":
        failures.append("GENERAL: %r" % general)
    for failure in failures:
        print("FAIL: " + failure)
    print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

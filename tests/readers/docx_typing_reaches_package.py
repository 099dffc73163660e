# kelmo-check
"""Text kelmo edit types at the start of a document reaches the saved file
as an independent reader sees it, where the first paragraph starts with a
field (a complex one, a simple one) and where the body holds no paragraph
(nothing, section properties only): python-docx reads every paragraph's
runs, lxml every w:t of each body paragraph, and both show the typed text
in front of what was there. The corpus's FieldCodes.docx (found through
its manifest) is one more such file. Typing where nothing was typed before
and saving without an edit leave the file as it was."""
import kelmo_check as kc
kc.need_modules('docx', 'lxml')
import os
import zipfile

import docx
from lxml import etree

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
FIELD = ('<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> AUTHOR </w:instrText></w:r>'
         '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>Ann</w:t></w:r>'
         '<w:r><w:fldChar w:fldCharType="end"/></w:r><w:r><w:t xml:space="preserve"> wrote</w:t></w:r></w:p>')
SIMPLE = ('<w:p><w:fldSimple w:instr=" AUTHOR "><w:r><w:t>Ann</w:t></w:r></w:fldSimple>'
          '<w:r><w:t xml:space="preserve"> wrote</w:t></w:r></w:p>')
BODIES = {
    "complex field first": FIELD,
    "simple field first": SIMPLE,
    "empty body": "",
    "section properties only": '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/></w:sectPr>',
}


def package(path, body):
    kc.write_zip(path, {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.'
            'wordprocessingml.document.main+xml"/></Types>',
        "_rels/.rels":
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
            'officeDocument" Target="word/document.xml"/></Relationships>',
        "word/document.xml": '<w:document xmlns:w="%s"><w:body>%s</w:body></w:document>' % (W, body),
    }, deflated=True)


def texts(path):
    """Each body paragraph's text: every w:t under it (field results too),
    and python-docx's paragraph texts."""
    with zipfile.ZipFile(path) as z:
        root = etree.fromstring(z.read("word/document.xml"))
    body = root.find("{%s}body" % W)
    lxml_texts = ["".join(t.text or "" for t in p.iter("{%s}t" % W)) for p in body.findall("{%s}p" % W)]
    return lxml_texts, [p.text for p in docx.Document(path).paragraphs]


def main():
    corpus = kc.corpus()
    faults = kc.Faults()
    with kc.scratch() as work:
        sources = {}
        for name, body in BODIES.items():
            sources[name] = os.path.join(work, name.replace(" ", "-") + ".docx")
            package(sources[name], body)
        for row in kc.rows(corpus):
            if row["path"].endswith("/FieldCodes.docx"):
                sources["corpus " + row["path"]] = kc.file_path(corpus, row)
        faults.check(any(name.startswith("corpus ") for name in sources), "FieldCodes.docx is not in the manifest")
        jobs, outs = [], []
        for name, source in sources.items():
            out = os.path.join(work, "typed-%d.docx" % len(outs))
            untouched = os.path.join(work, "kept-%d.docx" % len(outs))
            jobs += [["edit", source, "-o", out, "-e", 'insert 0:0 "Typed "'], ["edit", source, "-o", untouched]]
            outs.append((name, source, out, untouched))
        results = kc.batch(kc.kelmo(), jobs)
        for index, (name, source, out, untouched) in enumerate(outs):
            typed, kept = results[2 * index], results[2 * index + 1]
            if not faults.check(typed.returncode == 0 and kept.returncode == 0,
                                "%s: edit gave %d, %d: %s" % (name, typed.returncode, kept.returncode,
                                                              (typed.stderr + kept.stderr).decode(errors="replace"))):
                continue
            before_lxml, before_docx = texts(source)
            after_lxml, after_docx = texts(out)
            want_lxml = ["Typed " + (before_lxml[0] if before_lxml else "")] + before_lxml[1:]
            faults.check(after_lxml == want_lxml, "%s: w:t texts %r, wanted %r" % (name, after_lxml, want_lxml))
            # python-docx reads a simple field's runs as no text of the paragraph.
            first = before_docx[0] if before_docx else ""
            faults.check(after_docx[:1] == ["Typed " + first] and after_docx[1:] == before_docx[1:],
                         "%s: python-docx reads %r after %r" % (name, after_docx, before_docx))
            with zipfile.ZipFile(source) as a, zipfile.ZipFile(untouched) as b:
                faults.check(a.read("word/document.xml") == b.read("word/document.xml"),
                             "%s: a save without an edit changed the main part" % name)
        faults.finish(len(outs), "documents typed into")


if __name__ == "__main__":
    main()

# kelmo-check
"""kelmo dump and kelmo text: --help answers 0, bad usage 2, and a file that
cannot be shown 1 with one line on stderr (a DOCX whose main part has no body,
a workbook, a missing file). What they print for a document is checked on
hand-built trees by the Document tests' golden files."""
import os

import kelmo_check as kc

work = kc.scratch_dir()


def package(name, part, main):
    """A minimal package whose main part is an empty element."""
    return kc.write_zip(os.path.join(work, name), {
        "[Content_Types].xml":
            '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            f'<Override PartName="/{part}" ContentType="{main}"/></Types>',
        "_rels/.rels":
            '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"'
            f' Target="{part}"/></Relationships>',
        part: '<?xml version="1.0"?><root/>',
    })


doc = package("doc.docx", "word/document.xml",
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml")
book = package("book.xlsx", "xl/workbook.xml",
               "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")
missing = os.path.join(work, "missing.docx")
CASES = [
    (0, ["dump", "--help"]),
    (0, ["text", "--help"]),
    (2, ["dump"]),
    (2, ["dump", "only-a-file"]),
    (2, ["dump", "a", "b", "c"]),
    (2, ["dump", "file.docx", "nosuchview"]),
    (2, ["text"]),
    (2, ["text", "--bogus", "file.docx"]),
    (2, ["text", "a.docx", "b.docx"]),
    (1, ["text", missing]),
    (1, ["dump", missing, "tree"]),
    (1, ["text", doc], "not a document with a body"),
    (1, ["dump", doc, "tree"]),
    (1, ["dump", doc, "lists"], "not a document with a body"),
    # A workbook package whose workbook part is no workbook.
    (1, ["text", "--json", book], "not a readable workbook"),
]
kc.compared(len(CASES), "command lines", kc.expect_statuses(CASES)[0])

# kelmo-check
"""XLSX edits land where a user expects.

A target without a sheet's name is the sheet the workbook shows: a
workbook made by openpyxl with its second sheet active takes `set A1`,
`clear`, `format` and `width` without a name on that sheet, as openpyxl
reads the result, and the first sheet stays as it was.

A workbook of the pre-release namespace (".../office/excel/2006/2", whose
shared strings are "sstItem" entries), built here, reads with its texts,
and a new text typed into a cell gets an entry of its own: the cell points
at it, the entries before it are untouched, and kelmo reads every text
back. The corpus's own pre-release workbooks (found through the manifest:
an XLSX whose workbook part uses that namespace) take the same edit."""
import kelmo_check as kc
kc.need_modules('openpyxl', 'lxml')
import os
import zipfile

import openpyxl
from lxml import etree

BETA = "http://schemas.microsoft.com/office/excel/2006/2"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def beta_workbook(path):
    kc.write_zip(path, {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.'
            'spreadsheetml.sheet.main+xml"/>'
            '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-'
            'officedocument.spreadsheetml.worksheet+xml"/>'
            '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-'
            'officedocument.spreadsheetml.sharedStrings+xml"/></Types>',
        "_rels/.rels":
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/></Relationships>' % REL,
        "xl/_rels/workbook.xml.rels":
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%s/worksheet" Target="worksheets/sheet1.xml"/>'
            '<Relationship Id="rId2" Type="%s/sharedStrings" Target="sharedStrings.xml"/></Relationships>'
            % (REL, REL),
        "xl/workbook.xml":
            '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Beta" sheetId="1" r:id="rId1"/></sheets>'
            '</workbook>' % (BETA, REL),
        "xl/worksheets/sheet1.xml":
            '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row>'
            '<row r="2"><c r="A2" t="s"><v>1</v></c></row></sheetData></worksheet>' % BETA,
        "xl/sharedStrings.xml":
            '<sst xmlns="%s" count="2" uniqueCount="2"><sstItem><t>alpha</t></sstItem>'
            '<sstItem><t>beta</t></sstItem></sst>' % BETA,
    })


def entries(path):
    """The shared strings' texts in entry order and the value each cell of
    the first sheet stores, by reference."""
    with zipfile.ZipFile(path) as z:
        sst = etree.fromstring(z.read("xl/sharedStrings.xml"))
        sheet = etree.fromstring(z.read("xl/worksheets/sheet1.xml"))
    ns = sst.nsmap.get(None)
    texts = ["".join(t.text or "" for t in item.iter("{%s}t" % ns)) for item in sst]
    cells = {c.get("r"): (c.get("t"), c.findtext("{%s}v" % ns)) for c in sheet.iter("{%s}c" % ns)}
    return texts, cells


def is_beta(path):
    try:
        with zipfile.ZipFile(path) as z:
            return BETA.encode() in z.read("xl/workbook.xml")[:2000]
    except (KeyError, zipfile.BadZipFile, OSError):
        return False


def active_sheet(faults, kelmo, work):
    source = os.path.join(work, "two-sheets.xlsx")
    book = openpyxl.Workbook()
    first = book.active
    first.title = "First"
    first["A1"] = "first"
    first["C3"] = "keep"
    second = book.create_sheet("Second")
    second["A1"] = "second"
    second["C3"] = "gone"
    book.active = 1
    book.save(source)
    out = os.path.join(work, "two-sheets-edited.xlsx")
    result = kc.run(kelmo, "edit", source, "-o", out, "-e", "set A1 5", "-e", "clear C3", "-e",
                    "format B2 bold=1", "-e", "width D 40")
    if not faults.check(result.returncode == 0, "active sheet: edit gave %d: %s"
                        % (result.returncode, result.stderr.decode(errors="replace"))):
        return
    edited = openpyxl.load_workbook(out)
    second = edited["Second"]
    faults.check(second["A1"].value == 5, "Second!A1 is %r, not 5" % second["A1"].value)
    faults.check(second["C3"].value is None, "Second!C3 is %r, not cleared" % second["C3"].value)
    faults.check(bool(second["B2"].font.b), "Second!B2 is not bold")
    parts = {}
    for label, path in (("source", source), ("edited", out)):
        with zipfile.ZipFile(path) as z:
            parts[label] = {name: z.read(name) for name in ("xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml")}
    columns = etree.fromstring(parts["edited"]["xl/worksheets/sheet2.xml"]).iter(
        "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}col")
    faults.check(any(c.get("min") == "4" and c.get("max") == "4" and c.get("customWidth") in ("1", "true")
                     for c in columns), "Second's column D takes no width")
    faults.check(parts["edited"]["xl/worksheets/sheet1.xml"] == parts["source"]["xl/worksheets/sheet1.xml"],
                 "the first sheet's part changed")


def new_strings(faults, kelmo, sources, work):
    jobs, outs = [], []
    for label, source in sources:
        out = os.path.join(work, "typed-%d.xlsx" % len(outs))
        jobs += [["text", source], ["edit", source, "-o", out, "-e", "set Z99 newly typed"], ["text", out]]
        outs.append((label, source, out))
    results = kc.batch(kelmo, jobs)
    for index, (label, source, out) in enumerate(outs):
        before, edited, after = results[3 * index:3 * index + 3]
        if not faults.check(edited.returncode == 0, "%s: edit gave %d: %s"
                            % (label, edited.returncode, edited.stderr.decode(errors="replace"))):
            continue
        texts, cells = entries(source)
        new_texts, new_cells = entries(out)
        faults.check(new_texts[:len(texts)] == texts and new_texts[len(texts):] == ["newly typed"],
                     "%s: entries %r after %r" % (label, new_texts, texts))
        faults.check(new_cells.get("Z99") == ("s", str(len(texts))),
                     "%s: Z99 stores %r, the new entry is %d" % (label, new_cells.get("Z99"), len(texts)))
        faults.check(all(new_cells.get(ref) == value for ref, value in cells.items()),
                     "%s: an old cell changed" % label)
        shown = before.stdout.decode("utf-8", "replace")
        for ref, (kind, value) in cells.items():
            if kind == "s":
                faults.check(texts[int(value)] in shown, "%s: text does not show %s's %r" % (label, ref,
                                                                                             texts[int(value)]))
        faults.check(after.stdout.decode("utf-8", "replace").count("newly typed") == 1,
                     "%s: the typed text is not read back once" % label)


def main():
    kelmo, corpus = kc.kelmo(), kc.corpus()
    faults = kc.Faults()
    with kc.scratch() as work:
        active_sheet(faults, kelmo, work)
        built = os.path.join(work, "beta.xlsx")
        beta_workbook(built)
        sources = [("built", built)]
        sources += [(path, full) for path, full in kc.files(corpus, "xlsx") if is_beta(full)]
        new_strings(faults, kelmo, sources, work)
        faults.finish(1 + len(sources), "workbooks edited")


if __name__ == "__main__":
    main()

"""Writes the seeds of fuzz_xlsx_structure: workbooks whose reference
holders are hostile to structural edits (a malformed calc chain, sqref lists
of many items, data-table and array ranges that do not parse, formulas with
unterminated strings and names and references past the sheet, pivot tables
without a location, note shapes without data, hyperlinks naming no
relationship, charts that do not parse, many comments). Run from fuzz/."""

import os, zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def package(path, sheets, workbook_extra="", names="", extra=None):
    types = ['<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>']
    wbrels = ['<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">']
    entries = {}
    sheet_elements = ""
    for i, (name, body) in enumerate(sheets, 1):
        types.append(f'<Override PartName="/xl/worksheets/sheet{i}.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>')
        wbrels.append(f'<Relationship Id="rId{i}" Type="{REL}/worksheet" Target="worksheets/sheet{i}.xml"/>')
        sheet_elements += f'<sheet name="{name}" sheetId="{i}" r:id="rId{i}"/>'
        entries[f"xl/worksheets/sheet{i}.xml"] = f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}">{body}</worksheet>'
    types.append("</Types>")
    wbrels.append("</Relationships>")
    entries["[Content_Types].xml"] = "".join(types)
    entries["_rels/.rels"] = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                              f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    entries["xl/_rels/workbook.xml.rels"] = "".join(wbrels)
    entries["xl/workbook.xml"] = (f'<workbook xmlns="{MAIN}" xmlns:r="{REL}">{workbook_extra}<sheets>{sheet_elements}</sheets>'
                                  f'{names}</workbook>')
    entries.update(extra or {})
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in entries.items():
            z.writestr(name, text)

out = "seeds/fuzz_xlsx_structure"
os.makedirs(out, exist_ok=True)


def rels(items):
    return ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + "".join(f'<Relationship Id="{i}" Type="{REL}/{t}" Target="{target}"/>' for i, t, target in items)
            + "</Relationships>")


cells = ('<sheetData><row r="1"><c r="A1"><f>"open+A1</f></c><c r="B1"><f>\'Q1 \'\'24\'!A1+\'open!B2</f></c>'
         '<c r="C1"><f>XFE1+A1048577+A2+\'R&amp;D\'!A1</f></c>'
         '<c r="D1"><f>' + "+".join(f"A{i % 90 + 1}" for i in range(10000)) + '</f></c></row>'
         '<row r="2"><c r="A2"><f t="dataTable" ref="A2:?" r1="zz" r2=""/></c><c r="B2"><f t="array" ref="B2:">1</f></c>'
         '<c r="C2"><f t="shared" ref="C2:C9" si="0">A2+1</f></c></row>'
         '<row r="3"><c r="C3"><f t="shared" si="0"/></c></row>'
         '<row r="1048576"><c r="XFD1048576"><f>A1</f></c></row></sheetData>')
sqref = " ".join(f"A{i % 5000 + 1}" for i in range(100000))
package(f"{out}/references.xlsx", [("S", cells + f'<dataValidations count="1"><dataValidation sqref="{sqref}"/></dataValidations>'
                                     '<mergeCells count="1"><mergeCell ref="B2:XFD1048576"/></mergeCells>'
                                     '<hyperlinks><hyperlink ref="A2" r:id="rId404"/></hyperlinks>'), ("R&amp;D", "<sheetData/>")],
        extra={"xl/calcChain.xml": f'<calcChain xmlns="{MAIN}"><c r="A1"/><c i="x"/><c r="??" i="1"/>'
                                   + '<c r="A1" i="99"/>' * 2000 + '<c r="D1" i="1"/><c r="A2"/></calcChain>',
               "xl/_rels/workbook.xml.rels": rels([("rId1", "worksheet", "worksheets/sheet1.xml"),
                                                   ("rId2", "worksheet", "worksheets/sheet2.xml"),
                                                   ("rId9", "calcChain", "calcChain.xml")])})
comments = "".join(f'<comment ref="A{i % 300 + 1}" authorId="0"><text><t>c</t></text></comment>' for i in range(10000))
package(f"{out}/parts.xlsx", [("S", '<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>'
                                    '<legacyDrawing r:id="rIdV"/>')],
        extra={"xl/worksheets/_rels/sheet1.xml.rels": rels([("rIdC", "comments", "../comments1.xml"),
                                                            ("rIdV", "vmlDrawing", "../drawings/vmlDrawing1.vml"),
                                                            ("rIdP", "pivotTable", "../pivotTables/pivotTable1.xml"),
                                                            ("rIdQ", "pivotTable", "../pivotTables/pivotTable2.xml")]),
               "xl/comments1.xml": f'<comments xmlns="{MAIN}"><commentList>{comments}<comment ref="zz"/></commentList></comments>',
               "xl/drawings/vmlDrawing1.vml": '<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:x="urn:schemas-microsoft-com:office:excel">'
                                              '<v:shape/><v:shape><x:ClientData><x:Row>four</x:Row><x:Column>0</x:Column></x:ClientData></v:shape>'
                                              '<v:shape><x:ClientData><x:Row>-1</x:Row><x:Column>99999999999</x:Column></x:ClientData></v:shape></xml>',
               "xl/pivotTables/pivotTable1.xml": f'<pivotTableDefinition xmlns="{MAIN}"/>',
               "xl/pivotTables/pivotTable2.xml": f'<pivotTableDefinition xmlns="{MAIN}"><location ref="A1:B" rowPageCount="-7"/></pivotTableDefinition>',
               "xl/charts/chart1.xml": '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:f>S!A1',
               "xl/charts/chart2.xml": '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:f>S!$A$1:$A$1048576</c:f></c:chartSpace>'})

"""Writes the seeds of fuzz_xlsx_package: small workbooks that reach the
sheet road's branches (shared and array formulas, shared strings, hostile
row, cell and column numbers, hostile column lists and shared-formula
masters for the edits, prefixed SpreadsheetML). Run from fuzz/."""

import os, zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def package(path, sheet, strings=None, prefix=""):
    p = prefix + ":" if prefix else ""
    ns = f'xmlns:{prefix}="{MAIN}"' if prefix else f'xmlns="{MAIN}"'
    types = ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
             '</Types>')
    rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    wbrels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
              f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
              f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    workbook = (f'<{p}workbook {ns} xmlns:r="{REL}"><{p}bookViews><{p}workbookView activeTab="0"/></{p}bookViews>'
                f'<{p}sheets><{p}sheet name="S" sheetId="1" r:id="rId1"/></{p}sheets>'
                f'<{p}definedNames><{p}definedName name="N" localSheetId="0">S!$A$1:$B$2</{p}definedName></{p}definedNames>'
                f'</{p}workbook>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", rels)
        z.writestr("xl/workbook.xml", workbook)
        z.writestr("xl/_rels/workbook.xml.rels", wbrels)
        z.writestr("xl/worksheets/sheet1.xml", f'<{p}worksheet {ns}>{sheet.replace("<", "<" + p).replace("<" + p + "/", "</" + p)}</{p}worksheet>')
        if strings is not None:
            z.writestr("xl/sharedStrings.xml", f'<sst xmlns="{MAIN}">{strings}</sst>')


formulas = ('<dimension ref="A1:XFD1048576"/><cols><col min="3" max="1"/><col min="1" max="2147483648" width="9" customWidth="1"/></cols>'
            '<sheetData><row r="1"><c r="A1"><f t="shared" ref="A1:A3" si="0">B1+LOG10(C1)</f><v>1</v></c>'
            '<c r="B1" t="s"><v>0</v></c><c r="C1" t="s"><v>1099511627776</v></c></row>'
            '<row r="2"><c r="A2"><f t="shared" si="0"/></c><c r="B2"><f t="array" ref="B2:XFD1048576">1</f></c></row>'
            '<row><c><f t="shared" si="7"/></c><c r="XFE3" t="inlineStr"><is><t>x</t></is></c></row>'
            '<row r="0"/><row r="2147483648"><c r="A0" t="b"><v>1</v></c></row></sheetData>')
os.makedirs("seeds/fuzz_xlsx_package", exist_ok=True)
package("seeds/fuzz_xlsx_package/formulas.xlsx", formulas, '<si><t>a</t></si><si><r><t>b</t></r></si>')
# Overlapping, reversed and repeated column entries in two "cols"; two
# masters of one shared formula and a chain of masters over followers.
columns = ('<sheetPr><outlinePr summaryBelow="0"/></sheetPr><cols><col min="5" max="2" style="1"/><col min="2" max="9" width="0" customWidth="1" hidden="1"/>'
           '<col min="1" max="16384" style="3"/><col min="4" max="4" style="2"/></cols><cols><col min="7" max="7"/></cols>'
           '<sheetData><row r="1"><c r="A1"><f t="shared" ref="A1:C3" si="0">A9+$B$1</f></c><c r="B1"><f t="shared" si="0"/></c>'
           '<c r="C1"><f t="shared" ref="C1:C2" si="0">Z1</f></c></row>'
           '<row r="2"><c r="A2"><f t="shared" si="0"/></c><c r="C2"><f t="shared" ref="A1" si="0"/></c></row>'
           '<row r="3"><c r="C3"><f t="shared" si="0"/></c></row></sheetData>')
package("seeds/fuzz_xlsx_package/columns.xlsx", columns)
package("seeds/fuzz_xlsx_package/prefixed.xlsx", '<sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData>', None, "x")

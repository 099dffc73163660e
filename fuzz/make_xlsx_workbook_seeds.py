"""Writes the seeds of fuzz_xlsx_workbook: workbooks whose parts are hostile
to the model's set-up (styles past the list, deep and long formulas,
shared-formula chains, merges that overlap or span the sheet, pane splits
out of range, hyperlinks that name nothing, unknown value types, dates that
are not ISO dates, two sheets of one name, an active tab past the sheets,
many defined names, a whole-sheet dimension, a drawing part of hostile
anchors, groups and shape text). Run from fuzz/."""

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


LOCAL = ' localSheetId="7"'
out = "seeds/fuzz_xlsx_workbook"
os.makedirs(out, exist_ok=True)
package(f"{out}/values.xlsx", [("S",
    '<dimension ref="A1:XFD1048576"/><sheetData><row r="1">'
    '<c r="A1" s="99999"><v>1</v></c><c r="B1" s="-3"><v>2</v></c><c r="C1" t="zz"><v>=1+1</v></c>'
    '<c r="D1" t="d"><v>yesterday</v></c><c r="E1" t="d"><v>2024-02-29T23:59:59.999Z</v></c>'
    '<c r="F1" t="inlineStr"/><c r="G1" t="s"><v>-5</v></c><c r="H1" t="e"><v>#NOPE</v></c>'
    '<c r="I1" t="b"><v>maybe</v></c><c r="J1"><v>1e999</v></c></row></sheetData>')])
package(f"{out}/formulas.xlsx", [("S",
    '<sheetData><row r="1"><c r="A1"><f>' + "(" * 10000 + "1" + ")" * 10000 + '</f></c>'
    '<c r="B1"><f>' + "1+" * 300000 + '1</f></c>'
    '<c r="C1"><f t="shared" ref="C1:C4" si="0">C2+1</f></c></row>'
    '<row r="2"><c r="C2"><f t="shared" si="0"/></c><c r="D2"><f t="shared" si="7"/></c></row>'
    '<row r="3"><c r="C3"><f t="shared" si="0"/></c><c r="E3"><f t="array" ref="E3:F1048576">A1:B2</f></c></row>'
    '<row r="4"><c r="C4"><f t="shared" si="0" ref="C4">C3+1</f></c></row></sheetData>')])
package(f"{out}/views.xlsx", [
    ("S", '<sheetViews><sheetView workbookViewId="0" topLeftCell="XFD1048576"><pane xSplit="-5" ySplit="1e300" '
          'topLeftCell="ZZZ9" state="frozen"/></sheetView></sheetViews>'
          '<cols><col min="0" max="99999" width="-3" customWidth="1" style="7"/><col min="5" max="2"/></cols>'
          '<sheetData/><mergeCells><mergeCell ref="A1:XFD1048576"/><mergeCell ref="B2:C3"/>'
          '<mergeCell ref="C3:A1"/><mergeCell ref="!!"/></mergeCells>'
          '<hyperlinks><hyperlink ref="A1" location="not a reference"/><hyperlink ref="B1" r:id="rId99"/>'
          '<hyperlink ref="bad" location="A1"/></hyperlinks>'),
    ("S", "<sheetData/>"), ("s", "<sheetData/>")],
    workbook_extra='<bookViews><workbookView activeTab="4000000000"/></bookViews>')
package(f"{out}/names.xlsx", [("S", "<sheetData/>")],
        names="<definedNames>" + "".join(f'<definedName name="N{i}"{LOCAL if i % 3 == 0 else ""}>S!$A${i % 100 + 1}</definedName>'
                                         for i in range(100000)) + "</definedNames>")
X14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"
XM = "http://schemas.microsoft.com/office/excel/2006/main"
LINK = ('<extLst><ext uri="{B025F937-C7B1-47D3-B67F-A62EFF666E3E}" xmlns:x14="' + X14 + '"><x14:id>{D}</x14:id>'
        '</ext></extLst>')
package(f"{out}/conditional.xlsx", [("S",
    '<sheetData><row r="1"><c r="A1"><v>1</v></c><c r="B1" t="s"><v>0</v></c></row>'
    '<row r="2"><c r="A2"><v>-7</v></c></row></sheetData>'
    '<conditionalFormatting sqref="A1:A9 XFD1048576"><cfRule type="cellIs" priority="1" dxfId="4000000000" '
    'operator="between"><formula>((</formula></cfRule><cfRule type="expression" priority="1" dxfId="-1"/>'
    '<cfRule type="top10" priority="-3" rank="99999999999"/></conditionalFormatting>'
    '<conditionalFormatting sqref="!!"><cfRule type="colorScale" priority="2"><colorScale><cfvo type="min"/>'
    '<color rgb="zz"/></colorScale></cfRule></conditionalFormatting>'
    '<conditionalFormatting sqref="A:A"><cfRule type="dataBar" priority="3"><dataBar><cfvo type="num"/></dataBar>'
    + LINK + '</cfRule><cfRule type="iconSet" priority="4"><iconSet iconSet="9Bogus"><cfvo type="percent" val="x"/>'
    '</iconSet></cfRule></conditionalFormatting>'
    '<extLst><ext uri="{78C0D931-6437-407d-A8EE-F0AAD7539E65}" xmlns:x14="' + X14 + '"><x14:conditionalFormattings>'
    '<x14:conditionalFormatting xmlns:xm="' + XM + '"><x14:cfRule type="dataBar" id="{D}"><x14:dataBar '
    'direction="context" minLength="-1"><x14:cfvo type="formula"><xm:f>1/0</xm:f></x14:cfvo></x14:dataBar>'
    '</x14:cfRule><x14:cfRule type="dataBar" id="{D}"/><x14:cfRule type="iconSet" priority="5" id="{I}">'
    '<x14:iconSet custom="1"><x14:cfIcon iconSet="3Flags" iconId="4294967295"/></x14:iconSet></x14:cfRule>'
    '<xm:sqref>A1:B2</xm:sqref></x14:conditionalFormatting></x14:conditionalFormattings></ext></extLst>')])

XDR = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"


def marker(tag, col, col_off, row, row_off):
    return (f"<xdr:{tag}><xdr:col>{col}</xdr:col><xdr:colOff>{col_off}</xdr:colOff><xdr:row>{row}</xdr:row>"
            f"<xdr:rowOff>{row_off}</xdr:rowOff></xdr:{tag}>")


def shape(rot="0", link="", body=""):
    return (f'<xdr:sp><xdr:nvSpPr><xdr:cNvPr id="2" name="s">{link}</xdr:cNvPr><xdr:cNvSpPr/></xdr:nvSpPr>'
            f'<xdr:spPr><a:xfrm rot="{rot}"><a:off x="0" y="0"/><a:ext cx="1" cy="1"/></a:xfrm></xdr:spPr>'
            f'<xdr:txBody><a:bodyPr/>{body}</xdr:txBody></xdr:sp>')


GROUP_OPEN = '<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id="3" name="g"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr><xdr:grpSpPr/>'
anchors = (
    "<xdr:twoCellAnchor>" + marker("from", 2**31, 10**18, -5, -(10**18)) + marker("to", 3, 0, 2**32, 0) + shape()
    + "</xdr:twoCellAnchor>"
    + "<xdr:twoCellAnchor>" + marker("from", 1, 10**18, 1, 0) + marker("to", 16383, 10**18, 1048575, 10**18)
    + shape("-5400000", '<a:hlinkClick r:id="h1" tooltip="t"/>',
            "<a:p>" + "<a:br/>" * 2000 + "</a:p><a:p><a:r><a:t>x</a:t></a:r><a:br/><a:r/></a:p>")
    + "</xdr:twoCellAnchor>"
    + "<xdr:oneCellAnchor>" + marker("from", 0, 0, 0, 0) + '<xdr:ext cx="1e300" cy="-1"/>'
    + GROUP_OPEN * 10000 + shape("99999999999", '<a:hlinkClick r:id="h2"/>') + "</xdr:grpSp>" * 10000
    + "</xdr:oneCellAnchor>"
    + '<xdr:absoluteAnchor><xdr:pos x="-1" y="nan"/><xdr:ext cx="1" cy="1"/>'
    + f'<mc:AlternateContent xmlns:mc="{MC}"><mc:Choice Requires="zz">{shape()}</mc:Choice></mc:AlternateContent>'
    + "</xdr:absoluteAnchor>"
    + '<xdr:oneCellAnchor><xdr:from/><xdr:pic><xdr:blipFill><a:blip r:embed="h3"/></xdr:blipFill></xdr:pic>'
    + "</xdr:oneCellAnchor>")
drawing_rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                f'<Relationship Id="h1" Type="{REL}/hyperlink" Target="#"/>'
                f'<Relationship Id="h2" Type="{REL}/hyperlink" Target="#\'S\'!A1:XFD1048577"/>'
                f'<Relationship Id="h3" Type="{REL}/image" Target="../../../outside.png"/></Relationships>')
package(f"{out}/drawings.xlsx", [("S", '<sheetData/><drawing r:id="d1"/><drawing r:id="d1"/><drawing r:id="d9"/>')],
        extra={
            "xl/worksheets/_rels/sheet1.xml.rels":
                '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                f'<Relationship Id="d1" Type="{REL}/drawing" Target="../drawings/drawing1.xml"/>'
                f'<Relationship Id="d9" Type="{REL}/drawing" Target="http://example.com/d.xml" TargetMode="External"/>'
                '</Relationships>',
            "xl/drawings/drawing1.xml": f'<xdr:wsDr xmlns:xdr="{XDR}" xmlns:a="{A}" xmlns:r="{REL}">{anchors}</xdr:wsDr>',
            "xl/drawings/_rels/drawing1.xml.rels": drawing_rels,
        })

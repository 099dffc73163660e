#!/usr/bin/python3
"""Writes chart.docx beside this file: a short text document LibreOffice
makes over UNO with two embedded column charts of four quarters, one
inline in its own paragraph and one floating beside the last paragraph,
saved as DOCX (the c:chart parts and their drawings are LibreOffice's own).

    /usr/bin/python3 tests/App/DocumentEditor/data/make_chart_docx.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "interop"))

import libreoffice  # noqa: E402

# The chart object's class id.
CHART_CLASS = "12dcae26-281f-416f-a234-c3086127382e"


def insert_chart(doc, cursor, anchor):
    import uno
    from com.sun.star.awt import Size

    chart = doc.createInstance("com.sun.star.text.TextEmbeddedObject")
    chart.CLSID = CHART_CLASS
    chart.AnchorType = uno.Enum("com.sun.star.text.TextContentAnchorType", anchor)
    chart.Size = Size(8000, 5000)
    doc.Text.insertTextContent(cursor, chart, False)
    model = doc.EmbeddedObjects.getByName(chart.Name).Model
    model.Diagram = model.createInstance("com.sun.star.chart.BarDiagram")
    model.Data.setData(((12.0, 9.0), (15.0, 11.0), (11.0, 14.0), (18.0, 16.0)))
    model.Data.setRowDescriptions(("Q1", "Q2", "Q3", "Q4"))
    model.Data.setColumnDescriptions(("North", "South"))


def main():
    import uno
    from com.sun.star.text.ControlCharacter import PARAGRAPH_BREAK

    libreoffice.skip_unless_available()
    out = os.path.join(HERE, "chart.docx")
    with libreoffice.Session() as office:
        office.working_on("(new text document)")
        doc = office.desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                                  libreoffice.props(Hidden=True))
        text = doc.Text
        cursor = text.createTextCursor()
        text.insertString(cursor, "Quarterly sales in one chart.", False)
        text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
        insert_chart(doc, cursor, "AS_CHARACTER")
        text.insertControlCharacter(cursor, PARAGRAPH_BREAK, False)
        text.insertString(cursor, "The text after the chart, with a second chart floating at its side.", False)
        insert_chart(doc, cursor, "AT_PARAGRAPH")
        doc.storeToURL(uno.systemPathToFileUrl(out), libreoffice.props(FilterName="MS Word 2007 XML"))
        doc.close(True)
    print(out)


main()

// Rows of a table and cells of a row may sit inside content controls and
// custom XML: the model reads them as the table's own, in document order,
// and an edit in such a cell reaches that cell's element in the part.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "tools/kelmo/Command.h"
#include "tools/kelmo/DocumentViews.h"
#include "tools/kelmo/WordEditOps.h"

#include "DOCXReaderWriter/BodyPackageSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace docx_content_control_table_test {

// Builds tables whose rows and cells are wrapped in content controls or custom XML and checks how
// the model reads them and how edits go back. The helpers nest as strings, so a case can put a
// control around a cell, a row, a table or another control. The first test only reads and compares
// text and tree; the other two also edit the model, save it, look for the change at its place in
// the XML and read the package again.
std::string Cell(const std::string& text)
{
    return "<w:tc><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
}

// The argument must be what the place allows: cells inside a w:tr, rows inside a w:tbl, whole
// blocks inside the body.
std::string Control(const std::string& inside)
{
    return "<w:sdt><w:sdtPr><w:text/></w:sdtPr><w:sdtContent>" + inside + "</w:sdtContent></w:sdt>";
}

size_t CountOf(const std::string& text, const std::string& what)
{
    return bodypackage::Count(text, what);
}

} // namespace docx_content_control_table_test

TEST(DOCXContentControlTable, RowsAndCellsInsideContentControlsAreTheTables)
{
    using namespace docx_content_control_table_test;
    // The expected text has one line per paragraph, so "a\nb\n\n" is two cells and the empty
    // paragraph that follows the table.
    struct Case {
        const char* name;
        std::string body;
        std::string text;
        // Rows, then cells, the tree must show.
        size_t rows;
        size_t cells;
    };
    const Case cases[] = {
        { "a cell in a content control", "<w:tbl><w:tr>" + Control(Cell("a")) + "</w:tr></w:tbl><w:p/>", "a\n\n", 1,
            1 },
        { "cells in and out of controls, in order",
            "<w:tbl><w:tr>" + Cell("a") + Control(Cell("b") + Cell("c")) + Cell("d") + "</w:tr></w:tbl><w:p/>",
            "a\nb\nc\nd\n\n", 1, 4 },
        { "a row in a content control",
            "<w:tbl><w:tr>" + Cell("a") + "</w:tr>" + Control("<w:tr>" + Cell("b") + "</w:tr>") + "</w:tbl><w:p/>",
            "a\nb\n\n", 2, 2 },
        { "a control in a control, and custom XML",
            "<w:tbl><w:tr>" + Control(Control(Cell("a"))) + "<w:customXml w:element=\"x\">" + Cell("b")
                + "</w:customXml></w:tr></w:tbl><w:p/>",
            "a\nb\n\n", 1, 2 },
        { "the whole table in a block content control",
            Control("<w:tbl><w:tr>" + Control(Cell("a")) + "</w:tr></w:tbl>") + "<w:p/>", "a\n\n", 1, 1 },
        { "a control without content holds no cell",
            "<w:tbl><w:tr>" + Cell("a") + "<w:sdt><w:sdtPr/></w:sdt></w:tr></w:tbl><w:p/>", "a\n\n", 1, 1 },
    };
    // Controls nested past the reader's depth cap: the cell inside is
    // not read, the one beside them is.
    std::string deep = Cell("a");
    // Each turn wraps the previous result once more, so the cell "a" ends up inside 100 controls.
    for (int i = 0; i < 100; ++i)
        deep = Control(deep);
    // One row is still expected: the capped cell drops out on its own and its row stays, with "b"
    // as its single cell.
    const Case tooDeep { "controls nested past the cap", "<w:tbl><w:tr>" + deep + Cell("b") + "</w:tr></w:tbl><w:p/>",
        "b\n\n", 1, 1 };
    // Pointers let the separately built deep case run through the same loop; the cases they point
    // to live until the test ends.
    std::vector<const Case*> all;
    for (const Case& c : cases)
        all.push_back(&c);
    all.push_back(&tooDeep);
    for (const Case* each : all) {
        const Case& c = *each;
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = bodypackage::BodyPackage(c.body);
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        DocumentContent& content = *document->GetDocumentContent();
        EXPECT_EQ(tool::PlainText(content), c.text);
        std::string tree = tool::DumpTree(content);
        // The trailing space ends the type name in the dump, so a longer name that starts the same
        // way is not counted.
        EXPECT_EQ(CountOf(tree, "TableRow1 "), c.rows) << tree;
        EXPECT_EQ(CountOf(tree, "TableCell1 "), c.cells) << tree;
    }
}

// The edited cell lies between two plain ones, so a writer that skipped the control when counting
// paragraphs would put X into "c" instead of "b".
TEST(DOCXContentControlTable, TextTypedIntoACellInsideAControlReachesThatCell)
{
    using namespace docx_content_control_table_test;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<Data> source = bodypackage::BodyPackage(
        "<w:tbl><w:tr>" + Cell("a") + Control(Cell("b")) + Cell("c") + "</w:tr></w:tbl><w:p/>");
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
    ASSERT_TRUE(document);
    // Paragraph 1 is the cell inside the control.
    try {
        // Offset 1 of paragraph 1 is the place after "b".
        tool::ApplyWordOperation(*document, "insert 1:1 X");
    } catch (const tool::CommandError& refused) {
        FAIL() << refused.message;
    }
    EXPECT_EQ(tool::PlainText(*document->GetDocumentContent()), "a\nbX\nc\n\n");
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
    ASSERT_TRUE(saved) << (error->ErrorString() ? error->ErrorString()->UTF8() : std::string());
    std::string xml = bodypackage::MainPart(*saved);
    // The match runs from the control's content element to the end of the text, so it shows that
    // the control still wraps the cell and that X joined the existing run.
    EXPECT_EQ(CountOf(xml, "<w:sdtContent><w:tc><w:p><w:r><w:t>bX</w:t>"), 1u) << xml;
    EXPECT_EQ(CountOf(xml, "<w:t>a</w:t>"), 1u) << xml;
    EXPECT_EQ(CountOf(xml, "<w:t>c</w:t>"), 1u) << xml;
    RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reread);
    EXPECT_EQ(tool::PlainText(*reread->GetDocumentContent()), "a\nbX\nc\n\n");
}

// The control sits inside a paragraph here, so a break has to divide the control as well as the
// paragraph: one element cannot span two paragraphs.
TEST(DOCXContentControlTable, AParagraphBreakInsideARunLevelControlSplitsIt)
{
    using namespace docx_content_control_table_test;
    // "a " then a control holding "bc" and "de": offsets a0 _1 b2 c3 d4 e5.
    const std::string body
        = "<w:p><w:r><w:t xml:space=\"preserve\">a </w:t></w:r><w:sdt><w:sdtPr><w:text/></w:sdtPr>"
          "<w:sdtContent><w:r><w:t>bc</w:t></w:r><w:r><w:t>de</w:t></w:r></w:sdtContent></w:sdt></w:p>";
    struct Case {
        const char* name;
        std::string operation;
        std::string text;
    };
    // The break goes before the glyph at its offset: at 3 it parts "b" from "c" inside the first
    // run, at 4 it falls between the runs, and at 2 it stands before the whole control.
    const Case cases[] = {
        { "inside a run of the control", "insert 0:3 \"\\p\"", "a b\ncde\n" },
        { "between the control's runs", "insert 0:4 \"\\p\"", "a bc\nde\n" },
        { "at the control's start", "insert 0:2 \"\\p\"", "a \nbcde\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = bodypackage::BodyPackage(body);
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        try {
            tool::ApplyWordOperation(*document, c.operation);
        } catch (const tool::CommandError& refused) {
            FAIL() << refused.message;
        }
        EXPECT_EQ(tool::PlainText(*document->GetDocumentContent()), c.text);
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
        ASSERT_TRUE(saved) << (error->ErrorString() ? error->ErrorString()->UTF8() : std::string());
        // A break at the control's start leaves none of its content in the first paragraph, so it
        // moves whole and its properties occur once. The other two cases divide it and count 2.
        std::string xml = bodypackage::MainPart(*saved);
        // Each half of a split control keeps its properties.
        EXPECT_EQ(CountOf(xml, "<w:sdtPr><w:text/></w:sdtPr>"), c.operation == "insert 0:2 \"\\p\"" ? 1u : 2u) << xml;
        RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reread);
        EXPECT_EQ(tool::PlainText(*reread->GetDocumentContent()), c.text);
    }
}

// A legacy check box is one glyph of its field: the model and the package
// count it alike, so edits around it land where the user put them, and a
// fresh package written from the model keeps its form data.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXModelWriter.h"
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

namespace docx_check_box_test {

// Builds small packages around one legacy check box field and takes them through the reader, the
// edit commands, the writer and the reader again. The string helpers make the XML: the field
// stands between "Yes " and " no", with a second paragraph after it that the edits must leave
// alone. The first test edits the model and compares its text, the saved XML and the reread model.
// The second checks what the model took from the form data and what a package written from the
// model alone puts back.
std::string Box(const std::string& data, const std::string& result = std::string())
{
    return "<w:r><w:rPr><w:b/></w:rPr><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"Check1\"/>"
           "<w:enabled/><w:calcOnExit w:val=\"0\"/><w:checkBox>"
        + data
        + "</w:checkBox></w:ffData></w:fldChar></w:r><w:bookmarkStart w:id=\"0\" w:name=\"Check1\"/>"
          "<w:r><w:instrText xml:space=\"preserve\"> FORMCHECKBOX </w:instrText></w:r>"
          "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
        + result + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"0\"/>";
}

// The box is glyph 4, counting from 0, and the first paragraph holds 8 glyphs without a field
// result. Both runs need xml:space="preserve": their outer spaces are glyphs that the tests'
// offsets count.
std::string Paragraph(const std::string& inside)
{
    return "<w:p><w:r><w:t xml:space=\"preserve\">Yes </w:t></w:r>" + inside
        + "<w:r><w:t xml:space=\"preserve\"> no</w:t></w:r></w:p><w:p><w:r><w:t>Next.</w:t></w:r></w:p>";
}

// The model's field lines and its text, which a model and the package it
// was saved to, read again, must share.
std::string Shape(Document1& document)
{
    // Plain text shows no character for the box, so the dump's field lines are added to it. Other
    // dump lines, and the indent of the ones taken, play no part in the comparison.
    std::string tree = tool::DumpTree(*document.GetDocumentContent());
    std::string out = tool::PlainText(*document.GetDocumentContent());
    size_t start = 0;
    while (start < tree.size()) {
        size_t end = tree.find('\n', start);
        if (end == std::string::npos)
            end = tree.size();
        std::string line = tree.substr(start, end - start);
        if (line.find("Quv_Field") != std::string::npos || line.find("DocumentContent") != std::string::npos)
            out += line.substr(line.find_first_not_of(' ')) + "\n";
        start = end + 1;
    }
    return out;
}

} // namespace docx_check_box_test

// The second edit of each case types Z at the end of a paragraph, so a box that was counted
// differently by the first edit would leave Z in another place.
TEST(DOCXCheckBox, EditsAroundTheBoxReachThePackageAsTheModelMakesThem)
{
    using namespace docx_check_box_test;
    using bodypackage::Count;
    const std::string body = Paragraph(Box("<w:sizeAuto/><w:default w:val=\"0\"/><w:checked/>"));
    // A box whose field shows a result after it.
    const std::string withResult = Paragraph(Box("<w:sizeAuto/><w:default w:val=\"0\"/>", "<w:r><w:t>R</w:t></w:r>"));
    // Traced for the first case: X goes in at 5, right after the box, which gives Y0 e1 s2 space3
    // box4 X5 space6 n7 o8. Z at 9 is then the end of the paragraph, and the text reads "Yes X
    // noZ".
    struct Case {
        const char* name;
        std::vector<std::string> operations;
        std::string text;
        size_t boxes;
        // Null means the common body, whose field has no result. The pointer owns nothing; the
        // string must outlive the cases.
        const std::string* source = nullptr;
    };
    // "Yes " is 4 glyphs, the box the fifth; later edits count on the
    // earlier ones, so a glyph lost on either side moves them.
    const Case cases[] = {
        { "typed after the box", { "insert 0:5 \"X\"", "insert 0:9 \"Z\"" }, "Yes X noZ\nNext.\n", 1 },
        { "typed before the box", { "insert 0:4 \"X\"", "insert 0:9 \"Z\"" }, "Yes X noZ\nNext.\n", 1 },
        { "the box deleted", { "delete 0:4 1", "insert 0:7 \"Z\"" }, "Yes  noZ\nNext.\n", 0 },
        { "a range over the box", { "delete 0:3 3", "insert 0:5 \"Z\"" }, "YesnoZ\nNext.\n", 0 },
        { "a break after the box", { "insert 0:5 \"\\p\"", "insert 1:3 \"Z\"" }, "Yes \n noZ\nNext.\n", 1 },
        { "a break before the box", { "insert 0:4 \"\\p\"", "insert 1:4 \"Z\"" }, "Yes \n noZ\nNext.\n", 1 },
        { "typed after a box with a result", { "insert 0:5 \"X\"", "insert 0:10 \"Z\"" }, "Yes XR noZ\nNext.\n", 1,
            &withResult },
        { "a box deleted with its result", { "delete 0:4 1", "insert 0:7 \"Z\"" }, "Yes  noZ\nNext.\n", 0,
            &withResult },
    };
    // With a result the box is glyph 4 and R glyph 5. X typed at 5 lands between them. Deleting
    // glyph 4 alone takes R too, which leaves 7 glyphs, so Z goes in at 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = bodypackage::BodyPackage(c.source ? *c.source : body);
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        try {
            for (const std::string& operation : c.operations)
                tool::ApplyWordOperation(*document, operation);
        } catch (const tool::CommandError& refused) {
            FAIL() << refused.message;
        }
        EXPECT_EQ(tool::PlainText(*document->GetDocumentContent()), c.text);
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
        ASSERT_TRUE(saved);
        // The counts below match plain substrings: "w:checkBox>" is found in the opening and the
        // closing tag, so one box counts 2 there and 1 elsewhere.
        std::string xml = bodypackage::MainPart(*saved);
        // Every field keeps its marks, in order, with no text in its code
        // (before its separator).
        EXPECT_EQ(Count(xml, "w:checkBox>"), c.boxes * 2) << xml;
        EXPECT_EQ(Count(xml, "fldCharType=\"begin\""), c.boxes) << xml;
        EXPECT_EQ(Count(xml, "fldCharType=\"end\""), c.boxes) << xml;
        EXPECT_EQ(Count(xml, "FORMCHECKBOX"), c.boxes) << xml;
        size_t begin = xml.find("fldCharType=\"begin\"");
        size_t separator = xml.find("fldCharType=\"separate\"");
        size_t end = xml.find("fldCharType=\"end\"");
        // A deleted box leaves no marks to compare. A separator lost on its own is still caught:
        // npos is the largest size_t, so separator < end fails.
        if (begin != std::string::npos && end != std::string::npos) {
            EXPECT_LT(begin, separator) << xml;
            EXPECT_LT(separator, end) << xml;
            // The instruction sits in w:instrText, which "<w:t" does not match, so a hit here
            // means typed text went into the field's code.
            EXPECT_EQ(xml.substr(begin, separator - begin).find("<w:t"), std::string::npos) << xml;
        }
        RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reread);
        EXPECT_EQ(Shape(*reread), Shape(*document));
    }
}

TEST(DOCXCheckBox, TheModelReadsTheBoxAndAFreshPackageKeepsIt)
{
    using namespace docx_check_box_test;
    using bodypackage::Count;
    struct Case {
        const char* name;
        std::string data;
        // In the second case the default is 1 but w:checked is 0, and the box reads as unchecked:
        // its own state wins, while the default is still kept and written.
        const char* values;
        // Each string must occur exactly once in the new main part. In the third case the bare
        // w:checked comes back as w:val="1", after a default of 0 that the source did not spell
        // out.
        std::vector<std::string> written;
    } const cases[] = {
        { "the default alone", "<w:sizeAuto/><w:default w:val=\"1\"/>", "checkbox=checked",
            { "<w:sizeAuto/><w:default w:val=\"1\"/></w:checkBox>" } },
        { "its own state over the default", "<w:size w:val=\"28\"/><w:default w:val=\"1\"/><w:checked w:val=\"0\"/>",
            "checkbox=unchecked box-size=28",
            { "<w:size w:val=\"28\"/><w:default w:val=\"1\"/><w:checked w:val=\"0\"/>" } },
        { "checked with no value", "<w:sizeAuto/><w:checked/>", "checkbox=checked",
            { "<w:default w:val=\"0\"/><w:checked w:val=\"1\"/>" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = bodypackage::BodyPackage(Paragraph(Box(c.data)));
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        std::string tree = tool::DumpTree(*document->GetDocumentContent());
        // The field holds one glyph, at the fifth place, between "Yes " and " no".
        EXPECT_NE(tree.find("Quv_Field 4 1 "), std::string::npos) << tree;
        EXPECT_NE(tree.find(c.values), std::string::npos) << tree;
        DOCXCreatorDocumentIterator1::Report report;
        std::string main;
        // The parts come as pairs of name and text. If none is the main part, main stays empty and
        // the counts below fail.
        for (const auto& [name, text] : DOCXCreatorDocumentIterator1::WriteParts(*document, &report))
            if (name == "word/document.xml")
                main = text;
        for (const std::string& what : c.written)
            EXPECT_EQ(Count(main, what), 1u) << what << " in " << main;
        EXPECT_EQ(Count(main, "<w:name w:val=\"Check1\"/><w:enabled/><w:calcOnExit w:val=\"0\"/>"), 1u) << main;
        // Set in its run's formatting.
        EXPECT_EQ(Count(main, "</w:rPr><w:fldChar w:fldCharType=\"begin\"><w:ffData>"), 1u) << main;
    }
}

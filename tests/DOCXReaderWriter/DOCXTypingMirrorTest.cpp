// Text typed where the model's paragraph has no element of its own reaches
// the package: into a field's result (whose paragraphs the model nests in
// the paragraph holding the field) and into the paragraph the model shows
// for a body, a cell or a header without one. The saved part holds the
// text, and the package read back shows the edited model's text and tree.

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

namespace docx_typing_mirror_test {

// A complex field spread over runs: begin, instruction, separate, result, end. The instruction is
// not part of the text, so the paragraph reads "Ann wrote" with Ann at offsets 0 to 2. The three
// w:fldChar elements must survive an edit, which the first case counts.
const char* const kField = "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> AUTHOR "
                           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>Ann"
                           "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t> wrote</w:t></w:r>"
                           "</w:p>";
// The same text from a field in one element: the instruction is an attribute and the result runs
// are children.
const char* const kSimpleField
    = "<w:p><w:fldSimple w:instr=\" AUTHOR \"><w:r><w:t>Ann</w:t></w:r></w:fldSimple><w:r><w:t> wrote</w:t></w:r>"
      "</w:p>";

} // namespace docx_typing_mirror_test

TEST(DOCXTypingMirror, TextTypedWhereNoElementOfItsOwnStandsReachesThePart)
{
    using namespace docx_typing_mirror_test;
    using bodypackage::BodyPackage;
    using bodypackage::Count;
    using bodypackage::MainPart;
    // Operations run in order on one document. The strings in counts are matched literally against
    // the saved part, so they also fix which run the typed text landed in, such as AXnn inside the
    // result's own run.
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> operations;
        std::string text;
        // What the saved main part must hold.
        std::vector<std::pair<std::string, size_t>> counts;
        // The package reads back as the model's tree; a simple field's
        // text typed at its start goes into a run of its own before the
        // field, where the model holds it in the result (the same text).
        bool sameTree = true;
    };
    // Offset 3 in the field cases is the seam between Ann and the text after it, and the X joins
    // Ann. In a body holding w:sectPr alone the new paragraph has to stand before it, since the
    // section properties are the body's last child; in a cell it follows w:tcPr. The tab counts as
    // one character and moves with cd when the break falls at offset 2. The \p in an operation's
    // text is a paragraph break, so the bookmark case makes two paragraphs.
    const Case cases[] = {
        { "a field's result at the paragraph's start", kField, { "insert 0:0 X" }, "XAnn wrote\n",
            { { ">XAnn<", 1 }, { "<w:fldChar", 3 } } },
        { "inside a field's result", kField, { "insert 0:1 X" }, "AXnn wrote\n", { { ">AXnn<", 1 } } },
        { "at a field's end", kField, { "insert 0:3 X" }, "AnnX wrote\n", { { "AnnX", 1 } } },
        { "a simple field at the paragraph's start", kSimpleField, { "insert 0:0 X" }, "XAnn wrote\n",
            { { ">X<", 1 }, { "<w:fldSimple", 1 } }, false },
        { "a body without children", "", { "insert 0:0 X" }, "X\n", { { "<w:p>", 1 }, { ">X<", 1 } } },
        { "a body of section properties only", "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>",
            { "insert 0:0 X" }, "X\n", { { "<w:p><w:r><w:t>X</w:t></w:r></w:p><w:sectPr>", 1 } } },
        { "a body without paragraphs, two paragraphs typed", "<w:bookmarkStart w:id=\"0\" w:name=\"b\"/>",
            { "insert 0:0 \"one\\ptwo\"" }, "one\ntwo\n", { { "<w:p>", 2 } } },
        { "a paragraph break between a run's text and its tab",
            "<w:p><w:r><w:t>ab</w:t><w:tab/><w:t>cd</w:t></w:r></w:p>", { "insert 0:2 \"\\p\"" }, "ab\n\tcd\n",
            { { "<w:p><w:r><w:t>ab</w:t></w:r></w:p><w:p><w:r><w:tab/><w:t>cd</w:t></w:r></w:p>", 1 } } },
        { "a cell without a paragraph", "<w:tbl><w:tr><w:tc><w:tcPr/></w:tc></w:tr></w:tbl><w:p/>", { "insert 0:0 X" },
            "X\n\n", { { "<w:tc><w:tcPr/><w:p><w:r><w:t>X</w:t></w:r></w:p></w:tc>", 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = BodyPackage(c.body);
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        for (const std::string& operation : c.operations) {
            try {
                tool::ApplyWordOperation(*document, operation);
            } catch (const tool::CommandError& refused) {
                FAIL() << refused.message;
            }
        }
        DocumentContent& content = *document->GetDocumentContent();
        EXPECT_EQ(tool::PlainText(content), c.text);
        // Taken before the save, so the comparison further down is against the edited model itself
        // and not against anything the save may have touched.
        std::string edited = tool::DumpTree(content);
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
        ASSERT_TRUE(saved) << (error->ErrorString() ? error->ErrorString()->UTF8() : std::string());
        std::string xml = MainPart(*saved);
        for (const auto& [what, count] : c.counts)
            EXPECT_EQ(Count(xml, what), count) << what << " in " << xml;
        RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reread);
        EXPECT_EQ(tool::PlainText(*reread->GetDocumentContent()), c.text);
        // Text equality alone would pass for a typed letter that came back under another parent;
        // the dump catches that.
        if (c.sameTree) {
            EXPECT_EQ(tool::DumpTree(*reread->GetDocumentContent()), edited);
        }
    }
}

// The element made for the paragraph shown in an empty body or cell is the
// model's; a save with no edit writes the part as it was read.
TEST(DOCXTypingMirror, AShownParagraphLeavesAnUneditedPartAsRead)
{
    using bodypackage::BodyPackage;
    using bodypackage::MainPart;
    // Three places where the model shows a paragraph the part lacks: an empty body, a body with
    // section properties alone, and a cell without content.
    for (const char* body : { "", "<w:sectPr/>", "<w:tbl><w:tr><w:tc/></w:tr></w:tbl><w:p/>" }) {
        SCOPED_TRACE(body);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = BodyPackage(body);
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
        ASSERT_TRUE(saved);
        // Compares the raw main part of both packages as strings. A generated w:p, or even a
        // different spelling of the same XML, would fail.
        EXPECT_EQ(MainPart(*saved), MainPart(*source));
    }
}

// A header part without a paragraph shows one, typed into as the body's.
TEST(DOCXTypingMirror, TextTypedIntoAnEmptyHeaderReachesItsPart)
{
    const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The parts form a chain the reader has to follow: the root relationships lead to
    // word/document.xml, whose section properties name rId7, which the document's own
    // relationships resolve to header1.xml. The header's root has no children, so the paragraph
    // typed into is one the model supplied. If an id or target here changes, its partner must
    // change too.
    const std::pair<const char*, std::string> entries[] = {
        { "[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/header1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>" },
        { "_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId1\" Type=\""
                + r + "/officeDocument\" Target=\"word/document.xml\"/></Relationships>" },
        { "word/_rels/document.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
            "Id=\"rId7\" Type=\""
                + r + "/header\" Target=\"header1.xml\"/></Relationships>" },
        { "word/header1.xml", "<w:hdr " + w + "/>" },
        { "word/document.xml",
            "<w:document " + w + " xmlns:r=\"" + r
                + "\"><w:body><w:p><w:r><w:t>body</w:t></w:r></w:p><w:sectPr><w:headerReference "
                  "w:type=\"default\" r:id=\"rId7\"/></w:sectPr></w:body></w:document>" },
    };
    Ref<Data> source = testzip::ZipOf(entries);
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
    ASSERT_TRUE(document);
    try {
        // The address starts with the header's name, then paragraph and offset as in the body.
        tool::ApplyWordOperation(*document, "insert default-header:0:0 Top");
    } catch (const tool::CommandError& refused) {
        FAIL() << refused.message;
    }
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
    ASSERT_TRUE(saved) << (error->ErrorString() ? error->ErrorString()->UTF8() : std::string());
    // Hands the saved reference over to the zip reader, so saved is not to be used after this
    // line.
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromData(saved.releaseNonNull());
    // Each step yields null when the one before did, so the single ASSERT below covers a package
    // that is no zip, a missing header part and a failed decompression.
    ZippedFile* header = zip ? zip->FindZippedFile(String::Create(u"word/header1.xml").get()) : nullptr;
    RefPtr<Data> bytes = header ? ZipHelper::Decompress(header) : nullptr;
    ASSERT_TRUE(bytes);
    // Built from pointer and length, so it needs no terminator in the data.
    std::string xml(reinterpret_cast<const char*>(bytes->Bytes()), bytes->Length());
    EXPECT_NE(xml.find("<w:p><w:r><w:t>Top</w:t></w:r></w:p>"), std::string::npos) << xml;
}

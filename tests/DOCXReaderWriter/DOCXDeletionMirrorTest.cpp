// Deletions made through the model on a document read from a package reach
// the package: each case of the deletion table is applied to a small
// package, and the package saved and read back shows the same tree as the
// edited model, with the elements the deletion removed gone from the XML.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "tools/kelmo/DocumentViews.h"
#include "tools/kelmo/WordEditOps.h"

#include "DOCXReaderWriter/BodyPackageSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace docx_deletion_mirror_test {

using bodypackage::BodyPackage;
using bodypackage::Count;
using bodypackage::MainPart;

// The file keeps revision times in whole seconds.
std::string WholeSeconds(const std::string& dump)
{
    std::string out = dump;
    for (size_t at = out.find("date="); at != std::string::npos; at = out.find("date=", at + 5)) {
        size_t dot = out.find_first_not_of("0123456789", at + 5);
        if (dot == std::string::npos || out[dot] != '.')
            continue;
        size_t end = out.find_first_not_of("0123456789", dot + 1);
        out.erase(dot, (end == std::string::npos ? out.size() : end) - dot);
    }
    return out;
}

} // namespace docx_deletion_mirror_test

TEST(DOCXDeletionMirror, EachDeletionReachesThePackage)
{
    using namespace docx_deletion_mirror_test;
    // Revision times are this fixed moment.
    const std::string table = "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r>"
                              "<w:t>b1</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
    const std::string post = "<w:p><w:r><w:t>post</w:t></w:r></w:p>";
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> operations;
        std::string text;
        // What the saved main part must hold: counts of element starts.
        std::vector<std::pair<std::string, size_t>> counts;
    };
    const Case cases[] = {
        { "mid-paragraph into the next", "<w:p><w:r><w:t>abc</w:t></w:r></w:p><w:p><w:r><w:t>def</w:t></w:r></w:p>",
            { "delete 0:1 4" }, "aef\n", { { "<w:p>", 1 } } },
        { "a whole table with the text around it", "<w:p><w:r><w:t>pre</w:t></w:r></w:p>" + table + post,
            { "delete 0:1 12" }, "pst\n", { { "<w:tbl>", 0 }, { "<w:p>", 1 } } },
        { "the mark of an empty paragraph before a table", "<w:p/>" + table + post, { "delete 0:0 1" },
            "a1\nb1\npost\n", { { "<w:tbl>", 1 }, { "<w:p>", 3 } } },
        { "under tracking, deleted text stays", "<w:p><w:r><w:t>keep gone keep</w:t></w:r></w:p>",
            { "track on", "author Ann", "delete 0:5 5" }, "keep keep\n", { { "<w:del ", 1 }, { "<w:delText", 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = BodyPackage(c.body);
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        for (const std::string& operation : c.operations)
            tool::ApplyWordOperation(*document, operation);
        DocumentContent& content = *document->GetDocumentContent();
        EXPECT_EQ(tool::PlainText(content), c.text);
        std::string edited = tool::DumpTree(content);
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
        ASSERT_TRUE(saved);
        std::string xml = MainPart(*saved);
        for (const auto& [element, count] : c.counts)
            EXPECT_EQ(Count(xml, element), count) << element << " in " << xml;
        RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reread);
        EXPECT_EQ(WholeSeconds(tool::DumpTree(*reread->GetDocumentContent())), WholeSeconds(edited));
    }
}

// Deleting a range that holds a section break joins the sections in the
// model and in the package: the break's w:sectPr goes, the following
// section's stays, and the package counts the break as the model does.
TEST(DOCXDeletionMirror, ARangeHoldingASectionBreakJoinsTheSections)
{
    using namespace docx_deletion_mirror_test;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<Data> source = BodyPackage("<w:p><w:pPr><w:sectPr><w:cols w:num=\"2\"/></w:sectPr></w:pPr><w:r><w:t>ab"
                                   "</w:t></w:r></w:p><w:p><w:r><w:t>cd</w:t></w:r></w:p><w:sectPr><w:cols "
                                   "w:num=\"3\"/></w:sectPr>");
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
    ASSERT_TRUE(document);
    tool::ApplyWordOperation(*document, "delete 0:1 3");
    EXPECT_EQ(tool::PlainText(*document->GetDocumentContent()), "ad\n");
    RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
    ASSERT_TRUE(saved);
    std::string xml = MainPart(*saved);
    EXPECT_EQ(Count(xml, "<w:sectPr"), 1u) << xml;
    // The joined section keeps the following section's properties.
    EXPECT_EQ(Count(xml, "w:num=\"3\""), 1u) << xml;
    EXPECT_EQ(Count(xml, "w:num=\"2\""), 0u) << xml;
    RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
    ASSERT_TRUE(reread);
    std::string edited = tool::DumpTree(*document->GetDocumentContent());
    EXPECT_NE(edited.find("columns=3"), std::string::npos) << edited;
    EXPECT_EQ(tool::DumpTree(*reread->GetDocumentContent()), edited);
}

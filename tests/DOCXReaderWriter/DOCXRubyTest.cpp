// A run's phonetic guide (w:ruby): the base text is the paragraph's text,
// read with its own run properties; the guide above it is not. Edits in
// the base text reach the base runs of the part, and a base emptied by a
// deletion takes its ruby with it.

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
#include <utility>
#include <vector>

using namespace kelmo;

namespace docx_ruby_test {

// Takes base as ready-made run XML and guide as plain text, which it puts into a run of its own;
// neither is escaped. The guide's run carries no properties, so a guide "g" stands in the part as
// a bare w:t holding g, the string the edit cases count.
std::string Ruby(const std::string& guide, const std::string& base)
{
    return "<w:r><w:ruby><w:rubyPr><w:hps w:val=\"11\"/><w:hpsBaseText w:val=\"22\"/></w:rubyPr><w:rt><w:r><w:t>"
        + guide + "</w:t></w:r></w:rt><w:rubyBase>" + base + "</w:rubyBase></w:ruby></w:r>";
}

// Leaves w:rPr out when properties is empty. The edit cases search the saved part for literal
// strings such as a w:r directly followed by its w:t, and an empty w:rPr between the two would
// break those matches.
std::string TextRunXML(const std::string& text, const std::string& properties = "")
{
    return "<w:r>" + (properties.empty() ? "" : "<w:rPr>" + properties + "</w:rPr>") + "<w:t>" + text + "</w:t></w:r>";
}

std::string Paragraph(const std::string& inside)
{
    return "<w:p>" + inside + "</w:p>";
}

} // namespace docx_ruby_test

TEST(DOCXRuby, TheBaseTextIsReadAndTheGuideIsNot)
{
    using namespace docx_ruby_test;
    struct Case {
        const char* name;
        std::string body;
        std::string text;
        // What the tree must hold.
        std::vector<std::string> holds;
    };
    // In the first case w:sz counts half-points, so 44 is dumped as sz=22. The second puts bold on
    // A and not on B, which shows that base runs stay separate with their own properties. The
    // nested ruby adds nothing although its inner base holds Z, so the text stops at A.
    const Case cases[] = {
        { "one base run", Paragraph(Ruby("to", "<w:r><w:rPr><w:sz w:val=\"44\"/></w:rPr><w:t>AB</w:t></w:r>")), "AB\n",
            { "\"AB\" sz=22" } },
        { "text around it, two base runs",
            Paragraph(TextRunXML("x") + Ruby("g", TextRunXML("A", "<w:b/>") + TextRunXML("B")) + TextRunXML("y")),
            "xABy\n", { "\"A\" b=1", "\"B\"" } },
        { "a ruby without a base",
            Paragraph(TextRunXML("x") + "<w:r><w:ruby><w:rt>" + TextRunXML("g") + "</w:rt></w:ruby></w:r>"), "x\n",
            {} },
        { "a ruby in a base counts nothing",
            Paragraph(Ruby(
                "g", TextRunXML("A") + "<w:r><w:ruby><w:rubyBase>" + TextRunXML("Z") + "</w:rubyBase></w:ruby></w:r>")),
            "A\n", {} },
        { "in a table cell",
            "<w:tbl><w:tr><w:tc>" + Paragraph(Ruby("g", TextRunXML("AB"))) + "</w:tc></w:tr></w:tbl><w:p/>", "AB\n\n",
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = bodypackage::BodyPackage(c.body);
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        // An ASSERT returns from the whole test function, so a package that cannot be read also
        // ends the remaining cases; the EXPECT checks below let them go on.
        ASSERT_TRUE(document);
        DocumentContent& content = *document->GetDocumentContent();
        EXPECT_EQ(tool::PlainText(content), c.text);
        std::string tree = tool::DumpTree(content);
        for (const std::string& what : c.holds)
            EXPECT_NE(tree.find(what), std::string::npos) << what << " in " << tree;
        // The dump puts run text in quotes, so this looks for a run whose whole text is g and not
        // for some word containing the letter.
        EXPECT_EQ(tree.find("\"g\""), std::string::npos) << tree;
    }
}

TEST(DOCXRuby, EditsInTheBaseTextReachTheBaseRuns)
{
    using namespace docx_ruby_test;
    using bodypackage::Count;
    // "x", then a ruby over "AB" and "C", then "y": offsets x0 A1 B2 C3 y4.
    const std::string body
        = Paragraph(TextRunXML("x") + Ruby("g", TextRunXML("AB") + TextRunXML("C")) + TextRunXML("y"));
    struct Case {
        const char* name;
        std::string operation;
        std::string text;
        // What the saved main part must hold.
        std::vector<std::pair<std::string, size_t>> counts;
    };
    // Operations address paragraph:offset. Deleting 2 at 0:3 of xABCy removes offsets 3 and 4, C
    // and y, and leaves xAB. A count of 0 asserts that a string is gone. Where a break falls
    // inside the ruby, both halves become rubies and the guide is written twice; at the ruby's
    // start it stays whole, so the guide counts once.
    const Case cases[] = {
        { "typed inside the base", "insert 0:2 Q", "xAQBCy\n", { { "<w:rubyBase><w:r><w:t>AQB</w:t>", 1 } } },
        { "typed after the ruby", "insert 0:4 Q", "xABCQy\n", { { "<w:ruby>", 1 }, { ">Qy<", 1 } } },
        { "part of the base deleted", "delete 0:2 1", "xACy\n", { { "<w:rubyBase><w:r><w:t>A</w:t>", 1 } } },
        { "one base run deleted", "delete 0:3 1", "xABy\n", { { "<w:t>C</w:t>", 0 }, { "<w:ruby>", 1 } } },
        { "the whole base deleted", "delete 0:1 3", "xy\n", { { "<w:ruby>", 0 }, { "<w:t>g</w:t>", 0 } } },
        { "across the ruby's end", "delete 0:3 2", "xAB\n",
            { { "<w:ruby>", 1 }, { "<w:t>C</w:t>", 0 }, { "<w:t>y</w:t>", 0 } } },
        { "a paragraph break inside a base run", "insert 0:2 \"\\p\"", "xA\nBCy\n",
            { { "<w:rubyBase><w:r><w:t>A</w:t></w:r></w:rubyBase>", 1 }, { "<w:t>g</w:t>", 2 },
                { "<w:rubyBase><w:r><w:t>B</w:t></w:r><w:r><w:t>C</w:t></w:r></w:rubyBase>", 1 } } },
        { "a paragraph break between base runs", "insert 0:3 \"\\p\"", "xAB\nCy\n",
            { { "<w:rubyBase><w:r><w:t>AB</w:t></w:r></w:rubyBase>", 1 }, { "<w:t>g</w:t>", 2 },
                { "<w:rubyBase><w:r><w:t>C</w:t></w:r></w:rubyBase>", 1 } } },
        { "a paragraph break at the ruby's start", "insert 0:1 \"\\p\"", "x\nABCy\n",
            { { "<w:t>g</w:t>", 1 }, { "<w:p><w:r><w:t>x</w:t></w:r></w:p>", 1 } } },
        { "from before the ruby into it", "delete 0:0 2", "BCy\n",
            { { "<w:rubyBase><w:r><w:t>B</w:t>", 1 }, { "<w:t>x</w:t>", 0 } } },
    };
    // A run holding text and then a ruby, split between them.
    const Case shared { "a paragraph break between a run's text and its ruby", "insert 0:1 \"\\p\"", "x\nAy\n",
        { { "<w:p><w:r><w:t>x</w:t></w:r></w:p>", 1 }, { "<w:rubyBase><w:r><w:t>A</w:t></w:r></w:rubyBase>", 1 } } };
    // The first 5 characters of Ruby's result are its opening w:r tag. Dropping them makes the
    // ruby a second child of the run that already holds x, and the closing tag Ruby writes ends
    // that shared run. A change to how Ruby starts must be matched here.
    const std::string sharedBody
        = Paragraph("<w:r><w:t>x</w:t>" + Ruby("g", TextRunXML("A")).substr(5) + TextRunXML("y"));
    // Pairs each case with the body it edits, since the last one needs its own. The pointers refer
    // to the local cases and bodies, which outlive the loop.
    std::vector<std::pair<const Case*, const std::string*>> all;
    for (const Case& c : cases)
        all.emplace_back(&c, &body);
    all.emplace_back(&shared, &sharedBody);
    for (const auto& [each, source_body] : all) {
        const Case& c = *each;
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<Data> source = bodypackage::BodyPackage(*source_body);
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        try {
            tool::ApplyWordOperation(*document, c.operation);
        } catch (const tool::CommandError& refused) {
            // FAIL returns from the test as ASSERT does, so a refused operation is reported with
            // its own message and no later check runs on an unedited document.
            FAIL() << refused.message;
        }
        EXPECT_EQ(tool::PlainText(*document->GetDocumentContent()), c.text);
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
        ASSERT_TRUE(saved) << (error->ErrorString() ? error->ErrorString()->UTF8() : std::string());
        std::string xml = bodypackage::MainPart(*saved);
        for (const auto& [what, count] : c.counts)
            EXPECT_EQ(Count(xml, what), count) << what << " in " << xml;
        // Reading the saved bytes again checks what the string counts cannot: that the rewritten
        // part is still readable and its text lies in the order the model showed.
        RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reread);
        EXPECT_EQ(tool::PlainText(*reread->GetDocumentContent()), c.text);
    }
}

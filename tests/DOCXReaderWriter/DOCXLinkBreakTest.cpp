// A paragraph break typed inside a link leaves a link on each side, to the
// same target, in the model and in the saved part; a break inside a field
// that is no link goes after the field, which stays whole.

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

namespace docx_link_break_test {

// Two runs, the second bold, so a link holds a run boundary as well as plain text. Together they
// show "linktext", which after the seven characters of "Before " covers offsets 7 to 15, with the
// boundary at 11.
const std::string kLinkRuns = "<w:r><w:t>link</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>text</w:t></w:r>";

// Wraps the content in one paragraph with text on both sides, so a break at either edge of a link
// still has something to move or to leave behind. The preserve attribute keeps the space that ends
// "Before " and thereby the offsets the cases count on.
std::string Around(const std::string& inside)
{
    return "<w:p><w:r><w:t xml:space=\"preserve\">Before </w:t></w:r>" + inside
        + "<w:r><w:t xml:space=\"preserve\"> after.</w:t></w:r></w:p>";
}

// Builds a field from separate runs: begin, instruction, separate, result, end. The instruction
// goes in as element text without escaping, so plain quotes are fine there, but an ampersand or a
// less-than sign would have to arrive escaped.
std::string ComplexField(const std::string& instructions, const std::string& result)
{
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\">" + instructions
        + "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>" + result
        + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// The model's lines of one kind, in order.
std::vector<std::string> LinesWith(const std::string& tree, const std::string& what)
{
    std::vector<std::string> found;
    size_t start = 0;
    while (start < tree.size()) {
        size_t end = tree.find('\n', start);
        // A last line without a newline is still taken.
        if (end == std::string::npos)
            end = tree.size();
        std::string line = tree.substr(start, end - start);
        // The searched word holds a character other than a space, so a matching line does too and
        // the trim finds a place to start. Dropping the indent lets lines from different depths be
        // compared.
        if (line.find(what) != std::string::npos)
            found.push_back(line.substr(line.find_first_not_of(' ')));
        start = end + 1;
    }
    return found;
}

} // namespace docx_link_break_test

TEST(DOCXLinkBreak, ABreakInsideALinkLeavesALinkOnEachSide)
{
    using namespace docx_link_break_test;
    using bodypackage::Count;
    const std::string anchorLink = Around("<w:hyperlink w:anchor=\"mark\">" + kLinkRuns + "</w:hyperlink>");
    const std::string complexLink = Around(ComplexField(" HYPERLINK \"http://example.com/\" ", kLinkRuns));
    // Here the instruction stands in an attribute, so its quotes must be entities.
    const std::string simpleLink = Around(
        "<w:fldSimple w:instr=\" HYPERLINK &quot;http://example.com/&quot; \">" + kLinkRuns + "</w:fldSimple>");
    const std::string author = Around("<w:fldSimple w:instr=\" AUTHOR \">" + kLinkRuns + "</w:fldSimple>");
    const std::string complexAuthor = Around(ComplexField(" AUTHOR ", kLinkRuns));
    struct Case {
        const char* name;
        const std::string* body;
        std::string operation;
        std::string text;
        // The links in the model, before and after the save.
        size_t links;
        // The text runs of the link texts, in order, in both.
        std::vector<std::string> results;
        // What the saved main part must hold, and how often.
        std::vector<std::pair<std::string, size_t>> counts;
    };
    // The number after the colon in an operation is the offset of the break: 9 is 7 + 2 and splits
    // "link" into "li" and "nk", 11 falls between the runs, 7 and 15 are the link's edges. At an
    // edge the link count stays 1, so no empty link may be left behind. In the AUTHOR fields a
    // break asked for at 9 lands at 15, after the whole result.
    const Case cases[] = {
        { "inside a run of a link", &anchorLink, "insert 0:9 \"\\p\"", "Before li\nnktext after.\n", 2,
            { "\"li\"", "\"nk\"", "\"text\"" },
            { { "<w:hyperlink w:anchor=\"mark\"><w:r><w:t>li</w:t></w:r></w:hyperlink></w:p>", 1 },
                { "<w:p><w:hyperlink w:anchor=\"mark\"><w:r><w:t>nk</w:t></w:r>", 1 } } },
        { "between two runs of a link", &anchorLink, "insert 0:11 \"\\p\"", "Before link\ntext after.\n", 2,
            { "\"link\"", "\"text\"" },
            { { "<w:hyperlink w:anchor=\"mark\"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>", 1 },
                { "<w:p><w:hyperlink w:anchor=\"mark\"><w:r><w:rPr><w:b/></w:rPr><w:t>text</w:t>", 1 } } },
        { "at a link's start", &anchorLink, "insert 0:7 \"\\p\"", "Before \nlinktext after.\n", 1,
            { "\"link\"", "\"text\"" }, { { "<w:hyperlink ", 1 }, { "<w:p><w:hyperlink ", 1 } } },
        { "at a link's end", &anchorLink, "insert 0:15 \"\\p\"", "Before linktext\n after.\n", 1,
            { "\"link\"", "\"text\"" }, { { "<w:hyperlink ", 1 }, { "</w:hyperlink></w:p>", 1 } } },
        { "inside a complex link field", &complexLink, "insert 0:9 \"\\p\"", "Before li\nnktext after.\n", 2,
            { "\"li\"", "\"nk\"", "\"text\"" },
            { { "w:fldCharType=\"begin\"", 2 }, { "w:fldCharType=\"separate\"", 2 }, { "w:fldCharType=\"end\"", 2 },
                { "<w:t>li</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>", 1 },
                { "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/>", 1 } } },
        { "at a complex link field's result start", &complexLink, "insert 0:7 \"\\p\"", "Before \nlinktext after.\n", 1,
            { "\"link\"", "\"text\"" },
            { { "w:fldCharType=\"begin\"", 1 }, { "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/>", 1 } } },
        { "inside a simple link field", &simpleLink, "insert 0:11 \"\\p\"", "Before link\ntext after.\n", 2,
            { "\"link\"", "\"text\"" }, { { "<w:fldSimple ", 2 }, { "<w:p><w:fldSimple ", 1 } } },
        { "inside a simple field that is no link", &author, "insert 0:9 \"\\p\"", "Before linktext\n after.\n", 0, {},
            { { "<w:fldSimple ", 1 }, { "</w:fldSimple></w:p>", 1 } } },
        { "inside a complex field that is no link", &complexAuthor, "insert 0:9 \"\\p\"", "Before linktext\n after.\n",
            0, {}, { { "w:fldCharType=\"begin\"", 1 }, { "w:fldCharType=\"end\"/></w:r></w:p>", 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        // The extra paragraph shows that what follows the split paragraph stays as it was, which
        // is why "Next." is added to the expected text below.
        Ref<Data> source = bodypackage::BodyPackage(*c.body + "<w:p><w:r><w:t>Next.</w:t></w:r></w:p>");
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(source.get(), error.get(), nullptr);
        ASSERT_TRUE(document);
        try {
            // A refused operation arrives as an exception. Turning it into a fatal failure reports
            // its message and ends the test.
            tool::ApplyWordOperation(*document, c.operation);
        } catch (const tool::CommandError& refused) {
            FAIL() << refused.message;
        }
        const std::string text = c.text + "Next.\n";
        std::string tree = tool::DumpTree(*document->GetDocumentContent());
        EXPECT_EQ(tool::PlainText(*document->GetDocumentContent()), text);
        // Each link, on either side, keeps its target.
        std::vector<std::string> linkLines = LinesWith(tree, "kind=hyperlink");
        size_t links = linkLines.size();
        EXPECT_EQ(links, c.links) << tree;
        // Comparing from "kind=" on leaves out the start of the line, which need not be the same
        // for two nodes. The first line is read only inside the loop, so a tree without links
        // never indexes an empty list.
        for (const std::string& line : linkLines)
            EXPECT_EQ(line.substr(line.find("kind=")), linkLines[0].substr(linkLines[0].find("kind="))) << tree;
        RefPtr<Data> saved = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), nullptr);
        ASSERT_TRUE(saved) << (error->ErrorString() ? error->ErrorString()->UTF8() : std::string());
        std::string xml = bodypackage::MainPart(*saved);
        // The pieces join neighbouring tags, such as a link's end with its paragraph's end, so
        // they check the place of a link and not just its presence.
        for (const auto& [what, count] : c.counts)
            EXPECT_EQ(Count(xml, what), count) << what << " in " << xml;
        RefPtr<Document1> reread = DOCXReaderWriter::DocumentFromDOCXData(saved.get(), error.get(), nullptr);
        ASSERT_TRUE(reread);
        EXPECT_EQ(tool::PlainText(*reread->GetDocumentContent()), text);
        std::string rereadTree = tool::DumpTree(*reread->GetDocumentContent());
        EXPECT_EQ(LinesWith(rereadTree, "kind=hyperlink").size(), links) << rereadTree;
        // The text runs shown by the links, in order, the same in both.
        for (const std::string* each : { &tree, &rereadTree }) {
            std::vector<std::string> shown;
            for (const std::string& line : LinesWith(*each, "TextRun")) {
                // Drops the surrounding text and the runs that hold a link field's instruction,
                // leaving only what the link shows. The piece kept runs from the first quote to
                // the second, both included, as in the expected "li" with its quotes.
                if (line.find("HYPERLINK") == std::string::npos && line.find("Before") == std::string::npos
                    && line.find("after.") == std::string::npos && line.find("Next.") == std::string::npos)
                    shown.push_back(
                        line.substr(line.find('"'), line.find('"', line.find('"') + 1) - line.find('"') + 1));
            }
            // The cases without links give no expected runs and skip this check; their text and
            // saved fields are checked above.
            if (!c.results.empty()) {
                EXPECT_EQ(shown, c.results) << *each;
            }
        }
    }
}

// kelmo's views of a plain-text document (dump tree, text, info) against
// golden files (tests/App/WordProcessor/golden/).

#include "PlainTextViews.h"

#include "App/Classes/WordProcessor/Table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kelmo::tool {
namespace {

// Builds plain-text documents from raw bytes or by hand and compares their views with expected
// output: the dump tree with a golden file, the text lines, JSON and info with literals. Golden
// reads in binary mode, so line ends reach the comparison byte for byte. A missing file fails the
// test without stopping it, and Golden then returns an empty string.
std::string Golden(const std::string& name)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/App/WordProcessor/golden/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing golden file " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Tabs, an empty paragraph, a no-break space, a surrogate pair, CR LF and
// LF line ends mixed, no final line end.
constexpr std::string_view kMixed = "tab\there\r\n\r\nno\xC2\xA0"
                                    "break\nsmile \xF0\x9F\x98\x80\r\nlast";

Ref<wp::Document> MixedDocument()
{
    std::vector<uint8_t> bytes(kMixed.begin(), kMixed.end());
    return wp::WPDocumentFromTextData(*Data::Create(bytes), nullptr, nullptr);
}

TEST(PlainTextViews, TreeOfMixedLines)
{
    EXPECT_EQ(DumpPlainTextTree(*MixedDocument()), Golden("plaintext_tree.txt"));
}

TEST(PlainTextViews, TextJsonAndInfo)
{
    Ref<wp::Document> document = MixedDocument();
    // Every paragraph ends in LF here, the last one too, so only the JSON below tells that the
    // source had no final line end. The literal is split after \xA0 because a hex escape takes in
    // all hex digits that follow, and the b of "break" is one.
    EXPECT_EQ(PlainTextLines(*document),
        "tab\there\n\nno\xC2\xA0"
        "break\nsmile \xF0\x9F\x98\x80\nlast\n");
    EXPECT_EQ(PlainTextJson(*document),
        "{\"encoding\": \"utf-8\", \"line_end\": \"crlf\", \"final_line_end\": false, \"paragraphs\": [\"tab\\there\", "
        "\"\", \"no\xC2\xA0"
        "break\", \"smile \xF0\x9F\x98\x80\", \"last\"], \"tables\": []}\n");
    EXPECT_EQ(PlainTextInfo(*document), "# plain text\nencoding\tutf-8\nline end\tcrlf\nparagraphs\t5\n");

    // Pure ASCII is reported as 8-bit, where the multi-byte characters above gave utf-8. The final
    // LF closes the paragraph and opens no empty one after it.
    std::vector<uint8_t> lf { 'a', '\n' };
    Ref<wp::Document> ended = wp::WPDocumentFromTextData(*Data::Create(lf), nullptr, nullptr);
    EXPECT_EQ(PlainTextJson(*ended),
        "{\"encoding\": \"8-bit\", \"line_end\": \"lf\", \"final_line_end\": true, \"paragraphs\": [\"a\"], "
        "\"tables\": []}\n");
}

TEST(PlainTextViews, TablesInJsonAndText)
{
    Ref<wp::Document> document = wp::Document::Create();
    static_cast<wp::TextBlock*>(document->makeParagraph().objectAtIndex(0))->setText(u"before");
    wp::TableRow& row = document->makeTable().addRow();
    wp::TableCell& cell = row.addCell();
    static_cast<wp::TextBlock*>(cell.makeParagraph().objectAtIndex(0))->setText(u"one");
    static_cast<wp::TextBlock*>(cell.makeParagraph().objectAtIndex(0))->setText(u"two");
    // A cell without paragraphs adds no line to the text view but keeps its place in the JSON as
    // an empty string.
    row.addCell();
    EXPECT_EQ(PlainTextLines(*document), "before\none\ntwo\n");
    EXPECT_EQ(PlainTextJson(*document),
        "{\"encoding\": \"none\", \"line_end\": \"none\", \"final_line_end\": false, \"paragraphs\": [\"before\"], "
        "\"tables\": [[[\"one\\ntwo\", \"\"]]]}\n");
}

} // namespace
} // namespace kelmo::tool

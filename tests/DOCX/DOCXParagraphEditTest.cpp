// DOCXParagraph's text insertion and split on real WordprocessingML
// paragraphs: offsets counted through DOCXParagraphWalker, new elements
// under the part's own prefix.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace docxparagraph_test {

using namespace kelmo;

Ref<XMLDocument> ParseBody(const std::string& prefix, const std::string& paragraphs)
{
    std::string p = prefix.empty() ? "" : prefix + ":";
    std::string xmlns = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    std::string text = "<" + p + "document " + xmlns
        + "=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><" + p + "body>" + paragraphs + "</" + p
        + "body></" + p + "document>";
    // The fragment's "w:" stands for the chosen prefix.
    std::string spelled;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "w:") == 0 && i > 0 && (text[i - 1] == '<' || text[i - 1] == '/')) {
            spelled += p;
            ++i;
            continue;
        }
        spelled += text[i];
    }
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> tree
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(spelled.data()), spelled.size(), *options);
    EXPECT_TRUE(tree) << spelled;
    return tree.releaseNonNull();
}

std::string Serialise(XMLDocument& tree)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(tree.WriteToStream(*stream, 0));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// The body's paragraphs as the walker reads them: counted text, "|" for
// each other counted element.
std::vector<std::string> Texts(XMLDocument& tree)
{
    std::vector<std::string> out;
    XMLTag* body = tree.GetRootTag()->GetSubTag(0);
    for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
        Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(&tree, body->GetSubTag(i));
        std::string text;
        XMLNamespaceScope scope;
        scope.Enter(*tree.GetRootTag());
        scope.Enter(*body);
        DOCXParagraphWalker::Walk(scope, body->GetSubTag(i), [&](const DOCXParagraphWalker::Item& item) {
            if (item.kind == DOCXParagraphWalker::ItemKind::kText) {
                String* edited = item.tag->GetCTextOverride();
                text += edited ? edited->UTF8() : item.tag->GetCText(true)->UTF8();
            } else {
                text += "|";
            }
            return true;
        });
        EXPECT_EQ(paragraph->GetGlyphLength(), DOCXParagraphWalker::GetLength(scope, body->GetSubTag(i)));
        out.push_back(text);
    }
    return out;
}

TEST(DOCXParagraphEdit, InsertAndSplitCountThroughTheWalker)
{
    const std::string paragraph = "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>ab</w:t></w:r>"
                                  "<w:r><w:tab/></w:r><w:r><w:t>cd</w:t></w:r></w:p>";
    struct Case {
        const char* name;
        bool split;
        uint32_t offset;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        { "into a text at its end", false, 2, { "abXY|cd" } },
        { "into a text at its start", false, 0, { "XYab|cd" } },
        { "after the tab: the text that starts there", false, 3, { "ab|XYcd" } },
        { "at the paragraph's end", false, 5, { "ab|cdXY" } },
        { "past the end", false, 6, { "ab|cd" } },
        { "split inside a text", true, 1, { "a", "b|cd" } },
        { "split before the tab", true, 2, { "ab", "|cd" } },
        { "split at the end", true, 5, { "ab|cd", "" } },
        { "split past the end", true, 9, { "ab|cd" } },
    };
    for (const char* prefix : { "w", "ns0", "" }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prefix) + ": " + c.name);
            Ref<XMLDocument> tree = ParseBody(prefix, paragraph);
            XMLTag* body = tree->GetRootTag()->GetSubTag(0);
            Ref<DOCXParagraph> target = DOCXParagraph::Create(tree.get(), body->GetSubTag(0));
            bool done = c.split ? static_cast<bool>(target->Split(c.offset))
                                : static_cast<bool>(target->InsertText_(u"XY", c.offset, nullptr));
            EXPECT_EQ(done, c.texts != std::vector<std::string> { "ab|cd" });
            EXPECT_EQ(Texts(*tree), c.texts);
            std::string xml = Serialise(*tree);
            // New elements take the part's own prefix; a split keeps the
            // paragraph's properties on both halves.
            std::string p = *prefix ? std::string(prefix) + ":" : "";
            if (std::string(prefix) != "w") {
                EXPECT_EQ(xml.find("<w:"), std::string::npos) << xml;
            }
            if (c.split && done) {
                size_t first = xml.find("<" + p + "jc");
                ASSERT_NE(first, std::string::npos) << xml;
                EXPECT_NE(xml.find("<" + p + "jc", first + 1), std::string::npos) << xml;
            }
        }
    }
}

} // namespace docxparagraph_test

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

// Wraps the fragment in a document and body under the given prefix and parses it; an empty prefix
// makes the namespace the default one. Only a "w:" right after '<' or '/' is respelled, so element
// names change and attributes do not: with "ns0" the element w:jc becomes ns0:jc but its attribute
// stays w:val.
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
        // The i > 0 test guards the look back at text[i - 1]. The extra ++i steps over the colon,
        // because the match covers two characters and the loop itself advances by one.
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
    // The length comes from GetBytes rather than from a terminator, and the string takes its own
    // copy before the stream goes out of scope.
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// The body's paragraphs as the walker reads them: counted text, "|" for
// each other counted element.
std::vector<std::string> Texts(XMLDocument& tree)
{
    std::vector<std::string> out;
    XMLTag* body = tree.GetRootTag()->GetSubTag(0);
    for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
        // A new wrapper is made for each paragraph, so what is compared comes from the tree and
        // not from state left in the paragraph object that made the edit.
        Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(&tree, body->GetSubTag(i));
        std::string text;
        XMLNamespaceScope scope;
        // The walk starts at the paragraph, below the elements that declare the namespace. Root
        // and body are entered first, outermost first, so that the prefix declared on the root is
        // known when the walker resolves the paragraph's names.
        scope.Enter(*tree.GetRootTag());
        scope.Enter(*body);
        DOCXParagraphWalker::Walk(scope, body->GetSubTag(i), [&](const DOCXParagraphWalker::Item& item) {
            if (item.kind == DOCXParagraphWalker::ItemKind::kText) {
                // An inserted text may sit in the override while the parsed text is still the old
                // one, so the override is read first and the parsed text only when there is none.
                String* edited = item.tag->GetCTextOverride();
                text += edited ? edited->UTF8() : item.tag->GetCText(true)->UTF8();
            } else {
                text += "|";
            }
            return true;
        });
        // The paragraph's own length has to agree with the walker's count, because the offsets
        // handed to InsertText_ and Split are measured in the same units.
        EXPECT_EQ(paragraph->GetGlyphLength(), DOCXParagraphWalker::GetLength(scope, body->GetSubTag(i)));
        out.push_back(text);
    }
    return out;
}

TEST(DOCXParagraphEdit, InsertAndSplitCountThroughTheWalker)
{
    // Five counted positions: a is 0, b is 1, the tab is 2, c is 3 and d is 4, so 5 is the
    // paragraph's end and the last valid offset. The pPr counts for nothing.
    const std::string paragraph = "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>ab</w:t></w:r>"
                                  "<w:r><w:tab/></w:r><w:r><w:t>cd</w:t></w:r></w:p>";
    struct Case {
        const char* name;
        bool split;
        uint32_t offset;
        std::vector<std::string> texts;
    };
    // An offset on a boundary joins the text that ends there, so 2 gives abXY before the tab;
    // after the tab no text ends at 3, and the insertion opens the cd text instead. Offset 5 is
    // still accepted, and a split there makes an empty second paragraph. Offsets 6 and 9 lie past
    // the end and must leave the paragraph as it was.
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
            // A call has to report failure exactly in the rows whose expected text is the
            // untouched paragraph, so a refused edit may not claim success and a real one may not
            // claim failure.
            EXPECT_EQ(done, c.texts != std::vector<std::string> { "ab|cd" });
            EXPECT_EQ(Texts(*tree), c.texts);
            std::string xml = Serialise(*tree);
            // New elements take the part's own prefix; a split keeps the
            // paragraph's properties on both halves.
            std::string p = *prefix ? std::string(prefix) + ":" : "";
            // Searching for the opening bracket with "w:" finds element names only; the attributes
            // that ParseBody left under "w:" do not match.
            if (std::string(prefix) != "w") {
                EXPECT_EQ(xml.find("<w:"), std::string::npos) << xml;
            }
            if (c.split && done) {
                size_t first = xml.find("<" + p + "jc");
                ASSERT_NE(first, std::string::npos) << xml;
                // The second search starts one character after the first hit, so it can succeed
                // only on another jc, the one in the second half.
                EXPECT_NE(xml.find("<" + p + "jc", first + 1), std::string::npos) << xml;
            }
        }
    }
}

// Each paragraph's field marks in order ("b" begin, "s" separator, "e"
// end) with the counted text as Texts shows it between them.
std::vector<std::string> MarksAndTexts(XMLDocument& tree)
{
    std::vector<std::string> out;
    XMLTag* body = tree.GetRootTag()->GetSubTag(0);
    for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
        std::string shown;
        // Walks the tree with an explicit stack instead of recursion. Field marks and texts are
        // leaves here: their branches continue without pushing children, so the ffData inside a
        // begin mark adds nothing to the result.
        std::vector<XMLTag*> work { body->GetSubTag(i) };
        while (!work.empty()) {
            XMLTag* tag = work.back();
            work.pop_back();
            std::u16string_view local = XMLNamespaceScope::LocalName(tag->NameView());
            if (local == u"fldChar") {
                // The attribute is looked up by its written name, so each spelling is tried in
                // turn. The first letter of the value is the mark, "separate" giving "s"; a mark
                // without the attribute shows as "?".
                RefPtr<String> type = tag->GetUnquotedAttributeValue(KSTR("w:fldCharType"));
                if (!type)
                    type = tag->GetUnquotedAttributeValue(KSTR("ns0:fldCharType"));
                if (!type)
                    type = tag->GetUnquotedAttributeValue(KSTR("fldCharType"));
                shown += type ? std::string(1, static_cast<char>(type->View()[0])) : "?";
                continue;
            }
            if (local == u"t") {
                String* edited = tag->GetCTextOverride();
                shown += edited ? edited->UTF8() : tag->GetCText(true)->UTF8();
                continue;
            }
            // Children go on the stack last first, so that the first child is popped first and the
            // output keeps document order. Testing k before the decrement lets the unsigned
            // counter run down to 0 without wrapping.
            for (uint32_t k = tag->GetSubTagCount(); k-- > 0;)
                work.push_back(tag->GetSubTag(k));
        }
        out.push_back(shown);
    }
    return out;
}

// A check box's field moves, splits and deletes as one glyph: typing after
// it goes after its end mark, deleting its glyph takes the whole field
// (code and result), a break never falls between its marks.
TEST(DOCXParagraphEdit, CheckBoxFieldStaysWhole)
{
    // The begin mark carries the ffData with the checkBox element. In Texts the whole field shows
    // as a single "|", while MarksAndTexts shows its marks one by one.
    const std::string box = "<w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"Check1\"/><w:checkBox>"
                            "<w:sizeAuto/><w:default w:val=\"1\"/></w:checkBox></w:ffData></w:fldChar>";
    // Separated, as one producer writes it; and begin, code and end alone.
    const std::string separated = "<w:p><w:r><w:t>a</w:t></w:r><w:r>" + box
        + "</w:r><w:bookmarkStart w:id=\"0\" w:name=\"Check1\"/><w:r><w:instrText> FORMCHECKBOX </w:instrText>"
          "</w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
          "<w:bookmarkEnd w:id=\"0\"/><w:r><w:t>b</w:t></w:r></w:p>";
    const std::string oneRun = "<w:p><w:r><w:t>a</w:t>" + box
        + "<w:instrText> FORMCHECKBOX </w:instrText><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
    // A result of its own after the box.
    const std::string withResult = "<w:p><w:r><w:t>a</w:t></w:r><w:r>" + box
        + "</w:r><w:r><w:instrText> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
          "</w:r><w:r><w:t>r</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>b</w:t></w:r></w:p>";
    enum Op { kInsert, kDelete, kSplit };
    struct Case {
        const char* name;
        const std::string* paragraph;
        Op op;
        uint32_t offset;
        // Read only by kDelete, as the end of a half-open range: offset 1 and end 2 delete just
        // the box. The other operations leave it 0.
        uint32_t end;
        std::vector<std::string> texts;
        std::vector<std::string> marks;
    };
    // In the separated paragraph a is 0, the box 1 and b 2. With a result, r is 2 and b is 3, so
    // offset 2 lies inside the field: typing there lands before r and ahead of the end mark, a
    // break there moves on past the end mark and leaves r in the first half, and deleting 1 to 2
    // takes r along with the box.
    const Case cases[] = {
        { "typed after the box", &separated, kInsert, 2, 0, { "a|XYb" }, { "abseXYb" } },
        { "typed before the box", &separated, kInsert, 1, 0, { "aXY|b" }, { "aXYbseb" } },
        { "typed after a box that ends the paragraph", &oneRun, kInsert, 2, 0, { "a|XY" }, { "abeXY" } },
        { "the box deleted", &separated, kDelete, 1, 2, { "ab" }, { "ab" } },
        { "a range over the box", &separated, kDelete, 0, 3, { "" }, { "" } },
        { "the box in one run deleted", &oneRun, kDelete, 1, 2, { "a" }, { "a" } },
        { "a break after the box", &separated, kSplit, 2, 0, { "a|", "b" }, { "abse", "b" } },
        { "a break before the box", &separated, kSplit, 1, 0, { "a", "|b" }, { "a", "bseb" } },
        { "a break after a box in one run", &oneRun, kSplit, 2, 0, { "a|", "" }, { "abe", "" } },
        { "typed after a box with a result: the result's start", &withResult, kInsert, 2, 0, { "a|XYrb" },
            { "absXYreb" } },
        { "a box deleted with its result", &withResult, kDelete, 1, 2, { "ab" }, { "ab" } },
        { "a break in a box's result: after the field", &withResult, kSplit, 2, 0, { "a|r", "b" }, { "absre", "b" } },
    };
    // The glyph table test reads the marks under other prefixes.
    for (const char* prefix : { "w" }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(prefix) + ": " + c.name);
            Ref<XMLDocument> tree = ParseBody(prefix, *c.paragraph);
            XMLTag* body = tree->GetRootTag()->GetSubTag(0);
            Ref<DOCXParagraph> target = DOCXParagraph::Create(tree.get(), body->GetSubTag(0));
            bool done = c.op == kInsert ? static_cast<bool>(target->InsertText_(u"XY", c.offset, nullptr))
                : c.op == kDelete       ? target->DeleteContent(c.offset, c.end)
                                        : static_cast<bool>(target->Split(c.offset));
            EXPECT_TRUE(done);
            EXPECT_EQ(Texts(*tree), c.texts);
            // Texts alone could not tell whether the typed text landed before or after the end
            // mark, since both read "a|XYb"; the order of the marks settles it.
            EXPECT_EQ(MarksAndTexts(*tree), c.marks) << Serialise(*tree);
            // The bookmark marks stay, both of them.
            std::string xml = Serialise(*tree);
            if (c.paragraph == &separated) {
                EXPECT_EQ(xml.find("bookmarkStart") != std::string::npos, xml.find("bookmarkEnd") != std::string::npos)
                    << xml;
            }
        }
    }
}

} // namespace docxparagraph_test

// The element layer's small codecs over kept WordprocessingML: a run's text
// turned into deleted text and back, the conditional-format bits of
// "w:cnfStyle" (paragraph, cell and row), the item at a paragraph offset,
// and the run-content link the model's runs hold across edits.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace docxruncontent_test {

using namespace kelmo;

constexpr const char* kRunContentW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// A part whose root declares "w" (and "x" for the same namespace, "o" for
// another) around the fragment.
Ref<XMLDocument> ParseFragment(const std::string& fragment)
{
    std::string text = std::string("<w:document xmlns:w=\"") + kRunContentW + "\" xmlns:x=\"" + kRunContentW
        + "\" xmlns:o=\"urn:other\">" + fragment + "</w:document>";
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> tree
        = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), *options);
    EXPECT_TRUE(tree) << text;
    return tree.releaseNonNull();
}

std::string SerialiseFragment(XMLDocument& tree)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(tree.WriteToStream(*stream, 0));
    uint32_t length = 0;
    const uint8_t* bytes = stream->GetBytes(&length);
    std::string all(reinterpret_cast<const char*>(bytes), length);
    size_t open = all.find('>', all.find("<w:document"));
    size_t close = all.rfind("</w:document>");
    return all.substr(open + 1, close - open - 1);
}

XMLNamespaceScope RootScope(XMLDocument& tree)
{
    XMLNamespaceScope scope;
    scope.Enter(*tree.GetRootTag());
    return scope;
}

TEST(DOCXRunContent, RunsTurnIntoDeletedTextAndBack)
{
    struct Case {
        const char* run;
        const char* deleted; // the run after ConvertDOCXRunToDeleted
    };
    const std::vector<Case> cases = {
        { "<w:r><w:tab/><w:t>ab</w:t></w:r>", "<w:r><w:tab/><w:delText>ab</w:delText></w:r>" },
        { "<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\"> a </w:t><w:br/><w:t>c</w:t></w:r>",
            "<w:r><w:rPr><w:b/></w:rPr><w:delText xml:space=\"preserve\"> a </w:delText><w:br/>"
            "<w:delText>c</w:delText></w:r>" },
        { "<w:r><w:instrText> PAGE </w:instrText></w:r>", "<w:r><w:delInstrText> PAGE </w:delInstrText></w:r>" },
        // Another prefix for the same namespace keeps its prefix.
        { "<x:r><x:t>ab</x:t></x:r>", "<x:r><x:delText>ab</x:delText></x:r>" },
        // A "t" of another namespace is not text of the run.
        { "<w:r><o:t>ab</o:t><w:drawing/></w:r>", "<w:r><o:t>ab</o:t><w:drawing/></w:r>" },
        { "<w:r/>", "<w:r/>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        Ref<XMLDocument> tree = ParseFragment(c.run);
        XMLTag& run = *tree->GetRootTag()->GetSubTag(0);
        DOCXHelper::ConvertDOCXRunToDeleted(RootScope(*tree), run);
        EXPECT_EQ(SerialiseFragment(*tree), c.deleted);
        DOCXHelper::ConvertDOCXRunToUndeleted(RootScope(*tree), run);
        EXPECT_EQ(SerialiseFragment(*tree), c.run);
    }
    // One item: only a text item answers that it changed.
    Ref<XMLDocument> tree = ParseFragment("<w:r><w:tab/><w:t>ab</w:t></w:r>");
    XMLTag& run = *tree->GetRootTag()->GetSubTag(0);
    XMLNamespaceScope inRun = RootScope(*tree);
    inRun.Enter(run);
    EXPECT_FALSE(DOCXHelper::ConvertDOCXRunContentToDeleted(inRun, *run.GetSubTag(0)));
    EXPECT_TRUE(DOCXHelper::ConvertDOCXRunContentToDeleted(inRun, *run.GetSubTag(1)));
    EXPECT_FALSE(DOCXHelper::ConvertDOCXRunContentToDeleted(inRun, *run.GetSubTag(1)));
    EXPECT_TRUE(DOCXHelper::ConvertDOCXRunContentToUndeleted(inRun, *run.GetSubTag(1)));
    EXPECT_EQ(SerialiseFragment(*tree), "<w:r><w:tab/><w:t>ab</w:t></w:r>");
}

TEST(DOCXRunContent, ConditionalFormatBits)
{
    struct Value {
        const char16_t* value; // null: none
        uint32_t bits;
    };
    const std::vector<Value> values = {
        { u"100000000000", 1 },
        { u"000010000000", 16 },
        { u"010000000001", 2 | 2048 },
        { u"101", 5 },
        { u"", 0 },
        { u"2x1", 4 },
        { u"1111111111111111", 0xFFF },
        { nullptr, 0 },
    };
    for (const Value& v : values) {
        RefPtr<String> text = v.value ? RefPtr<String>(String::Create(v.value)) : nullptr;
        EXPECT_EQ(DOCXHelper::DoGetCnfValue(text.get()), v.bits) << (text ? text->UTF8() : "none");
    }
    struct Element {
        const char* fragment;
        uint32_t bits;
    };
    const std::vector<Element> elements = {
        { "<w:cnfStyle w:val=\"001000000000\"/>", 4 },
        { "<x:cnfStyle x:val=\"1\"/>", 1 },
        { "<w:cnfStyle w:firstRow=\"1\" w:lastRowLastColumn=\"true\" w:oddHBand=\"0\"/>", 1 | 2048 },
        // "w:val" wins over the on/off attributes.
        { "<w:cnfStyle w:val=\"000000000000\" w:firstRow=\"1\"/>", 0 },
        { "<w:cnfStyle o:val=\"111\"/>", 0 },
        { "<w:cnfStyle/>", 0 },
    };
    for (const Element& e : elements) {
        Ref<XMLDocument> tree = ParseFragment(e.fragment);
        EXPECT_EQ(DOCXHelper::GetCnfValue(RootScope(*tree), tree->GetRootTag()->GetSubTag(0)), e.bits) << e.fragment;
    }
    EXPECT_EQ(DOCXHelper::GetCnfValue(XMLNamespaceScope(), nullptr), 0u);
}

// A paragraph in a table cell ORs its own bits with its cell's and row's,
// through a content control around the cell; one outside a table has its
// own only.
TEST(DOCXRunContent, ParagraphStyleBitsGatherCellAndRow)
{
    const std::string table = "<w:tbl><w:tr><w:trPr><w:cnfStyle w:val=\"100000000000\"/></w:trPr><w:sdt>"
                              "<w:sdtContent><w:tc><w:tcPr><w:cnfStyle w:val=\"001000001000\"/></w:tcPr><w:p><w:pPr>"
                              "<w:cnfStyle w:val=\"000010000000\"/></w:pPr></w:p></w:tc></w:sdtContent></w:sdt>"
                              "<w:tc><w:p/></w:tc></w:tr></w:tbl><w:p><w:pPr><w:cnfStyle w:val=\"01\"/></w:pPr></w:p>";
    Ref<XMLDocument> tree = ParseFragment(table);
    XMLTag* tbl = tree->GetRootTag()->GetSubTag(0);
    XMLTag* row = tbl->GetSubTag(0);
    XMLTag* first = row->GetSubTag(1)->GetSubTag(0)->GetSubTag(0)->GetSubTag(1);
    XMLTag* second = row->GetSubTag(2)->GetSubTag(0);
    XMLTag* outside = tree->GetRootTag()->GetSubTag(1);
    struct Case {
        XMLTag* paragraph;
        XMLTag* table;
        uint32_t bits;
    };
    const std::vector<Case> cases = {
        { first, tbl, 1 | 4 | 16 | 256 },
        { second, tbl, 1 },
        { outside, nullptr, 2 },
    };
    for (const Case& c : cases) {
        Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(tree.get(), c.paragraph);
        paragraph->SetPackage(nullptr, c.table);
        uint32_t bits = 0x8000;
        EXPECT_EQ(paragraph->GetStyle(&bits), nullptr);
        EXPECT_EQ(bits, 0x8000 | c.bits);
    }
}

// The item holding the glyph at an offset and its run, deleted text and
// zero-length items skipped; none at the end.
TEST(DOCXRunContent, ContentAtOffset)
{
    Ref<XMLDocument> tree = ParseFragment("<w:p><w:r><w:t>ab</w:t><w:fldChar w:fldCharType=\"begin\"/></w:r><w:del>"
                                          "<w:r><w:delText>zz</w:delText></w:r></w:del><w:ins><w:r><w:tab/>"
                                          "<w:t>c</w:t></w:r></w:ins></w:p>");
    XMLTag* p = tree->GetRootTag()->GetSubTag(0);
    Ref<DOCXParagraph> paragraph = DOCXParagraph::Create(tree.get(), p);
    XMLTag* firstRun = p->GetSubTag(0);
    XMLTag* lastRun = p->GetSubTag(2)->GetSubTag(0);
    struct Case {
        uint32_t offset;
        XMLTag* content;
        XMLTag* run;
    };
    const std::vector<Case> cases = {
        { 0, firstRun->GetSubTag(0), firstRun },
        { 1, firstRun->GetSubTag(0), firstRun },
        { 2, lastRun->GetSubTag(0), lastRun },
        { 3, lastRun->GetSubTag(1), lastRun },
        { 4, nullptr, nullptr },
        { 0xFFFFFFFFu, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        XMLTag* run = reinterpret_cast<XMLTag*>(1);
        EXPECT_EQ(paragraph->GetContentAtOffset(c.offset, &run), c.content) << c.offset;
        EXPECT_EQ(run, c.run) << c.offset;
    }
    // The link of a model run: its run object is made once and kept.
    Ref<DOCXRunContent> link = DOCXRunContent::Create(tree.get(), firstRun->GetSubTag(0), firstRun);
    EXPECT_EQ(link->GetElement(), firstRun->GetSubTag(0));
    ASSERT_TRUE(link->GetRun());
    EXPECT_EQ(link->GetRun()->GetElement(), firstRun);
    EXPECT_EQ(link->GetRun(), link->GetRun());
    EXPECT_EQ(link->GetRun()->GetXMLDocument(), tree.get());
}

} // namespace docxruncontent_test

#include "Engine/OpenXML/OpenXML_20_1.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

// Heap blocks taken on this thread while a test counts them. The
// replacement serves the whole test program; it only counts when asked.
namespace {
thread_local bool t_counting = false;
thread_local uint64_t t_blocks = 0;
} // namespace

void* operator new(size_t size)
{
    if (t_counting)
        ++t_blocks;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, size_t) noexcept
{
    std::free(block);
}

namespace kelmo {
namespace {

using xmltest::MustParse;
using xmltest::UTF8;

// Counts the heap blocks taken while it lives.
class BlockCount {
public:
    BlockCount()
    {
        t_blocks = 0;
        t_counting = true;
    }
    ~BlockCount() { t_counting = false; }
    uint64_t Taken() const { return t_blocks; }
};

constexpr std::u16string_view kMain = u"http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::u16string_view kStrict = u"http://purl.oclc.org/ooxml/drawingml/main";

// The shape properties' children and attributes under the bindings of a
// producer: each is found in the field tables (or not) without one heap
// block, however often it is asked.
TEST(DrawingMLNameMatching, FindsFieldsWithoutAllocating)
{
    const struct {
        const char* what;
        std::u16string declarations;
        std::u16string prefix; // of the DrawingML names
    } producers[] = {
        { "the usual prefix", u" xmlns:a=\"" + std::u16string(kMain) + u"\"", u"a:" },
        { "another prefix", u" xmlns:ns0=\"" + std::u16string(kMain) + u"\"", u"ns0:" },
        { "the default namespace", u" xmlns=\"" + std::u16string(kMain) + u"\"", u"" },
        { "strict", u" xmlns:a=\"" + std::u16string(kStrict) + u"\"", u"a:" },
    };
    for (const auto& producer : producers) {
        SCOPED_TRACE(producer.what);
        const std::u16string& p = producer.prefix;
        std::u16string text = u"<root" + producer.declarations
            + u" xmlns:o=\"urn:other\"><x:spPr xmlns:x=\"urn:shape\" bwMode=\"gray\" o:bwMode=\"white\" extra=\"1\">"
            + u"<" + p + u"xfrm/><" + p + u"solidFill/><o:ln/><" + p + u"ln/><" + p + u"noSuchChild/><" + p
            + u"extLst/></x:spPr></root>";
        Ref<XMLDocument> document = MustParse(text);
        XMLTag* root = document->GetRootTag();
        XMLTag* element = root->GetSubTag(0);
        Ref<OpenXMLBase> made = DML_20_1_2_2_spPr::Make(element);
        auto& object = static_cast<DML_20_1_2_2_spPr&>(*made);
        Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForElement(root, element);
        context->Enter(*element);

        // Expected local name of the field each child fills; "" for none.
        const char* childFields[] = { "xfrm", "solidFill", "", "ln", "", "extLst" };
        const char* attributeFields[] = { "bwMode", "", "" };
        ASSERT_EQ(element->GetSubTagCount(), std::size(childFields));
        ASSERT_EQ(element->GetAttributeCount(), std::size(attributeFields) + 1); // and xmlns:x
        // Filled while counting, read after: the expectations' own strings
        // stay out of the count.
        const DrawingMLChildField* children[std::size(childFields)] = {};
        const DrawingMLAttributeField* attributes[std::size(attributeFields)] = {};
        uint64_t taken = 0;
        {
            BlockCount count;
            for (int round = 0; round < 100; ++round) {
                for (uint32_t i = 0; i < element->GetSubTagCount(); ++i)
                    children[i] = object.FindChildField(*element->GetSubTag(i), *context);
                for (uint32_t i = 1; i < element->GetAttributeCount(); ++i)
                    attributes[i - 1] = object.FindAttributeField(*element->GetAttribute(i), *context);
            }
            taken = count.Taken();
        }
        std::string found;
        for (const DrawingMLChildField* field : children)
            found += (field ? UTF8(field->local) : std::string()) + ",";
        for (const DrawingMLAttributeField* field : attributes)
            found += (field ? UTF8(field->local) : std::string()) + ",";
        std::string expected;
        for (const char* name : childFields)
            expected += std::string(name) + ",";
        for (const char* name : attributeFields)
            expected += std::string(name) + ",";
        EXPECT_EQ(found, expected);
        EXPECT_EQ(taken, 0u);
        context->Leave();
    }
}

// The context remembers the vocabularies of URIs it has resolved; a new
// root parse starts afresh, so a URI text at the same place in another
// tree is asked again.
TEST(DrawingMLNameMatching, VocabularyOfAURIIsAskedAgainForANewParse)
{
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::Create();
    std::u16string uri(kMain);
    Ref<XMLDocument> document = MustParse(u"<r/>");
    context->Enter(*document->GetRootTag());
    EXPECT_TRUE(context->InVocabulary(uri, DrawingMLVocabulary::kDrawingML));
    EXPECT_FALSE(context->InVocabulary(uri, DrawingMLVocabulary::kChart));
    context->Leave();
    // The same characters' storage, now another URI.
    std::u16string chart = u"http://schemas.openxmlformats.org/drawingml/2006/chart";
    uri.replace(0, uri.size(), chart.substr(0, uri.size()));
    context->Enter(*document->GetRootTag());
    EXPECT_FALSE(context->InVocabulary(uri, DrawingMLVocabulary::kDrawingML));
    context->Leave();
    // Outside a parse the URI is asked each time.
    std::u16string outside(kMain);
    EXPECT_TRUE(context->InVocabulary(outside, DrawingMLVocabulary::kDrawingML));
    outside.replace(0, outside.size(), chart.substr(0, outside.size()));
    EXPECT_FALSE(context->InVocabulary(outside, DrawingMLVocabulary::kDrawingML));
    EXPECT_TRUE(context->InVocabulary(u"", DrawingMLVocabulary::kNone));
    EXPECT_FALSE(context->InVocabulary(u"urn:other", DrawingMLVocabulary::kDrawingML));
}

} // namespace
} // namespace kelmo

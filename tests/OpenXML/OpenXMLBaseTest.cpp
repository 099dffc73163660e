/*
 * Checks how the base element class reads a tag and writes it again: content it does not recognise
 * is kept and returned, and val is read as text, boolean or number. Values are read after Parse,
 * while text content needs ParseCText as well. Output goes under the root of a separate document
 * and is compared as text.
 */
#include "Engine/OpenXML/OpenXMLBase.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

// A class that recognises nothing of its own, as the schema's placeholder
// classes do.
class UnknownElement final : public OpenXMLBase {
public:
    // The constructor is private, so instances come from here, where adoptRef takes over the first
    // reference.
    static Ref<UnknownElement> Create(XMLTag* tag) { return adoptRef(new UnknownElement(tag)); }

private:
    // This is the name the element is written under; the source's x:e does not appear in the
    // output.
    explicit UnknownElement(XMLTag* tag) : OpenXMLBase(tag, u"xxx:effect") { }
};

TEST(OpenXMLBaseTest, UnknownContentIsWrittenBackInOrder)
{
    Ref<XMLDocument> source = xmltest::MustParse(u"<x:e xmlns:x='u' b='2' val='v&amp;' a='1'>"
                                                 u"<x:k q='1'><x:deep>text &lt; here</x:deep></x:k><x:m/></x:e>");
    Ref<UnknownElement> element = UnknownElement::Create(source->GetRootTag());
    element->Parse(nullptr);
    EXPECT_EQ(element->GetStringValue()->View(), u"v&");
    // Of the four attributes the base takes val itself, which leaves xmlns:x, b and a.
    EXPECT_EQ(element->GetUnrecognisedAttributeCount(), 3u);
    EXPECT_EQ(element->GetUnrecognisedSubTagCount(), 2u);

    Ref<XMLDocument> target = xmltest::MustParse(u"<out/>");
    element->CreateXMLTag(*target->GetRootTag());
    // val comes first in double quotes; the kept attributes follow in source order with their
    // single quotes. xmlns:x is among them, so x:k still has its prefix bound.
    EXPECT_EQ(xmltest::Write(*target->GetRootTag()),
        "<out><xxx:effect val=\"v&amp;\" xmlns:x='u' b='2' a='1'><x:k q='1'><x:deep>text &lt; here</x:deep></x:k>"
        "<x:m/></xxx:effect></out>");
    // The kept items are the source's own objects.
    EXPECT_EQ(element->GetXMLTag()->GetSubTag(0), source->GetRootTag()->GetSubTag(0));

    // The base alone writes the element back under its own name.
    Ref<OpenXMLBase> plain = OpenXMLBase::CreateKeepingName(source->GetRootTag()->GetSubTag(0));
    plain->Parse(nullptr);
    Ref<XMLDocument> other = xmltest::MustParse(u"<out/>");
    plain->CreateXMLTag(*other->GetRootTag());
    EXPECT_EQ(xmltest::Write(*other->GetRootTag()), "<out><x:k q='1'><x:deep>text &lt; here</x:deep></x:k></out>");
    // Without a name the base writes nothing.
    Ref<OpenXMLBase> nameless = OpenXMLBase::Create(source->GetRootTag());
    nameless->CreateXMLTag(*other->GetRootTag());
    // The one child is the x:k written by plain.
    EXPECT_EQ(other->GetRootTag()->GetSubTagCount(), 1u);
}

TEST(OpenXMLBaseTest, ValuesAndText)
{
    struct Case {
        const char16_t* val;
        bool flag;
        int32_t number;
    };
    const Case cases[] = {
        { u"off", false, 0 },
        { u"False", false, 0 },
        { u"f", false, 0 },
        { u"0", false, 0 },
        { u"1", true, 1 },
        { u"17pt", true, 17 },
    };
    // The number is read from the leading digits, so 17pt gives 17, and text that starts with none
    // gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(xmltest::UTF8(c.val));
        std::u16string xml = u"<e val='";
        xml += c.val;
        xml += u"'/>";
        Ref<XMLDocument> document = xmltest::MustParse(xml);
        Ref<OpenXMLBase> element = OpenXMLBase::Create(document->GetRootTag());
        element->Parse(nullptr);
        EXPECT_EQ(element->GetBooleanValue(), c.flag);
        EXPECT_EQ(element->GetNumberValue(), c.number);
    }
    // With no val the flag is false and the number 0.
    Ref<XMLDocument> empty = xmltest::MustParse(u"<e>a &amp; b</e>");
    Ref<OpenXMLBase> element = OpenXMLBase::Create(empty->GetRootTag());
    element->Parse(nullptr);
    EXPECT_FALSE(element->GetBooleanValue());
    EXPECT_EQ(element->GetNumberValue(), 0);
    EXPECT_FALSE(element->GetCText());
    element->ParseCText(nullptr);
    EXPECT_EQ(element->GetCText()->View(), u"a & b");

    Ref<XMLDocument> target = xmltest::MustParse(u"<out/>");
    element->CreateBooleanValXMLTag(KSTR("c:b"), true, *target->GetRootTag());
    element->CreateValXMLTag(KSTR("c:v"), KSTR("second"), *target->GetRootTag());
    // Writing a val also replaces the element's own string value, whereas writing text below
    // leaves its text as it was.
    EXPECT_EQ(element->GetStringValue()->View(), u"second");
    element->CreateCTextXMLTag(KSTR("c:t"), KSTR("x<y"), *target->GetRootTag());
    EXPECT_EQ(element->GetCText()->View(), u"a & b");
    EXPECT_EQ(
        xmltest::Write(*target->GetRootTag()), "<out><c:b val=\"1\"/><c:v val=\"second\"/><c:t>x&lt;y</c:t></out>");
}

} // namespace
} // namespace kelmo

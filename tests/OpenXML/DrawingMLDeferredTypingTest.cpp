#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/OpenXML/OpenXML_20_1.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo {
namespace {

using xmltest::MustParse;
using xmltest::UTF8;

// Every typed element under the object, depth first, one a line: class,
// typed attributes, unrecognised names. Taking each child from its field
// types it.
void Describe(const OpenXMLBase& object, int depth, std::string& out)
{
    out += std::string(static_cast<size_t>(depth) * 2, ' ');
    const auto* element = dynamic_cast<const DrawingMLBase*>(&object);
    if (!element) {
        out += "plain\n";
        return;
    }
    out += element->Class().name;
    const std::vector<Ref<XMLAttribute>>& attributes = element->GetUnrecognisedAttributes();
    if (String* value = object.GetStringValue())
        out += " val=\"" + UTF8(value->View()) + "\"";
    for (const DrawingMLClass* level = &element->Class(); level; level = level->base) {
        for (size_t i = 0; i < level->attributeCount; ++i) {
            if (const RefPtr<String>& text = object.*(level->attributes[i].field))
                out += std::string(" ") + level->attributes[i].shownName + "=\"" + UTF8(text->View()) + "\"";
        }
    }
    for (const Ref<XMLAttribute>& attribute : attributes)
        out += " +" + UTF8(attribute->NameView());
    for (const Ref<XMLTag>& child : element->GetUnrecognisedSubTags())
        out += " +<" + UTF8(child->NameView()) + ">";
    out += "\n";
    for (const DrawingMLClass* level = &element->Class(); level; level = level->base) {
        for (size_t i = 0; i < level->childCount; ++i) {
            for (size_t n = 0; const OpenXMLBase* child = level->children[i].get(object, n); ++n)
                Describe(*child, depth + 1, out);
        }
    }
}

std::string Describe(const OpenXMLBase& object)
{
    std::string out;
    Describe(object, 0, out);
    return out;
}

constexpr const char16_t* kDrawingMain = u"http://schemas.openxmlformats.org/drawingml/2006/main";

// Shape properties whose children wait to be typed read as they read when
// typed at once (under the shape reader's scope, which types at once):
// declarations inside the subtree, a prefix bound anew by a sibling,
// repeated children, unknown names and the strict vocabulary.
TEST(DrawingMLDeferredTyping, ReadsAsTypingAtOnce)
{
    const std::u16string main = kDrawingMain;
    const struct {
        const char* what;
        std::u16string text;
    } cases[] = {
        { "plain shape properties",
            u"<p:sp xmlns:p=\"urn:p\" xmlns:a=\"" + main
                + u"\"><p:spPr bwMode=\"auto\"><a:xfrm rot=\"60000\"><a:off x=\"1\" y=\"2\"/><a:ext cx=\"3\" "
                  u"cy=\"4\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr "
                  u"val=\"FF8000\"><a:alpha val=\"50000\"/></a:srgbClr></a:solidFill><a:ln w=\"12700\"><a:solidFill>"
                  u"<a:schemeClr val=\"accent1\"><a:shade val=\"50000\"/></a:schemeClr></a:solidFill></a:ln>"
                  u"</p:spPr></p:sp>" },
        { "a prefix declared below the shape properties",
            u"<p:sp xmlns:p=\"urn:p\"><p:spPr><b:solidFill xmlns:b=\"" + main
                + u"\"><b:srgbClr val=\"112233\"/></b:solidFill><c:ln xmlns:c=\"" + main
                + u"\"><c:noFill/></c:ln></p:spPr></p:sp>" },
        { "a sibling binds the prefix to another vocabulary",
            u"<p:sp xmlns:p=\"urn:p\" xmlns:a=\"" + main + u"\"><p:spPr><a:ln xmlns:b=\"" + main
                + u"\"><b:solidFill><b:srgbClr val=\"778899\"/></b:solidFill></a:ln><a:xfrm xmlns:b=\"urn:other\">"
                  u"<b:off x=\"9\" y=\"9\"/><a:ext cx=\"1\" cy=\"1\"/></a:xfrm><a:xfrm xmlns:a=\"urn:not-drawing\"/>"
                  u"</p:spPr></p:sp>" },
        { "the default namespace, repeated and unknown children",
            u"<sp xmlns=\"" + main
                + u"\" xmlns:o=\"urn:o\"><spPr o:x=\"1\"><solidFill><srgbClr val=\"000001\"/></solidFill><solidFill>"
                  u"<srgbClr val=\"000002\" o:y=\"2\"><o:z/></srgbClr></solidFill><o:ln/><noSuch/><effectLst>"
                  u"<outerShdw blurRad=\"1\"><prstClr val=\"black\"/></outerShdw></effectLst></spPr></sp>" },
        { "strict",
            u"<p:sp xmlns:p=\"urn:p\" xmlns:a=\"http://purl.oclc.org/ooxml/drawingml/main\"><p:spPr><a:gradFill>"
            u"<a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FFFFFF\"/></a:gs><a:gs pos=\"100000\"><a:sysClr "
            u"val=\"windowText\" lastClr=\"000000\"/></a:gs></a:gsLst><a:lin ang=\"0\"/></a:gradFill><a:scene3d>"
            u"<a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"threePt\" dir=\"t\"/></a:scene3d>"
            u"</p:spPr></p:sp>" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        Ref<XMLDocument> document = MustParse(each.text);
        XMLTag* root = document->GetRootTag();
        XMLTag* element = root->GetSubTag(0);

        Ref<OpenXMLParseContext> waiting = OpenXMLParseContext::CreateForElement(root, element);
        ASSERT_TRUE(waiting->CanDefer());
        Ref<DML_20_1_2_2_spPr> deferred = DML_20_1_2_2_spPr::ParseSpPr(element, waiting.get());

        DrawingMLScope scope;
        scope.AddDocument(document.get());
        Ref<OpenXMLParseContext> atOnce = OpenXMLParseContext::CreateForScope(scope);
        ASSERT_FALSE(atOnce->CanDefer());
        Ref<DML_20_1_2_2_spPr> eager = DML_20_1_2_2_spPr::ParseSpPr(element, atOnce.get());

        // The other walk's later steps do not change what is frozen.
        Ref<DML_20_1_2_2_spPr> again = DML_20_1_2_2_spPr::ParseSpPr(element, waiting.get());
        const std::string expected = Describe(*eager);
        EXPECT_NE(expected.find('\n'), expected.size() - 1) << "the case types children: " << expected;
        EXPECT_EQ(Describe(*deferred), expected);
        EXPECT_EQ(Describe(*again), expected);
    }
}

// A child is made but not typed until it is first taken from its field;
// testing the field does not type it.
TEST(DrawingMLDeferredTyping, TypesAChildWhenFirstTaken)
{
    Ref<XMLDocument> document = MustParse(u"<a:spPr xmlns:a=\"" + std::u16string(kDrawingMain)
        + u"\"><a:solidFill><a:srgbClr val=\"0A0B0C\"/></a:solidFill><a:xfrm><a:off x=\"5\" y=\"6\"/></a:xfrm>"
          u"</a:spPr>");
    Ref<DML_20_1_2_2_spPr> spPr = DML_20_1_2_2_spPr::ParseSpPr(document->GetRootTag(), nullptr);
    EXPECT_TRUE(spPr->IsTyped());
    ASSERT_TRUE(spPr->m_solidFill_);
    ASSERT_TRUE(spPr->m_xfrm);
    // Copies of the field share the waiting object.
    DrawingMLChild<DML_20_1_8_solidFill> copy = spPr->m_solidFill_;
    const DML_20_1_8_solidFill* fill = copy.get();
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->IsTyped());
    ASSERT_TRUE(fill->m_srgbClr);
    EXPECT_EQ(fill->m_srgbClr->m_rgbaColor, 0x0A0B0CFFu);
    EXPECT_EQ(spPr->m_solidFill_.get(), fill);
    // The transform waits still, and its own child is not made yet.
    std::string xfrm;
    {
        const DML_20_1_7_6_xfrm* transform = spPr->m_xfrm.get();
        ASSERT_NE(transform, nullptr);
        ASSERT_TRUE(transform->m_off);
        xfrm = UTF8(transform->m_off->m_psX->View()) + "," + UTF8(transform->m_off->m_psY->View());
    }
    EXPECT_EQ(xfrm, "5,6");
}

// A waiting object holds its element and the bindings above it: the tree
// edited away and the document released, the child still types, and a
// field read before the edit keeps what it read (checked under ASan).
TEST(DrawingMLDeferredTyping, WaitingChildOutlivesItsTree)
{
    RefPtr<DML_20_1_2_2_spPr> spPr;
    RefPtr<DML_20_1_2_2_ln> line;
    {
        Ref<XMLDocument> document = MustParse(u"<p:sp xmlns:p=\"urn:p\" xmlns:q=\"" + std::u16string(kDrawingMain)
            + u"\"><p:spPr><q:ln w=\"25400\"><q:solidFill><q:srgbClr val=\"ABCDEF\"/></q:solidFill></q:ln>"
              u"<q:xfrm><q:off x=\"7\" y=\"8\"/></q:xfrm></p:spPr></p:sp>");
        XMLTag* root = document->GetRootTag();
        Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForElement(root, root->GetSubTag(0));
        spPr = DML_20_1_2_2_spPr::ParseSpPr(root->GetSubTag(0), context.get());
        line = spPr->m_ln.get();
        root->RemoveSubTag(root->GetSubTag(0));
    }
    ASSERT_TRUE(line && line->m_psW);
    EXPECT_EQ(UTF8(line->m_psW->View()), "25400");
    ASSERT_TRUE(line->m_solidFill);
    ASSERT_TRUE(line->m_solidFill->m_srgbClr);
    EXPECT_EQ(line->m_solidFill->m_srgbClr->m_rgbaColor, 0xABCDEFFFu);
    ASSERT_TRUE(spPr->m_xfrm && spPr->m_xfrm->m_off);
    EXPECT_EQ(UTF8(spPr->m_xfrm->m_off->m_psX->View()), "7");
}

} // namespace
} // namespace kelmo

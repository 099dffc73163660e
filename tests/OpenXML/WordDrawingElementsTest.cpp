/*
 * Tests the reading of drawings in word-processing markup, in their anchored and inline forms.
 * ParseDrawing wraps a body in a drawing root, parses its first child and fills one of two result
 * pointers. The first test checks the fields of one richly filled anchor; the second runs small
 * bodies with parts left out, unknown or in other vocabularies. Between them they show a
 * difference between the forms: an anchor keeps children it does not name, whereas an inline drops
 * them.
 */
#include "Engine/OpenXML/OpenXML_20_4.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

using xmltest::MustParse;

constexpr std::u16string_view kOpen
    = u"<w:drawing xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
      u" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
      u" xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\""
      u" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
      u" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";

// One of the two object pointers is set and the other stays null, so tests look at anchor to learn
// which form they got.
struct ParsedWordDrawing {
    Ref<XMLDocument> document;
    RefPtr<WML_20_4_inline> inlineObject;
    RefPtr<WML_20_4_anchor> anchor;
};

// The drawing's first child, parsed as the element it is.
ParsedWordDrawing ParseDrawing(std::u16string_view body)
{
    Ref<XMLDocument> document = MustParse(std::u16string(kOpen) + std::u16string(body) + u"</w:drawing>");
    XMLTag* root = document->GetRootTag();
    // The body must begin with an element, since its name is read below without a null check.
    XMLTag* element = root->GetSubTag(0);
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForElement(root, element);
    ParsedWordDrawing parsed { document, nullptr, nullptr };
    // Compares the name as written, prefix included; whatever is not spelled wp:anchor goes to
    // ParseInline.
    if (element->NameView() == u"wp:anchor")
        parsed.anchor = WML_20_4_anchor::ParseAnchor(element, context.get());
    else
        parsed.inlineObject = WML_20_4_inline::ParseInline(element, context.get());
    return parsed;
}

std::string Field(const String* text)
{
    return text ? text->UTF8() : std::string("<null>");
}

// Joins the names of the kept children with commas, in list order, so one comparison covers both
// content and order. No kept children gives an empty string.
std::string Unrecognised(const DrawingMLBase& object)
{
    std::string out;
    for (const Ref<XMLTag>& child : object.GetUnrecognisedSubTags())
        out += (out.empty() ? "" : ",") + xmltest::UTF8(child->NameView());
    return out;
}

TEST(WordDrawingElements, AnchorFields)
{
    // Mixes named children with a repeated extent and two elements the anchor does not name, so
    // that keeping, replacing and setting aside are all seen in one parse.
    ParsedWordDrawing parsed = ParseDrawing(
        u"<wp:anchor distT=\"1\" distB=\"2\" distL=\"3\" distR=\"4\" simplePos=\"0\" relativeHeight=\"9\""
        u" behindDoc=\"1\" allowOverlap=\"0\"><wp:simplePos x=\"0\" y=\"0\"/>"
        u"<wp:positionH relativeFrom=\"column\"><wp:align>center</wp:align></wp:positionH>"
        u"<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>-12700</wp:posOffset></wp:positionV>"
        u"<wp:extent cx=\"1\" cy=\"2\"/><wp:extent cx=\"10\" cy=\"20\"/>"
        u"<wp:wrapTight wrapText=\"bothSides\"><wp:wrapPolygon edited=\"0\"><wp:start x=\"0\" y=\"0\"/>"
        u"</wp:wrapPolygon></wp:wrapTight><wp:docPr id=\"1\" name=\"P\"><a:hlinkClick r:id=\"rId2\"/></wp:docPr>"
        u"<a:graphic/><wp14:sizeRelH relativeFrom=\"page\"/><wp:unknown/></wp:anchor>");
    ASSERT_TRUE(parsed.anchor);
    const WML_20_4_anchor& anchor = *parsed.anchor;
    // Four different digits joined in a fixed order: two swapped distances would give, say,
    // "2134", and a missing one would show as <null>.
    EXPECT_EQ(Field(anchor.m_psDistT_.get()) + Field(anchor.m_psDistB_.get()) + Field(anchor.m_psDistL_.get())
            + Field(anchor.m_psDistR_.get()),
        "1234");
    EXPECT_EQ(Field(anchor.m_psBehindDoc.get()), "1");
    EXPECT_EQ(Field(anchor.m_psAllowOverlap.get()), "0");
    EXPECT_TRUE(anchor.GetUnrecognisedAttributes().empty()) << "attributes no table names leave no trace";
    ASSERT_TRUE(anchor.m_pWML_positionH);
    EXPECT_TRUE(anchor.m_pWML_positionH->m_pWML_align_RHA) << "an alignment object";
    EXPECT_FALSE(anchor.m_pWML_positionH->m_pWML_posOffset) << "and no offset";
    ASSERT_TRUE(anchor.m_pWML_positionV && anchor.m_pWML_positionV->m_pWML_posOffset);
    // The offset is held as text, so this compares strings and no number is converted.
    EXPECT_EQ(Field(anchor.m_pWML_positionV->m_pWML_posOffset->m_psPosOffset.get()), "-12700") << "sign kept";
    ASSERT_TRUE(anchor.m_pWML_extent_);
    // Two extents are given, with cx 1 and then 10; the later object takes the field.
    EXPECT_EQ(Field(anchor.m_pWML_extent_->m_psCx.get()), "10") << "the second extent wins";
    EXPECT_TRUE(anchor.m_pWML_wrapTight) << "a wrap element with a polygon is an empty object";
    ASSERT_TRUE(anchor.m_pWML_docPr_);
    EXPECT_EQ(Field(anchor.m_pWML_docPr_->m_psDescr.get()), "<null>") << "no description";
    EXPECT_TRUE(anchor.m_pWML_docPr_->m_pDML_hlinkClick);
    EXPECT_TRUE(anchor.m_pDML_graphic_);
    EXPECT_TRUE(anchor.m_pWML_simplePos);
    // The list follows document order and leaves out the children that have a field, such as the
    // graphic and the wrap element.
    EXPECT_EQ(Unrecognised(anchor), "wp14:sizeRelH,wp:unknown") << "the anchor keeps what it does not name";
}

TEST(WordDrawingElements, InlineAndMissingParts)
{
    struct Case {
        const char* name;
        std::u16string_view body;
        bool positionH;
        const char* extentCx;
    } cases[] = {
        { "an anchor without a horizontal position", u"<wp:anchor><wp:positionV/></wp:anchor>", false, "<none>" },
        { "an inline skips what it does not name",
            u"<wp:inline distT=\"0\"><wp14:sizeRelH/><wp:extent cx=\"5\"/><wp:positionH/></wp:inline>", false, "5" },
        { "another prefix for the drawing vocabulary",
            u"<d:anchor xmlns:d=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
            u"<d:positionH><d:posOffset>7</d:posOffset></d:positionH><d:extent cx=\"6\"/></d:anchor>",
            true, "6" },
        { "the same names in another vocabulary are not the anchor's",
            u"<wp:anchor><a:positionH/><a:extent cx=\"1\"/></wp:anchor>", false, "<none>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParsedWordDrawing parsed = ParseDrawing(c.body);
        // The cast gives both arms of the conditional a common type, as pointers to two sibling
        // classes do not convert to each other. The result owns nothing and is valid while parsed
        // lives.
        const WML_20_4_drawing_Base* base = parsed.anchor
            ? static_cast<const WML_20_4_drawing_Base*>(parsed.anchor.get())
            : parsed.inlineObject.get();
        ASSERT_TRUE(base);
        EXPECT_EQ(base->m_pWML_extent_ ? Field(base->m_pWML_extent_->m_psCx.get()) : std::string("<none>"), c.extentCx);
        // For an inline, the check is that nothing was set aside, even where the body holds
        // wp14:sizeRelH and a positionH.
        if (parsed.anchor)
            EXPECT_EQ(bool(parsed.anchor->m_pWML_positionH), c.positionH);
        else
            EXPECT_TRUE(base->GetUnrecognisedSubTags().empty());
    }
}

} // namespace
} // namespace kelmo

/*
 * Parses small DrawingML fragments into typed objects and checks which attributes and children
 * land in named fields and which are kept as unrecognised. The usual path is ParseIn, which wraps
 * a fragment in a root with namespace declarations and calls the class's own parse function; Text,
 * Attributes and Children then turn the result into strings to compare. Tests that need the
 * document itself, for a null context, an edit or a write, parse it by hand and build any context
 * themselves. Others cover value conversion, empty element groups, very large or deep input, and a
 * walk over the class tables. The last test checks how a scope resolves names across several
 * documents and keeps them alive.
 */
#include "Engine/OpenXML/AttributeGroups.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/OpenXML/ElementGroups.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/SML_Anchors.h"

#include "Base/XMLTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using xmltest::MustParse;
using xmltest::UTF8;

// Starts with a space so that it can follow a tag name directly, as in "<root" or "<a:theme";
// without it the first declaration would run into the name.
constexpr std::u16string_view kMainDeclarations = u" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                                                  u" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                                  u"relationships\"";

// The fragment's first element, parsed under a root that declares "a" and
// "r". The object keeps its element alive, so the document may go.
template <typename T> Ref<T> ParseIn(std::u16string_view fragment, Ref<T> (*parse)(XMLTag*, Object*))
{
    // For the fragment <a:ln/> the text becomes <root xmlns:a="..." xmlns:r="..."><a:ln/></root>.
    // A fragment may still declare further prefixes, or rebind these two, on its own elements.
    std::u16string text = u"<root" + std::u16string(kMainDeclarations) + u">" + std::u16string(fragment) + u"</root>";
    Ref<XMLDocument> document = MustParse(text);
    XMLTag* root = document->GetRootTag();
    // Only the first child is parsed, so a fragment should hold a single element.
    XMLTag* element = root ? root->GetSubTag(0) : nullptr;
    // The context runs from the root to the element, which is how declarations on the wrapper come
    // to apply inside the fragment.
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForElement(root, element);
    // The caller's choice of parse function decides the class, not the element's name: <p:spPr> in
    // a foreign namespace still yields a shape properties object. Context and document are both
    // local, so a test can read only what the returned object holds.
    return parse(element, context.get());
}

// "<null>" keeps an absent attribute apart from an empty one, which gives "". This overload serves
// the string fields, the next one the getters that return a plain pointer.
std::string Text(const RefPtr<String>& text)
{
    return text ? text->UTF8() : std::string("<null>");
}

std::string Text(String* text)
{
    return text ? text->UTF8() : std::string("<null>");
}

// The names of the unrecognised attributes and children, comma-separated.
std::string Attributes(const DrawingMLBase& object)
{
    // Names come out as written, prefix included and in stored order, for example
    // "xmlns:q,q:embed". An empty result means that nothing was left unrecognised.
    std::string out;
    for (const Ref<XMLAttribute>& attribute : object.GetUnrecognisedAttributes())
        out += (out.empty() ? "" : ",") + UTF8(attribute->NameView());
    return out;
}

std::string Children(const DrawingMLBase& object)
{
    // An empty string here means that every child found a typed field, or that there were no
    // children.
    std::string out;
    for (const Ref<XMLTag>& child : object.GetUnrecognisedSubTags())
        out += (out.empty() ? "" : ",") + UTF8(child->NameView());
    return out;
}

// ---- The framework

TEST(DrawingMLElements, NamesMatchOnNamespaceWhateverThePrefix)
{
    // The cases differ only in how the prefix is bound; "typed" says whether the colour child
    // should reach m_srgbClr.
    const struct {
        const char* what;
        std::u16string fragment;
        bool typed;
    } cases[] = {
        { "the usual prefix", u"<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>", true },
        { "another prefix bound to DrawingML",
            u"<x:solidFill xmlns:x=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><x:srgbClr "
            u"val=\"FF0000\"/></x:solidFill>",
            true },
        { "the default namespace",
            u"<solidFill xmlns=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><srgbClr "
            u"val=\"FF0000\"/></solidFill>",
            true },
        { "the strict namespace",
            u"<s:solidFill xmlns:s=\"http://purl.oclc.org/ooxml/drawingml/main\"><s:srgbClr "
            u"val=\"FF0000\"/></s:solidFill>",
            true },
        { "the prefix a rebound elsewhere",
            u"<a:solidFill xmlns:a=\"urn:other\"><a:srgbClr val=\"FF0000\"/></a:solidFill>", false },
        { "a prefix nothing binds", u"<a:solidFill><q:srgbClr val=\"FF0000\"/></a:solidFill>", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DML_20_1_8_solidFill> fill = ParseIn(c.fragment, &DML_20_1_8_solidFill::ParseSolidFill);
        EXPECT_EQ(fill->m_srgbClr != nullptr, c.typed);
        // Together with the check before it, this shows that the child ends up in exactly one
        // place: the typed field or the unrecognised list.
        EXPECT_EQ(Children(*fill).empty(), c.typed);
        if (c.typed) {
            // The packed colour has red in the top byte and alpha in the lowest, so FF0000 becomes
            // 0xFF0000 shifted left by 8, with 0xFF added for opaque.
            EXPECT_EQ(fill->m_srgbClr->m_rgbaColor, 0xFF0000FFu);
        }
    }
}

TEST(DrawingMLElements, ANullContextReadsAFragmentByItsOwnDeclarations)
{
    Ref<XMLDocument> document
        = MustParse(u"<a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln>");
    // This document binds no prefix at all, yet with a null context the a: names are still
    // expected to reach typed fields. An unbound q: under a real context, as in the test before,
    // is not recognised.
    Ref<DML_20_1_2_2_ln> line = DML_20_1_2_2_ln::ParseLn(document->GetRootTag(), nullptr);
    EXPECT_EQ(Text(line->m_psW), "9525");
    // ASSERT rather than EXPECT, because the next line dereferences both pointers.
    ASSERT_TRUE(line->m_solidFill && line->m_solidFill->m_schemeClr);
    EXPECT_EQ(Text(line->m_solidFill->m_schemeClr->GetStringValue()), "tx1");
    // A null element gives an empty object, never null.
    Ref<DML_20_1_2_2_ln> none = DML_20_1_2_2_ln::ParseLn(nullptr, nullptr);
    EXPECT_EQ(none->m_psW, nullptr);
    EXPECT_EQ(none->GetXMLTag(), nullptr);
}

TEST(DrawingMLElements, ValuesQuotesRepeatsAndOrder)
{
    // "val" lands in the value, never among the unrecognised attributes.
    Ref<DML_20_1_8_prstDash> dash
        = ParseIn(u"<a:prstDash z='1' val='sysDash' y=\"2\"/>", &DML_20_1_8_prstDash::ParsePrstDash);
    EXPECT_EQ(Text(dash->GetStringValue()), "sysDash");
    // The attributes on either side of val keep their order once val has been taken out.
    EXPECT_EQ(Attributes(*dash), "z,y");
    // Single quotes read as double ones; references are decoded.
    Ref<DML_20_1_8_gs> stop = ParseIn(u"<a:gs pos='5&amp;0'/>", &DML_20_1_8_gs::ParseGs);
    EXPECT_EQ(Text(stop->m_psPos), "5&0");
    // The last of a repeated child stays; lists and unrecognised items keep
    // document order.
    Ref<DML_20_1_8_gsLst> stops
        = ParseIn(u"<a:gsLst><a:gs pos=\"1\"/><b/><a:gs pos=\"2\"/><c/><a:gs pos=\"2\"/></a:gsLst>",
            &DML_20_1_8_gsLst::ParseGsLst);
    // Both stops at position 2 are kept, so the list does not merge equal entries. The size is
    // asserted first because the next lines index up to 2.
    ASSERT_EQ(stops->m_pGss.size(), 3u);
    EXPECT_EQ(Text(stops->m_pGss[0]->m_psPos), "1");
    EXPECT_EQ(Text(stops->m_pGss[2]->m_psPos), "2");
    EXPECT_EQ(Children(*stops), "b,c");
    Ref<DML_20_1_2_2_ln> line
        = ParseIn(u"<a:ln><a:prstDash val=\"dash\"/><a:prstDash val=\"sysDot\"/></a:ln>", &DML_20_1_2_2_ln::ParseLn);
    // A single field, unlike the list above, has room for one child, so the later dash replaces
    // the earlier.
    EXPECT_EQ(Text(line->m_prstDash->GetStringValue()), "sysDot");
    // Parse leaves the text alone; ParseCText reads only the text.
    Ref<XMLDocument> document = MustParse(u"<a:t x=\"1\">a &lt; b</a:t>");
    // Two separate objects wrap the same element, so that what one call fills in cannot be
    // mistaken for the work of the other.
    Ref<OpenXMLBase> parsed = OpenXMLBase::Create(document->GetRootTag());
    parsed->Parse(nullptr);
    EXPECT_EQ(parsed->GetCText(), nullptr);
    Ref<OpenXMLBase> text = OpenXMLBase::Create(document->GetRootTag());
    text->ParseCText(nullptr);
    EXPECT_EQ(Text(text->GetCText()), "a < b");
    // The element does have an attribute, x, but reading the text alone does not collect it.
    EXPECT_EQ(text->GetUnrecognisedAttributeCount(), 0u);
}

TEST(DrawingMLElements, BooleanAndNumberValues)
{
    // The flag and the number are read independently from the same text. "true" sets the flag yet
    // gives 0 because it has no leading digits, while "42pt" gives 42 and counts as true. An empty
    // val is true, but a missing one is false.
    const struct {
        const char16_t* val; // null: no "val"
        bool flag;
        int32_t number;
    } cases[] = {
        { u"0", false, 0 },
        { u"false", false, 0 },
        { u"FALSE", false, 0 },
        { u"off", false, 0 },
        { u"no", false, 0 },
        { u"f", false, 0 },
        { nullptr, false, 0 },
        { u"1", true, 1 },
        { u"true", true, 0 },
        { u"on", true, 0 },
        { u"", true, 0 },
        { u"42pt", true, 42 },
        { u"99999999999", true, INT32_MAX },
        { u"-99999999999", true, INT32_MIN },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.val ? UTF8(c.val) : "absent");
        // A null val builds <a:alpha/>, which tests the missing attribute rather than an empty
        // one.
        std::u16string fragment = c.val ? u"<a:alpha val=\"" + std::u16string(c.val) + u"\"/>" : u"<a:alpha/>";
        Ref<DML_20_1_2_3_alpha> alpha = ParseIn(fragment, &DML_20_1_2_3_alpha::ParseAlpha);
        EXPECT_EQ(alpha->GetBooleanValue(), c.flag);
        EXPECT_EQ(alpha->GetNumberValue(), c.number);
    }
    // Attribute numbers past 32 bits saturate too.
    Ref<XMLDocument> document = MustParse(u"<e a=\"99999999999\" b=\"-4294967297\" c=\"'12'\"/>");
    // Saturation shows best in b: -4294967297 is -(2^32 + 1), which would come out as -1 if it
    // were merely cut to 32 bits. In c the value starts with a quote character, so no digits are
    // read and the result is 0.
    EXPECT_EQ(document->GetRootTag()->GetAttribute(0)->GetIntValue(), INT32_MAX);
    EXPECT_EQ(document->GetRootTag()->GetAttribute(1)->GetIntValue(), INT32_MIN);
    EXPECT_EQ(document->GetRootTag()->GetAttribute(2)->GetIntValue(), 0);
}

TEST(DrawingMLElements, UniversalMeasure)
{
    // Results are in inches. 914400 EMU, 2.54 cm, 25.4 mm, 72 points and 6 picas each make one
    // inch, so 3pc is 0.5. An unknown suffix falls back to the bare number rule: "2.5xx" is 2 EMU.
    // Text without leading digits gives 0, even when it ends in or starts with letters of a unit.
    const struct {
        const char16_t* text;
        double inches;
    } cases[] = {
        { u"914400", 1.0 },
        { u"457200", 0.5 },
        { u"-914400", -1.0 },
        { u"2.5", 2 / 914400.0 }, // a bare number is EMU, its fraction cut
        { u"0.1in", 0.1 },
        { u"2.54cm", 1.0 },
        { u"25.4mm", 1.0 },
        { u"72pt", 1.0 },
        { u"3pc", 0.5 },
        { u"6pi", 1.0 },
        { u"-1in", -1.0 },
        { u"2.5xx", 2 / 914400.0 },
        { u"in", 0 },
        { u"letters", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(UTF8(c.text));
        // The comparison allows a few units of rounding, since values such as 0.1 have no exact
        // binary form. The temporary string lives until the whole statement ends, so passing its
        // raw pointer is enough.
        EXPECT_DOUBLE_EQ(SML_ST_UniversalMeasure::ToLogicalUnit(String::Create(c.text).get()), c.inches);
    }
    EXPECT_EQ(SML_ST_UniversalMeasure::ToLogicalUnit(nullptr), 0);
}

TEST(DrawingMLElements, GroupsTakeNothing)
{
    // One attribute and one child are all that is needed: the same pair is offered to each group
    // in turn, and the counts at the end show whether a group added anything.
    Ref<XMLDocument> document = MustParse(u"<a:e x=\"1\"><a:c/></a:e>");
    XMLTag* element = document->GetRootTag();
    // These counts must be changed together with the group tables, and so must the total of
    // distinct names below.
    ASSERT_EQ(ElementGroupCount(), 73u);
    ASSERT_EQ(AttributeGroupCount(), 12u);
    std::set<std::string> names;
    for (size_t i = 0; i < ElementGroupCount(); ++i) {
        Ref<EG_Base> group = CreateElementGroup(i);
        names.insert(group->GroupName());
        // False means that the group did not claim the child. The group name is printed on failure
        // because the loop index alone would say little.
        EXPECT_FALSE(group->ParseSubTag(*element->GetSubTag(0), nullptr)) << group->GroupName();
        group->AddSubTags(*element);
    }
    for (size_t i = 0; i < AttributeGroupCount(); ++i) {
        Ref<AG_Base> group = CreateAttributeGroup(i);
        names.insert(group->GroupName());
        EXPECT_FALSE(group->ParseAttribute(*element->GetAttribute(0), nullptr)) << group->GroupName();
        group->AddAttributes(*element);
    }
    // 73 element groups and 12 attribute groups make 85. The set drops repeats, so a name used
    // twice, even once in each family, would lower the count and fail here.
    EXPECT_EQ(names.size(), 85u);
    EXPECT_FALSE(CT_Base::Create()->ParseSubTag(*element->GetSubTag(0), nullptr));
    // Nothing was written.
    EXPECT_EQ(element->GetSubTagCount(), 1u);
    EXPECT_EQ(element->GetAttributeCount(), 1u);
}

// ---- Shape tree

TEST(DrawingMLElements, ShapeAndGroupProperties)
{
    Ref<DML_20_1_2_2_spPr> shape = ParseIn(u"<p:spPr xmlns:p=\"urn:p\" bwMode=\"auto\"><a:xfrm/><a:prstGeom "
                                           u"prst=\"rect\"/><a:solidFill/><a:ln w=\"12700\" cmpd=\"dbl\"><a:noFill/>"
                                           u"<a:solidFill/></a:ln><a:extLst><a:ext uri=\"u\"/></a:extLst></p:spPr>",
        &DML_20_1_2_2_spPr::ParseSpPr);
    // The field needs a cast to reveal its class. A shape is expected to get the transform without
    // child offset and extent; the group further down reads m_chOff directly.
    EXPECT_TRUE(DynamicCast<DML_20_1_7_6_xfrm>(shape->m_xfrm.get()));
    EXPECT_TRUE(shape->m_prstGeom && shape->m_solidFill_ && shape->m_ln && shape->m_extLst_);
    EXPECT_EQ(Text(shape->m_psBwMode_), "auto");
    EXPECT_EQ(Text(shape->m_ln->m_psW), "12700");
    EXPECT_EQ(Text(shape->m_ln->m_psCmpd), "dbl");
    // Two fills on one line are both kept, because parsing does not treat them as alternatives.
    // Code that reads the fields has to decide which one counts.
    EXPECT_TRUE(shape->m_ln->m_noFill && shape->m_ln->m_solidFill);
    EXPECT_EQ(Children(*shape->m_extLst_), "a:ext");

    Ref<DML_20_1_2_2_grpSpPr> group = ParseIn(
        u"<p:grpSpPr xmlns:p=\"urn:p\" bwMode=\"white\"><a:xfrm><a:chOff x=\"1\" y=\"2\"/></a:xfrm><a:prstGeom/>"
        u"</p:grpSpPr>",
        &DML_20_1_2_2_grpSpPr::ParseGrpSpPr);
    ASSERT_TRUE(group->m_xfrm);
    EXPECT_EQ(Text(group->m_xfrm->m_chOff->m_psY), "2");
    EXPECT_EQ(Text(group->m_psBwMode_), "white");
    // A preset geometry is a typed child of a shape but not of a group, so here it stays among the
    // unrecognised items.
    EXPECT_EQ(Children(*group), "a:prstGeom");
}

TEST(DrawingMLElements, ShellsKeepEverything)
{
    // These classes have no typed field for the content given here, so even familiar names such as
    // spPr stay as raw elements, in document order.
    Ref<DML_20_1_2_2_sp> shape
        = ParseIn(u"<a:sp><a:nvSpPr/><a:spPr/><a:style/><a:txBody/></a:sp>", &DML_20_1_2_2_sp::ParseSp);
    EXPECT_EQ(Children(*shape), "a:nvSpPr,a:spPr,a:style,a:txBody");
    Ref<DML_20_1_2_2_graphicData> data
        = ParseIn(u"<a:graphicData uri=\"urn:chart\"/>", &DML_20_1_2_2_graphicData::ParseGraphicData);
    EXPECT_EQ(Attributes(*data), "uri");
    Ref<DML_20_1_2_2_cNvPr> names = ParseIn(u"<a:cNvPr id=\"4\" name=\"Title 3\"/>", &DML_20_1_2_2_cNvPr::ParseCNvPr);
    EXPECT_EQ(Attributes(*names), "id,name");
}

// ---- Colours

TEST(DrawingMLElements, Colours)
{
    // The hex digits are shifted left by 8 and 0xFF is put in the low byte. With 80FF0000 the
    // leading 80 is shifted out, leaving 0xFF0000FF. An empty val sums to 0 and gives opaque
    // black, 0x000000FF, while a missing val leaves the colour at 0, alpha included. The original
    // text is kept as written, lower case too.
    const struct {
        const char16_t* fragment;
        uint32_t rgba;
        const char* val;
    } srgb[] = {
        { u"<a:srgbClr val=\"FF0000\"/>", 0xFF0000FF, "FF0000" },
        { u"<a:srgbClr val=\"ff0000\"/>", 0xFF0000FF, "ff0000" },
        { u"<a:srgbClr val=\"\"/>", 0x000000FF, "" },
        { u"<a:srgbClr val=\"80FF0000\"/>", 0xFF0000FF, "80FF0000" },
        { u"<a:srgbClr/>", 0, "<null>" },
        // Letters past F count on (G is 16); the sum wraps in 32 bits.
        { u"<a:srgbClr val=\"G\"/>", 0x000010FF, "G" },
    };
    for (const auto& c : srgb) {
        SCOPED_TRACE(UTF8(c.fragment));
        Ref<DML_20_1_2_3_srgbClr> colour = ParseIn(c.fragment, &DML_20_1_2_3_srgbClr::ParseSrgbClr);
        EXPECT_EQ(colour->m_rgbaColor, c.rgba);
        EXPECT_EQ(Text(colour->GetStringValue()), c.val);
    }

    Ref<DML_20_1_2_3_scrgbClr> sc
        = ParseIn(u"<a:scrgbClr r=\"100000\" g=\"0\" b=\"0\"/>", &DML_20_1_2_3_scrgbClr::ParseScrgbClr);
    ASSERT_TRUE(sc->m_red && sc->m_green && sc->m_blue);
    EXPECT_EQ(Text(sc->m_red->GetStringValue()), "100000");
    // The r, g and b attributes are turned into component objects that share the parent's element,
    // as they have none of their own.
    EXPECT_EQ(sc->m_red->GetXMLTag(), sc->GetXMLTag());
    EXPECT_EQ(sc->m_alpha, nullptr);
    Ref<DML_20_1_2_3_scrgbClr> child
        = ParseIn(u"<a:scrgbClr r=\"1\"><a:red val=\"2\"/></a:scrgbClr>", &DML_20_1_2_3_scrgbClr::ParseScrgbClr);
    // When both forms are present the child element wins over the attribute, and the component
    // then points at its own element, as the next check shows.
    EXPECT_EQ(Text(child->m_red->GetStringValue()), "2");
    EXPECT_NE(child->m_red->GetXMLTag(), child->GetXMLTag());

    // Both orders must give the same fields. This also means that the order of the transforms
    // cannot be read from the fields alone.
    for (const char16_t* order : { u"<a:lumMod val=\"75000\"/><a:lumOff val=\"25000\"/>",
             u"<a:lumOff val=\"25000\"/><a:lumMod val=\"75000\"/>" }) {
        Ref<DML_20_1_2_3_schemeClr> scheme = ParseIn(u"<a:schemeClr val=\"accent1\">" + std::u16string(order)
                + u"<a:alpha val=\"1\"/><a:alpha val=\"2\"/></a:schemeClr>",
            &DML_20_1_2_3_schemeClr::ParseSchemeClr);
        EXPECT_EQ(Text(scheme->GetStringValue()), "accent1");
        EXPECT_EQ(Text(scheme->m_lumMod->GetStringValue()), "75000");
        EXPECT_EQ(Text(scheme->m_lumOff->GetStringValue()), "25000");
        EXPECT_EQ(Text(scheme->m_alpha->GetStringValue()), "2");
    }
    Ref<DML_20_1_2_3_sysClr> sys
        = ParseIn(u"<a:sysClr val=\"windowText\" lastClr=\"000000\"/>", &DML_20_1_2_3_sysClr::ParseSysClr);
    EXPECT_EQ(Text(sys->GetStringValue()), "windowText");
    EXPECT_EQ(Text(sys->m_psLastClr), "000000");
    Ref<DML_20_1_2_3_hslClr> hsl
        = ParseIn(u"<a:hslClr hue=\"1\" sat=\"2\" lum=\"3\"/>", &DML_20_1_2_3_hslClr::ParseHslClr);
    // Unlike r, g and b above, these attributes are not turned into component objects; they stay
    // unrecognised and m_hue is null.
    EXPECT_EQ(Attributes(*hsl), "hue,sat,lum");
    EXPECT_EQ(hsl->m_hue, nullptr);
    Ref<DML_20_1_8_solidFill> both
        = ParseIn(u"<a:solidFill><a:srgbClr val=\"1\"/><a:schemeClr val=\"2\"/><a:tint val=\"3\"/></a:solidFill>",
            &DML_20_1_8_solidFill::ParseSolidFill);
    EXPECT_TRUE(both->m_srgbClr && both->m_schemeClr);
    // A tint belongs inside a colour, not directly in the fill, so it is left over while both
    // colours are kept.
    EXPECT_EQ(Children(*both), "a:tint");
}

// ---- 3-D, transforms and media

TEST(DrawingMLElements, ThreeDimensions)
{
    Ref<DML_20_1_4_1_scene3d> scene
        = ParseIn(u"<a:scene3d><a:camera prst=\"orthographicFront\"><a:rot lat=\"0\" "
                  u"lon=\"0\" rev=\"1200000\"/></a:camera><a:zz/><a:backdrop><a:anchor "
                  u"x=\"1\" y=\"2\" z=\"3\"/><a:norm dx=\"4\"/><a:up dz=\"5\"/></a:backdrop>"
                  u"</a:scene3d>",
            &DML_20_1_4_1_scene3d::ParseScene3d);
    ASSERT_TRUE(scene->m_camera && scene->m_camera->m_rot);
    EXPECT_EQ(Text(scene->m_camera->m_psPrst), "orthographicFront");
    // Attributes that are absent stay null; no default is filled in, so readers must supply their
    // own.
    EXPECT_EQ(scene->m_camera->m_psFov, nullptr);
    EXPECT_EQ(scene->m_camera->m_psZoom, nullptr);
    EXPECT_EQ(Text(scene->m_camera->m_rot->m_psRev), "1200000");
    EXPECT_EQ(Children(*scene), "a:zz");
    EXPECT_EQ(scene->m_lightRig, nullptr);
    ASSERT_TRUE(
        scene->m_backdrop && scene->m_backdrop->m_anchor && scene->m_backdrop->m_norm && scene->m_backdrop->m_up);
    EXPECT_EQ(Text(scene->m_backdrop->m_anchor->m_psZ), "3");
    EXPECT_EQ(Text(scene->m_backdrop->m_up->m_psDz), "5");

    Ref<DML_20_1_5_sp3d> shape = ParseIn(u"<a:sp3d extrusionH=\"76200\" prstMaterial=\"matte\"><a:bevelT w=\"1\"/>"
                                         u"<a:bevelT/><a:extrusionClr><a:srgbClr val=\"00FF00\"/></a:extrusionClr>"
                                         u"</a:sp3d>",
        &DML_20_1_5_sp3d::ParseSp3d);
    EXPECT_EQ(Text(shape->m_psExtrusionH), "76200");
    EXPECT_EQ(Text(shape->m_psPrstMaterial), "matte");
    EXPECT_EQ(shape->m_psContourW, nullptr);
    EXPECT_EQ(shape->m_psZ, nullptr);
    ASSERT_TRUE(shape->m_bevelT);
    // A repeat replaces the whole object without merging: the first bevel's w of 1 is not carried
    // over.
    EXPECT_EQ(shape->m_bevelT->m_psW, nullptr); // the second, without attributes
    EXPECT_EQ(shape->m_bevelT->m_psH, nullptr);
    ASSERT_TRUE(shape->m_extrusionClr);
    EXPECT_TRUE(shape->m_extrusionClr->m_srgbClr);
    EXPECT_EQ(shape->m_extrusionClr->m_schemeClr, nullptr);
}

TEST(DrawingMLElements, TransformsAndMedia)
{
    Ref<DML_20_1_7_6_xfrm> single = ParseIn(u"<a:xfrm rot=\"5400000\" flipH=\"1\"><a:ext cx=\"5\"/><a:chOff/>"
                                            u"<a:chExt/></a:xfrm>",
        &DML_20_1_7_6_xfrm::ParseXfrm);
    EXPECT_EQ(Text(single->m_psRot), "5400000");
    EXPECT_EQ(Text(single->m_psFlipH), "1");
    EXPECT_EQ(single->m_off, nullptr);
    EXPECT_EQ(Text(single->m_ext->m_psCx), "5");
    EXPECT_EQ(single->m_ext->m_psCy, nullptr);
    // For this class the child offset and extent are unrecognised, whereas the group transform
    // below has fields for them.
    EXPECT_EQ(Children(*single), "a:chOff,a:chExt");
    Ref<DML_20_1_7_5_xfrm> group
        = ParseIn(u"<a:xfrm><a:off/><a:ext/><a:chOff/><a:chExt/></a:xfrm>", &DML_20_1_7_5_xfrm::ParseXfrm);
    EXPECT_TRUE(group->m_off && group->m_ext && group->m_chOff && group->m_chExt);
    EXPECT_EQ(Children(*group), "");
    Ref<DML_20_1_3_audioFile> audio = ParseIn(u"<a:audioFile r:link=\"rId3\"/>", &DML_20_1_3_audioFile::ParseAudioFile);
    // The relationship attribute is not typed on this class, though the picture test below reads
    // the same r:link into a field of its own class.
    EXPECT_EQ(Attributes(*audio), "r:link");
}

// ---- Fills and pictures

TEST(DrawingMLElements, FillsAndPictures)
{
    Ref<DML_20_1_8_gradFill> bare = ParseIn(u"<a:gradFill/>", &DML_20_1_8_gradFill::ParseGradFill);
    // A missing stop list is null, but an empty one is an object with no entries, so callers have
    // to check for both.
    EXPECT_EQ(bare->m_gsLst, nullptr);
    Ref<DML_20_1_8_gradFill> empty
        = ParseIn(u"<a:gradFill><a:gsLst/></a:gradFill>", &DML_20_1_8_gradFill::ParseGradFill);
    ASSERT_TRUE(empty->m_gsLst);
    EXPECT_TRUE(empty->m_gsLst->m_pGss.empty());

    Ref<DML_20_1_8_blip> blip
        = ParseIn(u"<a:blip xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                  u"r:embed=\"rId2\" r:link=\"rId3\" cstate=\"print\"><a:lum bright=\"1\"/><a:lum bright=\"2\"/>"
                  u"<a:alphaMod><a:cont/></a:alphaMod></a:blip>",
            &DML_20_1_8_blip::ParseBlip);
    EXPECT_EQ(Text(blip->m_psEmbed), "rId2");
    EXPECT_EQ(Text(blip->m_psLink), "rId3");
    EXPECT_EQ(Text(blip->m_psCstate), "print");
    // Nothing is left over, not even the xmlns:r declaration on the element itself. The xmlns:q in
    // the next fragment, by contrast, is expected in the list.
    EXPECT_EQ(Attributes(*blip), "");
    EXPECT_EQ(Text(blip->m_lum->m_psBright), "2");
    ASSERT_TRUE(blip->m_alphaMod);
    EXPECT_TRUE(blip->m_alphaMod->m_cont);
    // An embed under a prefix bound elsewhere is not the relationship.
    Ref<DML_20_1_8_blip> other = ParseIn(u"<a:blip xmlns:q=\"urn:q\" q:embed=\"rId9\"/>", &DML_20_1_8_blip::ParseBlip);
    EXPECT_EQ(other->m_psEmbed, nullptr);
    EXPECT_EQ(Attributes(*other), "xmlns:q,q:embed");

    // An empty position stays "" and a missing one is null. The last case has a single quote
    // inside double quotes, which must come through as plain text.
    const struct {
        const char16_t* fragment;
        const char* pos;
    } stops[] = { { u"<a:gs pos=\"50000\"/>", "50000" }, { u"<a:gs pos=\"\"/>", "" }, { u"<a:gs/>", "<null>" },
        { u"<a:gs pos=\"&amp;\"/>", "&" }, { u"<a:gs pos=\"'\"/>", "'" } };
    for (const auto& c : stops) {
        SCOPED_TRACE(UTF8(c.fragment));
        EXPECT_EQ(Text(ParseIn(c.fragment, &DML_20_1_8_gs::ParseGs)->m_psPos), c.pos);
    }
    Ref<DML_20_1_8_blipFill> both = ParseIn(
        u"<a:blipFill><a:tile/><a:stretch><a:fillRect/></a:stretch></a:blipFill>", &DML_20_1_8_blipFill::ParseBlipFill);
    EXPECT_TRUE(both->m_tile && both->m_stretch && both->m_stretch->m_fillRect);
    Ref<DML_20_1_8_fillOverlay> overlay = ParseIn(
        u"<a:fillOverlay blend=\"mult\"><a:solidFill/></a:fillOverlay>", &DML_20_1_8_fillOverlay::ParseFillOverlay);
    EXPECT_EQ(Text(overlay->m_psBlend), "mult");
    // The overlay types only its blend here; the fill inside it stays a raw element.
    EXPECT_EQ(Children(*overlay), "a:solidFill");
}

// ---- Effects

TEST(DrawingMLElements, Effects)
{
    for (const char16_t* order :
        { u"<a:outerShdw blurRad=\"1\"/><a:glow rad=\"2\"/>", u"<a:glow rad=\"2\"/><a:outerShdw blurRad=\"1\"/>" }) {
        Ref<DML_20_1_8_effectLst> list = ParseIn(u"<a:effectLst>" + std::u16string(order) + u"<a:ext/></a:effectLst>",
            &DML_20_1_8_effectLst::ParseEffectLst);
        EXPECT_EQ(Text(list->m_outerShdw->m_psBlurRad), "1");
        EXPECT_EQ(Text(list->m_glow->m_psRad), "2");
        EXPECT_EQ(Children(*list), "a:ext");
    }
    Ref<DML_20_1_8_effectLst> twice
        = ParseIn(u"<a:effectLst><a:outerShdw dist=\"1\"/><a:outerShdw dist=\"2\"/></a:effectLst>",
            &DML_20_1_8_effectLst::ParseEffectLst);
    EXPECT_EQ(Text(twice->m_outerShdw->m_psDist), "2");
    // Nine attributes get nine different digits, and the fields are joined in the same order. Two
    // swapped fields would change "123456789", and a missing one would put "<null>" in the middle
    // of it.
    Ref<DML_20_1_8_outerShdw> shadow = ParseIn(u"<a:outerShdw algn=\"1\" blurRad=\"2\" dir=\"3\" dist=\"4\" kx=\"5\" "
                                               u"ky=\"6\" rotWithShape=\"7\" sx=\"8\" sy=\"9\"><a:srgbClr "
                                               u"val=\"000000\"/></a:outerShdw>",
        &DML_20_1_8_outerShdw::ParseOuterShdw);
    EXPECT_TRUE(shadow->m_srgbClr);
    EXPECT_EQ(Text(shadow->m_psAlgn) + Text(shadow->m_psBlurRad) + Text(shadow->m_psDir) + Text(shadow->m_psDist)
            + Text(shadow->m_psKx) + Text(shadow->m_psKy) + Text(shadow->m_psRotWithShape) + Text(shadow->m_psSx)
            + Text(shadow->m_psSy),
        "123456789");
    EXPECT_EQ(Attributes(*shadow), "");
    Ref<DML_20_1_8_effectDag> dag = ParseIn(u"<a:effectDag name=\"n\" type=\"tree\"><a:cont/><a:alphaModFix/>"
                                            u"</a:effectDag>",
        &DML_20_1_8_effectDag::ParseEffectDag);
    // The graph keeps its effects and its attributes raw, unlike the effect list above, which has
    // typed fields for shadow and glow.
    EXPECT_EQ(Children(*dag), "a:cont,a:alphaModFix");
    EXPECT_EQ(Attributes(*dag), "name,type");
}

TEST(DrawingMLElements, TheTwoWriters)
{
    Ref<XMLDocument> target = MustParse(u"<out/>");
    XMLTag& out = *target->GetRootTag();
    Ref<DML_20_1_8_effectDag> dag
        = ParseIn(u"<a:effectDag name=\"n\"><a:cont/></a:effectDag>", &DML_20_1_8_effectDag::ParseEffectDag);
    dag->CreateXMLTag(out);
    Ref<DML_20_1_8_effect> effect
        = ParseIn(u"<a:effect ref=\"fillLine\" val=\"v\" z=\"1\"><a:k/></a:effect>", &DML_20_1_8_effect::ParseEffect);
    effect->CreateXMLTag(out);
    // Any other class writes nothing.
    ParseIn(u"<a:glow rad=\"1\"/>", &DML_20_1_8_glow::ParseGlow)->CreateXMLTag(out);
    // The first object writes an empty element, without its name or its child. The second writes
    // val, z and its child, but not ref. The glow leaves no trace.
    EXPECT_EQ(xmltest::Write(out), "<out><c:effectDag/><a:effect val=\"v\" z=\"1\"><a:k/></a:effect></out>");
    // Writing also moves the object to the new element: its tag is now the one under out, no
    // longer the one it was parsed from.
    EXPECT_EQ(dag->GetXMLTag(), out.GetSubTag(0));
}

// ---- Lines and geometry

TEST(DrawingMLElements, LinesAndGeometry)
{
    Ref<DML_20_1_2_2_ln> line
        = ParseIn(u"<a:ln><a:prstDash/><a:custDash><a:ds d=\"400000\" sp=\"300000\"/><a:ds d=\"100000\" "
                  u"sp=\"300000\"/></a:custDash><a:headEnd type=\"arrow\" w=\"med\" len=\"lg\"/><a:miter/><a:round/>"
                  u"</a:ln>",
            &DML_20_1_2_2_ln::ParseLn);
    EXPECT_EQ(line->m_prstDash->GetStringValue(), nullptr);
    // This is a single field, not a list like the gradient stops, so of the two dashes only the
    // last, 100000, remains.
    EXPECT_EQ(Text(line->m_custDash->m_ds->m_psD), "100000");
    EXPECT_EQ(Text(line->m_custDash->m_ds->m_psSp), "300000");
    EXPECT_EQ(Attributes(*line->m_headEnd), "type,w,len");
    EXPECT_EQ(line->m_miter->m_psLim, nullptr);
    // The miter and the round join are both present, as with the fills: a choice in the markup is
    // not enforced on reading.
    EXPECT_TRUE(line->m_round);
    EXPECT_EQ(line->m_bevel, nullptr);

    Ref<DML_20_1_9_prstGeom> preset
        = ParseIn(u"<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>", &DML_20_1_9_prstGeom::ParsePrstGeom);
    EXPECT_EQ(Attributes(*preset), "prst");
    EXPECT_EQ(Children(*preset), "a:avLst");
    Ref<DML_20_1_2_2_spPr> shape
        = ParseIn(u"<a:spPr><a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect/><a:pathLst><a:path>"
                  u"<a:moveTo/><a:lnTo/><a:close/></a:path></a:pathLst></a:custGeom></a:spPr>",
            &DML_20_1_2_2_spPr::ParseSpPr);
    ASSERT_TRUE(shape->m_custGeom);
    EXPECT_EQ(Children(*shape->m_custGeom), "a:avLst,a:gdLst,a:ahLst,a:cxnLst,a:rect,a:pathLst");
    // The path list is the last of the kept children, so back() reaches it. Below that point there
    // are only raw elements, and the drawing commands are read from the tree itself.
    XMLTag* path = shape->m_custGeom->GetUnrecognisedSubTags().back()->GetSubTag(0);
    ASSERT_TRUE(path);
    std::string commands;
    for (uint32_t i = 0; i < path->GetSubTagCount(); ++i)
        commands += UTF8(path->GetSubTag(i)->NameView()) + " ";
    EXPECT_EQ(commands, "a:moveTo a:lnTo a:close ");
}

// ---- Lifetime and hostile input

TEST(DrawingMLElements, AnObjectOutlivesTheElementsAnEditRemoves)
{
    // Built by hand rather than through ParseIn, because the test needs the document and its root
    // in order to make the edit.
    Ref<XMLDocument> document = MustParse(u"<p:sp xmlns:p=\"urn:p\"" + std::u16string(kMainDeclarations)
        + u"><p:spPr><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill><a:zz k=\"v\"/></p:spPr></p:sp>");
    XMLTag* spPr = document->GetRootTag()->GetSubTag(0);
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForElement(document->GetRootTag(), spPr);
    Ref<DML_20_1_2_2_spPr> properties = DML_20_1_2_2_spPr::ParseSpPr(spPr, context.get());
    // The edit deletes the element and the document goes; the object still
    // reads its element, its kept items and its children's.
    document->GetRootTag()->DeleteSubTag(spPr);
    // Replaces the test's own reference to the document. The raw spPr pointer owns nothing, so
    // from here on elements are reached only through the parsed object.
    document = MustParse(u"<other/>");
    EXPECT_EQ(UTF8(properties->GetXMLTag()->NameView()), "p:spPr");
    EXPECT_EQ(Children(*properties), "a:zz");
    EXPECT_EQ(UTF8(properties->GetUnrecognisedSubTags()[0]->GetAttribute(0)->NameView()), "k");
    EXPECT_EQ(UTF8(properties->m_solidFill_->m_srgbClr->GetXMLTag()->NameView()), "a:srgbClr");
}

TEST(DrawingMLElements, HostileShapes)
{
    // A repeated child: every earlier object is released once.
    std::u16string many = u"<a:spPr>";
    for (int i = 0; i < 10000; ++i)
        many += u"<a:solidFill><a:srgbClr val=\"" + std::u16string(i % 2 ? u"FF0000" : u"00FF00")
            + u"\"/></a:solidFill>";
    many += u"</a:spPr>";
    Ref<DML_20_1_2_2_spPr> repeated = ParseIn(many, &DML_20_1_2_2_spPr::ParseSpPr);
    // The colours alternate, and the last index, 9999, is odd, so FF0000 is the one that must
    // remain.
    EXPECT_EQ(repeated->m_solidFill_->m_srgbClr->m_rgbaColor, 0xFF0000FFu);

    // 10^5 attributes on one element.
    std::u16string wide = u"<a:ln w=\"1\"";
    for (int i = 0; i < 100000; ++i) {
        std::string name = " x" + std::to_string(i) + "=\"\"";
        // Copying character by character widens the name correctly because it is plain ASCII. The
        // running number keeps the attribute names distinct.
        wide += std::u16string(name.begin(), name.end());
    }
    wide += u"/>";
    Ref<DML_20_1_2_2_ln> line = ParseIn(wide, &DML_20_1_2_2_ln::ParseLn);
    // The element has 100001 attributes, but w goes to its typed field and is not counted here.
    EXPECT_EQ(line->GetUnrecognisedAttributes().size(), 100000u);
    EXPECT_EQ(Text(line->m_psW), "1");

    // A hundred digits and letters past F: unsigned, wrapping arithmetic.
    std::u16string digits;
    // The same sum is computed here in 32-bit unsigned arithmetic, where overflow is well defined.
    // Since 16^8 is 2^32, digits more than eight places from the end vanish from it.
    uint32_t expected = 0;
    for (int i = 0; i < 100; ++i) {
        char16_t c = u"0123456789ABCDEFGHZz"[i % 20];
        digits += c;
        // Letters carry on past F in either case: G is 16, while Z and z are both 35. Such digits
        // carry into the next place, which is why the sum is computed instead of being read off
        // the text.
        uint32_t digit = c <= u'9' ? c - u'0' : c >= u'a' ? c - u'a' + 10 : c - u'A' + 10;
        expected = expected * 16u + digit;
    }
    Ref<DML_20_1_2_3_srgbClr> colour
        = ParseIn(u"<a:srgbClr val=\"" + digits + u"\"/>", &DML_20_1_2_3_srgbClr::ParseSrgbClr);
    // The shift by 8 drops the top byte as well, so only the last six characters, EFGHZz, still
    // affect the colour.
    EXPECT_EQ(colour->m_rgbaColor, (expected << 8) | 0xFFu);

    // Containers nested 10^5 deep: their children stay in the tree, unparsed.
    const int kDepth = 100000;
    for (const char16_t* name : { u"a:cont", u"a:effectDag" }) {
        std::u16string open = u"<" + std::u16string(name) + u">";
        std::u16string close = u"</" + std::u16string(name) + u">";
        std::u16string nested;
        // For a:cont this is 17 characters times 100000, or 1.7 million, so reserving once avoids
        // repeated growth.
        nested.reserve((open.size() + close.size()) * kDepth);
        for (int i = 0; i < kDepth; ++i)
            nested += open;
        for (int i = 0; i < kDepth; ++i)
            nested += close;
        // The tower is placed twice, directly under the shape and inside alphaMod, since the two
        // names have their typed fields in different places.
        Ref<DML_20_1_2_2_spPr> parsed = ParseIn(u"<a:spPr>" + nested + u"<a:blipFill><a:blip><a:alphaMod>" + nested
                + u"</a:alphaMod></a:blip></a:blipFill></a:spPr>",
            &DML_20_1_2_2_spPr::ParseSpPr);
        SCOPED_TRACE(UTF8(name));
        ASSERT_TRUE(parsed->m_blipFill_ && parsed->m_blipFill_->m_blip && parsed->m_blipFill_->m_blip->m_alphaMod);
        // Picks the typed object that holds the outermost container. The casts give both branches
        // the same pointer type, which the conditional needs.
        const DrawingMLBase* inner = std::u16string_view(name) == u"a:cont"
            ? static_cast<const DrawingMLBase*>(parsed->m_blipFill_->m_blip->m_alphaMod->m_cont.get())
            : static_cast<const DrawingMLBase*>(parsed->m_effectDag_.get());
        ASSERT_TRUE(inner);
        // The outermost container keeps its one child as a raw element, so parsing does not go
        // 100000 levels deep here.
        EXPECT_EQ(inner->GetUnrecognisedSubTags().size(), 1u);
    }
}

// Every class reachable from the shape and group properties keeps an
// unknown attribute and unknown children, in order.
TEST(DrawingMLElements, UnknownItemsUnderEveryClass)
{
    // A worklist over the class tables: "pending" holds child fields still to try, "seen" the
    // classes whose fields have been queued, and "locals" the names that were reached.
    std::vector<const DrawingMLChildField*> pending;
    std::set<const DrawingMLClass*> seen;
    std::set<std::u16string_view> locals;
    auto visit = [&](const DrawingMLClass& type) {
        // Fields inherited from a base class count too, so the walk climbs the base chain. Marking
        // a level before queueing its fields keeps classes that contain one another from looping
        // forever.
        for (const DrawingMLClass* level = &type; level; level = level->base) {
            if (!seen.insert(level).second)
                continue;
            for (size_t i = 0; i < level->childCount; ++i)
                pending.push_back(&level->children[i]);
        }
    };
    visit(DML_20_1_2_2_spPr::ClassOf());
    visit(DML_20_1_2_2_grpSpPr::ClassOf());
    size_t classes = 0;
    while (!pending.empty()) {
        const DrawingMLChildField* field = pending.back();
        pending.pop_back();
        std::u16string local(field->local);
        // For the field "ln" this gives <a:ln zz="1"> with two children, one unknown in the
        // DrawingML namespace and one from a foreign namespace.
        std::u16string text = u"<root" + std::u16string(kMainDeclarations) + u"><a:" + local
            + u" zz=\"1\"><a:zzUnknown/><q:other xmlns:q=\"urn:q\"/></a:" + local + u"></root>";
        Ref<XMLDocument> document = MustParse(text);
        XMLTag* element = document->GetRootTag()->GetSubTag(0);
        // Creation and parsing are separate steps: make only needs the element, and ParseElement
        // then fills the object using the context.
        Ref<OpenXMLBase> object = field->make(element);
        DrawingMLBase::ParseElement(
            object, OpenXMLParseContext::CreateForElement(document->GetRootTag(), element).get());
        // The cast is unchecked, so each field reached here has to make an object derived from
        // DrawingMLBase.
        auto& typed = static_cast<DrawingMLBase&>(*object);
        SCOPED_TRACE(typed.Class().name);
        EXPECT_EQ(Attributes(typed), "zz");
        EXPECT_EQ(Children(typed), "a:zzUnknown,q:other");
        // Must come before visit, which adds the class to "seen"; after it the count would stay at
        // 0. The two starting classes are already in the set and are therefore not counted.
        if (!seen.count(&typed.Class()))
            ++classes;
        visit(typed.Class());
        // The set stores views, not copies, so it relies on the names in the field tables
        // outliving it.
        locals.insert(field->local);
    }
    // The shape tree reaches the colours, fills, effects, lines, geometry,
    // 3-D and transforms.
    EXPECT_GE(classes, 80u);
    // Spot checks on three names that are reached only by following fields down from the starting
    // classes.
    EXPECT_TRUE(locals.count(u"reflection") && locals.count(u"duotone") && locals.count(u"bevelB"));
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// The scope the shape reader resolves names through: each parsed tag by its
// own document's root, whatever else is entered, and documents kept while
// the scope lives.
TEST(DrawingMLScopeTest, EachTagResolvesByItsOwnDocument)
{
    using Ns = DrawingMLScope::Ns;
    DrawingMLScope scope;
    Ref<XMLDocument> drawing = MustParse(u"<wsDr xmlns=\"http://schemas.openxmlformats.org/drawingml/2006/"
                                         u"spreadsheetDrawing\"><oneCellAnchor/></wsDr>");
    // Registers the document with the scope, so that its elements can be resolved later even when
    // none of them is entered.
    scope.AddDocument(drawing.get());
    XMLTag* anchor = drawing->GetRootTag()->GetSubTag(0);
    {
        // A chart read while the drawing's anchor is entered: its default
        // namespace is its own; and a theme entered meanwhile stays in force
        // once the anchor is left.
        DrawingMLScope::ElementScope entered(scope, anchor);
        Ref<XMLDocument> chart = MustParse(
            u"<chartSpace xmlns=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><chart/></chartSpace>");
        scope.AddDocument(chart.get());
        // Both documents use a default namespace, so an unprefixed name gives no hint of its
        // origin. The chart's child must resolve as C although the drawing's anchor is the element
        // currently entered.
        EXPECT_TRUE(scope.Is(chart->GetRootTag()->GetSubTag(0), Ns::C, u"chart"));
        EXPECT_TRUE(scope.Is(anchor, Ns::XDR, u"oneCellAnchor"));
    }
    Ref<XMLDocument> theme
        = MustParse(u"<a:theme" + std::u16string(kMainDeclarations) + u"><a:themeElements/></a:theme>");
    {
        // The theme is added while the anchor is entered, and the block then ends. Leaving the
        // anchor must undo only the entering, not the registration made in between.
        DrawingMLScope::ElementScope entered(scope, anchor);
        scope.AddDocument(theme.get());
    }
    // Taken before the variable is reassigned; afterwards this raw pointer stays valid only
    // because the scope still holds the theme.
    XMLTag* elements = theme->GetRootTag()->GetSubTag(0);
    // The documents may go: the scope holds them.
    theme = MustParse(u"<other/>");
    drawing = MustParse(u"<other/>");
    // Asked after both variables point to unrelated documents, so a right answer needs the old
    // trees and their declarations to be still there.
    EXPECT_TRUE(scope.Is(elements, Ns::A, u"themeElements"));
    EXPECT_TRUE(scope.Is(anchor, Ns::XDR, u"oneCellAnchor"));
}

} // namespace
} // namespace kelmo

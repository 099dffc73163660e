/*
 * Checks the default theme tree that the helper builds, the cloning of themes, and the making and
 * finding of styles. Trees come from OpenXMLHelper or from literal XML, are walked through an
 * XMLNamespaceScope or by child index, and are compared as attribute values or as written text. A
 * scope resolves names by the declarations it has entered, so entering the root comes before the
 * first look-up. In the clone test the source lives in an inner block, so the later checks run
 * after its owners are gone.
 */
#include "Engine/OpenXML/OXMLTheme.h"

#include "Base/XMLTestSupport.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Engine/OpenXML/Styles_.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Look-ups compare this namespace URI, whatever the prefix; the NameView checks below fix the
// literal a: prefix as well.
constexpr std::u16string_view kA = OpenXMLNamespaces::kDrawingML;

// Keeps absent and empty apart: a null tag or a missing attribute gives <absent>, an attribute
// with an empty value gives an empty string. The result of a failed FindSubTag can be passed
// straight in and shows up as a mismatch instead of a null dereference.
std::u16string Attribute(const XMLTag* tag, const String* name)
{
    RefPtr<String> value = tag ? tag->GetUnquotedAttributeValue(name) : RefPtr<String>();
    return value ? std::u16string(value->View()) : u"<absent>";
}

// Spot checks of the default theme against the table it is written from,
// through the namespace scope as a reader would see it.
TEST(OXMLThemeTest, DefaultThemeAsListed)
{
    Ref<XMLDocument> theme = OpenXMLHelper::CreateDefaultThemeDocument();
    XMLTag* root = theme->GetRootTag();
    XMLNamespaceScope scope;
    scope.Enter(*root);
    ASSERT_TRUE(scope.NameIs(*root, kA, u"theme"));
    // ASSERT and not EXPECT, since the indexes 1 and 2 below are valid only with three children.
    ASSERT_EQ(root->GetSubTagCount(), 3u);
    EXPECT_EQ(root->GetSubTag(1)->NameView(), u"a:objectDefaults");
    EXPECT_EQ(root->GetSubTag(2)->NameView(), u"a:extraClrSchemeLst");
    XMLTag* elements = scope.FindSubTag(*root, kA, u"themeElements");
    ASSERT_TRUE(elements);
    XMLTag* colors = scope.FindSubTag(*elements, kA, u"clrScheme");
    ASSERT_TRUE(colors);
    // Order counts as well as presence: child i is compared with names[i], so dk1 is at index 0
    // and accent6 at index 9, the two slots opened below.
    const char16_t* names[] = { u"dk1", u"lt1", u"dk2", u"lt2", u"accent1", u"accent2", u"accent3", u"accent4",
        u"accent5", u"accent6", u"hlink", u"folHlink" };
    ASSERT_EQ(colors->GetSubTagCount(), 12u);
    for (uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(scope.LocalName(colors->GetSubTag(i)->NameView()), names[i]);
    // The first index picks the slot, the second the colour element inside it: a:dk1, then
    // a:sysClr.
    XMLTag* dark = colors->GetSubTag(0)->GetSubTag(0);
    EXPECT_EQ(dark->NameView(), u"a:sysClr");
    EXPECT_EQ(Attribute(dark, KSTR("val")), u"windowText");
    EXPECT_EQ(Attribute(dark, KSTR("lastClr")), u"000000");
    XMLTag* accent6 = colors->GetSubTag(9)->GetSubTag(0);
    EXPECT_EQ(accent6->NameView(), u"a:srgbClr");
    EXPECT_EQ(Attribute(accent6, KSTR("val")), u"F79646");
    // The a:sysClr above carries lastClr, so this shows that the two kinds of colour are written
    // with different attributes.
    EXPECT_EQ(Attribute(accent6, KSTR("lastClr")), u"<absent>");

    XMLTag* fonts = scope.FindSubTag(*elements, kA, u"fontScheme");
    ASSERT_TRUE(fonts);
    for (std::u16string_view kind : { u"majorFont", u"minorFont" }) {
        XMLTag* font = scope.FindSubTag(*fonts, kA, kind);
        ASSERT_TRUE(font);
        EXPECT_EQ(Attribute(scope.FindSubTag(*font, kA, u"latin"), KSTR("typeface")), u"Calibri");
        // The attribute has to be there with an empty value; left out, it would read as <absent>.
        EXPECT_EQ(Attribute(scope.FindSubTag(*font, kA, u"ea"), KSTR("typeface")), u"");
        EXPECT_EQ(font->GetSubTagCount(), 3u + 25u);
        // The last argument counts from zero among the matching a:font children, not among all 28
        // children. Of the 25 entries, 24 is therefore the last.
        XMLTag* khmer = scope.FindSubTag(*font, kA, u"font", 6);
        EXPECT_EQ(Attribute(khmer, KSTR("script")), u"Khmr");
        // The two lists differ in this entry, which catches one list being written for both fonts.
        EXPECT_EQ(Attribute(khmer, KSTR("typeface")), kind == u"majorFont" ? u"MoolBoran" : u"DaunPenh");
        EXPECT_EQ(Attribute(scope.FindSubTag(*font, kA, u"font", 24), KSTR("script")), u"Uigh");
    }

    XMLTag* formats = scope.FindSubTag(*elements, kA, u"fmtScheme");
    ASSERT_TRUE(formats);
    XMLTag* lines = scope.FindSubTag(*formats, kA, u"lnStyleLst");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->GetSubTagCount(), 3u);
    // Comparing the written text fixes attribute order and nesting too, and the absence of
    // whitespace between tags.
    EXPECT_EQ(xmltest::Write(*lines->GetSubTag(0)),
        "<a:ln w=\"9525\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:solidFill><a:schemeClr val=\"phClr\">"
        "<a:shade val=\"95000\"/><a:satMod val=\"105000\"/></a:schemeClr></a:solidFill>"
        "<a:prstDash val=\"solid\"/></a:ln>");
    XMLTag* fills = scope.FindSubTag(*formats, kA, u"fillStyleLst");
    ASSERT_TRUE(fills);
    // Index 2 is the third fill of the list.
    XMLTag* second = fills->GetSubTag(2);
    EXPECT_EQ(Attribute(second, KSTR("rotWithShape")), u"1");
    EXPECT_EQ(Attribute(scope.FindSubTag(*second, kA, u"lin"), KSTR("scaled")), u"0");
    XMLTag* backgrounds = scope.FindSubTag(*formats, kA, u"bgFillStyleLst");
    ASSERT_TRUE(backgrounds);
    // From the second background fill the path takes its second child and the rectangle inside;
    // the stop below goes through the first child, which holds the a:gs elements. The edges are
    // insets in 1/100000 of the size: 50000 + 50000 and -80000 + 180000 both make 100000, so the
    // rectangle shrinks to a point above the shape, and the minus sign has to survive writing.
    XMLTag* rect = backgrounds->GetSubTag(1)->GetSubTag(1)->GetSubTag(0);
    EXPECT_EQ(xmltest::Write(*rect), "<a:fillToRect l=\"50000\" t=\"-80000\" r=\"50000\" b=\"180000\"/>");
    XMLTag* stop = backgrounds->GetSubTag(1)->GetSubTag(0)->GetSubTag(1);
    EXPECT_EQ(xmltest::Write(*stop),
        "<a:gs pos=\"40000\"><a:schemeClr val=\"phClr\"><a:tint val=\"45000\"/><a:shade val=\"99000\"/>"
        "<a:satMod val=\"350000\"/></a:schemeClr></a:gs>");
    XMLTag* effects = scope.FindSubTag(*formats, kA, u"effectStyleLst");
    ASSERT_TRUE(effects);
    ASSERT_EQ(effects->GetSubTagCount(), 3u);
    // The styles differ in size: the first holds just the a:effectLst written out below, the third
    // has two children more.
    EXPECT_EQ(effects->GetSubTag(0)->GetSubTagCount(), 1u);
    EXPECT_EQ(effects->GetSubTag(2)->GetSubTagCount(), 3u);
    EXPECT_EQ(xmltest::Write(*effects->GetSubTag(0)),
        "<a:effectStyle><a:effectLst><a:outerShdw blurRad=\"40000\" dist=\"20000\" dir=\"5400000\" "
        "rotWithShape=\"0\"><a:srgbClr val=\"000000\"><a:alpha val=\"38000\"/></a:srgbClr></a:outerShdw>"
        "</a:effectLst></a:effectStyle>");
}

// The root has three children by default and gains a fourth, the extension list, when uri, vid and
// id are all given. Each false case leaves out a different one, so a condition that overlooks one
// of them fails here.
TEST(OXMLThemeTest, ExtensionListOnlyWithAllThreeValues)
{
    const String* uri = KSTR("{05A4C25C-085E-4340-85A3-A5531E510DB2}");
    const String* vid = KSTR("{4A3C46E8-61CC-4603-A589-7422A47A8E4A}");
    const String* id = KSTR("{62F939B6-93AF-4DB8-9C6B-D6C7DFDC589F}");
    struct Case {
        const String* uri;
        const String* vid;
        const String* id;
        bool written;
    };
    const Case cases[] = {
        { uri, vid, id, true },
        { nullptr, vid, id, false },
        { uri, nullptr, id, false },
        { uri, vid, nullptr, false },
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> theme = OpenXMLHelper::CreateDefaultThemeDocument(c.uri, c.vid, c.id);
        XMLTag* root = theme->GetRootTag();
        EXPECT_EQ(root->GetSubTagCount(), c.written ? 4u : 3u);
        if (!c.written)
            continue;
        XMLTag* family = root->GetSubTag(3)->GetSubTag(0)->GetSubTag(0);
        XMLNamespaceScope scope;
        // EnterPath takes in the declarations on the way from the root down to family. Entering
        // the root alone would miss a prefix that is bound further down.
        ASSERT_TRUE(scope.EnterPath(*root, *family));
        EXPECT_TRUE(scope.NameIs(*family, OpenXMLNamespaces::kThemeML2012, u"themeFamily"));
        EXPECT_EQ(Attribute(family, KSTR("name")), u"Office Theme");
        EXPECT_EQ(Attribute(family, KSTR("vid")), vid->View());
    }
}

// A theme cloned for another package stays whole after the source tree and
// its buffer are dropped by their owner (run under the address sanitizer).
TEST(OXMLThemeTest, CloneOutlivesItsSource)
{
    // These two outlive the inner block: the source's text as a string of its own, and the clone.
    // The references held inside the block end at its closing brace.
    std::string written;
    RefPtr<OXMLTheme> copy;
    {
        // The escaped ampersand in name exposes a clone that loses the escape or applies it twice.
        Ref<XMLDocument> source = xmltest::MustParse(
            u"<a:theme xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' name='T &amp; U'>"
            u"<a:themeElements><a:clrScheme name='x'><a:dk1><a:srgbClr val='123456'/></a:dk1></a:clrScheme>"
            u"</a:themeElements></a:theme>");
        written = xmltest::Write(*source->GetRootTag());
        Ref<ContentTypePart> entry = ContentTypePart::Create(
            String::Create(u"/ppt/theme/theme1.xml"), String::Create(OpenXMLContentTypes::kTheme));
        Ref<OXMLTheme> theme = OXMLTheme::Create(source.get(), entry.get());
        EXPECT_EQ(theme->GetPartName()->View(), u"/ppt/theme/theme1.xml");
        EXPECT_EQ(theme->GetThemeContentTypePart(), entry.get());
        Ref<Relationships> relationships = Relationships::Create();
        // Set and then cleared again, so null is an accepted value and the theme holds no
        // relationships when it is cloned.
        theme->SetThemeRelationships(relationships.get());
        EXPECT_EQ(theme->GetThemeRelationships(), relationships.get());
        theme->SetThemeRelationships(nullptr);
        EXPECT_FALSE(theme->GetThemeRelationships());
        // The new entry is a temporary whose reference here ends with the statement. The part name
        // is still read after the block, so the clone has to keep what it needs from it.
        copy = theme->Clone(ContentTypePart::Create(
            String::Create(u"/word/theme/theme1.xml"), String::Create(OpenXMLContentTypes::kTheme))
                                .get());
    }
    ASSERT_TRUE(copy->GetThemeXMLDocument());
    EXPECT_EQ(copy->GetPartName()->View(), u"/word/theme/theme1.xml");
    std::string again = xmltest::Write(*copy->GetThemeXMLDocument()->GetRootTag());
    // Both texts are parsed again and compared as trees, so equality is what Match takes for equal
    // and not identical bytes.
    RefPtr<XMLDocument> a = xmltest::Parse(String::CreateFromUTF8(written)->View());
    RefPtr<XMLDocument> b = xmltest::Parse(String::CreateFromUTF8(again)->View());
    ASSERT_TRUE(a && b) << again;
    EXPECT_TRUE(a->Match(*b)) << again;
    // The whole part: no declaration read, none written.
    std::string part = xmltest::Write(*copy->GetThemeXMLDocument());
    // rfind from position 0 can match only at the very start, so a result of 0 means that nothing
    // stands before <a:theme.
    EXPECT_EQ(part.rfind("<a:theme", 0), 0u) << part;
    // A declaration read is cloned with the tree.
    Ref<OXMLTheme> declared = OXMLTheme::Create(OpenXMLHelper::CreateDefaultThemeDocument().get(), nullptr);
    std::string declaredPart = xmltest::Write(*declared->Clone(nullptr)->GetThemeXMLDocument());
    EXPECT_EQ(declaredPart, xmltest::Write(*declared->GetThemeXMLDocument()));
    EXPECT_EQ(declaredPart.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a:theme", 0), 0u);
    // A theme whose part could not be read keeps its entry and clones empty.
    Ref<OXMLTheme> unread = OXMLTheme::Create(nullptr, nullptr);
    EXPECT_FALSE(unread->Clone(nullptr)->GetThemeXMLDocument());
}

TEST(OXMLThemeTest, StylesFindAndCreate)
{
    // The styles part binds WordprocessingML to "ns0": new elements follow.
    Ref<XMLDocument> tree
        = xmltest::MustParse(u"<ns0:styles xmlns:ns0='http://schemas.openxmlformats.org/wordprocessingml/2006/main'/>");
    Ref<Styles_> styles = Styles_::Create(nullptr);
    // Without a tree there is no prefix to follow, and creation answers null; SetXMLDocument has
    // to come first.
    EXPECT_FALSE(styles->CreateParagraphStyle(KSTR("A"), KSTR("a"), nullptr, nullptr, false));
    styles->SetXMLDocument(tree.get());
    RefPtr<OXMLStyle_> character
        = styles->CreateCharacterStyle(KSTR("Strong"), KSTR("Strong & bold"), KSTR("Default"), nullptr, false);
    ASSERT_TRUE(character);
    // Creating a style does not list it: the count stays 0 until AddStyle is called.
    EXPECT_EQ(styles->GetStyleCount(), 0u);
    EXPECT_EQ(xmltest::Write(*character->GetXMLStyleTag()),
        "<ns0:style ns0:type=\"character\" ns0:styleId=\"Strong\"><ns0:name ns0:val=\"Strong &amp; bold\"/>"
        "<ns0:basedOn ns0:val=\"Default\"/><ns0:uiPriority ns0:val=\"99\"/><ns0:semiHidden/></ns0:style>");
    RefPtr<OXMLStyle_> paragraph
        = styles->CreateParagraphStyle(KSTR("Heading1"), KSTR("heading 1"), KSTR("Normal"), KSTR("H1Char"), true);
    ASSERT_TRUE(paragraph);
    XMLTag* element = paragraph->GetXMLStyleTag();
    // The character style has four children, with a null link and false as last argument. Given a
    // link and true, this one adds ns0:link at index 2 and ns0:unhideWhenUsed at index 5, which
    // makes six.
    ASSERT_EQ(element->GetSubTagCount(), 6u);
    EXPECT_EQ(element->GetSubTag(2)->NameView(), u"ns0:link");
    EXPECT_EQ(element->GetSubTag(5)->NameView(), u"ns0:unhideWhenUsed");
    // releaseNonNull moves the reference out, so paragraph and character are empty afterwards and
    // the styles have to be reached through FindStyle.
    styles->AddStyle(paragraph.releaseNonNull());
    styles->AddStyle(character.releaseNonNull());
    EXPECT_TRUE(styles->FindStyle(KSTR("Heading1")));
    // Ids compare case-sensitively, and a null id finds nothing.
    EXPECT_FALSE(styles->FindStyle(KSTR("heading1")));
    EXPECT_FALSE(styles->FindStyle(nullptr));
    EXPECT_EQ(styles->FindStyle(KSTR("Strong"))->GetType()->View(), u"character");

    // A style made without a styles part is set up from the start; one made for a part is not
    // until a setter runs.
    Ref<OXMLStyle_> loose = OXMLStyle_::Create();
    EXPECT_TRUE(loose->IsSetup());
    loose->SetDefault(KSTR("1"));
    EXPECT_TRUE(loose->IsDefault());
    Ref<OXMLStyle_> bound = OXMLStyle_::Create(styles.get());
    EXPECT_FALSE(bound->IsSetup());
    // The text "true" does not make the style the default, as "1" did above, yet the call still
    // marks it as set up.
    bound->SetDefault(KSTR("true"));
    EXPECT_FALSE(bound->IsDefault());
    EXPECT_TRUE(bound->IsSetup());
}

} // namespace
} // namespace kelmo

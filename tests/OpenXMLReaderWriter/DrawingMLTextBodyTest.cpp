// DrawingML text bodies: the tag hierarchy's nearest-level answers, the
// paragraph, list and character styles resolved through inherited levels,
// the body properties, the text landing in the shape's EmbeddedDocument,
// and presentation placeholder numbers and parents.

#include "DrawingMLTestSupport.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLTagHierarchy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// TbLevels given as elements ("<a:pPr .../>"), most specific first.
struct TbLevels {
    // Callers pass a pointer to this setup's scope to the hierarchy they fill, so declare the
    // holder before the hierarchy. Locals are destroyed in reverse order, and the scope then
    // outlasts its user.
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    // A reference to each parsed document is kept here, so the tags handed to a hierarchy stay
    // alive as long as the holder does. The list only grows: CharacterStyles fills one hierarchy
    // per case from the same holder.
    std::vector<Ref<XMLDocument>> documents;

    // The order of the strings is the order of the levels: the first becomes level 0, the nearest,
    // and each later one is a level farther away.
    void Fill(OpenXMLTagHierarchy& hierarchy, const std::vector<std::u16string>& levels)
    {
        for (const std::u16string& level : levels) {
            Ref<XMLDocument> document = setup->Parse(level);
            documents.push_back(document);
            // The level element is the first child of the parsed root, not the root itself, so it
            // is the child that becomes the level.
            hierarchy.AddTagToHierarchy(document->GetRootTag()->GetSubTag(0));
        }
    }
};

// The reduction is a fraction, 0.1 for 10 %, in the unit GetLineSpacingReduction answers in.
// Holder and hierarchy are local and gone when the caller looks at the result, so the returned
// style is all that a check can use.
Ref<NonDocumentParagraphStyle> TbParagraphStyleFrom(const std::vector<std::u16string>& levels, double reduction = 0)
{
    TbLevels holder;
    ShapeTextParagraphStyleTagHierarchy hierarchy(&holder.setup->GetScope());
    holder.Fill(hierarchy, levels);
    Ref<NonDocumentParagraphStyle> style = NonDocumentParagraphStyle::Create();
    OpenXMLReaderWriter::SetupParagraphStyleFromTagHierarchy(hierarchy, *holder.setup, reduction, *style);
    return style;
}

// Builds one shape of 914400 by 914400 EMU, one inch square, at the origin. The body goes in after
// p:spPr; an empty body makes a shape with no text of its own, which the placeholder tests need.
// The default nvPr holds no p:ph, so the shape is then no placeholder. The id is fixed at 2, so
// use one such shape per fragment.
std::u16string TbSp(const std::u16string& body, const std::u16string& nvPr = u"<p:nvPr/>")
{
    return u"<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"S\"/><p:cNvSpPr/>" + nvPr
        + u"</p:nvSpPr><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>"
          u"<a:prstGeom prst=\"rect\"/></p:spPr>"
        + body + u"</p:sp>";
}

// Any step that fails gives null: an object that is no graphic, a graphic without text, or text
// whose document is of another class. The pointer returned owns nothing and the local reference to
// the text ends here, so the caller has to keep the shape group alive while using it.
EmbeddedDocument* TbTextOf(KelmoObjectBase* object)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    RefPtr<KelmoDocumentObject> text = graphic ? graphic->GetEmbeddedText(false) : nullptr;
    return text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
}

// Only the first object of the content is looked at, and it has to be a Section1. A null document
// or a first object of another class gives an empty list, so tests assert the size before they
// index.
std::vector<Paragraph1*> TbParagraphs(EmbeddedDocument* document)
{
    std::vector<Paragraph1*> out;
    auto* section = document ? DynamicCast<Section1>(document->GetDocumentContent()->GetObject(0)) : nullptr;
    // The section is tested in the loop condition, so a failed cast runs no pass at all. Children
    // that are not paragraphs are skipped, which means an index into the result need not be the
    // index in the section.
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i) {
        if (auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i)))
            out.push_back(paragraph);
    }
    return out;
}

// The paragraph must not be null, as it is used unchecked. Only TextRun children are gathered;
// line breaks and fields show up in TbText because they too arrive as runs.
std::vector<TextRun*> TbRuns(Paragraph1* paragraph)
{
    std::vector<TextRun*> out;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        if (auto* run = DynamicCast<TextRun>(paragraph->GetObject(i)))
            out.push_back(run);
    }
    return out;
}

// Paragraphs are joined by "|" and the texts of their runs follow each other without a mark. The
// separator is added only once something has been written: "x" and an empty paragraph give "x|",
// while an empty paragraph before "x" gives just "x".
std::string TbText(EmbeddedDocument* document)
{
    std::string out;
    for (Paragraph1* paragraph : TbParagraphs(document)) {
        if (!out.empty())
            out += "|";
        for (TextRun* run : TbRuns(paragraph))
            out += run->GetText_()->UTF8();
    }
    return out;
}

} // namespace

TEST(DrawingMLTextHierarchy, NearestLevelAnswers)
{
    TbLevels holder;
    OpenXMLTagHierarchy hierarchy(&holder.setup->GetScope());
    // Asked before Fill, so this is a hierarchy with no levels: a tag search gives null and an
    // integer search gives -1, the same value that stands for "not found" later.
    EXPECT_EQ(hierarchy.FindSubTag(u"spcBef"), nullptr);
    EXPECT_EQ(hierarchy.FindIntAttributeValue(u"marL"), -1);
    holder.Fill(hierarchy,
        { u"<a:pPr marL=\"-1\" algn=\"ctr\"><a:spcAft/></a:pPr>",
            u"<a:lvl1pPr marL=\"457200\" algn=\"r\"><a:buChar char=\"x\"/><a:spcBef/></a:lvl1pPr>" });
    EXPECT_EQ(hierarchy.CountLevelsInHierarchy(), 2u);
    // Level 0 says marL="-1", which cannot be told from the not-found answer, so the search goes
    // on to level 1 and returns its 457200. The algn lookup stops at level 0, where the value is
    // present.
    EXPECT_EQ(hierarchy.FindIntAttributeValue(u"marL"), 457200);
    EXPECT_EQ(hierarchy.FindUnquotedAttributeValue(u"algn")->UTF8(), "ctr");
    // The level decides, not the order of the names in the set. spcBef is named first but sits on
    // level 1; spcAft sits on level 0, so level 0 is the answer. What comes back is the parent
    // tag, not the spacing element.
    EXPECT_EQ(hierarchy.FindParentTagContainingSubTagFromSet({ u"spcBef", u"spcAft" }), hierarchy.GetTagAtLevel(0));
    // The literal search takes the name with its prefix and returns the element itself: sub tag 1
    // of level 1, as a:buChar is sub tag 0.
    EXPECT_EQ(hierarchy.FindSubTagLiteral(u"a:spcBef"), hierarchy.GetTagAtLevel(1)->GetSubTag(1));
    // Two levels were added, so 1 is the last valid index and the first one past it answers null
    // instead of failing.
    EXPECT_EQ(hierarchy.GetTagAtLevel(2), nullptr);
}

TEST(DrawingMLTextHierarchy, ParagraphStyles)
{
    struct Case {
        const char* what;
        std::vector<std::u16string> levels;
        double reduction;
        // The codes seen in the rows are 0 for left, 1 for centred and 2 for right. Since 0 is a
        // real alignment, "unset" needs the -1.
        int alignment; // -1: unset
        double left; // -1: no margin record
        // Points become inches, so 1200 hundredths of a point are 12 pt or 12 / 72 in. Percentages
        // become fractions, so 50000 thousandths of a percent are 0.5. topIsFraction says which of
        // the two the number is.
        double top; // top margin (inches or fraction), -1 none
        bool topIsFraction;
        double multiplier; // -1: no line spacing
    };
    const Case cases[] = {
        { "level-0 ctr over level-1 r gives centred", { u"<a:pPr algn=\"ctr\"/>", u"<a:lvl1pPr algn=\"r\"/>" }, 0, 1,
            -1, -1, false, -1 },
        { "without level-0 algn, right", { u"<a:pPr/>", u"<a:lvl1pPr algn=\"r\"/>" }, 0, 2, -1, -1, false, -1 },
        { "unknown non-empty algn is left", { u"<a:pPr algn=\"zz\"/>" }, 0, 0, -1, -1, false, -1 },
        { "marL -1 counts as absent", { u"<a:pPr marL=\"-1\"/>", u"<a:lvl1pPr marL=\"457200\"/>" }, 0, -1, 0.5, -1,
            false, -1 },
        { "spcPts 1200 is 12 pt", { u"<a:pPr><a:spcBef><a:spcPts val=\"1200\"/></a:spcBef></a:pPr>" }, 0, -1, -1,
            12.0 / 72, false, -1 },
        { "spcPct 50000 is 0.5",
            { u"<a:pPr/>", u"<a:lvl1pPr><a:spcBef><a:spcPct val=\"50000\"/></a:spcBef></a:lvl1pPr>" }, 0, -1, -1, 0.5,
            true, -1 },
        { "lnSpc 90 % with reduction 0.1", { u"<a:pPr><a:lnSpc><a:spcPct val=\"90000\"/></a:lnSpc></a:pPr>" }, 0.1, -1,
            -1, -1, false, 0.9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<NonDocumentParagraphStyle> style = TbParagraphStyleFrom(c.levels, c.reduction);
        int32_t alignment = -1;
        // The getter is called only when the bit is set. Without that test an unset alignment
        // could pass for an explicit left, as both might read 0.
        if (style->HasBits(ParagraphStyleBase::kAlignment))
            alignment = style->GetAlignment_();
        EXPECT_EQ(alignment, c.alignment);
        MarginInfo* margins = style->GetMarginInfo_();
        if (c.left >= 0) {
            ASSERT_NE(margins, nullptr);
            // 457200 EMU at 914400 to the inch are 0.5 in.
            EXPECT_DOUBLE_EQ(margins->GetLeftMargin_(), c.left);
        }
        if (c.top >= 0) {
            ASSERT_NE(margins, nullptr);
            EXPECT_EQ(margins->GetTopMarginIsPercentage_(), c.topIsFraction);
            EXPECT_DOUBLE_EQ(margins->GetTopMargin_(), c.top);
        }
        // When no level gives a margin there must be no margin record at all, not one filled with
        // zeros. A zero record would count as a margin set on the paragraph.
        if (c.left < 0 && c.top < 0) {
            EXPECT_EQ(margins, nullptr);
        }
        LineSpacing* spacing = style->GetLineSpacing_();
        // The multiplier stays at 0.9 for 90 % and the reduction of 0.1 is kept beside it; the two
        // are not folded into 0.8. Text without a:lnSpc gets no spacing object, even though a
        // reduction argument is still passed.
        if (c.multiplier >= 0) {
            ASSERT_NE(spacing, nullptr);
            EXPECT_DOUBLE_EQ(spacing->GetMultipler_(), c.multiplier);
            EXPECT_DOUBLE_EQ(spacing->GetLineSpacingReduction(), c.reduction);
        } else {
            EXPECT_EQ(spacing, nullptr);
        }
    }
}

TEST(DrawingMLTextHierarchy, ListLevelStyles)
{
    struct Case {
        const char* what;
        std::vector<std::u16string> levels;
        // In these rows 0 means no bullet element anywhere, 1 an explicit buNone or a scheme name
        // that is not known, 2 a bullet character, 11 arabicPeriod and 12 a buAutoNum without a
        // type.
        int32_t type;
        uint32_t start; // 0: not checked
        const char* bullet; // null: none expected
        // False in every row. The row with a picture bullet on level 2 has a character on level 0,
        // and the nearer bullet has to win without leaving a trace of the picture.
        bool picture;
        double size; // 0: not checked
        bool scaled;
    };
    // The kind of bullet comes from the nearest level that has one, so buNone on level 0 also
    // hides a farther buChar. The size follows another rule: points beat a percentage even when
    // the points are on a farther level, hence 14 and not 0.75.
    const Case cases[] = {
        { "no bullet element: type 0", { u"<a:pPr/>" }, 0, 0, nullptr, false, 0, false },
        { "buNone: type 1", { u"<a:pPr><a:buNone/></a:pPr>", u"<a:lvl1pPr><a:buChar char=\"o\"/></a:lvl1pPr>" }, 1, 0,
            nullptr, false, 0, false },
        { "buAutoNum without type: 12", { u"<a:pPr><a:buAutoNum/></a:pPr>" }, 12, 0, nullptr, false, 0, false },
        { "arabicPeriod start 3", { u"<a:pPr><a:buAutoNum type=\"arabicPeriod\" startAt=\"3\"/></a:pPr>" }, 11, 3,
            nullptr, false, 0, false },
        { "unknown scheme: 1", { u"<a:pPr><a:buAutoNum type=\"nonesuch\"/></a:pPr>" }, 1, 0, nullptr, false, 0, false },
        { "buChar at level 0 over buBlip at level 2: the nearest, a character",
            { u"<a:pPr><a:buChar char=\"-\"/></a:pPr>", u"<a:lvl1pPr/>",
                u"<a:lvl1pPr><a:buBlip><a:blip r:embed=\"rId1\"/></a:buBlip></a:lvl1pPr>" },
            2, 0, "-", false, 0, false },
        { "buSzPts wins over buSzPct",
            { u"<a:pPr><a:buChar char=\"o\"/><a:buSzPct val=\"75000\"/></a:pPr>",
                u"<a:lvl1pPr><a:buSzPts val=\"1400\"/></a:lvl1pPr>" },
            2, 0, "o", false, 14, false },
        { "buSzPct alone is a fraction", { u"<a:pPr><a:buChar char=\"o\"/><a:buSzPct val=\"75000\"/></a:pPr>" }, 2, 0,
            "o", false, 0.75, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<NonDocumentParagraphStyle> style = TbParagraphStyleFrom(c.levels);
        auto* level = DynamicCast<NonDocumentListLevelStyle>(style->GetListLevelStyleForWriting());
        // The level style exists even when no level names a bullet; its type is then 0. The
        // assertion guards the calls below.
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->GetListType(), c.type);
        if (c.start) {
            EXPECT_EQ(level->GetStartAt(), c.start);
        }
        if (c.bullet) {
            ASSERT_NE(level->GetBulletChar(), nullptr);
            EXPECT_EQ(level->GetBulletChar()->UTF8(), c.bullet);
        } else {
            EXPECT_EQ(level->GetBulletChar(), nullptr);
        }
        EXPECT_EQ(level->HasBulletImage(), c.picture);
        if (c.size > 0) {
            // The flag starts as the opposite of what is expected, so the check fails if the
            // getter leaves it untouched. 1400 is read as 14 with the flag off, 75000 as 0.75 with
            // the flag on.
            bool scaled = !c.scaled;
            EXPECT_DOUBLE_EQ(level->GetBulletOrNumberFontSize(&scaled), c.size);
            EXPECT_EQ(scaled, c.scaled);
        }
    }
    EXPECT_EQ(OpenXMLReaderWriter::PresentationListTypeToBuAutoNum(11)->UTF8(), "arabicPeriod");
    // A number outside the table falls back to arabicPeriod, the name that belongs to type 11, and
    // does not give null.
    EXPECT_EQ(OpenXMLReaderWriter::PresentationListTypeToBuAutoNum(99)->UTF8(), "arabicPeriod");
    EXPECT_EQ(OpenXMLReaderWriter::PresentationListTypeToBuAutoNum(43)->UTF8(), "hindiAlpha1Period");
    // Each type from 3 to 43 has to come back from its own scheme name. Two types sharing a name
    // would break the round trip, since the name can lead back to only one of them. Types 0 to 2
    // are no numbering schemes and are left out.
    for (int type = 3; type <= 43; ++type)
        EXPECT_EQ(OpenXMLReaderWriter::BuAutoNumToPresentationListType(
                      OpenXMLReaderWriter::PresentationListTypeToBuAutoNum(type)),
            type);
}

TEST(DrawingMLTextHierarchy, CharacterStyles)
{
    TbLevels holder;
    // The theme has to be set before the cases run: the scheme colour row finds accent2 as C0504D
    // only through it.
    holder.setup->SetTheme(ThemeXML());
    struct Case {
        const char* what;
        std::vector<std::u16string> levels;
        double scale;
        double size; // -1: size unset
        int bold; // -1 unset
        // An explicit "none" on the nearest level stops the search like any other value but leaves
        // the underline unset, so the expected result is -1 and not 0.
        int underline; // -1 unset
        bool themeBody;
        const char* font; // null none
        // The colour is packed as red, green, blue, alpha from the top byte down, so opaque C0504D
        // is 0xC0504DFF. An opaque colour is therefore never 0, which frees 0 to mean unset.
        uint32_t color; // 0 unset
    };
    // A size of 0 behaves unlike the marL of -1 above: it is a found value that clears the size,
    // and the farther 2400 must not come through. In the bold row the two attributes are searched
    // separately, b from level 0 and u from level 1.
    const Case cases[] = {
        { "sz 0 clears the size over a farther 2400", { u"<a:rPr sz=\"0\"/>", u"<a:defRPr sz=\"2400\"/>" }, 1, -1, -1,
            -1, false, nullptr, 0 },
        { "sz with the body's font scale", { u"<a:rPr/>", u"<a:defRPr sz=\"2400\"/>" }, 0.625, 24, -1, -1, false,
            nullptr, 0 },
        { "+mn-lt marks the theme body font", { u"<a:rPr><a:latin typeface=\"+mn-lt\"/></a:rPr>" }, 1, -1, -1, -1, true,
            nullptr, 0 },
        { "nearest typeface",
            { u"<a:rPr><a:latin typeface=\"Arial\"/></a:rPr>", u"<a:defRPr><a:latin typeface=\"X\"/></a:defRPr>" }, 1,
            -1, -1, -1, false, "Arial", 0 },
        { "u none nearest: no underline over a farther sng", { u"<a:rPr u=\"none\"/>", u"<a:defRPr u=\"sng\"/>" }, 1,
            -1, -1, -1, false, nullptr, 0 },
        { "b 0 over b 1", { u"<a:rPr b=\"0\"/>", u"<a:defRPr b=\"1\" u=\"sng\"/>" }, 1, -1, 0, 1, false, nullptr, 0 },
        { "scheme colour through the default map",
            { u"<a:rPr/>", u"<a:defRPr><a:solidFill><a:schemeClr val=\"accent2\"/></a:solidFill></a:defRPr>" }, 1, -1,
            -1, -1, false, nullptr, 0xC0504DFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hierarchy is new for each case while the holder is shared, so the levels start at 0
        // again but the theme is not set up anew.
        ShapeTextCharacterStyleTagHierarchy hierarchy(&holder.setup->GetScope());
        holder.Fill(hierarchy, c.levels);
        Ref<CharacterStyle> style = CharacterStyle::Create(nullptr);
        OpenXMLReaderWriter::SetupCharacterStyleFromTagHierarchy(hierarchy, *holder.setup, nullptr, c.scale, *style);
        if (c.size < 0) {
            EXPECT_FALSE(style->HasBits(CharacterStyle::kFontSize));
        } else {
            // The size stays at the 24 pt of sz="2400" and the scale of 0.625 is stored beside it.
            // Multiplying the two here would give 15 and lose the size the document states.
            EXPECT_DOUBLE_EQ(style->GetFontSize_(), c.size);
            EXPECT_DOUBLE_EQ(style->GetFontScale_(), c.scale);
        }
        bool bold = false;
        // GetBold answers whether bold is set and writes the value through the pointer, which
        // gives three states. The row with b="0" nearest needs 0, not -1, since an explicit "not
        // bold" has to override a bold parent.
        EXPECT_EQ(style->GetBold(&bold) ? int(bold) : -1, c.bold);
        int32_t underline = 0;
        EXPECT_EQ(style->HasBits(CharacterStyle::kUnderline) && style->GetUnderlineStyle(&underline)
                ? int(underline != 0)
                : -1,
            c.underline);
        EXPECT_EQ(style->GetUseThemeBodyFont_(), c.themeBody);
        if (c.font) {
            ASSERT_NE(style->GetFontName_(), nullptr);
            EXPECT_EQ(style->GetFontName_()->UTF8(), c.font);
        } else {
            EXPECT_EQ(style->GetFontName_(), nullptr);
        }
        uint32_t color = 0;
        // The colour is fetched only when its bit is set; otherwise the 0 from the line above
        // stands for "unset" in the comparison.
        if (style->HasBits(CharacterStyle::kTextColor))
            style->GetTextColorInternalEx(&color, false);
        EXPECT_EQ(color, c.color);
    }
}

TEST(DrawingMLTextBody, BodyPropertiesAndText)
{
    struct Case {
        const char* what;
        std::u16string bodyPr;
        int anchor; // the text object's, -1 when GetETAT answers false
        // Top is 0, centred 1 and bottom 2. This is the text box's own code, so anchor="b" gives 2
        // here and 5 on the text object once anchorCtr is added.
        int vertical;
        // In inches. The default of 0.1 applies when lIns is absent; 182880 / 914400 gives 0.2.
        double left;
        bool wrap;
        // 0 without an autofit element, 1 for normAutofit and 2 for spAutoFit.
        int autofit;
    };
    const Case cases[] = {
        { "anchor b centred gives 5", u"<a:bodyPr anchor=\"b\" anchorCtr=\"1\"/>", 5, 2, 0.1, true, 0 },
        { "anchor just leaves the value but answers", u"<a:bodyPr anchor=\"just\"/>", 0, 0, 0.1, true, 0 },
        { "neither attribute: no answer", u"<a:bodyPr/>", -1, 0, 0.1, true, 0 },
        { "lIns 182880 is 0.2 in, wrap none, spAutoFit",
            u"<a:bodyPr lIns=\"182880\" wrap=\"none\"><a:spAutoFit/></a:bodyPr>", -1, 0, 0.2, false, 2 },
        { "wrap square stays on, normAutofit", u"<a:bodyPr wrap=\"square\"><a:normAutofit/></a:bodyPr>", -1, 0, 0.1,
            true, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        // The run "x" gives the shape some text, so that GetEmbeddedText has an object to return
        // and only the body properties differ between cases.
        Ref<KelmoObjectGroup> shapes
            = setup->Read(TbSp(u"<p:txBody>" + c.bodyPr + u"<a:p><a:r><a:t>x</a:t></a:r></a:p></p:txBody>"));
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(shapes->GetObjectAtIndex(0));
        ASSERT_NE(shape, nullptr);
        RefPtr<KelmoDocumentObject> text = shape->GetEmbeddedText(false);
        ASSERT_TRUE(text);
        // When neither anchor attribute is there the text object keeps 0, the same number "just"
        // ends with. Only GetETAT's answer below tells the two apart.
        EXPECT_EQ(text->GetTextAlignment(), c.anchor < 0 ? 0 : c.anchor);
        // The properties are built from the very tag the shape was read from, so GetETAT sees the
        // same a:bodyPr as the reader did.
        Ref<OpenXMLShapeProperties> properties = OpenXMLShapeProperties::CreateFlatShapeProperties(
            setup->GetScope(), DynamicCast<XMLTag>(shape->m_pXMLGroupOrShapeTag.get()));
        int anchor = -7;
        EXPECT_EQ(OpenXMLReaderWriter::GetETAT(setup->GetScope(), properties.get(), &anchor), c.anchor >= 0);
        KelmoTextBoxInfo* info = shape->GetTextBoxInfo();
        EXPECT_EQ(info->GetVerticalAlignment(), c.vertical);
        EXPECT_DOUBLE_EQ(info->GetInternalMarginLeft(), c.left);
        EXPECT_EQ(info->GetWrapTextInShape(), c.wrap);
        EXPECT_EQ(info->GetAutofitText(), c.autofit);
    }
}

TEST(DrawingMLTextBody, ParagraphsRunsAndAutofit)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    // The second paragraph takes its values from four places: its own a:pPr and a:rPr, the list
    // style's level 2, and the autofit element, whose 62500 and 20000 become 0.625 and 0.2.
    Ref<KelmoObjectGroup> shapes = setup->Read(
        TbSp(u"<p:txBody><a:bodyPr><a:normAutofit fontScale=\"62500\" lnSpcReduction=\"20000\"/></a:bodyPr>"
             u"<a:lstStyle><a:lvl2pPr algn=\"r\"><a:defRPr sz=\"2000\" b=\"1\"/></a:lvl2pPr></a:lstStyle>"
             u"<a:p><a:r><a:rPr lang=\"en\"/><a:t>One </a:t></a:r><a:r><a:t>two</a:t></a:r><a:br/>"
             u"<a:fld id=\"{X}\" type=\"slidenum\"><a:t>3</a:t></a:fld></a:p>"
             u"<a:p><a:pPr lvl=\"1\"><a:lnSpc><a:spcPct val=\"100000\"/></a:lnSpc></a:pPr><a:r><a:rPr b=\"0\"/>"
             u"<a:t>&lt;b&gt;</a:t></a:r></a:p><a:p/></p:txBody>"));
    EmbeddedDocument* document = TbTextOf(shapes->GetObjectAtIndex(0));
    ASSERT_NE(document, nullptr);
    // The break arrives as a vertical tab and the field as its stored text "3". The escaped tag in
    // the second paragraph stays literal text, and the closing "|" belongs to the empty third
    // paragraph.
    EXPECT_EQ(TbText(document), "One two\v3|<b>|");
    std::vector<Paragraph1*> paragraphs = TbParagraphs(document);
    ASSERT_EQ(paragraphs.size(), 3u);
    ParagraphStyleBase* second = paragraphs[1]->GetParagraphStyle();
    ASSERT_NE(second, nullptr);
    // lvl counts from 0, so lvl="1" selects a:lvl2pPr. That is where the right alignment, code 2,
    // comes from, as the paragraph itself has no algn.
    EXPECT_EQ(second->GetListIndentLevel_(), 1u);
    EXPECT_EQ(second->GetAlignment_(), 2);
    ASSERT_NE(second->GetLineSpacing_(), nullptr);
    // The paragraph states 100 % spacing and nothing about a reduction; the 0.2 comes from
    // lnSpcReduction on the body.
    EXPECT_DOUBLE_EQ(second->GetLineSpacing_()->GetLineSpacingReduction(), 0.2);
    CharacterStyle* run = TbRuns(paragraphs[1])[0]->GetCharacterStyle();
    ASSERT_NE(run, nullptr);
    // Starts as true so that the false below must have been written by GetBold. The run's b="0"
    // beats the b="1" of the list style.
    bool bold = true;
    EXPECT_TRUE(run->GetBold(&bold));
    EXPECT_FALSE(bold);
    // The run has no sz, so the 20 pt come from the list style's a:defRPr, again with the scale
    // kept apart.
    EXPECT_DOUBLE_EQ(run->GetFontSize_(), 20);
    EXPECT_DOUBLE_EQ(run->GetFontScale_(), 0.625);
    // The level-0 paragraph does not take the level-2 list style.
    EXPECT_FALSE(TbRuns(paragraphs[0])[0]->GetCharacterStyle()->HasBits(CharacterStyle::kFontSize));
}

TEST(DrawingMLTextBody, PlaceholderWithoutBodyShowsItsParentsText)
{
    Ref<FragmentSetup> setup = FragmentSetup::Create();
    Ref<XMLDocument> layout
        = setup->Parse(TbSp(u"<p:txBody><a:bodyPr anchor=\"ctr\"/><a:lstStyle><a:lvl1pPr algn=\"ctr\"/></a:lstStyle>"
                            u"<a:p><a:r><a:t>Click to add title</a:t></a:r></a:p></p:txBody>",
            u"<p:nvPr><p:ph type=\"title\"/></p:nvPr>"));
    // The parent has to be set before Read, which resolves the text and its styles. The layout
    // document stays in a local variable for the whole test, so its tags remain valid.
    setup->SetPlaceholderParent(layout->GetRootTag()->GetSubTag(0));
    // The slide's shape has no p:txBody at all. Text, paragraph alignment and vertical anchor
    // checked below can therefore only have come from the layout's shape.
    Ref<KelmoObjectGroup> shapes = setup->Read(TbSp(u"", u"<p:nvPr><p:ph type=\"title\"/></p:nvPr>"));
    EmbeddedDocument* document = TbTextOf(shapes->GetObjectAtIndex(0));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(TbText(document), "Click to add title");
    EXPECT_EQ(TbParagraphs(document)[0]->GetParagraphStyle()->GetAlignment_(), 1);
    EXPECT_EQ(
        DynamicCast<KelmoGraphicObjectBase>(shapes->GetObjectAtIndex(0))->GetTextBoxInfo()->GetVerticalAlignment(), 1);
}

namespace {

// The attributes are pasted in as written, and an empty string makes a p:ph with neither type nor
// idx. The shape has no text body.
std::u16string TbPh(const std::u16string& attributes)
{
    return TbSp(u"", u"<p:nvPr><p:ph " + attributes + u"/></p:nvPr>");
}

// An object that is no graphic gives -1, which differs from the 0 a placeholder has when no number
// was set.
int TbTypeOf(KelmoObjectGroup& objects, uint32_t index)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(objects.GetObjectAtIndex(index));
    return graphic ? graphic->GetShapeType_() : -1;
}

} // namespace

TEST(DrawingMLPlaceholders, NumbersByPartAndIdx)
{
    using Part = OpenXMLReaderWriter::PlaceholderPart;
    struct Case {
        const char* what;
        std::u16string master, layout, slide;
        // The other two fragments are always numbered as a master and a layout; only the third one
        // changes its part.
        Part part; // of the slide fragment
        int number;
    };
    // With idx alone the type is looked up through the parents: a master's body gives 2, but a dt
    // match is not taken and leaves 21. A notes slide gives 21 even with the body there. For a
    // stated type the part matters: ctrTitle is 3 on a slide and 8 on a layout or master, and
    // sldNum is 29 or 13.
    const Case cases[] = {
        { "idx-only takes the master's body through idx", TbPh(u"type=\"body\" idx=\"1\""), TbPh(u"idx=\"1\""),
            TbPh(u"idx=\"1\""), Part::Slide, 2 },
        { "idx-only without a typed match is obj", TbPh(u"type=\"dt\" idx=\"1\""), TbPh(u"idx=\"1\""),
            TbPh(u"idx=\"1\""), Part::Slide, 21 },
        { "idx-only on a notes slide is obj", TbPh(u"type=\"body\" idx=\"1\""), TbPh(u"idx=\"1\""), TbPh(u"idx=\"1\""),
            Part::NotesSlide, 21 },
        { "ctrTitle on a slide", TbPh(u"type=\"title\""), TbPh(u"type=\"title\""), TbPh(u"type=\"ctrTitle\""),
            Part::Slide, 3 },
        { "ctrTitle on a layout", TbPh(u"type=\"title\""), TbPh(u"type=\"title\""), TbPh(u"type=\"ctrTitle\""),
            Part::Layout, 8 },
        { "ctrTitle on a master", TbPh(u"type=\"title\""), TbPh(u"type=\"title\""), TbPh(u"type=\"ctrTitle\""),
            Part::Master, 8 },
        { "sldNum on a slide", TbPh(u""), TbPh(u""), TbPh(u"type=\"sldNum\" idx=\"12\""), Part::Slide, 29 },
        { "sldNum on a layout", TbPh(u""), TbPh(u""), TbPh(u"type=\"sldNum\" idx=\"12\""), Part::Layout, 13 },
        { "body on a notes master", TbPh(u""), TbPh(u""), TbPh(u"type=\"body\""), Part::NotesMaster, 11 },
        { "neither type nor idx sets nothing", TbPh(u"type=\"body\""), TbPh(u"type=\"body\""), TbPh(u""), Part::Slide,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        Ref<KelmoObjectGroup> master = setup->Read(c.master);
        Ref<KelmoObjectGroup> layout = setup->Read(c.layout);
        Ref<KelmoObjectGroup> slide = setup->Read(c.slide);
        const DrawingMLScope& scope = setup->GetScope();
        // The order matters: each call hands over the groups above it, so those have to carry
        // their own placeholder data first. The master comes first, the layout next and the tested
        // fragment last.
        OpenXMLReaderWriter::SetPlaceholderDataOfObjects(scope, *master, Part::Master, nullptr, nullptr);
        OpenXMLReaderWriter::SetPlaceholderDataOfObjects(scope, *layout, Part::Layout, master.get(), nullptr);
        bool slideLike = c.part == Part::Slide || c.part == Part::NotesSlide;
        // A slide or notes slide gets the layout as its nearer parent and the master behind it.
        // The other parts get the master alone, with no second group.
        OpenXMLReaderWriter::SetPlaceholderDataOfObjects(
            scope, *slide, c.part, slideLike ? layout.get() : master.get(), slideLike ? master.get() : nullptr);
        EXPECT_EQ(TbTypeOf(*slide, 0), c.number);
    }
}

TEST(DrawingMLPlaceholders, ParentsAndPrompt)
{
    using Part = OpenXMLReaderWriter::PlaceholderPart;
    struct Case {
        const char* what;
        std::u16string parent, child;
        Part part;
        bool inherits;
        bool prompt;
    };
    // The title rows are not symmetrical: title on a slide accepts a layout's ctrTitle, but
    // ctrTitle on a slide refuses a layout's title, while on a layout it accepts the master's. For
    // two bodies the idx has to match, 3 with 3. In the prompt column "1" counts as true and "yes"
    // does not.
    const Case cases[] = {
        { "slide title inherits a layout ctrTitle", TbPh(u"type=\"ctrTitle\""), TbPh(u"type=\"title\""), Part::Slide,
            true, false },
        { "slide ctrTitle does not inherit a layout title", TbPh(u"type=\"title\""), TbPh(u"type=\"ctrTitle\""),
            Part::Slide, false, false },
        { "layout ctrTitle inherits a master title", TbPh(u"type=\"title\""), TbPh(u"type=\"ctrTitle\""), Part::Layout,
            true, false },
        { "idx decides", TbPh(u"type=\"body\" idx=\"3\""), TbPh(u"type=\"body\" idx=\"3\" hasCustomPrompt=\"1\""),
            Part::Slide, true, true },
        { "idx differs", TbPh(u"type=\"body\" idx=\"3\""), TbPh(u"type=\"body\" idx=\"4\" hasCustomPrompt=\"yes\""),
            Part::Slide, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FragmentSetup> setup = FragmentSetup::Create();
        Ref<KelmoObjectGroup> parent = setup->Read(c.parent);
        Ref<KelmoObjectGroup> child = setup->Read(c.child);
        const DrawingMLScope& scope = setup->GetScope();
        // The parent is numbered as the part one step above the child: a layout for a slide, a
        // master for a layout.
        OpenXMLReaderWriter::SetPlaceholderDataOfObjects(
            scope, *parent, c.part == Part::Slide ? Part::Layout : Part::Master, nullptr, nullptr);
        OpenXMLReaderWriter::SetPlaceholderDataOfObjects(scope, *child, c.part, parent.get(), nullptr);
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(child->GetObjectAtIndex(0));
        ASSERT_NE(shape, nullptr);
        // Compared by identity, so one check covers both outcomes: a true row needs exactly the
        // parent's shape, a false row accepts null as well as another object.
        EXPECT_EQ(shape->GetPlaceholderParent() == parent->GetObjectAtIndex(0), c.inherits);
        EXPECT_EQ(shape->IsPlaceholderCustomised(), c.prompt);
    }
}

// OpenXMLReaderWriter: DrawingML text bodies. The body properties go to the
// shape's text-box record and its text object's anchor; each paragraph is
// read through a stack of its own properties and the list-style levels it
// inherits (nearest first) into a paragraph of the shape's EmbeddedDocument,
// each run through the run's properties over the levels' "a:defRPr".

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Lists/ListInfoBase.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Lists/NonDocumentListLevelGroup.h"
#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/LowLevelPPTXListBulletImage.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLTagHierarchy.h"

#include <array>
#include <cmath>
#include <string>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

// Being a double, it turns the integer EMU values divided by it into fractional inches: 45720
// gives 0.05, where an integer division would give 0.
constexpr double kTextEMUPerInch = 914400;

// Automatic numbering names by presentation list type, from type 3.
constexpr std::array<std::u16string_view, 41> kAutoNumberNames = { u"alphaLcParenBoth", u"alphaUcParenBoth",
    u"alphaLcParenR", u"alphaUcParenR", u"alphaLcPeriod", u"alphaUcPeriod", u"arabicParenBoth", u"arabicParenR",
    u"arabicPeriod", u"arabicPlain", u"romanLcParenBoth", u"romanUcParenBoth", u"romanLcParenR", u"romanUcParenR",
    u"romanLcPeriod", u"romanUcPeriod", u"circleNumDbPlain", u"circleNumWdBlackPlain", u"circleNumWdWhitePlain",
    u"arabicDbPeriod", u"arabicDbPlain", u"ea1ChsPeriod", u"ea1ChsPlain", u"ea1ChtPeriod", u"ea1ChtPlain",
    u"ea1JpnChsDbPeriod", u"ea1JpnKorPlain", u"ea1JpnKorPeriod", u"arabic1Minus", u"arabic2Minus", u"hebrew2Minus",
    u"thaiAlphaPeriod", u"thaiAlphaParenR", u"thaiAlphaParenBoth", u"thaiNumPeriod", u"thaiNumParenR",
    u"thaiNumParenBoth", u"hindiAlphaPeriod", u"hindiNumPeriod", u"hindiNumParenR", u"hindiAlpha1Period" };

// A null value matches nothing, so callers can pass the result of an attribute look-up without
// testing it first.
bool IsValue(const String* value, std::u16string_view text)
{
    return value && value->View() == text;
}

// Folds only the ASCII letters A to Z, which is enough for schema keywords: "None" equals "none".
// The lengths are compared first, so the loop below can index both texts with one counter.
bool IsValueNoCase(const String* value, std::u16string_view text)
{
    if (!value || value->View().size() != text.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t a = value->View()[i];
        char16_t b = text[i];
        if (a >= u'A' && a <= u'Z')
            a = static_cast<char16_t>(a - u'A' + u'a');
        if (b >= u'A' && b <= u'Z')
            b = static_cast<char16_t>(b - u'A' + u'a');
        if (a != b)
            return false;
    }
    return true;
}

// The "bodyPr" of the shape's own text body, then those of its placeholder
// parents, nearest first.
void StackBodyProperties(const DrawingMLScope& scope, const OpenXMLShapeProperties* properties,
    OpenXMLTagHierarchy& hierarchy, uint32_t depth = 0)
{
    // A shape without a "txBody" or "bodyPr" adds no level, because the hierarchy skips null: a
    // chain of three with nothing in the middle gives two levels. The depth limit bounds the walk
    // even if the parent links form a loop.
    for (; properties && depth < DrawingMLLimits::kMaxPlaceholderChain; properties = properties->GetParent(), ++depth)
        hierarchy.AddTagToHierarchy(
            scope.Child(scope.OwnChild(properties->GetRootShapeTag(), u"txBody"), Ns::A, u"bodyPr"));
}

// The list-style level element for a paragraph level ("a:lvl1pPr" for 0).
XMLTag* ListLevelElement(const DrawingMLScope& scope, XMLTag* listStyle, uint32_t level)
{
    // A missing list style gives null, which the hierarchy then skips, so the caller can run
    // through its styles without checks.
    if (!listStyle)
        return nullptr;
    // The digit is the level plus one, and the clamp to 8 keeps it a single character: level 0
    // gives "lvl1pPr", level 8 and anything above give "lvl9pPr".
    std::u16string name = u"lvl" + std::u16string(1, static_cast<char16_t>(u'1' + (level > 8 ? 8 : level))) + u"pPr";
    return scope.Child(listStyle, Ns::A, name);
}

} // namespace

// ---- Body properties ----

bool OpenXMLReaderWriter::GetETAT(const DrawingMLScope& scope, const OpenXMLShapeProperties* properties, int* anchor)
{
    // The two attributes are searched separately, so the vertical anchor may come from the shape's
    // own body properties and the centring flag from a placeholder parent's.
    OpenXMLTagHierarchy hierarchy(&scope);
    StackBodyProperties(scope, properties, hierarchy);
    RefPtr<String> value = hierarchy.FindUnquotedAttributeValue(u"anchor");
    RefPtr<String> centred = hierarchy.FindUnquotedAttributeValue(u"anchorCtr");
    if (!value && !centred)
        return false;
    // Top, middle and bottom are 0, 1 and 2, and horizontal centring adds 3: "ctr" with centring
    // on gives 4. A missing anchor counts as top, so centring alone gives 3. Any other anchor text
    // leaves *anchor as the caller set it while the result is still true, so the caller has to
    // initialise it.
    bool centre = centred && OpenXMLHelper::BoolFromString(centred.get());
    if (!value || IsValue(value.get(), u"t"))
        *anchor = centre ? 3 : 0;
    else if (IsValue(value.get(), u"ctr"))
        *anchor = centre ? 4 : 1;
    else if (IsValue(value.get(), u"b"))
        *anchor = centre ? 5 : 2;
    return true;
}

bool OpenXMLReaderWriter::GetInset(
    const DrawingMLScope& scope, const OpenXMLShapeProperties* properties, const char16_t* name, double* inches)
{
    // The name picks the side, such as "lIns", and the nearest body properties that carry it
    // answer. A stored 91440 becomes 0.1 inch; when no level has it, *inches is not written and
    // the caller's default stands.
    OpenXMLTagHierarchy hierarchy(&scope);
    StackBodyProperties(scope, properties, hierarchy);
    RefPtr<String> value = hierarchy.FindUnquotedAttributeValue(name);
    if (!value)
        return false;
    *inches = OpenXMLHelper::NumberFromString(value.get()) / kTextEMUPerInch;
    return true;
}

bool OpenXMLReaderWriter::GetWrapText(const DrawingMLScope& scope, const OpenXMLShapeProperties* properties, bool* wrap)
{
    // Only "none" means no wrapping; any other value found gives true. When no level has the
    // attribute, *wrap is not touched and false is returned.
    OpenXMLTagHierarchy hierarchy(&scope);
    StackBodyProperties(scope, properties, hierarchy);
    RefPtr<String> value = hierarchy.FindUnquotedAttributeValue(u"wrap");
    if (!value)
        return false;
    *wrap = !IsValue(value.get(), u"none");
    return true;
}

bool OpenXMLReaderWriter::GetNormAutoFitInfo(
    const DrawingMLScope& scope, XMLTag* txBody, double* fontScale, double* lineSpacingReduction)
{
    // Looks only at the body properties of the given text body, with no placeholder parents, since
    // the scale was computed for this body's own text.
    XMLTag* fit = scope.Child(scope.Child(txBody, Ns::A, u"bodyPr"), Ns::A, u"normAutofit");
    if (!fit)
        return false;
    // Each output is written only when its attribute is present, so the caller must pass in
    // neutral values, as ReadTextBody does with 1.0 and 0.
    if (RefPtr<String> scale = DrawingMLScope::Attr(fit, u"fontScale"))
        *fontScale = OpenXMLHelper::PercentageFromString(scale.get());
    if (RefPtr<String> reduction = DrawingMLScope::Attr(fit, u"lnSpcReduction"))
        *lineSpacingReduction = OpenXMLHelper::PercentageFromString(reduction.get());
    return true;
}

int OpenXMLReaderWriter::BuAutoNumToPresentationListType(const String* name)
{
    // A missing or unknown name gives 1, which lies below the first type in the table and so
    // cannot be mistaken for a named scheme.
    if (!name)
        return 1;
    // The position in the table plus 3 is the type: "arabicPeriod" stands at index 8 and gives 11.
    // Inserting a name in the middle would shift the type of each name after it.
    for (size_t i = 0; i < kAutoNumberNames.size(); ++i) {
        if (name->View() == kAutoNumberNames[i])
            return static_cast<int>(i) + 3;
    }
    return 1;
}

String* OpenXMLReaderWriter::PresentationListTypeToBuAutoNum(int type)
{
    static String* const kNames[] = { KSTR("alphaLcParenBoth"), KSTR("alphaUcParenBoth"), KSTR("alphaLcParenR"),
        KSTR("alphaUcParenR"), KSTR("alphaLcPeriod"), KSTR("alphaUcPeriod"), KSTR("arabicParenBoth"),
        KSTR("arabicParenR"), KSTR("arabicPeriod"), KSTR("arabicPlain"), KSTR("romanLcParenBoth"),
        KSTR("romanUcParenBoth"), KSTR("romanLcParenR"), KSTR("romanUcParenR"), KSTR("romanLcPeriod"),
        KSTR("romanUcPeriod"), KSTR("circleNumDbPlain"), KSTR("circleNumWdBlackPlain"), KSTR("circleNumWdWhitePlain"),
        KSTR("arabicDbPeriod"), KSTR("arabicDbPlain"), KSTR("ea1ChsPeriod"), KSTR("ea1ChsPlain"), KSTR("ea1ChtPeriod"),
        KSTR("ea1ChtPlain"), KSTR("ea1JpnChsDbPeriod"), KSTR("ea1JpnKorPlain"), KSTR("ea1JpnKorPeriod"),
        KSTR("arabic1Minus"), KSTR("arabic2Minus"), KSTR("hebrew2Minus"), KSTR("thaiAlphaPeriod"),
        KSTR("thaiAlphaParenR"), KSTR("thaiAlphaParenBoth"), KSTR("thaiNumPeriod"), KSTR("thaiNumParenR"),
        KSTR("thaiNumParenBoth"), KSTR("hindiAlphaPeriod"), KSTR("hindiNumPeriod"), KSTR("hindiNumParenR"),
        KSTR("hindiAlpha1Period") };
    // Checks only that both tables have the same length. Their order must be kept equal by hand,
    // or a type read from one name would be written back as another.
    static_assert(std::size(kNames) == kAutoNumberNames.size());
    // The accepted range 3 to 43 covers the 41 entries. Any other type, including the 1 that
    // stands for an unknown name, is written as "arabicPeriod", the entry for type 11.
    return type >= 3 && type <= 43 ? kNames[type - 3] : kNames[11 - 3];
}

void OpenXMLReaderWriter::SetupShapeTextBox(const DrawingMLScope& scope, KelmoObjectBase* object, XMLTag* shape)
{
    // Only rectangles carry the text-box flag here, and only elements with "cNvSpPr" can state it;
    // for anything else the object stays as it was.
    auto* rectangle = DynamicCast<DorvelRectangle>(object);
    XMLTag* cNvSpPr = scope.OwnChild(scope.OwnChild(shape, u"nvSpPr"), u"cNvSpPr");
    if (!rectangle || !cNvSpPr)
        return;
    // A missing "txBox" is written as false and not skipped, so the flag always reflects this
    // element once this point is reached.
    RefPtr<String> flag = DrawingMLScope::Attr(cNvSpPr, u"txBox");
    rectangle->SetTextBox_(flag && OpenXMLHelper::BoolFromString(flag.get()));
}

void OpenXMLReaderWriter::SetupTextBoxInfo(
    const DrawingMLScope& scope, KelmoGraphicObjectBase* object, const OpenXMLShapeProperties* properties)
{
    if (!object || !properties)
        return;
    OpenXMLTagHierarchy hierarchy(&scope);
    StackBodyProperties(scope, properties, hierarchy);
    // Level 0 is the nearest "bodyPr" that exists: when the shape has none of its own, this is a
    // placeholder parent's. Null means that the whole chain has none, and the text-box record
    // keeps its values.
    XMLTag* own = hierarchy.GetTagAtLevel(0);
    if (!own)
        return;
    // The attributes below are each searched on their own, so one record can combine a direction
    // from the shape with margins from its layout. What no level states is left as it is.
    KelmoTextBoxInfo* info = object->GetTextBoxInfo();
    if (RefPtr<String> value = hierarchy.FindUnquotedAttributeValue(u"vert"))
        info->SetTextDirectionFromString_(value.get());
    if (RefPtr<String> value = hierarchy.FindUnquotedAttributeValue(u"anchor"))
        info->SetVerticalAlignmentFromString_(value.get());
    // Pairs an inset attribute with the setter that takes its value in inches, so that the four
    // sides share one loop and one unit conversion.
    struct Inset {
        const char16_t* name;
        void (KelmoTextBoxInfo::*set)(double);
    };
    static constexpr Inset kInsets[] = { { u"lIns", &KelmoTextBoxInfo::SetInternalMarginLeft_ },
        { u"rIns", &KelmoTextBoxInfo::SetInternalMarginRight_ }, { u"tIns", &KelmoTextBoxInfo::SetInternalMarginTop_ },
        { u"bIns", &KelmoTextBoxInfo::SetInternalMarginBottom_ } };
    for (const Inset& inset : kInsets) {
        if (RefPtr<String> value = hierarchy.FindUnquotedAttributeValue(inset.name))
            (info->*inset.set)(OpenXMLHelper::NumberFromString(value.get()) / kTextEMUPerInch);
    }
    // The temporary that holds the attribute lives until the whole condition has been evaluated,
    // so the raw pointer passed on stays valid during the comparison. Wrapping is only ever
    // switched off here, never on.
    if (IsValueNoCase(hierarchy.FindUnquotedAttributeValue(u"wrap").get(), u"none"))
        info->SetWrapTextInShape_(false);
    // Autofit from the nearest body properties only.
    if (scope.Child(own, Ns::A, u"noAutofit"))
        info->SetAutofitText_(0);
    else if (scope.Child(own, Ns::A, u"normAutofit"))
        info->SetAutofitText_(1);
    else if (scope.Child(own, Ns::A, u"spAutoFit"))
        info->SetAutofitText_(2);
}

// ---- Paragraph styles ----

void OpenXMLReaderWriter::SetupParagraphListLevelStyle(OpenXMLSetupShapeHelper& setup,
    const ShapeTextParagraphStyleTagHierarchy& hierarchy, NonDocumentListLevelStyle& level, bool keepUnsetList)
{
    // Turns the nearest bullet element into a list type and then applies font, size and colour.
    // The level may be new or a copy of an inherited one; keepUnsetList says whether a copy's list
    // survives when the hierarchy names no bullet.
    int kind = 0;
    XMLTag* bullet = nullptr;
    bool named = hierarchy.GetListStyle(&kind, &bullet);
    // Without a bullet and without a list to keep, the level becomes plain text of type 0. The
    // early return also skips bullet font, size and colour, which would have nothing to apply to.
    if (!named && !keepUnsetList) {
        level.SetListType(0);
        if (level.GetBulletChar())
            level.SetBulletChar(nullptr);
        if (level.GetBulletFontName())
            level.SetBulletFontName(nullptr);
        return;
    }
    // This is the final type only for "buNone", since kinds 1 and 2 overwrite it below. An
    // explicit "buNone" therefore ends as type 1 and stays distinct from type 0, where no level
    // named a bullet.
    if (named)
        level.SetListType(1);
    if (!named) {
        // The kind stays the copied level's; only its font, size and colour
        // can change below.
    } else if (kind == 2) {
        // A number replaces a picture bullet the copied level had.
        if (level.GetLowLevelListBulletImage())
            level.SetLowLevelListBulletImage(nullptr);
        // A missing "type" gives 12, the number of "arabicPlain" in the name table, while a name
        // the table does not know gives 1 through BuAutoNumToPresentationListType.
        RefPtr<String> type = DrawingMLScope::Attr(bullet, u"type");
        level.SetListType(type ? BuAutoNumToPresentationListType(type.get()) : 12);
        RefPtr<String> start = DrawingMLScope::Attr(bullet, u"startAt");
        // A missing or negative start leaves the level's start number alone; it also keeps a
        // negative number from wrapping into a huge one in the unsigned cast.
        int32_t startAt = start ? OpenXMLHelper::NumberFromString(start.get()) : -1;
        if (startAt != -1 && startAt >= 0)
            level.SetStartAt(static_cast<uint32_t>(startAt));
    } else if (kind == 1) {
        // The nearest level that names a bullet decides between a picture
        // and a character, as it does for every other property.
        level.SetListType(2);
        if (DrawingMLScope::Local(bullet) == u"buBlip") {
            // The level may come from a layout or master: an id this part
            // holds for something other than a picture is looked up there.
            RefPtr<ImageAttributes1> picture = OpenXMLReaderWriter::ReadBlipFillImage(setup, bullet, nullptr, false);
            if (!picture || picture->m_type == ImageAttributes1::kImageNone)
                picture = OpenXMLReaderWriter::ReadBlipFillImage(setup, bullet, nullptr, true);
            // The picture is set only when one was really read. Otherwise the level is left with
            // type 2 and whatever bullet character or picture it had before.
            if (picture && picture->m_type != ImageAttributes1::kImageNone) {
                RefPtr<String> id
                    = setup.GetScope().AttrNs(setup.GetScope().Child(bullet, Ns::A, u"blip"), Ns::R, u"embed");
                level.SetLowLevelListBulletImage(LowLevelPPTXListBulletImage::Create(picture, id));
            }
        } else if (RefPtr<String> character = DrawingMLScope::Attr(bullet, u"char")) {
            // A character replaces a picture bullet the copied level had.
            if (level.GetLowLevelListBulletImage())
                level.SetLowLevelListBulletImage(nullptr);
            level.SetBulletChar(character.get());
        }
    }
    // Font, size and colour are each searched over all levels, independently of the level that
    // named the bullet, so a paragraph can change the colour of a bullet it inherits.
    if (XMLTag* font = hierarchy.FindSubTag(u"buFont")) {
        if (RefPtr<String> face = DrawingMLScope::Attr(font, u"typeface")) {
            // These two names refer to the theme's heading and body typeface for Latin text. They
            // are resolved to the real name here; if the theme gives none, the level's bullet font
            // is left unchanged.
            if (IsValue(face.get(), u"+mj-lt") || IsValue(face.get(), u"+mn-lt")) {
                // The theme's typeface stands for its reference.
                XMLTag* themeFont = GetThemeFontStyle_(setup, IsValue(face.get(), u"+mj-lt") ? u"major" : u"minor");
                if (RefPtr<String> name
                    = DrawingMLScope::Attr(setup.GetScope().Child(themeFont, Ns::A, u"latin"), u"typeface"))
                    level.SetBulletFontName(name);
            } else {
                level.SetBulletFontName(face);
            }
        }
    }
    // The last argument tells the two units apart: true goes with a percentage, false with points.
    if (XMLTag* size = hierarchy.FindSubTag(u"buSzPct"))
        level.SetBulletOrNumberFontSize(
            OpenXMLHelper::PercentageFromString(DrawingMLScope::Attr(size, u"val").get()), true);
    // Stored in hundredths of a point, so 1800 becomes 18.0. It is applied after the percentage,
    // so when different levels supply both forms, the call with points comes last.
    if (XMLTag* size = hierarchy.FindSubTag(u"buSzPts"))
        level.SetBulletOrNumberFontSize(
            OpenXMLHelper::NumberFromString(DrawingMLScope::Attr(size, u"val").get()) / 100.0, false);
    // A colour that cannot be resolved is dropped, and the level keeps the one it had.
    if (XMLTag* color = hierarchy.FindSubTag(u"buClr")) {
        uint32_t value = kUnresolvedColor;
        if (GetThemeClrTagColor_(setup, color, &value, nullptr))
            level.SetBulletOrNumberColor_(value);
    }
}

void OpenXMLReaderWriter::SetupParagraphStyleFromTagHierarchy(const ShapeTextParagraphStyleTagHierarchy& hierarchy,
    OpenXMLSetupShapeHelper& setup, double lineSpacingReduction, ParagraphStyleBase& style, bool keepUnsetList)
{
    // Writes only what some level of the hierarchy states, so the style passed in, new or cloned
    // from a list level, supplies the rest. That makes the same method usable for building list
    // levels and for overlaying a paragraph's own properties.
    style.SetListIndentLevel_(hierarchy.GetListLevel());
    if (auto* level = DynamicCast<NonDocumentListLevelStyle>(style.GetListLevelStyleForWriting()))
        SetupParagraphListLevelStyle(setup, hierarchy, *level, keepUnsetList);

    // An absent or empty value keeps the style's alignment, whereas any text not listed below, "l"
    // included, sets 0.
    RefPtr<String> alignment = hierarchy.FindUnquotedAttributeValue(u"algn");
    if (alignment && !alignment->View().empty()) {
        std::u16string_view text = alignment->View();
        style.SetAlignment_(text == u"ctr" ? 1 : text == u"r" ? 2 : text == u"just" ? 3 : text == u"dist" ? 4 : 0);
    }

    // The indent is signed, and a negative one hangs the first line out to the left: -342900 EMU
    // gives -0.375 inch.
    int32_t indent = hierarchy.FindIntAttributeValue(u"indent");
    if (indent != -1)
        style.SetFirstLineOffset_(indent / kTextEMUPerInch);
    // Since only -1 counts as absent, a stated margin of 0 is still written and can cancel an
    // inherited one. 457200 EMU gives 0.5 inch.
    int32_t left = hierarchy.FindIntAttributeValue(u"marL");
    int32_t right = hierarchy.FindIntAttributeValue(u"marR");
    XMLTag* before = hierarchy.FindSubTag(u"spcBef");
    XMLTag* after = hierarchy.FindSubTag(u"spcAft");
    const DrawingMLScope& scope = setup.GetScope();
    // The margin record is requested for writing only when there is something to put in it, so a
    // paragraph that states no margin or spacing does not touch the style's record.
    if (left != -1 || right != -1 || before || after) {
        MarginInfo* margins = style.GetMarginInfoForWriting();
        if (left != -1)
            margins->SetLeftMargin_(left / kTextEMUPerInch);
        if (right != -1)
            margins->SetRightMargin_(right / kTextEMUPerInch);
        // Space above is either relative or absolute, and the percentage wins if an element holds
        // both. Points are stored in hundredths and margins are kept in inches, hence the two
        // divisions: 1200 is 12 points, or one sixth of an inch.
        if (XMLTag* percent = scope.Child(before, Ns::A, u"spcPct"))
            margins->SetTopMarginPercentage_(
                OpenXMLHelper::PercentageFromString(DrawingMLScope::Attr(percent, u"val").get()));
        else if (XMLTag* points = scope.Child(before, Ns::A, u"spcPts"))
            margins->SetTopMargin_(
                OpenXMLHelper::NumberFromString(DrawingMLScope::Attr(points, u"val").get()) / 100.0 / 72.0);
        // The space below follows the same rules but is looked up separately, so it may come from
        // another level than the space above.
        if (XMLTag* percent = scope.Child(after, Ns::A, u"spcPct"))
            margins->SetBottomMarginPercentage_(
                OpenXMLHelper::PercentageFromString(DrawingMLScope::Attr(percent, u"val").get()));
        else if (XMLTag* points = scope.Child(after, Ns::A, u"spcPts"))
            margins->SetBottomMargin_(
                OpenXMLHelper::NumberFromString(DrawingMLScope::Attr(points, u"val").get()) / 100.0 / 72.0);
    }

    // The autofit reduction accompanies only the proportional form. Spacing in points is absolute
    // and is passed without it: 2400 gives 24 points.
    if (XMLTag* spacing = hierarchy.FindSubTag(u"lnSpc")) {
        if (XMLTag* percent = scope.Child(spacing, Ns::A, u"spcPct"))
            style.GetLineSpacingForWriting()->SetLineSpacingMultiplier_(
                OpenXMLHelper::PercentageFromString(DrawingMLScope::Attr(percent, u"val").get()), lineSpacingReduction);
        else if (XMLTag* points = scope.Child(spacing, Ns::A, u"spcPts"))
            style.GetLineSpacingForWriting()->SetLineSpacingPointSize_(
                OpenXMLHelper::NumberFromString(DrawingMLScope::Attr(points, u"val").get()) / 100.0, true);
    }
}

// ---- Character styles ----

void OpenXMLReaderWriter::SetupCharacterStyleFromTagHierarchy(const ShapeTextCharacterStyleTagHierarchy& hierarchy,
    OpenXMLSetupShapeHelper& setup, const XMLTag* colorMap, double fontScale, CharacterStyle& style)
{
    // The attribute's presence decides and not its value: b="0" on a run is written as false and
    // so switches off bold from a farther level. Attributes that no level has leave the style as
    // the caller prepared it.
    if (RefPtr<String> bold = hierarchy.FindUnquotedAttributeValue(u"b"))
        style.SetBold_(OpenXMLHelper::BoolFromString(bold.get()));
    if (RefPtr<String> italic = hierarchy.FindUnquotedAttributeValue(u"i"))
        style.SetItalic_(OpenXMLHelper::BoolFromString(italic.get()));
    // "none" does not switch off an underline a farther level set: the
    // nearest level answers, so it simply sets none here.
    if (RefPtr<String> underline = hierarchy.FindUnquotedAttributeValue(u"u")) {
        if (!IsValueNoCase(underline.get(), u"none"))
            style.SetUnderline_(true);
    }
    // Both kinds are searched together so that the nearest one wins. Two separate searches could
    // find a solid fill on a far level although a nearer one asks for a gradient.
    if (XMLTag* fill = hierarchy.FindSubTagFromSet({ u"solidFill", u"gradFill" })) {
        if (DrawingMLScope::Local(fill) == u"solidFill") {
            uint32_t color = kUnresolvedColor;
            // The colour is set only when it was resolved, so a failed look-up leaves the style's
            // present colour, such as the reference colour ReadTextBody put there first.
            if (DoGetSolidFillColor(setup, fill, nullptr, colorMap, &color) && color != kUnresolvedColor)
                style.SetTextColor_(color);
        } else {
            SetupFillStyleGradFill(setup, fill, nullptr, colorMap, style.GetOrCreateFillStyle());
        }
    }
    if (XMLTag* latin = hierarchy.FindSubTag(u"latin")) {
        if (RefPtr<String> face = DrawingMLScope::Attr(latin, u"typeface")) {
            // Theme references stay references here: the style is told to use the heading or body
            // font and no typeface name is stored. A real name is stored as it is.
            if (IsValue(face.get(), u"+mj-lt"))
                style.SetUseThemeHeadingFont_(true);
            else if (IsValue(face.get(), u"+mn-lt"))
                style.SetUseThemeBodyFont_(true);
            else
                style.SetFontName_(face.get());
        }
    }
    // Stored in hundredths of a point: 1800 gives 18.0. The autofit scale is passed beside the
    // size and not multiplied in.
    if (RefPtr<String> size = hierarchy.FindUnquotedAttributeValue(u"sz"))
        style.SetFontSize_(OpenXMLHelper::NumberFromString(size.get()) / 100.0, fontScale);
    // "none" is written as 0, so a run can undo capitals that the style already has. An unknown
    // value changes nothing.
    if (RefPtr<String> caps = hierarchy.FindUnquotedAttributeValue(u"cap")) {
        if (IsValue(caps.get(), u"all"))
            style.SetCapsStyle_(2);
        else if (IsValue(caps.get(), u"small"))
            style.SetCapsStyle_(1);
        else if (IsValue(caps.get(), u"none"))
            style.SetCapsStyle_(0);
    }
    // Only the two striking values act; any other, such as "noStrike", leaves the style as it is.
    if (RefPtr<String> strike = hierarchy.FindUnquotedAttributeValue(u"strike")) {
        if (IsValue(strike.get(), u"dblStrike"))
            style.SetDoubleStrikethrough_(true);
        else if (IsValue(strike.get(), u"sngStrike"))
            style.SetSingleStrikethrough_(true);
    }
    if (RefPtr<String> baseline = hierarchy.FindUnquotedAttributeValue(u"baseline"))
        style.SetBaseline_(OpenXMLHelper::PercentageFromString(baseline.get()));
}

// ---- The text body ----

void OpenXMLReaderWriter::SetupDefaultListLevelGroup(NonDocumentListLevelGroup& group, bool bulleted)
{
    // Fills a group with nine complete levels for bodies whose list styles define none. The sizes
    // are in points, and the last one serves level 3 and all deeper levels.
    static constexpr double kSizes[] = { 28, 24, 20, 18 };
    for (uint32_t level = 0; level < 9; ++level) {
        Ref<NonDocumentParagraphStyle> paragraph = NonDocumentParagraphStyle::Create();
        paragraph->SetListIndentLevel_(level);
        if (auto* list = DynamicCast<NonDocumentListLevelStyle>(paragraph->GetListLevelStyleForWriting())) {
            if (bulleted) {
                // Type 2 is the character bullet, the same number SetupParagraphListLevelStyle
                // gives to "buChar"; type 0 means no list.
                list->SetListType(2);
                list->SetBulletChar(String::Create(u"\u2022").get());
            } else {
                list->SetListType(0);
            }
            // Each level moves a quarter inch further in: level 0 stands at 0.25 and level 8 at
            // 2.25. The fixed -0.25 is the same for all levels.
            list->SetIndentAt((level + 1) * 0.25);
            list->SetAlignedAt(-0.25);
        }
        Ref<CharacterStyle> characters = CharacterStyle::Create();
        characters->SetUseThemeBodyFont_(true);
        // The index is capped at 3 because the table has four entries for nine levels: level 2
        // gets 20 points, level 7 gets 18. The scale of 1.0 means no autofit shrinking.
        characters->SetFontSize_(kSizes[level < 3 ? level : 3], 1.0);
        group.SetStylesAt(level, characters, paragraph);
    }
}

namespace {

// An outline's empty bulleted paragraph below the first level stands as
// an empty outline line: 0.5 cm above it, nothing below, the first level's
// line spacing; its own level's spacing does not apply (its size does).
void SpaceEmptyOutlineParagraph(Paragraph1& paragraph, NonDocumentListLevelGroup& group)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    ListLevelStyleBase* level = style ? style->GetListLevelStyle() : nullptr;
    constexpr int32_t kBulletCharacter = 2;
    // Only paragraphs that really show a character or picture bullet are treated; plain and
    // numbered ones keep their level's spacing.
    if (!level || level->GetListType() != kBulletCharacter)
        return;
    // The 0.5 cm is converted to the inches that margins use, about 0.197.
    constexpr double kSpaceAboveInches = 0.5 / 2.54;
    MarginInfo* margins = style->GetMarginInfoForWriting();
    margins->SetTopMargin_(kSpaceAboveInches);
    margins->SetBottomMargin_(0);
    LineSpacing* spacing = style->GetLineSpacingForWriting();
    NonDocumentParagraphStyle* first = group.GetParagraphStyleAt(0);
    // When the group's first level has no line spacing to offer, single spacing is used instead,
    // with the reduction the paragraph already had kept.
    LineSpacing* firstSpacing = first ? first->GetLineSpacing_() : nullptr;
    if (firstSpacing && spacing)
        firstSpacing->Copy(*spacing);
    else if (spacing)
        spacing->SetLineSpacingMultiplier_(1, spacing->GetLineSpacingReduction());
}

// The list-level group of a text body: each chain's level elements over a
// new paragraph and character style; the defaults when no level is given.
Ref<NonDocumentListLevelGroup> BuildTextBodyListGroup(OpenXMLSetupShapeHelper& setup,
    const std::vector<OpenXMLListLevelChain>& levels, const XMLTag* colorMap, double fontScale, double reduction,
    bool defaultBullets)
{
    // Prepares the styles once per level so that ReadTextBody can clone them for each paragraph.
    // Scale and reduction are already applied here, which is why the body's autofit values must be
    // read before this call.
    const DrawingMLScope& scope = setup.GetScope();
    Ref<NonDocumentListLevelGroup> group = NonDocumentListLevelGroup::Create(false, false);
    ShapeTextParagraphStyleTagHierarchy paragraphLevels(&scope);
    ShapeTextCharacterStyleTagHierarchy runLevels(&scope);
    // Presentation lists have nine levels, so chains beyond the ninth are ignored.
    for (uint32_t level = 0; level < levels.size() && level < 9; ++level) {
        // One hierarchy object is reused for all levels. Without clearing it, elements of the
        // previous level would still stand in front and win every search.
        paragraphLevels.ClearTags();
        paragraphLevels.SetListLevel(level);
        for (XMLTag* element : levels[level].paragraph)
            paragraphLevels.AddTagToHierarchy(element);
        Ref<NonDocumentParagraphStyle> paragraph = NonDocumentParagraphStyle::Create();
        OpenXMLReaderWriter::SetupParagraphStyleFromTagHierarchy(paragraphLevels, setup, reduction, *paragraph);
        runLevels.ClearTags();
        runLevels.SetListLevel(level);
        // Character properties sit one step deeper than paragraph properties, in the level
        // element's "defRPr". Elements without one add no level.
        for (XMLTag* element : levels[level].character)
            runLevels.AddTagToHierarchy(scope.Child(element, Ns::A, u"defRPr"));
        Ref<CharacterStyle> characters = CharacterStyle::Create();
        OpenXMLReaderWriter::SetupCharacterStyleFromTagHierarchy(runLevels, setup, colorMap, fontScale, *characters);
        group->SetStylesAt(level, characters, paragraph);
    }
    // Guarantees that the returned group has at least one level. ReadTextBody relies on this when
    // it subtracts 1 from the unsigned count, which would wrap around for an empty group.
    if (group->CountLevels() == 0)
        OpenXMLReaderWriter::SetupDefaultListLevelGroup(*group, defaultBullets);
    return group;
}

} // namespace

void OpenXMLReaderWriter::ReadTextBody(OpenXMLSetupShapeHelper& setup, KelmoDocumentObject* text, XMLTag* txBody,
    const std::vector<XMLTag*>& listStyles, XMLTag* fontReference, const std::vector<OpenXMLListLevelChain>* levels,
    bool defaultBullets, bool outline)
{
    // Builds a new embedded document from the text body and attaches it to the text object only at
    // the very end, so an early exit leaves the object with the document it had.
    if (!text || !txBody)
        return;
    const DrawingMLScope& scope = setup.GetScope();
    Ref<EmbeddedDocument> document = EmbeddedDocument::Create();
    document->SetParentTypeWhenOrphaned(1);
    // The earlier setting is kept and restored on both ways out, here on the failure path and at
    // the end after the document has been attached.
    bool previous = document->SetInternalCallsAllowed(true);
    DocumentContent* content = document->GetDocumentContent();
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    if (!section) {
        document->SetInternalCallsAllowed(previous);
        return;
    }
    // These values mean no shrinking and stay as they are when the body has no "normAutofit" or
    // when that element lacks the attribute.
    double fontScale = 1.0;
    double reduction = 0;
    GetNormAutoFitInfo(scope, txBody, &fontScale, &reduction);
    const XMLTag* colorMap = setup.FindXMLClrMapTag();

    // The style reference's colour and font stand below every level.
    uint32_t referenceColor = kUnresolvedColor;
    // The colour stays unresolved when there is no reference or it cannot be read; the comparisons
    // with kUnresolvedColor below then leave it out.
    if (fontReference)
        GetSchemeColorOf(setup, fontReference, nullptr, colorMap, &referenceColor);
    RefPtr<String> referenceFont = DrawingMLScope::Attr(fontReference, u"idx");

    RefPtr<NonDocumentListLevelGroup> group;
    // There are two ways to inherit. With levels, a shared group is built and paragraphs clone its
    // styles; without them, each paragraph stacks the matching elements of listStyles directly
    // behind its own properties.
    if (levels) {
        group = BuildTextBodyListGroup(setup, *levels, colorMap, fontScale, reduction, defaultBullets);
        document->SetListGroup(group);
    }

    ShapeTextParagraphStyleTagHierarchy paragraphLevels(&scope);
    ShapeTextCharacterStyleTagHierarchy runLevels(&scope);
    // Each entry is the paragraph's index in the section and the run's index in the paragraph.
    // Both are taken right after appending, so the last index is the new object's.
    std::vector<KelmoGraphicObjectBase::TextRunPlace> numberRuns;
    // The level elements whose "a:defRPr" a paragraph's runs inherit.
    std::vector<XMLTag*> inheritedRuns;
    // Counts over the whole body and not per paragraph, so many short paragraphs cannot get round
    // the limit.
    uint32_t runs = 0;
    uint32_t count = txBody->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* p = txBody->GetSubTag(i);
        // The body's other children, such as "bodyPr" and "lstStyle", are not paragraphs and are
        // passed over.
        if (!scope.Is(p, Ns::A, u"p"))
            continue;
        Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        if (!paragraph)
            break;
        XMLTag* pPr = scope.Child(p, Ns::A, u"pPr");
        RefPtr<String> levelText = DrawingMLScope::Attr(pPr, u"lvl");
        int32_t level = levelText ? OpenXMLHelper::NumberFromString(levelText.get()) : 0;
        // Keeps the level within the nine that exist: a missing "lvl" gives 0, -3 gives 0 and 12
        // gives 8.
        uint32_t listLevel = level < 0 ? 0 : level > 8 ? 8 : static_cast<uint32_t>(level);
        // Both the hierarchy and inheritedRuns outlive the loop pass, so each has to be emptied or
        // a paragraph would inherit from the one before it.
        paragraphLevels.ClearTags();
        paragraphLevels.SetListLevel(listLevel);
        paragraphLevels.AddTagToHierarchy(pPr);
        inheritedRuns.clear();
        // A level past the defined ones reads as the last defined one.
        uint32_t groupLevel = 0;
        XMLTag* closingRun = nullptr;
        if (group) {
            // With three defined levels the last index is 2, so a paragraph on level 5 uses the
            // styles of level 2. listLevel itself stays 5 and is still what the paragraph records
            // as its indent level.
            uint32_t defined = group->CountLevels() - 1;
            groupLevel = listLevel < defined ? listLevel : defined;
            // A group made of the built-in defaults has nine levels while levels is empty, so the
            // index has to be checked before the chain is read. levels cannot be null here,
            // because the group exists only when it was given.
            if (groupLevel < levels->size()) {
                inheritedRuns = (*levels)[groupLevel].character;
                closingRun = scope.Child((*levels)[groupLevel].closing, Ns::A, u"defRPr");
            }
        } else {
            // Appended after the paragraph's own properties, in the order of listStyles, so an
            // earlier list style wins over a later one.
            for (XMLTag* listStyle : listStyles) {
                XMLTag* element = ListLevelElement(scope, listStyle, listLevel);
                paragraphLevels.AddTagToHierarchy(element);
                inheritedRuns.push_back(element);
            }
        }
        // Also for the paragraph a line break starts where breaks end
        // paragraphs.
        auto setupParagraphStyle = [&](Paragraph1& target) -> ParagraphStyleBase* {
            // The level's style is cloned because the paragraph's own properties are written over
            // it next; changing the shared one would alter the later paragraphs of that level.
            if (group) {
                if (NonDocumentParagraphStyle* levelStyle = group->GetParagraphStyleAt(groupLevel)) {
                    Ref<ParagraphStyleBase> copy = levelStyle->Clone();
                    target.SetParagraphStyle_(copy);
                }
            }
            ParagraphStyleBase* style = target.GetOrCreateParagraphStyle();
            if (!style)
                return nullptr;
            // With a group the hierarchy holds only the paragraph's own properties, so finding no
            // bullet there means that the cloned level's list is to be kept. Without a group it
            // means that there is no list at all.
            SetupParagraphStyleFromTagHierarchy(paragraphLevels, setup, reduction, *style, group != nullptr);
            if (group) {
                if (ListInfoBase* list = style->GetListInfoForWriting())
                    list->SetList_(true);
            }
            return style;
        };
        setupParagraphStyle(*paragraph);
        bool holdsText = false;

        uint32_t children = p->GetSubTagCount();
        for (uint32_t c = 0; c < children; ++c) {
            XMLTag* child = p->GetSubTag(c);
            std::u16string_view local = DrawingMLScope::Local(child);
            bool isBreak = local == u"br";
            // Only text runs, fields and line breaks produce content; property elements among the
            // children are skipped.
            if (local != u"r" && local != u"fld" && !isBreak)
                continue;
            // Past the limit, the rest of this paragraph is dropped. The counter goes on from
            // there, so later paragraphs are still created but stay without text.
            if (!scope.Is(child, Ns::A, local) || ++runs > DrawingMLLimits::kMaxTextRunsPerBody)
                break;
            holdsText = true;
            // In this mode "a", break, "b" becomes two paragraphs. The margins where they meet are
            // set to 0 so that the halves sit together like lines of one paragraph, while the
            // outer margins stay.
            if (isBreak && setup.LineBreakEndsParagraph()) {
                Paragraph1* next = section->NewParagraph(BaseChildObject1::kAppend);
                if (!next)
                    break;
                if (ParagraphStyleBase* style = paragraph->GetOrCreateParagraphStyle())
                    style->GetMarginInfoForWriting()->SetBottomMargin_(0);
                if (ParagraphStyleBase* style = setupParagraphStyle(*next))
                    style->GetMarginInfoForWriting()->SetTopMargin_(0);
                // Runs after the break must go into the new paragraph, and the end-of-paragraph
                // properties below then apply to it as well.
                paragraph = next;
                continue;
            }
            TextRun* run = paragraph->NewTextRun(BaseChildObject1::kAppend);
            if (!run)
                break;
            if (isBreak) {
                // Where breaks stay inside the paragraph, the break is a run of its own that holds
                // this single character, and it is styled like any other run.
                char16_t separator = setup.GetLineBreakCharacter();
                run->SetText_(*String::Create(std::u16string_view(&separator, 1)));
            } else if (RefPtr<String> shown = local == u"fld" ? setup.GetFieldText(child) : nullptr) {
                run->SetText_(*shown);
            } else {
                // A slide-number field's run shows the number of the slide
                // a master's or layout's shape stands on.
                if (local == u"fld" && IsValue(DrawingMLScope::Attr(child, u"type").get(), u"slidenum")
                    && section->GetObjectCount() > 0 && paragraph->GetObjectCount() > 0)
                    numberRuns.emplace_back(section->GetObjectCount() - 1, paragraph->GetObjectCount() - 1);
                // A run without a "t" element still gets an empty text, so the run exists and
                // keeps its character style.
                XMLTag* t = scope.Child(child, Ns::A, u"t");
                run->SetText_(t ? *t->GetCTextNow(true) : *String::Create(u""));
            }
            // The order sets the precedence: the run's own properties, the paragraph's defaults,
            // then the inherited levels. A run with sz="2400" over a level with 1800 is set in 24
            // points.
            runLevels.ClearTags();
            runLevels.SetListLevel(listLevel);
            runLevels.AddTagToHierarchy(scope.Child(child, Ns::A, u"rPr"));
            runLevels.AddTagToHierarchy(scope.Child(pPr, Ns::A, u"defRPr"));
            for (XMLTag* element : inheritedRuns)
                runLevels.AddTagToHierarchy(scope.Child(element, Ns::A, u"defRPr"));
            // The reference's colour and font have to be written before the hierarchy is applied,
            // so that any level that states its own replaces them.
            CharacterStyle* style = run->GetOrCreateCharacterStyle();
            if (referenceColor != kUnresolvedColor)
                style->SetTextColor_(referenceColor);
            if (IsValue(referenceFont.get(), u"major"))
                style->SetUseThemeHeadingFont_(true);
            else if (IsValue(referenceFont.get(), u"minor"))
                style->SetUseThemeBodyFont_(true);
            SetupCharacterStyleFromTagHierarchy(runLevels, setup, colorMap, fontScale, *style);
            // The style reference's colour stands above the closing text
            // style's (a master's other text) but below the shape's own.
            if (referenceColor != kUnresolvedColor && closingRun
                && runLevels.FindParentTagContainingSubTagFromSet({ u"solidFill", u"gradFill" }) == closingRun)
                style->SetTextColor_(referenceColor);
            // Comes last, when the style is complete, because the link set-up receives that style
            // too. A break has no text to click on.
            if (!isBreak)
                setup.SetupRunHyperlink(child, *run, *style);
        }
        XMLTag* end = setup.ReadsParagraphEndRun() ? scope.Child(p, Ns::A, u"endParaRPr") : nullptr;
        // The counter moves only when the element exists. This run does not set holdsText, so a
        // paragraph with nothing but end properties still counts as empty below.
        if (end && ++runs <= DrawingMLLimits::kMaxTextRunsPerBody) {
            if (TextRun* run = paragraph->NewTextRun(BaseChildObject1::kAppend)) {
                run->SetText_(*String::Create(u""));
                runLevels.ClearTags();
                runLevels.SetListLevel(listLevel);
                runLevels.AddTagToHierarchy(end);
                SetupCharacterStyleFromTagHierarchy(
                    runLevels, setup, colorMap, fontScale, *run->GetOrCreateCharacterStyle());
                // The end run's properties are the mark's: an empty
                // paragraph's line stands as tall as they make it.
                paragraph->SetInitialCharacterStyleClone(run->GetCharacterStyle());
            }
        }
        // First-level paragraphs and those with any run, field or break keep their normal spacing.
        // This has to come after the style set-up, whose margins it replaces.
        if (outline && group && listLevel >= 1 && !holdsText)
            SpaceEmptyOutlineParagraph(*paragraph, *group);
    }
    // The content was filled directly through its section, so what it cached before is dropped
    // before the document is put to use.
    content->ClearCache();
    // Passed on even when the list is empty, so a shape whose text has no such field is told so as
    // well.
    if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(text->GetParent()))
        shape->SetSlideNumberRuns_(std::move(numberRuns));
    // Cuts the previous document's link back to this text object, but only if it still points
    // here; otherwise the old document would go on naming an object that now shows another one.
    if (auto* old = DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument())) {
        if (old->GetEmbeddedText() == text)
            old->SetEmbeddedText(nullptr);
    }
    // The text object and its document refer to each other, so both directions have to be set
    // together.
    text->SetEmbeddedDocument_(document.get());
    document->SetEmbeddedText(text);
    document->SetInternalCallsAllowed(previous);
}

} // namespace kelmo

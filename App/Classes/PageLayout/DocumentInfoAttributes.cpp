// The layout state's character and paragraph attributes, review colours and
// misspellings of the strings the text layout measures.

#include "App/Classes/PageLayout/DocumentInfo.h"

#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageLayout/TabStopHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoShapeComponent.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/Spelling/SpellChecker.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextLine.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

double FiniteOr(double value, double otherwise)
{
    return std::isfinite(value) ? value : otherwise;
}

} // namespace

std::u16string NoteLabel(const FootEndNote& note)
{
    const uint32_t number = note.GetNumber() ? note.GetNumber() : note.GetNoteIndex() + 1;
    // Numbers too large for numerals are written in digits.
    if (note.IsEndnote())
        if (Ref<String> numerals = DocumentHelper::GetNumberStringForLowerRoman(number); numerals->Length())
            return std::u16string(numerals->View());
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// ---- Fonts ----

Ref<Font> DocumentInfo::LookupOrCreateFontFromName(const String* name, double size, uint32_t traits)
{
    char sizeText[48];
    std::snprintf(sizeText, sizeof sizeText, "_%f", FiniteOr(size, 0));
    std::string key = (name ? name->UTF8() : std::string()) + sizeText;
    if (traits)
        key += "_" + std::to_string(traits);
    auto found = m_fontCache.find(key);
    if (found != m_fontCache.end()) {
        ++fontCacheHits;
        return found->second;
    }
    ++fontCacheMisses;
    Ref<Font> font = Font::Create(name, size, traits);
    m_fontCache.emplace(std::move(key), font);
    return font;
}

double DocumentInfo::GetOffsetUpFromFont(const Font& font, const Font& smallerFont)
{
    return font.ascent() - smallerFont.ascent();
}

double DocumentInfo::GetOffsetDownFromFont(const Font& font, const Font& smallerFont)
{
    // Descents are negative here: the depth below the baseline is -descent.
    return (font.leading() - font.descent()) - (smallerFont.leading() - smallerFont.descent());
}

// ---- Characters ----

void DocumentInfo::convertToHiddenMutableString(std::u16string& text, size_t start, size_t length)
{
    for (size_t i = start; i < text.size() && i < start + length; ++i)
        text[i] = 0x200B;
}

void DocumentInfo::convertToUpperCaseMutableString(std::u16string& text, size_t start, size_t length)
{
    const size_t end = std::min(text.size(), start + length);
    for (size_t i = start; i < end;) {
        size_t next = i;
        UChar32 c;
        U16_NEXT(text.data(), next, end, c);
        const UChar32 upper = u_toupper(c);
        // Lone surrogates and mappings of another length stay as they are.
        if (U_IS_SURROGATE(c) || upper == c || U16_LENGTH(upper) != static_cast<int32_t>(next - i)) {
            i = next;
            continue;
        }
        if (U16_LENGTH(upper) == 1) {
            text[i] = static_cast<char16_t>(upper);
        } else {
            text[i] = U16_LEAD(upper);
            text[i + 1] = U16_TRAIL(upper);
        }
        i = next;
    }
}

std::vector<bool> DocumentInfo::convertToSmallCapsMutableString(std::u16string& text, size_t start, size_t length)
{
    const size_t end = std::min(text.size(), start + length);
    std::vector<bool> wasUpper(end > start ? end - start : 0);
    for (size_t i = start; i < end;) {
        size_t next = i;
        UChar32 c;
        U16_NEXT(text.data(), next, end, c);
        const bool upper = u_isUUppercase(c);
        for (size_t k = i; k < next; ++k)
            wasUpper[k - start] = upper;
        i = next;
    }
    convertToUpperCaseMutableString(text, start, length);
    return wasUpper;
}

void DocumentInfo::updateDictionaryForColorOfStyle(TextAttributeList* dictionary, const CharacterStyle* style)
{
    if (!dictionary || !style)
        return;
    KelmoFillStyle* fill = style->GetFillStyle_();
    if (fill && fill->GetFillType() == KelmoFillStyle::kFillGradient && fill->GetGradient()) {
        dictionary->push_back({ JubTextGradientAttributeName, RefPtr<Object>(fill->GetGradient()) });
        dictionary->push_back({ kForegroundColorFromContextAttributeName, Number::CreateBoolean(true) });
        return;
    }
    // Engine colours hold red in the top byte and alpha in the low one.
    const uint32_t colour = style->GetTextColorInternal();
    const GraphicsColor value { ((colour >> 24) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0,
        ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0 };
    dictionary->push_back({ kForegroundColorAttributeName, TextColor::Create(value) });
    dictionary->push_back({ kForegroundColorFromContextAttributeName, Number::CreateBoolean(false) });
}

void DocumentInfo::updateDictionaryForShadowOfStyle(TextAttributeList* dictionary, const CharacterStyle* style)
{
    if (!dictionary || !style)
        return;
    if (KelmoShadowStyle* shadow = style->GetShadowStyle_(); shadow && shadow->GetHasShadow())
        dictionary->push_back({ JubTextShadowAttributeName, RefPtr<Object>(shadow) });
}

void DocumentInfo::AddCharacterStyleAttributesFromTextRun(CharacterStyle* style, MutableAttributedString& text,
    uint32_t start, uint32_t length, const std::vector<bool>* wasUpper)
{
    if (!length || start > text.Length() || length > text.Length() - start)
        return;
    if (!style) {
        text.SetAttribute(
            start, length, kFontAttributeName, LookupOrCreateFontFromName(String::Create(u"Helvetica").get(), 11));
        return;
    }
    double size = style->GetFontSize();
    if (!std::isfinite(size) || size <= 0)
        size = 11;
    const uint32_t traits = (style->GetItalic() ? FontTraitItalic : 0u) | (style->GetBold() ? FontTraitBold : 0u);
    String* name = style->GetFontName();
    const int32_t superSub = style->GetSuperSubscriptStyle();
    Ref<Font> font = LookupOrCreateFontFromName(name, size, traits);
    // The run's own raise (a share of its size); a super- or subscript
    // without one shifts by the smaller face's ascent or descent.
    double offset = FiniteOr(style->GetBaseline() * size, 0);
    double smallScale = 0.75;
    if (superSub == 1 || superSub == 2) {
        Ref<Font> small = LookupOrCreateFontFromName(name, size * 0.625, traits);
        if (offset == 0)
            offset = superSub == 1 ? GetOffsetUpFromFont(*font, *small) : -GetOffsetDownFromFont(*font, *small);
        font = small;
        smallScale = 0.46875;
    }
    TextAttributeList attributes;
    attributes.push_back({ kFontAttributeName, font });
    attributes.push_back({ kBaselineOffsetAttributeName, Number::CreateDouble(offset) });
    updateDictionaryForColorOfStyle(&attributes, style);
    updateDictionaryForShadowOfStyle(&attributes, style);
    auto set = [&](uint32_t from, uint32_t count, const TextAttributeList& list) {
        for (const auto& [key, value] : list)
            text.SetAttribute(from, count, key, value);
    };
    if (!wasUpper || wasUpper->size() < length) {
        set(start, length, attributes);
        return;
    }
    TextAttributeList lower = attributes;
    lower[0].second = LookupOrCreateFontFromName(name, size * smallScale, traits);
    for (uint32_t i = 0; i < length;) {
        const bool upper = (*wasUpper)[i];
        uint32_t j = i;
        while (j < length && (*wasUpper)[j] == upper)
            ++j;
        set(start + i, j - i, upper ? attributes : lower);
        text.SetAttribute(start + i, j - i, kKelmoSmallCapsIsUpper, Number::CreateBoolean(upper));
        i = j;
    }
}

void DocumentInfo::setFootnoteCharacterStyleForAttributedString(MutableAttributedString& text)
{
    if (text.Length())
        text.SetAttribute(
            0, text.Length(), kFontAttributeName, LookupOrCreateFontFromName(String::Create(u"ArialMT").get(), 9));
}

// ---- Paragraphs ----

bool SetupLineHeightSetting(ParagraphStyleSettings& settings, int32_t type, double multiple, double points)
{
    switch (type) {
    case LineSpacing::kMultiple:
        // A multiple of 0, below it or not a number is no setting.
        if (!(multiple > 0) || !std::isfinite(multiple))
            return false;
        settings.lineHeightMultiple = std::min(multiple, 100.0);
        // Document text sits at the top of a multiplied line, the extra
        // height under it.
        settings.multipleAddsBelow = true;
        settings.lineHeightStep = 1.0 / 20;
        return true;
    case LineSpacing::kExactly:
    case LineSpacing::kAtLeast:
        if (!std::isfinite(points))
            return false;
        settings.minimumLineHeight = type == LineSpacing::kExactly ? std::max(1.0, points) : std::max(0.0, points);
        return true;
    default:
        return false;
    }
}

bool SetupAdditionalLineHeightConstraint(ParagraphStyleSettings& settings, int32_t type, double points)
{
    if (type != LineSpacing::kExactly || !std::isfinite(points))
        return false;
    settings.maximumLineHeight = std::max(1.0, points);
    // Text sits four fifths down an exactly spaced line, whatever its face.
    settings.fixedHeightAscentShare = 0.8;
    return true;
}

bool SetupWritingDirectionSetting(ParagraphStyleSettings& settings, bool rightToLeft)
{
    settings.baseWritingDirection = rightToLeft ? WritingDirection::kRightToLeft : WritingDirection::kLeftToRight;
    return true;
}

bool SetupAlignmentSetting(ParagraphStyleSettings& settings, int32_t alignment, bool rightToLeft)
{
    switch (alignment) {
    case ParagraphStyleBase::kCentre:
        settings.alignment = TextAlignment::kCenter;
        break;
    case ParagraphStyleBase::kRight:
        settings.alignment = rightToLeft ? TextAlignment::kLeft : TextAlignment::kRight;
        break;
    case ParagraphStyleBase::kJustified:
    case ParagraphStyleBase::kDistributed:
        settings.alignment = TextAlignment::kJustified;
        break;
    default:
        settings.alignment = rightToLeft ? TextAlignment::kRight : TextAlignment::kLeft;
        break;
    }
    return true;
}

bool SetupHeadIndentSettings(ParagraphStyleSettings& settings, double left, double firstOffset, bool hangingList,
    bool wrapToScreen, double screenScale)
{
    double head = FiniteOr(left, 0);
    double first = hangingList ? head : FiniteOr(firstOffset, 0) + head;
    // Text left of the column's edge would be cut off by the frame.
    head = std::max(0.0, head);
    first = std::max(0.0, first);
    if (wrapToScreen && std::isfinite(screenScale) && screenScale > 0)
        head *= screenScale, first *= screenScale;
    settings.headIndent = head;
    settings.firstLineHeadIndent = first;
    return true;
}

bool SetupTailIndentSetting(ParagraphStyleSettings& settings, double right, double rectWidth, bool rightToLeft)
{
    const double r = FiniteOr(right, 0);
    double tail = r >= 0 ? -r : FiniteOr(rectWidth, 0) - r;
    if (rightToLeft)
        tail = 0;
    settings.tailIndent = tail;
    const double width = FiniteOr(rectWidth, 0);
    if (width < std::max(settings.firstLineHeadIndent, settings.headIndent) - tail) {
        settings.firstLineHeadIndent = 0;
        settings.headIndent = std::max(0.0, (width - 11) / 2);
        settings.tailIndent = -settings.headIndent;
    }
    return true;
}

bool SetupParagraphSpacing(ParagraphStyleSettings& settings, double after)
{
    if (!std::isfinite(after))
        return false;
    settings.paragraphSpacing = std::max(0.0, after);
    return true;
}

// The paragraph's own indents; a list paragraph without them takes its
// level's, its label standing in the hanging part of the first line.
void DocumentInfo::textIndentsOfStyle(const ParagraphStyleBase* style, double& left, double& first)
{
    left = first = 0;
    if (!style)
        return;
    MarginInfo* margins = style->GetMarginInfo();
    left = margins ? margins->GetLeftMargin() * 72 : 0;
    style->GetFirstLineOffset(&first), first *= 72;
    if (style->IsList() && style->GetListStyle()) {
        double indentAt = 0, alignedAt = 0;
        if (style->GetListIndentAt(&indentAt) && std::isfinite(indentAt))
            left = indentAt * 72;
        if (style->GetListBulletOrNumberAlignedAt(&alignedAt) && std::isfinite(alignedAt))
            first = alignedAt * 72;
    }
}

double DocumentInfo::listTextStartAfterLabel(
    const ParagraphStyleBase& style, Paragraph1& paragraph, double labelStart, double* labelEnd)
{
    if (labelEnd)
        *labelEnd = labelStart;
    ListLevelStyleBase* level = style.GetListLevelStyle();
    if (!level || !std::isfinite(labelStart))
        return labelStart;
    // The label as laid out before its counter is known: one digit a
    // number (a wider counter rarely crosses the tab stop it reaches).
    std::u16string shown;
    const String* format = level->GetFormat();
    if (level->GetListStyle() == ListLevelStyleBase::kListStyleBulleted && (!format || format->IsEmpty())) {
        shown = u"\u2022";
    } else if (format) {
        std::u16string_view text = format->View();
        for (size_t i = 0; i < text.size() && shown.size() < 64; ++i) {
            if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
                shown.push_back(u'0');
                ++i;
            } else {
                shown.push_back(text[i]);
            }
        }
    }
    double width = 0;
    int32_t suffix = 0;
    style.GetListBulletOrNumberSuffix(&suffix);
    if (suffix == 1 && !shown.empty())
        shown.push_back(u' ');
    if (!shown.empty()) {
        const CharacterStyle* base = nullptr;
        BaseChildObject1* first = paragraph.GetChildSlotCount() ? paragraph.GetChildSlot(0) : nullptr;
        if (first && first->IsKind(NodeKind::TextRun))
            base = static_cast<TextRun*>(first)->GetCharacterStyle();
        RefPtr<CharacterStyle> look = level->GetBulletOrNumberCharacterStyle(base);
        Ref<MutableAttributedString> string = MutableAttributedString::Create(shown);
        AddCharacterStyleAttributesFromTextRun(look.get(), *string, 0, string->Length());
        width = TextLine::Create(*string)->typographicBounds().width;
        if (!std::isfinite(width) || width < 0)
            width = 0;
    }
    const double end = labelStart + width;
    if (labelEnd)
        *labelEnd = end;
    if (suffix == 1 || suffix == 2)
        return end;
    // A tab: the first of the item's own or its level's stops past the
    // label, else the next default stop.
    double next = NAN;
    for (TabInfo* tabs : { style.GetTabInfo(), style.GetListTabInfo() }) {
        for (uint32_t i = 0, n = tabs ? tabs->GetTabStopCount() : 0; i < n && i < 256; ++i) {
            const TabStop1* stop = tabs->GetTabStop(i);
            const double at = stop && !stop->m_bIgnoreStop ? stop->GetPosition() * 72 : NAN;
            if (std::isfinite(at) && at > end + 0.01 && !(at >= next))
                next = at;
        }
    }
    return std::isfinite(next) ? next : (std::floor(end / 36) + 1) * 36;
}

double DocumentInfo::hangingListTextStart(
    const ParagraphStyleBase& style, Paragraph1& paragraph, double left, double first)
{
    int32_t alignment = 0;
    style.GetListBulletOrNumberAlignment(&alignment);
    if (alignment != 0 || !std::isfinite(left) || !std::isfinite(first))
        return left;
    // A label ending within a few points past the indent is taken to fit:
    // its width is measured in this build's faces, with placeholder digits.
    constexpr double kSlack = 3;
    const double labelStart = std::max(0.0, left + first);
    double end = labelStart;
    const double after = listTextStartAfterLabel(style, paragraph, labelStart, &end);
    if (end > left + kSlack)
        return std::isfinite(after) ? std::max(left, after) : left;
    // A label followed by a space or by nothing has its text right after it.
    int32_t suffix = 0;
    style.GetListBulletOrNumberSuffix(&suffix);
    if ((suffix == 1 || suffix == 2) && std::isfinite(after))
        return after;
    // A stop of the item's own or its level's between the label's end and
    // the indent takes the label's tab first.
    double stop = left;
    for (TabInfo* tabs : { style.GetTabInfo(), style.GetListTabInfo() }) {
        for (uint32_t i = 0, n = tabs ? tabs->GetTabStopCount() : 0; i < n && i < 256; ++i) {
            const TabStop1* tab = tabs->GetTabStop(i);
            const double at = tab && !tab->m_bIgnoreStop ? tab->GetPosition() * 72 : NAN;
            if (std::isfinite(at) && at > end + 0.01 && at < stop - 0.01)
                stop = at;
        }
    }
    return stop;
}

namespace {

// A first line starting before the head indent stops its first tab there
// unless an explicit stop comes first: the default stops before it give
// way (as a hanging paragraph shows on pages and slides alike).
void AddHangingIndentStop(ParagraphStyleSettings& settings, const TabInfo* tabs, double width)
{
    const double head = settings.headIndent;
    if (!(settings.firstLineHeadIndent + 0.01 < head) || !(head > 0) || !std::isfinite(head) || !(head < width))
        return;
    const uint32_t count = tabs ? tabs->GetTabStopCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const TabStop1* stop = tabs->GetTabStop(i);
        const double at = stop && !stop->m_bIgnoreStop ? stop->GetPosition() * 72 : NAN;
        if (std::isfinite(at) && at > settings.firstLineHeadIndent && at <= head + 0.01)
            return;
    }
    std::erase_if(settings.tabStops, [&](const TextTab& tab) { return tab.location < head; });
    settings.tabStops.insert(settings.tabStops.begin(), { TextAlignment::kLeft, head });
}

// Whether DOCUMENT is the text of a slide table's cell (its holder's
// shape made under the cell).
bool IsTableCellText(DocumentBase& document)
{
    auto* embedded = dynamic_cast<EmbeddedDocument*>(&document);
    Object* at = embedded ? embedded->GetEmbeddedText() : nullptr;
    for (int depth = 0; at && depth < 4; ++depth) {
        if (dynamic_cast<KelmoCell*>(at))
            return true;
        auto* object = dynamic_cast<KelmoObjectBase*>(at);
        at = object ? object->GetParent() : nullptr;
    }
    return false;
}

} // namespace

Ref<ParagraphStyle> DocumentInfo::makeParagraphStyle(
    ParagraphStyleBase* style, bool startOfParagraph, const GraphicsRect& rect, Paragraph1& paragraph, bool withSpacing)
{
    ParagraphStyleSettings settings;
    // The text of a word-processing document (its text boxes too) has its
    // face's line gap over it, whatever its spacing, and sits four fifths
    // down an exactly spaced line; slide and sheet text keep the face's
    // own placement.
    const bool wordProcessing = dynamic_cast<Document1*>(GetDocument().GetRootDocument());
    settings.lineGapAbove = wordProcessing;
    settings.tabsWrapPastRoom = wordProcessing;
    // Slide text stands in lines of 1.2 em whatever its faces' own metrics,
    // and a hanging first line's tab goes to the text's indent.
    // (A shape's text reaches its deck through the theme's owner.)
    const bool slideText
        = !wordProcessing && dynamic_cast<PresentationDocument*>(GetDocument().GetThemeFontsDocument());
    // Outside tables its baseline stands five sixths down the line (one
    // size under the top), whatever the face; a table cell's text keeps
    // the face's own split.
    const bool slideLine = slideText && !IsTableCellText(GetDocument());
    if (slideText)
        settings.emLineHeight = 1.2;
    if (slideLine)
        settings.emAscentShare = 5.0 / 6;
    // A line of blanks alone stands in the paragraph's own face and size,
    // not in its blanks' nor its mark's. A DOC paragraph whose text is one
    // run has that run's formatting as its own, and the face and size its
    // mark sets over it.
    if (wordProcessing) {
        RefPtr<CharacterStyle> made;
        CharacterStyle* own = paragraph.GetCharacterStyle();
        const bool fromDOC = GetDocument().GetRootDocument()->GetFormatType() == 0;
        if (fromDOC && paragraph.GetChildSlotCount() == 1)
            if (BaseChildObject1* only = paragraph.GetChildSlot(0); only && only->IsKind(NodeKind::TextRun))
                if (CharacterStyle* run = static_cast<TextRun*>(only)->GetCharacterStyle())
                    own = run;
        if (!own)
            own = (made = CharacterStyle::Create(&paragraph)).get();
        double size = own->GetFontSize();
        String* name = own->GetFontName();
        if (const CharacterStyle* mark = fromDOC ? paragraph.GetInitialCharacterStyle() : nullptr) {
            if ((mark->GetMask() & CharacterStyle::kFontSize) && mark->GetFontSize_() > 0)
                size = mark->GetFontSize_();
            if ((mark->GetMask() & CharacterStyle::kFontName) && mark->GetFontName_())
                name = mark->GetFontName_();
        }
        if (!std::isfinite(size) || size <= 0)
            size = 11;
        const uint32_t traits = (own->GetItalic() ? FontTraitItalic : 0u) | (own->GetBold() ? FontTraitBold : 0u);
        settings.blankLineFont = LookupOrCreateFontFromName(name, size, traits);
    }
    // The engine keeps no writing direction of its own yet.
    const bool rightToLeft = false;
    if (LineSpacing* spacing = style ? style->GetLineSpacing() : nullptr) {
        const int32_t type = spacing->GetLineSpacingType();
        SetupLineHeightSetting(settings, type, spacing->GetMultipler(), spacing->GetPointSize());
        SetupAdditionalLineHeightConstraint(settings, type, spacing->GetPointSize());
        if (!wordProcessing)
            settings.fixedHeightAscentShare = 0;
        // A slide line's multiple adds its extra over the text.
        if (slideLine)
            settings.multipleAddsBelow = false;
    }
    // A body paragraph's lines, in a table's cells too, stand on its
    // section's line grid (every grid type but none places lines).
    const BaseChildObject1* above = paragraph.GetParent();
    while (above
        && (above->IsKind(NodeKind::TableCell) || above->IsKind(NodeKind::TableRow) || above->IsKind(NodeKind::Table)))
        above = above->GetParent();
    if (const auto* section = dynamic_cast<const Section1*>(above); section && wordProcessing) {
        const SectionGridInfo* grid = section->GetGridInfo();
        if (grid && grid->GetGridType() >= 1 && grid->GetGridType() <= 3 && grid->GetLinePitch() >= 1) {
            settings.lineGridPitch = grid->GetLinePitch();
            // On the grid an exact or least line height is not kept: the
            // line takes the whole pitches its own text needs.
            settings.minimumLineHeight = settings.maximumLineHeight = 0;
        }
    }
    // The file may ask that justified lines ending at a line break keep
    // their set spacing; its headers, notes and boxes follow the body.
    if (wordProcessing)
        if (const DocumentContent* content = GetDocument().GetRootDocument()->GetDocumentContent())
            settings.justifiesLinesBeforeBreaks = content->GetJustifiesLinesBeforeBreaks();
    SetupWritingDirectionSetting(settings, rightToLeft);
    int32_t alignment = 0;
    if (style)
        style->GetAlignment(&alignment);
    SetupAlignmentSetting(settings, alignment, rightToLeft);
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    double left = 0, first = 0;
    textIndentsOfStyle(style, left, first);
    const bool listed = style && style->IsList() && style->GetListStyle();
    const bool hanging = listed && first < 0;
    SetupHeadIndentSettings(settings, left, first, hanging, wrapToScreenWidth, 1);
    // A label with no hanging indent to stand in starts the first line.
    if (listed && !hanging && startOfParagraph && wordProcessing && !rightToLeft && !wrapToScreenWidth)
        settings.firstLineHeadIndent = std::max(
            settings.firstLineHeadIndent, listTextStartAfterLabel(*style, paragraph, settings.firstLineHeadIndent));
    // A label too wide for its hang pushes the first line's text on.
    if (hanging && startOfParagraph && wordProcessing && !rightToLeft && !wrapToScreenWidth)
        settings.firstLineHeadIndent = std::max(0.0, hangingListTextStart(*style, paragraph, left, first));
    // On a section's character grid a body paragraph's indents take whole
    // characters, rounded up.
    const auto* bodySection = dynamic_cast<const Section1*>(paragraph.GetParent());
    const double characterPitch = bodySection && wordProcessing && !wrapToScreenWidth
        ? DocumentLayoutHelper::CharacterGridPitch(*bodySection)
        : 0;
    const auto wholeCharacters = [characterPitch](double indent) {
        return std::isfinite(indent) ? std::ceil(indent / characterPitch - 1e-6) * characterPitch : indent;
    };
    if (characterPitch > 0) {
        settings.headIndent = wholeCharacters(settings.headIndent);
        settings.firstLineHeadIndent = wholeCharacters(settings.firstLineHeadIndent);
    }
    // A part laid out after a column's end starts at the head indent.
    if (!startOfParagraph)
        settings.firstLineHeadIndent = settings.headIndent;
    double right = 0;
    if (margins && !wrapToScreenWidth) {
        right = margins->GetRightMargin() * 72;
        if (characterPitch > 0)
            right = wholeCharacters(right);
        // Past its cell's edge the text would run into the next cell.
        const BaseChildObject1* holder = paragraph.GetParent();
        const bool inCell = holder && holder->IsKind(NodeKind::TableCell);
        SetupTailIndentSetting(settings, inCell ? std::max(right, 0.0) : right, rect.width, rightToLeft);
    }
    TabStopHelper::SetupTabStopsSetting(settings, style ? style->GetTabInfo() : nullptr, FiniteOr(right, 0) / 72,
        absolutePositionedTabFoundInParagraph, rect.x, rect.width);
    // A number alone in a table cell stands on the cell's decimal stop.
    const BaseChildObject1* cellHolder = paragraph.GetParent();
    settings.alignsOnDecimalStop
        = wordProcessing && startOfParagraph && cellHolder && cellHolder->IsKind(NodeKind::TableCell);
    if ((wordProcessing || slideText) && startOfParagraph)
        AddHangingIndentStop(settings, style ? style->GetTabInfo() : nullptr, rect.width);
    if (withSpacing && margins)
        SetupParagraphSpacing(settings, margins->GetBottomMargin() * 72);
    return ParagraphStyle::Create(std::move(settings));
}

void DocumentInfo::applyParagraphStyles(const std::vector<ParagraphStyleApplier>& appliers,
    MutableAttributedString& text, const GraphicsRect& rect, Paragraph1& paragraph)
{
    for (const ParagraphStyleApplier& applier : appliers) {
        if (applier.location < 0 || applier.length <= 0 || applier.location > text.Length()
            || applier.length > text.Length() - applier.location)
            continue;
        const auto at = static_cast<uint32_t>(applier.location);
        const auto length = static_cast<uint32_t>(applier.length);
        text.SetAttribute(at, length, kParagraphStyleAttributeName,
            makeParagraphStyle(applier.paragraphStyle, applier.startOfParagraph, rect, paragraph, false));
        text.SetAttribute(at + length - 1, 1, kParagraphStyleAttributeName,
            makeParagraphStyle(applier.paragraphStyle, applier.startOfParagraph, rect, paragraph, true));
    }
}

// ---- Review colours and spelling ----

void DocumentInfo::SetAttributedTextColor(
    MutableAttributedString& text, uint32_t start, uint32_t length, const GraphicsColor& colour)
{
    text.SetAttribute(start, length, kForegroundColorAttributeName, TextColor::Create(colour));
}

void DocumentInfo::AddTrackChangesStyleAttributes(
    MutableAttributedString& text, uint32_t rangeStart, uint32_t rangeEnd, CoreTextPageInfo& page)
{
    // The final view shows insertions as added text; the original view
    // shows the deleted text in their place.
    const int32_t shownKind = showFinalDocument() ? TrackChangeInfo::kInsertion : TrackChangeInfo::kDeletion;
    for (const Ref<TrackChangeInfo>& change : page.trackChanges()) {
        ReviewObjectBase* review = change->reviewObject();
        if (!review || change->type != shownKind)
            continue;
        const uint64_t changeStart = review->GetGlyphOffset();
        const uint64_t changeEnd = changeStart + review->GetGlyphLength();
        uint64_t from = 0, to = 0;
        if (changeStart <= rangeStart && rangeStart < changeEnd)
            from = 0, to = std::min<uint64_t>(changeEnd, rangeEnd) - rangeStart;
        else if (rangeStart < changeStart && changeEnd <= rangeEnd)
            from = changeStart - rangeStart, to = changeEnd - rangeStart;
        else if (changeStart < rangeEnd && rangeEnd < changeEnd)
            from = changeStart - rangeStart, to = rangeEnd - rangeStart;
        to = std::min<uint64_t>(to, text.Length());
        if (from >= to)
            continue;
        ReviewColour strong;
        change->GetColors(&strong, nullptr);
        SetAttributedTextColor(text, static_cast<uint32_t>(from), static_cast<uint32_t>(to - from),
            { strong.red, strong.green, strong.blue, strong.alpha });
    }
}

void DocumentInfo::AddSpellRangesForStringIfNecessary(CoreTextPageInfo& page, std::u16string_view text, uint32_t offset)
{
    if (!spellCheckEnabled || text.empty())
        return;
    SpellChecker& checker = SpellChecker::ForLanguage(spellingLanguage);
    if (!checker.HasDictionary())
        return;
    BaseChildObject1* story = mainStory();
    for (size_t from = 0; from < text.size();) {
        const SpellChecker::Range found = checker.RangeOfMisspelledWord(text, from);
        if (found.location == SpellChecker::kNotFound || !found.length)
            break;
        const auto start = static_cast<int32_t>(offset + found.location);
        Ref<DocumentPosition> begin = DocumentPosition::Create(story, start);
        Ref<DocumentPosition> end = DocumentPosition::Create(story, start + static_cast<int32_t>(found.length));
        page.addSpellingError(*DocumentRange::Create(*begin, *end));
        from = found.location + found.length;
    }
}

} // namespace kelmo

/*
 * Turns WordprocessingML run properties, paragraph properties and the styles part into the model's
 * style objects. ReadStyles drives the work for styles: document defaults first, then one named
 * style per id, then the links and formatting of each, read through ReadRunProperties and
 * ReadParagraphProperties. Those two set only what an element states, so whatever is absent stays
 * inherited. Attribute reads go through GetAttribute, and unreadable numbers are mostly skipped.
 * The namespace scope is shared down the calls, so each Enter needs its Leave before the method
 * goes on to a sibling.
 */
#include "Engine/DOCXReaderWriter/DOCXPropertyReader.h"

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCXReaderWriter/DOCXTableReader.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Lists/DocumentListInfo.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/DocumentTextFrameProperties.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

constexpr std::u16string_view kPropertyW = OpenXMLNamespaces::kWordprocessingML;

// Accepts a whole decimal number and nothing around it: "12.7" gives 12 and "-12.7" gives -12,
// while "240pt", an empty text and "inf" fail. The output is written only on success.
bool ParsePropertyNumber(std::u16string_view text, int64_t* out)
{
    std::string ascii;
    for (char16_t unit : text) {
        if (unit > 0x7F)
            return false;
        ascii.push_back(static_cast<char>(unit));
    }
    // Some producers write fractions where whole twips are meant.
    double value = 0;
    // Testing the end pointer rejects trailing characters. The limit of 1e15 keeps the cast to
    // int64_t in range, since converting a double that does not fit is undefined.
    auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value) || std::fabs(value) > 1e15)
        return false;
    *out = static_cast<int64_t>(value);
    return true;
}

// Reads six hex digits as red, green, blue and appends a full alpha byte: "FF8000" gives
// 0xFF8000FF. Success is told by ok, not by the value, and a word such as "auto" fails on its
// length.
uint32_t ParsePropertyColor(std::u16string_view text, bool* ok)
{
    *ok = false;
    if (text.size() != 6)
        return 0;
    uint32_t value = 0;
    for (char16_t unit : text) {
        int digit = unit >= u'0' && unit <= u'9' ? unit - u'0'
            : unit >= u'a' && unit <= u'f'       ? unit - u'a' + 10
            : unit >= u'A' && unit <= u'F'       ? unit - u'A' + 10
                                                 : -1;
        if (digit < 0)
            return 0;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    *ok = true;
    return value << 8 | 0xFF;
}

double PropertyTwips(int64_t twips)
{
    return static_cast<double>(twips) / 1440.0;
}

// The index of text in names, or fallback when it is missing or not one
// of them.
int32_t FrameWord(
    const RefPtr<String>& text, std::initializer_list<std::u16string_view> names, int32_t first, int32_t fallback)
{
    if (!text)
        return fallback;
    // The result is a position, so the order of the names at the call is the model's numbering.
    // With first = 1, as for the alignments, "center" in third place gives 3 and 0 is left to mean
    // no alignment.
    int32_t at = first;
    for (std::u16string_view name : names) {
        if (text->View() == name)
            return at;
        ++at;
    }
    return fallback;
}

// A frame's paragraph ("w:framePr"): its lengths are signed 16-bit twips.
Ref<DocumentTextFrameProperties> ReadTextFrame(const XMLNamespaceScope& scope, const XMLTag& framePr)
{
    Ref<DocumentTextFrameProperties> frame = DocumentTextFrameProperties::Create();
    auto word = [&](std::u16string_view local) { return DOCXPropertyReader::GetAttribute(scope, framePr, local); };
    // Keeps the low 16 bits and reads them as signed, so 65535 counts as -1 twip and -720 stays
    // -720, or -0.5 inch. A missing or unreadable attribute returns false and leaves the frame's
    // own default in place.
    auto twips = [&](std::u16string_view local, double* inches) {
        int64_t number = 0;
        if (!DOCXPropertyReader::GetNumber(scope, framePr, local, &number))
            return false;
        *inches = static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(number & 0xFFFF))) / 1440.0;
        return true;
    };
    int64_t number = 0;
    frame->SetAnchorLock(DOCXPropertyReader::GetNumber(scope, framePr, u"anchorLock", &number) && number == 1);
    frame->SetDropCapType(
        FrameWord(word(u"dropCap"), { u"drop", u"margin", u"none" }, 0, DocumentTextFrameProperties::kDropCapNone));
    frame->SetHAnchor(
        FrameWord(word(u"hAnchor"), { u"margin", u"page", u"text" }, 0, DocumentTextFrameProperties::kAnchorPage));
    frame->SetVAnchor(
        FrameWord(word(u"vAnchor"), { u"margin", u"page", u"text" }, 0, DocumentTextFrameProperties::kAnchorPage));
    frame->SetHeightRuleType(
        FrameWord(word(u"hRule"), { u"atLeast", u"auto", u"exact" }, 0, DocumentTextFrameProperties::kHeightAuto));
    frame->SetWrapType(
        FrameWord(word(u"wrap"), { u"around", u"auto", u"none", u"notBeside", u"through", u"tight" }, 0, 0));
    frame->SetXAlign(FrameWord(word(u"xAlign"), { u"left", u"right", u"center", u"inside", u"outside" }, 1, 0));
    frame->SetYAlign(
        FrameWord(word(u"yAlign"), { u"top", u"bottom", u"center", u"inside", u"outside", u"inline" }, 1, 0));
    double inches = 0;
    if (twips(u"h", &inches))
        frame->SetHeight(inches);
    if (twips(u"hSpace", &inches))
        frame->SetHSpace(inches);
    if (twips(u"vSpace", &inches))
        frame->SetVSpace(inches);
    if (twips(u"x", &inches))
        frame->SetX(inches);
    if (twips(u"y", &inches))
        frame->SetY(inches);
    if (twips(u"w", &inches)) {
        // The flag tells a width that was given from one that was not, which the number alone
        // could not do for a given width of 0.
        frame->SetHasWidth(true);
        frame->SetWidth(inches);
    }
    // The range test comes before the narrowing cast, so a count that does not fit in 32 bits is
    // ignored and not cut down to another number.
    if (DOCXPropertyReader::GetNumber(scope, framePr, u"lines", &number) && number >= INT32_MIN && number <= INT32_MAX)
        frame->SetLines(static_cast<int32_t>(number));
    return frame;
}

// A paragraph's border lines; a side named twice keeps its last line.
void ReadParagraphBorders(XMLNamespaceScope& scope, XMLTag& pBdr, BorderInfo& borders)
{
    struct SideName {
        std::u16string_view name;
        uint32_t side;
    };
    // "start" shares a side with "left" and "end" with "right", so when both spellings occur the
    // later one replaces the earlier.
    static constexpr SideName kSides[] = { { u"top", BorderInfo::kTop }, { u"bottom", BorderInfo::kBottom },
        { u"left", BorderInfo::kLeft }, { u"start", BorderInfo::kLeft }, { u"right", BorderInfo::kRight },
        { u"end", BorderInfo::kRight }, { u"between", BorderInfo::kBetween }, { u"bar", BorderInfo::kBar } };
    scope.Enter(pBdr);
    for (uint32_t i = 0, count = pBdr.GetSubTagCount(); i < count; ++i) {
        XMLTag* line = pBdr.GetSubTag(i);
        if (!line || !OpenXMLNamespaces::IsNamespace(scope.NamespaceOf(*line), kPropertyW))
            continue;
        const std::u16string_view local = XMLNamespaceScope::LocalName(line->NameView());
        for (const SideName& side : kSides)
            if (local == side.name)
                borders.SetLine(side.side, DOCXTableReader::ReadBorderLine(scope, *line, &borders));
    }
    scope.Leave();
}

// A paragraph's tab stops: the inherited ones, then its own (kind, leader
// and position in twips) added; a cleared stop removes the inherited stop
// there and is kept as a marker.
void ReadTabStops(XMLNamespaceScope& scope, XMLTag& tabs, TabInfo& info)
{
    // A hostile list is not kept whole.
    constexpr uint32_t kMaxTabStops = 256;
    // Runs only while the style has no stops of its own. Its own list hides the parent's once it
    // exists, so the inherited stops are copied in first; on a later call the list is already
    // there and is not filled again.
    if (!info.GetTabStops()) {
        TabInfo* inherited = info.GetParentTabInfo();
        std::vector<Ref<TabStop1>> copies;
        for (uint32_t i = 0, n = inherited ? inherited->GetTabStopCount() : 0; i < n && i < kMaxTabStops; ++i)
            if (TabStop1* stop = inherited->GetTabStop(i))
                copies.push_back(stop->Clone());
        // The inherited stops are cloned before this call creates the style's list, so they are
        // gathered while the style still has none. Being clones, they can be dropped below without
        // touching the parent's stops.
        info.GetOrCreateTabStops();
        for (Ref<TabStop1>& copy : copies)
            info.DoAddTabStop(std::move(copy));
    }
    scope.Enter(tabs);
    uint32_t kept = 0;
    for (uint32_t i = 0, count = tabs.GetSubTagCount(); i < count && kept < kMaxTabStops; ++i) {
        XMLTag* tab = tabs.GetSubTag(i);
        if (!tab || !OpenXMLNamespaces::IsNamespace(scope.NamespaceOf(*tab), kPropertyW)
            || XMLNamespaceScope::LocalName(tab->NameView()) != u"tab")
            continue;
        int64_t position = 0;
        // Positions beyond 22 inches either way (31680 / 1440) are skipped, as is a stop without a
        // readable position.
        if (!DOCXPropertyReader::GetNumber(scope, *tab, u"pos", &position) || position < -31680 || position > 31680)
            continue;
        RefPtr<String> kindText = DOCXPropertyReader::GetAttribute(scope, *tab, u"val");
        RefPtr<String> leaderText = DOCXPropertyReader::GetAttribute(scope, *tab, u"leader");
        const std::u16string_view kind = kindText ? kindText->View() : std::u16string_view(u"left");
        const std::u16string_view leader = leaderText ? leaderText->View() : std::u16string_view();
        const double inches = PropertyTwips(position);
        // Counts cleared stops as well as added ones, so the limit bounds the entries handled
        // here, apart from the inherited copies.
        ++kept;
        const TabInfo::Stops& own = *info.GetTabStops();
        // Removes whatever stands at this position before the new entry goes in, so a repeated
        // position keeps its last stop. Going backwards keeps the remaining indices valid after a
        // deletion. Neighbouring twips are about 0.0007 inch apart, so the tolerance only absorbs
        // rounding.
        for (size_t at = own.size(); at-- > 0;)
            if (std::fabs(own[at]->GetPosition() - inches) < 1e-6)
                info.DeleteTabStop_(static_cast<uint32_t>(at));
        if (kind == u"clear") {
            info.AddIgnoreTabStop_(inches);
            continue;
        }
        // A kind that is not listed, or none at all, becomes 0, the same as a left stop.
        const int32_t type = kind == u"center"   ? 1
            : kind == u"right" || kind == u"end" ? 2
            : kind == u"decimal"                 ? 3
            : kind == u"bar"                     ? 4
                                                 : 0;
        const int32_t dots = leader == u"dot" || leader == u"middleDot" ? 1
            : leader == u"hyphen"                                       ? 2
            : leader == u"underscore" || leader == u"heavy"             ? 3
                                                                        : 0;
        info.AddTabStop_(inches, type, dots);
    }
    scope.Leave();
}

} // namespace

// Looks for the attribute in the word-processing namespace first and then for one without a
// prefix. Null means the attribute is absent, which callers treat differently from a value that is
// present but empty or unreadable.
RefPtr<String> DOCXPropertyReader::GetAttribute(
    const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local)
{
    XMLAttribute* attribute = scope.FindAttribute(tag, kPropertyW, local);
    if (!attribute) {
        // Bare attributes under a default namespace.
        for (uint32_t i = 0, count = tag.GetAttributeCount(); i < count && !attribute; ++i) {
            XMLAttribute* candidate = tag.GetAttribute(i);
            if (candidate && scope.AttributeNameIs(tag, *candidate, u"", local))
                attribute = candidate;
        }
    }
    if (!attribute)
        return nullptr;
    return attribute->GetUnquotedValue(true);
}

// An element without a value means on: "w:b" alone makes text bold. An explicit value can switch
// off what a parent style turned on, so the caller stores the false result too.
bool DOCXPropertyReader::GetToggle(const XMLNamespaceScope& scope, const XMLTag& tag)
{
    RefPtr<String> value = GetAttribute(scope, tag, u"val");
    if (!value)
        return true;
    return IsOn(value->View());
}

// False covers both a missing attribute and an unreadable one, and out then keeps its old value.
// Callers can therefore chain two names with "or" and use the number of the first that reads.
bool DOCXPropertyReader::GetNumber(
    const XMLNamespaceScope& scope, const XMLTag& tag, std::u16string_view local, int64_t* out)
{
    RefPtr<String> value = GetAttribute(scope, tag, local);
    return value && ParsePropertyNumber(value->View(), out);
}

// Adds up the grid columns a row leaves free before its first cell and after its last. Each count
// is capped at 64 and counts below 1 are ignored, so the sum is at most 128: gridBefore 2 with
// gridAfter 100 gives 66.
uint64_t DOCXPropertyReader::SkippedGridColumns(XMLNamespaceScope& scope, XMLTag& trPr)
{
    uint64_t skipped = 0;
    scope.Enter(trPr);
    for (std::u16string_view name : { std::u16string_view(u"gridBefore"), std::u16string_view(u"gridAfter") }) {
        int64_t count = 0;
        if (XMLTag* tag = scope.FindSubTag(trPr, OpenXMLNamespaces::kWordprocessingML, name);
            tag && GetNumber(scope, *tag, u"val", &count) && count > 0)
            skipped += static_cast<uint64_t>(std::min<int64_t>(count, 64));
    }
    scope.Leave();
    return skipped;
}

// Applies the run elements in document order, so when two set the same property the later one
// stays. A null styles map means that a character style reference is ignored, as for the document
// defaults.
void DOCXPropertyReader::ReadRunProperties(
    XMLNamespaceScope& scope, XMLTag& rPr, CharacterStyle& style, const StyleMap* styles)
{
    scope.Enter(rPr);
    for (uint32_t i = 0, count = rPr.GetSubTagCount(); i < count; ++i) {
        XMLTag& item = *rPr.GetSubTag(i);
        // Elements from extension namespaces can share a local name with a word-processing one, so
        // the namespace is checked before the name is compared.
        if (!OpenXMLNamespaces::IsNamespace(scope.NamespaceOf(item), kPropertyW))
            continue;
        std::u16string_view name = XMLNamespaceScope::LocalName(item.NameView());
        int64_t number = 0;
        if (name == u"b")
            style.SetBold_(GetToggle(scope, item));
        else if (name == u"i")
            style.SetItalic_(GetToggle(scope, item));
        else if (name == u"vanish")
            style.SetHidden_(GetToggle(scope, item));
        else if (name == u"caps")
            style.SetAllCaps_(GetToggle(scope, item));
        else if (name == u"smallCaps")
            style.SetSmallCaps_(GetToggle(scope, item));
        else if (name == u"strike")
            style.SetStrikethroughStyle_(GetToggle(scope, item) ? 1 : 0);
        else if (name == u"dstrike")
            style.SetStrikethroughStyle_(GetToggle(scope, item) ? 2 : 0);
        else if (name == u"u") {
            RefPtr<String> value = GetAttribute(scope, item, u"val");
            style.SetUnderlineStyle_(DOCXHelper::DocumentUnderlineStyleFromUnderlineString(value.get()));
        } else if (name == u"highlight") {
            RefPtr<String> value = GetAttribute(scope, item, u"val");
            uint32_t rgba = 0;
            // "none" takes away a highlight the style gives.
            style.SetHighlightColor_(DOCXHelper::ColorFromHighlightName(value.get(), &rgba) ? rgba : 0xFFFFFF00u);
        } else if (name == u"vertAlign") {
            RefPtr<String> value = GetAttribute(scope, item, u"val");
            std::u16string_view text = value ? value->View() : std::u16string_view();
            style.SetSuperSubscriptStyle_(text == u"superscript" ? 1 : text == u"subscript" ? 2 : 0);
        } else if (name == u"sz") {
            // Sizes are in half-points: 24 gives 12 points, and the largest size taken, 3276,
            // gives 1638. A size of zero or less, or one above the limit, leaves the inherited
            // size.
            if (GetNumber(scope, item, u"val", &number) && number > 0 && number <= 3276)
                style.SetFontSize_(static_cast<double>(number) / 2.0, 1);
        } else if (name == u"kern") {
            // Half-points: kerning from that size up; 0 turns it off.
            if (GetNumber(scope, item, u"val", &number) && number >= 0 && number <= 3276)
                style.SetKernMinimumSize_(static_cast<double>(number) / 2.0);
        } else if (name == u"color") {
            RefPtr<String> value = GetAttribute(scope, item, u"val");
            bool ok = false;
            // Text that is not a six-digit colour, "auto" among it, sets nothing, so the inherited
            // colour stays.
            uint32_t rgba = value ? ParsePropertyColor(value->View(), &ok) : 0;
            if (ok)
                style.SetTextColor_(rgba);
        } else if (name == u"rFonts") {
            // An explicit face name wins over a theme reference, and within each kind the ascii
            // attribute wins over hAnsi.
            RefPtr<String> font = GetAttribute(scope, item, u"ascii");
            if (!font)
                font = GetAttribute(scope, item, u"hAnsi");
            if (font && !font->IsEmpty()) {
                style.SetFontName_(font.get());
            } else {
                // Without a name of its own the run takes the theme's face.
                RefPtr<String> theme = GetAttribute(scope, item, u"asciiTheme");
                if (!theme)
                    theme = GetAttribute(scope, item, u"hAnsiTheme");
                if (theme && theme->View().starts_with(u"minor"))
                    style.SetUseThemeBodyFont_(true);
                else if (theme && theme->View().starts_with(u"major"))
                    style.SetUseThemeHeadingFont_(true);
            }
        } else if (name == u"rStyle" && styles) {
            RefPtr<String> id = GetAttribute(scope, item, u"val");
            if (id) {
                // An id missing from the map is passed over and the run keeps the parent it had.
                auto found = styles->find(std::u16string(id->View()));
                if (found != styles->end())
                    style.SetParentNamedStyle(found->second);
            }
        }
    }
    scope.Leave();
}

// Without a rule the line value is a multiple in 240ths of a line, so 360 gives 1.5 lines. With
// "exact" or "atLeast" it is in twentieths of a point, so 240 gives 12 points, and the flag tells
// the exact height from the minimum.
void DOCXPropertyReader::ReadLineSpacing(
    const XMLNamespaceScope& scope, const XMLTag& spacing, ParagraphStyleBase& style)
{
    int64_t line = 0;
    // A missing, zero, negative or oversized value leaves the inherited spacing alone, even when a
    // rule is given.
    if (!GetNumber(scope, spacing, u"line", &line) || line <= 0 || line > 0x7FFF * 20)
        return;
    RefPtr<String> rule = GetAttribute(scope, spacing, u"lineRule");
    std::u16string_view text = rule ? rule->View() : std::u16string_view(u"auto");
    if (text == u"exact" || text == u"atLeast")
        style.GetLineSpacingForWriting()->SetLineSpacingPointSize_(static_cast<double>(line) / 20.0, text == u"exact");
    else
        style.GetLineSpacingForWriting()->SetLineSpacingMultiplier_(static_cast<double>(line) / 240.0, 0);
}

// Applies the paragraph elements in document order. Null maps switch off what depends on them:
// without styles a paragraph style reference is ignored, without lists the numbering is.
void DOCXPropertyReader::ReadParagraphProperties(XMLNamespaceScope& scope, XMLTag& pPr, ParagraphStyleBase& style,
    const StyleMap* styles, const DOCXListReader::ListMap* lists)
{
    // Null for a style that is not a DocumentParagraphStyle. The elements only that class can
    // hold, such as keepNext, frames and shading, are then skipped, while alignment, indents,
    // spacing and tabs still apply.
    auto* documentStyle = dynamic_cast<DocumentParagraphStyle*>(&style);
    scope.Enter(pPr);
    for (uint32_t i = 0, count = pPr.GetSubTagCount(); i < count; ++i) {
        XMLTag& item = *pPr.GetSubTag(i);
        if (!OpenXMLNamespaces::IsNamespace(scope.NamespaceOf(item), kPropertyW))
            continue;
        std::u16string_view name = XMLNamespaceScope::LocalName(item.NameView());
        int64_t number = 0;
        if (name == u"jc") {
            RefPtr<String> value = GetAttribute(scope, item, u"val");
            // A missing or unknown alignment word matches no case below, so the inherited
            // alignment stays.
            std::u16string_view text = value ? value->View() : std::u16string_view();
            if (text == u"center")
                style.SetAlignment_(ParagraphStyleBase::kCentre);
            else if (text == u"right" || text == u"end")
                style.SetAlignment_(ParagraphStyleBase::kRight);
            else if (text == u"both" || text == u"justify")
                style.SetAlignment_(ParagraphStyleBase::kJustified);
            else if (text == u"distribute")
                style.SetAlignment_(ParagraphStyleBase::kDistributed);
            else if (text == u"left" || text == u"start")
                style.SetAlignment_(ParagraphStyleBase::kLeft);
        } else if (name == u"ind") {
            // "left" is preferred and "start" is read only when it gives no number; the right side
            // works the same way. Twips become inches here: 720 gives 0.5.
            if (GetNumber(scope, item, u"left", &number) || GetNumber(scope, item, u"start", &number))
                style.GetMarginInfoForWriting()->SetLeftMargin_(PropertyTwips(number));
            if (GetNumber(scope, item, u"right", &number) || GetNumber(scope, item, u"end", &number))
                style.GetMarginInfoForWriting()->SetRightMargin_(PropertyTwips(number));
            // A hanging indent wins over a first-line one.
            if (GetNumber(scope, item, u"hanging", &number))
                style.SetFirstLineOffset_(-PropertyTwips(number));
            else if (GetNumber(scope, item, u"firstLine", &number))
                style.SetFirstLineOffset_(PropertyTwips(number));
        } else if (name == u"spacing") {
            if (GetNumber(scope, item, u"before", &number))
                style.GetMarginInfoForWriting()->SetTopMargin_(PropertyTwips(number));
            if (GetNumber(scope, item, u"after", &number))
                style.GetMarginInfoForWriting()->SetBottomMargin_(PropertyTwips(number));
            ReadLineSpacing(scope, item, style);
        } else if (name == u"keepNext" && documentStyle) {
            documentStyle->SetKeepNext_(GetToggle(scope, item));
        } else if (name == u"pageBreakBefore" && documentStyle) {
            documentStyle->SetPageBreakBefore_(GetToggle(scope, item));
        } else if (name == u"widowControl" && documentStyle) {
            documentStyle->SetWidowControl_(GetToggle(scope, item));
        } else if (name == u"contextualSpacing" && documentStyle) {
            documentStyle->SetNoSpaceWhenAdjacentSameStyle_(GetToggle(scope, item));
        } else if (name == u"numPr" && lists) {
            // The numbering element is entered so its children resolve under its own namespace
            // declarations; it is left again at the end of this branch.
            scope.Enter(item);
            XMLTag* numId = scope.FindSubTag(item, kPropertyW, u"numId");
            XMLTag* ilvl = scope.FindSubTag(item, kPropertyW, u"ilvl");
            RefPtr<String> id = numId ? GetAttribute(scope, *numId, u"val") : nullptr;
            if (id) {
                auto found = lists->find(std::u16string(id->View()));
                auto* info = static_cast<DocumentListInfo*>(style.GetListInfoForWriting());
                // An id with no list behind it turns the list off, and does not just leave things
                // as they were. In the format, a numId of 0 is how a paragraph drops the numbering
                // its style gives it.
                if (found == lists->end()) {
                    info->SetList_(false);
                } else {
                    info->SetList_(true);
                    // The list counts as bulleted or numbered by its first level, even when this
                    // paragraph sits at a deeper one. A first level that is missing counts as
                    // numbered.
                    ListLevelStyleBase* first = found->second->GetListLevelStyleAt(0);
                    info->SetListStyle_(first && first->GetListStyle() == ListLevelStyleBase::kListStyleBulleted
                            ? ListLevelStyleBase::kListStyleBulleted
                            : ListLevelStyleBase::kListStyleNumbered);
                    info->SetListLevelGroup_(found->second.get(), true);
                }
            }
            // Levels run from 0 to 8. With a numId, a missing or out-of-range level becomes 0, so
            // no inherited level lingers on the new list; without one, only a readable level
            // changes anything.
            if (ilvl && GetNumber(scope, *ilvl, u"val", &number) && number >= 0 && number <= 8)
                style.SetListIndentLevel_(static_cast<uint32_t>(number));
            else if (id)
                style.SetListIndentLevel_(0);
            scope.Leave();
        } else if (name == u"tabs") {
            ReadTabStops(scope, item, *style.GetTabInfoForWriting());
        } else if (name == u"pBdr") {
            ReadParagraphBorders(scope, item, *style.GetBorderInfoForWriting());
        } else if (name == u"framePr" && documentStyle) {
            documentStyle->SetTextFrameProperties_(ReadTextFrame(scope, item));
        } else if (name == u"shd" && documentStyle) {
            documentStyle->SetBackgroundShading_(DOCXTableReader::ReadShading(scope, item));
        } else if (name == u"pStyle" && styles) {
            RefPtr<String> id = GetAttribute(scope, item, u"val");
            if (id) {
                auto found = styles->find(std::u16string(id->View()));
                if (found != styles->end())
                    style.SetParentNamedStyle(found->second);
            }
        }
    }
    scope.Leave();
}

// Each side is -1 when the attribute is absent, otherwise 0 or 1. The third value matters because
// an explicit off must override a parent style, while silence must not.
DOCXPropertyReader::AutoSpacing DOCXPropertyReader::ReadAutoSpacing(XMLNamespaceScope& scope, XMLTag& pPr)
{
    AutoSpacing sides { -1, -1 };
    scope.Enter(pPr);
    if (XMLTag* spacing = scope.FindSubTag(pPr, kPropertyW, u"spacing")) {
        auto side = [&](std::u16string_view name) -> int8_t {
            RefPtr<String> value = GetAttribute(scope, *spacing, name);
            return value ? IsOn(value->View()) : -1;
        };
        sides = { side(u"beforeAutospacing"), side(u"afterAutospacing") };
    }
    scope.Leave();
    return sides;
}

void DOCXPropertyReader::ReadStyles(DOCXDocument& package, Document1& document, StyleMap& map,
    const DOCXListReader::ListMap* lists, NamedStyle** defaultParagraph, AutoSpacingMap* autoSpacing)
{
    // Text sized nowhere is 10 pt: the document's defaults start there, and
    // a size in their run properties replaces it.
    Ref<CharacterStyle> characters = CharacterStyle::Create();
    characters->SetFontSize_(10, 1);
    document.SetDefaultCharacterStyle(characters.get());
    XMLDocument* tree = package.GetStylesXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    // With no styles part the document keeps the 10 point default set above and the map stays
    // empty.
    if (!root)
        return;
    XMLNamespaceScope scope;
    scope.Enter(*root);
    // Defaults first: every style resolves down to them.
    if (XMLTag* defaults = scope.FindSubTag(*root, kPropertyW, u"docDefaults")) {
        scope.Enter(*defaults);
        if (XMLTag* runDefault = scope.FindSubTag(*defaults, kPropertyW, u"rPrDefault")) {
            scope.Enter(*runDefault);
            if (XMLTag* rPr = scope.FindSubTag(*runDefault, kPropertyW, u"rPr"))
                ReadRunProperties(scope, *rPr, *characters, nullptr);
            scope.Leave();
        }
        if (XMLTag* paragraphDefault = scope.FindSubTag(*defaults, kPropertyW, u"pPrDefault")) {
            scope.Enter(*paragraphDefault);
            if (XMLTag* pPr = scope.FindSubTag(*paragraphDefault, kPropertyW, u"pPr")) {
                // The default paragraph style is made only when its properties exist. Like the run
                // defaults it is read without a style map, which has nothing to offer yet as the
                // named styles come later.
                Ref<DocumentParagraphStyle> style = DocumentParagraphStyle::Create();
                ReadParagraphProperties(scope, *pPr, *style, nullptr);
                document.SetDefaultParagraphStyle(style.get());
            }
            scope.Leave();
        }
        scope.Leave();
    }
    struct Pending {
        XMLTag* tag;
        NamedStyle* style;
    };
    // The first pass creates the styles and fills the map, the second reads their contents. The
    // tags are borrowed from the styles tree, which has to stay as it is until the second pass
    // ends.
    std::vector<Pending> pending;
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        XMLTag& tag = *root->GetSubTag(i);
        if (!DOCXNameIsW(scope, tag, u"style"))
            continue;
        RefPtr<String> id = GetAttribute(scope, tag, u"styleId");
        // The first of two styles with one id is the one found.
        if (!id || map.count(std::u16string(id->View())))
            continue;
        RefPtr<String> typeName = GetAttribute(scope, tag, u"type");
        // A style without a type, or with one not listed here, is taken as a paragraph style.
        std::u16string_view typeText = typeName ? typeName->View() : std::u16string_view(u"paragraph");
        int32_t type = typeText == u"character" ? NamedStyle::kCharacter
            : typeText == u"table"              ? NamedStyle::kTable
            : typeText == u"numbering"          ? NamedStyle::kNumbering
                                                : NamedStyle::kParagraph;
        scope.Enter(tag);
        RefPtr<String> name;
        if (XMLTag* nameTag = scope.FindSubTag(tag, kPropertyW, u"name"))
            name = GetAttribute(scope, *nameTag, u"val");
        scope.Leave();
        // The model gets the style's display name, or its id when it has none. The map is keyed by
        // the id, because that is what basedOn, next, rStyle and pStyle refer to.
        NamedStyle* style = document.AddNamedStyle(name ? *name : *id, type);
        map.emplace(std::u16string(id->View()), style);
        // The first paragraph style flagged as default is kept and later ones do not replace it.
        // Default flags on character or table styles are ignored, and a caller that passes null
        // skips the search.
        if (defaultParagraph && !*defaultParagraph && type == NamedStyle::kParagraph) {
            RefPtr<String> flag = GetAttribute(scope, tag, u"default");
            if (flag && IsOn(flag->View()))
                *defaultParagraph = style;
        }
        pending.push_back({ &tag, style });
    }
    // Based-on and next links once every style exists: a style may name one
    // that comes later.
    for (const Pending& entry : pending) {
        XMLTag& tag = *entry.tag;
        scope.Enter(tag);
        // Resolves a link element to its style. An absent element, one without a value and an id
        // not in the map all give null, and the link is then not set.
        auto find = [&](std::u16string_view local) -> NamedStyle* {
            XMLTag* link = scope.FindSubTag(tag, kPropertyW, local);
            RefPtr<String> id = link ? GetAttribute(scope, *link, u"val") : nullptr;
            if (!id)
                return nullptr;
            auto found = map.find(std::u16string(id->View()));
            return found == map.end() ? nullptr : found->second;
        };
        if (NamedStyle* basedOn = find(u"basedOn"))
            entry.style->SetBasedOnStyle(basedOn); // refuses a link that would close a loop
        if (NamedStyle* next = find(u"next"))
            entry.style->SetNextParagraphStyle(next);
        // A kind holds only the parts the model gives it (a character style
        // no paragraph part, a numbering style neither); the rest stays in
        // the XML unread.
        CharacterStyle* character = entry.style->GetCharacterStyle();
        if (XMLTag* rPr = character ? scope.FindSubTag(tag, kPropertyW, u"rPr") : nullptr)
            ReadRunProperties(scope, *rPr, *character, &map);
        // The style map is withheld here, so a paragraph style reference inside the style's own
        // properties cannot replace the parent set from basedOn. The lists are passed on, so a
        // style can carry numbering.
        DocumentParagraphStyle* paragraph = entry.style->GetParagraphStyle();
        if (XMLTag* pPr = paragraph ? scope.FindSubTag(tag, kPropertyW, u"pPr") : nullptr)
            ReadParagraphProperties(scope, *pPr, *paragraph, nullptr, lists);
        if (XMLTag* pPr = autoSpacing ? scope.FindSubTag(tag, kPropertyW, u"pPr") : nullptr)
            autoSpacing->emplace(entry.style, ReadAutoSpacing(scope, *pPr));
        scope.Leave();
        // Table styles get this extra step after their run and paragraph parts, with the completed
        // map, so a reference to any style of the document can be found.
        if (entry.style->GetStyleType() == NamedStyle::kTable)
            DOCXTableReader::ReadTableStyle(scope, tag, *entry.style, map, lists);
    }
    scope.Leave();
}

} // namespace kelmo

/*
 * Draws a paragraph's shading, highlights, underlines, strikethroughs and tab leaders, line by
 * line. For a line it finds a starting object by a halving search, walks the objects from there
 * into a list of records clipped to the line, and looks up leaders for the records that hold tabs.
 * Neighbouring records with matching descriptors then form groups, which the drawing methods turn
 * into targets. Indices in records count from the frame's start, as the line's string ranges do.
 * Leader types are set before trailing white space is cut, since tab leaders use the uncut list.
 */
#include "App/Classes/PageView/CharacterDecorationStrategy.h"

#include "App/Classes/PageLayout/BackgroundShadingHelper.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextLine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace kelmo {

namespace {

// Fields nest; deeper ones are not walked.
constexpr uint32_t kMaxFieldDepth = 32;

// Counts the no-break space (0xA0) and the line and paragraph separators as white too. The 0 that
// CharacterAt gives outside a run's text is not white space, so trimming stops there.
bool IsWhiteSpace(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == 0x0B || unit == 0x0C
        || unit == 0x85 || unit == 0xA0 || unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028
        || unit == 0x2029 || unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

uint32_t FrameStart(const ParagraphFrame& frame)
{
    const DocumentPosition* start = frame.startPosition();
    return start ? static_cast<uint32_t>(std::max<int64_t>(0, start->GetGlyphOffset())) : 0;
}

// The run's character at a frame-relative index; 0 outside its text.
char16_t CharacterAt(const LineDecoration& record, int64_t index, const ParagraphFrame& frame)
{
    if (!record.object || !record.object->GetText_())
        return 0;
    // Turns the frame-relative index into one within the run: in a frame starting at glyph 100,
    // index 25 of a run at glyph 120 is its character 5. The sum is signed, so an index before the
    // run comes out negative and gives 0.
    const int64_t local = index + FrameStart(frame) - static_cast<int64_t>(record.object->GetGlyphOffset());
    std::u16string_view text = record.object->GetText_()->View();
    return local >= 0 && local < static_cast<int64_t>(text.size()) ? text[static_cast<size_t>(local)] : 0;
}

bool UpdateField(std::vector<LineDecoration>& list, Quv_Field& field, const ParagraphFrame& frame, int64_t from,
    int64_t until, uint32_t depth);

// Adds a record for the part of a run that lies between from and until, the end excluded. The
// result steers the walk: true means go on, while false from a run means that it starts after the
// line, so the following objects are not looked at. This relies on objects standing in glyph
// order.
bool UpdateObject(std::vector<LineDecoration>& list, BaseChildObject1& object, const ParagraphFrame& frame,
    int64_t from, int64_t until, uint32_t depth)
{
    switch (object.GetKind()) {
    case NodeKind::Field:
        return UpdateField(list, static_cast<Quv_Field&>(object), frame, from, until, depth + 1);
    case NodeKind::TextRun: {
        const int64_t runStart = CharacterDecorationStrategy::textRunStartPositionFromParagraph(object, frame);
        const int64_t runEnd = CharacterDecorationStrategy::textRunEndPositionFromParagraph(object, frame);
        if (from >= runEnd)
            return true;
        if (until < runStart)
            return false;
        auto& run = static_cast<TextRunBase&>(object);
        const int64_t location = std::max(from, runStart);
        // A line from 10 to 20 and a run from 15 to 30 give location 15 and length 5. A run
        // starting exactly at until passes the test above and gets a record of length 0, which
        // truncateTrailingWhiteSpaceFromTextRuns later drops from the end.
        const int64_t length = std::min(until, runEnd) - location;
        list.push_back({ &run, static_cast<uint32_t>(std::max<int64_t>(0, location)),
            static_cast<uint32_t>(std::max<int64_t>(0, length)), run.GetCharacterStyleEx(true), 0 });
        return true;
    }
    case NodeKind::Paragraph:
        return CharacterDecorationStrategy::updateDecorations(list, object, frame, from, until, 0);
    default:
        return true;
    }
}

// A field adds the records of its content. Missing content, or nesting beyond kMaxFieldDepth,
// returns true, so only this field is passed over; false from a child is handed up and ends the
// walk.
bool UpdateField(std::vector<LineDecoration>& list, Quv_Field& field, const ParagraphFrame& frame, int64_t from,
    int64_t until, uint32_t depth)
{
    BaseChildObject1* content = field.GetFieldContent();
    if (!content || depth > kMaxFieldDepth)
        return true;
    for (uint32_t i = 0; i < content->GetObjectCount(); ++i)
        if (BaseChildObject1* child = content->GetObjectEx(i))
            if (!UpdateObject(list, *child, frame, from, until, depth))
                return false;
    return true;
}

// Groups adjacent records: a record without the decoration ends the
// group; one that does not match the group's first starts a new one.
template <typename Make, typename On, typename Match>
CharacterDecorationStrategy::Groups Group(const std::vector<LineDecoration>& list, Make make, On on, Match match)
{
    CharacterDecorationStrategy::Groups groups;
    bool open = false;
    decltype(make(list.front())) reference {};
    for (size_t i = 0; i < list.size(); ++i) {
        const auto descriptor = make(list[i]);
        if (!on(descriptor)) {
            open = false;
            continue;
        }
        // Comparing with the group's first record and not its neighbour keeps small differences
        // from adding up: strikethrough sizes 11.00, 11.06 and 11.12 split before the third, which
        // is 0.12 from the first.
        if (open && match(reference, descriptor)) {
            groups.back().second = i;
            continue;
        }
        // A group is a pair of list positions, both included: records on, on, off, on give {0, 1}
        // and {3, 3} when the first two match.
        groups.push_back({ i, i });
        open = true;
        reference = descriptor;
    }
    return groups;
}

} // namespace

// Halves the limit depth times, rounding up and never going below 1: a limit of 10 gives 5, 3, 2,
// 1 for depths 1 to 4. Depth 0 counts as 1, and the 64-bit sum keeps the largest limit from
// wrapping.
uint32_t stepSizeForBinaryChop(uint32_t limit, uint32_t depth)
{
    depth = std::max(depth, 1u);
    for (uint32_t i = 0; i < depth && limit > 1; ++i)
        limit = static_cast<uint32_t>((uint64_t(limit) + 1) / 2);
    return std::max(limit, 1u);
}

uint32_t initialBinaryChopPosition(uint32_t limit)
{
    return limit < 2 ? 0 : stepSizeForBinaryChop(limit, 1);
}

// Moves one step left for a negative direction, otherwise right, and stays within 0 to limit - 1.
// From index 5 of 10 at depth 1 the step is 5: left gives 0, right would give 10 and is cut to 9.
uint32_t nextIndexAfterBinaryChop(uint32_t index, uint32_t limit, uint32_t depth, int32_t direction)
{
    const uint32_t step = stepSizeForBinaryChop(limit, depth);
    if (direction < 0)
        return index < step ? 0 : index - step;
    return uint64_t(index) + step < limit ? index + step : (limit ? limit - 1 : 0);
}

std::unique_ptr<CharacterDecorationStrategy> CharacterDecorationStrategy::initWithTextUnitMetricsProtocol(
    const TextUnitMetricsProtocol& provider)
{
    return std::unique_ptr<CharacterDecorationStrategy>(new CharacterDecorationStrategy(provider));
}

// Negative when the object begins in an earlier frame: an object at glyph 80 in a frame starting
// at 100 gives -20. UpdateObject needs the signed value to clip such a run to the line.
int64_t CharacterDecorationStrategy::textRunStartPositionFromParagraph(
    const BaseChildObject1& object, const ParagraphFrame& frame)
{
    return static_cast<int64_t>(const_cast<BaseChildObject1&>(object).GetGlyphOffset()) - FrameStart(frame);
}

int64_t CharacterDecorationStrategy::textRunEndPositionFromParagraph(
    const BaseChildObject1& object, const ParagraphFrame& frame)
{
    return textRunStartPositionFromParagraph(object, frame) + const_cast<BaseChildObject1&>(object).GetGlyphLength();
}

// Compares the object's range with the location for the search: -1 if the object lies before it, 1
// if after, 0 to stop here. A missing object also gives 0. The caller negates the result to get
// the direction to move.
int32_t CharacterDecorationStrategy::isParagraph(
    BaseChildObject1& paragraph, uint32_t index, uint32_t limit, const ParagraphFrame& frame, uint32_t location)
{
    BaseChildObject1* object = paragraph.GetObjectEx(index);
    if (!object)
        return 0;
    // Unsigned, as the search compares: an object starting in an earlier
    // frame sorts after every location and moves the search left.
    const uint64_t runStart = static_cast<uint64_t>(textRunStartPositionFromParagraph(*object, frame));
    const uint64_t runEnd = static_cast<uint64_t>(textRunEndPositionFromParagraph(*object, frame));
    // The search cannot move beyond the first or last object, so a location before the one or
    // after the other is settled there.
    if ((index == 0 && location < runStart) || (index + 1 == limit && location >= runEnd))
        return 0;
    if (location >= runEnd)
        return -1;
    if (location < runStart)
        return 1;
    return 0;
}

// The number of halvings that brings the limit down to 1, plus two spare probes: 10 objects need
// 4, so 6 are allowed.
uint32_t CharacterDecorationStrategy::maximumChopProbes(uint32_t limit)
{
    uint32_t bits = 0;
    while (bits < 32 && (uint64_t(1) << bits) < limit)
        ++bits;
    return bits + 2;
}

// Gives the object index from which updateDecorations starts for a line. An index too far left
// costs only time, because runs ending before the line are skipped; one too far right would lose
// decorations. An empty or missing paragraph gives 0. probes, if passed, receives the indices
// visited.
uint32_t CharacterDecorationStrategy::bestStartingPointForParagraphObjectForLine(
    uint32_t lineLocation, const ParagraphFrame& frame, std::vector<uint32_t>* probes)
{
    const DocumentPosition* start = frame.startPosition();
    BaseChildObject1* paragraph = start ? start->GetParagraph() : nullptr;
    const uint32_t limit = paragraph ? paragraph->GetObjectCount() : 0;
    if (!limit)
        return 0;
    uint32_t index = initialBinaryChopPosition(limit);
    const uint32_t cap = maximumChopProbes(limit);
    for (uint32_t depth = 1; depth <= cap; ++depth) {
        if (probes)
            probes->push_back(index);
        const int32_t r = isParagraph(*paragraph, index, limit, frame, lineLocation);
        if (r == 0)
            return index;
        index = nextIndexAfterBinaryChop(index, limit, depth, -r);
    }
    // Gaps between the objects' ranges: the first object that does not lie
    // before the line.
    for (uint32_t i = 0; i < limit; ++i)
        if (BaseChildObject1* object = paragraph->GetObjectEx(i))
            if (textRunEndPositionFromParagraph(*object, frame) > static_cast<int64_t>(lineLocation))
                return i;
    return 0;
}

bool CharacterDecorationStrategy::updateDecorations(std::vector<LineDecoration>& list, BaseChildObject1& paragraph,
    const ParagraphFrame& frame, int64_t from, int64_t until, uint32_t start)
{
    const uint32_t count = paragraph.GetObjectCount();
    if (!count)
        return false;
    for (uint32_t c = start; c < count; ++c)
        if (BaseChildObject1* object = paragraph.GetObjectEx(c))
            if (!UpdateObject(list, *object, frame, from, until, 0))
                return false;
    return true;
}

// Leader type of the paragraph's tab stop at this zero-based number, or 0 for no leader. 0 also
// covers a negative number, a number past the listed stops, and a paragraph without style or tabs.
int32_t CharacterDecorationStrategy::tabLeaderTypeForTextRun(const LineDecoration& record, int32_t tabNumber)
{
    if (tabNumber < 0 || !record.object)
        return 0;
    BaseChildObject1* parent = record.object->GetParent();
    while (parent && parent->GetKind() != NodeKind::Paragraph)
        parent = parent->GetParent();
    auto* paragraph = static_cast<Paragraph1*>(parent);
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    TabInfo* tabs = style ? style->GetTabInfo() : nullptr;
    if (!tabs || static_cast<uint32_t>(tabNumber) >= tabs->GetTabStopCount())
        return 0;
    TabStop1* stop = tabs->GetTabStop(static_cast<uint32_t>(tabNumber));
    return stop ? stop->GetLeaderType() : 0;
}

void CharacterDecorationStrategy::updateTabDecorations(
    std::vector<LineDecoration>& list, const ParagraphFrame&, TabRuns* tabRuns)
{
    // Remembers the answer per run, so a run spread over several lines has its text searched once.
    // The key is the run's address, so the map is good only while the runs live and keep their
    // text.
    auto holdsTab = [tabRuns](TextRunBase& run) {
        if (tabRuns)
            if (auto known = tabRuns->find(&run); known != tabRuns->end())
                return known->second;
        const String* text = run.GetText_();
        const bool found = text && text->View().find(u'\t') != std::u16string_view::npos;
        if (tabRuns)
            tabRuns->emplace(&run, found);
        return found;
    };
    // Starts at -1 so that the first record holding a tab asks for stop 0. It moves on once per
    // such record and starts afresh with the next call.
    int32_t counter = -1;
    for (LineDecoration& record : list) {
        if (record.object && holdsTab(*record.object))
            record.leaderType = tabLeaderTypeForTextRun(record, ++counter);
        else
            record.leaderType = 0;
    }
}

// Cuts white space from the end of the list: a last record of length 4 holding "ab" and two spaces
// shrinks to 2. A record that is all white space, or has length 0, is removed and the one before
// it is tried, so the list may end up empty.
void CharacterDecorationStrategy::truncateTrailingWhiteSpaceFromTextRuns(
    std::vector<LineDecoration>& list, const ParagraphFrame& frame)
{
    while (!list.empty()) {
        LineDecoration& record = list.back();
        uint32_t spaces = 0;
        while (spaces < record.length
            && IsWhiteSpace(CharacterAt(record, record.location + record.length - 1 - spaces, frame)))
            ++spaces;
        if (spaces < record.length) {
            record.length -= spaces;
            return;
        }
        list.pop_back();
    }
}

// Splits records into words, appending to out: "ab cd" at location 10 gives 10 with length 2 and
// 13 with length 2. The pieces copy the record and so its style. A word running over two records
// comes out as two pieces.
void CharacterDecorationStrategy::wordTrimmedList(
    std::vector<LineDecoration>& out, const std::vector<LineDecoration>& group, const ParagraphFrame& frame)
{
    for (const LineDecoration& record : group) {
        uint32_t i = 0;
        while (i < record.length) {
            while (i < record.length && IsWhiteSpace(CharacterAt(record, record.location + i, frame)))
                ++i;
            const uint32_t wordStart = i;
            while (i < record.length && !IsWhiteSpace(CharacterAt(record, record.location + i, frame)))
                ++i;
            if (i > wordStart) {
                LineDecoration word = record;
                word.location = record.location + wordStart;
                word.length = i - wordStart;
                out.push_back(word);
            }
        }
    }
}

double CharacterDecorationStrategy::baselineOffsetInLine(const TextLine& line, uint32_t index)
{
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        const TextRange range = run->stringRange();
        if (index >= range.location && index < range.end()) {
            const auto* number = dynamic_cast<const Number*>(run->attribute(kBaselineOffsetAttributeName));
            const double value = number ? number->DoubleValue() : 0;
            return std::isfinite(value) ? value : 0;
        }
    }
    return 0;
}

void CharacterDecorationStrategy::baselineOffsetsInLine(
    const TextLine& line, uint32_t location, uint32_t length, double* lowest, double* highest)
{
    // any marks the first real value, so the starting zeros do not join in: a single offset of 3
    // gives lowest and highest 3. Runs without the attribute are left out, and if none has it both
    // results are 0.
    bool any = false;
    double lo = 0, hi = 0;
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        const TextRange range = run->stringRange();
        if (range.end() <= location || range.location >= location + length)
            continue;
        const auto* number = dynamic_cast<const Number*>(run->attribute(kBaselineOffsetAttributeName));
        if (!number || !std::isfinite(number->DoubleValue()))
            continue;
        const double value = number->DoubleValue();
        lo = any ? std::min(lo, value) : value;
        hi = any ? std::max(hi, value) : value;
        any = true;
    }
    if (lowest)
        *lowest = lo;
    if (highest)
        *highest = hi;
}

// When no run covers the index, ascent and descent are left untouched, so the caller has to set
// them beforehand.
void CharacterDecorationStrategy::typographicalOffsetInLine(
    const TextLine& line, uint32_t index, double* ascent, double* descent)
{
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        const TextRange range = run->stringRange();
        if (index >= range.location && index < range.end()) {
            const TypographicBounds bounds = run->typographicBounds();
            if (ascent)
                *ascent = bounds.ascent;
            if (descent)
                *descent = bounds.descent;
            return;
        }
    }
}

void CharacterDecorationStrategy::typographicalOffsetInLine(const TextLine& line, double* ascent, double* descent)
{
    double a = 0, d = 0;
    for (const Ref<GlyphRun>& run : line.glyphRuns()) {
        const TypographicBounds bounds = run->typographicBounds();
        a = std::max(a, bounds.ascent);
        d = std::max(d, bounds.descent);
    }
    if (ascent)
        *ascent = a;
    if (descent)
        *descent = d;
}

// Steps up from the bottom of the bounds by the line's deepest descent, then by the run's own
// offset: y 100, height 20, descent 4 and offset 3 give 113. Vertical positions grow downwards, so
// a positive offset raises the baseline.
double CharacterDecorationStrategy::characterBaselineAt(
    uint32_t index, const TextLine& line, const GraphicsRect& bounds)
{
    double descent = 0;
    typographicalOffsetInLine(line, nullptr, &descent);
    return bounds.y + bounds.height - descent - baselineOffsetInLine(line, index);
}

// One height serves the whole range, which keeps the line straight. The lowest offset decides it:
// with bottom 120 and descent 4, an offset of 0 gives 120 less 4 times the portion, and -2 gives
// 120 less 2 times it, which is lower.
double CharacterDecorationStrategy::underlineBaselineForRange(
    uint32_t location, uint32_t length, const TextLine& line, const GraphicsRect& bounds)
{
    double descent = 0, lowest = 0;
    typographicalOffsetInLine(line, nullptr, &descent);
    baselineOffsetsInLine(line, location, length, &lowest, nullptr);
    return bounds.y + bounds.height + CharacterStyleHelper::portionOfDescentBeforeUnderline() * (-descent - lowest);
}

GraphicsRect CharacterDecorationStrategy::lineArea(const GraphicsRect& area, const ParagraphFrame& frame)
{
    return { frame.drawRect.x, area.y, frame.drawRect.width, area.height };
}

DecorationTarget CharacterDecorationStrategy::targetFor(const TextLine& line, GraphicsContext& context,
    const GraphicsRect& bounds, uint32_t start, uint32_t end, double y) const
{
    DecorationTarget target;
    target.line = &line;
    target.startIndex = start;
    target.endIndex = end;
    target.bounds = bounds;
    // start and end are string indices of the line, turned into distances from the left of the
    // bounds. Both points share y; drawHighlightsForLine moves the end point down afterwards.
    target.startPoint = { bounds.x + line.offsetForStringIndex(start), y };
    target.endPoint = { bounds.x + line.offsetForStringIndex(end), y };
    target.context = &context;
    target.scale = m_provider->pixelsPerTextUnit();
    return target;
}

// Decides whether two records share one underline. Styles 0 and 1 mix freely and then font size is
// ignored, so 11 point text with style 0 and 7 point text with style 1 can get one unbroken line.
// Style 2 joins only style 2, with both sizes missing or less than 0.1 apart.
bool CharacterDecorationStrategy::underlinesMatch(const UnderlineDescriptor& a, const UnderlineDescriptor& b)
{
    const bool colour = a.hasColour == b.hasColour && (!a.hasColour || a.colour == b.colour);
    const bool style = a.type == b.type;
    const auto raisedOrNone = [](int32_t s) { return s == 0 || s == 1; };
    const bool superSub = (raisedOrNone(a.superSubscriptStyle) && raisedOrNone(b.superSubscriptStyle))
        || (a.superSubscriptStyle == 2 && b.superSubscriptStyle == 2);
    const bool size = (a.hasFontSize == b.hasFontSize && (!a.hasFontSize || std::fabs(a.fontSize - b.fontSize) < 0.1))
        || (raisedOrNone(a.superSubscriptStyle) && raisedOrNone(b.superSubscriptStyle));
    const bool shadow = a.hasShadow == b.hasShadow && a.shadowStyle == b.shadowStyle;
    return colour && style && superSub && size && shadow;
}

// Font size counts for all styles here, unlike in underlinesMatch, as the height of the strike is
// taken from the group's first run alone. Optional values are compared only when set on both
// sides, so leftovers in unset fields do not split a group.
bool CharacterDecorationStrategy::strikesMatch(const StrikethroughDescriptor& a, const StrikethroughDescriptor& b)
{
    return a.type == b.type && a.hasFontSize == b.hasFontSize
        && (!a.hasFontSize || std::fabs(a.fontSize - b.fontSize) < 0.1) && a.hasColour == b.hasColour
        && (!a.hasColour || a.colour == b.colour) && a.isSuperOrSubscript == b.isSuperOrSubscript
        && (!a.isSuperOrSubscript || a.superSubscriptStyle == b.superSubscriptStyle) && a.hasShadow == b.hasShadow
        && a.shadowStyle == b.shadowStyle;
}

CharacterDecorationStrategy::Groups CharacterDecorationStrategy::underlineGroups(
    const std::vector<LineDecoration>& list)
{
    return Group(
        list,
        [](const LineDecoration& r) {
            return CharacterStyleHelper::underlineDescriptorFromCharacterStyle(r.characterStyle);
        },
        [](const UnderlineDescriptor& d) { return d.underlined; }, underlinesMatch);
}

CharacterDecorationStrategy::Groups CharacterDecorationStrategy::strikethroughGroups(
    const std::vector<LineDecoration>& list)
{
    return Group(
        list,
        [](const LineDecoration& r) {
            return CharacterStyleHelper::strikethroughDescriptorFromCharacterStyle(r.characterStyle);
        },
        [](const StrikethroughDescriptor& d) { return d.struck; }, strikesMatch);
}

CharacterDecorationStrategy::Groups CharacterDecorationStrategy::highlightGroups(
    const std::vector<LineDecoration>& list)
{
    return Group(
        list,
        [](const LineDecoration& r) {
            return CharacterStyleHelper::highlightDescriptorFromCharacterStyle(r.characterStyle);
        },
        [](const HighlightDescriptor& d) { return d.highlighted; },
        [](const HighlightDescriptor& a, const HighlightDescriptor& b) { return a.colour == b.colour; });
}

CharacterDecorationStrategy::Groups CharacterDecorationStrategy::tabLeaderGroups(
    const std::vector<LineDecoration>& list)
{
    // The reference is the previous record's type.
    Groups groups;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].leaderType)
            continue;
        // Only neighbours in the list join, so a record without a leader separates groups: types
        // 1, 1, 0, 1, 2 give {0, 1}, {3, 3} and {4, 4}. A group already present means i is at
        // least 1, so list[i - 1] exists.
        if (!groups.empty() && groups.back().second + 1 == i && list[i - 1].leaderType == list[i].leaderType)
            groups.back().second = i;
        else
            groups.push_back({ i, i });
    }
    return groups;
}

void CharacterDecorationStrategy::drawHighlightsForLine(
    const TextLine& line, GraphicsContext& context, const GraphicsRect& bounds, const std::vector<LineDecoration>& list)
{
    for (const auto& [f, l] : highlightGroups(list)) {
        const LineDecoration& first = list[f];
        const LineDecoration& last = list[l];
        DecorationTarget target
            = targetFor(line, context, bounds, first.location, last.location + last.length, bounds.y);
        // Start at the top and end at the bottom make the two points opposite corners of the
        // highlighted area.
        target.endPoint.y = bounds.y + bounds.height;
        CharacterStyleHelper::drawHighlight(
            CharacterStyleHelper::highlightDescriptorFromCharacterStyle(first.characterStyle), target);
    }
}

void CharacterDecorationStrategy::drawUnderlinesForLine(const TextLine& line, GraphicsContext& context,
    const GraphicsRect& bounds, const std::vector<LineDecoration>& list, const ParagraphFrame& frame)
{
    for (const auto& [f, l] : underlineGroups(list)) {
        const LineDecoration& first = list[f];
        const LineDecoration& last = list[l];
        UnderlineDescriptor d = CharacterStyleHelper::underlineDescriptorFromCharacterStyle(first.characterStyle);
        const uint32_t start = first.location;
        const uint32_t end = last.location + last.length;
        // Worked out once for the group, before it is split into words, so that words drawn
        // separately stay at one height.
        const double y = underlineBaselineForRange(start, end - start, line, bounds);
        // Type 17 is drawn word by word, leaving the white space between words bare. l is the last
        // position included, hence the + 1 for the copied range.
        if (d.type == 17) {
            const std::vector<LineDecoration> group(list.begin() + f, list.begin() + l + 1);
            std::vector<LineDecoration> words;
            wordTrimmedList(words, group, frame);
            for (const LineDecoration& word : words) {
                d.range = { word.location, word.length };
                DecorationTarget target
                    = targetFor(line, context, bounds, word.location, word.location + word.length, y);
                target.shadowStyle = d.shadowStyle;
                CharacterStyleHelper::drawUnderline(d, target);
            }
            continue;
        }
        d.range = { start, end - start };
        DecorationTarget target = targetFor(line, context, bounds, start, end, y);
        target.shadowStyle = d.shadowStyle;
        CharacterStyleHelper::drawUnderline(d, target);
    }
}

void CharacterDecorationStrategy::drawStrikeThroughsForLine(
    const TextLine& line, GraphicsContext& context, const GraphicsRect& bounds, const std::vector<LineDecoration>& list)
{
    for (const auto& [f, l] : strikethroughGroups(list)) {
        const LineDecoration& first = list[f];
        const LineDecoration& last = list[l];
        StrikethroughDescriptor d
            = CharacterStyleHelper::strikethroughDescriptorFromCharacterStyle(first.characterStyle);
        const uint32_t start = first.location;
        double ascent = 0;
        // Uses the ascent of the run at the start, not the tallest in the line, so small text next
        // to large text is struck at its own height.
        typographicalOffsetInLine(line, start, &ascent, nullptr);
        const double y = characterBaselineAt(start, line, bounds)
            - ascent * CharacterStyleHelper::portionOfAscentBeforeStrikeThrough();
        if (!d.hasFontSize)
            d.fontSize = 11;
        DecorationTarget target = targetFor(line, context, bounds, start, last.location + last.length, y);
        target.shadowStyle = d.shadowStyle;
        CharacterStyleHelper::drawStrikethrough(d, target);
    }
}

void CharacterDecorationStrategy::drawTabLeadersForLine(const TextLine& line, GraphicsContext& context,
    const GraphicsRect& bounds, const std::vector<LineDecoration>& list, const ParagraphFrame& frame)
{
    for (const auto& [f, l] : tabLeaderGroups(list)) {
        const LineDecoration& first = list[f];
        // The stretches of tab characters the group's records hold.
        std::vector<std::pair<uint32_t, uint32_t>> stretches;
        // Stretches exclude their end: tabs at 5, 6 and 9 give {5, 7} and {9, 10}. The list is
        // kept across the group's records, so tabs that touch over a record border share one
        // leader.
        for (size_t i = f; i <= l; ++i) {
            const LineDecoration& record = list[i];
            for (uint32_t k = record.location; k < record.location + record.length; ++k) {
                if (CharacterAt(record, k, frame) != u'\t')
                    continue;
                if (!stretches.empty() && stretches.back().second == k)
                    stretches.back().second = k + 1;
                else
                    stretches.push_back({ k, k + 1 });
            }
        }
        for (const auto& [start, end] : stretches) {
            double y = 0;
            switch (first.leaderType) {
            case 1:
                y = characterBaselineAt(start, line, bounds);
                break;
            case 2:
                y = bounds.y + bounds.height / 2;
                break;
            case 3:
                y = bounds.y + bounds.height;
                break;
            default:
                break;
            }
            DecorationTarget target = targetFor(line, context, bounds, start, end, y);
            target.startPoint.x += CharacterStyleHelper::tabLeaderHorizontalInset();
            target.endPoint.x -= CharacterStyleHelper::tabLeaderHorizontalInset();
            CharacterStyleHelper::drawTabLeaders(
                CharacterStyleHelper::tabLeaderDescriptorFromCharacterStyle(first.characterStyle, first.leaderType),
                target);
        }
    }
}

// Called per line, it fills the frame's full width at that line's height and not just the text.
// Without a paragraph or style nothing is painted.
void CharacterDecorationStrategy::drawBackgroundShadingForParagraph(
    const ParagraphFrame& frame, GraphicsContext& context, const GraphicsRect& bounds)
{
    const DocumentPosition* start = frame.startPosition();
    Paragraph1* paragraph = start ? start->GetParagraph() : nullptr;
    ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    if (style)
        BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(
            style->GetBackgroundShading(), lineArea(bounds, frame), context);
}

// Layer 0 paints shading and then highlights, so highlights lie on top; layer 1 paints the
// underlines, strikes and leaders. Other layers, and paragraphs without objects, paint nothing. A
// line of white space only still goes through the shading step, which does not use the list.
void CharacterDecorationStrategy::drawCharacterStyleDecorationsForLine(const TextLine& line, int32_t layer,
    GraphicsContext& context, const GraphicsRect& bounds, const ParagraphFrame& frame, TabRuns* tabRuns)
{
    const DocumentPosition* start = frame.startPosition();
    Paragraph1* paragraph = start ? start->GetParagraph() : nullptr;
    if (!paragraph || !paragraph->GetObjectCount() || (layer != 0 && layer != 1))
        return;
    const TextRange range = line.stringRange();
    std::vector<LineDecoration> list;
    updateDecorations(list, *paragraph, frame, range.location, range.end(),
        bestStartingPointForParagraphObjectForLine(range.location, frame));
    updateTabDecorations(list, frame, tabRuns);
    // A tab ending the line keeps its leader (a form's line to fill in):
    // leaders are drawn over tabs only, from the list before its trailing
    // white space goes.
    const std::vector<LineDecoration> leaders = layer == 1 ? list : std::vector<LineDecoration>();
    truncateTrailingWhiteSpaceFromTextRuns(list, frame);
    if (layer == 0) {
        drawBackgroundShadingForParagraph(frame, context, bounds);
        drawHighlightsForLine(line, context, bounds, list);
        return;
    }
    drawUnderlinesForLine(line, context, bounds, list, frame);
    drawStrikeThroughsForLine(line, context, bounds, list);
    drawTabLeadersForLine(line, context, bounds, leaders, frame);
}

void CharacterDecorationStrategy::drawCharacterStyleDecorationsForParagraph(
    const ParagraphFrame& frame, int32_t layer, GraphicsContext& context)
{
    const TextFrame* text = frame.textFrame();
    if (!text)
        return;
    // Shared by the lines of this one pass and then dropped, so remembered answers do not carry
    // over to a later pass, when the text may have changed.
    TabRuns tabRuns;
    for (size_t i = 0; i < text->lines().size() && i < frame.lines.size(); ++i) {
        const ParagraphFrame::LinePlacement& placed = frame.lines[i];
        // Baseline 116, ascent 12 and descent 4 give a box from 104, 16 high. The loop stops at
        // the shorter of the two line lists, so both lookups stay in range.
        const GraphicsRect bounds { placed.x, placed.baseline - placed.ascent, placed.width,
            placed.ascent + placed.descent };
        drawCharacterStyleDecorationsForLine(*text->lines()[i], layer, context, bounds, frame, &tabRuns);
    }
}

} // namespace kelmo

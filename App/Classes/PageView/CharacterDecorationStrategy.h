#pragma once

// Which stretches of a laid-out line get which decoration: walks the
// paragraph objects under each line of a paragraph frame, merges
// neighbouring runs with equal decorations into one stroke, places the
// stroke and has CharacterStyleHelper draw it. Layer 0 lies beneath the
// text (paragraph shading, highlights), layer 1 over it (underlines,
// strike-throughs, tab leaders). The context is in points, y down.

#include "App/Classes/PageLayout/CharacterStyleHelper.h"
#include "App/Classes/PageLayout/TextUnitMetricsProtocol.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelmo {

class BaseChildObject1;
class CharacterStyle;
class ParagraphFrame;
class Paragraph1;
class TextLine;
class TextRunBase;

// One stretch of a line that belongs to one text run.
struct LineDecoration {
    TextRunBase* object = nullptr;
    // In the paragraph frame's string.
    uint32_t location = 0;
    uint32_t length = 0;
    CharacterStyle* characterStyle = nullptr;
    // 0 none, 1 dot, 2 hyphen, 3 underscore.
    int32_t leaderType = 0;
};

// The binary chop over a paragraph's objects.
uint32_t stepSizeForBinaryChop(uint32_t limit, uint32_t depth);
uint32_t initialBinaryChopPosition(uint32_t limit);
uint32_t nextIndexAfterBinaryChop(uint32_t index, uint32_t limit, uint32_t depth, int32_t direction);

class CharacterDecorationStrategy final {
public:
    // The provider is borrowed and outlives the strategy.
    static std::unique_ptr<CharacterDecorationStrategy> initWithTextUnitMetricsProtocol(
        const TextUnitMetricsProtocol& provider);
    const TextUnitMetricsProtocol& metricsProvider() const { return *m_provider; }
    void setMetricsProvider(const TextUnitMetricsProtocol& provider) { m_provider = &provider; }

    void drawCharacterStyleDecorationsForParagraph(
        const ParagraphFrame& frame, int32_t layer, GraphicsContext& context);
    // Whether a run's text holds a tab, found once for the lines of a
    // paragraph: one run of a long word spans thousands of lines.
    using TabRuns = std::unordered_map<const TextRunBase*, bool>;
    void drawCharacterStyleDecorationsForLine(const TextLine& line, int32_t layer, GraphicsContext& context,
        const GraphicsRect& bounds, const ParagraphFrame& frame, TabRuns* tabRuns = nullptr);

    // The list of a line's stretches over [from, until), objects from
    // index start on; false once an object lies after the line.
    static bool updateDecorations(std::vector<LineDecoration>& list, BaseChildObject1& paragraph,
        const ParagraphFrame& frame, int64_t from, int64_t until, uint32_t start);
    static void updateTabDecorations(
        std::vector<LineDecoration>& list, const ParagraphFrame& frame, TabRuns* tabRuns = nullptr);
    static int32_t tabLeaderTypeForTextRun(const LineDecoration& record, int32_t tabNumber);
    static void truncateTrailingWhiteSpaceFromTextRuns(std::vector<LineDecoration>& list, const ParagraphFrame& frame);
    static void wordTrimmedList(
        std::vector<LineDecoration>& out, const std::vector<LineDecoration>& group, const ParagraphFrame& frame);

    // The first object of the paragraph that holds the line's first unit.
    // probes, when given, gets each index the chop looked at.
    static uint32_t bestStartingPointForParagraphObjectForLine(
        uint32_t lineLocation, const ParagraphFrame& frame, std::vector<uint32_t>* probes = nullptr);
    // Probes before the chop gives up and scans from object 0: a paragraph
    // whose objects' glyph ranges leave a gap would swing for ever.
    static uint32_t maximumChopProbes(uint32_t limit);
    // -1 the object lies before the line, 1 after, 0 it holds its start.
    static int32_t isParagraph(
        BaseChildObject1& paragraph, uint32_t index, uint32_t limit, const ParagraphFrame& frame, uint32_t location);

    // Frame-relative string indices of a paragraph object (may be
    // negative for one starting in an earlier frame).
    static int64_t textRunStartPositionFromParagraph(const BaseChildObject1& object, const ParagraphFrame& frame);
    static int64_t textRunEndPositionFromParagraph(const BaseChildObject1& object, const ParagraphFrame& frame);

    // Line metrics (points, y down).
    static double baselineOffsetInLine(const TextLine& line, uint32_t index);
    static void baselineOffsetsInLine(
        const TextLine& line, uint32_t location, uint32_t length, double* lowest, double* highest);
    static void typographicalOffsetInLine(const TextLine& line, uint32_t index, double* ascent, double* descent);
    static void typographicalOffsetInLine(const TextLine& line, double* ascent, double* descent);
    static double characterBaselineAt(uint32_t index, const TextLine& line, const GraphicsRect& bounds);
    static double underlineBaselineForRange(
        uint32_t location, uint32_t length, const TextLine& line, const GraphicsRect& bounds);

    // The stroke groups of a line; each draws every group it makes.
    void drawHighlightsForLine(const TextLine& line, GraphicsContext& context, const GraphicsRect& bounds,
        const std::vector<LineDecoration>& list);
    void drawUnderlinesForLine(const TextLine& line, GraphicsContext& context, const GraphicsRect& bounds,
        const std::vector<LineDecoration>& list, const ParagraphFrame& frame);
    void drawStrikeThroughsForLine(const TextLine& line, GraphicsContext& context, const GraphicsRect& bounds,
        const std::vector<LineDecoration>& list);
    // Over the tab characters of each group only: a run's text before or
    // after its tab keeps clear of the leader.
    void drawTabLeadersForLine(const TextLine& line, GraphicsContext& context, const GraphicsRect& bounds,
        const std::vector<LineDecoration>& list, const ParagraphFrame& frame);
    void drawBackgroundShadingForParagraph(
        const ParagraphFrame& frame, GraphicsContext& context, const GraphicsRect& bounds);
    static GraphicsRect lineArea(const GraphicsRect& area, const ParagraphFrame& frame);

    // The strokes of a line: each group of neighbouring records (first and
    // last index) that draws as one.
    using Groups = std::vector<std::pair<size_t, size_t>>;
    static Groups underlineGroups(const std::vector<LineDecoration>& list);
    static Groups strikethroughGroups(const std::vector<LineDecoration>& list);
    static Groups highlightGroups(const std::vector<LineDecoration>& list);
    static Groups tabLeaderGroups(const std::vector<LineDecoration>& list);
    // Whether two neighbours' underlines draw as one stroke.
    static bool underlinesMatch(const UnderlineDescriptor& a, const UnderlineDescriptor& b);
    static bool strikesMatch(const StrikethroughDescriptor& a, const StrikethroughDescriptor& b);

private:
    explicit CharacterDecorationStrategy(const TextUnitMetricsProtocol& provider) : m_provider(&provider) { }
    DecorationTarget targetFor(const TextLine& line, GraphicsContext& context, const GraphicsRect& bounds,
        uint32_t start, uint32_t end, double y) const;
    const TextUnitMetricsProtocol* m_provider;
};

} // namespace kelmo

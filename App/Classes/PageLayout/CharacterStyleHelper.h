#pragma once

// How the decorations of a stretch of text look, and their strokes:
// underlines (18 kinds), strike-throughs, highlights and tab leaders.
// Descriptors are made from a character style; the caller places them in a
// target (its line, span, end points and context) and draws. Colours are
// RGBA with red in the top byte; 0xFFFFFF00 is no colour.

#include "Platform/Graphics/GraphicsContext.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class CharacterStyle;
class KelmoShadowStyle;
class TextLine;

inline constexpr uint32_t kNoDecorationColour = 0xFFFFFF00u;

struct DecorationRange {
    uint64_t location = 0;
    uint64_t length = 0;
};

struct UnderlineDescriptor {
    bool underlined = false;
    int32_t type = 0;
    bool hasColour = false;
    uint32_t colour = kNoDecorationColour;
    DecorationRange range;
    bool hasFontSize = false;
    double fontSize = 11.0;
    bool isSuperOrSubscript = false;
    int32_t superSubscriptStyle = 0;
    bool hasShadow = false;
    // Borrowed.
    KelmoShadowStyle* shadowStyle = nullptr;
};

struct StrikethroughDescriptor {
    bool struck = false;
    int32_t type = 0;
    bool hasColour = false;
    uint32_t colour = kNoDecorationColour;
    bool hasFontSize = false;
    double fontSize = 0;
    bool isSuperOrSubscript = false;
    int32_t superSubscriptStyle = 0;
    bool hasShadow = false;
    // Borrowed.
    KelmoShadowStyle* shadowStyle = nullptr;
};

struct TabLeaderDescriptor {
    bool hasFontSize = false;
    double fontSize = 11.0;
    bool hasColour = false;
    uint32_t colour = kNoDecorationColour;
    // 0 none, 1 dot, 2 hyphen, 3 underscore.
    int32_t leaderType = 0;
};

struct HighlightDescriptor {
    bool highlighted = false;
    uint32_t colour = kNoDecorationColour;
};

struct DecorationTarget {
    // Borrowed; string indices are the line's.
    const TextLine* line = nullptr;
    uint32_t startIndex = 0;
    uint32_t endIndex = 0;
    // The line's bounds; x is its origin's.
    GraphicsRect bounds;
    GraphicsPoint startPoint;
    GraphicsPoint endPoint;
    GraphicsContext* context = nullptr;
    double scale = 1;
    // The stretch's shadow, borrowed; none clears the context's.
    KelmoShadowStyle* shadowStyle = nullptr;
};

class CharacterStyleHelper final {
public:
    static UnderlineDescriptor nullUnderlineDescriptor() { return {}; }
    static StrikethroughDescriptor nullStrikethroughDescriptor() { return {}; }
    static TabLeaderDescriptor nullTabLeaderDescriptor() { return {}; }
    static HighlightDescriptor nullHighlightDescriptor() { return {}; }

    static UnderlineDescriptor underlineDescriptorFromCharacterStyle(const CharacterStyle* style);
    static StrikethroughDescriptor strikethroughDescriptorFromCharacterStyle(const CharacterStyle* style);
    static HighlightDescriptor highlightDescriptorFromCharacterStyle(const CharacterStyle* style);
    static TabLeaderDescriptor tabLeaderDescriptorFromCharacterStyle(const CharacterStyle* style, int32_t leaderType);

    static void drawUnderline(const UnderlineDescriptor& underline, const DecorationTarget& target);
    static void drawStrikethrough(const StrikethroughDescriptor& strike, const DecorationTarget& target);
    static void drawTabLeaders(const TabLeaderDescriptor& leader, const DecorationTarget& target);
    static void drawHighlight(const HighlightDescriptor& highlight, const DecorationTarget& target);

    static double portionOfDescentBeforeUnderline() { return static_cast<double>(0.4f); }
    static double portionOfAscentBeforeStrikeThrough() { return static_cast<double>(0.3f); }
    static double tabLeaderHorizontalInset() { return 2; }

    // The kind's stroke: width, straight or wavy, one or two strokes, dash.
    static double thicknessOfUnderline(const UnderlineDescriptor& underline, double scale);
    static bool isStraightUnderline(int32_t type);
    static bool underlineRequiresTwoStrokes(int32_t type);
    // 0 when the line has no descent: the caller then draws straight.
    static double wavelengthOfWaveForUnderline(const DecorationTarget& target);
    struct DashSpecification {
        double phase = 0;
        std::vector<double> lengths;
    };
    static DashSpecification dashLineSpecificationForUnderline(int32_t type);
    static DecorationTarget trimmedTargetForUnderline(const UnderlineDescriptor& underline, DecorationTarget target);
    static GraphicsColor colorForUnderline(const UnderlineDescriptor& underline);
    static GraphicsColor colorForStrike(const StrikethroughDescriptor& strike);
    static GraphicsColor colorForTabLeader(const TabLeaderDescriptor& leader);
    static double thicknessOfStrikethroughInTarget(const DecorationTarget& target);
    // Sets the context's shadow from the target's outer shadow (kind 1),
    // its distance scaled by the line's first run's height; any other kind,
    // or none, clears it.
    static void addShadow(const DecorationTarget& target);
    // Waves wider than this many periods are cut: a long span at a tiny
    // wavelength must still end quickly.
    static constexpr uint32_t kMaxWavePeriods = 10000;

    static void drawSingleStraightUnderlineInTarget(const DecorationTarget& target);
    static void drawDoubleStraightUnderlineWithLineGap(const DecorationTarget& target, double gap);
    static void drawSingleWavyUnderline(const DecorationTarget& target, double wavelength);
    static void drawDoubleWavyUnderline(const DecorationTarget& target, double wavelength);

    // RGBA with red in the top byte, as a colour.
    static GraphicsColor ColorFromRGBA(uint32_t rgba);
};

} // namespace kelmo

/*
 * Decides how underlines, strikes, highlights and tab leaders look, and draws them on a graphics
 * context. A style is first reduced to a small descriptor; the caller pairs it with a target
 * holding the line, end points, scale and context, and passes both to a draw method. For
 * underlines the type number selects one table row that fixes width, waviness, stroke count and
 * dash. Shadows are read from the target, not the descriptor, so the caller has to carry the
 * borrowed pointer across. The four descriptor draws save and restore the context's state around
 * their work.
 */
#include "App/Classes/PageLayout/CharacterStyleHelper.h"

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Platform/Text/TextLine.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// One row per underline type. factor multiplies a base width of 0.5, phase and dash go to
// SetLineDash as they stand, and an empty dash is an unbroken line.
struct UnderlineKind {
    bool wavy;
    bool twoStrokes;
    double factor;
    double phase;
    std::vector<double> dash;
};

const UnderlineKind& KindOf(int32_t type)
{
    // A row's position is its type number, so rows must keep their order. The float literals
    // widened to double keep the float's value, a hair off the double literal: 0.4f is about
    // 0.400000006.
    static const UnderlineKind kSingle { false, false, 1, 0, {} };
    static const UnderlineKind kKinds[] = {
        { false, false, 1, 0, {} }, // 0 none
        { false, false, 1, 0, {} }, // 1 single
        { false, true, 0.5, 0, {} }, // 2 double
        { false, false, 2, 0, {} }, // 3 thick
        { false, false, 1, 4, { 8, 8 } }, // 4 dotted
        { false, false, 1, 4, { 8, 4 } }, // 5 dash
        { false, false, 1, 0, { 4, 4, 12, 4 } }, // 6 dotDash
        { false, false, 1, 16, { 3, 3, 3, 3, 8, 3 } }, // 7 dotDotDash
        { true, false, 0.5, 0, {} }, // 8 wave
        { false, false, 2, 16, { 3, 3, 3, 3, 8, 3 } }, // 9 dashDotDotHeavy
        { false, false, 2, 0, { 4, 4, 12, 4 } }, // 10 dashDotHeavy
        { false, false, 2, 4, { 8, 4 } }, // 11 dashedHeavy
        { false, false, 1, 7.5, { 10, 5 } }, // 12 dashLong
        { false, false, 2, 7.5, { 10, 5 } }, // 13 dashLongHeavy
        { false, false, 2, 4, { 8, 8 } }, // 14 dottedHeavy
        { true, true, static_cast<double>(0.4f), 0, {} }, // 15 wavyDouble
        { true, false, static_cast<double>(1.2f), 0, {} }, // 16 wavyHeavy
        { false, false, 1, 0, {} }, // 17 words
    };
    // Unknown numbers fall back to a plain single line, so a stray type still draws.
    if (type < 0 || type >= static_cast<int32_t>(std::size(kKinds)))
        return kSingle;
    return kKinds[type];
}

// Refuses one exact value and then leaves out as it was; other colours pass whatever their alpha.
bool ColourOf(uint32_t value, uint32_t* out)
{
    if (value == kNoDecorationColour)
        return false;
    *out = value;
    return true;
}

double FontSizeOf(const CharacterStyle& style)
{
    // A missing, non-finite or non-positive size becomes 11, so widths derived from it stay
    // usable.
    double size = 0;
    if (!style.GetFontSize(&size, true) || !std::isfinite(size) || size <= 0)
        size = 11;
    return size;
}

// What underlines and strikes alike take from their run: its size, whether
// it is raised or lowered, and its shadow.
template <typename Descriptor> void TakeSizeScriptAndShadow(const CharacterStyle& style, Descriptor& out)
{
    out.fontSize = FontSizeOf(style);
    out.hasFontSize = true;
    int32_t superSub = 0;
    // Both 0 and -1 count as ordinary text, leaving the descriptor's script fields at their
    // defaults.
    if (style.GetSuperSubscriptStyle(&superSub) && superSub != -1 && superSub != 0) {
        out.isSuperOrSubscript = true;
        out.superSubscriptStyle = superSub;
    }
    if (KelmoShadowStyle* shadow = style.GetShadowStyle_(); shadow && shadow->GetHasShadow()) {
        out.hasShadow = true;
        out.shadowStyle = shadow;
    }
}

void StrokeLine(GraphicsContext& context, GraphicsPoint from, GraphicsPoint to)
{
    context.BeginPath();
    context.MoveTo(from.x, from.y);
    context.LineTo(to.x, to.y);
    context.StrokePath();
}

// An unsmoothed horizontal stroke is widened to whole device pixels and
// moved less than a pixel onto them, so that strokes of one width come out
// equally thick wherever their line falls.
void SnapHorizontalStroke(const GraphicsContext& context, double& y, double& width)
{
    // The arithmetic below needs a transform without rotation or shear. Anything else, a zero
    // scale or a non-finite number leaves y and width untouched.
    const GraphicsTransform m = context.GetCTM();
    const double scale = std::fabs(m.d);
    if (m.b != 0 || m.c != 0 || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(y) || !std::isfinite(width)
        || !std::isfinite(m.ty))
        return;
    // With d = 2, ty = 0, y = 10.3 and width 0.5 the stroke is ceil(0.99) = 1 pixel, its edge
    // rounds from 20.1 to 20, and its centre comes back as 20.5 / 2 = 10.25. The 0.01 stops
    // rounding noise just above a whole number from adding a pixel.
    const double pixels = std::max(1.0, std::ceil(width * scale - 0.01));
    const double top = std::round(m.d * y + m.ty - pixels / 2);
    // Divides by the signed d, not by scale, so that flipped contexts with a negative d map back
    // correctly.
    const double snapped = (top + pixels / 2 - m.ty) / m.d;
    if (!std::isfinite(snapped))
        return;
    y = snapped;
    width = pixels / scale;
}

// Counts the periods that fit whole; the rest of the span stays bare. A span of 10 at wavelength 3
// gives 3 periods and leaves 1 undrawn. The cap is applied while the value is still a double,
// because casting a quotient too large for uint32_t is undefined.
uint32_t WholePeriods(double span, double wavelength)
{
    if (!(wavelength > 0) || !std::isfinite(span) || span <= 0)
        return 0;
    return static_cast<uint32_t>(
        std::min(std::floor(span / wavelength), double(CharacterStyleHelper::kMaxWavePeriods)));
}

} // namespace

// 0xFF000080 gives red 1, green and blue 0, and alpha 128 / 255, about 0.5.
GraphicsColor CharacterStyleHelper::ColorFromRGBA(uint32_t rgba)
{
    return { ((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0, ((rgba >> 8) & 0xFF) / 255.0,
        (rgba & 0xFF) / 255.0 };
}

// The range stays at 0, 0 here. The caller must set it before drawUnderline, which otherwise trims
// a target that has a line to no length.
UnderlineDescriptor CharacterStyleHelper::underlineDescriptorFromCharacterStyle(const CharacterStyle* style)
{
    UnderlineDescriptor out = nullUnderlineDescriptor();
    bool on = false;
    if (!style || !style->GetUnderline(&on) || !on)
        return out;
    out.underlined = true;
    int32_t type = 0;
    // Switched on without a kind still counts as underlined: type 0 draws like single, in black
    // because no colour has been taken yet.
    if (!style->GetUnderlineStyle(&type))
        return out;
    if (type == 0 || type == -1) {
        out.underlined = false;
        return out;
    }
    out.type = type;
    uint32_t colour = 0;
    // The underline's own colour wins over the text's. With neither, hasColour stays false and
    // colorForUnderline gives black.
    if (style->GetUnderlineColorInternal(&colour)) {
        out.hasColour = true;
        out.colour = colour;
    } else if (style->GetTextColorInternal(&colour) && ColourOf(colour, &out.colour)) {
        out.hasColour = true;
    }
    TakeSizeScriptAndShadow(*style, out);
    return out;
}

StrikethroughDescriptor CharacterStyleHelper::strikethroughDescriptorFromCharacterStyle(const CharacterStyle* style)
{
    StrikethroughDescriptor out = nullStrikethroughDescriptor();
    bool on = false;
    int32_t type = 0;
    // Unlike an underline, a strike whose kind cannot be read counts as not struck.
    if (!style || !style->GetStrikethrough(&on) || !on || !style->GetStrikethroughStyle(&type) || type == 0
        || type == -1)
        return out;
    out.struck = true;
    out.type = type;
    uint32_t colour = 0;
    if (style->GetTextColorInternal(&colour) && ColourOf(colour, &out.colour))
        out.hasColour = true;
    TakeSizeScriptAndShadow(*style, out);
    return out;
}

HighlightDescriptor CharacterStyleHelper::highlightDescriptorFromCharacterStyle(const CharacterStyle* style)
{
    HighlightDescriptor out = nullHighlightDescriptor();
    uint32_t colour = 0;
    if (style && style->GetHighlightColorInternal(&colour) && ColourOf(colour, &out.colour))
        out.highlighted = true;
    return out;
}

TabLeaderDescriptor CharacterStyleHelper::tabLeaderDescriptorFromCharacterStyle(
    const CharacterStyle* style, int32_t leaderType)
{
    TabLeaderDescriptor out = nullTabLeaderDescriptor();
    // Without a style the defaults stand: size 11 and no colour, which colorForTabLeader turns
    // into black.
    if (style) {
        uint32_t colour = 0;
        if (style->GetTextColorInternal(&colour) && ColourOf(colour, &out.colour))
            out.hasColour = true;
        out.fontSize = FontSizeOf(*style);
        out.hasFontSize = true;
    }
    out.leaderType = leaderType;
    return out;
}

double CharacterStyleHelper::thicknessOfUnderline(const UnderlineDescriptor& underline, double scale)
{
    // The width of one stroke, not of a pair. Double at scale 1 gives 0.5 * 0.5 = 0.25; thick at
    // scale 2 gives 2 * 0.5 * 2 = 2.
    return scale * 0.5 * KindOf(underline.type).factor;
}

bool CharacterStyleHelper::isStraightUnderline(int32_t type)
{
    return !KindOf(type).wavy;
}

bool CharacterStyleHelper::underlineRequiresTwoStrokes(int32_t type)
{
    return KindOf(type).twoStrokes;
}

double CharacterStyleHelper::wavelengthOfWaveForUnderline(const DecorationTarget& target)
{
    const double descent = target.line ? target.line->typographicBounds().descent : 0;
    // A descent of 10 at scale 1 gives a wavelength near 6.3. Negative and non-finite results
    // become 0 as well, so callers have one value to test.
    const double w = static_cast<double>(0.63f) * descent * target.scale;
    return std::isfinite(w) && w > 0 ? w : 0;
}

CharacterStyleHelper::DashSpecification CharacterStyleHelper::dashLineSpecificationForUnderline(int32_t type)
{
    const UnderlineKind& kind = KindOf(type);
    return { kind.phase, kind.dash };
}

// Works on its own copy of the target and moves the x of both end points to the underline's
// characters, keeping y. Without a line there is nothing to measure, so the given span is used
// whole.
DecorationTarget CharacterStyleHelper::trimmedTargetForUnderline(
    const UnderlineDescriptor& underline, DecorationTarget target)
{
    if (!target.line)
        return target;
    // Range values are 64-bit but reach the line as 32-bit. Clamping keeps a huge index past the
    // end, where truncation could wrap it to an early character.
    const auto clampIndex = [](uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX)); };
    target.startPoint.x = target.bounds.x + target.line->offsetForStringIndex(clampIndex(underline.range.location));
    target.endPoint.x = target.bounds.x
        + target.line->offsetForStringIndex(clampIndex(underline.range.location + underline.range.length));
    return target;
}

GraphicsColor CharacterStyleHelper::colorForUnderline(const UnderlineDescriptor& underline)
{
    return underline.hasColour ? ColorFromRGBA(underline.colour) : GraphicsColor { 0, 0, 0, 1 };
}

GraphicsColor CharacterStyleHelper::colorForStrike(const StrikethroughDescriptor& strike)
{
    return strike.hasColour ? ColorFromRGBA(strike.colour) : GraphicsColor { 0, 0, 0, 1 };
}

GraphicsColor CharacterStyleHelper::colorForTabLeader(const TabLeaderDescriptor& leader)
{
    return leader.hasColour ? ColorFromRGBA(leader.colour) : GraphicsColor { 0, 0, 0, 1 };
}

void CharacterStyleHelper::addShadow(const DecorationTarget& target)
{
    GraphicsContext& context = *target.context;
    KelmoShadowStyle* shadow = target.shadowStyle;
    // Clearing is needed here, or a shadow already set on the context would fall on this stroke
    // too.
    if (!shadow || shadow->GetShadowStyle() != 1) {
        context.ClearShadow();
        return;
    }
    double height = 0;
    // The first run stands for the whole line. With no runs the height is 0, so the shadow gets no
    // offset and keeps just its blur.
    if (target.line && !target.line->glyphRuns().empty()) {
        const TypographicBounds bounds = target.line->glyphRuns().front()->typographicBounds();
        height = bounds.ascent + bounds.descent;
    }
    // A distance of 3 on a run 24 high gives 3 * 24 / 72 = 1.
    const double d = shadow->GetDistance() * height / 72;
    const double a = shadow->GetAngle() * 6.28318530717958 / 360;
    const uint32_t rgba = shadow->GetColor()->GetColor_();
    GraphicsColor colour = ColorFromRGBA(rgba);
    // Transparency replaces the colour's own alpha: 0.3 gives alpha 0.7.
    colour.alpha = std::clamp(1 - shadow->GetTransparency(), 0.0, 1.0);
    context.SetShadow({ d * std::cos(a) * target.scale, -d * std::sin(a) * target.scale },
        std::max(0.0, shadow->GetBlur() * target.scale), colour);
}

double CharacterStyleHelper::thicknessOfStrikethroughInTarget(const DecorationTarget& target)
{
    if (!target.line)
        return 1;
    const TypographicBounds& bounds = target.line->typographicBounds();
    // Ascent 40 and descent 10 give 30 * 0.04 = 1.2 at scale 1; smaller results stop at 1.
    return std::max(1.0, std::fabs(bounds.ascent - bounds.descent) * static_cast<double>(0.04f) * target.scale);
}

void CharacterStyleHelper::drawSingleStraightUnderlineInTarget(const DecorationTarget& target)
{
    StrokeLine(*target.context, target.startPoint, target.endPoint);
}

// The gap runs from the centre line to each stroke, so the two strokes lie 2 * gap apart.
void CharacterStyleHelper::drawDoubleStraightUnderlineWithLineGap(const DecorationTarget& target, double gap)
{
    StrokeLine(*target.context, { target.startPoint.x, target.startPoint.y - gap },
        { target.endPoint.x, target.endPoint.y - gap });
    StrokeLine(*target.context, { target.startPoint.x, target.startPoint.y + gap },
        { target.endPoint.x, target.endPoint.y + gap });
}

void CharacterStyleHelper::drawSingleWavyUnderline(const DecorationTarget& target, double w)
{
    GraphicsContext& context = *target.context;
    const uint32_t n = WholePeriods(target.endPoint.x - target.startPoint.x, w);
    context.BeginPath();
    context.MoveTo(target.startPoint.x, target.startPoint.y);
    // Each period is one S-shaped cubic. Control points a full w off the line pull the curve
    // itself about 0.29 * w to either side. x0 is worked out from i instead of summed, so rounding
    // errors do not build up along the line.
    for (uint32_t i = 0; i < n; ++i) {
        const double x0 = target.startPoint.x + i * w;
        context.CurveTo(
            x0 + 0.25 * w, target.startPoint.y + w, x0 + 0.75 * w, target.startPoint.y - w, x0 + w, target.endPoint.y);
    }
    context.StrokePath();
}

void CharacterStyleHelper::drawDoubleWavyUnderline(const DecorationTarget& target, double w)
{
    GraphicsContext& context = *target.context;
    const uint32_t n = WholePeriods(target.endPoint.x - target.startPoint.x, w);
    // Both waves run in step, centred w / 3 either side of the line. Control points at w / 2 keep
    // each within about 0.14 * w of its centre, so the pair does not cross.
    for (const double y0 : { target.startPoint.y - w / 3, target.startPoint.y + w / 3 }) {
        context.BeginPath();
        context.MoveTo(target.startPoint.x, y0);
        for (uint32_t i = 0; i < n; ++i) {
            const double x0 = target.startPoint.x + i * w;
            context.CurveTo(x0 + 0.25 * w, y0 + w / 2, x0 + 0.75 * w, y0 - w / 2, x0 + w, y0);
        }
        context.StrokePath();
    }
}

void CharacterStyleHelper::drawUnderline(const UnderlineDescriptor& underline, const DecorationTarget& given)
{
    if (!underline.underlined || !given.context)
        return;
    DecorationTarget target = trimmedTargetForUnderline(underline, given);
    GraphicsContext& context = *target.context;
    const UnderlineKind& kind = KindOf(underline.type);
    context.SaveState();
    context.SetStrokeColor(colorForUnderline(underline));
    const double thickness = thicknessOfUnderline(underline, target.scale);
    double width = thickness;
    // A lone straight stroke is snapped to device pixels. The centre line of a double is not
    // itself drawn, so snapping it would not by itself align the two strokes, and waves are
    // smoothed.
    if (!kind.wavy && !kind.twoStrokes) {
        SnapHorizontalStroke(context, target.startPoint.y, width);
        // The end takes the snapped height as well, or the line would slope.
        target.endPoint.y = target.startPoint.y;
    }
    context.SetLineWidth(width);
    context.SetLineDash(kind.phase, kind.dash.data(), kind.dash.size());
    // Done inside the saved state, so neither a shadow nor its clearing reaches later drawing.
    addShadow(target);
    const double wavelength = kind.wavy ? wavelengthOfWaveForUnderline(target) : 0;
    // A line with no descent has no wave to draw: it gets a straight line.
    if (!kind.wavy || wavelength <= 0) {
        context.SetAntialias(false);
        // The gap is twice the stroke width: a double line at scale 1 has strokes 0.25 wide,
        // centred 0.5 either side of the line.
        if (kind.twoStrokes)
            drawDoubleStraightUnderlineWithLineGap(target, thickness / 0.5);
        else
            drawSingleStraightUnderlineInTarget(target);
    } else {
        context.SetAntialias(true);
        if (kind.twoStrokes)
            drawDoubleWavyUnderline(target, wavelength);
        else
            drawSingleWavyUnderline(target, wavelength);
    }
    context.RestoreState();
}

void CharacterStyleHelper::drawStrikethrough(const StrikethroughDescriptor& strike, const DecorationTarget& target)
{
    if (!strike.struck || !target.context)
        return;
    GraphicsContext& context = *target.context;
    context.SaveState();
    context.SetAntialias(false);
    context.SetStrokeColor(colorForStrike(strike));
    // Size 40 gives a width of 2; sizes up to 20 stay at 1.
    const double width = std::max(1.0, strike.fontSize * 0.05);
    context.SetLineWidth(width);
    addShadow(target);
    // Type 2 is the double strike. Each stroke is centred 1.1 widths off the line, which leaves
    // 1.2 widths clear between them.
    if (strike.type == 2) {
        const double gap = static_cast<double>(1.1f) * width;
        StrokeLine(context, { target.startPoint.x, target.startPoint.y - gap },
            { target.endPoint.x, target.endPoint.y - gap });
        StrokeLine(context, { target.startPoint.x, target.startPoint.y + gap },
            { target.endPoint.x, target.endPoint.y + gap });
    } else {
        StrokeLine(context, target.startPoint, target.endPoint);
    }
    context.RestoreState();
}

void CharacterStyleHelper::drawTabLeaders(const TabLeaderDescriptor& leader, const DecorationTarget& target)
{
    if (!target.context)
        return;
    GraphicsContext& context = *target.context;
    context.SaveState();
    context.SetAntialias(false);
    context.SetStrokeColor(colorForTabLeader(leader));
    context.SetLineWidth(std::max(1.0, leader.fontSize * static_cast<double>(0.05f)));
    static const double kDot[] = { 1, 2 };
    static const double kHyphen[] = { 3, 2 };
    // Lengths alternate on and off, so dots repeat every 3 units and hyphens every 5. Type 3 sets
    // an empty dash, making the leader unbroken even on a context that came with a dash.
    if (leader.leaderType == 1)
        context.SetLineDash(0, kDot, 2);
    else if (leader.leaderType == 2)
        context.SetLineDash(0, kHyphen, 2);
    else if (leader.leaderType == 3)
        context.SetLineDash(0, nullptr, 0);
    StrokeLine(context, target.startPoint, target.endPoint);
    context.RestoreState();
}

void CharacterStyleHelper::drawHighlight(const HighlightDescriptor& highlight, const DecorationTarget& target)
{
    if (!highlight.highlighted || !target.context)
        return;
    GraphicsContext& context = *target.context;
    context.SaveState();
    context.SetFillColor(ColorFromRGBA(highlight.colour));
    // The end points are opposite corners here, in either order: (10, 30) and (4, 18) fill a
    // rectangle at (4, 18), 6 wide and 12 high. Two points at the same height would give it no
    // area.
    const double x0 = std::min(target.startPoint.x, target.endPoint.x);
    const double y0 = std::min(target.startPoint.y, target.endPoint.y);
    context.FillRect({ x0, y0, std::fabs(target.endPoint.x - target.startPoint.x),
        std::fabs(target.endPoint.y - target.startPoint.y) });
    context.RestoreState();
}

} // namespace kelmo

// The strokes of character decorations, probed in the pixels they draw.

#include "App/Classes/PageLayout/CharacterStyleHelper.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmo {
namespace {

// 100 x 20 points at 4 pixels a point, white.
Ref<GraphicsContext> Canvas()
{
    // Makes a bitmap of 400 x 80 pixels, so y = 10 points is the boundary between rows 39 and 40,
    // and x = 50 points is column 200.
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 100, 20 }, 4);
    // The paper has to be white and opaque: Strokes tells ink by darkness, and the shadow and
    // highlight tests draw over the same background.
    context->Clear({ 1, 1, 1, 1 });
    return *context;
}

// The inked stretches of one pixel column, as (first row, rows) in points.
std::vector<std::pair<double, double>> Strokes(const GraphicsContext& context, double xPoints)
{
    std::vector<std::pair<double, double>> strokes;
    // Points become pixels by the factor 4 that Canvas uses, so 50 reads column 200 and 10.5 reads
    // column 42. The two factors must change together.
    const int x = static_cast<int>(xPoints * 4);
    // -1 means no stretch is open; a row number means one began there.
    int start = -1;
    // Runs one row past the bottom. That extra row counts as blank, which closes a stretch that
    // reaches the last row; without it such a stroke would be lost.
    for (int y = 0; y <= context.GetHeight(); ++y) {
        const GraphicsPixel p = context.GetPixel(x, y);
        // Ink is a mean channel value under 128, so a pale edge pixel or a light colour does not
        // count.
        const bool ink = y < context.GetHeight() && p.alpha > 0 && (p.red + p.green + p.blue) < 3 * 128;
        if (ink && start < 0)
            start = y;
        // The row that ends a stretch is the first blank one. With rows 39 and 40 inked, start is
        // 39 and y is 41, which gives { 9.75, 0.5 }.
        if (!ink && start >= 0) {
            strokes.push_back({ start / 4.0, (y - start) / 4.0 });
            start = -1;
        }
    }
    return strokes;
}

// Builds a level line that by default leaves 10 points free at both sides, so column 50 is well
// away from its ends. The target keeps a plain pointer to the context, which must outlive it.
DecorationTarget Target(GraphicsContext& context, double scale, double x0 = 10, double x1 = 90, double y = 10)
{
    DecorationTarget target;
    target.startPoint = { x0, y };
    target.endPoint = { x1, y };
    target.context = &context;
    target.scale = scale;
    return target;
}

// The other fields keep their defaults, so a case that needs a font size or a shadow has to set it
// itself.
UnderlineDescriptor Underline(int32_t type)
{
    UnderlineDescriptor d;
    d.underlined = true;
    d.type = type;
    return d;
}

// Compares strokes exactly, which works because the chosen widths and offsets fall on whole
// quarter points.
TEST(CharacterStyleHelper, UnderlineKindsDrawTheirStrokes)
{
    struct Case {
        const char* what;
        UnderlineDescriptor underline;
        double scale;
        std::vector<std::pair<double, double>> strokes;
    };
    // Strokes are centred on y = 10. A width of 0.5 covers 9.75 to 10.25, and a width of 1 starts
    // at 9.5. The double line at scale 2 has its centres at 9 and 11, hence the starts 8.75 and
    // 10.75.
    const Case cases[] = {
        { "single: one black line scale x 0.5 wide", Underline(1), 1, { { 9.75, 0.5 } } },
        { "a thick line is twice as wide", Underline(3), 1, { { 9.5, 1 } } },
        { "double at scale 2: 0.5 wide, 1 above and 1 below", Underline(2), 2, { { 8.75, 0.5 }, { 10.75, 0.5 } } },
        { "an unknown kind draws single", Underline(99), 1, { { 9.75, 0.5 } } },
        { "a negative kind draws single", Underline(-7), 1, { { 9.75, 0.5 } } },
        // No line to take a descent from: the wave has no length, so the
        // line is drawn straight.
        { "a wave with no descent is straight", Underline(8), 2, { { 9.75, 0.5 } } },
    };
    for (const Case& c : cases) {
        Ref<GraphicsContext> context = Canvas();
        CharacterStyleHelper::drawUnderline(c.underline, Target(*context, c.scale));
        EXPECT_EQ(Strokes(*context, 50), c.strokes) << c.what;
        // A depth of 0 shows that the graphics states saved while drawing were restored, on the
        // fallback paths as well.
        EXPECT_EQ(context->GetStateDepth(), 0u) << c.what;
    }
    // Not underlined: nothing.
    Ref<GraphicsContext> context = Canvas();
    // The type stays at a valid 1, so the flag alone has to suppress the line.
    UnderlineDescriptor off = Underline(1);
    off.underlined = false;
    CharacterStyleHelper::drawUnderline(off, Target(*context, 1));
    EXPECT_TRUE(Strokes(*context, 50).empty());
}

TEST(CharacterStyleHelper, StraightUnderlinesAreWholePixelsThickWhereverTheyFall)
{
    // 0.4 points at 4 pixels a point is 1.6 pixels: two rows at any height,
    // within a pixel of where it was asked.
    for (const double y : { 10.0, 10.1, 10.2, 10.3, 10.45 }) {
        Ref<GraphicsContext> context = Canvas();
        // A scale of 0.8 gives 0.8 x 0.5 = 0.4 points.
        CharacterStyleHelper::drawUnderline(Underline(1), Target(*context, 0.8, 10, 90, y));
        const std::vector<std::pair<double, double>> strokes = Strokes(*context, 50);
        // Must be an ASSERT, since the next checks read strokes[0].
        ASSERT_EQ(strokes.size(), 1u) << y;
        EXPECT_DOUBLE_EQ(strokes[0].second, 0.5) << y;
        // The centre of a two-row stroke lies on a pixel boundary, a multiple of 0.25. For y =
        // 10.1 the nearest are 10 and 10.25, so an exact match is impossible.
        EXPECT_NEAR(strokes[0].first + strokes[0].second / 2, y, 0.25) << y;
    }
}

TEST(CharacterStyleHelper, DescriptorsComeFromTheCharacterStyle)
{
    struct Case {
        const char* what;
        int32_t underline;
        bool underlined;
    };
    // Both 0 and -1 have to give no underline, though they are different values in the style.
    const Case cases[] = { { "single", 1, true }, { "none", 0, false }, { "not set", -1, false }, { "wave", 8, true } };
    for (const Case& c : cases) {
        Ref<CharacterStyle> style = CharacterStyle::Create();
        style->SetUnderlineStyle_(c.underline);
        style->SetFontSize(14);
        const UnderlineDescriptor d = CharacterStyleHelper::underlineDescriptorFromCharacterStyle(style.get());
        EXPECT_EQ(d.underlined, c.underlined) << c.what;
        // Type and font size are compared for underlined cases alone; for the others the test asks
        // nothing of them.
        if (c.underlined) {
            EXPECT_EQ(d.type, c.underline) << c.what;
            EXPECT_TRUE(d.hasFontSize);
            EXPECT_DOUBLE_EQ(d.fontSize, 14);
        }
    }
    EXPECT_FALSE(CharacterStyleHelper::underlineDescriptorFromCharacterStyle(nullptr).underlined);
    Ref<CharacterStyle> highlit = CharacterStyle::Create();
    highlit->SetHighlightColor_(0xFFFF00FFu);
    EXPECT_TRUE(CharacterStyleHelper::highlightDescriptorFromCharacterStyle(highlit.get()).highlighted);
    // The same style is used again, so this shows that the no-colour value takes back a highlight
    // set earlier.
    highlit->SetHighlightColor_(kNoDecorationColour);
    EXPECT_FALSE(CharacterStyleHelper::highlightDescriptorFromCharacterStyle(highlit.get()).highlighted);
    Ref<CharacterStyle> struck = CharacterStyle::Create();
    // The double flag is set without the single one: it has to be enough to make the text struck,
    // with type 2.
    struck->SetDoubleStrikethrough_(true);
    const StrikethroughDescriptor s = CharacterStyleHelper::strikethroughDescriptorFromCharacterStyle(struck.get());
    EXPECT_TRUE(s.struck);
    EXPECT_EQ(s.type, 2);
}

TEST(CharacterStyleHelper, StrikesHighlightsAndLeadersDrawTheirStrokes)
{
    auto strike = [](double size, int32_t type) {
        StrikethroughDescriptor d;
        d.struck = true;
        d.type = type;
        d.fontSize = size;
        return d;
    };
    // Each stroke's centre and width.
    struct Case {
        const char* what;
        StrikethroughDescriptor strike;
        std::vector<std::pair<double, double>> strokes;
    };
    // The width is a twentieth of the font size, but at least 1: 10 points would give 0.5 and get
    // 1, 30 points give 1.5. The double strike's centres are 10 - 1.65 = 8.35 and 10 + 1.65 =
    // 11.65.
    const Case cases[] = {
        { "10 points: 0.5 raised to 1", strike(10, 1), { { 10, 1 } } },
        { "30 points: 1.5", strike(30, 1), { { 10, 1.5 } } },
        // 1.1 x 1.5 = 1.65 above and below.
        { "double at 30 points", strike(30, 2), { { 8.35, 1.5 }, { 11.65, 1.5 } } },
    };
    for (const Case& c : cases) {
        Ref<GraphicsContext> context = Canvas();
        CharacterStyleHelper::drawStrikethrough(c.strike, Target(*context, 1));
        const auto strokes = Strokes(*context, 50);
        // Stops the test on a wrong count, because the loop indexes both lists together.
        ASSERT_EQ(strokes.size(), c.strokes.size()) << c.what;
        for (size_t i = 0; i < strokes.size(); ++i) {
            // Within a pixel: hard edges fall on whole pixels.
            EXPECT_NEAR(strokes[i].first + strokes[i].second / 2, c.strokes[i].first, 0.25) << c.what;
            EXPECT_NEAR(strokes[i].second, c.strokes[i].second, 0.25) << c.what;
        }
    }
    Ref<GraphicsContext> none = Canvas();
    HighlightDescriptor clear;
    clear.highlighted = false;
    CharacterStyleHelper::drawHighlight(clear, Target(*none, 1));
    EXPECT_TRUE(Strokes(*none, 50).empty());
    Ref<GraphicsContext> box = Canvas();
    HighlightDescriptor dark;
    dark.highlighted = true;
    // The colour has to be dark, or Strokes would not see the box as ink.
    dark.colour = 0x000080FFu;
    DecorationTarget target = Target(*box, 1, 10, 90, 4);
    // For a highlight the two points are opposite corners of a box, here from y = 4 to y = 14, so
    // the stretch is 10 points high.
    target.endPoint.y = 14;
    CharacterStyleHelper::drawHighlight(dark, target);
    EXPECT_EQ(Strokes(*box, 50), (std::vector<std::pair<double, double>> { { 4, 10 } }));

    // Leaders: a dot leader inks a third of its length, a hyphen three
    // fifths, an underscore all of it.
    for (const auto& [type, share] : { std::pair { 1, 1.0 / 3 }, std::pair { 2, 3.0 / 5 }, std::pair { 3, 1.0 } }) {
        Ref<GraphicsContext> context = Canvas();
        TabLeaderDescriptor leader;
        leader.leaderType = type;
        CharacterStyleHelper::drawTabLeaders(leader, Target(*context, 1));
        int inked = 0;
        // Samples 300 columns, from 10 to 85 points, and stops short of the line's end at 90. Rows
        // 39 and 40 lie on either side of y = 10, and a column with ink in either counts once. The
        // tolerance of 0.05 allows 15 columns for a pattern cut off at the edge of the sample.
        for (int x = 40; x < 340; ++x)
            inked += context->GetPixel(x, 39).red < 128 || context->GetPixel(x, 40).red < 128;
        EXPECT_NEAR(inked / 300.0, share, 0.05) << "leader " << type;
    }
}

TEST(CharacterStyleHelper, WavesFitWholePeriodsAndEndOnHostileSpans)
{
    // A span shorter than one wavelength draws no wave.
    DecorationTarget target;
    target.scale = 1;
    // This target has no line set, so there is nothing to measure a wave by and the length is 0.
    EXPECT_EQ(CharacterStyleHelper::wavelengthOfWaveForUnderline(target), 0);
    Ref<GraphicsContext> context = Canvas();
    // The span is 1 point and the wavelength 5, so not one whole period fits.
    DecorationTarget narrow = Target(*context, 1, 10, 11);
    CharacterStyleHelper::drawSingleWavyUnderline(narrow, 5);
    EXPECT_TRUE(Strokes(*context, 10.5).empty());
    // A span of 10^9 points at a tiny wavelength still ends.
    Ref<GraphicsContext> wide = Canvas();
    // 10^9 / 10^-3 is 10^12 periods, too many to draw one by one and more than a 32-bit count
    // holds. That the call returns is the check.
    CharacterStyleHelper::drawDoubleWavyUnderline(Target(*wide, 1, 0, 1e9), 1e-3);
    CharacterStyleHelper::drawSingleWavyUnderline(Target(*wide, 1, 0, 1e9), NAN);
    CharacterStyleHelper::drawSingleWavyUnderline(Target(*wide, 1, 0, 1e9), -1);
    // The depth must also be 0 after a NAN or negative wavelength, so an early return may not
    // leave a saved state behind.
    EXPECT_EQ(wide->GetStateDepth(), 0u);
}

TEST(CharacterStyleHelper, AShadowOfAnotherKindClearsTheContextsShadow)
{
    // The context carries a shadow below its strokes; an outer shadow (kind 1)
    // replaces it (no line: no run height, so no distance), any other kind
    // clears it.
    for (const int kind : { 1, 0, 2 }) {
        Ref<GraphicsContext> context = Canvas();
        // An offset of 5 with no blur would put a sharp second stroke at 14.75 if this shadow were
        // still in force.
        context->SetShadow({ 0, 5 }, 0, { 0, 0, 0, 1 });
        Ref<KelmoShadowStyle> shadow = KelmoShadowStyle::Create(nullptr);
        shadow->SetHasShadow_(true);
        shadow->SetShadowStyle_(kind);
        shadow->SetDistance_(10);
        DecorationTarget target = Target(*context, 1);
        // The target takes a plain pointer, so the local reference has to live until the drawing
        // is done.
        target.shadowStyle = shadow.get();
        CharacterStyleHelper::drawUnderline(Underline(1), target);
        EXPECT_EQ(Strokes(*context, 50), (std::vector<std::pair<double, double>> { { 9.75, 0.5 } })) << "kind " << kind;
    }
    // Left alone, the context's shadow shows as a second stroke.
    Ref<GraphicsContext> shown = Canvas();
    // The counterpart of the loop above: it proves that a leftover shadow is visible to Strokes,
    // so one stroke there really means the shadow is gone.
    shown->SetShadow({ 0, 5 }, 0, { 0, 0, 0, 1 });
    // The width is set by hand because this calls the inner drawing method directly, without
    // drawUnderline.
    shown->SetLineWidth(0.5);
    CharacterStyleHelper::drawSingleStraightUnderlineInTarget(Target(*shown, 1));
    EXPECT_EQ(Strokes(*shown, 50).size(), 2u);
    // Without a shadow style the context's shadow is cleared too.
    Ref<GraphicsContext> context = Canvas();
    context->SetShadow({ 0, 5 }, 0, { 0, 0, 0, 1 });
    CharacterStyleHelper::drawUnderline(Underline(1), Target(*context, 1));
    EXPECT_EQ(Strokes(*context, 50).size(), 1u);
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetUnderlineStyle_(1);
    Ref<KelmoShadowStyle> shadow = KelmoShadowStyle::Create(nullptr);
    shadow->SetHasShadow_(true);
    style->SetShadowStyle_(shadow);
    const UnderlineDescriptor d = CharacterStyleHelper::underlineDescriptorFromCharacterStyle(style.get());
    EXPECT_TRUE(d.hasShadow);
    // The descriptor refers to the style's own shadow object, not to a copy.
    EXPECT_EQ(d.shadowStyle, shadow.get());
}

} // namespace
} // namespace kelmo

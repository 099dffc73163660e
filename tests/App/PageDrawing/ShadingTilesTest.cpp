// Shadings painted into a rectangle: clear, solid and nil; a pattern's
// tiles anchored at the rectangle's origin under the context's transform;
// missing colours; unusable types, rectangles and colours.

#include "App/Classes/PageLayout/BackgroundShadingHelper.h"

#include "Engine/Document/Styles/DocumentShading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace kelmo {
namespace {

// The page starts opaque white, so a pixel that still reads 0xFFFFFF was not painted in any of the
// colours used here.
Ref<GraphicsContext> WhitePage(int width, int height)
{
    RefPtr<GraphicsContext> page = GraphicsContext::CreateImage(width, height);
    EXPECT_TRUE(page);
    page->SetFillColor({ 1, 1, 1, 1 });
    page->FillRect({ 0, 0, double(width), double(height) });
    return page.releaseNonNull();
}

// The colour is given as 0xRRGGBB and alpha is not compared. Shifts bind tighter than the mask, so
// for 0x000080 red and green come out 0 and blue 0x80.
bool Is(const GraphicsPixel& p, uint32_t rgb)
{
    return p.red == (rgb >> 16 & 0xFF) && p.green == (rgb >> 8 & 0xFF) && p.blue == (rgb & 0xFF);
}

TEST(ShadingTilesTest, ClearSolidNilAndMissingColours)
{
    // Shading colours carry alpha in their lowest byte while the expected ones do not: 0x000080FF
    // is the foreground seen as 0x000080, and 0xFFFF00FF the background seen as 0xFFFF00.
    struct Case {
        const char* what;
        RefPtr<DocumentShading> shading;
        uint32_t inside; // the colour shown, 0xFFFFFF for the page
    } const cases[] = {
        { "clear shows the background", DocumentShading::Create(0x000080FF, 0xFFFF00FF, false, false, 0), 0xFFFF00 },
        { "solid shows the foreground", DocumentShading::Create(0x000080FF, 0xFFFF00FF, false, false, 30), 0x000080 },
        { "nil paints nothing", DocumentShading::Create(0x000080FF, 0xFFFF00FF, false, false, 5), 0xFFFFFF },
        { "clear without a background paints nothing", DocumentShading::Create(0, 0, false, true, 0), 0xFFFFFF },
        { "no shading", nullptr, 0xFFFFFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own page, so paint from one case can't pass for the result of the
        // next.
        Ref<GraphicsContext> page = WhitePage(40, 40);
        // The rectangle covers 8 to 24 both ways, which puts the probe at 12 inside and the one at
        // 30 outside.
        BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(c.shading.get(), { 8, 8, 16, 16 }, *page);
        EXPECT_TRUE(Is(page->GetPixel(12, 12), c.inside));
        EXPECT_TRUE(Is(page->GetPixel(30, 30), 0xFFFFFF)) << "outside the rectangle";
    }
    // A pattern whose shading has no foreground colour paints only its
    // background; one with neither paints nothing.
    Ref<DocumentShading> noFore = DocumentShading::Create(0, 0xFFFF00FF, false, false, 17);
    noFore->ReleaseForegroundColor();
    Ref<GraphicsContext> page = WhitePage(40, 40);
    BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(noFore.get(), { 0, 0, 32, 32 }, *page);
    // Every pixel is looked at, because a single probe could fall on a gap of the pattern and miss
    // a mark painted in a wrong colour.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_TRUE(Is(page->GetPixel(x, y), 0xFFFF00)) << x << "," << y;
    noFore->ReleaseBackgroundColor();
    // The same shading now lacks both colours. A new page is needed, or the yellow of the pass
    // above would still be there.
    page = WhitePage(40, 40);
    BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(noFore.get(), { 0, 0, 32, 32 }, *page);
    EXPECT_TRUE(Is(page->GetPixel(3, 3), 0xFFFFFF));
}

TEST(ShadingTilesTest, TilesStartAtTheRectanglesOriginUnderTheTransform)
{
    // pct50: a checkerboard-like dither; its first tile row is the tile's.
    RefPtr<GraphicsImage> tile = ShadingTileImage(17);
    ASSERT_TRUE(tile);
    const std::vector<GraphicsPixel> mask = tile->GetPixels();
    // The index worked out below assumes this size: 8 rows of 8 pixels.
    ASSERT_EQ(mask.size(), 64u);
    Ref<DocumentShading> shading = DocumentShading::Create(0x000080FF, 0xFFFF00FF, false, false, 17);
    for (double scale : { 1.0, 2.0 }) {
        SCOPED_TRACE(scale);
        Ref<GraphicsContext> page = WhitePage(80, 80);
        // The scale applies to the fill alone; the pixels are then read in the page's own pixels,
        // with the scale worked in by hand.
        page->SaveState();
        page->ScaleCTM(scale, scale);
        BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(shading.get(), { 3, 5, 24, 24 }, *page);
        page->RestoreState();
        int checked = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                // The mask is read row by row, and the tile repeats from the rectangle's corner,
                // so the offsets 3 and 5 don't enter: x 10, y 9 looks up 1 * 8 + 2, entry 10.
                const bool set = mask[size_t((y % 8) * 8 + x % 8)].alpha > 127;
                // At scale 2 the point x 4, y 0 of the rectangle is read from pixel (14, 10).
                const GraphicsPixel p = page->GetPixel(int((3 + x) * scale), int((5 + y) * scale));
                ASSERT_TRUE(Is(p, set ? 0x000080 : 0xFFFF00)) << x << "," << y;
                ++checked;
            }
        }
        // Shows that the loops really ran over all 576 points.
        EXPECT_EQ(checked, 24 * 24);
    }
}

TEST(ShadingTilesTest, UnusableTypesRectanglesAndColours)
{
    // Every type value outside the table is stored as clear.
    for (int64_t type : { int64_t(INT32_MIN), int64_t(-1), int64_t(38), int64_t(1000), int64_t(INT32_MAX) }) {
        Ref<DocumentShading> shading = DocumentShading::Create(0x000080FF, 0xFFFF00FF, false, false, int32_t(type));
        EXPECT_EQ(shading->GetShadingType(), 0);
        EXPECT_EQ(ImageNameFromShadingType(int32_t(type)), nullptr);
    }
    // Types 0, 5 and 30 are clear, nil and solid, which are drawn without a tile. Each other type
    // up to the maximum must have both a name and an image that loads.
    for (int32_t type = 0; type <= DocumentShading::kMaxShadingType; ++type) {
        const bool none = type == 0 || type == 5 || type == 30;
        EXPECT_EQ(ImageNameFromShadingType(type) == nullptr, none) << type;
        EXPECT_EQ(ShadingTileImage(type) == nullptr, none) << type << ": every named tile is in the resources";
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Ref<DocumentShading> shading = DocumentShading::Create(0x000080FF, 0xFFFF00FF, false, false, 1);
    // The probe at (5, 5) would lie inside most of these if a bad side were ignored or taken as
    // its absolute value, so a white pixel means the rectangle was refused.
    for (GraphicsRect rect : { GraphicsRect { nan, 0, 10, 10 }, GraphicsRect { 0, 0, nan, 10 },
             GraphicsRect { 0, 0, 0, 10 }, GraphicsRect { 0, 0, -10, 10 }, GraphicsRect { 0, 0, 10, -1 },
             GraphicsRect { 0, 0, std::numeric_limits<double>::infinity(), 10 } }) {
        Ref<GraphicsContext> page = WhitePage(20, 20);
        BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(shading.get(), rect, *page);
        EXPECT_TRUE(Is(page->GetPixel(5, 5), 0xFFFFFF));
    }
    // A rectangle of a million points fills the page it covers, at once.
    Ref<GraphicsContext> page = WhitePage(64, 64);
    // With 8-point tiles a million points each way would be over fifteen billion tiles. The time
    // limit therefore fails if the work grows with the rectangle and not with the page.
    const auto start = std::chrono::steady_clock::now();
    // Starting at -8 keeps an 8-point tile in step with the page's corner, so the page shows whole
    // tiles and the count below can be exact: 3072 of 4096 pixels.
    BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(shading.get(), { -8, -8, 1e6, 1e6 }, *page);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    int fore = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            fore += Is(page->GetPixel(x, y), 0x000080);
    EXPECT_EQ(fore, 64 * 64 * 3 / 4) << "diagCross covers three quarters";
    // Colours with any alpha are drawn opaque, as the documents store them.
    for (uint32_t alpha : { 0u, 1u, 0x80u, 0xFFu }) {
        // The alpha goes into the lowest byte of both colours. Even 0 there must not make the
        // background vanish.
        Ref<DocumentShading> tinted = DocumentShading::Create(0x00008000 | alpha, 0xFFFF0000 | alpha, false, false, 0);
        Ref<GraphicsContext> out = WhitePage(8, 8);
        BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(tinted.get(), { 0, 0, 8, 8 }, *out);
        EXPECT_TRUE(Is(out->GetPixel(4, 4), 0xFFFF00)) << alpha;
    }
}

} // namespace
} // namespace kelmo

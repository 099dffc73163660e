/*
 * Measures and draws strings in small bitmap contexts, then checks both the pixels and the state
 * the calls leave behind. The measuring test compares sizes at two point sizes and looks at the
 * text matrix, text position and current context afterwards. The drawing test renders through a
 * lambda, and InkOf reduces the bitmap to the bounds and colour counts that the expectations use.
 * Both set kSkewed first, so a text matrix left changed would show.
 */
#include "App/Classes/Animations/Jub/TextDrawingAdditions.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <climits>

using namespace kelmo;

namespace {

// The columns and rows holding ink (any pixel not transparent).
struct Ink {
    // The bounds start inverted, so the first inked pixel sets all four through min and max. With
    // no ink, left stays INT_MAX and right stays -1.
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    int reddish = 0, other = 0;
};

Ink InkOf(const GraphicsContext& context)
{
    Ink ink;
    const std::vector<GraphicsPixel> pixels = context.GetPixels();
    for (int y = 0; y < context.GetHeight(); ++y)
        for (int x = 0; x < context.GetWidth(); ++x) {
            // Rows follow each other: in a context 200 wide, pixel (182, 82) is at 82 * 200 + 182
            // = 16582.
            const GraphicsPixel& p = pixels[size_t(y) * size_t(context.GetWidth()) + size_t(x)];
            if (p.alpha == 0)
                continue;
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            (p.red > 200 && p.green < 60 && p.blue < 60 ? ink.reddish : ink.other)++;
        }
    return ink;
}

// Sheared and offset, so a matrix merely reset to the identity would not pass for one put back.
const GraphicsTransform kSkewed { 1, 0, 0.5, 1, 7, 3 };

} // namespace

TEST(AppTextDrawing, MeasuringKeepsTheContextsTextStateAndCurrentContext)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(10, 10);
    RefPtr<GraphicsContext> outer = GraphicsContext::CreateImage(10, 10);
    ASSERT_TRUE(context && outer);
    context->SetTextMatrix(kSkewed);
    context->SetTextPosition(4, 5);
    Ref<String> text = String::Create(u"Hello, world");
    TextAttributes at12 { Font::CreateWithUTF8("Liberation Sans", 12), nullptr };
    TextAttributes at24 { Font::CreateWithUTF8("Liberation Sans", 24), nullptr };
    // Another context is current while the measuring works on its own, so a push left unbalanced
    // by the measuring would show in the check below.
    GraphicsContext::PushCurrent(*outer);
    const CGSize small = sizeWithAttributes(*text, at12, *context);
    const CGSize large = sizeWithAttributes(*text, at24, *context);
    EXPECT_EQ(GraphicsContext::GetCurrent(), outer.get());
    GraphicsContext::PopCurrent();
    EXPECT_GT(small.width, 40);
    EXPECT_NEAR(large.width, 2 * small.width, 0.01);
    EXPECT_NEAR(large.height, 2 * small.height, 0.01);
    EXPECT_EQ(context->GetTextMatrix(), kSkewed);
    EXPECT_EQ(context->GetTextPosition(), (GraphicsPoint { 4, 5 }));
    // No font: the system font at 12.
    const CGSize system = sizeWithAttributes(*text, {}, *context);
    const CGSize system12 = sizeWithAttributes(*text, { Font::SystemFont(12), nullptr }, *context);
    EXPECT_EQ(system, system12);
    EXPECT_EQ(sizeWithAttributes(*String::Create(u""), at12, *context).width, 0);
}

TEST(AppTextDrawing, DrawInRectWrapsAlignsClipsAndColours)
{
    Ref<String> text = String::Create(u"The quick brown fox jumps over the lazy dog again and again");
    // Hands back the context so the caller can go on drawing in it. EXPECT_TRUE is used because
    // ASSERT_TRUE returns void, which a lambda with a result cannot do.
    auto draw = [&](StringDrawing::Alignment alignment, RefPtr<CGColor> color) {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(200, 100);
        EXPECT_TRUE(context);
        context->SetTextMatrix(kSkewed);
        // Blue is neither the text's red nor the default black, so text drawn in it or a fill not
        // restored can be told apart.
        context->SetFillColor({ 0, 0, 1, 1 });
        drawInRect(*text, { { 20, 10 }, { 120, 40 } },
            { Font::CreateWithUTF8("Liberation Serif", 12), std::move(color), alignment }, *context);
        EXPECT_EQ(context->GetTextMatrix(), kSkewed);
        return context;
    };
    RefPtr<GraphicsContext> left
        = draw(StringDrawing::Alignment::kLeft, CGColor::Create(CGColorSpace::Model::DeviceRGB, { 1, 0, 0, 1 }));
    const Ink ink = InkOf(*left);
    // Wrapped into the rect and clipped to it: more than one line, nothing
    // below or beside it.
    EXPECT_GE(ink.left, 20);
    // Ink bounds are inclusive: 20 + 120 - 1 = 139 across and 10 + 40 - 1 = 49 down.
    EXPECT_LE(ink.right, 139);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 49);
    EXPECT_GT(ink.bottom - ink.top, 20);
    EXPECT_GT(ink.reddish, 50);
    EXPECT_LT(ink.left, 24);
    // The context's own fill colour came back after the text.
    left->FillRect({ 180, 80, 5, 5 });
    // The square covers 180 to 184 by 80 to 84, clear of the text rect, so only the new fill can
    // colour this pixel.
    EXPECT_EQ(left->GetPixel(182, 82), (GraphicsPixel { 0, 0, 255, 255 }));

    const Ink right = InkOf(*draw(StringDrawing::Alignment::kRight, nullptr));
    EXPECT_GT(right.left, ink.left);
    EXPECT_GE(right.right, 134);
    // Without a colour the text is black.
    EXPECT_EQ(right.reddish, 0);
    // Zero reddish pixels would also fit a blank image, so black ink has to be counted too.
    EXPECT_GT(right.other, 50);
}

/*
 * Pins down the rectangle and point helpers, the arcs built from straight segments, and the
 * range-checked edits of attributed strings. The edge setters change a rectangle in place and the
 * arc functions append to or create a path, so the tests inspect the resulting values and path
 * elements. The string edits report nothing: a rejected range shows only as unchanged text or a
 * missing attribute. Within a test the steps build on each other, as later expectations use the
 * rectangle or string left by earlier calls.
 */
#include "App/Classes/Animations/Jub/AttributedStringAdditions.h"
#include "App/Classes/Animations/Jub/GeometryUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

using namespace kelmo;

TEST(AppGeometry, RectEdgesMoveAsTheirRulesSay)
{
    CGRect r = CGRectMake(10, 0, 30, 5);
    // Moving one edge keeps the opposite one: the rectangle spans 10 to 40, so a left edge of 20
    // leaves a width of 20 and the right edge at 40.
    CGRectSetLeft(r, 20);
    EXPECT_EQ(r, CGRectMake(20, 0, 20, 5));
    EXPECT_EQ(CGRectRight(r), 40);
    CGRect t = CGRectMake(0, 10, 5, 30);
    // The bottom stays at 40, so the height grows from 30 to 40.
    CGRectSetTop(t, 0);
    EXPECT_EQ(t, CGRectMake(0, 0, 5, 40));
    CGRectSetRight(t, 2);
    CGRectSetBottom(t, 50);
    EXPECT_EQ(t, CGRectMake(0, 0, 2, 50));
    EXPECT_EQ(CGRectBottom(t), 50);
    EXPECT_EQ(CGRectSetSize(t, { 7, 8 }), CGRectMake(0, 0, 7, 8));
    // The float is widened, not rounded to the nearest double of 0.1, so comparing with the
    // literal 0.1 would fail.
    EXPECT_EQ(CGRectSetHeight(t, 0.1f).size.height, static_cast<double>(0.1f));
    EXPECT_EQ(CGRectWithSize({ 3, 4 }), CGRectMake(0, 0, 3, 4));
    EXPECT_EQ(CGRectCenter(CGRectMake(2, 4, 6, 8)), (CGPoint { 5, 8 }));
    EXPECT_EQ(CGPointOffset({ 1, 1 }, 0.5f, -2), (CGPoint { 1.5, -1 }));
    EXPECT_DOUBLE_EQ(CGDistance({ 0, 0 }, { 3, 4 }), 5);
}

TEST(AppGeometry, PiecewiseArcPointsAndSegmentCounts)
{
    // The count of 3 gives three points, both ends included, so the step is the sweep divided by
    // 2: angles 0, 45 and 90 degrees. With the opening MoveTo that makes four elements.
    Ref<CGMutablePath> path = CGPathCreateWithPiecewiseArc(nullptr, { 0, 0 }, 1, 0, std::numbers::pi / 2, false, 3);
    const auto& e = path->Elements();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, CGMutablePath::Element::Kind::MoveTo);
    EXPECT_EQ(e[0].points[0], (CGPoint { 0, 0 }));
    CGPoint expected[] = { { 1, 0 }, { std::sqrt(0.5), std::sqrt(0.5) }, { 0, 1 } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i + 1].kind, CGMutablePath::Element::Kind::LineTo);
        EXPECT_NEAR(e[i + 1].points[0].x, expected[i].x, 1e-6);
        EXPECT_NEAR(e[i + 1].points[0].y, expected[i].y, 1e-6);
    }
    // The transform and the direction have no effect.
    CGAffineTransform scale { 2, 0, 0, 2, 5, 5 };
    // If the transform were applied, the end point (0, 1) would land on (5, 7).
    Ref<CGMutablePath> other = CGPathMakeWithPiecewiseArc(&scale, { 0, 0 }, 1, 0, std::numbers::pi / 2, true, 3);
    EXPECT_EQ(other->Elements().back().points[0], e.back().points[0]);

    struct Case {
        uint32_t n;
        size_t lines;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 4096, 4096 }, { 4097, kMaxPiecewiseArcSegments },
        { 0xFFFFFFFFu, kMaxPiecewiseArcSegments } };
    // Counts of 0 and 1 are where a step of sweep / (n - 1) breaks down, and the largest ones must
    // stop at the cap instead of growing the path without limit. The extra element in the size
    // check is the MoveTo made here, so a count of 0 adds nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Ref<CGMutablePath> p = CGPathMakeMutable();
        p->MoveTo({ 5, 5 });
        CGPathAddPiecewiseArc(*p, nullptr, { 5, 5 }, 2, 1, 3, false, c.n);
        EXPECT_EQ(p->Elements().size(), c.lines + 1);
        for (const auto& element : p->Elements()) {
            EXPECT_TRUE(std::isfinite(element.points[0].x));
            EXPECT_TRUE(std::isfinite(element.points[0].y));
        }
    }
    // One segment is the start point, not a point at a NaN angle.
    Ref<CGMutablePath> single = CGPathCreateWithPiecewiseArc(nullptr, { 0, 0 }, 1, 0, 1, false, 1);
    ASSERT_EQ(single->Elements().size(), 2u);
    EXPECT_EQ(single->Elements()[1].points[0], (CGPoint { 1, 0 }));
}

TEST(AppGeometry, SafeAttributedEditsTestTheirRange)
{
    struct Case {
        uint64_t start, length;
        const char16_t* after;
    } cases[] = {
        { 5, 3, u"abcdefg" }, // passes the end of 7 characters: unchanged
        { 4, 3, u"abcdXY" },
        { 7, 0, u"abcdefgXY" },
        { 8, 0, u"abcdefg" },
        { ~0ull, 2, u"abcdefg" }, // start + length wraps to 1 in 64 bits
        { 1, ~0ull, u"abcdefg" },
        { 0, 7, u"XY" },
    };
    // An edit applies only if the whole range fits: 4 + 3 = 7 just does, and 7 with length 0
    // appends at the end. Adding start and length before comparing would let the huge values wrap
    // to a small sum, such as 1 + ~0 = 0, and pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Ref<MutableAttributedString> text = MutableAttributedString::Create(u"abcdefg");
        SafeAttributedStringReplaceString(*text, c.start, c.length, String::Create(u"XY"));
        EXPECT_EQ(text->Text(), c.after);
    }
    Ref<MutableAttributedString> text = CFAttributedStringMakeMutable();
    text->ReplaceCharacters(0, 0, u"abcdefg");
    Ref<String> bold = String::Create(u"bold"), name = String::Create(u"font");
    // 5 + 3 is 8, past the 7 characters, so the range is refused whole and not shortened to the
    // two characters that exist.
    SafeAttributedStringSetAttribute(*text, 5, 3, name, bold.get());
    EXPECT_EQ(text->AttributeAt(5, u"font"), nullptr);
    SafeAttributedStringSetAttribute(*text, 4, 3, name, bold.get());
    EXPECT_EQ(text->AttributeAt(3, u"font"), nullptr);
    for (uint32_t i = 4; i < 7; ++i)
        EXPECT_EQ(text->AttributeAt(i, u"font"), bold.get());
    // Replaced text takes the attributes of the range's first character.
    SafeAttributedStringReplaceString(*text, 5, 2, String::Create(u"XYZ"));
    EXPECT_EQ(text->Text(), u"abcdeXYZ");
    // Characters 5 and 6 gave way to three, so the run that covered 4 to 6 now covers 4 to 7.
    for (uint32_t i = 4; i < 8; ++i)
        EXPECT_EQ(text->AttributeAt(i, u"font"), bold.get());
    // The text has 8 characters, so index 8 is past the end and reads as no attribute.
    EXPECT_EQ(text->AttributeAt(8, u"font"), nullptr);
    // Removing the characters in front moves the run with its text.
    SafeAttributedStringReplaceString(*text, 0, 2, String::Create(u""));
    // With "ab" gone the text is "cdeXYZ" and the run has moved from 4 to 7 down to 2 to 5.
    EXPECT_EQ(text->AttributeAt(1, u"font"), nullptr);
    EXPECT_EQ(text->AttributeAt(2, u"font"), bold.get());
    EXPECT_EQ(text->AttributeAt(5, u"font"), bold.get());
    EXPECT_EQ(text->AttributeAt(6, u"font"), nullptr);
}

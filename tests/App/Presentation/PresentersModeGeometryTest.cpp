// The presenter screen's areas over idiom x orientation x status x layout
// x tray x picker, each against the formula written out again here, exact
// to the double; the trim's gravities and hostile aspect ratios; the
// phone's layout tray in both orientations; the clock widgets' fallback.

#include "App/Classes/UI/Presenter/PresentersModeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelmo {
namespace {

using R = GraphicsRect;

// Equality is exact, with no tolerance, so each expected value must be computed with the same
// operations in the same order as the geometry class. A formula that is only algebraically equal
// can differ in the last bit and fail. A NaN in a field also fails, since NaN is not equal to
// itself.
bool Same(const R& a, const R& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Seventeen significant digits are enough to tell any two different doubles apart, so a mismatch
// in the last bit is visible in the failure message.
std::string Show(const R& a)
{
    char text[160];
    // A double takes at most 24 characters in this format, so four of them with the punctuation
    // stay well inside 160.
    snprintf(text, sizeof text, "(%.17g, %.17g, %.17g, %.17g)", a.x, a.y, a.width, a.height);
    return text;
}

// The reference trim, written from its definition.
R Fit(const R& a, double r, int g)
{
    // An area without width or height yields the all-zero rectangle, not an empty one that keeps
    // its origin. Phone layouts that have no band for the current slide depend on this.
    if (a.width <= 0 || a.height <= 0)
        return {};
    double w = a.width, dx = 0, dy = 0;
    // r is height over width. For 400 x 150 at 0.75, full width would need height 300, more than
    // 150, so the width shrinks to 400 * 150 / 300 = 200 and dx is 100. For 200 x 350 the needed
    // 150 fits, so the width stays and dy is 100. At most one of dx and dy is nonzero.
    if (r * a.width > a.height) {
        w = a.width * a.height / (r * a.width);
        dx = (a.width - w) / 2;
    } else {
        dy = (a.height - r * a.width) / 2;
    }
    const double h = r * w;
    // dx and dy are half the spare space, so adding one centres the slide and adding it twice
    // pushes it to the far edge. Gravity 0 centres, 1 is bottom centre, 2 is bottom right, and
    // everything else falls through to bottom left.
    if (g == 0)
        return { a.x + dx, a.y + dy, w, h };
    if (g == 1)
        return { a.x + dx, a.y + 2 * dy, w, h };
    if (g == 2)
        return { a.x + 2 * dx, a.y + 2 * dy, w, h };
    return { a.x, a.y + 2 * dy, w, h };
}

// Band start and height of a phone layout's column.
double Start(int layout, int column)
{
    // Rows are layouts. Columns are the clock, the current slide, the slide strip and the notes,
    // from top to bottom, as fractions of the working height. A value of -1 means the layout lacks
    // that widget, and its start is then reported as 0.
    const double table[5][4] = { { 0.06, 0.28, 0.58, 0.73 }, { 0.06, 0.47, 0.84, -1 }, { -1, 0.08, 0.44, 0.59 },
        { -1, -1, 0.08, 0.21 }, { -1, 0.05, 0.77, -1 } };
    return table[layout][column] < 0 ? 0 : table[layout][column];
}
double Height(int layout, int column)
{
    const double table[5][4] = { { 0.06, 0.28, 0.58, 0.73 }, { 0.06, 0.47, 0.84, -1 }, { -1, 0.08, 0.44, 0.59 },
        { -1, -1, 0.08, 0.21 }, { -1, 0.05, 0.77, -1 } };
    if (table[layout][column] < 0)
        return 0;
    // A band reaches down to the start of the next widget that is present, skipping absent ones.
    // In layout 4 the current slide gets 0.77 - 0.05.
    for (int later = column + 1; later < 4; ++later)
        if (table[layout][later] >= 0)
            return table[layout][later] - table[layout][column];
    // The last widget present takes the rest of the height, as the strip of layout 1 does with 1.0
    // - 0.84. The subtraction stays written out because a literal 0.16 need not be the same
    // double.
    return 1.0 - table[layout][column];
}

TEST(PresentersModeGeometry, AreasOverEveryArrangement)
{
    // Height over width: a slide 1024 wide is 768 high.
    const double r = 0.75;
    const R bounds { 0, 0, 1024, 768 };
    const R close { 0, 0, 60, 44 };
    const R picker { 100, 200, 300, 150 };
    const R exitButton { 0, 0, 44, 44 };
    const R label { 0, 0, 30, 19 };
    for (bool phone : { false, true })
        for (bool landscape : { false, true })
            for (int status = 0; status <= 3; ++status)
                for (int layout = 0; layout <= 4; ++layout)
                    for (int tray = 0; tray <= 2; ++tray)
                        for (bool withPicker : { false, true }) {
                            PresentersModeGeometryContext c;
                            c.iPhone = phone;
                            c.landscape = landscape;
                            c.status = status;
                            c.layout = layout;
                            // Tray 0 means both are closed, 1 the slide list and 2 the layout
                            // tray. The two are never open together here.
                            c.slideListTrayOpen = tray == 1;
                            c.layoutTrayOpen = tray == 2;
                            c.aspectRatio = r;
                            c.statusBarDelta = 20;
                            c.keyboardHeight = 264;
                            const PresentersModeGeometry g(c);
                            // An all-zero rectangle is how the geometry is told that no picker is
                            // showing.
                            const R p = withPicker ? picker : R {};
                            // All 480 arrangements run through the same expectations, so without
                            // this trace a failure would not tell which one broke.
                            SCOPED_TRACE(testing::Message()
                                << "phone " << phone << " landscape " << landscape << " status " << status << " layout "
                                << layout << " tray " << tray << " picker " << withPicker);
                            const R b { 0, 20, 1024, 748 };
                            EXPECT_TRUE(Same(g.removeStatusBarFrom(bounds), b));
                            // Status 2 gives the area to the current slide and status 3 gives it
                            // to the notes. In both, an open tray takes no room and there are no
                            // siblings and no strip.
                            const bool bare = status == 2 || status == 3;
                            const double t = landscape ? 197 : 110;
                            // The slide list narrows the area, 1024 - 122 = 902, while the layout
                            // tray only shifts it by 197 or 110 and leaves the width at 1024.
                            const R w = bare ? b
                                : tray == 1  ? R { 122, 20, 902, 748 }
                                : tray == 2  ? R { t, 20, 1024, 748 }
                                             : b;
                            // This one is an ASSERT because everything below is derived from w;
                            // after a mismatch here the later failures would only be noise.
                            ASSERT_TRUE(Same(g.trimBoundsForSideTrayAndLayoutTrayGivenBounds(b), w));
                            const bool portraitPhone = phone && !landscape;

                            // The current slide.
                            R raw;
                            // The order of the cases matters: a phone in landscape ignores the
                            // picker, so it must be tested first. A picker otherwise sets the top
                            // of the slide, 200 + 150 + 25 = 375 on the phone and 413 on the pad.
                            // The pad without a picker centres a slide area of 0.351 of the height
                            // in a band of 0.429 that starts a quarter of the way down.
                            if (phone && landscape)
                                raw = { w.x + 0.2 * w.width, w.y + 14, 0.6 * w.width, w.height * 0.6666666666666666 };
                            else if (phone && withPicker)
                                raw = { w.x, p.y + p.height + 25, w.width, 0.25 * w.height };
                            else if (phone)
                                raw = { w.x, w.y + w.height * Start(layout, 1), w.width, w.height * Height(layout, 1) };
                            else if (withPicker)
                                raw = { w.x, p.y + p.height + 63, w.width, w.height * 0.42857142857142855 };
                            else
                                raw = { w.x,
                                    w.y + 0.25 * w.height + (0.42857142857142855 - 0.3514285714285714) * w.height / 2,
                                    w.width, 0.3514285714285714 * w.height };
                            R current = Fit(raw, r, 0);
                            if (status == 3)
                                current = {};
                            // Here the slide's area starts at the close button's bottom edge, 0 +
                            // 44, and w.y plays no part. It is 748 - 44 = 704 high, less than the
                            // 768 that full width needs, so the slide is bound by its height.
                            if (status == 2) {
                                const double top = close.y + close.height;
                                current = Fit({ w.x, top, w.width, w.height - top }, r, 0);
                            }
                            const R gotCurrent = g.areaForCurrentSlideGivenArea(w, p, close);
                            EXPECT_TRUE(Same(gotCurrent, current)) << Show(gotCurrent) << " != " << Show(current);

                            // Siblings.
                            R left, right;
                            // Each sibling gets the space between the current slide and the edge
                            // of the working area, starting 0.33 of the way down the slide and
                            // ending level with its bottom. Gravities 2 and 3 then push the left
                            // and right siblings against the current slide, with all bottoms in
                            // line.
                            if (!phone && !bare) {
                                const double y = current.y + 0.33 * current.height;
                                const double sw = (w.width - current.width) / 2;
                                const double sh = current.height - 0.33 * current.height;
                                left = Fit({ w.x, y, sw, sh }, r, 2);
                                right = Fit({ current.x + current.width, y, sw, sh }, r, 3);
                            }
                            // The calls run in every arrangement, so the phone and the bare
                            // statuses are checked to return the all-zero rectangle.
                            EXPECT_TRUE(Same(g.areaForSiblingSlideGivenCurrentSlideArea(current, w, true), left));
                            EXPECT_TRUE(Same(g.areaForSiblingSlideGivenCurrentSlideArea(current, w, false), right));

                            // Slide numbers (pad only).
                            const R numberCurrent = phone ? R {} : R { current.x - 31 - 4, current.y - 4, 31, 19 };
                            // The label hangs 4 points left of the slide and 4 above its top. Its
                            // expected width is 31 although the label passed in is 30 wide; the
                            // neighbours' labels keep 30. On the pad an empty slide does not
                            // suppress it: with status 3 the label lands at (-35, -4).
                            EXPECT_TRUE(
                                Same(g.areaForSlideNumberLabelGivenCurrentSlideArea(current, label), numberCurrent));
                            const R numberPrevious = phone ? R {} : R { left.x + 4, left.y - 4 - 19, 30, 19 };
                            EXPECT_TRUE(
                                Same(g.areaForSlideNumberLabelGivenPreviousSlideArea(left, label), numberPrevious));
                            // The next slide's label is aligned to that slide's right edge, 4
                            // points in, while the previous slide's label is aligned to the left
                            // edge. The 23 is the gap of 4 plus the label height of 19.
                            const R numberNext
                                = phone ? R {} : R { right.x + right.width - 30 - 4, right.y - 23, 30, 19 };
                            EXPECT_TRUE(Same(g.areaForSlideNumberLabelGivenNextSlideArea(right, label), numberNext));

                            // The clock area.
                            const R clock = portraitPhone
                                ? R { w.x, w.y + w.height * Start(layout, 0), w.width, w.height * Height(layout, 0) }
                                : R { w.x, w.y, w.width, w.height * (2.0 / 7.0) };
                            // Only the phone in portrait uses the layout bands. A layout without a
                            // clock there gives zero height but keeps the origin and width, so the
                            // result is not the all-zero rectangle.
                            EXPECT_TRUE(Same(g.areaForTimerControllerGivenArea(w), clock));

                            // The slide strip.
                            R strip;
                            if (!bare) {
                                // An open slide list is placed from b, the area before the tray
                                // was taken off, because it fills exactly the 122 points that w
                                // gave up. The phone's band is measured in w, and the pad with its
                                // list closed has no strip.
                                if (tray == 1)
                                    strip = { b.x, b.y, 122, b.height };
                                else if (phone)
                                    strip = { w.x, w.y + w.height * Start(layout, 2), w.width,
                                        w.height * Height(layout, 2) };
                                // With a picker the strip follows the current slide, 10 points
                                // below it. Only y changes; the height is still that of the band
                                // or of the tray.
                                if (phone && withPicker && !(strip == R {}))
                                    strip.y = current.y + current.height + 10;
                            }
                            EXPECT_TRUE(
                                Same(g.areaForPresentersModeSlideListWithAreaBeforeSideTray(b, w, p, current), strip))
                                << Show(g.areaForPresentersModeSlideListWithAreaBeforeSideTray(b, w, p, current));

                            // The notes and their edit button.
                            const R u { 0, 0, 44, 44 };
                            const double x0 = w.x + w.width - u.width;
                            // Outside notes editing the button's top is the notes' top: band 3 on
                            // the phone, 5/7 of the height on the pad. While editing it sits 20
                            // points from the right edge near the top.
                            const R edit = status == 3 ? R { x0 - 20, w.y + (phone ? 0.03 : 0.04) * w.height, 44, 44 }
                                : phone ? R { x0 - 0.06 * w.width, w.y + w.height * Start(layout, 3), 44, 44 }
                                        : R { x0 - 0.08 * w.width, w.y + w.height * (5.0 / 7.0), 44, 44 };
                            EXPECT_TRUE(Same(g.areaForPresentersNotesEditButtonGivenArea(w, u), edit));
                            R notes;
                            if (status == 3) {
                                const double i = (phone ? 0.1 : 0.08) * w.width;
                                // The text starts below the button and stops at the keyboard. On
                                // the pad that is y = 20 + 44 = 64 and height 748 - 44 - 264 =
                                // 440, ending at 504, which is 264 above the bottom at 768.
                                notes = { w.x + i, w.y + edit.height, w.width - 2 * i, w.height - edit.height - 264 };
                            } else if (!phone) {
                                // The notes take their top from the edit button, so its area has
                                // to be computed first. The width leaves 8% of margin on both
                                // sides, the button, and a 2% gap between text and button.
                                notes = { w.x + 0.08 * w.width, edit.y,
                                    w.width - edit.width - 0.16 * w.width - 0.02 * w.width, w.height * (2.0 / 7.0) };
                            } else {
                                // Layouts 1 and 4 have no notes. They yield height 0 at the top of
                                // the area with the width kept, not the all-zero rectangle.
                                notes = { w.x + 0.1 * w.width, w.y + w.height * Start(layout, 3),
                                    w.width - 0.2 * w.width, w.height * Height(layout, 3) };
                            }
                            EXPECT_TRUE(Same(g.areaForPresentersNotesGivenArea(w, edit), notes));

                            // The buttons.
                            const R exitArea = phone ? R { w.x + w.width - 5 - 44, w.y - 7, 44, 44 }
                                                     : R { w.x + w.width - 3 - 44, w.y + 12, 44, 44 };
                            EXPECT_TRUE(Same(g.areaForExitButtonGivenArea(w, exitButton), exitArea));
                            const R closeArea
                                = (!phone && status == 2) ? R { w.x + w.width - 44 - 20, w.y + 10, 44, 44 } : R {};
                            EXPECT_TRUE(
                                Same(g.areaForCloseFullScreenModeButtonGivenWorkingArea(w, exitButton), closeArea));
                            // The side tray tab exists only on the pad and the layout button only
                            // on the phone. The exit button's rectangle is passed to both just as
                            // a 44 x 44 size.
                            EXPECT_TRUE(Same(g.areaForSideTrayTabGivenArea(w, exitButton),
                                phone ? R {} : R { w.x, w.y + 221, 44, 44 }));
                            EXPECT_TRUE(Same(g.areaForLayoutButtonGivenArea(w, exitButton),
                                phone ? R { w.x + 6, w.y - 5, 44, 44 } : R {}));
                        }
}

TEST(PresentersModeGeometry, TrimGravitiesAndHostileShapes)
{
    PresentersModeGeometryContext c;
    c.aspectRatio = 0.75;
    const PresentersModeGeometry g(c);
    // A wide area: the slide is height-bound and moves across.
    const R wide { 10, 20, 400, 150 };
    // The slide is 200 wide, leaving 200 spare: half of it gives x = 110, all of it 210, none of
    // it 10. Gravities 0 and 1 agree because there is no vertical space to share out.
    EXPECT_TRUE(Same(g.trimAwayUnuseableSpaceFromSlideArea(wide, 0), R { 110, 20, 200, 150 }));
    EXPECT_TRUE(Same(g.trimAwayUnuseableSpaceFromSlideArea(wide, 1), R { 110, 20, 200, 150 }));
    EXPECT_TRUE(Same(g.trimAwayUnuseableSpaceFromSlideArea(wide, 2), R { 210, 20, 200, 150 }));
    EXPECT_TRUE(Same(g.trimAwayUnuseableSpaceFromSlideArea(wide, 3), R { 10, 20, 200, 150 }));
    // An unknown gravity behaves like 3.
    EXPECT_TRUE(Same(g.trimAwayUnuseableSpaceFromSlideArea(wide, 99), R { 10, 20, 200, 150 }));
    // A tall area: the slide is width-bound and moves down.
    const R tall { 0, 0, 200, 350 };
    // Here 350 - 150 = 200 points are spare vertically, so centring gives y = 100 and the bottom
    // gravities 200.
    EXPECT_TRUE(Same(g.trimAwayUnuseableSpaceFromSlideArea(tall, 0), R { 0, 100, 200, 150 }));
    EXPECT_TRUE(Same(g.trimAwayUnuseableSpaceFromSlideArea(tall, 1), R { 0, 200, 200, 150 }));
    EXPECT_TRUE(Same(g.trimAwayUnuseableSpaceFromSlideArea(tall, 2), R { 0, 200, 200, 150 }));
    EXPECT_TRUE(Same(g.trimAwayUnuseableSpaceFromSlideArea(R {}, 0), R {}));
    // Decks of no shape, or of a shape that is not a number.
    for (double ratio : { 0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan(""), 1e7 / 0.0 }) {
        c.aspectRatio = ratio;
        const PresentersModeGeometry bad(c);
        // As Same fails on NaN, this also proves that no NaN or infinity reaches the rectangle,
        // either from the trim itself or through the current slide's area that is built on it.
        EXPECT_TRUE(Same(bad.trimAwayUnuseableSpaceFromSlideArea(wide, 0), R {})) << ratio;
        EXPECT_TRUE(Same(bad.areaForCurrentSlideGivenArea({ 0, 0, 1024, 748 }, {}, {}), R {}));
    }
    // A slide ten million times taller than wide still fits, finite.
    c.aspectRatio = 1e7;
    // The width becomes 400 * 150 / (1e7 * 400) = 0.000015, and multiplying back by the ratio must
    // give exactly 150.
    const R thin = PresentersModeGeometry(c).trimAwayUnuseableSpaceFromSlideArea(wide, 0);
    EXPECT_TRUE(std::isfinite(thin.x) && std::isfinite(thin.width) && thin.height == 150);
    // The phone's notes-only layout gives the current slide no band.
    c.aspectRatio = 0.75;
    c.iPhone = true;
    c.layout = kLayoutNotesOnly;
    EXPECT_TRUE(Same(PresentersModeGeometry(c).areaForCurrentSlideGivenArea({ 0, 20, 375, 647 }, {}, {}), R {}));
}

TEST(PresentersModeGeometry, PhoneProportionsAndLayoutTray)
{
    PresentersModeGeometryContext c;
    c.iPhone = true;
    c.layout = kLayoutTimeAndSlides;
    const PresentersModeGeometry g(c);
    // This layout has no notes band, so both the position and the height must come back as 0, not
    // as the table's -1.
    EXPECT_EQ(g.verticalProportionalPositionForiPhoneWidgetAtOffset(kNotesStartOffset), 0);
    EXPECT_EQ(g.heightProportionForiPhoneWidgetAtOffset(kNotesStartOffset), 0);
    EXPECT_EQ(g.heightProportionForiPhoneWidgetAtOffset(kSlideListStartOffset), 1.0 - 0.84);
    EXPECT_EQ(g.verticalProportionalPositionForiPhoneWidgetAtOffset(7), 0); // reported, no read past the row

    // The last icon is shorter than the rest, so a placement that assumed one common icon height
    // would show up in the column below.
    const std::array<GraphicsSize, 5> icons { { { 40, 52 }, { 40, 52 }, { 40, 52 }, { 40, 52 }, { 40, 30 } } };
    c.layoutTrayOpen = true;
    c.landscape = true;
    PresentersModeLayoutTrayPlacement landscape
        = PresentersModeGeometry(c).positionLayoutTrayGivenArea({ 0, 20, 667, 355 }, icons);
    // The background widths, 197 in landscape and 110 in portrait, are the same distances by which
    // the open tray shifts the working area in the first test.
    EXPECT_TRUE(Same(landscape.background, R { 0, 20, 197, 355 }));
    EXPECT_TRUE(Same(landscape.icons[3], R { 136, 152, 40, 52 }));
    EXPECT_TRUE(Same(landscape.captions[4], R { 71, 288, 75, 38 }));
    // Portrait: one column, whole points. H 647, S 238, gap 81, total 600.
    c.landscape = false;
    PresentersModeLayoutTrayPlacement portrait
        = PresentersModeGeometry(c).positionLayoutTrayGivenArea({ 0, 20.7, 375, 647.9 }, icons);
    // The background keeps the fractions of the area; only the icons and captions are placed from
    // the whole points 20 and 647.
    EXPECT_TRUE(Same(portrait.background, R { 0, 20.7, 110, 647.9 }));
    // The column is 238 of icons, four gaps of 81 and the last caption's 38, together 600.
    // Centring it gives (647 - 600) / 2 = 23.5, cut to 23.
    EXPECT_TRUE(Same(portrait.icons[0], R { 40, 20 + 23, 40, 52 }));
    EXPECT_TRUE(Same(portrait.captions[0], R { 20, 43 + 52, 75, 38 }));
    // The step from one icon to the next is 52 + 81 = 133, and the caption's 38 points lie within
    // the gap.
    EXPECT_TRUE(Same(portrait.icons[1], R { 40, 43 + 52 + 81, 40, 52 }));
    EXPECT_TRUE(Same(portrait.icons[4], R { 27, 43 + 4 * (52 + 81), 40, 30 }));
    // Too short for the column: it starts 4 points down.
    PresentersModeLayoutTrayPlacement cramped
        = PresentersModeGeometry(c).positionLayoutTrayGivenArea({ 0, 20, 375, 250 }, icons);
    EXPECT_EQ(cramped.icons[0].y, 24);
    // Closed, or on the pad: no tray.
    c.layoutTrayOpen = false;
    EXPECT_TRUE(
        Same(PresentersModeGeometry(c).positionLayoutTrayGivenArea({ 0, 20, 375, 647 }, icons).background, R {}));
}

TEST(PresentersModeGeometry, ClockWidgetsFallBackToTightButtons)
{
    PresentersModeGeometryContext c;
    const R w { 0, 20, 1024, 748 };
    const PresentersModeGeometry pad(c);
    // Pad: T = (0, 20, 1024, 213.71...); control 200 x 30 at (412, 37).
    PresentersModeClockPlacement loose = pad.arrangeGeometryForCountdownControlsGivenWorkingArea(
        w, { 200, 29 }, { 300, 113 }, 80, { 50, 30 }, { 50, 30 });
    EXPECT_TRUE(Same(loose.segmentedControl, R { 412, 37, 200, 30 }));
    // The label is centred, (1024 - 300) / 2 = 362, and its top is 22 points below the control,
    // which ends at 67.
    EXPECT_TRUE(Same(loose.timerLabel, R { 362, 89, 300, 113 }));
    EXPECT_TRUE(loose.circular);
    // The circles stand 25 points off each side of the label, centred on its middle at 145.5. The
    // top, 105.5, is rounded down to 105.
    EXPECT_TRUE(Same(loose.startPauseButton, R { 362 - 25 - 80, std::floor(89 + 56.5f - 40), 80, 80 }));
    EXPECT_TRUE(Same(loose.setResetButton, R { 662 + 25, std::floor(89 + 56.5f - 40), 80, 80 }));
    // Circles too big for the clock area: tight and at their fitted sizes.
    PresentersModeClockPlacement tight = pad.arrangeGeometryForCountdownControlsGivenWorkingArea(
        w, { 200, 29 }, { 300, 113 }, 200, { 50, 30 }, { 60, 30 });
    // Circles of 200 centred on 145.5 would reach down to 245.5, past the clock area's bottom at
    // about 233.7, although sideways they would still fit.
    EXPECT_FALSE(tight.circular);
    // Tight buttons sit 4 points from the label with their own widths of 50 and 60. The top is
    // 145.5 - 15 = 130.5, rounded down.
    EXPECT_TRUE(Same(tight.startPauseButton, R { 362 - 4 - 50, 130, 50, 30 }));
    EXPECT_TRUE(Same(tight.setResetButton, R { 662 + 4, 130, 60, 30 }));
    // The phone's label gap follows the working height.
    c.iPhone = true;
    // The two cases pin the threshold: a working height of 547 gives a gap of 17, and 548 already
    // gives 27.
    EXPECT_EQ(PresentersModeGeometry(c)
                  .areaForTimerLabelGivenCountdownSegmentedControlArea(
                      { 0, 10, 100, 31 }, { 0, 0, 40, 20 }, { 0, 0, 320, 547 })
                  .y,
        10 + 31 + 17);
    EXPECT_EQ(PresentersModeGeometry(c)
                  .areaForTimerLabelGivenCountdownSegmentedControlArea(
                      { 0, 10, 100, 31 }, { 0, 0, 40, 20 }, { 0, 0, 320, 548 })
                  .y,
        10 + 31 + 27);
    // Phone layouts without a clock, and notes editing, place none.
    for (int layout : { 2, 3, 4 }) {
        // These are the layouts whose clock column is -1 in the tables above.
        c.layout = layout;
        EXPECT_TRUE(
            Same(PresentersModeGeometry(c)
                     .arrangeGeometryForCountdownControlsGivenWorkingArea(w, { 200, 29 }, { 300, 113 }, 80, {}, {})
                     .timerLabel,
                R {}));
    }
    // Going back to the pad and to layout 0, which has a clock, leaves the status as the only
    // reason for an empty placement.
    c.iPhone = false;
    c.layout = 0;
    c.status = kPresentersModeStatusEditingNotes;
    EXPECT_TRUE(Same(PresentersModeGeometry(c)
                         .arrangeGeometryForCountdownControlsGivenWorkingArea(w, { 200, 29 }, { 300, 113 }, 80, {}, {})
                         .segmentedControl,
        R {}));
}

} // namespace
} // namespace kelmo

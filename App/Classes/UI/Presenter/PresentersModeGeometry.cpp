/*
 * Turns a working rectangle and the context stored in m_c into frames for the presenter screen's
 * widgets, changing no state on the way. Results feed one another, so the caller has an order to
 * keep: the clock area gives the segmented control, then the timer label, then its buttons and the
 * picker; the picker pushes down the current slide, whose frame then places the sibling slides,
 * the number labels and, on the phone, the slide strip. The notes likewise need the edit button's
 * frame first. Phone portrait positions come mostly from the iPhoneLayouts fractions, the others
 * from fixed fractions and point offsets.
 */
#include "App/Classes/UI/Presenter/PresentersModeGeometry.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Needed beside the size tests because a NaN makes comparisons such as width <= 0 false and would
// slip past them.
bool finiteRect(const GraphicsRect& a)
{
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.width) && std::isfinite(a.height);
}

// Shared edges count as inside, and there is no tolerance: a button half a point over the border
// does not fit.
bool containsRect(const GraphicsRect& outer, const GraphicsRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
        && inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

GraphicsRect PresentersModeGeometry::removeStatusBarFrom(GraphicsRect a) const
{
    // The top moves down and the bottom edge stays: with a delta of 20, y 0 and height 480 become
    // y 20 and height 460, still ending at 480.
    return { a.x, a.y + m_c.statusBarDelta, a.width, a.height - m_c.statusBarDelta };
}

GraphicsRect PresentersModeGeometry::areaForTransitionHintGivenArea(GraphicsRect a) const
{
    // Takes statusBarHeight and not statusBarDelta, so the strip keeps its height even when the
    // delta is 0.
    return { a.x, a.y, a.width, m_c.statusBarHeight };
}

GraphicsRect PresentersModeGeometry::trimBoundsForSideTrayAndLayoutTrayGivenBounds(GraphicsRect b) const
{
    // Full screen and notes editing ignore open trays, so this test must come before both tray
    // cases.
    if (fullScreenOrEditing())
        return b;
    // The slide list tray wins if both flags are set. Its width is taken off the content: 1024
    // points become 902, starting 122 further right.
    if (m_c.slideListTrayOpen)
        return { b.x + kSlideListTrayWidth, b.y, b.width - kSlideListTrayWidth, b.height };
    // The width stays: the content slides partly off the right edge.
    if (m_c.layoutTrayOpen)
        return { b.x + layoutTrayWidth(), b.y, b.width, b.height };
    return b;
}

PresentersModeLayoutTrayPlacement PresentersModeGeometry::positionLayoutTrayGivenArea(
    GraphicsRect a, const std::array<GraphicsSize, 5>& iconSizes) const
{
    if (!m_c.iPhone || !m_c.layoutTrayOpen)
        return {};
    if (!m_c.landscape) {
        // The helper fills in icons and captions but no background, so the background is set on
        // its result.
        PresentersModeLayoutTrayPlacement placement = optimalVerticalTrayIconAndLabelPositioningGivenArea(a, iconSizes);
        placement.background = { a.x, a.y, layoutTrayWidth(), a.height };
        return placement;
    }
    PresentersModeLayoutTrayPlacement placement;
    placement.background = { a.x, a.y, layoutTrayWidth(), a.height };
    // Landscape uses the fixed offsets of layoutIcons, in two columns with the fifth icon beneath;
    // the icon sizes do not move anything here.
    for (size_t i = 0; i < 5; ++i) {
        const PresentersModeLayoutIcon& icon = layoutIcons[i];
        placement.icons[i] = { a.x + icon.iconXLandscape, a.y + icon.iconY, iconSizes[i].width, iconSizes[i].height };
        placement.captions[i]
            = { a.x + icon.captionXLandscape, a.y + icon.captionYLandscape, kLayoutCaptionWidth, kLayoutCaptionHeight };
    }
    return placement;
}

// Spreads five icons down the height of a, each caption directly under its icon and inside the gap
// before the next. For a height of 460 and icons 40 high: s is 200, the gap is 260 / 5 = 52, total
// is 200 + 208 + 38 = 446, and the first icon starts (460 - 446) / 2 = 7 points down. The tops are
// then 7, 99, 191, 283 and 375, and the last caption ends at 453.
PresentersModeLayoutTrayPlacement PresentersModeGeometry::optimalVerticalTrayIconAndLabelPositioningGivenArea(
    GraphicsRect a, const std::array<GraphicsSize, 5>& iconSizes) const
{
    PresentersModeLayoutTrayPlacement placement;
    // Must precede the conversions: std::clamp lets a NaN through, and converting a NaN to an
    // integer is undefined.
    if (!finiteRect(a))
        return placement;
    // Whole points at every step; the clamps keep the conversions defined.
    auto whole = [](double v) { return static_cast<int64_t>(std::clamp(v, -1e15, 1e15)); };
    const int64_t h = whole(a.height);
    int64_t s = 0;
    // The running sum is cut to whole points after each addition, so fractions of the icon heights
    // never add up.
    for (const GraphicsSize& size : iconSizes)
        s = whole(static_cast<double>(s) + size.height);
    // Five gaps for five icons, because the last icon also needs room below it for its caption.
    const int64_t averageGap = (h - s) / 5;
    KELMO_BASIC_ASSERT(averageGap > 0);
    // Four gaps lie between the icons; below the last one comes just its caption.
    const int64_t total = s + 4 * averageGap + static_cast<int64_t>(kLayoutCaptionHeight);
    int64_t y = whole(a.y);
    // Centres the column when it fits. When the gap is too small for the last caption, the column
    // starts 4 points down instead and may run past the bottom.
    y += total <= h ? static_cast<int64_t>(std::floor(static_cast<double>(h - total) / 2)) : 4;
    for (size_t i = 0; i < 5; ++i) {
        const double top = static_cast<double>(y);
        placement.icons[i] = { a.x + layoutIcons[i].iconXPortrait, top, iconSizes[i].width, iconSizes[i].height };
        placement.captions[i] = { a.x + 20, top + iconSizes[i].height, kLayoutCaptionWidth, kLayoutCaptionHeight };
        y = whole(top + iconSizes[i].height + static_cast<double>(averageGap));
    }
    return placement;
}

// Reads the start of a widget's band for the current layout. A missing widget also gives 0, so a 0
// here does not tell whether the widget exists; its height proportion of 0 does.
double PresentersModeGeometry::verticalProportionalPositionForiPhoneWidgetAtOffset(int32_t offset) const
{
    KELMO_BASIC_ASSERT(offset >= kTimeStartOffset && offset <= kNotesStartOffset);
    // Repeats the asserted range and adds the layout, so that the table is not indexed out of
    // bounds whatever the assertion does.
    if (offset < kTimeStartOffset || offset > kNotesStartOffset || m_c.layout < 0 || m_c.layout > 4)
        return 0;
    const double value = iPhoneLayouts[m_c.layout][offset];
    return value == -1 ? 0 : value;
}

// A band ends where the next widget present in the same row starts, or at 1.0 if none follows. In
// layout 1 the current slide gets 0.84 - 0.47 = 0.37; the slide list, with no notes after it, gets
// 1.0 - 0.84 = 0.16.
double PresentersModeGeometry::heightProportionForiPhoneWidgetAtOffset(int32_t offset) const
{
    KELMO_BASIC_ASSERT(offset >= kTimeStartOffset && offset <= kNotesStartOffset);
    if (offset < kTimeStartOffset || offset > kNotesStartOffset || m_c.layout < 0 || m_c.layout > 4)
        return 0;
    const double* row = iPhoneLayouts[m_c.layout];
    if (row[offset] == -1)
        return 0;
    double end = 1.0;
    // Skips the -1 entries, which would otherwise make the proportion negative.
    for (int32_t later = offset + 1; later <= kNotesStartOffset; ++later) {
        if (row[later] != -1) {
            end = row[later];
            break;
        }
    }
    const double proportion = end - row[offset];
    // Holds as long as the starts in each row of iPhoneLayouts rise from left to right; keep that
    // order when editing the table.
    KELMO_BASIC_ASSERT(proportion >= 0 && proportion <= 1.0);
    return proportion;
}

// Fits the largest rectangle of the slide's shape into a and places the spare space by gravity.
// With a ratio of 0.75, an area of 300 by 100 would need a height of 225, so the width shrinks to
// 300 * 100 / 225 = 133.3 and dx is 83.3. An area of 100 by 300 needs just 75, so the width stays
// and dy is 112.5.
GraphicsRect PresentersModeGeometry::trimAwayUnuseableSpaceFromSlideArea(GraphicsRect a, int32_t gravity) const
{
    const double r = m_c.aspectRatio;
    // A slide of no shape, or an area of none, has no place (never NaN).
    if (!std::isfinite(r) || r <= 0 || !finiteRect(a) || a.width <= 0 || a.height <= 0)
        return {};
    const double need = r * a.width;
    // dx and dy are half the spare space, and at most one of them is set. Adding one half centres
    // the slide; adding both halves pushes it to the far edge.
    double width = a.width, dx = 0, dy = 0;
    if (need > a.height) {
        width = a.width * a.height / need;
        dx = (a.width - width) / 2;
    } else {
        dy = (a.height - need) / 2;
    }
    const double height = r * width;
    // Finite input can still overflow in the products above.
    if (!std::isfinite(width) || !std::isfinite(height))
        return {};
    switch (gravity) {
    case kSlideGravityCentre:
        return { a.x + dx, a.y + dy, width, height };
    case kSlideGravityBottomCentre:
        return { a.x + dx, a.y + 2 * dy, width, height };
    case kSlideGravityBottomRight:
        return { a.x + 2 * dx, a.y + 2 * dy, width, height };
    // Bottom left lands here, as does an unknown gravity value.
    default:
        return { a.x, a.y + 2 * dy, width, height };
    }
}

// Picks a band for the slide by status, device and picker, then fits the slide's shape into its
// centre. The picker counts as shown when its width is above 0, so callers pass a zero rectangle
// when it is down.
GraphicsRect PresentersModeGeometry::areaForCurrentSlideGivenArea(
    GraphicsRect w, GraphicsRect picker, GraphicsRect close) const
{
    if (m_c.status == kPresentersModeStatusEditingNotes)
        return {};
    if (m_c.status == kPresentersModeStatusFullScreen)
        return areaForCurrentSlideWhenAsFullScreenPopOutGivenArea(w, close);
    const bool pickerShown = picker.width > 0;
    GraphicsRect r;
    // Tested before the picker, so in phone landscape an open picker does not move the slide.
    if (m_c.iPhone && m_c.landscape)
        r = { w.x + 0.2 * w.width, w.y + 14, 0.6 * w.width, w.height * kTwoThirds };
    else if (m_c.iPhone && pickerShown)
        r = { w.x, picker.y + picker.height + 25, w.width, 0.25 * w.height };
    else if (m_c.iPhone)
        r = { w.x, w.y + w.height * verticalProportionalPositionForiPhoneWidgetAtOffset(kCurrentSlideStartOffset),
            w.width, w.height * heightProportionForiPhoneWidgetAtOffset(kCurrentSlideStartOffset) };
    else if (pickerShown)
        r = { w.x, picker.y + picker.height + 63, w.width, w.height * kThreeSevenths };
    else
        r = { w.x, w.y + 0.25 * w.height + (kThreeSevenths - kPadSlideBand) * w.height / 2, w.width,
            kPadSlideBand * w.height };
    return trimAwayUnuseableSpaceFromSlideArea(r, kSlideGravityCentre);
}

GraphicsRect PresentersModeGeometry::areaForCurrentSlideWhenAsFullScreenPopOutGivenArea(
    GraphicsRect w, GraphicsRect close) const
{
    if (m_c.status != kPresentersModeStatusFullScreen)
        return {};
    // The slide gets the space under the close button's lower edge, so that button has to be
    // placed first.
    const double g = close.y + close.height;
    return trimAwayUnuseableSpaceFromSlideArea({ w.x, g, w.width, w.height - g }, kSlideGravityCentre);
}

// Takes the space beside the current slide, less the top third of its height, so that the
// neighbours look smaller and share its bottom line. The widths assume that s is centred in w:
// 1024 and 400 leave 312 on each side.
GraphicsRect PresentersModeGeometry::areaForSiblingSlideGivenCurrentSlideArea(
    GraphicsRect s, GraphicsRect w, bool onLeft) const
{
    if (m_c.iPhone || fullScreenOrEditing())
        return {};
    const GraphicsRect r { onLeft ? w.x : s.x + s.width, s.y + 0.33 * s.height, (w.width - s.width) / 2,
        s.height - 0.33 * s.height };
    // Each neighbour is pushed against the current slide, leaving spare width at the outer edge.
    // If a left slide is 268 wide in 312 points, it starts at 44 and ends at 312, where the
    // current slide begins.
    return trimAwayUnuseableSpaceFromSlideArea(r, onLeft ? kSlideGravityBottomRight : kSlideGravityBottomLeft);
}

GraphicsRect PresentersModeGeometry::areaForSlideNumberLabelGivenCurrentSlideArea(
    GraphicsRect s, GraphicsRect label) const
{
    if (m_c.iPhone)
        return {};
    // The extra point of width goes into the x as well, so the label's right edge stays 4 points
    // left of the slide.
    const GraphicsRect bigger = biggerToAllowAnimationOfFrame(label);
    return { s.x - bigger.width - 4, s.y - 4, bigger.width, bigger.height };
}

GraphicsRect PresentersModeGeometry::areaForSlideNumberLabelGivenPreviousSlideArea(
    GraphicsRect s, GraphicsRect label) const
{
    if (m_c.iPhone)
        return {};
    return { s.x + 4, s.y - 4 - label.height, label.width, label.height };
}

GraphicsRect PresentersModeGeometry::areaForSlideNumberLabelGivenNextSlideArea(GraphicsRect s, GraphicsRect label) const
{
    if (m_c.iPhone)
        return {};
    return { s.x + s.width - label.width - 4, s.y - 4 - label.height, label.width, label.height };
}

// In phone portrait a layout without a clock gives a height of 0, which the segmented control's
// method takes as no place.
GraphicsRect PresentersModeGeometry::areaForTimerControllerGivenArea(GraphicsRect w) const
{
    if (phonePortrait())
        return { w.x, w.y + w.height * verticalProportionalPositionForiPhoneWidgetAtOffset(kTimeStartOffset), w.width,
            w.height * heightProportionForiPhoneWidgetAtOffset(kTimeStartOffset) };
    return { w.x, w.y, w.width, w.height * kTwoSevenths };
}

GraphicsRect PresentersModeGeometry::areaForSegmentedCountdownControlGivenArea(
    GraphicsRect t, GraphicsRect control) const
{
    if (t.height == 0)
        return {};
    // Uses a fixed height by device; of the control's fitted size just the width counts.
    const double d = m_c.iPhone ? 0 : 17;
    const double h = m_c.iPhone ? 31 : 30;
    return { t.x + (t.width - control.width) / 2, t.y + d, control.width, h };
}

GraphicsRect PresentersModeGeometry::areaForTimerLabelGivenCountdownSegmentedControlArea(
    GraphicsRect control, GraphicsRect label, GraphicsRect w) const
{
    // Phone working areas lower than 548 points get a tighter gap, which moves the label and what
    // is placed from it up by 10.
    const double gap = m_c.iPhone ? (w.height < 548 ? 17 : 27) : 22;
    return { control.x + control.width / 2 - label.width / 2, control.y + control.height + gap, label.width,
        label.height };
}

namespace {

// Centres the button vertically on the label, rounded down to a whole point: a label at 100 with
// height 50 and a button 37 high give 106.5, so 106. The narrowing to float first lets a value a
// hair below a whole number round up to it instead of losing a point in the floor.
double besideY(const GraphicsRect& label, const GraphicsRect& button)
{
    return std::floor(static_cast<float>(label.y + label.height / 2 - button.height / 2));
}

} // namespace

GraphicsRect PresentersModeGeometry::startPauseButtonAreaLeftOfTimerLabelRect(
    GraphicsRect label, GraphicsRect button, bool tight) const
{
    const double p = tight ? tightPaddingCorrection() : (m_c.iPhone ? 18 : 25);
    return { label.x - p - button.width, besideY(label, button), button.width, button.height };
}

GraphicsRect PresentersModeGeometry::setResetButtonAreaRightOfTimerLabelRect(
    GraphicsRect label, GraphicsRect button, bool tight) const
{
    const double p = tight ? tightPaddingCorrection() : (m_c.iPhone ? 18 : 25);
    return { label.x + label.width + p, besideY(label, button), button.width, button.height };
}

// Puts the button's centre 54 points to one side of the label's centre. With that centre at 160
// and buttons 80 wide, the left one starts at 66 and the right one at 174, 28 points apart.
GraphicsRect PresentersModeGeometry::areaBelowTimerLabel(GraphicsRect label, bool onLeft, GraphicsRect button)
{
    return { label.x + label.width / 2 + (onLeft ? -54 : 54) - button.width / 2, label.y + label.height + 10,
        button.width, button.height };
}

GraphicsRect PresentersModeGeometry::startPauseButtonAreaRelativeToTimerLabelRect(
    GraphicsRect label, GraphicsRect button, bool tight) const
{
    // Here the buttons sit under the label, and tight has no effect. The set/reset method and the
    // picker's offset test the same condition, so change the three together.
    if (phonePortrait() && m_c.layout == kLayoutTimeAndSlides)
        return areaBelowTimerLabel(label, true, button);
    return startPauseButtonAreaLeftOfTimerLabelRect(label, button, tight);
}

GraphicsRect PresentersModeGeometry::setResetButtonAreaRelativeToTimerLabelRect(
    GraphicsRect label, GraphicsRect button, bool tight) const
{
    if (phonePortrait() && m_c.layout == kLayoutTimeAndSlides)
        return areaBelowTimerLabel(label, false, button);
    return setResetButtonAreaRightOfTimerLabelRect(label, button, tight);
}

GraphicsRect PresentersModeGeometry::pickerAreaRelativeToTimerLabelRect(GraphicsRect label, GraphicsRect) const
{
    if (!m_c.iPhone)
        return { label.x, label.y + label.height + 34, label.width, 150 };
    // The larger offset clears the buttons under the label: one 44 high starts 10 points down and
    // ends at 54, before the picker at 65.
    const double g = phonePortrait() && m_c.layout == kLayoutTimeAndSlides ? 65 : 14;
    return { label.x, label.y + label.height + g, label.width, 100 };
}

bool PresentersModeGeometry::clockWidgetsHidden() const
{
    if (m_c.status == kPresentersModeStatusEditingNotes)
        return true;
    // These are the layouts whose time column is -1 in iPhoneLayouts; the two lists must agree.
    // Orientation plays no part.
    return m_c.iPhone
        && (m_c.layout == kLayoutSlidesAndNotes || m_c.layout == kLayoutNotesOnly || m_c.layout == kLayoutSlidesOnly);
}

// Places the control, the label and then the buttons, each from the one before. Circular buttons
// are tried first at normal padding; if either leaves the clock area, both change to their fitted
// sizes at tight padding, so the pair keeps one look. On the phone, a label at x 60 with 44 point
// circles puts the left one at 60 - 18 - 44 = -2, outside an area that starts at 0; a fitted
// button equally wide then goes to 60 - 4 - 44 = 12.
PresentersModeClockPlacement PresentersModeGeometry::arrangeGeometryForCountdownControlsGivenWorkingArea(GraphicsRect w,
    GraphicsSize control, GraphicsSize label, double idealWidth, GraphicsSize startPauseFitted,
    GraphicsSize setResetFitted) const
{
    PresentersModeClockPlacement placement;
    if (clockWidgetsHidden())
        return placement;
    const GraphicsRect t = areaForTimerControllerGivenArea(w);
    placement.segmentedControl = areaForSegmentedCountdownControlGivenArea(t, { 0, 0, control.width, control.height });
    placement.timerLabel = areaForTimerLabelGivenCountdownSegmentedControlArea(
        placement.segmentedControl, { 0, 0, label.width, label.height }, w);
    const GraphicsRect circle { 0, 0, idealWidth, idealWidth };
    const GraphicsRect startPause = startPauseButtonAreaRelativeToTimerLabelRect(placement.timerLabel, circle, false);
    const GraphicsRect setReset = setResetButtonAreaRelativeToTimerLabelRect(placement.timerLabel, circle, false);
    if (containsRect(t, startPause) && containsRect(t, setReset)) {
        placement.startPauseButton = startPause;
        placement.setResetButton = setReset;
        placement.circular = true;
        return placement;
    }
    // The fallback is not tested against the clock area again, and circular keeps its default of
    // false.
    placement.startPauseButton = startPauseButtonAreaRelativeToTimerLabelRect(
        placement.timerLabel, { 0, 0, startPauseFitted.width, startPauseFitted.height }, true);
    placement.setResetButton = setResetButtonAreaRelativeToTimerLabelRect(
        placement.timerLabel, { 0, 0, setResetFitted.width, setResetFitted.height }, true);
    return placement;
}

GraphicsRect PresentersModeGeometry::areaForExitButtonGivenArea(GraphicsRect w, GraphicsRect u) const
{
    if (m_c.iPhone)
        return { w.x + w.width - 5 - u.width, w.y - 7, u.width, u.height };
    return { w.x + w.width - 3 - u.width, w.y + 12, u.width, u.height };
}

GraphicsRect PresentersModeGeometry::areaForCloseFullScreenModeButtonGivenWorkingArea(
    GraphicsRect w, GraphicsRect u) const
{
    if (m_c.iPhone || m_c.status != kPresentersModeStatusFullScreen)
        return {};
    return { w.x + w.width - u.width - 20, w.y + 10, u.width, u.height };
}

GraphicsRect PresentersModeGeometry::areaForSideTrayTabGivenArea(GraphicsRect w, GraphicsRect u) const
{
    if (m_c.iPhone)
        return {};
    return { w.x, w.y + 221, u.width, u.height };
}

GraphicsRect PresentersModeGeometry::areaForLayoutButtonGivenArea(GraphicsRect w, GraphicsRect u) const
{
    if (!m_c.iPhone)
        return {};
    return { w.x + 6, w.y - 5, u.width, u.height };
}

GraphicsRect PresentersModeGeometry::areaForProgressIndicatorGivenArea(GraphicsRect s, GraphicsRect i)
{
    return { s.x + s.width / 2 - i.width / 2, s.y + s.height / 2 - i.height / 2, i.width, i.height };
}

GraphicsRect PresentersModeGeometry::areaForProgressMessageGivenWorkingArea(
    GraphicsRect s, GraphicsRect i, GraphicsRect m)
{
    return { s.x + s.width / 2 - m.width / 2, s.y + s.height / 2 - i.height / 2 - m.height - 10, m.width, m.height };
}

// Takes b, the bounds before a tray is cut off, for the open tray, and w for the phone's band.
// Without an open tray the pad has no list.
GraphicsRect PresentersModeGeometry::areaForPresentersModeSlideListWithAreaBeforeSideTray(
    GraphicsRect b, GraphicsRect w, GraphicsRect picker, GraphicsRect currentSlide) const
{
    if (fullScreenOrEditing())
        return {};
    GraphicsRect area;
    if (m_c.slideListTrayOpen)
        area = { b.x, b.y, kSlideListTrayWidth, b.height };
    else if (m_c.iPhone)
        area = { w.x, w.y + w.height * verticalProportionalPositionForiPhoneWidgetAtOffset(kSlideListStartOffset),
            w.width, w.height * heightProportionForiPhoneWidgetAtOffset(kSlideListStartOffset) };
    else
        return {};
    // Moves the list under the slide that the picker pushed down, which is why currentSlide must
    // already be placed. The height is kept, so the list's bottom edge moves too.
    if (m_c.iPhone && picker.width > 0)
        area.y = currentSlide.y + currentSlide.height + 10;
    return area;
}

GraphicsRect PresentersModeGeometry::areaForPresentersNotesEditButtonGivenArea(GraphicsRect w, GraphicsRect u) const
{
    const double x0 = w.x + w.width - u.width;
    if (m_c.status == kPresentersModeStatusEditingNotes)
        return { x0 - 20, w.y + (m_c.iPhone ? 0.03 : 0.04) * w.height, u.width, u.height };
    if (m_c.iPhone)
        return { x0 - 0.06 * w.width,
            w.y + w.height * verticalProportionalPositionForiPhoneWidgetAtOffset(kNotesStartOffset), u.width,
            u.height };
    // Starts at 5/7 of the height, so the notes, which take this y and are 2/7 high, end at the
    // bottom of w.
    return { x0 - 0.08 * w.width, w.y + w.height * kFiveSevenths, u.width, u.height };
}

GraphicsRect PresentersModeGeometry::areaForPresentersNotesGivenArea(GraphicsRect w, GraphicsRect e) const
{
    if (m_c.status == kPresentersModeStatusEditingNotes) {
        // While editing, the button contributes its height alone, and the keyboard's height comes
        // off the bottom.
        const double inset = (m_c.iPhone ? 0.1 : 0.08) * w.width;
        return { w.x + inset, w.y + e.height, w.width - 2 * inset, w.height - e.height - m_c.keyboardHeight };
    }
    if (!m_c.iPhone)
        return { w.x + 0.08 * w.width, e.y, w.width - e.width - 0.16 * w.width - 0.02 * w.width,
            w.height * kTwoSevenths };
    return { w.x + 0.1 * w.width,
        w.y + w.height * verticalProportionalPositionForiPhoneWidgetAtOffset(kNotesStartOffset),
        w.width - 0.2 * w.width, w.height * heightProportionForiPhoneWidgetAtOffset(kNotesStartOffset) };
}

GraphicsSize PresentersModeGeometry::clampedSize(GraphicsSize fitted)
{
    return { std::max(fitted.width, 44.0), std::max(fitted.height, 44.0) };
}

PresentersModeGeometry::Font PresentersModeGeometry::segmentedControlFont() const
{
    return m_c.iPhone ? Font { "HelveticaNeue-Medium", 10 } : Font { "HelveticaNeue-Regular", 20 };
}

PresentersModeGeometry::Font PresentersModeGeometry::timerLabelFont() const
{
    if (!m_c.iPhone)
        return { "HelveticaNeue-Light", 94 };
    return { "HelveticaNeue-Medium", m_c.layout == kLayoutTimeAndSlides ? 40.0 : 38.0 };
}

PresentersModeGeometry::Font PresentersModeGeometry::controlButtonFont(size_t textLength) const
{
    if (!m_c.iPhone)
        return { "HelveticaNeue-Light", 18 };
    // On the phone, titles longer than 10 characters drop to the smaller size.
    return { "HelveticaNeue-Medium", textLength > 10 ? 10.0 : 14.0 };
}

} // namespace kelmo

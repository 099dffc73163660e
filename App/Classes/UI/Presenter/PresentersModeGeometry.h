#pragma once

// Where each widget of the presenter screen goes: pure functions of the
// rectangles they are given and of an explicit context (idiom,
// orientation, status, layout, open trays, the slides' aspect ratio), so
// the screen's geometry pass, its animations and the tests compute the
// same areas. A zero rectangle means the widget has no place.

#include "Platform/Graphics/GraphicsTypes.h"

#include <array>
#include <cstdint>

namespace kelmo {

enum PresentersModeStatus : int32_t {
    kPresentersModeStatusLoading = 0,
    kPresentersModeStatusPresenting = 1,
    kPresentersModeStatusFullScreen = 2,
    kPresentersModeStatusEditingNotes = 3,
    kPresentersModeStatusExiting = 4,
};

enum PresentersModeLayout : int32_t {
    kLayoutTimeSlidesAndNotes = 0,
    kLayoutTimeAndSlides = 1,
    kLayoutSlidesAndNotes = 2,
    kLayoutNotesOnly = 3,
    kLayoutSlidesOnly = 4,
};

// Columns of the phone's layout table.
enum PresentersModeWidgetOffset : int32_t {
    kTimeStartOffset = 0,
    kCurrentSlideStartOffset = 1,
    kSlideListStartOffset = 2,
    kNotesStartOffset = 3,
};

enum PresentersModeSlideGravity : int32_t {
    kSlideGravityCentre = 0,
    kSlideGravityBottomCentre = 1,
    kSlideGravityBottomRight = 2,
    kSlideGravityBottomLeft = 3,
};

// Start of each widget's band as a fraction of the working height, -1 for
// a layout without it.
inline constexpr double iPhoneLayouts[5][4] = {
    { 0.06, 0.28, 0.58, 0.73 },
    { 0.06, 0.47, 0.84, -1 },
    { -1, 0.08, 0.44, 0.59 },
    { -1, -1, 0.08, 0.21 },
    { -1, 0.05, 0.77, -1 },
};

struct PresentersModeLayoutIcon {
    const char16_t* captionKey;
    const char* imageName;
    const char* activeImageName;
    double iconY, iconXLandscape, iconXPortrait, captionYLandscape, captionXLandscape;
};

inline constexpr PresentersModeLayoutIcon layoutIcons[5] = {
    { u"Time, slides & notes", "i_default", "i_default-active", 20, 41, 40, 80, 19 },
    { u"Time & slides", "i_timeslides", "i_timeslides-active", 132, 41, 40, 192, 15 },
    { u"Slides & notes", "i_slidesnotes", "i_slidesnotes-active", 20, 136, 40, 80, 109 },
    { u"Notes only", "i_notes", "i_notes-active", 132, 136, 40, 192, 118 },
    { u"Slides only", "i_slides", "i_slides-active", 233, 75, 27, 268, 71 },
};

inline constexpr double kLayoutCaptionWidth = 75;
inline constexpr double kLayoutCaptionHeight = 38;
inline constexpr double kSlideListTrayWidth = 122;
inline constexpr double kTwoThirds = 0.6666666666666666;
inline constexpr double kThreeSevenths = 0.42857142857142855;
inline constexpr double kTwoSevenths = 2.0 / 7.0;
inline constexpr double kFiveSevenths = 5.0 / 7.0;
inline constexpr double kPadSlideBand = 0.3514285714285714;

struct PresentersModeGeometryContext {
    bool iPhone = false;
    bool landscape = false;
    int32_t status = kPresentersModeStatusPresenting;
    int32_t layout = kLayoutTimeSlidesAndNotes;
    bool slideListTrayOpen = false;
    bool layoutTrayOpen = false;
    // Slide height over slide width.
    double aspectRatio = 0.75;
    double statusBarDelta = 0;
    double statusBarHeight = 20;
    // The keyboard's height while notes are edited, else 0.
    double keyboardHeight = 0;
};

// The layout tray's background, icons and captions.
struct PresentersModeLayoutTrayPlacement {
    GraphicsRect background;
    std::array<GraphicsRect, 5> icons {};
    std::array<GraphicsRect, 5> captions {};
};

// The four clock widgets, and whether the buttons keep their circular look.
struct PresentersModeClockPlacement {
    GraphicsRect segmentedControl;
    GraphicsRect timerLabel;
    GraphicsRect startPauseButton;
    GraphicsRect setResetButton;
    bool circular = false;
};

class PresentersModeGeometry {
public:
    explicit PresentersModeGeometry(const PresentersModeGeometryContext& context) : m_c(context) { }
    const PresentersModeGeometryContext& context() const { return m_c; }

    // 0 when the root view's frame starts below the top, else 20.
    static double calculateStatusBarOffset(const GraphicsRect& rootFrame) { return rootFrame.y > 0 ? 0 : 20; }
    GraphicsRect removeStatusBarFrom(GraphicsRect a) const;
    GraphicsRect areaForTransitionHintGivenArea(GraphicsRect a) const;
    // The width the open layout tray takes (phone).
    double layoutTrayWidth() const { return m_c.landscape ? 197 : 110; }
    GraphicsRect trimBoundsForSideTrayAndLayoutTrayGivenBounds(GraphicsRect b) const;
    // iconSizes: each icon's fitted size.
    PresentersModeLayoutTrayPlacement positionLayoutTrayGivenArea(
        GraphicsRect a, const std::array<GraphicsSize, 5>& iconSizes) const;
    PresentersModeLayoutTrayPlacement optimalVerticalTrayIconAndLabelPositioningGivenArea(
        GraphicsRect a, const std::array<GraphicsSize, 5>& iconSizes) const;

    double verticalProportionalPositionForiPhoneWidgetAtOffset(int32_t offset) const;
    double heightProportionForiPhoneWidgetAtOffset(int32_t offset) const;

    GraphicsRect trimAwayUnuseableSpaceFromSlideArea(GraphicsRect a, int32_t gravity) const;
    GraphicsRect areaForCurrentSlideGivenArea(GraphicsRect w, GraphicsRect picker, GraphicsRect close) const;
    GraphicsRect areaForCurrentSlideWhenAsFullScreenPopOutGivenArea(GraphicsRect w, GraphicsRect close) const;
    GraphicsRect areaForSiblingSlideGivenCurrentSlideArea(GraphicsRect s, GraphicsRect w, bool onLeft) const;

    static GraphicsRect biggerToAllowAnimationOfFrame(GraphicsRect a) { return { a.x, a.y, a.width + 1, a.height }; }
    GraphicsRect areaForSlideNumberLabelGivenCurrentSlideArea(GraphicsRect s, GraphicsRect label) const;
    GraphicsRect areaForSlideNumberLabelGivenPreviousSlideArea(GraphicsRect s, GraphicsRect label) const;
    GraphicsRect areaForSlideNumberLabelGivenNextSlideArea(GraphicsRect s, GraphicsRect label) const;

    GraphicsRect areaForTimerControllerGivenArea(GraphicsRect w) const;
    GraphicsRect areaForSegmentedCountdownControlGivenArea(GraphicsRect t, GraphicsRect control) const;
    GraphicsRect areaForTimerLabelGivenCountdownSegmentedControlArea(
        GraphicsRect control, GraphicsRect label, GraphicsRect w) const;
    static double tightPaddingCorrection() { return 4; }
    GraphicsRect startPauseButtonAreaLeftOfTimerLabelRect(GraphicsRect label, GraphicsRect button, bool tight) const;
    GraphicsRect setResetButtonAreaRightOfTimerLabelRect(GraphicsRect label, GraphicsRect button, bool tight) const;
    static GraphicsRect areaBelowTimerLabel(GraphicsRect label, bool onLeft, GraphicsRect button);
    GraphicsRect startPauseButtonAreaRelativeToTimerLabelRect(
        GraphicsRect label, GraphicsRect button, bool tight) const;
    GraphicsRect setResetButtonAreaRelativeToTimerLabelRect(GraphicsRect label, GraphicsRect button, bool tight) const;
    GraphicsRect pickerAreaRelativeToTimerLabelRect(GraphicsRect label, GraphicsRect view) const;
    // Whether the phone's layout or the notes editing leaves no clock.
    bool clockWidgetsHidden() const;
    // The clock widgets from their fitted sizes: the circular buttons
    // (idealWidth a side) when both stay inside the clock area, else the
    // buttons at their fitted sizes (looseButtons) moved in to 4 points.
    PresentersModeClockPlacement arrangeGeometryForCountdownControlsGivenWorkingArea(GraphicsRect w,
        GraphicsSize control, GraphicsSize label, double idealWidth, GraphicsSize startPauseFitted,
        GraphicsSize setResetFitted) const;

    GraphicsRect areaForExitButtonGivenArea(GraphicsRect w, GraphicsRect button) const;
    GraphicsRect areaForCloseFullScreenModeButtonGivenWorkingArea(GraphicsRect w, GraphicsRect button) const;
    GraphicsRect areaForSideTrayTabGivenArea(GraphicsRect w, GraphicsRect button) const;
    GraphicsRect areaForLayoutButtonGivenArea(GraphicsRect w, GraphicsRect button) const;
    static GraphicsRect areaForProgressIndicatorGivenArea(GraphicsRect s, GraphicsRect indicator);
    static GraphicsRect areaForProgressMessageGivenWorkingArea(
        GraphicsRect s, GraphicsRect indicator, GraphicsRect message);
    // currentSlide: the current slide view's frame (the strip follows it
    // on the phone while the picker is up).
    GraphicsRect areaForPresentersModeSlideListWithAreaBeforeSideTray(
        GraphicsRect b, GraphicsRect w, GraphicsRect picker, GraphicsRect currentSlide) const;
    GraphicsRect areaForPresentersNotesEditButtonGivenArea(GraphicsRect w, GraphicsRect button) const;
    GraphicsRect areaForPresentersNotesGivenArea(GraphicsRect w, GraphicsRect editButton) const;
    // At least 44 by 44.
    static GraphicsSize clampedSize(GraphicsSize fitted);

    // Font names and sizes of the styled widgets.
    struct Font {
        const char* name;
        double size;
    };
    Font segmentedControlFont() const;
    static Font slideNumberFont() { return { "HelveticaNeue-Medium", 16 }; }
    Font timerLabelFont() const;
    Font controlButtonFont(size_t textLength) const;
    Font notesEditButtonFont() const { return { "HelveticaNeue-Bold", m_c.iPhone ? 12.0 : 20.0 }; }

private:
    bool phonePortrait() const { return m_c.iPhone && !m_c.landscape; }
    bool fullScreenOrEditing() const
    {
        return m_c.status == kPresentersModeStatusFullScreen || m_c.status == kPresentersModeStatusEditingNotes;
    }
    PresentersModeGeometryContext m_c;
};

} // namespace kelmo

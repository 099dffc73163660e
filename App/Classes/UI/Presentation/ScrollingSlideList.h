#pragma once

// The strip of slide thumbnails beside (a column) or below (a row) the
// slide being edited. It draws its own content: each slide's number, the
// selection's background, the thumbnails with their notes markers, and a
// "+" button kept at the strip's visible end. It never changes the deck:
// each request is posted as a notification on the default centre (no
// object, no information) and the editor carries it out and calls back.

#include "App/Classes/UI/Presentation/SlideObject.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIScrollView.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace kelmo {

inline constexpr std::u16string_view kScrollingSlideListSlideAdded = u"kScrollingSlideListSlideAdded";
inline constexpr std::u16string_view kScrollingSlideListSlideDeleted = u"kScrollingSlideListSlideDeleted";
inline constexpr std::u16string_view kScrollingSlideListSlidesOrderChanged = u"kScrollingSlideListSlidesOrderChanged";
inline constexpr std::u16string_view kScrollingSlideListSlideSelected = u"kScrollingSlideListSlideSelected";
inline constexpr std::u16string_view kScrollingSlideListSlideDuplicated = u"kScrollingSlideListSlideDuplicated";
inline constexpr std::u16string_view kScrollingSlideListSlideHidden = u"kScrollingSlideListSlideHidden";
inline constexpr std::u16string_view kScrollingSlideListSlideUnhidden = u"kScrollingSlideListSlideUnhidden";

class ScrollingSlideList final : public UIScrollView, public UIScrollViewDelegate, public UIGestureRecognizerDelegate {
public:
    // The index no slide has.
    static constexpr int64_t kNotFound = std::numeric_limits<int64_t>::max();
    static constexpr double kSeparation = 30;
    static constexpr double kAddButtonThickness = 40;
    // Slides drawn this many places or fewer from the selection keep their
    // thumbnails under memory pressure.
    static constexpr int64_t kKeptAroundSelection = 6;
    // Entries starting at indexOfFirstVisibleSlide taken as on show.
    static constexpr int64_t kVisibleEntries = 8;
    // The lifted thumbnail's floating copy.
    static constexpr long kFloatingCopyTag = 10001;
    static constexpr double kFloatingCopyOpacity = 0.6;
    // The neighbour slides this far each tick; the strip auto-scrolls this
    // far each tick within kAutoScrollMargin of an end.
    static constexpr double kAnimationInterval = 0.01;
    static constexpr double kAnimationStep = 5;
    static constexpr double kScrollInterval = 0.02;
    static constexpr double kScrollStep = 5;
    static constexpr double kAutoScrollMargin = 45;

    static Ref<ScrollingSlideList> initWithFrame(GraphicsRect frame, bool readOnly = false);
    ~ScrollingSlideList() override;

    // ---- Configuration ----
    bool isVertical() const { return m_bVertical; }
    // Ignored while the orientation is locked.
    void setVertical(bool vertical);
    bool lockedOrientation() const { return m_bLockedOrientation; }
    void setLockedOrientation(bool locked) { m_bLockedOrientation = locked; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool ignoreSlideNotesMarkers() const { return m_ignoreSlideNotesMarkers; }
    void setIgnoreSlideNotesMarkers(bool ignore);
    double ratio() const { return m_ratio; }
    // Slide height over width; a ratio that is no positive finite number is
    // taken as 0.75.
    void setRatio(double ratio);
    GraphicsPoint slideDimensions() const { return m_slideDimensions; }
    void setSlideDimensions(GraphicsPoint dimensions) { m_slideDimensions = dimensions; }
    void hideAddSlideButton(bool hide);
    UIButton* addSlideButton() const { return m_addSlideButton.get(); }
    GraphicsRect addSlideButtonRect() const;

    // ---- Geometry ----
    double slideWidth() const;
    double slideHeight() const;
    GraphicsRect GetSlideRectAtIndex(int64_t index) const;
    GraphicsSize contentSizeForCount(size_t count) const;
    int64_t slideIndexFromX(double x) const;
    int64_t slideIndexFromY(double y) const;
    int64_t indexOfFirstVisibleSlide() const;
    // The slide at a point of the strip's content; kNotFound outside all.
    int64_t slideIndexAtPoint(GraphicsPoint point) const;

    // ---- Content ----
    size_t count() const { return m_slideObjects.size(); }
    void addSlide(SlideObject& slide);
    void insertSlide(SlideObject& slide, int64_t index);
    void deleteSlideAtIndex(int64_t index);
    void removeAllSlides();
    void updateThumbnailAtIndex(int64_t index, UIView* view, bool redraw);
    void updateThumbnailAtIndex(int64_t index, UIView* view) { updateThumbnailAtIndex(index, view, true); }
    void thumbnailWasUpdatedAtIndex(int64_t index);
    void updateSelectedThumbnailImageFromView(UIView* view);
    void updateSelectedSlideToFirstSlide() { m_selectedSlideIndex = 0; }
    void updateSelectedSlideToLastSlide() { m_selectedSlideIndex = int64_t(m_slideObjects.size()) - 1; }
    SlideObject* slideObjectAtIndex(int64_t index) const;
    // The picture drawn for a slide; none until rendered.
    UIImage* cachedThumbnailAtIndex(int64_t index) const;
    int64_t selectedSlideIndex() const { return m_selectedSlideIndex; }
    // No notification, no redraw.
    void setSelectedSlideIndex(int64_t index) { m_selectedSlideIndex = index; }
    int32_t lastSelectedSlideIndex() const { return m_lastSelectedSlideIndex; }
    void reduceMemoryPressure();

    // ---- Selection and menu ----
    // Selects and posts kScrollingSlideListSlideSelected, unless the strip
    // is empty or the slide has no thumbnail yet.
    void SelectSlideIndex(int64_t index);
    void showMenu();
    void hideMenuAnimated(bool animated);
    void hideMenu() { hideMenuAnimated(true); }
    bool showingMenu() const { return m_bShowingMenu; }
    // Told when the menu shows (the selected slide's rectangle in the
    // strip) and hides, so a window can draw it.
    std::function<void(GraphicsRect)> menuShown;
    std::function<void()> menuHidden;
    bool canBecomeFirstResponder() override { return true; }
    bool resignFirstResponder() override;
    bool canPerformAction(const std::string& action, Object* sender) override;
    bool performAction(const std::string& action, Object* sender) override;
    bool shouldShowSlideNotesMarkerForSlide(int64_t index) const;
    // Whether Delete is offered on the only slide (the editor knows when
    // a new slide could take its place).
    void setLastSlideDeletable(bool deletable) { m_lastSlideDeletable = deletable; }

    // ---- Reordering ----
    void ConfigureLongPressGesture();
    UILongPressGestureRecognizer* longPressGestureRecognizer() const { return m_longPress.get(); }
    bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
    void longPressGestureReceived(UIGestureRecognizer&) { }
    void handleTouchMoved(GraphicsPoint point, bool autoScrolled);
    void startSlideAnimation(int64_t index, bool towardsEnd);
    void progressAnimation();
    void startScrollTimer();
    void stopScrollTimer();
    void checkForAutoScroll();
    // Ends a drag without posting: the strip's order goes back to the
    // deck's, the floating copy goes, scrolling comes back.
    void endDrag();
    bool movingThumbnail() const { return m_bMovingThumbnail; }
    int32_t slideBeingMoved() const { return iSlideBeingMoved; }
    int32_t slideBeingMovedOutOfTheWay() const { return iSlideBeingMovedOutOfTheWay; }
    int32_t offsetOfSlideBeingMovedOutOfTheWay() const { return iOffsetOfSlideBeingMovedOutOfTheWay; }
    bool animationRunning() const { return m_animationTimer != nullptr; }
    bool scrollTimerRunning() const { return m_scrollTimer != nullptr; }
    UIImageView* floatingCopy() const;

    // ---- Drawing ----
    void drawRect(const GraphicsRect& dirty) override;
    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void scrollViewDidScroll(UIScrollView& view) override;
    // How many times the strip asked to be drawn whole (for checks of
    // when it redraws).
    uint64_t redrawCount() const { return m_redraws; }

    // The number's rectangle beside or below a slide's for a text size.
    GraphicsRect numberRectForSlideRect(GraphicsRect slide, GraphicsSize text) const;
    GraphicsRect selectedSlideBackgroundRect() const;
    static void drawTopRightTriangleIntoContext(GraphicsContext& context, const GraphicsColor& background,
        const GraphicsColor& pen, double penWidth, double portion, const GraphicsRect& area);

private:
    ScrollingSlideList(GraphicsRect frame, bool readOnly);
    void redraw();
    void recomputeContentSize();
    void addNewSlide();
    void drawSlideNumbers(GraphicsContext& context);
    void drawSelectedSlideBackground(GraphicsContext& context);
    void drawSlidesWithDecorations(GraphicsContext& context);
    void post(std::u16string_view name);
    // The tracked touch among touches (the first finger down), or none.
    UITouch* trackedTouch(const UITouchSet& touches) const;
    double along(GraphicsPoint point) const { return m_bVertical ? point.y : point.x; }
    double slideLength() const { return m_bVertical ? slideHeight() : slideWidth(); }
    void stopAnimationTimer();
    void resetReorderState();
    void swapLiftedSlide();

    std::vector<Ref<SlideObject>> m_slideObjects;
    std::vector<RefPtr<UIImage>> m_cachedThumbnails;
    int64_t m_selectedSlideIndex = 0;
    int32_t m_lastSelectedSlideIndex = -1;
    bool m_bVertical = true;
    bool m_bLockedOrientation = false;
    bool m_readOnly;
    bool m_ignoreSlideNotesMarkers = true;
    double m_ratio = 0.75;
    GraphicsPoint m_slideDimensions {};
    RefPtr<UIButton> m_addSlideButton;
    bool m_bShowingMenu = false;
    uint64_t m_redraws = 0;
    bool m_lastSlideDeletable = true;

    // Reordering.
    RefPtr<UILongPressGestureRecognizer> m_longPress;
    bool m_bMovingThumbnail = false;
    int32_t iSlideBeingMoved = -1;
    int32_t iOffsetOfSlideBeingMoved = 0;
    int32_t iDiffBetweenLastPointAndLeftOfSlide = 0;
    int32_t iSlideBeingMovedOutOfTheWay = -1;
    int32_t iOffsetOfSlideBeingMovedOutOfTheWay = 0;
    int32_t animationDirection = 0;
    bool slidesOrderChanged = false;
    GraphicsPoint lastPoint {};
    GraphicsPoint lastPointMoved {};
    RefPtr<Timer> m_animationTimer;
    RefPtr<Timer> m_scrollTimer;
    // The finger the strip follows; others are ignored until it lifts.
    const UITouch* m_trackedTouch = nullptr;
    RefPtr<UIImageView> m_floatingCopy;
};

} // namespace kelmo

/*
 * Draws a strip of slide thumbnails along one axis and turns touches into a selection, a menu, or
 * a drag that reorders the slides. The slide list and the thumbnail cache are parallel vectors, so
 * an entry added, moved or erased in one must be changed at the same index in the other. A touch
 * starts in touchesBegan, and a long press may lift a slide in gestureRecognizerShouldBegin. Two
 * timers then push neighbours aside and scroll, and touchesEnded or endDrag settles the result.
 * Requests and changes are announced through notifications that carry just a name.
 */
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"

#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Animations/Jub/TextDrawingAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIMenuController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace kelmo {

namespace {

constexpr double kNumberFontSize = 14;
// The number ends this far before a column's thumbnail.
constexpr double kNumberGap = 8;
constexpr double kSelectionOverhang = 15;
constexpr double kSelectionCornerRadius = 6;
constexpr double kNotesMarkerPortion = 0.2;
// The strip's width that holds a 100-point thumbnail.
constexpr double kReferenceThickness = 140;
constexpr double kReferenceSlideSide = 100;

std::string StripLocalized(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

double Finite(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

// The strip is its own scroll delegate, which is how scrollViewDidScroll gets called. A read-only
// strip has no "+" button and no long-press recognizer, so both members stay null and the code
// that uses them tests for that.
ScrollingSlideList::ScrollingSlideList(GraphicsRect frame, bool readOnly) : UIScrollView(frame), m_readOnly(readOnly)
{
    setBackgroundColor(GraphicsColor { 0.15, 0.15, 0.15, 1 });
    setBounces(true);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setDelegate(this);
    if (!readOnly) {
        m_addSlideButton = UIButton::Create({}, UIButtonType::kCustom);
        m_addSlideButton->setTitle(u"+");
        m_addSlideButton->setTitleColor(GraphicsColor { 1, 1, 1, 1 });
        m_addSlideButton->setTitleFont(Font::CreateWithUTF8("Helvetica-Bold", 28));
        m_addSlideButton->setBackgroundColor(GraphicsColor { 0.1, 0.1, 0.1, 1 });
        m_addSlideButton->setBackgroundImage(imageNamed("new_button_background.png"));
        // Touch-down, not touch-up: the chooser opens as the finger lands.
        m_addSlideButton->addTarget(
            this, [this](UIControl&, UIEvent*) { addNewSlide(); }, kUIControlEventTouchDown);
        addSubview(*m_addSlideButton);
        ConfigureLongPressGesture();
    }
    recomputeContentSize();
}

Ref<ScrollingSlideList> ScrollingSlideList::initWithFrame(GraphicsRect frame, bool readOnly)
{
    return adoptRef(new ScrollingSlideList(frame, readOnly));
}

ScrollingSlideList::~ScrollingSlideList()
{
    // The menu controller is shared, so it is closed here just when it still points at this strip;
    // another view may have taken it over.
    if (m_bShowingMenu && UIMenuController::sharedMenuController().targetView() == this)
        UIMenuController::sharedMenuController().setMenuVisible(false);
    if (m_addSlideButton)
        m_addSlideButton->removeTarget(this, kUIControlEventTouchDown);
    // The timers hold the strip by address.
    stopAnimationTimer();
    stopScrollTimer();
    // The recognizer and the scroll view both name the strip as their delegate, so the pointers
    // are cleared before it goes.
    if (m_longPress)
        m_longPress->setDelegate(nullptr);
    setDelegate(nullptr);
}

// ---- Configuration ----

void ScrollingSlideList::setVertical(bool vertical)
{
    if (m_bLockedOrientation)
        return;
    const bool changed = vertical != m_bVertical;
    m_bVertical = vertical;
    if (m_addSlideButton)
        m_addSlideButton->setBackgroundImage(
            imageNamed(vertical ? "new_button_background.png" : "new_button_background_horiz.png"));
    if (changed) {
        recomputeContentSize();
        // The "+" button moves to the new end.
        setNeedsLayout();
        redraw();
    }
}

void ScrollingSlideList::setIgnoreSlideNotesMarkers(bool ignore)
{
    if (ignore == m_ignoreSlideNotesMarkers)
        return;
    m_ignoreSlideNotesMarkers = ignore;
    redraw();
}

void ScrollingSlideList::setRatio(double ratio)
{
    // NaN, infinity, zero and negative ratios become 0.75, since the ratio scales slideHeight and
    // through it the step that slideIndexFromY divides by.
    m_ratio = std::isfinite(ratio) && ratio > 0 ? ratio : 0.75;
    recomputeContentSize();
}

void ScrollingSlideList::hideAddSlideButton(bool hide)
{
    if (m_addSlideButton)
        m_addSlideButton->setHidden(hide);
}

// The button sits in the scrolled content, so the content offset is added to keep it at the
// visible end. With a 600-high frame scrolled by 250, its bottom edge lies at 850 in content
// coordinates. layoutSubviews applies this once scrollViewDidScroll has asked for layout.
GraphicsRect ScrollingSlideList::addSlideButtonRect() const
{
    const GraphicsRect f = frame();
    const GraphicsPoint offset = contentOffset();
    if (m_bVertical)
        return { 0, f.height - kAddButtonThickness + offset.y, f.width, kAddButtonThickness };
    return { f.width - kAddButtonThickness + offset.x, 0, kAddButtonThickness, f.height };
}

// ---- Geometry ----

double ScrollingSlideList::slideWidth() const
{
    const GraphicsRect f = frame();
    // The strip's thickness sets the slide's width in both orientations: 140 across gives 100, and
    // 280 gives 200. A non-finite side gives 0 instead of spreading NaN through the geometry.
    return Finite((m_bVertical ? f.width : f.height) * kReferenceSlideSide / kReferenceThickness);
}

double ScrollingSlideList::slideHeight() const
{
    return slideWidth() * m_ratio;
}

// Gives the rectangle in content coordinates and does not check index against the count. In a
// vertical strip 140 wide with ratio 0.75, slide 2 measures 100 by 75 and starts at x 20 and at y
// 150 plus three separations.
GraphicsRect ScrollingSlideList::GetSlideRectAtIndex(int64_t index) const
{
    const GraphicsRect f = frame();
    const double sw = slideWidth(), sh = slideHeight();
    const double i = double(index);
    // The neighbour making way is drawn shifted by its displacement.
    const double shift = iSlideBeingMovedOutOfTheWay >= 0 && index == iSlideBeingMovedOutOfTheWay
        ? double(iOffsetOfSlideBeingMovedOutOfTheWay)
        : 0;
    if (m_bVertical)
        return { (f.width - sw) / 2, std::trunc(kSeparation + (sh + kSeparation) * i) + shift, sw, sh };
    return { kSeparation + (sw + kSeparation) * i + shift, std::trunc((f.height - sh) / 2), sw, sh };
}

// The length is one separation before the first slide, one after each slide, then the button's
// thickness, which is reserved even when the button is hidden or absent. Three slides 75 high need
// 225 plus four separations plus the button.
GraphicsSize ScrollingSlideList::contentSizeForCount(size_t count) const
{
    const GraphicsRect f = frame();
    const double n = double(count);
    if (m_bVertical)
        return { f.width, kSeparation + (slideHeight() + kSeparation) * n + kAddButtonThickness };
    return { kSeparation + (slideWidth() + kSeparation) * n + kAddButtonThickness, f.height };
}

void ScrollingSlideList::recomputeContentSize()
{
    setContentSize(contentSizeForCount(m_slideObjects.size()));
}

// Works in whole steps of slide plus separation. In a strip that has slides, a point before the
// first one gives 0, and a point in the gap after a slide gives that slide. slideIndexFromY does
// the same along the other axis; slideIndexAtPoint is the stricter test.
int64_t ScrollingSlideList::slideIndexFromX(double x) const
{
    const double step = slideWidth() + kSeparation;
    const double along = std::max(0.0, Finite(x) - kSeparation);
    const double index = std::trunc(along / step);
    // Compared as doubles before the cast, so a huge coordinate, or a NaN from dividing zero by
    // zero, yields kNotFound instead of an undefined conversion to int64_t.
    if (!(index < double(m_slideObjects.size())))
        return kNotFound;
    return int64_t(index);
}

int64_t ScrollingSlideList::slideIndexFromY(double y) const
{
    const double step = slideHeight() + kSeparation;
    const double along = std::max(0.0, Finite(y) - kSeparation);
    const double index = std::trunc(along / step);
    if (!(index < double(m_slideObjects.size())))
        return kNotFound;
    return int64_t(index);
}

int64_t ScrollingSlideList::indexOfFirstVisibleSlide() const
{
    const GraphicsPoint offset = contentOffset();
    return m_bVertical ? slideIndexFromY(offset.y) : slideIndexFromX(offset.x);
}

int64_t ScrollingSlideList::slideIndexAtPoint(GraphicsPoint point) const
{
    const int64_t index = m_bVertical ? slideIndexFromY(point.y) : slideIndexFromX(point.x);
    if (index == kNotFound)
        return kNotFound;
    const GraphicsRect r = GetSlideRectAtIndex(index);
    // Rejects the gaps and the margins beside the slides, which the step arithmetic accepted. The
    // edges themselves count as inside.
    if (point.x < r.x || point.x > r.x + r.width || point.y < r.y || point.y > r.y + r.height)
        return kNotFound;
    return index;
}

// ---- Content ----

void ScrollingSlideList::addSlide(SlideObject& slide)
{
    m_slideObjects.push_back(slide);
    // The empty entry keeps the cache level with the slide list. The slide draws no picture until
    // thumbnailWasUpdatedAtIndex fills it.
    m_cachedThumbnails.push_back(nullptr);
    recomputeContentSize();
    redraw();
    if (m_addSlideButton)
        bringSubviewToFront(*m_addSlideButton);
}

// An index outside the list is pulled to the nearest end: 9 in a strip of three becomes 3 and
// appends. Unlike addSlide, this also selects the new slide, without posting a notification.
void ScrollingSlideList::insertSlide(SlideObject& slide, int64_t index)
{
    index = std::clamp<int64_t>(index, 0, int64_t(m_slideObjects.size()));
    m_slideObjects.insert(m_slideObjects.begin() + index, Ref<SlideObject>(slide));
    m_cachedThumbnails.insert(m_cachedThumbnails.begin() + index, RefPtr<UIImage>());
    recomputeContentSize();
    m_selectedSlideIndex = index;
    redraw();
    if (m_addSlideButton)
        bringSubviewToFront(*m_addSlideButton);
}

void ScrollingSlideList::deleteSlideAtIndex(int64_t index)
{
    if (index < 0 || index >= int64_t(m_slideObjects.size()))
        return;
    m_slideObjects.erase(m_slideObjects.begin() + index);
    m_cachedThumbnails.erase(m_cachedThumbnails.begin() + index);
    const int64_t n = int64_t(m_slideObjects.size());
    // The selection goes to the slide that moved into the gap, or to the new last one: deleting
    // index 2 of three slides selects 1. Deleting the sole slide leaves -1, for which
    // slideObjectAtIndex returns null.
    m_selectedSlideIndex = index < n ? index : n - 1;
    recomputeContentSize();
    redraw();
}

void ScrollingSlideList::removeAllSlides()
{
    // The drag is ended while the vectors are still filled, because endDrag may put a lifted slide
    // back by index. It also stops both timers.
    endDrag();
    m_slideObjects.clear();
    m_cachedThumbnails.clear();
    m_selectedSlideIndex = 0;
    recomputeContentSize();
    redraw();
}

void ScrollingSlideList::updateThumbnailAtIndex(int64_t index, UIView* view, bool redrawAfter)
{
    SlideObject* slide = slideObjectAtIndex(index);
    if (!slide)
        return;
    // The slide renders first, and the cache then picks up the new picture. Without the second
    // call the strip would go on drawing the old one.
    slide->scrollingSlideList_updateThumbnailImageFromView(view);
    thumbnailWasUpdatedAtIndex(index);
    if (redrawAfter)
        redraw();
}

void ScrollingSlideList::thumbnailWasUpdatedAtIndex(int64_t index)
{
    if (m_cachedThumbnails.empty() || index < 0 || index >= int64_t(m_cachedThumbnails.size()))
        return;
    // The cache takes the picture without the notes marker, because the marker is painted over it
    // at drawing time. That lets setIgnoreSlideNotesMarkers switch the markers with a redraw
    // alone.
    m_cachedThumbnails[size_t(index)] = m_slideObjects[size_t(index)]->thumbnailIgnoringNotesMarker();
}

void ScrollingSlideList::updateSelectedThumbnailImageFromView(UIView* view)
{
    if (m_selectedSlideIndex < 0 || m_selectedSlideIndex >= int64_t(m_slideObjects.size()))
        return;
    updateThumbnailAtIndex(m_selectedSlideIndex, view, true);
}

SlideObject* ScrollingSlideList::slideObjectAtIndex(int64_t index) const
{
    if (index < 0 || index >= int64_t(m_slideObjects.size()))
        return nullptr;
    return m_slideObjects[size_t(index)].get();
}

UIImage* ScrollingSlideList::cachedThumbnailAtIndex(int64_t index) const
{
    if (index < 0 || index >= int64_t(m_cachedThumbnails.size()))
        return nullptr;
    return m_cachedThumbnails[size_t(index)].get();
}

// Slides beyond the kept distance lose their cached picture and are told to reduce their own
// memory. Their places draw no picture until the thumbnail is set again.
void ScrollingSlideList::reduceMemoryPressure()
{
    for (size_t i = 0; i < m_slideObjects.size(); ++i) {
        // The distance in a wide type: a selection of kNotFound or -1 must
        // not overflow.
        const long double distance = std::fabs((long double)(i) - (long double)(m_selectedSlideIndex));
        if (distance > kKeptAroundSelection) {
            m_cachedThumbnails[i] = nullptr;
            m_slideObjects[i]->reduceMemoryPressure();
        }
    }
}

// ---- Selection and menu ----

void ScrollingSlideList::SelectSlideIndex(int64_t index)
{
    SlideObject* slide = slideObjectAtIndex(index);
    // A slide without a thumbnail cannot be selected, and the call then ends without a
    // notification.
    if (m_slideObjects.empty() || !slide || !slide->thumbnailIgnoringNotesMarker())
        return;
    // Set before the post, because the notification does not say which slide is meant and a
    // handler may ask the strip.
    m_selectedSlideIndex = index;
    redraw();
    post(kScrollingSlideListSlideSelected);
}

void ScrollingSlideList::post(std::u16string_view name)
{
    // The strip may be let go of by a handler: keep it for the call.
    Ref<ScrollingSlideList> protect(*this);
    NotificationCenter::Default().Post(*String::Create(name));
}

// The strip adds nothing itself: it announces the wish, and a slide appears when addSlide or
// insertSlide is called.
void ScrollingSlideList::addNewSlide()
{
    if (m_readOnly)
        return;
    post(kScrollingSlideListSlideAdded);
}

void ScrollingSlideList::showMenu()
{
    if (m_readOnly || !slideObjectAtIndex(m_selectedSlideIndex))
        return;
    UIMenuController& menu = UIMenuController::sharedMenuController();
    // The rectangle is taken once, at this moment, so the menu has to go when the content scrolls;
    // scrollViewDidScroll sees to that.
    menu.setTargetRect(GetSlideRectAtIndex(m_selectedSlideIndex), this);
    menu.setArrowDirection(UIMenuControllerArrowDirection::kLeft);
    menu.setMenuItems({ UIMenuItem::itemWithTitle(StripLocalized(u"Duplicate"), "duplicate:"),
        UIMenuItem::itemWithTitle(StripLocalized(u"Hide"), "hideSlide:"),
        UIMenuItem::itemWithTitle(StripLocalized(u"Unhide"), "unhideSlide:") });
    menu.setMenuVisible(true, true);
    m_bShowingMenu = true;
    // The callback runs last, with the flag already set, and the strip is held in case the
    // callback drops the final reference.
    if (menuShown) {
        Ref<ScrollingSlideList> protect(*this);
        menuShown(GetSlideRectAtIndex(m_selectedSlideIndex));
    }
}

void ScrollingSlideList::hideMenuAnimated(bool animated)
{
    UIMenuController& menu = UIMenuController::sharedMenuController();
    if (menu.targetView() == this)
        menu.setMenuVisible(false, animated);
    // The flag is cleared before the callback, so a nested call does not report the same closing
    // again. It is cleared even when another view has taken over the shared menu.
    const bool was = std::exchange(m_bShowingMenu, false);
    if (was && menuHidden) {
        Ref<ScrollingSlideList> protect(*this);
        menuHidden();
    }
}

bool ScrollingSlideList::resignFirstResponder()
{
    hideMenu();
    return UIScrollView::resignFirstResponder();
}

bool ScrollingSlideList::canPerformAction(const std::string& action, Object*)
{
    SlideObject* slide = slideObjectAtIndex(m_selectedSlideIndex);
    // A lone slide can be deleted only if m_lastSlideDeletable is set: with one slide, size() > 1
    // is false.
    if (action == "delete:")
        return !m_readOnly && slide && (m_slideObjects.size() > 1 || m_lastSlideDeletable);
    if (action == "duplicate:")
        return !m_readOnly && slide;
    if (action == "hideSlide:")
        return slide && !slide->slideHidden();
    if (action == "unhideSlide:")
        return slide && slide->slideHidden();
    return false;
}

// Asks canPerformAction again, because the selection or the slide may have changed since the menu
// opened. No slide is changed here; the action becomes a notification. The final else can only be
// "unhideSlide:", as canPerformAction refuses names other than the four it knows.
bool ScrollingSlideList::performAction(const std::string& action, Object* sender)
{
    if (!canPerformAction(action, sender))
        return false;
    hideMenuAnimated(false);
    if (action == "delete:")
        post(kScrollingSlideListSlideDeleted);
    else if (action == "duplicate:")
        post(kScrollingSlideListSlideDuplicated);
    else if (action == "hideSlide:")
        post(kScrollingSlideListSlideHidden);
    else
        post(kScrollingSlideListSlideUnhidden);
    return true;
}

bool ScrollingSlideList::shouldShowSlideNotesMarkerForSlide(int64_t index) const
{
    SlideObject* slide = slideObjectAtIndex(index);
    if (!slide || m_ignoreSlideNotesMarkers)
        return false;
    return !slide->slideHidden() && slide->slideNotesPresent();
}

// ---- Touches ----

UITouch* ScrollingSlideList::trackedTouch(const UITouchSet& touches) const
{
    for (UITouch* touch : touches)
        if (touch && touch == m_trackedTouch)
            return touch;
    return nullptr;
}

void ScrollingSlideList::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    UIScrollView::touchesBegan(touches, event);
    // A second finger while one is down changes nothing.
    if (m_trackedTouch || touches.empty() || !touches.front())
        return;
    m_trackedTouch = touches.front();
    // lastPoint is the reference a drag is measured from, and lastPointMoved is the latest
    // position. Both are set before the scroll timer starts, as checkForAutoScroll reads the
    // second.
    lastPoint = lastPointMoved = touches.front()->locationInView(this);
    // Remembers the selection at touch-down; gestureRecognizerShouldBegin replaces it with the
    // lifted slide's index. The clamp keeps a selection such as kNotFound within 32 bits.
    m_lastSelectedSlideIndex = int32_t(std::clamp<int64_t>(m_selectedSlideIndex, -1, INT32_MAX));
    startScrollTimer();
    if (m_bShowingMenu)
        hideMenu();
}

void ScrollingSlideList::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    UIScrollView::touchesMoved(touches, event);
    if (UITouch* touch = trackedTouch(touches))
        handleTouchMoved(touch->locationInView(this), false);
}

void ScrollingSlideList::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    UIScrollView::touchesEnded(touches, event);
    UITouch* touch = trackedTouch(touches);
    if (!touch)
        return;
    m_trackedTouch = nullptr;
    // A notification handler or the menu callback may release the strip, and members are used
    // again below, so it is held until the end.
    Ref<ScrollingSlideList> protect(*this);
    stopScrollTimer();
    const bool lifted = m_bMovingThumbnail;
    const bool swapped = lifted && slidesOrderChanged;
    stopAnimationTimer();
    // Cleared before the hit test, since GetSlideRectAtIndex would otherwise place the neighbour
    // with its displacement.
    iSlideBeingMovedOutOfTheWay = -1;
    iOffsetOfSlideBeingMovedOutOfTheWay = 0;
    setScrollEnabled(true);
    if (swapped) {
        // During this post m_lastSelectedSlideIndex still holds the place the slide was lifted
        // from, and m_selectedSlideIndex the place where it landed: 2 and 4 after a slide was
        // dragged two places on. The former is brought up to date afterwards.
        post(kScrollingSlideListSlidesOrderChanged);
        m_lastSelectedSlideIndex = int32_t(std::clamp<int64_t>(m_selectedSlideIndex, -1, INT32_MAX));
    } else {
        // A tap and a lift without a swap both end here. On the selected slide they open the menu,
        // and on another one they select it; a read-only strip does neither.
        const GraphicsPoint at = touch->locationInView(this);
        const int64_t index = slideIndexAtPoint(at);
        if (index != kNotFound) {
            if (index == m_selectedSlideIndex) {
                becomeFirstResponder();
                if (!m_readOnly)
                    showMenu();
            } else if (!m_readOnly) {
                SelectSlideIndex(index);
            }
        }
    }
    resetReorderState();
}

void ScrollingSlideList::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    UIScrollView::touchesCancelled(touches, event);
    if (!trackedTouch(touches))
        return;
    endDrag();
}

// Ends a drag without announcing anything, for touchesCancelled and removeAllSlides. Unlike
// touchesEnded, it undoes the swaps.
void ScrollingSlideList::endDrag()
{
    m_trackedTouch = nullptr;
    stopScrollTimer();
    stopAnimationTimer();
    // The deck never heard of the swaps: the lifted entry goes back.
    if (m_bMovingThumbnail && slidesOrderChanged && iSlideBeingMoved >= 0
        && iSlideBeingMoved < int64_t(m_slideObjects.size()) && m_lastSelectedSlideIndex >= 0
        && m_lastSelectedSlideIndex < int64_t(m_slideObjects.size())) {
        // One move undoes a whole row of neighbour swaps. B lifted from A B C D and dragged to the
        // end gives A C D B; taking entry 3 out and inserting it at 1 restores the order.
        const size_t from = size_t(iSlideBeingMoved), to = size_t(m_lastSelectedSlideIndex);
        Ref<SlideObject> entry = m_slideObjects[from];
        RefPtr<UIImage> picture = m_cachedThumbnails[from];
        m_slideObjects.erase(m_slideObjects.begin() + long(from));
        m_cachedThumbnails.erase(m_cachedThumbnails.begin() + long(from));
        m_slideObjects.insert(m_slideObjects.begin() + long(to), entry);
        m_cachedThumbnails.insert(m_cachedThumbnails.begin() + long(to), picture);
        m_selectedSlideIndex = int64_t(to);
    }
    setScrollEnabled(true);
    resetReorderState();
}

// Clears what belongs to one drag. The selection, the timers and the scroll lock are left to the
// callers, which deal with them first.
void ScrollingSlideList::resetReorderState()
{
    m_bMovingThumbnail = false;
    iSlideBeingMoved = -1;
    iSlideBeingMovedOutOfTheWay = -1;
    iOffsetOfSlideBeingMoved = 0;
    iOffsetOfSlideBeingMovedOutOfTheWay = 0;
    iDiffBetweenLastPointAndLeftOfSlide = 0;
    slidesOrderChanged = false;
    if (m_floatingCopy)
        m_floatingCopy->removeFromSuperview();
    m_floatingCopy = nullptr;
    redraw();
}

// ---- Reordering ----

void ScrollingSlideList::ConfigureLongPressGesture()
{
    if (m_longPress || m_readOnly)
        return;
    // The recognizer gets the plain address, so it does not keep the strip alive.
    ScrollingSlideList* strip = this;
    m_longPress = UILongPressGestureRecognizer::Create(
        [strip](UIGestureRecognizer& recognizer) { strip->longPressGestureReceived(recognizer); });
    m_longPress->setDelegate(this);
    addGestureRecognizer(*m_longPress);
}

UIImageView* ScrollingSlideList::floatingCopy() const
{
    return m_floatingCopy.get();
}

// Lifts the slide from inside the question and answers false, so the recognizer does not begin and
// the drag goes on through touchesMoved. Other recognizers, and any asked about while a slide is
// lifted, get true.
bool ScrollingSlideList::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    if (m_bMovingThumbnail || &recognizer != m_longPress.get())
        return true;
    // Only a press that is still down can lift.
    if (!m_trackedTouch)
        return false;
    // The touch-down point decides, by whole steps: a press in the gap after a slide lifts that
    // slide. Past the last slide the selection becomes kNotFound and nothing is lifted.
    const int64_t index = m_bVertical ? slideIndexFromY(lastPoint.y) : slideIndexFromX(lastPoint.x);
    m_selectedSlideIndex = index;
    m_lastSelectedSlideIndex = int32_t(std::clamp<int64_t>(index, -1, INT32_MAX));
    if (index == kNotFound) {
        redraw();
        return false;
    }
    SlideObject* slide = slideObjectAtIndex(index);
    const GraphicsRect r = GetSlideRectAtIndex(index);
    m_floatingCopy = UIImageView::Create(r, slide ? RefPtr<UIImage>(slide->thumbnailIgnoringNotesMarker()) : nullptr);
    m_floatingCopy->setTag(kFloatingCopyTag);
    m_floatingCopy->setAlpha(kFloatingCopyOpacity);
    m_floatingCopy->setUserInteractionEnabled(false);
    addSubview(*m_floatingCopy);
    bringSubviewToFront(*m_floatingCopy);
    m_bMovingThumbnail = true;
    iSlideBeingMoved = int32_t(index);
    // How far into the slide the finger landed: a slide that starts at 200 and is pressed at 230
    // gives 30. swapLiftedSlide needs it to rebuild the reference point.
    iDiffBetweenLastPointAndLeftOfSlide = int32_t(std::trunc(along(lastPoint) - (m_bVertical ? r.y : r.x)));
    // From here the finger moves the slide, not the content; scrolling during the lift comes from
    // checkForAutoScroll.
    setScrollEnabled(false);
    redraw();
    return false;
}

void ScrollingSlideList::handleTouchMoved(GraphicsPoint point, bool)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    if (m_bMovingThumbnail) {
        lastPointMoved = point;
        // Clamped so that the cast to int32_t stays defined for extreme coordinates.
        const double offset = std::clamp(along(point) - along(lastPoint), -1e9, 1e9);
        iOffsetOfSlideBeingMoved = int32_t(std::trunc(offset));
        const double size = slideLength();
        // The neighbour gives way once the slide has travelled more than three quarters of
        // slideLength(): with a length of 100, an offset of 76 starts it and 75 does not.
        if (iOffsetOfSlideBeingMoved > 3 * size / 4)
            startSlideAnimation(iSlideBeingMoved, true);
        else if (iOffsetOfSlideBeingMoved < -3 * size / 4)
            startSlideAnimation(iSlideBeingMoved, false);
        redraw();
    }
    if (m_floatingCopy) {
        // The copy is centred on the finger in content coordinates, wherever in the slide the
        // press landed.
        GraphicsRect f = m_floatingCopy->frame();
        f.x = point.x - f.width / 2;
        f.y = point.y - f.height / 2;
        m_floatingCopy->setFrame(f);
    }
}

void ScrollingSlideList::startSlideAnimation(int64_t index, bool towardsEnd)
{
    const int64_t neighbour = towardsEnd ? index + 1 : index - 1;
    if (neighbour < 0 || neighbour >= int64_t(m_slideObjects.size())) {
        // There is no neighbour on that side, as for the first or last slide. An animation still
        // under way for the other side is called off too.
        iSlideBeingMovedOutOfTheWay = -1;
        iOffsetOfSlideBeingMovedOutOfTheWay = 0;
        stopAnimationTimer();
    } else {
        // A neighbour of the other side starts from its own place.
        if (neighbour != iSlideBeingMovedOutOfTheWay)
            iOffsetOfSlideBeingMovedOutOfTheWay = 0;
        iSlideBeingMovedOutOfTheWay = int32_t(neighbour);
        animationDirection = towardsEnd ? 1 : 0;
        // This is reached again for each move past the mark, so a running timer is kept rather
        // than a second one started.
        if (!m_animationTimer) {
            ScrollingSlideList* strip = this;
            m_animationTimer = UIApplication::runLoop().ScheduleTimer(
                kAnimationInterval, true, [strip](Timer&) { strip->progressAnimation(); });
        }
    }
    iSlideBeingMoved = int32_t(std::clamp<int64_t>(index, -1, INT32_MAX));
}

void ScrollingSlideList::stopAnimationTimer()
{
    if (m_animationTimer)
        m_animationTimer->Invalidate();
    // Null is what startSlideAnimation takes to mean that no timer is running.
    m_animationTimer = nullptr;
}

void ScrollingSlideList::progressAnimation()
{
    const int64_t n = int64_t(m_slideObjects.size());
    // Both indices are checked at each tick, since deleteSlideAtIndex can shorten the list without
    // ending the drag.
    if (iSlideBeingMovedOutOfTheWay >= 0 && iSlideBeingMovedOutOfTheWay < n && iSlideBeingMoved >= 0
        && iSlideBeingMoved < n) {
        const double size = slideLength();
        if (animationDirection == 1) {
            // The neighbour travels against the drag: towards the start when the lifted slide goes
            // towards the end. Once it has gone more than a full slideLength(), the entries change
            // places; with a length of 100, that is the first offset below -100.
            iOffsetOfSlideBeingMovedOutOfTheWay -= int32_t(kAnimationStep);
            if (iOffsetOfSlideBeingMovedOutOfTheWay < -size)
                swapLiftedSlide();
        } else {
            iOffsetOfSlideBeingMovedOutOfTheWay += int32_t(kAnimationStep);
            if (iOffsetOfSlideBeingMovedOutOfTheWay > size)
                swapLiftedSlide();
        }
    } else {
        stopAnimationTimer();
    }
    redraw();
}

void ScrollingSlideList::swapLiftedSlide()
{
    stopAnimationTimer();
    iOffsetOfSlideBeingMovedOutOfTheWay = 0;
    // Moves the lifted entry to the neighbour's index in both vectors. As the two are adjacent,
    // this amounts to a plain exchange.
    const size_t from = size_t(iSlideBeingMoved), to = size_t(iSlideBeingMovedOutOfTheWay);
    Ref<SlideObject> entry = m_slideObjects[from];
    RefPtr<UIImage> picture = m_cachedThumbnails[from];
    m_slideObjects.erase(m_slideObjects.begin() + long(from));
    m_cachedThumbnails.erase(m_cachedThumbnails.begin() + long(from));
    m_slideObjects.insert(m_slideObjects.begin() + long(to), entry);
    m_cachedThumbnails.insert(m_cachedThumbnails.begin() + long(to), picture);
    iSlideBeingMoved = int32_t(to);
    iSlideBeingMovedOutOfTheWay = -1;
    m_selectedSlideIndex = int64_t(to);
    const GraphicsRect r = GetSlideRectAtIndex(int64_t(to));
    // The reference point moves to the same spot within the slide's new place, so the offset
    // shrinks by one step. With slides 75 high, an offset of 90 becomes about 15 less the
    // separation; left at 90, the next move would set off another neighbour at once.
    const double edge = (m_bVertical ? r.y : r.x) + iDiffBetweenLastPointAndLeftOfSlide;
    if (m_bVertical)
        lastPoint.y = edge;
    else
        lastPoint.x = edge;
    iOffsetOfSlideBeingMoved = int32_t(std::trunc(std::clamp(along(lastPointMoved) - along(lastPoint), -1e9, 1e9)));
    // Stays set for the rest of the drag, even if the slide returns to where it started, so
    // touchesEnded then still posts the order change.
    slidesOrderChanged = true;
}

void ScrollingSlideList::startScrollTimer()
{
    // An old timer is stopped first, or it would go on firing with no pointer left to invalidate
    // it.
    stopScrollTimer();
    ScrollingSlideList* strip = this;
    m_scrollTimer = UIApplication::runLoop().ScheduleTimer(
        kScrollInterval, true, [strip](Timer&) { strip->checkForAutoScroll(); });
}

void ScrollingSlideList::stopScrollTimer()
{
    if (m_scrollTimer)
        m_scrollTimer->Invalidate();
    m_scrollTimer = nullptr;
}

// Runs at each tick of the scroll timer. p is the finger in content coordinates, so o + length - p
// is its distance from the visible end and p - o its distance from the visible start.
void ScrollingSlideList::checkForAutoScroll()
{
    const GraphicsPoint offset = contentOffset();
    const double o = along(offset);
    const double length = m_bVertical ? frame().height : frame().width;
    const double content = m_bVertical ? contentSize().height : contentSize().width;
    const double p = along(lastPointMoved);
    // The end is where the last of the content shows.
    const double end = std::max(0.0, content - length);
    // A positive step is cut to the room left: with 1000 of content in a 600 frame the end is 400,
    // so from 395 the step is at most 5. In a vertical strip the finger must be a whole point
    // above the top to scroll back, as trunc(-0.5) is 0.
    double step = 0;
    if (std::trunc(o + length - p) < kAutoScrollMargin && o < end)
        step = std::min(kScrollStep, end - o);
    else if (o > 0 && std::trunc(p - o) < (m_bVertical ? 0 : kAutoScrollMargin))
        step = -std::trunc(std::min(o, kScrollStep));
    // Also the way out when less than one point is left before the start: an offset of 0.4
    // truncates to a zero step.
    if (step == 0)
        return;
    setContentOffset(m_bVertical ? GraphicsPoint { offset.x, o + step } : GraphicsPoint { o + step, offset.y });
    // The finger rests on the screen while the content moves under it, so its content position
    // shifts by the same step. handleTouchMoved then treats that as a drag, which lets a lifted
    // slide pass its neighbours while the strip scrolls.
    if (m_bVertical)
        lastPointMoved.y += step;
    else
        lastPointMoved.x += step;
    handleTouchMoved(lastPointMoved, true);
}

void ScrollingSlideList::scrollViewDidScroll(UIScrollView&)
{
    if (m_bShowingMenu)
        hideMenu();
    // Layout brings the "+" button back to the visible end. The redraw is needed because slides
    // out of sight were skipped when the strip was last drawn.
    setNeedsLayout();
    redraw();
}

void ScrollingSlideList::layoutSubviews()
{
    UIScrollView::layoutSubviews();
    if (m_addSlideButton)
        m_addSlideButton->setFrame(addSlideButtonRect());
}

// ---- Drawing ----

void ScrollingSlideList::redraw()
{
    // Counts requests, not actual drawing: several calls may lead to one drawRect.
    ++m_redraws;
    setNeedsDisplay();
}

GraphicsRect ScrollingSlideList::numberRectForSlideRect(GraphicsRect slide, GraphicsSize text) const
{
    // A column puts the number left of the slide with their bottom edges level: a slide at x 20
    // leaves 12 for it, and wider text takes the width it needs. A row puts it below, so text 15
    // high starts 2 under the slide.
    if (m_bVertical)
        return { 0, slide.y + slide.height - text.height, std::max(text.width, slide.x - kNumberGap), text.height };
    return { slide.x, slide.y + slide.height + text.height / 5 - 1, text.width, text.height };
}

GraphicsRect ScrollingSlideList::selectedSlideBackgroundRect() const
{
    const GraphicsRect f = frame();
    const GraphicsRect r = GetSlideRectAtIndex(m_selectedSlideIndex);
    // The band spans the strip's full thickness and reaches 15 past the slide at both ends: a
    // slide 75 high gets a band of 105.
    if (m_bVertical)
        return { 0, r.y - kSelectionOverhang, f.width, r.height + 2 * kSelectionOverhang };
    return { r.x - kSelectionOverhang, 0, r.width + 2 * kSelectionOverhang, f.height };
}

void ScrollingSlideList::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // Numbers and the selection band go first, so the thumbnails are painted over them.
    drawSlideNumbers(*context);
    // The scroll view's own drawing is none: calling it would tell the
    // layer this view draws nothing.
    drawSlidesWithDecorations(*context);
}

void ScrollingSlideList::drawSelectedSlideBackground(GraphicsContext& context)
{
    const GraphicsRect r = selectedSlideBackgroundRect();
    context.SaveState();
    Ref<CGMutablePath> path = CGMutablePath::Create();
    MakeRoundedRectPath(*path, CGRectMake(r.x, r.y, r.width, r.height), kSelectionCornerRadius);
    context.BeginPath();
    path->AddToContext(context);
    // The gradient covers a rectangle, and the clip is what rounds its corners. The clip lasts
    // until RestoreState; without that pair it would cut off the numbers and slides drawn
    // afterwards.
    context.Clip();
    DrawRectangularGradient(true, GradientComponents { 0.03125, 0.355, 0.678, 1, 0.007, 0.261, 0.5, 1 },
        CGRectMake(r.x, r.y, r.width, r.height));
    context.RestoreState();
}

void ScrollingSlideList::drawSlideNumbers(GraphicsContext& context)
{
    // A read-only strip shows no selection band either, because the band is drawn in the loop
    // below.
    if (m_readOnly)
        return;
    TextAttributes attributes;
    attributes.font = Font::CreateWithUTF8("Arial-BoldMT", kNumberFontSize);
    attributes.color = CGColor::Create(CGColorSpace::Model::DeviceRGB, { 1, 1, 1, 1 });
    attributes.alignment = StringDrawing::Alignment::kRight;
    const GraphicsRect visible { contentOffset().x, contentOffset().y, frame().width, frame().height };
    for (size_t i = 0; i < m_slideObjects.size(); ++i) {
        const GraphicsRect slide = GetSlideRectAtIndex(int64_t(i));
        // The band is drawn before the visibility test, since it reaches past its slide and may
        // show when the slide does not. It also has to lie under the slide's own number.
        if (int64_t(i) == m_selectedSlideIndex)
            drawSelectedSlideBackground(context);
        // Numbers out of sight are skipped.
        if (slide.y > visible.y + visible.height + kSeparation || slide.y + slide.height < visible.y - kSeparation
            || slide.x > visible.x + visible.width + kSeparation || slide.x + slide.width < visible.x - kSeparation)
            continue;
        // Numbers count from 1 and include hidden slides.
        Ref<String> number = String::CreateFromUTF8Lossy(std::to_string(i + 1));
        const CGSize text = sizeWithAttributes(*number, attributes, context);
        const GraphicsRect place = numberRectForSlideRect(slide, { text.width, text.height });
        context.SaveState();
        context.SetAntialias(true);
        context.ClipToRect(place);
        drawInRect(*number, CGRectMake(place.x, place.y, place.width, place.height), attributes, context);
        context.RestoreState();
    }
}

// portion measures both legs against the area: 0.2 of a 100 by 75 slide at the origin gives the
// corners (80, 0), (100, 0) and (100, 15). The stroke straddles the outline, so half of penWidth
// falls outside it.
void ScrollingSlideList::drawTopRightTriangleIntoContext(GraphicsContext& context, const GraphicsColor& background,
    const GraphicsColor& pen, double penWidth, double portion, const GraphicsRect& area)
{
    context.SaveState();
    context.SetFillColor(background);
    context.SetStrokeColor(pen);
    context.SetLineWidth(penWidth);
    context.BeginPath();
    context.MoveTo(area.x + area.width * (1 - portion), area.y);
    context.LineTo(area.x + area.width, area.y);
    context.LineTo(area.x + area.width, area.y + area.height * portion);
    context.ClosePath();
    context.FillAndStrokePath();
    context.RestoreState();
}

void ScrollingSlideList::drawSlidesWithDecorations(GraphicsContext& context)
{
    const GraphicsRect visible { contentOffset().x, contentOffset().y, frame().width, frame().height };
    for (size_t i = 0; i < m_slideObjects.size(); ++i) {
        // The lifted slide's place stays empty while its copy floats.
        if (m_bMovingThumbnail && int64_t(i) == iSlideBeingMoved)
            continue;
        const GraphicsRect r = GetSlideRectAtIndex(int64_t(i));
        // A neighbour making way is tested where it is drawn, as r already contains its
        // displacement.
        if (r.x > visible.x + visible.width || r.x + r.width < visible.x || r.y > visible.y + visible.height
            || r.y + r.height < visible.y)
            continue;
        if (UIImage* picture = m_cachedThumbnails[i].get()) {
            context.SaveState();
            context.SetAntialias(false);
            drawInRect(*picture, CGRectMake(r.x, r.y, r.width, r.height), context);
            context.RestoreState();
        }
        // The marker depends on the slide, not on the picture, so it appears even while the cache
        // entry is empty.
        if (shouldShowSlideNotesMarkerForSlide(int64_t(i)))
            drawTopRightTriangleIntoContext(
                context, { 1, 228.0 / 255, 38.0 / 255, 1 }, { 0, 0, 0, 1 }, 2, kNotesMarkerPortion, r);
    }
}

} // namespace kelmo

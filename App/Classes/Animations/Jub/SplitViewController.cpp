/*
 * Lays out a master and a detail navigation controller side by side or overlapping, with separate
 * mode, visibility and gesture settings for portrait and landscape. The setters store values per
 * orientation group and, for mode and visibility, lay the panes out again when the current group
 * is among those changed. All layout ends in updatePanesForGroup, which does nothing until
 * viewDidLoad has built the holders. The toggle button and the gestures both go through
 * toggleMaster, and the gesture delegate check decides beforehand whether a swipe or tap may
 * start.
 */
#include "SplitViewController.h"

#include "RuntimeHelpers.h"

#include "Platform/UI/UIScreen.h"

#include <cstdio>

namespace kelmo {

namespace {

SplitViewController* s_singleton = nullptr;

// Group index: 0 portrait, 1 landscape.
size_t IndexOf(unsigned group)
{
    // An exact comparison, not a mask test: a value holding both groups would land on portrait, so
    // callers pass a single group.
    return group == SplitViewController::kLandscapeGroup ? 1 : 0;
}

} // namespace

SplitViewController::SplitViewController(UINavigationController& master, UINavigationController& detail)
    : m_master(master),
      m_detail(detail)
{
    // The newest controller takes over as the singleton, which is why the destructor clears the
    // pointer only if it still names the one being destroyed.
    s_singleton = this;
    // The set-up stores each group's state without touching any pane.
    m_prohibitUpdate = true;
    setMasterMode(kModeBeside, kLandscapeGroup);
    setMasterVisible(true, kLandscapeGroup);
    setMasterMode(kModeOverlay, kPortraitGroup);
    setMasterVisible(false, kPortraitGroup);
    m_prohibitUpdate = false;
}

Ref<SplitViewController> SplitViewController::splitControllerWithMasterNavigationController(
    UINavigationController& master, UINavigationController& detail)
{
    return adoptRef(new SplitViewController(master, detail));
}

SplitViewController::~SplitViewController()
{
    if (s_singleton == this)
        s_singleton = nullptr;
    // The recognizers hold this controller as a plain pointer, in their delegate and in their
    // action. Both are cleared so that a recognizer kept longer by someone else does not call into
    // a destroyed object.
    for (UIGestureRecognizer* recognizer : { static_cast<UIGestureRecognizer*>(m_leftGesture.get()),
             static_cast<UIGestureRecognizer*>(m_rightGesture.get()),
             static_cast<UIGestureRecognizer*>(m_tapGesture.get()) })
        if (recognizer) {
            recognizer->setDelegate(nullptr);
            recognizer->setAction(nullptr);
        }
}

SplitViewController* SplitViewController::singleton()
{
    return s_singleton;
}

unsigned SplitViewController::groupOf(int orientation)
{
    // Orientations other than 3 and 4, 0 included, count as portrait.
    return orientation == 3 || orientation == 4 ? kLandscapeGroup : kPortraitGroup;
}

unsigned SplitViewController::currentGroup() const
{
    // During a turn the target orientation decides, not the one the screen reports; 0 in
    // m_turningTo means no turn is under way.
    return groupOf(m_turningTo ? m_turningTo : int(UIScreen::mainScreen().orientation()));
}

void SplitViewController::setMasterMode(int32_t mode, unsigned groups)
{
    // Zero stands for the current group, here and in the other setters and getters that take
    // groups.
    if (!groups)
        groups = currentGroup();
    for (unsigned group : { unsigned(kPortraitGroup), unsigned(kLandscapeGroup) })
        if (groups & group)
            m_masterMode[IndexOf(group)] = mode;
    // A change for the other group alone is just stored: setting the portrait mode while in
    // landscape moves nothing until the device turns.
    if (groups & currentGroup())
        updatePanesToInterfaceOrientation(int(UIScreen::mainScreen().orientation()), kPaneSeconds);
}

void SplitViewController::setMasterVisible(bool visible, unsigned groups)
{
    if (!groups)
        groups = currentGroup();
    for (unsigned group : { unsigned(kPortraitGroup), unsigned(kLandscapeGroup) })
        if (groups & group)
            m_masterVisible[IndexOf(group)] = visible;
    if (groups & currentGroup())
        updatePanesToInterfaceOrientation(int(UIScreen::mainScreen().orientation()), kPaneSeconds);
}

// No layout follows, because the permission is read afresh whenever a swipe asks to begin.
void SplitViewController::setGesturesAllowed(bool allowed, unsigned groups)
{
    if (!groups)
        groups = currentGroup();
    for (unsigned group : { unsigned(kPortraitGroup), unsigned(kLandscapeGroup) })
        if (groups & group)
            m_gesturesAllowed[IndexOf(group)] = allowed;
}

int32_t SplitViewController::masterModeInOrientations(unsigned groups) const
{
    if (!groups)
        groups = currentGroup();
    // When both groups are asked for, portrait answers. The final fallback is reached only by a
    // nonzero mask that holds neither group.
    if (groups & kPortraitGroup)
        return m_masterMode[0];
    return groups & kLandscapeGroup ? m_masterMode[1] : 0;
}

bool SplitViewController::masterVisibleInOrientations(unsigned groups) const
{
    if (!groups)
        groups = currentGroup();
    if (groups & kPortraitGroup)
        return m_masterVisible[0];
    return groups & kLandscapeGroup ? m_masterVisible[1] : true;
}

bool SplitViewController::gesturesAllowedInOrientations(unsigned groups) const
{
    if (!groups)
        groups = currentGroup();
    if (groups & kPortraitGroup)
        return m_gesturesAllowed[0];
    return groups & kLandscapeGroup ? m_gesturesAllowed[1] : false;
}

void SplitViewController::loadView()
{
    BaseViewController::loadView();
    UIView* root = view();
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
}

void SplitViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The master holder is created after the detail holder and the mask, so once it is set the
    // other two exist as well. updatePanesForGroup relies on this and tests only the master
    // holder.
    if (m_masterHolder) {
        // Loaded a second time: reported, nothing made again.
        ::kelmo::BasicAssertFailed("0", __FILE_NAME__, __LINE__, __func__);
        return;
    }
    UIView& root = *view();
    const GraphicsRect b = root.bounds();
    const unsigned flexible = kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight;

    m_detailHolder = UIView::Create(b);
    m_detailHolder->layer().setCornerRadius(8);
    m_detailHolder->setAutoresizingMask(flexible);
    addChildViewController(*m_detail);
    UIView& detailView = *m_detail->view();
    detailView.setFrame({ 0, 0, b.width, b.height });
    detailView.setAutoresizingMask(flexible);
    m_detailHolder->addSubview(detailView);
    root.addSubview(*m_detailHolder);

    m_detailMask = UIView::Create({ 0, 0, b.width, b.height });
    m_detailMask->setAutoresizingMask(flexible);
    m_detailMask->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    m_detailMask->setUserInteractionEnabled(false);
    // Added after the detail view so that it lies over it and can darken it.
    m_detailHolder->addSubview(*m_detailMask);

    m_masterHolder = UIView::Create({ b.x, b.y, kMasterWidth, b.height });
    m_masterHolder->layer().setCornerRadius(8);
    m_masterHolder->setClipsToBounds(true);
    // Only the height follows the root; the width stays at kMasterWidth through a turn.
    m_masterHolder->setAutoresizingMask(kUIViewAutoresizingFlexibleHeight);
    addChildViewController(*m_master);
    UIView& masterView = *m_master->view();
    masterView.setFrame({ 0, 0, kMasterWidth, b.height });
    masterView.setAutoresizingMask(flexible);
    m_masterHolder->addSubview(masterView);
    // The master goes in after the detail holder, which puts it on top when the two overlap.
    root.addSubview(*m_masterHolder);

    if (manageToggleButton) {
        if (UIViewController* top = m_detail->topViewController()) {
            Ref<UIBarButtonItem> toggle = UIBarButtonItem::itemWithTitle(
                "test", UIBarButtonItem::Style::kBordered, [this](UIBarButtonItem&) { toggleMaster(); });
            // The tag is how updatePanesForGroup finds this button again. The button has to be in
            // place before the updatePanes call at the end, which replaces the "test" title with
            // arrows.
            top->navigationItem().resetLeftBarButtonItem(*toggle, kToggleButtonTag, 0);
            m_detail->navigationBar().reloadItems();
        }
    }

    // One handler serves all three recognizers and simply toggles; gestureRecognizerShouldBegin
    // has already refused a swipe in the wrong direction. The extra reference keeps the controller
    // alive until toggleMaster returns.
    auto toggle = [this](UIGestureRecognizer& recognizer) {
        if (recognizer.state() == UIGestureRecognizerState::kEnded) {
            Ref<SplitViewController> protect(*this);
            toggleMaster();
        }
    };
    m_leftGesture = UISwipeGestureRecognizer::Create(toggle);
    m_leftGesture->direction = UISwipeGestureRecognizer::kLeft;
    m_rightGesture = UISwipeGestureRecognizer::Create(toggle);
    m_rightGesture->direction = UISwipeGestureRecognizer::kRight;
    m_tapGesture = UITapGestureRecognizer::Create(toggle);
    for (UIGestureRecognizer* recognizer : { static_cast<UIGestureRecognizer*>(m_leftGesture.get()),
             static_cast<UIGestureRecognizer*>(m_rightGesture.get()),
             static_cast<UIGestureRecognizer*>(m_tapGesture.get()) }) {
        recognizer->setDelegate(this);
        m_detailHolder->addGestureRecognizer(*recognizer);
    }
    updatePanes();
}

void SplitViewController::updatePanes()
{
    updatePanesForGroup(currentGroup());
}

void SplitViewController::updatePanesToInterfaceOrientation(int orientation, double duration)
{
    if (duration <= 0) {
        updatePanesForGroup(groupOf(orientation));
        return;
    }
    // The block captures a plain pointer, so this reference holds the controller for the length of
    // the call.
    Ref<SplitViewController> protect(*this);
    UIView::animateWithDuration(duration, 0, [this, orientation] { updatePanesForGroup(groupOf(orientation)); });
}

void SplitViewController::updatePanesForGroup(unsigned group)
{
    if (m_prohibitUpdate || !m_masterHolder || !isViewLoaded())
        return;
    const bool visible = m_masterVisible[IndexOf(group)];
    const int32_t mode = m_masterMode[IndexOf(group)];
    const double width = view()->bounds().width;
    GraphicsRect master = m_masterHolder->frame();
    // Hiding moves the master just past the left edge at its full width instead of removing it, so
    // the change of frame can be animated as a slide.
    master.x = visible ? 0 : -kMasterWidth;
    m_masterHolder->setFrame(master);
    GraphicsRect detail = m_detailHolder->frame();
    if (visible && mode != kModeOverlay) {
        // The 1-point gap between the panes is part of the layout.
        detail.x = kMasterWidth + 1;
        detail.width = width - (kMasterWidth + 1);
    } else {
        // Overlaid or hidden, the master takes no room: in a root 1024 points wide the detail gets
        // all 1024.
        detail.x = 0;
        detail.width = width;
    }
    m_detailHolder->setFrame(detail);
    const bool overlapping = visible && mode == kModeOverlay;
    // While darkened, the mask also keeps touches from the detail view below it. The tap
    // recognizer sits on the holder around both, so a tap there can still close the master.
    m_detailMask->setAlpha(overlapping && darkenDetailsWhenOverlap ? 0.7 : 0);
    m_detailMask->setUserInteractionEnabled(overlapping);
    // Clipping depends on the mode alone and does not change as the master is shown or hidden.
    m_detailHolder->setClipsToBounds(mode != kModeOverlay);
    if (!manageToggleButton)
        return;
    // Looked up on each layout because another controller may have become the top one since.
    // Without a button the panes are already placed and only the title is left alone.
    UIViewController* top = m_detail->topViewController();
    UIBarButtonItem* button = top ? top->navigationItem().leftBarButtonItemWithTag(kToggleButtonTag) : nullptr;
    if (!button) {
        std::fputs("button not found, check logic\n", stdout);
        return;
    }
    button->title = visible ? "<<<" : ">>>";
    m_detail->navigationBar().reloadItems();
}

// Showing in portrait also shows the master in landscape, and hiding in landscape also hides it in
// portrait. The opposite changes leave the other group alone, so after a toggle the master is
// never set visible in portrait but hidden in landscape.
void SplitViewController::toggleMaster()
{
    const unsigned group = currentGroup();
    const bool shown = !masterVisibleInOrientations(group);
    setMasterVisible(shown, group);
    if (group == kPortraitGroup && shown)
        setMasterVisible(true, kLandscapeGroup);
    if (group == kLandscapeGroup && !shown)
        setMasterVisible(false, kPortraitGroup);
}

void SplitViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    // Set before the layout so that a currentGroup call made meanwhile answers for the new
    // orientation, then cleared so the screen decides again.
    m_turningTo = orientation;
    updatePanesToInterfaceOrientation(orientation, duration);
    m_turningTo = 0;
}

bool SplitViewController::shouldRecognizeGesture(UIGestureRecognizer& recognizer)
{
    const unsigned group = currentGroup();
    const bool shown = masterVisibleInOrientations(group);
    if (&recognizer == m_leftGesture.get() || &recognizer == m_rightGesture.get()) {
        const bool toRight = &recognizer == m_rightGesture.get();
        // A right swipe passes only while the master is hidden and a left swipe only while it is
        // shown, so the toggle that follows moves it the way the finger went.
        return gesturesAllowedInOrientations(group) && (shown != toRight);
    }
    if (&recognizer == m_tapGesture.get())
        return shown && masterModeInOrientations(group) == kModeOverlay;
    return false;
}

bool SplitViewController::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    return shouldRecognizeGesture(recognizer);
}

} // namespace kelmo

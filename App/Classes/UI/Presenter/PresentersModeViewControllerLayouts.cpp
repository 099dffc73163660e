// The presenter screen's layouts: the phone's layout tray and its choice
// (re-creating the screen when the layout needs the other orientation),
// the pad's slide-strip tray, and the slide strip itself.

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/UI/Presenter/PresentersModeSlideListDelegate.h"
#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/UI/PresentersModeSlideList.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UICollectionView.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

namespace {

// The theme table's entries for the tray's captions.
constexpr size_t kTrayCaptionColour = 4;
constexpr size_t kTrayCaptionHighlightColour = 5;

// Relies on the layout constants being consecutive from the first named here to the last.
// chooseLayout runs both the requested and the stored layout through it, so that a number out of
// range falls back to the first layout.
bool validLayout(int32_t layout)
{
    return layout >= kLayoutTimeSlidesAndNotes && layout <= kLayoutSlidesOnly;
}

} // namespace

// Makes one icon and one caption for each of the five layouts and leaves them hidden and without a
// final place. arrangeLayoutTrayAndSlideList sets their frames later, and
// showLayoutIconsAndLabelsForStateOrHide decides whether they are seen and which one is
// highlighted.
void PresentersModeViewController::initializeLayoutTrayIconsAndLabels()
{
    const std::array<GraphicsColor, 10> colours = themeColors();
    for (size_t i = 0; i < 5; ++i) {
        const PresentersModeLayoutIcon& entry = layoutIcons[i];
        m_layoutIconImages[i] = imageNamed(entry.imageName);
        m_layoutActiveIconImages[i] = imageNamed(entry.activeImageName);
        KELMO_BASIC_ASSERT(m_layoutIconImages[i] && "unselectedImage");
        KELMO_BASIC_ASSERT(m_layoutActiveIconImages[i] && "selectedImage");
        Ref<UIImageView> icon = UIImageView::Create({}, m_layoutIconImages[i]);
        icon->sizeToFit();
        Ref<UILabel> caption = UILabel::Create();
        caption->setTextAlignment(StringDrawing::Alignment::kCenter);
        caption->setNumberOfLines(0);
        caption->setFont(Font::CreateWithUTF8("HelveticaNeue-Bold", 10));
        caption->setTextColor(colours[kTrayCaptionColour]);
        caption->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
        caption->setText(Bundle::LocalizedString(entry.captionKey, u"Quv_Localizable")->Str());
        caption->sizeToFit();
        // Image views and labels ignore touches by default, so without this the gestures attached
        // below would not fire.
        icon->setUserInteractionEnabled(true);
        caption->setUserInteractionEnabled(true);
        icon->setHidden(true);
        caption->setHidden(true);
        // Each layout owns four consecutive gesture slots from 12 on, two for the icon and two for
        // the caption: layout 2 has 20 and 21 on its icon, 22 and 23 on its caption. The test is
        // on the last of the four, so a layout gets all its gestures or none.
        if (12 + 4 * i + 3 < m_imageGestures.size()) {
            attach(m_imageGestures, 12 + 4 * i, icon.get());
            attach(m_imageGestures, 13 + 4 * i, icon.get());
            attach(m_imageGestures, 14 + 4 * i, caption.get());
            attach(m_imageGestures, 15 + 4 * i, caption.get());
        }
        if (UIView* root = viewIfLoaded()) {
            root->addSubview(icon);
            root->addSubview(caption);
        }
        m_layoutIconViews[i] = icon.get();
        m_layoutCaptions[i] = caption.get();
    }
}

// Undoes initializeLayoutTrayIconsAndLabels, and must use the same slot numbers to detach what was
// attached there. Entries are cleared as they go, so a second call finds nothing to do.
void PresentersModeViewController::destroyLayoutTrayIconsAndLabels()
{
    for (size_t i = 0; i < 5; ++i) {
        if (m_layoutIconViews[i]) {
            detach(m_imageGestures, 12 + 4 * i, m_layoutIconViews[i].get());
            detach(m_imageGestures, 13 + 4 * i, m_layoutIconViews[i].get());
            m_layoutIconViews[i]->removeFromSuperview();
        }
        if (m_layoutCaptions[i]) {
            detach(m_imageGestures, 14 + 4 * i, m_layoutCaptions[i].get());
            detach(m_imageGestures, 15 + 4 * i, m_layoutCaptions[i].get());
            m_layoutCaptions[i]->removeFromSuperview();
        }
        m_layoutIconViews[i] = nullptr;
        m_layoutCaptions[i] = nullptr;
        m_layoutIconImages[i] = nullptr;
        m_layoutActiveIconImages[i] = nullptr;
    }
}

// Flips the tray between open and closed, lays the screen out for the new state and then refills
// the slides and notes at the same slide. Once chooseLayout has asked for a replacement screen,
// presses are ignored, since this screen is about to be replaced.
void PresentersModeViewController::layoutButtonPressed()
{
    if (m_replacementRequested || !couldEnterUserInterfaceSteadyState())
        return;
    enterUserInterfaceSteadyState();
    m_state->setLayoutButtonActivated(!m_state->layoutButtonActivated());
    viewWillLayoutSubviews();
    updateContentForSlidesAndNotesStayingOnCurrentSlidePosition(true);
}

void PresentersModeViewController::sideTrayTabButtonPressed()
{
    if (m_replacementRequested || !couldEnterUserInterfaceSteadyState())
        return;
    enterUserInterfaceSteadyState();
    m_state->setScrollingSlideListTrayActivated(!m_state->scrollingSlideListTrayActivated());
    viewWillLayoutSubviews();
    updateContentForSlidesAndNotesStayingOnCurrentSlidePosition(true);
}

void PresentersModeViewController::layoutTap(UIGestureRecognizer& recogniser)
{
    if (m_replacementRequested || !couldEnterUserInterfaceSteadyState())
        return;
    // A caption or icon of a closed tray is not there to be tapped.
    if (!m_state->layoutButtonActivated())
        return;
    enterUserInterfaceSteadyState();
    // The recogniser's view is compared with the five icons and captions to find the index of the
    // layout; a view that matches none of them leaves the first layout chosen.
    int32_t chosen = kLayoutTimeSlidesAndNotes;
    UIView* tapped = recogniser.view();
    for (int32_t i = 0; i < 5; ++i)
        if (tapped && (tapped == m_layoutIconViews[i].get() || tapped == m_layoutCaptions[i].get()))
            chosen = i;
    chooseLayout(chosen);
}

// Stores and saves the choice and lays the screen out at once. Only when the new layout needs
// another orientation than the old one does it go on to ask the protocol for a replacement screen.
void PresentersModeViewController::chooseLayout(int32_t layout)
{
    if (!m_state)
        return;
    if (!validLayout(layout))
        layout = kLayoutTimeSlidesAndNotes;
    const int32_t old = validLayout(m_state->layoutTrayIconSelected()) ? m_state->layoutTrayIconSelected()
                                                                       : kLayoutTimeSlidesAndNotes;
    // Both orientations are worked out before the state changes, as the old layout is overwritten
    // next. Going from one portrait layout to another gives 1 and 1 and ends after the layout
    // pass; going to slides only gives 1 against 3 or 4 and leads to a replacement.
    const int64_t oldOrientation = requiredOrientationForLayout(old);
    const int64_t newOrientation = requiredOrientationForLayout(layout);
    m_state->setLayoutTrayIconSelected(layout);
    m_state->savePreferences();
    viewWillLayoutSubviews();
    if (oldOrientation == newOrientation)
        return;
    // The orientation is set and the animation flag cleared before the state is saved and copied,
    // so that the replacement starts with both.
    m_state->setPreferredOrientation(newOrientation);
    m_state->setAnimationInProgress(false);
    m_state->savePreferences();
    if (m_protocol) {
        // Set before the protocol is called, so that a press or tap arriving during the call is
        // already turned away.
        m_replacementRequested = true;
        Ref<PresentersModeState> copy = m_state->shallowCopy();
        m_protocol->bootstrapReplacementViewControllerWithState(copy, newOrientation);
    }
}

int64_t PresentersModeViewController::requiredOrientationForLayout(int32_t layout)
{
    if (layout != kLayoutSlidesOnly)
        return int64_t(UIInterfaceOrientation::kPortrait);
    // The screen's own side when it is on the first landscape side (3),
    // else the other (4), as the presentation screen numbers them.
    return int64_t(UIScreen::mainScreen().orientation()) == 3 ? 3 : 4;
}

// A mask with one bit for each orientation number: bit 1 is portrait, bits 3 and 4 are the two
// landscape sides. The phone is held to portrait, also while there is no state, unless slides only
// is chosen; the pad gets both landscape sides whatever the layout.
unsigned PresentersModeViewController::supportedInterfaceOrientations() const
{
    if (IsiPhoneApp() && !(m_state && m_state->layoutTrayIconSelected() == kLayoutSlidesOnly))
        return 1u << 1;
    return (1u << 3) | (1u << 4);
}

int64_t PresentersModeViewController::preferredInterfaceOrientationForPresentation() const
{
    return m_state ? m_state->preferredOrientation() : int64_t(UIInterfaceOrientation::kPortrait);
}

void PresentersModeViewController::screenRotated()
{
    if (!m_state || m_finalized || !viewIfLoaded())
        return;
    viewWillLayoutSubviews();
}

// ---- The slide strip ----

void PresentersModeViewController::makeSlideList()
{
    if (m_slideList)
        return;
    // The delegate has to exist before the list is given it, because setDelegate asks it for the
    // slide map and the colours straight away. Selecting the current slide comes last, as it needs
    // that map.
    m_slideListDelegate = std::make_unique<PresentersModeSlideListDelegate>(*this);
    m_slideList = PresentersModeSlideList::init();
    m_slideList->setDelegate(m_slideListDelegate.get());
    if (m_state)
        m_slideList->externalSetSlideAtIndex(m_state->currentSlidePositioning().slideIndex, false);
}

// The strip leaves its superview first, since setDelegate(nullptr) makes the list let go of its
// collection view. The delegate is destroyed only after the list has been told to forget it.
void PresentersModeViewController::dropSlideList()
{
    if (m_slideList) {
        if (UICollectionView* strip = m_slideList->presentersModeSlideListView())
            strip->removeFromSuperview();
        m_slideList->setDelegate(nullptr);
    }
    m_slideList = nullptr;
    m_slideListDelegate = nullptr;
}

// Places the tray and its icons and captions within the bounds, then gives the slide list the area
// that the geometry leaves for it. A missing icon counts as size zero.
void PresentersModeViewController::arrangeLayoutTrayAndSlideList(
    GraphicsRect bounds, GraphicsRect working, GraphicsRect picker)
{
    const PresentersModeGeometry g(geometryContext());
    std::array<GraphicsSize, 5> sizes {};
    for (size_t i = 0; i < 5; ++i)
        if (m_layoutIconViews[i]) {
            // The last pass may have given the icon another frame, so it is brought back to its
            // picture's own size before being measured.
            m_layoutIconViews[i]->sizeToFit();
            sizes[i] = { m_layoutIconViews[i]->frame().width, m_layoutIconViews[i]->frame().height };
        }
    const PresentersModeLayoutTrayPlacement tray = g.positionLayoutTrayGivenArea(bounds, sizes);
    m_imageViews[kLayoutTrayBackground]->setFrame(tray.background);
    for (size_t i = 0; i < 5; ++i) {
        if (m_layoutIconViews[i])
            m_layoutIconViews[i]->setFrame(tray.icons[i]);
        if (m_layoutCaptions[i])
            m_layoutCaptions[i]->setFrame(tray.captions[i]);
    }
    if (!m_slideList)
        return;
    // The strip's area depends on where the current slide stands now, so the slide's frame should
    // be set before this runs; with no slide view an empty rectangle is passed.
    const GraphicsRect current = m_slideViews[kCurrentSlide] ? m_slideViews[kCurrentSlide]->frame() : GraphicsRect {};
    const GraphicsRect area = g.areaForPresentersModeSlideListWithAreaBeforeSideTray(bounds, working, picker, current);
    m_slideList->setupGeometryAndPropertiesWithArea(area);
}

void PresentersModeViewController::presentersModeSlideListSetHidden(bool hidden)
{
    if (!m_state || !m_slideList || m_state->presentersModeStatus() == kPresentersModeStatusExiting)
        return;
    if (UICollectionView* strip = m_slideList->presentersModeSlideListView())
        strip->setHidden(hidden);
}

// Brings icons, captions and the tray's background in line with the state; they show only on the
// phone with the layout button activated. Without a state the selected index is -1, which matches
// no layout, so nothing is highlighted.
void PresentersModeViewController::showLayoutIconsAndLabelsForStateOrHide()
{
    const bool shown = IsiPhoneApp() && m_state && m_state->layoutButtonActivated();
    m_imageViews[kLayoutTrayBackground]->setHidden(!shown);
    const std::array<GraphicsColor, 10> colours = themeColors();
    const int32_t selected = m_state ? m_state->layoutTrayIconSelected() : -1;
    for (int32_t i = 0; i < 5; ++i) {
        const bool highlighted = i == selected;
        if (UIImageView* icon = m_layoutIconViews[i].get()) {
            icon->setHidden(!shown);
            icon->setImage(highlighted ? m_layoutActiveIconImages[i] : m_layoutIconImages[i]);
            // Raised so that the icon is not covered by the tray's background or by views added
            // after it.
            if (shown && icon->superview())
                icon->superview()->bringSubviewToFront(*icon);
        }
        if (UILabel* caption = m_layoutCaptions[i].get()) {
            caption->setHidden(!shown);
            caption->setTextColor(colours[highlighted ? kTrayCaptionHighlightColour : kTrayCaptionColour]);
            if (shown && caption->superview())
                caption->superview()->bringSubviewToFront(*caption);
        }
    }
}

} // namespace kelmo

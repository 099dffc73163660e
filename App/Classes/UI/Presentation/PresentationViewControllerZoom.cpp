// The slide's zoom: a pinch (or Control+wheel, the scroll view's zoom
// about the pointer) ends in a new size of the slide view, drawn again at
// that size; settled zooms near the fit snap to "Fit", a pad slide a little
// taller than the landscape screen to "Full Screen", after a delay; the
// zoom label shows the scale while the pinch runs.

#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

const std::string kZoomSnapPerform = "zoomScrollViewToScaleNumber";

std::u16string ZoomLabelText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->Str();
}

} // namespace

std::u16string PresentationViewController::zoomLabelText(double scale, double slideHeight, double screenHeight) const
{
    if (scale > 0.9 && scale < 1.05)
        return ZoomLabelText(u"Fit");
    if (isPad() && isLandscape() && screenHeight < slideHeight && slideHeight < kFullScreenZoom * screenHeight)
        return ZoomLabelText(u"Full Screen");
    char percent[32];
    std::snprintf(percent, sizeof percent, "%d%%", int(std::clamp(scale * 100, -1e6, 1e6)));
    std::u16string text;
    for (const char* c = percent; *c; ++c)
        text.push_back(char16_t(*c));
    return text;
}

void PresentationViewController::scrollViewWillBeginZooming(UIScrollView& scroll, UIView*)
{
    if (!_disableZooming && &scroll == _scrollView.get())
        scroll.setContentInset({ 1000, 1000, 1000, 1000 });
}

void PresentationViewController::scrollViewDidZoom(UIScrollView& scroll)
{
    if (m_resettingZoom || &scroll != _scrollView.get() || _disableZoomLabel)
        return;
    updateZoomLabel(scroll.zoomScale() * m_settledZoom);
}

void PresentationViewController::scrollViewDidEndZooming(UIScrollView& scroll, UIView*, double scale)
{
    if (m_resettingZoom || &scroll != _scrollView.get())
        return;
    // A snap's own zoom settles without a further check; a zoom of the
    // person's while the snap animates is theirs.
    const bool snap = m_snapZooming && m_settledZoom > 0 && std::fabs(scale - m_pendingSnap / m_settledZoom) < 1e-9;
    m_snapZooming = false;
    if (scale != 1)
        finishZoomingScrollView(scale, !snap, !snap);
    else
        showZoomLabel(false);
}

void PresentationViewController::finishZoomingScrollView(double zoom, bool modify, bool animated)
{
    if (!_scrollView || !_singleSlideView)
        return;
    // A newer settle replaces a snap still waiting.
    UIApplication::runLoop().CancelPerforms(*this, &kZoomSnapPerform);
    const bool listShown = _navBarAndScrollBarShouldBeVisible;
    showZoomLabel(false);
    // The transform goes; the zoom scale is 1 again.
    m_resettingZoom = true;
    _scrollView->setZoomScale(1, false);
    m_resettingZoom = false;
    // Only a finite positive zoom settles, and the slide stays between half
    // and twice its fit whatever the gesture reported.
    if (!std::isfinite(zoom) || !(zoom > 0)) {
        positionSlideViewCentrally(false);
        return;
    }
    double scale = std::clamp(zoom * m_settledZoom, kMinimumZoom, kMaximumZoom);
    // Steps that come back to the fit (1.1 then 1 / 1.1) are the fit.
    if (std::fabs(scale - 1) < 1e-9)
        scale = 1;
    m_settledZoom = scale;
    _scrollView->setMaximumZoomScale(kMaximumZoom / scale);
    _scrollView->setMinimumZoomScale(kMinimumZoom / scale);
    sizeSlideViewToScrollView();
    // The frames laid out at the new size, their texts drawn at it.
    _singleSlideView->updateSubViewsFromObjectPositions();
    if (modify && modifyZoomIfNecessary(scale, animated)) {
        const double delay = listShown != _navBarAndScrollBarShouldBeVisible ? kZoomSnapLongDelay : kZoomSnapDelay;
        _zooming = true;
        m_pendingSnap = scale;
        UIApplication::runLoop().PerformAfterDelay(*this, kZoomSnapPerform, delay,
            [](Object& target) { static_cast<PresentationViewController&>(target).zoomScrollViewToScaleNumber(); });
        return;
    }
    _zooming = false;
    if (listShown == _navBarAndScrollBarShouldBeVisible)
        positionSlideViewCentrally(animated);
    _singleSlideView->setNeedsDisplay();
}

void PresentationViewController::zoomScrollViewToScaleNumber()
{
    if (!_scrollView || !_singleSlideView || !(m_settledZoom > 0) || !std::isfinite(m_pendingSnap))
        return;
    // Animated to the snapped scale, then settled without a further check.
    m_snapZooming = true;
    _scrollView->setZoomScale(m_pendingSnap / m_settledZoom, true);
    if (_scrollView->zoomScale() == 1) {
        m_snapZooming = false;
        _zooming = false;
    }
}

bool PresentationViewController::modifyZoomIfNecessary(double& scale, bool animated)
{
    const double h = _singleSlideView ? _singleSlideView->frame().height : 0;
    const double H = view() ? view()->frame().height : 0;
    const bool listShown = _navBarAndScrollBarShouldBeVisible;
    if (scale > 0.9 && scale < 1.05 && scale != 1) {
        scale = 1;
        if (!listShown)
            showNavigationBarAndScrollingSlideList(true, animated);
        return true;
    }
    if (isPad() && isLandscape() && H < h && h < kFullScreenZoom * H) {
        scale = kFullScreenZoom;
        if (listShown)
            showNavigationBarAndScrollingSlideList(false, animated);
        return true;
    }
    if (!isLandscape())
        return false;
    if (!listShown && h < H)
        showNavigationBarAndScrollingSlideList(true, animated);
    else if (listShown && h > H)
        showNavigationBarAndScrollingSlideList(false, animated);
    return false;
}

void PresentationViewController::zoomToAppropriateScale(bool modify, bool animated)
{
    if (!_scrollView)
        return;
    finishZoomingScrollView(_scrollView->zoomScale(), modify, animated);
    if (_singleSlideView)
        _singleSlideView->setNeedsDisplay();
}

void PresentationViewController::showZoomLabel(bool show)
{
    UIView* label = view() ? view()->viewWithTag(kZoomLabelTag) : nullptr;
    if (!label) {
        std::fprintf(stderr, "zoomLabel\n");
        return;
    }
    label->setHidden(!show);
}

void PresentationViewController::positionZoomLabel(GraphicsPoint p, GraphicsPoint q)
{
    if (!m_zoomLabel)
        return;
    const GraphicsRect f = m_zoomLabel->frame();
    m_zoomLabel->setFrame({ (p.x + q.x) / 2, (p.y + q.y) / 2, f.width, f.height });
}

void PresentationViewController::updateZoomLabel(double scale)
{
    if (!m_zoomLabel)
        return;
    showZoomLabel(true);
    const double h = _singleSlideView ? _singleSlideView->frame().height : 0;
    m_zoomLabel->setText(zoomLabelText(scale, h, view() ? view()->frame().height : 0));
    const GraphicsRect f = m_zoomLabel->frame();
    const GraphicsSize fits = m_zoomLabel->sizeThatFits({ 0, 0 });
    m_zoomLabel->setFrame({ f.x, f.y, fits.width, fits.height });
    m_zoomLabel->setNeedsDisplay();
}

// ---- Rotation ----

void PresentationViewController::willRotateToInterfaceOrientation(UIInterfaceOrientation, double)
{
    // A snap computed for the old orientation would land wrong.
    UIApplication::runLoop().CancelPerforms(*this, &kZoomSnapPerform);
    m_snapZooming = false;
    _zooming = false;
    if (m_zoomLabel)
        showZoomLabel(false);
}

void PresentationViewController::willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation, double)
{
    handleRotation();
}

void PresentationViewController::handleDidRotateFromInterfaceOrientation(UIInterfaceOrientation)
{
    if (_scrollView && _scrollView->zoomScale() != 1)
        zoomToAppropriateScale(false, false);
    positionSlideViewCentrally(false);
    if (_singleSlideView)
        _singleSlideView->setNeedsDisplay();
}

void PresentationViewController::screenOrientationChanged()
{
    const UIInterfaceOrientation now = UIScreen::mainScreen().orientation();
    // Laid out for this orientation already (the strip runs down the side
    // in landscape), or a show plays: nothing turns.
    if (!_loaded || !shouldAutorotate() || !_scrollingSlideList || _scrollingSlideList->isVertical() == isLandscape())
        return;
    const UIInterfaceOrientation from
        = isLandscape() ? UIInterfaceOrientation::kPortrait : UIInterfaceOrientation::kLandscapeLeft;
    willRotateToInterfaceOrientation(now, 0);
    willAnimateRotationToInterfaceOrientation(now, 0);
    handleDidRotateFromInterfaceOrientation(from);
}

void PresentationViewController::didReceiveMemoryWarning()
{
    // A zoom under way settles at its scale now rather than on a later
    // gesture, so no transform outlives the warning.
    if (_scrollView && _scrollView->zoomScale() != 1 && !m_resettingZoom)
        finishZoomingScrollView(_scrollView->zoomScale(), false, false);
}

} // namespace kelmo

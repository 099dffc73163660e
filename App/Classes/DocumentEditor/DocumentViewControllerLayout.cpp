// The document screen's layout: the ruler band and format bar at the top,
// the menu toolbar above the keyboard on the phone, the keyboard's
// notifications, the page view's scrolling and the end of a zoom folded
// into the pages' scale factor, the zoom, word-count and quick-message
// labels, and rotation.

#include "App/Classes/DocumentEditor/DocumentViewController.h"

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/PageView/UIRichTextView.h"
#include "App/Classes/UI/EditorBase/DocumentStatisticsViewController.h"
#include "App/Classes/UI/SmallShell/SmallShellViews.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Section1.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

// NaN and both infinities become the fallback. NaN makes every comparison false, so without this
// step it would slip through the std::max and std::clamp calls further down.
double Finite(double value, double otherwise = 0)
{
    return std::isfinite(value) ? value : otherwise;
}

// The pages' own scale factor: the page view's answer includes the zoom
// scale only while a gesture zooms.
double BaseScaleFactor(CoreTextScrollView& page)
{
    // During a gesture a reported factor of 3 at zoom scale 1.5 gives a base of 2. A zero or
    // non-finite zoom scale is never divided by; the reported factor is then returned as it
    // stands.
    const double zoom = page.zoomScale();
    if ((page.isZooming() || page.isZoomBouncing()) && std::isfinite(zoom) && zoom > 0)
        return page.GetScaleFactor() / zoom;
    return page.GetScaleFactor();
}

} // namespace

// ---- Layout values ----

double DocumentViewController::GetRulerTopWhenHidden(bool pad, double guide, bool wrap)
{
    // On the pad the hidden place moves with the guide: a guide of 64 gives -6. On the phone the
    // guide plays no part, and with wrapped text the band stays at 0, so ShowRulerBar has to hide
    // the ruler view as well as move it.
    if (pad)
        return guide - 70;
    return wrap ? 0 : -40;
}

double DocumentViewController::GetRulerBottom(bool pad, double guide, bool firstResponder, bool wrap)
{
    // The bars count only while the pages hold the keyboard focus. Otherwise just a margin of 10
    // remains, or nothing for wrapped text. A pad with guide 64, no focus and no wrapping gives
    // 74; a phone in the same state gives 10, as it leaves the guide out.
    const double below = firstResponder ? GetIPadToolbarHeight(pad) + GetRulerHeight(wrap) : wrap ? 0 : 10;
    return (pad ? guide : 0) + below;
}

double DocumentViewController::GetRulerBottom()
{
    CoreTextScrollView* page = pageView();
    return GetRulerBottom(isPad(), topGuide(), page && page->isFirstResponder(), wrapsToScreenWidth());
}

bool DocumentViewController::shouldShowIPhoneToolbar()
{
    if (isPad())
        return false;
    // View-only mode on the phone shows the toolbar in every orientation, so this test has to come
    // before the one for read-only and portrait.
    if (viewOnly)
        return true;
    const UIInterfaceOrientation orientation = UIScreen::mainScreen().orientation();
    return !isLogicallyReadOnly()
        && (orientation == UIInterfaceOrientation::kPortrait
            || orientation == UIInterfaceOrientation::kPortraitUpsideDown);
}

void DocumentViewController::repositionView()
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    const bool pad = isPad();
    const double guide = topGuide();
    // The bars' height together. A ruler that has not been created counts as 0, while the format
    // bar's height is counted even if its view is missing.
    const double d = (m_ruler ? m_ruler->frame().height : 0) + GetIPadToolbarHeight(pad);
    // Starts from the present inset so that only the top side changes and the other three keep
    // their values.
    UIEdgeInsets inset = page->contentInset();
    if (!pad)
        inset.top = guide + (m_bRulerEditingMode ? d : 0);
    else if (wrapsToScreenWidth())
        inset.top = guide + (m_bRulerVisible ? 44 : 0);
    else
        inset.top = m_iRulerTop + d;
    page->setContentInset(inset);
    if (!pad)
        SetupToolbarViewRect();
}

void DocumentViewController::repositionViewMaintainingContentOffset()
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    // The offset is read before repositionView changes the inset and is then set again without
    // animation, so the text stays where the reader had it.
    const GraphicsPoint offset = page->contentOffset();
    const double frameY = page->frame().y;
    repositionView();
    double y = offset.y + (page->frame().y - frameY);
    // The furthest the content may be pulled down. With a guide of 64 and a status bar of 20 in a
    // shared window the floor is -84, so an offset of -100 becomes -84 while -50 is kept.
    const double floor = -topGuide() - (m_setup.ownWindow ? 0 : Finite(statusBarHeight()));
    if (y < floor)
        y = floor;
    page->setContentOffset({ offset.x, y }, false);
}

void DocumentViewController::repositionCoreTextScrollView()
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    const GraphicsRect app = getAppRect();
    // The page view has no outer frame of its own: its frame is the one.
    page->setFrame(app);
    repositionViewMaintainingContentOffset();
}

void DocumentViewController::repositionRuler()
{
    const GraphicsRect app = getAppRect();
    const bool pad = isPad();
    if (m_formatBar)
        m_formatBar->setFrame({ 0, double(m_iRulerTop), app.width, GetIPadToolbarHeight(pad) });
    if (m_ruler) {
        UINavigationController* navigation = navigationController();
        const bool barHidden = navigation && navigation->isNavigationBarHidden();
        // The ruler normally sits directly under the format bar. In ruler editing mode with the
        // navigation bar hidden it goes to the very top instead.
        const double y = m_bRulerEditingMode && barHidden ? 0 : m_iRulerTop + GetIPadToolbarHeight(pad);
        m_ruler->setFrame({ 0, y, app.width, GetRulerHeight(wrapsToScreenWidth()) });
        m_ruler->setNeedsDisplay();
    }
}

void DocumentViewController::repositioniPhoneToolbar()
{
    if (!m_menuToolbar)
        return;
    m_menuToolbar->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    const GraphicsRect base = viewOnly && viewIfLoaded() ? view()->frame() : getAppRect();
    // With a base of 568 and a keyboard of 216 the toolbar's top is 308. When it should not show,
    // the 44 is left out and it starts at 352, below the visible part. It is moved away rather
    // than hidden, and its height stays 44.
    const double y = base.y + base.height - m_keyboardHeight - (shouldShowIPhoneToolbar() ? 44 : 0);
    m_menuToolbar->setFrame({ base.x, y, base.width, 44 });
    SetupToolbarViewRect();
}

void DocumentViewController::SetupToolbarViewRect()
{
    const GraphicsRect app = getAppRect();
    // What remains between the guide and the toolbar: 568 - 216 - 44 - 64 = 244. On a short
    // landscape screen the sum can fall below zero, so the height is held at 0.
    const double height = app.height - m_keyboardHeight - 44 - topGuide();
    m_toolbarViewRect = { app.x, app.y, app.width, std::max(0.0, height) };
}

GraphicsRect DocumentViewController::rectOfVisibleView()
{
    CoreTextScrollView* page = pageView();
    const GraphicsRect frame = page ? page->frame() : (viewIfLoaded() ? view()->frame() : GraphicsRect {});
    return { 0, GetRulerBottom(), frame.width, frame.height };
}

void DocumentViewController::ShowRulerBar(bool show)
{
    const bool pad = isPad();
    const double guide = topGuide();
    // Set before anything else, since repositionRuler and repositionView both take the band's
    // place from this field. The conversion to a whole number drops any fraction.
    m_iRulerTop
        = int32_t(show ? GetRulerTopWhenVisible(pad, guide) : GetRulerTopWhenHidden(pad, guide, wrapsToScreenWidth()));
    m_bRulerVisible = show;
    // Scale and offset are brought up to date before the ruler is placed, so it does not appear
    // with marks from an earlier zoom or scroll position.
    SetRulerScaleFromPageDimensions();
    SetRulerOffsetFromPage();
    CoreTextScrollView* page = pageView();
    if (m_documentRuler) {
        m_documentRuler->SetZoomScale(page ? page->GetScaleFactor() : 1);
        // The ruler is told while it is still visible; only afterwards is the view hidden.
        if (!show)
            m_documentRuler->rulerWillHide();
        // At its hidden place it would show through the bars above it.
        m_documentRuler->setHidden(!show);
    }
    repositionRuler();
    if (show)
        rulerWasShown();
}

// ---- Units ----

double DocumentViewController::PixelsPerLogicalUnitFor(double screenWidth, double paperWidth)
{
    // Written as !(x > 0) so that zero and negative widths fail alike. A document without a known
    // paper width arrives here as 0 and gets 1.0.
    if (!std::isfinite(paperWidth) || !(paperWidth > 0) || !std::isfinite(screenWidth) || !(screenWidth > 0))
        return 1.0;
    const double pixels = screenWidth / paperWidth;
    // Two finite widths can still give a quotient that overflows to infinity or underflows to
    // zero, so the result is tested again. A screen of 320 over a paper of 640 gives 0.5.
    return std::isfinite(pixels) && pixels > 0 ? pixels : 1.0;
}

void DocumentViewController::SetPixelsPerLogicalUnit()
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    const double screenWidth = viewOnly && viewIfLoaded() ? view()->frame().width : getAppRect().width;
    const double paperWidth = page->documentInfo() ? FirstSectionPaperWidth(page->documentInfo()->document()) : 0;
    const double pixels = PixelsPerLogicalUnitFor(screenWidth, paperWidth);
    page->setPixelsPerLogicalUnit(pixels);
    // For wrapped text the line width follows from the scale just set. With a valid paper width
    // this works out as the paper width itself; with the fallback of 1.0 it is the screen width.
    if (DocumentInfo* info = page->documentInfo(); info && info->wrapToScreenWidth)
        info->screenWidthInLogicalUnits = screenWidth / pixels;
}

double DocumentViewController::FirstSectionPaperWidth(DocumentBase& document)
{
    Section1* section = nullptr;
    // The node kind is checked before the static_cast, because the lookup returns a general child
    // object and casting another kind to Section1 would be undefined behaviour.
    if (BaseChildObject1* at = document.GetSectionAtOffset(0); at && at->GetKind() == NodeKind::Section)
        section = static_cast<Section1*>(at);
    // If offset 0 does not lead to a section, the content's direct children are searched and the
    // first section found is used. No section, or one without paper information, yields 0, which
    // PixelsPerLogicalUnitFor turns into 1.0.
    DocumentContent* content = document.GetDocumentContent();
    for (uint32_t i = 0; !section && content && i < content->GetChildSlotCount(); ++i)
        if (BaseChildObject1* child = content->GetChildSlot(i); child && child->GetKind() == NodeKind::Section)
            section = static_cast<Section1*>(child);
    RefPtr<PaperInfo> paper = section ? section->GetPaperInfo() : nullptr;
    return paper ? paper->GetWidth() : 0;
}

// ---- Keyboard ----

double DocumentViewController::KeyboardHeightFor(
    bool pad, GraphicsRect converted, double endY, double screenHeight, double bottomLimit)
{
    // Made finite and non-negative first, because it is the upper bound of the clamps below, and
    // std::clamp requires the lower bound not to exceed the upper.
    screenHeight = std::max(0.0, Finite(screenHeight));
    const double h = std::clamp(Finite(converted.height), 0.0, screenHeight);
    // On the pad a height of exactly 216 is treated as no keyboard at all, whatever its position.
    // The phone takes the same height as it is.
    if (pad && h == 216)
        return 0;
    const double y = Finite(converted.y, screenHeight);
    // A keyboard that reaches past the limit counts only with the part still on screen. On a
    // screen of 1024 with the limit also 1024, a height of 313 starting at 969 ends at 1282, so
    // the result is 1024 - 969 = 55 and not 313.
    if (y + h > Finite(bottomLimit, screenHeight))
        return std::clamp(screenHeight - Finite(endY, screenHeight), 0.0, screenHeight);
    return h;
}

bool DocumentViewController::hasExternalKeyboard(GraphicsRect converted)
{
    // Before the view is loaded the limit is 0, so a frame whose bottom edge is anywhere below 0
    // passes the test.
    const double limit
        = viewOnly ? UIScreen::mainScreen().bounds().height : (viewIfLoaded() ? view()->frame().height : 0);
    return Finite(converted.y) + Finite(converted.height) > limit;
}

void DocumentViewController::registerForKeyboardNotifications()
{
    // The flag keeps a second call from adding the three observers again, which would run each
    // handler twice for one notification.
    if (m_keyboardObserved)
        return;
    m_keyboardObserved = true;
    NotificationCenter& center = NotificationCenter::Default();
    // The three handlers capture this, so the observers must be removed before the controller is
    // destroyed.
    center.AddObserver(this, &UIKeyboard::kDidShowNotification(), nullptr,
        [this](const Notification& notification) { keyboardWasShown(notification); });
    center.AddObserver(this, &UIKeyboard::kWillHideNotification(), nullptr,
        [this](const Notification& notification) { keyboardWillBeHidden(notification); });
    center.AddObserver(this, &UIKeyboard::kDidHideNotification(), nullptr,
        [this](const Notification& notification) { keyboardWasHidden(notification); });
}

void DocumentViewController::deRegisterForKeyboardNotifications()
{
    if (!m_keyboardObserved)
        return;
    m_keyboardObserved = false;
    NotificationCenter::Default().RemoveObserver(this);
}

void DocumentViewController::keyboardWasShown(const Notification& notification)
{
    GraphicsRect end {};
    // Without an end frame in the notification nothing is moved and the keyboard height stored
    // earlier stays in force.
    if (!UIRectValue::Get(notification.UserInfo(), UIKeyboard::kFrameEndUserInfoKey, end))
        return;
    UIView* root = viewIfLoaded();
    CoreTextScrollView* page = pageView();
    UIView* into = viewOnly ? root : page ? page : root;
    GraphicsRect converted = end;
    // Converting needs a view that is in a window. Otherwise the frame is used as it was reported.
    // Only the origin is converted; width and height are carried over.
    if (into && into->window()) {
        const GraphicsPoint origin = into->convertPointFromView({ end.x, end.y }, nullptr);
        converted = { origin.x, origin.y, end.width, end.height };
    }
    const double screenHeight = UIScreen::mainScreen().bounds().height;
    GraphicsRect inRoot = end;
    if (root && root->window()) {
        const GraphicsPoint origin = root->convertPointFromView({ end.x, end.y }, nullptr);
        inRoot = { origin.x, origin.y, end.width, end.height };
    }
    const double limit = viewOnly ? screenHeight : (root ? root->frame().height : screenHeight);
    const bool pad = isPad();
    // The height from the frame converted into the pages; the external
    // keyboard's test on the frame in the root view.
    m_keyboardHeight
        = KeyboardHeightFor(pad, { inRoot.x, inRoot.y, converted.width, converted.height }, end.y, screenHeight, limit);
    // These calls come after the new height is stored, since the phone's toolbar and the rectangle
    // above it are worked out from m_keyboardHeight.
    repositionViewMaintainingContentOffset();
    repositionRuler();
    positionWordCountLabel(true);
    if (!pad)
        repositioniPhoneToolbar();
}

void DocumentViewController::keyboardWillBeHidden(const Notification&)
{
    // Cleared before the toolbar is placed, so the toolbar goes down to the bottom edge as the
    // keyboard starts to leave. The ruler, label and page offset wait for keyboardWasHidden.
    m_keyboardHeight = 0;
    if (!isPad())
        repositioniPhoneToolbar();
}

void DocumentViewController::keyboardWasHidden(const Notification&)
{
    repositionRuler();
    positionWordCountLabel(true);
    repositionViewMaintainingContentOffset();
}

// ---- Scrolling ----

void DocumentViewController::scrollViewDidScroll(UIScrollView& scroll)
{
    CoreTextScrollView* page = pageView();
    // Other scroll views may report here too; only the page view's own scrolling may move the
    // ruler or change the displayed page.
    if (!page || &scroll != page)
        return;
    if (m_documentRuler)
        m_documentRuler->SetScrollOffset(page->contentOffset());
    if (!m_bScrollViewZooming) {
        // The displayed page is the one under the middle of the view: an offset of 1000 in a frame
        // 600 high looks up 1300. During a zoom this is skipped, so the page does not change while
        // the factor is in flux.
        const int64_t index = page->pageFromY(page->contentOffset().y + page->frame().height / 2);
        if (index != CoreTextScrollView::kNotFound && index != page->displayedPage())
            page->setPage(index);
    }
}

UIView* DocumentViewController::viewForZoomingInScrollView(UIScrollView&)
{
    CoreTextScrollView* page = pageView();
    return page ? &page->GetContentWrapperView() : nullptr;
}

DocumentViewController::PageScrollInfo DocumentViewController::GetPageScrollInfo()
{
    PageScrollInfo info;
    CoreTextScrollView* page = pageView();
    DocumentInfo* layout = page ? page->documentInfo() : nullptr;
    if (!layout)
        return info;
    const GraphicsPoint offset = page->contentOffset();
    GraphicsPoint text = page->PixelPointToTextPoint(offset);
    // The top inset lets the offset go below zero at the start of the document. It is raised to 0
    // for the lookup, so that position still finds a page.
    const int64_t index = page->pageFromY(std::max(0.0, offset.y));
    if (index == CoreTextScrollView::kNotFound)
        return info;
    info.page = index;
    // Makes the point relative to its page, as the lookup below works within a single page. If the
    // page starts at 1000 and the offset is 1200, what remains is 200 pixels, expressed in text
    // units.
    text.y -= page->PixelsToTextUnits(page->yFromPage(index));
    if (index >= 0 && index < layout->pageCount()) {
        bool startOfLine = true;
        info.documentOffset
            = DocumentLayoutHelper::documentOffsetFromPoint(text, *layout->pageInfos()[size_t(index)], &startOfLine);
    }
    return info;
}

void DocumentViewController::SetPageScrollInfo(const PageScrollInfo& info)
{
    CoreTextScrollView* page = pageView();
    DocumentBase* document = page ? (page->documentInfo() ? &page->documentInfo()->document() : nullptr) : nullptr;
    if (!document)
        return;
    RefPtr<DocumentPosition> position = document->GetStartPosition();
    if (!position)
        return;
    // Only the document offset is used, not the page number, because a new layout can put the same
    // text on another page. The offset is limited to the present length in case the document is
    // shorter than when it was recorded.
    position->Move(int32_t(std::min<uint32_t>(info.documentOffset, document->GetGlyphLength())));
    const GraphicsPoint point = page->pointFromDocumentPosition(*position);
    page->setContentOffset({ page->contentOffset().x, point.y }, false);
}

void DocumentViewController::ShowPage(int64_t index)
{
    CoreTextScrollView* page = pageView();
    DocumentInfo* layout = page ? page->documentInfo() : nullptr;
    DocumentBase* document = page ? (page->documentInfo() ? &page->documentInfo()->document() : nullptr) : nullptr;
    // The index is checked against the laid-out pages before it is used in pageInfos, so a page
    // that does not exist is ignored and the view stays put.
    if (!layout || !document || index < 0 || index >= layout->pageCount())
        return;
    RefPtr<DocumentPosition> start = document->GetStartPosition();
    if (!start)
        return;
    start->MoveTo(layout->pageInfos()[size_t(index)]->startOffset);
    page->setContentOffset({ 0, page->pointFromDocumentPosition(*start).y }, true);
}

// ---- Zoom ----

void DocumentViewController::scrollViewWillBeginZooming(UIScrollView&, UIView*)
{
    // Recorded while the old layout still stands. After the fold, wrapped text breaks into
    // different lines, and this document offset is the way back to the reader's place.
    m_previousScrollInfo = GetPageScrollInfo();
    m_bScrollViewZooming = true;
}

void DocumentViewController::scrollViewDidZoom(UIScrollView& scroll)
{
    CoreTextScrollView* page = pageView();
    if (!page || &scroll != page || m_folding)
        return;
    // A zoom scale of 2 over a base factor of 1.5 shows as 300%, the size the pages will have once
    // the zoom is folded in.
    updateZoomLabel(page->zoomScale() * BaseScaleFactor(*page));
}

void DocumentViewController::scrollViewDidEndZooming(UIScrollView& scroll, UIView*, double scale)
{
    // Resetting the zoom scale below reports an end of zoom of its own.
    if (m_folding)
        return;
    CoreTextScrollView* page = pageView();
    if (!page || &scroll != page || !(page->documentInfo() ? &page->documentInfo()->document() : nullptr)
        || !std::isfinite(scale) || !(scale > 0)) {
        // The flag is cleared on this early way out too; left set, it would stop
        // scrollViewDidScroll from following the displayed page.
        m_bScrollViewZooming = false;
        return;
    }
    DocumentInfo* layout = page->documentInfo();
    // The zoom scale is folded into the pages' factor.
    const double folded = scale * BaseScaleFactor(*page);
    // Where the reader is, in the zoomed content: the same place at the
    // new factor with zoom scale 1.
    const GraphicsPoint offset = page->contentOffset();
    m_folding = true;
    page->setZoomScale(1, false);
    m_folding = false;
    // The limits are relative to the pages' factor, so they shrink as it grows. At factor 1 with a
    // maximum of 4, a pinch to 2 leaves factor 2 and maximum 2: the largest total is still 4.
    page->setMaximumZoomScale(page->maximumZoomScale() / scale);
    page->setMinimumZoomScale(page->minimumZoomScale() / scale);
    page->SetScaleFactor(folded);
    page->recalculateContentSize();
    if (layout && layout->wrapToScreenWidth) {
        // Wrapped text has to fit the frame at the new factor, so the line width is worked out
        // again before layout. The lower bound of 1e-9 prevents a division by zero.
        layout->screenWidthInLogicalUnits = page->frame().width / std::max(page->LogicalUnitToUnit(1), 1e-9);
        page->layoutPages();
        page->InvalidateAllPages();
        page->relayoutVisiblePages(true);
        page->didFinishZooming();
        showZoomLabel(false);
        // Must follow the layout, since the point for the recorded document offset is looked up in
        // the newly wrapped lines.
        SetPageScrollInfo(m_previousScrollInfo);
    } else {
        page->layoutPages();
        // Without wrapping the pages keep their line breaks, so the pixel offset saved before the
        // zoom scale was reset still marks the same place.
        page->setContentOffset(offset, false);
        page->didFinishZooming();
        SetRulerOffsetFromPage();
        showZoomLabel(false);
        scrollViewDidScroll(*page);
    }
    page->updateCursorPosition(!page->cursorController().GetCursorView().isHidden());
    // Cleared last, so that scrolling caused by the steps above does not change the displayed page
    // halfway through.
    m_bScrollViewZooming = false;
}

// Control + wheel: one step of a pinch about the point, folded at once.
void DocumentViewController::editorZoomByFactor(double factor, GraphicsPoint)
{
    CoreTextScrollView* page = pageView();
    if (!page || !std::isfinite(factor) || !(factor > 0))
        return;
    const double current = page->GetScaleFactor();
    // The zoom limits are multiples of the current factor. At factor 2 with limits 0.5 and 2 the
    // target stays between 1 and 4, so a step of 1.1 gives 2.2. The inner std::max keeps the upper
    // bound from falling below the lower one, as std::clamp requires.
    const double target = std::clamp(current * factor, current * page->minimumZoomScale(),
        current * std::max(page->minimumZoomScale(), page->maximumZoomScale()));
    // At a limit the step changes nothing, and returning here saves a full layout.
    if (target == current)
        return;
    // Called as for a real pinch, because the end of the zoom relies on the scroll position
    // recorded here. The scale handed on is the change alone, 2.2 / 2 = 1.1, as the end handler
    // multiplies it by the base factor.
    scrollViewWillBeginZooming(*page, &page->GetContentWrapperView());
    scrollViewDidEndZooming(*page, &page->GetContentWrapperView(), target / current);
}

std::u16string DocumentViewController::ZoomLabelText(double scale)
{
    // The percentage is cut, not rounded: 1.239 shows as 123%. A non-finite scale shows as 0%.
    const double percent = std::trunc(Finite(scale) * 100);
    // A long may have only 32 bits, and converting a larger double to it is undefined, so anything
    // from 1e9 upwards shows as 0%.
    const long value = std::fabs(percent) < 1e9 ? long(percent) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld%%", value);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void DocumentViewController::updateZoomLabel(double scale)
{
    if (!m_zoomLabel)
        return;
    m_zoomLabel->setHidden(false);
    m_zoomLabel->setText(ZoomLabelText(scale));
    const GraphicsSize size = m_zoomLabel->textSize();
    GraphicsRect frame = m_zoomLabel->frame();
    // Resized in place: the padding of 16 and 8 is added to the new text's size, while the corner
    // keeps its position.
    m_zoomLabel->setFrame({ frame.x, frame.y, size.width + 16, size.height + 8 });
}

void DocumentViewController::showZoomLabel(bool show)
{
    if (m_zoomLabel)
        m_zoomLabel->setHidden(!show);
}

// ---- Labels ----

void DocumentViewController::updateWordCountLabel(int64_t count)
{
    if (!m_wordCountLabel)
        return;
    m_wordCountLabel->setHidden(false);
    std::string format = Bundle::LocalizedString(u"X_WORDS", u"Quv_Localizable")->UTF8();
    // The format takes one number; anything else reads as "%d words".
    size_t at = format.find("%d");
    // Accepts a format only if its first percent sign is that of "%d" and no other follows. "%d of
    // %d", "%d%%" and "%1$d" all fall back to the plain text.
    if (at == std::string::npos || format.find('%', at + 2) != std::string::npos || format.find('%') != at)
        format = "%d words";
    // Searched again because the format may just have been replaced. The number is spliced in
    // rather than printed, so the translated text is never interpreted as a printf format: "%d
    // words" with 12 becomes "12 words".
    at = format.find("%d");
    std::string text = format.substr(0, at) + std::to_string(count) + format.substr(at + 2);
    m_wordCountLabel->setText(std::u16string(String::CreateFromUTF8Lossy(text)->View()));
    const GraphicsSize size = m_wordCountLabel->textSize();
    const GraphicsRect frame = m_wordCountLabel->frame();
    // The width can change with the number while x and y are kept; centring the label again takes
    // a call to positionWordCountLabel.
    m_wordCountLabel->setFrame({ frame.x, frame.y, size.width + 16, size.height + 8 });
    m_wordCountLabel->setNeedsDisplay();
}

void DocumentViewController::positionWordCountLabel(bool)
{
    CoreTextScrollView* page = pageView();
    if (!m_wordCountLabel || !page)
        return;
    const GraphicsRect frame = m_wordCountLabel->frame();
    // On the pad the label sits 10 below the bars, on the phone 10 below the guide. It is centred
    // by its present width, so the text should be set first: 100 wide on a page of 768 starts at
    // 334.
    const double y = 10 + (isPad() ? GetRulerBottom() : topGuide());
    m_wordCountLabel->setFrame({ (page->frame().width - frame.width) / 2, y, frame.width, frame.height });
}

// The editors' statistics panel, counted from the engine's document: a
// popover on the pad, a pushed form on the phone.
void DocumentViewController::showStatistics()
{
    UIView* root = viewIfLoaded();
    // The statistics need a word-processing document; a sheet without a workbook, or a workbook
    // without such a document, opens nothing.
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    if (!root || !document)
        return;
    Ref<DocumentStatisticsViewController> panel = DocumentStatisticsViewController::controllerWithDocument1(*document);
    m_statisticsController = panel;
    if (isPad()) {
        dismissExistingPopovers();
        Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*panel);
        popover->setPopoverContentSize({ 320, 240 });
        setPopover(*popover, 6, -1);
        // The popover points at the word count if that is showing. Otherwise it gets a one-point
        // anchor in the middle, just below the bars.
        const GraphicsRect from = m_wordCountLabel && !m_wordCountLabel->isHidden()
            ? m_wordCountLabel->frame()
            : GraphicsRect { root->bounds().width / 2, GetRulerBottom(), 1, 1 };
        popover->presentPopoverFromRect(from, *root, kUIPopoverArrowDirectionUp, true);
    } else {
        Ref<GenericNavigationController> navigation
            = GenericNavigationController::controllerWithRootViewController(*panel);
        presentViewController(*navigation, true);
    }
    m_statistics = panel->view();
}

void DocumentViewController::showQuickMessage(const std::u16string& text)
{
    UIView* root = viewIfLoaded();
    if (!root)
        return;
    // Removes a message still on screen together with its timer. Otherwise the old timer would
    // fire later and take the new message away too early.
    removeQuickMessage();
    Ref<ZoomLabel> label = ZoomLabel::Create();
    label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0.5 });
    label->setTag(kQuickMessageTag);
    root->addSubview(*label);
    label->setAlpha(0.3);
    double y0 = GetRulerBottom();
    // A visible word count pushes the message below it. With the bars ending at 74 and a label 26
    // high, y0 is 105 and the message starts at 115.
    if (m_wordCountLabel && !m_wordCountLabel->isHidden())
        y0 += m_wordCountLabel->frame().height + 5;
    label->setText(text);
    const GraphicsSize size = label->textSize();
    const double width = size.width + 16, height = size.height + 8;
    const double pageWidth = pageView() ? pageView()->frame().width : root->bounds().width;
    label->setFrame({ (pageWidth - width) / 2, y0 + 10, width, height });
    label->setNeedsDisplay();
    label->setAlpha(1);
    m_quickMessage = label.get();
    m_quickMessageTimer = UIApplication::runLoop().ScheduleTimer(kQuickMessageSeconds, false, [this](Timer&) {
        // Dropped before the removal so that removeQuickMessage does not invalidate the timer that
        // is just firing. The callback captures this, so a pending timer must be cancelled before
        // the controller is destroyed.
        m_quickMessageTimer = nullptr;
        removeQuickMessage();
    });
}

void DocumentViewController::removeQuickMessage()
{
    // Timer and label are checked separately, so this can be called at any time, also from the
    // timer's callback and when no message is showing.
    if (m_quickMessageTimer) {
        m_quickMessageTimer->Invalidate();
        m_quickMessageTimer = nullptr;
    }
    if (m_quickMessage) {
        m_quickMessage->removeFromSuperview();
        m_quickMessage = nullptr;
    }
}

// ---- Rotation ----

void DocumentViewController::willRotateToInterfaceOrientation(int)
{
    m_bRotating = true;
    // The pages are made invisible while their frame and scale still belong to the old
    // orientation; didRotateFromInterfaceOrientation brings them back.
    if (CoreTextScrollView* page = pageView())
        page->setAlpha(0);
    if (m_wordCountLabel)
        m_wordCountLabel->setAlpha(0);
}

void DocumentViewController::didRotateFromInterfaceOrientation(int)
{
    // Before a document is loaded the rotation stays unfinished (the flag
    // set, the label faded) until a later one completes with a document.
    if (!sheet || !sheet->isLoaded())
        return;
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    const GraphicsRect base = viewOnly && viewIfLoaded() ? view()->frame() : getAppRect();
    // The frame and the scale come first, as the toolbar, insets and ruler are then arranged
    // around the pages at their new size.
    page->setFrame(base);
    SetPixelsPerLogicalUnit();
    if (!isPad())
        repositioniPhoneToolbar();
    repositionView();
    repositionRuler();
    m_bRotating = false;
    positionWordCountLabel(false);
    // The pages reappear only after everything is in place, so the intermediate steps are not
    // seen.
    page->setAlpha(1);
    if (m_wordCountLabel)
        m_wordCountLabel->setAlpha(1);
    // The cursor is placed again last, because its old position was worked out for the former
    // frame and scale.
    if (page->isFirstResponder())
        page->updateCursorPosition();
}

} // namespace kelmo

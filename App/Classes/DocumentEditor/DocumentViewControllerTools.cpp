// The document editor's tools: the Tools menu and its switches (word
// count, spell check, paragraph markers, screen or page layout), go to
// page, find and print from it, and the semi-modal panels of the phone.

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/DocumentEditor/DocumentNewToolsViewController.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Adaptors/QuvWordAdaptors.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/Document/Document1.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIView.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace kelmo {

namespace {

// The menu title and the alert take UTF-8 while the quick message takes UTF-16, so this helper and
// the next read the same string table in two encodings.
std::string ToolsUTF8(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

std::u16string ToolsText(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

OfficeFileManager& Settings()
{
    return OfficeFileManager::defaultManager();
}

} // namespace

// ---- Settings ----

bool DocumentViewController::WordCountSetting() const
{
    // Kept as an integer: any value above 0 is on, while zero and negative values are off.
    return Settings().getIntegerSetting(*String::Create(u"app_document_word_count_enabled")) > 0;
}

bool DocumentViewController::SpellCheckSetting() const
{
    return Settings().getIntegerSetting(*String::Create(u"app_document_spell_check_enabled")) > 0;
}

bool DocumentViewController::MarkersSetting() const
{
    // Kept as a bool, unlike the two switches above, so the reader here and the writer in
    // StoreToolSetting must keep using the same accessor.
    return Settings().getBoolSetting(*String::Create(u"app_draw_paragraph_markers"));
}

void DocumentViewController::StoreToolSetting(ToolSetting setting, bool on)
{
    switch (setting) {
    case ToolSetting::kWordCount:
        Settings().setIntegerSetting(on ? 1 : 0, *String::Create(u"app_document_word_count_enabled"));
        break;
    case ToolSetting::kSpellCheck:
        Settings().setIntegerSetting(on ? 1 : 0, *String::Create(u"app_document_spell_check_enabled"));
        break;
    case ToolSetting::kMarkers:
        Settings().setBoolSetting(on, *String::Create(u"app_draw_paragraph_markers"));
        break;
    case ToolSetting::kWrapToScreen:
        // Wrapping is stored as 2 and page layout as 1. Both are above 0, so the "> 0" test of the
        // other integer switches would read page layout as on.
        Settings().setIntegerSetting(on ? 2 : 1, *String::Create(u"app_document_wrap_to_screen_width"));
        break;
    }
}

// ---- The Tools menu ----

void DocumentViewController::toolButtonPressed(UIBarButtonItem& sender)
{
    Ref<DocumentNewToolsViewController> menu = DocumentNewToolsViewController::initWithStyle();
    menu->setViewDelegate(this, this);
    menu->preferredContentSize = { 320, 480 };
    // The menu gets its switches before it is shown. Three come from the stored settings, the wrap
    // switch from wrapsToScreenWidth().
    menu->setWordCountEnabled(WordCountSetting());
    menu->setSpellCheckEnabled(SpellCheckSetting());
    menu->setMarkersEnabled(MarkersSetting());
    menu->setWrapToScreenEnabled(wrapsToScreenWidth());
    menu->title = ToolsUTF8(u"Tools");
    if (isPad()) {
        dismissExistingPopovers();
        Ref<TintedNavigationController> navigation
            = TintedNavigationController::controllerWithRootViewController(*menu);
        Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*navigation);
        popover->setPopoverContentSize({ 320, 480 });
        setPopover(*popover, 6, -1);
        popover->presentPopoverFromBarButtonItem(sender, kUIPopoverArrowDirectionUp, true);
        return;
    }
    // On the phone a panel that is still up is taken down before the menu is pushed; the override
    // below does nothing extra when none is visible.
    popSemiModalViewController();
    if (UINavigationController* navigation = navigationController())
        navigation->pushViewController(*menu, true);
}

void DocumentViewController::spellCheckChanged(DocumentNewToolsViewController& menu)
{
    // Stored before the page is looked up, so the choice is kept even when there is no page view
    // or document to apply it to.
    StoreToolSetting(ToolSetting::kSpellCheck, menu.spellCheckEnabled());
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info)
        return;
    // The flag has to be set before the relayout below, which is what looks for the marks.
    info->spellCheckEnabled = menu.spellCheckEnabled();
    // The marks are found while the pages are laid out: every page again.
    for (const Ref<CoreTextPageInfo>& laid : info->pageInfos())
        laid->invalidateSpellingErrors();
    page->InvalidateAllPages();
    page->relayoutVisiblePages(true);
}

void DocumentViewController::wordCountChanged(DocumentNewToolsViewController& menu)
{
    // The setting must be stored first: updateWordCountIfNecessary() reads it back and returns at
    // once while it is still off.
    StoreToolSetting(ToolSetting::kWordCount, menu.wordCountEnabled());
    if (menu.wordCountEnabled()) {
        updateWordCountIfNecessary();
    } else if (m_wordCountLabel) {
        m_wordCountLabel->setHidden(true);
    }
}

void DocumentViewController::updateWordCountIfNecessary()
{
    if (!WordCountSetting())
        return;
    // A missing sheet, workbook or document ends the update and leaves the label as it was.
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    if (!document)
        return;
    // Only the word count is shown; every typed space asks it again, so
    // the runs unchanged since the last count are not counted again.
    uint32_t words = 0;
    // When counting fails, the last number and the label stay unchanged.
    if (!QuvAdaptors::documentWords(*document, m_wordCounter, words))
        return;
    // The label's text is laid out again only when the number changed.
    const bool same = words == m_lastWordCount && m_wordCountLabel && !m_wordCountLabel->isHidden();
    // Overwritten only after the comparison above. A hidden label counts as changed: switched off
    // at 120 words and on again at 120, it is still passed to updateWordCountLabel().
    m_lastWordCount = words;
    if (!same)
        updateWordCountLabel(words);
    // Runs even when the number is the same, since the label's place can change without the count.
    positionWordCountLabel(false);
}

void DocumentViewController::spaceInserted()
{
    updateWordCountIfNecessary();
}

void DocumentViewController::wordCountLabelWasTouched()
{
    showStatistics();
}

void DocumentViewController::markersEnabledChanged(DocumentNewToolsViewController& menu)
{
    StoreToolSetting(ToolSetting::kMarkers, menu.markersEnabled());
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    // The page view needs the new flag before its pages are invalidated and laid out again.
    page->setDrawParagraphMarkers(menu.markersEnabled());
    page->invalidateAllPages();
    page->relayoutVisiblePages(true);
}

// ---- Screen or page layout ----

void DocumentViewController::wrapToScreenChanged(DocumentNewToolsViewController& menu)
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    // The zoom is brought to its minimum and the caret zoom ended before the layout switches; the
    // switch itself then sets the zoom to 1.
    page->setZoomScale(page->minimumZoomScale(), false);
    page->zoomToCaretFinished();
    const bool wrap = menu.wrapToScreenEnabled();
    SetDocumentWrapToScreenWidth(wrap, true);
    showQuickMessage(ToolsText(wrap ? u"Screen layout" : u"Page layout"));
}

// Switches the layout, stores the choice and restores the reading position. The animated argument
// reaches only the word count label; the pages and the scroll offset change without animation.
void DocumentViewController::SetDocumentWrapToScreenWidth(bool wrap, bool animated)
{
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info)
        return;
    // The label moves in an animation block only when asked.
    StoreToolSetting(ToolSetting::kWrapToScreen, wrap);
    // Already so (printing from page layout): the pages stay as they are.
    if (info->wrapToScreenWidth == wrap)
        return;
    // The reader stays on the page at the top of the view.
    const int64_t reading = page->pageFromY(page->contentOffset().y);
    // From here on page numbers refer to the new layout, so the page being read had to be noted
    // above.
    info->wrapToScreenWidth = wrap;
    if (wrap) {
        // The lines break at the screen's width at the wrapping factor.
        page->SetScaleFactor(kScaleFactorWhenWrapping);
        page->setZoomScale(1, false);
        // Measured after the scale factor and the zoom are set, so that the line width belongs to
        // the wrapping scale and not to the previous one.
        info->screenWidthInLogicalUnits = page->UnitToLogicalUnit(page->frame().width);
        page->zoomToCaretFinished();
    } else {
        page->SetScaleFactor(1);
        page->setZoomScale(1, false);
    }
    // Change bubbles go with page layout: they are hidden on wrapping and shown again on leaving
    // it, but only if the user has them on and there are some to show.
    if (m_bShouldShowTrackChanges && AnyTrackChangeBubblesToShow())
        setShowTrackChanges(!wrap);
    // The layout records are dropped from the first page on, then the page views, so that the
    // content size and page positions computed next come from the new line breaks.
    info->invalidateLayoutFrom(0);
    page->InvalidateAllPages();
    page->recalculateContentSize();
    page->layoutPages();
    page->relayoutVisiblePages(true);
    page->setPageShadow(!wrap);
    repositionRuler();
    positionWordCountLabel(animated);
    ShowRulerIfAppropriate();
    if (page->isFirstResponder()) {
        repositionViewMaintainingContentOffset();
        ShowRulerIfAppropriate();
    }
    // The new layout can have fewer pages. If index 9 was being read and only 7 pages are counted
    // now, the offset is left alone.
    if (reading != CoreTextScrollView::kNotFound && reading >= 0 && reading < page->pageCount()) {
        // The furthest offset that still fills the view: content 5000 high in a view of 800 gives
        // 4200, so a page starting at 4600 scrolls to 4200. The floor of 0 covers content shorter
        // than the view and keeps the clamp's bounds in order.
        const double most = std::max(page->contentSize().height - page->frame().height, 0.0);
        page->setContentOffset({ 0, std::clamp(page->yFromPage(reading), 0.0, most) }, false);
    }
    // Asked again from the real offset, because the clamp may have left an earlier page at the top
    // than the one being read.
    const int64_t top = page->pageFromY(page->contentOffset().y);
    if (top != CoreTextScrollView::kNotFound && top >= 0)
        page->setPage(top);
}

// ---- Go to page ----

std::optional<int64_t> DocumentViewController::GotoPageNumber(std::u16string_view text)
{
    // Digits only, as the number pad gives them: no sign, space or other
    // character. A number past the integers saturates.
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int64_t digit = c - u'0';
        // Tests before multiplying, so the product cannot overflow. With digit 7 the limit is
        // 922337203685477580, which still fits exactly; with digit 8 it is one less, and the same
        // value saturates. Once saturated, the value stays there for further digits, but a later
        // non-digit still rejects the text.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            value = std::numeric_limits<int64_t>::max();
        else
            value = value * 10 + digit;
    }
    // Page numbers start at 1: "0" and "000" give nothing, "007" gives 7.
    if (value <= 0)
        return std::nullopt;
    return value;
}

void DocumentViewController::gotoChosen()
{
    selectionChanged();
    if (isPad())
        dismissExistingPopovers();
    // An earlier alert is closed first, since m_gotoAlert refers to one alert and the text handler
    // works on that one.
    if (m_gotoAlert && m_gotoAlert->isPresented())
        m_gotoAlert->dismiss();
    Ref<UIAlertController> alert
        = UIAlertController::alertControllerWithTitle(ToolsUTF8(u"Go to page"), "", UIAlertControllerStyle::kAlert);
    // The handlers capture a raw this and can run later than this call, so each locks the flag and
    // checks its value before touching the controller.
    std::weak_ptr<bool> alive = m_toolsAlive;
    alert->addTextFieldWithConfigurationHandler([this, alive](UITextField& field) {
        field.keyboardType = UIKeyboardType::kNumberPad;
        field.addTarget(
            this,
            [this, alive](UIControl& sender, UIEvent*) {
                if (auto live = alive.lock(); live && *live)
                    gotoAlertTextFieldDidChange(static_cast<UITextField&>(sender));
            },
            kUIControlEventEditingChanged);
    });
    alert->addAction(UIAlertAction::actionWithTitle(ToolsUTF8(u"Cancel"), UIAlertActionStyle::kDefault));
    // A raw pointer, because the alert holds the action and a Ref captured in the action would
    // make the alert keep itself alive.
    UIAlertController* made = alert.get();
    Ref<UIAlertAction> ok = UIAlertAction::actionWithTitle(
        ToolsUTF8(u"OK"), UIAlertActionStyle::kDefault, [this, alive, made](UIAlertAction&) {
            auto live = alive.lock();
            if (!live || !*live || made->textFields().empty())
                return;
            if (std::optional<int64_t> n = GotoPageNumber(made->textFields().front()->text()))
                GoToPage(*n);
        });
    // The field starts empty, so OK starts disabled; gotoAlertTextFieldDidChange() enables it once
    // the text is a valid page number.
    ok->setEnabled(false);
    // OK must be the last action added: the text handler finds it as actions().back().
    alert->addAction(ok);
    m_gotoAlert = alert.get();
    alert->present();
}

void DocumentViewController::gotoAlertTextFieldDidChange(UITextField&)
{
    UIAlertController* alert = m_gotoAlert.get();
    if (!alert || !alert->isPresented() || alert->textFields().empty() || alert->actions().empty())
        return;
    // The same parser decides here and when OK is pressed, so an enabled OK always has a number to
    // go to.
    alert->actions().back()->setEnabled(GotoPageNumber(alert->textFields().back()->text()).has_value());
}

// Takes a page number counted from 1, while the page calls below use n - 1. A number past the end
// goes to the last page; false means that no page could be reached.
bool DocumentViewController::GoToPage(int64_t n)
{
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info || n <= 0)
        return false;
    // Lay out page after page until page n exists or the text ends.
    for (;;) {
        const int64_t noted = info->pageCount();
        if (noted >= n)
            break;
        // Asking for the index just past the last known page lays out one more. For n = 5 with 3
        // pages known it asks for 3, then 4. If the text ends after 4 pages, the second request
        // leaves the count at 4 and the loop stops, even for a saturated number.
        info->pageInfoForPage(noted);
        if (info->pageCount() == noted)
            break;
    }
    // The view's page count and content size follow the pages laid out.
    page->removeOrphanedPages();
    if (info->pageCount() < n)
        n = info->pageCount();
    // With no pages at all n has become 0 here, and the null record ends the call before index -1
    // is used.
    CoreTextPageInfo* record = n > 0 ? info->pageInfoForPage(n - 1) : nullptr;
    if (!record)
        return false;
    page->setPage(n - 1);
    // The page's top at the top of the view (as far as the content goes).
    const double most = std::max(page->contentSize().height - page->frame().height, 0.0);
    // Only the vertical offset changes; the horizontal scroll is kept.
    page->setContentOffset({ page->contentOffset().x, std::clamp(page->yFromPage(n - 1), 0.0, most) }, false);
    // The caret on the page's first line: the top of page n - 1, relative
    // to that page (the page's bottom edge would land on the next page).
    const GraphicsPoint top = page->PixelPointToTextPoint({ 0, 0 });
    page->setInsertionPointFromPoint({ 0, top.y }, *record);
    page->scrollCaretIntoView(false, false, true, 20);
    return true;
}

// ---- Find and print ----

void DocumentViewController::searchChosen()
{
    selectionChanged();
    search();
}

void DocumentViewController::printChosen()
{
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    if (!document)
        return;
    // Printing gets a page view of its own over the same document, with the editor's read-only
    // state and, if there is a page view, its units.
    Ref<CoreTextScrollView> printable = CoreTextScrollView::initWithFrame(getAppRect());
    printable->readOnly = isLogicallyReadOnly();
    printable->SetDocument(*document);
    if (CoreTextScrollView* page = pageView())
        printable->setPixelsPerLogicalUnit(page->pixelsPerLogicalUnit());
    // The editor itself goes to page layout too, and that choice is stored. If it is already
    // there, only the setting is written.
    SetDocumentWrapToScreenWidth(false, false);
    m_printPageView = printable.get();
    printView(printable.get());
}

UIViewController* DocumentViewController::printInteractionControllerParentViewController(UIPrintInteractionController&)
{
    // Null on the phone and for a view-only document, so no parent controller is offered there.
    if (!isPad() || viewOnly)
        return nullptr;
    // toolButtonPressed() wraps the menu in such a navigation controller on the pad. A popover
    // with other content is logged and its content returned as it is; without a popover the result
    // is null.
    auto* navigation = popOverController
        ? dynamic_cast<TintedNavigationController*>(&popOverController->contentViewController())
        : nullptr;
    if (!navigation) {
        std::fputs("DocumentViewController: the print panel's parent is no tinted navigation controller\n", stderr);
        return popOverController ? &popOverController->contentViewController() : nullptr;
    }
    navigation->setPrintInteractionControllerShown(true);
    return navigation;
}

// ---- Semi-modal panels (phone) ----

void DocumentViewController::pushSemiModalViewController(UIViewController& panel, bool interactive)
{
    AbstractOfficeDocumentViewController::pushSemiModalViewController(panel, interactive);
    // Has to precede hideKeyboard(), as it concerns the next time the page view resigns; set
    // later, it would miss the one caused here.
    if (CoreTextScrollView* page = pageView())
        page->setHideSelectionOnNextResignation(false);
    hideKeyboard();
    didPushSemiModalViewController();
}

void DocumentViewController::popSemiModalViewController()
{
    // Read before the base class pops the panel, because afterwards it could no longer tell
    // whether one was up. The follow-up step then runs only for a panel that was really shown.
    const bool shown = isSemiModalViewControllerVisible();
    AbstractOfficeDocumentViewController::popSemiModalViewController();
    if (shown)
        didPopSemiModalViewController();
}

void DocumentViewController::didPushSemiModalViewController()
{
    CoreTextScrollView* page = pageView();
    CoreTextPageView* active = page ? page->activePageView() : nullptr;
    UIView* frame = active ? active->activeFrameView() : nullptr;
    if (!frame)
        return;
    // The frame's bounds are in its own coordinates; the zoom is given them in those of the
    // content wrapper. With no active frame the zoom is left alone.
    const GraphicsRect at = frame->convertRectToView(frame->bounds(), &page->GetContentWrapperView());
    page->zoomToCGRect(at);
}

void DocumentViewController::didPopSemiModalViewController()
{
    if (CoreTextScrollView* page = pageView())
        page->cursorController().SetVisible(false);
}

} // namespace kelmo

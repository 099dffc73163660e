// The review commands of the document editor: recording, the author of
// new changes, accept and reject all, the final and original views and the
// markup with its comments panel.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kelmo {

namespace {

std::string ReviewText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

// For commands that make sense only in a word processing document: asker is printed to stderr to
// show which command was called without one. The result can be null, and callers have to stop
// then.
Document1* DocumentViewController::reviewDocument(const char* asker) const
{
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    if (!document)
        std::fprintf(stderr, "DocumentViewController: %s asked of a document that is not word processing\n", asker);
    return document;
}

// ---- Recording and the author ----

bool DocumentViewController::trackChanges() const
{
    // Makes the same lookup as reviewDocument but without its message, since asking for the state
    // is legitimate for any kind of document; the answer is then false.
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    return document && document->TrackChangesEnabled();
}

void DocumentViewController::setTrackChanges(bool on)
{
    Document1* document = reviewDocument("setTrackChanges");
    if (!document)
        return;
    document->EnableTrackChanges(on);
    applyTrackChangesAuthor(*document);
    // Turning recording off does not hide changes already made: with off and some bubbles left,
    // the argument is still true. It becomes false only when recording is off and nothing is left
    // to show.
    setShouldShowTrackChanges(on || AnyTrackChangeBubblesToShow());
    formatted();
}

// Returns the stored setting alone, as an empty string rather than null when there is none. The
// device name that applyTrackChangesAuthor falls back to is not reported here.
RefPtr<String> DocumentViewController::GetTrackChangesAuthorName()
{
    RefPtr<String> name = TrackChangesAuthorNameSetting();
    return name ? name : RefPtr<String>(String::Create(u""));
}

void DocumentViewController::SetTrackChangesAuthorName(const String* name)
{
    Ref<String> key = String::Create(u"track_changes_author_name");
    // Control characters cannot stand in the settings file or in a saved
    // revision's author: a name holding one would be lost for the device
    // owner's. They are left out.
    std::u16string kept;
    // A null name is treated like an empty one. The filter drops units and puts nothing in their
    // place, so A, tab, B becomes AB, and a name made of tabs alone ends up empty and removes the
    // setting. A space is kept.
    if (name)
        for (char16_t unit : name->View())
            if (unit >= 0x20 && unit != 0xFFFE && unit != 0xFFFF)
                kept += unit;
    // An empty name leaves the setting without a value: the device
    // owner's name serves.
    if (kept.empty())
        OfficeFileManager::defaultManager().removeObjectForKey(*key);
    else
        OfficeFileManager::defaultManager().setObject(String::Create(std::move(kept)).get(), *key);
    // The open document takes the new author at once; the setting itself is already stored even if
    // there is no such document.
    if (Document1* document = reviewDocument("SetTrackChangesAuthorName"))
        applyTrackChangesAuthor(*document);
}

// Picks the stored name, then the device's user name. If both are missing or empty, the author set
// earlier stays in force. m_author and the document's author index are updated together, so that
// they name the same person.
void DocumentViewController::applyTrackChangesAuthor(Document1& document)
{
    RefPtr<String> author = TrackChangesAuthorNameSetting();
    if (!author || author->IsEmpty())
        author = GetDeviceUsername();
    if (!author || author->IsEmpty())
        return;
    m_author = std::u16string(author->View());
    document.SetAuthorIndex(document.GetOrAddAuthor(*author));
}

// ---- Accept and reject all ----

void DocumentViewController::AcceptAllTrackChanges()
{
    AcceptOrRejectAllTrackChanges(true);
}

void DocumentViewController::RejectAllTrackChanges()
{
    AcceptOrRejectAllTrackChanges(false);
}

// Shared by both commands. The changes are resolved in the document first; the undo boundary and
// the possible closing of the comments panel come next, and the layout last, so that it is built
// from the final text and panel state.
void DocumentViewController::AcceptOrRejectAllTrackChanges(bool accept)
{
    Document1* document = reviewDocument("AcceptOrRejectAllTrackChanges");
    if (!document)
        return;
    document->AcceptOrRejectListedChanges(accept);
    formatted();
    trackChangeWasAcceptedOrRejected();
    if (CoreTextScrollView* page = pageView()) {
        // The whole layout is dropped, from glyph 0, because changes may have been resolved
        // anywhere in the text.
        if (DocumentInfo* info = page->documentInfo())
            info->invalidateLayoutFrom(0);
        page->recalculateContentSize();
        page->layoutPages();
        page->relayoutVisiblePages(true);
        page->resignFirstResponder();
    }
    dismissExistingPopovers();
}

// Pairs with trackChangeWasAcceptedOrRejected: a boundary before and one after keep the change
// apart from neighbouring edits in the undo history.
void DocumentViewController::trackChangeWillBeAcceptedOrRejected()
{
    SetUndoBoundary();
}

void DocumentViewController::trackChangeWasAcceptedOrRejected()
{
    SetUndoBoundary();
    // Once the last bubble is gone the panel closes, but m_bShouldShowTrackChanges stays set.
    if (m_bShouldShowTrackChanges && !AnyTrackChangeBubblesToShow())
        setShowTrackChanges(false);
}

// ---- Final and original views ----

bool DocumentViewController::showFinalDocument()
{
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    // Without a page or a word processing document the answer is true, meaning the ordinary final
    // view.
    auto* shown = info ? dynamic_cast<Document1*>(&info->GetDocument()) : nullptr;
    if (!shown) {
        std::fputs(
            "DocumentViewController: showFinalDocument asked of a document that is not word processing\n", stderr);
        return true;
    }
    return shown->IsFinalDocument();
}

void DocumentViewController::setShowFinalDocument(bool final)
{
    CoreTextScrollView* page = pageView();
    DocumentInfo* info = page ? page->documentInfo() : nullptr;
    if (!info)
        return;
    // The final view may be requested for any document; only the original view depends on a word
    // processing document.
    if (!final && !dynamic_cast<Document1*>(&info->document())) {
        std::fputs(
            "DocumentViewController: the original view asked of a document that is not word processing\n", stderr);
        return;
    }
    info->setShowFinalDocument(final);
    // The two views contain different text, so the old layout cannot be reused. It is invalidated
    // before the content size is computed and the pages are laid out again.
    info->invalidateLayoutFrom(0);
    page->recalculateContentSize();
    page->layoutPages();
    page->relayoutVisiblePages(true);
    const Ref<String> message
        = Bundle::LocalizedString(final ? u"Final document" : u"Original document (read-only)", u"Quv_Localizable");
    showQuickMessage(std::u16string(message->View()));
    if (!isPad() && semiModalViewControllerVisible)
        popSemiModalViewController();
    dismissExistingPopovers();
    // The original view is for reading only, so the flag is the opposite of final: showing the
    // original passes true, going back to the final view passes false.
    SetTrackChangesReadOnly(!final);
}

void DocumentViewController::SetTrackChangesReadOnly(bool readOnlyForReview)
{
    CoreTextScrollView* page = pageView();
    // Focus is given up before the page turns read-only, so no caret is left in text that can no
    // longer be edited.
    if (readOnlyForReview && page)
        page->resignFirstResponder();
    m_bTrackChangesReadOnly = readOnlyForReview;
    // Takes the full answer of isLogicallyReadOnly, asked after the flag is stored, and not the
    // argument: passing false need not make the page editable. The buttons are refreshed last
    // because they depend on the same answer.
    if (page)
        page->readOnly = isLogicallyReadOnly();
    configureNavigationButtons();
    enableButtons();
}

// ---- Markup and the comments panel ----

void DocumentViewController::SetupMinMaxZoomScalesForShowingTrackChanges()
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    // Zoom works on top of the scale factor, so the limits are divided by it: on the pad, with a
    // factor of 2, the maximum becomes 0.6 and the effective size stays 1.2. A factor of 0 or less
    // counts as 1, which also avoids dividing by zero.
    const double scale = page->GetScaleFactor() > 0 ? page->GetScaleFactor() : 1;
    page->setMinimumZoomScale(CoreTextScrollView::minimumZoomForShowingCommentsPane() / scale);
    page->setMaximumZoomScale((isPad() ? 1.2 : 2.5) / scale);
}

void DocumentViewController::SetupDefaultMinMaxZoomScales()
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    // The screen's own reading limits (Control + wheel folds each zoom
    // into the scale factor).
    page->setMinimumZoomScale(DocumentEditorScreen::kMinimumZoom);
    page->setMaximumZoomScale(DocumentEditorScreen::kMaximumZoom);
}

// Opens or closes the panel only if it is not already in the wanted state. Opening also needs
// m_bShouldShowTrackChanges and at least one bubble; closing has no such conditions.
void DocumentViewController::setShowTrackChanges(bool show)
{
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    if (show && !page->showCommentsPanel() && m_bShouldShowTrackChanges && AnyTrackChangeBubblesToShow()) {
        page->setShowTrackChangesMarkup(true);
        // The limits have to be in place before the timer fires, as it zooms to the minimum set
        // here.
        SetupMinMaxZoomScalesForShowingTrackChanges();
        page->recalculateContentSize();
        page->layoutPages();
        // The reference keeps the controller alive until the timer has fired. The page is fetched
        // again then, since it may be gone by that time.
        Ref<DocumentViewController> protect(*this);
        m_reviewZoomTimer = UIApplication::runLoop().ScheduleTimer(0.1, false, [protect](Timer&) {
            protect->m_reviewZoomTimer = nullptr;
            if (CoreTextScrollView* view = protect->pageView())
                view->setZoomScale(view->minimumZoomScale(), true);
        });
    } else if (!show && page->showCommentsPanel()) {
        page->setShowTrackChangesMarkup(false);
        // Factor and zoom return to 1 before the default limits are set, because those limits,
        // unlike the ones for markup, are not divided by the factor.
        page->SetScaleFactor(1);
        page->setZoomScale(1, false);
        SetupDefaultMinMaxZoomScales();
        // Fully out for reading is the natural size here: the screen's
        // lower limit is Control + wheel's, which would halve the page.
        page->recalculateContentSize();
        page->layoutPages();
    }
    // Also reached when the panel was already open, so that the visible pages are drawn again with
    // the current changes.
    if (show && m_bShouldShowTrackChanges)
        page->relayoutVisiblePages(true);
}

void DocumentViewController::ShowOrHideTrackChangeCommentsPanelAsNecessary()
{
    if (!m_bShouldShowTrackChanges)
        return;
    CoreTextScrollView* page = pageView();
    if (!page)
        return;
    if (!AnyTrackChangeBubblesToShow()) {
        setShowTrackChanges(false);
        return;
    }
    // The question is put off to the run loop's next turn and decides for itself whether to
    // appear. In page layout it returns at once and the panel opens below; when the text wraps to
    // the screen width, only the question is shown.
    if (!page->showCommentsPanel()) {
        Ref<DocumentViewController> protect(*this);
        UIApplication::runLoop().ScheduleTimer(
            0, false, [protect](Timer&) { protect->PromptForBestViewForShowingTrackChanges(); });
    }
    if (!wrapsToScreenWidth())
        setShowTrackChanges(true);
}

void DocumentViewController::PromptForBestViewForShowingTrackChanges()
{
    // Checked when the timer fires, as the layout may have changed since it was scheduled. The
    // flag keeps the question to one time per editor, even if the answer was no.
    if (!wrapsToScreenWidth() || m_bAskedToSwitchToPageLayout)
        return;
    const std::string no = ReviewText(u"No");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(ReviewText(u"Switch to page layout?"),
        ReviewText(u"To view track changes properly, you should switch to page layout. Would you like to do this now?"),
        this, &no, { ReviewText(u"Yes") });
    // The tag lets the alert's delegate, this controller, tell this question from its other
    // alerts.
    alert->setTag(kPageLayoutPromptTag);
    alert->show();
    m_bAskedToSwitchToPageLayout = true;
}

} // namespace kelmo

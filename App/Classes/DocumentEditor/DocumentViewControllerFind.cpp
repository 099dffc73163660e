// The document editor's find and replace: the find bar (tag 20006) posts
// what the person does; the screen searches the engine document, filters
// the matches by the bar's options (DocumentSearchFilter), selects the
// current match and replaces through the page view, each Replace and each
// Replace All one undo step.

#include "App/Classes/DocumentEditor/DocumentSearchFilter.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <string>

namespace kelmo {

namespace {

// Looks the key up in the string table and falls back to the key itself when the lookup gives
// nothing. The keys are therefore readable English, and a missing translation shows as "Whole
// Word" or "Replaced {0} items" rather than as an empty label.
std::u16string FindBarText(std::u16string_view key)
{
    RefPtr<String> text = Bundle::LocalizedString(key, u"Quv_Localizable");
    return text ? std::u16string(text->View()) : std::u16string(key);
}

// Reads the chosen row of one filter section of the bar. A section without a filter counts as row
// 0, so the search then runs with the first option of that section: case insensitive for section
// 0, "Contains" for section 1.
int32_t SelectedIndex(SearchBarView& bar, long section)
{
    SearchFilterObject* filter = bar.searchTypeViewController().filter(section);
    return filter ? filter->selectedIndex : 0;
}

} // namespace

// A bar counts only while it sits in a view tree: one that is still held but already taken off the
// screen gives null. The other methods use this both to reach the bar and to ask whether it is
// open.
SearchBarView* DocumentViewController::searchBar() const
{
    return m_searchBar && m_searchBar->superview() ? static_cast<SearchBarView*>(m_searchBar.get()) : nullptr;
}

DocumentSearchFilter::Options DocumentViewController::searchOptions() const
{
    DocumentSearchFilter::Options options;
    if (SearchBarView* bar = searchBar()) {
        // Row 1 of section 0 is "Case sensitive", as showSearchBar lists it. Reordering those
        // titles means changing this test too.
        options.caseSensitive = SelectedIndex(*bar, 0) == 1;
        // The row number is used directly as the search type, in the order showSearchBar lists the
        // titles: 0 Contains, 1 Begins With, 2 Ends With, 3 Whole Word. The clamp keeps the type
        // within 0 to 3, so a row of -1 reads as Contains.
        options.type = std::clamp<int32_t>(SelectedIndex(*bar, 1), 0, 3);
    }
    return options;
}

void DocumentViewController::registerForSearchBarNotifications()
{
    // showSearchBar calls this each time it opens a bar. The flag keeps the handlers to one set; a
    // second set would run each command twice, and one tap on Replace would replace two matches.
    if (m_searchObserved)
        return;
    m_searchObserved = true;
    NotificationCenter& center = NotificationCenter::Default();
    // The address of the flag serves as the observer's identity.
    // deRegisterForSearchBarNotifications passes the same address, so one call there covers all
    // the handlers added here. The handlers capture this as a plain pointer and must be gone
    // before the controller is.
    const void* observer = &m_searchObserved;
    auto observe = [&](const String& name, void (DocumentViewController::*action)()) {
        center.AddObserver(observer, &name, nullptr, [this, action](const Notification&) { (this->*action)(); });
    };
    observe(SearchBarView::kBeginSearch(), &DocumentViewController::startSearch);
    observe(SearchBarView::kSearchNext(), &DocumentViewController::searchNext);
    observe(SearchBarView::kSearchPrevious(), &DocumentViewController::searchPrevious);
    observe(SearchBarView::kReplaceNext(), &DocumentViewController::searchReplaceNext);
    observe(SearchBarView::kReplaceAll(), &DocumentViewController::searchReplaceAll);
    observe(SearchBarView::kSearchFilterChanged(), &DocumentViewController::searchFilterChanged);
    observe(SearchBarView::kFinishedSearching(), &DocumentViewController::searchFinished);
    observe(SearchBarView::kRemove(), &DocumentViewController::searchRemove);
}

void DocumentViewController::deRegisterForSearchBarNotifications()
{
    if (!m_searchObserved)
        return;
    m_searchObserved = false;
    NotificationCenter::Default().RemoveObserver(&m_searchObserved);
}

void DocumentViewController::search()
{
    // Acts as a toggle: an open bar is asked to close, otherwise a new one is built.
    showSearchBar(!searchBar());
}

void DocumentViewController::searchForText(const std::u16string&)
{
    search();
}

// Returns true when a bar was open and has been asked to close, false when there was none, so a
// caller can tell whether the command had anything to act on.
bool DocumentViewController::editorCloseFindBar()
{
    if (!searchBar())
        return false;
    showSearchBar(false);
    return true;
}

void DocumentViewController::showSearchBar(bool show)
{
    UIView* root = viewIfLoaded();
    if (!show) {
        // Hiding just takes the focus from the bar. The view itself is taken down in searchRemove,
        // which runs on the bar's kRemove notice, so the bar may still be in place when this
        // returns.
        if (SearchBarView* bar = searchBar())
            bar->loseFocus();
        return;
    }
    if (!root || !pageView())
        return;
    // On the pad an open popover is dismissed and its controller cleaned up before the bar comes,
    // without animation.
    if (isPad() && popOverController) {
        popOverController->dismissPopoverAnimated(false);
        cleanupPopoverController();
    }
    if (searchBar())
        return;
    registerForSearchBarNotifications();
    const GraphicsRect app = getAppRect();
    Ref<SearchBarView> bar = SearchBarView::initWithFrame(app);
    bar->setReadOnly(isLogicallyReadOnly());
    bar->setViewOnly(viewOnly);
    bar->setSearchBarViewFrameWithinParentFrame(app, m_keyboardHeight);
    bar->setTag(kSearchBarTag);
    Ref<Dictionary> filters = Dictionary::Create();
    // The keys "0" and "1" are the section numbers that searchOptions reads back, and the order of
    // the titles in each section gives the option values.
    filters->Set(u"0",
        SearchFilterObject::Create(
            FindBarText(u"Case Sensitivity"), { FindBarText(u"Case insensitive"), FindBarText(u"Case sensitive") }));
    filters->Set(u"1",
        SearchFilterObject::Create(FindBarText(u"Search Type"),
            { FindBarText(u"Contains"), FindBarText(u"Begins With"), FindBarText(u"Ends With"),
                FindBarText(u"Whole Word") }));
    bar->setSearchFilterSections(2, filters);
    // searchBar() needs both this member and a superview, so the assignment and addSubview must
    // come before repositionSearchBar, which would otherwise find no bar and return.
    m_searchBar = bar.get();
    root->addSubview(*bar);
    repositionSearchBar();
    // Return in the find field goes to the next match; the field keeps
    // the focus for the next Return. Escape in a field of the bar ends its
    // editing: once no field of the bar has the focus and no options panel
    // is up, the bar goes. A Return, a move to the other field or an
    // options choice keeps it.
    bar->setDesktopKeys(
        this,
        [this] {
            if (!searchBar())
                return;
            // The first Return has no current match and searches from the top; later ones step on
            // from the match. After a search without a hit the match is null again, so the next
            // Return makes a fresh search.
            if (!m_searchMatch)
                startSearch();
            else
                searchNext();
        },
        nullptr, [this] { showSearchBar(false); });
    bar->setFocus();
    UINavigationController* navigation = navigationController();
    // When this controller has no navigation controller of its own, the bar is given that of the
    // parent controller, if there is one.
    if (!navigation && parentViewController())
        navigation = parentViewController()->navigationController();
    bar->setNavController(navigation);
}

void DocumentViewController::repositionSearchBar()
{
    SearchBarView* bar = searchBar();
    UIView* root = viewIfLoaded();
    if (!bar || !root)
        return;
    const GraphicsRect frame = root->frame();
    UIView::animateWithDuration(
        0.25, 0,
        [&] {
            bar->setSearchBarViewFrameWithinParentFrame({ 0, 0, frame.width, frame.height }, m_keyboardHeight);
        },
        nullptr);
}

// The one place where the current results and match change. The members and the bar's two cookies
// are set together so that they agree; two nulls mean no search is under way. Without a bar the
// members alone are set.
void DocumentViewController::setSearchState(RefPtr<Object> list, RefPtr<Object> match)
{
    m_searchList = std::move(list);
    m_searchMatch = std::move(match);
    if (SearchBarView* bar = searchBar()) {
        // Read from the members, since the parameters were moved from above. The members hold the
        // references behind the pointers given to the bar.
        bar->cookie2 = m_searchList.get();
        bar->cookie = m_searchMatch.get();
    }
}

// Searches the whole text anew and selects the first match that passes the options, counted from
// the start of the document and not from the caret. Empty text or no valid match clears the search
// state and leaves the page's selection as it is.
void DocumentViewController::startSearch()
{
    SearchBarView* bar = searchBar();
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    if (!bar || !document)
        return;
    const std::u16string text = bar->searchString();
    RefPtr<DocSearchResults> results = text.empty() ? nullptr : document->Search(String::Create(text).get());
    RefPtr<DocSearchResult> first;
    if (results && results->GetResultCount() > 0)
        first = DocumentSearchFilter::GetValidResult(
            *document, *results, results->GetDocResultAt(0), text, searchOptions());
    if (!first) {
        setSearchState(nullptr, nullptr);
        return;
    }
    setSearchState(results, first);
    ViewSearchResult(first.get());
}

// Steps through the stored results without searching again. Filtered-out results are skipped by
// GetValidResult or its backward twin, starting at the neighbour of the current match. The current
// match must belong to the stored list, as its index means nothing in another one.
void DocumentViewController::stepSearch(bool forward)
{
    SearchBarView* bar = searchBar();
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    auto* results = dynamic_cast<DocSearchResults*>(m_searchList.get());
    auto* current = dynamic_cast<DocSearchResult*>(m_searchMatch.get());
    if (!bar || !document || !results || !current || current->m_pSearchResults != results)
        return;
    const std::u16string text = bar->searchString();
    const uint32_t count = results->GetResultCount();
    RefPtr<DocSearchResult> found;
    // With 3 results and the current one at index 2, 2 + 1 < 3 fails, nothing is found and the
    // search starts over. The index is unsigned, so the backward branch tests for more than 0
    // before it subtracts 1.
    if (forward && current->m_uiIndex + 1 < count)
        found = DocumentSearchFilter::GetValidResult(
            *document, *results, results->GetDocResultAt(current->m_uiIndex + 1), text, searchOptions());
    else if (!forward && current->m_uiIndex > 0)
        found = DocumentSearchFilter::GetValidResultBackward(
            *document, *results, results->GetDocResultAt(current->m_uiIndex - 1), text, searchOptions());
    if (!found) {
        // Past either end: the search starts over from the first match.
        startSearch();
        return;
    }
    setSearchState(m_searchList, found);
    ViewSearchResult(found.get());
}

void DocumentViewController::searchNext()
{
    stepSearch(true);
}

void DocumentViewController::searchPrevious()
{
    stepSearch(false);
}

void DocumentViewController::searchFilterChanged()
{
    // A new option can rule out the current match, so the search begins again from the top rather
    // than stepping on.
    startSearch();
}

void DocumentViewController::searchFinished()
{
    // During searchRemove the state has already been cleared, so a finish notice arriving then is
    // ignored.
    if (!m_bRemovingSearchBar)
        setSearchState(nullptr, nullptr);
}

void DocumentViewController::searchRemove()
{
    if (m_bRemovingSearchBar)
        return;
    // The flag stops a second kRemove, posted while the view is being taken down, from entering
    // here again.
    m_bRemovingSearchBar = true;
    // Holds the bar until this method ends, although both the superview and the member let go of
    // it below. Without a bar an empty view takes its place, since a Ref needs an object.
    Ref<UIView> keep = m_searchBar ? Ref<UIView>(*m_searchBar) : Ref<UIView>(*UIView::Create());
    // Must come before removeFromSuperview: once the bar has no superview, searchBar() gives null
    // and its cookies would keep pointing at the old results.
    setSearchState(nullptr, nullptr);
    keep->removeFromSuperview();
    m_searchBar = nullptr;
    m_bRemovingSearchBar = false;
    // The keys go to the document again, the match still selected.
    if (CoreTextScrollView* page = pageView(); page && page->window() && !page->isFirstResponder())
        page->becomeFirstResponder();
}

// Selects the match in the page view and scrolls it clear of the find bar. It changes neither the
// search state nor the text.
void DocumentViewController::ViewSearchResult(OfficeSearchResult* match)
{
    auto* result = dynamic_cast<DocSearchResult*>(match);
    CoreTextScrollView* page = pageView();
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    if (!result || !page || !document || !document->GetDocumentContent())
        return;
    uint32_t start = 0, end = 0;
    DocumentSearchFilter::MatchOffsets(*document, *result, start, end);
    // Never past the final mark, even for a match kept over an edit.
    const uint32_t last = document->GetGlyphLength() > 0 ? document->GetGlyphLength() - 1 : 0;
    // The start is limited first because std::clamp needs its lower bound no greater than its
    // upper one. In a text of 10 glyphs last is 9, so a match at 12 to 15 becomes 9 to 9, an empty
    // range at the final mark.
    start = std::min(start, last);
    end = std::clamp(end, start, last);
    Ref<DocumentRange> range = DocumentRange::Create(document->GetDocumentContent(), int32_t(start), int32_t(end));
    page->selectRange(*range);
    // 20 units of room, plus the height and outer margin of the bar while it is open, so that the
    // match is not scrolled to a place beneath it.
    double margin = 20;
    if (SearchBarView* bar = searchBar())
        margin += bar->frame().height + bar->getSearchBarExteriorMargin().y;
    page->scrollCaretIntoView(true, true, true, margin);
}

// Shared by Replace and Replace All. Returns how many ranges were replaced; 0 covers a missing
// page or document, an empty list and a range that fails the bounds test. The offsets must belong
// to the text as it stands on entry.
uint32_t DocumentViewController::replaceSearchRanges(
    const std::vector<std::pair<uint32_t, uint32_t>>& ranges, const std::u16string& replacement)
{
    CoreTextScrollView* page = pageView();
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    if (!page || !document || !document->GetDocumentContent() || ranges.empty())
        return 0;
    // One undo step for the whole command.
    page->SetUndoBoundary();
    uint32_t replaced = 0;
    DocumentInfo* info = page->documentInfo();
    if (ranges.size() == 1 || !info) {
        const int64_t from = ranges.front().first, to = ranges.front().second;
        // The range must hold at least one glyph and end before the text's last one, the final
        // mark. With 10 glyphs, 8 to 9 is accepted while 9 to 10 is refused.
        if (from < to && to < int64_t(document->GetGlyphLength())) {
            Ref<DocumentRange> range
                = DocumentRange::Create(document->GetDocumentContent(), int32_t(from), int32_t(to));
            page->ReplaceTextInRange(*range, replacement);
            replaced = 1;
        }
    } else {
        // Many at once: the engine's edits one after another, the layout
        // made again once from the first of them (a relayout a match would
        // make Replace All of a common word take minutes).
        replaced = DocumentSearchFilter::ReplaceRanges(*document, ranges, replacement);
        if (replaced) {
            // The caret goes to where the first range began, held inside the text because the
            // replacements may have changed its length.
            const int64_t at = std::min<int64_t>(ranges.front().first, document->GetGlyphLength() - 1);
            Ref<DocumentRange> caret = DocumentRange::Create(document->GetDocumentContent(), int32_t(at), int32_t(at));
            info->SetSelectionRange(*caret);
            info->invalidateLayoutFrom(0);
            page->InvalidateAllPages();
        }
    }
    // Closes the step opened above, so that typing after the command does not join it and get
    // undone along with it.
    page->SetUndoBoundary();
    page->relayoutVisiblePages();
    selectionChanged();
    page->CollapseSelectionRange();
    page->relayoutVisiblePages();
    notifyDocumentChanged(0);
    return replaced;
}

// Replaces one match and moves on to the next. It searches afresh instead of using the stored
// results, because the text may have been edited since they were made. When no match lies at or
// after the caret it does nothing; it does not wrap round.
void DocumentViewController::searchReplaceNext()
{
    SearchBarView* bar = searchBar();
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    CoreTextScrollView* page = pageView();
    if (!bar || !document || !page || !page->documentInfo() || isLogicallyReadOnly())
        return;
    const std::u16string text = bar->searchString();
    const std::u16string replacement = bar->replaceString();
    RefPtr<DocSearchResults> results = text.empty() ? nullptr : document->Search(String::Create(text).get());
    if (!results || results->GetResultCount() == 0)
        return;
    // The selected match, with the caret at its end, still qualifies.
    const int64_t caret = page->documentInfo()->insertionPoint().GetGlyphOffset();
    // For "cat" selected at 10 to 13 the caret is at 13 and from is 10, so the selected match
    // itself is taken. Near the start of the text the result can be negative (caret 0 gives -3),
    // hence the signed 64-bit arithmetic.
    const int64_t from = caret - int64_t(text.size());
    RefPtr<DocSearchResult> target;
    for (RefPtr<DocSearchResult> r
         = DocumentSearchFilter::GetValidResult(*document, *results, results->GetDocResultAt(0), text, searchOptions());
         r; r = DocumentSearchFilter::GetValidResult(
                *document, *results, results->GetDocResultAt(r->m_uiIndex + 1), text, searchOptions())) {
        uint32_t start = 0, end = 0;
        DocumentSearchFilter::MatchOffsets(*document, *r, start, end);
        if (int64_t(start) >= from) {
            target = r;
            break;
        }
    }
    if (!target)
        return;
    uint32_t start = 0, end = 0;
    DocumentSearchFilter::MatchOffsets(*document, *target, start, end);
    if (!replaceSearchRanges({ { start, end } }, replacement))
        return;
    // The shown match becomes the current one, found in the changed text:
    // the first valid match after the replacement, else the first of all.
    const uint32_t after = start + uint32_t(replacement.size());
    // The edit moved the offsets behind it, so the old results no longer fit the text and a new
    // search is made.
    RefPtr<DocSearchResults> fresh = document->Search(String::Create(text).get());
    RefPtr<DocSearchResult> next;
    if (fresh) {
        for (uint32_t i = 0; i < fresh->GetResultCount() && !next; ++i) {
            uint32_t s = 0, e = 0;
            DocumentSearchFilter::MatchOffsets(*document, *fresh->GetDocResultAt(i), s, e);
            if (s >= after)
                next = DocumentSearchFilter::GetValidResult(
                    *document, *fresh, fresh->GetDocResultAt(i), text, searchOptions());
        }
    }
    if (!next) {
        startSearch();
        return;
    }
    setSearchState(fresh, next);
    ViewSearchResult(next.get());
}

void DocumentViewController::searchReplaceAll()
{
    SearchBarView* bar = searchBar();
    Document1* document = sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr;
    if (!bar || !document || !pageView() || isLogicallyReadOnly())
        return;
    const std::u16string text = bar->searchString();
    RefPtr<DocSearchResults> results = text.empty() ? nullptr : document->Search(String::Create(text).get());
    if (!results)
        return;
    // All ranges are collected, with the options applied, before the first edit, so text brought
    // in by a replacement is not searched in turn.
    const DocumentSearchFilter::Ranges ranges
        = DocumentSearchFilter::ValidRanges(*document, *results, text, searchOptions());
    if (ranges.empty())
        return;
    // Cleared before the edit because the stored matches describe the text that is about to
    // change.
    setSearchState(nullptr, nullptr);
    const uint32_t count = replaceSearchRanges(ranges, bar->replaceString());
    m_lastReplaceAllCount = count;
    std::u16string message = FindBarText(u"Replaced {0} items");
    const std::string digits = std::to_string(count);
    // The digits are plain ASCII, so copying each char into a char16_t gives the right UTF-16
    // text.
    const std::u16string number(digits.begin(), digits.end());
    // Three characters, the length of "{0}", give way to the count: "Replaced 12 items". A
    // translation without the mark is shown unchanged.
    if (const size_t at = message.find(u"{0}"); at != std::u16string::npos)
        message.replace(at, 3, number);
    const std::string ok = String::Create(FindBarText(u"OK"))->UTF8();
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
        String::Create(FindBarText(u"Done"))->UTF8(), String::Create(message)->UTF8(), this, &ok, {});
    presentAlert(*alert);
}

} // namespace kelmo

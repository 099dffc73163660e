// The sheet editor's search bar (tag 20006) and what its notifications
// reach on the grid's screen, the sort panel's presentation, the freeze
// and print commands, and the links the grid's screen leaves to the base.

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/SheetEditor/WorksheetTabs.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Printing/SheetPrinting.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/SortRegionViewController.h"
#include "Engine/Spreadsheet/SpreadsheetHyperlink.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UISegmentedControl.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>

namespace kelmo {

namespace {

// A key with no entry in the table is shown as it stands, which still reads well because the keys
// are the English wording.
std::u16string BarText(std::u16string_view key)
{
    RefPtr<String> text = Bundle::LocalizedString(key, u"Quv_Localizable");
    return text ? std::u16string(text->View()) : std::u16string(key);
}

// A section without a filter counts as its first choice, so an unfilled bar searches case
// insensitively, for text contained anywhere, in values and formulas.
int32_t SelectedIndex(SearchBarView& bar, long section)
{
    SearchFilterObject* filter = bar.searchTypeViewController().filter(section);
    return filter ? filter->selectedIndex : 0;
}

// The grid as the print renderer asks for a printable view: the
// workbook's pages as kelmo convert prints them (SheetPagePlan), planned
// when first asked for and kept until the print ends, each page's paper
// scaled into the area the printer gives it.
class SheetGridPrintView final : public UIView, public OfficeDocumentPrintingProtocol {
public:
    // The view keeps a counted reference to the grid, so the grid lives at least as long as a
    // print that still draws from it.
    static Ref<SheetGridPrintView> Create(GridView& grid) { return adoptRef(new SheetGridPrintView(grid)); }
    GridView* grid() const { return m_grid.get(); }
    // A new print plans anew: the sheet may have changed since the last.
    void startPrint(std::u16string fileName)
    {
        // The plan takes the file name when it is built, so the old one has to go before a new
        // name can have any effect.
        forgetPlan();
        m_fileName = std::move(fileName);
    }
    void forgetPlan()
    {
        // The plan is told to finish before it is destroyed. Clearing m_planned as well is what
        // lets the next plan() build again, including after a failure.
        if (m_plan)
            m_plan->finish();
        m_plan.reset();
        m_planned = false;
    }
    // The height offered is ignored, because each page's size comes from the plan's own paper.
    void SetPageHeight(double) override { }
    void prepareForPrintRendering(GraphicsRect) override
    {
        m_printing = true;
        plan();
    }
    int64_t numberOfPrintPages() override
    {
        SheetPagePlan* pages = plan();
        return pages ? int64_t(pages->pageCount()) : 0;
    }
    GraphicsSize GetPageSize(int64_t index) override
    {
        SheetPagePlan* pages = plan();
        if (!pages || index < 0)
            return {};
        const GraphicsRect paper = pages->paper(size_t(index));
        // The paper is measured in points, 72 to the inch, and is reported in inches: 612 by 792
        // becomes 8.5 by 11.
        return { paper.width / 72, paper.height / 72 };
    }
    void prepareForPrintPage(int64_t, GraphicsRect) override { }
    void drawPage(int64_t index, GraphicsRect rect, GraphicsContext& context) override
    {
        SheetPagePlan* pages = plan();
        if (!pages || index < 0 || size_t(index) >= pages->pageCount())
            return;
        // The page as its paper holds it where the printer reaches its
        // margins (the context is the paper's, from its top left; the
        // renderer turns the paper for a page the other way round); else
        // the paper scaled into what the printer reaches.
        const GraphicsRect paper = pages->paper(size_t(index));
        const GraphicsRect cells = pages->printable(size_t(index));
        // Written as a negated test so that NaN is turned away along with zero and negative sizes;
        // the divisions below need both paper sides above zero.
        if (!(paper.width > 0) || !(paper.height > 0) || !(rect.width > 0) || !(rect.height > 0))
            return;
        // Half a point of tolerance on each side, so that rounding does not shrink a page that
        // really fits. Cells starting at 36 still fit an area starting at 36.3, since 36.5 is not
        // less than 36.3.
        constexpr double slack = 0.5;
        const bool fits = cells.x + slack >= rect.x && cells.y + slack >= rect.y
            && cells.x + cells.width <= rect.x + rect.width + slack
            && cells.y + cells.height <= rect.y + rect.height + slack;
        // A page that fits is drawn at full size; otherwise the tighter side decides, and paper is
        // not enlarged. Paper of 612 by 792 in an area of 576 by 756 gives 0.941 and 0.955, so
        // 0.941 is used for both directions and the proportions hold.
        const double scale = fits ? 1 : std::min({ 1.0, rect.width / paper.width, rect.height / paper.height });
        if (!std::isfinite(scale) || !(scale > 0))
            return;
        context.SaveState();
        // Only a scaled page is moved to the printer's area. One that fits is drawn from the
        // paper's corner and already carries its margins, so moving it would add them twice. The
        // move precedes the scaling so that the offset itself is not scaled.
        if (!fits)
            context.TranslateCTM(rect.x, rect.y);
        context.ScaleCTM(scale, scale);
        // The clip is set after scaling and so is given in the paper's own measure. The restore
        // below removes it together with the move and the scale, so the next page starts with a
        // clean context.
        context.ClipToRect({ 0, 0, paper.width, paper.height });
        pages->drawPage(size_t(index), context);
        context.RestoreState();
    }
    void finishPrintRendering() override
    {
        // The plan is dropped with the print, which releases what it holds and makes a later print
        // plan from the workbook as it is then.
        m_printing = false;
        forgetPlan();
    }
    bool isPrinting() const override { return m_printing; }
    int32_t pageContentHeight() const override { return 0; }
    // Why the workbook cannot be planned (more pages than a print makes),
    // or empty.
    const std::string& planFailure()
    {
        // Planning is what finds the failure, so it is forced here before the text is read. The
        // result refers to the member and changes when a later plan is made.
        plan();
        return m_failure;
    }

private:
    explicit SheetGridPrintView(GridView& grid) : UIView(GraphicsRect {}), m_grid(grid) { }
    SheetPagePlan* plan()
    {
        if (m_planned)
            return m_plan.get();
        // Marked before the attempt, so a plan that fails is not tried again for every page count,
        // size and draw; they all get null until forgetPlan. A missing workbook also gives null,
        // but with no failure text.
        m_planned = true;
        m_failure.clear();
        GridController* controller = m_grid->gridController();
        if (!controller || !controller->workbook())
            return nullptr;
        try {
            m_plan = std::make_unique<SheetPagePlan>(*controller->workbook(), *m_grid, m_fileName);
        } catch (const PrintFailure& failure) {
            m_failure = failure.message;
        }
        return m_plan.get();
    }
    Ref<GridView> m_grid;
    std::u16string m_fileName;
    std::unique_ptr<SheetPagePlan> m_plan;
    bool m_planned = false;
    bool m_printing = false;
    std::string m_failure;
};

} // namespace

UIView* WorkSheetEditorViewController::printableObject()
{
    GridView* grid = worksheetView();
    if (!grid)
        return nullptr;
    auto* shown = dynamic_cast<SheetGridPrintView*>(m_printView.get());
    // The view is kept from print to print and replaced only when the editor shows a different
    // grid. m_printView owns it, so the pointer returned is good only until that happens.
    if (!shown || shown->grid() != grid) {
        Ref<SheetGridPrintView> view = SheetGridPrintView::Create(*grid);
        shown = view.get();
        m_printView = view;
    }
    // A page header's &F: the file's own name, as it is now.
    std::u16string file;
    if (sheet && sheet->filename) {
        const std::u16string_view path = sheet->filename->View();
        // Keeps what follows the last slash: "Docs/a.xls" has its slash at 4, so the name starts
        // at 5 and is "a.xls". With no slash, npos plus one wraps to 0 and the whole text is kept.
        file = std::u16string(path.substr(path.find_last_of(u'/') + 1));
    }
    shown->startPrint(std::move(file));
    return m_printView.get();
}

// Looks only at the command, so it must list the same cases as runSearchCommand, which checks
// whether the editor can act.
bool WorkSheetEditorViewController::searchCommandAvailable(SheetCommand command)
{
    switch (command) {
    case SheetCommand::kSearch:
    case SheetCommand::kSort:
    case SheetCommand::kFreezePanes:
        return true;
    default:
        return false;
    }
}

void WorkSheetEditorViewController::runSearchCommand(SheetCommand command)
{
    // A locked editor is not turned away here: searching is still allowed, and sort makes that
    // check itself.
    if (!m_sheetScreen || !takesInput())
        return;
    switch (command) {
    case SheetCommand::kSearch:
        search();
        break;
    case SheetCommand::kSort:
        sort();
        break;
    case SheetCommand::kFreezePanes:
        freezePanes();
        break;
    default:
        break;
    }
}

// ---- The search bar ----

SearchBarView* WorkSheetEditorViewController::searchBar() const
{
    // A bar counts only while it is in a view, so one already removed but still referenced gives
    // null. The static cast relies on m_searchBar being filled with nothing but a SearchBarView,
    // as showSearchBar does.
    return m_searchBar && m_searchBar->superview() ? static_cast<SearchBarView*>(m_searchBar.get()) : nullptr;
}

std::optional<WorkSheetViewController::SearchRequest> WorkSheetEditorViewController::searchRequest() const
{
    SearchBarView* bar = searchBar();
    if (!bar)
        return std::nullopt;
    WorkSheetViewController::SearchRequest request;
    request.text = bar->searchString();
    request.replacement = bar->replaceString();
    // The indexes follow the order of the choices given in showSearchBar, so reordering a list
    // there changes the meaning here. "Ends With" is third in section 1 and gives typeIndex 2. The
    // clamps keep the values within the four types and the three locations.
    request.caseSensitive = SelectedIndex(*bar, 0) == 1;
    request.typeIndex = std::clamp<int32_t>(SelectedIndex(*bar, 1), 0, 3);
    request.locationIndex = std::clamp<int32_t>(SelectedIndex(*bar, 2), 0, 2);
    return request;
}

void WorkSheetEditorViewController::registerForSearchBarNotifications()
{
    if (m_searchObserved)
        return;
    m_searchObserved = true;
    NotificationCenter& center = NotificationCenter::Default();
    // The flag's address identifies this editor to the notification center. Removal must pass the
    // same address, so both methods use the member itself.
    const void* observer = &m_searchObserved;
    auto observe = [&](const String& name, auto action) {
        center.AddObserver(observer, &name, nullptr, [this, action](const Notification&) {
            // Keeps the editor alive through the action, and the screen is held the same way. No
            // sender is named when observing, so the test for a bar in view stops an editor
            // without one from acting on a notification.
            Ref<WorkSheetEditorViewController> protect(*this);
            RefPtr<WorkSheetViewController> screen = m_sheetScreen;
            if (screen && !hasLeftScreen() && searchBar())
                action(*screen);
        });
    };
    observe(SearchBarView::kBeginSearch(), [](WorkSheetViewController& s) { s.searchDone(); });
    observe(SearchBarView::kSearchNext(), [](WorkSheetViewController& s) { s.searchNext(); });
    observe(SearchBarView::kSearchPrevious(), [](WorkSheetViewController& s) { s.searchPrevious(); });
    // The lock is checked when the button is pressed, because it can change while the bar is up.
    // The two replace actions write to cells; the searches do not ask.
    observe(SearchBarView::kReplaceNext(), [this](WorkSheetViewController& s) {
        if (!editingLocked())
            s.searchReplaceNext();
    });
    observe(SearchBarView::kReplaceAll(), [this](WorkSheetViewController& s) {
        if (!editingLocked())
            s.searchReplaceAll();
    });
    observe(SearchBarView::kSearchFilterChanged(), [](WorkSheetViewController& s) { s.searchFilterChanged(); });
    // Registered without the wrapper above because the bar may have left its superview by then, in
    // which case searchBar() is null and the removal would be skipped. searchRemove makes its own
    // checks.
    center.AddObserver(observer, &SearchBarView::kRemove(), nullptr, [this](const Notification&) {
        Ref<WorkSheetEditorViewController> protect(*this);
        searchRemove();
    });
}

void WorkSheetEditorViewController::deRegisterForSearchBarNotifications()
{
    if (!m_searchObserved)
        return;
    // Clearing the flag lets a later bar register again. The observers hold the editor as a raw
    // pointer, so this has to run before the editor is destroyed; searchRemove does not do it, and
    // they stay in place from one bar to the next.
    m_searchObserved = false;
    // The seven above and the bar's "finished searching", never observed.
    NotificationCenter& center = NotificationCenter::Default();
    for (const String* name :
        { &SearchBarView::kBeginSearch(), &SearchBarView::kSearchNext(), &SearchBarView::kSearchPrevious(),
            &SearchBarView::kRemove(), &SearchBarView::kReplaceNext(), &SearchBarView::kReplaceAll(),
            &SearchBarView::kSearchFilterChanged(), &SearchBarView::kFinishedSearching() })
        center.RemoveObserver(&m_searchObserved, name, nullptr);
}

void WorkSheetEditorViewController::search()
{
    showSearchBar(true);
}

// Returns whether a bar was there to close, so that the caller can tell a used request from one it
// may handle otherwise.
bool WorkSheetEditorViewController::editorCloseFindBar()
{
    if (!searchBar())
        return false;
    showSearchBar(false);
    return true;
}

void WorkSheetEditorViewController::showSearchBar(bool show)
{
    UIView* root = viewIfLoaded();
    // Hiding takes only the focus from the bar. The view itself is taken out in searchRemove,
    // which is reached through the bar's kRemove notification.
    if (!show) {
        m_isSearchClicked = false;
        if (SearchBarView* bar = searchBar())
            bar->loseFocus();
        return;
    }
    if (!root || !m_sheetScreen)
        return;
    if (isPad())
        dismissExistingPopovers();
    // Set even if the bar is already up, so that the next appearance of the keyboard places the
    // bar again through searchKeyboardDidAppear.
    m_isSearchClicked = true;
    if (searchBar())
        return;
    registerForSearchBarNotifications();
    const GraphicsRect frame = root->frame();
    GridView* grid = worksheetView();
    const double keyboard = grid ? grid->keyboardHeight() : 0;
    Ref<SearchBarView> bar = SearchBarView::initWithFrame(frame);
    // Only the root's width and height are used. The bar is its subview, so it is laid out from 0,
    // 0 and not from where the root lies in its own parent.
    bar->setSearchBarViewFrameWithinParentFrame({ 0, 0, frame.width, frame.height }, keyboard);
    bar->setTag(WorkSheetViewController::kSearchBarTag);
    bar->setReadOnly(readOnly);
    bar->setViewOnly(viewOnly);
    Ref<Dictionary> filters = Dictionary::Create();
    // The keys "0", "1" and "2" are the section numbers searchRequest reads, and the order within
    // each list is the index it gets back.
    filters->Set(u"0",
        SearchFilterObject::Create(
            BarText(u"Case Sensitivity"), { BarText(u"Case insensitive"), BarText(u"Case sensitive") }));
    filters->Set(u"1",
        SearchFilterObject::Create(BarText(u"Search Type"),
            { BarText(u"Contains"), BarText(u"Begins With"), BarText(u"Ends With"), BarText(u"Whole Word") }));
    filters->Set(u"2",
        SearchFilterObject::Create(BarText(u"Search Location"),
            { BarText(u"Value and Formula"), BarText(u"Value only"), BarText(u"Formula only") }));
    // The count must equal the number of sections put in the dictionary above.
    bar->setSearchFilterSections(3, filters);
    UINavigationController* navigation = navigationController();
    // An editor placed inside another controller may have no navigation controller of its own, so
    // the parent's is used.
    if (!navigation && parentViewController())
        navigation = parentViewController()->navigationController();
    bar->setNavController(navigation);
    m_searchBar = bar.get();
    root->addSubview(*bar);
    // This must follow addSubview: repositionSearchBar finds the bar through searchBar(), which
    // ignores one that has no superview.
    if (m_sheetScreen->keyboardVisible())
        repositionSearchBar();
    // Return in the search field is Next (a new search while the typing
    // timer waits, or when Next finds nothing); Escape ends the bar, but
    // an alert taking the keys (Replace All's report) does not.
    bar->setDesktopKeys(
        this,
        [this] {
            SearchBarView* shown = searchBar();
            WorkSheetViewController* screen = m_sheetScreen.get();
            if (!shown || !screen)
                return;
            Ref<WorkSheetViewController> keep(*screen);
            if (shown->searchTimer()) {
                // Stopped before searching at once, so that the waiting timer does not start the
                // same search again a moment later.
                shown->searchTimer()->Invalidate();
                screen->searchDone();
            } else if (!screen->searchNext()) {
                screen->searchDone();
            }
        },
        [this] { return presentedAlert() != nullptr; }, [this] { showSearchBar(false); });
    // Focus comes last, when the bar is in the view and its keys are connected, so the first key
    // pressed is already handled.
    bar->setFocus();
}

void WorkSheetEditorViewController::repositionSearchBar()
{
    SearchBarView* bar = searchBar();
    UIView* root = viewIfLoaded();
    if (!bar || !root)
        return;
    const GraphicsRect frame = root->frame();
    GridView* grid = worksheetView();
    const double keyboard = grid ? grid->keyboardHeight() : 0;
    // The block captures the local frame and keyboard height by reference, so it has to run before
    // this call returns.
    UIView::animateWithDuration(
        0.25, 0,
        [&] {
            bar->setSearchBarViewFrameWithinParentFrame({ 0, 0, frame.width, frame.height }, keyboard);
        },
        nullptr);
}

void WorkSheetEditorViewController::searchKeyboardDidAppear()
{
    if (!m_isSearchClicked)
        return;
    // Only the first keyboard after a request to search moves the bar; later ones find the flag
    // cleared until showSearchBar sets it again.
    m_isSearchClicked = false;
    repositionSearchBar();
}

void WorkSheetEditorViewController::searchRemove()
{
    if (m_bRemovingSearchBar || !m_searchBar)
        return;
    // Guards against re-entry: taking the bar out of its view may cause another kRemove, which
    // would come back here before m_searchBar is cleared. The counted reference keeps the bar
    // alive until its removal has finished.
    m_bRemovingSearchBar = true;
    Ref<UIView> keep(*m_searchBar);
    keep->removeFromSuperview();
    m_searchBar = nullptr;
    m_bRemovingSearchBar = false;
    // The keys go back to the grid, the match still selected.
    if (GridView* grid = worksheetView(); grid && grid->window() && !readOnly && !viewOnly)
        grid->becomeFirstResponder();
}

void WorkSheetEditorViewController::showSearchStatus(const std::u16string& text)
{
    // The bar has no place for it: a toast over the grid.
    if (UIView* root = viewIfLoaded(); root && !text.empty())
        ToastLabel::labelWithTitle(text, *root, rectOfVisibleView()).show();
}

void WorkSheetEditorViewController::showReplaceAllReport(const WorkSheetViewController::ReplaceAllReport& report)
{
    std::u16string message = BarText(u"Replaced {0} items");
    const std::string digits = std::to_string(report.replaced);
    // The mark is three characters long and is replaced by the count, so 12 gives "Replaced 12
    // items". A translation without the mark is shown unchanged. Digits are ASCII, so copying them
    // one by one into UTF-16 is exact.
    if (const size_t at = message.find(u"{0}"); at != std::u16string::npos)
        message.replace(at, 3, std::u16string(digits.begin(), digits.end()));
    if (report.refused > 0) {
        const std::string left = std::to_string(report.refused);
        message += u"\n" + std::u16string(left.begin(), left.end()) + u" "
            + (report.refused == 1 ? u"cell was left: it cannot be changed."
                                   : u"cells were left: they cannot be changed.");
    }
    const std::string ok = String::Create(BarText(u"OK"))->UTF8();
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
        String::Create(BarText(u"Done"))->UTF8(), String::Create(message)->UTF8(), this, &ok, {});
    alert->setTag(kNoticeAlertTag);
    presentAlert(*alert);
}

// ---- Sort ----

void WorkSheetEditorViewController::sort()
{
    GridView* grid = worksheetView();
    if (!grid || !m_sheetScreen || !m_gridController || editingLocked())
        return;
    Ref<SortRegionViewController> panel
        = SortRegionViewController::tableControllerWithStyle(UITableViewStyle::kGrouped);
    panel->setSortRegion(grid->selectedRegion());
    // The screen adjusts the panel's region in place, starting from the raw selection, so the
    // selection must be set first.
    m_sheetScreen->adjustSortRegion(panel->mutableSortRegion());
    panel->setGridController(m_gridController.get());
    panel->setSheetScreen(m_sheetScreen.get());
    panel->setExitPageTarget(this);
    panel->setExitPageAction([](Object* target, SortRegionViewController&) {
        if (auto* editor = dynamic_cast<WorkSheetEditorViewController*>(target))
            editor->sortDone();
    });
    // The earlier panel is detached before it is replaced. Otherwise its late exit would run
    // sortDone, which clears m_sortPanel and would drop the reference to the new panel.
    if (m_sortPanel) {
        m_sortPanel->setExitPageTarget(nullptr);
        m_sortPanel->setCancelTarget(nullptr);
    }
    m_sortPanel = panel.get();
    if (!isPad()) {
        UINavigationController* navigation = navigationController();
        if (!navigation)
            return;
        setFullScreenEstate();
        navigation->pushViewController(*panel, true);
        return;
    }
    // Needed only on the pad, where cancelling has to close the popover around the panel; on the
    // phone the panel was pushed and the method has already returned.
    panel->setCancelTarget(this);
    panel->setCancelAction([](Object* target, SortRegionViewController&) {
        if (auto* editor = dynamic_cast<WorkSheetEditorViewController*>(target))
            editor->dismissExistingPopovers();
    });
    dismissExistingPopovers();
    Ref<TintedNavigationController> wrapped = TintedNavigationController::controllerWithRootViewController(*panel);
    Ref<BasePopoverController> popover = UIPopoverController21::popoverWithContentViewController(*wrapped);
    // The panel's full 300 points: at 220 the grouped table leaves the
    // Ascending / Descending control below the popover's edge.
    const GraphicsSize size = panel->contentSizeForViewInPopoverView();
    panel->setContentSizeForViewInPopover(size);
    popover->setPopoverContentSize(size);
    UIView* anchor = formatBarView() ? formatBarView()->viewWithTag(kSortSearchControlTag) : nullptr;
    auto* segments = dynamic_cast<UISegmentedControl*>(anchor);
    setPopover(*popover, int32_t(indexInToolBarForTag(kSortSearchControlTag)), 0);
    // The popover points at segment 0 of the sort and search control. If that control is not on
    // the bar, it points at the middle of the view's top edge.
    if (segments)
        popover->presentPopoverFromRect(rectOfButtonInSegmentedView(*segments, 0), *segments, 1, true);
    else if (UIView* root = viewIfLoaded())
        popover->presentPopoverFromRect({ root->bounds().width / 2, 0, 1, 1 }, *root, 1, true);
}

void WorkSheetEditorViewController::sortDone()
{
    if (isPad())
        dismissExistingPopovers();
    // Cleared only after the popover has been dismissed, so the editor's reference lasts through
    // the dismissal.
    m_sortPanel = nullptr;
    if (GridView* grid = worksheetView())
        grid->redraw();
    enableButtons();
}

// ---- Panes and print ----

void WorkSheetEditorViewController::freezePanes()
{
    // The temporary reference lives until the end of the statement and so holds the screen for the
    // whole call.
    if (m_sheetScreen)
        Ref<WorkSheetViewController>(*m_sheetScreen)->freezePanes();
}

void WorkSheetEditorViewController::print()
{
    // This also starts a fresh plan. The failure test below builds that plan at once, but only if
    // printing goes through the panel, because the route is tested first.
    UIView* view = printableObject();
    // A workbook of more pages than a print makes is said before the panel,
    // which would offer none.
    if (auto* pages = dynamic_cast<SheetGridPrintView*>(view);
        pages && PrintRouteUnderPolicy() == PolicyPrintRoute::kPanel && !pages->planFailure().empty()) {
        const std::string ok = String::Create(BarText(u"OK"))->UTF8();
        std::string message = pages->planFailure() + ".";
        // The failure text is not empty at this point, so there is a first character to
        // capitalise. The cast to unsigned char is required, since toupper is undefined for a
        // negative char.
        message[0] = char(std::toupper(static_cast<unsigned char>(message[0])));
        presentAlert(
            *UIAlertView::alertWithTitle(String::Create(BarText(u"Print"))->UTF8(), message, nullptr, &ok, {}));
        return;
    }
    printView(view);
}

bool WorkSheetEditorViewController::presentPrintInteractionController(UIPrintInteractionController& controller)
{
    UIView* anchor = isPad() && formatBarView() ? formatBarView()->viewWithTag(kPrintControlTag) : nullptr;
    UIView* root = viewIfLoaded();
    // The control on a page of the format bar not shown (or no control):
    // the panel shows on its own.
    bool shown = false;
    // The bar slides, so a control can be in the window and still be out of sight. Its centre is
    // converted to the root's coordinates and must lie within them: with a root 1024 wide, a
    // centre at x 1300 counts as not shown, and the base presents the panel.
    if (anchor && anchor->window() && root) {
        const GraphicsRect b = anchor->bounds();
        const GraphicsPoint centre = anchor->convertPointToView({ b.x + b.width / 2, b.y + b.height / 2 }, root);
        const GraphicsRect area = root->bounds();
        shown = centre.x >= area.x && centre.x < area.x + area.width && centre.y >= area.y
            && centre.y < area.y + area.height;
    }
    if (!shown)
        return AbstractOfficeDocumentViewController::presentPrintInteractionController(controller);
    QuvPrintManager::setShouldAllowPrintProcessing(true);
    const bool presented
        = controller.presentFromRect(anchor->bounds(), *anchor, true, &QuvPrintManager::printCompleted);
    QuvPrintManager::setShouldAllowPrintProcessing(true);
    return presented;
}

// ---- Links ----

bool WorkSheetEditorViewController::isBaseHyperlinkSupported(const SpreadsheetHyperlink& link)
{
    // Naming the class calls the base's version directly; an unqualified call would go to any
    // override in the editor and could lead back to the grid's screen, which is asking.
    return AbstractOfficeDocumentViewController::isHyperlinkSupported(link);
}

void WorkSheetEditorViewController::launchBaseHyperlink(SpreadsheetHyperlink& link)
{
    // Held because following a link can change what is shown and release the link's owner while it
    // is still in use.
    Ref<SpreadsheetHyperlink> keep(link);
    AbstractOfficeDocumentViewController::launchHyperlink(link);
}

bool WorkSheetEditorViewController::showWorksheetForLink(int32_t index)
{
    Workbook* book = workbook();
    // A negative index is turned away before the conversion, which would make -1 into 4294967295.
    // Only a sheet whose visible state is 0 is opened, so a link cannot bring up a hidden one.
    Worksheet* target = book && index >= 0 ? book->FindWorksheetByIndex(uint32_t(index)) : nullptr;
    if (!target || target->GetVisibleState() != 0 || !m_sheetTabs || !m_sheetScreen)
        return false;
    // Shown on either idiom, its tab selected where a strip exists. The bar
    // is left as it stands: emptied first, the switch took it for typing
    // and wrote an empty cell over the one the link was followed from.
    m_sheetTabs->openWorksheet(uint32_t(index));
    m_sheetScreen->handleNameChange();
    // The answer is read back from the controller, so it is true only if the sheet really changed
    // to the one asked for, or was already showing.
    return m_gridController && m_gridController->currentWorksheetIndex() == index;
}

} // namespace kelmo

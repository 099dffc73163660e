/*
 * Runs a spreadsheet editing screen: it builds the bars, the grid and a busy cover, loads a
 * workbook into them, saves it, and routes keys and alerts. A grid host object sits between the
 * grid and the editor, and its hooks forward to the editor through a plain pointer that the
 * editor's destructor clears. The views are built first with no workbook behind them; loading then
 * hands the workbook to the grid controller and fades the grid and bars in. Input is held back
 * until that load has happened, and again while an alert is up or the screen has been left. The
 * end status goes to the owner's callback once.
 */
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Worksheet/FormatCellTabController.h"
#include "App/Classes/SheetEditor/SheetCommandQueue.h"
#include "App/Classes/SheetEditor/WorksheetTabs.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Worksheet/MultipleWorksheetController.h"
#include "App/Classes/UI/Grid/ScrollingTabView.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/SpreadsheetToolbar.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/EditFormulaViewController.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

namespace kelmo {

namespace {

std::string SheetEditorText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The close item's title: the table's "CLOSE_BTN", else "Close" (a key
// the table lacks comes back as itself).
std::string CloseTitle()
{
    const std::string looked = SheetEditorText(u"CLOSE_BTN");
    return looked == "CLOSE_BTN" ? SheetEditorText(u"Close") : looked;
}

// The screen's root view lays the bars out whenever its size changes.
class SheetEditorRootView final : public UIView {
public:
    // Holds the editor by plain pointer because the editor owns this view; a counted reference
    // back would keep both alive.
    SheetEditorRootView(GraphicsRect frame, WorkSheetEditorViewController& editor)
        : UIView(frame),
          m_editor(&editor) { }
    // This can run while the screen is still being built; layoutViews returns early until the
    // scroll view exists.
    void layoutSubviews() override
    {
        if (m_editor)
            m_editor->layoutViews();
    }
    // Called from the editor's destructor, since the view is counted and may outlive the editor.
    // Layout passes after that do nothing.
    void detach() { m_editor = nullptr; }

private:
    WorkSheetEditorViewController* m_editor;
};

} // namespace

// The grid's share of the screen, with the hooks that reach the editor.
class SheetEditorGridHost final : public WorkSheetViewController {
public:
    // The constructor is private, so hosts come from here, on the heap, with adoptRef taking over
    // the first reference.
    static Ref<SheetEditorGridHost> Create(
        WorkSheetEditorViewController& editor, GridController* controller, GridView* grid)
    {
        return adoptRef(new SheetEditorGridHost(editor, controller, grid));
    }
    // After this the hooks still answer without an editor: they do nothing, return an empty, false
    // or null value, or fall back to the base class.
    void detach() { m_editor = nullptr; }

    bool navigationBarHidden() const override { return m_editor && m_editor->fullScreen(); }
    void documentChanged() override
    {
        if (m_editor)
            m_editor->notifyDocumentChanged(0);
    }
    void presentFormulaEditor(EditFormulaViewController& controller) override
    {
        // A formula editor asked for before the load is done, while an alert is up or after the
        // screen was left is dropped silently.
        if (!m_editor || !m_editor->takesInput())
            return;
        // Despite its name this call leaves full screen, so the headers and the navigation bar are
        // back before the formula editor covers the grid.
        m_editor->setFullScreenEstate();
        Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(controller);
        m_editor->presentViewController(*navigation, true);
    }
    // Picks the report from what is given: a name with size 12 sends both, a name with size 0
    // sends the face alone, and a null name with size 14 sends the size alone. An empty optional
    // means there is no editor to ask.
    std::optional<bool> sendFontToHost(const String* name, int32_t size) override
    {
        if (!m_editor)
            return std::nullopt;
        if (name && size > 0)
            return m_editor->sendCellReport(PanelReport::Font(name->UTF8(), size));
        if (name)
            return m_editor->sendCellReport(PanelReport::FontFace(name->UTF8()));
        return m_editor->sendCellReport(PanelReport::FontSize(size));
    }
    std::optional<bool> sendColorToHost(int32_t kind, uint32_t color) override
    {
        if (!m_editor)
            return std::nullopt;
        // Two outcomes: a kind other than kTextColorKind is sent as the cell's fill.
        return m_editor->sendCellReport(
            kind == kTextColorKind ? PanelReport::TextColor(color) : PanelReport::CellFill(color));
    }
    void showMessage(const std::u16string& message) override
    {
        if (!m_editor) {
            WorkSheetViewController::showMessage(message);
            return;
        }
        // The message is recorded here because this path does not go through the base class's
        // showMessage.
        recordMessage(message);
        const std::string ok = SheetEditorText(u"OK");
        // The editor is the delegate, so the dismissed alert lets go of
        // the keys.
        Ref<UIAlertView> alert
            = UIAlertView::alertWithTitle(std::string(), String::Create(message)->UTF8(), m_editor, &ok, {});
        // The same tag marks the alerts without a delegate in presentSheetAlert, so both are
        // treated as plain notices.
        alert->setTag(WorkSheetEditorViewController::kNoticeAlertTag);
        m_editor->presentAlert(*alert);
    }
    void showKeyboard() override
    {
        if (m_editor)
            m_editor->showKeyboard();
    }
    void hideKeyboard() override
    {
        if (m_editor)
            m_editor->hideKeyboard();
    }
    void coordTouched() override
    {
        if (m_editor)
            m_editor->coordTouched();
    }
    void tapped() override
    {
        if (m_editor)
            m_editor->tapped();
    }
    void enableButtons() override
    {
        if (!m_editor)
            return;
        // The buttons are brought up to date before the font toolbar, both from this one hook.
        m_editor->enableButtons();
        m_editor->updateFontToolbar();
    }
    void editFormula() override
    {
        // A locked sheet refuses formula editing here, before the base class starts it.
        if (m_editor && (m_editor->readOnly || m_editor->viewOnly))
            return;
        WorkSheetViewController::editFormula();
    }

    std::u16string clipboardFileName() const override { return m_editor ? m_editor->cellClipboardFileName() : u""; }
    void presentCellSheet(UIAlertView& sheet) override
    {
        if (m_editor)
            m_editor->presentCellSheet(sheet);
        else
            WorkSheetViewController::presentCellSheet(sheet);
    }
    void presentFunctionChooser(GenericChooserViewController& chooser) override
    {
        if (m_editor)
            m_editor->presentFunctionChooser(chooser);
    }
    void closeFunctionChooser(GenericChooserViewController& chooser) override
    {
        if (m_editor)
            m_editor->closeFunctionChooser(chooser);
    }

    // The title belongs in the editor's navigation item, as the editor is the controller that has
    // the navigation controller.
    UINavigationItem* titleNavigationItem() override { return m_editor ? &m_editor->navigationItem() : nullptr; }
    GraphicsSize titleNavigationBarSize() override
    {
        // Without a navigation controller the size is zero by zero, so a caller must cope with an
        // empty bar.
        UINavigationController* navigation = m_editor ? m_editor->navigationController() : nullptr;
        if (!navigation)
            return {};
        const GraphicsRect bar = navigation->navigationBar().bounds();
        return { bar.width, bar.height };
    }
    std::u16string entryName() const override
    {
        // The editor, its sheet and the sheet's name may each be null; the result is then an empty
        // string.
        return m_editor && m_editor->sheet && m_editor->sheet->name ? std::u16string(m_editor->sheet->name->View())
                                                                    : std::u16string();
    }
    bool takesKeys() const override { return m_editor && m_editor->takesInput(); }
    // Search, links and the sheet a link shows (WorkSheetEditorSearch.cpp).
    std::optional<SearchRequest> searchRequest() const override
    {
        return m_editor ? m_editor->searchRequest() : std::nullopt;
    }
    void showSearchStatus(const std::u16string& text) override
    {
        if (m_editor)
            m_editor->showSearchStatus(text);
    }
    void showReplaceAllReport(const ReplaceAllReport& report) override
    {
        if (m_editor)
            m_editor->showReplaceAllReport(report);
    }
    bool isOtherHyperlinkSupported(const SpreadsheetHyperlink& link) const override
    {
        return m_editor && m_editor->isBaseHyperlinkSupported(link);
    }
    void launchOtherHyperlink(SpreadsheetHyperlink& link) override
    {
        if (m_editor)
            m_editor->launchBaseHyperlink(link);
    }
    void keyboardDidAppear() override
    {
        if (m_editor)
            m_editor->searchKeyboardDidAppear();
    }
    bool showWorksheetForLink(int32_t index) override
    {
        // Without an editor the base class answers, unlike most hooks here, which just do nothing.
        return m_editor ? m_editor->showWorksheetForLink(index) : WorkSheetViewController::showWorksheetForLink(index);
    }
    bool titleBarIsLight() override
    {
        UINavigationController* navigation = m_editor ? m_editor->navigationController() : nullptr;
        // Bar style 0 counts as light; with no navigation controller the answer is false.
        return navigation && navigation->navigationBar().barStyle() == 0;
    }
    void titleNavigationItemChanged() override
    {
        // The bar is told to reload because the title item was changed in place.
        if (UINavigationController* navigation = m_editor ? m_editor->navigationController() : nullptr)
            navigation->navigationBar().reloadItems();
    }

private:
    SheetEditorGridHost(WorkSheetEditorViewController& editor, GridController* controller, GridView* grid)
        : WorkSheetViewController(controller, grid),
          m_editor(&editor)
    {
        // Set once at construction, so the grid treats a hardware keyboard as in use from the
        // start.
        setHardwareKeyboardInUse(true);
    }
    // Not owned, and null after detach, so each hook must test it before use.
    WorkSheetEditorViewController* m_editor;
};

WorkSheetEditorViewController::WorkSheetEditorViewController(Setup setup) : m_setup(std::move(setup)) { }

// Cuts the links that lead back here from objects that may live on: notifications, the format
// panel, the tabs, queued commands, the grid host and the root view. A new object that keeps a
// plain pointer to the editor needs its own step here.
WorkSheetEditorViewController::~WorkSheetEditorViewController()
{
    deRegisterForSearchBarNotifications();
    dropFormatPanel(true);
    if (m_sheetTabs)
        m_sheetTabs->stop();
    // The strip's presenter captured this editor as a plain pointer in viewDidLoad, so it must go
    // before the editor does.
    if (auto* strip = dynamic_cast<ScrollingTabView*>(m_tabStrip.get()))
        strip->setAlertPresenter(nullptr);
    dropPendingCommands();
    if (m_sheetScreen)
        static_cast<SheetEditorGridHost&>(*m_sheetScreen).detach();
    // viewIfLoaded is used because asking for the view itself could build one in the middle of
    // destruction.
    if (UIView* root = viewIfLoaded())
        if (auto* own = dynamic_cast<SheetEditorRootView*>(root))
            own->detach();
    // The grid view was given the host in viewDidLoad; clearing it stops a surviving grid from
    // calling a host that is gone.
    if (m_scrollView)
        m_scrollView->worksheetView().setWorksheetViewController(nullptr);
}

bool WorkSheetEditorViewController::isPad() const
{
    // The device kind decides, not the window's width, so the answer stays the same through
    // rotation.
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
}

Workbook* WorkSheetEditorViewController::workbook() const
{
    // Null with no sheet, with no document, or when the document holds no workbook. Callers test
    // the result instead of the sheet's loaded state alone.
    return sheet && sheet->workbook ? sheet->workbook->GetWorkbook() : nullptr;
}

bool WorkSheetEditorViewController::takesInput() const
{
    // The gate for user commands: doLoadSheet must have raised the count, the screen must not have
    // been left, and no alert may be showing.
    return m_loadCount > 0 && !hasLeftScreen() && !presentedAlert();
}

// ---- Views ----

GraphicsRect WorkSheetEditorViewController::getAppRect()
{
    // Only the top edge is replaced; the height stays as the base class worked it out.
    GraphicsRect rect = AbstractOfficeDocumentViewController::getAppRect();
    rect.y = topGuide();
    return rect;
}

void WorkSheetEditorViewController::loadView()
{
    GraphicsRect frame = applicationFrameOrientationAware();
    // The origin is dropped because the root view's frame starts at its own container's corner.
    frame.x = frame.y = 0;
    Ref<SheetEditorRootView> root = adoptRef(new SheetEditorRootView(frame, *this));
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    setView(root.get());
}

void WorkSheetEditorViewController::viewDidLoad()
{
    AbstractOfficeDocumentViewController::viewDidLoad();
    // Paired with the deregistration in the destructor.
    registerForSearchBarNotifications();
    prepareToSetupCloseAndSaveButtons();
    UIView& root = *view();
    root.setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    const GraphicsRect app = getAppRect();
    const bool pad = isPad();
    // A phone gets the toolbar and a pad gets the format bar and, further down, the tab strip.
    // Later code tests these pointers for null instead of asking for the device again.
    if (!pad) {
        m_toolbar = SpreadsheetToolbar::initWithFrame({ 0, 0, app.width, getToolBarHeight(pad) });
        m_toolbar->setBackgroundColor(GraphicsColor { 0.2, 0.2, 0.2, 1 });
        root.addSubview(*m_toolbar);
    } else {
        m_formatBar = UIView::Create({ 0, 0, app.width, getFormatBarHeight(pad) });
        Ref<UIView> placeholder = UIView::Create({ 0, 0, app.width, getFormatBarHeight(pad) });
        placeholder->setTag(kFormatBarPlaceHolderTag);
        placeholder->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
        placeholder->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        m_formatBar->addSubview(*placeholder);
        // The black filler is kept at the back, so controls added to the bar draw over it.
        m_formatBar->sendSubviewToBack(*placeholder);
        root.addSubview(*m_formatBar);
    }
    m_formulaBar = FormulaBar::initWithFrame({ 0, 0, app.width, getFormulaBarHeight(pad) });
    m_formulaBar->setReadOnly(readOnly || viewOnly);
    // The formula bar, tab strip and grid start invisible; doLoadSheet fades them in, so no empty
    // sheet shows while a file loads.
    m_formulaBar->setAlpha(0);
    root.addSubview(*m_formulaBar);
    if (pad) {
        Ref<ScrollingTabView> strip = ScrollingTabView::initWithFrame({ 0, 0, app.width, getTabStripHeight(pad) });
        strip->setTag(kScrollingTabTag);
        strip->setLegacyTintColor(GraphicsColor { 0, 0, 0, 1 });
        strip->setReadOnly(editingLocked());
        strip->setAlpha(0);
        // Captures a plain pointer to the editor, which the destructor has to clear again.
        strip->setAlertPresenter([this](UIAlertView& alert) { presentSheetAlert(alert); });
        root.addSubview(*strip);
        m_tabStrip = strip.get();
    }
    // Must follow the strip's creation. On a phone the strip is null, the cast gives null too, and
    // the tabs object works without a strip.
    m_sheetTabs = WorksheetTabs::Create(*this, dynamic_cast<ScrollingTabView*>(m_tabStrip.get()));
    // The frames given while building are provisional: the bars share the origin 0, 0 until
    // layoutViews places them at the end.
    m_scrollView = WorksheetScrollView::initWithFrame({ 0, 0, app.width, app.height });
    m_scrollView->setTag(kWorksheetScrollViewTag);
    m_scrollView->setReadOnly(readOnly || viewOnly);
    root.addSubview(*m_scrollView);
    // The busy cover spans the whole root and starts hidden. It is kept in m_busy so that
    // layoutViews can resize it.
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame(root.bounds());
    busy->setTag(kActivityScreenViewTag);
    busy->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    busy->setHidden(true);
    m_busy = busy.get();
    root.addSubview(*busy);

    // The controller starts without a workbook, so the grid and its host can be wired now and
    // given the data in doLoadSheet.
    m_gridController = GridController::Create(nullptr);
    GridView& grid = m_scrollView->worksheetView();
    // The host needs both the controller and the grid, and takes them here, so those two must
    // exist first.
    Ref<SheetEditorGridHost> host = SheetEditorGridHost::Create(*this, m_gridController.get(), &grid);
    host->setViewOnly(viewOnly);
    m_sheetScreen = host.get();
    grid.setWorksheetViewController(host.get());
    grid.setAlpha(0);
    m_sheetScreen->setFormulaBarView(m_formulaBar.get());
    m_scrollView->setController(m_gridController.get());
    configureNavigationButtons();
    buildToolbar(pad);
    if (m_toolbar)
        root.bringSubviewToFront(*m_toolbar);
    if (m_formatBar)
        root.bringSubviewToFront(*m_formatBar);
    // Raised last, so the busy cover also lies over the toolbar or format bar that was just
    // brought forward.
    root.bringSubviewToFront(*busy);
    setToolbarRect(app);
    // Needs the formula bar and the scroll view in place, and replaces the provisional frames with
    // the real ones.
    layoutViews();
}

// Works inwards from both edges and gives the grid what is left. For an editable phone screen 480
// high with a top guide of 64, a 44 toolbar and a 30 formula bar: the toolbar starts at 436, the
// formula bar at 64, and the grid runs from 94 for 342.
void WorkSheetEditorViewController::layoutViews()
{
    UIView* root = viewIfLoaded();
    if (!root || !m_scrollView)
        return;
    const bool pad = isPad();
    const GraphicsRect b = root->bounds();
    const double top = topGuide();
    double y = top;
    double bottom = b.height;
    if (m_toolbar) {
        const double h = getToolBarHeight(pad);
        // A view-only phone screen has its toolbar at the top, pushing the rest down; an editable
        // one has it at the bottom, lifting the grid's lower edge.
        if (viewOnly) {
            m_toolbar->setFrame({ 0, top, b.width, h });
            y = top + h;
        } else {
            m_toolbar->setFrame({ 0, b.height - h, b.width, h });
            bottom = b.height - h;
        }
    }
    if (m_formatBar) {
        m_formatBar->setFrame({ 0, y, b.width, getFormatBarHeight(pad) });
        y += getFormatBarHeight(pad);
    }
    m_formulaBar->setFrame({ 0, y, b.width, getFormulaBarHeight(pad) });
    // Asks for the bar's inner layout at once, so its parts fit the new width without waiting for
    // the next layout pass.
    m_formulaBar->layoutSubviews();
    y += getFormulaBarHeight(pad);
    if (m_tabStrip) {
        m_tabStrip->setFrame({ 0, b.height - getTabStripHeight(pad), b.width, getTabStripHeight(pad) });
        // Replaces the bottom edge instead of adding to it, which works because the strip and the
        // phone toolbar are not built together.
        bottom = b.height - getTabStripHeight(pad);
    }
    // On a screen too short for its bars the difference would be negative; the height is then 0.
    const GraphicsRect area { 0, y, b.width, std::max(0.0, bottom - y) };
    // Layout can run often, so the grid is repositioned only when its area really changed.
    if (m_scrollView->frame() != area) {
        m_scrollView->setFrame(area);
        m_scrollView->repositionWorksheetView();
    }
    if (m_busy)
        m_busy->setFrame(b);
}

// Takes the keyboard's height off the rectangle and moves its top so that the bottom edge meets
// the application frame's. With a frame height of 480, a rectangle of 460 and a keyboard of 200,
// the height is 260 and the top 220.
void WorkSheetEditorViewController::setToolbarRect(GraphicsRect rect)
{
    const double keyboard = m_scrollView ? m_scrollView->worksheetView().keyboardHeight() : 0;
    const double h = std::max(0.0, rect.height - keyboard);
    m_toolbarViewRect = { 0, UIScreen::mainScreen().applicationFrame().height - h, rect.width, h };
}

void WorkSheetEditorViewController::configureNavigationButtons()
{
    // A view-only screen gets neither a close nor a keyboard item, so on a phone its left item is
    // null.
    WorkSheetEditorViewController* self = this;
    if (!viewOnly)
        m_closeButton = UIBarButtonItem::itemWithTitle(
            CloseTitle(), UIBarButtonItem::Style::kBordered, [self](UIBarButtonItem&) { self->closeDocument(); });
    // Done and Cancel are only created and kept here, with no action attached.
    m_doneButton = UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemDone);
    m_cancelButton = UIBarButtonItem::itemWithTitle(SheetEditorText(u"Cancel"), UIBarButtonItem::Style::kBordered);
    // A pad shows the substitute item on the left even though the close item has been made.
    setNavigationItemLeftBarButtonItem(isPad() ? substituteLeftBarButtonItem.get() : m_closeButton.get());
    if (!viewOnly) {
        m_showKeyboardButton = UIBarButtonItem::itemWithTitle(
            SheetEditorText(u"Keyboard"), UIBarButtonItem::Style::kPlain, [self](UIBarButtonItem&) {
                // The grid host is looked up when the button is pressed, not when it is made.
                if (self->m_sheetScreen)
                    self->m_sheetScreen->toggleKeyboard();
            });
        setNavigationItemRightBarButtonItem(m_showKeyboardButton.get());
    }
}

// ---- Full screen and rotation ----

void WorkSheetEditorViewController::toggleScreenEstate()
{
    // Leaving goes through setFullScreenEstate, so the header sizes are restored in one place.
    if (m_fullScreen) {
        setFullScreenEstate();
        return;
    }
    // The grid host's navigationBarHidden answers from this flag, so it is set before the bar
    // itself is hidden.
    m_fullScreen = true;
    if (UINavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
    if (GridView* grid = worksheetView()) {
        // Zero sizes make the row and column headers vanish; the values 20 and 30 in
        // setFullScreenEstate bring them back.
        grid->setHeaderRowHeight(0);
        grid->setHeaderColumnWidth(0);
        grid->redraw();
    }
}

// Leaves full screen, and does not enter it. Calling it when not in full screen is allowed and
// just redraws the grid, which is why callers use it without testing the flag.
void WorkSheetEditorViewController::setFullScreenEstate()
{
    if (m_fullScreen) {
        m_fullScreen = false;
        if (GridView* grid = worksheetView()) {
            grid->setHeaderRowHeight(20);
            grid->setHeaderColumnWidth(30);
        }
        if (UINavigationController* navigation = navigationController())
            navigation->setNavigationBarHidden(false, false);
    }
    if (GridView* grid = worksheetView())
        grid->redraw();
}

void WorkSheetEditorViewController::didRotateFromInterfaceOrientation()
{
    if (UIView* root = viewIfLoaded()) {
        // The root keeps its origin and takes only the new size. This comes before layoutViews,
        // which measures from the root's bounds.
        GraphicsRect frame = applicationFrameOrientationAware();
        root->setFrame({ root->frame().x, root->frame().y, frame.width, frame.height });
    }
    layoutViews();
    setToolbarRect(getAppRect());
    // The phone's bar is made again for the new width (an open sub-menu
    // goes with the old items).
    if (m_mainToolbarShown) {
        if (MenuToolbar* bar = menuToolbar())
            bar->hideSubMenu();
        // New items start out without the current state, so enableButtons has to follow.
        setupToolbarItems();
        enableButtons();
    }
    if (m_sheetScreen)
        m_sheetScreen->layoutTitleView();
    if (GridView* grid = worksheetView())
        grid->redraw();
    // A screen presented over this one is not reached by the layout above, so the formula editor
    // and the worksheet list are told separately.
    if (EditFormulaViewController* editor = formulaEditor())
        editor->didRotateFromInterfaceOrientation();
    if (MultipleWorksheetController* list = worksheetList())
        list->didRotateFromInterfaceOrientation();
    formatPanelProfileChanged();
}

// An alert without a delegate is a plain notice and gets the notice tag. One with a delegate keeps
// its own tag and is taken down by a handler once answered.
void WorkSheetEditorViewController::presentSheetAlert(UIAlertView& alert)
{
    if (!alert.delegate()) {
        alert.setTag(kNoticeAlertTag);
    } else {
        // The handler runs before the delegate, so a refusal the delegate
        // shows gets a card of its own.
        RefPtr<WorkSheetEditorViewController> editor(this);
        alert.setHandler([editor](UIAlertView& shown, long) {
            if (editor)
                editor->takeDownAlert(shown);
        });
    }
    presentAlert(alert);
}

MultipleWorksheetController* WorkSheetEditorViewController::worksheetList() const
{
    // The outermost parent does the presenting, so the search climbs there first. The cast gives
    // null when something else, or nothing, is presented.
    const UIViewController* host = this;
    while (host->parentViewController())
        host = host->parentViewController();
    return dynamic_cast<MultipleWorksheetController*>(host->presentedViewController());
}

void WorkSheetEditorViewController::viewWorksheets()
{
    // The last test stops a second list from opening over the first.
    if (!takesInput() || !m_scrollView || !m_sheetTabs || worksheetList())
        return;
    // Unfinished typing goes into its cell before the list covers the grid, where another sheet
    // could be chosen.
    m_sheetTabs->commitTyping();
    Ref<MultipleWorksheetController> list = MultipleWorksheetController::Create();
    list->setWorksheetScrollView(m_scrollView.get());
    list->setReadOnly(editingLocked());
    list->setHost(m_sheetTabs.get());
    list->setAlertPresenter([this](UIAlertView& alert) { presentSheetAlert(alert); });
    setFullScreenEstate();
    presentViewController(*list, true);
}

EditFormulaViewController* WorkSheetEditorViewController::formulaEditor() const
{
    // The outermost parent presents.
    const UIViewController* host = this;
    while (host->parentViewController())
        host = host->parentViewController();
    auto* navigation = dynamic_cast<UINavigationController*>(host->presentedViewController());
    // The grid host presents the formula editor inside a navigation controller, so it is found as
    // that controller's top screen. If another screen is on top, the answer is null.
    return navigation ? dynamic_cast<EditFormulaViewController*>(navigation->topViewController()) : nullptr;
}

// ---- Load ----

bool WorkSheetEditorViewController::shouldShowActivityScreen(const SpreadSheetObject& entry)
{
    if (AbstractOfficeDocumentViewController::shouldShowActivityScreen(entry))
        return true;
    // Adds to the base rule: a CSV entry with no service behind it also gets the busy screen,
    // whatever its size.
    return !entry.service && entry.fileType() == kFileTypeCSV;
}

void WorkSheetEditorViewController::viewDidAppear(bool animated)
{
    // The CSV rule: a local CSV file opens under the busy screen however
    // small (the base asks only its own rule).
    if (willLoadFile() && sheet && !sheet->isLoaded()
        && !AbstractOfficeDocumentViewController::shouldShowActivityScreen(*sheet) && shouldShowActivityScreen(*sheet))
        showActivityScreen(true, SheetEditorText(u"Opening..."));
    AbstractOfficeDocumentViewController::viewDidAppear(animated);
}

// Gets the document from the owner's open hook if there is one, else from the sheet itself. A
// sheet already loaded skips both. The outcome in each case goes to finishLoad, with m_failure
// holding the reason.
void WorkSheetEditorViewController::loadSheet(bool now)
{
    if (!sheet || hasLeftScreen())
        return;
    bool passwordRequired = false;
    bool asynchronous = false;
    bool loaded = sheet->isLoaded();
    m_failure.clear();
    if (!loaded && m_setup.open) {
        DocumentOpenResult opened = m_setup.open(sheet->password.get());
        // A document that opened but holds no workbook is refused, and the sheet's own document is
        // left as it was.
        if (opened.document && opened.document->GetWorkbook()) {
            sheet->workbook = opened.document;
        } else {
            // A missing and a wrong password are reported alike, so finishLoad sees one flag for
            // both.
            passwordRequired = opened.outcome == DocumentOutcome::PasswordRequired
                || opened.outcome == DocumentOutcome::WrongPassword;
            m_failure = opened.document ? "not a workbook" : opened.reason;
        }
        loaded = sheet->isLoaded();
    } else if (!loaded) {
        // A load that goes on in the background reports it through the asynchronous flag, so a
        // false result here need not be a failure.
        loaded = sheet->load(now, &asynchronous, &passwordRequired);
        if (loaded && !workbook()) {
            // Read, but not as a workbook: not this screen's.
            sheet->unLoad();
            loaded = false;
            // Cleared because the file could be read; asking for a password would not turn it into
            // a workbook.
            passwordRequired = false;
            m_failure = "not a workbook";
        } else if (!loaded) {
            m_failure = sheet->lastFailure();
        }
    }
    finishLoad(loaded, asynchronous, passwordRequired, u"An error occurred while opening the workbook.");
}

void WorkSheetEditorViewController::doLoadSheet()
{
    Workbook* book = workbook();
    // Needs a workbook and built views, and does its work once: after the count has been raised, a
    // further call returns here.
    if (!book || !viewIfLoaded() || !m_scrollView || m_loadCount > 0)
        return;
    // Raised before the grid is wired, so takesInput no longer holds calls back on account of the
    // load.
    ++m_loadCount;
    // The controller gets its workbook before the grid and the scroll view get the controller, so
    // neither starts from an empty one.
    m_gridController->setWorkbook(book);
    GridView& grid = m_scrollView->worksheetView();
    grid.setController(m_gridController.get());
    grid.calculateIndentSize();
    m_scrollView->setController(m_gridController.get());
    m_scrollView->worksheetDidLoad();
    layoutViews();
    // The selection follows the workbook's selected sheet, so it can be set only after the
    // workbook is in place.
    m_sheetScreen->setSelectedRegion(m_sheetScreen->getRegionForSelectedWorksheet());
    m_sheetScreen->handleNameChange();
    grid.redraw();
    fadeIn(grid);
    fadeIn(*m_formulaBar);
    if (m_tabStrip)
        fadeIn(*m_tabStrip);
    // The tabs hear of the load after the grid has its data and selection.
    if (m_sheetTabs)
        m_sheetTabs->didLoad();
    view()->setNeedsLayout();
    // The keys go to the grid until the formula field is clicked.
    if (!readOnly && !viewOnly) {
        m_sheetScreen->registerForKeyboardNotifications();
        grid.becomeFirstResponder();
    }
}

// ---- Save ----

bool WorkSheetEditorViewController::IsDirty()
{
    if (AbstractOfficeDocumentViewController::IsDirty())
        return true;
    // The workbook keeps its own flag beside the base class's; either one is enough to count as
    // unsaved.
    Workbook* book = workbook();
    return book && book->IsDirty();
}

void WorkSheetEditorViewController::markClean()
{
    if (Workbook* book = workbook())
        book->SetClean(false);
}

bool WorkSheetEditorViewController::save()
{
    // False here means nothing was written: the sheet is locked or has no workbook.
    if (readOnly || viewOnly || !workbook())
        return false;
    // An edit typed but not committed goes in first, as leaving the cell
    // would commit it.
    if (m_sheetScreen && m_formulaBar && m_sheetScreen->prevEditString()
        && *m_sheetScreen->prevEditString() != m_formulaBar->formulaField().text())
        m_sheetScreen->cellFormulaChanged(false);
    Workbook* book = workbook();
    // Read after the pending edit went in, so that edit counts as well. The later check compares
    // the pointer with the current workbook before using it, since saving may have replaced the
    // workbook. Example: dirty before, writer cleaned it, write failed, so it is marked dirty
    // again.
    const bool wasDirty = book && book->IsDirty();
    bool saved = false;
    if (m_setup.save)
        saved = m_setup.save();
    else
        saved = AbstractOfficeDocumentViewController::save();
    // A writer cleans the workbook once its bytes are made: a write that
    // then failed must not leave the edits looking saved.
    if (!saved && wasDirty && book == workbook() && book && !book->IsDirty())
        book->SetDirty();
    if (saved) {
        // The workbook is clean before the root hears of the save, so a callback that looks at its
        // flag sees the saved state.
        markClean();
        if (auto* root = dynamic_cast<OfficeDocumentRootCallbacks*>(rootViewController); root && sheet)
            root->documentWasSaved(*sheet);
    }
    return saved;
}

void WorkSheetEditorViewController::saveWithDelay()
{
    // The result is not looked at; the busy screen comes down either way for a sheet without a
    // service, and stays up for one with a service.
    save();
    if (sheet && !sheet->service)
        showActivityScreen(false);
}

void WorkSheetEditorViewController::editorSave()
{
    if (!takesInput())
        return;
    // An owner that supplies a save hook gets a direct save with no prompt; otherwise the base
    // class's prompting save runs.
    if (m_setup.save)
        save();
    else
        doSaveWithPrompt();
}

void WorkSheetEditorViewController::editorUndo()
{
    if (!takesInput() || !m_sheetScreen)
        return;
    // Typing not yet committed is the field's own to undo.
    if (m_formulaBar && m_formulaBar->formulaField().canPerformAction("undo:", nullptr)) {
        m_formulaBar->formulaField().performAction("undo:", nullptr);
        return;
    }
    // Reached when the formula field has nothing of its own to undo, so one command undoes typing
    // first and sheet changes after that.
    m_sheetScreen->performUndo();
}

void WorkSheetEditorViewController::editorRedo()
{
    if (!takesInput() || !m_sheetScreen)
        return;
    // Same order as undo: the field's own redo comes before the sheet's.
    if (m_formulaBar && m_formulaBar->formulaField().canPerformAction("redo:", nullptr)) {
        m_formulaBar->formulaField().performAction("redo:", nullptr);
        return;
    }
    m_sheetScreen->performRedo();
}

// The checks run in order, and true means the key is used up. While the load is pending, only
// Control combinations are swallowed at the top; a plain key goes on to the checks below.
bool WorkSheetEditorViewController::handleKeyCommand(const UIKeyCommand& command)
{
    // Nothing is edited while the load is pending or a prompt is up.
    if (!takesInput() && !presentedAlert() && command.control)
        return true;
    // Over the worksheet list only closing, saving and printing reach the
    // editor; Escape closes the list, Control+W closes it with the document.
    if (MultipleWorksheetController* list = worksheetList(); list && !presentedAlert()) {
        // Closing the list may release the last other reference to it, so this one holds it until
        // the method is done.
        Ref<MultipleWorksheetController> keep(*list);
        if (command.is("Escape")) {
            list->closeView();
            return true;
        }
        // With the list open, Control+S goes on to the base class, while Control+Alt+S and an
        // arrow key stop here.
        const bool passes = command.control && !command.alt
            && (command.name == "w" || command.name == "W" || command.name == "s" || command.name == "S"
                || command.name == "p" || command.name == "P");
        if (!passes)
            return true;
        // No return here: the list closes first, and the same key then reaches the base class to
        // close the document.
        if (command.name == "w" || command.name == "W")
            list->closeView();
    }
    if (command.control && !presentedAlert() && m_sheetTabs
        && (command.name == "Page_Down" || command.name == "Page_Up")) {
        m_sheetTabs->showAdjacentVisibleSheet(command.name == "Page_Down" ? 1 : -1);
        // The key is used up whether or not there was another visible sheet to move to.
        return true;
    }
    // Control+B and Control+I format the selection (the formula field
    // being edited keeps its keys).
    if (command.control && !command.alt && !command.shift && !presentedAlert() && !formulaFieldEditing()
        && (command.name == "b" || command.name == "B" || command.name == "i" || command.name == "I")) {
        // The test above lets through just the letters b and i, so a key that is not b must be i.
        // Control+Shift+B is not caught and goes to the base class.
        runSheetCommand(
            command.name == "b" || command.name == "B" ? SheetCommand::kSetBoldStyle : SheetCommand::kSetItalicStyle);
        return true;
    }
    return AbstractOfficeDocumentViewController::handleKeyCommand(command);
}

// ---- Keyboard ----

void WorkSheetEditorViewController::showKeyboard()
{
    // A locked sheet has nothing to type, so the field does not take focus.
    if (!takesInput() || readOnly || viewOnly || !m_formulaBar)
        return;
    m_formulaBar->setFocus();
}

void WorkSheetEditorViewController::hideKeyboard()
{
    if (m_formulaBar)
        m_formulaBar->hideKeyboard();
    // The grid takes the keys again, its own change of responder unheard.
    if (m_sheetScreen && m_scrollView && takesInput() && !readOnly && !viewOnly) {
        // Remembered so that the host is registered again only if it was before; otherwise hiding
        // the keyboard would start notifications that were off.
        const bool observing = m_sheetScreen->observingKeys();
        m_sheetScreen->unRegisterForKeyboardNotifications();
        m_scrollView->worksheetView().becomeFirstResponder();
        if (observing)
            m_sheetScreen->registerForKeyboardNotifications();
    }
}

// ---- Close ----

void WorkSheetEditorViewController::doCancelDocument()
{
    // Cancelling can drop the last outside reference to the editor, and doCancelWorksheet still
    // has to run on it afterwards.
    Ref<WorkSheetEditorViewController> protect(*this);
    AbstractOfficeDocumentViewController::doCancelDocument();
    doCancelWorksheet();
}

// Offers the alert to the base class, the grid host, the sheet's alerts and the load alerts in
// turn; the first to claim it ends the search. False means nobody knew it.
bool WorkSheetEditorViewController::handleAlertView(UIAlertView& alert, long buttonIndex)
{
    if (AbstractOfficeDocumentViewController::handleAlertView(alert, buttonIndex))
        return true;
    if (m_sheetScreen && m_sheetScreen->actionSheet(alert, buttonIndex))
        return true;
    // The tag and the cancelled state are read before the load alert is answered, so the choice of
    // end status does not depend on what answering does to the alert.
    const long tag = alert.tag();
    const bool cancelled = tag == kPasswordPromptTag && buttonIndex != 1;
    if (handleSheetAlert(alert, buttonIndex))
        return true;
    if (!answerLoadAlert(alert, buttonIndex))
        return false;
    // A failed load and a cancelled password prompt end the session. Button 1 on the password
    // prompt matches neither branch, so the session goes on.
    if (tag == kLoadFailedAlertTag)
        end(kEndedLoadFailed);
    else if (cancelled)
        end(kEndedPasswordCancelled);
    return true;
}

void WorkSheetEditorViewController::closeSheet()
{
    showActivityScreen(false);
    // Keeps the editor alive through the cancel, so that the end status can still be reported
    // after it.
    Ref<WorkSheetEditorViewController> protect(*this);
    doCancelDocument();
    end(kEndedClosed);
}

void WorkSheetEditorViewController::end(int status)
{
    if (m_ended)
        return;
    // Set before the callback runs, so a callback that leads back here finds the session already
    // ended. The first status wins: a close after a failed load reports nothing more.
    m_ended = true;
    if (m_setup.ended)
        m_setup.ended(status);
}

} // namespace kelmo

// The plain-text screen's bars and its search bar: the phone's menu
// toolbar, the pad's format bar, their commands, and find and replace
// through the document view (each replacement one undo step).

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/UI/SmallShell/SmallShellViews.h"
#include "App/Classes/WordProcessor/Editor/DocumentPanels.h"
#include "App/Classes/WordProcessor/Editor/TextWordProcessorViewController.h"
#include "App/Classes/iPhone/SlidingToolbar.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UISegmentedControl.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

// The key doubles as the fallback: when the table has no entry for it, the key itself is shown, so
// a missing "WORD_COUNT" puts that very word on the button instead of leaving it blank.
std::u16string BarText(std::u16string_view key)
{
    RefPtr<String> text = Bundle::LocalizedString(key, u"Quv_Localizable");
    return text ? std::u16string(text->View()) : std::u16string(key);
}

// A DOC or DOCX entry belongs to the word-processing editor: reported, the
// bar is built all the same.
void ReportDocumentFile(const SpreadSheetObject* entry)
{
    // The entry may be null, for instance when the setup opens the document itself, and then
    // nothing is reported.
    if (entry && (entry->fileType() == kFileTypeDOC || entry->fileType() == kFileTypeDOCX))
        BasicAssertFailed("!bIsDocumentFile", __FILE_NAME__, __LINE__, __func__);
}

} // namespace

bool TextWordProcessorViewController::printingAvailable()
{
    return UIPrintInteractionController::isPrintingAvailable();
}

// The stored view is typed as a plain view, so the cast decides: null when there is no toolbar or
// it is of another class. Callers have to test the result.
MenuToolbar* TextWordProcessorViewController::menuToolbar() const
{
    return dynamic_cast<MenuToolbar*>(m_toolBarView.get());
}

SlidingToolbar* TextWordProcessorViewController::formatBar() const
{
    return dynamic_cast<SlidingToolbar*>(m_formatBarView.get());
}

// ---- The phone's menu toolbar ----

void TextWordProcessorViewController::setupToolbarItems()
{
    MenuToolbar* bar = menuToolbar();
    if (!bar)
        return;
    TextWordProcessorViewController* self = this;
    using Command = void (TextWordProcessorViewController::*)();
    // The outer closure may capture by reference because it is used within this method alone. The
    // inner one stays in the menu item after the method returns, so it copies the screen pointer
    // and the command. That pointer is a bare one and does not keep the screen alive.
    auto item = [&](const char* image, std::u16string_view key, Command command) {
        return MenuItem::itemWithImageNamed(image, std::optional<std::u16string>(BarText(key)),
            UIBarButtonItem::Style::kPlain, self, [self, command](UIBarButtonItem&) { (self->*command)(); });
    };
    // A parent item has neither target nor action; it is there to carry its sub-items.
    auto parent = [&](const char* image, std::optional<std::u16string> label) {
        return MenuItem::itemWithImageNamed(image, std::move(label), UIBarButtonItem::Style::kPlain, nullptr, nullptr);
    };

    Ref<MenuItem> file = parent("save.png", std::nullopt);
    // Save goes to saveDocument and from there straight to save(), while the pad's Save control
    // goes through doSaveWithPrompt. A change to one path does not reach the other.
    file->addSubItem(*item("save.png", u"Save", &TextWordProcessorViewController::saveDocument));
    if (supportsSaveAs)
        file->addSubItem(*item("saveas.png", u"Save As", &TextWordProcessorViewController::saveAs));
    file->addSubItem(*item("close.png", u"Close", &TextWordProcessorViewController::closeDocument));
    Ref<MenuItem> find = item("search.png", u"Find", &TextWordProcessorViewController::searchText);
    Ref<MenuItem> tools = parent("tools.png", BarText(u"Tools"));
    tools->addSubItem(*item("wordcount.png", u"WORD_COUNT", &TextWordProcessorViewController::showStatistics));
    tools->addSubItem(*item("spell.png", u"SPELL_CHECK", &TextWordProcessorViewController::showSpellOption));
    if (printingAvailable())
        tools->addSubItem(*item("print.png", u"Print", &TextWordProcessorViewController::print));
    tools->addSubItem(*item("insert.png", u"Create Table", &TextWordProcessorViewController::showCreateTable));
    Ref<MenuItem> undo = item("undo.png", u"Undo", &TextWordProcessorViewController::performUndo);
    Ref<MenuItem> redo = item("redo.png", u"Redo", &TextWordProcessorViewController::performRedo);

    // Five items at most: one page holds them.
    bar->setNumberOfPages(1);
    // Items are added between the start and end calls. An editable screen with saving gives File,
    // Find, Tools, Undo and Redo, which is five; a view-only one gives Find alone, and the other
    // items built above are dropped on return.
    bar->startMenuDefinition();
    if (!viewOnly && showSaveButton())
        bar->addMenuItem(*file);
    ReportDocumentFile(sheet.get());
    bar->addMenuItem(*find);
    if (!viewOnly) {
        bar->addMenuItem(*tools);
        bar->addMenuItems({ undo, redo });
    }
    bar->endMenuDefinition();
}

// ---- The pad's format bar ----

void TextWordProcessorViewController::setupFormatBarItems()
{
    SlidingToolbar* bar = formatBar();
    if (!bar)
        return;
    TextWordProcessorViewController* self = this;
    using Handler = void (TextWordProcessorViewController::*)(UISegmentedControl&);
    // The segments keep the order of the given list, and the handlers and popovers work by segment
    // index, so reordering a list changes what its buttons do.
    auto control = [&](long tag, const std::vector<std::pair<std::string, double>>& segments, Handler handler) {
        std::vector<std::string> names;
        for (const auto& segment : segments)
            names.push_back(segment.first);
        Ref<UISegmentedControl> made = segmentsWithImageNames(names);
        made->setSegmentedControlStyle(UISegmentedControlStyle::kBar);
        // A momentary control does not hold its selection, so tapping the same segment twice gives
        // two events. Otherwise a second Undo in a row would bring no value change.
        made->setMomentary(true);
        made->setTintColor(GraphicsColor { 0, 0, 0, 1 });
        // The frame is as wide as its segments together: the tools control is 4 x 50 = 200 with
        // printing and 150 without.
        double width = 0;
        for (size_t i = 0; i < segments.size(); ++i) {
            made->setWidth(segments[i].second, i);
            width += segments[i].second;
        }
        made->setFrame({ 0, 0, width, 30 });
        made->setTag(tag);
        // The downcast holds because this handler is attached to the segmented control made just
        // above and to nothing else.
        made->addTarget(
            self,
            [self, handler](
                UIControl& sender, UIEvent*) { (self->*handler)(static_cast<UISegmentedControl&>(sender)); },
            kUIControlEventValueChanged);
        return UIBarButtonItem::itemWithCustomView(*made);
    };
    auto flexible = [] { return UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace); };

    // Spell check is segment 0 and word count 1, the indexes showSpellOption and showStatistics
    // pass to showPanel. Print, when available, is 2, where the print panel is anchored. Create
    // Table comes last, at 3 or 2, and is recognised by being last. Keep these places in step when
    // adding a segment.
    std::vector<std::pair<std::string, double>> tools { { "spell.png", 50 }, { "wordcount.png", 50 } };
    if (printingAvailable())
        tools.emplace_back("print.png", 50);
    tools.emplace_back("insert.png", 50);
    // Positions in this list matter to toolsBarButtonIndex. With Save the order is Save 0, spacer
    // 1, Search 2, spacer 3, Tools 4; without it Search is 0, a spacer 1 and Tools 2.
    UIBarButtonItemList items;
    if (!viewOnly && showSaveButton()) {
        items.push_back(
            control(kSaveControlTag, { { "save.png", 40 } }, &TextWordProcessorViewController::iPadSaveChanged));
        items.push_back(flexible());
    }
    ReportDocumentFile(sheet.get());
    if (viewOnly) {
        items.push_back(itemWithImageNamed(
            "search.png", UIBarButtonItem::Style::kPlain, [self](UIBarButtonItem&) { self->searchText(); }));
        // The four spacers stand where the spacers, Tools and Undo would be, so this bar has 1 + 4
        // + 7 = 12 items, as many as the editable bar without Save (5 + 7).
        for (int i = 0; i < 4; ++i)
            items.push_back(flexible());
    } else {
        items.push_back(
            control(kSearchControlTag, { { "search.png", 50 } }, &TextWordProcessorViewController::iPadSearchChanged));
        items.push_back(flexible());
        items.push_back(control(kToolsControlTag, tools, &TextWordProcessorViewController::iPadSpellStatisticsChanged));
        items.push_back(flexible());
        items.push_back(control(kUndoControlTag, { { "undo.png", 50 }, { "redo.png", 50 } },
            &TextWordProcessorViewController::iPadUndoRedoChanged));
    }
    // The spacers at the end take up most of the free width and so keep the controls towards the
    // left edge.
    for (int i = 0; i < 7; ++i)
        items.push_back(flexible());
    bar->setItems(items, true);
}

// The condition has to be the same as the one that adds the Save control in setupFormatBarItems,
// or popovers would point at the wrong item. A view-only bar has no Tools control, and showPanel
// then does not get as far as asking for this index.
int32_t TextWordProcessorViewController::toolsBarButtonIndex() const
{
    return !viewOnly && showSaveButton() ? 4 : 2;
}

void TextWordProcessorViewController::setToolbarTintColor(const GraphicsColor& given)
{
    const GraphicsColor colour = SafeTint(given);
    SlidingToolbar* bar = isPad() ? formatBar() : menuToolbar();
    if (!bar)
        return;
    bar->setLegacyTintColor(colour);
    bar->setToolbarThemeForSDKWithTintColor(colour);
}

// On the pad the colour goes to the segmented controls inside the items, since that is where the
// images are drawn; spacers have no such view and are passed over. On the phone the items take the
// colour themselves.
void TextWordProcessorViewController::setToolbarButtonsTintColor(const GraphicsColor& given)
{
    const GraphicsColor colour = SafeTint(given);
    if (isPad()) {
        if (SlidingToolbar* bar = formatBar())
            for (const Ref<UIBarButtonItem>& item : bar->items())
                if (auto* segments = dynamic_cast<UISegmentedControl*>(item->customView.get()))
                    segments->setTintColor(colour);
    } else if (MenuToolbar* bar = menuToolbar()) {
        for (const Ref<UIBarButtonItem>& item : bar->items())
            item->tintColor = colour;
    }
}

// ---- Commands ----

void TextWordProcessorViewController::performUndo()
{
    if (m_documentView && !viewOnly)
        m_documentView->performUndo();
}

void TextWordProcessorViewController::performRedo()
{
    if (m_documentView && !viewOnly)
        m_documentView->performRedo();
}

void TextWordProcessorViewController::iPadSaveChanged(UISegmentedControl&)
{
    doSaveWithPrompt();
}

void TextWordProcessorViewController::iPadSearchChanged(UISegmentedControl&)
{
    searchText();
}

// With four segments, index 2 is not the last and prints, and 3 opens the table picker. With
// three, index 2 is the last and opens the picker, so the test for the last segment must come
// before the one for printing. An index of -1, no selection, matches no branch.
void TextWordProcessorViewController::iPadSpellStatisticsChanged(UISegmentedControl& control)
{
    const long segment = control.selectedSegmentIndex();
    if (segment == 0)
        showSpellOption();
    else if (segment == 1)
        showStatistics();
    else if (segment + 1 == long(control.numberOfSegments()))
        showCreateTable();
    else if (segment >= 0)
        printView(m_documentView.get());
}

void TextWordProcessorViewController::iPadUndoRedoChanged(UISegmentedControl& control)
{
    if (control.selectedSegmentIndex() == 0)
        performUndo();
    else
        performRedo();
}

// The flag is written first, then the text is brought in line with it: a check when turned on, the
// marks cleared when turned off. showSpellOption reads the same flag to set the switch when the
// panel opens again.
void TextWordProcessorViewController::spellCheckEnabledChanged(bool on)
{
    if (!m_documentView)
        return;
    // The pad's panel closes with the flip as the phone's does.
    if (isPad())
        dismissExistingPopovers();
    m_documentView->spellCheckEnabled = on;
    if (on)
        m_documentView->spellCheck();
    else
        m_documentView->clearSpellingErrors();
}

// Null without a format bar and also on a view-only one, which is built without this control.
// showPanel and the print command then take their other way of presenting.
UISegmentedControl* TextWordProcessorViewController::toolsControl() const
{
    return m_formatBarView ? dynamic_cast<UISegmentedControl*>(m_formatBarView->viewWithTag(kToolsControlTag))
                           : nullptr;
}

// A panel becomes a popover only if the pad has a Tools control with that segment. A negative
// segment turns into a huge unsigned number, fails the range test and leads to the modal way as
// well.
void TextWordProcessorViewController::showPanel(UIViewController& panel, double height, int32_t segment)
{
    UISegmentedControl* control = toolsControl();
    if (isPad() && control && size_t(segment) < control->numberOfSegments()) {
        Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(panel);
        popover->setPopoverContentSize({ kMinimumScreenWidth, height });
        // The bar index and segment are handed over along with the popover, because
        // repositionPopover needs both to find the anchor again after a rotation.
        setPopover(*popover, toolsBarButtonIndex(), segment);
        popover->presentPopoverFromRect(
            rectOfButtonInSegmentedView(*control, segment), *control, kUIPopoverArrowDirectionUp, true);
        return;
    }
    Ref<GenericNavigationController> navigation = GenericNavigationController::controllerWithRootViewController(panel);
    presentViewController(*navigation, true);
}

void TextWordProcessorViewController::showSpellOption()
{
    if (!m_documentView)
        return;
    Ref<DocumentToolsViewController> panel = DocumentToolsViewController::initWithStyle(UITableViewStyle::kPlain);
    panel->spellCheckEnabled = m_documentView->spellCheckEnabled;
    panel->spellCheckChangedTarget = this;
    // The closure captures nothing and gets the screen back as its argument; the cast makes it do
    // nothing if the target is of another class.
    panel->spellCheckChangedAction = [](Object& target, bool on) {
        if (auto* screen = dynamic_cast<TextWordProcessorViewController*>(&target))
            screen->spellCheckEnabledChanged(on);
    };
    showPanel(*panel, kToolsPopoverHeight, 0);
}

// Before the load there is no document to count, so the command does nothing.
void TextWordProcessorViewController::showStatistics()
{
    wp::Document* document = plainTextDocument();
    if (!document)
        return;
    Ref<DocumentStatisticsViewController> panel = DocumentStatisticsViewController::controllerWithDocument(*document);
    showPanel(*panel, kStatisticsPopoverHeight, 1);
}

// The picker is pushed, not presented, so without a navigation controller nothing happens. A
// read-only or view-only text is refused here already, before the person fills in a table that
// could not be inserted.
void TextWordProcessorViewController::showCreateTable()
{
    UINavigationController* navigation = navigationController();
    if (!navigation || !m_documentView || readOnly || viewOnly)
        return;
    dismissExistingPopovers();
    Ref<CreateTableViewController> picker = CreateTableViewController::init();
    picker->m_iRows = 3;
    picker->m_iColumns = 3;
    picker->exitPageTarget = this;
    picker->exitPageAction = [](Object& target, CreateTableViewController& chosen) {
        if (auto* screen = dynamic_cast<TextWordProcessorViewController*>(&target))
            screen->createTableChosen(chosen);
    };
    navigation->pushViewController(*picker, true);
}

// The permission is tested again because the picker stays open for a while and the screen's state
// may have changed since. Without chosen properties nothing is inserted. A count of zero or less
// becomes 3, so 0 rows and 5 columns give a 3 x 5 table.
void TextWordProcessorViewController::createTableChosen(CreateTableViewController& picker)
{
    if (!m_documentView || !picker.tableProperties() || readOnly || viewOnly)
        return;
    const int64_t rows = picker.m_iRows > 0 ? picker.m_iRows : 3;
    const int64_t columns = picker.m_iColumns > 0 ? picker.m_iColumns : 3;
    m_documentView->tableWithRows(rows, columns, &*picker.tableProperties());
    // The boundary follows the insert directly, before a later edit can join the table's undo
    // step.
    m_documentView->setUndoBoundary();
}

// Unlike the table picker this opens on read-only and view-only texts too, since the form's action
// just finds and does not edit.
void TextWordProcessorViewController::showSearchForm()
{
    UINavigationController* navigation = navigationController();
    if (!navigation || !m_documentView)
        return;
    Ref<SearchReplaceViewController> form = SearchReplaceViewController::initWithStyle(UITableViewStyle::kGrouped);
    form->exitPageTarget = this;
    form->exitPageAction = [](Object& target, SearchReplaceViewController& confirmed) {
        if (auto* screen = dynamic_cast<TextWordProcessorViewController*>(&target))
            screen->startSearchReplace(confirmed);
    };
    navigation->pushViewController(*form, true);
}

// The options come from the form, so this search works with no search bar on the screen. The text
// takes the focus first, then the next match is selected.
void TextWordProcessorViewController::startSearchReplace(SearchReplaceViewController& form)
{
    if (!m_documentView)
        return;
    SearchOptions options;
    options.text = form.GetSearchText();
    options.caseSensitive = form.caseSensitive();
    options.wholeWord = form.wholeWord();
    m_documentView->becomeFirstResponder();
    find(options, true);
}

bool TextWordProcessorViewController::presentPrintInteractionController(UIPrintInteractionController& controller)
{
    UISegmentedControl* control = isPad() ? toolsControl() : nullptr;
    // A control outside a window cannot anchor a panel, and fewer than three segments means there
    // is no segment 2 to point at. The base then presents the panel, as it does on the phone.
    if (!control || !control->window() || control->numberOfSegments() < 3)
        return AbstractOfficeDocumentViewController::presentPrintInteractionController(controller);
    QuvPrintManager::setShouldAllowPrintProcessing(true);
    return controller.presentFromRect(
        rectOfButtonInSegmentedView(*control, 2), *control, true, &QuvPrintManager::printCompleted);
}

void TextWordProcessorViewController::repositionPopover()
{
    SlidingToolbar* bar = formatBar();
    if (!isPad() || !popOverController || !bar)
        return;
    const UIBarButtonItemList items = bar->items();
    // The index was stored when the popover opened and the bar may have been filled anew since, so
    // it is checked against the present items. A segment of -1 stands for the item as a whole; a
    // segment out of range also falls back to the item.
    if (popoverBarButtonIndex < 0 || size_t(popoverBarButtonIndex) >= items.size())
        return;
    UIBarButtonItem& item = *items[size_t(popoverBarButtonIndex)];
    auto* control = dynamic_cast<UISegmentedControl*>(item.customView.get());
    if (popoverSegmentIndex == -1 || !control || size_t(popoverSegmentIndex) >= control->numberOfSegments())
        popOverController->presentPopoverFromBarButtonItem(item, kUIPopoverArrowDirectionUp, true);
    else
        popOverController->presentPopoverFromRect(
            rectOfButtonInSegmentedView(*control, popoverSegmentIndex), *control, kUIPopoverArrowDirectionUp, true);
}

// ---- The search bar ----

SearchBarView* TextWordProcessorViewController::searchBar() const
{
    return m_searchBar && m_searchBar->superview() ? static_cast<SearchBarView*>(m_searchBar.get()) : nullptr;
}

void TextWordProcessorViewController::registerForSearchBarNotifications()
{
    // A second registration would run each command twice, so that one tap on Replace would replace
    // two matches.
    if (m_searchObserved)
        return;
    m_searchObserved = true;
    NotificationCenter& center = NotificationCenter::Default();
    // The flag's address serves as the observer key. It is unique to this screen and apart from
    // other keys, so removal takes away these registrations and leaves the screen's others. The
    // closures hold a bare pointer to the screen, so they have to be removed before it goes.
    const void* observer = &m_searchObserved;
    auto observe = [&](const String& name, auto action) {
        // The sender is null, so a notice from any search bar is heard, not just this screen's
        // own. The generic parameter lets searchReplaceAll, which returns a count, be used beside
        // the void commands.
        center.AddObserver(observer, &name, nullptr, [this, action](const Notification&) { (this->*action)(); });
    };
    observe(SearchBarView::kBeginSearch(), &TextWordProcessorViewController::startSearch);
    observe(SearchBarView::kSearchNext(), &TextWordProcessorViewController::searchNext);
    observe(SearchBarView::kSearchPrevious(), &TextWordProcessorViewController::searchPrevious);
    observe(SearchBarView::kFinishedSearching(), &TextWordProcessorViewController::searchFinished);
    observe(SearchBarView::kRemove(), &TextWordProcessorViewController::searchRemove);
    observe(SearchBarView::kReplaceNext(), &TextWordProcessorViewController::searchReplaceNext);
    observe(SearchBarView::kReplaceAll(), &TextWordProcessorViewController::searchReplaceAll);
    observe(SearchBarView::kSearchFilterChanged(), &TextWordProcessorViewController::searchFilterChanged);
}

void TextWordProcessorViewController::deRegisterForSearchBarNotifications()
{
    if (!m_searchObserved)
        return;
    m_searchObserved = false;
    NotificationCenter::Default().RemoveObserver(&m_searchObserved);
}

// Hiding merely takes the focus from the bar; the view is removed in searchRemove, which runs on
// the bar's kRemove notification. Showing while a bar is open sets the flag and adds no second
// bar.
void TextWordProcessorViewController::showSearchBar(bool show)
{
    if (show && isPad())
        dismissExistingPopovers();
    IsSearchClicked = show;
    if (!show) {
        if (SearchBarView* bar = searchBar())
            bar->loseFocus();
        return;
    }
    UIView* root = viewIfLoaded();
    if (!root || searchBar())
        return;
    m_bRemovingSearchBar = false;
    const GraphicsRect frame = root->frame();
    const double keyboard = searchBarBottomInset();
    Ref<SearchBarView> bar = SearchBarView::initWithFrame(frame);
    bar->setSearchBarViewFrameWithinParentFrame({ 0, 0, frame.width, frame.height }, keyboard);
    bar->setTag(kSearchBarTag);
    bar->setReadOnly(readOnly);
    bar->setViewOnly(viewOnly);
    Ref<Dictionary> filters = Dictionary::Create();
    // The keys "0" and "1" are the section numbers searchOptions asks for, and the order of the
    // choices is what it tests: index 1 of section 0 means case sensitive, index 1 of section 1
    // whole word.
    filters->Set(u"0",
        SearchFilterObject::Create(
            BarText(u"Case Sensitivity"), { BarText(u"Case insensitive"), BarText(u"Case sensitive") }));
    filters->Set(
        u"1", SearchFilterObject::Create(BarText(u"Search Type"), { BarText(u"Contains"), BarText(u"Whole Word") }));
    bar->setSearchFilterSections(2, filters);
    m_searchBar = bar.get();
    // Under the phone's toolbar: its pop-up menus open over the bar.
    MenuToolbar* toolbar = menuToolbar();
    // If the toolbar is missing, lies in another view or the insertion fails, the bar is added on
    // top.
    if (!toolbar || toolbar->superview() != root || !root->insertSubviewBelow(*bar, *toolbar))
        root->addSubview(*bar);
    // This has to follow the insertion, since searchBar() gives null until the bar has a superview
    // and the call would then do nothing.
    repositionSearchBar();
    // Return in the find field goes to the next match; Escape ends the
    // bar once no field of it has the focus.
    bar->setDesktopKeys(
        this, [this] { searchNext(); }, nullptr, [this] { showSearchBar(false); });
    bar->setFocus();
    UINavigationController* navigation = navigationController();
    // When the screen sits inside another controller, that parent's navigation controller is used.
    if (!navigation && parentViewController())
        navigation = parentViewController()->navigationController();
    bar->setNavController(navigation);
}

// The result tells the caller whether there was a bar to close.
bool TextWordProcessorViewController::editorCloseFindBar()
{
    if (!searchBar())
        return false;
    showSearchBar(false);
    return true;
}

double TextWordProcessorViewController::searchBarBottomInset() const
{
    const double keyboard = m_documentView ? std::max(0, m_documentView->keyboardHeight) : 0;
    // The phone's shown toolbar rides above the keyboard, or lies at the
    // bottom without one: the bar sits above it, Save, Undo and Redo
    // within reach.
    MenuToolbar* toolbar = menuToolbar();
    UIView* root = viewIfLoaded();
    if (toolbar && root && !toolbar->isHidden() && toolbar->superview() == root) {
        // With a root 800 high and the toolbar at y 456, 344 lies below the toolbar's top; over a
        // 300 keyboard the result is 344. If the toolbar is still at y 756, that gives 44 and the
        // keyboard's 300 wins. A value that is not finite is ignored.
        const double above = root->bounds().height - toolbar->frame().y;
        if (std::isfinite(above) && above > keyboard)
            return above;
    }
    return keyboard;
}

void TextWordProcessorViewController::repositionSearchBar()
{
    SearchBarView* bar = searchBar();
    UIView* root = viewIfLoaded();
    if (!bar || !root)
        return;
    // Only the size is used: the bar is placed in the root's own coordinates, so the root's origin
    // must not be added.
    const GraphicsRect frame = root->frame();
    const double keyboard = searchBarBottomInset();
    UIView::animateWithDuration(
        0.25, 0,
        [&] {
            bar->setSearchBarViewFrameWithinParentFrame({ 0, 0, frame.width, frame.height }, keyboard);
        },
        nullptr);
}

void TextWordProcessorViewController::searchRemove()
{
    if (m_bRemovingSearchBar)
        return;
    m_bRemovingSearchBar = true;
    // The field is emptied before the view is removed, so searchBar() reports no bar during the
    // removal, while the local reference keeps the view alive until the end. The flag stops a
    // nested call that the removal itself may cause.
    RefPtr<UIView> bar = std::move(m_searchBar);
    if (bar)
        bar->removeFromSuperview();
    m_bRemovingSearchBar = false;
}

TextWordProcessorViewController::SearchOptions TextWordProcessorViewController::searchOptions() const
{
    SearchOptions options;
    SearchBarView* bar = searchBar();
    if (!bar)
        return options;
    options.text = bar->searchString();
    auto selected = [bar](long section) {
        SearchFilterObject* filter = bar->searchTypeViewController().filter(section);
        // A section without a filter counts as its first choice: case insensitive, or contains.
        return filter ? filter->selectedIndex : 0;
    };
    options.caseSensitive = selected(0) == 1;
    options.wholeWord = selected(1) != 0;
    return options;
}

// The commands from the bar come through here and need an open bar; the other overload takes ready
// options and does not.
bool TextWordProcessorViewController::find(bool forward)
{
    if (!searchBar())
        return false;
    return find(searchOptions(), forward);
}

bool TextWordProcessorViewController::find(const SearchOptions& options, bool forward)
{
    return m_documentView
        && m_documentView->searchForTextFromCurrentPosition(
            options.text, forward, options.caseSensitive, options.wholeWord);
}

bool TextWordProcessorViewController::selectionIsMatch(const SearchOptions& options)
{
    RefPtr<UITextRange> selected = m_documentView ? m_documentView->selectedTextRange() : nullptr;
    if (!selected || selected->isEmpty() || options.text.empty())
        return false;
    DocumentView& view = *m_documentView;
    // The caret is put at the selection's start so that the find can hit the selected text itself.
    // With "cat" selected at 4 to 7, a search for "cat" from 4 finds 4 to 7, a match. With just 4
    // to 6 selected the ends differ, and the old selection is put back.
    RefPtr<UITextRange> atStart = view.textRangeFromPosition(selected->start(), selected->start());
    view.setSelectedTextRange(atStart.get());
    bool match = find(options, true);
    if (match) {
        RefPtr<UITextRange> found = view.selectedTextRange();
        match = found && view.comparePosition(found->start(), selected->start()) == UIComparisonResult::kSame
            && view.comparePosition(found->end(), selected->end()) == UIComparisonResult::kSame;
    }
    if (!match)
        view.setSelectedTextRange(selected.get());
    return match;
}

// An empty selection is refused, so this cannot insert text at a bare caret. An empty replacement
// is allowed and deletes the selected text.
bool TextWordProcessorViewController::replaceSelection(const std::u16string& replacement)
{
    RefPtr<UITextRange> selected = m_documentView ? m_documentView->selectedTextRange() : nullptr;
    if (!selected || selected->isEmpty())
        return false;
    // Each replacement one step of the bar's Undo.
    m_documentView->beginUndoStep();
    m_documentView->replaceRange(selected.get(), replacement);
    m_documentView->endUndoStep();
    return true;
}

void TextWordProcessorViewController::searchReplaceNext()
{
    SearchBarView* bar = searchBar();
    if (!bar || !m_documentView || readOnly || viewOnly)
        return;
    const SearchOptions options = searchOptions();
    // Only a match is replaced: a selection the person made otherwise is
    // kept, and Replace finds the next match.
    if (selectionIsMatch(options))
        replaceSelection(bar->replaceString());
    // This runs whether or not something was replaced, so the next match is selected and ready for
    // the next tap.
    find(options, true);
}

int64_t TextWordProcessorViewController::searchReplaceAll()
{
    SearchBarView* bar = searchBar();
    if (!bar || !m_documentView || readOnly || viewOnly)
        return 0;
    const SearchOptions options = searchOptions();
    if (options.text.empty())
        return 0;
    const std::u16string replacement = bar->replaceString();
    int64_t count = 0;
    // From the selection to the document's end: each find starts after the
    // text just put in, so a replacement holding the search text ends.
    // The layout and the view's size are made once after the run, not
    // once a replacement.
    Ref<DocumentView> view = *m_documentView;
    view->beginEditRun();
    bool match = selectionIsMatch(options);
    // A selected match is replaced first, without a find that would skip it; after that each round
    // finds its own. Replacing "a" with "aa" in "a a" from the start gives "aa aa" and a count of
    // 2.
    while (match || find(options, true)) {
        match = false;
        // Leaving by break still reaches endEditRun below; a return here would leave the run open.
        if (!replaceSelection(replacement))
            break;
        ++count;
    }
    view->endEditRun();
    if (count >= 1) {
        std::u16string message = BarText(u"Replaced {0} items");
        const std::string digits = std::to_string(count);
        // The placeholder is three characters long, so a count of 12 gives "Replaced 12 items". A
        // translation without the placeholder is shown as it is.
        if (const size_t at = message.find(u"{0}"); at != std::u16string::npos)
            message.replace(at, 3, std::u16string(digits.begin(), digits.end()));
        const std::string ok = String::Create(BarText(u"OK"))->UTF8();
        Ref<UIAlertView> alert = UIAlertView::alertWithTitle(
            String::Create(BarText(u"Done"))->UTF8(), String::Create(message)->UTF8(), this, &ok, {});
        presentAlert(*alert);
    }
    return count;
}

} // namespace kelmo

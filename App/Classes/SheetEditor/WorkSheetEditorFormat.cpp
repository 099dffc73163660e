// The sheet editor's formatting choosers: the phone's font picker docked
// under the grid (Done and Cancel in the navigation bar while it is up),
// the pad's font chooser and colour choosers in popovers from the format
// bar, and the commands the bars and keys reach. The picked values go to
// the grid's screen, which writes them to the selection.

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/FormatCellSize.h"
#include "App/Classes/UI/Worksheet/FormatCellTabController.h"
#include "App/Classes/UI/SmallShell/SmallShellViews.h"
#include "App/Classes/iPhone/SlidingToolbar.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UISegmentedControl.h"

#include <cstdlib>

namespace kelmo {

namespace {

// The key is the English wording itself, looked up in the Quv_Localizable table. The UTF-8 result
// serves as the font chooser's title and as the label of its Apply button.
std::string FormatText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

// Answers from the command alone and does not ask whether the editor can take it now;
// runFormatCommand and the methods it calls check that. The cases here must match the switch
// there: a command added to only one of them would be offered and do nothing, or work and not be
// offered.
bool WorkSheetEditorViewController::formatCommandAvailable(SheetCommand command)
{
    switch (command) {
    case SheetCommand::kSetBoldStyle:
    case SheetCommand::kSetItalicStyle:
    case SheetCommand::kFontStyle:
    case SheetCommand::kLeftAlign:
    case SheetCommand::kCenterAlign:
    case SheetCommand::kRightAlign:
    case SheetCommand::kBorderNone:
    case SheetCommand::kBorderLeft:
    case SheetCommand::kBorderRight:
    case SheetCommand::kBorderBottom:
    case SheetCommand::kBorderTop:
    case SheetCommand::kBorderAll:
    case SheetCommand::kBorderFrame:
    case SheetCommand::kFormatCells:
        return true;
    default:
        return false;
    }
}

void WorkSheetEditorViewController::runFormatCommand(SheetCommand command)
{
    WorkSheetViewController* screen = m_sheetScreen.get();
    if (!screen || !takesInput())
        return;
    // Holds the screen for the whole command, since a raw pointer would not keep it alive if
    // running the command led the editor to let go of it.
    Ref<WorkSheetViewController> keep(*screen);
    switch (command) {
    case SheetCommand::kSetBoldStyle:
        screen->setBoldStyle();
        break;
    case SheetCommand::kSetItalicStyle:
        screen->setItalicStyle();
        break;
    case SheetCommand::kFontStyle:
        // The pad's font control opens the chooser in a popover.
        if (isPad())
            showFontChooser();
        else
            fontStyle();
        break;
    case SheetCommand::kLeftAlign:
        screen->leftAlign();
        break;
    case SheetCommand::kCenterAlign:
        screen->centerAlign();
        break;
    case SheetCommand::kRightAlign:
        screen->rightAlign();
        break;
    case SheetCommand::kBorderNone:
        screen->borderNone();
        break;
    case SheetCommand::kBorderLeft:
        screen->borderLeft();
        break;
    case SheetCommand::kBorderRight:
        screen->borderRight();
        break;
    case SheetCommand::kBorderBottom:
        screen->borderBottom();
        break;
    case SheetCommand::kBorderTop:
        screen->borderTop();
        break;
    case SheetCommand::kBorderAll:
        screen->borderAll();
        break;
    case SheetCommand::kBorderFrame:
        screen->borderFrame();
        break;
    // On the pad m_formatPanelAnchor must already hold the page, control tag and segment when this
    // command arrives, because it is only read here. The phone needs no anchor, as its panel is
    // presented over the whole screen.
    case SheetCommand::kFormatCells:
        // The pad's segments open the panel on their own page.
        if (isPad())
            iPadShowCellTypeProperties(m_formatPanelAnchor.page, m_formatPanelAnchor.tag, m_formatPanelAnchor.segment);
        else
            formatCells();
        break;
    default:
        break;
    }
}

// ---- The phone's font picker ----

FontPicker* WorkSheetEditorViewController::fontPicker() const
{
    // The picker is found by its tag in the view tree and no member refers to it, so removing it
    // from its superview is enough to make the editor count it as closed. A view that has not been
    // loaded gives null and is not loaded for the question.
    UIView* root = viewIfLoaded();
    return root ? dynamic_cast<FontPicker*>(root->viewWithTag(kFontPickerTag)) : nullptr;
}

void WorkSheetEditorViewController::fontStyle()
{
    UIView* root = viewIfLoaded();
    GridView* grid = worksheetView();
    // A picker already up ends the call, so asking twice does not stack a second one with the same
    // tag, which viewWithTag could not tell from the first.
    if (!root || !grid || !m_gridController || fontPicker() || editingLocked())
        return;
    hideKeyboard();
    WorkSheetEditorViewController* self = this;
    // The bar is changed only when both buttons exist. Their actions are set again at each opening
    // and hold the editor as a raw pointer, so neither button may be pressed after the editor is
    // gone.
    if (m_doneButton && m_cancelButton) {
        m_doneButton->action = [self](UIBarButtonItem&) { self->fontPickerDone(); };
        m_cancelButton->action = [self](UIBarButtonItem&) { self->fontPickerCancel(); };
        setNavigationItemRightBarButtonItem(m_doneButton.get());
        setNavigationItemLeftBarButtonItem(m_cancelButton.get());
        navigationItemsChanged();
    }
    Ref<FontPicker> picker = FontPicker::pickerWithParent(*root);
    picker->setTag(kFontPickerTag);
    const Region region = grid->selectedRegion();
    const int32_t size = m_gridController->fontSizeAtRegion(region);
    // A size of zero or less, like a null name below, means there is no one value to show for the
    // region, and the picker then keeps the selection it started with.
    if (size > 0)
        picker->setSelectedFontSize(size);
    if (RefPtr<String> name = m_gridController->fontNameAtRegion(region))
        picker->setSelectedFontName(*name);
}

// Puts back what fontStyle replaced: the keyboard button on the right and, on the left, the pad's
// substitute item or the phone's close button. The idiom is asked now, not remembered from the
// opening.
void WorkSheetEditorViewController::restoreNavigationAfterFontPicker()
{
    setNavigationItemRightBarButtonItem(m_showKeyboardButton.get());
    setNavigationItemLeftBarButtonItem(isPad() ? substituteLeftBarButtonItem.get() : m_closeButton.get());
    navigationItemsChanged();
}

// Setting the items on the controller is followed by this call so that the bar reloads them.
// Without a navigation controller there is no bar and nothing to do.
void WorkSheetEditorViewController::navigationItemsChanged()
{
    if (UINavigationController* navigation = navigationController())
        navigation->navigationBar().reloadItems();
}

void WorkSheetEditorViewController::fontPickerDone()
{
    RefPtr<FontPicker> picker = fontPicker();
    if (!picker)
        return;
    // The selection is read and written while the picker is still in place, because the name is a
    // pointer obtained from it. If the screen is missing or input is not taken, the values are
    // dropped but the picker still closes and the bar is still restored.
    if (m_sheetScreen && takesInput()) {
        Ref<WorkSheetViewController> keep(*m_sheetScreen);
        const String* name = picker->selectedFontName();
        m_sheetScreen->setSelectionFont(name, picker->selectedFontSize());
    }
    picker->removeFromSuperview();
    restoreNavigationAfterFontPicker();
}

// Unlike Done, this restores the navigation bar even if no picker is found, so the bar cannot be
// left with Done and Cancel after the picker has gone some other way.
void WorkSheetEditorViewController::fontPickerCancel()
{
    if (RefPtr<FontPicker> picker = fontPicker())
        picker->removeFromSuperview();
    restoreNavigationAfterFontPicker();
}

// ---- The pad's font chooser ----

void WorkSheetEditorViewController::iPadFontButtonsChanged(UISegmentedControl& control)
{
    // Segment 0 shows the font's name and segment 1 its size, and both open the same chooser,
    // which offers the two together. Other values, including a negative one for no selection, are
    // ignored.
    const long segment = control.selectedSegmentIndex();
    if (isPad() && (segment == 0 || segment == 1))
        runSheetCommand(SheetCommand::kFontStyle);
}

void WorkSheetEditorViewController::showFontChooser()
{
    UIView* root = viewIfLoaded();
    auto* control = m_fontControl.get();
    if (!isPad() || !root || !control || editingLocked() || !takesInput())
        return;
    // The nesting matters: the picker is the container's view, the container is the root of a
    // navigation controller, and that is the popover's content. fontChooser walks the same chain
    // back to find the picker, so a layer added or removed here must be matched there or Apply
    // will find nothing.
    Ref<FontPicker> picker = FontPicker::initWithFrame(root->bounds());
    Ref<iPadGenericViewContainer> container = iPadGenericViewContainer::initWithNibName();
    container->setView(picker.get());
    container->setTarget(this);
    container->setAppearAction([](Object& target, iPadGenericViewContainer& shown) {
        if (auto* self = dynamic_cast<WorkSheetEditorViewController*>(&target))
            self->OnFontChooserAppear(shown);
    });
    container->setContentSizeForViewInPopover({ kMinimumScreenWidth, kFontChooserHeight });
    container->title = FormatText(u"Choose Font");
    WorkSheetEditorViewController* self = this;
    Ref<TintedNavigationController> navigation
        = TintedNavigationController::controllerWithRootViewController(*container);
    Ref<UIBarButtonItem> apply = UIBarButtonItem::itemWithTitle(
        FormatText(u"Apply"), UIBarButtonItem::Style::kBordered, [self](UIBarButtonItem&) { self->fontChanged(); });
    container->navigationItem().setRightBarButtonItem(apply.get());
    Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*navigation);
    popover->setPopoverContentSize({ kMinimumScreenWidth, kFontChooserHeight });
    const int64_t index = indexInFormatBarForTag(kFontControlTag);
    setPopover(*popover, int32_t(index), -1);
    // Cleared before presenting because the appear action may run inside that call and set it.
    // Cleared afterwards, it would hide that the preset was done, and the test below would run it
    // a second time.
    m_fontChooserPreset = false;
    popover->presentPopoverFromRect(control->bounds(), *control, kUIPopoverArrowDirectionUp, true);
    // Shown in a window or not, the chooser opens on what the control says.
    if (!m_fontChooserPreset)
        OnFontChooserAppear(*container);
}

void WorkSheetEditorViewController::OnFontChooserAppear(iPadGenericViewContainer& container)
{
    auto* picker = dynamic_cast<FontPicker*>(container.viewIfLoaded());
    // Both segments are needed, the name at 0 and the size at 1. Returning here leaves
    // m_fontChooserPreset false, so the flag is true only once the control's values have been
    // handed to the picker.
    if (!picker || !m_fontControl || m_fontControl->numberOfSegments() < 2)
        return;
    m_fontChooserPreset = true;
    // "11 pt" opens at 11; "--" (cells that differ) selects nothing.
    const std::string size = String::Create(m_fontControl->titleForSegmentAtIndex(1))->UTF8();
    // atoi reads the leading digits and gives 0 when there are none, so "11 pt" yields 11 while
    // "--" yields 0 and fails the test.
    if (const int points = std::atoi(size.c_str()); points > 0)
        picker->setSelectedFontSize(points);
    picker->setSelectedFontName(*String::Create(m_fontControl->titleForSegmentAtIndex(0)));
}

// Walks from the open popover through its navigation controller to the top controller's view. A
// popover with other content, such as a colour chooser or the sort panel, fails one of the casts
// and gives null, which makes fontChanged do nothing.
FontPicker* WorkSheetEditorViewController::fontChooser() const
{
    if (!popOverController)
        return nullptr;
    auto* navigation = dynamic_cast<UINavigationController*>(&popOverController->contentViewController());
    UIViewController* top = navigation ? navigation->topViewController() : nullptr;
    return top ? dynamic_cast<FontPicker*>(top->viewIfLoaded()) : nullptr;
}

void WorkSheetEditorViewController::fontChanged()
{
    // A counted reference, since dismissing the popover at the end may release the chain of
    // controllers that holds the picker.
    RefPtr<FontPicker> picker = fontChooser();
    if (!isPad() || !picker)
        return;
    if (m_sheetScreen && takesInput()) {
        Ref<WorkSheetViewController> keep(*m_sheetScreen);
        m_sheetScreen->setSelectionFont(picker->selectedFontName(), picker->selectedFontSize());
    }
    // The toolbar is refreshed after the write so that the control shows the new font, and the
    // next chooser is preset from the control's text.
    updateFontToolbar();
    dismissPopover();
}

// Closes whatever popover is open, not only the font chooser: the Format Cells panel uses it as
// its exit on the pad. The grid is redrawn at the end so that it shows what was written while the
// popover was up.
void WorkSheetEditorViewController::dismissPopover()
{
    if (!isPad())
        return;
    if (popOverController)
        popOverController->dismissPopoverAnimated(true);
    cleanupPopoverController();
    m_fontChooserPreset = false;
    if (GridView* grid = worksheetView())
        grid->redraw();
}

// ---- The pad's colour choosers ----

void WorkSheetEditorViewController::iPadTextColor(int32_t itemIndex, long segment)
{
    if (isPad())
        iPadSetColor(itemIndex, WorkSheetViewController::kTextColorKind, segment);
}

void WorkSheetEditorViewController::iPadBackgroundColor(int32_t itemIndex, long segment)
{
    if (isPad())
        iPadSetColor(itemIndex, WorkSheetViewController::kBackgroundColorKind, segment);
}

void WorkSheetEditorViewController::iPadSetColor(int32_t itemIndex, int32_t kind, long segment)
{
    GridView* grid = worksheetView();
    if (!isPad() || !grid || !m_gridController || editingLocked() || !takesInput())
        return;
    // Both colour choosers hang from the character style control, whichever kind is asked for;
    // without that control there is nothing to point the popover at, so no chooser opens.
    auto* control = formatBarView()
        ? dynamic_cast<UISegmentedControl*>(formatBarView()->viewWithTag(kCharacterStyleControlTag))
        : nullptr;
    if (!control)
        return;
    Ref<FillColorViewController> chooser = FillColorViewController::Create();
    // Called for its effect: it loads the chooser's view, so the delegate and the starting colour
    // below are given to a chooser whose view exists.
    chooser->view();
    chooser->SetPageableFillChooserViewDelegate(this);
    const Region region = grid->selectedRegion();
    chooser->SetColor(kind == WorkSheetViewController::kTextColorKind
            ? m_gridController->cellTextColorAtRegion(region, nullptr)
            : m_gridController->cellBackgroundColorAtRegion(region, nullptr));
    Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*chooser);
    popover->setPopoverContentSize({ kMinimumScreenWidth, FillColorViewController::kPopoverHeight });
    // The base closes a chooser already open first.
    setPopover(*popover, itemIndex, int32_t(segment));
    // Stored after setPopover, so that closing an earlier chooser there cannot clear the reference
    // to this one.
    m_colorChooser = chooser;
    popover->presentPopoverFromRect(
        rectOfButtonInSegmentedView(*control, segment), *control, kUIPopoverArrowDirectionUp, true);
}

void WorkSheetEditorViewController::propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser)
{
    if (!isPad())
        return;
    KelmoFillStyle* fill = chooser.GetFillStyle();
    // One pick writes the colour and closes the chooser. A missing fill, or an editor that takes
    // no input, skips the write but not the closing.
    if (fill && m_sheetScreen && takesInput()) {
        Ref<WorkSheetViewController> keep(*m_sheetScreen);
        const uint32_t color = QuvAdaptors::colorWithOpacity(*fill);
        // The kind comes from the segment the popover was opened on: 2 means text, and any other
        // value means background. The index must therefore be read before dismissExistingPopovers
        // below, and moving the text colour button to another segment means changing this number.
        m_sheetScreen->setSelectionColor(popoverSegmentIndex == 2 ? WorkSheetViewController::kTextColorKind
                                                                  : WorkSheetViewController::kBackgroundColorKind,
            color);
    }
    // The delegate goes first, so that a further report from the chooser while it is being
    // dismissed does not come back here and write again.
    chooser.setViewDelegate(nullptr);
    m_colorChooser = nullptr;
    dismissExistingPopovers();
    if (GridView* grid = worksheetView())
        grid->redraw();
}

PanelHost* WorkSheetEditorViewController::panelHost()
{
    Workbook* book = workbook();
    if (!book)
        return nullptr;
    // A new load is a new workbook: the host follows it.
    if (!m_panelHost || m_panelHostBook != book) {
        WorkSheetEditorViewController* self = this;
        m_panelHost = std::make_shared<PanelHost>(
            *book,
            [self]() {
                // Built each time the host asks, so it gives the sheet and region selected at that
                // moment and not those from when the host was made. Without a grid or controller
                // it stays a default selection.
                PanelSheetSelection selection;
                GridView* grid = self->worksheetView();
                if (self->m_gridController && grid) {
                    selection.sheet = self->m_gridController->currentWorksheet();
                    selection.region = ToWorksheetRegion(grid->selectedRegion());
                }
                return selection;
            },
            false);
        m_panelHost->changed = [self]() {
            if (GridView* grid = self->worksheetView())
                grid->redraw();
        };
        m_panelHostBook = book;
    }
    return m_panelHost.get();
}

// Returns true only when the host applied the report. A locked editor or a missing workbook
// returns false without a message, while a refusal that has text is shown to the user through the
// grid's screen.
bool WorkSheetEditorViewController::sendCellReport(const PanelReport& report)
{
    PanelHost* host = panelHost();
    if (!host || editingLocked())
        return false;
    if (host->apply(report))
        return true;
    if (m_sheetScreen && !host->lastRefusal().empty())
        m_sheetScreen->showMessage(String::CreateFromUTF8Lossy(host->lastRefusal())->Str());
    return false;
}

// The result is the position among all the bar's items, counting those without a custom view: a
// tagged control that is third in the list gives 2. A missing bar or an unknown tag gives -1,
// which callers pass on as it is.
int64_t WorkSheetEditorViewController::indexInFormatBarForTag(long tag) const
{
    if (!m_slidingBar)
        return -1;
    const UIBarButtonItemList& items = m_slidingBar->items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->customView && items[i]->customView->tag() == tag)
            return int64_t(i);
    return -1;
}

// ---- The Format Cells panel ----

RefPtr<FormatCellTabController> WorkSheetEditorViewController::makeFormatPanel()
{
    GridView* grid = worksheetView();
    // The checks come before dropFormatPanel, so a request that is turned down leaves a panel
    // already open untouched.
    if (!grid || !m_gridController || !m_sheetScreen || editingLocked() || !takesInput())
        return nullptr;
    dropFormatPanel();
    Ref<FormatCellTabController> panel = FormatCellTabController::init();
    const Region region = grid->selectedRegion();
    panel->setSelectedRegion(region);
    WorkSheetEditorViewController* self = this;
    // The panel runs its own step, and drops it before it goes.
    FormatCellTabController* running = panel.get();
    // The step writes to the region captured when the panel was made, even if the selection moves
    // later. It holds the panel as a raw pointer because the panel owns the step, and a counted
    // one would keep both alive. A screen that is gone makes it return false.
    panel->setWriteStep([self, region, running](const std::function<void()>& writes) {
        WorkSheetViewController* screen = self->m_sheetScreen.get();
        if (!screen)
            return false;
        Ref<WorkSheetViewController> keep(*screen);
        const FormatCellSize* size = running->formatCellSizePage();
        // The last argument is false only if the size page exists and its width was edited. With
        // no size page, or with the width untouched, it is true.
        return screen->formatCellsStep(region, writes, !(size && size->widthDirty()));
    });
    m_formatPanel = panel.get();
    m_formatPanelOnPad = isPad();
    return panel;
}

void WorkSheetEditorViewController::formatPanelProfileChanged()
{
    // Held locally because dropFormatPanel empties the member, and the panel is still needed below
    // to recognise its own popover.
    RefPtr<FormatCellTabController> panel = m_formatPanel;
    if (!panel || panel->ended())
        return;
    // Only a panel opened on the phone and still on the phone stays up, resized to the screen.
    // Every other pairing, such as phone to pad, falls through and closes it.
    if (!m_formatPanelOnPad && !isPad()) {
        if (UIView* v = panel->viewIfLoaded(); v && v->window())
            v->setFrame(UIScreen::mainScreen().bounds());
        return;
    }
    const bool onPad = m_formatPanelOnPad;
    // Written nowhere; the exit of the idiom it was opened in, run here
    // (the present idiom's would not match how it shows).
    dropFormatPanel();
    if (onPad) {
        // The popover is closed only if this panel is its content, since another chooser may have
        // taken its place.
        if (popOverController && &popOverController->contentViewController() == panel.get()) {
            popOverController->dismissPopoverAnimated(false);
            cleanupPopoverController();
        }
        if (GridView* grid = worksheetView())
            grid->redraw();
    } else {
        refreshWorksheet();
    }
}

void WorkSheetEditorViewController::dropFormatPanel(bool closing)
{
    // Moved out before anything else, so a call that comes back here while the panel is being
    // cancelled finds the member empty and returns.
    RefPtr<FormatCellTabController> panel = std::move(m_formatPanel);
    if (!panel)
        return;
    // Whatever is left of it writes nothing and reaches no editor.
    panel->setExitPageTarget(nullptr);
    panel->setWriteStep(nullptr);
    panel->setController(nullptr);
    // Cancel runs last, after the target is cleared: the exit actions cast their target, and a
    // null one reaches neither refreshWorksheet nor dismissPopover. With closing set, the panel is
    // only detached and is left to finish by itself.
    if (!panel->ended() && !closing)
        panel->cancel();
}

void WorkSheetEditorViewController::formatCells()
{
    RefPtr<FormatCellTabController> panel = makeFormatPanel();
    if (!panel)
        return;
    panel->setExitPageTarget(this);
    panel->setExitPageAction([](Object* target, FormatCellTabController&) {
        if (auto* editor = dynamic_cast<WorkSheetEditorViewController*>(target))
            editor->refreshWorksheet();
    });
    panel->setController(m_gridController.get());
    setFullScreenEstate();
    presentViewController(*panel, true);
}

void WorkSheetEditorViewController::iPadShowCellTypeProperties(int32_t page, long tag, long segment)
{
    if (!isPad())
        return;
    UIView* bar = formatBarView();
    auto* control = bar ? dynamic_cast<UISegmentedControl*>(bar->viewWithTag(tag)) : nullptr;
    RefPtr<FormatCellTabController> panel = makeFormatPanel();
    if (!panel)
        return;
    // The panel's pages are numbered 0 to 3. Any other value, such as -1, leaves the panel on the
    // tab it starts with.
    if (page >= 0 && page <= 3)
        panel->setSelectedIndex(page);
    panel->setExitPageTarget(this);
    panel->setExitPageAction([](Object* target, FormatCellTabController&) {
        if (auto* editor = dynamic_cast<WorkSheetEditorViewController*>(target))
            editor->dismissPopover();
    });
    panel->setController(m_gridController.get());
    const GraphicsSize size { kMinimumScreenWidth, FormatCellTabController::kPopoverHeight };
    panel->setContentSizeForViewInPopover(size);
    // The tabs' stacks are in the panel's view before it appears, so they
    // appear with it (a colour chooser's pop reports back only then).
    panel->view();
    Ref<BasePopoverController> popover = BasePopoverController::popoverWithContentViewController(*panel);
    popover->setPopoverContentSize(size);
    setPopover(*popover, int32_t(indexInFormatBarForTag(tag)), int32_t(segment));
    // With the control found, the popover points at the pressed segment. Otherwise it points at a
    // one-point square in the middle of the view's top edge: a view 1024 wide gives x 512.
    if (control)
        popover->presentPopoverFromRect(rectOfButtonInSegmentedView(*control, segment), *control, 1, true);
    else if (UIView* root = viewIfLoaded())
        popover->presentPopoverFromRect({ root->bounds().width / 2, 0, 1, 1 }, *root, 1, true);
}

void WorkSheetEditorViewController::refreshWorksheet()
{
    // The panel is ending when this runs as its exit action, so the editor only lets go of it;
    // dropFormatPanel here would cancel a panel that is already on its way out.
    m_formatPanel = nullptr;
    if (GridView* grid = worksheetView())
        grid->redraw();
    updateFontToolbar();
}

} // namespace kelmo

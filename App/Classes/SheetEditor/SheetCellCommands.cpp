// The editor screen's share of the cell commands: which of them the bars
// offer, running them, the desktop's Control+C, X and V, the file name a
// copy records, and where the action sheets and the function chooser show
// (the phone's navigation stack, the pad's popover at the Functions
// control).

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UISegmentedControl.h"

namespace kelmo {

bool WorkSheetEditorViewController::cellCommandAvailable(SheetCommand command)
{
    switch (command) {
    case SheetCommand::kInsertCells:
    case SheetCommand::kClearSelectedCells:
    case SheetCommand::kCopyCells:
    case SheetCommand::kCutCells:
    case SheetCommand::kPasteCells:
    case SheetCommand::kFunctionCells:
    case SheetCommand::kSumCells:
        return true;
    default:
        return false;
    }
}

void WorkSheetEditorViewController::runCellCommand(SheetCommand command)
{
    WorkSheetViewController* screen = m_sheetScreen.get();
    if (!screen || !takesInput())
        return;
    Ref<WorkSheetViewController> keep(*screen);
    switch (command) {
    case SheetCommand::kInsertCells:
        screen->insertCells();
        break;
    case SheetCommand::kClearSelectedCells:
        screen->clearSelectedCells();
        break;
    case SheetCommand::kCopyCells:
        screen->copyCells();
        break;
    case SheetCommand::kCutCells:
        screen->cutCells();
        break;
    case SheetCommand::kPasteCells:
        screen->pasteCells();
        break;
    case SheetCommand::kFunctionCells:
        screen->functionCells();
        break;
    case SheetCommand::kSumCells:
        screen->sumCells();
        break;
    default:
        break;
    }
}

bool WorkSheetEditorViewController::formulaFieldEditing() const
{
    return m_formulaBar && m_formulaBar->formulaField().isFirstResponder();
}

// While the formula field is being edited the keys are the field's own.
void WorkSheetEditorViewController::editorCopy()
{
    if (formulaFieldEditing()) {
        m_formulaBar->formulaField().performAction("copy:", nullptr);
        return;
    }
    runSheetCommand(SheetCommand::kCopyCells);
}

void WorkSheetEditorViewController::editorCut()
{
    if (formulaFieldEditing()) {
        m_formulaBar->formulaField().performAction("cut:", nullptr);
        return;
    }
    runSheetCommand(SheetCommand::kCutCells);
}

void WorkSheetEditorViewController::editorPaste()
{
    if (formulaFieldEditing()) {
        m_formulaBar->formulaField().performAction("paste:", nullptr);
        return;
    }
    runSheetCommand(SheetCommand::kPasteCells);
}

std::u16string WorkSheetEditorViewController::cellClipboardFileName() const
{
    // In-memory data, or no name: the copy records none.
    if (!sheet || sheet->isDataRef() || !sheet->filename)
        return {};
    return sheet->filename->Str();
}

void WorkSheetEditorViewController::presentCellSheet(UIAlertView& prompt)
{
    // The editor is the sheet's delegate: the base's handler sees it
    // first, then the grid's screen acts on its tag (handleAlertView).
    prompt.setDelegate(this);
    presentAlert(prompt);
}

void WorkSheetEditorViewController::presentFunctionChooser(::kelmo::GenericChooserViewController& chooser)
{
    if (!takesInput())
        return;
    UINavigationController* navigation = navigationController();
    UIView* anchor = formatBarView() ? formatBarView()->viewWithTag(kFunctionsControlTag) : nullptr;
    auto* segments = dynamic_cast<UISegmentedControl*>(anchor);
    if (!isPad() && navigation) {
        setFullScreenEstate();
        navigation->pushViewController(chooser, true);
        return;
    }
    dismissExistingPopovers();
    chooser.setViewInPopover(true);
    Ref<TintedNavigationController> wrapped = TintedNavigationController::controllerWithRootViewController(chooser);
    Ref<BasePopoverController> popover = UIPopoverController21::popoverWithContentViewController(*wrapped);
    popover->setPopoverContentSize({ 320, 480 });
    setPopover(*popover, -1, 1);
    if (segments)
        popover->presentPopoverFromRect(rectOfButtonInSegmentedView(*segments, 1), *segments, 1, true);
    else if (UIView* root = viewIfLoaded())
        popover->presentPopoverFromRect({ root->bounds().width / 2, 0, 1, 1 }, *root, 1, true);
}

void WorkSheetEditorViewController::closeFunctionChooser(::kelmo::GenericChooserViewController& chooser)
{
    if (chooser.viewInPopover()) {
        dismissExistingPopovers();
        return;
    }
    UINavigationController* navigation = chooser.navigationController();
    if (navigation && navigation->topViewController() == &chooser)
        navigation->popViewControllerAnimated(true);
}

} // namespace kelmo

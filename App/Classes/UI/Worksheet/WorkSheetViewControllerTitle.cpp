// The worksheet editor screen's two-line title: the workbook's title above,
// the shown worksheet's name below; a tap on it edits the shown cell.

#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Worksheet/WorksheetTitleView.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/UI/UIViewController.h"

namespace kelmo {

namespace {

// Null when there is no item, no title view, or a title view of another class; the callers then
// skip their update.
WorksheetTitleView* TitleViewOf(UINavigationItem* item)
{
    return item ? dynamic_cast<WorksheetTitleView*>(item->titleView.get()) : nullptr;
}

GraphicsRect TitleFrame(GraphicsSize bar)
{
    // The left inset of 85 is matched on the right by taking 170 off the width: a bar 390 wide
    // gives a title 220 wide from x 85. A bar narrower than 170 gives width 0, never a negative
    // one.
    const double width = std::isfinite(bar.width) ? std::max(0.0, bar.width - 170) : 0;
    const double height = std::isfinite(bar.height) ? std::max(0.0, bar.height) : 0;
    return { 85, 0, width, height };
}

} // namespace

void WorkSheetViewController::setTitleView()
{
    UINavigationItem* item = titleNavigationItem();
    if (!item)
        return;
    Ref<WorksheetTitleView> title = WorksheetTitleView::initWithFrame(TitleFrame(titleNavigationBarSize()));
    // A title given through setTitle wins over the entry name for as long as the override is set.
    title->setMainText(m_titleOverride ? *m_titleOverride : entryName());
    title->setOnLightBar(titleBarIsLight());
    title->setTarget(this);
    title->setAction([](Object* target) {
        if (auto* screen = dynamic_cast<WorkSheetViewController*>(target))
            screen->titleTouched();
    });
    // The fresh view replaces the former one and has no worksheet name yet, so a caller that wants
    // the second line must call setWorksheetTitleName afterwards.
    item->titleView = title.get();
    titleNavigationItemChanged();
}

void WorkSheetViewController::setTitle(const std::u16string& title)
{
    // Kept even when no title view is in place, so that a later setTitleView still shows it.
    m_titleOverride = title;
    if (WorksheetTitleView* view = TitleViewOf(titleNavigationItem()))
        view->setMainText(title);
}

void WorkSheetViewController::setWorksheetTitleName(const std::u16string& name)
{
    if (WorksheetTitleView* view = TitleViewOf(titleNavigationItem()))
        view->setSubText(name);
}

void WorkSheetViewController::handleNameChange()
{
    // Dropped before the view is rebuilt: setTitleView would otherwise show the old override
    // instead of entryName().
    m_titleOverride.reset();
    setTitleView();
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (sheet)
        setWorksheetTitleName(std::u16string(sheet->GetName()->View()));
}

void WorkSheetViewController::titleTouched()
{
    if (m_formulaBar)
        m_formulaBar->setFocus();
}

void WorkSheetViewController::layoutTitleView()
{
    UINavigationItem* item = titleNavigationItem();
    if (WorksheetTitleView* view = TitleViewOf(item)) {
        view->setFrame(TitleFrame(titleNavigationBarSize()));
        view->layoutSubviews();
        titleNavigationItemChanged();
    }
}

} // namespace kelmo

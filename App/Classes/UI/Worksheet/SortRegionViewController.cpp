/*
 * Holds the state of one sort (the block, the direction, the key's offset inside the block and the
 * order) and turns taps into changes to it. A tap on a row pushes a chooser whose exit action
 * comes back to this panel; the matching update method checks the value, stores it, pops the
 * chooser if it is still on top and reloads the table. The order comes from the footer's segmented
 * control. Sort passes all four values to the sheet screen, so the block and the screen must be
 * set before it is tapped. Both ways out pop the panel first and call the host's action last.
 */
#include "App/Classes/UI/Worksheet/SortRegionViewController.h"

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UISegmentedControl.h"

#include <algorithm>

namespace kelmo {

namespace {

// A lookup that yields no string falls back to the key, so a label reads as the English key
// instead of staying blank.
std::u16string SortText(std::u16string_view key)
{
    RefPtr<String> text = Bundle::LocalizedString(key, u"Quv_Localizable");
    return text ? std::u16string(text->View()) : std::u16string(key);
}

std::string SortTextUTF8(std::u16string_view key)
{
    return String::Create(SortText(key))->UTF8();
}

} // namespace

SortRegionViewController::SortRegionViewController(UITableViewStyle style) : UITableViewController(style) { }

Ref<SortRegionViewController> SortRegionViewController::tableControllerWithStyle(UITableViewStyle style)
{
    return adoptRef(new SortRegionViewController(style));
}

// A chooser can outlive the panel, for instance while another owner still holds it. With its
// target cleared, the exit action's cast yields null and the action does nothing, instead of
// reaching a destroyed panel.
SortRegionViewController::~SortRegionViewController()
{
    if (m_sortTypeChooser)
        m_sortTypeChooser->setExitPageTarget(nullptr);
    if (m_offsetChooser)
        m_offsetChooser->setExitPageTarget(nullptr);
}

// The direction is derived from the selection flags: whole rows alone give 1, while whole columns,
// a plain block or a selection with both flags give 0.
void SortRegionViewController::setSortRegion(const Region& region)
{
    m_sortRegion = region;
    m_sortType = region.rowSelected && !region.colSelected ? 1 : 0;
}

// May be called before the view loads: the control does not exist then, and viewDidLoad takes its
// first segment from the flag. Segment 0 is ascending, segment 1 descending.
void SortRegionViewController::setBAscending(bool on)
{
    m_bAscending = on;
    if (m_ascendingControl)
        m_ascendingControl->setSelectedSegmentIndex(on ? 0 : 1);
}

std::u16string SortRegionViewController::StringFromSortType(int32_t type)
{
    return SortText(type == 0 ? u"Top to bottom" : u"Left to right");
}

// The offset counts from the block's first column or row, not from the sheet's. A block starting
// at column index 2 with offset 1 gives index 3, "Column D". The sum is made in 64 bits and then
// clamped, so a block near the integer limit cannot overflow and a negative index cannot reach the
// title functions.
std::u16string SortRegionViewController::rowOrColumnStringFromSortOffsetSelection(int32_t offset) const
{
    if (m_sortType == 0)
        return SortText(u"Column") + u" "
            + std::u16string(
                ColumnTitleAtIndex(int32_t(std::clamp<int64_t>(int64_t(m_sortRegion.col) + offset, 0, INT32_MAX)))
                    ->View());
    return SortText(u"Row") + u" "
        + std::u16string(
            RowTitleAtIndex(int32_t(std::clamp<int64_t>(int64_t(m_sortRegion.row) + offset, 0, INT32_MAX - 1)))
                ->View());
}

void SortRegionViewController::viewDidLoad()
{
    UITableViewController::viewDidLoad();
    title = SortTextUTF8(u"Sort");
    // The handlers borrow the panel through a raw pointer. The panel owns the segmented control,
    // so a counted reference in that control's handler would form a cycle and neither would be
    // freed.
    SortRegionViewController* raw = this;
    setNavigationItemRightBarButtonItem(
        UIBarButtonItem::itemWithTitle(SortTextUTF8(u"Sort"), UIBarButtonItem::Style::kDone, [raw](UIBarButtonItem&) {
            raw->sort();
        }).get());
    setNavigationItemLeftBarButtonItem(UIBarButtonItem::itemWithTitle(
        SortTextUTF8(u"Cancel"), UIBarButtonItem::Style::kPlain, [raw](UIBarButtonItem&) {
            raw->cancel();
        }).get());
    UITableView& table = tableView();
    table.setScrollEnabled(false);
    const double width = kMinimumScreenWidth;
    // The footer is laid out for a width of 320: the control starts at 10 and is 300 wide, which
    // leaves 10 on each side.
    Ref<UIView> footer = UIView::Create({ 0, 0, width, 40 });
    m_ascendingControl = UISegmentedControl::CreateWithTitles(
        { SortText(u"Ascending"), SortText(u"Descending") }, { 10, 2, width - 20, 35 });
    m_ascendingControl->setSelectedSegmentIndex(m_bAscending ? 0 : 1);
    m_ascendingControl->addTarget(
        this, [raw](UIControl&, UIEvent*) { raw->ascendingChanged(); }, kUIControlEventValueChanged);
    footer->addSubview(*m_ascendingControl);
    table.setTableFooterView(footer);
}

// Segment 0 alone means ascending; any other index, including that of no selection, reads as
// descending.
void SortRegionViewController::ascendingChanged()
{
    m_bAscending = m_ascendingControl && m_ascendingControl->selectedSegmentIndex() == 0;
}

RefPtr<UITableViewCell> SortRegionViewController::cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    Ref<UITableViewCell> cell = UITableViewCell::Create(UITableViewCellStyle::kValue1, "SortCell");
    cell->setAccessoryType(UITableViewCellAccessoryType::kDisclosureIndicator);
    // Each section has a single row, so the section number alone tells the direction cell from the
    // key cell.
    if (indexPath.section == 0) {
        cell->textLabel().setText(SortText(u"Direction"));
        if (UILabel* detail = cell->detailTextLabel())
            detail->setText(StringFromSortType(m_sortType));
    } else {
        // The label follows the direction: type 0 moves rows by the values of a key column, type 1
        // moves columns by the values of a key row.
        cell->textLabel().setText(SortText(m_sortType == 0 ? u"Sort Column" : u"Sort Row"));
        if (UILabel* detail = cell->detailTextLabel())
            detail->setText(rowOrColumnStringFromSortOffsetSelection(m_sortRowOrColumnOffset));
    }
    return cell;
}

std::optional<std::u16string> SortRegionViewController::titleForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? SortText(u"Sort details") : std::u16string();
}

void SortRegionViewController::didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    if (indexPath.section == 0)
        chooseDirection();
    else
        chooseKey();
}

// The choices carry the values 0 and 1, the same numbers m_sortType uses, so the chooser's value
// can be preset from it and read back without a table between them.
void SortRegionViewController::chooseDirection()
{
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    chooser->title = SortTextUTF8(u"Sort Direction");
    chooser->setSelections({ SelectionObject::selectionObjectWithName(*String::Create(StringFromSortType(0)), 0),
        SelectionObject::selectionObjectWithName(*String::Create(StringFromSortType(1)), 1) });
    chooser->setValue(m_sortType);
    chooser->setExitPageTarget(this);
    // The action is a plain function pointer and can capture nothing, so the panel arrives as the
    // target and is cast back. A cleared target fails the cast and is ignored.
    chooser->setExitPageAction([](Object* target, GenericChooserViewController& sender) {
        if (auto* panel = dynamic_cast<SortRegionViewController*>(target))
            panel->updateFromSortTypeChooserPage(sender);
    });
    // Only the newest chooser may report back; an earlier one that is still alive loses its target
    // before it is replaced.
    if (m_sortTypeChooser)
        m_sortTypeChooser->setExitPageTarget(nullptr);
    m_sortTypeChooser = chooser.get();
    if (UINavigationController* navigation = navigationController())
        navigation->pushViewController(*chooser, true);
}

void SortRegionViewController::chooseKey()
{
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    chooser->title = SortTextUTF8(u"Sort Direction");
    // One row per column (row) of the block, as many as a table shows.
    const int64_t extent = m_sortType == 1 ? m_sortRegion.rowExtent : m_sortRegion.colExtent;
    // An extent of 0 or less still offers one row, and a whole-sheet extent is cut to the table's
    // limit. A block of columns B to D has extent 3 and offers "Column B", "Column C" and "Column
    // D" with the values 0, 1 and 2.
    const int64_t count = std::clamp<int64_t>(extent, 1, UILimits::kMaxTableRows);
    std::vector<Ref<SelectionObject>> rows;
    rows.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i)
        rows.push_back(SelectionObject::selectionObjectWithName(
            *String::Create(rowOrColumnStringFromSortOffsetSelection(int32_t(i))), int32_t(i)));
    chooser->setSelections(std::move(rows));
    chooser->setValue(m_sortRowOrColumnOffset);
    chooser->setExitPageTarget(this);
    chooser->setExitPageAction([](Object* target, GenericChooserViewController& sender) {
        if (auto* panel = dynamic_cast<SortRegionViewController*>(target))
            panel->updateFromRowOrColumnOffsetChooserPage(sender);
    });
    if (m_offsetChooser)
        m_offsetChooser->setExitPageTarget(nullptr);
    m_offsetChooser = chooser.get();
    if (UINavigationController* navigation = navigationController())
        navigation->pushViewController(*chooser, true);
}

// Pops only when something lies above the panel, since a chooser that has already gone would
// otherwise cost the panel its own place on the stack. The tapped row is deselected after the
// reload so that it does not stay highlighted.
void SortRegionViewController::reloadAfterChooser()
{
    if (UINavigationController* navigation = navigationController();
        navigation && navigation->topViewController() != this)
        navigation->popViewControllerAnimated(true);
    if (isViewLoaded()) {
        tableView().reloadData();
        if (std::optional<UIIndexPath> selected = tableView().indexPathForSelectedRow())
            tableView().deselectRowAtIndexPath(*selected, true);
    }
}

void SortRegionViewController::updateFromSortTypeChooserPage(GenericChooserViewController& chooser)
{
    // Any value but 1 becomes 0. The offset restarts at 0 because it counted along the other axis:
    // the sixth column says nothing about which row to use.
    m_sortType = chooser.value() == 1 ? 1 : 0;
    m_sortRowOrColumnOffset = 0;
    reloadAfterChooser();
}

void SortRegionViewController::updateFromRowOrColumnOffsetChooserPage(GenericChooserViewController& chooser)
{
    const int64_t extent = m_sortType == 1 ? m_sortRegion.rowExtent : m_sortRegion.colExtent;
    // The key must lie inside the block: with an extent of 3 the value 2 is kept, while 3 or -1
    // falls back to 0, the first column or row.
    m_sortRowOrColumnOffset = chooser.value() >= 0 && chooser.value() < extent ? chooser.value() : 0;
    reloadAfterChooser();
}

// Pops only when the panel is on top and has a screen beneath it. As the root of its navigation
// controller it stays, and taking it down is left to the host's action.
void SortRegionViewController::closePanel()
{
    UINavigationController* navigation = navigationController();
    if (navigation && navigation->topViewController() == this && navigation->viewControllers().size() > 1)
        navigation->popViewControllerAnimated(true);
}

bool SortRegionViewController::sort()
{
    // Popping can drop the last reference to the panel, yet the exit action still receives it;
    // this reference keeps it alive until the method returns.
    Ref<SortRegionViewController> keep(*this);
    const bool sorted
        = m_sheetScreen && m_sheetScreen->sortRegion(m_sortRegion, m_sortType, m_sortRowOrColumnOffset, m_bAscending);
    // The panel closes and the exit action runs whether or not the block was sorted; the return
    // value alone tells the two apart.
    closePanel();
    if (m_exitPageAction)
        m_exitPageAction(m_exitPageTarget, *this);
    return sorted;
}

void SortRegionViewController::cancel()
{
    // Held for the same reason as in sort: the cancel action gets the panel after it has been
    // popped.
    Ref<SortRegionViewController> keep(*this);
    closePanel();
    if (m_cancelAction)
        m_cancelAction(m_cancelTarget, *this);
}

} // namespace kelmo

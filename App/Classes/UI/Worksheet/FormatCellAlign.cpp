/*
 * Builds a three-section table of segmented controls over four value fields and writes the user's
 * choices back to them. Each row takes its starting segment from its field, and a change of
 * segment runs that row's handler, which passes index and value to segmentChosen. There the field
 * is updated and its bit set in m_changed. The control members point at the controls made last,
 * and the handlers read their index from those.
 */
#include "App/Classes/UI/Worksheet/FormatCellAlign.h"
#include "App/Classes/UI/Worksheet/FormatCellPageView.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISegmentedControl.h"

#include <algorithm>

namespace kelmo {

namespace {

std::u16string AlignText(std::u16string_view key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

} // namespace

void FormatCell::layoutSubviews()
{
    // The width is set before the base class lays the row out, so that layout already works with
    // the final size. It is taken from the drawn background, not the cell's bounds, and held at 0
    // for a row too narrow for both margins.
    if (UIView* accessory = accessoryView(); accessory && m_accessoryFillsRow) {
        GraphicsRect frame = accessory->frame();
        frame.width = std::max(backgroundRect().width - 10 - kAccessoryMargin, 0.0);
        accessory->setFrame(frame);
    }
    UITableViewCell::layoutSubviews();
    textLabel().setAdjustsFontSizeToFitWidth(true);
    textLabel().setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
}

FormatCellAlign::~FormatCellAlign()
{
    // The table may outlive the page in a pending layout pass.
    if (m_myTableView) {
        m_myTableView->setDataSource(nullptr);
        m_myTableView->setTableDelegate(nullptr);
    }
}

Ref<FormatCellAlign> FormatCellAlign::initWithNibName()
{
    Ref<FormatCellAlign> page = adoptRef(new FormatCellAlign());
    page->title = String::Create(AlignText(u"Align"))->UTF8();
    return page;
}

// Codes and segments run in different orders, so neither may be used for the other: code 3 is
// shown as segment 1, and HAlignValueFromSegmentIndex turns segment 1 back into 3. The -1 for an
// unknown code makes makeControl select nothing.
int32_t FormatCellAlign::segmentIndexFromHAlign(int32_t code)
{
    switch (code) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 1;
    default:
        return -1;
    }
}

int32_t FormatCellAlign::HAlignValueFromSegmentIndex(long index)
{
    switch (index) {
    case 1:
        return 3;
    case 2:
        return 1;
    case 3:
        return 2;
    // Covers segment 0 and also -1, a cleared control. The 0 returned for -1 is never stored,
    // because segmentChosen tests the index before it uses the value.
    default:
        return 0;
    }
}

void FormatCellAlign::loadView()
{
    FormatCellPageView page = MakeFormatCellPageView(parentViewController(), *this, *this);
    m_myTableView = page.table;
    setView(page.root);
}

long FormatCellAlign::numberOfRowsInSection(UITableView&, long section)
{
    if (section == 0 || section == 1)
        return 1;
    return section == 2 ? 2 : 0;
}

std::optional<std::u16string> FormatCellAlign::titleForHeaderInSection(UITableView&, long section)
{
    switch (section) {
    case 0:
        return AlignText(u"Horizontal alignment");
    case 1:
        return AlignText(u"Vertical alignment");
    case 2:
        return AlignText(u"Text control");
    default:
        return std::u16string();
    }
}

std::optional<double> FormatCellAlign::heightForRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    return indexPath.section == 2 ? kTextControlRowHeight : kAlignmentRowHeight;
}

// Shared by the four rows; the member pointer says which handler a change runs. The selection is
// set before the target is added, so showing the starting value cannot reach the handler and mark
// the field as changed.
Ref<UISegmentedControl> FormatCellAlign::makeControl(
    std::vector<std::u16string> titles, GraphicsRect frame, long selected, void (FormatCellAlign::*changed)())
{
    const long count = long(titles.size());
    Ref<UISegmentedControl> control = UISegmentedControl::CreateWithTitles(titles, frame);
    // An index outside the titles leaves every segment unselected: with the three vertical titles,
    // 0 to 2 are shown, while -1 or 3 selects none.
    control->setSelectedSegmentIndex(selected >= 0 && selected < count ? selected : UISegmentedControl::kNoSegment);
    FormatCellAlign* self = this;
    control->addTarget(
        this, [self, changed](UIControl&, UIEvent*) { (self->*changed)(); }, kUIControlEventValueChanged);
    return control;
}

RefPtr<UITableViewCell> FormatCellAlign::cellForRowAtIndexPath(UITableView& table, UIIndexPath indexPath)
{
    // Never reused: each row shown anew makes its control from the value
    // now, so a row scrolled back shows the user's last choice.
    Ref<FormatCell> cell = FormatCell::Create(UITableViewCellStyle::kValue1, "FormatCell");
    // A table without a width yet falls back to the screen's, so the control frames computed below
    // don't come out negative.
    const double width = table.bounds().width > 0 ? table.bounds().width : screenSize().width;
    cell->setFrame({ 0, 0, width, heightForRowAtIndexPath(table, indexPath).value_or(44) });
    const double cellWidth = cell->bounds().width;
    const double cellHeight = cell->bounds().height;
    if ((indexPath.section == 0 || indexPath.section == 1) && indexPath.row == 0) {
        const bool horizontal = indexPath.section == 0;
        std::vector<std::u16string> titles = horizontal
            ? std::vector<std::u16string> { AlignText(u"Auto"), AlignText(u"Left"), AlignText(u"Center"),
                  AlignText(u"Right") }
            : std::vector<std::u16string> { AlignText(u"Top"), AlignText(u"Middle"), AlignText(u"Bottom") };
        const int32_t value = ValueObjectValueOrIndeterminate(horizontal ? m_horizAlign : m_vertAlign);
        // The vertical value is itself the segment index (0 Top, 1 Middle, 2 Bottom), and
        // vertAlignChanged stores the index unconverted. Reordering those titles would change the
        // meaning of stored values; the horizontal row goes through the code table instead.
        const long selected = horizontal ? segmentIndexFromHAlign(value) : value;
        // In a cell 320 wide the control starts out 300 wide at x 10. This is a first size, as
        // FormatCell::layoutSubviews sets the width again from the row's drawn background.
        Ref<UISegmentedControl> control = makeControl(std::move(titles), { 10, 0, cellWidth - 20, 35 }, selected,
            horizontal ? &FormatCellAlign::horizAlignChanged : &FormatCellAlign::vertAlignChanged);
        (horizontal ? m_horizAlignControl : m_vertAlignControl) = control;
        cell->contentView().addSubview(*control);
        cell->setAccessoryView(control);
        cell->setAccessoryFillsRow(true);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    } else if (indexPath.section == 2 && (indexPath.row == 0 || indexPath.row == 1)) {
        const bool merge = indexPath.row == 0;
        SetCellText(*cell, AlignText(merge ? u"Merge cells" : u"Wrap text"));
        // The height follows the row: 45 less 10 gives 35, the same as the alignment controls. Yes
        // must stay segment 0 and No segment 1, in step with the helpers that turn a value into a
        // segment and back.
        Ref<UISegmentedControl> control = makeControl({ AlignText(u"Yes"), AlignText(u"No") },
            { 0, 0, 120, cellHeight - 10 }, ValueObjectSegmentIndex(merge ? m_mergeCells : m_wrapText),
            merge ? &FormatCellAlign::mergeCellsChanged : &FormatCellAlign::wrapTextChanged);
        (merge ? m_mergeCellsControl : m_wrapTextControl) = control;
        cell->setAccessoryView(control);
        cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    }
    return cell;
}

void FormatCellAlign::segmentChosen(ValueObject& field, long index, int32_t value, Changed which)
{
    // A negative index means no segment is selected. The field keeps its number but is flagged as
    // mixed, and the early return skips markChanged, so clearing a control does not itself count
    // as a change.
    if (index < 0) {
        field = ValueObjectMake(ValueObjectValue(field), true);
        return;
    }
    field = ValueObjectWithChangedValue(field, value);
    markChanged(which);
}

void FormatCellAlign::horizAlignChanged()
{
    // The control exists once its row has been built; before that there is no choice to read and
    // the field stays as it was set.
    if (!m_horizAlignControl)
        return;
    const long index = m_horizAlignControl->selectedSegmentIndex();
    segmentChosen(m_horizAlign, index, HAlignValueFromSegmentIndex(index), kChangedHorizAlign);
}

void FormatCellAlign::vertAlignChanged()
{
    if (!m_vertAlignControl)
        return;
    const long index = m_vertAlignControl->selectedSegmentIndex();
    segmentChosen(m_vertAlign, index, int32_t(index), kChangedVertAlign);
}

void FormatCellAlign::mergeCellsChanged()
{
    if (!m_mergeCellsControl)
        return;
    const long index = m_mergeCellsControl->selectedSegmentIndex();
    // The value is worked out before the index is tested, which does no harm for a cleared
    // control: segmentChosen returns on the negative index without using it.
    segmentChosen(m_mergeCells, index, ValueObjectValue(ValueObjectWithValueFromSegmentIndex(m_mergeCells, index)),
        kChangedMergeCells);
}

void FormatCellAlign::wrapTextChanged()
{
    if (!m_wrapTextControl)
        return;
    const long index = m_wrapTextControl->selectedSegmentIndex();
    segmentChosen(
        m_wrapText, index, ValueObjectValue(ValueObjectWithValueFromSegmentIndex(m_wrapText, index)), kChangedWrapText);
}

} // namespace kelmo

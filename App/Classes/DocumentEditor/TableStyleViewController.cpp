/*
 * Runs a three-page panel that edits a table through two borrowed delegates, one for the table and
 * one for its cells. The constructor builds the pages and loadView adds the segments in the same
 * order, so an index means the same page in both. Each switch of page reloads the header page,
 * which throws away its number controls and makes them again from the delegate's current counts. A
 * tap on a control goes back through handleUpDownViewChanged to the delegate, and a style picked
 * in the chooser is passed on by tableWasSelected.
 */
#include "App/Classes/DocumentEditor/TableStyleViewController.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITableViewCell.h"

#include <cmath>

namespace kelmo {

namespace {

std::u16string TableStyleLabel(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->Str();
}

// Indexed by section, in the same order as the controls and counts picked in
// cellForRowAtIndexPath.
constexpr const char16_t* kHeaderLabelKeys[3] = { u"Header Rows", u"Header Columns", u"Footer Rows" };

} // namespace

// ---- The Headers page ----

Ref<TableHeaderStyleView> TableHeaderStyleView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<TableHeaderStyleView> view = adoptRef(new TableHeaderStyleView(frame));
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    return view;
}

TableHeaderStyleView::TableHeaderStyleView(GraphicsRect frame) : UITableView(frame, UITableViewStyle::kGrouped) { }

TableHeaderStyleView::~TableHeaderStyleView()
{
    // Someone else may still hold a control after this view is gone; with its delegate cleared it
    // cannot call back into a destroyed object.
    for (NumberUpDownView* control :
        { m_headerRowsSelectorView.get(), m_headerColumnsSelectorView.get(), m_footerRowsSelectorView.get() })
        if (control)
            control->setDelegate(nullptr);
}

// The controls must go before the base reload: cellForRowAtIndexPath leaves a filled slot alone,
// so an old control would keep its old number. Taking it out of its superview also keeps a reused
// cell from holding two.
void TableHeaderStyleView::reloadData()
{
    for (RefPtr<NumberUpDownView>* control :
        { &m_headerRowsSelectorView, &m_headerColumnsSelectorView, &m_footerRowsSelectorView })
        if (*control) {
            (*control)->setDelegate(nullptr);
            (*control)->removeFromSuperview();
            *control = nullptr;
        }
    UITableView::reloadData();
}

std::optional<double> TableHeaderStyleView::heightForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    if (path.section >= 0 && path.section <= 2)
        return kRowHeight;
    return table.rowHeight();
}

// Tries the current size first, then one point less each time. With 120 points of room, a text 130
// wide at 17, 124 at 16 and 117 at 15 ends at 15. A width that is NaN counts as not fitting.
double TableHeaderStyleView::updateTableViewCellText(UITableViewCell& cell, double width)
{
    UILabel& label = cell.textLabel();
    double size = label.font().pointSize();
    if (!std::isfinite(size) || size <= 0)
        size = kLabelFontSize;
    // Rounded up, so 100.2 needs 101 points of room. Going through float first drops tiny double
    // noise that would otherwise push a whole number up by one.
    const auto measured = [&](double points) {
        return std::ceil(float(StringDrawing::SizeOnOneLine(*label.font().CopyWithSize(points), label.text()).width));
    };
    // Point by point down; a width no size fits (0, or negative) stops at
    // the floor and the label cuts its text off.
    while (size > kSmallestLabelFontSize && !(measured(size) <= width))
        size -= 1;
    // Steps of one can jump past the floor: 8.5 goes to 7.5 and is brought back to 8. A label that
    // started below the floor is raised to it as well.
    size = std::max(size, kSmallestLabelFontSize);
    label.setFont(label.font().CopyWithSize(size));
    return size;
}

RefPtr<UITableViewCell> TableHeaderStyleView::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell
        = table.dequeueCellForIndexPath(path, UITableViewCellStyle::kValue1, kLabelFontSize, FontTraitBold);
    if (path.section < 0 || path.section > 2)
        return cell;
    // The frame and layout come first because the label's room and the control's position are both
    // worked out from the content view's width.
    cell->setFrame({ 0, 0, table.bounds().width, kRowHeight });
    cell->layoutIfNeeded();
    cell->textLabel().setText(TableStyleLabel(kHeaderLabelKeys[path.section]));
    cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    UIView& content = cell->contentView();
    // Only the header columns label is fitted. Content 320 wide leaves it 180, after the control's
    // 120 and 20 of spacing.
    if (path.section == 1)
        updateTableViewCellText(*cell, content.bounds().width - (kControlWidth + 20));
    RefPtr<NumberUpDownView>* slot = path.section == 0 ? &m_headerRowsSelectorView
        : path.section == 1                            ? &m_headerColumnsSelectorView
                                                       : &m_footerRowsSelectorView;
    // An existing control keeps its place and number; a fresh count is read only after reloadData
    // has emptied the slot.
    if (*slot)
        return cell;
    uint32_t count = 0;
    if (m_viewDelegate)
        count = path.section == 0 ? m_viewDelegate->GetHeaderRowCount()
            : path.section == 1   ? m_viewDelegate->GetHeaderColumnCount()
                                  : m_viewDelegate->GetFooterRowCount();
    // In content 320 wide the control sits at x 190, 10 points from the right edge, and at y 5,
    // centred in the 80 point row. The flexible left margin keeps that right gap when the cell
    // widens.
    Ref<NumberUpDownView> control = NumberUpDownView::initWithFrame({ content.bounds().width - kControlWidth - 10,
        (kRowHeight - kControlHeight) / 2, kControlWidth, kControlHeight });
    control->setAutoresizingMask(kUIViewAutoresizingFlexibleLeftMargin);
    control->setMin(0);
    control->setMax(1);
    control->setIncrement(1);
    control->setDecimalPlaces(0);
    // A table with 3 header rows shows 1 here. Nothing is written back until the control is
    // tapped.
    control->setNumber(double(std::min<uint32_t>(count, 1)));
    // Set after the number, so filling in the count is not reported as a change by the user.
    control->setDelegate(this);
    content.addSubview(*control);
    *slot = control;
    return cell;
}

void TableHeaderStyleView::handleUpDownViewChanged(NumberUpDownView& view)
{
    if (!m_viewDelegate)
        return;
    const double number = view.number();
    // Converting a negative, NaN or oversized double to an unsigned integer is undefined in C++,
    // so the value is limited first. Anything not finite or not above 0 gives 0, anything above 1
    // gives 1, and a fraction such as 0.5 is cut to 0.
    const uint32_t count = std::isfinite(number) && number > 0 ? uint32_t(std::min(number, 1.0)) : 0;
    // The sender is told apart by address, so a control dropped by an earlier reload matches no
    // slot and changes nothing.
    if (&view == m_headerRowsSelectorView.get())
        m_viewDelegate->SetHeaderRowCount(count);
    else if (&view == m_headerColumnsSelectorView.get())
        m_viewDelegate->SetHeaderColumnCount(count);
    else if (&view == m_footerRowsSelectorView.get())
        m_viewDelegate->SetFooterRowCount(count);
}

// ---- The Cells page ----

Ref<TableCellStyleView> TableCellStyleView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<TableCellStyleView> view = adoptRef(new TableCellStyleView(frame));
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    view->setMomentaryCharacterStyleButtons(false);
    return view;
}

TableCellStyleView::TableCellStyleView(GraphicsRect frame) : ParagraphStyleView(frame) { }

// ---- The panel ----

Ref<TableStyleViewController> TableStyleViewController::initWithDelegate(
    TableStyleDelegate& tables, ParagraphStyleDelegate& cells)
{
    return adoptRef(new TableStyleViewController(tables, cells));
}

TableStyleViewController::TableStyleViewController(TableStyleDelegate& tables, ParagraphStyleDelegate& cells)
    : m_tables(&tables)
{
    const unsigned grow = kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight;
    Ref<PageableTableChooserView> chooser = PageableTableChooserView::init({});
    chooser->setDelegate(this);
    chooser->setAutoresizingMask(grow);
    m_header = TableHeaderStyleView::initWithFrame({}, UITableViewStyle::kGrouped);
    m_header->setViewDelegate(&tables);
    // switchToViewAtIndex finds the header page in the container by this tag.
    m_header->setTag(kHeaderPageTag);
    m_header->setAutoresizingMask(grow);
    m_cells = TableCellStyleView::initWithFrame({}, UITableViewStyle::kGrouped);
    m_cells->setViewDelegate(&cells);
    m_cells->setAutoresizingMask(grow);
    // The order fixes the page indexes: chooser 0, headers 1, cells 2. The segments in loadView
    // and the views()[0] lookup in the destructor both depend on it.
    appendView(*chooser);
    appendView(*m_header);
    appendView(*m_cells);
    preferredContentSize = kPopoverSize;
}

TableStyleViewController::~TableStyleViewController()
{
    // The chooser has no member of its own, so it is fetched as the first page. All three pages
    // may be held elsewhere, and their pointers to this panel or its delegates are cleared before
    // it goes.
    if (!views().empty())
        if (auto* chooser = dynamic_cast<PageableTableChooserView*>(views()[0].get()))
            chooser->setDelegate(nullptr);
    if (m_header)
        m_header->setViewDelegate(nullptr);
    if (m_cells)
        m_cells->setViewDelegate(nullptr);
}

void TableStyleViewController::loadView()
{
    SwitchableViewController::loadView();
    if (UISegmentedControl* control = GetSegmentedControl()) {
        // Titles go in at the positions of the pages they stand for; a new page needs a segment at
        // the matching index.
        control->insertSegmentWithTitle(TableStyleLabel(u"Table"), 0, false);
        control->insertSegmentWithTitle(TableStyleLabel(u"Headers"), 1, false);
        control->insertSegmentWithTitle(TableStyleLabel(u"Cells"), 2, false);
    }
    setSelectedPageIndex(0);
    switchToViewAtIndex(0);
}

bool TableStyleViewController::switchToViewAtIndex(long index)
{
    // The base switch runs first, so the lookup below sees the container as it is afterwards. If
    // the header page is not in it, the lookup gives null and nothing is reloaded.
    const bool switched = SwitchableViewController::switchToViewAtIndex(index);
    SwitchableViewContainer* container = GetViewContainer();
    if (auto* header
        = container ? dynamic_cast<TableHeaderStyleView*>(container->viewWithTag(kHeaderPageTag)) : nullptr)
        header->reloadData();
    return switched;
}

void TableStyleViewController::tableWasSelected(const wp::TableProperties& properties)
{
    if (m_tables)
        m_tables->tableWasSelected(properties);
}

} // namespace kelmo

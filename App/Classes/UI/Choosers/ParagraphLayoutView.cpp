/*
 * Builds a settings table that is its own data source and delegate, with a number stepper in each
 * of its three sections and segmented controls above the first and below the last. The controls
 * take their start values from the view delegate when they are built, and user changes go back to
 * that delegate through the handlers at the end. Steppers and footer are built once and reused, so
 * a reload does not read their values again, while the header is built anew on each request. The
 * delegate therefore has to be set before the table first asks for its cells, or the steppers keep
 * their default values.
 */
#include "App/Classes/UI/Choosers/ParagraphLayoutView.h"

#include "App/Classes/UI/Choosers/ParagraphPanelArt.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

Ref<String> LayoutPageText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable");
}

constexpr GraphicsColor kLayoutCaptionColour { 0.3, 0.34, 0.42, 1 };

// The start value as the control shows it (its places), so that steps
// land on the numbers shown.
double LayoutPageWithin(double value, double low, double high, double otherwise, int places)
{
    // NaN is caught first because clamping and rounding would pass it through to the control.
    if (std::isnan(value))
        return otherwise;
    const double scale = std::pow(10.0, places);
    // The inner clamp bounds the value, infinity included, before it is scaled; the outer one is
    // needed because rounding can step past a limit that has more places. With two places and
    // limits 0.75 and 4, 1.149 becomes 1.15 and 9 becomes 4.
    return std::clamp(std::round(std::clamp(value, low, high) * scale) / scale, low, high);
}

} // namespace

ParagraphLayoutView::ParagraphLayoutView(GraphicsRect frame) : UITableView(frame, UITableViewStyle::kGrouped) { }

ParagraphLayoutView::~ParagraphLayoutView() = default;

// The style argument is ignored: the table is always grouped.
Ref<ParagraphLayoutView> ParagraphLayoutView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<ParagraphLayoutView> view = adoptRef(new ParagraphLayoutView(frame));
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    view->m_showColumnCountSelector = false;
    return view;
}

std::optional<double> ParagraphLayoutView::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? kHeaderHeight : 0.0;
}

std::optional<double> ParagraphLayoutView::heightForFooterInSection(UITableView&, long section)
{
    return section == 2 ? kFooterHeight : 0.0;
}

// Shared by header and footer. The caption ends at y 27, and the callers put a 40-point control at
// y 32, which leaves 10 points below it in the 82-point view.
Ref<UIView> ParagraphLayoutView::captionedView(double width, std::u16string_view caption)
{
    Ref<UIView> view = UIView::Create({ 0, 0, width, 82 });
    // The lower bound of 0 keeps the width from going negative while the table is narrower than
    // the two margins.
    Ref<UILabel> label = UILabel::Create({ 10, 5, std::max(0.0, width - 20), 22 });
    label->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    label->setTextColor(kLayoutCaptionColour);
    label->setFont(Font::Create(nullptr, 16));
    label->setText(std::u16string(LayoutPageText(caption)->View()));
    // The table gives its headers and footers its own width.
    view->setAutoresizesSubviews(true);
    label->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    view->addSubview(label);
    return view;
}

// Uses the style page's mapping, so both pages select the same segment for the same alignment.
long ParagraphLayoutView::indexFromAlignment(int32_t alignment)
{
    return ParagraphStyleView::indexFromAlignment(alignment);
}

RefPtr<UIView> ParagraphLayoutView::viewForHeaderInSection(UITableView& table, long section)
{
    if (section != 0)
        return nullptr;
    const double width = table.bounds().width;
    Ref<UIView> header = captionedView(width, u"Text Alignment");
    std::vector<UISegmentedControl::Item> items;
    // The order of the images must match the indexes that indexFromAlignment returns and
    // SendAlignmentSegment takes.
    for (const char* name : { "left.png", "center.png", "right.png", "justified.png" })
        items.push_back({ {}, ParagraphPanelImage(name) });
    Ref<UISegmentedControl> control = UISegmentedControl::Create(items, { 10, 32, std::max(0.0, width - 20), 40 });
    control->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    // Set before the target is added, so showing the present alignment cannot come back as a pick
    // by the user. Without a delegate, alignment 0 is shown.
    control->setSelectedSegmentIndex(
        indexFromAlignment(m_viewDelegate ? m_viewDelegate->textAlignmentFromInsertionPoint() : 0));
    // A plain pointer on purpose: the view holds the control and the control holds this handler,
    // so a counted reference would make a cycle and keep all of them alive.
    ParagraphLayoutView* self = this;
    control->addTarget(
        this,
        [self](UIControl& sender, UIEvent*) {
            if (auto* segments = dynamic_cast<UISegmentedControl*>(&sender))
                self->alignmentChanged(*segments);
        },
        kUIControlEventValueChanged);
    header->addSubview(control);
    m_alignment = control;
    return header;
}

RefPtr<UIView> ParagraphLayoutView::viewForFooterInSection(UITableView& table, long section)
{
    // The flag is tested before the kept footer is returned, so switching the columns off also
    // hides a footer already built. Switching them on again brings back the same view with the
    // selection it had.
    if (section != 2 || !m_showColumnCountSelector)
        return nullptr;
    if (m_footerView)
        return m_footerView;
    const double width = table.bounds().width;
    Ref<UIView> footer = captionedView(width, u"Columns");
    Ref<UISegmentedControl> control
        = UISegmentedControl::CreateWithTitles({ u"1", u"2", u"3", u"4" }, { 10, 32, std::max(0.0, width - 20), 40 });
    control->setTag(kColumnCountTag);
    control->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    // Read only when the footer is first built; a count of 3 selects segment 2.
    const uint32_t count = m_viewDelegate ? m_viewDelegate->columnCountAtInsertionPoint() : 1;
    // Segments "1" to "4" only: another count selects none.
    control->setSelectedSegmentIndex(count >= 1 && count <= 4 ? long(count) - 1 : UISegmentedControl::kNoSegment);
    ParagraphLayoutView* self = this;
    control->addTarget(
        this,
        [self](UIControl& sender, UIEvent*) { self->columnCountChanged(dynamic_cast<UISegmentedControl*>(&sender)); },
        kUIControlEventValueChanged);
    footer->addSubview(control);
    m_columns = control;
    m_footerView = footer;
    return footer;
}

RefPtr<UITableViewCell> ParagraphLayoutView::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell = table.dequeueCellForIndexPath(path, UITableViewCellStyle::kValue1, 17);
    cell->textLabel().setTextColor(GraphicsColor { 0.33, 0.33, 0.33, 1 });
    GraphicsRect frame = cell->frame();
    // The cell takes the table's width before its content width is measured, because the stepper's
    // position is worked out from that. A table without a width yet leaves the cell as it is.
    if (table.bounds().width > 0 && frame.width != table.bounds().width) {
        frame.width = table.bounds().width;
        cell->setFrame(frame);
    }
    cell->setSelectionStyle(UITableViewCellSelectionStyle::kNone);
    const double w = GetTableCellContentViewWidth(*cell);
    // Does nothing when the stepper exists, so a row shown again keeps the number the user
    // reached. The start value is still computed on each call and then dropped.
    auto make = [&](RefPtr<NumberUpDownView>& control, double low, double high, double step, double start, int places,
                    const char* suffix) {
        if (control)
            return;
        // With a content width of 320 the stepper spans 190 to 310, and 5 points above and below
        // its 70 fill the row height.
        Ref<NumberUpDownView> made = NumberUpDownView::initWithFrame({ w - 130, 5, 120, 70 });
        made->setMin(low);
        made->setMax(high);
        made->setIncrement(step);
        made->setNumber(start);
        made->setDecimalPlaces(places);
        if (suffix) {
            Ref<String> text = String::CreateFromUTF8Lossy(suffix);
            made->setSuffix(text.get());
        }
        made->setDelegate(this);
        control = made;
    };
    ParagraphLayoutViewDelegate* d = m_viewDelegate;
    switch (path.section) {
    case 0:
        cell->textLabel().setText(std::u16string(LayoutPageText(u"Line Spacing")->View()));
        // A delegate value of 1.333 starts the stepper at 1.33, and 0.5 starts it at 0.75.
        make(m_lineSpacingSelector, kMinimumLineSpacing, kMaximumLineSpacing, kLineSpacingStep,
            LayoutPageWithin(
                d ? d->lineSpacingMultiplierFromInsertionPoint() : 1, kMinimumLineSpacing, kMaximumLineSpacing, 1, 2),
            2, nullptr);
        cell->setAccessoryView(m_lineSpacingSelector);
        break;
    case 1:
        cell->textLabel().setText(std::u16string(LayoutPageText(u"Space Above")->View()));
        // Space is shown in whole points: 12.4 starts at 12, and 40 starts at 25.
        make(m_spaceAboveSelector, 0, kMaximumSpace, 1,
            LayoutPageWithin(d ? d->paragraphTopMarginFromInsertionPoint() : 0, 0, kMaximumSpace, 0, 0), 0, "pt");
        cell->setAccessoryView(m_spaceAboveSelector);
        break;
    case 2:
        cell->textLabel().setText(std::u16string(LayoutPageText(u"Space Below")->View()));
        make(m_spaceBelowSelector, 0, kMaximumSpace, 1,
            LayoutPageWithin(d ? d->paragraphBottomMarginFromInsertionPoint() : 0, 0, kMaximumSpace, 0, 0), 0, "pt");
        cell->setAccessoryView(m_spaceBelowSelector);
        break;
    default:
        break;
    }
    return cell;
}

void ParagraphLayoutView::alignmentChanged(UISegmentedControl& control)
{
    if (m_viewDelegate)
        SendAlignmentSegment(*m_viewDelegate, control.selectedSegmentIndex());
}

void ParagraphLayoutView::columnCountChanged(UISegmentedControl* control)
{
    // The control is null when the sender turned out not to be a segmented control.
    if (!control || !m_viewDelegate)
        return;
    const long index = control->selectedSegmentIndex();
    // Segment 2 sends a count of 3; an index outside the four segments sends nothing.
    if (index >= 0 && index < 4)
        m_viewDelegate->setColumnCountAtInsertionPoint(uint32_t(index + 1));
}

// Both the increase and the decrease callback end here. The stepper is recognised by its address,
// and an unknown one sends nothing.
void ParagraphLayoutView::handleUpDownViewChanged(NumberUpDownView& control)
{
    if (!m_viewDelegate)
        return;
    // A sum such as 1.1500000000000004 goes out as 1.15. The two spaces start whole and step by 1,
    // so they need no rounding.
    const double number = control.number();
    // Steps of 0.05 summed drift off the two places the control shows.
    if (&control == m_lineSpacingSelector.get())
        m_viewDelegate->setLineSpacingMultiplier(std::round(number * 100) / 100);
    else if (&control == m_spaceAboveSelector.get())
        m_viewDelegate->setParagraphTopMargin(number);
    else if (&control == m_spaceBelowSelector.get())
        m_viewDelegate->setParagraphBottomMargin(number);
}

} // namespace kelmo

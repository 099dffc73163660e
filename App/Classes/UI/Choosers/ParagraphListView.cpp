/*
 * Shows three list choices under a pair of indent buttons, in a table that is its own data source
 * and delegate. A tap on a row tells the view delegate, stores the row number in m_eBulletStyle
 * and reloads, and the reload draws the check mark from that number. The indent buttons only pass
 * on a message and change no state here.
 */
#include "App/Classes/UI/Choosers/ParagraphListView.h"

#include "App/Classes/UI/Choosers/ParagraphPanelArt.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UITableViewCell.h"

#include <algorithm>

namespace kelmo {

namespace {

// Indexed by row, and m_eBulletStyle holds the same numbers, so a new order here also needs
// changes in didSelectRowAtIndexPath.
constexpr const char16_t* kListRowTitles[] = { u"None", u"Bullet", u"Numbered" };

} // namespace

ParagraphListView::ParagraphListView(GraphicsRect frame) : UITableView(frame, UITableViewStyle::kGrouped) { }

ParagraphListView::~ParagraphListView() = default;

Ref<ParagraphListView> ParagraphListView::initWithFrame(GraphicsRect frame, UITableViewStyle)
{
    Ref<ParagraphListView> view = adoptRef(new ParagraphListView(frame));
    view->setDataSource(view.get());
    view->setTableDelegate(view.get());
    // Matches no row, so no check mark shows until a style is set or a row is tapped. The style
    // argument is ignored.
    view->m_eBulletStyle = -1;
    return view;
}

std::optional<double> ParagraphListView::heightForHeaderInSection(UITableView&, long section)
{
    return section == 0 ? kHeaderHeight : 0.0;
}

RefPtr<UIView> ParagraphListView::viewForHeaderInSection(UITableView& table, long section)
{
    if (section != 0)
        return nullptr;
    const double width = table.bounds().width;
    Ref<UIView> header = UIView::Create({ 0, 0, width, kHeaderHeight });
    Ref<UISegmentedControl> buttons = UISegmentedControl::Create(
        { { {}, ParagraphPanelImage("arrow_left.png") }, { {}, ParagraphPanelImage("arrow_right.png") } },
        { 10, 10, std::max(0.0, width - 20), 40 });
    // A momentary segment does not stay selected, so the same arrow can be tapped again and again
    // to indent further.
    buttons->setMomentary(true);
    // The table gives the header its own width.
    header->setAutoresizesSubviews(true);
    buttons->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth);
    // A plain pointer, since the view holds the control that holds this handler and a counted one
    // would form a cycle.
    ParagraphListView* self = this;
    buttons->addTarget(
        this,
        [self](UIControl& sender, UIEvent*) {
            if (auto* segments = dynamic_cast<UISegmentedControl*>(&sender))
                self->indentChanged(*segments);
        },
        kUIControlEventValueChanged);
    header->addSubview(buttons);
    m_indentButtons = buttons;
    return header;
}

void ParagraphListView::indentChanged(UISegmentedControl& control)
{
    if (!m_viewDelegate)
        return;
    // Both indexes are tested, so a control with no segment selected does nothing.
    if (control.selectedSegmentIndex() == 0)
        m_viewDelegate->indentLeft();
    else if (control.selectedSegmentIndex() == 1)
        m_viewDelegate->indentRight();
}

RefPtr<UITableViewCell> ParagraphListView::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell = table.dequeueCellForIndexPath(path, UITableViewCellStyle::kDefault);
    if (path.section == 0 && path.row >= 0 && path.row < 3) {
        cell->textLabel().setText(
            std::u16string(Bundle::LocalizedString(kListRowTitles[path.row], u"Quv_Localizable")->View()));
        // The no-mark case is set as well, because a reused cell may still carry the mark from an
        // earlier row.
        cell->setAccessoryType(path.row == m_eBulletStyle ? UITableViewCellAccessoryType::kCheckmark
                                                          : UITableViewCellAccessoryType::kNone);
    }
    return cell;
}

void ParagraphListView::didSelectRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    if (path.section == 0 && path.row >= 0 && path.row < 3) {
        if (m_viewDelegate) {
            if (path.row == 0)
                m_viewDelegate->clearBulleting();
            else
                m_viewDelegate->bulletOrNumberWithToggle(false, path.row == 1);
        }
        // Stored even without a delegate, and before the reload, which reads it to move the mark
        // from the old row to the new one.
        m_eBulletStyle = int32_t(path.row);
    }
    table.deselectRowAtIndexPath(path, true);
    reloadData();
}

} // namespace kelmo

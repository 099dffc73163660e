/*
 * Shows a one-section table of tool titles and reports a tapped row to a delegate by its number.
 * Creation fills the titles first and measures them next, so the popover size is known before any
 * view is loaded, and the cells later read the same title list. The delegate is a plain pointer,
 * and a tap with none set does nothing.
 */
#include "App/Classes/UI/Presentation/PresentationToolsPopOverTableView.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UILabel.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

Ref<PresentationToolsPopOverTableView> PresentationToolsPopOverTableView::initWithStyle(UITableViewStyle style)
{
    Ref<PresentationToolsPopOverTableView> menu = adoptRef(new PresentationToolsPopOverTableView(style));
    menu->m_menuChoices = { std::u16string(Bundle::LocalizedString(u"Presenter Notes", u"Quv_Localizable")->View()) };
    const GraphicsSize size = menu->sizeFromContent();
    menu->setContentSizeForViewInPopover(size);
    menu->preferredContentSize = size;
    return menu;
}

PresentationToolsPopOverTableView::~PresentationToolsPopOverTableView()
{
    m_menuChoices.clear();
    m_viewDelegate = nullptr;
}

GraphicsSize PresentationToolsPopOverTableView::sizeFromContent()
{
    Ref<Font> font = Font::Create(nullptr, kLabelFontSize, FontTraitBold);
    // Asks for the table only once the view is loaded. Before that, as when initWithStyle
    // measures, kRowHeight stands in.
    UITableView* table = viewIfLoaded() ? &tableView() : nullptr;
    const std::optional<double> row = table ? heightForRowAtIndexPath(*table, { 0, 0 }) : std::optional(kRowHeight);
    const double rowHeight = std::trunc(row.value_or(kRowHeight));
    double widest = 0;
    for (const std::u16string& title : m_menuChoices)
        widest = std::max(widest, StringDrawing::SizeOnOneLine(*font, title).width);
    // One title 120.6 points wide gives 120 + 80 = 200 by 44 * 1 + 10 = 54. An empty list gives 80
    // by 10.
    return { std::trunc(widest) + 80, rowHeight * double(m_menuChoices.size()) + 10 };
}

void PresentationToolsPopOverTableView::loadView()
{
    ToolbarTableViewController::loadView();
    tableView().setSeparatorStyle(UITableViewCellSeparatorStyle::kNone);
    tableView().setRowHeight(kRowHeight);
}

RefPtr<UITableViewCell> PresentationToolsPopOverTableView::cellForRowAtIndexPath(
    UITableView& table, UIIndexPath indexPath)
{
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = UITableViewCell::Create(UITableViewCellStyle::kDefault, kCellIdentifier);
    // A row beyond the titles leaves the cell's text as it was instead of reading past the vector.
    if (indexPath.row >= 0 && size_t(indexPath.row) < m_menuChoices.size())
        cell->textLabel().setText(m_menuChoices[size_t(indexPath.row)]);
    cell->imageView().setImage(imageNamed("presenter_notes.png"));
    return cell;
}

void PresentationToolsPopOverTableView::didSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath)
{
    if (m_viewDelegate)
        m_viewDelegate->selectedPresentationToolPopOverItem(int32_t(indexPath.row));
}

} // namespace kelmo

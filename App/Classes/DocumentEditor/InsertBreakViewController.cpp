/*
 * Fills a fixed table with localised break names and reports a tapped row to the delegate by its
 * index.
 */
#include "App/Classes/DocumentEditor/InsertBreakViewController.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UITableViewCell.h"

namespace kelmo {

Ref<InsertBreakViewController> InsertBreakViewController::initWithStyle(UITableViewStyle style)
{
    return adoptRef(new InsertBreakViewController(style));
}

const char16_t* InsertBreakViewController::RowKey(long row)
{
    // The order is a contract: the row index is sent unchanged as the break type, so row 2, "Page
    // Break", arrives as 2.
    static constexpr const char16_t* kKeys[kRowCount] = { u"Tab", u"Tab Stop", u"Page Break", u"Column Break",
        u"Section Break (continuous)", u"Section Break (next page)" };
    return row >= 0 && row < kRowCount ? kKeys[row] : u"";
}

RefPtr<UITableViewCell> InsertBreakViewController::cellForRowAtIndexPath(UITableView& table, UIIndexPath path)
{
    RefPtr<UITableViewCell> cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = UITableViewCell::Create(UITableViewCellStyle::kDefault, kCellIdentifier);
    // Set on every pass, since a reused cell still carries another row's text.
    cell->textLabel().setText(Bundle::LocalizedString(RowKey(path.row), u"Quv_Localizable")->Str());
    return cell;
}

void InsertBreakViewController::didSelectRowAtIndexPath(UITableView&, UIIndexPath path)
{
    // A row outside 0 to 5 is ignored.
    if (m_viewDelegate && path.row >= 0 && path.row < kRowCount)
        m_viewDelegate->breakWasInserted(int32_t(path.row));
}

} // namespace kelmo

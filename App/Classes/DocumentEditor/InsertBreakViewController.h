#pragma once

// The break panel: a tab, a tab stop, and page, column and section breaks,
// one row each. It reports the chosen row's index and leaves closing to
// the editor that showed it.

#include "Platform/UI/UITableView.h"

namespace kelmo {

class InsertBreakViewControllerDelegate {
public:
    // 0 tab, 1 tab stop, 2 page, 3 column, 4 continuous section, 5 next-page
    // section.
    virtual void breakWasInserted(int32_t type) = 0;

protected:
    ~InsertBreakViewControllerDelegate() = default;
};

class InsertBreakViewController final : public UITableViewController {
public:
    static constexpr long kRowCount = 6;
    static constexpr const char* kCellIdentifier = "Cell";

    static Ref<InsertBreakViewController> initWithStyle(UITableViewStyle style = UITableViewStyle::kPlain);

    // Not owned: the editor outlives its panels.
    InsertBreakViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(InsertBreakViewControllerDelegate* delegate) { m_viewDelegate = delegate; }
    // The row's key in the localised table (empty outside the rows).
    static const char16_t* RowKey(long row);

    long numberOfSectionsInTableView(UITableView&) override { return 1; }
    long numberOfRowsInSection(UITableView&, long) override { return kRowCount; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath path) override;

private:
    explicit InsertBreakViewController(UITableViewStyle style) : UITableViewController(style) { }
    InsertBreakViewControllerDelegate* m_viewDelegate = nullptr;
};

} // namespace kelmo

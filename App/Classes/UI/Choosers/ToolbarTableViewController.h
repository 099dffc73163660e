#pragma once

// A table controller for panels shown in a navigation controller: when the
// controller has no toolbar items of its own, the navigation controller's
// toolbar is hidden while it shows.

#include "Platform/UI/UITableView.h"

namespace kelmo {

class ToolbarTableViewController : public UITableViewController {
public:
    void viewWillAppear(bool animated) override;

protected:
    explicit ToolbarTableViewController(UITableViewStyle style) : UITableViewController(style) { }
};

} // namespace kelmo

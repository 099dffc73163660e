/*
 * Only hides the toolbar and never shows it again: a controller with items of its own leaves it as
 * it was.
 */
#include "App/Classes/UI/Choosers/ToolbarTableViewController.h"

namespace kelmo {

void ToolbarTableViewController::viewWillAppear(bool animated)
{
    UITableViewController::viewWillAppear(animated);
    if (UINavigationController* navigation = navigationController())
        if (toolbarItems.empty())
            navigation->setToolbarHidden(true);
}

} // namespace kelmo

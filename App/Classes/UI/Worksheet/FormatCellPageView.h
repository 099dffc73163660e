#pragma once

// The view every Format Cells page loads: a grouped table over black, as
// large as the screen, or as the page's stack where that is narrower (the
// pad's popover), so the rows and their controls stay in sight.

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UIViewController.h"

namespace kelmo {

struct FormatCellPageView {
    Ref<UIView> root;
    Ref<UITableView> table;
};

inline FormatCellPageView MakeFormatCellPageView(
    UIViewController* parent, UITableViewDataSource& source, UITableViewDelegate& delegate)
{
    GraphicsSize size = screenSize();
    if (parent && parent->isViewLoaded())
        size = { parent->viewIfLoaded()->bounds().width, parent->viewIfLoaded()->bounds().height };
    Ref<UIView> root = UIView::Create({ 0, 0, size.width, size.height });
    root->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    root->setAutoresizesSubviews(true);
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    Ref<UITableView> table = UITableView::Create(root->bounds(), UITableViewStyle::kGrouped);
    table->setDataSource(&source);
    table->setTableDelegate(&delegate);
    table->setScrollEnabled(true);
    table->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(UITableView::groupedBackgroundColor());
    root->addSubview(*table);
    return { root, table };
}

} // namespace kelmo

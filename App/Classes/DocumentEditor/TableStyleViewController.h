#pragma once

// The table style panel of the document editor: "Table" (the style
// chooser), "Headers" (header rows, header columns and footer rows, 0 or 1
// each) and "Cells" (the selected cells' text formatting). Every page
// reports to the page view; the panel holds no table state.

#include "App/Classes/PageView/TableStyleDelegate.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "App/Classes/UI/Choosers/TableChooserView.h"
#include "App/Classes/iPhone/NumberUpDownView.h"
#include "Platform/UI/UITableView.h"

#include <string>

namespace kelmo {

class ParagraphStyleDelegate;
class UITableViewCell;

class TableHeaderStyleView final : public UITableView,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public NumberUpDownViewDelegate {
public:
    static constexpr double kRowHeight = 80;
    static constexpr double kControlWidth = 120;
    static constexpr double kControlHeight = 70;
    static constexpr double kLabelFontSize = 17;
    // The label shrinks no further: below it the text is cut off instead.
    static constexpr double kSmallestLabelFontSize = 8;

    // Grouped, whatever style is asked.
    static Ref<TableHeaderStyleView> initWithFrame(
        GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kGrouped);
    ~TableHeaderStyleView() override;

    TableStyleDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(TableStyleDelegate* delegate) { m_viewDelegate = delegate; }
    NumberUpDownView* headerRowsSelectorView() const { return m_headerRowsSelectorView.get(); }
    NumberUpDownView* headerColumnsSelectorView() const { return m_headerColumnsSelectorView.get(); }
    NumberUpDownView* footerRowsSelectorView() const { return m_footerRowsSelectorView.get(); }
    // The controls go, so they are made again with the delegate's counts.
    void reloadData();

    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView&, long) override { return 1; }
    std::optional<double> heightForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath) override { return std::nullopt; }
    void didSelectRowAtIndexPath(UITableView&, UIIndexPath) override { }
    void increasedTappedOnNumberUpDownView(NumberUpDownView& view) override { handleUpDownViewChanged(view); }
    void decreasedTappedOnNumberUpDownView(NumberUpDownView& view) override { handleUpDownViewChanged(view); }
    void handleUpDownViewChanged(NumberUpDownView& view);
    // The label's font point by point down until its text fits the width
    // (never below kSmallestLabelFontSize); the size taken.
    static double updateTableViewCellText(UITableViewCell& cell, double width);

private:
    explicit TableHeaderStyleView(GraphicsRect frame);
    TableStyleDelegate* m_viewDelegate = nullptr;
    RefPtr<NumberUpDownView> m_headerRowsSelectorView, m_headerColumnsSelectorView, m_footerRowsSelectorView;
};

// The paragraph style panel with toggling character buttons.
class TableCellStyleView final : public ParagraphStyleView {
public:
    static Ref<TableCellStyleView> initWithFrame(
        GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kGrouped);

private:
    explicit TableCellStyleView(GraphicsRect frame);
};

class TableStyleViewController final : public SwitchableViewController, public PageableTableChooserViewDelegate {
public:
    static constexpr long kHeaderPageTag = 10000;
    static constexpr GraphicsSize kPopoverSize { 320, 480 };

    // tables: the counts and the styles; cells: the Cells page.
    static Ref<TableStyleViewController> initWithDelegate(TableStyleDelegate& tables, ParagraphStyleDelegate& cells);
    template <typename Both> static Ref<TableStyleViewController> initWithDelegate(Both& delegate)
    {
        return initWithDelegate(
            static_cast<TableStyleDelegate&>(delegate), static_cast<ParagraphStyleDelegate&>(delegate));
    }
    ~TableStyleViewController() override;

    GraphicsSize contentSizeForViewInPopover() const { return kPopoverSize; }
    void loadView() override;
    // The page switch; the Headers page reads its counts afresh.
    bool switchToViewAtIndex(long index) override;
    void tableWasSelected(const wp::TableProperties& properties) override;
    TableHeaderStyleView* headerPage() const { return m_header.get(); }
    TableCellStyleView* cellPage() const { return m_cells.get(); }

private:
    TableStyleViewController(TableStyleDelegate& tables, ParagraphStyleDelegate& cells);
    TableStyleDelegate* m_tables;
    RefPtr<TableHeaderStyleView> m_header;
    RefPtr<TableCellStyleView> m_cells;
};

} // namespace kelmo

#pragma once

// A table view: a vertically scrolling list of sections of rows, each row
// a cell the data source makes (or takes back from the reuse queue), with
// section headers and footers, a table header and footer view, selection
// and edit mode; and the controller whose view is a table.
//
// Rules, as the platform has them and the app assumes:
// - Only rows in view have cells. A cell leaving the view goes to the
//   reuse queue of its identifier (at most kMaxQueuedCells kept), and
//   dequeueReusableCellWithIdentifier hands it back; reloadData queues
//   every cell first, so a per-position identifier ("s%dr%d") gives the
//   same cell back for the same position.
// - Heights: the delegate's answer for a row, header or footer; nullopt
//   takes the table's rowHeight (rows) or the standard height (headers and
//   footers: by the style, and 0 when there is no title and no view). A
//   section whose first row answers nullopt is taken as all rows of
//   rowHeight and keeps no per-row storage. Without an estimatedRowHeight
//   every row's height is asked on reload; with one, only rows shown are
//   asked, the others counted at the estimate. A height that is NaN,
//   negative or above UILimits::kMaxTableRowHeight is the default height.
// - Counts below 0 are 0; counts above UILimits::kMaxTableSections and
//   kMaxTableRows are cut there (one line on standard error).
// - A tap on a row (touch up without a scroll): willSelect (nullopt
//   vetoes; another index path redirects), then, when another row was
//   selected, willDeselect and didDeselect of it, then didSelect. A tap on
//   the detail button of a row: accessoryButtonTapped only. A touch that
//   becomes a scroll selects nothing. selectRow and deselectRow by a call
//   tell the delegate nothing.
// - Edit mode: rows whose editing style is delete show the delete control;
//   a tap on it shows the row's Delete button, a tap on that commits
//   (commitEditingStyle with delete and the row), a tap elsewhere hides it.
//   Outside edit mode a leftward drag of kSwipeDistance on such a row shows
//   the Delete button too. Rows indent while editing unless the delegate
//   says not. Taps select while editing only with
//   allowsSelectionDuringEditing.
// - Plain tables pin the header of the section at the top of the view.
// - Re-entry: reloadData, reloads, inserts and deletions asked for inside
//   a callback of the table's own pass (cell for row, heights, will- and
//   did-select) run once at the end of that pass, never inside it (and a
//   data source asking in every reload is stopped after
//   kMaxDeferredReloads). The
//   table and a data source or delegate that is an Object are kept alive
//   through each call. Inserts and deletions whose counts disagree with
//   the data source's new counts are reported (one line) and answered by a
//   full reload; index paths past the end are ignored.
//
// What the app uses: the file browser's and settings' tables, the
// choosers' lists; everything above.

#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UIViewController.h"

#include <compare>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

struct UIIndexPath {
    long section = 0;
    long row = 0;
    auto operator<=>(const UIIndexPath&) const = default;
};

enum class UITableViewStyle { kPlain = 0, kGrouped = 1 };
enum class UITableViewCellSeparatorStyle { kNone = 0, kSingleLine = 1 };
enum class UITableViewScrollPosition { kNone = 0, kTop = 1, kMiddle = 2, kBottom = 3 };
enum class UITableViewRowAnimation { kFade = 0, kRight, kLeft, kTop, kBottom, kNone, kMiddle, kAutomatic = 100 };

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(UITableView&) { return 1; }
    virtual long numberOfRowsInSection(UITableView&, long section) = 0;
    // Null is taken as an empty cell (and reported).
    virtual RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath indexPath) = 0;
    virtual std::optional<std::u16string> titleForHeaderInSection(UITableView&, long) { return std::nullopt; }
    virtual std::optional<std::u16string> titleForFooterInSection(UITableView&, long) { return std::nullopt; }
    virtual bool canEditRowAtIndexPath(UITableView&, UIIndexPath) { return true; }
    virtual bool canMoveRowAtIndexPath(UITableView&, UIIndexPath) { return false; }
    virtual void commitEditingStyle(UITableView&, UITableViewCellEditingStyle, UIIndexPath) { }
};

class UITableViewDelegate : public UIScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath) { return std::nullopt; }
    virtual std::optional<double> heightForHeaderInSection(UITableView&, long) { return std::nullopt; }
    virtual std::optional<double> heightForFooterInSection(UITableView&, long) { return std::nullopt; }
    virtual RefPtr<UIView> viewForHeaderInSection(UITableView&, long) { return nullptr; }
    virtual RefPtr<UIView> viewForFooterInSection(UITableView&, long) { return nullptr; }
    virtual void willDisplayCell(UITableView&, UITableViewCell&, UIIndexPath) { }
    virtual void willDisplayHeaderView(UITableView&, UIView&, long) { }
    virtual void willDisplayFooterView(UITableView&, UIView&, long) { }
    // The row to select instead; nullopt selects none.
    virtual std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath indexPath)
    {
        return indexPath;
    }
    virtual std::optional<UIIndexPath> willDeselectRowAtIndexPath(UITableView&, UIIndexPath indexPath)
    {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(UITableView&, UIIndexPath) { }
    virtual void didDeselectRowAtIndexPath(UITableView&, UIIndexPath) { }
    virtual void accessoryButtonTappedForRowWithIndexPath(UITableView&, UIIndexPath) { }
    virtual UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, UIIndexPath)
    {
        return UITableViewCellEditingStyle::kDelete;
    }
    virtual bool shouldIndentWhileEditingRowAtIndexPath(UITableView&, UIIndexPath) { return true; }
    virtual std::u16string titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, UIIndexPath)
    {
        return u"Delete";
    }
};

class UITableView : public UIScrollView {
public:
    static constexpr double kSwipeDistance = 30;
    static constexpr size_t kMaxQueuedCells = 2;
    // Reloads asked for inside a reload's own pass run at most this many
    // times in a row.
    static constexpr int kMaxDeferredReloads = 3;
    static constexpr double kPlainHeaderHeight = 28;
    static constexpr double kGroupedHeaderHeight = 38;
    static constexpr double kGroupedSpacing = 18;

    static Ref<UITableView> Create(GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kPlain);
    ~UITableView() override;

    UITableViewStyle style() const { return m_style; }
    UITableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(UITableViewDataSource* dataSource);
    UITableViewDelegate* tableDelegate() const { return m_tableDelegate; }
    // The delegate is the scroll view's delegate too.
    void setTableDelegate(UITableViewDelegate* delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    // Whether the cells draw the line under each row.
    UITableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style)
    {
        m_separatorStyle = style;
        setNeedsDisplay();
    }
    double estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(double height);
    UIView* tableHeaderView() const { return m_tableHeaderView.get(); }
    void setTableHeaderView(RefPtr<UIView> view);
    UIView* tableFooterView() const { return m_tableFooterView.get(); }
    void setTableFooterView(RefPtr<UIView> view);
    UIView* backgroundView() const { return m_backgroundView.get(); }
    void setBackgroundView(RefPtr<UIView> view);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool on) { m_allowsSelection = on; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool on) { m_allowsSelectionDuringEditing = on; }
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated = false);

    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, UITableViewRowAnimation animation);
    void reloadSections(const std::vector<long>& sections, UITableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, UITableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();

    long numberOfSections() const { return long(m_sections.size()); }
    long numberOfRowsInSection(long section) const;

    void selectRowAtIndexPath(std::optional<UIIndexPath> path, bool animated, UITableViewScrollPosition position);
    void deselectRowAtIndexPath(UIIndexPath path, bool animated);
    std::optional<UIIndexPath> indexPathForSelectedRow() const { return m_selected; }
    std::optional<UIIndexPath> indexPathForCell(const UITableViewCell& cell) const;
    std::optional<UIIndexPath> indexPathForRowAtPoint(GraphicsPoint point) const;
    // The cell shown for the row; null when the row is out of view.
    UITableViewCell* cellForRowAtIndexPath(UIIndexPath path) const;
    std::vector<UITableViewCell*> visibleCells() const;
    std::vector<UIIndexPath> indexPathsForVisibleRows() const;
    GraphicsRect rectForRowAtIndexPath(UIIndexPath path) const;
    GraphicsRect rectForSection(long section) const;
    GraphicsRect rectForHeaderInSection(long section) const;
    GraphicsRect rectForFooterInSection(long section) const;
    // The header or footer view shown for the section, or null.
    UIView* headerViewForSection(long section) const;
    UIView* footerViewForSection(long section) const;
    void scrollToRowAtIndexPath(UIIndexPath path, UITableViewScrollPosition position, bool animated);

    // A queued cell with the identifier, prepared for reuse; null when none.
    RefPtr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The queued cell kept for this index path alone, or a new one in `style`;
    // a new cell's title label gets the system font at titleSize (with
    // titleTraits), a clear background and a size that shrinks to fit,
    // when a size is given. The font is made for new cells only.
    Ref<UITableViewCell> dequeueCellForIndexPath(
        UIIndexPath path, UITableViewCellStyle style, double titleSize = 0, uint32_t titleTraits = 0);
    size_t queuedCellCount() const;

    // The row showing its Delete button, if any.
    std::optional<UIIndexPath> rowShowingDeleteConfirmation() const { return m_confirming; }

    // How many times the delegate was asked for a row's height since the
    // last reload (for checks of the estimated-height path).
    size_t rowHeightQuestions() const { return m_heightQuestions; }

    void setBounds(GraphicsRect bounds) override;
    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    static const GraphicsColor& groupedBackgroundColor();

protected:
    UITableView(GraphicsRect frame, UITableViewStyle style);

private:
    struct Section {
        long rows = 0;
        double header = 0;
        double footer = 0;
        // Empty: every row is m_rowHeight. Otherwise a Fenwick tree of the
        // rows' heights, and which of them were asked.
        std::vector<double> tree;
        std::vector<bool> known;
        double top = 0;
        double total = 0;
    };
    struct Shown {
        UIIndexPath path;
        Ref<UITableViewCell> cell;
    };
    class Pass;

    void rebuild(bool keepCells);
    double rowTopInSection(const Section& section, long row) const;
    double rowHeightAt(long section, long row) const;
    void setRowHeightAt(Section& section, long row, double height);
    long rowAtOffsetInSection(const Section& section, double y) const;
    double sanitizedHeight(std::optional<double> height, double fallback) const;
    double askRowHeight(UIIndexPath path);
    void recomputeSectionTops();
    void tile();
    void queueCell(Ref<UITableViewCell> cell);
    void trimQueue();
    void configureCell(UITableViewCell& cell, UIIndexPath path);
    Ref<UITableViewCell> makeCell(UIIndexPath path);
    void placeSupplementary();
    bool valid(UIIndexPath path) const;
    void runDeferred();
    void handleTap(GraphicsPoint point);
    void selectByUser(UIIndexPath path);
    void showDeleteConfirmation(std::optional<UIIndexPath> path);
    UITableViewCellEditingStyle editingStyleFor(UIIndexPath path);
    void applyUpdates(const std::vector<UIIndexPath>& inserted, const std::vector<UIIndexPath>& deleted);
    void highlight(std::optional<UIIndexPath> path);

    UITableViewStyle m_style;
    UITableViewDataSource* m_dataSource = nullptr;
    UITableViewDelegate* m_tableDelegate = nullptr;
    double m_rowHeight = UITableViewCell::kDefaultRowHeight;
    UITableViewCellSeparatorStyle m_separatorStyle = UITableViewCellSeparatorStyle::kSingleLine;
    double m_estimatedRowHeight = 0;
    RefPtr<UIView> m_tableHeaderView;
    RefPtr<UIView> m_tableFooterView;
    RefPtr<UIView> m_backgroundView;
    bool m_allowsSelection = true;
    bool m_allowsSelectionDuringEditing = false;
    bool m_editing = false;
    bool m_loaded = false;
    std::vector<Section> m_sections;
    double m_contentHeight = 0;
    std::vector<Shown> m_shown;
    std::map<std::string, std::vector<Ref<UITableViewCell>>> m_queue;
    std::vector<std::string> m_queueOrder;
    std::map<long, Ref<UIView>> m_headers;
    std::map<long, Ref<UIView>> m_footers;
    std::optional<UIIndexPath> m_selected;
    std::optional<UIIndexPath> m_highlighted;
    std::optional<UIIndexPath> m_confirming;
    size_t m_heightQuestions = 0;
    // Re-entry: passes under way, and what they put off.
    int m_passDepth = 0;
    bool m_tiling = false;
    bool m_deferredReload = false;
    int m_deferredChain = 0;
    int m_updateDepth = 0;
    std::vector<UIIndexPath> m_pendingInserts;
    std::vector<UIIndexPath> m_pendingDeletes;
    std::vector<long> m_oldCounts;
    // The touch on a row: where it went down, and whether it became a
    // swipe or a scroll.
    GraphicsPoint m_touchStart;
    bool m_touchTracking = false;
    bool m_touchSwiped = false;
};

// A controller whose view is its table, its data source and delegate;
// the selection is cleared when the view will appear.
class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    static Ref<UITableViewController> Create(UITableViewStyle style = UITableViewStyle::kPlain)
    {
        return adoptRef(new UITableViewController(style));
    }
    ~UITableViewController() override;
    UITableView& tableView();
    UITableViewStyle tableStyle() const { return m_tableStyle; }
    bool clearsSelectionOnViewWillAppear = true;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    long numberOfRowsInSection(UITableView&, long) override { return 0; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView&, UIIndexPath) override { return nullptr; }

protected:
    explicit UITableViewController(UITableViewStyle style) : m_tableStyle(style) { }

private:
    UITableViewStyle m_tableStyle;
};

} // namespace kelmo

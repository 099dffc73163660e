/*
 * Lays out a scrolling list of sections and rows and keeps cells just for the rows in view.
 * rebuild asks the data source and delegate for counts and heights and stores them per section;
 * tile then turns the visible bounds into rows, queues the cells that left and asks for the ones
 * that came. Touches become highlights, swipes, deletions and selections through handleTap and
 * selectByUser. Callbacks run inside a Pass, so a reloadData made from one is noted and run when
 * the outermost pass ends. Row edits are checked against the data source's counts and then end in
 * a rebuild. The controller at the end serves as data source and delegate of the table it creates.
 */
#include "Platform/UI/UITableView.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UILimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

// Half-open on the right and bottom, so two rectangles sharing an edge never both claim a point;
// an empty rectangle contains nothing.
bool RectContains(const GraphicsRect& r, GraphicsPoint p)
{
    return r.width > 0 && r.height > 0 && p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

// Brings a count from the data source into 0..cap: a negative one becomes 0 silently, and one past
// the cap is cut and reported on stderr.
long ClampCount(long count, long cap, const char* what)
{
    if (count < 0)
        return 0;
    if (count > cap) {
        std::fprintf(stderr, "kelmo: a table's data source answered %ld %s; %ld are shown\n", count, what, cap);
        return cap;
    }
    return count;
}

// Fenwick tree over row heights: prefix sums and the row at an offset in
// logarithmic time, so a long table with heights of its own scrolls as
// cheaply as one of equal rows.
void FenwickAdd(std::vector<double>& tree, long row, double delta)
{
    // The tree is 1-based, so row r sits at r + 1. i & (~i + 1) is the lowest set bit of i, and
    // adding it moves to the next node whose range covers the row: in a tree of 8 rows, row 4
    // updates nodes 5, 6 and 8.
    for (size_t i = size_t(row) + 1; i < tree.size(); i += i & (~i + 1))
        tree[i] += delta;
}

// Sums the heights of the first `rows` rows, which is also the top of row number `rows`. Dropping
// the lowest set bit each time visits disjoint ranges: for 6 it adds node 6 (rows 4 and 5) and
// node 4 (rows 0 to 3).
double FenwickPrefix(const std::vector<double>& tree, long rows)
{
    double sum = 0;
    for (size_t i = size_t(rows); i > 0; i -= i & (~i + 1))
        sum += tree[i];
    return sum;
}

// The number of rows whose prefix ends at or before y.
long FenwickFind(const std::vector<double>& tree, double y)
{
    // A binary descent from the largest power of two in the tree: a node is taken when its whole
    // range fits in what is left of y. Heights 44, 44, 60 give nodes 44, 88, 60; for y = 90, step
    // 2 takes 88 and leaves 2, step 1 refuses 60, and the answer is row 2. It can return the row
    // count when y is past the end, so the caller clamps.
    size_t pos = 0;
    size_t step = 1;
    while (step * 2 < tree.size())
        step *= 2;
    for (; step > 0; step /= 2) {
        if (pos + step < tree.size() && tree[pos + step] <= y) {
            pos += step;
            y -= tree[pos];
        }
    }
    return long(pos);
}

// Builds the tree in linear time: each node is complete when the loop reaches it, so it passes its
// sum once to the next node that covers it. Node 0 stays unused.
void FenwickBuild(std::vector<double>& tree, const std::vector<double>& values)
{
    tree.assign(values.size() + 1, 0);
    for (size_t i = 1; i < tree.size(); ++i) {
        tree[i] += values[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent < tree.size())
            tree[parent] += tree[i];
    }
}

} // namespace

// One pass of the table's own work: callbacks made inside it may ask for
// reloads, which run once when the outermost pass ends; the table and the
// data source and delegate (when they are objects) live until then.
class UITableView::Pass {
public:
    explicit Pass(UITableView& table)
        : m_table(table),
          m_source(dynamic_cast<Object*>(table.m_dataSource)),
          m_delegate(dynamic_cast<Object*>(table.m_tableDelegate))
    {
        ++table.m_passDepth;
    }
    // The depth drops to zero before the deferred work runs, so the reload there opens an
    // outermost pass of its own. m_table is released after this body, which keeps the table alive
    // through that reload.
    ~Pass()
    {
        if (--m_table->m_passDepth == 0)
            m_table->runDeferred();
    }
    // A copy would lower the depth twice for one raise, so a pass cannot be copied.
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

private:
    Ref<UITableView> m_table;
    RefPtr<Object> m_source;
    RefPtr<Object> m_delegate;
};

const GraphicsColor& UITableView::groupedBackgroundColor()
{
    static constexpr GraphicsColor color { 0.937, 0.937, 0.957, 1 };
    return color;
}

UITableView::UITableView(GraphicsRect frame, UITableViewStyle style)
    : UIScrollView(frame),
      m_style(int(style) == 1 ? UITableViewStyle::kGrouped : UITableViewStyle::kPlain)
{
    setBackgroundColor(m_style == UITableViewStyle::kGrouped ? groupedBackgroundColor() : UIControlColors::kWhite);
    setShowsHorizontalScrollIndicator(false);
    // A sideways drag in a table that cannot scroll sideways is the row's:
    // a slider's, or the swipe that shows the Delete button.
    UITableView* self = this;
    // Refuses the pan when the movement is more sideways than vertical and the content is no wider
    // than the table. A translation of (-12, 3) in a 320-wide table with 320-wide content is
    // refused, while (-3, 12) scrolls.
    panGestureRecognizer().setShouldBegin([self](UIGestureRecognizer& r) {
        const GraphicsPoint t = static_cast<UIPanGestureRecognizer&>(r).translationInView(self);
        const bool sideways = std::fabs(t.x) > std::fabs(t.y);
        return !(sideways && self->contentSize().width <= self->bounds().width);
    });
    setNeedsLayout();
}

UITableView::~UITableView()
{
    // A cell may outlive the table when someone else holds it, so its pointer back to the table is
    // cleared.
    for (Shown& shown : m_shown)
        shown.cell->setTable(nullptr);
}

Ref<UITableView> UITableView::Create(GraphicsRect frame, UITableViewStyle style)
{
    return adoptRef(new UITableView(frame, style));
}

// Asks nothing yet: clearing m_loaded makes the next layout rebuild from the new source, and until
// then tile and setBounds leave the old rows alone. The pointer is not owned.
void UITableView::setDataSource(UITableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    m_loaded = false;
    setNeedsLayout();
}

void UITableView::setTableDelegate(UITableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    // The same object also hears the scroll view's events.
    setDelegate(delegate);
    // Heights and headers come from the delegate, so a loaded table must be rebuilt. One not yet
    // loaded will ask the new delegate anyway.
    if (m_loaded) {
        m_loaded = false;
        setNeedsLayout();
    }
}

void UITableView::setRowHeight(double height)
{
    // NaN, infinity, negative and oversized heights would spoil the sums of offsets, so they
    // become the default height. Zero is allowed, and the division in rowAtOffsetInSection guards
    // against it.
    if (!std::isfinite(height) || height < 0 || height > UILimits::kMaxTableRowHeight)
        height = UITableViewCell::kDefaultRowHeight;
    m_rowHeight = height;
    if (m_loaded)
        reloadData();
}

// Zero, which is also what a bad value becomes, turns estimating off: rebuild then asks for each
// height at once. The new value takes effect at the next rebuild.
void UITableView::setEstimatedRowHeight(double height)
{
    if (!std::isfinite(height) || height < 0 || height > UILimits::kMaxTableRowHeight)
        height = 0;
    m_estimatedRowHeight = height;
}

void UITableView::setTableHeaderView(RefPtr<UIView> view)
{
    // The superview check leaves the old view where it is if it has meanwhile been moved into
    // another view.
    if (m_tableHeaderView && m_tableHeaderView->superview() == this)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(*m_tableHeaderView);
    // The header's height shifts every section, but the rows' cells are still good, so they are
    // kept.
    if (m_loaded)
        rebuild(true);
}

void UITableView::setTableFooterView(RefPtr<UIView> view)
{
    if (m_tableFooterView && m_tableFooterView->superview() == this)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(*m_tableFooterView);
    if (m_loaded)
        rebuild(true);
}

void UITableView::setBackgroundView(RefPtr<UIView> view)
{
    if (m_backgroundView && m_backgroundView->superview() == this)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView) {
        // Index 0 puts it behind the cells; tile relies on this when it inserts cells at index 1.
        insertSubview(*m_backgroundView, 0);
        m_backgroundView->setFrame(bounds());
    }
}

// Answers from the counts taken at the last rebuild, not from the data source; a section out of
// range has 0 rows.
long UITableView::numberOfRowsInSection(long section) const
{
    return section >= 0 && section < long(m_sections.size()) ? m_sections[size_t(section)].rows : 0;
}

// The guard for a path that comes from outside or was kept across a callback: rowHeightAt and
// configureCell index m_sections without checking.
bool UITableView::valid(UIIndexPath path) const
{
    return path.section >= 0 && path.section < long(m_sections.size()) && path.row >= 0
        && path.row < m_sections[size_t(path.section)].rows;
}

// No answer means the fallback. An unusable answer means the default row height instead, whatever
// fallback was passed. Zero is a valid height and hides the item.
double UITableView::sanitizedHeight(std::optional<double> height, double fallback) const
{
    if (!height)
        return fallback;
    const double h = *height;
    if (!std::isfinite(h) || h < 0 || h > UILimits::kMaxTableRowHeight)
        return UITableViewCell::kDefaultRowHeight;
    return h;
}

// The delegate must be set. Callers reach this for sections with a tree, and rebuild builds a tree
// only when a delegate gave a height.
double UITableView::askRowHeight(UIIndexPath path)
{
    ++m_heightQuestions;
    std::optional<double> answer = m_tableDelegate->heightForRowAtIndexPath(*this, path);
    return sanitizedHeight(answer, m_rowHeight);
}

// The distance from the top of the section's first row, with the section header not included. An
// empty tree means that all rows share m_rowHeight, so a multiplication does.
double UITableView::rowTopInSection(const Section& section, long row) const
{
    if (section.tree.empty())
        return double(row) * m_rowHeight;
    return FenwickPrefix(section.tree, row);
}

double UITableView::rowHeightAt(long sectionIndex, long row) const
{
    const Section& section = m_sections[size_t(sectionIndex)];
    if (section.tree.empty())
        return m_rowHeight;
    return FenwickPrefix(section.tree, row + 1) - FenwickPrefix(section.tree, row);
}

// Needs a section with a tree. Only the difference is added: a row estimated at 44 and measured at
// 60 adds 16 to the tree and to the total. The caller must run recomputeSectionTops when the total
// changed, or the later sections keep stale tops.
void UITableView::setRowHeightAt(Section& section, long row, double height)
{
    const double old = FenwickPrefix(section.tree, row + 1) - FenwickPrefix(section.tree, row);
    if (old != height) {
        FenwickAdd(section.tree, row, height - old);
        section.total += height - old;
    }
    section.known[size_t(row)] = true;
}

// y counts from the top of the first row. With equal rows of 44, y = 100 gives row 2. The result
// is clamped, so an offset past the end gives the last row; a caller that minds must check the
// range itself, as indexPathForRowAtPoint does.
long UITableView::rowAtOffsetInSection(const Section& section, double y) const
{
    if (section.rows == 0)
        return 0;
    long row;
    if (section.tree.empty())
        row = m_rowHeight > 0 ? long(std::floor(y / m_rowHeight)) : 0;
    else
        row = FenwickFind(section.tree, y);
    return std::clamp(row, 0L, section.rows - 1);
}

// Stacks the table header, the sections and the table footer from y = 0. It must follow each
// change of a section total or of the header or footer height, since the rectangles, hit tests and
// scroll range read these sums.
void UITableView::recomputeSectionTops()
{
    double y = m_tableHeaderView ? m_tableHeaderView->frame().height : 0;
    for (Section& section : m_sections) {
        section.top = y;
        y += section.total;
    }
    m_contentHeight = y + (m_tableFooterView ? m_tableFooterView->frame().height : 0);
    // The content is as wide as the table, which is what makes the pan's test in the constructor
    // refuse sideways drags.
    setContentSize({ bounds().width, m_contentHeight });
}

void UITableView::reloadData()
{
    // Rebuilding here would replace the sections and cells that the running pass is walking
    // through. Several requests in one pass collapse into a single reload.
    if (m_passDepth > 0) {
        m_deferredReload = true;
        return;
    }
    rebuild(false);
}

// Reads all counts, titles and heights again. keepCells leaves the shown cells and section headers
// in place, for changes that move rows without altering their content.
void UITableView::rebuild(bool keepCells)
{
    Pass pass(*this);
    // Set before the first callback, so that one calling scrollToRowAtIndexPath does not start
    // another rebuild through its own check of m_loaded.
    m_loaded = true;
    m_heightQuestions = 0;
    if (!keepCells) {
        // Every cell goes back to the queue, so the same identifier gives
        // the same cell back.
        std::vector<Shown> shown = std::move(m_shown);
        m_shown.clear();
        for (Shown& each : shown)
            queueCell(std::move(each.cell));
        for (auto& [section, view] : m_headers)
            view->removeFromSuperview();
        for (auto& [section, view] : m_footers)
            view->removeFromSuperview();
        m_headers.clear();
        m_footers.clear();
    }
    m_sections.clear();
    if (m_dataSource) {
        const long count
            = ClampCount(m_dataSource->numberOfSectionsInTableView(*this), UILimits::kMaxTableSections, "sections");
        m_sections.resize(size_t(count));
        const bool grouped = m_style == UITableViewStyle::kGrouped;
        long total = 0;
        for (long s = 0; s < count; ++s) {
            Section& section = m_sections[size_t(s)];
            section.rows = ClampCount(m_dataSource->numberOfRowsInSection(*this, s), UILimits::kMaxTableRows, "rows");
            // The cap also holds for the table as a whole: with room left for 10 rows, a section
            // answering 25 gets 10, and the sections after it get 0.
            if (total + section.rows > UILimits::kMaxTableRows) {
                section.rows = ClampCount(total + section.rows, UILimits::kMaxTableRows, "rows in all") - total;
            }
            total += section.rows;
            // A missing title and an empty one count the same.
            const bool headerTitle = !m_dataSource->titleForHeaderInSection(*this, s).value_or(u"").empty();
            const bool footerTitle = !m_dataSource->titleForFooterInSection(*this, s).value_or(u"").empty();
            // Grouped sections without a title still get a gap, while plain ones get no header at
            // all. These are the fallbacks for a delegate that gives no height.
            const double standardHeader = grouped ? (headerTitle ? kGroupedHeaderHeight : kGroupedSpacing)
                                                  : (headerTitle ? kPlainHeaderHeight : 0);
            const double standardFooter = grouped ? (footerTitle ? kGroupedHeaderHeight : kGroupedSpacing / 2)
                                                  : (footerTitle ? kPlainHeaderHeight : 0);
            section.header = m_tableDelegate
                ? sanitizedHeight(m_tableDelegate->heightForHeaderInSection(*this, s), standardHeader)
                : standardHeader;
            section.footer = m_tableDelegate
                ? sanitizedHeight(m_tableDelegate->heightForFooterInSection(*this, s), standardFooter)
                : standardFooter;
            double rows = double(section.rows) * m_rowHeight;
            if (m_tableDelegate && section.rows > 0) {
                ++m_heightQuestions;
                // Row 0 decides for the whole section: no answer means that every row uses
                // m_rowHeight, no tree is built and the delegate is not asked about the others.
                const std::optional<double> first = m_tableDelegate->heightForRowAtIndexPath(*this, { s, 0 });
                if (first) {
                    // With an estimate, all rows but the first start at that height and are marked
                    // unknown, and tile measures them as they come into view. Without one, all are
                    // marked known because the loop below asks for each.
                    std::vector<double> heights(size_t(section.rows), m_estimatedRowHeight);
                    section.known.assign(size_t(section.rows), m_estimatedRowHeight <= 0);
                    heights[0] = sanitizedHeight(first, m_rowHeight);
                    section.known[0] = true;
                    if (m_estimatedRowHeight <= 0) {
                        for (long r = 1; r < section.rows; ++r)
                            heights[size_t(r)] = askRowHeight({ s, r });
                    }
                    FenwickBuild(section.tree, heights);
                    rows = FenwickPrefix(section.tree, section.rows);
                }
            }
            section.total = section.header + rows + section.footer;
        }
    }
    // A cell kept may now name a row that is gone.
    std::erase_if(m_shown, [&](Shown& s) {
        if (valid(s.path))
            return false;
        queueCell(s.cell);
        return true;
    });
    // These three paths outlive a rebuild, so one past the new counts is dropped before anything
    // indexes the sections with it.
    if (m_selected && !valid(*m_selected))
        m_selected.reset();
    if (m_confirming && !valid(*m_confirming))
        m_confirming.reset();
    if (m_highlighted && !valid(*m_highlighted))
        m_highlighted.reset();
    recomputeSectionTops();
    // The offset stays within the new content.
    const GraphicsPoint offset = contentOffset();
    const GraphicsPoint clamped = clampedOffset(offset);
    // During a drag the offset is left to the finger, which may hold the content past its end.
    if (clamped != offset && !isDragging())
        setContentOffset(clamped);
    tile();
}

void UITableView::runDeferred()
{
    if (!m_deferredReload)
        return;
    // Cleared before the check of the chain, so the request that reaches the limit is dropped
    // rather than left to fire at the end of the next pass.
    m_deferredReload = false;
    // A data source asking again in every reload would never let the
    // table settle: the chain stops after a few.
    if (m_deferredChain >= kMaxDeferredReloads) {
        std::fprintf(stderr, "kelmo: a table's data source asked for a reload inside every reload; it stops here\n");
        return;
    }
    // The rebuild's own pass may end in another call of this method, nested in this one, so the
    // counter measures how deep the reloads have gone and returns to 0 as they unwind.
    ++m_deferredChain;
    rebuild(false);
    --m_deferredChain;
}

// Scrolling moves the origin of the bounds, so this is where rows are swapped while the table
// scrolls. The heights do not depend on the width, so a new size needs tiling but no new
// questions.
void UITableView::setBounds(GraphicsRect bounds)
{
    const GraphicsRect old = this->bounds();
    UIScrollView::setBounds(bounds);
    if (!m_loaded)
        return;
    if (old.width != bounds.width)
        setContentSize({ bounds.width, m_contentHeight });
    if (old != bounds)
        tile();
}

// The first load happens here, which lets a data source, delegate and row height be set in any
// order before anything is asked.
void UITableView::layoutSubviews()
{
    if (!m_loaded)
        rebuild(false);
    else
        tile();
}

// The data source can forbid editing a row outright; otherwise the delegate chooses, and without a
// delegate the style is delete. A value outside 0..2 from the delegate becomes none.
UITableViewCellEditingStyle UITableView::editingStyleFor(UIIndexPath path)
{
    if (m_dataSource && !m_dataSource->canEditRowAtIndexPath(*this, path))
        return UITableViewCellEditingStyle::kNone;
    if (!m_tableDelegate)
        return UITableViewCellEditingStyle::kDelete;
    const UITableViewCellEditingStyle style = m_tableDelegate->editingStyleForRowAtIndexPath(*this, path);
    const int s = int(style);
    return s < 0 || s > 2 ? UITableViewCellEditingStyle::kNone : style;
}

// Brings a cell in line with the table's state for its row. It runs for all shown cells in each
// tile, so a reused cell loses the selection, highlight or Delete button of its former row. The
// path must be valid.
void UITableView::configureCell(UITableViewCell& cell, UIIndexPath path)
{
    cell.setTable(this);
    const Section& section = m_sections[size_t(path.section)];
    UITableViewCellGroupPosition position = UITableViewCellGroupPosition::kNone;
    if (m_style == UITableViewStyle::kGrouped) {
        // The single-row case comes first because that row is both first and last. Three rows give
        // first, middle, last.
        position = section.rows == 1       ? UITableViewCellGroupPosition::kOnly
            : path.row == 0                ? UITableViewCellGroupPosition::kFirst
            : path.row == section.rows - 1 ? UITableViewCellGroupPosition::kLast
                                           : UITableViewCellGroupPosition::kMiddle;
    }
    UITableViewCellEditingStyle style = UITableViewCellEditingStyle::kNone;
    bool indents = true;
    if (m_editing) {
        style = editingStyleFor(path);
        if (m_tableDelegate)
            indents = m_tableDelegate->shouldIndentWhileEditingRowAtIndexPath(*this, path);
    }
    cell.setEditingState(m_editing, indents, style, m_style == UITableViewStyle::kGrouped, position);
    cell.setDeleteConfirmation(m_confirming == path);
    // Set only on a difference, so a tile during scrolling does not restart a selection change
    // that is already under way.
    if (cell.isSelected() != (m_selected == path))
        cell.setSelected(m_selected == path, false);
    cell.setHighlighted(m_highlighted == path, false);
    cell.layoutIfNeeded();
}

// Always yields a cell: a blank one stands in when the data source gives none, or gives one that
// already shows another row, since one view cannot be in two places.
Ref<UITableViewCell> UITableView::makeCell(UIIndexPath path)
{
    RefPtr<UITableViewCell> cell = m_dataSource ? m_dataSource->cellForRowAtIndexPath(*this, path) : nullptr;
    if (!cell) {
        std::fprintf(
            stderr, "kelmo: a table's data source gave no cell for section %ld row %ld\n", path.section, path.row);
        cell = UITableViewCell::Create(UITableViewCellStyle::kDefault);
    } else {
        for (const Shown& shown : m_shown) {
            if (shown.cell.get() == cell.get()) {
                std::fprintf(stderr,
                    "kelmo: a table's data source gave the cell of another row for section %ld row %ld\n", path.section,
                    path.row);
                cell = UITableViewCell::Create(UITableViewCellStyle::kDefault);
                break;
            }
        }
    }
    return cell.releaseNonNull();
}

// Takes the cell out of the table and keeps it for reuse. The parameter holds a reference, so
// leaving the superview cannot destroy it midway. A cell without an identifier could not be asked
// for again and is let go.
void UITableView::queueCell(Ref<UITableViewCell> cell)
{
    cell->removeFromSuperview();
    cell->setTable(nullptr);
    if (cell->reuseIdentifier().empty())
        return;
    m_queue[cell->reuseIdentifier()].push_back(cell);
    // One entry per queued cell, in order of arrival. dequeueReusableCellWithIdentifier and
    // trimQueue remove the matching entry, so this list and m_queue stay in step.
    m_queueOrder.push_back(cell->reuseIdentifier());
}

// Brings the queue down to kMaxQueuedCells. Each list in m_queue is oldest first, so with the
// order a, b, a and two cells too many, the first a goes and then b.
void UITableView::trimQueue()
{
    size_t count = queuedCellCount();
    // The oldest go first.
    size_t i = 0;
    while (count > kMaxQueuedCells && i < m_queueOrder.size()) {
        auto it = m_queue.find(m_queueOrder[i]);
        if (it != m_queue.end() && !it->second.empty()) {
            it->second.erase(it->second.begin());
            --count;
            if (it->second.empty())
                m_queue.erase(it);
        }
        ++i;
    }
    m_queueOrder.erase(m_queueOrder.begin(), m_queueOrder.begin() + long(i));
    if (m_queue.empty())
        m_queueOrder.clear();
}

// Gives each row an identifier of its own, such as s1r4 for section 1, row 4, so a queued cell
// comes back to the row it was made for. The title settings are applied when the cell is created,
// not when it is reused.
Ref<UITableViewCell> UITableView::dequeueCellForIndexPath(
    UIIndexPath path, UITableViewCellStyle style, double titleSize, uint32_t titleTraits)
{
    // Two 64-bit numbers of up to 20 characters, the two letters and the ending zero take 43
    // bytes, so no identifier is cut short.
    char identifier[48];
    std::snprintf(identifier, sizeof identifier, "s%ldr%ld", path.section, path.row);
    if (RefPtr<UITableViewCell> queued = dequeueReusableCellWithIdentifier(identifier))
        return queued.releaseNonNull();
    Ref<UITableViewCell> cell = UITableViewCell::Create(style, identifier);
    if (titleSize > 0) {
        cell->textLabel().setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        cell->textLabel().setFont(Font::Create(nullptr, titleSize, titleTraits));
        cell->textLabel().setAdjustsFontSizeToFitWidth(true);
    }
    return cell;
}

size_t UITableView::queuedCellCount() const
{
    size_t count = 0;
    for (const auto& [identifier, cells] : m_queue)
        count += cells.size();
    return count;
}

RefPtr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto it = m_queue.find(identifier);
    if (it == m_queue.end() || it->second.empty())
        return nullptr;
    // The newest cell is taken, and so the newest entry for its identifier is the one removed from
    // the order list; trimming goes on dropping the oldest.
    Ref<UITableViewCell> cell = it->second.back();
    it->second.pop_back();
    if (it->second.empty())
        m_queue.erase(it);
    for (size_t i = m_queueOrder.size(); i > 0; --i) {
        if (m_queueOrder[i - 1] == identifier) {
            m_queueOrder.erase(m_queueOrder.begin() + long(i - 1));
            break;
        }
    }
    cell->prepareForReuse();
    return cell;
}

// Matches the shown cells to the visible bounds: find the rows in view, queue the cells that left,
// ask for those missing, then place and configure all of them.
void UITableView::tile()
{
    // Measuring a row can change the content size, and with it the bounds, which would call this
    // again; m_tiling stops that inner call.
    if (!m_loaded || m_tiling)
        return;
    Pass pass(*this);
    m_tiling = true;
    const GraphicsRect b = bounds();
    const double top = b.y, bottom = b.y + b.height;
    // The rows in view, measuring rows of estimated height as they come.
    std::vector<UIIndexPath> needed;
    for (long s = 0; s < long(m_sections.size()); ++s) {
        Section& section = m_sections[size_t(s)];
        // Stays right while rows of this section are measured, because a changed total moves only
        // the sections after it.
        const double rowsTop = section.top + section.header;
        if (section.top > bottom)
            break;
        if (section.top + section.total < top || section.rows == 0)
            continue;
        // Starts at the row under the top edge instead of row 0, so the work follows the number of
        // visible rows. When the section header is what meets the top edge, the offset is raised
        // to 0.
        long row = rowAtOffsetInSection(section, std::max(0.0, top - rowsTop));
        while (row < section.rows) {
            // Measured before its position is used, because the real height decides whether the
            // next row is in view too. If estimates of 44 turn out to be 20, the loop simply goes
            // on to more rows until the bottom is reached.
            if (!section.tree.empty() && !section.known[size_t(row)]) {
                const double before = section.total;
                setRowHeightAt(section, row, askRowHeight({ s, row }));
                if (section.total != before)
                    recomputeSectionTops();
            }
            const double y = rowsTop + rowTopInSection(section, row);
            if (y >= bottom)
                break;
            // The row found above may end exactly at the top edge and is then left out: in a view
            // from 100, a row from 56 to 100 does not count. A row of height 0 counts when it lies
            // within the view.
            if (y + rowHeightAt(s, row) > top || (rowHeightAt(s, row) == 0 && y >= top))
                needed.push_back({ s, row });
            ++row;
        }
    }
    // Cells out of view go back to the queue before new ones are asked for.
    std::vector<Shown> keep;
    for (Shown& shown : m_shown) {
        // needed was filled by ascending section and row, which the binary search depends on.
        if (std::binary_search(needed.begin(), needed.end(), shown.path))
            keep.push_back(std::move(shown));
        else
            queueCell(std::move(shown.cell));
    }
    m_shown = std::move(keep);
    // The search for missing rows below needs the shown cells in path order.
    std::sort(m_shown.begin(), m_shown.end(), [](const Shown& a, const Shown& b) { return a.path < b.path; });
    // New cells are noted apart, because the delegate hears of them only after they have their
    // frame and state.
    std::vector<Shown> made;
    for (UIIndexPath path : needed) {
        auto it = std::lower_bound(
            m_shown.begin(), m_shown.end(), path, [](const Shown& s, const UIIndexPath& p) { return s.path < p; });
        if (it != m_shown.end() && it->path == path)
            continue;
        Ref<UITableViewCell> cell = makeCell(path);
        // The data source may have reloaded or changed the table meanwhile.
        if (!valid(path))
            continue;
        made.push_back({ path, cell });
        m_shown.insert(it, Shown { path, cell });
    }
    for (Shown& shown : m_shown) {
        const GraphicsRect r = rectForRowAtIndexPath(shown.path);
        shown.cell->setFrame(r);
        configureCell(shown.cell, shown.path);
        if (shown.cell->superview() != this) {
            // Cells stay under headers, footers and the table's own views.
            insertSubview(shown.cell, m_backgroundView ? 1 : 0);
        }
    }
    for (Shown& shown : made) {
        if (m_tableDelegate)
            m_tableDelegate->willDisplayCell(*this, shown.cell, shown.path);
    }
    // Trimmed last, so that cells queued in this tile can be reused in it even when the queue is
    // over its limit for a moment.
    trimQueue();
    placeSupplementary();
    m_tiling = false;
}

// Places the background, the table's header and footer, and the headers and footers of the visible
// sections. Section views exist only while in view: one that scrolls out is removed and forgotten,
// and is asked for again when its section returns.
void UITableView::placeSupplementary()
{
    const GraphicsRect b = bounds();
    if (m_backgroundView)
        m_backgroundView->setFrame(b);
    if (m_tableHeaderView) {
        const GraphicsRect f = m_tableHeaderView->frame();
        // The origin and width are the table's to set; the height stays the view's own, as
        // recomputeSectionTops reads it for the layout.
        m_tableHeaderView->setFrame({ 0, 0, b.width, f.height });
    }
    if (m_tableFooterView) {
        const GraphicsRect f = m_tableFooterView->frame();
        m_tableFooterView->setFrame({ 0, m_contentHeight - f.height, b.width, f.height });
    }
    const bool grouped = m_style == UITableViewStyle::kGrouped;
    auto place = [&](std::map<long, Ref<UIView>>& views, bool footer) {
        std::map<long, Ref<UIView>> kept;
        for (long s = 0; s < long(m_sections.size()); ++s) {
            const Section& section = m_sections[size_t(s)];
            if (section.top > b.y + b.height)
                break;
            GraphicsRect r = footer ? rectForFooterInSection(s) : rectForHeaderInSection(s);
            // A height of 0 means no header or footer, and neither the delegate nor the data
            // source is asked for a view.
            if (r.height <= 0 || section.top + section.total < b.y)
                continue;
            if (!footer && !grouped) {
                // The plain style pins the header of the section at the top.
                const double pinned
                    = std::min(std::max(r.y, b.y), section.top + section.total - section.footer - r.height);
                r.y = std::max(r.y, pinned);
            }
            if (r.MaxY() < b.y || r.y > b.y + b.height)
                continue;
            auto it = views.find(s);
            RefPtr<UIView> view;
            bool fresh = false;
            if (it != views.end()) {
                view = it->second.get();
            } else {
                // The delegate's view comes first, then a standard one made from the data source's
                // title. With neither, nothing is kept, so the question is asked again at the next
                // tile.
                if (m_tableDelegate)
                    view = footer ? m_tableDelegate->viewForFooterInSection(*this, s)
                                  : m_tableDelegate->viewForHeaderInSection(*this, s);
                if (!view && m_dataSource) {
                    const std::optional<std::u16string> title = footer
                        ? m_dataSource->titleForFooterInSection(*this, s)
                        : m_dataSource->titleForHeaderInSection(*this, s);
                    if (title && !title->empty()) {
                        Ref<UITableViewHeaderFooterView> standard
                            = UITableViewHeaderFooterView::Create(grouped, footer);
                        standard->textLabel().setText(grouped && !footer ? *title : *title);
                        view = standard.get();
                    }
                }
                fresh = true;
            }
            if (!view)
                continue;
            // Set on each tile, since a pinned header moves with the scrolling even when its view
            // is an old one.
            view->setFrame(r);
            if (view->superview() != this)
                addSubview(*view);
            else
                bringSubviewToFront(*view);
            kept.emplace(s, *view);
            // The delegate is told when a view is newly obtained, not each time it is moved.
            if (fresh && m_tableDelegate) {
                if (footer)
                    m_tableDelegate->willDisplayFooterView(*this, *view, s);
                else
                    m_tableDelegate->willDisplayHeaderView(*this, *view, s);
            }
        }
        // What was not kept is out of view or no longer wanted. The superview check spares a view
        // that has been moved elsewhere.
        for (auto& [s, view] : views) {
            if (!kept.count(s) && view->superview() == this)
                view->removeFromSuperview();
        }
        views = std::move(kept);
    };
    // Each placed view is brought to the front, so with headers last a pinned header covers a
    // footer it meets.
    place(m_footers, true);
    place(m_headers, false);
}

// In content coordinates, so it is valid for rows out of view as well; an invalid path gives an
// empty rectangle. For rows not yet measured it rests on the estimates.
GraphicsRect UITableView::rectForRowAtIndexPath(UIIndexPath path) const
{
    if (!valid(path))
        return {};
    const Section& section = m_sections[size_t(path.section)];
    return { 0, section.top + section.header + rowTopInSection(section, path.row), bounds().width,
        rowHeightAt(path.section, path.row) };
}

GraphicsRect UITableView::rectForSection(long s) const
{
    if (s < 0 || s >= long(m_sections.size()))
        return {};
    const Section& section = m_sections[size_t(s)];
    return { 0, section.top, bounds().width, section.total };
}

GraphicsRect UITableView::rectForHeaderInSection(long s) const
{
    if (s < 0 || s >= long(m_sections.size()))
        return {};
    const Section& section = m_sections[size_t(s)];
    return { 0, section.top, bounds().width, section.header };
}

// Found from the end of the section, so the rows need not be summed.
GraphicsRect UITableView::rectForFooterInSection(long s) const
{
    if (s < 0 || s >= long(m_sections.size()))
        return {};
    const Section& section = m_sections[size_t(s)];
    return { 0, section.top + section.total - section.footer, bounds().width, section.footer };
}

UIView* UITableView::headerViewForSection(long section) const
{
    auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second.get();
}

UIView* UITableView::footerViewForSection(long section) const
{
    auto it = m_footers.find(section);
    return it == m_footers.end() ? nullptr : it->second.get();
}

// Maps a point in content coordinates to a row, looking at y alone. Points in a section header or
// footer, or outside the sections, give nothing.
std::optional<UIIndexPath> UITableView::indexPathForRowAtPoint(GraphicsPoint point) const
{
    if (m_sections.empty() || !std::isfinite(point.y))
        return std::nullopt;
    // Finds the first section that starts below the point, then steps back one. With tops 0, 300,
    // 300, 520 and y = 310, that is index 3 and then 2: the empty section sharing the top 300 is
    // passed over.
    auto it = std::upper_bound(
        m_sections.begin(), m_sections.end(), point.y, [](double y, const Section& s) { return y < s.top; });
    if (it == m_sections.begin())
        return std::nullopt;
    --it;
    const long s = long(it - m_sections.begin());
    const double y = point.y - it->top - it->header;
    // Checked here because rowAtOffsetInSection clamps: without it, a tap on the section footer
    // would select the last row.
    if (y < 0 || it->rows == 0 || y >= it->total - it->header - it->footer)
        return std::nullopt;
    return UIIndexPath { s, rowAtOffsetInSection(*it, y) };
}

std::optional<UIIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const
{
    for (const Shown& shown : m_shown) {
        if (shown.cell.get() == &cell)
            return shown.path;
    }
    return std::nullopt;
}

// Finds cells among the shown ones only. Null is the normal answer for a row out of view, and
// callers have to expect it.
UITableViewCell* UITableView::cellForRowAtIndexPath(UIIndexPath path) const
{
    for (const Shown& shown : m_shown) {
        if (shown.path == path)
            return shown.cell.get();
    }
    return nullptr;
}

std::vector<UITableViewCell*> UITableView::visibleCells() const
{
    std::vector<UITableViewCell*> cells;
    for (const Shown& shown : m_shown)
        cells.push_back(shown.cell.get());
    return cells;
}

std::vector<UIIndexPath> UITableView::indexPathsForVisibleRows() const
{
    std::vector<UIIndexPath> paths;
    for (const Shown& shown : m_shown)
        paths.push_back(shown.path);
    return paths;
}

// Loads the table first if needed, because without counts no path is valid. The offset is clamped
// to the content, so a row near an end may stop short of the position asked for.
void UITableView::scrollToRowAtIndexPath(UIIndexPath path, UITableViewScrollPosition position, bool animated)
{
    if (!m_loaded)
        rebuild(false);
    if (!valid(path))
        return;
    const GraphicsRect b = bounds();
    // Twice: measuring the rows that come into view may move the row.
    for (int pass = 0; pass < 2; ++pass) {
        const GraphicsRect r = rectForRowAtIndexPath(path);
        double y = b.y;
        switch (position) {
        case UITableViewScrollPosition::kTop:
            y = r.y;
            break;
        case UITableViewScrollPosition::kMiddle:
            // A row at 440 with height 44 in a view 400 high gives 440 + 22 - 200 = 262.
            y = r.y + r.height / 2 - b.height / 2;
            break;
        case UITableViewScrollPosition::kBottom:
            y = r.MaxY() - b.height;
            break;
        case UITableViewScrollPosition::kNone:
        default:
            // The bounds are read anew because the first round may have scrolled. A row fully in
            // view leaves the offset as it is.
            if (r.y < bounds().y)
                y = r.y;
            else if (r.MaxY() > bounds().y + b.height)
                y = r.MaxY() - b.height;
            else
                y = bounds().y;
            break;
        }
        setContentOffset(clampedOffset({ contentOffset().x, y }), animated && pass == 1);
    }
}

// Selection from code: the delegate hears nothing, unlike in selectByUser. No path clears the
// selection, and an invalid one is ignored.
void UITableView::selectRowAtIndexPath(
    std::optional<UIIndexPath> path, bool animated, UITableViewScrollPosition position)
{
    if (path && !valid(*path))
        return;
    if (m_selected && m_selected != path) {
        if (UITableViewCell* cell = cellForRowAtIndexPath(*m_selected))
            cell->setSelected(false, animated);
    }
    // Recorded even if the row has no cell now; configureCell shows the selection when the row
    // comes into view.
    m_selected = path;
    if (!path)
        return;
    if (UITableViewCell* cell = cellForRowAtIndexPath(*path))
        cell->setSelected(true, animated);
    if (position != UITableViewScrollPosition::kNone)
        scrollToRowAtIndexPath(*path, position, animated);
}

// Does nothing unless this very row is selected, so a late call cannot clear a newer selection.
void UITableView::deselectRowAtIndexPath(UIIndexPath path, bool animated)
{
    if (m_selected != path)
        return;
    m_selected.reset();
    if (UITableViewCell* cell = cellForRowAtIndexPath(path))
        cell->setSelected(false, animated);
}

void UITableView::setEditing(bool editing, bool)
{
    // With a Delete button showing, the call goes on even when the mode is unchanged, so setting
    // editing to false also puts away the button of a swiped row.
    if (m_editing == editing && !m_confirming)
        return;
    m_editing = editing;
    m_confirming.reset();
    // Entering or leaving edit mode clears the selection unless editing
    // allows it.
    if (m_selected && !(editing && m_allowsSelectionDuringEditing)) {
        if (UITableViewCell* cell = cellForRowAtIndexPath(*m_selected))
            cell->setSelected(false, false);
        m_selected.reset();
    }
    if (m_loaded) {
        // configureCell asks the data source and delegate about each row; the pass holds back a
        // reload that would change m_shown during this loop.
        Pass pass(*this);
        for (Shown& shown : m_shown)
            configureCell(shown.cell, shown.path);
    }
}

// At most one row shows its button: the old one is hidden before the new one appears, and no path
// just hides it.
void UITableView::showDeleteConfirmation(std::optional<UIIndexPath> path)
{
    if (m_confirming == path)
        return;
    if (m_confirming) {
        if (UITableViewCell* cell = cellForRowAtIndexPath(*m_confirming))
            cell->setDeleteConfirmation(false);
    }
    m_confirming = path;
    if (path) {
        if (UITableViewCell* cell = cellForRowAtIndexPath(*path)) {
            // A swiped row shows its button outside edit mode too.
            if (!m_editing)
                cell->setEditingState(false, true, UITableViewCellEditingStyle::kDelete,
                    m_style == UITableViewStyle::kGrouped, cell->m_position);
            cell->setDeleteConfirmation(true);
        }
    }
}

// The touch feedback, kept apart from the selection: at most one row has it, and no path removes
// it.
void UITableView::highlight(std::optional<UIIndexPath> path)
{
    if (m_highlighted == path)
        return;
    if (m_highlighted) {
        if (UITableViewCell* cell = cellForRowAtIndexPath(*m_highlighted))
            cell->setHighlighted(false);
    }
    m_highlighted = path;
    if (path) {
        if (UITableViewCell* cell = cellForRowAtIndexPath(*path))
            cell->setHighlighted(true);
    }
}

void UITableView::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty())
        return;
    m_touchStart = touches.front()->locationInView(this);
    // Tracking starts before the checks below, which decide about the highlight only. A tap still
    // has to reach handleTap when selection is off or a Delete button is showing.
    m_touchTracking = true;
    m_touchSwiped = false;
    if (m_confirming || !m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing))
        return;
    const std::optional<UIIndexPath> path = indexPathForRowAtPoint(m_touchStart);
    if (!path)
        return;
    UITableViewCell* cell = cellForRowAtIndexPath(*path);
    if (!cell)
        return;
    const GraphicsPoint local = cell->convertPointFromView(m_touchStart, this);
    // The detail button and the delete control act on their own, so touching them must not look
    // like selecting the row.
    if (cell->isPointOnDetailButton(local) || RectContains(cell->deleteControlRect(), local))
        return;
    if (cell->selectionStyle() != UITableViewCellSelectionStyle::kNone)
        highlight(path);
}

void UITableView::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || !m_touchTracking || m_touchSwiped)
        return;
    const GraphicsPoint at = touches.front()->locationInView(this);
    const double dx = at.x - m_touchStart.x, dy = at.y - m_touchStart.y;
    // After 10 points the touch is no longer a tap; touchesEnded uses the same limit.
    if (std::hypot(dx, dy) > 10)
        highlight(std::nullopt);
    // A swipe goes left by at least kSwipeDistance and at most half as far up or down: a dx of -60
    // passes the slope test with a dy of 25 but not with 40. Edit mode has its own delete control,
    // so swipes do not count there.
    if (m_editing || dx > -kSwipeDistance || std::fabs(dy) > std::fabs(dx) / 2)
        return;
    // Taken from where the touch began, because the finger may have drifted onto a neighbouring
    // row.
    const std::optional<UIIndexPath> path = indexPathForRowAtPoint(m_touchStart);
    if (!path)
        return;
    Pass pass(*this);
    if (editingStyleFor(*path) != UITableViewCellEditingStyle::kDelete)
        return;
    // The rest of this touch is ignored, so lifting the finger does not act as a tap that hides
    // the button again.
    m_touchSwiped = true;
    showDeleteConfirmation(path);
}

void UITableView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || !m_touchTracking)
        return;
    m_touchTracking = false;
    const GraphicsPoint at = touches.front()->locationInView(this);
    if (m_touchSwiped)
        return;
    if (std::hypot(at.x - m_touchStart.x, at.y - m_touchStart.y) > 10) {
        highlight(std::nullopt);
        return;
    }
    handleTap(at);
}

void UITableView::touchesCancelled(const UITouchSet&, UIEvent*)
{
    m_touchTracking = false;
    highlight(std::nullopt);
}

// Decides what a tap means, in this order: an open Delete button, a point without a row, the
// delete control, the detail button, then selection.
void UITableView::handleTap(GraphicsPoint point)
{
    Pass pass(*this);
    if (m_confirming) {
        // A tap on the Delete button commits; anywhere else hides it.
        const UIIndexPath confirming = *m_confirming;
        UITableViewCell* cell = cellForRowAtIndexPath(confirming);
        // Worked out while the button is still showing, before the next steps hide it.
        const bool onButton = cell && RectContains(cell->deleteButtonRect(), cell->convertPointFromView(point, this));
        showDeleteConfirmation(std::nullopt);
        if (!m_editing && cell)
            configureCell(*cell, confirming);
        if (onButton && m_dataSource)
            m_dataSource->commitEditingStyle(*this, UITableViewCellEditingStyle::kDelete, confirming);
        // With a button open, a tap elsewhere is used up by closing it and does not select the row
        // beneath.
        return;
    }
    const std::optional<UIIndexPath> path = indexPathForRowAtPoint(point);
    if (!path) {
        highlight(std::nullopt);
        return;
    }
    UITableViewCell* cell = cellForRowAtIndexPath(*path);
    if (!cell)
        return;
    const GraphicsPoint local = cell->convertPointFromView(point, this);
    if (m_editing && RectContains(cell->deleteControlRect(), local)) {
        // The control in edit mode only asks for confirmation; the row is deleted by a second tap,
        // on the button.
        showDeleteConfirmation(path);
        return;
    }
    if (cell->isPointOnDetailButton(local)) {
        if (m_tableDelegate)
            m_tableDelegate->accessoryButtonTappedForRowWithIndexPath(*this, *path);
        return;
    }
    if (!m_allowsSelection || (m_editing && !m_allowsSelectionDuringEditing)) {
        highlight(std::nullopt);
        return;
    }
    selectByUser(*path);
}

// Selection by a tap, with the delegate asked and told: willSelect, then willDeselect and
// didDeselect for the old row, then didSelect. willSelect may refuse by giving no path, or name
// another row. Tapping the selected row again skips the deselection but still reports didSelect.
void UITableView::selectByUser(UIIndexPath path)
{
    Pass pass(*this);
    std::optional<UIIndexPath> target = path;
    if (m_tableDelegate)
        target = m_tableDelegate->willSelectRowAtIndexPath(*this, path);
    highlight(std::nullopt);
    if (!target || !valid(*target))
        return;
    if (m_selected && *m_selected != *target) {
        const UIIndexPath old = *m_selected;
        std::optional<UIIndexPath> deselect = old;
        if (m_tableDelegate)
            deselect = m_tableDelegate->willDeselectRowAtIndexPath(*this, old);
        // The delegate may have changed the selection during the question or named another row, so
        // the deselection goes ahead only for the row selected now.
        if (deselect && m_selected == *deselect) {
            deselectRowAtIndexPath(*deselect, false);
            if (m_tableDelegate)
                m_tableDelegate->didDeselectRowAtIndexPath(*this, *deselect);
        }
    }
    // Checked once more because the delegate was called since the first check.
    if (!valid(*target))
        return;
    m_selected = *target;
    if (UITableViewCell* cell = cellForRowAtIndexPath(*target))
        cell->setSelected(true, false);
    if (m_tableDelegate)
        m_tableDelegate->didSelectRowAtIndexPath(*this, *target);
}

// Replaces the cells of single rows and leaves the counts as they are. Inside a pass, or before
// the first load, it becomes a reload of the whole table.
void UITableView::reloadRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, UITableViewRowAnimation)
{
    if (!m_loaded || m_passDepth > 0) {
        reloadData();
        return;
    }
    Pass pass(*this);
    bool moved = false;
    for (UIIndexPath path : paths) {
        if (!valid(path))
            continue;
        Section& section = m_sections[size_t(path.section)];
        // Sections of equal rows have no heights of their own to ask for again.
        if (!section.tree.empty() && m_tableDelegate) {
            const double before = section.total;
            setRowHeightAt(section, path.row, askRowHeight(path));
            moved = moved || section.total != before;
        }
        auto it = std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& s) { return s.path == path; });
        if (it != m_shown.end()) {
            // Held here so the cell survives being erased from m_shown. Once queued, its row
            // counts as missing, and tile asks the data source for it.
            Ref<UITableViewCell> cell = it->cell;
            m_shown.erase(it);
            queueCell(cell);
        }
    }
    if (moved)
        recomputeSectionTops();
    tile();
}

void UITableView::reloadSections(const std::vector<long>&, UITableViewRowAnimation)
{
    reloadData();
}

// Calls nest, and only the outermost one starts with empty lists.
void UITableView::beginUpdates()
{
    if (m_updateDepth++ == 0) {
        m_pendingInserts.clear();
        m_pendingDeletes.clear();
    }
}

void UITableView::endUpdates()
{
    // A call without a matching beginUpdates is ignored; otherwise the depth would go below zero.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth > 0)
        return;
    // The lists are moved out first, so a batch begun by a callback during the update cannot mix
    // with this one.
    std::vector<UIIndexPath> inserted = std::move(m_pendingInserts), deleted = std::move(m_pendingDeletes);
    m_pendingInserts.clear();
    m_pendingDeletes.clear();
    applyUpdates(inserted, deleted);
}

void UITableView::insertRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, UITableViewRowAnimation)
{
    if (m_updateDepth > 0) {
        m_pendingInserts.insert(m_pendingInserts.end(), paths.begin(), paths.end());
        return;
    }
    applyUpdates(paths, {});
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<UIIndexPath>& paths, UITableViewRowAnimation)
{
    if (m_updateDepth > 0) {
        m_pendingDeletes.insert(m_pendingDeletes.end(), paths.begin(), paths.end());
        return;
    }
    applyUpdates({}, paths);
}

// Deleted paths are positions before the update, inserted ones positions after it. The cells are
// rebuilt either way; the paths serve to check the counts and to move the selection. The data
// source must already hold the new data.
void UITableView::applyUpdates(const std::vector<UIIndexPath>& inserted, const std::vector<UIIndexPath>& deleted)
{
    if (!m_loaded || m_passDepth > 0 || !m_dataSource) {
        reloadData();
        return;
    }
    // The counts the changes imply, against what the data source answers now.
    std::vector<long> expected;
    for (const Section& s : m_sections)
        expected.push_back(s.rows);
    std::vector<UIIndexPath> dels, ins;
    for (UIIndexPath p : deleted) {
        if (valid(p) && std::find(dels.begin(), dels.end(), p) == dels.end()) {
            dels.push_back(p);
            --expected[size_t(p.section)];
        }
    }
    for (UIIndexPath p : inserted) {
        if (p.section >= 0 && p.section < long(expected.size()) && p.row >= 0) {
            ins.push_back(p);
            ++expected[size_t(p.section)];
        }
    }
    bool agree = true;
    {
        // The block ends this pass before the rebuild below, so a reload asked for while counting
        // runs first.
        Pass pass(*this);
        const long sections
            = std::clamp(m_dataSource->numberOfSectionsInTableView(*this), 0L, UILimits::kMaxTableSections);
        agree = sections == long(expected.size());
        for (long s = 0; agree && s < sections; ++s)
            agree = std::clamp(m_dataSource->numberOfRowsInSection(*this, s), 0L, UILimits::kMaxTableRows)
                == expected[size_t(s)];
    }
    if (!agree) {
        std::fprintf(stderr,
            "kelmo: a table's row insertions and deletions disagree with its data source's counts; it reloads\n");
        // With the counts in doubt, there is no telling which row the old selection would now
        // name.
        m_selected.reset();
        rebuild(false);
        return;
    }
    // The selection follows its row.
    if (m_selected) {
        UIIndexPath sel = *m_selected;
        bool gone = false;
        long shift = 0;
        // Deletions are counted against the old position before the row is shifted, since all of
        // them use the old numbering.
        for (UIIndexPath p : dels) {
            if (p == sel)
                gone = true;
            else if (p.section == sel.section && p.row < sel.row)
                --shift;
        }
        sel.row += shift;
        // Insertions use the new numbering and must go in ascending order, as each can push the
        // row past the next. Selected row 5 with 1 and 3 deleted becomes 3; inserting 0 makes it
        // 4, and then inserting 4 makes it 5. In the order 4, 0 it would wrongly end at 4.
        std::vector<UIIndexPath> sorted = ins;
        std::sort(sorted.begin(), sorted.end());
        for (UIIndexPath p : sorted) {
            if (p.section == sel.section && p.row <= sel.row)
                ++sel.row;
        }
        m_selected = gone ? std::nullopt : std::optional<UIIndexPath>(sel);
    }
    rebuild(false);
}

// The controller.

UITableView& UITableViewController::tableView()
{
    return static_cast<UITableView&>(*view());
}

// Makes the controller data source and delegate of its own table. Nothing is asked yet, because
// the table loads at its first layout.
void UITableViewController::loadView()
{
    Ref<UITableView> table = UITableView::Create(UIScreen::mainScreen().applicationFrame(), m_tableStyle);
    table->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    table->setDataSource(this);
    table->setTableDelegate(this);
    setView(table.get());
}

UITableViewController::~UITableViewController()
{
    // The table may outlive its controller in a view tree.
    if (auto* table = dynamic_cast<UITableView*>(viewIfLoaded())) {
        if (table->dataSource() == this)
            table->setDataSource(nullptr);
        if (table->tableDelegate() == this)
            table->setTableDelegate(nullptr);
    }
}

// Clears the selection each time the table comes back on screen, so a row that led to another
// screen does not stay marked. A subclass can switch this off with
// clearsSelectionOnViewWillAppear.
void UITableViewController::viewWillAppear(bool animated)
{
    if (!clearsSelectionOnViewWillAppear)
        return;
    UITableView& table = tableView();
    if (std::optional<UIIndexPath> selected = table.indexPathForSelectedRow())
        table.deselectRowAtIndexPath(*selected, animated);
}

} // namespace kelmo

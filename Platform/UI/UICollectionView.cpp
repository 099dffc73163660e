/*
 * Lays out items in wrapping lines and keeps cells for those in view. reloadData queues the shown
 * cells, has prepareLayout ask the counts and sizes and compute the frames, then calls tile, which
 * matches cells to the visible bounds. Scrolling needs tile alone, while a new size needs
 * prepareLayout first. m_passDepth is raised while the data source or delegate may be called; a
 * reloadData made then sets m_deferredReload and runs once the outermost pass ends. m_loaded stays
 * false until the first layout, and tile does nothing before that.
 */
#include "Platform/UI/UICollectionView.h"

#include "Platform/UI/UILimits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

// A missing, NaN, infinite, negative or oversized spacing gives way to the layout's own value, so
// a delegate can't push lines backwards with it.
double Sane(std::optional<double> value, double fallback)
{
    return value && std::isfinite(*value) && *value >= 0 && *value <= UILimits::kMaxTableRowHeight ? *value : fallback;
}

} // namespace

UICollectionViewCell::UICollectionViewCell(std::string reuseIdentifier)
    : UIView({}),
      m_reuseIdentifier(std::move(reuseIdentifier)),
      m_contentView(UIView::Create())
{
    setOpaque(false);
    m_contentView->setOpaque(false);
    addSubview(m_contentView);
}

void UICollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    setNeedsDisplay();
}

void UICollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void UICollectionViewCell::layoutSubviews()
{
    m_contentView->setFrame(bounds());
}

// Nothing is asked of a data source here; the layout request leads to layoutSubviews, which does
// the first load.
UICollectionView::UICollectionView(GraphicsRect frame, UICollectionViewFlowLayout& layout)
    : UIScrollView(frame),
      m_layout(layout)
{
    setNeedsLayout();
}

UICollectionView::~UICollectionView() = default;

Ref<UICollectionView> UICollectionView::Create(GraphicsRect frame, UICollectionViewFlowLayout& layout)
{
    return adoptRef(new UICollectionView(frame, layout));
}

// The pointer is not owned, so the data source must outlive its use here or be cleared first.
// Dropping m_loaded makes the next layout a full reload.
void UICollectionView::setDataSource(UICollectionViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    m_loaded = false;
    setNeedsLayout();
}

// One object serves both roles: setDelegate hands it to the scroll view as well. Sizes and insets
// may differ under the new delegate, hence the full reload.
void UICollectionView::setCollectionDelegate(UICollectionViewDelegateFlowLayout* delegate)
{
    m_collectionDelegate = delegate;
    setDelegate(delegate);
    m_loaded = false;
    setNeedsLayout();
}

void UICollectionView::registerClass(const std::string& reuseIdentifier, CellFactory factory)
{
    m_factories[reuseIdentifier] = std::move(factory);
}

Ref<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& reuseIdentifier, UIIndexPath)
{
    auto it = m_queue.find(reuseIdentifier);
    if (it != m_queue.end() && !it->second.empty()) {
        Ref<UICollectionViewCell> cell = it->second.back();
        it->second.pop_back();
        // The flags are cleared directly, without the virtual setters; tile calls setSelected with
        // the right value once the cell is placed.
        cell->m_selected = cell->m_highlighted = false;
        cell->prepareForReuse();
        return cell;
    }
    auto factory = m_factories.find(reuseIdentifier);
    if (factory == m_factories.end()) {
        std::fprintf(stderr, "kelmo: no cell class is registered for \"%s\"\n", reuseIdentifier.c_str());
        return UICollectionViewCell::Create(reuseIdentifier);
    }
    // The cell is queued later under the identifier it reports, so a factory should build the cell
    // with the one it is given, or dequeue won't find it again.
    return factory->second(reuseIdentifier);
}

size_t UICollectionView::queuedCellCount() const
{
    size_t n = 0;
    for (const auto& [id, cells] : m_queue)
        n += cells.size();
    return n;
}

// The cell leaves the view before it is queued, so a cell waiting for reuse is not drawn at its
// old place.
void UICollectionView::queueCell(Ref<UICollectionViewCell> cell)
{
    cell->removeFromSuperview();
    m_queue[cell->reuseIdentifier()].push_back(cell);
}

long UICollectionView::numberOfItemsInSection(long section) const
{
    return section >= 0 && section < long(m_sections.size()) ? m_sections[size_t(section)].items : 0;
}

bool UICollectionView::valid(UIIndexPath path) const
{
    return path.section >= 0 && path.section < long(m_sections.size()) && path.row >= 0
        && path.row < m_sections[size_t(path.section)].items;
}

// Rebuilds the frames and lines of all sections in one walk, with "along" running in the scrolling
// direction and "across" at right angles to it. It makes no cells, and a reload deferred during it
// is left for tile to run, so callers follow it with tile.
void UICollectionView::prepareLayout()
{
    ++m_passDepth;
    // Holds a reference in case a callback drops the last outside one in the middle of the pass.
    Ref<UICollectionView> keep(*this);
    m_loaded = true;
    m_sections.clear();
    const bool horizontal = m_layout->scrollDirection == UICollectionViewScrollDirection::kHorizontal;
    const GraphicsRect b = bounds();
    // Without a data source the count is 0, so the loop below doesn't reach its calls on it.
    long count = m_dataSource ? m_dataSource->numberOfSectionsInCollectionView(*this) : 0;
    count = std::clamp(count, 0L, UILimits::kMaxTableSections);
    // Sized once before the loop, so the reference to a section stays good while the walk fills
    // it.
    m_sections.resize(size_t(count));
    // Position along the scrolling axis.
    double along = 0;
    double extentAcross = horizontal ? b.height : b.width;
    long skipped = 0;
    long total = 0;
    for (long s = 0; s < count; ++s) {
        Section& section = m_sections[size_t(s)];
        // The row limit is shared by all sections: with 10 rows left, a section reporting 25 gets
        // 10 and later ones get 0.
        section.items = std::clamp(m_dataSource->numberOfItemsInSection(*this, s), 0L, UILimits::kMaxTableRows - total);
        total += section.items;
        UIEdgeInsets inset = m_layout->sectionInset;
        double lineSpacing = m_layout->minimumLineSpacing, itemSpacing = m_layout->minimumInteritemSpacing;
        if (m_collectionDelegate) {
            if (std::optional<UIEdgeInsets> i = m_collectionDelegate->insetForSection(*this, m_layout, s))
                inset = *i;
            lineSpacing = Sane(m_collectionDelegate->minimumLineSpacingForSection(*this, m_layout, s), lineSpacing);
            itemSpacing
                = Sane(m_collectionDelegate->minimumInteritemSpacingForSection(*this, m_layout, s), itemSpacing);
        }
        const double startAcross = horizontal ? inset.top : inset.left;
        const double room
            = std::max(0.0, extentAcross - (horizontal ? inset.top + inset.bottom : inset.left + inset.right));
        along += horizontal ? inset.left : inset.top;
        // Frames start out empty, and an item that is skipped keeps its empty frame as the mark
        // that it has no place.
        section.frames.assign(size_t(section.items), {});
        // Items of one line: index, size.
        std::vector<std::pair<long, GraphicsSize>> line;
        double lineLength = 0;
        bool firstLine = true;
        // Places the collected line and moves along past it. It changes line and lineLength, so
        // the caller must work out the length again afterwards.
        auto flush = [&](bool last) {
            if (line.empty())
                return;
            // The spacing goes between lines of the same section; between sections only their
            // insets separate the lines.
            if (!firstLine)
                along += lineSpacing;
            firstLine = false;
            double thickness = 0, used = 0;
            for (auto& [i, size] : line) {
                thickness = std::max(thickness, horizontal ? size.width : size.height);
                used += horizontal ? size.height : size.width;
            }
            // Three items of 80 in a room of 300 use 240, so each gap is (300 - 240) / 2 = 30 and
            // they start at 0, 110 and 220 from the inset. On the last line they start at 0, 90
            // and 180 with a spacing of 10.
            const double gap = line.size() > 1 && !last ? (room - used) / double(line.size() - 1) : itemSpacing;
            double across = startAcross;
            // These three vectors grow together, one entry a line. tile does a binary search on
            // lineEnd, so the ends must rise from line to line.
            section.lineStart.push_back(along);
            section.lineEnd.push_back(along + thickness);
            section.lineFirst.push_back(line.front().first);
            for (auto& [i, size] : line) {
                const double a = horizontal ? size.height : size.width;
                const double t = horizontal ? size.width : size.height;
                // Items thinner than the line are centred in it.
                const double offset = (thickness - t) / 2;
                section.frames[size_t(i)] = horizontal ? GraphicsRect { along + offset, across, t, a }
                                                       : GraphicsRect { across, along + offset, a, t };
                across += a + gap;
            }
            along += thickness;
            line.clear();
            lineLength = 0;
        };
        for (long i = 0; i < section.items; ++i) {
            GraphicsSize size = m_layout->itemSize;
            if (m_collectionDelegate) {
                if (std::optional<GraphicsSize> given
                    = m_collectionDelegate->sizeForItemAtIndexPath(*this, m_layout, { s, i }))
                    size = *given;
            }
            if (!std::isfinite(size.width) || !std::isfinite(size.height) || !(size.width > 0) || !(size.height > 0)
                || size.width > UILimits::kMaxTableRowHeight || size.height > UILimits::kMaxTableRowHeight) {
                ++skipped;
                continue;
            }
            const double a = horizontal ? size.height : size.width;
            const double needed = line.empty() ? a : lineLength + itemSpacing + a;
            // With spacing 10 and items of 44, a room of 98 holds two (44 + 10 + 44) and the third
            // wraps. The small tolerance keeps rounding from wrapping an exact fit. An item longer
            // than the room still goes on an empty line, so the walk always moves on.
            if (!line.empty() && needed > room + 1e-9)
                flush(false);
            lineLength = line.empty() ? a : lineLength + itemSpacing + a;
            line.push_back({ i, size });
        }
        flush(true);
        along += horizontal ? inset.right : inset.bottom;
    }
    if (skipped)
        std::fprintf(stderr, "kelmo: a collection view skipped %ld items of no size\n", skipped);
    // Across the scrolling direction the content is given the view's own extent; the other side is
    // the distance walked.
    setContentSize(horizontal ? GraphicsSize { along, b.height } : GraphicsSize { b.width, along });
    // The selection is an index path, so it survives a reload as long as that path exists,
    // whichever item is there now.
    if (m_selected && !valid(*m_selected))
        m_selected.reset();
    --m_passDepth;
}

void UICollectionView::reloadData()
{
    // Reloading now would replace the sections while an outer pass is still reading them. Several
    // requests in one pass collapse into a single reload.
    if (m_passDepth > 0) {
        m_deferredReload = true;
        return;
    }
    std::vector<Shown> shown = std::move(m_shown);
    m_shown.clear();
    // The old cells are queued before tile asks for new ones, so the data source can dequeue them.
    // The queue may exceed its limit until tile trims it.
    for (Shown& each : shown)
        queueCell(each.cell);
    prepareLayout();
    // Shorter content can leave the offset beyond its end, so it is pulled back before the visible
    // items are looked up.
    const GraphicsPoint clamped = clampedOffset(contentOffset());
    if (clamped != contentOffset())
        setContentOffset(clamped);
    tile();
}

// The list is not consulted: positions in later sections depend on those before them, and
// everything is laid out again.
void UICollectionView::reloadSections(const std::vector<long>&)
{
    reloadData();
}

void UICollectionView::reloadItemsAtIndexPaths(const std::vector<UIIndexPath>&)
{
    reloadData();
}

// A move of the origin is scrolling and keeps the frames. A new size changes where lines wrap, so
// the frames are rebuilt before tile reads them.
void UICollectionView::setBounds(GraphicsRect bounds)
{
    const GraphicsRect old = this->bounds();
    UIScrollView::setBounds(bounds);
    if (!m_loaded)
        return;
    if (old.width != bounds.width || old.height != bounds.height)
        prepareLayout();
    if (old != bounds)
        tile();
}

void UICollectionView::layoutSubviews()
{
    if (!m_loaded)
        reloadData();
    else
        tile();
}

// Makes the shown cells match the items in view: finds those items, queues cells that left, asks
// for missing ones, then places them all. Running it again with nothing changed asks for no cells.
void UICollectionView::tile()
{
    if (!m_loaded || m_tiling)
        return;
    // Adding or removing cells and calling the data source can lead back here, and a nested run
    // would alter m_shown during the loops over it.
    m_tiling = true;
    ++m_passDepth;
    Ref<UICollectionView> keep(*this);
    const bool horizontal = m_layout->scrollDirection == UICollectionViewScrollDirection::kHorizontal;
    const GraphicsRect b = bounds();
    const double lo = horizontal ? b.x : b.y, hi = lo + (horizontal ? b.width : b.height);
    std::vector<UIIndexPath> needed;
    for (long s = 0; s < long(m_sections.size()); ++s) {
        // With lines ending at 50, 110 and 170 and a view starting at 110, the search gives the
        // third line, since one that ends exactly at the edge is out of view. The walk stops at
        // the first line starting at or past the far edge.
        const Section& section = m_sections[size_t(s)];
        // The first line ending after the view's start.
        auto it = std::upper_bound(section.lineEnd.begin(), section.lineEnd.end(), lo);
        for (size_t line = size_t(it - section.lineEnd.begin()); line < section.lineStart.size(); ++line) {
            if (section.lineStart[line] >= hi)
                break;
            // A line's items run up to the next line's first item, or to the section's end.
            // Skipped items can lie in that range, and the width test drops them.
            const long end = line + 1 < section.lineFirst.size() ? section.lineFirst[line + 1] : section.items;
            for (long i = section.lineFirst[line]; i < end; ++i) {
                const GraphicsRect f = section.frames[size_t(i)];
                if (f.width > 0 && f.x < b.MaxX() && f.MaxX() > b.x && f.y < b.MaxY() && f.MaxY() > b.y)
                    needed.push_back({ s, i });
            }
        }
    }
    // The binary search below needs the paths in order.
    std::sort(needed.begin(), needed.end());
    std::vector<Shown> kept;
    for (Shown& shown : m_shown) {
        if (std::binary_search(needed.begin(), needed.end(), shown.path))
            kept.push_back(std::move(shown));
        else
            queueCell(shown.cell);
    }
    m_shown = std::move(kept);
    for (UIIndexPath path : needed) {
        auto it = std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& s) { return s.path == path; });
        if (it != m_shown.end())
            continue;
        RefPtr<UICollectionViewCell> cell = m_dataSource ? m_dataSource->cellForItemAtIndexPath(*this, path) : nullptr;
        if (!cell) {
            std::fprintf(stderr, "kelmo: a collection view's data source gave no cell for item %ld of section %ld\n",
                path.row, path.section);
            cell = UICollectionViewCell::Create();
        }
        // The data source can resize the view while making a cell, which rebuilds the sections at
        // once, so the path is checked again before it is stored.
        if (!valid(path))
            continue;
        m_shown.push_back({ path, cell.releaseNonNull() });
    }
    for (Shown& shown : m_shown) {
        shown.cell->setFrame(frameForItemAtIndexPath(shown.path));
        // Set on every pass, since a reused cell comes back with its flags cleared. With nothing
        // selected the comparison is false for all cells.
        shown.cell->setSelected(m_selected == shown.path);
        if (shown.cell->superview() != this)
            addSubview(shown.cell);
    }
    // Cells left over after the pass go, but a few.
    size_t queued = queuedCellCount();
    // The limit covers all identifiers together: with 7 cells queued, 3 are released, starting
    // from the first identifier in map order.
    for (auto it = m_queue.begin(); it != m_queue.end() && queued > kMaxQueuedCells;) {
        while (!it->second.empty() && queued > kMaxQueuedCells) {
            it->second.pop_back();
            --queued;
        }
        it = it->second.empty() ? m_queue.erase(it) : std::next(it);
    }
    // Cleared before the deferred reload, whose own call to tile would otherwise return at once.
    m_tiling = false;
    if (--m_passDepth == 0 && m_deferredReload) {
        m_deferredReload = false;
        // A data source asking again in every reload is stopped.
        if (m_deferredChain >= 3) {
            std::fprintf(stderr, "kelmo: a collection view's data source asked for a reload inside every reload\n");
            return;
        }
        // The count rises with each nested reload, so a data source that keeps asking gets three
        // more after the first, and the fourth request is dropped.
        ++m_deferredChain;
        reloadData();
        --m_deferredChain;
    }
}

GraphicsRect UICollectionView::frameForItemAtIndexPath(UIIndexPath path) const
{
    return valid(path) ? m_sections[size_t(path.section)].frames[size_t(path.row)] : GraphicsRect {};
}

// Searches the shown cells alone, so an item out of view gives null even though it has a frame.
UICollectionViewCell* UICollectionView::cellForItemAtIndexPath(UIIndexPath path) const
{
    for (const Shown& shown : m_shown) {
        if (shown.path == path)
            return shown.cell.get();
    }
    return nullptr;
}

std::vector<UIIndexPath> UICollectionView::indexPathsForVisibleItems() const
{
    std::vector<UIIndexPath> paths;
    for (const Shown& shown : m_shown)
        paths.push_back(shown.path);
    // Kept cells come before newly added ones in m_shown, so the paths need sorting; visibleCells
    // returns that raw order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<UICollectionViewCell*> UICollectionView::visibleCells() const
{
    std::vector<UICollectionViewCell*> cells;
    for (const Shown& shown : m_shown)
        cells.push_back(shown.cell.get());
    return cells;
}

// Takes a point in content coordinates and looks at shown items. The far edges are excluded, so
// where one item ends at 50 and the next begins there, 50 belongs to the next.
std::optional<UIIndexPath> UICollectionView::indexPathForItemAtPoint(GraphicsPoint point) const
{
    for (const Shown& shown : m_shown) {
        const GraphicsRect f = frameForItemAtIndexPath(shown.path);
        if (point.x >= f.x && point.x < f.MaxX() && point.y >= f.y && point.y < f.MaxY())
            return shown.path;
    }
    return std::nullopt;
}

// An axis with no position bit keeps its offset, and centring wins over the edges. For an item at
// x 500, 100 wide, in a view 200 wide, centring gives 450, left 500 and right 400, before clamping
// to the content.
void UICollectionView::scrollToItemAtIndexPath(UIIndexPath path, unsigned position, bool animated)
{
    if (!m_loaded)
        reloadData();
    if (!valid(path))
        return;
    const GraphicsRect f = frameForItemAtIndexPath(path);
    if (f.IsEmpty())
        return;
    const GraphicsRect b = bounds();
    GraphicsPoint offset = contentOffset();
    if (position & kUICollectionViewScrollPositionCenteredHorizontally)
        offset.x = f.x + f.width / 2 - b.width / 2;
    else if (position & kUICollectionViewScrollPositionLeft)
        offset.x = f.x;
    else if (position & kUICollectionViewScrollPositionRight)
        offset.x = f.MaxX() - b.width;
    if (position & kUICollectionViewScrollPositionCenteredVertically)
        offset.y = f.y + f.height / 2 - b.height / 2;
    else if (position & kUICollectionViewScrollPositionTop)
        offset.y = f.y;
    else if (position & kUICollectionViewScrollPositionBottom)
        offset.y = f.MaxY() - b.height;
    setContentOffset(clampedOffset(offset), animated);
}

// No path clears the selection, while a path that doesn't exist leaves it as it was. The delegate
// is not told from here; touchesEnded does that for taps.
void UICollectionView::selectItemAtIndexPath(std::optional<UIIndexPath> path, bool animated, unsigned position)
{
    if (path && !valid(*path))
        return;
    if (m_selected) {
        if (UICollectionViewCell* cell = cellForItemAtIndexPath(*m_selected))
            cell->setSelected(false);
    }
    // Stored before scrolling, so a cell that tile creates on the way is marked as selected.
    m_selected = path;
    if (!path)
        return;
    if (UICollectionViewCell* cell = cellForItemAtIndexPath(*path))
        cell->setSelected(true);
    if (position != kUICollectionViewScrollPositionNone)
        scrollToItemAtIndexPath(*path, position, animated);
}

void UICollectionView::deselectItemAtIndexPath(UIIndexPath path, bool)
{
    if (m_selected != path)
        return;
    if (UICollectionViewCell* cell = cellForItemAtIndexPath(path))
        cell->setSelected(false);
    m_selected.reset();
}

std::vector<UIIndexPath> UICollectionView::indexPathsForSelectedItems() const
{
    return m_selected ? std::vector<UIIndexPath> { *m_selected } : std::vector<UIIndexPath> {};
}

// Uses the first touch of the set. The raised pass depth holds back any reload the delegate asks
// for until the whole exchange is over. Tapping the selected item again skips the deselection but
// still reports didSelect.
void UICollectionView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty())
        return;
    const std::optional<UIIndexPath> path = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (!path)
        return;
    Ref<UICollectionView> keep(*this);
    ++m_passDepth;
    if (!m_collectionDelegate || m_collectionDelegate->shouldSelectItemAtIndexPath(*this, *path)) {
        if (m_selected && *m_selected != *path) {
            // Copied first, because deselecting resets m_selected and the delegate still needs the
            // old path.
            const UIIndexPath old = *m_selected;
            deselectItemAtIndexPath(old, false);
            if (m_collectionDelegate)
                m_collectionDelegate->didDeselectItemAtIndexPath(*this, old);
        }
        // The delegate calls above may have resized the view and changed the counts, so the path
        // is checked again before it is selected.
        if (valid(*path)) {
            selectItemAtIndexPath(*path, false, kUICollectionViewScrollPositionNone);
            if (m_collectionDelegate)
                m_collectionDelegate->didSelectItemAtIndexPath(*this, *path);
        }
    }
    if (--m_passDepth == 0 && m_deferredReload) {
        m_deferredReload = false;
        reloadData();
    }
}

} // namespace kelmo

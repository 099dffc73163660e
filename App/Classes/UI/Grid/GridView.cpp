// The grid's structure: units, counts, sizes, the row and column mapping
// with frozen panes, the content size and the floating objects.

#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"

#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/SheetSizesEpoch.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr double kDefaultColumnTextUnits = 84;
constexpr double kDefaultRowTextUnits = 20;
// Room added past the used cells. Without a worksheet GetColumnCount answers this number itself,
// while GetRowCount answers kMinRows.
constexpr int32_t kExtraColumns = 200;
constexpr int32_t kExtraRows = 200;
constexpr int32_t kMinColumns = 78;
constexpr int32_t kMinRows = 999;
// The last column and row the scans of a coordinate reach.
constexpr int32_t kLastScanColumn = 0x3FFF;
// These limits are both the exclusive end of a scan and its answer when nothing ends past the
// coordinate. A point beyond the sheet therefore maps to the last valid index, 16383 or 1048575,
// and not to the count.
constexpr int32_t kLastScanRow = 0xFFFFF;

// A stored size that is not a positive finite number takes no room.
double UsableSize(double size)
{
    // A negative size would make the running sums fall, and a NaN would spread into the sums after
    // it. The binary search over them needs values that do not fall.
    return std::isfinite(size) && size > 0 ? size : 0;
}

// Callers pass the sheet's bound less one, so the result is a valid index and at least one column
// or row stays outside the frozen part.
int32_t ClampFrozen(int32_t value, int32_t limit)
{
    return std::clamp(value, 0, limit);
}

// The stored sizes of the first `count` columns or rows in text units,
// hidden ones included, added again only when the count changes while the
// sums stand.
template <typename StoredSize>
double CachedGridTotal(int32_t& cachedCount, double& cachedTotal, int32_t count, StoredSize stored)
{
    // The cached count starts at -1, which no real count equals, so the first call adds. A changed
    // sheet, size or unit is not noticed here: currentSizeSums has to reset the pair beforehand.
    if (cachedCount != count) {
        double sum = 0;
        for (int32_t i = 0; i < count; ++i)
            sum += UsableSize(stored(i));
        cachedTotal = sum;
        cachedCount = count;
    }
    return cachedTotal;
}

// Grows the running sums to at least upto + 1 entries, each the last plus
// the next size, so every sum is the one a walk from 0 would add.
template <typename SizeOf> void GrowGridSums(std::vector<double>& sums, size_t upto, SizeOf sizeOf)
{
    // The leading 0 makes sums[k] the start of index k and sums[k + 1] its end. Sizes 10, 0 and 20
    // give 0, 10, 10, 30.
    if (sums.empty())
        sums.push_back(0);
    if (sums.size() > upto)
        return;
    // Reserving exactly upto + 1 would copy the whole vector at each small step of a scroll; at
    // least doubling keeps the growth cheap.
    sums.reserve(std::max(upto + 1, sums.size() * 2));
    while (sums.size() <= upto)
        sums.push_back(sums.back() + sizeOf(int32_t(sums.size() - 1)));
}

// The same answer by adding the sizes from 0: for a unit that is not
// positive, whose sums need not rise.
template <typename SizeOf> int32_t FirstGridIndexEndingPastByWalk(double p, int32_t limit, SizeOf sizeOf)
{
    // Nothing is cached here, so a call costs up to `limit` size lookups. The comparison is
    // strict, as in the binary search below, so a coordinate on a boundary belongs to the next
    // index.
    double sum = 0;
    for (int32_t i = 0; i < limit; ++i) {
        sum += sizeOf(i);
        if (sum > p)
            return i;
    }
    return limit;
}

// The first index i below `limit` whose size ends past p (sums[i + 1] > p),
// else `limit`: the sums grow in doubling steps until one passes p.
template <typename Grow> int32_t FirstGridIndexEndingPast(double p, int32_t limit, Grow grow)
{
    // Starting small spares summing a million rows for a point near the top. For columns the reach
    // goes 1024, 2048, 4096, 8192 and then 16383, where the limit cuts it.
    size_t reach = 1024;
    const std::vector<double>* sums = &grow(int32_t(std::min<size_t>(reach, size_t(limit))));
    // size() - 1 is the number of sizes summed so far. The loop ends because grow delivers at
    // least reach + 1 entries and reach climbs to the limit. Iterators are taken after it, since
    // growing may move the vector's storage.
    while (sums->size() - 1 < size_t(limit) && !(sums->back() > p)) {
        reach = std::min<size_t>(reach * 2, size_t(limit));
        sums = &grow(int32_t(reach));
    }
    // Skipping the leading 0 makes element i the end of index i, so the distance found below is
    // the index itself.
    const auto first = sums->begin() + 1;
    // The cached sums may already run past the limit, for instance after a call for the sheet's
    // far edge. Cutting the range here keeps the answer from exceeding `limit`.
    const auto last = first + std::ptrdiff_t(std::min<size_t>(sums->size() - 1, size_t(limit)));
    // upper_bound takes the first end strictly greater than p, which passes over indices without
    // size. With ends 10, 10, 30, p = 9 gives 0 and p = 10 gives 2, skipping the hidden index 1.
    const auto found = std::upper_bound(first, last, p);
    return found == last ? limit : int32_t(found - first);
}

} // namespace

// The position, rectangle, padding, icon width and flags are left as they were, so they hold the
// previous cell's values until written again.
void CellDrawingInfo::reset()
{
    text = nullptr;
    textForWidth = nullptr;
    runs = nullptr;
    mergeInfo.reset();
    displayFormat = nullptr;
}

bool CellDrawingInfo::hasBackground() const
{
    const CellFillFormat* fill = displayFormat ? displayFormat->GetFillFormat() : nullptr;
    if (!fill)
        return false;
    // The colour test looks at the low byte alone: 0xffffff00 counts as no fill. A gradient counts
    // whatever the colour is.
    return (fill->GetBackgroundColor_() & 0xff) != 0 || fill->GetBackgroundGradient();
}

GridView::GridView(GraphicsRect frame) : FloatingItemContainerView(frame)
{
    m_previousScaleFactor = getScaleFactor();
    // No controller is set yet, so the clip lists start out sized for 200 columns and 999 rows.
    resetExtraClipWidth();
    setTopLevelView(true);
}

GridView::~GridView()
{
    // The timers hold the view by address: they must not outlive it.
    stopRangeTimer();
    stopScrollTimer();
    menuWasHidden();
}

Ref<GridView> GridView::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new GridView(frame));
}

int32_t GridView::GetColumnCount() const
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return kExtraColumns;
    // The sum is made in 64 bits so that a huge used count cannot overflow before the clamp. 10
    // used columns give 210, and 16300 give 16384.
    const int64_t count = int64_t(std::max(sheet->GetColCount(), 0)) + kExtraColumns;
    return int32_t(std::clamp<int64_t>(count, kMinColumns, kMaxColumns));
}

int32_t GridView::GetRowCount() const
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return kMinRows;
    const int64_t count = int64_t(std::max(sheet->GetRowCount(), 0)) + kExtraRows;
    // The lower bound matters for small sheets: 500 used rows give 999, while 5000 give 5200.
    return int32_t(std::clamp<int64_t>(count, kMinRows, kMaxRows));
}

double GridView::getColumnWidth(int32_t col) const
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return kDefaultColumnTextUnits * PixelsPerTextUnit();
    // A hidden or out-of-range column has width 0. It then adds nothing to the running sums, and
    // no coordinate maps to it unless it is the first or last index a scan can answer.
    if (col < 0 || col >= kMaxColumns || sheet->GetHideCol(col))
        return 0;
    return UsableSize(sheet->GetColWidth(col)) * PixelsPerTextUnit();
}

double GridView::getRowHeight(int32_t row) const
{
    Worksheet* sheet = worksheet();
    if (!sheet)
        return kDefaultRowTextUnits * PixelsPerTextUnit();
    if (row < 0 || row >= kMaxRows || sheet->GetHideRow(row))
        return 0;
    return UsableSize(sheet->GetRowHeight(row)) * PixelsPerTextUnit();
}

double GridView::getTotalColumnsWidth() const
{
    Worksheet* sheet = worksheet();
    const int32_t count = GetColumnCount();
    if (!sheet)
        return count * kDefaultColumnTextUnits * PixelsPerTextUnit();
    // Fetching the sums first drops totals that belong to another sheet, epoch or scale. The
    // totals are kept in text units, so the conversion comes after the cached addition.
    SizeSums& sums = currentSizeSums();
    return CachedGridTotal(sums.totalColsCount, sums.totalCols, count, [sheet](int32_t c) {
        return sheet->GetColWidth(c);
    }) * PixelsPerTextUnit();
}

double GridView::getTotalRowsHeight() const
{
    Worksheet* sheet = worksheet();
    const int32_t count = GetRowCount();
    if (!sheet)
        return count * kDefaultRowTextUnits * PixelsPerTextUnit();
    SizeSums& sums = currentSizeSums();
    return CachedGridTotal(sums.totalRowsCount, sums.totalRows, count, [sheet](int32_t r) {
        return sheet->GetRowHeight(r);
    }) * PixelsPerTextUnit();
}

int32_t GridView::GetFrozenCols() const
{
    Worksheet* sheet = m_printJob ? nullptr : worksheet();
    return sheet ? ClampFrozen(sheet->GetFrozenCols(), kMaxColumns - 1) : 0;
}

int32_t GridView::GetFrozenRows() const
{
    Worksheet* sheet = m_printJob ? nullptr : worksheet();
    return sheet ? ClampFrozen(sheet->GetFrozenRows(), kMaxRows - 1) : 0;
}

GridView::FrozenEdges GridView::printedFrozenEdges() const
{
    // A page shows its cells in place (m_printJob): a whole sheet still
    // marks where its panes freeze, a range cut from anywhere does not.
    Worksheet* sheet = worksheet();
    if (!sheet || SpansCells(m_selectedRegion))
        return {};
    // These are read straight from the sheet because GetFrozenCols and GetFrozenRows answer 0
    // during a print job.
    return { ClampFrozen(sheet->GetFrozenCols(), kMaxColumns - 1), ClampFrozen(sheet->GetFrozenRows(), kMaxRows - 1) };
}

// This is the column whose left edge meets the header column's right edge: XFromCol subtracts its
// normalised x and colFromX adds it back.
int32_t GridView::GetFrozenColStart() const
{
    Worksheet* sheet = m_printJob ? nullptr : worksheet();
    return sheet ? ClampFrozen(sheet->GetFrozenColStart(), kMaxColumns - 1) : 0;
}

int32_t GridView::GetFrozenRowStart() const
{
    Worksheet* sheet = m_printJob ? nullptr : worksheet();
    return sheet ? ClampFrozen(sheet->GetFrozenRowStart(), kMaxRows - 1) : 0;
}

std::unique_ptr<CellMergeInfo> GridView::GetCellMergeInfo(int32_t col, int32_t row) const
{
    return CellMergeInfo::GetCellMergeInfo(worksheet(), col, row);
}

GridView::SizeSums& GridView::currentSizeSums() const
{
    const Worksheet* sheet = worksheet();
    const uint64_t epoch = SheetSizesEpoch::Current();
    const double unit = PixelsPerTextUnit();
    SizeSums& sums = m_sizeSums;
    // The unit is part of the key because cols and rows hold drawing units, which change with
    // zoom. A mismatch empties both vectors and both totals together, so a reference from
    // columnSums or rowSums must not be kept across later mapping calls.
    if (sums.sheet != sheet || sums.epoch != epoch || !(sums.unit == unit)) {
        sums = SizeSums();
        sums.sheet = sheet;
        sums.epoch = epoch;
        sums.unit = unit;
    }
    return sums;
}

const std::vector<double>& GridView::columnSums(int32_t upto) const
{
    std::vector<double>& sums = currentSizeSums().cols;
    // The clamp allows kMaxColumns itself, whose entry is the right edge of the last column. The
    // width lookup does not touch m_sizeSums, so the vector is not changed from within its own
    // growth.
    GrowGridSums(sums, size_t(std::clamp(upto, 0, kMaxColumns)), [this](int32_t c) { return getColumnWidth(c); });
    return sums;
}

const std::vector<double>& GridView::rowSums(int32_t upto) const
{
    std::vector<double>& sums = currentSizeSums().rows;
    GrowGridSums(sums, size_t(std::clamp(upto, 0, kMaxRows)), [this](int32_t r) { return getRowHeight(r); });
    return sums;
}

double GridView::XFromColNormalised(int32_t col) const
{
    const int32_t end = std::min(col, kMaxColumns);
    // The result leaves out the header, the scroll offset and the frozen start. With widths 10, 20
    // and 30, column 2 starts at 30. Column 0 and negative columns give 0, and columns past the
    // end give the sheet's full width.
    return end > 0 ? columnSums(end)[size_t(end)] : 0;
}

double GridView::YFromRowNormalised(int32_t row) const
{
    const int32_t end = std::min(row, kMaxRows);
    return end > 0 ? rowSums(end)[size_t(end)] : 0;
}

int32_t GridView::colFromXNormalised(double x) const
{
    // Sizes never fall below 0 (UsableSize) while the unit is positive, so
    // the sums only rise and a binary search finds what the walk would.
    if (!(PixelsPerTextUnit() > 0))
        return FirstGridIndexEndingPastByWalk(x, kLastScanColumn, [this](int32_t c) { return getColumnWidth(c); });
    // This is the inverse of XFromColNormalised: a negative x gives column 0, and an x past the
    // last visible column gives 16383.
    return FirstGridIndexEndingPast(
        x, kLastScanColumn, [this](int32_t upto) -> const std::vector<double>& { return columnSums(upto); });
}

int32_t GridView::rowFromYNormalised(double y) const
{
    if (!(PixelsPerTextUnit() > 0))
        return FirstGridIndexEndingPastByWalk(y, kLastScanRow, [this](int32_t r) { return getRowHeight(r); });
    return FirstGridIndexEndingPast(
        y, kLastScanRow, [this](int32_t upto) -> const std::vector<double>& { return rowSums(upto); });
}

double GridView::XFromCol(int32_t col, bool adjustForFrozen) const
{
    // Take scale 1, a header of 33, two frozen columns 50 wide, a start of 0 and an offset of 100.
    // Column 1 gets 33 + 50 = 83, which is left of the frozen edge 133 + 100, so it becomes 183.
    // Taking off the scroll offset puts it back at 83 on screen.
    double x = XFromColNormalised(col) - XFromColNormalised(GetFrozenColStart()) + getHeaderColumnWidth();
    const int32_t frozen = GetFrozenCols();
    if (adjustForFrozen && frozen > 0) {
        const double ox = GetContentOffset().x;
        // The inner call passes false, which ends the recursion and yields the frozen edge as it
        // lies when nothing is scrolled.
        if (x < XFromCol(frozen, false) + ox)
            x += ox;
    }
    return x;
}

double GridView::YFromRow(int32_t row, bool adjustForFrozen) const
{
    // Rows mirror XFromCol, with the header row's height and the vertical offset; a change to one
    // mapping has to be made in both.
    double y = YFromRowNormalised(row) - YFromRowNormalised(GetFrozenRowStart()) + getHeaderRowHeight();
    const int32_t frozen = GetFrozenRows();
    if (adjustForFrozen && frozen > 0) {
        const double oy = GetContentOffset().y;
        if (y < YFromRow(frozen, false) + oy)
            y += oy;
    }
    return y;
}

int32_t GridView::colFromX(double x, bool adjustForFrozen) const
{
    double e = x - getHeaderColumnWidth();
    const double ox = GetContentOffset().x;
    // This undoes the shift XFromCol makes over the frozen part. With a header of 33, two frozen
    // columns 50 wide and an offset of 100, x = 183 becomes 183 - 33 - 100 = 50, which is where
    // column 1 starts.
    if (adjustForFrozen && GetFrozenCols() > 0 && x < XFromCol(GetFrozenCols(), false) + ox)
        e -= ox;
    return colFromXNormalised(e + XFromColNormalised(GetFrozenColStart()));
}

int32_t GridView::rowFromY(double y, bool adjustForFrozen) const
{
    double e = y - getHeaderRowHeight();
    const double oy = GetContentOffset().y;
    if (adjustForFrozen && GetFrozenRows() > 0 && y < YFromRow(GetFrozenRows(), false) + oy)
        e -= oy;
    return rowFromYNormalised(e + YFromRowNormalised(GetFrozenRowStart()));
}

GraphicsRect GridView::rectFromRegion(const Region& region) const
{
    const GraphicsPoint offset = GetContentOffset();
    // Extents past the sheet's end stop at it.
    const int64_t colEnd = std::min<int64_t>(int64_t(region.col) + region.colExtent, kMaxColumns);
    // 64 bits keep a large extent from overflowing when it is added to the start.
    const int64_t rowEnd = std::min<int64_t>(int64_t(region.row) + region.rowExtent, kMaxRows);
    double x0 = XFromCol(region.col, true);
    // The size is the distance between two mapped edges, so hidden columns inside the region add
    // nothing to it.
    const double width = XFromCol(int32_t(colEnd), true) - x0;
    double y0 = YFromRow(region.row, true);
    const double height = YFromRow(int32_t(rowEnd), true) - y0;
    // The return takes the offset off again, so without frozen rows the top of a selected column
    // stays put while the grid scrolls.
    if (region.colSelected)
        y0 = YFromRow(0, true) + offset.y;
    if (region.rowSelected)
        x0 = XFromCol(0, true) + offset.x;
    // The rectangle is relative to the visible area, whereas regionFromRect expects content
    // coordinates. Once the grid is scrolled the two are not inverses without adding the offset.
    return { x0 - offset.x, y0 - offset.y, width, height };
}

Region GridView::regionFromRect(const GraphicsRect& rect) const
{
    const int32_t r0 = rowFromY(rect.MinY());
    const int32_t c0 = colFromX(rect.MinX());
    const int32_t c1 = colFromX(rect.MaxX());
    const int32_t r1 = rowFromY(rect.MaxY());
    // Both end cells are included, hence the + 1. An edge exactly on a boundary takes in the next
    // cell: with a header of 33 and columns 50 wide, a rectangle from 33 to 83 spans columns 0 and
    // 1.
    return RegionMake(r0, c0, r1 - r0 + 1, c1 - c0 + 1, false, false);
}

bool GridView::headerColumnClicked(GraphicsPoint point) const
{
    const double ox = GetContentOffset().x;
    // The point is in content coordinates, where the header strip travels with the scroll offset.
    // The right edge is excluded, so it belongs to the first cell beside the header.
    return ox <= point.x && point.x < ox + getHeaderColumnWidth();
}

bool GridView::headerRowClicked(GraphicsPoint point) const
{
    const double oy = GetContentOffset().y;
    return oy <= point.y && point.y < oy + getHeaderRowHeight();
}

void GridView::setScaleFactor(double scale)
{
    // A zero or negative scale would make the unit non-positive, and LogicalUnitFromUnit divides
    // by it.
    if (!std::isfinite(scale) || scale <= 0)
        return;
    // The new scale has to be in place first, since PixelsPerTextUnit and the conversions that
    // position the frames read it.
    FloatingItemContainerView::setScaleFactor(scale);
    updateSubViewsFromObjectPositions();
    redraw();
}

void GridView::setFrame(GraphicsRect frame)
{
    UIView::setFrame(frame);
}

void GridView::setController(GridController* controller)
{
    // The controller is stored first because worksheet() goes through it. The frames must be
    // loaded before the text scale is set, as that step walks the frames present.
    m_gridController = controller;
    recalculateContentSize();
    loadFloatingItems(worksheet());
    updateTextScaleFactorForFrames();
    updateSubViewsFromObjectPositions();
}

void GridView::syncWithWorksheet(bool restoreSelection)
{
    recalculateContentSize();
    resetExtraClipWidth();
    // A true restoreSelection puts the selection back to a default Region; it does not keep the
    // earlier one.
    if (restoreSelection)
        m_selectedRegion = Region {};
    redraw();
    m_anyBorders = -1;
    // loadFloatingItems inserts without clearing, so the frames of the sheet shown before have to
    // go first.
    removeAllFloatingItems();
    loadFloatingItems(worksheet());
    updateTextScaleFactorForFrames();
    updateSubViewsFromObjectPositions();
    calculateIndentSize();
}

void GridView::recalculateContentSize()
{
    // Hidden columns and rows count here although the mappings give them no room, so the content
    // can be larger than the last mapped edge. The header strips are not included.
    m_contentSize = { getTotalColumnsWidth(), getTotalRowsHeight() };
    // The clip lists are indexed by column and row, so they are sized again when the counts may
    // have changed.
    resetExtraClipWidth();
}

void GridView::resetExtraClipWidth()
{
    const size_t cols = size_t(GetColumnCount()), rows = size_t(GetRowCount());
    m_extraClipRightWidths.assign(cols, 0);
    m_extraClipLeftWidths.assign(cols, 0);
    m_extraClipTopHeights.assign(rows, 0);
}

void GridView::calculateIndentSize()
{
    Worksheet* sheet = worksheet();
    const CellFormat* format = sheet ? sheet->GetDefaultCellFormat() : nullptr;
    const CellFontFormat* font = format ? format->GetFontFormat() : nullptr;
    // The paint is shared and may carry another font, so the face is set before measuring. A
    // missing font name falls back to Calibri but keeps the format's size; without a font format
    // the size is 11.
    Paint& paint = Paint::reusable_PaintForText(GraphicsContext::GetCurrent());
    paint.setFontFace(font && font->GetFontName() ? font->GetFontName()->UTF8() : std::string("Calibri"),
        font ? font->GetFontSize() : 11, false, false);
    m_cellIndentWidth = paint.measureText(u"   ");
}

void GridView::loadFloatingItems(Worksheet* sheet)
{
    if (!sheet)
        return;
    // The revision is noted as the frames are made, so syncFloatingItemsWithSheet can tell later
    // whether they still match the sheet.
    m_floatingObjectsRevision = sheet->GetFloatingObjectsRevision();
    for (uint32_t d = 0; d < sheet->GetDrawingCount(); ++d) {
        Drawing* drawing = sheet->GetDrawing(d);
        for (uint32_t w = 0; drawing && w < drawing->GetGraphicWrapperCount(); ++w) {
            SpreadsheetGraphicWrapper* wrapper = drawing->GetGraphicWrapper(w);
            // A wrapper without a graphic gets no frame.
            if (wrapper && wrapper->GetGraphic())
                insertDorvelObject(wrapper->GetGraphic());
        }
    }
}

void GridView::removeAllFloatingItems()
{
    removeAllObjects();
}

void GridView::syncFloatingItemsWithSheet()
{
    Worksheet* sheet = worksheet();
    // Equal revisions mean the frames still match. framePositionModified stores the new revision
    // after its own change, so a drag does not cause a rebuild here.
    if (!sheet || sheet->GetFloatingObjectsRevision() == m_floatingObjectsRevision)
        return;
    removeAllFloatingItems();
    loadFloatingItems(sheet);
    updateTextScaleFactorForFrames();
    updateSubViewsFromObjectPositions();
}

SpreadsheetGraphicWrapper* GridView::getAnchor(KelmoObjectBase* object)
{
    // Bounded: a parent chain cannot be longer than the objects there are,
    // but a damaged one could loop.
    Object* parent = object ? object->GetParent() : nullptr;
    for (int depth = 0; parent && depth < 4096; ++depth) {
        if (auto* wrapper = DynamicCast<SpreadsheetGraphicWrapper>(parent))
            return wrapper;
        // Groups are climbed one by one, so a shape nested in them finds the wrapper that holds
        // the outermost group. A parent of another kind ends the search with null.
        auto* group = DynamicCast<KelmoObjectBase>(parent);
        if (!group)
            return nullptr;
        parent = group->GetParent();
    }
    return nullptr;
}

GraphicsRect GridView::GetObjectBaseRect(KelmoObjectBase* object)
{
    GraphicsRect rect = FloatingItemContainerView::GetObjectBaseRect(object);
    if (SpreadsheetGraphicWrapper* anchor = getAnchor(object)) {
        // The anchor's position is in inches, and an inch is 72 x 1.5 = 108 drawing units at scale
        // 1. An anchor 2 inches from the left thus moves the rectangle by 216.
        rect.x += UnitFromLogicalUnit(anchor->GetAbsoluteX());
        rect.y += UnitFromLogicalUnit(anchor->GetAbsoluteY());
    }
    return rect;
}

void GridView::framePositionModified(BaseOfficeDocumentFrameView* frame)
{
    KelmoObjectBase* object = frame ? frame->dorvelItem() : nullptr;
    SpreadsheetGraphicWrapper* anchor = getAnchor(object);
    Worksheet* sheet = worksheet();
    // An object inside a group finds the group's anchor, whose graphic is not the object. Moving
    // that anchor would move the whole group, so the container handles such a frame, as it does
    // one without an anchor or a sheet.
    if (!anchor || anchor->GetGraphic() != object || !sheet) {
        FloatingItemContainerView::framePositionModified(frame);
        return;
    }
    // This reference keeps the frame alive through the sheet change, because it is used again at
    // the end.
    Ref<BaseOfficeDocumentFrameView> keep(*frame);
    // The frame is the object's rectangle widened by its margin.
    const double margin = frame->GetFrameMargin(getScaleFactor());
    const GraphicsRect r = frame->frame();
    // The margin is added back to get the object's own corner. At scale 1 a frame at 206 with a
    // margin of 10 gives 216 / 108 = 2 inches.
    const double x = LogicalUnitFromUnit(r.x + margin), y = LogicalUnitFromUnit(r.y + margin);
    // A handle's drag changes the object's own size, a move only the
    // frame's place: the anchor then takes the new size too. (A turned
    // object's extent is turned, and a diagram keeps its own: both are
    // only moved.)
    double left = 0, top = 0, right = 0, bottom = 0;
    object->GetExtent(&left, &top, &right, &bottom);
    const double width = right - left, height = bottom - top;
    // The tolerance of 1e-6 keeps rounding differences in a plain move from counting as a resize.
    // An extent that is not finite or is negative is treated as a move, so it does not reach the
    // anchor as a size.
    const bool resized = object->GetRotation() == 0 && !DynamicCast<KelmoDiagram>(object) && std::isfinite(width)
        && std::isfinite(height) && width >= 0 && height >= 0
        && (std::abs(width - anchor->GetWidth()) > 1e-6 || std::abs(height - anchor->GetHeight()) > 1e-6);
    // A read-only grid changes nothing: the frame goes back.
    if (!m_readOnly
        && (resized ? sheet->PlaceFloatingObject(*anchor, x, y, width, height)
                    : sheet->MoveFloatingObject(*anchor, x, y)))
        m_floatingObjectsRevision = sheet->GetFloatingObjectsRevision();
    // Where the anchor holds it (back where it was when it cannot move).
    updateFrameFromObject(*frame);
}

void GridView::updateFrameFromObject(BaseOfficeDocumentFrameView& frame)
{
    // The rectangle is computed from the object and its anchor, so whatever place the frame had
    // been dragged to is overwritten.
    frame.SetFrameRect(GetObjectBaseRect(frame.dorvelItem()));
    frame.setNeedsDisplay();
}

// Dividing by the scale factor cancels the zoom: at scale 2 an inch is 216 drawing units, and half
// of that is 108. Frames made later do not have this value yet, so this runs after each load.
void GridView::updateTextScaleFactorForFrames()
{
    // Shape text and charts are laid out at a fixed number of units per
    // logical unit (108 at every zoom); the frame view scales them.
    const double pixels = UnitFromLogicalUnit(1 / getScaleFactor());
    for (const auto& frame : viewObjects()) {
        if (auto* shape = dynamic_cast<ShapeFrameView*>(frame.get()))
            shape->SetPixelsPerLogicalUnit(pixels);
    }
}

void GridView::UpdateFloatingObjectsFromAnchor()
{
    // The list is copied so that the loop does not depend on the container's own list staying
    // unchanged while frames are updated.
    const FrameList frames = viewObjects();
    for (const auto& frame : frames)
        updateFrameFromObject(*frame);
}

} // namespace kelmo

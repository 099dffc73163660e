/*
 * Shows a table as one container frame: each cell's rectangle gets its own sub-frame, and a
 * transparent layer above them draws the cell borders. Binding an object inserts the cell frames
 * and then fits the row heights to their text. That fitting writes new extents into the cells'
 * rectangles, after which the frames are placed again from the model. The border layer keeps no
 * geometry of its own: it asks the table frame for each cell's rectangle while drawing, so cells
 * without a rectangle or a frame need care on both sides.
 */
#include "App/Classes/UI/Frames/TableFrameView.h"

#include "App/Classes/UI/Frames/PathAction.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

namespace {

constexpr uint32_t kBorderTop = 0, kBorderBottom = 1, kBorderLeft = 2, kBorderRight = 3;

// The last row a cell covers: a span below 1 counts as 1, and a span is
// cut at the table's last row.
uint32_t LastRowOf(const KelmoCell& cell, uint32_t row, uint32_t rows)
{
    // The sum is taken in 64 bits so that a huge span cannot wrap round to an early row. In a
    // table of 4 rows, a cell in row 2 with span 5 gives 2 + 5 - 1 = 6, which is cut to 3.
    const uint32_t span = std::max<uint32_t>(cell.GetRowSpan(), 1);
    const uint64_t last = uint64_t(row) + span - 1;
    return uint32_t(std::min<uint64_t>(last, rows ? rows - 1 : 0));
}

// A missing cell or a missing style counts as no line, so callers can pass the neighbour of a cell
// at the table's edge.
bool HasLine(const KelmoCell* cell, uint32_t side)
{
    const KelmoLineStyle* style = cell ? cell->GetBorder(side) : nullptr;
    return style && style->GetHasLine();
}

} // namespace

// ---- The border layer ----

Ref<TableFrameBorderLayer> TableFrameBorderLayer::initWithFrame(GraphicsRect frame)
{
    return adoptRef(new TableFrameBorderLayer(frame));
}

TableFrameBorderLayer::TableFrameBorderLayer(GraphicsRect frame) : UIView(frame)
{
    // Clear and not opaque, because the layer lies over the cell frames and their content must
    // show through.
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setOpaque(false);
}

void TableFrameBorderLayer::setTable(KelmoTable* table)
{
    m_table = table;
    setNeedsDisplay();
}

void TableFrameBorderLayer::drawRect(const GraphicsRect&)
{
    if (GraphicsContext* context = GraphicsContext::GetCurrent())
        drawBorderStyles(*context);
}

void TableFrameBorderLayer::drawBorderStyles(GraphicsContext& context)
{
    drawCellBorderStyles(context);
    drawTableBorderStyles(context);
}

// Works in the layer's own coordinates and draws nothing until both the table and its container
// are set.
void TableFrameBorderLayer::drawCellBorderStyles(GraphicsContext& context)
{
    if (!m_table || !m_containerTable)
        return;
    const double m = m_containerTable->GetFrameMargin(1);
    const uint32_t rows = m_table->GetRowCount();
    for (uint32_t i = 0; i < rows; ++i) {
        KelmoRow* row = m_table->GetRow(i);
        KelmoRow* below = i + 1 < rows ? m_table->GetRow(i + 1) : nullptr;
        for (uint32_t j = 0; row && j < row->GetCellCount(); ++j) {
            KelmoCell* cell = row->GetCell(j);
            if (!cell || !cell->GetRectangle())
                continue;
            // The rectangle comes relative to the table frame, while layoutSubviews insets the
            // layer by the margin, so the margin comes off again. With a margin of 5, a cell at x
            // 20 in the frame is drawn at x 15 in the layer.
            GraphicsRect r = m_containerTable->GetTableCellRect(*cell);
            r.x -= m;
            r.y -= m;
            const GraphicsPoint tl { r.MinX(), r.MinY() }, tr { r.MaxX(), r.MinY() }, bl { r.MinX(), r.MaxY() },
                br { r.MaxX(), r.MaxY() };
            // A shared edge is drawn once: by the lower or right-hand cell
            // when that one has a line there.
            drawLineFrom(tl, tr, cell->GetOrCreateBorder(kBorderTop), context);
            if (!HasLine(below ? below->GetCell(j) : nullptr, kBorderTop))
                drawLineFrom(bl, br, cell->GetOrCreateBorder(kBorderBottom), context);
            drawLineFrom(tl, bl, cell->GetOrCreateBorder(kBorderLeft), context);
            if (!HasLine(row->GetCell(j + 1), kBorderLeft))
                drawLineFrom(tr, br, cell->GetOrCreateBorder(kBorderRight), context);
        }
    }
}

void TableFrameBorderLayer::drawTableBorderStyles(GraphicsContext&)
{
    // The table's own outer border has no line styles in the model: the
    // cells' outer edges draw it.
}

void TableFrameBorderLayer::drawLineFrom(
    GraphicsPoint from, GraphicsPoint to, KelmoLineStyle* style, GraphicsContext& context)
{
    if (!style || !style->GetHasLine())
        return;
    // The segment itself goes into the context's current path; the path object made here is only
    // marked as a border and given no points.
    Ref<PathAction> painter = PathAction::object();
    painter->scaleFactor = 1;
    painter->m_pLineStyle = style;
    painter->m_bSubActionMode = true;
    Ref<KelmoPath> path = KelmoPath::Create();
    path->SetBorder(true);
    context.BeginPath();
    context.MoveTo(from.x, from.y);
    context.LineTo(to.x, to.y);
    painter->performActionWithPath(path.get(), context);
    // Leaves an empty current path, so the segment just painted is not picked up by later drawing.
    context.BeginPath();
}

// ---- The frame ----

RefPtr<TableFrameView> TableFrameView::initWithFrame(GraphicsRect frame)
{
    // An unacceptable rectangle gives null before anything is built, so callers have to test the
    // result.
    if (!IsAcceptableRect(frame))
        return nullptr;
    RefPtr<TableFrameView> view = adoptRef(new TableFrameView(frame));
    view->setFrameType(2);
    return view;
}

TableFrameView::TableFrameView(GraphicsRect frame) : DiagramContainerView(frame)
{
    m_borderLayer = TableFrameBorderLayer::initWithFrame(GetInnerFrame()).get();
    m_borderLayer->setTag(TableFrameBorderLayer::kTag);
    m_borderLayer->setContainerTable(this);
    addSubview(*m_borderLayer);
}

KelmoTable* TableFrameView::table() const
{
    return dynamic_cast<KelmoTable*>(dorvelItem());
}

void TableFrameView::SetDorvelObjectBase(KelmoObjectBase* object)
{
    // The delegate is looked up in the superview, so the view must already be inside one of that
    // type when the object is set; otherwise the sub-frames are given null.
    setDelegateForSubObjects(dynamic_cast<BaseOfficeDocumentFrameViewDelegate*>(superview()));
    DiagramContainerView::SetDorvelObjectBase(object);
    KelmoTable* t = table();
    m_borderLayer->setTable(t);
    for (uint32_t i = 0; t && i < t->GetRowCount(); ++i) {
        KelmoRow* row = t->GetRow(i);
        for (uint32_t j = 0; row && j < row->GetCellCount(); ++j) {
            KelmoCell* cell = row->GetCell(j);
            if (!cell || !cell->GetRectangle())
                continue;
            if (RefPtr<BaseOfficeDocumentFrameView> frame = insertDorvelObject(cell->GetRectangle()))
                frame->setUserInteractionEnabled(false);
        }
    }
    // Comes after the loop because it measures the text in the cell frames inserted there; a cell
    // without a frame would count as 0 high.
    dynamicHeightResize();
}

RefPtr<BaseOfficeDocumentFrameView> TableFrameView::addRectangleFrameFromDorvelRectangle(KelmoObjectBase* object)
{
    return addViewOfClass(
        [](GraphicsRect r) -> RefPtr<BaseOfficeDocumentFrameView> { return RectangleFrameView::initWithFrame(r); },
        object);
}

BaseOfficeDocumentFrameView* TableFrameView::cellFrame(const KelmoCell& cell) const
{
    return cell.GetRectangle() ? documentFrameViewFromKelmoObject(cell.GetRectangle()) : nullptr;
}

// The cell's place relative to this frame's untransformed origin: a cell at x 120 in a table at x
// 100 gives 20. A cell without a frame gives an empty rectangle.
GraphicsRect TableFrameView::GetTableCellRect(const KelmoCell& cell)
{
    BaseOfficeDocumentFrameView* f = cellFrame(cell);
    if (!f)
        return {};
    GraphicsRect r = f->GetObjectBaseRect(cell.GetRectangle());
    const GraphicsPoint o = untransformedOrigin();
    r.x -= o.x;
    r.y -= o.y;
    return r;
}

// The text height is turned into logical units by the cell's own frame before the internal margins
// are added. Without a text view only the margins count, and a result that is not finite becomes 0
// so that it cannot spoil the running row sums.
double TableFrameView::GetCellHeightIncludingMargin(const KelmoCell& cell)
{
    auto* f = dynamic_cast<ShapeFrameView*>(cellFrame(cell));
    KelmoGraphicObjectBase* rectangle = cell.GetRectangle();
    if (!f || !rectangle)
        return 0;
    const double text = f->GetShapeTextView() ? f->LogicalUnitFromUnit(f->GetShapeTextView()->GetContentHeight()) : 0;
    KelmoTextBoxInfo* info = rectangle->GetTextBoxInfo();
    const double h = text + info->GetInternalMarginTop() + info->GetInternalMarginBottom();
    return std::isfinite(h) ? h : 0;
}

// The first pass finds row heights from a top of 0; the second writes the cells' extents. Take two
// rows of least height 1 and a cell spanning both that needs 2.5: row 0 stays 1, bottoms[1] is
// 2.5, and row 1 becomes max(1, 2.5 - 1) = 1.5.
void TableFrameView::dynamicHeightResize()
{
    KelmoTable* t = table();
    if (!t)
        return;
    const uint32_t n = t->GetRowCount();
    std::vector<double> heights(n, 0), bottoms(n, 0);
    double top = 0;
    for (uint32_t i = 0; i < n; ++i) {
        KelmoRow* row = t->GetRow(i);
        for (uint32_t j = 0; row && j < row->GetCellCount(); ++j) {
            KelmoCell* cell = row->GetCell(j);
            if (!cell || !cell->GetRectangle())
                continue;
            // A cell spanning rows pushes only its last row's bottom.
            const uint32_t k = LastRowOf(*cell, i, n);
            bottoms[k] = std::max(bottoms[k], top + GetCellHeightIncludingMargin(*cell));
        }
        const double least = row ? row->GetHeight() : 0;
        // bottoms[i] is complete by now, since a cell ending in row i starts in that row or an
        // earlier one. The difference is negative when the rows above already hold the text, and
        // then the row's own height wins.
        heights[i] = std::max(std::isfinite(least) ? least : 0, bottoms[i] - top);
        top += heights[i];
    }
    top = 0;
    for (uint32_t i = 0; i < n; ++i) {
        KelmoRow* row = t->GetRow(i);
        for (uint32_t j = 0; row && j < row->GetCellCount(); ++j) {
            KelmoCell* cell = row->GetCell(j);
            KelmoGraphicObjectBase* rectangle = cell ? cell->GetRectangle() : nullptr;
            if (!rectangle)
                continue;
            // A spanning cell is as high as all the rows it covers together, so its bottom meets
            // that of its last row. Left and right are written back unchanged.
            double s = 0;
            for (uint32_t k = i, last = LastRowOf(*cell, i, n); k <= last; ++k)
                s += heights[k];
            double left = 0, t0 = 0, right = 0, bottom = 0;
            rectangle->GetDisplayExtent(&left, &t0, &right, &bottom);
            // The table keeps the top edge of its first cell.
            if (i == 0 && j == 0)
                top = t0;
            rectangle->SetDisplayExtent(left, top, right, top + s);
        }
        top += heights[i];
    }
    // The extents changed only in the model; the sub-frames follow here, and the layout pass then
    // resizes the border layer.
    updateSubViewsFromObjectPositions();
    setNeedsLayout();
}

// Sub-frames are placed relative to this frame, so its origin is taken off each object's rectangle
// before it is passed down.
void TableFrameView::updateSubViewFromObjectPosition(double scale, GraphicsRect rect)
{
    DiagramContainerView::updateSubViewFromObjectPosition(scale, rect);
    const GraphicsPoint o = untransformedOrigin();
    for (const Ref<BaseOfficeDocumentFrameView>& s : viewObjects()) {
        GraphicsRect r = s->GetObjectBaseRect(s->dorvelItem());
        r.x -= o.x;
        r.y -= o.y;
        s->updateSubViewFromObjectPosition(scale, r);
    }
}

void TableFrameView::layoutSubviews()
{
    DiagramContainerView::layoutSubviews();
    // Cell frames are added after the border layer, so it is raised again at each layout to keep
    // them from covering the lines.
    bringSubviewToFront(*m_borderLayer);
    const double m = GetFrameMargin(getScaleFactor());
    const GraphicsRect r = GetObjectBaseRect(dorvelItem());
    m_borderLayer->setFrame({ m, m, r.width, r.height });
}

BaseOfficeDocumentFrameView* TableFrameView::getTopLevelView() const
{
    return dynamic_cast<BaseOfficeDocumentFrameView*>(superview());
}

void TableFrameView::setScaleFactor(double scale)
{
    DiagramContainerView::setScaleFactor(scale);
    if (!table())
        return;
    for (const Ref<BaseOfficeDocumentFrameView>& s : viewObjects())
        s->setScaleFactor(scale);
}

void TableFrameView::SetTextScaleFactor(double factor)
{
    if (table())
        for (const Ref<BaseOfficeDocumentFrameView>& s : viewObjects())
            if (auto* shape = dynamic_cast<ShapeFrameView*>(s.get()); shape && shape->SupportsEmbeddedText())
                shape->SetTextScaleFactor(factor);
    // Text at another scale has another height, so the rows are fitted again.
    dynamicHeightResize();
}

// The factor goes by the inverse of the scale: at scale 2 each shape gets
// UnitFromLogicalUnit(0.5). A scale of 0 is skipped because it would divide by zero.
void TableFrameView::updateTextScaleFactorForFrames()
{
    const double scale = getScaleFactor();
    if (!table() || !(scale != 0))
        return;
    for (const Ref<BaseOfficeDocumentFrameView>& s : viewObjects())
        if (auto* shape = dynamic_cast<ShapeFrameView*>(s.get()); shape && shape->SupportsEmbeddedText())
            shape->SetPixelsPerLogicalUnit(UnitFromLogicalUnit(1 / scale));
}

bool TableFrameView::shouldDrawFrame() const
{
    return parentFrame() && parentFrame()->isSelectedFrame(this);
}

bool TableFrameView::canPerformAction(const std::string& action, Object*)
{
    return action == ShapeFrameView::kDeleteAction;
}

// The table does not remove itself but asks its parent frame to; without a parent nothing happens.
void TableFrameView::deleteAction()
{
    if (BaseOfficeDocumentFrameView* parent = parentFrame())
        parent->frameViewShouldBeRemoved(*this);
}

// Draws the same borders straight into the caller's context, with the layer's transform mapping
// them to where the layer sits. The state is saved and restored around it so that the transform
// does not reach the caller's later drawing.
void TableFrameView::drawOverSubFrames(GraphicsContext& context)
{
    const GraphicsTransform place = m_borderLayer->transformToSuperlayer();
    if (m_borderLayer->isHidden() || !place.IsInvertible())
        return;
    context.SaveState();
    context.ConcatCTM(place);
    m_borderLayer->drawBorderStyles(context);
    context.RestoreState();
}

} // namespace kelmo

/*
 * Links table, rows and cells and keeps the cells' rectangles in step with the table's box.
 * Ownership runs downwards through the arrays, while questions and dirty marks climb borrowed back
 * pointers from cell to row to table, ending in null, false or no action where a link is cleared.
 * Rectangles are placed in the same space as the table, not relative to it, so moving or resizing
 * the table has to rewrite each of them.
 */
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"

#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"

#include <cmath>

namespace kelmo {

Object* KelmoCell::GetRootParent() const
{
    return m_pRow ? m_pRow->GetRootParent() : nullptr;
}

void KelmoCell::SetParentDirty()
{
    if (m_pRow)
        m_pRow->SetParentDirty();
}

KelmoTable* KelmoCell::GetTable() const
{
    return m_pRow ? m_pRow->GetTable() : nullptr;
}

OfficeProtocolInfo* KelmoCell::GetProtocolInfo() const
{
    KelmoTable* table = GetTable();
    return table ? table->GetProtocolInfo() : nullptr;
}

bool KelmoCell::InternalCallsAllowed() const
{
    KelmoTable* table = GetTable();
    return table && table->InternalCallsAllowed();
}

bool KelmoCell::SetInternalCallsAllowed(bool allowed)
{
    KelmoTable* table = GetTable();
    return table ? table->SetInternalCallsAllowed(allowed) : false;
}

KelmoRow::~KelmoRow()
{
    // A cell can outlive its row if something else holds a reference; clearing the back pointer
    // makes its parent lookups answer null instead of reaching a destroyed row.
    for (const RefPtr<Object>& element : m_pCells->Elements()) {
        if (auto* cell = DynamicCast<KelmoCell>(element.get()))
            cell->SetRow_(nullptr);
    }
}

KelmoCell* KelmoRow::AddCell()
{
    Ref<KelmoCell> cell = KelmoCell::Create(this);
    // The array takes the reference that keeps the cell alive once the local Ref goes, which makes
    // the borrowed return value valid.
    m_pCells->Add(cell.get());
    return cell.get();
}

Object* KelmoRow::GetRootParent() const
{
    return m_pTable ? m_pTable->GetRootParent() : nullptr;
}

void KelmoRow::SetParentDirty()
{
    if (m_pTable)
        m_pTable->SetParentDirty();
}

KelmoTable::~KelmoTable()
{
    for (const RefPtr<Object>& element : m_pRows->Elements()) {
        if (auto* row = DynamicCast<KelmoRow>(element.get()))
            row->SetTable_(nullptr);
    }
}

KelmoRow* KelmoTable::AddRow()
{
    Ref<KelmoRow> row = KelmoRow::Create(this);
    m_pRows->Add(row.get());
    return row.get();
}

KelmoGraphicObjectBase* KelmoCell::CreateRectangle()
{
    m_pRectangle = DorvelRectangle::Create(this, KSTR("rect"));
    return m_pRectangle.get();
}

KelmoLineStyle* KelmoCell::GetOrCreateBorder(uint32_t side)
{
    if (side >= 4)
        return nullptr;
    // The border gets the rectangle of this moment as its parent, so CreateRectangle comes first
    // where a border needs one.
    if (!m_pBorders[side])
        m_pBorders[side] = KelmoLineStyle::Create(m_pRectangle.get());
    return m_pBorders[side].get();
}

void KelmoTable::ResizeMergedCells()
{
    // A cell's index in its row is its grid column: the cells a span covers
    // are there, merged away, and the reader has already stepped past the
    // columns of vertically merged cells.
    uint32_t rows = GetRowCount();
    auto columns = static_cast<uint32_t>(m_columnWidths.size());
    for (uint32_t r = 0; r < rows; ++r) {
        KelmoRow* row = GetRow(r);
        for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
            KelmoCell* cell = row->GetCell(c);
            KelmoGraphicObjectBase* rectangle = cell ? cell->GetRectangle() : nullptr;
            if (!rectangle || cell->IsHMerge() || cell->IsVMerge())
                continue;
            double left = rectangle->GetPositionX_();
            double top = rectangle->GetPositionY_();
            double right = rectangle->GetEndX_();
            double bottom = rectangle->GetEndY_();
            // Spans are clipped to the columns and rows there are.
            if (cell->GetGridSpan() > 1 && c < columns) {
                // With widths 1, 2 and 1.5, a span of 5 at column 1 adds 2 + 1.5, so the cell ends
                // 3.5 to the right of its left edge. Comparing k - c with the span avoids c +
                // span, which could wrap around for a huge span.
                double width = 0;
                for (uint32_t k = c; k < columns && k - c < cell->GetGridSpan(); ++k)
                    width += m_columnWidths[k];
                right = left + width;
            }
            if (cell->GetRowSpan() > 1) {
                // Heights come from the rows, as widths come from the grid; DoSetEnd_ scales
                // neither, so run this before resizing the table.
                double height = 0;
                for (uint32_t below = r; below < rows && below - r < cell->GetRowSpan(); ++below)
                    height += GetRow(below)->GetHeight();
                bottom = top + height;
            }
            rectangle->SetPosition_(left, top);
            rectangle->SetEnd_(right, bottom);
        }
    }
}

template <typename Visit> void KelmoTable::ForEachCellRectangle(Visit visit) const
{
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        KelmoRow* row = GetRow(r);
        for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
            KelmoCell* cell = row->GetCell(c);
            if (KelmoGraphicObjectBase* rectangle = cell ? cell->GetRectangle() : nullptr)
                visit(*rectangle);
        }
    }
}

void KelmoTable::DoSetPosition_(double x, double y)
{
    // The offsets and the old end are taken first, because the base call below overwrites the
    // position they depend on.
    double dx = x - GetPositionX_();
    double dy = y - GetPositionY_();
    double right = GetEndX_();
    double bottom = GetEndY_();
    KelmoGraphicObjectBase::DoSetPosition_(x, y);
    // Calling this class's own DoSetEnd_ here would also scale the cell rectangles, which must
    // only shift. A table from 1 to 5 moved to 3 gets dx 2 and ends at 7.
    KelmoGraphicObjectBase::DoSetEnd_(right + dx, bottom + dy);
    ForEachCellRectangle([&](KelmoGraphicObjectBase& rectangle) {
        double endX = rectangle.GetEndX_();
        double endY = rectangle.GetEndY_();
        rectangle.SetPosition_(rectangle.GetPositionX_() + dx, rectangle.GetPositionY_() + dy);
        rectangle.SetEnd_(endX + dx, endY + dy);
    });
}

void KelmoTable::DoSetEnd_(double x, double y)
{
    double left = GetPositionX_();
    double top = GetPositionY_();
    double width = GetEndX_() - left;
    double height = GetEndY_() - top;
    KelmoGraphicObjectBase::DoSetEnd_(x, y);
    // A side of length 0 (or one not finite) gives no scale: the cells keep
    // their place along it rather than turning into NaN.
    double sx = width != 0 && std::isfinite(width) && std::isfinite(x) ? (x - left) / width : 1;
    double sy = height != 0 && std::isfinite(height) && std::isfinite(y) ? (y - top) / height : 1;
    if (sx == 1 && sy == 1)
        return;
    ForEachCellRectangle([&](KelmoGraphicObjectBase& rectangle) {
        // Scaling is about the table's top-left, which stays fixed. With left 1, old end 5 and new
        // end 9, sx is 2 and a rectangle from 2 to 3 becomes 3 to 5.
        double l = left + sx * (rectangle.GetPositionX_() - left);
        double t = top + sy * (rectangle.GetPositionY_() - top);
        double r = left + sx * (rectangle.GetEndX_() - left);
        double b = top + sy * (rectangle.GetEndY_() - top);
        rectangle.SetPosition_(l, t);
        rectangle.SetEnd_(r, b);
    });
}

} // namespace kelmo

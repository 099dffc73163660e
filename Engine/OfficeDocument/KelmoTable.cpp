/*
 * Links tables, rows and cells, and sizes the rectangles of cells that span rows. A table holds
 * its rows and a row its cells, while the pointers back up are borrowed and are cleared when the
 * holder dies. A cell's questions about root, protocol and internal calls climb that chain and
 * answer null or false where it is broken.
 */
#include "Engine/OfficeDocument/KelmoTable.h"

#include "Engine/OfficeDocument/DorvelRectangle.h"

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

// A cell held elsewhere can outlive its row; without this its row pointer would dangle.
KelmoRow::~KelmoRow()
{
    for (const RefPtr<Object>& element : m_pCells->Elements()) {
        if (auto* cell = DynamicCast<KelmoCell>(element.get()))
            cell->SetRow_(nullptr);
    }
}

// The array's reference keeps the cell alive once the local one ends, so the result lasts as long
// as the row keeps it.
KelmoCell* KelmoRow::AddCell()
{
    Ref<KelmoCell> cell = KelmoCell::Create(this);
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

// Sides run from 0 to 3, and a border is made on first request. Its parent is the rectangle of
// that moment, so CreateRectangle has to come first for the border to have one.
KelmoLineStyle* KelmoCell::GetOrCreateBorder(uint32_t side)
{
    if (side >= 4)
        return nullptr;
    if (!m_pBorders[side])
        m_pBorders[side] = KelmoLineStyle::Create(m_pRectangle.get());
    return m_pBorders[side].get();
}

void KelmoTable::ResizeMergedCells()
{
    uint32_t rows = GetRowCount();
    for (uint32_t r = 0; r < rows; ++r) {
        KelmoRow* row = GetRow(r);
        for (uint32_t c = 0; row && c < row->GetCellCount(); ++c) {
            KelmoCell* cell = row->GetCell(c);
            KelmoGraphicObjectBase* rectangle = cell ? cell->GetRectangle() : nullptr;
            if (!rectangle || cell->GetRowSpan() <= 1)
                continue;
            // The span is clipped to the rows there are.
            double height = 0;
            // With 5 rows, a span of 3 starting at row index 3 adds up rows 3 and 4 only.
            for (uint32_t below = r; below < rows && below - r < cell->GetRowSpan(); ++below)
                height += GetRow(below)->GetHeight();
            // Only the bottom edge moves: a top at 100 over rows of 20 and 30 ends at 150. The
            // heights are summed at the time of the call, so a later change of row height needs
            // another call.
            rectangle->SetEnd_(rectangle->GetEndX_(), rectangle->GetPositionY_() + height);
        }
    }
}

} // namespace kelmo

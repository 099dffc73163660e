#include "Engine/OfficeDocument/KelmoTable.h"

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
    for (const RefPtr<Object>& element : m_pCells->Elements()) {
        if (auto* cell = DynamicCast<KelmoCell>(element.get()))
            cell->SetRow_(nullptr);
    }
}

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

} // namespace kelmo

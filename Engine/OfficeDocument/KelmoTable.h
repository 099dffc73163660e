#pragma once

// A drawing table with its rows and cells. A cell is the parent of the
// drawing objects inside it; as their host it answers the parent-chain
// questions through its row and its table. A table has no object-type number in the binary
// form.

#include "Engine/OfficeDocument/KelmoGraphicObjectBase.h"
#include "Platform/Foundation/Array.h"

namespace kelmo {

class KelmoRow;
class KelmoTable;

class KelmoCell : public Object, public KelmoObjectHost {
public:
    // row is borrowed: the row holds the cell.
    static Ref<KelmoCell> Create(KelmoRow* row) { return adoptRef(new KelmoCell(row)); }

    KelmoRow* GetRow() const { return m_pRow; }
    void SetRow_(KelmoRow* row) { m_pRow = row; }
    // The table's root parent.
    Object* GetRootParent() const override;
    // The rest answer as the table does; false or none without one.
    OfficeProtocolInfo* GetProtocolInfo() const override;
    // Marks the table's host dirty.
    void SetParentDirty() override;
    bool InternalCallsAllowed() const override;
    bool SetInternalCallsAllowed(bool allowed) override;

private:
    explicit KelmoCell(KelmoRow* row) : m_pRow(row) { }
    KelmoTable* GetTable() const;

    KelmoRow* m_pRow;
};

class KelmoRow : public Object {
public:
    static Ref<KelmoRow> Create(KelmoTable* table) { return adoptRef(new KelmoRow(table)); }
    ~KelmoRow() override;

    KelmoTable* GetTable() const { return m_pTable; }
    void SetTable_(KelmoTable* table) { m_pTable = table; }
    // A new cell at the end of the row, borrowed.
    KelmoCell* AddCell();
    uint32_t GetCellCount() const { return m_pCells->Count(); }
    KelmoCell* GetCell(uint32_t index) const
    {
        return index < m_pCells->Count() ? m_pCells->At<KelmoCell>(index) : nullptr;
    }
    Object* GetRootParent() const;
    void SetParentDirty();

private:
    explicit KelmoRow(KelmoTable* table) : m_pTable(table) { }

    KelmoTable* m_pTable;
    Ref<MutableArray> m_pCells = MutableArray::Create();
};

class KelmoTable : public KelmoGraphicObjectBase {
public:
    static Ref<KelmoTable> Create(Object* parent) { return adoptRef(new KelmoTable(parent)); }
    ~KelmoTable() override;

    // A new row at the end of the table, borrowed.
    KelmoRow* AddRow();
    uint32_t GetRowCount() const { return m_pRows->Count(); }
    KelmoRow* GetRow(uint32_t index) const { return index < m_pRows->Count() ? m_pRows->At<KelmoRow>(index) : nullptr; }

    RefPtr<KelmoObjectBase> GetObjectCopy() const override { return Create(GetParent()); }

private:
    explicit KelmoTable(Object* parent) : KelmoGraphicObjectBase(parent) { }

    Ref<MutableArray> m_pRows = MutableArray::Create();
};

} // namespace kelmo

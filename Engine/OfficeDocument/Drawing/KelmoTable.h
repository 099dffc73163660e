#pragma once

// A drawing table with its rows and cells. A cell is the parent of the
// drawing objects inside it; as their host it answers the parent-chain
// questions through its row and its table. A table has no object-type number in the binary
// form.

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/Array.h"

#include <cstdint>
#include <vector>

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

    // ---- Layout read from DrawingML tables ----
    // Grid columns and rows the cell spans (at least 1), and whether it is
    // merged away into a neighbour (then it has no rectangle).
    uint32_t GetGridSpan() const { return m_uiGridSpan; }
    uint32_t GetRowSpan() const { return m_uiRowSpan; }
    bool IsHMerge() const { return m_bHMerge; }
    bool IsVMerge() const { return m_bVMerge; }
    void SetSpans_(uint32_t gridSpan, bool hMerge, uint32_t rowSpan, bool vMerge)
    {
        m_uiGridSpan = gridSpan ? gridSpan : 1;
        m_bHMerge = hMerge;
        m_uiRowSpan = rowSpan ? rowSpan : 1;
        m_bVMerge = vMerge;
    }
    // The shape that shows the cell's text, fill and box; none for a merged
    // cell. Made with the cell as parent.
    KelmoGraphicObjectBase* GetRectangle() const { return m_pRectangle.get(); }
    KelmoGraphicObjectBase* CreateRectangle();
    // The four borders (0 top, 1 bottom, 2 left, 3 right), made on first
    // use; Has tells whether one was made.
    KelmoLineStyle* GetOrCreateBorder(uint32_t side);
    KelmoLineStyle* GetBorder(uint32_t side) const { return side < 4 ? m_pBorders[side].get() : nullptr; }
    // The element the cell was read from, or none.
    RefPtr<Object> m_pXMLCellTag;

private:
    explicit KelmoCell(KelmoRow* row) : m_pRow(row) { }
    KelmoTable* GetTable() const;

    KelmoRow* m_pRow;
    uint32_t m_uiGridSpan = 1;
    uint32_t m_uiRowSpan = 1;
    bool m_bHMerge = false;
    bool m_bVMerge = false;
    RefPtr<KelmoGraphicObjectBase> m_pRectangle;
    RefPtr<KelmoLineStyle> m_pBorders[4];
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
    // Height in inches ("h" of the row read).
    double GetHeight() const { return m_dHeight; }
    void SetHeight_(double inches) { m_dHeight = inches; }

private:
    explicit KelmoRow(KelmoTable* table) : m_pTable(table) { }

    double m_dHeight = 0;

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

    // Grid column widths in inches.
    const std::vector<double>& GetColumnWidths() const { return m_columnWidths; }
    void SetColumnWidths_(std::vector<double> widths) { m_columnWidths = std::move(widths); }
    // Stretches each cell's rectangle over the grid columns and rows it
    // spans, counting only the columns and rows there are.
    void ResizeMergedCells();

    // Moving the table moves every cell rectangle with it; a new end scales
    // the rectangles' distances from the table's top-left and their sizes
    // (not along a side of length 0, which has no scale).
    void DoSetPosition_(double x, double y) override;
    void DoSetEnd_(double x, double y) override;

private:
    template <typename Visit> void ForEachCellRectangle(Visit visit) const;

    explicit KelmoTable(Object* parent) : KelmoGraphicObjectBase(parent) { }

    std::vector<double> m_columnWidths;

    Ref<MutableArray> m_pRows = MutableArray::Create();
};

} // namespace kelmo

#pragma once

// A selection of whole grid columns of a table, from first to last, that
// an undo or redo of a column edit hands back (DocumentUndoCookie's table
// column selection).

#include "Engine/Document/Tables/Table1.h"

namespace kelmo {

class TableColumnSelection final : public Object {
public:
    static Ref<TableColumnSelection> Create(Table1& table, uint32_t first, uint32_t last)
    {
        return adoptRef(new TableColumnSelection(table, first, last));
    }
    Table1& GetTable() const { return *m_pTable; }
    uint32_t GetFirstColumn() const { return m_uiFirst; }
    uint32_t GetLastColumn() const { return m_uiLast; }

private:
    TableColumnSelection(Table1& table, uint32_t first, uint32_t last)
        : m_pTable(table),
          m_uiFirst(first),
          m_uiLast(last)
    {
    }
    Ref<Table1> m_pTable;
    uint32_t m_uiFirst;
    uint32_t m_uiLast;
};

} // namespace kelmo

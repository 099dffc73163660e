#pragma once

// The row storage of a worksheet, sized by the rows that exist: one cell
// at the grid's last row must not cost a slot for every row above it.

#include "Engine/Spreadsheet/WorksheetRow.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelmo {

// Rows live in pages of kPageSize slots; a page is allocated on the first
// write into it and dropped once a structural edit leaves it empty. The
// extent (size()) keeps the meaning of a vector's size: one past the last
// slot the sheet has reached, present or not. Reading never allocates.
class WorksheetRowStore final {
public:
    static constexpr size_t kPageBits = 10;
    static constexpr size_t kPageSize = size_t(1) << kPageBits;

    WorksheetRowStore() = default;
    WorksheetRowStore(const WorksheetRowStore&) = delete;
    WorksheetRowStore& operator=(const WorksheetRowStore&) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Null when the row is absent or past the extent.
    WorksheetRow* Get(size_t row) const
    {
        if (row >= m_size)
            return nullptr;
        const Page* page = m_pages[row >> kPageBits].get();
        return page ? page->slots[row & (kPageSize - 1)].get() : nullptr;
    }

    // Stores the row (null clears it), growing the extent to reach it.
    void Set(size_t row, RefPtr<WorksheetRow> value);
    // Grows the extent, or drops every row at or past the new one.
    void Resize(size_t count);
    void PopBack()
    {
        if (m_size > 0)
            Resize(m_size - 1);
    }
    // Opens count empty slots at position, moving the rows below down.
    void Insert(size_t position, size_t count);
    // Removes the slots [first, last), moving the rows below up.
    void Erase(size_t first, size_t last);
    void Clear() { Resize(0); }

    // Slots held by allocated pages (the store's cost, beside the directory).
    size_t AllocatedSlotCount() const;

    // Walks the present rows in ascending order, skipping absent pages.
    class Iterator {
    public:
        WorksheetRow* operator*() const { return m_pStore->Get(m_row); }
        size_t Index() const { return m_row; }
        Iterator& operator++()
        {
            m_row = m_pStore->NextPresent(m_row + 1);
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_row == other.m_row; }
        bool operator!=(const Iterator& other) const { return m_row != other.m_row; }

    private:
        friend class WorksheetRowStore;
        Iterator(const WorksheetRowStore* store, size_t row) : m_pStore(store), m_row(row) { }
        const WorksheetRowStore* m_pStore;
        size_t m_row;
    };
    Iterator begin() const { return Iterator(this, NextPresent(0)); }
    Iterator end() const { return Iterator(this, m_size); }
    // The first present row at or after row.
    Iterator From(size_t row) const { return Iterator(this, NextPresent(row)); }

private:
    struct Page {
        RefPtr<WorksheetRow> slots[kPageSize];
    };

    // The first present row at or after row, or size() when none.
    size_t NextPresent(size_t row) const;
    RefPtr<WorksheetRow>& SlotForWrite(size_t row);
    void DropEmptyPages();

    std::vector<std::unique_ptr<Page>> m_pages;
    size_t m_size = 0;
};

} // namespace kelmo

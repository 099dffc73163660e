/*
 * Maps row numbers to rows through a directory of pages: the low 10 bits of a row number pick the
 * slot, the bits above them the page. The directory's length follows the extent, so a row below
 * m_size has an entry in m_pages, though that entry may be null. Insert and Erase move references
 * between slots and then free the pages left empty. Set, Resize, Insert and Erase note a size
 * change first, even when they go on to change nothing.
 */
#include "Engine/Spreadsheet/WorksheetRowStore.h"

#include "Engine/Spreadsheet/SheetSizesEpoch.h"

#include <utility>

namespace kelmo {

namespace {

// Rounds up: 1024 rows need one page, 1025 need two.
size_t RowStorePagesFor(size_t rows)
{
    return (rows + WorksheetRowStore::kPageSize - 1) >> WorksheetRowStore::kPageBits;
}

} // namespace

// The row must be below m_size, as the directory is not grown here. Pages are held by pointer, so
// making one leaves references into other pages valid; Insert and Erase hold such a reference
// across this call.
RefPtr<WorksheetRow>& WorksheetRowStore::SlotForWrite(size_t row)
{
    std::unique_ptr<Page>& page = m_pages[row >> kPageBits];
    if (!page)
        page = std::make_unique<Page>();
    return page->slots[row & (kPageSize - 1)];
}

void WorksheetRowStore::Set(size_t row, RefPtr<WorksheetRow> value)
{
    SheetSizesEpoch::NoteChange();
    if (row >= m_size) {
        if (!value)
            return;
        Resize(row + 1);
    }
    // Clearing a row in an absent page must not allocate that page.
    if (!value && !m_pages[row >> kPageBits])
        return;
    SlotForWrite(row) = std::move(value);
}

void WorksheetRowStore::Resize(size_t count)
{
    SheetSizesEpoch::NoteChange();
    // Shrinking to 1500 keeps two pages and clears slots 476 to 1023 of the second. Left in place,
    // those rows would reappear once the extent grew again.
    if (count < m_size) {
        // The tail of the last kept page is cleared; later pages go whole.
        if (Page* page = count & (kPageSize - 1) ? m_pages[count >> kPageBits].get() : nullptr) {
            for (size_t s = count & (kPageSize - 1); s < kPageSize; ++s)
                page->slots[s] = nullptr;
        }
    }
    m_pages.resize(RowStorePagesFor(count));
    m_size = count;
}

void WorksheetRowStore::Insert(size_t position, size_t count)
{
    SheetSizesEpoch::NoteChange();
    if (position > m_size || count == 0)
        return;
    const size_t oldSize = m_size;
    m_pages.resize(RowStorePagesFor(oldSize + count));
    m_size = oldSize + count;
    // From the bottom up, so no row lands on one not yet moved.
    size_t r = oldSize;
    while (r > position) {
        --r;
        Page* page = m_pages[r >> kPageBits].get();
        if (!page) {
            // Goes to the absent page's first row, and the next decrement enters the page before
            // it. If position lies inside this page, r is now at or below it and the loop ends.
            r &= ~(kPageSize - 1);
            continue;
        }
        RefPtr<WorksheetRow>& from = page->slots[r & (kPageSize - 1)];
        // With count 100, row 1000 goes to 1100, slot 76 of the second page, which is made if
        // absent.
        if (from)
            SlotForWrite(r + count) = std::move(from);
        from = nullptr;
    }
    DropEmptyPages();
}

void WorksheetRowStore::Erase(size_t first, size_t last)
{
    SheetSizesEpoch::NoteChange();
    if (last > m_size)
        last = m_size;
    if (first >= last)
        return;
    const size_t count = last - first;
    // The removed rows are cleared first because the move below visits present rows only. After
    // Erase(2, 4) with rows 3 and 7 present, 7 goes to 5 but nothing lands on 3, which would
    // otherwise stay.
    for (size_t r = NextPresent(first); r < last; r = NextPresent(r + 1))
        m_pages[r >> kPageBits]->slots[r & (kPageSize - 1)] = nullptr;
    for (size_t r = NextPresent(last); r < m_size; r = NextPresent(r + 1)) {
        RefPtr<WorksheetRow>& from = m_pages[r >> kPageBits]->slots[r & (kPageSize - 1)];
        SlotForWrite(r - count) = std::move(from);
        from = nullptr;
    }
    Resize(m_size - count);
    DropEmptyPages();
}

size_t WorksheetRowStore::NextPresent(size_t row) const
{
    while (row < m_size) {
        const Page* page = m_pages[row >> kPageBits].get();
        if (!page) {
            // Jumps to the first row of the next page, from 1030 to 2048 for example. This may
            // pass m_size, which ends the loop.
            row = (row | (kPageSize - 1)) + 1;
            continue;
        }
        const size_t pageEnd = (row | (kPageSize - 1)) + 1;
        const size_t stop = pageEnd < m_size ? pageEnd : m_size;
        for (; row < stop; ++row) {
            if (page->slots[row & (kPageSize - 1)])
                return row;
        }
    }
    return m_size;
}

void WorksheetRowStore::DropEmptyPages()
{
    for (std::unique_ptr<Page>& page : m_pages) {
        if (!page)
            continue;
        bool used = false;
        for (const RefPtr<WorksheetRow>& slot : page->slots) {
            if (slot) {
                used = true;
                break;
            }
        }
        // The directory entry stays as null, so the indexes of later pages still hold.
        if (!used)
            page.reset();
    }
}

size_t WorksheetRowStore::AllocatedSlotCount() const
{
    size_t pages = 0;
    for (const std::unique_ptr<Page>& page : m_pages) {
        if (page)
            ++pages;
    }
    return pages * kPageSize;
}

} // namespace kelmo

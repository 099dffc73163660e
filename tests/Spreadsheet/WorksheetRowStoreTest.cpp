// The worksheet's row store against a plain vector of rows, and the cost of
// a sheet whose only cell sits on the grid's last row.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/WorksheetRowStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

using RowModel = std::vector<RefPtr<WorksheetRow>>;

// Random edits go to the paged store and to a plain vector alike, and after each one
// ExpectSameRows compares the two by lookup, iteration and From. The other tests pin down when
// pages exist: reading or clearing absent rows makes none, and one far row costs one page.
// PagesHoldingRows counts the pages the model's rows need; it visits rows in ascending order, so
// equal page numbers are neighbours and unique needs no sort.
size_t PagesHoldingRows(const RowModel& model)
{
    std::vector<size_t> pages;
    for (size_t r = 0; r < model.size(); ++r) {
        if (model[r])
            pages.push_back(r >> WorksheetRowStore::kPageBits);
    }
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages.size();
}

// A failed ASSERT leaves only this function, so the caller has to check for a fatal failure
// itself. Rows are compared by pointer: both sides must hold the same objects.
void ExpectSameRows(const WorksheetRowStore& store, const RowModel& model, const std::string& step)
{
    ASSERT_EQ(store.size(), model.size()) << step;
    std::vector<size_t> present;
    for (size_t r = 0; r < model.size(); ++r) {
        ASSERT_EQ(store.Get(r), model[r].get()) << step << " row " << r;
        if (model[r])
            present.push_back(r);
    }
    // One past the extent reads as null.
    EXPECT_EQ(store.Get(model.size()), nullptr) << step;
    std::vector<size_t> walked;
    for (auto it = store.begin(); it != store.end(); ++it) {
        EXPECT_EQ(*it, model[it.Index()].get()) << step;
        walked.push_back(it.Index());
    }
    EXPECT_EQ(walked, present) << step;
    if (!present.empty()) {
        // With rows 2, 5 and 9 present, from is 5: From(5) stops on it and From(6) goes on to 9.
        // If from is the last present row, From(from + 1) ends at the extent.
        const size_t from = present[present.size() / 2];
        EXPECT_EQ(store.From(from).Index(), from) << step;
        EXPECT_EQ(store.From(from + 1).Index(),
            present.size() / 2 + 1 < present.size() ? present[present.size() / 2 + 1] : model.size())
            << step;
    }
}

TEST(WorksheetRowStore, RandomEditsMatchAVectorOfRows)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    // The fixed seed repeats the same edits on each run, so a failing step can be reproduced by
    // its number.
    std::mt19937 random(20261218);
    auto below = [&random](size_t bound) { return bound == 0 ? size_t(0) : size_t(random() % bound); };

    WorksheetRowStore store;
    RowModel model;
    for (int step = 0; step < 600; ++step) {
        const std::string name = "step " + std::to_string(step);
        // Set by Insert and Erase only. The page count is not checked after other edits, but pages
        // they left without a row must be gone by the next structural one.
        bool structural = false;
        switch (random() % 7) {
        case 0:
        case 1: { // set a row, often past the extent and across pages
            const size_t r = below(model.size() + 3000);
            RefPtr<WorksheetRow> row = WorksheetRow::Create(sheet);
            // The vector has to be grown by hand, while the store's Set extends the store itself.
            if (r >= model.size())
                model.resize(r + 1);
            model[r] = row;
            store.Set(r, row);
            break;
        }
        case 2: { // clear a row
            const size_t r = below(model.size() + 10);
            if (r < model.size())
                model[r] = nullptr;
            // r can lie past the extent, where storing null must not grow the store.
            store.Set(r, nullptr);
            break;
        }
        case 3: { // open slots, sometimes more than a page, sometimes at the end
            const size_t at = below(model.size() + 1);
            const size_t n = 1 + below(random() % 4 == 0 ? 2500 : 40);
            model.insert(model.begin() + ptrdiff_t(at), n, RefPtr<WorksheetRow>());
            store.Insert(at, n);
            structural = true;
            break;
        }
        case 4: { // remove a range, sometimes reaching past the extent
            const size_t first = below(model.size() + 1);
            const size_t last = first + below(random() % 4 == 0 ? 2500 : 40);
            // Only the vector's range is clipped, since erasing past its end is undefined. The
            // store is handed the unclipped last and has to stop at its own end.
            const size_t clipped = std::min(last, model.size());
            model.erase(model.begin() + ptrdiff_t(first), model.begin() + ptrdiff_t(clipped));
            store.Erase(first, last);
            structural = true;
            break;
        }
        case 5: { // resize either way
            const size_t n = below(model.size() + 2000);
            model.resize(n);
            store.Resize(n);
            break;
        }
        default:
            // pop_back on an empty vector is undefined, so the model is guarded; the store's
            // PopBack has to accept an empty store.
            if (!model.empty())
                model.pop_back();
            store.PopBack();
            break;
        }
        ExpectSameRows(store, model, name);
        if (structural) {
            // Structural edits leave no page without a row.
            EXPECT_EQ(store.AllocatedSlotCount(), PagesHoldingRows(model) * WorksheetRowStore::kPageSize) << name;
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
    store.Clear();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.AllocatedSlotCount(), 0u);
    EXPECT_EQ(store.begin(), store.end());
}

TEST(WorksheetRowStore, ReadingNeverAllocates)
{
    WorksheetRowStore store;
    // The extent becomes 1048576 slots, all of them absent and none backed by a page.
    store.Resize(1u << 20);
    EXPECT_EQ(store.Get(0), nullptr);
    EXPECT_EQ(store.Get((1u << 20) - 1), nullptr);
    EXPECT_EQ(store.begin(), store.end());
    store.Set(5, nullptr); // clearing an absent row makes no page
    store.Set((1u << 20) + 7, nullptr); // nor grows the extent
    EXPECT_EQ(store.size(), size_t(1u << 20));
    EXPECT_EQ(store.AllocatedSlotCount(), 0u);
}

TEST(WorksheetRowStore, CellOnTheLastRowCostsOnePage)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"Sheet1").get());
    const int32_t lastRow = int32_t(SpreadsheetLimits::kMaxSheetRows) - 1;
    const int32_t lastCol = int32_t(SpreadsheetLimits::kMaxSheetCols) - 1;
    sheet->SetCellNumericValue(lastCol, lastRow, 42, 0, 0);

    const WorksheetRowStore& rows = sheet->GetRowStore();
    EXPECT_EQ(sheet->GetRowExtent(), lastRow + 1);
    EXPECT_EQ(sheet->GetRowCount(), lastRow + 1);
    // With 8-byte references, a flat array over 1048576 rows would take 8 MiB, well above this
    // limit.
    EXPECT_LT(rows.AllocatedSlotCount() * sizeof(RefPtr<WorksheetRow>), size_t(1) << 20);
    EXPECT_EQ(rows.AllocatedSlotCount(), WorksheetRowStore::kPageSize);
    ASSERT_NE(sheet->GetCell(lastCol, lastRow), nullptr);
    EXPECT_EQ(sheet->GetCell(0, 0), nullptr);
    EXPECT_EQ(rows.AllocatedSlotCount(), WorksheetRowStore::kPageSize); // the read made nothing

    // Deleting the first row moves the cell up one and keeps one page.
    sheet->DeleteRows(0, 1);
    ASSERT_NE(sheet->GetCell(lastCol, lastRow - 1), nullptr);
    EXPECT_EQ(sheet->GetCell(lastCol, lastRow), nullptr);
    EXPECT_LE(rows.AllocatedSlotCount(), 2 * WorksheetRowStore::kPageSize);
    // Inserting two rows pushes it past the grid's end, where it is dropped.
    sheet->InsertRows(0, 2);
    // The cell was at lastRow - 1, and two more make lastRow + 1, one past the last valid row.
    EXPECT_EQ(sheet->GetCell(lastCol, lastRow - 1), nullptr);
    EXPECT_LE(sheet->GetRowExtent(), lastRow + 1);
    EXPECT_EQ(rows.begin(), rows.end());
    EXPECT_EQ(rows.AllocatedSlotCount(), 0u);
}

} // namespace
} // namespace kelmo::sheettest

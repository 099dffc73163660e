// Rows and columns inserted or deleted in a workbook without a back-end:
// every cell of every sheet is handed the band that moved once, so the
// formula engine's nodes can follow it; with a back-end (which rewrites the
// stored formulas) nothing is handed on.

#include "SheetShapeFakes.h"

#include <gtest/gtest.h>

namespace kelmo::referenceshift {
namespace {

using sheettest::S;
using sheettest::ShiftRecordingContent;

ShiftRecordingContent* Recorder(Worksheet* sheet, int32_t col, int32_t row)
{
    Cell* cell = sheet->GetCell(col, row);
    return cell ? static_cast<ShiftRecordingContent*>(cell->GetCellContent_()) : nullptr;
}

void PlaceRecorder(Worksheet* sheet, int32_t col, int32_t row)
{
    sheet->GetOrCreateCell(col, row)->SetContent(adoptRef(new ShiftRecordingContent()).get(), true);
}

TEST(WorksheetReferenceShift, WithoutABackEndEveryCellIsHandedTheMovedBandOnce)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(S(u"One").get());
    Worksheet* other = workbook->CreateEmptyWorksheet(S(u"Two").get());
    PlaceRecorder(sheet, 0, 0);
    PlaceRecorder(sheet, 2, 5);
    PlaceRecorder(other, 1, 1);
    RefPtr<CellContentBase> topLeft = sheet->GetCell(0, 0)->GetCellContent_();

    const struct {
        const char* what;
        void (*edit)(Worksheet*);
        int32_t shiftX, shiftY;
    } edits[] = {
        { "two rows inserted", [](Worksheet* s) { s->InsertRows(1, 2); }, 0, 2 },
        { "one column inserted", [](Worksheet* s) { s->InsertCols(1, 1); }, 1, 0 },
        { "a row deleted", [](Worksheet* s) { s->DeleteRows(1, 1); }, 0, -1 },
        { "column A deleted", [](Worksheet* s) { s->DeleteCols(0, 1); }, -1, 0 },
    };
    int32_t shifts = 0;
    int32_t x = 0, y = 0;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        e.edit(sheet);
        ++shifts;
        x += e.shiftX;
        y += e.shiftY;
        ShiftRecordingContent* elsewhere = Recorder(other, 1, 1);
        ASSERT_NE(elsewhere, nullptr);
        EXPECT_EQ(elsewhere->m_shifts, shifts);
        EXPECT_EQ(elsewhere->m_shiftX, x);
        EXPECT_EQ(elsewhere->m_shiftY, y);
    }
    // A1 never moved, but a formula in it may point at moved cells: it was
    // handed each edit until it went with column A.
    EXPECT_EQ(static_cast<ShiftRecordingContent*>(topLeft.get())->m_shifts, 3);
    ASSERT_NE(Recorder(sheet, 2, 6), nullptr); // C6, moved by all four
    EXPECT_EQ(Recorder(sheet, 2, 6)->m_shifts, 4);
}

TEST(WorksheetReferenceShift, ABackEndRewritesItsOwnFormulasSoNothingIsHandedOn)
{
    sheettest::StoredWorkbook book { u"Sheet1" };
    Worksheet* sheet = book.Sheet(0);
    PlaceRecorder(sheet, 3, 3);
    sheet->InsertRows(0, 2);
    sheet->DeleteCols(0, 1);
    ASSERT_NE(Recorder(sheet, 2, 5), nullptr);
    EXPECT_EQ(Recorder(sheet, 2, 5)->m_shifts, 0);
}

} // namespace
} // namespace kelmo::referenceshift

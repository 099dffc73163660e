#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace kelmo;
using namespace kelmo::xlstest;

// Reading a sheet's values leaves held only the readings of array
// formulas (their members point at their masters') and of formulas no
// cell took (kept as stored results); any other formula is read from its
// record again when asked, with the same text and kind.
TEST(XLSFormulaKeeping, TakenFormulasAreReadAgainAlike)
{
    size_t formulas = 0, arrays = 0;
    for (const std::string& name : XLSFiles()) {
        const std::string path = CorpusDir() + "/" + name;
        if (std::filesystem::file_size(path) > 200 * 1024)
            continue;
        std::vector<uint8_t> bytes = FileBytes(path);
        Ref<Data> data = Data::Create(bytes);
        RefPtr<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSData(data.get(), nullptr, nullptr);
        // A BIFF5 formula is not taken from its text (the cells keep their
        // stored results): only this test would read it.
        XLSDocument* document = workbook ? XLSReaderWriter::GetXLSDocument(*workbook) : nullptr;
        if (!document || document->IsBiff5())
            continue;
        for (uint32_t s = 0; s < workbook->GetWorksheetCount(); ++s) {
            Worksheet* sheet = workbook->FindWorksheetByIndex(s);
            auto* low = sheet ? dynamic_cast<LowLevelXLSWorksheet*>(sheet->GetLowLevelWorksheet()) : nullptr;
            if (!low)
                continue;
            // Each formula's text as first read, then every value.
            std::map<std::pair<int32_t, int32_t>, std::pair<std::u16string, int32_t>> read;
            for (int32_t row = 0; row < sheet->GetRowExtent(); ++row) {
                WorksheetRow* cells = sheet->GetRowStore().Get(size_t(row));
                if (!cells)
                    continue;
                for (const auto& slot : cells->GetOccupiedCells()) {
                    FormulaInfo* info = low->GetCellFormulaInfo(int32_t(slot.first), row);
                    if (info && info->GetformulaText())
                        read[{ int32_t(slot.first), row }]
                            = { std::u16string(info->GetformulaText()->View()), info->Gettype() };
                }
            }
            for (const auto& [place, formula] : read)
                sheet->GetCellValue(place.first, place.second);
            size_t arrayCells = 0, kept = 0;
            for (const auto& [place, formula] : read) {
                arrayCells += formula.second == 1;
                Cell* cell = sheet->GetCell(place.first, place.second);
                kept += formula.second == 1 || !cell || !cell->IsFormula();
            }
            EXPECT_LE(low->GetKeptFormulaCount(), kept) << name;
            for (const auto& [place, formula] : read) {
                FormulaInfo* again = low->GetCellFormulaInfo(place.first, place.second);
                ASSERT_TRUE(again && again->GetformulaText()) << name;
                EXPECT_EQ(std::u16string(again->GetformulaText()->View()), formula.first) << name;
                EXPECT_EQ(again->Gettype(), formula.second) << name;
            }
            formulas += read.size();
            arrays += arrayCells;
        }
    }
    // The corpus holds both kinds.
    EXPECT_GT(formulas, 1000u);
    EXPECT_GT(arrays, 0u);
}

#include "Engine/Spreadsheet/SpreadsheetSearch.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"

namespace kelmo {

Ref<SpreadsheetSearchResults> SpreadsheetSearch::Search(Worksheet* worksheet, const String* text)
{
    Ref<SpreadsheetSearchResults> results = SpreadsheetSearchResults::Create(OfficeSearchCriteria::Create());
    if (!worksheet || !text || text->Length() == 0)
        return results;
    const uint32_t length = text->Length();
    const int32_t rows = worksheet->GetRowCount();
    for (int32_t row = 0; row < rows; ++row) {
        RefPtr<WorksheetRow> rowObject = worksheet->GetRow(row);
        if (!rowObject)
            continue;
        // A row made for the search goes again once searched.
        const Worksheet::RowReading reading(*worksheet, row);
        // The row's cells are copied first: making a display text may not
        // change the row, but the walk does not rely on it.
        std::vector<uint32_t> columns;
        columns.reserve(rowObject->GetOccupiedCells().size());
        for (const auto& slot : rowObject->GetOccupiedCells()) {
            if (slot.second)
                columns.push_back(slot.first);
        }
        for (uint32_t col : columns) {
            Ref<String> value = worksheet->GetCellValue(int32_t(col), row);
            uint32_t from = 0;
            while (from + length <= value->Length()) {
                int32_t found = MobileHelper::FindStringFrom(value.get(), text, from);
                if (found < 0)
                    break;
                results->AddSearchResult(SpreadsheetSearchResult::Create(
                    results.get(), results->GetResultCount(), row, int32_t(col), uint32_t(found), length));
                from = uint32_t(found) + length;
            }
        }
    }
    return results;
}

} // namespace kelmo

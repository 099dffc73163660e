/*
 * Turns typed text into a cell by trying one reading after another, and the first that fits wins:
 * blank, number, percentage, logical or error value, then plain text. The tests run on a trimmed
 * copy, while the text fallback stores the original with its spaces.
 */
#include "Engine/Spreadsheet/BNFHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellFormat.h"
#include "Engine/Spreadsheet/CellValueContents.h"
#include "Engine/Spreadsheet/WorkbookHelper.h"

namespace kelmo {

// Interim body, see the header: replaced by the formula grammar.
Ref<Cell> BNFHelper::CellFromText(Worksheet* sheet, const String* text, CellNumberFormat*, bool)
{
    Ref<Cell> cell = Cell::Create(sheet);
    Ref<MutableString> trimmed = MobileHelper::TrimString(text);
    if (trimmed->IsEmpty()) {
        cell->SetValue(text, nullptr, 1, 0);
        return cell;
    }
    double number = 0;
    if (WorkbookHelper::NumberFromString(trimmed.get(), &number)) {
        cell->SetContent(adoptRef(new CellNumberContent(nullptr, number, false)).get(), false);
        return cell;
    }
    uint32_t length = trimmed->Length();
    // The length test leaves a lone "%" as text. "12%" loses its last character, parses as 12 and
    // is stored as 0.12 with the percentage format; "ab%" fails to parse and falls through to the
    // tests below.
    if (length > 1 && trimmed->CharAt(length - 1) == u'%') {
        Ref<String> digits = String::Create(trimmed->View().substr(0, length - 1));
        if (WorkbookHelper::NumberFromString(digits.get(), &number)) {
            cell->SetContent(adoptRef(new CellNumberContent(nullptr, number / 100, true)).get(), false);
            Ref<MutableCellFormat> format = MutableCellFormat::Create();
            format->SetNumberFormat(CellNumberFormat::CreatePercentageFormat(-1).get());
            cell->SetFormatEx(format.get(), false);
            return cell;
        }
    }
    if (cell->SetupLogicalValueFromText(trimmed.get()) || cell->SetupErrorFromValueText(trimmed.get()))
        return cell;
    cell->SetValue(text, nullptr, 1, 0);
    return cell;
}

} // namespace kelmo

/*
 * Builds the text of a cell address from numbers. DoSetupCache reads and checks the arguments,
 * then MakeReferenceString writes the text, which is cached as a string. The checks are split
 * between the two: DoSetupCache refuses negative or too large numbers with error 3, while a zero
 * row, column or absolute type gets as far as MakeReferenceString and ends as error 101.
 */
#include "Engine/Spreadsheet/Functions/Lookup/AddressFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <cmath>
#include <string>

namespace kelmo {

AddressFunctionHandler::AddressFunctionHandler()
    : FunctionHandler(0, 81, KSTR("ADDRESS"), 1, 0, 2, 5,
        KSTR("The ADDRESS() function returns the reference address of a cell as text."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 4;
}

// Row and column count from 1. The text is gathered in a local string, so the output is left
// untouched when the method returns false.
bool AddressFunctionHandler::MakeReferenceString(
    MutableString& output, int32_t row, int32_t col, int32_t absoluteType, bool a1, const String* sheet)
{
    if (row < 1 || col < 1 || absoluteType == 0)
        return false;
    const bool rowAbsolute = absoluteType == 1 || absoluteType == 2;
    const bool colAbsolute = absoluteType == 1 || absoluteType == 3;
    std::u16string text;
    // An empty sheet name counts as none, which avoids an address starting with a bare "!".
    if (sheet && !sheet->View().empty()) {
        text += sheet->View();
        text += u'!';
    }
    auto decimal = [](int32_t value) {
        const std::string digits = std::to_string(value);
        // Decimal digits and the minus sign are ASCII, so widening them one by one gives correct
        // UTF-16.
        return std::u16string(digits.begin(), digits.end());
    };
    if (a1) {
        if (colAbsolute)
            text += u'$';
        // The column letters come from an index starting at 0, hence the minus 1. Row 5, column 3
        // with absolute type 2 gives "C$5".
        text += SpreadsheetBaseHelper::GetColumnString(col - 1)->View();
        if (rowAbsolute)
            text += u'$';
        text += decimal(row);
    } else {
        // R1C1 style puts the row first, unlike A1. Row 5, column 3 with absolute type 2 gives
        // "R5C[3]".
        text += rowAbsolute ? u"R" + decimal(row) : u"R[" + decimal(row) + u"]";
        text += colAbsolute ? u"C" + decimal(col) : u"C[" + decimal(col) + u"]";
    }
    output.SetString(text);
    return true;
}

void AddressFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    for (const RefPtr<CellContentBase>& argument : arguments) {
        // A range in any position, even as the style or sheet name, fails the whole call.
        if (argument && DynamicCast<CellRange>(WorkbookHelper::GetArgumentReference(argument.get(), context)))
            return CacheError(3);
    }
    // A number argument must be a number (text is not read), truncated.
    auto number = [&](size_t index, double fallback, double* out) {
        CellContentBase* argument = index < arguments.size() ? arguments[index].get() : nullptr;
        if (!argument) {
            *out = fallback;
            // Row and column are required, so their absence is a failure; an absent absolute type
            // takes the fallback 1.
            return index < 2 ? false : true;
        }
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        if (WorkbookHelper::GetCellContentType(value.get(), context, stack) != 2)
            return false;
        *out = std::trunc(value->GetNumberValue(context, stack, nullptr));
        return true;
    };
    double row = 0, col = 0, absoluteType = 1;
    if (!number(0, 0, &row) || !number(1, 0, &col) || !number(2, 1, &absoluteType))
        return CacheError(3);
    // These limits are tested on doubles, before the casts to int32_t below, because casting a
    // double that does not fit is undefined. A row of -1 stops here, but -0.5 was truncated to
    // zero and goes on to error 101.
    if (absoluteType > 4 || row < 0 || col < 0 || absoluteType < 0)
        return CacheError(3);
    // Beyond the grid there is no address to write.
    if (row > SpreadsheetLimits::kMaxSheetRows || col > SpreadsheetLimits::kMaxSheetCols)
        return CacheError(3);
    // A1 style holds when the fourth argument is absent; one that reads as false switches to R1C1.
    bool a1 = true;
    if (arguments.size() > 3 && arguments[3]) {
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(arguments[3].get(), context);
        a1 = WorkbookHelper::GetCellContentValueAsLogical(value.get(), context, stack, nullptr);
    }
    RefPtr<String> sheet;
    if (arguments.size() > 4 && arguments[4]) {
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(arguments[4].get(), context);
        sheet = WorkbookHelper::GetCellContentValueAsText(value.get(), context, 1, stack, nullptr);
    }
    Ref<MutableString> text = MutableString::Create();
    if (!MakeReferenceString(*text, int32_t(row), int32_t(col), int32_t(absoluteType), a1, sheet.get()))
        return CacheError(101);
    SetCachedValue(adoptRef(new CellStringContent(nullptr, text.get())), context, stack);
}

} // namespace kelmo

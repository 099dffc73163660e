#pragma once

// The text functions that turn values into text or clean text up, one
// handler per function number: FIXED (42), DOLLAR (62), TEXT (58), TRIM
// (109), CLEAN (108), CODE (116), CHAR (111), T (54), LOWER (106), UPPER
// (107), PROPER (112) and CONCATENATE (105). Each computes its result in
// DoSetupCache. A result longer than a cell holds, and FIXED or DOLLAR
// decimals above SpreadsheetLimits::kMaxFixedDecimals, are #VALUE!.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

#include <string>

namespace kelmo {

class WorksheetError;

class TextConvertFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit TextConvertFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new TextConvertFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // FIXED's text: the number rounded half away from zero to decimals
    // places (to tens, hundreds... for decimals below 1), "." and no
    // grouping with noCommas, else the locale's separators. #VALUE! in the
    // sink for decimals above the cap, #NUM! for a number that is not
    // finite; the text is then none.
    static RefPtr<String> FixedFormat(double number, int32_t decimals, bool noCommas, WorksheetError* errors);
    // Leading and trailing white space removed, inner runs of spaces
    // shrunk to one (other inner white space kept).
    static std::u16string Trim(std::u16string_view text);

private:
    void SetupFixed(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupDollar(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupText(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupOneText(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupCode(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupChar(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupT(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupConcatenate(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
};

} // namespace kelmo

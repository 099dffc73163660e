#pragma once

// The text functions that take text apart, measure, search and rebuild it,
// one handler per function number: LEFT (100), RIGHT (101), MID (102), LEN
// (113), FIND (103), SEARCH (104), REPLACE (114), SUBSTITUTE (115), REPT
// (110) and EXACT (72). Lengths and positions count UTF-16 code units from
// 1, so a character outside the Basic Multilingual Plane counts 2. SEARCH
// ignores case and knows no wildcards. A result longer than a cell holds
// (SpreadsheetLimits::kMaxTextResultLength) is #VALUE!.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

#include <string>

namespace kelmo {

class TextSearchFunctionHandler final : public CatalogueFunctionHandler {
public:
    explicit TextSearchFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new TextSearchFunctionHandler(m_eFunction));
    }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // Every occurrence of old in text replaced by replacement, or only the
    // instance-th (from 1) when instance is above 0; occurrences do not
    // overlap and an empty old is never found. False when the result would
    // be longer than limit.
    static bool Substitute(std::u16string_view text, std::u16string_view old, std::u16string_view replacement,
        int64_t instance, size_t limit, std::u16string* result);

private:
    void SetupLeftRight(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupMid(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupLen(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupFind(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupReplace(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupSubstitute(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupRept(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void SetupExact(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
};

} // namespace kelmo

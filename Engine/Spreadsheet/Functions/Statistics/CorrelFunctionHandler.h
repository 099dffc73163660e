#pragma once

// CORREL (424): the correlation coefficient of two equally long lists of
// values (ranges, arrays or table references, paired by row-major index).
// A pair holding a text, logical or error-free non-number drops out; an
// empty cell takes part as 0; an error value inside a list is the result.

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"

#include <vector>

namespace kelmo {

// The two lists of one evaluation and which pairs take part.
class CorrelArgumentIterator final : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;

    // Reserves both lists for the arguments' value counts.
    void init(int64_t count1, int64_t count2);
    // Appends to list 1 when first, else to list 2.
    void AddValue(bool first, double value);
    void SetInvalidValue(size_t index);

    std::vector<unsigned char> m_pValuesValid;
    std::vector<double> m_pValues_1;
    std::vector<double> m_pValues_2;
};

class CorrelFunctionHandler final : public FunctionHandler {
public:
    // Values per list. Two whole columns fit; a whole sheet does not, and
    // gives #NUM! rather than gigabytes of buffers.
    static constexpr int64_t kMaxValues = 2097152;

    CorrelFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new CorrelFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

    // 0 or the error code that ends the call.
    static int32_t AddArgsToIterator(CellContentBase* first, CellContentBase* second, CorrelArgumentIterator* iterator,
        CellContext* context, CellStack* stack);
    static int32_t AddArgsFromRange(
        CellContentBase* range, CorrelArgumentIterator* iterator, bool first, CellContext* context, CellStack* stack);
    static int32_t AddArgsFromArray(
        CellContentBase* array, CorrelArgumentIterator* iterator, bool first, CellContext* context, CellStack* stack);
    // The coefficient over the valid pairs; #DIV/0! with one pair or none.
    static double CalculateCorrel(
        size_t count, const double* values1, const double* values2, const unsigned char* valid, WorksheetError* errors);
};

} // namespace kelmo

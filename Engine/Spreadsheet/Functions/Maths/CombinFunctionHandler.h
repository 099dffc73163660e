#pragma once

// COMBIN(n, k) (47): the number of ways to choose k of n. Both are
// truncated toward zero; a range stands for its top-left cell. A text is
// #VALUE!; a negative n or k, n below k, and a count beyond the double range
// are #NUM!. The count is a product of k factors, so COMBIN(200,2) is 19900
// rather than a quotient of overflowing factorials.

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"

namespace kelmo {

// n, carried from the first argument's callback to the second's.
class CombinArgumentIterator final : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    int32_t m_iNumber = 0;
};

class CombinFunctionHandler : public FunctionHandler {
public:
    CombinFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new CombinFunctionHandler()); }
    Ref<ArgumentIterator> newArgumentIterator(
        CellContext* context, const FunctionArguments& arguments, uint32_t count) override;
    int32_t DoGetType_(
        CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors) override;
    void NumberFunctionCallback(CellContext* context, CellContentBase* argument, double* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;
    void ErrorFunctionCallback(CellContext* context, CellContentBase* argument, int32_t* result, uint32_t index,
        uint32_t count, ArgumentIterator* iterator, CellStack* stack, WorksheetError* errors) override;

    // The argument reduced to one value and read as a whole number; false
    // with the error code when it is an error or not usable as a number.
    static bool ReadCount(
        CellContentBase* argument, CellContext* context, CellStack* stack, int32_t* value, int32_t* error);
    // n!/(n-k)! (ordered) or n!/(k!(n-k)!); false when n < k, either is
    // negative, or the result is not a finite number.
    static bool Count(int32_t n, int32_t k, bool ordered, double* result);

protected:
    CombinFunctionHandler(int32_t function, String* name, String* description);
    virtual bool IsOrdered() const { return false; }
};

} // namespace kelmo

#pragma once

// COUNTIF (41), SUMIF (40), COUNTIFS (701) and SUMIFS (700): counts and sums
// of the cells that satisfy criteria (CellCriteria). Error values in the
// arguments and the tested cells do not end the call; they are matched like
// any other value.
//
// The walks visit the cells that exist in each range; the other places are
// empty, and are counted at once by whether an empty cell satisfies every
// criterion, so COUNTIF(A:XFD, "<>5") costs the cells the sheet holds.

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"
#include "Engine/Spreadsheet/Functions/Statistics/CellCriteria.h"

namespace kelmo {

// The criterion of a COUNTIF or SUMIF call, made from its second argument.
class CriteriaArgumentIterator final : public FunctionHandlerArgumentIterator {
public:
    CriteriaArgumentIterator(
        CellContext* context, FunctionHandler* handler, const FunctionArguments* arguments, CellStack* stack);

    CellCriteria* GetCriteria() const { return m_pCriteria.get(); }
    // #VALUE! for a criterion text too long to match; 0 otherwise.
    int32_t GetError() const { return m_eError; }

private:
    RefPtr<CellCriteria> m_pCriteria;
    int32_t m_eError = 0;
};

class CriteriaFunctionHandler final : public FunctionHandler {
public:
    // Places a COUNTIFS or SUMIFS walk flags at most (those where one of
    // its ranges has a cell); more is #NUM!.
    static constexpr int64_t kMaxFlags = int64_t(1) << 24;

    explicit CriteriaFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new CriteriaFunctionHandler(m_eFunction));
    }
    int32_t GetArgumentEvaluationStrategyType(CellContentBase* argument, uint32_t index) const override;
    Ref<ArgumentIterator> newArgumentIterator(
        CellContext* context, const FunctionArguments& arguments, uint32_t count) override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

private:
    void DoCountIf(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    void DoSumIf(CellContext* context, const FunctionArguments& arguments, CellStack* stack);
    // COUNTIFS, or SUMIFS when summing.
    void DoIfs(CellContext* context, const FunctionArguments& arguments, CellStack* stack, bool summing);
};

} // namespace kelmo

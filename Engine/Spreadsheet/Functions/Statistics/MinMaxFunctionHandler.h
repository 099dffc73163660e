#pragma once

// MIN (1), MAX (2), MINA (445) and MAXA (444). Numbers of ranges and
// references take part; logicals of ranges and references only for MINA and
// MAXA, text never. Every element of an array takes part (text as 0), and a
// value written as an argument takes part when it reads as a number. With no
// number taken the answer is 0.

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"

namespace kelmo {

class MinMaxArgumentIterator final : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
};

class MinMaxFunctionHandler final : public FunctionHandler {
public:
    explicit MinMaxFunctionHandler(int32_t function);

    RefPtr<FunctionHandler> CreateFunctionHandler() const override
    {
        return adoptRef(new MinMaxFunctionHandler(m_eFunction));
    }
    Ref<ArgumentIterator> newArgumentIterator(
        CellContext* context, const FunctionArguments& arguments, uint32_t count) override;
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;

private:
    bool m_bAllowReferencesToNonNumbers;
};

} // namespace kelmo

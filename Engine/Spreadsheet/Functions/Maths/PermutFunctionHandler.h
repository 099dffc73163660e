#pragma once

// PERMUT(n, k) (48): the number of ordered choices of k out of n, with the
// argument rules of COMBIN.

#include "Engine/Spreadsheet/Functions/Maths/CombinFunctionHandler.h"

namespace kelmo {

class PermutFunctionHandler final : public CombinFunctionHandler {
public:
    PermutFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new PermutFunctionHandler()); }

protected:
    bool IsOrdered() const override { return true; }
};

} // namespace kelmo

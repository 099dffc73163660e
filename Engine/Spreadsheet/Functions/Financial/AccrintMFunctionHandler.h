#pragma once

// ACCRINTM (554): the interest accrued from issue to settlement on a
// security that pays at maturity, rate x par x the year fraction of the
// basis (0 to 4). Settlement before issue, a rate or par of 0 or less and
// another basis are #NUM!.

#include "Engine/Spreadsheet/Functions/CatalogueFunctionHandler.h"

namespace kelmo {

class AccrintMFunctionHandler final : public CatalogueFunctionHandler {
public:
    AccrintMFunctionHandler();

    RefPtr<FunctionHandler> CreateFunctionHandler() const override { return adoptRef(new AccrintMFunctionHandler()); }
    void DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack) override;
};

} // namespace kelmo

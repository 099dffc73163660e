/*
 * Turns one function argument into a plain number, reporting failure through a return value and an
 * error code.
 */
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

// The number output stays unwritten whenever this returns false.
bool WorkbookHelper::GetScalarArgumentNumber(
    CellContentBase* argument, CellContext* context, CellStack* stack, double* number, int32_t* error, int32_t* type)
{
    *error = 0;
    if (type)
        *type = 0;
    if (HasNoValueToUse(argument, context)) {
        *error = 3;
        return false;
    }
    RefPtr<CellContentBase> value = GetValueToUse(argument, context);
    const int32_t kind = GetCellContentType(value.get(), context, stack);
    if (type)
        *type = kind;
    // An error value passes on its own code, while other content that cannot count as a value
    // becomes 3.
    if (kind == 7) {
        *error = value->GetErrorValue(context, stack);
        return false;
    }
    if (!CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr)) {
        *error = 3;
        return false;
    }
    *number = GetCellContentValueAsNumber(value.get(), context, stack, nullptr);
    return true;
}

} // namespace kelmo

/*
 * Maps a numeric error code to its display text, for example 2 to "#DIV/0!".
 */
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

namespace kelmo {

Ref<String> WorksheetError::GetErrorTypeString(int32_t code)
{
    switch (code) {
    case 2:
        return GetDivByZeroString();
    case 3:
        return GetInvalidValueString();
    case 4:
        return GetInvalidReferenceString();
    case 5:
        return GetInvalidFunctionString();
    case 6:
        return GetInvalidNumberString();
    case 7:
        return GetNAErrorString();
    case 100:
        return GetCircularReferenceString();
    case 101:
        return GetInvalidArgsString();
    case 102:
        return GetInvalidDateString();
    // Code 0, which means no error, also ends here and reads "#ERROR!", so callers need HasError
    // to tell them apart.
    default:
        return GetGeneralErrorString();
    }
}

} // namespace kelmo

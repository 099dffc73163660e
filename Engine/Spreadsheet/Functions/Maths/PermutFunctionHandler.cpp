/*
 * Sets up PERMUT on CombinFunctionHandler, whose callbacks count ordered choices here: PERMUT(5,
 * 2) is 20, not 10.
 */
#include "Engine/Spreadsheet/Functions/Maths/PermutFunctionHandler.h"

namespace kelmo {

PermutFunctionHandler::PermutFunctionHandler()
    : CombinFunctionHandler(48, KSTR("PERMUT"),
        KSTR("The PERMUT() function returns the number of permutation of choosing the second argument from a "
             "population the size of the first argument."))
{
}

} // namespace kelmo

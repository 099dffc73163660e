#pragma once

// The base of the handler families that serve several functions each (the
// text, date and time, rounding and information families): the catalogue
// data of a function number comes from the one function table
// (FunctionRegistry), so a family states only its descriptions and its
// argument policies, and the table and the handlers cannot disagree.
// Families compute their whole result in DoSetupCache and cache it.

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

namespace kelmo {

class String;

class CatalogueFunctionHandler : public FunctionHandler {
protected:
    // formatKind as FunctionHandler's; description may be none.
    CatalogueFunctionHandler(int32_t function, int32_t formatKind, String* description);

    // Caches a new text value (type 1).
    void CacheText(const String* text);
    void CacheText(std::u16string&& text);

    // The argument at index, borrowed; none past the end or for an omitted
    // argument.
    static CellContentBase* ArgumentAt(const FunctionArguments& arguments, size_t index)
    {
        return index < arguments.size() ? arguments[index].get() : nullptr;
    }
};

} // namespace kelmo

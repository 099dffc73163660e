#pragma once

// Function numbers of formula tokens to the names of formula text, with
// the argument counts each function takes, and back.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

class XLSFunctionMapper {
public:
    // The greatest count of a function without an upper limit.
    static constexpr int16_t kNoLimit = -1;
    // The number of the functions a formula calls by name.
    static constexpr uint32_t kNamedFunction = 255;
    // The number NameToFtab gives the names only callable by name.
    static constexpr uint32_t kCalledByName = 0xFFFF;

    // false (the outputs untouched) for a number without a name.
    static bool FtabToName(uint32_t number, std::u16string_view* name, int16_t* least, int16_t* greatest);
    // Case-insensitive, untrimmed; false for an unknown or empty name.
    static bool NameToFtab(std::u16string_view name, uint32_t* number, int16_t* least, int16_t* greatest);
    // The name without a leading "_xlfn." (in any case).
    static std::u16string LookupNamedFunction(std::u16string_view name);
};

} // namespace kelmo

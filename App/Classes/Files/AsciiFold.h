#pragma once

// File names and extensions compared without regard to ASCII case: the
// browser's same-name checks and the blank-file makers' extensions.

#include <string>
#include <string_view>

namespace kelmo {

// The text with A-Z made a-z; every other unit as it was.
inline std::u16string AsciiFolded(std::u16string_view text)
{
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return out;
}

} // namespace kelmo

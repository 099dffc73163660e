#pragma once

// The characters of A1 reference text: column letters in either case and
// decimal digits, ASCII only.

namespace kelmo {

inline bool IsReferenceLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

inline bool IsReferenceDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace kelmo

#pragma once

// Base64 text of bytes, with the standard alphabet and "=" padding, and back.
// The encryption descriptors of protected documents carry their salts,
// verifiers, keys and integrity values in this form.
//
// Decoding skips white space (space, tab, CR, LF, FF, VT), so line-broken
// text, the encoder's own included, decodes to the bytes it was made from;
// any other character outside the alphabet refuses the text. Decoding stops
// at the first "=": whatever follows the padding is ignored.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Base64Helper {
public:
    Base64Helper() = delete;

    // The alphabet character of a 6-bit value (the low 6 bits are used).
    static char LookupInverseBase64(uint32_t value);
    // The 6-bit value of an alphabet character; 0 for every other character
    // ("=" and white space included).
    static uint32_t LookupBase64Bits(char16_t character);
    // Whether the character belongs to the alphabet.
    static bool IsBase64Character(char16_t character);

    // Characters EncodeBlockIntoBase64 writes for count bytes.
    static uint64_t GetEncodedLength(uint32_t count, bool lineBreak);
    // Writes the Base64 text of count bytes into output, which must hold
    // GetEncodedLength(count, lineBreak) characters (no terminator is
    // written), and answers the number written; 0 for a count of 0. With
    // lineBreak, CR LF follows every 76th character, the last included.
    static uint32_t EncodeBlockIntoBase64(const uint8_t* bytes, char* output, uint32_t count, bool lineBreak);
    // A new string of the Base64 text; "=" for null bytes or a count of 0.
    static Ref<String> newBase64EncodeData(const uint8_t* bytes, uint32_t count, bool lineBreak);
    // newBase64EncodeData without line breaks.
    static Ref<String> newEncodeBase64_(const uint8_t* bytes, uint32_t count);

    // The bytes of the text, owned by the caller, with their number in
    // count. Null (count 0) for a null string or for text holding a
    // character that is neither in the alphabet nor white space before the
    // first "=". Bits left over at the end (fewer than 8) are dropped.
    static RefPtr<MutableData> DecodeBase64(const String* text, uint32_t& count);

    // Does nothing.
    static void Test(void* argument);
};

} // namespace kelmo

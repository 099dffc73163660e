#pragma once

// Class operations of the record-level workbook: record headers, the
// String record (with its Continue records) that carries a formula's text
// result, and the texts of the error codes.

#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class XLSDocHelper final {
public:
    XLSDocHelper() = delete;
    static constexpr uint16_t kString = 0x0207;
    static constexpr uint16_t kContinue = 0x003C;

    // False when fewer than four bytes are left.
    static bool ReadRecordHeader(BaseBinaryInputStream& stream, uint16_t& number, uint16_t& length);
    // A String record and the Continue records its characters need; null
    // when the first header is no String record's, its body is short, or
    // the Continue records end before the characters do (the characters
    // are never written past the count, whatever a piece claims).
    static RefPtr<String> ReadXLUnicodeString(BaseBinaryInputStream& stream);
    // Nothing for an empty text; 16-bit characters when any is above 0xFF.
    // Refused for a text longer than a 16-bit count.
    static bool WriteXLUnicodeString(BaseBinaryOutputStream& stream, const String& text);
    // The text of an MS-XLS error code; null for any other code.
    static const char16_t* BErrToText(uint8_t code);
    // The code of an error text; #NAME? (29) for any unknown one.
    static uint8_t TextToBErr(std::u16string_view text);
};

} // namespace kelmo

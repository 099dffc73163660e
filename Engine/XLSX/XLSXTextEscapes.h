#pragma once

// The "_xHHHH_" escapes of SpreadsheetML text: a UTF-16 unit no XML text can
// carry (control characters) is written as "_x" four hex digits "_", and a
// literal "_x" that would read as one is itself escaped as "_x005F_".

#include <string>
#include <string_view>

namespace kelmo {

class XLSXTextEscapes final {
public:
    XLSXTextEscapes() = delete;

    // Each well-formed escape becomes its unit; anything else stays as is.
    static std::u16string Decode(std::u16string_view text);
    // Whether Decode would change the text (most texts have no "_x").
    static bool HasEscapes(std::u16string_view text);
    // Control units (but tab, line feed and carriage return) escaped, and
    // an "_" that starts an escape-like run escaped as "_x005F_".
    static std::u16string Encode(std::u16string_view text);
    static bool NeedsEncoding(std::u16string_view text);
};

} // namespace kelmo

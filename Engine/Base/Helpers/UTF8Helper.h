#pragma once

// Decides whether bytes look like UTF-8 text by their bit patterns alone:
// a lead byte and the right number of continuation bytes. Overlong forms,
// encoded surrogates, values above U+10FFFF and the old 5- and 6-byte forms
// pass; a NUL byte fails (text holds none). A byte order mark EF BB BF is an
// ordinary 3-byte sequence.

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class String;

class UTF8Helper {
public:
    UTF8Helper() = delete;

    // Scans the stream from its offset, at most GetLength bytes. pureASCII
    // (when given) tells whether no byte of 0x80 or above was met before the
    // scan ended. A stream of length 0 is UTF-8.
    static bool IsUTF8Stream(BaseBinaryInputStream* stream, bool* pureASCII);
    static bool IsUTF8(const uint8_t* bytes, uint32_t count, bool* pureASCII);
    // Raises Read Error when the file cannot be opened.
    static bool IsUTF8File(const String* path, bool* pureASCII);
};

} // namespace kelmo

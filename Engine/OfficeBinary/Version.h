#pragma once

// A version of an encryption structure: vMajor then vMinor, 16 bits each,
// and the one classification of what a version names.

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// The form of encryption structure a version names. The same numbers mean
// different things by where they stand: x.2 is Standard encryption in an
// encrypted package's "\EncryptionInfo" and RC4 CryptoAPI in the header of
// a DOC, XLS or PPT file. Which of the named forms a reader accepts is its
// own decision.
enum class EncryptionVersionKind : uint8_t {
    Unknown, // any other pair
    RC4, // 1.1: RC4 of the binary formats
    CryptoAPI, // 2.2, 3.2 and 4.2: Standard encryption, or RC4 CryptoAPI
    Extensible, // 3.3 and 4.3: an extensible encryption module
    Agile, // 4.4
};

class Version {
public:
    Version() = default;
    Version(uint16_t major, uint16_t minor) : vMajor(major), vMinor(minor) { }

    uint32_t GetLength() const { return 4; }
    // Read Error when the stream ends first.
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    bool Is(uint16_t major, uint16_t minor) const { return vMajor == major && vMinor == minor; }
    EncryptionVersionKind ClassifyEncryptionVersion() const;

    uint16_t vMajor = 0;
    uint16_t vMinor = 0;
};

} // namespace kelmo

#pragma once

// What kelmo can tell of a protected DOC, XLS or PPT file: whether it is
// encrypted, with which scheme, and whether a password opens it. Writing a
// decrypted copy belongs to the readers of those formats.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"

#include <string>

namespace kelmo::tool {

struct BinaryProtection {
    // "DOC", "XLS" or "PPT"; empty for another compound file.
    std::string format;
    bool encrypted = false;
    // "RC4", "RC4 CryptoAPI", "XOR obfuscation"...
    std::string scheme;
    // The header a password is checked against (one of them), when found.
    RefPtr<RC4_Encryption_Header> rc4;
    RefPtr<RC4_CryptoAPI_Encryption_Header> cryptoAPI;
};

BinaryProtection FindBinaryProtection(const CompoundFile& file);
// True when the header accepts the password.
bool CheckBinaryPassword(const BinaryProtection& protection, const String* password);

} // namespace kelmo::tool

#pragma once

// The "\EncryptionInfo" stream of an encrypted OOXML package, in its two
// accepted forms (EncryptionInfoStandard and EncryptionInfoAgile). The base
// holds the version and answers null or 0 to the password-key getters,
// which each form overrides. Buffers and strings handed back are new and
// owned by the caller.

#include "Engine/OfficeBinary/Version.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class EncryptionInfoBase : public Object {
public:
    virtual uint32_t GetLength() const { return EncryptionVersionInfo.GetLength(); }
    virtual bool ReadFromStream(BaseBinaryInputStream& stream) { return EncryptionVersionInfo.ReadFromStream(stream); }
    virtual bool WriteToStream(BaseBinaryOutputStream& stream) { return EncryptionVersionInfo.WriteToStream(stream); }

    // The password salt; saltSize receives its size.
    virtual RefPtr<MutableData> GetEncryptedKeySaltValue(uint32_t& saltSize) const
    {
        saltSize = 0;
        return nullptr;
    }
    virtual RefPtr<MutableData> GetEncryptedKeyEncryptedVerifierHashInput() const { return nullptr; }
    virtual RefPtr<MutableData> GetEncryptedKeyEncryptedVerifierHashValue() const { return nullptr; }
    // Hashing rounds of the password key.
    virtual uint32_t GetEncryptedKeySpinCount() const { return 0; }
    // The name of the password hash ("SHA1", "SHA512"...).
    virtual RefPtr<String> GetEncryptedKeyHashAlgorithm() const { return nullptr; }

    virtual bool IsAgile() const { return false; }

    Version EncryptionVersionInfo;

protected:
    EncryptionInfoBase() = default;
};

} // namespace kelmo

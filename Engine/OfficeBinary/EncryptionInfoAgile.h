#pragma once

// Agile encryption parameters (MS-OFFCRYPTO 2.3.4.10): version 4.4, a
// reserved word, then an XML descriptor to the end of the stream. The
// descriptor is kept both as the bytes read and as a parsed tree; only the
// tree is written back, so integrity values set with SetEncryptedHmac reach
// the file.
//
// The descriptor is parsed only when it is pure ASCII and at most
// OffCryptoLimits::kMaxAgileDescriptorLength bytes; otherwise there is no
// tree and every look-up finds nothing. Elements are direct children found
// by their exact qualified name, the first match counting; attribute values
// are read unquoted. Numbers are the attribute's leading decimal integer
// (0 when absent or not numeric, saturating at 0xFFFFFFFF); Base64 values
// are decoded into new buffers owned by the caller.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OfficeBinary/EncryptionInfoBase.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class XMLTag;

class EncryptionInfoAgile final : public EncryptionInfoBase {
public:
    static Ref<EncryptionInfoAgile> Create() { return adoptRef(new EncryptionInfoAgile()); }

    uint32_t GetLength() const override { return 4 + 4 + XMLLength; }
    // Version, reserved word, then the rest of the stream as the descriptor.
    bool ReadFromStream(BaseBinaryInputStream& stream) override;
    // Version, 0x40, then the tree through the XML writer (the bytes as
    // read when there is no tree).
    bool WriteToStream(BaseBinaryOutputStream& stream) override;

    // The password key encryptor (keyEncryptors / first keyEncryptor /
    // p:encryptedKey).
    RefPtr<MutableData> GetEncryptedKeySaltValue(uint32_t& saltSize) const override; // saltSize: 16 when absent
    RefPtr<MutableData> GetEncryptedKeyEncryptedVerifierHashInput() const override;
    RefPtr<MutableData> GetEncryptedKeyEncryptedVerifierHashValue() const override;
    uint32_t GetEncryptedKeySpinCount() const override; // 100000 when absent
    RefPtr<String> GetEncryptedKeyHashAlgorithm() const override; // "SHA1" when absent, null without an encryptor
    RefPtr<MutableData> GetEncryptedKeyEncryptedKeyValue() const;
    // The encryptor element, borrowed; null when there is none.
    XMLTag* GetXMLEncryptedKeyTag() const;
    // An attribute of the encryptor, unquoted; null when absent.
    RefPtr<String> GetEncryptedKeyAttribute(const String* name) const;
    // The leading integer of an attribute of the encryptor; missing when
    // there is no such attribute.
    uint32_t GetEncryptedKeyNumber(const String* name, uint32_t missing) const;

    // keyData.
    uint32_t GetKeyValue(const String* name) const;
    uint32_t GetKeyBlockSize() const;
    uint32_t GetKeyHashSize() const;
    uint32_t GetKeySaltSize() const;
    uint32_t GetKeyBits() const;
    RefPtr<MutableData> GetKeyDataSaltValue() const;
    // An attribute of keyData, unquoted; null when absent.
    RefPtr<String> GetKeyDataAttribute(const String* name) const;

    // An attribute of dataIntegrity, unquoted; null when absent.
    RefPtr<String> GetDataIntegrityAttribute(const String* name) const;
    // Sets (adds or replaces) dataIntegrity's encryptedHmacKey and
    // encryptedHmacValue; false when there is no dataIntegrity element.
    bool SetEncryptedHmac(const String* encryptedHmacKey, const String* encryptedHmacValue);
    // Sets (adds or replaces) an attribute of keyData or of the password key
    // encryptor; false when there is no such element.
    bool SetKeyDataAttribute(const String* name, const String* value);
    bool SetEncryptedKeyAttribute(const String* name, const String* value);

    bool IsAgile() const override { return true; }

    // Leading decimal integer of a value, as the getters read numbers.
    static uint32_t ParseLeadingInteger(const String* text);
    // A value that is decimal digits and nothing else (saturating at
    // 0xFFFFFFFF); false for anything else, empty or signed text included.
    static bool ParseDecimal(const String* text, uint32_t& value);

    uint32_t XMLLength = 0;
    std::vector<uint8_t> XmlEncryptionDescriptor;
    RefPtr<XMLDocument> m_pXMLEncryptionDescriptor;

private:
    EncryptionInfoAgile() = default;
    XMLTag* GetRootSubTag(const char16_t* name) const;
    RefPtr<MutableData> DecodeEncryptedKeyAttribute(const char16_t* name) const;
};

} // namespace kelmo

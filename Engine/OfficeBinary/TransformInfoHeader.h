/*
 * Models the transform records as objects that can measure, read and write themselves.
 * TransformInfoHeader is the common start, and IRMDSTransformInfo holds one and adds its own parts
 * after it. Strings with a length prefix give the records their variable size, so each GetLength
 * asks its strings anew.
 */
#pragma once

// The transform information of a data space (MS-OFFCRYPTO 2.1.8 and 2.2.6):
// the header every transform starts with, the encryption transform's
// parameters and the rights-management transform. Decryption reads none of
// them; they complete the data-space model.

#include "Engine/OfficeBinary/UNICODE_LP_P4.h"
#include "Engine/OfficeBinary/Version.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class TransformInfoHeader final : public Object {
public:
    static Ref<TransformInfoHeader> Create() { return adoptRef(new TransformInfoHeader()); }

    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    // Written as it stands; changing the strings or versions does not update it, and GetLength
    // does not use it.
    uint32_t TransformLength = 0;
    uint32_t TransformType = 0;
    // Both strings are created in the constructor, so the methods use them without a null test.
    Ref<UNICODE_LP_P4> TransformID;
    Ref<UNICODE_LP_P4> TransformName;
    Version ReaderVersion;
    Version UpdaterVersion;
    Version WriterVersion;

private:
    TransformInfoHeader() : TransformID(UNICODE_LP_P4::Create()), TransformName(UNICODE_LP_P4::Create()) { }
};

class EncryptionTransformInfo final : public Object {
public:
    static Ref<EncryptionTransformInfo> Create() { return adoptRef(new EncryptionTransformInfo()); }

    // The 12 is the block size, the cipher mode and the reserved field, 4 bytes each. With an
    // empty name, which takes 4 bytes, the record is 16 long.
    uint32_t GetLength() const { return EncryptionName.GetLength() + 12; }
    // The 4 reserved bytes are skipped on read and written as zeros.
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    UTF_8_LP_P4 EncryptionName;
    uint32_t EncryptionBlockSize = 0;
    uint32_t CipherMode = 0;

private:
    EncryptionTransformInfo() = default;
};

class ExtensibilityHeader {
public:
    uint32_t GetLength() const { return 4; }
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    // A stored value passed through unchanged, whereas GetLength gives the size of this record,
    // which is 4 whatever Length holds.
    uint32_t Length = 0;
};

class IRMDSTransformInfo final : public Object {
public:
    static Ref<IRMDSTransformInfo> Create() { return adoptRef(new IRMDSTransformInfo()); }

    uint32_t GetLength() const
    {
        return TransformInfoHeader_->GetLength() + ExtensibilityHeader_.GetLength() + XrMLLicense.GetLength();
    }
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    // Created with the object and held by reference, so it is shared with whoever keeps another
    // Ref to it.
    Ref<TransformInfoHeader> TransformInfoHeader_;
    ExtensibilityHeader ExtensibilityHeader_;
    UTF_8_LP_P4 XrMLLicense;

private:
    IRMDSTransformInfo() : TransformInfoHeader_(TransformInfoHeader::Create()) { }
};

} // namespace kelmo

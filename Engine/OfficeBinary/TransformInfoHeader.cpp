/*
 * Moves the transform records field by field in their stored order. Reads and writes chain their
 * parts with &&, so the first part that fails ends the work and the parts after it are not
 * touched. IRMDSTransformInfo is built from the other pieces: the common header, the extensibility
 * header and then the license string.
 */
#include "Engine/OfficeBinary/TransformInfoHeader.h"

#include "Engine/OfficeBinary/OffCryptoIO.h"

namespace kelmo {

uint32_t TransformInfoHeader::GetLength() const
{
    // The 8 covers TransformLength and TransformType. The sum is worked out from the parts and
    // does not consult the stored TransformLength.
    return 8 + TransformID->GetLength() + TransformName->GetLength() + ReaderVersion.GetLength()
        + UpdaterVersion.GetLength() + WriterVersion.GetLength();
}

bool TransformInfoHeader::ReadFromStream(BaseBinaryInputStream& stream)
{
    // Kept as read and not compared with the strings or versions that follow.
    TransformLength = stream.ReadUInt();
    TransformType = stream.ReadUInt();
    return TransformID->ReadFromStream(stream) && TransformName->ReadFromStream(stream)
        && ReaderVersion.ReadFromStream(stream) && UpdaterVersion.ReadFromStream(stream)
        && WriterVersion.ReadFromStream(stream);
}

bool TransformInfoHeader::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return offcrypto::WriteU32(stream, TransformLength) && offcrypto::WriteU32(stream, TransformType)
        && TransformID->WriteToStream(stream) && TransformName->WriteToStream(stream)
        && ReaderVersion.WriteToStream(stream) && UpdaterVersion.WriteToStream(stream)
        && WriterVersion.WriteToStream(stream);
}

bool EncryptionTransformInfo::ReadFromStream(BaseBinaryInputStream& stream)
{
    if (!EncryptionName.ReadFromStream(stream))
        return false;
    EncryptionBlockSize = stream.ReadUInt();
    CipherMode = stream.ReadUInt();
    // The value is dropped, but the read must stay so that the stream ends up past the whole
    // record.
    stream.ReadUInt(); // reserved
    return true;
}

bool EncryptionTransformInfo::WriteToStream(BaseBinaryOutputStream& stream) const
{
    // The last zero fills the reserved field, keeping the 12 bytes that GetLength counts after the
    // name.
    return EncryptionName.WriteToStream(stream) && offcrypto::WriteU32(stream, EncryptionBlockSize)
        && offcrypto::WriteU32(stream, CipherMode) && offcrypto::WriteU32(stream, 0);
}

bool ExtensibilityHeader::ReadFromStream(BaseBinaryInputStream& stream)
{
    Length = stream.ReadUInt();
    return true;
}

bool ExtensibilityHeader::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return offcrypto::WriteU32(stream, Length);
}

bool IRMDSTransformInfo::ReadFromStream(BaseBinaryInputStream& stream)
{
    return TransformInfoHeader_->ReadFromStream(stream) && ExtensibilityHeader_.ReadFromStream(stream)
        && XrMLLicense.ReadFromStream(stream);
}

bool IRMDSTransformInfo::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return TransformInfoHeader_->WriteToStream(stream) && ExtensibilityHeader_.WriteToStream(stream)
        && XrMLLicense.WriteToStream(stream);
}

} // namespace kelmo

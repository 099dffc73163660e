#include "Engine/PPT/PPTFileStructureRecords.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/PPT/PPTLimits.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

using MH = MobileHelper;

} // namespace

// --- CurrentUserAtom ------------------------------------------------------

bool CurrentUserAtom::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint32_t start = stream->GetOffset();
    if (rh_.recLen < kFixedBody)
        return false;
    size = MH::ReadUIntX(stream);
    headerToken = MH::ReadUIntX(stream);
    offsetToCurrentEdit = MH::ReadUIntX(stream);
    uint16_t lenUserName = MH::ReadUShortX(stream);
    docFileVersion = MH::ReadUShortX(stream);
    majorVersion = MH::ReadByteX(stream);
    minorVersion = MH::ReadByteX(stream);
    unused = MH::ReadUShortX(stream);
    // The name and relVersion must lie inside the body.
    if (lenUserName > rh_.recLen - kFixedBody)
        return false;
    ansiUserName.ReadFromStream(stream, lenUserName);
    relVersion = MH::ReadUIntX(stream);
    uint32_t left = rh_.recLen - (stream->GetOffset() - start);
    m_bHasUnicodeUserName = left > 0 && left / 2 >= lenUserName;
    if (m_bHasUnicodeUserName)
        unicodeUserName.ReadFromStream(stream, lenUserName);
    return KeepRestOfBody(stream, start);
}

bool CurrentUserAtom::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    bool ok = MH::WriteUInt(stream, size) && MH::WriteUInt(stream, headerToken)
        && MH::WriteUInt(stream, offsetToCurrentEdit)
        && MH::WriteUShort(stream, static_cast<uint16_t>(ansiUserName.GetCharCount()))
        && MH::WriteUShort(stream, docFileVersion) && MH::WriteByte(stream, majorVersion)
        && MH::WriteByte(stream, minorVersion) && MH::WriteUShort(stream, unused) && ansiUserName.WriteToStream(stream)
        && MH::WriteUInt(stream, relVersion);
    if (ok && m_bHasUnicodeUserName && UnicodeNameFits())
        ok = unicodeUserName.WriteToStream(stream);
    return ok && WriteRestOfBody(stream);
}

uint32_t CurrentUserAtom::GetLength()
{
    uint32_t unicode = m_bHasUnicodeUserName && UnicodeNameFits() ? unicodeUserName.GetLength() : 0;
    return kHeaderLength + kFixedBody + ansiUserName.GetLength() + unicode
        + static_cast<uint32_t>(GetRestOfBody().size());
}

void CurrentUserAtom::SetUserName(const String* name)
{
    ansiUserName.SetString(name);
    unicodeUserName.SetString(name);
    m_bHasUnicodeUserName = name && name->Length();
}

// --- UserEditAtom ---------------------------------------------------------

bool UserEditAtom::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint32_t start = stream->GetOffset();
    if (rh_.recLen < kPlainBody)
        return false;
    lastSlideIdRef = MH::ReadUIntX(stream);
    version = MH::ReadUShortX(stream);
    minorVersion = MH::ReadByteX(stream);
    majorVersion = MH::ReadByteX(stream);
    offsetLastEdit = MH::ReadUIntX(stream);
    offsetPersistDirectory = MH::ReadUIntX(stream);
    docPersistIdRef = MH::ReadUIntX(stream);
    persistIdSeed = MH::ReadUIntX(stream);
    lastView = MH::ReadUShortX(stream);
    unused = MH::ReadUShortX(stream);
    bEncrypted = rh_.recLen >= kEncryptedBody;
    if (bEncrypted)
        encryptSessionPersistIdRef = MH::ReadUIntX(stream);
    return KeepRestOfBody(stream, start);
}

bool UserEditAtom::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    bool ok = MH::WriteUInt(stream, lastSlideIdRef) && MH::WriteUShort(stream, version)
        && MH::WriteByte(stream, minorVersion) && MH::WriteByte(stream, majorVersion)
        && MH::WriteUInt(stream, offsetLastEdit) && MH::WriteUInt(stream, offsetPersistDirectory)
        && MH::WriteUInt(stream, docPersistIdRef) && MH::WriteUInt(stream, persistIdSeed)
        && MH::WriteUShort(stream, static_cast<uint16_t>(lastView)) && MH::WriteUShort(stream, unused);
    if (ok && bEncrypted)
        ok = MH::WriteUInt(stream, encryptSessionPersistIdRef);
    return ok && WriteRestOfBody(stream);
}

uint32_t UserEditAtom::GetLength()
{
    return kHeaderLength + (bEncrypted ? kEncryptedBody : kPlainBody) + static_cast<uint32_t>(GetRestOfBody().size());
}

// --- PersistDirectoryAtom -------------------------------------------------

bool PersistDirectoryEntry::ReadFromStream(BaseBinaryInputStream* stream, uint32_t limit)
{
    if (limit < 4)
        return false;
    uint32_t word = MH::ReadUIntX(stream);
    persistId = word & PPTLimits::kMaxPersistId;
    uint32_t count = word >> 20;
    if (count > (limit - 4) / 4 || count > stream->GetBytesRemaining() / 4)
        return false;
    rgPersistOffset.resize(count);
    for (uint32_t& offset : rgPersistOffset)
        offset = MH::ReadUIntX(stream);
    return true;
}

bool PersistDirectoryEntry::WriteToStream(BaseBinaryOutputStream* stream) const
{
    if (rgPersistOffset.size() > PPTLimits::kMaxOffsetsPerEntry)
        return false;
    uint32_t word = static_cast<uint32_t>(rgPersistOffset.size()) << 20 | (persistId & PPTLimits::kMaxPersistId);
    if (!MH::WriteUInt(stream, word))
        return false;
    for (uint32_t offset : rgPersistOffset) {
        if (!MH::WriteUInt(stream, offset))
            return false;
    }
    return true;
}

bool PersistDirectoryAtom::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    rgPersistDirEntry.clear();
    uint32_t left = rh_.recLen;
    while (left > 0) {
        PersistDirectoryEntry entry;
        if (!entry.ReadFromStream(stream, left))
            return false;
        left -= entry.GetLength();
        rgPersistDirEntry.push_back(std::move(entry));
    }
    return true;
}

bool PersistDirectoryAtom::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    for (const PersistDirectoryEntry& entry : rgPersistDirEntry) {
        if (!entry.WriteToStream(stream))
            return false;
    }
    return true;
}

uint32_t PersistDirectoryAtom::GetLength()
{
    uint32_t total = kHeaderLength;
    for (const PersistDirectoryEntry& entry : rgPersistDirEntry)
        total += entry.GetLength();
    return total;
}

// --- CryptSession10Container ----------------------------------------------

bool CryptSession10Container::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*)
{
    if (rh_.recLen > stream->GetBytesRemaining())
        EngineException::RaiseReadError();
    m_readBody.assign(rh_.recLen, 0);
    if (rh_.recLen)
        stream->ReadDataEx(m_readBody.data(), 0, rh_.recLen, true);
    Ref<MemoryInputStream> body = MemoryInputStream::Create(m_readBody.data(), rh_.recLen);
    return data->ReadFromStream(*body);
}

bool CryptSession10Container::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    if (!m_readBody.empty())
        return MH::WriteData(stream, m_readBody.data(), 0, static_cast<uint32_t>(m_readBody.size()));
    return data->WriteToStream(*stream);
}

uint32_t CryptSession10Container::GetLength()
{
    return kHeaderLength + (m_readBody.empty() ? data->GetLength() : static_cast<uint32_t>(m_readBody.size()));
}

} // namespace kelmo

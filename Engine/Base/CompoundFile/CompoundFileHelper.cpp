#include "Engine/Base/CompoundFile/CompoundFileHelper.h"

#include "Engine/Base/CompoundFile/CompoundFileStreamIO.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/CompoundFile/DirectoryEntry.h"

#include <cstring>

// Records shared by reading and writing; the reading and writing halves are
// CompoundFileHelperRead.cpp and CompoundFileHelperWrite.cpp.

namespace kelmo {

using namespace CompoundFileFormat;
using CompoundFileStreamIO::LoadU16;
using CompoundFileStreamIO::LoadU32;
using CompoundFileStreamIO::StoreU16;
using CompoundFileStreamIO::StoreU32;

bool CompoundFileHelper::s_bOutputMiniFat = true;

namespace {

void EncodeDirectoryEntry(const CStructuredStorageDirectoryEntry& entry, uint8_t* p)
{
    for (size_t i = 0; i < 32; ++i)
        StoreU16(p + 2 * i, static_cast<uint16_t>(entry._ab[i]));
    StoreU16(p + 64, entry._cb);
    p[66] = entry._mse;
    p[67] = entry._bflags;
    StoreU32(p + 68, entry._sidLeftSib);
    StoreU32(p + 72, entry._sidRightSib);
    StoreU32(p + 76, entry._sidChild);
    entry.m_pCLSID.ToBytes(p + 80);
    StoreU32(p + 96, entry._dwUserFlags);
    StoreU32(p + 100, entry.m_pTimeCreated.m_dwLowDateTime);
    StoreU32(p + 104, entry.m_pTimeCreated.m_dwHighDateTime);
    StoreU32(p + 108, entry.m_pTimeModified.m_dwLowDateTime);
    StoreU32(p + 112, entry.m_pTimeModified.m_dwHighDateTime);
    StoreU32(p + 116, entry._sectStart);
    StoreU32(p + 120, entry._ulSize);
    StoreU16(p + 124, entry._dptPropType);
    StoreU16(p + 126, 0);
}

void DecodeDirectoryEntry(const uint8_t* p, CStructuredStorageDirectoryEntry& entry)
{
    for (size_t i = 0; i < 32; ++i)
        entry._ab[i] = static_cast<char16_t>(LoadU16(p + 2 * i));
    entry._cb = LoadU16(p + 64);
    entry._mse = p[66];
    entry._bflags = p[67];
    entry._sidLeftSib = LoadU32(p + 68);
    entry._sidRightSib = LoadU32(p + 72);
    entry._sidChild = LoadU32(p + 76);
    entry.m_pCLSID.FromBytes(p + 80);
    entry._dwUserFlags = LoadU32(p + 96);
    entry.m_pTimeCreated.m_dwLowDateTime = LoadU32(p + 100);
    entry.m_pTimeCreated.m_dwHighDateTime = LoadU32(p + 104);
    entry.m_pTimeModified.m_dwLowDateTime = LoadU32(p + 108);
    entry.m_pTimeModified.m_dwHighDateTime = LoadU32(p + 112);
    entry._sectStart = LoadU32(p + 116);
    entry._ulSize = LoadU32(p + 120);
    entry._dptPropType = LoadU16(p + 124);
}

void EncodeHeader(const CStructuredStorageHeader& header, uint8_t* p)
{
    std::memcpy(p, header._abSig, 8);
    header.m_pCLSID.ToBytes(p + 8);
    StoreU16(p + 24, header._uMinorVersion);
    StoreU16(p + 26, header._uDllVersion);
    StoreU16(p + 28, header._uByteOrder);
    StoreU16(p + 30, header._uSectorShift);
    StoreU16(p + 32, header._uMiniSectorShift);
    StoreU16(p + 34, header._usReserved);
    StoreU32(p + 36, header._ulReserved1);
    StoreU32(p + 40, header._ulReserved2);
    StoreU32(p + 44, header._csectFat);
    StoreU32(p + 48, header._sectDirStart);
    StoreU32(p + 52, header._signature);
    StoreU32(p + 56, header._ulMiniSectorCutoff);
    StoreU32(p + 60, header._sectMiniFatStart);
    StoreU32(p + 64, header._csectMiniFat);
    StoreU32(p + 68, header._sectDifStart);
    StoreU32(p + 72, header._csectDif);
    for (uint32_t i = 0; i < kHeaderFatEntries; ++i)
        StoreU32(p + 76 + 4 * i, header._sectFat[i]);
}

// Decodes everything after the signature.
void DecodeHeader(const uint8_t* p, CStructuredStorageHeader& header)
{
    header.m_pCLSID.FromBytes(p + 8);
    header._uMinorVersion = LoadU16(p + 24);
    header._uDllVersion = LoadU16(p + 26);
    header._uByteOrder = LoadU16(p + 28);
    header._uSectorShift = LoadU16(p + 30);
    header._uMiniSectorShift = LoadU16(p + 32);
    header._usReserved = LoadU16(p + 34);
    header._ulReserved1 = LoadU32(p + 36);
    header._ulReserved2 = LoadU32(p + 40);
    header._csectFat = LoadU32(p + 44);
    header._sectDirStart = LoadU32(p + 48);
    header._signature = LoadU32(p + 52);
    header._ulMiniSectorCutoff = LoadU32(p + 56);
    header._sectMiniFatStart = LoadU32(p + 60);
    header._csectMiniFat = LoadU32(p + 64);
    header._sectDifStart = LoadU32(p + 68);
    header._csectDif = LoadU32(p + 72);
    for (uint32_t i = 0; i < kHeaderFatEntries; ++i)
        header._sectFat[i] = LoadU32(p + 76 + 4 * i);
}

// Entries a directory sector holds for a header's sector shift; 0 for a
// shift that cannot be a sector size.
uint32_t EntriesPerSector(const CStructuredStorageHeader& header)
{
    if (header._uSectorShift >= 32)
        return 0;
    return (uint32_t(1) << header._uSectorShift) / kDirectoryEntrySize;
}

} // namespace

// Records.

bool CompoundFileHelper::CheckSignature(const CStructuredStorageHeader& header, int32_t* flag)
{
    if (std::memcmp(header._abSig, kSignature, 8) == 0) {
        if (flag)
            *flag = 0;
        return true;
    }
    if (std::memcmp(header._abSig, kOldSignature, 8) == 0) {
        if (flag)
            *flag = 1;
        return true;
    }
    return false;
}

bool CompoundFileHelper::HasCompoundFileSignature(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 8)
        return false;
    return std::memcmp(bytes.data(), kSignature, 8) == 0 || std::memcmp(bytes.data(), kOldSignature, 8) == 0;
}

bool CompoundFileHelper::ReadCompoundFileHeader(
    BaseBinaryInputStream& stream, CStructuredStorageHeader& header, ErrorOb*)
{
    uint8_t bytes[kHeaderSize];
    if (!CompoundFileStreamIO::ReadBytes(stream, bytes, 8))
        return false;
    std::memcpy(header._abSig, bytes, 8);
    if (!CheckSignature(header))
        return false;
    if (!CompoundFileStreamIO::ReadBytes(stream, bytes + 8, kHeaderSize - 8))
        return false;
    DecodeHeader(bytes, header);
    return true;
}

bool CompoundFileHelper::WriteCompoundFileHeader(
    BaseBinaryOutputStream& stream, const CStructuredStorageHeader& header, ErrorOb*)
{
    uint8_t bytes[kHeaderSize];
    EncodeHeader(header, bytes);
    return CompoundFileStreamIO::WriteBytes(stream, bytes, kHeaderSize);
}

bool CompoundFileHelper::ReadDirectoryEntry(
    BaseBinaryInputStream& stream, CStructuredStorageDirectoryEntry& entry, ErrorOb*)
{
    uint8_t bytes[kDirectoryEntrySize];
    if (!CompoundFileStreamIO::ReadBytes(stream, bytes, kDirectoryEntrySize))
        return false;
    DecodeDirectoryEntry(bytes, entry);
    return true;
}

bool CompoundFileHelper::WriteDirectoryEntry(
    BaseBinaryOutputStream& stream, const CStructuredStorageDirectoryEntry& entry, ErrorOb*)
{
    uint8_t bytes[kDirectoryEntrySize];
    EncodeDirectoryEntry(entry, bytes);
    return CompoundFileStreamIO::WriteBytes(stream, bytes, kDirectoryEntrySize);
}

bool CompoundFileHelper::ReadTimeT(BaseBinaryInputStream& stream, TIME_T_CLASS& time, ErrorOb*)
{
    return time.ReadFromStream(stream);
}

bool CompoundFileHelper::WriteTimeT(BaseBinaryOutputStream& stream, const TIME_T_CLASS& time, ErrorOb*)
{
    return time.WriteToStream(stream);
}

Ref<String> CompoundFileHelper::newStringWithLMUnicodeBytes(const uint8_t* bytes, uint32_t start, uint32_t byteLength)
{
    std::u16string units;
    if (bytes) {
        const uint8_t* p = bytes + start;
        for (uint32_t i = 0; i < byteLength / 2; ++i) {
            char16_t unit = static_cast<char16_t>(LoadU16(p + 2 * i));
            if (!unit)
                break;
            units.push_back(unit);
        }
    }
    return String::Create(std::move(units));
}

bool CompoundFileHelper::ReadDirectorySector(BaseBinaryInputStream& stream, const CStructuredStorageHeader& header,
    MutableArray& list, uint32_t& sid, ErrorOb* error)
{
    uint32_t count = EntriesPerSector(header);
    for (uint32_t i = 0; i < count; ++i) {
        Ref<DirectoryEntry> entry = DirectoryEntry::Create(sid);
        if (!ReadDirectoryEntry(stream, entry->m_pEntry, error))
            return false;
        ++sid;
        if (entry->m_pEntry._mse != STGTY_INVALID)
            list.Add(entry.get());
    }
    return true;
}

bool CompoundFileHelper::WriteDirectorySector(BaseBinaryOutputStream& stream, const CStructuredStorageHeader& header,
    const Array& list, uint32_t& index, ErrorOb* error)
{
    uint32_t count = EntriesPerSector(header);
    const CStructuredStorageDirectoryEntry empty;
    for (uint32_t i = 0; i < count; ++i) {
        const CStructuredStorageDirectoryEntry* record = &empty;
        if (index < list.Count()) {
            if (DirectoryEntry* entry = list.At<DirectoryEntry>(index))
                record = &entry->m_pEntry;
            ++index;
        }
        if (!WriteDirectoryEntry(stream, *record, error))
            return false;
    }
    return true;
}

} // namespace kelmo

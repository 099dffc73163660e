/*
 * Reads, measures and writes the data-space records, which nest as a map of entries, each with its
 * reference components and a name. Every record handles its fields in stream order, and three
 * templates do the work for the counted lists. Reading passes maxCount down from the map to its
 * entries. A false from any nested record ends the whole read or write, leaving what was done
 * before it in place.
 */
#include "Engine/OfficeBinary/DataSpaceMap.h"

#include "Engine/OfficeBinary/OffCryptoIO.h"

namespace kelmo {

namespace {

// Sums what the records measure now, independent of any stored length field. An item that At gives
// as null adds nothing here, whereas WriteList fails on it.
template <typename Record> uint32_t ListLength(const Array& list)
{
    uint32_t total = 0;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (const Record* record = list.At<Record>(i))
            total += record->GetLength();
    }
    return total;
}

// Reads up to count records, stopping at the first that fails; a count
// above maxCount fails at once, before any record is made.
template <typename Record>
bool ReadList(BaseBinaryInputStream& stream, uint32_t count, uint32_t maxCount, MutableArray& list)
{
    // Emptied before the cap test, so a second read replaces the first and a refused count leaves
    // no old records behind.
    list.RemoveAll();
    if (count > maxCount)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        Ref<Record> record = Record::Create();
        // Records with lists of their own get the same cap.
        bool read;
        // Chosen at compile time: DataSpaceMapEntry takes the cap, DataSpaceReferenceComponent
        // does not. The cap holds for each list, not for the total: with 100, a map may have 100
        // entries of 100 components each.
        if constexpr (requires { record->ReadFromStream(stream, maxCount); })
            read = record->ReadFromStream(stream, maxCount);
        else
            read = record->ReadFromStream(stream);
        // The failed record is not added, so the list can end up shorter than the count field its
        // owner has already stored.
        if (!read)
            return false;
        list.Add(record.get());
    }
    return true;
}

// Writes as many records as the list holds and no count. The owner writes its count field first,
// so code that changes a list must set that field too, or the output cannot be read back.
template <typename Record> bool WriteList(BaseBinaryOutputStream& stream, const Array& list)
{
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const Record* record = list.At<Record>(i);
        if (!record || !record->WriteToStream(stream))
            return false;
    }
    return true;
}

} // namespace

uint32_t DataSpaceVersionInfo::GetLength() const
{
    return FeatureIdentifier->GetLength() + ReaderVersion.GetLength() + UpdaterVersion.GetLength()
        + WriterVersion.GetLength();
}

bool DataSpaceVersionInfo::ReadFromStream(BaseBinaryInputStream& stream)
{
    // The && chain fixes the order of the reads and stops at the first failure. The versions are
    // stored without being compared with anything.
    return FeatureIdentifier->ReadFromStream(stream) && ReaderVersion.ReadFromStream(stream)
        && UpdaterVersion.ReadFromStream(stream) && WriterVersion.ReadFromStream(stream);
}

bool DataSpaceVersionInfo::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return FeatureIdentifier->WriteToStream(stream) && ReaderVersion.WriteToStream(stream)
        && UpdaterVersion.WriteToStream(stream) && WriterVersion.WriteToStream(stream);
}

bool DataSpaceReferenceComponent::ReadFromStream(BaseBinaryInputStream& stream)
{
    // Any value is accepted here and kept for writing back.
    ReferenceComponentType = stream.ReadUInt();
    return ReferenceComponent->ReadFromStream(stream);
}

bool DataSpaceReferenceComponent::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return offcrypto::WriteU32(stream, ReferenceComponentType) && ReferenceComponent->WriteToStream(stream);
}

uint32_t DataSpaceMapEntry::GetLength() const
{
    // The 8 covers Length and ReferenceComponentCount. One component whose name measures 12 and a
    // data space name of 20 give 8 + (4 + 12) + 20 = 44.
    return 8 + ListLength<DataSpaceReferenceComponent>(*ReferenceComponents) + DataSpaceName->GetLength();
}

bool DataSpaceMapEntry::ReadFromStream(BaseBinaryInputStream& stream, uint32_t maxCount)
{
    // Length is kept but bounds nothing: the entry ends where its name ends.
    Length = stream.ReadUInt();
    ReferenceComponentCount = stream.ReadUInt();
    if (!ReadList<DataSpaceReferenceComponent>(stream, ReferenceComponentCount, maxCount, *ReferenceComponents))
        return false;
    return DataSpaceName->ReadFromStream(stream);
}

bool DataSpaceMapEntry::WriteToStream(BaseBinaryOutputStream& stream) const
{
    // A newly created entry writes 0 for both fields until they are set, even if components were
    // added.
    return offcrypto::WriteU32(stream, Length) && offcrypto::WriteU32(stream, ReferenceComponentCount)
        && WriteList<DataSpaceReferenceComponent>(stream, *ReferenceComponents) && DataSpaceName->WriteToStream(stream);
}

uint32_t DataSpaceMap::GetLength() const
{
    return 8 + ListLength<DataSpaceMapEntry>(*MapEntries);
}

bool DataSpaceMap::ReadFromStream(BaseBinaryInputStream& stream, uint32_t maxCount)
{
    HeaderLength = stream.ReadUInt();
    EntryCount = stream.ReadUInt();
    return ReadList<DataSpaceMapEntry>(stream, EntryCount, maxCount, *MapEntries);
}

bool DataSpaceMap::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return offcrypto::WriteU32(stream, HeaderLength) && offcrypto::WriteU32(stream, EntryCount)
        && WriteList<DataSpaceMapEntry>(stream, *MapEntries);
}

uint32_t DataSpaceDefinition::GetLength() const
{
    // Names of 24 and 30 bytes give 8 + 54 = 62.
    return 8 + ListLength<UNICODE_LP_P4>(*TransformReferences);
}

bool DataSpaceDefinition::ReadFromStream(BaseBinaryInputStream& stream, uint32_t maxCount)
{
    HeaderLength = stream.ReadUInt();
    TransformReferenceCount = stream.ReadUInt();
    return ReadList<UNICODE_LP_P4>(stream, TransformReferenceCount, maxCount, *TransformReferences);
}

bool DataSpaceDefinition::WriteToStream(BaseBinaryOutputStream& stream) const
{
    return offcrypto::WriteU32(stream, HeaderLength) && offcrypto::WriteU32(stream, TransformReferenceCount)
        && WriteList<UNICODE_LP_P4>(stream, *TransformReferences);
}

} // namespace kelmo

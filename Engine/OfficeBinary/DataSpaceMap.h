#pragma once

// The data-space structures of an encrypted OOXML package (MS-OFFCRYPTO
// 2.1 and 2.2): which streams a data space covers and which transforms it
// applies. Counts and lengths are written back as they were read, not
// recomputed from the lists. A list reader stops at its first record that
// cannot be read; a record cut short raises Read Error, so a count of 2^32
// in a small stream ends with the stream, not after 2^32 rounds.

#include "Engine/OfficeBinary/UNICODE_LP_P4.h"
#include "Engine/OfficeBinary/Version.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class DataSpaceVersionInfo final : public Object {
public:
    static Ref<DataSpaceVersionInfo> Create() { return adoptRef(new DataSpaceVersionInfo()); }

    uint32_t GetLength() const;
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    Ref<UNICODE_LP_P4> FeatureIdentifier;
    Version ReaderVersion;
    Version UpdaterVersion;
    Version WriterVersion;

private:
    DataSpaceVersionInfo() : FeatureIdentifier(UNICODE_LP_P4::Create()) { }
};

class DataSpaceReferenceComponent final : public Object {
public:
    static Ref<DataSpaceReferenceComponent> Create() { return adoptRef(new DataSpaceReferenceComponent()); }

    uint32_t GetLength() const { return 4 + ReferenceComponent->GetLength(); }
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    uint32_t ReferenceComponentType = 0;
    // The name of a stream or storage.
    Ref<UNICODE_LP_P4> ReferenceComponent;

private:
    DataSpaceReferenceComponent() : ReferenceComponent(UNICODE_LP_P4::Create()) { }
};

class DataSpaceMapEntry final : public Object {
public:
    static Ref<DataSpaceMapEntry> Create() { return adoptRef(new DataSpaceMapEntry()); }

    uint32_t GetLength() const;
    // A list count above maxCount fails before any record of it is made.
    bool ReadFromStream(BaseBinaryInputStream& stream, uint32_t maxCount = UINT32_MAX);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    uint32_t Length = 0;
    uint32_t ReferenceComponentCount = 0;
    // DataSpaceReferenceComponent records.
    Ref<MutableArray> ReferenceComponents;
    Ref<UNICODE_LP_P4> DataSpaceName;

private:
    DataSpaceMapEntry() : ReferenceComponents(MutableArray::Create()), DataSpaceName(UNICODE_LP_P4::Create()) { }
};

class DataSpaceMap final : public Object {
public:
    static Ref<DataSpaceMap> Create() { return adoptRef(new DataSpaceMap()); }

    uint32_t GetLength() const;
    // A list count above maxCount fails before any record of it is made.
    bool ReadFromStream(BaseBinaryInputStream& stream, uint32_t maxCount = UINT32_MAX);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    uint32_t HeaderLength = 0;
    uint32_t EntryCount = 0;
    // DataSpaceMapEntry records.
    Ref<MutableArray> MapEntries;

private:
    DataSpaceMap() : MapEntries(MutableArray::Create()) { }
};

class DataSpaceDefinition final : public Object {
public:
    static Ref<DataSpaceDefinition> Create() { return adoptRef(new DataSpaceDefinition()); }

    uint32_t GetLength() const;
    // A list count above maxCount fails before any record of it is made.
    bool ReadFromStream(BaseBinaryInputStream& stream, uint32_t maxCount = UINT32_MAX);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    uint32_t HeaderLength = 0;
    uint32_t TransformReferenceCount = 0;
    // UNICODE_LP_P4 names.
    Ref<MutableArray> TransformReferences;

private:
    DataSpaceDefinition() : TransformReferences(MutableArray::Create()) { }
};

} // namespace kelmo

#pragma once

// The picture store of a drawing group (0xF001): one entry per picture,
// the pib of a shape being its 1-based position. An entry is normally an
// FBSE (0xF007) describing a picture held inline as an embedded BLIP or in
// a delay stream at foDelay; it may also be a bare BLIP (0xF018-0xF117).
// Pictures are read, kept and written; never decoded here.

#include "Engine/OfficeBinary/OfficeArtBase.h"
#include "Engine/OfficeBinary/OfficeArtSmallRecords.h"

#include <array>
#include <optional>

namespace kelmo {

// An opaque 16-byte picture identifier.
struct MD4 {
    std::array<uint8_t, 16> data {};
    static uint32_t GetLength() { return 16; }
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    bool Match(const MD4& other) const { return data == other.data; }
};

// The 34-byte header of a metafile BLIP. The filter byte is not kept and is
// always written 0xFE.
struct OfficeArtMetafileHeader {
    static constexpr uint32_t kLength = 34;
    uint32_t cbSize = 0; // uncompressed size
    RECT_ rcBounds;
    POINT_ ptSize; // EMU
    uint32_t cbSave = 0; // stored size
    uint8_t compression = 0; // 0 deflate, 0xFE none

    static uint32_t GetLength() { return kLength; }
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool Match(const OfficeArtMetafileHeader&) const { return true; }
};

class OfficeArtFBSE;

// A BLIP record: rgbUid1, rgbUid2 when the kind's two-UID instance is set,
// a tag byte and a metafile header where the kind has them, then the
// picture bytes as stored to the end of the record. The generic class
// stands for kinds not known here.
class OfficeArtBlip : public OfficeArtBase {
public:
    static constexpr uint16_t kFirstType = 0xF018;
    static constexpr uint16_t kLastType = 0xF117;

    static Ref<OfficeArtBlip> Create() { return adoptRef(new OfficeArtBlip()); }
    // The class of an embedded BLIP of that type (none for types not known
    // here).
    static RefPtr<OfficeArtBlip> CreateForType(uint16_t recType);

    virtual bool UsesUid2() const { return false; }
    // The fixed fields the kind reads before its bytes.
    uint32_t GetFixedLength() const;
    // Fails, reading no bytes, when recLen is shorter than the fixed fields.
    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    const char* GetClassName() const override { return "OfficeArtBlip"; }
    void DescribeFields(std::string& out) const override;
    virtual const char* GetKindName() const { return "generic"; }
    uint32_t GetDataLength() const { return m_pData ? static_cast<uint32_t>(m_pData->Length()) : 0; }

    MD4 rgbUid1;
    std::optional<MD4> rgbUid2;
    uint8_t tag = 0xFF;
    std::optional<OfficeArtMetafileHeader> metafileHeader;
    RefPtr<Data> m_pData;
    bool m_bUseTag = true;
    bool m_bUseMetaFileHeader = false;
    // The entry the picture belongs to (a back-reference); set by the
    // registry and writers, not by reading.
    OfficeArtFBSE* m_pOfficeArtFBSE = nullptr;

protected:
    OfficeArtBlip() = default;
    // A kind: its type, default instance, second-UID instances and fields.
    OfficeArtBlip(uint16_t recType, uint16_t instance, bool useTag, bool useMetafileHeader)
        : OfficeArtBase(0, instance, recType)
    {
        m_bUseTag = useTag;
        m_bUseMetaFileHeader = useMetafileHeader;
    }
};

// One kind per class: type, instance when made, the instance(s) that add a
// second UID, tag byte, metafile header.
template <uint16_t Type, uint16_t Instance, uint16_t Uid2, uint16_t Uid2b, bool Tag, bool Metafile>
class OfficeArtBlipKind final : public OfficeArtBlip {
public:
    static Ref<OfficeArtBlipKind> Create() { return adoptRef(new OfficeArtBlipKind()); }
    bool UsesUid2() const override { return rh.recInstance == Uid2 || (Uid2b && rh.recInstance == Uid2b); }
    const char* GetClassName() const override;
    const char* GetKindName() const override;

private:
    OfficeArtBlipKind() : OfficeArtBlip(Type, Instance, Tag, Metafile) { }
};

using OfficeArtBlipEMF = OfficeArtBlipKind<0xF01A, 0x3D4, 0x3D5, 0, false, true>;
using OfficeArtBlipWMF = OfficeArtBlipKind<0xF01B, 0x216, 0x217, 0, false, true>;
using OfficeArtBlipPICT = OfficeArtBlipKind<0xF01C, 0x542, 0x543, 0, true, false>;
using OfficeArtBlipJPEG = OfficeArtBlipKind<0xF01D, 0x46A, 0x46B, 0x6E3, true, false>;
using OfficeArtBlipPNG = OfficeArtBlipKind<0xF01E, 0x6E0, 0x6E1, 0, true, false>;
using OfficeArtBlipDIB = OfficeArtBlipKind<0xF01F, 0x7A8, 0x7A9, 0, true, false>;
using OfficeArtBlipTIFF = OfficeArtBlipKind<0xF029, 0x6E4, 0x6E5, 0, true, false>;

// A picture entry (0xF007): 36 fixed bytes, a name that is not kept (cbName
// written 0), and an optional embedded BLIP.
class OfficeArtFBSE final : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF007;
    static constexpr uint32_t kFixedLength = 36;
    // BLIP types of btWin32 and btMacOS.
    enum : uint8_t {
        kError = 0,
        kEMF = 2,
        kWMF = 3,
        kPICT = 4,
        kJPEG = 5,
        kPNG = 6,
        kDIB = 7,
        kTIFF = 17,
        kCMYKJPEG = 18
    };

    static Ref<OfficeArtFBSE> Create(uint16_t blipType = 0) { return adoptRef(new OfficeArtFBSE(blipType)); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase& other) const override;
    const char* GetClassName() const override { return "OfficeArtFBSE"; }
    void DescribeFields(std::string& out) const override;
    void CollectChildren(std::vector<const OfficeArtBase*>& children) const override
    {
        if (embeddedBlip)
            children.push_back(embeddedBlip.get());
    }

    uint32_t btWin32 = 0;
    uint32_t btMacOS = 0;
    MD4 rgbUid;
    uint16_t tag = 0;
    uint32_t size = 0; // the BLIP record's full length
    uint32_t cRef = 0;
    uint32_t foDelay = 0; // 0xFFFFFFFF: none
    // The name's length as read; the name is skipped and never written.
    uint8_t m_cbNameRead = 0;
    // The unused bytes around cbName, written back as read (some writers
    // leave values there), 0 for a new entry.
    uint8_t unused1 = 0;
    uint8_t unused2 = 0;
    uint8_t unused3 = 0;
    RefPtr<OfficeArtBlip> embeddedBlip;

private:
    explicit OfficeArtFBSE(uint16_t blipType) : OfficeArtBase(2, blipType, kRecordType)
    {
        btWin32 = btMacOS = blipType;
    }
};

// A store entry: an FBSE, a bare BLIP, or nothing for other types (whose
// read then fails).
class OfficeArtBStoreContainerFileBlock final : public OfficeArtVariableTypeRecord {
public:
    static Ref<OfficeArtBStoreContainerFileBlock> Create() { return adoptRef(new OfficeArtBStoreContainerFileBlock()); }
    void SetupContainedObject() override;
    const char* GetClassName() const override { return "OfficeArtBStoreContainerFileBlock"; }
    // The FBSE held, or null when the entry holds a bare BLIP or nothing:
    // the one way to take an entry as an FBSE.
    OfficeArtFBSE* GetFBSE() const { return dynamic_cast<OfficeArtFBSE*>(m_pContainedObject_.get()); }

private:
    OfficeArtBStoreContainerFileBlock() = default;
};

// The store: recInstance is the entry count, which the document layers keep
// (the store does not recount it).
class OfficeArtBStoreContainer final : public OfficeArtBase {
public:
    static constexpr uint16_t kRecordType = 0xF001;
    static Ref<OfficeArtBStoreContainer> Create() { return adoptRef(new OfficeArtBStoreContainer()); }

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    bool Match(const OfficeArtBase& other) const override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    const char* GetClassName() const override { return "OfficeArtBStoreContainer"; }
    void CollectChildren(std::vector<const OfficeArtBase*>& children) const override;
    // Where the next BLIP goes in the delay stream: the sizes of the FBSEs
    // whose instance is not 0.
    uint32_t GetNextOffset() const;
    // The FBSE of a 1-based pib, or null (out of range, or not an FBSE).
    OfficeArtFBSE* GetFBSE(uint32_t pib) const;

    std::vector<Ref<OfficeArtBStoreContainerFileBlock>> rgfb;

private:
    OfficeArtBStoreContainer() : OfficeArtBase(0xF, 0, kRecordType) { }
};

// Never read or written; the delay stream is read through FBSE offsets.
class OfficeArtBStoreDelay final : public OfficeArtBase {
public:
    static Ref<OfficeArtBStoreDelay> Create() { return adoptRef(new OfficeArtBStoreDelay()); }
    const char* GetClassName() const override { return "OfficeArtBStoreDelay"; }

private:
    OfficeArtBStoreDelay() = default;
};

} // namespace kelmo

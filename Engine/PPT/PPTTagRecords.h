#pragma once

// Programmable tags, opaque data blobs, the metafile blob of OLE objects,
// the routing slip, the envelope atoms and the smart tag store. None feeds
// the model; each is read so that a saved file keeps it.

#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PPTStringRecords.h"
#include "Engine/PPT/PrintableString.h"

#include <string>
#include <vector>

namespace kelmo {

// The format version a binary tag's name names: 9, 10, 11 or 12 for
// "___PPT9" to "___PPT12", compared code unit by code unit (so case
// matters), else 0. Document, slide and shape tags all go by it.
inline int PPTBinaryTagVersion(const std::u16string& name)
{
    if (name == u"___PPT9")
        return 9;
    if (name == u"___PPT10")
        return 10;
    if (name == u"___PPT11")
        return 11;
    return name == u"___PPT12" ? 12 : 0;
}

// A string tag: its name, and a value when the body holds more.
class ProgStringTagContainer final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x1389;
    static Ref<ProgStringTagContainer> Create() { return adoptRef(new ProgStringTagContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    const char* GetClassName() const override { return "ProgStringTagContainer"; }
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override;

    Ref<TagNameAtom> tagNameAtom = TagNameAtom::Create();
    RefPtr<TagValueAtom> tagValueAtom;

private:
    ProgStringTagContainer() : PPTRecordBase(0xF, 0, kRecType) { }
};

#define KELMO_PPT_DATA_BLOB(Name, Type)                                                                                \
    class Name final : public PPTBlobRecordBase {                                                                      \
    public:                                                                                                            \
        static constexpr uint16_t kRecType = Type;                                                                     \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : PPTBlobRecordBase(0, 0, Type) { }                                                                     \
    };

KELMO_PPT_DATA_BLOB(BinaryTagDataBlob, 0x138B)
KELMO_PPT_DATA_BLOB(FontEmbedDataBlob, 0x0FB8)
KELMO_PPT_DATA_BLOB(SoundDataBlob, 0x07E7)

#undef KELMO_PPT_DATA_BLOB

// A binary tag whose name the program does not know: two sibling records,
// the name atom and the data blob, kept as a pair. Its header is the name
// atom's, whose recLen covers the name alone.
class UnknownBinaryTag final : public MSOfficeRecordBase {
public:
    static Ref<UnknownBinaryTag> Create() { return adoptRef(new UnknownBinaryTag()); }

    OfficeBinaryRecordHeaderBase* GetHeader() override { return tagNameAtom->GetHeader(); }
    void SetupHeader(const OfficeBinaryRecordHeaderBase& header) override { tagNameAtom->SetupHeader(header); }
    void SetupRecordHeader(uint8_t recVer, uint16_t recInstance, uint16_t recType) override
    {
        tagNameAtom->SetupRecordHeader(recVer, recInstance, recType);
    }
    bool ReadHeader(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        return tagNameAtom->ReadHeader(stream, helper);
    }
    // The name's body, then the data blob whole.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteToStream(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteHeader(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        return tagNameAtom->WriteHeader(stream, helper);
    }
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override { return tagNameAtom->GetLength() + tagData->GetLength(); }
    uint32_t CalculateBodyLength() { return tagNameAtom->GetLength() - 8; }

    Ref<TagNameAtom> tagNameAtom = TagNameAtom::Create();
    Ref<BinaryTagDataBlob> tagData = BinaryTagDataBlob::Create();

private:
    UnknownBinaryTag() = default;
};

class MetafileBlob final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0FC1;
    static Ref<MetafileBlob> Create() { return adoptRef(new MetafileBlob()); }
    const char* GetClassName() const override { return "MetafileBlob"; }

    int16_t mm = 0;
    int16_t xExt = 0;
    int16_t yExt = 0;
    // The metafile's bytes are the rest of the body.
    std::span<const uint8_t> GetMetafileData() const noexcept { return GetRestOfBody(); }

private:
    MetafileBlob() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 6; }
};

// stringType, stringLength, then stringLength + 1 bytes.
class DocRoutingSlipString final {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // A new string writes its one byte, a 0.
    uint32_t GetLength() const { return 4 + (stringValue.GetLength() ? stringValue.GetLength() : 1); }
    static constexpr uint32_t kShortest = 5;

    uint16_t stringType = 0;
    // Held wide: 0xFFFF + 1 must not wrap.
    uint32_t GetStringLength() const { return stringValue.GetLength() ? stringValue.GetLength() - 1 : 0; }
    PrintableAnsiString stringValue;
};

// The routing slip. The bytes after the message string (recLen + 8 -
// length of them) are kept and written back; a length past the record
// fails the read.
class DocRoutingSlipAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0406;
    static Ref<DocRoutingSlipAtom> Create() { return adoptRef(new DocRoutingSlipAtom()); }
    const char* GetClassName() const override { return "DocRoutingSlipAtom"; }

    uint32_t length = 0;
    uint32_t recipientCount = 0;
    uint32_t currentRecipient = 0;
    bool fOneAfterAnother = false;
    bool fReturnWhenDone = false;
    bool fTrackStatus = false;
    bool reserved1 = false;
    bool fDocumentRouted = false;
    bool fCycleCompleted = false;
    // The unused words and the flags' other bits, as read.
    uint32_t unused1 = 0;
    uint32_t reservedFlags = 0;
    uint32_t unused2 = 0;
    DocRoutingSlipString originatorString;
    std::vector<DocRoutingSlipString> rgRecipientRoutingSlipStrings;
    DocRoutingSlipString subjectString;
    DocRoutingSlipString messageString;

private:
    DocRoutingSlipAtom() : ClosedLayoutRecordBase(1, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override;
};

class EnvelopeFlags9Atom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x1784;
    static Ref<EnvelopeFlags9Atom> Create() { return adoptRef(new EnvelopeFlags9Atom()); }
    const char* GetClassName() const override { return "EnvelopeFlags9Atom"; }
    bool fHasEnvelope = false;
    bool fEnvelopeVisible = false;
    bool fEnvelopeDirty = false;
    uint32_t reservedFlags = 0;

private:
    EnvelopeFlags9Atom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4; }
};

// The envelope structure reads nothing here: the body is kept whole.
class EnvelopeData9Atom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x1785;
    static Ref<EnvelopeData9Atom> Create() { return adoptRef(new EnvelopeData9Atom()); }
    const char* GetClassName() const override { return "EnvelopeData9Atom"; }

private:
    EnvelopeData9Atom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
};

// cBags, then the property bag store and bags, which read nothing here:
// everything after cBags is kept as read.
class SmartTagStore11Container final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x36B3;
    static Ref<SmartTagStore11Container> Create() { return adoptRef(new SmartTagStore11Container()); }
    const char* GetClassName() const override { return "SmartTagStore11Container"; }
    uint32_t cBags = 0;

private:
    SmartTagStore11Container() : ClosedLayoutRecordBase(0xF, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4; }
};

} // namespace kelmo

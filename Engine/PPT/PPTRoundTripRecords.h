/*
 * Defines record classes that carry a newer producer's data through a read and a write. Three
 * patterns cover nearly all of them: opaque blobs, atoms of one u32 and atoms of one byte, where a
 * shared base does the stream work and the concrete class supplies the record type and the field.
 * Objects come from Create with a default header and zeroed or empty contents; reading fills them.
 * For the atoms of closed layout, GetFieldsLength must equal what ReadFields consumes and
 * WriteFields emits, since the record's length is computed from it. No class here overrides
 * WritesAsRead, so a caller that needs the read bytes back has to compare a write.
 */
#pragma once

// The round-trip records a newer producer writes beside the classic ones:
// themes, colour maps, layouts, table styles, animations, and the ids that
// tie slides, masters and shapes to their layouts. Most are kept as bytes;
// a few carry ids or flags the program reads or sets. Unused bytes and
// undefined bits are written as 0.

#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PPTStringRecords.h"
#include "Engine/PPT/PPTStructures.h"

namespace kelmo {

// Makes a final class whose body PPTBlobRecordBase reads, writes and compares. The private
// constructor leaves Create as the way to make one, so each object starts out owned by a Ref.
#define KELMO_PPT_ROUND_TRIP_BLOB(Name, Type)                                                                          \
    class Name final : public PPTBlobRecordBase {                                                                      \
    public:                                                                                                            \
        static constexpr uint16_t kRecType = Type;                                                                     \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : PPTBlobRecordBase(0, 0, Type) { }                                                                     \
    };

// These differ only in name and record type. Their contents are not parsed here, so code that
// wants a value from inside must work on GetData itself.
KELMO_PPT_ROUND_TRIP_BLOB(RoundTripThemeAtom, 0x040E)
KELMO_PPT_ROUND_TRIP_BLOB(RoundTripColorMappingAtom, 0x040F)
// A slide layout; its recInstance is the layout's instance id.
KELMO_PPT_ROUND_TRIP_BLOB(RoundTripContentMasterInfo12Atom, 0x041E)
KELMO_PPT_ROUND_TRIP_BLOB(RoundTripOArtTextStyles12Atom, 0x0423)
KELMO_PPT_ROUND_TRIP_BLOB(RoundTripNotesMasterTextStyles12Atom, 0x0427)
KELMO_PPT_ROUND_TRIP_BLOB(RoundTripCustomTableStyles12Atom, 0x0428)
KELMO_PPT_ROUND_TRIP_BLOB(RoundTripAnimationAtom, 0x2B0B)

#undef KELMO_PPT_ROUND_TRIP_BLOB

// An atom whose body is one u32 (value); bCompared says whether Match
// looks at it.
class RoundTripU32AtomBase : public ClosedLayoutRecordBase {
public:
    // With bCompared false the value is ignored, so two atoms holding 5 and 9 still match when
    // their headers do.
    bool Match(const PPTRecordBase* other) const override;

protected:
    // The header starts as version 0, instance 0 and the given type; a subclass fixes the type and
    // the comparison rule once, for all its objects.
    RoundTripU32AtomBase(uint16_t type, bool compared) : ClosedLayoutRecordBase(0, 0, type), m_bCompared(compared) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    // Only the u32. Kept extra bytes are added by the base class's GetLength: a body of 6 bytes
    // gives 8 + 4 + 2 = 14.
    uint32_t GetFieldsLength() override { return 4; }
    // The pair lets the base reach a field that each subclass declares under its own name. The
    // reference form is for reading into the field, the const form for comparing; both must name
    // the same field.
    virtual uint32_t& Value() = 0;
    virtual uint32_t Value() const = 0;

private:
    // Set at construction and not changed afterwards. Match consults the flag of the record it is
    // called on, not that of the other one.
    bool m_bCompared;
};

// Field becomes a public member under the name given, and both Value overloads are bound to it.
// Compared is passed on to the base as its matching rule.
#define KELMO_PPT_ROUND_TRIP_U32(Name, Type, Field, Compared)                                                          \
    class Name final : public RoundTripU32AtomBase {                                                                   \
    public:                                                                                                            \
        static constexpr uint16_t kRecType = Type;                                                                     \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
        uint32_t Field = 0;                                                                                            \
                                                                                                                       \
    private:                                                                                                           \
        Name() : RoundTripU32AtomBase(Type, Compared) { }                                                              \
        uint32_t& Value() override { return Field; }                                                                   \
        uint32_t Value() const override { return Field; }                                                              \
    };

// The last argument is the choice to make with care: true for the original master id and the shape
// id, whose values must agree in Match, false for the composite master id and the animation
// checksum, whose values may differ.
KELMO_PPT_ROUND_TRIP_U32(RoundTripOriginalMainMasterId12Atom, 0x041C, mainMasterId, true)
KELMO_PPT_ROUND_TRIP_U32(RoundTripCompositeMasterId12Atom, 0x041D, compositeMasterId, false)
KELMO_PPT_ROUND_TRIP_U32(RoundTripShapeId12Atom, 0x041F, shapeId, true)
KELMO_PPT_ROUND_TRIP_U32(RoundTripAnimationHashAtom, 0x2B0D, animationChecksum, false)

#undef KELMO_PPT_ROUND_TRIP_U32

// An atom whose body is one byte.
class RoundTripByteAtomBase : public ClosedLayoutRecordBase {
protected:
    explicit RoundTripByteAtomBase(uint16_t type) : ClosedLayoutRecordBase(0, 0, type) { }
    // Reads one byte and hands it to SetByte. Match is not overridden at this level, so a subclass
    // that does not override it compares headers only and ignores the byte.
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 1; }
    // SetByte and GetByte must undo each other for every value from 0 to 255, or a record that was
    // only read and written would change its byte.
    virtual void SetByte(uint8_t value) = 0;
    virtual uint8_t GetByte() const = 0;
};

class RoundTripHFPlaceholder12Atom final : public RoundTripByteAtomBase {
public:
    static constexpr uint16_t kRecType = 0x0420;
    static Ref<RoundTripHFPlaceholder12Atom> Create() { return adoptRef(new RoundTripHFPlaceholder12Atom()); }
    const char* GetClassName() const override { return "RoundTripHFPlaceholder12Atom"; }
    // The shape the slide traverser is making takes the type of the
    // header or footer placeholder; traverser is the OfficeArt traverser
    // under it.
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    // One byte in the file.
    int32_t placeholderId = 0;

private:
    RoundTripHFPlaceholder12Atom() : RoundTripByteAtomBase(kRecType) { }
    // The byte is unsigned, so a read gives 0 to 255 and never a negative id.
    void SetByte(uint8_t value) override { placeholderId = value; }
    // Only the low 8 bits reach the file: an id set to 300 would be written as 44, so callers must
    // stay within 0 to 255.
    uint8_t GetByte() const override { return static_cast<uint8_t>(placeholderId); }
};

class RoundTripNewPlaceholderId12Atom final : public RoundTripByteAtomBase {
public:
    static constexpr uint16_t kRecType = 0x0BDD;
    static Ref<RoundTripNewPlaceholderId12Atom> Create() { return adoptRef(new RoundTripNewPlaceholderId12Atom()); }
    const char* GetClassName() const override { return "RoundTripNewPlaceholderId12Atom"; }
    int32_t newPlaceholderId = 0;

private:
    RoundTripNewPlaceholderId12Atom() : RoundTripByteAtomBase(kRecType) { }
    // Widened without a sign, as for the header and footer placeholder; the same range holds for
    // ids set by a caller.
    void SetByte(uint8_t value) override { newPlaceholderId = value; }
    uint8_t GetByte() const override { return static_cast<uint8_t>(newPlaceholderId); }
};

class RoundTripHeaderFooterDefaults12Atom final : public RoundTripByteAtomBase {
public:
    static constexpr uint16_t kRecType = 0x0424;
    static Ref<RoundTripHeaderFooterDefaults12Atom> Create()
    {
        return adoptRef(new RoundTripHeaderFooterDefaults12Atom());
    }
    const char* GetClassName() const override { return "RoundTripHeaderFooterDefaults12Atom"; }
    bool fIncludeDate = false;
    bool fIncludeFooter = false;
    bool fIncludeHeader = false;
    bool fIncludeSlideNumber = false;
    // Bits 4-7 as read.
    uint8_t reservedBits = 0;

private:
    RoundTripHeaderFooterDefaults12Atom() : RoundTripByteAtomBase(kRecType) { }
    // Splits the byte into four flags and the untouched upper half. For 0xA5 the date and header
    // flags are set, footer and slide number are clear, and reservedBits is 0xA0.
    void SetByte(uint8_t value) override
    {
        fIncludeDate = value & 1;
        fIncludeFooter = value & 2;
        fIncludeHeader = value & 4;
        fIncludeSlideNumber = value & 8;
        // The upper bits keep their place in the byte and are not shifted down, so GetByte can OR
        // them back as they are.
        reservedBits = value & ~0x0F;
    }
    uint8_t GetByte() const override
    {
        // reservedBits is public, so its low half is masked off again: a stray bit there cannot
        // switch a flag on. The shifts bind tighter than the ORs, and each bool counts as 0 or 1;
        // 0xA0 with date and header gives 0xA0 | 1 | 4 = 0xA5.
        return static_cast<uint8_t>((reservedBits & ~0x0F) | fIncludeDate | fIncludeFooter << 1 | fIncludeHeader << 2
            | fIncludeSlideNumber << 3);
    }
};

class RoundTripDocFlags12Atom final : public RoundTripByteAtomBase {
public:
    static constexpr uint16_t kRecType = 0x0425;
    static Ref<RoundTripDocFlags12Atom> Create() { return adoptRef(new RoundTripDocFlags12Atom()); }
    // Overridden because the byte base would compare the header alone, and the flag has to count
    // too.
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "RoundTripDocFlags12Atom"; }
    bool fCompressPicturesOnSave = false;
    uint8_t reservedBits = 0;

private:
    RoundTripDocFlags12Atom() : RoundTripByteAtomBase(kRecType) { }
    // Bit 0 is the flag and the other seven are carried along: 0x81 gives true and reservedBits
    // 0x80, which GetByte joins to 0x81 again.
    void SetByte(uint8_t value) override
    {
        fCompressPicturesOnSave = value & 1;
        reservedBits = value & ~1;
    }
    uint8_t GetByte() const override
    {
        // Bit 0 comes from the flag alone, whatever a caller has stored in bit 0 of reservedBits.
        return static_cast<uint8_t>((reservedBits & ~1) | (fCompressPicturesOnSave ? 1 : 0));
    }
};

class RoundTripContentMasterId12Atom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0422;
    static Ref<RoundTripContentMasterId12Atom> Create() { return adoptRef(new RoundTripContentMasterId12Atom()); }
    // Compares both ids; unused is carried through a write but does not affect the result.
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "RoundTripContentMasterId12Atom"; }
    uint32_t mainMasterId = 0;
    uint16_t contentMasterInstanceId = 0;
    // Kept as read.
    uint16_t unused = 0;

private:
    RoundTripContentMasterId12Atom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    // 4 bytes of master id, 2 of instance id and 2 unused. The unused pair must be counted because
    // it is written.
    uint32_t GetFieldsLength() override { return 8; }
};

// Two checksums; the bytes after them are the kept rest of the body.
class RoundTripShapeCheckSumForCustomLayouts12Atom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0426;
    static Ref<RoundTripShapeCheckSumForCustomLayouts12Atom> Create()
    {
        return adoptRef(new RoundTripShapeCheckSumForCustomLayouts12Atom());
    }
    const char* GetClassName() const override { return "RoundTripShapeCheckSumForCustomLayouts12Atom"; }
    uint32_t shapeCheckSum = 0;
    uint32_t textCheckSum = 0;

private:
    RoundTripShapeCheckSumForCustomLayouts12Atom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    // The two checksums only. It is also the least recLen that ReadFields accepts.
    uint32_t GetFieldsLength() override { return 8; }
};

class SlideSyncInfoAtom12 final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x3715;
    static Ref<SlideSyncInfoAtom12> Create() { return adoptRef(new SlideSyncInfoAtom12()); }
    const char* GetClassName() const override { return "SlideSyncInfoAtom12"; }
    DateTimeStruct dateTimeModified;
    DateTimeStruct dateTimeInserted;

private:
    SlideSyncInfoAtom12() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    // Both times have the same fixed size, so the length does not depend on their values.
    uint32_t GetFieldsLength() override { return 2 * DateTimeStruct::GetLength(); }
};

// Derives from PPTRecordBase and not from the closed-layout base because its body is a run of
// records, each with its own header. Bytes beyond the three known children are therefore kept as
// unknown records, not as a raw tail.
class RoundTripSlideSyncInfo12Container final : public PPTRecordBase {
public:
    static constexpr uint16_t kRecType = 0x3714;
    static Ref<RoundTripSlideSyncInfo12Container> Create() { return adoptRef(new RoundTripSlideSyncInfo12Container()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    uint32_t GetLength() override;
    const char* GetClassName() const override { return "RoundTripSlideSyncInfo12Container"; }
    // The pointers added are borrowed from this container and are valid only while it keeps these
    // children.
    void CollectChildren(std::vector<const PPTRecordBase*>& children) const override;

    // The three children exist from construction and a Ref is never null, so writing and measuring
    // use them without a check. A container made by Create writes all three, with their default
    // contents.
    Ref<ServerIdAtom> serverId = ServerIdAtom::Create();
    Ref<SlideLibUrlAtom> slideLibUrl = SlideLibUrlAtom::Create();
    Ref<SlideSyncInfoAtom12> slideSyncInfoAtom12 = SlideSyncInfoAtom12::Create();

private:
    // Version 0xF is how the format marks a record that contains other records; the atoms above
    // use 0.
    RoundTripSlideSyncInfo12Container() : PPTRecordBase(0xF, 0, kRecType) { }
};

} // namespace kelmo

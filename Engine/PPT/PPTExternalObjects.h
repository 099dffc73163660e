#pragma once

// The presentation's external objects: the list (0x0409) with its entries
// (embedded and linked OLE objects, controls, movies, sounds, hyperlinks),
// the extra hyperlink information of the version 9 document tag, and the
// storage records (0x1011) that hold an object's, a control's or the VBA
// project's bytes, kept exactly as read (compressed ones are never
// inflated here). None feeds the model; each is written back unchanged.

#include "Engine/PPT/PPTGrammarRecords.h"
#include "Engine/PPT/PPTStringRecords.h"
#include "Engine/PPT/PPTTagRecords.h"

namespace kelmo {

// --- Atoms ----------------------------------------------------------------

// exObjId; flags: bit 0 fLoop, 1 fRewind, 2 fNarration.
KELMO_PPT_LAYOUT_ATOM(ExMediaAtom, 0, 0, 0x1004, { "exObjId", 4, 0xFFFFFFFF, false, 0 }, { "flags", 2, 0x7, false, 0 },
    { nullptr, 2, 0, false, 0 })
// start and end, track/minute/second/frame each.
KELMO_PPT_LAYOUT_ATOM(ExCDAudioAtom, 0, 0, 0x1012, { "startTrack", 1, 0xFF, false, 0 },
    { "startMinute", 1, 0xFF, false, 0 }, { "startSecond", 1, 0xFF, false, 0 }, { "startFrame", 1, 0xFF, false, 0 },
    { "endTrack", 1, 0xFF, false, 0 }, { "endMinute", 1, 0xFF, false, 0 }, { "endSecond", 1, 0xFF, false, 0 },
    { "endFrame", 1, 0xFF, false, 0 })
KELMO_PPT_LAYOUT_ATOM(ExWAVAudioEmbeddedAtom, 1, 1, 0x1013, { "soundIdRef", 4, 0xFFFFFFFF, false, 0 },
    { "soundLength", 4, 0xFFFFFFFF, true, 0 })
KELMO_PPT_LAYOUT_ATOM(ExHyperlinkAtom, 0, 0, 0x0FD3, { "exHyperlinkId", 4, 0xFFFFFFFF, false, 0 })
KELMO_PPT_LAYOUT_ATOM(ExHyperlinkRefAtom, 0, 0, 0x0FD3, { "exHyperlinkIdRef", 4, 0xFFFFFFFF, false, 0 })
// Bit 0 fInsertHyperlinkDialog, 1 fLocationIsNamedShow, 2 fNamedShowReturnToSlide.
KELMO_PPT_LAYOUT_ATOM(ExHyperlinkFlagsAtom, 0, 0, 0x1018, { "flags", 4, 0x7, false, 0 })
KELMO_PPT_LAYOUT_ATOM(ExObjListAtom, 0, 0, 0x040A, { "exObjIdSeed", 4, 0xFFFFFFFF, true, 0 })
KELMO_PPT_LAYOUT_ATOM(ExOleEmbedAtom, 0, 0, 0x0FCD, { "exColorFollow", 4, 0xFFFFFFFF, true, 0 },
    { "fCantLockServer", 1, 0xFF, false, 0 }, { "fNoSizeToServer", 1, 0xFF, false, 0 },
    { "fIsTable", 1, 0xFF, false, 0 }, { nullptr, 1, 0, false, 0 })
KELMO_PPT_LAYOUT_ATOM(ExOleLinkAtom, 0, 0, 0x0FD1, { "slideIdRef", 4, 0xFFFFFFFF, false, 0 },
    { "oleUpdateMode", 4, 0xFFFFFFFF, true, 1 }, { nullptr, 4, 0, false, 0 })
KELMO_PPT_LAYOUT_ATOM(ExControlAtom, 0, 0, 0x0FFB, { "slideIdRef", 4, 0xFFFFFFFF, false, 0 })
// persistIdRef names the object's storage record.
KELMO_PPT_LAYOUT_ATOM(ExOleObjAtom, 1, 0, 0x0FC3, { "drawAspect", 4, 0xFFFFFFFF, true, 1 },
    { "type", 4, 0xFFFFFFFF, true, 0 }, { "exObjId", 4, 0xFFFFFFFF, false, 0 }, { "subType", 4, 0xFFFFFFFF, true, 0 },
    { "persistIdRef", 4, 0xFFFFFFFF, false, 0 }, { nullptr, 4, 0, false, 0 })

// A media file's path: recLen / 2 code units.
class UncOrLocalPathAtom final : public UnicodeStringRecordBase {
public:
    static Ref<UncOrLocalPathAtom> Create() { return adoptRef(new UncOrLocalPathAtom()); }
    const char* GetClassName() const override { return "UncOrLocalPathAtom"; }

private:
    UncOrLocalPathAtom() : UnicodeStringRecordBase(0, 0) { }
};

#define KELMO_PPT_EXOBJ_STRING(Name, Base, Instance)                                                                   \
    class Name final : public Base {                                                                                   \
    public:                                                                                                            \
        static constexpr uint16_t kRecInstance = Instance;                                                             \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : Base(0, Instance) { }                                                                                 \
    };

KELMO_PPT_EXOBJ_STRING(FriendlyNameAtom, UnicodeStringRecordBase, 0)
KELMO_PPT_EXOBJ_STRING(TargetAtom, UnicodeStringRecordBase, 1)
KELMO_PPT_EXOBJ_STRING(LocationAtom, UnicodeStringRecordBase, 3)
KELMO_PPT_EXOBJ_STRING(ScreenTipAtom, UnicodeStringRecordBase, 0)
KELMO_PPT_EXOBJ_STRING(MenuNameAtom, UnicodeStringRecordBase, 1)
KELMO_PPT_EXOBJ_STRING(ProgIDAtom, PrintableUnicodeStringRecordBase, 2)
KELMO_PPT_EXOBJ_STRING(ClipboardNameAtom, PrintableUnicodeStringRecordBase, 3)

#undef KELMO_PPT_EXOBJ_STRING

// --- Media, sound and hyperlink containers --------------------------------

// The path follows the media atom when bytes of the body are left.
KELMO_PPT_GRAMMAR_CONTAINER(ExVideoContainer, 0xF, 0, 0x1005, false,
    { PPTStepKind::Required, ExMediaAtom::kRecType, -1, PPTMake<ExMediaAtom> },
    { PPTStepKind::Next, 0x0FBA, -1, PPTMake<UncOrLocalPathAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(ExAviMovieContainer, 0xF, 0, 0x1006, false,
    { PPTStepKind::Required, ExVideoContainer::kRecType, -1, PPTMake<ExVideoContainer> })
KELMO_PPT_GRAMMAR_CONTAINER(ExMCIMovieContainer, 0xF, 0, 0x1007, false,
    { PPTStepKind::Required, ExVideoContainer::kRecType, -1, PPTMake<ExVideoContainer> })
KELMO_PPT_GRAMMAR_CONTAINER(ExCDAudioContainer, 0xF, 0, 0x100E, false,
    { PPTStepKind::Required, ExMediaAtom::kRecType, -1, PPTMake<ExMediaAtom> },
    { PPTStepKind::Required, ExCDAudioAtom::kRecType, -1, PPTMake<ExCDAudioAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(ExMIDIAudioContainer, 0xF, 0, 0x100D, false,
    { PPTStepKind::Required, ExMediaAtom::kRecType, -1, PPTMake<ExMediaAtom> },
    { PPTStepKind::Next, 0x0FBA, -1, PPTMake<UncOrLocalPathAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(ExWAVAudioEmbeddedContainer, 0xF, 0, 0x100F, false,
    { PPTStepKind::Required, ExMediaAtom::kRecType, -1, PPTMake<ExMediaAtom> },
    { PPTStepKind::Required, ExWAVAudioEmbeddedAtom::kRecType, -1, PPTMake<ExWAVAudioEmbeddedAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(ExWAVAudioLinkContainer, 0xF, 0, 0x1010, false,
    { PPTStepKind::Required, ExMediaAtom::kRecType, -1, PPTMake<ExMediaAtom> },
    { PPTStepKind::Next, 0x0FBA, -1, PPTMake<UncOrLocalPathAtom> })
// Friendly name, target, location: each once, in that order.
KELMO_PPT_GRAMMAR_CONTAINER(ExHyperlinkContainer, 0xF, 0, 0x0FD7, false,
    { PPTStepKind::Required, ExHyperlinkAtom::kRecType, -1, PPTMake<ExHyperlinkAtom> },
    { PPTStepKind::Optional, 0x0FBA, 0, PPTMake<FriendlyNameAtom> },
    { PPTStepKind::Optional, 0x0FBA, 1, PPTMake<TargetAtom> },
    { PPTStepKind::Optional, 0x0FBA, 3, PPTMake<LocationAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(ExHyperlink9Container, 0xF, 0, 0x0FE4, false,
    { PPTStepKind::Required, ExHyperlinkRefAtom::kRecType, -1, PPTMake<ExHyperlinkRefAtom> },
    { PPTStepKind::Optional, 0x0FBA, -1, PPTMake<ScreenTipAtom> },
    { PPTStepKind::Required, ExHyperlinkFlagsAtom::kRecType, -1, PPTMake<ExHyperlinkFlagsAtom> })

// --- OLE objects and controls ---------------------------------------------

// First atom, the OLE object atom, then menu name, programmatic id,
// clipboard name and preview metafile, each once in that order.
#define KELMO_PPT_OLE_CONTAINER(Name, Type, FirstAtom)                                                                 \
    KELMO_PPT_GRAMMAR_CONTAINER(Name, 0xF, 0, Type, false,                                                             \
        { PPTStepKind::Required, FirstAtom::kRecType, -1, PPTMake<FirstAtom> },                                        \
        { PPTStepKind::Required, ExOleObjAtom::kRecType, -1, PPTMake<ExOleObjAtom> },                                  \
        { PPTStepKind::Optional, 0x0FBA, 1, PPTMake<MenuNameAtom> },                                                   \
        { PPTStepKind::Optional, 0x0FBA, 2, PPTMake<ProgIDAtom> },                                                     \
        { PPTStepKind::Optional, 0x0FBA, 3, PPTMake<ClipboardNameAtom> },                                              \
        { PPTStepKind::Optional, MetafileBlob::kRecType, -1, PPTMake<MetafileBlob> })

KELMO_PPT_OLE_CONTAINER(ExOleEmbedContainer, 0x0FCC, ExOleEmbedAtom)
KELMO_PPT_OLE_CONTAINER(ExOleLinkContainer, 0x0FCE, ExOleLinkAtom)
KELMO_PPT_OLE_CONTAINER(ExControlContainer, 0x0FEE, ExControlAtom)

#undef KELMO_PPT_OLE_CONTAINER

// The steps of the three OLE-type containers.
namespace PPTOleSteps {
inline constexpr size_t kOleObjAtom = 1;
inline constexpr size_t kProgId = 3;
} // namespace PPTOleSteps

// The OLE object atom of an OLE-type entry's item, or null (borrowed).
const ExOleObjAtom* GetOleObjAtom(const PPTRecordBase* item);

// --- The list -------------------------------------------------------------

// An entry of the list, by its type; a type the list does not name is kept
// whole.
class ExObjListSubContainer final : public VariableTypePPTRecord {
public:
    static Ref<ExObjListSubContainer> Create() { return adoptRef(new ExObjListSubContainer()); }
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "ExObjListSubContainer"; }

private:
    ExObjListSubContainer() = default;
};

KELMO_PPT_GRAMMAR_CONTAINER(ExObjListContainer, 0xF, 0, 0x0409, false,
    { PPTStepKind::Required, ExObjListAtom::kRecType, -1, PPTMake<ExObjListAtom> },
    { PPTStepKind::Rest, 0, -1, PPTMake<ExObjListSubContainer> })

// --- Storages -------------------------------------------------------------

// An uncompressed storage: the whole body, one block.
class PPTStorageUncompressedAtom final : public PPTBlobRecordBase {
public:
    static Ref<PPTStorageUncompressedAtom> Create(const char* name, uint16_t recInstance)
    {
        return adoptRef(new PPTStorageUncompressedAtom(name, recInstance));
    }
    const char* GetClassName() const override { return m_name; }
    void DescribeFields(std::string& fields) const override { fields = "bytes=" + std::to_string(GetDataLength()); }

private:
    PPTStorageUncompressedAtom(const char* name, uint16_t recInstance)
        : PPTBlobRecordBase(0, recInstance, 0x1011),
          m_name(name)
    {
    }
    const char* m_name;
};

// A compressed storage: decompressedSize, then the compressed block as read
// (recLen - 4 bytes; a body shorter than 4 bytes fails the read).
class PPTStorageCompressedAtom final : public ClosedLayoutRecordBase {
public:
    static Ref<PPTStorageCompressedAtom> Create(const char* name, uint16_t recInstance)
    {
        return adoptRef(new PPTStorageCompressedAtom(name, recInstance));
    }
    const char* GetClassName() const override { return m_name; }
    void DescribeFields(std::string& fields) const override;
    bool Match(const PPTRecordBase* other) const override;

    uint32_t decompressedSize = 0;
    std::span<const uint8_t> GetCompressedData() const noexcept { return GetRestOfBody(); }

private:
    PPTStorageCompressedAtom(const char* name, uint16_t recInstance)
        : ClosedLayoutRecordBase(0, recInstance, 0x1011),
          m_name(name)
    {
    }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 4; }
    const char* m_name;
};

// A storage record; its item is chosen by recInstance: 0 uncompressed,
// otherwise compressed, except that an OLE object storage of an instance
// other than 0 and 1 is kept whole.
class PPTStorageRecord : public VariableTypePPTRecord {
public:
    static constexpr uint16_t kRecType = 0x1011;
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;

    // The item, when it is compressed (borrowed).
    const PPTStorageCompressedAtom* GetCompressed() const
    {
        return dynamic_cast<const PPTStorageCompressedAtom*>(m_pContainedItem_.get());
    }

protected:
    PPTStorageRecord(const char* uncompressed, const char* compressed, bool onlyInstanceOne)
        : m_uncompressed(uncompressed),
          m_compressed(compressed),
          m_bOnlyInstanceOne(onlyInstanceOne)
    {
    }

private:
    const char* m_uncompressed;
    const char* m_compressed;
    bool m_bOnlyInstanceOne;
};

#define KELMO_PPT_STORAGE(Name, Uncompressed, Compressed, OnlyOne)                                                     \
    class Name final : public PPTStorageRecord {                                                                       \
    public:                                                                                                            \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : PPTStorageRecord(Uncompressed, Compressed, OnlyOne) { }                                               \
    };

KELMO_PPT_STORAGE(ExOleObjStg, "ExOleObjStgUncompressedAtom", "ExOleObjStgCompressedAtom", true)
KELMO_PPT_STORAGE(ExControlStg, "ExControlStgUncompressedAtom", "ExControlStgCompressedAtom", false)
KELMO_PPT_STORAGE(VbaProjectStg, "VbaProjectStgUncompressedAtom", "VbaProjectStgCompressedAtom", false)

#undef KELMO_PPT_STORAGE

} // namespace kelmo

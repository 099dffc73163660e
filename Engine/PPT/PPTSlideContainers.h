/*
 * Declares the slide-like containers, the atoms at their head and the choice records for children
 * whose type varies. The member types state the rules: a Ref child is required and exists from
 * construction, a RefPtr child is optional and null until read, and a vector holds children that
 * may repeat. Reading fills these members, and GetSlots gives them back as one flat list. The
 * atoms have fixed bodies, so their declared length must agree with what they write. The choice
 * records hold one item, which SetupContainedItem selects once the header is known.
 */
#pragma once

// One slide, main master, notes page or the handout master, each a live
// record of the "PowerPoint Document" stream, with the atoms that say what
// it follows and how it looks. The drawing, the programmable tags and the
// text master styles are kept as read (opaque records of their headers)
// until their own classes read them; the drawing is read by the OfficeArt
// classes.

#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTHeadersFooters.h"
#include "Engine/PPT/PPTRoundTripRecords.h"
#include "Engine/PPT/PPTSlideShowRecords.h"
#include "Engine/PPT/PPTSlideTagRecords.h"
#include "Engine/PPT/PPTSlotContainer.h"
#include "Engine/PPT/PPTStringRecords.h"
#include "Engine/PPT/TextMasterStyleAtom.h"

#include <array>
#include <vector>

namespace kelmo {

// The streams are used only through pointers here, so declaring the names is enough.
class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// The three master-inheritance flags of slide and notes atoms; no header.
struct SlideFlags {
    // The flags stand for bits 0, 1 and 2 in this order; ReadFromStream and WriteToStream rely on
    // the same numbering.
    bool fMasterObjects = false;
    bool fMasterScheme = false;
    bool fMasterBackground = false;
    // Bits 3-15 as read, written back.
    uint16_t reserved = 0;

    // Moves exactly two bytes, which the atoms count in their fixed lengths.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    // Leaves out reserved: flags that differ only in bits 3-15 are equal here, though they are
    // written differently.
    bool Match(const SlideFlags& other) const
    {
        return fMasterObjects == other.fMasterObjects && fMasterScheme == other.fMasterScheme
            && fMasterBackground == other.fMasterBackground;
    }
};

// Leads the body of slides and main masters alike, through the member in SlideContainerBase.
class SlideAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x03EF;
    // The constructor is private, so an atom begins its life owned by a Ref.
    static Ref<SlideAtom> Create() { return adoptRef(new SlideAtom()); }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "SlideAtom"; }
    // Assigns the text, so whatever was in fields before is replaced. Only the two ids are shown.
    void DescribeFields(std::string& fields) const override
    {
        fields = "masterIdRef=" + std::to_string(masterIdRef) + " notesIdRef=" + std::to_string(notesIdRef);
    }

    int32_t geom = 0;
    // Only the low byte of each reaches the file.
    std::array<int32_t, 8> rgPlaceholderTypes {};
    uint32_t masterIdRef = 0;
    uint32_t notesIdRef = 0;
    SlideFlags slideFlags;
    // Kept as read.
    uint16_t unused = 0;

private:
    // The arguments are the version, instance and type for the record header. The version differs
    // between the atoms: 2 here, 1 for NotesAtom.
    SlideAtom() : ClosedLayoutRecordBase(2, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    // The sum of what WriteFields puts out: 4 for geom, 8 placeholder bytes, 4 and 4 for the ids,
    // 2 for the flags and 2 for unused. A new field must be added here too.
    uint32_t GetFieldsLength() override { return 24; }
};

// Declares no Match of its own, unlike SlideAtom, so the inherited comparison applies.
class NotesAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x03F1;
    static Ref<NotesAtom> Create() { return adoptRef(new NotesAtom()); }
    const char* GetClassName() const override { return "NotesAtom"; }
    void DescribeFields(std::string& fields) const override { fields = "slideIdRef=" + std::to_string(slideIdRef); }

    uint32_t slideIdRef = 0;
    SlideFlags slideFlags;
    // Carried from reading to writing without being interpreted.
    uint16_t unused = 0;

private:
    NotesAtom() : ClosedLayoutRecordBase(1, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    // 4 bytes for the id, 2 for the flags and 2 for unused.
    uint32_t GetFieldsLength() override { return 8; }
};

// The round-trip choices of slides, masters, notes and the handout; a type
// a choice does not list is kept whole.
class RoundTripSlideRecord final : public VariableTypePPTRecord {
public:
    static Ref<RoundTripSlideRecord> Create() { return adoptRef(new RoundTripSlideRecord()); }
    // Static, so that the slide can test a header before any record is made for it.
    static bool Lists(uint16_t recType);
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "RoundTripSlideRecord"; }

private:
    // No record type is set here, because the type comes from the header that is read and varies
    // from one object to the next.
    RoundTripSlideRecord() = default;
};

// The element type of MainMasterContainer::rgRoundTripMainMaster, with its own set of accepted
// types.
class RoundTripMainMasterRecord final : public VariableTypePPTRecord {
public:
    static Ref<RoundTripMainMasterRecord> Create() { return adoptRef(new RoundTripMainMasterRecord()); }
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "RoundTripMainMasterRecord"; }

private:
    RoundTripMainMasterRecord() = default;
};

// Accepts the shared theme and color mapping atoms and the notes text styles.
class NotesRoundTripAtom final : public VariableTypePPTRecord {
public:
    static Ref<NotesRoundTripAtom> Create() { return adoptRef(new NotesRoundTripAtom()); }
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "NotesRoundTripAtom"; }

private:
    NotesRoundTripAtom() = default;
};

// Accepts the two shared atoms only.
class HandoutRoundTripAtom final : public VariableTypePPTRecord {
public:
    static Ref<HandoutRoundTripAtom> Create() { return adoptRef(new HandoutRoundTripAtom()); }
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "HandoutRoundTripAtom"; }

private:
    HandoutRoundTripAtom() = default;
};

// What slides and main masters have in common: the three children that neither may lack. Notes and
// handouts stand apart from it because they have no SlideAtom.
class SlideContainerBase : public PPTSlotContainer {
public:
    // Public, since the notes and handout readers test for the same two types without deriving
    // from this class.
    static constexpr uint16_t kDrawingType = 0x040C;
    static constexpr uint16_t kProgTagsType = 0x1388;

    // These are made with the object and filled in place by ReadBody. Before a read they hold
    // default values, so a non-null pointer does not mean that the file had them.
    Ref<SlideAtom> slideAtom = SlideAtom::Create();
    Ref<DrawingContainer> drawing = DrawingContainer::Create();
    Ref<SlideSchemeColorSchemeAtom> slideSchemeColorSchemeAtom = SlideSchemeColorSchemeAtom::Create();

protected:
    // The version 0xF marks a record that contains other records; the atoms above pass small
    // numbers instead.
    explicit SlideContainerBase(uint16_t recType) : PPTSlotContainer(0xF, 0, recType) { }
};

// The only container here that tests its round-trip records with a Lists method; its body has a
// fixed order.
class SlideContainer final : public SlideContainerBase {
public:
    static constexpr uint16_t kRecType = 0x03EE;
    static Ref<SlideContainer> Create() { return adoptRef(new SlideContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "SlideContainer"; }

    // Null means that the slide had no such record at the expected place. Test each optional child
    // before use.
    RefPtr<SlideShowSlideInfoAtom> slideShowSlideInfoAtom;
    RefPtr<PerSlideHeadersFootersContainer> perSlideHFContainer;
    // Set only from a record ahead of the drawing. One further back is an element of
    // rgRoundTripSlide.
    RefPtr<RoundTripSlideSyncInfo12Container> rtSlideSyncInfo12;
    RefPtr<SlideNameAtom> slideNameAtom;
    RefPtr<SlideProgTagsContainer> slideProgTagsContainer;
    // In the order read, duplicates included.
    std::vector<Ref<RoundTripSlideRecord>> rgRoundTripSlide;

private:
    SlideContainer() : SlideContainerBase(kRecType) { }
};

// Accepts its children in any order after the leading atom, but fails to read if the drawing or
// the slide's color scheme is missing.
class MainMasterContainer final : public SlideContainerBase {
public:
    static constexpr uint16_t kRecType = 0x03F8;
    static Ref<MainMasterContainer> Create() { return adoptRef(new MainMasterContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "MainMasterContainer"; }
    // The first text master style of that recInstance (text type), or null;
    // borrowed.
    TextMasterStyleAtom* GetTextMasterStyleAtom(uint16_t instance) const;

    // Holds the schemes with the list element's instance. The inherited slideSchemeColorSchemeAtom
    // is a separate child and not part of this list.
    std::vector<Ref<SchemeListElementColorSchemeAtom>> rgSchemeListElementColorScheme;
    std::vector<Ref<TextMasterStyleAtom>> rgTextMasterStyle;
    // Kept apart from rgRoundTripMainMaster: the first record of this type is stored here.
    RefPtr<RoundTripOArtTextStyles12Atom> roundTripOArtTextStyles12Atom;
    RefPtr<SlideShowSlideInfoAtom> slideShowSlideInfoAtom;
    RefPtr<PerSlideHeadersFootersContainer> perSlideHeadersFootersContainer;
    RefPtr<SlideNameAtom> slideNameAtom;
    RefPtr<SlideProgTagsContainer> slideProgTagsContainer;
    std::vector<Ref<RoundTripMainMasterRecord>> rgRoundTripMainMaster;
    // Has the record type of slideNameAtom and is told from it by the instance.
    RefPtr<TemplateNameAtom> templateNameAtom;

private:
    MainMasterContainer() : SlideContainerBase(kRecType) { }
};

// Derives straight from PPTSlotContainer and repeats the drawing and scheme members, because its
// leading atom is a NotesAtom.
class NotesContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x03F0;
    static Ref<NotesContainer> Create() { return adoptRef(new NotesContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    // Passes the question to PPTRecordBase and adds no comparison of the children.
    bool Match(const PPTRecordBase* other) const override { return PPTRecordBase::Match(other); }
    const char* GetClassName() const override { return "NotesContainer"; }

    Ref<NotesAtom> notesAtom = NotesAtom::Create();
    Ref<DrawingContainer> drawing = DrawingContainer::Create();
    Ref<SlideSchemeColorSchemeAtom> slideSchemeColorSchemeAtom = SlideSchemeColorSchemeAtom::Create();
    RefPtr<SlideNameAtom> slideNameAtom;
    RefPtr<SlideProgTagsContainer> slideProgTagsContainer;
    std::vector<Ref<NotesRoundTripAtom>> rgNotesRoundTripAtom;

private:
    NotesContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

// The only container here whose body starts without an atom of its own.
class HandoutContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x0FC9;
    static Ref<HandoutContainer> Create() { return adoptRef(new HandoutContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    bool Match(const PPTRecordBase* other) const override { return PPTRecordBase::Match(other); }
    // Does nothing, so a traverser handed to a handout does not reach its children through this
    // call.
    void DoTraverse(OfficeBinaryTraverserBase*) override { }
    const char* GetClassName() const override { return "HandoutContainer"; }

    Ref<DrawingContainer> drawing = DrawingContainer::Create();
    Ref<SlideSchemeColorSchemeAtom> slideSchemeColorSchemeAtom = SlideSchemeColorSchemeAtom::Create();
    RefPtr<SlideNameAtom> slideNameAtom;
    RefPtr<SlideProgTagsContainer> slideProgTagsContainer;
    std::vector<Ref<HandoutRoundTripAtom>> rgHandoutRoundTripAtom;

private:
    HandoutContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

// A master list entry's container: a main master or a title master.
class MasterOrSlideContainer final : public VariableTypePPTRecord {
public:
    static Ref<MasterOrSlideContainer> Create() { return adoptRef(new MasterOrSlideContainer()); }
    // Makes the empty container that fits the header; other types are passed to KeepUnlistedItem.
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "MasterOrSlideContainer"; }

private:
    MasterOrSlideContainer() = default;
};

} // namespace kelmo

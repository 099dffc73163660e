/*
 * Declares sounds, comments and slide tags, mostly as slot containers and word atoms. A container
 * overrides ReadBody to fill its fields and GetSlots to list them, and leaves the other work to
 * its base class. A child held by Ref exists from construction, while one held by RefPtr is
 * optional and null until read or set. Slide tags nest: the tag list holds entries, an entry wraps
 * one string or binary tag, and a binary tag holds a name and a data block whose class depends on
 * that name.
 */
#pragma once

// The document's sounds, and a slide's programmable tags: string tags, and
// binary tags whose data block the "___PPT10" version extension fills with
// the slide's comments, linked shapes, flags, time, animation hash, its
// time-node tree and build list. Other binary tags keep their data whole.
// Every record reports a GetLength equal to the bytes it writes.

#include "Engine/PPT/PPTAnimationRecords.h"
#include "Engine/PPT/PPTRoundTripRecords.h"
#include "Engine/PPT/PPTStringRecords.h"
#include "Engine/PPT/PPTStructures.h"
#include "Engine/PPT/PPTTagRecords.h"
#include "Engine/PPT/TextMasterStyleAtom.h"

namespace kelmo {

// --- Sounds -----------------------------------------------------------------

#define KELMO_PPT_SOUND_STRING(Name, Instance)                                                                         \
    class Name final : public UnicodeStringRecordBase {                                                                \
    public:                                                                                                            \
        static constexpr uint16_t kRecInstance = Instance;                                                             \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : UnicodeStringRecordBase(0, Instance) { }                                                              \
    };

// The four sound strings inherit one record type, so the instance, 0 to 3, is all that tells name,
// extension, id and built-in id apart. It appears both in kRecInstance, which readers test, and in
// the constructor, which puts it in the header of a new record; the macro keeps the two equal.
KELMO_PPT_SOUND_STRING(SoundNameAtom, 0)
// recLen / 2 code units as any string record, written as read: an extension
// of another length than 4 units keeps its place in the sound.
KELMO_PPT_SOUND_STRING(SoundExtensionAtom, 1)
KELMO_PPT_SOUND_STRING(SoundIdAtom, 2)
KELMO_PPT_SOUND_STRING(SoundBuiltinIdAtom, 3)

#undef KELMO_PPT_SOUND_STRING

class SoundContainer final : public PPTSlotContainer {
public:
    // A sound occurs in two places: in the document's sound collection and inside a shape's
    // animation data.
    static constexpr uint16_t kRecType = 0x07E6;
    static Ref<SoundContainer> Create() { return adoptRef(new SoundContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "SoundContainer"; }

    Ref<SoundNameAtom> soundNameAtom = SoundNameAtom::Create();
    // Null for a sound stored without an extension. The same holds for builtinIdAtom, so both need
    // a test before use.
    RefPtr<SoundExtensionAtom> soundExtensionAtom;
    Ref<SoundIdAtom> soundIdAtom = SoundIdAtom::Create();
    RefPtr<SoundBuiltinIdAtom> builtinIdAtom;
    // Always an object, but on a sound built in memory it stays as Create made it until someone
    // fills it.
    Ref<SoundDataBlob> soundDataBlob = SoundDataBlob::Create();

private:
    SoundContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

class SoundCollectionAtom final : public PPTWordsAtom {
public:
    // The last constructor argument is the number of 32-bit words in the atom, here one.
    static constexpr uint16_t kRecType = 0x07E5;
    static Ref<SoundCollectionAtom> Create() { return adoptRef(new SoundCollectionAtom()); }
    const char* GetClassName() const override { return "SoundCollectionAtom"; }
    // Reads word 0 as a signed number.
    int32_t soundIdSeed() const { return Int(0); }

private:
    SoundCollectionAtom() : PPTWordsAtom(0, kRecType, 1) { }
};

class SoundCollectionContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x07E4;
    static Ref<SoundCollectionContainer> Create() { return adoptRef(new SoundCollectionContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "SoundCollectionContainer"; }

    // Required as the first child when a collection is read, so a collection that starts directly
    // with a sound fails.
    Ref<SoundCollectionAtom> soundCollectionAtom = SoundCollectionAtom::Create();
    // In file order and possibly empty. It is not indexed by sound id, so finding a sound by id
    // means comparing each element's soundIdAtom.
    std::vector<Ref<SoundContainer>> rgSoundContainer;

private:
    SoundCollectionContainer() : PPTSlotContainer(1, 0, kRecType) { }
};

// The older per-shape animation data of a shape's client data, with the
// sound it plays.
class AnimationInfoContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x1014;
    static Ref<AnimationInfoContainer> Create() { return adoptRef(new AnimationInfoContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "AnimationInfoContainer"; }

    // Always present, unlike animationSound, which is null for an animation without a sound of its
    // own.
    Ref<AnimationInfoAtom> animationAtom = AnimationInfoAtom::Create();
    RefPtr<SoundContainer> animationSound;

private:
    AnimationInfoContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

// --- Comments -------------------------------------------------------------

#define KELMO_PPT_COMMENT_STRING(Name, Instance)                                                                       \
    class Name final : public UnicodeStringRecordBase {                                                                \
    public:                                                                                                            \
        static constexpr uint16_t kRecInstance = Instance;                                                             \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : UnicodeStringRecordBase(0, Instance) { }                                                              \
    };

// Built like the sound strings, with the same inherited record type and with instances that start
// again at 0. Instance 0 is therefore an author here and a name in a sound, and the enclosing
// container decides which class applies.
KELMO_PPT_COMMENT_STRING(Comment10AuthorAtom, 0)
KELMO_PPT_COMMENT_STRING(Comment10TextAtom, 1)
KELMO_PPT_COMMENT_STRING(Comment10AuthorInitialAtom, 2)

#undef KELMO_PPT_COMMENT_STRING

class Comment10Atom final : public ClosedLayoutRecordBase {
public:
    // The comment's fixed-size part; its strings are sibling records in Comment10Container.
    static constexpr uint16_t kRecType = 0x2EE1;
    static Ref<Comment10Atom> Create() { return adoptRef(new Comment10Atom()); }
    const char* GetClassName() const override { return "Comment10Atom"; }
    // Reports the index and the anchor position, for example "index=1 x=10 y=20". The date is left
    // out.
    void DescribeFields(std::string& fields) const override;

    int32_t index = 0;
    DateTimeStruct datetime;
    PointStruct anchor;

private:
    Comment10Atom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t start) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // The index takes 4 of the 28 bytes, and datetime and anchor share the other 24. ReadFields
    // also uses this value as the least length it accepts.
    uint32_t GetFieldsLength() override { return 28; }
};

// A comment: optional author, text and initials, then its atom; what
// follows up to recLen is kept.
class Comment10Container final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x2EE0;
    static Ref<Comment10Container> Create() { return adoptRef(new Comment10Container()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "Comment10Container"; }

    // Author, text and initials are independent of one another, and each is null if the comment
    // lacks it. Test each one, even when another is present.
    RefPtr<Comment10AuthorAtom> commentAuthorAtom;
    RefPtr<Comment10TextAtom> commentTextAtom;
    RefPtr<Comment10AuthorInitialAtom> commentAuthorInitialsAtom;
    // The only child a comment must have; reading fails without it.
    Ref<Comment10Atom> commentAtom = Comment10Atom::Create();

private:
    Comment10Container() : PPTSlotContainer(0xF, 0, kRecType) { }
};

// --- The version 10 slide extension's atoms ----------------------------

// linkedSlideIdRef, cLinkedShapes.
class LinkedSlide10Atom final : public PPTWordsAtom {
public:
    // Has two words: the linked slide's id in word 0 and the number of linked shapes in word 1.
    static constexpr uint16_t kRecType = 0x2EE7;
    static Ref<LinkedSlide10Atom> Create() { return adoptRef(new LinkedSlide10Atom()); }
    const char* GetClassName() const override { return "LinkedSlide10Atom"; }
    // A signed view of the stored count. Reading the slide data uses the same word as unsigned and
    // may stop before reaching it, so the size of rgLinkedShape10Atom, not this value, tells how
    // many shapes there are.
    int32_t cLinkedShapes() const { return Int(1); }

private:
    LinkedSlide10Atom() : PPTWordsAtom(0, kRecType, 2) { }
};

// shapeIdRef, linkedShapeIdRef.
class LinkedShape10Atom final : public PPTWordsAtom {
public:
    // Each atom is one pair of shape ids. The atoms follow the LinkedSlide10Atom directly and are
    // read only if that atom is present.
    static constexpr uint16_t kRecType = 0x2EE6;
    static Ref<LinkedShape10Atom> Create() { return adoptRef(new LinkedShape10Atom()); }
    const char* GetClassName() const override { return "LinkedShape10Atom"; }

private:
    LinkedShape10Atom() : PPTWordsAtom(0, kRecType, 2) { }
};

// Bit 0 fPreserveMaster, bit 1 fOverrideMasterAnimation.
class SlideFlags10Atom final : public PPTWordsAtom {
public:
    // Both flags are in the single word, so a value of 3 means that both are set and 2 means the
    // second alone.
    static constexpr uint16_t kRecType = 0x2EEA;
    static Ref<SlideFlags10Atom> Create() { return adoptRef(new SlideFlags10Atom()); }
    const char* GetClassName() const override { return "SlideFlags10Atom"; }

private:
    SlideFlags10Atom() : PPTWordsAtom(0, kRecType, 1) { }
};

// dwLowDateTime, dwHighDateTime of the slide's last change.
class SlideTime10Atom final : public PPTWordsAtom {
public:
    // Together the words form a 64-bit Windows file time, high word first in value but second in
    // the file: low 1 and high 2 give 0x0000000200000001.
    static constexpr uint16_t kRecType = 0x2EEB;
    static Ref<SlideTime10Atom> Create() { return adoptRef(new SlideTime10Atom()); }
    const char* GetClassName() const override { return "SlideTime10Atom"; }
    // Compares the time as well as what the base class compares, so two slides changed at
    // different times do not match.
    bool Match(const PPTRecordBase* other) const override;

private:
    SlideTime10Atom() : PPTWordsAtom(0, kRecType, 2) { }
};

// The data block (0x138B) of a "___PPT10" slide tag.
class PP10SlideBinaryTagData final : public PPTSlotContainer {
public:
    // The same number as in the version 9 and 12 blocks below. The type thus cannot tell which
    // class to build, and the choice is made from the tag's name in SlideProgBinaryTagContainer.
    static constexpr uint16_t kRecType = 0x138B;
    static Ref<PP10SlideBinaryTagData> Create() { return adoptRef(new PP10SlideBinaryTagData()); }
    // Expects the children in the order in which the fields are declared below. All of them are
    // optional, so an empty block is valid.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    // The time-node tree only.
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    const char* GetClassName() const override { return "PP10SlideBinaryTagData"; }

    // Kept as read.
    std::vector<Ref<TextMasterStyle10Atom>> rgTextMasterStyleAtom;
    std::vector<Ref<Comment10Container>> rgComment10Container;
    // Null if the slide has no linked slide, in which case reading leaves rgLinkedShape10Atom
    // empty as well.
    RefPtr<LinkedSlide10Atom> linkedSlideAtom;
    // Whoever adds or removes a shape must also update word 1 of linkedSlideAtom, because a later
    // read takes no more shapes than that word says.
    std::vector<Ref<LinkedShape10Atom>> rgLinkedShape10Atom;
    RefPtr<SlideFlags10Atom> slideFlagsAtom;
    RefPtr<SlideTime10Atom> slideTimeAtom;
    RefPtr<HashCode10Atom> hashCodeAtom;
    // The tree that a traverser visits. It is null for a slide without one, and
    // rgExtraTimeNodeContainer is filled by reading only when this is set.
    RefPtr<ExtTimeNodeContainer> extTimeNodeContainer;
    // Further trees after the first, which some writers add: read and
    // written in place, not traversed.
    std::vector<Ref<ExtTimeNodeContainer>> rgExtraTimeNodeContainer;
    // Read after all the time-node trees, so it must also stay behind them in GetSlots.
    RefPtr<BuildListContainer> buildListContainer;

private:
    PP10SlideBinaryTagData() : PPTSlotContainer(0, 0, kRecType) { }
};

// The data block of a "___PPT9" slide tag: its text master styles, kept as
// read.
class PP9SlideBinaryTagData final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x138B;
    static Ref<PP9SlideBinaryTagData> Create() { return adoptRef(new PP9SlideBinaryTagData()); }
    // Takes the leading run of style atoms; a record of another type ends the run and is left to
    // FinishRead.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "PP9SlideBinaryTagData"; }

    // May be empty. The order is that of the file, and writing relies on it.
    std::vector<Ref<TextMasterStyle9Atom>> rgTextMasterStyleAtom;

private:
    PP9SlideBinaryTagData() : PPTSlotContainer(0, 0, kRecType) { }
};

// The data block of a "___PPT12" slide tag: the header and footer defaults.
class PP12SlideBinaryTagData final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x138B;
    static Ref<PP12SlideBinaryTagData> Create() { return adoptRef(new PP12SlideBinaryTagData()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "PP12SlideBinaryTagData"; }

    // Null if the block lacks the record, which is not an error.
    RefPtr<RoundTripHeaderFooterDefaults12Atom> roundTripHeaderFooterDefaultsAtom;

private:
    PP12SlideBinaryTagData() : PPTSlotContainer(0, 0, kRecType) { }
};

// A binary tag: its name, then its data block, read into the version 9, 10
// or 12 extension's records for "___PPT9", "___PPT10" and "___PPT12"
// (compared whole and case-sensitively) and kept whole for any other name.
class SlideProgBinaryTagContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x138A;
    static Ref<SlideProgBinaryTagContainer> Create() { return adoptRef(new SlideProgBinaryTagContainer()); }
    // Fails without a name. A missing data block is accepted, and data then stays null.
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "SlideProgBinaryTagContainer"; }

    // Replacing the name of a tag already read does not convert its data: the class of the data
    // block was chosen during reading, so the two have to be changed together.
    Ref<TagNameAtom> tagNameAtom = TagNameAtom::Create();
    // A PP10SlideBinaryTagData, or the data kept whole.
    RefPtr<PPTRecordBase> data;

private:
    SlideProgBinaryTagContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
};

// Stands for one entry of a slide's tag list. The real record is its contained item, a
// SlideProgBinaryTagContainer or a ProgStringTagContainer, and code that needs one of them has to
// cast.
class SlideProgTagsSubContainerOrAtom final : public VariableTypePPTRecord {
public:
    static Ref<SlideProgTagsSubContainerOrAtom> Create() { return adoptRef(new SlideProgTagsSubContainerOrAtom()); }
    // Decides by record type. Unlike InteractiveInfoInstance, which fails on an unknown instance,
    // this hands an unknown type to KeepUnlistedItem.
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "SlideProgTagsSubContainerOrAtom"; }

private:
    SlideProgTagsSubContainerOrAtom() = default;
};

// The list base class holds the entries, and GetPP10Data searches them in order on each call
// without caching. The pointer it returns stays owned by the tag, so it must not be used after
// that tag has been removed or this container released.
class SlideProgTagsContainer final : public PPTRecordList<SlideProgTagsSubContainerOrAtom> {
public:
    static constexpr uint16_t kRecType = 0x1388;
    static Ref<SlideProgTagsContainer> Create() { return adoptRef(new SlideProgTagsContainer()); }
    const char* GetClassName() const override { return "SlideProgTagsContainer"; }
    // The version 10 extension's data, or null (borrowed).
    PP10SlideBinaryTagData* GetPP10Data() const;

private:
    SlideProgTagsContainer() : PPTRecordList(0xF, 0, kRecType) { }
};

} // namespace kelmo

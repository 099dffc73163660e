#pragma once

// The document's round-trip settings: the editing views' records, the
// version 9 to 11 document options (web publishing, broadcast, advisor,
// privacy, photo album, the modify password), comment authors, the
// reviewing toolbar, the slide list table, copyright and keywords, the
// summary with its bookmarks, and the reviewers' diff trees. None feeds the
// model; each is read and written back unchanged.

#include "Engine/PPT/PPTGrammarRecords.h"
#include "Engine/PPT/PPTStringRecords.h"

namespace kelmo {

#define KELMO_PPT_EXTRA_STRING(Name, Base, Instance)                                                                   \
    class Name final : public Base {                                                                                   \
    public:                                                                                                            \
        static constexpr uint16_t kRecInstance = Instance;                                                             \
        static Ref<Name> Create() { return adoptRef(new Name()); }                                                     \
        const char* GetClassName() const override { return #Name; }                                                    \
                                                                                                                       \
    private:                                                                                                           \
        Name() : Base(0, Instance) { }                                                                                 \
    };

// --- Views ----------------------------------------------------------------

// Ratios are numer then denom; flags byte: bit 0 fHideThumbnails, 1 fBarSnapped.
KELMO_PPT_LAYOUT_ATOM(NormalViewSetInfoAtom, 0, 0, 0x0415, { "leftNumer", 4, 0xFFFFFFFF, true, 0 },
    { "leftDenom", 4, 0xFFFFFFFF, true, 0 }, { "topNumer", 4, 0xFFFFFFFF, true, 0 },
    { "topDenom", 4, 0xFFFFFFFF, true, 0 }, { "vertBarState", 1, 0xFF, false, 1 },
    { "horizBarState", 1, 0xFF, false, 1 }, { "fPreferSingleSet", 1, 0xFF, false, 0 }, { "flags", 1, 0x3, false, 0 })
// curScale (x then y ratio), 24 reserved bytes, origin, fUseVarScale, fDraftMode.
KELMO_PPT_LAYOUT_ATOM(ZoomViewInfoAtom, 0, 0, 0x03FD, { "scaleXNumer", 4, 0xFFFFFFFF, true, 0 },
    { "scaleXDenom", 4, 0xFFFFFFFF, true, 0 }, { "scaleYNumer", 4, 0xFFFFFFFF, true, 0 },
    { "scaleYDenom", 4, 0xFFFFFFFF, true, 0 }, { nullptr, 4, 0, false, 0 }, { nullptr, 4, 0, false, 0 },
    { nullptr, 4, 0, false, 0 }, { nullptr, 4, 0, false, 0 }, { nullptr, 4, 0, false, 0 }, { nullptr, 4, 0, false, 0 },
    { "originX", 4, 0xFFFFFFFF, true, 0 }, { "originY", 4, 0xFFFFFFFF, true, 0 }, { "fUseVarScale", 1, 0xFF, false, 0 },
    { "fDraftMode", 1, 0xFF, false, 0 }, { nullptr, 2, 0, false, 0 })
// As the zoom atom, without fUseVarScale.
KELMO_PPT_LAYOUT_ATOM(NoZoomViewInfoAtom, 0, 0, 0x03FD, { "scaleXNumer", 4, 0xFFFFFFFF, true, 0 },
    { "scaleXDenom", 4, 0xFFFFFFFF, true, 0 }, { "scaleYNumer", 4, 0xFFFFFFFF, true, 0 },
    { "scaleYDenom", 4, 0xFFFFFFFF, true, 0 }, { nullptr, 4, 0, false, 0 }, { nullptr, 4, 0, false, 0 },
    { nullptr, 4, 0, false, 0 }, { nullptr, 4, 0, false, 0 }, { nullptr, 4, 0, false, 0 }, { nullptr, 4, 0, false, 0 },
    { "originX", 4, 0xFFFFFFFF, true, 0 }, { "originY", 4, 0xFFFFFFFF, true, 0 }, { nullptr, 1, 0, false, 0 },
    { "fDraftMode", 1, 0xFF, false, 0 }, { nullptr, 2, 0, false, 0 })
KELMO_PPT_LAYOUT_ATOM(SlideViewInfoAtom, 0, 0, 0x03FE, { nullptr, 1, 0, false, 0 },
    { "fSnapToGrid", 1, 0xFF, false, 0 }, { "fSnapToShape", 1, 0xFF, false, 0 })
KELMO_PPT_LAYOUT_ATOM(GuideAtom, 0, 7, 0x03FB, { "type", 4, 0xFFFFFFFF, false, 0 }, { "pos", 4, 0xFFFFFFFF, true, 0 })
KELMO_PPT_LAYOUT_ATOM(GridSpacing10Atom, 0, 0, 0x040D, { "x", 4, 0xFFFFFFFF, true, 0 }, { "y", 4, 0xFFFFFFFF, true, 0 })

KELMO_PPT_GRAMMAR_CONTAINER(NormalViewSetInfoContainer, 0xF, 1, 0x0414, false,
    { PPTStepKind::Required, NormalViewSetInfoAtom::kRecType, -1, PPTMake<NormalViewSetInfoAtom> })
// A zoom atom exactly when the body is not empty.
KELMO_PPT_GRAMMAR_CONTAINER(NotesTextViewInfoContainer, 0xF, 1, 0x0413, false,
    { PPTStepKind::Next, ZoomViewInfoAtom::kRecType, -1, PPTMake<ZoomViewInfoAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(OutlineViewInfoContainer, 0xF, 1, 0x0407, false,
    { PPTStepKind::Optional, NoZoomViewInfoAtom::kRecType, -1, PPTMake<NoZoomViewInfoAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(SorterViewInfoContainer, 0xF, 1, 0x0408, false,
    { PPTStepKind::Optional, NoZoomViewInfoAtom::kRecType, -1, PPTMake<NoZoomViewInfoAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(SlideViewInfoContainer, 0xF, 0, 0x03FA, false,
    { PPTStepKind::Required, SlideViewInfoAtom::kRecType, -1, PPTMake<SlideViewInfoAtom> },
    { PPTStepKind::Optional, ZoomViewInfoAtom::kRecType, -1, PPTMake<ZoomViewInfoAtom> },
    { PPTStepKind::List, GuideAtom::kRecType, -1, PPTMake<GuideAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(NotesViewInfoContainer, 0xF, 1, 0x03FA, false,
    { PPTStepKind::Required, SlideViewInfoAtom::kRecType, -1, PPTMake<SlideViewInfoAtom> },
    { PPTStepKind::Optional, ZoomViewInfoAtom::kRecType, -1, PPTMake<ZoomViewInfoAtom> },
    { PPTStepKind::List, GuideAtom::kRecType, -1, PPTMake<GuideAtom> })

// The document info list's entry of recType 0x03FA: the slide view for
// recInstance 0, the notes view for any other.
class SlideViewInfoInstance final : public VariableTypePPTRecord {
public:
    static constexpr uint16_t kRecType = 0x03FA;
    static Ref<SlideViewInfoInstance> Create() { return adoptRef(new SlideViewInfoInstance()); }
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*) override;
    const char* GetClassName() const override { return "SlideViewInfoInstance"; }

private:
    SlideViewInfoInstance() = default;
};

// --- Web publishing, broadcast and document options ---------------------

// Bits 0-10: the advisor's eleven rule switches.
KELMO_PPT_LAYOUT_ATOM(PresAdvisorFlags9Atom, 0, 0, 0x177A, { "flags", 4, 0x7FF, false, 0 })
KELMO_PPT_LAYOUT_ATOM(HTMLDocInfo9Atom, 0, 0, 0x177B, { nullptr, 4, 0, false, 0 },
    { "encoding", 4, 0xFFFFFFFF, false, 0 }, { "frameColorType", 2, 0xFFFF, true, 0 },
    { "screenSize", 1, 0xFF, false, 0 }, { nullptr, 1, 0, false, 0 }, { "outputType", 1, 0xFF, false, 1 },
    { "flags", 1, 0x7F, false, 0 }, { nullptr, 2, 0, false, 0 })
KELMO_PPT_LAYOUT_ATOM(HTMLPublishInfoAtom, 0, 0, 0x177C, { "startSlide", 4, 0xFFFFFFFF, true, 0 },
    { "endSlide", 4, 0xFFFFFFFF, true, 0 }, { "outputType", 1, 0xFF, false, 1 }, { "flags", 2, 0xF, false, 0 },
    { nullptr, 2, 0, false, 0 })
// Flags (bits 0-11), then start and end time, eight u16 each.
KELMO_PPT_LAYOUT_ATOM(BroadcastDocInfoAtom, 0, 0, 0x177F, { "flags", 2, 0xFFF, false, 0 },
    { "startYear", 2, 0xFFFF, false, 0 }, { "startMonth", 2, 0xFFFF, false, 0 }, { "startDow", 2, 0xFFFF, false, 0 },
    { "startDay", 2, 0xFFFF, false, 0 }, { "startHour", 2, 0xFFFF, false, 0 }, { "startMinute", 2, 0xFFFF, false, 0 },
    { "startSecond", 2, 0xFFFF, false, 0 }, { "startMs", 2, 0xFFFF, false, 0 }, { "endYear", 2, 0xFFFF, false, 0 },
    { "endMonth", 2, 0xFFFF, false, 0 }, { "endDow", 2, 0xFFFF, false, 0 }, { "endDay", 2, 0xFFFF, false, 0 },
    { "endHour", 2, 0xFFFF, false, 0 }, { "endMinute", 2, 0xFFFF, false, 0 }, { "endSecond", 2, 0xFFFF, false, 0 },
    { "endMs", 2, 0xFFFF, false, 0 })
// Bit 0 fRemovePII.
KELMO_PPT_LAYOUT_ATOM(FilterPrivacyFlags10Atom, 0, 0, 0x36B0, { "flags", 4, 0x1, false, 0 })
// Five bytes; a longer body's other bytes are kept and written back.
KELMO_PPT_LAYOUT_ATOM(PhotoAlbumInfo10Atom, 0, 0, 0x36B2, { "fUseBlackWhite", 1, 0xFF, false, 0 },
    { "fHasCaption", 1, 0xFF, false, 0 }, { "layout", 1, 0xFF, false, 0 }, { "frameShape", 2, 0xFFFF, true, 0 })

KELMO_PPT_EXTRA_STRING(FileNameAtom, PrintableUnicodeStringRecordBase, 0)
KELMO_PPT_EXTRA_STRING(NamedShowAtom, PrintableUnicodeStringRecordBase, 1)

// The modify password is kept and written back as read, and never shown:
// the dump, and anything that describes the record, prints "(hidden)".
class ModifyPasswordAtom final : public PrintableUnicodeStringRecordBase {
public:
    static constexpr uint16_t kRecInstance = 3;
    static Ref<ModifyPasswordAtom> Create() { return adoptRef(new ModifyPasswordAtom()); }
    const char* GetClassName() const override { return "ModifyPasswordAtom"; }
    bool DescribeText(std::u16string&) const override { return false; }
    void DescribeFields(std::string& fields) const override { fields = "(hidden)"; }

private:
    ModifyPasswordAtom() : PrintableUnicodeStringRecordBase(0, kRecInstance) { }
};

KELMO_PPT_GRAMMAR_CONTAINER(HTMLPublishInfo9Container, 0xF, 0, 0x177D, false,
    { PPTStepKind::Required, 0x0FBA, -1, PPTMake<FileNameAtom> },
    { PPTStepKind::Optional, 0x0FBA, 1, PPTMake<NamedShowAtom> },
    { PPTStepKind::Required, HTMLPublishInfoAtom::kRecType, -1, PPTMake<HTMLPublishInfoAtom> })

KELMO_PPT_EXTRA_STRING(BCTitleAtom, UnicodeStringRecordBase, 1)
KELMO_PPT_EXTRA_STRING(BCDescriptionAtom, UnicodeStringRecordBase, 2)
KELMO_PPT_EXTRA_STRING(BCSpeakerAtom, PrintableUnicodeStringRecordBase, 3)
KELMO_PPT_EXTRA_STRING(BCContactAtom, PrintableUnicodeStringRecordBase, 4)
KELMO_PPT_EXTRA_STRING(BCRexServerNameAtom, UnicodeStringRecordBase, 5)
KELMO_PPT_EXTRA_STRING(BCEmailAddressAtom, PrintableUnicodeStringRecordBase, 6)
KELMO_PPT_EXTRA_STRING(BCEmailNameAtom, PrintableUnicodeStringRecordBase, 7)
KELMO_PPT_EXTRA_STRING(BCChatUrlAtom, UnicodeStringRecordBase, 8)
KELMO_PPT_EXTRA_STRING(BCArchiveDirAtom, UnicodeStringRecordBase, 9)
KELMO_PPT_EXTRA_STRING(BCNetShowFilesBaseDirAtom, UnicodeStringRecordBase, 10)
KELMO_PPT_EXTRA_STRING(BCNetShowFilesDirAtom, UnicodeStringRecordBase, 11)
KELMO_PPT_EXTRA_STRING(BCNetShowServerNameAtom, UnicodeStringRecordBase, 12)
KELMO_PPT_EXTRA_STRING(BCPptFilesBaseDirAtom, UnicodeStringRecordBase, 13)
KELMO_PPT_EXTRA_STRING(BCPptFilesDirAtom, UnicodeStringRecordBase, 14)
KELMO_PPT_EXTRA_STRING(BCPptFilesBaseUrlAtom, UnicodeStringRecordBase, 15)
KELMO_PPT_EXTRA_STRING(BCUserNameAtom, UnicodeStringRecordBase, 16)
KELMO_PPT_EXTRA_STRING(BCBroadcastDateTimeAtom, UnicodeStringRecordBase, 17)
KELMO_PPT_EXTRA_STRING(BCPresentationNameAtom, UnicodeStringRecordBase, 18)
KELMO_PPT_EXTRA_STRING(BCAsdFileNameAtom, UnicodeStringRecordBase, 19)
KELMO_PPT_EXTRA_STRING(BCEntryIDAtom, UnicodeStringRecordBase, 20)

// Strings 1-12 when present, the seven required ones (13-19) whatever their
// type, string 20 when present, then the info atom.
KELMO_PPT_GRAMMAR_CONTAINER(BroadcastDocInfo9Container, 0xF, 0, 0x177E, false,
    { PPTStepKind::Optional, 0x0FBA, 1, PPTMake<BCTitleAtom> },
    { PPTStepKind::Optional, 0x0FBA, 2, PPTMake<BCDescriptionAtom> },
    { PPTStepKind::Optional, 0x0FBA, 3, PPTMake<BCSpeakerAtom> },
    { PPTStepKind::Optional, 0x0FBA, 4, PPTMake<BCContactAtom> },
    { PPTStepKind::Optional, 0x0FBA, 5, PPTMake<BCRexServerNameAtom> },
    { PPTStepKind::Optional, 0x0FBA, 6, PPTMake<BCEmailAddressAtom> },
    { PPTStepKind::Optional, 0x0FBA, 7, PPTMake<BCEmailNameAtom> },
    { PPTStepKind::Optional, 0x0FBA, 8, PPTMake<BCChatUrlAtom> },
    { PPTStepKind::Optional, 0x0FBA, 9, PPTMake<BCArchiveDirAtom> },
    { PPTStepKind::Optional, 0x0FBA, 10, PPTMake<BCNetShowFilesBaseDirAtom> },
    { PPTStepKind::Optional, 0x0FBA, 11, PPTMake<BCNetShowFilesDirAtom> },
    { PPTStepKind::Optional, 0x0FBA, 12, PPTMake<BCNetShowServerNameAtom> },
    { PPTStepKind::Required, 0x0FBA, 13, PPTMake<BCPptFilesBaseDirAtom> },
    { PPTStepKind::Required, 0x0FBA, 14, PPTMake<BCPptFilesDirAtom> },
    { PPTStepKind::Required, 0x0FBA, 15, PPTMake<BCPptFilesBaseUrlAtom> },
    { PPTStepKind::Required, 0x0FBA, 16, PPTMake<BCUserNameAtom> },
    { PPTStepKind::Required, 0x0FBA, 17, PPTMake<BCBroadcastDateTimeAtom> },
    { PPTStepKind::Required, 0x0FBA, 18, PPTMake<BCPresentationNameAtom> },
    { PPTStepKind::Required, 0x0FBA, 19, PPTMake<BCAsdFileNameAtom> },
    { PPTStepKind::Optional, 0x0FBA, 20, PPTMake<BCEntryIDAtom> },
    { PPTStepKind::Required, BroadcastDocInfoAtom::kRecType, -1, PPTMake<BroadcastDocInfoAtom> })

// --- Comment index, toolbar, slide list table, copyright, keywords -------

KELMO_PPT_EXTRA_STRING(AuthorNameAtom, PrintableUnicodeStringRecordBase, 0)
KELMO_PPT_EXTRA_STRING(CopyrightAtom, PrintableUnicodeStringRecordBase, 1)
KELMO_PPT_EXTRA_STRING(KeywordsAtom, PrintableUnicodeStringRecordBase, 2)
KELMO_PPT_LAYOUT_ATOM(CommentIndex10Atom, 0, 0, 0x2EE5, { "colorIndex", 4, 0xFFFFFFFF, true, 0 },
    { "commentIndexSeed", 4, 0xFFFFFFFF, true, 0 })
// Bit 0 fShowReviewingToolbar, 1 fShowReviewingGallery.
KELMO_PPT_LAYOUT_ATOM(DocToolbarStates10Atom, 0, 0, 0x36B1, { "flags", 1, 0x3, false, 0 })
KELMO_PPT_LAYOUT_ATOM(SlideListTableSize10Atom, 0, 0, 0x2EEF, { "count", 4, 0xFFFFFFFF, true, 0 })
KELMO_PPT_LAYOUT_ATOM(SlideListEntry10Atom, 0, 0, 0x2EF0, { "slideIdRef", 4, 0xFFFFFFFF, false, 0 },
    { "dwHighDateTime", 4, 0xFFFFFFFF, false, 0 }, { "dwLowDateTime", 4, 0xFFFFFFFF, false, 0 })

// An author name (any string instance), then the author's index atom.
KELMO_PPT_GRAMMAR_CONTAINER(CommentIndex10Container, 0xF, 0, 0x2EE4, false,
    { PPTStepKind::Optional, 0x0FBA, -1, PPTMake<AuthorNameAtom> },
    { PPTStepKind::Optional, CommentIndex10Atom::kRecType, -1, PPTMake<CommentIndex10Atom> })

// The size atom, then the entries up to the body's end; a record that is no
// entry ends them and stays in place. The count written is the entries'.
class SlideListTable10Container final : public PPTGrammarContainer {
public:
    static constexpr uint16_t kRecType = 0x2EF1;
    static Ref<SlideListTable10Container> Create() { return adoptRef(new SlideListTable10Container()); }
    const char* GetClassName() const override { return "SlideListTable10Container"; }
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    static constexpr size_t kSizeAtom = 0;
    static constexpr size_t kEntries = 1;

private:
    static const PPTStep kSteps[2];
    SlideListTable10Container() : PPTGrammarContainer(0xF, 0, kRecType, kSteps, 2) { }
};

// --- Summary and bookmarks ------------------------------------------------

KELMO_PPT_LAYOUT_ATOM(BookmarkSeedAtom, 0, 2, 0x07E9, { "bookmarkIdSeed", 4, 0xFFFFFFFF, false, 0 })
// bookmarkId, then the 64 name bytes, kept as they are (zero when new).
KELMO_PPT_LAYOUT_ATOM(BookmarkEntityAtom, 0, 0, 0x0FD0, { "bookmarkId", 4, 0xFFFFFFFF, false, 0 },
    { "name0", 4, 0xFFFFFFFF, false, 0 }, { "name1", 4, 0xFFFFFFFF, false, 0 }, { "name2", 4, 0xFFFFFFFF, false, 0 },
    { "name3", 4, 0xFFFFFFFF, false, 0 }, { "name4", 4, 0xFFFFFFFF, false, 0 }, { "name5", 4, 0xFFFFFFFF, false, 0 },
    { "name6", 4, 0xFFFFFFFF, false, 0 }, { "name7", 4, 0xFFFFFFFF, false, 0 }, { "name8", 4, 0xFFFFFFFF, false, 0 },
    { "name9", 4, 0xFFFFFFFF, false, 0 }, { "name10", 4, 0xFFFFFFFF, false, 0 }, { "name11", 4, 0xFFFFFFFF, false, 0 },
    { "name12", 4, 0xFFFFFFFF, false, 0 }, { "name13", 4, 0xFFFFFFFF, false, 0 }, { "name14", 4, 0xFFFFFFFF, false, 0 },
    { "name15", 4, 0xFFFFFFFF, false, 0 })
KELMO_PPT_EXTRA_STRING(BookmarkValueAtom, PrintableUnicodeStringRecordBase, 1)

KELMO_PPT_GRAMMAR_CONTAINER(BookmarkEntityAtomContainer, 0xF, 0, 0x0FD0, false,
    { PPTStepKind::Required, BookmarkEntityAtom::kRecType, -1, PPTMake<BookmarkEntityAtom> },
    { PPTStepKind::Required, 0x0FBA, -1, PPTMake<BookmarkValueAtom> })
KELMO_PPT_GRAMMAR_CONTAINER(BookmarkCollectionContainer, 0xF, 0, 0x07E3, false,
    { PPTStepKind::Required, BookmarkSeedAtom::kRecType, -1, PPTMake<BookmarkSeedAtom> },
    { PPTStepKind::List, BookmarkEntityAtomContainer::kRecType, -1, PPTMake<BookmarkEntityAtomContainer> })
KELMO_PPT_GRAMMAR_CONTAINER(SummaryContainer, 1, 0, 0x0402, false,
    { PPTStepKind::Required, BookmarkCollectionContainer::kRecType, -1, PPTMake<BookmarkCollectionContainer> })

// --- Diff trees -----------------------------------------------------------

// A diff container's atom: fIndex, 3 reserved bytes, gmiTag (the kind of
// object the diff is about), and the u32 of flags whose kept bits are the
// container's.
class Diff10Atom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x2EEE;
    static Ref<Diff10Atom> Create(uint32_t flagMask) { return adoptRef(new Diff10Atom(flagMask)); }
    const char* GetClassName() const override { return "Diff10Atom"; }
    void DescribeFields(std::string& fields) const override;
    bool Match(const PPTRecordBase* other) const override;

    uint8_t fIndex = 0;
    // Kept as read.
    uint8_t reserved[3] = {};
    int32_t gmiTag = 0;
    // Only the bits of the container's flags.
    uint32_t flags = 0;

private:
    explicit Diff10Atom(uint32_t flagMask) : ClosedLayoutRecordBase(0, 0, kRecType), m_mask(flagMask) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 12; }
    uint32_t m_mask;
};

// The kinds of diff container: each has its flags and its children.
enum class PPTDiffKind : uint8_t {
    Document,
    MainMaster,
    Slide,
    Shape,
    Text,
    Notes,
    Table,
    NamedShowList,
    SlideList,
    MasterList,
    ShapeList,
    TableList,
    HeaderFooter,
    NamedShow,
    RecolorInfo,
    ExternalObject,
    InteractiveInfo,
    SlideShow,
};

// A diff container (recType 0x2EED): its atom, then children picked by the
// kind's rule: by flag (document), by the gmiTag a child's atom holds (main
// master, slide, shape), or a list. A child the rule does not take ends the
// children; it and the rest of the body stay in place as opaque records.
// The grammar bounds the nesting, so no tree reads deeper than a handful.
class DiffContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x2EED;
    static Ref<DiffContainer> Create(PPTDiffKind kind) { return adoptRef(new DiffContainer(kind)); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override;

    PPTDiffKind GetKind() const noexcept { return m_kind; }
    // The slot's children (named slots hold one at most).
    std::vector<Ref<DiffContainer>>& Slot(size_t index) { return m_slots.at(index); }
    const std::vector<Ref<DiffContainer>>& Slot(size_t index) const { return m_slots.at(index); }

    Ref<Diff10Atom> diffAtom;

    // The document diff's flags and its slots in order (slideHFDiff,
    // notesHFDiff, namedShowListDiff, masterListDiff, slideListDiff).
    static constexpr uint32_t kSlideSize = 1u << 2, kOmitTitlePlace = 1u << 3, kNamedShowList = 1u << 4,
                              kSlideHeaderFooter = 1u << 5, kNotesHeaderFooter = 1u << 6;

private:
    explicit DiffContainer(PPTDiffKind kind);
    bool ReadChild(PPTLookAhead& ahead, PPTDiffKind kind, size_t slot);

    PPTDiffKind m_kind;
    std::vector<std::vector<Ref<DiffContainer>>> m_slots;
};

KELMO_PPT_EXTRA_STRING(ReviewerNameAtom, PrintableUnicodeStringRecordBase, 0)

// The reviewer's name and the document's diff.
class DiffTree10Container final : public PPTGrammarContainer {
public:
    static constexpr uint16_t kRecType = 0x2EEC;
    static Ref<DiffTree10Container> Create() { return adoptRef(new DiffTree10Container()); }
    const char* GetClassName() const override { return "DiffTree10Container"; }
    DiffContainer* GetDocDiff() const { return Get<DiffContainer>(1); }

private:
    static const PPTStep kSteps[2];
    DiffTree10Container() : PPTGrammarContainer(0xF, 0, kRecType, kSteps, 2) { }
};

#undef KELMO_PPT_EXTRA_STRING

} // namespace kelmo

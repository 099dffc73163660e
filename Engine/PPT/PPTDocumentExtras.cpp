/*
 * Holds the choice of view records, two step tables for simple containers, and the reading and
 * writing of the diff tree. All diff containers share one class and one record type, so a table of
 * rules keyed by PPTDiffKind supplies the name, flag mask and permitted children of each kind.
 * DiffContainer::ReadBody looks at the gmiTag of the next child without consuming it, matches it
 * against the rule, and creates a child of the right kind, which reads its own body in the same
 * way. GetSlots lists the children back in the order they were read.
 */
#include "Engine/PPT/PPTDocumentExtras.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/PPT/PPTLookAhead.h"

namespace kelmo {

// The record instance alone decides: 0 is a slide view, and any other value is taken as a notes
// view.
bool SlideViewInfoInstance::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*)
{
    if (rh_.recInstance == 0)
        m_pContainedItem_ = SlideViewInfoContainer::Create();
    else
        m_pContainedItem_ = NotesViewInfoContainer::Create();
    return true;
}

// The size atom is required and comes first, followed by the list of entries.
const PPTStep SlideListTable10Container::kSteps[2] = {
    { PPTStep::Kind::Required, SlideListTableSize10Atom::kRecType, -1, PPTMake<SlideListTableSize10Atom> },
    { PPTStep::Kind::List, SlideListEntry10Atom::kRecType, -1, PPTMake<SlideListEntry10Atom> },
};

// The stored count is refreshed from the actual entries just before writing, so code that adds or
// removes entries need not maintain it. With three entries the atom's first value becomes 3,
// whatever was read.
bool SlideListTable10Container::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    if (auto* size = Get<SlideListTableSize10Atom>(kSizeAtom))
        size->SetValue(0, static_cast<uint32_t>(Children(kEntries).size()));
    return PPTGrammarContainer::WriteBody(stream, helper);
}

// The second step needs its own creator because a diff container can't be made from the header
// alone: its kind must be given, and at the root of the tree that is Document.
const PPTStep DiffTree10Container::kSteps[2] = {
    { PPTStep::Kind::Required, 0x0FBA, -1, PPTMake<ReviewerNameAtom> },
    { PPTStep::Kind::Required, DiffContainer::kRecType, -1,
        [](const RecordHeader&) -> Ref<PPTRecordBase> { return DiffContainer::Create(PPTDiffKind::Document); } },
};

// --- Diff containers ------------------------------------------------------

bool Diff10Atom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // Checked before the first field is read, so a body too short for the fixed fields fails
    // without using up any of it.
    if (rh_.recLen < GetFieldsLength())
        return false;
    fIndex = MobileHelper::ReadByteX(stream);
    for (uint8_t& byte : reserved)
        byte = MobileHelper::ReadByteX(stream);
    gmiTag = MobileHelper::ReadIntX(stream);
    // Bits outside the mask of the container's kind are dropped on reading. With the notes mask
    // 0x2, a stored 0x7 becomes 0x2, and the dropped bits are not written back.
    flags = MobileHelper::ReadUIntX(stream) & m_mask;
    return true;
}

// The reserved bytes go out as they were read. The flags are masked again because they may have
// been changed since reading.
bool Diff10Atom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MobileHelper::WriteByte(stream, fIndex) && MobileHelper::WriteByte(stream, reserved[0])
        && MobileHelper::WriteByte(stream, reserved[1]) && MobileHelper::WriteByte(stream, reserved[2])
        && MobileHelper::WriteInt(stream, gmiTag) && MobileHelper::WriteUInt(stream, flags & m_mask);
}

void Diff10Atom::DescribeFields(std::string& fields) const
{
    fields
        = "fIndex=" + std::to_string(fIndex) + " gmiTag=" + std::to_string(gmiTag) + " flags=" + std::to_string(flags);
}

// The reserved bytes are left out, so two atoms that differ just there still match.
bool Diff10Atom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const Diff10Atom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->fIndex == fIndex && atom->gmiTag == gmiTag
        && atom->flags == flags;
}

namespace {

// The gmiTag values children are told apart by.
constexpr int32_t kTagSlide = 2;
constexpr int32_t kTagMainMaster = 3;
constexpr int32_t kTagShapeList = 6;
constexpr int32_t kTagText = 9;
constexpr int32_t kTagNotes = 10;
constexpr int32_t kTagSlideShow = 11;
constexpr int32_t kTagHeaderFooter = 12;
constexpr int32_t kTagRecolorInfo = 18;
constexpr int32_t kTagExternalObject = 19;
constexpr int32_t kTagTableList = 21;
constexpr int32_t kTagInteractiveInfo = 23;
// Marks a slot that takes a child whatever its gmiTag is.
constexpr int32_t kAnyTag = -1;

// One permitted child: the kind to create for it and the gmiTag it must carry.
struct DiffSlot {
    PPTDiffKind kind;
    int32_t gmiTag;
};

// What sets one diff kind apart from another. A list kind repeats its item without limit and has
// no slots; the other kinds take at most one child per slot, and an empty slots vector means no
// children.
struct DiffRule {
    const char* name;
    uint32_t flagMask;
    // A list's item kind; the master list picks its items by gmiTag.
    bool isList;
    // Used just when isList is set; in the other rows it simply repeats the row's own kind.
    PPTDiffKind item;
    std::vector<DiffSlot> slots;
};

// The enum value is used directly as the index, so the rows must stand in the order of the
// PPTDiffKind enumerators. A new kind needs its row at the same position, or every later kind
// would get the wrong rule.
const DiffRule& RuleOf(PPTDiffKind kind)
{
    using K = PPTDiffKind;
    // The slots of a row are in the order the children are expected in the file. Two equal slots
    // in a row, as for interactive info, allow two such children.
    static const DiffRule kRules[] = {
        { "DocDiff10Container", 0x7C, false, K::Document,
            { { K::HeaderFooter, kTagHeaderFooter }, { K::HeaderFooter, kTagHeaderFooter },
                { K::NamedShowList, kAnyTag }, { K::MasterList, kAnyTag }, { K::SlideList, kAnyTag } } },
        { "MainMasterDiffContainer", 0xF003, false, K::MainMaster,
            { { K::ShapeList, kTagShapeList }, { K::TableList, kTagTableList }, { K::Notes, kTagNotes } } },
        { "SlideDiffContainer", 0x1DF3, false, K::Slide,
            { { K::ShapeList, kTagShapeList }, { K::TableList, kTagTableList }, { K::SlideShow, kTagSlideShow },
                { K::HeaderFooter, kTagHeaderFooter }, { K::Notes, kTagNotes } } },
        { "ShapeDiffContainer", 0x57FEFF, false, K::Shape,
            { { K::Text, kTagText }, { K::RecolorInfo, kTagRecolorInfo }, { K::ExternalObject, kTagExternalObject },
                { K::InteractiveInfo, kTagInteractiveInfo }, { K::InteractiveInfo, kTagInteractiveInfo } } },
        { "TextDiffContainer", 0x4, false, K::Text, {} },
        { "NotesDiffContainer", 0x2, false, K::Notes, {} },
        { "TableDiffContainer", 0xF, false, K::Table, {} },
        { "NamedShowListDiffContainer", 0, true, K::NamedShow, {} },
        { "SlideListDiffContainer", 0, true, K::Slide, {} },
        { "MasterListDiffContainer", 0, true, K::MainMaster, {} },
        { "ShapeListDiffContainer", 0, true, K::Shape, {} },
        { "TableListDiffContainer", 0, true, K::Table, {} },
        { "HeaderFooterDiffContainer", 0, false, K::HeaderFooter, {} },
        { "NamedShowDiffContainer", 0, false, K::NamedShow, {} },
        { "RecolorInfoDiffContainer", 0, false, K::RecolorInfo, {} },
        { "ExternalObjectDiffContainer", 0, false, K::ExternalObject, {} },
        { "InteractiveInfoDiffContainer", 0, false, K::InteractiveInfo, {} },
        { "SlideShowDiffContainer", 0, false, K::SlideShow, {} },
    };
    return kRules[static_cast<size_t>(kind)];
}

// The gmiTag of the diff container whose header is ahead, read from its
// atom without moving the stream; false when it is no diff container.
bool PeekGmiTag(PPTLookAhead& ahead, BaseBinaryInputStream* stream, int32_t& gmiTag)
{
    const RecordHeader& header = ahead.Header();
    // Its atom's header, fIndex and the reserved bytes come first.
    if (!ahead.Has() || header.recType != DiffContainer::kRecType || header.recLen < 16)
        return false;
    uint32_t at = stream->GetOffset();
    // The child's own header has already been read, so the stream stands at its body. Skipping the
    // atom's 8-byte header, fIndex and 3 reserved bytes makes 12, and the 4-byte tag ends at 16,
    // the least length accepted above.
    stream->SetOffset(at + 12);
    gmiTag = MobileHelper::ReadIntX(stream);
    // The position is put back so that Take still reads the child from the start of its body.
    stream->SetOffset(at);
    return true;
}

} // namespace

// The number of slots is fixed here from the rule: one for a list, five for a shape, none for a
// text diff. The atom gets its flag mask at the same time, so it must be made for the right kind.
DiffContainer::DiffContainer(PPTDiffKind kind)
    : PPTSlotContainer(0xF, 0, kRecType),
      diffAtom(Diff10Atom::Create(RuleOf(kind).flagMask)),
      m_kind(kind),
      m_slots(RuleOf(kind).isList ? 1 : RuleOf(kind).slots.size())
{
}

const char* DiffContainer::GetClassName() const
{
    return RuleOf(m_kind).name;
}

// The child is stored before it is read, so a failed read leaves it in its slot. Nested diffs are
// read by recursion through the child's own ReadBody.
bool DiffContainer::ReadChild(PPTLookAhead& ahead, PPTDiffKind kind, size_t slot)
{
    Ref<DiffContainer> child = Create(kind);
    m_slots[slot].push_back(child);
    return ahead.Take(*child);
}

bool DiffContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // Empties each slot but keeps their number, so the indexes stay valid and a second read does
    // not add to the children of the first.
    for (std::vector<Ref<DiffContainer>>& slot : m_slots)
        slot.clear();
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!ahead.Has() || !ahead.Take(*diffAtom))
        return false;
    const DiffRule& rule = RuleOf(m_kind);
    int32_t gmiTag = 0;
    if (rule.isList) {
        // Items up to the body's end; one that is no item of this list
        // ends them and stays in place.
        while (PeekGmiTag(ahead, stream, gmiTag)) {
            PPTDiffKind kind = rule.item;
            if (m_kind == PPTDiffKind::MasterList) {
                // Tag 3 makes a main master diff and tag 2 a slide diff. Another tag ends the list
                // without consuming that child.
                if (gmiTag != kTagMainMaster && gmiTag != kTagSlide)
                    break;
                kind = gmiTag == kTagMainMaster ? PPTDiffKind::MainMaster : PPTDiffKind::Slide;
            }
            if (!ReadChild(ahead, kind, 0))
                return false;
        }
        return FinishRead(ahead);
    }
    // Each slot is tried once, and a child that does not fit stays ahead for the next slot. In a
    // slide diff, a child tagged 21 fails the shape list slot and is taken by the table list; one
    // tagged 10 after it passes over two slots and lands in notes. Children out of this order are
    // not picked up by an earlier slot.
    for (size_t i = 0; i < rule.slots.size(); ++i) {
        if (!PeekGmiTag(ahead, stream, gmiTag))
            break;
        const DiffSlot& slot = rule.slots[i];
        bool applies = slot.gmiTag == kAnyTag || slot.gmiTag == gmiTag;
        if (m_kind == PPTDiffKind::Document) {
            // The header and footer diffs and the named show list follow
            // their flags; the master list is always there and the slide
            // list, last, when a child is left.
            static constexpr uint32_t kSlotFlags[] = { kSlideHeaderFooter, kNotesHeaderFooter, kNamedShowList, 0, 0 };
            // Both header and footer slots want tag 12, so the flags tell them apart: with just
            // the notes flag set, the child skips slot 0 and goes to slot 1. The flag array runs
            // parallel to the slots of the Document row and must be changed with it.
            if (kSlotFlags[i] && !(diffAtom->flags & kSlotFlags[i]))
                applies = false;
        }
        if (applies && !ReadChild(ahead, slot.kind, i))
            return false;
    }
    return FinishRead(ahead);
}

// The atom comes first, as ReadBody requires. Empty slots add nothing, so unlike the document's
// list this one has no nulls and its length varies.
void DiffContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(diffAtom.get());
    for (const std::vector<Ref<DiffContainer>>& slot : m_slots) {
        for (const Ref<DiffContainer>& child : slot)
            slots.push_back(child.get());
    }
}

} // namespace kelmo

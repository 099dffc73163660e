/*
 * Reads the bodies of slide, main master, notes and handout records into typed children, and lists
 * those children again in a fixed order. ReadBody walks its children through a PPTLookAhead, which
 * shows the next header before anything is taken, so an optional child is created only when its
 * header is there. Slides and handouts expect one fixed order; main masters and notes dispatch on
 * the type of each header instead. Round-trip children go through small choice records, whose
 * SetupContainedItem picks the concrete atom from the header already read. GetSlots must name each
 * child that ReadBody can fill, or that child drops out of the list.
 */
#include "Engine/PPT/PPTSlideContainers.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/PPT/PPTLookAhead.h"

namespace kelmo {

namespace {

using MH = MobileHelper;

// An absent optional child still adds an entry, a null one, so whoever walks the slots must expect
// nulls.
template <typename T> void Put(std::vector<PPTRecordBase*>& slots, const RefPtr<T>& child)
{
    slots.push_back(child.get());
}

// Adds one entry per element in list order. An empty list adds nothing, so the number of slots
// differs from record to record.
template <typename T> void Put(std::vector<PPTRecordBase*>& slots, const std::vector<Ref<T>>& list)
{
    for (const Ref<T>& child : list)
        slots.push_back(child.get());
}

// Makes a T into slot and takes it from the header ahead.
template <typename T> bool TakeInto(PPTLookAhead& ahead, RefPtr<T>& slot)
{
    // The child is put into the slot before it is read. The slot is therefore set even when Take
    // fails, and the caller has to give up on the false result rather than test the slot.
    Ref<T> child = T::Create();
    slot = child;
    return ahead.Take(*child);
}

// The list form of TakeInto, for children that may repeat. The new element stays at the end of the
// list even when its read fails.
template <typename T> bool TakeAppend(PPTLookAhead& ahead, std::vector<Ref<T>>& list)
{
    Ref<T> child = T::Create();
    list.push_back(child);
    return ahead.Take(*child);
}

// These are the same two types that CommonRoundTrip can create, so each record the handout loop
// accepts gets a typed item. Change the two together.
bool IsRoundTripOfHandout(uint16_t type)
{
    return type == RoundTripThemeAtom::kRecType || type == RoundTripColorMappingAtom::kRecType;
}

} // namespace

// --- Atoms ----------------------------------------------------------------

bool SlideFlags::ReadFromStream(BaseBinaryInputStream* stream)
{
    // All sixteen bits are split between the three flags and reserved. For example 0x000D sets
    // fMasterObjects and fMasterBackground, leaves fMasterScheme false and puts 0x0008 into
    // reserved.
    uint16_t flags = MH::ReadUShortX(stream);
    fMasterObjects = flags & 1;
    // The masked value is 2 or 0, and the conversion to bool makes it true or false. WriteToStream
    // therefore has to shift the flag back to its bit.
    fMasterScheme = flags & 2;
    fMasterBackground = flags & 4;
    reserved = flags & ~7;
    return true;
}

bool SlideFlags::WriteToStream(BaseBinaryOutputStream* stream) const
{
    // Shifts bind tighter than the bitwise or, so each flag lands on its own bit. Masking reserved
    // keeps stray low bits in it from switching on a flag: reserved 0x0008 with the first and
    // third flags gives 0x000D again.
    return MH::WriteUShort(
        stream, static_cast<uint16_t>((reserved & ~7) | fMasterObjects | fMasterScheme << 1 | fMasterBackground << 2));
}

// The fields have no tags or offsets of their own, so the order of the reads is the layout.
// WriteFields must keep the same order and widths.
bool SlideAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    geom = MH::ReadIntX(stream);
    // Each placeholder type takes one byte in the stream though it is held in an int32_t, so the
    // eight of them use 8 bytes, not 32.
    for (int32_t& type : rgPlaceholderTypes)
        type = MH::ReadByteX(stream);
    masterIdRef = MH::ReadUIntX(stream);
    notesIdRef = MH::ReadUIntX(stream);
    // The result is not tested because SlideFlags::ReadFromStream returns true on every path.
    slideFlags.ReadFromStream(stream);
    unused = MH::ReadUShortX(stream);
    return true;
}

// Stops at the first write that fails, which leaves the fields before it already in the stream.
bool SlideAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    if (!MH::WriteInt(stream, geom))
        return false;
    for (int32_t type : rgPlaceholderTypes) {
        // The cast keeps the low byte only: -1 goes out as 0xFF, and 0x10D would go out as 0x0D.
        if (!MH::WriteByte(stream, static_cast<uint8_t>(type)))
            return false;
    }
    return MH::WriteUInt(stream, masterIdRef) && MH::WriteUInt(stream, notesIdRef) && slideFlags.WriteToStream(stream)
        && MH::WriteUShort(stream, unused);
}

// Compares the fields that carry meaning. The unused word and the reserved flag bits are left out,
// so two atoms that differ only there still match.
bool SlideAtom::Match(const PPTRecordBase* other) const
{
    // The cast gives null for a null pointer and for a record of another class, and both then
    // count as no match.
    auto* atom = dynamic_cast<const SlideAtom*>(other);
    if (!atom || !PPTRecordBase::Match(other) || atom->geom != geom || atom->masterIdRef != masterIdRef
        || atom->notesIdRef != notesIdRef || !atom->slideFlags.Match(slideFlags))
        return false;
    for (size_t i = 0; i < rgPlaceholderTypes.size(); ++i) {
        // Compares what would be written, not what is held: -1 and 255 are different integers but
        // the same byte 0xFF, so they match.
        if (static_cast<uint8_t>(atom->rgPlaceholderTypes[i]) != static_cast<uint8_t>(rgPlaceholderTypes[i]))
            return false;
    }
    return true;
}

// Same scheme as SlideAtom: an id, the two flag bytes, then a word that is carried along so that
// writing gives it back.
bool NotesAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    slideIdRef = MH::ReadUIntX(stream);
    slideFlags.ReadFromStream(stream);
    unused = MH::ReadUShortX(stream);
    return true;
}

bool NotesAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteUInt(stream, slideIdRef) && slideFlags.WriteToStream(stream) && MH::WriteUShort(stream, unused);
}

// --- Round-trip choices ---------------------------------------------------

bool RoundTripSlideRecord::Lists(uint16_t recType)
{
    // SlideContainer::ReadBody asks this before it makes a record, so the list decides where its
    // round-trip loop stops. It must name the same seven types that SetupContainedItem can create.
    // A type added only there would end the loop and never reach the new case.
    switch (recType) {
    case RoundTripThemeAtom::kRecType:
    case RoundTripColorMappingAtom::kRecType:
    case RoundTripCompositeMasterId12Atom::kRecType:
    case RoundTripContentMasterId12Atom::kRecType:
    case RoundTripAnimationAtom::kRecType:
    case RoundTripAnimationHashAtom::kRecType:
    case RoundTripSlideSyncInfo12Container::kRecType:
        return true;
    default:
        return false;
    }
}

namespace {

// The round-trip atoms every choice shares.
RefPtr<MSOfficeRecordBase> CommonRoundTrip(uint16_t recType)
{
    // A null result means only that the type is not shared. The caller then tries its own types
    // before it treats the record as unlisted.
    switch (recType) {
    case RoundTripThemeAtom::kRecType:
        return RoundTripThemeAtom::Create();
    case RoundTripColorMappingAtom::kRecType:
        return RoundTripColorMappingAtom::Create();
    default:
        return nullptr;
    }
}

} // namespace

// Needs rh_ to hold the header already, since the type in it is the sole basis for the choice. The
// stream is not touched here; this step only makes the empty item.
bool RoundTripSlideRecord::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    // The shared types are tried first. The switch below assigns only for its own types, so a
    // theme or color mapping atom found here passes through the default case unchanged.
    m_pContainedItem_ = CommonRoundTrip(rh_.recType);
    switch (rh_.recType) {
    case RoundTripCompositeMasterId12Atom::kRecType:
        m_pContainedItem_ = RoundTripCompositeMasterId12Atom::Create();
        break;
    case RoundTripContentMasterId12Atom::kRecType:
        m_pContainedItem_ = RoundTripContentMasterId12Atom::Create();
        break;
    case RoundTripAnimationAtom::kRecType:
        m_pContainedItem_ = RoundTripAnimationAtom::Create();
        break;
    case RoundTripAnimationHashAtom::kRecType:
        m_pContainedItem_ = RoundTripAnimationHashAtom::Create();
        break;
    case RoundTripSlideSyncInfo12Container::kRecType:
        m_pContainedItem_ = RoundTripSlideSyncInfo12Container::Create();
        break;
    default:
        break;
    }
    // The item is still null only when neither the shared list nor the switch knew the type, and
    // then KeepUnlistedItem decides the result.
    return m_pContainedItem_ ? true : KeepUnlistedItem(helper);
}

// Works like the slide choice with another set of types. Note the near twins: a main master lists
// RoundTripContentMasterInfo12Atom, a slide lists RoundTripContentMasterId12Atom, and neither
// accepts the other's as a typed item.
bool RoundTripMainMasterRecord::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    m_pContainedItem_ = CommonRoundTrip(rh_.recType);
    switch (rh_.recType) {
    case RoundTripOriginalMainMasterId12Atom::kRecType:
        m_pContainedItem_ = RoundTripOriginalMainMasterId12Atom::Create();
        break;
    case RoundTripCompositeMasterId12Atom::kRecType:
        m_pContainedItem_ = RoundTripCompositeMasterId12Atom::Create();
        break;
    case RoundTripContentMasterInfo12Atom::kRecType:
        m_pContainedItem_ = RoundTripContentMasterInfo12Atom::Create();
        break;
    // MainMasterContainer::ReadBody routes this type to a slot of its own, so it does not put such
    // a record into rgRoundTripMainMaster.
    case RoundTripOArtTextStyles12Atom::kRecType:
        m_pContainedItem_ = RoundTripOArtTextStyles12Atom::Create();
        break;
    case RoundTripAnimationAtom::kRecType:
        m_pContainedItem_ = RoundTripAnimationAtom::Create();
        break;
    case RoundTripAnimationHashAtom::kRecType:
        m_pContainedItem_ = RoundTripAnimationHashAtom::Create();
        break;
    default:
        break;
    }
    return m_pContainedItem_ ? true : KeepUnlistedItem(helper);
}

bool NotesRoundTripAtom::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    m_pContainedItem_ = CommonRoundTrip(rh_.recType);
    // The one type that notes have beyond the shared two. A plain test is enough, as it cannot
    // overwrite a shared item: the types differ.
    if (rh_.recType == RoundTripNotesMasterTextStyles12Atom::kRecType)
        m_pContainedItem_ = RoundTripNotesMasterTextStyles12Atom::Create();
    return m_pContainedItem_ ? true : KeepUnlistedItem(helper);
}

// A handout has no types beyond the shared ones, so whatever CommonRoundTrip does not know is
// handed to KeepUnlistedItem.
bool HandoutRoundTripAtom::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    m_pContainedItem_ = CommonRoundTrip(rh_.recType);
    return m_pContainedItem_ ? true : KeepUnlistedItem(helper);
}

// The record type alone separates the two: 0x03F8 makes a main master, 0x03EE a slide container,
// which is the form a title master has. Other types are kept without a typed item.
bool MasterOrSlideContainer::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    if (rh_.recType == MainMasterContainer::kRecType)
        m_pContainedItem_ = MainMasterContainer::Create();
    else if (rh_.recType == SlideContainer::kRecType)
        m_pContainedItem_ = SlideContainer::Create();
    else
        return KeepUnlistedItem(helper);
    return true;
}

// --- SlideContainer -------------------------------------------------------

bool SlideContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The look-ahead is given the body length from the header, which sets how far the children of
    // this slide reach.
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // From here on the order of the statements is the order of the children. An optional child
    // that comes later than its place is not put into its slot.
    if (!ahead.Take(*slideAtom))
        return false;
    if (ahead.Is(SlideShowSlideInfoAtom::kRecType) && !TakeInto(ahead, slideShowSlideInfoAtom))
        return false;
    if (ahead.Is(HeadersFootersContainerBase::kRecType) && !TakeInto(ahead, perSlideHFContainer))
        return false;
    // Only a sync record at this place, ahead of the drawing, goes to this slot. The same type
    // after the tags is accepted by Lists and lands in rgRoundTripSlide, so code looking for it
    // must check both.
    if (ahead.Is(RoundTripSlideSyncInfo12Container::kRecType) && !TakeInto(ahead, rtSlideSyncInfo12))
        return false;
    // Both are required and stand next to each other, so they are taken without a look at the
    // header first.
    if (!ahead.Take(*drawing) || !ahead.Take(*slideSchemeColorSchemeAtom))
        return false;
    // The instance has to be tested too, because TemplateNameAtom uses the same record type and
    // differs in the instance only.
    if (ahead.Is(SlideNameAtom::kRecType, SlideNameAtom::kRecInstance) && !TakeInto(ahead, slideNameAtom))
        return false;
    if (ahead.Is(kProgTagsType) && !TakeInto(ahead, slideProgTagsContainer))
        return false;
    // Has() comes first, so Header() is asked for only while there is a record. The loop ends at
    // the first type that Lists does not name, even if listed ones follow it.
    while (ahead.Has() && RoundTripSlideRecord::Lists(ahead.Header().recType)) {
        if (!TakeAppend(ahead, rgRoundTripSlide))
            return false;
    }
    // The typed children are done; the rest of the body, if there is one, is left to FinishRead.
    return FinishRead(ahead);
}

// Mirrors the order of ReadBody. The three required children are pushed directly since a Ref is
// never empty, while Put covers the ones that may be absent.
void SlideContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(slideAtom.get());
    Put(slots, slideShowSlideInfoAtom);
    Put(slots, perSlideHFContainer);
    Put(slots, rtSlideSyncInfo12);
    slots.push_back(drawing.get());
    slots.push_back(slideSchemeColorSchemeAtom.get());
    Put(slots, slideNameAtom);
    Put(slots, slideProgTagsContainer);
    Put(slots, rgRoundTripSlide);
}

// --- MainMasterContainer --------------------------------------------------

bool MainMasterContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // The slide atom is the one child with a fixed place. It must come first, and the loop below
    // has no case for it.
    if (!ahead.Take(*slideAtom))
        return false;
    // Children come in any order; a second one of a slot is kept in place.
    bool drawingRead = false;
    // The drawing and the color scheme exist from construction on, so their pointers cannot tell
    // whether one was read. These two flags do. Optional children need no flag, as their slot is
    // null until the first one is taken.
    bool schemeRead = false;
    while (ahead.Has()) {
        // The cases look at header before they take a record and not afterwards. Keep that order,
        // since taking a record moves the look-ahead on.
        const RecordHeader& header = ahead.Header();
        bool ok = true;
        switch (header.recType) {
        case RoundTripThemeAtom::kRecType:
        case RoundTripColorMappingAtom::kRecType:
        case RoundTripOriginalMainMasterId12Atom::kRecType:
        case RoundTripCompositeMasterId12Atom::kRecType:
        case RoundTripContentMasterInfo12Atom::kRecType:
        case RoundTripAnimationAtom::kRecType:
        case RoundTripAnimationHashAtom::kRecType:
            // These types may repeat, so each goes to the list without a test for an earlier one.
            // RoundTripMainMasterRecord later picks the concrete atom.
            ok = TakeAppend(ahead, rgRoundTripMainMaster);
            break;
        case kDrawingType:
            // The flag is set even if the read failed, which does no harm: the test after the
            // switch leaves the method in that case.
            ok = drawingRead ? KeepExtra(ahead) : ahead.Take(*drawing);
            drawingRead = true;
            break;
        case RoundTripOArtTextStyles12Atom::kRecType:
            // TakeInto fills the slot, so the null test sends the first record to the slot and
            // later ones to KeepExtra.
            ok = roundTripOArtTextStyles12Atom ? KeepExtra(ahead) : TakeInto(ahead, roundTripOArtTextStyles12Atom);
            break;
        case SlideShowSlideInfoAtom::kRecType:
            ok = slideShowSlideInfoAtom ? KeepExtra(ahead) : TakeInto(ahead, slideShowSlideInfoAtom);
            break;
        case ColorSchemeAtomBase::kRecType:
            // One record type serves two roles, told apart by the instance. List elements may
            // repeat; the slide's own scheme is taken once. A second one, or an unknown instance,
            // goes to KeepExtra.
            if (header.recInstance == SchemeListElementColorSchemeAtom::kRecInstance)
                ok = TakeAppend(ahead, rgSchemeListElementColorScheme);
            else if (header.recInstance == SlideSchemeColorSchemeAtom::kRecInstance && !schemeRead) {
                ok = ahead.Take(*slideSchemeColorSchemeAtom);
                schemeRead = true;
            } else
                ok = KeepExtra(ahead);
            break;
        case TextMasterStyleAtom::kRecType:
            ok = TakeAppend(ahead, rgTextMasterStyle);
            break;
        case SlideNameAtom::kRecType:
            // The slide name and the template name share this type as well. Each has its own slot,
            // so one of each can be read, in either order.
            if (header.recInstance == SlideNameAtom::kRecInstance && !slideNameAtom)
                ok = TakeInto(ahead, slideNameAtom);
            else if (header.recInstance == TemplateNameAtom::kRecInstance && !templateNameAtom)
                ok = TakeInto(ahead, templateNameAtom);
            else
                ok = KeepExtra(ahead);
            break;
        case HeadersFootersContainerBase::kRecType:
            ok = perSlideHeadersFootersContainer ? KeepExtra(ahead) : TakeInto(ahead, perSlideHeadersFootersContainer);
            break;
        case kProgTagsType:
            if (slideProgTagsContainer)
                ok = KeepExtra(ahead);
            else
                ok = TakeInto(ahead, slideProgTagsContainer);
            break;
        default:
            // An unknown type is no error here: it is passed to KeepExtra and the loop goes on.
            ok = KeepExtra(ahead);
            break;
        }
        // One test serves all the cases, so a new case only has to set ok.
        if (!ok)
            return false;
    }
    // The required children must have come.
    return drawingRead && schemeRead && FinishRead(ahead);
}

// The order here is fixed and does not depend on the order in which the children were read. A
// drawing read before the text styles is still listed after them.
void MainMasterContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(slideAtom.get());
    Put(slots, rgSchemeListElementColorScheme);
    Put(slots, rgTextMasterStyle);
    Put(slots, roundTripOArtTextStyles12Atom);
    Put(slots, slideShowSlideInfoAtom);
    Put(slots, perSlideHeadersFootersContainer);
    slots.push_back(drawing.get());
    slots.push_back(slideSchemeColorSchemeAtom.get());
    Put(slots, slideNameAtom);
    Put(slots, slideProgTagsContainer);
    Put(slots, rgRoundTripMainMaster);
    Put(slots, templateNameAtom);
}

// ReadBody keeps every text style, also several with the same instance. This search runs in read
// order, so a later duplicate is never returned.
TextMasterStyleAtom* MainMasterContainer::GetTextMasterStyleAtom(uint16_t instance) const
{
    for (const Ref<TextMasterStyleAtom>& style : rgTextMasterStyle) {
        if (style->rh_.recInstance == instance)
            return style.get();
    }
    return nullptr;
}

// --- NotesContainer -------------------------------------------------------

bool NotesContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // Follows the scheme of MainMasterContainer: one leading atom, then children in free order.
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!ahead.Take(*notesAtom))
        return false;
    // Needed for the same reason as in the main master: both children exist before the read, so a
    // non-null pointer proves nothing.
    bool drawingRead = false;
    bool schemeRead = false;
    while (ahead.Has()) {
        const RecordHeader& header = ahead.Header();
        bool ok = true;
        switch (header.recType) {
        // The constant is qualified because NotesContainer does not derive from SlideContainerBase
        // and only borrows its type numbers.
        case SlideContainerBase::kDrawingType:
            ok = drawingRead ? KeepExtra(ahead) : ahead.Take(*drawing);
            drawingRead = true;
            break;
        case RoundTripThemeAtom::kRecType:
        case RoundTripColorMappingAtom::kRecType:
        case RoundTripNotesMasterTextStyles12Atom::kRecType:
            ok = TakeAppend(ahead, rgNotesRoundTripAtom);
            break;
        case ColorSchemeAtomBase::kRecType:
            // Notes have no list of further schemes, so a scheme with another instance goes to
            // KeepExtra, as does a second one with this instance.
            if (header.recInstance == SlideSchemeColorSchemeAtom::kRecInstance && !schemeRead) {
                ok = ahead.Take(*slideSchemeColorSchemeAtom);
                schemeRead = true;
            } else
                ok = KeepExtra(ahead);
            break;
        case SlideNameAtom::kRecType:
            // The whole condition before the question mark decides. A template name has the same
            // type but another instance, so in notes it is kept as an extra.
            ok = header.recInstance == SlideNameAtom::kRecInstance && !slideNameAtom ? TakeInto(ahead, slideNameAtom)
                                                                                     : KeepExtra(ahead);
            break;
        case SlideContainerBase::kProgTagsType:
            if (slideProgTagsContainer)
                ok = KeepExtra(ahead);
            else
                ok = TakeInto(ahead, slideProgTagsContainer);
            break;
        default:
            ok = KeepExtra(ahead);
            break;
        }
        if (!ok)
            return false;
    }
    // A notes page without its drawing or scheme is refused even when each child present was read
    // well. FinishRead is not called then.
    return drawingRead && schemeRead && FinishRead(ahead);
}

// Required children first, then the optional ones, then the list, whatever order the body had.
void NotesContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(notesAtom.get());
    slots.push_back(drawing.get());
    slots.push_back(slideSchemeColorSchemeAtom.get());
    Put(slots, slideNameAtom);
    Put(slots, slideProgTagsContainer);
    Put(slots, rgNotesRoundTripAtom);
}

// --- HandoutContainer -----------------------------------------------------

bool HandoutContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // A handout has no leading atom, so its body begins with the drawing. The order is fixed, as
    // for slides.
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!ahead.Take(*drawing) || !ahead.Take(*slideSchemeColorSchemeAtom))
        return false;
    if (ahead.Is(SlideNameAtom::kRecType, SlideNameAtom::kRecInstance) && !TakeInto(ahead, slideNameAtom))
        return false;
    if (ahead.Is(SlideContainerBase::kProgTagsType) && !TakeInto(ahead, slideProgTagsContainer))
        return false;
    // Ends at the first record that is neither a theme nor a color mapping atom.
    while (ahead.Has() && IsRoundTripOfHandout(ahead.Header().recType)) {
        if (!TakeAppend(ahead, rgHandoutRoundTripAtom))
            return false;
    }
    // What follows is kept, not dropped.
    return FinishRead(ahead);
}

// Lists the children in the order ReadBody takes them, with null entries for a missing name or
// tags.
void HandoutContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(drawing.get());
    slots.push_back(slideSchemeColorSchemeAtom.get());
    Put(slots, slideNameAtom);
    Put(slots, slideProgTagsContainer);
    Put(slots, rgHandoutRoundTripAtom);
}

} // namespace kelmo

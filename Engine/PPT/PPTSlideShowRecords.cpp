/*
 * Converts slide show settings, named shows and interactive information between their binary
 * records and typed fields. The atoms read and write fixed sequences of numbers and split packed
 * flag words into bools, keeping the remaining bits so that a write can restore them. The
 * containers read through a PPTLookAhead: a required child first, where there is one, then an
 * optional or repeated one, then whatever is left over. For each container, WriteBody, GetLength
 * and CollectChildren must cover the same children.
 */
#include "Engine/PPT/PPTSlideShowRecords.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/PPT/PPTLookAhead.h"

namespace kelmo {

namespace {

using MH = MobileHelper;

// Moves the wanted bit to position 0 and drops the others: for 0x14, bit 2 gives 5 & 1, true, and
// bit 3 gives 2 & 1, false.
constexpr bool Bit(uint32_t word, int bit)
{
    return (word >> bit) & 1;
}
// The reverse of Bit: true at bit 8 gives 0x100, false gives 0 at every position. The cast makes
// the shift unsigned.
constexpr uint32_t Put(bool flag, int bit)
{
    return static_cast<uint32_t>(flag) << bit;
}

} // namespace

// --- SlideShowDocInfoAtom -------------------------------------------------

bool SlideShowDocInfoAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // The result is held back until the end, so the remaining fields are read even when the color
    // fails.
    bool ok = penColor.ReadFromStream(stream);
    restartTime = MH::ReadIntX(stream);
    startSlide = MH::ReadShortX(stream);
    endSlide = MH::ReadShortX(stream);
    // Reads every unit of namedShow with no stop at a zero, so the fields after it begin at the
    // right place.
    for (char16_t& unit : namedShow)
        unit = MH::ReadUShortX(stream);
    uint16_t flags = MH::ReadUShortX(stream);
    fAutoAdvance = Bit(flags, 0);
    fWillSkipBuilds = Bit(flags, 1);
    fUseSlideRange = Bit(flags, 2);
    fDocUseNamedShow = Bit(flags, 3);
    fBrowseMode = Bit(flags, 4);
    fKioskMode = Bit(flags, 5);
    fWillSkipNarration = Bit(flags, 6);
    fLoopContinuously = Bit(flags, 7);
    fHideScrollBar = Bit(flags, 8);
    // The mask 0x1FF covers the nine flags in bits 0-8. For example 0x0281 sets fAutoAdvance and
    // fLoopContinuously and leaves 0x0200 here.
    reservedFlags = flags & ~0x1FF;
    unused = MH::ReadUShortX(stream);
    return ok;
}

bool SlideShowDocInfoAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // The calls run from left to right and stop at the first failure, so their order is the file
    // layout.
    if (!penColor.WriteToStream(stream) || !MH::WriteInt(stream, restartTime) || !MH::WriteShort(stream, startSlide)
        || !MH::WriteShort(stream, endSlide))
        return false;
    for (char16_t unit : namedShow) {
        if (!MH::WriteUShort(stream, unit))
            return false;
    }
    // Each bit number must equal the one in ReadFields. The mask on reservedFlags keeps its low
    // nine bits from turning on a flag that is false.
    uint32_t flags = Put(fAutoAdvance, 0) | Put(fWillSkipBuilds, 1) | Put(fUseSlideRange, 2) | Put(fDocUseNamedShow, 3)
        | Put(fBrowseMode, 4) | Put(fKioskMode, 5) | Put(fWillSkipNarration, 6) | Put(fLoopContinuously, 7)
        | Put(fHideScrollBar, 8) | (reservedFlags & ~0x1FFu);
    return MH::WriteUShort(stream, static_cast<uint16_t>(flags)) && MH::WriteUShort(stream, unused);
}

// --- Named shows ----------------------------------------------------------

bool NamedShowSlidesAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // A body that is not a multiple of 4 keeps its last bytes as the rest.
    uint32_t count = rh_.recLen / 4;
    // Tested before the list is sized, so a length beyond the stream cannot cause a huge
    // allocation. With recLen 400 and 40 bytes left, count is 100, more than 10, and the read
    // fails. Dividing the remaining bytes also avoids a product that could overflow.
    if (count > stream->GetBytesRemaining() / 4)
        return false;
    // Replaces any earlier ids. A recLen below 4 gives an empty list, which is valid.
    rgSlideIdRef.assign(count, 0);
    for (uint32_t& id : rgSlideIdRef)
        id = MH::ReadUIntX(stream);
    return true;
}

bool NamedShowSlidesAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // No count is written ahead of the ids, because ReadFields works it out from the record
    // length.
    for (uint32_t id : rgSlideIdRef) {
        if (!MH::WriteUInt(stream, id))
            return false;
    }
    return true;
}

// The name must come first; without it the show is refused.
bool NamedShowContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!ahead.Take(*namedShowNameAtom))
        return false;
    // The slides atom is made only if its header is next. A null pointer thus means a show without
    // that record, and the methods below test for it.
    if (ahead.Is(NamedShowSlidesAtom::kRecType)) {
        namedShowSlidesAtom = NamedShowSlidesAtom::Create();
        ahead.Take(*namedShowSlidesAtom);
    }
    return ahead.Finish(*this);
}

// Writes in the order ReadBody expects: the name, the slides if present, then the records that
// were not recognized.
bool NamedShowContainer::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return namedShowNameAtom->WriteToStream(stream, helper)
        && (!namedShowSlidesAtom || namedShowSlidesAtom->WriteToStream(stream, helper))
        && WriteUnknownRecords(stream, helper);
}

// Must add up the same parts that WriteBody writes. A part missing here would make the length
// disagree with the bytes that follow.
uint32_t NamedShowContainer::GetLength()
{
    return kHeaderLength + namedShowNameAtom->GetLength() + (namedShowSlidesAtom ? namedShowSlidesAtom->GetLength() : 0)
        + GetUnknownRecordsLength();
}

// Skips a missing slides atom, so this class adds no null pointer. The base call comes last, after
// the children known here.
void NamedShowContainer::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    children.push_back(namedShowNameAtom.get());
    if (namedShowSlidesAtom)
        children.push_back(namedShowSlidesAtom.get());
    PPTRecordBase::CollectChildren(children);
}

bool NamedShowsContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // Each record in the body is read as a named show, with no test of its type at this point. An
    // empty body gives an empty list.
    while (ahead.Has()) {
        Ref<NamedShowContainer> show = NamedShowContainer::Create();
        // Added before it is read, so after a failure the last element may be incomplete.
        rgNamedShow.push_back(show);
        if (!ahead.Take(*show))
            return false;
    }
    return ahead.Finish(*this);
}

// Keeps the shows in list order and stops at the first one that fails to write.
bool NamedShowsContainer::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    for (const Ref<NamedShowContainer>& show : rgNamedShow) {
        if (!show->WriteToStream(stream, helper))
            return false;
    }
    return WriteUnknownRecords(stream, helper);
}

// Worked out anew on each call, so it follows changes to the list. Two shows of 60 and 40 bytes
// add 100 to the header and the unknown records.
uint32_t NamedShowsContainer::GetLength()
{
    uint32_t total = kHeaderLength + GetUnknownRecordsLength();
    for (const Ref<NamedShowContainer>& show : rgNamedShow)
        total += show->GetLength();
    return total;
}

void NamedShowsContainer::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    for (const Ref<NamedShowContainer>& show : rgNamedShow)
        children.push_back(show.get());
    PPTRecordBase::CollectChildren(children);
}

// --- SlideShowSlideInfoAtom -----------------------------------------------

bool SlideShowSlideInfoAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    slideTime = MH::ReadIntX(stream);
    soundIdRef = MH::ReadUIntX(stream);
    effectDirection = MH::ReadByteX(stream);
    effectType = MH::ReadByteX(stream);
    // The seven flags sit on the even bits 0 to 12, which together make 0x1555. For example 0x0406
    // sets fHidden and fAutoAdvance, and its bit 1 stays in reservedFlags as 0x0002.
    uint16_t flags = MH::ReadUShortX(stream);
    fManualAdvance = Bit(flags, 0);
    fHidden = Bit(flags, 2);
    fSound = Bit(flags, 4);
    fLoopSound = Bit(flags, 6);
    fStopSound = Bit(flags, 8);
    fAutoAdvance = Bit(flags, 10);
    fCursorVisible = Bit(flags, 12);
    reservedFlags = flags & ~0x1555;
    speed = MH::ReadByteX(stream);
    unused1 = MH::ReadByteX(stream);
    unused2 = MH::ReadUShortX(stream);
    return true;
}

bool SlideShowSlideInfoAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // Rebuilds the word with the same even bits. Bits that belong to a flag are masked out of
    // reservedFlags, so the bools alone decide them.
    uint32_t flags = Put(fManualAdvance, 0) | Put(fHidden, 2) | Put(fSound, 4) | Put(fLoopSound, 6) | Put(fStopSound, 8)
        | Put(fAutoAdvance, 10) | Put(fCursorVisible, 12) | (reservedFlags & ~0x1555u);
    // The order and widths repeat those of ReadFields, 16 bytes in all, and the unused values go
    // back in their places.
    return MH::WriteInt(stream, slideTime) && MH::WriteUInt(stream, soundIdRef)
        && MH::WriteByte(stream, effectDirection) && MH::WriteByte(stream, effectType)
        && MH::WriteUShort(stream, static_cast<uint16_t>(flags)) && MH::WriteByte(stream, speed)
        && MH::WriteByte(stream, unused1) && MH::WriteUShort(stream, unused2);
}

// --- Interactive information ----------------------------------------------

bool InteractiveInfoAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    soundIdRef = MH::ReadUIntX(stream);
    exHyperlinkIdRef = MH::ReadUIntX(stream);
    action = MH::ReadByteX(stream);
    oleVerb = MH::ReadByteX(stream);
    jump = MH::ReadByteX(stream);
    // This flag field is a single byte, unlike the words above: four flags in the low half, the
    // high half kept. 0x19 sets fAnimated and fVisited and keeps 0x10.
    uint8_t flags = MH::ReadByteX(stream);
    fAnimated = Bit(flags, 0);
    fStopSound = Bit(flags, 1);
    fCustomShowReturn = Bit(flags, 2);
    fVisited = Bit(flags, 3);
    reservedFlags = flags & ~0x0F;
    hyperlinkType = MH::ReadByteX(stream);
    unused1 = MH::ReadByteX(stream);
    unused2 = MH::ReadUShortX(stream);
    return true;
}

bool InteractiveInfoAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint32_t flags = Put(fAnimated, 0) | Put(fStopSound, 1) | Put(fCustomShowReturn, 2) | Put(fVisited, 3)
        | (reservedFlags & ~0x0Fu);
    // The casts write the low byte only, so a value above 255 in action, oleVerb, jump or
    // hyperlinkType would not survive a write and a read.
    return MH::WriteUInt(stream, soundIdRef) && MH::WriteUInt(stream, exHyperlinkIdRef)
        && MH::WriteByte(stream, static_cast<uint8_t>(action)) && MH::WriteByte(stream, static_cast<uint8_t>(oleVerb))
        && MH::WriteByte(stream, static_cast<uint8_t>(jump)) && MH::WriteByte(stream, static_cast<uint8_t>(flags))
        && MH::WriteByte(stream, static_cast<uint8_t>(hyperlinkType)) && MH::WriteByte(stream, unused1)
        && MH::WriteUShort(stream, unused2);
}

// The information atom is required and first; a macro name may follow it.
bool InteractiveInfoContainerBase::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!ahead.Take(*interactiveInfoAtom))
        return false;
    // Created on demand, so null stands for no macro name, and no empty record is written in its
    // place.
    if (ahead.Is(MacroNameAtom::kRecType)) {
        macroNameAtom = MacroNameAtom::Create();
        ahead.Take(*macroNameAtom);
    }
    return ahead.Finish(*this);
}

// A missing macro name counts as success and the chain goes on to the unknown records.
bool InteractiveInfoContainerBase::WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    return interactiveInfoAtom->WriteToStream(stream, helper)
        && (!macroNameAtom || macroNameAtom->WriteToStream(stream, helper)) && WriteUnknownRecords(stream, helper);
}

// Counts the macro name under the same condition as WriteBody, which keeps the length and the
// written bytes in step.
uint32_t InteractiveInfoContainerBase::GetLength()
{
    return kHeaderLength + interactiveInfoAtom->GetLength() + (macroNameAtom ? macroNameAtom->GetLength() : 0)
        + GetUnknownRecordsLength();
}

// Lists the atom, then the macro name if there is one, in the order they are written.
void InteractiveInfoContainerBase::CollectChildren(std::vector<const PPTRecordBase*>& children) const
{
    children.push_back(interactiveInfoAtom.get());
    if (macroNameAtom)
        children.push_back(macroNameAtom.get());
    PPTRecordBase::CollectChildren(children);
}

bool InteractiveInfoInstance::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    // Chosen by the instance, not by the record type as in the slide choices: 0 makes the mouse
    // click container, 1 the mouse over one. From 2 upwards the record goes to KeepUnlistedItem.
    if (rh_.recInstance == 0)
        m_pContainedItem_ = MouseClickInteractiveInfoContainer::Create();
    else if (rh_.recInstance == 1)
        m_pContainedItem_ = MouseOverInteractiveInfoContainer::Create();
    else
        return KeepUnlistedItem(helper);
    return true;
}

} // namespace kelmo

/*
 * Reads sounds, comments and slide tags child by child, and lists the children again in file
 * order. Each ReadBody opens a look-ahead over the record's length, tests the header of the next
 * child, takes it into a field or list if it matches, and ends in FinishRead, which deals with
 * what is left. For a slide's tags, SetupContainedItem first picks the kind of tag, then the
 * binary tag's name picks the class that reads its data block, and GetPP10Data finds the version
 * 10 data afterwards. The order of the tests in a ReadBody and of the pushes in its GetSlots must
 * stay the same, or records would be written in another order than they were read.
 */
#include "Engine/PPT/PPTSlideTagRecords.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/PPT/PPTLookAhead.h"

namespace kelmo {

namespace {

using TMH = MobileHelper;

// For an optional child. An absent one still adds an entry, a null pointer, so whoever walks the
// slots has to expect nulls. Required children are held by Ref, which this template does not
// deduce from, and are pushed directly.
template <typename T> void PutTagSlot(std::vector<PPTRecordBase*>& slots, const RefPtr<T>& child)
{
    slots.push_back(child.get());
}

// Adds one entry for each element, in list order, and nothing at all for an empty list.
template <typename T> void PutTagSlot(std::vector<PPTRecordBase*>& slots, const std::vector<Ref<T>>& list)
{
    for (const Ref<T>& child : list)
        slots.push_back(child.get());
}

// The slot is set before the child is read, so after a failure it holds a partly read record.
// Callers return false at once and do not go on with it.
template <typename T> bool TakeTagSlot(PPTLookAhead& ahead, RefPtr<T>& slot)
{
    Ref<T> child = T::Create();
    slot = child;
    return ahead.Take(*child);
}

// As with TakeTagSlot, the child joins the list before it is read, and a failed read leaves it
// there as the last element.
template <typename T> bool AppendTagSlot(PPTLookAhead& ahead, std::vector<Ref<T>>& list)
{
    Ref<T> child = T::Create();
    list.push_back(child);
    return ahead.Take(*child);
}

} // namespace

// --- Sounds -----------------------------------------------------------------

bool SoundContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // The strings of a sound share one record type, so the instance has to be tested too. The name
    // is required: a sound that starts with any other record fails.
    if (!ahead.Is(SoundNameAtom::kRecType, SoundNameAtom::kRecInstance) || !ahead.Take(*soundNameAtom))
        return false;
    // An absent extension is no error. The look-ahead has only peeked, so the same record is
    // tested next as the id.
    if (ahead.Is(SoundExtensionAtom::kRecType, SoundExtensionAtom::kRecInstance)
        && !TakeTagSlot(ahead, soundExtensionAtom))
        return false;
    if (!ahead.Is(SoundIdAtom::kRecType, SoundIdAtom::kRecInstance) || !ahead.Take(*soundIdAtom))
        return false;
    if (ahead.Is(SoundBuiltinIdAtom::kRecType, SoundBuiltinIdAtom::kRecInstance) && !TakeTagSlot(ahead, builtinIdAtom))
        return false;
    // The data is required and comes last of the known children; its type alone identifies it,
    // with no instance test.
    if (!ahead.Is(SoundDataBlob::kRecType) || !ahead.Take(*soundDataBlob))
        return false;
    return FinishRead(ahead);
}

// Five entries in every case, two of which may be null: the extension and the built-in id.
void SoundContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(soundNameAtom.get());
    PutTagSlot(slots, soundExtensionAtom);
    slots.push_back(soundIdAtom.get());
    PutTagSlot(slots, builtinIdAtom);
    slots.push_back(soundDataBlob.get());
}

bool SoundCollectionContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    if (!ahead.Is(SoundCollectionAtom::kRecType) || !ahead.Take(*soundCollectionAtom))
        return false;
    // Takes sounds until a record of another type comes or the data ends. A collection without
    // sounds is valid and leaves the list empty.
    while (ahead.Is(SoundContainer::kRecType)) {
        if (!AppendTagSlot(ahead, rgSoundContainer))
            return false;
    }
    return FinishRead(ahead);
}

void SoundCollectionContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(soundCollectionAtom.get());
    PutTagSlot(slots, rgSoundContainer);
}

// --- Comments -------------------------------------------------------------

bool Comment10Atom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t)
{
    // Tested before any field is read, so a record under 28 bytes fails with its fields untouched.
    // A longer one passes this test.
    if (rh_.recLen < GetFieldsLength())
        return false;
    index = TMH::ReadIntX(stream);
    return datetime.ReadFromStream(stream, helper) && anchor.ReadFromStream(stream, helper);
}

bool Comment10Atom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    // The same order as in ReadFields. The && chain stops at the first failed write.
    return TMH::WriteInt(stream, index) && datetime.WriteToStream(stream, helper)
        && anchor.WriteToStream(stream, helper);
}

void Comment10Atom::DescribeFields(std::string& fields) const
{
    fields = "index=" + std::to_string(index) + " x=" + std::to_string(anchor.x) + " y=" + std::to_string(anchor.y);
}

bool Comment10Container::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // Author, text and initials are each optional but must come in this order, with instances 0, 1
    // and 2. A comment with text alone skips the first test, takes the text at the second and
    // skips the third.
    if (ahead.Is(Comment10AuthorAtom::kRecType, Comment10AuthorAtom::kRecInstance)
        && !TakeTagSlot(ahead, commentAuthorAtom))
        return false;
    if (ahead.Is(Comment10TextAtom::kRecType, Comment10TextAtom::kRecInstance) && !TakeTagSlot(ahead, commentTextAtom))
        return false;
    if (ahead.Is(Comment10AuthorInitialAtom::kRecType, Comment10AuthorInitialAtom::kRecInstance)
        && !TakeTagSlot(ahead, commentAuthorInitialsAtom))
        return false;
    // The one required child: a comment without its atom fails as a whole.
    if (!ahead.Is(Comment10Atom::kRecType) || !ahead.Take(*commentAtom))
        return false;
    // What follows the atom is kept and written back.
    return FinishRead(ahead);
}

void Comment10Container::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    PutTagSlot(slots, commentAuthorAtom);
    PutTagSlot(slots, commentTextAtom);
    PutTagSlot(slots, commentAuthorInitialsAtom);
    slots.push_back(commentAtom.get());
}

// --- The version 10 slide extension -------------------------------------

bool SlideTime10Atom::Match(const PPTRecordBase* other) const
{
    // The cast gives null for a null pointer or a record of another class, and the && chain then
    // returns false before using it. Both words must be equal, since times that differ in the high
    // word alone may share a low word.
    auto* time = dynamic_cast<const SlideTime10Atom*>(other);
    return time && PPTRecordBase::Match(other) && time->Word(0) == Word(0) && time->Word(1) == Word(1);
}

bool PP10SlideBinaryTagData::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // From here on the order is fixed. A record that turns up out of turn matches none of the
    // later tests, so it and everything after it are left to FinishRead and do not reach the typed
    // fields.
    while (ahead.Is(TextMasterStyle10Atom::kRecType)) {
        if (!AppendTagSlot(ahead, rgTextMasterStyleAtom))
            return false;
    }
    while (ahead.Is(Comment10Container::kRecType)) {
        if (!AppendTagSlot(ahead, rgComment10Container))
            return false;
    }
    if (ahead.Is(LinkedSlide10Atom::kRecType)) {
        if (!TakeTagSlot(ahead, linkedSlideAtom))
            return false;
        // As many linked shapes as the atom says, while there are: a count
        // past the data, or a record of another type, ends them.
        uint32_t count = linkedSlideAtom->Word(1);
        // With a count of 3 and two shapes present, the type test ends the loop after two. With a
        // count of 1 and two shapes, the second is not taken here.
        for (uint32_t i = 0; i < count && ahead.Is(LinkedShape10Atom::kRecType); ++i) {
            if (!AppendTagSlot(ahead, rgLinkedShape10Atom))
                return false;
        }
    }
    if (ahead.Is(SlideFlags10Atom::kRecType) && !TakeTagSlot(ahead, slideFlagsAtom))
        return false;
    if (ahead.Is(SlideTime10Atom::kRecType) && !TakeTagSlot(ahead, slideTimeAtom))
        return false;
    // Kept in place.
    constexpr uint16_t kUnnamedType = 0x101D;
    // This record has no field of its own but must be consumed here. If it stayed next in line,
    // the hash, the time-node trees and the build list behind it would match none of the tests
    // below.
    if (ahead.Is(kUnnamedType) && !KeepExtra(ahead))
        return false;
    if (ahead.Is(HashCode10Atom::kRecType) && !TakeTagSlot(ahead, hashCodeAtom))
        return false;
    // The first tree gets its own field because it is the one DoTraverse visits; the loop below
    // gathers the others. Three trees give one here and two in the list.
    if (ahead.Is(ExtTimeNodeContainer::kRecType) && !TakeTagSlot(ahead, extTimeNodeContainer))
        return false;
    while (ahead.Is(ExtTimeNodeContainer::kRecType)) {
        if (!AppendTagSlot(ahead, rgExtraTimeNodeContainer))
            return false;
    }
    if (ahead.Is(BuildListContainer::kRecType) && !TakeTagSlot(ahead, buildListContainer))
        return false;
    return FinishRead(ahead);
}

// Follows the reading order, with the first time-node tree ahead of the extra ones. The record of
// kUnnamedType is not among these slots, as KeepExtra took it.
void PP10SlideBinaryTagData::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    PutTagSlot(slots, rgTextMasterStyleAtom);
    PutTagSlot(slots, rgComment10Container);
    PutTagSlot(slots, linkedSlideAtom);
    PutTagSlot(slots, rgLinkedShape10Atom);
    PutTagSlot(slots, slideFlagsAtom);
    PutTagSlot(slots, slideTimeAtom);
    PutTagSlot(slots, hashCodeAtom);
    PutTagSlot(slots, extTimeNodeContainer);
    PutTagSlot(slots, rgExtraTimeNodeContainer);
    PutTagSlot(slots, buildListContainer);
}

void PP10SlideBinaryTagData::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    // A slide without animation has no tree, so the pointer is tested first.
    if (extTimeNodeContainer)
        extTimeNodeContainer->Traverse(traverser);
}

bool PP9SlideBinaryTagData::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // The version 9 block has a single kind of known child, and none at all is valid.
    while (ahead.Is(TextMasterStyle9Atom::kRecType)) {
        if (!AppendTagSlot(ahead, rgTextMasterStyleAtom))
            return false;
    }
    return FinishRead(ahead);
}

void PP9SlideBinaryTagData::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    PutTagSlot(slots, rgTextMasterStyleAtom);
}

bool PP12SlideBinaryTagData::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // Optional, so a version 12 block without the defaults still reads successfully.
    if (ahead.Is(RoundTripHeaderFooterDefaults12Atom::kRecType)
        && !TakeTagSlot(ahead, roundTripHeaderFooterDefaultsAtom))
        return false;
    return FinishRead(ahead);
}

void PP12SlideBinaryTagData::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    PutTagSlot(slots, roundTripHeaderFooterDefaultsAtom);
}

bool SlideProgBinaryTagContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // The name must come first, because the choice of class for the data block depends on it.
    if (!ahead.Is(TagNameAtom::kRecType) || !ahead.Take(*tagNameAtom))
        return false;
    if (ahead.Is(BinaryTagDataBlob::kRecType)) {
        const std::u16string& name = tagNameAtom->m_str.GetText();
        RefPtr<PPTRecordBase> extension;
        // The extension classes share one record type, so only the name can tell them apart. A
        // name with no known version leaves extension null, which leads to the opaque branch
        // below.
        switch (PPTBinaryTagVersion(name)) {
        case 9:
            extension = PP9SlideBinaryTagData::Create();
            break;
        case 10:
            extension = PP10SlideBinaryTagData::Create();
            break;
        case 12:
            extension = PP12SlideBinaryTagData::Create();
            break;
        default:
            break;
        }
        // The data field is set before the read, so the new block already belongs to the tag if
        // Take fails. In the other branch TakeOpaque signals failure by a null result.
        if (extension) {
            data = extension;
            if (!ahead.Take(*extension))
                return false;
        } else if (!(data = TakeOpaque(ahead))) {
            return false;
        }
    }
    return FinishRead(ahead);
}

// The data entry is null for a tag that has a name but no data block.
void SlideProgBinaryTagContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    slots.push_back(tagNameAtom.get());
    PutTagSlot(slots, data);
}

bool SlideProgTagsSubContainerOrAtom::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    // Relies on the header already being in rh_. A type that is neither kind of tag goes to
    // KeepUnlistedItem, whose result becomes the result of this call.
    if (rh_.recType == SlideProgBinaryTagContainer::kRecType)
        m_pContainedItem_ = SlideProgBinaryTagContainer::Create();
    else if (rh_.recType == ProgStringTagContainer::kRecType)
        m_pContainedItem_ = ProgStringTagContainer::Create();
    else
        return KeepUnlistedItem(helper);
    return true;
}

PP10SlideBinaryTagData* SlideProgTagsContainer::GetPP10Data() const
{
    for (const Ref<SlideProgTagsSubContainerOrAtom>& entry : entries) {
        // String tags and unlisted items fail this cast and are skipped. The inner cast does the
        // same for a tag with no data, with version 9 or 12 data, or with opaque data. If two tags
        // hold version 10 data, the first one wins.
        if (auto* tag = dynamic_cast<SlideProgBinaryTagContainer*>(entry->m_pContainedItem_.get())) {
            if (auto* data = dynamic_cast<PP10SlideBinaryTagData*>(tag->data.get()))
                return data;
        }
    }
    return nullptr;
}

} // namespace kelmo

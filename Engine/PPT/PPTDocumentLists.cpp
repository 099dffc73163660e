#include "Engine/PPT/PPTDocumentLists.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTLookAhead.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTSlideShowRecords.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPT/TextSIException.h"

namespace kelmo {

namespace {

using MH = MobileHelper;

PPTReadWriteHelper* State(OfficeBinaryReadWriteHelper* helper)
{
    return PPTReadWriteHelper::From(helper);
}

} // namespace

// --- Persist atoms --------------------------------------------------------

bool MasterPersistAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    persistIdRef = MH::ReadUIntX(stream);
    uint32_t flags = MH::ReadUIntX(stream);
    fNonOutlineData = (flags >> 2) & 1;
    reservedFlags = flags & ~4u;
    reserved1 = MH::ReadUIntX(stream);
    masterId = MH::ReadUIntX(stream);
    reserved2 = MH::ReadUIntX(stream);
    return true;
}

bool MasterPersistAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint32_t flags = (reservedFlags & ~4u) | static_cast<uint32_t>(fNonOutlineData) << 2;
    return MH::WriteUInt(stream, persistIdRef) && MH::WriteUInt(stream, flags) && MH::WriteUInt(stream, reserved1)
        && MH::WriteUInt(stream, masterId) && MH::WriteUInt(stream, reserved2);
}

bool MasterPersistAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const MasterPersistAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->persistIdRef == persistIdRef
        && atom->fNonOutlineData == fNonOutlineData && atom->masterId == masterId;
}

bool SlidePersistAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t)
{
    persistIdRef = MH::ReadUIntX(stream);
    uint32_t flags = MH::ReadUIntX(stream);
    fShouldCollapse = (flags >> 1) & 1;
    fNonOutlineData = (flags >> 2) & 1;
    reservedFlags = flags & ~6u;
    cTexts = MH::ReadIntX(stream);
    slideId = MH::ReadUIntX(stream);
    reserved = MH::ReadUIntX(stream);
    if (PPTReadWriteHelper* state = State(helper))
        state->UpdateNextSlideId(slideId);
    return true;
}

bool SlidePersistAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint32_t flags = (reservedFlags & ~6u) | static_cast<uint32_t>(fNonOutlineData) << 2
        | static_cast<uint32_t>(fShouldCollapse) << 1;
    return MH::WriteUInt(stream, persistIdRef) && MH::WriteUInt(stream, flags) && MH::WriteInt(stream, cTexts)
        && MH::WriteUInt(stream, slideId) && MH::WriteUInt(stream, reserved);
}

bool SlidePersistAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const SlidePersistAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->persistIdRef == persistIdRef
        && atom->fShouldCollapse == fShouldCollapse && atom->fNonOutlineData == fNonOutlineData
        && atom->cTexts == cTexts && atom->slideId == slideId;
}

bool NotesPersistAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper, uint32_t)
{
    persistIdRef = MH::ReadUIntX(stream);
    uint32_t flags = MH::ReadUIntX(stream);
    fNonOutlineData = (flags >> 2) & 1;
    reservedFlags = flags & ~4u;
    reserved1 = MH::ReadUIntX(stream);
    notesId = MH::ReadUIntX(stream);
    reserved2 = MH::ReadUIntX(stream);
    if (PPTReadWriteHelper* state = State(helper))
        state->UpdateNextNotesId(notesId);
    return true;
}

bool NotesPersistAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    uint32_t flags = (reservedFlags & ~4u) | static_cast<uint32_t>(fNonOutlineData) << 2;
    return MH::WriteUInt(stream, persistIdRef) && MH::WriteUInt(stream, flags) && MH::WriteUInt(stream, reserved1)
        && MH::WriteUInt(stream, notesId) && MH::WriteUInt(stream, reserved2);
}

void MasterPersistAtom::DescribeFields(std::string& fields) const
{
    fields = "persist=" + std::to_string(persistIdRef) + " masterId=" + std::to_string(masterId);
}

void SlidePersistAtom::DescribeFields(std::string& fields) const
{
    fields = "persist=" + std::to_string(persistIdRef) + " slideId=" + std::to_string(slideId);
}

void NotesPersistAtom::DescribeFields(std::string& fields) const
{
    fields = "persist=" + std::to_string(persistIdRef) + " notesId=" + std::to_string(notesId);
}

// --- Slide list entries ---------------------------------------------------

bool SlideListWithTextSubContainerOrAtom::SetupContainedItem(
    BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    PPTReadWriteHelper* state = State(helper);
    switch (rh_.recType) {
    case SlidePersistAtom::kRecType:
        m_pContainedItem_ = SlidePersistAtom::Create();
        if (state) {
            state->m_pCurrentTextHeaderAtom = nullptr;
            state->m_pCurrentTextCharsAtom = nullptr;
            state->m_pCurrentTextBytesAtom = nullptr;
        }
        return true;
    case TextHeaderAtom::kRecType: {
        Ref<TextHeaderAtom> atom = TextHeaderAtom::Create();
        if (state) {
            state->m_pCurrentTextHeaderAtom = atom.get();
            state->m_pCurrentTextCharsAtom = nullptr;
            state->m_pCurrentTextBytesAtom = nullptr;
        }
        m_pContainedItem_ = std::move(atom);
        return true;
    }
    case TextCharsAtom::kRecType: {
        Ref<TextCharsAtom> atom = TextCharsAtom::Create();
        if (state) {
            state->m_pCurrentTextCharsAtom = atom.get();
            state->m_pCurrentTextBytesAtom = nullptr;
        }
        m_pContainedItem_ = std::move(atom);
        return true;
    }
    case TextBytesAtom::kRecType: {
        Ref<TextBytesAtom> atom = TextBytesAtom::Create();
        if (state) {
            state->m_pCurrentTextBytesAtom = atom.get();
            state->m_pCurrentTextCharsAtom = nullptr;
        }
        m_pContainedItem_ = std::move(atom);
        return true;
    }
    case InteractiveInfoContainerBase::kRecType:
        m_pContainedItem_ = InteractiveInfoInstance::Create();
        return true;
    case StyleTextPropAtom::kRecType:
        m_pContainedItem_ = StyleTextPropAtom::Create();
        return true;
    case TextSpecialInfoAtom::kRecType:
        m_pContainedItem_ = TextSpecialInfoAtom::Create();
        return true;
    // The text's annotations, as a client textbox reads them.
    case TextBookmarkAtom::kRecType:
        m_pContainedItem_ = TextBookmarkAtom::Create();
        return true;
    case TextInteractiveInfoAtom::kRecType:
        // A range of another instance is kept whole, not taken for either.
        if (rh_.recInstance <= 1)
            m_pContainedItem_ = TextInteractiveInfoAtom::Create(rh_.recInstance);
        else
            m_pContainedItem_ = PPTBlobRecordBase::Create(rh_.recVer, rh_.recInstance, rh_.recType);
        return true;
    default:
        if (TextMetaCharacterAtom::IsMetaCharacter(rh_.recType)) {
            m_pContainedItem_ = TextMetaCharacterAtom::Create(rh_.recType);
            return true;
        }
        return KeepUnlistedItem(helper);
    }
}

SlidePersistAtom* SlideListWithTextSubContainerOrAtom::GetSlidePersistAtom() const
{
    return dynamic_cast<SlidePersistAtom*>(m_pContainedItem_.get());
}

} // namespace kelmo

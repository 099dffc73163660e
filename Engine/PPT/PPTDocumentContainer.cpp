/*
 * Reads, writes, compares and walks the root document record and the small atoms it holds.
 * ReadBody takes the children in file order through one PPTLookAhead: required ones must be next
 * in line, optional ones are taken when their header is ahead, and the remaining records before
 * the end atom are kept as blobs. GetKnownSlots then lists the children in that same order, and
 * writing, Match and DoTraverse build on that list. A child added to ReadBody therefore has to be
 * added to GetKnownSlots at the matching place.
 */
#include "Engine/PPT/PPTDocumentContainer.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/PPT/PPTLookAhead.h"

namespace kelmo {

namespace {

using MH = MobileHelper;

// The slot is filled before the child is read, so after a failed read it holds a partly read
// record rather than null. Callers must go by the returned flag, not by whether the slot is set.
template <typename T> bool TakeInto(PPTLookAhead& ahead, RefPtr<T>& slot)
{
    Ref<T> child = T::Create();
    slot = child;
    return ahead.Take(*child);
}

// An absent child is pushed as null instead of being skipped. Match compares two lists index by
// index and relies on each child keeping a fixed position.
template <typename T> void Put(std::vector<PPTRecordBase*>& slots, const RefPtr<T>& child)
{
    slots.push_back(child.get());
}

} // namespace

// --- Atoms ----------------------------------------------------------------

bool DocumentAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    // The field order here is the file layout and must stay the same as in WriteFields. The result
    // of the three structures is held back in ok while the remaining fields are read, then
    // returned.
    bool ok = slideSize.ReadFromStream(stream) && notesSize.ReadFromStream(stream) && serverZoom.ReadFromStream(stream);
    notesMasterPersistIdRef = MH::ReadUIntX(stream);
    handoutMasterPersistIdRef = MH::ReadUIntX(stream);
    firstSlideNumber = MH::ReadUShortX(stream);
    slideSizeType = MH::ReadUShortX(stream);
    fSaveWithFonts = MH::ReadByteX(stream);
    fOmitTitlePlace = MH::ReadByteX(stream);
    fRightToLeft = MH::ReadByteX(stream);
    fShowComments = MH::ReadByteX(stream);
    return ok;
}

bool DocumentAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // The first slide number and the size type are wider in memory than in the file, so the casts
    // keep their low 16 bits: a firstSlideNumber of 65537 would be written as 1.
    return slideSize.WriteToStream(stream) && notesSize.WriteToStream(stream) && serverZoom.WriteToStream(stream)
        && MH::WriteUInt(stream, notesMasterPersistIdRef) && MH::WriteUInt(stream, handoutMasterPersistIdRef)
        && MH::WriteUShort(stream, static_cast<uint16_t>(firstSlideNumber))
        && MH::WriteUShort(stream, static_cast<uint16_t>(slideSizeType)) && MH::WriteByte(stream, fSaveWithFonts)
        && MH::WriteByte(stream, fOmitTitlePlace) && MH::WriteByte(stream, fRightToLeft)
        && MH::WriteByte(stream, fShowComments);
}

// The cast gives null for a null pointer or a record of another class, and either counts as no
// match. Every stored field takes part, so a new field has to be added here as well as to the read
// and write methods.
bool DocumentAtom::Match(const PPTRecordBase* other) const
{
    auto* atom = dynamic_cast<const DocumentAtom*>(other);
    return atom && PPTRecordBase::Match(other) && atom->slideSize.Match(slideSize) && atom->notesSize.Match(notesSize)
        && atom->serverZoom.Match(serverZoom) && atom->notesMasterPersistIdRef == notesMasterPersistIdRef
        && atom->handoutMasterPersistIdRef == handoutMasterPersistIdRef && atom->firstSlideNumber == firstSlideNumber
        && atom->slideSizeType == slideSizeType && atom->fSaveWithFonts == fSaveWithFonts
        && atom->fOmitTitlePlace == fOmitTitlePlace && atom->fRightToLeft == fRightToLeft
        && atom->fShowComments == fShowComments;
}

bool VBAInfoAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    persistIdRef = MH::ReadUIntX(stream);
    fHasMacros = MH::ReadUIntX(stream);
    version = MH::ReadUIntX(stream);
    return true;
}

bool VBAInfoAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    return MH::WriteUInt(stream, persistIdRef) && MH::WriteUInt(stream, fHasMacros) && MH::WriteUInt(stream, version);
}

// The atom is required: when it can't be taken, the read fails and FinishRead is not reached. The
// body length from the record header is handed to the look-ahead as its limit.
bool VBAInfoContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    return ahead.Take(*vbaInfoAtom) && FinishRead(ahead);
}

bool PrintOptionsAtom::ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t)
{
    printWhat = MH::ReadByteX(stream);
    colorMode = MH::ReadByteX(stream);
    fPrintHidden = MH::ReadByteX(stream);
    fScaleToFitPaper = MH::ReadByteX(stream);
    fFrameSlides = MH::ReadByteX(stream);
    return true;
}

bool PrintOptionsAtom::WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*)
{
    // printWhat and colorMode are 32 bits wide in memory but one byte in the file, so a value of
    // 256 would be written as 0.
    return MH::WriteByte(stream, static_cast<uint8_t>(printWhat))
        && MH::WriteByte(stream, static_cast<uint8_t>(colorMode)) && MH::WriteByte(stream, fPrintHidden)
        && MH::WriteByte(stream, fScaleToFitPaper) && MH::WriteByte(stream, fFrameSlides);
}

// --- Document info list ---------------------------------------------------

DocInfoListContainer::DocInfoListContainer() : PPTPersistListBase(0, kRecType) { }

// Picks the class from the record type in rh_, which must be filled in before the call. This step
// makes an empty object and reads nothing from the stream itself.
bool DocInfoListSubContainerOrAtom::SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper)
{
    switch (rh_.recType) {
    case VBAInfoContainer::kRecType:
        m_pContainedItem_ = VBAInfoContainer::Create();
        return true;
    // This item makes a second choice of its own: its SetupContainedItem looks at the record
    // instance to tell a slide view from a notes view.
    case SlideViewInfoInstance::kRecType:
        m_pContainedItem_ = SlideViewInfoInstance::Create();
        return true;
    case OutlineViewInfoContainer::kRecType:
        m_pContainedItem_ = OutlineViewInfoContainer::Create();
        return true;
    case SorterViewInfoContainer::kRecType:
        m_pContainedItem_ = SorterViewInfoContainer::Create();
        return true;
    case NotesTextViewInfoContainer::kRecType:
        m_pContainedItem_ = NotesTextViewInfoContainer::Create();
        return true;
    case NormalViewSetInfoContainer::kRecType:
        m_pContainedItem_ = NormalViewSetInfoContainer::Create();
        return true;
    case DocProgTagsContainer::kRecType:
        m_pContainedItem_ = DocProgTagsContainer::Create();
        return true;
    default:
        // A type without a case above is not refused here; KeepUnlistedItem decides the result.
        return KeepUnlistedItem(helper);
    }
}

// --- DocumentContainer ----------------------------------------------------

bool DocumentContainer::ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper)
{
    PPTLookAhead ahead(stream, helper, rh_.recLen);
    // The document atom, the text info, the drawing group, the master list and the end atom are
    // required, so the read fails if one of them can't be taken at its place.
    if (!ahead.Take(*documentAtom))
        return false;
    // Absence is no error for an optional record and leaves its pointer null, but a record that is
    // there and can't be read fails the whole container.
    if (ahead.Is(kExObjListType) && !TakeInto(ahead, exObjList))
        return false;
    if (!ahead.Take(*documentTextInfo))
        return false;
    if (ahead.Is(kSoundCollectionType) && !TakeInto(ahead, soundCollection))
        return false;
    if (!ahead.Take(*drawingGroup) || !ahead.Take(*masterList))
        return false;
    // Each optional record is looked for once, in this order.
    bool ok = true;
    // From here on a failure clears ok, which skips the later steps and the loop and ends in the
    // false return after it.
    if (ok && ahead.Is(DocInfoListContainer::kRecType))
        ok = TakeInto(ahead, docInfoList);
    // Slide and notes headers and footers share one record type, so the instance has to be tested
    // too. Without it the notes record could land in slideHF.
    if (ok && ahead.Is(HeadersFootersContainerBase::kRecType, SlideHeadersFootersContainer::kRecInstance))
        ok = TakeInto(ahead, slideHF);
    if (ok && ahead.Is(HeadersFootersContainerBase::kRecType, NotesHeadersFootersContainer::kRecInstance))
        ok = TakeInto(ahead, notesHF);
    if (ok && ahead.Is(SlideListWithTextContainer::kRecType, SlideListWithTextContainer::kRecInstance))
        ok = TakeInto(ahead, slideList);
    if (ok && ahead.Is(NotesListWithTextContainer::kRecType, NotesListWithTextContainer::kRecInstance))
        ok = TakeInto(ahead, notesList);
    if (ok && ahead.Is(SlideShowDocInfoAtom::kRecType))
        ok = TakeInto(ahead, slideShowDocInfoAtom);
    if (ok && ahead.Is(NamedShowsContainer::kRecType))
        ok = TakeInto(ahead, namedShows);
    if (ok && ahead.Is(kSummaryType))
        ok = TakeInto(ahead, summary);
    if (ok && ahead.Is(DocRoutingSlipAtom::kRecType))
        ok = TakeInto(ahead, docRoutingSlipAtom);
    if (ok && ahead.Is(PrintOptionsAtom::kRecType))
        ok = TakeInto(ahead, printOptionsAtom);
    // The same record type may also follow the end atom. One found here goes to the first pointer,
    // one found there to the second, so each is written back on its own side.
    if (ok && ahead.Is(RoundTripCustomTableStyles12Atom::kRecType))
        ok = TakeInto(ahead, rtCustomTableStylesAtom1);
    // Everything else up to the end atom, a known kind out of order too.
    while (ok && ahead.Has() && !ahead.Is(EndDocumentAtom::kRecType)) {
        // If a print options atom comes before the named shows, the named shows step sees the
        // wrong header and passes. The print options are then taken at their step, and the named
        // shows end up here as a blob while namedShows stays null. A second record of a known kind
        // is kept the same way.
        RefPtr<PPTBlobRecordBase> record = TakeOpaque(ahead);
        ok = static_cast<bool>(record);
        if (record)
            m_pUnknownDocumentRecords.push_back(record.releaseNonNull());
    }
    // No end atom inside the container fails the read.
    if (!ok || !ahead.Is(EndDocumentAtom::kRecType) || !ahead.Take(*endDocumentAtom))
        return false;
    if (ahead.Is(RoundTripCustomTableStyles12Atom::kRecType) && !TakeInto(ahead, rtCustomTableStylesAtom2))
        return false;
    return FinishRead(ahead);
}

// Appends to the vector without clearing it, so callers pass an empty one. Without the unknown
// records the list has 19 entries for any document, with null for each child that is absent. The
// pointers are not owning.
void DocumentContainer::GetKnownSlots(std::vector<PPTRecordBase*>& slots, bool withUnknown) const
{
    slots.push_back(documentAtom.get());
    Put(slots, exObjList);
    slots.push_back(documentTextInfo.get());
    Put(slots, soundCollection);
    slots.push_back(drawingGroup.get());
    slots.push_back(masterList.get());
    Put(slots, docInfoList);
    Put(slots, slideHF);
    Put(slots, notesHF);
    // An empty slide list the program made is left out; one read stays.
    bool writeSlideList = slideList && (!slideList->rgChildRec.empty() || slideList->WasRead());
    // Leaving the list out means pushing null, which keeps the later positions in step for Match.
    slots.push_back(writeSlideList ? slideList.get() : nullptr);
    Put(slots, notesList);
    Put(slots, slideShowDocInfoAtom);
    Put(slots, namedShows);
    Put(slots, summary);
    Put(slots, docRoutingSlipAtom);
    Put(slots, printOptionsAtom);
    Put(slots, rtCustomTableStylesAtom1);
    // The blobs go between the last known optional record and the end atom, where ReadBody
    // collected them. Their number varies, so Match must ask for the list without them.
    if (withUnknown) {
        for (const Ref<PPTBlobRecordBase>& record : m_pUnknownDocumentRecords)
            slots.push_back(record.get());
    }
    slots.push_back(endDocumentAtom.get());
    Put(slots, rtCustomTableStylesAtom2);
}

void DocumentContainer::GetSlots(std::vector<PPTRecordBase*>& slots) const
{
    GetKnownSlots(slots, true);
}

bool DocumentContainer::Match(const PPTRecordBase* other) const
{
    auto* document = dynamic_cast<const DocumentContainer*>(other);
    if (!document || !PPTRecordBase::Match(other))
        return false;
    std::vector<PPTRecordBase*> mine;
    std::vector<PPTRecordBase*> theirs;
    GetKnownSlots(mine, false);
    document->GetKnownSlots(theirs, false);
    // Both lists have the same length because neither includes the unknown records, so indexing
    // theirs by the size of mine stays in range.
    for (size_t i = 0; i < mine.size(); ++i) {
        // Two absent children are equal, while one absent and one present are not. An empty slide
        // list made by the program counts as absent here, so it equals no list at all; an empty
        // one read from a file does not.
        if (!mine[i] || !theirs[i]) {
            if (mine[i] || theirs[i])
                return false;
        } else if (!mine[i]->Match(theirs[i])) {
            return false;
        }
    }
    return true;
}

// The children are visited in file order and absent ones are skipped. The raw pointers are
// gathered before the first visit, so each child must stay alive until its turn.
void DocumentContainer::DoTraverse(OfficeBinaryTraverserBase* traverser)
{
    std::vector<PPTRecordBase*> slots;
    GetKnownSlots(slots, false);
    for (PPTRecordBase* slot : slots) {
        if (slot)
            slot->Traverse(traverser);
    }
}

} // namespace kelmo

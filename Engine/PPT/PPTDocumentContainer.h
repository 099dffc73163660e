/*
 * Declares the document container, the atoms stored directly in it or in its info list, and the
 * info list with its entry type. The atoms give their fixed field length and a matching pair of
 * read and write methods, while the containers read their own bodies and list their children
 * through slots. Required children are created together with their container and optional ones
 * stay null until read or set. Constructors are private, so objects are made through Create, which
 * hands back a counted reference.
 */
#pragma once

// The root record of a presentation: the document atom, the lists that name
// every master, slide and notes page, the text defaults and fonts, the
// drawing group and a run of optional document records, up to the end atom.
// Records between the known ones and the end atom, and records after the
// end atom's follower, are kept and written back where they were.

#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPT/PPTDocumentTags.h"
#include "Engine/PPT/PPTDocumentTextInfo.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTHeadersFooters.h"
#include "Engine/PPT/PPTRoundTripRecords.h"
#include "Engine/PPT/PPTSlideShowRecords.h"
#include "Engine/PPT/PPTSlideTagRecords.h"
#include "Engine/PPT/PPTSlotContainer.h"
#include "Engine/PPT/PPTStructures.h"
#include "Engine/PPT/PPTTagRecords.h"

#include <vector>

namespace kelmo {

// The first child of the document container. Its constructor passes record version 1 and instance
// 0 to the base along with the type.
class DocumentAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x03E9;
    static Ref<DocumentAtom> Create() { return adoptRef(new DocumentAtom()); }
    bool Match(const PPTRecordBase* other) const override;
    const char* GetClassName() const override { return "DocumentAtom"; }
    void DescribeFields(std::string& fields) const override
    {
        // Assigns rather than appends, so text already in the string is replaced.
        fields = "notesMaster=" + std::to_string(notesMasterPersistIdRef)
            + " handout=" + std::to_string(handoutMasterPersistIdRef);
    }

    // Master units, 576 to the inch.
    PointStruct slideSize;
    PointStruct notesSize;
    RatioStruct serverZoom;
    // 0: none.
    uint32_t notesMasterPersistIdRef = 0;
    uint32_t handoutMasterPersistIdRef = 0;
    // Stored as 16 bits in the file, so values above 65535 don't survive a write.
    uint32_t firstSlideNumber = 0;
    int32_t slideSizeType = 0;
    // Kept as read.
    uint8_t fSaveWithFonts = 0;
    uint8_t fOmitTitlePlace = 0;
    uint8_t fRightToLeft = 0;
    uint8_t fShowComments = 0;

private:
    DocumentAtom() : ClosedLayoutRecordBase(1, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    // The two persist ids take 8 bytes, the two 16-bit values 4 and the four flags 4. With 24
    // bytes for the two sizes and the zoom ratio that makes 40. Adding a field means changing this
    // number together with ReadFields and WriteFields.
    uint32_t GetFieldsLength() override { return 40; }
};

// Has no fields of its own; its presence is what counts. It stops the loop that gathers unknown
// records in DocumentContainer::ReadBody, and a document without it is rejected.
class EndDocumentAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x03EA;
    static Ref<EndDocumentAtom> Create() { return adoptRef(new EndDocumentAtom()); }
    const char* GetClassName() const override { return "EndDocumentAtom"; }

private:
    EndDocumentAtom() : ClosedLayoutRecordBase(0, 0, kRecType) { }
};

class VBAInfoAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x0400;
    static Ref<VBAInfoAtom> Create() { return adoptRef(new VBAInfoAtom()); }
    const char* GetClassName() const override { return "VBAInfoAtom"; }
    void DescribeFields(std::string& fields) const override { fields = "persist=" + std::to_string(persistIdRef); }

    // The VBA project storage's persist id; 0: none.
    uint32_t persistIdRef = 0;
    // A full 32-bit value in the file, kept as read and not reduced to 0 or 1.
    uint32_t fHasMacros = 0;
    // The 2 applies to an atom made by the program; reading replaces it with the stored value.
    uint32_t version = 2;

private:
    VBAInfoAtom() : ClosedLayoutRecordBase(2, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    // Three 32-bit fields of 4 bytes each.
    uint32_t GetFieldsLength() override { return 12; }
};

// Wraps a single required atom. It is one of the kinds a document info list entry can hold.
class VBAInfoContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x03FF;
    static Ref<VBAInfoContainer> Create() { return adoptRef(new VBAInfoContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // Calls the PPTRecordBase comparison directly and adds none of the atom's fields here.
    bool Match(const PPTRecordBase* other) const override { return PPTRecordBase::Match(other); }
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override { slots.push_back(vbaInfoAtom.get()); }
    const char* GetClassName() const override { return "VBAInfoContainer"; }

    // Created with the container, so GetSlots can push it without a null test even when nothing
    // has been read.
    Ref<VBAInfoAtom> vbaInfoAtom = VBAInfoAtom::Create();

private:
    VBAInfoContainer() : PPTSlotContainer(0xF, 1, kRecType) { }
};

// An entry of the document info list: the VBA information, a view, or the
// document's tags.
class DocInfoListSubContainerOrAtom final : public VariableTypePPTRecord {
public:
    static Ref<DocInfoListSubContainerOrAtom> Create() { return adoptRef(new DocInfoListSubContainerOrAtom()); }
    // Expects the entry's record header to be known already, since the header's type decides which
    // object is created.
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper* helper) override;
    const char* GetClassName() const override { return "DocInfoListSubContainerOrAtom"; }

private:
    DocInfoListSubContainerOrAtom() = default;
};

// The shared list base keeps the entries; this class supplies the record type and the way to make
// a new entry.
class DocInfoListContainer final : public PPTPersistListBase<DocInfoListSubContainerOrAtom> {
public:
    static constexpr uint16_t kRecType = 0x07D0;
    static Ref<DocInfoListContainer> Create() { return adoptRef(new DocInfoListContainer()); }
    const char* GetClassName() const override { return "DocInfoListContainer"; }
    // Another name for the base's vector, not a copy: a change through either one shows in both.
    // As a reference member it also rules out the implicit copy assignment.
    std::vector<Ref<DocInfoListSubContainerOrAtom>>& rgChildRec = m_entries;

private:
    DocInfoListContainer();
    // A new entry is empty and has no kind yet; SetupContainedItem gives it one.
    Ref<DocInfoListSubContainerOrAtom> NewEntry() const override { return DocInfoListSubContainerOrAtom::Create(); }
};

// Two values and three flags, each read from and written to a single byte, which gives the field
// length of 5.
class PrintOptionsAtom final : public ClosedLayoutRecordBase {
public:
    static constexpr uint16_t kRecType = 0x1770;
    static Ref<PrintOptionsAtom> Create() { return adoptRef(new PrintOptionsAtom()); }
    const char* GetClassName() const override { return "PrintOptionsAtom"; }

    // One byte each in the file.
    int32_t printWhat = 0;
    int32_t colorMode = 0;
    uint8_t fPrintHidden = 0;
    uint8_t fScaleToFitPaper = 0;
    uint8_t fFrameSlides = 0;

private:
    PrintOptionsAtom() : ClosedLayoutRecordBase(1, 0, kRecType) { }
    bool ReadFields(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper*, uint32_t) override;
    bool WriteFields(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override;
    uint32_t GetFieldsLength() override { return 5; }
};

// The members stand in file order. A Ref member is a required child and is never null; a RefPtr
// member is an optional one and must be tested before use.
class DocumentContainer final : public PPTSlotContainer {
public:
    static constexpr uint16_t kRecType = 0x03E8;
    // These three types are compared with the header ahead in ReadBody to decide whether the
    // optional child is there.
    static constexpr uint16_t kExObjListType = 0x0409;
    static constexpr uint16_t kSoundCollectionType = 0x07E4;
    static constexpr uint16_t kSummaryType = 0x0402;
    static Ref<DocumentContainer> Create() { return adoptRef(new DocumentContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override;
    // The unknown document records are written in their place but not
    // compared or traversed.
    bool Match(const PPTRecordBase* other) const override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    void GetSlots(std::vector<PPTRecordBase*>& slots) const override;
    const char* GetClassName() const override { return "DocumentContainer"; }

    Ref<DocumentAtom> documentAtom = DocumentAtom::Create();
    RefPtr<ExObjListContainer> exObjList;
    Ref<DocumentTextInfoContainer> documentTextInfo = DocumentTextInfoContainer::Create();
    RefPtr<SoundCollectionContainer> soundCollection;
    Ref<DrawingGroupContainer> drawingGroup = DrawingGroupContainer::Create();
    Ref<MasterListWithTextContainer> masterList = MasterListWithTextContainer::Create();
    RefPtr<DocInfoListContainer> docInfoList;
    // Has the same record type as notesHF and is told apart by its record instance.
    RefPtr<SlideHeadersFootersContainer> slideHF;
    RefPtr<NotesHeadersFootersContainer> notesHF;
    RefPtr<SlideListWithTextContainer> slideList;
    RefPtr<NotesListWithTextContainer> notesList;
    RefPtr<SlideShowDocInfoAtom> slideShowDocInfoAtom;
    RefPtr<NamedShowsContainer> namedShows;
    RefPtr<SummaryContainer> summary;
    RefPtr<DocRoutingSlipAtom> docRoutingSlipAtom;
    RefPtr<PrintOptionsAtom> printOptionsAtom;
    RefPtr<RoundTripCustomTableStyles12Atom> rtCustomTableStylesAtom1;
    // Holds what stood between the known records and the end atom, in the order read. Known kinds
    // that came out of order or a second time are here too, so a null pointer above does not prove
    // that the file had no such record.
    std::vector<Ref<PPTBlobRecordBase>> m_pUnknownDocumentRecords;
    Ref<EndDocumentAtom> endDocumentAtom = EndDocumentAtom::Create();
    // The table styles atom found directly after the end atom, as opposed to the first one, which
    // comes before it. Both may be present at once.
    RefPtr<RoundTripCustomTableStyles12Atom> rtCustomTableStylesAtom2;

private:
    // Version 0xF is the format's mark for a record that contains other records.
    DocumentContainer() : PPTSlotContainer(0xF, 0, kRecType) { }
    // The slots up to the unknown document records, or all of them.
    void GetKnownSlots(std::vector<PPTRecordBase*>& slots, bool withUnknown) const;
};

} // namespace kelmo

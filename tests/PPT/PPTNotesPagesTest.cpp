// First notes of a slide of a deck read from PPT: the notes page's records
// (and the deck's notes master when it had none), linked both ways, saved
// and read back; and their removal.

#include "PPTTestDecks.h"

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PlaceholderAtom.h"
#include "Engine/PPT/TextSIException.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTModifier.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"
#include "CorpusSupport.h"

#include <algorithm>

namespace kelmo::test {
namespace pptnotes {
namespace {

// Parses the bytes with an error object and an info object of its own and drops both, so callers
// learn of a failure from a null result alone.
RefPtr<PresentationDocument> Open(const Data& bytes)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    return PPTReaderWriter::PresentationFromPPTData(&bytes, error.get(), info.get());
}

// Saves and parses the deck again, so the checks that follow see what the file holds and not what
// is left in memory. Null stands for a failed save as well as a failed read.
RefPtr<PresentationDocument> Reopen(PresentationDocument& presentation)
{
    std::string reason;
    RefPtr<Data> saved = PPTReaderWriter::PresentationToPPTData(presentation, reason);
    EXPECT_TRUE(saved) << reason;
    return saved ? Open(*saved) : nullptr;
}

// Lists the placement ids of the container's placeholder shapes in drawing order. Shapes without a
// placeholder atom are passed over, and a container without a drawing gives an empty list.
std::vector<uint8_t> PlacementsOf(Object* container)
{
    std::vector<uint8_t> placements;
    OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(container);
    auto* group = drawing ? dynamic_cast<const PPTOfficeArtSpgrContainer*>(drawing->groupShape.get()) : nullptr;
    if (!group)
        return placements;
    group->ForEachShape([&](const PPTOfficeArtSpContainer& shape) {
        auto* data = dynamic_cast<const PPTOfficeArtClientData*>(shape.clientData.get());
        if (PlaceholderAtom* atom = data ? data->GetPlaceholderAtom() : nullptr)
            placements.push_back(atom->placementId);
    });
    return placements;
}

// Gives an empty string when the slide has no notes document, so absent and empty notes look alike
// here. Paragraphs end with a carriage return: the text "first" reads back as "first\r".
std::string NotesTextOf(Slide& slide)
{
    EmbeddedDocument* document = PresentationHelper::GetNotesDocument(slide);
    return document ? PresentationHelper::GetNotesDocumentText(*document)->UTF8() : std::string();
}

// Adds notes to the second slide of four decks and follows the links between the records in both
// directions: document to list, list to page, slide to page and page to slide. It then saves, adds
// notes to the first slide of the reread deck, and saves again.
TEST(PPTNotesPages, FirstNotesMakeTheirRecordsAndReadBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // A deck without any notes page, and one with its notes master only.
    struct Case {
        const char* deck;
        bool hadNotesMaster;
    } const cases[] = {
        { "poi/slideshow/numbers.ppt", false },
        { "poi/slideshow/backgrounds.ppt", false },
        { "poi/slideshow/numbers2.ppt", true },
        { "poi/slideshow/alterman_security.ppt", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        RefPtr<Data> bytes = ReadFile(CorpusFile(c.deck));
        ASSERT_TRUE(bytes);
        RefPtr<PresentationDocument> deck = Open(*bytes);
        // Two slides are needed: the second takes the notes, and the first stays without them to
        // show that nothing spills over.
        ASSERT_TRUE(deck && deck->GetSlideCount() >= 2);
        auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
        DocumentContainer* document = PPTHelper::GetDocumentContainer(info);
        ASSERT_TRUE(document);
        // Confirms the premise of the case before anything is changed; otherwise the branch below
        // would test the wrong thing.
        EXPECT_EQ(!!PPTHelper::GetNotesMasterContainer(info), c.hadNotesMaster);
        // Both numbers are taken before the edit, as the edit itself changes the atom and the
        // list. A deck without a notes list counts as 0 entries.
        const uint32_t masterPersistId = document->documentAtom->notesMasterPersistIdRef;
        const size_t listed = document->notesList ? document->notesList->rgNotesPersistAtom.size() : 0;

        Slide& slide = *deck->GetSlides()[1];
        auto* container = dynamic_cast<SlideContainer*>(slide.m_pContainer.get());
        ASSERT_TRUE(container);
        // A reference of 0 means that the slide has no notes yet, so the call below has to make a
        // page and not merely change one.
        ASSERT_EQ(container->slideAtom->notesIdRef, 0u);
        std::string reason;
        // The line feed splits the text into two paragraphs, which read back as "Kelmo
        // notes\rsecond line\r".
        ASSERT_TRUE(PresentationTextEdits::SetNotesText(*deck, 1, u"Kelmo notes\nsecond line", &reason)) << reason;

        // The notes master: kept when the deck had one, else new, named by
        // the document atom and first of the notes records.
        NotesContainer* notesMaster = PPTHelper::GetNotesMasterContainer(info);
        ASSERT_TRUE(notesMaster);
        if (c.hadNotesMaster) {
            EXPECT_EQ(document->documentAtom->notesMasterPersistIdRef, masterPersistId);
        } else {
            // A notes master belongs to no slide, so its slide id is 0 and it takes no objects
            // from a master; the page further down has a slide id and the flag set.
            EXPECT_EQ(notesMaster->notesAtom->slideIdRef, 0u);
            EXPECT_FALSE(notesMaster->notesAtom->slideFlags.fMasterObjects);
            // Slide image, body, date, number, footer, header.
            std::vector<uint8_t> placements = PlacementsOf(notesMaster);
            // Sorted because the set of placements matters here, not their order in the drawing.
            std::sort(placements.begin(), placements.end());
            EXPECT_EQ(placements, (std::vector<uint8_t> { 5, 6, 7, 8, 9, 10 }));
        }
        for (const Ref<LiveRecordHolder>& live : info->GetReadWriteHelper()->m_pLiveRecords) {
            // Looks at the first notes container among the live records and stops there: it has to
            // be the master, with the pages after it.
            if (auto* notes = dynamic_cast<const NotesContainer*>(&live->Record())) {
                EXPECT_EQ(notes, notesMaster);
                break;
            }
        }

        // The page: listed last with a fresh notes id, which the slide's
        // atom names; it names the slide back and follows its master.
        ASSERT_TRUE(document->notesList);
        ASSERT_EQ(document->notesList->rgNotesPersistAtom.size(), listed + 1);
        // A reference into the list's last entry, good as long as nothing is added to or removed
        // from the list.
        const NotesPersistAtom& entry = *document->notesList->rgNotesPersistAtom.back();
        EXPECT_EQ(container->slideAtom->notesIdRef, entry.notesId);
        // The new notes id must differ from those of the pages listed earlier, or the slide's
        // reference would fit two pages.
        for (size_t i = 0; i < listed; ++i)
            EXPECT_NE(document->notesList->rgNotesPersistAtom[i]->notesId, entry.notesId);
        auto* page = DynamicCast<NotesSlide>(slide.GetSlideNotes()->GetNotesSlide());
        ASSERT_TRUE(page);
        auto* notes = dynamic_cast<NotesContainer*>(page->m_pNotesContainer.get());
        ASSERT_TRUE(notes);
        // Three places have to agree on the page's persist id: the model, the list entry, and the
        // lookup from the record itself.
        EXPECT_EQ(page->m_persistIdRef, entry.persistIdRef);
        EXPECT_EQ(PPTHelper::PersistIdOf(notes, info), entry.persistIdRef);
        // The slide's id is found through the document's slide list, by the entry with the slide's
        // persist id. Entries without a slide persist atom are passed over.
        uint32_t slideId = 0;
        for (const Ref<SlideListWithTextSubContainerOrAtom>& item : document->slideList->rgChildRec) {
            if (SlidePersistAtom* atom = item->GetSlidePersistAtom();
                atom && atom->persistIdRef == slide.m_persistIdRef)
                slideId = atom->slideId;
        }
        EXPECT_EQ(notes->notesAtom->slideIdRef, slideId);
        EXPECT_TRUE(notes->notesAtom->slideFlags.fMasterObjects);
        // Slide image and body, in a control group standing for the
        // drawing's patriarch; asked again, the body step adds none.
        EXPECT_EQ(PlacementsOf(notes), (std::vector<uint8_t> { 11, 12 }));
        // Called a second time on purpose: the step has to notice the body that is there.
        PresentationHelper::AddBodyPlaceholderToNotesIfNeeded(*page);
        EXPECT_EQ(PlacementsOf(notes), (std::vector<uint8_t> { 11, 12 }));
        auto* control = DynamicCast<KelmoObjectGroup>(page->GetTopLevelObjects()->GetObjectAtIndex(0));
        ASSERT_TRUE(control && control->IsOwnControlGroup_());
        EXPECT_EQ(control->GetSubObjectCount(), 2u);
        OfficeArtDgContainer* pageDrawing = PPTHelper::GetDrawing(notes);
        // Compares pointers, not contents: the control group must stand for the very record that
        // comes first among the group shape's children.
        EXPECT_EQ(control->m_pGroupOrShapeContainer.get(), pageDrawing->groupShape->rgfb.front()->GetContainedObject());
        // Drawing ids of their own.
        EXPECT_NE(PPTHelper::GetDrawing(notes)->drawingData->GetInstance(),
            PPTHelper::GetDrawing(notesMaster)->drawingData->GetInstance());

        // The new text's language is the deck's default text language.
        KelmoGraphicObjectBase* body = PresentationHelper::FindNotesBody(*page, false);
        // A missing body, record or text box turns into null along this chain, so the one
        // assertion after it covers all three.
        auto* record = body ? dynamic_cast<OfficeArtSpContainer*>(body->m_pGroupOrShapeContainer.get()) : nullptr;
        auto* box = record ? dynamic_cast<PPTOfficeArtClientTextbox*>(record->clientTextbox.get()) : nullptr;
        ASSERT_TRUE(box);
        const TextSpecialInfoAtom* language = nullptr;
        for (const Ref<PPTRecordBase>& child : box->m_children.m_records) {
            // Keeps the first special info record; later ones do not replace it.
            if (!language)
                language = dynamic_cast<const TextSpecialInfoAtom*>(child.get());
        }
        ASSERT_TRUE(language && !language->rgSIRun.empty() && language->rgSIRun.front().si.lid);
        const auto& defaults = document->documentTextInfo->textSIDefaultsAtom->textSIException.lid;
        // When the document's defaults name no language, the helper's own default must have been
        // used.
        EXPECT_EQ(*language->rgSIRun.front().si.lid, defaults ? *defaults : PPTHelper::kDefaultTextLanguage);

        RefPtr<PresentationDocument> reread = Reopen(*deck);
        ASSERT_TRUE(reread);
        ASSERT_EQ(reread->GetSlideCount(), deck->GetSlideCount());
        EXPECT_EQ(NotesTextOf(*reread->GetSlides()[1]), "Kelmo notes\rsecond line\r");
        // The slide that was left alone must not have gained notes from the save.
        EXPECT_TRUE(NotesTextOf(*reread->GetSlides()[0]).empty());
        // A second slide's notes share the same master.
        auto* rereadInfo = dynamic_cast<PPTInfo*>(reread->m_pPPTInfo.get());
        NotesContainer* rereadMaster = PPTHelper::GetNotesMasterContainer(rereadInfo);
        ASSERT_TRUE(rereadMaster);
        // Now the deck has a notes master from a file, and the pointer taken above must be the
        // same afterwards: a second page reuses the master and does not build another.
        ASSERT_TRUE(PresentationTextEdits::SetNotesText(*reread, 0, u"first", &reason)) << reason;
        EXPECT_EQ(PPTHelper::GetNotesMasterContainer(rereadInfo), rereadMaster);
        // Saving a deck that was itself saved and reread shows that the earlier notes survive next
        // to the new ones.
        RefPtr<PresentationDocument> again = Reopen(*reread);
        ASSERT_TRUE(again);
        EXPECT_EQ(NotesTextOf(*again->GetSlides()[0]), "first\r");
        EXPECT_EQ(NotesTextOf(*again->GetSlides()[1]), "Kelmo notes\rsecond line\r");
    }
}

// Calls the helpers directly to show that what gets removed depends on the container passed: a
// slide gives up its page, a master gives up the notes master, and a notes container or a slide
// without notes changes nothing.
TEST(PPTNotesPages, NotesRecordsGoByTheKindOfContainer)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    RefPtr<Data> bytes = ReadFile(CorpusFile("poi/slideshow/numbers.ppt"));
    ASSERT_TRUE(bytes);
    RefPtr<PresentationDocument> deck = Open(*bytes);
    ASSERT_TRUE(deck && deck->GetSlideCount() >= 2);
    auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
    DocumentContainer* document = PPTHelper::GetDocumentContainer(info);
    std::string reason;
    ASSERT_TRUE(PresentationTextEdits::SetNotesText(*deck, 0, u"one", &reason)) << reason;
    // Borrowed pointers to the records of the two slides; the deck keeps both records through the
    // test.
    Object* first = deck->GetSlides()[0]->m_pContainer.get();
    Object* second = deck->GetSlides()[1]->m_pContainer.get();
    ASSERT_EQ(document->notesList->rgNotesPersistAtom.size(), 1u);
    // The baseline is taken after the first notes were made, so it includes the page and the new
    // notes master. The removals below bring it down by one each.
    const size_t live = info->GetReadWriteHelper()->m_pLiveRecords.size();

    // Pages that hold their placeholders take no second set.
    auto* page = DynamicCast<NotesSlide>(deck->GetSlides()[0]->GetSlideNotes()->GetNotesSlide());
    auto* notesMaster = PresentationHelper::GetNotesMasterSlide(*deck->GetMasterSlides_().front());
    ASSERT_TRUE(page && notesMaster);
    const std::vector<uint8_t> pagePlacements = PlacementsOf(page->m_pNotesContainer.get());
    const std::vector<uint8_t> masterPlacements = PlacementsOf(notesMaster->m_pNotesContainer.get());
    PPTHelper::AddPlaceholdersToNotesSlide(*page);
    PPTHelper::AddPlaceholdersToNotesMasterSlide(*notesMaster);
    EXPECT_EQ(PlacementsOf(page->m_pNotesContainer.get()), pagePlacements);
    EXPECT_EQ(PlacementsOf(notesMaster->m_pNotesContainer.get()), masterPlacements);

    // A notes container is no slide: nothing goes; a slide without notes
    // keeps a notes id of 0.
    PPTModifier::DeleteSlideNotes(
        deck->GetSlides()[0]->GetSlideNotes()->GetNotesSlide()->m_pNotesContainer.get(), info);
    // The second slide never had notes, so neither the list nor the live records may shrink.
    PPTModifier::DeleteSlideNotes(second, info);
    EXPECT_EQ(document->notesList->rgNotesPersistAtom.size(), 1u);
    EXPECT_EQ(info->GetReadWriteHelper()->m_pLiveRecords.size(), live);
    EXPECT_EQ(dynamic_cast<SlideContainer*>(second)->slideAtom->notesIdRef, 0u);
    // A slide that has notes cannot take a second page.
    EXPECT_FALSE(PPTHelper::AddEmptyNotesSlide(info, first));

    // The slide's notes go with their record; the notes master stays until
    // its master's container asks.
    PPTModifier::DeleteSlideNotes(first, info);
    // The list itself stays, now empty; what goes is the entry, the slide's reference and one live
    // record.
    EXPECT_TRUE(document->notesList->rgNotesPersistAtom.empty());
    EXPECT_EQ(dynamic_cast<SlideContainer*>(first)->slideAtom->notesIdRef, 0u);
    EXPECT_EQ(info->GetReadWriteHelper()->m_pLiveRecords.size(), live - 1);
    EXPECT_TRUE(PPTHelper::GetNotesMasterContainer(info));
    MasterSlide& master = *deck->GetMasterSlides_().front();
    // The same call as for a slide, but with the container of the deck's master: this removes the
    // notes master and clears the document atom's reference to it.
    PPTModifier::DeleteSlideNotes(master.m_pContainer.get(), info);
    EXPECT_FALSE(PPTHelper::GetNotesMasterContainer(info));
    EXPECT_EQ(document->documentAtom->notesMasterPersistIdRef, 0u);
    EXPECT_EQ(info->GetReadWriteHelper()->m_pLiveRecords.size(), live - 2);
}

// Shapes drawn on a notes page, read or new, reach its drawing.
TEST(PPTNotesPages, NewShapesOnNotesPagesReachTheirDrawing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // The slide index differs by deck. Setting the notes text makes sure that there is a page to
    // draw on in either case.
    struct Case {
        const char* deck;
        uint32_t slide;
    } const cases[] = { { "generated/gen-pptx-lo.ppt", 1 }, { "poi/slideshow/numbers.ppt", 0 } };
    // A deck's PNG, drawn on the notes pages.
    RefPtr<Data> pictured = ReadFile(CorpusFile("poi/slideshow/ppt_with_png.ppt"));
    ASSERT_TRUE(pictured);
    RefPtr<PresentationDocument> source = Open(*pictured);
    auto* sourceInfo = source ? dynamic_cast<PPTInfo*>(source->m_pPPTInfo.get()) : nullptr;
    ImageAttributes1* image = nullptr;
    // Tries up to eight picture slots and takes the first PNG that has data. A slot may come back
    // null or hold another format, and is then passed over.
    for (uint32_t i = 0; sourceInfo && !image && i < 8; ++i) {
        ImageAttributes1* candidate = sourceInfo->GetPicture(i);
        if (candidate && candidate->GetData() && candidate->m_type == ImageAttributes1::kImagePNG)
            image = candidate;
    }
    ASSERT_TRUE(image);
    RefPtr<Data> png = image->GetData();
    // A view of the bytes held by png, which must stay alive as long as the comparisons below use
    // it.
    const std::span<const uint8_t> pngBytes = png->Span();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        RefPtr<Data> bytes = ReadFile(CorpusFile(c.deck));
        ASSERT_TRUE(bytes);
        RefPtr<PresentationDocument> deck = Open(*bytes);
        ASSERT_TRUE(deck && deck->GetSlideCount() > c.slide);
        std::string reason;
        ASSERT_TRUE(PresentationTextEdits::SetNotesText(*deck, c.slide, u"with shapes", &reason)) << reason;
        SlideBase* page = deck->GetSlides()[c.slide]->GetSlideNotes()->GetNotesSlide();
        ASSERT_TRUE(page && page->m_pNotesContainer);
        OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(page->m_pNotesContainer.get());
        ASSERT_TRUE(drawing);
        // The drawing's shape count before anything is drawn; the three new shapes must raise it
        // by exactly three.
        const uint32_t csp = drawing->drawingData->csp;
        auto* rectangle = DynamicCast<KelmoGraphicObjectBase>(page->NewRectangle(1, 1, 2, 2));
        auto* ellipse = DynamicCast<KelmoGraphicObjectBase>(page->NewEllipse(1, 3, 2, 4));
        auto* picture = DynamicCast<KelmoGraphicObjectBase>(
            page->NewImageWithData(1, 5, 1, 1, png.get(), ImageAttributes1::kImagePNG));
        ASSERT_TRUE(rectangle && ellipse && picture);
        // A shape that lacks a record exists in the model alone and would be missing from the
        // saved file.
        EXPECT_TRUE(rectangle->m_pGroupOrShapeContainer && ellipse->m_pGroupOrShapeContainer);
        EXPECT_TRUE(picture->m_pGroupOrShapeContainer);
        EXPECT_EQ(drawing->drawingData->csp, csp + 3);
        RefPtr<PresentationDocument> reread = Reopen(*deck);
        ASSERT_TRUE(reread);
        SlideBase* read = reread->GetSlides()[c.slide]->GetSlideNotes()->GetNotesSlide();
        ASSERT_TRUE(read);
        uint32_t placed = 0;
        uint32_t pictures = 0;
        // A stack instead of recursion: groups found on the way are pushed and visited later. The
        // order does not matter, since shapes are merely counted.
        std::vector<KelmoObjectGroup*> work { read->GetTopLevelObjects() };
        while (!work.empty()) {
            KelmoObjectGroup* group = work.back();
            work.pop_back();
            for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
                KelmoObjectBase* object = group->GetObjectAtIndex(i);
                if (auto* inner = DynamicCast<KelmoObjectGroup>(object))
                    work.push_back(inner);
                else if (auto* image = DynamicCast<KelmoImage>(object))
                    pictures += image->GetImageAttributes() && image->GetImageAttributes()->GetData()
                        && image->GetImageAttributes()->GetData()->Span().size() == pngBytes.size()
                        && std::equal(
                            pngBytes.begin(), pngBytes.end(), image->GetImageAttributes()->GetData()->Span().begin());
                else if (auto* shape = DynamicCast<KelmoGraphicObjectBase>(object))
                    placed += !shape->GetShapeType_() && shape->GetPositionX_() == 1 && shape->GetEndX_() == 2;
            }
        }
        // Exact counts, so a shape written twice fails just as one that was lost.
        EXPECT_EQ(placed, 2u);
        EXPECT_EQ(pictures, 1u);
        EXPECT_EQ(NotesTextOf(*reread->GetSlides()[c.slide]), "with shapes\r");
    }
}

// Records lacking what a notes page needs refuse it and change nothing.
TEST(PPTNotesPages, NotesPagesTheRecordsCannotTake)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // Null arguments must be refused with a false or null result, not dereferenced.
    EXPECT_FALSE(PPTHelper::AddNotesMasterSlide(nullptr));
    EXPECT_FALSE(PPTHelper::AddEmptyNotesSlide(nullptr, nullptr));
    EXPECT_FALSE(PPTHelper::DeleteNotesMasterSlide(nullptr));
    EXPECT_FALSE(PPTHelper::DeleteNotesSlide(nullptr, nullptr));
    EXPECT_FALSE(PPTHelper::AddPlaceholderToNotesSlide(nullptr, 17, 1, 0, 0, 1, 1, nullptr));
    RefPtr<Data> bytes = ReadFile(CorpusFile("poi/slideshow/numbers.ppt"));
    ASSERT_TRUE(bytes);
    RefPtr<PresentationDocument> deck = Open(*bytes);
    ASSERT_TRUE(deck && deck->GetSlideCount() >= 1);
    auto* info = dynamic_cast<PPTInfo*>(deck->m_pPPTInfo.get());
    // A container the deck does not list, and a notes container for a slide.
    Ref<SlideContainer> stray = SlideContainer::Create();
    EXPECT_FALSE(PPTHelper::AddEmptyNotesSlide(info, stray.get()));
    Ref<NotesContainer> notes = NotesContainer::Create();
    // The container's type is checked as well: a notes record cannot be given notes of its own.
    EXPECT_FALSE(PPTHelper::AddEmptyNotesSlide(info, notes.get()));
    // Only a slide number, no placeholder kind of a notes page.
    EXPECT_FALSE(
        PPTHelper::AddPlaceholderToNotesSlide(deck->GetSlides()[0]->m_pContainer.get(), 1, 1, 0, 0, 1, 1, info));
    // Every drawing id taken: no new drawing, so no notes page.
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(info);
    ASSERT_TRUE(group && group->drawingGroup);
    // A single cluster under 0xFFF is enough. Drawing ids live in the 12-bit instance field of a
    // record header, where 0xFFF is the greatest value, so no higher id is left even though lower
    // ones are unused.
    group->drawingGroup->AddIDCL(0xFFF, 1);
    // Taken after the cluster was added and before the attempt, so the later comparison covers the
    // refused call alone.
    const size_t live = info->GetReadWriteHelper()->m_pLiveRecords.size();
    std::string reason;
    EXPECT_FALSE(PresentationTextEdits::SetNotesText(*deck, 0, u"refused", &reason));
    // The caller has to be told why: the reason must name the missing notes record and not merely
    // be filled.
    EXPECT_NE(reason.find("no notes record"), std::string::npos) << reason;
    // A refusal leaves no half-made state behind: no extra live record, no notes list, and no
    // reference from the slide to a page that does not exist.
    EXPECT_EQ(info->GetReadWriteHelper()->m_pLiveRecords.size(), live);
    EXPECT_FALSE(PPTHelper::GetDocumentContainer(info)->notesList);
    EXPECT_EQ(dynamic_cast<SlideContainer*>(deck->GetSlides()[0]->m_pContainer.get())->slideAtom->notesIdRef, 0u);
}

} // namespace
} // namespace pptnotes
} // namespace kelmo::test

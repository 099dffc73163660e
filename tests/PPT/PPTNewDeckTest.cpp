// New PPT decks: the records a new presentation is born with, its model
// built from them, and its saves without any file read.

#include "PPTTestDecks.h"

#include "Engine/OfficeBinary/OfficeArtDgContainer.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/PPT/PPTDocumentContainer.h"
#include "Engine/PPT/PPTDocumentLists.h"
#include "Engine/PPT/PPTDrawingRecords.h"
#include "Engine/PPT/PPTSlideContainers.h"
#include "Engine/PPT/PlaceholderAtom.h"
#include "Engine/PPT/TextSIException.h"
#include "Engine/PPT/StyleTextPropAtom.h"
#include "Engine/PPT/PPTTextAtoms.h"
#include "Engine/PPTReaderWriter/PPTHelper.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"

#include <algorithm>
#include <set>

namespace kelmo::test {
namespace pptnewdeck {
namespace {

// Saves the deck to bytes and parses those bytes as a new document, so whatever a test sees
// afterwards came through the file format. The checks here do not stop the test: on failure the
// result may be null, and callers assert it before use.
RefPtr<PresentationDocument> Reopen(PresentationDocument& presentation)
{
    std::string reason;
    RefPtr<Data> saved = PPTReaderWriter::PresentationToPPTData(presentation, reason);
    EXPECT_TRUE(saved) << reason;
    if (!saved)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> info = OfficeUIInfo::Create();
    RefPtr<PresentationDocument> reread
        = PPTReaderWriter::PresentationFromPPTData(saved.get(), error.get(), info.get());
    EXPECT_TRUE(reread);
    // A document can come back together with an error code, so the code is checked apart from the
    // pointer.
    EXPECT_EQ(error->GetErrorCode(), ErrorOb::kErrorNone);
    return reread;
}

// Walks the live records for a choice record whose contained item is a main master and returns the
// first one, or null when there is none. The pointer is borrowed from that live record and must
// not outlive the deck.
MainMasterContainer* MasterRecords(PPTInfo* info)
{
    for (const Ref<LiveRecordHolder>& live : info->GetReadWriteHelper()->m_pLiveRecords) {
        // The const is on the choice record only; the item it holds is reached through its smart
        // pointer and stays mutable, which the callers need.
        auto* choice = dynamic_cast<const MasterOrSlideContainer*>(&live->Record());
        if (auto* main = choice ? dynamic_cast<MainMasterContainer*>(choice->m_pContainedItem_.get()) : nullptr)
            return main;
    }
    return nullptr;
}

// Placement and frame (master units) of each placeholder record of a
// drawing, in drawing order.
struct PlacedRecord {
    uint8_t placement;
    int32_t left, top, right, bottom;
    // Lets whole vectors be compared with EXPECT_EQ, so the drawing order counts as well as the
    // numbers.
    bool operator==(const PlacedRecord&) const = default;
};
// Goes from the container to its drawing, then over the shapes of the drawing's group, and keeps
// those whose client data hold a placeholder atom. A container without a drawing or group gives an
// empty list, which then fails the comparison instead of crashing.
std::vector<PlacedRecord> PlaceholderRecords(Object* container)
{
    std::vector<PlacedRecord> placed;
    OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(container);
    auto* group = drawing ? dynamic_cast<const PPTOfficeArtSpgrContainer*>(drawing->groupShape.get()) : nullptr;
    if (!group)
        return placed;
    group->ForEachShape([&](const PPTOfficeArtSpContainer& shape) {
        auto* data = dynamic_cast<const PPTOfficeArtClientData*>(shape.clientData.get());
        auto* anchor = dynamic_cast<const PPTOfficeArtClientAnchor*>(shape.clientAnchor.get());
        PlaceholderAtom* atom = data ? data->GetPlaceholderAtom() : nullptr;
        if (!atom)
            return;
        // A placeholder without an anchor is still listed, with a frame of zeros, so that its
        // absence from the file's geometry shows up in the comparison.
        PlacedRecord record { atom->placementId, 0, 0, 0, 0 };
        if (anchor) {
            record.left = anchor->left;
            record.top = anchor->top;
            record.right = anchor->right;
            record.bottom = anchor->bottom;
        }
        placed.push_back(record);
    });
    return placed;
}

// Every shape id of the deck's drawings, each drawing's id and its ids'
// cluster, against the drawing group's counts.
void ExpectDrawingCountsTrue(PPTInfo* info)
{
    OfficeArtDggContainer* group = PPTHelper::GetDrawingGroup(info);
    // A failed assertion leaves just this function; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(group && group->drawingGroup);
    const OfficeArtFDGGBlock& counts = *group->drawingGroup;
    std::set<uint32_t> ids;
    std::set<uint32_t> drawings;
    uint32_t shapes = 0;
    for (const Ref<LiveRecordHolder>& live : info->GetReadWriteHelper()->m_pLiveRecords) {
        Object* record = &live->MutableRecord();
        // Masters and slides sit in the live list wrapped in a choice record, so the drawing is
        // asked of the item inside. Other records, such as notes containers, are asked directly.
        if (auto* choice = dynamic_cast<MasterOrSlideContainer*>(record))
            record = choice->m_pContainedItem_.get();
        OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(record);
        if (!drawing)
            continue;
        // The drawing's id is kept in the instance field of its drawing data's header, not in a
        // member of its own.
        const uint32_t dgid = drawing->drawingData->GetInstance();
        EXPECT_TRUE(drawings.insert(dgid).second) << "drawing id " << dgid << " twice";
        uint32_t own = 0;
        // Counts one shape id and checks its place. Ids come in clusters of 1024, and the cluster
        // number has to equal the drawing id: drawing 2 may use 2048 to 3071. This suits decks
        // whose drawings stay within one cluster; a larger drawing would fail here. The maximum is
        // exclusive, so the highest id has to lie below it.
        auto count = [&](uint32_t spid) {
            EXPECT_TRUE(ids.insert(spid).second) << "shape id " << spid << " twice";
            EXPECT_EQ(spid / 1024, dgid);
            EXPECT_LT(spid, counts.head.spidMax);
            ++own;
        };
        // The drawing's single shape lies outside the group tree, so ForEachShape does not reach
        // it, yet the drawing's own count includes it.
        if (drawing->shape && drawing->shape->shapeProp)
            count(drawing->shape->shapeProp->spid);
        if (auto* top = dynamic_cast<const PPTOfficeArtSpgrContainer*>(drawing->groupShape.get()))
            top->ForEachShape([&](const PPTOfficeArtSpContainer& shape) {
                if (shape.shapeProp)
                    count(shape.shapeProp->spid);
            });
        // The drawing's stored count must match the shapes found in it; the sum over all drawings
        // is then held against the group's total.
        EXPECT_EQ(drawing->drawingData->csp, own);
        shapes += own;
    }
    EXPECT_EQ(counts.head.cspSaved, shapes);
    EXPECT_EQ(counts.head.cdgSaved, drawings.size());
    // The stored cluster count is one more than the number of entries: three clusters are written
    // as 4.
    EXPECT_EQ(counts.head.cidcl, counts.Rgidcl.size() + 1);
    // A cluster left behind for a drawing that no longer exists fails here.
    for (const OfficeArtIDCL& cluster : counts.Rgidcl)
        EXPECT_TRUE(drawings.count(cluster.dgid));
}

// Looks at the deck in two layers, first the raw records behind it, then the model built from
// them, and repeats the key checks after a save. The expected master frames are kept in one
// vector, so the new deck and the reread one are held to the same numbers.
TEST(PPTNewDeck, HoldsItsRecordsAndModel)
{
    RefPtr<PresentationDocument> deck = PPTReaderWriter::NewPresentationForPPT();
    ASSERT_TRUE(deck);
    EXPECT_FALSE(deck->IsDirty());
    auto* info = PPTReaderWriter::GetPPTInfo(deck.get());
    // The deck must own a compound file although none was read, because the save at the end starts
    // from it.
    ASSERT_TRUE(info && info->GetCompoundFile());
    DocumentContainer* document = PPTHelper::GetDocumentContainer(info);
    ASSERT_TRUE(document);
    // Persist ids run in order: the document has 1, its master 2 and the slide 3, as the two list
    // entries below confirm.
    EXPECT_EQ(PPTHelper::PersistIdOf(document, info), 1u);
    // Master units, 576 to the inch: 5760 by 4320 is 10 by 7.5 inches, the size the reread model
    // reports at the end. The notes page has the same sides turned upright.
    EXPECT_EQ(document->documentAtom->slideSize.x, 5760);
    EXPECT_EQ(document->documentAtom->slideSize.y, 4320);
    EXPECT_EQ(document->documentAtom->notesSize.x, 4320);
    EXPECT_EQ(document->documentAtom->notesSize.y, 5760);
    // A reference of 0 and a missing list mean that the deck starts without a notes master or
    // notes pages; both appear with the first notes text.
    EXPECT_EQ(document->documentAtom->notesMasterPersistIdRef, 0u);
    EXPECT_FALSE(document->notesList);
    ASSERT_EQ(document->masterList->rgMasterPersistAtom.size(), 1u);
    EXPECT_EQ(document->masterList->rgMasterPersistAtom[0]->persistIdRef, 2u);
    EXPECT_EQ(document->masterList->rgMasterPersistAtom[0]->masterId, 0x80000000u);
    ASSERT_TRUE(document->slideList);
    ASSERT_EQ(document->slideList->rgChildRec.size(), 1u);
    SlidePersistAtom* slideEntry = document->slideList->rgChildRec[0]->GetSlidePersistAtom();
    ASSERT_TRUE(slideEntry);
    EXPECT_EQ(slideEntry->persistIdRef, 3u);
    EXPECT_EQ(slideEntry->slideId, 256u);
    EXPECT_EQ(PPTHelper::FontNameFromFontIndexRef(document, 0)->UTF8(), "Calibri");
    EXPECT_EQ(PPTHelper::FontNameFromFontIndexRef(document, 1)->UTF8(), "Arial");
    // Index 2 is past the last font, so it gives null and not a default name.
    EXPECT_FALSE(PPTHelper::FontNameFromFontIndexRef(document, 2));

    // The master's text styles: title and centre title one level, the
    // others five; the body's fifth level a bullet and a margin, no size.
    MainMasterContainer* master = MasterRecords(info);
    ASSERT_TRUE(master);
    EXPECT_EQ(master->slideSchemeColorSchemeAtom->rgSchemeColor.size(), 8u);
    // Pairs a style's text type, taken from its header's instance, with its number of filled
    // levels. The level slots are optional values, so an unset slot adds 0.
    std::vector<std::pair<uint16_t, int>> levels;
    for (const Ref<TextMasterStyleAtom>& style : master->rgTextMasterStyle) {
        int count = 0;
        for (const auto& level : style->lstLvl)
            count += level.has_value();
        levels.emplace_back(style->Header().recInstance, count);
    }
    // There is no style for type 3, and the order is that of the records in the master.
    const std::vector<std::pair<uint16_t, int>> expected
        = { { 0, 1 }, { 1, 5 }, { 2, 5 }, { 4, 5 }, { 5, 5 }, { 6, 1 }, { 7, 5 }, { 8, 5 } };
    EXPECT_EQ(levels, expected);
    TextMasterStyleAtom* body = master->GetTextMasterStyleAtom(1);
    ASSERT_TRUE(body && body->lstLvl[4]);
    EXPECT_EQ(body->lstLvl[4]->pf.bulletChar, 0x00BB);
    EXPECT_EQ(body->lstLvl[4]->pf.leftMargin, 1152);
    EXPECT_EQ(body->lstLvl[4]->pf.indent, 1152);
    // An unset size differs from a size of 0: the level stores none at all, while the title's
    // first level stores 44.
    EXPECT_FALSE(body->lstLvl[4]->cf.fontSize);
    EXPECT_EQ(master->GetTextMasterStyleAtom(0)->lstLvl[0]->cf.fontSize, 44);

    // One master of four layouts in their order, five placeholders in its
    // control group and its records at the table's corners.
    ASSERT_EQ(deck->GetMasterSlides_().size(), 1u);
    MasterSlide& model = *deck->GetMasterSlides_()[0];
    // The order is compared too, since the next test picks layouts by their index in this list.
    std::vector<int32_t> types;
    for (const Ref<LayoutSlide>& layout : model.GetLayoutSlides())
        types.push_back(layout->GetSlideType());
    EXPECT_EQ(types, (std::vector<int32_t> { 19, 10, 22, 0 }));
    // The control group has to be the first top-level object; the master's placeholders hang below
    // it instead of standing at the top level themselves.
    auto* control = DynamicCast<KelmoObjectGroup>(model.GetTopLevelObjects()->GetObjectAtIndex(0));
    ASSERT_TRUE(control && control->IsOwnControlGroup_());
    EXPECT_EQ(control->GetSubObjectCount(), 5u);
    // Columns are placement, left, top, right, bottom. The outer edges 288 and 5472 leave half an
    // inch (288 / 576) on either side of a 5760 wide slide, and the last three share the band from
    // 4005 to 4234. Placement 9 comes before 8 because the drawing order runs from left to right.
    const std::vector<PlacedRecord> placed = {
        { 1, 288, 173, 5472, 893 },
        { 2, 288, 1009, 5472, 3860 },
        { 7, 288, 4005, 1633, 4234 },
        { 9, 1968, 4005, 3792, 4234 },
        { 8, 4127, 4005, 5472, 4234 },
    };
    EXPECT_EQ(PlaceholderRecords(master), placed);

    // One slide on the title layout, its placeholders those of the layout.
    ASSERT_EQ(deck->GetSlideCount(), 1u);
    Slide& slide = *deck->GetSlides()[0];
    auto* layout = DynamicCast<LayoutSlide>(slide.GetParentSlide());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->GetSlideType(), LayoutSlide::kTypeTitleSlide);
    std::vector<uint8_t> slidePlacements;
    // Read from the slide's own records, not from the model: a slide on this layout carries
    // placements 15 and 16, not the master's 1 and 2.
    for (const PlacedRecord& record : PlaceholderRecords(slide.m_pContainer.get()))
        slidePlacements.push_back(record.placement);
    EXPECT_EQ(slidePlacements, (std::vector<uint8_t> { 15, 16 }));
    ExpectDrawingCountsTrue(info);

    // Saved without a file read, and read back alike.
    RefPtr<PresentationDocument> reread = Reopen(*deck);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->GetSlideCount(), 1u);
    ASSERT_EQ(reread->GetMasterSlides_().size(), 1u);
    EXPECT_DOUBLE_EQ(reread->GetSlideWidth(), 10);
    EXPECT_DOUBLE_EQ(reread->GetSlideHeight(), 7.5);
    auto* rereadInfo = PPTReaderWriter::GetPPTInfo(reread.get());
    // The same frames must come back unit for unit, so no rounding may creep in between save and
    // read.
    EXPECT_EQ(PlaceholderRecords(MasterRecords(rereadInfo)), placed);
    ExpectDrawingCountsTrue(rereadInfo);
}

// Exercises editing on a deck that never had a file: slides are added, text and notes are typed,
// and the result must survive a save. The drawing counts are checked before and after it, because
// each added slide and the notes bring drawings and shape ids of their own.
TEST(PPTNewDeck, TakesSlidesAndTypingAcrossSaves)
{
    RefPtr<PresentationDocument> deck = PPTReaderWriter::NewPresentationForPPT();
    ASSERT_TRUE(deck);
    MasterSlide& master = *deck->GetMasterSlides_()[0];
    std::string reason;
    // A slide on each further layout, typed into its placeholders.
    for (size_t i = 1; i < master.GetLayoutSlides().size(); ++i)
        ASSERT_TRUE(deck->CreateSlide(static_cast<uint32_t>(i), master.GetLayoutSlides()[i].get()));
    ASSERT_EQ(deck->GetSlideCount(), 4u);
    // Collects the text of the paragraph places in their order, so that two decks can be compared
    // as plain vectors.
    auto texts = [](PresentationDocument& presentation) {
        std::vector<std::u16string> all;
        for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(presentation))
            all.push_back(PresentationTextEdits::GetParagraphText(place));
        return all;
    };
    // Every placeholder of the new slides takes typing.
    const size_t paragraphs = PresentationTextEdits::GetParagraphPlaces(*deck).size();
    // Asserted, because the loop below relies on it: seven places give the letters A to G, and a
    // different number would shift the expected texts.
    ASSERT_EQ(paragraphs, 2u + 2u + 3u);
    for (uint32_t i = 0; i < paragraphs; ++i) {
        // The typed text has no line break, so it adds no paragraph and the indexes of the later
        // places still hold. The letter ties a text to its place, so swapped paragraphs would be
        // noticed.
        std::u16string typed = u"Typed " + std::u16string(1, static_cast<char16_t>(u'A' + i));
        ASSERT_TRUE(PresentationTextEdits::ReplaceParagraphText(*deck, i, 0, 0, typed, &reason)) << reason;
    }
    // The first notes of the deck, so this makes a notes master as well as the page; the reread
    // document must show both.
    ASSERT_TRUE(PresentationTextEdits::SetNotesText(*deck, 1, u"Said", &reason)) << reason;
    ExpectDrawingCountsTrue(PPTReaderWriter::GetPPTInfo(deck.get()));
    // Taken after the typing, so the reread deck is held against what was typed and not against
    // empty placeholders.
    const std::vector<std::u16string> before = texts(*deck);

    RefPtr<PresentationDocument> reread = Reopen(*deck);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->GetSlideCount(), 4u);
    EXPECT_EQ(texts(*reread), before);
    EXPECT_EQ(before.front(), u"Typed A");
    auto* rereadInfo = PPTReaderWriter::GetPPTInfo(reread.get());
    DocumentContainer* document = PPTHelper::GetDocumentContainer(rereadInfo);
    ASSERT_TRUE(document && document->notesList);
    EXPECT_EQ(document->notesList->rgNotesPersistAtom.size(), 1u);
    // In a fresh deck this reference is 0; anything else means the notes master made with the
    // first notes was saved and linked.
    EXPECT_NE(document->documentAtom->notesMasterPersistIdRef, 0u);
    ExpectDrawingCountsTrue(rereadInfo);
}

// A new master's placeholders hold their ready-made text from the start:
// the title and body prompts with their levels, the grey footer, and the
// slide number and date as fields; each reads back from the saved file.
TEST(PPTNewDeck, MasterPlaceholdersHoldTheirReadyMadeText)
{
    // What one master placeholder's text box should hold: its record types in order, its text, and
    // the lengths of its runs. The two -1 marks mean different things: no alignment stored, and no
    // style record to look at.
    struct Expected {
        uint8_t placement;
        int32_t textType;
        std::vector<uint16_t> kinds;
        std::string text;
        std::vector<uint32_t> specialRuns;
        std::vector<MasterTextPropAtom::Run> levels;
        int align; // -1: none
        int red; // -1: no style record
    };
    const uint16_t header = TextHeaderAtom::kRecType, bytes = TextBytesAtom::kRecType, chars = TextCharsAtom::kRecType,
                   style = StyleTextPropAtom::kRecType, special = TextSpecialInfoAtom::kRecType,
                   levels = MasterTextPropAtom::kRecType;
    // Paragraphs are separated by a carriage return, which counts as one character in the run
    // lengths below.
    const std::string body = "Click to edit Master text styles\rSecond level\rThird level\rFourth level\rFifth level";
    // Runs cover the text and one closing character. The title has 32 characters, so its level run
    // is 33 and its special runs are 32 and 1. In the body, "Second level" is 12 and its return
    // makes 13, while "Third level" is 11 and makes 12; the five runs add up to 83, as do 82 and
    // 1. The empty text of placement 9 still has a run of 1.
    const std::vector<Expected> expected = {
        { 1, 0, { header, bytes, levels, special }, "Click to edit Master title style", { 32, 1 }, { { 33, 0 } }, -1,
            -1 },
        { 2, 1, { header, bytes, levels, special }, body, { 82, 1 },
            { { 33, 0 }, { 13, 1 }, { 12, 2 }, { 13, 3 }, { 12, 4 } }, -1, -1 },
        { 7, 4, { header, chars, style, 0x0FF8, special }, "*", { 2 }, {}, -1, 127 },
        { 9, 4, { header, style, special }, "", { 1 }, {}, 1, 137 },
        { 8, 4, { header, chars, style, 0x0FD8, special }, "*", { 2 }, {}, 2, 137 },
    };
    RefPtr<PresentationDocument> deck = PPTReaderWriter::NewPresentationForPPT();
    ASSERT_TRUE(deck);
    RefPtr<PresentationDocument> reread = Reopen(*deck);
    ASSERT_TRUE(reread);
    // The deck as built and the deck as read back are held to the same table, so a fault in
    // building can be told from one in saving or reading.
    for (PresentationDocument* d : { deck.get(), reread.get() }) {
        auto* info = dynamic_cast<PPTInfo*>(d->m_pPPTInfo.get());
        MainMasterContainer* master = MasterRecords(info);
        ASSERT_TRUE(master);
        OfficeArtDgContainer* drawing = PPTHelper::GetDrawing(master);
        auto* group = drawing ? dynamic_cast<const PPTOfficeArtSpgrContainer*>(drawing->groupShape.get()) : nullptr;
        ASSERT_TRUE(group);
        // Borrowed pointers into the drawing, good while the deck lives and its shapes are left
        // alone.
        std::vector<const PPTOfficeArtSpContainer*> placeholders;
        group->ForEachShape([&](const PPTOfficeArtSpContainer& shape) {
            auto* data = dynamic_cast<const PPTOfficeArtClientData*>(shape.clientData.get());
            if (data && data->GetPlaceholderAtom())
                placeholders.push_back(&shape);
        });
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(placeholders.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const Expected& e = expected[i];
            // The cast makes the trace print a number; a uint8_t would be printed as a character.
            SCOPED_TRACE(static_cast<int>(e.placement));
            const PPTOfficeArtSpContainer& shape = *placeholders[i];
            // The unchecked cast holds because the shapes were collected by a checked cast to this
            // very type, with a placeholder atom present.
            EXPECT_EQ(static_cast<const PPTOfficeArtClientData&>(*shape.clientData).GetPlaceholderAtom()->placementId,
                e.placement);
            auto* box = dynamic_cast<const PPTOfficeArtClientTextbox*>(shape.clientTextbox.get());
            ASSERT_TRUE(box);
            std::vector<uint16_t> kinds;
            std::string text;
            // Goes through the records in file order. The style checks use the length of the text,
            // so the text record has to come before the style record, as the expected kinds
            // demand.
            for (const Ref<PPTRecordBase>& record : box->m_children.m_records) {
                kinds.push_back(record->rh_.recType);
                std::u16string described;
                // Only the two text records are read as text. Copying char16_t to char keeps the
                // characters intact because the expected texts are plain ASCII.
                if ((record->rh_.recType == bytes || record->rh_.recType == chars) && record->DescribeText(described))
                    text.assign(described.begin(), described.end());
                if (auto* h = dynamic_cast<const TextHeaderAtom*>(record.get())) {
                    EXPECT_EQ(h->textType, e.textType);
                }
                if (auto* s = dynamic_cast<const TextSpecialInfoAtom*>(record.get())) {
                    std::vector<uint32_t> runs;
                    for (const TextSIRun& run : s->rgSIRun)
                        runs.push_back(run.count);
                    EXPECT_EQ(runs, e.specialRuns);
                }
                if (auto* m = dynamic_cast<const MasterTextPropAtom*>(record.get())) {
                    EXPECT_EQ(m->runs, e.levels);
                }
                if (auto* s = dynamic_cast<const StyleTextPropAtom*>(record.get())) {
                    // One paragraph run and one character run are expected; the assertions also
                    // guard the [0] accesses that follow.
                    ASSERT_EQ(s->rgTextPFRun.size(), 1u);
                    ASSERT_EQ(s->rgTextCFRun.size(), 1u);
                    // The run includes the closing character: 2 for the text "*", and 1 for the
                    // empty text.
                    EXPECT_EQ(s->rgTextPFRun[0].count, text.size() + 1);
                    // An alignment marked -1 must be absent from the record; a stored 0 would
                    // fail.
                    EXPECT_EQ(s->rgTextPFRun[0].pf.textAlignment,
                        e.align < 0 ? std::nullopt : std::optional<int32_t>(e.align));
                    const TextCFException& cf = s->rgTextCFRun[0].cf;
                    EXPECT_EQ(cf.fontSize, std::optional<int16_t>(12));
                    ASSERT_TRUE(cf.color);
                    EXPECT_EQ(std::vector<int>({ cf.color->red, cf.color->green, cf.color->blue }),
                        std::vector<int>({ e.red, 137, 137 }));
                }
            }
            // Catches missing records. The checks inside the loop run when a record of their type
            // turns up, so without this comparison a text box lacking its style or level record
            // would pass unnoticed.
            EXPECT_EQ(kinds, e.kinds);
            EXPECT_EQ(text, e.text);
        }
    }
}

} // namespace
} // namespace pptnewdeck
} // namespace kelmo::test

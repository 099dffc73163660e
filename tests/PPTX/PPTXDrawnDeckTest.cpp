// A deck that is only drawn lets its parts' trees go: what drawing reads of
// the model stays, a part asked for again is parsed again, and a changed
// part (what a save would write) keeps its tree.

#include "PPTXTestSupport.h"
#include "CorpusSupport.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTX/PPTXSlideBase.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/SlideNotes.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kelmo {
namespace {

using namespace pptxtest;

// Every graphic object of every page (groups, diagrams and table cells
// inside).
std::vector<KelmoGraphicObjectBase*> DrawnDeckObjects(PresentationDocument& deck)
{
    // The pages are listed first and walked afterwards, so the result runs page by page: masters
    // with their notes and layouts, then slides with their notes. The test pairs objects with
    // recorded angles by index, so it takes this list once and keeps using it.
    std::vector<SlideBase*> pages;
    // The notes object and the slide inside it can each be null, so both are checked before the
    // notes page is added.
    auto withNotes = [&](SlideBase* page) {
        pages.push_back(page);
        if (page->GetSlideNotes() && page->GetSlideNotes()->GetNotesSlide())
            pages.push_back(page->GetSlideNotes()->GetNotesSlide());
    };
    for (const Ref<MasterSlide>& master : deck.GetMasterSlides_()) {
        withNotes(master.get());
        for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides())
            pages.push_back(layout.get());
    }
    for (const Ref<Slide>& slide : deck.GetSlides())
        withNotes(slide.get());
    std::vector<KelmoGraphicObjectBase*> objects;
    for (SlideBase* page : pages) {
        // A stack stands in for recursion: an object is taken off the back, recorded, and its
        // children are pushed, so a table inside a group is reached at whatever depth it lies.
        std::vector<KelmoGraphicObjectBase*> pending { page->GetObjects() };
        while (!pending.empty()) {
            KelmoGraphicObjectBase* object = pending.back();
            pending.pop_back();
            objects.push_back(object);
            if (auto* group = DynamicCast<KelmoObjectGroup>(object)) {
                for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
                    // A sub-object that is not a graphic object casts to null and is left out.
                    if (auto* inner = DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(i)))
                        pending.push_back(inner);
                }
            } else if (auto* diagram = DynamicCast<KelmoDiagram>(object)) {
                // The diagram itself is already recorded; pushing its group lets the group branch
                // above reach the shapes inside it on a later turn.
                pending.push_back(diagram->GetGroup());
            } else if (auto* table = DynamicCast<KelmoTable>(object)) {
                for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
                    for (uint32_t c = 0; c < table->GetRow(r)->GetCellCount(); ++c) {
                        // A cell without a rectangle adds nothing. A null in the list would be
                        // dereferenced by the test.
                        if (KelmoGraphicObjectBase* cell = table->GetRow(r)->GetCell(c)->GetRectangle())
                            pending.push_back(cell);
                    }
                }
            }
        }
    }
    return objects;
}

// Every slide-like part of the package.
std::vector<PPTXSlideBase*> DrawnDeckParts(PPTXDocument& package)
{
    // The order matters: the first master is at index 0 and its first layout follows at index 1,
    // which is the part the test asks for again at its end.
    std::vector<PPTXSlideBase*> parts;
    PPTXPresentation* presentation = package.GetPresentation();
    for (uint32_t m = 0; m < presentation->GetSlideMasterCount(); ++m) {
        parts.push_back(presentation->GetSlideMaster(m));
        for (const Ref<PPTXSlideBase>& layout : presentation->GetSlideMaster(m)->GetLayouts(package))
            parts.push_back(layout.get());
    }
    for (uint32_t n = 0; n < presentation->GetNotesMasterCount(); ++n)
        parts.push_back(presentation->GetNotesMaster(n));
    for (uint32_t s = 0; s < presentation->GetSlideCount(); ++s) {
        parts.push_back(presentation->GetSlide(s));
        if (auto* slide = DynamicCast<PPTXSlide>(presentation->GetSlide(s)); slide && slide->PeekNotesSlide())
            parts.push_back(slide->PeekNotesSlide());
    }
    return parts;
}

// Records what drawing reads while the trees are there, forgets the trees, then compares the same
// objects against the record. One slide is marked changed beforehand to show that its tree is
// spared.
TEST(PPTXDrawnDeck, PartTreesGoAndDrawingReadsTheSame)
{
    // Decks with flipped shapes (drawn turned the other way when not read
    // from XML), tables, diagrams and notes.
    const char* decks[] = {
        "poi/slideshow/aascu.org_workarea_downloadasset.aspx_id=5864.pptx",
        "poi/slideshow/alterman_security.pptx",
        "poi/openxml4j/at.pzp.www_uploads_media_PP_Scheinecker-jdk6error.pptx",
        "poi/slideshow/60810.pptx",
    };
    // The first deck alone is probed to decide whether the corpus is there at all; a later deck
    // that cannot be read fails the test instead of skipping it.
    if (!std::ifstream(SharedDir() + "/corpus/" + decks[0]))
        GTEST_SKIP() << "no shared corpus";
    size_t turned = 0;
    size_t diagrams = 0;
    for (const char* path : decks) {
        SCOPED_TRACE(path);
        std::ifstream in(SharedDir() + "/corpus/" + path, std::ios::binary);
        // The extra parentheses around the first iterator keep the line from being parsed as a
        // function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Ref<ErrorOb> error = ErrorOb::Create();
        RefPtr<PresentationDocument> deck
            = PPTXReaderWriter::PresentationFromPPTXData(Data::Create(std::move(bytes)).get(), error.get(), nullptr);
        ASSERT_TRUE(deck);
        PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(deck.get());
        ASSERT_TRUE(package);
        std::vector<KelmoGraphicObjectBase*> objects = DrawnDeckObjects(*deck);
        std::vector<double> angles;
        for (KelmoGraphicObjectBase* object : objects) {
            angles.push_back(object->CorrectDisplayRotation_(1.0));
            // Adds 1 for an object read from XML that is flipped on exactly one axis and whose
            // angle came back unturned. These are the objects whose angle would change if the
            // answer depended on the tag still being there.
            turned += object->m_pXMLGroupOrShapeTag && angles.back() == 1.0 && object->GetFlipX() != object->GetFlipY();
        }
        std::vector<PPTXSlideBase*> parts = DrawnDeckParts(*package);
        ASSERT_GT(parts.size(), 2u);
        // The first slide holds an edit not yet saved.
        PPTXSlideBase* changed = package->GetPresentation()->GetSlide(0);
        // This has to come before the trees are forgotten, since the mark is what makes the part
        // keep its tree.
        changed->MarkChanged();
        // The pointer is kept so that the check below can tell the same tree from one parsed anew.
        XMLDocument* changedTree = changed->GetXMLDocument(*package);
        ASSERT_TRUE(changedTree);

        PPTXReaderWriter::ForgetPartTrees(*deck);
        for (size_t i = 0; i < objects.size(); ++i) {
            EXPECT_FALSE(objects[i]->m_pXMLGroupOrShapeTag);
            EXPECT_FALSE(objects[i]->m_pXMLGraphicFrameTag);
            // The tags are gone by now, so an equal angle means the answer rests on something the
            // object itself holds.
            EXPECT_EQ(objects[i]->CorrectDisplayRotation_(1.0), angles[i]) << "object " << i;
            if (auto* diagram = DynamicCast<KelmoDiagram>(objects[i])) {
                ++diagrams;
                EXPECT_FALSE(diagram->m_pDrawingXMLDocument || diagram->m_pDataModel || diagram->m_pLayoutDef
                    || diagram->m_pStyleDef || diagram->m_pColorsDef);
            }
        }
        for (PPTXSlideBase* part : parts) {
            // Peeking is used here because GetXMLDocument would parse a forgotten tree again and
            // so hide that it had gone.
            if (part == changed)
                EXPECT_EQ(part->PeekXMLDocument(), changedTree);
            else
                EXPECT_FALSE(part->PeekXMLDocument()) << Text(part->GetPartName());
        }
        // Asked for again, a part is read again.
        PPTXSlideBase* layout = parts[1];
        XMLDocument* again = layout->GetXMLDocument(*package);
        ASSERT_TRUE(again);
        // A root tag with a name shows that the second parse gave a real document and not an empty
        // one.
        EXPECT_TRUE(again->GetRootTag() && again->GetRootTag()->HasName());
    }
    // Both counters run over all the decks, so a single deck need not hold a flipped shape and a
    // diagram. At zero the checks above would have passed without testing anything.
    EXPECT_GT(turned, 0u) << "no flipped shape read from XML: the turning check shows nothing";
    EXPECT_GT(diagrams, 0u);
}

} // namespace
} // namespace kelmo

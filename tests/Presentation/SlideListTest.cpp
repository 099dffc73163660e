// The slide list of a presentation: moves, creation, cloning and deletion,
// each kept in step with the backing through the document's own mirrors.

#include "PresentationTestSupport.h"

#include "Engine/Document/Styles/NonDocumentParagraphStyle.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/PresentationHyperlink.h"

#include <gtest/gtest.h>

namespace kelmo::presentationtest {
namespace {

// The target index counts positions before the slide is taken out, so a move forward lands one
// lower: among five slides, 2 to 5 puts s2 at index 4, and 0 to 2 puts s0 at index 1. Valid
// targets run from 0 up to the count, while the source has to be below it.
TEST(PresentationSlideList, MoveSlideTable)
{
    // Moving 3 to 3 succeeds without a mark or a mirrored call, but 0 to 1, which also leaves the
    // order as it was, still marks the document and reaches the backing. Refused moves, such as 2
    // to 6 or an index with the top bit set, change nothing.
    struct Case {
        uint32_t from, to;
        bool result;
        std::vector<std::string> order;
        bool dirty;
        bool mirrored;
    } cases[] = {
        { 2, 5, true, { "s0", "s1", "s3", "s4", "s2" }, true, true },
        { 2, 6, false, { "s0", "s1", "s2", "s3", "s4" }, false, false },
        { 3, 3, true, { "s0", "s1", "s2", "s3", "s4" }, false, false },
        { 0, 1, true, { "s0", "s1", "s2", "s3", "s4" }, true, true },
        { 4, 0, true, { "s4", "s0", "s1", "s2", "s3" }, true, true },
        { 0, 2, true, { "s1", "s0", "s2", "s3", "s4" }, true, true },
        { 5, 0, false, { "s0", "s1", "s2", "s3", "s4" }, false, false },
        { 0x80000000u, 1, false, { "s0", "s1", "s2", "s3", "s4" }, false, false },
        { 1, 0x80000000u, false, { "s0", "s1", "s2", "s3", "s4" }, false, false },
    };
    for (bool ppt : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ppt ? "PPT " : "PPTX ") + std::to_string(c.from) + " to " + std::to_string(c.to));
            Deck deck(5);
            deck.BackSlides(ppt);
            // Taken before the move, as the index may find a different slide afterwards. For a
            // source past the end there is no slide, and null is enough since such rows log no
            // call.
            Object* handle = ppt ? deck.document->FindSlideByIndex(c.from)
                    ? deck.document->FindSlideByIndex(c.from)->m_pContainer.get()
                    : nullptr
                : deck.document->FindSlideByIndex(c.from)
                ? deck.document->FindSlideByIndex(c.from)->m_pPPTXSlideBase.get()
                : nullptr;
            EXPECT_EQ(deck.document->MoveSlide(c.from, c.to), c.result);
            EXPECT_EQ(deck.Order(), c.order);
            EXPECT_EQ(deck.document->IsDirty(), c.dirty);
            if (!c.mirrored) {
                EXPECT_TRUE(deck.log.calls.empty());
                continue;
            }
            ASSERT_EQ(deck.log.calls.size(), 1u);
            const MirrorCall& call = deck.log.calls[0];
            EXPECT_EQ(call.name, ppt ? "PPT.MoveSlide" : "PPTX.MoveSlide");
            EXPECT_EQ(call.target, handle);
            EXPECT_EQ(call.withInfo, ppt);
            EXPECT_EQ(call.args, std::to_string(c.to)) << "the backing gets the unadjusted target";
        }
    }
}

TEST(PresentationSlideList, ASlideHoldingBothHandlesMirrorsIntoPPTOnly)
{
    // The move from 1 to 3 leaves the slide at index 2, which is why DeleteSlide(2) removes this
    // same slide. The other two slides have no handles, so the logged calls come from this one.
    // The pointer must not be used after the deletion.
    Deck deck(3);
    Slide* slide = deck.document->FindSlideByIndex(1);
    slide->m_pContainer = deck.log.Make("container");
    slide->m_pPPTXSlideBase = deck.log.Make("part");
    ASSERT_TRUE(deck.document->MoveSlide(1, 3));
    slide->SetHidden(true);
    slide->NewRectangle(0, 0, 1, 1);
    deck.document->DeleteSlide(2);
    EXPECT_EQ(deck.log.Names(),
        (std::vector<std::string> {
            "PPT.MoveSlide", "PPT.SetSlideHidden", "PPT.AddRectangleToSlide", "PPT.DeleteSlide" }));
}

// The rows fit an append to the three slides followed by MoveSlide from index 3: 3 to 3 changes
// nothing, 3 to 4 keeps the place yet marks the document, 3 to 1 moves and marks, and 3 to
// 0x80000000 is refused, so the slide stays last and unmarked. Passing markDirty as false thus
// does not promise a clean document.
TEST(PresentationSlideList, CreateSlideExPlacesMirrorsAndMarks)
{
    struct Case {
        const char* name;
        uint32_t index;
        bool markDirty;
        uint32_t expectedPosition;
        bool dirty;
    } cases[] = {
        { "at the end, no mark", 3, false, 3, false },
        { "one past the end moves and marks", 4, false, 3, true },
        { "far past the end appends", 0x80000000u, false, 3, false },
        { "below the end marks although told not to", 1, false, 1, true },
        { "at the front", 0, true, 0, true },
        { "at the end, marked", 3, true, 3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deck deck(3);
        RefPtr<Slide> made = deck.document->CreateSlideEx(c.index, deck.layout, true, c.markDirty);
        ASSERT_TRUE(made);
        EXPECT_EQ(deck.document->GetSlideCount(), 4u);
        EXPECT_EQ(deck.document->FindSlideIndex(made.get()), static_cast<int>(c.expectedPosition));
        EXPECT_EQ(made->GetParentSlide(), deck.layout);
        EXPECT_EQ(deck.document->IsDirty(), c.dirty);
        // No PPTX package and no PPT master container: nothing mirrored.
        EXPECT_TRUE(deck.log.calls.empty());
    }
}

// A package on the document, or a container on the layout's master, is what turns mirroring on for
// new slides; the deck's existing slides stay unbacked. PPTX gets the position with the creation
// call, while PPT adds the slide first and then moves it.
TEST(PresentationSlideList, CreateSlideMirrorsIntoEachBackingAtTheFinalPosition)
{
    {
        SCOPED_TRACE("PPTX package");
        Deck deck(3);
        deck.document->m_pPPTXDocument = deck.log.Make("package");
        RefPtr<Slide> made = deck.document->CreateSlide(1, deck.layout);
        ASSERT_TRUE(made);
        EXPECT_EQ(deck.log.Names(), (std::vector<std::string> { "PPTX.NewPPTXSlide", "PPTX.SetupSlideFromPPTXSlide" }));
        EXPECT_EQ(deck.log.calls[0].args, "1,populate");
        EXPECT_TRUE(made->m_pPPTXSlideBase);
        EXPECT_FALSE(deck.document->InternalCallsAllowed()) << "the flag is restored";
    }
    {
        SCOPED_TRACE("PPT master container");
        Deck deck(3);
        deck.master->m_pContainer = deck.log.Make("main master");
        // The false third argument leaves out the populate step, which the CreateSlide call
        // further down does log.
        RefPtr<Slide> made = deck.document->CreateSlideEx(2, deck.layout, false, true);
        ASSERT_TRUE(made);
        EXPECT_EQ(deck.log.Names(), (std::vector<std::string> { "PPT.AddEmptySlide", "PPT.MoveSlide" }));
        EXPECT_EQ(deck.log.calls[0].target, deck.master->m_pContainer.get());
        EXPECT_TRUE(deck.log.calls[0].withInfo);
        EXPECT_EQ(deck.log.calls[1].target, made->m_pContainer.get());
        EXPECT_EQ(deck.log.calls[1].args, "2");
        // Only the entries go; the handles in made stay alive, so the checks that follow start
        // from an empty sequence with the backing intact.
        deck.log.calls.clear();
        deck.document->CreateSlide(0, deck.layout);
        EXPECT_EQ(deck.log.Names(),
            (std::vector<std::string> { "PPT.AddEmptySlide", "PPT.MoveSlide", "PPT.PopulateSlideFromLayout" }));
    }
}

// A null layout and a layout of another document are both refused before a slide is added or the
// document marked. The other document is held for the whole test because the foreign layout
// belongs to it.
TEST(PresentationSlideList, NoLayoutMeansNoSlideAndNoChange)
{
    Deck deck(2);
    Ref<PresentationDocument> other = PresentationDocument::Create();
    LayoutSlide* foreign = other->NewMasterSlide()->CreateLayoutSlide();
    EXPECT_FALSE(deck.document->CreateSlide(0, nullptr));
    EXPECT_FALSE(deck.document->CreateSlideEx(1, foreign, true, true));
    EXPECT_EQ(deck.document->GetSlideCount(), 2u);
    EXPECT_FALSE(deck.document->IsDirty());

    // Cloning a slide without a layout, in a deck whose masters offer none.
    Slide* orphan = deck.document->FindSlideByIndex(0);
    // The parent is now a master and not a layout, and the deck's one layout is then marked
    // unusable, so neither the source nor the fallback search gives the clone a layout.
    orphan->SetParentSlide(deck.master);
    deck.layout->SetUsableByClient_(false);
    EXPECT_FALSE(deck.document->CloneSlide(orphan, 1));
    Ref<PresentationDocument> empty = PresentationDocument::Create();
    Slide* lone = empty->NewSlide();
    EXPECT_FALSE(empty->CloneSlide(lone, 0)) << "no master at all";
    EXPECT_FALSE(empty->CloneSlide(nullptr, 0));
    EXPECT_EQ(deck.document->GetSlideCount(), 2u);
    EXPECT_EQ(empty->GetSlideCount(), 1u);
    EXPECT_TRUE(deck.log.calls.empty());
}

TEST(PresentationSlideList, DeleteAndLookups)
{
    Deck deck(3);
    deck.BackSlides(false);
    // With three slides, 3 is the first index past the end. Such deletions are ignored without a
    // mark or a mirrored call.
    deck.document->DeleteSlide(3);
    deck.document->DeleteSlide(0xFFFFFFFFu);
    EXPECT_FALSE(deck.document->IsDirty());
    EXPECT_TRUE(deck.log.calls.empty());
    Object* part = deck.document->FindSlideByIndex(1)->m_pPPTXSlideBase.get();
    deck.document->DeleteSlide(1);
    EXPECT_EQ(deck.Order(), (std::vector<std::string> { "s0", "s2" }));
    EXPECT_TRUE(deck.document->IsDirty());
    ASSERT_EQ(deck.log.Names(), (std::vector<std::string> { "PPTX.DeleteSlide" }));
    EXPECT_EQ(deck.log.calls[0].target, part);

    // Two slides are left, so 2 is now past the end. The largest index tried, 2147483648, does not
    // fit in a signed 32-bit integer, and the lookup has to reject it without narrowing it first.
    EXPECT_EQ(deck.document->FindSlideByIndex(-1), nullptr);
    EXPECT_EQ(deck.document->FindSlideByIndex(2), nullptr);
    EXPECT_EQ(deck.document->FindSlideByIndex(int64_t(1) << 31), nullptr);
    // Created for this document but not put into its list, so belonging to the document is not
    // enough to be found.
    Ref<Slide> stranger = Slide::Create(deck.document.get());
    EXPECT_EQ(deck.document->FindSlideIndex(stranger.get()), -1);
    EXPECT_EQ(deck.document->FindSlideIndexByGUID(stranger->GetGUID()), -1);
    EXPECT_EQ(deck.document->FindSlideIndexByGUID(deck.document->FindSlideByIndex(1)->GetGUID()), 1);
    Ref<PresentationDocument> empty = PresentationDocument::Create();
    EXPECT_EQ(empty->FindSlideIndexByGUID(stranger->GetGUID()), -1);
}

// Pages whose parent was the deleted slide take its parent (none when it
// was its own), so nothing is left pointing at a freed page.
TEST(PresentationSlideList, ADeletedSlideLeavesNoPageUnderIt)
{
    // With the slide under the layout, child and master move up to the layout, while the layout,
    // whose parent was also the slide, would inherit itself and gets none. With the slide as its
    // own parent there is no valid heir, so all three end up without one.
    for (bool ownParent : { false, true }) {
        SCOPED_TRACE(ownParent ? "slide under itself" : "slide under the layout");
        Deck deck(3);
        Slide* gone = deck.document->FindSlideByIndex(0);
        Slide* child = deck.document->FindSlideByIndex(1);
        if (ownParent)
            gone->SetParentSlide(gone);
        child->SetParentSlide(gone);
        deck.master->SetParentSlide(gone);
        deck.layout->SetParentSlide(gone);
        deck.document->DeleteSlide(0);
        SlideBase* heir = ownParent ? nullptr : deck.layout;
        EXPECT_EQ(child->GetParentSlide(), heir);
        EXPECT_EQ(deck.master->GetParentSlide(), heir);
        // The layout would become its own parent: none.
        EXPECT_EQ(deck.layout->GetParentSlide(), nullptr);
        for (const Ref<Slide>& slide : deck.document->GetSlides())
            EXPECT_EQ(slide->GetObjectCount(), PresentationHelper::ResolveGraphicsOnSlide(*slide).size());
    }
}

TEST(PresentationSlideList, NewDocumentAndCreatePastTheEnd)
{
    Ref<PresentationDocument> document = PresentationDocument::Create();
    EXPECT_EQ(document->GetSlideWidth(), 10.0);
    EXPECT_EQ(document->GetSlideHeight(), 7.5);
    EXPECT_EQ(document->GetThemeBodyFontName()->UTF8(), "Calibri");
    EXPECT_EQ(document->GetThemeHeadingFontName()->UTF8(), "Calibri");
    EXPECT_EQ(document->GetSlideCount(), 0u);
    EXPECT_EQ(document->GetDefaultBackground(), nullptr);
    EXPECT_FALSE(document->IsDirty());
    // Asked as any office document, a presentation makes slide text's
    // paragraph style.
    OfficeDocument& office = *document;
    RefPtr<Object> style = office.CreateParagraphStyle_(nullptr);
    EXPECT_NE(dynamic_cast<NonDocumentParagraphStyle*>(style.get()), nullptr);

    LayoutSlide* layout = document->NewMasterSlide()->CreateLayoutSlide();
    // This bare document has no mirrors, and creation works all the same. Indexes past the end
    // append, so 7 becomes 0 and 99 becomes 1.
    RefPtr<Slide> first = document->CreateSlide(7, layout);
    RefPtr<Slide> second = document->CreateSlide(99, layout);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(document->FindSlideIndex(first.get()), 0);
    EXPECT_EQ(document->FindSlideIndex(second.get()), 1);
    EXPECT_TRUE(document->IsDirty());
}

TEST(PresentationSlideList, CloneChoosesTheLayoutAndCopiesIndependently)
{
    Deck deck(2);
    // A second master and layouts: the first usable layout of the first
    // master is the clone's when the source has no layout.
    deck.layout->SetUsableByClient_(false);
    LayoutSlide* firstUsable = deck.master->CreateLayoutSlide();
    deck.document->NewMasterSlide()->CreateLayoutSlide();

    Slide* source = deck.document->FindSlideByIndex(0);
    // A master as parent means the clone's layout has to be chosen. deck.layout comes first but is
    // marked unusable, which leaves firstUsable; the second master's layout would show up here if
    // the search did not stop at the first match.
    source->SetParentSlide(deck.master);
    source->SetHidden_(true);
    source->SetShownMasterFields_(SlideBase::kShowsSlideNumber | SlideBase::kShowsFooter);
    source->NewEllipse(1, 1, 2, 2);
    source->GetSlideNotes()->SetNotesText(String::Create(u"speak slowly").get());
    deck.document->SetClean(true);
    RefPtr<Slide> copy = deck.document->CloneSlide(source, 2);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParentSlide(), firstUsable);
    EXPECT_EQ(deck.document->FindSlideIndex(copy.get()), 2);
    EXPECT_TRUE(copy->GetHidden());
    // It shows its master's number and footer as its source did.
    EXPECT_EQ(copy->GetShownMasterFields(), SlideBase::kShowsSlideNumber | SlideBase::kShowsFooter);
    EXPECT_EQ(copy->GetObjects()->GetSubObjectCount(), 1u);
    EXPECT_TRUE(deck.document->IsDirty());
    // Hyperlinks find their slide by GUID, so a copied GUID would make the two slides
    // indistinguishable to them.
    EXPECT_FALSE(copy->GetGUID().Match(source->GetGUID()));

    // The copy's notes are its own.
    ASSERT_TRUE(copy->GetSlideNotes()->GetNotesDocument());
    EXPECT_EQ(copy->GetSlideNotes()->GetNotesText()->UTF8(), source->GetSlideNotes()->GetNotesText()->UTF8());
    copy->GetSlideNotes()->SetNotesText(String::Create(u"changed").get());
    EXPECT_NE(copy->GetSlideNotes()->GetNotesText()->UTF8(), source->GetSlideNotes()->GetNotesText()->UTF8());
    EXPECT_NE(source->GetSlideNotes()->GetNotesText()->UTF8().find("speak slowly"), std::string::npos);

    // A clone under its own layout keeps it.
    Slide* laidOut = deck.document->FindSlideByIndex(1);
    // The source is still under deck.layout, which was marked unusable above, so keeping its own
    // layout does not depend on that flag. Inserting at 0 shifts the source's index, but the
    // pointer stays good.
    RefPtr<Slide> again = deck.document->CloneSlide(laidOut, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetParentSlide(), laidOut->GetParentSlide());
    Ref<Slide> shallow = deck.document->ShallowCloneSlide(laidOut);
    EXPECT_EQ(deck.document->FindSlideIndex(shallow.get()), -1);
    EXPECT_EQ(shallow->GetParentSlide(), laidOut->GetParentSlide());
}

TEST(PresentationSlideList, HyperlinkFollowsItsSlideAndClonesByType)
{
    Deck deck(4);
    Slide* target = deck.document->FindSlideByIndex(1);
    Ref<PresentationHyperlink> link = PresentationHyperlink::Create(PresentationHyperlink::kTypeSlide);
    EXPECT_EQ(link->GetSlideIndex(*deck.document), -1) << "no GUID yet";
    link->SetSlideGUID(target->GetGUID());
    EXPECT_EQ(link->GetSlideIndex(*deck.document), 1);
    // Target 4 is counted before removal, so the slide lands at 3, the index deleted next. The
    // link looks its slide up by GUID, so it follows the move without an update and gives -1 once
    // the slide is gone.
    ASSERT_TRUE(deck.document->MoveSlide(1, 4));
    EXPECT_EQ(link->GetSlideIndex(*deck.document), 3);
    deck.document->DeleteSlide(3);
    EXPECT_EQ(link->GetSlideIndex(*deck.document), -1);

    // Each original gets a GUID, a target id and a URL whatever its type, so a value absent from
    // the copy was left out by Clone. Among these types the GUID is copied for kTypeSlide alone,
    // the URL for kTypeURL alone, and the target id for all three.
    struct Case {
        int32_t type;
        bool guidCopied;
    } cases[] = { { PresentationHyperlink::kTypeNextSlide, false }, { PresentationHyperlink::kTypeSlide, true },
        { PresentationHyperlink::kTypeURL, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Ref<PresentationHyperlink> original = PresentationHyperlink::Create(c.type);
        original->SetSlideGUID(deck.document->FindSlideByIndex(0)->GetGUID());
        original->SetSlidePPTXTargetId(String::Create(u"rId7").get());
        original->SetURL(String::Create(u"https://example.org/").get());
        Ref<PresentationHyperlink> copy = original->Clone();
        EXPECT_EQ(copy->GetType(), c.type);
        EXPECT_EQ(copy->GetSlidePPTXTargetId()->UTF8(), "rId7");
        EXPECT_EQ(copy->GetURL() != nullptr, c.type == PresentationHyperlink::kTypeURL);
        ASSERT_EQ(copy->GetSlideGUID() != nullptr, c.guidCopied);
        if (c.guidCopied) {
            EXPECT_NE(copy->GetSlideGUID(), original->GetSlideGUID()) << "a separate GUID";
            EXPECT_TRUE(copy->GetSlideGUID()->Match(*original->GetSlideGUID()));
            EXPECT_EQ(copy->GetSlideIndex(*deck.document), 0);
        }
    }
    Ref<PresentationHyperlink> empty = PresentationHyperlink::Create(PresentationHyperlink::kTypeSlide);
    // After null is set, reading still gives a string object, so the result can be used without a
    // null check.
    empty->SetSlidePPTXTargetId(nullptr);
    EXPECT_EQ(empty->GetSlidePPTXTargetId()->UTF8(), "");
}

} // namespace
} // namespace kelmo::presentationtest

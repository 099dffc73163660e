// The PPTX side of a presentation's slide moves and deletions: a model whose
// slides hold the package's slide parts keeps the package's slide list in
// step through the document's PPTX mirror.

#include "PPTXTestSupport.h"

#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTX/PPTXPresentationMirror.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/Slide.h"

#include <gtest/gtest.h>

namespace kelmo::pptxtest {
namespace {

// Checks that moving, deleting and creating slides in the model changes the package's slide list
// in the same way. The fixture reads a small package, attaches it and its mirror to a new
// document, and gives model slide i the package's slide i, so both lists start equal. The tests
// then edit through the document alone and compare the two orders by part name, which stays with a
// slide wherever it moves. Later steps in a test build on the order that earlier ones left.
struct MirroredDeck {
    Ref<PPTXDocument> package;
    Ref<PresentationDocument> document = PresentationDocument::Create();
    LayoutSlide* layout = nullptr;

    explicit MirroredDeck(const Data& source) : package(ReadDeck(source))
    {
        document->m_pPPTXDocument = package.get();
        document->m_pPPTXMirror = PPTXPresentationMirror::Create(*package);
        layout = document->NewMasterSlide()->CreateLayoutSlide();
        for (uint32_t i = 0; i < package->GetPresentation()->GetSlideCount(); ++i) {
            Slide* slide = document->NewSlide();
            slide->SetParentSlide(layout);
            slide->m_pPPTXSlideBase = package->GetPresentation()->GetSlide(i);
        }
    }
    // The model's slides by their parts' names, and the package's list.
    std::vector<std::string> ModelOrder() const
    {
        std::vector<std::string> names;
        // Call this only while each model slide holds a slide part: the cast result is used
        // unchecked, so a slide with no part, or with some other object as its handle, cannot be
        // listed.
        for (const Ref<Slide>& slide : document->GetSlides())
            names.push_back(Text(DynamicCast<PPTXSlideBase>(slide->m_pPPTXSlideBase.get())->GetPartName()));
        return names;
    }
    std::vector<std::string> PackageOrder() const
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < package->GetPresentation()->GetSlideCount(); ++i)
            names.push_back(Text(package->GetPresentation()->GetSlide(i)->GetPartName()));
        return names;
    }
};

TEST(PresentationMirror, ModelAndPackageSlideListsStayInStep)
{
    Ref<Data> source = MakeZip(MakeDeck({ { "256", "257", "258", "259", "260" } }));
    // The target is a gap counted before the slide is taken out: 0 to 2 puts slide 1 before the
    // old index 2, giving 2, 1, 3, 4, 5, and 5 means the end. So 0 to 1 and 3 to 3 change nothing,
    // yet still succeed.
    struct Case {
        uint32_t from, to;
        std::vector<int> order;
    } cases[] = {
        { 0, 2, { 2, 1, 3, 4, 5 } },
        { 2, 5, { 1, 2, 4, 5, 3 } },
        { 4, 0, { 5, 1, 2, 3, 4 } },
        { 0, 1, { 1, 2, 3, 4, 5 } },
        { 3, 3, { 1, 2, 3, 4, 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // A move changes both lists, so each case starts from a newly read deck.
        MirroredDeck deck(*source);
        ASSERT_TRUE(deck.document->MoveSlide(c.from, c.to));
        std::vector<std::string> expected;
        for (int n : c.order)
            expected.push_back("ppt/slides/slide" + std::to_string(n) + ".xml");
        EXPECT_EQ(deck.ModelOrder(), expected);
        EXPECT_EQ(deck.PackageOrder(), deck.ModelOrder());
    }
    MirroredDeck deck(*source);
    deck.document->DeleteSlide(1);
    // This index counts after the first deletion: of slides 1, 3, 4, 5 it names slide 5.
    deck.document->DeleteSlide(3);
    EXPECT_EQ(deck.ModelOrder(),
        (std::vector<std::string> { "ppt/slides/slide1.xml", "ppt/slides/slide3.xml", "ppt/slides/slide4.xml" }));
    EXPECT_EQ(deck.PackageOrder(), deck.ModelOrder());
    // The slide count is 3 by now, so slide 1 goes last: 3, 4, 1.
    ASSERT_TRUE(deck.document->MoveSlide(0, 3));
    EXPECT_EQ(deck.PackageOrder(), deck.ModelOrder());
    // The saved package lists the slides in the model's order.
    RefPtr<Data> saved = deck.package->SaveToData();
    ASSERT_TRUE(saved);
    Ref<PPTXDocument> reread = ReadDeck(*saved);
    ASSERT_EQ(reread->GetPresentation()->GetSlideCount(), 3u);
    // With the order 3, 4, 1, a list saved in part name order would fail here.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Text(reread->GetPresentation()->GetSlide(i)->GetPartName()), deck.ModelOrder()[i]);

    // A handle that is not one of the package's slides is ignored.
    Ref<String> stranger = String::Create(u"not a part");
    deck.document->FindSlideByIndex(0)->m_pPPTXSlideBase = stranger.get();
    deck.document->DeleteSlide(0);
    EXPECT_EQ(deck.package->GetPresentation()->GetSlideCount(), 3u);
}

TEST(PresentationMirror, NewModelSlidesGetPackageSlides)
{
    MirroredDeck deck(*MakeZip(MakeDeck({ { "256", "257" } })));
    PPTXSlideBase* layoutPart
        = deck.package->GetPresentation()->GetSlideMaster(0)->GetLayouts(*deck.package).at(0).get();
    // The fixture's layout starts without a part, and the new slide's part has to refer to one in
    // the package.
    deck.layout->m_pPPTXSlideBase = layoutPart;
    RefPtr<Slide> slide = deck.document->CreateSlide(1, deck.layout);
    ASSERT_TRUE(slide);
    ASSERT_TRUE(slide->m_pPPTXSlideBase);
    // The new part takes the name slide3.xml but stands at index 1, so list order and name order
    // differ.
    EXPECT_EQ(deck.ModelOrder(),
        (std::vector<std::string> { "ppt/slides/slide1.xml", "ppt/slides/slide3.xml", "ppt/slides/slide2.xml" }));
    EXPECT_EQ(deck.PackageOrder(), deck.ModelOrder());
    auto* part = static_cast<PPTXSlide*>(DynamicCast<PPTXSlideBase>(slide->m_pPPTXSlideBase.get()));
    EXPECT_EQ(layoutPart, part->GetSlideLayout(*deck.package));
    // A layout without a part of this package makes no part.
    deck.layout->m_pPPTXSlideBase = nullptr;
    RefPtr<Slide> other = deck.document->CreateSlide(0, deck.layout);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->m_pPPTXSlideBase);
    // The model now has four slides, so the two lists no longer match.
    EXPECT_EQ(3u, deck.package->GetPresentation()->GetSlideCount());
}

} // namespace
} // namespace kelmo::pptxtest

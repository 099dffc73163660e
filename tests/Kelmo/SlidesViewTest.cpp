// kelmo dump's "slides" printer over hand-built presentations, against
// golden files (tests/Kelmo/golden/slides_NAME.txt).

#include "SlideViews.h"

#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/Slide.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace kelmo::tool {
namespace {

// Presentations are built in memory, printed with SlidesViewText and compared byte for byte with a
// golden file named after the case. A missing golden file is reported, and the comparison then
// runs against an empty text. Each case holds a function that builds its document, so nothing is
// shared between cases, and each document is printed twice to show that the printer leaves it
// unchanged.
std::string ReadSlidesGolden(const std::string& name)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Kelmo/golden/slides_" + name + ".txt", std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing golden file slides_" << name << ".txt";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two masters: the first with a title slide layout, a hidden two-content
// layout hiding the master's graphics, and a notes master; three slides.
Ref<PresentationDocument> BuildDeck()
{
    Ref<PresentationDocument> document = PresentationDocument::Create();
    MasterSlide* master = document->NewMasterSlide();
    // The quotes inside the name make the printer's quoting part of the test.
    master->SetName(String::Create(u"Office \"Theme\"").get());
    master->SetThemeBodyFontName_(String::Create(u"Georgia").get());
    master->SetThemeHeadingFontName_(String::Create(u"Impact").get());
    master->NewRectanglePlaceholder(0.5, 0.3, 9.5, 1.5, 6);
    master->NewEllipse(9, 6.5, 9.8, 7.3);
    master->SetBackgroundColor_(0x202040FF);
    LayoutSlide* title = master->CreateLayoutSlide();
    title->SetSlideType(19);
    title->SetName(String::Create(u"Title Slide").get());
    title->NewRectanglePlaceholder(1, 2, 9, 3.5, 1);
    title->NewComplexShape_(0, 7, 10, 0.5, KSTR("wave"));
    LayoutSlide* two = master->CreateLayoutSlide();
    two->SetSlideType(22);
    two->SetName(String::Create(u"Two Content").get());
    two->SetUsableByClient_(false);
    // This layout hides the graphics above it, while the title layout doesn't, so both settings
    // appear under one master.
    two->SetHideParentsGraphics_(true);
    two->NewLine(5, 1, 5, 7);
    // No slide is put under this second master, and it and its layout are left almost bare, so the
    // view is also tested on a master that isn't in use.
    MasterSlide* spare = document->NewMasterSlide();
    spare->SetUsableByClient_(false);
    spare->CreateLayoutSlide();

    Slide* first = document->NewSlide();
    // The parent is the layout, not the master; the master is reached through the layout that it
    // created.
    first->SetParentSlide(title);
    first->NewRectanglePlaceholder(1, 2, 9, 3.5, 1);
    first->NewRightAngledTriangle(1, 4, 2, 5, true);
    // The \r splits the notes into two paragraphs. The other slides get no notes, so both
    // situations are in the golden text.
    first->GetSlideNotes()->SetNotesText(String::Create(u"Welcome everyone\rThen the agenda").get());
    Slide* second = document->NewSlide();
    second->SetParentSlide(two);
    second->SetHidden_(true);
    second->SetBackgroundColor_(0xFFFFFFFF);
    KelmoObjectGroup* group = second->NewGroup();
    // The ellipse goes into the group and not straight onto the slide, which gives the view a
    // nested shape.
    group->NewEllipse(1, 1, 2, 2);
    second->NewPolygon(3, 3, 4, 4, 6);
    Slide* third = document->NewSlide();
    third->SetParentSlide(title);
    // The third slide shares the first one's layout but has no shapes of its own and hides the
    // inherited graphics, so the two differ by what is set on the slides alone.
    third->SetHideParentsGraphics_(true);
    return document;
}

TEST(SlidesView, MatchesGolden)
{
    struct Case {
        const char* name;
        std::function<Ref<PresentationDocument>()> build;
    } cases[] = {
        { "deck", BuildDeck },
        { "empty", [] { return PresentationDocument::Create(); } },
        { "orphans",
            [] {
                // A slide without layout and one under a master directly;
                // the document's default background.
                Ref<PresentationDocument> document = PresentationDocument::Create();
                MasterSlide* master = document->NewMasterSlide();
                master->NewLine(0, 0, 1, 1);
                document->NewSlide()->NewEllipse(0, 0, 1, 1);
                // The parent here is a master with no layout between, so code that expects a
                // layout above each slide would fail on this case, as on the slide before it,
                // which has no parent set.
                document->NewSlide()->SetParentSlide(master);
                document->m_pDefaultBackground = KelmoFillStyle::Create(nullptr);
                return document;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PresentationDocument> document = c.build();
        std::string text = SlidesViewText(*document);
        EXPECT_EQ(text, ReadSlidesGolden(c.name));
        // The second print catches a printer that alters the document as it reads, for instance by
        // creating a missing object on access.
        EXPECT_EQ(SlidesViewText(*document), text) << "printing changes nothing";
    }
}

} // namespace
} // namespace kelmo::tool

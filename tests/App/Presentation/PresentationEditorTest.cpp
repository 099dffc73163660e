// The presentation editor screen driven headless on the pad and phone
// profiles in both orientations: decks of the corpus open beside their
// strip, thumbnails come one per run-loop turn, the slide is placed in the
// space the strip and bars leave, a slide picked in the strip is edited
// and saved, and the saved file reads back. Loads that fail, hostile
// sizes and notifications at the wrong time.

#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationHyperlink.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "Graphics/RasterCompare.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

namespace fs = std::filesystem;

std::string CorpusFile(const std::string& name)
{
    return (test::CorpusRoot() / name).string();
}

DocumentOpenResult OpenPath(const std::string& path, const String* password)
{
    DocumentService::OpenRequest request;
    request.name = path;
    // The password comes as a borrowed pointer. The callback holds a counted reference to it, so
    // the string lives as long as the request may ask for it. Without a password the callback
    // answers null.
    RefPtr<String> secret = password ? RefPtr<String>(const_cast<String*>(password)) : nullptr;
    request.password = [secret]() { return secret; };
    return DocumentService::OpenFile(path, request);
}

// Every paragraph's text of a deck, in reading order.
std::vector<std::u16string> Texts(PresentationDocument& deck)
{
    std::vector<std::u16string> out;
    for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(deck))
        out.push_back(PresentationTextEdits::GetParagraphText(place));
    return out;
}

// The orientation is kept beside the screen profile because it is set on the main screen
// separately, after the harness has been made for the device.
struct Profile {
    const char* name;
    UIScreenProfile screen;
    bool landscape;
};

// The corpus test gives deck d the profile at d % 4, so a change of the order or the count here
// changes which deck is shown on which device.
std::vector<Profile> Profiles()
{
    return { { "pad landscape", UIScreenProfile::Tablet(), true }, { "pad portrait", UIScreenProfile::Tablet(), false },
        { "phone landscape", UIScreenProfile::Phone(), true }, { "phone portrait", UIScreenProfile::Phone(), false } };
}

// One editor screen over a file in the harness's window.
class Screen {
public:
    // Sets the device and the orientation, which the whole process shares, before it makes the
    // editor. Nothing is shown or opened yet; that waits for show(). adjust runs after open and
    // ended have been filled in, so a test can add a save or replace either of them.
    Screen(const Profile& profile, std::string path, bool readOnly = false,
        std::function<void(PresentationViewController::Setup&)> adjust = nullptr)
        : m_harness(profile.screen),
          m_path(std::move(path))
    {
        // The idiom checks are cached per process: each screen its own.
        DeviceInfo::SetIdiom(profile.screen.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                                : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        UIScreen::mainScreen().setOrientation(
            profile.landscape ? UIInterfaceOrientation::kLandscapeLeft : UIInterfaceOrientation::kPortrait);
        // Read after the orientation has been set, since the bounds depend on it.
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        PresentationViewController::Setup setup;
        const std::string file = m_path;
        // m_afterOpen is looked up when the file is opened and not when this is made, so a test
        // may set it after the constructor as long as it does so before show(). The path is
        // copied, but the screen itself is captured by address and must stay where it is.
        setup.open = [this, file](const String* password) {
            DocumentOpenResult opened = OpenPath(file, password);
            if (opened.document && m_afterOpen)
                m_afterOpen(*opened.document);
            return opened;
        };
        setup.ended = [this](int status) { ended = status; };
        if (adjust)
            adjust(setup);
        // Replaces the controller the member began with. That one was made before the idiom and
        // the orientation were set.
        m_editor = PresentationViewController::initWithSetup(std::move(setup));
        m_editor->readOnly = readOnly;
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::CreateFromUTF8Lossy(fs::path(m_path).filename().string());
        m_editor->sheet = entry;
        // With auto save off, the tests that count saves count just those they asked for.
        m_editor->supportsAutoSave = false;
    }
    // The editor leaves the window and a second is run while the harness still exists, so that
    // delayed calls come due here and not in a later test. The orientation and the idiom go back
    // to portrait and pad, because they outlive this screen.
    ~Screen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    // Changes the opened document before the screen shows it.
    void afterOpen(std::function<void(ServiceDocument&)> change) { m_afterOpen = std::move(change); }
    // Runs a single turn without letting time pass. The deck is not loaded yet at that point,
    // since the load waits for 0.1 s.
    void show()
    {
        m_harness.window().setRootViewController(m_editor.get());
        m_harness.advance(0);
    }
    // Shown and loaded; with every thumbnail rendered when asked.
    void load(bool everyThumbnail = false)
    {
        show();
        m_harness.advance(1);
        // One thumbnail comes per turn, so turns are run until none is missing. The limit of 3000
        // lets a thumbnail that never comes show up as a failed check instead of an endless loop.
        for (int turn = 0; everyThumbnail && turn < 3000 && missingThumbnails() > 0; ++turn)
            m_harness.advance(0);
    }
    // Counts the strip's entries that have no picture yet, whether or not a notes marker would be
    // drawn on it. Without a strip the count is 0.
    size_t missingThumbnails() const
    {
        ScrollingSlideList* strip = m_editor->_scrollingSlideList.get();
        size_t missing = 0;
        for (size_t i = 0; strip && i < strip->count(); ++i)
            missing += !strip->slideObjectAtIndex(int64_t(i))->thumbnailIgnoringNotesMarker();
        return missing;
    }
    UITestHarness& harness() { return m_harness; }
    PresentationViewController& editor() { return *m_editor; }
    ScrollingSlideList& strip() { return *m_editor->_scrollingSlideList; }
    PresentationDocument* deck() { return m_editor->presentationDocument(); }
    // Holds -1 until the editor reports that it has ended, which lets tests tell "still open" from
    // each of the end codes.
    int ended = -1;

private:
    // Declared before the editor, so it is made first and destroyed last: the window outlives the
    // controller shown in it.
    UITestHarness m_harness;
    std::string m_path;
    Ref<PresentationViewController> m_editor = PresentationViewController::init();
    std::function<void(ServiceDocument&)> m_afterOpen;
};

// Two pptx decks and a ppt one, so that the tests that use the list cover both formats. The
// editing test also needs three slides in each.
const char* const kDecks[]
    = { "poi/slideshow/45541_Footer.pptx", "poi/slideshow/themes.pptx", "generated/gen-pptx-lo.ppt" };

TEST(PresentationEditor, EveryProfileShowsTheStripAndSlideOne)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const Profile& profile : Profiles())
        for (const char* name : kDecks) {
            SCOPED_TRACE(std::string(profile.name) + " " + name);
            Screen screen(profile, CorpusFile(name));
            // Loaded and faded in; the thumbnails' turns are the next test's.
            screen.show();
            // The load comes at 0.1 s and the fade-in ends 0.7 s later, which makes 0.8. The first
            // thumbnail is due half a second after the load, at 0.6, and is therefore there to be
            // checked below.
            screen.harness().advance(0.8);
            ASSERT_TRUE(screen.deck());
            PresentationViewController& editor = screen.editor();
            EXPECT_TRUE(editor._loaded);
            EXPECT_EQ(screen.strip().count(), screen.deck()->GetSlideCount());
            EXPECT_EQ(screen.strip().selectedSlideIndex(), 0);
            ASSERT_TRUE(editor._singleSlideView);
            EXPECT_EQ(editor._singleSlideView->GetSlide(), screen.deck()->FindSlideByIndex(0));
            EXPECT_TRUE(screen.strip().cachedThumbnailAtIndex(0));
            EXPECT_EQ(editor.view()->tag(), PresentationViewController::kRootViewTag);
            EXPECT_EQ(editor.view()->viewWithTag(PresentationViewController::kScrollViewTag), editor._scrollView.get());
            EXPECT_EQ(editor.view()->viewWithTag(PresentationViewController::kZoomLabelTag),
                static_cast<UIView*>(editor.zoomLabel()));
            EXPECT_TRUE(editor.view()->viewWithTag(kActivityScreenViewTag));
            // Landscape puts the strip at the side and portrait along the bottom, on pad and phone
            // alike.
            EXPECT_EQ(screen.strip().isVertical(), profile.landscape);
            // The phone's bottom bar; the pad's tool strip in the navigation bar.
            const bool pad = profile.screen.idiom == UIUserInterfaceIdiom::kPad;
            EXPECT_EQ(bool(editor._toolBarView), !pad);
            EXPECT_EQ(bool(editor.rightNavigationToolbar()), pad);
        }
}

TEST(PresentationEditor, ThumbnailsComeAtHalfASecondThenOnePerTurn)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const Profile profile { "pad landscape", UIScreenProfile::Tablet(), true };
    Screen screen(profile, CorpusFile("poi/slideshow/themes.pptx"));
    screen.show();
    // The load runs 0.1 s after the screen shows.
    screen.harness().advance(0.1);
    ASSERT_TRUE(screen.editor()._loaded);
    const size_t n = screen.strip().count();
    // Enough slides for thumbnails to be left over after the first one and the fade-in, so that
    // the loop below has turns to count.
    ASSERT_GE(n, 5u);
    // Times are counted from the load. 0.49 is just short of the half second, 0.49 + 0.02 = 0.51
    // is just past it, and the 0.2 that follow reach 0.71, past the end of the fade-in.
    screen.harness().advance(0.49);
    EXPECT_EQ(screen.missingThumbnails(), n) << "none before half a second";
    screen.harness().advance(0.02);
    EXPECT_EQ(screen.missingThumbnails(), n - 1) << "the first at half a second";
    EXPECT_TRUE(screen.strip().cachedThumbnailAtIndex(0));
    // The fade-in ends 0.7 s after the load: then one thumbnail a turn.
    screen.harness().advance(0.2);
    size_t before = screen.missingThumbnails();
    ASSERT_GT(before, 0u);
    while (before > 0) {
        screen.harness().advance(0);
        const size_t now = screen.missingThumbnails();
        EXPECT_EQ(now + 1, before) << "one thumbnail per run-loop turn";
        // A turn that brings no thumbnail would leave the count where it is and the loop would
        // never end, so it stops at the first wrong step.
        if (now + 1 != before)
            break;
        before = now;
    }
    // An editable deck's thumbnails are 100 pixels wide.
    EXPECT_EQ(screen.strip().cachedThumbnailAtIndex(1)->GetCGImage().GetWidth(), 100);
}

// Every deck of the corpus that opens, each on one of the four profiles in
// turn: a strip entry per slide, slide 0 selected and shown, no thumbnail
// before half a second, the first at it, then one a run-loop turn.
TEST(PresentationEditor, EveryCorpusDeckThatOpensShowsItsStrip)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    std::ifstream manifest(test::CorpusRoot() / "MANIFEST.tsv");
    std::vector<std::string> decks;
    for (std::string line; std::getline(manifest, line);) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        // The count is checked before fields[3] is read, so a short row is passed over. A row is
        // used when its second field names a presentation type and its fourth is "no"; the first
        // field is then the deck's path under the corpus root.
        if (fields.size() > 3 && (fields[1] == "pptx" || fields[1] == "ppt" || fields[1] == "pptm")
            && fields[3] == "no")
            decks.push_back(fields[0]);
    }
    // Without this a manifest that is missing or laid out differently would leave next to nothing
    // to test, and the loop would pass on it.
    ASSERT_GT(decks.size(), 100u);
    const std::vector<Profile> profiles = Profiles();
    size_t opened = 0;
    for (size_t d = 0; d < decks.size(); ++d) {
        // One profile for each deck, in turn, keeps the run to a single screen per deck while all
        // four profiles still see many decks.
        const Profile& profile = profiles[d % profiles.size()];
        SCOPED_TRACE(std::string(profile.name) + " " + decks[d]);
        Screen screen(profile, CorpusFile(decks[d]));
        screen.show();
        screen.harness().advance(0.1);
        PresentationDocument* deck = screen.deck();
        if (!deck) {
            // A deck that does not open ends the screen with its alert.
            EXPECT_FALSE(screen.editor()._loaded);
            continue;
        }
        ++opened;
        ASSERT_TRUE(screen.editor()._loaded);
        const size_t n = deck->GetSlideCount();
        ASSERT_EQ(screen.strip().count(), n);
        // Has to come before the thumbnail counts: n is unsigned, and n - 1 would wrap round to a
        // huge number for a deck without slides.
        if (n == 0) {
            // No entry to select: a blank slide view.
            ASSERT_TRUE(screen.editor()._singleSlideView);
            EXPECT_FALSE(screen.editor()._singleSlideView->GetSlide());
            EXPECT_FALSE(screen.strip().slideObjectAtIndex(screen.strip().selectedSlideIndex()));
            continue;
        }
        EXPECT_EQ(screen.strip().selectedSlideIndex(), 0);
        ASSERT_TRUE(screen.editor()._singleSlideView);
        EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), deck->FindSlideByIndex(0));
        screen.harness().advance(0.49);
        EXPECT_EQ(screen.missingThumbnails(), n) << "none before half a second";
        screen.harness().advance(0.02);
        EXPECT_EQ(screen.missingThumbnails(), n - 1) << "the first at half a second";
        EXPECT_TRUE(screen.strip().cachedThumbnailAtIndex(0));
        // The last check needs a thumbnail that is still to come. With one or two slides the 0.2 s
        // after the first may leave none, and a missing count plus one can never equal 0.
        if (n < 3)
            continue;
        screen.harness().advance(0.2);
        const size_t before = screen.missingThumbnails();
        screen.harness().advance(0);
        EXPECT_EQ(screen.missingThumbnails() + 1, before) << "one a turn";
    }
    std::printf("%zu of %zu corpus decks open\n", opened, decks.size());
    // For 120 decks more than 90 have to open. Without a bound, a reader that opened nothing would
    // pass, since decks that do not open are skipped above.
    EXPECT_GT(opened, decks.size() * 3 / 4);
}

TEST(PresentationEditor, ThumbnailsOffRenderNone)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const Profile profile { "phone portrait", UIScreenProfile::Phone(), false };
    Screen screen(profile, CorpusFile("poi/slideshow/themes.pptx"));
    screen.show();
    screen.harness().advance(0.1);
    // Called after the load and before the half second is over, so not even the first thumbnail
    // has been drawn. The 2 s and the 20 turns that follow are ample time for one to appear if the
    // switch did not hold.
    screen.editor().removeThumbnails();
    screen.harness().advance(2);
    for (int turn = 0; turn < 20; ++turn)
        screen.harness().advance(0);
    EXPECT_EQ(screen.missingThumbnails(), screen.strip().count());
    // Turned on again, the thumbnails must come in turns that take no time at all, so there is no
    // second wait of half a second. The 40 turns have to be enough for the whole strip.
    screen.editor().addThumbnails();
    for (int turn = 0; turn < 40; ++turn)
        screen.harness().advance(0);
    EXPECT_EQ(screen.missingThumbnails(), 0u);
}

// The slide's frame in the scroll view, and what the strip takes.
struct Placed {
    // slide is in the scroll view's coordinates, while strip and scroll are in those of the view
    // around them. That is why the phone case takes scroll.y off strip.y before it compares the
    // two.
    GraphicsRect slide, strip, scroll;
};

Placed PlacedOf(Screen& screen)
{
    return { screen.editor()._singleSlideView->frame(), screen.strip().frame(), screen.editor()._scrollView->frame() };
}

TEST(PresentationEditor, TheSlideTakesTheSpaceTheStripAndBarsLeave)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* what;
        double width, height; // inches; 0 keeps the deck's
    };
    // The first two shapes can be limited by the width or by the height, depending on the screen.
    // The third is twenty times as high as it is wide, so there the height decides.
    const Case cases[] = { { "16:9", 13.333, 7.5 }, { "4:3", 10, 7.5 }, { "very tall", 2, 40 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Landscape pad: the strip 140 wide at the left, the slide 95 %
            // of the width left, unless its height does not fit.
            Screen screen(
                { "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile("poi/slideshow/45541_Footer.pptx"));
            screen.afterOpen([&](ServiceDocument& document) {
                document.GetPresentation()->SetSlideWidth_(c.width);
                document.GetPresentation()->SetSlideHeight_(c.height);
            });
            screen.load();
            const Placed p = PlacedOf(screen);
            EXPECT_EQ(p.strip.x, 0);
            EXPECT_EQ(p.strip.width, 140);
            const double room = p.scroll.width - 140;
            const double available = screen.editor().availableScreenHeightForSlideView();
            const double wide = room * 0.95;
            // The slide gets 95 % of the room's width unless it would then be too high. With a
            // room of 800 a 4:3 slide would be 760 by 570; if just 500 is available, the height
            // rules and the width is 500 * 10 / 7.5, about 667.
            const double expected = wide * c.height / c.width > available ? available * c.width / c.height : wide;
            EXPECT_NEAR(p.slide.width, expected, 0.5);
            EXPECT_NEAR(p.slide.height, expected * c.height / c.width, 0.5);
            EXPECT_LE(p.slide.height, available + 0.5);
            EXPECT_GE(p.slide.x, 140);
            EXPECT_NEAR(p.slide.x - 140, (room - p.slide.width) / 2, 0.5) << "centred in the room";
            // Hidden, the strip goes off the left edge and gives its room up.
            screen.editor().showScrollingSlideList(false, false);
            EXPECT_EQ(screen.strip().frame().x, -140);
            EXPECT_EQ(screen.editor()._scrollingSlideWidth, 0);
            EXPECT_FALSE(screen.editor().isScrollingSlideListVisible());
        }
        {
            // Portrait phone: the strip 80 high just above the 44-point bar.
            Screen screen(
                { "phone portrait", UIScreenProfile::Phone(), false }, CorpusFile("poi/slideshow/45541_Footer.pptx"));
            screen.afterOpen([&](ServiceDocument& document) {
                document.GetPresentation()->SetSlideWidth_(c.width);
                document.GetPresentation()->SetSlideHeight_(c.height);
            });
            screen.load();
            const Placed p = PlacedOf(screen);
            ASSERT_TRUE(screen.editor()._toolBarView);
            const GraphicsRect bar = screen.editor()._toolBarView->frame();
            EXPECT_EQ(bar.height, 44);
            EXPECT_EQ(p.strip.height, 80);
            EXPECT_DOUBLE_EQ(p.strip.y + p.strip.height, bar.y) << "the strip sits on the bar";
            EXPECT_DOUBLE_EQ(bar.y + bar.height, p.scroll.y + p.scroll.height);
            EXPECT_LE(p.slide.y + p.slide.height, p.strip.y - p.scroll.y + 0.5) << "the slide stays above the strip";
            // An upper bound and not an exact width, because on the phone the height left above
            // the strip may be what limits the slide.
            EXPECT_LE(p.slide.width, p.scroll.width * 0.95 + 0.5);
        }
    }
    // Read-only: the full width (factor 1).
    Screen screen(
        { "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile("poi/slideshow/45541_Footer.pptx"), true);
    screen.load();
    const Placed p = PlacedOf(screen);
    const double room = p.scroll.width - screen.editor()._scrollingSlideWidth;
    const double available = screen.editor().availableScreenHeightForSlideView();
    const double ratio = screen.deck()->GetSlideHeight() / screen.deck()->GetSlideWidth();
    // ratio is height over width, so available / ratio is the width at which the slide fills the
    // height: 600 available at a ratio of 0.75 gives 800. The smaller of that and the whole room
    // is expected, without the 0.95 of an editable deck.
    EXPECT_NEAR(p.slide.width, std::min(room, available / ratio), 0.5);
}

TEST(PresentationEditor, RotatingDuringTheStripsShowDelayEndsInTheNewPlace)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile("poi/slideshow/themes.pptx"));
    screen.show();
    screen.harness().advance(0.1);
    ASSERT_TRUE(screen.editor()._loaded);
    // Inside the strip's 0.5 s show delay the screen turns to portrait.
    screen.harness().advance(0.2);
    // The turn is made by hand. The bounds are read after the orientation has changed, and
    // handleRotation runs once the window and the view have their new frames. The strip's delayed
    // show comes due within the second that follows and must use the new place, not the one it was
    // scheduled for.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    screen.harness().window().setFrame(UIScreen::mainScreen().bounds());
    screen.editor().view()->setFrame(UIScreen::mainScreen().bounds());
    screen.editor().handleRotation();
    screen.harness().advance(1);
    EXPECT_FALSE(screen.strip().isVertical());
    // In portrait the strip lies across the bottom, so the pad's 140 is now its height; the
    // phone's strip is 80 high.
    EXPECT_EQ(screen.strip().frame().height, 140);
    EXPECT_EQ(screen.strip().frame().x, 0);
    EXPECT_GT(screen.editor()._singleSlideView->frame().width, 0);
}

// The frame of the slide shown whose text begins the slide's first
// paragraph (its title, in the corpus decks).
RectangleFrameView* TitleFrame(SingleSlideView& view, const std::u16string& title)
{
    for (const Ref<BaseOfficeDocumentFrameView>& frame : view.viewObjects()) {
        // Frames of another kind, and shapes without text or without a document, are passed over.
        // Each step yields null for the next one to test.
        auto* rectangle = dynamic_cast<RectangleFrameView*>(frame.get());
        ShapeTextView* text = rectangle ? rectangle->shapeTextView() : nullptr;
        DocumentContent* content = text && text->GetDocument() ? text->GetDocument()->GetDocumentContent() : nullptr;
        // rfind from position 0 asks whether the text starts with title. A frame with several
        // paragraphs is thus found by its first, and so is a title with words typed after it. An
        // empty title would match the first frame that has text, so callers assert that theirs is
        // not empty.
        if (content && std::u16string(content->GetText()->View()).rfind(title, 0) == 0)
            return rectangle;
    }
    return nullptr;
}

TEST(PresentationEditor, APickedSlideIsEditedSavedAndReadBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // The process id keeps test runs that go on side by side out of each other's directory.
    const fs::path scratch = fs::temp_directory_path() / ("kelmo-pres-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    // Removed however the test ends.
    struct Remove {
        fs::path path;
        ~Remove()
        {
            // With an error_code remove_all reports a failure instead of throwing; an exception
            // that left this destructor would end the process.
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } remove { scratch };
    for (const char* name : kDecks) {
        SCOPED_TRACE(name);
        const std::string out = (scratch / fs::path(name).filename()).string();
        // Filled by the afterOpen callback and read by the save callback. Both capture it by
        // reference, so it is declared before the screen, which is then destroyed first.
        RefPtr<ServiceDocument> held;
        int saves = 0;
        Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile(name), false,
            [&](PresentationViewController::Setup& setup) {
                // Plays the host's part in a save: it writes the document in its own format to the
                // scratch file and answers whether that worked. Without bytes it returns false and
                // creates no file.
                setup.save = [&]() {
                    ++saves;
                    DocumentSaveResult written = DocumentService::Write(*held, DocumentWriteFormat::Same);
                    if (!written.bytes)
                        return false;
                    std::ofstream file(out, std::ios::binary);
                    file.write(reinterpret_cast<const char*>(written.bytes->Bytes()),
                        std::streamsize(written.bytes->Length()));
                    return bool(file);
                };
            });
        screen.afterOpen([&](ServiceDocument& document) { held = &document; });
        // All the thumbnails are needed, since the third one is kept below and compared with the
        // one drawn after the edit.
        screen.load(true);
        PresentationDocument* deck = screen.deck();
        ASSERT_TRUE(deck);
        ASSERT_GE(deck->GetSlideCount(), 3u);
        // The texts as the file holds them, read afresh.
        DocumentOpenResult original = OpenPath(CorpusFile(name), nullptr);
        ASSERT_TRUE(original.document && original.document->GetPresentation());
        // Taken from a second reading of the file, so that nothing the screen does to its own deck
        // can find its way into the texts compared at the end.
        const std::vector<std::u16string> before = Texts(*original.document->GetPresentation());
        // Thumbnail 3 is tapped: slide 3 is shown.
        UIImage* oldThumbnail = screen.strip().cachedThumbnailAtIndex(2);
        ASSERT_TRUE(oldThumbnail);
        const GraphicsRect third = screen.strip().GetSlideRectAtIndex(2);
        // The entry's rectangle is in the strip's content, while the touch is given relative to
        // what shows of it, so the scrolled distance is taken off.
        screen.harness().tap(screen.harness().pointInView(screen.strip(),
            { third.x + third.width / 2 - screen.strip().contentOffset().x,
                third.y + third.height / 2 - screen.strip().contentOffset().y }));
        screen.harness().advance(0.5);
        ASSERT_EQ(screen.strip().selectedSlideIndex(), 2);
        SingleSlideView& slide = *screen.editor()._singleSlideView;
        ASSERT_EQ(slide.GetSlide(), deck->FindSlideByIndex(2));
        // The title: double tap at its end, type, tap on the empty slide.
        std::u16string title;
        // The first paragraph of the third slide that belongs to a shape and is not empty.
        // TitleFrame then finds the frame whose text starts with it.
        for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(*deck))
            if (place.page == deck->FindSlideByIndex(2) && place.shape) {
                title = PresentationTextEdits::GetParagraphText(place);
                if (!title.empty())
                    break;
            }
        ASSERT_FALSE(title.empty());
        // Frames are laid out on demand. Done here, so that viewObjects and the rectangles read
        // from it are those of the slide now on show.
        slide.layoutFramesIfNeeded();
        RectangleFrameView* frame = TitleFrame(slide, title);
        ASSERT_TRUE(frame);
        // The frame gives its inner rectangle in its own coordinates; the touch is made in the
        // slide's. Two points in from the right edge at half height is still inside the shape.
        const GraphicsRect box = frame->convertRectToView(frame->GetRectInner(), &slide);
        screen.harness().doubleTap(
            screen.harness().pointInView(slide, { box.x + box.width - 2, box.y + box.height / 2 }));
        screen.harness().advance(0.3);
        // The double tap may leave the insertion point or a selection anywhere in the text.
        // Control+End goes to the end of the whole of it, so the word is appended and replaces
        // nothing.
        screen.harness().pressKey("End", kUIKeyModifierControl);
        screen.harness().typeText(" Zebraword");
        screen.harness().advance(0.3);
        const GraphicsRect whole = slide.bounds();
        // A touch three points in from the bottom right corner, outside the shape, ends the
        // editing. The dirty mark and the new thumbnail are looked for after this, not while the
        // text is still being typed.
        screen.harness().tap(screen.harness().pointInView(slide, { whole.width - 3, whole.height - 3 }));
        screen.harness().advance(0.5);
        EXPECT_TRUE(screen.editor().IsDirty());
        EXPECT_NE(screen.strip().cachedThumbnailAtIndex(2), oldThumbnail) << "the thumbnail shows the edit";
        // Control+S saves through the host's writer; the deck is clean.
        screen.harness().pressKey("s", kUIKeyModifierControl);
        screen.harness().advance(1);
        // Exactly one: the shortcut must reach the writer, and must not reach it twice.
        EXPECT_EQ(saves, 1);
        EXPECT_FALSE(screen.editor().IsDirty());
        // Read back: the title ends in the word, every other text as before.
        DocumentOpenResult reopened = OpenPath(out, nullptr);
        ASSERT_TRUE(reopened.document && reopened.document->GetPresentation()) << reopened.reason;
        const std::vector<std::u16string> after = Texts(*reopened.document->GetPresentation());
        // The loop below reads both lists by the same index, so a paragraph gained or lost has to
        // stop the test here.
        ASSERT_EQ(after.size(), before.size());
        size_t changed = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i])
                continue;
            ++changed;
            EXPECT_EQ(after[i], before[i] + u" Zebraword");
        }
        // The count catches what the loop lets through: no text changed at all, or the word
        // appended to more than one paragraph.
        EXPECT_EQ(changed, 1u);
    }
}

// Typing in a shape's text and a format applied to it are steps of the
// screen's history: Control+Z takes each back in turn (the saved deck then
// reads as the file did), Control+Shift+Z brings them again (the saved deck
// holds the typed word and the bold).
TEST(PresentationEditor, ShapeTextChangesAreStepsControlZTakesBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const fs::path scratch = fs::temp_directory_path() / ("kelmo-pres-undo-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    struct Remove {
        fs::path path;
        ~Remove()
        {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } remove { scratch };
    // One deck of each format, since undoing and saving have to hold for pptx and ppt alike.
    for (const char* name : { "poi/slideshow/45541_Footer.pptx", "generated/gen-pptx-lo.ppt" }) {
        SCOPED_TRACE(name);
        const std::string out = (scratch / fs::path(name).filename()).string();
        RefPtr<ServiceDocument> held;
        Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile(name), false,
            [&](PresentationViewController::Setup& setup) {
                setup.save = [&]() {
                    DocumentSaveResult written = DocumentService::Write(*held, DocumentWriteFormat::Same);
                    if (!written.bytes)
                        return false;
                    std::ofstream file(out, std::ios::binary);
                    file.write(reinterpret_cast<const char*>(written.bytes->Bytes()),
                        std::streamsize(written.bytes->Length()));
                    return bool(file);
                };
            });
        screen.afterOpen([&](ServiceDocument& document) { held = &document; });
        screen.load();
        PresentationDocument* deck = screen.deck();
        ASSERT_TRUE(deck);
        // The texts as the screen holds them, and as the file holds them
        // (read afresh: the screen gives empty shapes an empty text).
        const std::vector<std::u16string> shown = Texts(*deck);
        DocumentOpenResult file = OpenPath(CorpusFile(name), nullptr);
        ASSERT_TRUE(file.document && file.document->GetPresentation());
        const std::vector<std::u16string> original = Texts(*file.document->GetPresentation());
        std::u16string title;
        for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(*deck))
            if (place.page == deck->FindSlideByIndex(0) && place.shape) {
                title = PresentationTextEdits::GetParagraphText(place);
                if (!title.empty())
                    break;
            }
        ASSERT_FALSE(title.empty());
        SingleSlideView& slide = *screen.editor()._singleSlideView;
        // Looks the frame up afresh on each call. An undo may put new frames on the slide, and a
        // view kept from before it would no longer be the one on show. Null means that no frame's
        // text starts with the given words.
        auto titleText = [&](const std::u16string& text) -> ShapeTextView* {
            slide.layoutFramesIfNeeded();
            RectangleFrameView* frame = TitleFrame(slide, text);
            return frame ? frame->shapeTextView() : nullptr;
        };
        // Reads the bold state over the shape's whole text, which has to be selected for it, and
        // collapses the selection again so that the next key or format does not act on it. -2
        // means that no such title is on show.
        auto bold = [&](const std::u16string& text) {
            ShapeTextView* view = titleText(text);
            if (!view)
                return -2;
            view->SelectDocument();
            const int32_t on = view->boldFromInsertionPoint();
            view->CollapseSelectionRange();
            return int(on);
        };
        // Saves with the shortcut and reads the file back. A failed reading is noted by an EXPECT,
        // since an ASSERT cannot return from a lambda with a value, and the empty list it then
        // gives fails the comparison at the caller.
        auto saveAndRead = [&]() {
            screen.harness().pressKey("s", kUIKeyModifierControl);
            screen.harness().advance(1);
            DocumentOpenResult reopened = OpenPath(out, nullptr);
            EXPECT_TRUE(reopened.document && reopened.document->GetPresentation()) << reopened.reason;
            return reopened.document && reopened.document->GetPresentation()
                ? Texts(*reopened.document->GetPresentation())
                : std::vector<std::u16string> {};
        };
        // Depths are compared with this one, so steps that loading itself may have left in the
        // history do not matter.
        const size_t steps = screen.editor().undoDepth();
        const int boldBefore = bold(title);
        // Typed at the title's end, then the editing ended by a tap on the
        // slide: one step.
        RectangleFrameView* frame = TitleFrame(slide, title);
        ASSERT_TRUE(frame);
        const GraphicsRect box = frame->convertRectToView(frame->GetRectInner(), &slide);
        screen.harness().doubleTap(
            screen.harness().pointInView(slide, { box.x + box.width - 2, box.y + box.height / 2 }));
        screen.harness().advance(0.3);
        screen.harness().pressKey("End", kUIKeyModifierControl);
        screen.harness().typeText(" Zebraword");
        screen.harness().advance(0.3);
        const GraphicsRect whole = slide.bounds();
        screen.harness().tap(screen.harness().pointInView(slide, { whole.width - 3, whole.height - 3 }));
        screen.harness().advance(0.5);
        // The ten typed characters and the end of the editing together make one step, so a single
        // Control+Z takes the whole word back.
        EXPECT_EQ(screen.editor().undoDepth(), steps + 1);
        // Bold over the shape's whole text (only selected): one step more.
        const std::u16string typed = title + u" Zebraword";
        // Looked up by the longer text, which also proves that the typed word is in the shape.
        ShapeTextView* text = titleText(typed);
        ASSERT_TRUE(text);
        text->performBold();
        screen.harness().advance(0.3);
        EXPECT_EQ(screen.editor().undoDepth(), steps + 2);
        const int boldAfter = bold(typed);
        // Compared with the state before and not with a fixed value, because a theme may make a
        // title bold to begin with and the command would then turn it off.
        EXPECT_NE(boldAfter, boldBefore);
        // Back: the bold, then the typing.
        screen.harness().pressKey("z", kUIKeyModifierControl);
        screen.harness().advance(0.5);
        // One undo takes back the format alone: the typed title must still be found, now with its
        // first bold state.
        EXPECT_EQ(bold(typed), boldBefore);
        screen.harness().pressKey("z", kUIKeyModifierControl);
        screen.harness().advance(0.5);
        // Both halves are needed. title is the beginning of typed, so looking for title finds the
        // frame with or without the word; the second look-up shows that the word is gone.
        EXPECT_TRUE(titleText(title) && !titleText(typed));
        EXPECT_EQ(Texts(*screen.deck()), shown);
        // The deck on screen is compared with shown and the saved one with original, because the
        // empty texts that the screen adds are in the first and not in the file.
        EXPECT_EQ(saveAndRead(), original);
        // Forward again: both.
        screen.harness().pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
        screen.harness().advance(0.5);
        screen.harness().pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
        screen.harness().advance(0.5);
        // Two redos bring back the typing and then the bold, in the order they were made, so the
        // longer title is there again with the changed state.
        EXPECT_EQ(bold(typed), boldAfter);
        const std::vector<std::u16string> redone = saveAndRead();
        // The saved deck's title, shown anew, is bold as the screen made it.
        {
            DocumentOpenResult reopened = OpenPath(out, nullptr);
            PresentationDocument* saved = reopened.document ? reopened.document->GetPresentation() : nullptr;
            ASSERT_TRUE(saved);
            // A slide view of its own on the saved deck, without an editor around it. What it
            // shows comes from the written file and owes nothing to the model of the screen that
            // was edited.
            RefPtr<SingleSlideView> shownAgain = DocumentScreens::slideView(
                saved->FindSlideByIndex(0), { 0, 0, 720, 540 }, saved->GetSlideWidth(), true);
            ASSERT_TRUE(shownAgain);
            screen.harness().window().addSubview(*shownAgain);
            screen.harness().advance(0.3);
            shownAgain->layoutFramesIfNeeded();
            RectangleFrameView* savedTitle = TitleFrame(*shownAgain, typed);
            ShapeTextView* savedText = savedTitle ? savedTitle->shapeTextView() : nullptr;
            ASSERT_TRUE(savedText);
            savedText->SelectDocument();
            EXPECT_EQ(savedText->boldFromInsertionPoint(), boldAfter);
            savedText->CollapseSelectionRange();
            // Taken out of the window before the block ends, because reopened, whose deck the view
            // draws, goes with the block.
            shownAgain->removeFromSuperview();
        }
        // Guards the shared index of the loop, which expects the typed word in one paragraph and
        // the file's own text in the others.
        ASSERT_EQ(redone.size(), original.size());
        size_t changed = 0;
        for (size_t i = 0; i < redone.size(); ++i)
            if (redone[i] != original[i]) {
                ++changed;
                EXPECT_EQ(redone[i], original[i] + u" Zebraword");
            }
        EXPECT_EQ(changed, 1u);
    }
}

// An undo that reads the deck again frees the model the slide's frames
// were made from: each frame on show afterwards, placed again (its text
// laid out anew) and drawn, is one of the deck read again. The frames the
// screen showed before, still held, no longer reach into the freed deck.
// The frame's text laid out anew, as a frame placed at a new size does.
void LayTextAgain(BaseOfficeDocumentFrameView& frame)
{
    // Frames that are no shapes, or shapes without a text view, have nothing to lay out and are
    // left alone.
    auto* shape = dynamic_cast<ShapeFrameView*>(&frame);
    ShapeTextView* text = shape ? shape->shapeTextView() : nullptr;
    if (!text)
        return;
    // The pages are invalidated first so that layoutPages has to build them again from the text,
    // and so reads whatever model the frame now holds.
    text->invalidateAllPages();
    text->layoutPages();
}

TEST(PresentationEditor, FramesPlacedAgainAfterAnUndoReadTheDeckReadAgain)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const char* name : { "poi/slideshow/45541_Footer.pptx", "generated/gen-pptx-lo.ppt" }) {
        SCOPED_TRACE(name);
        Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile(name));
        screen.load();
        ASSERT_TRUE(screen.deck());
        SingleSlideView& slide = *screen.editor()._singleSlideView;
        slide.layoutFramesIfNeeded();
        RectangleFrameView* frame = nullptr;
        // Takes the first shape with a document behind its text. Which shape it is does not matter
        // here; the test needs one that can be typed into.
        for (const Ref<BaseOfficeDocumentFrameView>& each : slide.viewObjects()) {
            auto* rectangle = dynamic_cast<RectangleFrameView*>(each.get());
            if (rectangle && rectangle->shapeTextView() && rectangle->shapeTextView()->GetDocument()) {
                frame = rectangle;
                break;
            }
        }
        ASSERT_TRUE(frame);
        // Text typed into a shape (one step), then the slide's background
        // (a step that keeps the deck's bytes), and both taken back.
        const size_t steps = screen.editor().undoDepth();
        const GraphicsRect box = frame->convertRectToView(frame->GetRectInner(), &slide);
        screen.harness().doubleTap(
            screen.harness().pointInView(slide, { box.x + box.width - 2, box.y + box.height / 2 }));
        screen.harness().advance(0.3);
        screen.harness().pressKey("End", kUIKeyModifierControl);
        screen.harness().typeText(" Zebraword");
        screen.harness().advance(0.3);
        const GraphicsRect whole = slide.bounds();
        screen.harness().tap(screen.harness().pointInView(slide, { whole.width - 3, whole.height - 3 }));
        screen.harness().advance(0.5);
        screen.editor().colorChosenFromBackgroundChooser(0xFF336699);
        screen.harness().advance(0.3);
        // The typing and the background are two steps, and the two undos below count on exactly
        // that.
        ASSERT_EQ(screen.editor().undoDepth(), steps + 2);
        // A copy with references of its own. The slide's list changes when the deck is read again,
        // and these frames have to outlive that for the second half of the test.
        std::vector<Ref<BaseOfficeDocumentFrameView>> before(slide.viewObjects().begin(), slide.viewObjects().end());
        // Kept to compare addresses. Once the undos have run, the deck it points to is gone and
        // the pointer must not be followed.
        PresentationDocument* old = screen.deck();
        // Two rounds for the two steps, the latest first: the background and then the typed word.
        // Each gets half a second for the screen to settle.
        for (int undo = 0; undo < 2; ++undo) {
            screen.harness().pressKey("z", kUIKeyModifierControl);
            screen.harness().advance(0.5);
        }
        ASSERT_EQ(screen.editor().undoDepth(), steps);
        ASSERT_TRUE(screen.deck());
        EXPECT_NE(screen.deck(), old);
        // Every frame on show is the new deck's, placed anew and drawn.
        Slide* shown = screen.editor()._singleSlideView->GetSlide();
        ASSERT_TRUE(shown && shown->GetDocument() == screen.deck());
        for (const Ref<BaseOfficeDocumentFrameView>& each : screen.editor()._singleSlideView->viewObjects()) {
            // Moved and resized and then put back, so the frame is laid out twice. Setting the
            // frame it already has might lay nothing out.
            const GraphicsRect at = each->frame();
            each->setFrame({ at.x + 1, at.y + 1, at.width + 2, at.height + 2 });
            each->layoutIfNeeded();
            each->setFrame(at);
            each->layoutIfNeeded();
            LayTextAgain(*each);
        }
        // Draws the whole window, the frames just placed among it. Frames that still pointed into
        // the freed deck would read it here at the latest.
        EXPECT_TRUE(screen.harness().render(1));
        // The frames shown before the undo, held past it, let go of the
        // freed deck: placed and drawn again they read none of it.
        for (const Ref<BaseOfficeDocumentFrameView>& each : before) {
            // The old frames have left the view tree; the references in before are what keeps
            // them.
            EXPECT_FALSE(each->superview());
            const GraphicsRect at = each->frame();
            each->setFrame({ at.x, at.y, at.width + 4, at.height + 4 });
            each->layoutIfNeeded();
            LayTextAgain(*each);
            // The picture itself is not looked at. The drawing is what counts, as it makes the
            // frame go through everything it still refers to.
            RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 64, 64 }, 1);
            ASSERT_TRUE(context);
            each->layer().renderInContext(*context);
        }
    }
}

TEST(PresentationEditor, PageDownAndPageUpPickTheNeighbours)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen screen({ "phone landscape", UIScreenProfile::Phone(), true }, CorpusFile("generated/gen-pptx-lo.ppt"));
    screen.load();
    PresentationDocument* deck = screen.deck();
    ASSERT_TRUE(deck);
    screen.harness().pressKey("Page_Down");
    EXPECT_EQ(screen.strip().selectedSlideIndex(), 1);
    EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), deck->FindSlideByIndex(1));
    screen.harness().pressKey("Page_Up");
    // The first press goes from slide 1 to slide 0, the second has nowhere to go and must not wrap
    // round to the end.
    screen.harness().pressKey("Page_Up");
    EXPECT_EQ(screen.strip().selectedSlideIndex(), 0) << "the first stays the first";
    // From index 0 it takes count - 1 presses to reach the last slide, and this makes three more:
    // a deck of 3 gets 5 presses and ends at index 2.
    for (uint32_t i = 0; i < deck->GetSlideCount() + 2; ++i)
        screen.harness().pressKey("Page_Down");
    // Converted to a signed number before the 1 is taken off, as the index is signed and the count
    // is not.
    EXPECT_EQ(screen.strip().selectedSlideIndex(), int64_t(deck->GetSlideCount()) - 1);
}

TEST(PresentationEditor, ASlideLinkShowsItsTargetAndTheStripFollows)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (bool readOnly : { true, false }) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        Screen screen(
            { "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile("poi/slideshow/themes.pptx"), readOnly);
        screen.load();
        PresentationDocument* deck = screen.deck();
        ASSERT_TRUE(deck);
        Ref<PresentationHyperlink> link = PresentationHyperlink::Create(PresentationHyperlink::kTypeSlide);
        // The link names its target by the slide's GUID and not by its position.
        link->SetSlideGUID(deck->FindSlideByIndex(3)->GetGUID());
        EXPECT_TRUE(screen.editor().isHyperlinkSupported(link.get()));
        screen.editor().launchHyperlink(link.get());
        EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), deck->FindSlideByIndex(3));
        EXPECT_EQ(screen.strip().selectedSlideIndex(), 3) << "the strip's entry is the slide on show";
        // First, last, next and previous: supported in play mode only (a
        // read-only screen's slide view plays throughout).
        for (int32_t type : { 4, 5, 6, 7 }) {
            Ref<PresentationHyperlink> jump = PresentationHyperlink::Create(type);
            EXPECT_EQ(screen.editor().isHyperlinkSupported(jump.get()), readOnly) << type;
            // Launching one of these through the editor leaves slide 3 on show in both modes, even
            // on the read-only screen, where they count as supported.
            screen.editor().launchHyperlink(jump.get());
            EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), deck->FindSlideByIndex(3)) << type;
        }
        // A link to no slide changes nothing.
        Ref<PresentationHyperlink> nowhere = PresentationHyperlink::Create(PresentationHyperlink::kTypeSlide);
        // The link was given no slide GUID, so no target can be found. The strip must keep its
        // selection and not fall back to the first slide.
        screen.editor().launchHyperlink(nowhere.get());
        EXPECT_EQ(screen.strip().selectedSlideIndex(), 3);
    }
}

TEST(PresentationEditor, ProtectedDecksPromptOnlyForPasswords)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // A wrong or missing password is asked for; OK retries with the typed
    // one; Cancel closes.
    {
        Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true },
            CorpusFile("poi/slideshow/Password_Protected-hello.ppt"));
        screen.show();
        screen.harness().advance(0.5);
        ASSERT_FALSE(screen.harness().alerts().empty());
        // The last alert is the one on top. Its tag tells a password prompt from the alert of a
        // failed load.
        EXPECT_EQ(screen.harness().alerts().back()->tag(), kPasswordPromptTag);
        ASSERT_TRUE(screen.harness().typeIntoAlertField(0, "wrong"));
        // Button 1 is OK and button 0 is Cancel, as the second screen below uses it.
        ASSERT_TRUE(screen.harness().tapAlertButton(1));
        screen.harness().advance(0.5);
        ASSERT_FALSE(screen.editor()._loaded);
        EXPECT_EQ(screen.harness().alerts().back()->tag(), kPasswordPromptTag) << "asked again";
        ASSERT_TRUE(screen.harness().typeIntoAlertField(0, "hello"));
        ASSERT_TRUE(screen.harness().tapAlertButton(1));
        // The right password has to carry the screen through the same load as a deck without one,
        // so the strip is filled as usual.
        screen.harness().advance(1);
        EXPECT_TRUE(screen.editor()._loaded);
        EXPECT_GT(screen.strip().count(), 0u);
    }
    {
        Screen screen({ "phone portrait", UIScreenProfile::Phone(), false },
            CorpusFile("poi/slideshow/Password_Protected-hello.ppt"));
        screen.show();
        screen.harness().advance(0.5);
        ASSERT_FALSE(screen.harness().alerts().empty());
        ASSERT_TRUE(screen.harness().tapAlertButton(0));
        screen.harness().advance(0.5);
        // A cancelled prompt has an end code of its own, which lets the host tell it from a deck
        // that could not be read.
        EXPECT_EQ(screen.ended, PresentationViewController::kEndedPasswordCancelled);
    }
    // An encryption no password can open: "Load Failed", never a prompt.
    {
        Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true },
            CorpusFile("poi/slideshow/clusterfuzz-testcase-minimized-POIFuzzer-5681320547975168.ppt"));
        screen.show();
        screen.harness().advance(0.5);
        ASSERT_FALSE(screen.harness().alerts().empty());
        EXPECT_EQ(screen.harness().alerts().back()->tag(), kLoadFailedAlertTag);
        // The reason for the failure is kept beside the alert, so the host can still read it.
        EXPECT_FALSE(screen.editor().lastFailure().empty());
        ASSERT_TRUE(screen.harness().tapAlertButton(0));
        screen.harness().advance(0.5);
        EXPECT_EQ(screen.ended, PresentationViewController::kEndedLoadFailed);
    }
    // Bytes that are no deck at all: "Load Failed", never a password.
    const fs::path junk = fs::temp_directory_path() / ("kelmo-pres-junk-" + std::to_string(::getpid()) + ".ppt");
    struct Remove {
        fs::path path;
        ~Remove()
        {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } remove { junk };
    {
        // The braces close the stream before the screen opens the file; otherwise some of the
        // bytes could still be in its buffer.
        std::ofstream file(junk, std::ios::binary);
        // Eight header bytes, then 600 x's in place of a deck. The casts are needed because values
        // above 0x7F do not fit a signed char, and a brace list does not allow them to be
        // narrowed.
        const char header[8] = { char(0xD0), char(0xCF), 0x11, char(0xE0), char(0xA1), char(0xB1), 0x1A, char(0xE1) };
        file.write(header, 8);
        file << std::string(600, 'x');
    }
    {
        Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, junk.string());
        screen.show();
        screen.harness().advance(0.5);
        ASSERT_FALSE(screen.harness().alerts().empty());
        EXPECT_EQ(screen.harness().alerts().back()->tag(), kLoadFailedAlertTag);
        ASSERT_TRUE(screen.harness().tapAlertButton(0));
        screen.harness().advance(0.5);
        EXPECT_EQ(screen.ended, PresentationViewController::kEndedLoadFailed);
    }
}

TEST(PresentationEditor, HostileSizesAndLateNotificationsDoNoHarm)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::u16string selected(kScrollingSlideListSlideSelected);
    // A selection posted before anything is loaded, and with no selection.
    {
        Screen screen({ "pad portrait", UIScreenProfile::Tablet(), false }, CorpusFile("poi/slideshow/themes.pptx"));
        // The editor exists but has not been shown, so it has neither a strip nor a deck to answer
        // with.
        NotificationCenter::Default().Post(*String::Create(selected));
        screen.show();
        // Shown but not loaded: the deck comes 0.1 s after the screen does.
        NotificationCenter::Default().Post(*String::Create(selected));
        screen.load();
        // Both ways of saying "nothing selected" are tried, -1 and kNotFound. The notification
        // then has no slide to show, and slide 0 must stay where it is.
        screen.strip().setSelectedSlideIndex(-1);
        NotificationCenter::Default().Post(*String::Create(selected));
        screen.strip().setSelectedSlideIndex(ScrollingSlideList::kNotFound);
        NotificationCenter::Default().Post(*String::Create(selected));
        EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), screen.deck()->FindSlideByIndex(0));
        // After close: the screen no longer listens.
        screen.harness().pressKey("w", kUIKeyModifierControl);
        // The deck has not been edited, so Control+W closes it without a prompt.
        screen.harness().advance(1);
        EXPECT_EQ(screen.ended, PresentationViewController::kEndedClosed);
        // There is nothing to check afterwards. The post must find no listener, or a listener that
        // copes with a closed screen.
        NotificationCenter::Default().Post(*String::Create(selected));
    }
    // 56 inches wide, 0.01 inch high, and a deck without slides.
    struct Case {
        const char* what;
        double width, height;
        bool dropSlides;
    };
    // The sizes go in after the file is opened and before the screen lays anything out, so the
    // placing and the thumbnails meet them first. Width and height both 0 leave no ratio to work
    // with.
    for (const Case& c : { Case { "56 inches wide", 56, 7.5, false }, Case { "0.01 inch high", 10, 0.01, false },
             Case { "no slides", 10, 7.5, true }, Case { "no size", 0, 0, false } }) {
        SCOPED_TRACE(c.what);
        int saves = 0;
        Screen screen({ "phone portrait", UIScreenProfile::Phone(), false },
            CorpusFile("poi/slideshow/45541_Footer.pptx"), false,
            [&](PresentationViewController::Setup& setup) { setup.save = [&]() { return ++saves > 0; }; });
        screen.afterOpen([&](ServiceDocument& document) {
            PresentationDocument* deck = document.GetPresentation();
            deck->SetSlideWidth_(c.width);
            deck->SetSlideHeight_(c.height);
            // Deletes at index 0 until none is left, since the slides behind move up by one each
            // time.
            if (c.dropSlides)
                while (deck->GetSlideCount() > 0)
                    deck->DeleteSlide(0);
        });
        screen.load(true);
        EXPECT_TRUE(screen.editor()._loaded);
        EXPECT_EQ(screen.strip().count(), screen.deck()->GetSlideCount());
        // Thumbnails must come at any of these sizes. load(true) gives up after its limit of
        // turns, so one that cannot be drawn shows here.
        EXPECT_EQ(screen.missingThumbnails(), 0u);
        if (c.dropSlides) {
            ASSERT_TRUE(screen.editor()._singleSlideView);
            EXPECT_FALSE(screen.editor()._singleSlideView->GetSlide()) << "a blank slide view";
            // Without slides there is no neighbour to go to, and the key must be harmless.
            screen.harness().pressKey("Page_Down");
            // Save works on a deck without slides.
            screen.deck()->SetDirty();
            screen.harness().pressKey("s", kUIKeyModifierControl);
            screen.harness().advance(1);
            EXPECT_EQ(saves, 1);
        }
        // Layout alone may not meet a bad size; drawing the window takes it through the graphics
        // layer too.
        ASSERT_TRUE(screen.harness().render(1));
    }
}

TEST(PresentationEditor, AFailedSaveKeepsTheDeckDirtyAndSaysSo)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    int saves = 0;
    Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile("poi/slideshow/themes.pptx"), false,
        [&](PresentationViewController::Setup& setup) {
            // A host whose writer fails. It is asked once, and its false must reach the editor,
            // which keeps the deck dirty and raises the alert.
            setup.save = [&]() {
                ++saves;
                return false;
            };
        });
    screen.load();
    // Marks the deck as edited without an edit, so the shortcut has something to save.
    screen.deck()->SetDirty();
    screen.harness().pressKey("s", kUIKeyModifierControl);
    screen.harness().advance(1);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(screen.editor().IsDirty());
    ASSERT_FALSE(screen.harness().alerts().empty());
    EXPECT_EQ(screen.harness().alerts().back()->title(), "Save Failed");
}

TEST(PresentationEditor, ANullDocumentLeavesAnEmptyScreenAndSaveDoesNothing)
{
    const Profile profile { "pad landscape", UIScreenProfile::Tablet(), true };
    UITestHarness harness(profile.screen);
    int saves = 0;
    PresentationViewController::Setup setup;
    // Only save is set. Without an open callback no document can arrive, so the test needs no
    // corpus.
    setup.save = [&]() { return ++saves > 0; };
    Ref<PresentationViewController> editor = PresentationViewController::initWithSetup(std::move(setup));
    harness.window().setRootViewController(editor.get());
    harness.advance(0);
    // Called directly instead of waiting for the delayed load. It must come back with nothing
    // loaded and no slide view made.
    editor->doLoadSheet();
    EXPECT_FALSE(editor->_loaded);
    EXPECT_FALSE(editor->_singleSlideView);
    EXPECT_EQ(editor->_scrollingSlideList->count(), 0u);
    // Each way to the writer is tried: the command, the call that returns a result, and the
    // shortcut. None may reach the callback, which the count of 0 at the end proves.
    editor->saveDocument();
    EXPECT_FALSE(editor->save());
    harness.pressKey("s", kUIKeyModifierControl);
    harness.pressKey("Page_Down");
    // Normally runs from the run loop over a filled strip. Here the strip has no entries and there
    // is no next one to draw.
    editor->updateNextThumbnail();
    harness.advance(1);
    EXPECT_EQ(saves, 0);
    harness.window().setRootViewController(nullptr);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

TEST(PresentationEditor, AnUnsavedEditAsksBeforeClosing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    int saves = 0;
    Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile("poi/slideshow/themes.pptx"), false,
        [&](PresentationViewController::Setup& setup) { setup.save = [&]() { return ++saves > 0; }; });
    screen.load();
    // Clean: Control+W closes at once.
    ASSERT_FALSE(screen.editor().IsDirty());
    // From here the deck counts as edited, so the same shortcut has to ask before it closes.
    screen.deck()->SetDirty();
    screen.harness().pressKey("w", kUIKeyModifierControl);
    screen.harness().advance(0.5);
    ASSERT_FALSE(screen.harness().alerts().empty());
    EXPECT_EQ(screen.harness().alerts().back()->tag(), kClosePromptTag);
    EXPECT_EQ(screen.ended, -1) << "still open while the prompt asks";
    ASSERT_TRUE(screen.harness().tapAlertButton("Cancel"));
    screen.harness().advance(0.5);
    EXPECT_EQ(screen.ended, -1);
    EXPECT_TRUE(screen.editor()._loaded);
    // Cancel dropped the request and nothing else: the deck is still loaded and still dirty, so
    // the prompt has to come again.
    screen.harness().pressKey("w", kUIKeyModifierControl);
    screen.harness().advance(0.5);
    ASSERT_TRUE(screen.harness().tapAlertButton("Don't Save"));
    screen.harness().advance(1);
    // The same end code as for a clean close. That the changes were thrown away shows only in the
    // save count of 0.
    EXPECT_EQ(screen.ended, PresentationViewController::kEndedClosed);
    EXPECT_EQ(saves, 0);
}

TEST(PresentationEditor, ThumbnailsOnShowAreDrawnAtOnceOthersWaitForTheRedraw)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile("poi/slideshow/themes.pptx"));
    screen.show();
    screen.harness().advance(0.1);
    // Turned off between the load and the first thumbnail, so the second that follows draws none
    // and the loop below starts with an empty strip.
    screen.editor().removeThumbnails();
    screen.harness().advance(1);
    ScrollingSlideList& strip = screen.strip();
    ASSERT_GE(strip.count(), 8u);
    // The strip scrolled so entries 0 and 1 are out of sight.
    strip.setContentOffset({ 0, 2 * (strip.slideHeight() + ScrollingSlideList::kSeparation) + 31 });
    // The offset passes two entries with their separation and 31 points of the third, so index 2
    // is the first that shows.
    const int64_t first = strip.indexOfFirstVisibleSlide();
    ASSERT_EQ(first, 2);
    // The flag is set directly. addThumbnails would also start the drawing turn by turn, and here
    // the loop itself calls for each thumbnail.
    screen.editor()._thumbnailsEnabled = true;
    // Each call draws the next entry without a picture, in order from 0, whether or not it is in
    // sight.
    for (int64_t index = 0; index < int64_t(strip.count()); ++index) {
        const uint64_t before = strip.redrawCount();
        screen.editor().updateNextThumbnail();
        ASSERT_TRUE(strip.cachedThumbnailAtIndex(index)) << index;
        // The entries on show are first and the kVisibleEntries - 1 after it. For these the strip
        // must ask for a redraw at once; for the others the picture is just stored until something
        // else redraws the strip.
        const bool visible = index >= first && index < first + ScrollingSlideList::kVisibleEntries;
        EXPECT_EQ(strip.redrawCount() > before, visible) << index;
        // Drops the call for the following thumbnail that the editor may have put off to a later
        // turn, so that each one drawn belongs to a call of this loop.
        screen.harness().runLoop().CancelPerforms(screen.editor());
    }
}

TEST(PresentationEditor, TheFormatButtonWantsOneObjectThatIsNoChartOrDiagram)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile("poi/slideshow/themes.pptx"));
    screen.load();
    PresentationViewController& editor = screen.editor();
    ASSERT_TRUE(editor._infoButtonItem);
    SingleSlideView& slide = *editor._singleSlideView;
    // References of its own, so the frames can be selected again and again whatever the slide does
    // with its list. Two are needed for the case of two.
    std::vector<Ref<BaseOfficeDocumentFrameView>> frames(slide.viewObjects().begin(), slide.viewObjects().end());
    ASSERT_GE(frames.size(), 2u);
    struct Case {
        const char* what;
        std::vector<Ref<BaseOfficeDocumentFrameView>> selected;
        bool wanted;
    } const cases[] = {
        { "none selected", {}, false },
        { "one shape", { frames[0] }, true },
        { "two", { frames[0], frames[1] }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slide.setSelectedObjects(c.selected);
        // Called by hand because the selection was set directly on the slide view.
        editor.enableButtons();
        EXPECT_EQ(editor.formatObjectWanted(), c.wanted);
        // The button opens the object's style panel.
        EXPECT_EQ(editor._infoButtonItem->isEnabled(), c.wanted);
    }
    // The tools button offers the tools menu (speaker notes).
    ASSERT_TRUE(editor._spannerButtonItem);
    EXPECT_TRUE(editor._spannerButtonItem->isEnabled()) << editor._spannerButtonItem->title;
    EXPECT_TRUE(editor._spannerButtonItem->action);
    // Play plays a deck with slides.
    ASSERT_TRUE(editor._playButtonItem);
    EXPECT_TRUE(editor._playButtonItem->isEnabled());
    // Insert opens the insert-object chooser.
    ASSERT_TRUE(editor._insertPictureButtonItem);
    EXPECT_TRUE(editor._insertPictureButtonItem->isEnabled());
    EXPECT_TRUE(editor._insertPictureButtonItem->action);
    // Without an action it stays off.
    editor._infoButtonItem->action = nullptr;
    // One shape is selected, which turned the button on above. Only the missing action can keep it
    // off now.
    slide.setSelectedObjects({ frames[0] });
    editor.enableButtons();
    EXPECT_FALSE(editor._infoButtonItem->isEnabled());
}

// The screens against their golden pictures, by the graphics layer's
// edge-pixel rule; regenerate with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/PresentationEditorTests --gtest_filter='*Golden*'
TEST(PresentationEditor, GoldenScreens)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* stem;
        Profile profile;
        bool readOnly, saveBack;
    };
    const Case cases[] = {
        { "pad-landscape", { "pad landscape", UIScreenProfile::Tablet(), true }, false, false },
        { "phone-portrait", { "phone portrait", UIScreenProfile::Phone(), false }, false, false },
        { "pad-read-only", { "pad landscape", UIScreenProfile::Tablet(), true }, true, false },
        { "phone-save-back", { "phone portrait", UIScreenProfile::Phone(), false }, false, true },
    };
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Presentation" / "golden";
    // The pictures of this run go to the build directory. The golden ones are in the source tree
    // and are written only when an update is asked for.
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-presentation";
    fs::create_directories(out);
    // Being set is enough; the variable's value is not looked at.
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        Screen screen(c.profile, CorpusFile("poi/slideshow/themes.pptx"), c.readOnly);
        // Set before load(), so the bar is built with the save-back entry already known.
        if (c.saveBack)
            screen.editor().sheet->saveBack = SaveBackInfo::infoWithUTI(String::Create(u"com.example.deck").get());
        // With all the thumbnails drawn the picture does not depend on how many turns had passed
        // when it was taken.
        screen.load(true);
        if (c.profile.screen.idiom == UIUserInterfaceIdiom::kPad) {
            ASSERT_TRUE(screen.editor().rightNavigationToolbar());
            EXPECT_EQ(screen.editor().rightNavigationToolbar()->frame().width, c.readOnly ? 79 : 250);
        }
        if (c.profile.screen.idiom == UIUserInterfaceIdiom::kPhone) {
            // The bar's first item: one Save Back, or the save menu of
            // Save and Close (no Save As here).
            ASSERT_TRUE(screen.editor()._toolBarView);
            const UIBarButtonItemList& items = screen.editor()._toolBarView->itemsToAdd();
            ASSERT_EQ(items.size(), 5u);
            auto* first = dynamic_cast<MenuItem*>(items[0].get());
            ASSERT_TRUE(first);
            if (c.saveBack) {
                EXPECT_EQ(first->label(), std::optional<std::u16string>(u"Save Back"));
                EXPECT_TRUE(first->subItems().empty());
            } else {
                ASSERT_EQ(first->subItems().size(), 2u);
                EXPECT_EQ(first->subItems()[0]->label(), std::optional<std::u16string>(u"Save"));
                EXPECT_EQ(first->subItems()[1]->label(), std::optional<std::u16string>(u"Close"));
            }
        }
        const std::string name = std::string(c.stem) + ".png";
        RefPtr<GraphicsContext> image = screen.harness().render(1);
        ASSERT_TRUE(image);
        // Written before the comparison, so a failed run leaves its picture to look at beside the
        // diff.
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        // In an update the new picture becomes the golden one and nothing is compared, so such a
        // run says nothing about whether the screen is right.
        if (update) {
            fs::create_directories(golden);
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            continue;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        // A golden file that cannot be read shows as a width of 0, and the message tells how to
        // make one.
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts = RasterCompare::Compare(
            RasterCompare::FromContext(*image), expected, out / (std::string(c.stem) + "-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
    }
}

TEST(PresentationEditor, ATitleEditedAgainKeepsItsThemeFace)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // The editor goes on with its own text after the shape takes a copy of
    // it: that text still resolves the theme's heading face ("Calibri" in
    // themes.pptx) in the second and third edit.
    for (const char* name : kDecks) {
        SCOPED_TRACE(name);
        Screen screen({ "pad landscape", UIScreenProfile::Tablet(), true }, CorpusFile(name));
        screen.load(true);
        PresentationDocument* deck = screen.deck();
        ASSERT_TRUE(deck);
        SingleSlideView& slide = *screen.editor()._singleSlideView;
        std::u16string title;
        // The first text of a shape on the slide on show. It stays the beginning of the shape's
        // text through all the rounds, which is how TitleFrame finds the frame again.
        for (const PresentationParagraphPlace& place : PresentationTextEdits::GetParagraphPlaces(*deck))
            if (place.page == slide.GetSlide() && place.shape) {
                title = PresentationTextEdits::GetParagraphText(place);
                if (!title.empty())
                    break;
            }
        ASSERT_FALSE(title.empty());
        std::vector<std::string> faces;
        // Each round types one Q at the end, so the text ends in Q, QQ and QQQ. The second and
        // third rounds start from text that has already been edited and copied into the shape.
        for (int round = 0; round < 3; ++round) {
            slide.layoutFramesIfNeeded();
            RectangleFrameView* frame = TitleFrame(slide, title);
            ASSERT_TRUE(frame);
            const GraphicsRect box = frame->convertRectToView(frame->GetRectInner(), &slide);
            screen.harness().doubleTap(
                screen.harness().pointInView(slide, { box.x + box.width - 2, box.y + box.height / 2 }));
            screen.harness().advance(0.3);
            screen.harness().pressKey("End", kUIKeyModifierControl);
            ShapeTextView* text = frame->shapeTextView();
            ASSERT_TRUE(text);
            // Read after the insertion point has gone to the end and before anything is typed.
            // Round 0 gives the face as loaded, the later rounds the face the edits before them
            // left. An index without a name is noted as an empty string.
            const String* face = iPhoneFontNameFromIndex(text->fontIndexFromInsertionPoint());
            faces.push_back(face ? face->UTF8() : std::string());
            screen.harness().typeText("Q");
            screen.harness().advance(0.3);
            const GraphicsRect whole = slide.bounds();
            screen.harness().tap(screen.harness().pointInView(slide, { whole.width - 3, whole.height - 3 }));
            screen.harness().advance(0.5);
        }
        EXPECT_EQ(faces[1], faces[0]);
        EXPECT_EQ(faces[2], faces[0]);
        // The name itself is checked for one deck alone. For the others it is enough that the face
        // stays the same through the three edits.
        if (std::string(name) == "poi/slideshow/themes.pptx") {
            EXPECT_EQ(faces[0], "Calibri");
        }
    }
}

} // namespace
} // namespace kelmo

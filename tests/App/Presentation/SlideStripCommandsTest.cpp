// The strip's commands carried out by the presentation screen on decks of
// the corpus, headless on both idioms: a slide added from the chooser's
// picture of a layout, deleted, moved by a drag, duplicated, hidden and
// shown; each one undoable step whose undo gives back what was saved
// before it. The deck that has no layout to replace its last slide, the
// chooser opened and dismissed, and commands at the wrong time.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Presentation/NewSlideChooser.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIPopoverController.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kelmo {
namespace strip_commands_test {

namespace fs = std::filesystem;

std::string DeckPath(const std::string& name)
{
    return (test::CorpusRoot() / name).string();
}

// The password callback answers null, so a deck that asks for a password is given none. Success is
// told by the result's document, which callers check before they use it.
DocumentOpenResult OpenDeckFile(const std::string& path)
{
    DocumentService::OpenRequest request;
    request.name = path;
    request.password = []() { return RefPtr<String>(); };
    return DocumentService::OpenFile(path, request);
}

// One line per slide: its layout's type and name, its hidden flag and its
// texts that are not empty, in show order.
std::vector<std::string> DescribeDeck(PresentationDocument& deck)
{
    // The places are gathered once for the whole deck; each slide then picks its own by comparing
    // the page pointer. So they must come from this same document object and not from a copy read
    // back elsewhere.
    const std::vector<PresentationParagraphPlace> places = PresentationTextEdits::GetParagraphPlaces(deck);
    std::vector<std::string> out;
    // A shown slide on a layout of type 10 named "Title and Content" with the one text "Hi" gives
    // "10 Title and Content shown: [Hi]". A layout without a name gives "-" in its place, and a
    // slide whose parent is no layout starts at " shown:" or " hidden:". Plain text is used
    // because a deck read back from its bytes has other objects, which pointers could not match
    // with the first ones.
    for (const Ref<Slide>& slide : deck.GetSlides()) {
        std::string line;
        if (auto* layout = DynamicCast<LayoutSlide>(slide->GetParentSlide()))
            line += std::to_string(layout->GetSlideType()) + " "
                + (layout->GetName() ? layout->GetName()->UTF8() : std::string("-"));
        line += slide->GetHidden() ? " hidden:" : " shown:";
        for (const PresentationParagraphPlace& place : places)
            if (place.page == slide.get() && !PresentationTextEdits::GetParagraphText(place).empty())
                line += " [" + String::Create(PresentationTextEdits::GetParagraphText(place))->UTF8() + "]";
        out.push_back(line);
    }
    return out;
}

struct StripProfile {
    const char* name;
    UIScreenProfile screen;
    bool landscape;
};

// The editor over a corpus deck in the harness's window; on the phone in
// a navigation stack, as the browser shows it.
class DeckScreen {
public:
    // The open, save and ended callbacks capture this, so a DeckScreen has to stay where it was
    // built for as long as its editor lives. Nothing is put in the window here: tests can still
    // set a hook or change the editor before load().
    DeckScreen(const StripProfile& profile, std::string path) : m_harness(profile.screen), m_path(std::move(path))
    {
        // The idiom is process-wide and answers derived from it are cached, so the cache is reset
        // after the change; otherwise a phone run after a pad run could still see the pad's
        // answers.
        DeviceInfo::SetIdiom(profile.screen.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                                : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        // The orientation comes before the window's frame, since the frame is taken from the
        // screen's bounds.
        UIScreen::mainScreen().setOrientation(
            profile.landscape ? UIInterfaceOrientation::kLandscapeLeft : UIInterfaceOrientation::kPortrait);
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        PresentationViewController::Setup setup;
        const std::string file = m_path;
        // The argument is ignored and the path captured by value is opened. The hook runs before
        // the result is returned, so the editor first sees the deck with the hook's changes
        // already made. It runs again if the deck is opened again.
        setup.open = [this, file](const String*) {
            DocumentOpenResult opened = OpenDeckFile(file);
            if (opened.document) {
                held = opened.document;
                if (m_afterOpen)
                    m_afterOpen(*opened.document->GetPresentation());
            }
            return opened;
        };
        // Saving succeeds when the deck can be written to bytes and read back with at least one
        // slide. The bytes are not put in the corpus file, so the tests can share it.
        setup.save = [this]() { return saved().size() > 0; };
        setup.ended = [this](int status) { ended = status; };
        m_editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::CreateFromUTF8Lossy(fs::path(m_path).filename().string());
        m_editor->sheet = entry;
        m_editor->supportsAutoSave = false;
        m_phone = profile.screen.idiom != UIUserInterfaceIdiom::kPad;
    }
    // The screen leaves the window first and the harness advances, so that what its removal sets
    // off runs while the editor and its document still exist. Then the process-wide settings go
    // back to portrait and pad, whichever profile was used, for the test that follows.
    ~DeckScreen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    // Has to be called before load(), because the open callback reads the hook at the moment the
    // deck is opened.
    void afterOpen(std::function<void(PresentationDocument&)> change) { m_afterOpen = std::move(change); }
    // Shows the editor and waits until it has settled. The loop ends as soon as each strip entry
    // has its thumbnail, or after 3000 turns, so a thumbnail that does not come cannot hang the
    // run. A failed load is not reported here: an empty strip misses no thumbnail and ends the
    // wait at once, which is why tests check deck() next.
    void load()
    {
        if (m_phone) {
            m_navigation = BaseNavigationController::controllerWithRootViewController(*m_editor);
            m_harness.window().setRootViewController(m_navigation.get());
        } else {
            m_harness.window().setRootViewController(m_editor.get());
        }
        m_harness.advance(1.2);
        for (int turn = 0; turn < 3000 && missingThumbnails() > 0; ++turn)
            m_harness.advance(0);
    }
    // Each entry without a picture adds one, as the negated pointer counts as 1: seven entries of
    // which five are drawn give 2.
    size_t missingThumbnails()
    {
        size_t missing = 0;
        for (size_t i = 0; i < strip().count(); ++i)
            missing += !strip().slideObjectAtIndex(int64_t(i))->thumbnailIgnoringNotesMarker();
        return missing;
    }
    // The deck written as Control+S writes it, read back and described.
    std::vector<std::string> saved()
    {
        // The screen's own document: a duplicate may read it again.
        ServiceDocument* document = m_editor->sheet ? m_editor->sheet->workbook.get() : nullptr;
        // An empty list stands for failure at each stage: no document, nothing written, or bytes
        // that do not read back as a presentation. Two failures would compare equal, so a test
        // that compares two results must first check that one is not empty.
        if (!document)
            return {};
        DocumentSaveResult written = DocumentService::Write(*document, DocumentWriteFormat::Same);
        if (!written.bytes)
            return {};
        DocumentService::OpenRequest request;
        // The name is still the deck's path, although the content comes from the bytes just
        // written.
        request.name = m_path;
        request.password = []() { return RefPtr<String>(); };
        DocumentOpenResult back = DocumentService::OpenData(Ref<Data>(*written.bytes), request);
        if (!back.document || !back.document->GetPresentation())
            return {};
        return DescribeDeck(*back.document->GetPresentation());
    }
    // The strip's slide index tapped (scrolled to first).
    void tapSlide(int64_t index)
    {
        // The rectangle is in the strip's content coordinates, so it stays true when the strip
        // scrolls below.
        const GraphicsRect r = strip().GetSlideRectAtIndex(index);
        const bool vertical = strip().isVertical();
        const double length = vertical ? strip().frame().height : strip().frame().width;
        const double along = vertical ? r.y : r.x;
        // Puts the thumbnail a third of the way into the strip where the content allows. With a
        // strip 600 long and content of 2000, a thumbnail at 900 gives 900 - 200 = 700, within the
        // limit of 1400; one at 100 gives -100, raised to 0. The inner max keeps the upper bound
        // at 0 when the content is shorter than the strip, since std::clamp needs its low bound
        // not above its high one.
        const double offset = std::clamp(along - length / 3, 0.0,
            std::max(0.0, (vertical ? strip().contentSize().height : strip().contentSize().width) - length));
        strip().setContentOffset(vertical ? GraphicsPoint { 0, offset } : GraphicsPoint { offset, 0 });
        // The scroll is settled before the point is converted; the other way round the tap would
        // go to where the thumbnail was before.
        m_harness.advance(0);
        m_harness.tap(m_harness.pointInView(strip(), { r.x + r.width / 2, r.y + r.height / 2 }));
        m_harness.advance(0.3);
    }
    // The strip's command from its menu: the selected slide tapped again,
    // then the item (Delete is the platform's item for delete:).
    void menu(int64_t index, const std::string& action)
    {
        // One tap selects and a tap on the selected slide opens the menu. A slide already selected
        // gets just the second tap, or the first would open the menu and the next would meet it
        // open.
        if (strip().selectedSlideIndex() != index)
            tapSlide(index);
        tapSlide(index);
        // A failed ASSERT here leaves this helper and not the test that called it: the test goes
        // on, with the failure recorded.
        ASSERT_TRUE(strip().showingMenu());
        ASSERT_TRUE(strip().performAction(action, nullptr)) << action;
        m_harness.advance(0.3);
    }
    UITestHarness& harness() { return m_harness; }
    PresentationViewController& editor() { return *m_editor; }
    ScrollingSlideList& strip() { return *m_editor->_scrollingSlideList; }
    PresentationDocument* deck() { return m_editor->presentationDocument(); }
    UINavigationController* navigation() { return m_navigation.get(); }
    // Keeps a reference to the document opened last. Being declared before the editor, it is
    // released after it.
    RefPtr<ServiceDocument> held;
    // Stays -1 until the screen reports its end, then holds the status it gave.
    int ended = -1;

private:
    // Declared before the editor and the navigation controller. Members are destroyed in reverse
    // order, so the window outlives the controllers that were shown in it.
    UITestHarness m_harness;
    std::string m_path;
    bool m_phone = false;
    // A plain editor holds the place until the constructor's body has put the Setup together and
    // replaces it.
    Ref<PresentationViewController> m_editor = PresentationViewController::init();
    RefPtr<BaseNavigationController> m_navigation;
    std::function<void(PresentationDocument&)> m_afterOpen;
};

const StripProfile kPadLandscape { "pad landscape", UIScreenProfile::Tablet(), true };
const StripProfile kPhonePortrait { "phone portrait", UIScreenProfile::Phone(), false };

// The chooser's cell of the first layout of type in master 0, tapped.
LayoutSlide* ChooseLayoutOfType(DeckScreen& screen, int32_t type)
{
    // Gives null when no chooser is open, it shows no master, or the first master has no usable
    // layout of this type. Nothing has been tapped then, so a caller can try again with another
    // type.
    NewSlideChooser* chooser = screen.editor().newSlideChooser();
    if (!chooser || chooser->choiceViews().empty())
        return nullptr;
    UINewSlideChoiceView& view = *chooser->choiceViews()[0];
    MasterSlide* master = view.masterSlide();
    // The index counts usable layouts, and the same count goes to GetSlideRect, so cell i belongs
    // to layout i. An index into all the layouts would be off by one after each unusable layout
    // before it.
    for (uint32_t i = 0; master && i < master->GetUsableLayoutSlideCount(); ++i) {
        LayoutSlide* layout = master->GetUsableLayoutSlide(i);
        if (layout->GetSlideType() != type)
            continue;
        const GraphicsRect cell = view.GetSlideRect(i, master->GetUsableLayoutSlideCount());
        // Scrolled into sight first, as a person would.
        const GraphicsRect inChooser = view.convertRectToView(cell, chooser->contentView.get());
        // Leaves 20 above the cell: a cell at 300 scrolls to 280, and one at 10 stays at 0.
        chooser->contentView->setContentOffset({ 0, std::max(0.0, inChooser.y - 20) });
        screen.harness().advance(0);
        // The tap may close the chooser and its views with it, so the view is not used past this
        // point. The layout belongs to the deck's master and can still be returned.
        screen.harness().tap(screen.harness().pointInView(view, { cell.x + cell.width / 2, cell.y + cell.height / 2 }));
        screen.harness().advance(0.5);
        return layout;
    }
    return nullptr;
}

// The "+" tapped.
void TapPlus(DeckScreen& screen)
{
    // The button's frame is in the strip's coordinates, so its centre is converted from the strip.
    // The strip is not scrolled first: the button has to be in sight already.
    UIButton* plus = screen.strip().addSlideButton();
    ASSERT_TRUE(plus);
    const GraphicsRect f = plus->frame();
    screen.harness().tap(screen.harness().pointInView(screen.strip(), { f.x + f.width / 2, f.y + f.height / 2 }));
    screen.harness().advance(0.5);
}

// Slide 1 is selected to show that the selection does not decide where the new slide goes. The
// same steps run on both idioms, where the chooser is shown in different ways: in a popover on the
// pad, pushed on the navigation stack on the phone.
TEST(SlideStripCommands, TheChooserAddsAtTheEndWhateverIsSelected)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const StripProfile& profile : { kPadLandscape, kPhonePortrait }) {
        SCOPED_TRACE(profile.name);
        DeckScreen screen(profile, DeckPath("poi/slideshow/themes.pptx"));
        screen.load();
        ASSERT_TRUE(screen.deck());
        const uint32_t before = screen.deck()->GetSlideCount();
        screen.tapSlide(1);
        ASSERT_EQ(screen.strip().selectedSlideIndex(), 1);
        // Opened and dismissed: nothing changes and nothing is counted.
        TapPlus(screen);
        ASSERT_TRUE(screen.editor().newSlideChooser());
        if (profile.screen.idiom == UIUserInterfaceIdiom::kPad) {
            // The pad's chooser has to be the content of the one visible popover, at the size it
            // asks for itself.
            ASSERT_EQ(UIPopoverController::visiblePopovers().size(), 1u);
            UIPopoverController& popover = *UIPopoverController::visiblePopovers().back();
            EXPECT_EQ(&popover.contentViewController(), screen.editor().newSlideChooser());
            EXPECT_EQ(
                popover.popoverContentSize(), screen.editor().newSlideChooser()->contentSizeForViewInPopoverView());
        } else {
            ASSERT_TRUE(screen.navigation());
            EXPECT_EQ(screen.navigation()->topViewController(), screen.editor().newSlideChooser());
        }
        EXPECT_EQ(screen.editor().newSlideChooser()->title, "Choose Template");
        if (profile.screen.idiom == UIUserInterfaceIdiom::kPad) {
            // Each idiom has its own way out without a choice: Escape closes the popover, and
            // going back pops the chooser off the stack.
            screen.harness().pressKey("Escape");
            screen.harness().advance(0.5);
            EXPECT_TRUE(UIPopoverController::visiblePopovers().empty());
        } else {
            screen.navigation()->popViewControllerAnimated(false);
            screen.harness().advance(0.5);
        }
        EXPECT_FALSE(screen.editor().IsDirty()) << "opening the chooser is no change";
        EXPECT_EQ(screen.deck()->GetSlideCount(), before);
        EXPECT_EQ(screen.editor().undoDepth(), 0u);
        // Now "Title and Content" (type 10) of master 1.
        TapPlus(screen);
        LayoutSlide* chosen = ChooseLayoutOfType(screen, LayoutSlide::kTypeTitleAndContent);
        ASSERT_TRUE(chosen);
        ASSERT_EQ(screen.deck()->GetSlideCount(), before + 1);
        // The old count is the index of the appended slide: with five slides before, the new one
        // is at 5 and the count is 6.
        Slide* added = screen.deck()->FindSlideByIndex(before);
        EXPECT_EQ(added->GetParentSlide(), chosen) << "appended, under the chosen layout";
        // The strip, its selection, the large slide view and the thumbnail must all have followed
        // the model by now. A new slide that is in the deck but not in one of these fails here.
        EXPECT_EQ(screen.strip().count(), before + 1);
        EXPECT_EQ(screen.strip().selectedSlideIndex(), int64_t(before));
        EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), added);
        EXPECT_TRUE(screen.strip().cachedThumbnailAtIndex(before));
        EXPECT_TRUE(screen.editor().IsDirty());
        EXPECT_FALSE(screen.editor().newSlideChooser());
        EXPECT_TRUE(UIPopoverController::visiblePopovers().empty());
        // The pad has no navigation stack, so this holds for the phone alone: the chooser has gone
        // and the editor is on top again.
        if (screen.navigation()) {
            EXPECT_EQ(screen.navigation()->topViewController(), &screen.editor());
        }
        EXPECT_EQ(screen.editor().undoDepth(), 1u);
    }
}

// One deck goes through all the cases, each starting from what the one before left. A case put in
// between has to leave the order, the count and the selection as the next ones expect them.
TEST(SlideStripCommands, TheCasesOfTheTable)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    DeckScreen screen(kPadLandscape, DeckPath("poi/slideshow/themes.pptx"));
    screen.load();
    ASSERT_TRUE(screen.deck());
    // The order expected after the first drag names slides 0 to 4 and then takes the rest from
    // position 5 on.
    ASSERT_GE(screen.deck()->GetSlideCount(), 5u);
    // Slides are compared by address, so a move has to reorder the same objects; equal copies in
    // the right order would fail.
    std::vector<Slide*> slides;
    for (const Ref<Slide>& slide : screen.deck()->GetSlides())
        slides.push_back(slide.get());
    auto order = [&]() {
        std::vector<Slide*> now;
        for (const Ref<Slide>& slide : screen.deck()->GetSlides())
            now.push_back(slide.get());
        return now;
    };
    // Drags along y alone, so it fits a vertical strip, and both places must be in sight with the
    // strip scrolled to its top. Equal places give a press and a release without a move.
    auto drag = [&](int64_t from, int64_t to) {
        const GraphicsRect r = screen.strip().GetSlideRectAtIndex(from);
        const GraphicsPoint start { r.x + r.width / 2, r.y + r.height / 2 };
        screen.strip().setContentOffset({ 0, 0 });
        screen.harness().advance(0);
        screen.harness().touchDown(1, screen.harness().pointInView(screen.strip(), start));
        // The touch is held before its first move, a little longer than the half second UIKit
        // usually takes for a long press.
        screen.harness().advance(0.6);
        // One place is a thumbnail and the gap after it. With a height of 100 and a gap of 10, a
        // drag from 0 to 3 moves the finger to 110, 220 and 330 below its start, stopping at each
        // so that the strip can follow; a drag upwards takes the same steps with a minus sign.
        const double step = screen.strip().slideHeight() + ScrollingSlideList::kSeparation;
        const int64_t places = to - from;
        for (int64_t i = 1; i <= std::abs(places); ++i) {
            screen.harness().touchMove(1,
                screen.harness().pointInView(
                    screen.strip(), { start.x, start.y + step * double(places > 0 ? i : -i) }));
            screen.harness().advance(0.3);
        }
        screen.harness().touchUp(
            1, screen.harness().pointInView(screen.strip(), { start.x, start.y + step * double(places) }));
        screen.harness().advance(0.3);
    };
    // 0 -> 3: document slide 0 lands at 3, where the strip shows it.
    drag(0, 3);
    // The target is the slide's index after the move: 0 1 2 3 4 becomes 1 2 3 0 4, with slide 4
    // and those after it untouched.
    std::vector<Slide*> expected { slides[1], slides[2], slides[3], slides[0], slides[4] };
    expected.insert(expected.end(), slides.begin() + 5, slides.end());
    EXPECT_EQ(order(), expected);
    EXPECT_EQ(screen.strip().selectedSlideIndex(), 3);
    EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), slides[0]);
    // 3 -> 0: back where it was.
    drag(3, 0);
    EXPECT_EQ(order(), slides);
    EXPECT_EQ(screen.strip().selectedSlideIndex(), 0);
    // Duplicating the last slide appends the copy and selects it.
    const int64_t last = int64_t(screen.deck()->GetSlideCount()) - 1;
    // Described before the command, so that the copy is compared with its source as it was.
    const std::vector<std::string> described = DescribeDeck(*screen.deck());
    screen.menu(last, "duplicate:");
    ASSERT_EQ(screen.deck()->GetSlideCount(), slides.size() + 1);
    EXPECT_EQ(screen.strip().selectedSlideIndex(), last + 1);
    EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), screen.deck()->FindSlideByIndex(last + 1));
    const std::vector<std::string> withCopy = DescribeDeck(*screen.deck());
    EXPECT_EQ(withCopy[size_t(last + 1)], described[size_t(last)]) << "the copy has its source's layout and texts";
    // Hide and unhide: the flag on the slide and its entry, the thumbnail
    // drawn again.
    UIImage* shown = screen.strip().cachedThumbnailAtIndex(2);
    // The menu taps slide 2 twice here, as the copy is still selected; for the unhide below slide
    // 2 is selected already and one tap is enough.
    screen.menu(2, "hideSlide:");
    EXPECT_TRUE(screen.deck()->FindSlideByIndex(2)->GetHidden());
    EXPECT_TRUE(screen.strip().slideObjectAtIndex(2)->slideHidden());
    // A new image object shows that the thumbnail was drawn again; the address is compared, not
    // the picture.
    EXPECT_NE(screen.strip().cachedThumbnailAtIndex(2), shown);
    EXPECT_FALSE(screen.strip().canPerformAction("hideSlide:", nullptr));
    screen.menu(2, "unhideSlide:");
    EXPECT_FALSE(screen.deck()->FindSlideByIndex(2)->GetHidden());
    // Delete in the middle selects the next; the last selects the new last.
    const uint32_t count = screen.deck()->GetSlideCount();
    // With a count of 7, deleting slide 1 leaves 6 and the selection stays at 1, now the former
    // slide 2. The next delete is at 7 - 2 = 5, the last of the six, and the selection falls back
    // to 7 - 3 = 4.
    screen.menu(1, "delete:");
    EXPECT_EQ(screen.deck()->GetSlideCount(), count - 1);
    EXPECT_EQ(screen.strip().selectedSlideIndex(), 1);
    EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), screen.deck()->FindSlideByIndex(1));
    screen.menu(int64_t(count) - 2, "delete:");
    EXPECT_EQ(screen.strip().selectedSlideIndex(), int64_t(count) - 3);
    EXPECT_EQ(screen.strip().count(), screen.deck()->GetSlideCount());
    // Delete down to the only slide, then that one: a new slide on the
    // layout of type 0 (or the first layout), selected and shown.
    while (screen.deck()->GetSlideCount() > 1) {
        // Calls the editor's handler straight away, without taps. It works on the strip's
        // selection, so that is set again on each turn; the loop ends because each call takes one
        // slide away.
        screen.strip().setSelectedSlideIndex(0);
        screen.editor().slideDeleted();
    }
    Slide* only = screen.deck()->FindSlideByIndex(0);
    screen.strip().setSelectedSlideIndex(0);
    screen.harness().advance(0.1);
    // Delete is offered even for the only slide, because this deck has a layout to put a new one
    // on.
    ASSERT_TRUE(screen.strip().canPerformAction("delete:", nullptr));
    screen.strip().performAction("delete:", nullptr);
    screen.harness().advance(0.3);
    ASSERT_EQ(screen.deck()->GetSlideCount(), 1u);
    Slide* fresh = screen.deck()->FindSlideByIndex(0);
    EXPECT_NE(fresh, only);
    EXPECT_EQ(fresh->GetParentSlide(), screen.editor().findLayoutInPresentation(0));
    EXPECT_EQ(screen.strip().count(), 1u);
    EXPECT_EQ(screen.strip().selectedSlideIndex(), 0);
    EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), fresh);
    EXPECT_TRUE(screen.strip().cachedThumbnailAtIndex(0));
}

// Each command is run, undone and redone, and the next one starts from the redone deck. So the
// order of the list matters: "unhide" needs the slide that "hide" has left hidden.
TEST(SlideStripCommands, EachCommandIsOneStepThatUndoesToWhatWasSaved)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const char* name :
        { "poi/slideshow/themes.pptx", "poi/slideshow/45541_Footer.pptx", "generated/gen-pptx-lo.ppt" }) {
        SCOPED_TRACE(name);
        DeckScreen screen(kPadLandscape, DeckPath(name));
        screen.load();
        ASSERT_TRUE(screen.deck());
        // The commands reach slide 2 and drag to place 2. The add and the duplicate come before
        // the delete, so there are enough slides left for the move.
        ASSERT_GE(screen.deck()->GetSlideCount(), 3u);
        struct Command {
            const char* what;
            std::function<void()> run;
        };
        const std::vector<Command> commands {
            { "add",
                [&] {
                    TapPlus(screen);
                    // The second call runs when the first found no layout of that type and tapped
                    // nothing, so the chooser is still open. It then takes the type of the layout
                    // the editor itself picks when asked for 10.
                    ASSERT_TRUE(ChooseLayoutOfType(screen, LayoutSlide::kTypeTitleAndContent)
                        || ChooseLayoutOfType(screen, screen.editor().findLayoutInPresentation(10)->GetSlideType()));
                } },
            { "duplicate", [&] { screen.menu(1, "duplicate:"); } },
            { "hide", [&] { screen.menu(2, "hideSlide:"); } },
            { "unhide", [&] { screen.menu(2, "unhideSlide:"); } },
            { "delete", [&] { screen.menu(0, "delete:"); } },
            { "move",
                [&] {
                    // Earlier commands may have scrolled the strip, and both ends of this drag
                    // have to be in sight.
                    screen.strip().setContentOffset({ 0, 0 });
                    const GraphicsRect r = screen.strip().GetSlideRectAtIndex(0);
                    const GraphicsPoint start { r.x + r.width / 2, r.y + r.height / 2 };
                    const double step = screen.strip().slideHeight() + ScrollingSlideList::kSeparation;
                    screen.harness().touchDown(1, screen.harness().pointInView(screen.strip(), start));
                    screen.harness().advance(0.6);
                    for (int i = 1; i <= 2; ++i) {
                        screen.harness().touchMove(
                            1, screen.harness().pointInView(screen.strip(), { start.x, start.y + step * i }));
                        screen.harness().advance(0.3);
                    }
                    screen.harness().touchUp(
                        1, screen.harness().pointInView(screen.strip(), { start.x, start.y + step * 2 }));
                    screen.harness().advance(0.3);
                } },
        };
        for (const Command& command : commands) {
            SCOPED_TRACE(command.what);
            const std::vector<std::string> before = screen.saved();
            // An empty description means that saving failed, and the comparisons below would then
            // say nothing.
            ASSERT_FALSE(before.empty());
            const size_t depth = screen.editor().undoDepth();
            command.run();
            const std::vector<std::string> after = screen.saved();
            // Descriptions must differ, not just objects. Slides A B C and an added D become A B B
            // C D by the duplicate, B B C D by the delete, and B C B D by the move. A deck whose
            // slides B and C read alike would fail at the move.
            EXPECT_NE(after, before) << "the command changed the saved deck";
            EXPECT_EQ(screen.editor().undoDepth(), depth + 1) << "one step";
            // Compares the live deck with the one read back, so a change that the writer drops
            // shows up here.
            EXPECT_EQ(DescribeDeck(*screen.deck()), after) << "the saved deck reads as the model";
            if (std::string(command.what) == "duplicate") {
                // The copy after its source, with its layout and texts.
                ASSERT_EQ(after.size(), before.size() + 1);
                // With A B C before, the result has to be A B B C: place 1 is still the source and
                // place 2 is the copy.
                EXPECT_EQ(after[2], before[1]);
                EXPECT_EQ(after[1], before[1]);
            }
            screen.harness().pressKey("z", kUIKeyModifierControl);
            screen.harness().advance(0.2);
            EXPECT_EQ(screen.saved(), before) << "undone";
            // After an undo the strip has to follow the deck, in its number of entries and in the
            // hidden flag of each one.
            EXPECT_EQ(screen.strip().count(), screen.deck()->GetSlideCount());
            for (size_t i = 0; i < screen.strip().count(); ++i)
                EXPECT_EQ(screen.strip().slideObjectAtIndex(int64_t(i))->slideHidden(),
                    screen.deck()->FindSlideByIndex(int64_t(i))->GetHidden());
            // The redo also leaves the command done for the next one in the list.
            screen.harness().pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
            screen.harness().advance(0.2);
            EXPECT_EQ(screen.saved(), after) << "redone";
            // Gives the thumbnails up to 200 turns to be drawn before the next command starts.
            for (int turn = 0; turn < 200 && screen.missingThumbnails() > 0; ++turn)
                screen.harness().advance(0);
        }
    }
}

TEST(SlideStripCommands, TheKeysOfTheStrip)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    DeckScreen screen(kPadLandscape, DeckPath("poi/slideshow/45541_Footer.pptx"));
    screen.load();
    ASSERT_TRUE(screen.deck());
    const uint32_t count = screen.deck()->GetSlideCount();
    screen.tapSlide(1);
    // The keys below go to the first responder, so the tap must have given the strip that place.
    ASSERT_EQ(UIApplication::firstResponder(), static_cast<UIResponder*>(&screen.strip()));
    // The copy of slide 1 lands at 2 and is selected, so Delete takes the copy away again. The
    // undo then brings it back, and the rest of the test runs with one slide more than the deck
    // had at first.
    screen.harness().pressKey("d", kUIKeyModifierControl);
    screen.harness().advance(0.2);
    EXPECT_EQ(screen.deck()->GetSlideCount(), count + 1);
    EXPECT_EQ(screen.strip().selectedSlideIndex(), 2);
    screen.harness().pressKey("Delete");
    screen.harness().advance(0.2);
    EXPECT_EQ(screen.deck()->GetSlideCount(), count);
    screen.harness().pressKey("z", kUIKeyModifierControl);
    screen.harness().advance(0.2);
    EXPECT_EQ(screen.deck()->GetSlideCount(), count + 1);
    // A right click on thumbnail 3: selected, and the menu drawn beside it;
    // a click on its "Hide" row hides the slide.
    for (int turn = 0; turn < 200 && screen.missingThumbnails() > 0; ++turn)
        screen.harness().advance(0);
    screen.strip().setContentOffset({ 0, 0 });
    screen.harness().advance(0);
    const GraphicsRect third = screen.strip().GetSlideRectAtIndex(2);
    // The point is converted to the window, and 20 in from the thumbnail's corner is well within
    // it.
    screen.editor().secondaryClick(screen.harness().pointInView(screen.strip(), { third.x + 20, third.y + 20 }));
    screen.harness().advance(0.2);
    EXPECT_EQ(screen.strip().selectedSlideIndex(), 2);
    SlideStripMenuPopup* popup = screen.editor().stripMenuPopup();
    ASSERT_TRUE(popup && popup->isOpen());
    EXPECT_EQ(popup->titles(), (std::vector<std::string> { "Delete", "Duplicate", "Hide" }));
    const GraphicsRect list = popup->listFrame();
    // Both are compared in window coordinates: the list may not begin before the thumbnail's right
    // edge.
    EXPECT_GE(list.x, screen.strip().convertRectToView(third, nullptr).x + third.width);
    // Two and a half rows down is the middle of the third row, "Hide": with rows 40 high that is
    // 100, between 80 and 120.
    screen.harness().tap({ list.x + 20, list.y + SlideStripMenuPopup::kRowHeight * 2.5 });
    screen.harness().advance(0.2);
    EXPECT_TRUE(screen.deck()->FindSlideByIndex(2)->GetHidden());
    EXPECT_FALSE(screen.editor().stripMenuPopup());
    // A click on the selected thumbnail shows the same list.
    screen.tapSlide(2);
    // Slide 2 is selected already, so a single tap opens the menu. It is hidden by now, so
    // "Unhide" stands where "Hide" was.
    ASSERT_TRUE(screen.editor().stripMenuPopup());
    EXPECT_EQ(
        screen.editor().stripMenuPopup()->titles(), (std::vector<std::string> { "Delete", "Duplicate", "Unhide" }));
    screen.harness().tap({ 900, 700 });
    screen.harness().advance(0.2);
    // A right click beside the thumbnails, and a click outside an open
    // menu: nothing.
    screen.editor().secondaryClick(screen.harness().pointInView(screen.strip(), { 2, third.y + 20 }));
    // The point is 2 in from the strip's edge at the height of the thumbnail, so it hits the strip
    // but no slide.
    screen.harness().advance(0.2);
    EXPECT_FALSE(screen.editor().stripMenuPopup());
    screen.editor().secondaryClick(screen.harness().pointInView(screen.strip(), { third.x + 20, third.y + 20 }));
    ASSERT_TRUE(screen.editor().stripMenuPopup());
    // The count is kept to show that a click outside closes the menu without running one of its
    // commands.
    const uint32_t now = screen.deck()->GetSlideCount();
    screen.harness().tap({ 900, 700 });
    screen.harness().advance(0.2);
    EXPECT_FALSE(screen.editor().stripMenuPopup());
    EXPECT_EQ(screen.deck()->GetSlideCount(), now);
}

TEST(SlideStripCommands, TheOnlySlideStaysWhenNoLayoutCouldReplaceIt)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    DeckScreen screen(kPadLandscape, DeckPath("poi/slideshow/45541_Footer.pptx"));
    screen.afterOpen([](PresentationDocument& deck) {
        // Slide 1 is deleted each time, as the ones after it move up: of A B C, B goes first and
        // then C, and A stays.
        while (deck.GetSlideCount() > 1)
            deck.DeleteSlide(1);
        // All layouts of all masters are made unusable, since a single usable one would be enough
        // to replace the last slide.
        for (const Ref<MasterSlide>& master : deck.GetMasterSlides_())
            for (const Ref<LayoutSlide>& layout : master->GetLayoutSlides())
                layout->SetUsableByClient_(false);
        deck.SetClean(false);
    });
    screen.load();
    ASSERT_TRUE(screen.deck());
    ASSERT_EQ(screen.deck()->GetSlideCount(), 1u);
    // This null is what the two checks below depend on: without a replacement Delete is not
    // offered, while Duplicate, which needs none, still is.
    EXPECT_FALSE(screen.editor().findLayoutInPresentation(0));
    EXPECT_FALSE(screen.strip().canPerformAction("delete:", nullptr)) << "Delete is not offered";
    EXPECT_TRUE(screen.strip().canPerformAction("duplicate:", nullptr));
    // Asked all the same (a late notice): the slide stays and an alert says why.
    screen.editor().slideDeleted();
    screen.harness().advance(0.3);
    EXPECT_EQ(screen.deck()->GetSlideCount(), 1u);
    ASSERT_TRUE(screen.editor().presentedAlert());
    EXPECT_EQ(screen.editor().presentedAlert()->tag(), PresentationViewController::kLastSlideKeptAlertTag);
    // The changes made by the hook happened while the deck was being opened and do not count as
    // edits of the screen; the refused delete must not count as one either.
    EXPECT_FALSE(screen.editor().IsDirty());
    EXPECT_EQ(screen.editor().undoDepth(), 0u);
    // Answers the alert, so that it is gone before the "+" is tapped.
    screen.harness().pressKey("Return");
    screen.harness().advance(0.3);
    // The chooser offers nothing to choose.
    TapPlus(screen);
    ASSERT_TRUE(screen.editor().newSlideChooser());
    EXPECT_EQ(screen.editor().newSlideChooser()->numberOfRows, 0);
    // A layout of no usable master is refused.
    screen.editor().NewSlideLayoutChosen(screen.deck()->GetMasterSlides_().front()->GetLayoutSlide_(0));
    // The handler was given a layout taken straight from the master's full list, which the chooser
    // would not have offered.
    EXPECT_EQ(screen.deck()->GetSlideCount(), 1u);
}

TEST(SlideStripCommands, CommandsAtTheWrongTimeDoNothing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::u16string_view all[]
        = { kScrollingSlideListSlideAdded, kScrollingSlideListSlideDeleted, kScrollingSlideListSlidesOrderChanged,
              kScrollingSlideListSlideDuplicated, kScrollingSlideListSlideHidden, kScrollingSlideListSlideUnhidden };
    // Posts the strip's notices directly, as if its commands had been used, past the checks that
    // decide what the menu offers. The editor's handlers have to refuse them on their own.
    auto postAll = [&]() {
        for (std::u16string_view name : all)
            NotificationCenter::Default().Post(*String::Create(name));
    };
    // Before the deck loads.
    {
        // Each screen has a scope of its own, because its destructor resets process-wide settings
        // that the next one's constructor sets.
        DeckScreen screen(kPadLandscape, DeckPath("poi/slideshow/themes.pptx"));
        postAll();
        screen.load();
        EXPECT_FALSE(screen.editor().IsDirty());
        EXPECT_FALSE(screen.editor().newSlideChooser());
        const uint32_t count = screen.deck()->GetSlideCount();
        // With the selection -1 and the not-found value.
        for (int64_t bad : { int64_t(-1), ScrollingSlideList::kNotFound, int64_t(count), int64_t(count) + 7 }) {
            // Covers the values below the range and above it: with six slides, 6 is one past the
            // last and 13 is far beyond.
            screen.strip().setSelectedSlideIndex(bad);
            for (std::u16string_view name : all)
                if (name != kScrollingSlideListSlideAdded)
                    NotificationCenter::Default().Post(*String::Create(name));
            EXPECT_EQ(screen.deck()->GetSlideCount(), count);
            EXPECT_EQ(screen.strip().count(), count);
        }
        EXPECT_FALSE(screen.editor().IsDirty());
        EXPECT_EQ(screen.editor().undoDepth(), 0u);
        // Undo with nothing to undo.
        screen.harness().pressKey("z", kUIKeyModifierControl);
        screen.harness().pressKey("z", kUIKeyModifierControl | kUIKeyModifierShift);
        // A chooser answered after the screen closed reaches nothing.
        screen.strip().setSelectedSlideIndex(0);
        TapPlus(screen);
        // This reference keeps the chooser alive after the screen has closed, so that it can still
        // be touched below.
        RefPtr<NewSlideChooser> chooser = screen.editor().newSlideChooser();
        ASSERT_TRUE(chooser);
        screen.harness().pressKey("w", kUIKeyModifierControl);
        screen.harness().advance(1);
        EXPECT_EQ(screen.ended, PresentationViewController::kEndedClosed);
        // Closing must have cut the link from the choice view to its delegate; the touch sent next
        // then has nobody to report a choice to.
        EXPECT_FALSE(chooser->choiceViews().front()->delegate());
        const GraphicsRect cell = chooser->choiceViews().front()->GetSlideRect(0, 1);
        // An empty set of touches and no event, so the view also has to cope with a touch that
        // ends without any data.
        UITouchSet none;
        chooser->choiceViews().front()->touchesEnded(none, nullptr);
        (void)cell;
        // The editor object still exists here but its screen has closed, so the notices have to
        // find nothing to act on.
        postAll();
    }
    // A read-only deck takes no command.
    {
        DeckScreen screen(kPadLandscape, DeckPath("poi/slideshow/themes.pptx"));
        // Set before load(), so the deck is read-only from the moment it is shown.
        screen.editor().readOnly = true;
        screen.load();
        const uint32_t count = screen.deck()->GetSlideCount();
        postAll();
        EXPECT_EQ(screen.deck()->GetSlideCount(), count);
        // The add notice was among those posted, and for a read-only deck not even the chooser may
        // open.
        EXPECT_FALSE(screen.editor().newSlideChooser());
    }
}

} // namespace strip_commands_test
} // namespace kelmo

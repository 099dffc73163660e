// Speaker notes on the presentation screen, headless, on both idioms and on
// PPTX and PPT decks of the corpus: the tools button's menu opens the
// notes panel in place of the slide; text typed there is stored into the
// slide when another slide is picked (its thumbnail gains the notes
// marker), cleared notes lose the marker, unchanged notes are not stored;
// Done closes the panel and the save holds the notes. The panel's colours
// and touches, the keyboard's effect on the phone's bar and slide, the
// tools menu's size and rows, and the notes view's paste and menu.

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Presentation/PresentationToolsPopOverTableView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/Slides/SlideNotesView.h"
#include "App/Classes/UI/Presentation/SlideObject.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelmo {
namespace slide_notes_test {

// One deck on one kind of screen. The strings are borrowed pointers: a test that sets deck from
// its own std::string must keep that string alive while the Case is in use. deck is joined to the
// corpus root, and an absolute path replaces the root in that join, so a file made by a test works
// too.
struct Case {
    const char* name;
    UIScreenProfile screen;
    bool landscape;
    const char* deck;
    const char* extension;
};

// Tests outside the parameterised suite pick entries by position: 0 is the pad's PPTX, 1 the deck
// without a notes master, 2 the PPT and 3 the phone. Changing the order changes what those tests
// cover.
const Case kCases[] = {
    { "pad pptx", UIScreenProfile::Tablet(), true, "poi/slideshow/45541_Footer.pptx", "pptx" },
    { "pad pptx without notes master", UIScreenProfile::Tablet(), true, "poi/slideshow/OverlappingRelations.pptx",
        "pptx" },
    { "pad ppt", UIScreenProfile::Tablet(), true, "generated/gen-pptx-lo.ppt", "ppt" },
    { "phone pptx", UIScreenProfile::Phone(), false, "poi/slideshow/45541_Footer.pptx", "pptx" },
};

bool SameColour(const std::optional<GraphicsColor>& a, const GraphicsColor& b)
{
    // An unset colour equals nothing. The tolerance absorbs rounding in the stored components.
    return a && std::fabs(a->red - b.red) < 1e-6 && std::fabs(a->green - b.green) < 1e-6
        && std::fabs(a->blue - b.blue) < 1e-6 && std::fabs(a->alpha - b.alpha) < 1e-6;
}

// Two pictures of the same pixels (a picture by name is read anew each time).
bool SamePicture(const UIImage* a, const RefPtr<UIImage>& b)
{
    // Either picture missing counts as different, so two failed loads cannot pass as equal.
    if (!a || !b || a->GetCGImage().GetWidth() != b->GetCGImage().GetWidth()
        || a->GetCGImage().GetHeight() != b->GetCGImage().GetHeight())
        return false;
    const std::vector<GraphicsPixel> x = a->GetCGImage().GetPixels(), y = b->GetCGImage().GetPixels();
    // The sizes are compared first because std::equal reads y for as long as x lasts.
    return x.size() == y.size()
        && std::equal(x.begin(), x.end(), y.begin(), [](const GraphicsPixel& p, const GraphicsPixel& q) {
               return p.red == q.red && p.green == q.green && p.blue == q.blue && p.alpha == q.alpha;
           });
}

std::string NotesText(EmbeddedDocument* document)
{
    // No document reads as empty text, so a slide without notes and one with empty notes compare
    // alike.
    if (!document)
        return {};
    std::string text = PresentationHelper::GetNotesDocumentText(*document)->UTF8();
    // Paragraph ends are not part of what was typed.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// Puts a presentation screen with an opened deck into a headless window and drives it as a person
// would. The idiom, orientation, keyboard and menu are process-wide, so the constructor sets what
// the case needs and the destructor puts it back. Two of these must not be alive at once.
class NotesScreen {
public:
    explicit NotesScreen(const Case& c, bool readOnly = false)
        : m_harness(c.screen),
          m_path((test::CorpusRoot() / c.deck).string())
    {
        // The idiom is set and the cached checks dropped before the screen is built; otherwise
        // answers remembered from an earlier test's idiom would shape its layout.
        DeviceInfo::SetIdiom(c.screen.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                          : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        UIKeyboard::reset();
        // The orientation comes before the window's frame, since the frame is read from the
        // screen's bounds.
        UIScreen::mainScreen().setOrientation(
            c.landscape ? UIInterfaceOrientation::kLandscapeLeft : UIInterfaceOrientation::kPortrait);
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        PresentationViewController::Setup setup;
        // The open callback captures its own copy of the path, so it does not depend on this
        // object when it runs.
        const std::string path = m_path;
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            // A null password is the answer for a deck that asks for one; no prompt appears.
            request.password = []() { return RefPtr<String>(); };
            return DocumentService::OpenFile(path, request);
        };
        m_editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"deck");
        // The entry and the two flags are set before the controller goes into the window, where
        // its view is made and the deck opened. A read-only flag set later could miss the buttons
        // that depend on it.
        m_editor->sheet = entry;
        m_editor->supportsAutoSave = false;
        m_editor->readOnly = readOnly;
        m_harness.window().setRootViewController(m_editor.get());
        m_harness.advance(1.2);
        // Every thumbnail drawn, so the strip takes picks.
        m_editor->prepareThumbnailsSynchronously();
        m_harness.advance(0.1);
    }
    ~NotesScreen()
    {
        // The screen leaves the window and gets a second to finish its pending work while the
        // idiom is still the one it was built for. Only then are the shared settings reset.
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        UIMenuController::sharedMenuController().reset();
        UIKeyboard::reset();
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    PresentationViewController& editor() { return *m_editor; }
    ScrollingSlideList& strip() { return *m_editor->_scrollingSlideList; }
    UITestHarness& harness() { return m_harness; }
    // Valid only when the deck has opened, as the pointer is followed without a check.
    PresentationDocument& deck() { return *m_editor->presentationDocument(); }

    // The tools button, then the menu's one row.
    void openNotes()
    {
        // An ASSERT that fails in this helper returns from the helper, not from the test, so tests
        // check slideNotesView() again after calling it. A read-only screen has no tools button
        // and cannot be opened this way.
        UIBarButtonItem* tools = m_editor->spannerButtonItem();
        ASSERT_TRUE(tools && tools->action);
        ASSERT_TRUE(tools->isEnabled());
        tools->action(*tools);
        m_harness.advance(0.3);
        PresentationToolsPopOverTableView* menu = m_editor->toolsMenu();
        ASSERT_TRUE(menu);
        ASSERT_EQ(menu->menuChoices().size(), 1u);
        EXPECT_EQ(menu->menuChoices()[0], u"Presenter Notes");
        // Section 0, row 0: the menu's single row, chosen through the table's own callback so that
        // the delegate path to the screen is covered.
        menu->didSelectRowAtIndexPath(menu->tableView(), { 0, 0 });
        m_harness.advance(0.3);
    }
    // A thumbnail picked in the strip, as a tap does.
    void pick(int64_t index)
    {
        // SelectSlideIndex refuses a slide without a thumbnail, which is why the constructor draws
        // them. The pick is also the moment when the screen stores the notes of the slide being
        // left, so tests use it to commit what was typed.
        strip().SelectSlideIndex(index);
        m_harness.advance(0.1);
    }
    bool marker(int64_t index)
    {
        // Reads the entry's own flag, which does not depend on whether the strip is showing
        // markers or the slide is hidden. An index without an entry answers false.
        SlideObject* entry = strip().slideObjectAtIndex(index);
        return entry && entry->slideNotesPresent();
    }
    void type(const std::string& utf8)
    {
        SlideNotesView* notes = m_editor->slideNotesView();
        ASSERT_TRUE(notes);
        // Focus is taken only when the view lacks it, so typing on goes from where the insertion
        // point already is.
        if (!notes->isFirstResponder())
            notes->becomeFirstResponder();
        m_harness.typeText(utf8);
        m_harness.advance(0.1);
    }
    // Control+A through the window, as a person selects all, then
    // Backspace.
    void clearNotes()
    {
        SlideNotesView* notes = m_editor->slideNotesView();
        ASSERT_TRUE(notes);
        // Focus is checked and not taken: the callers rely on it staying in the notes when another
        // slide is picked, and this is where a lost focus would show.
        ASSERT_TRUE(notes->isFirstResponder());
        m_harness.pressKey("a", kUIKeyModifierControl);
        m_harness.pressKey("BackSpace");
        m_harness.advance(0.1);
    }
    std::string notesOf(PresentationDocument& deck, int64_t index)
    {
        // The deck is a parameter so that the same reading serves the open deck and one read back
        // from its save. A missing slide reads as empty text, so callers that expect text notice
        // it.
        Slide* slide = deck.FindSlideByIndex(index);
        return slide ? NotesText(PresentationHelper::GetNotesDocument(*slide)) : std::string();
    }
    std::vector<uint8_t> savedBytes()
    {
        // An empty result means that there was no document or that the write failed; callers check
        // for it before using the bytes.
        ServiceDocument* document = m_editor->sheet ? m_editor->sheet->workbook.get() : nullptr;
        if (!document)
            return {};
        DocumentSaveResult written = DocumentService::Write(*document, DocumentWriteFormat::Same);
        return written.bytes ? written.bytes->Vector() : std::vector<uint8_t> {};
    }
    // With KELMO_SLIDE_NOTES_OUT set, the save as OUT/name.extension and
    // each slide's notes as the screen left them in OUT/name.notes.txt, one
    // line a slide, paragraph ends as spaces, for the peers' reading.
    void keepForPeers(std::string name, const char* extension, const std::vector<uint8_t>& bytes)
    {
        const char* out = std::getenv("KELMO_SLIDE_NOTES_OUT");
        if (!out)
            return;
        // The name becomes part of a file name, and spaces are replaced as in the suite's test
        // names.
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        const std::string stem = std::string(out) + "/" + name;
        // Binary mode keeps the bytes as they are. The temporary stream is closed at the end of
        // the statement.
        std::ofstream(stem + "." + extension, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ofstream expected(stem + ".notes.txt", std::ios::binary);
        // The text comes from the open deck and not from the bytes, so call this after Done, when
        // the last slide's notes are stored.
        for (uint32_t i = 0; i < deck().GetSlideCount(); ++i) {
            std::string text = notesOf(deck(), int64_t(i));
            for (char& ch : text)
                if (ch == '\r' || ch == '\n' || ch == '\v')
                    ch = ' ';
            expected << text << '\n';
        }
    }
    // The data comes from memory; the path is passed along only as the request's name. The result
    // owns the document, so keep it for as long as a deck pointer taken from it is used.
    DocumentOpenResult reopen(std::vector<uint8_t> bytes)
    {
        DocumentService::OpenRequest request;
        request.name = m_path;
        request.password = []() { return RefPtr<String>(); };
        return DocumentService::OpenData(Data::Create(std::move(bytes)), request);
    }

private:
    // Members go in reverse order, so the controller is released before the harness and the window
    // it was shown in.
    UITestHarness m_harness;
    std::string m_path;
    RefPtr<PresentationViewController> m_editor;
};

// Holds no state of its own; a test makes its NotesScreen after checking that the corpus is there.
class SlideNotes : public testing::TestWithParam<Case> { };

TEST_P(SlideNotes, NotesFollowTheSelectionAndReachTheSave)
{
    const Case& c = GetParam();
    // The skip must come before NotesScreen, whose constructor opens a file of the corpus.
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    NotesScreen screen(c);
    PresentationViewController& editor = screen.editor();
    ASSERT_GE(screen.deck().GetSlideCount(), 3u);
    // Typing starts at the notes' beginning, before what the file held.
    const std::string before1 = screen.notesOf(screen.deck(), 1);
    const std::string before2 = screen.notesOf(screen.deck(), 2);
    // Nothing selected yet: the notes shown are slide 0's.
    screen.strip().setSelectedSlideIndex(-1);
    screen.openNotes();
    ASSERT_TRUE(editor.editingPresenterNotes());
    SlideNotesView* notes = editor.slideNotesView();
    ASSERT_TRUE(notes);
    EXPECT_EQ(screen.harness().find(PresentationViewController::kNotesViewTag), notes);
    EXPECT_TRUE(editor._scrollView->isHidden());
    // Slide 0's own notes document, or a new empty one for a slide without.
    EmbeddedDocument* own = PresentationHelper::GetNotesDocument(*screen.deck().FindSlideByIndex(0));
    if (own) {
        EXPECT_EQ(notes->GetDocument(), own);
    } else {
        EXPECT_EQ(NotesText(DynamicCast<EmbeddedDocument>(notes->GetDocument())), "");
    }
    EXPECT_TRUE(SameColour(notes->backgroundColor(), PresentationViewController::kNotesEditingColor));
    EXPECT_TRUE(notes->isUserInteractionEnabled());
    // Opening the panel makes the strip show its notes markers; closing it below turns them off
    // again.
    EXPECT_FALSE(screen.strip().ignoreSlideNotesMarkers());
    EXPECT_EQ(notes->GetScaleFactor(), PresentationViewController::kNotesScaleFactor);

    screen.pick(1);
    EXPECT_EQ(editor.title, "Slide 2 Notes");
    // The literal is cut after some escapes because a hex escape takes in as many hex digits as
    // follow: a "c" or "d" right after one would be read as part of it.
    screen.type("Notes for two \xC3\xBCn\xC3\xAF"
                "c\xC3\xB6"
                "d\xC3\xA9");
    // The marker still shows what the file held, although the text is already in the view; the
    // pick of slide 3 on the next line is what updates it.
    EXPECT_EQ(screen.marker(1), !before1.empty()) << "stored only when another slide is picked";
    screen.pick(2);
    EXPECT_TRUE(screen.marker(1));
    EXPECT_EQ(screen.notesOf(screen.deck(), 1),
        "Notes for two \xC3\xBCn\xC3\xAF"
        "c\xC3\xB6"
        "d\xC3\xA9"
            + before1);
    EXPECT_EQ(editor.title, "Slide 3 Notes");
    screen.type("Third");
    // What a person sees with the panel open, kept beside the saved decks.
    if (const char* out = std::getenv("KELMO_SLIDE_NOTES_OUT")) {
        std::string name = c.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        EXPECT_TRUE(screen.harness().writePNG(std::string(out) + "/" + name + ".panel.png"));
    }
    // Going back stores "Third" on the slide being left and brings slide 2's notes up again, this
    // time to be emptied.
    screen.pick(1);
    EXPECT_TRUE(screen.marker(2));
    screen.clearNotes();
    screen.pick(2);
    EXPECT_FALSE(screen.marker(1)) << "cleared notes lose the marker";
    // Empty in the deck itself and not just without a marker, so the strip and the model agree.
    EXPECT_EQ(screen.notesOf(screen.deck(), 1), "");

    // Done stores the slide shown and gives the slide back.
    ASSERT_TRUE(editor.IsDirty());
    // The slide shown is index 2, whose "Third" was stored by an earlier pick; Done must keep it
    // and not write anything else over it.
    editor.doneEditingPresenterNotes();
    screen.harness().advance(0.1);
    EXPECT_FALSE(editor.editingPresenterNotes());
    EXPECT_EQ(screen.harness().find(PresentationViewController::kNotesViewTag), nullptr);
    EXPECT_FALSE(editor._scrollView->isHidden());
    EXPECT_TRUE(screen.strip().ignoreSlideNotesMarkers());

    std::vector<uint8_t> bytes = screen.savedBytes();
    ASSERT_FALSE(bytes.empty());
    // The files are written before the bytes are moved into reopen, which leaves the vector
    // without them.
    screen.keepForPeers(c.name, c.extension, bytes);
    DocumentOpenResult back = screen.reopen(std::move(bytes));
    PresentationDocument* saved = back.document ? back.document->GetPresentation() : nullptr;
    ASSERT_TRUE(saved);
    // Both directions are checked after a full write and read: notes that were cleared do not come
    // back from the file, and notes that were added keep the old text behind them.
    EXPECT_EQ(screen.notesOf(*saved, 1), "");
    EXPECT_EQ(screen.notesOf(*saved, 2), "Third" + before2);
}

TEST_P(SlideNotes, UnchangedNotesAreNotStoredAgain)
{
    const Case& c = GetParam();
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    NotesScreen screen(c);
    PresentationViewController& editor = screen.editor();
    // Picked before markClean, so whatever the first selection does is not counted as a change by
    // the notes.
    screen.pick(0);
    editor.markClean();
    screen.openNotes();
    SlideObject* first = screen.strip().slideObjectAtIndex(0);
    ASSERT_TRUE(first);
    // The picture's address is kept: a thumbnail drawn again would be another object even if it
    // looked the same.
    UIImage* thumbnail = first->thumbnailIgnoringNotesMarker();
    const bool marked = first->slideNotesPresent();
    // Three picks and Done give four moments at which notes could be stored, one of them for a
    // slide visited twice. None may mark the deck as changed, nor may the empty document shown for
    // a slide without notes.
    screen.pick(1);
    screen.pick(0);
    screen.pick(2);
    editor.doneEditingPresenterNotes();
    EXPECT_FALSE(editor.IsDirty());
    EXPECT_EQ(first->thumbnailIgnoringNotesMarker(), thumbnail) << "not drawn again";
    EXPECT_EQ(first->slideNotesPresent(), marked);
}

TEST_P(SlideNotes, ReadOnlyNotesCannotBeTouched)
{
    const Case& c = GetParam();
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    NotesScreen screen(c, true);
    PresentationViewController& editor = screen.editor();
    // No tools button on a read-only screen: the menu's row opens them.
    editor.selectedPresentationToolPopOverItem(0);
    screen.harness().advance(0.1);
    SlideNotesView* notes = editor.slideNotesView();
    ASSERT_TRUE(notes);
    EXPECT_FALSE(notes->isUserInteractionEnabled());
    EXPECT_TRUE(notes->readOnly);
    const std::string before = NotesText(DynamicCast<EmbeddedDocument>(notes->GetDocument()));
    // Goes through the harness and not through type(), which would first make the notes the first
    // responder and so hide whether the screen itself refuses the focus.
    screen.harness().typeText("x");
    EXPECT_EQ(NotesText(DynamicCast<EmbeddedDocument>(notes->GetDocument())), before);
    editor.doneEditingPresenterNotes();
    // Done stores nothing here, even though it closes the panel the same way as on an editable
    // screen.
    EXPECT_FALSE(editor.IsDirty());
}

// Test names may hold only letters, digits and underscores, so "pad pptx" becomes "pad_pptx". Two
// cases whose names differ only in a space and an underscore would collide.
INSTANTIATE_TEST_SUITE_P(Decks, SlideNotes, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ')
            ch = '_';
    return name;
});

TEST(SlideNotesScreen, ThePhonesBarRidesOnTheKeyboardWithTheSlideCentredAbove)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    // The phone in portrait. The pad cases have no bar that rides on the keyboard.
    NotesScreen screen(kCases[3]);
    PresentationViewController& editor = screen.editor();
    ASSERT_TRUE(editor.hardwareKeyboardInUse());
    UIBarButtonItem* keys = editor.showKeyboardButtonItem();
    ASSERT_TRUE(keys);
    const double keyboard = 216;
    const GraphicsRect screenBounds = UIScreen::mainScreen().bounds();
    // The keyboard's end frame as the platform reports it: 216 high, along the bottom edge of the
    // screen. The screen works out its height from this frame.
    Ref<Dictionary> info = Dictionary::Create();
    info->Set(UIKeyboard::kFrameEndUserInfoKey,
        UIRectValue::Create({ 0, screenBounds.height - keyboard, screenBounds.width, keyboard }));
    // The pairs come with no time between them, so work started by one is still pending when the
    // next arrives. After half a second the last notification, the hide, must have won, with no
    // height left over from an earlier show.
    for (int round = 0; round < 100; ++round) {
        NotificationCenter::Default().Post(UIKeyboard::kDidShowNotification(), nullptr, info.get());
        NotificationCenter::Default().Post(UIKeyboard::kWillHideNotification());
    }
    screen.harness().advance(0.5);
    EXPECT_FALSE(editor.keyboardVisible());
    EXPECT_EQ(editor.keyboardHeight(), 0);
    // The hide does not turn this back: one showing of the on-screen keyboard is enough to tell
    // that it is in use.
    EXPECT_FALSE(editor.hardwareKeyboardInUse()) << "the on-screen keyboard has shown";
    EXPECT_TRUE(SamePicture(keys->image.get(), imageNamed("keyboard.png")));

    // A single show after the burst must work as the first one would, and the pictures on the
    // button prove that it follows the state.
    NotificationCenter::Default().Post(UIKeyboard::kDidShowNotification(), nullptr, info.get());
    screen.harness().advance(0.5);
    EXPECT_TRUE(editor.keyboardVisible());
    EXPECT_EQ(editor.keyboardHeight(), int32_t(keyboard));
    EXPECT_TRUE(SamePicture(keys->image.get(), imageNamed("keyboard_pressed.png")));
    // The slide view is told about the covered height as one sum, 216 plus the bar.
    EXPECT_EQ(editor._singleSlideView->combinedKeyboardAndToolbarHeight(), keyboard + editor.toolbarHeight());
    // The bar sits on the keyboard; the slide is centred in the room left.
    const GraphicsRect bar = editor._toolBarView->frame();
    EXPECT_NEAR(bar.y, editor.availableScreenHeight() - keyboard, 0.5);
    const GraphicsRect slide = editor._singleSlideView->frame();
    const double room = editor.availableScreenHeightForSlideView() - keyboard;
    // Only a slide that fits is centred: with a room of 300 and a slide 180 high its top is at 60.
    // A higher slide has no room to share out, so the check is left out for it.
    if (slide.height < room) {
        EXPECT_NEAR(slide.y, (room - slide.height) / 2, 0.5);
    }
    // The notes panel stays above the keyboard.
    screen.openNotes();
    SlideNotesView* notes = editor.slideNotesView();
    ASSERT_TRUE(notes);
    // Converting to no view gives window coordinates, which can be compared with the keyboard's
    // top edge on the screen. Half a point is allowed for rounding.
    const GraphicsRect panel = notes->convertRectToView(notes->bounds(), nullptr);
    EXPECT_LE(panel.y + panel.height, screenBounds.height - keyboard + 0.5);
    // The hide carries no frame, so the screen must go back to the full height without one.
    NotificationCenter::Default().Post(UIKeyboard::kWillHideNotification());
    screen.harness().advance(0.5);
    EXPECT_TRUE(SamePicture(keys->image.get(), imageNamed("keyboard.png")));
    EXPECT_EQ(editor._singleSlideView->combinedKeyboardAndToolbarHeight(), editor.toolbarHeight());
}

// The notes panel's frame: the screen view's bounds below the status and
// navigation bars, less the strip's room (80 on the phone; 140 on the pad
// while the strip shows) and, on the phone, the bottom bar's 44, inset by
// 10 on the phone and 30 on the pad. The pad's tools button while the
// notes are edited opens nothing.
TEST(SlideNotesScreen, TheNotesFrameIsTheAreaBelowTheBarsTrimmed)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    // screen is an index into kCases; the others are the points taken by the strip, by the bottom
    // bar and by the inset on each side. A bar of 0 also marks the pad in the checks below.
    struct Trim {
        size_t screen;
        double strip, bar, inset;
    };
    for (const Trim& t : { Trim { 3, 80, 44, 10 }, Trim { 0, 140, 0, 30 } }) {
        SCOPED_TRACE(kCases[t.screen].name);
        NotesScreen screen(kCases[t.screen]);
        PresentationViewController& editor = screen.editor();
        // The strip's room is taken off only while the strip shows, so the numbers depend on this.
        ASSERT_TRUE(editor.isScrollingSlideListVisible());
        screen.openNotes();
        SlideNotesView* notes = editor.slideNotesView();
        ASSERT_TRUE(notes);
        // The expected area is built up here from the screen's measurements, in the same order as
        // the comment above the test, and then compared with the frame the screen chose.
        GraphicsRect area = editor.view()->bounds();
        UINavigationController* navigation = editor.navigationController();
        const bool barShown = navigation && !navigation->isNavigationBarHidden();
        const double bars = statusBarHeight() + (barShown ? editor.navigationBarHeight() : 0);
        area.y += bars;
        area.height -= bars;
        // In landscape the strip is a column at the left, so x moves along. In portrait it is a
        // row at the bottom, so only the height shrinks.
        if (editor.isLandscape()) {
            area.x += t.strip;
            area.width -= t.strip;
        } else {
            area.height -= t.strip;
        }
        // The phone's bar rides on the keyboard while the notes are edited:
        // its 44 are taken only while the bar is the screen's own.
        const bool barInView = editor._toolBarView && editor._toolBarView->superview() == editor.view();
        area.height -= barInView ? t.bar : 0;
        // With the on-screen keyboard up the panel ends above it too.
        const double keyboard = editor.keyboardHeight();
        GraphicsRect panel = notes->frame();
        // The inset counts twice, at the top and at the bottom. With a keyboard higher than the
        // area the panel becomes 0 high, not negative.
        EXPECT_DOUBLE_EQ(panel.height, std::max(0.0, area.height - 2 * t.inset - keyboard));
        // The keyboard is sent away so that the remaining checks are about the area alone; the
        // frame is a copy and has to be read again afterwards.
        NotificationCenter::Default().Post(UIKeyboard::kWillHideNotification());
        screen.harness().advance(0.5);
        ASSERT_EQ(editor.keyboardHeight(), 0);
        panel = notes->frame();
        EXPECT_DOUBLE_EQ(panel.x, area.x + t.inset);
        EXPECT_DOUBLE_EQ(panel.y, area.y + t.inset);
        EXPECT_DOUBLE_EQ(panel.width, area.width - 2 * t.inset);
        EXPECT_DOUBLE_EQ(panel.height, area.height - 2 * t.inset);
        EXPECT_GT(panel.height, 0);
        if (t.bar > 0 && !barInView) {
            // Puts the phone's bar back into the screen's own view. Adding it does not lay out the
            // panel in this test, so positionSlideNotes is called by hand; the panel must then be
            // 44 shorter than before.
            editor.view()->addSubview(*editor._toolBarView);
            editor.positionSlideNotes();
            EXPECT_DOUBLE_EQ(notes->frame().height, area.height - t.bar - 2 * t.inset) << "the bar in the view";
        }
        if (t.bar == 0) {
            // The pad: the tools button while the notes are edited.
            UIBarButtonItem* tools = editor.spannerButtonItem();
            ASSERT_TRUE(tools && tools->action);
            tools->action(*tools);
            screen.harness().advance(0.3);
            // Opening the tools menu would offer the notes a second time while they are being
            // edited, so the button must leave both the popover and the panel as they are.
            EXPECT_FALSE(editor.popOverController) << "no tools menu over the notes";
            EXPECT_TRUE(editor.editingPresenterNotes());
        }
    }
}

TEST(SlideNotesScreen, HostileNotes)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    NotesScreen screen(kCases[0]);
    PresentationViewController& editor = screen.editor();
    // Notes of 100,000 paragraphs, a 64 KB run, a NUL and lone surrogates.
    std::u16string many;
    // Two code units a paragraph make 200,000, which is the length the saved notes are checked
    // against at the end.
    for (int i = 0; i < 100000; ++i)
        many += u"p\r";
    std::u16string odd(65536, u'x');
    // The odd units are appended one at a time, since a string literal would stop at the NUL.
    // 0xD800 is followed by "a" and 0xDC00 ends the text, so neither is part of a pair and neither
    // has a valid UTF-8 form.
    odd += u'\0';
    odd += char16_t(0xD800);
    odd += u"a";
    odd += char16_t(0xDC00);
    Slide* first = screen.deck().FindSlideByIndex(0);
    Slide* second = screen.deck().FindSlideByIndex(1);
    ASSERT_TRUE(first && second);
    // The notes go straight into the model, which skips the keyboard and the panel; markClean then
    // makes the dirty flag tell only about what the screen does with them.
    first->GetSlideNotes()->SetNotesText(String::Create(many).get());
    second->GetSlideNotes()->SetNotesText(String::Create(odd).get());
    editor.markClean();
    screen.pick(0);
    screen.openNotes();
    SlideNotesView* notes = editor.slideNotesView();
    ASSERT_TRUE(notes);
    // Scrolling to the middle makes the view show paragraphs far from the start.
    notes->setContentOffset({ 0, notes->contentSize().height / 2 });
    screen.harness().advance(0.1);
    EXPECT_LE(notes->contentSize().width, notes->bounds().width) << "no sideways scrolling";
    // Slide 2 with the odd text is shown and left once. If reading it back from the view changed a
    // unit, it would look edited and the deck would become dirty.
    screen.pick(1);
    screen.pick(0);
    EXPECT_FALSE(editor.IsDirty()) << "shown notes are not stored unchanged";
    // One typed character is enough to make the long notes count as changed, and the next pick has
    // to store them whole.
    screen.type("!");
    screen.pick(1);
    EXPECT_TRUE(editor.IsDirty());
    editor.doneEditingPresenterNotes();
    DocumentOpenResult back = screen.reopen(screen.savedBytes());
    PresentationDocument* saved = back.document ? back.document->GetPresentation() : nullptr;
    ASSERT_TRUE(saved);
    Slide* again = saved->FindSlideByIndex(0);
    ASSERT_TRUE(again);
    EmbeddedDocument* read = PresentationHelper::GetNotesDocument(*again);
    ASSERT_TRUE(read);
    // At least the original length: the typed "!" is on top of it, and the reader may add a
    // paragraph end.
    EXPECT_GE(PresentationHelper::GetNotesDocumentText(*read)->Length(), 200000u);
    // The odd text survives its save as text of about its length.
    const std::string oddBack = screen.notesOf(*saved, 1);
    // Counts bytes of UTF-8. The 65,536 plain characters take one byte each; what becomes of the
    // four odd units after them is left open.
    EXPECT_GE(oddBack.size(), 65536u);
}

// Notes of 10 MB read from a file: shown whole, scrolled, not stored again
// when the slide changes unchanged.
TEST(SlideNotesScreen, TenMegabytesOfNotesReadFromAFile)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    // mkdtemp writes the folder's final name over the X's in the string, so path can only be built
    // after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-notes-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const std::string path = pattern + "/big.pptx";
    // 10,000 paragraphs of 1,000 characters.
    std::u16string big;
    for (int i = 0; i < 10000; ++i)
        big += std::u16string(999, u'n') + u'\r';
    {
        NotesScreen maker(kCases[0]);
        maker.deck().FindSlideByIndex(0)->GetSlideNotes()->SetNotesText(String::Create(big).get());
        const std::vector<uint8_t> bytes = maker.savedBytes();
        ASSERT_FALSE(bytes.empty());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Borrows the characters of path, which stays alive to the end of the test. The path is
    // absolute, so the corpus root is not put in front of it.
    Case c = kCases[0];
    c.deck = path.c_str();
    {
        NotesScreen screen(c);
        PresentationViewController& editor = screen.editor();
        // Opening notes of this size must not count as a change; otherwise the check at the end
        // would say nothing about the panel.
        ASSERT_FALSE(editor.IsDirty());
        screen.pick(0);
        screen.openNotes();
        SlideNotesView* notes = editor.slideNotesView();
        ASSERT_TRUE(notes);
        // Compares with the letters alone, so the result does not depend on how paragraph ends are
        // given back.
        EXPECT_GE(NotesText(DynamicCast<EmbeddedDocument>(notes->GetDocument())).size(), 10000u * 999u);
        notes->setContentOffset({ 0, notes->contentSize().height / 2 });
        screen.harness().advance(0.1);
        EXPECT_GT(notes->contentSize().height, notes->bounds().height * 10) << "shown at its length";
        screen.pick(1);
        screen.pick(0);
        editor.doneEditingPresenterNotes();
        EXPECT_FALSE(editor.IsDirty()) << "shown notes are not stored unchanged";
    }
    // The folder goes after the second block, when the screen that opened the file has been
    // closed.
    std::filesystem::remove_all(pattern);
}

// A PPT without a notes list (no slide of it had notes): notes typed on
// slide 3 make the deck's notes, and its save holds them (its records read
// by olefile and LibreOffice in interop.slide_notes_peers).
TEST(SlideNotesScreen, APPTWithoutANotesListTakesNotes)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    // Keeps the PPT case's screen and extension and swaps the deck.
    Case c = kCases[2];
    c.deck = "poi/slideshow/backgrounds.ppt";
    NotesScreen screen(c);
    ASSERT_GE(screen.deck().GetSlideCount(), 3u);
    // The test is about a deck without any notes page, so the starting point is checked slide by
    // slide; with one page present it would pass for another reason.
    for (uint32_t i = 0; i < screen.deck().GetSlideCount(); ++i)
        ASSERT_FALSE(screen.deck().FindSlideByIndex(i)->GetSlideNotes()->GetNotesSlide()) << "no notes page " << i;
    // The slide is picked before the panel opens, so the first document shown is already slide
    // 3's.
    screen.pick(2);
    screen.openNotes();
    screen.type("Third, in a new notes list");
    // The pick stores the text and has to make a notes page first, as the slide has none.
    screen.pick(0);
    EXPECT_TRUE(screen.marker(2));
    screen.editor().doneEditingPresenterNotes();
    std::vector<uint8_t> bytes = screen.savedBytes();
    ASSERT_FALSE(bytes.empty());
    // The spaces in the name become underscores, which gives no_notes_list_ppt.ppt beside the
    // other decks.
    screen.keepForPeers("no notes list ppt", c.extension, bytes);
    DocumentOpenResult back = screen.reopen(std::move(bytes));
    PresentationDocument* saved = back.document ? back.document->GetPresentation() : nullptr;
    ASSERT_TRUE(saved);
    EXPECT_EQ(screen.notesOf(*saved, 2), "Third, in a new notes list");
    // A slide that got no text must still read as empty when a notes list has been made for
    // another.
    EXPECT_EQ(screen.notesOf(*saved, 1), "");
}

TEST(SlideNotesScreen, ThePanelWithNoSlideAndDoneWithoutThePanel)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    NotesScreen screen(kCases[0]);
    PresentationViewController& editor = screen.editor();
    // Done with nothing open does nothing.
    editor.doneEditingPresenterNotes();
    EXPECT_FALSE(editor.editingPresenterNotes());
    // Any row but the first, and -1, do nothing.
    editor.selectedPresentationToolPopOverItem(-1);
    editor.selectedPresentationToolPopOverItem(1);
    EXPECT_FALSE(editor.editingPresenterNotes());
    EXPECT_EQ(editor.slideNotesView(), nullptr);
    // A selection past the strip shows an empty panel and stores nothing.
    screen.strip().setSelectedSlideIndex(int64_t(screen.strip().count()) + 5);
    editor.selectedPresentationToolPopOverItem(0);
    ASSERT_TRUE(editor.slideNotesView());
    // The view still gets a document, one that belongs to no slide, so typing has somewhere to go;
    // Done must then let it go without looking for its slide.
    EXPECT_NE(editor.slideNotesView()->GetDocument(), nullptr);
    editor.markClean();
    editor.doneEditingPresenterNotes();
    EXPECT_FALSE(editor.IsDirty());
}

TEST(SlideNotesScreen, NotesTypedBeforeADragReorderStayWithTheirSlide)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    NotesScreen screen(kCases[1]);
    PresentationViewController& editor = screen.editor();
    ASSERT_GE(screen.deck().GetSlideCount(), 3u);
    screen.pick(1);
    screen.openNotes();
    // Read before typing, since the panel may be editing this very document. The slide is at index
    // 1 now and at index 0 after the drag.
    const std::string before = screen.notesOf(screen.deck(), 1);
    // Left in the view on purpose: no pick follows, so the drag starts while the text is not yet
    // stored.
    screen.type("Moved");
    // Slide 1 lifted in the strip and dropped two places down: the slide
    // whose notes were typed is first now.
    ScrollingSlideList& strip = screen.strip();
    // The middle of slide 0's thumbnail in the strip's own coordinates; pointInView turns it into
    // a place in the window for the touches.
    const GraphicsRect r = strip.GetSlideRectAtIndex(0);
    const GraphicsPoint first { r.x + r.width / 2, r.y + r.height / 2 };
    UITestHarness& harness = screen.harness();
    harness.touchDown(1, harness.pointInView(strip, first));
    // The finger rests before it moves, which lifts the slide; moving at once would be a scroll.
    harness.advance(0.6);
    // Six steps add up to 2.2 slide heights, with time between them for the strip to follow and
    // open the gap. The finger is let go at the last step's place.
    for (int i = 1; i <= 6; ++i) {
        harness.touchMove(1, harness.pointInView(strip, { first.x, first.y + r.height * 2.2 * i / 6 }));
        harness.advance(0.3);
    }
    harness.touchUp(1, harness.pointInView(strip, { first.x, first.y + r.height * 2.2 }));
    harness.advance(0.5);
    // The notes are stored on the way, yet the undo list holds just the reorder: storing them adds
    // no step of its own.
    ASSERT_EQ(editor.undoDepth(), 1u) << "one reorder step";
    // The text went to the slide it was typed for and not to the index that slide had, which now
    // belongs to another slide.
    EXPECT_EQ(screen.notesOf(screen.deck(), 0), "Moved" + before);
    EXPECT_TRUE(screen.marker(0));
    // The panel follows the dropped slide, selected now.
    EXPECT_EQ(editor.title, "Slide 3 Notes");
    // Slide 0's notes are the typed ones now, so the panel must have let go of that document when
    // it moved on to the dropped slide.
    EXPECT_NE(editor.slideNotesView()->GetDocument(),
        static_cast<DocumentBase*>(PresentationHelper::GetNotesDocument(*screen.deck().FindSlideByIndex(0))));
    editor.doneEditingPresenterNotes();
    DocumentOpenResult back = screen.reopen(screen.savedBytes());
    PresentationDocument* saved = back.document ? back.document->GetPresentation() : nullptr;
    ASSERT_TRUE(saved);
    EXPECT_EQ(screen.notesOf(*saved, 0), "Moved" + before);
}

// The window's edit keys reach the notes typed into, not the slides: all
// of slide 2's notes copied with Control+A and Control+C arrive on slide 3
// with Control+V, and Control+X takes them off slide 3 again.
TEST(SlideNotesScreen, TheEditKeysWorkInTheNotes)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    NotesScreen screen(kCases[0]);
    // The pasteboard is shared by the process, and text left by another test could pass for the
    // copied words.
    UIPasteboard::generalPasteboard().setString("");
    screen.pick(1);
    screen.openNotes();
    screen.type("Copied words");
    // Read without a pick in between: where a slide has its own notes, the panel edits that
    // document directly. The text holds the typed words and whatever the slide had before, which
    // is what Control+A selects.
    const std::string typed = screen.notesOf(screen.deck(), 1);
    screen.harness().pressKey("a", kUIKeyModifierControl);
    screen.harness().pressKey("c", kUIKeyModifierControl);
    screen.pick(2);
    // Slide 3 is emptied first so that the paste alone decides its text and the comparison can be
    // exact.
    screen.clearNotes();
    screen.harness().pressKey("v", kUIKeyModifierControl);
    screen.harness().advance(0.1);
    // The pick stores slide 3's pasted notes before they are read from the deck.
    screen.pick(1);
    EXPECT_EQ(screen.notesOf(screen.deck(), 2), typed);
    // Had the keys gone to the strip, the copy and paste would have added a slide and the count
    // would differ.
    EXPECT_EQ(screen.deck().GetSlideCount(), 11u) << "no slide was pasted or cut";
    screen.pick(2);
    screen.harness().pressKey("a", kUIKeyModifierControl);
    screen.harness().pressKey("x", kUIKeyModifierControl);
    // Again a pick to store the cut; slide 2's text must be untouched, since it was copied and not
    // moved.
    screen.pick(1);
    EXPECT_EQ(screen.notesOf(screen.deck(), 2), "");
    EXPECT_EQ(screen.notesOf(screen.deck(), 1), typed);
}

// A notes page without a body placeholder (as some files have it) gets one
// when notes are typed, written as the format's notes body (in PPTX a
// "p:ph" of type body), so the save read again holds the text.
TEST(SlideNotesScreen, ANotesPageWithoutItsBodyGetsOne)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "the corpus is not present";
    // One PPTX and one PPT deck, as the new body is written differently in the two formats.
    for (const Case* c : { &kCases[0], &kCases[2] }) {
        SCOPED_TRACE(c->name);
        NotesScreen screen(*c);
        Slide* slide = screen.deck().FindSlideByIndex(2);
        ASSERT_TRUE(slide);
        SlideBase* page = slide->GetSlideNotes()->GetNotesSlide();
        ASSERT_TRUE(page) << "the deck has a notes page for slide 3";
        // With false the call only looks for a body and makes none, which is what lets the checks
        // before and after the deletion mean something.
        KelmoGraphicObjectBase* body = PresentationHelper::FindNotesBody(*page, false);
        ASSERT_TRUE(body);
        page->DeleteObject(body);
        // The slide's notes keep a pointer to their document apart from the page, so deleting the
        // body is not enough; the old document would still be offered for editing.
        slide->GetSlideNotes()->SetNotesDocument_(nullptr);
        ASSERT_FALSE(PresentationHelper::FindNotesBody(*page, false));
        // From here the steps are a person's. The body has to be made when the text is stored on
        // leaving slide 3.
        screen.pick(2);
        screen.openNotes();
        screen.type("Third, kept");
        screen.pick(0);
        EXPECT_TRUE(screen.marker(2));
        screen.editor().doneEditingPresenterNotes();
        std::vector<uint8_t> bytes = screen.savedBytes();
        ASSERT_FALSE(bytes.empty());
        // Beside the other decks, for lxml's and LibreOffice's reading.
        screen.keepForPeers(std::string("body made ") + c->extension, c->extension, bytes);
        DocumentOpenResult back = screen.reopen(std::move(bytes));
        PresentationDocument* saved = back.document ? back.document->GetPresentation() : nullptr;
        ASSERT_TRUE(saved);
        EXPECT_EQ(screen.notesOf(*saved, 2), "Third, kept");
        Slide* read = saved->FindSlideByIndex(2);
        // Guards against a slide that was lost in the save before the page is asked for its body.
        SlideBase* readPage = read ? read->GetSlideNotes()->GetNotesSlide() : nullptr;
        ASSERT_TRUE(readPage);
        EXPECT_TRUE(PresentationHelper::FindNotesBody(*readPage, false)) << "read again as the notes body";
    }
}

TEST(SlideNotesParts, TheToolsMenuSizesItselfToItsRows)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<PresentationToolsPopOverTableView> menu
        = PresentationToolsPopOverTableView::initWithStyle(UITableViewStyle::kPlain);
    Ref<Font> bold = Font::Create(nullptr, PresentationToolsPopOverTableView::kLabelFontSize, FontTraitBold);
    // The menu measures its rows in the same bold font. The width is the title's whole points plus
    // 80, and the height is one row of 44 plus 10.
    const double title = std::trunc(StringDrawing::SizeOnOneLine(*bold, u"Presenter Notes").width);
    EXPECT_EQ(menu->preferredContentSize.width, title + 80);
    EXPECT_EQ(menu->preferredContentSize.height, 54);
    EXPECT_EQ(menu->contentSizeForViewInPopover().height, 54);
    UITableView& table = menu->tableView();
    EXPECT_EQ(table.separatorStyle(), UITableViewCellSeparatorStyle::kNone);
    EXPECT_EQ(menu->numberOfSectionsInTableView(table), 1);
    EXPECT_EQ(menu->numberOfRowsInSection(table, 0), 1);
    EXPECT_EQ(menu->heightForRowAtIndexPath(table, { 0, 0 }), 44);
    // The table gets the size the menu asks for and is loaded and laid out by hand, as no popover
    // shows it; the row's cell exists only after that.
    table.setFrame({ 0, 0, menu->preferredContentSize.width, menu->preferredContentSize.height });
    harness.window().addSubview(table);
    table.reloadData();
    table.layoutIfNeeded();
    UITableViewCell* cell = table.cellForRowAtIndexPath(UIIndexPath { 0, 0 });
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel().text(), u"Presenter Notes");
    EXPECT_TRUE(cell->imageView().image());
    EXPECT_TRUE(cell->separatorRect().IsEmpty());
    // A title 100 points wide: 180 by 54.
    menu->setMenuChoices({ u"" });
    const double space = StringDrawing::SizeOnOneLine(*bold, u" ").width;
    std::u16string wide;
    // Spaces are added while the width stays at 100 or less, so the string ends at the last one
    // that fits.
    while (StringDrawing::SizeOnOneLine(*bold, wide + u" ").width <= 100)
        wide += u" ";
    // The width is at most 100, so this holds only when it is exactly 100. Spaces of 5 points get
    // there with twenty; spaces of 7 stop at 98 and the check is passed over.
    if (space > 0 && std::trunc(StringDrawing::SizeOnOneLine(*bold, wide).width) == 100) {
        menu->setMenuChoices({ wide });
        EXPECT_EQ(menu->sizeFromContent().width, 180);
        EXPECT_EQ(menu->sizeFromContent().height, 54);
    }
    // With no delegate the row does nothing; with one it is told.
    menu->didSelectRowAtIndexPath(table, { 0, 0 });
    struct Heard final : PresentationToolsPopOverTableViewDelegate {
        std::vector<int32_t> rows;
        void selectedPresentationToolPopOverItem(int32_t row) override { rows.push_back(row); }
    } heard;
    // The delegate is given by address, so heard has to stay alive while rows are picked.
    menu->setViewDelegate(&heard);
    menu->didSelectRowAtIndexPath(table, { 0, 0 });
    EXPECT_EQ(heard.rows, std::vector<int32_t> { 0 });
    table.removeFromSuperview();
}

TEST(SlideNotesParts, ThePastedWordProcessingSelectionArrivesAsPlainText)
{
    // The notes view alone in a window, without a presentation screen or a deck, so this test runs
    // without the corpus.
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<SlideNotesView> notes = SlideNotesView::initWithFrame({ 0, 0, 400, 300 });
    // The colour is set before the document, since the page made for the document takes it from
    // the view.
    notes->setBackgroundColor(PresentationViewController::kNotesEditingColor);
    harness.window().addSubview(*notes);
    // Held here as well, so the text can be read after the paste whatever the view does.
    Ref<EmbeddedDocument> document = PresentationHelper::CreateNotesDocument(u"");
    notes->SetDocument(document.get());
    // The page takes the view's colour and no shadow.
    ASSERT_TRUE(notes->pageView());
    EXPECT_TRUE(SameColour(notes->pageView()->backgroundColor(), PresentationViewController::kNotesEditingColor));
    EXPECT_FALSE(notes->pageView()->hasPageShadow());
    // Focus is needed before the paste, which goes to the insertion point.
    notes->becomeFirstResponder();
    UIPasteboard& pasteboard = UIPasteboard::generalPasteboard();
    const std::string plain = "plain words";
    // One item in three forms, the richer two filled with bytes that are no document. A paste that
    // tried them would not end up with exactly the plain words.
    pasteboard.setItems({ {
        { CoreTextScrollView::kDocumentPasteboardType, Data::Create(std::vector<uint8_t> { 1, 2, 3, 4 }) },
        { CoreTextScrollView::kTableRowPasteboardType, Data::Create(std::vector<uint8_t> { 1, 2, 3, 4 }) },
        { UIPasteboard::kTypeUTF8PlainText, Data::Create(std::vector<uint8_t>(plain.begin(), plain.end())) },
    } });
    notes->paste();
    harness.advance(0.1);
    EXPECT_EQ(NotesText(document.get()), plain);
    // The edit menu holds only the platform's items.
    UIMenuController::sharedMenuController().setMenuItems({ UIMenuItem::itemWithTitle("X", "x:") });
    notes->addCustomMenuItems();
    EXPECT_TRUE(UIMenuController::sharedMenuController().menuItems().empty());
    // The menu and the pasteboard are shared by the process and are emptied for the tests that
    // follow.
    UIMenuController::sharedMenuController().reset();
    pasteboard.setItems({});
    notes->removeFromSuperview();
}

} // namespace slide_notes_test
} // namespace kelmo

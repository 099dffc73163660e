// The browser's open decision and the word-processing editor screen it
// makes, driven through the harness: a corpus document tapped, typed into,
// saved with a version, closed and reopened from "Recent files"; the
// factory's choices for every kind; the screen's layout values, zoom fold,
// labels and keyboard heights.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/WordProcessor/Editor/TextWordProcessorViewController.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/UI/Browser/BrowserTexts.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/EditorBase/ChooseFolderViewController.h"
#include "App/Classes/UI/EditorBase/SaveAsViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/OtherSources/EditionSwitches.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "tests/App/Browser/GuideCopied.h"
#include "tests/CorpusSupport.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Editing/DocSearchResults.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Container/ContainerPolicy.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <limits>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// A fixed wall-clock time for the cases that read a change's age.
constexpr double kEpoch = 1800000000;

// Reads the file whole as raw bytes, so two files can be compared with ==. A path that cannot be
// opened gives an empty string and no failure of its own.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The app's own string table supplies the text, so a section is found by the title the browser
// shows and not by a literal copied into the test. UTF-16 here, because tapRow() compares it with
// the table's header titles.
std::u16string BrowserText(const char16_t* key)
{
    return std::u16string(Bundle::LocalizedString(key, u"Quv_Localizable")->View());
}

// The same lookup as BrowserText() in UTF-8, the form in which the harness reports alert titles
// and messages and takes button names.
std::string Key(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// Each case runs against a fresh container in a scratch folder. SetUp() stops short of launching
// the app: a case first puts its files into Documents and then calls start(), so that the
// browser's list has them. Cases that reach a file through entry() may write it after the launch,
// as they don't look for its row.
class DocumentOpeningTest : public ::testing::TestWithParam<UIScreenProfile> {
protected:
    DocumentOpeningTest() : m_harness(GetParam()) { }
    void SetUp() override
    {
        // Silences the container's log for the length of the case. The sink it replaces is kept,
        // because TearDown() has to put it back for whatever runs next in the process.
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        // mkdtemp() writes the chosen name over the X's, so the pattern has to be a writable
        // array. m_scratch is set only after it succeeds, as TearDown() runs even when SetUp()
        // fails and removes whatever m_scratch names.
        char pattern[] = "/tmp/kelmo-docopen-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        // The host's path to the folder that the app calls "/Documents". Test code reads and
        // writes through this one, while entry() and the editors are given the container's path.
        m_documents = m_container->root().hostPath() + "/Documents";
        // The file manager's root is shared by the whole process, so it has to be pointed at this
        // case's container before anything asks for a file.
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        fs::create_directories(m_documents);
        // The editing switches and the open sheet are static state of the browser class. They are
        // reset here and again in TearDown(), so that a case which turns editing off or leaves a
        // sheet open can't change the result of the next.
        RootViewController::editingSwitches() = {};
        RootViewController::setOpenSheet(nullptr);
    }
    void TearDown() override
    {
        // Not-a-number takes the place of the fixed time a case may have set, so the clock of the
        // autosave case doesn't stay stopped for later ones.
        Date::SetFixedNowForTesting(std::numeric_limits<double>::quiet_NaN());
        RootViewController::editingSwitches() = {};
        RootViewController::setOpenSheet(nullptr);
        // The order matters. The screens go first and the window lets go of its root, then the
        // loop runs for a second so that pending timers and animations end while the delegate and
        // the container still exist. The delegate was built on a reference to the container and
        // has to go before it.
        m_navigation = nullptr;
        m_browser = nullptr;
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        m_delegate.reset();
        m_container.reset();
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    // An existing file of that name is replaced, which the corpus sweep uses to push many
    // documents through one name. The mode is set afterwards because a copy can take over the
    // original's, and a read-only corpus file would then refuse the editor's save.
    void copyIn(const fs::path& from, const std::string& name)
    {
        fs::copy_file(from, m_documents + "/" + name, fs::copy_options::overwrite_existing);
        fs::permissions(m_documents + "/" + name, fs::perms::owner_read | fs::perms::owner_write);
    }
    void write(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary and closes at the end of the statement, so the bytes are on
        // disk before the caller goes on.
        std::ofstream(m_documents + "/" + name, std::ios::binary) << bytes;
    }
    void start()
    {
        // The delegate comes before the browser and the callback before launch(): the list's
        // arrival is what tells the browser that the user is authorised, and a callback set later
        // could miss it. The short advance lets the launch run to its end.
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        browser_test::GuideCopiedBefore();
        m_browser = RootViewController::initWithNibName();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_browser);
        m_harness.window().setRootViewController(m_navigation.get());
        m_delegate->onListLoaded = [this] { m_browser->userWasAuthorised(); };
        m_delegate->launch();
        m_harness.advance(0.1);
        ASSERT_TRUE(m_delegate->isAuthorised());
        // Both settings are fixed here because cases depend on them: page factors are compared
        // with wrapping off until a case turns it on, and "Recent files" has to be there as a
        // section to be tapped.
        m_delegate->setDocumentWrapToScreenWidth(false);
        m_delegate->setShowRecentFiles(true);
    }
    // The casts give null when another kind of screen is on top, and the cases use that as their
    // answer: a null editor() means that the word-processing screen has gone or was not the one
    // chosen.
    UIViewController* topController() { return m_navigation->topViewController(); }
    RootViewController* topBrowser() { return dynamic_cast<RootViewController*>(topController()); }
    DocumentViewController* editor() { return dynamic_cast<DocumentViewController*>(topController()); }
    // The row of the top screen's section with the title whose own title
    // is name (the first row when name is empty).
    void tapRow(const std::u16string& section, const std::string& name)
    {
        // A browser screen has to be on top, or there is no table to search. Cases that have
        // closed an editor pop to the root first when they need the top level's sections.
        RootViewController& browser = *topBrowser();
        UITableView& table = *browser.myTableView();
        for (long s = 0; s < browser.numberOfSectionsInTableView(table); ++s) {
            auto title = browser.titleForHeaderInSection(table, s);
            // An empty section name matches whatever section comes, with or without a header.
            // Otherwise the header must be equal in full, and a section without one is passed
            // over.
            if (!section.empty() && (!title || *title != section))
                continue;
            for (long r = 0; r < browser.numberOfRowsInSection(table, s); ++r) {
                RefPtr<UITableViewCell> cell = browser.cellForRowAtIndexPath(table, { s, r });
                auto* label = dynamic_cast<UILabel*>(cell->contentView().viewWithTag(RootViewController::kTitleTag));
                // File rows carry their title in a tagged label of their own; rows without that
                // label fall back to the cell's standard text label.
                std::string text
                    = label ? String::Create(label->text())->UTF8() : String::Create(cell->textLabel().text())->UTF8();
                // The name is compared as a prefix, so "Plan" finds "Plan" as well as "Plan.docx",
                // and it is the first such row that gets tapped.
                if (!name.empty() && text.rfind(name, 0) != 0)
                    continue;
                // The row is scrolled into view before its rectangle is turned into a window
                // point, since a tap is delivered by position. The point lies 150 in from the left
                // at half the row's height, and the half second after it lets the next screen be
                // pushed.
                table.scrollToRowAtIndexPath({ s, r }, UITableViewScrollPosition::kTop, false);
                const GraphicsRect rect = table.rectForRowAtIndexPath({ s, r });
                m_harness.tap(m_harness.pointInView(table, { rect.x + 150, rect.y + rect.height / 2 }));
                m_harness.advance(0.5);
                return;
            }
        }
        // Reached only when no row matched. The message lists the sections with their row counts,
        // such as "Recent files(1) -(2) ", where a dash is a section without a header.
        std::string shown;
        for (long s = 0; s < browser.numberOfSectionsInTableView(table); ++s) {
            auto title = browser.titleForHeaderInSection(table, s);
            shown += (title ? String::Create(*title)->UTF8() : std::string("-")) + "("
                + std::to_string(browser.numberOfRowsInSection(table, s)) + ") ";
        }
        FAIL() << "no row " << name << " in " << shown;
    }
    // Local Files, then the file's row; the load timer and the fade-in run.
    void openFromLocalFiles(const std::string& name)
    {
        // With an empty name the first row of the section is taken, which leads one level down to
        // the list of files. The second tap names no section, because the file may be under
        // whatever header that list uses.
        tapRow(BrowserText(u"All files"), "");
        ASSERT_TRUE(topBrowser());
        ASSERT_FALSE(topBrowser()->isTopLevelScreen());
        tapRow(std::u16string(), name);
        m_harness.advance(1);
    }
    // The corpus document as Plan.docx, opened from Local Files with the
    // page taking the keys; none when no editor came up.
    DocumentViewController* openPlan(const fs::path& original)
    {
        // The fixed name lets the cases spell out the files that grow beside it: "._1_Plan.docx"
        // for the kept version and ".autosaved.Plan.docx" for the autosave copy. The pointer
        // returned is plain, so a case that still needs the screen after it has closed takes a
        // reference of its own.
        copyIn(original, "Plan.docx");
        start();
        openFromLocalFiles("Plan");
        DocumentViewController* screen = editor();
        // typeText() goes to the first responder, so without this the typed text would not reach
        // the page.
        if (screen && screen->pageView())
            screen->pageView()->becomeFirstResponder();
        return screen;
    }
    // The entry is made from the path alone and doesn't depend on the browser's list, so it also
    // works for files written after the launch.
    Ref<SpreadSheetObject> entry(const std::string& name)
    {
        return SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + name));
    }

    // Members are destroyed in reverse order, so the harness, whose run loop the container and the
    // delegate use, is made first and goes last. For the same reason the container stands before
    // the delegate.
    UITestHarness m_harness;
    std::function<void(const std::string&)> m_oldSink;
    std::string m_scratch, m_documents;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    RefPtr<RootViewController> m_browser;
    RefPtr<UINavigationController> m_navigation;
};

// The main road: tap, type, Control+S (a version keeps the original),
// Control+W, and the file in "Recent files" opens again with the text.
TEST_P(DocumentOpeningTest, TapTypeSaveCloseAndReopenFromRecentFiles)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const fs::path original = test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx";
    DocumentViewController* screen = openPlan(original);
    ASSERT_TRUE(screen) << "no editor on top";
    ASSERT_TRUE(screen->pageView());
    EXPECT_EQ(screen->view()->viewWithTag(DocumentViewController::kPageViewTag), screen->pageView());
    // Full opacity shows that the fade-in has finished within the second that openFromLocalFiles()
    // waits.
    EXPECT_DOUBLE_EQ(screen->pageView()->alpha(), 1);
    EXPECT_EQ(RootViewController::openSheet(), screen->sheet.get());
    Document1* document = screen->sheet->workbook->GetWordDocument();
    // Taken before the typing, since the document's own length depends on the corpus file. "Hello
    // " adds six glyphs and Return one, hence the 7 below and again after the reopening.
    const uint32_t before = document->GetGlyphLength();

    m_harness.typeText("Hello ");
    m_harness.pressKey("Return");
    EXPECT_EQ(document->GetGlyphLength(), before + 7);
    EXPECT_TRUE(screen->IsDirty());
    m_harness.pressKey("s", kUIKeyModifierControl);
    // Checked with no advance in between: the save has run by the time the key press returns.
    EXPECT_FALSE(screen->IsDirty());
    // The kept version must equal the original byte for byte, and the file under the old name must
    // differ. Together they show that the version was made from the old bytes before the new ones
    // replaced them.
    EXPECT_EQ(Bytes(m_documents + "/._1_Plan.docx"), Bytes(original));
    EXPECT_NE(Bytes(m_documents + "/Plan.docx"), Bytes(original));

    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(1);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(RootViewController::openSheet(), nullptr);
    ASSERT_EQ(m_delegate->recentFiles().Count(), 1u);
    EXPECT_EQ(m_delegate->recentFiles().At<SpreadSheetObject>(0)->displayName()->UTF8(), "Plan");

    // The close returns to the list of files the document was opened from. "Recent files" is
    // looked up on the top-level screen, so the stack is popped to it first.
    m_navigation->popToRootViewControllerAnimated(false);
    m_harness.advance(1);
    tapRow(BrowserText(u"Recent files"), "Plan");
    m_harness.advance(1);
    ASSERT_TRUE(editor());
    ASSERT_TRUE(editor()->sheet->isLoaded());
    // The new length comes from a document loaded again from disk, so the text went through the
    // writer and the reader and was not just left in memory.
    EXPECT_EQ(editor()->sheet->workbook->GetWordDocument()->GetGlyphLength(), before + 7);
}

// A deck tapped in the browser opens in the presentation editor beside its
// strip; an edit, Control+S (a version keeps the original), Control+W.
TEST_P(DocumentOpeningTest, ADeckOpensBesideItsStripAndSavesThroughTheEntry)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const fs::path original = test::CorpusRoot() / "poi" / "slideshow" / "themes.pptx";
    copyIn(original, "Deck.pptx");
    start();
    openFromLocalFiles("Deck");
    auto* screen = dynamic_cast<PresentationViewController*>(topController());
    ASSERT_TRUE(screen) << "no presentation editor on top";
    ASSERT_TRUE(screen->presentationDocument());
    // Thumbnails arrive after the deck itself, so the strip gets two seconds before its first
    // picture is asked for.
    m_harness.advance(2);
    EXPECT_EQ(screen->_scrollingSlideList->count(), screen->presentationDocument()->GetSlideCount());
    EXPECT_TRUE(screen->_scrollingSlideList->cachedThumbnailAtIndex(0));
    EXPECT_EQ(RootViewController::openSheet(), screen->sheet.get());
    std::string reason;
    // The slide text is changed in the engine directly, which makes the case independent of any
    // gesture in the presentation editor. Only the save and the close go through the keys.
    ASSERT_TRUE(PresentationTextEdits::ReplaceText(
        *screen->presentationDocument(), u"Austin Theme", u"Austin Zebraword", &reason))
        << reason;
    // The engine's text edit leaves the dirty mark to its caller.
    screen->presentationDocument()->SetDirty();
    ASSERT_TRUE(screen->IsDirty());
    // Control+S twice before the save runs: one save, one kept version.
    m_harness.pressKey("s", kUIKeyModifierControl);
    m_harness.pressKey("s", kUIKeyModifierControl);
    m_harness.advance(1);
    EXPECT_FALSE(screen->IsDirty());
    EXPECT_EQ(Bytes(m_documents + "/._1_Deck.pptx"), Bytes(original));
    EXPECT_FALSE(fs::exists(m_documents + "/._2_Deck.pptx"));
    // The saved file is read again by the engine, apart from the editor. The second replacement is
    // a search: it returns true only if "Austin Zebraword" is in the file, and its result stays in
    // memory.
    DocumentService::OpenRequest request;
    DocumentOpenResult saved = DocumentService::OpenFile(m_documents + "/Deck.pptx", request);
    ASSERT_TRUE(saved.document && saved.document->GetPresentation());
    EXPECT_EQ(
        PresentationTextEdits::ReplaceText(*saved.document->GetPresentation(), u"Austin Zebraword", u"x", &reason),
        true);
    // The deck is no longer dirty after the save, so the close goes through without a prompt to
    // answer.
    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(1);
    EXPECT_FALSE(dynamic_cast<PresentationViewController*>(topController()));
    EXPECT_EQ(RootViewController::openSheet(), nullptr);
}

// The editor base's minute autosave and close prompt reach the screen the
// browser opened: the copy appears after typing, the document's file stays
// as it was, "Don't Save" closes, removes the copy and keeps the recent file.
TEST_P(DocumentOpeningTest, AutosaveCopyAfterAMinuteAndTheClosePromptThroughTheScreen)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const fs::path original = test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx";
    // The clock is fixed before the document opens and moved on one second before typing. At
    // kEpoch + 70 the change is therefore 69 s old, which is past the minute that the autosave
    // waits.
    Date::SetFixedNowForTesting(kEpoch);
    DocumentViewController* screen = openPlan(original);
    ASSERT_TRUE(screen) << "no editor on top";
    Date::SetFixedNowForTesting(kEpoch + 1);
    m_harness.typeText("Hello ");
    EXPECT_TRUE(screen->IsDirty());
    const std::string copy = m_documents + "/.autosaved.Plan.docx";
    // Typing by itself writes no copy. Without this check a copy made at once would pass for one
    // made by the timer.
    EXPECT_FALSE(fs::exists(copy));
    // The change's age is read from the date: 70 s later on both clocks.
    Date::SetFixedNowForTesting(kEpoch + 70);
    m_harness.advance(70);
    ASSERT_TRUE(fs::exists(copy)) << "no autosave copy after 70 s";
    // The autosave wrote to the copy alone: the document's file has its old bytes, and the screen
    // still counts as changed, which is what brings up the prompt below.
    EXPECT_EQ(Bytes(m_documents + "/Plan.docx"), Bytes(original));
    EXPECT_TRUE(screen->IsDirty());

    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(0.5);
    // Searched from the newest backwards for an alert that is still visible, because the harness's
    // list can also hold ones that have been dismissed.
    UIAlertView* prompt = nullptr;
    for (auto it = m_harness.alerts().rbegin(); it != m_harness.alerts().rend() && !prompt; ++it)
        if ((*it)->isVisible())
            prompt = it->get();
    ASSERT_TRUE(prompt) << "no close prompt for a changed document";
    EXPECT_EQ(prompt->title(), Key(u"CHANGES_MADE_SAVE_DOC"));
    // The prompt holds the close back. The editor stays on top until a button has been chosen.
    EXPECT_EQ(editor(), screen);
    m_harness.tapAlertButton("Don't Save");
    m_harness.advance(1);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(Bytes(m_documents + "/Plan.docx"), Bytes(original));
    ASSERT_EQ(m_delegate->recentFiles().Count(), 1u);
    EXPECT_EQ(m_delegate->recentFiles().At<SpreadSheetObject>(0)->displayName()->UTF8(), "Plan");
}

// "Load Failed" for bytes no reader takes; the screen goes and nothing
// stays loaded. The same for a file deleted between the tap and the load.
TEST_P(DocumentOpeningTest, UnreadableAndVanishedFilesShowLoadFailedAndLeaveNothingLoaded)
{
    // It begins like the ZIP package that a DOCX is, so the name and the first bytes both promise
    // a document and the failure has to come from reading the rest.
    write("Broken.docx", "PK\x03\x04 not really a package");
    write("Gone.docx", "placeholder");
    start();
    for (const char* name : { "Broken", "Gone" }) {
        SCOPED_TRACE(name);
        // The two taps are made without openFromLocalFiles(), whose extra second would run the
        // load. The editor must be up with its load still to come, so that "Gone.docx" can be
        // removed in between.
        tapRow(BrowserText(u"All files"), "");
        tapRow(std::u16string(), name);
        ASSERT_TRUE(editor());
        if (std::string(name) == "Gone")
            fs::remove(m_documents + "/Gone.docx");
        // A reference of its own, taken while the editor is up. It is what can still be asked
        // after the alert has closed the screen.
        Ref<SpreadSheetObject> opened = *editor()->sheet;
        m_harness.advance(1);
        ASSERT_FALSE(m_harness.alerts().empty());
        EXPECT_EQ(m_harness.alerts().back()->title(), Key(u"Load Failed"));
        EXPECT_EQ(m_harness.alerts().back()->message(), Key(u"An error occurred while opening the document."));
        EXPECT_EQ(m_harness.alerts().back()->tag(), kLoadFailedAlertTag);
        // The screen goes when the alert is answered, not when it appears, so the tap has to come
        // before the check that no editor is left.
        ASSERT_TRUE(m_harness.tapAlertButton(0));
        m_harness.advance(1);
        EXPECT_EQ(editor(), nullptr);
        EXPECT_FALSE(opened->isLoaded());
        // The next round looks for "All files" again, and that section is on the top-level screen.
        m_navigation->popToRootViewControllerAnimated(false);
        m_harness.advance(0.5);
    }
}

// The password prompt, the wrong-password prompt, the right one opening;
// Cancel always ends it, however many wrong entries came before.
TEST_P(DocumentOpeningTest, PasswordPromptsUntilRightOrCancelled)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(test::CorpusRoot() / "generated" / "gen-enc-agile-officecrypto.docx", "Locked.docx");
    start();
    openFromLocalFiles("Locked");
    ASSERT_TRUE(editor());
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), Key(u"PASSWORD_REQUIRED_TITLE"));
    // Button 1 submits the entry and button 0 cancels. Every wrong entry must bring a prompt up
    // again with the title for a wrong password; the ASSERT ends the case at the first round where
    // it doesn't, as the next round would have no field to type into.
    for (int attempt = 0; attempt < 20; ++attempt) {
        ASSERT_TRUE(m_harness.typeIntoAlertField(0, "wrong" + std::to_string(attempt)));
        ASSERT_TRUE(m_harness.tapAlertButton(1));
        m_harness.advance(0.2);
        ASSERT_EQ(m_harness.alerts().back()->title(), Key(u"INCORRECT_PASSWORD_TITLE"));
    }
    ASSERT_TRUE(m_harness.typeIntoAlertField(0, "secret"));
    ASSERT_TRUE(m_harness.tapAlertButton(1));
    m_harness.advance(1);
    ASSERT_TRUE(editor());
    EXPECT_TRUE(editor()->sheet->isLoaded());
    ASSERT_TRUE(editor()->pageView());

    // Again, cancelled after a wrong entry: the screen goes.
    m_harness.pressKey("w", kUIKeyModifierControl);
    m_harness.advance(1);
    m_navigation->popToRootViewControllerAnimated(false);
    m_harness.advance(0.5);
    openFromLocalFiles("Locked");
    ASSERT_TRUE(editor());
    ASSERT_TRUE(m_harness.typeIntoAlertField(0, "nope"));
    ASSERT_TRUE(m_harness.tapAlertButton(1));
    m_harness.advance(0.2);
    // This cancels from the prompt that follows a wrong entry, not from the first one, so it shows
    // that a failed attempt doesn't take the way out away.
    ASSERT_TRUE(m_harness.tapAlertButton(0));
    m_harness.advance(1);
    EXPECT_EQ(editor(), nullptr);
}

// The factory and the decision for each kind of file.
TEST_P(DocumentOpeningTest, TheDecisionForEachKindOfFile)
{
    using Opened = RootViewController::Opened;
    // Expected outcome by extension. "a.DOC" and "a.MOV" stand in the table to show that upper
    // case makes no difference.
    const struct {
        const char* name;
        Opened opened;
    } kCases[] = {
        { "a.docx", Opened::kEditor },
        { "a.DOC", Opened::kEditor },
        { "a.docm", Opened::kEditor },
        // The sheet editor screen.
        { "a.csv", Opened::kEditor },
        { "a.xlsx", Opened::kEditor },
        // Never tried: listed with its reason.
        { "a.xml", Opened::kNotOpenable },
        // Decks open in the presentation editor, text in the plain-text
        // editor screen.
        { "a.pptx", Opened::kEditor },
        { "a.ppt", Opened::kEditor },
        { "a.txt", Opened::kEditor },
        { "a.MOV", Opened::kMovie },
        { "a.3pg", Opened::kMovie },
        { "a.3gp", Opened::kNothing },
        { "a.pdf", Opened::kViewer },
        { "a.png", Opened::kViewer },
    };
    start();
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.name);
        // A single byte is written whatever the extension, so the expected outcome rests on the
        // name and not on readable content. The checks come right after the decision and don't
        // wait for a load.
        write(each.name, "x");
        Ref<SpreadSheetObject> file = entry(each.name);
        // The alert list grows over the whole loop, so what counts is the difference made by this
        // file.
        const size_t alerts = m_harness.alerts().size();
        m_browser->editOrViewSheet(*file);
        m_harness.advance(0);
        EXPECT_EQ(m_browser->lastOpened(), each.opened);
        // Two outcomes tell the user something and add one alert, as "a.xml" does. For kNothing
        // the browser stays silent, so "a.3gp" must leave the count as it was.
        const bool alerted = each.opened == Opened::kNoEditor || each.opened == Opened::kNotOpenable;
        EXPECT_EQ(m_harness.alerts().size(), alerts + (alerted ? 1 : 0));
        if (alerted)
            m_harness.tapAlertButton(0);
        if (each.opened == Opened::kEditor) {
            auto* made = dynamic_cast<AbstractOfficeDocumentViewController*>(topController());
            ASSERT_TRUE(made);
            const std::string name = each.name;
            // The search for ".ppt" also finds ".pptx". At most one of the three flags is true for
            // a name, and when none is, the word-processing editor is expected. The four casts
            // below thus require exactly one kind of screen: for "a.csv" the sheet editor and none
            // of the others.
            const bool deck = name.find(".ppt") != std::string::npos;
            const bool text = name == "a.txt";
            const bool book = name == "a.xlsx" || name == "a.csv";
            EXPECT_EQ(bool(dynamic_cast<PresentationViewController*>(made)), deck);
            EXPECT_EQ(bool(dynamic_cast<TextWordProcessorViewController*>(made)), text);
            EXPECT_EQ(bool(dynamic_cast<WorkSheetEditorViewController*>(made)), book);
            EXPECT_EQ(bool(editor()), !deck && !text && !book);
            EXPECT_FALSE(made->readOnly);
            // The title is the file's name without its extension, so "a.docx" and "a.ppt" both
            // show "a".
            EXPECT_EQ(made->title, "a");
            m_navigation->popToRootViewControllerAnimated(false);
        } else {
            EXPECT_EQ(dynamic_cast<AbstractOfficeDocumentViewController*>(topController()), nullptr);
            EXPECT_EQ(RootViewController::openSheet(), nullptr);
        }
        // Popping the screen is not the editor's own close, so the open sheet is cleared by hand.
        // "a.MOV" comes right after "a.txt" and expects no open sheet, which a leftover from the
        // text editor would spoil.
        RootViewController::setOpenSheet(nullptr);
        m_harness.advance(0.5);
    }
    // The movie test by itself, without opening anything. No name at all counts as no movie.
    EXPECT_TRUE(RootViewController::isMovieFile(String::Create(u"x.mov").get()));
    EXPECT_FALSE(RootViewController::isMovieFile(String::Create(u"x.3gp").get()));
    EXPECT_FALSE(RootViewController::isMovieFile(nullptr));
}

// Three ways in which a screen can become read-only or not: the global switch turned off, an
// option that must be ignored, and the view-only option, which brings read-only with it and embeds
// the screen in the one that presents it.
TEST_P(DocumentOpeningTest, ReadOnlyWhenEditingIsOffViewOnlyEmbedsAndOptionsOfOtherTypesNeverMatch)
{
    start();
    write("a.docx", "x");
    // The switch has to be off before the file is opened, because it decides how the new screen is
    // set up.
    RootViewController::editingSwitches().document = false;
    m_browser->editOrViewSheet(*entry("a.docx"));
    ASSERT_TRUE(editor());
    EXPECT_TRUE(editor()->readOnly);
    EXPECT_TRUE(editor()->isLogicallyReadOnly());
    m_navigation->popToRootViewControllerAnimated(false);
    m_harness.advance(0.5);
    // Turned back on, or the next screen would be read-only because of the switch and the check on
    // odd options would prove nothing.
    RootViewController::editingSwitches() = {};

    // A read-only value that is not a string, and keys nobody knows.
    Ref<Dictionary> odd = Dictionary::Create();
    odd->Set(kKelmoAPI_ReadOnly, Number::CreateInteger(1));
    odd->Set(u"unknown", String::Create(u"kKelmoAPI_Yes"));
    RefPtr<AbstractOfficeDocumentViewController> made
        = RootViewController::editSheet(*entry("a.docx"), m_delegate.get(), *m_browser, odd.get());
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->readOnly);
    m_navigation->popToRootViewControllerAnimated(false);
    m_harness.advance(0.5);

    // View only: embedded in the presenting screen with the frame (a huge
    // one brought within the screen), title unset, still pushed.
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    // Each row gives a frame and the size expected from it. The width 1e12 is cut to the screen's
    // width and the not-a-number height becomes 0, while 300 by 200 and the empty frame pass
    // unchanged. No bad number may reach the view's layout.
    const struct {
        GraphicsRect frame;
        double width, height;
    } kFrames[] = {
        { { 0, 0, 300, 200 }, 300, 200 },
        { { 0, 0, 0, 0 }, 0, 0 },
        { { 0, 0, 1e12, std::numeric_limits<double>::quiet_NaN() }, screen.width, 0 },
    };
    for (const auto& each : kFrames) {
        Ref<Dictionary> options = Dictionary::Create();
        options->Set(kKelmoAPI_ViewOnly, String::Create(kKelmoAPI_Yes));
        options->Set(kKelmoAPI_ViewOnlyFrame, UIRectValue::Create(each.frame));
        made = RootViewController::editSheet(*entry("a.docx"), m_delegate.get(), *m_browser, options.get());
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->viewOnly);
        EXPECT_TRUE(made->readOnly);
        EXPECT_TRUE(made->title.empty());
        EXPECT_EQ(made->parentViewController(), m_browser.get());
        // The size is checked on the stored frame and then on the view itself, so a value
        // corrected in one place and not in the other would show.
        EXPECT_DOUBLE_EQ(made->parentViewFrame.width, each.width);
        EXPECT_DOUBLE_EQ(made->parentViewFrame.height, each.height);
        EXPECT_DOUBLE_EQ(made->view()->frame().width, each.width);
        // The embedded screen is a child of the browser, so it is taken out by hand before the
        // next round adds another.
        made->view()->removeFromSuperview();
        made->removeFromParentViewController();
    }
}

// The two entries have equal names, so only their place in the list tells them apart. This pins
// which one each lookup returns, and a change to the direction or the early exit of either search
// would show here.
TEST_P(DocumentOpeningTest, FindSheetFromFilenameTakesTheLaterAndEditSheetFromNameTheEarlier)
{
    start();
    MutableArray& list = m_delegate->spreadSheetList();
    // This is the delegate's own list, taken by reference, so the browser searches exactly the
    // three entries added below and none from the launch.
    list.RemoveAll();
    Ref<SpreadSheetObject> first = SpreadSheetObject::Create();
    first->filename = String::Create(u"Plan.docx");
    first->name = String::Create(u"Plan.docx");
    Ref<SpreadSheetObject> second = SpreadSheetObject::Create();
    second->filename = String::Create(u"Plan.docx");
    second->name = String::Create(u"Plan.docx");
    // It has neither filename nor name. The lookups for "Other.docx" and "None" match nothing and
    // have to get past it, so an entry without a name must not stop or break a search.
    Ref<SpreadSheetObject> nameless = SpreadSheetObject::Create();
    list.Add(first);
    list.Add(nameless);
    list.Add(second);
    EXPECT_EQ(m_browser->findSheetFromFilename(*String::Create(u"Plan.docx")), second.get());
    // The folder part is ignored: only "Plan.docx" at the end of the path is compared.
    EXPECT_EQ(m_browser->findSheetFromFilename(*String::Create(u"some/folder/Plan.docx")), second.get());
    EXPECT_EQ(m_browser->findSheetFromFilename(*String::Create(u"Other.docx")), nullptr);
    EXPECT_TRUE(m_browser->editSheetFromName(*String::Create(u"Plan.docx")));
    ASSERT_TRUE(editor());
    // The result of the call is a plain yes or no, so the entry that was chosen is read from the
    // editor it brought up.
    EXPECT_EQ(editor()->sheet.get(), first.get());
    EXPECT_FALSE(m_browser->editSheetFromName(*String::Create(u"None")));
}

// After the close the entry holds nothing and a second close finds
// nothing: the browser is told once. A close while the load timer waits
// loads nothing.
TEST_P(DocumentOpeningTest, ASecondCancelFindsNothingAndACloseBeforeTheLoadLoadsNothing)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx", "Plan.docx");
    start();
    openFromLocalFiles("Plan");
    // The screen is used again after its own close, so the case holds a reference; the navigation
    // stack lets go of it.
    RefPtr<DocumentViewController> screen = editor();
    ASSERT_TRUE(screen);
    Ref<SpreadSheetObject> opened = *screen->sheet;
    // Nothing was changed, so the close asks no question and the entry is unloaded half a second
    // later.
    screen->doCancelDocument();
    m_harness.advance(0.5);
    EXPECT_FALSE(opened->isLoaded());
    EXPECT_EQ(m_delegate->recentFiles().Count(), 1u);
    screen->doCancelDocument();
    EXPECT_EQ(m_delegate->recentFiles().Count(), 1u);
    EXPECT_EQ(screen->pageView(), nullptr);

    topBrowser()->editOrViewSheet(*entry("Plan.docx"));
    screen = editor();
    ASSERT_TRUE(screen);
    // Small steps of 0.01 s, at most 50 of them, stop at the moment the load timer exists. One
    // longer advance could set the timer and run it as well, and there would be no waiting load
    // left to close on.
    for (int step = 0; step < 50 && !screen->loadTimer() && !screen->sheet->isLoaded(); ++step)
        m_harness.advance(0.01);
    ASSERT_TRUE(screen->loadTimer());
    // The close has to take the waiting timer with it. The second that follows is as long as
    // openFromLocalFiles() gives a normal load, so a timer still alive would have filled the entry
    // by then.
    screen->closeSheet();
    m_harness.advance(1);
    EXPECT_FALSE(screen->sheet->isLoaded());
    EXPECT_EQ(screen->pageView(), nullptr);
}

// A pinch that ends at 2 on factor 1: factor 2, limits halved, label
// hidden; with wrapping the first text on screen stays first. The zoom
// label's text, the quick message replaced, rotation before a load.
TEST_P(DocumentOpeningTest, ZoomFoldsIntoTheScaleFactorAndTheLabelsBehave)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx", "Plan.docx");
    start();
    openFromLocalFiles("Plan");
    DocumentViewController* screen = editor();
    ASSERT_TRUE(screen && screen->pageView());
    CoreTextScrollView& page = *screen->pageView();
    // The later figures are multiples of this factor, so the case stops here if the page doesn't
    // start at 1.
    ASSERT_DOUBLE_EQ(page.GetScaleFactor(), 1);
    page.setMinimumZoomScale(0.5);
    page.setMaximumZoomScale(4);
    // The start of the pinch is delivered by hand, since setting the zoom scale below reports only
    // the change and its end.
    screen->scrollViewWillBeginZooming(page, &page.GetContentWrapperView());
    // The scroll view reports the zoom and its end.
    page.setZoomScale(2, false);
    EXPECT_EQ(String::Create(screen->zoomLabel()->text())->UTF8(), "200%");
    EXPECT_DOUBLE_EQ(page.GetScaleFactor(), 2);
    // Once the factor has taken over the scale, the scroll view's own zoom has to return to 1, or
    // the page would show 2 times 2. The limits are divided by the same 2 so that the reachable
    // sizes stay put: 4 at factor 1 and 2 at factor 2 both mean 400%, 0.5 and 0.25 both mean 50%.
    EXPECT_DOUBLE_EQ(page.zoomScale(), 1);
    EXPECT_DOUBLE_EQ(page.minimumZoomScale(), 0.25);
    EXPECT_DOUBLE_EQ(page.maximumZoomScale(), 2);
    EXPECT_TRUE(screen->zoomLabel()->isHidden());
    EXPECT_FALSE(screen->m_bScrollViewZooming);

    // Wrapping: the text first on screen stays first.
    page.documentInfo()->wrapToScreenWidth = true;
    // Scrolled away from the top first, because at offset 0 the first text would stay first
    // whatever the zoom did to the line breaks.
    page.setContentOffset({ 0, 400 }, false);
    const uint32_t first = screen->GetPageScrollInfo().documentOffset;
    screen->scrollViewWillBeginZooming(page, &page.GetContentWrapperView());
    page.setZoomScale(1.25, false);
    // The factors multiply: 2 from the first pinch times 1.25 from this one.
    EXPECT_DOUBLE_EQ(page.GetScaleFactor(), 2.5);
    // The offsets are unsigned, so the smaller is taken from the larger below. A first offset of
    // 900 and a later one of 860 give 40; subtracted the other way round the result would wrap to
    // a huge number.
    const uint32_t after = screen->GetPageScrollInfo().documentOffset;
    // Within a line of the new breaks (the top line starts where they put
    // it), never pages away.
    EXPECT_LE(after <= first ? first - after : after - first, 100u) << first << " then " << after;

    // A second quick message replaces the first at once; 3 s later none.
    screen->showQuickMessage(u"one");
    ZoomLabel* one = screen->quickMessageLabel();
    screen->showQuickMessage(u"two");
    EXPECT_NE(screen->quickMessageLabel(), one);
    // Counting the children with the tag shows that the first label has left the view. The
    // screen's pointer alone would also change if the old label were still on display.
    size_t shown = 0;
    for (UIView* child : screen->view()->subviews())
        shown += child->tag() == DocumentViewController::kQuickMessageTag;
    EXPECT_EQ(shown, 1u);
    EXPECT_EQ(screen->quickMessageLabel()->text(), u"two");
    // A tenth of a second past the display time, so the timer that removes the label has surely
    // run.
    m_harness.advance(DocumentViewController::kQuickMessageSeconds + 0.1);
    EXPECT_EQ(screen->quickMessageLabel(), nullptr);
    EXPECT_EQ(screen->view()->viewWithTag(DocumentViewController::kQuickMessageTag), nullptr);

    // Keyboard frames as the platform posts them, hostile ones included:
    // the height stays within the screen and the layout survives.
    const GraphicsRect bounds = UIScreen::mainScreen().bounds();
    const double nan = std::nan("");
    const bool pad = UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
    // Each row is a keyboard's end frame and the height the screen should take from it. Only the
    // part on screen counts: a frame 260 high that starts 44 above the bottom edge gives 44. A
    // full 216 counts as none on the pad, negative and not-a-number values give 0, and 1e9 is held
    // to the screen's height.
    const struct {
        GraphicsRect frame;
        double height;
    } kFrames[] = {
        { { 0, bounds.height - 216, bounds.width, 216 }, pad ? 0.0 : 216.0 },
        { { 0, bounds.height - 264, bounds.width, 264 }, 264 },
        { { 0, bounds.height - 44, bounds.width, 260 }, 44 },
        { { 0, 0, 0, 0 }, 0 },
        { { nan, nan, nan, nan }, 0 },
        { { 0, bounds.height, bounds.width, -300 }, 0 },
        { { 0, -5000, bounds.width, 1e9 }, bounds.height },
    };
    for (const auto& each : kFrames) {
        Ref<Dictionary> info = Dictionary::Create();
        info->Set(UIKeyboard::kFrameEndUserInfoKey, UIRectValue::Create(each.frame));
        // Posted through the default centre, the way the screen hears of the real keyboard, so its
        // observers are tested along with the arithmetic.
        NotificationCenter::Default().Post(UIKeyboard::kDidShowNotification(), nullptr, info.get());
        EXPECT_DOUBLE_EQ(screen->keyboardHeight(), each.height) << each.frame.height;
        // A not-a-number height would spread through the insets into the scroll position, and the
        // page could not recover from that.
        EXPECT_TRUE(std::isfinite(page.contentOffset().y));
        // Hiding the keyboard after each row brings the height back to 0, so no row can pass on a
        // value left by the one before.
        NotificationCenter::Default().Post(UIKeyboard::kWillHideNotification(), nullptr, nullptr);
        EXPECT_EQ(screen->keyboardHeight(), 0);
    }

    // The word count's label and the plain statistics panel.
    screen->updateWordCountLabel(42);
    EXPECT_FALSE(screen->wordCountLabel()->isHidden());
    EXPECT_NE(String::Create(screen->wordCountLabel()->text())->UTF8().find("42"), std::string::npos);
    screen->showStatistics();
    EXPECT_TRUE(screen->statisticsPanel());
    // The editors' statistics panel, counted from the engine's document,
    // against python-docx's text of the same file, hyperlinks' text
    // included (the paragraph marks no characters, white-space paragraphs
    // no paragraphs).
    DocumentStatisticsViewController* panel = screen->statisticsController();
    ASSERT_TRUE(panel);
    EXPECT_EQ(screen->statisticsPanel(), panel->view());
    // Called directly so that the figures stand before they are compared.
    panel->countDocument();
    // The script prints four numbers in the order they are read below: words, characters without
    // white space, all characters, and paragraphs that hold text. A document with the single
    // paragraph "a b" would print 2 2 3 1.
    const std::string script
        = "/usr/bin/python3 -c \"import docx,sys;"
          "from docx.oxml.ns import qn;"
          "t=[''.join(r.text or '' for r in p._p.iter(qn('w:t'))) for p in docx.Document(sys.argv[1]).paragraphs];"
          "print(sum(len(x.split()) for x in t),sum(len(''.join(x.split())) for x in t),"
          "sum(len(x) for x in t),sum(1 for x in t if x.strip()))\" "
        + (test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx").string() + " 2>/dev/null";
    FILE* pipe = ::popen(script.c_str(), "r");
    ASSERT_TRUE(pipe);
    unsigned long words = 0, solid = 0, all = 0, paragraphs = 0;
    // Fewer than four numbers means that Python or its docx module didn't run, as its error output
    // is dropped. The comparison is then skipped and not failed; the checks above have been made
    // by then.
    const int read = std::fscanf(pipe, "%lu %lu %lu %lu", &words, &solid, &all, &paragraphs);
    ::pclose(pipe);
    if (read != 4)
        GTEST_SKIP() << "no python-docx";
    EXPECT_EQ(panel->wordCount, words);
    EXPECT_EQ(panel->nonWSCharCount, solid);
    // The panel keeps the two kinds of character apart, so their sum has to equal the script's
    // count of all. It is added in 64 bits so that the sum can't wrap.
    EXPECT_EQ(uint64_t(panel->nonWSCharCount) + panel->spaceCharCount, all);
    EXPECT_EQ(panel->paragraphs, paragraphs);
    EXPECT_EQ(panel->row(0).second, words);
}

// No time passes between opening the file and the checks, so they see the screen before any
// document is loaded: the bars, labels and cover view must exist without one.
TEST_P(DocumentOpeningTest, TheSlotsHoldTheirTagsAndARotationBeforeTheLoadStaysUnfinished)
{
    start();
    write("a.docx", "x");
    m_browser->editOrViewSheet(*entry("a.docx"));
    DocumentViewController* screen = editor();
    ASSERT_TRUE(screen);
    const bool pad = UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
    UIView& root = *screen->view();
    EXPECT_EQ(root.viewWithTag(kActivityScreenViewTag) != nullptr, true);
    EXPECT_EQ(root.viewWithTag(DocumentViewController::kRulerTag), screen->rulerView());
    EXPECT_DOUBLE_EQ(screen->rulerView()->frame().height, 40);
    EXPECT_EQ(root.viewWithTag(DocumentViewController::kZoomLabelTag), screen->zoomLabel());
    EXPECT_EQ(root.viewWithTag(DocumentViewController::kWordCountLabelTag), screen->wordCountLabel());
    // The two idioms split the bars between them. The pad has the format bar and no menu toolbar;
    // the phone has the menu toolbar and the dimming view.
    EXPECT_EQ(screen->formatBar() != nullptr, pad);
    EXPECT_EQ(screen->menuToolbar() != nullptr, !pad);
    if (pad) {
        EXPECT_DOUBLE_EQ(screen->formatBar()->frame().height, 44);
    } else {
        EXPECT_DOUBLE_EQ(screen->menuToolbar()->frame().height, 44);
        EXPECT_TRUE(root.viewWithTag(DocumentViewController::kDimmingViewTag));
    }
    // Rotation before the load: the flag stays set (kept as the screen
    // has always done it).
    screen->willRotateToInterfaceOrientation(3);
    screen->didRotateFromInterfaceOrientation(1);
    EXPECT_TRUE(screen->m_bRotating);
    // Closed with the load still to come; the second afterwards lets anything pending run while
    // the app is still whole.
    screen->closeSheet();
    m_harness.advance(1);
}

// Comments without revisions set the review flag; neither clears it. A
// new file opens with the keyboard timer started and the caret placed.
TEST_P(DocumentOpeningTest, ReviewFlagAndANewFilesKeyboard)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copyIn(test::CorpusRoot() / "poi" / "document" / "comment.docx", "Remarks.docx");
    copyIn(test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx", "Plain.docx");
    start();
    const struct {
        const char* name;
        bool flag;
    } kCases[] = { { "Remarks.docx", true }, { "Plain.docx", false } };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.name);
        m_browser->editOrViewSheet(*entry(each.name));
        m_harness.advance(1);
        DocumentViewController* screen = editor();
        ASSERT_TRUE(screen && screen->pageView());
        Document1* document = screen->sheet->workbook->GetWordDocument();
        // Conditions on the corpus file itself. It must have comments and no tracked changes, or
        // the flag could be set for the other reason and the case would say nothing about
        // comments.
        if (each.flag) {
            ASSERT_TRUE(document->AnyComments());
            ASSERT_FALSE(document->AnyTrackChanges());
        }
        EXPECT_EQ(screen->shouldShowTrackChanges(), each.flag);
        // The page lays out from its own document info, so the flag has to arrive there as well as
        // on the screen.
        EXPECT_EQ(screen->pageView()->documentInfo()->shouldShowTrackChanges, each.flag);
        EXPECT_FALSE(screen->authorName().empty());
        // An existing file opens without asking for the keyboard. This is the counterpart to the
        // new file below.
        EXPECT_EQ(screen->pageView()->keyboardTimer(), nullptr);
        screen->closeSheet();
        m_harness.advance(0.5);
        m_navigation->popToRootViewControllerAnimated(false);
        m_harness.advance(0.1);
    }
    Ref<SpreadSheetObject> fresh = entry("Plain.docx");
    // The same file as in the loop above, with only this mark added, so any difference in
    // behaviour comes from the mark and not from the content.
    fresh->isNewFile = true;
    m_browser->editOrViewSheet(*fresh);
    m_harness.advance(1);
    DocumentViewController* screen = editor();
    ASSERT_TRUE(screen && screen->pageView());
    // Either state is right after a second: the timer may still be waiting, or it may have fired
    // and made the page the first responder.
    EXPECT_TRUE(screen->pageView()->keyboardTimer() || screen->pageView()->isFirstResponder());
    EXPECT_EQ(screen->pageView()->documentInfo()->insertionPoint().GetGlyphOffset(), 0u);
}

// Every corpus DOCX and DOC not made by a fuzzer and not protected,
// through the factory: it opens exactly when the engine reads it as a
// word-processing document; otherwise "Load Failed" and nothing loaded.
TEST_P(DocumentOpeningTest, EveryCorpusWordFileOpensExactlyWhenTheEngineReadsIt)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (GetParam().idiom != UIUserInterfaceIdiom::kPad)
        GTEST_SKIP() << "the sweep runs once, on the pad";
    start();
    // One tab-separated line for each corpus file. The first cell is its path below the corpus
    // root, the second its kind and the fourth "yes" when it is protected.
    std::ifstream manifest(test::CorpusRoot() / "MANIFEST.tsv");
    int opened = 0, failed = 0;
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        // The cell count is tested first, since the later tests read cells 1 and 3. Lines of
        // another kind fall out here too, and "fuzz" is looked for in the whole line, not just in
        // the path.
        if (cells.size() < 4 || (cells[1] != "docx" && cells[1] != "doc") || cells[3] == "yes"
            || line.find("fuzz") != std::string::npos)
            continue;
        SCOPED_TRACE(cells[0]);
        const fs::path source = test::CorpusRoot() / cells[0];
        DocumentService::OpenRequest request;
        request.name = source.string();
        // Answers a request for a password with none, so the sweep can't stop to wait for an
        // entry.
        request.password = [] { return RefPtr<String>(); };
        // The engine's own verdict on the source file is taken first and becomes the expectation
        // for the screen. A DOC or DOCX that opens as something other than a word-processing
        // document counts as not readable.
        DocumentOpenResult engine = DocumentService::OpenFile(source.string(), request);
        const bool readable = engine.document && engine.document->GetWordDocument();
        // All files go through "f.docx" or "f.doc", each copy replacing the one before it. The
        // kind stays in the name because the browser chooses the editor by extension.
        const std::string name = "f." + cells[1];
        copyIn(source, name);
        const size_t alerts = m_harness.alerts().size();
        m_browser->editOrViewSheet(*entry(name));
        DocumentViewController* screen = editor();
        ASSERT_TRUE(screen);
        // Held apart from the screen, so the entry can still be asked whether it is loaded after a
        // failed screen has gone.
        RefPtr<SpreadSheetObject> held = screen->sheet;
        m_harness.advance(0.5);
        // Both halves are needed: the last alert in the list may be the "Load Failed" of an
        // earlier file, so a new one must also have been added.
        const bool failure
            = m_harness.alerts().size() > alerts && m_harness.alerts().back()->tag() == kLoadFailedAlertTag;
        EXPECT_EQ(held->isLoaded(), readable);
        EXPECT_EQ(failure, !readable);
        if (failure) {
            ++failed;
            m_harness.tapAlertButton(0);
            m_harness.advance(0.5);
            EXPECT_FALSE(held->isLoaded());
            EXPECT_EQ(editor(), nullptr);
        } else {
            ++opened;
            EXPECT_TRUE(screen->pageView());
            // Closed before the pop, so the document is let go before the same name is used for
            // the next file.
            screen->closeSheet();
            m_harness.advance(0.5);
        }
        m_navigation->popToRootViewControllerAnimated(false);
        m_harness.advance(0.1);
    }
    // The share is worked out only when something was tried, which avoids dividing by zero.
    std::printf("corpus word files through the factory: %d opened, %d \"Load Failed\" (%.1f%% opened)\n", opened,
        failed, opened + failed ? 100.0 * opened / (opened + failed) : 0.0);
    // A manifest that is absent or has no fitting line would run the loop without a single check,
    // and this turns that into a failure.
    EXPECT_GT(opened, 0);
}

// Save As from the save prompt in the browser's editor: a new folder,
// name and kind; the old file as it was, the editor closed and the entry
// opened again from the new file.
TEST_P(DocumentOpeningTest, SaveAsIntoAnotherKindReopensTheEntryFromTheNewFile)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // Set before the editor is made, which then reports that it supports Save As. The policy
    // belongs to the process, so it is reset at the end of the case.
    SetApplicationPolicyValue("enableSaveAs", 1);
    // The folder must exist before the form's folder chooser reads the list, or there would be no
    // "Work" to pick.
    fs::create_directories(m_documents + "/Work");
    const fs::path original = test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx";
    RefPtr<DocumentViewController> screen = openPlan(original);
    ASSERT_TRUE(screen) << "no editor on top";
    EXPECT_TRUE(screen->supportsSaveAs);
    m_harness.typeText("Hello ");
    // The Save button's prompt (Control+S is the screen's plain save).
    screen->doSaveWithPrompt();
    ASSERT_TRUE(m_harness.tapAlertButton(Key(u"Save As")));
    m_harness.advance(1);
    SaveAsViewController* form = screen->saveAsForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->filename(), u"Plan");
    // The chooser serves only to carry the value: the form reads the chosen kind from it, just as
    // it would after a tap on its row.
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    chooser->setValue(kFileTypeDOC);
    form->updateExportFormat(*chooser);
    form->chooseFolderViewController()->reload();
    ASSERT_TRUE(form->chooseFolderViewController()->pickPath(u"Work"));
    m_harness.advance(1);
    // The name field belongs to a table row, so the table is reloaded and the loop run once before
    // the field is asked for.
    form->tableView()->reloadData();
    m_harness.advance(0.1);
    ASSERT_TRUE(form->filenameTextField());
    form->filenameTextField()->setText(u"Plan 2");
    ASSERT_TRUE(form->navigationItem().rightBarButtonItem());
    // The type change closes the editor once, lets go of the loaded
    // document and opens the entry again from the browser level below it.
    const size_t depth = m_navigation->viewControllers().size();
    // The screen right below the editor. It must be the same object afterwards and the stack
    // equally deep, which shows that the new editor took the old one's place and was not pushed on
    // top of it.
    RefPtr<UIViewController> below = m_navigation->viewControllers()[depth - 2];
    // Keeps the old workbook alive, so its address can't be given to the new one and the later
    // comparison of the two pointers means something.
    auto oldWorkbook = screen->sheet->workbook;
    int typeChanges = 0;
    NotificationCenter::Default().AddObserver(this, String::Create(u"kRootViewControllerDocumentTypeChanged").get(),
        nullptr, [&typeChanges](const Notification&) { ++typeChanges; });
    form->navigationItem().rightBarButtonItem()->tap();
    m_harness.advance(2);
    // The observer's function writes to a local variable, so it has to be removed before the case
    // ends.
    NotificationCenter::Default().RemoveObserver(this);
    EXPECT_EQ(typeChanges, 1);
    EXPECT_EQ(m_navigation->viewControllers().size(), depth);
    EXPECT_EQ(m_navigation->viewControllers()[depth - 2].get(), below.get());
    EXPECT_TRUE(fs::is_regular_file(m_documents + "/Work/Plan 2.doc"));
    // The unsaved "Hello " went to the new file alone; the old one still has its original bytes.
    EXPECT_EQ(Bytes(m_documents + "/Plan.docx"), Bytes(original));
    ASSERT_TRUE(editor()) << (topController() ? typeid(*topController()).name() : "none") << " "
                          << m_navigation->viewControllers().size() << " outcome " << int(screen->lastSaveAsOutcome())
                          << " presented " << (m_navigation->presentedViewController() != nullptr);
    EXPECT_NE(editor(), screen.get());
    ASSERT_TRUE(editor()->sheet);
    EXPECT_EQ(editor()->sheet->filename->UTF8(), "/Documents/Work/Plan 2.doc");
    m_harness.advance(2);
    ASSERT_TRUE(editor()->sheet->isLoaded()) << editor()->sheet->lastFailure();
    Document1* reopened = editor()->sheet->workbook->GetWordDocument();
    ASSERT_TRUE(reopened);
    EXPECT_NE(editor()->sheet->workbook.get(), oldWorkbook.get());
    // More than the six glyphs that were typed, so the document's own text came along too. The
    // search text below then shows that the edit is in it.
    EXPECT_GT(reopened->GetGlyphLength(), 6u);
    EXPECT_NE(DocSearchResults::BuildSearchText(*reopened, nullptr)->UTF8().find("Hello "), std::string::npos);
    ResetApplicationConfigurationAndPolicy();
}

// The editor's PDF export through its own page view against the app's
// page printing (kelmo convert's) of the same document: the same pages,
// paper and text, read by poppler.
TEST_P(DocumentOpeningTest, TheEditorsPDFExportMatchesThePagePrinter)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // The command succeeds only when both tools are found, since the second lookup runs only after
    // the first has succeeded.
    if (std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler absent";
    // Sections of their own paper: portrait, landscape, portrait.
    const char* file = "generated/gen-docx-pydocx-sections.docx";
    RefPtr<DocumentViewController> screen = openPlan(test::CorpusRoot() / file);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->saveInPDFFormat(*String::Create(u"/Documents/Plan.pdf")));
    // Sends the page printer's output to a file. Bytes that come as a stream and bytes handed over
    // whole take the same path, and the state of the stream is the answer to whether a write has
    // failed.
    class FileOutput final : public PrintOutput {
    public:
        explicit FileOutput(const std::string& path) : out(path, std::ios::binary) { }
        bool WriteStream(std::span<const uint8_t> bytes) override
        {
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            return bool(out);
        }
        bool StreamFailed() const override { return !out; }
        void CommitStream() override { out.close(); }
        void WriteWhole(int64_t, std::span<const uint8_t> bytes) override { WriteStream(bytes); }
        void Notice(const std::string&) override { }
        std::ofstream out;
    };
    const std::string converted = m_scratch + "/converted.pdf";
    {
        // The block ends the output's life before the file is read, so whatever the stream still
        // buffers is on disk when the tools open it.
        FileOutput output(converted);
        PrintDocumentPages(*screen->sheet->workbook->GetWordDocument(), output, PageOutputKind::PDF, {});
    }
    // Gives the command's standard output, or an empty string when it could not be started.
    auto shell = [](const std::string& command) {
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                out.append(buffer, got);
            ::pclose(pipe);
        }
        return out;
    };
    // Joins the words with single spaces, so "a  b" and "a" over "b" both become "a b". The two
    // exports are compared by their text and its order, not by how the tool spaced it out.
    auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::string word, all;
        while (in >> word)
            all += (all.empty() ? "" : " ") + word;
        return all;
    };
    // The page count and every page's size.
    auto facts = [&](const std::string& path) {
        // With a page range the tool prints a size line for each page, which is needed because the
        // sections differ in paper. The page count is read from the text after the six characters
        // of "Pages:", and -1 stands for a file that could not be read.
        const std::string info = shell("pdfinfo -f 1 -l 1000 '" + path + "' 2>/dev/null");
        const size_t pages = info.find("Pages:");
        std::istringstream lines(info);
        std::string line, sizes;
        while (std::getline(lines, line))
            if (line.rfind("Page", 0) == 0 && line.find(" size:") != std::string::npos)
                sizes += line.substr(line.find(" size:")) + ";";
        return std::make_pair(pages == std::string::npos ? -1 : std::atoi(info.c_str() + pages + 6), sizes);
    };
    const std::string exported = m_documents + "/Plan.pdf";
    const auto ours = facts(exported);
    // Without this, two exports that both failed would agree on -1 and no sizes and pass the
    // comparison below.
    EXPECT_GT(ours.first, 0) << file;
    EXPECT_EQ(ours, facts(converted));
    // Compared page by page, so text that moved over a page break is caught even when the whole
    // reads the same.
    for (int page = 1; page <= ours.first; ++page) {
        const std::string range = " -f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
        EXPECT_EQ(words(shell("pdftotext" + range + "'" + exported + "' - 2>/dev/null")),
            words(shell("pdftotext" + range + "'" + converted + "' - 2>/dev/null")))
            << "page " << page;
    }
    // The shown view is back as it was: still the editor's pages.
    EXPECT_FALSE(screen->pageView()->isPrinting());
}

// The editor's print under "allowPrinting" 2 reaches the app delegate's
// secure route through the browser: the container's print app gets the
// document with its unsaved edit, the copy is gone afterwards and the
// document still has the edit to save.
TEST_P(DocumentOpeningTest, ThePrintCopyGoesToTheSecurePrintRoute)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    JSONValue document = ContainerPolicy::DefaultDocument();
    std::string why;
    ASSERT_TRUE(ContainerPolicy::SetKey(document, "allowPrinting=2", &why)) << why;
    ASSERT_TRUE(m_container->policy().write(document));
    ContainerError error;
    // The policy was written to disk, so the container is opened again to start under it. The
    // first one is released beforehand, as both use the same root.
    m_container.reset();
    m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
    ASSERT_TRUE(m_container) << error.message;
    ASSERT_TRUE(m_container->startBus(&error)) << error.message;
    // SetUp() pointed the file manager at the container that has just been closed, so it needs the
    // new root before the document is opened.
    OfficeFileManager::SetDefaultContainerRoot(m_container->root());
    // The container's policy and the app's are set separately. The editor's choice of route
    // follows the app's, while the container answers for its own side.
    SetApplicationPolicyValue("allowPrinting", 2);
    RefPtr<DocumentViewController> screen
        = openPlan(test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx");
    ASSERT_TRUE(screen);
    EXPECT_EQ(m_container->policy().allowPrinting(), 2);
    m_harness.typeText("Hello ");
    screen->printView(screen->printableObject());
    // The print app's stand-in keeps what it was sent (it answers on the
    // bus's thread): the document with the unsaved edit.
    // A job is whole once its ".json" line is there (the ".bin" beside it
    // is written first, through a temporary name of its own).
    std::vector<std::string> sent;
    bool whole = false;
    // At most 500 turns, each moving the harness by 0.01 s and sleeping for 10 ms, so about five
    // seconds. Both are needed: the advance runs the app's loop, and the sleep gives the bus's
    // thread real time to work.
    for (int turn = 0; turn < 500 && !whole; ++turn) {
        m_harness.advance(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // With an error code a folder that doesn't exist yet simply yields no entries, where the
        // other form would throw.
        std::error_code none;
        // Gathered anew on every turn, so a file seen twice is counted once. The folder is read to
        // its end even after the ".json" turns up, because the ".bin" may be listed after it.
        sent.clear();
        for (const auto& each : fs::directory_iterator(m_container->root().hostPath() + "/Outbox/print", none)) {
            if (each.path().extension() == ".json")
                whole = true;
            else if (each.path().extension() == ".bin")
                sent.push_back(each.path().string());
        }
    }
    ASSERT_EQ(sent.size(), 1u);
    int status = -1;
    FILE* pipe
        = ::popen(("/usr/bin/python3 -c 'import sys, docx; print(docx.Document(sys.argv[1]).paragraphs[0].text)' '"
                      + sent[0] + "' 2>/dev/null")
                      .c_str(),
            "r");
    std::string text;
    if (pipe) {
        char buffer[512];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, got);
        status = ::pclose(pipe);
    }
    // The text is compared only when the script has run to its end; without Python's docx module
    // the exit status is not 0, and the check of exactly one job stands alone.
    if (status == 0) {
        EXPECT_EQ(text.substr(0, 6), "Hello ");
    }
    // The copy is gone once the route has it.
    const std::string temporary = m_container->root().hostPath() + "/tmp";
    // A temporary folder that doesn't exist counts as empty and not as an error.
    std::error_code ignored;
    for (const auto& each : fs::directory_iterator(temporary, ignored))
        if (each.is_regular_file())
            ADD_FAILURE() << "left behind: " << each.path();
    EXPECT_TRUE(screen->IsDirty());
    ResetApplicationConfigurationAndPolicy();
}

// Runs every case of the fixture twice, once for each screen profile. The function gives the runs
// readable suffixes, and the test library accepts only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(Idioms, DocumentOpeningTest,
    ::testing::Values(UIScreenProfile::Tablet(), UIScreenProfile::Phone()),
    [](const ::testing::TestParamInfo<UIScreenProfile>& info) {
        return info.param.idiom == UIUserInterfaceIdiom::kPad ? std::string("Pad") : std::string("Phone");
    });

// ---- The screen's values, without a screen ----

TEST(DocumentViewControllerValues, PaperPresetsOfNewDocuments)
{
    const struct {
        int64_t setting;
        double width, height;
    } kCases[]
        = { { 0, 8.5, 11.0 }, { 1, 8.5, 14.0 }, { 2, 8.27, 11.69 }, { 3, 5.83, 8.27 }, { 7, 3, 4 }, { -1, 3, 4 } };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.setting);
        // Starts from 3 by 4 and landscape, values that no preset has. The settings 7 and -1 are
        // unknown and leave the size at 3 by 4, yet the paper still becomes portrait.
        Ref<PaperInfo> paper = PaperInfo::Create(nullptr);
        paper->SetWidth_(3);
        paper->SetHeight_(4);
        paper->SetPortrait_(false);
        DocumentViewController::SetPaperPropertiesFromSetting(*paper, each.setting);
        EXPECT_DOUBLE_EQ(paper->GetWidth(), each.width);
        EXPECT_DOUBLE_EQ(paper->GetHeight(), each.height);
        EXPECT_TRUE(paper->GetPortrait());
    }
    // The absent setting: Letter.
    Ref<PaperInfo> paper = PaperInfo::Create(nullptr);
    DocumentViewController::SetPaperPropertiesFromDefaultTemplate(*paper);
    EXPECT_DOUBLE_EQ(paper->GetWidth(), 8.5);
    EXPECT_DOUBLE_EQ(paper->GetHeight(), 11);
    // Not a word-processing document: left alone, no crash.
    DocumentViewController::SetPaperSizeForNewDocument(paper.get());
    DocumentViewController::SetPaperSizeForNewDocument(nullptr);
}

TEST(DocumentViewControllerValues, ZoomLabelTextAndPixelsPerLogicalUnit)
{
    // The percentage is cut off and not rounded, so 0.999 gives 99 and not 100. Not-a-number and
    // values too large for a whole number show 0%, since converting them would be undefined.
    EXPECT_EQ(DocumentViewController::ZoomLabelText(1.5), u"150%");
    EXPECT_EQ(DocumentViewController::ZoomLabelText(0.999), u"99%");
    EXPECT_EQ(DocumentViewController::ZoomLabelText(std::nan("")), u"0%");
    EXPECT_EQ(DocumentViewController::ZoomLabelText(1e300), u"0%");
    // Screen width over paper width, so 768 over 8.5 is about 90.4. A width that is zero,
    // negative, not a number or infinite gives 1, which keeps later divisions and layouts finite;
    // a very large but finite width is still divided.
    const struct {
        double screen, paper, pixels;
    } kCases[] = { { 768, 8.5, 768 / 8.5 }, { 768, 0, 1 }, { 768, -3, 1 }, { 768, 1e9, 768 / 1e9 },
        { 768, std::nan(""), 1 }, { 768, std::numeric_limits<double>::infinity(), 1 } };
    for (const auto& each : kCases)
        EXPECT_DOUBLE_EQ(DocumentViewController::PixelsPerLogicalUnitFor(each.screen, each.paper), each.pixels)
            << each.paper;
}

TEST(DocumentViewControllerValues, KeyboardHeights)
{
    const double nan = std::nan("");
    // Height is what remains between the keyboard's top edge and the bottom of the screen: 1024
    // less 980 gives the 44 of an external keyboard's bar, though the frame is 260 high. The 216
    // that counts as none on the pad is taken as it is on the phone, and the limit caps whatever
    // is left.
    const struct {
        const char* what;
        bool pad;
        GraphicsRect converted;
        double endY, screen, limit, height;
    } kCases[] = {
        { "pad 216 counts as none", true, { 0, 808, 768, 216 }, 808, 1024, 1024, 0 },
        { "phone 216 is 216", false, { 0, 451, 375, 216 }, 451, 667, 667, 216 },
        { "264 on the pad", true, { 0, 760, 768, 264 }, 760, 1024, 1024, 264 },
        { "352 on the pad", true, { 0, 672, 1024, 352 }, 672, 1024, 1024, 352 },
        { "external bar of 44", true, { 0, 980, 768, 216 + 44 }, 980, 1024, 1024, 44 },
        { "external bar of 44 on the phone", false, { 0, 623, 375, 216 }, 623, 667, 667, 44 },
        { "zero frame", false, { 0, 667, 375, 0 }, 667, 667, 667, 0 },
        { "negative height", false, { 0, 667, 375, -50 }, 667, 667, 667, 0 },
        { "not a number", false, { nan, nan, nan, nan }, nan, 667, 667, 0 },
        { "larger than the screen", false, { 0, 0, 375, 5000 }, 0, 667, 667, 667 },
    };
    for (const auto& each : kCases)
        EXPECT_DOUBLE_EQ(
            DocumentViewController::KeyboardHeightFor(each.pad, each.converted, each.endY, each.screen, each.limit),
            each.height)
            << each.what;
}

TEST(DocumentViewControllerValues, LayoutTable)
{
    EXPECT_EQ(DocumentViewController::GetIPadToolbarHeight(true), 44);
    EXPECT_EQ(DocumentViewController::GetIPadToolbarHeight(false), 0);
    EXPECT_EQ(DocumentViewController::GetRulerHeight(false), 40);
    EXPECT_EQ(DocumentViewController::GetRulerHeight(true), 0);
    EXPECT_EQ(DocumentViewController::GetRulerTopWhenVisible(true, 20), 18);
    EXPECT_EQ(DocumentViewController::GetRulerTopWhenVisible(false, 20), 20);
    // The hidden positions -50 and -40 put a ruler 40 high wholly above the top edge.
    EXPECT_EQ(DocumentViewController::GetRulerTopWhenHidden(true, 20, false), -50);
    EXPECT_EQ(DocumentViewController::GetRulerTopWhenHidden(false, 20, false), -40);
    EXPECT_EQ(DocumentViewController::GetRulerTopWhenHidden(false, 20, true), 0);
    // The sum is spelled out: the top inset of 20, the toolbar's 44 and the ruler's 40. With the
    // first argument false the inset and the toolbar drop out, which leaves the ruler's 40, and
    // hidden it is 10 in place of 30.
    EXPECT_EQ(DocumentViewController::GetRulerBottom(true, 20, true, false), 20 + 44 + 40);
    EXPECT_EQ(DocumentViewController::GetRulerBottom(true, 20, false, false), 30);
    EXPECT_EQ(DocumentViewController::GetRulerBottom(true, 20, false, true), 20);
    EXPECT_EQ(DocumentViewController::GetRulerBottom(false, 20, true, false), 40);
    EXPECT_EQ(DocumentViewController::GetRulerBottom(false, 20, false, false), 10);
}

} // namespace

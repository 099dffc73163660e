// The embedding interface driven as a host drives it: documents pushed
// into a host controller of the harness's window by path and by data, the
// options table, the adjusting operations, ForceSave, the end of a
// view-only session, blank files, watch requests, and the delegate's
// window on a second screen.

#include "EmbeddingSupport.h"

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/BlankOfficeFiles.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Shell/EngineDefaultsBootstrap.h"
#include "App/Classes/UI/SmallShell/SmallServices.h"
#include "App/OtherSources/KelmoAPI.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Container/WatchChannel.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "tests/CorpusSupport.h"
#include "Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace kelmo;
using namespace kelmo::test;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode, so line ends stay as they are. A file that cannot be opened
// gives an empty string and no failure, so a comparison of two results does not by itself prove
// that the file exists.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes a view, so the length travels with the bytes and a name with a NUL inside, as in the data
// push test, is not cut short on the way in.
Ref<String> Text(std::string_view utf8)
{
    return String::CreateFromUTF8Lossy(utf8);
}

// Builds a new dictionary for each call, so cases do not share options. Values go to Set() as they
// are given, including the null tint that the frames test passes.
Ref<Dictionary> Options(std::initializer_list<std::pair<const char16_t*, RefPtr<Object>>> entries)
{
    Ref<Dictionary> options = Dictionary::Create();
    for (const auto& [key, value] : entries)
        options->Set(key, value);
    return options;
}

RefPtr<Object> Str(const char16_t* text)
{
    return String::Create(text);
}

// Gives each test a new host and navigation controller over the one shared world. The container,
// the delegate and the static open sheet outlive a test, and so do files left in Documents, which
// is why the tests use different file names.
class KelmoAPITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        World();
        // The open sheet is static, so one left by an earlier test is cleared before the new host
        // appears.
        RootViewController::setOpenSheet(nullptr);
        m_stack = std::make_unique<HostStack>();
    }
    void TearDown() override
    {
        // Closing works through the host and navigation controller that m_stack owns, so it has to
        // come before the reset.
        closeAll();
        m_stack.reset();
    }
    UITestHarness& harness() { return World().harness; }
    RecordingHost& host() { return m_stack->host; }
    UINavigationController& navigation() { return m_stack->navigation; }
    // A blank word-processing file in Documents (the container path).
    std::string blank(const std::string& name)
    {
        // The interface takes paths as the container sees them, such as "/Documents/Options.docx".
        // Direct file access in the tests uses World().documents, the same folder as a path of the
        // machine.
        const std::string path = "/Documents/" + name;
        EXPECT_TRUE(KelmoAPI::CreateBlankOfficeFile(Text(path)));
        return path;
    }
    std::string copyIn(const fs::path& from, const std::string& name)
    {
        fs::copy_file(from, World().documents + "/" + name, fs::copy_options::overwrite_existing);
        // A copy can take over the permissions of its source. Without this line a read-only source
        // would leave a file that ForceSave could not write to.
        fs::permissions(World().documents + "/" + name, fs::perms::owner_read | fs::perms::owner_write);
        return "/Documents/" + name;
    }
    // Looks at what the host was last handed and not at the navigation stack, so it finds embedded
    // and pushed editors alike. The result is null when nothing was handed over or the controller
    // is no office editor, and the pointer is borrowed from the host.
    AbstractOfficeDocumentViewController* pushed()
    {
        return dynamic_cast<AbstractOfficeDocumentViewController*>(host().lastPushed.get());
    }
    // Every editor the host was handed closes (changes dropped).
    void closeAll()
    {
        if (AbstractOfficeDocumentViewController* editor = pushed()) {
            // An own reference keeps the editor alive through the close and the time after it,
            // whatever the callbacks let go of. The read-only flag is set before closeDocument(),
            // so that text typed by a test is dropped and not written.
            Ref<AbstractOfficeDocumentViewController> keep(*editor);
            editor->readOnly = true;
            editor->closeDocument();
            harness().advance(0.5);
        }
        // With this cleared, a second call skips the closing part. TearDown() relies on that after
        // tests that have already called closeAll() themselves.
        host().lastPushed = nullptr;
        navigation().popToRootViewControllerAnimated(false);
        harness().advance(0.2);
    }
    // Searches from the newest alert back, since the harness's list can also hold alerts that are
    // no longer visible. The result is null when none is showing.
    UIAlertView* visibleAlert()
    {
        for (auto it = harness().alerts().rbegin(); it != harness().alerts().rend(); ++it)
            if ((*it)->isVisible())
                return it->get();
        return nullptr;
    }
    std::unique_ptr<HostStack> m_stack;
};

} // namespace

// Sixteen threads asked for the delegate at once, before anything else:
// one delegate, one bootstrap; every later call answers the same one.
TEST_F(KelmoAPITest, ConcurrentFirstCallsMakeOneDelegateAndRunTheBootstrapOnce)
{
    // The slots start out null and the delegate is asserted to be non-null, so a thread that got
    // no answer fails the loop below as surely as one that got another delegate.
    ASSERT_EQ(World().firstAnswers.size(), 16u);
    ASSERT_TRUE(World().delegate);
    for (SpreadSheetAppDelegate* answer : World().firstAnswers)
        EXPECT_EQ(answer, World().delegate);
    // The count is read on both sides of a further call, so it covers the racing first calls as
    // well as a later one.
    EXPECT_EQ(KelmoAPI::appDelegateCreations(), 1u);
    EXPECT_EQ(KelmoAPI::appDelegate(), World().delegate);
    EXPECT_EQ(KelmoAPI::appDelegateCreations(), 1u);
    // The delegate is the program's, over the container it was given.
    EXPECT_EQ(SpreadSheetAppDelegate::shared(), World().delegate);
    EXPECT_EQ(&World().delegate->container(), World().container.get());
}

TEST_F(KelmoAPITest, OptionStoreConstantsAndVersion)
{
    // Each constant's text is its name.
    const std::pair<const char16_t*, const char16_t*> kConstants[] = {
        { kKelmoAPI_Yes, u"kKelmoAPI_Yes" },
        { kKelmoAPI_No, u"kKelmoAPI_No" },
        { kKelmoAPI_ReadOnly, u"kKelmoAPI_ReadOnly" },
        { kKelmoAPI_ViewOnly, u"kKelmoAPI_ViewOnly" },
        { kKelmoAPI_Play, u"kKelmoAPI_Play" },
        { kKelmoAPI_Presenters_Play, u"kKelmoAPI_Presenters_Play" },
        { kKelmoAPI_Local_Play, u"kKelmoAPI_Local_Play" },
        { kKelmoAPI_ViewOnlyFrame, u"kKelmoAPI_ViewOnlyFrame" },
        { kKelmoAPI_ToolbarTintColor, u"kKelmoAPI_ToolbarTintColor" },
    };
    // Both sides are pointers to char16_t. Wrapping them in string views compares the text, where
    // a bare comparison would only compare addresses.
    for (const auto& [constant, text] : kConstants)
        EXPECT_EQ(std::u16string_view(constant), std::u16string_view(text));

    EXPECT_EQ(KelmoAPI::GetOption(Text("absent")), nullptr);
    Ref<Number> seven = Number::CreateInteger(7);
    KelmoAPI::SetOption(Text("host.count"), seven);
    // Compares pointers: the store hands back the very object it was given, not an equal one.
    EXPECT_EQ(KelmoAPI::GetOption(Text("host.count")).get(), seven.get());
    // A second value under the same key replaces the first, even when it is of another kind, here
    // a string after a number.
    KelmoAPI::SetOption(Text("host.count"), String::Create(u"eight"));
    EXPECT_EQ(DynamicCast<String>(KelmoAPI::GetOption(Text("host.count")).get())->UTF8(), "eight");
    // A null value under a key of 10240 characters is accepted, and reading it back gives the same
    // answer as a key that was never set.
    KelmoAPI::SetOption(Text(std::string(10240, 'k')), nullptr);
    EXPECT_EQ(KelmoAPI::GetOption(Text(std::string(10240, 'k'))), nullptr);

    const std::string version = KelmoAPI::GetKelmoApiScmVersion();
    // The spaces on both sides are part of the check: "16.4" or "6.40" would not match.
    EXPECT_NE(version.find(" 6.4 "), std::string::npos) << version;
    EXPECT_NE(version.find("Kelmo Office"), std::string::npos) << version;
    EXPECT_NE(version.find("desktop"), std::string::npos) << version;

    Ref<Number> tracker = Number::CreateInteger(1);
    KelmoAPI::SetAnalyticsTracker(tracker.get());
    EXPECT_EQ(AnalyticsObject::GetAnalyticsObject(), tracker.get());
    KelmoAPI::SetAnalyticsTracker(nullptr);
    // The tracker has just been taken away, and events and page views must still be accepted.
    EXPECT_TRUE(AddAnalyticsEvent("editor", "open", "docx", 1));
    EXPECT_TRUE(AddAnalyticsPageView("host"));
}

// The options as the factory reads them, one push per case.
TEST_F(KelmoAPITest, OptionsTable)
{
    const std::string path = blank("Options.docx");
    const GraphicsRect frame { 40, 80, 600, 400 };
    // One row of the table: the options pushed, then the four editor flags expected from them. The
    // last flag, local, is compared with presentationEditorPreferLocalPlay.
    struct Case {
        const char* what;
        Ref<Dictionary> options;
        bool viewOnly, readOnly, play, local;
    };
    // Values count only when they are strings equal to the constants. Plain "yes" leaves readOnly
    // false where kKelmoAPI_Yes sets it, and a boolean true under the view-only key does nothing.
    // View-only also forces read-only: the second row asks for read-only No and still expects
    // true. For play, Yes gives the same flags as Presenters_Play, and only Local_Play sets the
    // local one.
    const Case kCases[] = {
        { "no options", Options({}), false, false, false, false },
        { "view-only, read-only No",
            Options({ { kKelmoAPI_ViewOnly, Str(kKelmoAPI_Yes) }, { kKelmoAPI_ReadOnly, Str(kKelmoAPI_No) } }), true,
            true, false, false },
        { "read-only yes (plain)", Options({ { kKelmoAPI_ReadOnly, Str(u"yes") } }), false, false, false, false },
        { "read-only Yes", Options({ { kKelmoAPI_ReadOnly, Str(kKelmoAPI_Yes) } }), false, true, false, false },
        { "play presenters", Options({ { kKelmoAPI_Play, Str(kKelmoAPI_Presenters_Play) } }), false, false, true,
            false },
        { "play local", Options({ { kKelmoAPI_Play, Str(kKelmoAPI_Local_Play) } }), false, false, true, true },
        { "play Yes", Options({ { kKelmoAPI_Play, Str(kKelmoAPI_Yes) } }), false, false, true, false },
        { "play No", Options({ { kKelmoAPI_Play, Str(kKelmoAPI_No) } }), false, false, false, false },
        { "frame and tint without view-only",
            Options({ { kKelmoAPI_ViewOnlyFrame, UIRectValue::Create(frame) },
                { kKelmoAPI_ToolbarTintColor, UIColorValue::Create({ 1, 0, 0, 1 }) } }),
            false, false, false, false },
        { "values of other kinds",
            Options({ { kKelmoAPI_ViewOnly, Number::CreateBoolean(true) }, { kKelmoAPI_ReadOnly, Array::Create() },
                { kKelmoAPI_Play, RefPtr<Object>(Null::Get()) } }),
            false, false, false, false },
        { "10 KB strings",
            Options({ { kKelmoAPI_ViewOnly, Text(std::string(10240, 'y')) },
                { kKelmoAPI_ReadOnly, Text(std::string(10240, 'y')) } }),
            false, false, false, false },
        { "unknown keys", Options({ { u"kKelmoAPI_Whatever", Str(kKelmoAPI_Yes) }, { u"", Str(kKelmoAPI_Yes) } }),
            false, false, false, false },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Closing the previous case's editor adds its own line to the log, so the log is emptied
        // before each push. The check that the first line is "pushController" depends on it.
        host().lines.clear();
        ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), host(), c.options.get()));
        AbstractOfficeDocumentViewController* editor = pushed();
        // The kind of editor follows from the file, here a .docx, and not from the options: even
        // the play rows get a document editor.
        ASSERT_TRUE(dynamic_cast<DocumentViewController*>(editor));
        EXPECT_EQ(editor->viewOnly, c.viewOnly);
        EXPECT_EQ(editor->readOnly, c.readOnly);
        EXPECT_EQ(editor->presentationEditorPlayRequested, c.play);
        EXPECT_EQ(editor->presentationEditorPreferLocalPlay, c.local);
        EXPECT_EQ(editor->rootViewController, &host());
        EXPECT_EQ(editor->appDelegate, World().delegate);
        EXPECT_EQ(World().delegate->hostSplitController(), &host());
        EXPECT_EQ(RootViewController::openSheet(), editor->sheet.get());
        EXPECT_EQ(editor->sheet->filename->UTF8(), path);
        EXPECT_EQ(editor->sheet->name->UTF8(), "Options.docx");
        // Embedded only for view-only; pushed on the host's stack otherwise.
        EXPECT_EQ(editor->parentViewController() == &host(), c.viewOnly);
        // Comparing two booleans checks both directions at once. A view-only editor must not be on
        // top of the stack, and any other editor must be.
        EXPECT_EQ(navigation().topViewController() == editor, !c.viewOnly);
        EXPECT_EQ(editor->title.empty(), c.viewOnly);
        if (!c.viewOnly) {
            // This also covers the row that passes a frame 600 wide without view-only: the frame
            // must not reach the editor, so the width stays 0.
            EXPECT_DOUBLE_EQ(editor->parentViewFrame.width, 0);
        }
        ASSERT_FALSE(host().lines.empty());
        EXPECT_EQ(host().lines.front(), "pushController");
        closeAll();
    }

    // A second push replaces the split controller with its host.
    HostStack other;
    // This overload takes read-only as a plain boolean in place of the options table.
    ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), other.host, true));
    EXPECT_EQ(World().delegate->hostSplitController(), other.host.get());
    auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(other.host->lastPushed.get());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->readOnly);
    // closeAll() only knows the host in m_stack, so the editor on this second host is closed by
    // hand while its stack still exists.
    editor->closeDocument();
    World().harness.advance(0.5);
}

// The headline's road headless: the editor loads on the host's stack,
// typing reaches the document, ForceSave writes it, the close is reported.
TEST_F(KelmoAPITest, PushTypeForceSaveAndClose)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::string path = copyIn(test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx", "Plan.docx");
    ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), host()));
    // Loading happens while the harness's clock runs. Before this step the host has been handed an
    // editor, but the loaded sheet and the "documentWasLoaded" line are checked only after it.
    harness().advance(1);
    auto* editor = dynamic_cast<DocumentViewController*>(navigation().topViewController());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->readOnly);
    ASSERT_TRUE(editor->sheet->isLoaded());
    EXPECT_EQ(host().lines, (std::vector<std::string> { "pushController", "documentWasLoaded" }));
    ASSERT_TRUE(editor->pageView());
    // Typed text goes to the first responder, so the page has to take that role before any key is
    // sent.
    editor->pageView()->becomeFirstResponder();
    Document1* document = editor->sheet->workbook->GetWordDocument();
    const uint32_t before = document->GetGlyphLength();
    harness().typeText("Hello ");
    // "Hello " is six characters with its trailing space, and each adds one glyph.
    EXPECT_EQ(document->GetGlyphLength(), before + 6);
    // Read after the typing and just before ForceSave, so a difference found below comes from the
    // save and not from the typing.
    const std::string original = Bytes(World().documents + "/Plan.docx");
    EXPECT_TRUE(KelmoAPI::ForceSave(*editor));
    harness().advance(0.5);
    EXPECT_NE(Bytes(World().documents + "/Plan.docx"), original);
    EXPECT_EQ(host().lines.back(), "documentWasSaved");
    // Changed bytes alone would not prove a good save. The file is opened again through the
    // engine, apart from the editor, and must hold the six new glyphs.
    DocumentService::OpenRequest request;
    DocumentOpenResult saved = DocumentService::OpenFile(World().documents + "/Plan.docx", request);
    ASSERT_TRUE(saved.document && saved.document->GetWordDocument());
    EXPECT_EQ(saved.document->GetWordDocument()->GetGlyphLength(), before + 6);

    // Not an editor: nothing saved.
    EXPECT_FALSE(KelmoAPI::ForceSave(host()));
    editor->closeDocument();
    harness().advance(1);
    EXPECT_EQ(host().lines.back(), "documentWasClosed");
    EXPECT_NE(navigation().topViewController(), editor);
    // The editor is already closed. Forgetting it here keeps TearDown() from closing it a second
    // time.
    host().lastPushed = nullptr;
}

// View only: embedded at the frame's size in the host's view, no Save,
// Close or title, read-only; the end of the session closes it and the file
// is as it was. Ending it again, or for a controller that is no view-only
// editor, is reported and changes nothing.
TEST_F(KelmoAPITest, ViewOnlySessionFillsTheFrameAndEndsWithTheFileUnchanged)
{
    // A one-page letter, typed and saved through the interface when the
    // goldens are made (the window check shows the same file).
    const fs::path letter = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Embedding" / "golden" / "view-only.docx";
    std::string path = "/Documents/View.docx";
    // With KELMO_UPDATE_GOLDEN set, the letter is typed and saved through the interface and then
    // stored beside the golden picture. Without it the stored letter is copied in, so ordinary
    // runs all start from the same bytes.
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        path = blank("View.docx");
        ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), host()));
        harness().advance(1);
        auto* writer = dynamic_cast<DocumentViewController*>(navigation().topViewController());
        ASSERT_TRUE(writer && writer->pageView());
        writer->pageView()->becomeFirstResponder();
        harness().typeText("Quarterly plan");
        harness().pressKey("Return");
        harness().typeText("Seen in the host's frame, read only.");
        ASSERT_TRUE(KelmoAPI::ForceSave(*writer));
        writer->closeDocument();
        harness().advance(1);
        // Forgets the closed writer, so that closeAll() will not try to close it again in
        // TearDown().
        host().lastPushed = nullptr;
        fs::create_directories(letter.parent_path());
        fs::copy_file(World().documents + "/View.docx", letter, fs::copy_options::overwrite_existing);
    } else {
        ASSERT_TRUE(fs::exists(letter)) << "no " << letter << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        copyIn(letter, "View.docx");
    }
    // Taken after either branch has put the file in place and before the session begins, so the
    // comparison at the end covers the whole session.
    const std::string original = Bytes(World().documents + "/View.docx");
    // The host's frame: a screen of its own at (40, 80) in its view.
    Ref<RecordingHost> frameHost = RecordingHost::Create();
    host().addChildViewController(*frameHost);
    host().view()->addSubview(*frameHost->view());
    // The outer host places this screen at (40, 80). The editor then fills it from (0, 0), so the
    // origin passed as an option is not added a second time; it is only remembered in
    // parentViewFrame, whose x stays 40.
    frameHost->view()->setFrame({ 40, 80, 600, 400 });
    host().view()->setBackgroundColor(GraphicsColor { 0.85, 0.9, 1, 1 });
    Ref<Dictionary> options = Options({ { kKelmoAPI_ViewOnly, Str(kKelmoAPI_Yes) },
        { kKelmoAPI_ViewOnlyFrame, UIRectValue::Create({ 40, 80, 600, 400 }) },
        { kKelmoAPI_ToolbarTintColor, UIColorValue::Create({ 0.1, 0.4, 0.8, 1 }) } });
    ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), *frameHost, options.get()));
    harness().advance(1);
    auto* editor = dynamic_cast<DocumentViewController*>(frameHost->lastPushed.get());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->parentViewController(), frameHost.get());
    EXPECT_EQ(editor->view()->superview(), frameHost->view());
    const GraphicsRect shown = editor->view()->frame();
    EXPECT_DOUBLE_EQ(shown.x, 0);
    EXPECT_DOUBLE_EQ(shown.y, 0);
    EXPECT_DOUBLE_EQ(shown.width, 600);
    EXPECT_DOUBLE_EQ(shown.height, 400);
    EXPECT_DOUBLE_EQ(editor->parentViewFrame.x, 40);
    EXPECT_DOUBLE_EQ(editor->parentViewFrame.width, 600);
    EXPECT_TRUE(editor->viewOnly);
    EXPECT_TRUE(editor->readOnly);
    EXPECT_FALSE(editor->showSaveButton());
    EXPECT_FALSE(editor->showCloseButton());
    EXPECT_TRUE(editor->title.empty());
    EXPECT_TRUE(editor->sheet->isLoaded());
    EXPECT_EQ(frameHost->lines, (std::vector<std::string> { "pushController", "documentWasLoaded" }));
    // What a person sees: the host's colour round the frame, the page in it.
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-embedding";
    fs::create_directories(out);
    RefPtr<GraphicsContext> image = harness().render(1);
    ASSERT_TRUE(image);
    // The picture is written before any comparison, so a failed run leaves something to look at.
    ASSERT_TRUE(image->WritePNG((out / "view-only.png").string()));
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Embedding" / "golden" / "view-only.png";
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(image->WritePNG(golden.string()));
    } else {
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden);
        // An image without width is treated as a missing golden, which gives a message on how to
        // make one and not a confusing list of differences.
        ASSERT_GT(expected.width, 0) << "no golden; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / "view-only-diff.png");
        // The strict count must be zero, so any difference it registers fails the test. The
        // comparison was given a path for a picture of the differences.
        EXPECT_EQ(counts.strict, 0) << "see " << (out / "view-only.png");
    }

    // Refused saves: nothing is written.
    EXPECT_FALSE(KelmoAPI::ForceSave(*editor));
    // A controller that is no editor: reported, nothing closes.
    testing::internal::CaptureStdout();
    // The refusal shows only in the printed message, since the call returns nothing. Standard
    // output is captured around this one call so that the text can be searched.
    KelmoAPI::viewOnlySessionHasEndedForViewController(*frameHost);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("API Violation: session was not a view only session"),
        std::string::npos);
    EXPECT_EQ(editor->parentViewController(), frameHost.get());

    // Ending the session detaches the editor from its host. This reference keeps it valid for the
    // checks that follow and for the second ending of the same session.
    Ref<AbstractOfficeDocumentViewController> keep(*editor);
    KelmoAPI::viewOnlySessionHasEndedForViewController(*editor);
    harness().advance(1);
    EXPECT_EQ(frameHost->lines.back(), "documentWasClosed");
    EXPECT_EQ(editor->parentViewController(), nullptr);
    // Either outcome is accepted: the editor has let go of its sheet, or it still has one that is
    // no longer loaded.
    EXPECT_FALSE(editor->sheet && editor->sheet->isLoaded());
    // Twice, for an editor already closed: no second report.
    const size_t lines = frameHost->lines.size();
    KelmoAPI::viewOnlySessionHasEndedForViewController(*editor);
    harness().advance(0.5);
    EXPECT_EQ(frameHost->lines.size(), lines);
    EXPECT_EQ(Bytes(World().documents + "/View.docx"), original);
    frameHost->lastPushed = nullptr;
    // The inner host sits inside the outer host's view and closeAll() does not know about it, so
    // it is taken apart here, view first and then controller.
    frameHost->view()->removeFromSuperview();
    frameHost->removeFromParentViewController();
}

// An editable editor's own read-only flag also refuses ForceSave.
TEST_F(KelmoAPITest, ForceSaveRefusesAReadOnlyEditor)
{
    const std::string path = blank("Locked.docx");
    const std::string before = Bytes(World().documents + "/Locked.docx");
    // The last argument opens the editor read-only without making it view-only, so the refusal
    // below comes from the read-only flag alone.
    ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), host(), true));
    harness().advance(1);
    AbstractOfficeDocumentViewController* editor = pushed();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->readOnly);
    EXPECT_FALSE(KelmoAPI::ForceSave(*editor));
    // Time passes before the bytes are compared, so a write put off to the run loop would be
    // noticed too.
    harness().advance(0.5);
    EXPECT_EQ(Bytes(World().documents + "/Locked.docx"), before);
}

// Frames a host may hand over for view only: whatever they are, the editor
// gets a finite frame inside the screen, and a tint that is no colour (or
// not a finite one) is ignored.
TEST_F(KelmoAPITest, HostileViewOnlyFramesAndTints)
{
    const std::string path = blank("Frames.docx");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const GraphicsRect screen = UIScreen::mainScreen().bounds();
    // Each row gives a frame and the size the editor's view must end up with. A negative size
    // becomes 0 by 0 and is not flipped into a positive one, NaN becomes 0 by 0, and a width of
    // 10^9 is cut to the screen's width while its valid height of 300 is kept.
    const struct {
        const char* what;
        GraphicsRect frame;
        double width, height;
    } kFrames[] = {
        { "empty", { 0, 0, 0, 0 }, 0, 0 },
        { "negative", { -10, -10, -600, -400 }, 0, 0 },
        { "NaN", { nan, nan, nan, nan }, 0, 0 },
        { "10^9 wide", { 0, 0, 1e9, 300 }, screen.width, 300 },
    };
    const RefPtr<Object> kTints[]
        = { String::Create(u"red"), UIColorValue::Create({ nan, 0, 0, 1 }), RefPtr<Object>(Null::Get()), nullptr };
    // Every frame is pushed with every tint, so a bad tint can neither change the size nor stop
    // the push. Each editor is closed before the next is made.
    for (const auto& each : kFrames) {
        for (const RefPtr<Object>& tint : kTints) {
            SCOPED_TRACE(each.what);
            Ref<Dictionary> options = Options({ { kKelmoAPI_ViewOnly, Str(kKelmoAPI_Yes) },
                { kKelmoAPI_ViewOnlyFrame, UIRectValue::Create(each.frame) }, { kKelmoAPI_ToolbarTintColor, tint } });
            ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), host(), options.get()));
            AbstractOfficeDocumentViewController* editor = pushed();
            ASSERT_TRUE(editor);
            // With the NaN frame this shows that the origin is replaced as well as the size.
            EXPECT_TRUE(std::isfinite(editor->parentViewFrame.x));
            EXPECT_DOUBLE_EQ(editor->view()->frame().width, each.width);
            EXPECT_DOUBLE_EQ(editor->view()->frame().height, each.height);
            closeAll();
        }
    }
    // A frame that is no rectangle counts as none.
    Ref<Dictionary> options
        = Options({ { kKelmoAPI_ViewOnly, Str(kKelmoAPI_Yes) }, { kKelmoAPI_ViewOnlyFrame, Str(u"{0,0,10,10}") } });
    ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), host(), options.get()));
    ASSERT_TRUE(pushed());
    // The text looks like a rectangle of 10 by 10 but is not parsed, so the width is 0. This
    // editor is left open for TearDown() to close.
    EXPECT_DOUBLE_EQ(pushed()->view()->frame().width, 0);
}

// Paths are container paths: what the container refuses, a folder and a
// FIFO give "Load Failed" in an editor of the path's kind; a path of no
// editable kind makes no editor and the push answers NO.
TEST_F(KelmoAPITest, RefusedPathsGiveLoadFailedAndPathsOfNoKindAnswerNo)
{
    fs::create_directories(World().documents + "/Folder.docx");
    // Opening a FIFO for reading normally blocks until a writer appears. The load therefore has to
    // refuse it without waiting, or the test would hang and not fail. The pipe is removed again
    // after the loop.
    ASSERT_EQ(::mkfifo((World().documents + "/Pipe.docx").c_str(), 0600), 0);
    // Each of these ends in .docx, so an editor can be chosen for it. "/Documents/../../x.docx"
    // goes up once to the root and once more beyond it, two entries do not start at the root, and
    // the others name a folder, a pipe and a file that does not exist.
    const char* kRefused[] = { "/../outside.docx", "../Documents/x.docx", "/Documents/../../x.docx",
        "/Documents/Folder.docx", "/Documents/Pipe.docx", "/Documents/Missing.docx", "relative/Plan.docx" };
    for (const char* path : kRefused) {
        SCOPED_TRACE(path);
        host().lines.clear();
        // The push succeeds even though the file cannot be read. Its answer says only that an
        // editor was made and handed over; the failure shows up later as an alert, while the clock
        // runs.
        ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), host()));
        harness().advance(1);
        UIAlertView* alert = visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), Bundle::LocalizedString(u"Load Failed", u"Quv_Localizable")->UTF8());
        EXPECT_EQ(alert->tag(), kLoadFailedAlertTag);
        harness().tapAlertButton(0);
        harness().advance(1);
        // The host hears of the close even though the document never loaded, so it can clean up in
        // one place.
        EXPECT_EQ(host().lines.back(), "documentWasClosed");
        // The editor closed itself after the alert, so it is only forgotten and popped here, not
        // closed again.
        host().lastPushed = nullptr;
        navigation().popToRootViewControllerAnimated(false);
        harness().advance(0.2);
    }
    fs::remove(World().documents + "/Pipe.docx");
    // No editor for these kinds: NO, nothing handed over.
    for (const char* path : { "/Documents", "/Documents/archive.zip", "/Documents/noextension", "" }) {
        SCOPED_TRACE(path);
        host().lines.clear();
        // These have no extension or one without an editor, and the last path is empty. The push
        // must refuse before it calls the host, which the empty log confirms.
        EXPECT_FALSE(KelmoAPI::pushDocumentAtPath(Text(path), host()));
        EXPECT_TRUE(host().lines.empty());
    }
    // A controller that takes no editors: NO.
    Ref<BaseViewController> plain = BaseViewController::Create();
    // This file does not exist either, yet the missing file above was answered with true. The
    // refusal therefore comes from the controller, which is not an editor host.
    EXPECT_FALSE(KelmoAPI::pushDocumentAtPath(Text("/Documents/x.docx"), plain));
}

// Data pushes: the editor saves into the host's data; bytes of no reader,
// none at all, or of another kind than their identifier give "Load Failed";
// an unknown identifier makes no editor. Names with "/" or NUL are names.
TEST_F(KelmoAPITest, DataPushesSaveIntoTheDataAndHostileDataFailsToLoad)
{
    RefPtr<MutableData> blankDocx
        = KelmoAPI::CreateBlankOfficeFileFromUTI(Text("org.openxmlformats.wordprocessingml.document"));
    ASSERT_TRUE(blankDocx);
    Ref<MutableData> data = MutableData::Create(blankDocx->Span());
    // The name is built with an explicit length of 10: "a", "/", "b", a NUL and then "c.docx".
    // Without the length, the string would end at the NUL as "a/b".
    KelmoAPI::pushDocumentData(
        data, Text(std::string("a/b\0c.docx", 10)), Text("org.openxmlformats.wordprocessingml.document"), host());
    harness().advance(1);
    auto* editor = dynamic_cast<DocumentViewController*>(navigation().topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->sheet->isLoaded());
    EXPECT_EQ(editor->title, std::string("a/b\0c.docx", 10));
    // The sheet holds the host's own data object, which is how a later save reaches the host
    // without a file.
    EXPECT_EQ(editor->sheet->dataRef.get(), data.get());
    ASSERT_TRUE(editor->pageView());
    editor->pageView()->becomeFirstResponder();
    const uint32_t loaded = editor->sheet->workbook->GetWordDocument()->GetGlyphLength();
    harness().typeText("Data");
    // Copied out before the save, because saving writes into this same object and nothing would be
    // left to compare with.
    const std::string before(reinterpret_cast<const char*>(data->Bytes()), data->Length());
    EXPECT_TRUE(KelmoAPI::ForceSave(*editor));
    harness().advance(0.5);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(data->Bytes()), data->Length()), before);
    DocumentService::OpenRequest request;
    DocumentOpenResult saved = DocumentService::OpenData(Data::Create(data->Span()), request);
    ASSERT_TRUE(saved.document && saved.document->GetWordDocument());
    // "Data" adds four glyphs to the number counted after loading.
    EXPECT_EQ(saved.document->GetWordDocument()->GetGlyphLength(), loaded + 4);
    // Nothing of the name reached the container.
    EXPECT_FALSE(fs::exists(World().documents + "/a"));
    closeAll();

    RefPtr<MutableData> workbook
        = KelmoAPI::CreateBlankOfficeFileFromUTI(Text("org.openxmlformats.spreadsheetml.sheet"));
    ASSERT_TRUE(workbook);
    // 100 shifted left by 20 is 104,857,600 bytes, all of them zero.
    std::vector<uint8_t> huge(100u << 20, 0);
    // The last row is a valid workbook under a word-processing identifier. It must fail to load
    // and not open as what it really is, so the identifier and the content have to agree.
    const struct {
        const char* what;
        Ref<MutableData> bytes;
        const char* identifier;
    } kHostile[] = {
        { "0 bytes", MutableData::Create(), "org.openxmlformats.wordprocessingml.document" },
        { "100 MB of zeros", MutableData::Create(std::span<const uint8_t>(huge)), "com.microsoft.word.doc" },
        { "a workbook said to be a document", MutableData::Create(workbook->Span()),
            "org.openxmlformats.wordprocessingml.document" },
    };
    for (const auto& each : kHostile) {
        SCOPED_TRACE(each.what);
        KelmoAPI::pushDocumentData(each.bytes, Text("x"), Text(each.identifier), host(), false);
        harness().advance(1);
        UIAlertView* alert = visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag(), kLoadFailedAlertTag);
        harness().tapAlertButton(0);
        harness().advance(1);
        host().lastPushed = nullptr;
        navigation().popToRootViewControllerAnimated(false);
        harness().advance(0.2);
    }
    host().lines.clear();
    // The call returns nothing, so the empty log is what shows the refusal. The data is the
    // document that loaded earlier in this test, which leaves the identifier as the only cause.
    KelmoAPI::pushDocumentData(data, Text("x"), Text("public.unknown"), host());
    EXPECT_TRUE(host().lines.empty());
}

// The adjusting operations reach the editor; the last three only as the top
// of the given controller's navigation controller.
TEST_F(KelmoAPITest, AdjustingOperationsReachTheEditor)
{
    const std::string path = blank("Adjust.xlsx");
    ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), host()));
    harness().advance(1);
    auto* editor = dynamic_cast<WorkSheetEditorViewController*>(navigation().topViewController());
    ASSERT_TRUE(editor);
    // The editor is passed directly, and so it is for each call down to SetUseAirPrinting. Each
    // value is read back from the editor's own field.
    KelmoAPI::SetTitle("Budget", *editor);
    EXPECT_EQ(editor->title, "Budget");
    KelmoAPI::ShowSaveButton(false, *editor);
    EXPECT_FALSE(editor->showSaveButtonField);
    KelmoAPI::ShowSaveAsOptionWhenClose(true, *editor);
    EXPECT_TRUE(editor->showSaveAsOption);
    KelmoAPI::SetSupportsSaveAs(false, *editor);
    EXPECT_FALSE(editor->supportsSaveAs);
    KelmoAPI::SetSupportsAutoSave(false, *editor);
    EXPECT_FALSE(editor->supportsAutoSave);
    KelmoAPI::SetAutoSaveInterval(12.5, *editor);
    EXPECT_DOUBLE_EQ(editor->timeIntervalBetweenAutosaves, 12.5);
    KelmoAPI::SetUseAirPrinting(false, *editor);
    EXPECT_FALSE(editor->useAirPrinting);
    // Sent to the host, whose navigation controller has the editor on top.
    int made = 0;
    // What is set is a factory, not a class. Running it through the editor raises the counter to
    // 1, which shows that the editor holds this very factory.
    KelmoAPI::SetImagePickerClass(
        [&made]() -> RefPtr<UIViewController> {
            ++made;
            return BaseViewController::Create();
        },
        host());
    ASSERT_TRUE(editor->imagePickerClass);
    editor->imagePickerClass();
    EXPECT_EQ(made, 1);
    KelmoAPI::SetToolbarTintColor({ 0, 0.5, 0, 1 }, host());
    KelmoAPI::SetToolbarButtonsTintColor({ 0.5, 0, 0, 1 }, host());
    // Another screen on top: the three go nowhere.
    navigation().pushViewController(*BaseViewController::Create(), false);
    harness().advance(0.5);
    // Cleared first, so that a factory which did reach the editor would be visible. The one passed
    // next returns null when run but is not itself empty.
    editor->imagePickerClass = nullptr;
    KelmoAPI::SetImagePickerClass([]() -> RefPtr<UIViewController> { return nullptr; }, host());
    EXPECT_FALSE(editor->imagePickerClass);
    // The editor-addressed ones ignore a controller that is no editor.
    KelmoAPI::SetTitle("Other", host());
    EXPECT_EQ(host().title, "");
    // The editor keeps its title too: the call does not search for an editor near the controller
    // it was given.
    EXPECT_EQ(editor->title, "Budget");
    // Takes the extra screen off, so the editor is on top again before TearDown() closes it.
    navigation().popViewControllerAnimated(false);
    harness().advance(0.5);
}

// Blank files of each extension in both cases, read back by the engine:
// an empty document, one sheet named by "SHEET_X" with 1, an empty
// presentation. Other extensions and refused paths write nothing.
TEST_F(KelmoAPITest, BlankFilesByExtensionAndByTypeIdentifier)
{
    const std::string sheetName = FirstSheetName()->UTF8();
    // The name is made from a template, so the placeholder "{0}" must be gone and the digit 1 must
    // be in the text.
    EXPECT_EQ(sheetName.find("{0}"), std::string::npos);
    EXPECT_NE(sheetName.find('1'), std::string::npos);
    const struct {
        const char* extension;
        DocumentKind kind;
    } kKinds[] = {
        { "docx", DocumentKind::WordProcessing },
        { "doc", DocumentKind::WordProcessing },
        { "xlsx", DocumentKind::Workbook },
        { "xls", DocumentKind::Workbook },
        { "pptx", DocumentKind::Presentation },
        { "ppt", DocumentKind::Presentation },
    };
    // Shared by the file and the identifier checks. An ASSERT inside it leaves only this lambda,
    // so one bad result does not stop the other kinds from being checked.
    auto check = [&sheetName](const DocumentOpenResult& opened, DocumentKind kind) {
        ASSERT_TRUE(opened.document);
        EXPECT_EQ(opened.document->GetKind(), kind);
        if (kind == DocumentKind::Workbook) {
            Workbook* workbook = opened.document->GetWorkbook();
            ASSERT_EQ(workbook->GetWorksheetCount(), 1u);
            EXPECT_EQ(workbook->FindWorksheetByIndex(0)->GetName()->UTF8(), sheetName);
        } else if (kind == DocumentKind::WordProcessing) {
            EXPECT_TRUE(opened.document->GetWordDocument()->IsEmpty());
        }
    };
    for (const auto& each : kKinds) {
        for (bool upper : { false, true }) {
            std::string extension = each.extension;
            if (upper)
                for (char& c : extension)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
            SCOPED_TRACE(extension);
            // The prefix differs as well as the case, "Blank-l.docx" against "Blank-U.DOCX", so
            // the two names stay apart on a file system that ignores case.
            const std::string name = std::string("Blank-") + (upper ? "U" : "l") + "." + extension;
            EXPECT_TRUE(KelmoAPI::sheetForExt(Text(extension))->workbook);
            ASSERT_TRUE(KelmoAPI::CreateBlankOfficeFile(Text("/Documents/" + name)));
            DocumentService::OpenRequest request;
            check(DocumentService::OpenFile(World().documents + "/" + name, request), each.kind);
        }
    }
    // The third path ends in a dot, so its extension is empty and the "docx" before it does not
    // count. The fourth leads above the container's root, and the last shows that a missing folder
    // is not created on the way.
    for (const char* path : { "/Documents/Blank.txt", "/Documents/Blank", "/Documents/Blank.docx.", "/../Blank.docx",
             "/Documents/NoSuchFolder/Blank.docx" }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(KelmoAPI::CreateBlankOfficeFile(Text(path)));
    }
    EXPECT_FALSE(fs::exists(World().documents + "/Blank.txt"));
    Ref<SpreadSheetObject> none = KelmoAPI::sheetForExt(Text("foo"));
    // An unknown extension still gives an object marked as a new file. Callers have to look at its
    // workbook, not at the object, to learn whether anything was made.
    EXPECT_FALSE(none->workbook);
    EXPECT_TRUE(none->isNewFile);

    // Case does not matter in an identifier, and the spreadsheet type is accepted with either
    // ending, "sheet" or "spreadsheet".
    const struct {
        const char* identifier;
        DocumentKind kind;
    } kIdentifiers[] = {
        { "com.microsoft.excel.xls", DocumentKind::Workbook },
        { "org.openxmlformats.spreadsheetml.spreadsheet", DocumentKind::Workbook },
        { "ORG.OPENXMLFORMATS.SPREADSHEETML.SHEET", DocumentKind::Workbook },
        { "Com.Microsoft.Word.Doc", DocumentKind::WordProcessing },
        { "org.openxmlformats.wordprocessingml.document", DocumentKind::WordProcessing },
        { "com.microsoft.powerpoint.PPT", DocumentKind::Presentation },
        { "org.openxmlformats.presentationml.presentation", DocumentKind::Presentation },
    };
    for (const auto& each : kIdentifiers) {
        SCOPED_TRACE(each.identifier);
        RefPtr<MutableData> bytes = KelmoAPI::CreateBlankOfficeFileFromUTI(Text(each.identifier));
        ASSERT_TRUE(bytes);
        ASSERT_GT(bytes->Length(), 0u);
        DocumentService::OpenRequest request;
        check(DocumentService::OpenData(Data::Create(bytes->Span()), request), each.kind);
    }
    // "org.openxmlformats" is only the beginning of accepted identifiers, so a matching prefix is
    // not enough.
    for (const char* identifier : { "public.plain-text", "com.adobe.pdf", "", "org.openxmlformats" })
        EXPECT_EQ(KelmoAPI::CreateBlankOfficeFileFromUTI(Text(identifier)), nullptr) << identifier;
}

// Watch requests: posted once per new message number, with the class as
// sender and the whole dictionary as user information.
TEST_F(KelmoAPITest, WatchRequestsArePostedOncePerMessageNumber)
{
    // The last message number is kept between calls and would outlast a test. The reset is what
    // makes 0 count as already seen in the third row.
    KelmoAPI::resetWatchStateForTesting();
    std::vector<RefPtr<Dictionary>> heard;
    std::vector<const Object*> senders;
    int observer = 0;
    NotificationCenter::Default().AddObserver(&observer, String::Create(WatchChannel::kRequestNotice).get(), nullptr,
        [&heard, &senders](const Notification& notification) {
            heard.push_back(notification.UserInfo());
            senders.push_back(notification.Sender());
        });
    // Builds one request. A null salt leaves the message number out and false leaves the request
    // out, while "extra" is always added to show that keys the interface does not need are passed
    // on.
    auto request = [](RefPtr<Object> salt, bool withRequest = true) {
        Ref<Dictionary> dictionary = Dictionary::Create();
        if (withRequest)
            dictionary->Set(WatchChannel::kRequestKey, String::Create(WatchChannel::kNextSlide));
        if (salt)
            dictionary->Set(WatchChannel::kSaltKey, salt);
        dictionary->Set(u"extra", String::Create(u"kept"));
        return dictionary;
    };
    // The order of the rows matters, because each is judged against the last number accepted.
    // After 5 is posted, both 5 and 5.0 count as repeats, and 5.5, NaN and 1e300 are refused as no
    // whole number in range. Then 2^63 - 1 is posted, and so is -3 after it: a number has to be
    // different, not larger. The text "6" counts as the number 6, so its repeat is refused.
    const struct {
        const char* what;
        Ref<Dictionary> dictionary;
        bool posted;
    } kCases[] = {
        { "no message number", request(nullptr), false },
        { "no request", request(Number::CreateInteger(4), false), false },
        { "the initial number", request(Number::CreateInteger(0)), false },
        { "a new number", request(Number::CreateInteger(5)), true },
        { "the same number", request(Number::CreateInteger(5)), false },
        { "the same number as a double", request(Number::CreateDouble(5.0)), false },
        { "a fraction", request(Number::CreateDouble(5.5)), false },
        { "NaN", request(Number::CreateDouble(std::numeric_limits<double>::quiet_NaN())), false },
        { "1e300", request(Number::CreateDouble(1e300)), false },
        { "text that is no number", request(String::Create(u"five")), false },
        { "an array", request(Array::Create()), false },
        { "null", request(RefPtr<Object>(Null::Get())), false },
        { "2^63 - 1", request(Number::CreateInteger(std::numeric_limits<int64_t>::max())), true },
        { "negative", request(Number::CreateInteger(-3)), true },
        { "text of a number", request(String::Create(u"6")), true },
        { "the same again as text", request(String::Create(u"6")), false },
    };
    size_t expected = 0;
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(KelmoAPI::handleKelmoWearableRequestWithDictionary(each.dictionary.get(), nullptr), each.posted);
        expected += each.posted ? 1 : 0;
        // The list must grow by one for a posted row and stay as it is for the others. Being an
        // assertion, it also guarantees that heard.back() below belongs to this row.
        ASSERT_EQ(heard.size(), expected);
        if (each.posted) {
            ASSERT_TRUE(heard.back());
            // Equal counts together with a lookup of each entry show that nothing was added or
            // lost. The values are compared by address, so they must be the same objects.
            EXPECT_EQ(heard.back()->Count(), each.dictionary->Count());
            for (const auto& [key, value] : each.dictionary->Entries())
                EXPECT_EQ(heard.back()->Find(key), value.get());
            EXPECT_EQ(senders.back(), &KelmoAPI::classObject());
        }
    }
    EXPECT_FALSE(KelmoAPI::handleKelmoWearableRequestWithDictionary(nullptr, nullptr));
    // The callback writes to local vectors, so it has to be removed before they go out of scope; a
    // later notice would otherwise write to dead objects.
    NotificationCenter::Default().RemoveObserver(&observer);
}

// A thousand pushes, each closed before it loads: each editor goes with its
// close.
TEST_F(KelmoAPITest, AThousandPushesReleaseEachEditor)
{
    const std::string path = blank("Many.docx");
    for (int round = 0; round < 1000; ++round) {
        ASSERT_TRUE(KelmoAPI::pushDocumentAtPath(Text(path), host(), true));
        // The test takes its own reference and then clears the host's. From there on a count of 1
        // means that nothing else holds the editor.
        RefPtr<UIViewController> editor = host().lastPushed;
        ASSERT_TRUE(editor);
        host().lastPushed = nullptr;
        // No time passes between the push and this close, so the close arrives while the load is
        // still to come.
        static_cast<AbstractOfficeDocumentViewController*>(editor.get())->closeDocument();
        // Allows up to ten steps of 0.1 for the remaining references to go, and stops as soon as
        // only the test's own is left.
        for (int step = 0; step < 10 && editor->RefCount() > 1; ++step)
            harness().advance(0.1);
        ASSERT_EQ(editor->RefCount(), 1u) << "round " << round;
    }
}

// The delegate's window on the second screen.
TEST_F(KelmoAPITest, ExternalWindowFollowsTheSecondScreen)
{
    SpreadSheetAppDelegate& delegate = *World().delegate;
    // The delegate is shared by all the tests, so a window left by an earlier one is dropped
    // before the starting state is checked.
    delegate.setExternalWindow(nullptr);
    ASSERT_EQ(UIScreen::screens().size(), 1u);
    EXPECT_EQ(delegate.externalWindow(), nullptr);
    // A mode change with no window changes nothing.
    NotificationCenter::Default().Post(UIScreenModeDidChangeNotification(), &UIScreen::mainScreen());
    EXPECT_EQ(delegate.externalWindow(), nullptr);

    // The screen starts at 1024 by 768 and offers 1280 by 720 as a further mode. The first size is
    // mode 0, so the switch to mode 1 below selects 1280 by 720.
    RefPtr<UIScreen> second = harness().connectScreen({ 1024, 768 }, { { { 1280, 720 } } });
    ASSERT_TRUE(second);
    harness().advance(0.1);
    UIWindow* window = delegate.externalWindow();
    ASSERT_TRUE(window);
    // Asking again gives the same window; a request makes one only when there is none.
    EXPECT_EQ(delegate.externalWindow(), window);
    EXPECT_EQ(&window->screen(), second.get());
    EXPECT_TRUE(window->isShownOnScreen());
    EXPECT_DOUBLE_EQ(window->frame().width, 1024);
    UIView* black = window->viewWithTag(SpreadSheetAppDelegate::kExternalBlackViewTag);
    ASSERT_TRUE(black);
    RefPtr<GraphicsContext> shown = harness().renderScreen(*second);
    ASSERT_TRUE(shown);
    // Each pixel of the second screen is checked, so the black view has to cover it fully, edges
    // included.
    for (const GraphicsPixel& pixel : shown->GetPixels())
        ASSERT_TRUE(pixel.red == 0 && pixel.green == 0 && pixel.blue == 0);

    // The device's own screen turning leaves the window as it is.
    NotificationCenter::Default().Post(UIScreenModeDidChangeNotification(), &UIScreen::mainScreen());
    // The notice named the main screen as its sender, so the delegate has to look at which screen
    // changed and not react to every mode change.
    EXPECT_DOUBLE_EQ(window->frame().width, 1024);
    // The second screen's mode change resizes it and its black view.
    ASSERT_TRUE(harness().setScreenMode(*second, 1));
    harness().advance(0.1);
    EXPECT_DOUBLE_EQ(window->frame().width, 1280);
    EXPECT_DOUBLE_EQ(window->frame().height, 720);
    // The pointer was taken before the change, so this shows that the existing black view is
    // resized along with its window.
    EXPECT_DOUBLE_EQ(black->frame().width, 1280);

    // Disconnected: hidden and dropped; the next request after a
    // reconnection makes a new one.
    Ref<UIWindow> old = *window;
    // The reference taken just above keeps the old window alive after the delegate lets go of it,
    // so its state can still be read.
    ASSERT_TRUE(harness().disconnectScreen(*second));
    harness().advance(0.1);
    EXPECT_FALSE(old->isShownOnScreen());
    EXPECT_EQ(delegate.externalWindow(), nullptr);
    RefPtr<UIScreen> again = harness().connectScreen({ 800, 600 });
    harness().advance(0.1);
    UIWindow* renewed = delegate.externalWindow();
    ASSERT_TRUE(renewed);
    // The old window still exists, so its address cannot have been used again, and different
    // pointers do mean a new window.
    EXPECT_NE(renewed, old.get());
    EXPECT_DOUBLE_EQ(renewed->frame().width, 800);
    harness().disconnectScreen(*again);
    harness().advance(0.1);
    EXPECT_EQ(delegate.externalWindow(), nullptr);
}

TEST_F(KelmoAPITest, ExternalWindowUnderHostileScreens)
{
    SpreadSheetAppDelegate& delegate = *World().delegate;
    // A hundred connections and disconnections within a second.
    for (int round = 0; round < 100; ++round) {
        RefPtr<UIScreen> screen = harness().connectScreen({ 640, 480 });
        ASSERT_TRUE(screen);
        // Only every other round asks for the window, so disconnecting is tried both with a window
        // in place and with none ever requested.
        if (round % 2 == 0) {
            EXPECT_TRUE(delegate.externalWindow());
        }
        harness().disconnectScreen(*screen);
        // A hundred rounds of 0.005 take half a second of the harness's time.
        harness().advance(0.005);
    }
    harness().advance(0.1);
    EXPECT_EQ(delegate.externalWindow(), nullptr);
    // The smallest and largest screens.
    for (GraphicsSize size : { GraphicsSize { 1, 1 }, GraphicsSize { 16384, 16384 } }) {
        RefPtr<UIScreen> screen = harness().connectScreen(size);
        ASSERT_TRUE(screen);
        harness().advance(0.1);
        UIWindow* window = delegate.externalWindow();
        ASSERT_TRUE(window);
        // Both extremes are taken as they are: the window is as wide as the screen, whether that
        // is 1 or 16384.
        EXPECT_DOUBLE_EQ(window->frame().width, size.width);
        harness().disconnectScreen(*screen);
        harness().advance(0.1);
        EXPECT_EQ(delegate.externalWindow(), nullptr);
    }
    // The offered connection handler: the widest mode, the first of equal
    // widths, and the window sized as the screen was before the change.
    RefPtr<UIScreen> screen
        = harness().connectScreen({ 800, 600 }, { { { 1920, 1080 } }, { { 1920, 1200 } }, { { 1024, 768 } } });
    ASSERT_TRUE(screen);
    // The handler is called by hand with a notification built here, and the connected screen goes
    // in as its sender.
    delegate.handleScreenConnectNotification(
        *Notification::Create(String::Create(UIScreenDidConnectNotification().View()), screen, nullptr));
    // Among widths 800, 1920, 1920 and 1024 the first 1920 wins. Only the height tells the two
    // candidates apart, so 1080 shows that the later mode of 1200 did not replace it. The window
    // keeps the earlier width of 800.
    EXPECT_DOUBLE_EQ(screen->currentMode().size.width, 1920);
    EXPECT_DOUBLE_EQ(screen->currentMode().size.height, 1080);
    ASSERT_TRUE(delegate.externalWindow());
    EXPECT_DOUBLE_EQ(delegate.externalWindow()->frame().width, 800);
    harness().disconnectScreen(*screen);
    harness().advance(0.1);
    EXPECT_EQ(delegate.externalWindow(), nullptr);
}

// A presentation pushed to play: the editor starts in its play state, the
// local one only for kKelmoAPI_Local_Play.
TEST_F(KelmoAPITest, PlayOptionsStartThePresentationEditorInItsPlayState)
{
    const std::string path = blank("Deck.pptx");
    // State 2 is the local play, 1 the play for Presenters_Play and for a plain Yes, and 0 no play
    // at all. The same deck is pushed for each value, so only the option can make the difference.
    const struct {
        const char16_t* value;
        int32_t state;
    } kPlays[]
        = { { kKelmoAPI_Local_Play, 2 }, { kKelmoAPI_Presenters_Play, 1 }, { kKelmoAPI_Yes, 1 }, { kKelmoAPI_No, 0 } };
    for (const auto& each : kPlays) {
        SCOPED_TRACE(String::Create(each.value)->UTF8());
        ASSERT_TRUE(
            KelmoAPI::pushDocumentAtPath(Text(path), host(), Options({ { kKelmoAPI_Play, Str(each.value) } }).get()));
        harness().advance(1);
        auto* deck = dynamic_cast<PresentationViewController*>(navigation().topViewController());
        ASSERT_TRUE(deck);
        EXPECT_EQ(deck->_playState, each.state);
        // The preference for local play goes with state 2 alone; a plain Yes starts playing
        // without it.
        EXPECT_EQ(deck->presentationEditorPreferLocalPlay, each.state == 2);
        // Closes the editor within the loop, so the top of the stack in the next round is the
        // newly pushed one.
        closeAll();
    }
}

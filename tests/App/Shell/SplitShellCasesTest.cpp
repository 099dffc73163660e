// The split container's and the panes' cases, on controllers that record
// what they are told: the detail replaced and wrapped, the layout in each
// orientation and at master width 0, the rotation callbacks in their
// order to exactly the children there are, the autorotation answers, the
// button policy and its toolbar, the editor options, and orders of events
// a person can make (a rotation or a second Close while an editor closes,
// a close report for another entry, full screen asked twice).

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Shell/CustomSplitViewController.h"
#include "App/Classes/UI/Shell/DetailViewController2.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// One list for all recorders, which is what makes the order between different controllers visible.
// It lives as long as the process, so a test clears it right before the calls it wants to measure.
std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

class Recorder final : public BaseViewController, public UIRotationCallbacks {
public:
    // The constructor is private, so a recorder can only be made on the heap, with adoptRef taking
    // over the reference it is born with.
    static Ref<Recorder> Create(std::string name) { return adoptRef(new Recorder(std::move(name))); }
    void willRotateToInterfaceOrientation(int, double) override { note("willRotate"); }
    void willAnimateRotationToInterfaceOrientation(int, double) override { note("willAnimate"); }
    void didRotateFromInterfaceOrientation(int) override { note("didRotate"); }
    void willAnimateFirstHalfOfRotationToInterfaceOrientation(int, double) override { note("willFirstHalf"); }
    void didAnimateFirstHalfOfRotationToInterfaceOrientation(int) override { note("didFirstHalf"); }
    void willAnimateSecondHalfOfRotationFromInterfaceOrientation(int, double) override { note("willSecondHalf"); }
    // Answers without leaving a note. A refused rotation can therefore be checked by an empty log,
    // though the question was asked.
    bool shouldAutorotateNow() override { return autorotates; }
    void viewWillAppear(bool animated) override
    {
        // The base class does its own work first; the note only adds to it.
        BaseViewController::viewWillAppear(animated);
        note("appear");
    }
    // Tests set this to false to make a controller refuse a rotation.
    bool autorotates = true;

private:
    explicit Recorder(std::string name) : m_name(std::move(name)) { }
    // Writes "name:callback", for example "master:willRotate", the form the expected lists are
    // built in.
    void note(const char* what) { Log().push_back(m_name + ":" + what); }
    std::string m_name;
};

class SplitCases : public ::testing::Test {
protected:
    // The log is static and still holds the notes of the test before, so each test starts by
    // emptying it.
    SplitCases() : m_harness(UIScreenProfile::Tablet()) { Log().clear(); }
    void TearDown() override
    {
        // TearDown runs while m_harness is still alive, so the window can let go of the
        // controllers here. The screen is shared by all tests and has to be turned back to
        // portrait, or the next one would start in the orientation this one left.
        m_harness.window().setRootViewController(nullptr);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    }
    UITestHarness m_harness;
};

TEST_F(SplitCases, TheSameDetailAgainChangesNothingAndAPlainOneIsWrapped)
{
    Ref<Recorder> master = Recorder::Create("master"), detail = Recorder::Create("detail");
    Ref<CustomSplitViewController> split = CustomSplitViewController::initWithMasterViewController(*master, *detail);
    EXPECT_TRUE(dynamic_cast<LightTintedNavigationController*>(&split->detailViewController()));
    EXPECT_EQ(split->detailViewController().topViewController(), detail.get());
    EXPECT_EQ(split->masterNavigationController().topViewController(), master.get());
    // The initial values.
    EXPECT_EQ(split->masterColumnWidth(), 320);
    EXPECT_EQ(split->gutterWidth(), 1);
    EXPECT_TRUE(split->hidesMasterViewInPortrait());
    EXPECT_FALSE(split->isLandscape());
    EXPECT_TRUE(split->firstEverLayout());
    EXPECT_EQ(split->emptyDetailController(), nullptr);
    EXPECT_EQ(split->overlayViewController(), nullptr);
    // Becoming the window's root brings on the first layout, after which firstEverLayout answers
    // NO.
    m_harness.window().setRootViewController(split.get());
    m_harness.advance(0.1);
    EXPECT_EQ(split->view()->autoresizingMask(), 18u);
    EXPECT_FALSE(split->firstEverLayout());
    UINavigationController& navigation = split->detailViewController();
    // The screen is portrait and the master is hidden there, so the one subview is the detail's.
    ASSERT_EQ(split->view()->subviews().size(), 1u);
    // Drops the appear notes of the launch, so whatever is in the log afterwards comes from
    // setting the same detail again.
    Log().clear();
    split->setDetailController(navigation);
    EXPECT_EQ(split->view()->subviews().size(), 1u);
    EXPECT_EQ(navigation.view()->superview(), split->view());
    EXPECT_TRUE(Log().empty()) << "the same detail appeared again";
    // A navigation controller is kept as it is; a plain one is wrapped.
    Ref<UINavigationController> own = UINavigationController::controllerWithRootViewController(*Recorder::Create("x"));
    split->setDetailController(*own);
    EXPECT_EQ(&split->detailViewController(), own.get());
    Ref<Recorder> plain = Recorder::Create("plain");
    split->setDetailController(*plain);
    EXPECT_TRUE(dynamic_cast<LightTintedNavigationController*>(&split->detailViewController()));
    EXPECT_EQ(split->detailViewController().topViewController(), plain.get());
    // Still one subview after two replacements: the view of each old detail was taken out when the
    // new one came in.
    ASSERT_EQ(split->view()->subviews().size(), 1u);
    EXPECT_EQ(split->view()->subviews()[0], split->detailViewController().view());
}

TEST_F(SplitCases, LayoutInEachOrientationAndAtWidthZero)
{
    // Turned before the split exists, and the window sized to match, so that the very first layout
    // already happens in landscape.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    m_harness.window().setFrame(UIScreen::mainScreen().bounds());
    Ref<Recorder> master = Recorder::Create("master"), detail = Recorder::Create("detail");
    Ref<CustomSplitViewController> split = CustomSplitViewController::initWithMasterViewController(*master, *detail);
    split->setEmptyDetailController(detail.get());
    // Loads the view ahead of the window, so that the master view can be given a frame before the
    // first layout.
    split->view();
    UIView& masterView = *split->masterNavigationController().view();
    // An odd frame that no layout would produce; finding it unchanged later shows that the first
    // layout did not touch it.
    masterView.setFrame({ 7, 9, 100, 100 });
    m_harness.window().setRootViewController(split.get());
    m_harness.advance(0.1);
    EXPECT_TRUE(split->isLandscape());
    const GraphicsRect bounds = split->view()->bounds();
    // The detail has the full width here, with nothing taken off for the master column of 320.
    EXPECT_EQ(split->detailViewController().view()->frame().width, bounds.width);
    EXPECT_EQ(split->detailViewController().view()->frame().height, bounds.height);
    // The first layout in landscape leaves the master view where it was.
    EXPECT_EQ(masterView.frame().x, 7);
    EXPECT_EQ(masterView.frame().width, 100);
    // To portrait: just off the left edge.
    EXPECT_TRUE(split->rotateToInterfaceOrientation(1));
    EXPECT_FALSE(split->isLandscape());
    // Placed 320 left of the bounds with a width of 320, the column's right edge falls exactly on
    // the left edge of the screen.
    EXPECT_EQ(masterView.frame().x, split->view()->bounds().x - 320);
    EXPECT_EQ(masterView.frame().width, 320);
    EXPECT_EQ(masterView.frame().height, split->view()->bounds().height);
    split->setMasterColumnWidth(0);
    // The answer follows from the width at once; the frame is only checked after the layout below.
    EXPECT_TRUE(split->masterViewHidden());
    split->layoutSplitViews();
    EXPECT_EQ(masterView.frame().width, 0);
    // An overlay gets the whole bounds.
    Ref<Recorder> overlay = Recorder::Create("overlay");
    overlay->view();
    split->setOverlayViewController(overlay.get());
    split->layoutSplitViews();
    EXPECT_EQ(overlay->view()->frame().width, split->view()->bounds().width);
    EXPECT_EQ(overlay->view()->frame().height, split->view()->bounds().height);
}

TEST_F(SplitCases, RotationCallbacksGoInOrderToExactlyTheChildrenThereAre)
{
    Ref<Recorder> master = Recorder::Create("master"), detail = Recorder::Create("detail"),
                  empty = Recorder::Create("empty");
    Ref<CustomSplitViewController> split = CustomSplitViewController::initWithMasterViewController(*master, *detail);
    split->setEmptyDetailController(empty.get());
    m_harness.window().setRootViewController(split.get());
    m_harness.advance(0.1);
    Log().clear();
    split->willRotateToInterfaceOrientation(3, 0.4);
    // There is no overlay yet, so three children are told and the missing one is skipped.
    EXPECT_EQ(Log(), (std::vector<std::string> { "master:willRotate", "detail:willRotate", "empty:willRotate" }));
    Ref<Recorder> overlay = Recorder::Create("overlay");
    split->setOverlayViewController(overlay.get());
    Log().clear();
    // One call runs the whole rotation, all six callbacks, and not just the one sent by hand
    // above.
    split->rotateToInterfaceOrientation(3);
    const std::vector<std::string> order { "willRotate", "willAnimate", "willFirstHalf", "didFirstHalf",
        "willSecondHalf", "didRotate" };
    // The callback is the outer loop and the child the inner one: all four children hear
    // willRotate before any of them hears willAnimate, which makes 6 * 4 = 24 notes.
    std::vector<std::string> expected;
    for (const std::string& callback : order)
        for (const char* child : { "master", "detail", "empty", "overlay" })
            expected.push_back(std::string(child) + ":" + callback);
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(split->isLandscape());
    // Refused by the empty detail controller: no turn, no callbacks.
    empty->autorotates = false;
    Log().clear();
    // The question comes before the first callback. If it came later, children would be told of a
    // turn that never ends.
    EXPECT_FALSE(split->rotateToInterfaceOrientation(1));
    EXPECT_TRUE(Log().empty());
    // Still the 3 of the earlier turn.
    EXPECT_EQ(int(UIScreen::mainScreen().orientation()), 3);
}

TEST_F(SplitCases, ShouldAutorotateByItsThreeCases)
{
    Ref<Recorder> master = Recorder::Create("master"), detail = Recorder::Create("detail");
    Ref<CustomSplitViewController> split = CustomSplitViewController::initWithMasterViewController(*master, *detail);
    EXPECT_TRUE(split->shouldAutorotateNow()) << "no empty detail controller";
    Ref<Recorder> refusing = Recorder::Create("refusing");
    refusing->autorotates = false;
    split->setEmptyDetailController(refusing.get());
    EXPECT_FALSE(split->shouldAutorotateNow()) << "its own answer";
    // A navigation controller: its top's answer when that is an editor,
    // else YES.
    Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*refusing);
    split->setEmptyDetailController(navigation.get());
    // The same controller that just refused now sits inside a navigation controller. It is not an
    // editor, so its NO is not asked for and the answer is YES.
    EXPECT_TRUE(split->shouldAutorotateNow());
    Ref<DocumentViewController> editor = DocumentViewController::init();
    Ref<UINavigationController> editing = UINavigationController::controllerWithRootViewController(*editor);
    split->setEmptyDetailController(editing.get());
    // Compared with the editor's own answer and not with a fixed value, so the test holds whatever
    // the editor decides.
    EXPECT_EQ(split->shouldAutorotateNow(), editor->shouldAutorotate());
}

// ---- The detail pane's button policy ----

class PolicyEditor final : public AbstractOfficeDocumentViewController, public NewNoteObjectViewControllerDelegate {
public:
    // The one input of the policy that the subclass answers itself; readOnly and viewOnly are
    // inherited fields.
    bool saveInBar = false;
    // Counters and not flags, so that a button which fires twice is noticed.
    int saves = 0;
    int closes = 0;
    UIView* toolBarView() override { return nullptr; }
    void closeSheet() override { }
    void hideKeyboard() override { }
    void markClean() override { }
    void saveWithDelay() override { }
    bool shouldShowSaveButtonInIPadNavigationBar() const override { return saveInBar; }
    void saveDocument() override { ++saves; }
    void closeDocument() override { ++closes; }
    void imageAdded(UIImage&) override { }
    void tableChosen(const wp::TableProperties&) override { }
    void shapeChosen(KelmoObjectBase&) override { }
};

TEST(DetailPanePolicy, TheButtonsByTheRulesAndTheirToolbar)
{
    // One editor serves all rows. Each row sets all three inputs, so nothing carries over from the
    // row before.
    Ref<PolicyEditor> editor = AbstractOfficeDocumentViewController::create<PolicyEditor>();
    // Close needs a document that is neither read-only nor view-only. Save needs the same and also
    // a wish for Save in the bar, so it never appears without Close.
    struct Case {
        const char* what;
        bool saveInBar, readOnly, viewOnly;
        bool close, save;
    } cases[] = {
        { "editable, Save in the bar", true, false, false, true, true },
        { "editable, no Save in the bar", false, false, false, true, false },
        { "read-only", true, true, false, false, false },
        { "view-only", true, false, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->saveInBar = c.saveInBar;
        editor->readOnly = c.readOnly;
        editor->viewOnly = c.viewOnly;
        bool close = false, save = false, toolbar = false;
        EXPECT_TRUE(
            DetailViewController2::queryPolicyForViewController(editor.get(), nullptr, &close, &save, &toolbar));
        EXPECT_EQ(close, c.close);
        EXPECT_EQ(save, c.save);
        // The toolbar is wanted even in the rows that have no button to put in it.
        EXPECT_TRUE(toolbar);
        Ref<UIToolbar> bar = DetailViewController2::toolbarWithTarget(editor.get(), true, close, save);
        // The width depends on Save alone: 180 with it, 120 without, and a bar with no buttons at
        // all is 120 wide too.
        EXPECT_EQ(bar->frame().width, save ? 180 : 120);
        EXPECT_EQ(bar->frame().y, -3);
        EXPECT_EQ(bar->frame().height, 45);
        EXPECT_EQ(bar->items().size(), size_t(close) + size_t(save));
    }
    // The buttons reach the target's operations.
    Ref<UIToolbar> bar = DetailViewController2::toolbarWithTarget(editor.get(), true, true, true);
    // An ASSERT, because the lines below index both items.
    ASSERT_EQ(bar->items().size(), 2u);
    EXPECT_EQ(bar->items()[0]->title, "Close");
    EXPECT_EQ(bar->items()[1]->title, "Save");
    EXPECT_EQ(bar->items()[0]->style, UIBarButtonItem::Style::kBordered);
    // A tap on Close must reach closeDocument and a tap on Save must reach saveDocument, once
    // each.
    bar->items()[0]->tap();
    bar->items()[1]->tap();
    EXPECT_EQ(editor->closes, 1);
    EXPECT_EQ(editor->saves, 1);
    EXPECT_TRUE(dynamic_cast<UITransparentToolbar*>(bar.get()));
    // The second argument chooses the class: true gives the transparent toolbar, false another
    // one. The temporary bar lives to the end of the whole expression, so the raw pointer is good
    // for the cast.
    EXPECT_FALSE(dynamic_cast<UITransparentToolbar*>(
        DetailViewController2::toolbarWithTarget(editor.get(), false, true, false).get()));

    // Nothing at all: all NO. Not an editor: the toolbar alone.
    bool close = true, save = true, toolbar = true;
    DetailViewController2::queryPolicyForViewController(nullptr, nullptr, &close, &save, &toolbar);
    EXPECT_FALSE(close || save || toolbar);
    Ref<UIViewController> other = UIViewController::Create();
    DetailViewController2::queryPolicyForViewController(other.get(), nullptr, &close, &save, &toolbar);
    EXPECT_FALSE(close || save);
    EXPECT_TRUE(toolbar);
    // The open document stands in when no controller is given.
    editor->saveInBar = true;
    // The last row of the table left viewOnly on, which would hide both buttons.
    editor->readOnly = editor->viewOnly = false;
    DetailViewController2::queryPolicyForViewController(nullptr, editor.get(), &close, &save, &toolbar);
    EXPECT_TRUE(close && save && toolbar);
    // A missing out-flag: reported, the others left as they were.
    bool untouched = true;
    // With a null in place of one flag the call answers NO and writes nothing. The same call with
    // all its flags would have set untouched and toolbar to NO, as seen above.
    EXPECT_FALSE(DetailViewController2::queryPolicyForViewController(nullptr, nullptr, &untouched, nullptr, &toolbar));
    EXPECT_TRUE(untouched);
    EXPECT_TRUE(toolbar);
}

// ---- The master pane over a container ----

class PaneCases : public ::testing::Test {
protected:
    PaneCases() : m_harness(UIScreenProfile::Tablet()) { }
    void SetUp() override
    {
        // Silences the container's log for the test and keeps the old sink, which TearDown puts
        // back.
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        // mkdtemp writes the final name over the X's, so this has to be an array of its own and
        // not a pointer to a literal.
        char pattern[] = "/tmp/kelmo-panecases-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        // The documents folder as a path on the host, so that tests can put files there directly
        // without going through the container.
        m_documents = m_container->root().hostPath() + "/Documents";
        // The default root is set before the delegate is made and launched, so that the shell
        // starts out on this test's container and not on one from an earlier test.
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        // The open sheet is shared state that outlives a test, so it is cleared before the launch
        // as well as in TearDown.
        RootViewController::setOpenSheet(nullptr);
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        // The pad shell is put into the window first and launch runs after it; the run loop then
        // gets a moment for whatever was scheduled.
        m_delegate->launchPadShell(m_harness.window());
        m_delegate->launch();
        m_harness.advance(0.2);
    }
    void TearDown() override
    {
        RootViewController::setOpenSheet(nullptr);
        m_harness.window().setRootViewController(nullptr);
        // Lets pending work run while the delegate and the container are still there.
        m_harness.advance(1);
        // The delegate was built on a reference to the container, so it has to go first. The sink
        // is restored after both, which keeps what they log on the way out silent, and the folder
        // is removed last.
        m_delegate.reset();
        m_container.reset();
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    Ref<SpreadSheetObject> entry(const std::string& name)
    {
        // The path here is the one inside the container, while copySample writes to the host path
        // of the same folder; "Plan.docx" names the same file through both.
        return SpreadSheetObject::entryForPath(*String::CreateFromUTF8Lossy("/Documents/" + name));
    }
    void copySample(const std::string& name)
    {
        // The bytes are those of one docx sample whatever name is asked for, so "Note.one" gets
        // its kind from the name and not from its content.
        fs::copy_file(test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx", m_documents + "/" + name,
            fs::copy_options::overwrite_existing);
    }
    DetailViewController2& detail() { return *m_delegate->detailViewController(); }
    MasterViewController& master() { return *m_delegate->masterViewController(); }
    // Null when nothing is open, and also when the open document is another kind of editor, so
    // tests assert it before using it.
    DocumentViewController* editor() { return dynamic_cast<DocumentViewController*>(detail().openDocument()); }

    UITestHarness m_harness;
    std::function<void(const std::string&)> m_oldSink;
    std::string m_scratch, m_documents;
    // Declared after the harness and before the delegate. Members are destroyed in reverse order,
    // so each goes before what it was built on.
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
};

TEST_F(PaneCases, TheKindTableAndTheOptions)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copySample("Plan.docx");
    std::ofstream(m_documents + "/Notes.txt") << "plain\n";
    // Kind 3 (notes) opens in the document editor (whose load then says
    // what it makes of the file).
    copySample("Note.one");
    Ref<SpreadSheetObject> notes = entry("Note.one");
    // Checked before opening: the extension decides the kind, although the file holds a docx.
    ASSERT_EQ(notes->documentType(), kDocumentKindNotes);
    master().editSheet(*notes);
    m_harness.advance(1);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->sheet.get(), notes.get());
    // Either way the pane has to end up empty: a file that could not be loaded leaves an alert to
    // answer, a loaded one is closed by hand.
    if (!notes->isLoaded())
        m_harness.tapAlertButton(0);
    else
        detail().closeSheet(nullptr);
    m_harness.advance(1);
    ASSERT_EQ(detail().openDocument(), nullptr);
    // Options: view-only is read-only too and has no title; read-only NO
    // opens it editable; unknown keys and values of another type count NO.
    struct Case {
        const char* what;
        // May be null, which stands for a call without options.
        RefPtr<Dictionary> options;
        bool viewOnly, readOnly;
    };
    auto make = [](std::initializer_list<std::pair<const char16_t*, RefPtr<Object>>> pairs) {
        Ref<Dictionary> options = Dictionary::Create();
        for (const auto& [key, value] : pairs)
            options->Set(key, value);
        // The returned pointer takes its own reference before the local one is released, so the
        // dictionary outlives the lambda.
        return RefPtr<Dictionary>(options.get());
    };
    std::vector<Case> cases;
    cases.push_back({ "view-only", make({ { kKelmoAPI_ViewOnly, String::Create(kKelmoAPI_Yes) } }), true, true });
    cases.push_back({ "read-only NO", make({ { kKelmoAPI_ReadOnly, String::Create(kKelmoAPI_No) } }), false, false });
    cases.push_back({ "read-only", make({ { kKelmoAPI_ReadOnly, String::Create(kKelmoAPI_Yes) } }), false, true });
    // The key is right, but the number 1 is not the string kKelmoAPI_Yes, so it does not count as
    // a YES.
    cases.push_back(
        { "view-only as a number", make({ { kKelmoAPI_ViewOnly, Number::CreateInteger(1) } }), false, false });
    cases.push_back(
        { "unknown keys", make({ { u"kKelmoAPI_Whatever", String::Create(kKelmoAPI_Yes) } }), false, false });
    cases.push_back({ "no options", nullptr, false, false });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        master().editSheet(*entry("Plan.docx"), c.options.get());
        // Opening finishes on the run loop, so the editor is looked for only after time has
        // passed.
        m_harness.advance(1);
        DocumentViewController* screen = editor();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->viewOnly, c.viewOnly);
        EXPECT_EQ(screen->readOnly, c.readOnly);
        // The title is the file name without its extension, and empty when view-only.
        EXPECT_EQ(screen->title, c.viewOnly ? "" : "Plan");
        EXPECT_EQ(screen->rootViewController, &detail());
        EXPECT_EQ(screen->supportsAutoSave, !m_delegate->autoSaveDisabled());
        // Each case closes its editor before the next opens the same file, so no option can carry
        // over.
        detail().closeSheet(nullptr);
        m_harness.advance(1);
        ASSERT_EQ(detail().openDocument(), nullptr);
    }
}

TEST_F(PaneCases, EventOrdersWhileAnEditorCloses)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copySample("Plan.docx");
    copySample("Other.docx");
    master().editSheet(*entry("Plan.docx"));
    m_harness.advance(1);
    DocumentViewController* screen = editor();
    ASSERT_TRUE(screen);
    // A close report for an entry that is not the open one changes nothing.
    Ref<SpreadSheetObject> other = entry("Other.docx");
    // The report names its entry, and the pane must compare it with the open one before it empties
    // itself.
    detail().documentWasClosed(*other);
    EXPECT_EQ(detail().openDocument(), screen);
    // Full screen asked twice: the second does nothing; a rotation in full
    // screen keeps the master column hidden.
    detail().makeFullScreen();
    detail().makeFullScreen();
    EXPECT_TRUE(m_delegate->splitController()->masterViewHidden());
    // The rotation comes in as the key Control-Alternate-R, the way a keyboard would send it, and
    // turns the portrait screen to landscape.
    m_delegate->splitController()->handleShellKey(
        UIKeyCommand::ForName("r", kUIKeyModifierControl | kUIKeyModifierAlternate));
    EXPECT_TRUE(m_delegate->splitController()->isLandscape());
    EXPECT_TRUE(m_delegate->splitController()->masterViewHidden());
    // Close tapped twice: one close, the pane empty, the master column back.
    detail().closeSheet(nullptr);
    // No time passes between the two calls, so the second one arrives while the first is still
    // closing.
    detail().closeSheet(nullptr);
    m_harness.advance(1);
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_TRUE(detail().openButton());
    // Full screen had hidden the column; closing has to bring back its width of 320, not just
    // empty the pane.
    EXPECT_EQ(m_delegate->masterColumnWidth(), 320);
    // Plan.docx was opened once. Other.docx was only named in a close report, so it must not show
    // up among the recent files.
    EXPECT_EQ(m_delegate->recentFiles().Count(), 1u);
    // And a late report of the closed one: nothing.
    detail().documentWasClosed(*entry("Plan.docx"));
    EXPECT_EQ(detail().openDocument(), nullptr);
    // Open asked with nothing shown in a bar (a rotation just ran): no
    // popover, no crash.
    detail().showMasterViewControllerInPopover();
    m_harness.advance(0.5);
    // Low memory with nothing open: the pane shown empty again.
    detail().didReceiveMemoryWarning();
    // The empty pane is the detail controller itself at the top of its navigation controller.
    EXPECT_EQ(m_delegate->splitController()->detailViewController().topViewController(), &detail());
}

// A rotation while the close prompt shows (between closeDocument and
// documentWasClosed): the prompt's answer still closes, the pane empties
// and fills the turned screen.
TEST_F(PaneCases, ARotationDuringTheClosePrompt)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copySample("Plan.docx");
    master().editSheet(*entry("Plan.docx"));
    m_harness.advance(1);
    DocumentViewController* screen = editor();
    // Both are asserted together because the next line goes through the page view.
    ASSERT_TRUE(screen && screen->pageView());
    // Typed text goes to the first responder, so without this the document would stay unchanged
    // and the close would have nothing to ask about.
    screen->pageView()->becomeFirstResponder();
    m_harness.typeText("x");
    detail().closeSheet(nullptr);
    // Long enough for the prompt to come up; the close itself waits for the answer.
    m_harness.advance(0.5);
    ASSERT_TRUE(screen->closePromptShown());
    EXPECT_TRUE(m_delegate->splitController()->rotateToInterfaceOrientation(3));
    m_harness.advance(0.5);
    ASSERT_TRUE(m_harness.tapAlertButton("Don't Save"));
    m_harness.advance(1);
    EXPECT_EQ(detail().openDocument(), nullptr);
    EXPECT_TRUE(detail().openButton());
    // Read after the close, so it shows that the emptied pane has the size of the turned screen,
    // 1024 by 768, and not the one it had when the prompt appeared.
    const GraphicsRect frame = m_delegate->splitController()->detailViewController().view()->frame();
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);
}

TEST_F(PaneCases, ADocumentTypeChangeOpensTheEntryAgainThroughTheMaster)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    copySample("Plan.docx");
    Ref<SpreadSheetObject> plan = entry("Plan.docx");
    Ref<Dictionary> info = Dictionary::Create();
    info->Set(u"sheet", RefPtr<Object>(plan.get()));
    // Nothing here calls editSheet. The notification alone, with the entry under "sheet", has to
    // lead to an open editor, which works because SetUp has already launched the shell.
    NotificationCenter::Default().Post(*String::Create(u"kRootViewControllerDocumentTypeChanged"), nullptr, info.get());
    m_harness.advance(1);
    ASSERT_TRUE(editor());
    // The same object and not just the same path: the entry from the notification is the one
    // handed on.
    EXPECT_EQ(editor()->sheet.get(), plan.get());
}

} // namespace

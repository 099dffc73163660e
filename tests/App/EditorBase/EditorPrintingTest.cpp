// The editor base's printing: the print policy's three answers (and the
// values no route serves), the print-processing flag across threads, the
// page renderer's page height, counts and drawing against a printable view
// of the test's own, and the PDF a printable view draws page by page.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/EditorBase/EditorBaseLimits.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UITestHarness.h"
#include "tests/App/AppTestSupport.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace kelmo::editor_printing_test {
namespace {

namespace fs = std::filesystem;
using apptest::S;

// Expected wording comes from the strings table by key, so the alert checks don't carry a second
// copy of the text that would go stale when an entry is reworded.
std::string Text(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// Wraps text as one shell word. Inside single quotes the shell leaves every character alone but
// the quote itself, so that one closes the quoting, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a command through the shell and returns what it wrote to standard output. The status is
// written only when the pipe opened, so callers start theirs at -1. pclose waits for the command
// to end, which lets a caller delete the command's input file as soon as this returns.
std::string Shell(const std::string& command, int* status = nullptr)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        // Reads until fread gives nothing; appending by length keeps any zero bytes in the output.
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        const int code = ::pclose(pipe);
        // A command ended by a signal has no exit code, and reports -1 instead.
        if (status)
            *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    }
    return out;
}

// True when the shell finds pdfinfo on the path. Page size checks stand behind this, because
// without the tool PageSizes comes back empty and would look like a PDF with no pages.
bool HavePdfinfo()
{
    return std::system("command -v pdfinfo >/dev/null 2>&1") == 0;
}

// The page sizes pdfinfo reads ("612 x 792"), one a page.
std::vector<std::string> PageSizes(const std::vector<uint8_t>& pdf)
{
    // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/kelmo-printing-pdf-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return {};
    (void)!::write(fd, pdf.data(), pdf.size());
    ::close(fd);
    // Asking for a page range makes pdfinfo print a size line for each page instead of one for the
    // whole document. The file can go right after, since Shell has already read everything.
    std::istringstream info(Shell("pdfinfo -f 1 -l 100000 " + Quoted(name) + " 2>/dev/null"));
    ::unlink(name);
    std::vector<std::string> sizes;
    std::string line;
    while (std::getline(info, line)) {
        // Both tests are needed: "Pages:" starts the same way but holds no size, and "File size:"
        // holds one but starts differently. The text searched for is seven characters long, hence
        // the step of 7 before the numbers are read.
        const size_t at = line.find(" size: ");
        if (line.rfind("Page", 0) == 0 && at != std::string::npos) {
            double width = 0, height = 0;
            // The numbers start at zero, so a line that doesn't parse still gives an entry, "0 x
            // 0", and the page count stays right.
            std::sscanf(line.c_str() + at + 7, "%lf x %lf", &width, &height);
            char text[64];
            // %g drops trailing zeros, so 612.000 becomes "612" while 595.44 stays as it is; the
            // expected strings in the tests are written in that form.
            std::snprintf(text, sizeof text, "%g x %g", width, height);
            sizes.push_back(text);
        }
    }
    return sizes;
}

// A printable view of the test's own: its answers set, its calls recorded.
class FakePrintable final : public UIView, public OfficeDocumentPrintingProtocol {
public:
    // The constructor is private, so a view made outside the class comes from here, already held
    // by a Ref.
    static Ref<FakePrintable> Create() { return adoptRef(new FakePrintable()); }
    int64_t pages = 3;
    // Page size in inches; the tests expect 72 points to each. The zero size it starts with makes
    // the PDF use its default paper, 612 x 792.
    GraphicsSize inches {};
    bool scrolledToTop = true;
    // One word for each recorded call, in order, so a test can compare a whole sequence. The
    // questions, such as the page count and page size, leave no word here: an empty list means
    // nothing was prepared, drawn or finished, not that the view was never asked anything.
    std::vector<std::string> calls;
    std::vector<GraphicsRect> drawn;
    // -1 stands for "not told yet". Tests put it back to -1 before a call to see whether the
    // height was passed on at all.
    double pageHeight = -1;

    void SetPageHeight(double height) override
    {
        pageHeight = height;
        calls.push_back("height");
    }
    void prepareForPrintRendering(GraphicsRect) override { calls.push_back("prepare"); }
    int64_t numberOfPrintPages() override { return pages; }
    GraphicsSize GetPageSize(int64_t) override { return inches; }
    void prepareForPrintPage(int64_t, GraphicsRect) override { calls.push_back("page"); }
    void drawPage(int64_t, GraphicsRect rect, GraphicsContext&) override
    {
        calls.push_back("draw");
        drawn.push_back(rect);
    }
    void finishPrintRendering() override { calls.push_back("finish"); }
    bool isPrinting() const override { return false; }
    int32_t pageContentHeight() const override { return 0; }
    bool newPageBeginsScrolledToTop() const override { return scrolledToTop; }

private:
    FakePrintable() : UIView(GraphicsRect { 0, 0, 100, 100 }) { }
};

// The least an editor needs to be created: most hooks do nothing, and the printable view is the
// recording fake, so a test sees what printing asks of it.
class PrintingEditor final : public AbstractOfficeDocumentViewController, public NewNoteObjectViewControllerDelegate {
public:
    UIView* toolBarView() override { return nullptr; }
    void closeSheet() override { doCancelDocument(); }
    void hideKeyboard() override { }
    void markClean() override { }
    void saveWithDelay() override { }
    // The view that Control-P prints; tests that call printView pass the view themselves.
    UIView* printableObject() override { return printable.get(); }
    void imageAdded(UIImage&) override { }
    void tableChosen(const wp::TableProperties&) override { }
    void shapeChosen(KelmoObjectBase&) override { }
    Ref<FakePrintable> printable = FakePrintable::Create();
    // Null until a sheet with a workbook is there, so a test that edits the text asserts on it
    // first.
    Document1* document() { return sheet && sheet->workbook ? sheet->workbook->GetWordDocument() : nullptr; }

private:
    // The base class's create makes the object, and needs this to reach the private constructor.
    friend class AbstractOfficeDocumentViewController;
    PrintingEditor() = default;
};

// The root controller's secure print route, reading the file it is handed
// while it is there.
class PrintRoute final : public UIViewController, public OfficeDocumentRootCallbacks {
public:
    static Ref<PrintRoute> Create() { return adoptRef(new PrintRoute()); }
    std::vector<std::string> paths;
    std::string host;
    // First paragraph of the file as it stood during the call. It stays empty when Python or its
    // docx module is missing, since the error output is thrown away.
    std::string textWhileThere;
    // The file has to be read inside this call: by the time printView returns, the copy is gone.
    // The path it is handed starts at the app's root, so host is put in front to find the file on
    // disk.
    bool shouldShowPrintInterfaceForPath(const String& path) override
    {
        paths.push_back(path.UTF8());
        int status = -1;
        textWhileThere = Shell("/usr/bin/python3 -c "
                + Quoted("import sys, docx\nprint(docx.Document(sys.argv[1]).paragraphs[0].text)") + " "
                + Quoted(host + path.UTF8()) + " 2>/dev/null",
            &status);
        return true;
    }

private:
    PrintRoute() = default;
};

// The policy, the print flag and the shared print controller outlive a single test, so they are
// put back around each one. Every test also gets a directory of its own as the app's root, where
// "/Documents/x" means m_root + "/Documents/x".
class EditorPrintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kelmo-editorprinting-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        OfficeFileManager::SetDefaultRoot(m_root);
        fs::create_directories(m_root + "/Documents");
        ResetApplicationConfigurationAndPolicy();
        QuvPrintManager::setShouldAllowPrintProcessing(false);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early, perhaps with the print panel still up; resetting
        // the shared controller keeps that from reaching the next test.
        UIPrintInteractionController::sharedPrintController().reset();
        ResetApplicationConfigurationAndPolicy();
        QuvPrintManager::setShouldAllowPrintProcessing(false);
        // With an error code, a directory that can't be removed doesn't throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    // Sets the sheet before the editor goes into the window, then moves the clock on by the load
    // delay so that loading has its turn. The file need not exist: several tests open a missing
    // one because they only need an editor. The title turns up later as the print job's name.
    Ref<PrintingEditor> Open(UITestHarness& harness, const std::u16string& path)
    {
        Ref<PrintingEditor> editor = AbstractOfficeDocumentViewController::create<PrintingEditor>();
        editor->sheet = SpreadSheetObject::entryForPath(*S(path));
        editor->title = "Plan";
        harness.window().setRootViewController(editor.get());
        harness.advance(AbstractOfficeDocumentViewController::kLoadDelay);
        return editor;
    }
    // Searches from the newest alert back and skips those already dismissed, which can still be in
    // the harness's list. The pointer is borrowed from that list; null means no alert is showing.
    UIAlertView* Shown(UITestHarness& harness)
    {
        for (auto it = harness.alerts().rbegin(); it != harness.alerts().rend(); ++it)
            if ((*it)->isVisible())
                return it->get();
        return nullptr;
    }
    std::string m_root;
};

// Looks through the view and everything below it, depth first, stopping at the first card found.
bool HasAlertCard(UIView& view)
{
    if (dynamic_cast<EditorAlertPanel*>(&view))
        return true;
    for (UIView* child : view.subviews())
        if (HasAlertCard(*child))
            return true;
    return false;
}

// ---- The policy ----

TEST_F(EditorPrintingTest, PolicyOffOrAValueNoRouteServesSaysFeatureDisabled)
{
    UITestHarness harness;
    Ref<PrintingEditor> editor = Open(harness, u"/Documents/none.docx");
    // 0 is the policy's off; 3 and -1 lie on either side of the values with a route, 1 and 2; 1 <<
    // 40 needs more than 32 bits.
    for (int64_t value : { int64_t(0), int64_t(3), int64_t(-1), int64_t(1) << 40 }) {
        SetApplicationPolicyValue("allowPrinting", value);
        // The count must grow in each round, so that an alert left from the round before can't
        // pass for this one.
        const size_t before = harness.alerts().size();
        editor->printView(editor->printable.get());
        ASSERT_GT(harness.alerts().size(), before) << value;
        UIAlertView* alert = Shown(harness);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), Text(u"Feature disabled"));
        EXPECT_EQ(alert->message(), Text(u"PRINT_FEATURE_DISABLED"));
        EXPECT_FALSE(UIPrintInteractionController::sharedPrintController().isPresented());
        harness.tapAlertButton(0);
        // The card is taken down with the notice (it once stayed, keeping
        // every key and touch from the editor).
        EXPECT_EQ(editor->presentedAlert(), nullptr) << value;
        EXPECT_FALSE(HasAlertCard(harness.window())) << value;
    }
    EXPECT_TRUE(editor->printable->calls.empty());
}

TEST_F(EditorPrintingTest, ControlPPrintsTheEditorsPrintableViewUnderThePolicy)
{
    // No policy is set at first, so the first key press meets the state left by the reset in
    // SetUp, which refuses printing.
    UITestHarness harness;
    Ref<PrintingEditor> editor = AbstractOfficeDocumentViewController::create<PrintingEditor>();
    harness.window().setRootViewController(editor.get());
    harness.advance(0.1);
    harness.pressKey("p", kUIKeyModifierControl);
    UIAlertView* alert = Shown(harness);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), Text(u"Feature disabled"));
    harness.tapAlertButton(0);
    // The same editor gets through after this, so the policy is read when printing is asked for,
    // not when the editor is made.
    SetApplicationPolicyValue("allowPrinting", 1);
    // The keys are back with the editor once the notice is gone.
    harness.pressKey("p", kUIKeyModifierControl);
    harness.advance(0.5);
    UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
    ASSERT_TRUE(controller.isPresented());
    auto* renderer = dynamic_cast<OfficeDocumentPrintPageRenderer*>(controller.printPageRenderer.get());
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->printView(), editor->printable.get());
    controller.dismissAnimated(false);
    harness.advance(0.5);
}

TEST_F(EditorPrintingTest, PolicyOneOpensThePanelWithTheEditorsViewAndACancelClearsTheFlag)
{
    SetApplicationPolicyValue("allowPrinting", 1);
    UITestHarness harness;
    Ref<PrintingEditor> first = Open(harness, u"/Documents/none.docx");
    UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
    EXPECT_FALSE(QuvPrintManager::shouldAllowPrintProcessing());
    // 8.25 x 11.75 inches is 594 x 846 points at 72 to the inch, which differs from the default
    // paper in both directions, so the default can't pass for it.
    first->printable->inches = { 8.25, 11.75 };
    first->printView(first->printable.get());
    harness.advance(0.5);
    ASSERT_TRUE(controller.isPresented());
    EXPECT_TRUE(QuvPrintManager::shouldAllowPrintProcessing());
    ASSERT_TRUE(controller.printInfo);
    EXPECT_EQ(controller.printInfo->jobName, "Plan");
    EXPECT_EQ(controller.printInfo->duplex, UIPrintInfo::Duplex::kNone);
    auto* renderer = dynamic_cast<OfficeDocumentPrintPageRenderer*>(controller.printPageRenderer.get());
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->printView(), first->printable.get());
    // The panel counted the view's pages as it went up, and asks first for
    // the document's paper.
    ASSERT_TRUE(controller.panel());
    EXPECT_EQ(controller.panel()->pageCount(), first->printable->pages);
    ASSERT_TRUE(renderer->preferredPaperSize);
    EXPECT_DOUBLE_EQ(renderer->preferredPaperSize->width, first->printable->inches.width * 72);
    EXPECT_DOUBLE_EQ(renderer->preferredPaperSize->height, first->printable->inches.height * 72);
    // A second print while the panel is up is refused: the first stays.
    Ref<FakePrintable> other = FakePrintable::Create();
    // The refusal shows in the renderer: the controller must still hold the very same object as
    // before the call.
    first->printView(other.get());
    EXPECT_EQ(controller.printPageRenderer.get(), renderer);
    controller.dismissAnimated(false);
    harness.advance(0.5);
    EXPECT_FALSE(controller.isPresented());
    EXPECT_FALSE(QuvPrintManager::shouldAllowPrintProcessing());
    // Cancelled: a renderer asked now leaves the view alone.
    Ref<OfficeDocumentPrintPageRenderer> late = OfficeDocumentPrintPageRenderer::initWithView(first->printable.get());
    // The paper is a full page with room to print on, so the count of 0 below comes from the
    // cleared flag and not from a lack of space.
    late->setPaperRect({ 0, 0, 612, 792 }, { 0, 0, 612, 792 });
    // The panel's own counting has already left calls in the list; they are dropped so that only
    // the late renderer's could show.
    first->printable->calls.clear();
    EXPECT_EQ(late->numberOfPages(), 0);
    late->drawContentForPageAtIndex(0, late->contentRect());
    EXPECT_TRUE(first->printable->calls.empty());
    // A second editor prints its own view.
    Ref<PrintingEditor> second = AbstractOfficeDocumentViewController::create<PrintingEditor>();
    harness.window().setRootViewController(second.get());
    harness.advance(0.1);
    second->printView(second->printable.get());
    harness.advance(0.5);
    ASSERT_TRUE(controller.isPresented());
    renderer = dynamic_cast<OfficeDocumentPrintPageRenderer*>(controller.printPageRenderer.get());
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->printView(), second->printable.get());
    controller.dismissAnimated(false);
    harness.advance(0.5);
}

TEST_F(EditorPrintingTest, PolicyTwoHandsACopyWithTheUnsavedEditAndRemovesIt)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "no corpus";
    fs::copy_file(test::CorpusRoot() / "poi/document/52288.docx", m_root + "/Documents/Plan.docx");
    // The sum's output line holds the path as well, so the later comparison has to use the same
    // path.
    const std::string original = Shell("sha256sum " + Quoted(m_root + "/Documents/Plan.docx"));
    SetApplicationPolicyValue("allowPrinting", 2);
    UITestHarness harness;
    Ref<PrintingEditor> editor = Open(harness, u"/Documents/Plan.docx");
    ASSERT_TRUE(editor->document());
    // Inserting at position 0 puts "Hello " at the very start, where the route's reading of the
    // first paragraph will find it. The edit is in memory only; the file on disk keeps its old
    // sum.
    Ref<DocumentPosition> at = DocumentPosition::Create(editor->document()->GetDocumentContent(), 0);
    ASSERT_TRUE(editor->document()->InsertText(*at, u"Hello "));
    // With no root controller there is no route to hand a copy to: said,
    // and no copy is written.
    const auto temporaries = [this] {
        std::error_code ignored;
        // Counts regular files under the root whose names lack "Plan", which leaves out the
        // document itself.
        size_t count = 0;
        for (const auto& each : fs::recursive_directory_iterator(m_root, ignored))
            count += each.path().filename().string().find("Plan") == std::string::npos && each.is_regular_file();
        return count;
    };
    const size_t filesBefore = temporaries();
    editor->printView(editor->printable.get());
    ASSERT_TRUE(Shown(harness));
    EXPECT_EQ(Shown(harness)->title(), Text(u"Feature disabled"));
    harness.tapAlertButton(0);
    EXPECT_EQ(temporaries(), filesBefore);
    Ref<PrintRoute> route = PrintRoute::Create();
    route->host = m_root;
    editor->rootViewController = route.get();
    editor->printView(editor->printable.get());
    ASSERT_EQ(route->paths.size(), 1u);
    EXPECT_EQ(route->paths[0].substr(route->paths[0].size() - 5), ".docx");
    // The copy lives only as long as the call to the route, which is why PrintRoute reads it
    // there.
    EXPECT_FALSE(fs::exists(m_root + route->paths[0]));
    // Writing the copy is not a save: the editor still has unsaved changes, and the original is
    // untouched.
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_EQ(Shell("sha256sum " + Quoted(m_root + "/Documents/Plan.docx")), original);
    EXPECT_FALSE(UIPrintInteractionController::sharedPrintController().isPresented());
    // The text is compared only where Python can import docx; elsewhere the route had no means of
    // reading it. The check takes the first six characters because the paragraph's old text
    // follows "Hello ".
    int status = -1;
    Shell("/usr/bin/python3 -c 'import docx' 2>/dev/null", &status);
    if (status == 0) {
        EXPECT_EQ(route->textWhileThere.substr(0, 6), "Hello ");
    }
}

TEST_F(EditorPrintingTest, TheFlagIsTheMainThreadsAndAnotherThreadWaitsForIt)
{
    UITestHarness harness;
    std::atomic<bool> done { false };
    // A plain bool is enough: the worker writes it, and the main thread reads it only after the
    // join.
    bool seen = false;
    std::thread worker([&] {
        QuvPrintManager::setShouldAllowPrintProcessing(true);
        seen = QuvPrintManager::shouldAllowPrintProcessing();
        done = true;
    });
    // The worker's calls run only as the main loop turns.
    for (int turn = 0; turn < 100000 && !done; ++turn) {
        // The loop must turn before the join. Joining first would block the main thread while the
        // worker waits for that same thread, and neither would go on.
        harness.advance(0.001);
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(seen);
    // The worker's value is seen from the main thread too, so there is one flag for all threads,
    // not one for each.
    EXPECT_TRUE(QuvPrintManager::shouldAllowPrintProcessing());
    EXPECT_TRUE(QuvPrintManager::isMainThread());
}

// ---- The renderer ----

TEST_F(EditorPrintingTest, TheRendererCutsThePageHeightAndHoldsThePageCount)
{
    // Without the flag the renderer counts no pages, whatever the view answers.
    QuvPrintManager::setShouldAllowPrintProcessing(true);
    Ref<FakePrintable> view = FakePrintable::Create();
    Ref<OfficeDocumentPrintPageRenderer> renderer = OfficeDocumentPrintPageRenderer::initWithView(view.get());
    // Only 700.9 of the paper's 792 points can be printed on; the fraction is cut, not rounded, so
    // a page is 700 high.
    renderer->setPaperRect({ 0, 0, 612, 792 }, { 0, 0, 612, 700.9 });
    EXPECT_EQ(renderer->pageHeight(), 700);
    EXPECT_EQ(renderer->numberOfPages(), 3);
    EXPECT_EQ(view->pageHeight, 700);
    struct Case {
        int64_t pages;
        double header, footer;
        int64_t expected;
    };
    // Header and footer come off the printable height before the cut: 700.9 - 10 - 20.5 is 670.4,
    // so the view is told 670. With 400 and 400 nothing is left, and the count is 0 although the
    // view has three pages. A header that is not a number doesn't spoil the count.
    const Case cases[] = {
        { 0, 0, 0, 0 },
        { -5, 0, 0, 0 },
        { 1000000, 0, 0, kMaxPrintPages },
        { 3, 400, 400, 0 }, // the bands take the paper
        { 3, std::numeric_limits<double>::quiet_NaN(), 0, 3 },
        { 3, 10, 20.5, 3 },
    };
    for (const Case& each : cases) {
        view->pages = each.pages;
        // Cleared for each row, or a height from the row before would hide that the view was told
        // nothing.
        view->pageHeight = -1;
        renderer->headerHeight = each.header;
        renderer->footerHeight = each.footer;
        EXPECT_EQ(renderer->numberOfPages(), each.expected) << each.pages << " " << each.header;
        if (each.header == 10) {
            EXPECT_EQ(view->pageHeight, 670);
        }
        // When the bands leave no room, the view is never given a height.
        if (each.header == 400) {
            EXPECT_EQ(view->pageHeight, -1);
        }
    }
    // Drawing: past the count nothing; inside it the page's preparation
    // then its drawing, in the content rectangle.
    renderer->headerHeight = renderer->footerHeight = 0;
    view->pages = 2;
    view->calls.clear();
    renderer->drawContentForPageAtIndex(0, renderer->contentRect());
    EXPECT_TRUE(view->calls.empty()); // no context outside a job
    // The end of a job is passed on to the view once, even though no page was drawn.
    renderer->finishedPrinting();
    EXPECT_EQ(view->calls, (std::vector<std::string> { "finish" }));
}

// ---- The PDF of a printable view ----

TEST_F(EditorPrintingTest, ThePDFTakesEachPagesPaperOrTheDefaultAndSlicesALongSurface)
{
    // The print flag is still off from SetUp, and the PDF is drawn all the same: the flag holds
    // back the page renderer, not this path.
    Ref<FakePrintable> view = FakePrintable::Create();
    view->pages = 3;
    std::vector<uint8_t> pdf = DrawPrintableAsPDF(view.get());
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
    // The height comes first, then one preparation for the whole job, then a page and draw pair
    // for each of the three pages, then one finish.
    EXPECT_EQ(view->calls,
        (std::vector<std::string> { "height", "prepare", "page", "draw", "page", "draw", "page", "draw", "finish" }));
    EXPECT_EQ(view->pageHeight, 792);
    // Scrolled to the top: every page from its own origin.
    for (const GraphicsRect& rect : view->drawn)
        EXPECT_EQ(rect.y, 0);
    if (HavePdfinfo()) {
        EXPECT_EQ(PageSizes(pdf), (std::vector<std::string>(3, "612 x 792")));
    }
    // One long surface: the pages are its slices, h apart.
    view->scrolledToTop = false;
    // Only the rectangles are cleared, because the checks that follow look at nothing else.
    view->drawn.clear();
    DrawPrintableAsPDF(view.get());
    ASSERT_EQ(view->drawn.size(), 3u);
    EXPECT_EQ(view->drawn[0].y, 0);
    EXPECT_EQ(view->drawn[1].y, 792);
    EXPECT_EQ(view->drawn[2].y, 1584);
    // Paper of the view's own, held to what a page takes; sizes that are
    // not sizes take the default.
    struct Case {
        GraphicsSize inches;
        std::string size;
    };
    // In points, 8.27 x 11.69 inches is 595.44 x 841.68. A huge size is held to 14400 a side,
    // which is 200 inches. One bad side is enough to lose the view's own paper, as the rows with
    // NaN and -3 show.
    const Case cases[] = {
        { { 8.27, 11.69 }, "595.44 x 841.68" },
        { { 1e9, 1e9 }, "14400 x 14400" },
        { { std::numeric_limits<double>::quiet_NaN(), 11 }, "612 x 792" },
        { { -3, 11 }, "612 x 792" },
        { { 0, 0 }, "612 x 792" },
    };
    view->scrolledToTop = true;
    view->pages = 1;
    for (const Case& each : cases) {
        view->inches = each.inches;
        pdf = DrawPrintableAsPDF(view.get());
        ASSERT_FALSE(pdf.empty());
        if (HavePdfinfo()) {
            EXPECT_EQ(PageSizes(pdf), (std::vector<std::string> { each.size })) << each.size;
        }
    }
    // No printable view: one empty page. None or fewer pages: the first.
    pdf = DrawPrintableAsPDF(nullptr);
    if (HavePdfinfo()) {
        EXPECT_EQ(PageSizes(pdf).size(), 1u);
    }
    view->inches = {};
    // The renderer answers 0 pages for these same counts, but a PDF here still gets a page, so the
    // view is drawn once.
    for (int64_t pages : { int64_t(0), int64_t(-5) }) {
        view->pages = pages;
        view->drawn.clear();
        pdf = DrawPrintableAsPDF(view.get());
        EXPECT_EQ(view->drawn.size(), 1u);
    }
}

TEST_F(EditorPrintingTest, AnEnormousPageCountIsCutAndSaid)
{
    Ref<FakePrintable> view = FakePrintable::Create();
    view->pages = 1000000;
    std::string notice;
    const std::vector<uint8_t> pdf = DrawPrintableAsPDF(view.get(), &notice);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(view->drawn.size(), size_t(kMaxPrintPages));
    // The notice names the number of pages the view asked for, not the number that was kept.
    EXPECT_NE(notice.find("1000000 pages"), std::string::npos) << notice;
}

TEST_F(EditorPrintingTest, TheExportIsRefusedWhereSavingIsAndAFailedWriteSaysNo)
{
    UITestHarness harness;
    Ref<PrintingEditor> editor = Open(harness, u"/Documents/none.docx");
    // A refusal here stops the export before the view is touched, so there are no calls and no
    // file.
    editor->saveAllowedCheck = [](const SpreadSheetObject&) { return false; };
    EXPECT_FALSE(editor->saveInPDFFormat(*S(u"/Documents/out.pdf")));
    EXPECT_FALSE(fs::exists(m_root + "/Documents/out.pdf"));
    EXPECT_TRUE(editor->printable->calls.empty());
    editor->saveAllowedCheck = nullptr;
    // The folder "missing" was never made, so the file can't be written and the answer is false.
    // The next call differs only in its folder, which exists, and succeeds.
    EXPECT_FALSE(editor->saveInPDFFormat(*S(u"/Documents/missing/out.pdf")));
    EXPECT_TRUE(editor->saveInPDFFormat(*S(u"/Documents/out.pdf")));
    EXPECT_TRUE(fs::is_regular_file(m_root + "/Documents/out.pdf"));
}

} // namespace
} // namespace kelmo::editor_printing_test

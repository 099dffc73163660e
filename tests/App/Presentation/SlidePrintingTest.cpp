// The presentation screen's printout, headless: two slides a page through
// the screen's printable view (the PDF export and the print renderer), the
// places of the slides on a page, pages asked for before the rendering
// begins, pages and rectangles that are not there, the deck edited while
// it prints, and the editor's slide and selection left as they were.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Printing/SlideHandoutPrintView.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/UI/EditorBase/SaveAsViewController.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/Print/PrintServer.h"
#include "Platform/UI/Print/UIPrintInfo.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/Print/UIPrintPanel.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace kelmo {
namespace slide_printing_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const GraphicsRect kLetter { 0, 0, 612, 792 };

namespace fs = std::filesystem;
using Controller = UIPrintInteractionController;
using Panel = UIPrintPanelViewController;

// The editor over a corpus deck, on the pad in landscape; with a container
// of its own (in a scratch folder removed after) where asked.
class PrintScreen {
public:
    explicit PrintScreen(const char* deck, bool container = false) : m_harness(UIScreenProfile::Tablet())
    {
        if (container) {
            std::string pattern = (fs::temp_directory_path() / "kelmo-slideprint-XXXXXX").string();
            if (::mkdtemp(pattern.data()))
                m_scratch = pattern;
            ContainerError error;
            m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
            if (m_container)
                OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        }
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        PresentationViewController::Setup setup;
        const std::string path = (test::CorpusRoot() / deck).string();
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            request.password = []() { return RefPtr<String>(); };
            return DocumentService::OpenFile(path, request);
        };
        m_editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"deck.pptx");
        m_editor->sheet = entry;
        m_editor->supportsAutoSave = false;
        m_harness.window().setRootViewController(m_editor.get());
        m_harness.advance(1.2);
    }
    ~PrintScreen()
    {
        QuvPrintManager::setShouldAllowPrintProcessing(false);
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        ResetCachedSystemChecks();
        m_editor = nullptr;
        m_container.reset();
        if (!m_scratch.empty())
            fs::remove_all(m_scratch);
    }
    std::string documents() const
    {
        return m_container ? OfficeFileManager::defaultManager().Root() + "/Documents" : std::string();
    }
    // Control+P, then a tap on the destination: the panel's page count.
    int64_t openPanelOn(const std::string& destination)
    {
        m_harness.pressKey("p", kUIKeyModifierControl);
        m_harness.advance(0.5);
        Panel* panel = Controller::sharedPrintController().panel();
        EXPECT_TRUE(panel);
        if (!panel)
            return -1;
        const std::optional<size_t> row = panel->list().rowTitled(destination);
        EXPECT_TRUE(row);
        if (!row)
            return -1;
        const GraphicsRect r = panel->list().rectForRow(*row);
        m_harness.tap(m_harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
        return panel->pageCount();
    }
    // Print tapped, and the job run to its end.
    void printAndWait()
    {
        UIView* button = m_harness.find(Panel::kTagPrint);
        ASSERT_TRUE(button);
        const GraphicsRect b = button->bounds();
        m_harness.tap(m_harness.pointInView(*button, { b.x + b.width / 2, b.y + b.height / 2 }));
        Controller& controller = Controller::sharedPrintController();
        for (int i = 0; i < 20000 && (controller.isJobRunning() || controller.isPresented()); ++i)
            m_harness.advance(Controller::kStepSeconds);
        EXPECT_FALSE(controller.isJobRunning());
    }
    PresentationViewController& editor() { return *m_editor; }
    PresentationDocument& deck() { return *m_editor->presentationDocument(); }
    ScrollingSlideList& strip() { return *m_editor->_scrollingSlideList; }
    UITestHarness& harness() { return m_harness; }
    SlideHandoutPrintView& printView()
    {
        auto* view = dynamic_cast<SlideHandoutPrintView*>(m_editor->printableObject());
        EXPECT_TRUE(view);
        return *view;
    }
    // Slides deleted through the strip's command, from the end, down to n.
    void keepSlides(uint32_t n)
    {
        while (deck().GetSlideCount() > n) {
            strip().setSelectedSlideIndex(int64_t(deck().GetSlideCount()) - 1);
            m_editor->slideDeleted();
        }
        m_harness.advance(0.5);
    }

private:
    std::string m_scratch;
    std::unique_ptr<SecureContainer> m_container;
    UITestHarness m_harness;
    RefPtr<PresentationViewController> m_editor;
};

std::string Run(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pipe)
        pclose(pipe);
    return out;
}

bool HavePoppler()
{
    return !Run("command -v pdfinfo && command -v pdftotext").empty();
}

// A page's words, as pdftotext reads them.
std::string PageWords(const std::string& pdf, int page)
{
    std::istringstream in(
        Run("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' - 2>/dev/null"));
    std::string word, words;
    while (in >> word)
        words += (words.empty() ? "" : " ") + word;
    return words;
}

int PdfPagesOf(const std::string& pdf)
{
    const std::string info = Run("pdfinfo '" + pdf + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// A letter page drawn at 36 dpi on white.
struct PagePicture {
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 792 }, 0.5);
    PagePicture() { context->Clear({ 1, 1, 1, 1 }); }
    // Pixels of the band of rows [top, bottom) in points that are not white.
    size_t inked(double top, double bottom) const
    {
        size_t count = 0;
        for (int y = int(top / 2); y < int(bottom / 2); ++y) {
            for (int x = 0; x < 306; ++x) {
                const GraphicsPixel p = context->GetPixel(x, y);
                count += p.red < 250 || p.green < 250 || p.blue < 250;
            }
        }
        return count;
    }
};

int PdfPages(const std::vector<uint8_t>& pdf)
{
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0)
        return -1;
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    std::string name = (dir / "kelmo-slide-print-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return -1;
    (void)!::write(fd, pdf.data(), pdf.size());
    ::close(fd);
    FILE* pipe = popen(("pdfinfo '" + name + "' 2>/dev/null").c_str(), "r");
    int pages = -1;
    char line[512];
    while (pipe && std::fgets(line, sizeof line, pipe))
        std::sscanf(line, "Pages: %d", &pages);
    if (pipe)
        pclose(pipe);
    ::unlink(name.c_str());
    return pages;
}

TEST(SlidePrinting, SlidesTakeTheirPlacesOnThePage)
{
    struct Case {
        const char* what;
        GraphicsRect page;
        double ratio;
        int32_t slot;
        GraphicsRect expected;
    } const cases[] = {
        // m = 15.84, h = (792 - 3m) / 2, w = h × 4/3, centred.
        { "4:3 top", kLetter, 4.0 / 3, 0, { 57.84, 15.84, 496.32, 372.24 } },
        { "4:3 below", kLetter, 4.0 / 3, 1, { 57.84, 403.92, 496.32, 372.24 } },
        // Wider than the page less its margins: held to 612 - 2m.
        { "16:9 top", kLetter, 16.0 / 9, 0, { 15.84, 15.84, 580.32, 326.43 } },
        { "16:9 below", kLetter, 16.0 / 9, 1, { 15.84, 15.84 + 326.43 + 15.84, 580.32, 326.43 } },
        // The renderer's content rectangle starts inside the paper.
        { "offset", { 18, 36, 576, 720 }, 1, 0, { 18 + (576 - 338.4) / 2, 36 + 14.4, 338.4, 338.4 } },
        { "no height", { 0, 0, 612, 0 }, 4.0 / 3, 0, {} },
        { "NaN height", { 0, 0, 612, kNaN }, 4.0 / 3, 0, {} },
        { "NaN origin", { kNaN, 0, 612, 792 }, 4.0 / 3, 0, {} },
        { "negative width", { 0, 0, -612, 792 }, 4.0 / 3, 0, {} },
        { "infinite height", { 0, 0, 612, std::numeric_limits<double>::infinity() }, 4.0 / 3, 0, {} },
        { "no ratio", kLetter, 0, 0, {} },
        { "NaN ratio", kLetter, kNaN, 0, {} },
        { "slot past the page", kLetter, 4.0 / 3, 2, {} },
        { "negative slot", kLetter, 4.0 / 3, -1, {} },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const GraphicsRect got = SlideHandoutPrintView::slideRectOnPage(each.page, each.ratio, each.slot);
        EXPECT_NEAR(got.x, each.expected.x, 0.01);
        EXPECT_NEAR(got.y, each.expected.y, 0.01);
        EXPECT_NEAR(got.width, each.expected.width, 0.01);
        EXPECT_NEAR(got.height, each.expected.height, 0.01);
    }
}

TEST(SlidePrinting, PagesCountedBeforeTheRenderingBeginsAndADeckOfNoneWritesNothing)
{
    // A deck of no slides: no pages, and the export writes nothing.
    Ref<PresentationDocument> empty = PresentationDocument::Create();
    Ref<SlideHandoutPrintView> view = SlideHandoutPrintView::Create([&] { return empty.get(); });
    EXPECT_EQ(view->_slidesPerPrintedPage, 2) << "two a page from creation";
    EXPECT_EQ(view->numberOfPrintPages(), 0);
    std::string notice;
    EXPECT_TRUE(DrawPrintableAsPDF(view.get(), &notice).empty());
    EXPECT_FALSE(notice.empty());
    // The print renderer gets no pages either.
    QuvPrintManager::setShouldAllowPrintProcessing(true);
    Ref<OfficeDocumentPrintPageRenderer> emptyRenderer = OfficeDocumentPrintPageRenderer::initWithView(view.get());
    emptyRenderer->setPaperRect(kLetter, { 18, 18, 576, 756 });
    EXPECT_EQ(emptyRenderer->numberOfPages(), 0);
    QuvPrintManager::setShouldAllowPrintProcessing(false);
    // No deck (the entry unloaded) is the same.
    Ref<SlideHandoutPrintView> none = SlideHandoutPrintView::Create([] { return nullptr; });
    EXPECT_EQ(none->numberOfPrintPages(), 0);
    PagePicture picture;
    none->drawPage(0, kLetter, *picture.context);
    EXPECT_EQ(picture.inked(0, 792), 0u);

    KELMO_SKIP_WITHOUT_CORPUS();
    // The print renderer asks for the count first: 2 a page already.
    PrintScreen screen("poi/slideshow/themes.pptx");
    ASSERT_EQ(screen.deck().GetSlideCount(), 10u);
    QuvPrintManager::setShouldAllowPrintProcessing(true);
    Ref<OfficeDocumentPrintPageRenderer> renderer
        = OfficeDocumentPrintPageRenderer::initWithView(screen.editor().printableObject());
    renderer->setPaperRect(kLetter, { 18, 18, 576, 756 });
    EXPECT_EQ(renderer->numberOfPages(), 5);
    struct Count {
        uint32_t slides;
        int64_t pages;
    } const counts[] = { { 7, 4 }, { 2, 1 }, { 1, 1 } };
    for (const Count& each : counts) {
        screen.keepSlides(each.slides);
        EXPECT_EQ(screen.printView().numberOfPrintPages(), each.pages) << each.slides;
        EXPECT_EQ(renderer->numberOfPages(), each.pages) << each.slides;
    }
}

TEST(SlidePrinting, SevenSlidesGiveFourPagesAndThePrintLeavesTheEditorAsItWas)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PrintScreen screen("poi/slideshow/aptia.pptx");
    screen.keepSlides(7);
    ASSERT_EQ(screen.deck().GetSlideCount(), 7u);
    // Slide 3 selected and shown before printing.
    screen.strip().setSelectedSlideIndex(2);
    screen.editor().slideSelected();
    screen.harness().advance(0.5);
    Slide* shown = screen.deck().FindSlideByIndex(2);
    ASSERT_EQ(screen.editor()._singleSlideView->GetSlide(), shown);
    const GraphicsRect frame = screen.editor()._singleSlideView->frame();

    SlideHandoutPrintView& view = screen.printView();
    const std::vector<uint8_t> pdf = DrawPrintableAsPDF(&view);
    ASSERT_FALSE(pdf.empty());
    if (const int pages = PdfPages(pdf); pages >= 0) {
        EXPECT_EQ(pages, 4);
    }
    // Pages 1-3 two slides each; page 4 one at the top, its lower half
    // empty.
    const GraphicsRect top = SlideHandoutPrintView::slideRectOnPage(kLetter, frame.width / frame.height, 0);
    const GraphicsRect below = SlideHandoutPrintView::slideRectOnPage(kLetter, frame.width / frame.height, 1);
    for (int64_t page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        PagePicture picture;
        view.drawPage(page, kLetter, *picture.context);
        EXPECT_GT(picture.inked(top.y + 4, top.y + top.height - 4), 1000u);
        if (page < 3) {
            EXPECT_GT(picture.inked(below.y + 4, below.y + below.height - 4), 1000u);
        } else {
            EXPECT_EQ(picture.inked(396, 792), 0u) << "the fourth page's lower half is empty";
        }
    }
    // The editor shows and selects what it did before, and its view kept
    // its frame.
    EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), shown);
    EXPECT_EQ(screen.strip().selectedSlideIndex(), 2);
    EXPECT_EQ(screen.editor()._singleSlideView->frame(), frame);

    // The same page drawn through the renderer's printing path.
    QuvPrintManager::setShouldAllowPrintProcessing(true);
    Ref<OfficeDocumentPrintPageRenderer> renderer = OfficeDocumentPrintPageRenderer::initWithView(&view);
    renderer->setPaperRect(kLetter, { 18, 18, 576, 756 });
    EXPECT_EQ(renderer->numberOfPages(), 4);
    EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), shown);
}

TEST(SlidePrinting, PagesAndRectanglesNotThereDrawNothingAndAnEditedDeckPrintsAsItIsNow)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PrintScreen screen("poi/slideshow/aptia.pptx");
    SlideHandoutPrintView& view = screen.printView();
    view.prepareForPrintRendering(kLetter);
    ASSERT_EQ(view.numberOfPrintPages(), 5);
    struct Case {
        const char* what;
        int64_t page;
        GraphicsRect rect;
    } const nothing[] = {
        { "page -1", -1, kLetter },
        { "past the last", 5, kLetter },
        { "far past", std::numeric_limits<int64_t>::max(), kLetter },
        { "lowest", std::numeric_limits<int64_t>::min(), kLetter },
        { "height 0", 0, { 0, 0, 612, 0 } },
        { "height NaN", 0, { 0, 0, 612, kNaN } },
        { "width NaN", 0, { 0, 0, kNaN, 792 } },
    };
    for (const Case& each : nothing) {
        SCOPED_TRACE(each.what);
        PagePicture picture;
        const size_t depth = picture.context->GetStateDepth();
        view.drawPage(each.page, each.rect, *picture.context);
        EXPECT_EQ(picture.inked(0, 792), 0u);
        EXPECT_EQ(picture.context->GetStateDepth(), depth);
    }
    // Counted at 9 slides (5 pages), then edited down to 5 while the job
    // runs: page 3 holds one slide now, pages 4 and 5 nothing.
    screen.keepSlides(5);
    for (int64_t page : { 2, 3, 4 }) {
        SCOPED_TRACE(page);
        PagePicture picture;
        view.drawPage(page, kLetter, *picture.context);
        if (page == 2) {
            EXPECT_GT(picture.inked(20, 380), 1000u);
            EXPECT_EQ(picture.inked(396, 792), 0u);
        } else {
            EXPECT_EQ(picture.inked(0, 792), 0u);
        }
    }
    view.finishPrintRendering();
    EXPECT_FALSE(view.isPrinting());
    // A print view kept past its screen prints nothing once the entry lets
    // the deck go.
    RefPtr<SpreadSheetObject> entry = screen.editor().sheet;
    entry->workbook = nullptr;
    EXPECT_EQ(view.numberOfPrintPages(), 0);
}

// No print server: Control+P, "Save as PDF" and Print write the deck's
// printout (TITLE.pdf) into the container's Documents, the export's pages
// and words; the editor still shows the slide it showed.
TEST(SlidePrinting, ThePrintPanelSavesThePrintoutAsPDF)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!HavePoppler())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    ResetApplicationConfigurationAndPolicy();
    SetApplicationPolicyValue("allowPrinting", 1);
    const char* server = std::getenv("CUPS_SERVER");
    const std::string saved = server ? server : "";
    {
        PrintScreen screen("poi/slideshow/layouts.pptx", true);
        setenv("CUPS_SERVER", (screen.documents() + "/../no-server.sock").c_str(), 1);
        Controller::sharedPrintController().reset();
        screen.keepSlides(7);
        screen.strip().setSelectedSlideIndex(4);
        screen.editor().slideSelected();
        screen.harness().advance(0.5);
        Slide* shown = screen.editor()._singleSlideView->GetSlide();
        ASSERT_EQ(shown, screen.deck().FindSlideByIndex(4));
        screen.editor().title = "Handout";
        EXPECT_EQ(screen.openPanelOn(Controller::kSaveAsPDFTitle), 4);
        // Upright paper asked for, though the screen is landscape.
        ASSERT_TRUE(Controller::sharedPrintController().printInfo);
        EXPECT_EQ(Controller::sharedPrintController().printInfo->orientation, UIPrintInfo::Orientation::kPortrait);
        screen.printAndWait();
        const std::string pdf = screen.documents() + "/Handout.pdf";
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        EXPECT_EQ(PdfPagesOf(pdf), 4);
        // Upright pages, though the screen is landscape.
        EXPECT_NE(slide_printing_test::Run("pdfinfo '" + pdf + "'").find("612 x 792"), std::string::npos);
        // The export's PDF of the same deck has the same words page by page.
        const std::vector<uint8_t> exported = DrawPrintableAsPDF(&screen.printView());
        const std::string reference = screen.documents() + "/../export.pdf";
        std::ofstream(reference, std::ios::binary)
            .write(reinterpret_cast<const char*>(exported.data()), std::streamsize(exported.size()));
        for (int page = 1; page <= 4; ++page) {
            EXPECT_FALSE(PageWords(pdf, page).empty()) << page;
            EXPECT_EQ(PageWords(pdf, page), PageWords(reference, page)) << page;
        }
        EXPECT_EQ(screen.editor()._singleSlideView->GetSlide(), shown);
        EXPECT_EQ(screen.strip().selectedSlideIndex(), 4);
    }
    Controller::sharedPrintController().reset();
    if (server)
        setenv("CUPS_SERVER", saved.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
    ResetApplicationConfigurationAndPolicy();
}

// Save As PDF of a deck without slides writes nothing and says why, not
// that the folder is read-only.
TEST(SlidePrinting, SaveAsPDFOfNoSlidesSaysWhy)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    PrintScreen screen("poi/slideshow/layouts.pptx", true);
    // The screen keeps one slide (deleting the last makes a new one): the
    // deck's own slides go, as a file without slides reads.
    for (uint32_t n = screen.deck().GetSlideCount(); n > 0; --n)
        screen.deck().DeleteSlide(n - 1);
    ASSERT_EQ(screen.deck().GetSlideCount(), 0u);
    PresentationViewController& editor = screen.editor();
    editor.supportsSaveAs = true;
    editor.saveAs();
    screen.harness().advance(0.5);
    SaveAsViewController* form = editor.saveAsForm();
    ASSERT_TRUE(form);
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    chooser->setValue(kFileTypePDF);
    form->updateExportFormat(*chooser);
    form->setFilename(u"Nothing");
    screen.harness().advance(0.5);
    const size_t before = screen.harness().alerts().size();
    editor.doSaveAs();
    screen.harness().advance(0.5);
    EXPECT_EQ(editor.lastSaveAsOutcome(), AbstractOfficeDocumentViewController::SaveAsOutcome::kFailed);
    EXPECT_FALSE(fs::exists(screen.documents() + "/Nothing.pdf"));
    ASSERT_GT(screen.harness().alerts().size(), before);
    const UIAlertView& alert = *screen.harness().alerts().back();
    EXPECT_EQ(alert.message(), "There are no pages to print.");
    EXPECT_EQ(alert.message().find("read-only"), std::string::npos);
}

// With a real server (tests/interop/print_cups.sh): every deck listed in
// KELMO_PRINT_TEST_SLIDES (lines "FILE<TAB>TITLE") through the screen's
// panel to the queue KELMO_PRINT_TEST_PRINTER names; the script reads the
// queue's output of each title against kelmo convert --handout 2.
TEST(SlidePrinting, RealServerThroughThePanel)
{
    const char* printer = std::getenv("KELMO_PRINT_TEST_PRINTER");
    const char* list = std::getenv("KELMO_PRINT_TEST_SLIDES");
    if (!printer || !list || !std::getenv("CUPS_SERVER") || !PrintServer::IsBuiltWithCUPS())
        GTEST_SKIP() << "no print server (tests/interop/print_cups.sh runs this with one)";
    ResetApplicationConfigurationAndPolicy();
    SetApplicationPolicyValue("allowPrinting", 1);
    std::ifstream in(list);
    int jobs = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string deck = line.substr(0, tab);
        const std::string title = line.substr(tab + 1);
        SCOPED_TRACE(title);
        PrintScreen screen(deck.c_str(), true);
        screen.editor().title = title;
        const int64_t pages = screen.openPanelOn(printer);
        screen.printAndWait();
        std::printf("slide panel job %s: %lld pages\n", title.c_str(), static_cast<long long>(pages));
        ++jobs;
    }
    EXPECT_GT(jobs, 0);
    ResetApplicationConfigurationAndPolicy();
}

} // namespace slide_printing_test
} // namespace kelmo

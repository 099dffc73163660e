// The read-only viewer and the previous-versions screen, driven through the
// browser in both idioms: a PDF, pictures, text and a web page tapped and
// shown; the scroll bar, the three timers and the taps; the remembered
// offset under "scrollY_" (and stored values that are not offsets);
// printing under the three "allowPrinting" values; the temporary folder
// emptied only when it is the app's own; bytes that do not show giving the
// load-error alert; versions listed, previewed and restored.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/EditFileVersionsViewController.h"
#include "App/Classes/UI/Browser/GenericFileViewController.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/Shell/DetailViewController2.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "tests/App/Browser/GuideCopied.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/Print/PrintServer.h"
#include "Platform/UI/Print/UIPrintPanel.h"
#include "tests/CorpusSupport.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/WebContent.h"
#include "Platform/UI/Web/WebLimits.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

using namespace kelmo;
namespace fs = std::filesystem;

namespace viewer_tests {

// Reads in binary, so the bytes come back as they lie on disk. A file that is missing gives an
// empty string and no exception, so a comparison with real content fails in the test that made it.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks a key up in the app's own string table, so the alert texts are compared with what the
// table gives in the current language, not with a copy of the wording here.
std::string Key(const char16_t* key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// A PDF of pages letter-sized pages, each with a block to see.
std::string MakePDF(int pages)
{
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    GraphicsRect letter { 0, 0, 612, 792 };
    for (int i = 0; i < pages; ++i) {
        pdf->BeginPage(&letter);
        // Even pages are red and odd pages blue, so neighbouring pages differ to the eye. The
        // block leaves 100 points free on every side: 612 - 200 = 412 wide and 792 - 200 = 592
        // high.
        pdf->SetFillColor({ i % 2 ? 0.0 : 1.0, 0, i % 2 ? 1.0 : 0.0, 1 });
        pdf->FillRect({ 100, 100, 412, 592 });
        pdf->EndPage();
    }
    // The document is closed before its bytes are taken. Other tests search the result for
    // "startxref" and "/Type /Catalog", so they need the finished file, trailer included.
    pdf->ClosePDF();
    std::vector<uint8_t> bytes = pdf->GetPDFBytes();
    return std::string(bytes.begin(), bytes.end());
}

// The picture goes through a file, made.png, that each call writes over. Callers pass the scratch
// folder and not Documents, so the file does not turn up among the rows the tests search. A failed
// write is reported here, and the bytes are read back either way.
std::string MakePNG(const fs::path& scratch, int width, int height)
{
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(width, height);
    image->SetFillColor({ 0.2, 0.4, 0.8, 1 });
    image->FillRect({ 0, 0, double(width), double(height) });
    const fs::path path = scratch / "made.png";
    EXPECT_TRUE(image->WritePNG(path.string()));
    return Bytes(path);
}

// A 24-bit BMP of one colour, bottom-up rows padded to four bytes.
std::string MakeBMP(int width, int height)
{
    // Rounds a row of three-byte pixels up to a multiple of four, as the format requires. A width
    // of 7 gives 21 bytes, rounded to 24; with 5 rows the file is 54 + 24 * 5 = 174 bytes.
    const int row = (width * 3 + 3) / 4 * 4;
    const uint32_t size = 54 + uint32_t(row * height);
    std::string b(size, '\0');
    // Writes the low byte first whatever the host's own byte order, as BMP fields are
    // little-endian: 174 (0xAE) becomes AE 00 00 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    // The pixels start at 54, after a 14-byte file header and the 40-byte information header whose
    // size stands at 14. A positive height means bottom-up rows. One plane and 24 bits follow at
    // 26 and 28; the fields left at zero include the compression, where zero means none.
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The last pixel of a 7 x 5 picture, x = 6 and y = 4, starts at 54 + 96 + 18 = 168.
            // Its three bytes end at 170, and 171 to 173 stay zero as the row's padding. The order
            // within a pixel is blue, green, red.
            const size_t at = 54 + size_t(y * row + x * 3);
            b[at] = char(0x20);
            b[at + 1] = char(0x80);
            b[at + 2] = char(0xE0);
        }
    return b;
}

// Returns what the command wrote to its standard output. The exit status is dropped, and a pipe
// that cannot be opened looks the same as a command that printed nothing, so callers must read an
// empty string as "no answer".
std::string RunShell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        // Appends by the count read, so zero bytes in the output are kept. The loop ends when
        // fread gives 0, at the end of the output or on an error.
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

// A PDF's page count (pdfinfo) and each page's words (pdftotext).
int PdfPages(const fs::path& pdf)
{
    // Takes the number after "Pages:", which is six characters long; atoi skips the blanks before
    // the digits. With no such line, as for a file pdfinfo cannot read, the answer is -1, which no
    // real page count equals.
    const std::string info = RunShell("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::string PdfWords(const fs::path& pdf, int page)
{
    // The same number as first and last page limits the text to that page, and the lone dash sends
    // it to standard output. Reading word by word and joining with single blanks removes line
    // breaks and spacing: "a  b" and "c" on two lines become "a b c".
    std::istringstream in(RunShell("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '"
        + pdf.string() + "' - 2>/dev/null"));
    std::string word, words;
    while (in >> word)
        words += (words.empty() ? "" : " ") + word;
    return words;
}

// A delegate that notes what the viewer tells it. The viewer holds it by a bare pointer, so a test
// must set the viewer's delegate back to null before its Recorder goes out of scope.
class Recorder final : public GenericFileViewControllerDelegate {
public:
    void serviceError(const std::string& error) override { errors.push_back(error); }
    void documentWasClosed(SpreadSheetObject& entry) override { closed.push_back(entry.filename->UTF8()); }
    bool shouldShowPrintInterfaceForPath(const String& path) override
    {
        // Answering true lets the viewer go on to its own print interface, so whether that
        // interface then appears depends on the policy under test and not on this delegate.
        printedPaths.push_back(path.UTF8());
        return true;
    }
    std::vector<std::string> errors, closed, printedPaths;
};

// Each test runs once per screen profile, in a container of its own under a fresh scratch folder.
// SetUp does not launch the app: a test writes its files first, and the first open() or
// openVersions() calls start() if the test has not.
class GenericFileViewerTest : public ::testing::TestWithParam<UIScreenProfile> {
protected:
    GenericFileViewerTest() : m_harness(GetParam()) { }
    void SetUp() override
    {
        // The idiom is global to the process, so it is set from the profile before any screen is
        // built, and the cached checks are dropped so that none answers for the idiom of the test
        // before. TearDown puts the pad idiom back.
        DeviceInfo::SetIdiom(phone() ? DeviceInfo::InterfaceIdiom::Phone : DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        // mkdtemp writes the folder's real name over the six X's, so the pattern must be an array
        // that can be changed and not a pointer to a literal.
        char pattern[] = "/tmp/kelmo-viewer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        // The app names files from the container's root, as in "/Documents/Manual.pdf". The host
        // path of the same file is m_root followed by that name, and the tests use it to look at
        // the disk directly.
        m_root = m_container->root().hostPath();
        m_documents = m_root + "/Documents";
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        fs::create_directories(m_documents);
        m_native = m_scratch + "/native";
        // The app empties its temporary folder after a load, so it is pointed at a folder within
        // the scratch and the tests delete nothing elsewhere on the host.
        SetNativeTemporaryFolder(m_native);
        // These switches, the open sheet, the policy and the print controller outlive a test, so
        // they are reset here as well as on the way out; a test that stopped half way leaves
        // nothing for the next one.
        RootViewController::editingSwitches() = {};
        RootViewController::setOpenSheet(nullptr);
        ResetApplicationConfigurationAndPolicy();
        UIPrintInteractionController::sharedPrintController().reset();
    }
    void TearDown() override
    {
        ResetApplicationConfigurationAndPolicy();
        UIPrintInteractionController::sharedPrintController().reset();
        RootViewController::setOpenSheet(nullptr);
        // The order matters. The screens are let go first, and a second of run-loop time lets work
        // they had queued finish while the app delegate still stands. Then the delegate goes, and
        // after it the container it was built on. The scratch folder is removed last, when nothing
        // uses its files.
        m_navigation = nullptr;
        m_browser = nullptr;
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        m_delegate.reset();
        m_container.reset();
        SetNativeTemporaryFolder({});
        SetContainerLogSink(m_oldSink);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
        fs::remove_all(m_scratch);
    }
    bool phone() const { return GetParam().idiom == UIUserInterfaceIdiom::kPhone; }
    void write(const std::string& name, const std::string& bytes)
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes have
        // reached the file when write() returns. A file of the same name is replaced.
        std::ofstream(m_documents + "/" + name, std::ios::binary) << bytes;
    }
    // Builds the app as a launch would: delegate, browser, navigation controller, window. The
    // ASSERT at the end leaves only this method when it fails, so the calling test goes on and
    // must check what it gets.
    void start()
    {
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        browser_test::GuideCopiedBefore();
        m_browser = RootViewController::initWithNibName();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_browser);
        m_harness.window().setRootViewController(m_navigation.get());
        // Set before launch(), so that the list's first load already finds it and tells the
        // browser it may show its files.
        m_delegate->onListLoaded = [this] { m_browser->userWasAuthorised(); };
        m_delegate->launch();
        m_harness.advance(0.1);
        ASSERT_TRUE(m_delegate->isAuthorised());
        m_delegate->setShowRecentFiles(false);
    }
    // The screen on top. The three methods below cast it and give null when a screen of another
    // kind is there, which is how the tests tell where they are. All four need m_navigation, so
    // start() must have run.
    UIViewController* top() { return m_navigation->topViewController(); }
    RootViewController* topBrowser() { return dynamic_cast<RootViewController*>(top()); }
    GenericFileViewController* viewer() { return dynamic_cast<GenericFileViewController*>(top()); }
    EditFileVersionsViewController* versionsScreen() { return dynamic_cast<EditFileVersionsViewController*>(top()); }
    // The row whose title begins with name in the screen on top.
    std::optional<UIIndexPath> rowOf(const std::string& name, const std::u16string& section = {})
    {
        // Needs a browser on top; callers check that or have just navigated there.
        RootViewController& browser = *topBrowser();
        UITableView& table = *browser.myTableView();
        for (long s = 0; s < browser.numberOfSectionsInTableView(table); ++s) {
            auto title = browser.titleForHeaderInSection(table, s);
            if (!section.empty() && (!title || *title != section))
                continue;
            for (long r = 0; r < browser.numberOfRowsInSection(table, s); ++r) {
                // Asks the browser for the cell instead of searching the table's visible cells, so
                // rows outside the screen are found too.
                RefPtr<UITableViewCell> cell = browser.cellForRowAtIndexPath(table, { s, r });
                // A cell with a label under kTitleTag is read from that label, and any other from
                // its plain text label.
                auto* label = dynamic_cast<UILabel*>(cell->contentView().viewWithTag(RootViewController::kTitleTag));
                std::string text
                    = label ? String::Create(label->text())->UTF8() : String::Create(cell->textLabel().text())->UTF8();
                // rfind from position 0 matches only at the start, so "Long" finds "Long.pdf" but
                // not "So Long.pdf". The first match wins, so files of one test that share a
                // beginning can be mistaken for each other. With no name given, the first row of
                // the section matches.
                if (name.empty() || text.rfind(name, 0) == 0)
                    return UIIndexPath { s, r };
            }
        }
        return std::nullopt;
    }
    void tapRow(const std::string& name, const std::u16string& section = {})
    {
        std::optional<UIIndexPath> row = rowOf(name, section);
        ASSERT_TRUE(row) << "no row " << name;
        UITableView& table = *topBrowser()->myTableView();
        // The row is scrolled into view without animation before its place is worked out;
        // otherwise the tap point of a row far down the list could lie outside the screen.
        table.scrollToRowAtIndexPath(*row, UITableViewScrollPosition::kTop, false);
        const GraphicsRect rect = table.rectForRowAtIndexPath(*row);
        m_harness.tap(m_harness.pointInView(table, { rect.x + 150, rect.y + rect.height / 2 }));
        m_harness.advance(0.5);
    }
    // Local Files: the first row of the top screen's "All files".
    void toLocalFiles()
    {
        if (topBrowser() && topBrowser()->isTopLevelScreen())
            tapRow("", std::u16string(Bundle::LocalizedString(u"All files", u"Quv_Localizable")->View()));
    }
    // The file tapped in Local Files; the waiting page and the file load.
    GenericFileViewController* open(const std::string& name)
    {
        // The pointer returned belongs to the screen on top. Once that screen is popped it must
        // not be used, unless the test holds a Ref of its own. Null means that no viewer came up.
        if (!m_delegate)
            start();
        // Both the delegate's list and the browser read the files again, so files written since
        // the last open() are found.
        m_delegate->reloadData();
        m_browser->reloadData();
        // A viewer left open by an earlier step would be on top here. The call then gives null, so
        // tests that open several files go back between them.
        if (!topBrowser())
            return nullptr;
        toLocalFiles();
        if (!topBrowser())
            return nullptr;
        topBrowser()->reloadData();
        tapRow(name);
        // Turns of zero seconds run the work that is queued without moving the clock, so a load in
        // several steps gets through before the timers have counted much. With the half second in
        // tapRow and the 0.6 below, about 1.1 s pass in all.
        for (int i = 0; i < 6; ++i)
            m_harness.advance(0);
        m_harness.advance(0.6);
        return viewer();
    }
    // Pops without animation and gives the screen that leaves a second to finish. The offset is
    // read from the settings only after this call.
    void back()
    {
        m_navigation->popViewControllerAnimated(false);
        m_harness.advance(1);
    }
    int64_t scrollY(GenericFileViewController& v)
    {
        // Asks the page itself and not the slider, so a slider that moved without scrolling the
        // page would be noticed. The answer is text, turned into a number here.
        return std::atoll(v.webView->stringByEvaluatingJavaScriptFromString("scrollY").c_str());
    }
    int64_t storedOffset(const std::string& name)
    {
        // "Manual.pdf" gives the key "scrollY_/Documents/Manual.pdf". The name is widened one char
        // at a time, which is right for plain ASCII names only.
        return OfficeFileManager::defaultManager().getIntegerSetting(
            *String::Create(u"scrollY_/Documents/" + std::u16string(name.begin(), name.end())));
    }
    // Drags the slider's value as a person would: set, then told.
    void slideTo(GenericFileViewController& v, double value)
    {
        v.scrollBar()->setValue(value);
        v.scrollBar()->sendActionsForControlEvents(kUIControlEventValueChanged, nullptr);
    }
    // Compares the message and not the title, over all alerts presented now, since more than one
    // may be up.
    bool alertShown(const std::string& message)
    {
        for (const Ref<UIAlertView>& alert : UIApplication::presentedAlerts())
            if (alert->message() == message)
                return true;
        return false;
    }

    // Members are destroyed in reverse order, so the harness, whose run loop the container and the
    // delegate were given, must stay first. For the same reason the container stands before the
    // delegate built on it.
    UITestHarness m_harness;
    std::string m_scratch, m_root, m_documents, m_native;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    RefPtr<RootViewController> m_browser;
    RefPtr<BaseNavigationController> m_navigation;
    std::function<void(const std::string&)> m_oldSink;
};

TEST_P(GenericFileViewerTest, APDFOpensScrollsWithTheSliderAndReopensWhereItWasLeft)
{
    write("Manual.pdf", MakePDF(6));
    GenericFileViewController* v = open("Manual");
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->webView->content());
    // The kind is checked besides the page count, since the viewer also shows pictures, text and
    // web pages through the same web view.
    EXPECT_EQ(v->webView->content()->kind(), WebContent::Kind::kPDF);
    EXPECT_EQ(v->webView->content()->pageCount(), 6);
    EXPECT_EQ(v->title, "Manual");
    // Taller than the screen: the bar shows, its range the content height.
    UISlider* bar = v->scrollBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->tag(), GenericFileViewController::kScrollBarTag);
    EXPECT_EQ(v->view()->viewWithTag(GenericFileViewController::kScrollBarTag), bar);
    EXPECT_GT(bar->maximumValue(), v->view()->frame().height);
    EXPECT_EQ(bar->maximumValue(), v->getDocumentContentHeight());
    EXPECT_FALSE(bar->isHidden());
    // The slider runs down the right edge, 22 points wide.
    const GraphicsRect onScreen = bar->convertRectToView(bar->bounds(), v->view());
    // The bar's bounds are converted to the viewer's coordinates, so the 22 points are the width
    // as seen on the screen, whichever way the slider itself is turned.
    EXPECT_NEAR(onScreen.width, 22, 0.5);
    EXPECT_NEAR(onScreen.x + onScreen.width, v->view()->bounds().width, 1);
    // In the app's own pictures: a pill thumb longer than the bar is wide
    // (it runs along the page), a thin track either side of it.
    UIImage* thumb = bar->thumbImageForState(0);
    ASSERT_TRUE(thumb);
    EXPECT_GT(thumb->GetSize().width, thumb->GetSize().height);
    ASSERT_TRUE(bar->minimumTrackImageForState(0));
    EXPECT_EQ(bar->minimumTrackImageForState(0), bar->maximumTrackImageForState(0));
    EXPECT_LT(bar->minimumTrackImageForState(0)->GetSize().height, thumb->GetSize().height);

    // The fraction .7 tells cutting off from rounding. With a maximum of 5000 the slider is set to
    // 2500.7, and the page must stand at 2500, where rounding would give 2501.
    const double middle = std::trunc(bar->maximumValue() / 2) + 0.7;
    slideTo(*v, middle);
    EXPECT_EQ(scrollY(*v), int64_t(std::trunc(middle)));
    back();
    EXPECT_EQ(storedOffset("Manual.pdf"), int64_t(std::trunc(middle)));
    // The viewer of the first opening went with back(), so v is fetched anew. Page and slider are
    // both checked, as each has to be brought to the stored offset.
    v = open("Manual");
    ASSERT_TRUE(v);
    EXPECT_EQ(scrollY(*v), int64_t(std::trunc(middle)));
    EXPECT_EQ(int64_t(v->scrollBar()->value()), int64_t(std::trunc(middle)));
}

TEST_P(GenericFileViewerTest, PicturesTextAndAWebPageEachShowWhatTheyHold)
{
    write("Photo.png", MakePNG(m_scratch, 40, 30));
    write("Scan.bmp", MakeBMP(7, 5));
    write("notes-utf8.c", "int caf\xC3\xA9 = 1; // \xE2\x82\xAC\n");
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // After the little-endian mark FF FE come h, i, a blank and AC 20, which is U+20AC; the
    // expected UTF-8 for that sign is E2 82 AC.
    write("notes-utf16.c", std::string("\xFF\xFE", 2) + std::string("h\0i\0 \0\xAC\x20", 8));
    // Single-byte accents without any mark, which do not form valid UTF-8. Each must come out as
    // the two-byte form: EF in the file is C3 AF in the expected text.
    write("notes-latin1.c", "na\xEFve r\xE9sum\xE9 caf\xE9 gar\xE7on \xE0 la fa\xE7on de l'h\xF4tel\n");
    // The page tries a script, a frame on a local file and two pictures, beside one line of plain
    // words. The checks below expect the words and no trace of the rest.
    write("Page.html",
        "<html><head><script>document.write('SCRIPTED'); var f = new File('/Documents/owned');</script></head>"
        "<body><p>Visible words</p><iframe src='file:///etc/passwd'></iframe>"
        "<img src='http://example.invalid/x.png'><img src='../../../etc/hostname'></body></html>");
    // A web archive of the MIME kind shows as the text it is.
    write("Saved.mht",
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n--b\r\n"
        "Content-Type: text/html\r\n\r\n<script>alert(1)</script><p>archived</p>\r\n--b--\r\n");
    struct Case {
        const char* name;
        WebContent::Kind kind;
        const char* text;
    } cases[] = {
        { "Photo", WebContent::Kind::kImage, nullptr },
        { "Scan", WebContent::Kind::kImage, nullptr },
        { "notes-utf8", WebContent::Kind::kText, "int caf\xC3\xA9 = 1; // \xE2\x82\xAC" },
        { "notes-utf16", WebContent::Kind::kText, "hi \xE2\x82\xAC" },
        { "notes-latin1", WebContent::Kind::kText,
            "na\xC3\xAFve r\xC3\xA9sum\xC3\xA9 caf\xC3\xA9 gar\xC3\xA7on \xC3\xA0 la fa\xC3\xA7on de l'h\xC3\xB4tel" },
        { "Page", WebContent::Kind::kHTML, nullptr },
        { "Saved", WebContent::Kind::kText, "MIME-Version: 1.0" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        GenericFileViewController* v = open(each.name);
        ASSERT_TRUE(v);
        ASSERT_TRUE(v->webView->content());
        EXPECT_EQ(v->webView->content()->kind(), each.kind);
        EXPECT_FALSE(v->shownAlert());
        const std::string text = v->webView->content()->plainText();
        // Without a line feed, find gives npos and the whole text counts as the first line. Cases
        // with no expected text skip this comparison.
        if (each.text) {
            // The first line, its CR (of a CR LF end) aside.
            std::string first = text.substr(0, text.find('\n'));
            if (!first.empty() && first.back() == '\r')
                first.pop_back();
            EXPECT_EQ(first, each.text);
        }
        if (each.kind == WebContent::Kind::kHTML) {
            EXPECT_NE(text.find("Visible words"), std::string::npos) << text;
            // The script would have added "SCRIPTED" to the page, and "root:" is how the local
            // file named in the frame usually begins, so either word in the text would mean that
            // the script ran or the frame was filled.
            EXPECT_EQ(text.find("SCRIPTED"), std::string::npos) << text;
            EXPECT_EQ(text.find("root:"), std::string::npos) << text;
            EXPECT_FALSE(fs::exists(m_documents + "/owned"));
        }
        // Short content never shows the bar.
        if (each.kind != WebContent::Kind::kHTML) {
            // The bar's maximum is the height of the content, so content no higher than the view
            // leaves nothing to scroll. The web page is left out of this check.
            EXPECT_LE(v->scrollBar()->maximumValue(), v->view()->frame().height);
            EXPECT_TRUE(v->scrollBar()->isHidden());
        }
        back();
    }
}

TEST_P(GenericFileViewerTest, TheBarsHideOnTheirClocksAndTapsFollowTheIdiom)
{
    write("Long.pdf", MakePDF(4));
    GenericFileViewController* v = open("Long");
    ASSERT_TRUE(v);
    UINavigationBar& nav = m_navigation->navigationBar();
    UISlider& bar = *v->scrollBar();
    ASSERT_FALSE(bar.isHidden());
    if (phone()) {
        // On the phone the navigation bar lies half clear over the page and has a clock of its
        // own; on the pad it is left as it was and gets no timer.
        EXPECT_TRUE(nav.isTranslucent());
        EXPECT_NEAR(nav.alpha(), 0.8, 1e-9);
        ASSERT_TRUE(v->navigationBarShowTimer);
    } else {
        EXPECT_FALSE(v->navigationBarShowTimer);
    }
    // Kept so that the pad's branches can show that neither the clocks nor a tap change the
    // navigation bar.
    const double navBefore = nav.alpha();
    // The loads took about a second: the navigation bar's 4 s and the
    // scroll bar's 5 s run out in turn.
    m_harness.advance(3.2);
    // At most 1.1 + 3.2 = 4.3 s have passed since the tap on the row: enough for the 4 s of the
    // navigation bar, too little for the 5 s of the scroll bar. Longer waits in open() or tapRow()
    // would upset this.
    if (phone()) {
        EXPECT_NEAR(nav.alpha(), 0, 1e-9);
        EXPECT_FALSE(v->navigationBarShowTimer);
    }
    EXPECT_FALSE(bar.isHidden());
    // At least 0.6 + 3.2 + 2 = 5.8 s have now passed since the load, so the scroll bar's 5 s are
    // over as well.
    m_harness.advance(2);
    EXPECT_TRUE(bar.isHidden());
    if (!phone()) {
        EXPECT_EQ(nav.alpha(), navBefore);
    }

    // A tap shows the bar (and on the phone the navigation bar, for 4 s).
    v->userDidTapWebView();
    m_harness.advance(0.6);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_NEAR(bar.alpha(), 1, 1e-9);
    if (phone()) {
        EXPECT_NEAR(nav.alpha(), 0.8, 1e-9);
        ASSERT_TRUE(v->navigationBarShowTimer);
        // The next tap, while they show, hides both at once.
        v->userDidTapWebView();
        EXPECT_TRUE(bar.isHidden());
        EXPECT_NEAR(nav.alpha(), 0, 1e-9);
        EXPECT_FALSE(v->navigationBarShowTimer);
    } else {
        EXPECT_EQ(nav.alpha(), navBefore);
        // With the 0.6 s above this makes 5.6 s since the tap, past the scroll bar's 5 s.
        m_harness.advance(5);
        EXPECT_TRUE(bar.isHidden());
    }
    // A finger that moved is no tap.
    v->touchesBegan({}, nullptr);
    v->touchesMoved({}, nullptr);
    // Taken after the move and before the finger lifts, so the comparison covers just the end of
    // the touch, where a tap would have switched the bar.
    const bool hiddenBefore = bar.isHidden();
    v->touchesEnded({}, nullptr);
    EXPECT_EQ(bar.isHidden(), hiddenBefore);
}

TEST_P(GenericFileViewerTest, EachSlideScrollsToTheIntegerOffsetAndDarkensTheBarForASecond)
{
    write("Long.pdf", MakePDF(4));
    GenericFileViewController* v = open("Long");
    ASSERT_TRUE(v);
    UISlider& bar = *v->scrollBar();
    // The page must stand at 10, 250 and 0. The last value also goes upwards, so scrolling back is
    // covered.
    for (double value : { 10.9, 250.2, 0.4 }) {
        SCOPED_TRACE(value);
        slideTo(*v, value);
        EXPECT_EQ(scrollY(*v), int64_t(value));
        m_harness.advance(0.6);
        // 0.6 s after the slide the bar is still dark, and at 1.2 s it is clear again, which
        // places the end of the dark spell between the two.
        EXPECT_NEAR(bar.backgroundColor()->alpha, 0.2, 1e-9);
        m_harness.advance(0.6);
        EXPECT_NEAR(bar.backgroundColor()->alpha, 0, 1e-9);
    }
    // The bar stays for 5 s after the last slide.
    slideTo(*v, 20);
    m_harness.advance(4.5);
    // 4.5 s after this slide and 8.1 s after the first one. The bar can still show only because
    // each slide starts its 5 s again; a clock left from the first slide would have run out long
    // ago.
    EXPECT_FALSE(bar.isHidden());
    m_harness.advance(1);
    EXPECT_TRUE(bar.isHidden());
}

TEST_P(GenericFileViewerTest, LeavingWithTimersPendingFiresNothingAfterwards)
{
    write("Long.pdf", MakePDF(4));
    GenericFileViewController* v = open("Long");
    ASSERT_TRUE(v);
    slideTo(*v, 30);
    // The navigation controller lets the viewer go when it is popped. This Ref keeps the object
    // alive, so its timers and bars can be looked at after it has left the screen.
    Ref<GenericFileViewController> kept(*v);
    // Makes sure that there are timers to stop; otherwise the checks after back() would pass
    // without proving anything.
    ASSERT_TRUE(kept->scrollBarShowTimer);
    ASSERT_TRUE(kept->scrollBarBackgroundColorTimer);
    back();
    EXPECT_FALSE(kept->scrollBarShowTimer);
    EXPECT_FALSE(kept->scrollBarBackgroundColorTimer);
    EXPECT_FALSE(kept->navigationBarShowTimer);
    // The bars are the browser's again: opaque, and nothing fades them.
    EXPECT_FALSE(m_navigation->navigationBar().isTranslucent());
    EXPECT_EQ(m_navigation->navigationBar().alpha(), 1);
    const bool hidden = kept->scrollBar()->isHidden();
    const double background = kept->scrollBar()->backgroundColor()->alpha;
    // Longer than the 1, 4 and 5 s of the three timers together, so one that was still running
    // would fire within this time and change a value noted above.
    m_harness.advance(10);
    EXPECT_EQ(kept->scrollBar()->isHidden(), hidden);
    EXPECT_EQ(kept->scrollBar()->backgroundColor()->alpha, background);
    EXPECT_EQ(m_navigation->navigationBar().alpha(), 1);
    // The cycle with the web view is broken.
    EXPECT_FALSE(kept->webView->viewController);
}

TEST_P(GenericFileViewerTest, StoredOffsetsThatAreNotOffsetsOpenAtTheTopOrTheEnd)
{
    write("Long.pdf", MakePDF(3));
    // Started here instead of by the first open(), so that the values are stored while the app is
    // already running.
    start();
    struct Case {
        const char* what;
        std::function<void()> store;
        bool atEnd;
    } cases[] = {
        { "minus one",
            [] { GenericFileViewController::setLastYOffset(-1, String::Create(u"/Documents/Long.pdf").get()); },
            false },
        { "two to the 31",
            [] {
                // Two to the 31 is 2147483648, one more than a signed 32-bit number can hold. Cut
                // to 32 bits it would turn negative and open the file at the top, so an offset
                // above zero shows that it was limited to the end of the document instead.
                OfficeFileManager::defaultManager().setIntegerSetting(
                    int64_t(1) << 31, *String::Create(u"scrollY_/Documents/Long.pdf"));
            },
            true },
        { "text",
            [] {
                // Puts a string under a key that is otherwise read as a number.
                OfficeFileManager::defaultManager().setObject(
                    String::Create(u"far down").get(), *String::Create(u"scrollY_/Documents/Long.pdf"));
            },
            false },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Stored just before each opening, because the back() at the end of the case before may
        // have written a proper offset under the same key.
        each.store();
        GenericFileViewController* v = open("Long");
        ASSERT_TRUE(v);
        const int64_t y = scrollY(*v);
        EXPECT_GE(y, 0);
        if (each.atEnd) {
            EXPECT_GT(y, 0);
        } else {
            EXPECT_EQ(y, 0);
        }
        EXPECT_LE(y, v->getDocumentContentHeight());
        back();
    }
    // Without a file there is no offset to look up, and the answer is the top of the document.
    EXPECT_EQ(GenericFileViewController::lastYOffsetOfFile(nullptr), 0);
    GenericFileViewController::setLastYOffset(5, String::Create(u"").get());
    EXPECT_EQ(OfficeFileManager::defaultManager().getIntegerSetting(*String::Create(u"scrollY_")), 0);
}

TEST_P(GenericFileViewerTest, BytesThatDoNotShowGiveTheLoadErrorAlertWhoseOKLeaves)
{
    const std::string pdf = MakePDF(2);
    std::string bomb = MakePNG(m_scratch, 4, 4);
    // Width and height in the IHDR say 30000 x 30000.
    for (size_t at : { size_t(16), size_t(20) }) {
        // The width stands at byte 16, after the 8-byte signature and the chunk's length and type
        // of 4 bytes each, and the height follows at 20. Both are written high byte first: 0x7530
        // is 117 * 256 + 48 = 30000. At four bytes a pixel such a picture would need about 3.6 GB,
        // from a file of a few bytes.
        bomb[at] = 0;
        bomb[at + 1] = 0;
        bomb[at + 2] = char(0x75);
        bomb[at + 3] = char(0x30);
    }
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "Cut.pdf", pdf.substr(0, pdf.size() / 3) },
        { "Garbage.pdf", "%PDF-1.4\n\x01\x02 this is no pdf" },
        { "Cut.png", MakePNG(m_scratch, 30, 30).substr(0, 40) },
        { "Bomb.png", bomb },
        { "Archive.webarchive", std::string("bplist00\xD1\x01\x02\x00\x10\x20", 14) },
    };
    // Copied to a vector, since the encrypted file is added only on machines that can make one.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // An encrypted PDF, where qpdf can make one.
    if (std::system("command -v qpdf >/dev/null 2>&1") == 0) {
        const fs::path plain = m_scratch + "/plain.pdf", locked = m_scratch + "/locked.pdf";
        std::ofstream(plain, std::ios::binary) << pdf;
        // The file needs a password to open, and the viewer is given none. If qpdf fails, the file
        // is missing, Bytes() gives an empty string, and the ASSERT on empty bytes below stops the
        // test.
        RunShell("qpdf --encrypt user owner 256 -- '" + plain.string() + "' '" + locked.string() + "' 2>&1");
        all.push_back({ "Locked.pdf", Bytes(locked) });
    }
    for (const Case& each : all) {
        SCOPED_TRACE(each.name);
        ASSERT_FALSE(each.bytes.empty());
        write(each.name, each.bytes);
        // The row is looked up by the part before the first dot: "Garbage.pdf" is tapped as
        // "Garbage".
        const std::string stem = std::string(each.name).substr(0, std::string(each.name).find('.'));
        GenericFileViewController* v = open(stem);
        ASSERT_TRUE(v);
        ASSERT_TRUE(v->shownAlert());
        EXPECT_EQ(v->shownAlert()->title(), Key(u"Error"));
        EXPECT_EQ(v->shownAlert()->message(), Key(u"Error loading document"));
        // Drawn as a card over the window, gone with its answer.
        auto cards = [&] {
            size_t n = 0;
            for (UIView* view : m_harness.window().subviews())
                n += dynamic_cast<EditorAlertPanel*>(view) != nullptr;
            return n;
        };
        EXPECT_EQ(cards(), 1u);
        // OK also leaves the viewer, so no back() follows, and a browser must be on top again.
        ASSERT_TRUE(m_harness.tapAlertButton(0));
        m_harness.advance(1);
        EXPECT_EQ(cards(), 0u);
        EXPECT_TRUE(topBrowser());
        // "Cut.pdf" and "Cut.png" have the same stem, and tapRow takes the first row that begins
        // with it. Each file is therefore removed before the next is written.
        fs::remove(m_documents + "/" + each.name);
    }
}

TEST_P(GenericFileViewerTest, OddTextAndAnOverclaimingPDFShowWithoutHarm)
{
    std::string claims = MakePDF(2);
    // Changes the number after each "/Count " (seven characters) to 100000. The search goes on one
    // place further each time, so it does not find the same entry again. The longer number also
    // moves the cross-reference table, so the position named at the end of the file no longer fits
    // it.
    for (size_t at = claims.find("/Count "); at != std::string::npos; at = claims.find("/Count ", at + 1)) {
        const size_t end = claims.find_first_not_of("0123456789", at + 7);
        claims.replace(at + 7, end - at - 7, "100000");
    }
    write("Claims.pdf", claims);
    // A page a million points a side.
    std::string vast = MakePDF(1);
    // The text must be spelled exactly as the PDF writer puts it; its 25 characters are what is
    // replaced. If the writer changes its spacing, the ASSERT stops the test here instead of
    // letting it run on an ordinary page.
    const size_t box = vast.find("/MediaBox [ 0 0 612 792 ]");
    ASSERT_NE(box, std::string::npos);
    vast.replace(box, 25, "/MediaBox [ 0 0 1000000 1000000 ]");
    write("Vast.pdf", vast);
    // C3 announces a second byte that 28 cannot be, and FF, FE and FD do not occur in UTF-8 at
    // all. The words around them must still show.
    write("bad-utf8.c", "ok \xC3\x28 \xFF\xFE\xFD end\n");
    // Seven bytes: the mark, two whole characters, and one byte left over that makes no character.
    write("odd-utf16.c", std::string("\xFF\xFEh\0i\0!", 7));
    // The length keeps the three zero bytes in the file. The test looks for the word after them,
    // so text cut off at the first zero would fail.
    write("nuls.c", std::string("before\0\0\0after\n", 15));
    // With no word to look for, the case may end in a shown document or in the load-error alert;
    // the test accepts both.
    struct Case {
        const char* name;
        const char* shows;
    } cases[] = {
        { "bad-utf8", "ok" },
        { "odd-utf16", "hi" },
        { "nuls", "after" },
        { "Claims", nullptr },
        { "Vast", nullptr },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        GenericFileViewController* v = open(each.name);
        ASSERT_TRUE(v);
        if (each.shows) {
            ASSERT_TRUE(v->webView->content());
            EXPECT_FALSE(v->shownAlert());
            EXPECT_NE(v->webView->content()->plainText().find(each.shows), std::string::npos)
                << v->webView->content()->plainText();
        } else if (!v->shownAlert()) {
            // Shown: never more pages than the file holds, its height
            // within the view's bounds.
            ASSERT_TRUE(v->webView->content());
            // The first file holds two pages though it claims 100000, so the count must come from
            // the pages found and not from the claim.
            EXPECT_LE(v->webView->content()->pageCount(), 2);
            EXPECT_LE(v->getDocumentContentHeight(), int32_t(WebLimits::kMaxContentHeight));
        }
        // The alert's answer may already have left the viewer, so back() is called only if one is
        // still on top; a second pop would leave Local Files too.
        if (v->shownAlert())
            m_harness.tapAlertButton(0);
        m_harness.advance(1);
        if (viewer())
            back();
    }
}

// Large files: a 20 MB PDF (a scanned file's size) shows its pages; a
// 100 MB text file is refused with the load-error alert. A PDF whose
// opening action is a script shows its pages and runs nothing.
TEST_P(GenericFileViewerTest, ALargePDFShowsAHugeTextIsRefusedAndAPDFsScriptNeverRuns)
{
    // Padding after the end, then the same cross-reference named again:
    // the file a reader sees is the small one.
    const std::string small = MakePDF(3);
    // The last "startxref" is the one that counts. The number after its nine characters is the
    // position of the cross-reference table in the file.
    const size_t mark = small.rfind("startxref");
    ASSERT_NE(mark, std::string::npos);
    const std::string xref = std::to_string(std::atoll(small.c_str() + mark + 9));
    // A line that starts with a percent sign is a comment in a PDF. This one is 1 + 98 + 1 = 100
    // bytes long, and it is repeated until the file reaches 20 MB.
    const std::string line = "%" + std::string(98, 'p') + "\n";
    std::string large = small;
    large.reserve(21u << 20);
    while (large.size() < (20u << 20))
        large += line;
    // The padding was added behind the small file, so nothing in it moved and the old position is
    // still right. Readers look for this entry near the end, which is why it has to be repeated
    // there.
    large += "startxref\n" + xref + "\n%%EOF\n";
    write("Scanned.pdf", large);
    {
        // The block frees the 100 MB string before the app opens anything.
        std::string text;
        text.reserve(100u << 20);
        const std::string row = "a line of a very long log file\n";
        while (text.size() < (100u << 20))
            text += row;
        write("Huge.c", text);
    }
    // The catalogue's opening action a script that would write a file.
    std::string scripted = MakePDF(1);
    const size_t catalog = scripted.find("/Type /Catalog");
    ASSERT_NE(catalog, std::string::npos);
    // Put in front of the type entry, so it lands inside the catalogue's own dictionary, where an
    // opening action belongs.
    scripted.insert(catalog,
        "/OpenAction << /S /JavaScript /JS (this.exportDataObject({cName: 'x', nLaunch: 2}); "
        "app.alert('SCRIPT RAN');) >> ");
    write("Scripted.pdf", scripted);

    GenericFileViewController* v = open("Scanned");
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->shownAlert());
    ASSERT_TRUE(v->webView->content());
    EXPECT_EQ(v->webView->content()->kind(), WebContent::Kind::kPDF);
    EXPECT_EQ(v->webView->content()->pageCount(), 3);
    // Three pages must be taller than two screens; a document shown with just its first page would
    // fail here.
    EXPECT_GT(v->getDocumentContentHeight(), 2 * v->view()->frame().height);
    back();

    v = open("Huge");
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->shownAlert());
    EXPECT_EQ(v->shownAlert()->message(), Key(u"Error loading document"));
    m_harness.tapAlertButton(0);
    m_harness.advance(1);
    EXPECT_TRUE(topBrowser());

    // The lambda runs at once and gives a fixed list of the files under the scratch folder. It is
    // taken after the other two documents have been opened and left, so their traces do not count
    // as new.
    const std::set<std::string> before = [&] {
        std::set<std::string> names;
        for (const auto& item : fs::recursive_directory_iterator(m_scratch))
            names.insert(item.path().string());
        return names;
    }();
    v = open("Scripted");
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->shownAlert());
    ASSERT_TRUE(v->webView->content());
    EXPECT_EQ(v->webView->content()->kind(), WebContent::Kind::kPDF);
    EXPECT_EQ(v->webView->content()->pageCount(), 1);
    EXPECT_EQ(v->webView->content()->plainText().find("SCRIPT RAN"), std::string::npos);
    EXPECT_TRUE(UIApplication::presentedAlerts().empty());
    back();
    std::set<std::string> after;
    for (const auto& item : fs::recursive_directory_iterator(m_scratch))
        after.insert(item.path().string());
    // Nothing new but the settings file's own rewrite.
    for (const std::string& name : after)
        if (!before.contains(name)) {
            // The name is searched for and not compared whole, so a file that carries
            // "settings.xml" within a longer name passes as well.
            EXPECT_NE(name.find("settings.xml"), std::string::npos) << name;
        }
}

TEST_P(GenericFileViewerTest, PrintingFollowsAllowPrinting)
{
    write("Manual.pdf", MakePDF(3));
    const fs::path saved = m_scratch + "/saved";
    fs::create_directories(saved);
    // Set so that a job saved as a PDF during this test would land in the scratch folder.
    UIPrintInteractionController::sharedPrintController().setSaveAsPDFFolder(saved.string());
    for (int64_t policy : { 0, 1, 2 }) {
        SCOPED_TRACE(policy);
        SetApplicationPolicyValue("allowPrinting", policy);
        // A RefPtr, because the viewer is used again after steps that could take it off the
        // screen.
        RefPtr<GenericFileViewController> v = open("Manual");
        ASSERT_TRUE(v);
        Recorder recorder;
        v->delegate = &recorder;
        // Clears the alerts of the round before, so that alertShown() answers for this policy
        // alone.
        UIApplication::reset();
        v->print();
        m_harness.advance(0.1);
        UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
        // Policy 0 gives the alert and does not ask the delegate; 1 asks the delegate and opens
        // the print controller; 2 asks the delegate and opens neither. The three checks together
        // tell the cases apart.
        EXPECT_EQ(alertShown(Key(u"PRINT_FEATURE_DISABLED")), policy == 0);
        EXPECT_EQ(controller.isPresented(), policy == 1);
        EXPECT_EQ(recorder.printedPaths.size(), policy == 0 ? 0u : 1u);
        if (!recorder.printedPaths.empty()) {
            EXPECT_EQ(recorder.printedPaths[0], "/Documents/Manual.pdf");
        }
        if (policy == 1) {
            EXPECT_EQ(controller.printInfo->jobName, "Manual");
            ASSERT_TRUE(controller.printFormatter);
            controller.dismissAnimated(false);
        }
        if (policy == 0) {
            m_harness.tapAlertButton(0);
            // Unlike the load-error alert, this one leaves the viewer open when it is answered.
            EXPECT_EQ(viewer(), v.get());
        }
        m_harness.advance(1);
        // The recorder lives only for this round of the loop, so the viewer must lose its pointer
        // before back() can call on it.
        v->delegate = nullptr;
        if (viewer())
            back();
    }
}

TEST_P(GenericFileViewerTest, APrintedPDFHasTheSourcesPagesAndWords)
{
    if (std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    if (!kelmo::test::CorpusPresent())
        GTEST_SKIP() << "the corpus is missing";
    // A 13-page PDF of a corpus document, as the app prints documents.
    const std::string docx = Bytes(kelmo::test::CorpusRoot() / "poi" / "document" / "bug57031.docx");
    RefPtr<Data> pdf = GenericFileViewController::OfficeDocumentAsPDF(
        *Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(docx.data()), docx.size())),
        "bug57031.docx");
    ASSERT_TRUE(pdf);
    write("Manual.pdf", std::string(reinterpret_cast<const char*>(pdf->Bytes()), pdf->Length()));
    const fs::path source = m_documents + "/Manual.pdf";
    // Counted by an outside tool, so the source, the panel and the printed file are measured
    // against a number the app did not produce.
    const int pages = PdfPages(source);
    ASSERT_GT(pages, 2);

    const fs::path saved = m_scratch + "/saved";
    fs::create_directories(saved);
    UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
    controller.setSaveAsPDFFolder(saved.string());
    SetApplicationPolicyValue("allowPrinting", 1);
    GenericFileViewController* v = open("Manual");
    ASSERT_TRUE(v);
    v->print();
    m_harness.advance(0.5);
    UIPrintPanelViewController* panel = controller.panel();
    ASSERT_TRUE(panel);
    const std::optional<size_t> row = panel->list().rowTitled(UIPrintInteractionController::kSaveAsPDFTitle);
    ASSERT_TRUE(row);
    const GraphicsRect r = panel->list().rectForRow(*row);
    m_harness.tap(m_harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
    EXPECT_EQ(panel->pageCount(), pages);
    UIView* button = m_harness.find(UIPrintPanelViewController::kTagPrint);
    ASSERT_TRUE(button);
    const GraphicsRect b = button->bounds();
    m_harness.tap(m_harness.pointInView(*button, { b.x + b.width / 2, b.y + b.height / 2 }));
    // Right after the tap the job may not have started, when isJobRunning() is false and the
    // folder still empty; waiting on both avoids stopping too early. The limit of 20000 turns ends
    // the loop if no file ever comes.
    for (int i = 0; i < 20000 && (controller.isJobRunning() || fs::is_empty(saved)); ++i)
        m_harness.advance(UIPrintInteractionController::kStepSeconds);
    EXPECT_FALSE(controller.isJobRunning());
    std::vector<fs::path> jobs;
    for (const auto& entry : fs::directory_iterator(saved))
        jobs.push_back(entry.path());
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(PdfPages(jobs[0]), pages);
    size_t words = 0;
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const std::string want = PdfWords(source, page);
        // Counts the blanks between words, one fewer than the words on a page. The total must pass
        // 100, as otherwise two files without any text would compare equal page by page.
        words += std::count(want.begin(), want.end(), ' ');
        EXPECT_EQ(PdfWords(jobs[0], page), want);
    }
    EXPECT_GT(words, 100u);
}

// Through a real print server's queue (tests/interop/viewer_print_cups.sh
// names it and a folder for the source): the viewer's print of a 13-page
// PDF tapped on to the queue and sent; the script reads the queue's PDF.
TEST_P(GenericFileViewerTest, APrintedPDFThroughARealQueue)
{
    const char* printer = std::getenv("KELMO_PRINT_TEST_PRINTER");
    const char* server = std::getenv("KELMO_PRINT_TEST_SERVER");
    const char* keep = std::getenv("KELMO_VIEWER_PRINT_SOURCE");
    // All three variables have to be set: the queue to tap, the server to ask and the folder for
    // the source. Without them, or in a build without CUPS, the test is skipped and does not fail.
    if (!printer || !server || !keep || !PrintServer::IsBuiltWithCUPS())
        GTEST_SKIP() << "no print server (tests/interop/viewer_print_cups.sh runs this with one)";
    if (!kelmo::test::CorpusPresent())
        GTEST_SKIP() << "the corpus is missing";
    ::setenv("CUPS_SERVER", server, 1);
    const std::string docx = Bytes(kelmo::test::CorpusRoot() / "poi" / "document" / "bug57031.docx");
    RefPtr<Data> pdf = GenericFileViewController::OfficeDocumentAsPDF(
        *Data::Create(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(docx.data()), docx.size())),
        "bug57031.docx");
    ASSERT_TRUE(pdf);
    const std::string bytes(reinterpret_cast<const char*>(pdf->Bytes()), pdf->Length());
    write("Manual.pdf", bytes);
    // The test runs once for each idiom, so each run leaves its source under its own name and does
    // not write over the other's.
    std::ofstream(std::string(keep) + (phone() ? "/phone.pdf" : "/pad.pdf"), std::ios::binary) << bytes;
    SetApplicationPolicyValue("allowPrinting", 1);
    UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
    GenericFileViewController* v = open("Manual");
    ASSERT_TRUE(v);
    v->print();
    m_harness.advance(0.5);
    UIPrintPanelViewController* panel = controller.panel();
    ASSERT_TRUE(panel);
    const std::optional<size_t> row = panel->list().rowTitled(printer);
    ASSERT_TRUE(row) << "the panel does not list " << printer;
    const GraphicsRect r = panel->list().rectForRow(*row);
    m_harness.tap(m_harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
    UIView* button = m_harness.find(UIPrintPanelViewController::kTagPrint);
    ASSERT_TRUE(button);
    const GraphicsRect b = button->bounds();
    m_harness.tap(m_harness.pointInView(*button, { b.x + b.width / 2, b.y + b.height / 2 }));
    // The queue works in real time: wait on the clock, not on a count of
    // turns (a loaded machine ran out of turns with the job still going).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Waits for the panel to close as well as for the job to end, and gives up after 120 seconds,
    // so a queue that hangs fails the checks below instead of holding up the run.
    while ((controller.isJobRunning() || controller.panel()) && std::chrono::steady_clock::now() < deadline) {
        m_harness.advance(UIPrintInteractionController::kStepSeconds);
        // The harness moves only its own clock. The short sleep gives the print server real time
        // to work and keeps this loop from taking the whole processor.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(controller.isJobRunning());
    EXPECT_FALSE(controller.panel());
    EXPECT_FALSE(v->shownAlert());
    ::unsetenv("CUPS_SERVER");
}

TEST_P(GenericFileViewerTest, TheTemporaryFolderIsEmptiedOnlyWhenItIsTheAppsOwn)
{
    // After a load: the app's folder empty, subfolders included; the
    // container's own /tmp untouched.
    fs::create_directories(m_native + "/sub/deeper");
    ::chmod(m_native.c_str(), 0700);
    // The folder was closed to others (0700) just before, since a folder open to others is
    // refused, as a case further down shows.
    std::ofstream(m_native + "/a.tmp") << "a";
    std::ofstream(m_native + "/sub/deeper/b.tmp") << "b";
    fs::create_directories(m_root + "/tmp");
    std::ofstream(m_root + "/tmp/keep.tmp") << "keep";
    const fs::path outside = m_scratch + "/outside";
    fs::create_directories(outside);
    std::ofstream(outside / "precious") << "p";
    // A link inside the folder must be removed as a link. If the emptying followed it, the file
    // "precious" outside would be lost.
    fs::create_symlink(outside, m_native + "/link");
    write("Manual.pdf", MakePDF(1));
    ASSERT_TRUE(open("Manual"));
    EXPECT_TRUE(fs::is_empty(m_native));
    EXPECT_TRUE(fs::exists(m_root + "/tmp/keep.tmp"));
    EXPECT_TRUE(fs::exists(outside / "precious"));

    // Folders that are not the app's own are left alone.
    struct Case {
        const char* what;
        // A function and not a ready path, so that each folder is made only when its case runs.
        std::function<std::string()> make;
    } cases[] = {
        { "open to others",
            [&] {
                const std::string f = m_scratch + "/shared";
                fs::create_directories(f);
                ::chmod(f.c_str(), 0755);
                return f;
            } },
        { "a link to a folder",
            [&] {
                const std::string f = m_scratch + "/linked";
                // The folder behind the link is set to 0700 below, so its permissions give no
                // ground for refusal and the case depends on the link alone.
                fs::create_directory_symlink(outside, f);
                ::chmod(outside.c_str(), 0700);
                return f;
            } },
        { "a relative path", [] { return std::string("relative/tmp"); } },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string folder = each.make();
        SetNativeTemporaryFolder(folder);
        // is_directory follows links, so the linked folder gets a file to lose too. The relative
        // path names nothing that exists and is passed over here.
        if (fs::is_directory(folder))
            std::ofstream(fs::path(folder) / "precious") << "p";
        // -1 says that the folder was refused; a folder that was accepted and emptied gives 0, as
        // the last case shows.
        EXPECT_EQ(DeleteAllTemporaryNativeFiles(), -1);
        if (fs::is_directory(folder)) {
            EXPECT_TRUE(fs::exists(fs::path(folder) / "precious"));
        }
    }
    // The refusal must come before anything is made; otherwise a folder would appear in the
    // directory the tests run in.
    EXPECT_FALSE(fs::exists("relative"));
    // A missing folder is made, closed to others.
    SetNativeTemporaryFolder(m_scratch + "/fresh");
    EXPECT_EQ(DeleteAllTemporaryNativeFiles(), 0);
    struct stat info { };
    ASSERT_EQ(::stat((m_scratch + "/fresh").c_str(), &info), 0);
    // The mask leaves out the file-type bits that stat reports beside the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The pad's detail pane: the viewer slid to the middle and closed with the
// pane's Close keeps the offset it showed, and opens there again.
TEST(GenericFileViewerPad, ThePanesCloseKeepsTheOffsetShown)
{
    // This test stands outside the fixture, since the pad's split screen is launched in another
    // way, so it sets and resets the global state by itself.
    DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
    ResetCachedSystemChecks();
    UITestHarness harness(UIScreenProfile::Tablet());
    auto oldSink = SetContainerLogSink([](const std::string&) {});
    char pattern[] = "/tmp/kelmo-viewer-pad-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string scratch = pattern;
    {
        // The inner block makes sure that the container and the app delegate are gone before the
        // global settings are put back and the folder is removed.
        ContainerError error;
        std::unique_ptr<SecureContainer> container
            = SecureContainer::Open(scratch + "/root", harness.runLoop(), &error);
        ASSERT_TRUE(container) << error.message;
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        SetNativeTemporaryFolder(scratch + "/native");
        RootViewController::setOpenSheet(nullptr);
        const std::string documents = container->root().hostPath() + "/Documents";
        fs::create_directories(documents);
        std::ofstream(documents + "/Manual.pdf", std::ios::binary) << MakePDF(12);
        auto delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        browser_test::GuideCopiedBefore();
        // The shell is built first because the callback below asks the delegate for its master
        // view controller when the list has loaded.
        delegate->launchPadShell(harness.window());
        delegate->onListLoaded = [&delegate] { delegate->masterViewController()->userWasAuthorised(); };
        delegate->launch();
        harness.advance(0.5);
        DetailViewController2& detail = *delegate->detailViewController();
        // Opens the file in the detail pane and gives the viewer shown there. It is used twice, as
        // the first viewer is gone once the pane is closed.
        auto show = [&]() -> GenericFileViewController* {
            Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Manual.pdf"));
            detail.viewSheet(*entry);
            for (int i = 0; i < 6; ++i)
                harness.advance(0);
            harness.advance(1);
            return detail.shownViewer();
        };
        GenericFileViewController* v = show();
        ASSERT_TRUE(v);
        ASSERT_TRUE(v->webView->content());
        UISlider& bar = *v->scrollBar();
        bar.setValue(std::trunc(bar.maximumValue() / 2));
        bar.sendActionsForControlEvents(kUIControlEventValueChanged, nullptr);
        // Longer than the 5 s after which the scroll bar hides, so the offset has to outlast that
        // as well.
        harness.advance(6);
        // Read before the pane is closed, because the page cannot be asked afterwards. This number
        // is what the settings and the second opening are compared with.
        const int64_t shown = std::atoll(v->webView->stringByEvaluatingJavaScriptFromString("scrollY").c_str());
        EXPECT_GT(shown, 0);
        // The pane's Close item.
        UIBarButtonItem* close = v->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(close);
        close->tap();
        harness.advance(1);
        EXPECT_FALSE(detail.shownViewer());
        EXPECT_EQ(
            OfficeFileManager::defaultManager().getIntegerSetting(*String::Create(u"scrollY_/Documents/Manual.pdf")),
            shown);
        v = show();
        ASSERT_TRUE(v);
        EXPECT_EQ(std::atoll(v->webView->stringByEvaluatingJavaScriptFromString("scrollY").c_str()), shown);
        // Closes the second viewer if it offers the item, so that the window is taken down without
        // an open document.
        if (UIBarButtonItem* again = v->navigationItem().leftBarButtonItem())
            again->tap();
        harness.advance(1);
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        RootViewController::setOpenSheet(nullptr);
        delegate.reset();
        container.reset();
    }
    SetNativeTemporaryFolder({});
    SetContainerLogSink(oldSink);
    ResetCachedSystemChecks();
    fs::remove_all(scratch);
}

// ---- Versions ----

class VersionsTest : public GenericFileViewerTest {
protected:
    // Plan.txt saved count times, each save keeping the one before.
    void saveTimes(const std::vector<std::string>& contents)
    {
        Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Plan.c"));
        for (const std::string& text : contents) {
            // The first text has nothing before it to keep, so four texts leave three versions and
            // two texts leave one. The version must be added before write() replaces the content.
            if (fs::exists(m_documents + "/Plan.c")) {
                ASSERT_TRUE(entry->addFileVersion(*entry->filename));
            }
            write("Plan.c", text);
        }
    }
    EditFileVersionsViewController* openVersions(const std::string& name)
    {
        if (!m_delegate)
            start();
        toLocalFiles();
        topBrowser()->reloadData();
        // Searches the top screen directly, so the file must exist before this call; the table was
        // reloaded just above to find it.
        std::optional<UIIndexPath> row = rowOf(name);
        EXPECT_TRUE(row);
        if (!row)
            return nullptr;
        // The screen the Info panel's "Previous versions" row pushes (the
        // panel offers the row for editable kinds only).
        SpreadSheetObject* entry = topBrowser()->sheetFromIndexPath(*row);
        EXPECT_TRUE(entry);
        if (!entry)
            return nullptr;
        // The navigation controller keeps the screen after the push, so the pointer returned stays
        // good when this Ref ends, until the screen is popped.
        Ref<EditFileVersionsViewController> versions = EditFileVersionsViewController::initWithStyle();
        versions->sheet = entry;
        m_navigation->loadAndPushViewController(*versions, true);
        m_harness.advance(1);
        return versionsScreen();
    }
    std::string rowText(EditFileVersionsViewController& s, long row, bool detail = false)
    {
        RefPtr<UITableViewCell> cell = s.cellForRowAtIndexPath(s.tableView(), { 0, row });
        UILabel* label = detail ? cell->detailTextLabel() : &cell->textLabel();
        return String::Create(label->text())->UTF8();
    }
};

TEST_P(VersionsTest, ListPreviewRevertAndCancel)
{
    saveTimes({ "first\n", "second\n", "third!\n", "fourth now\n" });
    // Distinct times, newest first.
    for (int n = 1; n <= 3; ++n) {
        const fs::path p = m_documents + "/._" + std::to_string(n) + "_Plan.c";
        ASSERT_TRUE(fs::exists(p));
        // The saves above happen within moments, so their times could be equal. Setting them one,
        // two and three days back gives each row its own text and fixes the order, with version 1
        // on top.
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24 * n));
    }
    EditFileVersionsViewController* s = openVersions("Plan");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title, Key(u"Previous versions"));
    EXPECT_EQ(s->tableView().style(), UITableViewStyle::kGrouped);
    ASSERT_EQ(s->numberOfRowsInSection(s->tableView(), 0), 3);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        struct stat info { };
        const std::string p = m_documents + "/._" + std::to_string(n) + "_Plan.c";
        ASSERT_EQ(::stat(p.c_str(), &info), 0);
        // Version n stands in row n - 1. Time and size are taken from the disk and put through the
        // app's own formatting, so the test does not depend on the time zone.
        EXPECT_EQ(rowText(*s, n - 1), EditFileVersionsViewController::VersionTimeText(double(info.st_mtime))->UTF8());
        EXPECT_EQ(rowText(*s, n - 1, true), SizeInBytesFromDecimal(uint64_t(info.st_size))->UTF8());
    }
    EXPECT_NE(rowText(*s, 0), rowText(*s, 1));
    EXPECT_TRUE(s->previewButton()->isEnabled());
    EXPECT_TRUE(s->revertButton()->isEnabled());
    EXPECT_EQ(s->view()->viewWithTag(EditFileVersionsViewController::kPreviewTag), s->previewButton());
    EXPECT_EQ(s->view()->viewWithTag(EditFileVersionsViewController::kRevertTag), s->revertButton());

    // Preview the second: the viewer on that version, titled as the file.
    s->tableView().selectRowAtIndexPath(UIIndexPath { 0, 1 }, false, UITableViewScrollPosition::kNone);
    s->didSelectRowAtIndexPath(s->tableView(), { 0, 1 });
    s->previewVersion();
    for (int i = 0; i < 6; ++i)
        m_harness.advance(0);
    m_harness.advance(0.6);
    GenericFileViewController* v = viewer();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->title, "Plan");
    EXPECT_EQ(v->delegate, s);
    ASSERT_TRUE(v->webView->content());
    EXPECT_EQ(v->webView->content()->plainText().substr(0, 6), "second");
    back();
    // The selection comes back.
    ASSERT_EQ(versionsScreen(), s);
    ASSERT_TRUE(s->tableView().indexPathForSelectedRow());
    EXPECT_EQ(s->tableView().indexPathForSelectedRow()->row, 1);

    // Cancel leaves all as it was. The confirmation is drawn as a card over
    // the window (a window shows no alert by itself), gone after the answer.
    auto cards = [&] {
        size_t n = 0;
        for (UIView* view : m_harness.window().subviews())
            n += dynamic_cast<EditorAlertPanel*>(view) != nullptr;
        return n;
    };
    // Kept to prove that asking and then cancelling does not touch the file.
    const std::string before = Bytes(m_documents + "/Plan.c");
    s->revertVersion();
    ASSERT_TRUE(
        alertShown(Key(u"You are about to revert to an earlier version. Are you sure you wish to revert to this "
                       u"version?")));
    EXPECT_EQ(cards(), 1u);
    ASSERT_TRUE(m_harness.tapAlertButton(Key(u"Cancel")));
    m_harness.advance(0.5);
    EXPECT_EQ(cards(), 0u);
    EXPECT_EQ(Bytes(m_documents + "/Plan.c"), before);
    EXPECT_EQ(s->numberOfRowsInSection(s->tableView(), 0), 3);

    // Revert: the file is the second version again, the list has four
    // rows, the former file first and the chosen one third.
    s->revertVersion();
    ASSERT_TRUE(m_harness.tapAlertButton(Key(u"Revert")));
    m_harness.advance(0.5);
    EXPECT_EQ(Bytes(m_documents + "/Plan.c"), "second\n");
    ASSERT_EQ(s->numberOfRowsInSection(s->tableView(), 0), 4);
    // The file that was replaced becomes version 1, and the others move up by one: "second",
    // number 2 before the revert, is now number 3. Nothing is lost, so a revert can itself be
    // reverted.
    EXPECT_EQ(Bytes(m_documents + "/._1_Plan.c"), "fourth now\n");
    EXPECT_EQ(Bytes(m_documents + "/._3_Plan.c"), "second\n");
    EXPECT_TRUE(s->revertFailure().empty());
}

TEST_P(VersionsTest, NoVersionsDisablesBothButtonsAndAGoneVersionChangesNothing)
{
    write("Plan.c", "only\n");
    EditFileVersionsViewController* s = openVersions("Plan");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->numberOfRowsInSection(s->tableView(), 0), 0);
    EXPECT_FALSE(s->previewButton()->isEnabled());
    EXPECT_FALSE(s->revertButton()->isEnabled());
    // Called directly, as the disabled button would not pass on a tap. With no version to show,
    // the screen must stay as it is.
    s->previewVersion();
    m_harness.advance(0.5);
    EXPECT_EQ(versionsScreen(), s);
    // Twice, from the versions to Local Files and from there to the top screen, so that
    // openVersions() enters Local Files again.
    back();
    back();
    // Without this the old content would be kept as a version by the next saves, and the list
    // would have two rows instead of one.
    fs::remove(m_documents + "/Plan.c");

    // A version deleted under the screen: Preview shows the load-error
    // alert; Revert fails, telling why, and the file keeps its content.
    saveTimes({ "a\n", "b\n" });
    s = openVersions("Plan");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->numberOfRowsInSection(s->tableView(), 0), 1);
    // The list has already been read, so its row now points to a file that no longer exists.
    fs::remove(m_documents + "/._1_Plan.c");
    s->previewVersion();
    for (int i = 0; i < 6; ++i)
        m_harness.advance(0);
    ASSERT_TRUE(viewer());
    ASSERT_TRUE(viewer()->shownAlert());
    EXPECT_EQ(viewer()->shownAlert()->message(), Key(u"Error loading document"));
    m_harness.tapAlertButton(0);
    m_harness.advance(1);
    // The alert's OK leaves just the viewer, and the same versions screen is on top again.
    ASSERT_EQ(versionsScreen(), s);
    s->revertVersion();
    ASSERT_TRUE(m_harness.tapAlertButton(Key(u"Revert")));
    m_harness.advance(0.5);
    EXPECT_EQ(Bytes(m_documents + "/Plan.c"), "b\n");
    EXPECT_FALSE(s->revertFailure().empty());
}

TEST_P(VersionsTest, ARevertThatCannotWriteLeavesTheFileAsItWas)
{
    saveTimes({ "kept version\n", "current text\n" });
    EditFileVersionsViewController* s = openVersions("Plan");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->numberOfRowsInSection(s->tableView(), 0), 1);
    // Files may grow to 4 bytes only, as on a full disk.
    struct rlimit before { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which would end the whole test program. With the
    // signal ignored, the write fails with an error instead, and that is the failure the revert
    // has to handle.
    void (*oldHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    s->revertVersion();
    // Kept in a variable and checked later: an ASSERT here would leave the test with the limit
    // still on, and later writes in the same process would fail too.
    const bool tapped = m_harness.tapAlertButton(Key(u"Revert"));
    m_harness.advance(0.5);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(tapped);
    EXPECT_EQ(Bytes(m_documents + "/Plan.c"), "current text\n");
    EXPECT_FALSE(s->revertFailure().empty());
    EXPECT_TRUE(alertShown(s->revertFailure()));
    // The kept version is still there and listed, under its own number.
    Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Plan.c"));
    Ref<MutableArray> listed = entry->fileVersions();
    ASSERT_EQ(listed->Count(), 1u);
    // The listed name counts from the container's root, so the host's path to that root is put in
    // front before the file is read.
    EXPECT_EQ(Bytes(m_root + listed->At<SpreadSheetObject>(0)->filename->UTF8()), "kept version\n");
    EXPECT_EQ(listed->At<SpreadSheetObject>(0)->filename->UTF8(), "/Documents/._1_Plan.c");
}

TEST_P(VersionsTest, AKeptDocumentPreviewsAsItsPagesAndRevertsByteForByte)
{
    if (!kelmo::test::CorpusPresent())
        GTEST_SKIP() << "the corpus is missing";
    const std::string older = Bytes(kelmo::test::CorpusRoot() / "poi" / "document" / "bug57031.docx");
    const std::string newer = Bytes(kelmo::test::CorpusRoot() / "poi" / "document" / "heading123.docx");
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(newer.empty());
    write("Plan.docx", older);
    Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Plan.docx"));
    // Keeps the older document as version 1 before the newer one takes its place.
    ASSERT_TRUE(entry->addFileVersion(*entry->filename));
    write("Plan.docx", newer);
    EditFileVersionsViewController* s = openVersions("Plan");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->numberOfRowsInSection(s->tableView(), 0), 1);
    s->previewVersion();
    for (int i = 0; i < 8; ++i)
        m_harness.advance(0);
    m_harness.advance(0.6);
    GenericFileViewController* v = viewer();
    ASSERT_TRUE(v);
    ASSERT_FALSE(v->shownAlert());
    ASSERT_TRUE(v->webView->content());
    // A word-processor document is turned into a PDF for the viewer, so the preview is checked by
    // its kind and pages and not by the file's bytes.
    EXPECT_EQ(v->webView->content()->kind(), WebContent::Kind::kPDF);
    EXPECT_GT(v->webView->content()->pageCount(), 2);
    const std::string text = v->webView->content()->plainText();
    // Words from the older document show that the kept version was opened and not the current
    // file.
    EXPECT_NE(text.find("Kaplan-Meier"), std::string::npos) << text.substr(0, 200);
    back();
    s->revertVersion();
    ASSERT_TRUE(m_harness.tapAlertButton(Key(u"Revert")));
    m_harness.advance(0.5);
    EXPECT_EQ(Bytes(m_documents + "/Plan.docx"), older);
    // The newer document takes number 1 and the kept one moves to 2, so the older bytes are now
    // found twice: as the file itself and as a version.
    EXPECT_EQ(Bytes(m_documents + "/._1_Plan.docx"), newer);
    EXPECT_EQ(Bytes(m_documents + "/._2_Plan.docx"), older);
    EXPECT_EQ(s->numberOfRowsInSection(s->tableView(), 0), 2);
}

// A container on a small file system of its own, full: the revert fails,
// the file keeps its content, the version stays, and the alert says there
// is no room. Needs the right to mount (skipped without it).
TEST(VersionsFullDisk, ARevertOnAFullDiskLeavesTheFileAndSaysWhy)
{
    char pattern[] = "/tmp/kelmo-versions-full-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string mountPoint = pattern;
    // The mount fails without the right to do it. The folder is still empty then, so it can be
    // removed before the test is skipped.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=2m") != 0) {
        fs::remove(mountPoint);
        GTEST_SKIP() << "no right to mount a small file system here";
    }
    auto oldSink = SetContainerLogSink([](const std::string&) {});
    {
        // All that holds files on the small file system lives in this block and is gone before it
        // is unmounted.
        UITestHarness harness;
        ContainerError error;
        std::unique_ptr<SecureContainer> container
            = SecureContainer::Open(mountPoint + "/root", harness.runLoop(), &error);
        ASSERT_TRUE(container) << error.message;
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        const std::string documents = container->root().hostPath() + "/Documents";
        fs::create_directories(documents);
        // Two files of 400 KB fill 800 of the 2048 KB. A revert that needs another copy beside
        // them finds no room once the filler has taken the rest.
        const std::string current(400 << 10, 'c'), kept(400 << 10, 'k');
        std::ofstream(documents + "/._1_Plan.c", std::ios::binary) << kept;
        std::ofstream(documents + "/Plan.c", std::ios::binary) << current;
        // The rest of the room taken.
        {
            std::ofstream filler(documents + "/filler.bin", std::ios::binary);
            const std::string block(64 << 10, 'f');
            // 64 blocks of 64 KB would be 4 MB, twice the size of the file system, so the stream
            // fails before the count is reached and the loop stops there.
            for (int i = 0; i < 64 && filler; ++i)
                filler.write(block.data(), std::streamsize(block.size()));
        }
        auto delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        browser_test::GuideCopiedBefore();
        Ref<RootViewController> browser = RootViewController::initWithNibName();
        Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*browser);
        harness.window().setRootViewController(navigation.get());
        delegate->onListLoaded = [&browser] { browser->userWasAuthorised(); };
        delegate->launch();
        harness.advance(0.1);
        Ref<EditFileVersionsViewController> versions = EditFileVersionsViewController::initWithStyle();
        versions->sheet = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Plan.c")).get();
        navigation->loadAndPushViewController(*versions, true);
        harness.advance(1);
        ASSERT_EQ(versions->numberOfRowsInSection(versions->tableView(), 0), 1);
        versions->revertVersion();
        ASSERT_TRUE(harness.tapAlertButton(Key(u"Revert")));
        harness.advance(0.5);
        // Compared inside EXPECT_TRUE, so a failure does not print two texts of 400 KB.
        EXPECT_TRUE(Bytes(documents + "/Plan.c") == current);
        EXPECT_TRUE(Bytes(documents + "/._1_Plan.c") == kept);
        EXPECT_NE(versions->revertFailure().find("no room"), std::string::npos) << versions->revertFailure();
        bool shown = false;
        for (const Ref<UIAlertView>& alert : UIApplication::presentedAlerts())
            shown = shown || alert->message() == versions->revertFailure();
        EXPECT_TRUE(shown);
        // Nothing half-written beside the file.
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(documents))
            names.insert(item.path().filename().string());
        // The whole folder is compared, so a part-written copy would be noticed under whatever
        // name it had.
        EXPECT_EQ(names, (std::set<std::string> { "._1_Plan.c", "Plan.c", "filler.bin" }));
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
    }
    SetContainerLogSink(oldSink);
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    // The detaching unmount frees the folder's name at once, even if something still held a file
    // there, so what is left is the empty folder that carried the mount.
    fs::remove(mountPoint);
}

// Runs each test of the fixture on a tablet and on a phone, and the function gives the end of the
// test's name, so a report says "Pad" or "Phone" instead of a number.
INSTANTIATE_TEST_SUITE_P(Idioms, GenericFileViewerTest,
    ::testing::Values(UIScreenProfile::Tablet(), UIScreenProfile::Phone()),
    [](const ::testing::TestParamInfo<UIScreenProfile>& info) {
        return std::string(info.param.idiom == UIUserInterfaceIdiom::kPhone ? "Phone" : "Pad");
    });
// A derived fixture is a suite of its own to the test library and does not take over the values
// given to its base, so they are named again here.
INSTANTIATE_TEST_SUITE_P(Idioms, VersionsTest, ::testing::Values(UIScreenProfile::Tablet(), UIScreenProfile::Phone()),
    [](const ::testing::TestParamInfo<UIScreenProfile>& info) {
        return std::string(info.param.idiom == UIUserInterfaceIdiom::kPhone ? "Phone" : "Pad");
    });

} // namespace viewer_tests

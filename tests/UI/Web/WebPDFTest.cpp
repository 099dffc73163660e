// PDF in the web view: pages stacked and fitted to the width, the content
// height the sum of the scaled pages and gaps, the pixels against
// pdftoppm's, the page count against pdfinfo's, encrypted and malformed
// files failing with their reason, and the print formatter's pages.

#include "Platform/Foundation/Data.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/UIWebView.h"
#include "Platform/UI/Web/WebLimits.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::webpdf {
namespace {

namespace fs = std::filesystem;

// Checks PDF loading, layout, drawing and printing in the web view against computed geometry and
// against command-line PDF tools. MakePDF and ManyPages build documents in memory; Fixture feeds
// the bytes to a 320 by 480 view, turns the harness until the load ends, and keeps the callbacks
// that Delegate logs. The tests then read the content, the scroll size and rendered pixels. For
// comparison with outside tools, files go through a TempDir and Shell runs the program; tests that
// cannot do without a tool skip when HaveProgram does not find it.
class Delegate final : public UIWebViewDelegate {
public:
    void webViewDidStartLoad(UIWebView&) override { calls.push_back("start"); }
    void webViewDidFinishLoad(UIWebView&) override { calls.push_back("finish"); }
    void webViewDidFailLoadWithError(UIWebView&, const UIWebError& e) override
    {
        calls.push_back("fail");
        error = e.description;
    }
    // Callbacks in the order they came, so back() is the outcome of the latest load and { "start",
    // "finish" } is a load that succeeded.
    std::vector<std::string> calls;
    std::string error;
};

// Asks the shell to look the program up and reads the exit status. The name goes into the command
// line as it is, so it has to be a bare program name.
bool HaveProgram(const char* name)
{
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Returns what the command wrote to standard output. The exit status is dropped and a command that
// cannot start gives an empty string, so callers judge by the output or by the files it should
// have left.
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so a program started next sees the
// whole file.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Three pages of two sizes, each with coloured blocks to find.
std::vector<uint8_t> MakePDF()
{
    // In a PDF context y runs up from the bottom of the page, so a block at the top needs a large
    // y: 592 + 200 reaches the 792 edge.
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    GraphicsRect letter { 0, 0, 612, 792 }, small { 0, 0, 300, 400 };
    pdf->BeginPage(&letter);
    pdf->SetFillColor({ 1, 0, 0, 1 });
    pdf->FillRect({ 0, 592, 306, 200 }); // top left quarter-ish, y up
    pdf->SetFillColor({ 0, 0, 1, 1 });
    pdf->FillRect({ 306, 0, 306, 200 });
    pdf->EndPage();
    pdf->BeginPage(&small);
    pdf->SetFillColor({ 0, 0.6, 0, 1 });
    // Fills the whole second page. Green 0.6 comes out near 153 of 255, which is why the screen
    // test asks for more than 140.
    pdf->FillRect({ 0, 0, 300, 400 });
    pdf->EndPage();
    pdf->BeginPage(&letter);
    pdf->SetFillColor({ 0, 0, 0, 1 });
    // Leaves a white margin of 100 points on all four sides, which the print test samples beside
    // the block.
    pdf->FillRect({ 100, 100, 412, 592 });
    pdf->EndPage();
    // Closing finishes the document, so it has to come before the bytes are taken.
    pdf->ClosePDF();
    return pdf->GetPDFBytes();
}

// Joins a harness, a view and a logging delegate for one test. Pass false to keep pages at their
// own size instead of fitting them to the view's width.
struct Fixture {
    UITestHarness harness;
    Delegate delegate;
    Ref<UIWebView> web = UIWebView::Create({ 0, 0, 320, 480 });
    explicit Fixture(bool fit = true)
    {
        web->setDelegate(&delegate);
        web->setScalesPageToFit(fit);
        harness.window().addSubview(*web);
    }
    // The view was given a pointer to the delegate member, so it is cleared before the members go
    // away; a view kept alive elsewhere would otherwise call into a dead object.
    ~Fixture() { web->setDelegate(nullptr); }
    void load(const std::vector<uint8_t>& bytes)
    {
        web->loadData(Data::Create(std::span<const uint8_t>(bytes)), "application/pdf", "utf-8", "/");
        // The load ends over several turns of the harness, so the outcome and the content can be
        // read only after these.
        harness.advance(0);
        harness.advance(0);
        harness.advance(0);
    }
};

// A folder that lasts as long as the object, removed also when an ASSERT leaves the test early.
// Its name holds just the process id, so two alive at once in one process would share it and the
// first to go would delete the other's files.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("kelmo-webpdf-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(WebPDF, PagesStackFittedToTheWidthWithGaps)
{
    Fixture f;
    f.load(MakePDF());
    ASSERT_EQ(f.delegate.calls, (std::vector<std::string> { "start", "finish" }));
    ASSERT_NE(f.web->content(), nullptr);
    EXPECT_EQ(f.web->content()->pageCount(), 3);
    // The letter pages scale to 414.12 high and the small one to 426.67, about 1254.90 together,
    // plus two gaps. Gaps lie between pages, so three pages have two, and they are not scaled.
    const double expected = 792 * 320.0 / 612 + 400 * 320.0 / 300 + 792 * 320.0 / 612 + 2 * WebLimits::kPDFPageGap;
    EXPECT_NEAR(f.web->scrollView().contentSize().height, expected, 0.01);
    EXPECT_EQ(f.web->scrollView().contentSize().width, 320);
    // The document is about 1271 high and the view 480, so 500 is within the scroll range and
    // comes back unchanged.
    EXPECT_EQ(f.web->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, 500);"), "");
    EXPECT_EQ(f.web->stringByEvaluatingJavaScriptFromString("scrollY"), "500");

    // The first page's red block at the top left, the second page green
    // after the gap.
    f.web->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, 0);");
    RefPtr<GraphicsContext> image = f.harness.render(1);
    ASSERT_TRUE(image);
    // The 306 by 200 point block is about 160 by 105 pixels after the fit, so this point lies well
    // inside it.
    GraphicsPixel red = image->GetPixel(40, 40);
    EXPECT_GT(red.red, 230);
    EXPECT_LT(red.green, 30);
    const double page1 = 792 * 320.0 / 612;
    // Twenty pixels above the page's lower edge, inside the blue block that covers its right half
    // there.
    GraphicsPixel blue = image->GetPixel(280, static_cast<int>(page1) - 20);
    EXPECT_GT(blue.blue, 230);
    EXPECT_LT(blue.red, 30);
    // The first page ends at about 414.1, so row 418 falls in the gap, which shows the white
    // background.
    GraphicsPixel gap = image->GetPixel(160, static_cast<int>(page1 + 4));
    EXPECT_EQ(gap, (GraphicsPixel { 255, 255, 255, 255 }));
    GraphicsPixel green = image->GetPixel(160, static_cast<int>(page1 + WebLimits::kPDFPageGap + 20));
    EXPECT_GT(green.green, 140);
    EXPECT_LT(green.red, 30);

    // Without fitting, pages keep their size.
    Fixture natural(false);
    natural.load(MakePDF());
    // Unscaled heights plus 16 for the two gaps; the content is as wide as the widest page.
    EXPECT_NEAR(natural.web->scrollView().contentSize().height, 792 + 400 + 792 + 16, 0.01);
    EXPECT_EQ(natural.web->scrollView().contentSize().width, 612);
}

TEST(WebPDF, PrintFormatterGivesOnePageASheetThroughTheRenderer)
{
    Fixture f;
    f.load(MakePDF());
    Ref<UIPrintPageRenderer> renderer = UIPrintPageRenderer::Create();
    renderer->headerHeight = 36;
    const GraphicsRect printable { 36, 36, 540, 720 };
    renderer->setPaperRect({ 0, 0, 612, 792 }, printable);
    Ref<UIViewPrintFormatter> formatter = f.web->viewPrintFormatter();
    renderer->addPrintFormatter(*formatter, 0);
    // One sheet for each PDF page, also for the small second one, which could have shared a sheet.
    ASSERT_EQ(renderer->numberOfPages(), 3);
    // The third page (612 x 792) fitted into the content rect below the
    // header (540 x 684): scale 684 / 792, centred across.
    RefPtr<GraphicsContext> sheet = GraphicsContext::CreateImage(612, 792);
    ASSERT_TRUE(sheet);
    // White first, because the checks below expect white where nothing is drawn.
    sheet->Clear({ 1, 1, 1, 1 });
    // Names the context that drawPageAtIndex draws into. The null call afterwards takes it away
    // again, so the renderer does not hold on to the sheet.
    renderer->beginJobContext(sheet.get());
    renderer->drawPageAtIndex(2, printable);
    renderer->beginJobContext(nullptr);
    // The scale is about 0.864, making the page 528.5 wide and leaving 5.7 on either side, so left
    // is about 41.7. The top is the printable rect's 36 plus the header's 36.
    const double scale = 684.0 / 792, left = 36 + (540 - 612 * scale) / 2, top = 72;
    // The page's black block (100..512 across, 100..692 up) at its place.
    EXPECT_LT(sheet->GetPixel(int(left + 306 * scale), int(top + 396 * scale)).red, 20);
    // Fifty points into the page is the white margin left of the block, so this catches a page
    // drawn too wide or too far left.
    EXPECT_GT(sheet->GetPixel(int(left + 50 * scale), int(top + 396 * scale)).red, 235);
    // Nothing drawn in the header band or outside the printable rect.
    for (int x = 0; x < 612; x += 7) {
        EXPECT_GT(sheet->GetPixel(x, 50).red, 250) << x;
        EXPECT_GT(sheet->GetPixel(x, 20).red, 250) << x;
    }
    // The screen's layout is as before.
    EXPECT_EQ(f.web->scrollView().contentSize().width, 320);
}

TEST(WebPDF, PrintedPagesCarryPicturesAtPrintResolution)
{
    if (!HaveProgram("pdfimages"))
        GTEST_SKIP() << "pdfimages absent (Debian package poppler-utils)";
    Fixture f;
    f.load(MakePDF());
    Ref<UIViewPrintFormatter> formatter = f.web->viewPrintFormatter();
    const GraphicsRect rect { 36, 36, 540, 720 };
    ASSERT_EQ(formatter->pageCountForRect(rect), 3);
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(pdf);
    ASSERT_TRUE(pdf->BeginPage());
    // The PDF context is y up; the formatter draws y down, as renderers ask.
    pdf->TranslateCTM(0, 792);
    // After the translation this maps y to 792 - y, so the rect's top at 36 lands at 756 in the
    // PDF's own space. The order matters: flipping first would turn the shift downwards and move
    // the page off the sheet.
    pdf->ScaleCTM(1, -1);
    formatter->drawPage(*pdf, 0, rect);
    pdf->EndPage();
    ASSERT_TRUE(pdf->ClosePDF());
    TempDir dir;
    WriteBytes(dir.path / "printed.pdf", pdf->GetPDFBytes());
    // pdfimages -list: the page's picture and its resolution across.
    std::string list = Shell("pdfimages -list '" + (dir.path / "printed.pdf").string() + "' 2>/dev/null");
    std::vector<std::string> rows;
    size_t at = 0;
    // Splits the output into lines and also takes a last line without a newline: end is then npos,
    // the rest is stored, and at moves to the end to stop the loop.
    while (at < list.size()) {
        size_t end = list.find('\n', at);
        rows.push_back(list.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    // The first two rows are the column names and a row of dashes, so the first picture is
    // rows[2].
    ASSERT_GE(rows.size(), 3u) << list;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    std::vector<std::string> fields;
    std::istringstream row(rows[2]);
    for (std::string field; row >> field;)
        fields.push_back(field);
    // Guards the indexes below: counting from 0, the width is field 3 and the resolution across is
    // field 12, as object and ID are two fields.
    ASSERT_GE(fields.size(), 14u) << rows[2];
    EXPECT_GE(std::stoi(fields[3]), 1900) << rows[2]; // 540 pt at 300 an inch is 2250 px wide, less the fit
    EXPECT_GE(std::stoi(fields[12]), 290) << rows[2];
}

TEST(WebPDF, PrintedPagesStayVectorsWhenAskedFor)
{
    if (!HaveProgram("pdftoppm") || !HaveProgram("pdfimages"))
        GTEST_SKIP() << "pdftoppm or pdfimages absent (Debian package poppler-utils)";
    // One black block on a letter page.
    RefPtr<GraphicsContext> source = GraphicsContext::CreatePDFData();
    GraphicsRect letter { 0, 0, 612, 792 };
    source->BeginPage(&letter);
    source->SetFillColor({ 0, 0, 0, 1 });
    // The top edge is at 620, so 172 below the top of the page. Fitted by 540 / 612 that is 151.8,
    // and the rect's 36 brings it to about 188 on the sheet.
    source->FillRect({ 100, 600, 200, 20 });
    source->EndPage();
    source->ClosePDF();
    std::vector<uint8_t> bytes = source->GetPDFBytes();
    Fixture f;
    f.load(bytes);
    Ref<UIViewPrintFormatter> formatter = f.web->viewPrintFormatter();
    // Has to be set before drawPage; the picture test above leaves it alone and gets an image for
    // the page.
    formatter->setPrintsVectors(true);
    const GraphicsRect rect { 36, 36, 540, 720 };
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(pdf->BeginPage());
    pdf->TranslateCTM(0, 792);
    pdf->ScaleCTM(1, -1);
    formatter->drawPage(*pdf, 0, rect);
    pdf->EndPage();
    ASSERT_TRUE(pdf->ClosePDF());
    TempDir dir;
    WriteBytes(dir.path / "printed.pdf", pdf->GetPDFBytes());
    const std::string list = Shell("pdfimages -list '" + (dir.path / "printed.pdf").string() + "' 2>/dev/null");
    // The header's two lines only: no picture stands for the page.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
    // The block where the fitted page puts it (x 124 to 301, y 188 to 205
    // points from the top), as pdftoppm draws the printed file at 36 dpi.
    Shell("pdftoppm -png -r 36 -singlefile '" + (dir.path / "printed.pdf").string() + "' '"
        + (dir.path / "printed").string() + "'");
    // With -singlefile the tool adds no page number to the name, so the result is exactly
    // printed.png.
    RefPtr<GraphicsContext> shown = GraphicsContext::CreateFromPNGFile((dir.path / "printed.png").string());
    ASSERT_TRUE(shown);
    // At 36 dpi a pixel covers two points, so (106, 98) is (212, 196) on the sheet, inside the
    // block. The next two points lie below it, at y 220, and left of it, at x 80.
    EXPECT_LT(shown->GetPixel(106, 98).red, 40);
    EXPECT_GT(shown->GetPixel(106, 110).red, 215);
    EXPECT_GT(shown->GetPixel(40, 98).red, 215);
}

TEST(WebPDF, PixelsAgreeWithPdftoppm)
{
    if (!HaveProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm absent (Debian package poppler-utils)";
    TempDir dir;
    std::vector<uint8_t> bytes = MakePDF();
    WriteBytes(dir.path / "in.pdf", bytes);
    // A height of -1 keeps the page's proportions at a width of 320, the same fit the view makes.
    // Only the first page is drawn.
    Shell("pdftoppm -png -r 72 -scale-to-x 320 -scale-to-y -1 -f 1 -l 1 " + (dir.path / "in.pdf").string() + " "
        + (dir.path / "page").string());
    fs::path png;
    // Without -singlefile the tool puts a page number into the name, so the file is found by its
    // extension.
    for (const auto& entry : fs::directory_iterator(dir.path)) {
        if (entry.path().extension() == ".png")
            png = entry.path();
    }
    ASSERT_FALSE(png.empty());
    RefPtr<GraphicsContext> theirs = GraphicsContext::CreateFromPNGFile(png.string());
    ASSERT_TRUE(theirs);
    Fixture f;
    f.load(bytes);
    RefPtr<GraphicsContext> ours = f.harness.render(1);
    ASSERT_TRUE(ours);
    // Compares the area both pictures share. The check on rows below makes sure that this takes in
    // nearly all of the first page, which is about 414 high.
    int rows = std::min(ours->GetHeight(), theirs->GetHeight());
    int cols = std::min(ours->GetWidth(), theirs->GetWidth());
    ASSERT_GT(rows, 400);
    long differing = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            GraphicsPixel a = ours->GetPixel(x, y), b = theirs->GetPixel(x, y);
            // A pixel counts once if any channel is more than 40 levels off, which lets small
            // differences in anti-aliasing pass.
            if (std::abs(a.red - b.red) > 40 || std::abs(a.green - b.green) > 40 || std::abs(a.blue - b.blue) > 40)
                ++differing;
        }
    }
    // Edges may fall a pixel apart; the areas agree.
    EXPECT_LT(differing, rows * 3) << differing << " pixels differ";
}

TEST(WebPDF, PageCountsAgreeWithPdfinfoOnInstalledDocuments)
{
    if (!HaveProgram("pdfinfo"))
        GTEST_SKIP() << "pdfinfo absent (Debian package poppler-utils)";
    std::vector<fs::path> files;
    std::error_code ec;
    // The overload with an error code does not throw: a missing folder gives the end iterator at
    // once, files stays empty, and the test skips.
    for (auto it = fs::recursive_directory_iterator("/usr/share/doc", ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec)
            break;
        // Takes at most six files to bound the running time. Directory order is not defined, so
        // which six they are can differ between machines.
        if (it->path().extension() == ".pdf" && it->is_regular_file(ec) && files.size() < 6)
            files.push_back(it->path());
    }
    if (files.empty())
        GTEST_SKIP() << "no PDF under /usr/share/doc";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::string info = Shell("pdfinfo '" + file.string() + "' 2>/dev/null");
        size_t at = info.find("Pages:");
        ASSERT_NE(at, std::string::npos);
        // The 6 is the length of "Pages:"; atoi skips the spaces that follow it.
        int pages = std::atoi(info.c_str() + at + 6);
        Fixture f;
        f.load(ReadBytes(file));
        ASSERT_NE(f.web->content(), nullptr) << f.delegate.error;
        EXPECT_EQ(f.web->content()->pageCount(), pages);
        RefPtr<GraphicsContext> ours = f.harness.render(1);
        ASSERT_TRUE(ours);
        // The first screen against poppler's own renderings of the first
        // page at the same width: pdftocairo draws as we do (through Cairo),
        // pdftoppm through its own rasteriser, whose anti-aliasing differs
        // from Cairo's by a few levels on average on text.
        if (!HaveProgram("pdftoppm") || !HaveProgram("pdftocairo"))
            continue;
        TempDir dir;
        // Ends just after an opening quote on purpose: the two commands below add the output path
        // and the closing quote.
        const std::string size = " -scale-to-x 320 -scale-to-y -1 -f 1 -l 1 -singlefile '" + file.string() + "' '";
        Shell("pdftoppm -png -r 72" + size + (dir.path / "splash").string() + "' 2>/dev/null");
        Shell("pdftocairo -png -r 72" + size + (dir.path / "cairo").string() + "' 2>/dev/null");
        RefPtr<GraphicsContext> splash = GraphicsContext::CreateFromPNGFile((dir.path / "splash.png").string());
        RefPtr<GraphicsContext> cairo = GraphicsContext::CreateFromPNGFile((dir.path / "cairo.png").string());
        ASSERT_TRUE(splash && cairo);
        // Mean absolute difference per colour channel over the area both images share, in levels
        // from 0 to 255; the 3 stands for the channels.
        auto mean = [](const GraphicsContext& a, const GraphicsContext& b) {
            const int rows = std::min(a.GetHeight(), b.GetHeight());
            const int cols = std::min(a.GetWidth(), b.GetWidth());
            double sum = 0;
            for (int y = 0; y < rows; ++y) {
                for (int x = 0; x < cols; ++x) {
                    GraphicsPixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                    sum += std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
                }
            }
            return sum / (3.0 * rows * cols);
        };
        EXPECT_LT(mean(*ours, *cairo), 1.0) << "against pdftocairo";
        // The two tools differ from each other as well, so their own distance is the yardstick: if
        // they are 4 levels apart, ours may be up to 5 from pdftoppm.
        EXPECT_LT(mean(*ours, *splash), mean(*cairo, *splash) + 1.0) << "against pdftoppm";
    }
}

TEST(WebPDF, EncryptedEmptyAndMalformedFilesFailWithTheirReason)
{
    std::vector<uint8_t> good = MakePDF();
    // An optional part: without qpdf this block is passed over and the rest of the test still
    // runs.
    if (HaveProgram("qpdf")) {
        TempDir dir;
        WriteBytes(dir.path / "plain.pdf", good);
        // Sets a user password that is not empty, so the file cannot be opened without it and the
        // load has to fail.
        Shell("qpdf --encrypt user owner 256 -- " + (dir.path / "plain.pdf").string() + " "
            + (dir.path / "locked.pdf").string());
        std::vector<uint8_t> locked = ReadBytes(dir.path / "locked.pdf");
        ASSERT_FALSE(locked.empty());
        Fixture f;
        f.load(locked);
        EXPECT_EQ(f.delegate.calls.back(), "fail");
        EXPECT_NE(f.delegate.error.find("encrypted"), std::string::npos) << f.delegate.error;
    }
    {
        Fixture f;
        // A valid header with no objects or trailer behind it, so looking at the first bytes alone
        // would not reject it.
        f.load(std::vector<uint8_t> { '%', 'P', 'D', 'F', '-', '1', '.', '4', '\n', 'x', 'x' });
        EXPECT_EQ(f.delegate.calls.back(), "fail");
        EXPECT_NE(f.delegate.error.find("PDF"), std::string::npos);
    }
    // Every prefix of a valid file, and garbage, fail or show; never crash.
    for (size_t cut = 0; cut < good.size(); cut += good.size() / 17 + 1) {
        // The step of size / 17 + 1 gives at most 17 cuts, and the first, at 0, is an empty file.
        Fixture f;
        f.load(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut)));
        ASSERT_FALSE(f.delegate.calls.empty());
        // Either outcome is accepted, since a reader may recover pages from a file that was cut
        // short. What matters is that the load reports an end and the view still renders.
        EXPECT_TRUE(f.delegate.calls.back() == "fail" || f.delegate.calls.back() == "finish");
        EXPECT_TRUE(f.harness.render(1));
    }
    std::vector<uint8_t> garbage(5000);
    // A fixed seed gives the same bytes in each run, so a failure can be repeated. Bits 16 to 23
    // are taken because the low bits of such a generator repeat after short periods.
    uint32_t seed = 12345;
    for (uint8_t& b : garbage) {
        seed = seed * 1103515245 + 12345;
        b = static_cast<uint8_t>(seed >> 16);
    }
    Fixture f;
    f.load(garbage);
    EXPECT_EQ(f.delegate.calls.back(), "fail");
}

TEST(WebPDF, HugeAndEmptyPagesAreBounded)
{
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    GraphicsRect huge { 0, 0, 14400, 14400 };
    pdf->BeginPage(&huge);
    pdf->SetFillColor({ 1, 0, 0, 1 });
    pdf->FillRect({ 0, 0, 14400, 14400 });
    pdf->EndPage();
    pdf->ClosePDF();
    Fixture f;
    f.load(pdf->GetPDFBytes());
    ASSERT_NE(f.web->content(), nullptr);
    // The page is square, so fitting 14400 to 320 scales it by 1 / 45 and gives a height of 320 as
    // well.
    EXPECT_NEAR(f.web->scrollView().contentSize().height, 320, 0.01);
    RefPtr<GraphicsContext> image = f.harness.render(1);
    ASSERT_TRUE(image);
    EXPECT_GT(image->GetPixel(100, 100).red, 230);

    // A page whose media box is empty still takes a line.
    const std::string zero = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                             "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                             "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 0 0]>>endobj\n"
                             "trailer<</Root 1 0 R>>\n%%EOF\n";
    // The text above has no cross-reference table, so a reader has to scan for the objects.
    // Loading it or refusing it are both accepted below, as long as the height is not negative.
    Fixture g;
    g.load(std::vector<uint8_t>(zero.begin(), zero.end()));
    if (g.web->content()) {
        EXPECT_GE(g.web->scrollView().contentSize().height, 0);
        EXPECT_TRUE(g.harness.render(1));
    } else {
        EXPECT_EQ(g.delegate.calls.back(), "fail");
    }
}

} // namespace
} // namespace kelmo::webpdf

namespace kelmo::webpdf {
namespace {

// 100,000 pages sharing one content stream.
std::vector<uint8_t> ManyPages(int count)
{
    std::string pdf = "%PDF-1.4\n";
    // Indexed by object number: 0 is the free entry, 1 the catalog, 2 the page tree, 3 the shared
    // stream, and the pages start at 4, hence count + 4 slots.
    std::vector<size_t> offsets(size_t(count) + 4);
    auto add = [&](int number, const std::string& body) {
        // Taken before the object is appended, because the table must point at the object's first
        // byte.
        offsets[size_t(number)] = pdf.size();
        pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    add(1, "<</Type/Catalog/Pages 2 0 R>>");
    std::string kids;
    for (int i = 0; i < count; ++i)
        kids += std::to_string(i + 4) + " 0 R ";
    // The pages carry no MediaBox of their own and inherit this one, which keeps each page object
    // short.
    add(2, "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(count) + "/MediaBox[0 0 612 792]>>");
    const std::string stream = "0 0 1 rg 100 100 200 200 re f";
    // The length is worked out from the stream text, so the drawing commands can be edited without
    // breaking the object.
    add(3, "<</Length " + std::to_string(stream.size()) + ">>stream\n" + stream + "\nendstream");
    for (int i = 0; i < count; ++i)
        add(i + 4, "<</Type/Page/Parent 2 0 R/Contents 3 0 R>>");
    // Must be read before the table is appended: it is the offset that startxref gives at the end
    // of the file.
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(count + 4) + "\n0000000000 65535 f \n";
    char line[32];
    for (int i = 1; i < count + 4; ++i) {
        // An entry has to be exactly 20 bytes, because readers compute its place: ten digits, a
        // space, five digits, a space, the letter, a space and the newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[size_t(i)]);
        pdf += line;
    }
    // Size is the highest object number plus one, so count + 4 for pages numbered 4 to count + 3.
    pdf += "trailer\n<</Size " + std::to_string(count + 4) + "/Root 1 0 R>>\nstartxref\n" + std::to_string(xref)
        + "\n%%EOF\n";
    return std::vector<uint8_t>(pdf.begin(), pdf.end());
}

TEST(WebPDF, AHundredThousandPagesDrawOnlyWhatShows)
{
    Fixture f;
    f.load(ManyPages(100000));
    ASSERT_NE(f.web->content(), nullptr) << f.delegate.error;
    EXPECT_EQ(f.web->content()->pageCount(), 100000);
    const double page = 792 * 320.0 / 612;
    // About 42.2 million pixels, to within 1. Single precision moves in steps of 4 at that size,
    // so the layout has to keep its positions in something finer.
    EXPECT_NEAR(f.web->scrollView().contentSize().height, 100000 * page + 99999 * WebLimits::kPDFPageGap, 1);
    ASSERT_TRUE(f.harness.render(1));
    // A page and its gap take about 422 pixels, so this lands a little past page 71,000 and shows
    // that a place deep in the document draws without the pages above it.
    f.web->stringByEvaluatingJavaScriptFromString("window.scrollTo(0, 30000000);");
    RefPtr<GraphicsContext> image = f.harness.render(1);
    ASSERT_TRUE(image);
    // Two screens drew a handful of tiles, not the document.
    EXPECT_LT(f.web->documentView().tilesDrawn(), 24u);
}

} // namespace
} // namespace kelmo::webpdf

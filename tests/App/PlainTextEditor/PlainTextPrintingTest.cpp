// The plain-text view printed through its printing protocol, as the print
// renderer and the PDF export drive it: the pages counted by the walk that
// draws them (no line lost, no blank last page), the margins and scale of
// printing, and the screen's zoom and width put back afterwards, however
// printing ended.

#include "PlainTextEditorSupport.h"

#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kelmo::ptetest {
namespace printing {

using wp::Document;
using wp::Paragraph;

// Splits on white space of any kind, so line wraps, indents and the form feeds that pdftotext puts
// between pages make no difference to a comparison.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A file that can't be opened gives an empty string, not an error. The tests use that to skip when
// a system text is missing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A finished PDF together with the number of pages the view gave for it, so the two can be
// compared.
struct Printed {
    std::vector<uint8_t> pdf;
    int64_t pages = 0;
};

// Puts a view on a document that the caller owns and that must outlive this object. The harness is
// declared before the view, so it is built first and destroyed last.
struct Viewed {
    explicit Viewed(Document& document) : view(DocumentView::initWithFrame({ 0, 0, 320, 480 }))
    {
        view->setDocument(&document);
    }
    // Detaches the document while the view and the harness are both still alive, ahead of the
    // members' own destruction.
    ~Viewed() { view->setDocument(nullptr); }
    Printed print()
    {
        Printed printed;
        printed.pdf = DrawPrintableAsPDF(view.get());
        // Asked for after the drawing, so the count has to remain readable once printing has
        // ended.
        printed.pages = view->numberOfPrintPages();
        return printed;
    }
    UITestHarness harness;
    Ref<DocumentView> view;
};

// Gives each test a directory of its own for the PDFs and the files the poppler tools write beside
// them.
class PlainTextPrinting : public testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/kelmo-ptprint-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_dir = pattern;
    }
    void TearDown() override
    {
        // m_dir stays empty when the directory could not be made, and then there is nothing to
        // remove.
        if (!m_dir.empty())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    std::string write(const Printed& printed, const std::string& name)
    {
        const std::string file = m_dir + "/" + name + ".pdf";
        // The stream closes when the function returns, so the whole PDF is on disk before a tool
        // is started on the path.
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(printed.pdf.data()), std::streamsize(printed.pdf.size()));
        return file;
    }
    // The PDF's page count as poppler reads it; -1 without pdfinfo.
    int pdfPages(const std::string& file)
    {
        if (access("/usr/bin/pdfinfo", X_OK) != 0)
            return -1;
        FILE* pipe = ::popen(("pdfinfo '" + file + "' 2>/dev/null").c_str(), "r");
        std::string out;
        char chunk[4096];
        // fread gives 0 at the end of the output, which ends the loop. A last, shorter chunk is
        // still appended with its own length.
        while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
            out.append(chunk, n);
        ::pclose(pipe);
        const size_t at = out.find("Pages:");
        // Skips the 6 characters of "Pages:", and atoi passes over the blanks that follow, so
        // "Pages:   12" gives 12. Output without that line gives 0, which matches no printed
        // document.
        return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + 6);
    }
    std::string pdfText(const std::string& file)
    {
        const std::string out = file + ".txt";
        // A failed run gives a text of its own, so the failure shows up in the comparison's
        // message instead of looking like an empty PDF.
        if (std::system(("pdftotext -enc UTF-8 '" + file + "' '" + out + "' 2>/dev/null").c_str()) != 0)
            return "(pdftotext failed)";
        return ReadFile(out);
    }
    // Checks the PDF's text word by word against the expected text, and its page count against the
    // view's. The skip returns from this function only, so the calling test carries on after it.
    void expectWordsOnce(const Printed& printed, const std::string& expected, const std::string& name)
    {
        if (access("/usr/bin/pdftotext", X_OK) != 0)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        const std::string file = write(printed, name);
        EXPECT_EQ(pdfPages(file), printed.pages) << name;
        const std::vector<std::string> got = Words(pdfText(file));
        const std::vector<std::string> want = Words(expected);
        // Counts the words that agree from the start. Equal sizes and a full count together mean
        // the same words in the same order. For "a b b c" against "a b c" the count stops at 2 and
        // the sizes are 4 and 3, so a repeated word is caught and located.
        size_t same = 0;
        while (same < got.size() && same < want.size() && got[same] == want[same])
            ++same;
        EXPECT_EQ(got.size(), want.size()) << name;
        EXPECT_EQ(same, want.size()) << name << ": first difference at word " << same << ": "
                                     << (same < got.size() ? got[same] : "(end)") << " for "
                                     << (same < want.size() ? want[same] : "(end)");
    }
    std::string m_dir;
};

TEST_F(PlainTextPrinting, ALicenceTextPrintsEveryWordOnceAndTheZoomComesBack)
{
    const std::string bytes = ReadFile("/usr/share/common-licenses/GPL-3");
    if (bytes.empty())
        GTEST_SKIP() << "/usr/share/common-licenses/GPL-3 is not there";
    // Owns the document that is used below by reference, so it has to stay alive until the view
    // has let go of it.
    Ref<ServiceDocument> opened = TextDocument(bytes);
    auto& document = *dynamic_cast<Document*>(opened->GetPlainText());
    Viewed viewed(document);
    DocumentView& view = *viewed.view;
    // A zoom other than 1, laid out before printing, so that the scale and the width below have
    // something to be restored to.
    view.setScaleFactor(2.0);
    view.relayoutView();
    // The width of the zoomed screen layout. Printing wraps the text at the page's width instead
    // and has to put this one back.
    const int32_t width = document.width;
    const Printed printed = viewed.print();
    // Enough pages for many page breaks, the places where a line could be lost or printed twice.
    EXPECT_GT(printed.pages, 10);
    expectWordsOnce(printed, bytes, "gpl");
    // The print margins stay in the page layout; the zoom and the width
    // are the screen's again.
    EXPECT_EQ(document.pageLayout.leftMargin, 50);
    EXPECT_EQ(document.pageLayout.topMargin, 40);
    EXPECT_EQ(view.scaleFactor(), 2.0);
    EXPECT_EQ(document.width, width);
    EXPECT_FALSE(view.isPrinting());
    EXPECT_FALSE(view.newPageBeginsScrolledToTop());
}

TEST_F(PlainTextPrinting, ThePagesAreWhatTheWalkNeedsNotTheHeightsQuotient)
{
    // Lines a little over half a page high: each page keeps one and leaves
    // the rest empty, so the quotient of the heights is short of the pages
    // needed.
    std::u16string text;
    std::string expected;
    // Ten short words, one to a paragraph, so one paragraph is one line and the number of pages
    // can be told in advance.
    for (int k = 0; k < 10; ++k) {
        const std::string line = "L" + std::to_string(k);
        text += std::u16string(line.begin(), line.end()) + u"\n";
        expected += line + " ";
    }
    Ref<Document> document = wp::WPDocumentFromText(text, nullptr, nullptr);
    Ref<wp::StyleChange> big = wp::StyleChange::initWithBold(false, false, false, 0, 300, 0x000000FF, 0xFFFFFF00);
    // The style is set on every block before the view takes the document, so the view's layouts
    // are made with the tall lines. The cast relies on the paragraphs of a plain text holding
    // nothing but blocks.
    for (const Ref<wp::BaseChildObject>& child : document->objects())
        for (const Ref<wp::BaseChildObject>& block : child->objects())
            static_cast<wp::Block&>(*block).setStyle(big);
    Viewed viewed(*document);
    DocumentView& view = *viewed.view;
    // The page height comes before the preparation, which divides the document into pages by it.
    view.SetPageHeight(792);
    view.prepareForPrintRendering({ 0, 0, 612, 792 });
    // The estimate the real count is held against. With lines of 0.55 of a page, say, ten of them
    // add up to 5.5 pages and the quotient gives 5 + 1 = 6, while one line to a page needs 10.
    const int64_t quotient = view.documentHeight() / view.pageContentHeight() + 1;
    const int64_t pages = view.numberOfPrintPages();
    // Ends this printing before the next one starts, so print() below begins from the screen's
    // state and has to reach the same count by itself.
    view.finishPrintRendering();
    EXPECT_GT(pages, quotient);
    EXPECT_EQ(pages, 10);
    const Printed printed = viewed.print();
    EXPECT_EQ(printed.pages, pages);
    expectWordsOnce(printed, expected, "tall-lines");
}

TEST_F(PlainTextPrinting, OddPagesAndLongDocumentsEndAndPrintNothingTwice)
{
    // A zero content height, a page one point high: one page.
    for (double height : { 80.0, 1.0, 0.0, -5.0 }) {
        // Names the height in any failure, as all four run through the same checks.
        SCOPED_TRACE(height);
        Ref<Document> document = wp::WPDocumentFromText(u"one\ntwo\n", nullptr, nullptr);
        Viewed viewed(*document);
        viewed.view->SetPageHeight(height);
        viewed.view->prepareForPrintRendering({ 0, 0, 612, height });
        // The count can't come from dividing by a content height of zero or less, and a walk that
        // gained nothing per page would not end. One page is the answer for all four heights.
        EXPECT_EQ(viewed.view->numberOfPrintPages(), 1);
        viewed.view->finishPrintRendering();
    }
    // A table taller than ten pages: each row printed once.
    {
        // A paragraph before the table and one after it show that the walk enters and leaves the
        // table without dropping what lies next to it.
        Ref<Document> document = wp::WPDocumentFromText(u"Above.\n", nullptr, nullptr);
        wp::Table& table = document->makeTable();
        std::string expected = "Above.";
        // Each row carries its own number, so a row that is lost, repeated or out of order at a
        // page break is named by the first difference.
        for (int r = 0; r < 800; ++r) {
            wp::TableRow& row = table.addRow();
            wp::TableCell& cell = row.addCell();
            const std::string text = "row" + std::to_string(r);
            cell.addDocumentObject(Paragraph::paragraphWithText(std::u16string(text.begin(), text.end())));
            // Called once the cell is in the row, so that the widths are worked out with it.
            row.updateCellWidths();
            expected += " " + text;
        }
        document->addDocumentObject(Paragraph::paragraphWithText(u"Below."));
        expected += " Below.";
        Viewed viewed(*document);
        const Printed printed = viewed.print();
        EXPECT_GT(printed.pages, 10);
        expectWordsOnce(printed, expected, "table");
    }
}

TEST_F(PlainTextPrinting, ALongDocumentIsCountedPageByPageWithoutWalkingFromTheTop)
{
    // A million line feeds and no other characters: the most lines for the least text, so the time
    // goes into the walk over the lines and not into shaping words.
    std::u16string text(1000000, u'\n');
    Ref<Document> document = wp::WPDocumentFromText(text, nullptr, nullptr);
    Viewed viewed(*document);
    DocumentView& view = *viewed.view;
    view.SetPageHeight(792);
    // A steady clock, so a change of the system time during the test can't affect the limit. Only
    // the preparation is timed, since that is where the pages are counted.
    const auto started = std::chrono::steady_clock::now();
    view.prepareForPrintRendering({ 0, 0, 612, 792 });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int64_t pages = view.numberOfPrintPages();
    // Copied out before printing finishes, so the check doesn't depend on the view keeping its
    // offsets.
    const std::vector<double> offsets = view.printPageOffsets();
    view.finishPrintRendering();
    // Every empty line is a line of some page: the pages cover them all.
    EXPECT_GT(pages, 1000000 / 80);
    // Strictly rising offsets mean that each page starts further down than the one before it, so
    // no page is empty or repeated.
    for (size_t k = 1; k < offsets.size(); ++k)
        ASSERT_GT(offsets[k], offsets[k - 1]);
    // A walk from the top for every page would take minutes here.
    EXPECT_LT(seconds, 60.0);
}

TEST_F(PlainTextPrinting, PrintingCancelledBetweenPagesPutsTheScreenBackAndPagesPastTheCountDrawNothing)
{
    // Two long runs of one letter with no space in them, so the lines have to be broken inside a
    // word.
    Ref<ServiceDocument> opened = TextDocument(std::string(3000, 'a') + "\n" + std::string(3000, 'b'));
    auto& document = *dynamic_cast<Document*>(opened->GetPlainText());
    Viewed viewed(document);
    DocumentView& view = *viewed.view;
    const double scale = view.scaleFactor();
    const int32_t width = document.width;
    view.SetPageHeight(792);
    view.prepareForPrintRendering({ 0, 0, 612, 792 });
    // Preparing alone switches the view to printing: the scale is 1, and the 612 points of the
    // page less 100 for the side margins leave 512 for the text.
    EXPECT_EQ(view.scaleFactor(), 1);
    EXPECT_EQ(document.width, 612 - 100);
    ASSERT_GE(view.numberOfPrintPages(), 1);
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(612, 792);
    ASSERT_TRUE(image);
    // A page is prepared and then drawn, in the same order as in the page-by-page comparison
    // further down.
    view.prepareForPrintPage(0, { 0, 0, 612, 792 });
    view.drawPage(0, { 0, 0, 612, 792 }, *image);
    // Drawing a page leaves the view's offset further down the document. That makes the offset a
    // good witness for whether a later call drew anything.
    const GraphicsPoint after = view.contentOffset();
    EXPECT_GT(after.y, 0);
    // Past the count: nothing moves.
    view.drawPage(view.numberOfPrintPages(), { 0, 0, 612, 792 }, *image);
    // Page numbers count from 0, so -1 lies before the first page just as the page count lies past
    // the last.
    view.drawPage(-1, { 0, 0, 612, 792 }, *image);
    EXPECT_EQ(view.contentOffset().y, after.y);
    // Finishing with pages still undrawn is what a cancelled print looks like to the view. The
    // scale and the width must come back all the same.
    view.finishPrintRendering();
    EXPECT_EQ(view.scaleFactor(), scale);
    EXPECT_EQ(document.width, width);
    // A second finish changes nothing.
    view.finishPrintRendering();
    EXPECT_EQ(view.scaleFactor(), scale);
}

} // namespace printing
} // namespace kelmo::ptetest

namespace kelmo::ptetest {
namespace printing {

// Each printed page rasterised by pdftoppm against drawPage of that page
// drawn headless into an image of the page's size, laid out once for both
// as the PDF export lays it out.
TEST_F(PlainTextPrinting, EveryPrintedPageIsWhatDrawPageDrawsHeadless)
{
    if (access("/usr/bin/pdftoppm", X_OK) != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    std::string bytes = ReadFile("/usr/share/common-licenses/GPL-3");
    if (bytes.empty())
        GTEST_SKIP() << "/usr/share/common-licenses/GPL-3 is not there";
    // A few pages are enough here, since each one is compared pixel by pixel.
    bytes.resize(6000);
    Ref<ServiceDocument> opened = TextDocument(bytes);
    auto& document = *dynamic_cast<Document*>(opened->GetPlainText());
    Viewed viewed(document);
    const Printed printed = viewed.print();
    // At least two pages, so that the step from one page to the next is covered too.
    ASSERT_GE(printed.pages, 2);
    const std::string file = write(printed, "pages");
    // At 72 dots an inch one pixel is one point, so a page of 612 by 792 points becomes an image
    // of 612 by 792 pixels and can be compared without scaling.
    ASSERT_EQ(std::system(("pdftoppm -r 72 -png '" + file + "' '" + m_dir + "/page'").c_str()), 0);
    // The same layout, drawn page by page into images.
    DocumentView& view = *viewed.view;
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    // The PDF context is current while the pages are laid out, so anything that asks for the
    // current context gets the kind the export used. It is popped before the drawing, which goes
    // to images passed in directly.
    GraphicsContext::PushCurrent(*pdf);
    view.SetPageHeight(792);
    view.prepareForPrintRendering({ 0, 0, 612, 792 });
    GraphicsContext::PopCurrent();
    // If the counts differed, the two layouts would too, and comparing page with page would mean
    // nothing.
    ASSERT_EQ(view.numberOfPrintPages(), printed.pages);
    for (int64_t page = 0; page < printed.pages; ++page) {
        SCOPED_TRACE(page);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        // White paper to start from, as in the raster. Pixels left unpainted could otherwise count
        // as dark.
        image->Clear({ 1, 1, 1, 1 });
        view.prepareForPrintPage(page, { 0, 0, 612, 792 });
        view.drawPage(page, { 0, 0, 612, 792 }, *image);
        char name[64];
        // pdftoppm counts pages from 1 and pads the number to the width of the last one: page 0 is
        // "page-1.png" among 3 pages and "page-01.png" among 12.
        std::snprintf(name, sizeof name, "/page-%0*d.png", printed.pages >= 10 ? 2 : 1, int(page + 1));
        RefPtr<GraphicsContext> raster = GraphicsContext::CreateFromPNGFile(m_dir + name);
        ASSERT_TRUE(raster) << name;
        ASSERT_EQ(raster->GetWidth(), 612);
        ASSERT_EQ(raster->GetHeight(), 792);
        // Ink against ink: dark pixels of one within a pixel of the other's.
        auto dark = [](const GraphicsContext& c, int x, int y) {
            // Dark means that the three channels add up to less than 384, an average below middle
            // grey. The pale edges of smoothed letters are left out.
            const GraphicsPixel p = c.GetPixel(x, y);
            return int(p.red) + p.green + p.blue < 3 * 128;
        };
        int64_t ink = 0, matched = 0;
        // The outermost pixels are left out so that the neighbours looked at below, one step away
        // on each side, stay inside the image.
        for (int y = 1; y < 791; ++y)
            for (int x = 1; x < 611; ++x) {
                if (!dark(*raster, x, y))
                    continue;
                ++ink;
                bool near = false;
                // Looks through the 3 by 3 pixels around the same place and stops at the first
                // dark one. The two renderers may round a glyph's position differently by a pixel.
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = dark(*image, x + dx, y + dy);
                matched += near;
            }
        // Rules out a blank or nearly blank page, which would match trivially, and keeps the
        // division below away from zero.
        ASSERT_GT(ink, 1000);
        // The share of the raster's dark pixels that drawPage also has: of 20000, at least 19400
        // must be matched. The rest is left for differences in smoothing.
        EXPECT_GE(double(matched) / double(ink), 0.97) << matched << " of " << ink;
    }
    view.finishPrintRendering();
}

} // namespace printing
} // namespace kelmo::ptetest

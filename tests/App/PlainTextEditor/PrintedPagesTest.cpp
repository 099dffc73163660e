// Printed pages drawn line by line into a PDF, page after page, each page
// beginning where the last one ended: the pages' text read back by
// pdftotext is the document's text in order, no line missing or repeated,
// for the Debian licence texts, a line taller than the page and a table
// taller than the page.

#include "PlainTextEditorSupport.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/Table.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kelmo::ptetest {
namespace {

using wp::Document;
using wp::Paragraph;

// In points. Two 36-point margins leave a body of 540 by 720, so 720 is the height that a line or
// a table has to pass before it no longer fits on one page.
constexpr GraphicsRect kPage { 0, 0, 612, 792 };
// Ends the page loop when the document never does, for example when pages report tiny heights.
// ExpectWordsOnce asserts that fewer pages were printed, so reaching the cap fails the test.
constexpr int kMaxPages = 2000;

// Splits at white space, so wrapped lines, the padding of -layout and the form feeds between pages
// make no difference. What is left to compare is the words and their order.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A file that cannot be opened reads as an empty string, which the licence test takes as its sign
// to pass over that file.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Printed {
    int pages = 0;
    std::vector<double> heights;
};

// Pages of the document through the view at scale 1 with 36-point margins
// into path.
Printed PrintToPDF(Document& document, const std::string& path)
{
    // The order matters: the view gets the document, the margins and the width of 612 - 72 = 540
    // are set, the lines are recalculated, and the height is read after that. Read earlier, total
    // could belong to another layout.
    Printed printed;
    UITestHarness harness;
    Ref<DocumentView> view = DocumentView::initWithFrame({ 0, 0, kPage.width, kPage.height });
    view->setDocument(&document);
    view->setScaleFactor(1);
    document.pageLayout = { 36, 36, 36, 36 };
    document.leftMargin = document.rightMargin = document.topMargin = 0;
    document.setWidth(int32_t(kPage.width - 72));
    document.recalculateLines();
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDF(path, kPage);
    // An EXPECT with a return of its own, because ASSERT macros return void and this function
    // returns a value.
    EXPECT_TRUE(pdf);
    if (!pdf)
        return printed;
    const double total = document.height();
    double y = 0;
    const GraphicsRect body { 0, 0, kPage.width, kPage.height - 72 };
    // With a total of 1500 and pages that report 700, 710 and 90, y runs 0, 700, 1410 and then
    // 1500, which ends the loop after three pages.
    while (y < total && printed.pages < kMaxPages) {
        pdf->BeginPage();
        pdf->SaveState();
        // Drawn with y growing downwards.
        pdf->TranslateCTM(0, kPage.height);
        // PDF's own y grows upwards from the bottom edge. After the move and the flip a point at y
        // lands at 792 - y, so y 0 is the top of the page.
        pdf->ScaleCTM(1, -1);
        view->setContentOffset({ 0, y });
        // drawDocumentLineByLine is handed no context, so the PDF is made the current one around
        // the call and taken off again before the page ends.
        GraphicsContext::PushCurrent(*pdf);
        double height = 0;
        view->drawDocumentLineByLine(document, printed.pages, body, &height);
        GraphicsContext::PopCurrent();
        pdf->RestoreState();
        pdf->EndPage();
        printed.heights.push_back(height);
        ++printed.pages;
        // Written as a negation so that NaN stops the loop too. Without progress y would stay put
        // and the same lines would be printed until the cap.
        if (!(height > 0))
            break;
        y += height;
    }
    pdf->ClosePDF();
    // The document is the caller's and may be printed again, as the tall line's test does, so this
    // view lets go of it.
    view->setDocument(nullptr);
    return printed;
}

std::string PdfText(const std::string& pdf)
{
    const std::string out = pdf + ".txt";
    // -layout keeps text where it stands on the page, so a table row reads r3c0 r3c1, the order in
    // which the table test lists its cells.
    const std::string command = "pdftotext -layout -enc UTF-8 '" + pdf + "' '" + out + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return "(pdftotext failed)";
    return ReadFile(out);
}

class PrintedPages : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves m_dir empty, which TearDown checks before it removes anything.
        if (access("/usr/bin/pdftotext", X_OK) != 0)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        // A writable array, since mkdtemp replaces the six X's in place.
        char pattern[] = "/tmp/kelmo-printed-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        m_dir = pattern;
    }
    void TearDown() override
    {
        if (!m_dir.empty())
            std::system(("rm -rf '" + m_dir + "'").c_str());
    }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }
    // Every word of the document, in order, once, and nothing else.
    void ExpectWordsOnce(Document& document, const std::string& expectedText, const std::string& name)
    {
        const std::string pdf = path(name + ".pdf");
        const Printed printed = PrintToPDF(document, pdf);
        ASSERT_LT(printed.pages, kMaxPages);
        // Every page but a last blank one (the heights' fractions) moves on.
        for (size_t i = 0; i + 1 < printed.heights.size(); ++i)
            EXPECT_GT(printed.heights[i], 0) << name << " page " << i;
        if (getenv("PTE_DEBUG"))
            for (double height : printed.heights)
                printf("%s height %f\n", name.c_str(), height);
        const std::vector<std::string> got = Words(PdfText(pdf));
        const std::vector<std::string> want = Words(expectedText);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(got.size(), want.size()) << name << ": " << printed.pages << " pages";
        // Counts the words that agree from the start. For got "a b d" and want "a b c" it stops at
        // 2, and the message shows d for c.
        size_t same = 0;
        while (same < got.size() && same < want.size() && got[same] == want[same])
            ++same;
        EXPECT_EQ(same, want.size()) << name << ": first difference at word " << same << ": "
                                     << (same < got.size() ? got[same] : "(end)") << " for "
                                     << (same < want.size() ? want[same] : "(end)");
    }

private:
    std::string m_dir;
};

TEST_F(PrintedPages, DebianTextsPrintEveryLineOnce)
{
    for (const char* file : { "/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Apache-2.0",
             "/usr/share/doc/bash/copyright" }) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadFile(file);
        if (bytes.empty())
            continue;
        // Held to the end of the round, because GetPlainText gives a bare pointer into it.
        Ref<ServiceDocument> opened = TextDocument(bytes);
        auto* document = dynamic_cast<Document*>(opened->GetPlainText());
        ASSERT_NE(document, nullptr);
        ExpectWordsOnce(*document, bytes, std::filesystem::path(file).filename().string());
    }
}

TEST_F(PrintedPages, ALineTallerThanThePageGetsAPageOfItsOwn)
{
    Ref<Document> document
        = wp::WPDocumentFromText(u"Before the tall line.\nX\nAfter it, the rest.\n", nullptr, nullptr);
    auto* tall = static_cast<Paragraph*>(document->objectAtIndex(1));
    // Larger than the page's body at scale 1.
    Ref<wp::StyleChange> huge = wp::StyleChange::initWithBold(false, false, false, 0, 700, 0x000000FF, 0xFFFFFF00);
    for (const Ref<wp::BaseChildObject>& block : tall->objects())
        static_cast<wp::Block&>(*block).setStyle(huge);
    const Printed printed = PrintToPDF(*document, path("probe.pdf"));
    ASSERT_GE(printed.pages, 3);
    // The height reported may exceed the 720-point body: it is the whole line's, so the page after
    // it starts below the line and does not print its rest.
    EXPECT_GT(printed.heights[1], kPage.height - 72);
    ExpectWordsOnce(*document, "Before the tall line. X After it, the rest.", "tall");
}

TEST_F(PrintedPages, ATableTallerThanThePageContinuesOnTheNextPages)
{
    Ref<Document> document = wp::WPDocumentFromText(u"Above the table.\n", nullptr, nullptr);
    wp::Table& table = document->makeTable();
    std::string expected = "Above the table.";
    // The 240 cells and the expected text grow in step, row by row and left to right, the reading
    // order of the page.
    for (int r = 0; r < 120; ++r) {
        wp::TableRow& row = table.addRow();
        for (int c = 0; c < 2; ++c) {
            wp::TableCell& cell = row.addCell();
            const std::string text = "r" + std::to_string(r) + "c" + std::to_string(c);
            cell.addDocumentObject(Paragraph::paragraphWithText(std::u16string(text.begin(), text.end())));
            expected += " " + text;
        }
        row.updateCellWidths();
    }
    document->addDocumentObject(Paragraph::paragraphWithText(u"Below the table."));
    expected += " Below the table.";
    ExpectWordsOnce(*document, expected, "table");
}

} // namespace
} // namespace kelmo::ptetest

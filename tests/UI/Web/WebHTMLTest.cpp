// HTML in the web view: the app's pages (a function's help page, the
// viewer's waiting page) and the "cannot preview" page, laid out at 320 and
// 768 points, each line's text and style checked against a golden record;
// styles (headings, b, i, inline font sizes and families, tables with align
// and valign, lists, pre) read back from the recording.

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/UIWebView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::webhtml {
namespace {

namespace fs = std::filesystem;

// Loads small HTML pages into a web view inside a headless harness and checks the layout, both as
// recorded text runs and as rendered pixels. Page owns the harness and the view and runs the load,
// after which runs() hands out the recording. Lines joins those runs for checks on wording and
// spacing, while Record turns them into text that ExpectGolden compares with a stored file. The
// render test puts the same pages through harness.render and compares pixels. With
// KELMO_UPDATE_GOLDEN set, golden files are rewritten rather than compared, so such a run cannot
// show a regression against them.
struct Page {
    UITestHarness harness;
    Ref<UIWebView> web;
    Page(const std::string& html, double width) : web(UIWebView::Create({ 0, 0, width, 600 }))
    {
        harness.window().setFrame({ 0, 0, width, 600 });
        harness.window().addSubview(*web);
        web->loadHTMLString(html, "");
        // The load finishes over several turns of the harness, not inside loadHTMLString. Four
        // turns with no time added let it complete, so the tests can read the content as soon as
        // the constructor returns.
        for (int i = 0; i < 4; ++i)
            harness.advance(0);
    }
    // A view without content gives an empty list, so a failed load shows up as a failed emptiness
    // check in the test rather than as a null dereference here.
    std::vector<WebTextRun> runs() { return web->content() ? web->content()->textRuns() : std::vector<WebTextRun> {}; }
};

// The lines as the recording gives them: words joined per line top.
struct Line {
    std::string text;
    double top = 0;
};
// Relies on the runs coming line by line: a run is compared with the last line only, so runs of
// two lines that alternate would give several short entries. A line takes its top from its first
// run.
std::vector<Line> Lines(const std::vector<WebTextRun>& runs)
{
    std::vector<Line> lines;
    for (const WebTextRun& run : runs) {
        // Tops less than half a pixel apart count as one line. Runs at 10, 10.3 and 32 give two
        // lines, with tops 10 and 32.
        if (!lines.empty() && std::fabs(lines.back().top - run.top) < 0.5)
            lines.back().text += run.text;
        else
            lines.push_back({ run.text, run.top });
    }
    // Spaces at the ends are trimmed so that tests can compare whole lines. A line made of spaces
    // alone stays in the list with empty text and still counts in lines.size().
    for (Line& line : lines) {
        while (!line.text.empty() && line.text.back() == ' ')
            line.text.pop_back();
        while (!line.text.empty() && line.text.front() == ' ')
            line.text.erase(line.text.begin());
    }
    return lines;
}

// Writes one row per run: top, x, family, size, the styles that are set, then the quoted text.
// Numbers use the stream's default six significant digits, so 123.45678 is stored as 123.457 and
// smaller shifts do not reach the golden file.
std::string Record(const std::vector<WebTextRun>& runs)
{
    std::ostringstream out;
    for (const WebTextRun& run : runs) {
        // Skips runs that are empty or hold nothing but spaces, as find_first_not_of gives npos
        // for both.
        if (run.text.find_first_not_of(' ') == std::string::npos)
            continue;
        out << run.top << " " << run.x << " " << run.family << " " << run.size << (run.bold ? " bold" : "")
            << (run.italic ? " italic" : "") << " \"" << run.text << "\"\n";
    }
    return out.str();
}

// The recording against tests/UI/Web/golden/NAME.txt; with
// KELMO_UPDATE_GOLDEN set, the file is written instead.
void ExpectGolden(const std::string& name, const std::string& record)
{
    fs::path path = fs::path(KELMO_TEST_SOURCE_DIR) / "UI" / "Web" / "golden" / (name + ".txt");
    // The variable's presence decides, not its value: setting it to 0 or to nothing also rewrites
    // the file.
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the function returns.
        std::ofstream(path) << record;
        return;
    }
    std::ifstream in(path);
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with its
    // next check.
    ASSERT_TRUE(in) << "no golden file " << path;
    std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(record, golden) << name;
}

// Renders for a person to look at, when KELMO_WEB_PNG_DIR names a folder.
void MaybeWritePNG(Page& page, const std::string& name)
{
    if (const char* dir = std::getenv("KELMO_WEB_PNG_DIR"))
        page.harness.writePNG(std::string(dir) + "/" + name + ".png", 1);
}

// The function-help page as the sheet's help screen builds it for SUM.
std::string FunctionHelpPage()
{
    // A bare fragment with no html or body element, so the parser has to supply them. The two
    // breaks sit inside the syntax block, and the spacing check in the first test depends on them.
    return "<DIV style=\"font-size:26pt;font-family:helvetica\">SUM</DIV><hr size=1/>"
           "<DIV style=\"font-size:14pt;font-family:helvetica\"><b>Syntax</b>: SUM(number1, number2, ...)<BR/><BR/>"
           "</DIV>"
           "<DIV style=\"font-size:14pt;font-family:helvetica\">Adds all the numbers in a range of cells.</DIV>"
           "<BR/><DIV style=\"font-size:14pt;font-family:helvetica\"><b>Example</b>:</DIV>"
           "<DIV style=\"font-size:14pt;font-family:helvetica\"><i>SUM(A1:A10)</i></DIV>";
}

std::string WaitingPage()
{
    // The 100% height makes the table fill the view, which gives vertical-align something to
    // centre the text in.
    return "<html><body><table width=\"100%\" height=\"100%\"><tr><td align=\"center\" "
           "style=\"vertical-align:middle;font-family:arial;font-size:44px\">Please wait...</td></tr></table>"
           "</body></html>";
}

TEST(WebHTML, FunctionHelpPageLinesAndStyles)
{
    for (double width : { 320.0, 768.0 }) {
        SCOPED_TRACE(width);
        Page page(FunctionHelpPage(), width);
        std::vector<WebTextRun> runs = page.runs();
        ASSERT_FALSE(runs.empty());
        // 26 pt and 14 pt are 35 and 19 CSS pixels; helvetica is the
        // project's Liberation Sans.
        EXPECT_EQ(runs[0].text, "SUM");
        // 26 x 96 / 72 is 34.67 and rounds to 35; 14 points give 18.67 and round to 19.
        EXPECT_EQ(runs[0].size, 35);
        EXPECT_EQ(runs[0].family, "Liberation Sans");
        // Both start false, so text that is missing from the recording fails the test just as
        // wrong styling does.
        bool syntaxBold = false, exampleItalic = false;
        for (const WebTextRun& run : runs) {
            if (run.text.find("Syntax") != std::string::npos)
                syntaxBold = run.bold && run.size == 19;
            // The whole formula has to lie in a single run to be found, so a recording that split
            // it into words would fail here.
            if (run.text.find("SUM(A1:A10)") != std::string::npos)
                exampleItalic = run.italic && !run.bold;
        }
        EXPECT_TRUE(syntaxBold);
        EXPECT_TRUE(exampleItalic);
        std::vector<Line> lines = Lines(runs);
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0].text, "SUM");
        // Compares the first 20 characters because the argument list may wrap after them at the
        // narrow width.
        EXPECT_EQ(lines[1].text.substr(0, 20), "Syntax: SUM(number1,");
        // The two <BR/>s after the syntax leave one empty line.
        size_t adds = 0;
        // rfind with position 0 is a prefix test. The search is needed because the line's index
        // depends on how often the syntax wraps.
        while (adds < lines.size() && lines[adds].text.rfind("Adds", 0) != 0)
            ++adds;
        ASSERT_LT(adds, lines.size());
        // Measured from the line just before, so wrapping of the syntax does not matter. A line
        // here is 22 pixels high, and one empty line between makes the step 44.
        EXPECT_NEAR(lines[adds].top - lines[adds - 1].top, 2 * 22, 1);
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_GT(lines[i].top, lines[i - 1].top);
        ExpectGolden("function-help-" + std::to_string(int(width)), Record(runs));
        MaybeWritePNG(page, "function-help-" + std::to_string(int(width)));
        // The rule under the name is drawn.
        RefPtr<GraphicsContext> image = page.harness.render(1);
        ASSERT_TRUE(image);
        // Counts dark pixels in the middle column between the bottom of the heading and the top of
        // the syntax line. The comparison adds 1 for a pixel whose red is below 200.
        int ruleRows = 0;
        for (int y = static_cast<int>(runs[0].top + runs[0].height); y < static_cast<int>(lines[1].top); ++y)
            ruleRows += image->GetPixel(static_cast<int>(width / 2), y).red < 200;
        EXPECT_GE(ruleRows, 1);
    }
}

TEST(WebHTML, WaitingPageCentresItsText)
{
    for (double width : { 320.0, 768.0 }) {
        SCOPED_TRACE(width);
        Page page(WaitingPage(), width);
        std::vector<Line> lines = Lines(page.runs());
        // Lines gives at least one entry whenever there are runs, so this check also covers the
        // runs[0] reads below.
        ASSERT_FALSE(lines.empty());
        std::vector<WebTextRun> runs = page.runs();
        EXPECT_EQ(runs[0].size, 44);
        EXPECT_EQ(runs[0].family, "Liberation Sans");
        // Centred across the width (the table is 100% wide).
        double left = runs[0].x;
        double right = 0;
        for (const WebTextRun& run : runs) {
            if (std::fabs(run.top - runs[0].top) < 0.5)
                right = std::max(right, run.x + 0);
        }
        EXPECT_GT(left, 8);
        // Text that straddles the middle has to start left of it.
        EXPECT_LT(left, width / 2);
        // And in the middle of the view's height: the table is 100% high.
        EXPECT_NEAR(runs[0].top + runs[0].height / 2, 300, 4);
        ExpectGolden("waiting-" + std::to_string(int(width)), Record(runs));
        MaybeWritePNG(page, "waiting-" + std::to_string(int(width)));
    }
}

TEST(WebHTML, CannotPreviewPage)
{
    UITestHarness harness;
    Ref<UIWebView> web = UIWebView::Create({ 0, 0, 320, 480 });
    harness.window().addSubview(*web);
    // Empty data of a type the view does not know still gives content, of its own kind, rather
    // than leaving content() null.
    web->loadData(Data::Create(), "application/x-unknown", "", "/");
    for (int i = 0; i < 4; ++i)
        harness.advance(0);
    ASSERT_NE(web->content(), nullptr);
    EXPECT_EQ(web->content()->kind(), WebContent::Kind::kCannotPreview);
    EXPECT_EQ(web->content()->plainText(), "This file cannot be previewed.");
    ExpectGolden("cannot-preview", Record(web->content()->textRuns()));
    if (const char* dir = std::getenv("KELMO_WEB_PNG_DIR"))
        harness.writePNG(std::string(dir) + "/cannot-preview.png", 1);
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    // The recording alone would not show that the text was painted. This counts dark pixels in
    // rows 40 to 69 and asks for more than 50 of the 9,600.
    int ink = 0;
    for (int y = 40; y < 70; ++y) {
        for (int x = 0; x < 320; ++x)
            ink += image->GetPixel(x, y).red < 160;
    }
    EXPECT_GT(ink, 50);
}

// The app's two pages at both widths and the "cannot preview" page drawn
// headless against golden PNGs by the graphics layer's rule. A failing
// render leaves itself and its difference image in build/test/ui-web.
// Regenerate with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/WebTests --gtest_filter='WebHTML.AppPages*'
TEST(WebHTML, AppPagesMatchTheirGoldenRenders)
{
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "UI" / "Web" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "ui-web";
    fs::create_directories(out);
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    // The ASSERTs return from this lambda alone, so one page that fails does not keep the
    // remaining pages from being checked.
    auto check = [&](UITestHarness& harness, const std::string& name) {
        SCOPED_TRACE(name);
        RefPtr<GraphicsContext> image = harness.render(1);
        ASSERT_TRUE(image);
        // Written ahead of the comparison, so the picture is on disk however that turns out.
        ASSERT_TRUE(image->WritePNG((out / (name + ".png")).string()));
        if (update) {
            ASSERT_TRUE(image->WritePNG((golden / (name + ".png")).string()));
            return;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / (name + ".png"));
        // A width of 0 is taken as a golden file that could not be read.
        ASSERT_GT(expected.width, 0) << "no golden " << name << ".png; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (name + "-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / (name + ".png")) << " and its -diff.png";
    };
    for (double width : { 320.0, 768.0 }) {
        Page help(FunctionHelpPage(), width);
        check(help.harness, "function-help-" + std::to_string(int(width)));
        Page waiting(WaitingPage(), width);
        check(waiting.harness, "waiting-" + std::to_string(int(width)));
    }
    UITestHarness harness;
    harness.window().setFrame({ 0, 0, 320, 480 });
    Ref<UIWebView> web = UIWebView::Create({ 0, 0, 320, 480 });
    harness.window().addSubview(*web);
    web->loadData(Data::Create(), "application/x-unknown", "", "/");
    for (int i = 0; i < 4; ++i)
        harness.advance(0);
    check(harness, "cannot-preview");
}

TEST(WebHTML, StylesReadBackFromTheRecording)
{
    // The nested div tests inheritance: 200% of the outer 10px is 20px, and Courier New is
    // expected to resolve to Liberation Mono.
    const std::string html = "<h1>Title</h1><h2>Sub</h2><p>plain <b>bold</b> <i>italic</i> <b><i>both</i></b></p>"
                             "<div style='font-size:10px'>ten<div style='font-size:200%;font-family:\"Courier New\"'>"
                             "twenty</div></div><pre>  pre  text</pre>"
                             "<ul><li>one</li><li>two</li></ul><ol><li>first</li><li>second</li></ol>"
                             "<table width=300><tr><td align=right valign=bottom height=60>R</td>"
                             "<td align=center>C</td></tr></table>";
    Page page(html, 768);
    std::vector<WebTextRun> runs = page.runs();
    // Returns the first run whose text matches exactly. The pointer goes into runs, so that vector
    // must stay unchanged while results are in use.
    auto find = [&](const std::string& text) -> const WebTextRun* {
        for (const WebTextRun& run : runs) {
            if (run.text == text)
                return &run;
        }
        return nullptr;
    };
    struct Expect {
        const char* text;
        double size;
        bool bold;
        bool italic;
        const char* family;
    };
    // The headings follow the usual default styles on a 16 pixel base: h1 is 2 em, so 32, and h2
    // is 1.5 em, so 24.
    for (const Expect& e : { Expect { "Title", 32, true, false, "Liberation Serif" },
             Expect { "Sub", 24, true, false, "Liberation Serif" },
             Expect { "bold", 16, true, false, "Liberation Serif" },
             Expect { "italic", 16, false, true, "Liberation Serif" },
             Expect { "both", 16, true, true, "Liberation Serif" },
             Expect { "ten", 10, false, false, "Liberation Serif" },
             Expect { "twenty", 20, false, false, "Liberation Mono" },
             Expect { "one", 16, false, false, "Liberation Serif" },
             Expect { "R", 16, false, false, "Liberation Serif" } }) {
        SCOPED_TRACE(e.text);
        const WebTextRun* run = find(e.text);
        // Stops the test here, since the checks below dereference the run.
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->size, e.size);
        EXPECT_EQ(run->bold, e.bold);
        EXPECT_EQ(run->italic, e.italic);
        EXPECT_EQ(run->family, e.family);
    }
    // pre keeps its spaces; lists number their items.
    std::string text = page.web->content()->plainText();
    EXPECT_NE(text.find("  pre  text"), std::string::npos) << text;
    // The item numbers are runs of their own, apart from the item text, so an exact match finds
    // them.
    EXPECT_NE(find("1."), nullptr);
    EXPECT_NE(find("2."), nullptr);
    // The cell aligned right and at the bottom lies right of and below the
    // centred one's top.
    const WebTextRun* right = find("R");
    const WebTextRun* centre = find("C");
    ASSERT_TRUE(right && centre);
    // The row is at least 60 high. R sits at its bottom, while C has no valign and falls to the
    // default middle, hence the clear gap between their tops.
    EXPECT_GT(right->top, centre->top + 10);
    MaybeWritePNG(page, "styles");
}

} // namespace
} // namespace kelmo::webhtml

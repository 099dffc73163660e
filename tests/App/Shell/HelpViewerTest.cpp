// The help viewer over the program's own help pages: opened with the flip,
// a link followed brings the Back item, Back returns and the item goes,
// Done flips back; network addresses say there is no internet.

#include "App/Classes/UI/SmallShell/HelpViewController.h"
#include "Graphics/RasterCompare.h"
#include "Platform/Foundation/EmbeddedResources.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/Print/UIPrintPanel.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UITestHarness.h"

#include "tests/App/Shell/ProgramOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

namespace kelmo {
namespace helpviewer {
namespace {

class HelpViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The start controller is the root of the navigation stack. Help is opened from it, so
        // finding it on top again is how the tests know that the viewer has gone.
        m_start = UIViewController::Create();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_start);
        m_harness.window().setRootViewController(m_navigation.get());
        m_harness.window().makeKeyAndVisible();
        m_harness.advance(0.1);
    }
    // Time on the clock, then passes until the web view is idle.
    void wait(double seconds)
    {
        // The first call moves the clock, which finishes transitions. The six that follow add no
        // time and give the loop turns in which loading and layout can complete.
        m_harness.advance(seconds);
        for (int i = 0; i < 6; ++i)
            m_harness.advance(0);
    }
    // Null while the start controller is on top, so a test can tell from it whether the viewer was
    // opened at all.
    HelpViewController* shown() const { return dynamic_cast<HelpViewController*>(m_navigation->topViewController()); }
    // The centre of the drawn run with the text, in content points.
    GraphicsPoint runCentre(const std::string& text)
    {
        HelpViewController* viewer = shown();
        if (!viewer || !viewer->webView()->content())
            return { -1, -1 };
        // The first run that contains the text wins, and the text must lie within one run: words
        // split over two runs are not found. The negative point then returned is what the callers
        // test for before they follow a link.
        for (const WebTextRun& run : viewer->webView()->content()->textRuns())
            if (run.text.find(text) != std::string::npos)
                return { run.x + run.width / 2, run.top + run.height / 2 };
        return { -1, -1 };
    }
    std::string pageText() const
    {
        // A page that did not load gives an empty string, so a search in it fails as an ordinary
        // check and nothing is read through a null content.
        HelpViewController* viewer = shown();
        return viewer && viewer->webView()->content() ? viewer->webView()->content()->plainText() : std::string();
    }

    UITestHarness m_harness;
    RefPtr<UIViewController> m_start;
    RefPtr<BaseNavigationController> m_navigation;
};

TEST_F(HelpViewer, LinkBackAndDone)
{
    ASSERT_TRUE(ShowHelp(*m_start));
    // The flip has to be over before the viewer is examined; the extra half second leaves time for
    // the page to load.
    wait(HelpViewController::kFlipSeconds + 0.5);
    HelpViewController* viewer = shown();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->title, "Help");
    EXPECT_EQ(viewer->lastTransition(), "flipFromRight");
    EXPECT_EQ(viewer->url, "bundle:///help/help.asp");
    ASSERT_TRUE(viewer->webView()) << "no web view";
    ASSERT_TRUE(viewer->webView()->content())
        << "the help page loads: " << viewer->webView()->request().URL << " loading " << viewer->webView()->isLoading()
        << " window " << (viewer->webView()->window() != nullptr);
    EXPECT_EQ(viewer->webView()->content()->kind(), WebContent::Kind::kHTML);
    EXPECT_NE(pageText().find("Kelmo Office Help"), std::string::npos);
    EXPECT_EQ(viewer->hasBackButton, 0);
    ASSERT_TRUE(viewer->navigationItem().rightBarButtonItem());
    EXPECT_EQ(viewer->navigationItem().rightBarButtonItem()->systemTitle(), "Done");
    ASSERT_TRUE(viewer->navigationItem().leftBarButtonItem());
    EXPECT_TRUE(viewer->navigationItem().leftBarButtonItem()->customView) << "the empty item hides the bar's back";

    // What a person sees, for a look by eye.
    if (RefPtr<GraphicsContext> image = m_harness.render(1))
        image->WritePNG(std::string(KELMO_BINARY_DIR) + "/help-page.png");
    const GraphicsPoint link = runCentre("Getting started");
    ASSERT_GE(link.x, 0);
    // The link is followed by position and not by address, so this also checks that the laid out
    // text and the link area agree.
    viewer->webView()->followLinkAt(link);
    wait(0.5);
    EXPECT_NE(pageText().find("Sign in to your secure container"), std::string::npos) << pageText();
    EXPECT_EQ(viewer->hasBackButton, 1);
    UIBarButtonItem* back = viewer->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title, "Back");
    ASSERT_TRUE(back->action);
    // The item's own action is run with the item as its sender, without a tap on the bar.
    back->action(*back);
    wait(0.5);
    EXPECT_NE(pageText().find("Kelmo Office Help"), std::string::npos);
    EXPECT_EQ(viewer->hasBackButton, 0);
    EXPECT_TRUE(viewer->navigationItem().leftBarButtonItem()->customView);

    UIBarButtonItem* done = viewer->navigationItem().rightBarButtonItem();
    // Done takes the viewer off the navigation stack, which could release the last reference to
    // it. This one keeps it alive so that lastTransition can still be read afterwards.
    Ref<HelpViewController> keep(*viewer);
    done->action(*done);
    wait(HelpViewController::kFlipSeconds + 0.5);
    EXPECT_EQ(m_navigation->topViewController(), m_start.get());
    EXPECT_EQ(keep->lastTransition(), "flipFromLeft");
}

TEST_F(HelpViewer, ThePopoverFormHasNoButtonsAndSlides)
{
    ASSERT_TRUE(ShowHelpWithURLForViewingInPopover(GetPageURL("gettingstarted.asp"), *m_start, nullptr));
    wait(1);
    HelpViewController* viewer = shown();
    ASSERT_TRUE(viewer);
    // An empty transition name shows that no flip was used, in contrast to the flipFromRight of
    // the ordinary form.
    EXPECT_EQ(viewer->lastTransition(), "");
    EXPECT_FALSE(viewer->navigationItem().rightBarButtonItem());
    EXPECT_FALSE(viewer->navigationItem().leftBarButtonItem());
    EXPECT_EQ(viewer->contentSizeForViewInPopover(), (GraphicsSize { 480, 460 }));
    // The walk here goes the other way from the first test: it starts at gettingstarted.asp and
    // follows the link back to the main help page.
    const GraphicsPoint link = runCentre("Kelmo Office Help");
    ASSERT_GE(link.x, 0);
    viewer->webView()->followLinkAt(link);
    wait(0.5);
    EXPECT_NE(pageText().find("The file browser"), std::string::npos);
    EXPECT_FALSE(viewer->navigationItem().leftBarButtonItem()) << "no Back of its own in a popover";
    const std::string title = "Getting started";
    // Opened from the popover's viewer and not from the start controller, with a title of its own.
    // shown must then find the new viewer on top with that title.
    ASSERT_TRUE(ShowHelpWithURL(GetPageURL("gettingstarted.asp"), *viewer, &title));
    wait(HelpViewController::kFlipSeconds + 0.5);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->title, "Getting started");
}

TEST_F(HelpViewer, NetworkAddressesNeedTheInternet)
{
    // The call is static and so acts on state outside this fixture; it comes before the first
    // address, ahead of the checks on alerts.
    UIAlertController::reset();
    for (const char* address : { "http://help.example/help.asp", "https://help.example/", "ftp://help.example/x" }) {
        SCOPED_TRACE(address);
        // A refused address gives false and pushes nothing, so the start controller stays on top
        // while the alert is up.
        EXPECT_FALSE(ShowHelpWithURL(address, *m_start, nullptr));
        m_harness.advance(0.1);
        EXPECT_EQ(m_navigation->topViewController(), m_start.get());
        ASSERT_FALSE(m_harness.alerts().empty());
        EXPECT_EQ(m_harness.alerts().back()->title(), "Browse Help");
        EXPECT_EQ(m_harness.alerts().back()->message(), "You do not have access to the Internet");
        // The alert is dismissed before the next address is tried, so that each round begins
        // without one on the screen.
        m_harness.tapAlertButton(0);
    }
    // A page of the program that is not there fails to load and leaves
    // the Back item alone.
    ASSERT_TRUE(ShowHelpWithURL(GetPageURL("missing.asp"), *m_start, nullptr));
    wait(HelpViewController::kFlipSeconds + 0.5);
    ASSERT_TRUE(shown());
    EXPECT_FALSE(shown()->webView()->content());
    EXPECT_EQ(shown()->hasBackButton, 0);
}

// A help page's text as Python's html.parser reads it, white space taken
// out (words meet across tags: "Help</a>.").
std::string ParserText(const std::string& page)
{
    const std::string script = std::string(KELMO_TEST_SOURCE_DIR) + "/App/Shell/help_page_text.py";
    const std::string source = std::string(KELMO_TEST_SOURCE_DIR) + "/../resources/help/" + page;
    std::string out;
    // A script that cannot be run gives an empty text. The caller checks for a minimum length, so
    // this is not mistaken for a page without words.
    if (!shelltest::ProgramOutput({ "/usr/bin/python3", script, source }, &out))
        return std::string();
    std::string text;
    // Reading with >> splits at spaces, tabs and line ends alike, so "Getting started" becomes
    // "Gettingstarted" however the lines were broken.
    std::istringstream words(out);
    for (std::string word; words >> word;)
        text += word;
    return text;
}

// Each page's text as the web view lays it out is its text as Python's
// html.parser reads it, word for word.
TEST_F(HelpViewer, EachPagesTextIsWhatHtmlParserReads)
{
    // Without the interpreter there is nothing to compare with, so the test is skipped and does
    // not fail.
    if (::access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "/usr/bin/python3 is missing";
    for (const char* page : { "help.asp", "gettingstarted.asp" }) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(ShowHelpWithURLForViewingInPopover(GetPageURL(page), *m_start, nullptr));
        wait(0.5);
        std::vector<std::string> shown;
        std::istringstream text(pageText());
        for (std::string word; text >> word;)
            shown.push_back(word);
        const std::string script = std::string(KELMO_TEST_SOURCE_DIR) + "/App/Shell/help_page_text.py";
        const std::string source = std::string(KELMO_TEST_SOURCE_DIR) + "/../resources/help/" + page;
        std::string out;
        ASSERT_TRUE(shelltest::ProgramOutput({ "/usr/bin/python3", script, source }, &out));
        std::vector<std::string> read;
        std::istringstream words(out);
        for (std::string word; words >> word;)
            read.push_back(word);
        // Two empty texts would be equal, so a minimum number of words is asked for before the
        // comparison can count.
        EXPECT_GT(read.size(), 20u);
        // Words meet across tags ("Help</a>."), so the text is compared
        // with its white space taken out.
        std::string shownText, readText;
        for (const std::string& word : shown)
            shownText += word;
        for (const std::string& word : read)
            readText += word;
        EXPECT_EQ(shownText, readText);
        // Back to the start controller without animation, so that the viewers do not pile up and
        // shown finds the one opened for the next page.
        m_navigation->popToRootViewControllerAnimated(false);
        wait(0.1);
    }
}

// Each page drawn by the web view, the whole page at the viewer's popover
// width, equals its golden render (tests/App/Shell/golden/help-*.png).
TEST_F(HelpViewer, EachPageDrawsAsItsGolden)
{
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Shell" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-shell";
    fs::create_directories(out);
    for (const char* page : { "help.asp", "gettingstarted.asp" }) {
        SCOPED_TRACE(page);
        // A harness for each page, apart from the fixture's: its window holds just the web view,
        // with no navigation bar in the picture, and can be resized freely.
        UITestHarness harness;
        const double width = 480; // the viewer's popover width
        harness.window().setFrame({ 0, 0, width, 460 });
        Ref<UIWebView> web = UIWebView::Create({ 0, 0, width, 460 });
        harness.window().addSubview(*web);
        web->loadRequest({ GetPageURL(page) });
        for (int i = 0; i < 6; ++i)
            harness.advance(0);
        ASSERT_TRUE(web->content());
        // The whole page: the view as tall as its content.
        const double height = web->scrollView().contentSize().height;
        ASSERT_GT(height, 100);
        // The page was first laid out 460 high to learn the height of its content. Now the window
        // and the view both grow to that height while the width stays at 480, so the lines wrap as
        // they did when measured.
        harness.window().setFrame({ 0, 0, width, height });
        web->setFrame({ 0, 0, width, height });
        for (int i = 0; i < 4; ++i)
            harness.advance(0);
        const std::string stem = std::string("help-") + fs::path(page).stem().string();
        RefPtr<GraphicsContext> image = harness.render(1);
        ASSERT_TRUE(image);
        // Written before the comparison, so the picture is there to look at when the check below
        // fails.
        ASSERT_TRUE(image->WritePNG((out / (stem + ".png")).string()));
        // With the variable set, whatever its value, the new render replaces the golden and the
        // comparison is skipped. Such a run says nothing about whether the drawing is right, so
        // the new pictures must be looked at.
        if (std::getenv("KELMO_UPDATE_GOLDEN")) {
            ASSERT_TRUE(image->WritePNG((golden / (stem + ".png")).string()));
            continue;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / (stem + ".png"));
        ASSERT_GT(expected.width, 0) << "no golden " << stem << ".png; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
        // A count of zero is required, with no allowance for small differences, so a change in
        // fonts or layout needs new goldens.
        EXPECT_EQ(counts.strict, 0) << "see " << (out / (stem + ".png"));
    }
}

// Each page printed through the print panel's "Save as PDF" gives a PDF
// whose text (pdftotext) is the page's text as html.parser reads it.
TEST_F(HelpViewer, EachPagePrintedToPDFHasTheTextHtmlParserReads)
{
    namespace fs = std::filesystem;
    if (::access("/usr/bin/python3", X_OK) != 0 || ::access("/usr/bin/pdftotext", X_OK) != 0)
        GTEST_SKIP() << "python3 or pdftotext (poppler-utils) is missing";
    const fs::path scratch = fs::path(KELMO_BINARY_DIR) / "help-print";
    // Files left by a run that was broken off would spoil the check for exactly one PDF, so the
    // folder is emptied first.
    fs::remove_all(scratch);
    UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
    for (const char* page : { "help.asp", "gettingstarted.asp" }) {
        SCOPED_TRACE(page);
        // Each page saves into a folder named after its stem, such as help for help.asp, so one
        // page's PDF is not counted with the other's.
        const fs::path saved = scratch / fs::path(page).stem();
        fs::create_directories(saved);
        ASSERT_TRUE(ShowHelpWithURLForViewingInPopover(GetPageURL(page), *m_start, nullptr));
        wait(0.5);
        ASSERT_TRUE(shown() && shown()->webView()->content());
        // The controller is shared and still carries the previous page's job. It is reset before
        // the folder and the formatter are set, so that both belong to this page.
        controller.reset();
        controller.setSaveAsPDFFolder(saved.string());
        controller.printFormatter = shown()->webView()->viewPrintFormatter();
        ASSERT_TRUE(controller.presentAnimated(false, nullptr));
        m_harness.advance(0.5);
        UIPrintPanelViewController* panel = controller.panel();
        ASSERT_TRUE(panel);
        const std::optional<size_t> row = panel->list().rowTitled(UIPrintInteractionController::kSaveAsPDFTitle);
        ASSERT_TRUE(row);
        // The row is chosen by a tap at its centre, with the point converted from the list to the
        // window, so the panel's own touch handling is tested too.
        const GraphicsRect r = panel->list().rectForRow(*row);
        m_harness.tap(m_harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
        EXPECT_GE(panel->pageCount(), 1);
        UIView* button = m_harness.find(UIPrintPanelViewController::kTagPrint);
        ASSERT_TRUE(button);
        const GraphicsRect b = button->bounds();
        m_harness.tap(m_harness.pointInView(*button, { b.x + b.width / 2, b.y + b.height / 2 }));
        // Goes on until the job has stopped and a file is in the folder; either one alone is not
        // enough. The limit of 20000 steps keeps a stuck job from hanging the test, and the checks
        // after the loop then fail.
        for (int i = 0; i < 20000 && (controller.isJobRunning() || fs::is_empty(saved)); ++i)
            m_harness.advance(UIPrintInteractionController::kStepSeconds);
        EXPECT_FALSE(controller.isJobRunning());
        std::vector<fs::path> jobs;
        for (const auto& entry : fs::directory_iterator(saved))
            jobs.push_back(entry.path());
        ASSERT_EQ(jobs.size(), 1u);
        std::string printed;
        // The final "-" sends the text to standard output, where ProgramOutput collects it.
        ASSERT_TRUE(
            shelltest::ProgramOutput({ "/usr/bin/pdftotext", "-enc", "UTF-8", jobs[0].string(), "-" }, &printed));
        std::string printedText;
        // The form feeds that pdftotext puts at page ends count as white space, so page breaks
        // drop out here together with the line breaks.
        std::istringstream words(printed);
        for (std::string word; words >> word;)
            printedText += word;
        const std::string read = ParserText(page);
        // ParserText gives an empty string when its script fails, and this check reports that
        // apart from a real difference in the text.
        EXPECT_GT(read.size(), 200u);
        EXPECT_EQ(printedText, read);
        m_navigation->popToRootViewControllerAnimated(false);
        wait(0.1);
    }
    // The shared controller outlives this test, so it must not keep pointing at the folder that is
    // about to be removed.
    controller.reset();
    fs::remove_all(scratch);
}

// Each page's links name pages that ship with the program.
TEST_F(HelpViewer, EveryLinkOfTheHelpPagesResolves)
{
    for (const char* page : { "help.asp", "gettingstarted.asp" }) {
        SCOPED_TRACE(page);
        std::string text;
        // The table ends with an entry whose name is null. The text is copied with its stated size
        // and does not depend on a closing zero.
        for (const EmbeddedResource* r = EmbeddedResources(); r && r->name; ++r)
            if (std::string("help/") + page == r->name)
                text.assign(r->data, r->size);
        ASSERT_FALSE(text.empty());
        size_t at = 0;
        int links = 0;
        while ((at = text.find("href=\"", at)) != std::string::npos) {
            // Steps over the six characters of href=" to the first one of the target. This also
            // moves the next search past the present match, so the loop comes to an end.
            at += 6;
            // The target runs up to the closing quote: href="help.asp" gives help.asp, which is
            // then looked up as help/help.asp.
            const std::string target = text.substr(at, text.find('"', at) - at);
            bool found = false;
            for (const EmbeddedResource* r = EmbeddedResources(); r && r->name; ++r)
                found = found || "help/" + target == r->name;
            EXPECT_TRUE(found) << target;
            ++links;
        }
        EXPECT_GT(links, 0) << "each page links to the other, so Back has work";
    }
}

} // namespace
} // namespace helpviewer
} // namespace kelmo

// Function help: every function the registry lists has its three texts in
// the "Spreadsheet_functions" table, the table is what the generator makes
// of the hand-written rows (so every example's result is the engine's),
// and the help page holds those texts, escaped, in its four pieces.

#include "App/Classes/UI/Worksheet/FunctionHelpViewController.h"
#include "App/Classes/UI/Worksheet/SpreadsheetFunctionInfo.h"
#include "App/Generators/SpreadsheetFunctionTexts.h"
#include "Engine/Spreadsheet/Functions/FunctionDetails.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Graphics/RasterCompare.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/UIWebView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace kelmo {
namespace {

// Checks the help texts from three sides: the hand-written rows against the functions the workbook
// engine lists, the strings table against the generator's output, and the page and its controller
// against fixed expectations. ListedFunctions flattens the engine's function groups into a map
// from name to number, and emplace keeps the first number if a name turns up in two groups.
// Localized reads a text straight from the bundle, so the tests can compare it with the rows and
// with what SpreadsheetFunctionInfo returns. The controller tests run on a UITestHarness, whose
// clock has to be advanced before the web view has anything to show.
std::map<std::string, int32_t> ListedFunctions()
{
    std::map<std::string, int32_t> listed;
    for (const auto& group : Workbook::GetFunctionGroups()) {
        for (const Ref<FunctionDetails>& details : Workbook::GetGroupFunctions(group.first))
            listed.emplace(details->GetName()->UTF8(), details->GetFunction());
    }
    return listed;
}

// Each load step runs on its own pass of the loop.
void SettleWebView(UITestHarness& harness, UIWebView* web)
{
    // The limit of 20 passes lets a page that never finishes loading fail the caller's checks
    // instead of hanging the run. A null web view skips the loop, and the advance after it still
    // runs.
    for (int i = 0; i < 20 && web && web->isLoading(); ++i)
        harness.advance(0);
    harness.advance(0.1);
}

// Gives the key itself when the table has no such entry. An entry with an empty text gives an
// empty string, so the two cases stay distinct: RAND has an example entry, but its text is empty.
std::string Localized(const std::string& key)
{
    Ref<String> k = String::CreateFromUTF8Lossy(key);
    return Bundle::LocalizedString(k->View(), SpreadsheetFunctionInfo::kTable)->UTF8();
}

TEST(FunctionHelpTexts, EveryListedFunctionHasItsRowAndEveryRowAFunction)
{
    const std::map<std::string, int32_t> listed = ListedFunctions();
    // With an empty registry the second loop below would check nothing and still pass.
    ASSERT_FALSE(listed.empty());
    std::set<std::string> rows;
    for (const SpreadsheetFunctionText& row : SpreadsheetFunctionTexts::Rows()) {
        // The set's insert reports false for a name already in it, which catches two rows for one
        // function. The set is then used to look for functions that have no row.
        EXPECT_TRUE(rows.insert(row.name).second) << row.name << " twice";
        EXPECT_TRUE(listed.count(row.name)) << row.name << " is no listed function";
        // The syntax names the function and its arguments in brackets.
        EXPECT_EQ(std::string(row.syntax).rfind(std::string(row.name) + "(", 0), 0u) << row.name;
        EXPECT_FALSE(std::string(row.description).empty()) << row.name;
    }
    for (const auto& [name, function] : listed) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(rows.count(name)) << "no help row";
        // The three keys are in the table: a missing key would come back as itself.
        for (const char* part : { "_SYNTAX", "_DESC", "_EXAMPLE" }) {
            // For SUM this builds FUNCTION_SUM_SYNTAX, FUNCTION_SUM_DESC and FUNCTION_SUM_EXAMPLE.
            const std::string key = "FUNCTION_" + name + part;
            EXPECT_NE(Localized(key), key);
        }
        // Only the syntax and the description must hold text. An empty example is allowed, so it
        // gets no such check.
        EXPECT_FALSE(Localized("FUNCTION_" + name + "_SYNTAX").empty());
        EXPECT_FALSE(Localized("FUNCTION_" + name + "_DESC").empty());
    }
}

TEST(FunctionHelpTexts, TheTableIsTheGeneratorsOutputWithTheEnginesResults)
{
    std::vector<std::string> problems;
    const std::string generated = SpreadsheetFunctionTexts::StringsFile(&problems);
    // Comparing with an empty vector, rather than testing empty(), makes a failure print the
    // problems themselves.
    EXPECT_EQ(problems, std::vector<std::string> {});
    const std::filesystem::path file = std::filesystem::path(KELMO_TEST_SOURCE_DIR).parent_path() / "resources" / "en"
        / "Spreadsheet_functions.strings";
    // Binary mode keeps the line ends as they are on disk, so the comparison below is byte for
    // byte.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_EQ(committed.str(), generated)
        << "regenerate with kelmo_function_texts_generator resources/en/Spreadsheet_functions.strings";
    // And the lookup gives each row's texts, examples with the engine's result.
    for (const SpreadsheetFunctionText& row : SpreadsheetFunctionTexts::Rows()) {
        SCOPED_TRACE(row.name);
        const std::string name = row.name;
        EXPECT_EQ(Localized("FUNCTION_" + name + "_SYNTAX"), row.syntax);
        EXPECT_EQ(Localized("FUNCTION_" + name + "_DESC"), row.description);
        // The expected text is worked out again from the row's formula and cells. The null pointer
        // means no problem text is wanted here, since the generator run above has already
        // collected the problems.
        EXPECT_EQ(Localized("FUNCTION_" + name + "_EXAMPLE"),
            SpreadsheetFunctionTexts::ExampleText(row.example, row.cells, nullptr));
    }
    // These two literals don't depend on ExampleText, which the loop above uses for its expected
    // values. A mistake in ExampleText that reached the table as well would pass the loop but not
    // the ROUND line.
    EXPECT_EQ(Localized("FUNCTION_ROUND_EXAMPLE"), "=ROUND(2.567, 1) gives 2.6");
    EXPECT_EQ(Localized("FUNCTION_RAND_EXAMPLE"), "");
}

TEST(FunctionHelpTexts, ExamplesThatFailAreReported)
{
    // Cells are written as NAME=VALUE pairs parted by semicolons, or null when the formula needs
    // none. An error value such as that of 1/0 counts as a failure, and so does a cell entry
    // without a value, with a malformed name or with a name far beyond any sheet. An empty formula
    // just means there is no example and is no failure.
    const struct {
        const char* formula;
        const char* cells;
        bool fails;
    } kCases[] = {
        { "=ROUND(2.567, 1)", nullptr, false },
        { "=NOSUCHFUNCTION(1)", nullptr, true },
        { "=1/0", nullptr, true },
        { "=SUM(A1:A2)", "A1=2;A2=3", false },
        { "=SUM(A1)", "A1", true },
        { "=SUM(A1)", "1A=2", true },
        { "=SUM(A1)", "ZZZZZZZZZZZZZZZZZZ99999999999999=2", true },
        { "", nullptr, false },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.formula);
        std::string problem;
        const std::string text = SpreadsheetFunctionTexts::ExampleText(c.formula, c.cells, &problem);
        // ExampleText leaves the problem string empty on success, so its being filled is the sign
        // of failure.
        EXPECT_EQ(!problem.empty(), c.fails) << problem;
    }
    EXPECT_EQ(SpreadsheetFunctionTexts::ExampleText("=SUM(A1:A2)", "A1=2;A2=3", nullptr),
        "=SUM(A1:A2) gives 5 (with A1 = 2, A2 = 3)");
    // Quoted escapes quotes, backslashes and newlines but adds no quotes around the text.
    EXPECT_EQ(SpreadsheetFunctionTexts::Quoted("say \"hi\" \\ now\n"), "say \\\"hi\\\" \\\\ now\\n");
}

TEST(FunctionHelpTexts, ATableLineMissingItsQuoteOrNotUTF8IsSkippedSoItsKeyShows)
{
    using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;
    // In UTF-8 the byte C3 must be followed by a continuation byte, which 28 is not, and FF never
    // occurs at all; C3 A9 is a valid pair, U+00E9. A hex escape swallows every hex digit after
    // it, so the character that follows one here must not be such a digit. The first line has no
    // closing quote, and the parser has to pick up again at the next line or the B entry would be
    // lost.
    const std::string text = "\"FUNCTION_A_DESC\" = \"no closing quote;\n"
                             "\"FUNCTION_B_DESC\" = \"fine\";\n"
                             "\"FUNCTION_C_DESC\" = \"bad \xC3\x28 byte\";\n"
                             "\"FUNCTION_\xFF_DESC\" = \"bad key\";\n"
                             "\"FUNCTION_D_DESC\" = \"caf\xC3\xA9\";\n";
    Pairs got;
    // The callback captures nothing and reaches the vector through the context pointer. A false
    // result doesn't mean that nothing was read: the good entries are still delivered, in file
    // order.
    const bool clean = Bundle::ParseStringsTable(
        text,
        [](void* context, std::u16string k, std::u16string v) { static_cast<Pairs*>(context)->emplace_back(k, v); },
        &got);
    EXPECT_FALSE(clean);
    EXPECT_EQ(got, (Pairs { { u"FUNCTION_B_DESC", u"fine" }, { u"FUNCTION_D_DESC", u"caf\u00e9" } }));
}

TEST(SpreadsheetFunctionInfo, EveryFunctionNumberGivesItsNameAndTexts)
{
    for (const auto& [name, function] : ListedFunctions()) {
        SCOPED_TRACE(name);
        RefPtr<SpreadsheetFunctionInfo> info = SpreadsheetFunctionInfo::infoWithFunctionID(function);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->name().UTF8(), name);
        EXPECT_EQ(info->syntax().UTF8(), Localized("FUNCTION_" + name + "_SYNTAX"));
        EXPECT_EQ(info->description().UTF8(), Localized("FUNCTION_" + name + "_DESC"));
        EXPECT_EQ(info->example().UTF8(), Localized("FUNCTION_" + name + "_EXAMPLE"));
    }
    // Numbers below and above the listed ones give null rather than an object that shows its keys,
    // so callers must test the result.
    for (int32_t function : { -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min() })
        EXPECT_FALSE(SpreadsheetFunctionInfo::infoWithFunctionID(function)) << function;
    // SUM's keys are the three formats with SUM in them.
    Ref<String> sum = String::Create(u"SUM");
    EXPECT_EQ(SpreadsheetFunctionInfo::KeyFor(*sum, u"SYNTAX")->UTF8(), "FUNCTION_SUM_SYNTAX");
    EXPECT_EQ(SpreadsheetFunctionInfo::KeyFor(*sum, u"DESC")->UTF8(), "FUNCTION_SUM_DESC");
    EXPECT_EQ(SpreadsheetFunctionInfo::KeyFor(*sum, u"EXAMPLE")->UTF8(), "FUNCTION_SUM_EXAMPLE");
    // A name the table lacks shows its keys.
    Ref<SpreadsheetFunctionInfo> missing = SpreadsheetFunctionInfo::initWithName(*String::Create(u"NOSUCH"));
    // Unlike an unknown number, an unknown name still gives an object, with the keys standing in
    // for its texts.
    EXPECT_EQ(missing->syntax().UTF8(), "FUNCTION_NOSUCH_SYNTAX");
    EXPECT_EQ(missing->description().UTF8(), "FUNCTION_NOSUCH_DESC");
    EXPECT_EQ(missing->example().UTF8(), "FUNCTION_NOSUCH_EXAMPLE");
}

TEST(FunctionHelpPage, FourPiecesTheExampleOnlyWhenThereIsOne)
{
    // Number 0 is SUM, as the heading expected below shows.
    RefPtr<SpreadsheetFunctionInfo> sum = SpreadsheetFunctionInfo::infoWithFunctionID(0);
    ASSERT_TRUE(sum);
    EXPECT_EQ(FunctionHelpViewController::PageHTML(sum.get()),
        "<DIV style=\"font-size:26pt;font-family:helvetica\">SUM</DIV><hr size=1/>"
        "<DIV style=\"font-size:14pt;font-family:helvetica\"><b>Syntax</b>: SUM(number1, number2, ...)<BR/><BR/></DIV>"
        "<DIV style=\"font-size:14pt;font-family:helvetica\">Adds all the numbers given, in ranges or one by one.</DIV>"
        "<BR/><DIV style=\"font-size:14pt;font-family:helvetica\"><b>Example</b>:</DIV>"
        "<DIV style=\"font-size:14pt;font-family:helvetica\"><i>=SUM(1, 2, 3.5) gives 6.5</i></DIV>");
    // RAND is fetched by name, so this part doesn't depend on its number.
    Ref<SpreadsheetFunctionInfo> rand = SpreadsheetFunctionInfo::initWithName(*String::Create(u"RAND"));
    const std::string page = FunctionHelpViewController::PageHTML(rand.get());
    EXPECT_EQ(page.find("Example"), std::string::npos);
    // The expected ending is 19 characters long: 13 for the word with its full stop and 6 for the
    // closing tag. A page with an example would end in that example's markup instead.
    EXPECT_EQ(page.substr(page.size() - 19), "recalculated.</DIV>") << "nothing after the description";
    // An unknown number: the empty headings and no example.
    EXPECT_EQ(FunctionHelpViewController::PageHTML(nullptr),
        "<DIV style=\"font-size:26pt;font-family:helvetica\"></DIV><hr size=1/>"
        "<DIV style=\"font-size:14pt;font-family:helvetica\"><b>Syntax</b>: <BR/><BR/></DIV>"
        "<DIV style=\"font-size:14pt;font-family:helvetica\"></DIV>");
}

TEST(FunctionHelpPage, TextsAreEscapedSoTheyReadAsWrittenAndAddNoMarkup)
{
    // The table has no such name, so the setters below replace texts that would otherwise be the
    // keys.
    Ref<SpreadsheetFunctionInfo> info = SpreadsheetFunctionInfo::initWithName(*String::Create(u"A<B"));
    info->setSyntax(*String::Create(u"R&D \"quoted\" 'single'"));
    info->setDescription(*String::Create(u"</DIV><script>alert(1)</script><b>bold"));
    // The long run shows that a long text isn't cut off. The three special characters come after
    // it, so finding them escaped proves that the text was handled to its very end.
    std::u16string big(10240, u'x');
    big += u"<&>";
    info->setExample(*String::Create(big));
    const std::string page = FunctionHelpViewController::PageHTML(info.get());
    // Each special character must be escaped exactly once. If the ampersand were replaced after
    // the angle bracket, this would read A&amp;lt;B. The leading bracket in the search string ties
    // the match to the start of the element's content.
    EXPECT_NE(page.find(">A&lt;B</DIV>"), std::string::npos);
    EXPECT_NE(page.find("R&amp;D &quot;quoted&quot; &#39;single&#39;<BR/>"), std::string::npos);
    EXPECT_NE(page.find("&lt;/DIV&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;b&gt;bold</DIV>"), std::string::npos);
    EXPECT_NE(page.find(std::string(10240, 'x') + "&lt;&amp;&gt;</i></DIV>"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(FunctionHelpViewController, SizedForPopoversAndLoadsThePageWithoutBase)
{
    UITestHarness harness;
    Ref<FunctionHelpViewController> help = FunctionHelpViewController::controllerWithCellFunction(0);
    EXPECT_EQ(help->cellFunction(), 0);
    EXPECT_EQ(help->contentSizeForViewInPopover().width, 320);
    EXPECT_EQ(help->contentSizeForViewInPopover().height, 480);
    Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*help);
    harness.window().setRootViewController(navigation.get());
    harness.advance(1);
    UIWebView* web = help->webView();
    ASSERT_NE(web, nullptr);
    // The request and loading checks below hold only once the load has run its steps.
    SettleWebView(harness, web);
    // No base: nothing relative on the page resolves anywhere.
    EXPECT_EQ(web->request().URL, "about:blank");
    EXPECT_FALSE(web->isLoading());
    // The web view takes the width of the screen's application frame, not the popover width
    // checked above.
    EXPECT_EQ(web->frame().width, UIScreen::mainScreen().applicationFrame().width);
    ASSERT_NE(web->content(), nullptr) << web->frame().height;
    ASSERT_TRUE(navigation->navigationBar().tintColor());
    EXPECT_EQ(navigation->navigationBar().tintColor()->red, 0);
    EXPECT_EQ(navigation->navigationBar().tintColor()->alpha, 1);
}

// The page of a function in its 320 x 480 pane, against its golden picture.
void ExpectPageGolden(int32_t function, const std::string& stem)
{
    // With a scale of 1 a point is a pixel, so the rendered picture is 320 x 480 pixels whatever
    // the phone profile's own scale is.
    UIScreenProfile pane = UIScreenProfile::Phone();
    pane.portraitSize = { 320, 480 };
    pane.scale = pane.nativeScale = 1;
    UITestHarness harness(pane);
    Ref<FunctionHelpViewController> help = FunctionHelpViewController::controllerWithCellFunction(function);
    // The controller is the window's root itself, so no navigation bar gets into the picture.
    harness.window().setRootViewController(help.get());
    harness.advance(0);
    SettleWebView(harness, help->webView());
    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Worksheet" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-worksheet";
    std::filesystem::create_directories(out);
    const std::string name = stem + ".png";
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    // The picture is written before any comparison, so a failing run leaves it behind to look at.
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    // Setting the variable to any value, even an empty one, replaces the golden picture and skips
    // the comparison, so such a run proves nothing about the page.
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(golden);
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
    // A width of 0 stands for a picture that could not be read. Stopping here gives the hint on
    // regenerating instead of a meaningless difference count.
    ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
    EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
}

TEST(FunctionHelpViewController, GoldenPagesOfSumVlookupAndOneWithoutExample)
{
    // The numbers are looked up by name, and at() throws if a name isn't listed, which fails the
    // test. An ASSERT inside ExpectPageGolden returns from that helper only, so the pages after it
    // are still compared.
    const std::map<std::string, int32_t> listed = ListedFunctions();
    ExpectPageGolden(listed.at("SUM"), "help-SUM");
    ExpectPageGolden(listed.at("VLOOKUP"), "help-VLOOKUP");
    ExpectPageGolden(listed.at("RAND"), "help-RAND");
}

} // namespace
} // namespace kelmo

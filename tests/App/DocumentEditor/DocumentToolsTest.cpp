// The document editor's Tools menu, headless through the harness, on a
// twelve-page DOCX that python-docx makes: the rows of either idiom, the
// word count against the counting rule applied in Python to python-docx's
// text, spell check against hunspell's own list, markers and the two
// layouts against golden pictures, go to page, and printing through the
// print panel's "Save as PDF" against the app's own PDF of the file.

#include "App/Classes/DocumentEditor/DocumentNewToolsViewController.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/DocumentEditor/InlineImageStyleViewController.h"
#include "App/Classes/DocumentEditor/TrackChangesOptionsViewController.h"
#include "App/Classes/DocumentEditor/WordCountLabel.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/EditionSwitches.h"
#include "App/Printing/FilePrintOutput.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Graphics/RasterCompare.h"
#include "CorpusSupport.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITableView.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelmo::tools_test {
namespace {

namespace fs = std::filesystem;

// Collects what the command writes to its standard output. The exit status is dropped and a failed
// popen gives an empty string, so callers judge success by the text alone; those that want error
// messages too add 2>&1 to the command.
std::string RunShell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        // A short read is normal on a pipe, so only the bytes that came are appended; zero means
        // the end of the output or an error.
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        ::pclose(pipe);
    }
    return out;
}

// Makes a path one shell word. Inside single quotes only the quote itself is special, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const fs::path& path)
{
    std::string out = "'";
    for (char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Twelve pages, one paragraph each ended by a page break, with tabs, an
// em space, doubled spaces and misspellings. Prints the word count by the
// counting rule over python-docx's text (a word starts at a non-space
// after a space or the start; spaces are 9 to 13, 32, en and em spaces;
// paragraphs are apart), then the first page's text.
const char kMakeScript[] = R"PY(
import sys
try:
    import docx
    from docx.enum.text import WD_BREAK
except ImportError:
    print('SKIP python3-docx is not installed'); sys.exit(0)
out = sys.argv[1]
d = docx.Document()
for i in range(12):
    p = d.add_paragraph('Page %d teh quick brown fox will recieve\tthe  letter\u2003today, wiht care.' % (i + 1))
    if i < 11:
        p.add_run().add_break(WD_BREAK.PAGE)
d.save(out)
r = docx.Document(out)
SPACES = set(chr(c) for c in range(9, 14)) | {' ', '\u2002', '\u2003'}
words = 0
for p in r.paragraphs:
    before = True
    for ch in p.text:
        here = ch in SPACES
        if not here and before:
            words += 1
        before = here
print(words)
print(r.paragraphs[0].text.replace('\n', ' '))
)PY";

// The settings of this file's screens go to a container of their own.
class ToolsContainer {
public:
    // mkdtemp replaces the six X characters in the string's own buffer, so the pattern holds the
    // real folder name only after the call and is copied to path then.
    ToolsContainer()
    {
        std::string pattern = (fs::temp_directory_path() / "kelmo-tools.XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
        // The print test looks in this subfolder for the PDF that the panel writes.
        fs::create_directories(path / "Documents");
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, and an
    // empty path is left alone.
    ~ToolsContainer()
    {
        std::error_code error;
        if (!path.empty())
            fs::remove_all(path, error);
    }
    fs::path path;
};

// What the Python script reported. When skip is not empty the script stopped before making a
// document, and words and firstPage keep their defaults.
struct Made {
    fs::path docx;
    // Each paragraph has 13 words by the script's rule: the tab, the doubled space and the em
    // space each part two words, and "today," counts with its comma. Twelve paragraphs give 156.
    uint32_t words = 0;
    std::string firstPage;
    std::string skip;
};

// Writes the script beside the document and reads its answer by lines: either one line starting
// with SKIP and a reason, or the word count followed by the first page's text. The caller must
// check skip before using the rest.
Made MakeDocument(const fs::path& folder)
{
    Made made;
    made.docx = folder / "tools.docx";
    const fs::path script = folder / "make.py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the shell runs it.
    std::ofstream(script) << kMakeScript;
    // Standard error is merged in, so when Python fails its message takes the place of the count.
    // That parses to 0, and SetUp then notices that the file does not exist.
    std::istringstream out(RunShell("/usr/bin/python3 " + Quoted(script) + " " + Quoted(made.docx) + " 2>&1"));
    std::string first;
    std::getline(out, first);
    // rfind with position 0 can only match at the start, so this is a prefix test; the five
    // characters of the marker are then cut off to leave the reason.
    if (first.rfind("SKIP ", 0) == 0) {
        made.skip = first.substr(5);
        return made;
    }
    made.words = uint32_t(std::strtoul(first.c_str(), nullptr, 10));
    std::getline(out, made.firstPage);
    return made;
}

// One editor screen over the file; the phone's inside a navigation
// controller, where the menu is pushed.
class ToolsScreen {
public:
    // Sets up the process-wide state first (settings root, settings, idiom) and then builds the
    // editor, which is to start under it. Tests must still assert loaded() before they touch
    // page() or layout().
    ToolsScreen(const fs::path& root, const fs::path& docx, bool pad)
        : m_harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())
    {
        // The root has to move before any setting is touched, so that the removals and the write
        // below act on the test's container and not on another store.
        OfficeFileManager::SetDefaultRoot(root.string());
        // The container is shared by all the screens a test makes, so what an earlier screen
        // stored is removed before the next one opens.
        for (const char16_t* key : { u"app_document_word_count_enabled", u"app_document_spell_check_enabled",
                 u"app_draw_paragraph_markers", u"app_document_wrap_to_screen_width" })
            OfficeFileManager::defaultManager().removeObjectForKey(*String::Create(key));
        // The stored layout is 1 for page layout and 2 for screen layout; every screen begins in
        // page layout.
        OfficeFileManager::defaultManager().setIntegerSetting(1, *String::Create(u"app_document_wrap_to_screen_width"));
        DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        // Goes with each change of idiom, here and in the destructor, so that checks answered
        // under the former idiom are not reused.
        ResetCachedSystemChecks();
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        setup.ownWindow = true;
        setup.formatBars = true;
        const std::string path = docx.string();
        // The path is captured by value because the callback is kept in the setup and may run
        // after the constructor's locals are gone. The string it is handed is ignored: this screen
        // opens one file whatever it is asked for.
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            // A null string stands for no password; the documents here are opened without one.
            request.password = []() { return RefPtr<String>(); };
            return DocumentService::OpenFile(path, request);
        };
        // Reports success without writing anything, so the DOCX on disk stays as it was made.
        // Tests that open it several times, or compare with a second reading of it, depend on
        // that.
        setup.screen.save = [] { return true; };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Tools.docx");
        editor->sheet = entry;
        // Typing in a test must not start a save on its own.
        editor->supportsAutoSave = false;
        editor->title = "Tools";
        navigation = UINavigationController::controllerWithRootViewController(*editor);
        m_harness.window().setRootViewController(navigation.get());
        m_harness.advance(1);
    }
    // Takes the screen down while the editor is still held by its member: alerts go first, then
    // the root controller, then a step lets the removal run. The idiom goes back to the pad
    // because it outlives this object, and the panel tests at the end set none of their own.
    ~ToolsScreen()
    {
        UIAlertController::reset();
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    // page() and layout() dereference without a check, so this has to be true before either is
    // used.
    bool loaded() { return editor->pageView() && editor->pageView()->documentInfo(); }
    CoreTextScrollView& page() { return *editor->pageView(); }
    DocumentInfo& layout() { return *page().documentInfo(); }
    int64_t setting(const char16_t* key)
    {
        return OfficeFileManager::defaultManager().getIntegerSetting(*String::Create(key));
    }

    // The Tools menu from its button: the popover's (pad) or the pushed one.
    DocumentNewToolsViewController* openMenu()
    {
        // The toolbar is built again on each call, before the button is asked for, so the button
        // follows the editor's present state.
        editor->SetupRightNavigationBarToolbar();
        UIBarButtonItem* button = editor->toolsButton();
        if (!button)
            return nullptr;
        editor->toolButtonPressed(*button);
        m_harness.advance(0.5);
        UIViewController* top = nullptr;
        // With a popover open, the menu is the top of the popover's own navigation stack; without
        // one it was pushed on the editor's. The final cast gives null when something else is on
        // top, so callers assert the result.
        if (editor->popOverController) {
            auto* stack = dynamic_cast<UINavigationController*>(&editor->popOverController->contentViewController());
            top = stack ? stack->topViewController() : nullptr;
        } else {
            top = navigation->topViewController();
        }
        return dynamic_cast<DocumentNewToolsViewController*>(top);
    }
    // Flips the row's switch as a touch does.
    void flip(DocumentNewToolsViewController& menu, long row, bool on)
    {
        // The cell comes from the data source directly, so the row need not be scrolled into view.
        // Its switch is the accessory view, and rows without one fail the assertion below.
        RefPtr<UITableViewCell> cell = menu.cellForRowAtIndexPath(menu.tableView(), { 0, row });
        auto* control = cell ? dynamic_cast<UISwitch*>(cell->accessoryView()) : nullptr;
        // A failed ASSERT returns from this helper only; the failure is recorded and the calling
        // test goes on with its next line.
        ASSERT_TRUE(control) << "row " << row << " has no switch";
        control->setOn(on);
        // The event is sent by hand after setOn, so that the menu's handler runs as it would after
        // a touch.
        control->sendActionsForControlEvents(kUIControlEventValueChanged);
        m_harness.advance(0.2);
    }
    // Chooses the view style (0 screen, 1 page) on the pushed chooser.
    void chooseView(DocumentNewToolsViewController& menu, int32_t value)
    {
        // Selecting the View row pushes a chooser over the menu. Setting its value is not enough:
        // the exit action is what finishes the choice. Afterwards the pad shows the menu again,
        // while the phone is back at the editor.
        menu.didSelectRowAtIndexPath(menu.tableView(), { 0, DocumentNewToolsViewController::kViewRow });
        m_harness.advance(0.5);
        auto* chooser = dynamic_cast<GenericChooserViewController*>(menu.navigationController()->topViewController());
        ASSERT_TRUE(chooser);
        chooser->setValue(value);
        chooser->doExitPageAction();
        m_harness.advance(0.5);
    }
    void caretAtEnd()
    {
        // Places an empty selection at the last glyph position: with 100 glyphs both ends of the
        // range are 99. The page becomes first responder before that, so that typed text has
        // somewhere to go.
        DocumentContent* content = editor->sheet->workbook->GetWordDocument()->GetDocumentContent();
        const int32_t end = int32_t(content->GetGlyphLength()) - 1;
        Ref<DocumentRange> range = DocumentRange::Create(content, end, end);
        page().becomeFirstResponder();
        layout().SetSelectionRange(*range);
        page().setCursorPosition(layout().GetSelectionRange(), true, true);
    }
    // Gives an empty string when the picture equals the golden one and a reason otherwise, so that
    // comparing the result with "" prints the reason on failure.
    std::string render(const std::string& stem, const fs::path& out)
    {
        RefPtr<GraphicsContext> image = m_harness.render(1);
        if (!image)
            return "no picture";
        const std::string name = stem + ".png";
        // Written before the comparison, so that the picture is there to look at whatever the
        // outcome.
        image->WritePNG((out / name).string());
        const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentEditor" / "golden";
        // In update mode the golden file is replaced and nothing is compared, so such a run says
        // nothing about whether the drawing is right.
        if (std::getenv("KELMO_UPDATE_GOLDEN")) {
            image->WritePNG((golden / name).string());
            return {};
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        // A picture that could not be read has no width, which is reported apart from a mismatch.
        if (expected.width <= 0)
            return "no golden " + name + "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
        // Only the strict count decides, and a single pixel counted there is a failure.
        return counts.strict == 0 ? std::string() : "see " + (out / name).string() + " and its -diff.png";
    }

    // Declared first, so it is constructed before the editor and destroyed after it: members go in
    // reverse order, navigation, then editor, then harness.
    UITestHarness m_harness;
    RefPtr<DocumentViewController> editor;
    RefPtr<UINavigationController> navigation;
};

// Gives each test a container and a freshly made document of its own, so that no test sees
// another's settings or files.
class DocumentTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        made = MakeDocument(container.path);
        // A skip raised in SetUp keeps the test body from running, so the bodies need not look at
        // skip again.
        if (!made.skip.empty())
            GTEST_SKIP() << made.skip;
        ASSERT_TRUE(fs::exists(made.docx)) << "python-docx made no file";
        // The pictures go to the build folder and not the container, because the container is
        // deleted when the test ends.
        out = fs::path(KELMO_BINARY_DIR) / "app-document-tools";
        fs::create_directories(out);
    }
    ToolsContainer container;
    Made made;
    fs::path out;
};

// Reads the titles through the data source, in row order. A row that gives no cell is left out, so
// the result can be shorter than the number of rows.
std::vector<std::u16string> RowTitles(DocumentNewToolsViewController& menu)
{
    std::vector<std::u16string> titles;
    const long rows = menu.numberOfRowsInSection(menu.tableView(), 0);
    for (long row = 0; row < rows; ++row)
        if (RefPtr<UITableViewCell> cell = menu.cellForRowAtIndexPath(menu.tableView(), { 0, row }))
            titles.push_back(cell->textLabel().text());
    return titles;
}

// The pad's seven rows are compared by title and order. For the phone the number of rows and the
// last title are enough to show that Save As comes and goes with supportsSaveAs.
TEST_F(DocumentTools, MenuRowsOfEitherIdiom)
{
    {
        ToolsScreen s(container.path, made.docx, true);
        ASSERT_TRUE(s.loaded());
        DocumentNewToolsViewController* menu = s.openMenu();
        ASSERT_TRUE(menu);
        // Index 6 with segment -1 marks the popover as the tools button's own; the info button's
        // popover is recorded as 0 and 0.
        EXPECT_EQ(s.editor->popoverBarButtonIndex, 6);
        EXPECT_EQ(s.editor->popoverSegmentIndex, -1);
        EXPECT_EQ(menu->title, "Tools");
        EXPECT_EQ(RowTitles(*menu),
            (std::vector<std::u16string> {
                u"Find", u"Print", u"Check Spelling", u"Word Count", u"View", u"Track Changes", u"Go to" }));
        // The switch rows take no selection; the view row shows the stored
        // style in its value label.
        for (long row : { 2, 3 })
            EXPECT_FALSE(menu->willSelectRowAtIndexPath(menu->tableView(), { 0, row }));
        // Row 4 is View in the list above. It opens a chooser, so unlike the switch rows it must
        // accept selection.
        EXPECT_TRUE(menu->willSelectRowAtIndexPath(menu->tableView(), { 0, 4 }));
        RefPtr<UITableViewCell> view = menu->cellForRowAtIndexPath(menu->tableView(), { 0, 4 });
        // The value label is found by its tag within the cell, so a change of that tag in the menu
        // has to be made here too.
        auto* value = dynamic_cast<UILabel*>(view->contentView().viewWithTag(10004));
        ASSERT_TRUE(value);
        EXPECT_EQ(value->text(), u"Page layout");
        s.m_harness.advance(0.5);
        EXPECT_EQ(s.render("pad-tools-menu", out), "");
        // Track Changes pushes the review options over the editor.
        menu->didSelectRowAtIndexPath(menu->tableView(), { 0, 5 });
        s.m_harness.advance(0.5);
        auto* review
            = dynamic_cast<TrackChangesOptionsViewController*>(menu->navigationController()->topViewController());
        ASSERT_TRUE(review);
        EXPECT_EQ(review->viewDelegate(), static_cast<DocumentNewToolsViewControllerDelegate*>(s.editor.get()));
        EXPECT_EQ(review->title, "Track Changes");
    }
    for (const bool saveAs : { true, false }) {
        SCOPED_TRACE(saveAs);
        ToolsScreen s(container.path, made.docx, false);
        ASSERT_TRUE(s.loaded());
        // Set before the menu opens, since the menu's rows depend on it: ten with Save As, nine
        // without, and then Markers is last.
        s.editor->supportsSaveAs = saveAs;
        DocumentNewToolsViewController* menu = s.openMenu();
        ASSERT_TRUE(menu);
        const std::vector<std::u16string> titles = RowTitles(*menu);
        ASSERT_EQ(titles.size(), saveAs ? 10u : 9u);
        EXPECT_EQ(titles.back(), saveAs ? u"Save As" : u"Markers");
    }
}

TEST_F(DocumentTools, WordCountFollowsTheTextAndTheSwitch)
{
    ToolsScreen s(container.path, made.docx, true);
    ASSERT_TRUE(s.loaded());
    DocumentNewToolsViewController* menu = s.openMenu();
    ASSERT_TRUE(menu);
    // The constructor removed the word count setting, so the label has to start hidden; otherwise
    // the check after the flip would prove nothing.
    ASSERT_TRUE(s.editor->wordCountLabel()->isHidden());
    s.flip(*menu, DocumentNewToolsViewController::kWordCountRow, true);
    EXPECT_EQ(s.setting(u"app_document_word_count_enabled"), 1);
    // Shown at once with the count of python-docx's text.
    EXPECT_FALSE(s.editor->wordCountLabel()->isHidden());
    EXPECT_EQ(s.editor->lastWordCount(), made.words);
    EXPECT_EQ(
        s.editor->wordCountLabel()->text(), String::CreateFromUTF8Lossy(std::to_string(made.words) + " words")->View());
    // The menu stays open; a word typed counts once its space is typed.
    EXPECT_TRUE(s.editor->popOverController);
    // The popover is dismissed before typing, and caretAtEnd then gives the page the focus.
    s.editor->dismissExistingPopovers();
    s.caretAtEnd();
    s.m_harness.typeText(" Zebra");
    s.m_harness.advance(0.2);
    // With 156 words in the file, the count stays 156 after " Zebra", since no space has ended the
    // word yet, and becomes 157 with the space typed next.
    EXPECT_EQ(s.editor->lastWordCount(), made.words);
    s.m_harness.typeText(" ");
    s.m_harness.advance(0.2);
    EXPECT_EQ(s.editor->lastWordCount(), made.words + 1);
    // Off hides the label without counting again.
    menu = s.openMenu();
    ASSERT_TRUE(menu);
    s.flip(*menu, DocumentNewToolsViewController::kWordCountRow, false);
    EXPECT_EQ(s.setting(u"app_document_word_count_enabled"), 0);
    EXPECT_TRUE(s.editor->wordCountLabel()->isHidden());
}

TEST_F(DocumentTools, SpellCheckMarksWhatHunspellLists)
{
    // The shell's command -v gives a non-zero status when the program is not found, and the test
    // is then skipped rather than failed.
    if (std::system("command -v hunspell >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "hunspell is not installed";
    const fs::path words = container.path / "page1.txt";
    // Only the first page's text is given to hunspell, because only the first page's marks are
    // compared below.
    std::ofstream(words) << made.firstPage << "\n";
    std::set<std::string> expected;
    {
        // With -l hunspell prints just the words it does not accept. Reading them into a set drops
        // repeats and order, neither of which matters here.
        std::istringstream listed(RunShell("hunspell -d en_US -l < " + Quoted(words)));
        std::string word;
        while (listed >> word)
            expected.insert(word);
    }
    // An empty list would come from a missing dictionary as well, and would then match an editor
    // that marks nothing.
    ASSERT_FALSE(expected.empty());
    ToolsScreen s(container.path, made.docx, true);
    ASSERT_TRUE(s.loaded());
    CoreTextPageInfo* first = s.layout().pageInfoForPage(0);
    ASSERT_TRUE(first);
    // Nothing may be marked before the switch is on, so the marks found later come from the flip.
    EXPECT_TRUE(first->spellingErrors().empty());
    DocumentNewToolsViewController* menu = s.openMenu();
    ASSERT_TRUE(menu);
    s.flip(*menu, DocumentNewToolsViewController::kSpellCheckRow, true);
    EXPECT_EQ(s.setting(u"app_document_spell_check_enabled"), 1);
    EXPECT_TRUE(s.layout().spellCheckEnabled);
    // Reported at once, the menu still open.
    EXPECT_TRUE(s.editor->popOverController);
    EXPECT_TRUE(menu->spellCheckEnabled());
    // The page record is asked for again after each flip instead of keeping the old pointer, as
    // the layout may have replaced it.
    first = s.layout().pageInfoForPage(0);
    ASSERT_TRUE(first);
    std::set<std::string> marked;
    // Each mark is a range in the document; its text is read back so that it can be compared with
    // hunspell's words.
    for (const Ref<DocumentRange>& range : first->spellingErrors())
        marked.insert(s.layout().textFromSelection(*range)->UTF8());
    EXPECT_EQ(marked, expected);
    s.flip(*menu, DocumentNewToolsViewController::kSpellCheckRow, false);
    first = s.layout().pageInfoForPage(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->spellingErrors().empty());
}

// Markers, screen layout and page layout against golden pictures; the
// quick messages and the stored settings.
TEST_F(DocumentTools, MarkersAndLayoutsGolden)
{
    ToolsScreen s(container.path, made.docx, true);
    ASSERT_TRUE(s.loaded());
    const int64_t pagesLaidOut = s.layout().pageCount();
    DocumentNewToolsViewController* menu = s.openMenu();
    ASSERT_TRUE(menu);
    // Word count is switched off explicitly, so that its label is in none of the pictures that
    // follow.
    s.flip(*menu, DocumentNewToolsViewController::kWordCountRow, false);
    s.editor->dismissExistingPopovers();
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.render("pad-tools-page-layout", out), "");

    menu = s.openMenu();
    ASSERT_TRUE(menu);
    // Value 0 is the chooser's number for screen layout, but the setting stores 2 for it; page
    // layout is 1 in both.
    s.chooseView(*menu, 0);
    EXPECT_TRUE(s.layout().wrapToScreenWidth);
    EXPECT_TRUE(menu->wrapToScreenEnabled());
    EXPECT_EQ(s.setting(u"app_document_wrap_to_screen_width"), 2);
    ASSERT_TRUE(s.editor->quickMessageLabel());
    EXPECT_EQ(s.editor->quickMessageLabel()->text(), u"Screen layout");
    // The pad pops back to the menu.
    EXPECT_EQ(menu->navigationController()->topViewController(), menu);
    s.editor->dismissExistingPopovers();
    // The quick message fades by time, so the clock runs past its duration before the picture is
    // taken; otherwise the label would be in the golden file.
    s.m_harness.advance(DocumentViewController::kQuickMessageSeconds + 0.5);
    EXPECT_EQ(s.render("pad-tools-screen-layout", out), "");

    menu = s.openMenu();
    ASSERT_TRUE(menu);
    s.chooseView(*menu, 1);
    EXPECT_FALSE(s.layout().wrapToScreenWidth);
    EXPECT_EQ(s.setting(u"app_document_wrap_to_screen_width"), 1);
    EXPECT_EQ(s.editor->quickMessageLabel()->text(), u"Page layout");
    s.flip(*menu, DocumentNewToolsViewController::kMarkersRow, true);
    EXPECT_EQ(s.setting(u"app_draw_paragraph_markers"), 1);
    EXPECT_TRUE(s.page().drawParagraphMarkers());
    s.editor->dismissExistingPopovers();
    s.m_harness.advance(DocumentViewController::kQuickMessageSeconds + 0.5);
    // With twelve pages laid out before, the minimum is 1: this asks only that the layout still
    // has a page, not that the count is unchanged.
    EXPECT_GE(s.layout().pageCount(), std::min<int64_t>(pagesLaidOut, 1));
    EXPECT_EQ(s.render("pad-tools-markers", out), "");
}

// The phone's action rows leave the menu first: Find shows the find bar,
// Go to the alert.
TEST_F(DocumentTools, PhoneActionRowsReturnToTheEditor)
{
    ToolsScreen s(container.path, made.docx, false);
    ASSERT_TRUE(s.loaded());
    DocumentNewToolsViewController* menu = s.openMenu();
    ASSERT_TRUE(menu);
    menu->didSelectRowAtIndexPath(menu->tableView(), { 0, DocumentNewToolsViewController::kFindRow });
    s.m_harness.advance(0.5);
    // The phone pushes its menu on the editor's own stack, so the editor on top means that the
    // menu has been popped.
    EXPECT_EQ(s.navigation->topViewController(), s.editor.get());
    EXPECT_TRUE(s.editor->searchBar());
    // The find bar is closed before the second half, so that Go to starts from a plain editor.
    s.editor->showSearchBar(false);
    s.m_harness.advance(0.5);
    menu = s.openMenu();
    ASSERT_TRUE(menu);
    menu->didSelectRowAtIndexPath(menu->tableView(), { 0, DocumentNewToolsViewController::kGotoRow });
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.navigation->topViewController(), s.editor.get());
    ASSERT_TRUE(s.editor->gotoAlert());
    EXPECT_TRUE(s.editor->gotoAlert()->isPresented());
}

TEST_F(DocumentTools, ScreenLayoutReturnsToTheEditorOnThePhone)
{
    ToolsScreen s(container.path, made.docx, false);
    ASSERT_TRUE(s.loaded());
    DocumentNewToolsViewController* menu = s.openMenu();
    ASSERT_TRUE(menu);
    // The same choice as on the pad, but here the menu is popped along with the chooser.
    s.chooseView(*menu, 0);
    EXPECT_TRUE(s.layout().wrapToScreenWidth);
    EXPECT_EQ(s.navigation->topViewController(), s.editor.get());
}

TEST_F(DocumentTools, GoToPage)
{
    ToolsScreen s(container.path, made.docx, true);
    ASSERT_TRUE(s.loaded());
    // OK's state as typed, and the page index it goes to.
    struct Case {
        const char16_t* typed;
        bool enabled;
        int64_t index;
    };
    // Order matters: the refused inputs come first, while page index 0 is still shown, which is
    // why they expect 0. One placed after "7" would have to expect 6. Signs, spaces, letters, zero
    // and a full-width digit are refused; leading zeros are accepted. The twenty nines do not fit
    // in 64 bits and lead to the last page, index 11.
    const Case cases[] = { { u"", false, 0 }, { u"0", false, 0 }, { u"-3", false, 0 }, { u"2a", false, 0 },
        { u"+7", false, 0 }, { u" 7", false, 0 }, { u"\uFF17", false, 0 }, { u"7", true, 6 }, { u"3", true, 2 },
        { u"99999999999999999999", true, 11 }, { u"007", true, 6 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.typed)->UTF8());
        s.editor->gotoChosen();
        UIAlertController* alert = s.editor->gotoAlert();
        ASSERT_TRUE(alert && alert->isPresented());
        EXPECT_EQ(alert->title(), "Go to page");
        ASSERT_EQ(alert->textFields().size(), 1u);
        ASSERT_EQ(alert->actions().size(), 2u);
        EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
        // With nothing typed OK must be disabled, so each alert starts afresh and does not keep
        // the state of the one before.
        EXPECT_FALSE(alert->actions()[1]->isEnabled());
        alert->textFields()[0]->insertText(c.typed);
        EXPECT_EQ(alert->actions()[1]->isEnabled(), c.enabled);
        // The tap reports whether the action ran. A disabled OK gives false and leaves the alert
        // up, so Cancel has to close it before the next case.
        EXPECT_EQ(alert->tapActionWithTitle("OK"), c.enabled);
        if (!c.enabled)
            alert->tapActionWithTitle("Cancel");
        s.m_harness.advance(0.2);
        EXPECT_FALSE(alert->isPresented());
        EXPECT_EQ(s.page().displayedPage(), c.index);
    }
    // Page 7, page 50 of 12, and a number past the integers: the page
    // shown, the caret on its first line.
    for (const auto& [n, index] : { std::pair<int64_t, int64_t> { 7, 6 }, { 50, 11 }, { INT64_MAX, 11 } }) {
        SCOPED_TRACE(n);
        // GoToPage takes the number as the user counts, from 1, so 7 gives index 6. Numbers past
        // the end stop at the last page: 50 gives 11, and so does the largest 64-bit value.
        ASSERT_TRUE(s.editor->GoToPage(n));
        s.m_harness.advance(0.2);
        EXPECT_EQ(s.page().displayedPage(), index);
        CoreTextPageInfo* record = s.layout().pageInfoForPage(index);
        ASSERT_TRUE(record);
        // Going to a page must not change the layout: all twelve pages are still counted.
        EXPECT_EQ(s.layout().pageCount(), 12);
        // Both offsets are counted from the document's start, so their equality puts the caret
        // exactly where the page begins.
        EXPECT_EQ(s.layout().insertionPoint().GetOffsetFromStart(),
            record->startingDocumentPositionForInfo()->GetOffsetFromStart());
    }
}

// Print from screen layout: the panel's "Save as PDF" writes the pages and
// words of the app's own PDF of the file, and page layout stays stored;
// refused by policy, the base's alert, page layout all the same.
TEST_F(DocumentTools, PrintFromScreenLayout)
{
    if (std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    const char* server = std::getenv("CUPS_SERVER");
    // The value is copied before setenv, because changing the environment may invalidate the
    // pointer that getenv gave. After this only whether that pointer is null is used.
    const std::string savedServer = server ? server : "";
    // The address names a socket that nobody creates, so the panel cannot reach a print service
    // and the result does not depend on the machine's printers.
    setenv("CUPS_SERVER", (container.path / "no-server.sock").c_str(), 1);
    using Controller = UIPrintInteractionController;
    {
        SetApplicationPolicyValue("allowPrinting", 1);
        ToolsScreen s(container.path, made.docx, true);
        ASSERT_TRUE(s.loaded());
        // The test starts in screen layout so that it can show that choosing Print switches back
        // to page layout.
        s.editor->SetDocumentWrapToScreenWidth(true, false);
        ASSERT_TRUE(s.layout().wrapToScreenWidth);
        DocumentNewToolsViewController* menu = s.openMenu();
        ASSERT_TRUE(menu);
        menu->didSelectRowAtIndexPath(menu->tableView(), { 0, DocumentNewToolsViewController::kPrintRow });
        s.m_harness.advance(0.5);
        EXPECT_FALSE(s.layout().wrapToScreenWidth);
        EXPECT_EQ(s.setting(u"app_document_wrap_to_screen_width"), 1);
        Controller& controller = Controller::sharedPrintController();
        UIPrintPanelViewController* panel = controller.panel();
        ASSERT_TRUE(panel) << "no print panel";
        const std::optional<size_t> row = panel->list().rowTitled(Controller::kSaveAsPDFTitle);
        ASSERT_TRUE(row);
        const GraphicsRect r = panel->list().rectForRow(*row);
        // The row is hit by a tap at its centre, turned into window coordinates, so the panel's
        // own touch handling is tested and not just its action.
        s.m_harness.tap(s.m_harness.pointInView(panel->list(), { r.x + r.width / 2, r.y + r.height / 2 }));
        UIView* print = s.m_harness.find(UIPrintPanelViewController::kTagPrint);
        ASSERT_TRUE(print);
        const GraphicsRect b = print->bounds();
        s.m_harness.tap(s.m_harness.pointInView(*print, { b.width / 2, b.height / 2 }));
        // The job moves on only while the harness advances, so the loop steps it. The limit is
        // real time, so a job that never ends fails the check below instead of hanging the run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while ((controller.isJobRunning() || controller.isPresented()) && std::chrono::steady_clock::now() < until)
            s.m_harness.advance(Controller::kStepSeconds);
        EXPECT_FALSE(controller.isJobRunning());
        fs::path job;
        // The file is found by its extension, so the test does not depend on the name the job
        // gives it.
        for (const auto& entry : fs::directory_iterator(container.path / "Documents"))
            if (entry.path().extension() == ".pdf")
                job = entry.path();
        ASSERT_FALSE(job.empty()) << "Save as PDF wrote nothing";
        // The app's own PDF of the file.
        RefPtr<Data> bytes = FileManager::ReadFileData(made.docx.string(), uint64_t(1) << 26);
        ASSERT_TRUE(bytes);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
        // The reference comes from a second reading of the file, not from the editor's document,
        // so nothing the screen did can affect it.
        RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
        ASSERT_TRUE(document);
        const fs::path reference = container.path / "reference.pdf";
        {
            // The output lives in a block of its own, so it is destroyed before pdfinfo and
            // pdftotext read the file.
            test::FilePrintOutput output(reference);
            PrintDocumentPages(*document, output, PageOutputKind::PDF, {});
        }
        // Skips the six characters of "Pages:" and lets atoi pass over the blanks, so "Pages:
        // 12" gives 12. Output without that label gives -1.
        auto pages = [](const fs::path& pdf) {
            const std::string info = RunShell("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
            const size_t at = info.find("Pages:");
            return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
        };
        // Reads word by word and joins with single spaces, so differences in line breaks and
        // spacing between the two PDFs do not count.
        auto words = [](const fs::path& pdf) {
            std::istringstream in(RunShell("pdftotext " + Quoted(pdf) + " - 2>/dev/null"));
            std::string word, all;
            while (in >> word)
                all += (all.empty() ? "" : " ") + word;
            return all;
        };
        // The fixed number is checked as well as the match, since two unreadable files would both
        // give -1 and still be equal.
        EXPECT_EQ(pages(job), 12);
        EXPECT_EQ(pages(job), pages(reference));
        EXPECT_EQ(words(job), words(reference));
        // Two empty texts would also be equal, so a word from the document has to be present.
        EXPECT_NE(words(job).find("recieve"), std::string::npos);
        EXPECT_FALSE(s.layout().wrapToScreenWidth);
        // The print controller is shared by the whole process, so it is reset before the next
        // block asks whether a panel is shown.
        Controller::sharedPrintController().reset();
    }
    {
        // The second half refuses printing by policy. The layout still changes, but an alert
        // appears in place of the panel.
        SetApplicationPolicyValue("allowPrinting", 0);
        ToolsScreen s(container.path, made.docx, true);
        ASSERT_TRUE(s.loaded());
        s.editor->SetDocumentWrapToScreenWidth(true, false);
        s.editor->printChosen();
        s.m_harness.advance(0.5);
        ASSERT_FALSE(s.m_harness.alerts().empty());
        EXPECT_EQ(s.m_harness.alerts().back()->message(),
            Bundle::LocalizedString(u"PRINT_FEATURE_DISABLED", u"Quv_Localizable")->UTF8());
        EXPECT_EQ(s.m_harness.alerts().back()->title(), "Feature disabled");
        // The switch to page layout happens even though nothing is printed.
        EXPECT_FALSE(s.layout().wrapToScreenWidth);
        EXPECT_EQ(s.setting(u"app_document_wrap_to_screen_width"), 1);
        EXPECT_FALSE(Controller::sharedPrintController().isPresented());
        s.m_harness.alerts().back()->dismiss();
    }
    // The policy belongs to the process, not to the screen, so it is set to allow printing again
    // for the tests that follow.
    SetApplicationPolicyValue("allowPrinting", 1);
    // A variable that was not set before is removed, not set to an empty string, because the two
    // can mean different things to the print library.
    if (server)
        setenv("CUPS_SERVER", savedServer.c_str(), 1);
    else
        unsetenv("CUPS_SERVER");
}

// A comment's markup shows in page layout and goes in screen layout, where
// the editor asks once to switch back; Yes gives page layout again.
TEST_F(DocumentTools, CommentMarkupFollowsTheLayout)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ToolsScreen s(container.path, test::CorpusRoot() / "poi" / "document" / "comment.docx", true);
    ASSERT_TRUE(s.loaded());
    s.m_harness.advance(0.5);
    ASSERT_TRUE(s.editor->shouldShowTrackChanges());
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(0.2);
    EXPECT_TRUE(s.page().showCommentsPanel());
    s.editor->SetDocumentWrapToScreenWidth(true, false);
    EXPECT_TRUE(s.layout().wrapToScreenWidth);
    EXPECT_FALSE(s.page().showCommentsPanel());
    // Counts only the visible alerts that carry the prompt's tag, so other alerts, and prompts
    // already answered, do not disturb the numbers.
    auto prompts = [&s] {
        size_t count = 0;
        for (const Ref<UIAlertView>& alert : s.m_harness.alerts())
            count += alert->isVisible() && alert->tag() == DocumentViewController::kPageLayoutPromptTag;
        return count;
    };
    // The change of layout hides the panel without asking; the prompt comes only when the panel is
    // next called for.
    EXPECT_EQ(prompts(), 0u);
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(0.2);
    ASSERT_EQ(prompts(), 1u);
    // Asked again while the prompt is still up: the number must stay at one.
    s.editor->ShowOrHideTrackChangeCommentsPanelAsNecessary();
    s.m_harness.advance(0.2);
    EXPECT_EQ(prompts(), 1u);
    // Loops over a copy of the list, because answering an alert may change the harness's own list
    // during the loop. Button 1 is Yes.
    for (const Ref<UIAlertView>& alert : std::vector<Ref<UIAlertView>>(s.m_harness.alerts()))
        if (alert->isVisible() && alert->tag() == DocumentViewController::kPageLayoutPromptTag)
            alert->tapButtonAtIndex(1);
    s.m_harness.advance(0.5);
    EXPECT_FALSE(s.layout().wrapToScreenWidth);
    EXPECT_EQ(s.setting(u"app_document_wrap_to_screen_width"), 1);
    EXPECT_TRUE(s.page().showCommentsPanel());
}

TEST_F(DocumentTools, InfoButtonWithNoFrameOpensTheParagraphPanel)
{
    ToolsScreen s(container.path, made.docx, true);
    ASSERT_TRUE(s.loaded());
    // An empty selection in text means that no picture or frame is selected, so the info button
    // has to fall back to the paragraph panel.
    s.caretAtEnd();
    s.editor->SetupRightNavigationBarToolbar();
    ASSERT_TRUE(s.editor->infoButton());
    s.editor->infoButtonPressed(*s.editor->infoButton());
    s.m_harness.advance(0.5);
    ASSERT_TRUE(s.editor->popOverController);
    // Button 0 with segment 0 records the info button as the popover's source, in contrast to the
    // tools button's 6 and -1.
    EXPECT_EQ(s.editor->popoverBarButtonIndex, 0);
    EXPECT_EQ(s.editor->popoverSegmentIndex, 0);
    auto* stack = dynamic_cast<UINavigationController*>(&s.editor->popOverController->contentViewController());
    ASSERT_TRUE(stack);
    EXPECT_TRUE(dynamic_cast<ParagraphStyleViewController*>(stack->topViewController()));
    // The print panel's parent on the pad is the popover's navigation.
    EXPECT_EQ(
        s.editor->printInteractionControllerParentViewController(UIPrintInteractionController::sharedPrintController()),
        stack);
}

// An inline picture selected: the arrange panel in a popover on the pad,
// pushed semi-modally on the phone with the selection kept.
TEST_F(DocumentTools, InfoButtonWithAnInlinePictureOpensTheArrangePanel)
{
    const fs::path docx = container.path / "picture.docx";
    // The Python source sits within the shell's double quotes, so it uses only single quotes and
    // has no dollar signs or backticks, which the shell would interpret. This local string hides
    // the fixture's made, whose document is not used here.
    const std::string made = RunShell("/usr/bin/python3 -c \""
                                      "import sys\n"
                                      "try:\n"
                                      "    import docx\n"
                                      "    from PIL import Image\n"
                                      "except ImportError:\n"
                                      "    print('SKIP'); sys.exit(0)\n"
                                      "png = sys.argv[1] + '.png'\n"
                                      "Image.new('RGB', (200, 100), (200, 40, 40)).save(png)\n"
                                      "d = docx.Document()\n"
                                      "d.add_paragraph('Before the picture.')\n"
                                      "d.add_picture(png)\n"
                                      "d.save(sys.argv[1])\n"
                                      "print('made')\" "
        + Quoted(docx) + " 2>&1");
    if (made.rfind("SKIP", 0) == 0)
        GTEST_SKIP() << "python3-docx or python3-pil is not installed";
    // The output must be exactly this line. Standard error is merged in, so a Python message fails
    // the test and is printed with it.
    ASSERT_EQ(made, "made\n");
    for (const bool pad : { true, false }) {
        SCOPED_TRACE(pad);
        ToolsScreen s(container.path, docx, pad);
        ASSERT_TRUE(s.loaded());
        CoreTextPageInfo* first = s.layout().pageInfoForPage(0);
        ASSERT_TRUE(first);
        ASSERT_FALSE(first->inlineItems().empty());
        // The picture is selected through the layout's item list rather than by a tap, so the test
        // does not depend on where the picture lies on the page.
        s.page().selectInlineImageInfo(first->inlineItems().front().get());
        ASSERT_TRUE(s.page().isInlineImageSelected());
        s.editor->SetupRightNavigationBarToolbar();
        s.editor->infoButtonPressed(*s.editor->infoButton());
        s.m_harness.advance(0.5);
        if (!pad) {
            EXPECT_TRUE(s.editor->isSemiModalViewControllerVisible());
            // The panel takes the focus from the page on the phone, and this flag must be off so
            // that the selection stays visible meanwhile.
            EXPECT_FALSE(s.page().hideSelectionOnNextResignation());
            s.editor->popSemiModalViewController();
            // A whole second passes so that the pop animation is over before the state is read.
            s.m_harness.advance(1);
            EXPECT_FALSE(s.editor->isSemiModalViewControllerVisible());
            // The picture is still selected after the panel has gone, so no text caret may appear.
            EXPECT_FALSE(s.page().cursorController().GetVisible());
            continue;
        }
        ASSERT_TRUE(s.editor->popOverController);
        auto* stack = dynamic_cast<UINavigationController*>(&s.editor->popOverController->contentViewController());
        ASSERT_TRUE(stack);
        auto* panel = dynamic_cast<InlineImageStyleViewController*>(stack->topViewController());
        ASSERT_TRUE(panel) << "no arrange panel";
        // The panel holds no image object of its own for a picture in the text line, although one
        // is selected on the page.
        EXPECT_EQ(panel->inlineImage(), nullptr);
        EXPECT_TRUE(panel->arrangeChooser().showWrapOption());
        EXPECT_EQ(s.editor->popoverBarButtonIndex, 0);
    }
}

// The arrange panel's wrap choices reach its delegate as floating flags
// and wrap types, with no object.
class RecordingDelegate final : public InlineImageStyleViewControllerDelegate {
public:
    // Answers true on purpose: the panel test expects the panel itself to report not floating when
    // it has no object, whatever its delegate says.
    bool IsFloating(Object*) override { return true; }
    void SetIsFloating(bool floating, Object* object, int32_t wrapType) override
    {
        // Keeps whether the object was null rather than the pointer, so that calls can be compared
        // by value.
        calls.push_back({ floating, wrapType, object == nullptr });
    }
    void SetWrapType(int32_t, Object*) override { }
    // The panel's GetWrapType is expected to pass on this 1.
    int32_t GetWrapType(Object*) override { return 1; }
    struct Call {
        bool floating;
        int32_t wrap;
        bool noObject;
        // The defaulted comparison lets the test compare whole vectors of calls, order included.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

// Drives the panel alone, with no editor or document, and with a null image.
TEST(DocumentToolsPanels, InlinePictureWrapChoices)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<InlineImageStyleViewController> panel = InlineImageStyleViewController::initWithInlineImage(nullptr);
    RecordingDelegate delegate;
    panel->setViewDelegate(&delegate);
    Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*panel);
    harness.window().setRootViewController(navigation.get());
    harness.advance(0.5);
    ASSERT_TRUE(panel->GetSegmentedControl());
    EXPECT_EQ(panel->GetSegmentedControl()->numberOfSegments(), 1u);
    EXPECT_EQ(panel->contentSizeForViewInPopover().width, 320);
    EXPECT_FALSE(panel->IsFloating());
    EXPECT_TRUE(panel->arrangeChooser().showWrapOption());
    EXPECT_TRUE(panel->arrangeChooser().disableZOrder());
    for (int32_t value : { ArrangeObjectChooserView::kWrapNone, ArrangeObjectChooserView::kWrapAboveAndBelow,
             ArrangeObjectChooserView::kWrapAround, ArrangeObjectChooserView::kWrapInline })
        panel->arrangeChooser().SetWrapAttributesFromWrapTypeChooserValue(value);
    // In the order chosen above: none is wrap 0, above and below is 2, around is 1, all floating.
    // Inline is the one choice that turns floating off, and it passes -1 as its wrap type.
    const std::vector<RecordingDelegate::Call> expected
        = { { true, 0, true }, { true, 2, true }, { true, 1, true }, { false, -1, true } };
    EXPECT_EQ(delegate.calls, expected);
    EXPECT_EQ(panel->GetWrapType(), 1);
    // The window lets go of the panel's navigation while the delegate, a local that the panel was
    // given by pointer, is still alive.
    harness.window().setRootViewController(nullptr);
    harness.advance(0.5);
}

// Counts the touches that the label reports.
class TouchCounter final : public WordCountLabelDelegate {
public:
    void wordCountLabelWasTouched() override { ++touches; }
    int touches = 0;
};

TEST(DocumentToolsPanels, WordCountLabelPassesTouches)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    // The frame spans 100 to 220 across and 100 to 130 down, so the tap at (150, 115) falls inside
    // it and the one at (10, 10) outside.
    Ref<WordCountLabel> label = WordCountLabel::initWithFrame({ 100, 100, 120, 30 });
    TouchCounter counter;
    label->setViewDelegate(&counter);
    harness.window().addSubview(label);
    harness.tap({ 150, 115 });
    harness.advance(0.1);
    EXPECT_EQ(counter.touches, 1);
    harness.tap({ 10, 10 });
    // The count stays at 1: a tap elsewhere in the window must not reach the label.
    EXPECT_EQ(counter.touches, 1);
    label->removeFromSuperview();
}

} // namespace
} // namespace kelmo::tools_test

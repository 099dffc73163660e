// The plain-text screen's bars, search bar and panels, driven headless:
// the phone's menu toolbar and the pad's format bar as the screen allows,
// find and replace through the search bar (tag 20006), each replacement
// an undo step, the saved bytes checked against Python's re.

#include "App/Classes/Adaptors/QuvWordAdaptors.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "App/Classes/UI/Choosers/SearchBarView.h"
#include "App/Classes/WordProcessor/Editor/DocumentPanels.h"
#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/ImageBlock.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/iPhone/SlidingToolbar.h"
#include "App/OtherSources/EditionSwitches.h"
#include "CorpusSupport.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UISegmentedControl.h"
#include "PlainTextEditorSupport.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace kelmo::ptetest {
namespace {

using T = TextWordProcessorViewController;

std::string BarText(std::u16string_view key)
{
    RefPtr<String> text = Bundle::LocalizedString(key, u"Quv_Localizable");
    return text ? text->UTF8() : UTF8(key);
}

// The phone bar's top-level items: the label, or "<image>" for a parent
// without one; sub-items in brackets.
std::string Layout(MenuToolbar& bar)
{
    std::string out;
    for (const Ref<UIBarButtonItem>& item : bar.itemsToAdd()) {
        auto* menu = dynamic_cast<MenuItem*>(item.get());
        if (!menu)
            continue;
        if (!out.empty())
            out += " ";
        out += menu->label() ? UTF8(*menu->label()) : "()";
        if (menu->isParent()) {
            out += "[";
            for (size_t i = 0; i < menu->subItems().size(); ++i)
                out += (i ? "," : "") + UTF8(menu->subItems()[i]->label().value_or(u""));
            out += "]";
        }
    }
    return out;
}

// The pad bar: a control's tag, "search" for the plain search button, "-"
// for a flexible space.
std::string Layout(SlidingToolbar& bar)
{
    std::string out;
    for (const Ref<UIBarButtonItem>& item : bar.items()) {
        if (!out.empty())
            out += " ";
        if (auto* control = dynamic_cast<UISegmentedControl*>(item->customView.get()))
            out += std::to_string(control->tag()) + "/" + std::to_string(control->numberOfSegments());
        else if (item->action)
            out += "search";
        else
            out += "-";
    }
    return out;
}

MenuItem* Item(MenuToolbar& bar, const std::string& label)
{
    for (const Ref<UIBarButtonItem>& item : bar.itemsToAdd())
        if (auto* menu = dynamic_cast<MenuItem*>(item.get())) {
            if (menu->label() && UTF8(*menu->label()) == label)
                return menu;
            for (const Ref<MenuItem>& sub : menu->subItems())
                if (sub->label() && UTF8(*sub->label()) == label)
                    return sub.get();
        }
    return nullptr;
}

void Press(MenuToolbar& bar, const std::string& label)
{
    MenuItem* item = Item(bar, label);
    ASSERT_TRUE(item && item->action) << label;
    item->action(*item);
}

void PressSegment(UIView& root, long tag, long segment)
{
    auto* control = dynamic_cast<UISegmentedControl*>(root.viewWithTag(tag));
    ASSERT_TRUE(control) << tag;
    control->setSelectedSegmentIndex(segment);
    control->sendActionsForControlEvents(kUIControlEventValueChanged);
}

std::string Selected(DocumentView& view)
{
    return UTF8(view.textInRange(view.selectedTextRange().get()));
}

long SelectionStart(DocumentView& view)
{
    RefPtr<UITextRange> range = view.selectedTextRange();
    return view.offsetFromPosition(view.beginningOfDocument().get(), range->start());
}

struct BarsFixture : ScreenFixture {
    BarsFixture(const std::string& bytes, ScreenOptions options) : ScreenFixture(bytes, options) { }
    DocumentView& view() { return *editor->documentView(); }
    SearchBarView& bar()
    {
        auto* found = dynamic_cast<SearchBarView*>(harness->find(T::kSearchBarTag));
        EXPECT_TRUE(found);
        return *found;
    }
    void search(
        const std::string& text, const std::string& replacement = {}, int32_t caseIndex = 0, int32_t typeIndex = 0)
    {
        editor->searchText();
        harness->advance(0.3);
        bar().searchTextField().setText(String::CreateFromUTF8Lossy(text)->Str());
        bar().replaceTextField().setText(String::CreateFromUTF8Lossy(replacement)->Str());
        bar().searchTypeViewController().filter(0)->selectedIndex = caseIndex;
        bar().searchTypeViewController().filter(1)->selectedIndex = typeIndex;
    }
    void post(const String& name)
    {
        NotificationCenter::Default().Post(name, nullptr, nullptr);
        harness->advance(0.05);
    }
    void caretAt(long offset)
    {
        RefPtr<UITextPosition> at = view().positionFromPosition(view().beginningOfDocument().get(), offset);
        view().setSelectedTextRange(view().textRangeFromPosition(at.get(), at.get()).get());
    }
    void select(long from, long to)
    {
        RefPtr<UITextPosition> a = view().positionFromPosition(view().beginningOfDocument().get(), from);
        RefPtr<UITextPosition> b = view().positionFromPosition(view().beginningOfDocument().get(), to);
        view().setSelectedTextRange(view().textRangeFromPosition(a.get(), b.get()).get());
    }
    std::string alertMessage()
    {
        if (harness->alerts().empty())
            return {};
        return harness->alerts().back()->message();
    }
};

std::string DocText(BarsFixture& screen)
{
    return UTF8(wp::WPDocumentTextUnits(*screen.editor->plainTextDocument(), wp::TextSave::AsRead));
}

ScreenOptions Options(bool pad, bool readOnly = false, bool viewOnly = false)
{
    ScreenOptions options;
    options.pad = pad;
    options.readOnly = readOnly;
    options.viewOnly = viewOnly;
    return options;
}

// The phone bar by what the screen allows: editable (File with Save and
// Close, Find, Tools, Undo, Redo), read-only (no File), view-only (Find
// alone); Print only with a print service.
TEST(PlainTextBars, PhoneToolbarFollowsTheScreensRights)
{
    const std::string find = BarText(u"Find"), tools = BarText(u"Tools"), words = BarText(u"WORD_COUNT"),
                      spell = BarText(u"SPELL_CHECK"), print = BarText(u"Print"), undo = BarText(u"Undo"),
                      redo = BarText(u"Redo"), save = BarText(u"Save"), close = BarText(u"Close");
    const std::string toolsMenu = tools + "[" + words + "," + spell
        + (UIPrintInteractionController::isPrintingAvailable() ? "," + print : "") + "," + BarText(u"Create Table")
        + "]";
    const struct {
        bool readOnly, viewOnly;
        std::string layout;
    } kCases[] = {
        { false, false, "()[" + save + "," + close + "] " + find + " " + toolsMenu + " " + undo + " " + redo },
        { true, false, find + " " + toolsMenu + " " + undo + " " + redo },
        { false, true, find },
    };
    for (const auto& c : kCases) {
        BarsFixture screen("Text.\n", Options(false, c.readOnly, c.viewOnly));
        ASSERT_TRUE(screen.editor->menuToolbar());
        EXPECT_EQ(Layout(*screen.editor->menuToolbar()), c.layout) << c.readOnly << c.viewOnly;
        for (const Ref<UIBarButtonItem>& item : screen.editor->menuToolbar()->itemsToAdd())
            EXPECT_EQ(item->width, 5.0 * screen.editor->menuToolbar()->menuItemSpacing());
    }
    // Save As shows under File when offered.
    BarsFixture offered("Text.\n", Options(false));
    offered.editor->supportsSaveAs = true;
    offered.editor->setupToolbarItems();
    EXPECT_TRUE(Item(*offered.editor->menuToolbar(), BarText(u"Save As")));
}

// The pad bar: Save, Search, Tools and Undo controls; read-only leaves
// Save out (Tools then at index 2); view-only a plain search button.
TEST(PlainTextBars, PadFormatBarFollowsTheScreensRights)
{
    const std::string tools
        = std::to_string(T::kToolsControlTag) + "/" + (UIPrintInteractionController::isPrintingAvailable() ? "4" : "3");
    const std::string flex7 = "- - - - - - -";
    const std::string search = std::to_string(T::kSearchControlTag) + "/1";
    const std::string undo = std::to_string(T::kUndoControlTag) + "/2";
    const struct {
        bool readOnly, viewOnly;
        std::string layout;
        int32_t toolsIndex;
    } kCases[] = {
        { false, false,
            std::to_string(T::kSaveControlTag) + "/1 - " + search + " - " + tools + " - " + undo + " " + flex7, 4 },
        { true, false, search + " - " + tools + " - " + undo + " " + flex7, 2 },
        { false, true, "search - - - - " + flex7, 2 },
    };
    for (const auto& c : kCases) {
        BarsFixture screen("Text.\n", Options(true, c.readOnly, c.viewOnly));
        ASSERT_TRUE(screen.editor->formatBar());
        EXPECT_EQ(Layout(*screen.editor->formatBar()), c.layout) << c.readOnly << c.viewOnly;
        EXPECT_EQ(screen.editor->toolsBarButtonIndex(), c.toolsIndex);
    }
}

// Find from the phone item, the pad segment and Control+F brings up one
// search bar with the keyboard focus; asking twice keeps one bar; a
// rotation removes it.
TEST(PlainTextBars, FindBringsUpOneSearchBar)
{
    for (bool pad : { false, true }) {
        BarsFixture screen("A License here.\n", Options(pad));
        if (pad)
            PressSegment(*screen.editor->view(), T::kSearchControlTag, 0);
        else
            Press(*screen.editor->menuToolbar(), BarText(u"Find"));
        screen.harness->advance(0.3);
        SearchBarView& bar = screen.bar();
        EXPECT_TRUE(bar.searchTextField().isFirstResponder());
        // The phone's toolbar stays within reach above the keyboard or,
        // without one, below the bar; its pop-up menus open over the bar.
        if (MenuToolbar* toolbar = screen.editor->menuToolbar(); !pad) {
            ASSERT_TRUE(toolbar);
            EXPECT_LE(bar.frame().y + bar.frame().height, toolbar->frame().y);
            const auto& siblings = screen.editor->view()->subviews();
            EXPECT_LT(std::find(siblings.begin(), siblings.end(), &bar) - siblings.begin(),
                std::find(siblings.begin(), siblings.end(), toolbar) - siblings.begin());
        }
        screen.harness->pressKey("f", kUIKeyModifierControl);
        screen.editor->searchText();
        screen.harness->advance(0.3);
        int bars = 0;
        for (UIView* child : screen.editor->view()->subviews())
            bars += child->tag() == T::kSearchBarTag ? 1 : 0;
        EXPECT_EQ(bars, 1) << pad;
        screen.editor->willRotateToInterfaceOrientation(3);
        screen.harness->advance(1.0);
        EXPECT_FALSE(screen.harness->find(T::kSearchBarTag)) << pad;
        EXPECT_FALSE(screen.editor->searchBar());
        // Control+F brings it back.
        screen.view().becomeFirstResponder();
        screen.harness->pressKey("f", kUIKeyModifierControl);
        screen.harness->advance(0.3);
        EXPECT_TRUE(screen.harness->find(T::kSearchBarTag)) << pad;
    }
}

// The pad's Save segment with the search bar up and Save As offered: the
// prompt takes the focus from the bar's field, which removes the bar while
// the field still resigns; the field's later actions leave it alone.
TEST(PlainTextBars, SavePromptWhileTheSearchBarIsUp)
{
    BarsFixture screen("A License here.\n", Options(true));
    screen.editor->supportsSaveAs = true;
    PressSegment(*screen.editor->view(), T::kSearchControlTag, 0);
    screen.harness->advance(0.3);
    ASSERT_TRUE(screen.bar().searchTextField().isFirstResponder());
    PressSegment(*screen.editor->view(), T::kSaveControlTag, 0);
    screen.harness->advance(1.0);
    ASSERT_FALSE(screen.harness->alerts().empty());
    EXPECT_EQ(
        screen.harness->alerts().back()->title(), "Save the current file, or choose another filename to save as.");
    EXPECT_FALSE(screen.harness->find(T::kSearchBarTag));
}

// Once the Save prompt is answered (either button) the text has the keys
// of the window's hardware keyboard again: Control+F brings up the search
// bar without a click first.
TEST(PlainTextBars, TheKeysComeBackAfterTheSavePrompt)
{
    struct HardwareKeyboard {
        HardwareKeyboard() { UIKeyboard::setHardwareKeyboard(true); }
        ~HardwareKeyboard() { UIKeyboard::setHardwareKeyboard(false); }
    } keyboard;
    for (const char* button : { "Cancel", "Save" }) {
        SCOPED_TRACE(button);
        int saves = 0;
        ScreenOptions options = Options(true);
        options.save = [&saves] { return ++saves > 0; };
        BarsFixture screen("A License here.\n", options);
        screen.editor->supportsSaveAs = true;
        PressSegment(*screen.editor->view(), T::kSearchControlTag, 0);
        screen.harness->advance(0.3);
        PressSegment(*screen.editor->view(), T::kSaveControlTag, 0);
        screen.harness->advance(1.0);
        ASSERT_FALSE(screen.harness->alerts().empty());
        ASSERT_TRUE(screen.harness->tapAlertButton(button));
        screen.harness->advance(1.0);
        EXPECT_EQ(saves, std::string(button) == "Save" ? 1 : 0);
        EXPECT_TRUE(screen.view().isFirstResponder());
        ASSERT_FALSE(screen.harness->find(T::kSearchBarTag));
        screen.harness->pressKey("f", kUIKeyModifierControl);
        screen.harness->advance(0.3);
        EXPECT_TRUE(screen.harness->find(T::kSearchBarTag)) << "Control+F after the prompt";
    }
}

// Next steps through the matches in order without wrapping; Previous steps
// back; the options pass case and whole word.
TEST(PlainTextBars, FindStepsThroughTheMatchesByTheOptions)
{
    const std::string text = "License licensed LICENSE.\nThe license ends.\n";
    const struct {
        int32_t caseIndex, typeIndex;
        std::vector<long> starts;
    } kCases[] = {
        { 0, 0, { 0, 8, 17, 30 } },
        { 1, 0, { 0 } },
        { 0, 1, { 0, 17, 30 } },
        { 1, 1, { 0 } },
    };
    for (const auto& c : kCases) {
        BarsFixture screen(text, Options(false));
        screen.search("License", {}, c.caseIndex, c.typeIndex);
        screen.caretAt(0);
        std::vector<long> starts;
        screen.post(SearchBarView::kBeginSearch());
        for (int i = 0; i < 8 && screen.view().selectedTextRange() && !screen.view().selectedTextRange()->isEmpty();
             ++i) {
            const long start = SelectionStart(screen.view());
            if (!starts.empty() && starts.back() == start)
                break;
            starts.push_back(start);
            screen.post(SearchBarView::kSearchNext());
        }
        EXPECT_EQ(starts, c.starts) << c.caseIndex << c.typeIndex;
        if (c.starts.size() >= 2) {
            screen.post(SearchBarView::kSearchPrevious());
            EXPECT_EQ(SelectionStart(screen.view()), c.starts[c.starts.size() - 2]);
        }
    }
}

// Replace replaces a match only: a selection the person made that is not
// a match is kept and Replace finds the next match first.
TEST(PlainTextBars, ReplaceKeepsASelectionThatIsNotAMatch)
{
    BarsFixture screen("alpha beta alpha\n", Options(false));
    screen.search("alpha", "omega");
    screen.select(6, 10);
    ASSERT_EQ(Selected(screen.view()), "beta");
    screen.post(SearchBarView::kReplaceNext());
    EXPECT_EQ(DocText(screen), "alpha beta alpha\n");
    EXPECT_EQ(Selected(screen.view()), "alpha");
    EXPECT_EQ(SelectionStart(screen.view()), 11);
    screen.post(SearchBarView::kReplaceNext());
    EXPECT_EQ(DocText(screen), "alpha beta omega\n");
    // A whole-word search does not take a selection inside a longer word.
    BarsFixture words("cat concat cat\n", Options(false));
    words.search("cat", "dog", 0, 1);
    words.select(7, 10);
    words.post(SearchBarView::kReplaceNext());
    EXPECT_EQ(DocText(words), "cat concat cat\n");
    EXPECT_EQ(SelectionStart(words.view()), 11);
}

// Replace All from the caret to the end: the count is of those matches
// only, "a" by "aa" ends, none shows no alert; each replacement is one
// step of the bar's Undo and Redo.
TEST(PlainTextBars, ReplaceAllRunsFromTheCaretAndUndoesStepByStep)
{
    BarsFixture screen("a b a b a\n", Options(false));
    screen.search("a", "aa");
    screen.caretAt(1);
    EXPECT_EQ(screen.editor->searchReplaceAll(), 2);
    EXPECT_EQ(DocText(screen), "a b aa b aa\n");
    const std::string expected = [] {
        std::string message = BarText(u"Replaced {0} items");
        message.replace(message.find("{0}"), 3, "2");
        return message;
    }();
    EXPECT_EQ(screen.alertMessage(), expected);
    screen.harness->tapAlertButton(0);
    screen.harness->advance(0.5);
    Press(*screen.editor->menuToolbar(), BarText(u"Undo"));
    EXPECT_EQ(DocText(screen), "a b aa b a\n");
    Press(*screen.editor->menuToolbar(), BarText(u"Undo"));
    EXPECT_EQ(DocText(screen), "a b a b a\n");
    Press(*screen.editor->menuToolbar(), BarText(u"Redo"));
    EXPECT_EQ(DocText(screen), "a b aa b a\n");

    // No match after the caret: nothing, no alert.
    BarsFixture none("x a\n", Options(false));
    none.search("a", "b");
    none.caretAt(3);
    const size_t alerts = none.harness->alerts().size();
    EXPECT_EQ(none.editor->searchReplaceAll(), 0);
    EXPECT_EQ(none.harness->alerts().size(), alerts);
    // An empty search text replaces nothing.
    none.search("", "b");
    none.caretAt(0);
    EXPECT_EQ(none.editor->searchReplaceAll(), 0);
    EXPECT_EQ(DocText(none), "x a\n");
}

// Without a search bar, the commands do nothing; a read-only screen
// replaces nothing.
TEST(PlainTextBars, NoBarOrReadOnlyReplacesNothing)
{
    BarsFixture screen("a a\n", Options(false));
    screen.editor->searchReplaceNext();
    EXPECT_EQ(screen.editor->searchReplaceAll(), 0);
    BarsFixture locked("a a\n", Options(false, true));
    locked.search("a", "b");
    locked.caretAt(0);
    EXPECT_EQ(locked.editor->searchReplaceAll(), 0);
    EXPECT_EQ(DocText(locked), "a a\n");
}

// Replace All on a Debian text, saved through File > Save: the saved bytes
// equal Python's re replacement of the matches after the caret.
TEST(PlainTextBars, ReplaceAllThenSaveMatchesPythonsReplacement)
{
    const char* source = "/usr/share/common-licenses/Apache-2.0";
    std::ifstream in(source, std::ios::binary);
    if (!in)
        GTEST_SKIP() << "no " << source;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = bytes.substr(0, 4000);
    RefPtr<Data> saved;
    ScreenOptions options = Options(false);
    BarsFixture* self = nullptr;
    options.save = [&] {
        DocumentSaveResult written = DocumentService::Write(*self->document, DocumentWriteFormat::Same);
        saved = written.bytes;
        return bool(saved);
    };
    BarsFixture screen(head, options);
    self = &screen;
    screen.search("License", "Licence", 1, 1);
    screen.caretAt(200);
    const int64_t count = screen.editor->searchReplaceAll();
    screen.harness->tapAlertButton(0);
    screen.harness->advance(0.5);
    Press(*screen.editor->menuToolbar(), BarText(u"Save"));
    screen.harness->advance(0.5);
    ASSERT_TRUE(saved);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ptbars-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "in.txt", std::ios::binary);
        out << head;
        std::ofstream written(dir / "out.txt", std::ios::binary);
        written.write(reinterpret_cast<const char*>(saved->Bytes()), std::streamsize(saved->Length()));
    }
    const std::string script = "import re,sys\n"
                               "d=sys.argv[1]\n"
                               "t=open(d+'/in.txt','rb').read().decode('utf-8')\n"
                               "s=open(d+'/out.txt','rb').read().decode('utf-8')\n"
                               "p=re.compile(r'\\bLicense\\b')\n"
                               "n=len(p.findall(t[200:]))\n"
                               "e=t[:200]+p.sub('Licence',t[200:])\n"
                               "print(n, int(e==s))\n";
    {
        std::ofstream out(dir / "check.py");
        out << script;
    }
    FILE* pipe = ::popen(("/usr/bin/python3 " + (dir / "check.py").string() + " " + dir.string()).c_str(), "r");
    ASSERT_TRUE(pipe);
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(read);
    long matches = -1, equal = -1;
    ASSERT_EQ(std::sscanf(line, "%ld %ld", &matches, &equal), 2);
    EXPECT_GT(matches, 0);
    EXPECT_EQ(count, matches);
    EXPECT_EQ(equal, 1);
}

// The statistics panel counts what a reader sees: the paragraph marks are
// no white space; a no-break space joins words; white-space paragraphs
// count nothing; counted again on every appearance.
TEST(PlainTextBars, StatisticsCountTheTextAReaderSees)
{
    const struct {
        const char* text;
        uint32_t words, nonSpace, space, paragraphs;
    } kCases[] = {
        { "a  b\n", 2, 2, 2, 1 },
        { "one\ntwo\nthree\n", 3, 11, 0, 3 },
        { "   \n\t\nword\n", 1, 4, 4, 1 },
        { "a\xC2\xA0"
          "b c\n",
            2, 4, 1, 1 },
        { "", 0, 0, 0, 0 },
    };
    for (const auto& c : kCases) {
        Ref<ServiceDocument> document = TextDocument(c.text);
        auto* text = dynamic_cast<wp::Document*>(document->GetPlainText());
        ASSERT_TRUE(text);
        Ref<DocumentStatisticsViewController> panel = DocumentStatisticsViewController::controllerWithDocument(*text);
        panel->countDocument();
        EXPECT_EQ(panel->wordCount, c.words) << c.text;
        EXPECT_EQ(panel->nonWSCharCount, c.nonSpace) << c.text;
        EXPECT_EQ(panel->spaceCharCount, c.space) << c.text;
        EXPECT_EQ(panel->paragraphs, c.paragraphs) << c.text;
        EXPECT_EQ(panel->row(2).second, uint64_t(c.nonSpace) + c.space);
    }
}

// Tools > Word count shows the panel (modal on the phone, a 320 x 240
// popover from the Tools control's second segment on the pad) with the
// counts after an edit; Spell check's switch turns the marks on and off
// and closes the panel.
TEST(PlainTextBars, ToolsPanelsOpenFromBothBars)
{
    for (bool pad : { false, true }) {
        BarsFixture screen("Teh word.\n", Options(pad));
        if (pad)
            PressSegment(*screen.editor->view(), T::kToolsControlTag, 1);
        else
            Press(*screen.editor->menuToolbar(), BarText(u"WORD_COUNT"));
        screen.harness->advance(0.5);
        DocumentStatisticsViewController* panel = nullptr;
        if (pad) {
            ASSERT_TRUE(screen.editor->popOverController);
            EXPECT_EQ(screen.editor->popoverSegmentIndex, 1);
            EXPECT_EQ(screen.editor->popoverBarButtonIndex, 4);
            panel = dynamic_cast<DocumentStatisticsViewController*>(
                &screen.editor->popOverController->contentViewController());
        } else {
            auto* shown = dynamic_cast<UINavigationController*>(screen.navigation->presentedViewController());
            ASSERT_TRUE(shown);
            panel = dynamic_cast<DocumentStatisticsViewController*>(shown->topViewController());
        }
        ASSERT_TRUE(panel) << pad;
        EXPECT_EQ(panel->wordCount, 2u);
        EXPECT_EQ(panel->nonWSCharCount, 8u);
        if (!pad) {
            panel->done();
            screen.harness->advance(0.8);
        }

        // Spell check: the switch flips the marks and closes the panel.
        if (pad)
            PressSegment(*screen.editor->view(), T::kToolsControlTag, 0);
        else
            Press(*screen.editor->menuToolbar(), BarText(u"SPELL_CHECK"));
        screen.harness->advance(0.5);
        DocumentToolsViewController* tools = nullptr;
        if (pad) {
            ASSERT_TRUE(screen.editor->popOverController);
            EXPECT_EQ(screen.editor->popoverSegmentIndex, 0);
            tools = dynamic_cast<DocumentToolsViewController*>(
                &screen.editor->popOverController->contentViewController());
        } else {
            auto* shown = dynamic_cast<UINavigationController*>(screen.navigation->presentedViewController());
            ASSERT_TRUE(shown);
            tools = dynamic_cast<DocumentToolsViewController*>(shown->topViewController());
        }
        ASSERT_TRUE(tools) << pad;
        EXPECT_FALSE(tools->spellCheckEnabled);
        auto* control = dynamic_cast<UISwitch*>(tools->view()->viewWithTag(DocumentToolsViewController::kSwitchTag));
        ASSERT_TRUE(control);
        control->setOn(true);
        control->sendActionsForControlEvents(kUIControlEventValueChanged);
        screen.harness->advance(0.8);
        EXPECT_TRUE(screen.view().spellCheckEnabled);
        if (pad)
            EXPECT_FALSE(screen.editor->popOverController);
        else
            EXPECT_FALSE(screen.navigation->presentedViewController());
        screen.editor->spellCheckEnabledChanged(false);
        EXPECT_FALSE(screen.view().spellCheckEnabled);
    }
}

// Tools > Print (the phone's menu item, the pad's third Tools segment)
// brings up the print panel over the document view's pages where the
// policy allows the panel; on the pad it points at that segment.
TEST(PlainTextBars, ToolsPrintBringsUpThePrintPanel)
{
    if (!UIPrintInteractionController::isPrintingAvailable())
        GTEST_SKIP() << "printing is not available here";
    ResetApplicationConfigurationAndPolicy();
    SetApplicationPolicyValue("allowPrinting", 1);
    for (bool pad : { false, true }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        BarsFixture screen("To print.\n", Options(pad));
        UIPrintInteractionController& controller = UIPrintInteractionController::sharedPrintController();
        ASSERT_FALSE(controller.isPresented());
        if (pad)
            PressSegment(*screen.editor->view(), T::kToolsControlTag, 2);
        else
            Press(*screen.editor->menuToolbar(), BarText(u"Print"));
        screen.harness->advance(0.5);
        EXPECT_TRUE(controller.isPresented());
        EXPECT_TRUE(controller.panel());
        EXPECT_TRUE(controller.printPageRenderer);
        if (pad) {
            auto* control = dynamic_cast<UISegmentedControl*>(screen.editor->view()->viewWithTag(T::kToolsControlTag));
            ASSERT_TRUE(control);
            const GraphicsRect tools = control->convertRectToView(control->bounds(), nullptr);
            const GraphicsRect at = controller.presentationAnchor();
            // The third of the control's segments.
            EXPECT_GE(at.x, tools.x + tools.width / 3 - 1);
            EXPECT_LE(at.x + at.width, tools.x + tools.width + 1);
            EXPECT_GT(at.width, 0);
        }
        controller.dismissAnimated(false);
        screen.harness->advance(0.5);
        EXPECT_FALSE(controller.isPresented());
        controller.reset();
    }
    ResetApplicationConfigurationAndPolicy();
}

// Tools > Create Table pushes the picker; the third example inserts a
// 3 x 3 table at the caret whose cells take the colours the style gives a
// table of that size; a second pick or a Cancel after it inserts nothing.
TEST(PlainTextBars, CreateTableInsertsThePickedStyleAtTheCaret)
{
    for (bool pad : { false, true }) {
        BarsFixture screen("Before.\n", Options(pad));
        screen.caretAt(7);
        if (pad) {
            auto* control = dynamic_cast<UISegmentedControl*>(screen.editor->view()->viewWithTag(T::kToolsControlTag));
            ASSERT_TRUE(control);
            PressSegment(*screen.editor->view(), T::kToolsControlTag, long(control->numberOfSegments()) - 1);
        } else {
            Press(*screen.editor->menuToolbar(), BarText(u"Create Table"));
        }
        screen.harness->advance(0.8);
        auto* picker = dynamic_cast<CreateTableViewController*>(screen.navigation->topViewController());
        ASSERT_TRUE(picker) << pad;
        ASSERT_TRUE(picker->chooser());
        std::vector<ExampleTable*> previews = picker->chooser()->tableChooser().previews();
        ASSERT_GE(previews.size(), 3u);
        const wp::TableProperties style = previews[2]->tableProperties();
        std::vector<wp::TableProperties> styles;
        for (ExampleTable* preview : previews)
            styles.push_back(preview->tableProperties());
        picker->chooser()->tableChooser().exampleTableWasSelected(*previews[2]);
        picker->chooser()->tableChooser().exampleTableWasSelected(*previews[2]);
        picker->cancel();
        screen.harness->advance(0.8);
        EXPECT_EQ(screen.navigation->topViewController(), screen.editor.get());
        wp::Document& document = *screen.editor->plainTextDocument();
        std::vector<wp::Table*> tables;
        for (size_t i = 0; i < document.objectCount(); ++i)
            if (auto* table = dynamic_cast<wp::Table*>(document.objectAtIndex(int64_t(i))))
                tables.push_back(table);
        ASSERT_EQ(tables.size(), 1u) << pad;
        wp::Table& table = *tables[0];
        ASSERT_EQ(table.objectCount(), 3u);
        ASSERT_EQ(table.rowAtIndex(0)->objectCount(), 3u);
        // The same style on a bare 3 x 3 table.
        Ref<wp::Table> expected = wp::Table::Create();
        for (int r = 0; r < 3; ++r) {
            Ref<wp::TableRow> row = wp::TableRow::Create();
            for (int c = 0; c < 3; ++c)
                row->addObject2(wp::TableCell::Create());
            expected->addObject2(row);
        }
        expected->updateFromProperties(style);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(table.rowAtIndex(r)->cellAtIndex(c)->GetCellBackgroundColor(),
                    expected->rowAtIndex(r)->cellAtIndex(c)->GetCellBackgroundColor())
                    << pad << r << c;
        // The printed PDF, rasterised by poppler: every cell colour shows
        // over a cell's area at least. The third example's cells
        // are white: the first example that colours them is printed.
        if (!pad || access("/usr/bin/pdftoppm", X_OK) != 0)
            continue;
        for (const wp::TableProperties& each : styles) {
            expected->updateFromProperties(each);
            const uint32_t colour = expected->rowAtIndex(0)->cellAtIndex(0)->GetCellBackgroundColor();
            if ((colour & 0xFF) != 0 && colour != 0xFFFFFFFF) {
                table.updateFromProperties(each);
                break;
            }
        }
        const std::vector<uint8_t> pdf = DrawPrintableAsPDF(&screen.view());
        ASSERT_FALSE(pdf.empty());
        const std::filesystem::path dir
            = std::filesystem::temp_directory_path() / ("ptbars-table-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        {
            std::ofstream out(dir / "table.pdf", std::ios::binary);
            out.write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
        }
        const std::string command = "pdftoppm -r 72 -png -singlefile '" + (dir / "table.pdf").string() + "' '"
            + (dir / "page").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        RefPtr<GraphicsContext> raster = GraphicsContext::CreateFromPNGFile((dir / "page.png").string());
        std::filesystem::remove_all(dir);
        ASSERT_TRUE(raster);
        // The page's pixels of a colour.
        auto pixelsOf = [&raster](uint32_t colour) {
            const int red = int(colour >> 24), green = int((colour >> 16) & 0xFF), blue = int((colour >> 8) & 0xFF);
            int count = 0;
            for (int y = 0; y < raster->GetHeight(); ++y)
                for (int x = 0; x < raster->GetWidth(); ++x) {
                    const GraphicsPixel p = raster->GetPixel(x, y);
                    if (std::abs(int(p.red) - red) <= 8 && std::abs(int(p.green) - green) <= 8
                        && std::abs(int(p.blue) - blue) <= 8) {
                        ++count;
                    }
                }
            return count;
        };
        int coloured = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const uint32_t colour = table.rowAtIndex(r)->cellAtIndex(c)->GetCellBackgroundColor();
                if ((colour & 0xFF) == 0 || colour == 0xFFFFFFFF)
                    continue;
                ++coloured;
                EXPECT_GT(pixelsOf(colour), 100) << "cell " << r << " " << c << " colour " << std::hex << colour;
            }
        EXPECT_GT(coloured, 0) << "an example colours its cells";
    }
}

// Control+Shift+F pushes the search form; its Search pops it and finds
// from the caret with its options (a new form: neither whole word nor
// match case); Cancel without an action only pops.
TEST(PlainTextBars, SearchFormFindsWithItsOptions)
{
    BarsFixture screen("Cat cat concat.\n", Options(false));
    screen.caretAt(1);
    screen.view().becomeFirstResponder();
    screen.harness->pressKey("f", kUIKeyModifierControl | kUIKeyModifierShift);
    screen.harness->advance(0.8);
    auto* form = dynamic_cast<SearchReplaceViewController*>(screen.navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->wholeWord());
    EXPECT_FALSE(form->caseSensitive());
    ASSERT_TRUE(form->searchText() && form->wholeWordButton());
    form->searchText()->setText(u"cat");
    form->wholeWordButton()->setSelectedSegmentIndex(0);
    form->reload();
    screen.harness->advance(0.1);
    EXPECT_TRUE(form->wholeWord());
    form->search();
    screen.harness->advance(0.8);
    EXPECT_EQ(screen.navigation->topViewController(), screen.editor.get());
    EXPECT_EQ(SelectionStart(screen.view()), 4);
    EXPECT_EQ(Selected(screen.view()), "cat");

    screen.editor->showSearchForm();
    screen.harness->advance(0.8);
    auto* again = dynamic_cast<SearchReplaceViewController*>(screen.navigation->topViewController());
    ASSERT_TRUE(again);
    again->cancel();
    screen.harness->advance(0.8);
    EXPECT_EQ(screen.navigation->topViewController(), screen.editor.get());
    EXPECT_EQ(SelectionStart(screen.view()), 4);
}

} // namespace
} // namespace kelmo::ptetest

namespace kelmo::ptetest {
namespace {

// Golden renders of the bars and panels: the phone's toolbar with its
// Tools and File sub-menus, the pad's format bar, read-only and view-only
// bars, the pushed search form and table picker, the search bar, the
// statistics and tools panels. KELMO_UPDATE_GOLDENS=1
// writes them anew (look at each before committing it).
TEST(PlainTextBarsGolden, BarsAndPanels)
{
    // The app's fonts, as at the app's start (whichever test ran first).
    wp::RegisterAppFontList();
    const std::string text = "The License of this text.\nA second line, licensed.\n";
    for (bool pad : { false, true }) {
        const std::string idiom = pad ? "_pad" : "_phone";
        for (int rights = 0; rights < 3; ++rights) {
            BarsFixture screen(text, Options(pad, rights == 1, rights == 2));
            screen.harness->advance(0.5);
            RefPtr<GraphicsContext> image = screen.harness->render(1);
            ASSERT_TRUE(image);
            ExpectGolden(*image,
                std::string(rights == 0 ? "bars"
                        : rights == 1   ? "bars_read_only"
                                        : "bars_view_only")
                    + idiom);
        }
        {
            // From a fresh screen: the File sub-menu, then the two pushed
            // panels, the search form and the table picker.
            BarsFixture other(text, Options(pad));
            if (!pad) {
                // File has an image and no label: the parent of Save.
                MenuItem* file = nullptr;
                MenuItem* save = Item(*other.editor->menuToolbar(), BarText(u"Save"));
                for (const Ref<UIBarButtonItem>& item : other.editor->menuToolbar()->itemsToAdd())
                    if (auto* menu = dynamic_cast<MenuItem*>(item.get()); menu && menu->isParent())
                        for (const Ref<MenuItem>& sub : menu->subItems())
                            if (sub.get() == save)
                                file = menu;
                ASSERT_TRUE(save && file);
                other.editor->menuToolbar()->showSubMenuForItem(*file);
                other.harness->advance(0.5);
                ExpectGolden(*other.harness->render(1), "bars_file_menu" + idiom);
                other.editor->menuToolbar()->hideSubMenu();
                other.harness->advance(0.5);
            }
            // The two pushed panels: the search form and the table picker.
            other.editor->showSearchForm();
            other.harness->advance(0.8);
            ASSERT_TRUE(dynamic_cast<SearchReplaceViewController*>(other.navigation->topViewController()));
            ExpectGolden(*other.harness->render(1), "bars_search_form" + idiom);
            other.navigation->popViewControllerAnimated(false);
            other.harness->advance(0.8);
            other.editor->showCreateTable();
            other.harness->advance(0.8);
            ASSERT_TRUE(dynamic_cast<CreateTableViewController*>(other.navigation->topViewController()));
            ExpectGolden(*other.harness->render(1), "bars_create_table" + idiom);
            other.navigation->popViewControllerAnimated(false);
            other.harness->advance(0.8);
            ASSERT_EQ(other.navigation->topViewController(), other.editor.get());
        }
        BarsFixture screen(text, Options(pad));
        if (!pad) {
            MenuItem* tools = Item(*screen.editor->menuToolbar(), BarText(u"Tools"));
            ASSERT_TRUE(tools);
            screen.editor->menuToolbar()->showSubMenuForItem(*tools);
            screen.harness->advance(0.5);
            ExpectGolden(*screen.harness->render(1), "bars_tools_menu" + idiom);
            screen.editor->menuToolbar()->hideSubMenu();
            screen.harness->advance(0.5);
        }
        screen.search("License");
        screen.harness->advance(0.5);
        ExpectGolden(*screen.harness->render(1), "bars_search" + idiom);
        screen.bar().searchTypeClick();
        screen.harness->advance(0.8);
        ExpectGolden(*screen.harness->render(1), "bars_search_options" + idiom);
        screen.editor->showSearchBar(false);
        screen.harness->advance(1.0);
        screen.editor->showStatistics();
        screen.harness->advance(0.8);
        ExpectGolden(*screen.harness->render(1), "bars_statistics" + idiom);
        if (pad)
            screen.editor->dismissExistingPopovers();
        else if (UIViewController* shown = screen.navigation->presentedViewController())
            shown->dismissViewControllerAnimated(false);
        screen.harness->advance(0.8);
        screen.editor->showSpellOption();
        screen.harness->advance(0.8);
        ExpectGolden(*screen.harness->render(1), "bars_tools" + idiom);
    }
}

} // namespace
} // namespace kelmo::ptetest

namespace kelmo::ptetest {
namespace {

// The statistics panel's counts of Debian texts against Python's split on
// the white-space set (U+0009 to U+000D, U+0020, U+2002, U+2003): words
// are the split's pieces, characters the decoded text's less its line
// ends, paragraphs the lines holding a piece. KELMO_PTSTATS_DIR keeps the
// texts and the counts for the LibreOffice check
// (tests/interop/plaintext_statistics_libreoffice.sh).
// The same bars and panels with the screen turned: the window and the
// screen's root as wide as the screen is tall, the editor told of the turn.
TEST(PlainTextBarsGolden, BarsAndPanelsLandscape)
{
    wp::RegisterAppFontList();
    const std::string text = "The License of this text.\nA second line, licensed.\n";
    for (bool pad : { false, true }) {
        const std::string idiom = pad ? "_pad_landscape" : "_phone_landscape";
        auto turned = [pad, &text](int rights) {
            auto screen = std::make_unique<BarsFixture>(text, Options(pad, rights == 1, rights == 2));
            UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
            screen->harness->window().setFrame(UIScreen::mainScreen().bounds());
            // The screen's root takes the turned window's bounds.
            screen->navigation->view()->setFrame(UIScreen::mainScreen().bounds());
            screen->editor->willRotateToInterfaceOrientation(3);
            screen->editor->didRotateFromInterfaceOrientation(1);
            screen->harness->advance(0.5);
            return screen;
        };
        for (int rights = 0; rights < 3; ++rights) {
            std::unique_ptr<BarsFixture> screen = turned(rights);
            RefPtr<GraphicsContext> image = screen->harness->render(1);
            ASSERT_TRUE(image);
            EXPECT_GT(image->GetWidth(), image->GetHeight());
            ExpectGolden(*image,
                std::string(rights == 0 ? "bars"
                        : rights == 1   ? "bars_read_only"
                                        : "bars_view_only")
                    + idiom);
        }
        {
            // From a fresh turned screen: the File sub-menu, then the two
            // pushed panels, the search form and the table picker.
            std::unique_ptr<BarsFixture> other = turned(0);
            if (!pad) {
                MenuItem* file = nullptr;
                MenuItem* save = Item(*other->editor->menuToolbar(), BarText(u"Save"));
                for (const Ref<UIBarButtonItem>& item : other->editor->menuToolbar()->itemsToAdd())
                    if (auto* menu = dynamic_cast<MenuItem*>(item.get()); menu && menu->isParent())
                        for (const Ref<MenuItem>& sub : menu->subItems())
                            if (sub.get() == save)
                                file = menu;
                ASSERT_TRUE(save && file);
                other->editor->menuToolbar()->showSubMenuForItem(*file);
                other->harness->advance(0.5);
                ExpectGolden(*other->harness->render(1), "bars_file_menu" + idiom);
                other->editor->menuToolbar()->hideSubMenu();
                other->harness->advance(0.5);
            }
            other->editor->showSearchForm();
            other->harness->advance(0.8);
            ASSERT_TRUE(dynamic_cast<SearchReplaceViewController*>(other->navigation->topViewController()));
            ExpectGolden(*other->harness->render(1), "bars_search_form" + idiom);
            other->navigation->popViewControllerAnimated(false);
            other->harness->advance(0.8);
            other->editor->showCreateTable();
            other->harness->advance(0.8);
            ASSERT_TRUE(dynamic_cast<CreateTableViewController*>(other->navigation->topViewController()));
            ExpectGolden(*other->harness->render(1), "bars_create_table" + idiom);
            other->navigation->popViewControllerAnimated(false);
            other->harness->advance(0.8);
            ASSERT_EQ(other->navigation->topViewController(), other->editor.get());
        }
        std::unique_ptr<BarsFixture> screen = turned(0);
        if (!pad) {
            MenuItem* tools = Item(*screen->editor->menuToolbar(), BarText(u"Tools"));
            ASSERT_TRUE(tools);
            screen->editor->menuToolbar()->showSubMenuForItem(*tools);
            screen->harness->advance(0.5);
            ExpectGolden(*screen->harness->render(1), "bars_tools_menu" + idiom);
            screen->editor->menuToolbar()->hideSubMenu();
            screen->harness->advance(0.5);
        }
        screen->search("License");
        screen->harness->advance(0.5);
        ExpectGolden(*screen->harness->render(1), "bars_search" + idiom);
        screen->bar().searchTypeClick();
        screen->harness->advance(0.8);
        ExpectGolden(*screen->harness->render(1), "bars_search_options" + idiom);
        screen->editor->showSearchBar(false);
        screen->harness->advance(1.0);
        screen->editor->showStatistics();
        screen->harness->advance(0.8);
        ExpectGolden(*screen->harness->render(1), "bars_statistics" + idiom);
        if (pad)
            screen->editor->dismissExistingPopovers();
        else if (UIViewController* shown = screen->navigation->presentedViewController())
            shown->dismissViewControllerAnimated(false);
        screen->harness->advance(0.8);
        screen->editor->showSpellOption();
        screen->harness->advance(0.8);
        ExpectGolden(*screen->harness->render(1), "bars_tools" + idiom);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    }
}

TEST(PlainTextBars, StatisticsEqualPythonsSplitOfDebianTexts)
{
    const char* sources[] = { "/usr/share/common-licenses/Apache-2.0", "/usr/share/common-licenses/GPL-3",
        "/usr/share/common-licenses/Artistic" };
    const char* keep = std::getenv("KELMO_PTSTATS_DIR");
    const std::filesystem::path dir = keep
        ? std::filesystem::path(keep)
        : std::filesystem::temp_directory_path() / ("ptstats-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream counts(dir / "counts.txt");
    int checked = 0;
    for (const char* source : sources) {
        std::ifstream in(source, std::ios::binary);
        if (!in)
            continue;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Ref<ServiceDocument> document = TextDocument(bytes, "t.txt");
        auto* text = dynamic_cast<wp::Document*>(document->GetPlainText());
        ASSERT_TRUE(text);
        Ref<DocumentStatisticsViewController> panel = DocumentStatisticsViewController::controllerWithDocument(*text);
        panel->countDocument();
        const std::string name = std::filesystem::path(source).filename().string() + ".txt";
        std::filesystem::copy_file(source, dir / name, std::filesystem::copy_options::overwrite_existing);
        counts << name << " " << panel->wordCount << " " << panel->nonWSCharCount << " "
               << uint64_t(panel->nonWSCharCount) + panel->spaceCharCount << " " << panel->paragraphs << "\n";
        const std::string script = "import re,sys\n"
                                   "t=open(sys.argv[1],'rb').read().decode('utf-8')\n"
                                   "ws='[\\t\\n\\x0b\\x0c\\r \\u2002\\u2003]'\n"
                                   "w=len(re.split(ws+'+',t.strip('\\t\\n\\x0b\\x0c\\r \\u2002\\u2003'))) if "
                                   "re.sub(ws,'',t) else 0\n"
                                   "body=t.replace('\\r\\n','\\n').replace('\\r','\\n')\n"
                                   "lines=body.split('\\n')\n"
                                   "ns=len(re.sub(ws,'',t))\n"
                                   "ch=sum(len(l) for l in lines)\n"
                                   "p=sum(1 for l in lines if re.sub(ws,'',l))\n"
                                   "print(w,ns,ch,p)\n";
        {
            std::ofstream out(dir / "split.py");
            out << script;
        }
        FILE* pipe = ::popen(("/usr/bin/python3 " + (dir / "split.py").string() + " " + source).c_str(), "r");
        ASSERT_TRUE(pipe);
        char line[128] = {};
        const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
        ::pclose(pipe);
        ASSERT_TRUE(read);
        unsigned long w = 0, ns = 0, ch = 0, p = 0;
        ASSERT_EQ(std::sscanf(line, "%lu %lu %lu %lu", &w, &ns, &ch, &p), 4);
        EXPECT_EQ(panel->wordCount, w) << source;
        EXPECT_EQ(panel->nonWSCharCount, ns) << source;
        EXPECT_EQ(uint64_t(panel->nonWSCharCount) + panel->spaceCharCount, ch) << source;
        EXPECT_EQ(panel->paragraphs, p) << source;
        ++checked;
    }
    counts.close();
    std::filesystem::remove(dir / "split.py");
    if (!keep)
        std::filesystem::remove_all(dir);
    if (checked == 0)
        GTEST_SKIP() << "no Debian texts";
}

} // namespace
} // namespace kelmo::ptetest

namespace kelmo::ptetest {
namespace {

// Hostile finds and counts: many matches over many lines, each counted
// once; a table's cells count their text and no marks; an empty document
// counts nothing.
TEST(PlainTextBars, ManyMatchesAndTablesAreCountedExactly)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "xa ya\n";
    BarsFixture screen(text, Options(false));
    screen.search("a", "b");
    screen.caretAt(0);
    EXPECT_EQ(screen.editor->searchReplaceAll(), 2000);
    const std::string saved = DocText(screen);
    EXPECT_EQ(saved.find('a'), std::string::npos);
    EXPECT_EQ(saved.size(), text.size());

    Ref<wp::Document> document = wp::Document::Create();
    document->addDocumentObject(wp::Paragraph::paragraphWithText(u"Before"));
    wp::Table& table = document->makeTable();
    for (int r = 0; r < 2; ++r) {
        wp::TableRow& row = table.addRow();
        for (int c = 0; c < 3; ++c) {
            wp::TableCell& cell = row.addCell();
            cell.addDocumentObject(wp::Paragraph::paragraphWithText(r == 0 ? u"one cell" : u""));
        }
        row.updateCellWidths();
    }
    document->addDocumentObject(wp::Paragraph::paragraphWithText(u"After"));
    Ref<DocumentStatisticsViewController> panel = DocumentStatisticsViewController::controllerWithDocument(*document);
    panel->countDocument();
    EXPECT_EQ(panel->wordCount, 8u);
    EXPECT_EQ(panel->nonWSCharCount, 3u * 7 + 11);
    EXPECT_EQ(panel->spaceCharCount, 3u);
    EXPECT_EQ(panel->paragraphs, 5u);

    Ref<wp::Document> empty = wp::Document::Create();
    Ref<DocumentStatisticsViewController> none = DocumentStatisticsViewController::controllerWithDocument(*empty);
    none->countDocument();
    EXPECT_EQ(none->wordCount + none->nonWSCharCount + none->spaceCharCount + none->paragraphs, 0u);
}

// Replace All walks the text once: the children visited by the layout's
// sums and the child lookups grow with the paragraphs, not with the
// paragraphs times the matches (a layout or a lookup from the top at each
// replacement). Each replacement stays one undo step, and the layout made
// once at the end equals a fresh one, heights changed by the replacements
// included.
TEST(PlainTextBars, ReplaceAllWalksTheTextOnce)
{
    constexpr int kLines = 3000;
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += "a License b\n";
    BarsFixture screen(text, Options(false));
    screen.search("License", "Licence", 1);
    screen.caretAt(0);
    const uint64_t before = wp::LayoutWalkProbe::s_children;
    EXPECT_EQ(screen.editor->searchReplaceAll(), kLines);
    const uint64_t walked = wp::LayoutWalkProbe::s_children - before;
    EXPECT_LT(walked, 60u * kLines);
    std::string expected;
    for (int i = 0; i < kLines; ++i)
        expected += "a Licence b\n";
    EXPECT_EQ(DocText(screen), expected);
    screen.harness->tapAlertButton(0);
    screen.harness->advance(0.5);
    Press(*screen.editor->menuToolbar(), BarText(u"Undo"));
    EXPECT_EQ(DocText(screen), expected.substr(0, expected.size() - 12) + "a License b\n");

    // A replacement long enough to wrap: the deferred layout ends as a
    // fresh one would lay the document out.
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "x y\n";
    BarsFixture wide(lines, Options(false));
    wide.search("y", std::string(300, 'z') + " " + std::string(300, 'w'));
    wide.caretAt(0);
    wp::Document& document = *wide.editor->plainTextDocument();
    auto top = [&document](
                   size_t i) { return DynamicCast<wp::DocumentObject>(document.objectAtIndex(int64_t(i)))->layoutY; };
    const double lineGap = top(1) - top(0);
    EXPECT_EQ(wide.editor->searchReplaceAll(), 40);
    std::vector<double> tops;
    for (size_t i = 0; i < document.objectCount(); ++i)
        tops.push_back(top(i));
    const double height = wide.view().contentSize().height;
    document.layoutDocumentObjects();
    for (size_t i = 0; i < document.objectCount(); ++i)
        EXPECT_EQ(tops[i], top(i)) << i;
    // The replacements wrapped: every paragraph is taller than before.
    EXPECT_GT(tops[1] - tops[0], 2 * lineGap);
    wide.view().updateDocumentSize();
    EXPECT_EQ(height, wide.view().contentSize().height);
}

} // namespace
} // namespace kelmo::ptetest

namespace kelmo::ptetest {
namespace {

// A DOC or DOCX entry is reported ("!bIsDocumentFile") and the bars are
// built all the same; a rotation on the pad shows the open popover again
// from its segment, and on the phone fills the toolbar anew.
TEST(PlainTextBars, ADocumentEntryIsReportedAndRotationKeepsThePanels)
{
    BarsFixture phone("Text.\n", Options(false));
    phone.entry->filename = String::Create(u"t.docx");
    testing::internal::CaptureStdout();
    phone.editor->setupToolbarItems();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("!bIsDocumentFile"), std::string::npos) << said;
    EXPECT_EQ(Layout(*phone.editor->menuToolbar()).substr(0, 2), "()");
    phone.entry->filename = String::Create(u"t.txt");
    testing::internal::CaptureStdout();
    phone.editor->didRotateFromInterfaceOrientation(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("!bIsDocumentFile"), std::string::npos);
    EXPECT_TRUE(Item(*phone.editor->menuToolbar(), BarText(u"Find")));

    BarsFixture pad("Text.\n", Options(true));
    PressSegment(*pad.editor->view(), T::kToolsControlTag, 1);
    pad.harness->advance(0.5);
    ASSERT_TRUE(pad.editor->popOverController);
    pad.editor->willRotateToInterfaceOrientation(3);
    pad.editor->didRotateFromInterfaceOrientation(1);
    pad.harness->advance(0.5);
    ASSERT_TRUE(pad.editor->popOverController);
    EXPECT_EQ(pad.editor->popoverBarButtonIndex, 4);
    EXPECT_EQ(pad.editor->popoverSegmentIndex, 1);
    EXPECT_TRUE(pad.editor->popOverController->popover().isPopoverVisible());
}

} // namespace
} // namespace kelmo::ptetest

namespace kelmo::ptetest {
namespace {

// A million matches: Replace All replaces each once and its alert gives the
// exact count (a narrower counter or a count of undo steps, which keep only
// the last hundred groups, would be off).
TEST(PlainTextBars, AMillionMatchesAreCountedInTheAlert)
{
    constexpr int kLines = 100000, kPerLine = 10;
    const std::string line = std::string(kPerLine, 'a') + "\n";
    std::string text;
    text.reserve(line.size() * kLines);
    for (int i = 0; i < kLines; ++i)
        text += line;
    BarsFixture screen(text, Options(false));
    screen.search("a", "b", 1);
    screen.caretAt(0);
    EXPECT_EQ(screen.editor->searchReplaceAll(), int64_t(kLines) * kPerLine);
    EXPECT_EQ(screen.alertMessage(), "Replaced 1000000 items");
    const std::string saved = DocText(screen);
    EXPECT_EQ(saved.find('a'), std::string::npos);
    EXPECT_EQ(saved.size(), text.size());
}

// The owner that takes the search bar away at the second line the caret
// moves to while a Replace All runs (as a rotation would), otherwise the
// editor's answers.
class RemovesTheBar final : public DocumentViewProtocol {
public:
    explicit RemovesTheBar(TextWordProcessorViewController& editor) : m_editor(editor) { }
    bool respondsToDocumentViewOperation(Operation operation) const override
    {
        return operation == Operation::kCaretLineChanged || m_editor.respondsToDocumentViewOperation(operation);
    }
    void caretLineChanged() override
    {
        if (++moves == 2)
            m_editor.searchRemove();
    }
    GraphicsRect getAppRect() override { return m_editor.getAppRect(); }
    UIView* documentScrollView() override { return m_editor.documentScrollView(); }
    int moves = 0;

private:
    TextWordProcessorViewController& m_editor;
};

// The bar removed in the middle of Replace All: the run ends what it began
// with the options it read (every match replaced, counted once), and
// nothing of the gone bar is used after.
TEST(PlainTextBars, TheBarRemovedWhileReplaceAllRuns)
{
    BarsFixture screen("one two three four five\n", Options(false));
    screen.search(" ", "\n");
    screen.caretAt(0);
    RemovesTheBar owner(*screen.editor);
    DocumentViewProtocol* kept = screen.view().documentViewDelegate();
    screen.view().setDocumentViewDelegate(&owner);
    const int64_t replaced = screen.editor->searchReplaceAll();
    screen.view().setDocumentViewDelegate(kept);
    EXPECT_GE(owner.moves, 2) << "the bar was removed during the run";
    EXPECT_EQ(screen.harness->find(T::kSearchBarTag), nullptr);
    EXPECT_EQ(replaced, 4);
    EXPECT_EQ(DocText(screen), "one\ntwo\nthree\nfour\nfive\n");
    EXPECT_EQ(screen.alertMessage(), "Replaced 4 items");
    // Without a bar a new run replaces nothing.
    EXPECT_EQ(screen.editor->searchReplaceAll(), 0);
}

// Statistics of a million paragraphs, and of a text holding pictures: the
// counts are exact and a picture's mark is no character (the text a reader
// sees has none).
TEST(PlainTextBars, StatisticsOfAMillionParagraphsAndOfPictures)
{
    constexpr uint64_t kParagraphs = 1000000;
    Ref<wp::Document> many = wp::Document::Create();
    for (uint64_t i = 0; i < kParagraphs; ++i)
        many->addDocumentObject(wp::Paragraph::paragraphWithText(u"ab c"));
    Ref<DocumentStatisticsViewController> panel = DocumentStatisticsViewController::initWithDocument(*many);
    panel->countDocument();
    EXPECT_EQ(panel->wordCount, 2 * kParagraphs);
    EXPECT_EQ(panel->nonWSCharCount, 3 * kParagraphs);
    EXPECT_EQ(panel->spaceCharCount, kParagraphs);
    EXPECT_EQ(panel->paragraphs, kParagraphs);

    wp::SetPictureLayer(&wp::GraphicsPictureLayer());
    RefPtr<GraphicsContext> canvas = GraphicsContext::CreateImageContext({ 4, 4 }, 1);
    canvas->Clear({ 0, 0, 4, 4 });
    Ref<wp::Document> pictures = wp::Document::Create();
    // "one" picture "two", a paragraph of a picture alone, "three".
    Ref<wp::Paragraph> first = wp::Paragraph::paragraphWithText(u"one ");
    first->addImage(wp::GraphicsPicture::Create(*canvas->CreateImageSnapshot()));
    first->addText(u" two");
    pictures->addDocumentObject(first);
    Ref<wp::Paragraph> alone = wp::Paragraph::paragraphWithText(u"");
    alone->addImage(wp::GraphicsPicture::Create(*canvas->CreateImageSnapshot()));
    pictures->addDocumentObject(alone);
    pictures->addDocumentObject(wp::Paragraph::paragraphWithText(u"three"));
    Ref<DocumentStatisticsViewController> counted = DocumentStatisticsViewController::initWithDocument(*pictures);
    counted->countDocument();
    wp::SetPictureLayer(nullptr);
    EXPECT_EQ(counted->wordCount, 3u);
    EXPECT_EQ(counted->nonWSCharCount, 11u);
    EXPECT_EQ(counted->spaceCharCount, 2u);
    EXPECT_EQ(counted->paragraphs, 2u);
}

// The panel counts a copy converted without formatting: its counts, with
// the marks as text or not, are those of the whole conversion, for styled
// runs, list items, tables, pictures and a Debian text.
TEST(PlainTextBars, StatisticsOfTheTextCopyEqualTheWholeConversions)
{
    wp::SetPictureLayer(&wp::GraphicsPictureLayer());
    RefPtr<GraphicsContext> canvas = GraphicsContext::CreateImageContext({ 4, 4 }, 1);
    canvas->Clear({ 0, 0, 4, 4 });
    Ref<wp::Document> mixed = wp::Document::Create();
    Ref<wp::Paragraph> styled = wp::Paragraph::paragraphWithText(u"plain ");
    styled->addTextBlockWithText(
        u"bold\tword", wp::StyleChange::initWithBold(true, true, true, 0, 18, 0xFF0000FF, 0x00FF00FF), true);
    styled->addImage(wp::GraphicsPicture::Create(*canvas->CreateImageSnapshot()));
    mixed->addDocumentObject(styled);
    for (bool numbering : { false, true }) {
        Ref<wp::Paragraph> item = wp::Paragraph::paragraphWithText(numbering ? u"second item" : u"first item");
        mixed->addDocumentObject(item);
        item->setBulleted(true, true, numbering);
    }
    wp::Table& table = mixed->makeTable();
    for (int r = 0; r < 2; ++r) {
        wp::TableRow& row = table.addRow();
        for (int c = 0; c < 2; ++c) {
            wp::TableCell& cell = row.addCell();
            cell.SetCellBackgroundColor(0x102030FFu);
            if (c == 0)
                DynamicCast<wp::TextBlock>(cell.makeParagraph().objectAtIndex(0))->setText(u"cell text");
        }
    }
    mixed->addDocumentObject(wp::Paragraph::paragraphWithText(u"  "));
    std::vector<Ref<wp::Document>> documents { mixed };
    std::vector<Ref<ServiceDocument>> held;
    if (std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary); in) {
        held.push_back(TextDocument(std::string(std::istreambuf_iterator<char>(in), {})));
        documents.emplace_back(*dynamic_cast<wp::Document*>(held.back()->GetPlainText()));
    }
    for (const Ref<wp::Document>& document : documents) {
        for (bool marks : { false, true }) {
            QuvAdaptors::DocumentStats whole, text;
            ASSERT_TRUE(QuvAdaptors::documentStats(*wp::Document1FromDocument(*document), whole, marks));
            ASSERT_TRUE(QuvAdaptors::documentStats(
                *wp::Document1FromDocument(*document, nullptr, wp::ConversionScope::kText), text, marks));
            EXPECT_GT(whole.words, 0u);
            EXPECT_EQ(text.words, whole.words) << marks;
            EXPECT_EQ(text.nonWhiteSpace, whole.nonWhiteSpace) << marks;
            EXPECT_EQ(text.whiteSpace, whole.whiteSpace) << marks;
            EXPECT_EQ(text.paragraphs, whole.paragraphs) << marks;
            EXPECT_EQ(text.lines, whole.lines) << marks;
        }
        Ref<DocumentStatisticsViewController> panel = DocumentStatisticsViewController::initWithDocument(*document);
        panel->countDocument();
        QuvAdaptors::DocumentStats whole;
        ASSERT_TRUE(QuvAdaptors::documentStats(*wp::Document1FromDocument(*document), whole, false));
        EXPECT_EQ(panel->wordCount, whole.words);
        EXPECT_EQ(panel->nonWSCharCount, whole.nonWhiteSpace);
        EXPECT_EQ(panel->spaceCharCount, whole.whiteSpace);
        EXPECT_EQ(panel->paragraphs, whole.paragraphs);
    }
    wp::SetPictureLayer(nullptr);
}

} // namespace
} // namespace kelmo::ptetest

namespace kelmo::ptetest {
namespace {

// The statistics of the engine's documents with pictures and fields, as
// the word-processing editor shows them: the counts of the text a reader
// sees (kelmo text of the file, split by Python on the white-space set:
// words, characters other than white space, white space other than line
// ends, lines holding a word). Picture, field and paragraph marks are no
// characters; a field counts by its shown result.
TEST(PlainTextBars, StatisticsOfDocumentsWithPicturesAndFields)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        const char* file;
        uint64_t words, nonWhiteSpace, whiteSpace, paragraphs;
    };
    const Case cases[] = {
        { "poi/document/testPictures.doc", 22, 123, 17, 8 },
        { "poi/document/test-fields.doc", 20, 87, 17, 4 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.file);
        std::ifstream in(test::CorpusRoot() / each.file, std::ios::binary);
        ASSERT_TRUE(in);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        RefPtr<Document1> model
            = DOCReaderWriter::DocumentFromDOCData(Data::Create(std::move(bytes)).get(), nullptr, nullptr);
        ASSERT_TRUE(model);
        Ref<DocumentStatisticsViewController> panel = DocumentStatisticsViewController::initWithDocument1(*model);
        panel->countDocument();
        EXPECT_EQ(panel->wordCount, each.words);
        EXPECT_EQ(panel->nonWSCharCount, each.nonWhiteSpace);
        EXPECT_EQ(panel->spaceCharCount, each.whiteSpace);
        EXPECT_EQ(panel->paragraphs, each.paragraphs);
    }
}

} // namespace
} // namespace kelmo::ptetest

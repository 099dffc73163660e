// The document editor's formatting surfaces, headless through the harness:
// the pad's format bar and the phone's menu toolbar as built, pressed by
// touches; the bars' states following the caret; undo and redo in whole
// steps with the one open tether kept after every command; the undo
// cookie's selection ordered and clamped; the shake prompt; hostile
// sizes, ranges and long undo runs.

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/DocumentEditor/ParagraphStyleChooserView.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/Choosers/ParagraphStyleStandaloneViewController.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/Classes/iPhone/SlidingToolbar.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHyperlink.h"
#include "Engine/Document/Tree/DocumentBookmark.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/EmbeddedResources.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "Graphics/RasterCompare.h"
#include "tests/CorpusSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {
namespace {

const char* const kPlan = "generated/gen-docx-pydocx-sections.docx";

DocumentOpenResult OpenPath(const std::string& path, const String* password)
{
    DocumentService::OpenRequest request;
    request.name = path;
    RefPtr<String> secret = password ? RefPtr<String>(const_cast<String*>(password)) : nullptr;
    request.password = [secret]() { return secret; };
    return DocumentService::OpenFile(path, request);
}

// One editor screen over a corpus file in the harness's window.
class Screen {
public:
    explicit Screen(bool pad, std::function<void(DocumentViewController&)> adjust = nullptr, bool fresh = false,
        std::optional<bool> formatBars = true, bool inNavigation = false, std::string path = {})
        : m_harness(pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone())
    {
        DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        DocumentViewController::Setup setup;
        const std::string file = path.empty() ? (test::CorpusRoot() / kPlan).string() : path;
        setup.ownWindow = true;
        setup.formatBars = formatBars;
        setup.open = [file, fresh](const String* password) {
            if (!fresh)
                return OpenPath(file, password);
            DocumentOpenResult made;
            made.document = DocumentService::NewDocument(OfficeFileKind::DOCX);
            made.outcome = DocumentOutcome::Done;
            return made;
        };
        setup.screen.save = [this] {
            ++saves;
            return true;
        };
        editor = DocumentViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"Plan.docx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        if (adjust)
            adjust(*editor);
        // On a navigation stack, as the browser opens it: its navigation
        // bar shows the editor's items.
        if (inNavigation)
            m_navigation = UINavigationController::controllerWithRootViewController(*editor);
        m_harness.window().setRootViewController(
            m_navigation ? static_cast<UIViewController*>(m_navigation.get()) : editor.get());
        m_harness.advance(1);
    }
    ~Screen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    bool loaded() { return editor->pageView() && editor->pageView()->documentInfo(); }
    CoreTextScrollView& page() { return *editor->pageView(); }
    DocumentInfo& info() { return *page().documentInfo(); }
    Document1& document() { return *editor->sheet->workbook->GetWordDocument(); }
    OfficeUndoManager& undo() { return *document().GetUndoManager(); }
    // The glyph offset where text first stands in the body.
    uint32_t offsetOf(const std::u16string& text)
    {
        Ref<String> all = document().GetDocumentContent()->GetText();
        const size_t at = std::u16string(all->View()).find(text);
        EXPECT_NE(at, std::u16string::npos) << String::Create(text)->UTF8();
        return uint32_t(at == std::u16string::npos ? 0 : at);
    }
    void select(uint32_t from, uint32_t to)
    {
        Ref<DocumentRange> range = DocumentRange::Create(document().GetDocumentContent(), int32_t(from), int32_t(to));
        info().SetSelectionRange(*range);
        page().setCursorPosition(info().GetSelectionRange(), true, true);
        editor->selectionChanged();
    }
    void caret(uint32_t at) { select(at, at); }
    // A real touch on a segment of a format bar control.
    void press(size_t item, long segment)
    {
        UISegmentedControl* control = editor->formatBarControl(item);
        ASSERT_TRUE(control) << item;
        // Items 9 on stand on the bar's second page.
        const long page = item < 9 ? 0 : 1;
        if (editor->formatToolbar()->currentPage() != page) {
            editor->formatToolbar()->setPage(int32_t(page));
            m_harness.advance(0.5);
        }
        const GraphicsRect r = control->rectForSegmentAtIndex(size_t(segment));
        m_harness.tap(m_harness.pointInView(*control, { r.x + r.width / 2, r.y + r.height / 2 }));
        m_harness.advance(0.05);
    }
    CharacterStyle* styleAt(uint32_t offset)
    {
        Ref<DocumentPosition> at = DocumentPosition::Create(document().GetDocumentContent(), int32_t(offset + 1));
        return at->GetCharacterStyle();
    }
    bool boldAt(uint32_t offset)
    {
        CharacterStyle* style = styleAt(offset);
        return style && style->GetBold();
    }
    int32_t alignmentAt(uint32_t offset)
    {
        Ref<DocumentPosition> at = DocumentPosition::Create(document().GetDocumentContent(), int32_t(offset));
        Paragraph1* paragraph = at->GetParagraph();
        ParagraphStyleBase* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
        int32_t value = -1;
        return style && style->GetAlignment(&value) ? value : -1;
    }

    UITestHarness m_harness;
    RefPtr<UINavigationController> m_navigation;
    RefPtr<DocumentViewController> editor;
    int saves = 0;
};

#define OPEN_PLAN(name, pad)                                                                                           \
    KELMO_SKIP_WITHOUT_CORPUS();                                                                                       \
    Screen name(pad);                                                                                                  \
    ASSERT_TRUE(name.loaded())

// ---- The bars as built ----

TEST(DocumentFormatting, PadFormatBarHoldsSeventeenItemsWithTheControlsAtFixedPlaces)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (bool save : { true, false }) {
        SCOPED_TRACE(save);
        Screen s(true, [save](DocumentViewController& e) { e.showSaveButtonField = save; });
        ASSERT_TRUE(s.loaded());
        SlidingToolbar* bar = s.editor->formatToolbar();
        ASSERT_TRUE(bar);
        EXPECT_EQ(s.editor->view()->viewWithTag(DocumentViewController::kFormatBarTag), bar);
        const UIBarButtonItemList items = bar->items();
        ASSERT_EQ(items.size(), 17u);
        // Save, or a flexible space in its place: the others keep theirs.
        EXPECT_EQ(items[0]->isFlexibleSpace(), !save);
        EXPECT_EQ(s.editor->formatBarControl(0) != nullptr, save);
        EXPECT_EQ(s.editor->formatBarControl(2), &s.editor->GetFontControl());
        ASSERT_TRUE(s.editor->formatBarControl(4));
        EXPECT_EQ(s.editor->formatBarControl(4)->numberOfSegments(), 5u);
        ASSERT_TRUE(s.editor->formatBarControl(6));
        for (size_t spacer : { 1, 3, 5, 7, 10, 12, 14, 16 })
            EXPECT_TRUE(items[spacer]->isFlexibleSpace()) << spacer;
        // Each control is momentary: after a press no segment stays on.
        s.caret(s.offsetOf(u"Right aligned"));
        s.press(15, 1);
        EXPECT_EQ(s.editor->formatBarControl(15)->selectedSegmentIndex(), UISegmentedControl::kNoSegment);
        EXPECT_EQ(s.alignmentAt(s.offsetOf(u"Right aligned")), 1);
    }
}

TEST(DocumentFormatting, ViewOnlyBarsOfferOnlySearch)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (bool pad : { true, false }) {
        SCOPED_TRACE(pad);
        Screen s(pad, [](DocumentViewController& e) { e.viewOnly = true; });
        ASSERT_TRUE(s.loaded());
        if (pad) {
            const UIBarButtonItemList items = s.editor->formatToolbar()->items();
            ASSERT_EQ(items.size(), 2u);
            EXPECT_TRUE(items[0]->image);
            EXPECT_TRUE(items[1]->isFlexibleSpace());
            EXPECT_EQ(s.editor->formatToolbar()->numberOfPages(), 1);
        } else {
            const UIBarButtonItemList& items = s.editor->vorlanToolbar()->itemsToAdd();
            ASSERT_EQ(items.size(), 1u);
            auto* search = dynamic_cast<MenuItem*>(items[0].get());
            ASSERT_TRUE(search);
            EXPECT_EQ(search->label().value_or(u""), u"Search");
        }
    }
}

// A screen filling a window of its own (`kelmo view`) shows the pages alone:
// the bars' slots stay empty views, nothing drawn over the pages, and the
// caret's refresh and the keys' undo still work without them.
TEST(DocumentFormatting, AWindowOfItsOwnHasNoBars)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (bool pad : { true, false }) {
        SCOPED_TRACE(pad);
        Screen s(pad, nullptr, false, std::nullopt);
        ASSERT_TRUE(s.loaded());
        EXPECT_FALSE(s.editor->formatToolbar());
        EXPECT_FALSE(s.editor->vorlanToolbar());
        UIView* slot = pad ? s.editor->formatBar() : s.editor->menuToolbar();
        ASSERT_TRUE(slot);
        EXPECT_TRUE(slot->subviews().empty());
        EXPECT_FALSE(slot->backgroundColor().has_value());
        // The caret coming and going leaves the pages where they are drawn:
        // no room is made for a band that is not there, so a later zoom or
        // click reads the pages at their place.
        EXPECT_FALSE(s.editor->m_bRulerVisible);
        const double top = s.page().contentInset().top;
        const GraphicsPoint offset = s.page().contentOffset();
        s.page().resignFirstResponder();
        s.m_harness.advance(0.5);
        s.page().becomeFirstResponder();
        s.m_harness.advance(0.5);
        EXPECT_EQ(s.page().contentInset().top, top);
        EXPECT_EQ(s.page().contentOffset().y, offset.y);
        EXPECT_FALSE(s.editor->m_bRulerVisible);
        const uint32_t at = s.offsetOf(u"Right aligned");
        s.select(at, at + 5);
        s.page().performBold();
        EXPECT_TRUE(s.boldAt(at));
        s.editor->DoUndo();
        EXPECT_FALSE(s.boldAt(at));
        EXPECT_EQ(s.editor->undoTetherCount(), 1);
    }
}

// Resources are found by file name alone: a bar picture named as another
// folder's would replace that one in every screen that shows it.
TEST(DocumentFormatting, BarPicturesShareNoNameWithOtherResources)
{
    std::map<std::string, std::vector<std::string>> folders;
    size_t pictures = 0;
    for (const EmbeddedResource* r = EmbeddedResources(); r->name; ++r) {
        const std::string path = r->name;
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
        folders[path.substr(slash + 1)].push_back(folder);
        pictures += folder == "docformat";
    }
    ASSERT_GT(pictures, 0u);
    for (const auto& [name, where] : folders) {
        if (std::find(where.begin(), where.end(), "docformat") != where.end()) {
            EXPECT_EQ(where.size(), 1u) << name;
        }
    }
}

TEST(DocumentFormatting, PhoneMenuToolbarParentsCarryTheirCommands)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        bool saveBack;
        size_t topLevel;
        bool firstIsParent;
    };
    for (Case c : { Case { false, 10, true }, Case { true, 10, false } }) {
        SCOPED_TRACE(c.saveBack);
        Screen s(false, [&c](DocumentViewController& e) {
            if (c.saveBack)
                e.sheet->saveBack = SaveBackInfo::infoWithUTI(nullptr);
        });
        ASSERT_TRUE(s.loaded());
        VorlanToolbar* bar = s.editor->vorlanToolbar();
        ASSERT_TRUE(bar);
        EXPECT_EQ(s.editor->view()->viewWithTag(DocumentViewController::kMenuToolbarTag), bar);
        const UIBarButtonItemList& items = bar->itemsToAdd();
        ASSERT_EQ(items.size(), c.topLevel);
        auto* first = dynamic_cast<MenuItem*>(items[0].get());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->isParent(), c.firstIsParent);
        if (!c.firstIsParent) {
            EXPECT_EQ(first->label().value_or(u""), u"Save Back");
        }
        // Text style, alignment, indent, lists: each a parent whose tap
        // opens its pop-up (it has an action), then Undo and Redo.
        const size_t counts[] = { 6, 4, 2, 3 };
        for (size_t i = 0; i < 4; ++i) {
            auto* parent = dynamic_cast<MenuItem*>(items[1 + i].get());
            ASSERT_TRUE(parent && parent->isParent()) << i;
            EXPECT_EQ(parent->subItems().size(), counts[i]) << i;
            EXPECT_TRUE(parent->action) << i;
        }
        EXPECT_EQ(dynamic_cast<MenuItem*>(items[5].get())->label().value_or(u""), u"Undo");
        EXPECT_EQ(dynamic_cast<MenuItem*>(items[6].get())->label().value_or(u""), u"Redo");
        // Bold through the text style pop-up's first row.
        const uint32_t at = s.offsetOf(u"Right aligned");
        s.select(at, at + 5);
        auto* style = dynamic_cast<MenuItem*>(items[1].get());
        style->subItems()[0]->action(*style->subItems()[0]);
        EXPECT_TRUE(s.boldAt(at));
        EXPECT_FALSE(s.boldAt(at + 6));
        EXPECT_EQ(s.undo().GetTetherCount(), 1u);
    }
}

// ---- Keeping in step with the caret ----

TEST(DocumentFormatting, SizeTitlesAndTraitImagesFollowTheirRules)
{
    struct Size {
        double points;
        const char16_t* title;
    };
    for (Size c : { Size { 10.5, u"10 pt" }, Size { 18, u"18 pt" }, Size { 0, u"11 pt" }, Size { 0.5, u"11 pt" },
             Size { 1638, u"1638 pt" }, Size { std::numeric_limits<double>::quiet_NaN(), u"11 pt" },
             Size { std::numeric_limits<double>::infinity(), u"11 pt" }, Size { -4, u"11 pt" } })
        EXPECT_EQ(DocumentViewController::FontSizeTitle(c.points), c.title) << c.points;
    EXPECT_EQ(DocumentViewController::TraitImageName("docbar_bold", -1), "docbar_bold_invalid");
    EXPECT_EQ(DocumentViewController::TraitImageName("docbar_Italicised", 1), "docbar_Italicised_on");
    EXPECT_EQ(DocumentViewController::TraitImageName("docbar_underline", 0), "docbar_underline");
}

// The editor's document written as its own kind to `path`.
bool SaveTo(DocumentViewController& editor, const std::filesystem::path& path)
{
    DocumentSaveResult saved = DocumentService::Write(*editor.sheet->workbook, DocumentWriteFormat::Same);
    if (saved.outcome != DocumentOutcome::Done || !saved.bytes)
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(saved.bytes->Bytes()), std::streamsize(saved.bytes->Length()));
    return bool(out);
}

// What a Python script (no double quotes in it) prints, given `arguments`
// (quoted by the caller).
std::string RunPython(const char* script, const std::string& arguments)
{
    const std::string command = "/usr/bin/python3 -c \"" + std::string(script) + "\" " + arguments + " 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// python-docx's runs of the first paragraph starting with `prefix`, a line
// "text|bold|italic" each after a first empty line; "SKIP ..." without
// python-docx.
std::string PythonDocxRuns(const std::filesystem::path& path, const std::string& prefix)
{
    static const char kScript[] = "import sys\n"
                                  "try:\n"
                                  "    import docx\n"
                                  "except ImportError:\n"
                                  "    print('SKIP python3-docx is not installed'); sys.exit(0)\n"
                                  "for p in docx.Document(sys.argv[1]).paragraphs:\n"
                                  "    if p.text.startswith(sys.argv[2]):\n"
                                  "        print()\n"
                                  "        for r in p.runs:\n"
                                  "            print('%s|%s|%s' % (r.text, r.bold, r.italic))\n"
                                  "        break\n";
    return RunPython(kScript, "'" + path.string() + "' '" + prefix + "'");
}

// Runs a maker script of tests/App/DocumentEditor/data with its arguments
// (quoted by the caller): "made\n", or "SKIP ..." without lxml.
std::string RunMaker(const char* script, const std::string& arguments)
{
    const std::filesystem::path maker
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentEditor" / "data" / script;
    return RunPython("import runpy, sys\n"
                     "try:\n"
                     "    import lxml\n"
                     "except ImportError:\n"
                     "    print('SKIP python3-lxml is not installed'); sys.exit(0)\n"
                     "sys.argv = sys.argv[1:]\n"
                     "runpy.run_path(sys.argv[0], run_name='__main__')\n",
        "'" + maker.string() + "' " + arguments);
}

// A line per body paragraph of a saved DOCX as lxml reads it:
// "bidi/rtl/traits/jc/list/ind|text" (bidi and rtl "y" or "-", rtl when
// every run with text is marked; traits "b", "i" shared by every run with
// text; list the level's format and the level, "bullet:1"; ind the left or
// start indent), or "SKIP ...".
std::vector<std::string> ParagraphFormatsOf(const std::filesystem::path& file)
{
    static const char kRead[]
        = "import sys, zipfile\n"
          "try:\n"
          "    from lxml import etree\n"
          "except ImportError:\n"
          "    print('SKIP python3-lxml is not installed'); sys.exit(0)\n"
          "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
          "def val(e, name):\n"
          "    x = e.find(W + name) if e is not None else None\n"
          "    return None if x is None else x.get(W + 'val', 'on')\n"
          "def on(e, name):\n"
          "    return val(e, name) not in (None, '0', 'false', 'none')\n"
          "z = zipfile.ZipFile(sys.argv[1])\n"
          "formats = {}\n"
          "if 'word/numbering.xml' in z.namelist():\n"
          "    n = etree.fromstring(z.read('word/numbering.xml'))\n"
          "    abstract = dict((a.get(W + 'abstractNumId'), a) for a in n.iter(W + 'abstractNum'))\n"
          "    for num in n.iter(W + 'num'):\n"
          "        a = abstract.get(val(num, 'abstractNumId'))\n"
          "        if a is not None:\n"
          "            formats[num.get(W + 'numId')] = dict((l.get(W + 'ilvl'), val(l, 'numFmt')) for l in "
          "a.iter(W + 'lvl'))\n"
          "out = []\n"
          "for p in etree.fromstring(z.read('word/document.xml')).find(W + 'body').iter(W + 'p'):\n"
          "    pPr = p.find(W + 'pPr')\n"
          "    numPr = pPr.find(W + 'numPr') if pPr is not None else None\n"
          "    level = val(numPr, 'ilvl') if numPr is not None else None\n"
          "    listed = '-' if numPr is None else '%s:%s' % (formats.get(val(numPr, 'numId'), {}).get(level), level)\n"
          "    ind = pPr.find(W + 'ind') if pPr is not None else None\n"
          "    left = '-' if ind is None else (ind.get(W + 'left') or ind.get(W + 'start') or '-')\n"
          "    runs = [r for r in p.iter(W + 'r') if r.find(W + 't') is not None]\n"
          "    props = [r.find(W + 'rPr') for r in runs]\n"
          "    traits = ''.join(t for t in 'bi' if props and all(on(r, t) for r in props)) or '-'\n"
          "    rtl = 'y' if props and all(on(r, 'rtl') for r in props) else '-'\n"
          "    bidi = 'y' if on(pPr, 'bidi') else '-'\n"
          "    text = ''.join(t.text or '' for t in p.iter(W + 't'))\n"
          "    out.append('/'.join([bidi, rtl, traits, val(pPr, 'jc') or '-', listed, left]) + '|' + text)\n"
          "sys.stdout.buffer.write(('\\n'.join(out) + '\\n').encode('utf-8'))\n";
    const std::string read = RunPython(kRead, "'" + file.string() + "'");
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = read.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(read.substr(from, end - from));
    return lines;
}

TEST(DocumentFormatting, CharacterStyleControlFollowsTheSelectionAndThePendingStyle)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    using States = std::array<int32_t, 3>;
    s.select(at, at + 5);
    EXPECT_EQ(s.editor->formatBarTraitStates(), (States { 0, 0, 0 }));
    // Partly bold, then all bold, then none.
    s.select(at, at + 2);
    s.press(4, 0);
    s.select(at, at + 5);
    EXPECT_EQ(s.editor->formatBarTraitStates()[0], -1);
    s.press(4, 0);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(s.boldAt(at + i)) << i;
    EXPECT_EQ(s.editor->formatBarTraitStates()[0], 1);
    s.press(4, 0);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_FALSE(s.boldAt(at + i)) << i;
    // With a caret: nothing in the text changes, the control shows on
    // (never mixed) and the style waits for the next character; a caret
    // move drops it.
    s.caret(at + 3);
    const uint32_t length = s.document().GetGlyphLength();
    s.press(4, 0);
    s.press(4, 1);
    EXPECT_EQ(s.document().GetGlyphLength(), length);
    EXPECT_FALSE(s.boldAt(at + 2));
    ASSERT_TRUE(s.info().GetNextCharacterStyle());
    EXPECT_EQ(s.editor->formatBarTraitStates(), (States { 1, 1, 0 }));
    s.page().insertTextAtCurrentInsertionPoint(u"Z");
    EXPECT_TRUE(s.boldAt(at + 3));
    s.caret(at);
    EXPECT_FALSE(s.info().GetNextCharacterStyle());
    EXPECT_EQ(s.editor->formatBarTraitStates(), (States { 0, 0, 0 }));
    EXPECT_EQ(s.undo().GetTetherCount(), 1u);
    // python-docx reads the typed character bold and italic, its
    // neighbours neither.
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "pending-bold.docx";
    ASSERT_TRUE(SaveTo(*s.editor, path));
    const std::string runs = PythonDocxRuns(path, "RigZht");
    std::filesystem::remove(path);
    if (runs.rfind("SKIP", 0) == 0)
        GTEST_SKIP() << runs;
    EXPECT_NE(runs.find("\nZ|True|True\n"), std::string::npos) << runs;
    size_t bold = 0;
    for (size_t at = runs.find("|True|"); at != std::string::npos; at = runs.find("|True|", at + 1))
        ++bold;
    EXPECT_EQ(bold, 1u) << runs;
}

// The bars read the caret's traits from its own paragraph: a plain
// paragraph after a bold one reads plain (a walk back through the text
// before it found the bold run), at its start, in its middle and over a
// selection of it; the bold paragraph still reads bold.
TEST(DocumentFormatting, TraitsAreReadFromTheCaretsOwnParagraph)
{
    Screen s(true, nullptr, true);
    ASSERT_TRUE(s.loaded());
    Ref<DocumentPosition> start = DocumentPosition::Create(s.document().GetDocumentContent(), 0);
    s.document().InsertText(*start, u"Heavy words here\rplain words after\rlast");
    s.info().invalidateLayoutFrom(0);
    s.page().relayoutVisiblePages(true);
    const uint32_t plain = s.offsetOf(u"plain");
    s.select(0, plain - 1);
    s.page().performBold();
    ASSERT_TRUE(s.boldAt(2));
    // The plain paragraph's run holds no formatting of its own.
    Ref<DocumentPosition> inPlain = DocumentPosition::Create(s.document().GetDocumentContent(), int32_t(plain + 2));
    TextRun* run = inPlain->GetTextRunAtDocumentPosition();
    ASSERT_TRUE(run);
    const CharacterStyle* own = run->GetCharacterStyleEx(true);
    ASSERT_FALSE(own && own->GetBold());
    using States = std::array<int32_t, 3>;
    for (uint32_t at : { plain, plain + 3, s.offsetOf(u"after") + 5 }) {
        SCOPED_TRACE(at);
        s.caret(at);
        EXPECT_EQ(s.page().boldFromInsertionPoint(), 0);
        EXPECT_EQ(s.editor->formatBarTraitStates(), (States { 0, 0, 0 }));
    }
    s.select(plain, plain + 11);
    EXPECT_EQ(s.page().boldFromInsertionPoint(), 0);
    s.caret(4);
    EXPECT_EQ(s.page().boldFromInsertionPoint(), 1);
    EXPECT_EQ(s.editor->formatBarTraitStates(), (States { 1, 0, 0 }));
    // Across both paragraphs: mixed.
    s.select(2, plain + 3);
    EXPECT_EQ(s.page().boldFromInsertionPoint(), -1);
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
}

TEST(DocumentFormatting, FontControlShowsTheCaretsFontAndWholeSize)
{
    OPEN_PLAN(s, true);
    UISegmentedControl& font = s.editor->GetFontControl();
    ASSERT_EQ(font.numberOfSegments(), 2u);
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.select(at, at + 5);
    s.page().setFontSize(10.5);
    s.caret(at + 2);
    EXPECT_EQ(font.titleForSegmentAtIndex(1), u"10 pt");
    EXPECT_FALSE(font.titleForSegmentAtIndex(0).empty());
    // Sizes no picker gives are refused by the page view.
    for (double bad : { 0.0, -3.0, std::numeric_limits<double>::quiet_NaN() }) {
        s.select(at, at + 5);
        s.page().setFontSize(bad);
        s.caret(at + 2);
        EXPECT_EQ(font.titleForSegmentAtIndex(1), u"10 pt") << bad;
    }
}

TEST(DocumentFormatting, FontChooserOpensAtTheShownSizeAndAppliesFaceThenSize)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.select(at, at + 5);
    s.page().setFontSize(10.5);
    s.select(at, at + 5);
    s.press(2, 1);
    FontPicker* picker = s.editor->fontChooser();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(s.editor->popOverController);
    EXPECT_TRUE(s.editor->popOverController->isPopoverVisible());
    EXPECT_EQ(s.editor->popoverBarButtonIndex, DocumentViewController::GetFontControlButtonIndex());
    EXPECT_EQ(picker->selectedFontSize(), 10);
    // Opened again: the old popover goes first.
    RefPtr<BasePopoverController> first = s.editor->popOverController;
    s.press(2, 0);
    EXPECT_FALSE(first->isPopoverVisible());
    picker = s.editor->fontChooser();
    ASSERT_TRUE(picker);
    ASSERT_GE(picker->fontNames().size(), 2u);
    const Ref<String> face = picker->fontNames().back();
    picker->setSelectedFontName(*face);
    picker->setSelectedFontSize(18);
    const uint32_t steps = s.undo().GetUndoActionCount();
    s.editor->iPadFontChanged();
    EXPECT_FALSE(s.editor->fontChooser());
    CharacterStyle* style = s.styleAt(at + 1);
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetFontSize(), 18);
    ASSERT_TRUE(style->GetFontName());
    EXPECT_EQ(style->GetFontName()->View(), face->View());
    EXPECT_EQ(s.editor->GetFontControl().titleForSegmentAtIndex(1), u"18 pt");
    // The face and the size: two steps.
    EXPECT_EQ(s.undo().GetUndoActionCount(), steps + 2);
    s.editor->DoUndo();
    EXPECT_EQ(s.styleAt(at + 1)->GetFontSize(), 10.5);
    EXPECT_EQ(s.undo().GetTetherCount(), 1u);
}

TEST(DocumentFormatting, QuickPaletteBulgesAndAppliesItsColourByTarget)
{
    OPEN_PLAN(s, false);
    const uint32_t at = s.offsetOf(u"Right aligned");
    QuickColorView* palette = s.editor->quickColorView();
    ASSERT_TRUE(palette);
    UIView* dimming = s.editor->view()->viewWithTag(DocumentViewController::kDimmingViewTag);
    ASSERT_TRUE(dimming);
    EXPECT_TRUE(palette->isHidden());
    s.select(at, at + 5);
    s.editor->textColor();
    EXPECT_FALSE(palette->isHidden());
    EXPECT_FALSE(dimming->isHidden());
    EXPECT_EQ(palette->tag(), DocumentViewController::kTextColorTarget);
    // Up to 1.2 over 0.2 s, then back to 1.0 over the next 0.2 s.
    EXPECT_NEAR(palette->transform().a, DocumentViewController::kBulgeScale, 1e-6);
    s.m_harness.advance(DocumentViewController::kBulgeSeconds / 2);
    EXPECT_NEAR(palette->transform().a, DocumentViewController::kBulgeScale, 1e-6);
    s.m_harness.advance(DocumentViewController::kBulgeSeconds);
    EXPECT_NEAR(palette->transform().a, 1.0, 1e-6);
    // A second press hides it and applies nothing.
    const uint32_t before = s.page().textColorFromInsertionPoint();
    s.editor->textColor();
    EXPECT_TRUE(palette->isHidden());
    EXPECT_TRUE(dimming->isHidden());
    EXPECT_EQ(s.page().textColorFromInsertionPoint(), before);
    struct Case {
        void (DocumentViewController::*open)();
        uint32_t colour;
    };
    for (Case c : { Case { &DocumentViewController::textColor, 0xFF0000FF },
             Case { &DocumentViewController::fillColor, 0xFFFF00FF } }) {
        s.select(at, at + 5);
        (s.editor.get()->*c.open)();
        s.m_harness.advance(0.5);
        palette->setColor(c.colour);
        s.editor->colorSelected();
        EXPECT_TRUE(palette->isHidden());
    }
    s.select(at + 1, at + 2);
    EXPECT_EQ(s.page().textColorFromInsertionPoint(), 0xFF0000FFu);
    EXPECT_EQ(s.page().backgroundColorFromInsertionPoint(), 0xFFFF00FFu);
    // "More colors" answered for a tag that is neither target: nothing.
    s.select(at, at + 5);
    palette->setTag(77);
    s.editor->moreColorsChooser()->setColor(0x00FF00FF);
    s.editor->moreColorsSelected();
    EXPECT_EQ(s.page().textColorFromInsertionPoint(), 0xFF0000FFu);
    palette->setTag(DocumentViewController::kTextColorTarget);
    s.editor->moreColorsSelected();
    EXPECT_EQ(s.page().textColorFromInsertionPoint(), 0x00FF00FFu);
    // Cancel hides the palette.
    s.editor->fillColor();
    s.editor->colorSelectionCancelled();
    EXPECT_TRUE(palette->isHidden());
    EXPECT_EQ(s.undo().GetTetherCount(), 1u);
}

// The pad's colour segments: 3 the text colour, 4 the highlight, each a
// popover of the palette from its own segment, registered under the
// character control's item; a pick applies by the segment, is one undo
// step and closes the popover; "More colors" goes on to the full chooser.
TEST(DocumentFormatting, PadColourSegmentsApplyTheirPaletteColourBySegment)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    const size_t item = size_t(DocumentViewController::GetCharacterControlButtonIndex());
    struct Case {
        long segment;
        uint32_t colour;
        long target;
    };
    for (Case c : { Case { 3, 0xFF0000FF, DocumentViewController::kTextColorTarget },
             Case { 4, 0xFFFF00FF, DocumentViewController::kBackgroundColorTarget } }) {
        SCOPED_TRACE(c.segment);
        s.select(at, at + 5);
        s.press(item, c.segment);
        QuickColorView* palette = s.editor->padColorView();
        ASSERT_TRUE(palette);
        ASSERT_TRUE(s.editor->popOverController);
        EXPECT_TRUE(s.editor->popOverController->isPopoverVisible());
        EXPECT_EQ(s.editor->popoverBarButtonIndex, int32_t(item));
        EXPECT_EQ(s.editor->popoverSegmentIndex, int32_t(c.segment));
        EXPECT_EQ(palette->tag(), c.target);
        // The palette starts from the caret's colour of its kind.
        EXPECT_EQ(palette->color(),
            c.segment == 3 ? s.page().textColorFromInsertionPoint() : s.page().backgroundColorFromInsertionPoint());
        const uint32_t steps = s.undo().GetUndoActionCount();
        RefPtr<BasePopoverController> open = s.editor->popOverController;
        palette->setColor(c.colour);
        s.editor->iPadColorSelected();
        s.m_harness.advance(0.5);
        EXPECT_FALSE(open->isPopoverVisible());
        EXPECT_FALSE(s.editor->padColorView());
        EXPECT_EQ(s.undo().GetUndoActionCount(), steps + 1);
        EXPECT_EQ(s.editor->undoTetherCount(), 1);
    }
    s.select(at + 1, at + 2);
    EXPECT_EQ(s.page().textColorFromInsertionPoint(), 0xFF0000FFu);
    EXPECT_EQ(s.page().backgroundColorFromInsertionPoint(), 0xFFFF00FFu);
    // The text beyond the selection kept its colours.
    s.select(at + 7, at + 8);
    EXPECT_NE(s.page().textColorFromInsertionPoint(), 0xFF0000FFu);

    // Opened twice: the first popover is dismissed, the second is the
    // highlight's.
    s.select(at, at + 5);
    s.press(item, 3);
    RefPtr<BasePopoverController> first = s.editor->popOverController;
    ASSERT_TRUE(first);
    // (A touch on the bar while it is up only closes it.)
    s.editor->iPadSetColor(
        *s.editor->formatBarControl(item), int32_t(item), DocumentViewController::kBackgroundColorTarget, 4);
    s.m_harness.advance(0.5);
    EXPECT_FALSE(first->isPopoverVisible());
    ASSERT_TRUE(s.editor->popOverController);
    EXPECT_TRUE(s.editor->popOverController->isPopoverVisible());
    ASSERT_TRUE(s.editor->padColorView());
    EXPECT_EQ(s.editor->padColorView()->tag(), DocumentViewController::kBackgroundColorTarget);
    // "More colors": the full chooser, whose colour is the highlight when
    // it leaves.
    s.editor->padColorView()->setMoreColors(true);
    s.editor->iPadColorSelected();
    ASSERT_TRUE(s.editor->popOverController);
    auto* navigation = dynamic_cast<UINavigationController*>(&s.editor->popOverController->contentViewController());
    ASSERT_TRUE(navigation);
    auto* chooser = dynamic_cast<ColorChooserViewController*>(navigation->topViewController());
    ASSERT_TRUE(chooser);
    chooser->setColor(0x00FF00FF);
    navigation->popViewControllerAnimated(false);
    s.m_harness.advance(0.5);
    s.select(at + 1, at + 2);
    EXPECT_EQ(s.page().backgroundColorFromInsertionPoint(), 0x00FF00FFu);
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
}

// A read-only screen and the phone take no pad colour popover.
TEST(DocumentFormatting, PadColourPopoverOnlyOnAnEditablePad)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen phone(false);
    ASSERT_TRUE(phone.loaded());
    Ref<UISegmentedControl> probe = UISegmentedControl::CreateWithTitles({ u"a", u"b", u"c", u"d", u"e" });
    phone.editor->iPadSetColor(
        *probe, DocumentViewController::GetCharacterControlButtonIndex(), DocumentViewController::kTextColorTarget, 3);
    EXPECT_FALSE(phone.editor->padColorView());
    EXPECT_FALSE(phone.editor->popOverController);
}

TEST(DocumentFormatting, NewTabStopsAvoidTheOnesThere)
{
    struct Case {
        std::vector<double> stops;
        double width, expected;
    };
    const Case cases[] = {
        { {}, 6.5, 0.25 },
        { { 0.25 }, 6.5, 0.75 },
        { { 0.25, 0.75 }, 1, 0.45 },
        { { 0.25, 0.75, 0.45, 0.95 }, 1, 0.65 },
        // A width of nothing: every step restarts further in.
        { { 0.25 }, 0, 0.45 },
        { { 0.25 }, std::numeric_limits<double>::quiet_NaN(), 0.45 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DocumentViewController::NonConflictingTabStop(c.stops, c.width), c.expected, 1e-9) << c.width;
}

// ---- The style presets ----

TEST(DocumentFormatting, StylePresetsListSevenAndApplyOnlyCharacterFormatting)
{
    OPEN_PLAN(s, true);
    Ref<ParagraphStyleChooserView> chooser
        = ParagraphStyleChooserView::initWithFrame({ 0, 0, 320, 480 }, UITableViewStyle::kPlain);
    EXPECT_EQ(chooser->style(), UITableViewStyle::kGrouped);
    chooser->setViewDelegate(&s.page());
    // Set again (a chooser reused): still seven, rebuilt.
    chooser->setViewDelegate(&s.page());
    ASSERT_EQ(chooser->styles().size(), 7u);
    EXPECT_EQ(chooser->numberOfSectionsInTableView(*chooser), 2);
    EXPECT_EQ(chooser->numberOfRowsInSection(*chooser, 0), 7);
    EXPECT_EQ(chooser->numberOfRowsInSection(*chooser, 1), 1);
    EXPECT_EQ(chooser->numberOfRowsInSection(*chooser, 2), 0);
    EXPECT_EQ(chooser->styles()[2]->GetName()->View(), u"Heading 1");
    EXPECT_EQ(chooser->heightForRowAtIndexPath(*chooser, { 1, 0 }), 40);
    EXPECT_GE(*chooser->heightForRowAtIndexPath(*chooser, { 0, 6 }), 40);
    EXPECT_GT(
        *chooser->heightForRowAtIndexPath(*chooser, { 0, 0 }), *chooser->heightForRowAtIndexPath(*chooser, { 0, 6 }));
    RefPtr<UITableViewCell> options = chooser->cellForRowAtIndexPath(*chooser, { 1, 0 });
    EXPECT_EQ(options->textLabel().text(), u"Style Options");
    EXPECT_EQ(options->accessoryType(), UITableViewCellAccessoryType::kDisclosureIndicator);
    // The preset's row shows its size times the natural scale.
    const double scale = s.page().naturalScaleFactorForPoint(1);
    EXPECT_NEAR(chooser->fontForPreset(0)->pointSize(), 36 * scale, 1e-6);
    // At natural scale 2 "Title" shows at 72 points.
    s.page().setZoomScale(s.page().zoomScale() * 2 / scale);
    ASSERT_NEAR(s.page().naturalScaleFactorForPoint(1), 2, 1e-9);
    EXPECT_NEAR(chooser->fontForPreset(0)->pointSize(), 72, 1e-6);
    s.page().setZoomScale(s.page().zoomScale() * scale / 2);
    // "Heading 1" with a caret: the whole paragraph 18 pt bold Helvetica,
    // its paragraph formatting untouched.
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.caret(at + 3);
    chooser->didSelectRowAtIndexPath(*chooser, { 0, 2 });
    for (uint32_t i = 0; i < 14; ++i) {
        CharacterStyle* style = s.styleAt(at + i);
        ASSERT_TRUE(style) << i;
        EXPECT_EQ(style->GetFontSize(), 18) << i;
        EXPECT_TRUE(style->GetBold()) << i;
        ASSERT_TRUE(style->GetFontName());
        EXPECT_EQ(style->GetFontName()->UTF8(), "Helvetica");
    }
    EXPECT_EQ(s.alignmentAt(at), 2);
    // A preset that is not bold turns bold off.
    s.caret(at + 3);
    chooser->didSelectRowAtIndexPath(*chooser, { 0, 6 });
    EXPECT_FALSE(s.boldAt(at + 2));
    EXPECT_EQ(s.styleAt(at + 2)->GetFontSize(), 12);
    int opened = 0;
    chooser->styleOptions = [&opened] { ++opened; };
    chooser->didSelectRowAtIndexPath(*chooser, { 1, 0 });
    chooser->didSelectRowAtIndexPath(*chooser, { 3, 9 });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(s.undo().GetTetherCount(), 1u);
    // Without a delegate there is nothing to choose.
    chooser->setViewDelegate(nullptr);
    EXPECT_TRUE(chooser->styles().empty());
}

// ---- Undo and redo ----

TEST(DocumentFormatting, UndoStepsAreWhatAPersonDid)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    Ref<String> before = s.document().GetDocumentContent()->GetText();
    // A word typed and a touch: one step.
    s.caret(at);
    s.page().insertTextAtCurrentInsertionPoint(u"Word ");
    s.editor->touched();
    EXPECT_EQ(s.undo().GetTetherCount(), 1u);
    s.editor->DoUndo();
    EXPECT_EQ(s.document().GetDocumentContent()->GetText()->View(), before->View());
    s.editor->DoRedo();
    EXPECT_NE(s.document().GetDocumentContent()->GetText()->View().find(u"Word Right"), std::u16string_view::npos);
    s.editor->DoUndo();
    // An empty undo changes nothing and sets no boundary.
    while (s.undo().CanUndo())
        s.editor->DoUndo();
    Ref<String> bare = s.document().GetDocumentContent()->GetText();
    s.editor->DoUndo();
    EXPECT_EQ(s.document().GetDocumentContent()->GetText()->View(), bare->View());
    EXPECT_EQ(s.undo().GetTetherCount(), 1u);
    // Formatting commands each a step of their own: centre joins the open
    // step (after a touch it is alone), bullet and indent close it first.
    s.caret(at);
    s.editor->touched();
    s.press(15, 1);
    s.press(9, 0);
    s.press(11, 1);
    EXPECT_EQ(s.alignmentAt(at), 1);
    s.editor->DoUndo();
    s.editor->DoUndo();
    EXPECT_EQ(s.alignmentAt(at), 1);
    s.editor->DoUndo();
    // Back to the paragraph's own right alignment.
    EXPECT_EQ(s.alignmentAt(at), 2);
    EXPECT_EQ(s.undo().GetTetherCount(), 1u);
}

// Bold over a stretch of mixed runs, then undo: each run gets its own
// former style back in the saved file too, not the last run's over the
// whole stretch.
TEST(DocumentFormatting, UndoOfABoldOverMixedRunsKeepsEachRunsStyleInTheSavedFile)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    // "Right" bold, " aligned" plain, then the whole stretch bold and undone.
    s.select(at, at + 5);
    s.page().performBold();
    s.select(at, at + 13);
    s.page().performBold();
    ASSERT_TRUE(s.boldAt(at + 8));
    s.editor->DoUndo();
    ASSERT_TRUE(s.boldAt(at + 1));
    ASSERT_FALSE(s.boldAt(at + 8));
    DocumentSaveResult saved = DocumentService::Write(*s.editor->sheet->workbook, DocumentWriteFormat::Same);
    ASSERT_EQ(saved.outcome, DocumentOutcome::Done) << saved.reason;
    ASSERT_TRUE(saved.bytes);
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "undo-mixed-runs.docx";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(saved.bytes->Bytes()), std::streamsize(saved.bytes->Length()));
    }
    DocumentOpenResult reopened = OpenPath(path.string(), nullptr);
    ASSERT_TRUE(reopened.document);
    Document1* again = reopened.document->GetWordDocument();
    ASSERT_TRUE(again);
    auto boldIn = [again](uint32_t offset) {
        Ref<DocumentPosition> position = DocumentPosition::Create(again->GetDocumentContent(), int32_t(offset + 1));
        CharacterStyle* style = position->GetCharacterStyle();
        return style && style->GetBold();
    };
    EXPECT_TRUE(boldIn(at + 1));
    EXPECT_TRUE(boldIn(at + 3));
    EXPECT_FALSE(boldIn(at + 6));
    EXPECT_FALSE(boldIn(at + 10));
    std::filesystem::remove(path);
}

TEST(DocumentFormatting, TheOpenTetherStaysOneAfterEveryCommand)
{
    OPEN_PLAN(s, true);
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
    const uint32_t at = s.offsetOf(u"Right aligned");
    struct Press {
        size_t item;
        long segment;
    };
    // The first page's controls, then the second's (one page change each).
    const Press presses[] = { { 4, 0 }, { 4, 1 }, { 4, 2 }, { 4, 3 }, { 4, 4 }, { 8, 0 }, { 8, 1 }, { 15, 0 },
        { 15, 1 }, { 15, 2 }, { 15, 3 }, { 9, 0 }, { 9, 1 }, { 9, 0 }, { 11, 0 }, { 11, 1 }, { 13, 0 }, { 13, 0 } };
    for (bool range : { false, true }) {
        for (const Press& p : presses) {
            if (range)
                s.select(at, at + 5);
            else
                s.caret(at + 1);
            s.press(p.item, p.segment);
            EXPECT_EQ(s.editor->undoTetherCount(), 1) << p.item << "/" << p.segment;
        }
    }
    // A thousand undos and redos in a row, more than there are steps.
    for (int i = 0; i < 1000; ++i)
        s.editor->DoUndo();
    EXPECT_FALSE(s.undo().CanUndo());
    EXPECT_EQ(s.alignmentAt(at), 2);
    for (int i = 0; i < 1000; ++i)
        s.editor->DoRedo();
    EXPECT_FALSE(s.undo().CanRedo());
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
    // The caret stayed inside the text all along.
    EXPECT_LT(uint32_t(s.info().insertionPoint().GetGlyphOffset()), s.document().GetGlyphLength());
}

TEST(DocumentFormatting, CookieRangesAreOrderedAndKeptInsideTheText)
{
    OPEN_PLAN(s, true);
    DocumentContent* content = s.document().GetDocumentContent();
    const int32_t at = int32_t(s.offsetOf(u"Right aligned"));
    const int32_t end = int32_t(s.document().GetGlyphLength()) - 1;
    struct Case {
        int32_t from, to;
        bool caret;
        int64_t start, stop;
    };
    const Case cases[] = {
        { at, at, true, at, at },
        { at, at + 1, true, at + 1, at + 1 },
        { at, at + 2, false, at, at + 2 },
        // Reversed: ordered before it reaches the page view.
        { at + 6, at, false, at, at + 6 },
        { at + 1, at, true, at + 1, at + 1 },
        // Past the end: held at the last glyph.
        { at, end + 500, false, at, end },
        { end + 10, end + 900, true, end, end },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        Ref<DocumentRange> range = DocumentRange::Create(content, c.from, c.to);
        s.editor->SetSelectionFromUndoRedoCookieSelectionRange(*range);
        DocumentRange& selection = s.info().GetSelectionRange();
        EXPECT_EQ(selection.IsEmpty(), c.caret);
        EXPECT_EQ(selection.GetStart()->GetGlyphOffset(), c.start);
        EXPECT_EQ(selection.GetEnd()->GetGlyphOffset(), c.stop);
    }
}

TEST(DocumentFormatting, ShakePromptUndoesOrRedoes)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.caret(at);
    s.editor->touched();
    s.press(15, 1);
    s.editor->shakeGestureReceived();
    ASSERT_FALSE(s.m_harness.alerts().empty());
    UIAlertView& alert = *s.m_harness.alerts().back();
    EXPECT_EQ(alert.tag(), DocumentViewController::kShakePromptTag);
    EXPECT_EQ(alert.buttonTitles(), (std::vector<std::string> { "Undo", "Redo" }));
    ASSERT_TRUE(s.m_harness.tapAlertButton(0));
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.alignmentAt(at), 2);
    s.editor->shakeGestureReceived();
    ASSERT_TRUE(s.m_harness.tapAlertButton(1));
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.alignmentAt(at), 1);
    EXPECT_EQ(s.undo().GetTetherCount(), 1u);
}

// The harness's shake reaches the screen through the page view; a shake
// while a finger drags over the page shows no prompt (an undo then would
// pull the text from under the drag), and the drag ends whole.
TEST(DocumentFormatting, AShakeDuringADragShowsNoPrompt)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.page().becomeFirstResponder();
    s.caret(at);
    s.editor->touched();
    s.press(15, 1);
    ASSERT_EQ(s.alignmentAt(at), 1);
    const size_t alerts = s.m_harness.alerts().size();
    const GraphicsRect r = s.page().bounds();
    const GraphicsPoint from = s.m_harness.pointInView(s.page(), { r.x + r.width / 3, r.y + r.height / 3 });
    s.m_harness.touchDown(0, from);
    s.m_harness.advance(0.05);
    for (int step = 1; step <= 5; ++step) {
        s.m_harness.touchMove(0, { from.x + 10 * step, from.y + 12 * step });
        s.m_harness.advance(0.05);
        s.m_harness.shake();
    }
    EXPECT_EQ(s.m_harness.alerts().size(), alerts) << "no prompt under the finger";
    s.m_harness.touchUp(0, { from.x + 50, from.y + 60 });
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.alignmentAt(at), 1) << "nothing undone";
    DocumentRange& selection = s.info().GetSelectionRange();
    EXPECT_LE(selection.GetStart()->GetGlyphOffset(), selection.GetEnd()->GetGlyphOffset());
    EXPECT_LE(uint32_t(selection.GetEnd()->GetGlyphOffset()), s.document().GetGlyphLength());
    // With the finger up the same shake prompts, and Undo undoes.
    s.page().becomeFirstResponder();
    s.m_harness.shake();
    ASSERT_EQ(s.m_harness.alerts().size(), alerts + 1);
    EXPECT_EQ(s.m_harness.alerts().back()->tag(), DocumentViewController::kShakePromptTag);
    ASSERT_TRUE(s.m_harness.tapAlertButton(0));
    s.m_harness.advance(0.5);
    EXPECT_EQ(s.alignmentAt(at), 2);
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
}

TEST(DocumentFormatting, NoZoomWhileAnObjectTurns)
{
    OPEN_PLAN(s, true);
    CoreTextScrollView& page = s.page();
    const double low = page.minimumZoomScale(), high = page.maximumZoomScale();
    s.editor->subObjectDidBeginRotating();
    EXPECT_EQ(page.minimumZoomScale(), page.zoomScale());
    EXPECT_EQ(page.maximumZoomScale(), page.zoomScale());
    EXPECT_FALSE(page.isScrollEnabled());
    s.editor->subObjectDidFinishRotating();
    EXPECT_EQ(page.minimumZoomScale(), low);
    EXPECT_EQ(page.maximumZoomScale(), high);
    EXPECT_TRUE(page.isScrollEnabled());
}

TEST(DocumentFormatting, BulletOnANumberedParagraphRemovesTheList)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.caret(at + 2);
    s.press(9, 1);
    EXPECT_EQ(s.page().GetListStyle(), 2);
    s.press(9, 0);
    EXPECT_EQ(s.page().GetListStyle(), 0);
    EXPECT_EQ(s.undo().GetTetherCount(), 1u);
}

// The bars in their states against golden pictures, by the graphics
// layer's edge-pixel rule; regenerate with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/DocumentEditorTests --gtest_filter='*Golden*'
TEST(DocumentFormatting, GoldenBars)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    namespace fs = std::filesystem;
    enum class State { kCaret, kMixedSelection, kPendingBold, kViewOnly, kPopup, kReadOnly, kRulerEditing, kFontWheel };
    struct Case {
        const char* stem;
        bool pad;
        State state;
        // On a navigation stack: the picture shows the navigation bar.
        bool navigation = false;
    };
    const Case cases[] = {
        { "pad-caret", true, State::kCaret },
        { "pad-mixed-selection", true, State::kMixedSelection },
        { "pad-pending-bold", true, State::kPendingBold },
        { "pad-view-only", true, State::kViewOnly },
        { "phone-bar", false, State::kCaret },
        { "phone-style-popup", false, State::kPopup },
        { "pad-navigation", true, State::kCaret, true },
        { "pad-navigation-read-only", true, State::kReadOnly, true },
        { "phone-navigation", false, State::kCaret, true },
        { "phone-ruler-editing", false, State::kRulerEditing, true },
        { "phone-font-wheel", false, State::kFontWheel, true },
    };
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentEditor" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-document-editor";
    fs::create_directories(out);
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        Screen s(
            c.pad,
            [&c](DocumentViewController& e) {
                e.viewOnly = c.state == State::kViewOnly;
                e.readOnly = c.state == State::kReadOnly;
            },
            false, true, c.navigation);
        ASSERT_TRUE(s.loaded());
        const uint32_t at = s.offsetOf(u"Right aligned");
        if (c.state != State::kViewOnly) {
            s.page().becomeFirstResponder();
            s.caret(at + 2);
        }
        if (c.state == State::kMixedSelection) {
            s.select(at, at + 2);
            s.press(4, 0);
            s.select(at, at + 5);
        } else if (c.state == State::kPendingBold) {
            s.press(4, 0);
        } else if (c.state == State::kPopup) {
            auto* style = dynamic_cast<MenuItem*>(s.editor->vorlanToolbar()->itemsToAdd()[1].get());
            ASSERT_TRUE(style);
            s.editor->vorlanToolbar()->showSubMenuForItem(*style);
        } else if (c.state == State::kRulerEditing) {
            s.editor->beginRulerEditing();
        } else if (c.state == State::kFontWheel) {
            s.select(at, at + 5);
            s.editor->fontStyle();
        }
        s.m_harness.advance(0.5);
        const std::string name = std::string(c.stem) + ".png";
        RefPtr<GraphicsContext> image = s.m_harness.render(1);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        if (update) {
            fs::create_directories(golden);
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            continue;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts = RasterCompare::Compare(
            RasterCompare::FromContext(*image), expected, out / (std::string(c.stem) + "-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
    }
}

// ---- Hostile input ----

TEST(DocumentFormatting, CommandsOnAnEmptyNewDocumentKeepEverythingWhole)
{
    Screen s(true, nullptr, true);
    ASSERT_TRUE(s.loaded());
    const uint32_t length = s.document().GetGlyphLength();
    for (size_t item : { 4, 8, 9, 11, 13, 15 }) {
        UISegmentedControl* control = s.editor->formatBarControl(item);
        ASSERT_TRUE(control);
        for (long segment = 0; segment < long(control->numberOfSegments()); ++segment) {
            s.caret(0);
            s.press(item, segment);
            EXPECT_EQ(s.editor->undoTetherCount(), 1) << item << "/" << segment;
        }
    }
    for (int i = 0; i < 50; ++i)
        s.editor->DoUndo();
    EXPECT_EQ(s.document().GetGlyphLength(), length);
    // A cookie far past the end of an empty text: the caret at its start.
    Ref<DocumentRange> far = DocumentRange::Create(s.document().GetDocumentContent(), 90000, 5);
    s.editor->SetSelectionFromUndoRedoCookieSelectionRange(*far);
    EXPECT_TRUE(s.info().GetSelectionRange().IsEmpty());
    EXPECT_EQ(s.info().GetSelectionRange().GetStart()->GetGlyphOffset(), 0);
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
}

// What lxml reads in each saved file's table cells: a line per file, a
// word per cell paragraph "jc/ind/list/traits" (the list its level's
// number format and the level, the traits "b", "i", "u" shared by every
// run with text, "-" for none).
std::vector<std::string> CellFormatsOf(const std::vector<std::filesystem::path>& files)
{
    static const char kRead[]
        = "import sys, zipfile\n"
          "try:\n"
          "    from lxml import etree\n"
          "except ImportError:\n"
          "    print('SKIP python3-lxml is not installed'); sys.exit(0)\n"
          "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
          "def val(e, name, attr='val'):\n"
          "    x = e.find(W + name) if e is not None else None\n"
          "    return None if x is None else x.get(W + attr, 'on')\n"
          "def on(e, name):\n"
          "    return val(e, name) not in (None, '0', 'false', 'none')\n"
          "for f in sys.argv[1:]:\n"
          "    z = zipfile.ZipFile(f)\n"
          "    formats = {}\n"
          "    if 'word/numbering.xml' in z.namelist():\n"
          "        n = etree.fromstring(z.read('word/numbering.xml'))\n"
          "        abstract = dict((a.get(W + 'abstractNumId'), a) for a in n.iter(W + 'abstractNum'))\n"
          "        for num in n.iter(W + 'num'):\n"
          "            a = abstract.get(val(num, 'abstractNumId'))\n"
          "            if a is not None:\n"
          "                formats[num.get(W + 'numId')] = dict((l.get(W + 'ilvl'), val(l, 'numFmt')) for l in "
          "a.iter(W + 'lvl'))\n"
          "    words = []\n"
          "    for cell in etree.fromstring(z.read('word/document.xml')).iter(W + 'tc'):\n"
          "        for p in cell.iter(W + 'p'):\n"
          "            pPr = p.find(W + 'pPr')\n"
          "            numPr = pPr.find(W + 'numPr') if pPr is not None else None\n"
          "            listed = '-'\n"
          "            if numPr is not None:\n"
          "                level = val(numPr, 'ilvl')\n"
          "                listed = '%s:%s' % (formats.get(val(numPr, 'numId'), {}).get(level), level)\n"
          "            ind = pPr.find(W + 'ind') if pPr is not None else None\n"
          "            left = '-' if ind is None else (ind.get(W + 'left') or ind.get(W + 'start') or '-')\n"
          "            runs = [r.find(W + 'rPr') for r in p.iter(W + 'r') if r.find(W + 't') is not None]\n"
          "            traits = ''.join(t for t in 'biu' if runs and all(on(r, t) for r in runs)) or '-'\n"
          "            words.append('/'.join([val(pPr, 'jc') or '-', left, listed, traits]))\n"
          "    print(' '.join(words))\n";
    std::string arguments;
    for (const std::filesystem::path& file : files)
        arguments += " '" + file.string() + "'";
    const std::string read = RunPython(kRead, arguments);
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = read.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(read.substr(from, end - from));
    if (from < read.size())
        lines.push_back(read.substr(from));
    return lines;
}

// Every trait, list, indent and alignment segment over the whole text of a
// document that is one table whose cell holds a footnote's reference: one
// step each, the alignment on every cell's paragraphs, the table and the
// footnote kept (python-docx reads the saved file), each command's result
// in every cell's saved XML (lxml), every step undone in the XML too.
TEST(DocumentFormatting, CommandsOverATableWithAFootnoteKeepBoth)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen s(true, nullptr, false, true, false, (test::CorpusRoot() / "poi/document/table_footnotes.docx").string());
    ASSERT_TRUE(s.loaded());
    const uint32_t length = s.document().GetGlyphLength();
    ASSERT_GT(length, 2u);
    const uint32_t steps = s.undo().GetUndoActionCount();
    std::string base = ::testing::TempDir() + "kelmo-cellsXXXXXX";
    std::vector<char> pattern(base.begin(), base.end());
    pattern.push_back('\0');
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const std::filesystem::path folder(pattern.data());
    std::vector<std::filesystem::path> saved;
    auto save = [&](const std::string& name) {
        saved.push_back(folder / (name + ".docx"));
        return SaveTo(*s.editor, saved.back());
    };
    ASSERT_TRUE(save("before"));
    struct Press {
        size_t item;
        long segment;
    };
    // Bold, italic, underline; numbering, indent right and left, numbering
    // again (off), bullet; centre, right.
    const Press presses[]
        = { { 4, 0 }, { 4, 1 }, { 4, 2 }, { 9, 1 }, { 11, 1 }, { 11, 0 }, { 9, 1 }, { 9, 0 }, { 15, 1 }, { 15, 2 } };
    uint32_t pressed = 0;
    for (const Press& c : presses) {
        // A touch selects the text again: each command its own step.
        s.editor->touched();
        s.select(0, length - 1);
        s.press(c.item, c.segment);
        ++pressed;
        EXPECT_EQ(s.editor->undoTetherCount(), 1) << c.item << "/" << c.segment;
        EXPECT_EQ(s.document().GetGlyphLength(), length) << c.item << "/" << c.segment;
        ASSERT_TRUE(save("press" + std::to_string(pressed)));
    }
    EXPECT_EQ(s.undo().GetUndoActionCount(), steps + pressed);
    // Right aligned, the last alignment pressed: the first cell's paragraph
    // and the last row's, past the first cell's end.
    EXPECT_EQ(s.alignmentAt(1), 2);
    EXPECT_EQ(s.alignmentAt(s.offsetOf(u"slove")), 2);
    static const char kRead[] = "import sys, zipfile\n"
                                "try:\n"
                                "    import docx\n"
                                "except ImportError:\n"
                                "    print('SKIP python3-docx is not installed'); sys.exit(0)\n"
                                "d = docx.Document(sys.argv[1])\n"
                                "x = zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode()\n"
                                "cells = [p for r in d.tables[0].rows for c in r.cells for p in c.paragraphs]\n"
                                "print(len(d.tables), x.count('footnoteReference'), len(cells) > 1, "
                                "d.tables[0].cell(0, 0).paragraphs[0].runs[0].bold, "
                                "set(p.paragraph_format.alignment for p in cells))\n";
    const std::string read = RunPython(kRead, "'" + saved.back().string() + "'");
    if (read.rfind("SKIP", 0) != 0) {
        EXPECT_EQ(read, "1 1 True True {2}\n");
    }
    for (uint32_t i = 0; i < pressed; ++i) {
        s.editor->DoUndo();
        ASSERT_TRUE(save("undo" + std::to_string(i + 1)));
    }
    EXPECT_EQ(s.undo().GetUndoActionCount(), steps);
    EXPECT_EQ(s.document().GetGlyphLength(), length);
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
    const std::vector<std::string> lines = CellFormatsOf(saved);
    std::filesystem::remove_all(folder);
    if (!lines.empty() && lines.front().rfind("SKIP", 0) == 0)
        GTEST_SKIP() << lines.front();
    ASSERT_EQ(lines.size(), size_t(1 + 2 * pressed));
    // The cells' paragraphs: "Pole 1", "Pole 2", two empty ones, "slove"
    // (with the reference) and an empty one; the traits are the runs'.
    auto cells = [](const std::string& paragraph, const std::string& traits) {
        std::string line;
        for (bool text : { true, true, false, false, true, false })
            line += (line.empty() ? "" : " ") + paragraph + "/" + (text ? traits : "-");
        return line;
    };
    const std::string expected[] = {
        cells("-/-/-", "-"),
        cells("-/-/-", "b"),
        cells("-/-/-", "bi"),
        cells("-/-/-", "biu"),
        cells("-/-/decimal:0", "biu"),
        cells("-/-/lowerLetter:1", "biu"),
        cells("-/-/decimal:0", "biu"),
        cells("-/-/-", "biu"),
        cells("-/-/bullet:0", "biu"),
        cells("center/-/bullet:0", "biu"),
        cells("right/-/bullet:0", "biu"),
    };
    for (uint32_t i = 0; i <= pressed; ++i)
        EXPECT_EQ(lines[i], expected[i]) << "after " << i << " presses";
    // Each undo puts back the cells' XML of the step before.
    for (uint32_t i = 1; i <= pressed; ++i)
        EXPECT_EQ(lines[pressed + i], expected[pressed - i]) << "after " << i << " undos";
}

// An indent between two body paragraphs and across the table between them
// reaches every paragraph the model holds, the cells' included; undone,
// the package's XML is as it was read, byte for byte.
TEST(DocumentFormatting, AlignmentAndIndentAcrossATableReachEveryCell)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen s(true, nullptr, false, true, false, (test::CorpusRoot() / "poi/document/table_footnotes.docx").string());
    ASSERT_TRUE(s.loaded());
    const uint32_t length = s.document().GetGlyphLength();
    std::string base = ::testing::TempDir() + "kelmo-cellsXXXXXX";
    std::vector<char> pattern(base.begin(), base.end());
    pattern.push_back('\0');
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const std::filesystem::path folder(pattern.data());
    const std::filesystem::path before = folder / "before.docx";
    const std::filesystem::path after = folder / "after.docx";
    const std::filesystem::path undone = folder / "undone.docx";
    ASSERT_TRUE(SaveTo(*s.editor, before));
    // From the first cell to the paragraph after the table, its mark
    // included: the body paragraph too.
    s.editor->touched();
    s.select(0, length);
    s.press(11, 1);
    s.editor->touched();
    s.select(0, length);
    s.press(15, 2);
    EXPECT_EQ(s.alignmentAt(s.offsetOf(u"slove")), 2);
    ASSERT_TRUE(SaveTo(*s.editor, after));
    s.editor->DoUndo();
    s.editor->DoUndo();
    ASSERT_TRUE(SaveTo(*s.editor, undone));
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
    static const char kRead[] = "import sys, zipfile\n"
                                "try:\n"
                                "    from lxml import etree\n"
                                "except ImportError:\n"
                                "    print('SKIP python3-lxml is not installed'); sys.exit(0)\n"
                                "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
                                "read = lambda f: zipfile.ZipFile(f).read('word/document.xml')\n"
                                "words = []\n"
                                "for p in etree.fromstring(read(sys.argv[2])).iter(W + 'p'):\n"
                                "    jc = p.find(W + 'pPr/' + W + 'jc')\n"
                                "    ind = p.find(W + 'pPr/' + W + 'ind')\n"
                                "    words.append('%s/%s' % (None if jc is None else jc.get(W + 'val'), "
                                "None if ind is None else ind.get(W + 'left')))\n"
                                "print(' '.join(words), read(sys.argv[1]) == read(sys.argv[3]))\n";
    const std::string read
        = RunPython(kRead, "'" + before.string() + "' '" + after.string() + "' '" + undone.string() + "'");
    std::filesystem::remove_all(folder);
    if (read.rfind("SKIP", 0) == 0)
        GTEST_SKIP() << read;
    // Six cell paragraphs and the body's last, right aligned and half an inch
    // in.
    std::string expected;
    for (int i = 0; i < 7; ++i)
        expected += "right/720 ";
    EXPECT_EQ(read, expected + "True\n");
}

// A folder of the test's own under the test temporary folder.
std::filesystem::path OwnFolder(const char* stem)
{
    std::string base = ::testing::TempDir() + stem + "XXXXXX";
    std::vector<char> pattern(base.begin(), base.end());
    pattern.push_back('\0');
    if (!::mkdtemp(pattern.data()))
        return {};
    return std::filesystem::path(pattern.data());
}

struct BarPress {
    size_t item;
    long segment;
};

// Each press over the whole text of the editor's document, after a touch
// (its own step): one undo step each, the tether kept, no glyph lost.
void PressEachOverAll(Screen& s, const std::vector<BarPress>& presses)
{
    const uint32_t length = s.document().GetGlyphLength();
    const uint32_t steps = s.undo().GetUndoActionCount();
    uint32_t pressed = 0;
    for (const BarPress& c : presses) {
        s.editor->touched();
        s.select(0, length - 1);
        s.press(c.item, c.segment);
        ++pressed;
        EXPECT_EQ(s.undo().GetUndoActionCount(), steps + pressed) << c.item << "/" << c.segment;
        EXPECT_EQ(s.editor->undoTetherCount(), 1) << c.item << "/" << c.segment;
        EXPECT_EQ(s.document().GetGlyphLength(), length) << c.item << "/" << c.segment;
    }
}

// Right-to-left paragraphs (w:bidi, runs marked w:rtl) between a
// left-to-right one: bold, italic, centre, right, bullet and an indent
// over all of them reach every paragraph, each keeps its direction and its
// text, and every step undone gives back the paragraphs as they were.
TEST(DocumentFormatting, CommandsOnRightToLeftParagraphsKeepTheirDirection)
{
    const std::filesystem::path folder = OwnFolder("kelmo-rtl");
    ASSERT_FALSE(folder.empty());
    const std::filesystem::path file = folder / "rtl.docx";
    const std::string made = RunMaker("make_paragraphs_docx.py", "'" + file.string() + "' rtl");
    if (made.rfind("SKIP", 0) == 0)
        GTEST_SKIP() << made;
    ASSERT_EQ(made, "made\n");
    const std::vector<std::string> before = ParagraphFormatsOf(file);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0].substr(0, before[0].find('|')), "y/y/-/-/-/-");
    EXPECT_EQ(before[1].substr(0, before[1].find('|')), "-/-/-/-/-/-");
    for (bool pad : { true, false }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        Screen s(pad, nullptr, false, true, false, file.string());
        ASSERT_TRUE(s.loaded());
        s.page().becomeFirstResponder();
        const uint32_t steps = s.undo().GetUndoActionCount();
        const std::vector<BarPress> presses = { { 4, 0 }, { 4, 1 }, { 15, 1 }, { 15, 2 }, { 9, 0 }, { 11, 1 } };
        if (pad) {
            PressEachOverAll(s, presses);
        } else {
            // The phone's menu items run the same commands.
            const uint32_t length = s.document().GetGlyphLength();
            CoreTextScrollView& page = s.page();
            const std::function<void()> commands[]
                = { [&] { page.performBold(); }, [&] { page.performItalic(); }, [&] { page.centerAlign(); },
                      [&] { page.rightAlign(); }, [&] { page.bullet(); }, [&] { page.indentRight(); } };
            uint32_t pressed = 0;
            for (const auto& command : commands) {
                s.editor->touched();
                s.select(0, length - 1);
                command();
                s.m_harness.advance(0.05);
                EXPECT_EQ(s.undo().GetUndoActionCount(), steps + ++pressed);
                EXPECT_EQ(s.editor->undoTetherCount(), 1);
            }
        }
        const std::filesystem::path saved = folder / (pad ? "pad.docx" : "phone.docx");
        ASSERT_TRUE(SaveTo(*s.editor, saved));
        const std::vector<std::string> after = ParagraphFormatsOf(saved);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            const bool rtl = i != 1;
            // Direction and text as they were; the commands' marks on each.
            EXPECT_EQ(after[i],
                std::string(rtl ? "y/y" : "-/-") + "/bi/right/bullet:1/-" + before[i].substr(before[i].find('|')));
        }
        while (s.undo().GetUndoActionCount() > steps)
            s.editor->DoUndo();
        EXPECT_EQ(s.editor->undoTetherCount(), 1);
        ASSERT_TRUE(SaveTo(*s.editor, saved));
        EXPECT_EQ(ParagraphFormatsOf(saved), before);
    }
    std::filesystem::remove_all(folder);
}

// 10,000 paragraphs selected at once: bold, centre, bullet and an indent
// reach each of them in the saved file, each command one undo step, and
// the four undos give back the bare paragraphs.
TEST(DocumentFormatting, TenThousandSelectedParagraphsFormatInOneStepEach)
{
    const std::filesystem::path folder = OwnFolder("kelmo-many");
    ASSERT_FALSE(folder.empty());
    const std::filesystem::path file = folder / "many.docx";
    const std::string made = RunMaker("make_paragraphs_docx.py", "'" + file.string() + "' many");
    if (made.rfind("SKIP", 0) == 0)
        GTEST_SKIP() << made;
    ASSERT_EQ(made, "made\n");
    Screen s(true, nullptr, false, true, false, file.string());
    ASSERT_TRUE(s.loaded());
    s.page().becomeFirstResponder();
    const uint32_t steps = s.undo().GetUndoActionCount();
    PressEachOverAll(s, { { 4, 0 }, { 15, 1 }, { 9, 0 }, { 11, 1 } });
    const std::filesystem::path saved = folder / "formatted.docx";
    ASSERT_TRUE(SaveTo(*s.editor, saved));
    auto tally = [](const std::vector<std::string>& lines) {
        std::map<std::string, size_t> counts;
        for (const std::string& line : lines)
            ++counts[line.substr(0, line.find('|'))];
        return counts;
    };
    const std::vector<std::string> formatted = ParagraphFormatsOf(saved);
    ASSERT_EQ(formatted.size(), 10000u);
    EXPECT_EQ(formatted.front(), "-/-/b/center/bullet:1/-|Paragraph 1 of many.");
    EXPECT_EQ(formatted.back(), "-/-/b/center/bullet:1/-|Paragraph 10000 of many.");
    EXPECT_EQ(tally(formatted), (std::map<std::string, size_t> { { "-/-/b/center/bullet:1/-", 10000 } }));
    for (int i = 0; i < 4; ++i)
        s.editor->DoUndo();
    EXPECT_EQ(s.undo().GetUndoActionCount(), steps);
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
    ASSERT_TRUE(SaveTo(*s.editor, saved));
    const std::vector<std::string> undone = ParagraphFormatsOf(saved);
    ASSERT_EQ(undone.size(), 10000u);
    EXPECT_EQ(undone[4999], "-/-/-/-/-/-|Paragraph 5000 of many.");
    EXPECT_EQ(tally(undone), (std::map<std::string, size_t> { { "-/-/-/-/-/-", 10000 } }));
    std::filesystem::remove_all(folder);
}

TEST(DocumentFormatting, OutlandishFontsAndColoursAreHeldOrRefused)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    // A face name of a thousand characters no system has.
    s.select(at, at + 5);
    Ref<String> name = String::Create(std::u16string(1000, u'Q'));
    s.page().setFontFace(name.get());
    s.caret(at + 2);
    EXPECT_FALSE(s.editor->GetFontControl().titleForSegmentAtIndex(0).empty());
    ASSERT_TRUE(s.styleAt(at + 1)->GetFontName());
    EXPECT_EQ(s.styleAt(at + 1)->GetFontName()->View().size(), 1000u);
    // A colour with alpha 0 is stored as given; the bars stay whole.
    s.select(at, at + 5);
    s.page().setTextColor(0x12345600);
    s.select(at, at + 5);
    EXPECT_EQ(s.page().textColorFromInsertionPoint(), 0x12345600u);
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
}

// ---- The navigation bar ----

// The navigation toolbar's items that are buttons (spaces left out).
std::vector<UIBarButtonItem*> NavigationButtons(DocumentViewController& editor)
{
    std::vector<UIBarButtonItem*> buttons;
    if (UIToolbar* bar = editor.navigationToolbar())
        for (const Ref<UIBarButtonItem>& item : bar->items())
            if (!item->isFixedSpace() && !item->isFlexibleSpace())
                buttons.push_back(item.get());
    return buttons;
}

TEST(DocumentFormatting, NavigationBarButtonsFollowTheEditorsState)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    {
        SCOPED_TRACE("pad");
        Screen s(true);
        ASSERT_TRUE(s.loaded());
        DocumentViewController& e = *s.editor;
        ASSERT_TRUE(e.infoButton() && e.insertObjectButton() && e.navigationToolbar());
        // The insert-object button, the info button, then the tools button.
        EXPECT_EQ(NavigationButtons(e),
            (std::vector<UIBarButtonItem*> { e.insertObjectButton(), e.infoButton(), e.toolsButton() }));
        EXPECT_EQ(e.navigationToolbar()->frame().width, 193);
        UIBarButtonItem* right = e.navigationItem().rightBarButtonItem();
        ASSERT_TRUE(right);
        EXPECT_EQ(right->customView.get(), e.navigationToolbar());
        EXPECT_EQ(e.navigationItem().leftBarButtonItem(), nullptr);
        EXPECT_TRUE(e.insertObjectButton()->isEnabled());
        // Info describes the text while the pages take the keys.
        s.page().becomeFirstResponder();
        e.enableButtons();
        EXPECT_TRUE(e.infoButton()->isEnabled());
        s.page().resignFirstResponder();
        e.enableButtons();
        EXPECT_FALSE(e.infoButton()->isEnabled());
        // A second build changes nothing.
        UIBarButtonItem* info = e.infoButton();
        UIToolbar* bar = e.navigationToolbar();
        e.SetupRightNavigationBarToolbar();
        EXPECT_EQ(e.infoButton(), info);
        EXPECT_EQ(e.navigationToolbar(), bar);
        EXPECT_EQ(e.navigationItem().rightBarButtonItem(), right);
        EXPECT_EQ(e.undoTetherCount(), 1);
    }
    {
        SCOPED_TRACE("read-only");
        Screen s(true, [](DocumentViewController& e) { e.readOnly = true; });
        ASSERT_TRUE(s.loaded());
        DocumentViewController& e = *s.editor;
        ASSERT_TRUE(e.infoButton() && e.insertObjectButton());
        s.page().becomeFirstResponder();
        e.enableButtons();
        EXPECT_FALSE(e.infoButton()->isEnabled());
        EXPECT_FALSE(e.insertObjectButton()->isEnabled());
    }
    {
        SCOPED_TRACE("phone");
        Screen s(false);
        ASSERT_TRUE(s.loaded());
        DocumentViewController& e = *s.editor;
        UINavigationItem& item = e.navigationItem();
        ASSERT_TRUE(item.leftBarButtonItem());
        EXPECT_EQ(item.leftBarButtonItem()->title, "Close");
        ASSERT_TRUE(item.rightBarButtonItem());
        EXPECT_TRUE(item.rightBarButtonItem()->image);
        EXPECT_TRUE(item.rightBarButtonItem()->isEnabled());
        // The toolbar is the title view, in a clear holder of its own.
        ASSERT_TRUE(item.titleView && e.navigationToolbar());
        EXPECT_EQ(e.navigationToolbar()->superview(), item.titleView.get());
        EXPECT_EQ(e.navigationToolbar()->frame().width, 160);
        // Ruler editing: the ruler's Done on the right, no Close, the
        // custom title instead of the toolbar.
        UIBarButtonItem* before = e.infoButton();
        e.beginRulerEditing();
        EXPECT_TRUE(e.m_bRulerEditingMode);
        EXPECT_NE(e.infoButton(), before);
        EXPECT_EQ(item.leftBarButtonItem(), nullptr);
        ASSERT_TRUE(item.rightBarButtonItem());
        EXPECT_EQ(item.rightBarButtonItem()->title, "Done");
        EXPECT_NE(item.titleView.get(), e.navigationToolbar() ? e.navigationToolbar()->superview() : nullptr);
        item.rightBarButtonItem()->tap();
        EXPECT_FALSE(e.m_bRulerEditingMode);
        ASSERT_TRUE(item.leftBarButtonItem());
        EXPECT_EQ(item.leftBarButtonItem()->title, "Close");
        ASSERT_TRUE(item.titleView && e.navigationToolbar());
        EXPECT_EQ(e.navigationToolbar()->superview(), item.titleView.get());
        EXPECT_EQ(e.undoTetherCount(), 1);
    }
    {
        SCOPED_TRACE("phone, read-only");
        Screen s(false, [](DocumentViewController& e) { e.readOnly = true; });
        ASSERT_TRUE(s.loaded());
        UIBarButtonItem* keyboard = s.editor->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(keyboard);
        // The keyboard button of a read-only editor never enables.
        ASSERT_TRUE(dynamic_cast<BarButtonItemPrivateEnabled*>(keyboard));
        keyboard->setEnabled(true);
        EXPECT_FALSE(keyboard->isEnabled());
    }
}

// The frame views of the shown pages whose object is a chart.
// The frames of the shown pages whose object is a Kind.
template <typename Kind> std::vector<BaseOfficeDocumentFrameView*> FramesOf(CoreTextScrollView& page)
{
    std::vector<BaseOfficeDocumentFrameView*> found;
    for (size_t slot = 0; slot < 3; ++slot)
        if (CoreTextPageView* shown = page.pageViewAt(slot))
            for (UIView* child : shown->subviews())
                if (auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(child))
                    if (dynamic_cast<Kind*>(frame->GetDorvelObjectBase()))
                        found.push_back(frame);
    return found;
}

std::vector<BaseOfficeDocumentFrameView*> ChartFrames(CoreTextScrollView& page)
{
    return FramesOf<KelmoChartBase>(page);
}

// A document LibreOffice made with an inline and a floating chart.
std::string ChartDocument()
{
    return (std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentEditor" / "data" / "chart.docx").string();
}

// A touch on the frame (at the fraction across of its middle line)
// selects it, as `selected` sees it, and disables info; back in the text,
// info is there again.
void ExpectInfoOffWhileSelected(Screen& s, BaseOfficeDocumentFrameView& frame, double across,
    const std::function<bool(CoreTextPageView&)>& selected)
{
    DocumentViewController& e = *s.editor;
    const GraphicsRect r = frame.bounds();
    s.m_harness.tap(s.m_harness.pointInView(frame, { r.x + r.width * across, r.y + r.height / 2 }));
    s.m_harness.advance(0.3);
    CoreTextPageView* active = s.page().activePageView();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->activeFrameView(), &frame);
    EXPECT_TRUE(selected(*active));
    EXPECT_FALSE(e.infoButton()->isEnabled());
    active->setActiveFrameView(nullptr);
    s.page().becomeFirstResponder();
    s.caret(s.offsetOf(u"Quarterly"));
    EXPECT_TRUE(e.infoButton()->isEnabled());
    EXPECT_EQ(e.undoTetherCount(), 1);
}

TEST(DocumentFormatting, AChartSelectedDisablesInfo)
{
    for (bool pad : { true, false }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        Screen s(pad, nullptr, false, true, false, ChartDocument());
        ASSERT_TRUE(s.loaded());
        DocumentViewController& e = *s.editor;
        ASSERT_TRUE(e.infoButton());
        s.page().becomeFirstResponder();
        s.caret(s.offsetOf(u"The text after"));
        EXPECT_TRUE(e.infoButton()->isEnabled());
        // A touch on the floating chart selects it: info describes no chart.
        std::vector<BaseOfficeDocumentFrameView*> charts = ChartFrames(s.page());
        ASSERT_EQ(charts.size(), 1u);
        ExpectInfoOffWhileSelected(s, *charts[0], 0.5, [](CoreTextPageView& page) { return page.IsChartSelected(); });
    }
}

// chart.docx with its floating chart made a diagram frame (dgm:relIds, the
// four definition parts and the pre-drawn drawing), built with lxml.
TEST(DocumentFormatting, ADiagramSelectedDisablesInfo)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir());
    const std::filesystem::path file = folder / "diagram.docx";
    const std::string made = RunMaker("make_diagram_docx.py", "'" + file.string() + "'");
    if (made.rfind("SKIP", 0) == 0)
        GTEST_SKIP() << made;
    ASSERT_EQ(made, "made\n");
    for (bool pad : { true, false }) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        Screen s(pad, nullptr, false, true, false, file.string());
        ASSERT_TRUE(s.loaded());
        DocumentViewController& e = *s.editor;
        ASSERT_TRUE(e.infoButton());
        s.page().becomeFirstResponder();
        s.caret(s.offsetOf(u"The text after"));
        EXPECT_TRUE(e.infoButton()->isEnabled());
        EXPECT_TRUE(ChartFrames(s.page()).empty()) << "the floating chart became the diagram";
        std::vector<BaseOfficeDocumentFrameView*> diagrams = FramesOf<KelmoDiagram>(s.page());
        ASSERT_EQ(diagrams.size(), 1u);
        BaseOfficeDocumentFrameView& diagram = *diagrams[0];
        auto* object = dynamic_cast<KelmoDiagram*>(diagram.GetDorvelObjectBase());
        ASSERT_TRUE(object && object->m_pDataModel);
        EXPECT_EQ(object->GetGroup()->GetSubObjectCount(), 2u) << "the two pre-drawn boxes";
        // A touch on the first box selects the diagram's frame.
        ExpectInfoOffWhileSelected(s, diagram, 0.25,
            [](CoreTextPageView& page) { return page.IsDiagramSelected() && !page.IsChartSelected(); });
    }
    std::filesystem::remove(file);
}

TEST(DocumentFormatting, InfoOpensTheParagraphPanelWhosePresetsAndStyleOptionsWork)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen s(true, nullptr, false, true, true);
    ASSERT_TRUE(s.loaded());
    DocumentViewController& e = *s.editor;
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.caret(at + 3);
    ASSERT_TRUE(e.infoButton());
    e.infoButtonPressed(*e.infoButton());
    ASSERT_TRUE(e.popOverController);
    EXPECT_TRUE(e.popOverController->isPopoverVisible());
    auto* navigation = dynamic_cast<UINavigationController*>(&e.popOverController->contentViewController());
    ASSERT_TRUE(navigation);
    auto* panel = dynamic_cast<ParagraphStyleViewController*>(navigation->topViewController());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->showParagraphStyleChooser());
    panel->view();
    s.m_harness.advance(0.5);
    ParagraphStyleChooserView* presets = nullptr;
    for (const Ref<UIView>& page : panel->views())
        if (auto* chooser = dynamic_cast<ParagraphStyleChooserView*>(page.get()))
            presets = chooser;
    ASSERT_TRUE(presets);
    EXPECT_EQ(presets->viewDelegate(), &s.page());
    // "Heading 1" with a caret: the whole paragraph, one undo step.
    presets->didSelectRowAtIndexPath(*presets, { 0, 2 });
    EXPECT_EQ(s.styleAt(at + 10)->GetFontSize(), 18);
    EXPECT_TRUE(s.boldAt(at + 10));
    EXPECT_EQ(s.alignmentAt(at), 2);
    EXPECT_EQ(e.undoTetherCount(), 1);
    // "Style Options" pushes the standalone panel on the popover's stack.
    presets->didSelectRowAtIndexPath(*presets, { 1, 0 });
    s.m_harness.advance(0.5);
    auto* options = dynamic_cast<ParagraphStyleStandaloneViewController*>(navigation->topViewController());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->title, "Style Options");
    EXPECT_EQ(options->viewDelegate(), &s.page());
    EXPECT_FALSE(options->momentaryCharacterStyleButtons());
    EXPECT_FALSE(presets->indexPathForSelectedRow().has_value());
    e.DoUndo();
    EXPECT_NE(s.styleAt(at + 10)->GetFontSize(), 18);
    EXPECT_EQ(e.undoTetherCount(), 1);
}

TEST(DocumentFormatting, InfoOnThePhoneShowsTheParagraphPanelSemiModally)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen s(false, nullptr, false, true, true);
    ASSERT_TRUE(s.loaded());
    DocumentViewController& e = *s.editor;
    s.page().becomeFirstResponder();
    s.caret(s.offsetOf(u"Right aligned") + 3);
    ASSERT_TRUE(e.infoButton() && e.infoButton()->isEnabled());
    e.infoButton()->tap();
    s.m_harness.advance(1);
    EXPECT_TRUE(e.isSemiModalViewControllerVisible());
    EXPECT_FALSE(e.popOverController);
    // A touch on the pages closes it.
    e.touched();
    s.m_harness.advance(1);
    EXPECT_FALSE(e.isSemiModalViewControllerVisible());
    EXPECT_EQ(e.undoTetherCount(), 1);
}

TEST(DocumentFormatting, CharacterStyleChooserIsTheStandalonePanelFromItemFour)
{
    OPEN_PLAN(s, true);
    DocumentViewController& e = *s.editor;
    e.ShowCharacterStyleChooser();
    ASSERT_TRUE(e.popOverController);
    RefPtr<BasePopoverController> first = e.popOverController;
    EXPECT_EQ(e.popoverBarButtonIndex, DocumentViewController::GetCharacterStyleControlButtonIndex());
    auto* navigation = dynamic_cast<UINavigationController*>(&first->contentViewController());
    ASSERT_TRUE(navigation);
    auto* panel = dynamic_cast<ParagraphStyleStandaloneViewController*>(navigation->topViewController());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->title, "Style Options");
    EXPECT_EQ(panel->contentSizeForViewInPopover(), (GraphicsSize { 320, 480 }));
    panel->view();
    ASSERT_TRUE(panel->styleView());
    EXPECT_EQ(panel->styleView()->frame().width, 320);
    EXPECT_EQ(panel->styleView()->viewDelegate(), &s.page());
    EXPECT_FALSE(panel->styleView()->momentaryCharacterStyleButtons());
    // Opened again: the old one is dismissed first.
    e.ShowCharacterStyleChooser();
    EXPECT_FALSE(first->isPopoverVisible());
    EXPECT_TRUE(e.popOverController->isPopoverVisible());
    EXPECT_EQ(e.undoTetherCount(), 1);
}

// ---- Links inside the document ----

TEST(DocumentFormatting, LinksToTheTopAndToBookmarksTheDocumentHas)
{
    OPEN_PLAN(s, true);
    DocumentViewController& e = *s.editor;
    const uint32_t mark = s.offsetOf(u"Right aligned");
    Ref<DocumentBookmark> bookmark = DocumentBookmark::Create();
    bookmark->SetName(String::Create(u"There").get());
    bookmark->SetStartGlyphOffset(mark);
    bookmark->SetEndGlyphOffset(mark + 5);
    s.document().GetDocumentContent()->AddBookmark_(bookmark);
    auto url = [](const char16_t* text) {
        Ref<DocumentHyperlink> link = DocumentHyperlink::Create(DocumentHyperlink::kTypeURL);
        link->SetURL(String::Create(text).get());
        return link;
    };
    auto named = [](const char16_t* name) {
        Ref<DocumentHyperlink> link = DocumentHyperlink::Create(DocumentHyperlink::kTypeBookmark);
        link->SetBookmarkName(String::Create(name).get());
        return link;
    };
    const struct {
        Ref<DocumentHyperlink> link;
        bool offered;
        int64_t caret; // -1: the caret stays
    } cases[] = {
        { url(u"\\l \"_top\""), true, 0 },
        { url(u"\\l \"There\""), true, mark },
        { named(u"There"), true, mark },
        { named(u"Elsewhere"), false, -1 },
        { url(u"\\l \"Elsewhere\""), false, -1 },
        { url(u"https://example.com/"), true, -1 },
        { url(u"file:///etc/passwd"), false, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link->GetURL() ? c.link->GetURL()->UTF8() : c.link->GetBookmarkName()->UTF8());
        // As the page's open-link command asks.
        EXPECT_EQ(IsOpenableHyperlink(*c.link) && e.isHyperlinkSupported(c.link.get()), c.offered);
        if (c.link->GetURL() && c.link->GetURL()->View().starts_with(u"http"))
            continue; // the platform's browser, not run here
        s.caret(200);
        e.launchHyperlink(c.link.get());
        EXPECT_EQ(s.info().insertionPoint().GetGlyphOffset(), c.caret < 0 ? 200 : c.caret);
    }
    EXPECT_EQ(e.undoTetherCount(), 1);
}

TEST(DocumentFormatting, PhoneFontWheelOpensAtTheCaretAndAppliesSizeThenFace)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    Screen s(false, nullptr, false, true, true);
    ASSERT_TRUE(s.loaded());
    DocumentViewController& e = *s.editor;
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.select(at, at + 5);
    s.page().setFontSize(14.5);
    s.select(at, at + 5);
    // Nothing open: the refresh finds no wheel.
    e.updateFontPickerFromInsertionPoint();
    EXPECT_FALSE(e.fontPickerWheel());
    // "Font Style" is the text style pop-up's sixth row.
    auto* style = dynamic_cast<MenuItem*>(e.vorlanToolbar()->items()[1].get());
    ASSERT_TRUE(style && style->subItems().size() == 6);
    EXPECT_EQ(style->subItems()[5]->label().value_or(u""), u"Font Style");
    style->subItems()[5]->action(*style->subItems()[5]);
    FontPicker* wheel = e.fontPickerWheel();
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->tag(), DocumentViewController::kFontPickerTag);
    EXPECT_EQ(wheel->selectedFontSize(), 14);
    EXPECT_TRUE(e.menuToolbar()->isHidden());
    UINavigationItem& item = e.navigationItem();
    ASSERT_TRUE(item.rightBarButtonItem() && item.leftBarButtonItem());
    EXPECT_EQ(item.rightBarButtonItem()->title, "Done");
    EXPECT_EQ(item.leftBarButtonItem()->title, "Cancel");
    // Cancel: the wheel goes, nothing changes.
    const uint32_t steps = s.undo().GetUndoActionCount();
    item.leftBarButtonItem()->tap();
    EXPECT_FALSE(e.fontPickerWheel());
    EXPECT_FALSE(e.menuToolbar()->isHidden());
    EXPECT_EQ(item.leftBarButtonItem()->title, "Close");
    EXPECT_EQ(s.undo().GetUndoActionCount(), steps);
    // Done: the size, then the face, two steps.
    e.fontStyle();
    wheel = e.fontPickerWheel();
    ASSERT_TRUE(wheel);
    ASSERT_GE(wheel->fontNames().size(), 2u);
    const Ref<String> face = wheel->fontNames().back();
    wheel->setSelectedFontName(*face);
    wheel->setSelectedFontSize(18);
    e.navigationItem().rightBarButtonItem()->tap();
    EXPECT_FALSE(e.fontPickerWheel());
    EXPECT_FALSE(e.menuToolbar()->isHidden());
    CharacterStyle* styled = s.styleAt(at + 1);
    ASSERT_TRUE(styled && styled->GetFontName());
    EXPECT_EQ(styled->GetFontSize(), 18);
    EXPECT_EQ(styled->GetFontName()->View(), face->View());
    EXPECT_EQ(s.undo().GetUndoActionCount(), steps + 2);
    e.DoUndo();
    EXPECT_EQ(s.styleAt(at + 1)->GetFontSize(), 18);
    e.DoUndo();
    EXPECT_EQ(s.styleAt(at + 1)->GetFontSize(), 14.5);
    EXPECT_EQ(e.undoTetherCount(), 1);
}

TEST(DocumentFormatting, FontChooserKeepsTheSelectionWhenItsWheelsTakeTheKeys)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.page().becomeFirstResponder();
    s.select(at, at + 5);
    s.press(2, 1);
    FontPicker* picker = s.editor->fontChooser();
    ASSERT_TRUE(picker);
    // A touch on a wheel makes it first responder; the pages resign.
    picker->pickerView().becomeFirstResponder();
    EXPECT_FALSE(s.page().isFirstResponder());
    ASSERT_GE(picker->fontNames().size(), 2u);
    const Ref<String> face = picker->fontNames().back();
    picker->setSelectedFontName(*face);
    picker->setSelectedFontSize(18);
    s.editor->iPadFontChanged();
    CharacterStyle* style = s.styleAt(at + 1);
    ASSERT_TRUE(style && style->GetFontName());
    EXPECT_EQ(style->GetFontName()->View(), face->View());
    EXPECT_EQ(style->GetFontSize(), 18);
    EXPECT_NE(s.styleAt(at + 7)->GetFontSize(), 18);
    // The keys go back to the text.
    EXPECT_TRUE(s.page().isFirstResponder());
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
}

TEST(DocumentFormatting, ANewTabStopGoesWhereNoneIsAsOneStep)
{
    OPEN_PLAN(s, true);
    const uint32_t at = s.offsetOf(u"Right aligned");
    s.caret(at + 2);
    auto stops = [&] {
        std::vector<double> positions;
        Ref<DocumentPosition> in = DocumentPosition::Create(s.document().GetDocumentContent(), int32_t(at));
        ParagraphStyleBase* style = in->GetParagraph() ? in->GetParagraph()->GetParagraphStyle() : nullptr;
        if (TabInfo* tabs = style ? style->GetTabInfo() : nullptr)
            for (uint32_t j = 0; j < tabs->GetTabStopCount(); ++j)
                positions.push_back(tabs->GetTabStop(j)->GetPosition());
        std::sort(positions.begin(), positions.end());
        return positions;
    };
    ASSERT_EQ(stops(), std::vector<double> {});
    s.editor->insertNonConflictingTabStop();
    EXPECT_EQ(stops(), (std::vector<double> { 0.25 }));
    // The one there is kept; the next goes half an inch on.
    s.editor->insertNonConflictingTabStop();
    EXPECT_EQ(stops(), (std::vector<double> { 0.25, 0.75 }));
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
    s.editor->DoUndo();
    EXPECT_EQ(stops(), (std::vector<double> { 0.25 }));
    EXPECT_EQ(s.editor->undoTetherCount(), 1);
}

} // namespace
} // namespace kelmo

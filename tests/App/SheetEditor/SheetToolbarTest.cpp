// The sheet editor's bars and closing, on both idioms: the phone toolbar's
// layouts (editable, save back, view-only, read-only, without Save As or a
// print service) and the pad format bar's pages; the font control's text;
// which items follow the selection; every item and segment tapped reaches
// its command (deferred ones 0.05 s later on the harness clock, in order,
// never on a closed screen); "Cancel Changes", the tear-down, go to a typed
// cell, pictures and shapes from the insert chooser, and the tints.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/SpreadsheetToolbar.h"
#include "SheetBookFixture.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/ViewTreeDump.h"
#include "Graphics/RasterCompare.h"
#include "tests/CorpusSupport.h"
#include "tests/TestDirs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// The screen with every command it runs recorded (and then run).
class RecordingSheetEditor final : public WorkSheetEditorViewController {
public:
    RecordingSheetEditor(Setup setup, bool everyCommand)
        : WorkSheetEditorViewController(std::move(setup)),
          m_everyCommand(everyCommand)
    {
    }
    // As a screen with every later command built.
    bool commandAvailable(SheetCommand command) const override
    {
        return m_everyCommand || WorkSheetEditorViewController::commandAvailable(command);
    }
    void runSheetCommand(SheetCommand command) override
    {
        calls.push_back({ command, UIApplication::now() });
        WorkSheetEditorViewController::runSheetCommand(command);
    }
    struct Call {
        SheetCommand command;
        double at;
    };
    std::vector<Call> calls;

private:
    bool m_everyCommand;
};

DocumentOpenResult OpenPath(const std::string& path, const String* password)
{
    DocumentService::OpenRequest request;
    request.name = path;
    RefPtr<String> secret = password ? RefPtr<String>(const_cast<String*>(password)) : nullptr;
    request.password = [secret]() { return secret; };
    return DocumentService::OpenFile(path, request);
}

struct Options {
    bool readOnly = false;
    bool viewOnly = false;
    bool saveBack = false;
    bool saveAs = true;
    bool printing = true;
    bool everyCommand = false;
};

// One editor over a copy of a corpus workbook in the harness's window.
class SheetScreen {
public:
    SheetScreen(const UIScreenProfile& profile, const std::string& corpus, Options options = {}) : m_harness(profile)
    {
        char pattern[] = "/tmp/kelmo-sheetbars-XXXXXX";
        EXPECT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        // The editor's close clears its autosave files in the container.
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        EXPECT_TRUE(m_container) << error.message;
        if (m_container)
            OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        m_path = m_scratch + "/" + fs::path(corpus).filename().string();
        fs::copy_file(test::CorpusRoot() / corpus, m_path);
        fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
        UIPrintInteractionController::sharedPrintController().setPrintingPermission(
            [printing = options.printing] { return printing; });
        WorkSheetEditorViewController::Setup setup;
        setup.ownWindow = true;
        const std::string file = m_path;
        setup.open = [file](const String* password) { return OpenPath(file, password); };
        setup.ended = [this](int status) { ended = status; };
        setup.save = [this]() {
            if (!m_editor->sheet || !m_editor->sheet->workbook)
                return false;
            DocumentSaveResult written = DocumentService::Write(*m_editor->sheet->workbook, DocumentWriteFormat::Same);
            if (!written.bytes)
                return false;
            std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
            ++saves;
            return bool(out);
        };
        m_editor = AbstractOfficeDocumentViewController::create<RecordingSheetEditor>(
            std::move(setup), options.everyCommand);
        m_editor->readOnly = options.readOnly;
        m_editor->viewOnly = options.viewOnly;
        m_editor->supportsSaveAs = options.saveAs;
        m_editor->supportsAutoSave = false;
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::CreateFromUTF8Lossy(fs::path(m_path).stem().string());
        if (options.saveBack)
            entry->saveBack = SaveBackInfo::initWithUTI(String::CreateFromUTF8Lossy("org.example.app").get());
        m_editor->sheet = entry;
        m_navigation = UINavigationController::controllerWithRootViewController(*m_editor);
        m_harness.window().setRootViewController(m_navigation.get());
        m_harness.advance(1);
    }
    ~SheetScreen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        UIPrintInteractionController::sharedPrintController().setPrintingPermission(nullptr);
        m_editor = nullptr;
        m_navigation = nullptr;
        m_container.reset();
        fs::remove_all(m_scratch);
    }
    RecordingSheetEditor& editor() { return *m_editor; }
    UITestHarness& harness() { return m_harness; }
    UINavigationController& navigation() { return *m_navigation; }
    const std::string& path() const { return m_path; }
    GridView& grid() { return *m_editor->worksheetView(); }
    MenuToolbar& bar() { return *m_editor->menuToolbar(); }
    // The top-level items of the phone toolbar, as their tags (spacers 0).
    std::vector<long> tags()
    {
        std::vector<long> out;
        for (const Ref<UIBarButtonItem>& item : bar().itemsToAdd())
            out.push_back(item->tag);
        return out;
    }
    MenuItem& item(long tag)
    {
        const int64_t index = bar().indexOfMenuItemWithTag(tag);
        EXPECT_GE(index, 0) << tag;
        return static_cast<MenuItem&>(*bar().items().at(size_t(index)));
    }
    std::vector<std::string> labels(long tag)
    {
        std::vector<std::string> out;
        for (const Ref<MenuItem>& sub : item(tag).subItems())
            out.push_back(String::Create(sub->label().value_or(u""))->UTF8());
        return out;
    }
    void select(const Region& region)
    {
        m_editor->sheetScreen()->setSelectedRegion(region);
        m_harness.advance(0);
    }
    int ended = -1;
    int saves = 0;

private:
    UITestHarness m_harness;
    std::string m_scratch, m_path;
    std::unique_ptr<SecureContainer> m_container;
    RefPtr<RecordingSheetEditor> m_editor;
    RefPtr<UINavigationController> m_navigation;
};

class SheetToolbarTest : public ::testing::TestWithParam<UIScreenProfile> {
protected:
    void SetUp() override
    {
        ResetApplicationConfigurationAndPolicy();
        UIPasteboard::generalPasteboard().setItems({});
    }
    void TearDown() override { ResetApplicationConfigurationAndPolicy(); }
    bool pad() const { return GetParam().idiom == UIUserInterfaceIdiom::kPad; }
};

constexpr const char* kBook = "generated/gen-xlsx-openpyxl.xlsx";

using E = WorkSheetEditorViewController;

// The phone toolbar's layouts: the editable bar (Save menu first, two pages
// of five), save back, Save As or not, no print service, view-only and
// read-only (one page at the top: Search, three spacers, Worksheets).
TEST_P(SheetToolbarTest, PhoneToolbarLayouts)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (pad()) {
        SheetScreen screen(GetParam(), kBook);
        EXPECT_EQ(screen.editor().menuToolbar(), nullptr);
        EXPECT_FALSE(screen.editor().mainToolbarShown());
        // enableButtons never acts on the pad.
        screen.editor().enableButtons();
        return;
    }
    {
        SheetScreen screen(GetParam(), kBook);
        EXPECT_TRUE(dynamic_cast<SpreadsheetToolbar*>(screen.editor().menuToolbar()));
        EXPECT_TRUE(screen.editor().mainToolbarShown());
        EXPECT_EQ(screen.tags(),
            (std::vector<long> { E::kSaveMenuTag, E::kFormatMenuTag, E::kWorksheetsItemTag, E::kCellsMenuTag,
                E::kFunctionsMenuTag, E::kFullScreenItemTag, E::kFreezeItemTag, E::kToolsMenuTag, E::kSortItemTag,
                E::kBordersMenuTag }));
        EXPECT_EQ(screen.bar().numberOfPages(), 2);
        ASSERT_EQ(screen.bar().toolbars().size(), 2u);
        EXPECT_EQ(screen.bar().toolbars()[0]->items().size(), 5u);
        EXPECT_EQ(screen.bar().toolbars()[1]->items().size(), 5u);
        EXPECT_EQ(screen.labels(E::kSaveMenuTag), (std::vector<std::string> { "Save", "Save As", "Close" }));
        EXPECT_EQ(screen.labels(E::kFormatMenuTag),
            (std::vector<std::string> {
                "Left Align", "Middle Align", "Right Align", "Bold", "Italic", "Font Style", "Format Cells" }));
        EXPECT_EQ(screen.labels(E::kCellsMenuTag),
            (std::vector<std::string> { "Insert Cells", "Clear Cells", "Copy Cells", "Cut Cells", "Paste Cells" }));
        EXPECT_EQ(screen.labels(E::kFunctionsMenuTag), (std::vector<std::string> { "Function", "AutoSum" }));
        EXPECT_EQ(screen.labels(E::kToolsMenuTag), (std::vector<std::string> { "Search", "Print" }));
        EXPECT_EQ(screen.labels(E::kBordersMenuTag),
            (std::vector<std::string> { "No Borders", "Left Border", "Right Border", "Bottom Border", "Top Border",
                "All Borders", "Outer Borders" }));
        EXPECT_EQ(screen.item(E::kToolsMenuTag).subItems()[0]->tag, E::kSearchItemTag);
        EXPECT_EQ(screen.item(E::kSaveMenuTag).subItems()[0]->tag, E::kSaveItemTag);
        // The indexes the enabling uses; a tag no top-level item carries.
        EXPECT_EQ(screen.editor().GetPasteButtonIndex(), 3);
        EXPECT_EQ(screen.editor().GetSortButtonIndex(), 8);
        EXPECT_EQ(screen.editor().indexInToolBarForTag(E::kSearchItemTag), SlidingToolbar::kNotFound);
        // At the bottom of the screen.
        EXPECT_GT(screen.bar().frame().y, screen.editor().view()->bounds().height / 2);
        // The pages: prevPage stops at 0, nextPage at 2.
        screen.editor().prevPage();
        EXPECT_EQ(screen.editor().toolbarPage(), 0);
        for (int i = 0; i < 4; ++i)
            screen.editor().nextPage();
        EXPECT_EQ(screen.editor().toolbarPage(), 2);
    }
    {
        Options options;
        options.saveBack = true;
        options.saveAs = false;
        options.printing = false;
        SheetScreen screen(GetParam(), kBook, options);
        // A single Save Back command first, no Save menu.
        ASSERT_FALSE(screen.tags().empty());
        EXPECT_EQ(screen.tags()[0], E::kSaveItemTag);
        EXPECT_EQ(String::Create(screen.item(E::kSaveItemTag).label().value_or(u""))->UTF8(), "Save Back");
        EXPECT_EQ(screen.bar().toolbars()[0]->items().size(), 5u);
        EXPECT_EQ(screen.labels(E::kToolsMenuTag), (std::vector<std::string> { "Search" }));
    }
    {
        Options options;
        options.saveAs = false;
        SheetScreen screen(GetParam(), kBook, options);
        EXPECT_EQ(screen.labels(E::kSaveMenuTag), (std::vector<std::string> { "Save", "Close" }));
    }
    for (const bool viewOnly : { true, false }) {
        SCOPED_TRACE(viewOnly ? "view-only" : "read-only");
        Options options;
        options.viewOnly = viewOnly;
        options.readOnly = !viewOnly;
        SheetScreen screen(GetParam(), kBook, options);
        EXPECT_EQ(screen.tags(), (std::vector<long> { E::kSearchItemTag, 0, 0, 0, E::kWorksheetsItemTag }));
        EXPECT_EQ(screen.bar().numberOfPages(), 1);
        size_t spacers = 0;
        for (const Ref<UIBarButtonItem>& item : screen.bar().itemsToAdd())
            spacers += item->isFlexibleSpace();
        EXPECT_EQ(spacers, 3u);
        if (viewOnly) {
            EXPECT_LT(screen.bar().frame().y, 60);
        }
        // Nothing that changes cells is reachable; enableButtons does
        // nothing.
        screen.editor().enableButtons();
        EXPECT_EQ(screen.editor().GetSortButtonIndex(), -1);
    }
}

// The pad format bar: 17 items over two pages (9 and 8) with Save and a
// print service, the font control made once and dressed again, the
// view-only bar (a plain search button and a space, one page), no print
// control without a print service.
TEST_P(SheetToolbarTest, PadFormatBarLayouts)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!pad()) {
        SheetScreen screen(GetParam(), kBook);
        EXPECT_EQ(screen.editor().slidingFormatBar(), nullptr);
        return;
    }
    auto controlTags = [](SlidingToolbar& bar) {
        std::vector<long> out;
        for (const Ref<UIBarButtonItem>& item : bar.items())
            out.push_back(item->customView ? item->customView->tag() : (item->isFlexibleSpace() ? -1 : -2));
        return out;
    };
    {
        SheetScreen screen(GetParam(), kBook);
        SlidingToolbar& bar = *screen.editor().slidingFormatBar();
        EXPECT_EQ(bar.numberOfPages(), 2);
        const std::vector<long> expected { E::kSaveControlTag, -1, E::kFontControlTag, E::kCharacterStyleControlTag, -1,
            E::kFunctionsControlTag, -2, -2, E::kFreezeControlTag, -1, E::kSortSearchControlTag, -1,
            E::kAlignmentControlTag, -1, E::kPrintControlTag, -1, E::kBordersControlTag };
        EXPECT_EQ(controlTags(bar), expected);
        ASSERT_EQ(bar.toolbars().size(), 2u);
        EXPECT_EQ(bar.toolbars()[0]->items().size(), 9u);
        EXPECT_EQ(bar.toolbars()[1]->items().size(), 8u);
        // The alignment control stands before the borders: a look-up of
        // their shared tag finds it.
        auto* found = dynamic_cast<UISegmentedControl*>(bar.itemWithTag(E::kAlignmentControlTag)->customView.get());
        ASSERT_TRUE(found);
        EXPECT_EQ(found->numberOfSegments(), 4u);
        EXPECT_EQ(bar.itemWithTag(3847), nullptr);
        auto* character
            = dynamic_cast<UISegmentedControl*>(bar.itemWithTag(E::kCharacterStyleControlTag)->customView.get());
        ASSERT_TRUE(character);
        EXPECT_EQ(character->numberOfSegments(), 6u);
        EXPECT_EQ(character->widthForSegmentAtIndex(0), 50);
        EXPECT_TRUE(character->isMomentary());
        EXPECT_EQ(character->segmentedControlStyle(), UISegmentedControlStyle::kBar);
        // rectOfButtonInSegmentedView: every segment as wide as the given.
        const GraphicsRect rect = AbstractOfficeDocumentViewController::rectOfButtonInSegmentedView(*character, 4);
        EXPECT_EQ(rect.x, 200);
        EXPECT_EQ(rect.width, 50);
        // The font control is one object, dressed again by each build.
        UISegmentedControl* font = &screen.editor().fontControl();
        screen.editor().setupFormatBarItems();
        EXPECT_EQ(&screen.editor().fontControl(), font);
        EXPECT_EQ(font->numberOfSegments(), 2u);
        EXPECT_EQ(font->widthForSegmentAtIndex(0), 120);
        EXPECT_EQ(font->widthForSegmentAtIndex(1), 40);
    }
    for (const bool viewOnly : { true, false }) {
        SCOPED_TRACE(viewOnly ? "view-only" : "read-only");
        Options options;
        options.viewOnly = viewOnly;
        options.readOnly = !viewOnly;
        SheetScreen screen(GetParam(), kBook, options);
        SlidingToolbar& bar = *screen.editor().slidingFormatBar();
        EXPECT_EQ(bar.numberOfPages(), 1);
        EXPECT_EQ(controlTags(bar), (std::vector<long> { -2, -1 }));
        EXPECT_TRUE(bar.items()[0]->image);
    }
    {
        Options options;
        options.printing = false;
        SheetScreen screen(GetParam(), kBook, options);
        EXPECT_EQ(screen.editor().slidingFormatBar()->itemWithTag(E::kPrintControlTag), nullptr);
        EXPECT_EQ(screen.editor().slidingFormatBar()->items().size(), 15u);
    }
}

// The font control reads the selection's font and size, "--" where the
// cells differ; Sort follows the selection test, Paste the pasteboard.
TEST_P(SheetToolbarTest, FontTextAndSelectionDependentItems)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    SheetScreen screen(GetParam(), kBook);
    RecordingSheetEditor& editor = screen.editor();
    GridController& controller = *editor.gridController();
    const Region a1 = RegionMake(0, 0, 1, 1, false, false);
    const Region b1 = RegionMake(0, 1, 1, 1, false, false);
    controller.setFontName(String::CreateFromUTF8Lossy("Liberation Serif").get(), b1);
    controller.setFontSize(20, b1);
    if (pad()) {
        screen.select(b1);
        UISegmentedControl& font = editor.fontControl();
        EXPECT_EQ(String::Create(font.titleForSegmentAtIndex(0))->UTF8(), "Liberation Serif");
        EXPECT_EQ(String::Create(font.titleForSegmentAtIndex(1))->UTF8(), "20 pt");
        screen.select(RegionMake(0, 0, 1, 2, false, false));
        EXPECT_EQ(String::Create(font.titleForSegmentAtIndex(0))->UTF8(), "--");
        EXPECT_EQ(String::Create(font.titleForSegmentAtIndex(1))->UTF8(), "--");
        return;
    }
    // The screen's own sort follows the selection; a command it lacks
    // keeps its item off.
    screen.select(a1);
    EXPECT_TRUE(screen.item(E::kSortItemTag).isEnabled());
    EXPECT_FALSE(screen.item(E::kCellsMenuTag).subItems()[4]->isEnabled());

    Options every;
    every.everyCommand = true;
    SheetScreen full(GetParam(), kBook, every);
    MenuItem& sort = full.item(E::kSortItemTag);
    MenuItem& paste = *full.item(E::kCellsMenuTag).subItems()[4];
    MenuItem& copy = *full.item(E::kCellsMenuTag).subItems()[2];
    struct Case {
        const char* what;
        Region region;
        bool sort;
    } const kCases[] = {
        { "one cell", a1, true },
        { "a block", RegionMake(2, 1, 4, 3, false, false), true },
        { "no columns", RegionMake(0, 0, 0, 1, false, false), false },
        { "no rows", RegionMake(0, 0, 1, 0, false, false), false },
        { "whole columns", RegionMake(0, 0, 0, 0, false, true), true },
        { "whole rows", RegionMake(0, 0, 0, 0, true, false), true },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        full.select(c.region);
        full.editor().enableButtons();
        EXPECT_EQ(sort.isEnabled(), c.sort);
        // Copy follows no pasteboard: the toolbar can start a copy.
        EXPECT_TRUE(copy.isEnabled());
        EXPECT_FALSE(paste.isEnabled());
    }
    // Something pasteable on the pasteboard enables Paste.
    UIPasteboard::generalPasteboard().setData(Data::Create(std::vector<uint8_t> { 1, 2, 3 }), "com.vantrel.sheet2.1");
    full.select(a1);
    EXPECT_TRUE(paste.isEnabled());
    UIPasteboard::generalPasteboard().setString("plain text only");
    full.select(a1);
    EXPECT_FALSE(paste.isEnabled());
    // A rebuilt bar (a rotation) starts with new items, enabled until the
    // next enableButtons.
    full.select(RegionMake(0, 0, 0, 1, false, false));
    full.editor().setupToolbarItems();
    EXPECT_TRUE(full.item(E::kSortItemTag).isEnabled());
    full.editor().enableButtons();
    EXPECT_FALSE(full.item(E::kSortItemTag).isEnabled());
}

// Every toolbar item tapped reaches its command: deferred forms 0.05 s
// later on the harness clock (two taps both run, in order), the others at
// once; a tap then Control+W: the command never runs on the closed screen;
// Control+S while a deferred command waits leaves it waiting.
TEST_P(SheetToolbarTest, EveryItemReachesItsCommandAtItsTime)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    SheetScreen screen(GetParam(), kBook);
    RecordingSheetEditor& editor = screen.editor();
    if (pad()) {
        // The format bar calls at once.
        struct Segment {
            long tag;
            long segment;
            SheetCommand command;
        } const kSegments[] = {
            { E::kFontControlTag, 0, SheetCommand::kFontStyle },
            { E::kFontControlTag, 1, SheetCommand::kFontStyle },
            { E::kCharacterStyleControlTag, 0, SheetCommand::kSetBoldStyle },
            { E::kCharacterStyleControlTag, 1, SheetCommand::kSetItalicStyle },
            { E::kCharacterStyleControlTag, 4, SheetCommand::kFormatCells },
            { E::kCharacterStyleControlTag, 5, SheetCommand::kFormatCells },
            { E::kFunctionsControlTag, 0, SheetCommand::kSumCells },
            { E::kFunctionsControlTag, 1, SheetCommand::kFunctionCells },
            { E::kFreezeControlTag, 0, SheetCommand::kFreezePanes },
            { E::kSortSearchControlTag, 0, SheetCommand::kSort },
            { E::kSortSearchControlTag, 1, SheetCommand::kSearch },
            { E::kAlignmentControlTag, 0, SheetCommand::kLeftAlign },
            { E::kAlignmentControlTag, 2, SheetCommand::kRightAlign },
            { E::kAlignmentControlTag, 3, SheetCommand::kFormatCells },
            { E::kPrintControlTag, 0, SheetCommand::kPrint },
        };
        SlidingToolbar& bar = *editor.slidingFormatBar();
        for (const Segment& s : kSegments) {
            SCOPED_TRACE(std::to_string(s.tag) + "/" + std::to_string(s.segment));
            auto* control = dynamic_cast<UISegmentedControl*>(bar.itemWithTag(s.tag)->customView.get());
            ASSERT_TRUE(control);
            editor.calls.clear();
            // The segment's centre, tapped through the window.
            bar.setPage(int32_t(bar.indexForItemWithTag(s.tag) >= 9 ? 1 : 0));
            screen.harness().advance(0.5);
            const GraphicsRect r = control->rectForSegmentAtIndex(size_t(s.segment));
            screen.harness().tap(screen.harness().pointInView(*control, { r.x + r.width / 2, r.y + r.height / 2 }));
            ASSERT_EQ(editor.calls.size(), 1u);
            EXPECT_EQ(editor.calls[0].command, s.command);
            EXPECT_EQ(control->selectedSegmentIndex(), UISegmentedControl::kNoSegment);
            screen.harness().advance(0.2);
            if (editor.presentedAlert()) {
                screen.harness().tapAlertButton(0);
                screen.harness().advance(0.1);
            }
            // The function chooser's popover, a formula started: closed.
            editor.dismissExistingPopovers();
            editor.hideKeyboard();
            screen.harness().advance(0.5);
        }
        // The borders control is the bar's second 3848: reached through its
        // own segments.
        const UIBarButtonItemList items = bar.items();
        auto* borders = dynamic_cast<UISegmentedControl*>(items.back()->customView.get());
        ASSERT_TRUE(borders);
        editor.calls.clear();
        borders->setSelectedSegmentIndex(6);
        editor.iPadBorderCellItemsChanged(*borders);
        ASSERT_EQ(editor.calls.size(), 1u);
        EXPECT_EQ(editor.calls[0].command, SheetCommand::kBorderFrame);
        return;
    }
    struct Tap {
        long menuTag;
        long sub; // -1: the item itself
        SheetCommand command;
        bool deferred;
    } const kTaps[] = {
        { E::kFormatMenuTag, 0, SheetCommand::kLeftAlign, false },
        { E::kFormatMenuTag, 3, SheetCommand::kSetBoldStyle, true },
        { E::kFormatMenuTag, 6, SheetCommand::kFormatCells, true },
        { E::kWorksheetsItemTag, -1, SheetCommand::kViewWorksheets, true },
        { E::kCellsMenuTag, 0, SheetCommand::kInsertCells, true },
        { E::kCellsMenuTag, 4, SheetCommand::kPasteCells, true },
        { E::kFunctionsMenuTag, 1, SheetCommand::kSumCells, true },
        { E::kFreezeItemTag, -1, SheetCommand::kFreezePanes, true },
        { E::kToolsMenuTag, 0, SheetCommand::kSearch, true },
        { E::kSortItemTag, -1, SheetCommand::kSort, true },
        { E::kBordersMenuTag, 6, SheetCommand::kBorderFrame, true },
        { E::kSaveMenuTag, 0, SheetCommand::kSave, false },
    };
    for (const Tap& t : kTaps) {
        SCOPED_TRACE(std::to_string(t.menuTag) + "/" + std::to_string(t.sub));
        MenuItem& top = screen.item(t.menuTag);
        UIBarButtonItem& target = t.sub < 0 ? static_cast<UIBarButtonItem&>(top) : *top.subItems().at(size_t(t.sub));
        editor.calls.clear();
        // The action as the bar sends it (an item not yet built is off, its
        // route kept for its command).
        ASSERT_TRUE(target.action);
        target.action(target);
        const double tapped = UIApplication::now();
        if (t.deferred) {
            EXPECT_TRUE(editor.calls.empty());
            screen.harness().advance(0.049);
            EXPECT_TRUE(editor.calls.empty());
            screen.harness().advance(0.002);
        }
        ASSERT_EQ(editor.calls.size(), 1u);
        EXPECT_EQ(editor.calls[0].command, t.command);
        EXPECT_NEAR(editor.calls[0].at - tapped, t.deferred ? E::kCommandDelay : 0, 0.003);
        EXPECT_EQ(E::deferredName(t.command), std::string(E::commandName(t.command)) + "WithDelay");
        // A sheet the command showed is cancelled, a formula it started
        // left.
        if (UIAlertView* shown = editor.presentedAlert())
            shown->tapButtonAtIndex(shown->cancelButtonIndex());
        editor.hideKeyboard();
    }

    // Full screen through the toolbar: the navigation bar and the headers
    // go and come back.
    MenuItem& full = screen.item(E::kFullScreenItemTag);
    full.tap();
    screen.harness().advance(0.06);
    EXPECT_TRUE(editor.fullScreen());
    EXPECT_TRUE(screen.navigation().isNavigationBarHidden());
    EXPECT_EQ(screen.grid().headerRowHeight(), 0);
    full.tap();
    screen.harness().advance(0.06);
    EXPECT_FALSE(editor.fullScreen());
    EXPECT_FALSE(screen.navigation().isNavigationBarHidden());
    EXPECT_EQ(screen.grid().headerRowHeight(), 20);

    // Two taps within 0.05 s: both run, in order.
    editor.calls.clear();
    editor.performWithDelay(SheetCommand::kSort);
    screen.harness().advance(0.02);
    editor.performWithDelay(SheetCommand::kSearch);
    screen.harness().advance(0.1);
    ASSERT_EQ(editor.calls.size(), 2u);
    EXPECT_EQ(editor.calls[0].command, SheetCommand::kSort);
    EXPECT_EQ(editor.calls[1].command, SheetCommand::kSearch);

    // Control+S while a deferred command waits: both happen.
    editor.calls.clear();
    editor.performWithDelay(SheetCommand::kToggleScreenEstate);
    screen.harness().pressKey("s", kUIKeyModifierControl);
    screen.harness().advance(0.3);
    ASSERT_EQ(editor.calls.size(), 1u);
    EXPECT_TRUE(editor.fullScreen());
    editor.toggleScreenEstate();

    // A tap, then Control+W before the command's time: it never runs.
    editor.calls.clear();
    editor.performWithDelay(SheetCommand::kToggleScreenEstate);
    screen.harness().pressKey("w", kUIKeyModifierControl);
    screen.harness().advance(0.5);
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_EQ(screen.ended, E::kEndedClosed);
    // And none is taken after it.
    editor.performWithDelay(SheetCommand::kSort);
    screen.harness().advance(0.5);
    EXPECT_TRUE(editor.calls.empty());
}

// "Cancel Changes": a clean screen closes at once; a changed one asks, "No"
// keeps it (and the same alert shows next time), "Yes" tears it down: it
// observes nothing, its entry is unloaded and its workbook let go.
// serviceError of a changed workbook asks the same.
TEST_P(SheetToolbarTest, CancelChangesAndTheTearDown)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    {
        SheetScreen screen(GetParam(), kBook);
        screen.editor().cancelWorksheet();
        screen.harness().advance(0.5);
        EXPECT_EQ(screen.ended, E::kEndedClosed);
        EXPECT_FALSE(screen.editor().sheet->isLoaded());
    }
    SheetScreen screen(GetParam(), kBook);
    RecordingSheetEditor& editor = screen.editor();
    ASSERT_TRUE(editor.gridController()->SetCellValue(0, 0, String::CreateFromUTF8Lossy("changed").get()));
    editor.sheet->workbook->GetWorkbook()->SetDirty();
    ASSERT_TRUE(editor.IsDirty());
    editor.serviceError("the service went away");
    ASSERT_TRUE(editor.presentedAlert());
    UIAlertView* first = editor.presentedAlert();
    EXPECT_EQ(first->tag(), E::kCancelChangesAlertTag);
    EXPECT_EQ(first->title(), "Cancel Changes");
    ASSERT_TRUE(screen.harness().tapAlertButton("No"));
    screen.harness().advance(0.2);
    EXPECT_EQ(screen.ended, -1);
    EXPECT_EQ(screen.navigation().topViewController(), &editor);
    editor.cancelWorksheet();
    EXPECT_EQ(editor.presentedAlert(), first);
    // Close twice while it is up: still one alert.
    editor.cancelWorksheet();
    EXPECT_EQ(editor.presentedAlert(), first);
    // The workbook's last holders are the entry and the grid controller.
    Ref<Object> probe = *editor.sheet->workbook;
    const uint32_t before = probe->RefCount();
    ASSERT_TRUE(screen.harness().tapAlertButton("Yes"));
    screen.harness().advance(0.5);
    EXPECT_EQ(screen.ended, E::kEndedClosed);
    EXPECT_FALSE(editor.sheet->isLoaded());
    EXPECT_EQ(editor.gridController()->workbook(), nullptr);
    EXPECT_EQ(probe->RefCount(), 1) << "held elsewhere after the close (was " << before << ")";
    // A tap on the closed screen's grid changes nothing.
    editor.performWithDelay(SheetCommand::kSort);
    screen.harness().advance(0.1);
    EXPECT_TRUE(editor.calls.empty());
}

// Go to a typed cell: A1 references with "$" and a sheet name, and every
// hostile text either a cell of the sheet or a message, never out of range.
TEST_P(SheetToolbarTest, GotoCellTexts)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    struct Case {
        std::u16string text;
        int32_t col, row; // -1: refused
        const char16_t* sheet;
    };
    const std::u16string fullWidth = u"B\uFF14\uFF15";
    const Case kCases[] = {
        { u"B45", 1, 44, u"" },
        { u"b45", 1, 44, u"" },
        { u"45", 0, 44, u"" },
        { u"B0", 1, 0, u"" },
        { u" C3 ", 2, 2, u"" },
        { u"$B$45", 1, 44, u"" },
        { u"XFD1048576", 16383, 1048575, u"" },
        { u"AAA7", 702, 6, u"" },
        { u"B", -1, -1, u"" },
        { u"XFE1", -1, -1, u"" },
        { u"A99999999999", -1, -1, u"" },
        { u"A1048577", -1, -1, u"" },
        { u"\u00C4B5", -1, -1, u"" },
        { fullWidth, -1, -1, u"" },
        { std::u16string(10000, u'A') + u"1", -1, -1, u"" },
        { std::u16string(u"B4\0", 3) + u"5", -1, -1, u"" },
        { u"$", -1, -1, u"" },
        { u"B$", -1, -1, u"" },
        { u"B-3", -1, -1, u"" },
        { u"Sheet2!B3", 1, 2, u"Sheet2" },
        { u"'My sheet'!C4", 2, 3, u"My sheet" },
        { u"'It''s'!A1", 0, 0, u"It's" },
        { u"!A1", -1, -1, u"" },
        { u"'bad'x'!A1", -1, -1, u"" },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(String::Create(c.text.substr(0, 20))->UTF8());
        std::optional<E::GotoTarget> target = E::parseGotoText(c.text);
        if (c.col < 0) {
            EXPECT_FALSE(target);
            continue;
        }
        ASSERT_TRUE(target);
        EXPECT_EQ(target->col, c.col);
        EXPECT_EQ(target->row, c.row);
        EXPECT_EQ(String::Create(target->sheet)->UTF8(), String::Create(c.sheet)->UTF8());
    }
    EXPECT_EQ(E::colFromString(u"aa"), 26);
    EXPECT_EQ(E::colFromString(u"ABC"), 730);
    EXPECT_EQ(E::colFromString(u"XFD"), 16383);
    EXPECT_EQ(E::colFromString(u"XFE"), -1);
    EXPECT_EQ(E::colFromString(u"A1"), -1);
    EXPECT_EQ(E::rowFromString(u"45"), 44);

    // Through the screen: the label's tap asks, OK goes, Cancel does not.
    SheetScreen screen(GetParam(), kBook);
    RecordingSheetEditor& editor = screen.editor();
    FormulaBar& bar = *editor.formulaBarView();
    UILabel& label = bar.coordLabel();
    screen.harness().tap(screen.harness().pointInView(label, { 10, label.bounds().height / 2 }));
    screen.harness().advance(0.2);
    ASSERT_TRUE(editor.presentedAlert());
    EXPECT_EQ(editor.presentedAlert()->tag(), E::kGotoCellAlertTag);
    EXPECT_EQ(editor.presentedAlert()->title(), "Goto Cell");
    ASSERT_TRUE(screen.harness().typeIntoAlertField(0, "B45"));
    ASSERT_TRUE(screen.harness().tapAlertButton("Cancel"));
    screen.harness().advance(0.2);
    EXPECT_EQ(screen.grid().selectedRegion().row, 0);
    editor.coordTouched();
    ASSERT_TRUE(screen.harness().typeIntoAlertField(0, "B45"));
    ASSERT_TRUE(screen.harness().tapAlertButton("OK"));
    screen.harness().advance(0.2);
    const Region selected = screen.grid().selectedRegion();
    EXPECT_EQ(selected.col, 1);
    EXPECT_EQ(selected.row, 44);
    EXPECT_EQ(selected.colExtent, 1);
    EXPECT_EQ(selected.rowExtent, 1);
    EXPECT_EQ(String::Create(bar.coordLabel().text())->UTF8(), "B45");
    // Scrolled to it.
    EXPECT_GT(screen.grid().GetContentOffset().y, 0);
    // A text that is no cell: said, the selection kept.
    editor.coordTouched();
    ASSERT_TRUE(screen.harness().typeIntoAlertField(0, "XFE1"));
    ASSERT_TRUE(screen.harness().tapAlertButton("OK"));
    screen.harness().advance(0.2);
    ASSERT_TRUE(editor.presentedAlert());
    EXPECT_NE(editor.presentedAlert()->message().find("not a cell"), std::string::npos);
    screen.harness().tapAlertButton(0);
    screen.harness().advance(0.1);
    EXPECT_FALSE(editor.presentedAlert());
    EXPECT_EQ(screen.grid().selectedRegion().row, 44);
    // A sheet the workbook lacks is said too.
    EXPECT_FALSE(editor.goToCell(u"NoSuchSheet!A1"));
    screen.harness().tapAlertButton(0);
    screen.harness().advance(0.1);
    // Another sheet by name: the grid shows it with the cell selected.
    ASSERT_TRUE(editor.goToCell(u"'Layout'!$C$7"));
    screen.harness().advance(0.1);
    EXPECT_EQ(editor.gridController()->currentWorksheetIndex(), 2);
    EXPECT_EQ(String::Create(editor.gridController()->currentWorksheet()->GetName()->Str())->UTF8(), "Layout");
    EXPECT_EQ(screen.grid().selectedRegion().col, 2);
    EXPECT_EQ(screen.grid().selectedRegion().row, 6);
    EXPECT_EQ(String::Create(bar.coordLabel().text())->UTF8(), "C7");
}

// Pictures from the insert chooser: shrunk to 500 wide, refused by the
// policy with "Feature disabled", and pictures of no pixels refused with a
// message; a shape is inserted and saved.
TEST_P(SheetToolbarTest, PicturesAndShapesFromTheChooser)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    SheetScreen screen(GetParam(), kBook);
    RecordingSheetEditor& editor = screen.editor();
    auto picture = [](int w, int h) -> RefPtr<UIImage> {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0x80);
        RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(w, h, std::move(rgba));
        return image ? RefPtr<UIImage>(UIImage::Create(*image)) : nullptr;
    };
    auto frames = [&] { return screen.grid().subviews().size(); };
    const size_t before = frames();

    SetApplicationPolicyValue("enableInsertPhoto", 0);
    RefPtr<UIImage> wide = picture(1000, 400);
    ASSERT_TRUE(wide);
    editor.imageAdded(*wide);
    ASSERT_TRUE(editor.presentedAlert());
    EXPECT_EQ(editor.presentedAlert()->title(), "Feature disabled");
    EXPECT_EQ(frames(), before);
    screen.harness().tapAlertButton(0);
    screen.harness().advance(0.1);

    SetApplicationPolicyValue("enableInsertPhoto", 1);
    editor.imageAdded(*wide);
    EXPECT_FALSE(editor.presentedAlert());
    ASSERT_EQ(frames(), before + 1);
    // A landscape frame (its handles' inset around the 5:2 picture).
    auto* frame = screen.grid().subviews().back();
    EXPECT_GT(frame->frame().width, 1.8 * frame->frame().height);
    // The sheet holds it: 500 by 200 points at a cell, the frame where the
    // anchor stands.
    Worksheet* sheet = editor.gridController()->currentWorksheet();
    ASSERT_TRUE(sheet && sheet->GetDrawingCount() > 0);
    Drawing* drawing = sheet->GetDrawing(0);
    ASSERT_GT(drawing->GetGraphicWrapperCount(), 0u);
    SpreadsheetGraphicWrapper* anchor = drawing->GetGraphicWrapper(drawing->GetGraphicWrapperCount() - 1);
    EXPECT_NEAR(anchor->GetWidth() * 72, 500, 1e-6);
    EXPECT_NEAR(anchor->GetHeight() * 72, 200, 1e-6);
    const GraphicsRect placed = screen.grid().GetObjectBaseRect(anchor->GetGraphic());
    EXPECT_NEAR(placed.x, screen.grid().UnitFromLogicalUnit(anchor->GetAbsoluteX()), 1e-6);
    EXPECT_NEAR(placed.width, screen.grid().UnitFromLogicalUnit(500 / 72.0), 1e-6);
    const uint32_t fromCol = anchor->GetFromCol_(), fromRow = anchor->GetFromRow_();
    const int64_t colOff = std::llround(anchor->GetFromOffsetX_() * 914400);
    const int64_t rowOff = std::llround(anchor->GetFromOffsetY_() * 914400);
    // Undone, the frame goes; redone, it comes back.
    editor.editorUndo();
    screen.harness().advance(0.1);
    EXPECT_EQ(frames(), before);
    editor.sheetScreen()->performRedo();
    screen.harness().advance(0.1);
    EXPECT_EQ(frames(), before + 1);
    // A tall thin one keeps a side of at least one pixel.
    RefPtr<UIImage> thin = picture(1, 40000);
    if (thin) {
        editor.imageAdded(*thin);
        EXPECT_FALSE(editor.presentedAlert());
        EXPECT_EQ(frames(), before + 2);
    }
    // Bytes that are no picture never become an image to insert.
    const uint8_t junk[] = { 0x89, 'P', 'N', 'G', 1, 2, 3 };
    EXPECT_FALSE(UIImage::CreateWithData(std::span<const uint8_t>(junk, sizeof junk)));

    RefPtr<KelmoObjectBase> ellipse
        = KelmoObjectBase::CreateObjectFromType_(KelmoObjectBase::kTypeEllipse, nullptr, nullptr);
    ASSERT_TRUE(ellipse);
    editor.shapeChosen(*ellipse);
    editor.tableChosen(wp::TableProperties {});
    EXPECT_EQ(screen.navigation().topViewController(), &editor);
    const size_t withShape = frames();
    EXPECT_EQ(withShape, before + (thin ? 3 : 2));

    // Saved: openpyxl (with PIL) reads the pictures where they stand, the
    // drawing part holds the ellipse's preset geometry.
    ASSERT_TRUE(editor.save());
    const std::string read = sheet_book_fixture::Run("/usr/bin/python3 -c " + sheet_book_fixture::Quoted(R"PY(
import sys, zipfile, openpyxl
from lxml import etree
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    for im in ws._images:
        a = im.anchor
        print(type(a).__name__, a._from.col, a._from.row, a._from.colOff, a._from.rowOff,
              a.ext.width, a.ext.height, im.width, im.height, im._data()[:4] == b"\x89PNG")
z = zipfile.ZipFile(sys.argv[1])
for name in z.namelist():
    if name.startswith("xl/drawings/drawing"):
        t = etree.fromstring(z.read(name))
        for g in t.iter("{http://schemas.openxmlformats.org/drawingml/2006/main}prstGeom"):
            print("preset", g.get("prst"))
)PY") + " "
        + sheet_book_fixture::Quoted(screen.path()) + " 2>&1");
    const std::string wideLine = "OneCellAnchor " + std::to_string(fromCol) + " " + std::to_string(fromRow) + " "
        + std::to_string(colOff) + " " + std::to_string(rowOff) + " 6350000 2540000 500 200 True\n";
    EXPECT_NE(read.find(wideLine), std::string::npos) << read;
    EXPECT_NE(read.find("preset ellipse\n"), std::string::npos) << read;
    EXPECT_EQ(read.find("Error"), std::string::npos) << read;
    // The window-less check against LibreOffice reads the saved file
    // (tests/interop/sheet_drawings_libreoffice.sh).
    if (const char* keep = std::getenv("KELMO_SHEET_INSERTION_OUT"))
        fs::copy_file(screen.path(), fs::path(keep) / (std::string(pad() ? "pad" : "phone") + ".xlsx"),
            fs::copy_options::overwrite_existing);

    // An XLS workbook keeps no new pictures or shapes: said, nothing added.
    {
        SheetScreen xls(GetParam(), "generated/gen-xls-xlwt.xls");
        const size_t xlsBefore = xls.grid().subviews().size();
        xls.editor().imageAdded(*wide);
        ASSERT_TRUE(xls.editor().presentedAlert());
        EXPECT_EQ(xls.editor().presentedAlert()->title(), "Insert Failed");
        EXPECT_NE(xls.editor().presentedAlert()->message().find("XLSX"), std::string::npos);
        xls.harness().tapAlertButton(0);
        xls.harness().advance(0.1);
        xls.editor().shapeChosen(*ellipse);
        ASSERT_TRUE(xls.editor().presentedAlert());
        EXPECT_EQ(xls.editor().presentedAlert()->title(), "Insert Failed");
        xls.harness().tapAlertButton(0);
        xls.harness().advance(0.1);
        EXPECT_EQ(xls.grid().subviews().size(), xlsBefore);
        EXPECT_FALSE(xls.editor().IsDirty());
    }
    // A read-only screen takes neither.
    Options locked;
    locked.readOnly = true;
    SheetScreen other(GetParam(), kBook, locked);
    const size_t lockedBefore = other.grid().subviews().size();
    other.editor().imageAdded(*wide);
    other.editor().shapeChosen(*ellipse);
    EXPECT_EQ(other.grid().subviews().size(), lockedBefore);
}

// The phone's menus open on a tap on their items, as the window's mouse
// gives it: the pop-up's cells read their labels in the view list (Save,
// Save As and Close; without Save As, Save and Close), and a second tap
// closes it.
TEST_P(SheetToolbarTest, PhoneMenusOpenOnATap)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (pad())
        return;
    for (const bool saveAs : { true, false }) {
        SCOPED_TRACE(saveAs ? "Save As" : "no Save As");
        Options options;
        options.saveAs = saveAs;
        SheetScreen screen(GetParam(), kBook, options);
        for (const long tag : { E::kSaveMenuTag, E::kFormatMenuTag, E::kCellsMenuTag, E::kFunctionsMenuTag }) {
            SCOPED_TRACE(tag);
            UIView* view = screen.item(tag).view();
            ASSERT_TRUE(view);
            const GraphicsRect b = view->bounds();
            screen.harness().tap(screen.harness().pointInView(*view, { b.width / 2, b.height / 2 }));
            screen.harness().advance(0.3);
            PopupMenuView* popup = screen.bar().openPopup();
            ASSERT_TRUE(popup);
            std::vector<std::string> shown;
            for (const UIView::ShownPart& part : popup->shownParts())
                shown.push_back(String::Create(part.text)->UTF8());
            EXPECT_EQ(shown, screen.labels(tag));
            const std::string tree = DescribeViewTree(screen.harness().window());
            EXPECT_NE(tree.find("\"type\":\"PopupMenuViewPart\""), std::string::npos);
            EXPECT_NE(tree.find("\"text\":\"" + shown.back() + "\""), std::string::npos) << tree;
            screen.harness().tap(screen.harness().pointInView(*view, { b.width / 2, b.height / 2 }));
            screen.harness().advance(0.5);
            EXPECT_FALSE(screen.bar().openPopup());
        }
        EXPECT_EQ(screen.labels(E::kSaveMenuTag),
            saveAs ? (std::vector<std::string> { "Save", "Save As", "Close" })
                   : (std::vector<std::string> { "Save", "Close" }));
    }
}

// Saving from the bars: the pad's Save segment asks "Save the current
// file, or choose another filename to save as." when Save As is allowed,
// else saves; saveWorksheet saves and closes, and a failed save keeps the
// screen and its edit with "Save Failed".
TEST_P(SheetToolbarTest, SavingFromTheBarsAndSaveWorksheet)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const bool saveAs : { true, false }) {
        SCOPED_TRACE(saveAs ? "Save As allowed" : "no Save As");
        Options options;
        options.saveAs = saveAs;
        SheetScreen screen(GetParam(), kBook, options);
        RecordingSheetEditor& editor = screen.editor();
        ASSERT_TRUE(editor.gridController()->SetCellValue(0, 0, String::CreateFromUTF8Lossy("5").get()));
        if (pad()) {
            auto* control = dynamic_cast<UISegmentedControl*>(
                editor.slidingFormatBar()->itemWithTag(E::kSaveControlTag)->customView.get());
            ASSERT_TRUE(control);
            const GraphicsRect r = control->rectForSegmentAtIndex(0);
            screen.harness().tap(screen.harness().pointInView(*control, { r.x + r.width / 2, r.y + r.height / 2 }));
        } else {
            MenuItem& save = *screen.item(E::kSaveMenuTag).subItems()[0];
            save.tap();
        }
        screen.harness().advance(0.05);
        if (pad() && saveAs) {
            ASSERT_TRUE(editor.presentedAlert());
            EXPECT_EQ(
                editor.presentedAlert()->title(), "Save the current file, or choose another filename to save as.");
            ASSERT_TRUE(screen.harness().tapAlertButton("Save"));
        }
        screen.harness().advance(0.5);
        EXPECT_EQ(screen.saves, 1);
        EXPECT_FALSE(editor.IsDirty());
    }
    {
        SheetScreen screen(GetParam(), kBook);
        RecordingSheetEditor& editor = screen.editor();
        ASSERT_TRUE(editor.gridController()->SetCellValue(1, 1, String::CreateFromUTF8Lossy("6").get()));
        editor.sheet->workbook->GetWorkbook()->SetDirty();
        // A folder where the file was: the write fails (whoever runs it).
        const std::string aside = screen.path() + ".aside";
        fs::rename(screen.path(), aside);
        fs::create_directory(screen.path());
        EXPECT_FALSE(editor.saveWorksheet());
        fs::remove(screen.path());
        fs::rename(aside, screen.path());
        ASSERT_TRUE(editor.presentedAlert());
        EXPECT_EQ(editor.presentedAlert()->title(), "Save Failed");
        EXPECT_EQ(editor.presentedAlert()->message(), "The workbook could not be saved.");
        screen.harness().tapAlertButton(0);
        screen.harness().advance(0.1);
        EXPECT_EQ(screen.ended, -1);
        EXPECT_TRUE(editor.IsDirty());
        EXPECT_EQ(String::Create(editor.gridController()->GetCellValue(1, 1)->Str())->UTF8(), "6");
        // With the folder back, it saves and closes.
        EXPECT_TRUE(editor.saveWorksheet());
        screen.harness().advance(0.5);
        EXPECT_EQ(screen.ended, E::kEndedClosed);
        EXPECT_FALSE(editor.sheet->isLoaded());
    }
}

// The tints: a colour with NaN components is made usable, never passed on.
TEST_P(SheetToolbarTest, TintsTakeUnusableColours)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    SheetScreen screen(GetParam(), kBook);
    const GraphicsColor bad { std::nan(""), 0.5, INFINITY, 2 };
    screen.editor().setToolbarTintColor(bad);
    screen.editor().setToolbarButtonsTintColor(bad);
    if (pad()) {
        for (const Ref<UIBarButtonItem>& item : screen.editor().slidingFormatBar()->items())
            if (auto* control = dynamic_cast<UISegmentedControl*>(item->customView.get())) {
                EXPECT_EQ(control->tintColor().red, 0);
                EXPECT_EQ(control->tintColor().green, 0.5);
                EXPECT_EQ(control->tintColor().blue, 0);
                EXPECT_EQ(control->tintColor().alpha, 1);
            }
    } else {
        for (const Ref<UIBarButtonItem>& item : screen.bar().items()) {
            ASSERT_TRUE(item->tintColor);
            EXPECT_TRUE(std::isfinite(item->tintColor->red));
        }
    }
    // A rotation while a sub-menu is open: the sub-menu goes, the bar is
    // built again with items of its own.
    if (!pad()) {
        // Held, so the new item cannot reuse its address.
        Ref<MenuItem> before = screen.item(E::kCellsMenuTag);
        screen.bar().showSubMenuForItem(*before);
        screen.harness().advance(0.5);
        ASSERT_TRUE(screen.bar().openPopup());
        screen.editor().didRotateFromInterfaceOrientation();
        screen.harness().advance(0.5);
        EXPECT_FALSE(screen.bar().openPopup());
        EXPECT_NE(&screen.item(E::kCellsMenuTag), before.get());
    } else {
        screen.editor().didRotateFromInterfaceOrientation();
        screen.harness().advance(0.1);
    }
}

// The bars as drawn (KELMO_UPDATE_GOLDEN=1 writes the pictures): the
// editable bar (on the phone with the Cells menu open), the view-only bar.
TEST_P(SheetToolbarTest, GoldenBars)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    const std::string idiom = pad() ? "pad" : "phone";
    auto expectGolden = [](UITestHarness& harness, const std::string& stem) {
        const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "SheetEditor" / "golden";
        const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-sheeteditor";
        fs::create_directories(out);
        RefPtr<GraphicsContext> image = harness.render(1);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->WritePNG((out / (stem + ".png")).string()));
        if (std::getenv("KELMO_UPDATE_GOLDEN")) {
            ASSERT_TRUE(image->WritePNG((golden / (stem + ".png")).string()));
            return;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / (stem + ".png"));
        ASSERT_GT(expected.width, 0) << "no golden " << stem << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "-diff.png"));
        EXPECT_EQ(counts.asCoverage, 0) << "see " << (out / (stem + ".png"));
    };
    {
        SheetScreen screen(GetParam(), kBook);
        if (!pad()) {
            MenuItem& cells = screen.item(E::kCellsMenuTag);
            screen.bar().showSubMenuForItem(cells);
            screen.harness().advance(0.5);
            ASSERT_TRUE(screen.bar().openPopup());
        }
        expectGolden(screen.harness(), "bars-editable-" + idiom);
        // A tap on the grid closes the sub-menu.
        if (!pad()) {
            screen.editor().tapped();
            screen.harness().advance(0.5);
            EXPECT_FALSE(screen.bar().openPopup());
        }
    }
    {
        Options options;
        options.viewOnly = true;
        SheetScreen screen(GetParam(), kBook, options);
        expectGolden(screen.harness(), "bars-view-only-" + idiom);
    }
}

INSTANTIATE_TEST_SUITE_P(Idioms, SheetToolbarTest,
    ::testing::Values(UIScreenProfile::Tablet(), UIScreenProfile::Phone()),
    [](const ::testing::TestParamInfo<UIScreenProfile>& info) {
        return info.param.idiom == UIUserInterfaceIdiom::kPad ? std::string("Pad") : std::string("Phone");
    });

} // namespace

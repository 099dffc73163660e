// The choosers driven against a real document's page view: a word of a
// corpus DOCX is selected, a colour picked on the quick palette or on the
// further-colours grid (the slider moved, a cell tapped, the chooser left),
// a family and size on the font picker, a size stepped on the stepper; the
// page view applies it as one undoable edit, the document is saved, and
// python-docx reads exactly that word's colour, highlight, font and size
// back, the other runs unchanged. The grid's expected values come from
// colorsys with the row table, not from our code.

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/UI/Choosers/QuickColorView.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/Classes/iPhone/NumberUpDownView.h"
#include "CorpusSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// The path is relative to test::CorpusRoot(). The font test also hands this same file to its
// checker script, as the untouched document to compare with.
constexpr const char* kCorpusFile = "generated/gen-docx-pydocx-sections.docx";
// open() marks five positions for this word and compares the selected text with it, so a word of
// another length needs the `at + 5` and the searched phrase in open() changed too.
constexpr char16_t kWord[] = u"Right";

// The three tests of this file share this folder and nothing in it is deleted first. Their output
// names are fixed and start differently, so a rerun overwrites its own files and the tests don't
// overwrite each other's.
std::filesystem::path ChooserOut()
{
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-choosers" / "documents";
    std::filesystem::create_directories(out);
    return out;
}

// A corpus document in a page view with the word selected.
struct WordSession {
    // The harness is declared first so that it is destroyed last: the page view is a child of its
    // window and drops its reference before the window goes.
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;

    // Reads the corpus file afresh, builds the page view in the harness window and selects the
    // word. It returns false at the first step that fails, so callers wrap it in ASSERT_TRUE and
    // use document and view only after that.
    bool open()
    {
        RefPtr<Data> bytes = FileManager::ReadFileData((test::CorpusRoot() / kCorpusFile).string(), uint64_t(1) << 26);
        if (!bytes)
            return false;
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
        document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
        if (!document || !document->GetDocumentContent())
            return false;
        view
            = DocumentScreens::pageView(*document, { .frame = harness.window().bounds(), .parent = &harness.window() });
        DocumentInfo& info = *view->documentInfo();
        const int32_t length = static_cast<int32_t>(document->GetGlyphLength());
        // The text is copied into a string of its own, because the String it is viewed through is
        // a temporary that need not outlive this statement.
        const std::u16string all(
            info.textFromSelection(*DocumentRange::Create(document->GetDocumentContent(), 0, length))->View());
        // The search is for the longer phrase, so a "Right" standing elsewhere in the document is
        // not taken by mistake. The offset found is still that of the word, which begins the
        // phrase.
        const size_t at = all.find(u"Right aligned.");
        if (at == std::u16string::npos)
            return false;
        // The offset in the text is used as a document position, with the end excluded: a phrase
        // found at 120 would select 120 to 125.
        Ref<DocumentRange> word = DocumentRange::Create(
            document->GetDocumentContent(), static_cast<int32_t>(at), static_cast<int32_t>(at + 5));
        info.SetSelectionRange(*word);
        // Reading the range back proves that text offsets and document positions agree. If a
        // position before the word gave no character or several, the selection would be shifted
        // and the session would be refused.
        return info.textFromSelection(*word)->View() == kWord;
    }

    // Writes the document as it stands now, with the edits made so far. False means that the
    // writer gave no data, or that the stream could not be opened or written: a stream that failed
    // to open ignores the write and still tests false.
    bool save(const std::filesystem::path& path)
    {
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
        RefPtr<Data> bytes = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), ui.get());
        if (!bytes)
            return false;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->Bytes()), static_cast<std::streamsize>(bytes->Length()));
        return static_cast<bool>(out);
    }
};

// The editor's side of the palette's calling order: a colour is applied, a
// "More colors" opens the further-colours screen.
struct PaletteEditor : Object, QuickColorViewDelegate {
    // A borrowed pointer to the session's view. The tests declare the session before the editor,
    // so the editor goes first.
    CoreTextScrollView* view = nullptr;
    bool highlight = false;
    bool opened = false;
    bool cancelled = false;
    // Both ways of picking end here, the palette's tap through picked and the further-colours
    // screen through exited. The highlight flag alone decides which property of the selected word
    // changes.
    void apply(uint32_t colour)
    {
        if (highlight)
            view->setTextBackgroundColor(colour);
        else
            view->setTextColor(colour);
    }
    // The target arrives as a plain Object and is cast without a check, so this action may only be
    // set together with a PaletteEditor as the target.
    static void picked(Object* target, QuickColorView& sender)
    {
        auto* self = static_cast<PaletteEditor*>(target);
        // moreColors is asked first because the palette keeps its previous colour when that button
        // is tapped. Applying sender.color() then would put a colour on the word that nobody
        // picked.
        if (sender.moreColors())
            self->opened = true;
        else
            self->apply(sender.color());
    }
    static void exited(Object* target, ColorChooserViewController& sender)
    {
        static_cast<PaletteEditor*>(target)->apply(sender.color());
    }
    void colorSelectionCancelled() override { cancelled = true; }
};

// One row of picks.txt: the saved file, the kind of edit and the expected colour. Hue, row and
// column stay at -1 for a pick that did not come from a computed grid cell.
struct Pick {
    std::string file;
    std::string kind; // "color" or "highlight"
    uint32_t value = 0;
    int hue = -1, row = -1, column = -1; // grid picks, for colorsys
};

// Colours are held as red, green, blue and alpha from the high byte down. The shift drops alpha,
// so 0xFF0000FF becomes "FF0000". White and None both give "FFFFFF", which is why a None pick
// needs its own kind in the table.
std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", value >> 8);
    return text;
}

TEST(ChoosersOnDocuments, QuickAndGridColoursReachExactlyTheSelectedWord)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    // The same path is run at the end of the test. Checking it here skips the test before any
    // document is written.
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    std::vector<Pick> picks;
    const std::filesystem::path out = ChooserOut();

    // The sixteen quick colours, then four on the highlight.
    for (int index = 0; index < 20; ++index) {
        // Each pick gets a freshly read document, so a saved file holds one edit and no colour
        // left over from an earlier turn.
        WordSession session;
        ASSERT_TRUE(session.open());
        Ref<PaletteEditor> editor = adoptRef(new PaletteEditor());
        editor->view = session.view.get();
        editor->highlight = index >= 16;
        Ref<QuickColorView> palette = QuickColorView::initWithFrame({ 100, 100, 240, 280 });
        palette->setTarget(editor.get());
        palette->setColorSelectedAction(&PaletteEditor::picked);
        palette->setViewController(editor.get());
        session.harness.window().addSubview(palette);
        // The first sixteen turns take the cells in order. The four highlight turns step by three
        // from cell 5, which gives 5, 8, 11 and 14.
        const int cell = index < 16 ? index : (index - 16) * 3 + 5;
        // rectFromRow answers in the palette's own coordinates, so the tap adds the palette's
        // origin of 100. Cell 11, for example, is row 2, column 3.
        const GraphicsRect rect = palette->rectFromRow(cell / 4, cell % 4);
        session.harness.tap({ 100 + rect.x + rect.width / 2, 100 + rect.y + rect.height / 2 });
        // The expected value is read from the palette's colour table by cell number, not from the
        // palette after the tap, so a tap that landed on a wrong cell shows up as a wrong colour
        // in the file.
        Pick pick { "quick-" + std::to_string(index) + ".docx", editor->highlight ? "highlight" : "color",
            QuickColorView::kColors[cell] };
        ASSERT_TRUE(session.save(out / pick.file));
        picks.push_back(pick);
    }

    // Twenty grid cells across rows, hues and the slider's range, through
    // "More colors" and the further-colours screen's exit action.
    struct GridPick {
        double slider;
        int row, column;
    };
    // Most slider values are off the grid's step of 5 or at an end: 37 becomes hue 35, 118 becomes
    // 115, and 500 lies past the slider's end and stops at 320. The last entry is a cell of the
    // grey row.
    const GridPick grid[] = { { 0, 1, 0 }, { 0, 5, 0 }, { 0, 9, 7 }, { 12, 2, 3 }, { 37, 3, 1 }, { 37, 6, 6 },
        { 60, 4, 2 }, { 90, 5, 5 }, { 118, 7, 4 }, { 150, 8, 0 }, { 180, 1, 7 }, { 180, 5, 3 }, { 211, 9, 2 },
        { 240, 6, 1 }, { 270, 2, 6 }, { 299, 3, 3 }, { 320, 4, 7 }, { 320, 8, 5 }, { 500, 5, 7 }, { 0, 0, 3 } };
    for (size_t g = 0; g < std::size(grid); ++g) {
        WordSession session;
        ASSERT_TRUE(session.open());
        Ref<PaletteEditor> editor = adoptRef(new PaletteEditor());
        editor->view = session.view.get();
        Ref<QuickColorView> palette = QuickColorView::initWithFrame({ 100, 100, 240, 280 });
        palette->setTarget(editor.get());
        palette->setColorSelectedAction(&PaletteEditor::picked);
        session.harness.window().addSubview(palette);
        // The point is in the "More colors" button: in the palette's coordinates it is (40, 245),
        // and the button spans 18 to 138 across and 227 to 262 down.
        session.harness.tap({ 100 + 40, 100 + 280 - 18 - 17 });
        ASSERT_TRUE(editor->opened);
        // The chooser's screen is about to cover the same part of the window, so the palette is
        // taken away before the next tap.
        palette->removeFromSuperview();

        Ref<ColorChooserViewController> chooser = ColorChooserViewController::object();
        // The screen starts from the word's present colour, which is what it would report on
        // leaving if the tap below picked nothing.
        chooser->setColor(session.view->textColorFromInsertionPoint());
        chooser->setExitPageTarget(editor.get());
        chooser->setExitPageAction(&PaletteEditor::exited);
        UIView* screen = chooser->view();
        screen->setFrame({ 0, 0, 320, 380 });
        session.harness.window().addSubview(*screen);
        chooser->alphaSlider()->setValue(grid[g].slider);
        // Setting the slider's value is not enough here: alphaChanged is what carries it over to
        // the grid's hue, and the cell colours depend on that hue. It therefore has to run before
        // the tap.
        chooser->alphaChanged();
        ColorPickerView* cells = chooser->colorChooserView();
        const GraphicsRect frame = cells->frame();
        // This aims at the middle of the cell in a grid of 8 columns and 10 rows. The screen lies
        // at the window's origin, so the grid's frame needs no further offset.
        const double x = frame.x + (grid[g].column + 0.5) * frame.width / 8;
        const double y = frame.y + (grid[g].row + 0.5) * frame.height / 10;
        session.harness.tap({ x, y });
        // The hue is taken from the grid and not from the slider, since the grid rounds it: the
        // script needs 35 for a slider at 37 to arrive at the same cell colour.
        const int hue = cells->getHue();
        // No navigation controller is involved, so the test makes this call itself. It fires the
        // exit action, which puts the colour on the word; saving before it would write the
        // document unchanged.
        chooser->viewWillDisappear(false);
        screen->removeFromSuperview();
        Pick pick { "grid-" + std::to_string(g) + ".docx", "color", chooser->color(), hue, grid[g].row,
            grid[g].column };
        ASSERT_TRUE(session.save(out / pick.file));
        picks.push_back(pick);
    }

    // The grid's None cell on the highlight is no highlight, and on the text
    // colour the automatic colour: the explicit colour goes.
    for (bool highlight : { true, false }) {
        WordSession session;
        ASSERT_TRUE(session.open());
        Ref<PaletteEditor> editor = adoptRef(new PaletteEditor());
        editor->view = session.view.get();
        editor->highlight = highlight;
        // An explicit yellow is applied first so that there is something to remove. Without it an
        // untouched word would pass for one whose colour was cleared.
        editor->apply(0xFFFF00FF);
        Ref<ColorChooserViewController> chooser = ColorChooserViewController::object();
        chooser->setExitPageTarget(editor.get());
        chooser->setExitPageAction(&PaletteEditor::exited);
        UIView* screen = chooser->view();
        screen->setFrame({ 0, 0, 320, 380 });
        session.harness.window().addSubview(*screen);
        const GraphicsRect frame = chooser->colorChooserView()->frame();
        // Five points in from the grid's corner lies in row 0, column 0, the None cell.
        session.harness.tap({ frame.x + 5, frame.y + 5 });
        EXPECT_EQ(chooser->color(), kNoneColor);
        chooser->viewWillDisappear(false);
        Pick pick { highlight ? "highlight-none.docx" : "color-none.docx", "none", kNoneColor };
        ASSERT_TRUE(session.save(out / pick.file));
        picks.push_back(pick);
    }

    // One reader over every file: the word's run has the colour, no other
    // run has any; grid values recomputed with colorsys.
    std::string table;
    // Six fields separated by single spaces, none of which contains a space. The quick pick of
    // cell 4 reads "quick-4.docx color 7F7F7F -1 -1 -1".
    for (const Pick& p : picks)
        table += p.file + " " + p.kind + " " + Hex(p.value) + " " + std::to_string(p.hue) + " " + std::to_string(p.row)
            + " " + std::to_string(p.column) + "\n";
    // The stream is a temporary that closes at the end of this statement, so the table is complete
    // on disk before the script starts.
    std::ofstream(out / "picks.txt") << table;
    const std::filesystem::path script
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "check_chooser_colours.py";
    // Standard error is joined to standard output so that a Python traceback ends up in the
    // failure message as well.
    const std::string command = "/usr/bin/python3 " + script.string() + " " + out.string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string printed;
    char buffer[512];
    // The output is read to its end before pclose, so the script cannot stall on a full pipe. A
    // line longer than the buffer arrives in pieces, which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code itself, hence the two macros. Exit code 77
    // turns into a skip with the script's message; whatever else is not 0 fails below with the
    // whole output.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
}

// The editor's side of the font choosers: the picker read on its Done, the
// stepper's delegate, the list's exit action.
struct FontEditor : Object, NumberUpDownViewDelegate {
    CoreTextScrollView* view = nullptr;
    // The size is read from the stepper inside the callback, so the stepper must already hold the
    // new number when it calls: the fifth tap from 10 has to hand over 15.
    void increasedTappedOnNumberUpDownView(NumberUpDownView& stepper) override { view->setFontSize(stepper.number()); }
    void decreasedTappedOnNumberUpDownView(NumberUpDownView& stepper) override { view->setFontSize(stepper.number()); }
    // The chooser's value is the number stored with the chosen row, which the test fills from
    // FontIndexOfDisplayName; setFontIndex takes that same numbering.
    static void listed(Object* target, GenericChooserViewController& chooser)
    {
        static_cast<FontEditor*>(target)->view->setFontIndex(chooser.value());
    }
};

// ASCII units are copied and each other UTF-16 unit becomes one '?', so a character made of a
// surrogate pair gives two. The result only labels a family in fonts.txt.
std::string Utf8(const String& text)
{
    std::string out;
    for (char16_t unit : text.View())
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return out;
}

TEST(ChoosersOnDocuments, FamiliesAndSizesFromThePickerTheListAndTheStepper)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    const std::filesystem::path out = ChooserOut();
    const std::vector<Ref<String>>& families = GetStandardFontArray();
    // With fewer than ten families the indices computed below would repeat, and with none the
    // subtraction of 1 would wrap round, as the size is unsigned.
    ASSERT_GE(families.size(), 10u);
    std::string table;
    // Ten families across the list, each with one of the sizes.
    const int sizes[] = { 8, 13, 72 };
    for (size_t f = 0; f < 10; ++f) {
        // The ten picks are spread evenly and always include the first and the last family. With
        // 28 families the indices are 0, 3, 6 and so on up to 27.
        const String& family = *families[f * (families.size() - 1) / 9];
        // Each family is set twice in separate documents, once through the picker's wheel and once
        // through the sectioned list.
        for (bool fromList : { false, true }) {
            WordSession session;
            ASSERT_TRUE(session.open());
            Ref<FontEditor> editor = adoptRef(new FontEditor());
            editor->view = session.view.get();
            const std::string name = std::string(fromList ? "list-" : "wheel-") + std::to_string(f) + ".docx";
            // The list sets a family only, so its rows keep the size 0 in the table.
            int size = 0;
            if (fromList) {
                Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
                chooser->setValue(-1);
                chooser->setExitPageTarget(editor.get());
                chooser->setExitPageAction(&FontEditor::listed);
                char16_t initial = 0;
                // section starts at -1 so that the first heading makes it 0. Headings sit among
                // the selections but take no row number, and row starts again at 0 under each of
                // them.
                long section = -1, row = 0, wanted = -1, wantedSection = -1;
                // A heading is added whenever the initial changes. Arial, Arial Black and Courier,
                // for example, give the places (0, 0), (0, 1) and (1, 0). Families with the same
                // initial must stand together in the list, or their letter would be given a second
                // section.
                for (const Ref<String>& each : families) {
                    const char16_t first = each->IsEmpty() ? u'?' : each->View()[0];
                    if (first != initial) {
                        initial = first;
                        chooser->selections().push_back(
                            SelectionObject::selectionObjectWithSectionName(*String::Create(std::u16string(1, first))));
                        ++section;
                        row = 0;
                    }
                    if (each->View() == family.View()) {
                        wanted = row;
                        wantedSection = section;
                    }
                    chooser->selections().push_back(
                        SelectionObject::selectionObjectWithName(*each, FontIndexOfDisplayName(each.get())));
                    ++row;
                }
                ASSERT_TRUE(chooser->view());
                // This stays at -1 if the family was not met in the loop, and the selection below
                // would then name a row that doesn't exist.
                ASSERT_GE(wanted, 0);
                // This branch makes no viewWillDisappear call, so the selection itself has to lead
                // to the exit action. Otherwise the font never reaches the word and the saved file
                // shows it.
                chooser->didSelectRowAtIndexPath(*chooser->myTableView(), { wantedSection, wanted });
            } else {
                Ref<FontPicker> picker = FontPicker::pickerWithParent(session.harness.window());
                picker->setSelectedFontName(family);
                // The sizes go round with the family's number: 8 for family 0, 13 for 1, 72 for 2,
                // then 8 again.
                picker->setSelectedFontSize(sizes[f % 3]);
                // 17 is no row and an unknown family no name: the wheel stays.
                picker->setSelectedFontSize(17);
                picker->setSelectedFontName(*String::Create(u"No Such Family"));
                // The name may be null, so this is settled before the pointer is used below.
                ASSERT_TRUE(picker->selectedFontName());
                EXPECT_EQ(picker->selectedFontName()->View(), family.View());
                size = picker->selectedFontSize();
                EXPECT_EQ(size, sizes[f % 3]);
                // What goes to the view is what the picker reports, not the test's own family and
                // size, so the file checks the picker's answer too.
                session.view->setFontFace(picker->selectedFontName());
                session.view->setFontSize(size);
            }
            ASSERT_TRUE(session.save(out / name));
            // Tabs separate the fields because family names may contain spaces.
            table += name + "\t" + Utf8(family) + "\t" + std::to_string(size) + "\n";
        }
    }
    // Five taps of the stepper's upper half from 10.
    {
        WordSession session;
        ASSERT_TRUE(session.open());
        Ref<FontEditor> editor = adoptRef(new FontEditor());
        editor->view = session.view.get();
        // The word is given the stepper's starting number, so document and stepper begin at the
        // same size.
        session.view->setFontSize(10);
        Ref<NumberUpDownView> stepper = NumberUpDownView::initAtPoint({ 600, 100 });
        stepper->setMin(1);
        stepper->setMax(72);
        stepper->setNumber(10);
        stepper->setDelegate(editor.get());
        session.harness.window().addSubview(stepper);
        // The stepper begins at (600, 100), so the tap is 10 points below its top edge. The number
        // goes 11, 12, 13, 14, 15, and each step reaches the word through the delegate.
        for (int i = 0; i < 5; ++i)
            session.harness.tap({ 640, 110 });
        EXPECT_EQ(stepper->number(), 15);
        ASSERT_TRUE(session.save(out / "stepper.docx"));
        table += "stepper.docx\t-\t15\n";
    }
    // A 17 and an unknown family change nothing at all.
    {
        WordSession session;
        ASSERT_TRUE(session.open());
        // This picker is never applied to the view. Refused values must neither alter its own
        // selection nor touch the document it stands over.
        Ref<FontPicker> picker = FontPicker::pickerWithParent(session.harness.window());
        picker->setFontNames({ String::Create(u"Liberation Serif") });
        picker->setSelectedFontSize(17);
        picker->setSelectedFontName(*String::Create(u"No Such Family"));
        EXPECT_EQ(picker->selectedFontSize(), 6);
        ASSERT_TRUE(session.save(out / "unchanged.docx"));
        table += "unchanged.docx\t-\t0\n";
    }
    std::ofstream(out / "fonts.txt") << table;
    const std::filesystem::path script
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "check_chooser_fonts.py";
    // The corpus file goes along as a second argument, so the script has the untouched document at
    // hand next to the saved ones.
    const std::string command = "/usr/bin/python3 " + script.string() + " " + out.string() + " "
        + (test::CorpusRoot() / kCorpusFile).string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string printed;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    const int status = ::pclose(pipe);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
}

// A picked colour, by the palette's tap or through "More colors" and the
// further-colours grid, handed to apply.
struct ColourApplier : Object, QuickColorViewDelegate {
    // It must be set before a pick arrives, since calling an empty std::function throws. The
    // function captures locals of the test by reference, so it may only run while those exist.
    std::function<void(uint32_t)> apply;
    bool opened = false;
    static void picked(Object* target, QuickColorView& sender)
    {
        auto* self = static_cast<ColourApplier*>(target);
        if (sender.moreColors())
            self->opened = true;
        else
            self->apply(sender.color());
    }
    static void exited(Object* target, ColorChooserViewController& sender)
    {
        static_cast<ColourApplier*>(target)->apply(sender.color());
    }
    void colorSelectionCancelled() override { }
};

// Shows the palette, taps one cell and takes the palette away again. The colour reaches
// applier.apply during the tap, so it has been handed on when this returns. Index 6 is row 1,
// column 2.
void TapQuickColour(UITestHarness& harness, ColourApplier& applier, int index)
{
    Ref<QuickColorView> palette = QuickColorView::initWithFrame({ 100, 100, 240, 280 });
    palette->setTarget(&applier);
    palette->setColorSelectedAction(&ColourApplier::picked);
    palette->setViewController(&applier);
    harness.window().addSubview(palette);
    const GraphicsRect rect = palette->rectFromRow(index / 4, index % 4);
    harness.tap({ 100 + rect.x + rect.width / 2, 100 + rect.y + rect.height / 2 });
    palette->removeFromSuperview();
}

// The grid's first-column hue after the slider moved.
int PickGridColour(UITestHarness& harness, ColourApplier& applier, double slider, int row, int column)
{
    Ref<ColorChooserViewController> chooser = ColorChooserViewController::object();
    chooser->setExitPageTarget(&applier);
    chooser->setExitPageAction(&ColourApplier::exited);
    UIView* screen = chooser->view();
    screen->setFrame({ 0, 0, 320, 380 });
    harness.window().addSubview(*screen);
    chooser->alphaSlider()->setValue(slider);
    // As in the document test, the hue follows the slider only through this call, so it comes
    // before the tap and before getHue.
    chooser->alphaChanged();
    ColorPickerView* cells = chooser->colorChooserView();
    const GraphicsRect frame = cells->frame();
    harness.tap({ frame.x + (column + 0.5) * frame.width / 8, frame.y + (row + 0.5) * frame.height / 10 });
    const int hue = cells->getHue();
    // The colour is delivered here through the exit action and not by the tap: apply has not run
    // until this line.
    chooser->viewWillDisappear(false);
    screen->removeFromSuperview();
    return hue;
}

TEST(ChoosersOnDocuments, QuickAndGridColoursReachExactlyFourCellsOfAWorkbook)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    if (!std::filesystem::exists("/usr/bin/python3"))
        GTEST_SKIP() << "no /usr/bin/python3";
    const std::filesystem::path source = test::CorpusRoot() / "generated" / "gen-xlsx-openpyxl.xlsx";
    // The file is read once, but the workbook is built from these bytes anew on every turn, so no
    // cell keeps a colour from the turn before.
    RefPtr<Data> bytes = FileManager::ReadFileData(source.string(), uint64_t(1) << 26);
    ASSERT_TRUE(bytes);
    const std::filesystem::path out = ChooserOut();
    std::string table;
    struct GridPick {
        double slider;
        int row, column;
    };
    // The slider's end is included: at 320 the last column adds 7 steps of 5 and shows hue 355.
    // The 37 becomes hue 35 as before.
    const GridPick grid[] = { { 0, 5, 0 }, { 37, 3, 1 }, { 180, 8, 4 }, { 320, 1, 7 } };
    // Turns 0 to 15 use the palette and 16 to 19 the four grid picks, which are found at index -
    // 16.
    for (int index = 0; index < 16 + static_cast<int>(std::size(grid)); ++index) {
        UITestHarness harness { UIScreenProfile::Tablet() };
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
        RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), error.get(), ui.get());
        ASSERT_TRUE(workbook);
        Worksheet* sheet = workbook->FindWorksheetByIndex(0);
        ASSERT_TRUE(sheet);
        SheetScreen screen = DocumentScreens::sheetView(workbook.get(), 0, harness.window().bounds());
        harness.window().addSubview(*screen.grid);
        Ref<ColourApplier> applier = adoptRef(new ColourApplier());
        uint32_t picked = 0;
        // B2:C3, as the worksheet's own formatting operation colours it.
        applier->apply = [&](uint32_t colour) {
            // The colour is kept as it was delivered, for the table. Should no pick arrive it
            // stays 0 and no cell is coloured.
            picked = colour;
            // Rows and columns count from 0, so 1,1 to 2,2 are the four cells B2, C2, B3 and C3.
            sheet->SetRegionTextColor_(WorksheetRegion(1, 1, 2, 2, 1), colour);
        };
        int hue = -1, row = -1, column = -1;
        if (index < 16) {
            TapQuickColour(harness, *applier, index);
        } else {
            const GridPick& g = grid[index - 16];
            hue = PickGridColour(harness, *applier, g.slider, g.row, g.column);
            row = g.row;
            column = g.column;
        }
        RefPtr<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(*workbook, ui.get());
        ASSERT_TRUE(saved);
        const std::string name = "sheet-" + std::to_string(index) + ".xlsx";
        std::ofstream file(out / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(saved->Bytes()), static_cast<std::streamsize>(saved->Length()));
        file.close();
        // Five fields here, as there is no kind: the file, the colour without alpha, then hue, row
        // and column, which are -1 for a quick colour.
        table += name + " " + Hex(picked) + " " + std::to_string(hue) + " " + std::to_string(row) + " "
            + std::to_string(column) + "\n";
    }
    std::ofstream(out / "sheets.txt") << table;
    const std::filesystem::path script
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "check_chooser_cells.py";
    // The source workbook is passed too, so that the saved workbooks can be held against it.
    const std::string command
        = "/usr/bin/python3 " + script.string() + " " + out.string() + " " + source.string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string printed;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    const int status = ::pclose(pipe);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
}

} // namespace
} // namespace kelmo

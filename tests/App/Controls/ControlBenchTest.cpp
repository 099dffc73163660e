// The control bench headless over a corpus document's page view (its
// title "Sections test" as the file gives it): the
// alert's typed text and OK, and the cell's typed text and Return, become
// the title the saved package holds, Control+Z's undo takes it back; the
// busy overlay shows while a real load runs off the loop, whose turns
// keep coming; an unknown panel, an object out of range and a read-only
// document are refused.

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "App/Classes/UI/Choosers/SegmentsNavigationController.h"
#include "App/Classes/UI/Choosers/QuickColorView.h"
#include "App/Classes/iPhone/ColorChooserViewController.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "CorpusSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace kelmo {
namespace {

// Path under the corpus root. The tests that look for an untouched title rely on this file holding
// "Sections test", and those that colour or style text select positions 0 to 7 in its content.
constexpr const char* kSections = "generated/gen-docx-pydocx-sections.docx";

// Gives null when the file can't be read, so callers check the result before using it. The
// reader's error object is dropped here: a failed read shows only as null.
RefPtr<Document1> ReadCorpus(const char* path)
{
    RefPtr<Data> bytes = FileManager::ReadFileData((test::CorpusRoot() / path).string(), uint64_t(1) << 26);
    if (!bytes)
        return nullptr;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    return DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
}

// Takes the title through a full round trip: the document is written to DOCX bytes in memory, read
// back as a second document, and the title asked of that copy. A change that lives only in the
// open document and is not written out therefore fails the comparison.
std::string SavedTitle(Document1& document)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Data> bytes = DOCXReaderWriter::DocumentToDOCXData(&document, error.get(), ui.get());
    // Each half of the round trip has its own bracketed answer, so a failed EXPECT_EQ prints
    // whether writing or reading broke.
    if (!bytes)
        return "(not saved)";
    RefPtr<Document1> again = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
    if (!again)
        return "(not read)";
    PanelHost host(*again, nullptr, true);
    return host.title();
}

// Holds what a bench points at. Setup takes raw pointers to the window, document and view, so the
// session has to outlive the bench; the tests declare the bench after it, which destroys the bench
// first. Within the session the harness is the first member and goes last, after the view and
// document.
struct BenchSession {
    UITestHarness harness;
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;
    std::vector<std::string> said;

    explicit BenchSession(const UIScreenProfile& profile) : harness(profile) { }

    // Reads the corpus document, lays its page view over the window and starts the named panel.
    // With object left at -1 the quick colours act on the text selection, with 0 on the first
    // drawing object. Null comes back either for an unreadable document, which leaves error
    // untouched, or for a refused setup.
    std::unique_ptr<ControlBench> open(
        const std::string& panel, bool readOnly = false, int64_t object = -1, std::string* error = nullptr)
    {
        document = ReadCorpus(kSections);
        if (!document)
            return nullptr;
        view
            = DocumentScreens::pageView(*document, { .frame = harness.window().bounds(), .parent = &harness.window() });
        ControlBench::Setup setup;
        setup.panel = panel;
        // The window's width alone picks the idiom: above 500 it is the pad, at 500 or below the
        // phone.
        setup.idiom = harness.window().bounds().width > 500 ? ControlBench::Idiom::kPad : ControlBench::Idiom::kPhone;
        setup.window = &harness.window();
        setup.document = document.get();
        setup.view = view.get();
        setup.readOnly = readOnly;
        setup.object = object;
        // The callback captures this, so the session must not be moved or copied from while its
        // bench is alive.
        setup.said = [this](const std::string& line) { said.push_back(line); };
        std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), error);
        // Begun here so that callers find the panel ready on return: the alert test counts its
        // alert without advancing the harness first. A refused setup has no bench to begin.
        if (bench)
            bench->begin();
        return bench;
    }
};

// One pass of a test. The name labels failures through SCOPED_TRACE and is also compared with
// "pad" in the cell test, so renaming it changes which branch runs there. The function pointer
// makes a fresh profile for each session.
struct ProfileCase {
    const char* name;
    UIScreenProfile (*make)();
};
const ProfileCase kProfiles[] = { { "pad", &UIScreenProfile::Tablet }, { "phone", &UIScreenProfile::Phone } };

// Checks the title in three places in turn: the live document through the host, the saved package,
// and the lines said.
TEST(ControlBench, AlertTextBecomesTheSavedTitleAndUndoTakesItBack)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const ProfileCase& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        BenchSession session(profile.make());
        std::unique_ptr<ControlBench> bench = session.open("alert");
        ASSERT_TRUE(bench);
        // Exactly one alert must be up, since the typing below addresses it by index 0.
        ASSERT_EQ(session.harness.alerts().size(), 1u);
        ASSERT_TRUE(session.harness.typeIntoAlertField(0, "Q3 report"));
        ASSERT_TRUE(session.harness.tapAlertButton("OK"));
        EXPECT_EQ(bench->host().title(), "Q3 report");
        EXPECT_EQ(SavedTitle(*session.document), "Q3 report");
        // Comparing the whole vector also proves that OK reports once: a second line would fail as
        // surely as a wrong one.
        EXPECT_EQ(session.said, std::vector<std::string> { "title Q3 report" });
        EXPECT_TRUE(bench->host().undo());
        EXPECT_EQ(SavedTitle(*session.document), "Sections test");
    }
}

// The cell holds typed text back until Return, so the title is read both before and after that
// key.
TEST(ControlBench, CellTextOnReturnBecomesTheTitle)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const ProfileCase& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        BenchSession session(profile.make());
        std::unique_ptr<ControlBench> bench = session.open("cells");
        ASSERT_TRUE(bench && bench->cell() && bench->pane());
        // The pane is 320 x 480 on the pad, the whole window on the phone.
        const GraphicsRect pane = bench->pane()->bounds();
        // On the pad the pane sits in a popover with a fixed size; on the phone only the width is
        // compared with the window's.
        if (std::string(profile.name) == "pad") {
            EXPECT_EQ(pane.width, 320);
            EXPECT_EQ(pane.height, 480);
            ASSERT_TRUE(bench->popover());
            EXPECT_TRUE(bench->popover()->isPopoverVisible());
        } else {
            EXPECT_EQ(pane.width, session.harness.window().bounds().width);
        }
        LabelTextViewCell& cell = *bench->cell();
        // The pane laid out before the tap.
        session.harness.advance(0.1);
        // The tap gives the field the focus that the typed text and keys below need, hence the
        // first responder check straight after it.
        session.harness.tap(session.harness.pointInView(cell.textField(), { 20, 15 }));
        ASSERT_TRUE(cell.textField().isFirstResponder());
        // The two escaped bytes are one accented letter in UTF-8. The escape ends at the following
        // l because that is no hex digit; a letter from a to f there would be read as part of it.
        // BackSpace then removes the final o, leaving h, the accented letter and ll.
        session.harness.typeText("h\xC3\xA9llo");
        session.harness.pressKey("BackSpace");
        // Still the old title after typing and BackSpace: keys alone commit nothing.
        EXPECT_EQ(bench->host().title(), "Sections test");
        session.harness.pressKey("Return");
        EXPECT_EQ(bench->host().title(), "h\xC3\xA9ll");
        EXPECT_EQ(SavedTitle(*session.document), "h\xC3\xA9ll");
        EXPECT_EQ(session.said, std::vector<std::string> { "title h\xC3\xA9ll" });
    }
}

// The same palette has two targets. The loop runs it with no object, where a tap colours the
// selected text; the part after the loop binds object 0, where a tap sets that object's fill.
TEST(ControlBench, QuickColoursColourTheSelectionOrFillTheBoundObject)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const ProfileCase& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        BenchSession session(profile.make());
        std::unique_ptr<ControlBench> bench = session.open("quick-colours");
        ASSERT_TRUE(bench && bench->pane());
        auto* palette = dynamic_cast<QuickColorView*>(bench->pane());
        ASSERT_TRUE(palette);
        DocumentInfo& info = *session.view->documentInfo();
        info.SetSelectionRange(*DocumentRange::Create(session.document->GetDocumentContent(), 0, 7));
        // Counted after the selection is set, so the difference checked below belongs to the tap
        // alone.
        const uint32_t before = session.document->GetUndoManager()->GetUndoActionCount();
        session.harness.advance(0.1);
        // Row 1, column 1 of the palette: red.
        const GraphicsRect cell = palette->rectFromRow(1, 1);
        // rectFromRow answers in the palette's own coordinates; pointInView turns the cell's
        // centre into the point that the harness taps.
        session.harness.tap(
            session.harness.pointInView(*palette, { cell.x + cell.width / 2, cell.y + cell.height / 2 }));
        // Colours are written as eight hex digits with alpha last: FF0000FF is red FF, green 00,
        // blue 00, alpha FF. The style's 32-bit value below uses the same order.
        ASSERT_EQ(session.said, std::vector<std::string> { "colour FF0000FF" });
        EXPECT_EQ(session.document->GetUndoManager()->GetUndoActionCount(), before + 1);
        // Position 1 lies inside the selected range 0 to 7, so its character style must carry the
        // new colour.
        Ref<DocumentPosition> probe = DocumentPosition::Create(session.document->GetDocumentContent(), 1);
        uint32_t colour = 0;
        ASSERT_TRUE(probe->GetCharacterStyle() && probe->GetCharacterStyle()->GetTextColor(&colour));
        EXPECT_EQ(colour, 0xFF0000FFu);
    }
    // Built by hand because the session's open reads only the sections document, while this part
    // needs one with a drawing object to bind. Document and view still go into the session, so
    // they outlive the bench as in the loop.
    BenchSession session(UIScreenProfile::Tablet());
    session.document = ReadCorpus("poi/document/60316.docx");
    ASSERT_TRUE(session.document);
    session.view = DocumentScreens::pageView(
        *session.document, { .frame = session.harness.window().bounds(), .parent = &session.harness.window() });
    ControlBench::Setup setup;
    setup.panel = "quick-colours";
    setup.window = &session.harness.window();
    setup.document = session.document.get();
    setup.view = session.view.get();
    setup.object = 0;
    setup.said = [&session](const std::string& line) { session.said.push_back(line); };
    std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), nullptr);
    ASSERT_TRUE(bench);
    bench->begin();
    session.harness.advance(0.1);
    auto* palette = dynamic_cast<QuickColorView*>(bench->pane());
    ASSERT_TRUE(palette);
    const GraphicsRect cell = palette->rectFromRow(1, 3);
    session.harness.tap(session.harness.pointInView(*palette, { cell.x + cell.width / 2, cell.y + cell.height / 2 }));
    // The word is "fill" here, not "colour", which shows that the object was the target. 0000FFFF
    // is opaque blue, alpha again last.
    ASSERT_EQ(session.said, std::vector<std::string> { "fill 0000FFFF" });
    EXPECT_EQ(bench->host().boundObject()->GetFillColor_(), 0x0000FFFFu);
}

// Family and size are picked first and applied together by Done, so a single undo step has to
// cover both.
TEST(ControlBench, FontsDoneGivesTheSelectionFamilyAndSizeInOneStep)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const ProfileCase& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        BenchSession session(profile.make());
        std::unique_ptr<ControlBench> bench = session.open("fonts");
        ASSERT_TRUE(bench && bench->fontPicker());
        DocumentInfo& info = *session.view->documentInfo();
        info.SetSelectionRange(*DocumentRange::Create(session.document->GetDocumentContent(), 0, 7));
        FontPicker& picker = *bench->fontPicker();
        // back() below needs at least one name. Taking the family from the picker's own list keeps
        // the test free of any particular installed font.
        ASSERT_FALSE(picker.fontNames().empty());
        const Ref<String> family = picker.fontNames().back();
        picker.setSelectedFontName(*family);
        picker.setSelectedFontSize(24);
        const uint32_t before = session.document->GetUndoManager()->GetUndoActionCount();
        session.harness.advance(0.1);
        // Done is found by its tag rather than by its place in the pane; null means that the pane
        // carries no such view.
        UIView* done = bench->pane()->viewWithTag(ControlBench::kDoneTag);
        ASSERT_TRUE(done);
        session.harness.tap(session.harness.pointInView(*done, { 40, 18 }));
        ASSERT_EQ(session.said, std::vector<std::string> { "font " + family->UTF8() + " 24" });
        // One step more, not two: family and size must not be recorded separately.
        EXPECT_EQ(session.document->GetUndoManager()->GetUndoActionCount(), before + 1);
        Ref<DocumentPosition> probe = DocumentPosition::Create(session.document->GetDocumentContent(), 1);
        double points = 0;
        ASSERT_TRUE(probe->GetCharacterStyle() && probe->GetCharacterStyle()->GetFontSize(&points, true));
        EXPECT_EQ(points, 24);
    }
}

// A tap in the grid only picks; the colour is reported and applied when the grid goes away, by
// dismissing the popover on the pad or by Done on the phone.
TEST(ControlBench, ColourGridReportsItsColourOnLeaving)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const ProfileCase& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        BenchSession session(profile.make());
        std::unique_ptr<ControlBench> bench = session.open("colours");
        ASSERT_TRUE(bench && bench->pane());
        DocumentInfo& info = *session.view->documentInfo();
        info.SetSelectionRange(*DocumentRange::Create(session.document->GetDocumentContent(), 0, 7));
        session.harness.advance(0.5);
        // With no popover the cast is given null and yields null, which leads into the search
        // below.
        auto* chooser = dynamic_cast<ColorChooserViewController*>(
            bench->popover() ? &bench->popover()->contentViewController() : nullptr);
        ColorPickerView* cells = chooser ? chooser->colorChooserView() : nullptr;
        // The phone's page holds the grid's view.
        if (!cells) {
            // Walks the pane's view tree with an explicit stack and stops at the first colour grid
            // found.
            std::vector<UIView*> todo { bench->pane() };
            while (!todo.empty() && !cells) {
                UIView* view = todo.back();
                todo.pop_back();
                cells = dynamic_cast<ColorPickerView*>(view);
                for (UIView* child : view->subviews())
                    todo.push_back(child);
            }
        }
        ASSERT_TRUE(cells);
        // The hue slider fits the pane the grid is shown in: dragged to its
        // far end, it reaches the last hue.
        UISlider* slider = nullptr;
        // The conditional keeps the first slider met among the grid's siblings; later ones don't
        // replace it.
        for (UIView* sibling : cells->superview()->subviews())
            slider = slider ? slider : dynamic_cast<UISlider*>(sibling);
        ASSERT_TRUE(slider);
        // A frame is measured in the superview's coordinates, so its right edge can be compared
        // directly with the superview's width.
        EXPECT_LE(slider->frame().MaxX(), cells->superview()->bounds().width);
        const GraphicsRect thumb = slider->thumbRect();
        // The drag starts at the thumb's centre and ends 40 past the slider's right edge, so the
        // value has to stop at the maximum, where the grid's hue is 320.
        session.harness.drag(
            session.harness.pointInView(*slider, { thumb.x + thumb.width / 2, thumb.y + thumb.height / 2 }),
            session.harness.pointInView(*slider, { slider->bounds().width + 40, thumb.y + thumb.height / 2 }));
        session.harness.advance(0.5);
        EXPECT_EQ(slider->value(), slider->maximumValue());
        EXPECT_EQ(cells->getHue(), 320);
        // Row 4, column 2 of the grid.
        const GraphicsRect frame = cells->bounds();
        // Rows and columns count from 0, and the added 0.5 aims at a cell's middle: column 2 is
        // tapped at 2.5 column widths from the left.
        session.harness.tap(session.harness.pointInView(*cells,
            { (2 + 0.5) * frame.width / ColorPickerView::kColumns,
                (4 + 0.5) * frame.height / ColorPickerView::kRows }));
        // Nothing may be said yet, and the undo count is taken after this tap, so the one step
        // checked at the end comes from leaving.
        EXPECT_TRUE(session.said.empty());
        const uint32_t before = session.document->GetUndoManager()->GetUndoActionCount();
        if (bench->popover()) {
            // A tap outside the popover dismisses it: the grid leaves.
            session.harness.tap({ 20, session.harness.window().bounds().height - 20 });
        } else {
            UIView* done = bench->pane()->viewWithTag(ControlBench::kDoneTag);
            ASSERT_TRUE(done);
            session.harness.tap(session.harness.pointInView(*done, { 40, 18 }));
        }
        session.harness.advance(0.5);
        ASSERT_EQ(session.said.size(), 1u);
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // exact colour is left open, except that it must not be opaque black.
        EXPECT_EQ(session.said[0].rfind("colour ", 0), 0u) << session.said[0];
        EXPECT_NE(session.said[0], "colour 000000FF");
        EXPECT_EQ(session.document->GetUndoManager()->GetUndoActionCount(), before + 1);
    }
}

// The alert still opens and accepts text on a read-only document; the refusal comes once OK tries
// to set the title.
TEST(ControlBench, ReadOnlyDocumentRefusesTheAlertOnce)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    BenchSession session(UIScreenProfile::Tablet());
    std::unique_ptr<ControlBench> bench = session.open("alert", true);
    ASSERT_TRUE(bench);
    ASSERT_TRUE(session.harness.typeIntoAlertField(0, "Q3 report"));
    ASSERT_TRUE(session.harness.tapAlertButton("OK"));
    ASSERT_EQ(session.said.size(), 1u);
    EXPECT_EQ(session.said[0].rfind("refused: ", 0), 0u) << session.said[0];
    EXPECT_EQ(SavedTitle(*session.document), "Sections test");
}

// A null bench alone would not prove a refusal, since an unreadable document gives null too. The
// error text tells them apart, because only a refused setup writes it.
TEST(ControlBench, UnknownPanelAndObjectOutOfRangeAreRefused)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    BenchSession session(UIScreenProfile::Tablet());
    std::string error;
    EXPECT_FALSE(session.open("nonesuch", false, -1, &error));
    EXPECT_NE(error.find("nonesuch"), std::string::npos);
    // Cleared so that the text checked next can only come from the second call.
    error.clear();
    EXPECT_FALSE(session.open("cells", false, 1'000'000, &error));
    EXPECT_NE(error.find("no drawing object"), std::string::npos) << error;
}

TEST(ControlBench, BusyPanelSavesUnderTheOverlayOffTheLoop)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    UITestHarness harness(UIScreenProfile::Tablet());
    RefPtr<Document1> document = ReadCorpus(kSections);
    ASSERT_TRUE(document);
    RefPtr<CoreTextScrollView> view
        = DocumentScreens::pageView(*document, { .frame = harness.window().bounds(), .parent = &harness.window() });
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls" / "busy-save.docx";
    std::filesystem::create_directories(out.parent_path());
    // Any file from an earlier run is removed, so the one read at the end was written by this
    // save.
    std::filesystem::remove(out);
    std::vector<std::string> said;
    ControlBench::Setup setup;
    setup.panel = "busy";
    setup.window = &harness.window();
    setup.document = document.get();
    setup.view = view.get();
    setup.said = [&said](const std::string& line) { said.push_back(line); };
    // Runs off the loop while the test keeps turning it. The document is captured by reference and
    // must outlive the work; the path is copied. A null result from the writer stops at the && and
    // counts as a failed save.
    setup.save = [&document, out] {
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
        RefPtr<Data> bytes = DOCXReaderWriter::DocumentToDOCXData(document.get(), error.get(), ui.get());
        return bytes && FileManager::WriteAtomically(out.string(), bytes->Span());
    };
    std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), nullptr);
    ASSERT_TRUE(bench);
    bench->begin();
    // Changes the title before saving, so the file can be told from the corpus original. Applied
    // straight to the host it adds no line to said, which at the end holds "saved" alone.
    ASSERT_TRUE(bench->host().apply(PanelReport::Title("Q3 report")));
    bool answered = false;
    // answered starts false and takes the save's result, so both a callback that never ran and a
    // failed save are caught below.
    bench->save([&answered](bool saved) { answered = saved; });
    ASSERT_TRUE(bench->busyWork());
    EXPECT_FALSE(bench->overlay()->isHidden());
    EXPECT_EQ(bench->overlay()->actionText(), "Saving...");
    // The loop keeps turning with the overlay up and its text shown until
    // the save has ended; a second save asked meanwhile starts nothing.
    bool shownEachTurn = true;
    bench->save([](bool) { ADD_FAILURE() << "a save asked during a save ran"; });
    // The bound keeps a stuck save from hanging the test: 100000 turns of at least 200
    // microseconds are some 20 seconds, after which the finished check below fails.
    for (int turn = 0; turn < 100000 && !bench->busyWork()->finished(); ++turn) {
        // Looked at before the turn that may end the save and hide the overlay. Once false the
        // flag stays false, so one bad turn is enough, and the label is tested for null before it
        // is used.
        shownEachTurn = shownEachTurn && !bench->overlay()->isHidden() && bench->overlay()->label()
            && !bench->overlay()->label()->isHidden() && bench->overlay()->label()->text() == u"Saving...";
        harness.advance(BusyWork::kPollSeconds);
        // Advancing the harness turns the loop; the real sleep gives the work time to get on.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(bench->busyWork()->finished());
    EXPECT_TRUE(shownEachTurn);
    EXPECT_GE(bench->busyWork()->turns(), 1u);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(bench->overlay()->isHidden());
    EXPECT_EQ(said, std::vector<std::string> { "saved" });
    RefPtr<Data> bytes = FileManager::ReadFileData(out.string(), uint64_t(1) << 26);
    ASSERT_TRUE(bytes);
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    RefPtr<Document1> again = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(PanelHost(*again, nullptr, true).title(), "Q3 report");
}

TEST(ControlBench, BusyOverlayShowsWhileARealLoadRunsAndTheLoopTurns)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<ActivityScreen> overlay = ActivityScreen::initWithFrame(harness.window().bounds());
    // Hidden first, so that finding it visible below shows that starting the work put it up.
    overlay->setHidden(true);
    harness.window().addSubview(*overlay);
    RefPtr<Document1> loaded;
    bool visibleDuring = true;
    bool done = false;
    {
        // The first callable is the work, the second runs when it has ended. Both write to locals
        // declared outside this block, which therefore outlive the BusyWork object.
        BusyWork load(
            *overlay, "Opening...", [&loaded] { loaded = ReadCorpus("poi/document/60316.docx"); },
            [&done] { done = true; });
        EXPECT_FALSE(overlay->isHidden());
        ASSERT_TRUE(overlay->label());
        EXPECT_EQ(overlay->actionText(), "Opening...");
        for (int turn = 0; turn < 100000 && !load.finished(); ++turn) {
            visibleDuring = visibleDuring && !overlay->isHidden();
            harness.advance(BusyWork::kPollSeconds);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(load.finished());
        EXPECT_GE(load.turns(), 1u);
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(visibleDuring);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_TRUE(loaded);
}

// --panel tabs: three titled pages; a tap on the third segment makes its
// page the whole stack, the control its title view, and is said.
TEST(ControlBench, TabsPanelReplacesTheStackWithTheChosenPage)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const ProfileCase& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        BenchSession session(profile.make());
        std::unique_ptr<ControlBench> bench = session.open("tabs");
        ASSERT_TRUE(bench);
        session.harness.advance(0.5);
        SegmentsNavigationController* segments = bench->segments();
        ASSERT_TRUE(segments);
        // Kept as a reference because the later check compares addresses: the chosen page's title
        // view must be this same control, not a new one.
        UISegmentedControl& control = segments->segmentedControl();
        ASSERT_EQ(control.numberOfSegments(), 3u);
        EXPECT_EQ(segments->topViewController()->title, "Fill");
        // Segments count from 0, so index 2 is the third, "Text", while "Fill" is on top at the
        // start.
        const GraphicsRect third = control.rectForSegmentAtIndex(2);
        session.harness.tap(
            session.harness.pointInView(control, { third.x + third.width / 2, third.y + third.height / 2 }));
        session.harness.advance(0.5);
        // One controller left means that the page replaced the stack; a push would have left two.
        ASSERT_EQ(segments->viewControllers().size(), 1u);
        EXPECT_EQ(segments->topViewController()->title, "Text");
        EXPECT_EQ(segments->topViewController()->navigationItem().titleView.get(), &control);
        EXPECT_EQ(session.said, std::vector<std::string> { "tab Text" });
    }
}

// --panel insert: a table style and a shape picked through the chooser's
// pages are one undo step each and said; undone, the document is as it
// was.
TEST(ControlBench, InsertPanelPicksAreOneStepEach)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const ProfileCase& profile : kProfiles) {
        SCOPED_TRACE(profile.name);
        BenchSession session(profile.make());
        std::unique_ptr<ControlBench> bench = session.open("insert");
        ASSERT_TRUE(bench);
        session.harness.advance(0.5);
        NewNoteObjectViewController* chooser = bench->insertChooser();
        ASSERT_TRUE(chooser && chooser->tableChooser() && chooser->shapeChooser());
        ASSERT_EQ(chooser->GetSegmentedControl()->numberOfSegments(), 3u);
        const uint32_t before = session.document->GetUndoManager()->GetUndoActionCount();
        // A cast to a reference throws std::bad_cast if the grid is of another type, which gtest
        // reports as a failure.
        auto& tables = dynamic_cast<TableChooserView&>(chooser->tableChooser()->grid());
        ASSERT_FALSE(tables.previews().empty());
        // Both picks call the choosers' selection methods directly, without taps, so this covers
        // what a pick does and not how it is hit.
        tables.exampleTableWasSelected(*tables.previews()[0]);
        std::vector<BaseOfficeDocumentFrameView*> examples = chooser->shapeChooser()->shapeChooser().examples();
        // Guards the index below: examples[4] needs at least five entries.
        ASSERT_GT(examples.size(), 4u);
        chooser->shapeChooser()->shapeChooser().frameViewWasSelected(examples[4]);
        EXPECT_EQ(session.document->GetUndoManager()->GetUndoActionCount(), before + 2);
        ASSERT_EQ(session.said.size(), 2u);
        EXPECT_EQ(session.said[0].rfind("table rows ", 0), 0u) << session.said[0];
        EXPECT_EQ(session.said[1].rfind("shape ", 0), 0u) << session.said[1];
        // Two picks made two steps, so two undos are needed: the shape goes first, then the table,
        // and the count falls back to where it began.
        EXPECT_TRUE(bench->host().undo());
        EXPECT_TRUE(bench->host().undo());
        EXPECT_EQ(session.document->GetUndoManager()->GetUndoActionCount(), before);
    }
}

} // namespace
} // namespace kelmo

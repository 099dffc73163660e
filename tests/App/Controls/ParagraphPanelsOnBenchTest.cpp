// The control bench's paragraph panels over a corpus document's page view
// and a deck's shape: each step said and passed to the text view as one
// undoable edit, a read-only document refusing every step, a shape whose
// frame has gone refusing instead of reaching a freed view, and a thousand
// taps on bold each one step of a history that stays within its bound.

#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/ParagraphLayoutView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Controls/ControlsTestSupport.h"
#include "App/Controls/ParagraphPanelTaps.h"
#include "CorpusSupport.h"
#include "TestDirs.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelmo {
namespace paragraph_panels_bench_test {

struct WordBench {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;
    std::vector<std::string> said;
    int redraws = 0;
    std::unique_ptr<ControlBench> bench;

    bool open(const std::string& panel, bool readOnly)
    {
        RefPtr<Data> bytes = FileManager::ReadFileData(
            (test::CorpusRoot() / "generated/gen-docx-pydocx-sections.docx").string(), uint64_t(1) << 26);
        document = bytes ? controls_test::ReadDOCX(*bytes) : nullptr;
        if (!document)
            return false;
        view
            = DocumentScreens::pageView(*document, { .frame = harness.window().bounds(), .parent = &harness.window() });
        // "Section" of the first paragraph.
        view->documentInfo()->SetSelectionRange(*DocumentRange::Create(document->GetDocumentContent(), 0, 7));
        ControlBench::Setup setup;
        setup.panel = panel;
        setup.idiom = ControlBench::Idiom::kPad;
        setup.window = &harness.window();
        setup.document = document.get();
        setup.view = view.get();
        setup.readOnly = readOnly;
        setup.said = [this](const std::string& line) { said.push_back(line); };
        setup.redraw = [this]() { ++redraws; };
        bench = ControlBench::open(std::move(setup), nullptr);
        if (!bench)
            return false;
        bench->begin();
        harness.advance(0.5);
        return true;
    }
    void tapSegment(UISegmentedControl& control, size_t index)
    {
        paragraph_taps::TapSegment(harness, control, index, 0.1);
    }
};

TEST(ParagraphPanelsOnBench, ParagraphPanelStepsAreSaidShownAndUndone)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    WordBench session;
    ASSERT_TRUE(session.open("paragraph", false));
    ParagraphStyleViewController* panel = session.bench->paragraphPanel();
    ASSERT_TRUE(panel);
    // The word-processing editor's form: columns shown, buttons showing state.
    ASSERT_TRUE(panel->styleView() && panel->layoutView());
    EXPECT_FALSE(panel->styleView()->momentaryCharacterStyleButtons());
    EXPECT_TRUE(panel->layoutView()->showColumnCountSelector());
    ASSERT_TRUE(panel->styleView()->characterStyleButtons());
    const int32_t before = session.view->boldFromInsertionPoint();
    session.tapSegment(*panel->styleView()->characterStyleButtons(), 0);
    EXPECT_NE(session.view->boldFromInsertionPoint(), before);
    ASSERT_FALSE(session.said.empty());
    EXPECT_EQ(session.said.back(), "paragraph: bold");
    EXPECT_EQ(session.redraws, 1);
    EXPECT_TRUE(session.bench->host().undo());
    EXPECT_EQ(session.view->boldFromInsertionPoint(), before);
}

TEST(ParagraphPanelsOnBench, ReadOnlyRefusesEveryStep)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    WordBench session;
    ASSERT_TRUE(session.open("paragraph", true));
    ParagraphStyleViewController* panel = session.bench->paragraphPanel();
    ASSERT_TRUE(panel);
    const int32_t before = session.view->boldFromInsertionPoint();
    session.tapSegment(*panel->styleView()->characterStyleButtons(), 0);
    panel->setSelectedPageIndex(2);
    panel->switchToViewAtIndex(2);
    session.harness.advance(0.3);
    ASSERT_TRUE(panel->layoutView()->columnCountControl());
    session.tapSegment(*panel->layoutView()->columnCountControl(), 1);
    EXPECT_EQ(session.view->boldFromInsertionPoint(), before);
    EXPECT_EQ(session.view->columnCountAtInsertionPoint(), 1u);
    EXPECT_EQ(std::count_if(session.said.begin(), session.said.end(),
                  [](const std::string& line) { return line.rfind("refused: ", 0) == 0; }),
        2);
    EXPECT_EQ(session.redraws, 0);
    EXPECT_FALSE(session.document->GetUndoManager()->CanUndo());
}

TEST(ParagraphPanelsOnBench, TextPageHasTheAlignmentControls)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    WordBench session;
    ASSERT_TRUE(session.open("text", false));
    ParagraphStyleView* page = session.bench->textPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->showAlignmentControls());
    ASSERT_TRUE(page->horizontalAlignmentControl());
    session.tapSegment(*page->horizontalAlignmentControl(), 1);
    EXPECT_EQ(session.view->textAlignmentFromInsertionPoint(), 1);
    EXPECT_EQ(session.said.back(), "paragraph: align centre");
    // Shown alone, the page pushes its font page on the screen's own
    // navigation controller, and a pick comes back to it.
    const GraphicsRect row = page->rectForRowAtIndexPath({ 3, 0 });
    session.harness.tap(session.harness.pointInView(*page, { row.x + 40, row.y + row.height / 2 }));
    session.harness.advance(0.6);
    auto* fonts = dynamic_cast<GenericChooserViewController*>(page->pushedPage());
    ASSERT_TRUE(fonts);
    // Held: the pick pops the page, which its stack then lets go.
    Ref<GenericChooserViewController> held(*fonts);
    ASSERT_TRUE(fonts->navigationController());
    EXPECT_EQ(fonts->navigationController()->topViewController(), fonts);
    UINavigationController* navigation = fonts->navigationController();
    ASSERT_FALSE(fonts->selections().empty());
    fonts->selectRow({ 0, 0 });
    session.harness.advance(0.6);
    EXPECT_NE(navigation->topViewController(), static_cast<UIViewController*>(fonts));
    EXPECT_EQ(session.said.back(), "paragraph: font " + std::to_string(fonts->value()));
}

// A thousand taps: a step each, the history held to its bound, the text
// bold after an odd count.
TEST(ParagraphPanelsOnBench, AThousandBoldTaps)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    WordBench session;
    ASSERT_TRUE(session.open("paragraph", false));
    ParagraphStyleView& style = *session.bench->paragraphPanel()->styleView();
    const int32_t before = session.view->boldFromInsertionPoint();
    for (int i = 0; i < 1000; ++i) {
        UISegmentedControl* buttons = style.characterStyleButtons();
        ASSERT_TRUE(buttons);
        // The control's own action, as a tap sends it (the header is
        // rebuilt after each).
        buttons->setSelectedSegmentIndex(0);
        style.styleChanged(*buttons);
    }
    EXPECT_EQ(session.redraws, 1000);
    EXPECT_EQ(session.view->boldFromInsertionPoint(), before);
    OfficeUndoManager& history = *session.document->GetUndoManager();
    uint32_t steps = 0;
    while (history.CanUndo() && steps < 2000) {
        EXPECT_TRUE(session.bench->host().undo());
        ++steps;
    }
    EXPECT_EQ(steps, std::min<uint32_t>(1000, history.GetMaxUndoCount()));
    // An even count of undone toggles leaves it as it was.
    EXPECT_EQ(session.view->boldFromInsertionPoint(), before);
}

// The bound shape's frame gone (an undo of the shape rebuilt the slide):
// the step is refused, never sent to a freed text view.
TEST(ParagraphPanelsOnBench, ShapeWhoseFrameHasGoneRefuses)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    UITestHarness harness(UIScreenProfile::Tablet());
    RefPtr<Data> bytes
        = FileManager::ReadFileData((test::CorpusRoot() / "poi/slideshow/SampleShow.pptx").string(), uint64_t(1) << 26);
    ASSERT_TRUE(bytes);
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<PresentationUIInfo> info = PresentationUIInfo::Create();
    RefPtr<PresentationDocument> deck
        = PPTXReaderWriter::PresentationFromPPTXData(bytes.get(), error.get(), info.get());
    ASSERT_TRUE(deck);
    RefPtr<SingleSlideView> view
        = DocumentScreens::slideView(deck->FindSlideByIndex(0), { 0, 0, 720, 540 }, deck->GetSlideWidth(), true);
    harness.window().addSubview(*view);
    harness.advance(0.3);
    bool frameGone = false;
    std::vector<std::string> said;
    ControlBench::Setup setup;
    setup.panel = "paragraph";
    setup.idiom = ControlBench::Idiom::kPad;
    setup.window = &harness.window();
    setup.deck = deck.get();
    setup.slide = [&deck]() { return deck->FindSlideByIndex(0); };
    setup.object = 0;
    setup.said = [&said](const std::string& line) { said.push_back(line); };
    setup.shapeText = [&](KelmoObjectBase& shape) -> ParagraphLayoutViewDelegate* {
        if (frameGone)
            return nullptr;
        for (const Ref<UIView>& frame : view->framesOfObject(&shape))
            if (auto* shapeFrame = dynamic_cast<ShapeFrameView*>(frame.get()))
                return shapeFrame->GetShapeTextView();
        return nullptr;
    };
    std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), nullptr);
    ASSERT_TRUE(bench);
    bench->begin();
    harness.advance(0.5);
    ParagraphStyleViewController* panel = bench->paragraphPanel();
    ASSERT_TRUE(panel);
    // A shape's text: momentary buttons, no columns.
    EXPECT_TRUE(panel->styleView()->momentaryCharacterStyleButtons());
    EXPECT_FALSE(panel->layoutView()->showColumnCountSelector());
    UISegmentedControl* buttons = panel->styleView()->characterStyleButtons();
    ASSERT_TRUE(buttons);
    buttons->setSelectedSegmentIndex(0);
    panel->styleView()->styleChanged(*buttons);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "paragraph: bold");
    frameGone = true;
    panel->styleView()->styleChanged(*buttons);
    EXPECT_EQ(said.back(), "refused: the text being edited is no longer there");
    bench.reset();
    view->removeFromSuperview();
}

// 60316.docx's first page in a page view: its drawing objects with their
// frames, the body's first nine characters selected, recording on as the
// editor has it.
struct TextBoxPage {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<Data> bytes;
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;

    bool open()
    {
        bytes = FileManager::ReadFileData((test::CorpusRoot() / "poi/document/60316.docx").string(), uint64_t(1) << 26);
        document = bytes ? controls_test::ReadDOCX(*bytes) : nullptr;
        if (!document)
            return false;
        view
            = DocumentScreens::pageView(*document, { .frame = harness.window().bounds(), .parent = &harness.window() });
        if (!view)
            return false;
        view->documentInfo()->SetSelectionRange(*DocumentRange::Create(document->GetDocumentContent(), 0, 9));
        if (!view->loadPage(0) || !document->GetUndoManager())
            return false;
        document->GetUndoManager()->SetEnabled(true);
        return true;
    }
    ~TextBoxPage()
    {
        if (view)
            view->removeFromSuperview();
    }
    // What the page shows, written beside the build for a look.
    std::vector<GraphicsPixel> shot(const std::string& name)
    {
        harness.advance(0.2);
        harness.render();
        harness.advance(0.2);
        RefPtr<GraphicsContext> picture = harness.render();
        if (!picture)
            return {};
        EXPECT_TRUE(picture->WritePNG(testdirs::BuildFolder() + "/text-box-" + name + ".png"));
        return picture->GetPixels();
    }
    // The formatting the group's first box's first run shows in: the text
    // its frame's text view holds.
    RefPtr<CharacterStyle> shownRun()
    {
        FloatingItem* item = document->GetDocumentContent()->GetObjectAnchors().at(2)->GetFloatingItem();
        for (const Ref<BaseOfficeDocumentFrameView>& frame : view->frameViewsFromKelmoObjectBase(item->GetGraphic())) {
            auto* shape = dynamic_cast<ShapeFrameView*>(frame.get());
            ShapeTextView* text = shape ? shape->GetShapeTextView() : nullptr;
            DocumentBase* shown = text ? text->GetDocument() : nullptr;
            if (shown && shown->GetGlyphLength() > 1)
                return DocumentPosition::Create(shown->GetDocumentContent(), 1)->GetCharacterStyle();
        }
        return nullptr;
    }
    double shownSize()
    {
        RefPtr<CharacterStyle> style = shownRun();
        return style ? style->GetFontSize() : 0.0;
    }
    std::string shownFace()
    {
        RefPtr<CharacterStyle> style = shownRun();
        String* name = style ? style->GetFontName() : nullptr;
        return name ? name->UTF8() : std::string();
    }
    // The bench's paragraph panel bound to drawing object N.
    std::unique_ptr<ControlBench> bind(int64_t object, std::vector<std::string>& said)
    {
        ControlBench::Setup setup;
        setup.panel = "paragraph";
        setup.idiom = ControlBench::Idiom::kPad;
        setup.window = &harness.window();
        setup.document = document.get();
        setup.view = view.get();
        setup.object = object;
        setup.said = [&said](const std::string& line) { said.push_back(line); };
        std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), nullptr);
        if (bench) {
            bench->begin();
            harness.advance(0.5);
        }
        return bench;
    }
};

// A document's drawing object bound (--object N): the panel formats the
// object's text through its frame's text view (a group: its first member
// showing text), and the saved package's text box takes it; the body's
// selection, which was not bound, keeps its look. An object without text
// (the page's line) refuses each step.
TEST(ParagraphPanelsOnBench, DocumentObjectBoundFormatsItsTextAndLeavesTheBodyAlone)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    TextBoxPage page;
    ASSERT_TRUE(page.open());
    UITestHarness& harness = page.harness;
    RefPtr<Document1>& document = page.document;
    RefPtr<CoreTextScrollView>& view = page.view;
    RefPtr<Data>& bytes = page.bytes;
    const int32_t bold = view->boldFromInsertionPoint();
    const double spacing = view->lineSpacingMultiplierFromInsertionPoint();
    OfficeUndoManager* undo = document->GetUndoManager();
    const uint32_t groupsBefore = undo->GetUndoActionCount();
    // What the page shows: the box's text in its named styles (the first
    // paragraph's "Name" is 36 pt) before the change, after its undo and
    // after its redo.
    auto shot = [&page](const char* name) { return page.shot(std::string("undo-") + name); };
    // The page after a step of the undo, as the editor lays it out again.
    auto relaid = [&view]() {
        view->documentInfo()->invalidateLayoutFrom(0);
        view->relayoutVisiblePages(true);
    };
    auto shownSize = [&page]() { return page.shownSize(); };
    const std::vector<GraphicsPixel> asRead = shot("read");
    ASSERT_FALSE(asRead.empty());
    const double nameSize = shownSize();
    EXPECT_DOUBLE_EQ(nameSize, 36);
    struct Case {
        int64_t object;
        bool formats;
    };
    // The page's line, then the group of text boxes.
    for (const Case& c : { Case { 0, false }, Case { 2, true } }) {
        SCOPED_TRACE(c.object);
        std::vector<std::string> said;
        std::unique_ptr<ControlBench> bench = page.bind(c.object, said);
        ASSERT_TRUE(bench);
        ParagraphStyleViewController* panel = bench->paragraphPanel();
        ASSERT_TRUE(panel);
        // A drawing object's form: momentary buttons, no columns.
        EXPECT_TRUE(panel->styleView()->momentaryCharacterStyleButtons());
        EXPECT_FALSE(panel->layoutView()->showColumnCountSelector());
        UISegmentedControl* buttons = panel->styleView()->characterStyleButtons();
        ASSERT_TRUE(buttons);
        buttons->setSelectedSegmentIndex(0);
        panel->styleView()->styleChanged(*buttons);
        panel->setSelectedPageIndex(2);
        panel->switchToViewAtIndex(2);
        harness.advance(0.3);
        paragraph_taps::StepTo(harness, *panel->layoutView()->lineSpacingSelector(), 2);
        EXPECT_EQ(view->boldFromInsertionPoint(), bold);
        EXPECT_EQ(view->lineSpacingMultiplierFromInsertionPoint(), spacing);
        ASSERT_GE(said.size(), 2u);
        if (c.formats) {
            EXPECT_NE(std::find(said.begin(), said.end(), "paragraph: bold"), said.end()) << said.front();
        } else {
            EXPECT_TRUE(std::all_of(said.begin(), said.end(), [](const std::string& line) {
                return line == "refused: the bound drawing object shows no text here"
                    || line == "the shape shows no text to format";
            })) << said.front();
        }
        bench.reset();
        harness.advance(0.2);
    }
    EXPECT_NE(shot("changed"), asRead);
    // The first text box's runs are bold in the saved package, its
    // paragraphs spaced by the step, the content controls kept; the second
    // box is as it was.
    RefPtr<Data> saved = controls_test::SaveDOCX(*document);
    ASSERT_TRUE(saved);
    RefPtr<Document1> reread = controls_test::ReadDOCX(*saved);
    ASSERT_TRUE(reread);
    std::string xml = controls_test::DocumentPartXML(*saved);
    const size_t first = xml.find("<w:txbxContent");
    const size_t second = xml.find("<w:txbxContent", first + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string box = xml.substr(first, second - first);
    EXPECT_NE(box.find("<w:sdtContent>"), std::string::npos);
    EXPECT_NE(box.find("<w:b/>"), std::string::npos) << box.substr(0, 2000);
    EXPECT_NE(box.find("w:lineRule=\"auto\""), std::string::npos);
    EXPECT_NE(box.find("<w:numId w:val=\"10\"/>"), std::string::npos);
    const std::string source = controls_test::DocumentPartXML(*bytes);
    const size_t sourceSecond = source.find("<w:txbxContent", source.find("<w:txbxContent") + 1);
    ASSERT_NE(sourceSecond, std::string::npos);
    auto boxAt
        = [](const std::string& text, size_t at) { return text.substr(at, text.find("</w:txbxContent>", at) - at); };
    EXPECT_EQ(boxAt(xml, second), boxAt(source, sourceSecond));
    // Each write of the box's text was one step of the document's undo
    // (bold, then each spacing step): all undone, the box is bold nowhere
    // and spaced as read; all redone, it is as saved above.
    const uint32_t steps = undo->GetUndoActionCount() - groupsBefore;
    EXPECT_GE(steps, 2u);
    for (uint32_t i = 0; i < steps; ++i)
        EXPECT_TRUE(undo->Undo(nullptr));
    relaid();
    RefPtr<Data> undone = controls_test::SaveDOCX(*document);
    ASSERT_TRUE(undone);
    const std::string undoneXML = controls_test::DocumentPartXML(*undone);
    const std::string undoneBox = boxAt(undoneXML, undoneXML.find("<w:txbxContent"));
    EXPECT_EQ(undoneBox.find("<w:b/>"), std::string::npos) << undoneBox.substr(0, 2000);
    EXPECT_EQ(undoneBox.find("w:lineRule=\"auto\""), std::string::npos);
    EXPECT_TRUE(shot("undone") == asRead) << "the undone box does not show as read";
    EXPECT_DOUBLE_EQ(shownSize(), nameSize);
    for (uint32_t i = 0; i < steps; ++i)
        EXPECT_TRUE(undo->Redo(nullptr));
    relaid();
    RefPtr<Data> redone = controls_test::SaveDOCX(*document);
    ASSERT_TRUE(redone);
    const std::string redoneXML = controls_test::DocumentPartXML(*redone);
    EXPECT_EQ(boxAt(redoneXML, redoneXML.find("<w:txbxContent")), boxAt(xml, first));
    EXPECT_NE(shot("redone"), asRead);
    EXPECT_DOUBLE_EQ(shownSize(), nameSize);
}

// A box's text made bold and plain again shows as read: the text its view
// goes on editing after the first write back still takes the document's
// default run formatting and theme faces.
TEST(ParagraphPanelsOnBench, TextBoxEditedAndRestoredDrawsAsRead)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    TextBoxPage page;
    ASSERT_TRUE(page.open());
    const std::vector<GraphicsPixel> asRead = page.shot("as-read");
    ASSERT_FALSE(asRead.empty());
    const std::string face = page.shownFace();
    const double size = page.shownSize();
    ASSERT_FALSE(face.empty());
    std::vector<std::string> said;
    std::unique_ptr<ControlBench> bench = page.bind(2, said);
    ASSERT_TRUE(bench);
    ParagraphStyleViewController* panel = bench->paragraphPanel();
    ASSERT_TRUE(panel);
    UISegmentedControl* buttons = panel->styleView()->characterStyleButtons();
    ASSERT_TRUE(buttons);
    for (int tap = 0; tap < 2; ++tap) {
        buttons->setSelectedSegmentIndex(0);
        panel->styleView()->styleChanged(*buttons);
        page.harness.advance(0.2);
        // Between the taps too the box shows its own text in its own faces.
        EXPECT_EQ(page.shownFace(), face) << tap;
        EXPECT_DOUBLE_EQ(page.shownSize(), size) << tap;
    }
    bench.reset();
    page.harness.advance(0.2);
    EXPECT_TRUE(page.shot("restored") == asRead) << "the restored box does not draw as read";
    EXPECT_EQ(std::count(said.begin(), said.end(), "paragraph: bold"), 2) << said.front();
}

} // namespace paragraph_panels_bench_test
} // namespace kelmo

// The style panels on the bench over corpus files: a style pick on a
// slide's shape is one undo step that the saved slide reads (lxml), the
// arrange page's front button and slider reorder the slide's shape tree,
// the presentation panel shows no wrap row; on a word-processing file the
// pick, the stacking order and the wrap reach word/document.xml.

#include "App/Classes/UI/Choosers/ArrangeObjectChooserView.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/DorvelImageStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "CorpusSupport.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UITestHarness.h"

#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITableViewCell.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kelmo {
namespace style_bench_test {

RefPtr<ServiceDocument> Open(const char* path)
{
    if (!test::CorpusPresent())
        return nullptr;
    const std::string file = (test::CorpusRoot() / path).string();
    DocumentService::OpenRequest request;
    request.name = file;
    return DocumentService::OpenFile(file, request).document;
}

std::filesystem::path Save(ServiceDocument& opened, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(KELMO_BINARY_DIR) / "style-panels";
    std::filesystem::create_directories(folder);
    const std::filesystem::path to = folder / name;
    DocumentSaveResult written = DocumentService::Write(opened, DocumentWriteFormat::Same);
    if (written.bytes) {
        std::ofstream out(to, std::ios::binary);
        out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
    }
    return to;
}

// What the lxml script prints for a saved file (77: lxml missing).
int Read(const std::filesystem::path& file, const char* part, std::string& printed)
{
    const std::filesystem::path script
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "check_style_panels.py";
    const std::string command = "/usr/bin/python3 " + script.string() + " " + file.string() + " " + part + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Bench {
    Bench(ServiceDocument& opened, const char* panel, int64_t object) : harness(UIScreenProfile::Tablet())
    {
        ControlBench::Setup setup;
        setup.panel = panel;
        setup.window = &harness.window();
        if (PresentationDocument* deck = opened.GetPresentation()) {
            setup.deck = deck;
            setup.slide = [deck]() { return deck->FindSlideByIndex(0); };
        } else {
            setup.document = opened.GetWordDocument();
        }
        setup.object = object;
        setup.said = [this](const std::string& line) { said.push_back(line); };
        bench = ControlBench::open(std::move(setup), &error);
        if (bench)
            bench->begin();
        harness.advance(0.5);
    }
    ~Bench()
    {
        bench.reset();
        harness.advance(1);
    }
    UITestHarness harness;
    std::unique_ptr<ControlBench> bench;
    std::vector<std::string> said;
    std::string error;
};

TEST(StylePanelsOnBench, DeckPickIsOneStepAndTheArrangePageReordersTheShapeTree)
{
    RefPtr<ServiceDocument> opened = Open("poi/slideshow/shapes.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    PresentationDocument& deck = *opened->GetPresentation();
    Slide* slide = deck.FindSlideByIndex(0);
    ASSERT_TRUE(slide && slide->GetObjects());
    ASSERT_GE(slide->GetObjects()->GetSubObjectCount(), 4u);
    // The freeform, the third shape (the second is a connector).
    KelmoObjectBase* second = slide->GetObjects()->GetObjectAtIndex(2);
    OfficeUndoManager& history = *deck.GetUndoManager();
    {
        Bench made(*opened, "shape-style", 2);
        ASSERT_TRUE(made.bench) << made.error;
        auto* panel = DynamicCast<DorvelShapeStyleViewController>(made.bench->stylePanel());
        ASSERT_TRUE(panel);
        StyleChooserView* style = panel->stylePage();
        style->layoutIfNeeded();
        ASSERT_EQ(style->examples().size(), 6u);
        const uint32_t start = history.GetUndoActionCount();
        // The cloud has text: its examples restyle the text and keep the
        // fill. The italic example: one step, mask 0x8001FC, the runs in
        // italic "Arial" at their own size.
        style->frameViewWasSelected(style->examples()[2]);
        made.harness.advance(0.5);
        EXPECT_EQ(history.GetUndoActionCount(), start + 1);
        EXPECT_EQ(made.said.front(), "mask 8389116");
        std::string printed;
        const int status = Read(Save(*opened, "deck-italic.pptx"), "ppt/slides/slide1.xml", printed);
        if (status != 77) {
            EXPECT_EQ(status, 0) << printed;
            // The fill its style gives it is left as it is (no fill of
            // its own written).
            EXPECT_NE(printed.find("shape 2 fill none line none"), std::string::npos) << printed;
            EXPECT_NE(printed.find("shape 2 text b 0 i 1 colour 000000 font ArialMT size 1800"), std::string::npos)
                << printed;
        }
        // Undone in one step: the text as before.
        ASSERT_TRUE(made.bench->host().undo());
        printed.clear();
        Read(Save(*opened, "deck-undone.pptx"), "ppt/slides/slide1.xml", printed);
        EXPECT_EQ(printed.find("ArialMT"), std::string::npos) << printed;
        EXPECT_NE(printed.find("shape 2 text b - i -"), std::string::npos) << printed;
        // No wrap row on a slide.
        ArrangeObjectChooserView* arrange = panel->arrangePage();
        EXPECT_EQ(arrange->numberOfSectionsInTableView(*arrange), 1);
        // The front button, then the slider to the back.
        arrange->cellForRowAtIndexPath(*arrange, { 0, 0 });
        const uint32_t last = slide->GetObjects()->GetSubObjectCount() - 1;
        for (uint32_t i = 2; i < last; ++i)
            arrange->moveHigher();
        EXPECT_EQ(slide->GetObjects()->GetObjectIndex(second), int(last));
        printed.clear();
        // The freeform's id is 7: last in the tree, then first.
        if (Read(Save(*opened, "deck-front.pptx"), "ppt/slides/slide1.xml", printed) == 0) {
            const size_t order = printed.find("order ");
            ASSERT_NE(order, std::string::npos) << printed;
            EXPECT_EQ(printed.substr(printed.find_last_of(' ', printed.size() - 2) + 1), "7\n") << printed;
        }
        arrange->slider()->setValue(0);
        arrange->sliderChanged(*arrange->slider());
        EXPECT_EQ(slide->GetObjects()->GetObjectIndex(second), 0);
        printed.clear();
        if (Read(Save(*opened, "deck-back.pptx"), "ppt/slides/slide1.xml", printed) == 0) {
            EXPECT_NE(printed.find("order 7 "), std::string::npos) << printed;
        }
        // The bench's frame moved with it.
        EXPECT_EQ(made.bench->styleFrames()->subviews().front(), panel->frameView());
    }
}

TEST(StylePanelsOnBench, DocumentPickStackingAndWrapReachTheMainPart)
{
    // Our own writer's floating shapes (a line, a rectangle, a shape).
    const std::string file
        = (std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "data" / "line-shapes.docx").string();
    DocumentService::OpenRequest request;
    request.name = file;
    RefPtr<ServiceDocument> opened = DocumentService::OpenFile(file, request).document;
    ASSERT_TRUE(opened && opened->GetWordDocument());
    Bench made(*opened, "style", 1);
    ASSERT_TRUE(made.bench) << made.error;
    DorvelStylePanelBase* panel = made.bench->stylePanel();
    ASSERT_TRUE(panel);
    ArrangeObjectChooserView* arrange = panel->arrangePage();
    // The word processor shows the wrap row, its detail the rectangle's
    // own wrap (square) from the start.
    EXPECT_EQ(arrange->numberOfSectionsInTableView(*arrange), 2);
    arrange->layoutIfNeeded();
    bool shown = false;
    for (UITableViewCell* cell : arrange->visibleCells())
        if (cell->detailTextLabel() && !cell->detailTextLabel()->text().empty()) {
            EXPECT_EQ(cell->detailTextLabel()->text(), u"Around");
            shown = true;
        }
    EXPECT_TRUE(shown);
    FloatingItem* item = made.bench->host().boundObject();
    ASSERT_TRUE(item);
    OfficeUndoManager& history = *opened->GetWordDocument()->GetUndoManager();
    const uint32_t start = history.GetUndoActionCount();
    arrange->SetWrapAttributesFromWrapTypeChooserValue(ArrangeObjectChooserView::kWrapAboveAndBelow);
    EXPECT_EQ(item->GetWrapType(), FloatingItem::kWrapTopAndBottom);
    EXPECT_GE(history.GetUndoActionCount(), start + 1);
    std::string printed;
    const int status = Read(Save(*opened, "document-wrap.docx"), "word/document.xml", printed);
    if (status != 77) {
        EXPECT_EQ(status, 0) << printed;
        EXPECT_NE(printed.find("vml wrap topAndBottom"), std::string::npos) << printed;
    }
    // The rectangle is the front one of the two VML shapes: its front
    // button is off. The slider puts it at the back, one step undone.
    arrange->cellForRowAtIndexPath(*arrange, { 0, 0 });
    EXPECT_FALSE(arrange->moveToTopImageView()->isEnabled());
    arrange->slider()->setValue(0);
    arrange->sliderChanged(*arrange->slider());
    printed.clear();
    if (Read(Save(*opened, "document-back.docx"), "word/document.xml", printed) == 0) {
        EXPECT_NE(printed.find("vml order _x0000_s_1 _x0000_s_3"), std::string::npos) << printed;
    }
    ASSERT_TRUE(made.bench->host().undo());
    printed.clear();
    if (Read(Save(*opened, "document-undone.docx"), "word/document.xml", printed) == 0) {
        EXPECT_NE(printed.find("vml order _x0000_s_3 _x0000_s_1"), std::string::npos) << printed;
        // The wrap step is still there.
        EXPECT_NE(printed.find("vml wrap topAndBottom"), std::string::npos) << printed;
    }
    // A pick on the style page: the maroon example, one step.
    auto* shapePanel = DynamicCast<DorvelShapeStyleViewController>(panel);
    ASSERT_TRUE(shapePanel);
    StyleChooserView* style = shapePanel->stylePage();
    style->layoutIfNeeded();
    ASSERT_EQ(style->examples().size(), 6u);
    style->frameViewWasSelected(style->examples()[2]);
    made.harness.advance(0.5);
    printed.clear();
    if (Read(Save(*opened, "document-maroon.docx"), "word/document.xml", printed) == 0) {
        EXPECT_NE(printed.find("vml _x0000_s_1 fill #800000 stroke f"), std::string::npos) << printed;
        EXPECT_NE(printed.find("python-docx opens it"), std::string::npos) << printed;
    }
    ASSERT_TRUE(made.bench->host().undo());
    printed.clear();
    Read(Save(*opened, "document-maroon-undone.docx"), "word/document.xml", printed);
    EXPECT_EQ(printed.find("fill #800000"), std::string::npos) << printed;
    // Hostile wrap values from the delegate's side change nothing.
    for (int32_t bad : { -1, 4, INT32_MAX })
        EXPECT_FALSE(made.bench->host().setObjectWrapType(bad));
    EXPECT_EQ(item->GetWrapType(), FloatingItem::kWrapTopAndBottom);
}

} // namespace style_bench_test
} // namespace kelmo

namespace kelmo {
namespace style_bench_test {

// A picture's border picked on its style page reaches the saved file: the
// 5-point example on a deck's picture and a document's floating picture.
TEST(StylePanelsOnBench, PictureBorderPickIsSaved)
{
    static const struct {
        const char* file;
        int64_t object;
        const char* part;
        const char* saved;
        const char* before;
        const char* after;
    } kCases[] = {
        { "poi/slideshow/shapes.pptx", 3, "ppt/slides/slide1.xml", "picture-border.pptx", "shape 3 fill none line none",
            "shape 3 fill none line 000000 width 63500" },
        { "poi/document/WithGIF.docx", 0, "word/document.xml", "picture-border.docx", "picture line none width -",
            "picture line 000000 width 63500" },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        RefPtr<ServiceDocument> opened = Open(c.file);
        if (!opened)
            GTEST_SKIP() << "corpus file not found";
        Bench made(*opened, "picture-style", c.object);
        ASSERT_TRUE(made.bench) << made.error;
        auto* panel = DynamicCast<DorvelImageStyleViewController>(made.bench->stylePanel());
        ASSERT_TRUE(panel);
        StyleChooserView* style = panel->stylePage();
        style->layoutIfNeeded();
        ASSERT_EQ(style->examples().size(), 6u);
        std::string printed;
        if (Read(Save(*opened, c.saved), c.part, printed) == 77)
            GTEST_SKIP() << "lxml missing";
        EXPECT_NE(printed.find(c.before), std::string::npos) << printed;
        style->frameViewWasSelected(style->examples()[1]);
        made.harness.advance(0.5);
        printed.clear();
        Read(Save(*opened, c.saved), c.part, printed);
        EXPECT_NE(printed.find(c.after), std::string::npos) << printed;
        // One undo takes the border off the file again.
        ASSERT_TRUE(made.bench->host().undo());
        printed.clear();
        Read(Save(*opened, c.saved), c.part, printed);
        EXPECT_EQ(printed.find(c.after), std::string::npos) << printed;
    }
}

} // namespace style_bench_test
} // namespace kelmo

namespace kelmo {
namespace style_bench_test {

// A pick on a document's shape with text restyles the text in the saved
// part, and one undo takes the whole pick back.
TEST(StylePanelsOnBench, DocumentTextPickReachesThePartInOneStep)
{
    // The footer's text box ("Page " and the page number).
    RefPtr<ServiceDocument> opened = Open("poi/document/60316.docx");
    if (!opened || !opened->GetWordDocument())
        GTEST_SKIP() << "corpus document not found";
    Bench made(*opened, "shape-style", 3);
    ASSERT_TRUE(made.bench) << made.error;
    auto* panel = DynamicCast<DorvelShapeStyleViewController>(made.bench->stylePanel());
    ASSERT_TRUE(panel);
    StyleChooserView* style = panel->stylePage();
    style->layoutIfNeeded();
    ASSERT_EQ(style->examples().size(), 6u);
    ASSERT_TRUE(StyleChooserView::shownText(*style->examples()[0]));
    OfficeUndoManager& history = *opened->GetWordDocument()->GetUndoManager();
    const uint32_t start = history.GetUndoActionCount();
    std::string printed;
    if (Read(Save(*opened, "document-text-before.docx"), "word/footer2.xml", printed) == 77)
        GTEST_SKIP() << "lxml missing";
    EXPECT_NE(printed.find("box run b - i - colour - font - size -"), std::string::npos) << printed;
    // The bold example, then the grey one: a step each.
    style->frameViewWasSelected(style->examples()[1]);
    made.harness.advance(0.5);
    EXPECT_EQ(history.GetUndoActionCount(), start + 1);
    EXPECT_EQ(made.said.front(), "mask 8389116");
    printed.clear();
    Read(Save(*opened, "document-text-bold.docx"), "word/footer2.xml", printed);
    EXPECT_NE(printed.find("box run b 1 i 0 colour 000000 font ArialMT size -"), std::string::npos) << printed;
    style->frameViewWasSelected(style->examples()[3]);
    made.harness.advance(0.5);
    EXPECT_EQ(history.GetUndoActionCount(), start + 2);
    printed.clear();
    Read(Save(*opened, "document-text-grey.docx"), "word/footer2.xml", printed);
    EXPECT_NE(printed.find("colour A0A0A0 font ArialMT size -"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("box run b 1"), std::string::npos) << printed;
    // Undone once: bold again; twice: as it was.
    ASSERT_TRUE(made.bench->host().undo());
    printed.clear();
    Read(Save(*opened, "document-text-undone.docx"), "word/footer2.xml", printed);
    EXPECT_NE(printed.find("box run b 1 i 0 colour 000000 font ArialMT"), std::string::npos) << printed;
    ASSERT_TRUE(made.bench->host().undo());
    printed.clear();
    Read(Save(*opened, "document-text-undone2.docx"), "word/footer2.xml", printed);
    EXPECT_NE(printed.find("box run b - i - colour - font - size -"), std::string::npos) << printed;
}

} // namespace style_bench_test
} // namespace kelmo

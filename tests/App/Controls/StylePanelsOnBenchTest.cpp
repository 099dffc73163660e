// The style panels on the bench over corpus files: a style pick on a
// slide's shape is one undo step that the saved slide reads (lxml), the
// arrange page's front button and slider reorder the slide's shape tree,
// the presentation panel shows no wrap row; on a word-processing file the
// pick, the stacking order and the wrap reach word/document.xml, and the
// chart panel sends a chart behind shapes on the drawn page.

#include "App/Classes/UI/Choosers/ArrangeObjectChooserView.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/DorvelChartStyleViewController.h"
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
#include "Graphics/RasterCompare.h"

#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITableViewCell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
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

namespace kelmo {
namespace style_bench_test {

// The page of a saved document drawn by `kelmo convert` at 48 dpi.
RasterCompare::RGBImage DrawnPage(const std::filesystem::path& file)
{
    const std::filesystem::path png = file.parent_path() / (file.stem().string() + "-page.png");
    std::filesystem::remove(png);
    const std::string command = std::string(KELMO_BINARY_DIR) + "/tools/kelmo/kelmo convert --page 1 --dpi 48 "
        + file.string() + " " + png.string() + " 2>&1";
    if (std::system(command.c_str()) != 0)
        return {};
    return RasterCompare::ReadPNG(png);
}

std::array<uint8_t, 3> AtPoint(const RasterCompare::RGBImage& page, double x, double y)
{
    return page.At(int(x * 48 / 72), int(y * 48 / 72));
}

// The chart panel on a page where a floating chart lies over two floating
// rectangles: the slider sends the chart behind them and the wrap page
// wraps it above and below, each one step; the saved anchors say so, and
// the page drawn from the saved file shows the rectangle over the chart
// where they overlap and the chart's bars where nothing covers them.
TEST(StylePanelsOnBench, ChartPanelSendsAChartBehindShapesAndWrapsIt)
{
    const std::filesystem::path fixture
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "data" / "chart-page.docx";
    DocumentService::OpenRequest request;
    request.name = fixture.string();
    RefPtr<ServiceDocument> opened = DocumentService::OpenFile(fixture.string(), request).document;
    ASSERT_TRUE(opened && opened->GetWordDocument());
    const std::array<uint8_t, 3> kWhite { 255, 255, 255 }, kAmber { 0xFF, 0xC0, 0x00 }, kBar { 0x1F, 0x4E, 0x79 };
    // As made: the chart's white plot over the amber rectangle.
    const RasterCompare::RGBImage before = DrawnPage(Save(*opened, "chart-page-before.docx"));
    ASSERT_GT(before.width, 0) << "kelmo convert drew no page";
    EXPECT_EQ(AtPoint(before, 200, 180), kWhite);
    {
        Bench made(*opened, "chart-style", 2);
        ASSERT_TRUE(made.bench) << made.error;
        auto* panel = DynamicCast<DorvelChartStyleViewController>(made.bench->stylePanel());
        ASSERT_TRUE(panel);
        ArrangeObjectChooserView* arrange = panel->arrangePage();
        ASSERT_TRUE(arrange);
        EXPECT_TRUE(arrange->showWrapOption());
        arrange->cellForRowAtIndexPath(*arrange, { 0, 0 });
        EXPECT_EQ(arrange->slider()->maximumValue(), 2);
        EXPECT_EQ(arrange->slider()->value(), 2);
        OfficeUndoManager& history = *opened->GetWordDocument()->GetUndoManager();
        const uint32_t start = history.GetUndoActionCount();
        arrange->slider()->setValue(0);
        arrange->sliderChanged(*arrange->slider());
        EXPECT_EQ(history.GetUndoActionCount(), start + 1);
        EXPECT_FALSE(arrange->moveToBottomImageView()->isEnabled());
        arrange->SetWrapAttributesFromWrapTypeChooserValue(ArrangeObjectChooserView::kWrapAboveAndBelow);
        EXPECT_EQ(history.GetUndoActionCount(), start + 2);
    }
    const std::filesystem::path saved = Save(*opened, "chart-page-back.docx");
    std::string printed;
    const int status = Read(saved, "word/document.xml", printed);
    if (status != 77) {
        EXPECT_EQ(status, 0) << printed;
        EXPECT_NE(printed.find("python-docx opens it"), std::string::npos) << printed;
        // Back to front by relativeHeight: the chart, then the two rectangles.
        std::vector<std::pair<long, std::string>> stacked;
        size_t at = 0;
        while ((at = printed.find("anchor ", at)) != std::string::npos) {
            const size_t end = printed.find('\n', at);
            const std::string line = printed.substr(at, end - at);
            const size_t height = line.find(" height "), name = line.find(" name ");
            if (height != std::string::npos && name != std::string::npos)
                stacked.push_back({ std::atol(line.c_str() + height + 8), line.substr(name + 6) });
            if (line.find("Chart 3") != std::string::npos) {
                EXPECT_NE(line.find("anchor wrapTopAndBottom "), std::string::npos) << line;
            }
            at = end;
        }
        std::sort(stacked.begin(), stacked.end());
        ASSERT_EQ(stacked.size(), 3u) << printed;
        EXPECT_EQ(stacked[0].second, "Chart 3") << printed;
        EXPECT_EQ(stacked[1].second, "Rectangle 1") << printed;
        EXPECT_EQ(stacked[2].second, "Rectangle 2") << printed;
    }
    // The rectangle now covers the chart; the chart itself is still drawn.
    const RasterCompare::RGBImage after = DrawnPage(saved);
    ASSERT_GT(after.width, 0);
    EXPECT_EQ(AtPoint(after, 200, 180), kAmber);
    EXPECT_EQ(AtPoint(after, 230, 290), kBar);
    const std::filesystem::path golden
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "golden" / "chart-page-back.png";
    if (std::getenv("KELMO_UPDATE_GOLDEN"))
        std::filesystem::copy_file(saved.parent_path() / "chart-page-back-page.png", golden,
            std::filesystem::copy_options::overwrite_existing);
    const RasterCompare::Counts counts = RasterCompare::Compare(
        after, RasterCompare::ReadPNG(golden), saved.parent_path() / "chart-page-back-diff.png");
    EXPECT_EQ(counts.strict, 0) << "see " << saved.parent_path() / "chart-page-back-page.png";
}

} // namespace style_bench_test
} // namespace kelmo

namespace kelmo {
namespace style_bench_test {

// An embedded object shown only by its preview (its frame holds no shape
// properties) gets no examples: a picked look could not be saved.
TEST(StylePanelsOnBench, AnEmbeddedObjectsBarePreviewHasNoExamples)
{
    RefPtr<ServiceDocument> opened = Open("poi/slideshow/45545_Comment.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    OfficeUndoManager& history = *opened->GetPresentation()->GetUndoManager();
    const uint32_t start = history.GetUndoActionCount();
    Bench made(*opened, "picture-style", 3);
    ASSERT_TRUE(made.bench) << made.error;
    auto* panel = DynamicCast<DorvelImageStyleViewController>(made.bench->stylePanel());
    ASSERT_TRUE(panel);
    StyleChooserView* style = panel->stylePage();
    style->layoutIfNeeded();
    EXPECT_TRUE(style->examples().empty());
    EXPECT_EQ(history.GetUndoActionCount(), start);
}

} // namespace style_bench_test
} // namespace kelmo

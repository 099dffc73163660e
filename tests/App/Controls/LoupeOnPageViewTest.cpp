// The loupe over the word-processing page view of a corpus DOCX: its
// magnified content is the page view's own render of the same region,
// enlarged 1.5 times (round) or to 24-point lines (rectangular), within the
// Graphics layer's edge-pixel rule; the round loupe shows the caret even
// while the caret's view is hidden under the finger.

#include "App/Classes/UI/Loupe/NewMagnifierView.h"

#include "App/Classes/PageView/CoreTextScrollView.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "CorpusSupport.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Graphics/RasterCompare.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace kelmo {
namespace loupepage {

struct Opened {
    RefPtr<Document1> document;
    RefPtr<CoreTextScrollView> view;
};

Opened OpenOn(UITestHarness& harness)
{
    const std::filesystem::path source = test::CorpusRoot() / "generated" / "gen-docx-pydocx-sections.docx";
    RefPtr<Data> bytes = FileManager::ReadFileData(source.string(), uint64_t(1) << 26);
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    Opened opened;
    opened.document = bytes ? DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), error.get(), ui.get()) : nullptr;
    if (!opened.document)
        return opened;
    const GraphicsRect screen = harness.window().bounds();
    opened.view = DocumentScreens::pageView(*opened.document,
        { .frame = { 0, 0, screen.width, screen.height }, .parent = &harness.window(), .loadedPages = 1 })
                      .get();
    harness.advance(0.1);
    return opened;
}

// The loupe's image (drawn upright) beside the window's render at SCALE
// around the window point of content point AT.
RasterCompare::Counts CompareWithWindow(UITestHarness& harness, CoreTextScrollView& view, NewMagnifierView& loupe,
    GraphicsPoint at, double scale, double below, const std::string& stem)
{
    RefPtr<GraphicsImage> magnified = loupe.magnifiedImage(1);
    const GraphicsRect b = loupe.bounds();
    RefPtr<GraphicsContext> upright = GraphicsContext::CreateImageContext({ b.width, b.height }, 1);
    if (!magnified || !upright)
        return { 1, 1 };
    upright->DrawImage({ 0, 0, b.width, b.height }, *magnified);
    // The page view's own render, enlarged: the window drawn at SCALE, the
    // loupe's size cut around the touch (a line lower for the callout).
    const GraphicsPoint shown = view.convertPointToView({ at.x, at.y }, nullptr);
    RefPtr<GraphicsContext> window = harness.render(scale);
    if (!window)
        return { 1, 1 };
    const int left = int(std::lround(shown.x * scale - b.width / 2));
    const int top = int(std::lround(shown.y * scale - b.height / 2 + below));
    RasterCompare::RGBImage cut { int(b.width), int(b.height), {} };
    int ink = 0;
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x) {
            const GraphicsPixel p = window->GetPixel(left + x, top + y);
            cut.pixels.push_back(RasterCompare::OverWhite(p.red, p.green, p.blue, p.alpha));
            ink += p.red < 128 ? 1 : 0;
        }
    // Not a blank pair: text and the selection show in both.
    EXPECT_GT(ink, 40) << stem;
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
    std::filesystem::create_directories(out);
    upright->WritePNG((out / (stem + "-loupe.png")).string());
    return RasterCompare::Compare(RasterCompare::FromContext(*upright), cut, out / (stem + "-diff.png"));
}

TEST(LoupeOnPageView, MagnifiedContentIsThePageViewsOwnRenderEnlarged)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    UITestHarness harness;
    Opened opened = OpenOn(harness);
    ASSERT_TRUE(opened.view);
    CoreTextScrollView& view = *opened.view;
    Document1& doc = *opened.document;
    // A selected word, so no caret is drawn into either picture.
    view.selectRange(*DocumentRange::Create(doc.GetDocumentContent(), 40, 50));
    harness.advance(0.1);
    // On the selection's start, in the view's content units.
    const GraphicsRect start
        = view.cursorController().GetCursorRect(*view.documentInfo()->GetSelectionRange().GetStart());
    ASSERT_GT(start.height, 0);
    const GraphicsPoint at { view.pageViewsOffset() + start.x, start.y + start.height / 2 };

    Ref<NewMagnifierView> loupe = NewMagnifierView::initWithFrame({});
    loupe->setViewref(&view);
    loupe->setTouchPoint(at);
    // Text enlarged by a transform and text drawn at a device scale place
    // a few glyph edges differently: a handful of pixels, never a moved
    // line, word or fill (which fail in the thousands).
    const RasterCompare::Counts round = CompareWithWindow(harness, view, *loupe, at, 1.5, 0, "loupe-page-round");
    EXPECT_LT(round.asCoverage, 100) << "strict " << round.strict;

    // The callout: a 15-point line drawn 24 high, the touched line's top a
    // line above the middle. With the caret only (no selection handles,
    // which the loupe adds), against the page enlarged 1.6 times.
    view.selectRange(*DocumentRange::Create(doc.GetDocumentContent(), 45, 45));
    harness.advance(0.1);
    loupe->setSelectionStyle(true);
    loupe->setLineHeight(15);
    EXPECT_NEAR(loupe->magnification(), 1.6, 1e-9);
    const RasterCompare::Counts callout
        = CompareWithWindow(harness, view, *loupe, at, loupe->magnification(), 15, "loupe-page-rectangular");
    EXPECT_LT(callout.asCoverage, 250) << "strict " << callout.strict;
}

TEST(LoupeOnPageView, TheRectangularLoupeAddsTheSelectionsHandles)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    UITestHarness harness;
    Opened opened = OpenOn(harness);
    ASSERT_TRUE(opened.view);
    CoreTextScrollView& view = *opened.view;
    view.selectRange(*DocumentRange::Create(opened.document->GetDocumentContent(), 40, 50));
    harness.advance(0.1);
    const GraphicsRect start
        = view.cursorController().GetCursorRect(*view.documentInfo()->GetSelectionRange().GetStart());
    ASSERT_GT(start.height, 0);
    Ref<NewMagnifierView> loupe = NewMagnifierView::initWithFrame({});
    loupe->setViewref(&view);
    loupe->setSelectionStyle(true);
    loupe->setLineHeight(start.height);
    loupe->setTouchPoint({ view.pageViewsOffset() + start.x, start.y });
    RefPtr<GraphicsImage> magnified = loupe->magnifiedImage(1);
    ASSERT_TRUE(magnified);
    const GraphicsRect b = loupe->bounds();
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ b.width, b.height }, 1);
    image->DrawImage({ 0, 0, b.width, b.height }, *magnified);
    // The handle's bar in the caret's blue down the start (the page's
    // selection fill is a pale blue, its text near black).
    const GraphicsColor blue = CaretColor();
    int handle = 0;
    for (const GraphicsPixel& p : image->GetPixels())
        if (std::abs(p.red - blue.red * 255) < 40 && std::abs(p.green - blue.green * 255) < 40
            && std::abs(p.blue - blue.blue * 255) < 40)
            ++handle;
    EXPECT_GT(handle, int(start.height));
}

TEST(LoupeOnPageView, TheRoundLoupeShowsTheCaretItsViewHides)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    UITestHarness harness;
    Opened opened = OpenOn(harness);
    ASSERT_TRUE(opened.view);
    CoreTextScrollView& view = *opened.view;
    Document1& doc = *opened.document;
    view.becomeFirstResponder();
    view.selectRange(*DocumentRange::Create(doc.GetDocumentContent(), 45, 45));
    harness.advance(0.1);
    const GraphicsRect caret = view.cursorController().GetCursorRect(view.documentInfo()->insertionPoint());
    ASSERT_GT(caret.height, 0);
    // The caret's view hidden, as under the finger.
    view.SetCaretVisible(false);
    view.cursorController().GetCursorView().setHidden(true);
    const GraphicsPoint at { view.pageViewsOffset() + caret.x, caret.y + caret.height / 2 };
    Ref<NewMagnifierView> loupe = NewMagnifierView::initWithFrame({});
    loupe->setViewref(&view);
    loupe->setTouchPoint(at);
    RefPtr<GraphicsImage> magnified = loupe->magnifiedImage(1);
    ASSERT_TRUE(magnified);
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 100, 100 }, 1);
    image->DrawImage({ 0, 0, 100, 100 }, *magnified);
    const GraphicsColor blue = CaretColor();
    int caretPixels = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 40; x < 60; ++x) {
            const GraphicsPixel p = image->GetPixel(x, y);
            if (std::abs(p.red - blue.red * 255) < 40 && std::abs(p.green - blue.green * 255) < 40
                && std::abs(p.blue - blue.blue * 255) < 40)
                ++caretPixels;
        }
    // The bar, 1.5 times its height, down the middle.
    EXPECT_GT(caretPixels, int(caret.height));
}

} // namespace loupepage
} // namespace kelmo

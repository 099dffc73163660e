// The slide's zoom on the presentation screen, headless on the pad and the
// phone: settled zooms snap to "Fit" and (pad, landscape) "Full Screen"
// after their delay on the harness clock, the label's texts, the limits
// that keep the slide from half to twice its fit, the slide drawn again at
// its new size rather than stretched, Control+wheel and a pinch through the
// scroll view, and scales no gesture should settle.

#include "App/Printing/FilePrintOutput.h"
#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Printing/SlidePrinting.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/CorpusSupport.h"
#include "tests/Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace kelmo {
namespace slide_zoom_test {

struct Profile {
    const char* name;
    UIScreenProfile screen;
    bool landscape;
};

const Profile kPad { "pad landscape", UIScreenProfile::Tablet(), true };
const Profile kPhone { "phone portrait", UIScreenProfile::Phone(), false };

// The editor over a corpus deck in the harness's window.
class ZoomScreen {
public:
    explicit ZoomScreen(const Profile& profile, const char* deck = "poi/slideshow/themes.pptx")
        : m_harness(profile.screen)
    {
        DeviceInfo::SetIdiom(profile.screen.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                                : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        UIScreen::mainScreen().setOrientation(
            profile.landscape ? UIInterfaceOrientation::kLandscapeLeft : UIInterfaceOrientation::kPortrait);
        m_harness.window().setFrame(UIScreen::mainScreen().bounds());
        PresentationViewController::Setup setup;
        const std::string path = (test::CorpusRoot() / deck).string();
        setup.open = [path](const String*) {
            DocumentService::OpenRequest request;
            request.name = path;
            request.password = []() { return RefPtr<String>(); };
            return DocumentService::OpenFile(path, request);
        };
        m_editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"deck.pptx");
        m_editor->sheet = entry;
        m_editor->supportsAutoSave = false;
        m_harness.window().setRootViewController(m_editor.get());
        m_harness.advance(1.2);
        fit = slide().frame().width;
    }
    ~ZoomScreen()
    {
        m_harness.window().setRootViewController(nullptr);
        m_harness.advance(1);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
        DeviceInfo::SetIdiom(DeviceInfo::InterfaceIdiom::Pad);
        ResetCachedSystemChecks();
    }
    PresentationViewController& editor() { return *m_editor; }
    UIScrollView& scroll() { return *m_editor->_scrollView; }
    SingleSlideView& slide() { return *m_editor->_singleSlideView; }
    UITestHarness& harness() { return m_harness; }
    // A pinch that ended at scroll zoom z (the scroll view's own report).
    void settle(double z) { scroll().setZoomScale(z, false); }
    // The slide's width at its fit in the area it has now (the bars
    // hidden give it more).
    double fitNow() { return m_editor->slideWidthForScale(1); }
    double fit = 0;

private:
    UITestHarness m_harness;
    RefPtr<PresentationViewController> m_editor;
};

TEST(SlideZoom, SettledZoomsSnapAndShowTheirLabels)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    for (const Profile& profile : { kPad, kPhone }) {
        SCOPED_TRACE(profile.name);
        ZoomScreen screen(profile);
        ASSERT_GT(screen.fit, 0);
        PresentationViewController& editor = screen.editor();
        const double H = editor.view()->frame().height;
        // The label during a pinch, by the effective scale.
        struct Label {
            double scale;
            std::u16string text;
        } const labels[] = { { 0.95, u"Fit" }, { 1.0, u"Fit" }, { 1.5, u"150%" }, { 1.499, u"149%" }, { 0.5, u"50%" },
            { 2.0, u"200%" } };
        for (const Label& label : labels) {
            SCOPED_TRACE(label.scale);
            editor.updateZoomLabel(label.scale);
            ASSERT_TRUE(editor.zoomLabel());
            EXPECT_FALSE(editor.zoomLabel()->isHidden());
            EXPECT_EQ(editor.zoomLabel()->text(), label.text);
            const GraphicsSize text = editor.zoomLabel()->textSize();
            EXPECT_DOUBLE_EQ(editor.zoomLabel()->frame().width, text.width + 20);
            EXPECT_DOUBLE_EQ(editor.zoomLabel()->frame().height, text.height + 10);
        }
        EXPECT_EQ(editor.zoomLabelText(1.1, 1.1 * H, H), profile.landscape ? u"Full Screen" : u"110%");
        EXPECT_EQ(editor.zoomLabelText(1.3, 1.3 * H, H), u"130%");

        // 1.0 settles nothing: the same size, no snap waiting.
        screen.settle(1);
        screen.harness().advance(2);
        EXPECT_DOUBLE_EQ(editor.settledZoom(), 1);
        EXPECT_DOUBLE_EQ(screen.slide().frame().width, screen.fit);

        // 0.95 settles, then snaps to the fit 0.5 s later with the bars
        // shown.
        editor.showNavigationBarAndScrollingSlideList(false, false);
        const double area = screen.fitNow();
        screen.settle(0.95);
        EXPECT_DOUBLE_EQ(editor.settledZoom(), 0.95);
        EXPECT_NEAR(screen.slide().frame().width, 0.95 * area, 1e-6);
        EXPECT_TRUE(editor.zoomLabel()->isHidden());
        EXPECT_TRUE(editor._navBarAndScrollBarShouldBeVisible) << "the bars come back for the fit";
        screen.harness().advance(0.4);
        EXPECT_DOUBLE_EQ(editor.settledZoom(), 0.95) << "not before the delay";
        screen.harness().advance(1.5);
        EXPECT_DOUBLE_EQ(editor.settledZoom(), 1);
        EXPECT_NEAR(screen.slide().frame().width, screen.fitNow(), 1e-6);
        EXPECT_DOUBLE_EQ(screen.scroll().zoomScale(), 1);

        // A pad slide a little taller than the landscape screen snaps to
        // "Full Screen"; elsewhere the scale stays.
        const double taller = 1.08 * H / editor.slideHeightForScale(1);
        screen.settle(taller);
        screen.harness().advance(2);
        if (profile.landscape) {
            EXPECT_DOUBLE_EQ(editor.settledZoom(), PresentationViewController::kFullScreenZoom);
            EXPECT_FALSE(editor._navBarAndScrollBarShouldBeVisible) << "the bars go for the full screen";
        } else {
            EXPECT_NEAR(editor.settledZoom(), std::min(taller, 2.0), 1e-9);
        }
        editor.finishZoomingScrollView(1 / editor.settledZoom(), false, false);
        EXPECT_NEAR(editor.settledZoom(), 1, 1e-9);
    }
}

TEST(SlideZoom, TheSlideStaysFromHalfToTwiceItsFitAndIsDrawnAtItsSize)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ZoomScreen screen(kPad);
    PresentationViewController& editor = screen.editor();
    // Two frames' widths differ by their shapes' difference at the slide's
    // scale (each frame adds the same margin for its handles).
    auto frameSpread = [&screen] {
        const auto& frames = screen.slide().viewObjects();
        return frames.size() < 2 ? 0.0 : frames[0]->frame().width - frames[1]->frame().width;
    };
    const double spread = frameSpread();
    ASSERT_GT(std::fabs(spread), 20);
    screen.settle(2);
    EXPECT_DOUBLE_EQ(editor.settledZoom(), 2);
    EXPECT_NEAR(frameSpread(), 2 * spread, 2) << "the frames laid out at the size";
    // Drawn again at twice the size: no transform, twice the frame, the
    // slide's own scale doubled (before the bars make way for it).
    EXPECT_TRUE(screen.slide().transform() == GraphicsTransform::Identity());
    EXPECT_NEAR(screen.slide().frame().width, 2 * screen.fit, 1e-6);
    EXPECT_NEAR(screen.slide().getScaleFactor() * screen.slide().slideWidth(), 2 * screen.fit, 1e-6);
    screen.harness().advance(2);
    EXPECT_GE(screen.scroll().contentSize().width, screen.slide().frame().width);
    // No pinch enlarges it further; the limits follow the settled zoom.
    EXPECT_DOUBLE_EQ(screen.scroll().maximumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(screen.scroll().minimumZoomScale(), 0.25);
    screen.settle(1.5);
    EXPECT_DOUBLE_EQ(editor.settledZoom(), 2);
    // Down to half, and no further.
    const double area = screen.fitNow();
    screen.settle(0.25);
    EXPECT_NEAR(screen.slide().frame().width, 0.5 * area, 1e-6);
    screen.harness().advance(2);
    EXPECT_DOUBLE_EQ(editor.settledZoom(), 0.5);
    EXPECT_DOUBLE_EQ(screen.scroll().minimumZoomScale(), 1);
    screen.settle(0.5);
    EXPECT_DOUBLE_EQ(editor.settledZoom(), 0.5);
    EXPECT_NEAR(screen.slide().getScaleFactor() * screen.slide().slideWidth(), screen.slide().frame().width, 1e-6);

    // Scales no gesture should settle: the zoom and the limits stay
    // finite, the slide between half and twice its fit.
    for (double z :
        { std::numeric_limits<double>::quiet_NaN(), 0.0, -1.0, std::numeric_limits<double>::infinity(), 1e9, 1e-9 }) {
        SCOPED_TRACE(z);
        const double before = editor.settledZoom();
        editor.finishZoomingScrollView(z, true, false);
        const double after = editor.settledZoom();
        EXPECT_TRUE(std::isfinite(after));
        EXPECT_GE(after, 0.5);
        EXPECT_LE(after, 2);
        if (!(z > 0) || !std::isfinite(z)) {
            EXPECT_DOUBLE_EQ(after, before);
        }
        EXPECT_TRUE(std::isfinite(screen.scroll().maximumZoomScale()));
        EXPECT_TRUE(std::isfinite(screen.scroll().minimumZoomScale()));
        EXPECT_DOUBLE_EQ(screen.scroll().maximumZoomScale() * after, 2);
        EXPECT_DOUBLE_EQ(screen.scroll().minimumZoomScale() * after, 0.5);
        EXPECT_DOUBLE_EQ(screen.scroll().zoomScale(), 1);
        screen.harness().advance(2);
    }
}

// Settled at 2.0 the slide is drawn again at twice its size: what the
// window shows of it equals the editor's drawing of the slide
// (`kelmo convert --screen`) at twice the fit's resolution.
TEST(SlideZoom, TheSlideAtTwiceItsFitIsTheScreenDrawingAtTwiceTheResolution)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ZoomScreen screen(kPad);
    PresentationViewController& editor = screen.editor();
    screen.settle(2);
    screen.harness().advance(2);
    ASSERT_DOUBLE_EQ(editor.settledZoom(), 2);
    const GraphicsRect slide = screen.slide().convertRectToView(screen.slide().bounds(), nullptr);
    RefPtr<GraphicsContext> shown = screen.harness().render(1);
    ASSERT_TRUE(shown);
    // The part of the slide the window shows.
    const double left = std::max(0.0, slide.x), top = std::max(0.0, slide.y);
    const double right = std::min<double>(shown->GetWidth(), slide.x + slide.width);
    const double bottom = std::min<double>(shown->GetHeight(), slide.y + slide.height);
    ASSERT_GT(right - left, 200);
    ASSERT_GT(bottom - top, 200);

    PresentationDocument& deck = *editor.presentationDocument();
    SlideOutputOptions options;
    options.slide = 1;
    options.screen = true;
    options.dpi = 72 * slide.width / SlidePoints(deck).width;
    test::MemoryPrintOutput output;
    PrintSlides(deck, output, SlideOutputKind::PNG, options);
    const ImageDecoder::Result drawn = ImageDecoder::Decode(output.bytes);
    ASSERT_TRUE(drawn.Ok()) << drawn.error;
    EXPECT_NEAR(drawn.width, slide.width, 1);

    using RasterCompare::RGBImage;
    const RGBImage window = RasterCompare::FromContext(*shown);
    const int x0 = int(std::ceil(left)), y0 = int(std::ceil(top));
    const int w = int(right) - x0 - 1, h = int(bottom) - y0 - 1;
    RGBImage a { w, h, {} }, b { w, h, {} };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            a.pixels.push_back(window.At(x0 + x, y0 + y));
            const int dx = std::clamp(int(std::lround(x0 + x - slide.x)), 0, drawn.width - 1);
            const int dy = std::clamp(int(std::lround(y0 + y - slide.y)), 0, drawn.height - 1);
            const uint8_t* p = &drawn.rgba[(size_t(dy) * size_t(drawn.width) + size_t(dx)) * 4];
            b.pixels.push_back(RasterCompare::OverWhite(p[0], p[1], p[2], p[3]));
        }
    const RasterCompare::Counts counts = RasterCompare::Compare(a, b);
    EXPECT_LE(counts.asCoverage, w * h / 1000) << counts.strict << " strict of " << w * h;
    // A stretched picture of the fit would blur every edge: far more.
    if (const char* out = std::getenv("KELMO_ZOOM_RENDER_OUT")) {
        screen.harness().writePNG(std::string(out) + "/window.png", 1);
        std::ofstream(std::string(out) + "/convert.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(output.bytes.data()), std::streamsize(output.bytes.size()));
    }
}

// The zoom recogniser lives with the screen's views on the scroll view and
// only places the zoom label between a pinch's fingers; the five play
// recognisers come with play and go with it, and disposal lets go of all
// six.
TEST(SlideZoom, TheZoomRecogniserPlacesTheLabelAndThePlayOnesComeAndGo)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ZoomScreen screen(kPad);
    PresentationViewController& editor = screen.editor();
    UIPinchGestureRecognizer* zoom = editor._zoomGestureRecognizer.get();
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->view(), &screen.scroll());
    EXPECT_FALSE(editor.gestureRecognizerShouldBegin(*zoom)) << "no touches: never begins";
    EXPECT_FALSE(editor._singleTapGestureRecognizer) << "no play recognisers while editing";

    const GraphicsRect f = screen.slide().frame();
    const GraphicsPoint centre = screen.scroll().convertPointToView({ f.x + f.width / 2, f.y + f.height / 2 }, nullptr);
    screen.harness().pinch(centre, 100, 130);
    const GraphicsRect shown = editor.zoomLabel()->frame();
    const GraphicsPoint label { shown.x, shown.y };
    const GraphicsPoint expected = editor.view()->convertPointFromView(centre, nullptr);
    EXPECT_NEAR(label.x, expected.x, 1) << "the label's origin between the fingers";
    EXPECT_NEAR(label.y, expected.y, 1);
    EXPECT_NE(zoom->state(), UIGestureRecognizerState::kBegan) << "the scroll view's pinch zooms, not this";
    screen.harness().advance(2);

    editor.installGestureRecognizers();
    UIGestureRecognizer* five[] = { editor._singleTapGestureRecognizer.get(), editor._doubleTapGestureRecognizer.get(),
        editor._pinchGestureRecognizer.get(), editor._swipeLeftGestureRecognizer.get(),
        editor._swipeRightGestureRecognizer.get() };
    for (UIGestureRecognizer* r : five) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->view(), &screen.scroll());
        EXPECT_TRUE(editor.gestureRecognizerShouldBegin(*r));
    }
    EXPECT_EQ(editor._doubleTapGestureRecognizer->numberOfTapsRequired, 2);
    EXPECT_EQ(editor._swipeLeftGestureRecognizer->direction, UISwipeGestureRecognizer::kLeft);
    EXPECT_EQ(editor._swipeRightGestureRecognizer->direction, UISwipeGestureRecognizer::kRight);
    EXPECT_FALSE(zoom->isEnabled()) << "no zoom label while playing";
    EXPECT_FALSE(editor.shouldRecognizeSimultaneouslyWithGestureRecognizer(*five[0], *five[1]));
    EXPECT_FALSE(editor.shouldRecognizeSimultaneouslyWithGestureRecognizer(*five[1], *five[0]));
    EXPECT_TRUE(editor.shouldRecognizeSimultaneouslyWithGestureRecognizer(*five[2], *five[0]));
    EXPECT_TRUE(editor.shouldRecognizeSimultaneouslyWithGestureRecognizer(*zoom, *five[3]));

    editor.removeGestureRecognizers();
    for (UIGestureRecognizer* r : five)
        EXPECT_EQ(r->view(), nullptr);
    EXPECT_TRUE(zoom->isEnabled());
    Ref<UIPinchGestureRecognizer> kept(*zoom);
    editor.releaseGestureRecognizers();
    EXPECT_FALSE(editor._singleTapGestureRecognizer);
    EXPECT_FALSE(editor._zoomGestureRecognizer);
    EXPECT_EQ(kept->view(), nullptr);
    EXPECT_EQ(kept->delegate(), nullptr);
}

TEST(SlideZoom, ANewerZoomReplacesAWaitingSnap)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ZoomScreen screen(kPad);
    PresentationViewController& editor = screen.editor();
    screen.settle(0.95);
    screen.harness().advance(0.2);
    // Settled again before the snap ran: the snap to the fit is dropped.
    screen.settle(1.6 / 0.95);
    EXPECT_NEAR(editor.settledZoom(), 1.6, 1e-9);
    const double width = screen.slide().frame().width;
    screen.harness().advance(3);
    EXPECT_NEAR(editor.settledZoom(), 1.6, 1e-9);
    EXPECT_DOUBLE_EQ(screen.slide().frame().width, width);
    // Back near the fit, the snap starts its zoom; a step of the person's
    // while it animates is theirs, and is checked and snapped in turn.
    editor.finishZoomingScrollView(1 / 1.6, false, false);
    EXPECT_DOUBLE_EQ(editor.settledZoom(), 1) << "1.6 then 1 / 1.6 is the fit";
    screen.settle(1.02);
    screen.harness().advance(0.55);
    EXPECT_NEAR(editor.settledZoom(), 1.02, 1e-9) << "the snap's zoom is animating";
    screen.settle(0.93 / 1.02 / screen.scroll().zoomScale() * screen.scroll().zoomScale());
    EXPECT_NEAR(editor.settledZoom(), 0.93, 1e-9);
    screen.harness().advance(3);
    EXPECT_DOUBLE_EQ(editor.settledZoom(), 1) << "the person's 0.93 snapped to the fit";
}

TEST(SlideZoom, ControlWheelAndPinchZoomTheSlide)
{
    KELMO_SKIP_WITHOUT_CORPUS();
    ZoomScreen screen(kPad);
    PresentationViewController& editor = screen.editor();
    // Control+wheel: the scroll view's zoom about the pointer, each step
    // settled.
    const GraphicsRect frame = screen.slide().frame();
    const GraphicsPoint middle { frame.x + frame.width / 2, frame.y + frame.height / 2 };
    // A step up and two down: back near the fit, snapped to it, the label
    // gone once the snap has settled.
    screen.scroll().zoomByFactor(1.1, middle);
    screen.scroll().zoomByFactor(1 / 1.1, middle);
    screen.scroll().zoomByFactor(1 / 1.1, middle);
    EXPECT_NEAR(editor.settledZoom(), 1 / 1.1, 1e-9);
    screen.harness().advance(3);
    EXPECT_DOUBLE_EQ(editor.settledZoom(), 1);
    EXPECT_TRUE(editor.zoomLabel()->isHidden());
    screen.scroll().zoomByFactor(1.25, middle);
    EXPECT_NEAR(screen.slide().frame().width, 1.25 * screen.fit, 1e-6);
    screen.scroll().zoomByFactor(1.25, middle);
    screen.harness().advance(2);
    EXPECT_NEAR(editor.settledZoom(), 1.5625, 1e-9);
    for (int i = 0; i < 10; ++i)
        screen.scroll().zoomByFactor(1.25, middle);
    EXPECT_DOUBLE_EQ(editor.settledZoom(), 2);
    // Two fingers drawn together on the harness: the label shows during
    // the pinch, and the slide ends smaller than it began.
    const GraphicsPoint centre = screen.harness().pointInView(screen.scroll(), middle);
    screen.harness().pinch(centre, 200, 100);
    screen.harness().advance(2);
    EXPECT_LT(editor.settledZoom(), 2);
    EXPECT_GE(editor.settledZoom(), 0.5);
    EXPECT_TRUE(editor.zoomLabel()->isHidden());
    EXPECT_NEAR(screen.slide().getScaleFactor() * screen.slide().slideWidth(), screen.slide().frame().width, 1e-6);
    // With zooming switched off, the pinch leaves the slide alone.
    const double settled = editor.settledZoom();
    editor._disableZooming = true;
    screen.harness().pinch(centre, 100, 200);
    screen.harness().advance(2);
    EXPECT_DOUBLE_EQ(editor.settledZoom(), settled);
}

} // namespace slide_zoom_test
} // namespace kelmo

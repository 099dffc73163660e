// One frame of a rectangle on a page in a window for a person: a mouse drag
// moves it, a drag on its corner resizes it. Each finished change prints
// the object's extent (inches) as a JSON line, so a check under Xvfb can
// drive it with real X events on the real clock. With --png OUT it renders
// the page headless instead.

#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#ifdef KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace kelmo {
namespace {

class Page final : public BaseOfficeDocumentFrameView {
public:
    static Ref<Page> make() { return adoptRef(new Page()); }
    bool answersFrameMessage(FrameDelegateMessage message) const override
    {
        return message == FrameDelegateMessage::kContentVisuallyChanged
            || BaseOfficeDocumentFrameView::answersFrameMessage(message);
    }
    void contentVisuallyChanged(BaseOfficeDocumentFrameView* frame) override
    {
        double l = 0, t = 0, r = 0, b = 0;
        frame->dorvelItem()->GetDisplayExtent(&l, &t, &r, &b);
        std::printf("{\"left\": %.4f, \"top\": %.4f, \"right\": %.4f, \"bottom\": %.4f}\n", l, t, r, b);
        std::fflush(stdout);
    }

private:
    Page() : BaseOfficeDocumentFrameView({ 0, 0, 320, 480 })
    {
        setTopLevelView(true);
        setScaleFactor(72);
        setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    }
};

struct Scene {
    Ref<Page> page = Page::make();
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    RefPtr<BaseOfficeDocumentFrameView> frame;
};

Scene Build(UIWindow& window)
{
    Scene scene;
    scene.shape->SetExtent_(1, 1, 3, 2);
    const GraphicsRect r = scene.page->GetObjectBaseRect(scene.shape.get());
    const double m = BaseOfficeDocumentFrameView::kFrameMargin;
    scene.frame = BaseOfficeDocumentFrameView::initWithFrame({ r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m });
    scene.frame->setFrameType(2);
    scene.page->addFrame(*scene.frame);
    scene.frame->SetDorvelObjectBase(scene.shape.get());
    scene.frame->setScaleFactor(72);
    scene.frame->setDelegate(scene.page.get());
    window.addSubview(*scene.page);
    return scene;
}

} // namespace
} // namespace kelmo

int main(int argc, char** argv)
{
    using namespace kelmo;
    const char* png = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--png") && i + 1 < argc) {
            png = argv[++i];
        } else {
            std::fprintf(stderr, "usage: frames_demo [--png OUT]\n");
            return 2;
        }
    }
    UIScreenProfile profile;
    profile.portraitSize = { 320, 480 };
    profile.scale = 1;
    if (png) {
        UITestHarness harness(profile);
        Scene scene = Build(harness.window());
        return harness.writePNG(png, 1) ? 0 : 1;
    }
#ifdef KELMO_HAVE_X11
    UIScreen::setProfile(profile);
    Ref<UIWindow> window = UIWindow::Create(UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    Scene scene = Build(*window);
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(window, nullptr, &error);
    if (!x11) {
        std::fprintf(stderr, "frames_demo: %s\n", error.c_str());
        return 1;
    }
    return x11->run();
#else
    std::fprintf(stderr, "frames_demo: built without a window back end (libx11-dev)\n");
    return 1;
#endif
}

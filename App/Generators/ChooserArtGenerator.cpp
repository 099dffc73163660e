// Draws the hue slider's artwork of the further-colours screen and writes
// it as PNGs into the folder given: the track left of the thumb
// (left_track_image.png), the track right of it (right_track_image.png),
// both 11 x 9 with 5-pixel round ends so they stretch from a left cap of
// 5, and the thumb (colour_slide_button.png), a 23-pixel white knob with a
// grey rim. Run by the build (App/CMakeLists.txt); not installed.

#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using kelmo::GraphicsColor;
using kelmo::GraphicsContext;
using kelmo::RefPtr;

void RoundedBar(GraphicsContext& context, double width, double height, const GraphicsColor& fill)
{
    const double r = height / 2;
    context.BeginPath();
    context.AddEllipticalArc(r, r, r, r, M_PI / 2, M_PI);
    context.AddEllipticalArc(width - r, r, r, r, -M_PI / 2, M_PI);
    context.ClosePath();
    context.SetFillColor(fill);
    context.FillPath();
}

bool Write(RefPtr<GraphicsContext> context, const std::string& folder, const char* name)
{
    const std::string path = folder + "/" + name;
    if (!context || !context->WritePNG(path)) {
        std::fprintf(stderr, "chooser art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    RefPtr<GraphicsContext> left = GraphicsContext::CreateImage(11, 9);
    RefPtr<GraphicsContext> right = GraphicsContext::CreateImage(11, 9);
    RefPtr<GraphicsContext> thumb = GraphicsContext::CreateImage(23, 23);
    if (!left || !right || !thumb) {
        std::fprintf(stderr, "chooser art: no image\n");
        return 1;
    }
    RoundedBar(*left, 11, 9, { 0, 122 / 255.0, 1, 1 });
    RoundedBar(*right, 11, 9, { 0.71, 0.71, 0.71, 1 });
    thumb->SetFillColor({ 0.6, 0.6, 0.6, 1 });
    thumb->FillEllipse({ 0, 0, 23, 23 });
    thumb->SetFillColor({ 1, 1, 1, 1 });
    thumb->FillEllipse({ 1, 1, 21, 21 });
    const bool written = Write(left, folder, "left_track_image.png") && Write(right, folder, "right_track_image.png")
        && Write(thumb, folder, "colour_slide_button.png");
    return written ? 0 : 1;
}

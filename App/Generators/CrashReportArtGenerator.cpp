// Draws the crash report offer's pictures and writes them as PNGs into
// the folder given, at two pixels a point: the close button (i_close.png,
// 28 points, a white cross on a dark disc), the check box (box.png, 36
// points, a white frame) and the ticked check box (boxSelected.png, the
// frame with a white tick). Run by the build (App/CMakeLists.txt); not
// installed.

#include "Platform/Graphics/GraphicsContext.h"

#include <cstdio>
#include <string>

namespace {

using kelmo::GraphicsColor;
using kelmo::GraphicsContext;
using kelmo::RefPtr;

constexpr GraphicsColor kWhite { 1, 1, 1, 1 };

bool Write(RefPtr<GraphicsContext> context, const std::string& folder, const char* name)
{
    const std::string path = folder + "/" + name;
    if (!context || !context->WritePNG(path)) {
        std::fprintf(stderr, "crash report art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

RefPtr<GraphicsContext> Close()
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(56, 56);
    if (!context)
        return nullptr;
    context->SetFillColor({ 0.25, 0.25, 0.25, 0.9 });
    context->FillEllipse({ 2, 2, 52, 52 });
    context->SetStrokeColor(kWhite);
    context->SetLineWidth(5);
    context->SetLineCap(1);
    context->BeginPath();
    context->MoveTo(18, 18);
    context->LineTo(38, 38);
    context->MoveTo(38, 18);
    context->LineTo(18, 38);
    context->StrokePath();
    return context;
}

RefPtr<GraphicsContext> Box(bool ticked)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(72, 72);
    if (!context)
        return nullptr;
    context->SetFillColor({ 1, 1, 1, 0.15 });
    context->FillRect({ 6, 6, 60, 60 });
    context->SetStrokeColor(kWhite);
    context->SetLineWidth(5);
    context->StrokeRect({ 6, 6, 60, 60 });
    if (ticked) {
        context->SetLineWidth(8);
        context->SetLineCap(1);
        context->BeginPath();
        context->MoveTo(18, 37);
        context->LineTo(31, 51);
        context->LineTo(55, 21);
        context->StrokePath();
    }
    return context;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = Write(Close(), folder, "i_close.png") && Write(Box(false), folder, "box.png")
        && Write(Box(true), folder, "boxSelected.png");
    return written ? 0 : 1;
}

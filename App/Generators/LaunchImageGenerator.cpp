// Draws the launch pictures the security splash shows and writes them as
// PNGs into the folder given, at two pixels a point: the phone's
// (Default.png, 414 x 716 points: the largest phone below its status bar;
// Default-568h.png, 320 x 548) and the pad's (Default-KelmoHD-Portrait.png,
// 768 x 1024; Default-KelmoHD-Landscape.png, 1024 x 768). Each is the
// browser as it first shows: a navigation bar over an empty grey list,
// with the app's document mark in the middle. Run by the build
// (App/CMakeLists.txt); not installed.

#include "Platform/Graphics/GraphicsContext.h"

#include <cstdio>
#include <string>

namespace {

using kelmo::GraphicsColor;
using kelmo::GraphicsContext;
using kelmo::GraphicsRect;
using kelmo::RefPtr;

constexpr int kPixelsPerPoint = 2;

RefPtr<GraphicsContext> Launch(double width, double height)
{
    RefPtr<GraphicsContext> context
        = GraphicsContext::CreateImage(int(width) * kPixelsPerPoint, int(height) * kPixelsPerPoint);
    if (!context)
        return nullptr;
    context->ScaleCTM(kPixelsPerPoint, kPixelsPerPoint);
    // The list's grey, the bar's light band and its hairline.
    context->SetFillColor({ 0.937, 0.937, 0.957, 1 });
    context->FillRect({ 0, 0, width, height });
    context->SetFillColor({ 0.97, 0.97, 0.97, 1 });
    context->FillRect({ 0, 0, width, 44 });
    context->SetFillColor({ 0.7, 0.7, 0.72, 1 });
    context->FillRect({ 0, 44, width, 0.5 });
    // The document mark: a white page with a folded corner and three lines.
    const double w = 72, h = 92, x = (width - w) / 2, y = (height - h) / 2;
    context->SetFillColor({ 1, 1, 1, 1 });
    context->SetStrokeColor({ 0.55, 0.58, 0.64, 1 });
    context->SetLineWidth(2);
    context->BeginPath();
    context->MoveTo(x, y);
    context->LineTo(x + w - 20, y);
    context->LineTo(x + w, y + 20);
    context->LineTo(x + w, y + h);
    context->LineTo(x, y + h);
    context->ClosePath();
    context->FillAndStrokePath();
    context->BeginPath();
    context->MoveTo(x + w - 20, y);
    context->LineTo(x + w - 20, y + 20);
    context->LineTo(x + w, y + 20);
    context->StrokePath();
    context->SetFillColor({ 0.16, 0.42, 0.78, 1 });
    for (int line = 0; line < 3; ++line)
        context->FillRect(GraphicsRect { x + 12, y + 36 + line * 16, line == 2 ? w - 36 : w - 24, 6 });
    return context;
}

bool Write(RefPtr<GraphicsContext> context, const std::string& folder, const char* name)
{
    const std::string path = folder + "/" + name;
    if (!context || !context->WritePNG(path)) {
        std::fprintf(stderr, "launch images: cannot write %s\n", path.c_str());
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
    const bool written = Write(Launch(414, 716), folder, "Default.png")
        && Write(Launch(320, 548), folder, "Default-568h.png")
        && Write(Launch(768, 1024), folder, "Default-KelmoHD-Portrait.png")
        && Write(Launch(1024, 768), folder, "Default-KelmoHD-Landscape.png");
    return written ? 0 : 1;
}

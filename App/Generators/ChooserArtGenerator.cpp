// Draws the hue slider's artwork of the further-colours screen and writes
// it as PNGs into the folder given: the track left of the thumb
// (left_track_image.png), the track right of it (right_track_image.png),
// both 11 x 9 with 5-pixel round ends so they stretch from a left cap of
// 5, and the thumb (colour_slide_button.png), a 23-pixel white knob with a
// grey rim; and the Format Cells panel's four tab glyphs, 30 x 30 in grey:
// cellstyle.png (a swatch half filled), celltype.png (a number sign),
// cellsize.png (a width between two bars), cellalign.png (text lines flush
// left); and the arrange page's stacking buttons, 30 x 30: moveToBottom.png
// (a grey square behind an outlined one, an arrow down) and moveToTop.png
// (the grey square in front, an arrow up). Run by the build (App/CMakeLists.txt); not installed.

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
    RefPtr<GraphicsContext> style = GraphicsContext::CreateImage(30, 30);
    RefPtr<GraphicsContext> type = GraphicsContext::CreateImage(30, 30);
    RefPtr<GraphicsContext> size = GraphicsContext::CreateImage(30, 30);
    RefPtr<GraphicsContext> align = GraphicsContext::CreateImage(30, 30);
    if (!style || !type || !size || !align) {
        std::fprintf(stderr, "chooser art: no image\n");
        return 1;
    }
    const GraphicsColor grey { 0.35, 0.37, 0.40, 1 };
    for (GraphicsContext* glyph : { style.get(), type.get(), size.get(), align.get() }) {
        glyph->SetStrokeColor(grey);
        glyph->SetFillColor(grey);
        glyph->SetLineWidth(2.5);
    }
    style->StrokeRect({ 5, 5, 20, 20 });
    style->BeginPath();
    style->MoveTo(5, 25);
    style->LineTo(25, 5);
    style->LineTo(25, 25);
    style->ClosePath();
    style->FillPath();
    type->BeginPath();
    type->MoveTo(12, 4);
    type->LineTo(9, 26);
    type->MoveTo(21, 4);
    type->LineTo(18, 26);
    type->MoveTo(5, 11);
    type->LineTo(26, 11);
    type->MoveTo(4, 19);
    type->LineTo(25, 19);
    type->StrokePath();
    size->BeginPath();
    size->MoveTo(4, 5);
    size->LineTo(4, 25);
    size->MoveTo(26, 5);
    size->LineTo(26, 25);
    size->MoveTo(8, 15);
    size->LineTo(22, 15);
    size->MoveTo(12, 11);
    size->LineTo(8, 15);
    size->LineTo(12, 19);
    size->MoveTo(18, 11);
    size->LineTo(22, 15);
    size->LineTo(18, 19);
    size->StrokePath();
    align->BeginPath();
    const double lengths[] = { 22, 14, 20, 10 };
    for (int line = 0; line < 4; ++line) {
        align->MoveTo(4, 6 + line * 6);
        align->LineTo(4 + lengths[line], 6 + line * 6);
    }
    align->StrokePath();
    RefPtr<GraphicsContext> bottom = GraphicsContext::CreateImage(30, 30);
    RefPtr<GraphicsContext> top = GraphicsContext::CreateImage(30, 30);
    if (!bottom || !top) {
        std::fprintf(stderr, "chooser art: no image\n");
        return 1;
    }
    for (int front = 0; front < 2; ++front) {
        GraphicsContext& glyph = front ? *top : *bottom;
        glyph.SetStrokeColor(grey);
        glyph.SetFillColor(grey);
        glyph.SetLineWidth(2);
        // The square the arrow moves: behind the outline for the back
        // button, over it for the front one.
        if (front) {
            glyph.StrokeRect({ 11, 11, 14, 14 });
            glyph.FillRect({ 4, 4, 14, 14 });
        } else {
            glyph.FillRect({ 4, 4, 14, 14 });
            glyph.SetFillColor({ 1, 1, 1, 1 });
            glyph.FillRect({ 11, 11, 14, 14 });
            glyph.StrokeRect({ 11, 11, 14, 14 });
        }
        glyph.BeginPath();
        glyph.MoveTo(26, front ? 9 : 3);
        glyph.LineTo(26, front ? 1 : 9);
        glyph.StrokePath();
    }
    const bool written = Write(bottom, folder, "moveToBottom.png") && Write(top, folder, "moveToTop.png")
        && Write(left, folder, "left_track_image.png") && Write(right, folder, "right_track_image.png")
        && Write(thumb, folder, "colour_slide_button.png") && Write(style, folder, "cellstyle.png")
        && Write(type, folder, "celltype.png") && Write(size, folder, "cellsize.png")
        && Write(align, folder, "cellalign.png");
    return written ? 0 : 1;
}

// Draws the selection handle's knob and writes it as PNG to the path given:
// a disc of the caret's blue filling a square of kSelectionHandleImageSide
// pixels, hard-edged like the caret bar, on a clear ground.
// Run by the build (App/CMakeLists.txt); not installed.

#include "App/Classes/PageView/SelectionHandleImage.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    const int side = kelmo::kSelectionHandleImageSide;
    kelmo::RefPtr<kelmo::GraphicsContext> context = kelmo::GraphicsContext::CreateImage(side, side);
    if (!context) {
        std::fprintf(stderr, "selection handle: no %dx%d image\n", side, side);
        return 1;
    }
    context->SetAntialias(false);
    context->SetFillColor(kelmo::kCaretBlue);
    context->FillEllipse({ 0, 0, double(side), double(side) });
    if (!context->WritePNG(argv[1])) {
        std::fprintf(stderr, "selection handle: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

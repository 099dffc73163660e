// Writes OUTDIR/fills.ppt for tests/interop/ppt_fills_libreoffice.py: a new
// deck whose first slide holds, left to right, rectangles filled by the
// model with a red-to-blue gradient (linear at 0, 90 and 45 degrees, from
// the centre, from the top left corner, following the shape), one with a
// yellow-on-navy pattern, a linear one through green half way, one filled
// with a 2 x 2 picture (red, green over blue, white), then an elbow
// connector whose point is a quarter of the way along. One line per shape:
// its kind, its left and top in EMU.

#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace kelmo;

struct Gradient {
    const char* kind;
    int style; // -1: a pattern, -2: a picture
    double angle;
    int direction;
    bool middle; // a green stop half way
};

constexpr Gradient kFills[] = {
    { "linear-0", 0, 0, 0, false },
    { "linear-90", 0, 90, 0, false },
    { "linear-45", 0, 45, 0, false },
    { "centre", 1, 0, 2, false },
    { "top-left", 2, 0, 4, false },
    { "shape", 3, 0, 2, false },
    { "pattern", -1, 0, 0, false },
    { "three-stops", 0, 0, 0, true },
    { "picture", -2, 0, 0, false },
};

// A 2 x 2 24-bit DIB, rows bottom up: blue and white, then red and green.
Ref<ImageAttributes1> FillPicture()
{
    const std::vector<uint8_t> bytes = {
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, //
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
        0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, //
        0, 0, 0xFF, 0, 0xFF, 0, 0, 0, //
    };
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->SetData(Data::Create(std::span<const uint8_t>(bytes)).get());
    picture->m_type = ImageAttributes1::kImageDIB;
    return picture;
}

long Emu(double inches)
{
    return std::lround(inches * 914400);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelmo_ppt_fill_decks OUTDIR\n");
        return 2;
    }
    RefPtr<PresentationDocument> deck = PPTReaderWriter::NewPresentationForPPT();
    if (!deck || !deck->GetSlideCount())
        return 1;
    Slide& slide = *deck->GetSlides()[0];
    double left = 0.125;
    for (const Gradient& g : kFills) {
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(slide.NewRectangle(left, 3, left + 1.1, 4.1));
        if (!shape)
            return 1;
        KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
        fill->DoSetColor(0x00FF00FF);
        if (g.style >= 0) {
            KelmoGradient* gradient = fill->GetOrCreateGradient();
            gradient->SetGradientStyle_(g.style);
            gradient->SetAngle_(g.angle);
            gradient->SetDirection_(g.direction);
            gradient->SetGradientColor_(0, 0xFF0000FF);
            gradient->SetGradientColor_(1, 0x0000FFFF);
            if (g.middle)
                gradient->SetGradientColor_(0.5, 0x00FF00FF);
            fill->SetFillType(KelmoFillStyle::kFillGradient);
        } else if (g.style == -2) {
            fill->SetImage(FillPicture().get());
        } else {
            KelmoPattern* pattern = fill->GetOrCreatePattern();
            pattern->SetPatternType(KelmoPattern::PatternTypeFromName(KSTR("dkUpDiag")));
            pattern->SetForegroundColor_(0xFFFF00FF);
            pattern->SetBackgroundColor_(0x000080FF);
            fill->SetFillType(KelmoFillStyle::kFillPattern);
        }
        std::printf("%s %ld %ld\n", g.kind, Emu(left), Emu(3));
        left += 1.2;
    }
    auto* line = DynamicCast<KelmoLine>(slide.NewLine(1, 5, 4, 6.5));
    if (!line)
        return 1;
    line->SetConnectorType(2);
    line->SetConnectionPoint(0.25);
    std::printf("connector %ld %ld\n", Emu(1), Emu(5));
    std::string reason;
    RefPtr<Data> bytes = PPTReaderWriter::PresentationToPPTData(*deck, reason);
    if (!bytes) {
        std::fprintf(stderr, "kelmo_ppt_fill_decks: %s\n", reason.c_str());
        return 1;
    }
    std::ofstream out(std::string(argv[1]) + "/fills.ppt", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->Bytes()), static_cast<std::streamsize>(bytes->Length()));
    return out ? 0 : 1;
}

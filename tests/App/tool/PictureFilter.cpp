// kelmo_picture_filter OP IN OUT
//
// Applies one picture operation of the app to a PNG, JPEG, GIF, BMP or TIFF
// file and writes the result as PNG: "grey" (the greyscale recolour),
// "bw25", "bw50", "bw75" (the black-and-white recolours), or "resize:W:H"
// (downSize to fit W x H). For tests/interop/picture_filters_imagemagick.py.

#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace kelmo;

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelmo_picture_filter grey|bw25|bw50|bw75|resize:W:H IN OUT\n");
        return 2;
    }
    const std::string op = argv[1];
    RefPtr<Data> bytes = FileManager::ReadFileData(argv[2], uint64_t(1) << 28);
    std::string error;
    RefPtr<GraphicsImage> image = bytes ? ImageDecoder::DecodeImage(bytes->Span(), &error) : nullptr;
    if (!image) {
        std::fprintf(stderr, "kelmo_picture_filter: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    RefPtr<GraphicsImage> out;
    if (op.rfind("resize:", 0) == 0) {
        int w = 0, h = 0;
        if (std::sscanf(op.c_str(), "resize:%d:%d", &w, &h) != 2)
            return 2;
        out = downSize(image.releaseNonNull(), w, h);
    } else {
        Ref<KelmoAdjustPictureStyle> style = KelmoAdjustPictureStyle::Create(nullptr);
        style->SetRecolorType_(op == "grey" ? 1 : op == "bw25" ? 2 : op == "bw50" ? 3 : op == "bw75" ? 4 : 0);
        if (style->GetRecolorType() == 0)
            return 2;
        out = ImageAfterApplyingAdjustPictureStyle(image.releaseNonNull(), style.get()).get();
    }
    const std::vector<uint8_t> png = out ? ImageDecoder::EncodePNG(*out) : std::vector<uint8_t>();
    if (png.empty() || !FileManager::WriteAtomically(argv[3], png)) {
        std::fprintf(stderr, "kelmo_picture_filter: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

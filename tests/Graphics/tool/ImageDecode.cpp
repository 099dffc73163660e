// Decodes pictures through the graphics layer's decoders for the reader
// checks (tests/readers/graphics_decoders_pil.py and
// graphics_corpus_pictures.py), one process for many files.
//
//   kelmo_image_decode OUTDIR FILE...
//     one line a file: FILE <tab> ok <tab> FORMAT <tab> WIDTH <tab> HEIGHT,
//     the RGBA bytes in OUTDIR/N.rgba (N counting files from 0); or
//     FILE <tab> error <tab> FORMAT <tab> REASON.
//   kelmo_image_decode --encode WIDTH HEIGHT IN.rgba OUT.png
//     writes RGBA bytes as PNG through the layer's encoder.

#include "Platform/Graphics/ImageDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::vector<uint8_t> Read(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::string(argv[1]) == "--encode") {
        const std::vector<uint8_t> rgba = Read(argv[4]);
        const std::vector<uint8_t> png = ImageDecoder::EncodePNG(std::atoi(argv[2]), std::atoi(argv[3]), rgba);
        return !png.empty() && Write(argv[5], png) ? 0 : 1;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelmo_image_decode OUTDIR FILE... | --encode W H IN.rgba OUT.png\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const std::vector<uint8_t> bytes = Read(argv[i]);
        const ImageDecoder::Result result = ImageDecoder::Decode(bytes);
        const char* format = ImageDecoder::FormatName(ImageDecoder::Sniff(bytes));
        if (!result.Ok()) {
            std::printf("%s\terror\t%s\t%s\n", argv[i], format, result.error.c_str());
            continue;
        }
        Write(std::string(argv[1]) + "/" + std::to_string(i - 2) + ".rgba", result.rgba);
        std::printf("%s\tok\t%s\t%d\t%d\n", argv[i], format, result.width, result.height);
    }
    return 0;
}

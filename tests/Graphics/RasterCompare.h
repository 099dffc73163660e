#pragma once

// What the graphics tests share: reading PNG files, running the peer
// rasterisers, and the comparison rule for two renders of one scene.
//
// Both images are composited over white and compared as 8-bit RGB. A pixel
// is an edge pixel when any pixel of its 3 x 3 neighbourhood, in either
// image, differs from it by more than 32 in some channel. Every other pixel
// must match within 8 per channel; an edge pixel must match within 24 per
// channel some pixel of the other image's 3 x 3 neighbourhood (both ways).

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelmo::RasterCompare {

struct RGBImage {
    int width = 0, height = 0;
    std::vector<std::array<uint8_t, 3>> pixels;
    const std::array<uint8_t, 3>& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline std::array<uint8_t, 3> OverWhite(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    auto over = [a](uint8_t c) { return uint8_t((c * a + 255 * (255 - a) + 127) / 255); };
    return { over(r), over(g), over(b) };
}

inline RGBImage FromContext(const GraphicsContext& context)
{
    RGBImage image { context.GetWidth(), context.GetHeight(), {} };
    const std::vector<GraphicsPixel> pixels = context.GetPixels();
    image.pixels.reserve(pixels.size());
    for (const GraphicsPixel& p : pixels)
        image.pixels.push_back(OverWhite(p.red, p.green, p.blue, p.alpha));
    return image;
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A PNG file through our decoder; empty when it does not decode.
inline RGBImage ReadPNG(const std::filesystem::path& path)
{
    const std::vector<uint8_t> bytes = ReadFile(path);
    ImageDecoder::Result decoded = ImageDecoder::DecodePNG(bytes);
    RGBImage image;
    if (!decoded.Ok())
        return image;
    image.width = decoded.width;
    image.height = decoded.height;
    image.pixels.reserve(decoded.rgba.size() / 4);
    for (size_t i = 0; i + 3 < decoded.rgba.size(); i += 4)
        image.pixels.push_back(
            OverWhite(decoded.rgba[i], decoded.rgba[i + 1], decoded.rgba[i + 2], decoded.rgba[i + 3]));
    return image;
}

inline bool Within(const std::array<uint8_t, 3>& a, const std::array<uint8_t, 3>& b, int tolerance)
{
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance)
            return false;
    return true;
}

struct Counts {
    // Pixels failing the rule above.
    int strict = 0;
    // Pixels failing it with edges read as coverage: an edge pixel that
    // matches no pixel of the other's 3 x 3 neighbourhood within 24 still
    // passes when each channel lies within the range (widened by 24) that
    // neighbourhood spans: the same edge, sampled with coarser
    // antialiasing. Flat pixels must still match within 8, so a colour, a
    // fill or an edge moved further than a pixel still fails.
    int asCoverage = 0;
};

// Compares two renders; writes the strict rule's failures as a PNG to
// diffPath when there are any and the path is not empty.
inline Counts Compare(const RGBImage& a, const RGBImage& b, const std::filesystem::path& diffPath = {})
{
    if (a.width != b.width || a.height != b.height || a.width == 0) {
        const int all = std::max(1, std::max(a.width * a.height, b.width * b.height));
        return { all, all };
    }
    const int w = a.width, h = a.height;
    // A pixel equal in both images always passes (an edge pixel finds
    // itself in the other's neighbourhood, a flat one is within 8), so only
    // differing pixels are looked at, and whether they are edge pixels is
    // asked of their own neighbourhoods alone.
    auto edgeAt = [&](const RGBImage& im, int x, int y) {
        const auto& p = im.At(x, y);
        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
            for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                if (!Within(im.At(nx, ny), p, 32))
                    return true;
        return false;
    };
    // 0: no neighbour within 24 and outside the range; 1: inside the
    // neighbourhood's range only; 2: some neighbour within 24.
    auto match = [&](const std::array<uint8_t, 3>& p, const RGBImage& other, int x, int y) {
        std::array<int, 3> lo { 255, 255, 255 }, hi { 0, 0, 0 };
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    continue;
                const auto& q = other.At(nx, ny);
                if (Within(p, q, 24))
                    return 2;
                for (size_t c = 0; c < 3; ++c)
                    lo[c] = std::min(lo[c], int(q[c])), hi[c] = std::max(hi[c], int(q[c]));
            }
        for (size_t c = 0; c < 3; ++c)
            if (int(p[c]) < lo[c] - 24 || int(p[c]) > hi[c] + 24)
                return 0;
        return 1;
    };
    Counts counts;
    if (a.pixels == b.pixels)
        return counts;
    std::vector<uint8_t> diff;
    if (!diffPath.empty())
        diff.assign(size_t(w) * size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t at = size_t(y) * size_t(w) + size_t(x);
            const auto& pa = a.pixels[at];
            const auto& pb = b.pixels[at];
            bool strictOK = true, coverageOK = true;
            if (pa != pb) {
                if (edgeAt(a, x, y) || edgeAt(b, x, y)) {
                    const int ab = match(pa, b, x, y), ba = match(pb, a, x, y);
                    strictOK = ab == 2 && ba == 2;
                    coverageOK = ab > 0 && ba > 0;
                } else {
                    strictOK = coverageOK = Within(pa, pb, 8);
                }
            }
            counts.strict += strictOK ? 0 : 1;
            counts.asCoverage += coverageOK ? 0 : 1;
            if (diff.empty())
                continue;
            uint8_t* d = &diff[at * 4];
            if (!strictOK) {
                d[0] = 255, d[1] = coverageOK ? 160 : 0, d[2] = 0;
            } else {
                // The scene faintly, so a failure can be placed.
                d[0] = uint8_t(200 + pa[0] / 5), d[1] = uint8_t(200 + pa[1] / 5), d[2] = uint8_t(200 + pa[2] / 5);
            }
        }
    }
    if (!diffPath.empty() && counts.strict > 0) {
        const std::vector<uint8_t> png = ImageDecoder::EncodePNG(w, h, diff);
        std::ofstream(diffPath, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    return counts;
}

inline bool HasProgram(const char* name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline bool RunQuietly(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs the command with its standard output in the file.
inline bool RunToFile(const std::string& command, const std::string& path)
{
    return std::system((command + " >'" + path + "' 2>/dev/null").c_str()) == 0;
}

// The middle pixel of each page of a PDF file as pdftoppm draws it at
// 72 dpi (pages of width x height points); empty when it cannot be drawn
// or a page has another size.
inline std::vector<std::array<uint8_t, 3>> PageMiddles(
    const std::string& pdfPath, const std::string& prefix, int pages, int width, int height)
{
    std::vector<std::array<uint8_t, 3>> middles;
    if (!RunQuietly("pdftoppm -png -r 72 '" + pdfPath + "' '" + prefix + "'"))
        return middles;
    for (int page = 1; page <= pages; ++page) {
        const RGBImage image = ReadPNG(prefix + "-" + std::to_string(page) + ".png");
        if (image.width != width || image.height != height)
            return {};
        middles.push_back(image.At(width / 2, height / 2));
    }
    return middles;
}

} // namespace kelmo::RasterCompare

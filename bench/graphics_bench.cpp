// The graphics layer against the same calls on raw Cairo, in one run:
// 10,000 fills, strokes, gradients, pattern fills, shadowed fills and image
// draws an iteration; shadow cost by blur radius; JPEG and PNG decoding
// against libjpeg-turbo's and libpng's own read loops (MB/s of input); the
// peak resident size of a 24-megapixel JPEG decode; a 100-page PDF.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace kelmo;

namespace {

constexpr int kOps = 10000;
// Coord starts shapes at 479 at the most, so a 24-wide fill ends by 503 and a 32-wide image by
// 511. Both stay inside the surface, and no work is saved by cutting them at its edge.
constexpr int kSide = 512;

// Scatters shapes repeatably over 0 to 479, so a layer benchmark and its Cairo peer draw at the
// same places. 7919 and 480 share no factor, so i passes through all 480 values before they
// repeat. For i = 0, salts 1 and 2 give 89 and 178. The largest product here, 9999 * 7919, is
// about 79 million and fits an int.
double Coord(int i, int salt)
{
    return double((i * 7919 + salt * 104729) % 480);
}

// The caller owns both results and must release both: the context takes its own reference to the
// surface, so destroying the context alone would leave the surface alive.
cairo_t* RawContext(cairo_surface_t** surface)
{
    *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    return cairo_create(*surface);
}

void BM_FillLayer(benchmark::State& state)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(kSide, kSide);
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i) {
            // The colour is set for every fill, cycling through seven reds from 0 to 6/7, so its
            // cost is part of the measured operation here and in the Cairo peer.
            c->SetFillColor({ (i % 7) / 7.0, 0.5, 0.2, 0.8 });
            c->FillRect({ Coord(i, 1), Coord(i, 2), 24, 16 });
        }
    state.SetItemsProcessed(state.iterations() * kOps);
}

void BM_FillCairo(benchmark::State& state)
{
    cairo_surface_t* s = nullptr;
    cairo_t* cr = RawContext(&s);
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i) {
            cairo_set_source_rgba(cr, (i % 7) / 7.0, 0.5, 0.2, 0.8);
            cairo_rectangle(cr, Coord(i, 1), Coord(i, 2), 24, 16);
            // Filling also clears the current path. If the path were kept, each fill would repaint
            // all the rectangles before it and the time would grow with i.
            cairo_fill(cr);
        }
    state.SetItemsProcessed(state.iterations() * kOps);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void BM_StrokeLayer(benchmark::State& state)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(kSide, kSide);
    // Set once, as in the Cairo peer. The stroke colour is left at the context's default, while
    // the peer sets opaque black for each stroke.
    c->SetLineWidth(2);
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i) {
            c->MoveTo(Coord(i, 1), Coord(i, 2));
            c->LineTo(Coord(i, 3), Coord(i, 4));
            c->LineTo(Coord(i, 5), Coord(i, 6));
            c->StrokePath();
        }
    state.SetItemsProcessed(state.iterations() * kOps);
}

void BM_StrokeCairo(benchmark::State& state)
{
    cairo_surface_t* s = nullptr;
    cairo_t* cr = RawContext(&s);
    cairo_set_line_width(cr, 2);
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i) {
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_move_to(cr, Coord(i, 1), Coord(i, 2));
            cairo_line_to(cr, Coord(i, 3), Coord(i, 4));
            cairo_line_to(cr, Coord(i, 5), Coord(i, 6));
            cairo_stroke(cr);
        }
    state.SetItemsProcessed(state.iterations() * kOps);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void BM_GradientLayer(benchmark::State& state)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(kSide, kSide);
    // One gradient serves the whole run because its end points are passed at each draw. A Cairo
    // linear pattern holds its end points, so the peer has to build one per operation.
    Ref<GraphicsGradient> g = GraphicsGradient::Create({ { 1, 0, 0, 1 }, { 0, 0, 1, 1 } }, {});
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i) {
            const double x = Coord(i, 1), y = Coord(i, 2);
            // A clip can only shrink. Without the save and restore, the second square would be
            // intersected with the first and soon nothing would be drawn.
            c->SaveState();
            c->ClipToRect({ x, y, 24, 24 });
            c->DrawLinearGradient(*g, { x, y }, { x + 24, y + 24 }, { true, true });
            c->RestoreState();
        }
    state.SetItemsProcessed(state.iterations() * kOps);
}

void BM_GradientCairo(benchmark::State& state)
{
    cairo_surface_t* s = nullptr;
    cairo_t* cr = RawContext(&s);
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i) {
            const double x = Coord(i, 1), y = Coord(i, 2);
            cairo_save(cr);
            cairo_rectangle(cr, x, y, 24, 24);
            cairo_clip(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + 24, y + 24);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0, 0, 1);
            cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 1, 1);
            // The axis runs from corner to corner, so the whole square lies between the two stops:
            // the corner (x + 24, y) falls at 0.5. The extend mode therefore has no area of its
            // own to fill inside the clip.
            cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            // The context holds its own reference to the source, so the pattern lives until the
            // restore drops it.
            cairo_pattern_destroy(p);
            cairo_restore(cr);
        }
    state.SetItemsProcessed(state.iterations() * kOps);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void BM_PatternLayer(benchmark::State& state)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(kSide, kSide);
    // An 8 x 8 cell with a green 4 x 4 corner, a quarter of its area. The pattern stays the fill
    // for the whole run, so the loop times fills alone, with no colour calls.
    RefPtr<GraphicsPattern> cells = GraphicsPattern::Create({ 0, 0, 8, 8 }, {}, 8, 8, [](GraphicsContext& cell) {
        cell.SetFillColor({ 0, 0.6, 0, 1 });
        cell.FillRect({ 0, 0, 4, 4 });
    });
    c->SetFillPattern(cells);
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i)
            c->FillRect({ Coord(i, 1), Coord(i, 2), 24, 16 });
    state.SetItemsProcessed(state.iterations() * kOps);
}

void BM_PatternCairo(benchmark::State& state)
{
    cairo_surface_t* s = nullptr;
    cairo_t* cr = RawContext(&s);
    // The cell drawn once per fill, as a pattern colour's callback does.
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i) {
            cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
            cairo_t* tc = cairo_create(tile);
            cairo_set_source_rgba(tc, 0, 0.6, 0, 1);
            cairo_rectangle(tc, 0, 0, 4, 4);
            cairo_fill(tc);
            cairo_destroy(tc);
            cairo_set_source_surface(cr, tile, 0, 0);
            // Each cairo_set_source_surface makes a new pattern that does not repeat, so the mode
            // must be set again after it. Otherwise only the 8 x 8 area at the origin would have
            // any colour, and most fills would paint nothing.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
            cairo_rectangle(cr, Coord(i, 1), Coord(i, 2), 24, 16);
            cairo_fill(cr);
            cairo_surface_destroy(tile);
        }
    state.SetItemsProcessed(state.iterations() * kOps);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void BM_ImageLayer(benchmark::State& state)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(kSide, kSide);
    // All four bytes of a pixel are 200, so channel order cannot change the picture. The 64 rows
    // of 256 bytes make the 16384 passed below, and these figures must change together.
    std::vector<uint8_t> argb(64 * 64 * 4, 200);
    RefPtr<GraphicsImage> image
        = GraphicsImage::Create(64, 64, 8, 32, 256, GraphicsImage::kFirstBig, Data::Create(std::move(argb)), 0, 16384);
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i)
            c->DrawImage({ Coord(i, 1), Coord(i, 2), 32, 32 }, *image);
    state.SetItemsProcessed(state.iterations() * kOps);
}

void BM_ImageCairo(benchmark::State& state)
{
    cairo_surface_t* s = nullptr;
    cairo_t* cr = RawContext(&s);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    // The same pixels as the layer's image: a surface never drawn would be
    // skipped as clear.
    cairo_surface_flush(image);
    // The stride, not 64 * 4, gives the row length to cover. Cairo's ARGB32 is premultiplied, and
    // 200 in every byte keeps colour no greater than alpha, as that format requires.
    std::memset(cairo_image_surface_get_data(image), 200, size_t(cairo_image_surface_get_stride(image)) * 64);
    cairo_surface_mark_dirty(image);
    for (auto _ : state)
        for (int i = 0; i < kOps; ++i) {
            cairo_save(cr);
            // Maps image space upside down at half size: (0, 0) lands at (x, y + 32) and (64, 64)
            // at (x + 32, y). The translation must come before the scale, or the offset would be
            // halved and flipped too.
            cairo_translate(cr, Coord(i, 1), Coord(i, 2) + 32);
            cairo_scale(cr, 0.5, -0.5);
            cairo_set_source_surface(cr, image, 0, 0);
            // Edges padded, as the layer draws them.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_rectangle(cr, 0, 0, 64, 64);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    state.SetItemsProcessed(state.iterations() * kOps);
    cairo_surface_destroy(image);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// Shadowed fills by blur (default-space units); the peer is the unshadowed
// raw fill above.
void BM_ShadowLayer(benchmark::State& state)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(kSide, kSide);
    // Set before the loop's SaveState, so each RestoreState returns to a state that still has the
    // shadow.
    c->SetShadow({ 3, 3 }, double(state.range(0)), { 0, 0, 0, 0.5 });
    // An iteration is 100 fills here, not 10,000, so compare items per second with the other fills
    // and not the time per iteration.
    const int ops = kOps / 100;
    for (auto _ : state)
        for (int i = 0; i < ops; ++i) {
            // The clip bounds the blurred area.
            c->SaveState();
            // Leaves 40 units on every side of the 24 x 16 fill: 24 + 80 = 104 and 16 + 80 = 96.
            c->ClipToRect({ Coord(i, 1) - 40, Coord(i, 2) - 40, 104, 96 });
            c->FillRect({ Coord(i, 1), Coord(i, 2), 24, 16 });
            c->RestoreState();
        }
    state.SetItemsProcessed(state.iterations() * ops);
}

// Makes a test picture row by row, holding one raw row at a time, and returns the compressed
// bytes. Red is a smooth wave from 28 to 228, green a fine x ^ y texture and blue a vertical ramp,
// so the decoder meets both flat and busy blocks.
std::vector<uint8_t> EncodeJPEG(int width, int height)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, the library allocates one and grows it as needed. The pointer and size
    // are final only after jpeg_finish_compress, and the buffer is the caller's to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset the
    // quality, so the 85 has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const unsigned y = cinfo.next_scanline;
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 3] = uint8_t(128 + 100 * std::sin(x * 0.01 + y * 0.003));
            row[size_t(x) * 3 + 1] = uint8_t((x ^ y) & 0xFF);
            row[size_t(x) * 3 + 2] = uint8_t(y * 255 / height);
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// Encoded on first use and then shared by both JPEG benchmarks, which call it before their timed
// loops so that encoding is not measured.
const std::vector<uint8_t>& Photo()
{
    static const std::vector<uint8_t> photo = EncodeJPEG(2000, 1500);
    return photo;
}

void BM_DecodeJPEGLayer(benchmark::State& state)
{
    const std::vector<uint8_t>& jpeg = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageDecoder::DecodeJPEG(jpeg));
    state.SetBytesProcessed(state.iterations() * int64_t(jpeg.size()));
}

// The read loop djpeg runs, in process: RGB scanlines, nothing kept.
void BM_DecodeJPEGLibrary(benchmark::State& state)
{
    const std::vector<uint8_t>& jpeg = Photo();
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
        jpeg_read_header(&cinfo, TRUE);
        // Reading the header picks a default output space, so this must follow it, and it must
        // precede the start of decompression, which fixes the output size used below.
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        std::vector<uint8_t> rgb(size_t(cinfo.output_width) * 3 * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW p = rgb.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 3;
            jpeg_read_scanlines(&cinfo, &p, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(jpeg.size()));
}

const std::vector<uint8_t>& Screenshot()
{
    static const std::vector<uint8_t> png = [] {
        std::vector<uint8_t> rgba(size_t(1600) * 1200 * 4);
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = uint8_t((i / 4 % 1600) / 40 * 30 + (i % 4) * 50);
        return ImageDecoder::EncodePNG(1600, 1200, rgba);
    }();
    return png;
}

void BM_DecodePNGLayer(benchmark::State& state)
{
    const std::vector<uint8_t>& png = Screenshot();
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageDecoder::DecodePNG(png));
    state.SetBytesProcessed(state.iterations() * int64_t(png.size()));
}

// libpng's own simplified read to RGBA.
void BM_DecodePNGLibrary(benchmark::State& state)
{
    const std::vector<uint8_t>& png = Screenshot();
    for (auto _ : state) {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, png.data(), png.size());
        // Beginning the read fills in the file's own format. RGBA must replace it before
        // PNG_IMAGE_SIZE, which works out the buffer from it: 1600 * 1200 * 4 bytes.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
        benchmark::DoNotOptimize(rgba.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(png.size()));
}

// Run alone for the peak: --benchmark_filter=BM_Decode24MP.
void BM_Decode24MP(benchmark::State& state)
{
    const std::vector<uint8_t> jpeg = EncodeJPEG(6000, 4000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageDecoder::DecodeJPEG(jpeg));
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, as a high-water mark for the whole process that never falls.
    // The counter beside it, about 91.6, is the size of one RGBA copy of the picture, for scale.
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024;
    state.counters["rgba_MB"] = 6000.0 * 4000 * 4 / (1 << 20);
}

// The Cairo peer repeats this loop inline, so a change here must be made there too. Shapes reach
// at most 509 across and 699 up, inside the peer's 612 x 792 page.
void PageContent(GraphicsContext& c)
{
    for (int i = 0; i < 200; ++i) {
        c.SetFillColor({ (i % 5) / 5.0, 0.3, 0.6, 1 });
        c.FillRect({ Coord(i, 1), Coord(i, 2) + 200, 30, 20 });
    }
}

void BM_PDF100Layer(benchmark::State& state)
{
    for (auto _ : state) {
        RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
        for (int page = 0; page < 100; ++page) {
            pdf->BeginPage();
            PageContent(*pdf);
            pdf->EndPage();
        }
        pdf->ClosePDF();
        benchmark::DoNotOptimize(pdf->GetPDFBytes().size());
    }
}

void BM_PDF100Cairo(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<uint8_t> bytes;
        cairo_surface_t* s = cairo_pdf_surface_create_for_stream(
            [](void* closure, const unsigned char* data, unsigned int length) {
                auto* out = static_cast<std::vector<uint8_t>*>(closure);
                out->insert(out->end(), data, data + length);
                return CAIRO_STATUS_SUCCESS;
            },
            &bytes, 612, 792);
        cairo_t* cr = cairo_create(s);
        for (int page = 0; page < 100; ++page) {
            cairo_save(cr);
            // Turns the page to y upwards: y = 200 lands 592 below the top. The save and restore
            // keep this to one page, since cairo_show_page leaves the transform alone and a second
            // flip would undo the first.
            cairo_translate(cr, 0, 792);
            cairo_scale(cr, 1, -1);
            for (int i = 0; i < 200; ++i) {
                cairo_set_source_rgba(cr, (i % 5) / 5.0, 0.3, 0.6, 1);
                cairo_rectangle(cr, Coord(i, 1), Coord(i, 2) + 200, 30, 20);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        // Finishing writes the rest of the PDF through the callback, so it must come before the
        // size is read and while the vector still exists.
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
        benchmark::DoNotOptimize(bytes.size());
    }
}

} // namespace

BENCHMARK(BM_FillLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradientLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradientCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageCairo)->Unit(benchmark::kMillisecond);
// Runs blurs of 2, 4, 16, 64 and 128: both ends of the range and the powers of 4 between them.
BENCHMARK(BM_ShadowLayer)->RangeMultiplier(4)->Range(2, 128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJPEGLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJPEGLibrary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePNGLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePNGLibrary)->Unit(benchmark::kMillisecond);
// One pass is enough, as repeating the decode could not lower the recorded peak.
BENCHMARK(BM_Decode24MP)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PDF100Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PDF100Cairo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

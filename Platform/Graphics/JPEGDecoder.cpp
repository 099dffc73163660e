// JPEG through libjpeg-turbo: grey, YCbCr and RGB files come out as RGB,
// CMYK and YCCK ones as CMYK converted here (Adobe files store the inks
// inverted); the EXIF orientation is read by our own small reader.

#include "Platform/Graphics/ImageDecoder.h"

#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/GraphicsNumbers.h"

#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace kelmo {

namespace {

// manager must stay the first member: libjpeg hands back a pointer to it, which JPEGErrorExit
// casts to the whole struct.
struct JPEGErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that this does not return. A message already present is kept, otherwise libjpeg
// formats its own, and the jump ends in ReadJPEG.
void JPEGErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<JPEGErrors*>(cinfo->err);
    if (errors->message[0] == 0)
        (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Silences warnings and traces. Damage that libjpeg can work around therefore does not fail the
// decode.
void JPEGQuiet(j_common_ptr, int) { }

// Has manager first for the same cast as JPEGErrors, and borrows the errors so the monitor can
// stop a decode.
struct JPEGProgress {
    jpeg_progress_mgr manager;
    JPEGErrors* errors;
};

// Progressive files may hold any number of scans; each costs a pass over
// the coefficients, so their count is capped.
void JPEGProgressMonitor(j_common_ptr common)
{
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* progress = reinterpret_cast<JPEGProgress*>(common->progress);
    if (cinfo->is_decompressor && cinfo->input_scan_number > GraphicsLimits::kMaxJPEGScans) {
        std::snprintf(progress->errors->message, sizeof progress->errors->message, "more than %d scans",
            GraphicsLimits::kMaxJPEGScans);
        std::longjmp(progress->errors->jump, 1);
    }
}

void ReadJPEG(std::span<const uint8_t> bytes, ImageDecoder::Result& result, std::vector<uint8_t>& line)
{
    jpeg_decompress_struct cinfo;
    JPEGErrors errors;
    JPEGProgress progress;
    std::memset(&cinfo, 0, sizeof cinfo);
    // Zeroing makes an empty message mean that no reason has been recorded yet.
    std::memset(&errors, 0, sizeof errors);
    std::memset(&progress, 0, sizeof progress);
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JPEGErrorExit;
    errors.manager.emit_message = JPEGQuiet;
    progress.manager.progress_monitor = JPEGProgressMonitor;
    progress.errors = &errors;
    // Set before the decompressor is created, so a failure in creation is caught too; destroying
    // the zeroed struct is harmless then.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        GraphicsNumbers::SetError(result.error, "jpeg: ", errors.message[0] ? errors.message : "read failed");
        return;
    }
    jpeg_create_decompress(&cinfo);
    // Attached after creation, because jpeg_create_decompress clears the struct apart from a few
    // fields such as err.
    cinfo.progress = &progress.manager;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    // Marker saving has to be requested before the header is read, or the APP1 payloads are
    // skipped.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    if (!ImageDecoder::CheckSize(cinfo.image_width, cinfo.image_height, bytes.size(), 8, result)) {
        jpeg_destroy_decompress(&cinfo);
        // The reason is copied out first, since SetError is about to write to the same string.
        std::snprintf(errors.message, sizeof errors.message, "%s", result.error.c_str());
        GraphicsNumbers::SetError(result.error, "jpeg: ", errors.message);
        return;
    }
    int orientation = 1;
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        // APP1 can also carry other metadata, which reads as 1, so the search goes on until a
        // marker gives another orientation.
        if (m->marker == JPEG_APP0 + 1 && orientation == 1)
            orientation = ImageDecoder::ReadExifOrientation({ m->data, m->data_length });
    }
    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so both come out as four inks and are
    // converted in the row loop.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    if ((cmyk && components != 4) || (!cmyk && components != 3)) {
        std::snprintf(errors.message, sizeof errors.message, "unexpected component count %d", components);
        std::longjmp(errors.jump, 1);
    }
    const size_t width = cinfo.output_width;
    result.width = int(cinfo.output_width);
    result.height = int(cinfo.output_height);
    // Filling with 255 sets alpha once; the loop writes just the three colours.
    result.rgba.assign(width * cinfo.output_height * 4, 255);
    line.resize(width * size_t(components));
    while (cinfo.output_scanline < cinfo.output_height) {
        const size_t y = cinfo.output_scanline;
        JSAMPROW row = line.data();
        // Leaving early makes jpeg_finish_decompress raise an error for the missing rows, so a
        // partial picture is not returned.
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
        uint8_t* out = result.rgba.data() + y * width * 4;
        for (size_t x = 0; x < width; ++x) {
            const uint8_t* in = line.data() + x * size_t(components);
            if (!cmyk) {
                out[x * 4] = in[0];
                out[x * 4 + 1] = in[1];
                out[x * 4 + 2] = in[2];
                continue;
            }
            // Plain CMYK inks: r = (1 - c)(1 - k); Adobe stores 1 - c, 1 - k.
            unsigned c = in[0], m = in[1], yy = in[2], k = in[3];
            if (!inverted)
                c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
            // Both factors are now light rather than ink, and 127 rounds to nearest. Plain inks c
            // = 128, k = 55 become 127 and 200, and (127 * 200 + 127) / 255 gives 100.
            out[x * 4] = uint8_t((c * k + 127) / 255);
            out[x * 4 + 1] = uint8_t((m * k + 127) / 255);
            out[x * 4 + 2] = uint8_t((yy * k + 127) / 255);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Done last, as it may swap the width and height that the row loop relied on.
    ImageDecoder::ApplyOrientation(result, orientation);
}

} // namespace

ImageDecoder::Result ImageDecoder::DecodeJPEG(std::span<const uint8_t> bytes)
{
    Result result;
    result.format = Format::kJPEG;
    // Owned here so that a long jump inside ReadJPEG does not skip its destructor.
    std::vector<uint8_t> line;
    if (bytes.size() > 0xFFFFFFFFu)
        result.error = "jpeg: input too large";
    else
        ReadJPEG(bytes, result, line);
    // An error after decoding began leaves a size and partly filled pixels, which are dropped
    // here.
    if (!result.error.empty()) {
        result.rgba.clear();
        result.width = result.height = 0;
    }
    return result;
}

} // namespace kelmo

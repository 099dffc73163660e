/*
 * Decodes a JPEG held in memory to RGBA through libjpeg, reduced while it is decoded.
 * DecodeScaledJPEG owns the libjpeg structs and the jump target, and Read does the work between
 * create and destroy. A libjpeg error, or a scan count over the cap, jumps back to
 * DecodeScaledJPEG. Either of these, or an error set by Read, gives a Result with that error, no
 * pixels and zero size.
 */
#include "ScaledJPEG.h"

#include "Platform/Graphics/GraphicsLimits.h"

#include <algorithm>

#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace kelmo {

namespace {

// The manager must stay the first member: libjpeg hands back a pointer to it, which ErrorExit
// casts to the whole struct.
struct Errors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<Errors*>(cinfo->err)->jump, 1);
}

void Quiet(j_common_ptr, int) { }

struct Progress {
    jpeg_progress_mgr manager;
    Errors* errors;
};

// libjpeg calls this as it works, so a progressive file with a great many scans is dropped
// partway, by the same jump an error takes.
void Monitor(j_common_ptr common)
{
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->is_decompressor && cinfo->input_scan_number > GraphicsLimits::kMaxJPEGScans)
        std::longjmp(reinterpret_cast<Progress*>(common->progress)->errors->jump, 1);
}

// Kept out of the function that calls setjmp, so no local lives across
// the jump.
void Read(jpeg_decompress_struct& cinfo, std::span<const uint8_t> bytes, int minimumSide, ImageDecoder::Result& result)
{
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    if (!ImageDecoder::CheckSize(cinfo.image_width, cinfo.image_height, bytes.size(), 8, result))
        return;
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        result.error = kScaledJPEGLeavesCMYK;
        return;
    }
    const unsigned shorter = std::min(cinfo.image_width, cinfo.image_height);
    // Tries 1/8 first, rounding up as libjpeg does. A shorter side of 1000 with minimumSide 300
    // gives 125, then 250, then 500, so it decodes at 1/2; a picture already too small ends at 1.
    unsigned denominator = 8;
    while (denominator > 1 && (shorter + denominator - 1) / denominator < unsigned(std::max(1, minimumSide)))
        denominator /= 2;
    cinfo.scale_num = 1;
    cinfo.scale_denom = denominator;
    cinfo.out_color_space = JCS_EXT_RGBA;
    cinfo.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4) {
        result.error = "jpeg: unexpected component count";
        return;
    }
    const size_t width = cinfo.output_width;
    result.rgba.assign(width * cinfo.output_height * 4, 255);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = result.rgba.data() + size_t(cinfo.output_scanline) * width * 4;
        // A break leaves rows unread, which jpeg_finish_decompress raises as an error, so a part
        // picture is not returned.
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            break;
    }
    result.width = int(cinfo.output_width);
    result.height = int(cinfo.output_height);
    jpeg_finish_decompress(&cinfo);
    int orientation = 1;
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1 && orientation == 1)
            orientation = ImageDecoder::ReadExifOrientation({ marker->data, marker->data_length });
    }
    ImageDecoder::ApplyOrientation(result, orientation);
}

} // namespace

ImageDecoder::Result DecodeScaledJPEG(std::span<const uint8_t> bytes, int minimumSide)
{
    ImageDecoder::Result result;
    result.format = ImageDecoder::Format::kJPEG;
    if (bytes.size() < 4 || bytes.size() > 0xFFFFFFFFu || bytes[0] != 0xff || bytes[1] != 0xd8) {
        result.error = "jpeg: not a JPEG";
        return result;
    }
    jpeg_decompress_struct cinfo;
    Errors errors;
    Progress progress;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&errors, 0, sizeof errors);
    std::memset(&progress, 0, sizeof progress);
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ErrorExit;
    errors.manager.emit_message = Quiet;
    progress.manager.progress_monitor = Monitor;
    progress.errors = &errors;
    // Set before create, so its errors land here too; the zeroed struct lets destroy run even when
    // create got nowhere.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        result.error = "jpeg: read failed";
        result.rgba.clear();
        result.width = result.height = 0;
        return result;
    }
    jpeg_create_decompress(&cinfo);
    // Set only after jpeg_create_decompress, which clears the struct but keeps err.
    cinfo.progress = &progress.manager;
    Read(cinfo, bytes, minimumSide, result);
    jpeg_destroy_decompress(&cinfo);
    if (!result.error.empty()) {
        result.rgba.clear();
        result.width = result.height = 0;
    }
    return result;
}

} // namespace kelmo

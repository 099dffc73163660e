// Prints what the app's adaptors and canvas make of files, for the checks
// against independent readers (tests/readers/adaptors_sections_csv.py,
// tests/readers/canvas_pdf_poppler.py).
// Usage:
//   kelmo_adaptor_probe sections FILE...  one line a section: the file, a
//                                       tab, the index, paper width and
//                                       height, top, bottom, left and right
//                                       margins (inches), columns; or the
//                                       file, a tab and "unopened CODE"
//   kelmo_adaptor_probe csv FILE        a JSON array of the rows' cell texts
//   kelmo_adaptor_probe scene NAME PNG  a canvas scene drawn into 100 x 100
//                                       pixels

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Canvas/QuviOSCanvas.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "OfficeDocument/CanvasScenes.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace kelmo;
namespace qa = kelmo::QuvAdaptors;

namespace {

// Picks one of three modes by the first argument and writes the outcome in a plain form that
// another program can compare. Sections prints a line for each section of a document, CSV prints
// the first sheet's texts as JSON, and Scene draws a named scene into a PNG file. JsonString
// serves the CSV mode: it escapes quotes, backslashes and control bytes and passes bytes from 0x80
// up unchanged, so UTF-8 text stays UTF-8. CSV and Scene decide the exit status, while the
// sections mode returns 0 even for a file that didn't open, so its caller has to read the lines.
std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    // The bytes must be unsigned. With a signed char, those from 0x80 up would be negative, pass
    // the test for control bytes and break UTF-8 text apart.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

void Sections(const char* path)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Document1> document = qa::DOCXReaderWriter::documentFromFile(path, error.get(), nullptr);
    if (!document) {
        std::printf("%s\tunopened %X\n", path, unsigned(error->GetErrorCode()));
        return;
    }
    // The number of sections isn't asked for; the first index without a section ends the loop.
    for (int64_t index = 0;; ++index) {
        Section1* section = qa::sectionAtIndex(*document, index);
        if (!section)
            break;
        RefPtr<PaperInfo> paper = qa::paperInfo(*section);
        RefPtr<MarginInfo> margins = qa::marginInfo(*section);
        // A section without paper or margin information still gets its full line, with zeros in
        // those places, so the number of fields stays the same.
        std::printf("%s\t%lld %.6f %.6f %.6f %.6f %.6f %.6f %u\n", path, static_cast<long long>(index),
            paper ? qa::width(*paper) : 0.0, paper ? qa::height(*paper) : 0.0, margins ? qa::topMargin(*margins) : 0.0,
            margins ? qa::bottomMargin(*margins) : 0.0, margins ? qa::leftMargin(*margins) : 0.0,
            margins ? qa::rightMargin(*margins) : 0.0, qa::columnCount(*section));
    }
}

int CSV(const char* path)
{
    std::string reason;
    RefPtr<Workbook> workbook = qa::SpreadsheetCSV::documentFromFile(path, &reason);
    // The sheet is a plain pointer into the workbook, so the workbook's reference has to live
    // until the last cell is read.
    Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    if (!sheet) {
        std::fprintf(stderr, "%s: not opened\n", path);
        return 1;
    }
    int32_t rows = sheet->GetRowCount();
    const int32_t cols = sheet->GetColCount();
    // Rows after the last that holds text are not the file's.
    auto empty = [&](int32_t row) {
        // With no columns the loop doesn't run and the row counts as empty.
        for (int32_t col = 0; col < cols; ++col) {
            if (qa::cellValueForColumn(*sheet, col, row)->Length() > 0)
                return false;
        }
        return true;
    };
    // The count is tested first, so row -1 is never asked for. A sheet without text ends with 0
    // rows and prints as [].
    while (rows > 0 && empty(rows - 1))
        --rows;
    std::string out = "[";
    for (int32_t row = 0; row < rows; ++row) {
        out += row ? ", [" : "[";
        // A row's cells up to its last one that holds text.
        int32_t last = -1;
        // The scan runs over the whole row instead of stopping at the first empty cell, so gaps
        // survive: a row holding a, nothing and c gives last = 2 and prints as ["a", "", "c"].
        for (int32_t col = 0; col < cols; ++col) {
            if (qa::cellValueForColumn(*sheet, col, row)->Length() > 0)
                last = col;
        }
        // In a blank row between filled ones last stays -1, so the row prints as [] and the rows
        // after it keep their positions.
        for (int32_t col = 0; col <= last; ++col) {
            if (col)
                out += ", ";
            out += JsonString(qa::cellValueForColumn(*sheet, col, row)->UTF8());
        }
        out += "]";
    }
    std::printf("%s]\n", out.c_str());
    return 0;
}

int Scene(const char* name, const char* png)
{
    // The entries only hold functions; nothing is drawn until the chosen one is called with the
    // canvas.
    const std::map<std::string, std::function<void(QuvCanvas&)>> scenes = {
        { "gradient_clip",
            [](QuvCanvas& c) {
                RefPtr<QuvGradient> gradient = canvasscenes::RedToBlue(c);
                // The gradient runs from x = 0 to 100 but the square covers 20 to 80, so the two
                // ends of the ramp must not appear in it.
                c.setLinearGradient(gradient.get(), { 0, 0 }, { 100, 0 });
                c.drawPath(canvasscenes::RectPath(c, { 20, 20, 60, 60 }).get(), 0);
            } },
        { "tiled_pattern",
            [](QuvCanvas& c) {
                c.translateCTM(10, 10);
                c.scaleCTM(2, 2);
                // 20 x 20: quadrants red, green / blue, white of 10 x 10.
                std::vector<uint8_t> pixels;
                for (int y = 0; y < 20; ++y) {
                    for (int x = 0; x < 20; ++x) {
                        const bool right = x >= 10, bottom = y >= 10;
                        // At the top left both flags are false, which gives 255, 0, 0. At the top
                        // right only right is true: 0, 255, 0. At the bottom left only bottom is
                        // true: 0, 0, 255. At the bottom right all three are 255.
                        const uint8_t r = right == bottom ? 255 : 0;
                        const uint8_t g = right ? 255 : 0;
                        const uint8_t b = bottom ? 255 : 0;
                        pixels.insert(pixels.end(), { r, g, b });
                    }
                }
                Ref<Data> bytes = Data::Create(std::move(pixels));
                // A row is 20 pixels of 3 bytes, hence 60 with no padding, and the whole tile is
                // 1200 bytes. The length is taken from the data object because the vector has been
                // moved from.
                RefPtr<QuvImage> tile = c.makeImage(20, 20, 8, 24, 60, 0, bytes.get(), 0, bytes->Length());
                c.setFillPattern(tile.get());
                c.drawPath(canvasscenes::RectPath(c, { 5, 5, 30, 30 }).get(), 0);
            } },
        { "gradient_band",
            [](QuvCanvas& c) {
                RefPtr<QuvGradient> gradient = canvasscenes::RedToBlue(c);
                c.setLinearGradient(gradient.get(), { 0, 0 }, { 100, 0 });
                c.fillPath(canvasscenes::RectPath(c, { 10, 10, 80, 40 }).get());
            } },
        { "flipped_image",
            [](QuvCanvas& c) {
                c.SetInterpolationQuality(1);
                RefPtr<QuvImage> tile = canvasscenes::Tile(c);
                c.drawImage({ 20, 20, 60, 60 }, tile.get());
            } },
    };
    auto scene = scenes.find(name);
    // An unknown scene returns 2, like wrong usage, while a picture that can't be written returns
    // 1.
    if (scene == scenes.end()) {
        std::fprintf(stderr, "no scene %s\n", name);
        return 2;
    }
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(100, 100);
    // CurrentCanvas takes no context, so the image has to be made current before it is called. The
    // pop undoes the push once the scene is drawn.
    GraphicsContext::PushCurrent(*context);
    Ref<QuviOSCanvas> canvas = CurrentCanvas();
    scene->second(*canvas);
    GraphicsContext::PopCurrent();
    return context->WritePNG(png) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The count is tested before argv[1] is compared, since without arguments argv[1] is null.
    if (argc >= 3 && !std::strcmp(argv[1], "sections")) {
        for (int i = 2; i < argc; ++i)
            Sections(argv[i]);
        return 0;
    }
    // This mode takes exactly one file; further arguments lead to the usage text.
    if (argc == 3 && !std::strcmp(argv[1], "csv"))
        return CSV(argv[2]);
    if (argc == 4 && !std::strcmp(argv[1], "scene"))
        return Scene(argv[2], argv[3]);
    std::fprintf(stderr, "usage: kelmo_adaptor_probe (sections FILE | csv FILE | scene NAME PNG)\n");
    return 2;
}

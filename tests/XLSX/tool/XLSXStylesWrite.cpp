// Writes model cell formats into a workbook through XLSXWorkbook::
// AddXLSXCellXf, for tests/readers/xlsx_styles_write_openpyxl.py: on the
// first sheet, B1 downwards, one cell per format of the table below, each
// given the number 1.5 and the new xf. Prints one JSON object per cell
// with what was set, for the reader check to compare cell by cell.
//
// Usage: kelmo_xlsx_styles_write IN OUT

#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/XLSX/XLSXDocument.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace kelmo;

// One row of the format table. A null code or font, a fill of 0, both borders 0, or a horizontal
// or locked of -1 leaves the matching part out of the format. Bold, italic, underline, size and
// color take effect only when font is set.
struct Spec {
    const char* name;
    const char* code;
    bool bold, italic;
    int underline;
    double size;
    const char* font;
    uint32_t color;
    // Colours are packed as RGBA with alpha in the lowest byte, so an opaque black fill is
    // 0x000000FF and does not clash with 0, which means no fill.
    uint32_t fill;
    bool gradient;
    int top, left;
    uint32_t leftColor;
    int horizontal, vertical;
    unsigned indent;
    bool wrap;
    int locked, hidden;
};

// Model codes: underline 1 single; border 1 thin, 2 medium; horizontal 1
// centre, 2 right; vertical 0 top, 1 centre; -1 leaves a part out.
const Spec kSpecs[] = {
    { "bold", nullptr, true, false, 0, 10, "Arial", 0x000000FF, 0, false, 0, 0, 0, -1, -1, 0, false, -1, -1 },
    { "bold again", nullptr, true, false, 0, 10, "Arial", 0x000000FF, 0, false, 0, 0, 0, -1, -1, 0, false, -1, -1 },
    { "italic red underlined", nullptr, false, true, 1, 12, "Calibri", 0xFF0000FF, 0, false, 0, 0, 0, -1, -1, 0, false,
        -1, -1 },
    { "green fill", nullptr, false, false, 0, 0, nullptr, 0, 0x00FF00FF, false, 0, 0, 0, -1, -1, 0, false, -1, -1 },
    { "borders", nullptr, false, false, 0, 0, nullptr, 0, 0, false, 1, 2, 0xFF0000FF, -1, -1, 0, false, -1, -1 },
    { "number", "0.000", false, false, 0, 0, nullptr, 0, 0, false, 0, 0, 0, -1, -1, 0, false, -1, -1 },
    { "date", "yyyy-mm-dd", false, false, 0, 0, nullptr, 0, 0, false, 0, 0, 0, -1, -1, 0, false, -1, -1 },
    { "alignment", nullptr, false, false, 0, 0, nullptr, 0, 0, false, 0, 0, 0, 1, 0, 2, true, -1, -1 },
    { "protection", nullptr, false, false, 0, 0, nullptr, 0, 0, false, 0, 0, 0, -1, -1, 0, false, 0, 1 },
    { "gradient", nullptr, false, false, 0, 0, nullptr, 0, 0, true, 0, 0, 0, -1, -1, 0, false, -1, -1 },
    { "everything", "0.0%", true, true, 0, 14, "Arial", 0x0000FFFF, 0xFFFF00FF, false, 2, 1, 0x00FF00FF, 2, 1, 0, false,
        1, 0 },
};

// Turns a table row into a model format. Each part left out is passed as null and not as a default
// object, so the writer sees which parts were set.
Ref<CellFormat> FormatOf(const Spec& s)
{
    RefPtr<CellNumberFormat> number = s.code
        ? RefPtr<CellNumberFormat>(CellNumberFormat::CreateCustomFormat(String::CreateFromUTF8Lossy(s.code).get()))
        : nullptr;
    RefPtr<CellFontFormat> font = s.font
        ? RefPtr<CellFontFormat>(CellFontFormat::Create(String::CreateFromUTF8Lossy(s.font).get(), false, false, s.size,
            0, 0, s.bold, s.italic, false, false, false, s.underline, 0, s.color))
        : nullptr;
    RefPtr<CellFillFormat> fill;
    // The gradient is tested first, so it wins over a solid fill if a row has both. It runs from
    // red at index 0 to blue at index 1.
    if (s.gradient) {
        Ref<KelmoGradient> gradient = KelmoGradient::Create(nullptr);
        gradient->SetGradientColor_(0, 0xFF0000FF);
        gradient->SetGradientColor_(1, 0x0000FFFF);
        fill = CellFillFormat::Create(0, gradient.get());
    } else if (s.fill) {
        fill = CellFillFormat::Create(s.fill, nullptr);
    }
    // One border side is enough to create the part, and the other is then passed with 0. Only the
    // left side takes its colour from the row; the top gets 0.
    RefPtr<CellBorderFormat> border = s.top || s.left ? RefPtr<CellBorderFormat>(CellBorderFormat::Create(
                                          s.top, true, 0, s.left, false, s.leftColor, 0, false, 0, 0, false, 0))
                                                      : nullptr;
    // The horizontal code alone decides whether there is an alignment. A row that sets only
    // vertical, indent or wrap would lose them, so such a row needs a horizontal code too.
    RefPtr<CellAlignmentFormat> alignment = s.horizontal >= 0
        ? RefPtr<CellAlignmentFormat>(CellAlignmentFormat::Create(s.horizontal, s.vertical, s.indent, s.wrap))
        : nullptr;
    // The locked value decides in the same way: with 0 and 1 the part exists, unlocked and hidden,
    // while -1 drops hidden as well.
    RefPtr<CellProtectionFormat> protection = s.locked >= 0
        ? RefPtr<CellProtectionFormat>(CellProtectionFormat::Create(s.locked == 1, s.hidden == 1))
        : nullptr;
    return CellFormat::Create(0xFFFFFFFF, number, alignment, font, border, fill, protection, 0);
}

// Drops the alpha byte and prints six hex digits: 0x00FF00FF becomes 00FF00. After the shift no
// more than six digits remain, so they fit the buffer with the terminator.
std::string Hex(uint32_t rgba)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", rgba >> 8);
    return buffer;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: kelmo_xlsx_styles_write IN OUT\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<XLSXDocument> package = XLSXDocument::Create();
    if (!package->ReadFromData(Data::Create(std::move(bytes))) || !package->GetXLSXWorkbook()) {
        std::fputs("cannot read the workbook\n", stderr);
        return 1;
    }
    XLSXWorkbook* workbook = package->GetXLSXWorkbook();
    XLSXSheet* sheet = workbook->GetSheet(0);
    if (!sheet) {
        std::fputs("the workbook has no sheet\n", stderr);
        return 1;
    }
    int32_t row = 0;
    for (const Spec& s : kSpecs) {
        Ref<CellFormat> format = FormatOf(s);
        // Returns the index of the xf, negative on failure. The rows "bold" and "bold again" hold
        // the same format, so their printed indexes show how equal formats are handled.
        int32_t xf = workbook->AddXLSXCellXf(format.get());
        // Column 1 is B and the row is zero-based, which is why the printed reference uses row +
        // 1.
        XLSXCell* cell = sheet->SetCellNumericValue(1, row, 1.5);
        // Stops at the first failure, before the save, so no output workbook is written for a
        // partly filled table.
        if (xf < 0 || !cell) {
            std::fprintf(stderr, "cannot write %s\n", s.name);
            return 1;
        }
        cell->SetStyleIndex(xf);
        // Name, code and font are printed without escaping, so table texts must hold no quotes or
        // backslashes. The quotes are separate arguments so that a missing text prints as bare
        // null: code 0.000 gives "0.000", a null code gives null.
        std::printf("{\"cell\": \"B%d\", \"name\": \"%s\", \"code\": %s%s%s, \"bold\": %d, \"italic\": %d, "
                    "\"underline\": %d, \"size\": %g, \"font\": %s%s%s, \"color\": \"%s\", \"fill\": %s%s%s, "
                    "\"gradient\": %d, \"top\": %d, \"left\": %d, \"leftColor\": \"%s\", \"horizontal\": %d, "
                    "\"vertical\": %d, \"indent\": %u, \"wrap\": %d, \"locked\": %d, \"hidden\": %d, \"xf\": %d}\n",
            row + 1, s.name, s.code ? "\"" : "", s.code ? s.code : "null", s.code ? "\"" : "", s.bold, s.italic,
            s.underline, s.size, s.font ? "\"" : "", s.font ? s.font : "null", s.font ? "\"" : "", Hex(s.color).c_str(),
            s.fill ? "\"" : "", s.fill ? Hex(s.fill).c_str() : "null", s.fill ? "\"" : "", s.gradient, s.top, s.left,
            Hex(s.leftColor).c_str(), s.horizontal, s.vertical, s.indent, s.wrap, s.locked, s.hidden, xf);
        ++row;
    }
    // Saves once, after all rows are in. The JSON lines are printed by then, so the exit code, not
    // the output, tells whether the workbook was written.
    if (!package->SaveToFile(String::CreateFromUTF8Lossy(argv[2]).get())) {
        std::fputs("cannot save\n", stderr);
        return 1;
    }
    return 0;
}

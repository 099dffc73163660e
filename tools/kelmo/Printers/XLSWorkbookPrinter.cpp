// The views of an XLS workbook read into the model: "dump styles" lists
// every cell format the XF records gave; its chart sheets print on pages of
// their own.

#include "Printers/FormatPrinter.h"

#include "OutputQuoting.h"

#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/CellProtectionFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"

#include <cstdio>

namespace kelmo::tool {

namespace {

std::string Hex(uint32_t value)
{
    // Eight digits with leading zeros, so colours line up and compare as text: 0xFF00 gives
    // "0000FF00". The buffer holds these and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Keeps no state of its own; both views start from the workbook of the document they are given, so
// one const instance is enough.
class XLSWorkbookPrinterImpl final : public FormatPrinter {
public:
    bool PrintStyles(ServiceDocument& document, const std::string&, std::string& out) const override
    {
        Workbook* workbook = document.GetWorkbook();
        // False tells the caller that there is no workbook to list; a workbook without formats
        // would still print the heading and return true.
        if (!workbook)
            return false;
        out += "# cell formats " + std::to_string(workbook->CountCellFormats()) + " default "
            + std::to_string(workbook->GetDefaultFormatIndex()) + "\n";
        for (uint32_t i = 0; i < workbook->CountCellFormats(); ++i) {
            CellFormat* format = workbook->GetCellFormat(i);
            // A missing format is skipped, but the heading's count includes it and later formats
            // keep their index: without format 3 the lines go from "xf 2" to "xf 4".
            if (!format)
                continue;
            out += "xf " + std::to_string(i) + " parent=" + std::to_string(format->GetStyleXfId());
            CellNumberFormat* number = format->GetNumberFormat();
            // Null both when there is no number format and when it has no code of its own. Either
            // way the line says General without quotes, while a real code is always quoted, so the
            // two can be told apart.
            const String* code = number ? number->GetCustomType() : nullptr;
            out += " numfmt=" + (code ? JsonQuoted(code->UTF8()) : std::string("General"));
            out += " numfmt-id=" + std::to_string(number ? number->GetXLSXFormatId_() : 0);
            // Each group of fields from here on is printed only if the format has that part. A
            // missing "font=" therefore means no font part, not a default font.
            if (CellFontFormat* font = format->GetFontFormat()) {
                out += " font=" + JsonQuoted(font->GetFontName() ? font->GetFontName()->UTF8() : std::string());
                char size[32];
                // "%g" leaves out needless zeros: 11 prints as "11" and 10.5 as "10.5".
                std::snprintf(size, sizeof size, "%g", font->GetFontSize());
                // Starting from a std::string makes the plus signs join text; two bare literals or
                // char arrays cannot be added.
                out += std::string(" size=") + size + " bold=" + (font->GetBold() ? "1" : "0") + " italic="
                    + (font->GetItalic() ? "1" : "0") + " underline=" + std::to_string(font->GetUnderlineType())
                    + " colour=" + Hex(font->GetTextColor_());
            }
            if (CellFillFormat* fill = format->GetFillFormat())
                out += " fill=" + Hex(fill->GetBackgroundColor());
            // The order is top, left, bottom, right: styles of 1 above and below and none at the
            // sides print as "borders=1,0,1,0".
            if (CellBorderFormat* border = format->GetBorderFormat())
                out += " borders=" + std::to_string(border->GetTopBorderStyle()) + ","
                    + std::to_string(border->GetLeftBorderStyle()) + ","
                    + std::to_string(border->GetBottomBorderStyle()) + ","
                    + std::to_string(border->GetRightBorderStyle());
            if (CellAlignmentFormat* alignment = format->GetAlignmentFormat())
                out += " align=" + std::to_string(alignment->GetHAlign()) + "," + std::to_string(alignment->GetVAlign())
                    + " indent=" + std::to_string(alignment->GetIndent())
                    + " wrap=" + (alignment->GetWrap() ? "1" : "0");
            if (CellProtectionFormat* protection = format->GetProtectionFormat())
                out += std::string(" locked=") + (protection->GetLocked() ? "1" : "0")
                    + " hidden=" + (protection->GetHidden() ? "1" : "0");
            out += '\n';
        }
        return true;
    }
    bool ChartSheets(ServiceDocument& document, std::vector<ChartSheetPage>& pages) const override
    {
        Workbook* workbook = document.GetWorkbook();
        // The record-level document is reached through the workbook's modifier. A workbook with no
        // modifier, or one of another kind, ends in false with pages untouched.
        auto* modifier = workbook ? DynamicCast<XLSSpreadsheetModifier>(workbook->GetSpreadsheetModifier()) : nullptr;
        XLSDocument* xls = modifier ? modifier->GetXLSDocument() : nullptr;
        if (!xls)
            return false;
        // The chart is moved into the page, as the list returned by the reader is not used again.
        // New pages go after those already there, and a workbook without chart sheets adds none
        // but still returns true.
        for (XLSReaderWriter::ChartSheet& sheet : XLSReaderWriter::ReadChartSheets(*xls, *workbook))
            pages.push_back({ sheet.after, std::move(sheet.chart) });
        return true;
    }
};

} // namespace

const FormatPrinter& XLSWorkbookPrinter()
{
    // Created on first use and shared by all callers until the program ends.
    static const XLSWorkbookPrinterImpl kPrinter;
    return kPrinter;
}

} // namespace kelmo::tool

#include "FormatPrinter.h"

namespace kelmo::tool {

namespace {

struct FormatPrinterEntry {
    OfficeFileKind format;
    const FormatPrinter& (*printer)();
};

// One row per format read; a format without a row shows no views of its own.
constexpr FormatPrinterEntry kFormatPrinters[] = {
    { OfficeFileKind::DOCX, DOCXPrinter },
    { OfficeFileKind::DOCM, DOCXPrinter },
    { OfficeFileKind::XLSX, XLSXPrinter },
    { OfficeFileKind::XLSM, XLSXPrinter },
    { OfficeFileKind::PPTX, PPTXPrinter },
    { OfficeFileKind::PPTM, PPTXPrinter },
};

} // namespace

const FormatPrinter& PrinterOf(const ServiceDocument& document)
{
    for (const FormatPrinterEntry& entry : kFormatPrinters) {
        if (entry.format == document.GetFormat())
            return entry.printer();
    }
    static const FormatPrinter kNone;
    return kNone;
}

} // namespace kelmo::tool

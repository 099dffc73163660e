#pragma once

// What kelmo prints of a format's own structures, beside the views of the
// engine's model: one printer per format, each in its own file here, and
// these the only tool files that see the format's back-end. A command asks
// the printer of the format the document service read (PrinterOf), never
// the file's name; a view a format does not have answers false, and the
// command says so in its own words.

#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kelmo {
class OpenXMLDocument;
}

namespace kelmo::tool {

// Where a read of the package finds the table style a table names, as the
// table reader looks it up: "package" (its table-styles part, under the
// main folder root, "/ppt"), "built-in" or "none". Each style document is
// parsed once for the object's life.
class TableStyleSource {
public:
    TableStyleSource(OpenXMLDocument& package, std::u16string root);
    ~TableStyleSource();
    const char* Find(const String* styleId);

private:
    RefPtr<Object> m_lookup;
};

// A chart sheet's chart and how many of the workbook's worksheets come
// before it in the workbook's sheet order.
struct ChartSheetPage {
    uint32_t after = 0;
    Ref<KelmoChartBase> chart;
};

// One line of a package view: its fields, a null field printed as "-".
using PrinterFields = std::vector<RefPtr<String>>;

class FormatPrinter {
public:
    virtual ~FormatPrinter() = default;

    // Each view appends its text to out; false when the format (or this
    // document of it) has no such thing to show. A failure of its own
    // raises CommandError naming path.

    // "dump parts": the lines after the package's entries and
    // relationships (a word-processing package's parts held as trees, a
    // presentation's part tree).
    virtual void AddPartLines(ServiceDocument&, std::vector<PrinterFields>&) const { }
    // "dump glyphs": every paragraph as the package's element layer counts
    // it (DumpCommand.h), written to out as it is made: a deep nest of tables
    // names its whole path on every line.
    virtual bool PrintGlyphs(ServiceDocument&, const std::string& /*path*/, std::FILE* /*out*/) const { return false; }
    // "dump animations": each slide's transition and timelines.
    virtual bool PrintAnimations(ServiceDocument&, const std::string& /*path*/, std::string& /*out*/) const
    {
        return false;
    }
    // "dump styles" of a format whose styles are not the model's.
    virtual bool PrintStyles(ServiceDocument&, const std::string& /*path*/, std::string& /*out*/) const
    {
        return false;
    }
    // "dump shapes" of the drawings the package reads (ShapeViews.h).
    virtual bool PrintShapes(ServiceDocument&, const std::string& /*path*/, std::string& /*out*/) const
    {
        return false;
    }
    // "dump charts" of the charts the package reads (ShapeViews.h).
    virtual bool PrintCharts(ServiceDocument&, std::string& /*out*/) const { return false; }
    // "extract --pictures": the package's picture parts the sheets show, in
    // sheet order.
    virtual bool ListSheetPictures(ServiceDocument&, std::vector<Ref<String>>& /*parts*/) const { return false; }
    // The workbook's shown chart sheets, in the workbook's order.
    virtual bool ChartSheets(ServiceDocument&, std::vector<ChartSheetPage>& /*pages*/) const { return false; }
};

// The printer of the format the document was read as; for one without a
// printer of its own (text), one that shows nothing.
const FormatPrinter& PrinterOf(const ServiceDocument& document);

// The printers, one a file.
const FormatPrinter& DOCXPrinter();
const FormatPrinter& XLSXPrinter();
const FormatPrinter& XLSWorkbookPrinter();
const FormatPrinter& PPTXPrinter();
const FormatPrinter& PPTPrinter();

} // namespace kelmo::tool

#include "ChartCommands.h"

#include "Command.h"
#include "CommandFiles.h"
#include "DOCXDrawingViews.h"
#include "DocumentFiles.h"
#include "PasswordInput.h"
#include "Printers/FormatPrinter.h"
#include "ShapeViews.h"

#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Document1.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/UILogic/UIChartHelper.h"
#if KELMO_HAVE_APP
#include "App/Classes/UI/Canvas/UIChart.h"
#include "Platform/Graphics/ImageDecoder.h"
#endif

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelmo::tool {

namespace {

struct ChartOptions {
    // 0: every chart.
    uint32_t number = 0;
    double dpi = 96;
    std::vector<std::string> rest;
};

ChartOptions ParseChartOptions(const std::vector<std::string>& args)
{
    ChartOptions options;
    bool chosen = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--chart") {
            if (i + 1 >= args.size())
                throw UsageError { "--chart needs a chart number or all" };
            const std::string& value = args[++i];
            chosen = true;
            if (value == "all")
                continue;
            uint32_t number = 0;
            auto result = std::from_chars(value.data(), value.data() + value.size(), number);
            if (result.ec != std::errc() || result.ptr != value.data() + value.size() || number == 0)
                throw UsageError { "--chart takes a chart number from 1, or all" };
            options.number = number;
        } else if (args[i] == "--dpi") {
            if (i + 1 >= args.size())
                throw UsageError { "--dpi needs a number" };
            const std::string& value = args[++i];
            double dpi = 0;
            auto result = std::from_chars(value.data(), value.data() + value.size(), dpi);
            if (result.ec != std::errc() || result.ptr != value.data() + value.size() || !std::isfinite(dpi) || dpi <= 0
                || dpi > 2400)
                throw UsageError { "--dpi takes a number of dots per inch above 0, at most 2400" };
            options.dpi = dpi;
        } else
            options.rest.push_back(args[i]);
    }
    if (!chosen)
        throw UsageError { "--chart N or --chart all chooses the charts" };
    return options;
}

// Every chart `dump charts` lists goes to the visitor while its document is
// open; answers how many there were.
uint32_t VisitCharts(const std::string& path, const PasswordOptions& options, const ChartVisitor& visitor)
{
    Ref<ServiceDocument> opened = OpenDocumentFile(path, options, DocumentDepth::Model, "chart");
    ChartVisitScope scope(visitor);
    std::string listing;
    if (!PrinterOf(*opened).PrintCharts(*opened, listing)) {
        if (Document1* document = opened->GetWordDocument())
            listing = DumpDocumentCharts(*document);
        else
            throw CommandError { path + ": charts are drawn for presentations, workbooks and DOCX documents" };
    }
    uint32_t count = 0;
    for (size_t at = listing.find("chart "); at != std::string::npos; at = listing.find("\nchart ", at + 1))
        ++count;
    return count;
}

} // namespace

bool HasChartOption(const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (arg == "--chart")
            return true;
    }
    return false;
}

int RunChartCanvasDump(const std::vector<std::string>& args)
{
    ChartOptions chart = ParseChartOptions(args);
    PasswordOptions options = ParsePasswordOptions(chart.rest);
    if (options.files.size() != 2 || options.files[1] != "canvas")
        throw UsageError { "--chart goes with the canvas view: dump FILE canvas --chart N" };
    if (chart.number == 0)
        throw UsageError { "the canvas view draws one chart: --chart N" };
    std::string out;
    bool found = false;
    VisitCharts(options.files[0], options, [&](KelmoChartBase& object, uint32_t number, double width, double height) {
        if (number != chart.number)
            return;
        found = true;
        Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
        UIChartHelper renderer;
        renderer.m_rectInner = { 0, 0, width, height };
        renderer.drawOther(&object, *canvas, 1);
        out = "frame " + QuvRecordingCanvas::Number(width) + " " + QuvRecordingCanvas::Number(height) + "\n"
            + renderer.LayoutText() + canvas->GetLogText();
    });
    if (!found)
        throw CommandError { options.files[0] + ": no chart " + std::to_string(chart.number) };
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

int RunChartConvert(const std::vector<std::string>& args)
{
    ChartOptions chart = ParseChartOptions(args);
    PasswordOptions options = ParsePasswordOptions(chart.rest);
    for (const std::string& file : options.files) {
        if (file.size() > 1 && file[0] == '-')
            throw UsageError { "unknown option " + file };
    }
    if (options.files.size() != 2)
        throw UsageError { "needs an input and an output file" };
    const std::string& in = options.files[0];
    const std::string& out = options.files[1];
    const OutputNameKind kind = OutputNameKindOf(out);
    const bool pdf = kind == OutputNameKind::PDF;
    if (!pdf && kind != OutputNameKind::PNG)
        throw CommandError { "a chart is converted to PDF or PNG (OUT.pdf, OUT.png)" };
    RefuseReplacingInput(in, out, false);
    if (!pdf && chart.number == 0)
        throw CommandError { "--chart all goes with a PDF: one page a chart" };
#if !KELMO_HAVE_APP
    throw CommandError { in
        + ": this kelmo is built without the drawing layers; charts are drawn in a build with them" };
#else
    RefPtr<GraphicsContext> document = pdf ? GraphicsContext::CreatePDFData() : nullptr;
    std::vector<uint8_t> png;
    uint32_t drawn = 0;
    bool failed = false;
    VisitCharts(in, options, [&](KelmoChartBase& object, uint32_t number, double width, double height) {
        if (failed || (chart.number && number != chart.number))
            return;
        if (pdf) {
            failed = !document || !UIChart::DrawChartOnPDFPage(*document, &object, width, height);
        } else {
            RefPtr<GraphicsContext> image = UIChart::CGImageFromChart(&object, width, height, chart.dpi);
            RefPtr<GraphicsImage> snapshot = image ? image->CreateSharedImage() : nullptr;
            if (snapshot)
                png = ImageDecoder::EncodePNG(*snapshot);
            failed = png.empty();
        }
        ++drawn;
    });
    if (failed)
        throw CommandError { in + ": the chart could not be drawn at its frame size" };
    if (!drawn)
        throw CommandError { chart.number ? in + ": no chart " + std::to_string(chart.number) : in + ": no chart" };
    if (pdf) {
        if (!document->ClosePDF())
            throw CommandError { in + ": the PDF could not be written" };
        WriteWholeFile(out, document->GetPDFBytes());
    } else
        WriteWholeFile(out, png);
    return kExitOK;
#endif
}

} // namespace kelmo::tool

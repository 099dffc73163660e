/*
 * Writes the printing code's PDF and picture output to files and turns its failures into the
 * command's errors. Each render function makes a FilePrintOutput for the output path and runs the
 * matching print call inside Printed, which catches PrintFailure. The output either streams into
 * one file, opened at first use and committed at the end, or writes whole files, with the page
 * number put into the name for one picture a page. Sheet options are checked and resolved before
 * the printing starts.
 */
#include "PrintFiles.h"

#include "Command.h"
#include "CommandFiles.h"
#include "OutputQuoting.h"
#include "Printers/FormatPrinter.h"
#include "SheetEditOps.h"

#include "App/Classes/Printing/SheetPrinting.h"
#include "App/Classes/Printing/SlideHandoutPrintView.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentPrinting.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace kelmo::tool {

namespace {

// The printing's files: a streamed PDF through one atomic file, whole files
// written at once.
class FilePrintOutput final : public PrintOutput {
public:
    explicit FilePrintOutput(const std::string& out) : m_out(out) { }

    bool WriteStream(std::span<const uint8_t> bytes) override { return stream().Write(bytes); }
    // Before the first use of the stream there is no file, and so no failure.
    bool StreamFailed() const override { return m_stream && m_stream->Failed(); }
    void CommitStream() override { stream().Commit(); }
    void WriteWhole(int64_t page, std::span<const uint8_t> bytes) override
    {
        // Page 0 or below means a single output: it goes to the path as given, with no number put
        // in.
        if (page <= 0) {
            WriteWholeFile(m_out, bytes);
            return;
        }
        std::string path = m_out;
        // For page 3, "out-%d.png" becomes "out-3.png". The path must contain "%d" whenever a page
        // number is passed, and only its first one is replaced.
        path.replace(path.find("%d"), 2, std::to_string(page));
        WriteWholeFile(path, bytes);
    }
    void Notice(const std::string& text) override
    {
        std::fprintf(stderr, "kelmo convert: %s\n", MessageEscaped(text).c_str());
    }

private:
    // Opens the file at the first call, so output made only of whole files never opens a stream. A
    // commit with no bytes before it opens one too.
    StreamedOutputFile& stream()
    {
        if (!m_stream)
            m_stream.emplace(m_out);
        return *m_stream;
    }

    std::string m_out;
    std::optional<StreamedOutputFile> m_stream;
};

// Runs one printing, its failures as the command's.
template <typename Print> void Printed(Print&& print)
{
    // A failure marked as usage becomes a UsageError, any other PrintFailure a CommandError. Other
    // exceptions pass through unchanged.
    try {
        print();
    } catch (const PrintFailure& failure) {
        if (failure.usage)
            throw UsageError { failure.message };
        throw CommandError { failure.message };
    }
}

} // namespace

void RenderDocumentPages(
    Document1& document, const std::string& out, PageOutputKind kind, const PageOutputOptions& options)
{
    FilePrintOutput output(out);
    Printed([&] { PrintDocumentPages(document, output, kind, options); });
}

void RenderSheet(Workbook& workbook, const std::string& out, PageOutputKind kind, const SheetOutputOptions& options)
{
    // Has to come before the index below: with no sheets there is no last sheet for count - 1 to
    // name.
    if (workbook.GetWorksheetCount() == 0)
        throw CommandError { "the workbook has no sheet to draw" };
    SheetPrintOptions printing;
    // The active index is held to the last sheet: 5 in a workbook of three sheets gives 2. A sheet
    // given by the user is looked up instead.
    printing.sheet = options.sheet.empty()
        ? int32_t(std::min(workbook.GetActiveWorksheetIndex(), workbook.GetWorksheetCount() - 1))
        : SheetIndex(workbook, options.sheet, "--sheet");
    // Declared outside the if because printing keeps a pointer to it until PrintSheet has run.
    Region range {};
    if (!options.range.empty()) {
        // Text that is not UTF-8 is refused as every sheet option refuses it.
        StringOf(options.range);
        if (!SheetPrintRangeOf(options.range, range))
            throw UsageError { "--range takes a range of cells within A1:XFD1048576, not '" + options.range + "'" };
        printing.range = &range;
    }
    printing.dpi = options.dpi;
    printing.fileName = String::CreateFromUTF8Lossy(options.fileName)->Str();
    std::vector<ChartSheetPage> charts;
    // Chart sheets are gathered only for a PDF of every sheet; a range or a picture has no pages
    // of their own for them.
    if (options.document && kind == PageOutputKind::PDF && !printing.range)
        PrinterOf(*options.document).ChartSheets(*options.document, charts);
    for (ChartSheetPage& chart : charts)
        printing.chartSheets.push_back({ chart.after, std::move(chart.chart) });
    FilePrintOutput output(out);
    Printed([&] { PrintSheet(workbook, output, kind, printing); });
}

void RenderSlideHandout(PresentationDocument& presentation, const std::string& out)
{
    FilePrintOutput output(out);
    Printed([&] {
        // Tested inside the lambda so that Printed turns the failure into a CommandError.
        if (presentation.GetSlideCount() == 0)
            throw PrintFailure { "the presentation has no slides: nothing is written" };
        DrawingNoticeListener notices(output);
        Ref<SlideHandoutPrintView> view = SlideHandoutPrintView::Create([&presentation] { return &presentation; });
        std::string notice;
        // The notice has two uses: with no bytes it is the reason of the failure, with bytes it is
        // a remark printed beside the result.
        const std::vector<uint8_t> bytes = DrawPrintableAsPDF(view.get(), &notice);
        if (bytes.empty())
            throw PrintFailure { notice.empty() ? "the PDF could not be made" : notice };
        if (!notice.empty())
            output.Notice(notice);
        // Page 0 writes to the path itself.
        output.WriteWhole(0, bytes);
    });
}

void RenderSlides(
    PresentationDocument& presentation, const std::string& out, SlideOutputKind kind, const SlideOutputOptions& options)
{
    FilePrintOutput output(out);
    Printed([&] { PrintSlides(presentation, output, kind, options); });
}

} // namespace kelmo::tool

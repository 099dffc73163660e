// kelmo convert IN OUT: writes IN in OUT's format. CSV and XLSX (or XLSM)
// workbooks in; CSV (one sheet, or every sheet through "%s" in OUT) or XLSX
// out.

#include "Command.h"
#include "PlainTextWindow.h"
#include "ChartCommands.h"
#include "MetafileCommands.h"
#include "CommandFiles.h"
#include "DocumentFiles.h"
#include "PasswordInput.h"
#include "Printers/DOCPrinter.h"
#include "SheetFiles.h"
#if KELMO_HAVE_APP
#include "PrintFiles.h"

#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Platform/UI/UITestHarness.h"
#endif

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"

#include "Engine/Spreadsheet/Workbook.h"

#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

#if KELMO_HAVE_APP
// --window X,Y,W,H: the view's frame in points, each finite, the size
// positive and the whole window at most 8,192 points a side.
GraphicsRect ParseWindowFrame(const std::string& value)
{
    double parts[4] = { 0, 0, 0, 0 };
    const char* at = value.data();
    const char* last = at + value.size();
    for (int k = 0; k < 4; ++k) {
        auto [end, error] = std::from_chars(at, last, parts[k]);
        // Each of the first three numbers must be followed by a comma and the fourth must end the
        // text. The test for the end comes before the character is read. "0,0,640" fails at its
        // third number, which has no comma after it, and "0,0,640,480," fails at its fourth, which
        // has one.
        if (error != std::errc() || (k < 3 ? end == last || *end != ',' : end != last))
            throw UsageError { "--window takes X,Y,W,H in points, not '" + value + "'" };
        // Steps over the comma. After the fourth number the pointer is not read again.
        at = end + 1;
    }
    const GraphicsRect frame { parts[0], parts[1], parts[2], parts[3] };
    // from_chars accepts "inf" and "nan", so x and y are tested for being finite. Width and height
    // need no such test: a NaN fails the comparison with 1, and an infinite one fails the limit of
    // 8192.
    const bool sound = std::isfinite(frame.x) && std::isfinite(frame.y) && frame.x >= 0 && frame.y >= 0
        && frame.width >= 1 && frame.height >= 1 && frame.x + frame.width <= 8192 && frame.y + frame.height <= 8192;
    if (!sound)
        throw UsageError { "--window's view lies inside 0..8192 points with a width and height of 1 or more, not '"
            + value + "'" };
    return frame;
}

// Slide N in the editor's view (its full constructor) at FRAME of a window,
// drawn as a window draws it: the harness's render of the window, one
// pixel a point.
void RenderSlideInWindow(PresentationDocument& deck, int64_t page, GraphicsRect frame, const std::string& out)
{
    // Pages count from 1 and the index from 0. The range is compared in 64 bits before the number
    // is narrowed, so a page such as 0 or 4294967297 cannot wrap round to a slide that exists.
    Slide* slide
        = page >= 1 && page <= int64_t(deck.GetSlideCount()) ? deck.FindSlideByIndex(uint32_t(page - 1)) : nullptr;
    if (!slide)
        throw CommandError { "no slide " + std::to_string(page) + ": the deck has "
            + std::to_string(deck.GetSlideCount()) };
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.scale = 1;
    profile.nativeScale = 1;
    // The window reaches from its origin to the frame's far corner, rounded up to whole points: x
    // 0.5 with width 640 gives a window 641 wide, so no part of the view is cut off.
    profile.portraitSize = { std::ceil(frame.x + frame.width), std::ceil(frame.y + frame.height) };
    UITestHarness harness(profile);
    RefPtr<SingleSlideView> view = DocumentScreens::slideView(slide, frame, deck.GetSlideWidth(), true);
    if (!view)
        throw CommandError { "the slide's view could not be made" };
    // The view must be in the window before the render, since the picture is taken of the
    // harness's window and not of the view.
    harness.window().addSubview(*view);
    harness.advance(0);
    if (!harness.writePNG(out, 1))
        throw CommandError { "cannot write " + out };
}
#endif

// A DOC section holds each side of its paper in 65,535 twips at most:
// paper built from another format's model is cut to that, said once a
// section.
void SayPaperCutForDOC(Document1& document)
{
    // A twip is 1/1440 inch, so 65,535 of them are about 45.51 inches, the unit the paper's sides
    // are compared in.
    constexpr double kLargestSide = 65535.0 / 1440;
    DocumentContent* content = document.GetDocumentContent();
    uint32_t number = 0;
    // Null content ends the loop before its object count is asked for, so such a document is
    // passed over silently.
    for (uint32_t i = 0; content && i < content->GetObjectCount(); ++i) {
        auto* section = dynamic_cast<Section1*>(content->GetObjectEx(i));
        if (!section)
            continue;
        // Counts each section, also those that fit, so the number printed is the section's place
        // in the document, starting at 1.
        ++number;
        RefPtr<PaperInfo> paper = section->GetPaperInfo();
        // A section without paper information measures 0 by 0 and so counts as fitting.
        const double width = paper ? paper->GetWidth() : 0, height = paper ? paper->GetHeight() : 0;
        if (!(width > kLargestSide) && !(height > kLargestSide))
            continue;
        // Each side is cut by itself: paper of 50 x 11 inches is announced as 45.51 x 11.00. This
        // function only reports; it changes nothing in the document.
        std::fprintf(stderr,
            "kelmo convert: section %u: the paper (%.2f x %.2f in) is larger than a DOC page holds; written as %.2f x "
            "%.2f in\n",
            number, width, height, std::min(width, kLargestSide), std::min(height, kLargestSide));
    }
}

// CSV OUT may hold at most this many times IN's size, plus the margin.
constexpr uint64_t kCSVBoundFactor = 1000;
// One GiB, which leaves even a tiny input room for a sizeable sheet.
constexpr uint64_t kCSVBoundMargin = uint64_t(1) << 30;

std::string NameOf(Worksheet& sheet)
{
    return sheet.GetName_()->UTF8();
}

// OUT with its "%s" replaced by the sheet's name; "/" and NUL in a name
// (which no file name holds) become "_".
std::string PathForSheet(const std::string& pattern, size_t mark, const std::string& name)
{
    std::string safe = name;
    for (char& c : safe) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    // Only the "%s" at mark is replaced, and mark + 2 steps over its two characters. With
    // "out-%s.csv", mark 4 and a sheet named "Q1/Q2", the result is "out-Q1_Q2.csv".
    return pattern.substr(0, mark) + safe + pattern.substr(mark + 2);
}

// The format OUT names by its extension (any case); a device or FIFO (or
// "-") names none and is CSV, as is a pattern holding "%s".
DocumentWriteFormat OutputFormatOf(const std::string& out, bool special)
{
    // Tested before the extension, so "out-%s.xlsx" means CSV files despite its ending.
    if (special || out.find("%s") != std::string::npos)
        return DocumentWriteFormat::CSV;
    switch (OutputNameKindOf(out)) {
    case OutputNameKind::DOCX:
    case OutputNameKind::DOCM:
        // Stands for DOCX output in general at this point. ConvertToDOCX decides later whether the
        // input's package is kept or a new one is built.
        return DocumentWriteFormat::FreshDOCX;
    case OutputNameKind::XLSX:
    case OutputNameKind::XLSM:
        return DocumentWriteFormat::XLSX;
    case OutputNameKind::CSV:
        return DocumentWriteFormat::CSV;
    case OutputNameKind::XLS:
        return DocumentWriteFormat::XLS;
    case OutputNameKind::Text:
        return DocumentWriteFormat::Text;
    default:
        // RunConvert handles DOC, PDF and PNG names before it asks for a format here, so what
        // arrives is a name of no supported kind.
        break;
    }
    throw CommandError { "OUT is written as CSV, XLSX, XLS, DOCX, DOC, plain text, PDF or PNG (OUT.csv, OUT.xlsx, "
                         "OUT.xls, OUT.docx, OUT.doc, OUT.txt, OUT.pdf, OUT.png)" };
}

// Whether OUT names a DOC file (any case).
bool IsDOCPath(const std::string& out)
{
    return OutputNameKindOf(out) == OutputNameKind::DOC;
}

// The page output OUT names by its extension (any case), if any.
std::optional<std::string> PageExtensionOf(const std::string& out)
{
    switch (OutputNameKindOf(out)) {
    case OutputNameKind::PDF:
        return "pdf";
    case OutputNameKind::PNG:
        return "png";
    default:
        return std::nullopt;
    }
}

// A word-processing IN written as DOCX: a package IN keeps its package (its
// untouched parts their bytes, a protected one encrypted again) unless
// fresh asks for one built from the model.
int ConvertToDOCX(ServiceDocument& document, const std::string& in, const std::string& out, bool fresh)
{
    // Plain text goes through the word-processing model it converts to.
    if (document.GetKind() == DocumentKind::PlainText) {
        // The package is built from the model whether or not --fresh was given, so that option
        // makes no difference for plain text.
        Ref<Data> bytes = WriteDocumentBytes(document, DocumentWriteFormat::FreshDOCX, out);
        WriteWholeFile(out, bytes->Span());
        return kExitOK;
    }
    // Called for its check alone; the document it returns is not needed here.
    RequireWordDocument(document, in);
    // Keeping the package takes both that there is one and that --fresh was not given. An input
    // without a package is written from its model even without the option.
    Ref<Data> bytes = WriteDocumentBytes(
        document, !fresh && document.GetPackage() ? DocumentWriteFormat::Same : DocumentWriteFormat::FreshDOCX, out);
    // The bytes are complete before OUT is opened, so a failure while producing them cannot touch
    // an existing OUT.
    WriteWholeFile(out, bytes->Span());
    return kExitOK;
}

// Whether writing the document as format keeps the format it was read in.
bool SavesInOwnFormat(const ServiceDocument& document, DocumentWriteFormat format)
{
    // The answer decides whether OUT may name IN's own file. DOCX and DOCM are treated alike, as
    // are XLSX and XLSM, because OutputFormatOf maps each pair to a single write format.
    switch (document.GetFormat()) {
    case OfficeFileKind::DOCX:
    case OfficeFileKind::DOCM:
        return format == DocumentWriteFormat::FreshDOCX;
    case OfficeFileKind::XLSX:
    case OfficeFileKind::XLSM:
        return format == DocumentWriteFormat::XLSX;
    case OfficeFileKind::XLS:
        return format == DocumentWriteFormat::XLS;
    case OfficeFileKind::CSV:
        return format == DocumentWriteFormat::CSV;
    case OfficeFileKind::Text:
        // Text is read as CSV, or as plain text by its name.
        return format
            == (document.GetKind() == DocumentKind::PlainText ? DocumentWriteFormat::Text : DocumentWriteFormat::CSV);
    // Formats such as PPT have no write format here, so replacing IN is refused for them. Saving
    // DOC over itself is decided in RunConvert's DOC branch, which does not ask this function.
    default:
        return false;
    }
}

bool WriteSheetsCSV(Workbook& workbook, const std::string& in, const std::string& out, bool raw, bool recalculate,
    const std::string& sheetName, CSVOutputBound& bound, ServiceDocument& opened);

int RunConvert(const std::vector<std::string>& args)
{
    // Only the first argument is tested, so a metafile input has to come before any option.
    // Metafile and chart conversions get the arguments untouched and parse them on their own.
    if (!args.empty() && IsMetafileFile(args[0]))
        return RunMetafileConvert(args);
    if (HasChartOption(args))
        return RunChartConvert(args);
    bool recalculate = false;
    bool raw = false;
    bool fresh = false;
    bool bounded = true;
    std::string sheetName;
    std::string range;
    std::vector<std::string> rest;
    // The page number and resolution have defaults, so their values cannot tell whether the user
    // set them. These flags record it for the checks that refuse the options where they have no
    // meaning.
    bool pageGiven = false, dpiGiven = false;
    bool screen = false, original = false, markers = false, spelling = false;
    // --window: the slide shown in a window (the view's frame), not drawn.
    std::string windowFrame;
    int64_t pageNumber = 1;
    double dpi = 96;
    // Slides a printed page (0: a page per slide at the slide's size).
    int64_t handout = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--page" || args[i] == "--dpi") {
            if (i + 1 >= args.size())
                throw UsageError { args[i] + " needs a value" };
            const std::string& value = args[i + 1];
            const char* first = value.data();
            const char* last = first + value.size();
            if (args[i] == "--page") {
                // The number must fill the whole value: for "3x" parsing stops at the x and the
                // value is refused. Only the form is checked here, not whether the document has
                // such a page.
                auto [end, error] = std::from_chars(first, last, pageNumber);
                if (error != std::errc() || end != last)
                    throw UsageError { "--page takes a page number from 1, not '" + value + "'" };
                pageGiven = true;
            } else {
                auto [end, error] = std::from_chars(first, last, dpi);
                if (error != std::errc() || end != last)
                    throw UsageError { "--dpi takes a resolution, not '" + value + "'" };
                dpiGiven = true;
            }
            // Steps over the value, for --page and --dpi alike, so that it is not taken for a file
            // name.
            ++i;
        } else if (args[i] == "--recalc")
            recalculate = true;
        else if (args[i] == "--raw")
            raw = true;
        else if (args[i] == "--fresh")
            fresh = true;
        else if (args[i] == "--no-limit")
            bounded = false;
        else if (args[i] == "--screen")
            screen = true;
        else if (args[i] == "--window") {
            if (i + 1 >= args.size())
                throw UsageError { "--window needs X,Y,W,H" };
            // The next word is taken as it stands, even one starting with a dash. It is parsed
            // only when a slide is about to be drawn in a window, so a malformed frame is reported
            // there.
            windowFrame = args[++i];
        } else if (args[i] == "--handout") {
            // A missing value becomes an empty text and is refused by the same comparison as a
            // wrong one.
            const std::string value = i + 1 < args.size() ? args[i + 1] : std::string();
            if (value != "2")
                throw UsageError { "--handout takes 2 (slides a page), not '" + value + "'" };
            handout = 2;
            ++i;
        } else if (args[i] == "--original")
            original = true;
        else if (args[i] == "--markers")
            markers = true;
        else if (args[i] == "--spelling")
            spelling = true;
        else if (args[i] == "--sheet") {
            if (i + 1 >= args.size())
                throw UsageError { "--sheet needs a sheet name" };
            sheetName = args[++i];
        } else if (args[i] == "--range") {
            if (i + 1 >= args.size())
                throw UsageError { "--range needs a range of cells (A1:H40)" };
            range = args[++i];
        } else
            rest.push_back(args[i]);
    }
    // Words not recognised above go on to the password parser, which takes its own options out and
    // leaves the rest as files.
    PasswordOptions options = ParsePasswordOptions(rest);
    for (const std::string& file : options.files) {
        // A lone "-" passes, as it stands for standard output. A longer word with a leading dash
        // is an option nobody took; a file really named so has to be given as "./-name".
        if (file.size() > 1 && file[0] == '-')
            throw UsageError { "unknown option " + file };
    }
    if (options.files.size() != 2)
        throw UsageError { "needs an input and an output file" };
    const std::string& in = options.files[0];
    const std::string& out = options.files[1];
    // A device or FIFO (or "-") as OUT has no extension: it is CSV.
    std::error_code error;
    // An OUT that does not exist yet is not special, so its extension decides the format. The
    // error_code overloads keep a path that cannot be examined from throwing here.
    const bool special
        = out == "-" || (std::filesystem::exists(out, error) && !std::filesystem::is_regular_file(out, error));
    if (const std::optional<std::string> page = special ? std::nullopt : PageExtensionOf(out)) {
#if KELMO_HAVE_APP
        // These two checks need only the arguments, so they run before IN is opened and before a
        // password could be asked for.
        if ((pageGiven || dpiGiven) && *page == "pdf")
            throw UsageError { "--page and --dpi go with a PNG OUT" };
        if (handout && (*page != "pdf" || screen))
            throw UsageError { "--handout goes with a PDF OUT and no --screen" };
        // Pages are never IN's own format, so false is passed and an OUT that is IN's file is
        // refused before anything is read.
        RefuseReplacingInput(in, out, false);
        Ref<ServiceDocument> opened = OpenDocumentFile(in, options, DocumentDepth::Model, "convert");
        // Comes ahead of the other kinds because the plain-text editor's screen has its own
        // renderer. Without --screen, or for a PDF, plain text goes on to the page output at the
        // end of this branch.
        if (screen && *page == "png" && IsPlainTextDocument(*opened)) {
            // The plain-text editor's first screen, as the harness renders it.
            if (pageGiven || dpiGiven || original || markers || spelling || !range.empty() || !sheetName.empty())
                throw UsageError { "a plain-text IN with --screen takes no other option" };
            RenderPlainTextScreen(*opened, in, out);
            return kExitOK;
        }
        if (handout && !opened->GetPresentation())
            throw UsageError { "--handout goes with a presentation IN" };
        if (Workbook* workbook = opened->GetWorkbook()) {
            // A sheet's grid: PNG at a resolution, PDF printed.
            if (pageGiven)
                throw UsageError { "--page goes with a word-processing IN; a sheet takes --sheet and --range" };
            if (screen || original || markers || spelling)
                throw UsageError { "--screen, --markers, --spelling and --original go with a word-processing IN" };
            // Results already held are dropped before drawing, so that the formulas are computed
            // again. The stored results of the file are switched off by the same option just
            // below.
            if (recalculate)
                workbook->ClearCache();
            // A formula cell shows the result its file stores, as text and
            // CSV do.
            workbook->SetShowStoredResults(
                (opened->GetPackage() || opened->GetFormat() == OfficeFileKind::XLS) && !recalculate);
            SheetOutputOptions sheetOptions;
            sheetOptions.sheet = sheetName;
            sheetOptions.range = range;
            sheetOptions.dpi = dpi;
            sheetOptions.fileName = std::filesystem::path(in).filename().string();
            // A plain pointer: opened keeps the document alive until RenderSheet has returned.
            sheetOptions.document = opened.get();
            RenderSheet(*workbook, out, *page == "pdf" ? PageOutputKind::PDF : PageOutputKind::PNG, sheetOptions);
            return kExitOK;
        }
        // The workbook branch has returned by now, so nothing is left that these two options could
        // choose from.
        if (!range.empty() || !sheetName.empty())
            throw UsageError { "--sheet and --range go with a workbook IN" };
        if (PresentationDocument* presentation = opened->GetPresentation()) {
            // Slides as the show prints them or, with --screen, as the editor shows them.
            if (original || markers || spelling)
                throw UsageError { "--markers, --spelling and --original go with a word-processing IN" };
            if (handout) {
                // The editor's printout, through the same drawing.
                DocumentService::KeepForDrawingOnly(*opened);
                RenderSlideHandout(*presentation, out);
                return kExitOK;
            }
            if (!windowFrame.empty()) {
                if (*page != "png" || !screen || dpiGiven)
                    throw UsageError { "--window goes with --screen and a PNG OUT (no --dpi: a pixel a point)" };
                // The frame is parsed before the document is reduced to what drawing needs, so a
                // malformed value is reported first.
                const GraphicsRect frame = ParseWindowFrame(windowFrame);
                DocumentService::KeepForDrawingOnly(*opened);
                RenderSlideInWindow(*presentation, pageNumber, frame, out);
                return kExitOK;
            }
            SlideOutputOptions slides;
            slides.slide = pageNumber;
            slides.dpi = dpi;
            slides.screen = screen;
            // Only drawn from here on: the parts' trees need not stay.
            DocumentService::KeepForDrawingOnly(*opened);
            RenderSlides(*presentation, out, *page == "pdf" ? SlideOutputKind::PDF : SlideOutputKind::PNG, slides);
            return kExitOK;
        }
        if (handout)
            throw UsageError { "--handout goes with a presentation IN" };
        if (!windowFrame.empty())
            throw UsageError { "--window goes with a presentation IN" };
        Document1& document = RequireWordDocument(*opened, in);
        PageOutputOptions rendering;
        rendering.page = pageNumber;
        rendering.dpi = dpi;
        rendering.screen = screen;
        rendering.original = original;
        // Printed pages carry no such marks, so the option is refused without --screen rather than
        // silently dropped. The same goes for --spelling below.
        if (markers && !screen)
            throw UsageError { "--markers goes with --screen" };
        rendering.markers = markers;
        if (spelling && !screen)
            throw UsageError { "--spelling goes with --screen" };
        rendering.spelling = spelling;
        // Only a PNG name can ask for a file per page: "page-%d.png" does, while a PDF holds its
        // pages in one file and a "%d" in its name has no effect here.
        rendering.everyPage = *page == "png" && out.find("%d") != std::string::npos;
        // One page and every page contradict each other, so neither is preferred over the other.
        if (rendering.everyPage && pageGiven)
            throw UsageError { "--page goes with one page's PNG OUT, not one holding \"%d\"" };
        RenderDocumentPages(document, out, *page == "pdf" ? PageOutputKind::PDF : PageOutputKind::PNG, rendering);
        return kExitOK;
#else
        // Such a build stops here without opening IN, whatever the other options are.
        throw CommandError { "this kelmo is built without the page views: no PDF or PNG" };
#endif
    }
    // Page output has returned or thrown by now, so any of these options was given with an OUT
    // that has no pages. That includes standard output: "--page 2 in.docx -" ends here.
    if (pageGiven || dpiGiven || screen || original || markers || spelling || handout || !windowFrame.empty())
        throw UsageError {
            "--page, --dpi, --screen, --window, --markers, --spelling, --original and --handout go with a PDF or PNG "
            "OUT"
        };
    if (!range.empty())
        throw UsageError { "--range goes with a PDF or PNG OUT" };
    // DOC is handled apart because OutputFormatOf has no answer for it and would refuse the name.
    if (!special && IsDOCPath(out)) {
        // A DOC IN keeps its records; any other word-processing IN gets
        // records built from its model.
        if (fresh || recalculate || raw || !sheetName.empty())
            throw UsageError { "a DOC OUT takes no --fresh, --recalc, --raw or --sheet" };
        Ref<ServiceDocument> opened = OpenDocumentFile(in, options, DocumentDepth::Model, "convert");
        // Plain text is turned away by its kind before the word-processing model is asked for.
        // Past this test that model is known to exist, which the dereference below relies on.
        if (opened->GetKind() == DocumentKind::PlainText || !opened->GetWordDocument())
            throw CommandError { in + ": only a word-processing document is written as DOC" };
        // Waits until IN is open, since the format comes from its content and not its name. A DOC
        // file may be saved over itself; a DOCX file that happens to be named .doc may not.
        RefuseReplacingInput(in, out, opened->GetFormat() == OfficeFileKind::DOC);
        // A DOC input is saved through its own records, so no paper is cut and nothing needs
        // saying.
        if (opened->GetFormat() != OfficeFileKind::DOC)
            SayPaperCutForDOC(*opened->GetWordDocument());
        Ref<Data> bytes = SaveEditedDOCFile(*opened, out);
        WriteWholeFile(out, bytes->Span());
        return kExitOK;
    }
    const DocumentWriteFormat format = OutputFormatOf(out, special);
    if (fresh && format != DocumentWriteFormat::FreshDOCX && format != DocumentWriteFormat::Text)
        throw UsageError { "--fresh goes with a DOCX or plain-text OUT" };
    // These options are refused rather than ignored, so nobody expects a single sheet or raw
    // values in a workbook that holds everything.
    if ((format == DocumentWriteFormat::XLSX || format == DocumentWriteFormat::XLS) && (!sheetName.empty() || raw))
        throw UsageError { "--sheet and --raw choose what CSV holds" };
    // A CSV OUT only reads the workbook; of displayed stored results, an XLS
    // workbook's cells are streamed from its file.
    const bool csv = format == DocumentWriteFormat::CSV;
    Ref<ServiceDocument> opened
        = OpenDocumentFile(in, options, DocumentDepth::Model, "convert", false, csv, csv && !raw && !recalculate);
    // A device or standard output is no document that could be replaced. For an OUT with "%s" this
    // looks at the pattern itself; the names made from it are checked sheet by sheet in
    // WriteSheetsCSV.
    if (!special)
        RefuseReplacingInput(in, out, SavesInOwnFormat(*opened, format));
    // Has to come before the refusal of plain text further down, because plain text may become
    // DOCX.
    if (format == DocumentWriteFormat::FreshDOCX)
        return ConvertToDOCX(*opened, in, out, fresh);
    if (format == DocumentWriteFormat::Text) {
        // Text that was read as CSV is a workbook by now, so it is refused here as well.
        if (opened->GetKind() != DocumentKind::PlainText)
            throw CommandError { in + ": a " + DocumentService::DescribeKind(opened->GetKind())
                + " is not written as plain text; kelmo text " + in + " prints its text" };
        Ref<Data> bytes
            = WriteDocumentBytes(*opened, fresh ? DocumentWriteFormat::FreshText : DocumentWriteFormat::Text, out);
        WriteWholeFile(out, bytes->Span());
        return kExitOK;
    }
    // The formats left from here on are those of workbooks: XLSX, XLS and CSV.
    if (opened->GetKind() == DocumentKind::PlainText)
        throw CommandError { in + ": plain text is written as plain text or DOCX (OUT.txt, OUT.docx)" };
    Workbook& workbook = RequireWorkbook(*opened, in);
    if (format == DocumentWriteFormat::XLSX) {
        DocumentWriteOptions writing;
        writing.recalculate = recalculate;
        Ref<Data> bytes = WriteDocumentBytes(*opened, DocumentWriteFormat::XLSX, out, writing);
        WriteWholeFile(out, bytes->Span());
        // Said after the write, so the note about cut texts appears only when OUT was really
        // written.
        NoteCutCellTexts(workbook, "convert", in);
        return kExitOK;
    }
    if (format == DocumentWriteFormat::XLS) {
        DocumentWriteOptions writing;
        writing.recalculate = recalculate;
        Ref<Data> bytes = WriteDocumentBytes(*opened, DocumentWriteFormat::XLS, out, writing);
        WriteWholeFile(out, bytes->Span());
        return kExitOK;
    }
    // A few kilobytes of file can name a text that every cell of a sheet
    // shows, or a cell at the sheet's far corner: the CSV of the run stays
    // within a bound of the input's size unless asked.
    CSVOutputBound bound;
    // An input of 2,000,000 bytes may give 2,000,000,000 + 1,073,741,824 = 3,073,741,824 bytes.
    // One bound serves all sheets of the run, so many files share that total. With --no-limit it
    // stays as constructed.
    if (bounded) {
        bound.limit = kCSVBoundFactor * uint64_t(opened->GetSourceData().Length()) + kCSVBoundMargin;
        bound.reason = "1,000 times the input's size plus 1 GiB";
    }
    // Having neither a package nor the XLS format marks a workbook that was read from text.
    if (!opened->GetPackage() && opened->GetFormat() != OfficeFileKind::XLS) {
        // Text: its one sheet, every formula computed afresh from the cells
        // read.
        if (recalculate)
            workbook.ClearCache();
        Worksheet* first = workbook.FindWorksheetByIndex(0);
        if (!first)
            throw CommandError { "the workbook has no sheet to save" };
        SaveSheetCSV(*first, out, raw, &bound);
        NoteCutCellTexts(workbook, "convert", in);
        return kExitOK;
    }
    // False can come only from a workbook whose cells were left in its file, which is what the
    // last argument of the opening above allows for CSV without --raw and --recalc.
    if (!WriteSheetsCSV(workbook, in, out, raw, recalculate, sheetName, bound, *opened)) {
        // A sheet its file's cells could not be streamed for: the workbook
        // read whole writes every sheet again.
        Ref<ServiceDocument> whole = OpenDocumentFile(in, options, DocumentDepth::Model, "convert", false, true);
        // The first attempt may have counted bytes already. Since each sheet is written again,
        // keeping the count would charge them twice against the limit.
        bound.written = 0;
        WriteSheetsCSV(RequireWorkbook(*whole, in), in, out, raw, recalculate, sheetName, bound, *whole);
    }
    return kExitOK;
}

// The sheets a CSV OUT names, each written; false when one of a workbook
// whose cells were left in its file could not be (that one not written).
bool WriteSheetsCSV(Workbook& workbook, const std::string& in, const std::string& out, bool raw, bool recalculate,
    const std::string& sheetName, CSVOutputBound& bound, ServiceDocument& opened)
{
    // Set before any sheet is written, as it decides whether formula cells show the file's results
    // or computed ones.
    workbook.SetShowStoredResults(!recalculate);
    std::vector<Worksheet*> sheets;
    if (!sheetName.empty()) {
        Ref<String> name = String::CreateFromUTF8Lossy(sheetName);
        Worksheet* sheet = workbook.FindWorksheetByName(name.get());
        if (!sheet)
            throw CommandError { in + ": no sheet '" + sheetName + "'" };
        sheets.push_back(sheet);
    }
    const size_t mark = out.find("%s");
    // A sheet given by name wins: with --sheet Data and "out-%s.csv" only out-Data.csv is written.
    // Without a name, "%s" asks for every sheet, and a plain OUT gets the active one.
    if (sheets.empty()) {
        if (mark != std::string::npos) {
            for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i)
                sheets.push_back(workbook.FindWorksheetByIndex(i));
        } else if (Worksheet* active = workbook.FindWorksheetByIndex(workbook.GetActiveWorksheetIndex())) {
            sheets.push_back(active);
        }
    }
    // Reached for a pattern when the workbook is empty and for a plain OUT when no active sheet is
    // found; no file has been written yet.
    if (sheets.empty())
        throw CommandError { in + ": the workbook has no sheet" };
    for (Worksheet* sheet : sheets) {
        // A plain OUT is used as it is, which cannot make two sheets overwrite each other: more
        // than one sheet is gathered only when "%s" is present.
        const std::string path = mark == std::string::npos ? out : PathForSheet(out, mark, NameOf(*sheet));
        // Checked on the finished name, because a sheet's name filled into the pattern can turn
        // out to be IN itself. A CSV sheet never keeps the format of an XLSX or XLS input, so that
        // is refused.
        RefuseReplacingInput(in, path, SavesInOwnFormat(opened, DocumentWriteFormat::CSV));
        // Stops at the first sheet that could not be streamed. Sheets before it are already
        // written, and the caller's second run writes them over again.
        if (!SaveSheetCSV(*sheet, path, raw, &bound))
            return false;
    }
    // Reached only when all sheets were written, so a run that is repeated prints the note once.
    NoteCutCellTexts(workbook, "convert", in);
    return true;
}

// The help below repeats values that live in the code, among them page 1, 96 dots per inch, the
// two CSV bound constants and the single handout size of 2. A change to one of them has to be made
// in both places.
const KelmoCommandRegistration s_convertCommand({
    "convert",
    "[--recalc] [--raw] [--sheet NAME] [--range A1:H40] [--fresh] [--no-limit] [--page N] [--dpi D] [--screen "
    "[--markers] [--spelling] [--window X,Y,W,H]] [--original] [--handout 2] [--password-file F] IN OUT",
    "write IN (CSV, XLSX, DOCX, DOC, plain text; a presentation as PDF or PNG) in OUT's format (CSV, XLSX, DOCX, DOC, "
    "plain text, PDF, PNG)",
    RunConvert,
    "IN's kind comes from its content, whatever its name; text is read as CSV.\n"
    "A CSV IN is read as UTF-8 (a byte-order mark skipped; UTF-16 after its mark),\n"
    "or as Windows-1252 when it is not UTF-8, each field as typed into a cell. An\n"
    "XLSX IN is opened with its password (--password-file, KELMO_PASSWORD, prompt).\n"
    "\n"
    "CSV OUT is UTF-8 with every non-empty field quoted, commas between all\n"
    "columns of the used area (to the last column and row holding a value) and\n"
    "CR LF after each row. It holds the active sheet, the sheet NAME with\n"
    "--sheet, or every sheet when OUT holds \"%s\" (replaced by each sheet's\n"
    "name). Values are shown as formatted; --raw writes them unformatted\n"
    "(shortest round-trip numbers, dates as serials, TRUE/FALSE, error codes). A\n"
    "formula shows the result stored in the file; one without, and every formula\n"
    "with --recalc, is computed. A cell holds 32,767 characters: a file's longer\n"
    "text is cut to them, with a line on stderr.\n"
    "\n"
    "The CSV files of one run hold at most 1,000 times IN's size plus 1 GiB: past\n"
    "that the write stops with status 1 (OUT untouched) unless --no-limit is\n"
    "given.\n"
    "\n"
    "XLSX OUT: an XLSX IN saved back (untouched parts keep their bytes; a\n"
    "protected file is encrypted again), with --recalc every formula's result\n"
    "written afresh; a CSV IN fills a new package.\n"
    "\n"
    "DOC OUT: a word-processing IN. A DOC IN is saved through its records; any\n"
    "other (DOCX) gets a new DOC file from its model: its text, runs and\n"
    "paragraphs with the values its styles give them, sections, tables, lists,\n"
    "fields and pictures; a protected IN is saved under its password.\n"
    "\n"
    "DOCX OUT: a word-processing IN. A DOCX IN keeps its package (untouched\n"
    "parts keep their bytes, a protected file is encrypted again); --fresh, or an\n"
    "IN of another format, writes a new package from the document's model, and\n"
    "says on stderr what it could not hold (pictures, floating items).\n"
    "\n"
    "A sheet holds 16,384 columns by 1,048,576 rows: CSV fields past them are\n"
    "dropped, with a line on stderr saying so. OUT is written to a temporary file\n"
    "renamed over it only when all went well; '-' is standard output.\n"
    "\n"
    "Plain text (an IN named *.txt): OUT.txt is written 8-bit when every character\n"
    "has a byte there (ISO 8859-1, with Windows-1252's characters at 0x80-0x9F),\n"
    "else UTF-16LE after FF FE, each paragraph followed by the line end it was\n"
    "read with; --fresh writes CR LF between paragraphs and none after the last.\n"
    "OUT.docx gets a new package from its paragraphs (C0 controls other than tab\n"
    "and form feed left out, with a line on stderr).\n"
    "\n"
    "PDF and PNG OUT: a word-processing IN laid out in pages and drawn. OUT.pdf\n"
    "holds every page at its section's paper size, its text as text in embedded\n"
    "faces; OUT.png is page N (--page, from 1; 1 by default) at D dots per inch\n"
    "(--dpi, 96 by default; a page image holds at most 2^25 pixels, past that the\n"
    "resolution is lowered with a line on stderr), or every page when OUT holds\n"
    "\"%d\" (replaced by each page's number). A page past the end or a DPI\n"
    "of 0 or less gives status 1. Pages are printed: headers and footers whole,\n"
    "no marks; --screen draws them as the page view shows them (headers and\n"
    "footers faded) with the review marks of tracked changes and comments,\n"
    "with --markers also page and column break lines, with --spelling the\n"
    "words the spelling checker does not know marked. --original lays out the\n"
    "original view of tracked changes.\n"
    "\n"
    "PDF and PNG OUT of a workbook: the worksheet grid. OUT.png is the sheet NAME\n"
    "(--sheet; the active sheet by default) with its headers, the cells of\n"
    "--range (the used range by default) at D dots per inch (--dpi, 96 by\n"
    "default: one grid unit a pixel). OUT.pdf is printed: every sheet on a US\n"
    "Letter page of its own (half-inch margins), scaled down to fit; with --range,\n"
    "that range of the sheet on one page of its size at a point a text unit\n"
    "(quarter-inch margins; at most 200 inches a side, scaled down past that). A\n"
    "range past XFD1048576 gives status 2.\n"
    "\n"
    "PDF and PNG OUT of a presentation: its slides at the slide size in points.\n"
    "OUT.pdf holds a page per slide the show gives (hidden slides left out);\n"
    "OUT.png is slide N (--page, from 1, hidden slides counted) at D dots per inch\n"
    "(--dpi, 96 by default). Slides are drawn as the show prints them; --screen\n"
    "draws them as the editor shows them, empty placeholders with their prompts;\n"
    "with --window X,Y,W,H OUT.png is the editor's view of slide N at that frame\n"
    "(points) in a window as the window draws it, a pixel a point.\n"
    "--handout 2 writes OUT.pdf as the editor prints it: two slides a US Letter\n"
    "page, one above the other, every slide of the deck (hidden ones too), each\n"
    "over a soft shadow; a deck of no slides writes nothing (status 1).\n"
    "\n"
    "Charts: IN OUT.pdf|OUT.png --chart N|all [--dpi D] draws chart N of `kelmo\n"
    "dump IN charts` alone at its frame size, 72 units an inch: a PDF page of its\n"
    "frame in points, or a PNG at D dpi (96 unless told); all gives a PDF page per\n"
    "chart.\n"
    "\n"
    "OUT naming IN's own file (through a link or \"..\" too) is refused with\n"
    "status 1 when the format changes, as the conversion would replace the\n"
    "document; in IN's own format it is a save. A symbolic link at OUT is\n"
    "replaced by a new file (0666 less the umask), never written through.\n"
    "\n"
    "Exit status: 0 converted, 1 failure (OUT untouched), 2 bad usage, and the\n"
    "password statuses of decrypt.\n",
});

} // namespace

} // namespace kelmo::tool

// kelmo dump FILE VIEW: the engine's model of a file, for developers and
// bug reports. Each view is one entry of the table below.

#include "DumpCommand.h"

#include "Command.h"
#include "ChartCommands.h"
#include "MetafileCommands.h"
#include "CommandFiles.h"
#include "DOCXDrawingViews.h"
#include "DocumentViews.h"
#include "DocumentFiles.h"
#include "FormulaViews.h"
#include "PackageFile.h"
#include "PlainTextViews.h"
#include "Printers/DOCPrinter.h"
#include "Printers/PPTPrinter.h"
#include "Printers/XLSPrinter.h"
#include "ProtectedFile.h"
#include "Printers/FormatPrinter.h"
#include "SheetFiles.h"
#include "WordDocumentFiles.h"

#include "Engine/Document/DocumentContent.h"
#if KELMO_HAVE_APP
#include "SlideFrameViews.h"
#endif
#if KELMO_HAVE_PAGE_LAYOUT
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "DocumentLayoutView.h"
#include "Engine/Document/Document1.h"
#endif
#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo::tool {

namespace {

// Answers "kelmo dump" by picking a view from the arguments and printing it to stdout. RunDump
// first takes the forms that need no file or have options of their own, then looks the view's name
// up in kDumpViews and calls that row with the path and the password options. Views of the model
// open the document and ask its format's printer, turning to word-processing code when the printer
// answers false; views of binary records work on the compound file behind an OfficeFileIdentity,
// once its password is settled. Input that does not fit a view ends in a thrown CommandError,
// wrong arguments in a UsageError.
struct DumpView {
    // The word typed after FILE, compared exactly and with its case. RunDump stops at the first
    // row that matches, so a second row with the same name would never run.
    const char* name;
    // Prints the view of the file; answers the exit status.
    int (*run)(const std::string& path, const PasswordOptions& options);
};

// Two models end up here: plain text has its own tree printer, and everything else must give a
// word-processing document. The plain-text test comes first, so RequireWordDocument is reached
// only when there is no plain-text document.
int DumpTreeView(const std::string& path, const PasswordOptions& options)
{
    // Held until the view returns, because the plain-text document below is a bare pointer
    // obtained from it.
    Ref<ServiceDocument> opened = OpenDocumentFile(path, options, DocumentDepth::Model, "dump");
    if (wp::Document* plain = PlainTextDocumentOf(*opened)) {
        std::fputs(DumpPlainTextTree(*plain).c_str(), stdout);
        return kExitOK;
    }
    // Takes a reference of its own, so the document stays alive while its content, a bare pointer,
    // is walked.
    Ref<DocumentBase> document(RequireWordDocument(*opened, path));
    DocumentContent* content = document->GetDocumentContent();
    // DumpTree takes its root by reference, so a null content has to be caught before it is
    // dereferenced.
    if (!content)
        throw CommandError { path + ": the document has no content" };
    std::fputs(DumpTree(*content).c_str(), stdout);
    return kExitOK;
}

// Misspelled words and their guesses: plain text's, or a laid-out
// word-processing document's.
int DumpSpellingView(const std::string& path, const PasswordOptions& options)
{
    Ref<ServiceDocument> opened = OpenDocumentFile(path, options, DocumentDepth::Model, "dump");
    wp::Document* plain = PlainTextDocumentOf(*opened);
#if KELMO_HAVE_PAGE_LAYOUT
    // Plain text is left to the shared code at the end even in a build with page layout; only a
    // word-processing document needs laying out before its words can be listed.
    if (!plain && opened->GetWordDocument()) {
        // The policy is a shared instance rather than an argument of the dump, so it has to be set
        // before DumpDocumentSpelling is called.
        LayoutPolicy::sharedInstance().shouldParagraphFirstLineRecogniseSpaceBefore = true;
        std::string warning;
        const std::string out = DumpDocumentSpelling(*opened->GetWordDocument(), &warning);
        // The warning goes to stderr, so stdout holds nothing but the view and can be piped or
        // compared. It does not change the exit status.
        if (!warning.empty())
            std::fprintf(stderr, "kelmo: %s\n", warning.c_str());
        std::fputs(out.c_str(), stdout);
        return kExitOK;
    }
#endif
    // Without KELMO_HAVE_PAGE_LAYOUT the block above is not compiled, so in such a build a
    // word-processing document ends here as well, just like a workbook.
    if (!plain)
        throw CommandError { path + ": the spelling view is for plain text and word-processing documents" };
    std::fputs(DumpPlainTextSpelling(*plain).c_str(), stdout);
    return kExitOK;
}

// A list type or number: decimal digits, 0 to 4294967295 (kept in 32 bits).
bool ParseListNumber(const std::string& text, int32_t* out)
{
    // Read as unsigned so that the upper half of the range fits. "4294967295" becomes -1 in *out
    // with the same 32 bits, and RunDump casts a number back to uint32_t before printing it.
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end has to be compared too:
    // "12x" parses as 12 with the end before the x and is refused. A sign or a leading space is
    // refused as well, and 4294967296 is reported as out of range. On failure *out is left as it
    // was.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return false;
    *out = static_cast<int32_t>(value);
    return true;
}

// Unlike the tree view this one has no plain-text branch: the file is opened through the
// word-processing opener from the start, and only a missing content is checked here.
int DumpListsView(const std::string& path, const PasswordOptions& options)
{
    Ref<DocumentBase> document = OpenWordProcessingDocument(path, options);
    DocumentContent* content = document->GetDocumentContent();
    if (!content)
        throw CommandError { path + ": the document has no content" };
    std::fputs(DumpLists(*content).c_str(), stdout);
    return kExitOK;
}

// The styles, cells, shapes and charts views only read: a workbook's rows
// are made when shown and let go after (Worksheet::RowReading).
int DumpStylesView(const std::string& path, const PasswordOptions& options)
{
    Ref<ServiceDocument> opened = OpenDocumentFile(path, options, DocumentDepth::Model, "dump", false, true);
    // A workbook: the styles part's lists and each cell format resolved.
    std::string out;
    // A false answer means that the format's printer has no styles to show, not that printing
    // failed. The text in out is used only after true; otherwise the view goes on to the
    // word-processing styles.
    if (PrinterOf(*opened).PrintStyles(*opened, path, out)) {
        std::fputs(out.c_str(), stdout);
        return kExitOK;
    }
    std::fputs(DumpStyles(RequireWordDocument(*opened, path)).c_str(), stdout);
    return kExitOK;
}

int DumpCellsView(const std::string& path, const PasswordOptions& options)
{
    Ref<ServiceDocument> opened = OpenDocumentFile(path, options, DocumentDepth::Model, "dump", false, true);
    Workbook& workbook = RequireWorkbook(*opened, path);
    // Cells are written to stdout directly instead of being gathered in a string first, and
    // NoteCutCellTexts gets the same workbook once they have been printed.
    PrintDumpCells(workbook, stdout);
    NoteCutCellTexts(workbook, "dump", path);
    return kExitOK;
}

int DumpShapesView(const std::string& path, const PasswordOptions& options)
{
    Ref<ServiceDocument> opened = OpenDocumentFile(path, options, DocumentDepth::Model, "dump", false, true);
    // The drawings a presentation's or a workbook's package reads, or the
    // word-processing model's.
    std::string out;
    // The printer is asked first and the word-processing model only when it answers false. A
    // document with neither gets the error, so out is complete whenever the print below is
    // reached.
    if (!PrinterOf(*opened).PrintShapes(*opened, path, out)) {
        if (Document1* document = opened->GetWordDocument())
            out = DumpDocumentDrawings(*document);
        else
            throw CommandError { path + ": shapes are shown for presentations, workbooks and DOCX documents" };
    }
    std::fputs(out.c_str(), stdout);
    return kExitOK;
}

// Every chart of a presentation, workbook or DOCX document with its
// element tree (ShapeViews.h).
int DumpChartsView(const std::string& path, const PasswordOptions& options)
{
    Ref<ServiceDocument> opened = OpenDocumentFile(path, options, DocumentDepth::Model, "dump", false, true);
    std::string out;
    // The same order as in the shapes view: the format's printer, then the word-processing
    // document, then the error for a format that has neither.
    if (!PrinterOf(*opened).PrintCharts(*opened, out)) {
        if (Document1* document = opened->GetWordDocument())
            out = DumpDocumentCharts(*document);
        else
            throw CommandError { path + ": charts are shown for presentations, workbooks and DOCX documents" };
    }
    // Written by length, where fputs would stop at the first zero byte and drop the rest of the
    // text.
    std::fwrite(out.data(), 1, out.size(), stdout);
    // A chart part that is not well-formed leaves its chart out; the rest is
    // shown.
    if (OpenXMLDocument* package = opened->GetPackage()) {
        for (const Ref<String>& part : package->GetUnreadableParts())
            std::fprintf(stderr, "kelmo dump: %s: %s is not well-formed; its chart is left out\n", path.c_str(),
                part->UTF8().c_str());
    }
    // Output may sit in stdout's buffer until now, so a full disk or a closed pipe may first show
    // at this flush. Testing it turns lost output into a failing exit status.
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace

namespace {

// A DOC file is shown at its record level: its identity when it is one (a
// protected one with its password), else none. A workbook or presentation
// of the binary formats is named as such.
RefPtr<OfficeFileIdentity> IdentifyDOCFile(
    const std::string& file, const PasswordOptions& options, const char* view, RefPtr<String>& password)
{
    Ref<OfficeFileIdentity> identity = IdentifyWholeFile(file);
    // Three outcomes for the caller: a DOC goes on below, the other two binary formats throw with
    // the view's name in the message, and any other kind gives null so that the caller can try
    // another reader or word its own error.
    switch (identity->GetKind()) {
    case OfficeFileKind::DOC:
        break;
    case OfficeFileKind::XLS:
        throw CommandError { file + ": a workbook (XLS); " + view + " are shown for word-processing documents" };
    case OfficeFileKind::PPT:
        throw CommandError { file + ": a presentation (PPT); " + view + " are shown for word-processing documents" };
    default:
        return nullptr;
    }
    // Checked before the password is asked for, so that nobody is prompted for a file that could
    // not be read anyway. Callers dereference the compound file without testing it again.
    if (!identity->GetCompoundFile())
        throw CommandError { file + ": unreadable compound file" };
    if (identity->IsEncrypted() && identity->GetProtection() != OfficeFileProtection::XORObfuscation) {
        password = ObtainPasswordText(options, file);
        // A missing password has an exit status of its own, so a script can tell it from an
        // unreadable file.
        if (!password)
            throw CommandError { file + ": password required", kExitPasswordRequired };
    }
    return identity;
}

// A PPT file's records: the file structure, then each live record.
int DumpPPTRecords(const std::string& file, const OfficeFileIdentity& identity, const PasswordOptions& options)
{
    if (!identity.GetCompoundFile())
        throw CommandError { file + ": unreadable compound file" };
    RefPtr<String> password;
    // The password is fetched only for an encrypted file; otherwise it stays null and is passed on
    // as null.
    if (identity.IsEncrypted()) {
        password = ObtainPasswordText(options, file);
        if (!password)
            throw CommandError { file + ": password required", kExitPasswordRequired };
    }
    PrintPPTRecords(*identity.GetCompoundFile(), password.get(), file, stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

// An XLS file's records: each substream, its records and cell table.
int DumpXLSRecords(const std::string& file, const OfficeFileIdentity& identity, const PasswordOptions& options)
{
    if (!identity.GetCompoundFile())
        throw CommandError { file + ": unreadable compound file" };
    // The password is given as a function instead of a value, so asking for it is left to
    // DecryptXLSRecords. The lambda captures options and file by reference, which holds because it
    // is used within this call.
    if (identity.IsEncrypted())
        DecryptXLSRecords(
            *identity.GetCompoundFile(), [&] { return ObtainPasswordText(options, file); }, file);
    // Must come after the decryption, which changes the Workbook stream in place: the printer gets
    // the same compound file and is only told whether it was encrypted.
    PrintXLSRecords(*identity.GetCompoundFile(), file, stdout, identity.IsEncrypted());
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace

// Sorts the file by kind and hands it to the record printer of its format. PPT and XLS have to be
// taken out first, because IdentifyDOCFile throws for both; what is left is either a DOC or a file
// with no records to show.
int RunDumpRecords(const std::string& file, const PasswordOptions& options)
{
    {
        // This first look lives only inside the block, so its identity is let go before
        // IdentifyDOCFile identifies the file a second time.
        Ref<OfficeFileIdentity> identity = IdentifyWholeFile(file);
        if (identity->GetKind() == OfficeFileKind::PPT)
            return DumpPPTRecords(file, *identity, options);
        if (identity->GetKind() == OfficeFileKind::XLS)
            return DumpXLSRecords(file, *identity, options);
        // An encrypted OOXML file is also a compound file on the outside, so it gets a message
        // that says what it is instead of the general one further down.
        if (identity->GetKind() == OfficeFileKind::EncryptedPackage)
            throw CommandError { file
                + ": an encrypted package (an OOXML file inside a compound file); records are "
                  "shown for DOC and PPT files" };
        // Only an unknown file that comes with a reason is reported here. One without a reason
        // falls through, gets null from IdentifyDOCFile and ends in the general message.
        if (identity->GetKind() == OfficeFileKind::Unknown && identity->GetFailure())
            throw CommandError { file + ": unreadable compound file: " + identity->GetFailure() };
        if (identity->GetKind() == OfficeFileKind::OtherCompoundFile)
            throw CommandError { file + ": a compound file with no DOC or PPT document stream" };
    }
    RefPtr<String> password;
    RefPtr<OfficeFileIdentity> identity = IdentifyDOCFile(file, options, "records", password);
    if (!identity)
        throw CommandError { file + ": records are shown for DOC, XLS and PPT files" };
    // The compound file can be dereferenced here because IdentifyDOCFile throws when a DOC has
    // none. The password is null unless that function had to ask for one.
    PrintDOCRecords(*identity->GetCompoundFile(), password.get(), file, stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

namespace {

// The identity of an XLS file (a protected one's Workbook stream decrypted
// in place with its password); none for other files.
RefPtr<OfficeFileIdentity> IdentifyXLSFile(const std::string& file, const PasswordOptions& options)
{
    Ref<OfficeFileIdentity> identity = IdentifyWholeFile(file);
    // Null means "not an XLS" and is no error at this point: the tokens view turns it into one,
    // while the names view goes on to the model.
    if (identity->GetKind() != OfficeFileKind::XLS)
        return nullptr;
    if (!identity->GetCompoundFile())
        throw CommandError { file + ": unreadable compound file" };
    // Done before the identity is returned, so callers can read the Workbook stream as if it had
    // never been encrypted. IsEncrypted is still passed to the printers separately.
    if (identity->IsEncrypted())
        DecryptXLSRecords(
            *identity->GetCompoundFile(), [&] { return ObtainPasswordText(options, file); }, file);
    return identity;
}

int DumpTokensView(const std::string& file, const PasswordOptions& options)
{
    RefPtr<OfficeFileIdentity> identity = IdentifyXLSFile(file, options);
    // Tokens exist only in the binary records, so unlike the names view there is no model to turn
    // to.
    if (!identity)
        throw CommandError { file + ": tokens are shown for XLS workbooks" };
    PrintXLSTokens(*identity->GetCompoundFile(), file, stdout, identity->IsEncrypted());
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

// Every defined name: from an XLS file's records, else from the model.
int DumpNamesView(const std::string& file, const PasswordOptions& options)
{
    // An XLS file is finished inside this branch. Any other file is opened again below as a
    // document, where RequireWorkbook decides whether its names can be shown.
    if (RefPtr<OfficeFileIdentity> identity = IdentifyXLSFile(file, options)) {
        PrintXLSNames(*identity->GetCompoundFile(), file, stdout, identity->IsEncrypted());
        return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
    }
    Ref<ServiceDocument> opened = OpenDocumentFile(file, options, DocumentDepth::Model, "dump");
    PrintDefinedNames(RequireWorkbook(*opened, file), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

} // namespace

// Tries the DOC reader first and then a package. XLS and PPT files never reach the package branch,
// because IdentifyDOCFile throws for them.
int RunDumpGlyphs(const std::string& file, const PasswordOptions& options)
{
    RefPtr<String> password;
    if (RefPtr<OfficeFileIdentity> identity = IdentifyDOCFile(file, options, "glyphs", password)) {
        PrintDOCGlyphs(*identity->GetCompoundFile(), password.get(), file, stdout);
        return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
    }
    OpenedPackage opened = OpenPackageFile(file, options);
    // Here the printer writes to stdout itself, and its answer only says whether the format has a
    // glyph view at all.
    if (!PrinterOf(*opened.document).PrintGlyphs(*opened.document, file, stdout))
        throw CommandError { file + ": glyphs are shown for word-processing packages" };
    return kExitOK;
}

int RunDumpAnimations(const std::string& file, const PasswordOptions& options)
{
    // A package's slides are read from its parts; a binary deck's from the
    // model its reader built.
    Ref<ServiceDocument> document = OpenDocumentFile(file, options, DocumentDepth::Package);
    // The first opening goes no deeper than the package, which is enough for a file made of parts.
    // A document without a package is opened again with its model, and the new one replaces the
    // first.
    if (!document->GetPackage())
        document = OpenDocumentFile(file, options, DocumentDepth::Model, "dump");
    std::string out;
    // False stands for a format without animations, so a text document or workbook ends in this
    // error instead of an empty output.
    if (!PrinterOf(*document).PrintAnimations(*document, file, out))
        throw CommandError { file + ": not a presentation" };
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
}

namespace {

// The parsed tree of one formula in file syntax, or the line saying it is
// kept as text.
std::string FormulaTreeText(std::string_view formula)
{
    RefPtr<String> text = String::CreateFromUTF8Lossy(formula);
    // Filled by ParseOnScratchWorkbook and kept in a variable so that the workbook outlives the
    // parsed content. Locals are destroyed in reverse order, so content goes first; swapping the
    // two declarations would turn that round.
    RefPtr<Workbook> workbook;
    RefPtr<CellContentBase> content = ParseOnScratchWorkbook(text.get(), &workbook);
    // No content is an ordinary result for text that does not parse, and gives a line of output
    // instead of an error. That way --each can carry on past such a line.
    if (!content)
        return "text (no formula or constant)\n";
    return DumpFormulaTree(content.get());
}

// formula: with --new xlsx, the "file" is a formula in file syntax, and the
// view prints its parsed tree.
int DumpFormulaView(const std::string& formula, const PasswordOptions&)
{
    std::fputs(FormulaTreeText(formula).c_str(), stdout);
    return kExitOK;
}

// --each FILE: every line of FILE a formula (a final CR dropped), each tree
// after a "# N" line giving its line number, in one process.
int DumpEachFormula(const std::string& path)
{
    Ref<Data> data = ReadWholeFile(path);
    // A view into data's bytes without a copy, so data has to stay alive for the whole loop.
    const std::string_view bytes(reinterpret_cast<const char*>(data->Bytes()), data->Length());
    size_t start = 0;
    uint64_t number = 0;
    // The test is on bytes left, so a final line feed does not add an empty last formula. For the
    // five bytes A CR LF LF B the lines start at 0, 3 and 4 and give "A", an empty line and "B".
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // The last line may lack a line feed; it then runs to the end of the bytes, and start
        // becomes size + 1, which ends the loop.
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // One CR at most is dropped, and only at the end of the line, so files with CR LF endings
        // give the same trees as those with LF.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Empty lines are counted and printed too, so N stays equal to the line number in the
        // file.
        const std::string out = "# " + std::to_string(++number) + "\n" + FormulaTreeText(line);
        std::fwrite(out.data(), 1, out.size(), stdout);
        start = end + 1;
    }
    return kExitOK;
}

// The text each slide's frames lay out: what a slide shows, line by line.
int DumpFramesView(const std::string& path, const PasswordOptions& options)
{
#if KELMO_HAVE_APP
    Ref<ServiceDocument> opened = OpenDocumentFile(path, options, DocumentDepth::Model, "dump");
    const std::string out = SlideFramesViewText(RequirePresentation(*opened, path));
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOK : kExitFailure;
#else
    (void)options;
    // The view keeps its row in the table in every build, so here a user learns that the build
    // lacks it instead of being told that the view is unknown.
    throw CommandError { path
        + ": this kelmo is built without the frame views; frames are shown in a build with them" };
#endif
}

// RunDump searches this from the top, and the order of the rows has no effect while the names
// differ. Views that need more than a path and password options, such as dml with its PART, are
// handled in RunDump itself. The formula row receives the first argument as formula text, not as a
// path.
const DumpView kDumpViews[] = {
    { "animations", RunDumpAnimations },
    { "cells", DumpCellsView },
    { "charts", DumpChartsView },
    { "effects", RunDumpEffects },
    { "formula", DumpFormulaView },
    { "frames", DumpFramesView },
    { "glyphs", RunDumpGlyphs },
    { "lists", DumpListsView },
    { "officeart", RunDumpOfficeArt },
    { "parts", RunDumpParts },
    { "records", RunDumpRecords },
    { "styles", DumpStylesView },
    { "shapes", DumpShapesView },
    { "slides", RunDumpSlides },
    { "tree", DumpTreeView },
    { "tokens", DumpTokensView },
    { "names", DumpNamesView },
    { "spelling", DumpSpellingView },
};

// The order of the tests matters. The --new forms and the layout, metafile and chart dumps get the
// raw arguments and return before ParsePasswordOptions runs; only what is left is read as FILE and
// VIEW.
int RunDump(const std::vector<std::string>& args)
{
    // --new xlsx formula FORMULA: a view of a formula without a file.
    // --new docx field INSTRUCTIONS...: a field line per instruction text.
    if (!args.empty() && args[0] == "--new") {
        // At least one instruction is needed. "--new docx field" alone has three arguments,
        // matches none of these forms and ends in the usage error below.
        if (args.size() >= 4 && args[1] == "docx" && args[2] == "field") {
            for (size_t i = 3; i < args.size(); ++i) {
                RefPtr<String> text = String::CreateFromUTF8Lossy(args[i]);
                std::fputs((DumpFieldInstructions(*text) + "\n").c_str(), stdout);
            }
            return kExitOK;
        }
        if (args.size() >= 5 && args[1] == "docx" && args[2] == "number") {
            int32_t type = 0;
            // The type is checked once, before the loop, so a bad type prints nothing.
            if (!ParseListNumber(args[3], &type))
                throw UsageError { "number takes a list type and numbers" };
            for (size_t i = 4; i < args.size(); ++i) {
                int32_t number = 0;
                // Numbers are printed as they are read, so a bad one stops the command after the
                // lines of those before it: 15 1 x prints the text for 1 and then throws.
                if (!ParseListNumber(args[i], &number))
                    throw UsageError { "'" + args[i] + "' is not a number from 0 to 4294967295" };
                std::fputs((DumpNumberText(type, static_cast<uint32_t>(number)) + "\n").c_str(), stdout);
            }
            return kExitOK;
        }
        // Asks for exactly five arguments, so only one FILE can follow --each. It has to come
        // before the next test, which refuses every count but four.
        if (args.size() == 5 && args[1] == "xlsx" && args[2] == "formula" && args[3] == "--each")
            return DumpEachFormula(args[4]);
        // Every --new form not served above ends here unless it is exactly "--new xlsx formula
        // FORMULA", so args[3] exists below.
        if (args.size() != 4 || args[1] != "xlsx" || args[2] != "formula")
            throw UsageError { "--new takes xlsx formula (FORMULA | --each FILE), docx field INSTRUCTIONS... or "
                               "docx number TYPE N..." };
        // Empty options, since no file is opened; the parameter is there only so that the function
        // fits DumpView::run.
        return DumpFormulaView(args[3], PasswordOptions());
    }
    if (IsLayoutDump(args))
        return RunDumpLayout(args);
    // Looks at the first argument only, so a metafile has to be named before any option to be
    // taken here.
    if (!args.empty() && IsMetafileFile(args[0]))
        return RunMetafileDump(args);
    if (HasChartOption(args))
        return RunChartCanvasDump(args);
    PasswordOptions options = ParsePasswordOptions(args);
    // dml is the one view that may have a third name, its PART. The pointer refers to an element
    // of options.files and stays valid because options outlives the call.
    if (options.files.size() == 3 && options.files[1] == "dml")
        return RunDumpDML(options.files[0], &options.files[2], options);
    // A null part stands for every XML part of the package.
    if (options.files.size() == 2 && options.files[1] == "dml")
        return RunDumpDML(options.files[0], nullptr, options);
    // Reached by any other count, including three names with a view other than dml, so files[0]
    // and files[1] both exist below.
    if (options.files.size() != 2)
        throw UsageError { "FILE and VIEW are needed" };
    const std::string& view = options.files[1];
    for (const DumpView& entry : kDumpViews) {
        if (view == entry.name)
            return entry.run(options.files[0], options);
    }
    throw UsageError { "unknown view '" + view + "'" };
}

// The help text is written by hand and not built from kDumpViews, so a view added there needs its
// lines here as well. It also covers forms that have no row in the table, such as field, number,
// canvas and layout.
const std::string kDumpDetails
    = std::string("Views:\n"
                  "  animations  each slide of a PPTX (\"slide N PART\") or a PPT (\"slide N\n"
                  "         persist=ID\", targets named by spid and wzName) with its transition\n"
                  "         (type, options, speed, duration, on-click, advance time, spokes,\n"
                  "         through-black, bounced, horizontal) and one \"timeline\" line for\n"
                  "         the main and each triggered sequence, then one line per\n"
                  "         animation: target shape id and name, start type, class, effect\n"
                  "         number and key, direction bits, duration, delay, iteration, text\n"
                  "         range and the animated property with a motion path's points\n"
                  "  spelling  plain text's misspelled words in the locale's language (LANG),\n"
                  "         every paragraph's (a table's cells in place), one a line: \"P OFF\n"
                  "         LEN WORD\", then its guesses (at most seven), indented by two\n"
                  "         spaces; none without a dictionary for the language; of a\n"
                  "         word-processing document, the laid-out body's in en_US with\n"
                  "         \"page K\" after the word\n"
                  "  cells  a workbook's stored cells (FILE.csv), \"# sheet NAME\" then one\n"
                  "         a line: reference, type=value type, format= and new-format=\n"
                  "         indexes, display= and edit= texts, formula= state, numfmt=\n"
                  "         code, display-type=, colour= of the code's section (RGBA),\n"
                  "         pad=position:character and spaces=position:character\n"
                  "  charts every chart of a PPTX (slides, then layouts and masters), XLSX\n"
                  "         (sheets in workbook order) or DOCX (body, headers, footers):\n"
                  "         \"chart N PART host=HOST frame=W\u00D7H\" (points), then one line per\n"
                  "         element, two spaces a level: local name, typed fields as\n"
                  "         name=value in declaration order, kept=A/C of what it did not\n"
                  "         recognise; points as pt idx=I v=\"TEXT\"\n"
                  "  field  (with --new docx field INSTRUCTIONS...) one line per field\n"
                  "         instruction text: kind=, instructions=, url= or bookmark=\n"
                  "  number (with --new docx number TYPE N...) the text of each number in\n"
                  "         the document list type (15 decimal, 48 lower letter...)\n"
                  "  formula  (with --new xlsx formula FORMULA) the formula's parsed\n"
                  "         tree, one node a line, two spaces per level: operator CODE\n"
                  "         \"TEXT\", or a constant's kind and value; with --each FILE\n"
                  "         instead of FORMULA, every line of FILE, each tree after a\n"
                  "         \"# N\" line giving its line number\n"
                  "  dml    [PART] the typed DrawingML objects of every spPr and grpSpPr of\n"
                  "         each XML part (or of PART only), under \"# part NAME\", one a line,\n"
                  "         two spaces per level: class, typed attributes name=\"text\", val=,\n"
                  "         rgba=RRGGBBAA of an sRGB colour, +attrs= and +children= naming\n"
                  "         what no class took; then per diagram part its points, connections\n"
                  "         and drawing relId, style labels, colour-list kinds or statement\n"
                  "         outline, and per theme part its twelve slots, Latin typefaces,\n"
                  "         font counts and style-list lengths; every table (with\n"
                  "         style=package|built-in|none) and chart text body, and a\n"
                  "         table-styles part under \"# table styles NAME\"\n"
                  "  canvas --chart N  the layout of chart N of the charts view (frame W H,\n"
                  "         plot X Y W H, one scale I hor MIN MAX STEP ver MIN MAX STEP line per\n"
                  "         chart-type element), then the recording canvas's calls drawing it\n"
                  "  frames each slide of a PPTX (\"slide N\", \" hidden\" added) with the\n"
                  "         frames a slide view makes of its objects, groups as their\n"
                  "         members: \"frame I text rot=DEGREES rect X Y W H\" (the text\n"
                  "         frame) or \"frame I table rows=R cols=C rect ...\" with a \"cell\n"
                  "         R C rect ...\" line per cell; under each, the text as the frame\n"
                  "         lays it out: \"para N\", \"line X BASELINE WIDTH TEXT\" (a line\n"
                  "         break as \\n) and \"word X BASELINE TEXT\" per word, in points\n"
                  "         from the slide's top left, y down, turned with the frame\n"
                  "  glyphs one line per paragraph of a DOCX package's containers (body,\n"
                  "         cells as CONTAINER/tT.rR.cC, header and footer parts by name,\n"
                  "         \"footnote ID\", \"endnote ID\", \"comment ID\"): container, index\n"
                  "         in it, glyph length with the paragraph mark, and the text (tab\n"
                  "         \\t, break \\n, every other one-glyph object U+FFFC), tab-separated\n"
                  "         For a DOC file, per story (main, footnotes, headers, comments,\n"
                  "         endnotes, textboxes, header-textboxes) \"# story NAME cp=START\n"
                  "         length=N\", then a line per paragraph: story, index, cp, length\n"
                  "         with the mark, text (objects U+FFFC, field instructions left out)\n"
                  "  records  the records of a DOC file: the FIB (versions, flags, story\n"
                  "         lengths, every fc/lcb pair in use by name), the pieces, the\n"
                  "         formatting pages, then every character and paragraph run by\n"
                  "         cp range with its style index and modifiers, NAME(OPCODE)=operand,\n"
                  "         and under # consistency \"sound\" or a \"fault\" line per broken\n"
                  "         invariant of the runs, pieces, sections and position tables;\n"
                  "         of a PPT file: current-user, one edit line per user edit from the\n"
                  "         current one, persist ID OFFSET per directory id, then each live\n"
                  "         record under live ID, one line per record header (offset, recVer,\n"
                  "         recInstance, recType, recLen, class; opaque for a kept block;\n"
                  "         animation values, time node atoms, conditions and targets add\n"
                  "         their fields);\n"
                  "         of an XLS file: per substream \"# substream N KIND NAME offset=O\",\n"
                  "         a line per record (index, number, length, offset, name, then\n"
                  "         parsed CLASS with its fields, raw, or table for the strings;\n"
                  "         children indented), a worksheet's cell table (row, cell, col,\n"
                  "         shrfmla lines) and for the globals \"sst total=T unique=U\"\n"
                  "  lists  one line per list paragraph: its index among the paragraphs,\n"
                  "         list=ID (1, 2... by first appearance), level=N, and the\n"
                  "         bullet or number text in quotes\n"
                  "  officeart  the OfficeArt records of a DOC (its DggInfo), PPT or XLS\n"
                  "         file, each tree under \"# drawing-group SOURCE\" or \"# drawing\n"
                  "         SOURCE\" (STREAM:OFFSET), one record a line, two spaces per\n"
                  "         level: class, recType, recVer, recInstance, recLen, then its\n"
                  "         fields (FSP spid and set flags; properties 0xIDWORD=VALUE, a\n"
                  "         complex one 0xIDWORD=[LENGTH]; FBSE kind, size, cRef, foDelay;\n"
                  "         BLIP kind and bytes; FDGG and FDG counts)\n"
                  "  parts  the package's entries (name, content type, size), then\n"
                  "         every relationship (source, id, type, target, External)\n"
                  "  styles each named style (name, type, based-on, next) with its\n"
                  "         resolved character and paragraph values, then the\n"
                  "         document defaults; for a workbook, the styles part's lists\n"
                  "         (numFmts, fonts, fills, borders, cellStyleXfs, cellXfs,\n"
                  "         cellStyles, dxfs, tableStyles), one entry a line with its\n"
                  "         values and presence bits, each cellXfs entry followed by\n"
                  "         \"=\" lines resolving its ids\n"
                  "  layout a plain-text document's lines, laid out at --width W (320) and\n"
                  "         --scale S (1.5) in the project's fonts (--fixed-metrics: an\n"
                  "         advance of half the size per UTF-16 unit): per paragraph, each\n"
                  "         line (index, start and end BLOCK:INDEX, width, height, largest\n"
                  "         descender, hard break, justification extras) and its height,\n"
                  "         then the content height; each --at X,Y adds the caret a tap\n"
                  "         there places (paragraph, block, index, paragraph character\n"
                  "         index, caret point); --words adds each paragraph's word stops\n"
                  "         (next and previous boundary, starts of previous words, ends of\n"
                  "         next words, as character indices); of a word-processing\n"
                  "         document, its pages (--page N: pages 1 to N laid out, page N\n"
                  "         shown): number shown, paper, margins, header and footer slot\n"
                  "         and rect, each column's rect, frames (kind, P:OFF LEN, rect),\n"
                  "         lines (P:OFF LEN, baseline origin in points y down, width,\n"
                  "         ascent, descent, text), table rows and cells, then the page's\n"
                  "         records: sections, header and footer rects, where the next\n"
                  "         page continues, floating items (rect, alignment/relative-to\n"
                  "         codes, wrap, z-order, container offset), pictures, breaks,\n"
                  "         tracked changes and comments (type, author, index, range,\n"
                  "         its end, the balloon's text); --runs adds each line's glyph\n"
                  "         runs (P:OFF LEN, face, size, baseline offset, colour, delegate\n"
                  "         kind and size, the app's own attributes);\n"
                  "         --at X,Y (points from the paper's top left, on --page N):\n"
                  "         the column, paragraph frame, innermost table, picture and\n"
                  "         offset with its word that the page's hit tests find there\n"
                  "  shapes the drawing objects of a PPTX's slides (presentation order,\n"
                  "         then layouts and masters) or an XLSX's worksheet drawings,\n"
                  "         under \"# part NAME\": kind, prst=, off= and ext= in EMU,\n"
                  "         rot= degrees, flipH=, flipV=, fill=, line=COLOR:WIDTH_EMU;\n"
                  "         a worksheet anchor line (kind=, from=/to= COL,COLOFF,ROW,ROWOFF,\n"
                  "         pos=, ext= in EMU) comes before the objects it places; for a\n"
                  "         DOCX, one \"drawing N STORY inline|floating\" line per drawing\n"
                  "         (body, then headers and footers, text boxes after their\n"
                  "         drawing) with its size or placement, wrap=, below=, z=, then\n"
                  "         its graphic\n"
                  "  slides a presentation's masters (name, usable, fonts) with their\n"
                  "         layouts (type, name, usable) and notes master, then each\n"
                  "         slide's layout, hidden and hide-parent flags, background and\n"
                  "         notes, and one \"graphic\" line per object it shows (page,\n"
                  "         visible, editable, placeholder type, kind)\n"
                  "  tree   the word-processing node tree, one node a line, two spaces\n"
                  "         per level: kind, glyph offset, glyph length, DOC length,\n"
                  "         a run's text in quotes, and the resolved key=value\n"
                  "         formatting of runs and paragraphs; sections add their page\n"
                  "         set-up and header/footer slots, fields kind=, instructions=\n"
                  "         and url= or bookmark=, notes kind= and number=; then a\n"
                  "         \"review\" block: each tracked change and comment numbered as\n"
                  "         kelmo edit names them, \"change NUMBER insert|delete AUTHOR DATE\n"
                  "         P:OFF LEN TEXT\" or \"comment AUTHOR DATE P:OFF LEN TEXT\"\n"
                  "  tokens an XLS file's formulas: \"SHEET!CELL kind=normal|shared|array|\n"
                  "         table\", one token a line (index, class, number, class=bits\n"
                  "         of a classed token, fields), then text=\"FORMULA\" or\n"
                  "         no-text reason=; then each defined name's as \"name NAME\n"
                  "         scope=SCOPE\"\n"
                  "  names  each defined name, one a line: name, scope=workbook or\n"
                  "         INDEX:\"SHEET\", text=\"FORMULA\" (function names left out)\n\n")
    + kPasswordHelp;

// Has to stay below kDumpDetails. Objects in one source file are initialised in the order of their
// definitions, and c_str() here needs the finished string; the string is const, so the pointer
// stays good while the program runs.
const KelmoCommandRegistration s_dumpCommand({ "dump",
    "[--password-file F] FILE VIEW | FILE.txt layout [--width W] [--scale S] [--fixed-metrics] [--at X,Y]... "
    "[--words] | FILE layout [--page N] | --new xlsx formula (FORMULA | --each FILE) | --new docx field "
    "INSTRUCTIONS... | "
    "--new docx number TYPE N...",
    "show the engine's model of a file", RunDump, kDumpDetails.c_str() });

} // namespace

} // namespace kelmo::tool

/*
 * Opens, creates and saves documents for the command-line verbs, turning the document service's
 * results into CommandError with an exit status. Opening builds a request, runs it through
 * OpenFileResult and hands the document to TakeOpenedDocument, which reports what the reading cut
 * or noted. The Require functions then give the one model a verb works on or raise an error.
 * Saving goes either to bytes in memory or through a StreamedOutputFile, where Commit is the last
 * step, after the stream is flushed and the outcome checked. Notes go to stderr, so that a
 * document written to standard output stays unmixed.
 */
#include "DocumentFiles.h"

#include "Command.h"
#include "CommandFiles.h"
#include "EntryFormats.h"
#include "OutputQuoting.h"
#include "ProcessEnd.h"
#include "ProtectedFile.h"

#include "Engine/OpenXML/OpenXMLDocument.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace kelmo::tool {

// There is no default case, so a compiler can point out an outcome added later without a status.
// The return after the switch covers a value outside the enumeration.
int ExitStatusOf(DocumentOutcome outcome) noexcept
{
    switch (outcome) {
    case DocumentOutcome::Done:
        return kExitOK;
    case DocumentOutcome::Failed:
        return kExitFailure;
    case DocumentOutcome::PasswordRequired:
        return kExitPasswordRequired;
    case DocumentOutcome::UnreadableEncryption:
        return kExitUnreadableEncryption;
    case DocumentOutcome::WrongPassword:
        return kExitWrongPassword;
    case DocumentOutcome::NotEncrypted:
        return kExitNotEncrypted;
    }
    return kExitFailure;
}

DocumentOpenResult OpenFileResult(const std::string& path, const DocumentService::OpenRequest& request)
{
    FileManager::ReadStatus unread;
    DocumentOpenResult opened = DocumentService::OpenFile(path, request, &unread);
    // A file that could not be read is told apart from a document that could not be opened: the
    // first is raised here, the second goes back to the caller in the result.
    if (unread.failure != FileManager::ReadFailure::None)
        FailRead(path, unread);
    return opened;
}

DocumentService::OpenRequest DocumentOpenRequest(
    const std::string& path, const PasswordOptions& options, DocumentDepth depth, bool typedText, bool readOnly)
{
    DocumentService::OpenRequest request;
    request.depth = depth;
    request.readOnly = readOnly;
    request.name = path;
    // Both captures are references, so the caller's options and path must outlive the last use of
    // the request. typedText below is captured by value.
    request.password = [&options, &path]() { return ObtainPasswordText(options, path); };
    request.beforeReading = [typedText](DocumentKind kind, OfficeFileKind format) {
        // Built-in date formats of a workbook file read as the user's dates.
        const bool text = format == OfficeFileKind::Text || format == OfficeFileKind::CSV;
        // A workbook file gets the user's formats whatever typedText says; a CSV or text file
        // opened as a workbook gets them only when typedText is set. It happens in this hook so
        // that it is in place before the content is read.
        if (kind == DocumentKind::Workbook && (!text || typedText))
            UseLocaleEntryFormats();
    };
    return request;
}

Ref<ServiceDocument> TakeOpenedDocument(Ref<ServiceDocument> document, const std::string& path, const char* verb)
{
    if (!document->GetReadingNote().empty())
        std::fprintf(stderr, "kelmo %s: %s: %s\n", verb, path.c_str(), document->GetReadingNote().c_str());
    const CSVReader::Result& cut = document->GetTextResult();
    // Columns and rows can both be cut in the same file, so each has its own message.
    if (cut.columnsCut)
        std::fprintf(stderr, "kelmo %s: %s: fields past column %u dropped (a sheet's last column)\n", verb,
            path.c_str(), CSVLimits::Current().maxColumns);
    if (cut.rowsCut)
        std::fprintf(stderr, "kelmo %s: %s: stopped after row %u (a sheet's last row)\n", verb, path.c_str(),
            CSVLimits::Current().maxRows);
    LeaveAtProcessEnd(*document);
    return document;
}

Ref<ServiceDocument> OpenDocumentFile(const std::string& path, const PasswordOptions& options, DocumentDepth depth,
    const char* verb, bool typedText, bool readOnly, bool cellsInFile)
{
    DocumentService::OpenRequest request = DocumentOpenRequest(path, options, depth, typedText, readOnly);
    request.cellsInFile = cellsInFile;
    DocumentOpenResult opened = OpenFileResult(path, request);
    // An absent document is the sign of failure here; the outcome gives the exit status and the
    // reason the text.
    if (!opened.document)
        throw CommandError { path + ": " + opened.reason, ExitStatusOf(opened.outcome) };
    return TakeOpenedDocument(opened.document.releaseNonNull(), path, verb);
}

Ref<ServiceDocument> NewDocumentOf(OfficeFileKind format, bool letter)
{
    RefPtr<ServiceDocument> document = DocumentService::NewDocument(format, letter);
    if (!document)
        throw CommandError { "the new document could not be made" };
    LeaveAtProcessEnd(*document);
    return document.releaseNonNull();
}

namespace {

// Being noreturn, this lets the functions below dereference the model right after their check.
[[noreturn]] void FailKind(const ServiceDocument& document, const std::string& path, DocumentKind wanted)
{
    throw CommandError { path + ": not a " + DocumentService::DescribeKind(wanted) + " ("
        + OfficeFileIdentity::DescribeKind(document.GetFormat()) + ")" };
}

} // namespace

Document1& RequireWordDocument(ServiceDocument& document, const std::string& path)
{
    if (!document.GetWordDocument())
        FailKind(document, path, DocumentKind::WordProcessing);
    return *document.GetWordDocument();
}

Workbook& RequireWorkbook(ServiceDocument& document, const std::string& path)
{
    if (!document.GetWorkbook())
        FailKind(document, path, DocumentKind::Workbook);
    return *document.GetWorkbook();
}

PresentationDocument& RequirePresentation(ServiceDocument& document, const std::string& path)
{
    if (!document.GetPresentation())
        FailKind(document, path, DocumentKind::Presentation);
    return *document.GetPresentation();
}

OpenXMLDocument& RequirePackage(ServiceDocument& document, const std::string& path)
{
    if (!document.GetPackage())
        throw CommandError { path + ": not a package (" + OfficeFileIdentity::DescribeKind(document.GetFormat())
            + ")" };
    return *document.GetPackage();
}

namespace {

// One line for each entry the package's save left out as unsafe.
void SayEntriesLeftOut(const ServiceDocument& document, const std::string& path)
{
    const OpenXMLDocument* package = document.GetPackage();
    if (!package)
        return;
    // The names come from the package itself, so they are quoted and escaped before they reach the
    // terminal.
    for (const std::u16string& name : package->GetEntriesLeftOut())
        std::fprintf(stderr, "kelmo: %s: the entry %s is left out: its name leads outside the package\n",
            PlainEscaped(path).c_str(), PlainQuoted(std::u16string_view(name)).c_str());
}

} // namespace

Ref<Data> WriteDocumentBytes(ServiceDocument& document, DocumentWriteFormat format, const std::string& forFile,
    const DocumentWriteOptions& options)
{
    // The options are copied because leftOut has to point at the local string; the caller's
    // options stay unchanged, and a leftOut set there receives nothing.
    DocumentWriteOptions writing = options;
    std::string left;
    writing.leftOut = &left;
    DocumentSaveResult saved = DocumentService::Write(document, format, writing);
    if (!saved.bytes)
        throw CommandError { forFile + ": " + saved.reason, ExitStatusOf(saved.outcome) };
    if (!left.empty())
        std::fprintf(stderr, "kelmo: %s: not written: %s\n", forFile.c_str(), left.c_str());
    SayEntriesLeftOut(document, forFile);
    return saved.bytes.releaseNonNull();
}

void WriteSameFormatToFile(ServiceDocument& document, const std::string& path, const std::string& failure,
    const DocumentWriteOptions& options, AtomicFileWriter::Content content, const std::function<void()>& afterSave)
{
    StreamedOutputFile file(path, content);
    Ref<StreamedOutputStream> stream = StreamedOutputStream::Create(file);
    DocumentSaveResult saved = DocumentService::WriteToStream(document, DocumentWriteFormat::Same, options, *stream);
    // Flushing comes before any check, as the last buffered bytes can still fail to be written,
    // even when the document itself was laid out well.
    const bool flushed = stream->Flush();
    // Runs before anything below can throw, so the caller's hook is reached after a failed save as
    // well as a good one.
    if (afterSave)
        afterSave();
    // A write that failed says why (the disk, not the document).
    if (!flushed)
        file.Commit();
    // Leaving by this throw skips Commit, which is what keeps a half-written result from replacing
    // the file at path.
    if (saved.outcome != DocumentOutcome::Done)
        throw CommandError { failure + ": " + saved.reason, ExitStatusOf(saved.outcome) };
    // The entries left out are named only after the commit, so no such note appears for a file
    // that was not written.
    file.Commit();
    SayEntriesLeftOut(document, path);
}

void WriteDocumentToFile(
    ServiceDocument& document, DocumentWriteFormat format, const std::string& path, const DocumentWriteOptions& options)
{
    DocumentWriteOptions writing = options;
    std::string left;
    writing.leftOut = &left;
    StreamedOutputFile file(path);
    Ref<StreamedOutputStream> stream = StreamedOutputStream::Create(file);
    DocumentSaveResult saved = DocumentService::WriteToStream(document, format, writing, *stream);
    // The same order as in WriteSameFormatToFile: flush, report a failed write, report a failed
    // save, commit, and only then the notes.
    const bool flushed = stream->Flush();
    // A write that failed says why (the disk, not the document), as Commit
    // raises it.
    if (!flushed)
        file.Commit();
    if (saved.outcome != DocumentOutcome::Done)
        throw CommandError { path + ": " + saved.reason, ExitStatusOf(saved.outcome) };
    file.Commit();
    if (!left.empty())
        std::fprintf(stderr, "kelmo: %s: not written: %s\n", path.c_str(), left.c_str());
    SayEntriesLeftOut(document, path);
}

} // namespace kelmo::tool

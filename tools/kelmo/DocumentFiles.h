#pragma once

// How every verb opens its file: the bytes read through CommandFiles, then
// the engine's document service (the format found from the content, never
// from the name; the password taken as decrypt takes it, and asked for only
// when the file needs one). A failure raises CommandError with decrypt's
// statuses: 3 no password, 4 unreadable or unsupported encryption, 5 wrong
// password, 1 anything else, the reason on one line.

#include "CommandFiles.h"
#include "PasswordInput.h"

#include "Engine/DocumentService/DocumentService.h"

#include <functional>
#include <string>

namespace kelmo {
class DocumentBase;
class OpenXMLDocument;
} // namespace kelmo

namespace kelmo::tool {

// The exit status of an outcome.
int ExitStatusOf(DocumentOutcome outcome) noexcept;

// The document in the file. Text read as a workbook whose sheet's limits
// cut it is said on stderr, prefixed by verb. A workbook file's dates read
// in the user's order; text's too when typedText (its fields are typed
// entries the user edits). A verb that only reads the model (readOnly)
// gets a workbook whose cells are made as it reads them; one that only
// writes CSV (cellsInFile) gets an XLS workbook whose cells stay in the file.
Ref<ServiceDocument> OpenDocumentFile(const std::string& path, const PasswordOptions& options,
    DocumentDepth depth = DocumentDepth::Model, const char* verb = "open", bool typedText = false,
    bool readOnly = false, bool cellsInFile = false);

// The request OpenDocumentFile opens the file with (options and path are
// borrowed by its password provider).
DocumentService::OpenRequest DocumentOpenRequest(
    const std::string& path, const PasswordOptions& options, DocumentDepth depth, bool typedText, bool readOnly);
// What OpenDocumentFile does with a document opened whole: its reading
// notes said on stderr, prefixed by verb, and the document left at process
// end.
Ref<ServiceDocument> TakeOpenedDocument(Ref<ServiceDocument> document, const std::string& path, const char* verb);

// The open OpenDocumentFile makes, its result given back rather than
// raised: a PPT deck in a regular file read where it lies (its compound
// file's streams loaded as read), anything else read whole (raising
// CommandError when it cannot be read).
DocumentOpenResult OpenFileResult(const std::string& path, const DocumentService::OpenRequest& request);

// A new document (DocumentService::NewDocument).
Ref<ServiceDocument> NewDocumentOf(OfficeFileKind format, bool letter = false);

// The document's model of one kind; raises CommandError ("FILE: not a
// workbook (presentation)") for another.
Document1& RequireWordDocument(ServiceDocument& document, const std::string& path);
Workbook& RequireWorkbook(ServiceDocument& document, const std::string& path);
PresentationDocument& RequirePresentation(ServiceDocument& document, const std::string& path);
// Its package; raises CommandError for text, which has none.
OpenXMLDocument& RequirePackage(ServiceDocument& document, const std::string& path);

// The document's bytes in the format; raises CommandError naming forFile
// when it cannot be written. What a package built afresh could not hold is
// said on stderr, one line.
Ref<Data> WriteDocumentBytes(ServiceDocument& document, DocumentWriteFormat format, const std::string& forFile,
    const DocumentWriteOptions& options = {});
// The same written to the file at path (or "-") through the atomic writer,
// piece by piece where the format can: OUT is replaced only when all was
// written.
void WriteDocumentToFile(ServiceDocument& document, DocumentWriteFormat format, const std::string& path,
    const DocumentWriteOptions& options = {});
// The document in its own format written to the file at path as it is
// laid out (DocumentService::WriteToStream; a PPT deck is never held
// whole), through the atomic writer: OUT is replaced only when all was
// written. afterSave, when given, runs once the save ended either way. A
// save that fails raises CommandError "failure: reason", a failed write
// the disk's reason; OUT is then untouched. Private content (a decrypted
// document) makes a new OUT mode 0600.
void WriteSameFormatToFile(ServiceDocument& document, const std::string& path, const std::string& failure,
    const DocumentWriteOptions& options = {}, AtomicFileWriter::Content content = AtomicFileWriter::Content::Plain,
    const std::function<void()>& afterSave = {});

} // namespace kelmo::tool

/*
 * Opens, creates and saves office and text documents by routing them to the reader or writer of
 * their format. OpenFile first tries to read a package or PPT deck in place and otherwise loads
 * the bytes for OpenData, which identifies the content and runs an opener from the format table or
 * an encryption path. An opener works on one DocumentOpening, which carries the password and
 * result and is where the document gets its package, model and protection flag. Saving goes the
 * other way: Write and WriteToStream choose by requested format, then by kind, format and whether
 * a package or model is present.
 */
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/DocumentService/DocumentTextSkips.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCXReaderWriter/DOCXBodyTextReader.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTX/PPTXDocument.h"
#include "Engine/PPTX/PPTXPresentation.h"
#include "Engine/PPTXReaderWriter/PPTXSlideTextReader.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXWorksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Platform/Foundation/Exception.h"

#include <atomic>
#include <filesystem>

namespace kelmo {

namespace {

// Null until RegisterPlainTextFormat stores a pointer. The pointer is borrowed, so the registered
// object has to outlive its use here. The default atomic ordering lets a thread that sees the
// pointer also see the object as it was built before registration. While it is null, a .txt file
// is read as comma-separated values instead.
std::atomic<const PlainTextFormat*> s_plainTextFormat { nullptr };

} // namespace

// A presentation gets a PresentationUIInfo because OpenPPTX, and SameFormatBytes when it saves a
// PPTX, static_cast the document's UI info to that type without checking. Creating a presentation
// with the plain info would make those casts invalid.
ServiceDocument::ServiceDocument(DocumentKind kind, OfficeFileKind format, DocumentDepth depth, Ref<Data> source)
    : m_kind(kind),
      m_format(format),
      m_depth(depth),
      m_pSource(std::move(source)),
      m_pUIInfo(
          kind == DocumentKind::Presentation ? Ref<OfficeUIInfo>(PresentationUIInfo::Create()) : OfficeUIInfo::Create())
{
}

// The UI info is where the document keeps its password: DocumentOpening::Make puts it there before
// a reader runs, and SavePackage is handed it from here when a package goes out again in its own
// format.
String* ServiceDocument::GetPassword() const noexcept
{
    return m_pUIInfo->GetPassword();
}

// One open in progress: the bytes, the password found so far, and the
// document or the reason it failed.
struct DocumentOpening {
    // For a file opened in place this is an empty Data, since the package or compound file
    // supplies the content.
    Ref<Data> bytes;
    // Held by reference, so the request must outlive the opening. Its password callback may be
    // empty, and the openers test it before calling.
    const DocumentService::OpenRequest& request;
    // Set this before Make, which copies it into the new document's UI info; the readers of whole
    // DOC, XLS, XLSX and PPTX bytes receive it by that route and not as an argument.
    RefPtr<String> password;
    // Make copies this into the document's protected flag. OpenXLS and OpenPPTFrom replace that
    // flag afterwards with what the file's own records say.
    bool encrypted = false;
    DocumentOpenResult result;

    // Returns false so that an opener can end with "return opening.Fail(...)". The result's
    // document is not touched here: openers hold theirs in a local until Opened, so a failure
    // before that point leaves the result without one.
    bool Fail(DocumentOutcome outcome, std::string reason)
    {
        result.outcome = outcome;
        result.reason = std::move(reason);
        return false;
    }
    // The error of a reader that failed: a password outcome with its own
    // reason, anything else as fallback and the reader's reason.
    bool FailWith(const ErrorOb& error, const std::string& fallback)
    {
        // OutcomeOfError answers Done when the reader set no error code. Here the reader has
        // already failed, so Done is treated like Failed; otherwise the result would claim success
        // with no document. With the fallback "not a readable package", an empty message gives
        // just that text, and the message "bad part" gives "not a readable package: bad part".
        DocumentOutcome outcome = DocumentService::OutcomeOfError(error);
        std::string message = error.ErrorString() ? error.ErrorString()->UTF8() : std::string();
        if (outcome == DocumentOutcome::Failed || outcome == DocumentOutcome::Done)
            return Fail(DocumentOutcome::Failed, message.empty() ? fallback : fallback + ": " + message);
        return Fail(outcome, message.empty() ? ReasonOfOutcome(outcome) : message);
    }
    // Supplies text for a password or encryption outcome whose error came without a message.
    // FailWith handles Failed and Done before it gets here, so the default branch is a fallback.
    static std::string ReasonOfOutcome(DocumentOutcome outcome)
    {
        switch (outcome) {
        case DocumentOutcome::PasswordRequired:
            return "password required";
        case DocumentOutcome::WrongPassword:
            return "wrong password";
        case DocumentOutcome::UnreadableEncryption:
            return "unreadable encryption information";
        default:
            return "unknown failure";
        }
    }
    // Builds the empty document that a reader then fills. A retry with a password calls this
    // again, because the UI info has to hold the password before the reader starts and the first
    // attempt's document should not be reused.
    Ref<ServiceDocument> Make(DocumentKind kind, OfficeFileKind format)
    {
        // Runs before any model is built, so the caller learns the kind early. It can run more
        // than once for one file: the DOC, XLS and PPT openers call Make again after asking for a
        // password, and OpenPresentationPackage makes the same call before an ordinary open may
        // repeat it.
        if (request.beforeReading)
            request.beforeReading(kind, format);
        Ref<ServiceDocument> document = ServiceDocument::Create(kind, format, request.depth, bytes);
        document->m_protected = encrypted;
        document->GetUIInfo().SetPassword(password);
        return document;
    }
    // What the readers give the document.
    static void SetPackage(ServiceDocument& document, RefPtr<OpenXMLDocument> package)
    {
        document.m_pPackage = std::move(package);
    }
    static void SetWordDocument(ServiceDocument& document, RefPtr<Document1> word)
    {
        document.m_pWordDocument = std::move(word);
    }
    // Replaces the flag Make derived from the opening. The XLS reader can open a protected
    // workbook with the default password without the opening being marked encrypted, so the
    // workbook itself has to be asked.
    static void SetProtected(ServiceDocument& document, bool encrypted) { document.m_protected = encrypted; }
    static void SetWorkbook(ServiceDocument& document, RefPtr<Workbook> workbook)
    {
        document.m_pWorkbook = std::move(workbook);
    }
    static void SetPresentation(ServiceDocument& document, RefPtr<PresentationDocument> presentation)
    {
        document.m_pPresentation = std::move(presentation);
    }
    // Returns a reference so that the CSV reader writes its findings straight into the document
    // while it builds the workbook.
    static CSVReader::Result& TextResult(ServiceDocument& document) { return document.m_textResult; }
    static void SetReadingNote(ServiceDocument& document, std::string note)
    {
        document.m_readingNote = std::move(note);
    }
    static void SetPlainText(ServiceDocument& document, Ref<Object> model, std::string note)
    {
        document.m_pPlainText = std::move(model);
        document.m_readingNote = std::move(note);
    }
    // The success end of an opener. It is called last, after the package and model are set and the
    // checks on them have passed, so a document reaches the result complete.
    bool Opened(Ref<ServiceDocument> document)
    {
        result.document = std::move(document);
        result.outcome = DocumentOutcome::Done;
        return true;
    }
};

namespace {

// ---- The readers, one per format family ----

// Why a plain word-processing package did not open: the package's own
// reason, with the offset of the first fault when the main part is not well
// formed.
std::string DOCXFailureReason(const Ref<Data>& bytes)
{
    // Reads the package a second time, purely to find out why the first read gave no document. The
    // cost falls on failed opens alone. If this read succeeds, the package itself is sound and the
    // fault is a main part without a body.
    Ref<DOCXDocument> probe = DOCXDocument::Create();
    if (probe->ReadFromData(bytes))
        return "the main part is not a document with a body";
    const char* reason = probe->GetReadFailure();
    std::string text = reason ? reason : "unknown failure";
    // The reasons are compared as exact text with what GetReadFailure returns. A change of wording
    // there would skip these branches without any compile error, and the less precise reason would
    // be passed on.
    if (text == "not a ZIP archive")
        return "not a ZIP package";
    if (text != "the main part is not readable XML" || !probe->GetZipFile())
        return text;
    // The package may not have learned the name of its main part, in which case the usual location
    // is tried. An entry missing under either name ends in "cannot be decompressed" below, because
    // part stays null.
    String* name = probe->GetMainPartName();
    Ref<String> fallback = String::Create(u"word/document.xml");
    ZippedFile* entry = probe->GetZipFile()->FindZippedFile(name ? name : fallback.get());
    RefPtr<Data> part = entry ? ZipHelper::Decompress(entry) : nullptr;
    if (!part)
        return "the main part cannot be decompressed";
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    // This parse runs for its error position. A fault at offset 120 with the message "bad tag"
    // gives "main part not well-formed at offset 120 (bad tag)". If the parse succeeds after all,
    // the package's own reason is returned unchanged.
    options->m_bStrict = true;
    if (XMLHelper::ParseXMLData(part->Bytes(), part->Length(), *options))
        return text;
    return "main part not well-formed at offset " + std::to_string(options->m_uiErrorOffset)
        + (options->m_pszError ? std::string(" (") + options->m_pszError + ")" : std::string());
}

// At Package depth the document holds the package and no model, and SameFormatBytes later saves it
// through SavePackage. At Model depth the model is read first and the package is taken from it.
bool OpenDOCX(DocumentOpening& opening, OfficeFileKind format)
{
    Ref<ServiceDocument> document = opening.Make(DocumentKind::WordProcessing, format);
    Ref<ErrorOb> error = ErrorOb::Create();
    if (opening.request.depth == DocumentDepth::Package) {
        Ref<DOCXDocument> package = DOCXDocument::Create();
        // Layout white space between tags is kept, so the parts written from
        // trees come out as they were read.
        package->SetPreserveWhitespace(true);
        if (!OpenXMLReaderWriter::ReadPackage(package, opening.bytes, opening.password.get(), *error))
            return opening.FailWith(*error, "not a readable package");
        DocumentOpening::SetPackage(*document, package);
        return opening.Opened(document);
    }
    RefPtr<Document1> word
        = DOCXReaderWriter::DocumentFromDOCXData(opening.bytes.get(), error.get(), &document->GetUIInfo());
    // Null without an error code means that the package could be read but produced no document.
    // DOCXFailureReason is skipped for an encrypted file, because its bytes are the outer compound
    // file and a probe would report that they are no ZIP package, which says nothing about the
    // contents.
    if (!word) {
        if (error->GetErrorCode() != ErrorOb::kErrorNone)
            return opening.FailWith(*error, "not a readable package");
        return opening.Fail(DocumentOutcome::Failed,
            opening.encrypted ? std::string("the main part is not a document with a body")
                              : DOCXFailureReason(opening.bytes));
    }
    // The package comes from the model and is not read separately, so the document's package and
    // its word model refer to the same parts.
    DocumentOpening::SetPackage(*document, DOCXReaderWriter::GetDOCXDocument(word.get()));
    DocumentOpening::SetWordDocument(*document, word);
    return opening.Opened(document);
}

// A DOC file: read without a password first, so that only a protected one
// asks for it; the password outcomes come from the record reader.
bool OpenDOC(DocumentOpening& opening, OfficeFileKind format)
{
    Ref<ServiceDocument> document = opening.Make(DocumentKind::WordProcessing, format);
    Ref<ErrorOb> error = ErrorOb::Create();
    DOCReadFailure failure;
    RefPtr<Document1> word
        = DOCReaderWriter::DocumentFromDOCData(opening.bytes.get(), error.get(), &document->GetUIInfo(), &failure);
    // The callback is asked once, and only after the reader has said that a password is missing.
    // If it returns null, the first error stands and the open ends as PasswordRequired.
    if (!word && error->GetErrorCode() == ErrorOb::kErrorPasswordNeeded && opening.request.password) {
        RefPtr<String> password = opening.request.password();
        if (password) {
            opening.password = password;
            opening.encrypted = true;
            // Document, error and failure are all renewed for the second attempt. The new document
            // carries the password and the protected flag, and the cleared error and failure keep
            // the first attempt's code and reason out of the final result.
            document = opening.Make(DocumentKind::WordProcessing, format);
            error = ErrorOb::Create();
            failure = DOCReadFailure();
            word = DOCReaderWriter::DocumentFromDOCData(
                opening.bytes.get(), error.get(), &document->GetUIInfo(), &failure);
        }
    }
    if (!word) {
        // A null document with no error code maps to Done, which would report success without a
        // document, so it is turned into Failed.
        DocumentOutcome outcome = DocumentService::OutcomeOfError(*error);
        if (outcome == DocumentOutcome::Done)
            outcome = DocumentOutcome::Failed;
        return opening.Fail(outcome, failure.reason.empty() ? std::string("unreadable DOC file") : failure.reason);
    }
    DocumentOpening::SetWordDocument(*document, word);
    return opening.Opened(document);
}

bool OpenXLSX(DocumentOpening& opening, OfficeFileKind format)
{
    Ref<ServiceDocument> document = opening.Make(DocumentKind::Workbook, format);
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<XLSXDocument> package
        = XLSXReaderWriter::PackageFromXLSXData(opening.bytes.get(), error.get(), &document->GetUIInfo());
    if (!package)
        return opening.FailWith(*error, "not a readable package");
    DocumentOpening::SetPackage(*document, package);
    // Package depth ends with the package set and no workbook built. SameFormatBytes recognises
    // such a document by its missing workbook and saves the package directly.
    if (opening.request.depth == DocumentDepth::Model) {
        // The order matters: building the workbook and then reading the string table can each
        // record a part failure, so the check follows both. The test for a null workbook comes
        // last, so that a refused part is reported by its own reason and not as a package that
        // holds no workbook.
        RefPtr<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXDocument(*package, opening.request.readOnly);
        // Cells read their shared strings when first shown: the table is
        // read now, so that its refusal is the open's.
        package->GetStringTable();
        // A part refused by the limits fails the open: the workbook would
        // show, and save, without it.
        if (!package->GetPartFailure().empty())
            return opening.Fail(DocumentOutcome::Failed, package->GetPartFailure());
        if (!workbook)
            return opening.Fail(DocumentOutcome::Failed, "not a readable workbook: the package holds no workbook");
        DocumentOpening::SetWorkbook(*document, workbook);
    }
    return opening.Opened(document);
}

// The requested depth is not consulted, so the model is built for Package depth as well. The depth
// is stored on the document, and SameFormatBytes uses it later to choose between saving the
// package and saving through the model.
bool OpenPPTX(DocumentOpening& opening, OfficeFileKind format)
{
    Ref<ServiceDocument> document = opening.Make(DocumentKind::Presentation, format);
    Ref<ErrorOb> error = ErrorOb::Create();
    // The cast relies on the ServiceDocument constructor, which makes a PresentationUIInfo for
    // DocumentKind::Presentation.
    RefPtr<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXData(
        opening.bytes.get(), error.get(), static_cast<PresentationUIInfo*>(&document->GetUIInfo()));
    if (!presentation) {
        if (error->GetErrorCode() != ErrorOb::kErrorNone)
            return opening.FailWith(*error, "not a readable package");
        // The reason from the package itself.
        Ref<PPTXDocument> probe = PPTXDocument::Create();
        // An encrypted file is not probed, because its bytes are the outer compound file. For a
        // plain one the probe separates two cases: a package that fails to read gives its own
        // reason, and one that reads well has a main part that is no presentation.
        const char* reason = !opening.encrypted && !probe->ReadFromData(opening.bytes)
            ? probe->GetReadFailure()
            : "the main part is no presentation";
        return opening.Fail(
            DocumentOutcome::Failed, std::string("not a readable package: ") + (reason ? reason : "unknown failure"));
    }
    PPTXDocument* package = PPTXReaderWriter::GetPPTXDocument(presentation.get());
    if (!package)
        return opening.Fail(DocumentOutcome::Failed, "not a readable package: no presentation");
    // A part refused by the limits fails the open: the presentation would
    // show, and save, without it.
    if (!package->GetPartFailure().empty())
        return opening.Fail(DocumentOutcome::Failed, package->GetPartFailure());
    DocumentOpening::SetPackage(*document, package);
    DocumentOpening::SetPresentation(*document, presentation);
    return opening.Opened(document);
}

// An XLS workbook: its records read into the model, which writes every edit
// back into them. Read without a password first (the default one is tried
// then), so that only a protected one asks for it.
bool OpenXLS(DocumentOpening& opening, OfficeFileKind format)
{
    Ref<ServiceDocument> document = opening.Make(DocumentKind::Workbook, format);
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSData(
        opening.bytes.get(), error.get(), &document->GetUIInfo(), opening.request.cellsInFile);
    // Reached with kErrorPasswordNeeded once the reader has got nowhere without a password. An
    // empty callback, or one that returns null, leaves that error in place, and FailWith below
    // turns it into PasswordRequired.
    if (!workbook && error->GetErrorCode() == ErrorOb::kErrorPasswordNeeded && opening.request.password) {
        if (RefPtr<String> password = opening.request.password()) {
            opening.password = password;
            document = opening.Make(DocumentKind::Workbook, format);
            error = ErrorOb::Create();
            workbook = XLSReaderWriter::WorkbookFromXLSData(
                opening.bytes.get(), error.get(), &document->GetUIInfo(), opening.request.cellsInFile);
        }
    }
    if (!workbook)
        return opening.FailWith(*error, "not a readable workbook");
    // Asked of the workbook because opening.encrypted is not set on this path, not even after a
    // password was supplied.
    DocumentOpening::SetProtected(*document, XLSReaderWriter::IsEncrypted(*workbook));
    DocumentOpening::SetWorkbook(*document, workbook);
    return opening.Opened(document);
}

// A PPT deck: its records read into the model, which keeps them for the
// save. Read without a password first, so only a protected deck asks; a
// deck whose edit chain is damaged opens with a note saying so.
// file, when given, is the deck's compound file opened where it lies,
// read instead of the opening's bytes.
bool OpenPPTFrom(DocumentOpening& opening, OfficeFileKind format, CompoundFile* file)
{
    // Both attempts go through this, so the retry with a password reads from the same source as
    // the first. The lambda takes the document and error as arguments because the retry replaces
    // both.
    auto read = [&](ServiceDocument& into, ErrorOb& error, std::string& why) {
        return file ? PPTReaderWriter::PresentationFromPPTCompoundFile(*file, &error, &into.GetUIInfo(), &why)
                    : PPTReaderWriter::PresentationFromPPTData(opening.bytes.get(), &error, &into.GetUIInfo(), &why);
    };
    Ref<ServiceDocument> document = opening.Make(DocumentKind::Presentation, format);
    Ref<ErrorOb> error = ErrorOb::Create();
    std::string reason;
    RefPtr<PresentationDocument> presentation = read(*document, *error, reason);
    // The PPT reader reports codes of its own, defined in PPTReaderWriter. That is why this opener
    // compares with those and maps them in its own switch, and does not use FailWith, which
    // expects ErrorOb's codes.
    if (!presentation && error->GetErrorCode() == PPTReaderWriter::kErrorPasswordNeeded && opening.request.password) {
        if (RefPtr<String> password = opening.request.password()) {
            opening.password = password;
            opening.encrypted = true;
            document = opening.Make(DocumentKind::Presentation, format);
            error = ErrorOb::Create();
            presentation = read(*document, *error, reason);
        }
    }
    if (!presentation) {
        switch (error->GetErrorCode()) {
        case PPTReaderWriter::kErrorPasswordNeeded:
            return opening.Fail(DocumentOutcome::PasswordRequired, "password required");
        case PPTReaderWriter::kErrorWrongPassword:
            return opening.Fail(DocumentOutcome::WrongPassword, reason.empty() ? "wrong password" : reason);
        default:
            return opening.Fail(DocumentOutcome::Failed, "not a readable PPT deck: " + reason);
        }
    }
    // Protection is taken from the deck's record streams, which replaces the flag set by Make. A
    // deck with no PPTInfo counts as unprotected.
    PPTInfo* info = PPTReaderWriter::GetPPTInfo(presentation.get());
    DocumentOpening::SetProtected(*document, info && info->GetRecordStreams()->IsEncrypted());
    DocumentOpening::SetPresentation(*document, presentation);
    // An error code does not mean failure here: a damaged edit chain comes with a presentation.
    // For that reason the null test on the presentation comes first and this code only adds a note
    // such as "damaged: " followed by the reader's reason.
    if (error->GetErrorCode() == PPTReaderWriter::kErrorDamagedEditChain)
        DocumentOpening::SetReadingNote(*document, "damaged: " + reason);
    return opening.Opened(document);
}

// Gives OpenPPTFrom the signature that the format table needs. The null file makes it read the
// opening's bytes.
bool OpenPPT(DocumentOpening& opening, OfficeFileKind format)
{
    return OpenPPTFrom(opening, format, nullptr);
}

// Text is read as comma-separated values into a one-sheet workbook.
bool OpenText(DocumentOpening& opening, OfficeFileKind format)
{
    // The document gets a workbook but no package. The writers depend on that: a workbook that is
    // not XLS and has no package is taken to be text, and is saved as CSV in its own format or
    // imported afresh for XLSX and XLS.
    Ref<ServiceDocument> document = opening.Make(DocumentKind::Workbook, format);
    DocumentOpening::SetWorkbook(*document,
        SpreadsheetCSV::ReadWorkbookFromCSVData(opening.bytes->Span(), &DocumentOpening::TextResult(*document)));
    return opening.Opened(document);
}

// Text named as plain text, read into the registered plain-text model.
bool OpenPlainText(DocumentOpening& opening, OfficeFileKind format)
{
    // Precondition: a format is registered, since the pointer is used without a test. Both calls
    // in OpenData come after ReadsAsPlainText has returned true, which includes that check.
    const PlainTextFormat* plain = s_plainTextFormat.load();
    Ref<ServiceDocument> document = opening.Make(DocumentKind::PlainText, format);
    std::string note;
    Ref<Object> model = plain->Read(*opening.bytes, note);
    DocumentOpening::SetPlainText(*document, std::move(model), std::move(note));
    return opening.Opened(document);
}

// Whether the bytes read as plain text: named *.txt, neither a package nor
// a compound file, and a plain-text model to read them into.
bool ReadsAsPlainText(const DocumentService::OpenRequest& request, const OfficeFileIdentity* identity)
{
    // A null identity stands for an empty file, which OpenData asks about before identifying
    // anything; the name alone then decides. With no format registered the answer is no, and text
    // goes to the CSV reader.
    if (!s_plainTextFormat.load())
        return false;
    const std::string& name = request.name;
    // Without this test a three-letter name would make name.size() - 4 wrap round to a huge
    // position, and substr would throw.
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    // Lowers ASCII letters alone, so the result does not depend on the locale: "Notes.TXT" gives
    // the tail ".txt" and matches.
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (tail != ".txt")
        return false;
    // A package or compound file that merely has a .txt name is not text, and goes on to the
    // reader for its content.
    return !identity || identity->GetContainer() == OfficeFileContainer::None;
}

// ---- The formats: one row each ----

struct DocumentFormat {
    // The value a row is found by, and also the one handed to the opener, so that rows sharing an
    // opener still produce documents with their own format.
    OfficeFileKind format;
    // Must agree with the kind the row's opener passes to Make. KindOfFormat answers from this
    // field without opening anything, and OpenEncryptedPackage uses it to decide whether the
    // default password is enough.
    DocumentKind kind;
    bool (*open)(DocumentOpening& opening, OfficeFileKind format);
};

// A format opens only if it has a row here. CSV and Text are both workbooks in this table; the
// plain-text reading of a .txt file is chosen in OpenData before the table is used. An encrypted
// package has no row, because its real format is known only after decryption. A new format needs a
// row here, and a case in NewDocument if it can be created empty.
constexpr DocumentFormat kDocumentFormats[] = {
    { OfficeFileKind::DOCX, DocumentKind::WordProcessing, OpenDOCX },
    { OfficeFileKind::DOCM, DocumentKind::WordProcessing, OpenDOCX },
    { OfficeFileKind::XLSX, DocumentKind::Workbook, OpenXLSX },
    { OfficeFileKind::XLSM, DocumentKind::Workbook, OpenXLSX },
    { OfficeFileKind::PPTX, DocumentKind::Presentation, OpenPPTX },
    { OfficeFileKind::PPTM, DocumentKind::Presentation, OpenPPTX },
    { OfficeFileKind::CSV, DocumentKind::Workbook, OpenText },
    { OfficeFileKind::Text, DocumentKind::Workbook, OpenText },
    { OfficeFileKind::XLS, DocumentKind::Workbook, OpenXLS },
    { OfficeFileKind::DOC, DocumentKind::WordProcessing, OpenDOC },
    { OfficeFileKind::PPT, DocumentKind::Presentation, OpenPPT },
};

// Returns a pointer into the static table, so it stays valid and is not to be freed. Null means
// that no reader is built for the format.
const DocumentFormat* FindFormat(OfficeFileKind format) noexcept
{
    for (const DocumentFormat& entry : kDocumentFormats) {
        if (entry.format == format)
            return &entry;
    }
    return nullptr;
}

// The Word formats before the compound file that a file's first bytes
// name (the identifier word of their file information block, then its
// version), or null.
const char* OldWordFormat(const Data* data)
{
    // Requires 32 bytes although four are examined, so very short data is not taken for an old
    // document by chance.
    if (!data || data->Length() < 32)
        return nullptr;
    const uint8_t* bytes = data->Bytes();
    // Both words are stored low byte first. The bytes DC A5 65 00 give the identifier 0xA5DC and
    // the version 101, which is answered as a Word 6.0/95 document. A known identifier with a
    // version outside its range falls through to null.
    const uint16_t ident = uint16_t(bytes[0] | bytes[1] << 8);
    const uint16_t version = uint16_t(bytes[2] | bytes[3] << 8);
    if (ident == 0xA59B && version < 45)
        return "a Word for Windows 1.x document";
    if (ident == 0xA5DB && version >= 44 && version < 101)
        return "a Word 2.0 document";
    if (ident == 0xA5DC && version >= 101 && version <= 105)
        return "a Word 6.0/95 document outside a compound file";
    return nullptr;
}

// Why the identity is no document a reader is built for.
std::string UnreadableReason(const OfficeFileIdentity& identity)
{
    // The container is looked at first, because the same Unknown kind means different things: a
    // ZIP archive or compound file that could not be understood, or bytes in no container at all.
    // The identity's own failure text is used when it has one.
    const char* kind = OfficeFileIdentity::DescribeKind(identity.GetKind());
    switch (identity.GetContainer()) {
    case OfficeFileContainer::Zip:
        if (identity.GetKind() == OfficeFileKind::Unknown)
            return std::string("not a readable package: ") + (identity.GetFailure() ? identity.GetFailure() : kind);
        return "not a document: a package with no word-processing, workbook or presentation main part";
    case OfficeFileContainer::CompoundFile:
        if (identity.GetKind() == OfficeFileKind::Unknown)
            return std::string("unreadable compound file")
                + (identity.GetFailure() ? std::string(": ") + identity.GetFailure() : std::string());
        if (identity.GetKind() == OfficeFileKind::OtherCompoundFile) {
            // PowerPoint 4.0 keeps its presentation in a stream of its own.
            Ref<String> older = String::Create(u"\\PP40");
            // This stream is looked for only in a compound file whose contents matched no known
            // document, so the older presentation is named and not reported as having no document
            // stream.
            if (identity.GetCompoundFile() && identity.GetCompoundFile()->FindCompoundFileObject(older.get()))
                return "a PowerPoint 4.0 presentation, which this build does not read";
            return "not a document: a compound file with no document stream";
        }
        return std::string(kind) + " documents cannot be read yet";
    case OfficeFileContainer::None:
        // The old Word formats have no container, so they are recognised here by their first bytes
        // before the general answer below is given.
        if (const char* old = OldWordFormat(identity.GetData()))
            return std::string(old) + ", which this build does not read";
        break;
    }
    return "not a document: neither a package, a compound file nor text";
}

// A protected PPT file: its password is checked as far as the engine
// reaches, then it is refused as its format is.
bool CheckBinaryPassword(DocumentOpening& opening, const OfficeFileIdentity& identity)
{
    // OpenData comes here for an encrypted compound file whose kind has no row in
    // kDocumentFormats. Each path ends in Fail, even with the right password: what the check adds
    // is that a missing or wrong password is reported as such, ahead of the news that the format
    // has no reader.
    const char* kind = OfficeFileIdentity::DescribeKind(identity.GetKind());
    if (identity.GetProtection() == OfficeFileProtection::XORObfuscation)
        return opening.Fail(DocumentOutcome::UnreadableEncryption,
            std::string("protected with XOR obfuscation (") + kind + "), which this build does not read");
    // PasswordNeeded is the favourable answer at this point: the encryption is understood and a
    // password can be tried. Any other value is already the final outcome.
    OffCryptoCheck usable = identity.CheckEncryption();
    if (usable != OffCryptoCheck::PasswordNeeded)
        return opening.Fail(DocumentService::OutcomeOfCheck(usable), DocumentService::ReasonOfCheck(usable));
    RefPtr<String> password = opening.request.password ? opening.request.password() : nullptr;
    if (!password)
        return opening.Fail(DocumentOutcome::PasswordRequired, "password required");
    OffCryptoCheck check = identity.CheckPassword(password.get());
    if (check != OffCryptoCheck::PasswordCorrect)
        return opening.Fail(DocumentService::OutcomeOfCheck(check), DocumentService::ReasonOfCheck(check));
    return opening.Fail(DocumentOutcome::Failed, UnreadableReason(identity));
}

// An encrypted package: checked, the password found (the default one a
// workbook saved without one uses, else the caller's), then the package
// inside decrypted to learn its format. Its reader is handed the
// encrypted bytes and the password, as a save needs them.
bool OpenEncryptedPackage(DocumentOpening& opening, const OfficeFileIdentity& identity)
{
    // Without a compound file there is nothing to decrypt, so the check is set to
    // UnreadableEncryption and the next test ends the open.
    CompoundFile* file = identity.GetCompoundFile();
    OffCryptoCheck usable = file ? identity.CheckEncryption() : OffCryptoCheck::UnreadableEncryption;
    if (usable != OffCryptoCheck::PasswordNeeded)
        return opening.Fail(DocumentService::OutcomeOfCheck(usable), DocumentService::ReasonOfCheck(usable));
    // Set before a format opener runs, so that Make marks the document protected and the DOCX and
    // PPTX openers do not probe the encrypted bytes as a plain package.
    opening.encrypted = true;
    // Decrypts and identifies the inner package. A null result leaves the cause in check, which
    // the caller turns into an outcome.
    auto decrypt = [&](const String* password, OffCryptoCheck& check) -> RefPtr<OfficeFileIdentity> {
        RefPtr<Data> plain = MSOffCryptoHelper::DecryptPackage(*file, password, check);
        if (!plain)
            return nullptr;
        return OfficeFileIdentifier::IdentifyData(plain.releaseNonNull());
    };
    Ref<String> fallback = String::Create(XLSXReaderWriter::kDefaultPassword);
    RefPtr<OfficeFileIdentity> inner;
    OffCryptoCheck check = OffCryptoCheck::UnreadableEncryption;
    if (identity.CheckPassword(fallback.get()) == OffCryptoCheck::PasswordCorrect) {
        inner = decrypt(fallback.get(), check);
        // If the default password opens something other than a workbook, the decrypted package is
        // dropped and the caller is asked, just as when that password does not fit. A decryption
        // that fails here also leads to asking.
        const DocumentFormat* entry = inner ? FindFormat(inner->GetKind()) : nullptr;
        // Only a workbook opens without being asked.
        if (entry && entry->kind == DocumentKind::Workbook)
            opening.password = fallback;
        else
            inner = nullptr;
    }
    if (!inner) {
        RefPtr<String> password = opening.request.password ? opening.request.password() : nullptr;
        // An empty password is a password (a file may be protected with it),
        // tried like any other, as decrypt tries it.
        if (!password)
            return opening.Fail(DocumentOutcome::PasswordRequired, "password required");
        inner = decrypt(password.get(), check);
        if (!inner) {
            // The password can be right while the package still fails to decrypt. Left as it was,
            // PasswordCorrect would be mapped to Done and the open would report success with no
            // document, so it is reported as a damaged package.
            if (check == OffCryptoCheck::PasswordCorrect)
                check = OffCryptoCheck::DamagedPackage;
            return opening.Fail(DocumentService::OutcomeOfCheck(check), DocumentService::ReasonOfCheck(check));
        }
        opening.password = password;
    }
    // The inner file must be a ZIP package as well as a known format. Decrypted content identified
    // as text or as an XLS file has a row in the table, but its reader would be given the
    // encrypted outer bytes, so it is refused here.
    const DocumentFormat* entry = FindFormat(inner->GetKind());
    if (!entry || inner->GetContainer() != OfficeFileContainer::Zip)
        return opening.Fail(DocumentOutcome::Failed, "the encrypted package holds " + UnreadableReason(*inner));
    // The opener decrypts the outer bytes a second time with opening.password, which both branches
    // above have set by now.
    return entry->open(opening, entry->format);
}

// The displayed values of a workbook's first sheet as CSV; asRead for a
// text saved as text again (the fields as read where nothing changed them).
RefPtr<Data> CSVBytes(Workbook& workbook, bool asRead = false)
{
    // CSV holds one table, so the sheets after the first are not written. A workbook without
    // sheets gives null, which the callers report as a failed save.
    Worksheet* sheet = workbook.FindWorksheetByIndex(0);
    if (!sheet)
        return nullptr;
    return DocumentService::WorksheetCSVBytes(*sheet, asRead);
}

// A new XLSX workbook holding the text read as CSV, each cell written into
// the new package's records.
RefPtr<Data> XLSXBytesFromText(ServiceDocument& document, const DocumentWriteOptions& options)
{
    Ref<String> name = String::Create(u"Sheet1");
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX(name.get());
    Worksheet* to = workbook->FindWorksheetByIndex(0);
    // The records of an XLSX sheet are written through its low-level worksheet. The dynamic_cast
    // gives null for a sheet backed by anything else, and the conversion stops there.
    auto* lowLevel = to ? dynamic_cast<LowLevelXLSXWorksheet*>(to->GetLowLevelWorksheet()) : nullptr;
    if (!lowLevel)
        return nullptr;
    SpreadsheetCSV::ImportCSV(*to, document.GetSourceData().Span());
    // EnableCaching returns the earlier setting, which is put back after the walk, and the cache
    // is then cleared before the workbook is saved.
    const bool caching = to->EnableCaching(false);
    // The bounds cover the whole sheet. Note the argument order: the walk gives row then column,
    // while WriteCellValue takes column then row, so passing them straight through would transpose
    // the table.
    ForEachExistingCell(to, 0, 0, INT32_MAX, INT32_MAX, [&](int32_t row, int32_t col, Cell* cell) {
        lowLevel->WriteCellValue(col, row, cell, true);
        return true;
    });
    to->EnableCaching(caching);
    to->ClearCache();
    // No UI info is passed, so the new workbook does not take over a password from the document.
    return XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr, options.recalculate);
}

// A new XLS workbook holding a CSV's cells, every value written into its
// records; the cells past BIFF8's 256 columns and 65,536 rows are counted
// in leftOut.
RefPtr<Data> XLSBytesFromText(ServiceDocument& document, const DocumentWriteOptions& options)
{
    RefPtr<Workbook> workbook = XLSReaderWriter::NewWorkbookForXLS();
    Worksheet* to = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    LowLevelWorksheet* lowLevel = to ? to->GetLowLevelWorksheet() : nullptr;
    if (!lowLevel)
        return nullptr;
    SpreadsheetCSV::ImportCSV(*to, document.GetSourceData().Span());
    const bool caching = to->EnableCaching(false);
    uint64_t cut = 0;
    // Column first, then row, to match the arguments of GetCellValue and SetCellValue in the loop
    // that reads this list.
    std::vector<std::pair<int32_t, int32_t>> formulas;
    ForEachExistingCell(to, 0, 0, INT32_MAX, INT32_MAX, [&](int32_t row, int32_t col, Cell* cell) {
        // The indexes start at 0, so column 255 is the 256th and row 0xFFFF the 65,536th, both
        // still written; column 256 is the first to be cut. This test comes before the formula
        // test, so a formula outside the limits is counted once, as a cut cell.
        if (col > 255 || row > 0xFFFF)
            ++cut;
        else if (cell->GetCellContent_() && cell->IsFormula())
            formulas.emplace_back(col, row);
        else if (cell->GetCellContent_())
            lowLevel->SetCellValue(col, row, cell);
        return true;
    });
    to->EnableCaching(caching);
    to->ClearCache();
    // The records take no formula yet: a formula's shown value goes in,
    // typed again as its cell's constant.
    for (const auto& [col, row] : formulas) {
        // Done after the walk, because SetCellValue changes the very cells the walk passes over.
        // By now the whole text has been imported and the cache cleared, so a formula that refers
        // to a cell further down has its input.
        Ref<String> shown = to->GetCellValue(col, row);
        to->SetCellValue(col, row, shown.get(), nullptr);
    }
    // Three cut cells and two formulas give "3 cells past the XLS sheet's 256 columns or 65,536
    // rows, 2 formulas as formulas: their values are written". When nothing was left out the
    // caller's string is not touched.
    std::string left;
    if (cut)
        left = std::to_string(cut) + " cells past the XLS sheet's 256 columns or 65,536 rows";
    if (!formulas.empty())
        left += (left.empty() ? "" : ", ") + std::to_string(formulas.size())
            + " formulas as formulas: their values are written";
    if (!left.empty() && options.leftOut)
        *options.leftOut = left;
    Ref<ErrorOb> error = ErrorOb::Create();
    return XLSReaderWriter::WorkbookToXLSData(*workbook, nullptr, error.get());
}

// A new XLSX workbook holding a workbook read from another format: its
// sheets by name and every cell's value written into the new package's
// records (formats stay behind).
RefPtr<Data> XLSXBytesFromWorkbook(Workbook& from, const DocumentWriteOptions& options)
{
    Worksheet* first = from.FindWorksheetByIndex(0);
    if (!first)
        return nullptr;
    Ref<String> firstName = first->GetName();
    Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX(firstName.get());
    // With recalculate set, the source is told not to show the results stored in its file, and its
    // cache is emptied, so the values copied below are computed ones. Without it, the file's
    // stored results are what gets copied.
    const bool stored = from.GetShowStoredResults();
    from.SetShowStoredResults(!options.recalculate);
    // Results computed afresh from the cells, not cached from the file's.
    if (options.recalculate)
        from.ClearCache();
    // Starts at 1 because the new workbook was created with the first sheet. A source of three
    // sheets therefore adds two, and index i names the same sheet on both sides. The sheets all
    // exist before a cell is copied, so a formula on an early sheet may name a later one.
    for (uint32_t i = 1; i < from.GetWorksheetCount(); ++i) {
        Ref<String> name = from.FindWorksheetByIndex(i)->GetName();
        if (!workbook->CreateEmptyWorksheet(name.get()))
            return nullptr;
    }
    for (uint32_t i = 0; i < from.GetWorksheetCount(); ++i) {
        Worksheet* source = from.FindWorksheetByIndex(i);
        Worksheet* to = workbook->FindWorksheetByIndex(i);
        auto* lowLevel = to ? dynamic_cast<LowLevelXLSXWorksheet*>(to->GetLowLevelWorksheet()) : nullptr;
        if (!lowLevel)
            return nullptr;
        const bool caching = to->EnableCaching(false);
        ForEachExistingCell(source, 0, 0, INT32_MAX, INT32_MAX, [&](int32_t row, int32_t col, Cell* cell) {
            // A cell without content, for instance one that has only a format, has no value to
            // carry over. Returning true moves the walk on to the next cell.
            if (!cell->GetCellContent_())
                return true;
            RefPtr<Cell> target = to->GetOrCreateCell(col, row);
            if (!target)
                return true;
            // Copied, not taken: the formulas still to be written read the
            // source's cells.
            target->CopyValueFromCell(*cell);
            // The record comes back so that a formula's result can be set on it next. It may be
            // null, and that is tested before GetShownCell is asked, so a cell that made no record
            // is left alone.
            XLSXCell* record = lowLevel->WriteCellValue(col, row, target.get(), false);
            // A formula's result is the one the source shows (its file's,
            // or computed over the whole source): the new sheet is still
            // being filled.
            if (RefPtr<Cell> shown = record && target->IsFormula() ? source->GetShownCell(col, row) : nullptr)
                LowLevelXLSXWorksheet::WriteFormulaResult(*record, *shown);
            return true;
        });
        to->EnableCaching(caching);
        to->ClearCache();
    }
    from.SetShowStoredResults(stored);
    return XLSXReaderWriter::WorkbookToXLSXData(*workbook, nullptr, options.recalculate);
}

// A PPT deck saved through its records with the protection options ask
// for: save gets the deck, the save's settings and the deck whose
// protection it takes. False with reason when the options cannot be met or
// save fails.
bool SavePPT(ServiceDocument& document, const DocumentWriteOptions& options, std::string& reason,
    const std::function<bool(PresentationDocument&, const OfficeUIInfo*, const PresentationDocument*)>& save)
{
    // Leaves reason empty when there is no deck; SameFormatBytes and ResultOfSaveStep then put in
    // their general message.
    if (!document.GetPresentation())
        return false;
    // A removed protection is a save with no password.
    Ref<OfficeUIInfo> plain = OfficeUIInfo::Create();
    plain->m_bSetCleanOnSave = document.GetUIInfo().m_bSetCleanOnSave;
    // What the save receives depends on the protection: Removed gets the plain info without a
    // password, Like gets the document's info together with the other deck, and AsRead is settled
    // further down by whether the deck was protected. The plain info copies the clean-on-save
    // setting, so that choice does not change with the password.
    const OfficeUIInfo* saveInfo
        = options.protection == DocumentWriteOptions::Protection::Removed ? plain.get() : &document.GetUIInfo();
    const PresentationDocument* like = nullptr;
    if (options.protection == DocumentWriteOptions::Protection::Like) {
        like = options.protectLike ? options.protectLike->GetPresentation() : nullptr;
        // Like needs a deck to copy from: a missing one, one without a presentation and one that
        // is not protected are refused alike, before save is called.
        if (!like || !options.protectLike->IsProtected()) {
            reason = "the deck to take the protection of is not a protected PPT deck";
            return false;
        }
    }
    // Follows the protected flag found on reading and not the presence of a password, so a deck
    // that was read unprotected is written unprotected.
    if (options.protection == DocumentWriteOptions::Protection::AsRead)
        saveInfo = document.IsProtected() ? &document.GetUIInfo() : plain.get();
    return save(*document.GetPresentation(), saveInfo, like);
}

// The document in its own format.
RefPtr<Data> SameFormatBytes(ServiceDocument& document, const DocumentWriteOptions& options, std::string& reason)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Data> bytes;
    // Checked before any writer runs, so a request that cannot be met fails with its reason and
    // does not produce a file with the wrong protection.
    if (options.protection != DocumentWriteOptions::Protection::AsRead && document.GetFormat() != OfficeFileKind::PPT) {
        reason = "only a PPT deck is saved with another protection than it was read with";
        return nullptr;
    }
    switch (document.GetKind()) {
    // The cases run from most to least specific: a DOC with its records, a model with no DOCX
    // package, a model with one, and last a package opened without a model. The second test must
    // come before the third, whose writer is meant for a model that already has its package.
    case DocumentKind::WordProcessing:
        // A DOC file goes back through its records (refused, with the
        // reason, while an edit is not in them); a model without a package
        // (edits that made none) gets one built afresh.
        if (document.GetFormat() == OfficeFileKind::DOC
            && DOCReaderWriter::GetDOCDocument(document.GetWordDocument())) {
            bytes = DOCReaderWriter::DocumentToDOCData(
                document.GetWordDocument(), error.get(), &document.GetUIInfo(), &reason);
        } else if (document.GetWordDocument() && !DOCXReaderWriter::GetDOCXDocument(document.GetWordDocument())) {
            DocumentSaveResult fresh = DocumentService::WriteFreshDOCX(*document.GetWordDocument(), options.leftOut);
            bytes = fresh.bytes;
        } else if (document.GetWordDocument())
            bytes
                = DOCXReaderWriter::DocumentToDOCXData(document.GetWordDocument(), error.get(), &document.GetUIInfo());
        else if (document.GetPackage())
            bytes = OpenXMLReaderWriter::SavePackage(*document.GetPackage(), document.GetPassword());
        break;
    case DocumentKind::Workbook:
        // XLS is tested first because it has no package either, and would otherwise be taken for
        // text and written as CSV. Of the rest, no package means text, a workbook means saving
        // through the model, and a package alone is written as it stands.
        if (document.GetFormat() == OfficeFileKind::XLS) {
            bytes = document.GetWorkbook() ? XLSReaderWriter::WorkbookToXLSData(
                        *document.GetWorkbook(), &document.GetUIInfo(), error.get(), options.recalculate)
                                           : nullptr;
        } else if (!document.GetPackage()) {
            bytes = document.GetWorkbook() ? CSVBytes(*document.GetWorkbook(), true) : nullptr;
        } else if (document.GetWorkbook()) {
            bytes = XLSXReaderWriter::WorkbookToXLSXData(
                *document.GetWorkbook(), &document.GetUIInfo(), options.recalculate, error.get());
        } else if (auto* package = DynamicCast<XLSXDocument>(document.GetPackage())) {
            bytes = XLSXReaderWriter::PackageToXLSXData(*package, &document.GetUIInfo());
        }
        break;
    case DocumentKind::Presentation:
        // A PPT deck is written from its records.
        if (document.GetFormat() == OfficeFileKind::PPT) {
            // The returned bool is not needed: bytes is captured by reference and stays null on
            // failure, and reason has been filled by SavePPT or the writer where they had one. The
            // end of this function handles both.
            SavePPT(document, options, reason,
                [&](PresentationDocument& deck, const OfficeUIInfo* saveInfo, const PresentationDocument* like) {
                    bytes = PPTReaderWriter::PresentationToPPTData(deck, reason, saveInfo, like);
                    return static_cast<bool>(bytes);
                });
            break;
        }
        // A package only read is saved as read; an edited deck through its
        // model, which writes its edits into the package first.
        if ((document.GetDepth() == DocumentDepth::Package || options.asRead) && document.GetPackage())
            bytes = OpenXMLReaderWriter::SavePackage(*document.GetPackage(), document.GetPassword());
        else
            bytes = PPTXReaderWriter::PresentationToPPTXData(
                document.GetPresentation(), error.get(), static_cast<PresentationUIInfo*>(&document.GetUIInfo()));
        break;
    case DocumentKind::PlainText:
        // The format may have been unregistered since the document was opened, so the pointer is
        // tested again. Null bytes then lead to the general failure message.
        if (const PlainTextFormat* plain = s_plainTextFormat.load(); plain && document.GetPlainText())
            bytes = plain->Write(*document.GetPlainText(), PlainTextSave::AsRead);
        break;
    }
    // A writer's own reason, when it gave one, stands.
    if (!bytes && reason.empty())
        reason = error->ErrorString() && error->ErrorString()->Length()
            ? error->ErrorString()->UTF8()
            : std::string("the document could not be saved");
    return bytes;
}

} // namespace

// A failure is returned as an outcome and a reason, with no document. The request is used only
// during the call, including its password callback.
DocumentOpenResult DocumentService::OpenData(Ref<Data> bytes, const OpenRequest& request)
{
    // Aggregate initialization, so the values must follow the order of the fields in
    // DocumentOpening: bytes, request, password, encrypted, result.
    DocumentOpening opening { bytes, request, nullptr, false, {} };
    // Settled before identification, since there is no content to judge by. "notes.txt" with no
    // bytes opens as an empty plain-text document when a format is registered, while an empty file
    // with another name is refused.
    if (bytes->IsEmpty()) {
        // An empty text file is an empty plain-text document.
        if (ReadsAsPlainText(request, nullptr))
            OpenPlainText(opening, OfficeFileKind::Text);
        else
            opening.Fail(DocumentOutcome::Failed, "empty file");
        return std::move(opening.result);
    }
    // The content decides (text is text whatever it is called); the name
    // only chooses between the two readings of text.
    Ref<OfficeFileIdentity> identity = OfficeFileIdentifier::IdentifyData(bytes);
    try {
        // The order of the tests below decides the reader. Plain text comes before the table,
        // whose Text row would read the file as a workbook. The table comes before the encryption
        // tests, so DOC, XLS and PPT files ask for passwords in their own readers. An encrypted
        // package has no row and reaches its own branch.
        const DocumentFormat* entry = FindFormat(identity->GetKind());
        if (ReadsAsPlainText(request, identity.get()))
            OpenPlainText(opening, OfficeFileKind::Text);
        // A protected DOC or XLS file opens through its reader, which asks
        // for the password.
        else if (entry)
            entry->open(opening, entry->format);
        else if (identity->GetKind() == OfficeFileKind::EncryptedPackage)
            OpenEncryptedPackage(opening, *identity);
        else if (identity->GetContainer() == OfficeFileContainer::CompoundFile && identity->IsEncrypted())
            CheckBinaryPassword(opening, *identity);
        else
            opening.Fail(DocumentOutcome::Failed, UnreadableReason(*identity));
    } catch (const EngineException& exception) {
        // Clears the document as well, so an exception cannot leave a result that is marked failed
        // and yet holds one.
        opening.result.document = nullptr;
        opening.Fail(DocumentOutcome::Failed, std::string("not readable: ") + exception.what());
    }
    return std::move(opening.result);
}

RefPtr<ServiceDocument> DocumentService::NewDocument(OfficeFileKind format, bool letter)
{
    // Text is handled ahead of the table, whose row for it says Workbook: a new text document is
    // plain text, and one is made only if a format is registered. A new CSV, further down, is a
    // workbook.
    if (format == OfficeFileKind::Text) {
        const PlainTextFormat* plain = s_plainTextFormat.load();
        if (!plain)
            return nullptr;
        Ref<ServiceDocument> document
            = ServiceDocument::Create(DocumentKind::PlainText, format, DocumentDepth::Model, Data::Create());
        DocumentOpening::SetPlainText(*document, plain->New(), std::string());
        return document;
    }
    // Having a row is not enough to be created. DOCM, XLSM, PPTM and DOC can be opened but have no
    // case in the switch, so they end at its default and give null.
    const DocumentFormat* entry = FindFormat(format);
    if (!entry)
        return nullptr;
    Ref<ServiceDocument> document = ServiceDocument::Create(entry->kind, format, DocumentDepth::Model, Data::Create());
    switch (format) {
    case OfficeFileKind::DOCX: {
        RefPtr<PaperInfo> paper;
        // US Letter, 8.5 by 11 inches, upright. Without the flag the null paper is passed on, and
        // the new document's size is left to NewDocumentForDOCX. The other formats do not look at
        // letter.
        if (letter) {
            paper = PaperInfo::Create(nullptr);
            paper->SetWidth_(8.5);
            paper->SetHeight_(11);
            paper->SetPortrait_(true);
        }
        return NewWordDocumentOnPaper(paper.get());
    }
    case OfficeFileKind::XLSX: {
        Ref<String> name = String::Create(u"Sheet1");
        Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX(name.get());
        // The package is set along with the workbook. Without it, SameFormatBytes would take the
        // document for text and save it as CSV.
        DocumentOpening::SetPackage(*document, XLSXReaderWriter::GetXLSXDocument(*workbook));
        DocumentOpening::SetWorkbook(*document, workbook);
        break;
    }
    // No package is set for XLS. The save paths test the format before they look for a package, so
    // the missing one is not mistaken for text.
    case OfficeFileKind::XLS: {
        RefPtr<Workbook> workbook = XLSReaderWriter::NewWorkbookForXLS();
        if (!workbook)
            return nullptr;
        DocumentOpening::SetWorkbook(*document, workbook);
        break;
    }
    case OfficeFileKind::PPT: {
        RefPtr<PresentationDocument> deck = PPTReaderWriter::NewPresentationForPPT();
        if (!deck)
            return nullptr;
        DocumentOpening::SetPresentation(*document, deck.releaseNonNull());
        break;
    }
    case OfficeFileKind::PPTX: {
        Ref<PresentationDocument> deck = PPTXReaderWriter::NewPresentationForPPTX();
        DocumentOpening::SetPackage(*document, PPTXReaderWriter::GetPPTXDocument(deck.get()));
        DocumentOpening::SetPresentation(*document, deck);
        break;
    }
    case OfficeFileKind::CSV:
        // An empty span gives a workbook with no data and, as for an opened CSV, no package.
        DocumentOpening::SetWorkbook(*document, SpreadsheetCSV::ReadWorkbookFromCSVData({}));
        break;
    default:
        return nullptr;
    }
    return document;
}

// The paper may be null, as it is when NewDocument is called without letter. The source data is
// empty because nothing was read from a file.
Ref<ServiceDocument> DocumentService::NewWordDocumentOnPaper(const PaperInfo* paper)
{
    Ref<ServiceDocument> document = ServiceDocument::Create(
        DocumentKind::WordProcessing, OfficeFileKind::DOCX, DocumentDepth::Model, Data::Create());
    Ref<Document1> word = DOCXReaderWriter::NewDocumentForDOCX(paper);
    DocumentOpening::SetPackage(*document, DOCXReaderWriter::GetDOCXDocument(word.get()));
    DocumentOpening::SetWordDocument(*document, word);
    return document;
}

void DocumentService::KeepForDrawingOnly(ServiceDocument& document)
{
    if (PresentationDocument* presentation = document.GetPresentation())
        PPTXReaderWriter::ForgetPartTrees(*presentation);
}

void DocumentService::BeginEditing(ServiceDocument& document)
{
    // Creates the info only when the deck has none, so repeated calls keep the existing one with
    // whatever it holds. Documents that are not presentations are left as they are.
    if (PresentationDocument* deck = document.GetPresentation(); deck && !deck->m_pPPTInfo)
        deck->m_pPPTInfo = PPTInfo::Create(deck);
}

bool DocumentService::ReadyForDrawingEdits(Document1& document)
{
    if (!DOCXReaderWriter::GetDOCXDocument(&document)) {
        // Saving makes the package the same way and keeps it.
        Ref<ErrorOb> error = ErrorOb::Create();
        // The bytes and the error are both dropped, since the point is the package that the save
        // leaves attached to the document. Whether it worked is judged below by looking for the
        // package and its body. The first call on such a document costs a full save, and later
        // ones find the package in place.
        DOCXReaderWriter::DocumentToDOCXData(&document, error.get(), nullptr);
    }
    DOCXDocument* package = DOCXReaderWriter::GetDOCXDocument(&document);
    return package && package->GetBodyTag();
}

// Judges the name alone and does not look at the file. "report.final.DOCX" gives DOCX, because the
// last dot counts and case does not.
OutputNameKind OutputNameKindOf(std::string_view name) noexcept
{
    const size_t dot = name.rfind('.');
    // A slash after the last dot means that the dot belongs to a directory: "out.d/report" has no
    // extension. A name ending in a dot passes this test, but its empty extension matches no row
    // and also gives None.
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return OutputNameKind::None;
    std::string extension(name.substr(dot + 1));
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    static constexpr struct {
        const char* extension;
        OutputNameKind kind;
    } kNames[] = {
        { "docx", OutputNameKind::DOCX },
        { "docm", OutputNameKind::DOCM },
        { "doc", OutputNameKind::DOC },
        { "xlsx", OutputNameKind::XLSX },
        { "xlsm", OutputNameKind::XLSM },
        { "xls", OutputNameKind::XLS },
        { "csv", OutputNameKind::CSV },
        { "txt", OutputNameKind::Text },
        { "pdf", OutputNameKind::PDF },
        { "png", OutputNameKind::PNG },
    };
    for (const auto& each : kNames)
        if (extension == each.extension)
            return each.kind;
    return OutputNameKind::None;
}

// Tries the cheaper ways first and loads the whole file last. A failed attempt at a presentation
// package is dropped without a message, because the ordinary open then runs and gives the reason.
DocumentOpenResult DocumentService::OpenFile(
    const std::string& path, const OpenRequest& request, FileManager::ReadStatus* readFailure)
{
    if (request.depth == DocumentDepth::Model) {
        DocumentOpenResult lying = OpenPackageWhereItLies(path, request);
        if (lying.document)
            return lying;
    }
    std::error_code ignored;
    // The error_code overload keeps a missing or unreadable path from throwing. Anything but a
    // regular file skips the attempt, because identifying a pipe would use up bytes that the full
    // read below needs.
    if (std::filesystem::is_regular_file(path, ignored)) {
        // An empty optional means that the file is no PPT deck, and the search goes on. A filled
        // one is final even when it failed: falling through after a wrong password would open the
        // deck again and ask the user a second time.
        if (std::optional<DocumentOpenResult> deck = OpenPPTWhereItLies(path, request))
            return std::move(*deck);
    }
    FileManager::ReadStatus status;
    RefPtr<Data> bytes = ReadFile(path, &status);
    if (!bytes) {
        // Written only when the read itself failed. A file that was read but could not be
        // understood leaves it untouched, so the caller can tell the two apart.
        if (readFailure)
            *readFailure = status;
        DocumentOpenResult failed;
        failed.reason = "cannot be read";
        return failed;
    }
    return OpenData(bytes.releaseNonNull(), request);
}

RefPtr<Data> DocumentService::ReadFile(const std::string& path, FileManager::ReadStatus* status)
{
    return FileManager::ReadFileData(path, kMaxFileBytes, status);
}

RefPtr<Data> DocumentService::WorksheetCSVBytes(Worksheet& sheet, bool asRead)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(4096);
    if (!SpreadsheetCSV::WriteWorksheetToCSVStream(
            sheet, *stream, asRead ? SpreadsheetCSV::Values::AsRead : SpreadsheetCSV::Values::Displayed))
        return nullptr;
    RefPtr<MutableData> bytes = stream->TakeData();
    // A sheet that wrote nothing gives empty data and not null, because null is how this method
    // reports that writing failed. An empty sheet therefore saves as an empty file.
    if (!bytes)
        return Data::Create();
    return bytes;
}

RefPtr<OfficeFileIdentity> DocumentService::IdentifyFile(const std::string& path, FileManager::ReadStatus* status)
{
    return OfficeFileIdentifier::IdentifyFileAtPath(path, nullptr, status);
}

DocumentSaveResult DocumentService::Write(
    ServiceDocument& document, DocumentWriteFormat format, const DocumentWriteOptions& options)
{
    // Refusals return early with a reason. The other paths fill in bytes, and the test at the end
    // derives the outcome from them.
    DocumentSaveResult result;
    try {
        switch (format) {
        case DocumentWriteFormat::Same:
            result.bytes = SameFormatBytes(document, options, result.reason);
            break;
        case DocumentWriteFormat::CSV:
            if (!document.GetWorkbook()) {
                result.reason = std::string("a ") + DescribeKind(document.GetKind()) + " is not written as CSV";
                return result;
            }
            result.bytes = CSVBytes(*document.GetWorkbook());
            break;
        case DocumentWriteFormat::FreshDOCX: {
            if (document.GetPlainText()) {
                // Converted to a word-processing document first; what the
                // conversion leaves out is said with what the package does.
                const PlainTextFormat* plain = s_plainTextFormat.load();
                std::string converted;
                RefPtr<Document1> word = plain ? plain->ToWordDocument(*document.GetPlainText(), &converted) : nullptr;
                if (!word) {
                    result.reason = "the plain text could not be converted";
                    return result;
                }
                // WriteFreshDOCX replaces the whole result, including its reason and outcome, so
                // it is returned without passing through the test at the end of this method.
                result = WriteFreshDOCX(*word, options.leftOut);
                // The right side is put together before the assignment, so the notes already in
                // leftOut are kept behind those of the conversion. "2 tables" and "1 inline
                // picture(s)" become "2 tables, 1 inline picture(s)".
                if (options.leftOut && !converted.empty())
                    *options.leftOut = converted + (options.leftOut->empty() ? "" : ", ") + *options.leftOut;
                return result;
            }
            if (!document.GetWordDocument()) {
                result.reason = std::string("a ") + DescribeKind(document.GetKind()) + " is not written as DOCX";
                return result;
            }
            result = WriteFreshDOCX(*document.GetWordDocument(), options.leftOut);
            return result;
        }
        case DocumentWriteFormat::XLSX:
            if (document.GetKind() != DocumentKind::Workbook) {
                result.reason = std::string("a ") + DescribeKind(document.GetKind()) + " is not written as XLSX";
                return result;
            }
            // XLS has to be tested first, since it has no package and the next branch would treat
            // it as text. What remains has an XLSX package and is saved in its own format.
            if (document.GetFormat() == OfficeFileKind::XLS && document.GetWorkbook())
                result.bytes = XLSXBytesFromWorkbook(*document.GetWorkbook(), options);
            else if (!document.GetPackage())
                result.bytes = XLSXBytesFromText(document, options);
            else
                result.bytes = SameFormatBytes(document, options, result.reason);
            break;
        case DocumentWriteFormat::XLS:
            if (document.GetKind() != DocumentKind::Workbook) {
                result.reason = std::string("a ") + DescribeKind(document.GetKind()) + " is not written as XLS";
                return result;
            }
            // Uses the same rule to tell the sources apart: XLS by its format, text by its missing
            // package. What is left is an XLSX package, which is refused.
            if (document.GetFormat() == OfficeFileKind::XLS) {
                result.bytes = SameFormatBytes(document, options, result.reason);
            } else if (!document.GetPackage()) {
                result.bytes = XLSBytesFromText(document, options);
                if (!result.bytes)
                    result.reason = "the XLS workbook could not be written";
            } else {
                result.reason = "an XLSX workbook is not written as XLS yet";
                return result;
            }
            break;
        case DocumentWriteFormat::Text:
        case DocumentWriteFormat::FreshText: {
            const PlainTextFormat* plain = s_plainTextFormat.load();
            if (!document.GetPlainText() || !plain) {
                result.reason = std::string("a ") + DescribeKind(document.GetKind()) + " is not written as plain text";
                return result;
            }
            result.bytes = plain->Write(*document.GetPlainText(),
                format == DocumentWriteFormat::Text ? PlainTextSave::Chosen : PlainTextSave::Fresh);
            break;
        }
        }
    } catch (const EngineException& exception) {
        // Bytes are cleared so that the test below cannot mark the save as done after an
        // exception.
        result.bytes = nullptr;
        result.reason = exception.what();
    }
    if (result.bytes)
        result.outcome = DocumentOutcome::Done;
    else if (result.reason.empty())
        result.reason = "the document could not be written";
    return result;
}

namespace {

// A package read where it lies, and its kind; null for a path that is not a
// regular file (a pipe or a device is read whole by the ordinary open) or
// not a ZIP archive. The file's own data (its name, its size) is not
// consulted: the archive's content says what it is.
RefPtr<ZipFile> PackageWhereItLies(const std::string& path, OfficeFileKind& kind)
{
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return nullptr;
    // A file that is not a ZIP archive gives null, and kind then keeps the caller's value, so it
    // may be used only together with a non-null result.
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileWhereItLies(path);
    if (zip)
        kind = OfficeFileIdentifier::KindOfZipPackage(*zip);
    return zip;
}

} // namespace

// A null zip in the result means that the in-place way is not open for this path. Callers test zip
// before relying on format.
DocumentService::PackageAtPath DocumentService::ReadPackageDirectory(const std::string& path)
{
    PackageAtPath lying;
    try {
        lying.zip = PackageWhereItLies(path, lying.format);
    } catch (const EngineException&) {
        // Opened the ordinary way instead, which says why.
        lying.zip = nullptr;
    }
    return lying;
}

DocumentOpenResult DocumentService::OpenPackageWhereItLies(const std::string& path, const OpenRequest& request)
{
    PackageAtPath lying = ReadPackageDirectory(path);
    return OpenPresentationPackage(lying, request);
}

// Consumes its argument: the archive is moved into the package, so lying.zip is null afterwards
// and the same PackageAtPath cannot be read twice. This holds even when the read that follows
// fails.
DocumentOpenResult DocumentService::OpenPresentationPackage(PackageAtPath& lying, const OpenRequest& request)
{
    // Starts out as a refusal, so each early return below and a caught exception give the same
    // answer. Outcome, document and reason are changed together at the very end, once nothing more
    // can be refused.
    DocumentOpenResult result;
    result.reason = "not a plain presentation package";
    try {
        const OfficeFileKind format = lying.format;
        if (!lying.zip)
            return result;
        // The table's kind lets PPTX and PPTM through and turns away the word-processing and
        // workbook packages.
        const DocumentFormat* entry = FindFormat(format);
        if (!entry || entry->kind != DocumentKind::Presentation)
            return result;
        if (request.beforeReading)
            request.beforeReading(entry->kind, format);
        Ref<PPTXDocument> package = PPTXDocument::Create();
        if (!package->ReadFromZipFile(lying.zip.releaseNonNull()) || !package->GetPresentation()
            || !package->GetPartFailure().empty())
            return result;
        Ref<ServiceDocument> document = ServiceDocument::Create(entry->kind, format, request.depth, Data::Create());
        if (request.depth == DocumentDepth::Model) {
            // Building the model can read more parts than opening the package did, so the part
            // failure is checked again after it. The fresh model is marked clean because nothing
            // has been edited yet.
            Ref<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXDocument(*package);
            presentation->SetClean(true);
            // A part refused by the limits fails the open, which the whole
            // file's open says.
            if (!package->GetPartFailure().empty())
                return result;
            document->m_pPresentation = std::move(presentation);
        } else {
            // The relationships of masters and slides place the layouts after
            // their masters and the notes after the slides in a save, as when
            // the model has read them.
            PPTXPresentation* presentation = package->GetPresentation();
            // The results of these calls are not used; what counts is that the relationships are
            // read into the package now, since no model will be built to do it.
            for (uint32_t i = 0; i < presentation->GetSlideMasterCount(); ++i)
                presentation->GetSlideMaster(i)->GetRelationships(*package);
            for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i)
                presentation->GetSlide(i)->GetRelationships(*package);
        }
        document->m_pPackage = std::move(package);
        result.document = std::move(document);
        result.outcome = DocumentOutcome::Done;
        result.reason.clear();
    } catch (const EngineException&) {
        // Opened the ordinary way instead, which says why.
    }
    return result;
}

// Three answers: empty when the file should be opened the ordinary way, a filled result with a
// document, or a filled result with the reason why the deck did not open.
std::optional<DocumentOpenResult> DocumentService::OpenPPTWhereItLies(
    const std::string& path, const OpenRequest& request)
{
    // Declared outside the try block because file below is a plain pointer obtained from it;
    // identity has to stay alive until OpenPPTFrom has finished.
    RefPtr<OfficeFileIdentity> identity;
    try {
        identity = OfficeFileIdentifier::IdentifyFileAtPath(path, nullptr, nullptr);
    } catch (const EngineException&) {
        // Opened whole instead, which says why.
        return std::nullopt;
    }
    CompoundFile* file = identity ? identity->GetCompoundFile() : nullptr;
    if (!file || identity->GetKind() != OfficeFileKind::PPT)
        return std::nullopt;
    // The model holds the file; there are no source bytes (the deck's
    // streams stay in the file until read).
    DocumentOpening opening { Data::Create(), request, nullptr, false, {} };
    try {
        // The returned bool is not needed, since the opening's result already holds the outcome.
        OpenPPTFrom(opening, OfficeFileKind::PPT, file);
    } catch (const EngineException& exception) {
        opening.result.document = nullptr;
        opening.Fail(DocumentOutcome::Failed, std::string("not readable: ") + exception.what());
    }
    return std::move(opening.result);
}

bool DocumentService::ReadSlideTextsWhereTheyLie(const std::string& path, std::vector<PresentationSlideText>& out)
{
    PackageAtPath lying = ReadPackageDirectory(path);
    return ReadSlideTextsWhereTheyLie(lying, out);
}

// Uses up lying.zip, as OpenPresentationPackage does. When it returns false, embeddedObjects has
// not been written, and out should not be relied on.
bool DocumentService::ReadSlideTextsWhereTheyLie(
    PackageAtPath& lying, std::vector<PresentationSlideText>& out, size_t* embeddedObjects)
{
    OpenRequest request;
    // Package depth avoids building the presentation model; the texts are taken from the package's
    // parts. The request has no callbacks, as a plain package asks for no password.
    request.depth = DocumentDepth::Package;
    DocumentOpenResult opened = OpenPresentationPackage(lying, request);
    auto* package = opened.document ? DynamicCast<PPTXDocument>(opened.document->GetPackage()) : nullptr;
    if (!package || !PPTXSlideTextReader::ReadSlideTexts(*package, out))
        return false;
    if (embeddedObjects)
        *embeddedObjects = DocumentTextSkips::EmbeddedObjectsInPackage(*package);
    return true;
}

namespace {

// The plain word-processing package where it lies, its body text read into
// out when DOCXBodyTextReader reads it (text then true); null for anything
// else, and for a package whose parts fail.
RefPtr<DOCXDocument> BodyTextPackageWhereItLies(
    DocumentService::PackageAtPath& lying, DocumentBodyText& out, bool& text)
{
    // Set before the first return, so that it has a definite value on every way out.
    text = false;
    try {
        if (!lying.zip || (lying.format != OfficeFileKind::DOCX && lying.format != OfficeFileKind::DOCM))
            return nullptr;
        Ref<DOCXDocument> package = DOCXDocument::Create();
        // The tree the model would read from.
        package->SetPreserveWhitespace(true);
        if (!package->ReadFromZipFile(lying.zip.releaseNonNull()) || !package->GetPartFailure().empty())
            return nullptr;
        // Three results follow. The text was read: the package is returned with text true. It was
        // not, and a part failed: null. It was not, but the parts are sound: the package comes
        // back with text false, so that the caller can build a model from it without reading the
        // file again.
        text = DOCXBodyTextReader::Read(*package, out);
        if (!text && !package->GetPartFailure().empty())
            return nullptr;
        return package;
    } catch (const EngineException&) {
        // Opened the ordinary way instead, which says why.
        return nullptr;
    }
}

} // namespace

bool DocumentService::ReadBodyTextWhereItLies(const std::string& path, DocumentBodyText& out)
{
    PackageAtPath lying = ReadPackageDirectory(path);
    bool text = false;
    // The returned package is not kept, because this overload offers only the text and has no use
    // for a model.
    BodyTextPackageWhereItLies(lying, out, text);
    return text;
}

bool DocumentService::ReadBodyTextWhereItLies(
    const std::string& path, DocumentBodyText& out, const OpenRequest& request, RefPtr<ServiceDocument>& model)
{
    PackageAtPath lying = ReadPackageDirectory(path);
    return ReadBodyTextWhereItLies(lying, out, request, model);
}

// Returns true when the body text is in out. False has two meanings, told apart by model: when it
// is set, the package was readable and the text should be taken from there; when it is null, the
// file has to be opened the ordinary way. The archive in lying is used up if it was a DOCX or DOCM
// package.
bool DocumentService::ReadBodyTextWhereItLies(
    PackageAtPath& lying, DocumentBodyText& out, const OpenRequest& request, RefPtr<ServiceDocument>& model)
{
    model = nullptr;
    const OfficeFileKind format = lying.format;
    bool text = false;
    RefPtr<DOCXDocument> package = BodyTextPackageWhereItLies(lying, out, text);
    if (text || !package)
        return text;
    // The parts and trees read so far are the model's: none is read again.
    // A package with parts starts with a local header, as the whole open
    // takes a package to start, so both opens take the same files.
    OpenRequest modelRequest = request;
    // The depth is forced because a model is what the caller gets here, whatever depth the request
    // named. The caller's request itself is left unchanged.
    modelRequest.depth = DocumentDepth::Model;
    DocumentOpening opening { Data::Create(), modelRequest, nullptr, false, {} };
    try {
        // Make runs the beforeReading callback, so it is called only when a model is about to be
        // built and not when the text alone was enough.
        Ref<ServiceDocument> document = opening.Make(DocumentKind::WordProcessing, format);
        RefPtr<Document1> word = DOCXReaderWriter::DocumentFromReadDOCXPackage(package.releaseNonNull(), nullptr);
        if (!word)
            return false;
        DocumentOpening::SetPackage(*document, DOCXReaderWriter::GetDOCXDocument(word.get()));
        DocumentOpening::SetWordDocument(*document, word);
        model = std::move(document);
    } catch (const EngineException&) {
        // The ordinary open says why.
        model = nullptr;
    }
    // False even when the model was built: out does not hold the text, and the caller has to look
    // at model.
    return false;
}

namespace {

// The package a save in the same format writes as it was read, when it is
// not encrypted again (that needs the whole plain package): null otherwise.
OpenXMLDocument* PackageSavedAsRead(ServiceDocument& document, const DocumentWriteOptions& options)
{
    OpenXMLDocument* package = document.GetPackage();
    // A package that came out of a compound file was encrypted, so it is left to Write, which
    // works on the complete bytes.
    if (!package || package->GetCompoundFile())
        return nullptr;
    // These conditions have to match the cases in which SameFormatBytes calls SavePackage. If they
    // differed, saving to a stream and saving to bytes could treat the same document's edits
    // differently.
    switch (document.GetKind()) {
    case DocumentKind::WordProcessing:
        return document.GetWordDocument() ? nullptr : package;
    case DocumentKind::Presentation:
        return document.GetDepth() == DocumentDepth::Package || options.asRead ? package : nullptr;
    case DocumentKind::Workbook:
    case DocumentKind::PlainText:
        return nullptr;
    }
    return nullptr;
}

// A save step's result: done when it answers yes, else its own reason, an
// exception's text or a plain one.
template <typename Step> DocumentSaveResult ResultOfSaveStep(Step&& step)
{
    DocumentSaveResult result;
    try {
        if (step(result.reason))
            result.outcome = DocumentOutcome::Done;
    } catch (const EngineException& exception) {
        result.reason = exception.what();
    }
    if (result.outcome != DocumentOutcome::Done && result.reason.empty())
        result.reason = "the document could not be saved";
    return result;
}

} // namespace

// There are three ways out: a PPT deck is written straight to the stream, an unencrypted package
// saved as read is too, and anything else is first built in memory by Write and then copied. The
// first two do not need the whole file in memory.
DocumentSaveResult DocumentService::WriteToStream(ServiceDocument& document, DocumentWriteFormat format,
    const DocumentWriteOptions& options, BaseBinaryOutputStream& stream)
{
    // A PPT deck goes to stream as its compound file is laid out.
    if (format == DocumentWriteFormat::Same && document.GetKind() == DocumentKind::Presentation
        && document.GetFormat() == OfficeFileKind::PPT) {
        return ResultOfSaveStep([&](std::string& reason) {
            return SavePPT(document, options, reason,
                [&](PresentationDocument& deck, const OfficeUIInfo* saveInfo, const PresentationDocument* like) {
                    return PPTReaderWriter::PresentationToPPTStream(deck, stream, reason, saveInfo, like);
                });
        });
    }
    OpenXMLDocument* package = format == DocumentWriteFormat::Same ? PackageSavedAsRead(document, options) : nullptr;
    if (!package) {
        DocumentSaveResult whole = Write(document, format, options);
        if (whole.bytes
            && !MobileHelper::WriteData(
                &stream, whole.bytes->Bytes(), 0, static_cast<uint32_t>(whole.bytes->Length()))) {
            whole.outcome = DocumentOutcome::Failed;
            whole.reason = "the document could not be written";
        }
        // The content has gone to the stream, so the result carries only the outcome and the
        // reason. This also drops the bytes when the copy failed.
        whole.bytes = nullptr;
        return whole;
    }
    return ResultOfSaveStep([&](std::string&) { return package->SaveToStream(stream); });
}

// Builds a package from the model without using an existing one. The optional leftOut is added to
// and not replaced, so a caller that wants just this save's notes passes an empty string.
DocumentSaveResult DocumentService::WriteFreshDOCX(Document1& document, std::string* leftOut)
{
    DocumentSaveResult result;
    try {
        DOCXReaderWriter::DOCXWalkReport report;
        result.bytes = DOCXReaderWriter::DocumentToFreshDOCXData(&document, &report);
        // Notes are written only if the save produced bytes and the walk left something out. Two
        // pictures and one line give "2 inline picture(s), 1 horizontal line(s)"; a count of zero
        // adds nothing.
        if (result.bytes && leftOut && !report.Complete()) {
            std::string& left = *leftOut;
            auto add = [&](uint32_t count, const char* what) {
                if (count)
                    left += (left.empty() ? "" : ", ") + std::to_string(count) + " " + what;
            };
            add(report.pictures, "inline picture(s)");
            add(report.floatingItems, "floating item(s)");
            add(report.lines, "horizontal line(s)");
            add(report.nestingCut, "table(s) or field(s) nested too deep, written flat");
        }
    } catch (const EngineException&) {
        // The exception's text is not kept, and the caller gets the fixed reason below.
        result.bytes = nullptr;
    }
    if (result.bytes)
        result.outcome = DocumentOutcome::Done;
    else
        result.reason = "the package could not be written";
    return result;
}

// Replaces any earlier format, and null unregisters it. Documents opened as plain text need a
// registered format to be saved too, so it should stay in place while they are in use.
void DocumentService::RegisterPlainTextFormat(const PlainTextFormat* format) noexcept
{
    s_plainTextFormat.store(format);
}

const PlainTextFormat* DocumentService::GetPlainTextFormat() noexcept
{
    return s_plainTextFormat.load();
}

// No error code maps to Done, although callers come here after a reader returned nothing. They
// have to turn Done into Failed themselves, as FailWith and OpenDOC do. The PPT reader's own codes
// do not belong here; OpenPPTFrom maps those.
DocumentOutcome DocumentService::OutcomeOfError(const ErrorOb& error) noexcept
{
    switch (error.GetErrorCode()) {
    case ErrorOb::kErrorNone:
        return DocumentOutcome::Done;
    case ErrorOb::kErrorPasswordNeeded:
        return DocumentOutcome::PasswordRequired;
    case ErrorOb::kErrorWrongPassword:
        return DocumentOutcome::WrongPassword;
    case ErrorOb::kErrorEncryptionUnreadable:
    case ErrorOb::kErrorEncryptionUnsupported:
        return DocumentOutcome::UnreadableEncryption;
    default:
        return DocumentOutcome::Failed;
    }
}

// Damage and unsupported encryption share one outcome, and ReasonOfCheck keeps them apart in
// words. There is no default label, so a compiler that checks enum switches can point out a value
// added later; the return after the switch catches values outside the enum.
DocumentOutcome DocumentService::OutcomeOfCheck(OffCryptoCheck check) noexcept
{
    switch (check) {
    case OffCryptoCheck::PasswordCorrect:
        return DocumentOutcome::Done;
    case OffCryptoCheck::PasswordNeeded:
        return DocumentOutcome::PasswordRequired;
    case OffCryptoCheck::WrongPassword:
        return DocumentOutcome::WrongPassword;
    case OffCryptoCheck::UnsupportedEncryption:
    case OffCryptoCheck::UnreadableEncryption:
    case OffCryptoCheck::DamagedPackage:
        return DocumentOutcome::UnreadableEncryption;
    }
    return DocumentOutcome::Failed;
}

// The strings are literals, so callers need not copy or free them. Callers pair this with
// OutcomeOfCheck on the same value, and the two switches should be extended together.
const char* DocumentService::ReasonOfCheck(OffCryptoCheck check) noexcept
{
    switch (check) {
    case OffCryptoCheck::PasswordCorrect:
        return "password correct";
    case OffCryptoCheck::PasswordNeeded:
        return "password required";
    case OffCryptoCheck::WrongPassword:
        return "wrong password";
    case OffCryptoCheck::UnsupportedEncryption:
        return "unsupported encryption";
    case OffCryptoCheck::UnreadableEncryption:
        return "unreadable encryption information";
    case OffCryptoCheck::DamagedPackage:
        return "the package is damaged or has been altered";
    }
    return "unexpected check result";
}

bool DocumentService::KindOfFormat(OfficeFileKind format, DocumentKind* kind) noexcept
{
    const DocumentFormat* entry = FindFormat(format);
    if (entry && kind)
        *kind = entry->kind;
    return entry != nullptr;
}

// Write puts "a " in front of these words, as in "a workbook is not written as DOCX", so a new one
// should begin with a consonant sound.
const char* DocumentService::DescribeKind(DocumentKind kind) noexcept
{
    switch (kind) {
    case DocumentKind::WordProcessing:
        return "word-processing document";
    case DocumentKind::Workbook:
        return "workbook";
    case DocumentKind::Presentation:
        return "presentation";
    case DocumentKind::PlainText:
        return "plain-text document";
    }
    return "document";
}

} // namespace kelmo

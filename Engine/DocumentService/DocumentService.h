#pragma once

// The one way into a document for the front ends (the command line, later
// the app): a file's bytes are identified by their content
// (OfficeFileIdentifier, never by a name), a protected file's password is
// asked of the caller only when it is needed, and the format's
// reader/writer reads it into its model. The handle knows its kind and
// saves back the same way (the same format keeping what no edit touched, a
// protected source encrypted again) or through another format's writer.
// A format plugs in with one row of the table in DocumentService.cpp.

#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Document/DocumentBodyText.h"
#include "Engine/Presentation/PresentationSlideText.h"
#include "Engine/DocumentService/PlainTextFormat.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"
#include "Engine/Spreadsheet/CSV/CSVReader.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelmo {

class BaseBinaryOutputStream;
class Document1;
class KelmoChartBase;
class ErrorOb;
class OfficeUIInfo;
class PaperInfo;
class OpenXMLDocument;
class PresentationDocument;
class Workbook;
class Worksheet;

// What the front end gets to work on. Text is read as a workbook (one
// sheet of comma-separated values), or as plain text when its name says so
// and a plain-text format is registered.
enum class DocumentKind : uint8_t {
    WordProcessing,
    Workbook,
    Presentation,
    PlainText,
};

// How an open or a save ended; the command line turns these into its exit
// statuses (1, 3, 4, 5, 6).
enum class DocumentOutcome : uint8_t {
    Done,
    Failed,
    PasswordRequired,
    UnreadableEncryption, // also an encryption this system does not read
    WrongPassword,
    NotEncrypted,
};

// How far a file is read: its package alone (the parts as stored, for
// views of the package and saves that change nothing), or its model too.
enum class DocumentDepth : uint8_t {
    Package,
    Model,
};

class ServiceDocument final : public Object {
public:
    DocumentKind GetKind() const noexcept { return m_kind; }
    // The format read: DOCX, XLSM, CSV, Text...; for a protected package,
    // the format of the package inside.
    OfficeFileKind GetFormat() const noexcept { return m_format; }
    DocumentDepth GetDepth() const noexcept { return m_depth; }
    // Whether it was read from an encrypted package (its saves encrypt).
    bool IsProtected() const noexcept { return m_protected; }
    // The password it opened with (borrowed); null for a plain file.
    String* GetPassword() const noexcept;
    // The settings the format's save takes (the password among them).
    OfficeUIInfo& GetUIInfo() const noexcept { return *m_pUIInfo; }

    // The model of its kind (borrowed); null for another kind, or at
    // package depth (a presentation is always read whole).
    Document1* GetWordDocument() const noexcept { return m_pWordDocument.get(); }
    Workbook* GetWorkbook() const noexcept { return m_pWorkbook.get(); }
    PresentationDocument* GetPresentation() const noexcept { return m_pPresentation.get(); }
    // The package (borrowed); null for plain text.
    OpenXMLDocument* GetPackage() const noexcept { return m_pPackage.get(); }
    // The bytes read (encrypted ones for a protected file).
    Data& GetSourceData() const noexcept { return *m_pSource; }
    // For plain text: how the sheet's limits cut it.
    const CSVReader::Result& GetTextResult() const noexcept { return m_textResult; }
    // The plain-text model (borrowed; the registered PlainTextFormat's
    // object); null for another kind.
    Object* GetPlainText() const noexcept { return m_pPlainText.get(); }
    // One line about what reading cut short (plain text past its caps), or
    // empty.
    const std::string& GetReadingNote() const noexcept { return m_readingNote; }

private:
    friend class DocumentService;
    friend struct DocumentOpening;
    ServiceDocument(DocumentKind kind, OfficeFileKind format, DocumentDepth depth, Ref<Data> source);
    static Ref<ServiceDocument> Create(DocumentKind kind, OfficeFileKind format, DocumentDepth depth, Ref<Data> source)
    {
        return adoptRef(new ServiceDocument(kind, format, depth, std::move(source)));
    }

    DocumentKind m_kind;
    OfficeFileKind m_format;
    DocumentDepth m_depth;
    bool m_protected = false;
    Ref<Data> m_pSource;
    Ref<OfficeUIInfo> m_pUIInfo;
    RefPtr<Document1> m_pWordDocument;
    RefPtr<Workbook> m_pWorkbook;
    RefPtr<PresentationDocument> m_pPresentation;
    RefPtr<OpenXMLDocument> m_pPackage;
    RefPtr<Object> m_pPlainText;
    CSVReader::Result m_textResult;
    std::string m_readingNote;
};

// What an open or a save answers: the document (or bytes) when it
// succeeded, else the outcome and a one-line reason ("password required",
// "the main part is not a document with a body").
struct DocumentOpenResult {
    RefPtr<ServiceDocument> document;
    DocumentOutcome outcome = DocumentOutcome::Failed;
    std::string reason;
};
struct DocumentSaveResult {
    RefPtr<Data> bytes;
    DocumentOutcome outcome = DocumentOutcome::Failed;
    std::string reason;
};

// What an output file's name asks to be written, by the extension of its
// last path component in any case ("Report.DOCX", "page.Png"); None for no
// extension or one no writer takes.
enum class OutputNameKind : uint8_t { None, DOCX, DOCM, DOC, XLSX, XLSM, XLS, CSV, Text, PDF, PNG };
OutputNameKind OutputNameKindOf(std::string_view name) noexcept;

// The formats a document can be written in besides its own.
enum class DocumentWriteFormat : uint8_t {
    Same, // its own format, keeping what no edit touched
    CSV, // a workbook's first sheet, displayed values
    FreshDOCX, // a word-processing model in a package built afresh
    XLSX, // a workbook in an XLSX package (plain text read into a new one)
    Text, // plain text: 8-bit or UTF-16LE by its characters, line ends kept
    FreshText, // plain text as Text chooses, CR LF between paragraphs only
    XLS, // a workbook's records: an XLS one as edited, CSV read into a new one
};

struct DocumentWriteOptions {
    // XLSX: every formula's stored result written afresh.
    bool recalculate = false;
    // Same: nothing was edited, so a presentation's package is written as
    // it was read rather than through its model.
    bool asRead = false;
    // FreshDOCX and XLS: what the new file could not hold (counts, comma
    // separated), or empty.
    std::string* leftOut = nullptr;
    // Same, for a PPT deck: how the save is protected. AsRead keeps the
    // password the deck opened with (a protected deck is encrypted again
    // under a new session), Removed writes it plain, Like puts it under
    // protectLike's password and key size (a protected PPT deck opened
    // with its password). Other formats take AsRead only.
    enum class Protection : uint8_t { AsRead, Removed, Like };
    Protection protection = Protection::AsRead;
    const ServiceDocument* protectLike = nullptr;
};

class DocumentService final {
public:
    DocumentService() = delete;

    // Answers the password for a protected file (null when none is given);
    // called at most once per open, and only when the file needs one.
    using PasswordProvider = std::function<RefPtr<String>()>;

    struct OpenRequest {
        PasswordProvider password;
        DocumentDepth depth = DocumentDepth::Model;
        // Called once the format is known, before its reader runs (for
        // settings the reader reads, such as the user's date order).
        std::function<void(DocumentKind, OfficeFileKind)> beforeReading;
        // The file's name, consulted only between the two readings of text:
        // bytes that are neither a package nor a compound file, named
        // *.txt, read as plain text (empty ones too) when a plain-text
        // format is registered.
        std::string name;
        // The caller only reads the model: a workbook package's cells are
        // made as they are read (XLSXReaderWriter::WorkbookFromXLSXDocument).
        bool readOnly = false;
        // The caller only writes a workbook's sheets as CSV: an XLS
        // workbook's cells stay in its file and are streamed from it
        // (LowLevelWorksheet::StreamStoredCells); such a workbook is never
        // saved.
        bool cellsInFile = false;
    };

    // The plain-text model's format (borrowed, kept for the process); null
    // takes it away.
    static void RegisterPlainTextFormat(const PlainTextFormat* format) noexcept;
    static const PlainTextFormat* GetPlainTextFormat() noexcept;

    // Opens the bytes as what they are. Empty bytes, a package or compound
    // file of no readable kind, and bytes that are not text are refused
    // (Failed); a protected file's encryption is checked before the
    // password is asked for.
    static DocumentOpenResult OpenData(Ref<Data> bytes, const OpenRequest& request);

    // A regular file's package directory, read once so that the text
    // readers below, tried in turn, do not each read it again: zip is null
    // for a path that is not a regular file or not a ZIP archive. A reader
    // that reads the package takes the archive (zip then null).
    struct PackageAtPath {
        RefPtr<ZipFile> zip;
        OfficeFileKind format = OfficeFileKind::Unknown;
    };
    static PackageAtPath ReadPackageDirectory(const std::string& path);
    // A plain (not encrypted) presentation package opened where it lies,
    // the regular file at path: its entries' bytes stay in the file, read
    // when a part is asked for, and a save copies them piece by piece. At
    // model depth the model is read as OpenData reads it. Failed for
    // anything else, and for a package its parts refuse: the caller then
    // opens the file whole, which says why.
    static DocumentOpenResult OpenPackageWhereItLies(const std::string& path, const OpenRequest& request);
    // The file at path, its readers tried in one order for every front
    // end: at model depth a package where it lies, then a PPT deck where it
    // lies (only the streams it reads loaded), then the whole file's bytes
    // as OpenData reads them. A file that cannot be read is Failed with
    // readFailure (when given) saying why.
    static DocumentOpenResult OpenFile(
        const std::string& path, const OpenRequest& request, FileManager::ReadStatus* readFailure = nullptr);
    // The same, from a package directory already read (taking its archive
    // when it is a presentation's).
    static DocumentOpenResult OpenPresentationPackage(PackageAtPath& lying, const OpenRequest& request);
    // A PPT deck (plain or protected) opened where it lies, the regular
    // file at path: its compound file's tables read, and of its streams
    // only those the records and the model read (the others when a save
    // copies them), so the file is never held whole. None for anything
    // else (the caller then opens it whole); OpenData's outcomes for a deck
    // that does not open.
    static std::optional<DocumentOpenResult> OpenPPTWhereItLies(const std::string& path, const OpenRequest& request);
    // The slide and notes text of a plain presentation package where it
    // lies (a regular file), read from its parts without the model; false
    // for anything else, and for a deck that holds what only the model places: the
    // caller then opens the file and reads the model.
    static bool ReadSlideTextsWhereTheyLie(const std::string& path, std::vector<PresentationSlideText>& out);
    // With embeddedObjects, the package's embedded objects are counted
    // there (DocumentTextSkips::EmbeddedObjectsInPackage).
    static bool ReadSlideTextsWhereTheyLie(
        PackageAtPath& lying, std::vector<PresentationSlideText>& out, size_t* embeddedObjects = nullptr);
    // The body text of a plain word-processing package where it lies (a
    // regular file), read from its main part without the model; false for
    // anything else, and for a body that holds what only the model places
    // (DOCXBodyTextReader): the caller then opens the file and reads the
    // model.
    static bool ReadBodyTextWhereItLies(const std::string& path, DocumentBodyText& out);
    // The same; and for a body left to the model, the document read at
    // model depth from the package already read (as OpenData reads it), so
    // the file is not read again. model stays null for anything else, and
    // for a package whose model does not open: the caller then opens the
    // file whole, which says why.
    static bool ReadBodyTextWhereItLies(
        const std::string& path, DocumentBodyText& out, const OpenRequest& request, RefPtr<ServiceDocument>& model);
    static bool ReadBodyTextWhereItLies(
        PackageAtPath& lying, DocumentBodyText& out, const OpenRequest& request, RefPtr<ServiceDocument>& model);

    // A new document in a format with a writer: DOCX (one empty paragraph,
    // A4 or with letter Letter), XLSX (one empty sheet "Sheet1"), PPTX (one
    // master, the standard layouts and a title slide), CSV (one empty
    // sheet) or Text (plain text of one empty paragraph, when a plain-text
    // format is registered); null for another format.
    static RefPtr<ServiceDocument> NewDocument(OfficeFileKind format, bool letter = false);
    // A new DOCX document of one empty paragraph on the paper (A4 when null).
    static Ref<ServiceDocument> NewWordDocumentOnPaper(const PaperInfo* paper);

    // Readies a document for edits: a presentation gets its edit-protocol
    // object, which hands the drawing edits of objects read from slide XML
    // to the package.
    static void BeginEditing(ServiceDocument& document);
    // For a document that is only drawn from now on (never edited or
    // saved): a presentation read from a package lets go of its parts' XML
    // trees, parsed again if asked for; other documents keep what they hold.
    static void KeepForDrawingOnly(ServiceDocument& document);

    // Readies a word-processing model for drawing edits, which its model
    // mirrors into its package: one without a package (a new document's)
    // gets the one its save would make, and keeps it. False when it has no
    // package with a body to write into.
    static bool ReadyForDrawingEdits(Document1& document);

    // The most a document file may hold: the engine's streams count in 32
    // bits.
    static constexpr uint64_t kMaxFileBytes = UINT32_MAX;
    // The whole regular file at the path, as a front end opens a document;
    // null (status says why) when it cannot be read or is larger.
    static RefPtr<Data> ReadFile(const std::string& path, FileManager::ReadStatus* status = nullptr);

    // A worksheet's displayed values as CSV; null when writing failed. With
    // asRead (a text saved as text again) the fields as read where nothing
    // changed them.
    static RefPtr<Data> WorksheetCSVBytes(Worksheet& sheet, bool asRead = false);

    // What the file at the path is, by its content alone (its name is not
    // consulted): for views of its container. Null when it cannot be read;
    // status says why.
    static RefPtr<OfficeFileIdentity> IdentifyFile(const std::string& path, FileManager::ReadStatus* status);

    // The bytes of the document in the format; Failed with the reason when
    // the format has no writer for its kind or the writer fails.
    static DocumentSaveResult Write(
        ServiceDocument& document, DocumentWriteFormat format, const DocumentWriteOptions& options = {});

    // The same written to stream: a package saved as it was read (not
    // encrypted again) piece by piece, its untouched entries from the bytes
    // they were read with, never held whole; anything else as Write's bytes.
    // Done with no bytes when all was written; a failure may follow bytes
    // already written.
    static DocumentSaveResult WriteToStream(ServiceDocument& document, DocumentWriteFormat format,
        const DocumentWriteOptions& options, BaseBinaryOutputStream& stream);

    // A word-processing model in a package built afresh (a new document's
    // save too); leftOut as in DocumentWriteOptions.
    static DocumentSaveResult WriteFreshDOCX(Document1& document, std::string* leftOut);

    // ---- Charts built in code (DocumentServiceCharts.cpp) ----
    // The workbook of a new chart's data as XLSX bytes: one sheet "Sheet1"
    // with the categories in A2 down, the series names in row 1 from B and
    // each series' values below its name (a blank where a value is not a
    // number); texts stay texts. Null when it cannot be written.
    static RefPtr<Data> ChartWorkbookBytes(const KelmoChartBase& chart);

    // The one reading of the engine's error codes.
    static DocumentOutcome OutcomeOfError(const ErrorOb& error) noexcept;
    // The one reading of a password check that did not pass, and its
    // one-line reason.
    static DocumentOutcome OutcomeOfCheck(OffCryptoCheck check) noexcept;
    static const char* ReasonOfCheck(OffCryptoCheck check) noexcept;

    // What the identity is as a document: its kind when a reader is built
    // for it; false (with the reason) otherwise.
    static bool KindOfFormat(OfficeFileKind format, DocumentKind* kind) noexcept;
    // A short name of the kind ("word-processing document", "workbook",
    // "presentation", "plain-text document").
    static const char* DescribeKind(DocumentKind kind) noexcept;
};

} // namespace kelmo

/*
 * Forwards the app's calls to the engine and settles at this boundary what the engine leaves to
 * its caller. Reads go from a path to bytes to the format's reader, and writes go from a model to
 * bytes; small helpers at the top see to it that a null result comes with something on the error
 * object. Worksheet edits are plain structs whose type picks the overload, and nearly all run
 * through one check-then-edit helper. Signed 64-bit indexes are range-checked before they are
 * narrowed for the engine. Nothing here keeps state between calls, so what changes is the engine
 * object passed in.
 */
#include "App/Classes/Adaptors/QuvAdaptors.h"

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "Engine/Document/Tree/HeaderFooter1.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/DOCX/DOCXHelper.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeDocument.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/CSV/SpreadsheetCSV.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Platform/Foundation/FileManager.h"

#include <cmath>
#include <cstring>

namespace kelmo::QuvAdaptors {

namespace {

// The whole file, as every front end reads one; on failure the read-error
// code, so a caller that branches on the code sees why.
RefPtr<Data> ReadFileOrFlag(const std::string& path, ErrorOb* error)
{
    // Sets its code whatever the error object held before, because no reader has run yet that
    // could have left a more exact one. The callers return null straight after, so this code is
    // the final answer.
    RefPtr<Data> bytes = DocumentService::ReadFile(path);
    if (!bytes && error)
        error->SetErrorCode(ErrorOb::kErrorEncryptionUnreadable);
    return bytes;
}

// A reader that failed without a code still answers one: a caller branches
// on it.
template <typename Document> RefPtr<Document> WithCode(RefPtr<Document> document, ErrorOb* error)
{
    // Only an empty code is filled in. A code the reader did set, such as password required, has
    // to survive, since the caller uses it to choose between asking for a password and giving up.
    if (!document && error && error->GetErrorCode() == ErrorOb::kErrorNone)
        error->SetErrorCode(ErrorOb::kErrorEncryptionUnreadable);
    return document;
}

// A writer that failed without a code says so too.
RefPtr<Data> WrittenWithCode(RefPtr<Data> bytes, ErrorOb* error)
{
    // Writers get a message here rather than a read code, as a failed save must not look like an
    // unreadable file. Bytes that did arrive pass through untouched, whatever the error object
    // holds.
    if (!bytes && error && error->GetErrorCode() == ErrorOb::kErrorNone)
        error->SetError(String::Create(u"the document could not be written"));
    return bytes;
}

// Gives a null document the same code as a file that cannot be read. The error object is optional
// here, as in the other helpers.
void Unreadable(ErrorOb* error)
{
    if (error)
        error->SetErrorCode(ErrorOb::kErrorEncryptionUnreadable);
}

// The YES phase: the verdict first, the edit only when it is allowed.
template <typename Edit> int32_t TwoPhase(bool perform, int32_t verdict, Edit&& edit)
{
    // The verdict is an argument, so the caller has worked it out before any edit can run. On a
    // protected sheet the verdict 4 comes back in both phases and the edit is never called; with
    // verdict 0 the edit runs only when perform is true. A result the edit itself returns is
    // dropped.
    if (!perform || verdict != 0)
        return verdict;
    edit();
    return 0;
}

// Replaces the low byte and keeps the upper three. For 0x336699FF at opacity 0.5, 255 * 0.5 =
// 127.5 is cut to 127, which gives 0x3366997F.
uint32_t WithOpacity(uint32_t color, double opacity)
{
    // The test is written as !(scaled > 0) because a comparison with NaN is false, which sends NaN
    // to 0 together with the negatives. Converting a NaN or an out-of-range float to an unsigned
    // integer would be undefined.
    const float scaled = 255.0f * float(opacity);
    // Outside 0 to 1 (or NaN) the byte is held to its range.
    const uint32_t alpha = !(scaled > 0) ? 0 : scaled >= 255 ? 255 : uint32_t(scaled);
    return (color & 0xFFFFFF00u) | alpha;
}

// Must come before each cast to uint32_t. Without it 4294967296 would wrap to 0 and -1 to
// 4294967295, so a bad index could act on a real sheet or slide.
bool FitsIndex(int64_t index)
{
    return index >= 0 && index <= int64_t(UINT32_MAX);
}

} // namespace

// ---- Entry points -------------------------------------------------------------

RefPtr<Document1> DOCXReaderWriter::documentFromData(const Data* data, ErrorOb* error, OfficeUIInfo* info)
{
    // The leading ::kelmo is needed: inside QuvAdaptors the bare name DOCXReaderWriter finds this
    // adaptor's own namespace, not the engine's reader. The same holds for the other formats
    // below.
    return WithCode(::kelmo::DOCXReaderWriter::DocumentFromDOCXData(data, error, info), error);
}

RefPtr<Document1> DOCXReaderWriter::documentFromFile(const std::string& path, ErrorOb* error, OfficeUIInfo* info)
{
    // When the read fails the parser is not started. The bytes stay alive in this local until the
    // reader has returned, so passing a bare pointer is enough.
    RefPtr<Data> bytes = ReadFileOrFlag(path, error);
    return bytes ? documentFromData(bytes.get(), error, info) : nullptr;
}

RefPtr<Data> DOCXReaderWriter::dataFromDocument(Document1* document, ErrorOb* error, OfficeUIInfo* info)
{
    return WrittenWithCode(::kelmo::DOCXReaderWriter::DocumentToDOCXData(document, error, info), error);
}

RefPtr<Data> DOCXReaderWriter::encryptedDataFromDocument(Document1* document, ErrorOb* error, OfficeUIInfo* info)
{
    // Same failure handling as the plain save; only the engine's writer differs, so the caller
    // decides between the two by which function it calls.
    return WrittenWithCode(::kelmo::DOCXReaderWriter::DocumentToEncryptedDOCXData(document, error, info), error);
}

Ref<Document1> DOCXReaderWriter::document(const PaperInfo* paperInfo)
{
    // Returns a Ref and takes no error object, so callers have no failure branch to write for a
    // new document.
    return ::kelmo::DOCXReaderWriter::NewDocumentForDOCX(paperInfo);
}

RefPtr<::kelmo::Workbook> XLSXReaderWriter::documentFromData(const Data* data, ErrorOb* error, OfficeUIInfo* info)
{
    return WithCode(::kelmo::XLSXReaderWriter::WorkbookFromXLSXData(data, error, info), error);
}

RefPtr<::kelmo::Workbook> XLSXReaderWriter::documentFromFile(
    const std::string& path, ErrorOb* error, OfficeUIInfo* info)
{
    RefPtr<Data> bytes = ReadFileOrFlag(path, error);
    return bytes ? documentFromData(bytes.get(), error, info) : nullptr;
}

RefPtr<Data> XLSXReaderWriter::dataFromDocument(::kelmo::Workbook* document, ErrorOb* error, OfficeUIInfo* info)
{
    // The engine's writer takes the workbook by reference, so a null pointer has to be answered
    // before it is dereferenced. Passing a null result through the helper still leaves a message
    // for the caller.
    if (!document)
        return WrittenWithCode(nullptr, error);
    return WrittenWithCode(::kelmo::XLSXReaderWriter::WorkbookToXLSXData(*document, info, false, error), error);
}

Ref<::kelmo::Workbook> XLSXReaderWriter::documentWithName(const String* sheetName)
{
    return ::kelmo::XLSXReaderWriter::NewWorkbookForXLSX(sheetName);
}

RefPtr<PresentationDocument> PPTXReaderWriter::documentFromData(
    const Data* data, ErrorOb* error, ::kelmo::PresentationUIInfo* info)
{
    return WithCode(::kelmo::PPTXReaderWriter::PresentationFromPPTXData(data, error, info), error);
}

RefPtr<PresentationDocument> PPTXReaderWriter::documentFromFile(
    const std::string& path, ErrorOb* error, ::kelmo::PresentationUIInfo* info)
{
    // Same path as the other formats, but the options are the presentation type, so an
    // OfficeUIInfo made for a document or a workbook does not fit here.
    RefPtr<Data> bytes = ReadFileOrFlag(path, error);
    return bytes ? documentFromData(bytes.get(), error, info) : nullptr;
}

RefPtr<Data> PPTXReaderWriter::dataFromDocument(
    PresentationDocument* document, ErrorOb* error, ::kelmo::PresentationUIInfo* info)
{
    return WrittenWithCode(::kelmo::PPTXReaderWriter::PresentationToPPTXData(document, error, info), error);
}

Ref<PresentationDocument> PPTXReaderWriter::document()
{
    return ::kelmo::PPTXReaderWriter::NewPresentationForPPTX();
}

RefPtr<Document1> DOCReaderWriter::documentFromData(const Data* data, ErrorOb* error, OfficeUIInfo* info)
{
    return WithCode(::kelmo::DOCReaderWriter::DocumentFromDOCData(data, error, info), error);
}

RefPtr<Document1> DOCReaderWriter::documentFromFile(const std::string& path, ErrorOb* error, OfficeUIInfo* info)
{
    RefPtr<Data> bytes = ReadFileOrFlag(path, error);
    return bytes ? documentFromData(bytes.get(), error, info) : nullptr;
}

// A document read from DOC is saved from its records; any other (a new one,
// one read from another format) gets a record level built from its model.
RefPtr<Data> DOCReaderWriter::dataFromDocument(Document1* document, ErrorOb* error, OfficeUIInfo* info)
{
    // A null document answers the read-error code here, while the XLSX and XLS saves answer a null
    // workbook with the general write message.
    if (!document) {
        Unreadable(error);
        return nullptr;
    }
    // The engine reports its reason as a UTF-8 std::string beside the error object, so it has to
    // be turned into a String before the caller can show it.
    std::string reason;
    RefPtr<Data> bytes = ::kelmo::DOCReaderWriter::DocumentToDOCData(document, error, info, &reason);
    // The reason is passed on only when no bytes came back. Text left there by a write that
    // succeeded must not turn up as an error.
    if (!bytes && error && !reason.empty())
        error->SetError(String::CreateFromUTF8Lossy(reason));
    return WrittenWithCode(bytes, error);
}

RefPtr<::kelmo::Workbook> XLSReaderWriter::documentFromData(const Data* data, ErrorOb* error, OfficeUIInfo* info)
{
    return WithCode(::kelmo::XLSReaderWriter::WorkbookFromXLSData(data, error, info), error);
}

RefPtr<::kelmo::Workbook> XLSReaderWriter::documentFromFile(const std::string& path, ErrorOb* error, OfficeUIInfo* info)
{
    RefPtr<Data> bytes = ReadFileOrFlag(path, error);
    return bytes ? documentFromData(bytes.get(), error, info) : nullptr;
}

RefPtr<Data> XLSReaderWriter::dataFromDocument(::kelmo::Workbook* document, ErrorOb* error, OfficeUIInfo* info)
{
    // As in the XLSX save, the null check protects the dereference in the call below.
    if (!document)
        return WrittenWithCode(nullptr, error);
    return WrittenWithCode(::kelmo::XLSReaderWriter::WorkbookToXLSData(*document, info, error), error);
}

RefPtr<PresentationDocument> PPTReaderWriter::documentFromData(
    const Data* data, ErrorOb* error, ::kelmo::PresentationUIInfo* info)
{
    return WithCode(::kelmo::PPTReaderWriter::PresentationFromPPTData(data, error, info), error);
}

RefPtr<PresentationDocument> PPTReaderWriter::documentFromFile(
    const std::string& path, ErrorOb* error, ::kelmo::PresentationUIInfo* info)
{
    RefPtr<Data> bytes = ReadFileOrFlag(path, error);
    return bytes ? documentFromData(bytes.get(), error, info) : nullptr;
}

// A presentation read from PPT is saved from its records; any other has no
// PPT form yet.
RefPtr<Data> PPTReaderWriter::dataFromDocument(
    PresentationDocument* document, ErrorOb* error, ::kelmo::PresentationUIInfo*)
{
    // With a null document the engine is not called and the reason stays empty, so the caller gets
    // the general write message. The options parameter has no name because nothing here reads it.
    std::string reason;
    RefPtr<Data> bytes = document ? ::kelmo::PPTReaderWriter::PresentationToPPTData(*document, reason) : nullptr;
    if (!bytes && error && !reason.empty())
        error->SetError(String::CreateFromUTF8Lossy(reason));
    return WrittenWithCode(bytes, error);
}

RefPtr<::kelmo::Workbook> SpreadsheetCSV::documentFromFile(const std::string& path, std::string*)
{
    // Reads through DocumentService directly, as there is no ErrorOb here to take a code. Null is
    // the only sign of failure the caller gets.
    RefPtr<Data> bytes = DocumentService::ReadFile(path);
    if (!bytes)
        return nullptr;
    return ::kelmo::SpreadsheetCSV::ReadWorkbookFromCSVData(bytes->Span());
}

bool Workbook::saveDocumentToCSVFile(
    ::kelmo::Worksheet* worksheet, const std::string& fileName, std::string* errorString)
{
    if (!worksheet) {
        if (errorString)
            *errorString = "no worksheet";
        return false;
    }
    // The CSV is built in memory before the target file is touched, so a worksheet that cannot be
    // converted leaves an existing file as it was.
    RefPtr<Data> bytes = DocumentService::WorksheetCSVBytes(*worksheet);
    if (!bytes) {
        if (errorString)
            *errorString = "the worksheet could not be written as CSV";
        return false;
    }
    // Receives the system error number of the failed write, which strerror turns into the text
    // after the file name.
    int failure = 0;
    if (!FileManager::WriteAtomically(fileName, bytes->Span(), AtomicFileWriter::Content::Plain, &failure)) {
        if (errorString)
            *errorString = std::string("cannot write ") + fileName + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

// ---- Option objects ---------------------------------------------------------------

Ref<::kelmo::DocumentUIInfo> DocumentUIInfo::info()
{
    return ::kelmo::DocumentUIInfo::Create();
}

Ref<::kelmo::DocumentUIInfo> DocumentUIInfo::infoWithPassword(const String* password)
{
    // Starts from fresh options, so an object from one call never carries a password or a flag
    // over to another. A null password skips the setter and leaves the fresh state.
    Ref<::kelmo::DocumentUIInfo> info = ::kelmo::DocumentUIInfo::Create();
    if (password)
        info->SetPassword(password->Copy());
    return info;
}

Ref<::kelmo::DocumentUIInfo> DocumentUIInfo::infoWithPassword(const String* password, bool cleanOnSave)
{
    // Builds on the one-argument form so that the password is handled in one place; only the flag
    // is added here.
    Ref<::kelmo::DocumentUIInfo> info = infoWithPassword(password);
    info->m_bSetCleanOnSave = cleanOnSave;
    return info;
}

Ref<::kelmo::WorkbookUIInfo> WorkbookUIInfo::infoWithPassword(const String* password)
{
    Ref<::kelmo::WorkbookUIInfo> info = ::kelmo::WorkbookUIInfo::Create();
    if (password)
        info->SetPassword(password->Copy());
    return info;
}

Ref<::kelmo::WorkbookUIInfo> WorkbookUIInfo::infoWithPassword(const String* password, bool cleanOnSave)
{
    Ref<::kelmo::WorkbookUIInfo> info = infoWithPassword(password);
    info->m_bSetCleanOnSave = cleanOnSave;
    return info;
}

Ref<::kelmo::WorkbookUIInfo> WorkbookUIInfo::infoWithPasswordSupport(
    const String* password, bool supportPasswordProtection)
{
    // A further infoWithPassword overload taking a string and a bool would have the same signature
    // as the clean-on-save form, so this one needs its own name. Clean-on-save keeps its default
    // here.
    Ref<::kelmo::WorkbookUIInfo> info = infoWithPassword(password);
    info->m_bSupportPasswordProtection = supportPasswordProtection;
    return info;
}

Ref<::kelmo::PresentationUIInfo> PresentationUIInfo::infoWithPassword(const String* password)
{
    Ref<::kelmo::PresentationUIInfo> info = ::kelmo::PresentationUIInfo::Create();
    // Unlike the document and workbook forms, this one calls the setter for a null password too.
    // The explicit RefPtr gives both branches of the conditional a common type.
    info->SetPassword(password ? RefPtr<String>(password->Copy()) : nullptr);
    return info;
}

Ref<::kelmo::PresentationUIInfo> PresentationUIInfo::infoWithPassword(const String* password, bool cleanOnSave)
{
    Ref<::kelmo::PresentationUIInfo> info = infoWithPassword(password);
    info->m_bSetCleanOnSave = cleanOnSave;
    return info;
}

// ---- Worksheet structure edits ------------------------------------------------------

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const moveRowsFrom& e)
{
    // The overload is chosen by the type of the edit struct, and inside the body the name perform
    // means the bool, not the function. The lambda may capture by reference because TwoPhase runs
    // it, if at all, before this statement ends.
    return TwoPhase(perform, sheet.CanMoveRows(e.from, e.to, e.count),
        [&] { sheet.MoveRowsEx(e.worksheet, e.from, e.to, e.count); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const moveColsFrom& e)
{
    return TwoPhase(perform, sheet.CanMoveCols(e.from, e.to, e.count),
        [&] { sheet.MoveColsEx(e.worksheet, e.from, e.to, e.count); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const moveCellsFromCol& e)
{
    // The check and the edit must be given the same six numbers in the same order, column before
    // row. They are all int32_t, so a swapped pair would compile and the verdict would then be
    // about another block.
    return TwoPhase(perform, sheet.CanMoveCells(e.fromCol, e.fromRow, e.toCol, e.toRow, e.colCount, e.rowCount),
        [&] { sheet.MoveCellsEx(e.worksheet, e.fromCol, e.fromRow, e.toCol, e.toRow, e.colCount, e.rowCount); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const copyRowsFrom& e)
{
    return TwoPhase(perform, sheet.CanCopyRows(e.from, e.to, e.count),
        [&] { sheet.CopyRowsEx(e.worksheet, e.from, e.to, e.count, true); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const copyColsFrom& e)
{
    return TwoPhase(perform, sheet.CanCopyCols(e.from, e.to, e.count),
        [&] { sheet.CopyColsEx(e.worksheet, e.from, e.to, e.count, true); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const copyCellsFromCol& e)
{
    return TwoPhase(perform, sheet.CanCopyCells(e.fromCol, e.fromRow, e.toCol, e.toRow, e.colCount, e.rowCount),
        [&] { sheet.CopyCellsEx(e.worksheet, e.fromCol, e.fromRow, e.toCol, e.toRow, e.colCount, e.rowCount, true); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const emptyRowsAt& e)
{
    // The verdict depends on the position and count alone; the clear type goes only to the edit. A
    // caller can therefore ask once and then choose what to clear.
    return TwoPhase(perform, sheet.CanEmptyRows(e.row, e.count), [&] { sheet.EmptyRows(e.row, e.count, e.clearType); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const emptyColsAt& e)
{
    return TwoPhase(perform, sheet.CanEmptyCols(e.col, e.count), [&] { sheet.EmptyCols(e.col, e.count, e.clearType); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const emptyCellsFromCol& e)
{
    // Takes two corners, col1, row1 to col2, row2, where the move and copy edits take a start and
    // a size. Passing a count as the second corner would compile and name a different block.
    return TwoPhase(perform, sheet.CanEmptyCells(e.col1, e.row1, e.col2, e.row2),
        [&] { sheet.EmptyCells(e.col1, e.row1, e.col2, e.row2, e.clearType); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const emptyCellAtCol& e)
{
    return TwoPhase(perform, sheet.CanEmptyCell(e.col, e.row), [&] { sheet.EmptyCell(e.col, e.row, e.clearType); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const deleteRowsAt& e)
{
    return TwoPhase(perform, sheet.CanDeleteRows(e.row, e.count), [&] { sheet.DeleteRows(e.row, e.count); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const deleteColsAt& e)
{
    return TwoPhase(perform, sheet.CanDeleteCols(e.col, e.count), [&] { sheet.DeleteCols(e.col, e.count); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const deleteCellsFromCol& e)
{
    if (!perform) {
        // The screens never ask: deleting a block only ever empties it.
        BasicAssertFailed("perform", __FILE_NAME__, __LINE__, __func__);
        // If the report above returns, the caller still gets a verdict, here on a real delete.
        // Nothing is changed on this path.
        return sheet.CanDeleteCells(e.col1, e.row1, e.col2, e.row2, true);
    }
    // Asks about emptying and not deleting, so that the check matches the edit that follows. No
    // neighbouring cell moves. The literal true is right because the asking phase has already
    // returned.
    return TwoPhase(true, sheet.CanEmptyCells(e.col1, e.row1, e.col2, e.row2),
        [&] { sheet.EmptyCells(e.col1, e.row1, e.col2, e.row2, 0); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const insertRowsAt& e)
{
    return TwoPhase(perform, sheet.CanInsertRows(e.row, e.count), [&] { sheet.InsertRows(e.row, e.count); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const insertColsAt& e)
{
    return TwoPhase(perform, sheet.CanInsertCols(e.col, e.count), [&] { sheet.InsertCols(e.col, e.count); });
}

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const setClipboardData& e)
{
    // Does not go through TwoPhase because the meaning of 0 differs between the phases. Asking
    // answers 0 for an allowed paste, while doing answers 1 for a paste that worked. With verdict
    // 4, asking returns 4 and doing returns 0, so the caller must not read the second result as a
    // verdict.
    const int32_t verdict = sheet.CanSetClipboardDataEx(e.data, e.col, e.row, e.colCount, e.rowCount);
    if (!perform)
        return verdict;
    // A refusal becomes 0, the same answer as a paste that failed. A caller that wants to tell the
    // user why has to ask with perform false first.
    if (verdict != 0)
        return 0;
    return sheet.SetClipboardDataEx(e.data, e.sameWorkbook, e.col, e.row, e.colCount, e.rowCount, nullptr) ? 1 : 0;
}

// ---- Worksheet and workbook --------------------------------------------------------

RefPtr<String> cellValueForColumn(::kelmo::Worksheet& sheet, int32_t col, int32_t row)
{
    return sheet.GetCellValue(col, row);
}

RefPtr<String> editStringForCol(::kelmo::Worksheet& sheet, int32_t col, int32_t row)
{
    return sheet.GetEditString(col, row);
}

RefPtr<Data> clipboardDataWithLeft(::kelmo::Worksheet& sheet, int32_t left, int32_t top, int32_t cols, int32_t rows)
{
    return sheet.GetClipboardData(left, top, cols, rows, nullptr);
}

::kelmo::Worksheet* addEmptyWorksheet(::kelmo::Workbook& workbook, const String* name)
{
    return workbook.CreateEmptyWorksheet(name);
}

RefPtr<String> newSheetName(const ::kelmo::Workbook& workbook, int64_t index)
{
    // Out-of-range indexes end here; a null name from the workbook is the second way to get null.
    // Otherwise the caller receives a copy and not the workbook's own string.
    if (!FitsIndex(index))
        return nullptr;
    RefPtr<String> name = workbook.GetSheetName(uint32_t(index));
    return name ? RefPtr<String>(name->Copy()) : nullptr;
}

bool deleteWorksheetAtIndex(::kelmo::Workbook& workbook, int64_t index)
{
    // The range check stands first in the && so that a bad index never reaches the cast or the
    // delete. False covers both a bad index and a delete the workbook turned down.
    return FitsIndex(index) && workbook.DeleteWorksheet(uint32_t(index));
}

void markDirty(::kelmo::Workbook& workbook)
{
    workbook.SetDirty();
}

Cell* cellForColumn(::kelmo::Worksheet& sheet, int32_t col, int32_t row)
{
    // Looks up without creating, so the result can be null and reading a blank area adds no cells.
    return sheet.GetCell(col, row);
}

RefPtr<Cell> cellForColumn(::kelmo::Worksheet& sheet, int32_t col, int32_t row, bool* created)
{
    // The fourth argument alone selects this overload, which may add a cell to the sheet. Code
    // that only reads should use the three-argument form.
    return sheet.GetOrCreateCell(col, row, created);
}

RefPtr<String> sheetNameAtIndex(const ::kelmo::Workbook& workbook, int64_t index)
{
    // Goes through newSheetName, so this name is a copy as well and follows the same index rules.
    return newSheetName(workbook, index);
}

// ---- Presentations ---------------------------------------------------------------------

uint32_t slideCount(const PresentationDocument& document)
{
    return document.GetSlideCount();
}

Slide* slideAtIndex(const PresentationDocument& document, int64_t index)
{
    // Only negative values are stopped here. The index is passed on without a cast, so no wrap has
    // to be guarded against and the upper end is left to the lookup.
    if (index < 0)
        return nullptr;
    return document.FindSlideByIndex(index);
}

MasterSlide* masterSlideAtIndex(const PresentationDocument& document, int64_t index)
{
    if (index < 0)
        return nullptr;
    return document.FindMasterSlideByIndex(index);
}

float slideWidth(const PresentationDocument& document)
{
    return float(document.GetSlideWidth());
}

float slideHeight(const PresentationDocument& document)
{
    return float(document.GetSlideHeight());
}

bool isDirty(const PresentationDocument& document)
{
    return document.IsDirty();
}

void setClean(PresentationDocument& document, bool clean, bool clearLastChange)
{
    if (!clean) {
        // Only a save marks clean; reporting a dirty document clean would
        // let autosave skip its changes.
        BasicAssertFailed("clean", __FILE_NAME__, __LINE__, __func__);
        document.SetDirty();
        return;
    }
    // clearLastChange counts only on this path; a call with clean false ignores it.
    document.SetClean(clearLastChange);
}

bool moveSlideFrom(PresentationDocument& document, int64_t from, int64_t to)
{
    // Both ends are checked before anything moves, so one bad index leaves the slide order as it
    // was.
    if (!FitsIndex(from) || !FitsIndex(to))
        return false;
    return document.MoveSlide(uint32_t(from), uint32_t(to));
}

RefPtr<Slide> createSlide(PresentationDocument& document, int64_t index, LayoutSlide* layoutSlide)
{
    if (!FitsIndex(index))
        return nullptr;
    return document.CreateSlide(uint32_t(index), layoutSlide);
}

void deleteSlideAtIndex(PresentationDocument& document, int64_t index)
{
    // A bad index is dropped silently, since there is no result to report it with. A caller that
    // must know should compare the index with slideCount first.
    if (FitsIndex(index))
        document.DeleteSlide(uint32_t(index));
}

SlideBase* masterSlide(const SlideBase& slide)
{
    return slide.GetMasterSlide();
}

KelmoObjectBase* addRectangleAtX(Slide& slide, double x, double y, double endX, double endY)
{
    // The last two values are the opposite corner, not a size. A rectangle at 1, 1 that is 3 wide
    // and 2 high is passed as 1, 1, 4, 3.
    return slide.NewRectangle(x, y, endX, endY);
}

bool slideHidden(const Slide& slide)
{
    return slide.GetHidden();
}

void setSlideHidden(Slide& slide, bool hidden)
{
    slide.SetHidden(hidden);
}

// ---- Drawing objects ------------------------------------------------------------------

uint32_t colorWithOpacity(const KelmoFillStyle& style)
{
    // The alpha comes from the style's opacity alone; a low byte already in the stored colour is
    // masked out.
    return WithOpacity(style.GetColor(), opacity(style));
}

uint32_t colorWithOpacity(const KelmoLineStyle& style)
{
    return WithOpacity(style.GetColor(), opacity(style));
}

void setColorWithOpacity(KelmoFillStyle& style, uint32_t value)
{
    // A low byte of 0 gives opacity 0, 255 gives 1 and 128 gives about 0.502. The whole value is
    // handed on as the colour, low byte included.
    setColor(style, value, float(value & 0xFF) / 255.0f);
}

void setColorWithOpacity(KelmoLineStyle& style, uint32_t value)
{
    setColor(style, value, float(value & 0xFF) / 255.0f);
}

void setColor(KelmoFillStyle& style, uint32_t color, float opacity)
{
    // The opacity is set after the colour, so the opacity argument has the last word whatever the
    // colour's low byte says.
    style.SetColor(color);
    style.SetOpacity(opacity);
}

void setColor(KelmoLineStyle& style, uint32_t color, float opacity)
{
    style.SetColor(color);
    style.SetOpacity(opacity);
}

float opacity(const KelmoFillStyle& style)
{
    return float(style.GetOpacity());
}

float opacity(const KelmoLineStyle& style)
{
    return float(style.GetOpacity());
}

void applyInsetXPercentage(KelmoObjectBase& object, float x, float y)
{
    // Starting from zeros keeps the arithmetic below defined even for a value the getter does not
    // write.
    double left = 0, top = 0, right = 0, bottom = 0;
    object.GetDisplayExtent(&left, &top, &right, &bottom);
    KELMO_BASIC_ASSERT(!std::isnan(x) && !std::isnan(y));
    KELMO_BASIC_ASSERT(!std::isnan(left) && !std::isnan(top) && !std::isnan(right) && !std::isnan(bottom));
    KELMO_BASIC_ASSERT(bottom >= top && right >= left);
    // A NaN would reach the model and the file it is saved to.
    for (double v : { double(x), double(y), left, top, right, bottom }) {
        if (std::isnan(v))
            return;
    }
    // Half of the reduction goes to each side, so the centre stays put. With left 1, right 5 and x
    // 0.3, dx is 4 * 0.3 / 2 = 0.6 and the new sides are 1.6 and 4.4, which is 70 percent of the
    // width. A negative fraction makes the object larger.
    const double dx = (right - left) * x / 2;
    const double dy = (bottom - top) * y / 2;
    object.SetDisplayExtent(left + dx, top + dy, right - dx, bottom - dy);
}

void applyDefaultInset(KelmoObjectBase& object)
{
    // Works from the current extent, so a second call shrinks the object again: a height of 10
    // becomes 7, then 4.9. It belongs where a shape is first made, not where one is redrawn. Each
    // arrow loses size only across its direction and keeps its full length.
    switch (object.GetQuvShapeType()) {
    case 18: // leftRightArrow
        applyInsetXPercentage(object, 0, 0.3f);
        break;
    case 32: // upDownArrow
        applyInsetXPercentage(object, 0.3f, 0);
        break;
    default:
        break;
    }
}

RefPtr<KelmoObjectBase> newCloneInternal(const KelmoObjectBase& object)
{
    return object.CloneInternal(nullptr);
}

int32_t fillType(const KelmoFillStyle& style)
{
    return style.GetFillType();
}

RefPtr<KelmoDocumentObject> embeddedText(KelmoGraphicObjectBase& object, bool create)
{
    // With create true this can add a text object to the shape, which is why the shape is not
    // const. With create false a caller has to expect null.
    return object.GetEmbeddedText(create);
}

DorvelPosition* endPosition(KelmoGraphicObjectBase& object)
{
    return object.GetEnd();
}

const Array* subObjects(const KelmoObjectGroup& group)
{
    return group.GetSubObjects();
}

Object* document123(const KelmoDocumentObject& text)
{
    // The result is typed as a plain Object, so the caller has to check its class before using it
    // as a document.
    return text.GetEmbeddedDocument();
}

OfficeUndoManager* undoManager(const OfficeDocument& document)
{
    return document.GetUndoManager();
}

// ---- Word processing -------------------------------------------------------------------

bool IsFirstParagraphInSection(Paragraph1& paragraph)
{
    // A position at the start of the paragraph is made only to find the section that holds it; the
    // paragraph is not changed.
    Ref<DocumentPosition> start = DocumentPosition::Create(&paragraph, 0);
    BaseChildObject1* section = start->GetSection();
    if (!section)
        return false;
    // Compares addresses, not text, so another paragraph with the same content does not count as
    // the first.
    return section->GetParagraphAtOffset(0) == &paragraph;
}

RefPtr<MarginInfo> marginInfo(Section1& section)
{
    return section.GetMarginInfo();
}

uint32_t columnCount(const Section1& section)
{
    return section.GetColumnCount();
}

double columnSpacing(const Section1& section)
{
    return section.GetColumnSpacing();
}

int32_t breakType(const Section1& section)
{
    return section.GetBreakType();
}

RefPtr<PaperInfo> paperInfo(Section1& section)
{
    return section.GetPaperInfo();
}

double topMargin(const MarginInfo& margins)
{
    return margins.GetTopMargin();
}

double bottomMargin(const MarginInfo& margins)
{
    return margins.GetBottomMargin();
}

double leftMargin(const MarginInfo& margins)
{
    return margins.GetLeftMargin();
}

double rightMargin(const MarginInfo& margins)
{
    return margins.GetRightMargin();
}

double width(const PaperInfo& paper)
{
    return paper.GetWidth();
}

double height(const PaperInfo& paper)
{
    return paper.GetHeight();
}

Section1* sectionAtIndex(Document1& document, int64_t index)
{
    DocumentContent* content = document.GetDocumentContent();
    if (!content || !FitsIndex(index))
        return nullptr;
    // Content at this index that is not a Section1 gives null through the dynamic_cast, as does a
    // null object. The range check above has to come before the narrowing.
    return dynamic_cast<Section1*>(content->GetObject(uint32_t(index)));
}

bool isInHeader(BaseChildObject1& node, const CoreTextPageInfo* pageInfo)
{
    const HeaderFooterInfo* header = pageInfo ? pageInfo->headerInfo() : nullptr;
    // The test is about this page's header: a node in some other header of the document answers
    // false. The check that headerOrFooter is set matters because a node with a null top-level
    // parent would otherwise match a page whose header object is null.
    return header && header->headerOrFooter && node.GetTopLevelParent_() == header->headerOrFooter;
}

bool isInFooter(BaseChildObject1& node, const CoreTextPageInfo* pageInfo)
{
    const HeaderFooterInfo* footer = pageInfo ? pageInfo->footerInfo() : nullptr;
    // Same rule as for the header, with the same null check for the same reason. A null pageInfo
    // answers false in both.
    return footer && footer->headerOrFooter && node.GetTopLevelParent_() == footer->headerOrFooter;
}

// ---- Engine helpers ------------------------------------------------------------------

RefPtr<Date> DateWithParams(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t flag)
{
    // Only the lowest bit counts, so a flag of 1 or 3 turns the option on while 0 or 2 leaves it
    // off. A plain conversion to bool would treat 2 as on.
    return MobileHelper::CreateDate(year, month, day, hour, minute, second, (flag & 1) != 0);
}

RefPtr<String> dateStringWithDate(const Date* date, int32_t format, bool utc)
{
    return MobileHelper::GetDateString(date, format, utc);
}

RefPtr<String> timeStringWithDate(const Date* date, int32_t format, bool utc)
{
    return MobileHelper::GetTimeString(date, format, utc);
}

RefPtr<String> stringWithTemplate(const String* text, const String* token, const String* value, bool ignoreCase)
{
    return MobileHelper::Replace(text, token, value, ignoreCase);
}

RefPtr<String> processedTextForOutput(const String* text)
{
    return DOCXHelper::ProcessTextForOutput(text);
}

RefPtr<String> stringFromColor(uint32_t color, int32_t allowName, bool allowCustom, bool hash, bool alpha)
{
    // Three bools follow one another here, and the compiler accepts them in any order, so their
    // order has to stay that of the engine call.
    return OpenXMLHelper::ColorStringFromColor(color, allowName, allowCustom, hash, alpha);
}

Ref<String> trimString(const String* text)
{
    // Returns a Ref where the other string helpers return a RefPtr, so the caller needs no null
    // check on the result.
    return MobileHelper::TrimString(text);
}

} // namespace kelmo::QuvAdaptors

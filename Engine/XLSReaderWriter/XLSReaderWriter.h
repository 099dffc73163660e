#pragma once

// The XLS reader/writer's entry points between a workbook's records
// (XLSDocument) and the spreadsheet model. The model is bound to the
// records: the workbook's modifier keeps the document, every worksheet its
// substream, every cell the place of its record; values are read on first
// use, and every edit is written into the records as it happens, so that
// saving is writing the records.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelmo {

class CellTextRuns;

class Cell;
class CellArray;
class CellContentBase;
class CompoundFile;
class CellFormat;
class ErrorOb;
class KelmoChartBase;
class MutableData;
class LowLevelWorksheet;
class OfficeUIInfo;
class Workbook;
class Worksheet;
class XLSCell;
class XLSDocument;
class XLSFormulaNames;
class XLSSpreadsheetModifier;
class XLSInfo;
class XLSWorksheet;

class XLSReaderWriter final {
public:
    XLSReaderWriter() = delete;

    // The model of a document, bound to it. A record the model cannot take
    // is skipped (its bytes stay for the save); null only when the
    // document holds no globals.
    static RefPtr<Workbook> WorkbookFromXLSDocument(XLSDocument& document);
    // Null with the reason on error (code -1) when the bytes are no BIFF8
    // workbook this reader opens. cellsLeftInFile: the workbook is only
    // written as CSV; its sheets' cells stay in the file
    // (XLSDocument::SetCellsLeftInStream) and are streamed from it.
    static RefPtr<Workbook> WorkbookFromXLSData(
        const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo, bool cellsLeftInFile = false);
    // The XF records of the globals that read (a cell's format index is
    // its XF's while below this count).
    static size_t CountCellXFs(const XLSDocument& document);
    // The compound file with its Workbook stream written from the records;
    // null when the workbook has no document or the write failed. The
    // workbook is marked clean unless the UI information asks otherwise.
    // With recalculate, every formula's result is computed afresh and
    // written (one this engine cannot give keeps the result stored).
    static RefPtr<Data> WorkbookToXLSData(
        Workbook& workbook, OfficeUIInfo* uiInfo, ErrorOb* error = nullptr, bool recalculate = false);
    // A new workbook bound to new records: the globals template and one
    // empty worksheet named sheetName ("Sheet1" for null); userName goes
    // into WriteAccess (blank for null). Null only when the records
    // cannot be made.
    static RefPtr<Workbook> NewWorkbookForXLS(const String* sheetName = nullptr, const String* userName = nullptr);
    // The document behind the workbook (borrowed), or null.
    static XLSDocument* GetXLSDocument(const Workbook& workbook);
    // Writes the model's result into the Formula record of every formula
    // edited since the last save and of every formula reading an edited
    // cell, directly or through others (String records for text); false
    // when a result could not be written. With all, every formula's, and
    // one that cannot be written keeps its stored result.
    static bool RefreshFormulaResults(Workbook& workbook, bool all = false);

    // The model's formats from the XF records, by index: number format
    // (a built-in keeps its id), font, alignment, fill, borders and
    // protection. An index past the font or format tables leaves that part
    // out.
    static void SetupWorkbookCellFormats(Workbook& workbook, XLSDocument& document);
    // A palette index as RGBA: the Palette record's colour for 8-63, the
    // default table without one; 64 and past are the system colours.
    static uint32_t GetColor(XLSDocument& document, uint32_t icv, uint32_t fallback);
    // The formatting runs of shared string isst as the model's runs over
    // its text (each run's font whole, but an automatic colour, which is
    // the cell's); none for a plain entry, or runs that do not follow each
    // other inside the text.
    static RefPtr<CellTextRuns> CreateTextRunsOfSSTEntry(XLSDocument& document, uint32_t isst);
    // The sheet's sizes, row and column formats, cells (linked, values
    // unread), visibility and view settings; run before the back-end is
    // installed, so nothing is written back.
    static void SetupWorksheetFromXLSWorksheet(
        Worksheet& worksheet, XLSWorksheet& sheet, LowLevelWorksheet* lowLevel, int32_t hsState);
    // The workbook's OfficeArt drawing group (its picture store), read once
    // for every sheet's pictures; none without one or when unreadable.
    static RefPtr<Object> ReadDrawingGroup(XLSDocument& document);
    // The picture frames of the sheet's drawing (the substream whose BOF
    // stands at that offset of the Workbook stream) as floating pictures
    // anchored to their cells; run after the sheet's sizes are set.
    static void SetupWorksheetPictures(
        Worksheet& worksheet, XLSDocument& document, uint32_t substreamOffset, Object* drawingGroup);
    // The lines, rectangles, ovals and text boxes of a sheet without an
    // OfficeArt drawing (the older OBJ records holding their own anchor,
    // line and fill) as floating shapes.
    static void SetupWorksheetOldObjects(Worksheet& worksheet, XLSDocument& document, uint32_t substreamOffset);
    // The chart of a chart substream (its records from its BOF on; those
    // past its EOF and of substreams nested in it are not read): the kind
    // of its first chart group, its series with the cells of the workbook
    // their references name (else the values the substream caches), their
    // names, its title and legend. None when it holds no series of a kind
    // drawn. names resolves the references' sheets.
    static RefPtr<KelmoChartBase> ChartFromSubstream(
        std::span<const uint8_t> records, const XLSFormulaNames& names, Workbook& workbook);
    // The workbook's shown chart sheets in its order, each with the number
    // of worksheets before it.
    struct ChartSheet {
        uint32_t after = 0;
        Ref<KelmoChartBase> chart;
    };
    static std::vector<ChartSheet> ReadChartSheets(XLSDocument& document, Workbook& workbook);
    // Every Lbl record naming a cell, range, constant or formula as a model
    // name: a sheet-local one local to its sheet, its formula's relative
    // parts against A1. Function and macro names are no defined names.
    static void AddDefinedNames(Workbook& workbook, XLSSpreadsheetModifier& modifier);

    // ---- Cell values
    // The record's constant value into the model cell (model only); a
    // formula's cached result (its String record for text). False when the
    // record holds no value.
    static bool PutXLSCellValueIntoCell(Cell& cell, const XLSCell& record, XLSDocument& document);
    // The model error code (1-8) of a BErr byte; an unknown byte is 1.
    static int32_t ModelErrorFromBErr(uint8_t code);
    // The BErr byte of a model error code; #N/A for one with none.
    static uint8_t BErrFromModelError(int32_t code);
    // The number format code the format gives built-in format ids 0-49 (empty
    // for ids it leaves to the locale or does not define).
    static const char16_t* BuiltInNumberFormat(uint32_t id);

    // ---- Password to open (RC4 over the Workbook stream's record bodies)
    static constexpr uint16_t kFilePass = 0x002F;
    static constexpr uint32_t kFilePassLength = 54;
    static constexpr uint32_t kBlockSize = 1024;
    // How the Workbook stream's globals answer the FilePass search.
    enum class StreamProtection : uint8_t { Plain, Decrypted, Failed };
    // A Workbook stream (or a BIFF5 Book stream) read up to its FilePass:
    // plain when the globals end first, else the password found through
    // HandleFilePass and the bytes decrypted in place. Failed sets the
    // error's code and one-line reason. filePassAt receives the FilePass
    // header's offset.
    static StreamProtection DoDecryptXLSStream(uint8_t* bytes, uint32_t length, OfficeUIInfo* uiInfo, ErrorOb* error,
        RefPtr<MutableData>& salt, uint32_t* filePassAt = nullptr);
    // The password of the UI info (any non-null one, the empty one
    // included), else the default password, which the UI info then holds.
    // No UI info: 0x8003. No password and the default failing: 0x8000,
    // unless the FilePass is one no password opens (0x8001 kept).
    static bool HandleFilePass(OfficeUIInfo* uiInfo, uint16_t biffVersion, const uint8_t* body, uint32_t length,
        ErrorOb* error, RefPtr<MutableData>& salt);
    // One password against the FilePass body: 0x8001 for XOR obfuscation,
    // a file before BIFF8, an unknown type or version or a body too short
    // for it; 0x8003 for RC4 CryptoAPI; 0x8002 for a wrong password. The
    // salt (16 bytes) on success.
    static bool DoHandleFilePass(uint16_t biffVersion, const String* password, const uint8_t* body, uint32_t length,
        ErrorOb* error, RefPtr<MutableData>& salt);
    // The compound file's Workbook (or Book) stream searched for FilePass
    // and, when one is there and the password opens it, replaced by its
    // decryption (the document reading it is told so:
    // XLSDocument::SetStreamDecrypted). Unchanged on failure.
    static StreamProtection DecryptXLSCompoundFile(
        CompoundFile& file, OfficeUIInfo* uiInfo, ErrorOb* error, RefPtr<MutableData>& salt);
    // Block-wise RC4 of a whole Workbook stream in place (the same for both
    // ways): every byte CopyXLSDataToBuffer copies.
    static bool DecryptXLS(uint8_t* bytes, uint32_t length, const uint8_t* salt, const String* password);
    static bool EncryptXLSData(MutableData& bytes, const uint8_t* salt, const String* password);
    // Copies the encrypted bytes of the records of source+offset (length
    // bytes) from from+fromOffset to to+toOffset: the bodies of the records
    // after the first FilePass except those the format leaves clear, and of a
    // BoundSheet8 all but lbPlyPos. Copies stop at the buffer's end.
    static void CopyXLSDataToBuffer(const uint8_t* source, uint32_t offset, uint32_t length, const uint8_t* from,
        uint32_t fromOffset, uint8_t* to, uint32_t toOffset);
    // False for the records whose bodies stay clear: BOF, FilePass,
    // UsrExcl, FileLock, InterfaceHdr, RRDInfo, RRDHead.
    static bool RecordToBeEncrypted(uint16_t number);

    // A protected XLS file's bytes written plain: its Workbook stream
    // decrypted, the FilePass record taken out and the stream offsets
    // after it moved back, every other stream as read. Null with the code
    // (0x8000-0x8003) or -1 and the reason; notEncrypted is set for a file
    // without FilePass.
    static RefPtr<Data> DecryptXLSFileData(
        const Data* bytes, OfficeUIInfo* uiInfo, ErrorOb* error, bool* notEncrypted = nullptr);
    // A plain XLS file's bytes written under the password (a new FilePass
    // and salt); null with the reason when it is no plain BIFF8 workbook.
    static RefPtr<Data> EncryptXLSFileData(const Data* plain, const String* password, ErrorOb* error);
    // The document's compound file written, its Workbook stream encrypted
    // under the salt and password when a salt is given; null with the
    // reason.
    static RefPtr<Data> WriteEncryptedXLSDocument(
        XLSDocument& document, const MutableData* salt, const String* password, ErrorOb* error);
    // Whether the workbook was read decrypted or saved encrypted last.
    static bool IsEncrypted(const Workbook& workbook);

    // ---- Formula tokens straight to expression trees
    // The road of the Formula and ShrFmla records met in a sheet's record
    // list (the cell table's formulas reach the model as text). Every read
    // is bounded by the token count and by the record; a formula whose
    // tokens do not decode keeps the result its record stores, and one
    // holding a token the model has no node for reads #NAME?.
    struct ExpressionEntry {
        // Null: an omitted argument.
        RefPtr<CellContentBase> node;
        // Levels of the tree below and at the node, held under the model's
        // cap so no walk of the tree recurses too deep.
        uint32_t depth = 1;
    };
    struct ExpressionStack {
        std::vector<ExpressionEntry> entries;
        // A token the model has no node for was met.
        bool unbuildable = false;
    };
    // What the tokens leave for the data behind them, in token order: each
    // array constant to fill, a null entry for a memory area's ranges.
    using ExtraDataList = std::vector<RefPtr<CellArray>>;

    // A Formula record's body: the cell gets the decoded tree (or its
    // stored result) and its XF.
    static void ParseFormula(XLSInfo& info, Worksheet& worksheet, const uint8_t* data, uint32_t length);
    // A ShrFmla record's body: kept for the cells it covers; its first
    // cell gets the formula. 1.
    static int32_t ParseSharedFormula(XLSInfo& info, Worksheet& worksheet, const uint8_t* data, uint32_t length);
    // The shared formula covering the cell, decoded relative to it; false
    // when none covers it or it does not decode.
    static bool ExpressionStackFromSharedExpression(
        XLSInfo& info, Worksheet& worksheet, uint16_t row, uint16_t col, ExpressionStack& stack);
    // cce bytes of tokens from position (left after them), relative
    // coordinates measured from the base cell; false when a token does not
    // read inside both cce and length.
    static bool ParseExpression(XLSInfo& info, Worksheet& worksheet, const uint8_t* bytes, uint32_t length,
        uint32_t& position, uint16_t cce, uint16_t baseRow, uint16_t baseCol, ExtraDataList* arrays,
        ExpressionStack& stack);
    // The token at position, which moves past it: its length after the Ptg
    // byte, -1 when it does not read before end.
    static int32_t ParsePTG(XLSInfo& info, Worksheet& worksheet, const uint8_t* bytes, uint32_t end, uint32_t& position,
        uint16_t baseRow, uint16_t baseCol, ExtraDataList* arrays, ExpressionStack& stack);
    // The stack's bottom entry as the cell's formula (the position emptied
    // when there is none); with copyFormat the new cell keeps the old one's
    // format.
    static void SetupCellValueFromExpressionStack(
        XLSInfo& info, Worksheet& worksheet, ExpressionStack& stack, uint16_t row, uint16_t col, bool copyFormat);
    // The array constants' values and the memory areas' ranges from
    // position on, in list order; position ends after them. False when a
    // count or a string runs past length (the values read stay).
    static bool ParseRgbExtra(const uint8_t* bytes, uint32_t length, uint32_t& position, const ExtraDataList& arrays);
    // A function node of the engine function over the top count entries
    // (an empty stack gives omitted arguments).
    static void AddFunctionToStack(ExpressionStack& stack, int32_t function, uint32_t count);
    // The engine function of a function number, -1 for none; the counts it
    // takes (no maximum: 2147483647), and whether the call names its
    // function (255).
    static int32_t GetFunctionFromExcelFunction(
        uint32_t number, int32_t* least = nullptr, int32_t* most = nullptr, bool* byName = nullptr);
    // The engine function of a name called by name, exact and
    // case-sensitive; -1 for none.
    static int32_t LookupNamedFunction(std::u16string_view name);
    // A formula cell of the cell table decoded the same way: its own tokens
    // or its shared formula's, relative to it; null when it has none this
    // road reads (array and data-table cells) or they do not decode.
    static RefPtr<CellContentBase> ExpressionFromXLSCell(
        XLSInfo& info, Worksheet& worksheet, const XLSWorksheet& sheet, const XLSCell& cell);
    // Checks only: the cell table's formulas take this road too.
    static void SetDirectFormulaRoadForced(bool forced);
    static bool IsDirectFormulaRoadForced();
};

} // namespace kelmo

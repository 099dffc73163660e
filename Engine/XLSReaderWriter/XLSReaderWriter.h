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
#include <vector>

namespace kelmo {

class Cell;
class CompoundFile;
class CellFormat;
class ErrorOb;
class MutableData;
class LowLevelWorksheet;
class OfficeUIInfo;
class Workbook;
class Worksheet;
class XLSCell;
class XLSDocument;
class XLSSpreadsheetModifier;
class XLSWorksheet;

class XLSReaderWriter final {
public:
    XLSReaderWriter() = delete;

    // The model of a document, bound to it. A record the model cannot take
    // is skipped (its bytes stay for the save); null only when the
    // document holds no globals.
    static RefPtr<Workbook> WorkbookFromXLSDocument(XLSDocument& document);
    // Null with the reason on error (code -1) when the bytes are no BIFF8
    // workbook this reader opens.
    static RefPtr<Workbook> WorkbookFromXLSData(const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo);
    // The compound file with its Workbook stream written from the records;
    // null when the workbook has no document or the write failed. The
    // workbook is marked clean unless the UI information asks otherwise.
    static RefPtr<Data> WorkbookToXLSData(Workbook& workbook, OfficeUIInfo* uiInfo, ErrorOb* error = nullptr);
    // The document behind the workbook (borrowed), or null.
    static XLSDocument* GetXLSDocument(const Workbook& workbook);
    // Writes the model's result into the Formula record of every formula
    // edited since the last save and of every formula reading an edited
    // cell, directly or through others (String records for text); false
    // when a result could not be written.
    static bool RefreshFormulaResults(Workbook& workbook);

    // The model's formats from the XF records, by index: number format
    // (a built-in keeps its id), font, alignment, fill, borders and
    // protection. An index past the font or format tables leaves that part
    // out.
    static void SetupWorkbookCellFormats(Workbook& workbook, XLSDocument& document);
    // A palette index as RGBA: the Palette record's colour for 8-63, the
    // default table without one; 64 and past are the system colours.
    static uint32_t GetColor(XLSDocument& document, uint32_t icv, uint32_t fallback);
    // The sheet's sizes, row and column formats, cells (linked, values
    // unread), visibility and view settings; run before the back-end is
    // installed, so nothing is written back.
    static void SetupWorksheetFromXLSWorksheet(
        Worksheet& worksheet, XLSWorksheet& sheet, LowLevelWorksheet* lowLevel, int32_t hsState);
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
};

} // namespace kelmo

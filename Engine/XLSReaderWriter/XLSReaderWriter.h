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

namespace kelmo {

class Cell;
class CellFormat;
class ErrorOb;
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
};

} // namespace kelmo

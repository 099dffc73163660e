#pragma once

// The XLSX reader/writer's entry points between file bytes and the package
// (XLSXDocument). A compound file takes the encrypted road: its encryption
// is checked first (0x8001 for one with no readable encrypted package,
// 0x8003 for one this build does not handle), then the password: with none
// given, the default password of files protected without one is tried, and
// 0x8000 answers when it does not open the file; a wrong password answers
// 0x8002. Any other failure sets -1 with the reason as the message.
//
// Saving writes the package back; a package read from a compound file is
// encrypted back into it with the password that opened it (the default one
// when none was given). The UI information carries that password in and
// out, and its m_bSetCleanOnSave is honoured by the callers that keep a
// dirty flag.

#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/Styles/XLSXColorSettings.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <string_view>

namespace kelmo {

class BaseBinaryInputStream;
class Cell;
class LowLevelWorksheet;
class CellFormat;
class ErrorOb;
class OfficeUIInfo;
class Workbook;
class Worksheet;
class XLSXCell;
class XLSXSheet;
class XLSXXfStyle;

class XLSXReaderWriter final {
public:
    XLSXReaderWriter() = delete;

    // The password of files encrypted without a user password.
    static constexpr std::u16string_view kDefaultPassword = MSOffCryptoHelper::kDefaultPassword;

    // Null for empty bytes (no code set) and on failure (code set). The
    // error object and UI information may be null.
    static RefPtr<XLSXDocument> PackageFromXLSXData(const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo);
    static RefPtr<XLSXDocument> PackageFromXLSXStream(
        BaseBinaryInputStream& stream, ErrorOb* error, OfficeUIInfo* uiInfo);
    static RefPtr<XLSXDocument> PackageFromUnencryptedXLSXData(const Data* data, ErrorOb* error);
    static RefPtr<XLSXDocument> PackageFromEncryptedXLSXData(const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo);

    // The file's bytes: the package, encrypted again when it was read from
    // a compound file (with the UI information's password). Null when a
    // part cannot be written or the password does not fit the kept
    // encryption.
    static RefPtr<Data> PackageToXLSXData(XLSXDocument& package, OfficeUIInfo* uiInfo);
    static RefPtr<Data> PackageToEncryptedXLSXData(XLSXDocument& package, OfficeUIInfo* uiInfo);

    // ---- Workbooks (XLSXReaderWriterWorkbook.cpp)
    // The model of a package, bound to it: the workbook's modifier keeps the
    // package, every worksheet its part, every cell its record; values are
    // read on first use. Null when the package has no workbook part. A
    // failure beneath answers null. For a caller that only reads (readOnly),
    // a row's model cells are made when the row is first asked for and may
    // be let go once read (Worksheet::RowReading); the model must then not
    // be edited.
    static RefPtr<Workbook> WorkbookFromXLSXDocument(XLSXDocument& package, bool readOnly = false);
    static RefPtr<Workbook> WorkbookFromXLSXData(const Data* data, ErrorOb* error, OfficeUIInfo* uiInfo);
    // The bytes of the workbook's package after the model's new formats
    // went into the styles part; null when the workbook has no package or
    // the save failed. The workbook is marked clean unless the UI
    // information asks otherwise.
    // With recalculate every formula's stored result is written afresh;
    // otherwise those of formulas that read an edited cell. Null too when
    // the model noted a content edit (a typed cell value) and the package
    // wrote every part as read (the reason on error).
    static RefPtr<Data> WorkbookToXLSXData(
        Workbook& workbook, OfficeUIInfo* uiInfo, bool recalculate = false, ErrorOb* error = nullptr);
    // Writes the stored results (see above); false when some result could
    // not be computed (readers should then recalculate on load).
    static bool RefreshFormulaResults(Workbook& workbook, bool all);
    // The package behind the workbook (borrowed), or null.
    static XLSXDocument* GetXLSXDocument(const Workbook& workbook);
    // A new workbook of one empty sheet over the new-package skeleton.
    static Ref<Workbook> NewWorkbookForXLSX(const String* firstSheetName);

    // Formats of the styles part; absent apply flags count as on, an
    // explicit "0" leaves the component out.
    static void SetupWorkbookDefaultFormat(Workbook& workbook, XLSXDocument& package);
    static void SetupWorkbookCellFormats(Workbook& workbook, XLSXDocument& package);
    static void SetupWorkbookCellStyleFormats(Workbook& workbook, XLSXDocument& package);
    static void SetupWorkbookThemeFonts(Workbook& workbook, XLSXDocument& package);
    static Ref<CellFormat> CreateCellFormatFromXLSXXfStyle(uint32_t index, XLSXXfStyle& xf, XLSXDocument& package);
    static uint32_t GetRGBAColor(XLSXDocument& package, XLSXColorSettings* color, uint32_t fallback);
    // The package theme's colour (index clamped to 11), tinted when tint is
    // not 0.
    static uint32_t GetThemeRGBAColor(XLSXDocument& package, uint32_t theme, double tint);

    // The per-worksheet set-up: the model's sheet properties, sizes, row
    // and column formats, cells (linked, values unread), merges, panes,
    // hyperlinks. Runs with no back-end installed on the worksheet, so
    // nothing is written back. The workbook read sets the drawings up
    // itself (withDrawings false), once every sheet has its cells.
    static void SetupWorksheetFromXLSXWorksheet(Worksheet& worksheet, XLSXSheet& part, LowLevelWorksheet* lowLevel,
        bool withDrawings = true, bool readOnly = false);
    // ---- Worksheet drawings (XLSXReaderWriterDrawings.cpp)
    // Each drawing part the sheet's "drawing" elements name becomes a model
    // Drawing keeping the part's tree and relationships, with a wrapper per
    // anchor holding the object the shared DrawingML reader made from it.
    // Missing relationships, parts or objects skip quietly.
    static void SetupWorksheetDrawingsFromXLSXWorksheet(Worksheet& worksheet, XLSXSheet& part);
    // The extent an object of this rotation (radians, [0, 2pi)) takes in a
    // box of width by height: a box turned near a right angle (45 to 135 and
    // 225 to 315 degrees) holds the object turned, so its sides swap.
    static void GetRotatedObjectExtent(double rotation, double width, double height, double* x, double* y);
    // The sheet part's tables as model tables; a custom table style of the
    // styles part joins the workbook's styles on first use.
    static void SetupWorksheetTables(Worksheet& worksheet, XLSXSheet& part);

    // ---- Cell values (XLSXReaderWriterValues.cpp)
    // The record's value as text and its type (1 text, 2 number, 6
    // logical, 7 error; -1 to parse as typed): a formula as "=" and its
    // text, else the stored value. Null when the record holds none.
    static RefPtr<String> GetCellValue(XLSXCell& record, Worksheet* sheet, int32_t* type);
    // The stored value ("v", or "is" for an inline string) by "t": shared
    // and inline strings decoded once, "_xHHHH_" escapes resolved; "str"
    // text as is; "d" an ISO 8601 date as a serial (#VALUE! when it is
    // none); an unknown "t" as text.
    static RefPtr<String> GetStoredValue(XLSXCell& record, Worksheet* sheet, int32_t* type);
    // Puts a value of that type into the cell, model only; a number that
    // does not read, or an unknown error code, is kept as text.
    static void PutValueIntoCell(Cell& cell, const String* text, int32_t type);
    // An ISO 8601 date, date and time, or time of day as a serial of the
    // date system; false when the text is none of them or the date lies
    // before the system's first day.
    static bool SerialFromISODateTime(std::u16string_view text, bool use1904, double* serial);
    // The canonical code text of a model error code ("#DIV/0!"), or null.
    static const char16_t* ErrorCodeText(int32_t code);
};

} // namespace kelmo

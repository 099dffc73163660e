#pragma once

// The app's one facade over the engine: each adaptor forwards to one engine
// operation and adds at most one small rule (booleans as exactly 0 or 1,
// the two-phase worksheet edits, colour with opacity packed into one
// 0xRRGGBBAA value, default insets of two arrows). Results are borrowed
// unless a name says new.
//
// Operations of a class are in a namespace of the class's name
// (QuvAdaptors::DOCXReaderWriter::documentFromData); operations of an
// instance take the instance first (QuvAdaptors::colorWithOpacity(fill)).
//
// Where a caller would be left guessing, the sound form is kept: a file
// that cannot be read answers the read-error code 0x8001, the YES phase of
// a worksheet edit answers the engine's verdict and does nothing when it
// refuses, a presentation is never reported clean when it was asked to be
// marked dirty, and an inset with a NaN anywhere changes nothing.

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Document/DocumentUIInfo.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Engine/Spreadsheet/WorkbookUIInfo.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>

namespace kelmo {

class BaseChildObject1;
class Cell;
class CoreTextPageInfo;
class Date;
class Document1;
class DorvelPosition;
class KelmoDocumentObject;
class KelmoFillStyle;
class KelmoGraphicObjectBase;
class KelmoObjectGroup;
class OfficeDocument;
class OfficeUndoManager;
class KelmoLineStyle;
class KelmoObjectBase;
class LayoutSlide;
class MarginInfo;
class MasterSlide;
class PaperInfo;
class Paragraph1;
class PresentationDocument;
class Section1;
class Slide;
class SlideBase;
class Workbook;
class Worksheet;

namespace QuvAdaptors {

// ---- Reader and writer entry points ----------------------------------------
// documentFromData hands the bytes, error and options to the format's
// reader; documentFromFile reads the whole file first (a file that cannot
// be read: null with 0x8001 on the error object). Null on every failure,
// with the reader's code on the error object (0x8000 password required,
// 0x8002 wrong password).

namespace DOCXReaderWriter {
RefPtr<Document1> documentFromData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
RefPtr<Document1> documentFromFile(const std::string& path, ErrorOb* error, OfficeUIInfo* info);
RefPtr<Data> dataFromDocument(Document1* document, ErrorOb* error, OfficeUIInfo* info);
RefPtr<Data> encryptedDataFromDocument(Document1* document, ErrorOb* error, OfficeUIInfo* info);
// A new document of one empty paragraph; the paper (when given) becomes its
// default paper size.
Ref<Document1> document(const PaperInfo* paperInfo);
} // namespace DOCXReaderWriter

namespace XLSXReaderWriter {
RefPtr<::kelmo::Workbook> documentFromData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
RefPtr<::kelmo::Workbook> documentFromFile(const std::string& path, ErrorOb* error, OfficeUIInfo* info);
RefPtr<Data> dataFromDocument(::kelmo::Workbook* document, ErrorOb* error, OfficeUIInfo* info);
// A new workbook whose one worksheet has the name.
Ref<::kelmo::Workbook> documentWithName(const String* sheetName);
} // namespace XLSXReaderWriter

namespace PPTXReaderWriter {
RefPtr<PresentationDocument> documentFromData(const Data* data, ErrorOb* error, PresentationUIInfo* info);
RefPtr<PresentationDocument> documentFromFile(const std::string& path, ErrorOb* error, PresentationUIInfo* info);
RefPtr<Data> dataFromDocument(PresentationDocument* document, ErrorOb* error, PresentationUIInfo* info);
Ref<PresentationDocument> document();
} // namespace PPTXReaderWriter

// DOC and PPT open into their models and save from their records; XLS opens
// into the workbook model and saves from its records.
namespace DOCReaderWriter {
RefPtr<Document1> documentFromData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
RefPtr<Document1> documentFromFile(const std::string& path, ErrorOb* error, OfficeUIInfo* info);
RefPtr<Data> dataFromDocument(Document1* document, ErrorOb* error, OfficeUIInfo* info);
} // namespace DOCReaderWriter
namespace XLSReaderWriter {
RefPtr<::kelmo::Workbook> documentFromData(const Data* data, ErrorOb* error, OfficeUIInfo* info);
RefPtr<::kelmo::Workbook> documentFromFile(const std::string& path, ErrorOb* error, OfficeUIInfo* info);
RefPtr<Data> dataFromDocument(::kelmo::Workbook* document, ErrorOb* error, OfficeUIInfo* info);
} // namespace XLSReaderWriter
namespace PPTReaderWriter {
RefPtr<PresentationDocument> documentFromData(const Data* data, ErrorOb* error, PresentationUIInfo* info);
RefPtr<PresentationDocument> documentFromFile(const std::string& path, ErrorOb* error, PresentationUIInfo* info);
RefPtr<Data> dataFromDocument(PresentationDocument* document, ErrorOb* error, PresentationUIInfo* info);
} // namespace PPTReaderWriter

namespace SpreadsheetCSV {
// The workbook of the file's comma-separated values; null when the file
// cannot be read. Never writes errorString.
RefPtr<::kelmo::Workbook> documentFromFile(const std::string& path, std::string* errorString);
} // namespace SpreadsheetCSV

namespace Workbook {
// The worksheet's displayed values as CSV, written to the file whole or
// not at all; false (with the reason) when that failed.
bool saveDocumentToCSVFile(Worksheet* worksheet, const std::string& fileName, std::string* errorString);
} // namespace Workbook

// ---- Option objects ----------------------------------------------------------
// A fresh one has no password, clean-on-save YES and progress 0.

namespace DocumentUIInfo {
Ref<::kelmo::DocumentUIInfo> info();
Ref<::kelmo::DocumentUIInfo> infoWithPassword(const String* password);
Ref<::kelmo::DocumentUIInfo> infoWithPassword(const String* password, bool cleanOnSave);
} // namespace DocumentUIInfo
namespace WorkbookUIInfo {
Ref<::kelmo::WorkbookUIInfo> infoWithPassword(const String* password);
Ref<::kelmo::WorkbookUIInfo> infoWithPassword(const String* password, bool cleanOnSave);
Ref<::kelmo::WorkbookUIInfo> infoWithPasswordSupport(const String* password, bool supportPasswordProtection);
} // namespace WorkbookUIInfo
namespace PresentationUIInfo {
Ref<::kelmo::PresentationUIInfo> infoWithPassword(const String* password);
Ref<::kelmo::PresentationUIInfo> infoWithPassword(const String* password, bool cleanOnSave);
} // namespace PresentationUIInfo

// ---- Worksheet structure edits -----------------------------------------------
// perform(sheet, NO, edit) answers the engine's verdict: 0 allowed, 1 an
// array formula in the way, 2 a data table, 3 a pivot table, 4 a protected
// sheet. perform(sheet, YES, edit) asks the same first and does the edit
// only when it is allowed: 0 when done, else the verdict. worksheet is the
// source of a move or copy (null: this one).

struct moveRowsFrom {
    int32_t from, to, count;
    ::kelmo::Worksheet* worksheet = nullptr;
};
struct moveColsFrom {
    int32_t from, to, count;
    ::kelmo::Worksheet* worksheet = nullptr;
};
struct moveCellsFromCol {
    int32_t fromCol, fromRow, toCol, toRow, colCount, rowCount;
    ::kelmo::Worksheet* worksheet = nullptr;
};
struct copyRowsFrom {
    int32_t from, to, count;
    ::kelmo::Worksheet* worksheet = nullptr;
};
struct copyColsFrom {
    int32_t from, to, count;
    ::kelmo::Worksheet* worksheet = nullptr;
};
struct copyCellsFromCol {
    int32_t fromCol, fromRow, toCol, toRow, colCount, rowCount;
    ::kelmo::Worksheet* worksheet = nullptr;
};
struct emptyRowsAt {
    int32_t row, count, clearType;
};
struct emptyColsAt {
    int32_t col, count, clearType;
};
struct emptyCellsFromCol {
    int32_t col1, row1, col2, row2, clearType;
};
struct emptyCellAtCol {
    int32_t col, row, clearType;
};
struct deleteRowsAt {
    int32_t row, count;
};
struct deleteColsAt {
    int32_t col, count;
};
// The screens never shift cells: YES empties the block (clear type 0).
struct deleteCellsFromCol {
    int32_t col1, row1, col2, row2;
};
struct insertRowsAt {
    int32_t row, count;
};
struct insertColsAt {
    int32_t col, count;
};
// YES answers the paste's success flag, 1 or 0.
struct setClipboardData {
    const Data* data;
    bool sameWorkbook;
    int32_t col, row, colCount, rowCount;
};

int32_t perform(::kelmo::Worksheet& sheet, bool perform, const moveRowsFrom& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const moveColsFrom& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const moveCellsFromCol& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const copyRowsFrom& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const copyColsFrom& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const copyCellsFromCol& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const emptyRowsAt& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const emptyColsAt& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const emptyCellsFromCol& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const emptyCellAtCol& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const deleteRowsAt& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const deleteColsAt& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const deleteCellsFromCol& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const insertRowsAt& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const insertColsAt& edit);
int32_t perform(::kelmo::Worksheet& sheet, bool perform, const setClipboardData& edit);

// ---- Other worksheet and workbook adaptors ------------------------------------
RefPtr<String> cellValueForColumn(::kelmo::Worksheet& sheet, int32_t col, int32_t row);
RefPtr<String> editStringForCol(::kelmo::Worksheet& sheet, int32_t col, int32_t row);
RefPtr<Data> clipboardDataWithLeft(::kelmo::Worksheet& sheet, int32_t left, int32_t top, int32_t cols, int32_t rows);
::kelmo::Worksheet* addEmptyWorksheet(::kelmo::Workbook& workbook, const String* name);
// A new copy owned by the caller; null for a bad index.
RefPtr<String> newSheetName(const ::kelmo::Workbook& workbook, int64_t index);
bool deleteWorksheetAtIndex(::kelmo::Workbook& workbook, int64_t index);
void markDirty(::kelmo::Workbook& workbook);

// The existing cell, or null; with created, the cell made when missing.
Cell* cellForColumn(::kelmo::Worksheet& sheet, int32_t col, int32_t row);
RefPtr<Cell> cellForColumn(::kelmo::Worksheet& sheet, int32_t col, int32_t row, bool* created);
// The sheet's name (borrowed for the caller's use); null for a bad index.
RefPtr<String> sheetNameAtIndex(const ::kelmo::Workbook& workbook, int64_t index);

// ---- Presentation adaptors ----------------------------------------------------
uint32_t slideCount(const PresentationDocument& document);
// Null for a negative index or one past the end.
Slide* slideAtIndex(const PresentationDocument& document, int64_t index);
MasterSlide* masterSlideAtIndex(const PresentationDocument& document, int64_t index);
float slideWidth(const PresentationDocument& document);
float slideHeight(const PresentationDocument& document);
bool isDirty(const PresentationDocument& document);
// Marks clean when clean is YES; a NO is reported and marks the document
// dirty, so autosave does not skip its changes.
void setClean(PresentationDocument& document, bool clean, bool clearLastChange);
bool moveSlideFrom(PresentationDocument& document, int64_t from, int64_t to);
// The new slide at the index, on the layout; null when the layout is not
// the document's.
RefPtr<Slide> createSlide(PresentationDocument& document, int64_t index, LayoutSlide* layoutSlide);
void deleteSlideAtIndex(PresentationDocument& document, int64_t index);
SlideBase* masterSlide(const SlideBase& slide);
// A "rect" preset between the two corners (inches), added to the slide and
// to its file backing.
KelmoObjectBase* addRectangleAtX(Slide& slide, double x, double y, double endX, double endY);
bool slideHidden(const Slide& slide);
void setSlideHidden(Slide& slide, bool hidden);

// ---- Drawing-object adaptors --------------------------------------------------
// The style's colour with its low byte replaced by 255 x opacity, truncated.
uint32_t colorWithOpacity(const KelmoFillStyle& style);
uint32_t colorWithOpacity(const KelmoLineStyle& style);
// The colour from the whole value, the opacity from its low byte / 255.
void setColorWithOpacity(KelmoFillStyle& style, uint32_t value);
void setColorWithOpacity(KelmoLineStyle& style, uint32_t value);
void setColor(KelmoFillStyle& style, uint32_t color, float opacity);
void setColor(KelmoLineStyle& style, uint32_t color, float opacity);
float opacity(const KelmoFillStyle& style);
float opacity(const KelmoLineStyle& style);
// Shrinks the displayed extent on each side by half the fraction of its
// width (x) and height (y); nothing when a fraction or a side is NaN.
void applyInsetXPercentage(KelmoObjectBase& object, float x, float y);
// 0.3 of the height off a left-right arrow, of the width off an up-down
// arrow; any other object is left alone.
void applyDefaultInset(KelmoObjectBase& object);

// A copy with no parent, owned by the caller.
RefPtr<KelmoObjectBase> newCloneInternal(const KelmoObjectBase& object);
// 0 none, 1 solid, 2 picture, 3 gradient, 4 pattern.
int32_t fillType(const KelmoFillStyle& style);
// The shape's text object, made when create is YES and it is missing.
RefPtr<KelmoDocumentObject> embeddedText(KelmoGraphicObjectBase& object, bool create);
DorvelPosition* endPosition(KelmoGraphicObjectBase& object);
const Array* subObjects(const KelmoObjectGroup& group);
// The shape text's embedded document.
Object* document123(const KelmoDocumentObject& text);
OfficeUndoManager* undoManager(const OfficeDocument& document);

// ---- Word-processing adaptors -------------------------------------------------
// Whether the paragraph is at offset 0 of its section.
bool IsFirstParagraphInSection(Paragraph1& paragraph);
RefPtr<MarginInfo> marginInfo(Section1& section);
uint32_t columnCount(const Section1& section);
double columnSpacing(const Section1& section);
int32_t breakType(const Section1& section);
RefPtr<PaperInfo> paperInfo(Section1& section);
double topMargin(const MarginInfo& margins);
double bottomMargin(const MarginInfo& margins);
double leftMargin(const MarginInfo& margins);
double rightMargin(const MarginInfo& margins);
double width(const PaperInfo& paper);
double height(const PaperInfo& paper);
// The section at index of the document's content, or null.
Section1* sectionAtIndex(Document1& document, int64_t index);
// Whether the node's story is the header (footer) shown on the laid-out
// page; NO when the page has none.
bool isInHeader(BaseChildObject1& node, const CoreTextPageInfo* pageInfo);
bool isInFooter(BaseChildObject1& node, const CoreTextPageInfo* pageInfo);

// ---- Engine helpers ---------------------------------------------------------------
// A date built in UTC from the seven values (the flag reduced to one bit:
// two-digit years).
RefPtr<Date> DateWithParams(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t flag);
RefPtr<String> dateStringWithDate(const Date* date, int32_t format, bool utc);
RefPtr<String> timeStringWithDate(const Date* date, int32_t format, bool utc);
// Every occurrence of token replaced by value.
RefPtr<String> stringWithTemplate(const String* text, const String* token, const String* value, bool ignoreCase);
Ref<String> trimString(const String* text);
RefPtr<String> processedTextForOutput(const String* text);
// The colour as OOXML text: a name from the table (1 web, 2 highlight) or
// hexadecimal digits, with a hash and an alpha prefix when asked.
RefPtr<String> stringFromColor(uint32_t color, int32_t allowName, bool allowCustom, bool hash, bool alpha);

} // namespace QuvAdaptors
} // namespace kelmo

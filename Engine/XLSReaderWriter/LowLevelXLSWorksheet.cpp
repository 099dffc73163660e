/*
 * Carries the model's edits of one worksheet into its XLS records, and reads formula info, text
 * runs and stored cells back out. Model coordinates are 32-bit and are checked or clamped to the
 * sheet before they are narrowed to 16 bits. Structural edits change the records first, then
 * rebind the model cells to their new places, then count the edit. A move of single cells takes
 * two steps: emptying a cell parks its record, and setting the moved cell elsewhere takes the
 * record up again. Formula info and text runs are cached by cell and by shared string, so a cell's
 * cached formula must be dropped when its record is replaced.
 */
#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/DefinedName.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/FmtDets.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellFormatRecords.h"
#include "Engine/Spreadsheet/WorksheetRow.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/SpreadsheetBase/WorksheetSelection.h"
#include "Engine/XLS/XLSCellFormula.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocHelper.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSFormulaParser.h"
#include "Engine/XLS/XLSGlobalSubstream.h"
#include "Engine/XLS/PtgBNFHelper.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSSheetRecords.h"
#include "Engine/XLS/XLSSheetViewRecords.h"
#include "Engine/XLSReaderWriter/LowLevelXLSCell.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelmo {

namespace {

// Row flag saying that the row's own XF index counts; NewCellXF ignores the index without it, so
// SetRowStyleId sets both.
constexpr uint32_t kGhostDirty = 0x80;
// Row flag for a hidden row. A height of zero sets it too.
constexpr uint32_t kDyZero = 0x20;

} // namespace

LowLevelXLSWorksheet::LowLevelXLSWorksheet(XLSSpreadsheetModifier* modifier, Worksheet* worksheet, XLSWorksheet* sheet)
    : LowLevelWorksheet(modifier, worksheet),
      m_pXLSWorksheet(sheet)
{
}

XLSSpreadsheetModifier* LowLevelXLSWorksheet::Modifier() const
{
    // Unchecked cast: the constructor accepts only an XLS modifier, so the base class pointer is
    // known to be one.
    return static_cast<XLSSpreadsheetModifier*>(m_pSpreadsheetModifier);
}

int32_t LowLevelXLSWorksheet::GetDocumentIndex() const
{
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    return document ? document->GetSheetIndex(m_pXLSWorksheet.get()) : -1;
}

XLSDocumentRecord* LowLevelXLSWorksheet::FindSheetLevelRecord(std::initializer_list<uint16_t> numbers) const
{
    // Depth counts open substreams, so that records of one nested in the sheet, such as an
    // embedded chart, are passed over. Depth 0 is accepted as well as 1, which makes the search
    // work whether or not the list starts with the sheet's own BOF. With BOF, BOF, Window2, EOF,
    // Window2 the second Window2 is returned, as the first lies at depth 2.
    uint32_t depth = 0;
    for (const Ref<XLSDocumentRecord>& record : m_pXLSWorksheet->GetRecords()) {
        const uint16_t at = record->GetRecordNumber();
        if (at == XLSSubstream::kBOF || at == XLSSubstream::kBOF4)
            ++depth;
        else if (at == XLSSubstream::kEOF && depth > 0)
            --depth;
        else if (depth <= 1 && std::find(numbers.begin(), numbers.end(), at) != numbers.end())
            return record.get();
    }
    return nullptr;
}

Window2* LowLevelXLSWorksheet::GetWindow2() const
{
    // Null when the sheet has no such record; the view setters below then do nothing.
    XLSDocumentRecord* record = FindSheetLevelRecord({ Window2::kRecordNumber });
    return record ? DynamicCast<Window2>(record->GetXLSRecord()) : nullptr;
}

bool LowLevelXLSWorksheet::GetFilteringRows(int32_t* first, int32_t* last)
{
    constexpr uint16_t kAutoFilter = 0x009E;
    constexpr uint16_t kAutoFilter12 = 0x087E;
    constexpr uint8_t kFilterDatabase = 0x0D;
    Workbook* book = m_pWorksheet ? m_pWorksheet->GetWorkbook() : nullptr;
    // A sheet without an AutoFilter record filters nothing, even if a filter database name is
    // still defined. On each false return the two outputs are left unwritten.
    if (!book || !FindSheetLevelRecord({ kAutoFilter, kAutoFilter12 }))
        return false;
    // The filter's range is the sheet's own built-in filter database name.
    const int32_t index = book->FindWorksheetIndex(m_pWorksheet);
    Ref<String> database = String::Create(XLSFormulaNames::BuiltinName(kFilterDatabase));
    DefinedName* name = index >= 0 ? book->FindDefinedName(database.get(), index) : nullptr;
    // The lookup may also find a name that is not local to this sheet; only this sheet's own name
    // describes its filter.
    if (!name || name->GetLocalSheetIndex() != index)
        return false;
    auto* range = dynamic_cast<CellRange*>(name->ParseCellContent(m_pWorksheet));
    // A name's range is read relative to its use; the database's rows are
    // fixed ("$") in both corners, and only such a range names them alone.
    if (!range || !range->GetValid() || range->GetRefWorksheet() != m_pWorksheet || !range->GetRowFixed()
        || !range->GetRowFixed2())
        return false;
    *first = range->GetTop();
    *last = range->GetBottom();
    return true;
}

void LowLevelXLSWorksheet::SetName(const String* name)
{
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    const int32_t index = GetDocumentIndex();
    // The document renames by index, so a sheet that is not in its document (index -1) is left
    // alone.
    if (document && name && index >= 0)
        document->RenameSheet(uint32_t(index), name);
}

void LowLevelXLSWorksheet::SetSelected(bool selected)
{
    if (Window2* window = GetWindow2())
        window->SetFlag(Window2::kSelected, selected);
}

void LowLevelXLSWorksheet::SetShowGridlines(bool show)
{
    if (Window2* window = GetWindow2())
        window->SetFlag(Window2::kGridlines, show);
}

void LowLevelXLSWorksheet::SetShowRowColHeaders(bool show)
{
    if (Window2* window = GetWindow2())
        window->SetFlag(Window2::kHeaders, show);
}

ColInfo& LowLevelXLSWorksheet::ColInfoFor(uint16_t col)
{
    // An existing record is changed in place. Otherwise one is made for this column alone, so
    // callers can set a single property without touching its neighbours.
    if (XLSCol* found = m_pXLSWorksheet->GetCol(col))
        return *found->GetColInfo();
    // A new ColInfo starts at the width the column shows without one.
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    const double digit = document ? document->GetNormalFontWidth() : 0;
    // The sheet gives the width in twentieths of a point, while the record wants 1/256 of a
    // digit's width. With a digit 5.25 points wide, 840 is 42 points, 8 digits, and so 2048.
    // Without a known digit width the same 8 digits are assumed. The upper limit of 255 digits,
    // 65280, still fits 16 bits.
    const double points = m_pXLSWorksheet->GetColWidth(col, digit) / 20.0;
    const auto coldx
        = static_cast<uint16_t>(digit > 0 ? std::clamp(std::lround(points / digit * 256), 0L, 255L * 256) : 8 * 256);
    Ref<ColInfo> record = ColInfo::Create(col, col, coldx, kDefaultCellXF, 0, false, false, 0);
    // The reference is taken before the record is moved into the column, which keeps the object
    // alive after this function's own handle is given up.
    ColInfo& made = *record;
    m_pXLSWorksheet->InsertCol(XLSCol::Create(std::move(record)));
    return made;
}

Row& LowLevelXLSWorksheet::RowRecordFor(uint16_t row)
{
    // Creates the row if the sheet has none, so even clearing a flag through this leaves a row
    // record behind.
    return *m_pXLSWorksheet->GetOrCreateRow(row).GetRowRecord();
}

void LowLevelXLSWorksheet::SetColWidth(int32_t col, int32_t count, double size, int32_t bestFit)
{
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    const double digit = document ? document->GetNormalFontWidth() : 0;
    // Written as a negation so that a digit width that is not a number is refused along with zero;
    // the division below needs a positive one.
    if (!(digit > 0) || !std::isfinite(size))
        return;
    const auto coldx = static_cast<uint16_t>(std::clamp(std::lround(size / digit * 256), 0L, 255L * 256));
    // The loop is clipped to the sheet: a negative start loses the columns before 0, and those
    // past the last column are ignored.
    for (int32_t c = std::max(col, 0); c < col + count && c <= XLSWorksheet::kMaxCol; ++c) {
        ColInfo& record = ColInfoFor(uint16_t(c));
        record.Setcoldx(coldx);
        record.SetfUserSet(true);
        record.SetfBestFit(bestFit == 1);
    }
}

void LowLevelXLSWorksheet::SetHideCol(int32_t col, int32_t count, bool hidden)
{
    // Bit 0 of the column's flags hides it. The stored width stays, so showing the column again
    // brings it back.
    for (int32_t c = std::max(col, 0); c < col + count && c <= XLSWorksheet::kMaxCol; ++c)
        ColInfoFor(uint16_t(c)).SetFlag(0x0001, hidden);
}

void LowLevelXLSWorksheet::SetRowHeight(int32_t row, int32_t count, double size, int32_t customHeight)
{
    if (!std::isfinite(size))
        return;
    // Heights are kept in twentieths of a point, at most 409 points: 15 points become 300, and 500
    // points are cut to 8180.
    const auto twips = static_cast<uint16_t>(std::clamp(std::lround(size * 20), 0L, 409L * 20));
    for (int32_t r = std::max(row, 0); r < row + count && r <= 0xFFFF; ++r) {
        Row& record = RowRecordFor(uint16_t(r));
        record.SetmiyRw(twips);
        record.SetfUnsynced(customHeight != 0);
        // The hidden flag follows the height in both directions, so giving a hidden row a height
        // above zero shows it again.
        record.SetFlag(kDyZero, twips == 0);
    }
}

void LowLevelXLSWorksheet::SetHideRow(int32_t row, int32_t count, bool hidden)
{
    // Only the flag changes; the height in the record is kept for when the row is shown again.
    for (int32_t r = std::max(row, 0); r < row + count && r <= 0xFFFF; ++r)
        RowRecordFor(uint16_t(r)).SetFlag(kDyZero, hidden);
}

uint16_t LowLevelXLSWorksheet::NewCellXF(uint16_t col, uint16_t row) const
{
    // The format an empty place shows: the row's if it has one of its own, else the column's, else
    // the default. SetCellValue gives it to new cells, and SetCellStyleId uses it to tell when a
    // Blank record is not needed.
    if (XLSRow* xlsRow = m_pXLSWorksheet->GetRow(row)) {
        Row* record = xlsRow->GetRowRecord();
        if (record && record->HasFlag(kGhostDirty))
            return record->Getixfe_val();
    }
    if (XLSCol* xlsCol = m_pXLSWorksheet->GetCol(col))
        return xlsCol->GetColInfo()->Getixfe();
    return kDefaultCellXF;
}

FormulaInfo* LowLevelXLSWorksheet::GetCellFormulaInfo(int32_t col, int32_t row)
{
    if (col < 0 || row < 0 || col > XLSWorksheet::kMaxCol || row > 0xFFFF)
        return nullptr;
    const auto c = uint16_t(col);
    const auto r = uint16_t(row);
    const XLSCell* record = m_pXLSWorksheet->GetCell(c, r);
    if (!record || record->GetCellType() != XLSCell::FormulaValue)
        return nullptr;
    // Row in the upper half, column in the lower: row 2, column 3 is 0x20003. The other users of
    // this cache and of the moved records build the same key.
    const uint32_t key = uint32_t { r } << 16 | c;
    // A null result is cached too, so a formula that could not be read is not tried again. The
    // pointer returned is borrowed from the cache and ends with its entry.
    if (auto found = m_formulas.find(key); found != m_formulas.end())
        return found->second.get();
    RefPtr<FormulaInfo> info = XLSCellFormula::GetFormulaInfo(Modifier()->GetFormulaNames(), *m_pXLSWorksheet, *record);
    // Stored before the master is looked up, so a chain of masters leading back to this cell meets
    // the cache and the recursion ends.
    m_formulas[key] = info;
    // A cell an array formula covers finds its offset from the master's.
    if (info && info->Gettype() == 1 && !info->GetisMasterFormula()
        && (info->GetmasterCol() != col || info->GetmasterRow() != row)) {
        FormulaInfo* master = GetCellFormulaInfo(info->GetmasterCol(), info->GetmasterRow());
        // Only a real array master is linked; anything else found at that place leaves the member
        // without one.
        if (master && master->Gettype() == 1 && master->GetisMasterFormula())
            info->SetmasterFormula_(master);
    }
    return info.get();
}

void LowLevelXLSWorksheet::ForgetTakenFormula(int32_t col, int32_t row)
{
    if (col < 0 || row < 0 || col > XLSWorksheet::kMaxCol || row > 0xFFFF)
        return;
    // An array formula's stays: its members point at their master's.
    const auto found = m_formulas.find(uint32_t(row) << 16 | uint32_t(col));
    // The info is dropped only for formulas that stand alone; for those a later request reads the
    // record again.
    if (found != m_formulas.end() && found->second && found->second->Gettype() != 1)
        m_formulas.erase(found);
}

void LowLevelXLSWorksheet::SetCellValue(int32_t col, int32_t row, Cell* cell)
{
    if (col < 0 || row < 0 || col > XLSWorksheet::kMaxCol || row > 0xFFFF)
        return;
    const auto c = uint16_t(col);
    const auto r = uint16_t(row);
    XLSCell* existing = m_pXLSWorksheet->GetCell(c, r);
    // The format is read before the old record can be parked or replaced, so a new value keeps the
    // look of the cell, or of its place if it was empty.
    const uint16_t ixfe = existing ? existing->Getixfe() : NewCellXF(c, r);
    // Noted ahead of the branches, so a moved record, a formula and a plain value all count as
    // edits, and so does a formula that is then refused.
    Modifier()->NoteEditedCell(m_pWorksheet, col, row);
    // A cell the model moved here takes its record along: a formula, or a
    // cell not read yet (its value is only in the record).
    if (cell && (!cell->GetCellContent_() || cell->IsFormula()) && PlaceMovedRecord(c, r, *cell))
        return;
    if (cell && cell->GetCellContent_() && cell->IsFormula()) {
        // Formulas leave here because SetFormulaCell does its own clean-up, and only once it knows
        // that the formula can be stored.
        SetFormulaCell(c, r, ixfe, *cell);
        return;
    }
    if (!cell || !cell->GetCellContent_())
        KeepMovedRecord(c, r);
    // From here on the place no longer holds its old formula: the cached info would be stale, and
    // a formula shared from this cell must be released before its record is overwritten.
    m_formulas.erase(uint32_t { r } << 16 | c);
    m_pXLSWorksheet->ReleaseSharedFormulas(c, r);
    RefPtr<XLSCellValue> record;
    uint16_t number = 0;
    // No cell, or a cell without content, counts as type 0 and takes the default branch, which
    // empties the place.
    switch (cell && cell->GetCellContent_() ? cell->GetCellType_() : 0) {
    case 1: {
        RefPtr<String> text = cell->GetTextValue_(nullptr);
        // An entry the model kept as text although it was typed as a
        // formula (a union, an intersection it does not read): saving it
        // as text would lose the formula.
        if (text && text->Length() > 1 && text->View().front() == u'=') {
            Modifier()->RefuseEdit("the formula " + text->UTF8().substr(1)
                + " cannot be stored in BIFF8: the workbook's formulas do not read it");
            return;
        }
        uint32_t isst = 0;
        XLSDocument* document = m_pXLSWorksheet->GetDocument();
        XLSGlobalSubstream* globals = document ? document->GetGlobalSubstream() : nullptr;
        // Text cells hold an index into the workbook's shared strings, so without an index there
        // is nothing to write and the old record stays.
        if (!globals || !globals->AddSSTString(text ? text->View() : std::u16string_view(), isst))
            return;
        record = LabelSst::Create(r, c, ixfe, isst);
        number = LabelSst::kRecordNumber;
        break;
    }
    case 2:
        record = XLS_Number::Create(r, c, ixfe, cell->GetNumberValue_(nullptr));
        number = XLS_Number::kRecordNumber;
        break;
    case 6:
        record = BoolErr::CreateBool(r, c, ixfe, cell->GetLogicalValue_(nullptr));
        number = BoolErr::kRecordNumber;
        break;
    case 7:
        // The file numbers errors in its own way, so the model's code is translated first.
        record = BoolErr::CreateError(r, c, ixfe, XLSReaderWriter::BErrFromModelError(cell->GetErrorValue_()));
        number = BoolErr::kRecordNumber;
        break;
    default:
        // An emptied cell keeps its format as a Blank; one of the default
        // format goes.
        if (existing && ixfe != kDefaultCellXF && ixfe != 0) {
            record = Blank::Create(r, c, ixfe);
            number = Blank::kRecordNumber;
        } else if (XLSRow* xlsRow = m_pXLSWorksheet->GetRow(r)) {
            xlsRow->RemoveCell(c);
        }
        break;
    }
    if (record)
        m_pXLSWorksheet->InsertCell(XLSCell(number, record.releaseNonNull()));
    if (cell && record)
        cell->SetLowLevelCell(LowLevelXLSCell::Create(this, cell, c, r).get());
}

// ---- Cell formats

int32_t LowLevelXLSWorksheet::CellXFFor(uint32_t style) const
{
    // Finds the XF index a cell, row or column may store for a model style, or -1 when there is
    // none. A cell XF is returned as it is; a style XF is replaced by a cell XF of the same look,
    // which may add one to the workbook.
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    XLSGlobalSubstream* globals = document ? document->GetGlobalSubstream() : nullptr;
    const XF* xf = globals && style < 0xFFFF ? globals->GetXFRecord(style) : nullptr;
    if (!xf)
        return -1;
    if (!xf->fStyle)
        return int32_t(style);
    // No cell, row or column may name a style XF: a style the model matched
    // becomes a cell XF of that style. The model's format 0 (the Normal
    // style) is the first match of every default-looking format, so the
    // default cell XF serves when it looks the same.
    if (style == 0) {
        if (LooksLikeNormal(kDefaultCellXF))
            return kDefaultCellXF;
        // Else the first cell XF that does (found once: XFs are only added).
        if (m_normalCellXF == kNotLookedFor) {
            m_normalCellXF = -1;
            for (uint32_t i = 0, count = globals->GetNumXFRecords(); i < count && i < 0xFFFF; ++i) {
                if (LooksLikeNormal(i)) {
                    m_normalCellXF = int32_t(i);
                    break;
                }
            }
        }
        if (m_normalCellXF >= 0)
            return m_normalCellXF;
    }
    // The document cannot be null here, as the XF was found through it. 0xFFFF is its answer when
    // no XF could be added.
    const uint32_t made = document->InsertXFStyle(*CellFormat::Create(style, nullptr, 0));
    return made == 0xFFFF ? -1 : int32_t(made);
}

bool LowLevelXLSWorksheet::LooksLikeNormal(uint32_t xf) const
{
    Workbook* book = m_pWorksheet ? m_pWorksheet->GetWorkbook() : nullptr;
    CellFormat* normal = book ? book->GetCellFormat(0) : nullptr;
    // Style XFs and unknown indexes never count as looking like Normal, so a match can be stored
    // in a cell at once.
    CellFormat* format = book && IsKnownXF(xf) ? book->GetCellFormat(xf) : nullptr;
    return normal && format && format->Match(normal);
}

bool LowLevelXLSWorksheet::IsKnownXF(uint32_t style) const
{
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    XLSGlobalSubstream* globals = document ? document->GetGlobalSubstream() : nullptr;
    // 0xFFFF marks failure elsewhere and is not looked up as an index.
    const XF* xf = globals && style < 0xFFFF ? globals->GetXFRecord(style) : nullptr;
    return xf && !xf->fStyle;
}

void LowLevelXLSWorksheet::ClearCellFormat(int32_t col, int32_t row)
{
    // Only an existing record is reset; an empty place has no format of its own to clear.
    if (col < 0 || row < 0 || col > XLSWorksheet::kMaxCol || row > 0xFFFF)
        return;
    // The default cell XF: XF 0 is a style, which no cell may name.
    if (XLSCell* record = m_pXLSWorksheet->GetCell(uint16_t(col), uint16_t(row)))
        record->GetCellValue()->Setixfe(IsKnownXF(kDefaultCellXF) ? kDefaultCellXF : 0);
}

void LowLevelXLSWorksheet::SetCellStyleId(int32_t col, int32_t row, uint32_t style)
{
    // The request is kept because style is overwritten with the resolved XF below, and the test
    // for Normal needs the model's own 0.
    const uint32_t requested = style;
    const int32_t xf = CellXFFor(style);
    if (col < 0 || row < 0 || col > XLSWorksheet::kMaxCol || row > 0xFFFF || xf < 0)
        return;
    style = uint32_t(xf);
    const auto c = uint16_t(col);
    const auto r = uint16_t(row);
    if (XLSCell* record = m_pXLSWorksheet->GetCell(c, r)) {
        // A record whose own XF already looks like Normal keeps it.
        if (!(requested == 0 && LooksLikeNormal(record->Getixfe())))
            record->GetCellValue()->Setixfe(uint16_t(style));
        return;
    }
    // A format on an empty cell is a Blank record; the place's own XF needs none.
    if (style == NewCellXF(c, r))
        return;
    // The Blank record carries only the format. It is written when the wanted XF differs from the
    // one the row or column would give.
    m_pXLSWorksheet->InsertCell(XLSCell(Blank::kRecordNumber, Blank::Create(r, c, uint16_t(style))));
}

void LowLevelXLSWorksheet::SetColStyleId(int32_t col, uint32_t style)
{
    const int32_t xf = CellXFFor(style);
    if (col < 0 || col > XLSWorksheet::kMaxCol || xf < 0)
        return;
    // A column without a record, or whose XF already looks like Normal, keeps it.
    XLSCol* existing = m_pXLSWorksheet->GetCol(uint16_t(col));
    // Without this test, resetting a column to Normal would create a record for a column that
    // needs none.
    if (style == 0 && (!existing || LooksLikeNormal(existing->GetColInfo()->Getixfe())))
        return;
    ColInfoFor(uint16_t(col)).Setixfe(uint16_t(xf));
}

void LowLevelXLSWorksheet::SetRowStyleId(int32_t row, uint32_t style)
{
    // Row records hold a 12-bit XF index.
    const int32_t xf = CellXFFor(style);
    // An index of 4096 or more would not fit the row's field and is refused rather than cut to
    // another format.
    if (row < 0 || row > 0xFFFF || xf < 0 || xf > 0xFFF)
        return;
    // A row without a format of its own, or whose XF already looks like
    // Normal, keeps it.
    if (style == 0) {
        XLSRow* existing = m_pXLSWorksheet->GetRow(uint16_t(row));
        Row* own = existing ? existing->GetRowRecord() : nullptr;
        if (!own || !own->HasFlag(kGhostDirty) || LooksLikeNormal(own->Getixfe_val()))
            return;
    }
    Row& record = RowRecordFor(uint16_t(row));
    record.Setixfe_val(uint16_t(xf));
    // Set together with the index: without the flag, new cells in the row would pass over its
    // format.
    record.SetFlag(kGhostDirty, true);
}

// ---- Formulas written as tokens ----

namespace {

// A record body holds at most this many bytes; a Formula's fixed part
// takes 20 of them.
constexpr uint32_t kMaxFormulaData = 8224 - Formula::kFixedLength;

// A reference the formula names a sheet for that is none of the workbook's
// (a span of sheets, a sheet of another workbook, a name no sheet has):
// the model reads it as #REF! and keeps no name to store.
bool NamesMissingSheet(const CellContentBase& content, int32_t depth = 0)
{
    // A reference answers for itself: it fails when a sheet was named but not found. One that
    // names no sheet means the formula's own and is fine.
    if (auto* cell = DynamicCast<CellReference>(&content))
        return cell->IsWorksheetSpecified() && !cell->GetRefWorksheet();
    if (auto* range = DynamicCast<CellRange>(&content))
        return range->IsWorksheetSpecified() && !range->GetRefWorksheet();
    // The model's parse is bounded far below this.
    if (depth > 4096)
        return false;
    // Operators and functions are searched through their arguments, and the first bad reference
    // ends the search.
    std::vector<CellContentBase*> children;
    content.GetChildContents(children);
    for (const CellContentBase* child : children) {
        if (child && NamesMissingSheet(*child, depth + 1))
            return true;
    }
    return false;
}

} // namespace

bool LowLevelXLSWorksheet::SetFormulaCell(uint16_t col, uint16_t row, uint16_t ixfe, Cell& cell)
{
    XLSSpreadsheetModifier* modifier = Modifier();
    // An array formula keeps its Array record or is refused: never text.
    if (cell.GetFormulaState() == 1) {
        modifier->RefuseEdit("an array formula typed into an XLS workbook is not stored");
        return false;
    }
    CellContentBase* content = cell.GetCellContent_();
    RefPtr<String> text = content ? content->GetEditString(false) : nullptr;
    if (content && NamesMissingSheet(*content)) {
        modifier->RefuseEdit("the formula names a sheet this workbook does not have (a span of sheets or a sheet of "
                             "another workbook is not stored)");
        return false;
    }
    std::vector<Ref<PtgRecord>> tokens;
    std::string reason;
    // The tokens are made from the text the model would show for editing, not from its tree; a
    // formula without such text is refused here as well.
    if (!text || !PtgBNFHelper::PtgRecordsFromText(text.get(), m_pXLSWorksheet.get(), tokens, &reason)) {
        modifier->RefuseEdit("the formula " + (text ? text->UTF8() : std::string())
            + " cannot be stored in BIFF8: " + (reason.empty() ? std::string("it has no token form") : reason));
        return false;
    }
    Ref<MemoryOutputStream> bytes = MemoryOutputStream::Create(64);
    uint32_t count = 0;
    const uint8_t* data = nullptr;
    // The order matters: the tokens are written first, and GetBytes then fills in the count that
    // the last test reads. With 20 fixed bytes the limit is 8204, so tokens of 8205 bytes are
    // refused.
    if (!XLSParsedFormula::Create(std::move(tokens))->WriteToStream(bytes.get()) || !(data = bytes->GetBytes(&count))
        || count > kMaxFormulaData) {
        modifier->RefuseEdit("the formula " + text->UTF8() + " is too long for a BIFF8 Formula record");
        return false;
    }
    // The sheet's names may have grown an XTI for a sheet the formula names.
    modifier->FormulaNamesChanged();
    // The cached info describes the formula being replaced. Left in place, it would be handed out
    // by GetCellFormulaInfo instead of the new one.
    m_formulas.erase(uint32_t { row } << 16 | col);
    m_pXLSWorksheet->ReleaseSharedFormulas(col, row);
    Ref<Formula> record = Formula::Create(row, col, ixfe);
    record->SetFormula(data, count);
    m_pXLSWorksheet->InsertCell(XLSCell(Formula::kRecordNumber, std::move(record)));
    // Ties the model cell to the place of its new record, which later lookups go through.
    cell.SetLowLevelCell(LowLevelXLSCell::Create(this, &cell, col, row).get());
    return true;
}

bool LowLevelXLSWorksheet::WriteFormulaResult(XLSCell& record, Cell& cell)
{
    // Puts the model's computed value into a Formula record without touching its tokens. Returns
    // false for another kind of record, or when a text result cannot be written out.
    auto* formula = DynamicCast<Formula>(record.GetCellValue());
    if (!formula)
        return false;
    RefPtr<String> text;
    uint8_t kind = 0xFF;
    uint8_t value = 0;
    switch (cell.GetCellType_()) {
    case 1:
        text = cell.GetTextValue_(nullptr);
        // Kind 0 promises a String record after the formula; 3 is an empty text, which needs none.
        kind = text && !text->IsEmpty() ? 0 : 3;
        break;
    case 6:
        kind = 1;
        value = cell.GetLogicalValue_(nullptr) ? 1 : 0;
        break;
    case 7:
        kind = 2;
        value = XLSReaderWriter::BErrFromModelError(cell.GetErrorValue_());
        break;
    default:
        break;
    }
    std::vector<Ref<XLSDocumentRecord>> strings;
    if (kind == 0xFF) {
        // The eight result bytes hold a double: the low six go into bytes 1 to 6 and the top two
        // into fExprO. For 1.0 the six are zero and fExprO is 0x3FF0. A type with no case above is
        // written as 0.
        const double number = cell.GetCellType_() == 2 ? cell.GetNumberValue_(nullptr) : 0.0;
        uint8_t raw[8];
        std::memcpy(raw, &number, 8);
        for (int i = 1; i <= 6; ++i)
            formula->Setbyte(i, raw[i - 1]);
        formula->SetfExprO(static_cast<uint16_t>(raw[6] | raw[7] << 8));
    } else {
        for (int i = 1; i <= 6; ++i)
            formula->Setbyte(i, 0);
        // 0xFFFF in fExprO says the result is not a number; no finite double has these top bytes.
        // Byte 1 then gives the kind and byte 3 the value, so TRUE is 01 00 01 00 00 00 FF FF.
        formula->Setbyte(1, kind);
        formula->Setbyte(3, value);
        formula->SetfExprO(0xFFFF);
        // A text result follows as a String record, continued past one
        // record's length.
        Ref<MemoryOutputStream> bytes = MemoryOutputStream::Create(64);
        if (kind == 0 && !XLSDocHelper::WriteXLUnicodeString(*bytes, *text))
            return false;
        uint32_t count = 0;
        const uint8_t* data = bytes->GetBytes(&count);
        // Cuts the written bytes back into records, each with a number and a length of two bytes
        // ahead of its data. A length of 10 at offset 0 puts the next header at 14. For a result
        // other than non-empty text the stream is empty and the loop adds nothing.
        for (uint32_t at = 0; data && at + 4 <= count;) {
            const uint16_t number = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
            const uint32_t length = static_cast<uint32_t>(data[at + 2] | data[at + 3] << 8);
            if (length > count - at - 4)
                return false;
            Ref<XLSDocumentRecord> made = XLSDocumentRecord::Create(number);
            made->SetRawData(std::vector<uint8_t>(data + at + 4, data + at + 4 + length));
            strings.push_back(std::move(made));
            at += 4 + length;
        }
    }
    // Called for numbers too, with an empty list, so that the text of an earlier result does not
    // stay behind the formula.
    record.ReplaceStringResult(std::move(strings));
    return true;
}

// ---- Structural edits

namespace {

uint16_t ClampRow(int32_t row)
{
    // Values outside the sheet go to its nearest edge: -1 becomes 0 and 70000 becomes 65535.
    return uint16_t(std::clamp(row, 0, 0xFFFF));
}

uint16_t ClampCol(int32_t col)
{
    return uint16_t(std::clamp(col, 0, int32_t { XLSWorksheet::kMaxCol }));
}

// The model's count, cut to what the sheet holds from the place on.
uint32_t CountFrom(int32_t first, int32_t count, uint32_t size)
{
    if (count <= 0 || first < 0 || uint32_t(first) >= size)
        return 0;
    // In a sheet of 65536 rows, 10 rows from row 65530 on are cut to 6. A result of 0 tells the
    // caller there is nothing to do.
    return std::min<uint32_t>(uint32_t(count), size - uint32_t(first));
}

} // namespace

void LowLevelXLSWorksheet::RebindModelCells()
{
    Worksheet* sheet = m_pWorksheet;
    if (!sheet)
        return;
    // Walks the model's occupied cells and gives each binding the place its cell has now. It
    // relies on the model's grid and the records agreeing at the time of the call; otherwise cells
    // would read their neighbours' records.
    for (int32_t r = 0; r < sheet->GetRowCount() && r <= 0xFFFF; ++r) {
        WorksheetRow* row = sheet->GetRow_(r);
        if (!row)
            continue;
        for (const auto& slot : row->GetOccupiedCells()) {
            auto* bound = DynamicCast<LowLevelXLSCell>(slot.second->GetLowLevelCell());
            // A cell still bound to another sheet is skipped: its position is the key under which
            // that sheet parked its record.
            if (bound && bound->m_pLowLevelWorksheet == this && slot.first <= XLSWorksheet::kMaxCol)
                bound->SetPosition(uint16_t(slot.first), uint16_t(r));
        }
    }
}

void LowLevelXLSWorksheet::InsertRows(int32_t row, int32_t count)
{
    const uint32_t n = CountFrom(row, count, 0x10000);
    if (n == 0)
        return;
    // From row 0 the count can reach 65536, which would become 0 in 16 bits, hence the cut to
    // 65535.
    m_pXLSWorksheet->InsertRows(uint16_t(row), uint16_t(std::min<uint32_t>(n, 0xFFFF)));
    // Must follow the change of the records: until then a binding looks up its record at the old
    // place. The edit is counted last, which tells formula cells that their references may have
    // moved.
    RebindModelCells();
    Modifier()->NoteStructureEdit();
}

void LowLevelXLSWorksheet::DeleteRows(int32_t row, int32_t count)
{
    const uint32_t n = CountFrom(row, count, 0x10000);
    if (n == 0)
        return;
    // Here the count is passed in 32 bits, so deleting all 65536 rows works without a cut.
    m_pXLSWorksheet->DeleteRows(uint16_t(row), n);
    RebindModelCells();
    Modifier()->NoteStructureEdit();
}

void LowLevelXLSWorksheet::InsertCols(int32_t col, int32_t count)
{
    const uint32_t n = CountFrom(col, count, XLSWorksheet::kMaxCol + 1);
    if (n == 0)
        return;
    // A sheet's 256 columns fit 16 bits, so this count needs no further limit.
    m_pXLSWorksheet->InsertColumns(uint16_t(col), uint16_t(n));
    RebindModelCells();
    Modifier()->NoteStructureEdit();
}

void LowLevelXLSWorksheet::DeleteCols(int32_t col, int32_t count)
{
    const uint32_t n = CountFrom(col, count, XLSWorksheet::kMaxCol + 1);
    if (n == 0)
        return;
    m_pXLSWorksheet->DeleteColumns(uint16_t(col), n);
    RebindModelCells();
    Modifier()->NoteStructureEdit();
}

void LowLevelXLSWorksheet::KeepMovedRecord(uint16_t col, uint16_t row)
{
    // An empty place has nothing to park, and an older parked record under the same key stays as
    // it is.
    if (!m_pXLSWorksheet->GetCell(col, row))
        return;
    // A member of a shared formula leaves with the formula as its own.
    m_pXLSWorksheet->UnshareFormula(col, row);
    // Comes after the unsharing, so that the leaving cell already has its own formula, and before
    // its record is taken out.
    m_pXLSWorksheet->ReleaseSharedFormulas(col, row);
    XLSRow* xlsRow = m_pXLSWorksheet->GetRow(row);
    std::optional<XLSCell> taken = xlsRow ? xlsRow->RemoveCell(col) : std::nullopt;
    // Filed under the place it left, which the moved cell's binding still names. A second record
    // from the same place replaces the first.
    if (taken)
        m_movedFormulas.insert_or_assign(uint32_t { row } << 16 | col, std::move(*taken));
}

bool LowLevelXLSWorksheet::PlaceMovedRecord(uint16_t col, uint16_t row, Cell& cell)
{
    auto* bound = DynamicCast<LowLevelXLSCell>(cell.GetLowLevelCell());
    // A cell without a binding, or one already bound to this very place, has not moved; the caller
    // then stores it in the usual way.
    if (!bound || (bound->m_pLowLevelWorksheet == this && bound->GetCol() == col && bound->GetRow() == row))
        return false;
    // A cell moved from another sheet of the workbook brings its record from
    // that sheet's emptied ones.
    auto* from = static_cast<LowLevelXLSWorksheet*>(bound->m_pLowLevelWorksheet);
    // Sharing a modifier means sharing a workbook. A record from another workbook would carry
    // string and format indexes that mean something else here.
    if (!from || from->m_pSpreadsheetModifier != m_pSpreadsheetModifier)
        return false;
    // Looked up by the old place: a cell bound to row 4, column 1 and now set at row 9 is found
    // under 0x40001. Without a parked record the move is not completed here.
    auto found = from->m_movedFormulas.find(uint32_t { bound->GetRow() } << 16 | bound->GetCol());
    if (found == from->m_movedFormulas.end())
        return false;
    // Taken out before the entry is erased, since erasing destroys what is left in it.
    XLSCell record = std::move(found->second);
    from->m_movedFormulas.erase(found);
    m_formulas.erase(uint32_t { row } << 16 | col);
    m_pXLSWorksheet->ReleaseSharedFormulas(col, row);
    // The record carries its own row and column, which must name the new place before it goes into
    // the table.
    record.GetCellValue()->Setrw(row);
    record.GetCellValue()->Setcol(col);
    m_pXLSWorksheet->InsertCell(std::move(record));
    if (XLSRow* xlsRow = m_pXLSWorksheet->GetRow(row))
        xlsRow->UpdateColumnBounds();
    // Within one sheet the binding only changes position. From another sheet a new one is needed,
    // as a binding belongs to the worksheet it was made for.
    if (from == this)
        bound->SetPosition(col, row);
    else
        cell.SetLowLevelCell(LowLevelXLSCell::Create(this, &cell, col, row).get());
    return true;
}

void LowLevelXLSWorksheet::MovedCells(
    int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t cols, int32_t rows)
{
    // Records emptied and not placed again were moved off the sheet or
    // overwritten: they go.
    m_movedFormulas.clear();
    // Runs after the cells themselves have been set: this step lets the sheet follow the move,
    // then bindings and edit count are brought up to date.
    m_pXLSWorksheet->MovedCells(srcCol, srcRow, dstCol, dstRow, cols, rows);
    RebindModelCells();
    Modifier()->NoteStructureEdit();
}

void LowLevelXLSWorksheet::EmptiedCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    // A range that starts past the sheet is dropped, since clamping would turn it into the last
    // row or column. One that only ends past it is cut.
    if (col2 < col1 || row2 < row1 || col1 > XLSWorksheet::kMaxCol || row1 > 0xFFFF)
        return;
    m_pXLSWorksheet->EmptiedCells(ClampCol(col1), ClampRow(row1), ClampCol(col2), ClampRow(row2));
}

void LowLevelXLSWorksheet::RearrangeRows(
    const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    // Rows outside the sheet are refused rather than clamped: the order has one entry per row from
    // row1 on, and a shorter range would no longer match it.
    if (row1 < 0 || row2 > 0xFFFF || col1 < 0 || col2 < col1)
        return;
    m_pXLSWorksheet->RearrangeRows(order, ClampCol(col1), uint16_t(row1), ClampCol(col2), uint16_t(row2));
    RebindModelCells();
    Modifier()->NoteStructureEdit();
    NoteRearrangedCells(order, col1, row1, col2, row2, true);
}

void LowLevelXLSWorksheet::NoteRearrangedCells(
    const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2, bool rows)
{
    // Each moved cell holds another value where it is now: its formula, and
    // those reading the place, get their results written at save.
    const int32_t lastCol = std::min(col2, std::min<int32_t>(m_pWorksheet->GetColExtent() - 1, XLSWorksheet::kMaxCol));
    const int32_t lastRow = std::min(row2, std::min<int32_t>(m_pWorksheet->GetRowExtent() - 1, 0xFFFF));
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t line = (rows ? row1 : col1) + int32_t(k);
        // An entry equal to its own line did not move. With row1 = 5 and the order 5, 7, 6, row 5
        // is skipped and the cells of rows 6 and 7 are noted.
        if (order[k] == line)
            continue;
        for (int32_t across = rows ? col1 : row1; across <= (rows ? lastCol : lastRow); ++across) {
            const int32_t col = rows ? across : line, row = rows ? line : across;
            if (m_pWorksheet->GetCell(col, row))
                Modifier()->NoteEditedCell(m_pWorksheet, col, row);
        }
    }
}

void LowLevelXLSWorksheet::RearrangeCols(
    const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    // The mirror of RearrangeRows: here the columns must lie within the sheet, and the rows are
    // clamped.
    if (col1 < 0 || col2 > XLSWorksheet::kMaxCol || row1 < 0 || row2 < row1)
        return;
    m_pXLSWorksheet->RearrangeCols(order, uint16_t(col1), ClampRow(row1), uint16_t(col2), ClampRow(row2));
    RebindModelCells();
    Modifier()->NoteStructureEdit();
    NoteRearrangedCells(order, col1, row1, col2, row2, false);
}

int32_t LowLevelXLSWorksheet::CanEditCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    // Only asks; the sheet's answer is passed on unchanged. A range reaching past the sheet is
    // judged by the part clamped into it.
    return m_pXLSWorksheet->CanEditCells(ClampCol(col1), ClampRow(row1), ClampCol(col2), ClampRow(row2));
}

int32_t LowLevelXLSWorksheet::CanDeleteCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    return m_pXLSWorksheet->CanDeleteCells(ClampCol(col1), ClampRow(row1), ClampCol(col2), ClampRow(row2));
}

int32_t LowLevelXLSWorksheet::CanInsertCols(int32_t col, int32_t count)
{
    // The count is clamped before it is narrowed, so 65536 is asked as 65535 and not as 0.
    return m_pXLSWorksheet->CanInsertCols(ClampCol(col), uint16_t(std::clamp(count, 0, 0xFFFF)));
}

int32_t LowLevelXLSWorksheet::CanInsertRows(int32_t row, int32_t count)
{
    return m_pXLSWorksheet->CanInsertRows(ClampRow(row), uint16_t(std::clamp(count, 0, 0xFFFF)));
}

// ---- View state

void LowLevelXLSWorksheet::MergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    if (col < 0 || row < 0 || cols < 0 || rows < 0 || col > XLSWorksheet::kMaxCol || row > 0xFFFF)
        return;
    // The last column and row are sums: column 3 with cols 2 passes 5. Sums past the edge are
    // clamped.
    m_pXLSWorksheet->MergeCells(uint16_t(col), uint16_t(row), ClampCol(col + cols), ClampRow(row + rows));
}

void LowLevelXLSWorksheet::UnMergeCell(int32_t col, int32_t row)
{
    if (col >= 0 && row >= 0 && col <= XLSWorksheet::kMaxCol && row <= 0xFFFF)
        m_pXLSWorksheet->UnmergeCell(uint16_t(col), uint16_t(row));
}

void LowLevelXLSWorksheet::FreezePane(int32_t cols, int32_t rows, int32_t colStart, int32_t rowStart)
{
    if (cols < 0 || rows < 0 || colStart < 0 || rowStart < 0)
        return;
    // The model holds the frozen columns and rows and the first column and
    // row of the lower right pane; the frozen ones start that far before.
    const int32_t leftCol = colStart >= cols ? colStart - cols : 0;
    const int32_t topRow = rowStart >= rows ? rowStart - rows : 0;
    m_pXLSWorksheet->FreezePane(ClampCol(leftCol + cols), ClampRow(topRow + rows), ClampCol(leftCol), ClampRow(topRow));
}

void LowLevelXLSWorksheet::UnfreezePane()
{
    m_pXLSWorksheet->UnfreezePane();
}

void LowLevelXLSWorksheet::SetSelectedCells(WorksheetSelection* selection)
{
    if (!selection)
        return;
    std::vector<XLSWorksheet::SelectionRange> ranges;
    for (uint32_t i = 0; i < selection->CountAreas(); ++i) {
        const WorksheetSelectionArea* area = selection->GetAreaAt(i);
        uint16_t cf = 0, rf = 0, cl = 0, rl = 0;
        // Types 1 and 4 use all four edges. Type 2 takes rows over their full width, 3 takes
        // columns over their full height, and 5 is the whole sheet. Rows 3 to 4 of type 2 become
        // columns 0 to the last, rows 3 to 4. An unknown type stays at the first cell.
        switch (area->GetSelectionType()) {
        case 1:
        case 4:
            cf = ClampCol(area->GetLeftCol()), cl = ClampCol(area->GetRightCol());
            rf = ClampRow(area->GetTopRow()), rl = ClampRow(area->GetBottomRow());
            break;
        case 2:
            cl = XLSWorksheet::kMaxCol;
            rf = ClampRow(area->GetTopRow()), rl = ClampRow(area->GetBottomRow());
            break;
        case 3:
            cf = ClampCol(area->GetLeftCol()), cl = ClampCol(area->GetRightCol());
            rl = 0xFFFF;
            break;
        case 5:
            cl = XLSWorksheet::kMaxCol, rl = 0xFFFF;
            break;
        default:
            break;
        }
        ranges.push_back({ cf, rf, cl, rl });
    }
    m_pXLSWorksheet->SetSelectedCells(ranges);
}

void LowLevelXLSWorksheet::SetActiveCell(int32_t col, int32_t row)
{
    // A negative position is ignored, while one past the sheet moves to its edge.
    if (col >= 0 && row >= 0)
        m_pXLSWorksheet->SetActiveCell(ClampCol(col), ClampRow(row));
}

void LowLevelXLSWorksheet::SetColor(uint32_t rgba)
{
    m_pXLSWorksheet->SetColor(rgba);
}

RefPtr<CellTextRuns> LowLevelXLSWorksheet::GetTextRunsOfSSTEntry(uint32_t isst)
{
    auto found = m_textRuns.find(isst);
    // An entry without runs is cached as null, so each shared string is examined once, however
    // many cells use it.
    if (found != m_textRuns.end())
        return found->second;
    XLSDocument* document = m_pXLSWorksheet ? m_pXLSWorksheet->GetDocument() : nullptr;
    RefPtr<CellTextRuns> runs = document ? XLSReaderWriter::CreateTextRunsOfSSTEntry(*document, isst) : nullptr;
    m_textRuns.emplace(isst, runs);
    return runs;
}

} // namespace kelmo

namespace kelmo {

bool LowLevelXLSWorksheet::LeavesCellsInFile() const
{
    XLSDocument* document = m_pXLSWorksheet ? m_pXLSWorksheet->GetDocument() : nullptr;
    // True when the cells were left in the workbook stream and not loaded as records;
    // StreamStoredCells works only then.
    return document && document->GetCellsLeftInStream();
}

LowLevelWorksheet::StreamedCells LowLevelXLSWorksheet::StreamStoredCells(StoredCellSink& sink)
{
    XLSDocument* document = m_pXLSWorksheet ? m_pXLSWorksheet->GetDocument() : nullptr;
    Worksheet* sheet = m_pWorksheet;
    if (!document || !sheet || !document->GetCellsLeftInStream())
        return StreamedCells::Undecided;
    // The format index the read gives a cell (SetupWorksheetFromXLSWorksheet).
    const size_t xfCount = XLSReaderWriter::CountCellXFs(*document);
    // A cell naming an XF past the workbook's last one takes the default cell XF, or 0 when there
    // are too few for that.
    const uint32_t fallbackXF = xfCount > kDefaultCellXF ? kDefaultCellXF : 0;
    Workbook* workbook = sheet->GetWorkbook();
    CFRuleManager* rules = sheet->GetCFRuleManager();
    // Conditional formats may change what a cell shows, so with any rule on the sheet the short
    // road below is closed and each wanted cell is built in full.
    const bool plainNumbers = workbook && (!rules || !rules->HasRules());
    const bool date1904 = sheet->Use1904DateSystem();
    bool undecided = false;
    bool stopped = false;
    // The callback returns false to end the walk. The two flags record why, since the walk's own
    // result does not tell a stop by the sink from a failure.
    const bool walked = m_pXLSWorksheet->StreamCells(document->GetReadWorkbookStream(), [&](XLSCell& record) {
        const int32_t col = record.GetCol();
        const int32_t row = record.GetRow();
        const XLSCell::Type type = record.GetCellType();
        const auto kind = type == XLSCell::FormulaValue ? StoredCellSink::Kind::Formula
            : type == XLSCell::Empty                    ? StoredCellSink::Kind::Blank
                                                        : StoredCellSink::Kind::Value;
        bool wanted = false;
        // The sink is asked by place and kind before any value is decoded, so unwanted cells cost
        // little. A false answer ends the walk; wanted = false only skips the cell.
        if (!sink.WantsCell(col, row, kind, &wanted)) {
            stopped = true;
            return false;
        }
        if (!wanted)
            return true;
        const uint16_t ixfe = record.Getixfe();
        const uint32_t index = ixfe < xfCount ? ixfe : fallbackXF;
        // A finite number or a shared string in one of the workbook's
        // formats, no conditional format over it: the text
        // Cell::GetValueString makes of it.
        if (CellFormat* format = plainNumbers ? workbook->GetCellFormat(index) : nullptr) {
            double value = 0;
            if (type == XLSCell::NumberValue) {
                auto* number = DynamicCast<XLS_Number>(record.GetCellValue());
                // Clearing the format is how this road gives up: the cell then falls through to
                // the full one below.
                format = number ? format : nullptr;
                value = number ? number->Getnum() : 0;
            } else if (type == XLSCell::RKNumberValue) {
                auto* rk = DynamicCast<RK>(record.GetCellValue());
                format = rk ? format : nullptr;
                value = rk ? rk->GetValue() : 0;
            } else if (type == XLSCell::Text && record.GetRecordNumber() == LabelSst::kRecordNumber) {
                // A shared string a cell holds whole: the text the format
                // shows of it.
                auto* label = DynamicCast<LabelSst>(record.GetCellValue());
                XLSGlobalSubstream* globals = document->GetGlobalSubstream();
                RefPtr<String> shared = label && globals ? globals->GetSSTString(label->Getisst()) : nullptr;
                // A string longer than a cell may hold is left to the full road and is not shown
                // whole here.
                if (shared && shared->Length() <= SheetLimits::kMaxCellTextLength) {
                    FmtDets details;
                    RefPtr<String> text = WorkbookHelper::GetTextValue(&details, format, shared.get());
                    stopped = !sink.UseCell(col, row, kind, text ? *text : *KSTR(""));
                    return !stopped;
                }
                format = nullptr;
            } else {
                format = nullptr;
            }
            // Infinities and NaN also go the full road.
            if (format && std::isfinite(value)) {
                FmtDets details;
                Ref<MutableString> text = WorkbookHelper::GetNumericValue(&details, format, value, date1904);
                stopped = !sink.UseCell(col, row, kind, *text);
                return !stopped;
            }
        }
        // The cell the model shows: a formula's stored result, or the
        // value its record puts into the model's cell.
        Ref<Cell> cell = Cell::Create(sheet);
        // The scratch cell gets its place and format before its value, so that its text comes out
        // as at the real place. It is not put into the sheet.
        cell->SetContext(CellContext::Create(sheet, col, row));
        cell->SetFormatIndex(index);
        // Only a formula without a usable stored result makes the walk undecided. Another record
        // that puts nothing in, such as a Blank, goes to the sink with whatever text the empty
        // cell gives.
        if (!XLSReaderWriter::PutXLSCellValueIntoCell(*cell, record, *document)
            && kind == StoredCellSink::Kind::Formula) {
            undecided = true;
            return false;
        }
        RefPtr<String> text = cell->GetValueString();
        stopped = !sink.UseCell(col, row, kind, text ? *text : *KSTR(""));
        return !stopped;
    });
    // Tested first: this case ends the walk without setting stopped. Cells already handed to the
    // sink are not taken back, so the caller must be ready to discard them.
    if (undecided)
        return StreamedCells::Undecided;
    if (walked)
        return StreamedCells::Done;
    // A walk the sink did not stop failed on the bytes.
    return stopped ? StreamedCells::Stopped : StreamedCells::Undecided;
}

} // namespace kelmo

#include "Engine/XLSReaderWriter/LowLevelXLSWorksheet.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSCellFormatRecords.h"
#include "Engine/XLS/XLSCellFormula.h"
#include "Engine/XLS/XLSCellValueRecords.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLS/XLSRowColumnRecords.h"
#include "Engine/XLS/XLSSheetViewRecords.h"
#include "Engine/XLSReaderWriter/LowLevelXLSCell.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Engine/XLSReaderWriter/XLSSpreadsheetModifier.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr uint32_t kGhostDirty = 0x80;
constexpr uint32_t kDyZero = 0x20;

} // namespace

LowLevelXLSWorksheet::LowLevelXLSWorksheet(XLSSpreadsheetModifier* modifier, Worksheet* worksheet, XLSWorksheet* sheet)
    : LowLevelWorksheet(modifier, worksheet),
      m_pXLSWorksheet(sheet)
{
}

XLSSpreadsheetModifier* LowLevelXLSWorksheet::Modifier() const
{
    return static_cast<XLSSpreadsheetModifier*>(m_pSpreadsheetModifier);
}

int32_t LowLevelXLSWorksheet::GetDocumentIndex() const
{
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    return document ? document->GetSheetIndex(m_pXLSWorksheet.get()) : -1;
}

Window2* LowLevelXLSWorksheet::GetWindow2() const
{
    uint32_t depth = 0;
    for (const Ref<XLSDocumentRecord>& record : m_pXLSWorksheet->GetRecords()) {
        const uint16_t at = record->GetRecordNumber();
        if (at == XLSSubstream::kBOF || at == XLSSubstream::kBOF4)
            ++depth;
        else if (at == XLSSubstream::kEOF && depth > 0)
            --depth;
        else if (at == Window2::kRecordNumber && depth <= 1)
            return DynamicCast<Window2>(record->GetXLSRecord());
    }
    return nullptr;
}

void LowLevelXLSWorksheet::SetName(const String* name)
{
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    const int32_t index = GetDocumentIndex();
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
    if (XLSCol* found = m_pXLSWorksheet->GetCol(col))
        return *found->GetColInfo();
    // A new ColInfo starts at the width the column shows without one.
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    const double digit = document ? document->GetNormalFontWidth() : 0;
    const double points = m_pXLSWorksheet->GetColWidth(col, digit) / 20.0;
    const auto coldx
        = static_cast<uint16_t>(digit > 0 ? std::clamp(std::lround(points / digit * 256), 0L, 255L * 256) : 8 * 256);
    Ref<ColInfo> record = ColInfo::Create(col, col, coldx, kDefaultCellXF, 0, false, false, 0);
    ColInfo& made = *record;
    m_pXLSWorksheet->InsertCol(XLSCol::Create(std::move(record)));
    return made;
}

Row& LowLevelXLSWorksheet::RowRecordFor(uint16_t row)
{
    return *m_pXLSWorksheet->GetOrCreateRow(row).GetRowRecord();
}

void LowLevelXLSWorksheet::SetColWidth(int32_t col, int32_t count, double size, int32_t bestFit)
{
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    const double digit = document ? document->GetNormalFontWidth() : 0;
    if (!(digit > 0) || !std::isfinite(size))
        return;
    const auto coldx = static_cast<uint16_t>(std::clamp(std::lround(size / digit * 256), 0L, 255L * 256));
    for (int32_t c = std::max(col, 0); c < col + count && c <= XLSWorksheet::kMaxCol; ++c) {
        ColInfo& record = ColInfoFor(uint16_t(c));
        record.Setcoldx(coldx);
        record.SetfUserSet(true);
        record.SetfBestFit(bestFit == 1);
    }
}

void LowLevelXLSWorksheet::SetHideCol(int32_t col, int32_t count, bool hidden)
{
    for (int32_t c = std::max(col, 0); c < col + count && c <= XLSWorksheet::kMaxCol; ++c)
        ColInfoFor(uint16_t(c)).SetFlag(0x0001, hidden);
}

void LowLevelXLSWorksheet::SetRowHeight(int32_t row, int32_t count, double size, int32_t customHeight)
{
    if (!std::isfinite(size))
        return;
    const auto twips = static_cast<uint16_t>(std::clamp(std::lround(size * 20), 0L, 409L * 20));
    for (int32_t r = std::max(row, 0); r < row + count && r <= 0xFFFF; ++r) {
        Row& record = RowRecordFor(uint16_t(r));
        record.SetmiyRw(twips);
        record.SetfUnsynced(customHeight != 0);
        record.SetFlag(kDyZero, twips == 0);
    }
}

void LowLevelXLSWorksheet::SetHideRow(int32_t row, int32_t count, bool hidden)
{
    for (int32_t r = std::max(row, 0); r < row + count && r <= 0xFFFF; ++r)
        RowRecordFor(uint16_t(r)).SetFlag(kDyZero, hidden);
}

uint16_t LowLevelXLSWorksheet::NewCellXF(uint16_t col, uint16_t row) const
{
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
    const uint32_t key = uint32_t { r } << 16 | c;
    if (auto found = m_formulas.find(key); found != m_formulas.end())
        return found->second.get();
    RefPtr<FormulaInfo> info = XLSCellFormula::GetFormulaInfo(Modifier()->GetFormulaNames(), *m_pXLSWorksheet, *record);
    m_formulas[key] = info;
    // A cell an array formula covers finds its offset from the master's.
    if (info && info->Gettype() == 1 && !info->GetisMasterFormula()
        && (info->GetmasterCol() != col || info->GetmasterRow() != row)) {
        FormulaInfo* master = GetCellFormulaInfo(info->GetmasterCol(), info->GetmasterRow());
        if (master && master->Gettype() == 1 && master->GetisMasterFormula())
            info->SetmasterFormula_(master);
    }
    return info.get();
}

void LowLevelXLSWorksheet::SetCellValue(int32_t col, int32_t row, Cell* cell)
{
    if (col < 0 || row < 0 || col > XLSWorksheet::kMaxCol || row > 0xFFFF)
        return;
    const auto c = uint16_t(col);
    const auto r = uint16_t(row);
    XLSCell* existing = m_pXLSWorksheet->GetCell(c, r);
    const uint16_t ixfe = existing ? existing->Getixfe() : NewCellXF(c, r);
    if (cell && cell->GetCellContent_() && cell->IsFormula()) {
        // Formulas are not written as tokens yet: the save says so rather
        // than keep a stale formula or lose this one.
        Modifier()->NoteUnwrittenFormula();
        return;
    }
    m_formulas.erase(uint32_t { r } << 16 | c);
    m_pXLSWorksheet->ReleaseSharedFormulas(c, r);
    RefPtr<XLSCellValue> record;
    uint16_t number = 0;
    switch (cell && cell->GetCellContent_() ? cell->GetCellType_() : 0) {
    case 1: {
        RefPtr<String> text = cell->GetTextValue_(nullptr);
        uint32_t isst = 0;
        XLSDocument* document = m_pXLSWorksheet->GetDocument();
        XLSGlobalSubstream* globals = document ? document->GetGlobalSubstream() : nullptr;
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
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    XLSGlobalSubstream* globals = document ? document->GetGlobalSubstream() : nullptr;
    const XF* xf = globals && style < 0xFFFF ? globals->GetXFRecord(style) : nullptr;
    if (!xf)
        return -1;
    if (!xf->fStyle)
        return int32_t(style);
    // The model's format 0 is the Normal style: the record keeps its own
    // XF. Another style the model matched becomes a cell XF of that style,
    // as no cell, row or column may name a style XF.
    if (style == 0)
        return -1;
    const uint32_t made = document->InsertXFStyle(*CellFormat::Create(style, nullptr, 0));
    return made == 0xFFFF ? -1 : int32_t(made);
}

bool LowLevelXLSWorksheet::IsKnownXF(uint32_t style) const
{
    XLSDocument* document = m_pXLSWorksheet->GetDocument();
    XLSGlobalSubstream* globals = document ? document->GetGlobalSubstream() : nullptr;
    const XF* xf = globals && style < 0xFFFF ? globals->GetXFRecord(style) : nullptr;
    return xf && !xf->fStyle;
}

void LowLevelXLSWorksheet::ClearCellFormat(int32_t col, int32_t row)
{
    if (col < 0 || row < 0 || col > XLSWorksheet::kMaxCol || row > 0xFFFF)
        return;
    // The default cell XF: XF 0 is a style, which no cell may name.
    if (XLSCell* record = m_pXLSWorksheet->GetCell(uint16_t(col), uint16_t(row)))
        record->GetCellValue()->Setixfe(IsKnownXF(kDefaultCellXF) ? kDefaultCellXF : 0);
}

void LowLevelXLSWorksheet::SetCellStyleId(int32_t col, int32_t row, uint32_t style)
{
    const int32_t xf = CellXFFor(style);
    if (col < 0 || row < 0 || col > XLSWorksheet::kMaxCol || row > 0xFFFF || xf < 0)
        return;
    style = uint32_t(xf);
    const auto c = uint16_t(col);
    const auto r = uint16_t(row);
    if (XLSCell* record = m_pXLSWorksheet->GetCell(c, r)) {
        record->GetCellValue()->Setixfe(uint16_t(style));
        return;
    }
    // A format on an empty cell is a Blank record; the place's own XF needs none.
    if (style == NewCellXF(c, r))
        return;
    m_pXLSWorksheet->InsertCell(XLSCell(Blank::kRecordNumber, Blank::Create(r, c, uint16_t(style))));
}

void LowLevelXLSWorksheet::SetColStyleId(int32_t col, uint32_t style)
{
    const int32_t xf = CellXFFor(style);
    if (col < 0 || col > XLSWorksheet::kMaxCol || xf < 0)
        return;
    ColInfoFor(uint16_t(col)).Setixfe(uint16_t(xf));
}

void LowLevelXLSWorksheet::SetRowStyleId(int32_t row, uint32_t style)
{
    // Row records hold a 12-bit XF index.
    const int32_t xf = CellXFFor(style);
    if (row < 0 || row > 0xFFFF || xf < 0 || xf > 0xFFF)
        return;
    Row& record = RowRecordFor(uint16_t(row));
    record.Setixfe_val(uint16_t(xf));
    record.SetFlag(kGhostDirty, true);
}

} // namespace kelmo

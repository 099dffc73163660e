#include "Engine/XLSXReaderWriter/LowLevelXLSXCell.h"

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/Spreadsheet/Formula/CellDefinedName.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"
#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/XLSX/XLSXFormulaToken.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXStringTable.h"
#include "Engine/XLSX/XLSXTextEscapes.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

CellNumberFormat* NumberFormatOf(const Cell& cell)
{
    CellFormat* format = cell.GetFormat();
    return format ? format->GetNumberFormat() : nullptr;
}

// Whether a formula text did not read: no formula at all, or one the
// grammar took whose parts name nothing the workbook has (a table column it
// lacks, say), which keeps its own text.
bool ReadsAsNoFormula(Cell& parsed)
{
    if (!parsed.IsFormula())
        return true;
    auto* text = DynamicCast<CellStringContent>(parsed.GetCellContent_());
    return text && !text->GetQuoted();
}

// The master's formula text with every relative part of its references
// moved by the distance from master to follower (a part moved off the sheet
// becomes #REF!), as a copy of the master would read.
std::u16string ShiftedFormulaText(String& text, int32_t columns, int32_t rows)
{
    std::vector<Ref<XLSXFormulaToken>> tokens;
    XLSXFormulaToken::ParseReferences(&text, tokens);
    std::u16string out(text.View());
    // From the last reference back, so earlier offsets stay good.
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
        SpreadsheetReference* reference = (*token)->GetReference();
        if (!reference || (*token)->GetOffset() + (*token)->GetLength() > out.size())
            continue;
        // Whole columns stay whole on the rows' axis, whole rows on the
        // columns'.
        Ref<SpreadsheetReference> moved = reference->Clone();
        if (!moved->IsRows())
            moved->ShiftHorizontally(columns);
        if (!moved->IsColumns())
            moved->ShiftVertically(rows);
        Ref<MutableString> rendered = moved->RenderText(true);
        out.replace((*token)->GetOffset(), (*token)->GetLength(), rendered->View());
    }
    return out;
}

// Whether moving the tree gives what moving the text and parsing it gives:
// every node one the move treats alike both ways, no reference moved off
// the sheet (the text then reads #REF! in its place), no range written
// right to left or with one end fixed on an axis (the text keeps their
// order as written).
bool MovesLikeText(CellContentBase* root)
{
    std::vector<CellContentBase*> pending { root };
    while (!pending.empty()) {
        CellContentBase* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (auto* op = DynamicCast<CellOperationContent>(node)) {
            pending.push_back(op->GetLHS());
            pending.push_back(op->GetRHS());
        } else if (auto* call = DynamicCast<CellFunctionContent>(node)) {
            for (const RefPtr<CellContentBase>& argument : call->GetArguments())
                pending.push_back(argument.get());
        } else if (auto* reference = DynamicCast<CellReference>(node)) {
            if (!reference->GetValid())
                return false;
        } else if (auto* range = DynamicCast<CellRange>(node)) {
            if (!range->GetValid() || range->GetColsReversed() || range->GetRowsReversed()
                || range->GetColFixed() != range->GetColFixed2() || range->GetRowFixed() != range->GetRowFixed2())
                return false;
        } else if (!DynamicCast<CellValueContentBase>(node) && !DynamicCast<CellDefinedName>(node)) {
            return false;
        }
    }
    return true;
}

// The master's formula moved to the follower; false when the master holds
// no formula text.
bool TakeShiftedFormula(XLSXCell& record, Worksheet& sheet, Cell& target, int32_t masterCol, int32_t masterRow)
{
    const int32_t col = target.GetCol();
    const int32_t row = target.GetRow();
    XLSXSheet* part = record.GetSheet();
    XLSXCell* master
        = part && (masterCol != col || masterRow != row) ? part->GetXLSXCell(masterCol, masterRow) : nullptr;
    if (!master)
        return false;
    if (RefPtr<CellContentBase> moved
        = LowLevelXLSXCell::MoveMasterForm(*master, sheet, col - masterCol, row - masterRow)) {
        Ref<Cell> parsed = Cell::Create(&sheet);
        parsed->SetContent(moved.get(), true);
        target.SetValueFromCell(parsed.get());
        return true;
    }
    RefPtr<Cell> parsed
        = LowLevelXLSXCell::ParseMovedMasterText(*master, sheet, target, col - masterCol, row - masterRow);
    if (!parsed || ReadsAsNoFormula(*parsed))
        return false;
    target.SetValueFromCell(parsed.get());
    return true;
}

} // namespace

RefPtr<CellContentBase> LowLevelXLSXCell::MoveMasterForm(
    XLSXCell& master, Worksheet& sheet, int32_t columns, int32_t rows)
{
    FormulaInfo* info = master.GetFormulaInfo();
    String* text = info ? info->GetformulaText() : nullptr;
    if (!text || text->IsEmpty())
        return nullptr;
    auto* form = DynamicCast<CellContentBase>(info->GetParsedForm(&sheet));
    if (!form) {
        std::u16string formula = u"=";
        formula.append(text->View());
        Ref<String> source = String::Create(std::move(formula));
        bool isFormula = false;
        RefPtr<CellContentBase> parsed
            = BNFHelper::ContentFromText(&sheet, source.get(), nullptr, false, &isFormula, nullptr);
        // A master text that is no formula leaves its followers to parse
        // their own texts.
        if (!parsed || !isFormula)
            return nullptr;
        if (auto* kept = DynamicCast<CellStringContent>(parsed.get()); kept && !kept->GetQuoted())
            return nullptr;
        info->SetParsedForm(parsed.get(), &sheet);
        form = parsed.get();
    }
    if (!MovesLikeText(form))
        return nullptr;
    RefPtr<CellContentBase> moved = form->Clone_();
    if (!moved)
        return nullptr;
    ShiftReferencesContext context;
    context.SetShiftType(ShiftReferencesContext::kCells);
    context.SetShiftX(columns);
    context.SetShiftY(rows);
    context.SetSrcWorksheet(&sheet);
    context.SetDstWorksheet(&sheet);
    moved->ShiftReferences(&context);
    return MovesLikeText(moved.get()) ? moved : nullptr;
}

RefPtr<Cell> LowLevelXLSXCell::ParseMovedMasterText(
    XLSXCell& master, Worksheet& sheet, const Cell& target, int32_t columns, int32_t rows)
{
    FormulaInfo* info = master.GetFormulaInfo();
    String* text = info ? info->GetformulaText() : nullptr;
    if (!text || text->IsEmpty())
        return nullptr;
    std::u16string formula = u"=";
    formula += ShiftedFormulaText(*text, columns, rows);
    Ref<String> source = String::Create(std::move(formula));
    return BNFHelper::CellFromText(&sheet, source.get(), NumberFormatOf(target), false);
}

LowLevelXLSXCell::LowLevelXLSXCell(LowLevelWorksheet* worksheet, Cell* cell, XLSXCell* record)
    : LowLevelCell(worksheet, cell),
      m_pXLSXCell(record)
{
    m_ulCachedFormulaUpdateCount = GetFormulaUpdateCount();
}

RefPtr<LowLevelCell> LowLevelXLSXCell::Clone(Cell* cell) const
{
    return Create(m_pLowLevelWorksheet, cell ? cell : m_pCell, m_pXLSXCell.get());
}

bool LowLevelXLSXCell::IsFormula() const
{
    return GetFormulaInfo() != nullptr;
}

FormulaInfo* LowLevelXLSXCell::GetFormulaInfo() const
{
    return m_pXLSXCell ? m_pXLSXCell->GetFormulaInfo() : nullptr;
}

RefPtr<String> LowLevelXLSXCell::GetTextValue() const
{
    int32_t type = -1;
    return m_pXLSXCell && m_pCell ? XLSXReaderWriter::GetCellValue(*m_pXLSXCell, m_pCell->GetWorksheet(), &type)
                                  : nullptr;
}

uint32_t LowLevelXLSXCell::GetFormulaUpdateCount() const
{
    return m_pXLSXCell ? m_pXLSXCell->GetUpdateCount() : 0;
}

void LowLevelXLSXCell::SetupCellFromLowLevelCell()
{
    if (!m_pXLSXCell || !m_pCell)
        return;
    // A plain formula is read from its text without its record: a
    // recalculation would otherwise make one per formula cell.
    if (m_pXLSXCell->HasPlainFormula()) {
        RefPtr<String> text = m_pXLSXCell->GetFormulaText();
        SetupFromFormulaText(text.get(), false);
        return;
    }
    if (GetFormulaInfo())
        return SetupCellFromLowLevelFormula();
    Worksheet* sheet = m_pCell->GetWorksheet();
    int32_t type = -1;
    RefPtr<String> text = XLSXReaderWriter::GetCellValue(*m_pXLSXCell, sheet, &type);
    if (!text)
        return;
    XLSXReaderWriter::PutValueIntoCell(*m_pCell, text.get(), type);
}

void LowLevelXLSXCell::SetupCellFromLowLevelFormula()
{
    if (!m_pXLSXCell || !m_pCell)
        return;
    FormulaInfo* info = GetFormulaInfo();
    Worksheet* sheet = m_pCell->GetWorksheet();
    if (!info || !sheet)
        return;
    // A cell an array covers, and a follower of a shared formula, take the
    // master's formula; an array's covered cells keep it unshifted.
    if (!info->GetisMasterFormula()) {
        if (info->Gettype() == 3) {
            // A master's formula that does not read here shows the result
            // the file stores for this cell.
            if (!TakeShiftedFormula(*m_pXLSXCell, *sheet, *m_pCell, info->GetmasterCol(), info->GetmasterRow())) {
                if (RefPtr<Cell> stored = CreateStoredResultCell())
                    m_pCell->SetValueFromCell(stored.get());
            }
            return;
        }
        if (info->Gettype() == 1) {
            Cell* master = sheet->GetCell(info->GetmasterCol(), info->GetmasterRow());
            if (master && master != m_pCell && master->GetCellContent_() && master->IsFormula()) {
                Ref<Cell> copy = Cell::Create(sheet, *master, false);
                m_pCell->SetValueFromCell(copy.get());
                m_pCell->SetFormulaState_(1);
            }
            return;
        }
    }
    // A shared master takes the form its followers copy, so its text is
    // parsed once.
    if (info->Gettype() == 3) {
        if (RefPtr<CellContentBase> own = MoveMasterForm(*m_pXLSXCell, *sheet, 0, 0)) {
            Ref<Cell> parsed = Cell::Create(sheet);
            parsed->SetContent(own.get(), true);
            m_pCell->SetValueFromCell(parsed.get());
            return;
        }
    }
    SetupFromFormulaText(info->GetformulaText(), info->Gettype() == 1);
}

void LowLevelXLSXCell::SetupFromFormulaText(const String* text, bool array)
{
    Worksheet* sheet = m_pCell->GetWorksheet();
    if (!text || text->IsEmpty() || !sheet)
        return;
    std::u16string formula = u"=";
    formula.append(text->View());
    Ref<String> source = String::Create(std::move(formula));
    Ref<Cell> parsed = BNFHelper::CellFromText(sheet, source.get(), NumberFormatOf(*m_pCell), false);
    // A formula we cannot read (a producer's locale separators, a range
    // over several sheets, say) shows the result its producer stored rather
    // than its own text; the record keeps the formula for the save.
    if (ReadsAsNoFormula(*parsed)) {
        if (RefPtr<Cell> stored = CreateStoredResultCell()) {
            m_pCell->SetValueFromCell(stored.get());
            return;
        }
    }
    if (array)
        parsed->SetFormulaState_(1);
    m_pCell->SetValueFromCell(parsed.get());
}

namespace {

// A run's properties as a model font and the mask of what they set: every
// effect (a flag they leave out is off), and the name, size and colour they
// give.
CellTextRuns::Run ModelRun(XLSXDocument& package, const XLSXStringTableEntry::Run& stored)
{
    CellTextRuns::Run run;
    XLSXFontStyle* font = stored.font.get();
    if (!font)
        return run;
    const uint32_t present = font->GetPresenceMask();
    uint32_t mask = CellTextRuns::kEffects;
    String* name = font->GetFontName();
    if ((present & XLSXFontStyle::kName) && name && !name->IsEmpty())
        mask |= CellTextRuns::kName;
    const double size = font->GetFontSize();
    if ((present & XLSXFontStyle::kSize) && size > 0 && std::isfinite(size))
        mask |= CellTextRuns::kSize;
    uint32_t color = 0x000000FF;
    XLSXColorSettings* settings = font->GetColorSettings();
    if (settings
        && (settings->GetPresenceMask()
            & (XLSXColorSettings::kRGB | XLSXColorSettings::kIndexed | XLSXColorSettings::kTheme))) {
        color = XLSXReaderWriter::GetRGBAColor(package, settings, color);
        mask |= CellTextRuns::kColor;
    }
    const int32_t scheme = (present & XLSXFontStyle::kScheme) ? font->GetScheme() : 0;
    run.mask = mask;
    run.font = CellFontFormat::Create((mask & CellTextRuns::kName) ? name : nullptr, scheme == 2, scheme == 1,
        (mask & CellTextRuns::kSize) ? size : 11.0, int32_t(font->GetFamily()), int32_t(font->GetCharset()),
        font->GetBold(), font->GetItalic(), font->GetStrike(), font->GetOutline(), font->GetShadow(),
        XLSXHelper::XLSXUnderlineToUnderlineType(font->GetUnderline()),
        (present & XLSXFontStyle::kVertAlign) ? XLSXHelper::XLSXVertAlignToVertAlignType(font->GetVertAlign()) : 0,
        color);
    return run;
}

// The stored runs over the text a cell shows of them: escapes decoded run
// by run, cut where the cell's text ends. None when they do not make that
// text (an escape split between runs).
RefPtr<CellTextRuns> CellRunsOf(XLSXDocument& package, std::u16string_view stored,
    const std::vector<XLSXStringTableEntry::Run>& runs, String* shown)
{
    const bool escaped = XLSXTextEscapes::HasEscapes(stored);
    std::u16string text;
    std::vector<CellTextRuns::Run> made;
    for (const XLSXStringTableEntry::Run& run : runs) {
        if (run.start > stored.size() || run.length > stored.size() - run.start)
            return nullptr;
        std::u16string_view piece = stored.substr(run.start, run.length);
        std::u16string decoded;
        if (escaped) {
            decoded = XLSXTextEscapes::Decode(piece);
            piece = decoded;
        }
        if (piece.empty())
            continue;
        CellTextRuns::Run model = ModelRun(package, run);
        model.start = uint32_t(text.size());
        model.length = uint32_t(piece.size());
        text.append(piece);
        made.push_back(std::move(model));
    }
    const size_t keep = SheetLimits::CellTextLength(text);
    if (keep < text.size()) {
        text.resize(keep);
        while (!made.empty() && made.back().start >= keep)
            made.pop_back();
        if (!made.empty())
            made.back().length = uint32_t(keep - made.back().start);
    }
    Ref<String> covered = shown && shown->View() == text ? Ref<String>(*shown) : String::Create(text);
    return CellTextRuns::Create(std::move(covered), std::move(made));
}

// The runs of an inline string's "is", read as the shared strings' are.
void InlineRuns(XLSXSheet& sheet, const XMLTag& is, std::u16string& text, std::vector<XLSXStringTableEntry::Run>& runs)
{
    const XLSXFontStyle::NameTest test
        = [&sheet](const XMLTag& tag, std::u16string_view local) { return sheet.Is(tag, local); };
    auto piece = [&](std::u16string_view value, XLSXFontStyle* font) {
        if (value.empty())
            return;
        runs.push_back({ uint32_t(text.size()), uint32_t(value.size()), font });
        text.append(value);
    };
    std::vector<Ref<XLSXFontStyle>> fonts;
    for (uint32_t i = 0, count = is.GetSubTagCount(); i < count; ++i) {
        XMLTag* child = is.GetSubTag(i);
        if (sheet.Is(*child, u"t")) {
            piece(child->GetCTextNow(true)->View(), nullptr);
        } else if (sheet.Is(*child, u"r")) {
            XLSXFontStyle* font = nullptr;
            for (uint32_t j = 0, runCount = child->GetSubTagCount(); j < runCount; ++j) {
                XMLTag* t = child->GetSubTag(j);
                if (sheet.Is(*t, u"rPr")) {
                    fonts.push_back(XLSXFontStyle::CreateFromRunProperties(*t, test));
                    font = fonts.back().get();
                } else if (sheet.Is(*t, u"t")) {
                    piece(t->GetCTextNow(true)->View(), font);
                }
            }
        }
    }
}

} // namespace

RefPtr<CellTextRuns> LowLevelXLSXCell::GetTextRuns() const
{
    XLSXCell* record = m_pXLSXCell.get();
    XLSXSheet* sheet = record ? record->GetSheet() : nullptr;
    XLSXWorkbook* workbook = sheet ? sheet->GetWorkbook() : nullptr;
    XLSXDocument* package = workbook ? workbook->GetDocument() : nullptr;
    if (!package)
        return nullptr;
    switch (record->GetCellType()) {
    case XLSXCell::kSharedString: {
        // Most tables have no runs: their cells ask nothing more.
        XLSXStringTable* table = package->GetStringTable();
        if (!table || !table->HasRichEntries() || record->HasFormula())
            return nullptr;
        XLSXStringTableEntry* entry = record->GetSharedStringEntry();
        if (!entry || !entry->IsRich())
            return nullptr;
        bool made = false;
        if (CellTextRuns* runs = entry->GetCellRuns(&made); made)
            return runs;
        RefPtr<CellTextRuns> runs
            = CellRunsOf(*package, entry->GetString()->View(), entry->GetRuns(), entry->GetCellText());
        entry->SetCellRuns(runs);
        return runs;
    }
    case XLSXCell::kInlineString: {
        XMLTag* is = record->HasFormula() ? nullptr : record->GetInlineStringTag();
        if (!is)
            return nullptr;
        std::u16string text;
        std::vector<XLSXStringTableEntry::Run> runs;
        InlineRuns(*sheet, *is, text, runs);
        bool rich = false;
        for (const XLSXStringTableEntry::Run& run : runs)
            rich |= run.font != nullptr;
        return rich ? CellRunsOf(*package, text, runs, nullptr) : nullptr;
    }
    default:
        return nullptr;
    }
}

RefPtr<Cell> LowLevelXLSXCell::CreateStoredResultCell() const
{
    // A cell an array formula covers stores its part of the result too.
    if (!m_pXLSXCell || !m_pCell || (!m_pXLSXCell->HasFormula() && !m_pXLSXCell->GetFormulaInfo()))
        return nullptr;
    RefPtr<String> raw = m_pXLSXCell->GetRawValue();
    if (!raw)
        return nullptr;
    Worksheet* sheet = m_pCell->GetWorksheet();
    Ref<Cell> result = Cell::Create(sheet);
    result->SetContext(CellContext::Create(sheet, m_pCell->GetCol(), m_pCell->GetRow()));
    // Formats as its cell does (a cell holds one of the two indexes).
    result->CopyFormatFromCell(m_pCell, false);
    int32_t type = -1;
    RefPtr<String> text = XLSXReaderWriter::GetStoredValue(*m_pXLSXCell, sheet, &type);
    if (!text)
        return nullptr;
    XLSXReaderWriter::PutValueIntoCell(*result, text.get(), type);
    return result;
}

} // namespace kelmo

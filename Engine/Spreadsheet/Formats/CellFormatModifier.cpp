/*
 * Applies one formatting change to a mutable copy of a cell format, usually by fetching the
 * component concerned and calling its setter. Number-format modifiers look at the current display
 * type first and call that type's setter again with keep arguments, which also rebuilds the format
 * code. Border changes made for a cell start from the lines it takes from its own, row, column or
 * sheet format, so the untouched edges survive in the copy.
 */
#include "Engine/Spreadsheet/Formats/CellFormatModifier.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Worksheet.h"

namespace kelmo {

namespace {

// Number-format display types.
enum : int32_t {
    kNumber = 1,
    kCurrency = 2,
    kAccounting = 3,
    kDate = 4,
    kTime = 5,
    kPercent = 6,
    kFraction = 7,
    kScientific = 8
};
// The setters' keep-the-current-value arguments.
constexpr int32_t kKeep = -1;
// The negative style keeps its value on 0, not on -1 like the other arguments; passing kKeep there
// would store -1 as a style.
constexpr int32_t kKeepNegativeStyle = 0;

} // namespace

// Callers can use this form for any modifier. Those that need the cell override it; the others
// override the one-argument form it forwards to.
void CellFormatModifier::Modify(Cell*, MutableCellFormat& format)
{
    Modify(format);
}

void CellFormatModifierBackgroundColor::Modify(MutableCellFormat& format)
{
    format.GetMutableFillFormat()->SetBackgroundColor_(m_value);
}

void CellFormatModifierTextColor::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetTextColor_(m_value);
}

void CellFormatModifierFontName::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetFontName(m_value);
}

void CellFormatModifierFontSize::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetFontSize(m_value);
}

void CellFormatModifierBold::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetBold(m_value);
}

void CellFormatModifierItalic::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetItalic(m_value);
}

void CellFormatModifierUnderlineType::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetUnderlineType(m_value);
}

void CellFormatModifierStrikethrough::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetStrikethrough(m_value);
}

void CellFormatModifierOutline::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetOutline(m_value);
}

void CellFormatModifierShadow::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetShadow(m_value);
}

void CellFormatModifierFontVertAlign::Modify(MutableCellFormat& format)
{
    format.GetMutableFontFormat()->SetFontVertAlign(m_value);
}

void CellFormatModifierVAlign::Modify(MutableCellFormat& format)
{
    format.GetMutableAlignmentFormat()->SetVAlign(m_value);
}

void CellFormatModifierHAlign::Modify(MutableCellFormat& format)
{
    format.GetMutableAlignmentFormat()->SetHAlign(m_value);
}

void CellFormatModifierIndent::Modify(MutableCellFormat& format)
{
    format.GetMutableAlignmentFormat()->SetIndent(m_value);
}

void CellFormatModifierWrap::Modify(MutableCellFormat& format)
{
    format.GetMutableAlignmentFormat()->SetWrap(m_value);
}

void CellFormatModifierLocked::Modify(MutableCellFormat& format)
{
    format.GetMutableProtectionFormat()->SetLocked(m_value);
}

// The setter is chosen by the current type so that the type itself stays. A Number with 2 decimals
// and a thousands mark, given 3, runs SetAsNumber(3, -1, 0): the decimals change, while the mark
// and the negative style stay.
void CellFormatModifierDecimalPlaces::Modify(MutableCellFormat& format)
{
    MutableCellNumberFormat* number = format.GetMutableNumberFormat();
    switch (number->GetDisplayType()) {
    case kNumber:
        return number->SetAsNumber(m_value, kKeep, kKeepNegativeStyle);
    case kCurrency:
        return number->SetAsCurrency(m_value, kKeep, kKeepNegativeStyle);
    case kAccounting:
        return number->SetAsAccounting(m_value, kKeep);
    case kPercent:
        return number->SetAsPercentage(m_value);
    case kScientific:
        return number->SetAsScientific(m_value);
    default:
        return;
    }
}

// The flag becomes 1 or 0 because the setter takes three states, with -1 meaning no change.
void CellFormatModifierThousandSeparator::Modify(MutableCellFormat& format)
{
    MutableCellNumberFormat* number = format.GetMutableNumberFormat();
    if (number->GetDisplayType() == kNumber)
        number->SetAsNumber(kKeep, m_value ? 1 : 0, kKeepNegativeStyle);
}

void CellFormatModifierNegativeStyle::Modify(MutableCellFormat& format)
{
    MutableCellNumberFormat* number = format.GetMutableNumberFormat();
    if (number->GetDisplayType() == kNumber)
        number->SetAsNumber(kKeep, kKeep, m_value);
    else if (number->GetDisplayType() == kCurrency)
        number->SetAsCurrency(kKeep, kKeep, m_value);
}

// On the change from Currency to Number, the decimals, negative style and thousands mark carry
// over. SetAsCurrency turns that mark on, so the resulting Number is still grouped. A value of -1
// keeps the present currency.
void CellFormatModifierCurrencyCode::Modify(MutableCellFormat& format)
{
    MutableCellNumberFormat* number = format.GetMutableNumberFormat();
    if (number->GetDisplayType() == kCurrency) {
        if (m_value != 0)
            number->SetAsCurrency(kKeep, m_value, kKeepNegativeStyle);
        else
            number->SetAsNumber(kKeep, kKeep, kKeepNegativeStyle);
    } else if (number->GetDisplayType() == kAccounting) {
        number->SetAsAccounting(kKeep, m_value);
    }
}

void CellFormatModifierFractionType::Modify(MutableCellFormat& format)
{
    MutableCellNumberFormat* number = format.GetMutableNumberFormat();
    if (number->GetDisplayType() == kFraction)
        number->SetAsFraction(m_value);
}

void CellFormatModifierDateTimeFormatType::Modify(MutableCellFormat& format)
{
    MutableCellNumberFormat* number = format.GetMutableNumberFormat();
    if (number->GetDisplayType() == kDate)
        number->SetAsDate(m_value);
    else if (number->GetDisplayType() == kTime)
        number->SetAsTime(m_value);
}

void CellFormatModifierCustomFormatType::Modify(MutableCellFormat& format)
{
    format.GetMutableNumberFormat()->SetUsingFormat(m_value);
}

// Unlike the other modifiers, this one can change the cell's content as well as the format copy.
// For a row's or column's default format there is no cell, and the work ends with the copy.
void CellFormatModifierDisplayType::Modify(Cell* cell, MutableCellFormat& format)
{
    format.GetMutableNumberFormat()->SetDisplayType(m_eDisplayType);
    if (!cell)
        return;
    if (auto* number = DynamicCast<CellNumberContent>(cell->GetCellContent_())) {
        // Types other than Percent pass through SetDateTime: Date gives (true, false), Time
        // (false, true), and Number or Text (false, false).
        if (m_eDisplayType == kPercent)
            number->SetPercentage(true);
        else
            number->SetDateTime(m_eDisplayType == kDate, m_eDisplayType == kTime);
    }
}

// The result may be a component still shared with a cell, row, column or sheet format, so it must
// be copied before it is changed, as GetBorderFormatToModify does.
RefPtr<CellBorderFormat> CellBorderFormatModifier::GetCompositeBorders(Cell* cell)
{
    if (!cell)
        return nullptr;
    // A cell's own format settles the matter even when it has no border component: the result is
    // then null, and the row and column are not consulted.
    if (CellFormat* own = cell->GetFormat_())
        return own->GetBorderFormat();
    Worksheet* sheet = cell->GetWorksheet();
    if (!sheet)
        return nullptr;
    const CellFormat* row = sheet->GetRowDefaultFormat_(cell->GetRow());
    const CellFormat* col = sheet->GetColDefaultFormat_(cell->GetCol());
    const CellBorderFormat* rowBorders = row ? row->GetBorderFormat() : nullptr;
    const CellBorderFormat* colBorders = col ? col->GetBorderFormat() : nullptr;
    // The sheet default is used just when neither a row nor a column format exists. A row format
    // without borders is enough to rule it out.
    if (!row && !col) {
        const CellFormat* fallback = sheet->GetDefaultCellFormat();
        return fallback ? fallback->GetBorderFormat() : nullptr;
    }
    // With one border component at most there is nothing to merge, so it is returned as it is, or
    // null if both are missing.
    if (!rowBorders || !colBorders)
        return const_cast<CellBorderFormat*>(rowBorders ? rowBorders : colBorders);
    // Both exist, so the sides are merged one at a time with the row winning. If the row has a top
    // line and the column has top and left lines, the top comes from the row and the left from the
    // column.
    CellBorderLineInfo* lines[4];
    for (int32_t side = 0; side < 4; ++side) {
        auto s = CellBorderFormat::Side(side);
        lines[side] = rowBorders->GetBorder(s) ? rowBorders->GetBorder(s) : colBorders->GetBorder(s);
    }
    return CellBorderFormat::Create(lines[CellBorderFormat::kTop], lines[CellBorderFormat::kLeft],
        lines[CellBorderFormat::kBottom], lines[CellBorderFormat::kRight]);
}

// For a cell, whatever border component the copy already had is replaced by the composite, so that
// the first edit of a cell without its own format does not lose the lines it showed from its row
// or column.
MutableCellBorderFormat* CellBorderFormatModifier::GetBorderFormatToModify(Cell* cell, MutableCellFormat& format)
{
    if (!cell)
        return format.GetMutableBorderFormat();
    RefPtr<CellBorderFormat> composite = GetCompositeBorders(cell);
    Ref<MutableCellBorderFormat> borders
        = composite ? MutableCellBorderFormat::Create(*composite) : MutableCellBorderFormat::Create();
    // The copy has to take the component before the return: the local reference ends there, and
    // the caller gets a bare pointer.
    format.SetMutableBorderFormat(borders.get());
    return borders.get();
}

} // namespace kelmo

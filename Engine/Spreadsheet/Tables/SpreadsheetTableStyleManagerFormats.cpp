// The table-style manager's component builders: the fill, font and border a
// table style lays over a cell, built from the element the manager picks
// (GetFillElement, GetFontChanges, GetBorderRecords) into new components for
// the display format to cache.

#include "Engine/Spreadsheet/Tables/SpreadsheetTableStyleManager.h"

#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTableStyle.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <climits>

namespace kelmo {

namespace {

// Brings a 64-bit band edge into 0..INT32_MAX before narrowing, so -3 becomes 0 and 2^31 becomes
// 2147483647 instead of wrapping to a negative index.
int32_t ClampedIndex(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX));
}

// Turns one side of a cell border into the line form GetBorderRecords takes. When there is no
// border, or it has no line on that side, only the colour is set, to missingColor, and the style
// keeps the struct's default.
SpreadsheetTableBorderLine LineOf(const CellBorderFormat* border, CellBorderFormat::Side side, uint32_t missingColor)
{
    SpreadsheetTableBorderLine line;
    const CellBorderLineInfo* info = border ? border->GetBorder(side) : nullptr;
    if (!info) {
        line.color = missingColor;
        return line;
    }
    line.style = info->GetBorderStyle();
    line.color = info->GetBorderColor_();
    return line;
}

} // namespace

// Gives kNoFill both for a null colour and for one that cannot be resolved, so callers compare
// against it before they apply the result.
uint32_t SpreadsheetTableStyleManager::ResolveColor(const SpreadsheetColor* color) const
{
    if (!color)
        return CellFillFormat::kNoFill;
    // A colour of type 1 carries its own RGB value; the other types can only be turned into one by
    // the worksheet's back-end.
    if (color->GetColorType() == 1)
        return color->GetRGBColor();
    LowLevelWorksheet* backEnd = m_pWorksheet ? m_pWorksheet->GetLowLevelWorksheet() : nullptr;
    if (backEnd)
        return backEnd->GetRGBAColorFromSpreadsheetColor(const_cast<SpreadsheetColor*>(color));
    return CellFillFormat::kNoFill;
}

// Null means no element gives this cell a fill. An element without a background colour still
// yields a fill, which then carries only the band's range.
RefPtr<CellFillFormat> SpreadsheetTableStyleManager::GetFillFormat(int32_t col, int32_t row) const
{
    SpreadsheetTableBand band;
    SpreadsheetTableStyleElement* element = GetFillElement(col, row, &band);
    if (!element)
        return nullptr;
    FormatBackgroundInfo* background = element->GetFormatInfo()->GetBackgroundInfo_();
    Ref<MutableCellFillFormat> fill = MutableCellFillFormat::Create();
    if (background->GetBgColor())
        fill->SetBackgroundColor_(ResolveColor(background->GetBgColor()));
    // The band is kept so a gradient can be drawn across it at once; bands
    // reach past the sheet only in a table read from a hostile file.
    const int32_t left = ClampedIndex(band.left);
    const int32_t top = ClampedIndex(band.top);
    // Taking the larger of the two edges keeps the region from turning inside out: left 5 with
    // right 3 becomes columns 5 to 5. Clamping afterwards cannot reverse that order.
    fill->SetExtendedFillRange(WorksheetRegion(
        left, top, ClampedIndex(std::max(band.right, band.left)), ClampedIndex(std::max(band.bottom, band.top)), 0));
    return CellFillFormat::Create(*fill);
}

// Lays the style's font changes over the cell's own font. The manager is told whether the base is
// already underlined, and null comes back when it reports no change.
RefPtr<CellFontFormat> SpreadsheetTableStyleManager::GetFontFormat(
    int32_t col, int32_t row, const CellFontFormat* base, uint32_t flags) const
{
    SpreadsheetTableFontChanges changes;
    if (!GetFontChanges(col, row, base && base->GetUnderlineType() != 0, flags, &changes))
        return nullptr;
    // Starting from a copy of the base keeps every attribute the style does not mention.
    Ref<MutableCellFontFormat> font = base ? MutableCellFontFormat::Create(*base) : MutableCellFontFormat::Create();
    // A table style switches attributes on, never off.
    if (changes.bold)
        font->SetBold(true);
    if (changes.italic)
        font->SetItalic(true);
    if (changes.strikethrough)
        font->SetStrikethrough(true);
    if (changes.underlineType != 0)
        font->SetUnderlineType(changes.underlineType);
    if (changes.textColor) {
        // An automatic colour never reaches ResolveColor; it takes the fixed value below, the same
        // one GetBorderFormat gives to missing base lines. A colour that fails to resolve leaves
        // the base's text colour in place.
        const bool automatic = changes.textColor->GetAuto() || changes.textColor->GetColorType() == 0;
        const uint32_t color = automatic ? 0x000000FFu : ResolveColor(changes.textColor);
        if (color != CellFillFormat::kNoFill)
            font->SetTextColor_(color);
    }
    return CellFontFormat::Create(*font);
}

RefPtr<CellBorderFormat> SpreadsheetTableStyleManager::GetBorderFormat(
    int32_t col, int32_t row, const CellBorderFormat* base, uint32_t flags) const
{
    // An edge is shared with the neighbouring cell, so a cell outside a table can still need a
    // line when a table lies beside, above or below it. The comparisons with 0 and INT32_MAX keep
    // the neighbour's index from leaving the sheet or overflowing.
    if (!GetSpreadsheetTable(col, row) && !(col > 0 && GetSpreadsheetTable(col - 1, row))
        && !(row > 0 && GetSpreadsheetTable(col, row - 1)) && !(col < INT32_MAX && GetSpreadsheetTable(col + 1, row))
        && !(row < INT32_MAX && GetSpreadsheetTable(col, row + 1)))
        return nullptr;
    // Sides in the manager's order: left, right, top, bottom.
    const CellBorderFormat::Side sides[4]
        = { CellBorderFormat::kLeft, CellBorderFormat::kRight, CellBorderFormat::kTop, CellBorderFormat::kBottom };
    Workbook* workbook = m_pWorksheet ? m_pWorksheet->GetWorkbook() : nullptr;
    CellFormat* defaultFormat = workbook ? workbook->GetDefaultFormat() : nullptr;
    const CellBorderFormat* defaultBorder = defaultFormat ? defaultFormat->GetBorderFormat() : nullptr;
    SpreadsheetTableBorderLine baseLines[4];
    SpreadsheetTableBorderLine defaultLines[4];
    for (int i = 0; i < 4; ++i) {
        // The two sets mark a missing line differently: the cell's own sides get 0x000000FF, the
        // workbook default's sides get kNoFill.
        baseLines[i] = LineOf(base, sides[i], 0x000000FFu);
        defaultLines[i] = LineOf(defaultBorder, sides[i], CellFillFormat::kNoFill);
    }
    // The records start as null, so a side the manager leaves alone is skipped below and keeps the
    // base's line.
    FormatBorderInfo* records[4] = {};
    if (!GetBorderRecords(col, row, baseLines, defaultLines, flags, records))
        return nullptr;
    Ref<MutableCellBorderFormat> border
        = base ? MutableCellBorderFormat::Create(*base) : MutableCellBorderFormat::Create();
    for (int i = 0; i < 4; ++i) {
        FormatBorderInfo* record = records[i];
        // A record of type 0 draws nothing and does not erase the line the base already has.
        if (!record || record->GetBorderType() == 0)
            continue;
        MutableCellBorderLineInfo* line = border->GetMutableBorder(sides[i]);
        line->SetBorderStyle(record->GetBorderType());
        if (SpreadsheetColor* color = record->GetColor()) {
            // Unlike the font's text colour, an automatic border colour is stored as a flag and
            // not as a fixed value.
            if (color->GetAuto() || color->GetColorType() == 0) {
                line->SetBorderColorIsAuto(true);
            } else {
                const uint32_t resolved = ResolveColor(color);
                // The style is already set by now, so an unresolved colour changes the line's
                // style but keeps its earlier colour.
                if (resolved != CellFillFormat::kNoFill)
                    line->SetBorderColor_(resolved);
            }
        }
    }
    return CellBorderFormat::Create(*border);
}

} // namespace kelmo

/*
 * Works out the border, font, fill and number format a position is drawn with, and keeps one such
 * display format per position that needs it. A request first brings the conditional-format result
 * up to date, which may throw away the merged components, then builds the wanted component once
 * and remembers it behind its own flag. When no overlay was built, the getters hand back the
 * stored component, so callers get a borrowed pointer either way. The factory at the end owns its
 * entries in an ordered map and re-keys them when rows or columns are inserted or deleted.
 */
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"

#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <optional>

namespace kelmo {

// The raw pointer is what the getters read; the owning reference exists to keep an owned format
// alive. With owned false, the holder of the format must outlive this object or replace the
// pointer through SetCellFormat.
CellDisplayFormat::CellDisplayFormat(Worksheet* worksheet, int32_t col, int32_t row, CellFormat* cellFormat, bool owned)
    : m_pWorksheet(worksheet),
      m_pCellFormat(cellFormat),
      m_col(col),
      m_row(row)
{
    if (owned)
        m_ownedCellFormat = cellFormat;
}

void CellDisplayFormat::SetCellFormat(CellFormat* cellFormat)
{
    // A different format ends any ownership: the old copy is released and the new one is borrowed.
    // Passing the pointer already in use keeps the owning reference, which may be the last one to
    // that format.
    if (cellFormat != m_pCellFormat) {
        m_ownedCellFormat = nullptr;
        m_pCellFormat = cellFormat;
    }
    // Runs for an unchanged pointer too, so that a format edited in place is merged afresh on the
    // next request.
    ClearCache();
}

// Drops the merged components and leaves the conditional-format result, whose freshness
// GetCellCFFormat tests by itself.
void CellDisplayFormat::ClearCache()
{
    DropMergedComponents();
}

// Each component is cleared together with its flag, because a set flag with a null component means
// "worked out, nothing overlaid" and the getter would answer with the stored format. Const because
// GetCellCFFormat calls it while reading. Borrowed component pointers handed out earlier may
// dangle afterwards.
void CellDisplayFormat::DropMergedComponents() const
{
    m_pDisplayBorderFormat = nullptr;
    m_bBorderCalc = false;
    m_pDisplayFontFormat = nullptr;
    m_bFontCalc = false;
    m_pDisplayFillFormat = nullptr;
    m_bFillCalc = false;
    m_pDisplayNumberFormat = nullptr;
    m_bNumberCalc = false;
}

// ---- Conditional-format result

void CellDisplayFormat::CreateOrReInitCellCFFormat(
    CFRuleManager* manager, uint32_t generation, int32_t col, int32_t row)
{
    // An existing result is reset in place, so pointers to it stay valid; the components merged
    // from its former contents do not, hence the drop below.
    if (m_pCellCFFormat)
        m_pCellCFFormat->Reset(generation, col, row);
    else
        m_pCellCFFormat = CellCFFormat::Create(manager, generation, col, row);
    DropMergedComponents();
}

CellCFFormat* CellDisplayFormat::GetCellCFFormat() const
{
    CFRuleManager* manager = m_pWorksheet ? m_pWorksheet->GetCFRuleManager() : nullptr;
    // Tested before the rules, so an up-to-date result is returned at once and the merged
    // components survive. This is the path that makes repeated requests cheap.
    if (m_pCellCFFormat && m_pCellCFFormat->IsUpdated())
        return m_pCellCFFormat.get();
    // Without rules an outdated result goes, and the components built from it go too. If there was
    // no result, the cache stays, since nothing conditional went into it.
    if (!manager || !manager->HasRules()) {
        if (m_pCellCFFormat) {
            m_pCellCFFormat = nullptr;
            DropMergedComponents();
        }
        return nullptr;
    }
    if (m_pCellCFFormat)
        m_pCellCFFormat->Reset(manager->GetRefCount(), m_col, m_row);
    else
        m_pCellCFFormat = CellCFFormat::Create(manager, manager->GetRefCount(), m_col, m_row);
    DropMergedComponents();
    return m_pCellCFFormat.get();
}

// False leaves both outputs untouched; callers must not read them then.
bool CellDisplayFormat::GetCellIconDisplay(int32_t* iconsetType, int32_t* iconIndex) const
{
    CellCFFormat* result = GetCellCFFormat();
    if (!result || !(result->GetFormatsSetFlag() & kCFFormatIcon))
        return false;
    if (iconsetType)
        *iconsetType = result->GetIconsetType();
    if (iconIndex)
        *iconIndex = int32_t(result->GetIconsetIndex());
    return true;
}

// The value is written when a bar is set, so a null return leaves it as it was.
BarInfo* CellDisplayFormat::GetCellBarDisplay(double* value) const
{
    CellCFFormat* result = GetCellCFFormat();
    if (!result || !(result->GetFormatsSetFlag() & kCFFormatDataBar))
        return nullptr;
    if (value)
        *value = result->GetBarValue();
    return result->GetBarInfo();
}

// Text is shown unless a result says otherwise, whereas the two alignment and border queries below
// answer false without a result.
bool CellDisplayFormat::GetShowText() const
{
    CellCFFormat* result = GetCellCFFormat();
    return !result || result->GetShowTextValue();
}

bool CellDisplayFormat::GetApplyIconsetAlignment() const
{
    CellCFFormat* result = GetCellCFFormat();
    return result && result->GetApplyIconsetAlignment();
}

bool CellDisplayFormat::GetApplyBorderFormatting() const
{
    CellCFFormat* result = GetCellCFFormat();
    return result && result->GetApplyBorderFormatting();
}

CellNumberFormat* CellDisplayFormat::GetNumberFormat() const
{
    CellNumberFormat* stored = m_pCellFormat ? m_pCellFormat->GetNumberFormat() : nullptr;
    // Must come before the flag is tested: refreshing the result can clear m_bNumberCalc, and
    // testing first would return a number format merged from outdated rules. The other component
    // getters keep the same order.
    CellCFFormat* result = GetCellCFFormat();
    if (!m_bNumberCalc) {
        m_bNumberCalc = true;
        if (result && (result->GetFormatsSetFlag() & kCFFormatNumberFormat)) {
            // Starts from the stored format, so the rule replaces the code through SetAsCustom on
            // a copy and the cell's own format is not altered.
            Ref<MutableCellNumberFormat> number
                = stored ? MutableCellNumberFormat::Create(*stored) : MutableCellNumberFormat::Create();
            number->SetAsCustom(result->GetNumberFormatCode());
            m_pDisplayNumberFormat = CellNumberFormat::Create(*number);
        }
    }
    return m_pDisplayNumberFormat ? m_pDisplayNumberFormat.get() : stored;
}

CellBorderFormat* CellDisplayFormat::GetBorderFormat() const
{
    CellBorderFormat* stored = m_pCellFormat ? m_pCellFormat->GetBorderFormat() : nullptr;
    CellCFFormat* result = GetCellCFFormat();
    if (!m_bBorderCalc) {
        m_bBorderCalc = true;
        // 0x78 is the four side bits 0x08, 0x10, 0x20 and 0x40. The masked value serves as the
        // test for any conditional border and as the set of sides the table style is told are
        // taken.
        const uint32_t sides = result ? result->GetFormatsSetFlag() & 0x78 : 0;
        if (sides) {
            // The sides the conditional formats set win; the table style
            // may only fill the others.
            Ref<MutableCellBorderFormat> merged
                = stored ? MutableCellBorderFormat::Create(*stored) : MutableCellBorderFormat::Create();
            if (sides & kCFFormatTopBorder)
                merged->SetTopBorder(result->GetTopBorder());
            if (sides & kCFFormatBottomBorder)
                merged->SetBottomBorder(result->GetBottomBorder());
            if (sides & kCFFormatLeftBorder)
                merged->SetLeftBorder(result->GetLeftBorder());
            if (sides & kCFFormatRightBorder)
                merged->SetRightBorder(result->GetRightBorder());
            m_pDisplayBorderFormat = CellBorderFormat::Create(*merged);
            ++m_tableStyleLookups;
            if (RefPtr<CellBorderFormat> table
                = TableStyleBorder(m_pWorksheet, m_col, m_row, m_pDisplayBorderFormat.get(), sides))
                m_pDisplayBorderFormat = table;
        } else {
            ++m_tableStyleLookups;
            // No side is taken by a rule, so the table style gets the stored border and an empty
            // set. A null answer is kept as null, and the getter falls back to the stored border.
            m_pDisplayBorderFormat = TableStyleBorder(m_pWorksheet, m_col, m_row, stored, 0);
        }
    }
    return m_pDisplayBorderFormat ? m_pDisplayBorderFormat.get() : stored;
}

CellFontFormat* CellDisplayFormat::GetFontFormat() const
{
    CellFontFormat* stored = m_pCellFormat ? m_pCellFormat->GetFontFormat() : nullptr;
    CellCFFormat* result = GetCellCFFormat();
    // Returns before any cell value is read. Since the flag is raised before that read, a nested
    // request for the font ends here with the stored font instead of recursing.
    if (m_bFontCalc)
        return m_pDisplayFontFormat ? m_pDisplayFontFormat.get() : stored;
    // Worked out in a local: reading the cell's value for its colour may set
    // the cell up, which clears this cache, and a font handed out before
    // must stay alive.
    m_bFontCalc = true;
    RefPtr<CellFontFormat> display;
    uint32_t flags = 0;
    // 0x784 is 0x400 + 0x200 + 0x100 + 0x80 + 0x4: strikethrough, underline, italic, bold and text
    // colour, the same bits the comparison with the default raises below.
    uint32_t conditional = result ? result->GetFormatsSetFlag() & 0x784 : 0;
    // A rule's automatic text colour is no colour: drawn as it is, the text
    // would vanish. The cell keeps its own.
    if ((conditional & kCFFormatTextColor) && result->GetTextColor() == NumFmtObj::kNoColor)
        conditional &= ~uint32_t(kCFFormatTextColor);
    if (conditional) {
        Ref<MutableCellFontFormat> font
            = stored ? MutableCellFontFormat::Create(*stored) : MutableCellFontFormat::Create();
        if (conditional & kCFFormatTextColor)
            font->SetTextColor_(result->GetTextColor());
        if (conditional & kCFFormatBold)
            font->SetBold(result->GetBold());
        if (conditional & kCFFormatItalic)
            font->SetItalic(result->GetItalic());
        if (conditional & kCFFormatUnderline)
            font->SetUnderlineType(result->GetUnderlineType());
        if (conditional & kCFFormatStrikeThrough)
            font->SetStrikethrough(result->GetStrikethrough());
        display = CellFontFormat::Create(*font);
        // Attributes set by a rule are passed on as taken. A rule that sets just bold gives 0x80,
        // which leaves the text colour open to the number format's section.
        flags = conditional;
    }
    // The colour of the code's section for the cell's value, unless a
    // conditional format gave the text its colour. The value is the one
    // shown: a stored result while the workbook shows them.
    RefPtr<Cell> cell = m_pWorksheet ? m_pWorksheet->GetShownCell(m_col, m_row) : nullptr;
    // GetNumberFormat includes a conditional number format, so a section colour in a rule's code
    // counts as well.
    if (cell && GetNumberFormat() && !(flags & kCFFormatTextColor)) {
        uint32_t colour = GetNumberFormat()->GetColor(cell.get());
        if (colour != NumFmtObj::kNoColor) {
            // Built on the conditional font when there is one, so a rule's bold survives beside
            // the section's colour.
            const CellFontFormat* under = display ? display.get() : stored;
            Ref<MutableCellFontFormat> font
                = under ? MutableCellFontFormat::Create(*under) : MutableCellFontFormat::Create();
            font->SetTextColor_(colour);
            display = CellFontFormat::Create(*font);
            flags |= 0x4;
        }
    }
    // Attributes the cell sets away from the workbook default keep the
    // table style off them.
    Workbook* workbook = m_pWorksheet ? m_pWorksheet->GetWorkbook() : nullptr;
    const CellFontFormat* reference
        = workbook && workbook->GetDefaultFormat() ? workbook->GetDefaultFormat()->GetFontFormat() : nullptr;
    // Adds to flags and never clears a bit, so the calls for the cell's font and for its style's
    // font accumulate. If the default is not bold and either font is, 0x80 is set. Without a
    // default font, the yardstick is plain text in colour 0x000000FF.
    auto differs = [&](const CellFontFormat* font) {
        if (!font)
            return;
        if (reference) {
            flags |= font->GetBold() != reference->GetBold() ? 0x80 : 0;
            flags |= font->GetItalic() != reference->GetItalic() ? 0x100 : 0;
            flags |= font->GetUnderlineType() != reference->GetUnderlineType() ? 0x200 : 0;
            flags |= font->GetStrikethrough() != reference->GetStrikethrough() ? 0x400 : 0;
            flags |= font->GetTextColor_() != reference->GetTextColor_() ? 0x4 : 0;
        } else {
            flags |= font->GetBold() ? 0x80 : 0;
            flags |= font->GetItalic() ? 0x100 : 0;
            flags |= font->GetUnderlineType() != 0 ? 0x200 : 0;
            flags |= font->GetStrikethrough() ? 0x400 : 0;
            flags |= font->GetTextColor_() != 0x000000FF ? 0x4 : 0;
        }
    };
    differs(stored);
    if (workbook && m_pCellFormat) {
        if (CellFormat* style = workbook->GetCellStyleFormat(m_pCellFormat->GetStyleXfId()))
            differs(style->GetFontFormat());
    }
    ++m_tableStyleLookups;
    const CellFontFormat* base = display ? display.get() : stored;
    // The table style sees the font merged so far and the bits it must leave alone. Its answer
    // replaces the whole font, so it has to carry the base's attributes along.
    if (RefPtr<CellFontFormat> table = TableStyleFont(m_pWorksheet, m_col, m_row, base, flags))
        display = table;
    m_pDisplayFontFormat = display;
    // Raised again because a cache clear during the value read resets it; otherwise the next
    // request would repeat the whole merge.
    m_bFontCalc = true;
    return m_pDisplayFontFormat ? m_pDisplayFontFormat.get() : stored;
}

namespace {

// Whether a cell's fill reads as the workbook default's, so a table style
// may show through it: matching gradients, or no gradients and one colour.
bool FillCountsAsDefault(const CellFillFormat* fill, const CellFillFormat* reference)
{
    if (!reference)
        return fill->GetStoredBackgroundColor_() == CellFillFormat::kNoFill && !fill->GetBackgroundGradient();
    KelmoGradient* gradient = fill->GetBackgroundGradient();
    KelmoGradient* referenceGradient = reference->GetBackgroundGradient();
    if (gradient && referenceGradient)
        return gradient->Match(referenceGradient);
    return !gradient && !referenceGradient
        && fill->GetStoredBackgroundColor_() == reference->GetStoredBackgroundColor_();
}

} // namespace

CellFillFormat* CellDisplayFormat::GetFillFormat() const
{
    CellFillFormat* stored = m_pCellFormat ? m_pCellFormat->GetFillFormat() : nullptr;
    CellCFFormat* result = GetCellCFFormat();
    // A conditional fill replaces the stored one outright instead of merging with it, and the
    // table style is not asked. With a gradient alone the colour is passed as kNoFill.
    if (!m_bFillCalc && result && (result->GetFormatsSetFlag() & (kCFFormatBackgroundColor | kCFFormatGradient))) {
        m_bFillCalc = true;
        const uint32_t set = result->GetFormatsSetFlag();
        const uint32_t colour
            = (set & kCFFormatBackgroundColor) ? result->GetBackgroundColor() : CellFillFormat::kNoFill;
        m_pDisplayFillFormat
            = CellFillFormat::Create(colour, (set & kCFFormatGradient) ? result->GetBackgroundGradient() : nullptr);
    }
    if (!m_bFillCalc) {
        m_bFillCalc = true;
        // A fill of the cell's own, or of its cell style, that differs from
        // the workbook default keeps the table style off.
        Workbook* workbook = m_pWorksheet ? m_pWorksheet->GetWorkbook() : nullptr;
        CellFormat* defaultFormat = workbook ? workbook->GetDefaultFormat() : nullptr;
        const CellFillFormat* reference = defaultFormat ? defaultFormat->GetFillFormat() : nullptr;
        bool tableMayShow = !stored || FillCountsAsDefault(stored, reference);
        // A stored fill implies m_pCellFormat is set, so its style id can be read without another
        // test. A cell with a default-looking fill can still block the table style through a
        // coloured cell style.
        if (tableMayShow && stored && workbook) {
            CellFormat* style = workbook->GetCellStyleFormat(m_pCellFormat->GetStyleXfId());
            if (const CellFillFormat* styleFill = style ? style->GetFillFormat() : nullptr)
                tableMayShow = FillCountsAsDefault(styleFill, reference);
        }
        if (tableMayShow) {
            ++m_tableStyleLookups;
            m_pDisplayFillFormat = TableStyleFill(m_pWorksheet, m_col, m_row);
        }
    }
    return m_pDisplayFillFormat ? m_pDisplayFillFormat.get() : stored;
}

RefPtr<MutableString> CellDisplayFormat::GetDisplayNumberValue(FmtDets* details, double value, bool date1904) const
{
    if (CellNumberFormat* number = GetNumberFormat())
        return number->GetNumberValue(details, 2, value, nullptr, -1, date1904);
    return CellNumberFormat::DoGetNumberAsText(
        details, 2, value, nullptr, 0, 2, false, true, false, 1, nullptr, date1904, nullptr, nullptr);
}

RefPtr<String> CellDisplayFormat::GetDisplayTextValue(FmtDets* details, const String* text) const
{
    if (CellNumberFormat* number = GetNumberFormat())
        return number->GetTextValue(details, text);
    // Without a number format the caller's own string comes back, not a copy; the cast is there
    // because the return type is not const.
    return const_cast<String*>(text);
}

// ---- Factory

CellDisplayFormat* CellDisplayFormatFactory::GetCellDisplayFormat(int32_t col, int32_t row)
{
    // Row 2, column 3 gives 2 * 4294967296 + 3 = 8589934595.
    const int64_t key = Key(col, row);
    auto found = m_entries.find(key);
    if (found != m_entries.end())
        return found->second.get();
    CellFormat* base = m_pWorksheet ? m_pWorksheet->GetDefaultFormat(col, row) : nullptr;
    Ref<CellFormat> copy = base ? CellFormat::Create(*base) : CellFormat::Create();
    // Passing owned as true lets the entry hold the copy after the local reference ends. Being a
    // copy, it does not share the worksheet's default format object.
    Ref<CellDisplayFormat> entry = CellDisplayFormat::Create(m_pWorksheet, col, row, copy.get(), true);
    // Taken before the move, which hands the reference to the map.
    CellDisplayFormat* borrowed = entry.get();
    m_entries.emplace(key, std::move(entry));
    return borrowed;
}

void CellDisplayFormatFactory::ClearCache()
{
    for (auto& [key, entry] : m_entries)
        entry->ClearCache();
}

void CellDisplayFormatFactory::DropEntries()
{
    // A count of 1 is the map's own reference. Pointers from GetCellDisplayFormat are borrowed and
    // add nothing to the count, so they do not keep an entry alive.
    std::erase_if(m_entries, [](const auto& entry) { return entry.second->RefCount() == 1; });
}

// An entry that held its own copy of the default format switches to borrowing the worksheet's
// format here, through SetCellFormat. Entries are not created for positions that have none.
void CellDisplayFormatFactory::ResetColFormats(int32_t col)
{
    for (auto& [key, entry] : m_entries) {
        if (entry->GetColumn() == col && m_pWorksheet)
            entry->SetCellFormat(m_pWorksheet->GetCellFormat(entry->GetColumn(), entry->GetRow()));
    }
}

void CellDisplayFormatFactory::ResetRowFormats(int32_t row)
{
    for (auto& [key, entry] : m_entries) {
        if (entry->GetRow() == row && m_pWorksheet)
            entry->SetCellFormat(m_pWorksheet->GetCellFormat(entry->GetColumn(), entry->GetRow()));
    }
}

// The move callback changes the position in place and returns false to drop the entry. A second
// map is filled because map keys are fixed and a new key may equal that of an entry not yet moved.
// Callbacks must map kept positions to distinct ones, since emplace ignores a key already present.
template <typename Move> void CellDisplayFormatFactory::Rekey(Move move)
{
    std::map<int64_t, Ref<CellDisplayFormat>> moved;
    for (auto& [key, entry] : m_entries) {
        int32_t col = entry->GetColumn();
        int32_t row = entry->GetRow();
        if (!move(col, row))
            continue;
        entry->SetPosition(col, row);
        moved.emplace(Key(col, row), entry);
    }
    m_entries = std::move(moved);
}

void CellDisplayFormatFactory::RowsInserted(int32_t row, int32_t count)
{
    Rekey([&](int32_t&, int32_t& r) {
        // Inserting 2 rows at row 5 moves row 5 to 7 and leaves row 4 in place.
        if (r >= row)
            r += count;
        return true;
    });
}

void CellDisplayFormatFactory::RowsDeleted(int32_t row, int32_t count)
{
    Rekey([&](int32_t&, int32_t& r) {
        // Rows above the deletion are settled first; their negative difference would otherwise
        // pass the test below and drop them. Deleting 2 rows at row 5 keeps 4, drops 5 and 6, and
        // moves 7 to 5.
        if (r < row)
            return true;
        if (r - row < count)
            return false;
        r -= count;
        return true;
    });
}

void CellDisplayFormatFactory::ColsInserted(int32_t col, int32_t count)
{
    Rekey([&](int32_t& c, int32_t&) {
        // Inserting 1 column at column 3 moves 3 to 4 and keeps 2.
        if (c >= col)
            c += count;
        return true;
    });
}

void CellDisplayFormatFactory::ColsDeleted(int32_t col, int32_t count)
{
    Rekey([&](int32_t& c, int32_t&) {
        if (c < col)
            return true;
        // Deleting 3 columns at column 2 drops 2 to 4 and moves 5 to 2.
        if (c - col < count)
            return false;
        c -= count;
        return true;
    });
}

} // namespace kelmo

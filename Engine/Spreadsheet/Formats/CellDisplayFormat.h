#pragma once

// The format a position is drawn with: its stored CellFormat with the
// position's conditional-format result (CellCFFormat) and the sheet's table
// style laid over it, and the colour of the number format's section for the
// cell's value. Each overlaid component (border, font,
// fill, number) is worked out on first request and kept until ClearCache.
// Alignment and protection are never overlaid.
//
// CellDisplayFormatFactory serves positions without a Cell object: one
// display format per position, made on first request from the position's
// default format, kept under a 64-bit key that follows inserted and deleted
// rows and columns.

#include "Engine/Spreadsheet/ConditionalFormats/CellCFFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"

#include <cstdint>
#include <map>

namespace kelmo {

class CFRuleManager;
class Worksheet;

class CellDisplayFormat final : public CellFormatBase {
public:
    // owned: the display format keeps its own reference to the format
    // (a factory entry's copy); otherwise the format is borrowed from its
    // holder.
    static Ref<CellDisplayFormat> Create(
        Worksheet* worksheet, int32_t col, int32_t row, CellFormat* cellFormat, bool owned)
    {
        return adoptRef(new CellDisplayFormat(worksheet, col, row, cellFormat, owned));
    }

    // Takes the format (borrowed) and clears the cache.
    void SetCellFormat(CellFormat* cellFormat);
    CellFormat* GetCellFormat() const { return m_pCellFormat; }
    void ClearCache();

    CellNumberFormat* GetNumberFormat() const override;
    CellBorderFormat* GetBorderFormat() const override;
    CellFontFormat* GetFontFormat() const override;
    CellFillFormat* GetFillFormat() const override;
    CellAlignmentFormat* GetAlignmentFormat() const override
    {
        return m_pCellFormat ? m_pCellFormat->GetAlignmentFormat() : nullptr;
    }
    CellProtectionFormat* GetProtectionFormat() const override
    {
        return m_pCellFormat ? m_pCellFormat->GetProtectionFormat() : nullptr;
    }
    // Icon set and index of the conditional icon, each written when given.
    bool GetCellIconDisplay(int32_t* iconsetType, int32_t* iconIndex) const override;
    // The conditional data bar (borrowed) and its fraction, or none.
    BarInfo* GetCellBarDisplay(double* value) const;
    bool GetShowText() const override;
    bool GetApplyIconsetAlignment() const override;
    bool GetApplyBorderFormatting() const override;

    // Called by the rule manager: the result is re-initialised for the
    // generation, or made.
    void CreateOrReInitCellCFFormat(CFRuleManager* manager, uint32_t generation, int32_t col, int32_t row);
    // The current result (borrowed), or none. A result of an older
    // generation is re-initialised while the sheet has rules, so a value
    // edit shows on the next read; a position first drawn after the last
    // Setup gets one the same way. Either clears the merged components.
    CellCFFormat* GetCellCFFormat() const;

    int32_t GetColumn() const { return m_col; }
    int32_t GetRow() const { return m_row; }
    // Keeps the cache.
    void SetPosition(int32_t col, int32_t row)
    {
        m_col = col;
        m_row = row;
    }

    // A number by the overlaid number format (General without one); a new
    // string, none when the code has no section for the value.
    RefPtr<MutableString> GetDisplayNumberValue(FmtDets* details, double value, bool date1904) const;
    RefPtr<String> GetDisplayTextValue(FmtDets* details, const String* text) const;

    // How many times the table-style seam was asked; the cache keeps a
    // component's answer until ClearCache.
    uint32_t GetTableStyleLookups_() const { return m_tableStyleLookups; }

    // The seam to the sheet's table styles: the component a table style
    // gives the position over the stored one, or none. Until the sheet's
    // table-style manager joins, a sheet has no tables and these answer
    // none.
    static RefPtr<CellBorderFormat> TableStyleBorder(
        Worksheet* worksheet, int32_t col, int32_t row, const CellBorderFormat* stored, uint32_t setFlags);
    static RefPtr<CellFontFormat> TableStyleFont(
        Worksheet* worksheet, int32_t col, int32_t row, const CellFontFormat* base, uint32_t setFlags);
    static RefPtr<CellFillFormat> TableStyleFill(Worksheet* worksheet, int32_t col, int32_t row);

private:
    CellDisplayFormat(Worksheet* worksheet, int32_t col, int32_t row, CellFormat* cellFormat, bool owned);

    Worksheet* m_pWorksheet;
    CellFormat* m_pCellFormat;
    RefPtr<CellFormat> m_ownedCellFormat;
    int32_t m_col;
    int32_t m_row;
    mutable RefPtr<CellCFFormat> m_pCellCFFormat;
    mutable RefPtr<CellBorderFormat> m_pDisplayBorderFormat;
    mutable bool m_bBorderCalc = false;
    mutable RefPtr<CellFontFormat> m_pDisplayFontFormat;
    mutable bool m_bFontCalc = false;
    mutable RefPtr<CellFillFormat> m_pDisplayFillFormat;
    mutable bool m_bFillCalc = false;
    mutable RefPtr<CellNumberFormat> m_pDisplayNumberFormat;
    mutable bool m_bNumberCalc = false;
    mutable uint32_t m_tableStyleLookups = 0;
    void DropMergedComponents() const;
};

class CellDisplayFormatFactory final : public Object {
public:
    static Ref<CellDisplayFormatFactory> Create(Worksheet* worksheet)
    {
        return adoptRef(new CellDisplayFormatFactory(worksheet));
    }

    // The entry of the position (borrowed), made on a miss from a copy of
    // the worksheet's default format for it.
    CellDisplayFormat* GetCellDisplayFormat(int32_t col, int32_t row);
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_entries.size()); }
    void ClearCache();
    // Forgets every entry not also held elsewhere.
    void DropEntries();
    void ResetColFormats(int32_t col);
    void ResetRowFormats(int32_t row);
    // Structural edits: entries move with their positions; entries in
    // deleted rows or columns are dropped.
    void RowsInserted(int32_t row, int32_t count);
    void RowsDeleted(int32_t row, int32_t count);
    void ColsInserted(int32_t col, int32_t count);
    void ColsDeleted(int32_t col, int32_t count);

    // Rows above 32,767 and columns above 65,535 keep their own keys:
    // the row takes the high 32 bits, so keys order by row, then column.
    static int64_t Key(int32_t col, int32_t row)
    {
        return static_cast<int64_t>(
            (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(col));
    }

private:
    explicit CellDisplayFormatFactory(Worksheet* worksheet) : m_pWorksheet(worksheet) { }
    template <typename Move> void Rekey(Move move);

    Worksheet* m_pWorksheet;
    std::map<int64_t, Ref<CellDisplayFormat>> m_entries;
};

} // namespace kelmo

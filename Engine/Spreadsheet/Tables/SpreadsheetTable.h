#pragma once

// A table: a named rectangle of a worksheet with header rows at its top,
// data rows, totals rows at its bottom, named columns, a style and four
// display switches. The file back-end fills the texts as loaded; the
// numeric bounds are derived from them on first read and from then on
// follow the sheet's inserts and deletes (the texts keep what was loaded).

#include "Engine/Spreadsheet/Tables/SpreadsheetTableStyle.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class SpreadsheetTableColumn final : public Object {
public:
    // Takes copies of the texts.
    static Ref<SpreadsheetTableColumn> Create(const String* id, const String* name, uint32_t offset,
        const String* totalsRowFunction, const String* totalsRowLabel, const String* dataDxfId,
        const String* totalsRowDxfId, const String* calculatedColumnFormula);

    String* Getid() const { return m_psid.get(); }
    void Setid(const String* text) { m_psid = Copied(text); }
    String* Getname() const { return m_psname.get(); }
    void Setname(const String* text) { m_psname = Copied(text); }
    String* GettotalsRowFunction() const { return m_pstotalsRowFunction.get(); }
    void SettotalsRowFunction(const String* text) { m_pstotalsRowFunction = Copied(text); }
    String* GettotalsRowLabel() const { return m_pstotalsRowLabel.get(); }
    void SettotalsRowLabel(const String* text) { m_pstotalsRowLabel = Copied(text); }
    String* GetdataDxfId() const { return m_psdataDxfId.get(); }
    void SetdataDxfId(const String* text) { m_psdataDxfId = Copied(text); }
    String* GettotalsRowDxfId() const { return m_pstotalsRowDxfId.get(); }
    void SettotalsRowDxfId(const String* text) { m_pstotalsRowDxfId = Copied(text); }
    String* GetcalculatedColumnFormula() const { return m_pscalculatedColumnFormula.get(); }
    void SetcalculatedColumnFormula(const String* text) { m_pscalculatedColumnFormula = Copied(text); }
    // The column's index in its table.
    uint32_t GetOffset() const { return m_uiOffset; }
    void IncrementOffset() { ++m_uiOffset; }

    static RefPtr<String> Copied(const String* text) { return text ? RefPtr<String>(text->Copy()) : nullptr; }

private:
    SpreadsheetTableColumn() = default;
    RefPtr<String> m_psid;
    RefPtr<String> m_psname;
    RefPtr<String> m_pstotalsRowFunction;
    RefPtr<String> m_pstotalsRowLabel;
    RefPtr<String> m_psdataDxfId;
    RefPtr<String> m_pstotalsRowDxfId;
    RefPtr<String> m_pscalculatedColumnFormula;
    uint32_t m_uiOffset = 0;
};

class SpreadsheetTable final : public Object {
public:
    // An empty table around the style (retained); without one, a nameless
    // style with no elements, which formats nothing.
    static Ref<SpreadsheetTable> Create(SpreadsheetTableStyle* style);

    String* Getid() const { return m_psid.get(); }
    void Setid(const String* text) { m_psid = SpreadsheetTableColumn::Copied(text); }
    String* Getname() const { return m_psname.get(); }
    void Setname(const String* text) { m_psname = SpreadsheetTableColumn::Copied(text); }
    String* GetdisplayName() const { return m_psdisplayName.get(); }
    void SetdisplayName(const String* text) { m_psdisplayName = SpreadsheetTableColumn::Copied(text); }
    String* Getref() const { return m_psref.get(); }
    void Setref(const String* text) { m_psref = SpreadsheetTableColumn::Copied(text); }
    String* GetheaderRowCount() const { return m_psheaderRowCount.get(); }
    void SetheaderRowCount(const String* text) { m_psheaderRowCount = SpreadsheetTableColumn::Copied(text); }
    String* GettotalsRowCount() const { return m_pstotalsRowCount.get(); }
    void SettotalsRowCount(const String* text) { m_pstotalsRowCount = SpreadsheetTableColumn::Copied(text); }
    String* GetheaderRowDxfId() const { return m_psheaderRowDxfId.get(); }
    void SetheaderRowDxfId(const String* text) { m_psheaderRowDxfId = SpreadsheetTableColumn::Copied(text); }
    String* GetdataDxfId() const { return m_psdataDxfId.get(); }
    void SetdataDxfId(const String* text) { m_psdataDxfId = SpreadsheetTableColumn::Copied(text); }
    String* GettotalsRowDxfId() const { return m_pstotalsRowDxfId.get(); }
    void SettotalsRowDxfId(const String* text) { m_pstotalsRowDxfId = SpreadsheetTableColumn::Copied(text); }
    bool GetShowColumnStripes() const { return m_ShowColumnStripes; }
    void SetShowColumnStripes(bool show) { m_ShowColumnStripes = show; }
    bool GetShowFirstColumn() const { return m_ShowFirstColumn; }
    void SetShowFirstColumn(bool show) { m_ShowFirstColumn = show; }
    bool GetShowLastColumn() const { return m_ShowLastColumn; }
    void SetShowLastColumn(bool show) { m_ShowLastColumn = show; }
    bool GetShowRowStripes() const { return m_ShowRowStripes; }
    void SetShowRowStripes(bool show) { m_ShowRowStripes = show; }
    // Whether the table's filter has criteria: its hidden rows are then
    // rows the filter leaves out, which SUBTOTAL skips whatever its code.
    bool GetFiltering() const { return m_Filtering; }
    void SetFiltering(bool filtering) { m_Filtering = filtering; }

    // Derives the bounds and the header and totals counts from the texts,
    // once. A range that does not parse leaves the bounds at 0 (cell A1);
    // counts are clamped so header and totals rows fit inside the table.
    void Setup();
    int32_t GetTopRow();
    int32_t GetLeftColumn();
    int32_t GetBottomRow();
    int32_t GetRightColumn();
    uint32_t GetHeaderRowsCount();
    uint32_t GetTotalsRowsCount();
    SpreadsheetTableStyle* GetStyle();
    void SetTopRow_(int32_t row) { m_uiTopRow = row; }
    void SetLeftColumn_(int32_t col) { m_uiLeftColumn = col; }
    void SetBottomRow_(int32_t row) { m_uiBottomRow = row; }
    void SetRightColumn_(int32_t col) { m_uiRightColumn = col; }
    // Deletions that cut header or totals rows set what is left.
    void SetHeaderRowsCount_(uint32_t count) { m_uiHeaderRows = count; }
    void SetTotalsRowsCount_(uint32_t count) { m_uiTotalsRows = count; }
    // Drops the columns at index to index + count - 1 (deleted sheet
    // columns) and renumbers those after them.
    void RemoveTableColumns(uint32_t index, uint32_t count);
    // The first data row (top + header rows) and the last (bottom - totals
    // rows), in 64 bits; the data rows may be none.
    int64_t GetFirstDataRow();
    int64_t GetLastDataRow();
    bool Contains(int32_t col, int32_t row);

    const std::vector<RefPtr<SpreadsheetTableColumn>>& GetTableColumns() const { return m_tableColumns; }
    void AddTableColumn(const String* id, const String* name, const String* totalsRowFunction,
        const String* totalsRowLabel, const String* dataDxfId, const String* totalsRowDxfId,
        const String* calculatedColumnFormula);
    // Nothing when index is past the end of the list.
    void InsertTableColumnAtIndex(uint32_t index, const String* id, const String* name, const String* totalsRowFunction,
        const String* totalsRowLabel, const String* dataDxfId, const String* totalsRowDxfId,
        const String* calculatedColumnFormula);
    // Borrowed, or none.
    SpreadsheetTableColumn* FindTableColumn(const String* name) const;

private:
    explicit SpreadsheetTable(Ref<SpreadsheetTableStyle>&& style) : m_pStyle(std::move(style)) { }

    RefPtr<String> m_psid;
    RefPtr<String> m_psname;
    RefPtr<String> m_psdisplayName;
    RefPtr<String> m_psref;
    RefPtr<String> m_psheaderRowCount;
    RefPtr<String> m_pstotalsRowCount;
    RefPtr<String> m_psheaderRowDxfId;
    RefPtr<String> m_psdataDxfId;
    RefPtr<String> m_pstotalsRowDxfId;
    bool m_ShowColumnStripes = false;
    bool m_ShowFirstColumn = false;
    bool m_ShowLastColumn = false;
    bool m_ShowRowStripes = false;
    bool m_Filtering = false;
    std::vector<RefPtr<SpreadsheetTableColumn>> m_tableColumns;
    bool m_bSetup = false;
    int32_t m_uiTopRow = 0;
    int32_t m_uiLeftColumn = 0;
    int32_t m_uiBottomRow = 0;
    int32_t m_uiRightColumn = 0;
    uint32_t m_uiHeaderRows = 0;
    uint32_t m_uiTotalsRows = 0;
    Ref<SpreadsheetTableStyle> m_pStyle;
};

} // namespace kelmo

#pragma once

// A table of the word-processing tree: its rows (TableRow1) of cells
// (TableCell1), the column grid in twips from which every cell's width is
// computed, the layout state (the width the page last gave it and the
// display scaling that fits the grid into it) and its direct properties,
// from which the effective formatting of every cell resolves through the
// table's style chain and the style's conditional formats.
//
// Widths: a grid entry is stored twips; displayed twips are stored times
// the display scaling, truncated. A grid column without an entry counts
// 1,440 twips. Inches become twips rounded half away from zero and cut to
// a signed 16-bit value (at most 32,767 twips).

#include "Engine/Document/Tree/DocumentObject1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/DocumentBase/DocumentTableConditionalFormat.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"

#include <memory>
#include <optional>
#include <vector>

namespace kelmo {

class Table1 : public DocumentObject1 {
public:
    static constexpr uint32_t kNotFound = 0xFFFFFFFF;
    // The width a newly inserted table gives each column before layout.
    static constexpr int32_t kPlaceholderColumnTwips = 2310;
    static constexpr int32_t kDefaultColumnTwips = 1440;

    static Ref<Table1> Create() { return adoptRef(new Table1()); }
    ~Table1() override;
    NodeKind GetKind() const override { return NodeKind::Table; }

    DocumentTableProperties* GetTableProperties() const { return m_pTableProperties.get(); }
    // Shares the properties (null allowed); model only.
    void SetTableProperties_(DocumentTableProperties* properties) { m_pTableProperties = properties; }
    // The table's properties before a tracked change of them (none:
    // unchanged), which the original view puts back; cloned by copies.
    RefPtr<DocumentTableProperties> m_pFormerTableProperties;

    // ---- Structure ----
    uint32_t GetRowCount() const { return GetChildSlotCount(); }
    // None out of range.
    TableRow1* GetRow(uint32_t row) const;
    uint32_t GetMaxColumnCount() const;
    // Grid columns; an empty grid is first laid out at eight inches.
    uint32_t GetColumnCount();
    // The grid entries held, without layout.
    uint32_t GetGridEntryCount() const { return static_cast<uint32_t>(m_columns.size()); }
    uint32_t GetRowIndexFromOffset(uint32_t offset);
    TableCell1* GetCell(uint32_t row, uint32_t col) const { return GetCellEx(row, col, true); }
    // The cell of the row covering the grid column, walking up vertical
    // merges when asked; none for a row index at or past the count.
    TableCell1* GetCellEx(uint32_t row, uint32_t col, bool followMerge) const;
    // Model only: an empty row at the index (kAppend appends).
    TableRow1* NewRow(uint32_t index);
    TableRow1* NewRow_(uint32_t index) { return NewRow(index); }

    // ---- Edits (public: one undo step each) ----
    // A row like the row above it (row 0 like the first row); answers it.
    TableRow1* CreateRow(uint32_t row);
    // Nothing out of range.
    void DeleteRow(uint32_t row);
    // A grid column and a cell in every row; column 0 takes column 0 as
    // its reference. Nothing beyond the grid cap.
    void CreateColumn(uint32_t col);
    // The grid column and, in every row, the whole cell covering it.
    void DeleteColumn(uint32_t col);
    void SetColumnWidth(uint32_t col, double inches);
    // Workers.
    TableRow1* DoCreateRow(uint32_t row);
    RefPtr<TableRow1> DoDeleteRow(uint32_t row);
    // Puts a removed row back (undo): model and backing.
    void DoRestoreRow(Ref<TableRow1> row, uint32_t index);
    void DoCreateColumn(uint32_t col);
    // Removed cells by row, with their index in the row (for undo).
    struct RemovedCell {
        uint32_t row;
        uint32_t index;
        Ref<TableCell1> cell;
    };
    std::vector<RemovedCell> DoDeleteColumn(uint32_t col, std::optional<int32_t>* removedEntry = nullptr);
    // Undo of DoDeleteColumn: the grid entry and the cells go back.
    void DoRestoreColumn(uint32_t col, std::optional<int32_t> entry, const std::vector<RemovedCell>& cells);

    // ---- Grid and layout ----
    // The grid, the display scaling and every cell's width, for undo: a
    // grid edit rewrites cell widths through workers too.
    struct GridState {
        struct CellWidth {
            Ref<TableCell1> cell;
            bool specified;
            bool isPercentage;
            int32_t twips;
            double fraction;
        };
        std::vector<std::optional<int32_t>> columns;
        double scaling = 1.0;
        std::vector<CellWidth> cells;
    };
    GridState GetGridState() const;
    // Model and backing: every entry written through, and every recorded
    // cell still in the table given its width back.
    void RestoreGridState(const GridState& state);
    int32_t GetColumnWidthTWIPSEx(uint32_t col, bool displayed) const;
    int32_t GetColumnWidthTWIPS(uint32_t col) const { return GetColumnWidthTWIPSEx(col, true); }
    double GetColumnWidthEx(uint32_t col, bool displayed) const;
    double GetColumnWidth(uint32_t col) const { return GetColumnWidthEx(col, true); }
    // Whether the grid has an entry at the column.
    bool HasColumnEntry(uint32_t col) const { return col < m_columns.size() && m_columns[col].has_value(); }
    void DoSetColumnWidth(uint32_t col, int32_t twips) { DoSetColumnWidthEx(col, twips, false); }
    void DoSetColumnWidthEx(uint32_t col, int32_t displayedTwips, bool allCells);
    // Model only; grows the grid with empty entries (nothing past the cap).
    void SetColumnWidth_(uint32_t col, int32_t twips);
    void ClearColumnInfo() { m_columns.clear(); }
    void SetColumnWidthsWhenLayingOut(bool flag) { m_bSetColumnWidthsWhenLayingOut = flag; }
    bool GetSetColumnWidthsWhenLayingOut() const { return m_bSetColumnWidthsWhenLayingOut; }
    double GetMaxWidth() const { return m_luMaxTableWidth; }
    double GetDisplayColumnScaling() const { return m_dDisplayColumnScaling; }
    void LayoutTable(double maxWidthInches);
    void DoLayoutTable(bool sync);
    void SyncCellWidthsWithGridCols();
    bool AllCellsFixedWidth() const;
    bool AllCellsAutoWidth() const;
    // How many times the grid was derived (tests and benchmarks check
    // that layout leaves it alone in the common case).
    uint64_t GetGridDerivationCount() const { return m_gridDerivations; }

    // ---- Style resolution ----
    // A layout pass: between Begin and End the resolution keeps what it
    // finds (the chain's answers, each position's conditional formats, each
    // cell's own borders and shading), so asking every side of every cell
    // resolves each once. Edits made inside a
    // pass are not seen until it ends; passes do not nest (Begin again
    // starts afresh).
    void BeginStyleResolutionPass();
    void EndStyleResolutionPass();
    bool InStyleResolutionPass() const { return m_pStyleCache != nullptr; }
    DocumentTableConditionalFormatList* GetConditionalFormats() const;
    // Appends the formats that apply at the position, in precedence order.
    void GetConditionalFormattingForCell(
        uint32_t row, uint32_t col, std::vector<DocumentTableConditionalFormat*>& list) const;
    bool HasCellSpacing() const;
    DocumentTableBorderInfo* GetTableBorders() const;
    DocumentTableBorderInfo* GetTableCellDefaultBorders() const { return GetTableBorders(); }
    DocumentTableBorderInfo* GetTableBorders_() const
    {
        return m_pTableProperties ? m_pTableProperties->GetBorders() : nullptr;
    }
    BorderLineInfo* GetTableTopBorder() const { return TableBorderSide(DocumentTableBorderInfo::kTop); }
    BorderLineInfo* GetTableLeftBorder() const { return TableBorderSide(DocumentTableBorderInfo::kLeft); }
    BorderLineInfo* GetTableBottomBorder() const { return TableBorderSide(DocumentTableBorderInfo::kBottom); }
    BorderLineInfo* GetTableRightBorder() const { return TableBorderSide(DocumentTableBorderInfo::kRight); }
    BorderLineInfo* GetTableInsideHBorder() const
    {
        return TableBorderSide(DocumentTableBorderInfo::kInsideHorizontal);
    }
    BorderLineInfo* GetTableInsideVBorder() const { return TableBorderSide(DocumentTableBorderInfo::kInsideVertical); }
    int32_t GetRowBandSize() const;
    int32_t GetColumnBandSize() const;
    DocumentShading* GetCellBackgroundShading(uint32_t row, uint32_t col) const;
    int32_t GetCellVAlignment(uint32_t row, uint32_t col) const;
    Ref<TableCellMargins> GetCellMargins(uint32_t row, uint32_t col) const;
    // The cell's own effective border on a side (side of
    // DocumentTableBorderInfo: top, bottom, left, right).
    BorderLineInfo* GetCellBorderInt(uint32_t row, uint32_t col, uint32_t side) const;
    BorderLineInfo* GetCellTopBorderInt(uint32_t row, uint32_t col) const
    {
        return GetCellBorderInt(row, col, DocumentTableBorderInfo::kTop);
    }
    BorderLineInfo* GetCellLeftBorderInt(uint32_t row, uint32_t col) const
    {
        return GetCellBorderInt(row, col, DocumentTableBorderInfo::kLeft);
    }
    BorderLineInfo* GetCellBottomBorderInt(uint32_t row, uint32_t col) const
    {
        return GetCellBorderInt(row, col, DocumentTableBorderInfo::kBottom);
    }
    BorderLineInfo* GetCellRightBorderInt(uint32_t row, uint32_t col) const
    {
        return GetCellBorderInt(row, col, DocumentTableBorderInfo::kRight);
    }
    // The line to draw on a side, against the neighbour's facing side.
    BorderLineInfo* GetCellBorder(uint32_t row, uint32_t col, uint32_t side) const;
    BorderLineInfo* GetCellTopBorder(uint32_t row, uint32_t col) const
    {
        return GetCellBorder(row, col, DocumentTableBorderInfo::kTop);
    }
    BorderLineInfo* GetCellLeftBorder(uint32_t row, uint32_t col) const
    {
        return GetCellBorder(row, col, DocumentTableBorderInfo::kLeft);
    }
    BorderLineInfo* GetCellBottomBorder(uint32_t row, uint32_t col) const
    {
        return GetCellBorder(row, col, DocumentTableBorderInfo::kBottom);
    }
    BorderLineInfo* GetCellRightBorder(uint32_t row, uint32_t col) const
    {
        return GetCellBorder(row, col, DocumentTableBorderInfo::kRight);
    }
    BorderLineInfo* GetCellTL2BRBorder(uint32_t row, uint32_t col) const;
    BorderLineInfo* GetCellTR2BLBorder(uint32_t row, uint32_t col) const;
    // The table style's text styles, borrowed; none when it has none.
    CharacterStyle* GetTableStyleCharacterStyle() const;
    ParagraphStyleBase* GetTableStyleParagraphStyle() const;

    // ---- Text ----
    // The rows' text: cells separated by tabs, rows by "\r\n".
    Ref<String> GetTableText();

    // ---- Backing steps (DOC by cp and level, else DOCX by element) ----
    RefPtr<Object> LowLevelInsertRow(uint32_t row, uint32_t cellCount);
    void LowLevelDeleteRow(uint32_t row);
    RefPtr<Object> LowLevelInsertCell(uint32_t row, uint32_t cell);
    void LowLevelDeleteCell(uint32_t row, uint32_t cell);
    void LowLevelSetGridCol(uint32_t col, int32_t twips);
    void LowLevelInsertGridCol(uint32_t col, int32_t twips);
    void LowLevelDeleteGridCol(uint32_t col);
    void LowLevelSetCellWidth(
        uint32_t row, uint32_t cell, bool specified, bool isPercentage, int32_t twips, double fraction);
    void LowLevelSetCellDisplayedWidth(uint32_t row, uint32_t cell, int32_t twips);
    void LowLevelSetColSpan(uint32_t row, uint32_t cell, uint32_t span);
    void LowLevelSetRowHeight(uint32_t row, bool specified, double inches, bool exact);
    // DOCX only: the DOC backing keeps no header flag of its own here.
    void LowLevelSetRowHeader(uint32_t row, bool on);
    void LowLevelSetCellShading(uint32_t row, uint32_t cell, const DocumentShading* shading);
    // DOC only: DOCX writes a cell's merge from the model.
    void LowLevelSetCellVerticalMerge(uint32_t row, uint32_t cell, bool merged, bool first);
    // Whether a DOC backing is behind the table.
    bool HasDOCBacking() const { return GetDOCBacking() != nullptr; }
    // Links a newly made backing row (DOCX) to the row and its cells.
    void LowLevelCreateRowFixup(TableRow1& row, RefPtr<Object> backingRow);

    // Mirrors a table that entered the tree whole (a paste, an undone
    // deletion): the backing table, then each row's height and each cell's
    // width, span and own shading, then the cells' content.
    void LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object> cookie) override;

    // ---- Node form and copy ----
    // Grid, layout state and a deep copy of the properties, besides the
    // base copy (rows and cells copy their own state).
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;

protected:
    Table1();
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
    void LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* docx) override;

private:
    BorderLineInfo* TableBorderSide(uint32_t side) const
    {
        DocumentTableBorderInfo* borders = GetTableBorders();
        return borders ? borders->GetLine(side) : nullptr;
    }
    void SetupNewRow(TableRow1& row, const TableRow1* reference);
    bool GridNeedsDerivation(uint32_t cols) const;
    // The columns the style rules count: the grid's, else the widest row's
    // (inside a pass, as it began).
    uint32_t StyleColumnCount() const;
    BorderLineInfo* ComputeCellBorderInt(uint32_t row, uint32_t col, uint32_t side) const;
    DocumentShading* ComputeCellBackgroundShading(uint32_t row, uint32_t col) const;
    void ComputeConditionalFormatting(
        uint32_t row, uint32_t col, std::vector<DocumentTableConditionalFormat*>& list) const;

    bool m_bSetColumnWidthsWhenLayingOut = false;
    double m_dDisplayColumnScaling = 1.0;
    // The grid: one entry per grid column (none: no entry, 1,440 twips).
    std::vector<std::optional<int32_t>> m_columns;
    double m_luMaxTableWidth = 0;
    RefPtr<DocumentTableProperties> m_pTableProperties;
    uint64_t m_gridDerivations = 0;
    struct StyleCache;
    std::unique_ptr<StyleCache> m_pStyleCache;
};

// Inches to twips: rounded half away from zero and cut to a signed 16-bit
// value; not a finite number gives 0.
int32_t TableTwipsFromInches(double inches);
// A twips value cut to signed 16 bits, in inches.
double TableInchesFromTwips(int32_t twips);

} // namespace kelmo

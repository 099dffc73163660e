#pragma once

// A row of a table: its cells, its height (exact or a minimum) and its
// direct properties. A row counts its cells and one more glyph for its end
// (character 7). Grid columns of its cells follow their spans from 0.

#include "Engine/Document/Tables/TableCell1.h"

#include <memory>
#include <vector>

namespace kelmo {

class TableRow1 : public BaseChildObject1 {
public:
    static constexpr uint32_t kNoCell = 0xFFFFFFFF;

    static Ref<TableRow1> Create() { return adoptRef(new TableRow1()); }
    NodeKind GetKind() const override { return NodeKind::TableRow; }

    // ---- Cells ----
    uint32_t GetCellCount() const { return GetChildSlotCount(); }
    // The cell at an index, or none.
    TableCell1* GetCellAt(uint32_t index) const;
    // The sum of the cells' spans (saturating).
    uint32_t GetColumnCount() const;
    // The cell whose grid columns hold col, or none; its index or kNoCell.
    TableCell1* GetCell(uint32_t col) const;
    uint32_t GetCellIndex(uint32_t col) const;
    void SyncFirstCols();
    // Model only: an empty cell at the index (kAppend appends).
    TableCell1* NewCell(uint32_t index);
    TableCell1* NewCell_(uint32_t index) { return NewCell(index); }
    // Public: one undo step each. CreateCell answers the cell (none when
    // the row is full); DeleteCell does nothing out of range.
    TableCell1* CreateCell(uint32_t index);
    void DeleteCell(uint32_t index);
    // Workers: model, backing, dirty, lengths. DoDeleteCell answers the
    // removed cell.
    TableCell1* DoCreateCell(uint32_t index);
    RefPtr<TableCell1> DoDeleteCell(uint32_t index);
    // Puts a removed cell back at the index (undo), model and backing.
    void DoRestoreCell(Ref<TableCell1> cell, uint32_t index);
    // Public, one undo step each: split a cell into count cells (the split
    // cell keeps its content and ends up last); merge count cells from
    // index into the first, which takes their content and combined span and
    // width.
    void SplitCells(uint32_t index, uint32_t count);
    void MergeCells(uint32_t index, uint32_t count);
    // What a merge did, for its undo: the cells removed (by index, last
    // first) with how many blocks each gave the first cell, and the first
    // cell's block count, span and width before.
    struct MergeRecord {
        struct Removed {
            uint32_t index;
            Ref<TableCell1> cell;
            uint32_t blocks;
        };
        std::vector<Removed> removed;
        uint32_t firstBlocks = 0;
        uint32_t span = 1;
        bool widthSpecified = false;
        bool widthIsPercentage = false;
        int32_t twips = 0;
        double fraction = 0;
    };
    // The worker (no undo); answers what it did.
    MergeRecord DoMergeCells(uint32_t index, uint32_t count);
    void UndoMergeCells(uint32_t index, const MergeRecord& record);

    // ---- Height ----
    bool GetHeightSpecified() const { return m_bHeightSpecified; }
    double GetHeight() const { return m_height; }
    bool GetHeightExact() const { return m_bHeightExact; }
    // Public, one undo step each; a height that is not finite or is
    // negative is refused.
    void SetHeight(double inches, bool exact);
    void UnspecifyHeight();
    void DoSetHeight(bool specified, double inches, bool exact);
    void SetHeight_(bool specified, double inches, bool exact)
    {
        m_bHeightSpecified = specified;
        m_height = inches;
        m_bHeightExact = exact;
    }

    // ---- Header row ----
    // The row repeats at the top of each page the table runs onto (a
    // header row); public: one undo step when it changes.
    bool GetRepeatsAsHeader() const { return m_bRepeatsAsHeader; }
    void SetRepeatsAsHeader(bool on);
    void DoSetRepeatsAsHeader(bool on);
    void SetRepeatsAsHeader_(bool on) { m_bRepeatsAsHeader = on; }

    // ---- Properties and backing ----
    DocumentTableRowProperties* GetTableRowProperties() const { return m_pTableRowProperties.get(); }
    void SetTableRowProperties_(RefPtr<DocumentTableRowProperties> properties)
    {
        m_pTableRowProperties = std::move(properties);
    }
    // The row's properties and height before a tracked change of them,
    // which the original view puts back; cloned by copies.
    struct FormerRow {
        RefPtr<DocumentTableRowProperties> properties;
        bool heightSpecified = false;
        double height = 0;
        bool heightExact = false;
    };
    std::unique_ptr<FormerRow> m_pFormerRow;
    Object* GetDOCXTableRow() const { return m_pDOCXRow_.get(); }
    void SetDOCXTableRow(Object* row) { m_pDOCXRow_ = row; }
    RefPtr<Object> GetLowLevelCookie() const override { return m_pDOCXRow_; }
    // The table, or none.
    Table1* GetTable() const;
    // The row's index in its table, or kNoCell.
    uint32_t GetRowIndex() const;

    // ---- Row-wide formatting: one undo group over every cell ----
    void SetTextCharacterStyle(const CharacterStyle& style);
    void SetTextBold(bool on);
    void SetTextItalic(bool on);
    void SetTextUnderline(int32_t kind);
    void SetTextStrikethrough(bool on);
    void SetTextColor(uint32_t hostColor);
    void SetTextColor_(uint32_t rgba);
    void SetTextFontSize(double points);
    void SetTextFontName(const String* name);
    void SetBackgroundColor(uint32_t hostColor);
    // Every cell gets its own copy, through the cell's worker and its own
    // undo action, inside one group.
    void SetBackgroundShading(const DocumentShading& shading);

    // ---- Text ----
    // Its cells, then "\r\n" unless it is the last row of its table.
    void AppendText(std::u16string& text, bool flag);

    // ---- Node form and copy ----
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;

protected:
    TableRow1() = default;
    uint64_t LengthFromChildren(bool, uint64_t sum) override { return sum + 1; }
    bool GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit) override;
    char16_t GetClosingMark() override { return 7; }
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;

private:
    template <typename Apply> void ForEachCellInGroup(const char16_t* groupName, Apply apply);
    // The DOC backing stores a row's cell widths together.
    void LowLevelCellWidthsFixup();

    bool m_bHeightSpecified = false;
    double m_height = 0;
    bool m_bHeightExact = false;
    bool m_bRepeatsAsHeader = false;
    RefPtr<DocumentTableRowProperties> m_pTableRowProperties;
    RefPtr<Object> m_pDOCXRow_;
};

} // namespace kelmo

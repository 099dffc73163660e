#pragma once

// A cell of a table row: a container of paragraphs and nested tables. Its
// width is unspecified, absolute (twips) or a fraction of the table's
// available width; it spans one or more grid columns (its first grid column
// kept by TableRow1::SyncFirstCols) and may continue the vertically merged
// cell above it. Its effective shading, alignment, margins and borders
// resolve through its table (Table1's style resolution). It counts its
// blocks but at least one glyph, so an empty cell still has a place.

#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelmo {

class CharacterStyle;
class ParagraphStyleBase;
class Table1;
class TableRow1;

class TableCell1 : public DocumentObjectContainer1 {
public:
    static Ref<TableCell1> Create() { return adoptRef(new TableCell1()); }
    NodeKind GetKind() const override { return NodeKind::TableCell; }

    // ---- Geometry ----
    // The row's index in its table; 0xFFFFFFFF outside a table.
    uint32_t GetRow() const;
    // The row, or none.
    TableRow1* GetTableRow() const;
    // The table, when the parent is a row of a table; none otherwise.
    Table1* GetTable() const;
    // The cell's index in its row; 0xFFFFFFFF without a row.
    uint32_t GetCellIndex() const;
    uint32_t GetFirstCol() const { return m_uiFirstCol; }
    void SetFirstCol_(uint32_t col) { m_uiFirstCol = col; }
    uint32_t GetColSpan() const { return m_uiColSpan; }
    // Below 2 stores 1; above the cap stores the cap.
    void SetColSpan_(uint32_t span);
    // Model, the row's first columns, the backing.
    void DoSetColSpan(uint32_t span);
    // 1 plus the cells directly below at the same first grid column that
    // continue the merge.
    uint32_t GetRowSpan() const;
    // Whether this cell is the lower part of a merge: marked so, with a cell
    // at its first grid column in the row above to go on from.
    bool ContinuesCellAbove() const;
    bool GetMergedWithCellAbove() const { return m_bMergedWithCellAbove; }
    void SetMergedWithCellAbove_(bool flag) { m_bMergedWithCellAbove = flag; }

    // ---- Widths ----
    bool GetWidthSpecified() const { return m_bWidthSpecified; }
    bool GetWidthIsPercentage() const { return m_bWidthIsPercentage; }
    int32_t GetWidthTWIPS() const { return m_twipsWidth; }
    double GetWidthPercentage() const { return m_dWidthPercentage; }
    double GetWidth() const { return m_twipsWidth / 1440.0; }
    // The sum of the grid widths the cell spans in its nearest enclosing
    // table (stored or displayed); 0 outside a table.
    int32_t CalculateWidthTWIPSEx(bool displayed) const;
    int32_t CalculateWidthTWIPS() const { return CalculateWidthTWIPSEx(true); }
    double CalculateWidth() const;
    // The left edge in inches from the row's start.
    double GetPosition() const;
    // Public edits, each one undo step.
    void SetAbsoluteWidth(double inches);
    void SetAbsoluteWidthTWIPS(int32_t twips);
    // A fraction (0.25 a quarter); a value that is not a finite number in
    // [0, 1] is refused.
    void SetPercentageWidth(double fraction);
    void UnspecifyWidth();
    // Model, backing, dirty.
    void DoSetWidth(bool specified, bool isPercentage, int32_t twips, double fraction);
    void DoUnspecifyWidth() { DoSetWidth(false, false, 0, 0); }
    void SetWidth_(bool specified, bool isPercentage, int32_t twips, double fraction);
    // The backing only (a DOC backing records it); the model is unchanged.
    void SetDisplayedWidth(int32_t twips);

    // ---- What the table's style gives the cell's text ----
    // The character and paragraph parts, strongest first: those of the
    // conditional formats that apply to the cell, then the style's own.
    void GetTableStyleCharacterStyles(std::vector<CharacterStyle*>& out) const;
    void GetTableStyleParagraphStyles(std::vector<ParagraphStyleBase*>& out) const;

    // ---- Properties and shading ----
    DocumentTableCellProperties* GetTableCellProperties() const { return m_pTableCellProperties.get(); }
    // The cell's properties before a tracked change of them (none:
    // unchanged), which the original view puts back; cloned by copies.
    RefPtr<DocumentTableCellProperties> m_pFormerCellProperties;
    void SetTableCellProperties_(RefPtr<DocumentTableCellProperties> properties)
    {
        m_pTableCellProperties = std::move(properties);
    }
    DocumentShading* GetBackgroundShading_() const
    {
        return m_pTableCellProperties ? m_pTableCellProperties->GetBackgroundShading() : nullptr;
    }
    // Resolved through the table at (row, first grid column); none / the
    // defaults outside a table.
    DocumentShading* GetBackgroundShading() const;
    int32_t GetVAlignment() const;
    RefPtr<TableCellMargins> GetMargins() const;
    DocumentTableCellBorderInfo* GetCellBorders_() const
    {
        return m_pTableCellProperties ? m_pTableCellProperties->GetBorders() : nullptr;
    }
    BorderLineInfo* GetCellTopBorder_() const { return BorderSide(DocumentTableBorderInfo::kTop); }
    BorderLineInfo* GetCellLeftBorder_() const { return BorderSide(DocumentTableBorderInfo::kLeft); }
    BorderLineInfo* GetCellBottomBorder_() const { return BorderSide(DocumentTableBorderInfo::kBottom); }
    BorderLineInfo* GetCellRightBorder_() const { return BorderSide(DocumentTableBorderInfo::kRight); }
    BorderLineInfo* GetCellTL2BRBorder_() const { return BorderSide(DocumentTableCellBorderInfo::kTL2BR); }
    BorderLineInfo* GetCellTR2BLBorder_() const { return BorderSide(DocumentTableCellBorderInfo::kTR2BL); }
    // Public edits (host colours), each one undo step.
    void SetBackgroundColor(uint32_t hostColor);
    void SetBackgroundShading(uint32_t foregroundHost, uint32_t backgroundHost, int32_t pattern);
    // Model, backing, dirty; the cell shares the shading (none clears).
    void DoSetBackgroundShading(DocumentShading* shading);
    void SetBackgroundShading_(DocumentShading* shading);
    void LowLevelSetBackgroundShading(const DocumentShading* shading);

    // ---- Text formatting of the whole cell (one undo group each) ----
    void SetTextCharacterStyle(const CharacterStyle& style);
    void SetTextBold(bool on);
    void SetTextItalic(bool on);
    void SetTextUnderline(int32_t kind);
    void SetTextStrikethrough(bool on);
    void SetTextColor(uint32_t hostColor);
    void SetTextColor_(uint32_t rgba);
    void SetTextFontSize(double points);
    void SetTextFontName(const String* name);
    // Applies the style to every run and mark of the cell: model, backing
    // and the undo action (when undo is on). No group of its own.
    void DoSetTextStyle(const CharacterStyle& style);
    // The model and backing part of DoSetTextStyle (undo's redo).
    void ApplyTextStyle_(const CharacterStyle& style);

    // ---- Text ----
    // The cell's text in the table text form: a tab before every cell but
    // the first (flag clear) or after it (flag set), paragraphs separated
    // by 13.
    void AppendText(std::u16string& text, bool flag);

    // ---- Node form and copy ----
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    // Binds the cell to its DOCX cell element and its first paragraph to
    // the element's first paragraph (either may be none).
    static void LinkDOCXCell(TableCell1& cell, RefPtr<Object> element, RefPtr<Object> paragraph);
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;

protected:
    TableCell1() = default;
    uint64_t LengthFromChildren(bool, uint64_t sum) override { return std::max<uint64_t>(sum, 1); }
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;

private:
    BorderLineInfo* BorderSide(uint32_t side) const
    {
        DocumentTableCellBorderInfo* borders = GetCellBorders_();
        return borders ? borders->GetLine(side) : nullptr;
    }
    // Registers the undo action (when on) around DoSetBackgroundShading.
    void SetBackgroundShadingWithUndo(Ref<DocumentShading> shading);
    void ApplyTextStyleGroup(const CharacterStyle& style, const char16_t* groupName);

    bool m_bWidthSpecified = false;
    bool m_bWidthIsPercentage = false;
    int32_t m_twipsWidth = 0;
    double m_dWidthPercentage = 0;
    bool m_bMergedWithCellAbove = false;
    uint32_t m_uiColSpan = 1;
    uint32_t m_uiFirstCol = 0;
    RefPtr<DocumentTableCellProperties> m_pTableCellProperties;
};

} // namespace kelmo

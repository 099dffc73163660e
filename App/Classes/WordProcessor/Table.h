#pragma once

// Tables of the plain-text model: a Table of TableRows of TableCells, each
// cell a container of its own paragraphs and tables.

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"
#include "App/Classes/WordProcessor/TableProperties.h"

namespace kelmo::wp {

class TableCell;
class TableRow;

class Table final : public DocumentObject {
public:
    static Ref<Table> Create() { return adoptRef(new Table()); }

    // An empty row, given the table's width.
    TableRow& addRow();
    void addObject2(Ref<TableRow> row);
    // A row of as many cells as row 0 has (one without rows), each holding
    // one empty paragraph, its widths shared out.
    TableRow& addRowWithCells();
    int32_t tableLevel() const noexcept override { return BaseChildObject::tableLevel() + 1; }
    // Standing in the root: placed 25 right of and below its position.
    bool isTopLevel() const noexcept { return parent() && !parent()->parent(); }
    int32_t inset() const noexcept { return isTopLevel() ? kTopLevelInset : 0; }
    size_t GetCellCount() const noexcept;
    TableCell* topLeftCell() const noexcept;
    TableCell* bottomRightCell() const noexcept;
    bool isTopLeftCell(const TableCell* cell) const noexcept { return cell && cell == topLeftCell(); }
    bool isBottomRightCell(const TableCell* cell) const noexcept { return cell && cell == bottomRightCell(); }
    TableRow* rowAtIndex(int64_t index) const noexcept;
    // The children of every cell: the step of list numbering across it.
    uint32_t GetBulletNumberIncrement() const noexcept;

    // ---- Layout ----
    // Every row the table's width, divided among its cells.
    void updateColumnWidths();
    // The container's width (less the margins, and the inset on both sides
    // at the top level), never below 0, shared out.
    void takeWidthFrom(const DocumentObjectContainer& container);
    // The inset at the top level plus the rows' heights, each sum whole.
    double height() override;
    double XOffsetFromTopLevel() noexcept override;
    // The row whose band holds y; the first above the table, null below.
    TableRow* rowFromY(double y);
    // Column widths, then every paragraph of every cell.
    void recalculateLines(const LayoutRect& rect, bool* lineCountChanged, int32_t fromLine) override;
    void recalculateLines() override;
    void resizeLines() override { recalculateLines(); }
    // Rows and cells placed from the table's layoutY down.
    void layoutDocumentObjectContainers();
    // The container the cell under the point gives; null off the table.
    DocumentObjectContainer* documentObjectContainerFromPoint(LayoutPoint point);
    TableCell* cellFromInsertionPoint(const InsertionPoint& ip) const noexcept;
    // Both in one cell, the first's paragraph before the second's.
    bool insertionPoint1(const InsertionPoint& first, const InsertionPoint& second) const noexcept;
    void moveInsertionPointToStart(InsertionPoint& ip);
    void moveInsertionPointToEnd(InsertionPoint& ip);
    // Searches the rows from the one holding the point (the first going
    // forward, the last going backward, for a point outside); on a match the
    // cell that finds it moves the point and fills the range.
    bool searchText(std::u16string_view text, bool forward, InsertionPoint& ip, SelectionRange& range,
        bool caseSensitive, bool wholeWord);

    // ---- Editing: the caret's steps within and between cells ----
    bool moveBackwards(InsertionPoint& ip, bool* moved = nullptr);
    bool moveForwards(InsertionPoint& ip, bool* moved = nullptr);
    bool deleteCharacterBeforeInsertionPoint(InsertionPoint& ip);
    void renumberParagraphs();
    // Every cell's content.
    void indentBy(int32_t delta, int32_t minimum, int32_t maximum) override;
    void setAlignmentAll(int32_t value) override;
    bool updateStyle(const StyleChange& change);
    void setBulletedAll(bool bulleted, bool numbering);
    // The list step past the table: its numbered items, so a list after it
    // goes on from where the table's numbering ended.
    uint32_t bulletNumberIncrement() const noexcept override;
    // The first paragraph of the top-left cell answers the list questions.
    Paragraph* firstParagraph() const noexcept;
    // Every cell in order.
    std::vector<TableCell*> cells() const;

    // ---- Style: inferred from the colours shown, applied as a whole ----
    TableProperties calculatedTableProperties() const;
    void updateFromProperties(const TableProperties& properties);

    // ---- Shape changes by the style the colours show ----
    // A body row before the inferred footer; null for a table without rows
    // or a row 0 without cells.
    TableRow* makeRowBasedOnTableProperties();
    // A cell at the end of every row, coloured as the row's last cell;
    // false (nothing changed) when some row has no cells.
    bool NewColumnBasedOnTableProperties();
    // The last body row; false for a table of one row or none.
    bool DeleteRowBasedOnTableProperties();
    // The last cell of every row; false when some row has one cell or none.
    bool DeleteColumnBasedOnTableProperties();

    RefPtr<BaseChildObject> copyObject() const override;
    // Fills an empty table with copies of the rows, shared out from the
    // target's width.
    void copyIntoObject(Table& target) const;
    void Copy(BaseChildObject& target) const override;

    static constexpr int32_t kTopLevelInset = 25;
    // The word-processing table's limits, which a plain-text table keeps so
    // that it converts whole.
    static constexpr uint32_t kMaximumColumns = 63;
    static constexpr uint32_t kMaximumRows = 32767;

private:
    Table() = default;
};

class TableRow final : public BaseChildObject {
public:
    static Ref<TableRow> Create() { return adoptRef(new TableRow()); }

    TableCell& addCell();
    TableCell& addCellWithParagraph();
    void addCell(Ref<TableCell> cell);
    Table* table() const noexcept;
    TableCell* cellAtIndex(int64_t index) const noexcept;
    // Every cell empty in the container sense; true without cells.
    bool isEmpty() const noexcept;
    // The last cell's colour; no colour for a row without cells.
    uint32_t GetBackgroundColor() const noexcept;
    void SetBackgroundColor(uint32_t color) noexcept;
    // Every cell the row's width divided among them.
    void updateCellWidths() noexcept;
    // All cells share one background and none is without.
    bool HasBackgroundColor() const noexcept;
    // A row's cells start at its laid-out y.
    double YOffsetFromTopLevel() noexcept override { return layoutY; }
    double XOffsetFromTopLevel() noexcept override;
    // The row's x plus the widths of the cells before the given one.
    double XFromCell(const TableCell& cell) noexcept;
    // The cell whose band holds x; the first left of the row, null right of
    // the last.
    TableCell* cellFromX(double x);
    // The tallest cell, whole.
    double rowHeight();
    // Searches the cells from the one holding the point (the first going
    // forward, the last going backward, for a point outside the row), each
    // other cell from its edge.
    bool searchText(std::u16string_view text, bool forward, InsertionPoint& ip, SelectionRange& range,
        bool caseSensitive, bool wholeWord);
    double height() { return rowHeight(); }
    // The table's style applied to the row, its flags already set.
    void updateFromProperties(const TableProperties& properties);
    void copyIntoObject(TableRow& target) const;

    RefPtr<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject& target) const override;

    bool headerRow = false;
    bool footerRow = false;

private:
    TableRow() = default;
};

class TableCell final : public DocumentObjectContainer {
public:
    static Ref<TableCell> Create() { return adoptRef(new TableCell()); }

    Table* parentTable() const noexcept;
    void SetCellBackgroundColor(uint32_t color) noexcept { m_colBackground = color; }
    uint32_t GetCellBackgroundColor() const noexcept { return m_colBackground; }
    // The row's x plus the cells before this one and its own margin.
    double XOffsetFromTopLevel() noexcept override;

    RefPtr<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject& target) const override;
    // The content and the colour into an empty cell.
    void copyIntoObject(TableCell& target) const;

private:
    TableCell() = default;
};

} // namespace kelmo::wp

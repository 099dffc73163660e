#pragma once

// Tables of the plain-text model: a Table of TableRows of TableCells, each
// cell a container of its own paragraphs and tables.

#include "App/Classes/WordProcessor/DocumentObjectContainer.h"

namespace kelmo::wp {

class TableCell;
class TableRow;

class Table final : public DocumentObject {
public:
    static Ref<Table> Create() { return adoptRef(new Table()); }

    TableRow& addRow();
    int32_t tableLevel() const noexcept override { return BaseChildObject::tableLevel() + 1; }
    TableCell* topLeftCell() const noexcept;
    TableCell* bottomRightCell() const noexcept;
    bool isTopLeftCell(const TableCell* cell) const noexcept { return cell && cell == topLeftCell(); }
    // The children of every cell: the step of list numbering across it.
    uint32_t GetBulletNumberIncrement() const noexcept;

    // ---- Layout ----
    // Every row the table's width, divided among its cells.
    void updateColumnWidths();
    // The rows' heights: each row as high as its tallest cell.
    double height() override;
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
    uint32_t bulletNumberIncrement() const noexcept override { return GetBulletNumberIncrement(); }
    // The first paragraph of the top-left cell answers the list questions.
    Paragraph* firstParagraph() const noexcept;
    // Every cell in order.
    std::vector<TableCell*> cells() const;

    RefPtr<BaseChildObject> copyObject() const override;

private:
    Table() = default;
};

class TableRow final : public BaseChildObject {
public:
    static Ref<TableRow> Create() { return adoptRef(new TableRow()); }

    TableCell& addCell();
    void addCell(Ref<TableCell> cell);
    // Every cell the row's width divided among them.
    void updateCellWidths() noexcept;
    // All cells share one background and none is without.
    bool HasBackgroundColor() const noexcept;
    // A row's cells start at its laid-out y.
    double YOffsetFromTopLevel() noexcept override { return layoutY; }
    double XOffsetFromTopLevel() noexcept override { return parent() ? parent()->XOffsetFromTopLevel() : 0; }
    double rowHeight();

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

private:
    TableCell() = default;
};

} // namespace kelmo::wp

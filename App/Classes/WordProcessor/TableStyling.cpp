// Table styles inferred and applied over the small row and cell interface,
// and the plain-text table's shape changes that colour new rows and columns
// by the style its colours show.

#include "App/Classes/WordProcessor/TableProperties.h"

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"

#include <algorithm>

namespace kelmo::wp {

// Writes into the style object this record already holds, so a record sharing that object changes
// too; fromTableProperties gives each style a fresh one first.
void ParagraphProperties::fromParagraphProperties(const ParagraphProperties& source)
{
    characterStyle->updateFromStyleChange(*source.characterStyle);
    characterStyle->mask = source.characterStyle->mask;
    alignment = source.alignment;
}

void TableProperties::fromTableProperties(const TableProperties& source)
{
    numberOfHeaderRows = source.numberOfHeaderRows;
    numberOfFooterRows = source.numberOfFooterRows;
    numberOfHeaderColumns = source.numberOfHeaderColumns;
    numberOfNormalRows = source.numberOfNormalRows;
    numberOfNormalColumns = source.numberOfNormalColumns;
    alternatingRowColors = source.alternatingRowColors;
    lineThickness = source.lineThickness;
    headerRowColor = source.headerRowColor;
    headerColumnColor = source.headerColumnColor;
    rowColor = source.rowColor;
    rowColorAlternate = source.rowColorAlternate;
    footerColor = source.footerColor;
    lineColor = source.lineColor;
    // A record copied by value shares its styles: each gets its own first.
    headerRowProperties.characterStyle = StyleChange::Create();
    bodyRowProperties.characterStyle = StyleChange::Create();
    footerRowProperties.characterStyle = StyleChange::Create();
    headerRowProperties.fromParagraphProperties(source.headerRowProperties);
    bodyRowProperties.fromParagraphProperties(source.bodyRowProperties);
    footerRowProperties.fromParagraphProperties(source.footerRowProperties);
}

// The last cell stands for the row because header columns are coloured from the left: in a table
// wider than those columns it still shows the row's own colour.
uint32_t RowColor(const TableStyleRows& rows, int32_t row)
{
    const int32_t n = rows.cellCount(row);
    return n > 0 ? rows.cellColor(row, n - 1) : kNoTableColor;
}

bool RowHasColor(const TableStyleRows& rows, int32_t row)
{
    const int32_t n = rows.cellCount(row);
    if (n <= 0)
        return false;
    const uint32_t first = rows.cellColor(row, 0);
    if (first == kNoTableColor)
        return false;
    for (int32_t c = 1; c < n; ++c) {
        if (rows.cellColor(row, c) != first)
            return false;
    }
    return true;
}

// Compares a few fixed rows, up to row 3, instead of scanning the table. Rows coloured H A B A
// give one header row, alternation, rowColor A and rowColorAlternate B; A B A B gives the same
// body colours without a header. Paragraph styles keep their defaults.
TableProperties CalculatedTableProperties(const TableStyleRows& rows)
{
    TableProperties p;
    const int32_t n = rows.rowCount();
    if (n < 4)
        return p;
    // Compared with row 2, not row 1: in a striped table without a header, rows 0 and 2 match
    // while rows 0 and 1 differ.
    const bool header = RowHasColor(rows, 0) && RowColor(rows, 0) != RowColor(rows, 2);
    p.alternatingRowColors = RowColor(rows, 1) == RowColor(rows, 3) && RowColor(rows, 1) != RowColor(rows, 2);
    if (header) {
        p.numberOfHeaderRows = 1;
        p.headerRowColor = RowColor(rows, 0);
        p.rowColor = RowColor(rows, 1);
        p.rowColorAlternate = RowColor(rows, 2);
    } else {
        p.rowColor = RowColor(rows, 0);
        p.rowColorAlternate = RowColor(rows, 1);
    }
    const uint32_t last = RowColor(rows, n - 1);
    // A last row that only continues the stripes equals the row two above it, so a footer has to
    // differ from both. In H A B A F the last row does, leaving 5 - 1 - 1 = 3 normal rows.
    if (RowHasColor(rows, n - 1) && last != RowColor(rows, n - 2) && last != RowColor(rows, n - 3)) {
        p.numberOfFooterRows = 1;
        p.footerColor = last;
    }
    p.numberOfNormalRows = n - p.numberOfFooterRows - p.numberOfHeaderRows;
    // Row 1 is a body row with or without a header, and only body rows show header columns.
    if (rows.cellCount(1) >= 2 && rows.cellColor(1, 0) != rows.cellColor(1, 1)) {
        p.numberOfHeaderColumns = 1;
        p.headerColumnColor = rows.cellColor(1, 0);
    }
    return p;
}

// The order within a row matters: flags go first because ApplyTablePropertiesToRow reads them
// back, and the fill precedes that call because it recolours the header columns over the fill.
void ApplyTableProperties(TableStyleRows& rows, const TableProperties& properties)
{
    const int64_t n = rows.rowCount();
    const int64_t h = std::max(properties.numberOfHeaderRows, 0);
    const int64_t f = std::max(properties.numberOfFooterRows, 0);
    for (int32_t i = 0; i < n; ++i) {
        uint32_t color;
        const bool header = i < h;
        // Where the counts overlap the header wins: 3 rows with 2 header and 2 footer rows become
        // header, header, footer.
        const bool footer = !header && i >= n - f;
        // Stripes count from the first body row: with one header row, row 1 takes rowColor (1 - 1
        // = 0) and row 2 rowColorAlternate (2 - 1 = 1).
        if (header)
            color = properties.headerRowColor;
        else if (!footer)
            color = properties.alternatingRowColors && (i - h) % 2 == 1 ? properties.rowColorAlternate
                                                                        : properties.rowColor;
        else
            color = properties.footerColor;
        // Both flags every time: a row that is now a body row is one.
        rows.setRowFlags(i, header, footer);
        for (int32_t c = 0; c < rows.cellCount(i); ++c)
            rows.setCellColor(i, c, color);
        ApplyTablePropertiesToRow(rows, i, properties);
    }
}

// Leaves the row's fill alone apart from header column cells. The row's kind comes from its flags,
// so they have to be set before the call; header wins when both are.
void ApplyTablePropertiesToRow(TableStyleRows& rows, int32_t row, const TableProperties& properties)
{
    const bool header = rows.rowIsHeader(row);
    const bool footer = !header && rows.rowIsFooter(row);
    const ParagraphProperties& style = header ? properties.headerRowProperties
        : footer                              ? properties.footerRowProperties
                                              : properties.bodyRowProperties;
    for (int32_t c = 0; c < rows.cellCount(row); ++c) {
        // Header and footer rows keep one colour across, which RowHasColor requires for them to be
        // inferred again from the colours.
        if (!header && !footer && c < properties.numberOfHeaderColumns)
            rows.setCellColor(row, c, properties.headerColumnColor);
        if (style.characterStyle->mask != 0)
            rows.styleCellText(row, c, *style.characterStyle);
    }
}

namespace {

// The plain-text table as rows and cells of a style.
class PlainTableRows final : public TableStyleRows {
public:
    // The cast lets one adapter both read and write. Inference takes it as a const TableStyleRows,
    // which offers only the reading methods. The table is held by reference and must outlive the
    // adapter.
    explicit PlainTableRows(const Table& table) : m_table(const_cast<Table&>(table)) { }

    int32_t rowCount() const override { return Clamp(m_table.objectCount()); }
    int32_t cellCount(int32_t row) const override
    {
        TableRow* each = m_table.rowAtIndex(row);
        return each ? Clamp(each->objectCount()) : 0;
    }
    uint32_t cellColor(int32_t row, int32_t cell) const override
    {
        TableCell* each = Cell(row, cell);
        return each ? each->m_colBackground : kNoTableColor;
    }
    void setCellColor(int32_t row, int32_t cell, uint32_t color) override
    {
        if (TableCell* each = Cell(row, cell))
            each->m_colBackground = color;
    }
    void setRowFlags(int32_t row, bool header, bool footer) override
    {
        if (TableRow* each = m_table.rowAtIndex(row)) {
            each->headerRow = header;
            each->footerRow = footer;
        }
    }
    bool rowIsHeader(int32_t row) const override
    {
        TableRow* each = m_table.rowAtIndex(row);
        return each && each->headerRow;
    }
    bool rowIsFooter(int32_t row) const override
    {
        TableRow* each = m_table.rowAtIndex(row);
        return each && each->footerRow;
    }
    void styleCellText(int32_t row, int32_t cell, const StyleChange& style) override
    {
        if (TableCell* each = Cell(row, cell))
            each->updateStyle(style);
    }

private:
    static int32_t Clamp(size_t n) noexcept { return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)); }
    TableCell* Cell(int32_t row, int32_t cell) const
    {
        TableRow* each = m_table.rowAtIndex(row);
        return each ? each->cellAtIndex(cell) : nullptr;
    }
    Table& m_table;
};

// True for a table without rows, so the callers test for that first. Checking before any change
// keeps column edits all or nothing.
bool EveryRowHasCells(const Table& table, size_t atLeast) noexcept
{
    for (const Ref<BaseChildObject>& row : table.objects()) {
        if (row->objectCount() < atLeast)
            return false;
    }
    return true;
}

} // namespace

TableProperties Table::calculatedTableProperties() const
{
    return CalculatedTableProperties(PlainTableRows(*this));
}

void Table::updateFromProperties(const TableProperties& properties)
{
    PlainTableRows rows(*this);
    ApplyTableProperties(rows, properties);
}

void TableRow::updateFromProperties(const TableProperties& properties)
{
    Table* around = table();
    if (!around)
        return;
    PlainTableRows rows(*around);
    ApplyTablePropertiesToRow(rows, static_cast<int32_t>(around->indexOfObject(this)), properties);
}

TableRow* Table::makeRowBasedOnTableProperties()
{
    TableRow* first = rowAtIndex(0);
    if (!first || first->objectCount() == 0)
        return nullptr;
    const size_t n = first->objectCount();
    // Inferred before the new row goes in, since its still uncoloured cells would change what the
    // colours show.
    const TableProperties p = calculatedTableProperties();
    Ref<TableRow> made = TableRow::Create();
    TableRow& row = *made.get();
    const int64_t f = p.numberOfFooterRows;
    const int64_t h = p.numberOfHeaderRows;
    // The row count once the new row is in, so a - f - 1 is that row's index. For H A B A F, a = 6
    // and f = h = 1: it goes in at 4, and 6 - 1 - 1 - 1 = 3 is odd, so it takes B, following the A
    // above it.
    const int64_t a = static_cast<int64_t>(objectCount()) + 1;
    // With a footer the new row stands just above it.
    if (f > 0 && a - f - 1 >= 0) {
        insertObject(std::move(made), static_cast<uint32_t>(a - f - 1));
        row.width = width;
    } else
        addObject2(std::move(made));
    const bool alternate = p.alternatingRowColors && (a - f - h - 1) % 2 != 0;
    for (size_t i = 0; i < n; ++i)
        row.addCellWithParagraph();
    // With fewer than four rows the record is the default one and the new row stays uncoloured.
    // Header columns are coloured after this fill, which would cover them.
    row.SetBackgroundColor(alternate ? p.rowColorAlternate : p.rowColor);
    for (int32_t c = 0; c < p.numberOfHeaderColumns; ++c) {
        if (TableCell* cell = row.cellAtIndex(c))
            cell->m_colBackground = p.headerColumnColor;
    }
    row.updateCellWidths();
    return &row;
}

bool Table::NewColumnBasedOnTableProperties()
{
    if (objectCount() == 0 || !EveryRowHasCells(*this, 1))
        return false;
    for (const Ref<BaseChildObject>& each : objects()) {
        auto* row = DynamicCast<TableRow>(each.get());
        if (!row)
            continue;
        // Read before the cell is added: the row answers with its last cell's colour, and the new
        // cell becomes the last.
        const uint32_t color = row->GetBackgroundColor();
        row->addCellWithParagraph().m_colBackground = color;
        row->updateCellWidths();
    }
    return true;
}

bool Table::DeleteRowBasedOnTableProperties()
{
    if (objectCount() < 2)
        return false;
    const TableProperties p = calculatedTableProperties();
    // Steps over an inferred footer: five rows with one give 5 - 1 - 1 = 3, the row just above it.
    // With fewer than four rows no footer is inferred, so the last row goes whatever its colour.
    const int64_t at = static_cast<int64_t>(objectCount()) - p.numberOfFooterRows - 1;
    if (at < 0)
        return false;
    removeObjectAtIndex(static_cast<size_t>(at));
    return true;
}

bool Table::DeleteColumnBasedOnTableProperties()
{
    // A row's only cell stays: a row without cells has no place for text.
    if (objectCount() == 0 || !EveryRowHasCells(*this, 2))
        return false;
    for (const Ref<BaseChildObject>& row : objects())
        row->removeObjectAtIndex(row->objectCount() - 1);
    updateColumnWidths();
    return true;
}

} // namespace kelmo::wp

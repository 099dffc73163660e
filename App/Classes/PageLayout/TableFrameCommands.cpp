// A table frame's style, read from the colours of the rows laid on its
// page, and the row and column commands that grow or shrink the engine
// table in that style.

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/TablePropertiesCookie.h"
#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"

#include <algorithm>

namespace kelmo {

namespace {

// A missing cell, missing shading, a missing background colour and an automatic colour all come
// back as kNoTableColor, so callers have one value to test for "no colour".
uint32_t CellColor(const TableCellFrame& frame)
{
    const DocumentShading* shading = frame.cell ? frame.cell->GetBackgroundShading() : nullptr;
    const KelmoColor* back = shading ? shading->GetBackgroundColor() : nullptr;
    if (!back || back->GetIsAuto())
        return wp::kNoTableColor;
    return ColorTransformHelper::RGBAToClientColor(back->GetColor_());
}

// The frame's rows as the style rules read them. Engine rows keep no
// header or footer flag and the frames no text styles, so only colours
// are answered and written.
class FrameRows final : public wp::TableStyleRows {
public:
    explicit FrameRows(const TableFrame& frame) : m_frame(frame) { }
    int32_t rowCount() const override { return static_cast<int32_t>(m_frame.rows().size()); }
    int32_t cellCount(int32_t row) const override
    {
        return static_cast<int32_t>(m_frame.rows()[static_cast<size_t>(row)]->cells().size());
    }
    uint32_t cellColor(int32_t row, int32_t cell) const override
    {
        return CellColor(*m_frame.rows()[static_cast<size_t>(row)]->cells()[static_cast<size_t>(cell)]);
    }
    void setCellColor(int32_t row, int32_t cell, uint32_t color) override
    {
        TableCellFrame& frame = *m_frame.rows()[static_cast<size_t>(row)]->cells()[static_cast<size_t>(cell)];
        if (frame.cell && color != wp::kNoTableColor)
            frame.cell->SetBackgroundColor(color);
    }
    void setRowFlags(int32_t, bool, bool) override { }
    bool rowIsHeader(int32_t) const override { return false; }
    bool rowIsFooter(int32_t) const override { return false; }
    void styleCellText(int32_t, int32_t, const wp::StyleChange&) override { }

private:
    const TableFrame& m_frame;
};

} // namespace

// ---- TableRowFrame ----

uint32_t TableRowFrame::GetBackgroundColor() const
{
    return m_cells.empty() ? wp::kNoTableColor : CellColor(*m_cells.back());
}

// True only if all cells share the last cell's colour. The test for kNoTableColor comes first
// because all_of also holds for an empty row and for a row where no cell has a colour, and both
// must answer false.
bool TableRowFrame::HasBackgroundColor() const
{
    const uint32_t color = GetBackgroundColor();
    if (color == wp::kNoTableColor)
        return false;
    return std::all_of(
        m_cells.begin(), m_cells.end(), [color](const Ref<TableCellFrame>& cell) { return CellColor(*cell) == color; });
}

void TableRowFrame::SetBackgroundColor(uint32_t color)
{
    for (const Ref<TableCellFrame>& cell : m_cells)
        if (cell->cell)
            cell->cell->SetBackgroundColor(color);
}

// ---- TableFrame ----

TableRowFrame* TableFrame::insertNewTableRowFrame(TableRow1* row, size_t index)
{
    // An index past the end appends. Only the frame list changes here: the caller gives the new
    // frame its rowIndex and cells and renumbers the frames after it. The list owns the frame, and
    // the returned pointer is borrowed.
    index = std::min(index, m_rows.size());
    auto at = m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(index), TableRowFrame::create(row));
    return at->get();
}

// Though const, this writes the detected style into the record of the table's cookie when there is
// one, so a later call starts from it. Without a cookie a default record is filled instead. Below
// four rows nothing is detected and the record is returned as it stands.
wp::TableProperties TableFrame::calculatedTableProperties() const
{
    auto* cookie = m_table ? dynamic_cast<TablePropertiesCookie*>(m_table->GetUICookie()) : nullptr;
    wp::TableProperties fresh;
    wp::TableProperties& p = cookie ? cookie->properties : fresh;
    const int32_t n = static_cast<int32_t>(m_rows.size());
    if (n < 4)
        return p;
    // What is not detected keeps the record's value.
    const wp::TableProperties seen = wp::CalculatedTableProperties(FrameRows(*this));
    p.alternatingRowColors = seen.alternatingRowColors;
    if (seen.numberOfHeaderRows > 0) {
        p.numberOfHeaderRows = seen.numberOfHeaderRows;
        p.headerRowColor = seen.headerRowColor;
    }
    p.rowColor = seen.rowColor;
    p.rowColorAlternate = seen.rowColorAlternate;
    if (seen.numberOfFooterRows > 0) {
        p.numberOfFooterRows = seen.numberOfFooterRows;
        p.footerColor = seen.footerColor;
    }
    // Uses the counts in p and not those in seen, so a header or footer kept from the record is
    // subtracted too: 8 rows with 1 header and 1 footer leave 6.
    p.numberOfNormalRows = n - p.numberOfFooterRows - p.numberOfHeaderRows;
    if (seen.numberOfHeaderColumns > 0) {
        p.numberOfHeaderColumns = seen.numberOfHeaderColumns;
        p.headerColumnColor = seen.headerColumnColor;
    }
    return p;
}

TableRowFrame* TableFrame::makeRowBasedOnTableProperties()
{
    if (!m_table || m_rows.empty())
        return nullptr;
    const wp::TableProperties p = calculatedTableProperties();
    const size_t n = m_rows.size();
    const size_t footers = static_cast<size_t>(std::clamp<int64_t>(p.numberOfFooterRows, 0, int64_t(n)));
    // The new row goes above the footers: with 6 rows and 1 footer the index is 5, the footer's
    // place. The clamp keeps a stored footer count larger than the table from wrapping the
    // subtraction.
    const size_t index = n - footers;
    // The frame at the index names the engine row; past the last frame,
    // the row after it.
    const uint32_t engineRow = index < n ? m_rows[index]->rowIndex : m_rows.back()->rowIndex + 1;
    TableRow1* added = m_table->CreateRow(engineRow);
    if (!added)
        return nullptr;
    TableRowFrame* frame = insertNewTableRowFrame(added, index);
    frame->rowIndex = engineRow;
    // Frames below the new one now stand for engine rows one further down; a footer frame that had
    // rowIndex 5 gets 6.
    for (size_t r = index + 1; r < m_rows.size(); ++r)
        ++m_rows[r]->rowIndex;
    for (uint32_t c = 0; c < added->GetObjectCount(); ++c)
        if (auto* cell = dynamic_cast<TableCell1*>(added->GetObjectEx(c)))
            frame->makeTableCellFrame(cell);
    // Bands count from the first row after the headers: index 5 with 1 header gives 4, which is
    // even and takes rowColor, while 2 headers give 3 and rowColorAlternate. Testing for != 0 also
    // handles a negative odd value, whose remainder is -1.
    const int64_t bodyIndex = int64_t(index) - p.numberOfHeaderRows;
    const uint32_t band = p.alternatingRowColors && bodyIndex % 2 != 0 ? p.rowColorAlternate : p.rowColor;
    // A band without colour leaves the cells as the engine made them.
    if (band != wp::kNoTableColor)
        frame->SetBackgroundColor(band);
    // Painted after the band so that header columns keep their own colour over it.
    if (p.headerColumnColor != wp::kNoTableColor) {
        const size_t columns = std::min<size_t>(std::max(p.numberOfHeaderColumns, 0), frame->cells().size());
        for (size_t c = 0; c < columns; ++c)
            if (TableCell1* cell = frame->cells()[c]->cell)
                cell->SetBackgroundColor(p.headerColumnColor);
    }
    frame->updateCellWidths();
    return frame;
}

bool TableFrame::DeleteRowBasedOnTableProperties()
{
    if (!m_table || m_rows.empty())
        return false;
    const wp::TableProperties p = calculatedTableProperties();
    // The last row above the footers: 6 rows and 1 footer give index 4. The arithmetic is signed,
    // so footers that fill the table give a negative index and nothing is deleted.
    const int64_t index = int64_t(m_rows.size()) - std::max(p.numberOfFooterRows, 0) - 1;
    if (index < 0)
        return false;
    const uint32_t engineRow = m_rows[size_t(index)]->rowIndex;
    const uint32_t before = m_table->GetRowCount();
    m_table->DeleteRow(engineRow);
    // The row count tells whether the engine dropped the row; the frames are changed only then, so
    // the two stay in step.
    if (m_table->GetRowCount() == before)
        return false;
    m_rows.erase(m_rows.begin() + index);
    for (size_t r = size_t(index); r < m_rows.size(); ++r)
        --m_rows[r]->rowIndex;
    return true;
}

bool TableFrame::NewColumnBasedOnTableProperties()
{
    if (!m_table || m_rows.empty())
        return false;
    const uint32_t columns = m_table->GetColumnCount();
    m_table->CreateColumn(columns);
    // The grid refuses a column past its cap.
    if (m_table->GetColumnCount() == columns)
        return false;
    for (const Ref<TableRowFrame>& row : m_rows) {
        // The new cell is taken to be the row's last object. A row without objects, or whose last
        // object is not a TableCell1, gets no cell frame but still has its widths updated.
        const uint32_t count = row->row ? row->row->GetObjectCount() : 0;
        if (auto* cell = count ? dynamic_cast<TableCell1*>(row->row->GetObjectEx(count - 1)) : nullptr)
            row->makeTableCellFrame(cell);
        row->updateCellWidths();
    }
    return true;
}

bool TableFrame::DeleteColumnBasedOnTableProperties()
{
    if (!m_table || m_rows.empty())
        return false;
    // The last column stays: without it the rows would hold no cells.
    const uint32_t columns = m_table->GetColumnCount();
    if (columns < 2)
        return false;
    m_table->DeleteColumn(columns - 1);
    for (const Ref<TableRowFrame>& row : m_rows)
        row->RemoveLastCell();
    updateColumnWidths();
    return true;
}

} // namespace kelmo

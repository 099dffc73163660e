// The panel host's tables on a deck: a table style picked restyles the
// bound slide table, or inserts a new table in that style; a cell's text
// typed. Each is one step of the deck's history through the engine's table
// edits, which write the frame in the package and read the slide's table
// again from it.

#include "App/Classes/UI/Choosers/PanelHost.h"

#include "App/Classes/WordProcessor/StyleObject.h"
#include "App/Classes/WordProcessor/TableProperties.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationTableEdits.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/String.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// A step's cells seen as the rows a table style is applied to.
class SlideTableRows final : public wp::TableStyleRows {
public:
    // The adapter only borrows the cells, so it must not outlive the edit callback that was handed
    // them. The flags start as one pair of false per row, so a row is neither header nor footer
    // until setRowFlags says so.
    explicit SlideTableRows(PresentationTableCells& cells) : m_cells(cells), m_flags(cells.rows()) { }

    int32_t rowCount() const override { return static_cast<int32_t>(m_cells.rows()); }
    int32_t cellCount(int32_t row) const override
    {
        // The clamp comes before the cast because a count above INT32_MAX would not fit the signed
        // result; a negative row counts as having no cells.
        return row < 0 ? 0 : static_cast<int32_t>(std::min<uint32_t>(m_cells.columns(uint32_t(row)), INT32_MAX));
    }
    // The table's present fills are not looked up: whatever cell is asked for, the answer is that
    // it has no colour.
    uint32_t cellColor(int32_t, int32_t) const override { return wp::kNoTableColor; }
    void setCellColor(int32_t row, int32_t cell, uint32_t color) override
    {
        PresentationTableCellEdit edit;
        edit.kind = PresentationTableCellEdit::Kind::kFill;
        edit.row = uint32_t(row);
        edit.column = uint32_t(cell);
        edit.color = color;
        // The edit stands left of the && so that it runs even after an earlier one failed. If the
        // second of six cells fails, the other four are still tried and m_written stays false to
        // the end.
        m_written = m_cells.edit(edit) && m_written;
    }
    // Flags are held here for rowIsHeader and rowIsFooter to answer from and are not sent to the
    // cells as an edit; a row out of range is ignored.
    void setRowFlags(int32_t row, bool header, bool footer) override
    {
        if (row >= 0 && size_t(row) < m_flags.size())
            m_flags[size_t(row)] = { header, footer };
    }
    bool rowIsHeader(int32_t row) const override
    {
        return row >= 0 && size_t(row) < m_flags.size() && m_flags[size_t(row)].first;
    }
    bool rowIsFooter(int32_t row) const override
    {
        return row >= 0 && size_t(row) < m_flags.size() && m_flags[size_t(row)].second;
    }
    void styleCellText(int32_t row, int32_t cell, const wp::StyleChange& style) override
    {
        PresentationTableCellEdit edit;
        edit.kind = PresentationTableCellEdit::Kind::kCharacters;
        edit.row = uint32_t(row);
        edit.column = uint32_t(cell);
        // The mask decides which parts count: a style without kBold in its mask leaves setBold
        // false, whatever its bold field holds.
        edit.setBold = (style.mask & wp::StyleChange::kBold) != 0;
        edit.bold = style.bold;
        edit.setColor = (style.mask & wp::StyleChange::kColor) != 0;
        // The low byte is forced to full and the other three are kept, so 0x33669900 is written as
        // 0x336699FF.
        edit.color = style.color | 0xFF;
        m_written = m_cells.edit(edit) && m_written;
    }
    // Every cell's four borders in the record's line.
    void drawLines(const wp::TableProperties& record)
    {
        for (uint32_t row = 0; row < m_cells.rows(); ++row) {
            // The column count is asked for row by row, so rows of different lengths are each
            // walked to their own end.
            for (uint32_t cell = 0; cell < m_cells.columns(row); ++cell) {
                PresentationTableCellEdit edit;
                edit.kind = PresentationTableCellEdit::Kind::kBorders;
                edit.row = row;
                edit.column = cell;
                edit.color = record.lineColor;
                edit.width = record.lineThickness;
                m_written = m_cells.edit(edit) && m_written;
            }
        }
    }
    bool written() const { return m_written; }

private:
    PresentationTableCells& m_cells;
    std::vector<std::pair<bool, bool>> m_flags;
    bool m_written = true;
};

// Restyling and inserting share this callable. It holds its own copy of the record, so it does not
// depend on the caller's one staying alive.
PresentationTableEdits::Edits StyleEdits(const wp::TableProperties& record)
{
    return [record](PresentationTableCells& cells, std::string* reason) {
        SlideTableRows rows(cells);
        wp::ApplyTableProperties(rows, record);
        // Borders go on after the style through the same adapter, so one written() result covers
        // fills, text and lines alike.
        rows.drawLines(record);
        if (!rows.written() && reason)
            *reason = "a cell of the table could not be written: nothing was changed";
        return rows.written();
    };
}

std::u16string Text16(const std::string& utf8)
{
    const Ref<String> decoded = String::CreateFromUTF8Lossy(utf8);
    return std::u16string(decoded->View());
}

} // namespace

// Finds the bound table by pointer first, then by its remembered index. If the table was bound at
// index 2 and another table object now stands there, that one is bound and returned; if index 2
// holds something else or is past the end, the result is null.
KelmoTable* PanelHost::boundSlideTable(Slide& slide)
{
    KelmoObjectGroup* objects = slide.GetObjects();
    // An index means something only on the slide it was taken from, so a binding made on another
    // slide ends here.
    if (!objects || m_shapeHome.get() != &slide)
        return nullptr;
    if (auto* table = DynamicCast<KelmoTable>(m_shape.get()); table && objects->GetObjectIndex(table) >= 0)
        return table;
    // A step or its undo read the table anew in the same place.
    if (m_tableIndex >= 0 && uint64_t(m_tableIndex) < objects->GetSubObjectCount())
        if (auto* table = DynamicCast<KelmoTable>(objects->GetObjectAtIndex(uint32_t(m_tableIndex)))) {
            bindSlideTable(slide, *table);
            return table;
        }
    return nullptr;
}

// Each edit that succeeds ends here with the table the engine returned, so that the pointer, home
// slide and index all describe the same object. An index of -1 turns off the lookup by place in
// boundSlideTable.
void PanelHost::bindSlideTable(Slide& slide, KelmoTable& table)
{
    m_shape = &table;
    m_shapeHome = &slide;
    KelmoObjectGroup* objects = slide.GetObjects();
    m_tableIndex = objects ? objects->GetObjectIndex(&table) : -1;
    m_fillBefore = fillState();
    m_keptBefore = nullptr;
}

// Three cases: a bound table is restyled in place, any other bound shape is refused, and with
// nothing bound a new table is inserted. A refusal by the engine returns before the binding or the
// dirty mark is touched.
bool PanelHost::applySlideTableStyle(const wp::TableProperties& record)
{
    Slide* slide = m_slide ? m_slide() : nullptr;
    if (!m_deck || !slide)
        return refuse("there is no slide on show to put a table on");
    std::string reason;
    if (KelmoTable* table = boundSlideTable(*slide)) {
        KelmoTable* made = PresentationTableEdits::EditTable(*slide, *table, StyleEdits(record), &reason);
        if (!made)
            return refuse(reason);
        bindSlideTable(*slide, *made);
        m_deck->SetDirty();
        redraw(true);
        return true;
    }
    if (m_shape)
        return refuse("the bound drawing object is no table on the slide on show: a table style changes tables");
    // The counts come from a record anyone may have filled.
    const auto count = [](int32_t part) { return int64_t(std::max(part, 0)); };
    // Negative parts count as 0 and the sum is 64-bit, so three very large counts cannot overflow.
    // Header -1, normal 3 and footer 1 give 4 rows.
    const int64_t rows
        = count(record.numberOfHeaderRows) + count(record.numberOfNormalRows) + count(record.numberOfFooterRows);
    const int64_t columns = count(record.numberOfHeaderColumns) + count(record.numberOfNormalColumns);
    // This range check must stay ahead of the casts to uint32_t in the insert below.
    if (rows < 1 || columns < 1 || rows > kMaxSlideTableRows || columns > kMaxSlideTableColumns)
        return refuse("a slide table has 1 to " + std::to_string(kMaxSlideTableRows) + " rows and 1 to "
            + std::to_string(kMaxSlideTableColumns) + " columns");
    // Centred, as wide and tall as its cells, kept on the slide.
    const double slideWidth = m_deck->GetSlideWidth(), slideHeight = m_deck->GetSlideHeight();
    // On a slide 10 wide, a table whose cells ask for 12 is cut to 9, which puts left at 0.5.
    const double width = std::min(double(columns) * kSlideTableCellWidth, slideWidth * 0.9);
    const double height = std::min(double(rows) * kSlideTableCellHeight, slideHeight * 0.9);
    const double left = std::max(0.0, (slideWidth - width) / 2), top = std::max(0.0, (slideHeight - height) / 2);
    KelmoTable* made = PresentationTableEdits::InsertTable(
        *slide, uint32_t(rows), uint32_t(columns), left, top, width, height, StyleEdits(record), &reason);
    if (!made)
        return refuse(reason);
    bindSlideTable(*slide, *made);
    m_deck->SetDirty();
    redraw(true);
    return true;
}

// Row and column count from 0. The new text goes through EditTable like a restyle, so the table
// must be bound again afterwards.
bool PanelHost::setTableCellText(int64_t row, int64_t column, const std::string& text)
{
    // Cleared first, so that a reason left by an earlier call is not taken for this one's.
    m_refusal.clear();
    if (m_readOnly)
        return refuse(
            Bundle::LocalizedString(u"The document is read-only: nothing was changed.", u"Quv_Localizable")->UTF8());
    Slide* slide = m_host == Host::kDeck && m_slide ? m_slide() : nullptr;
    KelmoTable* table = slide ? boundSlideTable(*slide) : nullptr;
    if (!table)
        return refuse("no slide table is bound");
    const std::vector<uint32_t> cells = PresentationTableEdits::CellCounts(*table);
    // The row is tested before it indexes the counts. With counts of 3 and 2, row 1 column 1 is
    // accepted and row 1 column 2 is refused.
    if (row < 0 || uint64_t(row) >= cells.size() || column < 0 || uint64_t(column) >= cells[size_t(row)])
        return refuse("the table has no cell " + std::to_string(row) + ", " + std::to_string(column));
    PresentationTableCellEdit edit;
    edit.kind = PresentationTableCellEdit::Kind::kText;
    edit.row = uint32_t(row);
    edit.column = uint32_t(column);
    edit.text = Text16(text);
    std::string reason;
    KelmoTable* made = PresentationTableEdits::EditTable(
        *slide, *table,
        [&edit](PresentationTableCells& each, std::string* why) {
            // The edit is captured by reference and lives in this call, so the callable must not
            // be kept beyond it.
            if (each.edit(edit))
                return true;
            if (why)
                *why = "the cell could not be written: nothing was changed";
            return false;
        },
        &reason);
    if (!made)
        return refuse(reason);
    bindSlideTable(*slide, *made);
    m_deck->SetDirty();
    redraw(true);
    return true;
}

} // namespace kelmo

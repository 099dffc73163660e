#include "App/Classes/PageLayout/DocumentLayoutHelper.h"

#include "App/Classes/PageLayout/ParagraphLayoutHelper.h"
#include "App/Classes/Borders/BordersDrawer.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/DocumentBase/DocumentPropWidth.h"
#include "Engine/DocumentBase/DocumentTableCellMargins.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"
#include "Engine/DocumentBase/SectionGridInfo.h"
#include "Platform/Graphics/GraphicsPath.h"

#include <algorithm>
#include <unordered_map>
#include <cmath>

namespace kelmo {

namespace {

// Positions of the layout are absolute glyph offsets in their story.
Ref<DocumentPosition> PositionAt(BaseChildObject1& story, uint64_t offset)
{
    return DocumentPosition::Create(&story, static_cast<int32_t>(std::min<uint64_t>(offset, INT32_MAX)));
}

uint32_t OffsetOf(const DocumentPosition& position)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(position.GetGlyphOffset(), 0, UINT32_MAX));
}

BaseChildObject1& StoryOf(const DocumentPosition& position)
{
    return *position.GetStart();
}

// The block container a column starting at offset fills: the section of
// the main story that holds it, or the whole story of a header, footer or
// note.
BaseChildObject1* ContainerAt(BaseChildObject1& story, uint32_t offset)
{
    if (!story.IsKind(NodeKind::DocumentContent))
        return &story;
    BaseChildObject1* last = nullptr;
    for (uint32_t i = 0; i < story.GetObjectCount(); ++i) {
        BaseChildObject1* section = story.GetObjectEx(i);
        if (!section || !section->IsKind(NodeKind::Section))
            continue;
        last = section;
        if (offset < section->GetGlyphOffset() + section->GetGlyphLength())
            return section;
    }
    return last;
}

struct BlockState {
    DocumentInfo& info;
    CoreTextPageInfo& page;
    ColumnInfo& column;
    GraphicsRect remaining;
    uint32_t tableLevel = 0;
    bool pageBreak = false;
    bool columnBreak = false;
    // Where each cell of a split row continues, when the column starts
    // inside that row; the table that meets it first takes it.
    const TableContinuationObject* resume = nullptr;
};

int32_t LayoutBlocks(
    BlockState& state, BaseChildObject1& container, uint32_t& offset, uint32_t limit, ColumnContinuationObject* out);
bool KeepsWithNext(const BaseChildObject1* block);

// A row whose first cell opens with a paragraph kept with the next keeps
// its lines together: it moves whole rather than leave them apart.
bool RowKeptWhole(TableRow1& row)
{
    auto* cell = dynamic_cast<TableCell1*>(row.GetObjectEx(0));
    return cell && cell->GetObjectCount() > 0 && KeepsWithNext(cell->GetObjectEx(0));
}

// The most grid columns a table is laid with: far more than a page shows.
constexpr uint32_t kMaxLaidColumns = 1u << 16;

// The widths of the table's grid columns (points) across the width: one
// for every column a row's cells reach (up to kMaxLaidColumns), those past
// the file's grid as wide as its last, so that no cell stands past the
// table's room. A table without widths shares its column; a grid wider
// than the room shrinks to it.
std::vector<double> GridWidths(Table1& table, double column, double width)
{
    std::vector<double> widths;
    const uint32_t count = std::min<uint32_t>(table.GetGridEntryCount(), kMaxLaidColumns);
    const uint32_t reached = std::min<uint32_t>(table.GetMaxColumnCount(), kMaxLaidColumns);
    double total = 0;
    for (uint32_t c = 0; c < count; ++c) {
        double w = table.GetColumnWidth(c) * 72;
        if (!std::isfinite(w) || w < 0)
            w = 0;
        widths.push_back(w);
        total += w;
    }
    if (widths.empty() || total <= 0) {
        const uint32_t cells = std::max<uint32_t>(1, reached);
        widths.assign(cells, std::min(column, width) / cells);
        return widths;
    }
    if (reached > count) {
        const double last = widths.back();
        widths.resize(reached, last);
        total += last * (reached - count);
    }
    if (total > width && width > 0) {
        // A grid wider than the room shrinks to it.
        for (double& w : widths)
            w *= width / total;
    }
    return widths;
}

// Whether the cell holds nothing but empty paragraphs (a merge's lower
// part, as files write it).
bool HoldsOnlyEmptyParagraphs(TableCell1& cell)
{
    for (uint32_t i = 0; i < cell.GetObjectCount(); ++i) {
        BaseChildObject1* block = cell.GetObjectEx(i);
        if (!block || !block->IsParagraph() || block->GetGlyphLength() > 1)
            return false;
    }
    return true;
}

// A cell's top or bottom margin in points, within reason.
double CellMarginPoints(double inches)
{
    return std::isfinite(inches) && inches > 0 ? std::min(inches * 72, 72.0) : 0;
}

// Moves what a column holds down by dy: frames, lines, nested tables.
void ShiftColumn(ColumnInfo& column, double dy)
{
    for (const Ref<ColumnFrame>& frame : column.columnFrames()) {
        frame->rect.y += dy;
        if (frame->kind() == ColumnFrame::Kind::Paragraph) {
            auto& paragraph = static_cast<ParagraphFrame&>(*frame);
            paragraph.drawRect.y += dy;
            paragraph.pathTop += dy;
            if (paragraph.keepClear.height > 0)
                paragraph.keepClear.y += dy;
            for (ParagraphFrame::LinePlacement& line : paragraph.lines)
                line.baseline += dy;
            continue;
        }
        if (static_cast<TableFrame&>(*frame).keepClear.height > 0)
            static_cast<TableFrame&>(*frame).keepClear.y += dy;
        for (const Ref<TableRowFrame>& row : static_cast<TableFrame&>(*frame).rows()) {
            row->rect.y += dy;
            for (const Ref<TableCellFrame>& cell : row->cells()) {
                cell->containerFrameRect.y += dy;
                if (ColumnInfo* inner = cell->columnInfo()) {
                    inner->rect.y += dy;
                    ShiftColumn(*inner, dy);
                }
            }
        }
    }
}

// Lays a row that does not fit out again with its cells cut to the room:
// the offset where each cell stops, or nothing when a cell that had text
// left placed none of it (the row then moves whole).
template <typename CellFrom>
std::vector<uint32_t> SplitRow(
    BlockState& state, Table1& table, TableRowFrame& rowFrame, double room, CellFrom cellFrom)
{
    TableRow1* engineRow = table.GetRow(rowFrame.rowIndex);
    std::vector<uint32_t> stops;
    if (!engineRow)
        return stops;
    bool cut = false;
    size_t index = 0;
    for (uint32_t c = 0; c < engineRow->GetObjectCount(); ++c) {
        auto* cell = dynamic_cast<TableCell1*>(engineRow->GetObjectEx(c));
        if (!cell) {
            // Keeps the stops in step with the row's cells.
            stops.push_back(stops.empty() ? engineRow->GetGlyphOffset() : stops.back());
            continue;
        }
        if (index >= rowFrame.cells().size())
            return {};
        TableCellFrame& cellFrame = *rowFrame.cells()[index++];
        ColumnInfo& cellColumn = *cellFrame.columnInfo();
        const uint32_t from = cellFrom(c, *cell);
        const uint32_t end = cell->GetGlyphOffset() + cell->GetGlyphLength();
        cellColumn.EmptyParagraphFrames();
        // The cell's text stands inside its top and bottom margins.
        const double top = cellColumn.rect.y - rowFrame.rect.y - (state.remaining.height - room);
        cellColumn.rect.height = std::max(0.0,
            room - std::max(0.0, top)
                - CellMarginPoints(table.GetCellMargins(rowFrame.rowIndex, c)->GetBottomMargin()));
        cellColumn.setStart(PositionAt(*state.column.start()->GetStart(), from).get());
        BlockState inner { state.info, state.page, cellColumn, cellColumn.rect, state.tableLevel + 1 };
        uint32_t at = from;
        LayoutBlocks(inner, *cell, at, end, nullptr);
        if (at == from && from < end)
            return {};
        cut = cut || at < end;
        cellColumn.setEnd(PositionAt(*state.column.start()->GetStart(), at).get());
        cellColumn.rect.height = std::max(0.0, inner.remaining.y - cellColumn.rect.y);
        stops.push_back(std::min(at, end));
    }
    // Every cell fitted after all: nothing to split.
    return cut ? stops : std::vector<uint32_t> {};
}

// Lays the table's rows, from the row that holds offset, into the
// remaining rectangle. A row that does not fit splits between its cells'
// lines when each cell with text left places a line (and the row may
// split); otherwise it moves whole to the next column, unless the column
// holds nothing yet: then it takes the row, cut to the room, so that
// pagination always advances. Answers whether the column may take more.
// Keeps the table's style answers for the span of a layout or drawing pass
// (every cell asks its neighbours' sides), unless a pass is already on.
class StylePass {
public:
    explicit StylePass(Table1& table) : m_table(table.InStyleResolutionPass() ? nullptr : &table)
    {
        if (m_table)
            m_table->BeginStyleResolutionPass();
    }
    ~StylePass()
    {
        if (m_table)
            m_table->EndStyleResolutionPass();
    }
    StylePass(const StylePass&) = delete;
    StylePass& operator=(const StylePass&) = delete;

private:
    Table1* m_table;
};

// at: the room a positioned table is laid in, beside the flow; none for a
// table in the flow.
bool LayoutTableIn(
    BlockState& state, Table1& table, uint32_t& offset, ColumnContinuationObject* out, const GraphicsRect* at)
{
    const StylePass pass(table);
    BaseChildObject1& story = *state.column.start()->GetStart();
    const uint32_t tableStart = table.GetGlyphOffset();
    const uint32_t tableEnd = tableStart + table.GetGlyphLength();
    uint32_t row = 0;
    while (row + 1 < table.GetRowCount() && table.GetRow(row + 1) && table.GetRow(row + 1)->GetGlyphOffset() <= offset)
        ++row;
    // A split row goes on from where each of its cells stopped.
    const TableContinuationObject* resume = nullptr;
    if (state.resume && state.resume->table == &table && state.resume->rowIndex < table.GetRowCount()
        && !state.resume->cellContinutationObjects().empty()) {
        resume = state.resume;
        row = resume->rowIndex;
    }
    state.resume = nullptr;
    const bool columnWasEmpty = state.column.columnFrames().empty();
    // The space after the paragraph above stands between it and the table.
    const double above
        = at ? 0 : std::clamp(state.column.spaceAfterLastParagraph, 0.0, std::max(0.0, state.remaining.height));
    state.remaining.y += above;
    state.remaining.height -= above;
    state.column.spaceAfterLastParagraph = 0;
    Ref<TableFrame> frame = TableFrame::initWithTable(&table, *PositionAt(story, offset));
    frame->availableWidth = state.remaining.width;
    // An in-line table stands at its indent, less its first cell's left
    // margin in the files laid out so.
    // A centred or right-aligned one stands where its grid's width puts it.
    double tableX = state.remaining.x;
    const DocumentTableProperties* properties = table.GetTableProperties();
    const bool inLine = !(properties && properties->GetWrapTextAround());
    const int32_t alignment = properties ? properties->GetHorzPositionOffsetFrom() : 1;
    // A table outdented into the margin has that much more room.
    const double outdent = inLine && properties && alignment == 1 && std::isfinite(properties->GetHorzPositionOffset())
        ? std::clamp(-properties->GetHorzPositionOffset() * 72, 0.0, state.remaining.width)
        : 0;
    // The file's widths stand as they are, out into the margins: only a grid
    // that would reach past the paper's edge shrinks to it (a nested one, to
    // its cell; one whose width is a share of the column, to the column).
    // A centred table stands out on both sides, as far as the nearer edge;
    // a right-aligned one to the left.
    const double paper = state.page.paperWidth() * 72;
    const DocumentPropWidth* preferred = properties ? properties->GetPreferredWidth() : nullptr;
    double room = 0;
    if (state.tableLevel == 0 && inLine && std::isfinite(paper) && !(preferred && preferred->GetWidthType() == 1)) {
        const double left = state.remaining.x, right = paper - left - state.remaining.width;
        if (alignment == 3)
            room = state.remaining.width + 2 * std::max(0.0, std::min(left, right));
        else if (alignment == 2)
            room = left + state.remaining.width;
        else {
            const double indent = properties && alignment == 1 ? properties->GetHorzPositionOffset() * 72 : 0;
            room = paper - left
                - (std::isfinite(indent) ? std::clamp(indent, -state.remaining.width, state.remaining.width) : 0);
        }
    }
    const std::vector<double> grid
        = GridWidths(table, state.remaining.width + outdent, std::max(state.remaining.width + outdent, room));
    if (inLine && (alignment == 2 || alignment == 3)) {
        double gridWidth = 0;
        for (double w : grid)
            gridWidth += w;
        // Never past the paper's left edge (unless the column already is).
        const double spare = std::isfinite(gridWidth) ? state.remaining.width - gridWidth : 0;
        tableX = std::max(std::min(tableX, 0.0), tableX + (alignment == 3 ? spare / 2 : spare));
    } else if (inLine) {
        if (properties && alignment == 1) {
            const double indent = properties->GetHorzPositionOffset() * 72;
            if (std::isfinite(indent))
                tableX += std::clamp(indent, -state.remaining.width, state.remaining.width);
        }
        const DocumentContent* content = state.info.document().GetDocumentContent();
        if (content && content->GetTablesOutdentedByCellMargin() && table.GetRowCount() > 0) {
            Ref<TableCellMargins> first = table.GetCellMargins(0, 0);
            const double margin = first->GetLeftMargin() * 72;
            tableX -= std::isfinite(margin) && margin >= 0 ? std::min(margin, 72.0) : 5.4;
        }
    }
    if (at) {
        tableX = at->x;
        state.remaining.y = at->y;
        state.remaining.height = at->height;
    }
    frame->rect = { tableX, state.remaining.y, state.remaining.width, 0 };
    state.column.addTableFrame(frame);
    bool more = true;
    // Where each cell of a row split at the column's foot goes on.
    std::vector<uint32_t> split;
    // The leading rows marked as header rows stand again at the top of every
    // later column the table reaches, before the row it goes on with; rows
    // all marked so have nothing to stand above.
    uint32_t headers = 0;
    while (headers < table.GetRowCount() && table.GetRow(headers) && table.GetRow(headers)->GetRepeatsAsHeader())
        ++headers;
    const bool repeatHeaders = state.tableLevel == 0 && headers > 0 && row >= headers && columnWasEmpty;
    size_t repeatedRows = 0;
    // Cells merged down their column, laid in their first row: the row
    // their merge ends at, the height still wanted from the next row's top
    // to the merge's foot, the cell's column and how it stands in the
    // merge, its first grid column and where the merge's text ends so far.
    struct Merge {
        uint32_t lastRow;
        double wanted;
        ColumnInfo* column;
        int32_t vertical;
        uint32_t firstCol;
        double textBottom;
    };
    std::vector<Merge> merges;
    // A row placed: what its merges still want, and a merge ending whole
    // at it stands as its cell asks.
    auto settleMerges = [&](const uint32_t row, const double placed, const bool whole) {
        for (Merge& merge : merges) {
            merge.wanted -= placed;
            // A merge ending whole here: its spare height stands above a
            // cell at its middle (half of it) or its foot.
            const double dy = merge.vertical == DocumentTableCellProperties::kVAlignCenter ? -merge.wanted / 2
                : merge.vertical == DocumentTableCellProperties::kVAlignBottom             ? -merge.wanted
                                                                                           : 0;
            if (merge.lastRow == row && whole && std::isfinite(dy) && dy > 0.01) {
                merge.column->rect.y += dy;
                ShiftColumn(*merge.column, dy);
            }
        }
        merges.erase(std::remove_if(merges.begin(), merges.end(), [&](const Merge& m) { return m.lastRow <= row; }),
            merges.end());
    };
    // Lays one row (a repeated header row when repeated): false when the
    // column takes no more of the table.
    auto layRow = [&](const uint32_t row, const bool repeated) -> bool {
        TableRow1* engineRow = table.GetRow(row);
        if (!engineRow)
            return true;
        // Each cell's first offset in this row: a resumed row's from its
        // record, clamped to the cell.
        auto cellFrom = [&](uint32_t c, TableCell1& cell) {
            const uint32_t start = cell.GetGlyphOffset();
            const uint32_t end = start + cell.GetGlyphLength();
            if (!resume || resume->rowIndex != row || c >= resume->cellContinutationObjects().size())
                return start;
            const ColumnContinuationObject* record = resume->cellContinutationObjects()[c].get();
            DocumentPosition* at = record ? record->firstDocumentPosition() : nullptr;
            return at ? std::clamp(OffsetOf(*at), start, end) : start;
        };
        TableRowFrame* rowFrame = frame->makeTableRowFrame(engineRow);
        rowFrame->rowIndex = row;
        double x = tableX;
        double tallest = 0;
        // The row's top lines stand above its text, and the table's bottom
        // lines below its last row's.
        double topRoom = 0, bottomRoom = 0;
        for (uint32_t c = 0; c < engineRow->GetObjectCount(); ++c) {
            const TableCellBordersDrawer borders = TableCellBordersDrawer::initWithTable(table, row, c);
            // A line between two rows is drawn once: as the row above's
            // bottom or this row's top.
            if (borders.showTop)
                topRoom = std::max(topRoom, borders.borderTop.totalLinesThickness());
            else if (row > 0)
                topRoom = std::max(topRoom,
                    TableCellBordersDrawer::initWithTable(table, row - 1, c).borderBottom.totalLinesThickness());
            if (row + 1 == table.GetRowCount() && borders.showBottom)
                bottomRoom = std::max(bottomRoom, borders.borderBottom.totalLinesThickness());
        }
        topRoom = std::isfinite(topRoom) ? std::min(topRoom, 72.0) : 0;
        bottomRoom = std::isfinite(bottomRoom) ? std::min(bottomRoom, 72.0) : 0;
        // Cells standing at the middle or the foot of their row: their
        // column, the room they take and how they stand.
        struct Aligned {
            ColumnInfo* column;
            double used;
            int32_t vertical;
        };
        std::vector<Aligned> aligned;
        double exactHeight = 0;
        if (engineRow->GetHeightSpecified() && engineRow->GetHeightExact() && std::isfinite(engineRow->GetHeight()))
            exactHeight = std::max(0.0, engineRow->GetHeight() * 72);
        for (uint32_t c = 0; c < engineRow->GetObjectCount(); ++c) {
            auto* cell = dynamic_cast<TableCell1*>(engineRow->GetObjectEx(c));
            if (!cell)
                continue;
            double width = 0;
            const uint32_t span = std::max<uint32_t>(1, cell->GetColSpan());
            for (uint64_t g = cell->GetFirstCol(); g < uint64_t(cell->GetFirstCol()) + span && g < grid.size(); ++g)
                width += grid[g];
            if (width <= 0)
                width = grid.empty() ? state.remaining.width : grid.back();
            double left = 5.4, right = 5.4;
            Ref<TableCellMargins> margins = table.GetCellMargins(row, c);
            if (std::isfinite(margins->GetLeftMargin()) && margins->GetLeftMargin() >= 0)
                left = margins->GetLeftMargin() * 72;
            if (std::isfinite(margins->GetRightMargin()) && margins->GetRightMargin() >= 0)
                right = margins->GetRightMargin() * 72;
            left = std::min(left, width / 2), right = std::min(right, width / 2);
            const double top = CellMarginPoints(margins->GetTopMargin());
            const double bottom = CellMarginPoints(margins->GetBottomMargin());
            TableCellFrame* cellFrame = rowFrame->makeTableCellFrame(cell);
            cellFrame->containerFrameRect = { x, state.remaining.y, width, 0 };
            ColumnInfo& cellColumn = *cellFrame->columnInfo();
            cellColumn.sectionInfo = state.column.sectionInfo;
            cellColumn.rect = { x + left, state.remaining.y + topRoom + top, std::max(1.0, width - left - right), 1e5 };
            // A merge's lower part lays what it holds below the merge's
            // text, which may reach into its row: never over it.
            Merge* continued = nullptr;
            if (cell->ContinuesCellAbove()) {
                for (Merge& merge : merges)
                    if (merge.firstCol == cell->GetFirstCol() && merge.lastRow >= row)
                        continued = &merge;
                if (continued && continued->textBottom > cellColumn.rect.y)
                    cellColumn.rect.y = continued->textBottom;
            }
            const uint32_t cellStart = cellFrom(c, *cell);
            cellColumn.setStart(PositionAt(story, cellStart).get());
            BlockState inner { state.info, state.page, cellColumn, cellColumn.rect, state.tableLevel + 1 };
            uint32_t at = cellStart;
            LayoutBlocks(inner, *cell, at, cell->GetGlyphOffset() + cell->GetGlyphLength(), nullptr);
            cellColumn.setEnd(PositionAt(story, at).get());
            // A cell ends below its last paragraph's space after.
            double used = std::max(0.0, inner.remaining.y - cellColumn.rect.y)
                + std::clamp(inner.column.spaceAfterLastParagraph, 0.0, 1584.0);
            // A row of an exact height shows what fits in it (its first line
            // at least): the rest would stand over the rows below.
            const double exactRoom = exactHeight - topRoom - bottomRoom - top - bottom;
            if (exactHeight > 0 && used > exactRoom + 0.01) {
                double firstBottom = 0;
                for (const Ref<ColumnFrame>& placed : cellColumn.columnFrames()) {
                    if (placed->kind() != ColumnFrame::Kind::Paragraph)
                        break;
                    const auto& paragraphFrame = static_cast<const ParagraphFrame&>(*placed);
                    const auto& lines = paragraphFrame.lines;
                    if (lines.empty())
                        continue;
                    // The first line's room: to the next line's top, or the
                    // frame's bottom.
                    firstBottom = (lines.size() > 1 ? lines[1].baseline - lines[1].ascent
                                                    : paragraphFrame.rect.y + paragraphFrame.rect.height)
                        - cellColumn.rect.y;
                    break;
                }
                const double room = std::max({ exactRoom, firstBottom, 0.0 });
                if (room + 0.01 < used) {
                    cellColumn.EmptyParagraphFrames();
                    cellColumn.rect.height = room + 0.01;
                    cellColumn.setStart(PositionAt(story, cellStart).get());
                    BlockState fitted { state.info, state.page, cellColumn, cellColumn.rect, state.tableLevel + 1 };
                    at = cellStart;
                    LayoutBlocks(fitted, *cell, at, cell->GetGlyphOffset() + cell->GetGlyphLength(), nullptr);
                    cellColumn.setEnd(PositionAt(story, at).get());
                    used = std::min(used, room);
                }
            }
            cellColumn.rect.height = used;
            // A merge's lower parts take no room of their own; its first
            // part's height lands on the merge's last row.
            const uint32_t rowSpan = cell->ContinuesCellAbove() ? 1 : cell->GetRowSpan();
            // A repeated header row's merge counts only within the headers.
            const bool merged = rowSpan > 1 && (!repeated || uint64_t(row) + rowSpan <= headers);
            const int32_t vertical = table.GetCellVAlignment(row, c);
            const bool standsLower = vertical == DocumentTableCellProperties::kVAlignCenter
                || vertical == DocumentTableCellProperties::kVAlignBottom;
            if (cell->ContinuesCellAbove()) {
                if (continued && !HoldsOnlyEmptyParagraphs(*cell)) {
                    continued->textBottom = cellColumn.rect.y + used;
                    continued->wanted
                        = std::max(continued->wanted, continued->textBottom + bottom + bottomRoom - state.remaining.y);
                } else if (!continued) {
                    tallest = std::max(tallest, cellColumn.rect.y - state.remaining.y - topRoom + used + bottom);
                }
                used = 0;
            } else if (merged) {
                merges.push_back({ row + rowSpan - 1, used + top + bottom + topRoom + bottomRoom, &cellColumn,
                    standsLower ? vertical : DocumentTableCellProperties::kVAlignTop, cell->GetFirstCol(),
                    cellColumn.rect.y + used });
            } else {
                tallest = std::max(tallest, used + top + bottom);
            }
            if (standsLower && !merged && !cell->ContinuesCellAbove())
                aligned.push_back({ &cellColumn, used + top + bottom, vertical });
            x += width;
        }
        for (const Merge& merge : merges) {
            if (merge.lastRow == row)
                tallest = std::max(tallest, merge.wanted - topRoom - bottomRoom);
        }
        const double height = rowFrame->setHeightUsingAtLeastHeight(tallest + topRoom + bottomRoom);
        rowFrame->rect = { tableX, state.remaining.y, x - tableX, height };
        rowFrame->repeatedHeader = repeated;
        // A whole row's spare height stands above a cell aligned to its
        // middle (half of it) or its foot.
        auto standAligned = [&] {
            for (const Aligned& cell : aligned) {
                const double spare = height - topRoom - bottomRoom - cell.used;
                const double dy = cell.vertical == DocumentTableCellProperties::kVAlignCenter ? spare / 2 : spare;
                if (std::isfinite(dy) && dy > 0.01) {
                    cell.column->rect.y += dy;
                    ShiftColumn(*cell.column, dy);
                }
            }
        };
        if (repeated) {
            // Header rows that would not leave the column half its room
            // are not repeated: the rows they head go on alone.
            if (height > state.remaining.height - state.column.rect.height / 2) {
                frame->RemoveLastRow();
                return false;
            }
            ++repeatedRows;
            // Its cells stand as on the table's first page: aligned in the
            // row, and as tall as it for their lines and shading.
            standAligned();
            for (const Ref<TableCellFrame>& cell : rowFrame->cells())
                cell->SetHeight(height);
            settleMerges(row, height, true);
            state.remaining.y += height;
            state.remaining.height -= height;
            return true;
        }
        const bool nothingPlacedYet = columnWasEmpty && frame->rows().size() == 1 + repeatedRows;
        if (height > std::max(0.0, state.remaining.height) + 0.01) {
            const DocumentTableRowProperties* rowProperties = engineRow->GetTableRowProperties();
            const double room = state.remaining.height - topRoom;
            // Only a table in the body splits its rows: a split inside a
            // cell could not be taken up again where it stopped.
            const bool resumed = resume && resume->rowIndex == row;
            const bool keptWhole = !nothingPlacedYet && !resumed && RowKeptWhole(*engineRow);
            if (state.tableLevel == 0 && !(rowProperties && rowProperties->GetCantSplit()) && !keptWhole && room > 0)
                split = SplitRow(state, table, *rowFrame, room, cellFrom);
            if (!split.empty()) {
                rowFrame->rect.height = std::max(0.0, state.remaining.height);
                for (const Ref<TableCellFrame>& cell : rowFrame->cells())
                    cell->SetHeight(rowFrame->rect.height);
                state.remaining.y += rowFrame->rect.height;
                state.remaining.height = 0;
                more = false;
                return false;
            }
            if (!nothingPlacedYet) {
                frame->RemoveLastRow();
                more = false;
                return false;
            }
        }
        const double placed = std::min(height, std::max(0.0, state.remaining.height));
        if (placed + 0.01 >= height)
            standAligned();
        rowFrame->rect.height = placed;
        for (const Ref<TableCellFrame>& cell : rowFrame->cells())
            cell->SetHeight(placed);
        settleMerges(row, placed, placed + 0.01 >= height);
        state.remaining.y += placed;
        state.remaining.height -= placed;
        return true;
    };
    if (repeatHeaders) {
        const GraphicsRect before = state.remaining;
        for (uint32_t h = 0; h < headers; ++h) {
            if (!layRow(h, true)) {
                for (; repeatedRows > 0; --repeatedRows)
                    frame->RemoveLastRow();
                state.remaining = before;
                break;
            }
        }
    }
    for (; row < table.GetRowCount(); ++row) {
        if (!layRow(row, false))
            break;
    }
    frame->rect.height = state.remaining.y - frame->rect.y;
    if (row >= table.GetRowCount()) {
        offset = tableEnd;
        frame->setEndPosition(*PositionAt(story, tableEnd));
        state.column.spaceAfterLastParagraph = 0;
        // The page goes on after the table: a paragraph below it that
        // places nothing leaves the record as it finds it, and a record
        // still at the table's start would lay the table again.
        if (out) {
            out->setTablePosition(nullptr);
            out->setPosition(PositionAt(story, tableEnd).get());
        }
        return more;
    }
    const uint32_t rowStart = table.GetRow(row) ? table.GetRow(row)->GetGlyphOffset() : tableEnd;
    // A split row's text goes on from its first cell's stop.
    offset = split.empty() ? rowStart : split.front();
    frame->setEndPosition(*PositionAt(story, split.empty() ? rowStart : *std::max_element(split.begin(), split.end())));
    if (frame->rows().empty())
        state.column.RemoveLastColumnFrame();
    if (out) {
        Ref<TableContinuationObject> position = TableContinuationObject::object();
        position->table = &table;
        position->rowIndex = row;
        position->tableOffset = tableStart;
        position->setFirstDocumentPosition(PositionAt(story, rowStart));
        for (uint32_t stop : split) {
            Ref<ColumnContinuationObject> cell = ColumnContinuationObject::object();
            cell->setPosition(PositionAt(story, stop).get());
            position->addCellContinuationObject(std::move(cell));
        }
        out->setPosition(nullptr);
        out->setTablePosition(std::move(position));
    }
    return false;
}

// Whether a section's last paragraph mark is its break, and the next
// section starts on a new page (every break but a continuous one ends the
// page, a next-column one too).
bool OnlyHoldsPageBreak(BaseChildObject1& container)
{
    auto* section = DynamicCast<Section1>(&container);
    BaseChildObject1* parent = section ? section->GetParent() : nullptr;
    const int32_t index = section ? section->GetIndexInParent() : -1;
    if (!section || !section->GetBreakIsParagraphMark() || !parent || index < 0)
        return false;
    auto* next = DynamicCast<Section1>(parent->GetObjectEx(static_cast<uint32_t>(index) + 1));
    return next && next->GetBreakType() >= Section1::kNextColumn && next->GetBreakType() <= Section1::kOddPage;
}

bool IsPageBreakBefore(Paragraph1& paragraph)
{
    ParagraphStyleBase* style = paragraph.GetParagraphStyle();
    bool value = false;
    return style && style->GetPageBreakBefore(&value) && value;
}

// Whether a paragraph shows nothing: text runs that are all hidden, and a
// hidden mark, so it does not even leave an empty line. One that is its
// container's last stays (a section or cell ends in a line), unless a cell
// holds something before it.
bool WhollyHidden(BaseChildObject1& container, uint32_t index, Paragraph1& paragraph)
{
    const uint32_t count = paragraph.GetObjectCount();
    if (!count || !paragraph.HasEndMarker())
        return false;
    if (index + 1 >= container.GetObjectCount() && !(index > 0 && container.IsKind(NodeKind::TableCell)))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = paragraph.GetObjectEx(i);
        if (!child || child->GetKind() != NodeKind::TextRun)
            return false;
        CharacterStyle* style = static_cast<TextRunBase*>(child)->GetCharacterStyleEx(true);
        if (!style || !style->GetHidden())
            return false;
    }
    RefPtr<CharacterStyle> own = paragraph.CreateMarkStyle();
    CharacterStyle* mark = own ? own.get() : paragraph.GetCharacterStyle();
    return mark && mark->GetHidden();
}

// The index of the first block of container that ends after offset (the
// blocks lie in order), so that a column starting deep in a long section
// does not walk the blocks before it; 0 where an empty slot is met.
uint32_t FirstBlockEndingAfter(BaseChildObject1& container, uint32_t offset)
{
    uint32_t low = 0, high = container.GetObjectCount();
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        BaseChildObject1* block = container.GetObjectEx(middle);
        if (!block)
            return 0;
        if (block->GetGlyphOffset() + block->GetGlyphLength() <= offset)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool KeepsWithNext(const BaseChildObject1* block)
{
    bool keep = false;
    const ParagraphStyleBase* style
        = block && block->IsParagraph() ? static_cast<const Paragraph1*>(block)->GetParagraphStyle() : nullptr;
    return style && style->GetKeepNext(&keep) && keep;
}

// The block at index starts in the next column: the paragraphs that keep
// with the next ending this column whole go on with it, unless they are
// all the column holds. Answers whether they moved (offset then is where
// the first of them starts).
// How many of the column's frames stay when the paragraphs before the block
// at index that keep with the next go on with it (from: where the first of
// them starts); the frames after the column's first `frames` are left out.
size_t FramesLeftByKeptParagraphs(
    const BlockState& state, BaseChildObject1& container, uint32_t index, size_t frames, uint32_t& from)
{
    const std::vector<Ref<ColumnFrame>>& laid = state.column.columnFrames();
    size_t kept = std::min(frames, laid.size());
    for (uint32_t i = index; i > 0 && kept > 0 && KeepsWithNext(container.GetObjectEx(i - 1)); --i) {
        BaseChildObject1& previous = *container.GetObjectEx(i - 1);
        const ColumnFrame& frame = *laid[kept - 1];
        // Only a paragraph that begins and ends here, in the flow.
        if (frame.kind() != ColumnFrame::Kind::Paragraph || static_cast<const ParagraphFrame&>(frame).framed
            || !frame.startPosition() || frame.startPosition()->GetGlyphOffset() != previous.GetGlyphOffset())
            break;
        --kept;
        from = previous.GetGlyphOffset();
    }
    return kept;
}

bool MoveKeptParagraphsOn(
    BlockState& state, BaseChildObject1& container, uint32_t index, uint32_t& offset, ColumnContinuationObject* out)
{
    BaseChildObject1& story = *state.column.start()->GetStart();
    if (state.tableLevel != 0 || story.GetKind() == NodeKind::HeaderFooter)
        return false;
    const std::vector<Ref<ColumnFrame>>& frames = state.column.columnFrames();
    uint32_t from = offset;
    const size_t kept = FramesLeftByKeptParagraphs(state, container, index, frames.size(), from);
    if (kept == frames.size() || kept == 0)
        return false;
    while (state.column.columnFrames().size() > kept)
        state.column.RemoveLastColumnFrame();
    offset = from;
    Ref<DocumentPosition> end = PositionAt(story, from);
    state.column.setEnd(end.get());
    if (out)
        out->setPosition(end.get());
    return true;
}

// Whether every paragraph of the table row (in its cells, not in a table
// nested in one) keeps with the next: the row then stays with the next row.
bool RowKeepsWithNext(BaseChildObject1& row)
{
    bool any = false;
    for (uint32_t c = 0; c < row.GetObjectCount(); ++c) {
        BaseChildObject1* cell = row.GetObjectEx(c);
        if (!cell)
            continue;
        for (uint32_t p = 0; p < cell->GetObjectCount(); ++p) {
            BaseChildObject1* block = cell->GetObjectEx(p);
            if (!block || !block->IsParagraph())
                continue;
            if (!KeepsWithNext(block))
                return false;
            any = true;
        }
    }
    return any;
}

// The table at index did not fit the column whole and starts in it: where
// every row laid here keeps with the next, the table starts the next column
// instead, with the paragraphs that keep with it, unless the column holds
// nothing else. Answers whether it moved (offset then is where the first
// of them starts).
bool MoveKeptTableOn(BlockState& state, BaseChildObject1& container, uint32_t index, Table1& table, size_t framesBefore,
    uint32_t& offset, ColumnContinuationObject* out)
{
    BaseChildObject1& story = *state.column.start()->GetStart();
    if (state.tableLevel != 0 || story.GetKind() == NodeKind::HeaderFooter || !out || framesBefore == 0)
        return false;
    const TableContinuationObject* split = out->tablePosition();
    if (split && (split->table != &table || split->rowIndex > table.GetObjectCount()))
        return false;
    // No row of it laid here: the table starts the next column as it is.
    const uint32_t laid = split ? split->rowIndex : 0;
    if (!split && (!out->position() || OffsetOf(*out->position()) != table.GetGlyphOffset()))
        return false;
    for (uint32_t r = 0; r < laid; ++r) {
        BaseChildObject1* row = table.GetObjectEx(r);
        if (!row || !RowKeepsWithNext(*row))
            return false;
    }
    // Not when the column holds only the paragraphs that go on with it; with
    // no row laid, only when paragraphs go on with it (a first row split
    // here stays).
    uint32_t from = table.GetGlyphOffset();
    const size_t left = FramesLeftByKeptParagraphs(state, container, index, framesBefore, from);
    if (left == 0 || (laid == 0 && (left == framesBefore || state.column.columnFrames().size() > framesBefore)))
        return false;
    while (state.column.columnFrames().size() > framesBefore)
        state.column.RemoveLastColumnFrame();
    offset = table.GetGlyphOffset();
    Ref<DocumentPosition> end = PositionAt(story, offset);
    state.column.setEnd(end.get());
    out->setTablePosition(nullptr);
    out->setPosition(end.get());
    MoveKeptParagraphsOn(state, container, index, offset, out);
    return true;
}

double FinitePoints(double inches)
{
    return std::isfinite(inches) ? std::clamp(inches * 72, -1e5, 1e5) : 0;
}

// A positioned table of the body stands at its place beside the flow, the
// flow's lines around it, when it starts on this page and fits there
// whole; otherwise it is laid in the flow.
bool LayoutTable(BlockState& state, Table1& table, uint32_t& offset, ColumnContinuationObject* out)
{
    const DocumentTableProperties* properties = table.GetTableProperties();
    const uint32_t tableEnd = table.GetGlyphOffset() + table.GetGlyphLength();
    const bool positioned = properties && properties->GetWrapTextAround() && state.tableLevel == 0
        && properties->GetVertPositionOffsetFrom() != 6 && offset <= table.GetGlyphOffset()
        && !(state.resume && state.resume->table == &table);
    if (!positioned)
        return LayoutTableIn(state, table, offset, out, nullptr);
    const GraphicsRect flow = state.remaining;
    const double spaceAfter = state.column.spaceAfterLastParagraph;
    const size_t framesBefore = state.column.columnFrames().size();
    const double paperWidth = FinitePoints(state.page.paperWidth());
    const double paperHeight = FinitePoints(state.page.paperHeight());
    const bool onPage = properties->GetHorzPositionRelativeTo() == 1;
    const double left = onPage ? 0 : state.column.rect.x;
    const double right = onPage ? paperWidth : state.column.rect.x + state.column.rect.width;
    const int32_t vertical = properties->GetVertPositionRelativeTo();
    // Placed against the text: from where the paragraph below would start.
    const double textTop = flow.y + std::clamp(spaceAfter, 0.0, std::max(0.0, flow.height));
    const double top = vertical == 1 ? 0 : vertical == 2 ? textTop : FinitePoints(state.page.topMargin());
    const double bottom = vertical == 1 ? paperHeight
        : vertical == 2                 ? flow.y + flow.height
                                        : paperHeight - FinitePoints(state.page.bottomMargin());
    const double givenX = left + FinitePoints(properties->GetHorzPositionOffset());
    const double givenY = top + FinitePoints(properties->GetVertPositionOffset());
    // Lays the table at (x, y); the box its rows took, or none when it did
    // not fit whole (what it laid is taken back).
    auto lay = [&](double x, double y, GraphicsRect& box) {
        state.remaining = flow;
        uint32_t at = offset;
        const GraphicsRect room { x, y, flow.width, std::max(0.0, std::max(bottom, flow.y + flow.height) - y) };
        LayoutTableIn(state, table, at, out, &room);
        const auto& frames = state.column.columnFrames();
        if (at == tableEnd && frames.size() == framesBefore + 1 && frames.back()->kind() == ColumnFrame::Kind::Table) {
            const auto& placed = static_cast<const TableFrame&>(*frames.back());
            double width = 0;
            for (const Ref<TableRowFrame>& row : placed.rows())
                width = std::max(width, row->rect.x + row->rect.width - x);
            box = { x, y, width, placed.rect.height };
            return true;
        }
        while (state.column.columnFrames().size() > framesBefore)
            state.column.RemoveLastColumnFrame();
        return false;
    };
    GraphicsRect box;
    bool fitted = lay(givenX, givenY, box);
    if (fitted) {
        const double x = FrameAligned(properties->GetHorzPositionOffsetFrom(), left, right, box.width, givenX);
        const double y = FrameAligned(properties->GetVertPositionOffsetFrom(), top, bottom, box.height, givenY);
        if (std::abs(x - box.x) > 0.01 || std::abs(y - box.y) > 0.01) {
            state.column.RemoveLastColumnFrame();
            fitted = lay(std::max(0.0, x), std::max(0.0, y), box);
        }
    }
    state.remaining = flow;
    state.column.spaceAfterLastParagraph = spaceAfter;
    if (!fitted)
        return LayoutTableIn(state, table, offset, out, nullptr);
    auto& placed = static_cast<TableFrame&>(*state.column.columnFrames().back());
    const double gapLeft = std::clamp(FinitePoints(properties->GetTextGapLeft()), 0.0, 1584.0);
    const double gapRight = std::clamp(FinitePoints(properties->GetTextGapRight()), 0.0, 1584.0);
    const double gapTop = std::clamp(FinitePoints(properties->GetTextGapTop()), 0.0, 1584.0);
    const double gapBottom = std::clamp(FinitePoints(properties->GetTextGapBottom()), 0.0, 1584.0);
    placed.keepClear = { box.x - gapLeft, box.y - gapTop, box.width + gapLeft + gapRight,
        std::max(box.height, 0.01) + gapTop + gapBottom };
    offset = tableEnd;
    return true;
}

int32_t LayoutBlocks(
    BlockState& state, BaseChildObject1& container, uint32_t& offset, uint32_t limit, ColumnContinuationObject* out)
{
    BaseChildObject1& story = *state.column.start()->GetStart();
    const uint32_t containerEnd = container.GetGlyphOffset() + container.GetGlyphLength();
    const uint32_t count = container.GetObjectCount();
    for (uint32_t i = FirstBlockEndingAfter(container, offset); i < count && offset < limit; ++i) {
        BaseChildObject1* block = container.GetObjectEx(i);
        if (!block)
            continue;
        const uint32_t blockStart = block->GetGlyphOffset();
        const uint32_t blockEnd = blockStart + block->GetGlyphLength();
        if (blockEnd <= offset)
            continue;
        offset = std::max(offset, blockStart);
        if (block->IsParagraph()) {
            auto& paragraph = static_cast<Paragraph1&>(*block);
            if (offset == blockStart && WhollyHidden(container, i, paragraph)) {
                offset = std::min(blockEnd, limit);
                continue;
            }
            if (state.tableLevel == 0 && offset == blockStart && IsPageBreakBefore(paragraph)
                && !state.page.isEmpty()) {
                state.pageBreak = true;
                if (out)
                    out->setPosition(PositionAt(story, offset).get());
                return ColumnLayoutPageBreak;
            }
            const bool first = i == 0 && container.IsKind(NodeKind::Section);
            const bool last = i + 1 == count && container.IsKind(NodeKind::Section) && containerEnd > blockEnd;
            // A cell's text cannot end in a table, so the files close such a
            // cell with an empty paragraph: it is not laid out, and the cell
            // ends below its table.
            if (i > 0 && i + 1 == count && container.IsKind(NodeKind::TableCell) && paragraph.GetGlyphLength() <= 1
                && container.GetObjectEx(i - 1) && container.GetObjectEx(i - 1)->IsTable()) {
                offset = std::min(blockEnd, limit);
                continue;
            }
            while (offset < std::min(blockEnd, limit)) {
                bool pageBreak = false, columnBreak = false;
                ParagraphLayoutHelper helper(state.column, state.remaining, paragraph, offset,
                    std::min(blockEnd, limit), state.info, state.page, out, state.tableLevel, &pageBreak, &columnBreak,
                    first, last);
                const bool more = helper.compute();
                if (state.tableLevel == 0 && columnBreak) {
                    state.columnBreak = true;
                    return ColumnLayoutColumnBreak;
                }
                if (state.tableLevel == 0 && pageBreak) {
                    state.pageBreak = true;
                    if (offset >= blockEnd && i + 1 == count)
                        break;
                    return ColumnLayoutPageBreak;
                }
                // A section's text cannot end in a table either: the empty
                // paragraph closing it after a table that filled the column
                // hangs past the foot rather than take a page of its own;
                // so does an empty paragraph that only holds the break to a
                // section on a new page.
                if (!more && !pageBreak && !columnBreak && state.tableLevel == 0 && last && offset == blockStart
                    && paragraph.GetGlyphLength() <= 1
                    && ((i > 0 && container.GetObjectEx(i - 1) && container.GetObjectEx(i - 1)->IsTable())
                        || OnlyHoldsPageBreak(container))) {
                    offset = std::min(blockEnd, limit);
                    break;
                }
                if (!more && !pageBreak && !columnBreak) {
                    if (offset == blockStart)
                        MoveKeptParagraphsOn(state, container, i, offset, out);
                    return ColumnLayoutFull;
                }
            }
            continue;
        }
        if (block->IsTable() && state.tableLevel < DocumentLayoutHelper::kMaxTableLevel) {
            const size_t framesBefore = state.column.columnFrames().size();
            const bool startsHere = offset == blockStart && !(state.resume && state.resume->table == block);
            if (!LayoutTable(state, static_cast<Table1&>(*block), offset, out)) {
                if (startsHere)
                    MoveKeptTableOn(state, container, i, static_cast<Table1&>(*block), framesBefore, offset, out);
                return ColumnLayoutFull;
            }
            continue;
        }
        if (block->IsTable()) {
            // Too deep to lay out as a table: its cells' text, one after the
            // other.
            if (LayoutBlocks(state, *block, offset, std::min(blockEnd, limit), out) == ColumnLayoutFull
                && offset < blockEnd)
                return ColumnLayoutFull;
            continue;
        }
        if (block->IsKind(NodeKind::TableRow) || block->IsKind(NodeKind::TableCell)) {
            if (LayoutBlocks(state, *block, offset, std::min(blockEnd, limit), out) == ColumnLayoutFull
                && offset < blockEnd)
                return ColumnLayoutFull;
            continue;
        }
        offset = blockEnd;
    }
    if (offset < limit && limit < containerEnd)
        return ColumnLayoutFull;
    if (limit < containerEnd && offset >= limit)
        return ColumnLayoutFull;
    // Past the section's mark.
    offset = std::max(offset, containerEnd);
    if (out)
        out->setPosition(PositionAt(story, offset).get());
    state.column.setEnd(PositionAt(story, offset).get());
    return offset >= story.GetGlyphLength() ? ColumnLayoutDocumentEnd : ColumnLayoutContainerEnd;
}

} // namespace

Ref<DocumentInfo> DocumentLayoutHelper::documentInfoFromDocument(DocumentBase& document, double pixelsPerLogicalUnit)
{
    return DocumentInfo::initWithDocument(document, pixelsPerLogicalUnit);
}

double DocumentLayoutHelper::ColumnWidth(double printableWidth, uint32_t count, double spacing)
{
    const uint32_t n = std::clamp<uint32_t>(count, 1, kMaxColumnCount);
    const double room = std::isfinite(printableWidth) ? printableWidth : 0;
    double gap = std::isfinite(spacing) && spacing > 0 ? spacing : 0;
    // Gaps never leave the columns less than their minimum.
    if (n > 1 && room - (n - 1) * gap < n * kMinimumColumnWidth)
        gap = std::max(0.0, (room - n * kMinimumColumnWidth) / (n - 1));
    return std::max(kMinimumColumnWidth, (room - (n - 1) * gap) / n);
}

double DocumentLayoutHelper::CharacterGridPitch(const Section1& section)
{
    const SectionGridInfo* grid = section.GetGridInfo();
    DocumentBase* document = section.GetDocument();
    if (!grid || grid->GetGridType() != 2 || !document)
        return 0;
    // The first paragraph style is the default one (Normal), among the
    // first few: the sheet is not walked for every paragraph.
    double size = 0;
    for (uint32_t i = 0, n = std::min<uint32_t>(document->GetNamedStyleCount(), 16); i < n; ++i) {
        const NamedStyle* style = document->GetNamedStyle(i);
        if (!style || style->GetStyleType() != NamedStyle::kParagraph)
            continue;
        if (const CharacterStyle* character = style->GetCharacterStyle())
            size = character->GetFontSize();
        break;
    }
    const double space = std::isfinite(grid->GetCharSpace()) ? grid->GetCharSpace() : 0;
    const double pitch = std::isfinite(size) && size > 0 ? size + space : 0;
    // A pitch under a point or past a page's width holds no text.
    return pitch >= 1 && pitch <= 1584 ? pitch : 0;
}

bool DocumentLayoutHelper::anyDocumentLeftToLayout(const DocumentInfo& info, const DocumentPosition* position)
{
    return position && position->GetGlyphOffset() < static_cast<int64_t>(info.textLength());
}

int64_t DocumentLayoutHelper::knownPageCount(const DocumentInfo& info)
{
    if (info.pageCountForRelayout >= 0)
        return info.pageCountForRelayout;
    if (!info.pageCount())
        return -1;
    const CoreTextPageInfo& last = *info.pageInfos().back();
    const bool end = (last.isSetup || last.layoutReleased())
        && !(last.pageFilledByLastAction
            && anyDocumentLeftToLayout(info, last.pageContinuationInfo().firstDocumentPosition()));
    return end ? info.pageCount() : -1;
}

CoreTextPageInfo* DocumentLayoutHelper::ensurePageCountRoom(int64_t index, DocumentInfo& info)
{
    CoreTextPageInfo* page = ensurePageSetup(index, info);
    if (!page || !page->countRoomProvisional)
        return page;
    const int64_t count = documentPageCount(info);
    page = index < info.pageCount() ? info.pageInfos()[index].get() : nullptr;
    if (!page || page->endNotesPageOnly)
        return page;
    page->setNeedsLayout(false);
    page->invalidatePageContinuationInfo();
    info.pageCountForRelayout = count;
    page = ensurePageSetup(index, info);
    info.pageCountForRelayout = -1;
    return page;
}

int64_t DocumentLayoutHelper::documentPageCount(DocumentInfo& info)
{
    const auto laidOut = [](const CoreTextPageInfo& page) { return page.isSetup || page.layoutReleased(); };
    if (const int64_t known = knownPageCount(info); known >= 0)
        return known;
    int64_t index = info.pageCount();
    while (index > 0 && !laidOut(*info.pageInfos()[index - 1]))
        --index;
    for (;; ++index) {
        const bool had = index < info.pageCount() && info.pageInfos()[index]->isSetup;
        CoreTextPageInfo* page = ensurePageSetup(index, info);
        if (!page)
            break;
        // Endnote pages are made whole by the page before them.
        if (!had && !page->endNotesPageOnly)
            page->releaseLayout();
    }
    return info.pageCount();
}

int64_t DocumentLayoutHelper::sectionPageCount(int64_t index, DocumentInfo& info)
{
    const int64_t count = info.pageCount();
    if (index < 0 || index >= count)
        return 0;
    const auto& pages = info.pageInfos();
    const Section1* section = pages[index]->countedSection;
    // The run found last is reused while its ends still hold, so a count
    // on every page of a long section costs one pass.
    SectionPageRun& run = info.lastSectionPageRun;
    const auto holds = [&] {
        const int64_t end = run.first + run.count;
        return run.section == section && run.first <= index && index < end && end <= count
            && pages[run.first]->countedSection == section && pages[end - 1]->countedSection == section
            && (run.first == 0 || pages[run.first - 1]->countedSection != section)
            && (end == count || pages[end]->countedSection != section);
    };
    if (!holds()) {
        int64_t first = index, end = index + 1;
        while (first > 0 && pages[first - 1]->countedSection == section)
            --first;
        while (end < count && pages[end]->countedSection == section)
            ++end;
        run = { section, first, end - first };
    }
    return run.count;
}

std::u16string DocumentLayoutHelper::pageFieldText(const PageNumberReference& field, DocumentInfo* info, bool countNow)
{
    if (field.shows == PageNumberReference::Shows::PageNumber || !info)
        return std::u16string(field.shown->Text());
    int64_t n = countNow ? documentPageCount(*info) : knownPageCount(*info);
    if (n >= 0)
        info->lastPageCount = n;
    else if (field.shows == PageNumberReference::Shows::PageCount && info->lastPageCount >= 0)
        n = info->lastPageCount;
    if (n < 0
        || (!countNow && field.shows == PageNumberReference::Shows::SectionPageCount && knownPageCount(*info) < 0))
        return std::u16string(field.shown->Text());
    if (field.shows == PageNumberReference::Shows::SectionPageCount) {
        const auto& pages = info->pageInfos();
        const auto at = std::find_if(
            pages.begin(), pages.end(), [&](const Ref<CoreTextPageInfo>& page) { return page.get() == field.page; });
        const int64_t index = field.page && field.page->pageIndex >= 0 && field.page->pageIndex < info->pageCount()
                && pages[field.page->pageIndex].get() == field.page
            ? field.page->pageIndex
            : at - pages.begin();
        n = sectionPageCount(index, *info);
    }
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

CoreTextPageInfo* DocumentLayoutHelper::EnsurePagePositionSetup(int64_t index, DocumentInfo& info)
{
    if (index < 0 || index >= info.pageCount())
        return nullptr;
    CoreTextPageInfo* page = info.pageInfos()[index].get();
    if (!page->isSetup && !page->markedForDeletion)
        return ensurePageSetup(index, info);
    return page;
}

CoreTextPageInfo* DocumentLayoutHelper::ensurePageSetup(int64_t index, DocumentInfo& info)
{
    if (index < 0)
        return nullptr;
    // Forwards from the first page not set up, never by recursion: asking
    // for page 100,000 first lays out each page once, in order. A page
    // before it whose layout was only released still says where the next
    // one starts. Pages wait for layout from an edit on, so the run of
    // them ending before the page asked for is found from its end: asking
    // for each page in turn costs no scan of the pages before.
    const auto laidOut = [](const CoreTextPageInfo& page) { return page.isSetup || page.layoutReleased(); };
    int64_t next = std::min(index, info.pageCount());
    while (next > 0 && !laidOut(*info.pageInfos()[next - 1]))
        --next;
    for (; next <= index; ++next) {
        if (next == info.pageCount()) {
            CoreTextPageInfo* previous = next ? info.pageInfos()[next - 1].get() : nullptr;
            DocumentPosition* start = previous ? previous->pageContinuationInfo().firstDocumentPosition() : nullptr;
            const bool make = !previous || (previous->pageFilledByLastAction && anyDocumentLeftToLayout(info, start))
                || !laidOut(*previous);
            if (!make)
                return nullptr;
            info.makeEmptyPageInfo();
        }
        CoreTextPageInfo& page = *info.pageInfos()[next];
        if (page.isSetup || page.markedForDeletion || (next < index && page.layoutReleased()))
            continue;
        DocumentPosition* following = layoutPage(page, info);
        if (!page.footnotes().empty() && page.footnoteHeight == 0)
            following = PerformLayoutIterationForCorrectFootnotePlacement(page, info, following);
        if (!anyDocumentLeftToLayout(info, following)) {
            // Pages past the end of the text from an earlier layout.
            while (info.pageCount() > next + 1) {
                Ref<CoreTextPageInfo> dropped = info.mutablePageInfos().back();
                dropped->markedForDeletion = true;
                info.mutablePageInfos().pop_back();
                info.orphanPage(std::move(dropped));
            }
            LayoutEndNotesFromPage(page, info, 0);
            if (next < index)
                return nullptr;
        }
    }
    return index < info.pageCount() ? info.pageInfos()[index].get() : nullptr;
}

CoreTextPageInfo* DocumentLayoutHelper::previousPageInfo(const CoreTextPageInfo& page, DocumentInfo& info)
{
    if (page.pageIndex <= 0 || page.pageIndex > info.pageCount())
        return nullptr;
    return info.pageInfos()[page.pageIndex - 1].get();
}

SectionInfo* DocumentLayoutHelper::addNextSectionInfoForPage(
    CoreTextPageInfo& page, DocumentInfo& info, ColumnContinuationObject& start)
{
    start.reset();
    BaseChildObject1* story = info.mainStory();
    if (!story)
        return nullptr;
    CoreTextPageInfo* previous = previousPageInfo(page, info);
    if (page.pageContinuationInfo().isEmpty()) {
        if (previous) {
            page.setPageNumber(previous->pageNumber() + 1);
            start.Copy(previous->pageContinuationInfo());
        } else {
            page.setPageNumber(1);
            start.setPosition(PositionAt(*story, 0).get());
        }
    } else {
        start.Copy(page.pageContinuationInfo());
    }
    DocumentPosition* first = start.firstDocumentPosition();
    if (!first)
        return nullptr;
    auto* section = dynamic_cast<Section1*>(ContainerAt(*story, OffsetOf(*first)));
    if (!section)
        return nullptr;
    if (section->GetGlyphOffset() >= OffsetOf(*first) && section->GetPageNumberRestart())
        page.setPageNumber(section->GetPageNumber());
    Ref<SectionInfo> record = info.sectionInfoFromSection(*section);
    if (page.sectionInfos().empty())
        page.countedSection = section;
    page.addSectionInfo(record);
    return record.get();
}

ColumnInfo* DocumentLayoutHelper::addNextColumnForSection(
    SectionInfo& section, CoreTextPageInfo& page, DocumentInfo& info, double& nextY)
{
    const uint32_t allowed
        = info.wrapToScreenWidth ? 1 : std::clamp<uint32_t>(section.section().GetColumnCount(), 1, kMaxColumnCount);
    const uint32_t have = page.countOfColumnsForSectionInfo(section);
    if (have >= allowed)
        return nullptr;
    return AddColumnInfo(have, section, page, info, nextY, have);
}

ColumnInfo* DocumentLayoutHelper::AddColumnInfo(uint32_t index, SectionInfo& section, CoreTextPageInfo& page,
    DocumentInfo& info, double& nextY, uint32_t lastColumnIndex)
{
    const uint32_t n
        = info.wrapToScreenWidth ? 1 : std::clamp<uint32_t>(section.section().GetColumnCount(), 1, kMaxColumnCount);
    if (index >= n)
        return nullptr;
    const double spacing
        = std::isfinite(section.section().GetColumnSpacing()) ? section.section().GetColumnSpacing() * 72 : 0;
    double body = page.printableWidth() * 72;
    double x = section.leftMargin() * 72;
    // A character grid holds whole characters: the body keeps as many as
    // fit, centred between its margins.
    if (const double pitch = info.wrapToScreenWidth ? 0 : CharacterGridPitch(section.section());
        pitch > 0 && body >= pitch) {
        const double whole = std::floor(body / pitch + 1e-6) * pitch;
        x += (body - whole) / 2;
        body = whole;
    }
    double width = ColumnWidth(body, n, spacing);
    double gap = n > 1 ? std::max(0.0, (body - n * width) / (n - 1)) : 0;
    if (info.wrapToScreenWidth) {
        width
            = std::max(kMinimumColumnWidth, (info.screenWidthInLogicalUnits - 2 * info.xMarginWhenScreenWrapping) * 72);
        x = info.xMarginWhenScreenWrapping * 72;
        gap = 0;
    }
    const double top = std::max(nextY, page.bodyTop);
    nextY = top;
    double height
        = std::max(0.0, page.bodyBottom - top - (page.footnoteHeight > 0 ? (page.footnoteHeight + 0.1) * 72 : 0));
    if (lastColumnIndex + 1 == n && info.unconstrainLastColumnHeight)
        height = kUnconstrainedColumnHeight * 72;
    else if (lastColumnIndex + 1 < n && !info.wrapToScreenWidth)
        height += page.footnoteHeight > 0 ? (page.footnoteHeight + 0.1) * 72 : 0;
    x += index * (width + gap);
    ColumnInfo* column = page.makeColumn();
    column->rect = { x, top, width, height };
    column->m_bRectSetup = false;
    column->sectionInfo = &section;
    return column;
}

int32_t DocumentLayoutHelper::layoutColumn(ColumnInfo& column, uint32_t tableLevel, ColumnContinuationObject& start,
    const DocumentPosition* end, DocumentInfo& info, CoreTextPageInfo& page, ColumnContinuationObject* out,
    double* usedHeight)
{
    column.EmptyParagraphFrames();
    DocumentPosition* first = start.firstDocumentPosition();
    if (!first) {
        if (usedHeight)
            *usedHeight = 0;
        return ColumnLayoutDocumentEnd;
    }
    Ref<DocumentPosition> current = first->Clone();
    column.setStart(current.get());
    column.setEnd(nullptr);
    BaseChildObject1& story = StoryOf(*current);
    uint32_t offset = OffsetOf(*current);
    BaseChildObject1* container = ContainerAt(story, offset);
    const double top = column.rect.y;
    BlockState state { info, page, column, column.rect, tableLevel };
    // The record may be rewritten while the column is laid out.
    RefPtr<TableContinuationObject> resume;
    if (start.tablePosition())
        resume = start.tablePosition()->Clone();
    state.resume = resume.get();
    int32_t result = ColumnLayoutDocumentEnd;
    if (container) {
        uint32_t limit = container->GetGlyphOffset() + container->GetGlyphLength();
        if (end)
            limit = std::min(limit, OffsetOf(*end));
        result = LayoutBlocks(state, *container, offset, limit, out);
    }
    Ref<DocumentPosition> reached = PositionAt(story, offset);
    if (!column.end())
        column.setEnd(reached.get());
    if (result == ColumnLayoutColumnBreak || result == ColumnLayoutPageBreak) {
        if (out)
            out->setPosition(reached.get());
    }
    if (!start.tablePosition() || (out && !out->tablePosition()))
        start.setTablePosition(nullptr);
    start.setPosition(reached.get());
    if (out && out->tablePosition())
        start.Copy(*out);
    column.UpdateRectFromParagraphFrames();
    if (column.columnFrames().empty())
        column.rect.height = 0;
    if (usedHeight)
        *usedHeight = state.remaining.y - top;
    return result;
}

uint32_t DocumentLayoutHelper::offsetOfNextParagraphEnd(const DocumentPosition& position)
{
    Paragraph1* paragraph = position.GetParagraph();
    if (!paragraph)
        return kNoParagraphEnd;
    const uint64_t value = uint64_t(paragraph->GetGlyphOffset()) + paragraph->GetGlyphLength();
    // An empty first paragraph ends at glyph 1, not at the no-limit value.
    return static_cast<uint32_t>(std::min<uint64_t>(value, kNoParagraphEnd - 1));
}

// The page's header or footer record, made on first asking: its slot's rect
// and the section's header or footer the page shows there.
static HeaderFooterInfo* HeaderOrFooterForPage(CoreTextPageInfo& page, DocumentInfo& info, bool header)
{
    if (HeaderFooterInfo* made = header ? page.headerInfo() : page.footerInfo())
        return made;
    Ref<HeaderFooterInfo> record = page.makeHeaderFooterInfo();
    if (header)
        page.setHeaderInfo(record);
    else
        page.setFooterInfo(record);
    const GraphicsRect area = header ? page.headerRect() : page.footerRect();
    record->rect = { area.x * 72, area.y * 72, area.width * 72, area.height * 72 };
    SectionInfo* main = page.mainSectionInfo();
    if (!main)
        return record.get();
    CoreTextPageInfo* previous = DocumentLayoutHelper::previousPageInfo(page, info);
    DocumentPosition* previousEnd = previous ? previous->pageContinuationInfo().firstDocumentPosition() : nullptr;
    const bool firstOfSection = !previousEnd || main->section().GetGlyphOffset() >= OffsetOf(*previousEnd);
    const uint32_t pageInSection = firstOfSection ? 0 : 2147483647;
    record->headerOrFooter = header ? main->headerForPage(page.pageIndex, pageInSection, &record->slot)
                                    : main->footerForPage(page.pageIndex, pageInSection, &record->slot);
    return record.get();
}

HeaderFooterInfo* DocumentLayoutHelper::headerForPage(CoreTextPageInfo& page, DocumentInfo& info)
{
    return HeaderOrFooterForPage(page, info, true);
}

HeaderFooterInfo* DocumentLayoutHelper::footerForPage(CoreTextPageInfo& page, DocumentInfo& info)
{
    return HeaderOrFooterForPage(page, info, false);
}

void DocumentLayoutHelper::layoutHeadersAndFooters(CoreTextPageInfo& page, DocumentInfo& info, double& nextY)
{
    auto layOut = [&](HeaderFooterInfo& record, double height) {
        HeaderFooter1& story = *record.headerOrFooter;
        record.rect.height = height;
        Ref<ColumnContinuationObject> start = ColumnContinuationObject::initWithDocumentPosition(*PositionAt(story, 0));
        Ref<DocumentPosition> end = PositionAt(story, story.GetGlyphLength());
        double used = 0;
        layoutColumn(record, 0, *start, end.get(), info, page, nullptr, &used);
        return used;
    };
    const double paperHeight = page.paperHeight() * 72;
    page.bodyTop = page.topMargin() * 72;
    page.bodyBottom = paperHeight - page.bottomMargin() * 72;
    HeaderFooterInfo* header = headerForPage(page, info);
    if (header && header->headerOrFooter) {
        // The last paragraph's space after stays under the header's text,
        // as under a footer's: a header that pushes the body down keeps it.
        const double used = layOut(*header, paperHeight) + std::clamp(header->spaceAfterLastParagraph, 0.0, 1584.0);
        header->rect.height = used;
        nextY = std::max(page.topMargin() * 72, header->rect.y + used);
        page.bodyTop = nextY;
    }
    HeaderFooterInfo* footer = footerForPage(page, info);
    if (footer && footer->headerOrFooter) {
        const GraphicsRect area = page.footerRect();
        const double bottom = (area.y + area.height) * 72;
        // The last paragraph's space after stays under the footer's text:
        // the footer ends that far above its bottom.
        const double measured = layOut(*footer, paperHeight);
        const double used = measured + std::clamp(footer->spaceAfterLastParagraph, 0.0, 1584.0);
        // Measured, then laid again so that it ends at the footer's bottom
        // and grows upwards.
        footer->rect.y = bottom - used;
        layOut(*footer, paperHeight);
        footer->rect.height = used;
        page.bodyBottom = std::min(page.bodyBottom, footer->rect.y);
    }
    // A body squeezed to nothing still gets a line's room to take text.
    if (page.bodyBottom < page.bodyTop)
        page.bodyBottom = page.bodyTop;
    // On a line grid the body holds whole lines of the grid, centred in the
    // room the margins, header and footer leave.
    const SectionInfo* main = page.mainSectionInfo();
    const SectionGridInfo* grid = main ? main->section().GetGridInfo() : nullptr;
    if (grid && grid->GetGridType() >= 1 && grid->GetGridType() <= 3 && grid->GetLinePitch() >= 1) {
        const double room = page.bodyBottom - page.bodyTop;
        const double lines = std::floor(room / grid->GetLinePitch() + 1e-6);
        if (lines >= 1 && std::isfinite(room)) {
            const double border = (room - lines * grid->GetLinePitch()) / 2;
            page.bodyTop += border;
            page.bodyBottom -= border;
        }
    }
}

double DocumentLayoutHelper::RedistributeLinesAcrossColumns(SectionInfo& section, CoreTextPageInfo& page,
    DocumentInfo& info, const ColumnContinuationObject& sectionStart, double)
{
    std::vector<ColumnInfo*> columns;
    for (const Ref<ColumnInfo>& column : page.columnInfos())
        if (column->sectionInfo == &section)
            columns.push_back(column.get());
    if (columns.empty() || !columns.front()->start())
        return 0;
    uint32_t endOffset = 0;
    for (ColumnInfo* column : columns)
        if (column->end())
            endOffset = OffsetOf(*column->end());
    const double top = columns.front()->rect.y;
    const double startHeight = columns.front()->rect.height * 1.05;
    if (startHeight <= 0)
        return 0;
    Ref<DocumentPosition> firstStart = columns.front()->start()->Clone();
    BaseChildObject1& story = StoryOf(*firstStart);
    auto probeAt = [&](double height, bool final) {
        Ref<ColumnContinuationObject> next = ColumnContinuationObject::object();
        next->Copy(sectionStart);
        Ref<ColumnContinuationObject> start = ColumnContinuationObject::object();
        Ref<DocumentPosition> end = PositionAt(story, endOffset);
        for (ColumnInfo* column : columns) {
            start->Copy(*next);
            column->EmptyParagraphFrames();
            column->rect = { column->rect.x, top, column->rect.width, height };
            DocumentPosition* from = start->firstDocumentPosition();
            if (from && OffsetOf(*from) < endOffset) {
                layoutColumn(*column, 0, *start, final ? end.get() : nullptr, info, page, next.get(), nullptr);
                column->rect = { column->rect.x, top, column->rect.width, height };
            } else {
                Ref<DocumentPosition> at = from ? from->Clone() : PositionAt(story, endOffset);
                column->setStart(at.get());
                column->setEnd(at.get());
            }
        }
        // An empty column takes its first line whatever its height: a
        // probe below that line fits nothing, else the next section is laid
        // over the line.
        for (ColumnInfo* column : columns) {
            const auto* first = column->columnFrames().empty()
                ? nullptr
                : dynamic_cast<const ParagraphFrame*>(column->columnFrames().front().get());
            if (first && lineHeightInFrame(*first, 0) > height)
                return false;
        }
        ColumnInfo* last = columns.back();
        return !last->end() || OffsetOf(*last->end()) >= endOffset;
    };
    double best = startHeight, previous = startHeight, probe = startHeight / 2;
    for (int i = 0; i < 10; ++i) {
        const bool fitted = probeAt(probe * 1.001, false);
        const double step = std::fabs(previous - probe) / 2;
        previous = probe;
        if (fitted) {
            best = probe;
            probe -= step;
        } else {
            probe += step;
        }
    }
    // The columns are laid at the probe's height with its margin: the next
    // section starts below that, never over their last lines.
    probeAt(best * 1.001, true);
    return best * 1.001;
}

// How many times a page is laid out at most for its text to flow around
// the boxes its wrapping floating items take: again while the items stand
// elsewhere than where the last layout left room for them (an item's room
// moves its paragraph, which moves the items anchored below it).
constexpr int kWrapMovePasses = 8;

static bool SameRoomPlace(const GraphicsRect& a, const GraphicsRect& b)
{
    return std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) < 0.01;
}

DocumentPosition* DocumentLayoutHelper::layoutPage(CoreTextPageInfo& page, DocumentInfo& info)
{
    ++info.pagesLaidOut;
    // An item's box depends on where its anchoring paragraph was laid: the
    // page is laid out without rooms, then again with the boxes its
    // wrapping items took, until they stand where the text left room for
    // them. Past the last pass an item keeps the box its text flowed
    // around, although the flowing may have moved what places it.
    page.wrapRooms.clear();
    // Where each room's anchoring paragraph stood when the room was taken.
    std::vector<std::optional<double>> anchorTops;
    for (int pass = 1;; ++pass) {
        DocumentPosition* next = layoutPagePass(page, info);
        // The rooms of the items this pass placed on the page: an item whose
        // anchoring paragraph left the page keeps no room; one whose
        // paragraph was moved (by the rooms above it) takes its new place;
        // one whose paragraph stayed keeps the room it had, although its own
        // room moved what places it (its paragraph's height or line).
        std::vector<CoreTextPageInfo::WrapRoom> rooms;
        std::vector<std::optional<double>> tops;
        bool changed = false;
        std::unordered_map<const FloatingItem*, size_t> taken;
        for (size_t i = 0; i < page.wrapRooms.size(); ++i)
            taken.emplace(page.wrapRooms[i].item, i);
        std::unordered_map<const FloatingItem*, const FloatingItemInfo*> records;
        for (const Ref<FloatingItemInfo>& record : page.floatingObjects())
            records.emplace(record->floatingItem(), record.get());
        for (const CoreTextPageInfo::WrapRoom& room : page.wrapRoomsOfFloatingObjects()) {
            const auto record = records.find(room.item);
            const std::optional<double> top
                = record != records.end() ? record->second->AnchoringFrameTop(page) : std::nullopt;
            const auto kept = taken.find(room.item);
            const size_t was = kept != taken.end() ? kept->second : page.wrapRooms.size();
            if (was == page.wrapRooms.size()) {
                changed = true;
                rooms.push_back(room);
                tops.push_back(top);
            } else if (!SameRoomPlace(page.wrapRooms[was].rect, room.rect) && top && anchorTops[was]
                && std::fabs(*top - *anchorTops[was]) >= 0.01) {
                changed = true;
                rooms.push_back(room);
                tops.push_back(top);
            } else {
                rooms.push_back(page.wrapRooms[was]);
                tops.push_back(anchorTops[was]);
            }
        }
        changed = changed || rooms.size() != page.wrapRooms.size();
        if (changed && pass < kWrapMovePasses) {
            page.wrapRooms = std::move(rooms);
            anchorTops = std::move(tops);
            continue;
        }
        for (const Ref<FloatingItemInfo>& record : page.floatingObjects()) {
            const auto kept = taken.find(record->floatingItem());
            if (kept == taken.end())
                continue;
            const GraphicsRect& rect = page.wrapRooms[kept->second].rect;
            const GraphicsRect now = record->GetRect(page, false);
            if (now.x != rect.x || now.y != rect.y)
                record->wrappedRect = rect;
        }
        return next;
    }
}

DocumentPosition* DocumentLayoutHelper::layoutPagePass(CoreTextPageInfo& page, DocumentInfo& info)
{
    // The footnote pass decides the reserved height; a layout keeps it.
    const double footnoteHeight = page.footnoteHeight;
    page.setNeedsLayout(false);
    page.footnoteHeight = footnoteHeight;
    page.pageFilledByLastAction = false;
    page.lastPage = false;
    page.invalidatePageContinuationInfo();
    double nextY = 0;
    bool firstPass = true;
    Ref<ColumnContinuationObject> start = ColumnContinuationObject::object();
    BaseChildObject1* story = info.mainStory();
    // Each pass lays out one section; a document has finitely many.
    for (uint32_t guard = 0; story && guard <= story->GetObjectCount() + 1; ++guard) {
        SectionInfo* section = addNextSectionInfoForPage(page, info, *start);
        if (!section)
            break;
        if (firstPass) {
            firstPass = false;
            page.bodyTop = page.topMargin() * 72;
            page.bodyBottom = page.paperHeight() * 72 - page.bottomMargin() * 72;
            if (!info.wrapToScreenWidth) {
                page.resetHeaderFooterRects();
                layoutHeadersAndFooters(page, info, nextY);
            }
            page.invalidatePageContinuationInfo();
            page.startOffset = start->firstDocumentPosition() ? OffsetOf(*start->firstDocumentPosition()) : 0;
        }
        bool allColumnsUsed = false;
        bool columnBreakSeen = false;
        int32_t result = ColumnLayoutFull;
        while (true) {
            ColumnInfo* column = addNextColumnForSection(*section, page, info, nextY);
            if (!column) {
                allColumnsUsed = true;
                break;
            }
            result = layoutColumn(*column, 0, *start, nullptr, info, page, &page.pageContinuationInfo(), nullptr);
            if (column->end() && column->start() && OffsetOf(*column->end()) == OffsetOf(*column->start())
                && column->columnFrames().empty()) {
                page.RemoveColumn(*column);
                break;
            }
            if (result == ColumnLayoutContainerEnd || result == ColumnLayoutDocumentEnd
                || result == ColumnLayoutPageBreak)
                break;
            if (result == ColumnLayoutColumnBreak) {
                columnBreakSeen = true;
                start->Copy(page.pageContinuationInfo());
                continue;
            }
            start->Copy(page.pageContinuationInfo());
        }
        DocumentPosition* continues = page.pageContinuationInfo().firstDocumentPosition();
        Section1* nextSection = continues && anyDocumentLeftToLayout(info, continues)
            ? dynamic_cast<Section1*>(ContainerAt(*story, OffsetOf(*continues)))
            : nullptr;
        const int32_t breakType = nextSection ? nextSection->GetBreakType() : Section1::kContinuous;
        // A next-column break ends the page too: with columns left the new
        // section's first column would be laid over the finished section's
        // text, since nothing moves the next y below it.
        const bool breakEndsPage = breakType != Section1::kContinuous;
        (void)allColumnsUsed;
        if (result == ColumnLayoutPageBreak) {
            page.pageFilledByLastAction = true;
            break;
        }
        if (breakType == Section1::kContinuous || breakType < 0 || breakType > Section1::kOddPage) {
            if (!nextSection || nextSection == &section->section()) {
                page.pageFilledByLastAction = true;
                page.lastPage = result == ColumnLayoutDocumentEnd;
                break;
            }
            if (section->section().GetColumnCount() > 1 && !columnBreakSeen && !info.wrapToScreenWidth
                && result != ColumnLayoutFull) {
                Ref<ColumnContinuationObject> sectionStart = ColumnContinuationObject::object();
                if (ColumnInfo* firstColumn = page.columnInfoAtIndex(0, *section))
                    if (firstColumn->start())
                        sectionStart->setPosition(firstColumn->start());
                double y = nextY;
                while (addNextColumnForSection(*section, page, info, y))
                    y = nextY;
                const double height = RedistributeLinesAcrossColumns(*section, page, info, *sectionStart, nextY);
                if (height == 0) {
                    page.pageFilledByLastAction = true;
                    break;
                }
                nextY += height;
                page.pageContinuationInfo().setPosition(continues);
                continue;
            }
            if (result == ColumnLayoutContainerEnd || result == ColumnLayoutDocumentEnd) {
                nextY += page.maxColumnHeightForSectionInfo(*section);
                continue;
            }
            page.pageFilledByLastAction = true;
            break;
        }
        if (breakEndsPage)
            page.pageFilledByLastAction = true;
        page.lastPage = result == ColumnLayoutDocumentEnd;
        if (breakEndsPage)
            break;
    }
    page.isSetup = true;
    addItemRecordsForPage(page, info);
    // Footnotes met by text that went on to the next page are its.
    if (DocumentPosition* next = page.pageContinuationInfo().firstDocumentPosition();
        next && anyDocumentLeftToLayout(info, next))
        page.removeFootnotesFrom(OffsetOf(*next));
    possibleCleanUpEndNotes(page);
    return page.pageContinuationInfo().firstDocumentPosition();
}

GraphicsRect DocumentLayoutHelper::footnoteRectForPage(const CoreTextPageInfo& page)
{
    const double height = std::max(0.0, page.footnoteHeight * 72);
    GraphicsRect column { page.leftMargin() * 72, 0, page.printableWidth() * 72, 0 };
    if (!page.columnInfos().empty())
        column = page.columnInfos().back()->rect;
    return { column.x, page.bodyBottom - height, column.width, height };
}

double DocumentLayoutHelper::lastSectionColumnWidthForPage(const CoreTextPageInfo& page)
{
    SectionInfo* last = page.lastSectionInfo();
    const uint32_t n = last ? last->section().GetColumnCount() : 1;
    const double spacing
        = last && std::isfinite(last->section().GetColumnSpacing()) ? last->section().GetColumnSpacing() * 72 : 0;
    return ColumnWidth(page.printableWidth() * 72, n, spacing);
}

double DocumentLayoutHelper::frameHeightForFootnoteInfo(
    FootnoteInfo& note, DocumentInfo& info, const GraphicsRect& rect, CoreTextPageInfo& page)
{
    if (!note.text)
        note.text = info.attributedStringFromFootnote(*note.footnote, &page);
    Ref<Framesetter> setter = Framesetter::Create(*note.text);
    return setter->suggestFrameSize({ 0, 0 }, { std::max(1.0, rect.width), 0 }).height;
}

void DocumentLayoutHelper::frameForFootnoteInfo(
    FootnoteInfo& note, DocumentInfo& info, const GraphicsRect& rect, CoreTextPageInfo& page)
{
    if (!note.text)
        note.text = info.attributedStringFromFootnote(*note.footnote, &page);
    Ref<Framesetter> setter = Framesetter::Create(*note.text);
    // A note taller than its room still shows its first line.
    const double height = std::clamp(rect.height, 0.0, 1e5);
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRect({ 0, 0, std::max(1.0, rect.width), height });
    Ref<TextFrame> frame = setter->createFrame({ 0, 0 }, *path, true);
    Ref<ParagraphFrame> placed = ParagraphFrame::initWithCTFrame(frame, *PositionAt(*note.footnote, 0));
    placed->SetRect(rect);
    placed->pathTop = rect.y;
    placed->pathHeight = height;
    for (size_t i = 0; i < frame->lines().size() && i < frame->lineOrigins().size(); ++i) {
        const TextLine& line = *frame->lines()[i];
        const TypographicBounds bounds = line.typographicBounds();
        placed->lines.push_back(
            { line.stringRange().location, line.stringRange().length, rect.x + frame->lineOrigins()[i].x,
                rect.y + height - frame->lineOrigins()[i].y, bounds.width, bounds.ascent, bounds.descent });
    }
    note.frame = placed;
    note.drawRect = rect;
}

DocumentPosition* DocumentLayoutHelper::PerformLayoutIterationForCorrectFootnotePlacement(
    CoreTextPageInfo& page, DocumentInfo& info, DocumentPosition* nextStart)
{
    const double needed = page.CalculateFootnotesHeight();
    if (page.remainingHeightOnPage() >= needed) {
        page.footnoteHeight = needed;
        page.makeFootnoteFrames();
        return nextStart;
    }
    // The rooms tried are those of the first k notes in reference order:
    // a fixed step would leave up to a step of the page empty above them.
    // The largest stays within what the page can spare.
    const std::vector<double> rooms = page.footnoteRoomsInReferenceOrder();
    const double most = 0.25 + 0.9 * page.printableHeight();
    const auto reserve = [&](size_t k) { return std::min(k ? rooms[k - 1] : 0.0, most); };
    DocumentPosition* next = nextStart;
    double laidWith = -1;
    // Whether the room taken holds every note the text that fitted refers to.
    const auto layWith = [&](double room) {
        page.setNeedsLayout(false);
        page.footnoteHeight = room;
        next = layoutPage(page, info);
        laidWith = room;
        return page.CalculateFootnotesHeight() <= room + 1e-9;
    };
    // Room for all the notes met holds them: less room only moves text
    // out. The fewest notes whose room holds what then fits gives the page
    // the most text; usually the last reference moves on, or none does.
    size_t fits = rooms.size();
    size_t fails = 0;
    if (fits > 1 && layWith(reserve(fits - 1))) {
        fits -= 1;
        while (fits - fails > 1) {
            const size_t middle = fails + (fits - fails) / 2;
            if (layWith(reserve(middle)))
                fits = middle;
            else
                fails = middle;
        }
    }
    double high = reserve(fits);
    if (laidWith != high)
        layWith(high);
    // A long note whose reference moved on leaves its room empty: the room
    // between the notes that stayed and it gives back the lines that fit
    // above them, halved a few times.
    double low = page.CalculateFootnotesHeight();
    if (low < high) {
        for (int i = 0; i < 6 && high - low > 1.0 / 72; ++i) {
            const double middle = (low + high) / 2;
            if (layWith(middle))
                high = middle;
            else
                low = middle;
        }
        if (laidWith != high)
            layWith(high);
    }
    page.makeFootnoteFrames();
    return next;
}

int32_t DocumentLayoutHelper::LayoutEndNotesFromPage(CoreTextPageInfo& first, DocumentInfo& info, int32_t firstEndnote)
{
    DocumentContent* content = info.GetDocument().GetDocumentContent();
    if (!content)
        return 0;
    CoreTextPageInfo* page = &first;
    const double top = page->bodyTop;
    double available = page->availableHeightForMainTextLayout() * 72;
    GraphicsRect rect { page->leftMargin() * 72, page->nextAvailableY() + 20, page->printableWidth() * 72, available };
    double y = rect.y;
    int32_t index = -1;
    int32_t placed = 0;
    for (const Ref<FootEndNote>& note : content->GetFootEndNotes()) {
        if (!note->IsEndnote())
            continue;
        if (++index < firstEndnote)
            continue;
        FootnoteInfo* record = &page->findOrCreateEndnoteInfo(*note);
        const double height = frameHeightForFootnoteInfo(*record, info, rect, *page);
        // An endnote taller than an empty page still takes that page.
        if (y + height > available + top && y > top + 0.01) {
            Ref<FootnoteInfo> moved = *record;
            page->removeEndnoteInfo(*record);
            CoreTextPageInfo& fresh = info.makeEmptyPageInfo();
            fresh.pageIndex = page->pageIndex + 1;
            fresh.setPageNumber(page->pageNumber() + 1);
            if (SectionInfo* main = page->mainSectionInfo())
                fresh.addSectionInfo(SectionInfo::initWithSection(main->section()));
            fresh.bodyTop = fresh.topMargin() * 72;
            fresh.bodyBottom = fresh.paperHeight() * 72 - fresh.bottomMargin() * 72;
            fresh.isSetup = true;
            fresh.endNotesPageOnly = true;
            fresh.addEndnoteInfo(moved);
            page = &fresh;
            record = moved.get();
            available = page->availableHeightForMainTextLayout() * 72;
            y = page->bodyTop;
            rect = { page->leftMargin() * 72, y, page->printableWidth() * 72, available };
        }
        rect.y = y;
        frameForFootnoteInfo(*record, info, { rect.x, y, rect.width, height }, *page);
        rect.height -= height;
        y += height;
        ++placed;
    }
    return placed;
}

void DocumentLayoutHelper::possibleCleanUpEndNotes(CoreTextPageInfo& page)
{
    if (!page.columnInfos().empty())
        page.endNotesPageOnly = false;
    if (page.pageFilledByLastAction)
        page.removeEndNotes();
}

double CoreTextPageInfo::CalculateFootnotesHeight()
{
    const std::vector<double> rooms = footnoteRoomsInReferenceOrder();
    return rooms.empty() ? 0 : rooms.back();
}

std::vector<double> CoreTextPageInfo::footnoteRoomsInReferenceOrder()
{
    const GraphicsRect room { 0, 0, DocumentLayoutHelper::lastSectionColumnWidthForPage(*this),
        printableHeight() * 72 };
    std::vector<double> rooms;
    double total = 0;
    for (const Ref<FootnoteInfo>& note : m_footnotes) {
        if (!note->footnote || note->footnote->IsEndnote())
            continue;
        // Each note gets 5 % more room than its lines measure.
        total += DocumentLayoutHelper::frameHeightForFootnoteInfo(*note, documentInfo(), room, *this) * 1.05;
        rooms.push_back(total / 72);
    }
    return rooms;
}

void CoreTextPageInfo::makeFootnoteFrames()
{
    const GraphicsRect area = DocumentLayoutHelper::footnoteRectForPage(*this);
    // The notes sit at the area's foot: the first starts as far above its
    // bottom edge as the notes' room measures.
    double y = area.y + area.height - CalculateFootnotesHeight() * 72;
    for (const Ref<FootnoteInfo>& note : m_footnotes) {
        if (!note->footnote || note->footnote->IsEndnote())
            continue;
        const double height = DocumentLayoutHelper::frameHeightForFootnoteInfo(*note, documentInfo(), area, *this);
        DocumentLayoutHelper::frameForFootnoteInfo(
            *note, documentInfo(), { area.x, y, area.width, area.height }, *this);
        y += height;
    }
}

bool DocumentLayoutHelper::relayoutColumnAtDocumentPosition(
    const DocumentPosition& position, CoreTextPageInfo& page, int32_t delta, DocumentInfo& info)
{
    const uint32_t at = OffsetOf(position);
    ColumnInfo* column = nullptr;
    ParagraphFrame* frame = nullptr;
    for (const Ref<ColumnInfo>& each : page.columnInfos())
        for (const Ref<ColumnFrame>& candidate : each->columnFrames()) {
            if (frame || candidate->kind() != ColumnFrame::Kind::Paragraph || !candidate->startPosition()
                || !candidate->endPosition())
                continue;
            const uint32_t from = OffsetOf(*candidate->startPosition());
            const uint32_t to = OffsetOf(*candidate->endPosition());
            if (at >= from && at < to) {
                frame = static_cast<ParagraphFrame*>(candidate.get());
                column = each.get();
            }
        }
    if (!frame)
        return true;
    Ref<DocumentPosition> start = frame->startPosition()->Clone();
    const int64_t movedEnd = int64_t(OffsetOf(*frame->endPosition())) + delta;
    if (movedEnd <= int64_t(OffsetOf(*start)))
        return true;
    Paragraph1* paragraph = start->GetParagraph();
    if (!paragraph)
        return true;
    const double oldHeight = frame->rect.height;
    const std::vector<ParagraphFrame::LinePlacement> oldLines = frame->lines;
    const GraphicsRect rect { frame->rect.x, frame->pathTop, frame->rect.width, frame->drawRect.height };
    frame->Reuse();
    uint32_t from = OffsetOf(*start);
    if (!ParagraphLayoutHelper::UpdateParagraphFrame(*frame, rect, *paragraph, from, static_cast<uint32_t>(movedEnd),
            info, page, frame->isLastColumnFrameInSection()))
        return true;
    // Absorbed only when the lines stand where they stood: later frames
    // then keep their places and only their offsets move.
    if (from != movedEnd || frame->rect.height != oldHeight || frame->lines.size() != oldLines.size())
        return true;
    for (size_t i = 0; i < oldLines.size(); ++i)
        if (frame->lines[i].baseline != oldLines[i].baseline || frame->lines[i].ascent != oldLines[i].ascent
            || frame->lines[i].descent != oldLines[i].descent)
            return true;
    if (column)
        column->UpdateDocumentOffsetsFromParagraphFrames();
    return false;
}

} // namespace kelmo

// The table property edits of the record model: a row's height, a cell's
// width and shading, and the table's direction, written on the paragraph
// run of each row's end mark, where a DOC keeps a row's definition. The
// rows are found by walking the marks from the table's start; a row the
// walk does not find before the main text ends is refused, nothing changed.

#include "Engine/DOC/DOCDocument.h"

#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/ModifierOperands.h"
#include "Engine/Document/Styles/DocumentShading.h"

#include <algorithm>

namespace kelmo {

namespace tables {

constexpr uint16_t sprmPFInTable = 0x2416;
constexpr uint16_t sprmPFTtp = 0x2417;
constexpr uint16_t sprmPFInnerTableCell = 0x244B;
constexpr uint16_t sprmPFInnerTtp = 0x244C;
constexpr uint16_t sprmPItap = 0x6649;
constexpr uint16_t sprmTDyaRowHeight = 0x9407;
constexpr uint16_t sprmTFBiDi80 = 0x560B;
constexpr uint16_t sprmTDefTable = 0xD608;
constexpr uint16_t sprmTDefTableShdRaw = 0xD670;
constexpr uint16_t sprmTDefTableShd80 = 0xD609;
constexpr uint16_t sprmTDefTableShd = 0xD612;
constexpr uint16_t sprmTDefTableShd2nd = 0xD616;
constexpr uint16_t sprmTDefTableShd3rd = 0xD60C;

// A row holds at most this many cells.
constexpr uint32_t kMaxCells = 63;
// The most rows a new table takes at once.
constexpr uint32_t kMaxNewRows = 32767;

// Modifiers of a range of cells, the range's first cell and its end in
// their first two operand bytes; sprmTVertMerge names one cell.
constexpr uint16_t kCellRanges[] = { 0x5624, 0x5625, 0x7627, 0x7629, 0xD620, 0xD62A, 0xD62C, 0xD62D, 0xD62F, 0xD630,
    0xD631, 0xD632, 0xD635, 0xD639, 0xD63B, 0xD662, 0xF636 };
constexpr uint16_t sprmTVertMerge = 0xD62B;
// Per-cell lists or edits of their own this code cannot move with a cell.
constexpr uint16_t kCellLists[] = { 0x5622, 0x7621, 0x7623, 0xD606, 0xD671, 0xD672 };

// Marks and runs set one by one after the text changed: rows a walk
// kept meanwhile go when the edit ends.
struct DropWalksOnExit {
    DOCDocument& document;
    ~DropWalksOnExit() { document.DropTableWalks(); }
};

int16_t Clamp16(int32_t value)
{
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

} // namespace tables

uint16_t DocHelper1::DocShadingPatternTypeToIpat(int32_t type)
{
    // By model shading type, 0 to 37.
    static constexpr uint16_t kIpats[38] = { 0, 19, 17, 18, 14, 0xFFFF, 3, 37, 38, 4, 5, 6, 43, 44, 7, 46, 2, 8, 49, 9,
        51, 52, 10, 11, 12, 57, 58, 13, 60, 16, 1, 25, 23, 24, 20, 22, 21, 15 };
    return type >= 0 && type <= 37 ? kIpats[type] : 0;
}

int32_t DocHelper1::IpatToDocShadingPatternType(uint16_t ipat)
{
    for (int32_t type = 1; type <= 37; ++type)
        if (DocShadingPatternTypeToIpat(type) == ipat)
            return type;
    return 0;
}

bool DOCDocument::FindTableRowEnd(
    uint32_t start, uint32_t depth, uint32_t row, uint32_t& rowEnd, uint32_t& cells, std::vector<uint32_t>* cellMarks)
{
    if (cellMarks)
        return ScanTableRowEnd(start, depth, row, rowEnd, cells, cellMarks);
    TableWalk& walk = m_tableWalk;
    if (walk.start != start || walk.depth != depth || walk.generation != m_ulRecordsGeneration) {
        walk = TableWalk();
        walk.start = start;
        walk.depth = depth;
        walk.generation = m_ulRecordsGeneration;
    }
    // Each row from the end of the one before: the walk resets its count
    // at every row end, so this finds what a walk from the start finds.
    while (walk.rowEnds.size() <= row && !walk.ended) {
        uint32_t found = 0;
        uint32_t count = 0;
        const uint32_t from = walk.rowEnds.empty() ? start : walk.rowEnds.back() + 1;
        if (!ScanTableRowEnd(from, depth, 0, found, count, nullptr)) {
            walk.ended = true;
            break;
        }
        walk.rowEnds.push_back(found);
        walk.cellCounts.push_back(count);
    }
    if (row >= walk.rowEnds.size())
        return false;
    rowEnd = walk.rowEnds[row];
    cells = walk.cellCounts[row];
    return true;
}

bool DOCDocument::ScanTableRowEnd(
    uint32_t start, uint32_t depth, uint32_t row, uint32_t& rowEnd, uint32_t& cells, std::vector<uint32_t>* cellMarks)
{
    const uint32_t end = std::min(m_pFIB->ccpText, m_cpFullTextLength);
    const char16_t mark = depth <= 1 ? 7 : 13;
    const uint16_t flag = depth <= 1 ? tables::sprmPFTtp : tables::sprmPFInnerTtp;
    const uint32_t level = std::max<uint32_t>(depth, 1);
    uint32_t count = 0;
    for (uint32_t cp = start; cp < end; ++cp) {
        ++m_ulTableWalkSteps;
        if (GetCharacter(cp) != mark)
            continue;
        PX* run = GetPXAtOffset(*m_pPAPXFKPs_, cp, nullptr, nullptr);
        uint32_t itap = 1;
        DocHelper::GetPropertyDWORD(run, tables::sprmPItap, &itap);
        uint8_t value = 0;
        if (run && DocHelper::GetPropertyByte(run, flag, &value) && value && itap == level) {
            if (row == 0) {
                rowEnd = cp;
                cells = count;
                return true;
            }
            --row;
            count = 0;
            if (cellMarks)
                cellMarks->clear();
            continue;
        }
        value = 0;
        if (depth <= 1 || (DocHelper::GetPropertyByte(run, tables::sprmPFInnerTableCell, &value) && value)) {
            ++count;
            if (cellMarks)
                cellMarks->push_back(cp);
        }
    }
    return false;
}

bool DOCDocument::FindTableRows(
    uint32_t start, uint32_t depth, uint32_t first, uint32_t count, uint32_t& from, uint32_t& to)
{
    uint32_t rowEnd = 0;
    uint32_t cells = 0;
    if (count == 0 || first > UINT32_MAX - count)
        return false;
    from = start;
    if (first > 0) {
        if (!FindTableRowEnd(start, depth, first - 1, rowEnd, cells))
            return false;
        from = rowEnd + 1;
    }
    if (!FindTableRowEnd(from, depth, count - 1, rowEnd, cells))
        return false;
    to = rowEnd + 1;
    // Rows past the table's end would be found in a later table: every
    // paragraph between must be of the table.
    const uint32_t level = std::max<uint32_t>(depth, 1);
    for (uint32_t cp = from; cp < to; ++cp) {
        PX* run = GetPXAtOffset(*m_pPAPXFKPs_, cp, nullptr, nullptr);
        uint8_t inTable = 0;
        uint32_t itap = 1;
        DocHelper::GetPropertyDWORD(run, tables::sprmPItap, &itap);
        if (!run || !DocHelper::GetPropertyByte(run, tables::sprmPFInTable, &inTable) || !inTable || itap < level)
            return false;
    }
    return to > from && to <= m_pFIB->ccpText;
}

void DOCDocument::DeleteTableRows(uint32_t start, uint32_t depth, uint32_t first, uint32_t count, const char* what)
{
    uint32_t from = 0;
    uint32_t to = 0;
    if (!CanMirrorText() || !FindTableRows(start, depth, first, count, from, to)) {
        MarkUnmirrored(std::string(what) + " where the text's marks hold no such rows");
        return;
    }
    DropShapeAnchors(from, to - from);
    DeleteMainStoryText(from, to - from);
}

bool DOCDocument::InsertTableMarks(uint32_t at, uint32_t depth, uint32_t cells, uint32_t rows, const char* what)
{
    const tables::DropWalksOnExit dropped { *this };
    const uint32_t level = std::max<uint32_t>(depth, 1);
    const std::u16string marks(static_cast<size_t>(cells + 1) * rows, level <= 1 ? u'\x07' : u'\r');
    const uint32_t n = static_cast<uint32_t>(marks.size());
    ShiftShapeAnchors(at, n);
    if (!InsertMainDocumentText(marks, at, true)) {
        MarkUnmirrored(std::string(what) + " where the text cannot take it");
        return false;
    }
    DropMarkCharacterProperties(at, n);
    // Each mark a paragraph of its own: the cells' marks in the table at
    // its depth, each row's last its end with its definition.
    for (uint32_t k = 1; k < n; ++k)
        SplitParagraphFKPAndPXAtOffset(at + k);
    for (uint32_t k = 0; k < n; ++k) {
        PX* run = GetPXAtOffset(*m_pPAPXFKPs_, at + k, nullptr, nullptr);
        if (!run) {
            MarkUnmirrored(std::string(what) + " without paragraph properties");
            return false;
        }
        run->m_pSPRMs.clear();
        DocHelper::SetPropertyByte(*run, tables::sprmPFInTable, 1);
        DocHelper::SetPropertyDWORD(*run, tables::sprmPItap, level);
        if (level > 1)
            DocHelper::SetPropertyByte(*run, tables::sprmPFInnerTableCell, 1);
        std::string reason;
        if ((k + 1) % (cells + 1) == 0 && !DocHelper::SetupRowEndParagraphProperties1(*run, level, cells, &reason)) {
            MarkUnmirrored(std::string(what) + ": " + reason);
            return false;
        }
    }
    return true;
}

void DOCDocument::MirrorTableInsert(uint32_t cp, uint32_t depth, uint32_t columns, uint32_t rows)
{
    // The model puts a new table at a paragraph's start, ending the
    // paragraph before it first; elsewhere the marks would take in text.
    if (!CanMirrorText() || columns == 0 || columns > tables::kMaxCells || rows == 0 || rows > tables::kMaxNewRows
        || cp >= m_pFIB->ccpText || !IsStartOfParagraph(cp)) {
        MarkUnmirrored("a new table at a place or of a size the records cannot take");
        return;
    }
    // Rows right after a row end of that depth are rows of its table: the
    // marks hold no boundary between two tables.
    if (cp > 0) {
        PX* before = GetPXAtOffset(*m_pPAPXFKPs_, cp - 1, nullptr, nullptr);
        uint8_t inTable = 0;
        uint32_t itap = 1;
        DocHelper::GetPropertyDWORD(before, tables::sprmPItap, &itap);
        if (before && DocHelper::GetPropertyByte(before, tables::sprmPFInTable, &inTable) && inTable
            && itap >= std::max<uint32_t>(depth, 1)) {
            MarkUnmirrored("a new table right after a table of its depth, which its rows would join");
            return;
        }
    }
    InsertTableMarks(cp, depth, columns, rows, "a new table");
}

bool DOCDocument::TableCellSpanHeld(uint32_t start, uint32_t depth, uint32_t row, uint32_t cell, uint32_t span)
{
    // The table's columns are every cell edge of its rows; a cell spans
    // the columns between its own two edges.
    std::vector<int16_t> grid;
    std::vector<int16_t> ownEdges;
    uint32_t from = start;
    for (uint32_t r = 0; from < m_pFIB->ccpText; ++r) {
        uint32_t first = 0;
        uint32_t next = 0;
        uint32_t rowEnd = 0;
        uint32_t cells = 0;
        if (!FindTableRows(from, depth, 0, 1, first, next) || !FindTableRowEnd(from, depth, 0, rowEnd, cells))
            break;
        std::vector<uint8_t> bytes;
        PX* end = GetPXAtOffset(*m_pPAPXFKPs_, rowEnd, nullptr, nullptr);
        if (!end || !DocHelper::GetPropertyData(end, tables::sprmTDefTable, &bytes))
            return false;
        TDefTableOperand definition;
        definition.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        grid.insert(grid.end(), definition.m_pXASs.begin(), definition.m_pXASs.end());
        if (r == row)
            ownEdges = definition.m_pXASs;
        from = next;
    }
    if (static_cast<uint64_t>(cell) + 1 >= ownEdges.size() || ownEdges[cell] >= ownEdges[cell + 1])
        return false;
    std::sort(grid.begin(), grid.end());
    grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
    const auto inside = std::count_if(
        grid.begin(), grid.end(), [&](int16_t edge) { return edge > ownEdges[cell] && edge < ownEdges[cell + 1]; });
    return static_cast<uint64_t>(inside) + 1 == span;
}

void DOCDocument::MirrorTableRowInsert(uint32_t start, uint32_t depth, uint32_t row, uint32_t cells)
{
    // Where the row goes: the table's start, or after the row before it,
    // every paragraph up to there being of the table.
    uint32_t at = start;
    uint32_t from = 0;
    if (!CanMirrorText() || cells == 0 || cells > tables::kMaxCells
        || (row > 0 && !FindTableRows(start, depth, 0, row, from, at))) {
        MarkUnmirrored("a new table row where the text's marks hold no such row");
        return;
    }
    if (!InsertTableMarks(at, depth, cells, 1, "a new table row"))
        return;
    const uint32_t n = cells + 1;
    // The row beside it gives its cell edges when it has as many cells.
    PX* made = GetPXAtOffset(*m_pPAPXFKPs_, at + n - 1, nullptr, nullptr);
    std::vector<uint8_t> ours;
    if (!made || !DocHelper::GetPropertyData(made, tables::sprmTDefTable, &ours))
        return;
    TDefTableOperand to;
    to.Read(ours.data(), static_cast<uint32_t>(ours.size()));
    // The lines of the row beside it when it has as many cells, else none.
    for (TC80& tc80 : to.m_pTC80s)
        tc80.borders.assign(4, Brc80MayBeNil());
    uint32_t besideEnd = 0;
    uint32_t besideCells = 0;
    const uint32_t beside = row > 0 ? row - 1 : 1;
    std::vector<uint8_t> theirs;
    PX* source = FindTableRowEnd(start, depth, beside, besideEnd, besideCells) && besideCells == cells
        ? GetPXAtOffset(*m_pPAPXFKPs_, besideEnd, nullptr, nullptr)
        : nullptr;
    if (source && DocHelper::GetPropertyData(source, tables::sprmTDefTable, &theirs)) {
        TDefTableOperand copied;
        copied.Read(theirs.data(), static_cast<uint32_t>(theirs.size()));
        if (copied.m_usColumns == to.m_usColumns && copied.m_pXASs.size() == to.m_pXASs.size()) {
            to.m_pXASs = copied.m_pXASs;
            for (size_t i = 0; i < to.m_pTC80s.size() && i < copied.m_pTC80s.size(); ++i)
                to.m_pTC80s[i].borders = copied.m_pTC80s[i].borders;
        }
    }
    // The table's own lines are the row beside it's (a cell side its TC80
    // leaves unsaid takes them), not those of a new table's row end; so
    // are its cells' gap and padding and its alignment, which place the
    // table and its text when the new row comes first.
    static constexpr uint16_t kTableBorders[] = { 0xD605, 0xD613 };
    for (const uint16_t opcode : kTableBorders) {
        std::vector<uint8_t> lines;
        if (source && DocHelper::GetPropertyData(source, opcode, &lines))
            DocHelper::SetPropertyData(*made, opcode, lines.data(), static_cast<uint32_t>(lines.size()));
        else if (source)
            DocHelper::DeleteProperty(*made, opcode);
    }
    // The default padding comes one modifier a side.
    constexpr uint16_t kCellPaddingDefault = 0xD634;
    if (source) {
        std::erase_if(made->m_pSPRMs, [](const Ref<SPRM>& sprm) { return sprm->m_usOpCode == kCellPaddingDefault; });
        for (const Ref<SPRM>& sprm : source->m_pSPRMs)
            if (sprm->m_usOpCode == kCellPaddingDefault)
                DocHelper::AddSPRMBytes(made->m_pSPRMs, kCellPaddingDefault, sprm->GetData());
    }
    static constexpr uint16_t kTableWords[] = { 0x9602, 0x5400, 0x548A };
    for (const uint16_t opcode : kTableWords) {
        uint16_t value = 0;
        if (source && DocHelper::GetPropertyWORD(source, opcode, &value))
            DocHelper::SetPropertyWORD(*made, opcode, value);
        else if (source)
            DocHelper::DeleteProperty(*made, opcode);
    }
    OperandBytes bytes;
    if (to.Write(bytes))
        DocHelper::SetPropertyData(*made, tables::sprmTDefTable, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

PX* DOCDocument::TableRowEndRun(uint32_t start, uint32_t depth, uint32_t row, uint32_t* cells, const char* what)
{
    uint32_t rowEnd = 0;
    uint32_t cellCount = 0;
    if (!FindTableRowEnd(start, depth, row, rowEnd, cellCount) || cellCount > tables::kMaxCells) {
        MarkUnmirrored(std::string(what) + " of a table row the text's marks do not hold");
        return nullptr;
    }
    // The mark's own run: a neighbour sharing the run keeps its properties.
    PX* found = nullptr;
    uint32_t count = 1;
    ParagraphRange(rowEnd, count);
    m_bKeepTableWalks = true;
    ForRunsOfRange(*m_pPAPXFKPs_, rowEnd, count, [&found](PX& run) { found = &run; });
    m_bKeepTableWalks = false;
    if (!found)
        MarkUnmirrored(std::string(what) + " of a table row without its properties");
    if (cells)
        *cells = cellCount;
    return found;
}

void DOCDocument::MirrorTableRowHeight(
    uint32_t cp, uint32_t level, uint32_t row, bool specified, double inches, bool exact)
{
    PX* run = TableRowEndRun(cp, level, row, nullptr, "a height");
    if (!run)
        return;
    const TableEdit edit { TableEdit::kSetRowHeight, cp, level, row, 0, 0, inches, specified, exact, nullptr };
    if (const int16_t height = edit.GetRowHeightValue())
        DocHelper::SetPropertyWORD(*run, tables::sprmTDyaRowHeight, static_cast<uint16_t>(height));
    else
        DocHelper::DeleteProperty(*run, tables::sprmTDyaRowHeight);
}

void DOCDocument::MirrorTableRowHeader(uint32_t cp, uint32_t level, uint32_t row, bool on)
{
    PX* run = TableRowEndRun(cp, level, row, nullptr, "a header flag");
    if (!run)
        return;
    if (on)
        DocHelper::SetPropertyByte(*run, SPRM::sprmTTableHeader, 1);
    else
        DocHelper::DeleteProperty(*run, SPRM::sprmTTableHeader);
}

void DOCDocument::MirrorTableCellWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool specified,
    bool isPercentage, int32_t twips, double fraction)
{
    const TableEdit edit { TableEdit::kSetCellWidth, cp, level, row, cell, twips, fraction, specified, isPercentage,
        nullptr };
    DoSetCellWidth(cp, level, row, cell, edit.GetCellWidthType(), edit.GetCellWidthValue(), false);
}

void DOCDocument::MirrorTableCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, int32_t twips)
{
    DoSetCellWidth(cp, level, row, cell, 3, static_cast<uint16_t>(std::clamp(twips, 0, 65535)), true);
}

void DOCDocument::DoSetCellWidth(
    uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, uint8_t type, uint16_t width, bool displayedOnly)
{
    EditRowDefinition(cp, level, row, "a cell width", [&](TDefTableOperand& definition) {
        std::vector<int16_t>& edges = definition.m_pXASs;
        // A width in twips moves the cell's right edge; the cells after it
        // keep their widths.
        if (type == 3 && cell < definition.m_usColumns) {
            const int32_t delta = int32_t(width) - (int32_t(edges[cell + 1]) - edges[cell]);
            for (size_t i = cell + 1; delta && i < edges.size(); ++i)
                edges[i] = tables::Clamp16(edges[i] + delta);
        }
        return [&definition, cell, type, width, displayedOnly] {
            if (!displayedOnly && cell < definition.m_pTC80s.size()) {
                definition.m_pTC80s[cell].pTcgrf.SetFtsWidth(type);
                definition.m_pTC80s[cell].wWidth = width;
            }
        };
    });
}

void DOCDocument::EditRowDefinition(uint32_t cp, uint32_t level, uint32_t row, const char* what,
    const std::function<std::function<void()>(TDefTableOperand&)>& edit)
{
    uint32_t cells = 0;
    PX* run = TableRowEndRun(cp, level, row, &cells, what);
    if (!run)
        return;
    TDefTableOperand definition;
    std::vector<uint8_t> bytes;
    if (DocHelper::GetPropertyData(run, tables::sprmTDefTable, &bytes))
        definition.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Edges and cells as the count says, whatever the operand held.
    definition.m_pXASs.resize(definition.m_usColumns + 1u, definition.m_pXASs.empty() ? 0 : definition.m_pXASs.back());
    definition.m_pTC80s.resize(definition.m_usColumns);
    // The edges change first; the cells the row holds past the operand's
    // come next, then the cells' own values.
    const std::function<void()> cellsEdit = edit(definition);
    std::vector<int16_t>& edges = definition.m_pXASs;
    while (definition.m_usColumns < cells) {
        TC80 automatic;
        automatic.pTcgrf.SetFtsWidth(1);
        definition.AddColumn(edges.back(), edges.back(), automatic);
    }
    if (cellsEdit)
        cellsEdit();
    OperandBytes written;
    if (!definition.Write(written)) {
        MarkUnmirrored(std::string(what) + " of a row whose definition the records cannot hold");
        return;
    }
    DocHelper::SetPropertyData(*run, tables::sprmTDefTable, written.data(), static_cast<uint32_t>(written.size()));
}

void DOCDocument::SetTableCellVerticalMerge(
    uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, bool merged, bool first)
{
    EditRowDefinition(cp, level, row, "a cell merge", [&](TDefTableOperand& definition) {
        return [&definition, cell, merged, first] {
            if (cell < definition.m_pTC80s.size())
                definition.m_pTC80s[cell].pTcgrf.SetVertMerge(merged, first);
        };
    });
}

void DOCDocument::MirrorTableCellShading(
    uint32_t cp, uint32_t level, uint32_t row, uint32_t cell, const DocumentShading* shading)
{
    uint32_t cells = 0;
    PX* run = TableRowEndRun(cp, level, row, &cells, "a cell shading");
    if (!run)
        return;
    if (cell >= tables::kMaxCells) {
        MarkUnmirrored("a cell shading past the cells a row holds");
        return;
    }
    DefTableShdOperand operand;
    std::vector<uint8_t> bytes;
    if (DocHelper::GetPropertyData(run, tables::sprmTDefTableShdRaw, &bytes))
        operand.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // One entry per cell up to this one: each cell keeps its own colour.
    while (operand.m_pShds.size() < std::max(cells, cell + 1))
        operand.AddRow(Shd::kAuto, Shd::kAuto, 0);
    Shd& entry = operand.m_pShds[cell];
    if (!shading) {
        entry = { 0xFFFFFFFF, 0xFFFFFFFF, 0 };
    } else {
        auto color = [](const KelmoColor* given) {
            return given && !given->GetIsAuto() ? DocHelper::ColorRefFromColor(given->GetColor()) : Shd::kAuto;
        };
        entry.cvFore = color(shading->GetForegroundColor());
        entry.cvBack = color(shading->GetBackgroundColor());
        entry.ipat = DocHelper1::DocShadingPatternTypeToIpat(shading->GetShadingType());
    }
    if (operand.GetLength() > 255) {
        MarkUnmirrored("a cell shading of a row with more cells than its shading holds");
        return;
    }
    WriteCellShadings(*run, operand);
}

void DOCDocument::WriteCellShadings(PX& row, const DefTableShdOperand& operand)
{
    PX* run = &row;
    OperandBytes written;
    operand.Write(written);
    DocHelper::SetPropertyData(
        *run, tables::sprmTDefTableShdRaw, written.data(), static_cast<uint32_t>(written.size()));
    // Readers that do not know the raw form take the cells' shadings from
    // three modifiers of up to 22 cells each; the old form's goes.
    const uint16_t parts[3] = { tables::sprmTDefTableShd, tables::sprmTDefTableShd2nd, tables::sprmTDefTableShd3rd };
    for (size_t part = 0; part < 3; ++part) {
        const size_t from = part * 22;
        if (from >= operand.m_pShds.size()) {
            DocHelper::DeleteProperty(*run, parts[part]);
            continue;
        }
        DefTableShdOperand slice;
        slice.m_pShds.assign(operand.m_pShds.begin() + from,
            operand.m_pShds.begin() + std::min<size_t>(from + 22, operand.m_pShds.size()));
        OperandBytes sliceBytes;
        slice.Write(sliceBytes);
        DocHelper::SetPropertyData(*run, parts[part], sliceBytes.data(), static_cast<uint32_t>(sliceBytes.size()));
    }
    DocHelper::DeleteProperty(*run, tables::sprmTDefTableShd80);
}

void DOCDocument::MirrorTableRTL(uint32_t cp, uint32_t tableLevel, uint32_t rowCount, bool value)
{
    // Every row is found before any changes, so that a table cut short
    // changes nothing.
    std::vector<uint32_t> ends;
    for (uint32_t row = 0; row < rowCount; ++row) {
        uint32_t rowEnd = 0;
        uint32_t cells = 0;
        if (!FindTableRowEnd(ends.empty() ? cp : ends.back() + 1, tableLevel, 0, rowEnd, cells)) {
            MarkUnmirrored("the direction of a table row the text's marks do not hold");
            return;
        }
        ends.push_back(rowEnd);
    }
    for (uint32_t rowEnd : ends)
        SetParagraphProperty(rowEnd, 1, tables::sprmTFBiDi80, value ? 1 : 0);
}

namespace tables {

// Moves the cell ranges of a row end past a cell inserted or deleted at
// `at`; false where the row holds a per-cell list that cannot be moved.
bool ShiftCellRanges(PX& run, uint32_t at, bool insert)
{
    for (const Ref<SPRM>& sprm : run.m_pSPRMs) {
        if (std::find(std::begin(kCellLists), std::end(kCellLists), sprm->m_usOpCode) != std::end(kCellLists))
            return false;
    }
    SPRMList kept;
    for (const Ref<SPRM>& sprm : run.m_pSPRMs) {
        const bool range
            = std::find(std::begin(kCellRanges), std::end(kCellRanges), sprm->m_usOpCode) != std::end(kCellRanges);
        std::vector<uint8_t> data = sprm->GetData();
        if ((!range && sprm->m_usOpCode != sprmTVertMerge) || data.empty()) {
            kept.push_back(sprm);
            continue;
        }
        uint32_t first = data[0];
        uint32_t end = range && data.size() > 1 ? data[1] : first + 1;
        if (insert) {
            // A range holding the new cell's place grows by it.
            if (first >= at)
                ++first;
            if (end > at || first > at)
                ++end;
        } else {
            if (first > at)
                --first;
            if (end > at)
                --end;
            if (end <= first)
                continue;
        }
        if (first > 255 || end > 255)
            return false;
        data[0] = static_cast<uint8_t>(first);
        if (range && data.size() > 1)
            data[1] = static_cast<uint8_t>(end);
        sprm->SetData(data.data(), static_cast<uint32_t>(data.size()));
        kept.push_back(sprm);
    }
    run.m_pSPRMs = std::move(kept);
    return true;
}

} // namespace tables

void DOCDocument::MirrorTableCellEdit(uint32_t start, uint32_t depth, uint32_t row, uint32_t cell, bool insert)
{
    const tables::DropWalksOnExit dropped { *this };
    const char* what = insert ? "a new table cell" : "a cell's deletion";
    uint32_t rowStart = start;
    uint32_t from = 0;
    uint32_t rowEnd = 0;
    uint32_t cells = 0;
    std::vector<uint32_t> marks;
    if (!CanMirrorText() || (row > 0 && !FindTableRows(start, depth, 0, row, from, rowStart))
        || !FindTableRows(rowStart, depth, 0, 1, from, rowEnd)
        || !FindTableRowEnd(rowStart, depth, 0, rowEnd, cells, &marks) || marks.size() != cells
        || cells > tables::kMaxCells || (insert ? cell > cells || cells == tables::kMaxCells : cell >= cells)) {
        MarkUnmirrored(std::string(what) + " where the text's marks hold no such cell");
        return;
    }
    if (!insert && cells == 1) {
        MarkUnmirrored("a row's only cell's deletion: a row of the records holds at least one cell");
        return;
    }
    PX* end = GetPXAtOffset(*m_pPAPXFKPs_, rowEnd, nullptr, nullptr);
    TDefTableOperand definition;
    std::vector<uint8_t> bytes;
    if (!end || !DocHelper::GetPropertyData(end, tables::sprmTDefTable, &bytes)) {
        MarkUnmirrored(std::string(what) + " of a row without its definition");
        return;
    }
    definition.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (definition.m_usColumns != cells || definition.m_pXASs.size() != cells + 1u
        || definition.m_pTC80s.size() != cells) {
        MarkUnmirrored(std::string(what) + " of a row whose definition does not hold its cells");
        return;
    }
    // The definition is checked whole before the text changes.
    RefPtr<PX> edited = end->Clone();
    if (!edited) {
        MarkUnmirrored(std::string(what) + " of a row without its properties");
        return;
    }
    for (Ref<SPRM>& sprm : edited->m_pSPRMs)
        sprm = sprm->Clone();
    DefTableShdOperand shadings;
    const bool shaded = DocHelper::GetPropertyData(edited.get(), tables::sprmTDefTableShdRaw, &bytes);
    if (shaded)
        shadings.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The old shading form goes when the raw one is written; alone, it
    // cannot be moved.
    if (!shaded && DocHelper::GetPropertyData(edited.get(), tables::sprmTDefTableShd80, &bytes)) {
        MarkUnmirrored(std::string(what) + " of a row whose cells' shadings the records cannot move");
        return;
    }
    std::vector<int16_t>& edges = definition.m_pXASs;
    if (insert) {
        // The new cell is as wide as the one beside it; the cells after it
        // move right by as much.
        const uint32_t beside = std::min(cell, cells - 1);
        const int32_t width = int32_t(edges[beside + 1]) - edges[beside];
        for (size_t i = cell + 1; i < edges.size(); ++i)
            edges[i] = tables::Clamp16(edges[i] + width);
        edges.insert(edges.begin() + cell + 1, tables::Clamp16(edges[cell] + width));
        TC80 automatic;
        automatic.pTcgrf.SetFtsWidth(1);
        // The lines of the cell before it (the first cell's for a new first
        // cell), as the model's new cell takes them.
        if (const uint32_t from = cell > 0 ? cell - 1 : 0; from < definition.m_pTC80s.size())
            automatic.borders = definition.m_pTC80s[from].borders;
        definition.m_pTC80s.insert(definition.m_pTC80s.begin() + cell, automatic);
        if (shaded && cell <= shadings.m_pShds.size())
            shadings.m_pShds.insert(shadings.m_pShds.begin() + cell, { Shd::kAuto, Shd::kAuto, 0 });
    } else {
        // The cells after it move left into its room.
        const int32_t width = int32_t(edges[cell + 1]) - edges[cell];
        for (size_t i = cell + 1; i < edges.size(); ++i)
            edges[i] = tables::Clamp16(edges[i] - width);
        edges.erase(edges.begin() + cell + 1);
        definition.m_pTC80s.erase(definition.m_pTC80s.begin() + cell);
        if (shaded && cell < shadings.m_pShds.size())
            shadings.m_pShds.erase(shadings.m_pShds.begin() + cell);
    }
    definition.m_usColumns = static_cast<uint16_t>(definition.m_pTC80s.size());
    OperandBytes written;
    if (!tables::ShiftCellRanges(*edited, cell, insert) || !definition.Write(written)
        || (shaded && shadings.GetLength() > 255)) {
        MarkUnmirrored(std::string(what) + " of a row whose cells' properties the records cannot move");
        return;
    }
    DocHelper::SetPropertyData(*edited, tables::sprmTDefTable, written.data(), static_cast<uint32_t>(written.size()));
    if (shaded)
        WriteCellShadings(*edited, shadings);
    if (insert) {
        const uint32_t at = cell == 0 ? rowStart : marks[cell - 1] + 1;
        const std::u16string mark(1, depth <= 1 ? u'\x07' : u'\r');
        ShiftShapeAnchors(at, 1);
        if (!InsertMainDocumentText(mark, at, true)) {
            MarkUnmirrored("a new table cell where the text cannot take it");
            return;
        }
        PX* run = GetPXAtOffset(*m_pPAPXFKPs_, at, nullptr, nullptr);
        if (!run) {
            MarkUnmirrored("a new table cell without paragraph properties");
            return;
        }
        run->m_pSPRMs.clear();
        DocHelper::SetPropertyByte(*run, tables::sprmPFInTable, 1);
        DocHelper::SetPropertyDWORD(*run, tables::sprmPItap, std::max<uint32_t>(depth, 1));
        if (depth > 1)
            DocHelper::SetPropertyByte(*run, tables::sprmPFInnerTableCell, 1);
        ++rowEnd;
    } else {
        const uint32_t at = cell == 0 ? rowStart : marks[cell - 1] + 1;
        const uint32_t length = marks[cell] + 1 - at;
        DropShapeAnchors(at, length);
        DeleteMainStoryText(at, length);
        rowEnd -= length;
    }
    if (PX* run = GetPXAtOffset(*m_pPAPXFKPs_, rowEnd, nullptr, nullptr))
        run->m_pSPRMs = edited->m_pSPRMs;
}

} // namespace kelmo

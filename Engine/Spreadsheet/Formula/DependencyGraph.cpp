/*
 * Indexes every formula by the rectangles it reads, so that a change to some cells can clear just
 * the cached values that depend on them. Build walks the sheets and hands each formula cell to
 * AddFormula, which collects its reads with CollectPrecedents and files them through InternArea.
 * CellsChanged then reads the edited rectangle again and spreads outward from it with FireAreas,
 * one formula at a time. Nodes, areas and readers refer to each other by position in shared
 * vectors, and a pass number marks what the current spread has already reached. While either walk
 * runs, MarkStale only raises a flag, so the vectors are not cleared under a loop.
 */
#include "Engine/Spreadsheet/Formula/DependencyGraph.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formula/CellIndirectContent.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/WorksheetRow.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kelmo {

namespace {

// Small areas are filed under the blocks they touch; larger ones go on the
// sheet's list of wide areas, walked on every lookup.
constexpr int32_t kGraphBlockRows = 64;
constexpr int32_t kGraphBlockCols = 16;
constexpr int64_t kGraphMaxBlocksPerArea = 4;
// Names standing for names: deeper than this, the formula counts as
// volatile rather than being followed further (a name defined as itself).
constexpr int32_t kGraphMaxIndirection = 32;
// Names that use each other more than once can stand for exponentially
// many expansions: past this many in one formula it is treated as reading
// anything (volatile) instead.
constexpr int32_t kGraphMaxExpansions = 1024;

// Row in the high half, column in the low: column 3, row 2 gives 0x0000000200000003. The casts
// through uint32_t stop a negative column from spreading its sign bits over the row half.
uint64_t GraphPlaceKey(int32_t col, int32_t row)
{
    return (uint64_t(uint32_t(row)) << 32) | uint32_t(col);
}

// Takes block numbers, not cell places: row 130, column 20 lies in block row 2, block column 1.
// FireAreas splits the key back into its two halves, so the layout must match there.
uint64_t GraphBlockKey(int64_t blockRow, int64_t blockCol)
{
    return (uint64_t(blockRow) << 32) | uint64_t(blockCol);
}

// Corners are inclusive, so rectangles sharing only an edge still meet: columns 0 to 2 and columns
// 2 to 4 have column 2 in common.
bool GraphAreasMeet(const DependencyGraph::Area& a, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    return a.col1 <= col2 && col1 <= a.col2 && a.row1 <= row2 && row1 <= a.row2;
}

// Functions whose value changes without any cell they name changing, or
// whose cells are worked out as they run.
bool GraphFunctionIsVolatile(int32_t function)
{
    switch (function) {
    case 64: // INDIRECT
    case 70: // RAND
    case 78: // OFFSET
    case 80: // RANDBETWEEN
    case 202: // NOW
    case 203: // TODAY
        return true;
    default:
        return false;
    }
}

// The sheet is left out of the hash because each areaIds map belongs to one sheet; equality still
// compares it. Each step mixes in the running hash, so the order of the corners counts.
struct GraphAreaHash {
    size_t operator()(const DependencyGraph::Area& a) const
    {
        uint64_t h = uint64_t(uint32_t(a.col1)) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(uint32_t(a.row1)) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= uint64_t(uint32_t(a.col2)) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
        h ^= uint64_t(uint32_t(a.row2)) + 0xBF58476D1CE4E5B9ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

} // namespace

// One formula's slot. Slots are reused through m_freeNodes, so a slot number alone does not
// identify a formula; it has to be paired with the serial.
struct DependencyGraph::Node {
    Worksheet* sheet = nullptr;
    int32_t col = 0;
    int32_t row = 0;
    // Raised on removal and kept when the slot is reused, which is what makes readers recorded for
    // the earlier formula fail NodeLive.
    uint32_t serial = 0;
    // The last pass that queued this node; equal to m_uiPass means it is already in the queue.
    uint32_t pass = 0;
    bool live = false;
    bool isVolatile = false;
    // Positions in m_areas, in the order CollectPrecedents met them.
    std::vector<uint32_t> areas;
};

// A rectangle shared by all formulas that read exactly it. The record stays when its last reader
// goes, and is dropped only when MarkStale clears the whole graph.
struct DependencyGraph::AreaRecord {
    Area area;
    uint32_t pass = 0;
    std::vector<Reader> readers;
};

// The lookup tables of one sheet: formulas maps a place to its node, areaIds finds an equal
// rectangle, and each area id is filed either in blocks or in wide, never in both.
struct DependencyGraph::SheetIndex {
    Worksheet* sheet = nullptr;
    std::unordered_map<uint64_t, uint32_t> formulas;
    std::unordered_map<Area, uint32_t, GraphAreaHash> areaIds;
    std::unordered_map<uint64_t, std::vector<uint32_t>> blocks;
    std::vector<uint32_t> wide;
};

DependencyGraph::DependencyGraph(Workbook& workbook) : m_workbook(workbook) { }

// Defined here because the member vectors hold Node, AreaRecord and SheetIndex, which the header
// only declares; destroying them needs the full types.
DependencyGraph::~DependencyGraph() = default;

void DependencyGraph::MarkStale()
{
    if (m_bBuilding) {
        // Called from inside a walk (a name parsed on first use): the walk
        // drops the graph when it ends.
        m_bChangedWhileBuilding = true;
        return;
    }
    // Nodes and readers go together, so serials can start again from 0 with no old reader left to
    // match them. m_uiPass keeps its value.
    m_bBuilt = false;
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    m_freeNodes.clear();
    m_areas.clear();
    m_areas.shrink_to_fit();
    m_sheets.clear();
    m_volatile.clear();
    m_uiLiveNodes = 0;
}

bool DependencyGraph::Build()
{
    // Has to come before m_bBuilding is set, otherwise the call would only raise the flag and the
    // old entries would remain.
    MarkStale();
    m_bBuilding = true;
    m_bChangedWhileBuilding = false;
    for (uint32_t s = 0; s < m_workbook.GetWorksheetCount() && !m_bChangedWhileBuilding; ++s) {
        Worksheet* sheet = m_workbook.FindWorksheetByIndex(s);
        if (!sheet)
            continue;
        for (int32_t row = 0; row < sheet->GetRowExtent() && !m_bChangedWhileBuilding; ++row) {
            WorksheetRow* rowObject = sheet->GetRow_(row);
            if (!rowObject)
                continue;
            // A row whose cells are made for this walk alone goes again
            // after it: the graph keeps places, not cells.
            const Worksheet::RowReading reading(*sheet, row, Worksheet::RowReading::UnmadeOnly {});
            // The callback gets offsets from the rectangle's first corner, as CellsChanged shows
            // by adding them back. The walk starts at column 0 here, so the offset is the column
            // itself.
            ForEachExistingCell(
                sheet, row, 0, row, std::numeric_limits<int32_t>::max(), [&](int32_t, int32_t col, Cell* cell) {
                    if (cell->IsFormula())
                        AddFormula(sheet, col, row, cell);
                    return !m_bChangedWhileBuilding;
                });
        }
    }
    // Cleared before MarkStale below, so that this call really empties the half-built graph.
    m_bBuilding = false;
    if (m_bChangedWhileBuilding) {
        MarkStale();
        return false;
    }
    m_bBuilt = true;
    return true;
}

DependencyGraph::SheetIndex* DependencyGraph::FindIndex(Worksheet* sheet) const
{
    for (const auto& index : m_sheets) {
        if (index->sheet == sheet)
            return index.get();
    }
    return nullptr;
}

DependencyGraph::SheetIndex& DependencyGraph::IndexFor(Worksheet* sheet)
{
    if (SheetIndex* index = FindIndex(sheet))
        return *index;
    // Each index has its own allocation, so a reference returned from here stays good when a later
    // sheet makes the vector grow.
    m_sheets.push_back(std::make_unique<SheetIndex>());
    m_sheets.back()->sheet = sheet;
    return *m_sheets.back();
}

// Returns an id rather than a reference, because adding the next area may move the records. An
// area that is already known is not filed again.
uint32_t DependencyGraph::InternArea(const Area& area)
{
    SheetIndex& index = IndexFor(area.sheet);
    auto found = index.areaIds.find(area);
    if (found != index.areaIds.end())
        return found->second;
    const uint32_t id = uint32_t(m_areas.size());
    m_areas.push_back({ area, 0, {} });
    index.areaIds.emplace(area, id);
    const int64_t br1 = area.row1 / kGraphBlockRows, br2 = area.row2 / kGraphBlockRows;
    const int64_t bc1 = area.col1 / kGraphBlockCols, bc2 = area.col2 / kGraphBlockCols;
    // Column 0, rows 0 to 255 touches 4 blocks and is filed under each; rows 0 to 256 touch 5, so
    // that area goes on the wide list instead.
    if ((br2 - br1 + 1) * (bc2 - bc1 + 1) <= kGraphMaxBlocksPerArea) {
        for (int64_t br = br1; br <= br2; ++br) {
            for (int64_t bc = bc1; bc <= bc2; ++bc)
                index.blocks[GraphBlockKey(br, bc)].push_back(id);
        }
    } else {
        index.wide.push_back(id);
    }
    return id;
}

void DependencyGraph::AddFormula(Worksheet* sheet, int32_t col, int32_t row, Cell* cell)
{
    std::vector<Area> areas;
    bool isVolatile = false;
    CollectPrecedents(cell, areas, &isVolatile);
    // Resolving a name may have parsed it and dropped the graph.
    if (m_bChangedWhileBuilding)
        return;
    // The slot is taken before any formula already at this place is removed below, so the two
    // never share one.
    uint32_t id;
    if (!m_freeNodes.empty()) {
        id = m_freeNodes.back();
        m_freeNodes.pop_back();
    } else {
        id = uint32_t(m_nodes.size());
        m_nodes.emplace_back();
    }
    Node& node = m_nodes[id];
    node.sheet = sheet;
    node.col = col;
    node.row = row;
    node.live = true;
    node.isVolatile = isVolatile;
    node.areas.clear();
    ++m_uiLiveNodes;
    SheetIndex& index = IndexFor(sheet);
    // Keeps one live node per place. The key is passed by value, so erasing the entry that holds
    // it does no harm.
    if (auto old = index.formulas.find(GraphPlaceKey(col, row)); old != index.formulas.end())
        RemoveFormula(index, old->first);
    index.formulas[GraphPlaceKey(col, row)] = id;
    // The serial is copied as it stands now; the pair stays valid until RemoveFormula raises the
    // node's serial.
    const Reader reader { id, node.serial };
    for (const Area& area : areas) {
        const uint32_t areaId = InternArea(area);
        m_areas[areaId].readers.push_back(reader);
        m_nodes[id].areas.push_back(areaId);
    }
    if (isVolatile)
        m_volatile.push_back(reader);
}

// Leaves the node's readers in the area lists and in m_volatile; they are skipped from now on and
// dropped when those lists are next compacted. Does nothing when the place holds no formula.
void DependencyGraph::RemoveFormula(SheetIndex& index, uint64_t key)
{
    auto found = index.formulas.find(key);
    if (found == index.formulas.end())
        return;
    Node& node = m_nodes[found->second];
    node.live = false;
    ++node.serial;
    node.areas.clear();
    node.areas.shrink_to_fit();
    m_freeNodes.push_back(found->second);
    --m_uiLiveNodes;
    index.formulas.erase(found);
}

// If slot 5 was recorded with serial 0, then freed and reused, its serial is now 1: the old reader
// (5, 0) fails while the new one (5, 1) passes, although the slot is live.
bool DependencyGraph::NodeLive(const Reader& reader) const
{
    const Node& node = m_nodes[reader.node];
    return node.live && node.serial == reader.serial;
}

// Queues every live reader at once, so an area needs firing only once per pass. Stale readers are
// squeezed out in the same loop by moving live ones forward over them.
void DependencyGraph::FireArea(AreaRecord& area, std::vector<uint32_t>& queue)
{
    area.pass = m_uiPass;
    size_t kept = 0;
    for (size_t i = 0; i < area.readers.size(); ++i) {
        const Reader reader = area.readers[i];
        if (!NodeLive(reader))
            continue;
        area.readers[kept++] = reader;
        Node& node = m_nodes[reader.node];
        // A formula may read the changed cells through several areas, or sit in a circle of
        // references; this check queues it once and so lets the spread end.
        if (node.pass != m_uiPass) {
            node.pass = m_uiPass;
            queue.push_back(reader.node);
        }
    }
    area.readers.resize(kept);
}

void DependencyGraph::FireAreas(
    Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2, std::vector<uint32_t>& queue)
{
    SheetIndex* index = FindIndex(sheet);
    if (!index)
        return;
    // An area filed under several blocks is met several times; its pass mark turns away the
    // repeats. Sharing a block is not enough, so the exact rectangles are compared too.
    auto visit = [&](uint32_t id) {
        AreaRecord& area = m_areas[id];
        if (area.pass != m_uiPass && GraphAreasMeet(area.area, col1, row1, col2, row2))
            FireArea(area, queue);
    };
    const int64_t br1 = row1 / kGraphBlockRows, br2 = row2 / kGraphBlockRows;
    const int64_t bc1 = col1 / kGraphBlockCols, bc2 = col2 / kGraphBlockCols;
    // Takes the cheaper way round: look up each block of the rectangle, or, when it spans more
    // blocks than the sheet has in use, walk those in use and test each key.
    if ((br2 - br1 + 1) * (bc2 - bc1 + 1) <= int64_t(index->blocks.size())) {
        for (int64_t br = br1; br <= br2; ++br) {
            for (int64_t bc = bc1; bc <= bc2; ++bc) {
                auto block = index->blocks.find(GraphBlockKey(br, bc));
                if (block == index->blocks.end())
                    continue;
                for (uint32_t id : block->second)
                    visit(id);
            }
        }
    } else {
        for (auto& block : index->blocks) {
            const int64_t br = int64_t(block.first >> 32), bc = int64_t(block.first & 0xFFFFFFFFu);
            if (br < br1 || br > br2 || bc < bc1 || bc > bc2)
                continue;
            for (uint32_t id : block.second)
                visit(id);
        }
    }
    for (uint32_t id : index->wide)
        visit(id);
}

void DependencyGraph::CellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    if (!m_bBuilt || !sheet)
        return;
    // When the counter wraps to 0, marks left from old passes could match new ones, so all are
    // reset and counting resumes at 1. 0 therefore always means not yet reached.
    if (++m_uiPass == 0) {
        for (Node& node : m_nodes)
            node.pass = 0;
        for (AreaRecord& area : m_areas)
            area.pass = 0;
        m_uiPass = 1;
    }
    // From here to the end of the spread, a MarkStale call only raises the flag, so the node and
    // area references below stay usable.
    m_bBuilding = true;
    m_bChangedWhileBuilding = false;

    // The formulas of the rectangle are read again.
    SheetIndex& index = IndexFor(sheet);
    // Worked out in double because a rectangle of whole rows or columns could overflow int32_t. A
    // 3 by 3 edit among 5000 formulas makes 9 lookups; 100000 rows over 200 formulas scans the 200
    // instead.
    const double places = (double(col2) - col1 + 1) * (double(row2) - row1 + 1);
    if (places <= double(index.formulas.size())) {
        for (int32_t r = row1; r <= row2; ++r) {
            for (int32_t c = col1; c <= col2; ++c)
                RemoveFormula(index, GraphPlaceKey(c, r));
        }
    } else {
        // Keys are gathered first because RemoveFormula erases from the map this loop is walking.
        std::vector<uint64_t> gone;
        for (const auto& [key, id] : index.formulas) {
            const Node& node = m_nodes[id];
            if (node.col >= col1 && node.col <= col2 && node.row >= row1 && node.row <= row2)
                gone.push_back(key);
        }
        for (uint64_t key : gone)
            RemoveFormula(index, key);
    }
    // Runs after the removals, so the places are free when AddFormula files them again. Every
    // existing cell here loses its cached value, formula or not.
    ForEachExistingCell(sheet, row1, col1, row2, col2, [&](int32_t r, int32_t c, Cell* cell) {
        cell->ClearCache_();
        if (cell->IsFormula())
            AddFormula(sheet, col1 + c, row1 + r, cell);
        return !m_bChangedWhileBuilding;
    });

    // Everything reading the rectangle, and the volatile formulas, then
    // what reads those, breadth first.
    std::vector<uint32_t> queue;
    if (!m_bChangedWhileBuilding) {
        FireAreas(sheet, col1, row1, col2, row2, queue);
        size_t kept = 0;
        for (size_t i = 0; i < m_volatile.size(); ++i) {
            const Reader reader = m_volatile[i];
            if (!NodeLive(reader))
                continue;
            m_volatile[kept++] = reader;
            Node& node = m_nodes[reader.node];
            if (node.pass != m_uiPass) {
                node.pass = m_uiPass;
                queue.push_back(reader.node);
            }
        }
        m_volatile.resize(kept);
    }
    // FireAreas appends to the queue inside the loop, hence the index. With B1 reading A1 and C1
    // reading B1, a change to A1 queues B1; clearing B1 and firing its place then queues C1.
    for (size_t next = 0; next < queue.size() && !m_bChangedWhileBuilding; ++next) {
        Worksheet* where = m_nodes[queue[next]].sheet;
        const int32_t col = m_nodes[queue[next]].col, row = m_nodes[queue[next]].row;
        if (Cell* cell = where->GetCell(col, row))
            cell->ClearCache_();
        FireAreas(where, col, row, col, row, queue);
    }
    m_bBuilding = false;
    if (m_bChangedWhileBuilding)
        MarkStale();
}

void DependencyGraph::CollectPrecedents(Cell* cell, std::vector<Area>& areas, bool* isVolatile)
{
    if (!cell || !cell->IsFormula())
        return;
    CellContentBase* root = cell->GetCellContent_();
    if (!root)
        return;
    auto add = [&](const Area& area) {
        if (std::find(areas.begin(), areas.end(), area) == areas.end())
            areas.push_back(area);
    };
    struct Item {
        CellContentBase* content;
        int32_t indirection;
    };
    CellContext* context = cell->GetContext();
    // An explicit stack, so deeply nested formulas do not use up the call stack. Each item carries
    // the number of names followed on its own path.
    std::vector<Item> pending { { root, 0 } };
    std::vector<CellContentBase*> children;
    int32_t expansions = 0;
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        CellContentBase* content = item.content;
        if (auto* reference = DynamicCast<CellReference>(content)) {
            if (!reference->GetValid())
                continue;
            const int32_t col = reference->GetCol(context), row = reference->GetRow(context);
            // A place with a negative column or row names no cell, so nothing is recorded for it.
            if (col >= 0 && row >= 0)
                add({ reference->GetRefWorksheet(), col, row, col, row });
            continue;
        }
        if (auto* range = DynamicCast<CellRange>(content)) {
            if (!range->GetValid())
                continue;
            RefPtr<CellContentBase> absolute;
            const CellRange* corners = range;
            // The corners are fixed on a clone, leaving the formula's own tree as it was. absolute
            // is declared outside this block to keep the clone alive while corners points at it.
            if (range->IsRelative()) {
                absolute = range->Clone_();
                auto* copy = static_cast<CellRange*>(absolute.get());
                copy->MakeAbsolute(context);
                if (!copy->GetValid())
                    continue;
                corners = copy;
            }
            add({ corners->GetRefWorksheet(), corners->GetLeft(), corners->GetTop(), corners->GetRight(),
                corners->GetBottom() });
            continue;
        }
        if (auto* indirect = DynamicCast<CellIndirectContent>(content)) {
            // Depth is counted per path, expansions per formula. If each name uses the next one
            // twice, ten levels make 1023 expansions and pass, while eleven make 2047 and turn the
            // formula volatile at a depth well under 32.
            if (item.indirection >= kGraphMaxIndirection || ++expansions > kGraphMaxExpansions) {
                *isVolatile = true;
                continue;
            }
            if (CellContentBase* target = indirect->GetTarget(context))
                pending.push_back({ target, item.indirection + 1 });
            continue;
        }
        if (auto* call = DynamicCast<CellFunctionContent>(content)) {
            if (GraphFunctionIsVolatile(call->GetFunction()))
                *isVolatile = true;
        } else if (!DynamicCast<CellOperationContent>(content) && !DynamicCast<CellValueContentBase>(content)) {
            // A kind of node the walk does not know may read any cell.
            *isVolatile = true;
        }
        // A volatile function gets here too, so the references among its arguments are still
        // recorded as areas.
        children.clear();
        content->GetChildContents(children);
        // Pushed in reverse so that the first child is popped first, which gives the areas in
        // reading order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back({ *it, item.indirection });
    }
}

std::vector<DependencyGraph::Place> DependencyGraph::GetDependents(Worksheet* sheet, int32_t col, int32_t row)
{
    std::vector<Place> places;
    SheetIndex* index = FindIndex(sheet);
    if (!index)
        return places;
    std::vector<uint32_t> found;
    auto look = [&](uint32_t id) {
        const AreaRecord& area = m_areas[id];
        if (!GraphAreasMeet(area.area, col, row, col, row))
            return;
        for (const Reader& reader : area.readers) {
            if (NodeLive(reader))
                found.push_back(reader.node);
        }
    };
    // Every small area is filed under each block it touches, so the one block holding this cell,
    // together with the wide list, covers all candidates.
    if (auto block = index->blocks.find(GraphBlockKey(row / kGraphBlockRows, col / kGraphBlockCols));
        block != index->blocks.end()) {
        for (uint32_t id : block->second)
            look(id);
    }
    for (uint32_t id : index->wide)
        look(id);
    // A formula reading both A1 and A1:B2 is found twice for A1; sorting the ids brings repeats
    // together for unique to drop.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (uint32_t id : found)
        places.push_back({ m_nodes[id].sheet, m_nodes[id].col, m_nodes[id].row });
    std::sort(places.begin(), places.end(), [this](const Place& a, const Place& b) {
        const int32_t sa = m_workbook.FindWorksheetIndex(a.sheet), sb = m_workbook.FindWorksheetIndex(b.sheet);
        if (sa != sb)
            return sa < sb;
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    return places;
}

std::vector<DependencyGraph::Area> DependencyGraph::GetPrecedents(Worksheet* sheet, int32_t col, int32_t row)
{
    std::vector<Area> areas;
    SheetIndex* index = FindIndex(sheet);
    if (!index)
        return areas;
    auto found = index->formulas.find(GraphPlaceKey(col, row));
    if (found == index->formulas.end())
        return areas;
    for (uint32_t id : m_nodes[found->second].areas)
        areas.push_back(m_areas[id].area);
    return areas;
}

// Vectors count by capacity, since unused room is allocated too; hash maps count by entries plus
// their bucket arrays.
size_t DependencyGraph::GetByteSize() const
{
    size_t bytes = m_nodes.capacity() * sizeof(Node) + m_freeNodes.capacity() * sizeof(uint32_t)
        + m_areas.capacity() * sizeof(AreaRecord) + m_volatile.capacity() * sizeof(Reader);
    for (const Node& node : m_nodes)
        bytes += node.areas.capacity() * sizeof(uint32_t);
    for (const AreaRecord& area : m_areas)
        bytes += area.readers.capacity() * sizeof(Reader);
    // Hash nodes: the key, the value and about two pointers each.
    for (const auto& index : m_sheets) {
        bytes += sizeof(SheetIndex);
        // With 8-byte pointers an entry comes to 8 + 4 + 16 = 28 bytes, so 100 formulas add 2800
        // bytes before the buckets.
        bytes += index->formulas.size() * (sizeof(uint64_t) + sizeof(uint32_t) + 2 * sizeof(void*))
            + index->formulas.bucket_count() * sizeof(void*);
        bytes += index->areaIds.size() * (sizeof(Area) + sizeof(uint32_t) + 2 * sizeof(void*))
            + index->areaIds.bucket_count() * sizeof(void*);
        for (const auto& block : index->blocks)
            bytes += sizeof(uint64_t) + 2 * sizeof(void*) + sizeof(block.second)
                + block.second.capacity() * sizeof(uint32_t);
        bytes += index->blocks.bucket_count() * sizeof(void*) + index->wide.capacity() * sizeof(uint32_t);
    }
    return bytes;
}

} // namespace kelmo

#pragma once

// Which formulas read which cells, kept by the workbook so that an edit
// clears the cached values of what reads the edited cells (transitively)
// and of the volatile formulas, instead of every value of the workbook.
//
// A formula is known by its place (sheet, column, row), not by its cell
// object, since edits replace cells. What it reads is kept as areas: a
// single cell, a range, whole rows or columns are each one rectangle, and
// equal rectangles are shared, so a formula costs its references, never the
// cells a range covers. Names and table references count by what they stand
// for in the formula's cell. A formula whose reads cannot be known before it
// runs (OFFSET, INDIRECT, random numbers, the clock) is volatile: every edit
// clears it.
//
// Removal is lazy: a formula that goes away bumps its serial, and the areas
// drop stale readers when next walked. The graph is rebuilt from the sheets
// after any change it is not told about (MarkStale).

#include "Engine/Spreadsheet/Formula/CellContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kelmo {

class Cell;
class Workbook;
class Worksheet;

class DependencyGraph {
public:
    // A rectangle of one sheet, corners inclusive.
    struct Area {
        Worksheet* sheet = nullptr;
        int32_t col1 = 0;
        int32_t row1 = 0;
        int32_t col2 = 0;
        int32_t row2 = 0;
        bool operator==(const Area&) const = default;
    };
    struct Place {
        Worksheet* sheet = nullptr;
        int32_t col = 0;
        int32_t row = 0;
        bool operator==(const Place&) const = default;
    };

    explicit DependencyGraph(Workbook& workbook);
    ~DependencyGraph();
    DependencyGraph(const DependencyGraph&) = delete;
    DependencyGraph& operator=(const DependencyGraph&) = delete;

    bool IsBuilt() const { return m_bBuilt; }
    // Forgets everything; the next Build starts afresh.
    void MarkStale();
    // Reads every formula of every sheet. False when the workbook changed
    // underneath (a name parsed on first use cleared the caches), which
    // leaves the graph stale.
    bool Build();

    // The formulas in the rectangle are read again, and the cached values of
    // the cells there, of every formula reading them (transitively) and of
    // the volatile formulas are cleared.
    void CellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2);

    // What the formula at the place reads, found from its tree now (areas
    // in the order met, duplicates dropped); volatile set when its reads
    // cannot be known ahead.
    static void CollectPrecedents(Cell* cell, std::vector<Area>& areas, bool* isVolatile);
    // The formulas the graph lists as reading the place directly, sorted by
    // sheet order, row and column.
    std::vector<Place> GetDependents(Worksheet* sheet, int32_t col, int32_t row);
    // The areas the graph holds for the formula at the place; empty when it
    // holds no formula there.
    std::vector<Area> GetPrecedents(Worksheet* sheet, int32_t col, int32_t row);
    size_t GetFormulaCount() const { return m_uiLiveNodes; }
    // The graph's heap bytes, approximately.
    size_t GetByteSize() const;

private:
    struct Node;
    struct AreaRecord;
    struct SheetIndex;
    struct Reader {
        uint32_t node;
        uint32_t serial;
    };

    SheetIndex& IndexFor(Worksheet* sheet);
    SheetIndex* FindIndex(Worksheet* sheet) const;
    void AddFormula(Worksheet* sheet, int32_t col, int32_t row, Cell* cell);
    void RemoveFormula(SheetIndex& index, uint64_t key);
    uint32_t InternArea(const Area& area);
    bool NodeLive(const Reader& reader) const;
    // Queues the live readers of every area of the sheet meeting the
    // rectangle that has not fired in this pass.
    void FireAreas(
        Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2, std::vector<uint32_t>& queue);
    void FireArea(AreaRecord& area, std::vector<uint32_t>& queue);

    Workbook& m_workbook;
    bool m_bBuilt = false;
    bool m_bBuilding = false;
    bool m_bChangedWhileBuilding = false;
    std::vector<Node> m_nodes;
    std::vector<uint32_t> m_freeNodes;
    size_t m_uiLiveNodes = 0;
    std::vector<AreaRecord> m_areas;
    std::vector<std::unique_ptr<SheetIndex>> m_sheets;
    std::vector<Reader> m_volatile;
    uint32_t m_uiPass = 0;
};

} // namespace kelmo

#pragma once

// The control bench's stand-in for the worksheet editor's key listening:
// it observes the trapper's nine names and moves the grid's selection as
// the editor does (an arrow moves the active cell and collapses the
// selection to it, a shifted arrow moves the selection's far corner, Return
// goes to the formula bar), printing each name and the selection's A1
// range, one line each.

#include "App/Classes/UI/Grid/Region.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelmo {

class GridView;

class CursorKeyBenchHost final {
public:
    // line: where each "NAME RANGE" line goes (standard output when empty).
    CursorKeyBenchHost(GridView& grid, std::function<void(const std::string&)> line = {});
    ~CursorKeyBenchHost();
    CursorKeyBenchHost(const CursorKeyBenchHost&) = delete;
    CursorKeyBenchHost& operator=(const CursorKeyBenchHost&) = delete;

    // The selection one cell at (row, col), the active cell.
    void selectCell(int32_t row, int32_t col);
    // The move a name asks for; false for a name that moves nothing.
    bool apply(const String& name);
    // "B2" or "C4:D5".
    std::string rangeText() const;
    static std::string CellName(int32_t row, int32_t col);

private:
    GridView& m_grid;
    std::function<void(const std::string&)> m_line;
    int32_t m_activeRow = 0, m_activeCol = 0, m_farRow = 0, m_farCol = 0;
};

} // namespace kelmo

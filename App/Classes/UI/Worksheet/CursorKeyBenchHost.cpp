/*
 * Turns key notifications into moves of a grid selection and writes one line for each. The state
 * is two cells, the active one and the far corner, and the selection is the rectangle they span.
 * The handler set up in the constructor calls apply to move the corners and update the grid, then
 * rangeText to describe the result. The corners are pushed to the grid and not read back, so
 * selectCell has to be called to start from another cell.
 */
#include "App/Classes/UI/Worksheet/CursorKeyBenchHost.h"

#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/CursorKeyTrapper.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>
#include <cstdio>

namespace kelmo {

namespace {

// The closing null pointer is what stops the constructor's loop, so it must stay last.
const String* const* Names()
{
    static const String* const names[]
        = { &CursorKeyTrapper::kCursorKeyUp(), &CursorKeyTrapper::kCursorKeyDown(), &CursorKeyTrapper::kCursorKeyLeft(),
              &CursorKeyTrapper::kCursorKeyRight(), &CursorKeyTrapper::kCursorKeyShiftUp(),
              &CursorKeyTrapper::kCursorKeyShiftDown(), &CursorKeyTrapper::kCursorKeyShiftLeft(),
              &CursorKeyTrapper::kCursorKeyShiftRight(), &CursorKeyTrapper::kReturnPressedKey(), nullptr };
    return names;
}

int32_t Clamped(int64_t value, int64_t limit)
{
    // Takes 64-bit values so that a step added to an int32_t cannot overflow before the clamp. A
    // move up from row 0 gives -1, which becomes 0 again.
    return int32_t(std::clamp<int64_t>(value, 0, limit - 1));
}

} // namespace

CursorKeyBenchHost::CursorKeyBenchHost(GridView& grid, std::function<void(const std::string&)> line)
    : m_grid(grid),
      m_line(std::move(line))
{
    for (const String* const* name = Names(); *name; ++name) {
        // apply runs before rangeText, so the line shows the selection after the move:
        // kCursorKeyDown from B2 prints "kCursorKeyDown B3".
        NotificationCenter::Default().AddObserver(this, *name, nullptr, [this](const Notification& n) {
            // Return (the one name that moves nothing) goes to the formula bar.
            const std::string line = n.Name().UTF8() + " " + (apply(n.Name()) ? rangeText() : "formula bar");
            if (m_line) {
                m_line(line);
            } else {
                std::printf("%s\n", line.c_str());
                std::fflush(stdout);
            }
        });
    }
}

CursorKeyBenchHost::~CursorKeyBenchHost()
{
    // The handlers capture this, so they must not outlive the object.
    NotificationCenter::Default().RemoveObserver(this);
}

void CursorKeyBenchHost::selectCell(int32_t row, int32_t col)
{
    m_activeRow = m_farRow = Clamped(row, SheetLimits::kMaxRows);
    m_activeCol = m_farCol = Clamped(col, SheetLimits::kMaxColumns);
    m_grid.selectCellAtRow(m_activeRow, m_activeCol);
}

bool CursorKeyBenchHost::apply(const String& name)
{
    int dr = 0, dc = 0;
    bool extend = false;
    if (name.View() == CursorKeyTrapper::kCursorKeyUp().View())
        dr = -1;
    else if (name.View() == CursorKeyTrapper::kCursorKeyDown().View())
        dr = 1;
    else if (name.View() == CursorKeyTrapper::kCursorKeyLeft().View())
        dc = -1;
    else if (name.View() == CursorKeyTrapper::kCursorKeyRight().View())
        dc = 1;
    else if (name.View() == CursorKeyTrapper::kCursorKeyShiftUp().View())
        dr = -1, extend = true;
    else if (name.View() == CursorKeyTrapper::kCursorKeyShiftDown().View())
        dr = 1, extend = true;
    else if (name.View() == CursorKeyTrapper::kCursorKeyShiftLeft().View())
        dc = -1, extend = true;
    else if (name.View() == CursorKeyTrapper::kCursorKeyShiftRight().View())
        dc = 1, extend = true;
    else
        return false;
    // A shifted arrow moves only the far corner. With C4 active and D5 far, Shift-Up gives C4:D4,
    // and a second one gives C3:D4 with C4 still active.
    if (extend) {
        m_farRow = Clamped(int64_t(m_farRow) + dr, SheetLimits::kMaxRows);
        m_farCol = Clamped(int64_t(m_farCol) + dc, SheetLimits::kMaxColumns);
    } else {
        // A plain arrow steps from the active cell, not from the far corner: Down on C4:D5 with C4
        // active selects C5.
        m_activeRow = m_farRow = Clamped(int64_t(m_activeRow) + dr, SheetLimits::kMaxRows);
        m_activeCol = m_farCol = Clamped(int64_t(m_activeCol) + dc, SheetLimits::kMaxColumns);
    }
    // The far corner may lie above or left of the active cell, hence the minimum and the absolute
    // difference. Active C4 with far A2 gives row 1, column 0, three rows by three columns.
    Region region = RegionMake(std::min(m_activeRow, m_farRow), std::min(m_activeCol, m_farCol),
        std::abs(m_farRow - m_activeRow) + 1, std::abs(m_farCol - m_activeCol) + 1, false, false);
    m_grid.selectRegion(region);
    m_grid.scrollToSelection();
    return true;
}

std::string CursorKeyBenchHost::CellName(int32_t row, int32_t col)
{
    std::string letters;
    // Column letters have no zero digit, so one is subtracted at each step. Column 27 starts as c
    // = 28, which yields B and leaves 1, which yields A: "AB".
    for (int64_t c = int64_t(col) + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(int64_t(row) + 1);
}

std::string CursorKeyBenchHost::rangeText() const
{
    const int32_t r0 = std::min(m_activeRow, m_farRow), r1 = std::max(m_activeRow, m_farRow);
    const int32_t c0 = std::min(m_activeCol, m_farCol), c1 = std::max(m_activeCol, m_farCol);
    if (r0 == r1 && c0 == c1)
        return CellName(r0, c0);
    return CellName(r0, c0) + ":" + CellName(r1, c1);
}

} // namespace kelmo

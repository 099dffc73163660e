#pragma once

// Exact look-ups along one line of cells (the first column or row of a
// VLOOKUP or HLOOKUP table, a MATCH list), answered by a hash probe instead
// of a walk, so a sheet of n such formulas over an n-row table costs n, not
// n squared.
//
// The workbook keeps one index per line and kind of look-up. An index holds,
// for each key, the first position along the line where a cell has it; the
// answer is the one the walk gives, so callers take it in place of their
// walk and fall back to the walk whenever Find says it cannot answer.
//
// Only lines of plain values are indexed: a formula on the line would be
// evaluated out of the walk's order (reading cells the walk never reaches
// can close a cycle the walk does not), and its value can change without the
// line being edited. An edit meeting the line drops its index; a cache clear
// drops them all. The criteria summaries (CriteriaIndex) are kept here too,
// and go the same way.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Functions/Statistics/CriteriaIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmo {

class CellRange;
class Worksheet;

class LookupIndex {
public:
    enum class Mode : uint8_t {
        // VLOOKUP and HLOOKUP: only cells of the sought kind; text ignoring
        // case; errors and empty cells passed over.
        kSameKind,
        // MATCH: every non-empty cell read as the sought kind (a text as the
        // number 0), text compared exactly; the first error ends the line.
        kConverted,
        // MATCH of type 1 for a number: every non-empty cell read as a
        // number (a text as 0), the line ending at the first error; kept as
        // the running maximum, so the first cell above the sought number is
        // a binary search.
        kAscending,
    };
    // Lines shorter than this are walked: the walk costs less than a build.
    static constexpr int32_t kMinLength = 64;
    // Positions held over all indexes; past this the indexes are dropped
    // before a new one is built.
    static constexpr size_t kMaxPositions = size_t(1) << 23;

    // The line: (col, row) onwards for length cells, down (vertical) or
    // across, inside range. True with *position the first position (0 on)
    // whose cell equals the sought value (-1 for none); false when the
    // index cannot answer and the caller walks.
    bool Find(CellRange* range, bool vertical, int32_t length, Mode mode, int32_t soughtType, CellContentBase* sought,
        CellContext* context, CellStack* stack, int32_t* position);

    // MATCH of type 1 for the number sought along the line: the walk stops
    // at the first cell above it and answers the last non-empty position
    // before (1 on; 0 for none). False when the index cannot answer.
    bool FindLastNotAbove(CellRange* range, bool vertical, int32_t length, double sought, CellContext* context,
        CellStack* stack, int32_t* position);

    // The cells of the rectangle changed: indexes over lines meeting it go,
    // and the criteria summaries over ranges meeting it.
    void CellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    void Clear();
    // Off, every Find walks and every criterion is walked (tests compare the
    // two answers).
    void SetEnabled(bool enabled)
    {
        m_bEnabled = enabled;
        m_criteria.SetEnabled(enabled);
        Clear();
    }
    CriteriaIndex& GetCriteriaIndex() { return m_criteria; }
    size_t GetIndexCount() const { return m_indexes.size(); }
    // How many Finds the indexes answered (tests).
    size_t GetAnswerCount() const { return m_uiAnswers; }

private:
    struct LineKey {
        Worksheet* sheet;
        int32_t col1;
        int32_t row1;
        int32_t col2;
        int32_t row2;
        Mode mode;
        int32_t soughtType;
        bool operator==(const LineKey&) const = default;
    };
    struct LineKeyHash {
        size_t operator()(const LineKey& key) const;
    };
    struct Line {
        // False for a line that holds a formula: the caller walks.
        bool usable = true;
        std::unordered_map<std::u16string, int32_t> texts;
        std::unordered_map<uint64_t, int32_t> numbers;
        int32_t logicals[2] = { -1, -1 };
        // The first number cell that is NaN: it equals any sought number.
        int32_t firstNaN = -1;
        // kAscending: the non-empty positions before the first error, and
        // the running maximum of their numbers (NaN, which stops no walk,
        // taken as -inf).
        std::vector<int32_t> ascendingAt;
        std::vector<double> runningMax;
        size_t positions = 0;
    };

    void ClearLines();
    // The line's index, built on first use; none when it cannot answer.
    const Line* GetLine(CellRange* range, bool vertical, int32_t length, Mode mode, int32_t soughtType,
        CellContext* context, CellStack* stack);
    void Build(Line& line, CellRange* range, bool vertical, int32_t length, Mode mode, int32_t soughtType,
        CellContext* context, CellStack* stack);

    std::unordered_map<LineKey, Line, LineKeyHash> m_indexes;
    CriteriaIndex m_criteria;
    size_t m_uiPositions = 0;
    size_t m_uiAnswers = 0;
    bool m_bEnabled = true;
};

} // namespace kelmo

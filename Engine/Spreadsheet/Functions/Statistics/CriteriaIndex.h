#pragma once

// Counts and sums of COUNTIF, SUMIF, COUNTIFS and SUMIFS answered from a
// summary of the tested cells kept per range, instead of a walk of the range
// per call, so a sheet of n such formulas over an n-row column costs about
// n, not n squared. RANK, LARGE and SMALL read their lists from the same
// summary.
//
// Two summaries, each built on first use over the cells that exist (never
// per place of the range), so whole-column and whole-sheet ranges cost the
// cells the sheet holds:
// - the cells of one range by kind: its numbers sorted, counts of logicals,
//   of each error, of empty cells and texts, and of each text form folded
//   as the wildcard matcher folds it. COUNTIF with any criterion but a
//   wildcard text or a text ordering answers from it, and RANK.
// - for criteria that each match one class of cells (= a number, a logical,
//   an error, a text without wildcards), the count and the sum of each
//   combination of classes over the tested ranges, the sums added in the
//   walk's order so they equal the walk's to the last bit. SUMIF, COUNTIFS
//   and SUMIFS answer from it.
//
// The summaries live in the workbook's LookupIndex and go with its lines:
// an edit meeting a summarised range drops the summary, a cache clear drops
// all. As there, ranges holding a formula are left to the walk.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmo {

class CellCriteria;
class Worksheet;

// The cells of a range by kind (places without a cell are not counted).
struct CriteriaCellStats {
    // Number cells, NaN apart (a NaN compares equal to any number).
    std::vector<double> sortedNumbers;
    double nanNumbers = 0;
    double logicals[2] = { 0, 0 };
    std::unordered_map<int32_t, double> errors;
    double errorCells = 0;
    // Cells holding no value.
    double emptyCells = 0;
    // Text cells whose text is empty, and the others.
    double emptyTexts = 0;
    double texts = 0;
    // Every cell's value as text, each unit upper-cased as the wildcard
    // matcher does; cells whose text is empty apart.
    std::unordered_map<std::u16string, double> forms;
    double emptyForms = 0;
    double cells = 0;
    // The code of the first error cell, row by row; 0 for none.
    int32_t firstError = 0;
    // The samples LARGE and SMALL take from the range (numbers and numeric
    // texts), sorted; a NaN among them leaves them to the walk.
    std::vector<double> sortedSamples;
    bool samplesHaveNaN = false;
};

class CriteriaIndex {
public:
    // A rectangle of a sheet, top-left and size.
    struct Area {
        Worksheet* sheet = nullptr;
        int32_t top = 0;
        int32_t left = 0;
        int32_t rows = 0;
        int32_t columns = 0;
    };

    // Ranges of fewer places are walked: the walk costs less than a build.
    static constexpr double kMinPlaces = 64;
    // Cells summarised over all summaries at most; past this they are
    // dropped before a new one is built.
    static constexpr size_t kMaxCells = size_t(1) << 23;

    // The summary of the cells of area, or none when the walk must answer
    // (a formula in the range, caching off, too small a range).
    const CriteriaCellStats* GetStats(const Area& area, CellContext* context, CellStack* stack);
    // The summary when one is already built; never builds.
    const CriteriaCellStats* FindStats(const Area& area) const;

    // The count of places where every tested cell (tested[i] at the same
    // offset) satisfies criteria[i], and the sum there of summed (the
    // tested cell itself when none): numbers only, or numbers and numeric
    // text when numericText. False when the walk must answer: a criterion
    // matching more than one class of cells, a formula in a range, sizes
    // unequal.
    bool CountAndSum(const std::vector<Area>& tested, const std::vector<CellCriteria*>& criteria, const Area* summed,
        bool numericText, CellContext* context, CellStack* stack, double* count, double* sum);

    void CellsChanged(Worksheet* sheet, int32_t col1, int32_t row1, int32_t col2, int32_t row2);
    void Clear();
    void SetEnabled(bool enabled)
    {
        m_bEnabled = enabled;
        Clear();
    }
    size_t GetSummaryCount() const { return m_entries.size(); }
    // How many calls the summaries answered (tests).
    size_t GetAnswerCount() const { return m_uiAnswers; }

private:
    struct Totals {
        double count = 0;
        double sum = 0;
    };
    struct Entry {
        // The rectangles read, for the edits that drop the entry.
        std::vector<Area> areas;
        bool usable = true;
        CriteriaCellStats stats;
        std::unordered_map<std::u16string, Totals> groups;
        size_t cells = 0;
    };

    bool Usable(const Area& area) const;
    Entry* Insert(std::string key, std::vector<Area> areas);
    void BuildStats(Entry& entry, const Area& area, CellContext* context, CellStack* stack);
    void BuildGroups(Entry& entry, const std::vector<Area>& tested, const std::u16string& families, const Area* summed,
        bool numericText, CellContext* context, CellStack* stack);

    std::unordered_map<std::string, Entry> m_entries;
    size_t m_uiCells = 0;
    size_t m_uiAnswers = 0;
    bool m_bEnabled = true;
};

} // namespace kelmo

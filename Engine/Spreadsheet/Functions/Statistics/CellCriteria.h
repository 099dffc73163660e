#pragma once

// One criterion of COUNTIF, SUMIF, COUNTIFS and SUMIFS ("apple", ">5",
// "<>#N/A", "a*"): a comparison, an operand and the test of a cell against
// them.
//
// A criterion text splits into an operator (=, <>, <, >, <=, >=, or none for
// equality) and an operand typed as a cell entry would be: a number, date or
// percentage compares with number cells only (never numeric text); TRUE and
// FALSE with logical cells; an error literal with error cells; anything else
// is a text. A text compared for equality matches without regard to case,
// with "*" (any run), "?" (one unit) and "~" (the next unit literally); the
// matcher keeps one resume point per "*", so its time is linear in the
// cell's text whatever the pattern.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmo {

struct CriteriaCellStats;

// The compiled form of a wildcard text: its units upper-cased one by one (a
// unit whose capital is not one unit keeps its case, so positions hold) and
// cut at each "*" into segments, where '?' marks a wildcard unit.
class WildcardPattern final {
public:
    // Units of a pattern, at most: a criterion is at most 255 units long.
    static constexpr size_t kMaxUnits = 256;

    // A longer pattern is cut to kMaxUnits units.
    explicit WildcardPattern(std::u16string_view pattern);

    // Whether the whole text matches.
    bool Matches(std::u16string_view text) const;

    static char16_t UpperUnit(char16_t unit);

private:
    using Mask = std::array<uint64_t, kMaxUnits / 64>;
    struct Segment {
        std::u16string units;
        // One flag per unit: a '?' that matches any unit.
        std::vector<bool> any;
        // For the search: per unit, the positions it matches; other units
        // match the '?' positions only.
        std::unordered_map<char16_t, Mask> masks;
        Mask anyMask {};
    };

    // Whether the segment matches the text at the position.
    static bool MatchesAt(const Segment& segment, std::u16string_view text, size_t position);
    // The first position at or after from where the segment matches and
    // ends by end; npos when none. Bit-parallel, so each text unit costs one
    // step per 64 units of the segment.
    static size_t Find(const Segment& segment, std::u16string_view text, size_t from, size_t end);

    std::vector<Segment> m_segments;
    bool m_bHasRun = false;
};

class CellCriteria final : public Object {
public:
    // Comparison codes.
    enum : int32_t {
        kTextEqual = 0,
        kTextNotEqual = 1,
        kEqual = 2,
        kNotEqual = 3,
        kLess = 4,
        kGreater = 5,
        kLessOrEqual = 6,
        kGreaterOrEqual = 7
    };

    // A text operand.
    CellCriteria(int32_t type, const String* text);
    // A number, logical or empty operand (operand type 2, 6 or 0).
    CellCriteria(int32_t type, int32_t operandType, double value);
    // An error operand.
    CellCriteria(int32_t type, int32_t errorCode, bool);

    // The longest criterion text; a longer one is #VALUE!.
    static constexpr size_t kMaxCriterionLength = 255;

    // The criterion of one value: a text is split and typed; a number,
    // logical, error or empty value is an equality. None for a multi-cell
    // range, and none with #VALUE! in error for a text that is too long.
    static RefPtr<CellCriteria> SetupCritera(
        CellContext* context, CellContentBase* value, CellStack* stack, int32_t* error);
    static RefPtr<CellCriteria> SetupCriteriaFromText(CellContext* context, const String* text);
    // The operator code at the text's start (-1 none) and where the operand
    // starts.
    static int32_t GetOperatorType(std::u16string_view text, size_t* operandStart);

    // Whether a cell's value (none for an empty cell) satisfies the
    // criterion.
    bool MatchCellContent(CellContext* context, CellContentBase* value, CellStack* stack);

    int32_t GetType() const { return m_eType; }
    int32_t GetOperandType() const { return m_eOperandType; }

    // The class of cells an equality criterion matches: u'N' a number, u'L'
    // a logical, u'E' an error, u'T' a text form (folded, no wildcards); 0
    // when the criterion matches cells of several classes or empty cells.
    char16_t GetGroupFamily() const;
    // Appends the class's key: equal to a cell's key exactly when the cell
    // satisfies the criterion.
    void AppendGroupKey(std::u16string& key) const;
    // Appends a cell's key in a family; false when the cell is of no class
    // there (it satisfies no criterion of the family).
    static bool AppendCellGroupKey(
        char16_t family, CellContentBase* value, CellContext* context, CellStack* stack, std::u16string& key);
    // Of the cells a summary describes, how many satisfy the criterion;
    // false when the summary cannot tell (a wildcard text, an ordering of
    // texts) and the cells must be walked.
    bool CountFromStats(const CriteriaCellStats& stats, double* count) const;

private:
    bool MatchNumber(int32_t cellType, double number) const;
    bool MatchLogical(int32_t cellType, bool flag) const;
    bool MatchErrorValue(int32_t cellType, int32_t code) const;
    bool MatchText(CellContext* context, CellContentBase* value, int32_t cellType, CellStack* stack);
    bool Compare(int32_t order) const;

    int32_t m_eType;
    RefPtr<String> m_psValue;
    int32_t m_eOperandType;
    double m_dValue = 0;
    int32_t m_eErrorValue = 0;
    // "=" or "<>" written with nothing after: only cells holding nothing
    // are equal (a formula's empty text is not).
    bool m_bBlankOperand = false;
    std::unique_ptr<WildcardPattern> m_paWildcardParts;
};

} // namespace kelmo

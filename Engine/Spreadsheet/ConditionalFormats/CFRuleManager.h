#pragma once

// The conditional formats of one sheet. For one cell and one kind of
// formatting the manager asks the back-end, in priority order, for the
// next rule that covers the cell, makes the rule object on first meeting
// (CFRule.h, CFValueBasedRule.h), keeps it in its cache, lets it compute its
// range data and lets its evaluator judge the cell: the first rule that
// sets the kind and holds wins. Icons and data bars come from the first
// icon-set or data-bar rule that covers the cell only.
//
// The per-cell results (CellCFFormat) carry the manager's generation:
// Reset (structure edits) starts a new one and re-initialises the results
// of the cells inside rule ranges; ValuesChanged (every value edit) starts
// a new one without any walk, so results recompute on their next read, and
// marks every cached rule's range data for recomputation on its next use.
//
// Without a back-end every lookup answers that no conditional format
// applies and Setup does nothing.

#include "Engine/Spreadsheet/ConditionalFormats/BarInfo.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFRule.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class CellBorderLineInfo;
class CFDataBarRule;
class CFIconRule;
class FormatInfo;
class KelmoGradient;
class Worksheet;

class CFRuleManager final : public Object {
public:
    static Ref<CFRuleManager> Create(Worksheet* worksheet) { return adoptRef(new CFRuleManager(worksheet)); }

    // Every rule type but data bar and icon set.
    static constexpr int32_t kOrdinaryTypeMask = 0x7FFFF77F;

    // Gives every existing cell inside a rule range a result of the current
    // generation, to be computed on its next read.
    void Setup();
    void Reset();
    // A value somewhere changed: results and rule data are out of date.
    void ValuesChanged();
    // A sheet is going away: the rules' parsed formulas stop pointing at it
    // (they read #REF! from then on).
    void InvalidateReferenceToWorksheet(Worksheet* worksheet);
    uint32_t GetRefCount() const { return m_ulRefCount; }
    // Whether the last Setup found any rule range.
    bool HasRules() const { return m_bHasRules; }

    CFRule* GetCFRule(int32_t priority) const;
    CFIconRule* GetIconRule(int32_t priority) const;
    CFDataBarRule* GetDataBarRule(int32_t priority) const;
    // The rule that decides the kind (a CFFormatType) for the cell, or none.
    CFRule* GetCellCFRule(int32_t col, int32_t row, uint32_t kind);
    FormatInfo* GetCellFormatInfo(int32_t col, int32_t row, uint32_t kind);

    bool GetCellBackgroundColorDisplay(int32_t col, int32_t row, uint32_t* color);
    // The rule's gradient (borrowed) or none; state -1 no fill record, 0 a
    // fill without gradient, 1 a gradient.
    KelmoGradient* GetCellGradientDisplay(int32_t col, int32_t row, int32_t* state);
    RefPtr<CellBorderLineInfo> GetCellTopBorder(int32_t col, int32_t row) { return GetCellBorder(0, col, row); }
    RefPtr<CellBorderLineInfo> GetCellBottomBorder(int32_t col, int32_t row) { return GetCellBorder(1, col, row); }
    RefPtr<CellBorderLineInfo> GetCellLeftBorder(int32_t col, int32_t row) { return GetCellBorder(2, col, row); }
    RefPtr<CellBorderLineInfo> GetCellRightBorder(int32_t col, int32_t row) { return GetCellBorder(3, col, row); }
    bool GetCellTextColorDisplay(int32_t col, int32_t row, uint32_t* color);
    bool GetCellBoldDisplay(int32_t col, int32_t row, bool* bold);
    bool GetCellItalicDisplay(int32_t col, int32_t row, bool* italic);
    bool GetCellStrikeThroughDisplay(int32_t col, int32_t row, bool* strike);
    bool GetCellUnderlineTypeDisplay(int32_t col, int32_t row, int32_t* type);
    // The rule's code (borrowed) or none.
    String* GetCellNumberFormatCodeDisplay(int32_t col, int32_t row);
    // Priority out: 0 first, then the icon rule's priority.
    bool GetCellIconDisplay(
        int32_t col, int32_t row, int32_t* iconSetType, uint32_t* iconIndex, bool* showValue, int32_t* priority);
    BarInfo* GetCellBarDisplay(int32_t col, int32_t row, double* fraction, int32_t* priority);

    // Drops the cached rules whose ranges lie wholly inside the span; -1 and
    // -1 stand for every column (row).
    void CleanupCFRules(int32_t col1, int32_t col2, int32_t row1, int32_t row2);

    Worksheet* GetWorksheet() const { return m_Worksheet; }
    void SetWorksheet(Worksheet* worksheet) { m_Worksheet = worksheet; }
    const std::vector<Ref<CFRule>>& GetCFRules() const { return m_CFRules; }
    void SetCFRules(std::vector<Ref<CFRule>> rules) { m_CFRules = std::move(rules); }

    // How many rule lookups (ordinary, icon, bar) were asked.
    uint64_t GetLookupCount_() const { return m_uiLookups; }

private:
    explicit CFRuleManager(Worksheet* worksheet) : m_Worksheet(worksheet) { }

    // The rule of the priority with its record fetched and refreshed as the
    // update count says, its range data computed when due; none when the
    // back-end cannot describe it. isNew tells whether it was just made.
    CFRule* PrepareRule(int32_t priority, uint32_t updateCount, int32_t col, int32_t row, int32_t expectedType);
    CFRule* FirstRuleOfType(int32_t col, int32_t row, int32_t type, int32_t* priority);
    RefPtr<CellBorderLineInfo> GetCellBorder(int32_t side, int32_t col, int32_t row);
    // The font of the cell's result for the format type when it carries the
    // field's bit; none otherwise.
    FormatFontInfo* GetCellFontInfo(int32_t col, int32_t row, uint32_t formatType, uint32_t bit);
    FormatInfo* FormatOf(CFRule* rule) const;

    Worksheet* m_Worksheet;
    std::vector<Ref<CFRule>> m_CFRules;
    uint32_t m_ulRefCount = 0;
    // Raised with every value change; a rule computed under an older one
    // recomputes its range data on its next use.
    uint32_t m_uiValueGeneration = 0;
    bool m_bHasRules = false;
    // Lookups in progress: a rule's evaluation that asks again (a cell
    // whose display reads the rules) is cut off here.
    uint32_t m_uiDepth = 0;
    uint64_t m_uiLookups = 0;
};

} // namespace kelmo

/*
 * Answers what conditional formatting gives one cell: fill, gradient, borders, font fields, number
 * format, icon or data bar. The display getters go through one of two lookups, the priority walk
 * in GetCellCFRule or the single question in FirstRuleOfType. Both hand the priority they found to
 * PrepareRule, which makes or refreshes the cached rule and has it compute its range data. The
 * getter then reads one record of the rule's FormatInfo or runs the rule's evaluator. Two counters
 * track staleness: m_ulRefCount stamps the cells' results, m_uiValueGeneration the rules' range
 * data.
 */
#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"

#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFValueBasedRule.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/ConditionalFormats/CellCFFormat.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <array>

namespace kelmo {

namespace {

// A lookup asked while this many are already running answers none: only a
// rule whose evaluation reads a display that asks the rules again nests, and
// two levels cover every legitimate case.
constexpr uint32_t kMaxCFLookupDepth = 4;
// Priorities the walk for one cell may visit; each step is a different rule
// of the back-end, so a sheet with more rules than this covering one cell
// is not a real file.
constexpr uint32_t kMaxCFRulesPerCell = 1u << 16;

// Counts a running lookup for as long as the scope lives, so each of the many early returns in the
// lookups gives its level back. It holds a reference, so the counter must outlive it.
struct CFDepthScope {
    explicit CFDepthScope(uint32_t& depth) : m_depth(depth) { ++m_depth; }
    ~CFDepthScope() { --m_depth; }
    uint32_t& m_depth;
};

} // namespace

// ---- Results

void CFRuleManager::Setup()
{
    LowLevelWorksheet* backEnd = m_Worksheet ? m_Worksheet->GetLowLevelWorksheet() : nullptr;
    if (!backEnd)
        return;
    std::vector<Ref<SpreadsheetReference>> references = backEnd->GetAllCFRuleReferences();
    m_bHasRules = !references.empty();
    // The cells inside the ranges; empty positions get their results from
    // their display formats when first drawn. Each range is walked once,
    // however many rules name it (10^5 rules over the whole sheet would
    // otherwise walk its rows 10^5 times).
    std::vector<std::array<int32_t, 4>> ranges;
    // Each range becomes {row min, column min, row max, column max}. Arrays compare element by
    // element, so sorting puts equal ranges side by side, which std::unique needs. For example
    // {1,1,5,2}, {1,1,9,1}, {1,1,5,2} shrinks to two entries. Only identical ranges merge; a cell
    // in two overlapping ranges is visited for both, which just re-initialises its result again.
    ranges.reserve(references.size());
    for (const Ref<SpreadsheetReference>& reference : references)
        ranges.push_back(
            { reference->GetRowMin(), reference->GetColMin(), reference->GetRowMax(), reference->GetColMax() });
    std::sort(ranges.begin(), ranges.end());
    ranges.erase(std::unique(ranges.begin(), ranges.end()), ranges.end());
    for (const std::array<int32_t, 4>& range : ranges) {
        ForEachExistingCell(m_Worksheet, range[0], range[1], range[2], range[3], [&](int32_t, int32_t, Cell* cell) {
            // A cell without a display format has nowhere to keep a result and is passed over.
            if (CellDisplayFormat* display = cell->GetDisplayFormat())
                display->CreateOrReInitCellCFFormat(this, m_ulRefCount, cell->GetCol(), cell->GetRow());
            return true;
        });
    }
}

void CFRuleManager::Reset()
{
    // Raised before Setup, because Setup stamps the results with m_ulRefCount; in the other order
    // they would carry the old generation. The rule cache and m_uiValueGeneration are left as they
    // are.
    ++m_ulRefCount;
    Setup();
}

void CFRuleManager::ValuesChanged()
{
    // Constant cost however large the sheet: no cell and no rule is touched here. PrepareRule
    // compares generations for inequality, not order, so a counter that wraps round still reads as
    // a change.
    ++m_ulRefCount;
    ++m_uiValueGeneration;
}

void CFRuleManager::InvalidateReferenceToWorksheet(Worksheet* worksheet)
{
    // Only expression rules are asked for parsed content; the other rule types in the cache are
    // passed over.
    for (const Ref<CFRule>& rule : m_CFRules) {
        if (auto* expression = DynamicCast<CFExpressionRule>(rule.get())) {
            if (CellContentBase* content = expression->GetCellContent())
                content->InvalidateReferenceToWorksheet(worksheet);
        }
    }
    // The changed formulas can now give other answers, so results and range data computed from
    // them must count as stale too.
    ValuesChanged();
}

// ---- The rule cache

CFRule* CFRuleManager::GetCFRule(int32_t priority) const
{
    // Linear search; the first match in cache order wins. The pointer is borrowed and can die when
    // CleanupCFRules or SetCFRules takes the rule out of the cache.
    for (const Ref<CFRule>& rule : m_CFRules) {
        if (rule->GetlPriority() == priority)
            return rule.get();
    }
    return nullptr;
}

CFIconRule* CFRuleManager::GetIconRule(int32_t priority) const
{
    // Priority and type must both match. A rule with the right priority but another type does not
    // end the search, so the caller can rely on getting an icon rule or none.
    for (const Ref<CFRule>& rule : m_CFRules) {
        if (rule->GetlPriority() == priority)
            if (auto* icon = DynamicCast<CFIconRule>(rule.get()))
                return icon;
    }
    return nullptr;
}

CFDataBarRule* CFRuleManager::GetDataBarRule(int32_t priority) const
{
    for (const Ref<CFRule>& rule : m_CFRules) {
        if (rule->GetlPriority() == priority)
            if (auto* bar = DynamicCast<CFDataBarRule>(rule.get()))
                return bar;
    }
    return nullptr;
}

// Three cases: a priority not in the cache gets a new rule from the back-end's record, a cached
// rule with a non-zero update count takes new ranges, and a cached rule with a zero count is used
// as it stands. The data check after that is common to all three.
CFRule* CFRuleManager::PrepareRule(
    int32_t priority, uint32_t updateCount, int32_t col, int32_t row, int32_t expectedType)
{
    LowLevelWorksheet* backEnd = m_Worksheet->GetLowLevelWorksheet();
    CFRule* cached = nullptr;
    if (expectedType == kCFIconSet)
        cached = GetIconRule(priority);
    else if (expectedType == kCFDataBar)
        cached = GetDataBarRule(priority);
    else
        cached = GetCFRule(priority);
    // Holds a new rule until it reaches the cache, so a return before then frees it.
    RefPtr<CFRule> made;
    if (!cached) {
        std::vector<Ref<SpreadsheetReference>> references;
        int32_t type = 0;
        RefPtr<Object> info;
        bool pivot = false;
        // A record without ranges counts as no rule. The failing paths here all return before
        // ResetCFRuleUpdateCount, so the back-end's count is cleared only once its news has been
        // taken over.
        if (!backEnd->GetCellCFRuleInfo(priority, &references, &type, &info, &pivot) || references.empty())
            return nullptr;
        if (expectedType != 0 && type != expectedType)
            return nullptr;
        made = CFRule::CreateForType(type, info.get());
        if (!made)
            return nullptr;
        // Priority and ranges must be set before ComputeData below, which walks those ranges.
        made->SetlPriority(priority);
        made->SetpSpreadSheetReferences(std::move(references));
        made->SetbPivotTable(pivot);
        backEnd->ResetCFRuleUpdateCount(priority);
    } else if (updateCount != 0) {
        // Moved or resized ranges: take the new ones; the rule keeps the
        // record it was made with.
        std::vector<Ref<SpreadsheetReference>> references;
        int32_t type = 0;
        RefPtr<Object> info;
        bool pivot = false;
        // On failure the cached rule stays in the cache with its former ranges; only this lookup
        // answers none.
        if (!backEnd->GetCellCFRuleInfo(priority, &references, &type, &info, &pivot) || references.empty())
            return nullptr;
        cached->SetpSpreadSheetReferences(std::move(references));
        backEnd->ResetCFRuleUpdateCount(priority);
    }
    CFRule* rule = made ? made.get() : cached;
    // Range data is computed for a new rule, on an update count of 2, or when a value changed
    // since the last computation. For example, a rule stamped 3 is recomputed once after
    // ValuesChanged raises the generation to 4, then stamped 4, so lookups for the other cells of
    // the range reuse the data. The cell's position goes along as the place threshold formulas are
    // evaluated from.
    if (made || updateCount == 2 || rule->GetDataGeneration_() != m_uiValueGeneration) {
        rule->ComputeData(m_Worksheet, col, row, made != nullptr);
        rule->SetDataGeneration_(m_uiValueGeneration);
    }
    // Moves the ownership into the cache. The raw pointer taken above stays good, because the rule
    // object itself does not move.
    if (made)
        m_CFRules.push_back(made.releaseNonNull());
    return rule;
}

// Walks the rules covering the cell in rising priority until one decides. With priorities 2, 5 and
// 9 it asks from 1 and gets 2, which does not hold, then asks from 3 and gets 5, which holds and
// is returned; 9 is never looked at.
CFRule* CFRuleManager::GetCellCFRule(int32_t col, int32_t row, uint32_t kind)
{
    // Counted before the guards, so a lookup that is refused still counts.
    ++m_uiLookups;
    LowLevelWorksheet* backEnd = m_Worksheet ? m_Worksheet->GetLowLevelWorksheet() : nullptr;
    if (!backEnd || m_uiDepth >= kMaxCFLookupDepth)
        return nullptr;
    // Entered only after the depth test, so a refused lookup leaves the counter alone.
    CFDepthScope depth(m_uiDepth);
    // 64 bits: the walk asks for the priority after the last, and a file may
    // give the largest 32-bit one.
    int64_t last = 0;
    // Once the largest 32-bit priority has been visited nothing can follow it, so the walk stops.
    for (uint32_t step = 0; step < kMaxCFRulesPerCell && last < INT32_MAX; ++step) {
        int32_t priority = 0;
        uint32_t updateCount = 0;
        if (!backEnd->GetCellCFRulePriority(col, row, kOrdinaryTypeMask, kind, last + 1, &priority, &updateCount))
            return nullptr;
        // A back-end answering a priority not above the last would loop.
        if (priority <= last)
            return nullptr;
        last = priority;
        CFRule* rule = PrepareRule(priority, updateCount, col, row, 0);
        // A rule that cannot be prepared does not decide anything; the walk goes on with the next
        // priority.
        if (!rule)
            continue;
        // A colour scale ends the walk without being judged here. Whether it has a colour for this
        // cell is settled later by its evaluator, in GetCellBackgroundColorDisplay.
        if (DynamicCast<CFColorScaleRule>(rule))
            return rule;
        // A rule that is neither a colour scale nor judged true or false ends the walk with no
        // result.
        auto* judged = DynamicCast<CFBooleanBasedRule>(rule);
        if (!judged)
            return nullptr;
        if (judged->GetBooleanEvaluator()->Evaluate(m_Worksheet, col, row))
            return rule;
    }
    return nullptr;
}

// Colour scales carry no FormatInfo and give none here, which is why the background getter handles
// them before calling this.
FormatInfo* CFRuleManager::FormatOf(CFRule* rule) const
{
    auto* judged = DynamicCast<CFBooleanBasedRule>(rule);
    return judged ? judged->GetFormatInfo() : nullptr;
}

FormatInfo* CFRuleManager::GetCellFormatInfo(int32_t col, int32_t row, uint32_t kind)
{
    return FormatOf(GetCellCFRule(col, row, kind));
}

// ---- Display getters

bool CFRuleManager::GetCellBackgroundColorDisplay(int32_t col, int32_t row, uint32_t* color)
{
    CFRule* rule = GetCellCFRule(col, row, kCFFormatBackgroundColor);
    // A scale works out a colour per cell, so its evaluator writes the colour and its answer is
    // the result; other rules have one fixed background colour.
    if (auto* scale = DynamicCast<CFColorScaleRule>(rule))
        return static_cast<CFColorScaleRuleEvaluator*>(scale->GetEvaluator())->Evaluate(m_Worksheet, col, row, color);
    FormatInfo* format = FormatOf(rule);
    FormatBackgroundInfo* background = format ? format->GetBackgroundInfo_() : nullptr;
    if (!background)
        return false;
    // The caller may pass null to ask only whether a rule sets the colour. When the answer is
    // false, nothing is written on this path.
    if (color)
        *color = WorkbookHelper::GetRGBAColorFromSpreadsheetColor(background->GetBgColor(), m_Worksheet);
    return true;
}

KelmoGradient* CFRuleManager::GetCellGradientDisplay(int32_t col, int32_t row, int32_t* state)
{
    // Set before the lookup so that every return leaves a defined state.
    if (state)
        *state = -1;
    auto* rule = DynamicCast<CFBooleanBasedRule>(GetCellCFRule(col, row, kCFFormatGradient));
    FormatInfo* format = rule ? rule->GetFormatInfo() : nullptr;
    FormatBackgroundInfo* background = format ? format->GetBackgroundInfo_() : nullptr;
    if (!background)
        return nullptr;
    FormatGradientInfo* gradient = background->GetGradient();
    if (state)
        *state = gradient ? 1 : 0;
    if (!gradient)
        return nullptr;
    // Converted on first display and kept on the rule, so the other cells of the range share one
    // gradient instead of each building its own.
    if (!rule->GetGradient())
        rule->SetGradient(WorkbookHelper::GetKelmoGradientFromFormatGradientInfo(gradient, m_Worksheet));
    return rule->GetGradient();
}

RefPtr<CellBorderLineInfo> CFRuleManager::GetCellBorder(int32_t side, int32_t col, int32_t row)
{
    // Indexed by side: 0 top, 1 bottom, 2 left, 3 right. The selection of the border record below
    // uses the same order, so both must change together. The index is not checked, so side must be
    // 0 to 3.
    static constexpr uint32_t kKinds[4]
        = { kCFFormatTopBorder, kCFFormatBottomBorder, kCFFormatLeftBorder, kCFFormatRightBorder };
    FormatInfo* format = GetCellFormatInfo(col, row, kKinds[side]);
    FormatBordersInfo* borders = format ? format->GetBordersInfo_() : nullptr;
    if (!borders)
        return nullptr;
    FormatBorderInfo* border = side == 0 ? borders->GetTopBorder()
        : side == 1                      ? borders->GetBottomBorder()
        : side == 2                      ? borders->GetLeftBorder()
                                         : borders->GetRightBorder();
    if (!border)
        return nullptr;
    // A border may name a line type without a colour; it then gets this fixed colour and is not
    // marked automatic.
    if (!border->GetColor())
        return CellBorderLineInfo::Create(border->GetBorderType(), false, 0x000000FFu);
    return CellBorderLineInfo::Create(border->GetBorderType(), border->GetColor()->GetAuto(),
        WorkbookHelper::GetRGBAColorFromSpreadsheetColor(border->GetColor(), m_Worksheet));
}

// The format type picks the deciding rule, while the bit checks that its font record really
// carries the field. Callers must pass a matching pair, such as kCFFormatBold with
// FormatFontInfo::kBold.
FormatFontInfo* CFRuleManager::GetCellFontInfo(int32_t col, int32_t row, uint32_t formatType, uint32_t bit)
{
    FormatInfo* format = GetCellFormatInfo(col, row, formatType);
    FormatFontInfo* font = format ? format->GetFontInfo_() : nullptr;
    return font && font->Has(bit) ? font : nullptr;
}

bool CFRuleManager::GetCellTextColorDisplay(int32_t col, int32_t row, uint32_t* color)
{
    FormatFontInfo* font = GetCellFontInfo(col, row, kCFFormatTextColor, FormatFontInfo::kTextColor);
    if (font && color)
        *color = WorkbookHelper::GetRGBAColorFromSpreadsheetColor(font->GetTextColor(), m_Worksheet);
    return font != nullptr;
}

bool CFRuleManager::GetCellBoldDisplay(int32_t col, int32_t row, bool* bold)
{
    // The return value says whether a rule sets the field, not what it sets. A rule that turns
    // bold off gives true with *bold false; with no such rule the result is false and *bold keeps
    // its value. The other font getters work the same way.
    FormatFontInfo* font = GetCellFontInfo(col, row, kCFFormatBold, FormatFontInfo::kBold);
    if (font && bold)
        *bold = font->GetBold();
    return font != nullptr;
}

bool CFRuleManager::GetCellItalicDisplay(int32_t col, int32_t row, bool* italic)
{
    FormatFontInfo* font = GetCellFontInfo(col, row, kCFFormatItalic, FormatFontInfo::kItalic);
    if (font && italic)
        *italic = font->GetItalic();
    return font != nullptr;
}

bool CFRuleManager::GetCellStrikeThroughDisplay(int32_t col, int32_t row, bool* strike)
{
    FormatFontInfo* font = GetCellFontInfo(col, row, kCFFormatStrikeThrough, FormatFontInfo::kStrikeThrough);
    if (font && strike)
        *strike = font->GetStrikeThrough();
    return font != nullptr;
}

bool CFRuleManager::GetCellUnderlineTypeDisplay(int32_t col, int32_t row, int32_t* type)
{
    FormatFontInfo* font = GetCellFontInfo(col, row, kCFFormatUnderline, FormatFontInfo::kUnderline);
    if (font && type)
        *type = font->GetUnderlineType();
    return font != nullptr;
}

String* CFRuleManager::GetCellNumberFormatCodeDisplay(int32_t col, int32_t row)
{
    FormatInfo* format = GetCellFormatInfo(col, row, kCFFormatNumberFormat);
    // Null covers both cases: no rule decides the number format, or the deciding rule has no
    // number record.
    FormatNumberInfo* number = format ? format->GetNumberInfo_() : nullptr;
    return number ? number->GetFormatCode() : nullptr;
}

// Unlike GetCellCFRule this asks once and does not walk on: if the rule found cannot be prepared,
// the answer is none.
CFRule* CFRuleManager::FirstRuleOfType(int32_t col, int32_t row, int32_t type, int32_t* priority)
{
    ++m_uiLookups;
    LowLevelWorksheet* backEnd = m_Worksheet ? m_Worksheet->GetLowLevelWorksheet() : nullptr;
    if (!backEnd || m_uiDepth >= kMaxCFLookupDepth)
        return nullptr;
    CFDepthScope depth(m_uiDepth);
    int32_t found = 0;
    uint32_t updateCount = 0;
    // Only the first rule of the type that covers the cell counts.
    if (!backEnd->GetCellCFRulePriority(col, row, type, 0, 0, &found, &updateCount))
        return nullptr;
    // Written before the rule is prepared, so a caller can receive a priority although the lookup
    // then answers none.
    if (priority)
        *priority = found;
    return PrepareRule(found, updateCount, col, row, type);
}

bool CFRuleManager::GetCellIconDisplay(
    int32_t col, int32_t row, int32_t* iconSetType, uint32_t* iconIndex, bool* showValue, int32_t* priority)
{
    if (!m_Worksheet || !m_Worksheet->GetLowLevelWorksheet())
        return false;
    if (priority)
        *priority = 0;
    auto* rule = DynamicCast<CFIconRule>(FirstRuleOfType(col, row, kCFIconSet, priority));
    if (!rule)
        return false;
    // The static cast relies on CFIconRule::CreateEvaluator making a CFIconRuleEvaluator.
    // *iconIndex is also an input there, as the starting index, so the caller must initialise it.
    return static_cast<CFIconRuleEvaluator*>(rule->GetEvaluator())
        ->Evaluate(m_Worksheet, col, row, iconSetType, iconIndex, showValue);
}

BarInfo* CFRuleManager::GetCellBarDisplay(int32_t col, int32_t row, double* fraction, int32_t* priority)
{
    if (!m_Worksheet || !m_Worksheet->GetLowLevelWorksheet())
        return nullptr;
    if (priority)
        *priority = 0;
    auto* rule = DynamicCast<CFDataBarRule>(FirstRuleOfType(col, row, kCFDataBar, priority));
    if (!rule)
        return nullptr;
    // The bar belongs to the rule and is borrowed by the caller.
    return static_cast<CFDataBarRuleEvaluator*>(rule->GetEvaluator())->Evaluate(m_Worksheet, col, row, fraction);
}

// ---- Cleanup

void CFRuleManager::CleanupCFRules(int32_t col1, int32_t col2, int32_t row1, int32_t row2)
{
    // Decided first, removed after: the cache is not changed while walked.
    std::vector<bool> drop(m_CFRules.size(), false);
    for (size_t i = 0; i < m_CFRules.size(); ++i) {
        const auto& references = m_CFRules[i]->GetpSpreadSheetReferences();
        // Without ranges the box below would stay inverted, so such a rule is kept.
        if (references.empty())
            continue;
        // One box around all ranges of the rule must fit in the span. With columns 2 to 3 and 7 to
        // 8 the box is 2 to 8: a span of 1 to 8 covers it, 1 to 5 does not, and the rule stays
        // whole with both ranges.
        int32_t firstCol = INT32_MAX, lastCol = INT32_MIN, firstRow = INT32_MAX, lastRow = INT32_MIN;
        for (const Ref<SpreadsheetReference>& reference : references) {
            firstCol = std::min(firstCol, reference->GetColMin());
            lastCol = std::max(lastCol, reference->GetColMax());
            firstRow = std::min(firstRow, reference->GetRowMin());
            lastRow = std::max(lastRow, reference->GetRowMax());
        }
        const bool cols = (col1 == -1 && col2 == -1) || (col1 <= firstCol && lastCol <= col2);
        const bool rows = (row1 == -1 && row2 == -1) || (row1 <= firstRow && lastRow <= row2);
        drop[i] = cols && rows;
    }
    // Moves the kept rules forward in their old order. The write position never passes the read
    // position, so no unread entry is overwritten: with the middle one of three dropped, entry 2
    // moves to 1 and kept ends at 2.
    size_t kept = 0;
    for (size_t i = 0; i < m_CFRules.size(); ++i) {
        if (!drop[i])
            m_CFRules[kept++] = m_CFRules[i];
    }
    // Cutting the tail releases the cache's references. The back-end is not told, so a rule it
    // still reports is made afresh on its next lookup.
    m_CFRules.erase(m_CFRules.begin() + kept, m_CFRules.end());
}

} // namespace kelmo

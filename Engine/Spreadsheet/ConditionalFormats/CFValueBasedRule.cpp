/*
 * Turns the numbers inside a rule's ranges into a mixed colour, a bar length or an icon. The work
 * has two stages: ComputeData walks the ranges and stores bounds on the rule, then Evaluate places
 * a single cell's value against them, so ComputeData has to run first. CalculateMinMaxOrderedCells
 * serves all three rule types and leaves the cells' smallest and largest value in m_dMin and
 * m_dMax. Colour scales and data bars then overwrite those two with the bounds their thresholds
 * ask for, while icon sets keep the plain extremes. A cell that holds no number gets no result
 * from any evaluator.
 */
#include "Engine/Spreadsheet/ConditionalFormats/CFValueBasedRule.h"

#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellContext.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

// Used where no colour applies: colour scale entries without a colour, and a bar axis that is not
// to be drawn.
constexpr uint32_t kCFNoColor = 0xFFFFFF00u;

// Type 6 is the percentile threshold. Only percentiles need the full sorted list of values, so
// without one the range walk keeps just the two extremes.
bool CFAnyPercentile(const std::vector<Ref<CFValueObject>>& thresholds)
{
    return std::any_of(thresholds.begin(), thresholds.end(),
        [](const Ref<CFValueObject>& threshold) { return threshold->GetValueType() == 6; });
}

Ref<KelmoColor> CFMakeColor(uint32_t rgba)
{
    Ref<KelmoColor> color = KelmoColor::Create();
    color->SetColor_(rgba);
    return color;
}

RefPtr<KelmoColor> CFResolvedColor(const SpreadsheetColor* color, Worksheet* worksheet)
{
    // A missing colour stays null, so the bar can tell "not given" from a real colour.
    if (!color)
        return nullptr;
    return CFMakeColor(WorkbookHelper::GetRGBAColorFromSpreadsheetColor(color, worksheet));
}

} // namespace

// ---- CFValueBasedRule

void CFValueBasedRule::CalculateMinMaxOrderedCells(Worksheet* worksheet, bool keep, bool)
{
    // Cleared before the early return, so values from an earlier computation never survive into
    // percentiles.
    m_pdOrderedCellValues.clear();
    if (m_pSpreadSheetReferences.empty())
        return;
    bool any = false;
    double low = 0;
    double high = 0;
    WalkRange(worksheet, [&](Cell* cell) {
        double value = 0;
        if (!NumberCellValue(cell, &value))
            return;
        // The first number seeds both ends. Starting from 0 instead would give cells 5 and 9 a
        // minimum of 0. With no number in the ranges both ends do become 0.
        if (!any) {
            low = high = value;
            any = true;
        } else {
            low = std::min(low, value);
            high = std::max(high, value);
        }
        if (keep)
            m_pdOrderedCellValues.push_back(value);
    });
    // CalculatePercentile indexes by rank and so needs ascending order.
    std::sort(m_pdOrderedCellValues.begin(), m_pdOrderedCellValues.end());
    m_dMin = low;
    m_dMax = high;
}

// Interpolates between the two values around the rank. For 10, 20, 40, 80 and percentile 50 the
// rank is 3 * 50 / 100 = 1.5, so the result lies halfway between 20 and 40: 30. It reads the list
// filled by the last range walk with keep set.
double CFValueBasedRule::CalculatePercentile(double percentile) const
{
    const size_t n = m_pdOrderedCellValues.size();
    // An empty list would make n - 1 wrap round, and NaN would pass through the clamp into the
    // index conversion.
    if (n == 0 || std::isnan(percentile))
        return 0;
    // Outside 0..100 the nearest end: the smallest or the largest value.
    percentile = std::clamp(percentile, 0.0, 100.0);
    const double rank = double(n - 1) * percentile / 100;
    const size_t index = size_t(std::floor(rank));
    const double rest = rank - double(index);
    // At percentile 100 the index is already the last one, so there is no next value to
    // interpolate towards.
    if (index + 1 < n)
        return m_pdOrderedCellValues[index] + rest * (m_pdOrderedCellValues[index + 1] - m_pdOrderedCellValues[index]);
    return m_pdOrderedCellValues[n - 1];
}

// Evaluates threshold text as a formula by way of a temporary cell that is never put into the
// sheet. Plain numbers take the same path: "5" and "=5" both become "=5".
double CFValueBasedRule::GetDoubleValueFromFormula(Worksheet* worksheet, int32_t col, int32_t row, const String* text)
{
    if (!worksheet)
        return 0;
    InternalCallsScope<Worksheet> scope(*worksheet);
    std::u16string formula = u"=";
    if (text) {
        std::u16string_view body = text->View();
        if (!body.empty() && body.front() == u'=')
            body.remove_prefix(1);
        formula.append(body);
    }
    // File text: parsed with "," and "." whatever the locale.
    Ref<Cell> cell = BNFHelper::CellFromText(worksheet, String::Create(formula).get(), nullptr, false);
    // Places the formula at the asking cell. A negative position is raised to 0.
    cell->SetContext(CellContext::Create(worksheet, std::max(col, 0), std::max(row, 0)));
    double value = 0;
    // Results that are not numbers, or not finite, count as 0, so the bounds built from this
    // function stay finite.
    if (!NumberCellValue(cell.get(), &value) || !std::isfinite(value))
        return 0;
    return value;
}

// ---- Colour scale

void CFColorScaleRule::ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew)
{
    if (!m_pColorScaleInfo)
        return;
    const auto& thresholds = m_pColorScaleInfo->GetCFValueObjects();
    CalculateMinMaxOrderedCells(worksheet, CFAnyPercentile(thresholds), isNew);
    // Copies of the cells' extremes. The loop overwrites m_dMin with the first threshold, yet
    // later percent thresholds still need the original numbers.
    const double low = m_dMin;
    const double high = m_dMax;
    // Cleared on each computation and set again only if a threshold lies between the first and the
    // last.
    m_bHasMiddle = false;
    double previous = 0;
    for (size_t k = 0; k < thresholds.size(); ++k) {
        const CFValueObject* threshold = thresholds[k].get();
        // A threshold of an unhandled type repeats the one before it, or 0 if it is the first.
        double value = previous;
        switch (threshold->GetValueType()) {
        case 1:
        case 4:
            value = GetDoubleValueFromFormula(worksheet, col, row, threshold->GetVal());
            break;
        case 2:
            value = high;
            break;
        case 3:
            value = low;
            break;
        case 5:
            // A percentage of the way from the smallest to the largest cell: with cells from 20 to
            // 120, "25" gives 20 + 100 * 25 / 100 = 45.
            value = low + (high - low) * LeadingNumber(threshold->GetVal()) / 100;
            break;
        case 6:
            value = CalculatePercentile(GetDoubleValueFromFormula(worksheet, col, row, threshold->GetVal()));
            break;
        default:
            break;
        }
        previous = value;
        // Position decides the role: the first threshold is the low end, the last the high end,
        // one in between the middle. A lone threshold sets only the low end, and the high end
        // stays the largest cell.
        if (k == 0) {
            m_dMin = value;
        } else if (k + 1 == thresholds.size()) {
            m_dMax = value;
        } else {
            m_dMiddle = value;
            m_bHasMiddle = true;
        }
    }
}

CFRuleEvaluator* CFColorScaleRule::CreateEvaluator()
{
    // The rule owns the evaluator, which points back to the rule; the returned pointer is
    // borrowed.
    m_pCFRuleEvaluator = CFColorScaleRuleEvaluator::Create(this);
    return m_pCFRuleEvaluator.get();
}

uint32_t CFColorScaleRuleEvaluator::GetMixedColor(
    uint32_t lowColor, uint32_t highColor, double value, double low, double high)
{
    // Equal ends would divide by zero. A NaN end passes the inequality test but is caught by the
    // finite test on the difference.
    if (std::isnan(value) || !(high != low) || !std::isfinite(high - low))
        return lowColor;
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    uint32_t mixed = 0;
    // Mixes the four bytes separately, the lowest one included. With ends 0 and 10, value 4 and
    // channels 0 and 255, the result is (0 * 6 + 255 * 4) / 10 = 102.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const double lowChannel = double((lowColor >> shift) & 0xFF);
        const double highChannel = double((highColor >> shift) & 0xFF);
        double channel = std::round((lowChannel * (high - value) + highChannel * (value - low)) / (high - low));
        channel = std::clamp(channel, 0.0, 255.0);
        mixed |= uint32_t(channel) << shift;
    }
    return mixed;
}

bool CFColorScaleRuleEvaluator::Evaluate(Worksheet* worksheet, int32_t col, int32_t row, uint32_t* color)
{
    auto* rule = static_cast<CFColorScaleRule*>(m_pCFRule);
    double value = 0;
    if (!rule || !worksheet || !CFRule::NumberCellValue(worksheet->GetCell(col, row), &value))
        return false;
    uint32_t colors[3] = { kCFNoColor, kCFNoColor, kCFNoColor };
    if (const CellColorScaleInfo* info = rule->GetpColorScaleInfo()) {
        const auto& list = info->GetColors();
        // With fewer than two colours nothing is resolved and the entries stay kCFNoColor. The
        // third entry is read only from a list of exactly three.
        if (list.size() >= 2) {
            colors[0] = WorkbookHelper::GetRGBAColorFromSpreadsheetColor(list[0].get(), worksheet);
            colors[1] = WorkbookHelper::GetRGBAColorFromSpreadsheetColor(list[1].get(), worksheet);
        }
        if (list.size() == 3)
            colors[2] = WorkbookHelper::GetRGBAColorFromSpreadsheetColor(list[2].get(), worksheet);
    }
    uint32_t mixed;
    // The middle splits the scale into two separate mixes. With 0, 50 and 100, value 25 lies
    // halfway between colours 0 and 1, and 75 halfway between 1 and 2. Value 50 falls to the upper
    // half at its low end, which is exactly colour 1, so the halves join without a jump.
    if (rule->GetbHasMiddle()) {
        mixed = value < rule->GetdMiddle()
            ? GetMixedColor(colors[0], colors[1], value, rule->GetdMin(), rule->GetdMiddle())
            : GetMixedColor(colors[1], colors[2], value, rule->GetdMiddle(), rule->GetdMax());
    } else {
        mixed = GetMixedColor(colors[0], colors[1], value, rule->GetdMin(), rule->GetdMax());
    }
    if (color)
        *color = mixed;
    return true;
}

// ---- Data bar

void CFDataBarRule::ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew)
{
    if (!m_pDataBarInfo)
        return;
    const CFValueObject* minimum = m_pDataBarInfo->GetMinCFVO();
    const CFValueObject* maximum = m_pDataBarInfo->GetMaxCFVO();
    const bool keep = (minimum && minimum->GetValueType() == 6) || (maximum && maximum->GetValueType() == 6);
    CalculateMinMaxOrderedCells(worksheet, keep, isNew);
    const double low = m_dMin;
    const double high = m_dMax;
    // Turns a threshold into a number, and falls back to the cells' own extreme on its side when
    // the threshold is missing or of an unhandled type.
    auto bound = [&](const CFValueObject* threshold, bool upper) {
        const double plain = upper ? high : low;
        if (!threshold)
            return plain;
        switch (threshold->GetValueType()) {
        case 7:
            // Type 7 pulls the lower end down to zero: cells from 5 to 20 start at 0, cells from
            // -3 to 20 at -3. Type 8 mirrors this for the upper end: cells from -9 to -2 end at 0.
            // On the opposite side each gives the plain extreme.
            return upper ? plain : (low > 0 ? 0.0 : low);
        case 8:
            return upper ? (high < 0 ? 0.0 : high) : plain;
        case 1:
        case 4:
            return GetDoubleValueFromFormula(worksheet, col, row, threshold->GetVal());
        case 5:
            return low + (high - low) * LeadingNumber(threshold->GetVal()) / 100;
        case 6:
            return CalculatePercentile(LeadingNumber(threshold->GetVal()));
        default:
            return plain;
        }
    };
    double lower = bound(minimum, false);
    double upper = bound(maximum, true);
    // A centred axis needs ends equally far from zero, so the farther one is mirrored: -4 to 10
    // becomes -10 to 10, and -10 to 4 does too. Zero then falls at the 0.5 that CreateBarInfo uses
    // for this position.
    if (m_pDataBarInfo->GetDataBarAxisPosition() == 1) {
        if (upper < -lower)
            upper = -lower;
        else
            lower = -upper;
    }
    // Both bounds must be stored before CreateBarInfo runs, since the automatic axis position is
    // worked out from them.
    m_dMax = upper;
    m_dMin = lower;
    if (isNew)
        CreateBarInfo(worksheet);
}

CFRuleEvaluator* CFDataBarRule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFDataBarRuleEvaluator::Create(this);
    return m_pCFRuleEvaluator.get();
}

// Where zero lies between the bounds, as a fraction from the lower end: -5 to 15 gives 5 / 20 =
// 0.25. Bounds with nothing negative give 0, bounds with nothing positive give 1, and two zero
// bounds give 0.
double CFDataBarRule::ComputeAutoAxisPosition() const
{
    const double lower = m_dMin;
    const double upper = m_dMax;
    if (lower >= 0 && upper > 0)
        return 0;
    // Tested before the division below; bounds that are equal or whose distance is not finite put
    // the axis at 0.
    if (!(upper - lower != 0) || !std::isfinite(upper - lower))
        return 0;
    if (lower < 0 && upper <= 0)
        return 1;
    return std::clamp(-lower / (upper - lower), 0.0, 1.0);
}

bool CFDataBarRule::CreateBarInfo(Worksheet* worksheet)
{
    if (!m_pDataBarInfo)
        return false;
    const CellDataBarInfo& info = *m_pDataBarInfo;
    RefPtr<KelmoColor> positiveFill = CFResolvedColor(info.GetPosBarFillColor(), worksheet);
    RefPtr<KelmoColor> positiveBorder = CFResolvedColor(info.GetPosBarBorderColor(), worksheet);
    RefPtr<KelmoColor> negativeFill = CFResolvedColor(info.GetNegBarFillColor(), worksheet);
    RefPtr<KelmoColor> negativeBorder = CFResolvedColor(info.GetNegBarBorderColor(), worksheet);
    const int32_t position = info.GetDataBarAxisPosition();
    // Position 1 centres the axis, position 2 pins it to the low edge, and other values let the
    // bounds decide.
    const double axis = position == 1 ? 0.5 : position == 2 ? 0.0 : ComputeAutoAxisPosition();
    RefPtr<KelmoColor> axisColor;
    if (info.GetAxisColor()) {
        // An axis on an edge of the cell is not drawn.
        axisColor = (axis == 0 || axis == 1)
            ? CFMakeColor(kCFNoColor)
            : CFMakeColor(WorkbookHelper::GetRGBAColorFromSpreadsheetColor(info.GetAxisColor(), worksheet));
    }
    const bool rtl = info.GetRightToLeft();
    if (!rtl) {
        m_pBarInfo = BarInfo::Create(positiveFill, positiveBorder, negativeFill, negativeBorder, axisColor, axis,
            info.GetGradient(), info.GetShowValue());
    } else {
        // Right to left swaps the positive and negative colours and mirrors the axis, so 0.25
        // becomes 0.75. Evaluate mirrors the fraction to match; the two must stay in step.
        m_pBarInfo = BarInfo::Create(negativeFill, negativeBorder, positiveFill, positiveBorder, axisColor, 1 - axis,
            info.GetGradient(), info.GetShowValue());
    }
    // With the axis pinned to an edge, negative cells get a bar record of their own with the two
    // colour pairs exchanged. It is built from the finished m_pBarInfo, so a right-to-left swap
    // carries over.
    if (position == 2) {
        m_pNegativeBarInfo = BarInfo::Create(m_pBarInfo->GetNegativeFillColor(), m_pBarInfo->GetNegativeBorderColor(),
            m_pBarInfo->GetPositiveFillColor(), m_pBarInfo->GetPositiveBorderColor(), axisColor,
            m_pBarInfo->GetAxisPosition(), info.GetGradient(), info.GetShowValue());
    }
    return true;
}

BarInfo* CFDataBarRuleEvaluator::Evaluate(Worksheet* worksheet, int32_t col, int32_t row, double* fraction)
{
    auto* rule = static_cast<CFDataBarRule*>(m_pCFRule);
    double value = 0;
    if (!rule || !worksheet || !CFRule::NumberCellValue(worksheet->GetCell(col, row), &value))
        return nullptr;
    const double span = rule->GetdMax() - rule->GetdMin();
    // Position of the value between the bounds: -5 to 15 and value 0 gives 5 / 20 = 0.25, or 0.75
    // right to left. Without a usable span the fraction is 0.
    double part = (span != 0 && std::isfinite(span)) ? (value - rule->GetdMin()) / span : 0;
    // Written as a negation so that NaN becomes 0 as well as negative fractions.
    if (!(part > 0))
        part = 0;
    if (part > 1)
        part = 1;
    if (rule->GetpDataBarInfo() && rule->GetpDataBarInfo()->GetRightToLeft())
        part = 1 - part;
    if (fraction)
        *fraction = part;
    // Negative values use the separate record if there is one; other cells use the ordinary bar.
    BarInfo* negative = rule->GetBarInfo(false);
    return negative && value < 0 ? negative : rule->GetBarInfo(true);
}

// ---- Icon set

void CFIconRule::ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew)
{
    if (!m_pIconInfo)
        return;
    const auto& thresholds = m_pIconInfo->GetCFValueObjects();
    // Threshold formulas are evaluated once, when the rule is made, one entry per threshold in the
    // same order, because Evaluate pairs the two lists by index. Later computations refresh only
    // the extremes and the sorted values.
    if (isNew) {
        m_pdFormulaValues.clear();
        for (const Ref<CFValueObject>& threshold : thresholds)
            m_pdFormulaValues.push_back(GetDoubleValueFromFormula(worksheet, col, row, threshold->GetVal()));
    }
    CalculateMinMaxOrderedCells(worksheet, CFAnyPercentile(thresholds), isNew);
}

CFRuleEvaluator* CFIconRule::CreateEvaluator()
{
    m_pCFRuleEvaluator = CFIconRuleEvaluator::Create(this);
    return m_pCFRuleEvaluator.get();
}

bool CFIconRuleEvaluator::Evaluate(
    Worksheet* worksheet, int32_t col, int32_t row, int32_t* iconSetType, uint32_t* iconIndex, bool* showValue)
{
    auto* rule = static_cast<CFIconRule*>(m_pCFRule);
    double value = 0;
    if (!rule || !worksheet || !rule->GetpIconInfo() || !CFRule::NumberCellValue(worksheet->GetCell(col, row), &value))
        return false;
    const CellIconInfo& info = *rule->GetpIconInfo();
    const double span = rule->GetdMax() - rule->GetdMin();
    // The value's place between the extremes, on a scale of 0 to 100: with cells from 10 to 60,
    // value 35 gives 50. Without a usable span it is 0.
    const double percent = (span != 0 && std::isfinite(span)) ? (value - rule->GetdMin()) * 100 / span : 0;
    const auto& thresholds = info.GetCFValueObjects();
    const auto& values = rule->GetpdFormulaValues();
    const size_t count = std::min(thresholds.size(), values.size());
    // Starts from the caller's index, which therefore survives when no threshold passes.
    uint32_t index = iconIndex ? *iconIndex : 0;
    // There is no early exit, so the last threshold that passes wins. With percent thresholds 0,
    // 33 and 67 and a value at 50 percent, the first two pass and the index is 1.
    for (size_t k = 0; k < count; ++k) {
        double compared;
        double against = values[k];
        switch (thresholds[k]->GetValueType()) {
        case 1:
        case 4:
            compared = value;
            break;
        case 5:
            compared = percent;
            break;
        case 6:
            compared = value;
            // For percentiles the stored number is the percentile itself; it is turned into a cell
            // value here, from the sorted list of the latest computation.
            against = rule->CalculatePercentile(values[k]);
            break;
        default:
            continue;
        }
        if (thresholds[k]->GetGTE() ? compared >= against : compared > against)
            index = uint32_t(k);
    }
    // Counts from the other end: of three, index 0 becomes 2. The minimum keeps a larger starting
    // index from the caller from wrapping the unsigned subtraction.
    if (info.GetReverse() && count > 0)
        index = uint32_t(count - 1) - std::min<uint32_t>(index, uint32_t(count - 1));
    int32_t type = info.GetIconSetType();
    // A custom set uses the index, after any reversal, to pick an entry that names its own set and
    // icon.
    if (info.GetCustom()) {
        const auto& icons = info.GetCFIconInfos();
        if (index < icons.size()) {
            type = icons[index]->GetIconSetType();
            index = icons[index]->GetIconId();
        } else {
            type = 0;
            index = 0;
        }
    }
    // A set or an icon the tables do not have draws no icon.
    const uint32_t icons = CFIconSetIconCount(type);
    // In a known ordinary set, an index past the end falls back to the last icon. Custom entries
    // and unknown sets get type 0 and index 0 instead. The function still returns true, so the
    // caller also learns whether to show the value.
    if (icons == 0 || index >= icons) {
        if (!info.GetCustom() && icons != 0)
            index = icons - 1;
        else
            type = 0, index = 0;
    }
    if (iconSetType)
        *iconSetType = type;
    if (iconIndex)
        *iconIndex = index;
    if (showValue)
        *showValue = info.GetShowValue();
    return true;
}

} // namespace kelmo

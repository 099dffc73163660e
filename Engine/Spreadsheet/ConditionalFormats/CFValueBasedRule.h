#pragma once

// The rules that grade every number cell of their range by where its value
// lies between two bounds: a colour scale mixes a fill colour, a data bar
// sizes a bar, an icon set picks an icon. CFValueBasedRule finds the range's
// smallest and largest number, keeps the sorted values when a percentile
// needs them and evaluates threshold formulas.
//
// Equal bounds (one value, or none) divide nothing by nothing: the colour
// scale then gives its low colour and the bar the fraction 0.

#include "Engine/Spreadsheet/ConditionalFormats/BarInfo.h"
#include "Engine/Spreadsheet/ConditionalFormats/CFRule.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class CFValueBasedRule : public CFRule {
public:
    double GetdMax() const { return m_dMax; }
    void SetdMax(double value) { m_dMax = value; }
    double GetdMin() const { return m_dMin; }
    void SetdMin(double value) { m_dMin = value; }
    uint32_t GetuiNumValues() const { return uint32_t(m_pdOrderedCellValues.size()); }
    const std::vector<double>& GetpdOrderedCellValues() const { return m_pdOrderedCellValues; }

    // The bounds of the range's numbers (0 and 0 without any) and, with
    // keep, the sorted values.
    void CalculateMinMaxOrderedCells(Worksheet* worksheet, bool keep, bool isNew);
    // The p-th percentile of the sorted values, interpolated linearly; p is
    // taken into 0..100; 0 without values.
    double CalculatePercentile(double percentile) const;
    // The number a threshold formula (file syntax, without "=") gives at the
    // position; 0 for any other result.
    static double GetDoubleValueFromFormula(Worksheet* worksheet, int32_t col, int32_t row, const String* text);

protected:
    CFValueBasedRule() = default;

    double m_dMax = 0;
    double m_dMin = 0;
    std::vector<double> m_pdOrderedCellValues;
};

class CFColorScaleRule final : public CFValueBasedRule {
public:
    static Ref<CFColorScaleRule> Create() { return adoptRef(new CFColorScaleRule()); }
    void ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew) override;
    CFRuleEvaluator* CreateEvaluator() override;
    CellColorScaleInfo* GetpColorScaleInfo() const { return m_pColorScaleInfo.get(); }
    void SetpColorScaleInfo(RefPtr<CellColorScaleInfo> info) { m_pColorScaleInfo = std::move(info); }
    void ReleasepColorScaleInfo() { m_pColorScaleInfo = nullptr; }
    double GetdMiddle() const { return m_dMiddle; }
    bool GetbHasMiddle() const { return m_bHasMiddle; }

private:
    CFColorScaleRule() = default;
    RefPtr<CellColorScaleInfo> m_pColorScaleInfo;
    double m_dMiddle = 0;
    bool m_bHasMiddle = false;
};

class CFColorScaleRuleEvaluator final : public CFRuleEvaluator {
public:
    static Ref<CFColorScaleRuleEvaluator> Create(CFRule* rule) { return adoptRef(new CFColorScaleRuleEvaluator(rule)); }
    // False for a cell that is not a number cell.
    bool Evaluate(Worksheet* worksheet, int32_t col, int32_t row, uint32_t* color);
    // Channel by channel (alpha too), rounded half away from zero; the low
    // colour when the bounds are equal or the value is not a number.
    static uint32_t GetMixedColor(uint32_t lowColor, uint32_t highColor, double value, double low, double high);

private:
    explicit CFColorScaleRuleEvaluator(CFRule* rule) : CFRuleEvaluator(rule) { }
};

class CFDataBarRule final : public CFValueBasedRule {
public:
    static Ref<CFDataBarRule> Create() { return adoptRef(new CFDataBarRule()); }
    void ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew) override;
    CFRuleEvaluator* CreateEvaluator() override;
    CellDataBarInfo* GetpDataBarInfo() const { return m_pDataBarInfo.get(); }
    void SetpDataBarInfo(RefPtr<CellDataBarInfo> info) { m_pDataBarInfo = std::move(info); }
    void ReleasepDataBarInfo() { m_pDataBarInfo = nullptr; }
    // Where zero lies between the bounds, as a fraction of the width.
    double ComputeAutoAxisPosition() const;
    bool CreateBarInfo(Worksheet* worksheet);
    // The bar for values right of the axis (true), or the one for negative
    // values of a bar without an axis (false); borrowed, none.
    BarInfo* GetBarInfo(bool positive) const { return positive ? m_pBarInfo.get() : m_pNegativeBarInfo.get(); }

private:
    CFDataBarRule() = default;
    RefPtr<CellDataBarInfo> m_pDataBarInfo;
    RefPtr<BarInfo> m_pBarInfo;
    RefPtr<BarInfo> m_pNegativeBarInfo;
};

class CFDataBarRuleEvaluator final : public CFRuleEvaluator {
public:
    static Ref<CFDataBarRuleEvaluator> Create(CFRule* rule) { return adoptRef(new CFDataBarRuleEvaluator(rule)); }
    // The bar to draw (borrowed from the rule) and its fraction, 0 to 1;
    // none for a cell that is not a number cell.
    BarInfo* Evaluate(Worksheet* worksheet, int32_t col, int32_t row, double* fraction);

private:
    explicit CFDataBarRuleEvaluator(CFRule* rule) : CFRuleEvaluator(rule) { }
};

class CFIconRule final : public CFValueBasedRule {
public:
    static Ref<CFIconRule> Create() { return adoptRef(new CFIconRule()); }
    void ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew) override;
    CFRuleEvaluator* CreateEvaluator() override;
    CellIconInfo* GetpIconInfo() const { return m_pIconInfo.get(); }
    void SetpIconInfo(RefPtr<CellIconInfo> info) { m_pIconInfo = std::move(info); }
    void ReleasepIconInfo() { m_pIconInfo = nullptr; }
    const std::vector<double>& GetpdFormulaValues() const { return m_pdFormulaValues; }

private:
    CFIconRule() = default;
    RefPtr<CellIconInfo> m_pIconInfo;
    std::vector<double> m_pdFormulaValues;
};

class CFIconRuleEvaluator final : public CFRuleEvaluator {
public:
    static Ref<CFIconRuleEvaluator> Create(CFRule* rule) { return adoptRef(new CFIconRuleEvaluator(rule)); }
    // False, outs untouched, for a cell that is not a number cell. The index
    // comes in as the one to keep when no threshold is met. A set or icon
    // outside the tables gives set 0 (no icons) and index 0.
    bool Evaluate(
        Worksheet* worksheet, int32_t col, int32_t row, int32_t* iconSetType, uint32_t* iconIndex, bool* showValue);

private:
    explicit CFIconRuleEvaluator(CFRule* rule) : CFRuleEvaluator(rule) { }
};

} // namespace kelmo

#pragma once

// Conditional-format rules as the sheet's rule manager makes them from the
// back-end's info records (CellCFInfo.h). Each rule works in two steps:
// ComputeData works out once what the rule needs to know about its whole
// range (a threshold, an average, the duplicated values, a parsed formula),
// and the rule's evaluator then judges one cell at a time from that data.
//
// The rules here hold or not for a cell and then lay their differential
// format over it; the rules that grade a cell by its value (colour scales,
// data bars, icon sets) are in CFValueBasedRule.h.
//
// Range walks visit the cells that exist inside the rule's ranges only:
// every kind skips empty positions, so the results are those of a walk over
// every position, at the cost of the cells the sheet holds rather than of
// the range's size (a whole column is a million positions).

#include "Engine/SpreadsheetBase/CellCFInfo.h"
#include "Engine/SpreadsheetBase/SpreadsheetReference.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kelmo {

class Cell;
class CellContentBase;
class CellContext;
class CFRule;
class KelmoGradient;
class Worksheet;

class CFRuleEvaluator : public Object {
public:
    static Ref<CFRuleEvaluator> Create(CFRule* rule) { return adoptRef(new CFRuleEvaluator(rule)); }
    // The rule, which owns its evaluator.
    CFRule* GetpCFRule() const { return m_pCFRule; }
    void SetpCFRule(CFRule* rule) { m_pCFRule = rule; }

protected:
    explicit CFRuleEvaluator(CFRule* rule) : m_pCFRule(rule) { }
    CFRule* m_pCFRule;
};

// The yes-or-no form: whether the rule holds for the cell.
class CFBooleanBasedRuleEvaluator : public CFRuleEvaluator {
public:
    static Ref<CFBooleanBasedRuleEvaluator> Create(CFRule* rule)
    {
        return adoptRef(new CFBooleanBasedRuleEvaluator(rule));
    }
    virtual bool Evaluate(Worksheet*, int32_t /*col*/, int32_t /*row*/) { return false; }

protected:
    using CFRuleEvaluator::CFRuleEvaluator;
};

class CFRule : public Object {
public:
    using References = std::vector<Ref<SpreadsheetReference>>;

    // The rule object for an engine rule type with its info record, or none
    // when the type is unknown or the record is not of the type's class.
    static RefPtr<CFRule> CreateForType(int32_t type, Object* info);

    // Range data; the base has none.
    virtual void ComputeData(Worksheet*, int32_t /*col*/, int32_t /*row*/, bool /*isNew*/) { }
    // Makes the kind's evaluator, keeps it and returns it.
    virtual CFRuleEvaluator* CreateEvaluator();
    // The evaluator, made on first use (borrowed).
    CFRuleEvaluator* GetEvaluator() { return m_pCFRuleEvaluator ? m_pCFRuleEvaluator.get() : CreateEvaluator(); }

    int32_t GeteCFRuleType() const { return m_eCFRuleType; }
    void SeteCFRuleType(int32_t type) { m_eCFRuleType = type; }
    int32_t GetlPriority() const { return m_lPriority; }
    void SetlPriority(int32_t priority) { m_lPriority = priority; }
    const References& GetpSpreadSheetReferences() const { return m_pSpreadSheetReferences; }
    void SetpSpreadSheetReferences(References references) { m_pSpreadSheetReferences = std::move(references); }
    bool GetbPivotTable() const { return m_bPivotTable; }
    void SetbPivotTable(bool pivot) { m_bPivotTable = pivot; }

    // The manager's value generation the range data was computed under.
    uint32_t GetDataGeneration_() const { return m_uiDataGeneration; }
    void SetDataGeneration_(uint32_t generation) { m_uiDataGeneration = generation; }

    // ---- Reading cells the way every kind does (internal calls allowed by
    // the caller). A number cell has type 2 and reads without an error.
    static int32_t CellValueType(Worksheet* worksheet, int32_t col, int32_t row);
    static bool NumberCellValue(Cell* cell, double* value);
    // The cell's text: numbers in their general form, logicals and errors
    // by name; none for no cell or no value.
    static RefPtr<String> CellText(Cell* cell);
    // The leading decimal number of a threshold or operand text, "." as the
    // separator whatever the locale; 0 when it does not start with one.
    static double LeadingNumber(const String* text);
    // Each existing cell inside the ranges, clipped to the sheet's used
    // area, with internal calls allowed for the walk.
    void WalkRange(Worksheet* worksheet, const std::function<void(Cell*)>& visit) const;
    // The smallest first column and first row over the ranges; 0 and 0
    // without ranges.
    void GetTopLeft(int32_t* col, int32_t* row) const;

protected:
    CFRule() = default;

    int32_t m_eCFRuleType = 0;
    int32_t m_lPriority = 0;
    References m_pSpreadSheetReferences;
    bool m_bPivotTable = false;
    RefPtr<CFRuleEvaluator> m_pCFRuleEvaluator;
    uint32_t m_uiDataGeneration = 0;
};

class CFBooleanBasedRule : public CFRule {
public:
    // The differential format of the rule's record; none in the base.
    virtual FormatInfo* GetFormatInfo() const { return nullptr; }
    CFBooleanBasedRuleEvaluator* GetBooleanEvaluator()
    {
        return static_cast<CFBooleanBasedRuleEvaluator*>(GetEvaluator());
    }
    // The gradient built from the format's gradient record, owned; made by
    // the manager on first request.
    KelmoGradient* GetGradient() const { return m_Gradient.get(); }
    void SetGradient(RefPtr<KelmoGradient> gradient);
    void ReleaseGradient();
    CFRuleEvaluator* CreateEvaluator() override;

protected:
    CFBooleanBasedRule();
    ~CFBooleanBasedRule() override;
    RefPtr<KelmoGradient> m_Gradient;
};

// Cell value comparisons and the text tests (begins with, contains, ends
// with, does not contain). The operands come out of the record's formula
// texts; a reference or an expression as a cell-value operand reads as 0.
class CFCellIsOperatorRule final : public CFBooleanBasedRule {
public:
    static Ref<CFCellIsOperatorRule> Create() { return adoptRef(new CFCellIsOperatorRule()); }
    void ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew) override;
    CFRuleEvaluator* CreateEvaluator() override;
    FormatInfo* GetFormatInfo() const override
    {
        return m_pCellIsOperatorInfo ? m_pCellIsOperatorInfo->GetFormat() : nullptr;
    }

    CellIsOperatorInfo* GetpCellIsOperatorInfo() const { return m_pCellIsOperatorInfo.get(); }
    void SetpCellIsOperatorInfo(RefPtr<CellIsOperatorInfo> info) { m_pCellIsOperatorInfo = std::move(info); }
    void ReleasepCellIsOperatorInfo() { m_pCellIsOperatorInfo = nullptr; }
    double GetdValue() const { return m_dValue; }
    void SetdValue(double value) { m_dValue = value; }
    double GetdSecondValue() const { return m_dSecondValue; }
    void SetdSecondValue(double value) { m_dSecondValue = value; }
    String* GetValue() const { return m_psValue.get(); }
    void SetValue(const String* value) { m_psValue = value ? value->Copy() : String::Create(u""); }
    bool GetIsDoubleValue() const { return m_IsDoubleValue; }
    void SetIsDoubleValue(bool isDouble) { m_IsDoubleValue = isDouble; }

    // Whether the rule holds for the cell.
    bool Holds(Worksheet* worksheet, int32_t col, int32_t row) const;

private:
    CFCellIsOperatorRule() = default;
    RefPtr<CellIsOperatorInfo> m_pCellIsOperatorInfo;
    double m_dValue = 0;
    double m_dSecondValue = 0;
    Ref<String> m_psValue = String::Create(u"");
    bool m_IsDoubleValue = true;
};

// Blanks and errors, and their negations.
class CFBlankErrorRule final : public CFBooleanBasedRule {
public:
    static Ref<CFBlankErrorRule> Create() { return adoptRef(new CFBlankErrorRule()); }
    CFRuleEvaluator* CreateEvaluator() override;
    FormatInfo* GetFormatInfo() const override
    {
        return m_pCellBoolBasedWithFormulasInfo ? m_pCellBoolBasedWithFormulasInfo->GetFormat() : nullptr;
    }
    CellBoolBasedWithFormulasInfo* GetpCellBoolBasedWithFormulasInfo() const
    {
        return m_pCellBoolBasedWithFormulasInfo.get();
    }
    void SetpCellBoolBasedWithFormulasInfo(RefPtr<CellBoolBasedWithFormulasInfo> info)
    {
        m_pCellBoolBasedWithFormulasInfo = std::move(info);
    }
    bool Holds(Worksheet* worksheet, int32_t col, int32_t row) const;

private:
    CFBlankErrorRule() = default;
    RefPtr<CellBoolBasedWithFormulasInfo> m_pCellBoolBasedWithFormulasInfo;
};

// A formula judged at each cell (expression and time-period rules). The
// formula is written for the top-left cell of the ranges; its relative
// references follow the cell judged.
class CFExpressionRule final : public CFBooleanBasedRule {
public:
    static Ref<CFExpressionRule> Create() { return adoptRef(new CFExpressionRule()); }
    ~CFExpressionRule() override;
    void ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew) override;
    CFRuleEvaluator* CreateEvaluator() override;
    FormatInfo* GetFormatInfo() const override
    {
        return m_pCellBoolBasedWithFormulasInfo ? m_pCellBoolBasedWithFormulasInfo->GetFormat() : nullptr;
    }
    CellBoolBasedWithFormulasInfo* GetpCellBoolBasedWithFormulasInfo() const
    {
        return m_pCellBoolBasedWithFormulasInfo.get();
    }
    void SetpCellBoolBasedWithFormulasInfo(RefPtr<CellBoolBasedWithFormulasInfo> info)
    {
        m_pCellBoolBasedWithFormulasInfo = std::move(info);
    }
    // The parsed formula (borrowed), none when it did not parse.
    CellContentBase* GetCellContent() const { return m_pCellContent.get(); }

    // Parses a rule formula (file syntax, without "="); none when it does
    // not parse, is too long or nests too deep.
    static RefPtr<CellContentBase> ParseRuleFormula(Worksheet* worksheet, const String* formula);

private:
    CFExpressionRule();
    RefPtr<CellBoolBasedWithFormulasInfo> m_pCellBoolBasedWithFormulasInfo;
    RefPtr<CellContentBase> m_pCellContent;
};

class CFExpressionRuleEvaluator final : public CFBooleanBasedRuleEvaluator {
public:
    static Ref<CFExpressionRuleEvaluator> Create(CFRule* rule) { return adoptRef(new CFExpressionRuleEvaluator(rule)); }
    bool Evaluate(Worksheet* worksheet, int32_t col, int32_t row) override;

private:
    explicit CFExpressionRuleEvaluator(CFRule* rule);
    ~CFExpressionRuleEvaluator() override;
    RefPtr<CellContext> m_pContext;
    int32_t m_uiFirstCol = 0;
    int32_t m_uiFirstRow = 0;
    bool m_bEvaluating = false;
};

// Top or bottom N values, or N percent of them.
class CFTop10Rule final : public CFBooleanBasedRule {
public:
    static Ref<CFTop10Rule> Create() { return adoptRef(new CFTop10Rule()); }
    void ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew) override;
    CFRuleEvaluator* CreateEvaluator() override;
    FormatInfo* GetFormatInfo() const override { return m_pTop10Info ? m_pTop10Info->GetFormat() : nullptr; }
    CellTop10Info* GetpTop10Info() const { return m_pTop10Info.get(); }
    void SetpTop10Info(RefPtr<CellTop10Info> info) { m_pTop10Info = std::move(info); }
    void ReleasepTop10Info() { m_pTop10Info = nullptr; }
    double GetdValue() const { return m_dValue; }
    void SetdValue(double value) { m_dValue = value; }
    // False when the range has no number or the rank marks nothing.
    bool HasThreshold() const { return m_bHasThreshold; }
    bool Holds(Worksheet* worksheet, int32_t col, int32_t row) const;

private:
    CFTop10Rule() = default;
    RefPtr<CellTop10Info> m_pTop10Info;
    double m_dValue = 0;
    bool m_bHasThreshold = false;
};

class CFAboveAverageRule final : public CFBooleanBasedRule {
public:
    static Ref<CFAboveAverageRule> Create() { return adoptRef(new CFAboveAverageRule()); }
    void ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew) override;
    CFRuleEvaluator* CreateEvaluator() override;
    FormatInfo* GetFormatInfo() const override
    {
        return m_pAboveAverageInfo ? m_pAboveAverageInfo->GetFormat() : nullptr;
    }
    CellAboveAverageInfo* GetpAboveAverageInfo() const { return m_pAboveAverageInfo.get(); }
    void SetpAboveAverageInfo(RefPtr<CellAboveAverageInfo> info) { m_pAboveAverageInfo = std::move(info); }
    void ReleasepAboveAverageInfo() { m_pAboveAverageInfo = nullptr; }
    double GetdAverage() const { return m_dAverage; }
    bool Holds(Worksheet* worksheet, int32_t col, int32_t row) const;

private:
    CFAboveAverageRule() = default;
    RefPtr<CellAboveAverageInfo> m_pAboveAverageInfo;
    double m_dAverage = 0;
    bool m_bHasValues = false;
};

// Values that occur once, or more than once, in the range, compared through
// their texts (so the number 1 and the text 1 are the same value).
class CFUniqueOrDuplicateValuesRule final : public CFBooleanBasedRule {
public:
    static Ref<CFUniqueOrDuplicateValuesRule> Create(bool unique)
    {
        return adoptRef(new CFUniqueOrDuplicateValuesRule(unique));
    }
    void ComputeData(Worksheet* worksheet, int32_t col, int32_t row, bool isNew) override;
    CFRuleEvaluator* CreateEvaluator() override;
    FormatInfo* GetFormatInfo() const override
    {
        return m_pCellBooleanBasedCFInfo ? m_pCellBooleanBasedCFInfo->GetFormat() : nullptr;
    }
    bool IsUnique() const { return m_bUnique; }
    CellBooleanBasedCFInfo* GetpCellBooleanBasedCFInfo() const { return m_pCellBooleanBasedCFInfo.get(); }
    void SetpCellBooleanBasedCFInfo(RefPtr<CellBooleanBasedCFInfo> info)
    {
        m_pCellBooleanBasedCFInfo = std::move(info);
    }
    const std::vector<std::u16string>& GetpDuplicateStrings() const { return m_pDuplicateStrings; }
    const std::vector<double>& GetpdDuplicateDoubles() const { return m_pdDuplicateDoubles; }
    uint32_t GetulDuplicateDoublesCount() const { return uint32_t(m_pdDuplicateDoubles.size()); }
    bool IsDuplicated(Worksheet* worksheet, int32_t col, int32_t row) const;
    bool Holds(Worksheet* worksheet, int32_t col, int32_t row) const;

private:
    explicit CFUniqueOrDuplicateValuesRule(bool unique) : m_bUnique(unique) { }
    bool m_bUnique;
    RefPtr<CellBooleanBasedCFInfo> m_pCellBooleanBasedCFInfo;
    std::vector<std::u16string> m_pDuplicateStrings;
    std::vector<double> m_pdDuplicateDoubles;
};

} // namespace kelmo

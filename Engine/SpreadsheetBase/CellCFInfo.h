#pragma once

// Conditional-format rules as a file back-end describes them to the model:
// one info record per rule, in engine codes, independent of the file
// format. The back-end makes a new record for each request and hands it
// over; the rule object that receives it owns it from then on. The records
// are plain value holders: setters store (and own) what they are given.
//
// Codes: operators 1 beginsWith, 2 between, 3 containsText, 4 endsWith,
// 5 equal, 6 greaterThan, 7 greaterThanOrEqual, 8 lessThan,
// 9 lessThanOrEqual, 10 notBetween, 11 notContains, 12 notEqual. Threshold
// types 0 none, 1 formula, 2 max, 3 min, 4 num, 5 percent, 6 percentile,
// 7 autoMin, 8 autoMax. Axis positions 0 automatic, 1 middle, 2 none. Icon
// sets 0 NoIcons to 20 (CFIconSetIconCount).

#include "Engine/SpreadsheetBase/FormatInfo.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace kelmo {

// The rule kinds: 1 shifted left by the place of the kind's name in the
// alphabetical list of rule types.
enum CFRuleType : int32_t {
    kCFAboveAverage = 0x1,
    kCFBeginsWith = 0x2,
    kCFCellIs = 0x4,
    kCFColorScale = 0x8,
    kCFContainsBlanks = 0x10,
    kCFContainsErrors = 0x20,
    kCFContainsText = 0x40,
    kCFDataBar = 0x80,
    kCFDuplicateValues = 0x100,
    kCFEndsWith = 0x200,
    kCFExpression = 0x400,
    kCFIconSet = 0x800,
    kCFNotContainsBlanks = 0x1000,
    kCFNotContainsErrors = 0x2000,
    kCFNotContainsText = 0x4000,
    kCFTimePeriod = 0x8000,
    kCFTop10 = 0x10000,
    kCFUniqueValues = 0x20000
};

// The kinds of formatting a rule can set (and the parts of a per-cell
// result: 0x800 data bar and 0x1000 icon are results only).
enum CFFormatType : uint32_t {
    kCFFormatAny = 0,
    kCFFormatBackgroundColor = 0x1,
    kCFFormatGradient = 0x2,
    kCFFormatTextColor = 0x4,
    kCFFormatTopBorder = 0x8,
    kCFFormatBottomBorder = 0x10,
    kCFFormatLeftBorder = 0x20,
    kCFFormatRightBorder = 0x40,
    kCFFormatBold = 0x80,
    kCFFormatItalic = 0x100,
    kCFFormatUnderline = 0x200,
    kCFFormatStrikeThrough = 0x400,
    kCFFormatDataBar = 0x800,
    kCFFormatIcon = 0x1000,
    kCFFormatNumberFormat = 0x2000
};

// The number of icons of a set (the digit its name begins with); 0 for
// NoIcons and for a code outside the table.
inline uint32_t CFIconSetIconCount(int32_t iconSetType)
{
    static constexpr uint8_t kCounts[21] = { 0, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 3, 3, 5 };
    return iconSetType >= 0 && iconSetType <= 20 ? kCounts[iconSetType] : 0;
}

// A threshold: how it is given and its text (a number, a percentage, a
// percentile or a formula without its "=").
class CFValueObject final : public Object {
public:
    static Ref<CFValueObject> Create() { return adoptRef(new CFValueObject()); }
    static Ref<CFValueObject> Create(int32_t type, const String* value, bool gte = true)
    {
        Ref<CFValueObject> object = Create();
        object->SetValueType(type);
        object->SetVal(value);
        object->SetGTE(gte);
        return object;
    }
    bool GetGTE() const { return m_GTE; }
    void SetGTE(bool gte) { m_GTE = gte; }
    int32_t GetValueType() const { return m_ValueType; }
    void SetValueType(int32_t type) { m_ValueType = type; }
    // Never none: the empty text when none was given.
    String* GetVal() const { return m_psVal.get(); }
    void SetVal(const String* value) { m_psVal = value ? value->Copy() : String::Create(u""); }

private:
    CFValueObject() = default;
    bool m_GTE = true;
    int32_t m_ValueType = 0;
    Ref<String> m_psVal = String::Create(u"");
};

// One icon of a custom icon list: its set and its place in the set.
class CFIconInfo final : public Object {
public:
    static Ref<CFIconInfo> Create(int32_t iconSetType = 0, uint32_t iconId = 0)
    {
        Ref<CFIconInfo> info = adoptRef(new CFIconInfo());
        info->m_IconSetType = iconSetType;
        info->m_IconId = iconId;
        return info;
    }
    uint32_t GetIconId() const { return m_IconId; }
    void SetIconId(uint32_t id) { m_IconId = id; }
    int32_t GetIconSetType() const { return m_IconSetType; }
    void SetIconSetType(int32_t type) { m_IconSetType = type; }

private:
    CFIconInfo() = default;
    uint32_t m_IconId = 0;
    int32_t m_IconSetType = 0;
};

// The records of the rules that hold or not for a cell and then lay a
// differential format over it.
class CellBooleanBasedCFInfo : public Object {
public:
    static Ref<CellBooleanBasedCFInfo> Create() { return adoptRef(new CellBooleanBasedCFInfo()); }
    FormatInfo* GetFormat() const { return m_Format.get(); }
    void SetFormat(RefPtr<FormatInfo> format) { m_Format = std::move(format); }
    void ReleaseFormat() { m_Format = nullptr; }

protected:
    CellBooleanBasedCFInfo() = default;

private:
    RefPtr<FormatInfo> m_Format;
};

class CellBoolBasedWithFormulasInfo : public CellBooleanBasedCFInfo {
public:
    static Ref<CellBoolBasedWithFormulasInfo> Create() { return adoptRef(new CellBoolBasedWithFormulasInfo()); }
    // The formula texts as the file stores them, without a leading "=".
    const std::vector<Ref<String>>& GetFormulas() const { return m_Formulas; }
    void SetFormulas(std::vector<Ref<String>> formulas) { m_Formulas = std::move(formulas); }
    void AddFormula(const String* formula) { m_Formulas.push_back(formula ? formula->Copy() : String::Create(u"")); }
    // The first formula text, or none.
    String* GetFirstFormula() const { return m_Formulas.empty() ? nullptr : m_Formulas.front().get(); }

protected:
    CellBoolBasedWithFormulasInfo() = default;

private:
    std::vector<Ref<String>> m_Formulas;
};

class CellIsOperatorInfo final : public CellBoolBasedWithFormulasInfo {
public:
    static Ref<CellIsOperatorInfo> Create(int32_t op = 0)
    {
        Ref<CellIsOperatorInfo> info = adoptRef(new CellIsOperatorInfo());
        info->m_Operator = op;
        return info;
    }
    int32_t GetOperator() const { return m_Operator; }
    void SetOperator(int32_t op) { m_Operator = op; }

private:
    CellIsOperatorInfo() = default;
    int32_t m_Operator = 0;
};

// Periods: 1 last7Days, 2 lastMonth, 3 lastWeek, 4 nextMonth, 5 nextWeek,
// 6 thisMonth, 7 thisWeek, 8 today, 9 tomorrow, 10 yesterday. The rule is
// judged by its formula; the period is carried.
class CellTimePeriodInfo final : public CellBoolBasedWithFormulasInfo {
public:
    static Ref<CellTimePeriodInfo> Create(int32_t period = 0)
    {
        Ref<CellTimePeriodInfo> info = adoptRef(new CellTimePeriodInfo());
        info->m_TimePeriod = period;
        return info;
    }
    int32_t GetTimePeriod() const { return m_TimePeriod; }
    void SetTimePeriod(int32_t period) { m_TimePeriod = period; }

private:
    CellTimePeriodInfo() = default;
    int32_t m_TimePeriod = 0;
};

class CellTop10Info final : public CellBooleanBasedCFInfo {
public:
    static Ref<CellTop10Info> Create(uint32_t rank = 0, bool percent = false, bool bottom = false)
    {
        Ref<CellTop10Info> info = adoptRef(new CellTop10Info());
        info->m_Rank = rank;
        info->m_Percent = percent;
        info->m_Bottom = bottom;
        return info;
    }
    uint32_t GetRank() const { return m_Rank; }
    void SetRank(uint32_t rank) { m_Rank = rank; }
    bool GetPercent() const { return m_Percent; }
    void SetPercent(bool percent) { m_Percent = percent; }
    bool GetBottom() const { return m_Bottom; }
    void SetBottom(bool bottom) { m_Bottom = bottom; }

private:
    CellTop10Info() = default;
    uint32_t m_Rank = 0;
    bool m_Percent = false;
    bool m_Bottom = false;
};

class CellAboveAverageInfo final : public CellBooleanBasedCFInfo {
public:
    static Ref<CellAboveAverageInfo> Create(bool above = true)
    {
        Ref<CellAboveAverageInfo> info = adoptRef(new CellAboveAverageInfo());
        info->m_AboveAverage = above;
        return info;
    }
    bool GetAboveAverage() const { return m_AboveAverage; }
    void SetAboveAverage(bool above) { m_AboveAverage = above; }

private:
    CellAboveAverageInfo() = default;
    bool m_AboveAverage = true;
};

// Two or three thresholds, lowest first, with one colour each.
class CellColorScaleInfo final : public Object {
public:
    static Ref<CellColorScaleInfo> Create() { return adoptRef(new CellColorScaleInfo()); }
    const std::vector<Ref<CFValueObject>>& GetCFValueObjects() const { return m_CFValueObjects; }
    void SetCFValueObjects(std::vector<Ref<CFValueObject>> objects) { m_CFValueObjects = std::move(objects); }
    const std::vector<RefPtr<SpreadsheetColor>>& GetColors() const { return m_Colors; }
    void SetColors(std::vector<RefPtr<SpreadsheetColor>> colors) { m_Colors = std::move(colors); }

private:
    CellColorScaleInfo() = default;
    std::vector<Ref<CFValueObject>> m_CFValueObjects;
    std::vector<RefPtr<SpreadsheetColor>> m_Colors;
};

class CellDataBarInfo final : public Object {
public:
    static Ref<CellDataBarInfo> Create() { return adoptRef(new CellDataBarInfo()); }
    bool GetShowValue() const { return m_ShowValue; }
    void SetShowValue(bool show) { m_ShowValue = show; }
    // The lengths are carried only: the bar display does not use them.
    uint32_t GetMinLength() const { return m_MinLength; }
    void SetMinLength(uint32_t length) { m_MinLength = length; }
    uint32_t GetMaxLength() const { return m_MaxLength; }
    void SetMaxLength(uint32_t length) { m_MaxLength = length; }
    bool GetRightToLeft() const { return m_RightToLeft; }
    void SetRightToLeft(bool rtl) { m_RightToLeft = rtl; }
    // Any value but 1 and 2 reads as automatic.
    int32_t GetDataBarAxisPosition() const { return m_DataBarAxisPosition; }
    void SetDataBarAxisPosition(int32_t position) { m_DataBarAxisPosition = position; }
    bool GetGradient() const { return m_Gradient; }
    void SetGradient(bool gradient) { m_Gradient = gradient; }
    CFValueObject* GetMinCFVO() const { return m_MinCFVO.get(); }
    void SetMinCFVO(RefPtr<CFValueObject> object) { m_MinCFVO = std::move(object); }
    void ReleaseMinCFVO() { m_MinCFVO = nullptr; }
    CFValueObject* GetMaxCFVO() const { return m_MaxCFVO.get(); }
    void SetMaxCFVO(RefPtr<CFValueObject> object) { m_MaxCFVO = std::move(object); }
    void ReleaseMaxCFVO() { m_MaxCFVO = nullptr; }
    SpreadsheetColor* GetPosBarFillColor() const { return m_PosBarFillColor.get(); }
    void SetPosBarFillColor(RefPtr<SpreadsheetColor> color) { m_PosBarFillColor = std::move(color); }
    void ReleasePosBarFillColor() { m_PosBarFillColor = nullptr; }
    SpreadsheetColor* GetNegBarFillColor() const { return m_NegBarFillColor.get(); }
    void SetNegBarFillColor(RefPtr<SpreadsheetColor> color) { m_NegBarFillColor = std::move(color); }
    void ReleaseNegBarFillColor() { m_NegBarFillColor = nullptr; }
    SpreadsheetColor* GetPosBarBorderColor() const { return m_PosBarBorderColor.get(); }
    void SetPosBarBorderColor(RefPtr<SpreadsheetColor> color) { m_PosBarBorderColor = std::move(color); }
    void ReleasePosBarBorderColor() { m_PosBarBorderColor = nullptr; }
    SpreadsheetColor* GetNegBarBorderColor() const { return m_NegBarBorderColor.get(); }
    void SetNegBarBorderColor(RefPtr<SpreadsheetColor> color) { m_NegBarBorderColor = std::move(color); }
    void ReleaseNegBarBorderColor() { m_NegBarBorderColor = nullptr; }
    SpreadsheetColor* GetAxisColor() const { return m_AxisColor.get(); }
    void SetAxisColor(RefPtr<SpreadsheetColor> color) { m_AxisColor = std::move(color); }
    void ReleaseAxisColor() { m_AxisColor = nullptr; }

private:
    CellDataBarInfo() = default;
    bool m_ShowValue = true;
    uint32_t m_MinLength = 10;
    uint32_t m_MaxLength = 90;
    bool m_RightToLeft = false;
    int32_t m_DataBarAxisPosition = 0;
    bool m_Gradient = true;
    RefPtr<CFValueObject> m_MinCFVO;
    RefPtr<CFValueObject> m_MaxCFVO;
    RefPtr<SpreadsheetColor> m_PosBarFillColor;
    RefPtr<SpreadsheetColor> m_NegBarFillColor;
    RefPtr<SpreadsheetColor> m_PosBarBorderColor;
    RefPtr<SpreadsheetColor> m_NegBarBorderColor;
    RefPtr<SpreadsheetColor> m_AxisColor;
};

class CellIconInfo final : public Object {
public:
    static Ref<CellIconInfo> Create() { return adoptRef(new CellIconInfo()); }
    int32_t GetIconSetType() const { return m_IconSetType; }
    void SetIconSetType(int32_t type) { m_IconSetType = type; }
    bool GetShowValue() const { return m_ShowValue; }
    void SetShowValue(bool show) { m_ShowValue = show; }
    bool GetReverse() const { return m_Reverse; }
    void SetReverse(bool reverse) { m_Reverse = reverse; }
    // Carried only: each threshold's own type decides.
    bool GetPercent() const { return m_Percent; }
    void SetPercent(bool percent) { m_Percent = percent; }
    bool GetCustom() const { return m_Custom; }
    void SetCustom(bool custom) { m_Custom = custom; }
    const std::vector<Ref<CFValueObject>>& GetCFValueObjects() const { return m_CFValueObjects; }
    void SetCFValueObjects(std::vector<Ref<CFValueObject>> objects) { m_CFValueObjects = std::move(objects); }
    const std::vector<Ref<CFIconInfo>>& GetCFIconInfos() const { return m_CFIconInfos; }
    void SetCFIconInfos(std::vector<Ref<CFIconInfo>> icons) { m_CFIconInfos = std::move(icons); }

private:
    CellIconInfo() = default;
    int32_t m_IconSetType = 4;
    bool m_ShowValue = true;
    bool m_Reverse = false;
    bool m_Percent = true;
    bool m_Custom = false;
    std::vector<Ref<CFValueObject>> m_CFValueObjects;
    std::vector<Ref<CFIconInfo>> m_CFIconInfos;
};

} // namespace kelmo

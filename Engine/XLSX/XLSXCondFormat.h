#pragma once

// Conditional formats of a worksheet part: the "conditionalFormatting"
// elements of the root with their "cfRule" children, and the worksheet's
// extension list whose "x14:conditionalFormatting" elements carry what the
// base rules cannot say (bar borders and negative colours, axis, direction,
// custom icons) or rules of their own. A base rule points at its extended
// half by the "x14:id" text of its own "extLst".
//
// The wrappers borrow their elements from the worksheet tree, parse on
// first use and never make rules. Elements are matched by local name: the
// extension elements' prefixes are declared by whoever wrote them.
//
// Codes (positions in the lists below, from 1; 0 absent or unknown): rule
// types aboveAverage ... uniqueValues (alphabetical), operators beginsWith
// ... notEqual, time periods last7Days ... yesterday, value-object types
// formula, max, min, num, percent, percentile, autoMin, autoMax. Icon sets
// 0 NoIcons, 1 3Arrows ... 20 5Boxes; absent or unknown 4.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/XLSX/Styles/XLSXColorSettings.h"
#include "Engine/XLSX/XLSXReferences.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class XLSXCondFormat;
class XLSXCondFormatExt;

namespace XLSXCFCodes {
int32_t RuleType(std::u16string_view value);
int32_t Operator(std::u16string_view value);
int32_t TimePeriod(std::u16string_view value);
int32_t ValueObjectType(std::u16string_view value);
// The attribute "iconSet" of tag through the icon-set table.
int32_t IconSet(const XMLTag& tag);
} // namespace XLSXCFCodes

// One "formula" of a rule (text without "=").
class XLSXCFFormula final : public Object {
public:
    // Null unless tag is a "formula".
    static RefPtr<XLSXCFFormula> CreateCFFormula(XMLTag* tag);
    XMLTag* GetTag() const noexcept { return m_pTag; }
    String* GetText();
    XLSXReferences* GetReferences();
    // The text becomes the element's content (escaped when written).
    void UpdateText(const String* text);

private:
    explicit XLSXCFFormula(XMLTag* tag) : m_pTag(tag) { }
    XMLTag* m_pTag;
    RefPtr<String> m_psText;
    RefPtr<XLSXReferences> m_pReferences;
};

// One threshold: "cfvo" with "val", or "x14:cfvo" with its "xm:f" child.
class XLSXCFValueObject : public Object {
public:
    // Null unless tag is a "cfvo" with a "val".
    static RefPtr<XLSXCFValueObject> CreateCFValueObject(XMLTag* tag);
    // Any "cfvo" (a threshold of a scale, bar or icon set; "val" may be
    // missing).
    static Ref<XLSXCFValueObject> CreateThreshold(XMLTag* tag);
    // Any "cfvo" of the extension, its value the "xm:f" text (none without).
    static Ref<XLSXCFValueObject> CreateCFValueObjectExt(XMLTag* tag);
    XMLTag* GetTag() const noexcept { return m_pTag; }
    bool GetGTE() { return Setup(), m_bGTE; }
    int32_t GetValueType() { return Setup(), m_iType; }
    String* GetVal() { return Setup(), m_psVal.get(); }
    XLSXReferences* GetReferences();
    // Sets the value (escaped): "val", or the "xm:f" text of the extension.
    void UpdateVal(const String* text);

private:
    XLSXCFValueObject(XMLTag* tag, bool ext) : m_pTag(tag), m_bExt(ext) { }
    void Setup();
    XMLTag* m_pTag;
    bool m_bExt;
    bool m_bSetup = false;
    bool m_bGTE = true;
    int32_t m_iType = 0;
    RefPtr<String> m_psVal;
    RefPtr<XLSXReferences> m_pReferences;
};

class XLSXColorScale final : public Object {
public:
    static Ref<XLSXColorScale> Create(XMLTag* tag);
    XMLTag* GetpTag() const noexcept { return m_pTag; }
    const std::vector<Ref<XLSXCFValueObject>>& GetCFVOs() const { return m_pCFVOs; }
    const std::vector<Ref<XLSXColorSettings>>& GetColors() const { return m_pColors; }

private:
    explicit XLSXColorScale(XMLTag* tag) : m_pTag(tag) { }
    XMLTag* m_pTag;
    std::vector<Ref<XLSXCFValueObject>> m_pCFVOs;
    std::vector<Ref<XLSXColorSettings>> m_pColors;
};

// "dataBar", or with IsExt the "x14:dataBar" whose extra fields are set.
class XLSXDataBar final : public Object {
public:
    static Ref<XLSXDataBar> Create(XMLTag* tag, bool ext);
    XMLTag* GetpTag() const noexcept { return m_pTag; }
    bool IsExt() const noexcept { return m_bExt; }
    uint32_t GetMaxLength() const { return m_ulMaxLength; }
    uint32_t GetMinLength() const { return m_ulMinLength; }
    bool GetShowValue() const { return m_bShowValue; }
    const std::vector<Ref<XLSXCFValueObject>>& GetCFVOs() const { return m_pCFVOs; }
    // The bar's fill ("color"); never read from the extension.
    XLSXColorSettings* GetColor() const { return m_pColor.get(); }
    bool GetShowBorder() const { return m_bBorder; }
    bool GetNegativeBarColorSameAsPositive() const { return m_bNegativeBarColorSameAsPositive; }
    bool GetNegativeBarBorderColorSameAsPositive() const { return m_bNegativeBarBorderColorSameAsPositive; }
    // 0 context, 1 leftToRight, 2 rightToLeft.
    int32_t GetDirection() const { return m_iDirection; }
    // 0 automatic, 1 middle, 2 none.
    int32_t GetAxisPos() const { return m_iAxisPos; }
    bool GetGradient() const { return m_bGradient; }
    XLSXColorSettings* GetBorderColor() const { return m_pBorderColor.get(); }
    XLSXColorSettings* GetNegativeFillColor() const { return m_pNegativeFillColor.get(); }
    XLSXColorSettings* GetNegativeBorderColor() const { return m_pNegativeBorderColor.get(); }
    XLSXColorSettings* GetAxisColor() const { return m_pAxisColor.get(); }

private:
    XLSXDataBar(XMLTag* tag, bool ext) : m_pTag(tag), m_bExt(ext) { }
    XMLTag* m_pTag;
    bool m_bExt;
    uint32_t m_ulMaxLength = 90;
    uint32_t m_ulMinLength = 10;
    bool m_bShowValue = true;
    std::vector<Ref<XLSXCFValueObject>> m_pCFVOs;
    RefPtr<XLSXColorSettings> m_pColor;
    bool m_bBorder = false;
    bool m_bNegativeBarColorSameAsPositive = false;
    bool m_bNegativeBarBorderColorSameAsPositive = false;
    int32_t m_iDirection = 0;
    int32_t m_iAxisPos = 0;
    bool m_bGradient = true;
    RefPtr<XLSXColorSettings> m_pBorderColor;
    RefPtr<XLSXColorSettings> m_pNegativeFillColor;
    RefPtr<XLSXColorSettings> m_pNegativeBorderColor;
    RefPtr<XLSXColorSettings> m_pAxisColor;
};

// One "x14:cfIcon" of a custom icon list.
struct XLSXCFIconExt {
    int32_t m_iIconSet = 4;
    uint32_t m_uiIndex = UINT32_MAX;
};

// "iconSet", or with IsExt the "x14:iconSet".
class XLSXIconSet final : public Object {
public:
    static Ref<XLSXIconSet> Create(XMLTag* tag, bool ext);
    XMLTag* GetpTag() const noexcept { return m_pTag; }
    bool IsExt() const noexcept { return m_bExt; }
    int32_t GetIconSet() const { return m_iIconSet; }
    bool GetPercent() const { return m_bPercent; }
    bool GetReverse() const { return m_bReverse; }
    bool GetShowValue() const { return m_bShowValue; }
    const std::vector<Ref<XLSXCFValueObject>>& GetCFVOs() const { return m_pCFVOs; }
    bool GetCustom() const { return m_bCustom; }
    // Read only for a custom set; null otherwise.
    const std::vector<XLSXCFIconExt>* GetCFIconExts() const { return m_bCustom ? &m_pCFIconExts : nullptr; }

private:
    XLSXIconSet(XMLTag* tag, bool ext) : m_pTag(tag), m_bExt(ext) { }
    XMLTag* m_pTag;
    bool m_bExt;
    int32_t m_iIconSet = 4;
    bool m_bPercent = true;
    bool m_bReverse = false;
    bool m_bShowValue = true;
    bool m_bCustom = false;
    std::vector<Ref<XLSXCFValueObject>> m_pCFVOs;
    std::vector<XLSXCFIconExt> m_pCFIconExts;
};

class XLSXExtLst;

// One "cfRule", or (IsExt) one "x14:cfRule", which reads the same
// attributes but only its data bar and icon set children.
class XLSXCFRule : public Object {
public:
    static Ref<XLSXCFRule> Create(XMLTag* tag, XLSXCondFormat* owner);
    XMLTag* GetpTag() const noexcept { return m_pTag; }
    void SetpTag(XMLTag* tag) noexcept { m_pTag = tag; }
    XLSXCondFormat* GetpConditionalFormatting() const noexcept { return m_pConditionalFormatting; }
    void SetpConditionalFormatting(XLSXCondFormat* owner) noexcept { m_pConditionalFormatting = owner; }
    uint32_t GetuiUpdateCount() const noexcept { return m_uiUpdateCount; }
    void SetuiUpdateCount(uint32_t count) noexcept { m_uiUpdateCount = count; }
    virtual bool IsExt() const { return false; }

    bool GetAboveAverage() { return Setup(), m_bAboveAverage; }
    bool GetBottom() { return Setup(), m_bBottom; }
    // UINT32_MAX: no differential format.
    uint32_t GetDxfId() { return Setup(), m_ulDxfId; }
    bool GetEqualAverage() { return Setup(), m_bEqualAverage; }
    int32_t GetOperator() { return Setup(), m_iOperator; }
    bool GetPercent() { return Setup(), m_bPercent; }
    // -1 without "priority".
    int32_t GetPriority() { return Setup(), m_lPriority; }
    uint32_t GetRank() { return Setup(), m_ulRank; }
    int32_t GetStdDev() { return Setup(), m_lStdDev; }
    bool GetStopIfTrue() { return Setup(), m_bStopIfTrue; }
    String* GetText() { return Setup(), m_psText.get(); }
    int32_t GetTimePeriod() { return Setup(), m_iTimePeriod; }
    int32_t GetRuleType() { return Setup(), m_iType; }
    XLSXColorScale* GetColorScale() { return Setup(), m_pColorScale.get(); }
    XLSXDataBar* GetDataBar() { return Setup(), m_pDataBar.get(); }
    XLSXExtLst* GetExtLst() { return Setup(), m_pExtLst.get(); }
    const std::vector<Ref<XLSXCFFormula>>& GetFormulas() { return Setup(), m_pFormulas; }
    XLSXIconSet* GetIconSet() { return Setup(), m_pIconSet.get(); }

protected:
    XLSXCFRule(XMLTag* tag, XLSXCondFormat* owner) : m_pTag(tag), m_pConditionalFormatting(owner) { }
    void Setup();

private:
    XMLTag* m_pTag;
    XLSXCondFormat* m_pConditionalFormatting;
    uint32_t m_uiUpdateCount = 0;
    bool m_bSetup = false;
    bool m_bAboveAverage = true;
    bool m_bBottom = false;
    uint32_t m_ulDxfId = UINT32_MAX;
    bool m_bEqualAverage = false;
    int32_t m_iOperator = 0;
    bool m_bPercent = false;
    int32_t m_lPriority = -1;
    uint32_t m_ulRank = UINT32_MAX;
    int32_t m_lStdDev = -1;
    bool m_bStopIfTrue = false;
    RefPtr<String> m_psText;
    int32_t m_iTimePeriod = 0;
    int32_t m_iType = 0;
    RefPtr<XLSXColorScale> m_pColorScale;
    RefPtr<XLSXDataBar> m_pDataBar;
    RefPtr<XLSXExtLst> m_pExtLst;
    std::vector<Ref<XLSXCFFormula>> m_pFormulas;
    RefPtr<XLSXIconSet> m_pIconSet;
};

class XLSXCFRuleExt final : public XLSXCFRule {
public:
    static Ref<XLSXCFRuleExt> Create(XMLTag* tag, XLSXCondFormatExt* owner);
    bool IsExt() const override { return true; }
    // "id", or null.
    String* GetId() { return Setup(), m_psId.get(); }
    XLSXCondFormatExt* GetpCondFormatExt() const noexcept { return m_pCondFormatExt; }
    void SetpCondFormatExt(XLSXCondFormatExt* owner) noexcept { m_pCondFormatExt = owner; }

private:
    XLSXCFRuleExt(XMLTag* tag, XLSXCondFormatExt* owner);
    XLSXCondFormatExt* m_pCondFormatExt;
    RefPtr<String> m_psId;
};

// The formulas, value objects and rules of one "conditionalFormatting".
class XLSXCondFormat final : public Object {
public:
    static Ref<XLSXCondFormat> Create(XMLTag* tag) { return adoptRef(new XLSXCondFormat(tag)); }
    XMLTag* GetTag() const noexcept { return m_pTag; }
    bool GetPivot() { return Setup(), m_bPivot; }
    const std::vector<Ref<XLSXCFRule>>& GetCFRules() { return Setup(), m_pCFRules; }
    XLSXExtLst* GetExtLst() { return Setup(), m_pExtLst.get(); }
    // The "sqref" text (empty without one).
    String* GetSqRef();
    XLSXReferences* GetSqReferences();
    void UpdateSqRef(const String* text);
    // The "formula" children of every rule, and the thresholds (with a
    // value) of every colour scale, data bar and icon set, in rule order.
    const std::vector<Ref<XLSXCFFormula>>& GetFormulas();
    const std::vector<Ref<XLSXCFValueObject>>& GetValueObjects();
    // The block (c1, r1, c2, r2) moved by (dc, dr): references without a
    // sheet, or naming sheetName, follow; texts that changed are written.
    void UpdateFormulas(
        int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t dc, int32_t dr, const String* sheetName);
    void UpdateValueObjects(
        int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t dc, int32_t dr, const String* sheetName);
    void UpdateCFRules(uint32_t count);

private:
    explicit XLSXCondFormat(XMLTag* tag) : m_pTag(tag) { }
    void Setup();

    XMLTag* m_pTag;
    bool m_bSetup = false;
    bool m_bPivot = false;
    RefPtr<String> m_psSqRef;
    RefPtr<XLSXReferences> m_pReferences;
    bool m_bFormulas = false;
    std::vector<Ref<XLSXCFFormula>> m_pFormulas;
    bool m_bValueObjects = false;
    std::vector<Ref<XLSXCFValueObject>> m_pValueObjects;
    std::vector<Ref<XLSXCFRule>> m_pCFRules;
    RefPtr<XLSXExtLst> m_pExtLst;
};

// One "x14:conditionalFormatting": its "xm:sqref" and its rules.
class XLSXCondFormatExt final : public Object {
public:
    static Ref<XLSXCondFormatExt> Create(XMLTag* tag) { return adoptRef(new XLSXCondFormatExt(tag)); }
    XMLTag* GetTag() const noexcept { return m_pTag; }
    bool GetPivot() { return Setup(), m_bPivot; }
    String* GetSqRef() { return Setup(), m_psSqRef.get(); }
    XLSXReferences* GetSqReferences();
    void UpdateSqRef(const String* text);
    const std::vector<Ref<XLSXCFRuleExt>>& GetCFRuleExts() { return Setup(), m_CFRuleExts; }
    void UpdateCFRules(uint32_t count);

private:
    explicit XLSXCondFormatExt(XMLTag* tag) : m_pTag(tag) { }
    void Setup();
    XMLTag* m_pTag;
    bool m_bSetup = false;
    bool m_bPivot = false;
    Ref<String> m_psSqRef = String::Create();
    RefPtr<XLSXReferences> m_pReferences;
    std::vector<Ref<XLSXCFRuleExt>> m_CFRuleExts;
};

// One "ext" of a known uri: the worksheet's extended conditional formats
// (kConditionalFormats) or a base rule's link (kRuleLink).
class XLSXExt final : public Object {
public:
    enum Kind { kConditionalFormats, kRuleLink };
    // Null for another or a missing "uri".
    static RefPtr<XLSXExt> CreateExt(XMLTag* tag);
    XMLTag* GetTag() const noexcept { return m_pTag; }
    Kind GetKind() const noexcept { return m_eKind; }
    // kConditionalFormats: the "x14:conditionalFormatting" elements.
    const std::vector<Ref<XLSXCondFormatExt>>& GetCondFormats() { return Setup(), m_CondFormats; }
    // Drops the wrapper of element (the element itself is the caller's).
    void RemoveCondFormatExt(XLSXCondFormatExt* element);
    // kRuleLink: the "x14:id" text, or null.
    String* GetId() { return Setup(), m_psId.get(); }

private:
    XLSXExt(XMLTag* tag, Kind kind) : m_pTag(tag), m_eKind(kind) { }
    void Setup();
    XMLTag* m_pTag;
    Kind m_eKind;
    bool m_bSetup = false;
    std::vector<Ref<XLSXCondFormatExt>> m_CondFormats;
    RefPtr<String> m_psId;
};

// One "extLst": an entry per "ext", null for unknown ones.
class XLSXExtLst final : public Object {
public:
    static Ref<XLSXExtLst> Create(XMLTag* tag);
    XMLTag* GetTag() const noexcept { return m_pTag; }
    const std::vector<RefPtr<XLSXExt>>& GetExtLst() const { return m_pExtLst; }

private:
    explicit XLSXExtLst(XMLTag* tag) : m_pTag(tag) { }
    XMLTag* m_pTag;
    std::vector<RefPtr<XLSXExt>> m_pExtLst;
};

} // namespace kelmo

/*
 * Turns the conditional-format elements of a worksheet tree into typed wrappers and writes changed
 * references back into the same elements. The first getter call on a format, rule or extension
 * runs its Setup, while scales, bars and icon sets read their children at once in Create. When a
 * block of cells moves, UpdateFormulas and UpdateValueObjects walk lists gathered once from the
 * rules, shift the parsed references and store the new text through UpdateText or UpdateVal, which
 * drop the old parse. Elements are held by raw pointer, so the tree has to outlive its wrappers.
 */
#include "Engine/XLSX/XLSXCondFormat.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/XLSX/XLSXXMLHelper.h"

#include <algorithm>
#include <array>

namespace kelmo {

namespace cfxml {

// Dropping the prefix lets one reader serve both vocabularies: "cfRule" and "x14:cfRule" both
// compare as "cfRule", and "xm:f" as "f".
std::u16string_view LocalOf(const XMLTag& tag)
{
    return XMLNamespaceScope::LocalName(tag.NameView());
}

bool NamedCF(const XMLTag& tag, std::u16string_view local)
{
    return LocalOf(tag) == local;
}

// Present and not one of the false words: true.
bool FlagCF(const XMLTag& tag, std::u16string_view name, bool fallback)
{
    // Presence is asked for separately because a present but empty value counts as true, while an
    // absent one takes the fallback. The words are compared exactly, so "FALSE" in capitals is
    // true as well.
    bool present = false;
    std::u16string_view value = XLSXXMLHelper::RawValue(tag, name, &present);
    if (!present)
        return fallback;
    return !(value == u"0" || value == u"no" || value == u"false" || value == u"f" || value == u"off");
}

// A value that does not parse is treated like an unset one: the caller gets its fallback and no
// error.
int32_t IntCF(const XMLTag& tag, std::u16string_view name, int32_t fallback)
{
    int32_t value = 0;
    return XLSXXMLHelper::ParseInt32(XLSXXMLHelper::RawValue(tag, name), &value) ? value : fallback;
}

uint32_t UIntCF(const XMLTag& tag, std::u16string_view name, uint32_t fallback)
{
    int64_t value = 0;
    // The limit UINT32_MAX handed to the parser is what makes the narrowing from int64_t to
    // uint32_t lossless.
    return XLSXXMLHelper::ParseUnsigned(XLSXXMLHelper::RawValue(tag, name), UINT32_MAX, &value) ? uint32_t(value)
                                                                                                : fallback;
}

// The code is the position in the table plus one, which leaves 0 free for "not found". In RuleType
// "cellIs" sits at index 2 and gives 3. The order of a table is therefore part of its contract:
// inserting or sorting entries renumbers those behind them, so new words belong at the end.
template <size_t N> int32_t CodeCF(const std::array<std::u16string_view, N>& table, std::u16string_view value)
{
    for (size_t i = 0; i < N; ++i) {
        if (table[i] == value)
            return int32_t(i + 1);
    }
    return 0;
}

// Goes through the decoded value, so character references in the attribute are resolved before the
// table lookup. A missing attribute and an unknown word both end as 0 and cannot be told apart
// afterwards.
int32_t AttributeCodeCF(const XMLTag& tag, std::u16string_view name, int32_t (*code)(std::u16string_view))
{
    RefPtr<String> value = XLSXXMLHelper::DecodedValue(tag, name);
    return value ? code(value->View()) : 0;
}

Ref<String> ElementTextCF(const XMLTag& tag)
{
    return tag.GetCText(true);
}

} // namespace cfxml

namespace XLSXCFCodes {

int32_t RuleType(std::u16string_view value)
{
    static constexpr std::array<std::u16string_view, 18> kTypes = { u"aboveAverage", u"beginsWith", u"cellIs",
        u"colorScale", u"containsBlanks", u"containsErrors", u"containsText", u"dataBar", u"duplicateValues",
        u"endsWith", u"expression", u"iconSet", u"notContainsBlanks", u"notContainsErrors", u"notContainsText",
        u"timePeriod", u"top10", u"uniqueValues" };
    return cfxml::CodeCF(kTypes, value);
}

// Codes run from 1 for "beginsWith" to 12 for "notEqual"; "between" is 2.
int32_t Operator(std::u16string_view value)
{
    static constexpr std::array<std::u16string_view, 12> kOperators
        = { u"beginsWith", u"between", u"containsText", u"endsWith", u"equal", u"greaterThan", u"greaterThanOrEqual",
              u"lessThan", u"lessThanOrEqual", u"notBetween", u"notContains", u"notEqual" };
    return cfxml::CodeCF(kOperators, value);
}

int32_t TimePeriod(std::u16string_view value)
{
    static constexpr std::array<std::u16string_view, 10> kPeriods = { u"last7Days", u"lastMonth", u"lastWeek",
        u"nextMonth", u"nextWeek", u"thisMonth", u"thisWeek", u"today", u"tomorrow", u"yesterday" };
    return cfxml::CodeCF(kPeriods, value);
}

// The two automatic kinds stand behind "percentile" instead of in alphabetical place: "autoMin" is
// 7 and "autoMax" is 8.
int32_t ValueObjectType(std::u16string_view value)
{
    static constexpr std::array<std::u16string_view, 8> kTypes
        = { u"formula", u"max", u"min", u"num", u"percent", u"percentile", u"autoMin", u"autoMax" };
    return cfxml::CodeCF(kTypes, value);
}

int32_t IconSet(const XMLTag& tag)
{
    static constexpr std::array<std::u16string_view, 20> kSets
        = { u"3Arrows", u"3ArrowsGray", u"3Flags", u"3TrafficLights1", u"3TrafficLights2", u"3Signs", u"3Symbols",
              u"3Symbols2", u"4Arrows", u"4ArrowsGray", u"4RedToBlack", u"4Rating", u"4TrafficLights", u"5Arrows",
              u"5ArrowsGray", u"5Rating", u"5Quarters", u"3Stars", u"3Triangles", u"5Boxes" };
    RefPtr<String> value = XLSXXMLHelper::DecodedValue(tag, u"iconSet");
    if (!value)
        return 4;
    // Tested before the table because CodeCF also answers 0 for an unknown word, and that 0 is
    // turned into 4 below. Only here does 0 mean that no icons are wanted.
    if (value->View() == u"NoIcons")
        return 0;
    const int32_t code = cfxml::CodeCF(kSets, value->View());
    // 4 is the code of "3TrafficLights1", at index 3 of the table, so an unknown name behaves
    // exactly like a missing attribute.
    return code ? code : 4;
}

} // namespace XLSXCFCodes

// ---- Formulas and thresholds

RefPtr<XLSXCFFormula> XLSXCFFormula::CreateCFFormula(XMLTag* tag)
{
    if (!tag || !cfxml::NamedCF(*tag, u"formula"))
        return nullptr;
    return adoptRef(new XLSXCFFormula(tag));
}

// The text is read from the element once and then kept. Later changes have to come through
// UpdateText, since a direct edit of the element would not be seen here.
String* XLSXCFFormula::GetText()
{
    if (!m_psText)
        m_psText = cfxml::ElementTextCF(*m_pTag);
    return m_psText.get();
}

XLSXReferences* XLSXCFFormula::GetReferences()
{
    if (!m_pReferences)
        m_pReferences = XLSXReferences::Create(GetText(), false);
    return m_pReferences.get();
}

// Replaces the cached text, the element's content and the parsed references together, so that the
// three cannot disagree. A null text is stored as an empty string.
void XLSXCFFormula::UpdateText(const String* text)
{
    // Copied before m_pReferences is released below, because UpdateFormulas passes in a text it
    // got from those same references.
    m_psText = text ? text->Copy() : String::Create();
    m_pTag->SetCText(m_psText.get());
    // The next GetReferences parses the new text. This object no longer keeps the old references
    // alive, so a raw pointer taken earlier must not be used after this call.
    m_pReferences = nullptr;
}

RefPtr<XLSXCFValueObject> XLSXCFValueObject::CreateCFValueObject(XMLTag* tag)
{
    if (!tag || !cfxml::NamedCF(*tag, u"cfvo") || !XLSXXMLHelper::FindAttribute(*tag, u"val"))
        return nullptr;
    return adoptRef(new XLSXCFValueObject(tag, false));
}

// Unlike CreateCFValueObject this accepts an element without "val", as a "min" or "max" threshold
// may have none. The threshold stays in its list, so positions are kept, and GetVal returns null
// for it.
Ref<XLSXCFValueObject> XLSXCFValueObject::CreateThreshold(XMLTag* tag)
{
    return adoptRef(new XLSXCFValueObject(tag, false));
}

Ref<XLSXCFValueObject> XLSXCFValueObject::CreateCFValueObjectExt(XMLTag* tag)
{
    return adoptRef(new XLSXCFValueObject(tag, true));
}

void XLSXCFValueObject::Setup()
{
    if (m_bSetup)
        return;
    // Set before parsing, so the element is read at most once, even when it yields no value.
    m_bSetup = true;
    m_bGTE = cfxml::FlagCF(*m_pTag, u"gte", true);
    m_iType = cfxml::AttributeCodeCF(*m_pTag, u"type", XLSXCFCodes::ValueObjectType);
    // The base form keeps its value in an attribute, the extension in a child element. The same
    // split decides in UpdateVal where the text is written.
    if (!m_bExt) {
        m_psVal = XLSXXMLHelper::DecodedValue(*m_pTag, u"val");
        return;
    }
    for (uint32_t i = 0, count = m_pTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pTag->GetSubTag(i);
        if (cfxml::NamedCF(*child, u"f"))
            m_psVal = cfxml::ElementTextCF(*child);
    }
}

XLSXReferences* XLSXCFValueObject::GetReferences()
{
    if (!m_pReferences)
        m_pReferences = XLSXReferences::Create(GetVal(), false);
    return m_pReferences.get();
}

void XLSXCFValueObject::UpdateVal(const String* text)
{
    // Runs first so that the later first call of a getter cannot parse the element again and
    // replace the text set here.
    Setup();
    m_psVal = text ? text->Copy() : String::Create();
    m_pReferences = nullptr;
    if (!m_bExt) {
        // Escaped: a sheet named "R&D" must not break the part.
        XLSXXMLHelper::SetValue(*m_pTag, u"val", m_psVal.get());
        return;
    }
    for (uint32_t i = 0, count = m_pTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pTag->GetSubTag(i);
        if (cfxml::NamedCF(*child, u"f")) {
            child->SetCText(m_psVal.get());
            return;
        }
    }
}

// ---- Colour scales, data bars, icon sets

Ref<XLSXColorScale> XLSXColorScale::Create(XMLTag* tag)
{
    Ref<XLSXColorScale> scale = adoptRef(new XLSXColorScale(tag));
    for (uint32_t i = 0, count = tag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (cfxml::NamedCF(*child, u"cfvo"))
            scale->m_pCFVOs.push_back(XLSXCFValueObject::CreateThreshold(child));
        else if (cfxml::NamedCF(*child, u"color"))
            scale->m_pColors.push_back(XLSXColorSettings::Create(child));
    }
    return scale;
}

Ref<XLSXDataBar> XLSXDataBar::Create(XMLTag* tag, bool ext)
{
    Ref<XLSXDataBar> bar = adoptRef(new XLSXDataBar(tag, ext));
    // A missing or unparsable length falls back to 90 or 10. The two are not checked against each
    // other here.
    bar->m_ulMaxLength = cfxml::UIntCF(*tag, u"maxLength", 90);
    bar->m_ulMinLength = cfxml::UIntCF(*tag, u"minLength", 10);
    if (!ext) {
        bar->m_bShowValue = cfxml::FlagCF(*tag, u"showValue", true);
    } else {
        bar->m_bBorder = cfxml::FlagCF(*tag, u"border", false);
        bar->m_bNegativeBarColorSameAsPositive = cfxml::FlagCF(*tag, u"negativeBarColorSameAsPositive", false);
        // The fill flag just read serves as the fallback, so it has to be read first. With
        // negativeBarColorSameAsPositive="1" and no border attribute both flags are true; an
        // explicit "0" for the border still wins.
        bar->m_bNegativeBarBorderColorSameAsPositive
            = cfxml::FlagCF(*tag, u"negativeBarBorderColorSameAsPositive", bar->m_bNegativeBarColorSameAsPositive);
        RefPtr<String> direction = XLSXXMLHelper::DecodedValue(*tag, u"direction");
        if (direction)
            bar->m_iDirection = direction->View() == u"leftToRight" ? 1 : direction->View() == u"rightToLeft" ? 2 : 0;
        RefPtr<String> axis = XLSXXMLHelper::DecodedValue(*tag, u"axisPosition");
        if (axis)
            bar->m_iAxisPos = axis->View() == u"middle" ? 1 : axis->View() == u"none" ? 2 : 0;
        bar->m_bGradient = cfxml::FlagCF(*tag, u"gradient", true);
    }
    for (uint32_t i = 0, count = tag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        const std::u16string_view name = cfxml::LocalOf(*child);
        // The base bar takes only its thresholds and one fill colour. For the single colours, here
        // and in the extension, a repeated element replaces the earlier one, while thresholds add
        // up.
        if (!ext) {
            if (name == u"cfvo")
                bar->m_pCFVOs.push_back(XLSXCFValueObject::CreateThreshold(child));
            else if (name == u"color")
                bar->m_pColor = XLSXColorSettings::Create(child);
            continue;
        }
        if (name == u"cfvo")
            bar->m_pCFVOs.push_back(XLSXCFValueObject::CreateCFValueObjectExt(child));
        else if (name == u"borderColor")
            bar->m_pBorderColor = XLSXColorSettings::Create(child);
        else if (name == u"negativeFillColor")
            bar->m_pNegativeFillColor = XLSXColorSettings::Create(child);
        else if (name == u"negativeBorderColor")
            bar->m_pNegativeBorderColor = XLSXColorSettings::Create(child);
        else if (name == u"axisColor")
            bar->m_pAxisColor = XLSXColorSettings::Create(child);
    }
    return bar;
}

Ref<XLSXIconSet> XLSXIconSet::Create(XMLTag* tag, bool ext)
{
    Ref<XLSXIconSet> set = adoptRef(new XLSXIconSet(tag, ext));
    set->m_iIconSet = XLSXCFCodes::IconSet(*tag);
    set->m_bPercent = cfxml::FlagCF(*tag, u"percent", true);
    set->m_bReverse = cfxml::FlagCF(*tag, u"reverse", false);
    set->m_bShowValue = cfxml::FlagCF(*tag, u"showValue", true);
    // Decided before the loop, because the loop takes "cfIcon" children only when the set is
    // custom. A base icon set is never custom, even if it carries the attribute.
    set->m_bCustom = ext && cfxml::FlagCF(*tag, u"custom", false);
    for (uint32_t i = 0, count = tag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (!ext) {
            if (cfxml::NamedCF(*child, u"cfvo"))
                set->m_pCFVOs.push_back(XLSXCFValueObject::CreateThreshold(child));
            continue;
        }
        const std::u16string_view name = cfxml::LocalOf(*child);
        if (name == u"cfvo") {
            set->m_pCFVOs.push_back(XLSXCFValueObject::CreateCFValueObjectExt(child));
        } else if (name == u"cfIcon" && set->m_bCustom) {
            // Each entry names its own set and an icon within it: iconSet="3Flags" with iconId="1"
            // is stored as 3 and 1. Without a usable "iconId" the index stays UINT32_MAX, which
            // callers have to test before using it as an index.
            XLSXCFIconExt icon;
            icon.m_iIconSet = XLSXCFCodes::IconSet(*child);
            icon.m_uiIndex = cfxml::UIntCF(*child, u"iconId", UINT32_MAX);
            set->m_pCFIconExts.push_back(icon);
        }
    }
    return set;
}

// ---- Rules

Ref<XLSXCFRule> XLSXCFRule::Create(XMLTag* tag, XLSXCondFormat* owner)
{
    return adoptRef(new XLSXCFRule(tag, owner));
}

// Reads all attributes whatever the rule type is, so a getter that does not apply to the type
// returns its default. The flag is set once, which means that SetpTag after the first getter call
// does not cause a new read.
void XLSXCFRule::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    const XMLTag& tag = *m_pTag;
    m_bAboveAverage = cfxml::FlagCF(tag, u"aboveAverage", true);
    m_bBottom = cfxml::FlagCF(tag, u"bottom", false);
    // 0 is a valid index, so absence needs another marker: UINT32_MAX here and for the rank, -1
    // for the signed fields.
    m_ulDxfId = cfxml::UIntCF(tag, u"dxfId", UINT32_MAX);
    m_bEqualAverage = cfxml::FlagCF(tag, u"equalAverage", false);
    m_iOperator = cfxml::AttributeCodeCF(tag, u"operator", XLSXCFCodes::Operator);
    m_bPercent = cfxml::FlagCF(tag, u"percent", false);
    m_lPriority = cfxml::IntCF(tag, u"priority", -1);
    m_ulRank = cfxml::UIntCF(tag, u"rank", UINT32_MAX);
    m_lStdDev = cfxml::IntCF(tag, u"stdDev", -1);
    m_bStopIfTrue = cfxml::FlagCF(tag, u"stopIfTrue", false);
    m_psText = XLSXXMLHelper::DecodedValue(tag, u"text");
    m_iTimePeriod = cfxml::AttributeCodeCF(tag, u"timePeriod", XLSXCFCodes::TimePeriod);
    m_iType = cfxml::AttributeCodeCF(tag, u"type", XLSXCFCodes::RuleType);
    // IsExt is virtual and would give the base answer inside the XLSXCFRule constructor. Parsing
    // on first use avoids that, so this must not be moved into the constructor.
    const bool ext = IsExt();
    for (uint32_t i = 0, count = tag.GetSubTagCount(); i < count; ++i) {
        XMLTag* child = tag.GetSubTag(i);
        const std::u16string_view name = cfxml::LocalOf(*child);
        if (name == u"dataBar")
            m_pDataBar = XLSXDataBar::Create(child, ext);
        else if (name == u"iconSet")
            m_pIconSet = XLSXIconSet::Create(child, ext);
        else if (ext)
            continue;
        else if (name == u"colorScale")
            m_pColorScale = XLSXColorScale::Create(child);
        else if (name == u"extLst")
            m_pExtLst = XLSXExtLst::Create(child);
        else if (RefPtr<XLSXCFFormula> formula = XLSXCFFormula::CreateCFFormula(child))
            m_pFormulas.push_back(formula.releaseNonNull());
    }
}

Ref<XLSXCFRuleExt> XLSXCFRuleExt::Create(XMLTag* tag, XLSXCondFormatExt* owner)
{
    return adoptRef(new XLSXCFRuleExt(tag, owner));
}

// The base owner is null because the format behind this rule is another type, reached through
// GetpCondFormatExt. The id is read here and not in Setup, so it does not follow a later SetpTag.
XLSXCFRuleExt::XLSXCFRuleExt(XMLTag* tag, XLSXCondFormatExt* owner)
    : XLSXCFRule(tag, nullptr),
      m_pCondFormatExt(owner),
      m_psId(XLSXXMLHelper::DecodedValue(*tag, u"id"))
{
}

// ---- Conditional formats

void XLSXCondFormat::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    m_bPivot = cfxml::FlagCF(*m_pTag, u"pivot", false);
    for (uint32_t i = 0, count = m_pTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pTag->GetSubTag(i);
        if (cfxml::NamedCF(*child, u"cfRule"))
            m_pCFRules.push_back(XLSXCFRule::Create(child, this));
        else if (cfxml::NamedCF(*child, u"extLst"))
            m_pExtLst = XLSXExtLst::Create(child);
    }
}

// Never returns null. A missing attribute is cached as an empty string, which also keeps it from
// being looked up again.
String* XLSXCondFormat::GetSqRef()
{
    if (!m_psSqRef) {
        m_psSqRef = XLSXXMLHelper::DecodedValue(*m_pTag, u"sqref");
        if (!m_psSqRef)
            m_psSqRef = String::Create();
    }
    return m_psSqRef.get();
}

XLSXReferences* XLSXCondFormat::GetSqReferences()
{
    if (!m_pReferences)
        m_pReferences = XLSXReferences::Create(GetSqRef(), true);
    return m_pReferences.get();
}

// Needs no Setup first: once m_psSqRef is set, GetSqRef no longer looks at the attribute.
void XLSXCondFormat::UpdateSqRef(const String* text)
{
    m_psSqRef = text ? text->Copy() : String::Create();
    XLSXXMLHelper::SetValue(*m_pTag, u"sqref", m_psSqRef.get());
    m_pReferences = nullptr;
}

const std::vector<Ref<XLSXCFFormula>>& XLSXCondFormat::GetFormulas()
{
    // A flag instead of a test for an empty list, because a format without formulas is a valid
    // result that should not be gathered again on every call.
    if (m_bFormulas)
        return m_pFormulas;
    m_bFormulas = true;
    // Every kind's formulas follow edits: a "cellIs" testing $F$20 must
    // still test the cell that moved to F21.
    for (const Ref<XLSXCFRule>& rule : GetCFRules()) {
        // The list shares the rules' own formula objects, so a text updated through it is also
        // what the rule returns.
        for (const Ref<XLSXCFFormula>& formula : rule->GetFormulas())
            m_pFormulas.push_back(formula);
    }
    return m_pFormulas;
}

const std::vector<Ref<XLSXCFValueObject>>& XLSXCondFormat::GetValueObjects()
{
    if (m_bValueObjects)
        return m_pValueObjects;
    m_bValueObjects = true;
    for (const Ref<XLSXCFRule>& rule : GetCFRules()) {
        // At most one list is taken per rule, in the order scale, bar, icon set. It stays null for
        // rules without any of them, which the loop condition below checks.
        const std::vector<Ref<XLSXCFValueObject>>* list = nullptr;
        if (XLSXColorScale* scale = rule->GetColorScale())
            list = &scale->GetCFVOs();
        else if (XLSXDataBar* bar = rule->GetDataBar())
            list = &bar->GetCFVOs();
        else if (XLSXIconSet* set = rule->GetIconSet())
            list = &set->GetCFVOs();
        for (size_t i = 0; list && i < list->size(); ++i) {
            // Only thresholds with a value hold references to follow.
            if ((*list)[i]->GetVal())
                m_pValueObjects.push_back((*list)[i]);
        }
    }
    return m_pValueObjects;
}

void XLSXCondFormat::UpdateFormulas(
    int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t dc, int32_t dr, const String* sheetName)
{
    for (const Ref<XLSXCFFormula>& formula : GetFormulas()) {
        XLSXReferences* references = formula->GetReferences();
        // The text is written only when the update reports a change, so untouched formulas keep
        // the spelling they had in the element. UpdateText releases the object behind references,
        // which is why the pointer is fetched anew for each formula.
        if (references->UpdateReferences(c1, r1, c2, r2, dc, dr, true, sheetName))
            formula->UpdateText(references->GetFormula());
    }
}

// Works like UpdateFormulas, but the result goes to "val" or the extension's text child, whichever
// the threshold was read from.
void XLSXCondFormat::UpdateValueObjects(
    int32_t c1, int32_t r1, int32_t c2, int32_t r2, int32_t dc, int32_t dr, const String* sheetName)
{
    for (const Ref<XLSXCFValueObject>& object : GetValueObjects()) {
        XLSXReferences* references = object->GetReferences();
        if (references->UpdateReferences(c1, r1, c2, r2, dc, dr, true, sheetName))
            object->UpdateVal(references->GetFormula());
    }
}

// Only stamps the number on the rules; nothing is written to the elements.
void XLSXCondFormat::UpdateCFRules(uint32_t count)
{
    for (const Ref<XLSXCFRule>& rule : GetCFRules())
        rule->SetuiUpdateCount(count);
}

void XLSXCondFormatExt::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    m_bPivot = cfxml::FlagCF(*m_pTag, u"pivot", false);
    for (uint32_t i = 0, count = m_pTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pTag->GetSubTag(i);
        // Here the range is a child element, not an attribute. m_psSqRef starts as an empty
        // string, so the first "sqref" with text is kept and later ones are passed over.
        if (cfxml::NamedCF(*child, u"cfRule"))
            m_CFRuleExts.push_back(XLSXCFRuleExt::Create(child, this));
        else if (cfxml::NamedCF(*child, u"sqref") && m_psSqRef->IsEmpty())
            m_psSqRef = cfxml::ElementTextCF(*child);
    }
}

XLSXReferences* XLSXCondFormatExt::GetSqReferences()
{
    if (!m_pReferences)
        m_pReferences = XLSXReferences::Create(GetSqRef(), true);
    return m_pReferences.get();
}

void XLSXCondFormatExt::UpdateSqRef(const String* text)
{
    // Has to come before the assignment. If the new text is empty, a later first Setup would take
    // m_psSqRef for unset and read the range from the element again.
    Setup();
    m_psSqRef = text ? text->Copy() : String::Create();
    m_pReferences = nullptr;
    for (uint32_t i = 0, count = m_pTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pTag->GetSubTag(i);
        if (cfxml::NamedCF(*child, u"sqref")) {
            child->SetCText(m_psSqRef.get());
            return;
        }
    }
}

void XLSXCondFormatExt::UpdateCFRules(uint32_t count)
{
    for (const Ref<XLSXCFRuleExt>& rule : GetCFRuleExts())
        rule->SetuiUpdateCount(count);
}

// ---- Extension lists

RefPtr<XLSXExt> XLSXExt::CreateExt(XMLTag* tag)
{
    RefPtr<String> uri = tag ? XLSXXMLHelper::DecodedValue(*tag, u"uri") : nullptr;
    if (!uri)
        return nullptr;
    if (uri->View() == u"{78C0D931-6437-407d-A8EE-F0AAD7539E65}")
        return adoptRef(new XLSXExt(tag, kConditionalFormats));
    if (uri->View() == u"{B025F937-C7B1-47D3-B67F-A62EFF666E3E}")
        return adoptRef(new XLSXExt(tag, kRuleLink));
    return nullptr;
}

void XLSXExt::Setup()
{
    if (m_bSetup)
        return;
    m_bSetup = true;
    for (uint32_t i = 0, count = m_pTag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = m_pTag->GetSubTag(i);
        // A rule link reads nothing but its id, and the other kind leaves m_psId null, so a getter
        // of the wrong kind returns an empty list or null.
        if (m_eKind == kRuleLink) {
            if (cfxml::NamedCF(*child, u"id"))
                m_psId = cfxml::ElementTextCF(*child);
            continue;
        }
        if (!cfxml::NamedCF(*child, u"conditionalFormattings"))
            continue;
        // The last container wins, as for every single child.
        m_CondFormats.clear();
        for (uint32_t j = 0, formats = child->GetSubTagCount(); j < formats; ++j) {
            XMLTag* format = child->GetSubTag(j);
            if (cfxml::NamedCF(*format, u"conditionalFormatting"))
                m_CondFormats.push_back(XLSXCondFormatExt::Create(format));
        }
    }
}

void XLSXExt::RemoveCondFormatExt(XLSXCondFormatExt* element)
{
    // Before Setup the list holds no wrappers, so there is nothing to drop. A Setup that runs
    // later wraps whatever the tree contains at that time.
    if (!m_bSetup)
        return;
    // Matches by identity, not content. If the list held the last reference, the wrapper is
    // destroyed here and the caller's pointer is no longer valid.
    std::erase_if(m_CondFormats, [element](const Ref<XLSXCondFormatExt>& item) { return item.get() == element; });
}

Ref<XLSXExtLst> XLSXExtLst::Create(XMLTag* tag)
{
    Ref<XLSXExtLst> list = adoptRef(new XLSXExtLst(tag));
    for (uint32_t i = 0, count = tag->GetSubTagCount(); i < count; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (cfxml::NamedCF(*child, u"ext"))
            list->m_pExtLst.push_back(XLSXExt::CreateExt(child));
    }
    return list;
}

} // namespace kelmo

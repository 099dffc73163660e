// Conditional-format queries of the worksheet part: the model evaluates the
// rules itself and asks here which rule covers a cell and what it says.

#include "Engine/SpreadsheetBase/CellCFInfo.h"
#include "Engine/XLSX/Styles/XLSXDxfStyle.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"

#include <algorithm>

namespace kelmo {

namespace {

// Reads the sheet's conditional-format rules once, orders them by priority and answers cell
// queries from that ordered list. GetCondFormats parses the worksheet XML, GetOrderedCFRules
// merges its rules with those of the extension list and computes one bounding box per rule, and
// the row-block caches store indices into that list. A cell query narrows by row block, type mask
// and format kind, then by box, and finally by the rule's real areas. The priority it reports is
// the handle a caller passes to GetCellCFRuleInfo to get the rule's areas, type bit and model
// record. GetOrderedCFRules has to run before anything reads m_cfBounds or the block caches,
// because it fills the first and clears the others.
constexpr int32_t kCFRowBlockShift = 6;

// The model's bit of a rule-type code; 0 outside 1 to 18.
int32_t CFTypeBitOf(int32_t code)
{
    // Code 4 gives 1 << 3 = 8 and code 12 gives 1 << 11 = 2048. The range test also keeps the
    // shift count between 0 and 17, so a stray code can't cause an invalid shift.
    return code >= 1 && code <= 18 ? int32_t(1) << (code - 1) : 0;
}

int32_t CFOperatorOf(int32_t code)
{
    // Codes outside 2 to 12 fall back to 1, so 0 and 13 both become 1 and the model always gets a
    // value from 1 to 12.
    return code >= 2 && code <= 12 ? code : 1;
}

int32_t CFTimePeriodOf(int32_t code)
{
    // The fallback is 1 here too, but the upper limit is 10, so 11 becomes 1.
    return code >= 2 && code <= 10 ? code : 1;
}

int32_t CFIconSetOf(int32_t code)
{
    // Unlike the operator and time-period mappings, an unknown code becomes 0 here, a value that
    // no accepted code maps to.
    return code >= 1 && code <= 20 ? code : 0;
}

int32_t CFValueTypeOf(int32_t code)
{
    return code >= 1 && code <= 8 ? code : 0;
}

Ref<CFValueObject> CFValueObjectOf(XLSXCFValueObject& object)
{
    return CFValueObject::Create(CFValueTypeOf(object.GetValueType()), object.GetVal(), object.GetGTE());
}

std::vector<Ref<CFValueObject>> CFValueObjectsOf(const std::vector<Ref<XLSXCFValueObject>>& list)
{
    std::vector<Ref<CFValueObject>> out;
    out.reserve(list.size());
    for (const Ref<XLSXCFValueObject>& object : list)
        out.push_back(CFValueObjectOf(*object));
    return out;
}

RefPtr<SpreadsheetColor> CFColorOf(XLSXColorSettings* color)
{
    return XLSXHelper::PopulateOrCreateSpreadsheetColorFromXLSXColor(color);
}

// The first two thresholds as the bar's minimum and maximum.
void FillDataBarInfoCFVOs(CellDataBarInfo& info, XLSXDataBar& bar)
{
    const std::vector<Ref<XLSXCFValueObject>>& list = bar.GetCFVOs();
    // A missing entry leaves its side of the info unset, which CreateCFRuleRecord tests to decide
    // whether the base bar must supply the thresholds. Entries after the second are ignored.
    if (!list.empty())
        info.SetMinCFVO(CFValueObjectOf(*list[0]));
    if (list.size() > 1)
        info.SetMaxCFVO(CFValueObjectOf(*list[1]));
}

} // namespace

const std::vector<Ref<XLSXCondFormat>>& XLSXSheet::GetCondFormats()
{
    if (m_bCondFormatsSetup)
        return m_pCondFormats;
    // Set before parsing, so a worksheet without a document or root tag is remembered as having no
    // formats and isn't parsed again on every call.
    m_bCondFormatsSetup = true;
    SetupXMLWorksheetDocument();
    XMLTag* root = m_pXMLWorksheetDocument_ ? m_pXMLWorksheetDocument_->GetRootTag() : nullptr;
    if (!root)
        return m_pCondFormats;
    for (uint32_t i = 0, count = root->GetSubTagCount(); i < count; ++i) {
        // One pass collects both the format blocks and the extension list. The blocks keep
        // document order, which later decides between rules of equal priority. When there are
        // several extLst tags, the first one is kept.
        XMLTag* child = root->GetSubTag(i);
        if (Is(*child, u"conditionalFormatting"))
            m_pCondFormats.push_back(XLSXCondFormat::Create(child));
        else if (!m_pExtLst && Is(*child, u"extLst"))
            m_pExtLst = XLSXExtLst::Create(child);
    }
    return m_pCondFormats;
}

XLSXExtLst* XLSXSheet::GetExtLst()
{
    // The extension list is picked up by the scan in GetCondFormats, so that scan has to run
    // before the member is read.
    GetCondFormats();
    return m_pExtLst.get();
}

const std::vector<Ref<XLSXCFRule>>& XLSXSheet::GetOrderedCFRules()
{
    if (m_bOrderedCFRules)
        return m_pOrderedCFRules;
    // The list is built once. Code that changes a rule's priority or areas afterwards won't see
    // the order, boxes or block caches follow.
    m_bOrderedCFRules = true;
    for (const Ref<XLSXCondFormat>& format : GetCondFormats()) {
        for (const Ref<XLSXCFRule>& rule : format->GetCFRules())
            m_pOrderedCFRules.push_back(rule);
    }
    if (XLSXExtLst* list = GetExtLst()) {
        for (const RefPtr<XLSXExt>& ext : list->GetExtLst()) {
            if (!ext || ext->GetKind() != XLSXExt::kConditionalFormats)
                continue;
            for (const Ref<XLSXCondFormatExt>& format : ext->GetCondFormats()) {
                for (const Ref<XLSXCFRuleExt>& rule : format->GetCFRuleExts()) {
                    // Extension rules need a priority of at least 1 to join the list, while rules
                    // from the worksheet's own blocks are taken whatever their priority.
                    if (rule->GetPriority() >= 1)
                        m_pOrderedCFRules.push_back(rule);
                }
            }
        }
    }
    // The smallest priority number comes first. The sort must be stable: on a tie, worksheet rules
    // stay ahead of extension rules and document order holds within each group, and lookups by
    // priority take the first match.
    std::stable_sort(m_pOrderedCFRules.begin(), m_pOrderedCFRules.end(),
        [](const Ref<XLSXCFRule>& a, const Ref<XLSXCFRule>& b) { return a->GetPriority() < b->GetPriority(); });
    // The block caches hold indices into the ordered list, so they are dropped along with the
    // boxes. The boxes are computed after the sort so that m_cfBounds[i] belongs to
    // m_pOrderedCFRules[i].
    m_cfBounds.clear();
    m_cfRowBlocks.clear();
    m_cfRowBlocksByQuery.clear();
    for (const Ref<XLSXCFRule>& rule : m_pOrderedCFRules) {
        // Column 1 to column 0 is an inverted range that marks a box with no valid area yet. A
        // rule that ends up with none still pushes this box, which keeps the indices aligned, and
        // CFRulesNearRow leaves it out.
        MergeRange bounds { 1, 0, 0, 0 };
        if (XLSXReferences* references = GetXLSXReferencesFromCFRule(rule.get())) {
            for (uint32_t i = 0, count = references->GetReferenceCount(); i < count; ++i) {
                SpreadsheetReference* reference = references->GetReference(i);
                if (!reference || !reference->IsValid())
                    continue;
                // The inverted marker is still there, so this is the first valid area and it
                // replaces the box instead of being merged; merging with the zeros would stretch
                // the box to row 0 and column 0.
                if (bounds.column1 > bounds.column2) {
                    bounds = { reference->GetColMin(), reference->GetRowMin(), reference->GetColMax(),
                        reference->GetRowMax() };
                    continue;
                }
                // The box covers all areas, gaps included. Column 1 rows 1 to 2 plus column 3 rows
                // 5 to 9 gives columns 1 to 3, rows 1 to 9, so a hit on the box doesn't prove that
                // the rule covers the cell.
                bounds.column1 = std::min(bounds.column1, reference->GetColMin());
                bounds.row1 = std::min(bounds.row1, reference->GetRowMin());
                bounds.column2 = std::max(bounds.column2, reference->GetColMax());
                bounds.row2 = std::max(bounds.row2, reference->GetRowMax());
            }
        }
        m_cfBounds.push_back(bounds);
    }
    return m_pOrderedCFRules;
}

// Returns the indices of the rules whose box touches the 64-row block holding the row, in
// ascending and therefore priority order. It reads m_cfBounds without building it, so
// GetOrderedCFRules must have run first.
const std::vector<uint32_t>& XLSXSheet::CFRulesNearRow(int32_t row)
{
    const int32_t block = row >> kCFRowBlockShift;
    auto found = m_cfRowBlocks.find(block);
    if (found != m_cfRowBlocks.end())
        return found->second;
    // Row 130 is in block 130 >> 6 = 2, which spans rows 128 to 191. Every row of that block
    // shares one cached list.
    const int32_t first = block << kCFRowBlockShift;
    const int32_t last = first + (1 << kCFRowBlockShift) - 1;
    std::vector<uint32_t> near;
    for (uint32_t i = 0; i < m_cfBounds.size(); ++i) {
        const MergeRange& bounds = m_cfBounds[i];
        if (bounds.column1 <= bounds.column2 && bounds.row1 <= last && bounds.row2 >= first)
            near.push_back(i);
    }
    return m_cfRowBlocks.emplace(block, std::move(near)).first->second;
}

// A rule has no areas of its own; they belong to the format block that owns it. The ordinary owner
// is tried first, then the extension owner, and the cast is valid because IsExt is checked before
// it. A null or ownerless rule gives null.
XLSXReferences* XLSXSheet::GetXLSXReferencesFromCFRule(XLSXCFRule* rule)
{
    if (!rule)
        return nullptr;
    if (XLSXCondFormat* owner = rule->GetpConditionalFormatting())
        return owner->GetSqReferences();
    if (rule->IsExt()) {
        if (XLSXCondFormatExt* owner = static_cast<XLSXCFRuleExt*>(rule)->GetpCondFormatExt())
            return owner->GetSqReferences();
    }
    return nullptr;
}

bool XLSXSheet::GetPivotFromCFRule(XLSXCFRule* rule)
{
    if (!rule)
        return false;
    if (XLSXCondFormat* owner = rule->GetpConditionalFormatting())
        return owner->GetPivot();
    if (rule->IsExt()) {
        if (XLSXCondFormatExt* owner = static_cast<XLSXCFRuleExt*>(rule)->GetpCondFormatExt())
            return owner->GetPivot();
    }
    return false;
}

// Returns clones, one per area per rule, without removing duplicates: a block with two rules over
// one area contributes that area twice. The order follows rule priority.
std::vector<Ref<SpreadsheetReference>> XLSXSheet::GetAllCFRuleReferences()
{
    std::vector<Ref<SpreadsheetReference>> out;
    for (const Ref<XLSXCFRule>& rule : GetOrderedCFRules()) {
        XLSXReferences* references = GetXLSXReferencesFromCFRule(rule.get());
        for (uint32_t i = 0, count = references ? references->GetReferenceCount() : 0; i < count; ++i) {
            if (SpreadsheetReference* reference = references->GetReference(i))
                out.push_back(reference->Clone());
        }
    }
    return out;
}

// Narrows the block's rules to those matching the type mask and format kind, cached per
// combination so that the style lookups in DoesFormatTypeApply aren't repeated for each cell. The
// result is still only a candidate list, and the caller must test the exact cell.
const std::vector<uint32_t>& XLSXSheet::CFRulesNearRowFor(int32_t row, int32_t typeMask, uint32_t kind)
{
    const std::tuple<int32_t, uint32_t, int32_t> key { typeMask, kind, row >> kCFRowBlockShift };
    auto found = m_cfRowBlocksByQuery.find(key);
    if (found != m_cfRowBlocksByQuery.end())
        return found->second;
    // Must come before CFRulesNearRow, since it fills the boxes that function reads.
    const std::vector<Ref<XLSXCFRule>>& rules = GetOrderedCFRules();
    std::vector<uint32_t> kept;
    for (uint32_t index : CFRulesNearRow(row)) {
        XLSXCFRule* rule = rules[index].get();
        // A rule whose type code is outside 1 to 18 has bit 0 and so fails every mask, even one
        // with all bits set.
        if (!(typeMask & CFTypeBitOf(rule->GetRuleType())))
            continue;
        // Kind 0 means no filtering by format.
        if (kind != 0 && !DoesFormatTypeApply(rule, kind))
            continue;
        kept.push_back(index);
    }
    return m_cfRowBlocksByQuery.emplace(key, std::move(kept)).first->second;
}

// Finds the first rule in priority order that covers the cell, passes the mask and kind, and has a
// priority of at least minPriority. A caller can walk all covering rules by passing the last
// priority plus one. The outputs are optional and stay untouched when the result is false.
bool XLSXSheet::GetCellCFRulePriority(int32_t column, int32_t row, int32_t typeMask, uint32_t kind, int64_t minPriority,
    int32_t* priority, uint32_t* updateCount)
{
    const std::vector<Ref<XLSXCFRule>>& rules = GetOrderedCFRules();
    for (uint32_t index : CFRulesNearRowFor(row, typeMask, kind)) {
        const MergeRange& bounds = m_cfBounds[index];
        // A cheap rejection by box before the areas are visited one by one.
        if (column < bounds.column1 || column > bounds.column2 || row < bounds.row1 || row > bounds.row2)
            continue;
        XLSXCFRule* rule = rules[index].get();
        // Compared in 64 bits so that one past the largest int32_t is still a usable lower limit,
        // which then matches nothing.
        if (int64_t(rule->GetPriority()) < minPriority)
            continue;
        XLSXReferences* references = GetXLSXReferencesFromCFRule(rule);
        if (!references)
            continue;
        for (uint32_t i = 0, count = references->GetReferenceCount(); i < count; ++i) {
            SpreadsheetReference* reference = references->GetReference(i);
            if (!reference || !reference->Intersects(column, row, column, row))
                continue;
            if (priority)
                *priority = rule->GetPriority();
            if (updateCount)
                *updateCount = rule->GetuiUpdateCount();
            return true;
        }
    }
    return false;
}

XLSXDxfStyle* XLSXSheet::GetDxfStyleFromCFRule(XLSXCFRule* rule)
{
    // UINT32_MAX is the value for a rule without a style id. It is caught here and never used as
    // an index.
    if (!rule || rule->GetDxfId() == UINT32_MAX)
        return nullptr;
    XLSXStyles* styles = m_pXLSXWorkbook ? m_pXLSXWorkbook->GetXLSXStyles() : nullptr;
    return styles ? styles->GetXLSXDxfStyle(int64_t(rule->GetDxfId())) : nullptr;
}

// Tells whether the rule sets the given kind of formatting, judged by what its differential style
// contains. A rule without such a style applies to nothing except the colour-scale case.
bool XLSXSheet::DoesFormatTypeApply(XLSXCFRule* rule, uint32_t kind)
{
    // A colour scale (type 4) paints the background from its own colours and needs no differential
    // style, so it is answered before the style lookup.
    if (kind == kCFFormatBackgroundColor && rule->GetRuleType() == 4)
        return true;
    XLSXDxfStyle* dxf = GetDxfStyleFromCFRule(rule);
    if (!dxf)
        return false;
    // The numbers run top, left, bottom, right, which differs from the order of the cases below:
    // bottom is 2 and left is 1.
    auto side = [dxf](int32_t which) {
        XLSXBorderStyle* border = dxf->GetBorderStyle();
        if (!border)
            return false;
        switch (which) {
        case 0:
            return border->GetTopBorderSettings(true) != nullptr;
        case 1:
            return border->GetLeftBorderSettings(true) != nullptr;
        case 2:
            return border->GetBottomBorderSettings(true) != nullptr;
        default:
            return border->GetRightBorderSettings(true) != nullptr;
        }
    };
    // Tests whether the style carries the property at all, not what value it has.
    auto font = [dxf](uint32_t bit) {
        XLSXFontStyle* style = dxf->GetFontStyle();
        return style && (style->GetPresenceMask() & bit) != 0;
    };
    switch (kind) {
    case kCFFormatBackgroundColor: {
        XLSXFillStyle* fill = dxf->GetFillStyle();
        return fill && fill->GetBgColorSettings();
    }
    case kCFFormatGradient:
        return dxf->GetFillStyle() != nullptr;
    case kCFFormatTextColor:
        return font(XLSXFontStyle::kColor);
    case kCFFormatTopBorder:
        return side(0);
    case kCFFormatBottomBorder:
        return side(2);
    case kCFFormatLeftBorder:
        return side(1);
    case kCFFormatRightBorder:
        return side(3);
    case kCFFormatBold:
        return font(XLSXFontStyle::kBold);
    case kCFFormatItalic:
        return font(XLSXFontStyle::kItalic);
    case kCFFormatUnderline:
        return font(XLSXFontStyle::kUnderline);
    case kCFFormatStrikeThrough:
        return font(XLSXFontStyle::kStrike);
    case kCFFormatNumberFormat:
        return dxf->GetNumFmtStyle() != nullptr;
    default:
        return false;
    }
}

// Finds the extension rule that completes an ordinary one. The rule's own extension list holds a
// link id, and the sheet's extension list is searched for a rule with that id. Without a link,
// with an empty id or without a sheet list, the result is null.
XLSXCFRuleExt* XLSXSheet::GetMatchingCFRuleExtFromCFRule(XLSXCFRule* rule)
{
    XLSXExtLst* own = rule ? rule->GetExtLst() : nullptr;
    if (!own)
        return nullptr;
    String* id = nullptr;
    for (const RefPtr<XLSXExt>& ext : own->GetExtLst()) {
        if (ext && ext->GetKind() == XLSXExt::kRuleLink) {
            id = ext->GetId();
            break;
        }
    }
    XLSXExtLst* list = GetExtLst();
    if (!id || id->IsEmpty() || !list)
        return nullptr;
    XLSXCFRuleExt* match = nullptr;
    for (const RefPtr<XLSXExt>& ext : list->GetExtLst()) {
        if (!ext || ext->GetKind() != XLSXExt::kConditionalFormats)
            continue;
        for (const Ref<XLSXCondFormatExt>& format : ext->GetCondFormats()) {
            for (const Ref<XLSXCFRuleExt>& candidate : format->GetCFRuleExts()) {
                String* candidateId = candidate->GetId();
                if (candidateId && candidateId->Equals(id->View())) {
                    match = candidate.get();
                    break;
                }
            }
        }
    }
    return match;
}

// Builds the model's record for one rule. Icon sets, data bars and colour scales carry their own
// settings and need no differential style; the remaining types take their format from one and
// yield null without it.
RefPtr<Object> XLSXSheet::CreateCFRuleRecord(XLSXCFRule& rule)
{
    const int32_t type = rule.GetRuleType();
    switch (type) {
    case 12: { // iconSet
        XLSXIconSet* set = rule.GetIconSet();
        if (!set)
            return nullptr;
        Ref<CellIconInfo> info = CellIconInfo::Create();
        info->SetIconSetType(CFIconSetOf(set->GetIconSet()));
        info->SetShowValue(set->GetShowValue());
        info->SetReverse(set->GetReverse());
        info->SetPercent(set->GetPercent());
        info->SetCFValueObjects(CFValueObjectsOf(set->GetCFVOs()));
        // Custom icons exist only on the extension form of an icon set, and each entry names its
        // own set and an index within it.
        if (set->IsExt()) {
            info->SetCustom(set->GetCustom());
            if (const std::vector<XLSXCFIconExt>* icons = set->GetCFIconExts()) {
                std::vector<Ref<CFIconInfo>> list;
                for (const XLSXCFIconExt& icon : *icons)
                    list.push_back(CFIconInfo::Create(CFIconSetOf(icon.m_iIconSet), icon.m_uiIndex));
                info->SetCFIconInfos(std::move(list));
            }
        }
        return info;
    }
    case 8: { // dataBar
        XLSXDataBar* bar = rule.GetDataBar();
        if (!bar)
            return nullptr;
        Ref<CellDataBarInfo> info = CellDataBarInfo::Create();
        info->SetMinLength(bar->GetMinLength());
        info->SetMaxLength(bar->GetMaxLength());
        info->SetShowValue(bar->GetShowValue());
        if (bar->GetColor())
            info->SetPosBarFillColor(CFColorOf(bar->GetColor()));
        // The base bar's values are set first and the linked extension then overrides them, so a
        // bar without a link keeps its base lengths and colour.
        XLSXCFRuleExt* linked = GetMatchingCFRuleExtFromCFRule(&rule);
        XLSXDataBar* ext = linked ? linked->GetDataBar() : nullptr;
        if (ext) {
            info->SetMinLength(ext->GetMinLength());
            info->SetMaxLength(ext->GetMaxLength());
            RefPtr<SpreadsheetColor> border;
            if (ext->GetShowBorder() && ext->GetBorderColor()) {
                border = CFColorOf(ext->GetBorderColor());
                info->SetPosBarBorderColor(border);
            }
            // Copies the positive fill, so it relies on that colour having been set from the base
            // bar above.
            if (ext->GetNegativeBarColorSameAsPositive())
                info->SetNegBarFillColor(info->GetPosBarFillColor());
            else if (ext->GetNegativeFillColor())
                info->SetNegBarFillColor(CFColorOf(ext->GetNegativeFillColor()));
            // The negative border is chosen in order: same as the positive one, its own colour,
            // then the positive border if one is shown. With none of these it stays unset.
            if (ext->GetNegativeBarBorderColorSameAsPositive())
                info->SetNegBarBorderColor(info->GetPosBarBorderColor());
            else if (ext->GetNegativeBorderColor())
                info->SetNegBarBorderColor(CFColorOf(ext->GetNegativeBorderColor()));
            else if (border)
                info->SetNegBarBorderColor(border);
            if (ext->GetAxisColor())
                info->SetAxisColor(CFColorOf(ext->GetAxisColor()));
            info->SetGradient(ext->GetGradient());
            const int32_t axis = ext->GetAxisPos();
            // Positions 1 and 2 pass through and any other value becomes 0.
            info->SetDataBarAxisPosition(axis == 1 || axis == 2 ? axis : 0);
            const int32_t direction = ext->GetDirection();
            // Direction 2 forces right to left, 0 follows the sheet's own setting, and any other
            // value means left to right.
            info->SetRightToLeft(direction == 2 || (direction == 0 && GetRightToLeft()));
            FillDataBarInfoCFVOs(*info, *ext);
        }
        // The base thresholds are used only when the extension supplied neither. If it gave just a
        // minimum, the base maximum isn't mixed in.
        if (!info->GetMinCFVO() && !info->GetMaxCFVO())
            FillDataBarInfoCFVOs(*info, *bar);
        return info;
    }
    case 4: { // colorScale
        XLSXColorScale* scale = rule.GetColorScale();
        if (!scale)
            return nullptr;
        Ref<CellColorScaleInfo> info = CellColorScaleInfo::Create();
        info->SetCFValueObjects(CFValueObjectsOf(scale->GetCFVOs()));
        std::vector<RefPtr<SpreadsheetColor>> colors;
        for (const Ref<XLSXColorSettings>& color : scale->GetColors())
            colors.push_back(CFColorOf(color.get()));
        info->SetColors(std::move(colors));
        return info;
    }
    default:
        break;
    }
    if (type == 0)
        return nullptr;
    XLSXDxfStyle* dxf = GetDxfStyleFromCFRule(&rule);
    if (!dxf)
        return nullptr;
    // Two pointers are kept because formulas can be added only through the formula-bearing type.
    // Each case fills one of them, so info is non-null by the time the format is set.
    RefPtr<CellBooleanBasedCFInfo> info;
    RefPtr<CellBoolBasedWithFormulasInfo> withFormulas;
    switch (type) {
    case 17: // top10
        info = CellTop10Info::Create(rule.GetRank(), rule.GetPercent(), rule.GetBottom());
        break;
    case 1: // aboveAverage
        info = CellAboveAverageInfo::Create(rule.GetAboveAverage());
        break;
    case 9: // duplicateValues
    case 18: // uniqueValues
        info = CellBooleanBasedCFInfo::Create();
        break;
    case 16: // timePeriod
        withFormulas = CellTimePeriodInfo::Create(CFTimePeriodOf(rule.GetTimePeriod()));
        break;
    case 2: // beginsWith
    case 3: // cellIs
    case 7: // containsText
    case 10: // endsWith
    case 15: // notContainsText
        withFormulas = CellIsOperatorInfo::Create(CFOperatorOf(rule.GetOperator()));
        break;
    default:
        withFormulas = CellBoolBasedWithFormulasInfo::Create();
        break;
    }
    if (withFormulas) {
        // Formulas keep the rule's order, so a rule with two operands hands them over first to
        // last.
        for (const Ref<XLSXCFFormula>& formula : rule.GetFormulas())
            withFormulas->AddFormula(formula->GetText());
        info = withFormulas;
    }
    info->SetFormat(XLSXHelper::GetFormatInfo(dxf));
    return info;
}

// Looks a rule up by the priority that GetCellCFRulePriority reported and fills whichever outputs
// are wanted. If the rule has no record the result is false and info is untouched, but references,
// type and pivot have already been written, so callers must go by the return value.
bool XLSXSheet::GetCellCFRuleInfo(int32_t priority, std::vector<Ref<SpreadsheetReference>>* references, int32_t* type,
    RefPtr<Object>* info, bool* pivot)
{
    XLSXCFRule* rule = nullptr;
    for (const Ref<XLSXCFRule>& candidate : GetOrderedCFRules()) {
        // With duplicate priorities the first rule in the ordered list answers for all of them.
        if (candidate->GetPriority() == priority) {
            rule = candidate.get();
            break;
        }
    }
    XLSXReferences* ranges = GetXLSXReferencesFromCFRule(rule);
    // Also covers an unknown priority, since a null rule gives null ranges. Past this point rule
    // is known to be non-null.
    if (!ranges)
        return false;
    if (references) {
        references->clear();
        for (uint32_t i = 0, count = ranges->GetReferenceCount(); i < count; ++i) {
            if (SpreadsheetReference* reference = ranges->GetReference(i))
                references->push_back(reference->Clone());
        }
    }
    if (type)
        *type = CFTypeBitOf(rule->GetRuleType());
    RefPtr<Object> record = CreateCFRuleRecord(*rule);
    if (pivot)
        *pivot = GetPivotFromCFRule(rule);
    if (!record)
        return false;
    if (info)
        *info = std::move(record);
    return true;
}

// Clears the count that GetCellCFRulePriority hands out, on the first rule with this priority. The
// caches hold indices and not counts, so they stay valid. An unknown priority does nothing.
void XLSXSheet::ResetCFRuleUpdateCount(int32_t priority)
{
    for (const Ref<XLSXCFRule>& rule : GetOrderedCFRules()) {
        if (rule->GetPriority() == priority) {
            rule->SetuiUpdateCount(0);
            return;
        }
    }
}

void XLSXSheet::MarkCFRulesForValueChange()
{
    // Goes through the format blocks and not the ordered rules, so a block with several rules is
    // updated once. Blocks without any area are skipped.
    for (const Ref<XLSXCondFormat>& format : GetCondFormats()) {
        if (format->GetSqReferences()->GetReferenceCount() > 0)
            format->UpdateCFRules(2);
    }
}

} // namespace kelmo

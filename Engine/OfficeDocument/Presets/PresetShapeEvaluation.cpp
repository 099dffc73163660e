/*
 * Turns a preset's guide formulas into numbers for one box and one list of adjust values. Resolve
 * looks a name up; a guide or adjust value it finds leads through Compute, which resolves the
 * formula's arguments by Resolve again, so values are worked out on demand and then kept beside a
 * state. Guide values depend on the box and the adjust values: SetSize clears them itself, but
 * after a changed adjust value or list the caller has to run ClearCalculatedFormulae_.
 */
#include "Engine/OfficeDocument/Presets/PresetShapeEvaluation.h"

#include "Engine/OfficeDocument/Drawing/DrawingLimits.h"
#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// The definition must outlive this object: it is held by reference, and adjust slots point at its
// guides. Both guide vectors run parallel to its guide list, and state 0 marks a value not yet
// computed.
PresetShapeEvaluation::PresetShapeEvaluation(
    const PresetShapeDefinition& definition, double nw, double nh, const Array* adjustors)
    : m_definition(definition),
      m_dRight(nw),
      m_dBottom(nh),
      m_guideValues(definition.m_pGuideList.size(), 0),
      m_guideStates(definition.m_pGuideList.size(), 0),
      m_adjustors(CreateAdjustorValueListForAdjustors_(definition, adjustors))
{
}

PresetShapeEvaluation::AdjustorList PresetShapeEvaluation::CreateAdjustorValueListForAdjustors_(
    const PresetShapeDefinition& definition, const Array* adjustors)
{
    AdjustorList list;
    const auto& preset = definition.m_pAdjustorValueList;
    if (adjustors && !preset.empty()) {
        for (const RefPtr<Object>& entry : adjustors->Elements()) {
            const KelmoAdjustor* adjustor = DynamicCast<KelmoAdjustor>(entry.get());
            // A value that is not finite has nothing to draw: the preset's applies.
            if (!adjustor || !std::isfinite(adjustor->m_dAdjust))
                continue;
            list.push_back({ PresetShapeDefinitionsHelper::GetAdjustorName(adjustor->m_uiAdjId), nullptr,
                adjustor->m_dAdjust, 2 });
        }
    }
    // The count alone decides here; names are not compared. For a preset with adj1 and adj2, a
    // caller's lone adj1 falls through and adj2 is added below with its own formula.
    if (list.size() >= preset.size() && !list.empty())
        return list;
    for (const Ref<Guide>& guide : preset) {
        bool present = false;
        for (const PresetShapeAdjustorGuide& slot : list)
            present = present || (guide->m_psName && slot.m_psName && slot.m_psName->Equals(guide->m_psName->View()));
        if (!present)
            list.push_back({ guide->m_psName, guide.get(), 0, 0 });
    }
    return list;
}

// Guides already computed keep results from the former list until cleared, and a slot pointer
// taken earlier now points into the returned list.
std::unique_ptr<PresetShapeEvaluation::AdjustorList> PresetShapeEvaluation::ReplaceAdjustorValueList(
    const Array* adjustors)
{
    if (!adjustors || m_definition.m_pAdjustorValueList.empty())
        return nullptr;
    auto saved = std::make_unique<AdjustorList>(std::move(m_adjustors));
    m_adjustors = CreateAdjustorValueListForAdjustors_(m_definition, adjustors);
    return saved;
}

void PresetShapeEvaluation::RevertAdjustorValueList(std::unique_ptr<AdjustorList> saved)
{
    // The list in force is destroyed here, so slot pointers into it end.
    if (saved)
        m_adjustors = std::move(*saved);
}

void PresetShapeEvaluation::SetSize(double nw, double nh)
{
    m_dRight = nw;
    m_dBottom = nh;
    // Adjust values stay, including any set through SetAdjustorValue.
    ClearCalculatedFormulae_(false);
}

void PresetShapeEvaluation::ClearCalculatedFormulae_(bool all)
{
    std::fill(m_guideValues.begin(), m_guideValues.end(), 0);
    std::fill(m_guideStates.begin(), m_guideStates.end(), 0);
    if (!all)
        return;
    for (PresetShapeAdjustorGuide& slot : m_adjustors) {
        // A caller's value has no formula to compute it again: it stays.
        if (slot.m_pGuide) {
            slot.m_state = 0;
            slot.m_dFormulaValue = 0;
        }
    }
}

double PresetShapeEvaluation::ResolveArgumentValue_(const String* name)
{
    return name ? Resolve(name->View(), kNoAsker) : 0;
}

double PresetShapeEvaluation::ResolveAndCountFormula_(size_t guideIndex)
{
    return guideIndex < m_guideValues.size() ? GuideValue(guideIndex) : 0;
}

PresetShapeAdjustorGuide* PresetShapeEvaluation::FindAdjustor(const String* name)
{
    if (!name)
        return nullptr;
    for (PresetShapeAdjustorGuide& slot : m_adjustors) {
        if (slot.m_psName && slot.m_psName->Equals(name->View()))
            return &slot;
    }
    return nullptr;
}

double PresetShapeEvaluation::GetAdjustorValue(PresetShapeAdjustorGuide& slot)
{
    if (slot.m_state == 0) {
        slot.m_state = 1;
        // kAdjustAsker keeps shape guides out of sight: an adjust formula reaches only numbers,
        // box names and adjust values.
        slot.m_dFormulaValue = slot.m_pGuide ? Compute(slot.m_pGuide->m_pFormula, kAdjustAsker) : 0;
        slot.m_state = 2;
    }
    // An adjust value being computed reads as 0, so a loop in a definition ends.
    return slot.m_dFormulaValue;
}

// The table is built on each call from the current box. In a box 1 wide and 0.5 high, ss is 0.5,
// ls is 1 and ssd8 is 0.0625. The cd entries ignore the box and count 60000ths of a degree: cd4 is
// 5400000 / 60000 = 90 degrees.
bool PresetShapeEvaluation::GetGeneralValue_(std::u16string_view name, double* value) const
{
    const double w = m_dRight, h = m_dBottom;
    const double ss = std::min(w, h), ls = std::max(w, h);
    struct Entry {
        std::u16string_view name;
        double value;
    };
    const Entry table[] = {
        { u"l", 0 },
        { u"t", 0 },
        { u"r", m_dRight },
        { u"b", m_dBottom },
        { u"w", w },
        { u"h", h },
        { u"hc", m_dRight * 0.5 },
        { u"vc", m_dBottom * 0.5 },
        { u"ss", ss },
        { u"ls", ls },
        { u"cd2", 10800000 },
        { u"cd4", 5400000 },
        { u"cd8", 2700000 },
        { u"3cd4", 16200000 },
        { u"3cd8", 8100000 },
        { u"5cd8", 13500000 },
        { u"7cd8", 18900000 },
        { u"hd2", h * 0.5 },
        { u"hd3", h / 3 },
        { u"hd4", h * 0.25 },
        { u"hd5", h / 5 },
        { u"hd6", h / 6 },
        { u"hd8", h * 0.125 },
        { u"hd10", h / 10 },
        { u"wd2", w * 0.5 },
        { u"wd3", w / 3 },
        { u"wd4", w * 0.25 },
        { u"wd5", w / 5 },
        { u"wd6", w / 6 },
        { u"wd8", w * 0.125 },
        { u"wd10", w / 10 },
        { u"wd12", w / 12 },
        { u"wd32", w * 0.03125 },
        { u"ssd2", ss * 0.5 },
        { u"ssd4", ss * 0.25 },
        { u"ssd6", ss / 6 },
        { u"ssd8", ss * 0.125 },
        { u"ssd16", ss * 0.0625 },
        { u"ssd32", ss * 0.03125 },
    };
    for (const Entry& entry : table) {
        if (entry.name == name) {
            if (value)
                *value = entry.value;
            return true;
        }
    }
    return false;
}

// A sign counts only in first place, and any other character ends the test, which leaves 3cd4 to
// the table of box names. Empty text passes as a number.
bool PresetShapeEvaluation::IsNumber(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if ((c >= u'0' && c <= u'9') || c == u'.' || (i == 0 && (c == u'+' || c == u'-')))
            continue;
        return false;
    }
    return true;
}

double PresetShapeEvaluation::Resolve(std::u16string_view name, ptrdiff_t asker)
{
    if (IsNumber(name))
        return PresetShapeDefinitionsHelper::NumberValue_(name);
    double value = 0;
    if (GetGeneralValue_(name, &value))
        return value;
    const auto& guides = m_definition.m_pGuideList;
    if (asker != kAdjustAsker) {
        // Starting below the asker means a guide sees only earlier ones, so guide 5 may share the
        // name of guide 2 and still read it in its own formula. Without an asker the search starts
        // at the last guide, and the latest of equal names wins.
        ptrdiff_t i = asker == kNoAsker ? static_cast<ptrdiff_t>(guides.size()) : asker;
        while (--i >= 0) {
            if (guides[i]->m_psName && guides[i]->m_psName->Equals(name))
                return GuideValue(static_cast<size_t>(i));
        }
    }
    for (PresetShapeAdjustorGuide& slot : m_adjustors) {
        if (slot.m_psName && slot.m_psName->Equals(name))
            return GetAdjustorValue(slot);
    }
    return 0;
}

double PresetShapeEvaluation::GuideValue(size_t i)
{
    if (m_guideStates[i] == 0) {
        m_guideStates[i] = 1;
        m_guideValues[i] = Compute(m_definition.m_pGuideList[i]->m_pFormula, static_cast<ptrdiff_t>(i));
        m_guideStates[i] = 2;
    }
    // A guide being computed reads as 0, so a loop in a definition ends.
    return m_guideValues[i];
}

// Requested arguments are resolved even when the operator ignores them, so both branches of ?: are
// computed. A missing argument is 0.
void PresetShapeEvaluation::ResolveUpToFourArguments_(
    const FormulaGuide& formula, ptrdiff_t asker, double* x, double* y, double* z, double* w)
{
    double* out[4] = { x, y, z, w };
    const auto& args = formula.m_pArguments;
    for (size_t i = 0; i < 4; ++i) {
        if (!out[i])
            continue;
        *out[i] = i < args.size() ? Resolve(args[i]->View(), asker) : 0;
    }
}

double PresetShapeEvaluation::Compute(const FormulaGuide& formula, ptrdiff_t asker)
{
    if (!formula.m_psOperators)
        return 0;
    const std::u16string_view op = formula.m_psOperators->View();
    const auto& args = formula.m_pArguments;
    // val is settled before the depth test and takes only a number or a box name; naming a guide
    // or an adjust value gives 0.
    if (op == u"val") {
        if (args.empty())
            return 0;
        double value = 0;
        if (IsNumber(args[0]->View()))
            return PresetShapeDefinitionsHelper::NumberValue_(args[0]->View());
        GetGeneralValue_(args[0]->View(), &value);
        return value;
    }
    // Deep chains in loaded definitions would exhaust the stack.
    if (m_depth >= DrawingLimits::kMaxGuideResolutionDepth)
        return 0;
    ++m_depth;
    double x = 0, y = 0, z = 0, w = 0;
    ResolveUpToFourArguments_(formula, asker, &x, &y, &z, &w);
    --m_depth;
    if (op == u"sqrt")
        return x > 0 ? std::sqrt(x) : 0;
    if (op == u"abs")
        return std::fabs(x);
    if (op == u"sin")
        return x * std::sin(Theta(y));
    if (op == u"cos")
        return x * std::cos(Theta(y));
    if (op == u"tan")
        return x * std::tan(Theta(y));
    // The first argument is the horizontal leg: at2 1 1 gives 45 degrees, 2700000.
    if (op == u"at2")
        return x == 0 && y == 0 ? 0 : Degrees60000(std::atan2(y, x));
    // Clamping keeps a ratio pushed slightly past 1 by rounding from becoming NaN. With x 1 and y
    // 2 the result is 30 degrees, 1800000.
    if (op == u"si2")
        return y == 0 ? 0 : Degrees60000(std::asin(std::clamp(x / y, -1.0, 1.0)));
    if (op == u"co2")
        return y == 0 ? 0 : Degrees60000(std::acos(std::clamp(x / y, -1.0, 1.0)));
    if (op == u"min")
        return y < x ? y : x;
    if (op == u"max")
        return y < x ? x : y;
    // A zero divisor gives 0 instead of an infinity or NaN that later guides would take over. With
    // 0.5, 50000 and 100000 the result is 0.25.
    if (op == u"*/")
        return z == 0 ? 0 : x * y / z;
    if (op == u"+-")
        return x + y - z;
    if (op == u"+/")
        return z == 0 ? 0 : (x + y) / z;
    if (op == u"?:")
        return x > 0 ? y : z;
    // The order is low limit, value, high limit: pin 0 70 50 gives 50. The low limit is tested
    // first.
    if (op == u"pin")
        return x > y ? x : (y > z ? z : y);
    // With 10, 3 and 4 this is 10 * 3 / 5 = 6, and sat2 gives 8.
    if (op == u"cat2")
        return x * std::cos(std::atan2(z, y));
    if (op == u"sat2")
        return x * std::sin(std::atan2(z, y));
    if (op == u"mod")
        return std::sqrt(x * x + y * y + z * z);
    return 0;
}

} // namespace kelmo

#pragma once

// The working state of one evaluation of a preset definition: the box, the
// values of its shape guides, the adjust values in force and theirs. The
// definition is only read, so any number of evaluations of one preset may
// run at once on different threads; one evaluation belongs to one thread.
//
// Names resolve in this order: a number, a built-in name of the box, a
// shape guide (searched backwards from the asking guide, or from the end),
// the first adjust value in force with that name, else 0. A value is
// computed once and kept until ClearCalculatedFormulae_.

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kelmo {

// One adjust value in force: a caller's value (no formula), or the preset's
// own guide, computed from its formula when first asked for.
struct PresetShapeAdjustorGuide {
    RefPtr<String> m_psName;
    const Guide* m_pGuide = nullptr; // the preset's guide; null for a caller's value
    double m_dFormulaValue = 0;
    uint8_t m_state = 0; // 0 not computed, 1 being computed, 2 known

    bool IsCalculated() const { return m_state == 2; }
};

class PresetShapeEvaluation final {
public:
    using AdjustorList = std::vector<PresetShapeAdjustorGuide>;

    // A box of (0, 0) to (nw, nh). The adjust values in force are the
    // preset's, or with adjustors (KelmoAdjustor entries) the list of
    // CreateAdjustorValueListForAdjustors_.
    PresetShapeEvaluation(
        const PresetShapeDefinition& definition, double nw, double nh, const Array* adjustors = nullptr);
    PresetShapeEvaluation(const PresetShapeEvaluation&) = delete;
    PresetShapeEvaluation& operator=(const PresetShapeEvaluation&) = delete;

    const PresetShapeDefinition& GetDefinition() const { return m_definition; }
    double GetWidth() const { return m_dRight; }
    double GetHeight() const { return m_dBottom; }
    // A new box; values computed in the old one are cleared.
    void SetSize(double nw, double nh);

    // Caller's values (non-null, finite KelmoAdjustor entries) in their
    // order as new adjust values, then each preset value whose name they
    // lack, unless they are at least as many as the preset's. With no
    // preset values, or no caller's list, the preset's own list.
    static AdjustorList CreateAdjustorValueListForAdjustors_(
        const PresetShapeDefinition& definition, const Array* adjustors);
    // Puts that list in force and answers the one it replaced; null, with
    // nothing changed, when adjustors is null or the preset has no values.
    std::unique_ptr<AdjustorList> ReplaceAdjustorValueList(const Array* adjustors);
    // Puts a replaced list back; a null one changes nothing.
    void RevertAdjustorValueList(std::unique_ptr<AdjustorList> saved);
    AdjustorList& GetAdjustorValueList() { return m_adjustors; }

    // Shape guides back to unset; with all, the adjust values too.
    void ClearCalculatedFormulae_(bool all);

    // The value of a name with no asking guide. A null name is 0.
    double ResolveArgumentValue_(const String* name);
    double ResolveArgumentValue_(std::u16string_view name) { return Resolve(name, kNoAsker); }
    // The value of the guide at that index of the guide list.
    double ResolveAndCountFormula_(size_t guideIndex);
    // The built-in names of the box; false for any other name.
    bool GetGeneralValue_(std::u16string_view name, double* value) const;

    // The first adjust value in force with that name, null when none.
    PresetShapeAdjustorGuide* FindAdjustor(const String* name);
    // Its value, computed when not yet known.
    double GetAdjustorValue(PresetShapeAdjustorGuide& adjustor);
    // Gives it a working value: it stands for the adjust value from now on.
    static void SetAdjustorValue(PresetShapeAdjustorGuide& adjustor, double value)
    {
        adjustor.m_dFormulaValue = value;
        adjustor.m_state = 2;
    }

    static bool IsNumber(std::u16string_view text);
    // Preset angles are in 60000ths of a degree: to radians and back.
    static double Theta(double v) { return AngleHelper::DegreesToRadians(v / 60000); }
    static double Degrees60000(double r) { return AngleHelper::RadiansToDegrees(r) * 60000; }

private:
    static constexpr ptrdiff_t kNoAsker = -1;
    static constexpr ptrdiff_t kAdjustAsker = -2;

    double Resolve(std::u16string_view name, ptrdiff_t asker);
    double GuideValue(size_t index);
    double Compute(const FormulaGuide& formula, ptrdiff_t asker);
    void ResolveUpToFourArguments_(
        const FormulaGuide& formula, ptrdiff_t asker, double* x, double* y, double* z, double* w);

    const PresetShapeDefinition& m_definition;
    double m_dRight;
    double m_dBottom;
    std::vector<double> m_guideValues;
    std::vector<uint8_t> m_guideStates;
    AdjustorList m_adjustors;
    uint32_t m_depth = 0;
};

} // namespace kelmo

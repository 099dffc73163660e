/*
 * Passes requests for preset paths to one replaceable evaluator, held in a static pointer shared
 * by all callers, and turns its null answer into an empty array.
 */
#include "Engine/OfficeDocument/Presets/PresetShapePathsProvider.h"

#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"

#include <utility>

namespace kelmo {

namespace {
PresetShapePathsProvider::Evaluator s_evaluator = &PresetShapeDefinitionsHelper::EvaluateForProvider;
} // namespace

PresetShapePathsProvider::Evaluator PresetShapePathsProvider::SetEvaluator(Evaluator evaluator)
{
    // The answer lets a caller put the previous evaluator back afterwards.
    return std::exchange(s_evaluator, evaluator);
}

Ref<MutableArray> PresetShapePathsProvider::GetShapePathsForAdjustors(
    const String* presetName, const Array* adjustors, double width, double height)
{
    if (s_evaluator && presetName) {
        if (RefPtr<MutableArray> paths = s_evaluator(presetName, adjustors, width, height))
            return paths.releaseNonNull();
    }
    return MutableArray::Create();
}

} // namespace kelmo

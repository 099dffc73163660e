#pragma once

// Where drawing objects get the paths of a preset geometry. The preset
// definitions' evaluator (PresetShapeDefinitionsHelper) is installed from the
// start; tests may put another in its place. With none, no paths.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class PresetShapePathsProvider final {
public:
    PresetShapePathsProvider() = delete;

    // A new array of KelmoPath for the preset evaluated for a shape of that
    // size with the adjust values (KelmoAdjustor, may be null); null when
    // the name is not a preset.
    using Evaluator
        = RefPtr<MutableArray> (*)(const String* presetName, const Array* adjustors, double width, double height);

    // Installs the evaluator (null removes it) and answers the previous one.
    static Evaluator SetEvaluator(Evaluator evaluator);
    // A new array owned by the caller: the evaluator's paths, or empty.
    static Ref<MutableArray> GetShapePathsForAdjustors(
        const String* presetName, const Array* adjustors, double width, double height);
};

} // namespace kelmo

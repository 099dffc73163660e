#pragma once

// What the keyframe transitions build their values from: a matrix or a
// number as a key-frame value, and the key times the depth transitions
// share (arrive at 80 %, overshoot, settle).

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "Platform/UI/CAAnimation.h"

#include <vector>

namespace kelmo {

using KeyframeValues = std::vector<CAValue>;

inline CAValue keyframeValue(const Matrix3D& matrix)
{
    return CAValue(matrix.transform());
}

inline KeyframeValues keyframeValues(std::initializer_list<Matrix3D> matrices)
{
    KeyframeValues values;
    for (const Matrix3D& m : matrices)
        values.push_back(keyframeValue(m));
    return values;
}

inline std::vector<double> settlingKeyTimes()
{
    return { 0, 0.8, 0.9, 1 };
}

} // namespace kelmo

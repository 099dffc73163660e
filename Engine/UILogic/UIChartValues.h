#pragma once

// The chart renderer's small value types: packed results of the scale
// steps and one axis scale. Single precision, as the renderer computes.

namespace kelmo {

struct Vector2 {
    float x = 0, y = 0;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

struct ChartScale {
    float m_fMinValue = 0;
    float m_fMaxValue = 0;
    float m_fStepValue = 0;
    static ChartScale init(float minimum, float maximum, float step) { return { minimum, maximum, step }; }
};

} // namespace kelmo

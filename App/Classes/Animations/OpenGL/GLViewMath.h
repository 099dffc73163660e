#pragma once

// The matrix and vector helpers the GL effects share. They live in an
// unnamed namespace (each file that includes them gets its own copy):
// function, mod, norm and modf would otherwise clash with the standard
// library's names. Angles in radians.

#include "App/Classes/Animations/OpenGL/GLView.h"

#include <cmath>

namespace kelmo {
namespace {

constexpr float kPi = float(M_PI);

// a x b, column-major: column i of the result is a times column i of b.
inline Matrix4 matrixMultiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r {};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[size_t(k * 4 + row)] * b.m[size_t(column * 4 + k)];
            r.m[size_t(column * 4 + row)] = sum;
        }
    return r;
}

inline float mod(GLVector3 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A zero vector stays zero rather than becoming NaN.
inline GLVector3 norm(GLVector3 v)
{
    const float length = mod(v);
    if (!(length > 0))
        return { 0, 0, 0 };
    return { v.x / length, v.y / length, v.z / length };
}

inline Matrix4 matrixIdentity()
{
    Matrix4 r {};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

inline Matrix4 matrixMakeRotation(float angle, GLVector3 axis)
{
    const GLVector3 u = norm(axis);
    const float c = std::cos(angle), s = std::sin(angle), g = 1 - c;
    const float x = u.x, y = u.y, z = u.z;
    Matrix4 r {};
    r.m = { c + g * x * x, g * x * y + z * s, g * x * z - y * s, 0, g * x * y - z * s, c + g * y * y, g * y * z + x * s,
        0, g * x * z + y * s, g * y * z - x * s, c + g * z * z, 0, 0, 0, 0, 1 };
    return r;
}

inline Matrix4 matrixRotate(const Matrix4& m, float angle, GLVector3 axis)
{
    return matrixMultiply(m, matrixMakeRotation(angle, axis));
}

inline Matrix4 matrixPerspective(float fieldOfView, float aspect, float nearZ, float farZ)
{
    const float f = 1.0f / std::tan(fieldOfView * float(M_PI) / 360.0f);
    Matrix4 r {};
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    r.m[11] = -1;
    r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    return r;
}

// For a rotation matrix, the rotation by the opposite angle.
inline GLVector3 vectorMatrix(GLVector3 v, const Matrix4& m)
{
    return { v.x * m.m[0] + v.y * m.m[1] + v.z * m.m[2] + m.m[3], v.x * m.m[4] + v.y * m.m[5] + v.z * m.m[6] + m.m[7],
        v.x * m.m[8] + v.y * m.m[9] + v.z * m.m[10] + m.m[11] };
}

inline GLVector2 polar2D(float cx, float cy, float r, float a)
{
    return { cx + r * std::cos(a), cy + r * std::sin(a) };
}

inline GLVector3 polar3D(float cx, float cy, float r, float a, float z)
{
    return { cx + r * std::cos(a), cy + r * std::sin(a), z };
}

// Smoothstep: 0 at or below 0, 1 at or above 1.
inline float function(float t)
{
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    return 3 * t * t * (1 - t) + t * t * t;
}

// The fractional part, keeping the sign of the value.
inline float modf(float value)
{
    float whole = 0;
    return std::modf(value, &whole);
}

// The field of view, in degrees, the effects take for an aspect of
// -(height / width).
inline float fieldOfViewForAspect(float aspect)
{
    if (aspect == -1)
        return 90;
    return aspect > -1 ? 80 * aspect + 166.24f : -45.34f * aspect + 6.02f;
}

// A float clamped into [low, high] (NaN gives low) before it becomes an
// integer, so no conversion can overflow.
inline int clampedInt(double value, int low, int high)
{
    if (!(value >= low))
        return low;
    if (value >= high)
        return high;
    return static_cast<int>(value);
}

} // namespace
} // namespace kelmo

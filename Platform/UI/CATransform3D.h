#pragma once

// A layer's 4×4 transform in row-vector layout: a point (x, y, z, 1) maps
// to (x, y, z, 1) · M, so m41 m42 m43 are the translation and m34 carries
// perspective (m34 = −1/d puts the eye at z = d). Concat(a, b) is a first,
// then b.
//
// Interpolation decomposes both ends into translation, scale, skew,
// perspective and a rotation quaternion (the 3-D matrix decomposition of
// CSS Transforms Level 2), mixes the parts (the quaternion by spherical
// interpolation) and recomposes; when either end cannot be decomposed (a
// singular or NaN matrix) the mix jumps from the first to the second at
// the half.

#include "Platform/Graphics/GraphicsTypes.h"

#include <array>

namespace kelmo {

struct CATransform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;
    bool operator==(const CATransform3D&) const = default;

    static CATransform3D Identity() { return {}; }
    static CATransform3D Translation(double tx, double ty, double tz);
    static CATransform3D Scaling(double sx, double sy, double sz);
    // Radians about the axis (x, y, z), turning +x towards +y for the z axis.
    static CATransform3D Rotation(double radians, double x, double y, double z);
    static CATransform3D FromAffine(const GraphicsTransform& t);
    static CATransform3D Concat(const CATransform3D& first, const CATransform3D& second);
    static CATransform3D Interpolate(const CATransform3D& from, const CATransform3D& to, double fraction);

    // The entries by row, m11 first.
    std::array<double, 16> Values() const;
    static CATransform3D FromValues(const std::array<double, 16>& values);
    bool IsFinite() const;
    bool IsIdentity() const { return *this == CATransform3D(); }
    // Whether the matrix maps the plane z = 0 by an affine map of x and y.
    bool IsAffine() const;
    // A transform of the plane alone: nothing moves in or out of it and
    // there is no perspective (FromAffine of its Affine gives it back).
    bool IsPlanar() const
    {
        return m13 == 0 && m23 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 && m43 == 0 && m14 == 0 && m24 == 0
            && m44 == 1;
    }
    // The 2-D view: what the matrix does to points of the plane z = 0,
    // dropping z (exact when IsAffine).
    GraphicsTransform Affine() const;
    double Determinant() const;
    // False (leaving inverse alone) for a singular or non-finite matrix.
    bool Invert(CATransform3D& inverse) const;
};

// The parts a transform decomposes into; false for a matrix that has none.
struct CATransformParts {
    double translate[3] = { 0, 0, 0 };
    double scale[3] = { 1, 1, 1 };
    double skew[3] = { 0, 0, 0 }; // xy, xz, yz
    double perspective[4] = { 0, 0, 0, 1 };
    double quaternion[4] = { 0, 0, 0, 1 }; // x, y, z, w
};
bool DecomposeTransform(const CATransform3D& m, CATransformParts& parts);
CATransform3D RecomposeTransform(const CATransformParts& parts);

} // namespace kelmo

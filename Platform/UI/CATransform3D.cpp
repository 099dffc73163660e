/*
 * Builds, combines, inverts and interpolates 4×4 transforms that act on row vectors, so
 * translation sits in the fourth row and perspective in the fourth column. The named fields are
 * copied into a plain matrix for the arithmetic and copied back afterwards. Interpolation splits
 * both ends into translation, scale, skew, perspective and a quaternion, blends those parts, and
 * multiplies them together again. Splitting and recomposing must agree on the multiplication order
 * and on the quaternion's sign convention; changing one alone would distort animated transforms.
 */
#include "Platform/UI/CATransform3D.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

using Mat = std::array<std::array<double, 4>, 4>;

// Values are laid out row by row: index 6 goes to row 6 / 4 = 1, column 6 % 4 = 2, which is m23.
// FromMat uses the same mapping in reverse.
Mat ToMat(const CATransform3D& t)
{
    const std::array<double, 16> v = t.Values();
    Mat m {};
    for (int i = 0; i < 16; ++i)
        m[i / 4][i % 4] = v[i];
    return m;
}

CATransform3D FromMat(const Mat& m)
{
    std::array<double, 16> v {};
    for (int i = 0; i < 16; ++i)
        v[i] = m[i / 4][i % 4];
    return CATransform3D::FromValues(v);
}

// With row vectors the left factor acts first. The sums go into a separate matrix, so the inputs
// stay intact while they are still being read.
Mat Multiply(const Mat& a, const Mat& b)
{
    Mat r {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[i][k] * b[k][j];
            r[i][j] = s;
        }
    }
    return r;
}

// The inverse by cofactors; false when singular.
bool InvertMat(const Mat& m, Mat& out)
{
    // The sixteen values are read as one contiguous run, so a[4 * r + c] is m[r][c]. The cofactors
    // are stored already transposed, which is why inv[4], not inv[1], pairs with a[1] in the
    // determinant.
    const double* a = &m[0][0];
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14]
        + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14]
        - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13]
        + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13]
        - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14]
        - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14]
        + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13]
        - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13]
        + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7]
        - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14]
        - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13]
        + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13]
        - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7]
        + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7]
        - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7]
        + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6]
        - a[8] * a[2] * a[5];
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The last test catches a determinant so tiny that its reciprocal overflows, even though it
    // isn't zero itself.
    if (!std::isfinite(det) || det == 0 || !std::isfinite(1 / det))
        return false;
    for (int i = 0; i < 16; ++i) {
        const double v = inv[i] / det;
        // A failure here can leave out partly written, so callers must discard it; both callers
        // pass a local matrix.
        if (!std::isfinite(v))
            return false;
        out[i / 4][i % 4] = v;
    }
    return true;
}

double Length3(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double Dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

CATransform3D CATransform3D::Translation(double tx, double ty, double tz)
{
    CATransform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

CATransform3D CATransform3D::Scaling(double sx, double sy, double sz)
{
    CATransform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

// Turns by an angle about an axis of any non-zero length, which is normalised first. A zero or
// non-finite axis, or a non-finite angle, gives the default transform. For 90° about z, m12 is 1
// and m21 is -1, so the row vector (1, 0) goes to (0, 1).
CATransform3D CATransform3D::Rotation(double radians, double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(radians))
        return {};
    x /= length;
    y /= length;
    z /= length;
    const double c = std::cos(radians), s = std::sin(radians), k = 1 - c;
    CATransform3D t;
    t.m11 = c + x * x * k;
    t.m12 = x * y * k + z * s;
    t.m13 = x * z * k - y * s;
    t.m21 = x * y * k - z * s;
    t.m22 = c + y * y * k;
    t.m23 = y * z * k + x * s;
    t.m31 = x * z * k + y * s;
    t.m32 = y * z * k - x * s;
    t.m33 = c + z * z * k;
    return t;
}

CATransform3D CATransform3D::FromAffine(const GraphicsTransform& a)
{
    CATransform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

// Applies first, then second, so order matters: a translation by 10 in x followed by a scale of 2
// ends with m41 = 20, while the reverse order ends with 10.
CATransform3D CATransform3D::Concat(const CATransform3D& first, const CATransform3D& second)
{
    return FromMat(Multiply(ToMat(first), ToMat(second)));
}

std::array<double, 16> CATransform3D::Values() const
{
    return { m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44 };
}

// The order must match Values(), since the matrix conversions rely on a round trip keeping each
// element in place.
CATransform3D CATransform3D::FromValues(const std::array<double, 16>& v)
{
    return { v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15] };
}

bool CATransform3D::IsFinite() const
{
    for (double v : Values()) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

bool CATransform3D::IsAffine() const
{
    return m14 == 0 && m24 == 0 && m44 != 0;
}

GraphicsTransform CATransform3D::Affine() const
{
    // Other values of m44 are divided out, so m41 = 10 with m44 = 2 gives a translation of 5. Zero
    // takes the undivided branch to avoid dividing by it.
    if (m44 == 1 || m44 == 0)
        return { m11, m12, m21, m22, m41, m42 };
    return { m11 / m44, m12 / m44, m21 / m44, m22 / m44, m41 / m44, m42 / m44 };
}

double CATransform3D::Determinant() const
{
    const Mat m = ToMat(*this);
    // Laplace along the first row over 3×3 minors.
    auto minor3 = [&](int skip) {
        // Collects the three columns that remain once skip is left out: skipping 1 gives 0, 2 and
        // 3. The minor then uses rows 1 to 3 of those columns.
        int c[3], n = 0;
        for (int j = 0; j < 4; ++j) {
            if (j != skip)
                c[n++] = j;
        }
        return m[1][c[0]] * (m[2][c[1]] * m[3][c[2]] - m[2][c[2]] * m[3][c[1]])
            - m[1][c[1]] * (m[2][c[0]] * m[3][c[2]] - m[2][c[2]] * m[3][c[0]])
            + m[1][c[2]] * (m[2][c[0]] * m[3][c[1]] - m[2][c[1]] * m[3][c[0]]);
    };
    return m[0][0] * minor3(0) - m[0][1] * minor3(1) + m[0][2] * minor3(2) - m[0][3] * minor3(3);
}

// The result is written only on success, so on failure the caller's inverse keeps its old value.
bool CATransform3D::Invert(CATransform3D& inverse) const
{
    if (!IsFinite())
        return false;
    Mat out {};
    if (!InvertMat(ToMat(*this), out))
        return false;
    inverse = FromMat(out);
    return true;
}

// Splits a transform into the parts that RecomposeTransform multiplies back together. It fails for
// non-finite or singular input and for m44 of zero, and parts is assigned only at the very end, so
// a failed call leaves it untouched.
bool DecomposeTransform(const CATransform3D& t, CATransformParts& parts)
{
    if (!t.IsFinite() || t.m44 == 0)
        return false;
    Mat m = ToMat(t);
    const double w = m[3][3];
    // Scaling all elements together keeps the projected result the same while making m44 equal to
    // 1, as the steps below assume.
    for (auto& row : m) {
        for (double& v : row)
            v /= w;
    }
    // This copy has its perspective column reset. It must be invertible, both to solve for
    // perspective and to rule out collapsed axes before the divisions below.
    Mat affine = m;
    for (int i = 0; i < 3; ++i)
        affine[i][3] = 0;
    affine[3][3] = 1;
    Mat inverse {};
    if (!InvertMat(affine, inverse))
        return false;
    CATransformParts p;
    if (m[0][3] != 0 || m[1][3] != 0 || m[2][3] != 0) {
        // Solve affine · x = (m14, m24, m34, m44) for the perspective column.
        const double rhs[4] = { m[0][3], m[1][3], m[2][3], m[3][3] };
        for (int i = 0; i < 4; ++i) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += inverse[i][k] * rhs[k];
            p.perspective[i] = s;
        }
    }
    for (int i = 0; i < 3; ++i)
        p.translate[i] = m[3][i];
    double row[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            row[i][j] = m[i][j];
    }
    auto normalize = [](double v[3]) {
        const double l = Length3(v);
        if (l > 0) {
            for (int k = 0; k < 3; ++k)
                v[k] /= l;
        }
    };
    auto combine = [](double a[3], const double b[3], double bScale) {
        for (int k = 0; k < 3; ++k)
            a[k] += b[k] * bScale;
    };
    // Gram-Schmidt on the rows: each row loses its components along the earlier ones, and the
    // length left is its scale. For rows (2, 0, 0), (3, 3, 0) and (0, 0, 1), the first scale is 2,
    // the dot product is 3, the second row becomes (0, 3, 0) with scale 3, and the skew is 3 / 3 =
    // 1.
    p.scale[0] = Length3(row[0]);
    normalize(row[0]);
    p.skew[0] = Dot3(row[0], row[1]);
    combine(row[1], row[0], -p.skew[0]);
    p.scale[1] = Length3(row[1]);
    normalize(row[1]);
    // The dot product still contains the row's scale. Dividing it out is needed because
    // recomposition applies scale to the left of skew.
    p.skew[0] /= p.scale[1];
    p.skew[1] = Dot3(row[0], row[2]);
    combine(row[2], row[0], -p.skew[1]);
    p.skew[2] = Dot3(row[1], row[2]);
    combine(row[2], row[1], -p.skew[2]);
    p.scale[2] = Length3(row[2]);
    normalize(row[2]);
    p.skew[1] /= p.scale[2];
    p.skew[2] /= p.scale[2];
    const double cross[3] = { row[1][1] * row[2][2] - row[1][2] * row[2][1],
        row[1][2] * row[2][0] - row[1][0] * row[2][2], row[1][0] * row[2][1] - row[1][1] * row[2][0] };
    // A negative triple product means the rows form a mirrored frame, which no quaternion can
    // express. Negating the rows and all three scales moves the mirroring into the scale and
    // leaves their product unchanged.
    if (Dot3(row[0], cross) < 0) {
        for (int i = 0; i < 3; ++i) {
            p.scale[i] = -p.scale[i];
            for (int j = 0; j < 3; ++j)
                row[i][j] = -row[i][j];
        }
    }
    // The diagonal gives only the magnitudes of the components. The clamp to 0 keeps rounding
    // error from sending a slightly negative number into the square root.
    p.quaternion[0] = 0.5 * std::sqrt(std::max(1 + row[0][0] - row[1][1] - row[2][2], 0.0));
    p.quaternion[1] = 0.5 * std::sqrt(std::max(1 - row[0][0] + row[1][1] - row[2][2], 0.0));
    p.quaternion[2] = 0.5 * std::sqrt(std::max(1 - row[0][0] - row[1][1] + row[2][2], 0.0));
    p.quaternion[3] = 0.5 * std::sqrt(std::max(1 + row[0][0] + row[1][1] + row[2][2], 0.0));
    // Signs come from the off-diagonal pairs, with the last component kept non-negative. For
    // Rotation by 90° about z, row[0][1] is 1 and row[1][0] is -1, so the third component becomes
    // about -0.707, the sign the matrix in RecomposeTransform expects.
    if (row[1][2] > row[2][1])
        p.quaternion[0] = -p.quaternion[0];
    if (row[2][0] > row[0][2])
        p.quaternion[1] = -p.quaternion[1];
    if (row[0][1] > row[1][0])
        p.quaternion[2] = -p.quaternion[2];
    for (double v : p.scale) {
        if (!std::isfinite(v) || v == 0)
            return false;
    }
    parts = p;
    return true;
}

CATransform3D RecomposeTransform(const CATransformParts& p)
{
    // Row-vector order: scale, skew, rotate, translate, then perspective.
    const double x = p.quaternion[0], y = p.quaternion[1], z = p.quaternion[2], w = p.quaternion[3];
    Mat rotate { { { 1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 0 },
        { 2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), 0 },
        { 2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), 0 }, { 0, 0, 0, 1 } } };
    Mat skew { { { 1, 0, 0, 0 }, { p.skew[0], 1, 0, 0 }, { p.skew[1], p.skew[2], 1, 0 }, { 0, 0, 0, 1 } } };
    Mat scale { { { p.scale[0], 0, 0, 0 }, { 0, p.scale[1], 0, 0 }, { 0, 0, p.scale[2], 0 }, { 0, 0, 0, 1 } } };
    Mat m = Multiply(Multiply(scale, skew), rotate);
    // The linear product has an empty fourth row, so writing the offsets there equals multiplying
    // by a translation afterwards, unaffected by scale or rotation.
    for (int i = 0; i < 3; ++i)
        m[3][i] = p.translate[i];
    // Multiplied last, because the perspective column was solved as the right-hand factor.
    Mat perspective { { { 1, 0, 0, p.perspective[0] }, { 0, 1, 0, p.perspective[1] }, { 0, 0, 1, p.perspective[2] },
        { 0, 0, 0, p.perspective[3] } } };
    return FromMat(Multiply(m, perspective));
}

CATransform3D CATransform3D::Interpolate(const CATransform3D& from, const CATransform3D& to, double f)
{
    if (f <= 0)
        return from;
    if (f >= 1 && from == to)
        return to;
    CATransformParts a, b;
    // Without parts for both ends there is nothing to blend, so the result jumps from one end to
    // the other at the halfway point.
    if (!DecomposeTransform(from, a) || !DecomposeTransform(to, b))
        return f < 0.5 ? from : to;
    CATransformParts r;
    auto mix = [f](double u, double v) { return u + (v - u) * f; };
    for (int i = 0; i < 3; ++i) {
        r.translate[i] = mix(a.translate[i], b.translate[i]);
        r.scale[i] = mix(a.scale[i], b.scale[i]);
        r.skew[i] = mix(a.skew[i], b.skew[i]);
    }
    for (int i = 0; i < 4; ++i)
        r.perspective[i] = mix(a.perspective[i], b.perspective[i]);
    double product = 0;
    for (int i = 0; i < 4; ++i)
        product += a.quaternion[i] * b.quaternion[i];
    product = std::clamp(product, -1.0, 1.0);
    // Parallel quaternions describe the same rotation, and the division by the sine below would be
    // by zero.
    if (std::abs(product) >= 1) {
        for (int i = 0; i < 4; ++i)
            r.quaternion[i] = a.quaternion[i];
    } else {
        const double theta = std::acos(product);
        // Spherical blending turns at an even rate. From 0° to 90° about z at f = 0.5, product is
        // 0.707 and theta 45°, so both weights are about 0.541 and the result is a 45° turn.
        const double wb = std::sin(f * theta) / std::sqrt(1 - product * product);
        const double wa = std::cos(f * theta) - product * wb;
        for (int i = 0; i < 4; ++i)
            r.quaternion[i] = a.quaternion[i] * wa + b.quaternion[i] * wb;
    }
    return RecomposeTransform(r);
}

} // namespace kelmo
